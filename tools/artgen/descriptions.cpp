/*
 * Builds the tooltip body for equipment piece n: bodyLines puts the piece name and its kind first,
 * then appends details(n), a fixed block of stat lines coloured by role (quality, level need,
 * professions, base stats, extra stats). Kind and stat block are chosen from n by the same rule:
 * the fixed numbers 1, 5, 9, 13, 17 and 21 are weapons or the shield, and any other n goes by n %
 * 4, with 0 giving shoes, 2 a helmet and 1 or 3 clothes. Helmet and clothes figures scale with
 * professionOf(n).
 */
#include "descriptions.h"

#include <string_view>

#include "model/catalogue.h"

namespace furnace::art {
namespace {

// The fixed numbers are tested before the modulo rule because each of them leaves 1 mod 4 and
// would otherwise fall through to clothes. For example, 9 is a polearm, while 25 (also 1 mod 4) is
// clothes.
const char* kindOf(int n) {
    switch (n) {
        case 1:
        case 5:
            return "法杖";
        case 9:
            return "长柄兵器";
        case 13:
            return "投掷兵器";
        case 17:
            return "长剑";
        case 21:
            return "盾牌";
        default:
            break;
    }
    if (n % 4 == 0) return "鞋子";
    if (n % 4 == 2) return "头盔";
    return "衣服";
}

// The description lines after the name and kind; values are the
// simulator's own.
std::vector<TooltipLine> details(int n) {
    const QColor white(235, 235, 235), quality(255, 160, 60), need(240, 220, 120), who(200, 200, 170);
    const QColor base(110, 225, 110), extra(120, 175, 255);
    // Shoes list all five professions and the two staves list two; every other piece names the
    // single profession professionOf(n) gives.
    const auto professions = [n]() -> std::string {
        if (n % 4 == 0) return "职业：术士 药师 战士 刺客 剑客";
        if (n == 1 || n == 5) return "职业：术士 药师";
        return "职业：" + std::string(professionWord(professionOf(n)));
    };
    // The quality line is always first, so the body after the name and kind starts with it for
    // every piece.
    std::vector<TooltipLine> lines = {{"品质：传说", quality}};
    const auto add = [&lines](std::string t, QColor c) { lines.push_back({std::move(t), c}); };
    // The branches follow kindOf's order: the staves and weapons are tested before the modulo
    // branches, or the final else would take them as clothes.
    if (n == 1 || n == 5) {
        add("耐久度：150/150", white);
        add("重量：12", white);
        add("需要等级：70", need);
        add(professions(), who);
        add("物理攻击：112-138", base);
        add("魔法攻击：486-552", base);
        add("智力 +38", base);
        add("精神 +26", base);
        add("法术暴击 +6%", extra);
        add("施法速度 +10%", extra);
    } else if (n % 4 == 0) {
        add("耐久度：80/80", white);
        add("重量：5", white);
        add("需要等级：60", need);
        add(professions(), who);
        add("物理防御：64", base);
        add("魔法防御：58", base);
        add("移动速度 +12%", extra);
    } else if (n == 9 || n == 13 || n == 17) {
        // Only 9 is heavy. 13 and 17 share the light figures and differ in the n == 13 ternaries,
        // and 13 gets an extra attack-speed line, so its block is one line longer.
        const bool heavy = n == 9;
        add(heavy ? "耐久度：180/180" : "耐久度：140/140", white);
        add(heavy ? "重量：24" : (n == 13 ? "重量：9" : "重量：16"), white);
        add("需要等级：70", need);
        add(professions(), who);
        add(heavy ? "物理攻击：520-610" : (n == 13 ? "物理攻击：410-470" : "物理攻击：455-530"), base);
        add(heavy ? "力量 +36" : "敏捷 +34", base);
        add(heavy ? "体质 +20" : "力量 +18", base);
        add(n == 13 ? "攻击距离 +2" : "暴击 +5%", extra);
        if (n == 13) add("攻击速度 +8%", extra);
    } else if (n == 21) {
        add("耐久度：160/160", white);
        add("重量：14", white);
        add("需要等级：70", need);
        add(professions(), who);
        add("物理防御：236", base);
        add("魔法防御：148", base);
        add("格挡 +9%", base);
        add("反伤 +4%", extra);
    } else if (n % 4 == 2) {
        // Helmet figures are linear in k. For example, k = 2 gives weight 7, physical defence 106,
        // magic defence 152 and health +340; k of 2 or less takes the intelligence bonus.
        const int k = professionOf(n);
        add("耐久度：90/90", white);
        add("重量：" + std::to_string(5 + k), white);
        add("需要等级：66", need);
        add(professions(), who);
        add("物理防御：" + std::to_string(70 + 18 * k), base);
        add("魔法防御：" + std::to_string(180 - 14 * k), base);
        add(k <= 2 ? "智力 +22" : (k == 3 ? "体质 +24" : "敏捷 +22"), base);
        add("生命上限 +" + std::to_string(260 + 40 * k), extra);
    } else {
        // Clothes scale the same way. For example, k = 3 gives weight 17, physical defence 200 and
        // magic defence 194, with the constitution bonus and the health line.
        const int k = professionOf(n);
        add("耐久度：120/120", white);
        add("重量：" + std::to_string(8 + 3 * k), white);
        add("需要等级：68", need);
        add(professions(), who);
        add("物理防御：" + std::to_string(110 + 30 * k), base);
        add("魔法防御：" + std::to_string(260 - 22 * k), base);
        add(k <= 2 ? "智力 +30" : (k == 3 ? "体质 +32" : "敏捷 +30"), base);
        add(k <= 2 ? "法力上限 +480" : "生命上限 +520", extra);
        // The gender line is added only when the piece's name contains the male marker, so it can
        // appear only on clothes.
        if (std::string_view(pieceName(n)).find("（男）") != std::string_view::npos)
            add("性别要求：男", need);
    }
    return lines;
}

}  // namespace

// The details are moved in after the name and kind lines, keeping the order the header promises.
std::vector<TooltipLine> bodyLines(int n) {
    std::vector<TooltipLine> lines = {{std::string(pieceName(n)), QColor(238, 237, 191)},
                                      {kindOf(n), QColor(255, 255, 255)}};
    for (TooltipLine& l : details(n)) lines.push_back(std::move(l));
    return lines;
}

}  // namespace furnace::art
