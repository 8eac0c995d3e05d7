#include "odds/process_chain.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "model/processing.h"

namespace furnace::odds {
namespace {

double successChance(int threshold) { return std::clamp(threshold, 0, 100) / 100.0; }

}  // namespace

ProcessChain::ProcessChain(ProcessState start, int target, int pieces) : target_(target), pieces_(pieces) {
    if (target < 0 || target > kProcessingCap || start.level < 0 || start.level > kProcessingCap ||
        pieces < 1)
        std::abort();
    if (start.level >= target && pieces == 1) return;

    std::map<std::tuple<int, int, int>, int> index;
    std::vector<int> pieceOf;  // the piece of each state, counted from 0
    // A piece at the target hands over to the next one, which starts at +0;
    // a target of 0 is reached by every piece at once.
    const auto find = [&](int piece, ProcessState s) {
        for (; s.level >= target_; s.level = 0) {
            if (++piece == pieces_ || target_ == 0) return kTarget;
        }
        const auto [it, added] = index.try_emplace({piece, s.level, s.streak}, size());
        if (added) {
            states_.push_back(s);
            pieceOf.push_back(piece);
        }
        return it->second;
    };
    start_ = find(0, start);
    // Breadth-first: states_ grows while it is walked.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const ProcessState s = states_[i];
        const int piece = pieceOf[i];
        const double p = successChance(jgcgl(s.level) + s.streak);
        int failed = s.level;
        jgshibai(failed);
        // Outcomes that cannot happen lead nowhere new; keep them out so the
        // state set stays the reachable one.
        const int up = p > 0 ? find(piece, {jgNext(s.level), nextStreak(s.streak, true)}) : kTarget;
        const int down = p < 1 ? find(piece, {failed, nextStreak(s.streak, false)}) : kTarget;
        success_.push_back(p);
        onSuccess_.push_back(up);
        onFailure_.push_back(down);
    }
}

}  // namespace furnace::odds
