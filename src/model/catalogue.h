#pragma once

#include <optional>
#include <string_view>

namespace furnace {

inline constexpr int kPieceCount = 21;
inline constexpr int kProfessionCount = 5;
inline constexpr int kTierCount = 7;
// The shield, the fifth profession's extra piece and the last of the list.
inline constexpr int kShieldPiece = 21;
// Holes a piece can take: seven, or five for helmets, shoes and the shield.
inline constexpr int kMostHoles = 7;
inline constexpr int kFewerHoles = 5;
// Material units one punching attempt consumes.
inline constexpr int kUnitsPerPunch = 10;

// Punching success rates fall into three families: the seven-hole pieces,
// the helmets, and the shoes together with the shield.
enum class Family { SevenHole, Helmet, ShoeShield };

// The hidden-attribute texts select on these groups.
enum class TextGroup { Staff, OtherWeapon, Helmet, Garment, Shoes, Shield };

bool isPiece(int n);
bool isProfession(int k);

std::string_view pieceName(int n);
int professionOf(int n);
int firstPiece(int k);
int lastPiece(int k);  // 21 for profession 5, which owns 17..20 and 21
int pieceCount(int k);
bool ownsPiece(int k, int n);
std::string_view professionWord(int k);

int holeLimit(int n);
bool isSevenHole(int n);
Family family(int n);
TextGroup textGroup(int n);

// One row of a punching hole table. The rate with b boost items is
// 1 - K / (b + D); K is kept in tenths so that the rate can be rounded exactly.
struct HoleRow {
    int kTenths;
    int d;
    int gold;
    int tier;
};

// The row of hole `hole` (1-based) of a family, or nothing beyond its limit.
std::optional<HoleRow> holeRow(Family f, int hole);
int familyHoleLimit(Family f);

// Names of the base materials of a punching tier as the summary prints them.
std::string_view tierMaterials(int tier);

}  // namespace furnace
