#include "odds_report/format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/format.h"

namespace furnace::odds {
namespace {

// East Asian Wide and Full-width ranges (Unicode's EastAsianWidth W and F).
bool isWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

// The empty key after the switch is reached only for a value outside the three enumerators.
std::string_view familyKey(Family f) {
    switch (f) {
        case Family::SevenHole:
            return "seven";
        case Family::Helmet:
            return "helmet";
        case Family::ShoeShield:
            return "shoe";
    }
    return "";
}

// The names go through tr, so the returned pointer is either the literal or a text held by the
// Messages, which must outlive its use.
const char* familyName(Family f, const Messages& tr) {
    switch (f) {
        case Family::SevenHole:
            return tr("seven-hole piece (weapon or garment)");
        case Family::Helmet:
            return tr("helmet");
        case Family::ShoeShield:
            return tr("shoes or shield");
    }
    return "";
}

std::string planText(const BoostPlan& plan) {
    std::string text;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(plan[i]);
    }
    return text;
}

// Chinese goes to formatChineseGold; every other language gets the grouped figure followed by "
// gold", a word not passed through tr.
std::string goldText(double gold, const Messages& tr) {
    if (tr.language() == Language::Chinese) return formatChineseGold(gold);
    return formatGrouped(gold) + " gold";
}

// The odds give costs in thousands: 3671.403 becomes 3671403 gold before formatting.
std::string costText(double thousands, const Messages& tr) { return goldText(1000 * thousands, tr); }

// Formats into a 256-byte stack buffer first; vsnprintf returns the full length it needed, so a
// longer result is formatted a second time into a string of exactly that length. The argument list
// is started again because the first pass used it up. A negative return, an encoding error, gives
// an empty string.
std::string strf(const char* fmt, ...) {
    char small[256];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) return {};
    const auto length = static_cast<std::size_t>(n);
    if (length < sizeof small) return std::string(small, length);
    std::string out(length, '\0');
    va_start(args, fmt);
    std::vsnprintf(out.data(), length + 1, fmt, args);  // the terminating zero lands on out's own
    va_end(args);
    return out;
}

// Decodes each UTF-8 sequence to its code point: the lead byte gives the length (below 0x80 one
// byte, below 0xE0 two, below 0xF0 three, else four), its payload is masked by 0x7F shifted right
// by the length, and each following byte adds its low six bits. For "中", E4 B8 AD: length 3, 0xE4
// & 0x0F = 0x04, then 0x138, then 0x4E2D, which is wide, so 2 columns. A sequence cut short at the
// end uses only the bytes present.
std::size_t displayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1 ? lead : lead & (0x7FU >> length);  // the lead byte's payload
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        width += isWide(c) ? 2U : 1U;
        i += length;
    }
    return width;
}

// Every row is made exactly as long as the column list: missing cells become empty strings and
// extra ones are dropped, so text() can index each column in every row. Returns the table for
// chained calls.
TextTable& TextTable::row(std::vector<std::string> cells) {
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
    return *this;
}

std::string TextTable::text(std::string_view indent) const {
    std::vector<std::size_t> widths;
    // Each column is as wide as its declared width or its widest cell, whichever is larger,
    // measured in terminal columns.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        std::size_t w = columns_[c].width;
        for (const auto& r : rows_) w = std::max(w, displayWidth(r[c]));
        widths.push_back(w);
    }
    std::string out;
    for (const auto& r : rows_) {
        out += indent;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const bool last = c + 1 == columns_.size();
            const std::string pad(widths[c] - displayWidth(r[c]), ' ');
            if (c > 0) out += ' ';
            // Right-aligned cells get their padding before them; left-aligned cells after them,
            // except in the last column, so no line ends in spaces.
            out += columns_[c].align == Align::Right ? pad + r[c] : last ? r[c] : r[c] + pad;
        }
        out += '\n';
    }
    return out;
}

}  // namespace furnace::odds
