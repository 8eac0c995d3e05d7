/*
 * Tests the tooltip layout and its painting. pingtu fills a Window for an item from five numbers.
 * The tests compare the shown controls' tops, captions and colours with worked layouts: five
 * items, a level change from 9 to 10, and a shield's starting hole reached through Game. A measure
 * with fixed glyph sizes then checks where paintWindow puts the baselines of a two-line label and
 * of the log.
 */
#include "ui/tooltip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "model/hidden.h"
#include "session/window_paint.h"

namespace furnace {
namespace {

// The tooltip as drawn: every shown tooltip control with its top.
std::map<std::string, double> shownTops(const Window& w) {
    std::map<std::string, double> tops;
    for (const auto& c : w.controls()) {
        const auto& d = *c.def;
        // Only shown, non-timer controls left of x = 300 are counted, leaving out Label1, Image1
        // and tx. Each key is the name, with its index in parentheses when it has one, such as
        // "jg(12)".
        if (!c.shown || d.kind == Kind::Timer || d.rect.left >= 300 || d.name == "Label1" ||
            d.name == "Image1" || d.name == "tx") {
            continue;
        }
        tops[std::string(d.name) + (d.index >= 0 ? "(" + std::to_string(d.index) + ")" : "")] = c.top;
    }
    return tops;
}

void expectTops(const std::map<std::string, double>& actual, const std::map<std::string, double>& expected) {
    // Equal sizes mean an extra shown control fails too, not just a missing one.
    ASSERT_EQ(actual.size(), expected.size()) << "shown controls differ";
    for (const auto& [name, top] : expected) {
        const auto it = actual.find(name);
        ASSERT_NE(it, actual.end()) << name << " is not shown";
        // A tolerance of 0.01 allows for tops in thirds, such as 91.67.
        EXPECT_NEAR(it->second, top, 0.01) << name;
    }
}

TEST(Tooltip, WorkedExamples) {
    const struct {
        int n, level, holes, jg, dk;
        std::map<std::string, double> tops;
        std::string name;
        Rgb colour;
    } cases[] = {
        {1,
         12,
         7,
         3,
         2,
         {{"shang", 8},
          {"jg(12)", 15},
          {"ks(7)", 51},
          {"sycbz", 70},
          {"zb(1)", 89},
          {"kgg", 313},
          {"ksk", 330},
          {"kg", 347},
          {"jgyck", 364},
          {"dkyck", 393},
          {"xia", 422},
          {"dmz", 89},
          {"zbmz", 91.67},
          {"ksl", 335.33},
          {"jgycsz", 368},
          {"dkycsz", 397}},
         "逐星揽月+12",
         {247, 137, 137}},
        {21,
         0,
         1,
         0,
         0,
         {{"shang", 8},
          {"ks(1)", 15},
          {"zb(21)", 34},
          {"kgg", 227},
          {"ksk", 244},
          {"xia", 261},
          {"dmz", 34},
          {"zbmz", 36.67},
          {"ksl", 249.33}},
         "紫火鎏荧",
         {96, 124, 180}},
        {3,
         10,
         0,
         1,
         0,
         {{"shang", 8},
          {"jg(10)", 15},
          {"jgycbz", 51},
          {"zb(3)", 70},
          {"kg", 279},
          {"jgyck", 296},
          {"xia", 325},
          {"dmz", 70},
          {"zbmz", 72.67},
          {"jgycsz", 300}},
         "巫月神袍（男）+10",
         {238, 237, 191}},
        {9,
         5,
         6,
         0,
         1,
         {{"shang", 8},
          {"jg(5)", 15},
          {"ks(6)", 32},
          {"dkycbz", 51},
          {"zb(9)", 70},
          {"kgg", 263},
          {"ksk", 280},
          {"kg", 297},
          {"dkyck", 314},
          {"xia", 343},
          {"dmz", 70},
          {"zbmz", 72.67},
          {"ksl", 285.33},
          {"dkycsz", 318}},
         "太阴戳魂戟+5",
         {80, 80, 223}},
        {4,
         0,
         0,
         0,
         0,
         {{"shang", 8}, {"zb(4)", 15}, {"xia", 192}, {"dmz", 15}, {"zbmz", 17.67}},
         "帝王靴",
         {238, 237, 191}},
    };
    // In every case dmz shares its zb row's top and zbmz sits 2.67 below it. ksl sits 5.33 below
    // ksk; for example, 330 gives 335.33. jgycsz and dkycsz each sit 4 below jgyck and dkyck.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.hide("sy");
        w.hide("kaishi");
        pingtu(w, {c.n, c.level, c.holes, c.jg, c.dk});
        expectTops(shownTops(w), c.tops);
        EXPECT_EQ(w.caption("zbmz"), c.name);
        EXPECT_EQ(w.colour("zbmz"), c.colour);
        for (const char* label : {"ksl", "jgycsz", "dkycsz"}) EXPECT_EQ(w.colour(label), c.colour) << label;
        // A count of 0 hides that label, so its caption is checked only when the count is
        // positive.
        if (c.holes > 0) EXPECT_EQ(w.caption("ksl"), "孔数 0/" + std::to_string(c.holes));
        if (c.jg > 0) EXPECT_EQ(w.caption("jgycsz"), jgycsz_a(c.n, c.jg));
        if (c.dk > 0) EXPECT_EQ(w.caption("dkycsz"), dkycsz_a(c.n, c.dk));
        // The last strip, xia, ends 7 below its top.
        EXPECT_NEAR(w.top("xia") + w.height("xia"), c.tops.at("xia") + 7, 0.01);
    }
}

TEST(Tooltip, LevelTenGrowsTheLevelRowAndMovesEverythingBelowDown) {
    Window w;
    pingtu(w, {11, 9, 2, 0, 0});
    const auto before = shownTops(w);
    pingtu(w, {11, 10, 2, 0, 0});
    const auto after = shownTops(w);
    EXPECT_FALSE(w.isShown("jg", 9));
    EXPECT_TRUE(w.isShown("jg", 10));
    for (const char* strip : {"ks(2)", "zb(11)", "kgg", "ksk", "xia", "dmz", "zbmz", "ksl"}) {
        // Every strip below the level row moves down by 19 when the level goes from 9 to 10.
        EXPECT_NEAR(after.at(strip) - before.at(strip), 19, 0.01) << strip;
    }
    EXPECT_EQ(w.caption("zbmz"), "流焰明光甲+10");
}

TEST(Tooltip, TheShieldShowsItsStartingHoleBeforeItsFirstPunch) {
    Game g;
    g.startAs(5);
    g.click("xzb", 21);
    EXPECT_TRUE(g.w().isShown("ks", 1));
    EXPECT_TRUE(g.w().isShown("ksl"));
    EXPECT_EQ(g.w().caption("ksl"), "孔数 0/1");
    // The same colour as item 21 in the worked examples, where one hole was also given.
    EXPECT_EQ(g.w().colour("zbmz"), (Rgb{96, 124, 180}));
    EXPECT_EQ(g.w().colour("ksl"), (Rgb{96, 124, 180}));
}

}  // namespace
}  // namespace furnace

namespace furnace {
namespace {

// Glyphs 14 px from top to foot, 12 px apart as the game sets lines.
struct TallMeasure final : TextMeasure {
    double width(const FontSpec&, std::string_view text) override {
        // 6 px per byte of UTF-8, so each Chinese glyph (three bytes) measures 18 px.
        return 6.0 * static_cast<double>(text.size());
    }
    double ascent(const FontSpec&) override { return 11; }
    double descent(const FontSpec&) override { return 3; }
};

TEST(Tooltip, TheHiddenAttributesTwoLinesFitTheirBoxWithoutACutFoot) {
    Window w;
    w.show("dkycsz");
    w.setCaption("dkycsz", "魔法攻击 +25 魔法攻击 +25");  // wider than the box: two lines
    TallMeasure m;
    const Rect box = w.rect(w.id("dkycsz"));
    std::vector<double> baselines;
    for (const DrawOp& op : paintWindow(w, m)) {
        // Only text drawn in dkycsz's own box counts; each op's y is its baseline.
        if (op.kind == DrawOp::Kind::Text && op.box == box) baselines.push_back(op.y);
    }
    ASSERT_EQ(baselines.size(), 2U);
    // The first baseline sits one ascent below the box top.
    EXPECT_DOUBLE_EQ(baselines[0], box.top + 11);
    EXPECT_LE(baselines[1] + 3, box.top + box.height) << "the second line's foot is inside the box";
    // The second line may be pulled up to fit, but never to less than an ascent below the first.
    EXPECT_GE(baselines[1] - baselines[0], 11) << "and the lines still a line apart";

    // The log's lines past its foot are cut off as the game cuts them: its spacing stays.
    w.show("Label1");
    // 40 bytes measure 240 px under this measure.
    w.setCaption("Label1", std::string(40, 'x'));
    std::vector<double> log;
    for (const DrawOp& op : paintWindow(w, m)) {
        if (op.kind == DrawOp::Kind::Text && op.box == w.rect(w.id("Label1"))) log.push_back(op.y);
    }
    // Every pair of neighbouring baselines must be 12 apart; with a single line there is nothing
    // to compare.
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_DOUBLE_EQ(log[i] - log[i - 1], 12);
}

}  // namespace
}  // namespace furnace
