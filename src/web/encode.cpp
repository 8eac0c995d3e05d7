/*
 * Writes numbers, texts, colours and draw lists into the Encoder's byte string in a fixed field
 * order; every count and length goes out as an 8-byte double, each colour as three bytes.
 */
#include "web/encode.h"

#include <cstring>

namespace furnace {

void Encoder::f64(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    // Emits the low byte first, so the order is little-endian whatever the host's.
    for (int i = 0; i < 8; ++i, u >>= 8) u8(static_cast<std::uint8_t>(u & 0xFF));
}

void Encoder::text(std::string_view s) {
    // A byte length, not a character count: two Chinese characters in UTF-8 give 6.
    f64(static_cast<double>(s.size()));
    out_.append(s);
}

void Encoder::rgb(Rgb c) {
    u8(c.r);
    u8(c.g);
    u8(c.b);
}

void encode(Encoder& e, const DrawList& ops) {
    e.f64(static_cast<double>(ops.size()));
    for (const DrawOp& op : ops) {
        e.u8(static_cast<std::uint8_t>(op.kind));
        for (const double v :
             {op.x, op.y, op.x2, op.y2, op.box.left, op.box.top, op.box.width, op.box.height})
            e.f64(v);
        e.rgb(op.colour);
        e.rgb(op.rim);
        e.rgb(op.ink);
        e.f64(op.width);
        e.u8(op.font.face == Face::Kai ? 1 : 0);
        e.f64(pixelSize(op.font));
        e.u8(op.font.bold ? 1 : 0);
        e.u8(op.outlined ? 1 : 0);
        e.u8(static_cast<std::uint8_t>(op.action));
        e.u8(op.chosen ? 1 : 0);
        e.u8(op.disabled ? 1 : 0);
        e.text(op.text);
        e.text(op.asset);
    }
}

void encode(Encoder& e, const std::vector<std::string>& texts) {
    e.f64(static_cast<double>(texts.size()));
    for (const auto& t : texts) e.text(t);
}

}  // namespace furnace
