#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/draw.h"

namespace furnace {

// What the page reads from the module's memory: little-endian numbers and
// length-prefixed UTF-8, which the page's DataView and TextDecoder read back
// (src/web/page/wire.js). No text is escaped, so none can be mis-escaped.
class Encoder {
public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void f64(double v);
    void text(std::string_view s);
    void rgb(Rgb c);
    const std::string& bytes() const { return out_; }

private:
    std::string out_;
};

// A draw list: its length, then every operation with all its fields, in the
// order wire.js reads them.
void encode(Encoder& e, const DrawList& ops);
// A list of texts: its length, then each.
void encode(Encoder& e, const std::vector<std::string>& texts);

}  // namespace furnace
