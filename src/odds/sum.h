#pragma once

#include <cstddef>
#include <cstring>

namespace furnace::odds {

// Two doubles at a time: the compilers' generic vectors become SSE2 on
// x86-64 and NEON on arm64, where the plain loop is left scalar by the
// vectoriser's cost model.
using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));

// The sum of n doubles in four running sums: one sum would wait on each add
// before the next, and the distributions' sums run over millions of them.
inline double sumOf(const double* from, std::size_t n) {
    DoublePair a = {0.0, 0.0}, b = {0.0, 0.0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        DoublePair x, y;
        std::memcpy(&x, from + i, sizeof x);
        std::memcpy(&y, from + i + 2, sizeof y);
        a += x;
        b += y;
    }
    double sum = (a[0] + b[0]) + (a[1] + b[1]);
    for (; i < n; ++i) sum += from[i];
    return sum;
}

}  // namespace furnace::odds
