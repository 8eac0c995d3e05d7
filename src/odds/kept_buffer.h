#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace furnace::odds {

// Memory for doubles that comes zeroed from the system (calloc: large
// blocks are fresh pages, zeroed as each is first touched), and whose
// elements are not written again when the vector grows within it.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    explicit ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // An element made without a value keeps what the memory holds: zero
    // from calloc, else whatever its owner wrote (KeptBuffer zeroes it).
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};
using Doubles = std::vector<double, ZeroedAllocator<double>>;

// A buffer of doubles taken from those earlier ones handed back, else made.
// The distributions' buffers are megabytes: zeroing a kept one costs a
// fraction of a millisecond; a fresh one comes from the system zeroed, its
// pages faulted in as they are first used rather than all at once (tens of
// milliseconds for tens of megabytes on some machines, too long for one
// step of work sliced between a game's ticks). A few are kept, up to a
// bound on their bytes, for any thread.
class KeptBuffer {
public:
    KeptBuffer() = default;
    // n zeroed doubles.
    explicit KeptBuffer(std::size_t n);
    KeptBuffer(KeptBuffer&& o) noexcept;
    KeptBuffer& operator=(KeptBuffer&& o) noexcept;
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;
    ~KeptBuffer();

    double* data() { return v_.data(); }
    const double* data() const { return v_.data(); }
    std::size_t size() const { return v_.size(); }
    double& operator[](std::size_t i) { return v_[i]; }
    const double& operator[](std::size_t i) const { return v_[i]; }
    // For entries that grow as they are settled; its capacity is what is kept.
    Doubles& values() { return v_; }
    const Doubles& values() const { return v_; }

private:
    void giveBack() noexcept;
    Doubles v_;
};

}  // namespace furnace::odds
