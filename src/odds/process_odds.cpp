#include "odds/process_odds.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <utility>

#include "model/hidden.h"
#include "odds/linear.h"

namespace furnace::odds {
namespace {

double successChance(int threshold) { return std::clamp(threshold, 0, 100) / 100.0; }

// The stepping stops a little inside the promise, so that rounding in the
// sums cannot push the missing mass past it.
constexpr double kCutOff = kTailTolerance / 10;

void dropTrailingZeros(std::vector<double>& pmf) {
    while (pmf.size() > 1 && pmf.back() == 0.0) pmf.pop_back();
}

double hiddenChance() { return static_cast<double>(kProcessingHiddenChance) / 100.0; }

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

ProcessChain::ProcessChain(ProcessState start, int target) : target_(target) {
    if (target < 0 || target > kProcessingCap || start.level < 0 || start.level > kProcessingCap)
        std::abort();
    if (start.level >= target) return;

    std::map<std::pair<int, int>, int> index;
    const auto find = [&](ProcessState s) {
        if (s.level >= target_) return kTarget;
        const auto [it, added] = index.try_emplace({s.level, s.streak}, size());
        if (added) states_.push_back(s);
        return it->second;
    };
    start_ = find(start);
    // Breadth-first: states_ grows while it is walked.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const ProcessState s = states_[i];
        const double p = successChance(jgcgl(s.level) + s.streak);
        int failed = s.level;
        jgshibai(failed);
        // Outcomes that cannot happen lead nowhere new; keep them out so the
        // state set stays the reachable one.
        const int up = p > 0 ? find({jgNext(s.level), nextStreak(s.streak, true)}) : kTarget;
        const int down = p < 1 ? find({failed, nextStreak(s.streak, false)}) : kTarget;
        success_.push_back(p);
        onSuccess_.push_back(up);
        onFailure_.push_back(down);
    }
}

ProcessMeans processMeans(const ProcessChain& chain) {
    const int n = chain.size();
    if (chain.start() == ProcessChain::kTarget) return {};
    const auto un = at(n);
    std::vector<double> a(un * un, 0.0);
    std::vector<double> b(un * 3, 0.0);
    for (int i = 0; i < n; ++i) {
        const auto row = at(i) * un;
        a[row + at(i)] += 1.0;
        const double p = chain.success(i);
        if (p > 0 && chain.onSuccess(i) != ProcessChain::kTarget) a[row + at(chain.onSuccess(i))] -= p;
        if (p < 1) a[row + at(chain.onFailure(i))] -= 1.0 - p;
        const int level = chain.state(i).level;
        b[at(i) * 3 + 0] = 1.0;
        b[at(i) * 3 + 1] = jgGold(level);
        b[at(i) * 3 + 2] = jgStones(level);
    }
    const auto x = solveLinear(std::move(a), std::move(b), un, 3);
    const auto s = at(chain.start()) * 3;
    return {x[s], x[s + 1], x[s + 2]};
}

Distribution attemptsDistribution(const ProcessChain& chain) {
    Distribution d;
    if (chain.start() == ProcessChain::kTarget) {
        d.pmf = {1.0};
        return d;
    }
    // Attempts are taken kBlock at a time. Row i of `ahead` says where mass
    // in state i stands kBlock attempts later (n columns) and at which of
    // those attempts it reached the target (kBlock columns), so that a block
    // is one pass of multiply-adds over contiguous rows rather than kBlock
    // passes of scattered ones.
    constexpr std::size_t kBlock = 64;
    const std::size_t n = at(chain.size());
    const std::size_t width = n + kBlock;
    std::vector<double> p(n), q(n);
    std::vector<std::size_t> up(n), down(n);
    std::vector<bool> finishes(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int s = static_cast<int>(i);
        p[i] = chain.success(s);
        q[i] = 1.0 - p[i];
        finishes[i] = p[i] > 0 && chain.onSuccess(s) == ProcessChain::kTarget;
        up[i] = p[i] > 0 && !finishes[i] ? at(chain.onSuccess(s)) : i;
        down[i] = q[i] > 0 ? at(chain.onFailure(s)) : i;
    }
    const auto weightUp = [&](std::size_t i) { return finishes[i] ? 0.0 : p[i]; };

    // Where mass stands after k attempts, from each state: one attempt from i,
    // then k - 1 from where it went.
    std::vector<double> now(n * n, 0.0), then(n * n);
    for (std::size_t i = 0; i < n; ++i) now[i * n + i] = 1.0;
    for (std::size_t k = 0; k < kBlock; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            const double* u = &now[up[i] * n];
            const double* v = &now[down[i] * n];
            const double wu = weightUp(i), wv = q[i];
            double* row = &then[i * n];
            for (std::size_t j = 0; j < n; ++j) row[j] = wu * u[j] + wv * v[j];
        }
        std::swap(now, then);
    }
    // The chance of reaching the target at exactly attempt t, from each state.
    std::vector<double> ahead(n * width);
    std::vector<double> hit(n), hitNext(n);
    for (std::size_t i = 0; i < n; ++i) hit[i] = finishes[i] ? p[i] : 0.0;
    for (std::size_t t = 0; t < kBlock; ++t) {
        for (std::size_t i = 0; i < n; ++i) ahead[i * width + n + t] = hit[i];
        for (std::size_t i = 0; i < n; ++i) hitNext[i] = weightUp(i) * hit[up[i]] + q[i] * hit[down[i]];
        std::swap(hit, hitNext);
    }
    for (std::size_t i = 0; i < n; ++i) std::copy_n(&now[i * n], n, &ahead[i * width]);

    std::vector<double> mass(n, 0.0), out(width);
    mass[at(chain.start())] = 1.0;
    d.pmf.push_back(0.0);
    for (;;) {
        std::fill(out.begin(), out.end(), 0.0);
        // Four rows per pass: four multiply-adds for each store.
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const double m0 = mass[i], m1 = mass[i + 1], m2 = mass[i + 2], m3 = mass[i + 3];
            const double* r0 = &ahead[i * width];
            const double* r1 = r0 + width;
            const double* r2 = r1 + width;
            const double* r3 = r2 + width;
            for (std::size_t j = 0; j < width; ++j)
                out[j] += (m0 * r0[j] + m1 * r1[j]) + (m2 * r2[j] + m3 * r3[j]);
        }
        for (; i < n; ++i) {
            const double* row = &ahead[i * width];
            for (std::size_t j = 0; j < width; ++j) out[j] += mass[i] * row[j];
        }
        std::copy_n(out.begin(), n, mass.begin());
        d.pmf.insert(d.pmf.end(), out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
        if (std::accumulate(mass.begin(), mass.end(), 0.0) < kCutOff) break;
    }
    dropTrailingZeros(d.pmf);
    return d;
}

namespace {

// The distribution of a per-attempt cost summed over the way, settled in
// order of the amount spent: a ring of slots, one per amount still ahead.
// Attempts that cost nothing (万年玄石 below level 3) move mass within a
// slot; they only climb levels 0 to 2 or lengthen a failure run there, so
// the slot empties after a few passes.
Distribution spendDistribution(const ProcessChain& chain, int (*costOf)(int level)) {
    Distribution d;
    int unit = 0;
    for (int level = 0; level <= kProcessingCap; ++level) unit = std::gcd(unit, costOf(level));
    d.unit = unit;
    if (chain.start() == ProcessChain::kTarget) {
        d.pmf = {1.0};
        return d;
    }
    // Flat arrays, with one extra column per slot for mass that reached the
    // target: it is read out when its slot's amount comes up.
    const std::size_t n = at(chain.size());
    const std::size_t width = n + 1;
    std::vector<std::size_t> cost(n), up(n), down(n);
    std::vector<double> p(n), q(n);
    std::size_t widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int s = static_cast<int>(i);
        cost[i] = at(costOf(chain.state(s).level) / unit);
        widest = std::max(widest, cost[i]);
        p[i] = chain.success(s);
        q[i] = 1.0 - p[i];
        up[i] = chain.onSuccess(s) == ProcessChain::kTarget ? n : at(chain.onSuccess(s));
        down[i] = chain.onFailure(s) == ProcessChain::kTarget ? n : at(chain.onFailure(s));
    }
    const std::size_t slots = widest + 1;
    std::vector<double> ring(slots * width, 0.0);
    ring[at(chain.start())] = 1.0;
    for (std::size_t g = 0;; ++g) {
        double* here = ring.data() + (g % slots) * width;
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = 0; i < n; ++i) {
                const double m = here[i];
                if (m == 0.0) continue;
                here[i] = 0.0;
                again = again || cost[i] == 0;
                double* there = ring.data() + ((g + cost[i]) % slots) * width;
                there[up[i]] += m * p[i];
                there[down[i]] += m * q[i];
            }
        }
        d.pmf.push_back(here[n]);
        here[n] = 0.0;
        if (g % slots == 0 && std::accumulate(ring.begin(), ring.end(), 0.0) < kCutOff) break;
    }
    dropTrailingZeros(d.pmf);
    return d;
}

}  // namespace

Distribution goldDistribution(const ProcessChain& chain) { return spendDistribution(chain, jgGold); }

Distribution stonesDistribution(const ProcessChain& chain) { return spendDistribution(chain, jgStones); }

std::array<double, kMaxProcessingGrade + 1> hiddenGradeChances(const ProcessChain& chain, int startGrade) {
    std::array<double, kMaxProcessingGrade + 1> out{};
    out[0] = 1.0;
    const double h = hiddenChance();
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        if (startGrade >= g) {
            out[at(g)] = 1.0;
            continue;
        }
        if (chain.start() == ProcessChain::kTarget) continue;
        // Unknowns x(i, k): the chance of reaching grade g from state i with
        // grade k < g. Reaching g absorbs with value 1, the target with 0.
        const int n = chain.size();
        const std::size_t size = at(n) * at(g);
        std::vector<double> a(size * size, 0.0), b(size, 0.0);
        const auto var = [&](int i, int k) { return at(i) * at(g) + at(k); };
        for (int i = 0; i < n; ++i) {
            const int level = chain.state(i).level;
            const double p = chain.success(i);
            int failed = level;
            jgshibai(failed);
            for (int k = 0; k < g; ++k) {
                const std::size_t row = var(i, k);
                a[row * size + row] += 1.0;
                // Adds weight w of landing in state j with grade k2.
                const auto land = [&](double w, int j, int k2) {
                    if (w == 0.0) return;
                    if (k2 >= g) {
                        b[row] += w;
                    } else if (j != ProcessChain::kTarget) {
                        a[row * size + var(j, k2)] -= w;
                    }
                };
                if (p > 0) {
                    const int up = chain.onSuccess(i);
                    if (jgNext(level) >= kHiddenGradeFrom) {
                        land(p * h, up, std::min(k + 1, kMaxProcessingGrade));
                        land(p * (1.0 - h), up, k);
                    } else {
                        land(p, up, k);
                    }
                }
                if (p < 1) {
                    const int down = chain.onFailure(i);
                    if (failed >= kHiddenGradeFrom) {
                        land((1.0 - p) * h, down, 1);
                        land((1.0 - p) * (1.0 - h), down, 0);
                    } else {
                        land(1.0 - p, down, k);
                    }
                }
            }
        }
        const auto x = solveLinear(std::move(a), std::move(b), size, 1);
        out[at(g)] = x[var(chain.start(), std::min(startGrade, g - 1))];
    }
    return out;
}

ProcessOdds processOdds(ProcessState start, int target) {
    const ProcessChain chain(start, target);
    return {processMeans(chain), attemptsDistribution(chain), goldDistribution(chain),
            stonesDistribution(chain), hiddenGradeChances(chain)};
}

Luck luckOf(const Distribution& d, std::int64_t spent) {
    const double atMost = std::min(1.0, d.cdf(spent));
    return {atMost, std::max(0.0, 1.0 - atMost)};
}

}  // namespace furnace::odds
