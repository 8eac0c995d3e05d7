/*
 * Builds the two most common painting steps and finds the pressable button under a point in a draw
 * list; the builders only fill fields of a fresh DrawOp, so every other field keeps its default.
 */
#include "session/draw.h"

#include <cmath>
#include <utility>

namespace furnace {

// Rounds to the nearest pixel: 9 pt gives 9 × 96 / 72 = 12 px, and 10 pt gives 13.33, so 13.
int pixelSize(const FontSpec& font) { return static_cast<int>(std::lround(font.points * 96.0 / 72.0)); }

DrawOp fillOp(const Rect& box, Rgb colour) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.box = box;
    op.colour = colour;
    return op;
}

DrawOp textOp(std::string text, const FontSpec& font, Rgb colour, double x, double baseline) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.text = std::move(text);
    op.font = font;
    op.colour = colour;
    op.x = x;
    op.y = baseline;
    return op;
}

const DrawOp* buttonAt(const DrawList& list, double x, double y) {
    for (const DrawOp& op : list) {
        // The first match in list order wins where buttons overlap; a disabled button is skipped,
        // so a button beneath it can still take the press.
        if (op.kind == DrawOp::Kind::Button && !op.disabled && op.box.contains(x, y)) return &op;
    }
    return nullptr;
}

}  // namespace furnace
