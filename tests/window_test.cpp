/*
 * Tests the game window's fixed control table: each control's position, size, start state and
 * label look, the drawing order, and which control takes a click. It also tests the message log
 * kept in Label1, line wrapping for the game's labels and for prose, the window's timers, and that
 * every Kai-face text lies within kKaiCharacters. ClickBench and TickBench attach recording
 * handlers to a fresh Window, so each test starts from the table's initial state. Lookups go
 * through w.id(name, index), with -1 for a control without an index.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kai_characters.h"
#include "model/statistics.h"
#include "ui/message_log.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

// One drawn control of the table; `index` is -1 for a control with no index, which name() then
// prints without parentheses.
struct Expected {
    const char* name;
    int index;
    double left, top, width, height;  // left and top < 0: set at run time
    bool shown;
};

// Any negative value works here, since the test compares only a left or top that is at least 0.
constexpr double kRun = -1;  // a position the game sets at run time

// Lists every control except timers; the test also requires the count to match. Positions are
// compared with EXPECT_DOUBLE_EQ, so each value such as 242.67 must match the table within a few
// ulps.
std::vector<Expected> expectedControls() {
    std::vector<Expected> e = {
        {"Label1", -1, 24, 408, 105, 135, true},
        {"Image1", -1, 0, 400, 27, 145, true},
        {"tx", 0, 8, 288, 17, 33, true},
        {"tx", 9, 8, 336, 17, 33, true},
        {"sy", -1, 208, 112, 257, 260, true},
        {"kaishi", -1, 242.67, 172, 208, 177, true},
        {"zyxzk", -1, 272, 184, 161, 161, false},
        {"zhiye", 1, 272, 304, 58, 24, false},
        {"zhiye", 2, 352, 264, 58, 24, false},
        {"zhiye", 3, 272, 224, 58, 25, false},
        {"zhiye", 4, 272, 264, 58, 25, false},
        {"zhiye", 5, 352, 224, 58, 24, false},
        {"xql", -1, 640, 48, 129, 129, false},
        {"dkl", -1, 640, 200, 129, 153, false},
        {"jgl", -1, 640, 400, 129, 145, false},
        {"jgjm", -1, 304, 16, 279, 510, false},
        {"dkjm", -1, 304, 16, 279, 512, false},
        {"xqjm", -1, 304, 16, 258, 531, false},
        {"cx", -1, 552, 16, 25, 25, false},
        {"chaxun", -1, 482.67, 468, 73, 19, false},
        {"jgj", -1, 328, 464, 89, 25, false},
        {"jgj0", -1, 328, 461, 88, 29, false},
        {"zdjg", -1, 334.67, 496, 73, 21, false},
        {"zdjg0", -1, 328, 494.67, 86, 24, false},
        {"zdqx", -1, 476.67, 496, 73, 21, false},
        {"jgx", -1, 422.67, 386, 33, 17, false},
        {"jgsx", -1, 538.67, 386, 33, 17, false},
        {"jgq", -1, 427.33, 406.67, 22, 12, false},
        {"zkbl", -1, 400, 445.33, 41, 13.33, false},
        {"wn", -1, 329, 338, 34, 34, false},
        {"jgwnk", -1, 346.67, 360.67, 15, 11, false},
        {"jgwn", -1, 348.67, 360.67, 12, 12, false},
        {"dkj", -1, 336, 476.67, 73, 35, false},
        {"dkj0", -1, 330, 475.33, 82, 41, false},
        {"sx", -1, 526, 340, 31, 33, false},
        {"sxk", -1, 544, 363.33, 15, 11, false},
        {"sxgs", -1, 544, 363.33, 17, 10, false},
        {"jia", -1, 524, 383.33, 16, 15, false},
        {"jian", -1, 546.67, 383.33, 15, 15, false},
        {"cglxs", -1, 400, 384, 49, 17, false},
        {"dkx", -1, 409.33, 406, 17, 17, false},
        {"dksx", -1, 536, 406, 17, 17, false},
        {"dkq", -1, 425.33, 426.67, 21, 16, false},
        {"tongjibj", -1, 317.33, 61.33, 257, 247, false},
        {"tongji", -1, 336, 86, 209, 193, false},
        {"shang", -1, 64, 8, 213, 7, false},
        {"xia", -1, 64, kRun, 213, 7, false},
        {"jgycbz", -1, 64, kRun, 213, 19, false},
        {"dkycbz", -1, 64, kRun, 213, 19, false},
        {"sycbz", -1, 64, kRun, 213, 19, false},
        {"kg", -1, 64, kRun, 213, 17, false},
        {"kgg", -1, 64, kRun, 213, 17, false},
        {"ksk", -1, 64, kRun, 213, 17, false},
        {"dmz", -1, 64, kRun, 213, 17, false},
        {"jgyck", -1, 64, kRun, 213, 29, false},
        {"dkyck", -1, 64, kRun, 213, 29, false},
        {"zbmz", -1, 77, 195, 177, 17, false},
        {"ksl", -1, 75.33, 88, 105, 17, false},
        {"jgycsz", -1, 75, 48, 129, 25, false},
        {"dkycsz", -1, 75, 112, 129, 25, false},
    };
    // All seven dkcl share one rectangle.
    for (int i = 1; i <= 7; ++i) e.push_back({"dkcl", i, 325.33, 336, 87, 40, false});
    // Slot 0 is padding so that tx(i) reads txWidth[i]; tx(0) and tx(9) are listed above with
    // their own sizes.
    const double txWidth[9] = {0, 258, 257, 257, 258, 257, 257, 258, 257};
    const double txHeight[9] = {0, 248, 247, 247, 248, 247, 248, 248, 247};
    for (int i = 1; i <= 8; ++i) e.push_back({"tx", i, 316, 60.67, txWidth[i], txHeight[i], false});
    // Slot 0 is padding; slots 1 to 21 serve xzb, xzzb and zb of the same number.
    const double entryWidth[22] = {0,   180, 180, 180, 184, 184, 184, 184, 184, 187, 187,
                                   187, 184, 190, 189, 190, 184, 190, 190, 190, 184, 190};
    const double markerHeight[22] = {0,  37, 38, 38, 38, 37, 38, 38, 38, 37, 38,
                                     38, 38, 37, 38, 38, 38, 37, 38, 38, 39, 38};
    const double bodyHeight[22] = {0,   224, 193, 209, 177, 224, 193, 209, 177, 193, 193,
                                   193, 177, 209, 193, 209, 177, 193, 193, 193, 177, 193};
    for (int n = 1; n <= 21; ++n) {
        e.push_back({"xzb", n, 336, kRun, entryWidth[n], 40, false});
        // xzzb has both its left and its top set at run time.
        e.push_back({"xzzb", n, kRun, kRun, 200, markerHeight[n], false});
        e.push_back({"zb", n, 64, kRun, 213, bodyHeight[n], false});
    }
    // jg(10) to jg(15) are 36 tall, jg(1) to jg(9) 17.
    for (int i = 1; i <= 15; ++i) e.push_back({"jg", i, 64, kRun, 213, i >= 10 ? 36.0 : 17.0, false});
    for (int i = 1; i <= 7; ++i) e.push_back({"ks", i, 64, kRun, 213, 19, false});
    return e;
}

TEST(ControlTable, EveryControlHasItsPositionSizeAndStartState) {
    Window w;
    std::size_t drawn = 0;
    // Timers are not drawn and have no row in the list.
    for (const auto& c : w.controls()) drawn += c.def->kind == Kind::Timer ? 0 : 1;
    const auto expected = expectedControls();
    EXPECT_EQ(drawn, expected.size()) << "every control of the window is listed below";
    for (const auto& x : expected) {
        SCOPED_TRACE(testing::Message() << x.name << "(" << x.index << ")");
        const auto& c = w.control(w.id(x.name, x.index));
        if (x.left >= 0) {
            EXPECT_DOUBLE_EQ(c.left, x.left);
        }
        if (x.top >= 0) {
            EXPECT_DOUBLE_EQ(c.top, x.top);
        }
        EXPECT_DOUBLE_EQ(c.def->rect.width, x.width);
        EXPECT_DOUBLE_EQ(c.def->rect.height, x.height);
        EXPECT_EQ(c.shown, x.shown);
        // Every control starts enabled, whether shown or not.
        EXPECT_TRUE(c.enabled);
    }
    for (const char* t : {"zidong", "gx1", "gx2"}) EXPECT_FALSE(w.timerOn(t));
    EXPECT_FALSE(w.control(w.id("tx", 0)).def->hasImage);
    EXPECT_FALSE(w.control(w.id("tx", 9)).def->hasImage);
}

// kaishi is checked apart from the others, because only the end of its caption is fixed.
TEST(ControlTable, LooksOfTheLabels) {
    Window w;
    const struct {
        const char* name;
        const char* caption;
        Rgb colour;
        Face face;
        double points;
        bool bold;
        Align align;
    } cases[] = {
        {"Label1", "", {255, 0, 0}, Face::Song, 9, true, Align::Left},
        {"zbmz", "紫火鎏荧", {255, 128, 128}, Face::Song, 9, true, Align::Left},
        {"zyxzk", "选择职业：", {255, 128, 128}, Face::Kai, 18, false, Align::Left},
        {"tongji", "", {255, 192, 192}, Face::Kai, 12, false, Align::Left},
        {"jgsx", "15", kWhite, Face::Default, 9, false, Align::Left},
        {"zkbl", "100%", kWhite, Face::Default, 9, false, Align::Left},
        {"jgwn", "0", kWhite, Face::Default, 9, false, Align::Centre},
        {"sxgs", "0", kWhite, Face::Default, 9, false, Align::Centre},
        {"dkx", "5", kWhite, Face::Default, 9, false, Align::Left},
        {"dksx", "7", kWhite, Face::Default, 9, false, Align::Left},
        {"dkq", "55", kWhite, Face::Default, 9, false, Align::Centre},
        {"ksl", "", {255, 255, 0}, Face::Default, 9, false, Align::Left},
        {"jgycsz", "", {255, 255, 0}, Face::Default, 9, false, Align::Left},
        {"dkycsz", "", {255, 255, 0}, Face::Default, 9, false, Align::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& s = w.control(w.id(c.name));
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.colour, c.colour);
        EXPECT_EQ(s.def->font.face, c.face);
        EXPECT_EQ(s.def->font.points, c.points);
        EXPECT_EQ(s.def->font.bold, c.bold);
        EXPECT_EQ(s.def->align, c.align);
    }
    const auto& kaishi = w.control(w.id("kaishi"));
    EXPECT_EQ(kaishi.colour, (Rgb{0, 192, 0}));
    EXPECT_EQ(kaishi.def->font.face, Face::Kai);
    EXPECT_EQ(kaishi.def->font.points, 15.75);
    EXPECT_TRUE(kaishi.def->font.bold);
    const std::string prompt = "单击此窗口继续... ";
    // Stops the test before substr, which would throw std::out_of_range if the caption were
    // shorter than the prompt.
    ASSERT_GE(kaishi.caption.size(), prompt.size());
    EXPECT_EQ(kaishi.caption.substr(kaishi.caption.size() - prompt.size()), prompt);
}

// Formats a control as "name(index)", or as the bare name when the index is negative, in the same
// form as the expected order strings.
std::string name(const Window& w, ControlId id) {
    const auto& d = *w.control(id).def;
    return std::string(d.name) + (d.index >= 0 ? "(" + std::to_string(d.index) + ")" : "");
}

// controls() is expected to run from the uppermost control to the lowest, timers aside. The order
// is not grouped by name: xzb(17) sits apart from the other xzb, and the xzzb run is irregular.
TEST(ControlTable, DrawingOrderFromTheUppermost) {
    std::vector<std::string> order = {
        "xqjm",     "chaxun",   "cx",    "xql",   "kaishi", "zhiye(5)", "zhiye(4)", "zhiye(3)",
        "zhiye(2)", "zhiye(1)", "zyxzk", "sy",    "tongji", "tongjibj", "dkq",      "zdjg0",
        "zdqx",     "zdjg",     "jgj0",  "dkj0",  "zkbl",   "Image1",   "zbmz",     "dmz",
        "jian",     "jia",      "tx(0)", "tx(9)", "kgg",    "dksx",     "dkx",      "cglxs"};
    // Appends n(from) down to n(to); from must be at least to, or nothing is added.
    const auto down = [&order](const char* n, int from, int to) {
        for (int i = from; i >= to; --i) order.push_back(std::string(n) + "(" + std::to_string(i) + ")");
    };
    down("dkcl", 7, 1);
    for (const char* n : {"sxgs", "sxk", "sx", "jgq", "jgx", "jgsx", "dkycsz", "jgycsz", "kg"})
        order.push_back(n);
    down("ks", 7, 1);
    down("zb", 21, 1);
    for (const char* n : {"dkycbz", "dkyck", "sycbz", "jgycbz", "jgyck", "xia", "shang"}) order.push_back(n);
    down("jg", 15, 1);
    for (const int n : {17, 13, 9, 5, 1, 21, 20, 19, 18, 16, 15, 14, 12, 11, 10, 8, 7, 6, 4, 3, 2}) {
        order.push_back("xzzb(" + std::to_string(n) + ")");
    }
    for (const int n : {21, 20, 19, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        order.push_back("xzb(" + std::to_string(n) + ")");
    }
    for (const char* n : {"ksl", "jgwn", "jgwnk", "wn", "jgj", "dkl", "jgl", "ksk", "dkj", "xzb(17)"}) {
        order.push_back(n);
    }
    down("tx", 8, 1);
    for (const char* n : {"jgjm", "dkjm", "Label1"}) order.push_back(n);

    Window w;
    std::vector<std::string> actual;
    for (std::size_t i = 0; i < w.controls().size(); ++i) {
        // ControlId is the position in controls(), as the cast shows.
        if (w.controls()[i].def->kind != Kind::Timer) actual.push_back(name(w, static_cast<ControlId>(i)));
    }
    EXPECT_EQ(actual, order);
}

// A window with every clickable control recording its clicks.
struct ClickBench {
    Window w;
    std::vector<std::string> clicked;
    ClickBench() {
        for (const auto& c : w.controls()) {
            if (!c.def->clickable) continue;
            const std::string n(c.def->name);
            w.onClick(n, [this, n](int index) {
                clicked.push_back(index >= 0 ? n + "(" + std::to_string(index) + ")" : n);
            });
        }
    }
    std::string clickAt(double x, double y) {
        clicked.clear();
        const auto r = w.click(x, y);
        // r.hit names the control that took the click even when no handler ran; `clicked` shows
        // only the handlers that ran.
        return r.hit ? name(w, *r.hit) : std::string("nothing");
    }
};

// The uppermost shown control under the point takes the click. It runs its operation when it has
// one; otherwise it swallows the click. `hit` is the control that took the click, and `handled` is
// empty when that control has no operation.
TEST(ClickRule, TheUppermostShownControlTakesTheClick) {
    const struct {
        const char* what;
        std::vector<std::string> show;
        double x, y;
        const char* hit;
        const char* handled;  // the click operation that ran, or ""
    } cases[] = {
        {"greyed 加工 covers its button", {"jgjm", "jgj", "jgj0"}, 370, 475, "jgj0", ""},
        {"加工 without its greyed picture", {"jgjm", "jgj"}, 370, 475, "jgj", "jgj"},
        {"greyed 打孔 covers its button", {"dkjm", "dkj", "dkj0"}, 370, 490, "dkj0", ""},
        {"greyed 自动加工 covers its button", {"jgjm", "zdjg", "zdjg0"}, 370, 505, "zdjg0", ""},
        {"the inlay panel covers the query button", {"jgjm", "chaxun", "xqjm"}, 500, 475, "xqjm", ""},
        {"the inlay panel covers the close button's left", {"jgjm", "cx", "xqjm"}, 560, 20, "xqjm", ""},
        {"the close button's right still works", {"jgjm", "cx", "xqjm"}, 570, 20, "cx", "cx"},
        {"a label without operation swallows", {"sy", "zyxzk"}, 300, 200, "zyxzk", ""},
        {"the statistics text over the list",
         {"jgjm", "xzb(1)", "tongjibj", "tongji"},
         400,
         100,
         "tongji",
         "tongji"},
        {"the statistics frame outside the text", {"jgjm", "tongjibj", "tongji"}, 320, 70, "tongjibj", ""},
        {"hidden controls receive nothing", {}, 700, 450, "nothing", ""},
        {"the furnaces once shown", {"jgl"}, 700, 450, "jgl", "jgl"},
        {"the start text over its frame", {"sy", "kaishi"}, 300, 200, "kaishi", "kaishi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickBench b;
        for (const auto& n : c.show) {
            const auto paren = n.find('(');
            if (paren == std::string::npos) {
                b.w.show(n);
            } else {
                b.w.show(n.substr(0, paren), std::stoi(n.substr(paren + 1)));
            }
        }
        // sy and kaishi start shown and cover points such as (300, 200). They are hidden for every
        // case, then shown again only where a case lists them.
        b.w.hide("sy");
        b.w.hide("kaishi");
        for (const auto& n : c.show) {
            if (n == "sy" || n == "kaishi") b.w.show(n);
        }
        // With its top at 80, xzb(1) spans 336–516 by 80–120, under tongji (336–545 by 86–279), so
        // (400, 100) falls on both.
        b.w.setTop("xzb", 1, 80);
        EXPECT_EQ(b.clickAt(c.x, c.y), c.hit);
        EXPECT_EQ(b.clicked, std::string(c.handled).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.handled});
    }
}

TEST(ClickRule, AFigureLabelAboveAMovedEntryAndADisabledControlBothSwallow) {
    ClickBench b;
    b.w.hide("sy");
    b.w.hide("kaishi");
    b.w.show("xzb", 1);
    // xzb(1) now spans 336–516 by 380–420, and cglxs, at 400–449 by 384–401, lies above it.
    b.w.setTop("xzb", 1, 380);  // now beneath the rate label
    b.w.show("cglxs");
    EXPECT_EQ(b.clickAt(410, 390), "cglxs");
    EXPECT_TRUE(b.clicked.empty());
    EXPECT_EQ(b.clickAt(500, 390), "xzb(1)");
    EXPECT_EQ(b.clicked, std::vector<std::string>{"xzb(1)"});

    // A disabled control still takes the click, but its handler does not run.
    b.w.disable("xzb", 1);
    EXPECT_EQ(b.clickAt(500, 390), "xzb(1)");
    EXPECT_TRUE(b.clicked.empty());
}

// addMessage appends to Label1's caption and counts in xxts. The eleventh message replaces the
// whole log and sets xxts back to 1; emptyLog clears both.
TEST(MessageLog, TheEleventhMessageStartsAFreshLog) {
    Window w;
    int xxts = 0;
    std::string expected;
    for (int i = 1; i <= 10; ++i) {
        const std::string msg = i % 2 ? "【系统】加工成功" : "【系统】打孔失败";
        addMessage(w, xxts, msg);
        expected += msg;
        EXPECT_EQ(xxts, i);
    }
    EXPECT_EQ(w.caption("Label1"), expected);
    addMessage(w, xxts, "【系统】自动完成");
    EXPECT_EQ(xxts, 1);
    EXPECT_EQ(w.caption("Label1"), "【系统】自动完成");
    emptyLog(w, xxts);
    EXPECT_EQ(xxts, 0);
    EXPECT_EQ(w.caption("Label1"), "");
}

TEST(TextLayout, WrapsBetweenGlyphsAndAtLineBreaks) {
    // Full-width glyphs 12 wide, others 6, in a 105-wide label.
    const auto advance = [](std::string_view g) { return g.size() > 1 ? 12.0 : 6.0; };
    // Each message is 8 glyphs × 12 = 96 wide and fits 105; a ninth glyph would not, so the break
    // falls between the two messages.
    const auto lines = wrapLines("【系统】加工成功【系统】打孔失败", 105, advance);
    EXPECT_EQ(lines, (std::vector<std::string>{"【系统】加工成功", "【系统】打孔失败"}));
    // "\r\n" forces a break and is dropped from both lines.
    EXPECT_EQ(wrapLines("加工隐藏属性\r\n魔法攻击 +20", 129, advance),
              (std::vector<std::string>{"加工隐藏属性", "魔法攻击 +20"}));
    // Nine glyphs need 108, over 105, so the ninth goes to a second line.
    EXPECT_EQ(wrapLines("一二三四五六七八九", 105, advance).size(), 2U)
        << "nine full-width glyphs do not fit";
}

// Our own prose keeps closing marks off the start of a line and opening ones
// off its end; the game's labels wrap between any two glyphs, as before.
TEST(TextLayout, ProseKeepsPunctuationOffTheWrongEdgeOfALine) {
    // Every glyph 12 wide: five to a 60-wide line.
    const auto advance = [](std::string_view) { return 12.0; };
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a full stop that would start a line goes down with the glyph before it",
         "一二三四五。",
         {"一二三四", "五。"}},
        {"so does a comma", "一二三四五，六七", {"一二三四", "五，六七"}},
        {"two closing marks in a row", "一二三四五）。", {"一二三四", "五）。"}},
        {"every closing mark", "一二三四五、", {"一二三四", "五、"}},
        {"", "一二三四五；", {"一二三四", "五；"}},
        {"", "一二三四五：", {"一二三四", "五："}},
        {"", "一二三四五！", {"一二三四", "五！"}},
        {"", "一二三四五？", {"一二三四", "五？"}},
        {"", "一二三四五》", {"一二三四", "五》"}},
        {"", "一二三四五」", {"一二三四", "五」"}},
        {"", "一二三四五』", {"一二三四", "五』"}},
        {"an opening mark at a line's end goes down with what it opens",
         "一二三四（五）",
         {"一二三四", "（五）"}},
        {"every opening mark", "一二三四《五》", {"一二三四", "《五》"}},
        {"", "一二三四「五」", {"一二三四", "「五」"}},
        {"", "一二三四『五』", {"一二三四", "『五』"}},
        {"a closing quote goes down with the glyph before it, and the comma after it",
         "一二三四五”，六",
         {"一二三四", "五”，六"}},
        {"an opening quote goes down with what it opens", "一二三四“五”", {"一二三四", "“五”"}},
        {"an opening and a closing mark at the break go down together", "一二三四《》", {"一二三四", "《》"}},
        {"a mark that fits stays on its line", "一二三四。五六", {"一二三四。", "五六"}},
        {"a break between plain glyphs is left alone", "一二三四五六", {"一二三四五", "六"}},
        {"a figure goes down whole", "一二三四F2", {"一二三四", "F2"}},
        {"so does a figure with its sign, and the mark after it", "一二5.5%。", {"一二", "5.5%。"}},
        {"a figure longer than a line breaks where it overflows", "1234567", {"12345", "67"}},
        {"a line of nothing but marks breaks where it overflows", "。。。。。。", {"。。。。。", "。"}},
        {"line breaks still start lines", "一。\r\n二", {"一。", "二"}},
        {"an empty text is one empty line", "", {""}},
    };
    // wrapProse moves glyphs down, or lets a line overflow, to keep marks in place; it never drops
    // text.
    for (const auto& c : cases) {
        EXPECT_EQ(wrapProse(c.text, 60, advance), c.lines) << c.what << ": " << c.text;
    }
    // wrapLines breaks after five glyphs, leaving 。 alone on the next line.
    EXPECT_EQ(wrapLines("一二三四五。", 60, advance), (std::vector<std::string>{"一二三四五", "。"}))
        << "the game's labels wrap as the game does";
}

// Records each tick's timer name with the window's time at the moment it fired.
struct TickBench {
    Window w;
    std::vector<std::pair<std::string, std::int64_t>> ticks;
    TickBench() {
        for (const char* t : {"zidong", "gx1", "gx2"}) {
            w.onTick(t, [this, t] { ticks.emplace_back(t, w.now()); });
        }
    }
};

// The trace shows gx2 firing every 150 from when it was switched on at 100, and zidong every 1500.
// Switching gx2 on again at 800 keeps its rhythm: a restart would have moved the next tick to 950
// instead of 850. At 1600, zidong comes before gx2.
TEST(Timers, TicksComeOneIntervalApartInTimeOrder) {
    TickBench b;
    b.w.advanceBy(100);
    b.w.setTimer("gx2", true);  // at 100
    b.w.setTimer("zidong", true);
    b.w.advanceBy(700);         // to 800
    b.w.setTimer("gx2", true);  // already on: keeps its rhythm
    b.w.advanceBy(2000);        // to 2800
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"gx2", 250},  {"gx2", 400},  {"gx2", 550},  {"gx2", 700},  {"gx2", 850},
        {"gx2", 1000}, {"gx2", 1150}, {"gx2", 1300}, {"gx2", 1450}, {"zidong", 1600},
        {"gx2", 1600}, {"gx2", 1750}, {"gx2", 1900}, {"gx2", 2050}, {"gx2", 2200},
        {"gx2", 2350}, {"gx2", 2500}, {"gx2", 2650}, {"gx2", 2800}};
    EXPECT_EQ(b.ticks, expected);
    EXPECT_EQ(b.w.now(), 2800);
    // The next gx2 tick is due 150 after 2800.
    EXPECT_EQ(b.w.nextDue(), 2950);
}

// Turning a timer on or off inside a tick handler takes effect at once, and turning it on again
// restarts its rhythm from that moment.
TEST(Timers, AHandlerThatSwitchesTimersIsHonouredAtOnce) {
    Window w;
    std::vector<std::int64_t> flash;
    int count = 0;
    w.onTick("gx1", [&] {
        flash.push_back(w.now());
        if (++count == 3) w.setTimer("gx1", false);
    });
    // Each zidong tick, at 1500 and again at 3000, starts gx1 afresh.
    w.onTick("zidong", [&] { w.setTimer("gx1", true); });
    w.setTimer("zidong", true);
    w.advanceTo(3200);
    // zidong at 1500 starts gx1: 1650, 1800, 1950 then off; again at 3000.
    EXPECT_EQ(flash, (std::vector<std::int64_t>{1650, 1800, 1950, 3150}));
    w.close();
    // The closed window takes no ticks: zidong at 4500 does not restart gx1.
    w.advanceTo(10000);
    EXPECT_EQ(flash.size(), 4U) << "a closed window takes no more ticks";
}

// The page's Kai face is cut to the characters of the texts drawn in it,
// as the site's builder finds them in the sources. Every label of the table
// in that face, and the summary with every one of its lines filled, must be
// within the cut, or the page draws those characters in another face.
TEST(KaiCharacters, EveryTextInTheKaiFaceIsWithinThePagesCut) {
    std::vector<std::string> texts;
    // Collects the caption of every control drawn in the Kai face.
    for (const ControlDef& d : controlTable()) {
        if (d.font.face == Face::Kai) texts.emplace_back(d.caption);
    }
    SimState spent;
    // 123456789012 alone holds every digit from 0 to 9, so every digit the summary can print is
    // checked.
    spent.jbzs = 123456789012.0;
    spent.wnzs = 9876543.0;
    spent.sxzs = 4567;
    // Gives every tier from 1 to kTierCount a non-zero figure.
    for (int t = 1; t <= kTierCount; ++t) spent.clsl(t) = 1000 + t;
    texts.push_back(summaryText(spent));
    ASSERT_GE(texts.size(), 3U) << "the credit text, the heading and the summary";
    const std::vector<std::string_view> cut = glyphs(kKaiCharacters);
    for (const std::string& text : texts) {
        for (const std::string_view g : glyphs(text)) {
            // Line breaks are control characters, not glyphs drawn in a face, so they are not
            // looked up in the cut.
            if (g == "\r" || g == "\n") continue;
            EXPECT_NE(std::find(cut.begin(), cut.end(), g), cut.end()) << g << " of " << text;
        }
    }
}

}  // namespace
}  // namespace furnace
