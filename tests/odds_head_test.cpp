// The fast paths of the exact odds against plain ways of getting the same
// numbers: the spend distributions against a step-by-step recursion, their
// heads against the whole, and the hidden grades against the full system
// over (state, grade).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "journey.h"
#include "model/hidden.h"
#include "model/processing.h"
#include "odds/linear.h"
#include "odds/process_odds.h"

namespace furnace::odds {
namespace {

// Starts from every region of the chain: the free levels below 3, the run
// up to 10, the loop above it, and the extreme corrections a game can reach
// (a success needs a threshold of 0 or more, so -25 at +15, then -28; a
// failure needs one below 100, so +74 at +15, then +77).
const Journey kJourneys[] = {{{0, 0}, 10},   {{0, -28}, 15}, {{0, 77}, 15},  {{2, -11}, 4},
                             {{7, -8}, 12},  {{9, 23}, 10},  {{10, 5}, 15},  {{14, -14}, 15},
                             {{12, 50}, 15}, {{3, 0}, 4},    {{1, -26}, 11}, {{5, 17}, 9}};

// The spend distribution the slow way: amounts in order, each settled by
// moving its mass until only the target's share is left at it.
std::vector<double> stepByStep(const ProcessChain& chain, int (*costOf)(int), std::int64_t unit,
                               std::size_t entries) {
    const auto n = static_cast<std::size_t>(chain.size());
    std::map<std::int64_t, std::vector<double>> at;  // amount -> mass per state, then the target
    at[0].assign(n + 1, 0.0);
    at[0][static_cast<std::size_t>(chain.start())] = 1.0;
    std::vector<double> pmf;
    for (std::int64_t g = 0; pmf.size() < entries; ++g) {
        std::vector<double> here = at.count(g) ? at[g] : std::vector<double>(n + 1, 0.0);
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i = 0; i < n; ++i) {
                const double m = here[i];
                if (m == 0.0) continue;
                here[i] = 0.0;
                const int s = static_cast<int>(i);
                const std::int64_t cost = costOf(chain.state(s).level) / unit;
                moved = moved || cost == 0;
                std::vector<double>& there = cost == 0 ? here : at[g + cost];
                there.resize(n + 1, 0.0);
                const auto index = [&](int next) {
                    return next == ProcessChain::kTarget ? n : static_cast<std::size_t>(next);
                };
                if (chain.success(s) > 0) there[index(chain.onSuccess(s))] += m * chain.success(s);
                if (chain.success(s) < 1) there[index(chain.onFailure(s))] += m * (1.0 - chain.success(s));
            }
        }
        pmf.push_back(here[n]);
        at.erase(g);
    }
    return pmf;
}

class SpendJourneys : public ::testing::TestWithParam<Journey> {};

TEST_P(SpendJourneys, AgreeWithTheStepByStepRecursion) {
    const auto [from, to] = GetParam();
    const ProcessChain chain(from, to);
    for (const bool gold : {true, false}) {
        const Distribution d = gold ? goldDistribution(chain) : stonesDistribution(chain);
        const std::size_t entries = std::min<std::size_t>(d.pmf.size(), 1500);
        const std::vector<double> slow = stepByStep(chain, gold ? jgGold : jgStones, d.unit, entries);
        for (std::size_t g = 0; g < entries; ++g)
            ASSERT_NEAR(d.pmf[g], slow[g], 1e-15) << (gold ? "gold" : "stones") << " entry " << g;
    }
}

TEST_P(SpendJourneys, HeadsAreTheFirstEntriesOfTheWhole) {
    const auto [from, to] = GetParam();
    const ProcessChain chain(from, to);
    for (const Extent e : {Extent{0.5, 0}, Extent{0.9, 0}, Extent{0.2, 3000}}) {
        const Distribution whole[] = {attemptsDistribution(chain), goldDistribution(chain),
                                      stonesDistribution(chain)};
        const Distribution head[] = {attemptsDistribution(chain, e), goldDistribution(chain, e),
                                     stonesDistribution(chain, e)};
        for (std::size_t k = 0; k < 3; ++k) {
            const Distribution& h = head[k];
            const Distribution& w = whole[k];
            ASSERT_LE(h.pmf.size(), w.pmf.size());
            EXPECT_TRUE(std::equal(h.pmf.begin(), h.pmf.end(), w.pmf.begin())) << "distribution " << k;
            EXPECT_EQ(h.unit, w.unit);
            // It reaches what was asked, or is the whole distribution.
            const std::int64_t last = static_cast<std::int64_t>(h.pmf.size() - 1) * h.unit;
            EXPECT_TRUE((h.total() >= e.mass && last >= e.through - h.unit + 1) || h.pmf == w.pmf);
            EXPECT_EQ(h.percentile(e.mass), w.percentile(e.mass));
            EXPECT_EQ(h.cdf(e.through), w.cdf(e.through));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, SpendJourneys, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& p) {
                             const Journey& j = p.param;
                             return "From" + std::to_string(j.from.level) + "Streak" +
                                    (j.from.streak < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(j.from.streak)) + "To" + std::to_string(j.to);
                         });

// The chance of reaching each grade as one dense system over every
// (state, grade below g) pair, for comparison.
std::array<double, kMaxProcessingGrade + 1> denseGrades(const ProcessChain& chain, int startGrade) {
    std::array<double, kMaxProcessingGrade + 1> out{};
    out[0] = 1.0;
    const double h = kProcessingHiddenChance / 100.0;
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        if (startGrade >= g) {
            out[static_cast<std::size_t>(g)] = 1.0;
            continue;
        }
        if (chain.start() == ProcessChain::kTarget) continue;
        const auto n = static_cast<std::size_t>(chain.size()), width = static_cast<std::size_t>(g);
        const std::size_t size = n * width;
        std::vector<double> a(size * size, 0.0), b(size, 0.0);
        const auto var = [&](int i, int k) {
            return static_cast<std::size_t>(i) * width + static_cast<std::size_t>(k);
        };
        for (int i = 0; i < chain.size(); ++i) {
            const int level = chain.state(i).level;
            const double p = chain.success(i);
            int failed = level;
            jgshibai(failed);
            for (int k = 0; k < g; ++k) {
                const std::size_t row = var(i, k);
                a[row * size + row] += 1.0;
                const auto land = [&](double w, int j, int k2) {
                    if (w == 0.0) return;
                    if (k2 >= g) {
                        b[row] += w;
                    } else if (j != ProcessChain::kTarget) {
                        a[row * size + var(j, k2)] -= w;
                    }
                };
                if (p > 0 && jgNext(level) >= kHiddenGradeFrom) {
                    land(p * h, chain.onSuccess(i), std::min(k + 1, kMaxProcessingGrade));
                    land(p * (1.0 - h), chain.onSuccess(i), k);
                } else if (p > 0) {
                    land(p, chain.onSuccess(i), k);
                }
                if (p < 1 && failed >= kHiddenGradeFrom) {
                    land((1.0 - p) * h, chain.onFailure(i), 1);
                    land((1.0 - p) * (1.0 - h), chain.onFailure(i), 0);
                } else if (p < 1) {
                    land(1.0 - p, chain.onFailure(i), k);
                }
            }
        }
        const auto x = solveLinear(std::move(a), std::move(b), size, 1);
        out[static_cast<std::size_t>(g)] = x[var(chain.start(), std::min(startGrade, g - 1))];
    }
    return out;
}

TEST(HiddenGrades, AgreeWithTheFullSystemOverStatesAndGrades) {
    for (const Journey& j : kJourneys) {
        const ProcessChain chain(j.from, j.to);
        for (const int grade : {0, 1, 2, 4}) {
            if (grade > 0 && j.from.level < kHiddenGradeFrom) continue;  // below +10 a piece has none
            const auto fast = hiddenGradeChances(chain, grade);
            const auto dense = denseGrades(chain, grade);
            for (std::size_t g = 0; g < fast.size(); ++g) {
                EXPECT_NEAR(fast[g], dense[g], 1e-12)
                    << ::testing::PrintToString(j) << " grade " << grade << ", chance of " << g;
            }
        }
    }
}

}  // namespace
}  // namespace furnace::odds
