/*
 * Reads the --prices text into a Prices value and writes the one-line summary of the prices in
 * use. The text is a comma-separated list of key=value items, or @path to take the items from a
 * file, where each line may hold items and # starts a comment. Items left out keep the defaults of
 * Prices, a key given twice keeps its last value, and any bad key or value throws InvalidOption
 * for --prices.
 */
#include "odds_cli/prices_option.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include "odds_cli/command.h"

namespace furnace::odds {
namespace {

// Strips spaces, tabs and carriage returns from both ends, and all-blank text gives an empty view.
// The result views s, so s must outlive it.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The file's items as one list: comments dropped, lines joined by commas.
std::string fileItems(const std::string& path, const Messages& tr) {
    std::ifstream in(path);
    if (!in) throw InvalidOption("--prices", strf(tr("cannot read %s"), path.c_str()));
    std::string items, line;
    while (std::getline(in, line)) {
        // Everything from the first # onward is dropped before trimming; a line holding several
        // comma-separated items is split later with the rest.
        line = std::string(trimmed(line.substr(0, line.find('#'))));
        if (line.empty()) continue;
        if (!items.empty()) items += ',';
        items += line;
    }
    return items;
}

}  // namespace

Prices readPrices(const std::string& text, const Messages& tr) {
    // A leading @ names a file, as in @prices.txt. Any other text is the list itself, and empty
    // text leaves every default in place.
    const std::string items = !text.empty() && text[0] == '@' ? fileItems(text.substr(1), tr) : text;
    Prices p;
    std::istringstream list(items);
    std::string item;
    while (std::getline(list, item, ',')) {
        const std::string_view whole = trimmed(item);
        if (whole.empty()) continue;
        const auto equals = whole.find('=');
        // Without '=', substr(0, npos) takes the whole item as the key, and the check below
        // refuses it.
        const std::string_view key = trimmed(whole.substr(0, equals));
        std::int64_t* price = nullptr;
        if (key == "stone") {
            price = &p.stone;
        } else if (key == "boost") {
            price = &p.boost;
        } else if (key.size() == 5 && key.substr(0, 4) == "tier" && key[4] >= '1' &&
                   key[4] <= '0' + kTierCount) {
            // tierN, for N from 1 to kTierCount, selects p.tier[N]; tier3, for example, sets
            // p.tier[3].
            price = &p.tier[static_cast<std::size_t>(key[4] - '0')];
        }
        if (price == nullptr || equals == std::string_view::npos) {
            throw InvalidOption("--prices", strf(tr("%s: not a price of stone, boost or tier1 to tier7"),
                                                 std::string(whole).c_str()));
        }
        const std::string_view value = trimmed(whole.substr(equals + 1));
        std::int64_t v = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
        // The value must be a whole number from start to end and accepted by isPlayerPrice, so
        // "12g" and an empty value are refused.
        if (error != std::errc() || end != value.data() + value.size() || !isPlayerPrice(v)) {
            throw InvalidOption("--prices",
                                strf(tr("%s: a price is a whole number of gold from 1 to %lld"),
                                     std::string(whole).c_str(), static_cast<long long>(kMostPrice)));
        }
        *price = v;
    }
    return p;
}

std::string pricesLine(const Prices& p, const Messages& tr) {
    std::string tiers;
    for (int t = 1; t <= kTierCount; ++t)
        tiers += strf(" %lld", static_cast<long long>(p.tier[static_cast<std::size_t>(t)]));
    // Comparing with a default Prices tells the two wordings apart, so prices given explicitly at
    // their default values read as the summary's own.
    return strf(p == Prices{}
                    ? tr("Prices in gold (the consumption summary's own): stone %lld, boost item %lld, "
                         "material unit of tiers 1 to 7:%s\n")
                    : tr("Prices in gold (your own): stone %lld, boost item %lld, material unit of "
                         "tiers 1 to 7:%s\n"),
                static_cast<long long>(p.stone), static_cast<long long>(p.boost), tiers.c_str());
}

}  // namespace furnace::odds
