#include "ui/text_layout.h"

namespace furnace {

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
        if (i + len > text.size()) len = text.size() - i;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& advance) {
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
        if (used > 0 && used + w > width) {
            lines.emplace_back();
            used = 0;
        }
        lines.back() += g;
        used += w;
    }
    return lines;
}

}  // namespace furnace
