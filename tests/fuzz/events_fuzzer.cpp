// libFuzzer target: the input's bytes become clicks, waits and the rolls of
// the game, and every invariant is checked after every event.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "model/roll.h"
#include "support/monkey.h"

namespace {

using namespace furnace;

// Rolls taken from the input, so the fuzzer steers luck as well as clicks.
class InputSource final : public RandomSource {
public:
    explicit InputSource(FuzzedDataProvider& in) : in_(in) {}
    float draw() override {
        return toUnitFloat(static_cast<std::uint64_t>(in_.ConsumeIntegral<std::uint32_t>()) << 32);
    }

private:
    FuzzedDataProvider& in_;
};

// A press on one of the advisor's settings.
Event setting(AdvisorAction action) {
    return {Event::AdvisorSetting, 0, 0,
            static_cast<std::int64_t>(action) - static_cast<std::int64_t>(AdvisorAction::FoldFirst)};
}

// How every game starts here. The budget figures are the advisor's heaviest
// work: a slice on every tick until they are done, afresh for every state of
// the piece. Left as a player first finds them (+10 and every hole, within
// 500 万) they took nearly all of this fuzzer's time; they have a fuzzer of
// their own (budget_fuzzer.cpp). Here their section starts folded: an input
// that unfolds it has them worked out slice by slice on the game's ticks, as
// a player would, towards +5 with no holes within 1 万 (a few steps a
// question) unless its own presses raise the goal or the budget.
void startGame(Monkey& monkey, const std::function<void(const Event&)>& apply) {
    for (int i = 0; i < 5; ++i) apply(setting(AdvisorAction::GoalLevelLower));
    for (int i = 0; i < kMostHoles; ++i) apply(setting(AdvisorAction::GoalHolesLower));
    while (monkey.session().advisorSettings().budget > odds::kLeastBudget)
        apply(setting(AdvisorAction::BudgetLower));
    apply(setting(advisorAction(AdvisorAction::FoldFirst, static_cast<int>(advisor::Section::Goal))));
    // The processing figures are worked out afresh for every level and
    // streak the piece passes through while the advisor shows: an input
    // shows it first, so that one that never does plays quickly.
    apply({Event::ToggleAdvisor, 0, 0, 0});
}

Event nextEvent(FuzzedDataProvider& in, const Form1& f) {
    switch (in.ConsumeIntegralInRange(0, 11)) {
        case 11:
            return {Event::AdvisorSetting, 0, 0, in.ConsumeIntegralInRange<std::int64_t>(0, 63)};
        case 8: {
            const double x = in.ConsumeIntegralInRange(0, kClientWidth - 1);
            const double y = in.ConsumeIntegralInRange(0, kClientHeight - 1);
            return {Event::FingerDown, x, y, in.ConsumeIntegralInRange<std::int64_t>(0, 60)};
        }
        case 9:
            return {Event::FingerUp, 0, 0, 0};
        case 10:
            return {Event::FingerMoved, 0, 0, 0};
        case 4:
            return {Event::RightClick, 0, 0, 0};
        case 5:
            return {Event::ToggleAdvisor, 0, 0, 0};
        case 6:
            return {Event::Speed, 0, 0, in.ConsumeIntegralInRange<std::int64_t>(0, 3)};
        case 7:
            return {Event::PlaceSuggested, 0, 0, 0};
        case 0:
            return {Event::Wait, 0, 0, in.ConsumeIntegralInRange<std::int64_t>(0, 3000)};
        case 1: {
            const double x = in.ConsumeIntegralInRange(0, kClientWidth - 1);
            const double y = in.ConsumeIntegralInRange(0, kClientHeight - 1);
            return {Event::Click, x, y, 0};
        }
        default: {
            // The middle of a shown control that takes clicks.
            std::vector<ControlId> shown;
            for (std::size_t i = 0; i < f.w.controls().size(); ++i) {
                const auto& c = f.w.controls()[i];
                if (c.shown && c.def->clickable) shown.push_back(static_cast<ControlId>(i));
            }
            if (shown.empty()) return {Event::Wait, 0, 0, 150};
            const Point at = f.w.centre(shown[in.ConsumeIntegralInRange<std::size_t>(0, shown.size() - 1)]);
            return {Event::Click, at.x, at.y, 0};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    InputSource rng(in);
    // The advisor's figures depend only on the state they are for: kept
    // from one input to the next, most are computed once per run. An advisor
    // an input left working is replaced, so that each input pays for its own.
    static auto advisor = std::make_shared<advisor::Advisor>();
    if (advisor->working()) advisor = std::make_shared<advisor::Advisor>();
    Monkey monkey(rng, advisor);
    const std::function<void(const Event&)> apply = [&](const Event& e) {
        if (!monkey.apply(e)) {
            std::fprintf(stderr, "invariant broken: %s\n", monkey.failure()->c_str());
            std::abort();
        }
    };
    int games = 0;
    while (in.remaining_bytes() > 0) {
        if (monkey.games() != games) {
            games = monkey.games();
            startGame(monkey, apply);
        }
        const bool working = advisor->working();
        apply(nextEvent(in, monkey.form()));
        // Figures that came are shown, as a front end repaints the advisor then.
        if (working && !advisor->working() && monkey.session().advisorShown())
            monkey.session().advisorContent();
    }
    return 0;
}
