/*
 * Checks the catalogue's lookups against tables of expected values. Each of the 21 pieces is
 * checked for its name, profession, hole limit, family, text group and ownership. Each of the five
 * professions is checked for its word, its first and last piece and its piece count, and that
 * count is confirmed by asking ownsPiece about every piece. Each family's hole table is checked
 * for gold and tier from hole 1 to its limit, with no row at 0 or one past the limit. Numbers
 * outside the ranges are expected to end the process.
 */
#include "model/catalogue.h"

#include <gtest/gtest.h>

#include <string_view>

#include "family_letters.h"

namespace furnace {
namespace {

// One expected row per piece number. The holes field is the limit, 7 or 5, and isSevenHole is
// checked against it as well.
struct PieceRow {
    int n;
    std::string_view name;
    int profession;
    int holes;
    Family family;
    TextGroup group;
};

using letters::A;
using letters::B;
using letters::C;
using G = TextGroup;

// Pieces are grouped four to a profession, and piece 21 is a fifth for profession 5, so profession
// 5 owns pieces 17 to 21.
const PieceRow kPieces[] = {
    {1, "逐星揽月", 1, 7, A, G::Staff},
    {2, "万法魔弁", 1, 5, B, G::Helmet},
    {3, "巫月神袍（男）", 1, 7, A, G::Garment},
    {4, "帝王靴", 1, 5, C, G::Shoes},
    {5, "逐星揽月", 2, 7, A, G::Staff},
    {6, "千智冕", 2, 5, B, G::Helmet},
    {7, "青花羽纱（男）", 2, 7, A, G::Garment},
    {8, "帝王靴", 2, 5, C, G::Shoes},
    {9, "太阴戳魂戟", 3, 7, A, G::OtherWeapon},
    {10, "雷炎神冠", 3, 5, B, G::Helmet},
    {11, "流焰明光甲", 3, 7, A, G::Garment},
    {12, "帝王靴", 3, 5, C, G::Shoes},
    {13, "金轮", 4, 7, A, G::OtherWeapon},
    {14, "隐秘天盔", 4, 5, B, G::Helmet},
    {15, "彻骨冥衣（男）", 4, 7, A, G::Garment},
    {16, "帝王靴", 4, 5, C, G::Shoes},
    {17, "七修斩", 5, 7, A, G::OtherWeapon},
    {18, "光芒翎", 5, 5, B, G::Helmet},
    {19, "龙九流炎铠（男）", 5, 7, A, G::Garment},
    {20, "帝王靴", 5, 5, C, G::Shoes},
    {21, "紫火鎏荧", 5, 5, C, G::Shield},
};

TEST(Catalogue, EveryPieceHasItsNameProfessionLimitAndGroups) {
    for (const auto& row : kPieces) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(pieceName(row.n), row.name);
        EXPECT_EQ(professionOf(row.n), row.profession);
        EXPECT_EQ(holeLimit(row.n), row.holes);
        // The seven-hole flag follows from the limit: piece 2 has limit 5, so the flag is false.
        EXPECT_EQ(isSevenHole(row.n), row.holes == 7);
        EXPECT_EQ(family(row.n), row.family);
        EXPECT_EQ(textGroup(row.n), row.group);
        EXPECT_TRUE(ownsPiece(row.profession, row.n));
    }
}

TEST(Catalogue, ProfessionsOwnTheirRangesAndProfessionFiveAlsoTheShield) {
    const struct {
        int k;
        std::string_view word;
        int first, last, count;
    } rows[] = {
        {1, "术士", 1, 4, 4},   {2, "药师", 5, 8, 4},   {3, "战士", 9, 12, 4},
        {4, "刺客", 13, 16, 4}, {5, "剑客", 17, 21, 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.k);
        EXPECT_EQ(professionWord(r.k), r.word);
        EXPECT_EQ(firstPiece(r.k), r.first);
        EXPECT_EQ(lastPiece(r.k), r.last);
        EXPECT_EQ(pieceCount(r.k), r.count);
        int owned = 0;
        // Ownership is counted by scanning every piece number rather than trusting pieceCount, so
        // a piece owned by two professions or by none shows up as a wrong count.
        for (int n = 1; n <= kPieceCount; ++n) owned += ownsPiece(r.k, n) ? 1 : 0;
        EXPECT_EQ(owned, r.count);
    }
    // Profession 0 and piece 0 lie below both ranges and own nothing.
    EXPECT_FALSE(ownsPiece(0, 1));
    EXPECT_FALSE(ownsPiece(1, 0));
}

TEST(Catalogue, HoleTablesGiveCostsAndTiersPerFamily) {
    const struct {
        Family f;
        int gold[7];
        int tier[7];
        int limit;
    } rows[] = {
        {A, {1, 4, 9, 16, 25, 50, 100}, {1, 2, 3, 4, 5, 6, 7}, 7},
        {B, {1, 9, 25, 50, 100}, {1, 3, 5, 6, 7}, 5},
        {C, {1, 9, 25, 50, 100}, {1, 3, 5, 6, 7}, 5},
    };
    for (const auto& r : rows) {
        // Holes are numbered from 1, so hole 0 and one past the limit give an empty row.
        EXPECT_FALSE(holeRow(r.f, 0));
        EXPECT_FALSE(holeRow(r.f, r.limit + 1));
        for (int hole = 1; hole <= r.limit; ++hole) {
            const auto row = holeRow(r.f, hole);
            ASSERT_TRUE(row);
            // The arrays are indexed by hole minus one. For example, family B's hole 2 costs 9
            // gold at tier 3, which skips tiers 2 and 4 that family A has.
            EXPECT_EQ(row->gold, r.gold[hole - 1]);
            EXPECT_EQ(row->tier, r.tier[hole - 1]);
        }
    }
}

// Pieces run from 1 to 21 and professions from 1 to 5, so 0, 22 and 6 each lie just outside; the
// empty pattern accepts any death message.
TEST(Catalogue, OutOfRangeNumbersStopTheProgram) {
    EXPECT_DEATH(pieceName(0), "");
    EXPECT_DEATH(pieceName(22), "");
    EXPECT_DEATH(firstPiece(6), "");
}

}  // namespace
}  // namespace furnace
