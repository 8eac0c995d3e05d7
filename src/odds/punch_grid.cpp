#include "odds/punch_grid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "odds/sum.h"

namespace furnace::odds {
namespace {

// Moves n cells of `from` to K outcomes (distinct rings), in one pass.
template <std::size_t K>
void settle(double* __restrict from, std::size_t n, const double (&w)[3], double* const (&to)[3]) {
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

}  // namespace

PunchGrid::PunchGrid(const std::vector<PunchAttempt>& attempts, std::int64_t unit, bool up, bool low,
                     bool high, std::size_t stride, std::size_t cells)
    : stride_(stride), low_(low), high_(high) {
    block_ = std::numeric_limits<std::size_t>::max();
    const std::size_t n = attempts.size();
    std::vector<std::size_t> farthest(n + 2, 0);  // the longest lag into each ring
    for (std::size_t j = 0; j < n; ++j) {
        const PunchAttempt& a = attempts[j];
        const auto lag = static_cast<std::size_t>(up ? (a.gold + unit - 1) / unit : a.gold / unit);
        if (lag == 0) std::abort();  // the grid is never coarser than the cheapest attempt
        block_ = std::min(block_, lag);
        Node node{lag, {}, 0, 0.0};
        // A fate's ring follows the attempts' rings.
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
        if (node.count == 0) std::abort();  // an attempt's chances add up to one
        nodes_.push_back(node);
    }
    std::size_t size = 0;
    for (std::size_t r = 0; r < n + 2; ++r) {
        ringOf_.push_back({size, block_ * (farthest[r] / block_ + 2)});
        size += ringOf_.back().size;
    }
    rings_ = KeptBuffer(size);
    rings_[0] = 1.0;
    for (const Fate f : {kPieceKept, kPieceLost}) {
        reached_[f] = farthest[n + f] > 0;
        if (!reached_[f]) continue;
        // The samples handed out run a ring further.
        const std::size_t samples = (cells + ringOf_[n + f].size) / stride_ + 2;
        if (low_) samples_[f].first.reserve(samples);
        if (high_) samples_[f].last.reserve(samples);
        pending_[f].reserve(stride_ + block_);
    }
}

double PunchGrid::onTheWay() const { return std::max(0.0, 1.0 - absorbed_); }

void PunchGrid::step() {
    for (std::size_t j = 0; j < nodes_.size(); ++j) {
        const Node& n = nodes_[j];
        double* from = block(j);
        if (n.absorbs > 0) absorbed_ += n.absorbs * sumOf(from, block_);
        // Where each outcome lands, and how far before its ring wraps.
        double* dest[3] = {};
        double* ring[3] = {};
        std::size_t wraps[3] = {};
        double w[3] = {};
        for (std::size_t k = 0; k < n.count; ++k) {
            const Ring& r = ringOf_[n.outs[k].ring];
            const std::size_t at = (x_ + n.lag) % r.size;
            ring[k] = &rings_[r.start];
            dest[k] = ring[k] + at;
            wraps[k] = std::min(block_, r.size - at);
            w[k] = n.outs[k].w;
        }
        // The block in pieces that wrap no ring, each in one pass.
        for (std::size_t done = 0; done < block_;) {
            std::size_t end = block_;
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
                case 1:
                    settle<1>(from + done, end - done, w, to);
                    break;
                default:
                    std::abort();  // every attempt has an outcome: its chances add up to one
            }
            done = end;
        }
    }
    // The block's cells of the fates are complete (nothing lands closer
    // than a block ahead): off their rings and into the samples.
    for (const Fate f : {kPieceKept, kPieceLost}) {
        if (!reached_[f]) continue;
        double* done = block(nodes_.size() + f);
        pending_[f].insert(pending_[f].end(), done, done + block_);
        std::fill(done, done + block_, 0.0);
        sampled_[f] = fold(pending_[f], sampled_[f], samples_[f]);
    }
    x_ += block_;
}

Samples PunchGrid::take(Fate f) {
    Samples s = std::move(samples_[f]);
    complete_[f] = std::max(s.first.size(), s.last.size());
    if (!reached_[f]) return s;
    // The cells past the samples: those pending, then the ring from the
    // block being settled on, read in place.
    const std::vector<double>& pending = pending_[f];
    const Ring& r = ringOf_[nodes_.size() + f];
    const double* ring = &rings_[r.start];
    const std::size_t at = x_ % r.size;
    const auto cell = [&](std::size_t i) {
        if (i < pending.size()) return pending[i];
        i -= pending.size();
        return i < r.size - at ? ring[at + i] : ring[i - (r.size - at)];
    };
    // Past the farthest cell anything can have reached, the ring is empty.
    std::size_t n = pending.size() + r.size;
    while (n > 0 && cell(n - 1) == 0.0) --n;
    double before = sampled_[f], within = 0;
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
    // Past the last stride, at least all that was stepped (give() drops it).
    if (low_) s.first.push_back(before);
    return s;
}

void PunchGrid::give(Fate f, Samples s) {
    if (low_) s.first.resize(complete_[f]);
    if (high_) s.last.resize(complete_[f]);
    samples_[f] = std::move(s);
}

// A stride's sum is apart from the running one, so that the adds that wait
// on one another are one a stride.
double PunchGrid::fold(std::vector<double>& cells, double before, Samples& s) const {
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

}  // namespace furnace::odds
