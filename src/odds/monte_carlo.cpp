/*
 * Estimates the odds by simulation: each run plays the game's model forward through processAttempt
 * or punchAttempt on a SimState until a target is met, and many runs are summed into means with
 * standard errors. Processing can also be sampled without the model. FastProcessRunner first turns
 * each reachable (level, streak) state into a node that holds how many of the 2^24 draws pass and
 * where each outcome leads, and its run then only compares drawn integers with those counts. The
 * sample functions split the runs over threads, each with its own seeded generator and partial
 * sums, which are merged after all threads join.
 */
#include "odds/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "model/hidden.h"
#include "model/punching.h"
#include "model/state.h"

namespace furnace::odds {
namespace {

constexpr int kDrawBits = 24;
constexpr std::uint32_t kDraws = 1U << kDrawBits;

// Hands the model's roll one chosen draw.
class OneDraw final : public RandomSource {
public:
    // k fills the top 24 bits of the value given to toUnitFloat, the same bits that drawOf keeps
    // from a generator's output.
    explicit OneDraw(std::uint32_t k) : u_(toUnitFloat(static_cast<std::uint64_t>(k) << (64 - kDrawBits))) {}
    float draw() override { return u_; }

private:
    float u_;
};

float rollOf(std::uint32_t k) {
    OneDraw d(k);
    return rollPercent(d);
}

// The number of draws k in [0, 2^24) with pred(k), for a predicate that
// holds on a prefix of the draws.
template <class Pred>
std::uint32_t countPrefix(Pred pred) {
    // Binary search for the first draw where pred fails: with pred true exactly for k < 1000, lo
    // and hi close in on 1000, which is the count. pred(kDraws) is never asked.
    std::uint32_t lo = 0, hi = kDraws;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (pred(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// drawOf(gen) < c holds for exactly c of the 2^24 possible draws, so a count of draws is a chance.
std::uint32_t drawOf(Xoshiro256& gen) { return static_cast<std::uint32_t>(gen.next() >> (64 - kDrawBits)); }

// Sums for a mean and its standard error.
struct Moments {
    double n = 0, s = 0, ss = 0;
    void add(double x) {
        n += 1;
        s += x;
        ss += x * x;
    }
    void merge(const Moments& o) {
        n += o.n;
        s += o.s;
        ss += o.ss;
    }
    Estimate estimate() const {
        if (n == 0) return {};
        const double mean = s / n;
        // This is the sample variance, clamped at 0 because rounding in ss - n*mean*mean can push
        // it below; the second figure is the standard error sqrt(var / n), which is 0 for a single
        // value.
        const double var = n > 1 ? std::max(0.0, (ss - n * mean * mean) / (n - 1)) : 0.0;
        return {mean, std::sqrt(var / n)};
    }
};

// Each thread's seed comes from seed and its index, so the same seed, run count and thread count
// repeat the same results; index + 1 keeps thread 0's state from being seed itself.
std::uint64_t threadSeed(std::uint64_t seed, int index) {
    std::uint64_t state = seed ^ (std::uint64_t{0x9E3779B97F4A7C15} * static_cast<std::uint64_t>(index + 1));
    return splitmix64(state);
}

// Runs body(index, first, count) on each thread's share of the runs.
template <class Body>
void splitRuns(std::int64_t runs, int threads, Body body) {
    if (threads < 1 || runs < 0) std::abort();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // The shares are contiguous and differ in size by at most one: 10 runs on 3 threads start
        // at 0, 3 and 6, with counts 3, 3 and 4. Each thread writes only its own part and range,
        // so no lock is needed.
        const std::int64_t first = runs * t / threads;
        const std::int64_t last = runs * (t + 1) / threads;
        pool.emplace_back(body, t, first, last - first);
    }
    for (auto& th : pool) th.join();
}

}  // namespace

// This is the reference run: piece 1 goes through processAttempt from the start level and streak
// until it reaches target, summing gold, stones and attempts and keeping the highest jgyc(1) seen.
ProcessRun processRunWithModel(ProcessState start, int target, RandomSource& rng) {
    SimState s;
    s.dqzb = 1;
    s.jgdj(1) = start.level;
    s.jgxz = start.streak;
    ProcessRun r;
    while (s.jgdj(1) < target) {
        const ProcessResult res = processAttempt(s, rng);
        ++r.attempts;
        r.gold += res.gold;
        r.stones += res.stones;
        r.topGrade = std::max(r.topGrade, s.jgyc(1));
    }
    return r;
}

FastProcessRunner::FastProcessRunner(ProcessState start, int target) {
    if (target < 0 || target > kProcessingCap || start.level < 0 || start.level > kProcessingCap)
        std::abort();
    // The number of draws whose roll is below kProcessingHiddenChance; a second draw under this
    // count is a successful hidden roll.
    hiddenBelow_ = countPrefix([](std::uint32_t k) { return rollOf(k) < kProcessingHiddenChance; });
    if (start.level >= target) return;

    std::map<std::pair<int, int>, int> index;
    std::vector<ProcessState> states;
    // find numbers each (level, streak) below target in the order it is first met and returns -1
    // for a state at or past target. Nodes are pushed in that same order, so a number is also an
    // index into nodes_, with start at 0, where run begins.
    const auto find = [&](ProcessState s) {
        if (s.level >= target) return -1;
        const auto [it, added] = index.try_emplace({s.level, s.streak}, static_cast<int>(states.size()));
        if (added) states.push_back(s);
        return it->second;
    };
    find(start);
    // Unlike the exact chain, a threshold of 0 keeps its success edge: the
    // roll can be exactly 0.
    for (std::size_t i = 0; i < states.size(); ++i) {
        // states grows inside this loop as find meets new ones, so the walk ends once no new state
        // is reached.
        const ProcessState s = states[i];
        const int t = jgcgl(s.level) + s.streak;
        const std::uint32_t pass =
            t < 0 ? 0 : countPrefix([t](std::uint32_t k) { return rollOf(k) <= static_cast<float>(t); });
        int failed = s.level;
        jgshibai(failed);
        const int next = jgNext(s.level);
        Node node{};
        node.pass = pass;
        // An outcome that no draw gives is left unlinked, so find adds no unreachable state; up is
        // -1 too when the next level meets the target, and that ends a run.
        node.up = pass > 0 ? find({next, nextStreak(s.streak, true)}) : -1;
        node.down = pass < kDraws ? find({failed, nextStreak(s.streak, false)}) : -1;
        node.gold = jgGold(s.level);
        node.stones = jgStones(s.level);
        node.upRollsHidden = next >= kHiddenGradeFrom;
        node.downRollsHidden = failed >= kHiddenGradeFrom;
        nodes_.push_back(node);
    }
}

ProcessRun FastProcessRunner::run(Xoshiro256& gen) const {
    ProcessRun r;
    if (nodes_.empty()) return r;
    // grade follows this run's hidden rolls: a hidden roll passed after a success adds one, up to
    // kMaxProcessingGrade, and a hidden roll after a failure resets it to 1 or 0.
    int grade = 0;
    const Node* node = nodes_.data();
    for (;;) {
        ++r.attempts;
        // Each attempt pays its node's gold and stones before its outcome is drawn, so the final,
        // successful attempt is paid as well.
        r.gold += node->gold;
        r.stones += node->stones;
        if (drawOf(gen) < node->pass) {
            if (node->upRollsHidden && drawOf(gen) < hiddenBelow_) {
                grade = std::min(grade + 1, kMaxProcessingGrade);
                r.topGrade = std::max(r.topGrade, grade);
            }
            if (node->up < 0) return r;
            node = &nodes_[static_cast<std::size_t>(node->up)];
        } else {
            if (node->downRollsHidden) {
                grade = drawOf(gen) < hiddenBelow_ ? 1 : 0;
                r.topGrade = std::max(r.topGrade, grade);
            }
            node = &nodes_[static_cast<std::size_t>(node->down)];
        }
    }
}

ProcessSample sampleProcess(ProcessState start, int target, std::int64_t runs, int threads,
                            std::uint64_t seed, bool keepRuns) {
    // One runner is shared by every thread, since run is const and each thread brings its own
    // generator.
    const FastProcessRunner runner(start, target);
    struct Part {
        Moments attempts, gold, stones;
        std::array<Moments, kMaxProcessingGrade + 1> hidden;
    };
    std::vector<Part> parts(static_cast<std::size_t>(threads));
    ProcessSample out;
    out.runs = runs;
    if (keepRuns) {
        out.attemptsByRun.assign(static_cast<std::size_t>(runs), 0);
        out.goldByRun.assign(static_cast<std::size_t>(runs), 0);
    }
    splitRuns(runs, threads, [&](int index, std::int64_t first, std::int64_t count) {
        Xoshiro256 gen(threadSeed(seed, index));
        Part& part = parts[static_cast<std::size_t>(index)];
        std::array<std::int64_t, kMaxProcessingGrade + 1> reached{};
        for (std::int64_t i = 0; i < count; ++i) {
            const ProcessRun r = runner.run(gen);
            part.attempts.add(static_cast<double>(r.attempts));
            part.gold.add(static_cast<double>(r.gold));
            part.stones.add(static_cast<double>(r.stones));
            ++reached[static_cast<std::size_t>(r.topGrade)];
            if (keepRuns) {
                out.attemptsByRun[static_cast<std::size_t>(first + i)] = r.attempts;
                out.goldByRun[static_cast<std::size_t>(first + i)] = r.gold;
            }
        }
        // Indicators of "grade >= g", accumulated from the counts of the top grade.
        std::int64_t atLeast = 0;
        for (int g = kMaxProcessingGrade; g >= 0; --g) {
            atLeast += reached[static_cast<std::size_t>(g)];
            auto& m = part.hidden[static_cast<std::size_t>(g)];
            // The values are set rather than added, one indicator per run; because an indicator
            // equals its square, s and ss are both the count. With 10 runs, 2 topping out at the
            // highest grade and 3 one below it, those grades get 2/10 and 5/10.
            m.n = static_cast<double>(count);
            m.s = m.ss = static_cast<double>(atLeast);
        }
    });
    Part all;
    for (const Part& p : parts) {
        all.attempts.merge(p.attempts);
        all.gold.merge(p.gold);
        all.stones.merge(p.stones);
        for (std::size_t g = 0; g < all.hidden.size(); ++g) all.hidden[g].merge(p.hidden[g]);
    }
    out.attempts = all.attempts.estimate();
    out.gold = all.gold.estimate();
    out.stones = all.stones.estimate();
    for (std::size_t g = 0; g < all.hidden.size(); ++g) out.hidden[g] = all.hidden[g].estimate();
    return out;
}

// Punches to the family's hole limit, not to a goal. A destroyed piece is replaced by one with no
// holes, so cost is everything one completed piece took.
PunchRun punchRunWithModel(Family f, int holes, const BoostPlan& plan, RandomSource& rng,
                           const Prices& prices) {
    const int x = pieceOf(f);
    const int limit = familyHoleLimit(f);
    SimState s;
    s.dqzb = x;
    s.kongshu(x) = holes;
    PunchRun r;
    r.pieces = 1;
    bool first = true;
    while (s.kongshu(x) < limit) {
        const int hole = s.kongshu(x) + 1;
        const std::int64_t b = boostsFor(plan, hole);
        // The panel recomputes the rate whenever the count changes; doing it
        // before every attempt covers a plan that varies by hole.
        recomputeCgl(s, x, hole, b);
        const auto in = nextHoleInputs(s, x, b);
        if (!in) std::abort();
        const PunchResult res = punchAttempt(s, rng, *in);
        ++r.attempts;
        if (res.outcome == PunchOutcome::Destroyed) {
            // Only the first piece's loss is recorded: the hole where it was lost and the cost
            // consumed up to then.
            if (first) {
                r.destroyedAtHole = hole;
                r.firstPieceCost = estimateAt(prices, consumedBy(s));
            }
            first = false;
            ++r.pieces;
            s.kongshu(x) = 0;
            s.dkyc(x) = 0;
        }
    }
    r.cost = estimateAt(prices, consumedBy(s));
    r.firstFull = first;
    if (first) r.firstPieceCost = r.cost;
    return r;
}

PunchSample samplePunch(Family f, int holes, const BoostPlan& plan, std::int64_t runs, int threads,
                        std::uint64_t seed, const Prices& prices) {
    const int limit = familyHoleLimit(f);
    struct Part {
        Moments full, firstCost, pieces, cost, attempts;
        std::vector<Moments> destroyed;
    };
    std::vector<Part> parts(static_cast<std::size_t>(threads));
    splitRuns(runs, threads, [&](int index, std::int64_t, std::int64_t count) {
        SeededSource rng(threadSeed(seed, index));
        Part& part = parts[static_cast<std::size_t>(index)];
        part.destroyed.resize(static_cast<std::size_t>(limit));
        for (std::int64_t i = 0; i < count; ++i) {
            const PunchRun r = punchRunWithModel(f, holes, plan, rng, prices);
            part.full.add(r.firstFull ? 1.0 : 0.0);
            part.firstCost.add(r.firstPieceCost);
            part.pieces.add(static_cast<double>(r.pieces));
            part.cost.add(r.cost);
            part.attempts.add(static_cast<double>(r.attempts));
            // destroyedAt[h - 1] estimates the chance that the first piece is destroyed at hole h;
            // each run adds 1 to at most one of them.
            for (int h = 1; h <= limit; ++h)
                part.destroyed[static_cast<std::size_t>(h - 1)].add(r.destroyedAtHole == h);
        }
    });
    Part all;
    all.destroyed.resize(static_cast<std::size_t>(limit));
    for (const Part& p : parts) {
        all.full.merge(p.full);
        all.firstCost.merge(p.firstCost);
        all.pieces.merge(p.pieces);
        all.cost.merge(p.cost);
        all.attempts.merge(p.attempts);
        for (std::size_t h = 0; h < all.destroyed.size(); ++h) all.destroyed[h].merge(p.destroyed[h]);
    }
    PunchSample out;
    out.runs = runs;
    out.full = all.full.estimate();
    out.firstPieceCost = all.firstCost.estimate();
    out.pieces = all.pieces.estimate();
    out.costPerCompleted = all.cost.estimate();
    out.attempts = all.attempts.estimate();
    for (const auto& m : all.destroyed) out.destroyedAt.push_back(m.estimate());
    return out;
}

// Fixes the choices PieceOdds made: the cheaper order, this piece's plan in that order, and the
// family plan used for replacements.
GoalPolicy policyOf(const PieceOdds& odds) {
    GoalPolicy p;
    p.state = odds.state();
    p.holes = odds.holesToReach();
    p.target = odds.target();
    p.order = odds.cheaperOrder();
    p.own = odds.plan(p.order).boost;
    p.family = odds.family().boost;
    return p;
}

// Punches only to policy.holes and reports whether the piece in hand was lost, along with the cost
// priced from the state's totals.
GoalRun goalRunWithModel(const GoalPolicy& policy, const Prices& prices, RandomSource& rng) {
    const int x = pieceOf(policy.state.family);
    SimState s;
    s.dqzb = x;
    s.kongshu(x) = policy.state.holes;
    s.jgdj(x) = policy.state.process.level;
    s.jgxz = policy.state.process.streak;
    GoalRun r;
    // True when the piece gets the goal's holes, false when it is destroyed.
    const auto punch = [&](const BoostPlan& plan) {
        while (s.kongshu(x) < policy.holes) {
            const int hole = s.kongshu(x) + 1;
            const std::int64_t b = boostsFor(plan, hole);
            recomputeCgl(s, x, hole, b);
            const auto in = nextHoleInputs(s, x, b);
            if (!in) std::abort();
            if (punchAttempt(s, rng, *in).outcome == PunchOutcome::Destroyed) return false;
        }
        return true;
    };
    const auto process = [&] {
        while (s.jgdj(x) < policy.target) processAttempt(s, rng);
    };
    // A fresh piece of the same kind in the lost one's place; the streak
    // correction is the player's and stays.
    const auto replace = [&] {
        r.lost = true;
        // Each try clears kongshu, dkyc, jgdj and jgyc, so a replacement starts at level 0 even
        // when the lost piece had been processed; jgxz stays.
        do {
            s.kongshu(x) = 0;
            s.dkyc(x) = 0;
            s.jgdj(x) = 0;
            s.jgyc(x) = 0;
        } while (!punch(policy.family));
    };
    // Punching first, a loss is replaced before any processing, so processing happens once;
    // processing first, a loss throws that processing away and the replacement is processed again.
    if (policy.order == Order::PunchFirst) {
        if (!punch(policy.own)) replace();
        process();
    } else {
        process();
        if (!punch(policy.own)) {
            replace();
            process();
        }
    }
    // wnzs is priced at the stone price, sxzs at the boost price and each clsl(t) at tier t's
    // price; the cast truncates the sum toward zero.
    double gold = s.jbzs + s.wnzs * static_cast<double>(prices.stone) +
                  static_cast<double>(s.sxzs) * static_cast<double>(prices.boost);
    for (int t = 1; t <= kTierCount; ++t)
        gold +=
            static_cast<double>(s.clsl(t)) * static_cast<double>(prices.tier[static_cast<std::size_t>(t)]);
    r.gold = static_cast<std::int64_t>(gold);
    return r;
}

GoalSample sampleGoal(const GoalPolicy& policy, const Prices& prices, std::int64_t runs, int threads,
                      std::uint64_t seed) {
    struct Part {
        Moments gold, lost;
    };
    std::vector<Part> parts(static_cast<std::size_t>(threads));
    GoalSample out;
    out.runs = runs;
    out.goldByRun.assign(static_cast<std::size_t>(runs), 0);
    splitRuns(runs, threads, [&](int index, std::int64_t first, std::int64_t count) {
        SeededSource rng(threadSeed(seed, index));
        Part& part = parts[static_cast<std::size_t>(index)];
        for (std::int64_t i = 0; i < count; ++i) {
            const GoalRun r = goalRunWithModel(policy, prices, rng);
            part.gold.add(static_cast<double>(r.gold));
            part.lost.add(r.lost ? 1.0 : 0.0);
            out.goldByRun[static_cast<std::size_t>(first + i)] = r.gold;
        }
    });
    Part all;
    for (const Part& p : parts) {
        all.gold.merge(p.gold);
        all.lost.merge(p.lost);
    }
    out.gold = all.gold.estimate();
    out.lost = all.lost.estimate();
    return out;
}

}  // namespace furnace::odds
