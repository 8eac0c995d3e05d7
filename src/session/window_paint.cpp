#include "session/window_paint.h"

#include <algorithm>
#include <cmath>

#include "ui/text_layout.h"

namespace furnace {
namespace {

bool isNumber(std::string_view caption) {
    return !caption.empty() &&
           std::all_of(caption.begin(), caption.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

DrawOp textOp(const ControlState& c, double x, double baseline, std::string text, const Rect& clip) {
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.x = x;
    op.y = baseline;
    op.box = clip;
    op.colour = c.colour;
    op.font = c.def->font;
    op.text = std::move(text);
    return op;
}

// A wrapped number shows a wrong figure: a number stays on one line, and one
// wider than its box grows out of it (a centred one to the left, as counts in
// the corner of an item do), outlined in black so that it reads over whatever
// it covers.
void paintNumber(DrawList& out, const ControlState& c, const Rect& box, TextMeasure& m) {
    const double width = m.width(c.def->font, c.caption);
    const bool fits = width <= box.width;
    double x = box.left;
    if (c.def->align == Align::Centre) x = fits ? x + (box.width - width) / 2 : box.left + box.width - width;
    const Rect clip{std::min(x, box.left) - 1, box.top, std::max(width, box.width) + 2, box.height};
    DrawOp op = textOp(c, x, box.top + m.ascent(c.def->font), c.caption, clip);
    if (!fits) {
        op.outlined = true;
        op.rim = Rgb{0, 0, 0};
    }
    out.push_back(std::move(op));
}

void paintLabel(DrawList& out, const ControlState& c, TextMeasure& m) {
    const Rect box{c.left, c.top, c.def->rect.width, c.def->rect.height};
    if (isNumber(c.caption)) {
        paintNumber(out, c, box, m);
        return;
    }
    const FontSpec& font = c.def->font;
    const auto lines = wrapLines(c.caption, box.width, [&](std::string_view g) { return m.width(font, g); });
    double baseline = box.top + m.ascent(font);
    double step = pixelSize(font);
    // Lines whose last one would lose no more than a pixel a line of its foot
    // to the box (two lines of 12 px in a 25 px box) are set that much
    // closer, so that no glyph is cut.
    std::size_t starting = 0;
    while (starting < lines.size() && step * static_cast<double>(starting) < box.height) ++starting;
    if (starting > 1) {
        const double gaps = static_cast<double>(starting - 1);
        const double over = gaps * step + m.ascent(font) + m.descent(font) - box.height;
        if (over > 0 && over <= gaps) step -= over / gaps;
    }
    for (const auto& line : lines) {
        // A line wholly below the box is cut off entirely.
        if (baseline - m.ascent(font) >= box.top + box.height) break;
        double x = box.left;
        if (c.def->align == Align::Centre) x += (box.width - m.width(font, line)) / 2;
        if (!line.empty()) out.push_back(textOp(c, x, baseline, line, box));
        baseline += step;
    }
}

}  // namespace

DrawList paintWindow(const Window& w, TextMeasure& measure) {
    DrawList out;
    DrawOp background;
    background.kind = DrawOp::Kind::Picture;
    background.asset = kBackgroundAsset;
    out.push_back(std::move(background));
    const auto& controls = w.controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const ControlState& c = *it;
        if (!c.shown || c.def->kind == Kind::Timer) continue;
        if (c.def->kind == Kind::Label) {
            if (!c.caption.empty()) paintLabel(out, c, measure);
            continue;
        }
        if (!c.def->hasImage) continue;
        DrawOp op;
        op.kind = DrawOp::Kind::Picture;
        op.control = static_cast<int>(&c - controls.data());
        op.asset = c.def->assetName();
        // Thirds of a pixel round to the nearest pixel, keeping pictures crisp.
        op.x = static_cast<double>(std::lround(c.left));
        op.y = static_cast<double>(std::lround(c.top));
        out.push_back(std::move(op));
    }
    return out;
}

}  // namespace furnace
