#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furnace {

// Splits UTF-8 text into glyphs (code points).
std::vector<std::string_view> glyphs(std::string_view text);

// Breaks a label's text into lines: CR LF starts a new line, and a line
// that would grow wider than `width` wraps before the glyph that does not
// fit (between any two glyphs). `advance` measures one glyph.
std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& advance);

// Breaks our own Chinese prose as wrapLines does, but as Chinese typesetting
// wants it: no line starts with a closing mark (。，、；：！？）》」』”’】〉) and
// none ends with an opening one (（《「『“‘【〈), and a run of figures and Latin letters
// (54.99%, F2) stays whole. Where the break would fall there, the
// glyphs before it go down with the mark; a line of nothing but marks breaks
// where it overflows. A space where a line breaks is dropped. The game's own
// labels keep wrapLines.
std::vector<std::string> wrapProse(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& advance);

}  // namespace furnace
