#pragma once

// The distribution of a punching total X on a grid of `unit` coins, every
// attempt's cost rounded down or up to whole cells (budget.h says why).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "odds/kept_buffer.h"

namespace furnace::odds {

// The two fates of the piece in hand: it gets the goal's holes, or it is
// lost and fresh pieces are punched in its place.
enum Fate : std::size_t { kPieceKept = 0, kPieceLost = 1 };

// One kind of punching attempt: the piece's own next holes, then those of
// the fresh pieces that replace it.
struct PunchAttempt {
    std::int64_t gold;
    double stay, up, down;  // failure that keeps the piece, success, destruction
    int upTo;               // the next attempt's index, or -1 - fate once the piece is full
    int downTo;             // the first fresh hole
};

// A fate's cumulative distribution of X a stride of cells apart: at the
// first cell of each stride, below every cell of it (for the low bound), and
// at the last, above every cell of it (for the high one). The sums over Z
// read it a bin's step apart, which is a stride; all else reads the sample
// on the safe side of its cell.
struct Samples {
    std::vector<double> first, last;
};

// Cells are settled a block at a time, the block no wider than the cheapest
// attempt, so that nothing pushed from a block lands in it. Each kind of
// attempt keeps a ring of cells from the block being settled to the
// farthest any attempt can push into it, and so does each fate for what has
// got the goal's holes: most rings are short, the cheap holes', and stay in
// the cache. Only the samples of the fates are kept, and they grow as the
// grid is stepped: the whole distribution, cell by cell, would be tens of
// megabytes of fresh memory, slower to come by than the sums themselves.
class PunchGrid {
public:
    // `up`: every cost rounded up rather than down. The samples kept are
    // those its bounds read: the first of each stride for a low bound
    // (`low`), the last for a high one (`high`). `cells`: about how far it
    // will be stepped, to make room for the samples once.
    PunchGrid(const std::vector<PunchAttempt>& attempts, std::int64_t unit, bool up, bool low, bool high,
              std::size_t stride, std::size_t cells);

    // Settles the next block of cells: what stands in each kind of attempt
    // there makes its attempt, paying its cost in cells.
    void step();

    std::size_t settled() const { return x_; }  // cells below this are complete
    double onTheWay() const;                    // the mass that has not got the goal's holes yet

    // The fate's samples as far as anything has landed, handed out; the
    // cells past settled() hold only what has landed there so far, less
    // than they will. give() takes them back to step further.
    Samples take(Fate f);
    void give(Fate f, Samples s);

private:
    struct Out {
        std::size_t ring;
        double w;
    };
    struct Node {
        std::size_t lag;
        Out outs[3];  // the outcomes that can happen
        std::size_t count;
        double absorbs;  // the chance that an attempt gets the goal's holes
    };
    struct Ring {
        std::size_t start, size;  // a whole number of blocks
    };

    // The block being settled in a ring (a block never wraps round one).
    double* block(std::size_t r) { return &rings_[ringOf_[r].start + x_ % ringOf_[r].size]; }
    // Adds the whole strides of `cells` to the samples, after the mass
    // `before`, and drops them from `cells`; returns the mass with them.
    double fold(std::vector<double>& cells, double before, Samples& s) const;

    std::vector<Node> nodes_;
    std::size_t stride_ = 1;
    bool low_, high_;
    std::size_t block_ = 1;             // cells settled a step
    std::vector<Ring> ringOf_;          // one per kind of attempt, then one per fate
    KeptBuffer rings_;                  // the rings one after another
    bool reached_[2] = {false, false};  // whether anything gets the goal's holes in the fate
    std::vector<double> pending_[2];    // complete cells short of a whole stride
    double sampled_[2] = {0, 0};        // the mass of the cells in the samples
    Samples samples_[2];
    std::size_t complete_[2] = {0, 0};  // the samples of whole strides of complete cells, when handed out
    std::size_t x_ = 0;
    double absorbed_ = 0;  // the mass that has got the goal's holes
};

}  // namespace furnace::odds
