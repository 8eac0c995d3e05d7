#pragma once

#include <cstddef>
#include <vector>

namespace furnace::odds {

// Solves A X = B for a dense n x n matrix A (row-major) and k right-hand
// sides B (n x k, row-major) by Gaussian elimination with partial pivoting.
// Returns X in the layout of B. The chains solved here are absorbing, so
// I - Q is non-singular and well conditioned.
std::vector<double> solveLinear(std::vector<double> a, std::vector<double> b, std::size_t n, std::size_t k);

}  // namespace furnace::odds
