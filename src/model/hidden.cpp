/*
 * Rolls and writes the hidden attributes. Processing and punching each roll a percent against a
 * fixed chance to raise a grade. A grade becomes a two-line text whose figure depends on the
 * piece's text group.
 */
#include "model/hidden.h"

#include "model/catalogue.h"

namespace furnace {
namespace {

struct Line {
    const char* prefix;
    int value;
    bool percent;
};

// The title and the figure line are joined by CRLF, and the percent sign is added only to the
// percentage lines.
std::string compose(const char* title, const Line& line) {
    std::string text = title;
    text += "\r\n";
    text += line.prefix;
    text += std::to_string(line.value);
    if (line.percent) text += '%';
    return text;
}

Line processingLine(int n, int g) {
    switch (textGroup(n)) {
        case TextGroup::Staff:
            // At grade 2 a staff gains 5 * 2 + 15 = 25.
            return {"魔法攻击 +", 5 * g + 15, false};
        case TextGroup::OtherWeapon:
            return {"最大攻击 +", 10 * g + 30, false};
        case TextGroup::Helmet:
            return {"伤害抗性 +", g, true};
        case TextGroup::Garment:
            return {"最大生命 +", g + 5, true};
        case TextGroup::Shoes:
            return {"移动速度 +", g + 5, true};
        case TextGroup::Shield:
            return {"伤害抗性 +", 5 * g + 15, false};
    }
    return {"", 0, false};
}

Line punchingLine(int n, int g) {
    switch (textGroup(n)) {
        case TextGroup::Staff:
            return {"魔法暴击率 +", g + 1, true};
        case TextGroup::OtherWeapon:
            return {"暴击率 +", g + 1, true};
        case TextGroup::Helmet:
        case TextGroup::Shield:
            return {"伤害抗性 +", 20 * g + 20, false};
        case TextGroup::Garment:
            return {"最大生命 +", 3 * g + 2, true};
        case TextGroup::Shoes:
            return {"移动速度 +", 3 * g + 2, true};
    }
    return {"", 0, false};
}

}  // namespace

void jgchuyin(int& g, RandomSource& rng) {
    // The comparison is strict, so a roll of exactly 25 does not raise the grade.
    if (rollPercent(rng) < kProcessingHiddenChance) ++g;
}

void dkchuyin(SimState& s, RandomSource& rng) {
    const int n = s.dqzb;
    const float p = rollPercent(rng);
    const float threshold = s.dkyc(n) == 0 ? kPunchingFirstChance : kPunchingSecondChance;
    if (p >= threshold) return;
    // For a seven-hole piece this means a count of 6 or 7, and for a five-hole piece 4 or 5.
    if (s.kongshu(n) >= holeLimit(n) - 1) ++s.dkyc(n);  // only the last two holes count
}

std::string jgycsz_a(int n, int g) { return compose("加工隐藏属性", processingLine(n, g)); }

std::string dkycsz_a(int n, int g) { return compose("打孔隐藏属性", punchingLine(n, g)); }

}  // namespace furnace
