#include "odds/kept_buffer.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace furnace::odds {
namespace {

// What is kept: a grid's two rings and the processing's rows and entries
// for both branches, and no more than this many bytes in all, so that one
// long distribution does not hold its memory for good.
constexpr std::size_t kKeptBuffers = 6;
constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

std::size_t bytesOf(const Doubles& v) { return v.capacity() * sizeof(double); }

struct Kept {
    std::mutex m;
    std::vector<Doubles> buffers;
    std::size_t bytes = 0;

    // Never destroyed: a buffer held by a static object may be handed back
    // after it would be.
    static Kept& get() {
        static Kept& kept = *new Kept;
        return kept;
    }
    // Room made once, so that handing a buffer back allocates nothing.
    Kept() { buffers.reserve(kKeptBuffers + 1); }
};

}  // namespace

KeptBuffer::KeptBuffer(std::size_t n) {
    Kept& kept = Kept::get();
    {
        const std::lock_guard<std::mutex> lock(kept.m);
        // The smallest kept one that holds n; one that does not would be
        // copied as it grew, dearer than fresh memory.
        auto best = kept.buffers.end();
        for (auto b = kept.buffers.begin(); b != kept.buffers.end(); ++b) {
            if (b->capacity() >= n && (best == kept.buffers.end() || b->capacity() < best->capacity()))
                best = b;
        }
        if (best != kept.buffers.end()) {
            kept.bytes -= bytesOf(*best);
            v_ = std::move(*best);
            kept.buffers.erase(best);
        }
    }
    const bool reused = v_.capacity() > 0;
    v_.resize(n);
    if (reused) std::fill(v_.begin(), v_.end(), 0.0);
}

KeptBuffer::KeptBuffer(KeptBuffer&& o) noexcept : v_(std::exchange(o.v_, {})) {}

KeptBuffer& KeptBuffer::operator=(KeptBuffer&& o) noexcept {
    if (this != &o) {
        giveBack();
        v_ = std::exchange(o.v_, {});
    }
    return *this;
}

KeptBuffer::~KeptBuffer() { giveBack(); }

void KeptBuffer::giveBack() noexcept {
    Doubles v = std::exchange(v_, {});
    if (v.capacity() == 0 || bytesOf(v) > kKeptBytes) return;
    Kept& kept = Kept::get();
    const std::lock_guard<std::mutex> lock(kept.m);
    kept.bytes += bytesOf(v);
    kept.buffers.push_back(std::move(v));
    // The smallest go first: the large ones are the dear ones to make.
    while (kept.buffers.size() > kKeptBuffers || kept.bytes > kKeptBytes) {
        const auto smallest =
            std::min_element(kept.buffers.begin(), kept.buffers.end(),
                             [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        kept.bytes -= bytesOf(*smallest);
        kept.buffers.erase(smallest);
    }
}

}  // namespace furnace::odds
