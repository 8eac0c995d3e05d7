/*
 * Holds fixed tables of pieces, professions, punching hole rates and material tiers, with the
 * rules that map a piece number to its profession, hole limit, rate family and text group. Pieces
 * run in fours per profession, and the shield, 21, goes to profession 5. A number out of range
 * aborts rather than yielding a default.
 */
#include "model/catalogue.h"

#include <array>
#include <cstdlib>

namespace furnace {
namespace {

// Slot 0 is unused so that a piece number indexes the table directly; names repeat across
// professions.
constexpr std::array<std::string_view, kPieceCount + 1> kNames = {
    "",       "逐星揽月",   "万法魔弁", "巫月神袍（男）",
    "帝王靴", "逐星揽月",   "千智冕",   "青花羽纱（男）",
    "帝王靴", "太阴戳魂戟", "雷炎神冠", "流焰明光甲",
    "帝王靴", "金轮",       "隐秘天盔", "彻骨冥衣（男）",
    "帝王靴", "七修斩",     "光芒翎",   "龙九流炎铠（男）",
    "帝王靴", "紫火鎏荧",
};

constexpr std::array<std::string_view, kProfessionCount + 1> kWords = {
    "", "术士", "药师", "战士", "刺客", "剑客",
};

// Rows are holes 1..7. For hole 1, K is 2 tenths and D is 1, so with no boost items the rate is 1
// - 0.2 / 1 = 0.8.
constexpr std::array<HoleRow, 7> kSevenHole = {{
    {2, 1, 1, 1},
    {8, 2, 4, 2},
    {30, 5, 9, 3},
    {70, 10, 16, 4},
    {160, 20, 25, 5},
    {270, 30, 50, 6},
    {270, 30, 100, 7},
}};

// These are rows 1, 3, 5, 6 and 7 of the seven-hole table.
constexpr std::array<HoleRow, 5> kHelmet = {{
    {2, 1, 1, 1},
    {30, 5, 9, 3},
    {160, 20, 25, 5},
    {270, 30, 50, 6},
    {270, 30, 100, 7},
}};

// This is the helmet table except that the second row's K is 2.5 rather than 3.0.
constexpr std::array<HoleRow, 5> kShoeShield = {{
    {2, 1, 1, 1},
    {25, 5, 9, 3},
    {160, 20, 25, 5},
    {270, 30, 50, 6},
    {270, 30, 100, 7},
}};

constexpr std::array<std::string_view, kTierCount + 1> kTierMaterials = {
    "",
    "寒铁、火铜",
    "秘银、精髓矿石",
    "混沌水晶、流光白金",
    "帝王星沙、太阴魂石",
    "太阳魂石、天魂石",
    "开天仙石",
    "开天神石",
};

int checkedPiece(int n) {
    if (!isPiece(n)) std::abort();
    return n;
}

int checkedProfession(int k) {
    if (!isProfession(k)) std::abort();
    return k;
}

}  // namespace

bool isPiece(int n) { return n >= 1 && n <= kPieceCount; }
bool isProfession(int k) { return k >= 1 && k <= kProfessionCount; }

std::string_view pieceName(int n) { return kNames[static_cast<std::size_t>(checkedPiece(n))]; }

// (n - 1) / 4 + 1 maps 1..4 to 1, 5..8 to 2, and so on to 17..20 to 5; the shield is set to 5
// separately.
int professionOf(int n) { return checkedPiece(n) == kShieldPiece ? kProfessionCount : (n - 1) / 4 + 1; }

int firstPiece(int k) { return 4 * checkedProfession(k) - 3; }

int lastPiece(int k) { return checkedProfession(k) == kProfessionCount ? kShieldPiece : 4 * k; }

int pieceCount(int k) { return checkedProfession(k) == kProfessionCount ? 5 : 4; }

bool ownsPiece(int k, int n) { return isProfession(k) && isPiece(n) && professionOf(n) == k; }

std::string_view professionWord(int k) { return kWords[static_cast<std::size_t>(checkedProfession(k))]; }

// Odd piece numbers take seven holes, except the shield, which is odd but takes five.
bool isSevenHole(int n) { return checkedPiece(n) % 2 == 1 && n != kShieldPiece; }

int holeLimit(int n) { return isSevenHole(n) ? kMostHoles : kFewerHoles; }

Family family(int n) {
    if (isSevenHole(n)) return Family::SevenHole;
    if (n == kShieldPiece || n % 4 == 0) return Family::ShoeShield;
    return Family::Helmet;
}

TextGroup textGroup(int n) {
    switch (checkedPiece(n)) {
        case 1:
        case 5:
            return TextGroup::Staff;
        case 9:
        case 13:
        case 17:
            return TextGroup::OtherWeapon;
        case 21:
            return TextGroup::Shield;
        default:
            break;
    }
    // Of the pieces left, n % 4 == 2 are helmets, 3 are garments and 0 are shoes; for example 18 %
    // 4 == 2.
    switch (n % 4) {
        case 2:
            return TextGroup::Helmet;
        case 3:
            return TextGroup::Garment;
        default:
            return TextGroup::Shoes;
    }
}

int familyHoleLimit(Family f) { return f == Family::SevenHole ? kMostHoles : kFewerHoles; }

std::optional<HoleRow> holeRow(Family f, int hole) {
    if (hole < 1 || hole > familyHoleLimit(f)) return std::nullopt;
    const auto i = static_cast<std::size_t>(hole - 1);
    switch (f) {
        case Family::SevenHole:
            return kSevenHole[i];
        case Family::Helmet:
            return kHelmet[i];
        case Family::ShoeShield:
            return kShoeShield[i];
    }
    return std::nullopt;
}

std::string_view tierMaterials(int tier) {
    if (tier < 1 || tier > kTierCount) std::abort();
    return kTierMaterials[static_cast<std::size_t>(tier)];
}

}  // namespace furnace
