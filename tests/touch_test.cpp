// A finger on the window: the camera that shows it on a small screen, where
// a tap presses, and a held + or −.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_fixture.h"
#include "session/view.h"
#include "ui/controls.h"

namespace furnace {
namespace {

// Builds a game with the panel that holds jia and jian open by pressing kaishi, zhiye(1), xzb(1)
// and dkl in that order. The tests then read count() from sxgs and drive the session's finger
// calls at the fixture's current time `now`.
struct Punching : GameOn<ScriptedSource> {
    Punching() {
        press("kaishi");
        press("zhiye", 1);
        press("xzb", 1);
        press("dkl");
    }
    // The figure shown in sxgs, which each press of jia raises and each press of jian lowers; it
    // is 0 right after construction.
    std::int64_t count() const { return figure(s.form().w, "sxgs"); }
    Rect rect(std::string_view name) { return w().rect(w().id(name)); }
    // `reach` is how far from a control a finger may land and still press it: 8 px off + is within
    // the default 10, and 30 across with 40 up is not.
    Outcome down(double x, double y, double reach = 10) { return s.fingerDown(x, y, reach, now); }
    // Lifting the finger fills `met` with what the tap pressed; `met.hit` stays empty when nothing
    // lay under it or within reach.
    ClickResult up() {
        ClickResult met;
        s.fingerUp(now, &met);
        return met;
    }
    // Down and up at the same `now`, so no hold time passes and the tap is a single press.
    ClickResult tap(double x, double y, double reach = 10) {
        down(x, y, reach);
        return up();
    }
};

// Absolute tolerance for derived scales such as 366.0 / 766, which are not exact in binary.
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

// The cases take the window as 766 by 547. fitView picks the smallest of box.width / 766,
// box.height / 547 and `most`, centres the scaled width across the box, and keeps y at 0. For
// 1366x700 that is min(1.78, 1.28, 1) = 1, with x = (1366 - 766) / 2 = 300.
TEST(View, TheWholeWindowFitsAtTheLargestScaleCentredAcrossAtTheTop) {
    struct Case {
        Extent box;
        double most;
        double scale, x;
    };
    // Sideways 820x326: 326 / 547 ≈ 0.596 is below 820 / 766, so the height decides, and x = (820
    // - 456.5) / 2 ≈ 181.7. An empty box gives scale 0.
    const Case cases[] = {
        {{766, 547}, 1, 1, 0},            // the window's own size
        {{1366, 700}, 1, 1, 300},         // room to spare: never above `most`, centred
        {{1532, 1094}, 2, 2, 0},          // the desktop at 200 %
        {{366, 736}, 1, 366.0 / 766, 0},  // a phone held upright: the width decides
        {{820, 326}, 1, 326.0 / 547, (820 - 766 * 326.0 / 547) / 2},  // held sideways: the height
        {{0, 0}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const View v = fitView(c.box, c.most);
        EXPECT_TRUE(near(v.scale, c.scale) && near(v.x, c.x) && v.y == 0)
            << c.box.width << "x" << c.box.height << ": " << v.scale << " at " << v.x << "," << v.y;
        // The far corner of the window must land inside the box, with 1e-9 of slack for rounding.
        const Point corner = v.toScreen(Point{kClientWidth, kClientHeight});
        EXPECT_LE(corner.x, c.box.width + 1e-9);
        EXPECT_LE(corner.y, c.box.height + 1e-9);
        const Point back = v.toLogical(v.toScreen(Point{100, 50}));
        // The round trip is checked only for a positive scale, since a zero scale maps every point
        // onto one.
        if (v.scale > 0)
            EXPECT_TRUE(std::abs(back.x - 100) < 1e-9 && std::abs(back.y - 50) < 1e-9) << "both ways";
    }
}

// At a scale above the whole view, clampView keeps x within [box.width - 766·scale, 0] and y
// within [box.height - 547·scale, 0]. At scale 2 that range is [-1166, 0] by [-358, 0]. At scale 1
// the window is 547 tall, shorter than the 736 box, so y becomes 0 while x = -100 stays. At 0.4 it
// is 306.4 wide and is centred: (366 - 306.4) / 2 = 29.8.
TEST(View, AZoomedViewCoversTheBoxAndASmallerOneIsCentredAcross) {
    struct Case {
        View in;
        View out;
    };
    const Extent box{366, 736};
    const Case cases[] = {
        {{2, 50, 10}, {2, 0, 0}},                          // nothing left of or above the window
        {{2, -5000, -5000}, {2, 366 - 1532, 736 - 1094}},  // nor right of it or below it
        {{1, -100, -30}, {1, -100, 0}},                    // within reach across stays
        {{0.4, 80, 90}, {0.4, (366 - 766 * 0.4) / 2, 0}},
    };
    for (const Case& c : cases) {
        const View v = clampView(c.in, box);
        EXPECT_TRUE(near(v.scale, c.out.scale) && near(v.x, c.out.x) && near(v.y, c.out.y))
            << v.scale << " at " << v.x << "," << v.y;
    }
}

// pinch(centre, f) multiplies the scale by f and keeps the logical point under `centre` in place.
// The scale stays between the whole view and mostScale(). Once the view is back at the whole view,
// pan has no effect, and doubleTap toggles between a readable zoom and the whole view.
TEST(Camera, PinchHoldsThePointUnderTheFingersAndStaysBetweenWholeAndItsLimit) {
    Punching g;
    g.press("cx");  // no panel: nothing is framed
    Camera c;
    c.setBox({456, 326}, g.w());  // a phone held sideways, beside the advisor
    const double whole = c.view().scale;
    const Point centre{228, 163};
    // The logical point under the screen centre; after the pinch it must map back to that same
    // screen point.
    const Point held = c.view().toLogical(centre);
    c.pinch(centre, 2);
    EXPECT_TRUE(near(c.view().scale, 2 * whole));
    const Point after = c.view().toScreen(held);
    EXPECT_TRUE(near(after.x, centre.x) && near(after.y, centre.y)) << after.x << "," << after.y;
    EXPECT_TRUE(c.zoomed());
    // A factor of 100 overshoots, so the scale is capped at mostScale().
    c.pinch(centre, 100);
    EXPECT_TRUE(near(c.view().scale, c.mostScale()));
    EXPECT_GE(c.mostScale(), Camera::kMostZoom * whole);
    // Panning a zoomed view leaves it zoomed; only reaching the whole view ends the zoom.
    c.pan(-40, -30);
    EXPECT_TRUE(c.zoomed());
    c.pinch(centre, 0.001);
    EXPECT_EQ(c.view(), c.whole()) << "pinched all the way out: the whole window";
    EXPECT_FALSE(c.zoomed());
    c.pan(-40, -30);
    EXPECT_EQ(c.view(), c.whole()) << "the whole window does not pan";

    c.doubleTap({100, 100});
    EXPECT_GE(c.view().scale, Camera::kReadable) << "a double tap zooms in to readable text";
    c.doubleTap({100, 100});
    EXPECT_EQ(c.view(), c.whole()) << "another shows the whole window";
}

// follow(w) reports whether it moved the camera. It frames a newly opened panel only where the
// whole view would be too small: on a desktop it returns false and leaves the whole view, and on
// the phones it zooms. Closing the panel returns to the whole view.
TEST(Camera, AnOpenPanelIsFramedReadablyOnASmallScreenOnly) {
    // The game's boxes on a phone held upright, sideways (beside the advisor),
    // a small phone, and a desktop.
    struct Case {
        std::string what;
        Extent box;
        bool framed;
        bool whole;  // the whole panel, not only its rows from 所需基础材料 down
    };
    const Case cases[] = {
        {"390x844", {366, 736}, true, true},
        {"844x390", {456, 326}, true, false},
        {"360x640", {336, 532}, true, false},
        {"a desktop", {766, 547}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Punching g;
        Camera cam;
        g.press("cx");
        cam.setBox(c.box, g.w());
        EXPECT_FALSE(cam.follow(g.w())) << "no panel, nothing to frame";
        g.press("dkl");
        EXPECT_EQ(cam.follow(g.w()), c.framed);
        if (!c.framed) {
            EXPECT_EQ(cam.view(), cam.whole());
            continue;
        }
        const View v = cam.view();
        // With the panel's text at 12 logical px, the scale must be at least 14 / 12 ≈ 1.17. The
        // whole view of a 366-wide box is only 366 / 766 ≈ 0.48, so framing has to zoom.
        EXPECT_GE(12 * v.scale, 14 - 1e-9) << "the panel's text is 14 px at least";
        const Rect panel = v.toScreen(g.rect("dkjm"));
        // A rectangle is in view when all four edges lie inside the box, each with 1e-9 of slack.
        const auto inBox = [&](const Rect& r) {
            return r.left >= -1e-9 && r.top >= -1e-9 && r.left + r.width <= c.box.width + 1e-9 &&
                   r.top + r.height <= c.box.height + 1e-9;
        };
        EXPECT_EQ(inBox(panel), c.whole);
        for (const char* name : {"dkj", "jia", "jian", "dkcl"}) {
            // dkcl is looked up at index 1; the other names are looked up without an index (-1).
            const Rect r = v.toScreen(g.w().rect(g.w().id(name, name == std::string("dkcl") ? 1 : -1)));
            EXPECT_TRUE(inBox(r)) << name << " is in view";
        }
        // A 120x16 strip 20 px above wn's top, at the panel's left edge, stands for where 所需基础材料
        // is drawn.
        const Rect caption = v.toScreen({g.rect("dkjm").left, g.rect("wn").top - 20, 120, 16});
        EXPECT_TRUE(inBox(caption)) << "所需基础材料 is in view";

        g.press("cx");
        EXPECT_TRUE(cam.follow(g.w()));
        EXPECT_EQ(cam.view(), cam.whole()) << "closing the panel shows the whole window";
    }
}

// A zoom the player made (here by a double tap) is left alone by follow, which then returns false.
// Framing resumes only after showWhole() has brought the view back to the whole window.
TEST(Camera, ThePlayersZoomWinsOverFraming) {
    Punching g;
    g.press("cx");
    Camera c;
    c.setBox({366, 736}, g.w());
    c.doubleTap({50, 50});
    const View mine = c.view();
    g.press("dkl");
    EXPECT_FALSE(c.follow(g.w()));
    EXPECT_EQ(c.view(), mine);
    c.showWhole();
    g.press("cx");
    c.follow(g.w());
    g.press("dkl");
    EXPECT_TRUE(c.follow(g.w())) << "back at the whole window, the next panel is framed again";
}

// A tap presses the control under the finger, even a disabled one, which swallows it. Only over
// empty space does the nearest enabled control within reach take the tap.
TEST(Touch, ATapPressesWhatIsUnderItElseTheNearestControlInReach) {
    Punching g;
    const Rect plus = g.rect("jia");
    const Rect minus = g.rect("jian");
    ASSERT_FALSE(g.w().isEnabled("jian")) << "nothing placed: − is off";
    const double mid = plus.top + plus.height / 2;
    struct Case {
        std::string what;
        double x, y;
        std::int64_t count;  // after the tap, from 0
        bool met;
    };
    const Case cases[] = {
        {"on +", plus.left + 3, mid, 1, true},
        {"beside +, within reach", plus.left - 8, mid, 1, true},
        {"below +, within reach", plus.left + 3, plus.top + plus.height + 8, 1, true},
        {"on the disabled −: it takes the tap, + is not pressed", minus.left + 2, mid, 0, true},
        {"out of reach", plus.left - 30, mid - 40, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so every count starts at 0.
        Punching t;
        const ClickResult met = t.tap(c.x, c.y, 10);
        EXPECT_EQ(t.count(), c.count);
        EXPECT_EQ(met.hit.has_value(), c.met);
    }
    // Between + and an enabled −, the nearer one.
    Punching t;
    // Two presses of + raise the count to 2, which enables −.
    t.tap(plus.left + 3, mid);
    t.tap(plus.left + 3, mid);
    ASSERT_EQ(t.count(), 2);
    ASSERT_TRUE(t.w().isEnabled("jian"));
    // The gap between the controls must be over 2 px, so that the probes 1 px from each edge lie
    // clearly nearer their own control.
    const double gap = minus.left - (plus.left + plus.width);
    ASSERT_GT(gap, 2);
    // This probe is 1 px left of and 2 px above −, so − is nearer than +, which lies most of the
    // gap away; the count drops from 2 to 1.
    t.tap(minus.left - 1, minus.top - 2);
    EXPECT_EQ(t.count(), 1) << "nearer −";
    t.tap(plus.left + plus.width + 1, plus.top - 2);
    EXPECT_EQ(t.count(), 2) << "nearer +";
}

// Each tap is one press, however fast the taps come. A held finger presses once kHoldDelay has
// passed, then once more every kHoldRepeat, until it is lifted or moves.
TEST(Touch, EveryTapIsOnePressAndAHeldPlusRepeatsUntilLifted) {
    Punching g;
    const Point plus = g.w().centre(g.w().id("jia"));
    for (int i = 0; i < 10; ++i) g.tap(plus.x, plus.y);
    EXPECT_EQ(g.count(), 10) << "ten fast taps place ten";

    g.down(plus.x, plus.y);
    g.wait(Session::kHoldDelay - 1);
    EXPECT_EQ(g.count(), 10) << "not yet a hold";
    // Exactly at kHoldDelay the first press lands: 10 becomes 11. Four repeat intervals then add
    // 4, giving 15.
    g.wait(1);
    EXPECT_EQ(g.count(), 11) << "held: one press";
    g.wait(Session::kHoldRepeat * 4);
    EXPECT_EQ(g.count(), 15) << "then one every repeat";
    g.up();
    EXPECT_EQ(g.count(), 15) << "lifting presses nothing more";
    EXPECT_EQ(g.s.nextDue(), std::nullopt) << "and nothing more is due";

    g.down(plus.x, plus.y);
    // fingerMoved marks the touch as a pan, so neither the hold nor the lift presses anything.
    g.s.fingerMoved();
    g.wait(Session::kHoldDelay * 2);
    g.up();
    EXPECT_EQ(g.count(), 15) << "a finger that moved (a pan) presses nothing";

    // The face of the dkjm panel is not a repeating control, so holding on it schedules nothing.
    const Point face = g.w().centre(g.w().id("dkjm"));
    g.down(face.x, face.y);
    EXPECT_EQ(g.s.nextDue(), std::nullopt) << "a hold on the panel's face is no repeat";
    g.up();
}

// After three taps the count is 3. The hold presses at kHoldDelay (3 → 2) and twice more on
// repeats (→ 1 → 0). That disables −, so the hold stops, though ten repeat intervals were allowed.
TEST(Touch, AHeldMinusStopsWhereTheCountCannotGoLower) {
    Punching g;
    const Point plus = g.w().centre(g.w().id("jia"));
    const Point minus = g.w().centre(g.w().id("jian"));
    for (int i = 0; i < 3; ++i) g.tap(plus.x, plus.y);
    g.down(minus.x, minus.y);
    g.wait(Session::kHoldDelay + Session::kHoldRepeat * 10);
    EXPECT_EQ(g.count(), 0);
    EXPECT_FALSE(g.w().isEnabled("jian"));
    EXPECT_EQ(g.s.nextDue(), std::nullopt) << "the hold ends with − off";
    g.up();
    EXPECT_EQ(g.count(), 0);
}

}  // namespace
}  // namespace furnace

namespace furnace {
namespace {

// The desktop's scale for a screen (its available area in logical pixels at
// the screen's scale) and a title bar and border of 25 and 2 px.
TEST(View, TheDesktopDrawsTheGameSmallerOnlyWhereItsFrameWouldNotFit) {
    // gameScale is 1 while the window plus its frame, 768 by 572, fits the available area.
    // Otherwise it shrinks to fit: for 960x540, 572 > 540 gives (540 - 25) / 547 ≈ 0.941, and for
    // the 600-wide screen (600 - 2) / 766 ≈ 0.781.
    struct Case {
        const char* what;
        Extent available;
        double scale;
    };
    // Extent order is width then height: the border adds 2 across, and the title bar with the
    // border adds 25 down.
    const Extent frame{2, 25};
    const Case cases[] = {
        {"1920x1080 at 100 %", {1920, 1080}, 1},
        {"1920x1080 at 125 %", {1536, 864}, 1},
        {"1920x1080 at 150 %", {1280, 720}, 1},
        {"1920x1080 at 200 %", {960, 540}, (540.0 - 25) / 547},
        {"1366x768 at 100 %", {1366, 768}, 1},
        {"1280x720 at 100 %", {1280, 720}, 1},
        {"1280x800 at 200 %", {640, 400}, (400.0 - 25) / 547},
        {"a narrow one", {600, 1000}, (600.0 - 2) / 766},
    };
    for (const Case& c : cases) EXPECT_NEAR(gameScale(c.available, frame), c.scale, 1e-12) << c.what;
}

}  // namespace
}  // namespace furnace
