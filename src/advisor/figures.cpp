/*
 * Works out the figures the advisor shows from the odds code's chains and distributions: spreads
 * of attempts, gold and stones to +10 and the cap, the next hole's punching odds under a plan, the
 * cheaper order toward the goal and its saving, and a bar chart of the attempts to the best level.
 * processingFigures takes each spread from the supplied function when there is one, else from
 * spreadTo, so a caller can work them out one part at a time. luckFigures may build the attempts
 * distribution a second time so that it reaches the end of the last bar.
 */
#include "advisor/figures.h"

#include <algorithm>
#include <cstdlib>

#include "model/statistics.h"
#include "odds/process_odds.h"

namespace furnace::advisor {
namespace {

// The advisor reads medians and 90th percentiles only, so its distributions
// stop once they hold 90 % of the mass: the long tails are never stepped.
constexpr odds::Extent kUpToP90{0.9, 0};

constexpr std::int64_t kChartBars = 40;

// Round widths: 1, 2, 5, 10, 20, 50, ...
std::int64_t roundStep(std::int64_t atLeast) {
    // Tries 1, 2 and 5 at each power of ten and returns the first that reaches atLeast: 13 gives
    // 20, 3 gives 5, and 0 or less gives 1.
    for (std::int64_t scale = 1;; scale *= 10) {
        for (const std::int64_t s : {1, 2, 5}) {
            if (s * scale >= atLeast) return s * scale;
        }
    }
}

// The distribution may stop at 90 % of its mass, which still covers both the median and the 90th
// percentile.
Spread spreadOf(double mean, const odds::Distribution& d) {
    return {mean, d.percentile(0.5), d.percentile(0.9)};
}

}  // namespace

Spread spreadTo(int level, int streak, int target, Quantity q) {
    const odds::ProcessChain chain({level, streak}, target);
    const odds::ProcessMeans m = odds::processMeans(chain);
    switch (q) {
        case Quantity::Attempts:
            return spreadOf(m.attempts, odds::attemptsDistribution(chain, kUpToP90));
        case Quantity::Gold:
            return spreadOf(m.gold, odds::goldDistribution(chain, kUpToP90));
        case Quantity::Stones:
            return spreadOf(m.stones, odds::stonesDistribution(chain, kUpToP90));
    }
    // Reached only by a Quantity outside the three handled values.
    std::abort();
}

ProcessingFigures processingFigures(int level, int streak, int grade, const SpreadOf& spread) {
    const auto of = [&](int target, Quantity q) {
        return spread ? spread(target, q) : spreadTo(level, streak, target, q);
    };
    ProcessingFigures f;
    // The threshold plus the streak correction, clipped to 0..100: a threshold of 55 with a streak
    // of 5 gives 0.60.
    f.chance = std::clamp(jgcgl(level) + streak, 0, 100) / 100.0;
    f.gold = jgGold(level);
    f.stones = jgStones(level);
    // Targets the piece has already reached are skipped, so a piece at +12 gets only the cap's
    // figures.
    for (const int target : {10, kProcessingCap}) {
        if (level >= target) continue;
        f.targets.push_back({target, of(target, Quantity::Attempts), of(target, Quantity::Gold),
                             of(target, Quantity::Stones)});
    }
    if (level < kProcessingCap) {
        f.hidden = odds::hiddenGradeChances(odds::ProcessChain({level, streak}, kProcessingCap), grade);
    }
    return f;
}

PunchingFigures punchingFigures(const odds::PieceOdds& odds, std::int64_t boosts, const odds::PiecePlan& plan,
                                double gameOver) {
    const odds::PieceState& s = odds.state();
    PunchingFigures p;
    // A full piece returns the defaults, with hole left at 0.
    if (s.holes >= familyHoleLimit(s.family)) return p;
    p.hole = s.holes + 1;
    p.now = odds::holeOdds(s.family, p.hole, boosts, odds.prices());
    // A plan that does not cover this hole suggests no boost items.
    p.suggested = p.hole <= static_cast<int>(plan.boost.size()) ? odds::boostsFor(plan.boost, p.hole) : 0;
    p.planned = odds::holeOdds(s.family, p.hole, p.suggested, odds.prices());
    p.plan = plan.boost;
    p.completion = 1 - plan.loss;
    p.spend = plan.spend;
    p.finishCost = plan.cost();
    p.destructionCost = plan.destructionCost;
    p.gameOver = gameOver;
    return p;
}

GoalFigures goalFigures(const odds::PieceOdds& odds) {
    const odds::PieceState& s = odds.state();
    GoalFigures g;
    g.holes = odds.holesToReach();
    g.target = odds.target();
    g.reached = s.holes >= g.holes && s.process.level >= odds.goal().level;
    g.cheaper = odds.cheaperOrder();
    g.expectedCost = odds.expectedCost(g.cheaper);
    // The other order is priced only while both holes and levels remain; otherwise saving stays 0.
    if (s.holes < g.holes && s.process.level < g.target) {
        const odds::Order other =
            g.cheaper == odds::Order::PunchFirst ? odds::Order::ProcessFirst : odds::Order::PunchFirst;
        g.saving = odds.expectedCost(other) - g.expectedCost;
    }
    return g;
}

std::optional<LuckFigures> luckFigures(const ProcessingHistory& r) {
    // Nothing to chart without a start or without a best level above the start.
    if (!r.started || r.bestLevel <= r.startLevel) return std::nullopt;
    const odds::ProcessChain chain({r.startLevel, r.startStreak}, r.bestLevel);
    odds::Distribution d = odds::attemptsDistribution(chain, {0.99, r.attemptsToBest});
    LuckFigures l;
    const odds::Luck luck = odds::luckOf(d, r.attemptsToBest);
    l.luckierThan = luck.luckierThan();
    l.everyoneAlike = luck.same >= 1 - 1e-12;
    // About kChartBars bars of a round width, up to the end of the last bar.
    const std::int64_t end = std::max(d.percentile(0.99), r.attemptsToBest) + 1;
    // With end 95, (95 + 39) / 40 = 3 rounds to a width of 5, giving 19 bars and a last attempt of
    // 94.
    l.barWidth = roundStep((end + kChartBars - 1) / kChartBars);
    const std::int64_t bars = (end + l.barWidth - 1) / l.barWidth;
    const std::int64_t last = bars * l.barWidth - 1;
    // The first distribution is only sure to reach the 99th percentile and the player's count, so
    // it is rebuilt to reach the last bar when it stops short of it.
    if (static_cast<std::int64_t>(d.pmf.size()) <= last) d = odds::attemptsDistribution(chain, {0.99, last});
    l.bars.assign(static_cast<std::size_t>(bars), 0.0);
    // Attempts past the pmf's end add nothing, so the last bars may stay at zero.
    for (std::int64_t n = 0; n <= last && n < static_cast<std::int64_t>(d.pmf.size()); ++n)
        l.bars[static_cast<std::size_t>(n / l.barWidth)] += d.pmf[static_cast<std::size_t>(n)];
    return l;
}

}  // namespace furnace::advisor
