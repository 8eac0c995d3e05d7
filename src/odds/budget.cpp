#include "odds/budget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <span>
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
// X is stepped until this little of it is still on its way, Z until this:
// far past both, the bounds differ by about the two, which must stay within
// kWidest.
constexpr double kPunchTail = 4e-5;
// Unless the budget asked for lies further, X is stepped until this little
// of it is left.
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
// Chances worked out per step of the checks.
constexpr int kTriesPerStep = 4;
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

// A branch's cumulative distribution of X a stride of cells apart: at the
// first cell of each stride, below every cell of it (for the low bound), and
// at the last, above every cell of it (for the high one). The sums over Z
// read it a bin's step apart, which is a stride; all else reads the sample
// on the safe side of its cell.
struct Samples {
    std::vector<double> first, last;
};

// The sum of n doubles in four running sums: one would wait on each add
// before the next.
double sumOf(const double* from, std::size_t n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += from[i];
        s1 += from[i + 1];
        s2 += from[i + 2];
        s3 += from[i + 3];
    }
    for (; i < n; ++i) s0 += from[i];
    return (s0 + s1) + (s2 + s3);
}

// Zeroed buffers of doubles, kept from a stepper for the next. A grid's
// rings are megabytes: zeroing kept ones costs a fraction of a millisecond,
// while fresh pages come one fault at a time, tens of milliseconds in all
// on some machines, too long for one step. A few are kept.
class Rows {
public:
    Rows() = default;
    explicit Rows(std::size_t n) {
        Spare& spare = Spare::get();
        {
            const std::lock_guard<std::mutex> lock(spare.m);
            // The smallest kept one that holds n, else the largest (it grows).
            const auto better = [n](const std::vector<double>& a, const std::vector<double>& b) {
                const bool aHolds = a.capacity() >= n, bHolds = b.capacity() >= n;
                if (aHolds != bHolds) return aHolds;
                return aHolds ? a.capacity() < b.capacity() : a.capacity() > b.capacity();
            };
            const auto best = std::min_element(spare.kept.begin(), spare.kept.end(), better);
            if (best != spare.kept.end()) {
                v_ = std::move(*best);
                spare.kept.erase(best);
            }
        }
        v_.assign(n, 0.0);
    }
    Rows(Rows&& o) noexcept : v_(std::exchange(o.v_, {})) {}
    Rows& operator=(Rows&& o) noexcept {
        if (this != &o) {
            giveBack();
            v_ = std::exchange(o.v_, {});
        }
        return *this;
    }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows() { giveBack(); }

    double& operator[](std::size_t i) { return v_[i]; }
    const double& operator[](std::size_t i) const { return v_[i]; }

private:
    struct Spare {
        static constexpr std::size_t kKept = 4;
        std::mutex m;
        std::vector<std::vector<double>> kept;
        // Never destroyed: a grid held by a static object may be destroyed
        // after it would be.
        static Spare& get() {
            static Spare& spare = *new Spare;
            return spare;
        }
    };
    void giveBack() noexcept {
        if (v_.capacity() == 0) return;
        Spare& spare = Spare::get();
        const std::lock_guard<std::mutex> lock(spare.m);
        if (spare.kept.size() < Spare::kKept) {
            spare.kept.push_back(std::move(v_));
        } else {
            // The smallest goes.
            const auto smallest =
                std::min_element(spare.kept.begin(), spare.kept.end(),
                                 [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
            if (smallest->capacity() < v_.capacity()) *smallest = std::move(v_);
        }
        v_ = {};
    }
    std::vector<double> v_;
};

// The distribution of a punching total on a grid of `unit` coins, every
// attempt's cost rounded down or up to whole cells. Cells are settled a
// block at a time, the block no wider than the cheapest attempt, so that
// nothing pushed from a block lands in it. Each kind of attempt keeps a ring
// of cells from the block being settled to the farthest any attempt can
// push into it, and so does each branch for what has got the goal's holes:
// most rings are short, the cheap holes', and stay in the cache. Only the
// samples of the branches are kept: the whole distribution, cell by cell,
// would be tens of megabytes of fresh memory, slower to come by than the
// sums themselves.
class Grid {
public:
    // `cells`: about how far it will be stepped, to make room once. The
    // samples kept are those its bounds read: the first of each stride for
    // a low bound, the last for a high one.
    Grid(const std::vector<Attempt>& attempts, std::int64_t unit, bool up, bool low, bool high,
         std::size_t stride, std::size_t cells)
        : stride_(stride), low_(low), high_(high) {
        width_ = std::numeric_limits<std::size_t>::max();
        const std::size_t n = attempts.size();
        std::vector<std::size_t> farthest(n + 2, 0);  // the longest lag into each ring
        for (std::size_t j = 0; j < n; ++j) {
            const Attempt& a = attempts[j];
            const auto lag = static_cast<std::size_t>(up ? (a.gold + unit - 1) / unit : a.gold / unit);
            if (lag == 0) std::abort();  // the grid is never coarser than the cheapest attempt
            width_ = std::min(width_, lag);
            Node node{lag, {}, 0, 0.0};
            // A branch's ring follows the attempts' rings.
            const auto ring = [&](int to) {
                return to < 0 ? n + static_cast<std::size_t>(-1 - to) : static_cast<std::size_t>(to);
            };
            // A fresh piece's first hole is both where a failure stays and
            // where a destruction starts again: one outcome of the two.
            const bool restarts = a.downTo == static_cast<int>(j);
            const std::pair<int, double> outcomes[3] = {
                {static_cast<int>(j), restarts ? a.stay + a.down : a.stay},
                {a.upTo, a.up},
                {a.downTo, restarts ? 0.0 : a.down}};
            for (const auto& [to, w] : outcomes) {
                if (w == 0.0) continue;
                node.outs[node.count++] = {ring(to), w};
                farthest[ring(to)] = std::max(farthest[ring(to)], lag);
                if (to < 0) node.absorbs += w;
            }
            nodes_.push_back(node);
        }
        std::size_t size = 0;
        for (std::size_t r = 0; r < n + 2; ++r) {
            rings_.push_back({size, width_ * (farthest[r] / width_ + 2)});
            size += rings_.back().size;
        }
        rows_ = Rows(size);
        rows_[0] = 1.0;
        for (std::size_t b = 0; b < 2; ++b) {
            used_[b] = farthest[n + b] > 0;
            if (!used_[b]) continue;
            // The samples handed out run a ring further.
            const std::size_t samples = (cells + rings_[n + b].size) / stride_ + 2;
            if (low_) samples_[b].first.reserve(samples);
            if (high_) samples_[b].last.reserve(samples);
            pending_[b].reserve(stride_ + width_);
        }
    }

    // Settles the next block of cells: what stands in each kind of attempt
    // there makes its attempt, paying its cost in cells.
    void step() {
        for (std::size_t j = 0; j < nodes_.size(); ++j) {
            const Node& n = nodes_[j];
            double* from = block(j);
            if (n.absorbs > 0) absorbed_ += n.absorbs * sumOf(from, width_);
            // Where each outcome lands, and how far before its ring wraps.
            double* dest[3] = {};
            double* ring[3] = {};
            std::size_t wraps[3] = {};
            double w[3] = {};
            for (std::size_t k = 0; k < n.count; ++k) {
                const Ring& r = rings_[n.outs[k].ring];
                const std::size_t at = (x_ + n.lag) % r.size;
                ring[k] = &rows_[r.start];
                dest[k] = ring[k] + at;
                wraps[k] = std::min(width_, r.size - at);
                w[k] = n.outs[k].w;
            }
            // The block in pieces that wrap no ring, each in one pass.
            for (std::size_t done = 0; done < width_;) {
                std::size_t end = width_;
                double* to[3] = {};
                for (std::size_t k = 0; k < n.count; ++k) {
                    if (done < wraps[k]) {
                        end = std::min(end, wraps[k]);
                        to[k] = dest[k] + done;
                    } else {
                        to[k] = ring[k] + (done - wraps[k]);
                    }
                }
                switch (n.count) {
                    case 3:
                        settle<3>(from + done, end - done, w, to);
                        break;
                    case 2:
                        settle<2>(from + done, end - done, w, to);
                        break;
                    default:
                        settle<1>(from + done, end - done, w, to);
                        break;
                }
                done = end;
            }
        }
        // The block's cells of the branches are complete (nothing lands
        // closer than a block ahead): off their rings and into the samples.
        for (std::size_t b = 0; b < 2; ++b) {
            if (!used_[b]) continue;
            double* done = block(nodes_.size() + b);
            pending_[b].insert(pending_[b].end(), done, done + width_);
            std::fill(done, done + width_, 0.0);
            cum_[b] = fold(pending_[b], cum_[b], samples_[b]);
        }
        x_ += width_;
    }

    std::size_t settled() const { return x_; }  // cells below this are complete
    double onTheWay() const { return std::max(0.0, 1.0 - absorbed_); }

    // The branch's samples as far as anything has landed, handed out; the
    // cells past settled() hold only what has landed there so far, less
    // than they will. give() takes them back to step further.
    Samples take(Branch b) {
        Samples s = std::move(samples_[b]);
        complete_[b] = std::max(s.first.size(), s.last.size());
        if (!used_[b]) return s;
        // The cells past the samples: those pending, then the ring from the
        // block being settled on, read in place.
        const std::vector<double>& pending = pending_[b];
        const Ring& r = rings_[nodes_.size() + b];
        const double* ring = &rows_[r.start];
        const std::size_t at = x_ % r.size;
        const auto cell = [&](std::size_t i) {
            if (i < pending.size()) return pending[i];
            i -= pending.size();
            return i < r.size - at ? ring[at + i] : ring[i - (r.size - at)];
        };
        // Past the farthest cell anything can have reached, the ring is empty.
        std::size_t n = pending.size() + r.size;
        while (n > 0 && cell(n - 1) == 0.0) --n;
        double before = cum_[b], within = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = cell(i);
            if (i % stride_ == 0 && low_) s.first.push_back(before + v);
            within += v;
            if (i % stride_ == stride_ - 1 || i == n - 1) {
                if (high_) s.last.push_back(before + within);
                before += within;
                within = 0;
            }
        }
        return s;
    }
    void give(Branch b, Samples s) {
        if (low_) s.first.resize(complete_[b]);
        if (high_) s.last.resize(complete_[b]);
        samples_[b] = std::move(s);
    }

private:
    struct Out {
        std::size_t ring;
        double w;
    };
    struct Node {
        std::size_t lag;
        Out outs[3];  // the outcomes that can happen
        std::size_t count;
        double absorbs;  // the chance that an attempt gets the goal's holes
    };
    struct Ring {
        std::size_t start, size;  // a whole number of blocks
    };

    // The block being settled in a ring (a block never wraps round one).
    double* block(std::size_t r) { return &rows_[rings_[r].start + x_ % rings_[r].size]; }

    // Moves n cells of `from` to K outcomes (distinct rings), in one pass.
    template <std::size_t K>
    static void settle(double* __restrict from, std::size_t n, const double (&w)[3], double* const (&to)[3]) {
        double* __restrict a = to[0];
        double* __restrict b = K > 1 ? to[1] : nullptr;
        double* __restrict c = K > 2 ? to[2] : nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            const double v = from[i];
            a[i] += w[0] * v;
            if constexpr (K > 1) b[i] += w[1] * v;
            if constexpr (K > 2) c[i] += w[2] * v;
            from[i] = 0.0;
        }
    }

    // Adds the whole strides of `cells` (each cell's own mass) to the
    // samples, after the mass `before`, and drops them from `cells`;
    // returns the mass with them. A stride's sum is apart from the running
    // one, so that the adds that wait on one another are one a stride.
    double fold(std::vector<double>& cells, double before, Samples& s) const {
        std::size_t i = 0;
        for (; i + stride_ <= cells.size(); i += stride_) {
            double within = 0;
            for (std::size_t k = 0; k < stride_; ++k) within += cells[i + k];
            if (low_) s.first.push_back(before + cells[i]);
            before += within;
            if (high_) s.last.push_back(before);
        }
        cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i));
        return before;
    }

    std::vector<Node> nodes_;
    std::size_t stride_ = 1;
    bool low_, high_;
    std::size_t width_ = 1;
    std::vector<Ring> rings_;         // one per kind of attempt, then one per branch
    Rows rows_;                       // the rings one after another
    bool used_[2] = {false, false};   // whether anything gets the goal's holes in the branch
    std::vector<double> pending_[2];  // complete cells short of a whole stride
    double cum_[2] = {0, 0};          // the mass of the cells in the samples
    Samples samples_[2];
    std::size_t complete_[2] = {0, 0};  // the samples of whole strides of complete cells, when handed out
    std::size_t x_ = 0;
    double absorbed_ = 0;
};

// A branch's processing, Z: its distribution in steps of `unit` gold, kept
// in bins of `bin` entries (all the sums over it read), binned as the
// entries come.
struct Processing {
    std::optional<ProcessChain> chain;  // none when nothing is left to process
    std::vector<std::size_t> cost;      // of an attempt from each state, in steps
    std::optional<SpendStepper> steps;  // while it is being stepped
    std::vector<double> bins{1.0};
    std::size_t entries = 1;   // through the last that is not 0
    std::size_t seen = 0;      // entries stepped so far
    std::size_t expected = 0;  // about how many there will be, to make room once
    double missing = 0;        // the mass beyond the entries

    // Steps Z from the start, to be binned anew.
    void start() {
        steps.emplace(*chain, cost);
        bins.clear();
        entries = 1;
        seen = 0;
        missing = 0;
    }
    // Bins the entries the last step settled.
    void add(std::span<const double> latest, std::size_t bin) {
        if (seen == 0) {
            bins.clear();
            bins.reserve(expected / bin + 1);
        }
        for (std::size_t i = latest.size(); i-- > 0;) {
            if (latest[i] != 0.0) {
                entries = seen + i + 1;
                break;
            }
        }
        for (std::size_t k = 0; k < latest.size();) {
            if (seen % bin == 0) bins.push_back(0.0);
            const std::size_t end = std::min(latest.size(), k + bin - seen % bin);
            double sum = bins.back();
            for (; k < end; ++k, ++seen) sum += latest[k];
            bins.back() = sum;
        }
    }
    // Done stepping: bins past the last entry that is not 0 dropped.
    void end(std::size_t bin) {
        bins.resize((entries + bin - 1) / bin);
        missing = std::max(0.0, 1.0 - steps->reached());
        steps.reset();
    }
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
    enum class Stage { Punching, Processing, Checking, Done };
    // Checking, a figure at a time.
    enum class Verdict { Pending, Close, Again };
    static constexpr double kChecked[] = {0.5, 0.9};
    // Which of a chance's figures a search follows; each grows with the budget.
    enum class Bound { Low, High, Middle };
    // A search for the least budget at which a bound reaches q, between a
    // budget where it is below q (nothing is spent below 0) and one where
    // it is not. Each try works out a chance over all of Z, a good part of
    // a millisecond, so the next try is put where a straight line through
    // the two reaches q (an end that stays twice running counts half as far
    // from q, so that a curved stretch cannot hold it); halving takes over
    // for a try whenever two tries have not halved the bracket.
    struct Search {
        Bound bound;
        double q;
        std::int64_t below = -1, from = 0;  // the bound is below q at `below`, at least q from `from`
        double atBelow = 0, atFrom = 0;
        bool fromKnown = false;           // whether `from` was tried
        int lastKept = 0;                 // the end the last try left: -1 below, 1 from
        std::int64_t widths[2] = {0, 0};  // the bracket's width before the last two tries
        bool done() const { return fromKnown && from - below <= 1; }
    };
    static double boundOf(const Chance& c, Bound b);

    Work(const PieceOdds& odds, std::int64_t budgetAsked);
    // The buffers, made on the first step rather than with the stepper: a
    // stepper made for a state the player leaves at once costs little.
    void begin();
    void startGrids();
    void stepGrids();
    bool stepProcessing();
    Verdict check();
    const Processing& processOf(Branch b) const { return processing[sameProcessing ? kKept : b]; }
    // X's samples the low and the high bound read.
    const Samples& lowX(Branch b) const { return exactGrid ? downX[b] : upX[b]; }
    const Samples& highX(Branch b) const { return downX[b]; }

    Chance chance(std::int64_t gold) const;
    // A search starting from the chances tried so far.
    Search search(Bound bound, double q) const;
    // One more try; true once found (at `from`). As far as reach() the
    // bound may stay below q: then the answer is reach().
    bool narrow(Search& s) const;
    std::int64_t budgetFor(double q) const;
    std::int64_t reach() const;

    // Punching, X.
    std::vector<Attempt> attempts;
    std::vector<double> visits;       // expected attempts of each kind
    std::vector<std::int64_t> units;  // the grids to try, coarsest first
    std::optional<Grid> down, up;
    Samples downX[2], upX[2];

    // Processing, Z, per branch; one of them when both branches process alike.
    Processing processing[2];

    // The chances the searches have worked out, for the searches after them.
    mutable std::vector<std::pair<std::int64_t, Chance>> tries;
    std::optional<Search> searching;  // the check's search under way
    std::int64_t lowReaches = 0;      // where the low bound reaches the figure being checked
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
    std::size_t bin = 1;     // entries of Z a bin
    std::size_t stride = 1;  // the cells of X a bin's step apart
    std::size_t checked = 0;
    Order order = Order::PunchFirst;
    Stage stage = Stage::Punching;
    bool tooLong = false;
    bool exactGrid = true;
    bool sameProcessing = false;
    bool processes = false;  // whether either branch has processing to do
    bool close = true;
    bool begun = false;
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
        const double entries = 15 * mean / static_cast<double>(processUnit);
        tooLong = tooLong || entries > kMostEntries;
        Processing& p = processing[b];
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
    downX[kKept] = {{1.0}, {1.0}};
    downSettled = 1;
    for (Processing& p : processing) {
        if (p.chain) p.start();
    }
}

void BudgetOdds::Work::startGrids() {
    unit = units[tried];
    exactGrid =
        std::all_of(attempts.begin(), attempts.end(), [&](const Attempt& a) { return a.gold % unit == 0; });
    // Bins of about a 50 000th of the mean of X, a whole number of its
    // cells: within a bin P(X <= B - z) moves by about that share of the
    // density's peak, which the bounds take in (a few millionths). Z is
    // binned as it is stepped: stepped again should a finer grid need
    // other bins.
    const std::int64_t whole = unit / std::gcd(unit, processUnit);  // entries per whole cells
    const double aimed = 2e-5 * punchMean / static_cast<double>(processUnit * whole);
    const auto binned = static_cast<std::size_t>(whole * std::max<std::int64_t>(1, std::llround(aimed)));
    for (Processing& p : processing) {
        const bool unstarted = !p.steps && p.seen == 0;
        if (p.chain && (unstarted || binned != bin)) p.start();
    }
    bin = binned;
    // With nothing to process X is read at every cell, and exact when the
    // grid is.
    stride = processes ? static_cast<std::size_t>(static_cast<std::int64_t>(bin) * processUnit / unit) : 1;
    // Room for as far as X is stepped: its tail lies within about twelve
    // times its mean (made once, and only the memory used is touched).
    const auto cells = static_cast<std::size_t>(std::max(12.0 * punchMean, static_cast<double>(cover)) /
                                                static_cast<double>(unit));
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
        // Far enough: almost nothing left on its way; or the budget asked
        // for covered and the bulk of X settled (the figures are checked
        // later, and the stepping resumes should one lie beyond).
        const Grid& low = up ? *up : *down;
        const bool tail = down->onTheWay() <= kPunchTail && low.onTheWay() <= kPunchTail;
        const bool enough =
            static_cast<std::int64_t>(down->settled()) * unit > cover && low.onTheWay() <= kBulkLeft;
        if (!tail && !enough) continue;
        for (const Branch b : {kKept, kLost}) {
            downX[b] = down->take(b);
            if (up) upX[b] = up->take(b);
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
        const double far = static_cast<double>(p.seen * static_cast<std::size_t>(processUnit));
        const double tail = far >= kFarAhead * expectedGold ? kFarProcessTail : kProcessTail;
        if (p.steps->ahead() > tail) {
            // The last chunk counts too: a short chain can end in its first.
            const bool more = p.steps->step();
            p.add(p.steps->latest(), bin);
            if (more) return false;
        }
        p.end(bin);
        return false;
    }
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
    if (checked == 0) {
        close = true;
        beyond = 0;
        tries.clear();
        if (budget > 0 && !attempts.empty()) {
            const Chance c = chance(budget);
            if (c.high - c.low > kWidest) {
                close = false;
                if (budget >= stopped) beyond = budget;
            }
        }
        ++checked;
        return Verdict::Pending;
    }
    // For each figure, where the low bound reaches it, then where the high
    // one does, a few tries a step.
    if (checked <= 2 * std::size(kChecked)) {
        const double q = kChecked[(checked - 1) / 2];
        const bool low = checked % 2 == 1;
        if (!searching) searching = search(low ? Bound::Low : Bound::High, q);
        for (int i = 0; i < kTriesPerStep && !narrow(*searching); ++i) {
        }
        if (!searching->done()) return Verdict::Pending;
        const std::int64_t found = searching->from;
        searching.reset();
        ++checked;
        if (low) {
            lowReaches = found;
            return Verdict::Pending;
        }
        if (static_cast<double>(lowReaches - found) > kBudgetShare * static_cast<double>(lowReaches)) {
            close = false;
            if (lowReaches >= stopped) beyond = std::max(beyond, lowReaches);
        }
        return Verdict::Pending;
    }
    checked = 0;
    if (close || attempts.empty()) return Verdict::Close;
    if (beyond > 0 && downOnTheWay > kPunchTail) {
        cover = std::max(cover, 2 * beyond);
        for (const Branch b : {kKept, kLost}) {
            down->give(b, std::move(downX[b]));
            if (up) up->give(b, std::move(upX[b]));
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

// P(X <= x) from a branch's samples, x in gold: below at the sample at or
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

}  // namespace

Chance BudgetOdds::Work::chance(std::int64_t gold) const {
    Chance c;
    if (gold < 0) return c;
    // Bin i of Z holds amounts from i * step to i * step + step - one entry;
    // P(X <= B - z) is at least its value at the largest and at most its
    // value at the least. The step is a stride of cells of X, so the bins
    // read X's samples one after another.
    const auto step = static_cast<std::int64_t>(bin) * processUnit;
    const std::int64_t cells = step / unit;
    for (const Branch b : {kKept, kLost}) {
        if (downX[b].last.empty()) continue;  // nothing takes this branch
        const Processing& z = processOf(b);
        const std::vector<double>& in = z.bins;
        const auto end = static_cast<std::int64_t>(z.entries) * processUnit;
        const Samples& low = lowX(b);
        const Samples& high = highX(b);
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

std::int64_t BudgetOdds::Work::reach() const {
    std::int64_t z = 0;
    for (const Branch b : {kKept, kLost})
        z = std::max(z, static_cast<std::int64_t>(processOf(b).entries) * processUnit);
    const std::size_t samples = std::max(downX[kKept].last.size(), downX[kLost].last.size());
    return z + static_cast<std::int64_t>((samples + 1) * stride) * unit;
}

double BudgetOdds::Work::boundOf(const Chance& c, Bound b) {
    return b == Bound::Low ? c.low : b == Bound::High ? c.high : c.value();
}

BudgetOdds::Work::Search BudgetOdds::Work::search(Bound bound, double q) const {
    Search s{bound, q};
    s.from = reach();
    for (const auto& [gold, c] : tries) {
        const double f = boundOf(c, bound);
        if (f < q && gold > s.below) {
            s.below = gold;
            s.atBelow = f;
        } else if (f >= q && gold <= s.from) {
            s.from = gold;
            s.atFrom = f;
            s.fromKnown = true;
        }
    }
    return s;
}

bool BudgetOdds::Work::narrow(Search& s) const {
    if (s.done()) return true;
    const auto tryAt = [&](std::int64_t gold) {
        const Chance c = chance(gold);
        tries.emplace_back(gold, c);
        return boundOf(c, s.bound);
    };
    if (!s.fromKnown) {
        s.atFrom = tryAt(s.from);
        s.fromKnown = true;
        if (s.atFrom < s.q) s.below = s.from - 1;  // never reached: the answer is reach()
        return s.done();
    }
    const std::int64_t width = s.from - s.below;
    std::int64_t at = s.below + width / 2;
    if (2 * width <= s.widths[0] || s.widths[0] == 0) {
        const double t = (s.q - s.atBelow) / (s.atFrom - s.atBelow);
        at = s.below + static_cast<std::int64_t>(t * static_cast<double>(width));
        at = std::clamp(at, s.below + 1, s.from - 1);
    }
    s.widths[0] = s.widths[1];
    s.widths[1] = width;
    const double f = tryAt(at);
    if (f >= s.q) {
        s.from = at;
        s.atFrom = f;
        if (s.lastKept == -1) s.atBelow = s.q - (s.q - s.atBelow) / 2;
        s.lastKept = -1;
    } else {
        s.below = at;
        s.atBelow = f;
        if (s.lastKept == 1) s.atFrom = s.q + (s.atFrom - s.q) / 2;
        s.lastKept = 1;
    }
    return s.done();
}

std::int64_t BudgetOdds::Work::budgetFor(double q) const {
    for (const auto& [asked, found] : budgets) {
        if (asked == q) return found;
    }
    // The middle of the bounds reaches q between where the high one does
    // and where the low one does: the checks' tries bracket it already.
    Search s = search(Bound::Middle, q);
    while (!narrow(s)) {
    }
    budgets.emplace_back(q, s.from);
    return s.from;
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
                    w.budgets.clear();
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
    FigureSteps steps(b, odds, budget, chartPoints);
    while (!steps.advance()) {
    }
    return steps.figures();
}

FigureSteps::FigureSteps(const BudgetOdds& b, const PieceOdds& odds, std::int64_t budget, int chartPoints)
    : b_(&b), chartPoints_(chartPoints) {
    if (!b.done() || b.tooLong()) std::abort();
    f_.order = b.order();
    f_.expectedGold = b.expectedGold();
    const Order other = f_.order == Order::PunchFirst ? Order::ProcessFirst : Order::PunchFirst;
    f_.otherOrderCostsMore = 1000.0 * (odds.expectedCost(other) - odds.expectedCost(f_.order));
    f_.withinBudget = b.chanceWithin(budget);
}

bool FigureSteps::advance() {
    // The chart's points a few a step, about a millisecond's worth.
    constexpr int kPointsPerStep = 4;
    if (done_) return true;
    const BudgetOdds& b = *b_;
    if (!started_) {
        // The checks left these two found; the 99 % budget is a search.
        started_ = true;
        f_.for50 = b.budgetFor(0.5);
        f_.for90 = b.budgetFor(0.9);
        top_ = chartPoints_ > 0 ? b.budgetFor(0.99) : 0;
        // Round budgets, 1, 2 or 5 times a power of ten apart, up to the
        // one for 99 %.
        if (top_ > 0) {
            step_ = 1;
            for (std::int64_t scale = 1; step_ * chartPoints_ < top_; scale *= 10) {
                for (const std::int64_t m : {1, 2, 5, 10}) {
                    step_ = m * scale;
                    if (step_ * chartPoints_ >= top_) break;
                }
            }
        }
        done_ = top_ <= 0;
        return done_;
    }
    for (int i = 0; i < kPointsPerStep; ++i) {
        const std::int64_t at = static_cast<std::int64_t>(f_.chart.size()) * step_;
        if (at >= top_ + step_) {
            done_ = true;
            break;
        }
        f_.chart.push_back({at, b.chanceWithin(at)});
    }
    return done_;
}

const BudgetFigures& FigureSteps::figures() const {
    if (!done_) std::abort();
    return f_;
}

}  // namespace furnace::odds
