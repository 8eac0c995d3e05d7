/*
 * Solves dense linear systems on copies of its arguments, eliminating below each pivot and then
 * back-substituting each right-hand column.
 */
#include "odds/linear.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace furnace::odds {

std::vector<double> solveLinear(std::vector<double> a, std::vector<double> b, std::size_t n, std::size_t k) {
    if (a.size() != n * n || b.size() != n * k) std::abort();
    for (std::size_t col = 0; col < n; ++col) {
        // Partial pivoting swaps up the row with the largest magnitude in this column, so every
        // multiplier f below has magnitude at most 1.
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r) {
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col])) pivot = r;
        }
        // A zero pivot after that search means the column is zero from here down, and the process
        // aborts rather than divide by it.
        if (a[pivot * n + col] == 0.0) std::abort();
        if (pivot != col) {
            for (std::size_t c = 0; c < n; ++c) std::swap(a[pivot * n + c], a[col * n + c]);
            for (std::size_t c = 0; c < k; ++c) std::swap(b[pivot * k + c], b[col * k + c]);
        }
        const double inv = 1.0 / a[col * n + col];
        for (std::size_t r = col + 1; r < n; ++r) {
            const double f = a[r * n + col] * inv;
            if (f == 0.0) continue;
            for (std::size_t c = col; c < n; ++c) a[r * n + c] -= f * a[col * n + c];
            for (std::size_t c = 0; c < k; ++c) b[r * k + c] -= f * b[col * k + c];
        }
    }
    std::vector<double> x(n * k);
    for (std::size_t row = n; row-- > 0;) {
        for (std::size_t c = 0; c < k; ++c) {
            double s = b[row * k + c];
            for (std::size_t j = row + 1; j < n; ++j) s -= a[row * n + j] * x[j * k + c];
            x[row * k + c] = s / a[row * n + row];
        }
    }
    return x;
}

}  // namespace furnace::odds
