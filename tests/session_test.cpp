// The session as a front end drives it: actions at the front end's clock,
// the speed of auto runs changed mid-run, the game-over box, and the session
// kept as bytes.
#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game_fixture.h"
#include "panels/auto_processing.h"
#include "session/invariants.h"
#include "session/saved.h"
#include "support/monkey.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

// A staff on the processing panel, on seeded rolls.
struct Staff : GameOn<SeededSource> {
    explicit Staff(std::uint64_t seed) : GameOn<SeededSource>(seed) {
        press("kaishi");
        press("zhiye", 1);
        press("xzb", 1);
    }
    // To the run's end, then past the last flash.
    void finish() {
        while (running()) wait(10);
        wait(2000);
    }
};

TEST(SessionSpeed, EverySpeedSwitchedToEveryOtherMidRunEndsWhereTheGamesOwnPaceEnds) {
    const AutoSpeed speeds[] = {AutoSpeed::Normal, AutoSpeed::Four, AutoSpeed::Sixteen, AutoSpeed::Instant};
    for (const std::uint64_t seed : {1U, 7U}) {
        Staff normal(seed);
        normal.press("zdjg");
        normal.finish();
        ASSERT_EQ(normal.s.form().s.jgdj(1), 10);
        for (const AutoSpeed from : {AutoSpeed::Normal, AutoSpeed::Four, AutoSpeed::Sixteen}) {
            for (const AutoSpeed to : speeds) {
                if (to == from) continue;
                SCOPED_TRACE(
                    "seed " + std::to_string(seed) + ": " + std::to_string(autoInterval(from)) + " ms to " +
                    (to == AutoSpeed::Instant ? std::string("即时") : std::to_string(autoInterval(to))));
                Staff g(seed);
                g.act(speedAction(from));
                g.press("zdjg");
                // Three attempts, then four tenths of an interval into the fourth.
                g.wait(3 * autoInterval(from) + autoInterval(from) * 4 / 10);
                ASSERT_EQ(g.attempts(), 3);
                const Outcome switched = g.act(speedAction(to));
                if (to == AutoSpeed::Instant) {
                    EXPECT_FALSE(g.running()) << "即时 finishes the run inside the press";
                    EXPECT_FALSE(switched.nextDue.has_value() && g.s.form().w.timerOn("zidong"));
                } else {
                    ASSERT_TRUE(switched.nextDue);
                    EXPECT_GE(*switched.nextDue, g.now) << "never a tick in the past";
                    EXPECT_LE(*switched.nextDue, g.now + autoInterval(to))
                        << "the next attempt within one interval";
                    const std::int64_t pressed = g.now;
                    while (g.attempts() == 3) g.wait(1);
                    EXPECT_LE(g.now - pressed, autoInterval(to));
                }
                g.finish();
                expectSameGame(normal.s.form(), g.s.form());
            }
        }
    }
}

TEST(SessionSpeed, NeverTwoAttemptsAtOnceAfterSwitchingToSixteenTimes) {
    Staff g(3);
    g.press("zdjg");
    g.wait(400);
    const Outcome o = g.act(AdvisorAction::SpeedSixteen);
    ASSERT_TRUE(o.nextDue);
    EXPECT_EQ(*o.nextDue, g.now) << "overdue at the new pace: at once";
    g.wait(0);
    EXPECT_EQ(g.attempts(), 1);
    EXPECT_EQ(*g.s.nextDue(), g.now + autoInterval(AutoSpeed::Sixteen)) << "then the new pace";
}

// A helmet, the profession's only piece left, about to be destroyed.
struct LastPiece : GameOn<ScriptedSource> {
    LastPiece() {
        press("kaishi");
        press("zhiye", 5);
        press("dkl");
        for (int piece = 1; piece <= pieceCount(5); ++piece) {
            s.press(400, 100, now);  // the first piece listed
            wait(1350);
            rng.push(0.99999F);     // the punch fails,
            rng.pushPercent(0.0F);  // and the piece is destroyed
            press("dkj");
            if (s.box()) return;
        }
    }
};

TEST(SessionBox, TheGameOverBoxStopsTheGameUntilDismissedAndThenTheGameEnds) {
    LastPiece g;
    ASSERT_TRUE(g.s.box());
    EXPECT_EQ(g.s.box()->title, "GAME OVER");
    EXPECT_EQ(g.s.box()->text, "恭喜！装备全爆完啦...重新来过吧！");
    EXPECT_FALSE(g.s.ended()) << "the game ends when the box goes";
    const std::int64_t clock = g.s.form().w.now();

    EXPECT_EQ(g.s.advisorContent().rows.at(0).text, "游戏结束")
        << "the advisor shows the end, not the lost piece";
    EXPECT_FALSE(g.press("dkl").accepted);
    EXPECT_FALSE(g.act(AdvisorAction::SpeedInstant).accepted);
    EXPECT_FALSE(g.act(AdvisorAction::Toggle).accepted);
    g.wait(5000);
    EXPECT_EQ(g.s.form().w.now(), clock) << "the game's clock stands still behind the box";
    EXPECT_FALSE(g.s.nextDue());
    EXPECT_EQ(g.s.save(), "") << "nothing to keep once the game is lost";

    EXPECT_TRUE(g.s.dismissBox(g.now).accepted);
    EXPECT_TRUE(g.s.ended());
    EXPECT_FALSE(g.s.box());
    EXPECT_FALSE(g.press("kaishi").accepted);

    g.s.newGame(g.now);
    EXPECT_FALSE(g.s.ended());
    EXPECT_TRUE(g.s.form().w.isShown("kaishi"));
    EXPECT_TRUE(g.press("kaishi").accepted);
}

TEST(SessionAdvisor, ItsHintNamesWhatTheDeviceHas) {
    ScriptedSource none;
    Session s(none, 0);
    const auto hint = [&s] {
        const auto& rows = s.advisorContent().rows;
        const auto note = std::find_if(rows.begin(), rows.end(),
                                       [](const advisor::Row& r) { return r.style == advisor::Style::Note; });
        return note == rows.end() ? std::string() : note->text;
    };
    EXPECT_EQ(hint(), "按 F2 隐藏或显示本窗口。");
    s.setKeyboard(false);
    EXPECT_EQ(hint(), "点“赔率顾问”按钮隐藏或显示本窗口。") << "no F2 on a phone";
}

TEST(SessionAdvisor, TheGameOverTextSaysWhatComesNextOnThisFrontEnd) {
    const struct {
        advisor::FrontEnd frontEnd;
        const char* text;
    } cases[] = {
        {advisor::FrontEnd::Desktop,
         "这个职业的装备全爆完了。关掉提示框后模拟器随之关闭，再次打开就可以再选一个职业。"},
        {advisor::FrontEnd::Page, "这个职业的装备全爆完了。关掉提示框后点“重新开始”，就可以再选一个职业。"},
    };
    LastPiece g;
    ASSERT_TRUE(g.s.box());
    for (const auto& c : cases) {
        g.s.setFrontEnd(c.frontEnd);
        const auto& rows = g.s.advisorContent().rows;
        ASSERT_GE(rows.size(), 2U);
        EXPECT_EQ(rows[0].text, "游戏结束");
        EXPECT_EQ(rows[1].text, c.text);
    }
}

// The advisor's button 按建议放置 on the panel as it is drawn.
// Not of a temporary: the op would dangle.
const DrawOp* placeButton(const AdvisorPanel&&) = delete;
const DrawOp* placeButton(const AdvisorPanel& panel) {
    for (const DrawOp& op : panel.ops) {
        if (op.kind == DrawOp::Kind::Button && op.action == AdvisorAction::PlaceSuggested) return &op;
    }
    return nullptr;
}

// A staff on the punching panel with `placed` boost items, its first hole
// punched with them: the panel turns − off and keeps the count.
struct Punched : GameOn<ScriptedSource> {
    explicit Punched(int placed) {
        press("kaishi");
        press("zhiye", 1);
        press("xzb", 1);
        press("dkl");
        for (int i = 0; i < placed; ++i) press("jia");
        rng.push(0.0F);          // the punch succeeds,
        rng.pushPercent(99.0F);  // with no hidden grade
        press("dkj");
        wait(2000);  // past the flash
    }
    std::int64_t count() const { return figure(s.form().w, "sxgs"); }
};

struct FixedMeasure final : TextMeasure {
    double width(const FontSpec&, std::string_view text) override {
        return 6.0 * static_cast<double>(text.size());
    }
    double ascent(const FontSpec&) override { return 10; }
    double descent(const FontSpec&) override { return 3; }
};

TEST(SessionAdvisor, PlaceSuggestedReachesThePlanAfterAPunchThroughThePanelsOwnButtons) {
    for (const int placed : {1, 3}) {
        SCOPED_TRACE(std::to_string(placed) + " placed");
        Punched g(placed);
        ASSERT_EQ(g.s.form().s.kongshu(1), 1);
        ASSERT_EQ(g.count(), placed) << "the count stays after a punch";
        ASSERT_FALSE(g.s.form().w.isEnabled("jian")) << "and − is off, as in the game";
        ASSERT_EQ(g.s.advisorContent().suggestedBoosts, 0) << "the plan places none on the second hole";

        FixedMeasure m;
        const auto first = g.s.advisorPanel(m, 2000, 0);
        const DrawOp* before = placeButton(first);
        ASSERT_TRUE(before);
        EXPECT_FALSE(before->disabled);
        const Outcome placedNow = g.act(AdvisorAction::PlaceSuggested);
        EXPECT_TRUE(placedNow.accepted);
        EXPECT_FALSE(placedNow.advisorOnly) << "the window's count changed: it is painted again";
        EXPECT_EQ(g.count(), 0);
        EXPECT_FALSE(g.s.form().w.isEnabled("jian")) << "− is off again at 0, by the panel's rule";
        EXPECT_FALSE(brokenInvariant(g.s.form())) << *brokenInvariant(g.s.form());

        const auto panel = g.s.advisorPanel(m, 2000, 0);
        const DrawOp* after = placeButton(panel);
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->disabled) << "the count is the plan: nothing left to place";
        EXPECT_FALSE(buttonAt(panel.ops, after->box.left + 2, after->box.top + 2));
        EXPECT_FALSE(g.act(AdvisorAction::PlaceSuggested).accepted);
    }
}

TEST(SessionAdvisor, PlaceSuggestedIsGreyedWhileTheStatisticsWindowDeadensThePanel) {
    Punched g(3);
    g.press("chaxun");
    ASSERT_TRUE(g.s.form().w.isShown("tongji"));
    FixedMeasure m;
    const auto panel = g.s.advisorPanel(m, 2000, 0);
    const DrawOp* button = placeButton(panel);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->disabled);
    EXPECT_FALSE(buttonAt(panel.ops, button->box.left + 2, button->box.top + 2)) << "no press reaches it";
    EXPECT_FALSE(g.act(AdvisorAction::PlaceSuggested).accepted);
    EXPECT_EQ(g.count(), 3);

    g.press("tongji");  // the window goes, the panel's buttons come back
    const auto again = g.s.advisorPanel(m, 2000, 0);
    const DrawOp* back = placeButton(again);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->disabled);
    EXPECT_NE(back->colour, button->colour) << "greyed, it looked it";
    g.act(AdvisorAction::PlaceSuggested);
    EXPECT_EQ(g.count(), 0);
}

// Measures at a fixed width per byte and remembers every text it was asked.
struct RecordingMeasure final : TextMeasure {
    std::set<std::string, std::less<>> asked;
    double width(const FontSpec&, std::string_view text) override {
        asked.emplace(text);
        return 6.0 * static_cast<double>(text.size());
    }
    double ascent(const FontSpec&) override { return 10; }
    double descent(const FontSpec&) override { return 3; }
};

// The warm-up a slow front end runs after its first frame lays the panel of
// a fresh piece out ahead of time; the game and the panel stay exactly as
// they would be without it.
TEST(SessionAdvisor, WarmingUpMeasuresTheFirstChoiceAheadAndChangesNothing) {
    GameOn<SeededSource> warmed(7U), cold(7U);
    RecordingMeasure early, late;
    for (auto* d : {&warmed, &cold}) {
        d->press("kaishi");
        d->press("zhiye", 1);
    }
    const auto panel = [](GameOn<SeededSource>& d, RecordingMeasure& m) {
        return d.s.advisorPanel(m, 547, 0).ops;
    };
    panel(warmed, early);
    panel(cold, late);
    warmed.s.prepareAdvisor(early);
    EXPECT_EQ(panel(warmed, early), panel(cold, late));
    const std::size_t before = early.asked.size(), coldBefore = late.asked.size();
    for (auto* d : {&warmed, &cold}) d->press("xzb", 1);
    EXPECT_EQ(warmed.s.save(), cold.s.save());
    EXPECT_EQ(panel(warmed, early), panel(cold, late));
    const std::size_t newWarm = early.asked.size() - before, newCold = late.asked.size() - coldBefore;
    EXPECT_GT(newCold, 20U) << "the first choice brings many new texts";
    EXPECT_LE(newWarm * 5, newCold) << "most were measured ahead";
}

// A panel shorter than its content shows a thin bar at its right edge whose
// thumb runs from the track's top at no scroll to its foot at the most.
TEST(SessionAdvisor, AScrollBarOnlyWhereTheContentIsTaller) {
    GameOn<SeededSource> d(3U);
    for (const auto& [name, index] : {std::pair{"kaishi", -1}, {"zhiye", 1}, {"xzb", 1}})
        d.press(name, index);
    RecordingMeasure m;
    const auto fills = [](const AdvisorPanel& p) {
        std::vector<Rect> out;
        for (const DrawOp& op : p.ops) {
            if (op.kind == DrawOp::Kind::Fill && op.box.width <= 4) out.push_back(op.box);
        }
        return out;
    };
    const double full = d.s.advisorPanel(m, 547, 0).contentHeight;
    ASSERT_GT(full, 547) << "a chosen piece fills more than the game's height";
    EXPECT_TRUE(fills(d.s.advisorPanel(m, full + 1, 0)).empty()) << "no bar when everything shows";
    const auto top = fills(d.s.advisorPanel(m, 547, 0));
    const auto foot = fills(d.s.advisorPanel(m, 547, full - 547));
    ASSERT_EQ(top.size(), 2U);
    ASSERT_EQ(foot.size(), 2U);
    const Rect track = top[0];
    EXPECT_GT(track.left, 316) << "clear of the text";
    EXPECT_LT(track.left + track.width, 330 - 2) << "inside the rim";
    EXPECT_DOUBLE_EQ(top[1].top, track.top);
    EXPECT_NEAR(foot[1].top + foot[1].height, track.top + track.height, 1e-9);
    // The header stays put: the thumb shows how much of what scrolls beneath it is in view.
    const double header = d.s.advisorPanel(m, 547, 0).headerHeight;
    EXPECT_GT(track.top, header) << "the bar runs below the header";
    EXPECT_NEAR(top[1].height / track.height, (547 - header) / (full - header), 1e-9);
}

// The advisor's settings step within their ranges (a press at an end
// changes nothing), the goal's holes stop at the piece's own limit, and all
// but the prices (which the front end keeps) come back with the session.
TEST(SessionAdvisor, SettingsStepWithinTheirRangesAndComeBackWithTheSession) {
    Staff g(5);  // a staff: seven holes
    const auto& settings = g.s.advisorSettings();
    const struct {
        AdvisorAction action;
        int times;
        const char* what;
        std::function<bool(const advisor::AdvisorSettings&)> holds;
        bool atEnd = false;  // pressed past its end: one more press changes nothing
    } steps[] = {
        {AdvisorAction::GoalLevelRaise, 6, "the goal's level stops at +15",
         [](const auto& s) { return s.goal.level == 15; }, true},
        {AdvisorAction::GoalHolesLower, 2, "down from all seven",
         [](const auto& s) { return s.goal.holes == 5; }},
        {AdvisorAction::GoalHolesRaise, 1, "one up", [](const auto& s) { return s.goal.holes == 6; }},
        {AdvisorAction::GoalHolesRaise, 3, "seven is all of them",
         [](const auto& s) { return s.goal.holes == kMostHoles; }, true},
        {AdvisorAction::BudgetRaise, 1, "500 万 to 1000 万",
         [](const auto& s) { return s.budget == 10'000'000; }},
        {AdvisorAction::BudgetLower, 40, "down to 1 万", [](const auto& s) { return s.budget == 10'000; },
         true},
        {advisorAction(AdvisorAction::PriceRaiseFirst, 1), 1, "a boost item 14 000 to 15 000",
         [](const auto& s) { return s.prices.boost == 15'000; }},
        {advisorAction(AdvisorAction::PriceLowerFirst, 1), 6, "then down to 9 000 (14, 13 … 10, 9)",
         [](const auto& s) { return s.prices.boost == 9'000; }},
        {advisorAction(AdvisorAction::PriceLowerFirst, 0), 300, "a stone's price stops at 1 coin",
         [](const auto& s) { return s.prices.stone == 1; }, true},
        {advisorAction(AdvisorAction::FoldFirst, static_cast<int>(advisor::Section::Prices)), 1,
         "the price view unfolded", [](const auto& s) { return !s.isFolded(advisor::Section::Prices); }},
        {advisorAction(AdvisorAction::FoldFirst, static_cast<int>(advisor::Section::Luck)), 1, "luck folded",
         [](const auto& s) { return s.isFolded(advisor::Section::Luck); }},
        {AdvisorAction::PlanAtMost1, 1, "the 1 % plan",
         [](const auto& s) { return s.plan == advisor::PlanChoice::AtMost1; }},
    };
    for (const auto& step : steps) {
        // A setting changes the advisor alone: the front ends leave the window as it is.
        const Outcome first = g.act(step.action);
        EXPECT_TRUE(first.changed && first.advisorOnly) << step.what;
        for (int i = 1; i < step.times; ++i) g.act(step.action);
        EXPECT_TRUE(step.holds(settings)) << step.what;
        // The steps taken more often than they can be stop at an end.
        if (step.atEnd) {
            EXPECT_FALSE(g.act(step.action).changed) << step.what << ": a press past the end";
            EXPECT_TRUE(step.holds(settings)) << step.what;
        }
    }
    const advisor::AdvisorSettings kept = settings;
    std::string why;
    SeededSource rolls(5);
    const auto back = Session::restore(g.s.save(), rolls, 0, why);
    ASSERT_TRUE(back) << why;
    advisor::AdvisorSettings expected = kept;
    expected.prices = {};
    EXPECT_EQ(back->advisorSettings(), expected);

    g.act(AdvisorAction::PricesDefault);
    EXPECT_EQ(settings.prices, odds::Prices{});
}

// Sessions kept by the release before the advisor had settings come back
// with its defaults for them.
TEST(SessionSaved, ASessionOfTheFirstLayoutComesBackWithTheAdvisorsDefaults) {
    Staff g(6);
    g.act(AdvisorAction::GoalLevelRaise);
    std::string bytes = g.s.save();
    const std::size_t magic = std::string_view("FURNACE-SESSION").size();
    bytes[magic] = 1;
    bytes.erase(bytes.size() - 1 - 5 * 8, 5 * 8);  // the settings, before the visibility flag
    std::string why;
    SeededSource rolls(6);
    const auto back = Session::restore(bytes, rolls, 0, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->advisorSettings(), advisor::AdvisorSettings{});
    expectSameGame(g.s.form(), back->form());
}

// The budget figures are worked out between the front end's ticks, a slice
// each, the next slice due at once; once done they are kept.
TEST(SessionAdvisor, BudgetFiguresComeSliceBySliceAndAreKeptOnceDone) {
    Staff g(5);
    const auto chance = [&] {
        const auto& rows = g.s.advisorContent().rows;
        const auto r = std::find_if(rows.begin(), rows.end(), [](const advisor::Row& row) {
            return row.text == "预算内达到目标的机会";
        });
        return r == rows.end() ? std::string("none") : r->figure;
    };
    EXPECT_EQ(chance(), "计算中…");
    EXPECT_TRUE(g.s.advisorContent().working);
    ASSERT_EQ(g.s.nextDue(), g.now) << "the first slice at once";
    // A clock that moves 3 ms a reading: slices of a few steps, none past 8 ms.
    double clock = 0;
    g.s.setWorkClock([&clock] { return clock += 3; });
    int slices = 0;
    while (g.s.nextDue() == g.now && slices < 100'000) {
        const double before = clock;
        g.s.advanceTo(g.now);
        EXPECT_LE(clock - before, 3 * 5) << "a slice ends once 8 ms have passed";
        ++slices;
    }
    EXPECT_GT(slices, 1) << "no single task";
    const std::string done = chance();
    EXPECT_TRUE(done.ends_with("%")) << done;
    EXPECT_FALSE(g.s.advisorContent().working);
    EXPECT_EQ(g.s.nextDue(), std::nullopt);
    // Another goal and back: its figures come from what was kept.
    g.act(AdvisorAction::GoalLevelRaise);
    EXPECT_EQ(chance(), "计算中…");
    g.act(AdvisorAction::GoalLevelLower);
    EXPECT_EQ(chance(), done);

    // A smaller budget is read from the same distribution at once, and
    // says what a session that began with it works out.
    g.act(AdvisorAction::BudgetLower);
    EXPECT_FALSE(g.s.advisorContent().working);
    const std::string lower = chance();
    EXPECT_NE(lower, done);
    Staff fresh(5);
    fresh.act(AdvisorAction::BudgetLower);
    fresh.s.advisorContent();  // which begins the work
    while (fresh.s.nextDue() == fresh.now) fresh.s.advanceTo(fresh.now);
    const auto& rows = fresh.s.advisorContent().rows;
    const auto r = std::find_if(rows.begin(), rows.end(),
                                [](const advisor::Row& row) { return row.text == "预算内达到目标的机会"; });
    ASSERT_NE(r, rows.end());
    EXPECT_EQ(lower, r->figure);
}

// A played session's bytes give back the same session, at a new clock.
TEST(SessionSaved, EveryStateOfAPlayedGameComesBackAsItWas) {
    for (const Rolls kind : {Rolls::Seeded, Rolls::AllHigh, Rolls::Thresholds}) {
        auto source = makeRolls(kind, 4);
        Monkey monkey(*source);
        std::uint64_t pick = 99;
        const auto next = [](void* state) { return splitmix64(*static_cast<std::uint64_t*>(state)); };
        int kept = 0;
        for (int e = 0; e < 6000; ++e) {
            ASSERT_TRUE(monkey.apply(monkey.randomEvent(next, &pick))) << *monkey.failure();
            if (e % 61 != 0) continue;
            Session& s = monkey.session();
            const std::string bytes = s.save();
            ASSERT_FALSE(bytes.empty());
            const std::int64_t later = monkey.clock() + 123'456;
            std::string why;
            ScriptedSource none;
            const auto back = Session::restore(bytes, none, later, why);
            ASSERT_TRUE(back) << why;
            ++kept;
            EXPECT_FALSE(brokenInvariant(back->form()));
            expectSameGame(s.form(), back->form());
            EXPECT_EQ(back->advisorShown(), s.advisorShown());
            EXPECT_EQ(back->save(), bytes) << "saved again, byte for byte";
            // The game's clock goes on from where it stood, and its next tick
            // as far ahead (the advisor's own work, if any, is not the game's).
            EXPECT_EQ(back->gameTime(later), s.form().w.now());
            const auto due = s.form().w.nextDue(), dueBack = back->form().w.nextDue();
            ASSERT_EQ(due.has_value(), dueBack.has_value());
            if (due) EXPECT_EQ(*dueBack, *due);
            if (HasFailure()) return;
        }
        EXPECT_GT(kept, 50);
    }
}

TEST(SessionSaved, AnAutoRunGoesOnAfterARestore) {
    Staff g(9);
    g.press("zdjg");
    g.wait(1500 * 2 + 1400);  // two attempts, and the second one's flash is over
    ASSERT_EQ(g.attempts(), 2);
    std::string why;
    SeededSource rolls(9);
    const auto back = Session::restore(g.s.save(), rolls, 1'000'000, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->nextDue(), 1'000'000 + 100) << "the tick in waiting, 100 ms on";
    back->advanceTo(1'000'000 + 100);
    EXPECT_EQ(back->form().ws.autoAttempts, 3);
}

TEST(SessionSaved, AnythingButAWholeSessionOfThisLayoutIsRefused) {
    Staff g(2);
    g.press("jgj");
    const std::string good = g.s.save();
    const auto tampered = [&](const std::function<void(Form1&)>& change) {
        SeededSource rolls(2);
        Form1 f(rolls, g.s.form().host);
        f.s = g.s.form().s;
        f.ws = g.s.form().ws;
        f.w = g.s.form().w;
        change(f);
        return saveGame(f, true);
    };
    std::string noFlag = good;
    noFlag.back() = 2;  // the advisor's visibility
    // The advisor's settings, five numbers of eight bytes before that flag.
    const auto setting = [&](std::size_t which, std::int64_t value) {
        std::string bytes = good;
        const std::size_t at = bytes.size() - 1 - 8 * (5 - which);
        for (std::size_t i = 0; i < 8; ++i)
            bytes[at + i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
        return bytes;
    };
    const std::string_view magic = "FURNACE-SESSION";
    std::string older = good;
    older[magic.size()] = 0;  // layout 0
    constexpr const char* kCut = "the saved session is cut short";
    // Each case with the reason it must be refused for, so that a case
    // refused for some other fault cannot stand in for a missing check.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"nothing", "", "not a saved session"},
        {"another program's", "{\"level\": 15}", "not a saved session"},
        {"an older layout", older, "a saved session of another layout"},
        {"cut right after the magic", good.substr(0, magic.size()), kCut},
        {"cut inside the layout number", good.substr(0, magic.size() + 3), kCut},
        {"one byte more", good + "x", "bytes after the saved session"},
        {"a level out of range", tampered([](Form1& f) { f.s.jgdj(1) = 16; }), "a level out of range"},
        {"a streak correction no run of outcomes makes", tampered([](Form1& f) { f.s.jgxz = 6; }),
         "the streak correction out of the game's reach"},
        {"a streak correction past the longest run", tampered([](Form1& f) { f.s.jgxz = 200; }),
         "the streak correction out of the game's reach"},
        {"a flag that is no flag", noFlag, "a flag is neither 0 nor 1"},
        {"a goal past +15", setting(0, 16), "a goal level out of range"},
        {"a goal of eight holes", setting(1, 8), "a goal's holes out of range"},
        {"a budget of nothing", setting(2, 0), "a budget out of range"},
        {"no such plan", setting(3, 3), "no such plan"},
        {"a section that is none", setting(4, 64), "no such sections"},
        {"a caption the size of a book",
         tampered([](Form1& f) { f.w.setCaption("zbmz", std::string(5000, 'x')); }), "a caption too long"},
        {"two panels at once", tampered([](Form1& f) { f.w.show("dkjm"); }),
         "an impossible state: two panels at once"},
        {"a figure that is not the model's", tampered([](Form1& f) { f.w.setCaption("jgq", "1"); }),
         "an impossible state: processing gold figure"},
        {"a tick long past", tampered([](Form1& f) {
             f.w.setTimer("gx2", true);
             f.w.advanceBy(0);
             auto timers = f.w.timerStates();
             for (auto& t : timers) t.due = t.on ? f.w.now() - 1 : t.due;
             f.w.restore(f.w.controls(), timers, f.w.now());
         }),
         "a tick out of time"},
        {"a flash timer at another pace", tampered([](Form1& f) { f.w.setInterval("gx1", 50); }),
         "a timer's interval not the game's"},
        {"the auto timer at another speed's pace",
         tampered([](Form1& f) { f.w.setInterval("zidong", autoInterval(AutoSpeed::Four)); }),
         "a timer's interval not the game's"},
        {"the auto timer at no speed's pace", tampered([](Form1& f) { f.w.setInterval("zidong", 1000); }),
         "a timer's interval not the game's"},
        {"a button moved sideways", tampered([](Form1& f) { f.w.setLeft("jgj", -1, f.w.left("jgj") + 1); }),
         "a control moved sideways"},
        {"a list entry below the window", tampered([](Form1& f) { f.w.setTop("xzb", 1, kClientHeight + 1); }),
         "a control out of the window"},
        {"a list entry above it", tampered([](Form1& f) { f.w.setTop("xzb", 1, -40); }),
         "a control out of the window"},
    };
    for (const auto& c : cases) {
        std::string why;
        SeededSource rolls(2);
        EXPECT_FALSE(Session::restore(c.bytes, rolls, 0, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        std::string why;
        SeededSource rolls(2);
        EXPECT_FALSE(Session::restore(good.substr(0, cut), rolls, 0, why)) << "cut at " << cut;
        EXPECT_EQ(why, cut < magic.size() ? "not a saved session" : kCut) << "cut at " << cut;
    }
    {
        // Played at 4×, the auto timer's pace is that speed's, and comes back.
        Staff fast(2);
        fast.act(AdvisorAction::SpeedFour);
        std::string why;
        SeededSource rolls(2);
        EXPECT_TRUE(Session::restore(fast.s.save(), rolls, 0, why)) << why;
    }
    std::string why;
    SeededSource rolls(2);
    EXPECT_TRUE(Session::restore(good, rolls, 0, why)) << why;
}

// The texts of a draw list, and where its fills and buttons lie.
std::vector<std::string> textsOf(const DrawList& ops) {
    std::vector<std::string> out;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::Text || op.kind == DrawOp::Kind::Button) out.push_back(op.text);
    }
    return out;
}

bool has(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Everything a box paints lies on its surface, its rim and fills on whole
// pixels (both front ends then paint the same pixels), and its text inside
// the rim.
void expectWithin(const BoxPanel& b, RecordingMeasure& m) {
    for (const DrawOp& op : b.ops) {
        if (op.kind == DrawOp::Kind::Fill) {
            EXPECT_GE(op.box.left, 0);
            EXPECT_GE(op.box.top, 0);
            EXPECT_LE(op.box.left + op.box.width, b.width);
            EXPECT_LE(op.box.top + op.box.height, b.height);
            for (const double v : {op.box.left, op.box.top, op.box.width, op.box.height})
                EXPECT_EQ(v, std::round(v)) << "a fill off the pixel grid";
        }
        if (op.kind == DrawOp::Kind::Text) {
            EXPECT_GE(op.x, 4) << op.text;
            EXPECT_LE(op.x + m.width(op.font, op.text), b.width - 4) << op.text;
            EXPECT_LE(op.y, b.height) << op.text;
        }
    }
}

// The game-over box is laid out by the session: its title, its text and
// 确定, nothing once it is dismissed; the keys that close it are the
// box's only keys.
TEST(SessionBox, TheGameOverBoxIsLaidOutWithItsTitleTextAndOk) {
    RecordingMeasure m;
    LastPiece g;
    const auto box = g.s.boxPanel(m);
    ASSERT_TRUE(box);
    const auto texts = textsOf(box->ops);
    EXPECT_TRUE(has(texts, "GAME OVER"));
    EXPECT_TRUE(has(texts, "恭喜！装备全爆完啦...重新来过吧！"));
    ASSERT_EQ(box->buttons.size(), 1U);
    EXPECT_EQ(buttonAt(box->ops, box->buttons[0].left + 1, box->buttons[0].top + 1)->text, "确定");
    EXPECT_GE(box->width, 260) << "never narrower than a box of the game's";
    expectWithin(*box, m);
    g.s.dismissBox(g.now);
    EXPECT_FALSE(g.s.boxPanel(m));
}

TEST(SessionBox, OnlyReturnAndEscapeWorkWhileABoxIsUp) {
    const struct {
        Key key;
        KeyCommand open, shut;
    } cases[] = {
        {Key::Return, KeyCommand::CloseBox, KeyCommand::None},
        {Key::Escape, KeyCommand::CloseBox, KeyCommand::None},
        {Key::F1, KeyCommand::None, KeyCommand::Help},
        {Key::F2, KeyCommand::None, KeyCommand::ToggleAdvisor},
        {Key::Other, KeyCommand::None, KeyCommand::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyCommand(c.key, true), c.open) << static_cast<int>(c.key);
        EXPECT_EQ(keyCommand(c.key, false), c.shut) << static_cast<int>(c.key);
    }
}

// A box's text wraps at its width, a line feed starts a line, and a second
// button stands beside 确定 on the same row.
TEST(SessionBox, ALongTextWrapsAndASecondButtonStandsBesideOk) {
    RecordingMeasure m;
    const std::string path(200, 'x');
    const BoxPanel b =
        layoutBox("赔率报告", "报告已写在这个文件里：\n" + path, m, BoxAlign::Left, {"复制路径"});
    EXPECT_LE(b.width, kBoxWidest);
    const auto texts = textsOf(b.ops);
    EXPECT_TRUE(has(texts, "报告已写在这个文件里：")) << "the line feed ends the first line";
    EXPECT_GT(
        std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("xx"); }),
        2);
    ASSERT_EQ(b.buttons.size(), 2U);
    EXPECT_EQ(b.buttons[0].top, b.buttons[1].top);
    EXPECT_GT(b.buttons[1].left, b.buttons[0].left + b.buttons[0].width);
    EXPECT_EQ(buttonAt(b.ops, b.buttons[1].left + 1, b.buttons[1].top + 1)->text, "复制路径");
    expectWithin(b, m);
}

// Closing punctuation never starts a line, opening punctuation never ends
// one and a number is never cut: the glyphs before are carried to the next
// line. Three Han glyphs a line here (18 px each in a 54 px line).
TEST(SessionBox, PunctuationStaysOffTheWrongEndOfALine) {
    RecordingMeasure m;
    const FontSpec font{Face::Song, 9, false};
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"一二三四五六", {"一二三", "四五六"}},
        {"一二三。四五", {"一二", "三。四", "五"}},
        {"一二三，、四", {"一二", "三，、", "四"}},
        {"一二（三四）", {"一二", "（三", "四）"}},
        {"一二（三", {"一二", "（三"}},
        {"一二\n三四五六", {"一二", "三四五", "六"}},
        {"一二+155", {"一二", "+155"}},         // 6 px a byte: the number goes whole
        {"一二 +1 三四", {"一二 +1", "三四"}},  // the space at the break goes
        {"。。。。", {"。。。", "。"}},         // nothing to carry: broken where it fits
    };
    const auto advance = [&](std::string_view g) { return m.width(font, g); };
    for (const auto& c : cases) EXPECT_EQ(wrapProse(c.text, 54, advance), c.lines) << c.text;
}

// The help: headings set apart in a larger bold face, the figures the
// advisor uses explained, the keys and the menu where the front end has
// them; on a narrow screen it is narrower and taller, its lines still
// inside it.
TEST(SessionHelp, HeadingsTermsAndKeysWhereTheFrontEndHasThem) {
    RecordingMeasure m;
    const BoxPanel desk = layoutHelp(HelpFacts{}, m);
    const auto texts = textsOf(desk.ops);
    for (const char* t :
         {"帮助", "怎么玩", "赔率顾问", "操作", "万、亿", "本次爆掉", "运气", "F1", "F2", "右键", "确定"})
        EXPECT_TRUE(has(texts, t)) << t;
    const auto fontOf = [&](std::string_view text) {
        for (const DrawOp& op : desk.ops) {
            if (op.kind == DrawOp::Kind::Text && op.text == text) return op.font;
        }
        return FontSpec{};
    };
    EXPECT_TRUE(fontOf("怎么玩").bold);
    EXPECT_GT(fontOf("怎么玩").points, fontOf("万、亿").points);
    expectWithin(desk, m);

    const BoxPanel page = layoutHelp(HelpFacts{true, false}, m);
    EXPECT_FALSE(has(textsOf(page.ops), "右键")) << "no menu on the page";
    EXPECT_FALSE(has(textsOf(page.ops), "缩放")) << "no fingers' gestures for a mouse";
    const BoxPanel phone = layoutHelp(HelpFacts{false, false, true}, m, 360);
    EXPECT_FALSE(has(textsOf(phone.ops), "F2")) << "no keys on a phone";
    EXPECT_TRUE(has(textsOf(phone.ops), "缩放") && has(textsOf(phone.ops), "按住")) << "but its gestures";
    EXPECT_LE(phone.width, 360);
    EXPECT_GT(phone.height, page.height);
    expectWithin(phone, m);
    for (const auto& t : textsOf(phone.ops)) {
        for (const char* closing : {"。", "，", "、", "；", "：", "）", "》"})
            EXPECT_FALSE(t.starts_with(closing)) << t;
    }
}

// A screen too short for the help (a high scale on a laptop) gets it wider
// and shorter where it is wide enough, so that its 确定 stays on it.
TEST(SessionHelp, AShortWideRoomTakesItWiderAndShorter) {
    RecordingMeasure m;
    const BoxPanel usual = layoutHelp(HelpFacts{}, m);
    const double shorter = usual.height - 60;
    const BoxPanel wide = layoutHelp(HelpFacts{}, m, 1000, shorter);
    EXPECT_GT(wide.width, usual.width);
    EXPECT_LE(wide.height, shorter);
    expectWithin(wide, m);
    EXPECT_EQ(layoutHelp(HelpFacts{}, m, 1000).width, usual.width) << "tall enough: as usual";
    EXPECT_EQ(layoutHelp(HelpFacts{}, m, kBoxWidest, shorter).height, usual.height)
        << "no wider room: as usual, and the front end copes";
}

TEST(SessionAdvisor, ItsHeightIsTheGamesTheRoomsOrItsContents) {
    using F = AdvisorFit;
    const struct {
        double room, content;
        AdvisorFit fit;
        double height;
    } cases[] = {
        {900, 300, F::GameHeight, 547},       // a window keeps the game's height
        {900, 800, F::GameHeight, 547},       //
        {340, 800, F::GameHeight, 340},       // or the screen's
        {900, 300, F::ContentHeight, 547},    // beside the game on a page: at least the game's
        {900, 700.2, F::ContentHeight, 701},  //
        {900, 1200, F::ContentHeight, 900},   // and never taller than the room
        {400, 1200, F::ContentHeight, 400},   //
        {577.4, 300, F::WholeRoom, 577},      // a sheet fills its room
        {0, 300, F::GameHeight, 1},           // never nothing to paint on
    };
    for (const auto& c : cases)
        EXPECT_EQ(advisorHeight(c.room, c.content, c.fit), c.height)
            << c.room << " " << c.content << " " << static_cast<int>(c.fit);
}

// The session keeps the panel's scroll: a notch is 48 px, a drag moves it
// as far as the finger, never above the content's top nor past its foot,
// and it is kept in reach when the content grows shorter.
TEST(SessionAdvisor, TheScrollStepsByNotchAndDragAndStaysInReach) {
    GameOn<SeededSource> d(3U);
    for (const auto& [name, index] : {std::pair{"kaishi", -1}, {"zhiye", 1}, {"xzb", 1}})
        d.press(name, index);
    RecordingMeasure m;
    AdvisorPanel p = d.s.advisorView(m, 400);
    ASSERT_EQ(p.height, 400);
    ASSERT_GT(p.contentHeight, 400 + 3 * kWheelNotch);
    const double most = std::ceil(p.contentHeight) - 400;
    EXPECT_FALSE(d.s.wheelAdvisor(-1)) << "already at the top";
    EXPECT_TRUE(d.s.wheelAdvisor(2));
    EXPECT_EQ(d.s.advisorView(m, 400).scroll, 2 * kWheelNotch);
    EXPECT_TRUE(d.s.dragAdvisor(-10.5));
    EXPECT_EQ(d.s.advisorView(m, 400).scroll, 2 * kWheelNotch - 10.5);
    EXPECT_TRUE(d.s.wheelAdvisor(1000));
    EXPECT_EQ(d.s.advisorView(m, 400).scroll, most);
    EXPECT_FALSE(d.s.dragAdvisor(5)) << "already at the foot";
    const AdvisorPanel taller = d.s.advisorView(m, 500);
    EXPECT_EQ(taller.scroll, most - 100) << "a taller panel keeps the foot in view";
    d.s.newGame(d.now);
    p = d.s.advisorView(m, 500);
    EXPECT_LT(p.contentHeight, 500);
    EXPECT_EQ(p.scroll, 0) << "a short content is not left scrolled away";
}

}  // namespace
}  // namespace furnace
