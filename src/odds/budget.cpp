#include "odds/budget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "model/processing.h"
#include "odds/spend.h"

namespace furnace::odds {
namespace {

// The widest distance between the bounds at the figures: an error of at
// most half a hundredth of a point either way.
constexpr double kWidest = 1e-4;
// How close the bounds on a budget for a chance must be, as a share of it.
constexpr double kBudgetShare = 5e-4;
// What the grid is chosen for, leaving room for the binning below.
constexpr double kAimedWidth = 0.8e-4;
// X is stepped until this little of it is still on its way, Z until this.
constexpr double kPunchTail = 2e-5;
// Unless the budget asked for lies further, X is stepped until this little
// of it is left.
constexpr double kBulkLeft = 0.005;
constexpr double kProcessTail = 1e-5;
// Cells of the grids per step of advance().
constexpr std::size_t kCellsPerStep = 4096;
// The most cells of X and entries of Z worked out: with prices that put the
// attempts' costs thousands of times further apart than the game's own, or
// a 万年玄石 price that leaves the processing costs a small divisor, the
// sums would run to billions; the figures are not worked out then.
constexpr double kMostCells = 3e7;
constexpr double kMostEntries = 2e7;

enum Branch : std::size_t { kKept = 0, kLost = 1 };

// One kind of punching attempt: the piece's own next holes, then those of
// the fresh pieces that replace it.
struct Attempt {
    std::int64_t gold;
    double stay, up, down;  // failure that keeps the piece, success, destruction
    int upTo;               // the next attempt's index, or -1 - branch once the piece is full
    int downTo;             // the first fresh hole
};

// The distribution of a punching total on a grid of `unit` coins, every
// attempt's cost rounded down or up to whole cells. Cells are settled a
// block at a time, the block no wider than the cheapest attempt, so that
// nothing pushed from a block lands in it; each kind of attempt keeps a
// ring of cells from the block being settled to the farthest it can reach.
class Grid {
public:
    // `cells`: about how far it will be stepped, to make room once.
    Grid(const std::vector<Attempt>& attempts, std::int64_t unit, bool up, std::size_t cells) {
        for (std::vector<double>& o : out_) o.reserve(cells);
        std::size_t widest = 1;
        width_ = std::numeric_limits<std::size_t>::max();
        for (const Attempt& a : attempts) {
            const auto lag = static_cast<std::size_t>(up ? (a.gold + unit - 1) / unit : a.gold / unit);
            if (lag == 0) std::abort();  // the grid is never coarser than the cheapest attempt
            nodes_.push_back({lag, a.stay, a.up, a.down, a.upTo, a.downTo});
            widest = std::max(widest, lag);
            width_ = std::min(width_, lag);
        }
        ring_ = width_ * (widest / width_ + 2);
        rows_.assign(nodes_.size() * ring_, 0.0);
        spare_.assign(width_, 0.0);
        rows_[0] = 1.0;
    }

    // Settles the next block of cells: what stands in each kind of attempt
    // there makes its attempt, paying its cost in cells.
    void step() {
        const std::size_t at = x_ % ring_;
        for (std::size_t j = 0; j < nodes_.size(); ++j) {
            const Node& n = nodes_[j];
            double* from = &rows_[j * ring_ + at];
            // The three outcomes land at the same cell, so a ring wraps for
            // all of them at the same place.
            const std::size_t land = x_ + n.lag;
            const std::size_t ringStart = land % ring_;
            const std::size_t first = std::min(width_, ring_ - ringStart);
            // A fresh piece's first hole is both where a failure stays and
            // where a destruction starts again: one outcome of the two.
            const int to[3] = {static_cast<int>(j), n.upTo, n.downTo};
            const bool restarts = n.downTo == static_cast<int>(j);
            const double w[3] = {restarts ? n.stay + n.down : n.stay, n.up, restarts ? 0.0 : n.down};
            double* dest[3];
            double* wrapped[3];
            for (std::size_t k = 0; k < 3; ++k) {
                if (w[k] == 0.0) {
                    dest[k] = wrapped[k] = spare_.data();
                } else if (to[k] < 0) {
                    std::vector<double>& o = out_[static_cast<std::size_t>(-1 - to[k])];
                    if (o.size() < land + width_) o.resize(land + width_, 0.0);
                    dest[k] = &o[land];
                    wrapped[k] = dest[k] + first;
                } else {
                    double* row = &rows_[static_cast<std::size_t>(to[k]) * ring_];
                    dest[k] = row + ringStart;
                    wrapped[k] = row;
                }
            }
            double mass = settle(from, first, w, dest);
            mass += settle(from + first, width_ - first, w, wrapped);
            for (std::size_t k = 1; k < 3; ++k) {
                if (to[k] < 0) absorbed_ += w[k] * mass;
            }
        }
        x_ += width_;
        // The cells now complete are summed as they come, so that handing
        // the distribution out takes no pass over all of it.
        for (std::size_t b = 0; b < 2; ++b) sumUpTo(b, std::min(x_, out_[b].size()));
    }

    std::size_t settled() const { return x_; }  // cells below this are complete
    double onTheWay() const { return std::max(0.0, 1.0 - absorbed_); }

    // The branch's cumulative distribution by cell, as far as it was
    // stepped, handed out; give() takes it back to step further.
    std::vector<double> take(Branch b) {
        const std::size_t complete = summed_[b];
        sumUpTo(b, out_[b].size());
        summed_[b] = complete;
        return std::move(out_[b]);
    }
    void give(Branch b, std::vector<double> cdf) {
        // The cells not yet complete go back to holding each its own mass.
        for (std::size_t i = cdf.size(); i-- > std::max<std::size_t>(summed_[b], 1);) cdf[i] -= cdf[i - 1];
        out_[b] = std::move(cdf);
    }

private:
    struct Node {
        std::size_t lag;
        double stay, up, down;
        int upTo, downTo;
    };

    // Makes cells summed_[b] .. end - 1 of out_[b] cumulative.
    void sumUpTo(std::size_t b, std::size_t end) {
        std::vector<double>& o = out_[b];
        const std::size_t from = summed_[b] > 0 ? summed_[b] - 1 : 0;
        if (summed_[b] < end) {
            const auto first = o.begin() + static_cast<std::ptrdiff_t>(from);
            std::partial_sum(first, o.begin() + static_cast<std::ptrdiff_t>(end), first);
            summed_[b] = end;
        }
    }

    // Moves n cells of `from` to the three outcomes, in one pass; returns
    // their mass. A nil outcome writes to the spare row.
    static double settle(double* __restrict from, std::size_t n, const double (&w)[3],
                         double* const (&dest)[3]) {
        double* __restrict a = dest[0];
        double* __restrict b = dest[1];
        double* __restrict c = dest[2];
        double mass = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = from[i];
            mass += v;
            a[i] += w[0] * v;
            b[i] += w[1] * v;
            c[i] += w[2] * v;
            from[i] = 0.0;
        }
        return mass;
    }

    std::vector<Node> nodes_;
    std::size_t width_ = 1;
    std::size_t ring_ = 1;
    std::vector<double> rows_;  // one ring per node
    std::vector<double> spare_;
    std::vector<double> out_[2];
    std::size_t summed_[2] = {0, 0};  // the leading cells of out_ that hold the cumulative distribution
    std::size_t x_ = 0;
    double absorbed_ = 0;
};

// A branch's processing, Z: its distribution in steps of `unit` gold.
struct Processing {
    std::optional<SpendStepper> steps;  // none when nothing is left to process
    std::vector<double> pmf{1.0};
    double missing = 0;  // the mass beyond the entries
};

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
    enum class Stage { Punching, Processing, Summing, Checking, Done };
    // Checking, a figure at a time.
    enum class Verdict { Pending, Close, Again };
    static constexpr double kChecked[] = {0.5, 0.9};
    struct Bracket {
        double q;
        std::int64_t early, late;  // where the high and the low bound reach q
    };

    Work(const PieceOdds& odds, std::int64_t budgetAsked);
    void startGrids();
    void stepGrids();
    bool stepProcessing();
    bool sum();
    Verdict check();
    const Processing& processOf(Branch b) const { return processing[sameProcessing ? kKept : b]; }

    Chance chance(std::int64_t gold) const;
    // The least budget with pred(budget), by bisection (pred holds from some budget on).
    // Given `below`, where pred is known to hold, the search starts there.
    template <class Pred>
    std::int64_t smallest(Pred pred, std::int64_t below = -1) const;
    std::int64_t budgetFor(double q) const;
    std::int64_t reach() const;

    // Punching, X.
    std::vector<Attempt> attempts;
    std::vector<double> visits;       // expected attempts of each kind
    std::vector<std::int64_t> units;  // the grids to try, coarsest first
    std::optional<Grid> down, up;
    std::vector<double> downCdf[2], upCdf[2];
    std::vector<double> lowSteps[2], highSteps[2];  // one cell a bin's step, for the sums

    // Processing, Z, per branch; one of them when both branches process alike.
    Processing processing[2];
    std::vector<double> bins[2];  // Z in bins of `bin` of its entries, for the sums over it

    std::vector<Bracket> brackets;
    mutable std::vector<std::pair<double, std::int64_t>> budgets;  // budgetFor's answers so far

    double expectedGold = 0;
    double punchMean = 0;  // the expected X
    double downOnTheWay = 0;
    std::int64_t budget = 0;
    std::int64_t unit = 1;
    std::int64_t cover = 0;  // X is stepped at least this far, in gold
    std::int64_t processUnit = 1;
    std::int64_t beyond = 0;
    std::size_t tried = 0;
    std::size_t downSettled = 0;
    std::size_t bin = 1;
    std::size_t summedParts = 0;
    std::size_t checked = 0;
    Order order = Order::PunchFirst;
    Stage stage = Stage::Punching;
    bool tooLong = false;
    bool exactGrid = true;
    bool sameProcessing = false;
    bool close = true;
};

BudgetOdds::Work::Work(const PieceOdds& odds, std::int64_t budgetAsked)
    : budget(std::max<std::int64_t>(budgetAsked, 0)), cover(std::max<std::int64_t>(budgetAsked, 0)) {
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
        const int first = addHoles(s.holes, own, kKept);
        const int fresh = alike ? first : addHoles(0, family, sameProcessing ? kKept : kLost);
        for (Attempt& a : attempts) a.downTo = fresh;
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
        for (const Attempt& a : attempts) addDivisors(a.gold, cheapest, candidates);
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
        if (!tooLong) startGrids();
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
    std::vector<std::size_t> cost;
    const auto chainFor = [&](Branch b) {
        if (b == kKept) return ProcessChain(s.process, target);
        if (order == Order::PunchFirst) return ProcessChain({0, s.process.streak}, target);
        return ProcessChain(s.process, target, 2);
    };
    for (const Branch b : {kKept, kLost}) {
        if (tooLong) break;
        if (b == kLost && sameProcessing) break;
        const ProcessChain chain = chainFor(b);
        if (chain.start() == ProcessChain::kTarget) continue;
        // The entries run to about fifteen times the mean before less than
        // kProcessTail is left.
        const ProcessMeans m = processMeans(chain);
        const double mean = m.gold + m.stones * static_cast<double>(prices.stone);
        tooLong = tooLong || 15 * mean / static_cast<double>(processUnit) > kMostEntries;
        cost.clear();
        for (int i = 0; i < chain.size(); ++i)
            cost.push_back(
                static_cast<std::size_t>(processAttemptGold(chain.state(i).level, prices) / processUnit));
        processing[b].steps.emplace(chain, cost);
    }
    if (tooLong) {
        stage = Stage::Done;
        for (Processing& p : processing) p.steps.reset();
    }
}

void BudgetOdds::Work::startGrids() {
    unit = units[tried];
    exactGrid =
        std::all_of(attempts.begin(), attempts.end(), [&](const Attempt& a) { return a.gold % unit == 0; });
    const auto cells = static_cast<std::size_t>(std::max(6.0 * punchMean, static_cast<double>(cover)) /
                                                static_cast<double>(unit));
    down.emplace(attempts, unit, false, cells);
    if (exactGrid) {
        up.reset();
    } else {
        up.emplace(attempts, unit, true, cells);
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
        // Far enough: almost nothing left on its way; or the budget asked
        // for covered and the bulk of X settled (the figures are checked
        // later, and the stepping resumes should one lie beyond).
        const Grid& low = up ? *up : *down;
        const bool tail = down->onTheWay() <= kPunchTail && low.onTheWay() <= kPunchTail;
        const bool enough =
            static_cast<std::int64_t>(down->settled()) * unit > cover && low.onTheWay() <= kBulkLeft;
        if (!tail && !enough) continue;
        for (const Branch b : {kKept, kLost}) {
            downCdf[b] = down->take(b);
            if (up) upCdf[b] = up->take(b);
        }
        downSettled = down->settled();
        downOnTheWay = down->onTheWay();
        stage = Stage::Processing;
        return;
    }
}

bool BudgetOdds::Work::stepProcessing() {
    for (const Branch b : {kKept, kLost}) {
        Processing& p = processing[b];
        if (!p.steps) continue;
        // Far enough once less than kProcessTail lies beyond: past there
        // the bounds take it in.
        if (p.steps->ahead() > kProcessTail && p.steps->step()) return false;
        p.pmf = p.steps->pmf();
        while (p.pmf.size() > 1 && p.pmf.back() == 0.0) p.pmf.pop_back();
        p.missing = std::max(0.0, 1.0 - p.steps->reached());
        p.steps.reset();
        return false;
    }
    return true;
}

// Ready for the sums over Z: the bins of a branch, then its copy of X, one
// a call (each a short step); true when done.
bool BudgetOdds::Work::sum() {
    const std::size_t part = summedParts++;
    const std::size_t b = part / 2;
    if (part == 0) {
        // Bins of about a 50 000th of the mean of X, a whole number of its
        // cells: within a bin P(X <= B - z) moves by about that share of
        // the density's peak, which the bounds take in (a few millionths).
        // With nothing to punch X is 0 and the bins are single entries:
        // exact.
        bin = 1;
        if (!attempts.empty()) {
            const std::int64_t whole = unit / std::gcd(unit, processUnit);  // entries per whole cells
            const double aimed = 2e-5 * punchMean / static_cast<double>(processUnit * whole);
            bin = static_cast<std::size_t>(whole * std::max<std::int64_t>(1, std::llround(aimed)));
        }
        if (attempts.empty()) {
            downCdf[kKept] = {1.0};
            downCdf[kLost] = {};
            downSettled = 1;
            downOnTheWay = 0;
        }
    }
    if (part % 2 == 0) {
        const std::vector<double>& pmf = processOf(static_cast<Branch>(b)).pmf;
        bins[b].assign((pmf.size() + bin - 1) / bin, 0.0);
        for (std::size_t i = 0, j = 0; i < bins[b].size(); ++i) {
            double sum = 0;
            for (const std::size_t end = std::min(j + bin, pmf.size()); j < end; ++j) sum += pmf[j];
            bins[b][i] = sum;
        }
        return false;
    }
    // The sums over the bins read X's distribution a bin's step of cells
    // apart. Read from a copy that keeps one cell in each step, they run
    // through memory in order: the low bound keeps the first cell of each
    // step, the high one the last, each on its own side of any cell of it.
    const auto step = static_cast<std::size_t>(static_cast<std::int64_t>(bin) * processUnit / unit);
    const std::vector<double>& low = exactGrid ? downCdf[b] : upCdf[b];
    const std::vector<double>& high = downCdf[b];
    const std::size_t n = (high.size() + step - 1) / step;
    lowSteps[b].resize(n);
    highSteps[b].resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        lowSteps[b][k] = low[std::min(k * step, low.size() - 1)];
        highSteps[b][k] = high[std::min(k * step + step - 1, high.size() - 1)];
    }
    if (summedParts < 4) return false;
    summedParts = 0;
    return true;
}

// Whether the bounds are close enough at the figures: the chance at the
// budget asked for to kWidest, and the budgets for 50 % and 90 % to
// kBudgetShare of themselves (where the distribution is steep, as inside
// the clusters a few dear attempts make, a budget is sharp long before the
// chance at it is). One figure a call, so that each is a short step; the
// verdict comes with the last: Close, or X stepped further (a figure lies
// beyond where it stopped) or again on a finer grid.
BudgetOdds::Work::Verdict BudgetOdds::Work::check() {
    const std::int64_t stopped = static_cast<std::int64_t>(downSettled) * unit;
    const std::size_t figure = checked++;
    if (figure == 0) {
        close = true;
        beyond = 0;
        brackets.clear();
        if (budget > 0 && !attempts.empty()) {
            const Chance c = chance(budget);
            if (c.high - c.low > kWidest) {
                close = false;
                if (budget >= stopped) beyond = budget;
            }
        }
        return Verdict::Pending;
    }
    if (figure <= std::size(kChecked)) {
        const double q = kChecked[figure - 1];
        const std::int64_t late = smallest([&](std::int64_t b) { return chance(b).low >= q; });
        const std::int64_t early = smallest([&](std::int64_t b) { return chance(b).high >= q; }, late);
        brackets.push_back({q, early, late});
        if (static_cast<double>(late - early) > kBudgetShare * static_cast<double>(late)) {
            close = false;
            if (late >= stopped) beyond = std::max(beyond, late);
        }
        return Verdict::Pending;
    }
    checked = 0;
    if (close || attempts.empty()) return Verdict::Close;
    if (beyond > 0 && downOnTheWay > kPunchTail) {
        cover = std::max(cover, 2 * beyond);
        for (const Branch b : {kKept, kLost}) {
            down->give(b, std::move(downCdf[b]));
            if (up) up->give(b, std::move(upCdf[b]));
        }
        return Verdict::Again;
    }
    if (exactGrid) return Verdict::Close;
    // A grid of at most half the unit.
    while (tried + 1 < units.size() && units[tried + 1] * 2 > unit) ++tried;
    if (tried + 1 >= units.size()) return Verdict::Close;  // not reached: unit 1 rounds nothing
    ++tried;
    startGrids();
    return Verdict::Again;
}

namespace {

// P(X <= x) on a grid's cumulative distribution, x in gold: nothing below 0,
// and past the last cell all that was stepped.
double cdfAt(const std::vector<double>& cdf, std::int64_t x, std::int64_t unit) {
    if (x < 0 || cdf.empty()) return 0.0;
    return cdf[std::min(static_cast<std::size_t>(x / unit), cdf.size() - 1)];
}

// The sum of w[i] * cdf[cell - i] over the first n bins, cells past the
// last taking the last and those below 0 nothing.
double binSum(const std::vector<double>& w, std::size_t n, const std::vector<double>& cdf,
              std::int64_t cell) {
    const auto last = static_cast<std::int64_t>(cdf.size()) - 1;
    double beyond = 0, sum = 0;
    std::size_t i = 0;
    for (; i < n && cell > last; ++i, --cell) beyond += w[i];
    for (; i < n && cell >= 0; ++i, --cell) sum += w[i] * cdf[static_cast<std::size_t>(cell)];
    return sum + beyond * cdf[static_cast<std::size_t>(last)];
}

}  // namespace

Chance BudgetOdds::Work::chance(std::int64_t gold) const {
    Chance c;
    if (gold < 0) return c;
    // Bin i of Z holds amounts from i * step to i * step + step - one entry;
    // P(X <= B - z) is at least its value at the largest and at most its
    // value at the least. The step is a whole number of cells of X, so the
    // bins read X's distribution a step of cells apart, in lowSteps and
    // highSteps.
    const auto step = static_cast<std::int64_t>(bin) * processUnit;
    const std::int64_t cells = step / unit;
    for (const Branch b : {kKept, kLost}) {
        if (downCdf[b].empty()) continue;  // nothing takes this branch
        const std::vector<double>& in = bins[b];
        const Processing& z = processOf(b);
        const auto end = static_cast<std::int64_t>(z.pmf.size()) * processUnit;
        const std::vector<double>& low = exactGrid ? downCdf[b] : upCdf[b];
        // The last bin may be cut short by the entries' end: on its own.
        const std::size_t whole = in.size() - 1;
        const std::int64_t late = gold - step + processUnit;
        if (late >= 0) c.low += binSum(in, whole, lowSteps[b], late / unit / cells);
        c.high += binSum(in, whole, highSteps[b], gold / unit / cells);
        const auto least = static_cast<std::int64_t>(whole) * step;
        c.low += in[whole] * cdfAt(low, gold - (end - processUnit), unit);
        c.high += in[whole] * cdfAt(downCdf[b], gold - least, unit);
        c.high += z.missing * cdfAt(downCdf[b], gold - end, unit);
    }
    if (gold >= static_cast<std::int64_t>(downSettled) * unit) c.high += downOnTheWay;
    c.high = std::min(c.high, 1.0);
    c.low = std::min(c.low, c.high);
    return c;
}

std::int64_t BudgetOdds::Work::reach() const {
    std::int64_t z = 0;
    for (const Branch b : {kKept, kLost})
        z = std::max(z, static_cast<std::int64_t>(processOf(b).pmf.size()) * processUnit);
    return z + static_cast<std::int64_t>(std::max(downCdf[kKept].size(), downCdf[kLost].size()) + 1) * unit;
}

template <class Pred>
std::int64_t BudgetOdds::Work::smallest(Pred pred, std::int64_t below) const {
    std::int64_t low = 0, high = below >= 0 ? below : reach();
    if (!pred(high)) return high;
    // Close to `below` first, by doubling steps down from it.
    if (below >= 0) {
        for (std::int64_t by = 1; high - by > 0; by *= 2) {
            if (!pred(high - by)) {
                low = high - by + 1;
                break;
            }
            high -= by;
        }
    }
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (pred(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

std::int64_t BudgetOdds::Work::budgetFor(double q) const {
    for (const auto& [asked, found] : budgets) {
        if (asked == q) return found;
    }
    // The middle of the bounds reaches q between where the high one does
    // and where the low one does.
    std::int64_t found = -1;
    for (const Bracket& b : brackets) {
        if (b.q == q) {
            found = b.early + smallest([&](std::int64_t x) { return chance(b.early + x).value() >= q; },
                                       b.late - b.early);
        }
    }
    if (found < 0) found = smallest([&](std::int64_t b) { return chance(b).value() >= q; });
    budgets.emplace_back(q, found);
    return found;
}

BudgetOdds::BudgetOdds(const PieceOdds& odds, std::int64_t budget)
    : work_(std::make_unique<Work>(odds, budget)) {}
BudgetOdds::~BudgetOdds() = default;
BudgetOdds::BudgetOdds(BudgetOdds&&) noexcept = default;
BudgetOdds& BudgetOdds::operator=(BudgetOdds&&) noexcept = default;

bool BudgetOdds::advance(std::size_t steps) {
    Work& w = *work_;
    using Stage = Work::Stage;
    for (std::size_t i = 0; i < steps && w.stage != Stage::Done; ++i) {
        switch (w.stage) {
            case Stage::Punching:
                w.stepGrids();
                break;
            case Stage::Processing:
                if (w.stepProcessing()) w.stage = Stage::Summing;
                break;
            case Stage::Summing:
                w.budgets.clear();
                if (w.sum()) w.stage = Stage::Checking;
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

Chance BudgetOdds::chanceWithin(std::int64_t gold) const {
    if (!done() || tooLong()) std::abort();
    return work_->chance(gold);
}

std::int64_t BudgetOdds::budgetFor(double q) const {
    if (!done() || tooLong()) std::abort();
    return work_->budgetFor(q);
}

std::int64_t BudgetOdds::unit() const { return work_->attempts.empty() ? 1 : work_->unit; }
bool BudgetOdds::exact() const { return work_->exactGrid; }

std::optional<BudgetFigures> budgetFigures(const PieceOdds& odds, std::int64_t budget, int chartPoints) {
    BudgetOdds b(odds, budget);
    b.finish();
    if (b.tooLong()) return std::nullopt;
    return figuresOf(b, odds, budget, chartPoints);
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

BudgetFigures figuresOf(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget, int chartPoints) {
    BudgetFigures f;
    f.order = b.order();
    f.expectedGold = b.expectedGold();
    const Order other = f.order == Order::PunchFirst ? Order::ProcessFirst : Order::PunchFirst;
    f.otherOrderCostsMore = 1000.0 * (odds.expectedCost(other) - odds.expectedCost(f.order));
    f.withinBudget = b.chanceWithin(budget);
    f.for50 = b.budgetFor(0.5);
    f.for90 = b.budgetFor(0.9);
    // Round budgets, 1, 2 or 5 times a power of ten apart, up to the one
    // for 99 %.
    const std::int64_t top = b.budgetFor(0.99);
    if (chartPoints > 0 && top > 0) {
        std::int64_t step = 1;
        for (std::int64_t scale = 1; step * chartPoints < top; scale *= 10) {
            for (const std::int64_t m : {1, 2, 5, 10}) {
                step = m * scale;
                if (step * chartPoints >= top) break;
            }
        }
        for (std::int64_t at = 0; at < top + step; at += step) f.chart.push_back({at, b.chanceWithin(at)});
    }
    return f;
}

}  // namespace furnace::odds
