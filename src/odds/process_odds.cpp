#include "odds/process_odds.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "model/hidden.h"
#include "odds/linear.h"
#include "odds/spend.h"

namespace furnace::odds {
namespace {

void dropTrailingZeros(std::vector<double>& pmf) {
    while (pmf.size() > 1 && pmf.back() == 0.0) pmf.pop_back();
}

double hiddenChance() { return static_cast<double>(kProcessingHiddenChance) / 100.0; }

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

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

double meansCost(const ProcessMeans& m, const Prices& prices) {
    return estimateAt(prices, {}, m.gold, m.stones, 0);
}

Distribution attemptsDistribution(const ProcessChain& chain, Extent extent) {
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
    double reached = 0;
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
        reached = std::accumulate(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), reached);
        if (headDone(extent, reached, d.pmf.size())) break;
        if (std::accumulate(mass.begin(), mass.end(), 0.0) < kCutOff) break;
    }
    dropTrailingZeros(d.pmf);
    return d;
}

namespace {

Distribution spendDistribution(const ProcessChain& chain, int (*costOf)(int level), const Extent& extent) {
    Distribution d;
    int unit = 0;
    for (int level = 0; level <= kProcessingCap; ++level) unit = std::gcd(unit, costOf(level));
    d.unit = unit;
    if (chain.start() == ProcessChain::kTarget) {
        d.pmf = {1.0};
        return d;
    }
    std::vector<std::size_t> cost(at(chain.size()));
    for (std::size_t i = 0; i < cost.size(); ++i) {
        cost[i] = at(costOf(chain.state(static_cast<int>(i)).level) / unit);
    }
    Extent inUnits = extent;
    inUnits.through = extent.through / unit;
    d.pmf = spendPmf(chain, cost, inUnits);
    return d;
}

}  // namespace

Distribution goldDistribution(const ProcessChain& chain, Extent extent) {
    return spendDistribution(chain, jgGold, extent);
}

Distribution stonesDistribution(const ProcessChain& chain, Extent extent) {
    return spendDistribution(chain, jgStones, extent);
}

namespace {

// The chance of reaching grade g or more for every state at level 10 or
// more and every grade k below g, as an affine function of the reset
// values u(d) = h x(d, 1) + (1 - h) x(d, 0) of the states d that a failure
// lands in (column 0 holds the constant, column 1 + c the weight of the
// landing state in column c). Every attempt up there takes the hidden roll
// and a failure wipes the grade, so the grade before a failure never
// matters; a success only climbs, so taking the states from the highest
// level down finds every successor already written.
class HighGrades {
public:
    HighGrades(const ProcessChain& chain, int g) : g_(at(g)), column_(at(chain.size()), kNone) {
        std::vector<int> high;
        for (int i = 0; i < chain.size(); ++i) {
            if (chain.state(i).level >= kHiddenGradeFrom) high.push_back(i);
        }
        std::stable_sort(high.begin(), high.end(),
                         [&](int a, int b) { return chain.state(a).level > chain.state(b).level; });
        for (const int i : high) {
            if (chain.success(i) < 1 && column_[at(chain.onFailure(i))] == kNone) {
                column_[at(chain.onFailure(i))] = landings_.size();
                landings_.push_back(chain.onFailure(i));
            }
        }
        width_ = landings_.size() + 1;
        affine_.assign(at(chain.size()) * g_ * width_, 0.0);
        const double h = hiddenChance();
        for (const int i : high) {
            const double p = chain.success(i);
            for (std::size_t k = 0; k < g_; ++k) {
                double* x = row(i, k);
                if (p > 0) {
                    land(x, p * h, chain.onSuccess(i), k + 1);
                    land(x, p * (1.0 - h), chain.onSuccess(i), k);
                }
                if (p < 1) x[1 + column_[at(chain.onFailure(i))]] += 1.0 - p;
            }
        }
        // u(d) = h V(d, 1) + (1 - h) V(d, 0): a small dense system in the landings.
        const std::size_t m = landings_.size();
        std::vector<double> a(m * m, 0.0), b(m, 0.0), u(width_, 0.0);
        for (std::size_t c = 0; c < m; ++c) {
            std::fill(u.begin(), u.end(), 0.0);
            land(u.data(), h, landings_[c], 1);
            land(u.data(), 1.0 - h, landings_[c], 0);
            a[c * m + c] += 1.0;
            for (std::size_t e = 0; e < m; ++e) a[c * m + e] -= u[1 + e];
            b[c] = u[0];
        }
        reset_ = m > 0 ? solveLinear(std::move(a), std::move(b), m, 1) : std::vector<double>{};
    }

    // V(j, k): the chance from state j (level 10 or more, or the target)
    // with grade k.
    double value(int j, std::size_t k) const {
        if (k >= g_) return 1.0;
        if (j == ProcessChain::kTarget) return 0.0;
        const double* x = affine_.data() + (at(j) * g_ + k) * width_;
        double v = x[0];
        for (std::size_t c = 0; c < reset_.size(); ++c) v += x[1 + c] * reset_[c];
        return v;
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    double* row(int i, std::size_t k) { return affine_.data() + (at(i) * g_ + k) * width_; }

    // Adds w V(j, k) to the affine value x.
    void land(double* x, double w, int j, std::size_t k) {
        if (w == 0.0) return;
        if (k >= g_) {
            x[0] += w;
        } else if (j != ProcessChain::kTarget) {
            const double* from = row(j, k);
            for (std::size_t c = 0; c < width_; ++c) x[c] += w * from[c];
        }
    }

    std::size_t g_;
    std::size_t width_ = 1;
    std::vector<std::size_t> column_;  // of each landing state, kNone for the others
    std::vector<int> landings_;
    std::vector<double> affine_;
    std::vector<double> reset_;
};

}  // namespace

std::array<double, kMaxProcessingGrade + 1> hiddenGradeChances(const ProcessChain& chain, int startGrade) {
    if (chain.pieces() != 1) std::abort();
    std::array<double, kMaxProcessingGrade + 1> out{};
    out[0] = 1.0;
    const double h = hiddenChance();
    // Below level 10 nothing rolls and a failure stays below 10, so a start
    // down there keeps its grade until a success arrives at 10: one linear
    // system over the low states, with the high states' chances as bounds.
    std::vector<int> low;
    std::vector<std::size_t> lowIndex(at(chain.size()));
    for (int i = 0; i < chain.size(); ++i) {
        if (chain.state(i).level < kHiddenGradeFrom) {
            lowIndex[at(i)] = low.size();
            low.push_back(i);
        }
    }
    const std::size_t m = low.size();
    std::vector<double> lowSystem(m * m, 0.0);
    for (std::size_t r = 0; r < m; ++r) {
        const int i = low[r];
        lowSystem[r * m + r] += 1.0;
        if (chain.success(i) < 1)
            lowSystem[r * m + lowIndex[at(chain.onFailure(i))]] -= 1.0 - chain.success(i);
        const int up = chain.onSuccess(i);
        if (chain.success(i) > 0 && up != ProcessChain::kTarget && chain.state(up).level < kHiddenGradeFrom)
            lowSystem[r * m + lowIndex[at(up)]] -= chain.success(i);
    }
    for (int g = 1; g <= kMaxProcessingGrade; ++g) {
        if (startGrade >= g) {
            out[at(g)] = 1.0;
            continue;
        }
        if (chain.start() == ProcessChain::kTarget) continue;
        const HighGrades high(chain, g);
        const auto k0 = at(startGrade);
        if (chain.state(chain.start()).level >= kHiddenGradeFrom) {
            out[at(g)] = high.value(chain.start(), k0);
            continue;
        }
        std::vector<double> b(m, 0.0);
        for (std::size_t r = 0; r < m; ++r) {
            const int i = low[r];
            const double p = chain.success(i);
            const int up = chain.onSuccess(i);
            if (p == 0 || (up != ProcessChain::kTarget && chain.state(up).level < kHiddenGradeFrom)) continue;
            b[r] = jgNext(chain.state(i).level) >= kHiddenGradeFrom
                       ? p * (h * high.value(up, k0 + 1) + (1.0 - h) * high.value(up, k0))
                       : p * high.value(up, k0);
        }
        out[at(g)] = solveLinear(lowSystem, std::move(b), m, 1)[lowIndex[at(chain.start())]];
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
    const double same = std::max(0.0, atMost - std::min(1.0, d.cdf(spent - 1)));
    return {atMost, std::max(0.0, 1.0 - atMost), same};
}

}  // namespace furnace::odds
