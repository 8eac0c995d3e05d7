#pragma once

#include <array>
#include <cstdlib>

namespace furnace {

// An array addressed the way the game addresses it: piece numbers 1..21,
// material tiers 1..7, frames 0..9. There is no element outside [Lo, Hi];
// an index out of range is a programming error and stops the program at
// once rather than corrupting a neighbouring value.
template <class T, int Lo, int Hi>
struct Indexed {
    static_assert(Lo <= Hi);
    static constexpr int first = Lo;
    static constexpr int last = Hi;

    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> items{};

    constexpr T& operator()(int i) { return items[slot(i)]; }
    constexpr const T& operator()(int i) const { return items[slot(i)]; }

    constexpr void fill(const T& value) { items.fill(value); }
    friend constexpr bool operator==(const Indexed&, const Indexed&) = default;

private:
    static constexpr std::size_t slot(int i) {
        if (i < Lo || i > Hi) std::abort();
        return static_cast<std::size_t>(i - Lo);
    }
};

}  // namespace furnace
