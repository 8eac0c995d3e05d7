/*
 * Writes JSON as compact text and builds the small objects several commands print: the sample
 * settings, an estimate's mean and standard error, and the prices. write walks objects and arrays
 * itself, so that every float nested at any depth goes through its own formatting; strings,
 * integers, booleans and null use the library's dump.
 */
#include "odds_cli/json.h"

#include <cmath>
#include <cstdio>

namespace furnace::odds {
namespace {

void write(std::string& out, const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            const char* comma = "";
            for (const auto& [key, value] : j.items()) {
                out += comma;
                // The key goes through Json(key).dump() so that it comes out quoted and escaped as
                // a JSON string.
                out += Json(key).dump();
                out += ':';
                write(out, value);
                comma = ",";
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            const char* comma = "";
            for (const Json& value : j) {
                out += comma;
                write(out, value);
                comma = ",";
            }
            out += ']';
            return;
        }
        case Json::value_t::number_float: {
            const double v = j.get<double>();
            // NaN and the infinities have no JSON form, so they are written as null.
            if (!std::isfinite(v)) {
                out += "null";
                return;
            }
            char buf[32];
            // 17 significant digits are enough for any double to read back as the same value.
            std::snprintf(buf, sizeof buf, "%.17g", v);
            out += buf;
            return;
        }
        default:
            out += j.dump();
    }
}

}  // namespace

std::string jsonText(const Json& j) {
    std::string out;
    write(out, j);
    return out;
}

void printJson(const Json& j) { std::printf("%s\n", jsonText(j).c_str()); }

Json sampleJson(std::int64_t runs, const SampleOptions& o) {
    return {{"runs", runs}, {"seed", o.seed}, {"threads", o.threads}};
}

Json pricesJson(const Prices& p) {
    Json tiers = Json::array();
    // Tiers are read from index 1 through kTierCount, so index 0 of p.tier is never written out.
    for (int t = 1; t <= kTierCount; ++t) tiers.push_back(p.tier[static_cast<std::size_t>(t)]);
    return {{"stone", p.stone}, {"boost", p.boost}, {"tiers", tiers}};
}

Json estimateJson(const Estimate& e) { return {{"mean", e.mean}, {"stderr", e.stderror}}; }

}  // namespace furnace::odds
