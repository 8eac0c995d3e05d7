#include "odds/spend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

#include "odds/kept_buffer.h"
#include "odds/sum.h"

namespace furnace::odds {
namespace {

// Amounts are stepped a chunk at a time, a whole number of these; every lane
// count below divides it.
constexpr std::size_t kChunk = 240;
// Lanes held in registers; sets whose cheapest step inside is dearer take
// longer stretches, streamed (up to kChunk lanes, an even count dividing
// the chunk).
constexpr std::size_t kMaxLanes = 16;
constexpr std::array<std::size_t, 7> kLaneCounts = {16, 12, 8, 6, 4, 3, 2};
// A SpendStepper's step: about this many pushes of one amount from one
// state, well within a millisecond. Chunks of the long chains to +15 are
// several times that.
constexpr std::size_t kPushesPerStep = std::size_t{1} << 19;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The spend is built in order of the amount: arrive(i, g) is the chance of
// standing in state i, about to attempt, with g spent. Once arrive(i, g) is
// complete it is pushed on to the states an attempt from i leads to, at
// g plus the attempt's cost. Within a set of states that can reach one
// another (a strongly connected component of the chain), an amount depends
// on amounts at least the smallest cost inside the set earlier, so that many
// amounts are pushed together, a few lanes at a time from contiguous rows.
// The sets are taken upstream first within each chunk of amounts: by then
// everything that flows into a set from outside it is already in place.
// Levels 10 to 14 form one set whose attempts cost 14 to 18 tens of gold,
// levels 3 to 9 another from 7; the states of the start's first steps are
// sets of one, which push a whole chunk at once.
class SpendSteps {
public:
    SpendSteps(const ProcessChain& chain, const std::vector<std::size_t>& cost) : n_(at(chain.size())) {
        const auto next = [&](int s) { return s == ProcessChain::kTarget ? n_ : at(s); };
        std::vector<Node> nodes(n_);
        std::size_t widest = 0;
        for (std::size_t i = 0; i < n_; ++i) {
            const int s = static_cast<int>(i);
            const double p = chain.success(s);
            nodes[i] = {cost[i], next(chain.onSuccess(s)), next(chain.onFailure(s)), p, 1.0 - p};
            widest = std::max(widest, cost[i]);
        }
        // Each chunk moves what was pushed past it, as far as the widest
        // cost, to its start: chunks at least three times that wide keep
        // the move a small share of the work.
        chunk_ = kChunk * std::max<std::size_t>(1, (3 * widest + kChunk - 1) / kChunk);
        columns_ = chunk_ + widest;
        // Rows in the order of the sets, so that a set's rows lie together.
        const std::vector<std::size_t> order = groupsOf(nodes);
        std::vector<std::size_t> row(n_ + 1);
        for (std::size_t k = 0; k < n_; ++k) row[order[k]] = k;
        row[n_] = n_;
        nodes_.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) {
            Node m = nodes[i];
            m.up = row[m.up];
            m.down = row[m.down];
            nodes_[row[i]] = m;
        }
        startRow_ = row[at(chain.start())];
    }

    std::vector<double> run(const Extent& extent) {
        // Fresh pages cost more than the stepping of a short head: the rows
        // and the entries go to kept buffers, and the entries are copied out
        // once, at their size.
        KeptBuffer rows, entries(0);
        start(rows, entries.values());
        for (;;) {
            const double ahead = step();
            if (headDone(extent, reached_, pmf_->size()) || ahead < kCutOff) break;
        }
        Doubles& pmf = *pmf_;
        while (pmf.size() > 1 && pmf.back() == 0.0) pmf.pop_back();
        return {pmf.begin(), pmf.end()};
    }

    // Begins in `rows`, writing the entries to `pmf`; both stay the caller's.
    void start(KeptBuffer& rows, Doubles& pmf) {
        rows = KeptBuffer((n_ + 1) * columns_);
        arrive_ = rows.data();
        arrive_[startRow_ * columns_] = 1.0;
        pmf_ = &pmf;
        pmf.clear();
        reached_ = 0;
        ahead_ = 1.0;
        group_ = 0;
        column_ = 0;
    }

    // Settles the next chunk of amounts; returns the mass still on its way.
    double step() {
        while (!settle(std::numeric_limits<std::size_t>::max())) {
        }
        return ahead_;
    }

    // Goes on settling the chunk of amounts, about `work` pushes of one
    // amount from one state at most (at least a lane's width of one set);
    // true once the chunk is settled, its entries added and ahead() known.
    // A set is settled a few lanes of amounts at a time, in order, so that
    // stopping between them changes nothing.
    bool settle(std::size_t work) {
        std::size_t done = 0;
        for (; group_ < groups_.size(); ++group_, column_ = 0) {
            Group& g = groups_[group_];
            if (g.dead) continue;
            if (column_ == 0 && !anyMass(g)) {
                // Nothing arrives here any more once everything upstream is empty.
                g.dead =
                    std::all_of(g.from.begin(), g.from.end(), [&](std::size_t u) { return groups_[u].dead; });
                continue;
            }
            // Whole lanes, as many as the work left allows.
            const std::size_t rows = g.last - g.first;
            const std::size_t left = work > done ? (work - done) / rows : 0;
            const std::size_t lanes = std::max<std::size_t>(1, left / g.lanes);
            const std::size_t end =
                lanes >= (chunk_ - column_) / g.lanes ? chunk_ : column_ + lanes * g.lanes;
            push(g, column_, end);
            done += rows * (end - column_);
            if (end < chunk_) {
                column_ = end;
                return false;
            }
        }
        group_ = 0;
        column_ = 0;
        const double* target = line(n_);
        pmf_->insert(pmf_->end(), target, target + chunk_);
        reached_ = std::accumulate(target, target + chunk_, reached_);
        // What was pushed past this chunk is all that is still on its way.
        double ahead = 0;
        for (const Group& g : groups_) {
            if (!g.dead) {
                for (std::size_t r = g.first; r < g.last; ++r) ahead += nextChunk(r);
            }
        }
        ahead_ = ahead + nextChunk(n_);
        return true;
    }

    double reached() const { return reached_; }
    double ahead() const { return ahead_; }

private:
    struct Node {
        std::size_t lag;  // the attempt's cost
        std::size_t up;   // row reached on success; n_ is the target
        std::size_t down;
        double p;
        double q;
    };
    struct Group {
        std::size_t first;  // rows first .. last - 1
        std::size_t last;
        std::size_t lanes;
        std::vector<std::size_t> from;  // groups with a step into this one
        bool dead = false;
    };

    double* line(std::size_t r) { return arrive_ + r * columns_; }

    // Moves what was pushed past the chunk to its start; returns its sum.
    double nextChunk(std::size_t r) {
        double* l = line(r);
        const double ahead = sumOf(l + chunk_, columns_ - chunk_);
        std::copy(l + chunk_, l + columns_, l);
        std::fill(l + (columns_ - chunk_), l + columns_, 0.0);
        return ahead;
    }

    bool anyMass(const Group& g) {
        return std::any_of(line(g.first), line(g.last), [](double x) { return x != 0.0; });
    }

    using Pair = DoublePair;

    // to[0 .. W) += w * from[0 .. W).
    template <std::size_t W>
    static void addScaled(double* to, double w, const std::array<Pair, W / 2>& pairs, const double* from) {
        const Pair scale = {w, w};
        for (std::size_t t = 0; t < W / 2; ++t) {
            Pair x;
            std::memcpy(&x, to + 2 * t, sizeof x);
            x += scale * pairs[t];  // cppcheck-suppress containerOutOfBounds ; no turn when W is 1
            std::memcpy(to + 2 * t, &x, sizeof x);
        }
        if constexpr (W % 2 == 1) to[W - 1] += w * from[W - 1];
    }

    // Settles the amounts [begin, end) of the chunk in the set's rows.
    void push(const Group& g, std::size_t begin, std::size_t end) {
        if (g.lanes > kMaxLanes) {
            pushStretch(g, begin, end);
            return;
        }
        switch (g.lanes) {
            case 16:
                push<16>(g, begin, end);
                break;
            case 12:
                push<12>(g, begin, end);
                break;
            case 8:
                push<8>(g, begin, end);
                break;
            case 6:
                push<6>(g, begin, end);
                break;
            case 4:
                push<4>(g, begin, end);
                break;
            case 3:
                push<3>(g, begin, end);
                break;
            case 2:
                push<2>(g, begin, end);
                break;
            default:
                push<1>(g, begin, end);
                break;
        }
    }

    template <std::size_t W>
    void push(const Group& g, std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; b += W) {
            for (std::size_t r = g.first; r < g.last; ++r) {
                const Node& m = nodes_[r];
                const double* from = line(r) + b;
                std::array<Pair, W / 2> pairs;
                if constexpr (W >= 2) std::memcpy(pairs.data(), from, sizeof pairs);
                if (m.p > 0) addScaled<W>(line(m.up) + b + m.lag, m.p, pairs, from);
                if (m.q > 0) addScaled<W>(line(m.down) + b + m.lag, m.q, pairs, from);
            }
        }
    }

    // The same for a set whose cheapest step inside is dear: stretches of
    // many lanes, streamed a pair at a time rather than held, so that going
    // from row to row is spread over many amounts (through levels 10 to 14,
    // with lanes of a hundred or more, a third less time than 16 at once).
    void pushStretch(const Group& g, std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; b += g.lanes) {
            for (std::size_t r = g.first; r < g.last; ++r) {
                const Node& m = nodes_[r];
                const double* from = line(r) + b;
                if (m.p > 0 && m.q > 0) {
                    addStretch(line(m.up) + b + m.lag, m.p, line(m.down) + b + m.lag, m.q, from, g.lanes);
                } else if (m.p > 0) {
                    addStretch(line(m.up) + b + m.lag, m.p, from, g.lanes);
                } else {
                    addStretch(line(m.down) + b + m.lag, m.q, from, g.lanes);
                }
            }
        }
    }
    // a[0 .. n) += v * from[0 .. n) and b[0 .. n) += w * from[0 .. n).
    static void addStretch(double* a, double v, double* b, double w, const double* from, std::size_t n) {
        const Pair sv = {v, v}, sw = {w, w};
        for (std::size_t t = 0; t < n; t += 2) {
            Pair x, y, z;
            std::memcpy(&x, from + t, sizeof x);
            std::memcpy(&y, a + t, sizeof y);
            y += sv * x;
            std::memcpy(a + t, &y, sizeof y);
            std::memcpy(&z, b + t, sizeof z);
            z += sw * x;
            std::memcpy(b + t, &z, sizeof z);
        }
    }
    static void addStretch(double* a, double v, const double* from, std::size_t n) {
        const Pair sv = {v, v};
        for (std::size_t t = 0; t < n; t += 2) {
            Pair x, y;
            std::memcpy(&x, from + t, sizeof x);
            std::memcpy(&y, a + t, sizeof y);
            y += sv * x;
            std::memcpy(a + t, &y, sizeof y);
        }
    }

    // The strongly connected components (Tarjan), upstream first, with the
    // lanes each can take: the largest count that divides the chunk and is
    // no more than the smallest cost of a step inside the component. Returns
    // the states in the order of the components.
    std::vector<std::size_t> groupsOf(const std::vector<Node>& nodes) {
        constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> index(n_, kUnseen), low(n_, 0), stack;
        std::vector<bool> onStack(n_, false);
        std::vector<std::vector<std::size_t>> found;
        std::vector<std::size_t> order;
        std::size_t counter = 0;
        const auto successors = [&](std::size_t v) {
            std::array<std::size_t, 2> s{n_, n_};
            if (nodes[v].p > 0) s[0] = nodes[v].up;
            if (nodes[v].q > 0) s[1] = nodes[v].down;
            return s;
        };
        std::function<void(std::size_t)> visit = [&](std::size_t v) {
            index[v] = low[v] = counter++;
            stack.push_back(v);
            onStack[v] = true;
            for (const std::size_t w : successors(v)) {
                if (w == n_) continue;
                if (index[w] == kUnseen) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
            if (low[v] != index[v]) return;
            found.emplace_back();
            for (std::size_t w = kUnseen; w != v;) {
                w = stack.back();
                stack.pop_back();
                onStack[w] = false;
                found.back().push_back(w);
            }
        };
        for (std::size_t v = 0; v < n_; ++v) {
            if (index[v] == kUnseen) visit(v);
        }
        // Tarjan finds a component after everything downstream of it.
        std::reverse(found.begin(), found.end());
        std::vector<std::size_t> component(n_);
        for (std::size_t c = 0; c < found.size(); ++c) {
            for (const std::size_t v : found[c]) component[v] = c;
        }
        for (std::size_t c = 0; c < found.size(); ++c) {
            std::size_t smallest = std::numeric_limits<std::size_t>::max();
            for (const std::size_t v : found[c]) {
                for (const std::size_t w : successors(v)) {
                    if (w != n_ && component[w] == c) smallest = std::min(smallest, nodes[v].lag);
                }
            }
            // A step inside a component that costs nothing would go round for free.
            if (smallest == 0) std::abort();
            std::size_t lanes = 1;
            for (const std::size_t l : kLaneCounts) {
                if (l <= smallest) {
                    lanes = l;
                    break;
                }
            }
            for (std::size_t l = std::min(smallest, kChunk) / 2 * 2; l > kMaxLanes; l -= 2) {
                if (chunk_ % l == 0) {
                    lanes = l;
                    break;
                }
            }
            groups_.push_back({order.size(), order.size() + found[c].size(), lanes, {}});
            order.insert(order.end(), found[c].begin(), found[c].end());
        }
        for (std::size_t v = 0; v < n_; ++v) {
            for (const std::size_t w : successors(v)) {
                if (w == n_ || component[w] == component[v]) continue;
                std::vector<std::size_t>& from = groups_[component[w]].from;
                if (std::find(from.begin(), from.end(), component[v]) == from.end())
                    from.push_back(component[v]);
            }
        }
        return order;
    }

    std::size_t n_;
    std::size_t columns_ = 0;
    std::size_t chunk_ = kChunk;
    std::size_t startRow_ = 0;
    std::vector<Node> nodes_;    // by row
    std::vector<Group> groups_;  // upstream first
    double* arrive_ = nullptr;   // row r, column c: amount (chunk start + c); row n_ is the target
    Doubles* pmf_ = nullptr;
    double reached_ = 0;
    double ahead_ = 1.0;      // still on its way past the last chunk settled
    std::size_t group_ = 0;   // where settle() goes on: the set,
    std::size_t column_ = 0;  // and its next amount
};

}  // namespace

bool headDone(const Extent& extent, double reached, std::size_t entries) {
    return extent.mass < 1.0 && reached >= extent.mass && static_cast<std::int64_t>(entries) > extent.through;
}

std::vector<double> spendPmf(const ProcessChain& chain, const std::vector<std::size_t>& cost,
                             const Extent& extent) {
    return SpendSteps(chain, cost).run(extent);
}

// On the heap, so that the rows and entries the steps point into stay put
// when the stepper moves.
struct SpendStepper::Steps {
    SpendSteps steps;
    KeptBuffer rows;
    Doubles latest;
};

SpendStepper::SpendStepper(const ProcessChain& chain, const std::vector<std::size_t>& cost)
    : steps_(chain.start() == ProcessChain::kTarget
                 ? nullptr
                 : std::make_unique<Steps>(Steps{SpendSteps(chain, cost), {}, {}})) {
    if (!steps_) std::abort();  // nothing to spend: the caller knows the answer
    steps_->steps.start(steps_->rows, steps_->latest);
}

std::span<const double> SpendStepper::latest() const { return steps_->latest; }

SpendStepper::~SpendStepper() = default;
SpendStepper::SpendStepper(SpendStepper&&) noexcept = default;
SpendStepper& SpendStepper::operator=(SpendStepper&&) noexcept = default;

bool SpendStepper::step() {
    steps_->latest.clear();
    if (ahead_ < kCutOff) return false;
    if (!steps_->steps.settle(kPushesPerStep)) return true;
    ahead_ = steps_->steps.ahead();
    return ahead_ >= kCutOff;
}

double SpendStepper::reached() const { return steps_->steps.reached(); }

}  // namespace furnace::odds
