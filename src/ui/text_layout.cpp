/*
 * Breaks UTF-8 text into display lines, using a caller-supplied width for each glyph. glyphs
 * splits the text into code points by lead byte. wrapLines is a greedy per-glyph wrap with hard
 * breaks at LF. wrapProse cuts the text into paragraphs at each LF and hands each to
 * wrapParagraph. When a glyph overflows, wrapParagraph steps back to the nearest break that
 * breakable allows.
 */
#include "ui/text_layout.h"

#include <algorithm>
#include <iterator>

namespace furnace {
namespace {

// Entries are compared as whole glyph strings, so each must be exactly one code point as glyphs()
// splits them.
constexpr std::string_view kNoLineStart[] = {"。", "，", "、", "；", "：", "！", "？", "）",
                                             "》", "」", "』", "”",  "’",  "】", "〉"};
constexpr std::string_view kNoLineEnd[] = {"（", "《", "「", "『", "“", "‘", "【", "〈"};

template <std::size_t N>
bool among(std::string_view g, const std::string_view (&marks)[N]) {
    return std::find(std::begin(marks), std::end(marks), g) != std::end(marks);
}

// Figures, Latin letters and their signs (54.99%, F2): a line never splits
// a run of them.
bool inWord(std::string_view g) {
    // True only for a single byte from 0x21 to 0x7E. Spaces and every multibyte glyph never count
    // as part of a word.
    return g.size() == 1 && static_cast<unsigned char>(g[0]) > ' ' && static_cast<unsigned char>(g[0]) < 0x7f;
}

// Whether a line may end before glyph `i` of a paragraph.
bool breakable(const std::vector<std::string_view>& p, std::size_t i) {
    // Needs i ≥ 1. For a run of ASCII, both neighbours are inWord, so there is no break inside
    // "54.99%".
    return !among(p[i], kNoLineStart) && !among(p[i - 1], kNoLineEnd) && !(inWord(p[i - 1]) && inWord(p[i]));
}

// One paragraph (no line breaks in it) into lines, after `lines`. A space
// where a line breaks is dropped, at either end.
void wrapParagraph(const std::vector<std::string_view>& p, double width,
                   const std::function<double(std::string_view)>& advance, std::vector<std::string>& lines) {
    // Trailing spaces are trimmed before joining, so a line never ends in a dropped break space.
    const auto join = [&](std::size_t from, std::size_t to) {
        while (to > from && p[to - 1] == " ") --to;
        std::string line;
        for (std::size_t i = from; i < to; ++i) line += p[i];
        return line;
    };
    std::vector<double> widths;
    widths.reserve(p.size());
    std::size_t start = 0;
    double used = 0;
    // Trace with width 3, unit advances and glyphs 甲乙丙，. At i=3 the comma overflows. breakable(3)
    // fails because the comma may not start a line, and breakable(2) succeeds. The lines become 甲乙
    // and 丙，, with used restarting at 1 for 丙.
    for (std::size_t i = 0; i < p.size(); ++i) {
        widths.push_back(advance(p[i]));
        if (i > start && used + widths[i] > width) {
            std::size_t cut = i;
            while (cut > start + 1 && !breakable(p, cut)) --cut;
            // No permitted break was found, so the cut falls at the overflowing glyph after all.
            if (!breakable(p, cut)) cut = i;
            lines.push_back(join(start, cut));
            start = cut;
            while (start < i && p[start] == " ") ++start;
            used = 0;
            for (std::size_t k = start; k < i; ++k) used += widths[k];
            // The overflowing glyph is itself a break space. It is skipped without adding its
            // width, and the next line starts after it.
            if (start == i && p[i] == " ") {
                start = i + 1;
                continue;
            }
        }
        used += widths[i];
    }
    // The final line is always pushed, so an empty paragraph still yields one empty line.
    lines.push_back(join(start, p.size()));
}

}  // namespace

// A lead byte of 0xF0 or above takes 4 bytes, 0xE0 or above takes 3, 0xC0 or above takes 2, and
// anything else takes 1. A stray continuation byte therefore becomes a glyph of its own. Nothing
// is validated.
std::vector<std::string_view> glyphs(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        // A sequence cut short at the end of the text is clamped to the bytes that remain.
        if (i + len > text.size()) len = text.size() - i;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& advance) {
    // Starts with one empty line, so empty text yields one empty line. A trailing CR LF leaves an
    // empty last line.
    std::vector<std::string> lines(1);
    double used = 0;
    for (const auto g : glyphs(text)) {
        if (g == "\r") continue;
        if (g == "\n") {
            lines.emplace_back();
            used = 0;
            continue;
        }
        const double w = advance(g);
        // The used > 0 test puts a glyph wider than `width` alone on its own line, rather than
        // looping or leaving an empty line.
        if (used > 0 && used + w > width) {
            lines.emplace_back();
            used = 0;
        }
        lines.back() += g;
        used += w;
    }
    return lines;
}

std::vector<std::string> wrapProse(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& advance) {
    std::vector<std::string> lines;
    std::vector<std::string_view> paragraph;
    for (const auto g : glyphs(text)) {
        if (g == "\r") continue;
        if (g == "\n") {
            wrapParagraph(paragraph, width, advance, lines);
            paragraph.clear();
            continue;
        }
        paragraph.push_back(g);
    }
    // The last paragraph is always flushed, so the result has at least one line.
    wrapParagraph(paragraph, width, advance, lines);
    return lines;
}

}  // namespace furnace
