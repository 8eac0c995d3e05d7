// The advisor beside a real game: it never draws a roll and never changes
// the game, whether it is open, closed or toggled at every step.
#include <gtest/gtest.h>

#include <random>

#include "advisor/advisor.h"
#include "advisor/game_view.h"
#include "flow/wiring.h"
#include "game_fixture.h"

namespace furnace {
namespace {

using Played = GameOn<SeededSource>;

// The same player on two windows: clicks on whatever control would take
// them, and waits. After every event one window's advisor is asked.
TEST(AdvisorBesideTheGame, NeverDrawsARollNorChangesTheGame) {
    for (const int toggleEvery : {1, 3, 0}) {  // 0: the advisor stays open
        SCOPED_TRACE("toggled every " + std::to_string(toggleEvery));
        Played plain(99U), advised(99U);
        advisor::Advisor advisor;
        bool open = true;
        std::mt19937_64 player(7);
        for (int event = 0; event < 3000 && !plain.form().w.closed(); ++event) {
            if (player() % 4 == 0) {
                const auto ms = static_cast<std::int64_t>(player() % 2000);
                plain.wait(ms);
                advised.wait(ms);
            } else {
                std::vector<Point> targets;
                const Window& w = plain.form().w;
                for (std::size_t i = 0; i < w.controls().size(); ++i) {
                    const auto& c = w.controls()[i];
                    const auto id = static_cast<ControlId>(i);
                    if (!c.shown || !c.enabled || !c.def->clickable || c.def->name == "cx") continue;
                    const Point at = w.centre(id);
                    if (w.hitTest(at.x, at.y) == id) targets.push_back(at);
                }
                if (targets.empty()) continue;
                const Point at = targets[player() % targets.size()];
                plain.pressAt(at.x, at.y);
                advised.pressAt(at.x, at.y);
            }
            if (toggleEvery != 0 && event % toggleEvery == 0) open = !open;
            if (open) advisor.update(advisor::inputOf(advised.form()));
            SCOPED_TRACE("event " + std::to_string(event));
            expectSameGame(plain.form(), advised.form());
            if (HasFailure()) return;
            ASSERT_EQ(plain.rng.draw(), advised.rng.draw()) << "both sources at the same draw";
        }
    }
}

}  // namespace
}  // namespace furnace
