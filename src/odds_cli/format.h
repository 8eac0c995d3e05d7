#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "odds/punch_odds.h"

namespace furnace::odds {

inline constexpr std::array kFamilies = {Family::SevenHole, Family::Helmet, Family::ShoeShield};

// Names the command line and the reports use for the punching families.
std::string_view familyKey(Family f);         // seven, helmet, shoe
std::string_view familyName(Family f);        // for people
std::string planText(const BoostPlan& plan);  // "0,0,1,8"

// printf into a std::string.
std::string strf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace furnace::odds
