#include "session/draw.h"

#include <cmath>

namespace furnace {

int pixelSize(const FontSpec& font) { return static_cast<int>(std::lround(font.points * 96.0 / 72.0)); }

const DrawOp* buttonAt(const DrawList& list, double x, double y) {
    for (const DrawOp& op : list) {
        if (op.kind == DrawOp::Kind::Button && !op.disabled && op.box.contains(x, y)) return &op;
    }
    return nullptr;
}

}  // namespace furnace
