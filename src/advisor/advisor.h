#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "advisor/content.h"
#include "advisor/figures.h"
#include "advisor/input.h"
#include "odds/budget_figures.h"
#include "odds/punch_odds.h"

namespace furnace::advisor {

// The advisor's heart, without a toolkit: the content for each state of the
// game, every figure exact from the odds engine. It never draws a roll and
// never touches the game. Figures are kept by the inputs they depend on, so
// a state seen before costs a look-up and an unchanged one nothing.
class Advisor {
public:
    const AdvisorContent& update(const AdvisorInput& in);
    // Works out ahead what any fresh piece needs at this streak correction
    // (the figures from +0, each family's cheapest plan and its first hole),
    // so that choosing the first piece costs a look-up.
    void prepare(int streak);
    // One part of those figures: the spread of one quantity from +0 to one
    // target, each a few milliseconds of work at most.
    void prepareSpread(int streak, int target, Quantity q);

    // The budget figures are worked out a slice at a time after update()
    // asked for them: whether some are being worked out, and up to `steps`
    // small steps of that work (each a few milliseconds at most). True when
    // the work finished: the next update() shows them.
    bool working() const { return working_.has_value(); }
    bool work(std::size_t steps);

private:
    // The piece in hand, a goal and prices: what its odds are worked out for.
    struct GoalKey {
        odds::PieceState state;
        odds::Goal goal;
        odds::Prices prices;
        friend bool operator==(const GoalKey&, const GoalKey&) = default;
    };
    struct BudgetWork {
        GoalKey key;
        std::shared_ptr<const odds::PieceOdds> odds;
        std::shared_ptr<odds::BudgetOdds> budget;
        std::int64_t steppedFor = 0;  // the budget its distribution was stepped at least as far as
        // Its figures, worked out a few a step once the distribution is
        // done; the chance within another budget is read when asked.
        std::shared_ptr<odds::FigureSteps> figures;
    };
    const odds::PieceOdds& pieceOdds(const GoalKey& key);
    // The budget figures for a key when they are worked out, else the work
    // on them begun (or carried on).
    Figures::Budget budgetOf(const GoalKey& key, std::int64_t budget);

    // The values of the last `Size` keys asked for.
    template <class Key, class Value, std::size_t Size>
    class Memo {
        static_assert(Size > 0);

    public:
        template <class Make>
        const Value& get(const Key& key, Make make) {
            ++clock_;
            Slot* oldest = slots_.data();
            for (Slot& s : slots_) {
                if (s.used != 0 && s.key == key) {
                    s.used = clock_;
                    return s.value;
                }
                if (s.used < oldest->used) oldest = &s;
            }
            *oldest = {key, make(), clock_};
            return oldest->value;
        }

    private:
        struct Slot {
            Key key{};
            Value value{};
            std::uint64_t used = 0;  // 0 while empty
        };
        std::array<Slot, Size> slots_{};
        std::uint64_t clock_ = 0;
    };

    ProcessingFigures processingOf(int level, int streak, int grade);

    std::optional<AdvisorInput> last_;
    AdvisorContent content_;
    Memo<std::tuple<int, int, int>, ProcessingFigures, 64> processing_;  // level, streak, grade
    Memo<std::tuple<int, int, int, Quantity>, Spread, 16> spreads_;      // level, streak, target
    Memo<GoalKey, std::shared_ptr<const odds::PieceOdds>, 8> pieces_;
    Memo<std::tuple<bool, int, int, int, std::int64_t>, std::optional<LuckFigures>, 4> luck_;
    std::optional<BudgetWork> working_;
    std::vector<BudgetWork> budgets_;  // done, the latest last
};

}  // namespace furnace::advisor
