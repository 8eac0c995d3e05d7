#include "odds/budget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "model/processing.h"
#include "odds/budget_search.h"
#include "odds/process_bins.h"
#include "odds/process_odds.h"
#include "odds/punch_grid.h"
#include "odds/sum.h"

namespace furnace::odds {
namespace {

// The widest distance between the bounds at the figures: an error of at
// most half a hundredth of a point either way.
constexpr double kWidest = 2 * kPromisedError;
// How close the bounds on a budget for a chance must be, as a share of it.
constexpr double kBudgetShare = 5e-4;
// What the grid is chosen for, leaving room for the binning below.
constexpr double kAimedWidth = 0.8e-4;
// X is stepped until this little of it is still on its way, Z until this:
// far past both, the bounds differ by about the two, which must stay within
// kWidest.
constexpr double kPunchTail = 4e-5;
// Unless a figure lies further, X is stepped until this little of it is left.
constexpr double kBulkLeft = 0.005;
constexpr double kProcessTail = 1e-5;
// What is left of Z widens the bounds only at budgets past its entries:
// once they run to kFarAhead times the expected cost, past the budgets for
// 50 % and 90 %, Z may stop with this much left. The last hundredth of Z's
// mass takes more than half its entries.
constexpr double kFarProcessTail = 4e-5;
constexpr double kFarAhead = 2.5;
// Cells of the grids per step of advance().
constexpr std::size_t kCellsPerStep = 4096;
// Bins of Z a step may read in the chances it works out, well within a
// millisecond.
constexpr std::size_t kBinsPerStep = std::size_t{1} << 19;
// Bins of Z, and cells of X a sample, of about this share of X's mean:
// within one, P(X <= B - z) moves by about that share of the density's
// peak, which the bounds take in (a few millionths).
constexpr double kBinShare = 2e-5;
// The most cells of X and entries of Z worked out: with prices that put the
// attempts' costs thousands of times further apart than the game's own, or
// a 万年玄石 price that leaves the processing costs a small divisor, the
// sums would run to billions; the figures are not worked out then.
constexpr double kMostCells = 3e7;
constexpr double kMostEntries = 2e7;
// Amounts of Z few enough to count to a finer unit than the processing's.
constexpr double kFewEntries = 1e6;
// The figures whose budgets are checked, and the chance a chart runs to.
constexpr double kChecked[] = {0.5, 0.9};
constexpr double kChartTop = 0.99;

// P(X <= x) from a fate's samples, x in gold: below at the sample at or
// before x's cell, above at the one at or after it; nothing below 0, and
// past the last sample all that was stepped.
double lowAt(const Samples& s, std::int64_t x, std::int64_t unit, std::size_t stride) {
    if (x < 0 || s.first.empty()) return 0.0;
    return s.first[std::min(static_cast<std::size_t>(x / unit) / stride, s.first.size() - 1)];
}
double highAt(const Samples& s, std::int64_t x, std::int64_t unit, std::size_t stride) {
    if (x < 0 || s.last.empty()) return 0.0;
    return s.last[std::min(static_cast<std::size_t>(x / unit) / stride, s.last.size() - 1)];
}

// The sum of w[i] * cdf[cell - i] over the first n bins, cells past the
// last taking the last and those below 0 nothing. Four sums side by side:
// one would wait on each add before the next, and the figures take this
// some hundred times over hundreds of thousands of bins.
double binSum(const std::vector<double>& w, std::size_t n, const std::vector<double>& cdf,
              std::int64_t cell) {
    if (cell < 0 || n == 0 || cdf.empty()) return 0.0;
    const auto last = static_cast<std::int64_t>(cdf.size()) - 1;
    // The bins whose cells lie past the last.
    const std::size_t past = std::min(n, static_cast<std::size_t>(std::max<std::int64_t>(cell - last, 0)));
    const std::size_t m = std::min(n - past, static_cast<std::size_t>(std::min(cell, last)) + 1);
    const double* in = w.data();
    const double beyond = sumOf(in, past);
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    if (m > 0) {
        // Bin past + k reads the cell m - 1 - k places after `at`.
        const double* at = cdf.data() + (cell - static_cast<std::int64_t>(past)) - (m - 1);
        in += past;
        std::size_t k = 0;
        for (; k + 4 <= m; k += 4) {
            const std::size_t r = m - 1 - k;
            s0 += in[k] * at[r];
            s1 += in[k + 1] * at[r - 1];
            s2 += in[k + 2] * at[r - 2];
            s3 += in[k + 3] * at[r - 3];
        }
        for (; k < m; ++k) s0 += in[k] * at[m - 1 - k];
    }
    return (s0 + s1) + (s2 + s3) + beyond * cdf[static_cast<std::size_t>(last)];
}

// The divisors of n that are at most `most`.
void addDivisors(std::int64_t n, std::int64_t most, std::vector<std::int64_t>& out) {
    for (std::int64_t d = 1; d * d <= n && d <= most; ++d) {
        if (n % d != 0) continue;
        out.push_back(d);
        if (n / d <= most) out.push_back(n / d);
    }
}

}  // namespace

struct BudgetOdds::Work {
    enum class Stage { Punching, Processing, Checking, Done };
    // Checking, a figure at a time.
    enum class Verdict { Pending, Close, Again };

    Work(const PieceOdds& odds, std::int64_t budgetAsked, int chartPointsAsked);
    // The buffers, made on the first step rather than with the stepper: a
    // stepper made for a state the player leaves at once costs little.
    void begin();
    void startGrids();
    void stepGrids();
    bool stepProcessing();
    Verdict check();
    const ProcessBins& processOf(Fate f) const { return processing[sameProcessing ? kPieceKept : f]; }
    // X's samples the low and the high bound read.
    const Samples& lowX(Fate f) const { return exactGrid ? downX[f] : upX[f]; }
    const Samples& highX(Fate f) const { return downX[f]; }

    Chance chance(std::int64_t gold) const;
    // The chance as worked out before, else worked out and kept in `tries`.
    Chance tried(std::int64_t gold) const;
    int chancesAStep() const;
    // A search starting from the chances tried so far.
    BudgetSearch search(Bound bound, double q) const { return {bound, q, reach(), tries}; }
    // Up to a step's tries; true once found.
    bool narrow(BudgetSearch& s) const;
    std::optional<std::int64_t> seek(double q) const;
    std::int64_t reach() const;

    // Punching, X.
    std::vector<PunchAttempt> attempts;
    std::vector<double> visits;       // expected attempts of each kind
    std::vector<std::int64_t> units;  // the grids to try, coarsest first
    std::optional<PunchGrid> down, up;
    Samples downX[2], upX[2];

    // Processing, Z, per fate; one of them when both fates process alike.
    ProcessBins processing[2];

    // The chances worked out so far, for the searches after them: all of
    // them hold until X is stepped on a finer grid, those short of where X
    // stopped until it is stepped further.
    mutable std::vector<Try> tries;
    // The checks, in order: the chance at the budget asked for, the
    // figures' budgets, the chart's top and its chances, then the verdict.
    enum class Check { Budget, Figures, Top, Chart, Verdict };
    Check checking = Check::Budget;
    std::optional<BudgetSearch> searching;  // the check's search under way
    std::size_t figure = 0;                 // the figure's bound being searched, two a figure
    std::int64_t lowReaches = 0;            // where the low bound reaches the figure being checked
    std::int64_t chartStepped = 1;          // between the chart's budgets,
    std::int64_t chartLast = 0;             // the last of them,
    std::int64_t chartAt = 0;               // and the next to check
    mutable std::vector<std::pair<double, std::int64_t>> found;      // the budgets for chances found so far
    mutable std::optional<std::pair<double, BudgetSearch>> seeking;  // the one being sought

    double expectedGold = 0;
    double punchMean = 0;          // the expected X
    double downOnTheWay = 0;       // of X, where it stopped
    std::int64_t budget = 0;       // asked for
    std::int64_t unit = 1;         // of X's grid, in gold
    std::int64_t cover = 0;        // X is stepped at least this far, in gold
    std::int64_t processUnit = 1;  // an entry of Z, in gold
    std::int64_t beyond = 0;       // the farthest figure found past where X stopped
    std::size_t grid = 0;          // the one of `units` being stepped
    std::size_t downSettled = 0;   // X's cells settled where it stopped
    std::size_t bin = 1;           // entries of Z a bin
    std::size_t stride = 1;        // the cells of X a bin's step apart
    int chartPoints = 0;
    Order order = Order::PunchFirst;
    Stage stage = Stage::Punching;
    bool tooLong = false;
    bool exactGrid = true;
    bool binsForced = false;  // wider than aimed at, to hold whole cells
    bool sameProcessing = false;
    bool processes = false;  // whether either fate has processing to do
    bool close = true;       // every figure checked so far is, where X was settled
    bool begun = false;
};

BudgetOdds::Work::Work(const PieceOdds& odds, std::int64_t budgetAsked, int chartPointsAsked)
    : budget(std::max<std::int64_t>(budgetAsked, 0)),
      cover(std::max<std::int64_t>(budgetAsked, 0)),
      chartPoints(std::max(chartPointsAsked, 0)) {
    const PieceState& s = odds.state();
    const Prices& prices = odds.prices();
    order = odds.cheaperOrder();
    expectedGold = 1000.0 * odds.expectedCost(order);
    const int goal = odds.holesToReach();
    const int target = odds.target();

    // The piece's own holes, then the fresh pieces' from the first.
    const auto addHoles = [&](int from, const BoostPlan& plan, int branch) {
        const int first = static_cast<int>(attempts.size());
        for (int hole = from + 1; hole <= goal; ++hole) {
            const HoleOdds h = holeOdds(s.family, hole, boostsFor(plan, hole), prices);
            const int next = hole == goal ? -1 - branch : static_cast<int>(attempts.size()) + 1;
            attempts.push_back({punchAttemptGold(s.family, hole, h.boosts, prices),
                                1.0 - h.success - h.destroy, h.success, h.destroy, next, 0});
        }
        return first;
    };
    sameProcessing = s.holes >= goal || (order == Order::PunchFirst && s.process.level == 0);
    if (s.holes < goal) {
        // A fresh piece punched with its family's plan, followed by the same
        // processing whether it is kept or replaced: its replacements are
        // the same attempts again, and the two branches one.
        const BoostPlan& own = odds.plan(order).boost;
        const BoostPlan& family = odds.family().boost;
        bool alike = s.holes == 0 && sameProcessing;
        for (int hole = 1; hole <= goal && alike; ++hole)
            alike = boostsFor(own, hole) == boostsFor(family, hole);
        const int first = addHoles(s.holes, own, kPieceKept);
        const int fresh = alike ? first : addHoles(0, family, sameProcessing ? kPieceKept : kPieceLost);
        for (PunchAttempt& a : attempts) a.downTo = fresh;
        // Expected attempts of each kind: the piece's own, then those of
        // the fresh pieces it takes to complete one after a loss.
        const auto perPiece = [&](std::size_t from, std::size_t to, double scale) {
            double reach = 1.0;
            for (std::size_t j = from; j < to; ++j) {
                const double ends = attempts[j].up + attempts[j].down;
                visits.push_back(scale * reach / ends);
                reach *= attempts[j].up / ends;
            }
            return reach;
        };
        const auto ownEnd =
            static_cast<std::size_t>(alike ? attempts.size() : static_cast<std::size_t>(fresh));
        const double kept = perPiece(0, ownEnd, 1.0);
        if (alike) {
            for (double& v : visits) v /= kept;
        } else {
            const std::size_t freshStart = visits.size();
            const double completes = perPiece(ownEnd, attempts.size(), 1.0);
            for (std::size_t j = freshStart; j < visits.size(); ++j) visits[j] *= (1.0 - kept) / completes;
        }

        // The grids to try: the divisors of the costs no larger than the
        // cheapest (a cell of the rounded-down grid is never empty), with a
        // predicted distance between the bounds of at most kAimedWidth.
        // That distance is about the density of X times the rounding, a
        // unit per attempt whose cost the unit does not divide: for sums
        // like these (near-geometric) x times the density peaks near 0.37
        // at the mean, where the rounding is about its expected value, and
        // runs with more attempts lie further out; 0.6 covers both.
        std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
        double mean = 0;
        for (std::size_t j = 0; j < attempts.size(); ++j) {
            cheapest = std::min(cheapest, attempts[j].gold);
            mean += visits[j] * static_cast<double>(attempts[j].gold);
        }
        punchMean = mean;
        // Round units too, for costs whose divisors are all too fine or too
        // coarse. No grid may need more than kMostCells cells to the tail
        // (about twelve times the mean): past that the bounds are let widen.
        std::vector<std::int64_t> candidates;
        for (const PunchAttempt& a : attempts) addDivisors(a.gold, cheapest, candidates);
        for (std::int64_t scale = 1; scale <= cheapest; scale *= 10) {
            for (const std::int64_t m : {1, 2, 5}) {
                if (m * scale <= cheapest) candidates.push_back(m * scale);
            }
        }
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        const double finest = 12 * mean / kMostCells;
        std::int64_t fallback = 0;  // the finest allowed
        for (const std::int64_t u : candidates) {
            if (static_cast<double>(u) < finest) break;
            fallback = u;
            double rounded = 0;
            for (std::size_t j = 0; j < attempts.size(); ++j) {
                if (attempts[j].gold % u != 0) rounded += visits[j];
            }
            if (0.6 * static_cast<double>(u) * rounded / mean <= kAimedWidth) units.push_back(u);
        }
        if (units.empty() && fallback > 0) units.push_back(fallback);
        tooLong = units.empty();
    } else {
        stage = Stage::Processing;
    }

    // Processing. Punched first, a piece that is kept goes on from where it
    // stands and one that is lost is replaced by a fresh piece from +0 with
    // the correction of now (punching leaves it alone). Processed first,
    // the processing of this piece comes before either; a fresh piece after
    // it starts from the correction it leaves.
    std::int64_t g = 0;
    for (int level = 0; level < target; ++level) g = std::gcd(g, processAttemptGold(level, prices));
    processUnit = std::max<std::int64_t>(g, 1);
    const auto chainFor = [&](Fate b) {
        if (b == kPieceKept) return ProcessChain(s.process, target);
        if (order == Order::PunchFirst) return ProcessChain({0, s.process.streak}, target);
        return ProcessChain(s.process, target, 2);
    };
    // Where the punching's costs share less with the processing's than the
    // processing's unit (a hole at an odd price), a bin of Z holds whole
    // cells of X only when it is as wide as both units' multiple, and the
    // bounds stand that far apart. When the amounts are few, Z is counted
    // in the unit both share instead, to the coin if need be.
    std::int64_t shared = processUnit;
    for (const PunchAttempt& a : attempts) shared = std::gcd(shared, a.gold);
    if (!tooLong && shared < processUnit) {
        double most = 0;
        for (const Fate b : {kPieceKept, kPieceLost}) {
            const ProcessChain chain = chainFor(b);
            if (chain.start() == ProcessChain::kTarget) continue;
            const ProcessMeans m = processMeans(chain);
            most = std::max(most, m.gold + m.stones * static_cast<double>(prices.stone));
        }
        if (15 * most / static_cast<double>(shared) <= kFewEntries) processUnit = shared;
    }
    for (const Fate b : {kPieceKept, kPieceLost}) {
        if (tooLong) break;
        if (b == kPieceLost && sameProcessing) break;
        const ProcessChain chain = chainFor(b);
        if (chain.start() == ProcessChain::kTarget) continue;
        // The entries run to about fifteen times the mean before less than
        // kProcessTail is left.
        const ProcessMeans m = processMeans(chain);
        const double mean = m.gold + m.stones * static_cast<double>(prices.stone);
        const double entries = 15 * mean / static_cast<double>(processUnit);
        tooLong = tooLong || entries > kMostEntries;
        ProcessBins& p = processing[b];
        for (int i = 0; i < chain.size(); ++i)
            p.cost.push_back(
                static_cast<std::size_t>(processAttemptGold(chain.state(i).level, prices) / processUnit));
        p.chain = chain;
        p.expected = static_cast<std::size_t>(entries);
        processes = true;
    }
    if (tooLong) stage = Stage::Done;
}

void BudgetOdds::Work::begin() {
    begun = true;
    if (!attempts.empty()) {
        startGrids();
        return;
    }
    // With nothing to punch X is 0 and the bins are single entries: exact.
    downX[kPieceKept] = {{1.0}, {1.0}};
    downSettled = 1;
    for (ProcessBins& p : processing) {
        if (p.chain) p.start(bin);
    }
}

void BudgetOdds::Work::startGrids() {
    unit = units[grid];
    tries.clear();
    exactGrid = std::all_of(attempts.begin(), attempts.end(),
                            [&](const PunchAttempt& a) { return a.gold % unit == 0; });
    // Bins a whole number of X's cells: Z is binned as it is stepped, and
    // stepped again should a finer grid need other bins.
    const std::int64_t whole = unit / std::gcd(unit, processUnit);  // entries per whole cells
    const double aimed = kBinShare * punchMean / static_cast<double>(processUnit * whole);
    const auto binned = static_cast<std::size_t>(whole * std::max<std::int64_t>(1, std::llround(aimed)));
    // A unit prime to the processing's (a cheap hole at an odd price) can
    // force bins so much wider than aimed at that they hold the bounds
    // apart even on an exact grid (about X's density times a bin's width):
    // a finer grid is then worth a try.
    binsForced = processes &&
                 0.4 * static_cast<double>(binned) * static_cast<double>(processUnit) / punchMean > kWidest;
    for (ProcessBins& p : processing) {
        const bool unstarted = !p.steps && p.seen == 0;
        if (p.chain && (unstarted || binned != bin)) p.start(binned);
    }
    bin = binned;
    // X is sampled a bin's step apart; with nothing to process, as far
    // apart as a bin would be.
    stride = processes ? static_cast<std::size_t>(static_cast<std::int64_t>(bin) * processUnit / unit)
                       : static_cast<std::size_t>(std::max<std::int64_t>(
                             1, std::llround(kBinShare * punchMean / static_cast<double>(unit))));
    // Room for the samples as far as X's tail usually lies, about twelve
    // times its mean; they grow should it lie further.
    const auto cells = static_cast<std::size_t>(12.0 * punchMean / static_cast<double>(unit));
    // The rounded-down grid bounds X from below and P(X <= x) from above;
    // when it rounds nothing, it is both bounds.
    down.emplace(attempts, unit, false, exactGrid, true, stride, cells);
    if (exactGrid) {
        up.reset();
    } else {
        up.emplace(attempts, unit, true, true, false, stride, cells);
    }
}

void BudgetOdds::Work::stepGrids() {
    for (std::size_t cells = 0; cells < kCellsPerStep;) {
        const std::size_t before = down->settled();
        down->step();
        if (up) {
            while (up->settled() < down->settled()) up->step();
        }
        cells += down->settled() - before;
        // Far enough: almost nothing left on its way; or every figure's
        // budget covered and the bulk of X settled (the figures are checked
        // later, and the stepping resumes should one lie beyond).
        const PunchGrid& low = up ? *up : *down;
        const bool tail = down->onTheWay() <= kPunchTail && low.onTheWay() <= kPunchTail;
        const bool enough =
            static_cast<std::int64_t>(down->settled()) * unit > cover && low.onTheWay() <= kBulkLeft;
        if (!tail && !enough) continue;
        for (const Fate f : {kPieceKept, kPieceLost}) {
            downX[f] = down->take(f);
            if (up) upX[f] = up->take(f);
        }
        downSettled = down->settled();
        downOnTheWay = down->onTheWay();
        stage = Stage::Processing;
        return;
    }
}

bool BudgetOdds::Work::stepProcessing() {
    for (const Fate f : {kPieceKept, kPieceLost}) {
        ProcessBins& p = processing[f];
        if (!p.steps) continue;
        // Far enough once less than kProcessTail lies beyond: past there
        // the bounds take it in.
        const double far = static_cast<double>(p.seen * static_cast<std::size_t>(processUnit));
        const double tail = far >= kFarAhead * expectedGold ? kFarProcessTail : kProcessTail;
        if (p.steps->ahead() > tail) {
            // The last chunk counts too: a short chain can end in its first.
            const bool more = p.steps->step();
            p.add(p.steps->latest());
            if (more) return false;
        }
        p.end();
        return false;
    }
    return true;
}

// Whether the bounds are close enough at the figures: the chance at the
// budget asked for and at each of a chart's budgets to kWidest, and the
// budgets for 50 % and 90 % to kBudgetShare of themselves (where the
// distribution is steep, as inside the clusters a few dear attempts make, a
// budget is sharp long before the chance at it is). A chart runs in round
// steps to the budget for 99 %, found here as the figures will find it. A
// few chances a step, so that each is a short one; the verdict comes with
// the last: Close, or X stepped further (a figure lies beyond where it
// stopped) or again on a finer grid.
BudgetOdds::Work::Verdict BudgetOdds::Work::check() {
    const std::int64_t stopped = static_cast<std::int64_t>(downSettled) * unit;
    // A figure known too loosely: where X was settled, or past there with
    // nothing of X left on its way, a finer grid brings its bounds closer;
    // past there otherwise, X stepped further (to `further`).
    const auto loose = [&](std::int64_t gold, std::int64_t further) {
        if (gold < stopped || downOnTheWay <= kPunchTail) {
            close = false;
        } else {
            beyond = std::max(beyond, further);
        }
    };
    switch (checking) {
        case Check::Budget:
            close = true;
            beyond = 0;
            if (budget > 0 && !attempts.empty()) {
                const Chance c = tried(budget);
                if (c.high - c.low > kWidest) loose(budget, budget);
            }
            checking = attempts.empty() ? Check::Verdict : Check::Figures;
            figure = 0;
            return Verdict::Pending;
        case Check::Figures: {
            // For each figure, where the low bound reaches it, then where
            // the high one does.
            const bool low = figure % 2 == 0;
            if (!searching) searching = search(low ? Bound::Low : Bound::High, kChecked[figure / 2]);
            if (!narrow(*searching)) return Verdict::Pending;
            const std::int64_t reaches = searching->found();
            searching.reset();
            if (low) {
                lowReaches = reaches;
            } else if (static_cast<double>(lowReaches - reaches) >
                       kBudgetShare * static_cast<double>(lowReaches)) {
                loose(lowReaches, lowReaches);
            }
            if (++figure == 2 * std::size(kChecked)) checking = chartPoints > 0 ? Check::Top : Check::Verdict;
            return Verdict::Pending;
        }
        case Check::Top: {
            if (!searching) searching = search(Bound::Middle, kChartTop);
            if (!narrow(*searching)) return Verdict::Pending;
            const std::int64_t top = searching->found();
            searching.reset();
            found.emplace_back(kChartTop, top);
            chartStepped = chartStep(top, chartPoints);
            chartLast = (top + chartStepped - 1) / chartStepped * chartStepped;
            chartAt = 0;
            checking = Check::Chart;
            return Verdict::Pending;
        }
        case Check::Chart:
            for (int i = chancesAStep(); i > 0 && chartAt <= chartLast; --i, chartAt += chartStepped) {
                const Chance c = tried(chartAt);
                if (c.high - c.low > kWidest) loose(chartAt, chartLast);
            }
            if (chartAt <= chartLast) return Verdict::Pending;
            checking = Check::Verdict;
            return Verdict::Pending;
        case Check::Verdict:
            break;
    }
    checking = Check::Budget;
    if (attempts.empty()) return Verdict::Close;
    // A figure past where X stopped, with more of X on its way: X stepped on.
    if (beyond > 0 && downOnTheWay > kPunchTail) {
        cover = std::max(cover, beyond + beyond / 8);
        std::erase_if(tries, [&](const Try& t) { return t.first >= stopped; });
        for (const Fate f : {kPieceKept, kPieceLost}) {
            down->give(f, std::move(downX[f]));
            if (up) up->give(f, std::move(upX[f]));
        }
        return Verdict::Again;
    }
    // Bins forced wide read the chance loosely between the figures checked
    // even where they are sharp: a finer grid, whose bins are not.
    if ((close && !binsForced) || (exactGrid && !binsForced)) return Verdict::Close;
    // A grid of at most half the unit.
    while (grid + 1 < units.size() && units[grid + 1] * 2 > unit) ++grid;
    // Past the finest grid allowed the figures keep the distance they have,
    // and say it.
    if (grid + 1 >= units.size()) return Verdict::Close;
    ++grid;
    startGrids();
    return Verdict::Again;
}

Chance BudgetOdds::Work::chance(std::int64_t gold) const {
    Chance c;
    if (gold < 0) return c;
    // Bin i of Z holds amounts from i * step to i * step + step - one entry;
    // P(X <= B - z) is at least its value at the largest and at most its
    // value at the least. The step is a stride of cells of X, so the bins
    // read X's samples one after another.
    const auto step = static_cast<std::int64_t>(bin) * processUnit;
    const std::int64_t cells = step / unit;
    for (const Fate f : {kPieceKept, kPieceLost}) {
        if (downX[f].last.empty()) continue;  // nothing takes this fate
        const ProcessBins& z = processOf(f);
        const std::vector<double>& in = z.bins;
        const auto end = static_cast<std::int64_t>(z.entries) * processUnit;
        const Samples& low = lowX(f);
        const Samples& high = highX(f);
        // The last bin may be cut short by the entries' end: on its own.
        const std::size_t whole = in.size() - 1;
        const std::int64_t late = gold - step + processUnit;
        if (late >= 0) c.low += binSum(in, whole, low.first, late / unit / cells);
        c.high += binSum(in, whole, high.last, gold / unit / cells);
        const auto least = static_cast<std::int64_t>(whole) * step;
        c.low += in[whole] * lowAt(low, gold - (end - processUnit), unit, stride);
        c.high += in[whole] * highAt(high, gold - least, unit, stride);
        c.high += z.missing * highAt(high, gold - end, unit, stride);
    }
    if (gold >= static_cast<std::int64_t>(downSettled) * unit) c.high += downOnTheWay;
    c.high = std::min(c.high, 1.0);
    c.low = std::min(c.low, c.high);
    return c;
}

Chance BudgetOdds::Work::tried(std::int64_t gold) const {
    for (const auto& [at, c] : tries) {
        if (at == gold) return c;
    }
    return tries.emplace_back(gold, chance(gold)).second;
}

int BudgetOdds::Work::chancesAStep() const {
    std::size_t bins = 0;
    for (const Fate f : {kPieceKept, kPieceLost}) {
        if (!downX[f].last.empty()) bins += 2 * processOf(f).bins.size();
    }
    return static_cast<int>(std::clamp<std::size_t>(kBinsPerStep / std::max<std::size_t>(bins, 1), 1, 64));
}

bool BudgetOdds::Work::narrow(BudgetSearch& s) const {
    for (int i = chancesAStep(); i > 0 && !s.done(); --i) {
        s.tried(tried(s.next()));
    }
    return s.done();
}

// The middle of the bounds reaches q between where the high one does and
// where the low one does: the checks' tries bracket it already.
std::optional<std::int64_t> BudgetOdds::Work::seek(double q) const {
    for (const auto& [asked, budgetFound] : found) {
        if (asked == q) return budgetFound;
    }
    if (!seeking || seeking->first != q) seeking.emplace(q, search(Bound::Middle, q));
    if (!narrow(seeking->second)) return std::nullopt;
    const std::int64_t answer = seeking->second.found();
    found.emplace_back(q, answer);
    seeking.reset();
    return answer;
}

std::int64_t BudgetOdds::Work::reach() const {
    std::int64_t z = 0;
    for (const Fate f : {kPieceKept, kPieceLost})
        z = std::max(z, static_cast<std::int64_t>(processOf(f).entries) * processUnit);
    const std::size_t samples = std::max(downX[kPieceKept].last.size(), downX[kPieceLost].last.size());
    return z + static_cast<std::int64_t>((samples + 1) * stride) * unit;
}

BudgetOdds::BudgetOdds(const PieceOdds& odds, std::int64_t budget, int chartPoints)
    : work_(std::make_unique<Work>(odds, budget, chartPoints)) {}
BudgetOdds::~BudgetOdds() = default;
BudgetOdds::BudgetOdds(BudgetOdds&&) noexcept = default;
BudgetOdds& BudgetOdds::operator=(BudgetOdds&&) noexcept = default;

bool BudgetOdds::advance(std::size_t steps) {
    Work& w = *work_;
    using Stage = Work::Stage;
    for (std::size_t i = 0; i < steps && w.stage != Stage::Done; ++i) {
        if (!w.begun) {
            w.begin();
            continue;
        }
        switch (w.stage) {
            case Stage::Punching:
                w.stepGrids();
                break;
            case Stage::Processing:
                if (w.stepProcessing()) {
                    w.found.clear();
                    w.stage = Stage::Checking;
                }
                break;
            case Stage::Checking:
                switch (w.check()) {
                    case Work::Verdict::Pending:
                        break;
                    case Work::Verdict::Close:
                        w.stage = Stage::Done;
                        w.down.reset();
                        w.up.reset();
                        break;
                    case Work::Verdict::Again:
                        w.stage = Stage::Punching;
                        break;
                }
                break;
            case Stage::Done:
                break;
        }
    }
    return done();
}

bool BudgetOdds::done() const { return work_->stage == Work::Stage::Done; }

bool BudgetOdds::tooLong() const { return work_->tooLong; }

void BudgetOdds::finish() {
    while (!advance(1024)) {
    }
}

Order BudgetOdds::order() const { return work_->order; }
double BudgetOdds::expectedGold() const { return work_->expectedGold; }
int BudgetOdds::chartPoints() const { return work_->chartPoints; }

Chance BudgetOdds::chanceWithin(std::int64_t gold) const {
    if (!done() || tooLong()) std::abort();
    return work_->chance(gold);
}

int BudgetOdds::chancesAStep() const { return work_->chancesAStep(); }

std::int64_t BudgetOdds::budgetFor(double q) const {
    for (;;) {
        if (const auto found = seekBudgetFor(q)) return *found;
    }
}

std::optional<std::int64_t> BudgetOdds::seekBudgetFor(double q) const {
    if (!done() || tooLong()) std::abort();
    return work_->seek(q);
}

std::int64_t BudgetOdds::unit() const { return work_->attempts.empty() ? 1 : work_->unit; }
bool BudgetOdds::exact() const { return work_->exactGrid; }

std::int64_t chartStep(std::int64_t top, int points) {
    std::int64_t step = 1;
    if (top <= 0 || points <= 0) return step;
    for (std::int64_t scale = 1; step * points < top; scale *= 10) {
        for (const std::int64_t m : {1, 2, 5, 10}) {
            step = m * scale;
            if (step * points >= top) break;
        }
    }
    return step;
}

std::int64_t steppedBudget(std::int64_t budget, bool up) {
    std::int64_t below = kLeastBudget;
    for (std::int64_t scale = kLeastBudget; scale <= kMostBudget; scale *= 10) {
        for (const std::int64_t m : {1, 2, 5}) {
            const std::int64_t b = m * scale;
            if (b > kMostBudget) break;
            if (up && b > budget) return b;
            if (!up && b < budget) below = b;
        }
    }
    return up ? kMostBudget : below;
}

}  // namespace furnace::odds
