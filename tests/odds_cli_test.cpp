// The command line as scripts and players use it: run it, read its JSON
// and its tables, in English and in Chinese; and the words it is built on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "model/format.h"
#include "odds/budget_figures.h"
#include "odds/goal.h"
#include "odds/percent.h"
#include "odds/plan.h"
#include "odds/process_odds.h"
#include "odds/punch_odds.h"
#include "odds_report/format.h"
#include "odds_report/messages.h"
#include "odds_report/report.h"

namespace furnace::odds {
namespace {

using Json = nlohmann::json;

struct Output {
    int status;
    std::string text;
};

constexpr const char* kEnglish = "LANG=C";
constexpr const char* kChinese = "LANG=zh_CN.UTF-8";

// Runs the command with only the given locale variables set, so that the
// tester's own locale cannot change what it prints.
Output run(const std::string& args, const std::string& environment = kEnglish) {
    const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u FURNACE_LOCALEDIR " +
                                environment + " " + FURNACE_ODDS_CLI + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json runJson(const std::string& args, const std::string& environment = kEnglish) {
    const Output out = run(args + " --json", environment);
    EXPECT_EQ(out.status, 0) << out.text;
    return Json::parse(out.text);
}

void expectSpread(const Json& j) {
    for (const char* k : {"mean", "p50", "p90", "p99"}) ASSERT_TRUE(j.contains(k)) << k;
    EXPECT_LE(j.at("p50"), j.at("p90"));
    EXPECT_LE(j.at("p90"), j.at("p99"));
}

TEST(OddsCli, ProcessReportsMeansAndPercentiles) {
    const Json j = runJson("process --from 0 --to 1");
    expectSpread(j.at("attempts"));
    expectSpread(j.at("gold"));
    expectSpread(j.at("stones"));
    EXPECT_EQ(j.at("attempts").at("mean"), 1.0);
    EXPECT_EQ(j.at("attempts").at("p99"), 1.0);
    EXPECT_EQ(j.at("gold").at("p50"), 40.0);
    EXPECT_EQ(j.at("stones").at("mean"), 0.0);

    const Json far = runJson("process --from 10 --streak -5 --to 13 --monte-carlo 2000 --seed 3");
    EXPECT_GT(far.at("stones").at("mean"), 0.0);
    EXPECT_EQ(far.at("hidden_grade_at_least").size(), 5u);
    const Json& mc = far.at("monte_carlo");
    EXPECT_EQ(mc.at("runs"), 2000.0);
    EXPECT_NEAR(mc.at("attempts").at("mean").get<double>(), far.at("attempts").at("mean").get<double>(),
                4 * mc.at("attempts").at("stderr").get<double>());
}

TEST(OddsCli, PunchDefaultsToNoBoostItems) {
    const Json j = runJson("punch --family helmet --holes 1");
    for (const char* k : {"p_full", "expected_cost", "pieces_per_completed", "cost_per_completed"}) {
        ASSERT_TRUE(j.contains(k)) << k;
    }
    EXPECT_EQ(j.at("boost").size(), 5u);
    for (const Json& b : j.at("boost")) EXPECT_EQ(b, 0.0);
    EXPECT_GT(j.at("p_full"), 0.0);
    EXPECT_LT(j.at("p_full"), 1.0);

    const Json safe = runJson("punch --family shoe --boost 1,8,61,106,106");
    EXPECT_EQ(safe.at("p_full"), 1.0);
    EXPECT_EQ(safe.at("pieces_per_completed"), 1.0);
}

TEST(OddsCli, PlanForEachGoal) {
    for (const char* goal : {"--goal cost", "--goal safety", "--goal capped --risk-cap 0.05"}) {
        const Json j = runJson(std::string("plan --family seven ") + goal);
        ASSERT_EQ(j.at("boost").size(), 7u) << goal;
        EXPECT_LE(j.at("loss_chance"), 1.0);
        EXPECT_GT(j.at("cost_per_completed"), 0.0);
        EXPECT_FALSE(j.at("alternatives").empty());
    }
    EXPECT_LE(runJson("plan --family seven --goal capped --risk-cap 0.05").at("loss_chance"), 0.05);
    EXPECT_EQ(runJson("plan --family helmet --goal safety").at("p_full"), 1.0);
}

// Scripts read the figures as text: whole numbers without a decimal point,
// fractions to 17 significant digits, keys in the order written.
TEST(OddsCli, JsonTextKeepsItsNumberFormat) {
    const Output whole = run("process --from 0 --to 1 --json");
    EXPECT_EQ(
        whole.text.rfind(R"({"from":0,"streak":0,"to":1,"attempts":{"mean":1,"p50":1,"p90":1,"p99":1},)", 0),
        0u)
        << whole.text;
    const Output luck = run("luck --from 0 --to 10 --gold 20000 --json");
    EXPECT_NE(luck.text.find(R"("share_needing_at_most":0.45427741851681647,)"), std::string::npos)
        << luck.text;
}

TEST(OddsCli, NamesOfFamiliesAndGoalsReachTheirEnums) {
    const struct {
        const char* family;
        std::size_t holes;
    } families[] = {{"seven", 7}, {"helmet", 5}, {"shoe", 5}};
    for (const auto& c : families) {
        const Json j = runJson(std::string("punch --family ") + c.family);
        EXPECT_EQ(j.at("family"), c.family);
        EXPECT_EQ(j.at("boost").size(), c.holes) << c.family;
    }
    // Shoes and the shield fail less often on hole 2 than helmets do.
    EXPECT_GT(runJson("punch --family shoe").at("p_full"), runJson("punch --family helmet").at("p_full"));
    for (const char* goal : {"cost", "safety"}) {
        EXPECT_EQ(runJson(std::string("plan --family helmet --goal ") + goal).at("goal"), goal);
    }
}

// The one luck figure, the mid-rank percentile, as the advisor writes it and
// as furnace-odds luck writes it, in the same form.
TEST(OddsCliAndAdvisor, ReadTheSameLuckFigure) {
    struct Run {
        int from, to;
        long long attempts;
        const char* luckierThan;
    };
    const Run runs[] = {
        {0, 6, 10, "32.8"},     // 8.35 % need exactly 10
        {0, 2, 3, "5.0"},       // nobody needs more than 3, one in ten needs 3
        {0, 10, 100, "77.7"},   // a lucky run
        {0, 10, 2000, "0.35"},  // far in the tail
        {3, 12, 10, "99.9"},    // better than nearly everyone, never shown as 100
    };
    for (const Run& r : runs) {
        const std::string args = "luck --from " + std::to_string(r.from) + " --to " + std::to_string(r.to) +
                                 " --attempts " + std::to_string(r.attempts);
        const std::string en = run(args).text, zh = run(args, kChinese).text;
        EXPECT_NE(en.find(std::string("luckier than ") + r.luckierThan + "% of players"), std::string::npos)
            << args << "\n"
            << en;
        EXPECT_NE(zh.find(std::string("比 ") + r.luckierThan + "% 的玩家运气好"), std::string::npos)
            << args << "\n"
            << zh;

        ProcessingHistory h;
        h.started = true;
        h.startLevel = r.from;
        h.bestLevel = r.to;
        h.attempts = h.attemptsToBest = r.attempts;
        advisor::AdvisorInput in;
        in.profession = 1;
        in.piece = 1;
        in.level = r.to;
        in.luck = h;
        advisor::Advisor a;
        const advisor::AdvisorContent& c = a.update(in);
        EXPECT_TRUE(std::any_of(c.rows.begin(), c.rows.end(), [&](const advisor::Row& row) {
            return row.text == std::string("比 ") + r.luckierThan + "% 的玩家运气好";
        })) << args;
    }
}

// Destruction per attempt and per hole are two figures with two names.
TEST(OddsCliAndAdvisor, NameEachDestructionChanceByWhatItCounts) {
    const Output zh = run("punch --family seven", kChinese);
    EXPECT_NE(zh.text.find("此孔爆掉"), std::string::npos) << zh.text;
    EXPECT_EQ(zh.text.find("爆的概率"), std::string::npos) << zh.text;
    advisor::AdvisorInput in;
    in.profession = 1;
    in.piece = 1;
    in.holes = 3;
    in.panel = advisor::Panel::Punching;
    advisor::Advisor a;
    const advisor::AdvisorContent& c = a.update(in);
    const auto hole = std::find_if(c.rows.begin(), c.rows.end(),
                                   [](const advisor::Row& row) { return row.text.rfind("第 4 孔", 0) == 0; });
    ASSERT_NE(hole, c.rows.end());
    ASSERT_NE(hole + 1, c.rows.end());
    // The fourth hole of a seven-hole piece with no boost items: 30 %, and 28.7 % of attempts destroy it.
    EXPECT_EQ(hole->columns, (std::vector<std::string>{"星数", "成功", "本次爆掉"}));
    EXPECT_EQ((hole + 1)->columns, (std::vector<std::string>{"0 个", "30%", "28.7%"}));
    EXPECT_EQ(c.header.risk, "本次爆掉 28.7%");
}

// Every chance a table prints is the shared rule's writing of the figure
// the JSON carries: nil and certain as 0 and 100, a chance near either never
// rounded onto it.
TEST(OddsCli, TablesWriteEveryChanceByTheSharedRule) {
    const auto percent = [](const Json& chance, int decimals) {
        return percentText(chance.get<double>(), decimals) + "%";
    };
    const auto perHole = [&](const Json& j) {
        std::vector<std::string> shown;
        for (const Json& d : j.at("destroyed_at_hole")) shown.push_back(" " + percent(d, 4) + "\n");
        return shown;
    };
    const struct {
        const char* args;
        std::function<std::vector<std::string>(const Json&)> shown;
    } cases[] = {
        // 0.239 % of seven-hole pieces reach 7 holes; the first hole succeeds 80 % of the time.
        {"punch --family seven",
         [&](const Json& j) {
             std::vector<std::string> shown = perHole(j);
             shown.push_back("holes: " + percent(j.at("p_full"), 4) + "\n");
             shown.push_back(" " + percentText(holeOdds(Family::SevenHole, 1, 0).success, 2) + "% ");
             return shown;
         }},
        // Never destroyed: 0 % at each hole and 100 % to the last.
        {"punch --family shoe --boost 1,8,61,106,106",
         [&](const Json& j) {
             std::vector<std::string> shown = perHole(j);
             shown.push_back("holes: " + percent(j.at("p_full"), 4) + "\n");
             return shown;
         }},
        {"punch --family helmet --holes 2 --boost 0,0,1,8 --monte-carlo 500",
         [&](const Json& j) {
             return std::vector<std::string>{
                 "limit " + percent(j.at("monte_carlo").at("p_full").at("mean"), 3) + " +- "};
         }},
        // Grades 1 to 5 on the way from +10 to +15: 99.84 % down to 0.97 %.
        {"process --from 10 --to 15",
         [&](const Json& j) {
             std::vector<std::string> shown;
             for (std::size_t g = 0; g < j.at("hidden_grade_at_least").size(); ++g)
                 shown.push_back(
                     strf("g = %zu  %9s%%\n", g + 1,
                          percentText(j.at("hidden_grade_at_least")[g].get<double>(), 4).c_str()));
             return shown;
         }},
        {"plan --family shoe --goal capped --risk-cap 0.05",
         [&](const Json& j) {
             std::vector<std::string> shown = {"capped at 5.00%",
                                               "piece: " + percent(j.at("loss_chance"), 4)};
             for (const Json& a : j.at("alternatives"))
                 shown.push_back(" " + percent(a.at("loss_chance"), 4) + "\n");
             return shown;
         }},
    };
    for (const auto& c : cases) {
        const Json j = runJson(c.args);
        const Output table = run(c.args);
        for (const std::string& s : c.shown(j))
            EXPECT_NE(table.text.find(s), std::string::npos) << c.args << ": " << s << "\n" << table.text;
    }
}

TEST(OddsCli, LuckGivesThePercentile) {
    // Every player needs one attempt: each is luckier than half the others.
    const Json sure = runJson("luck --from 0 --to 1 --attempts 1");
    EXPECT_EQ(sure.at("percentile"), 50.0);
    const Json j = runJson("luck --from 0 --to 10 --gold 20000");
    EXPECT_GT(j.at("percentile"), 0.0);
    EXPECT_LT(j.at("percentile"), 100.0);
    EXPECT_NEAR(j.at("share_needing_at_most").get<double>() + j.at("share_needing_more").get<double>(), 1.0,
                1e-12);
}

TEST(OddsCli, RejectsWhatItCannotAnswer) {
    const char* bad[] = {
        "",                                           // no command
        "process --from 16 --to 15",                  // no such level
        "punch --family boots",                       // no such family
        "punch --family 0",                           // the enum's number is no name
        "plan --family seven --goal cheap",           // no such goal
        "punch --family helmet --holes 6",            // past the limit
        "punch --family helmet --boost 1,1,1,1,1,1",  // too many holes
        "plan --family seven --goal capped",          // cap missing
        "plan --family seven --goal cost --risk-cap 2",
        "luck --from 0 --to 10",  // nothing spent given
        "luck --from 0 --to 10 --attempts 5 --gold 5",
        "budget --holes 2",                            // no family
        "budget --family helmet --holes 6",            // past the limit
        "budget --family seven --goal-level 16",       // no such level
        "budget --family seven --budget 0",            // nothing to spend
        "budget --family seven --budget 9999",         // below the advisor's least budget
        "budget --family seven --budget 10000000001",  // past its largest
        "budget --family seven --spares boots",        // no such family
    };
    for (const char* args : bad) EXPECT_NE(run(args).status, 0) << args;
    const Output help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.text.find("Usage:"), std::string::npos);
    EXPECT_NE(help.text.find("process"), std::string::npos);
}

// Only a streak correction the game can give a player: 0 or a run of three
// from 5 up to 68 or from -5 down to -101, in every command that takes one.
TEST(OddsCli, AStreakCorrectionOnlyWithinTheGamesReach) {
    const struct {
        const char* args;
        bool accepted;
    } cases[] = {
        {"process --from 0 --to 10 --streak 68", true},     // the last failure's
        {"process --from 0 --to 10 --streak 71", false},    // one failure too many
        {"process --from 0 --to 10 --streak -101", true},   // the last success's
        {"process --from 0 --to 10 --streak -104", false},  // one success too many
        {"process --from 0 --to 10 --streak 200", false},
        {"process --from 0 --to 10 --streak 6", false},  // between two of a run
        {"process --from 0 --to 10 --streak -2", false},
        {"luck --from 0 --to 10 --attempts 300 --streak 8", true},
        {"luck --from 0 --to 10 --attempts 300 --streak 71", false},
        {"budget --family helmet --goal-holes 1 --goal-level 1 --streak -101", true},
        {"budget --family helmet --goal-holes 1 --goal-level 1 --streak -104", false},
    };
    for (const auto& c : cases) {
        const Output out = run(c.args);
        EXPECT_EQ(out.status == 0, c.accepted) << c.args << "\n" << out.text;
        if (c.accepted) continue;
        const std::string value = std::string(c.args).substr(std::string(c.args).rfind(' ') + 1);
        EXPECT_NE(out.text.find("--streak: " + value +
                                " is not a streak correction the game reaches: 0, or 5, 8, 11 ... 68 after "
                                "failures, or -5, -8, -11 ... -101 after successes"),
                  std::string::npos)
            << out.text;
    }
    const Output zh = run("process --from 0 --to 10 --streak 200", kChinese);
    EXPECT_NE(
        zh.text.find(
            "游戏里没有 200 这样的成功率修正：只有 0，失败后的 5、8、11……68，成功后的 -5、-8、-11……-101"),
        std::string::npos)
        << zh.text;
    EXPECT_NE(run("process --help").text.find("--streak INT:-101 to 68"), std::string::npos);
}

// `text` with each %s replaced by the next of `figures`.
std::string filled(std::string text, const std::vector<std::string>& figures) {
    for (const std::string& f : figures) text.replace(text.find("%s"), 2, f);
    return text;
}

// Every estimated cost a table prints is gold with its unit, as each language
// writes gold: the JSON's figure, in thousands, by the shared writer.
TEST(OddsCli, EveryCostLineSaysItsUnitInEitherLanguage) {
    struct Line {
        const char* english;
        const char* chinese;
        std::vector<double> thousands;
    };
    const struct {
        const char* args;
        std::function<std::vector<Line>(const Json&)> lines;
    } cases[] = {
        {"process --from 0 --to 10",
         [](const Json& j) {
             return std::vector<Line>{{"Estimated cost on average: %s\n",
                                       "按这些价格平均估计总花费：%s\n",
                                       {j.at("expected_cost")}}};
         }},
        {"punch --family seven --monte-carlo 500",
         [](const Json& j) {
             const Json& mc = j.at("monte_carlo");
             return std::vector<Line>{
                 {", estimated cost %s\n", "，估计总花费 %s\n", {j.at("expected_cost")}},
                 {"pieces, estimated cost %s per completed piece\n",
                  "件装备，每打满一件估计总花费 %s\n",
                  {j.at("cost_per_completed")}},
                 {"  estimated cost of the first piece %s +- %s\n",
                  "  第一件装备的估计总花费 %s +- %s\n",
                  {mc.at("expected_cost").at("mean"), mc.at("expected_cost").at("stderr")}},
                 {"  cost per completed piece %s +- %s\n",
                  "  每打满一件的估计总花费 %s +- %s\n",
                  {mc.at("cost_per_completed").at("mean"), mc.at("cost_per_completed").at("stderr")}},
             };
         }},
        {"plan --family shoe --goal cost",
         [](const Json& j) {
             std::vector<Line> lines = {
                 {", estimated cost %s\n", "，估计总花费 %s\n", {j.at("expected_cost")}},
                 {"pieces, estimated cost %s per completed piece\n",
                  "件装备，每打满一件估计总花费 %s\n",
                  {j.at("cost_per_completed")}}};
             for (const Json& a : j.at("alternatives"))
                 lines.push_back({" %s ", " %s ", {a.at("cost_per_completed")}});
             return lines;
         }},
    };
    const Messages english = messagesFor(Language::English), chinese = messagesFor(Language::Chinese);
    for (const auto& c : cases) {
        const Json j = runJson(c.args);
        const std::string en = run(c.args).text, zh = run(c.args, kChinese).text;
        for (const Line& line : c.lines(j)) {
            std::vector<std::string> inEnglish, inChinese;
            for (const double t : line.thousands) {
                inEnglish.push_back(costText(t, english));
                inChinese.push_back(costText(t, chinese));
            }
            const std::string e = filled(line.english, inEnglish), z = filled(line.chinese, inChinese);
            EXPECT_NE(en.find(e), std::string::npos) << c.args << ": " << e << "\n" << en;
            EXPECT_NE(zh.find(z), std::string::npos) << c.args << ": " << z << "\n" << zh;
        }
    }
    EXPECT_EQ(costText(3671.403, english), "3,671,403 gold");
    EXPECT_EQ(costText(3671.403, chinese), "367.1 万金币");
}

TEST(OddsCli, ReportIsOneSelfContainedPage) {
    const std::string path = ::testing::TempDir() + "odds_report.html";
    ASSERT_EQ(run("report --html " + path).status, 0);
    const std::string html = fileText(path);
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<svg class=\"chart\""), std::string::npos);
    EXPECT_EQ(html.find("http://"), std::string::npos);
    EXPECT_EQ(html.find("https://"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
}

// ---- prices

// Each item sets one price; the others stay the summary's. The list may come
// before or after the command's name, or from a file with comments.
TEST(OddsCli, PricesOverrideTheBuiltInOnesItemByItem) {
    const std::string file = ::testing::TempDir() + "prices.txt";
    std::ofstream(file) << "# my market\nstone=150\n  boost = 9000 , tier7=3500\n\n";
    const struct {
        std::string args;
        long long stone, boost, tier1, tier7;
    } cases[] = {
        {"plan --family seven --goal cost", 200, 14000, 400, 4000},
        {"--prices boost=9000 plan --family seven --goal cost", 200, 9000, 400, 4000},
        {"plan --family seven --goal cost --prices tier1=1,stone=1", 1, 14000, 1, 4000},
        {"--prices @" + file + " plan --family seven --goal cost", 150, 9000, 400, 3500},
    };
    for (const auto& c : cases) {
        const Json j = runJson(c.args);
        const Json& p = j.at("prices");
        EXPECT_EQ(p.at("stone"), c.stone) << c.args;
        EXPECT_EQ(p.at("boost"), c.boost) << c.args;
        EXPECT_EQ(p.at("tiers").at(0), c.tier1) << c.args;
        EXPECT_EQ(p.at("tiers").at(6), c.tier7) << c.args;
        Prices prices;
        prices.stone = c.stone;
        prices.boost = c.boost;
        prices.tier[1] = c.tier1;
        prices.tier[7] = c.tier7;
        EXPECT_EQ(j.at("boost").get<BoostPlan>(), cheapestBoosts(Family::SevenHole, prices)) << c.args;
    }
    // The last hole of a helmet that has four (rate 0.1, destroyed on a roll
    // below 48, 100 gold): ten units of tier 7 at 8000 are 80.1 thousand an attempt.
    const Json j = runJson("punch --family helmet --holes 4 --prices tier7=8000");
    EXPECT_NEAR(j.at("expected_cost").get<double>(), 80.1 / (0.1 + 0.9 * 0.48), 1e-9);
    const Output text = run("punch --family helmet --prices tier7=8000");
    EXPECT_NE(text.text.find("(your own)"), std::string::npos) << text.text;
    EXPECT_NE(text.text.find(": 400 1400 2400 2400 3600 1000 8000"), std::string::npos) << text.text;
}

TEST(OddsCli, RefusesPricesItCannotRead) {
    const struct {
        const char* prices;
        const char* said;
    } cases[] = {
        {"stone=0", "stone=0: a price is a whole number of gold from 1 to 100000000"},
        {"boost=-5", "boost=-5: a price"},
        {"boost=1.5", "boost=1.5: a price"},
        {"boost=9e3", "boost=9e3: a price"},
        {"stone=100000001", "a price is a whole number"},
        {"boost", "boost: not a price of stone, boost or tier1 to tier7"},
        {"tier8=100", "tier8=100: not a price"},
        {"tier0=100", "tier0=100: not a price"},
        {"gem=5", "gem=5: not a price"},
        {"@/nonexistent/prices", "cannot read /nonexistent/prices"},
    };
    for (const auto& c : cases) {
        const Output out = run(std::string("--prices ") + c.prices + " punch --family seven");
        EXPECT_NE(out.status, 0) << c.prices;
        EXPECT_NE(out.text.find(c.said), std::string::npos) << c.prices << "\n" << out.text;
    }
    const Output zh = run("--prices tier3=cheap plan --family seven --goal cost", kChinese);
    EXPECT_NE(zh.text.find("tier3=cheap：价格须是 1 至 100000000 之间的整数金币"), std::string::npos)
        << zh.text;
    // Readable prices whose sums would run to billions of amounts.
    const Output far = run("--prices stone=199 budget --family seven --goal-level 15");
    EXPECT_NE(far.status, 0);
    EXPECT_NE(far.text.find("too long to work out exactly"), std::string::npos) << far.text;
}

// ---- budget

// What the command says of a budget is the library's answer, in gold as each
// language writes it.
TEST(OddsCli, BudgetTellsTheChanceTheBudgetsAndTheOrder) {
    const std::string args =
        "budget --family seven --goal-level 12 --budget 5000000 --spares helmet,seven,shoe";
    const Json j = runJson(args);
    const PieceOdds odds({Family::SevenHole, 0, {0, 0}}, Goal{12, kMostHoles}, Prices{});
    // The command charts 10 budgets.
    BudgetOdds b(odds, 5'000'000, 10);
    b.finish();
    EXPECT_EQ(j.at("order"), "punch_first");
    EXPECT_EQ(j.at("budget_for_50"), b.budgetFor(0.5));
    EXPECT_EQ(j.at("budget_for_90"), b.budgetFor(0.9));
    EXPECT_NEAR(j.at("chance_within_budget").at("value").get<double>(), b.chanceWithin(5'000'000).value(),
                1e-12);
    EXPECT_LE(j.at("chance_within_budget").at("error").get<double>(), 5e-5);
    // The saving shown is the difference of the two orders' exact costs.
    const double saving =
        1000 * (odds.expectedCost(Order::ProcessFirst) - odds.expectedCost(Order::PunchFirst));
    EXPECT_NEAR(j.at("other_order_costs_more_gold").get<double>(), saving, 1e-6);
    EXPECT_GT(saving, 0);
    EXPECT_NEAR(j.at("game_over_chance").get<double>(), 0.6382, 1e-4);
    EXPECT_EQ(j.at("game_over_capped").size(), 2u);
    ASSERT_FALSE(j.at("chart").empty());
    EXPECT_EQ(j.at("chart").front().at("budget"), 0);
    EXPECT_GE(j.at("chart").back().at("chance").get<double>(), 0.99);

    const std::string en = run(args).text, zh = run(args, kChinese).text;
    const std::string chance = percentText(b.chanceWithin(5'000'000).value(), 2) + "%";
    for (const std::string& shown :
         {"Chance within 5,000,000 gold: " + chance, "that saves about " + formatGrouped(saving) + " gold",
          std::string("per hole for this piece: 0,0,0,1,8,26,46"),
          "Budget for a 50% chance: " + formatGrouped(static_cast<double>(b.budgetFor(0.5)))})
        EXPECT_NE(en.find(shown), std::string::npos) << shown << "\n" << en;
    for (const std::string& shown :
         {"在 500.0 万金币以内达成目标的机会：" + chance, "先打孔后加工可省约 " + formatChineseGold(saving),
          std::string("爆掉损失约 "), std::string("游戏结束的机会"),
          "五成把握需要的预算：" + formatChineseGold(static_cast<double>(b.budgetFor(0.5)))})
        EXPECT_NE(zh.find(shown), std::string::npos) << shown << "\n" << zh;
    EXPECT_EQ(run(args + " --json").text, run(args + " --json", kChinese).text);
}

// Where the grid cannot be made fine enough, the chance and every chart row
// whose bounds are wider than 0.005 point say how far they may be off.
TEST(OddsCli, BudgetFiguresKnownLessExactlySayHowFarTheyMayBeOff) {
    const Output out = run("--prices boost=5000000 budget --family seven --budget 20000000");
    ASSERT_EQ(out.status, 0) << out.text;
    const std::string& t = out.text;
    const std::size_t chart = t.find("Chance by budget:");
    ASSERT_NE(chart, std::string::npos) << t;
    EXPECT_NE(t.find("Chance within 20,000,000 gold: 38.1"), std::string::npos) << t;
    EXPECT_LT(t.find("% +- 0.0"), chart) << t;
    EXPECT_NE(t.find("% +- 0.0", chart), std::string::npos) << t;
}

// ---- both languages

const char* const kCommands[] = {
    "process --from 0 --to 10",
    "process --from 10 --streak -5 --to 13 --monte-carlo 500 --seed 3",
    "punch --family seven",
    "punch --family helmet --holes 2 --boost 0,0,1,8 --monte-carlo 500",
    "plan --family helmet --goal cost",
    "plan --family shoe --goal capped --risk-cap 0.05",
    "luck --from 0 --to 15 --attempts 2000",
    "luck --from 0 --to 10 --gold 20000",
};

// Sums of gold as each language writes them (3,671,403 gold, 367.1 万金币),
// each left as its unit alone.
std::string withoutGold(const std::string& text) {
    static const std::regex english(R"((^|[^0-9.,])[0-9]{1,3}(,[0-9]{3})* gold)");
    static const std::regex chinese(R"((^|[^0-9.])([0-9]+(\.[0-9])? (万|亿)|[0-9]{1,4} )金币)");
    return std::regex_replace(std::regex_replace(text, english, "$1gold"), chinese, "$1金币");
}

std::vector<std::string> numbersIn(const std::string& text) {
    static const std::regex number(R"([-+]?[0-9]+(\.[0-9]+)?)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// Lead bytes of the CJK ideographs in UTF-8.
bool hasChinese(const std::string& text) {
    return text.find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9") != std::string::npos;
}

TEST(OddsCliLanguages, ChineseTablesCarryTheSameFiguresAsEnglish) {
    for (const char* args : kCommands) {
        const Output en = run(args, kEnglish), zh = run(args, kChinese);
        ASSERT_EQ(en.status, 0) << args << en.text;
        ASSERT_EQ(zh.status, 0) << args << zh.text;
        EXPECT_FALSE(hasChinese(en.text)) << args << en.text;
        EXPECT_TRUE(hasChinese(zh.text)) << args << zh.text;
        // Gold is written in each language's way (EveryCostLineSaysItsUnitInEitherLanguage).
        EXPECT_EQ(numbersIn(withoutGold(en.text)), numbersIn(withoutGold(zh.text))) << args << "\n"
                                                                                    << en.text << zh.text;
        EXPECT_EQ(run(std::string(args) + " --json", kEnglish).text,
                  run(std::string(args) + " --json", kChinese).text)
            << args;
    }
}

TEST(OddsCliLanguages, TheLocaleChoosesAndLangOverrides) {
    const struct {
        const char* environment;
        const char* args;
        const char* expected;
    } cases[] = {
        {kChinese, "punch --family seven", "打孔"},
        {"LC_ALL=zh_CN.UTF-8 LANG=en_US.UTF-8", "punch --family seven", "打孔"},
        {"LANGUAGE=zh_CN:en LANG=en_US.UTF-8", "punch --family seven", "打孔"},
        {kEnglish, "--lang zh punch --family seven", "打孔"},
        {kEnglish, "punch --lang zh --family seven", "打孔"},
        {kChinese, "punch --family seven --lang en", "Punching a seven-hole piece"},
        {"LANGUAGE=zh_CN LANG=C", "punch --family seven", "Punching a seven-hole piece"},
        {kChinese, "--help", "用法: furnace-odds [选项] 命令"},
        {kChinese, "punch --help", "--family 文字:{seven,helmet,shoe} 必填"},
        {kEnglish, "--help", "Usage: furnace-odds [OPTIONS] SUBCOMMAND"},
        {kChinese, "punch --family x",
         "--family: x 不在 {seven,helmet,shoe} 之中\n加上 --help 查看更多说明。"},
        {kEnglish, "punch --family x",
         "--family: x not in {seven,helmet,shoe}\nRun with --help for more information."},
        {kChinese, "process --to 3", "缺少 --from"},
        {kChinese, "luck --from 0 --to 10 --attempts 5 --gold 5", "--attempts 不能与 --gold 同时使用"},
        {kChinese, "punch --family seven --what", "无法识别：--what"},
        {kChinese, "--lang fr punch --family seven", "--lang: fr 不在 {zh,en} 之中"},
    };
    for (const auto& c : cases) {
        const Output out = run(c.args, c.environment);
        EXPECT_NE(out.text.find(c.expected), std::string::npos) << c.environment << " " << c.args << "\n"
                                                                << out.text;
    }
}

// Chinese without its catalogue: an error when asked for with --lang, English
// with a warning when only the locale asks; never half-translated text.
TEST(OddsCliLanguages, AMissingCatalogueIsSaidAloud) {
    const std::string nowhere = "FURNACE_LOCALEDIR=" + ::testing::TempDir() + "no-catalogues ";
    const Output asked = run("--lang zh punch --family seven", nowhere + kEnglish);
    EXPECT_NE(asked.status, 0);
    EXPECT_NE(asked.text.find("Chinese message catalogue is missing"), std::string::npos) << asked.text;
    EXPECT_EQ(asked.text.find("Punching"), std::string::npos) << asked.text;

    const Output fromLocale = run("punch --family seven", nowhere + kChinese);
    EXPECT_EQ(fromLocale.status, 0);
    EXPECT_NE(fromLocale.text.find("writing English"), std::string::npos) << fromLocale.text;
    EXPECT_NE(fromLocale.text.find("Punching a seven-hole piece"), std::string::npos) << fromLocale.text;
}

// Every column of the Chinese punching table ends where its heading ends,
// counting a Chinese character as two columns as a terminal shows it.
TEST(OddsCliLanguages, ChineseTableColumnsLineUp) {
    const Output out = run("punch --family seven", kChinese);
    std::istringstream lines(out.text);
    std::string line;
    while (std::getline(lines, line) && line.rfind("孔 ", 0) != 0) {
    }
    ASSERT_FALSE(line.empty()) << out.text;
    const auto ends = [](const std::string& row) {
        std::vector<std::size_t> columns;
        for (std::size_t at = row.find_first_not_of(' '); at != std::string::npos;) {
            const std::size_t end = std::min(row.find(' ', at), row.size());
            columns.push_back(displayWidth(row.substr(0, end)));
            at = row.find_first_not_of(' ', end);
        }
        return columns;
    };
    const std::vector<std::size_t> heading = ends(line);
    ASSERT_EQ(heading.size(), 4u) << line;
    int rows = 0;
    while (std::getline(lines, line) && !line.empty()) {
        const std::vector<std::size_t> cells = ends(line);
        ASSERT_EQ(cells.size(), 4u) << line;
        for (std::size_t c = 1; c < 4; ++c) EXPECT_EQ(cells[c], heading[c]) << "column " << c << ": " << line;
        ++rows;
    }
    EXPECT_EQ(rows, 7);
}

// ---- the words underneath

TEST(OddsText, DisplayWidthCountsChineseAsTwoColumns) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},      {"p50", 3},     {"孔", 2}, {"万年玄石", 8},
        {"（%）", 5}, {"爆 ≤ 1%", 7}, {"é", 1},  {"三级幻想之星 12", 15},
    };
    for (const auto& c : cases) EXPECT_EQ(displayWidth(c.text), c.width) << c.text;
}

TEST(OddsText, TableWidensAColumnForAWideHeading) {
    using Align = TextTable::Align;
    TextTable t({{4, Align::Left}, {6}});
    t.row({"孔", "三级幻想之星"}).row({"1", "0"}).row({"七", "12"});
    EXPECT_EQ(t.text(), "孔   三级幻想之星\n1               0\n七             12\n");
}

TEST(OddsLanguage, ChosenAsGettextChoosesIt) {
    const struct {
        std::map<std::string, std::string> environment;
        Language expected;
    } cases[] = {
        {{}, Language::English},
        {{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh_CN.utf8"}}, Language::Chinese},
        {{{"LANG", "zh_SG"}}, Language::Chinese},
        {{{"LANG", "zh_TW.UTF-8"}}, Language::English},  // no Traditional catalogue
        {{{"LANG", "C"}}, Language::English},
        {{{"LANG", "POSIX"}}, Language::English},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "zh_CN"}}, Language::English},  // the C locale ignores LANGUAGE
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, Language::Chinese},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en"}}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:zh"}}, Language::Chinese},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr"}}, Language::English},
        {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, Language::Chinese},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, Language::English},
        {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
        {{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},  // empty counts as unset
    };
    for (const auto& c : cases) {
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (const auto& [k, v] : c.environment) shown += k + "=" + v + " ";
        EXPECT_EQ(languageFromEnvironment(env), c.expected) << shown;
    }
}

// The build puts the compiled catalogue where the tests find it, as the
// installed program finds its own.
TEST(OddsLanguage, CatalogueTranslatesAndFallsBackToTheSource) {
    const auto file = catalogueFile(Language::Chinese);
    ASSERT_TRUE(file.has_value());
    const Messages tr = Messages::fromFile(*file, Language::Chinese);
    EXPECT_STREQ(tr("helmet"), "头盔");
    EXPECT_STREQ(tr("HTML lang attribute", "en"), "zh-CN");
    EXPECT_STREQ(tr("no such text"), "no such text");
    const Messages english;
    EXPECT_STREQ(english("helmet"), "helmet");
    EXPECT_EQ(messagesFor(Language::English).language(), Language::English);
}

TEST(OddsLanguage, ABrokenCatalogueIsRefusedNotGarbled) {
    const std::string good = fileText(catalogueFile(Language::Chinese).value().string());
    const std::string dir = ::testing::TempDir();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.mo", ""},
        {"text.mo", "msgid \"helmet\"\nmsgstr \"头盔\"\n"},
        {"cut.mo", good.substr(0, good.size() / 2)},
    };
    for (const auto& c : cases) {
        std::ofstream(dir + c.name, std::ios::binary) << c.bytes;
        EXPECT_THROW(Messages::fromFile(dir + c.name, Language::Chinese), std::runtime_error) << c.name;
    }
}

// The report's chances by the same rule: the hidden grades on the way to
// +15, and each plan's chance of completing a piece in its table and on its
// bar, from 0.239 % with no boost items to 100 % with the plan that never
// loses one.
TEST(OddsReport, EveryChanceIsWrittenByTheSharedRule) {
    std::ostringstream out;
    writeReport(out, Language::English);
    const std::string page = out.str();
    std::vector<std::string> shown;
    const ProcessOdds fifteen = processOdds({0, 0}, kProcessingCap);
    for (int g = 1; g <= kMaxProcessingGrade; ++g)
        shown.push_back(
            strf("%d: <b>%s%%</b>", g, percentText(fifteen.hidden[static_cast<std::size_t>(g)], 2).c_str()));
    for (const Family f : kFamilies) {
        for (const BoostPlan& plan :
             {BoostPlan(static_cast<std::size_t>(familyHoleLimit(f)), 0), safestPlan(f).boost}) {
            const double full = punchOdds(f, 0, plan).full;
            shown.push_back("<td>" + percentText(full, 3) + "%</td>");
            shown.push_back(">" + percentText(full, 2) + "%</text>");
        }
    }
    for (const std::string& s : shown) EXPECT_NE(page.find(s), std::string::npos) << s;
    EXPECT_NE(page.find("<td>0.239%</td>"), std::string::npos) << "a seven-hole piece with no boost items";
    EXPECT_NE(page.find("<td>100%</td>"), std::string::npos) << "a plan that never loses a piece";
}

TEST(OddsReport, WrittenInEitherLanguageForTheDesktopToo) {
    std::ostringstream zh, en;
    writeReport(zh, Language::Chinese);
    writeReport(en, Language::English);
    EXPECT_NE(zh.str().find(R"(<html lang="zh-CN">)"), std::string::npos);
    EXPECT_NE(zh.str().find("给头盔打孔"), std::string::npos);
    EXPECT_NE(zh.str().find("Noto Sans CJK SC"), std::string::npos);
    EXPECT_NE(en.str().find(R"(<html lang="en">)"), std::string::npos);
    EXPECT_NE(en.str().find("Punching a helmet"), std::string::npos);
    // From the first table on, the page has the same numbers in both, but for
    // gold, written in each language's way, and the charts, which put it on
    // their axes in 万 or in millions.
    const auto figures = [](const std::string& page) {
        static const std::regex chart(R"(<svg[\s\S]*?</svg>)");
        return numbersIn(withoutGold(std::regex_replace(page.substr(page.find("<table>")), chart, "")));
    };
    EXPECT_EQ(figures(zh.str()), figures(en.str()));
}

// The punching tables and bars give each plan's cost per completed piece in
// gold with its unit, and the cost charts name theirs.
TEST(OddsReport, EveryCostIsGoldWithItsUnit) {
    for (const Language language : {Language::English, Language::Chinese}) {
        const Messages tr = messagesFor(language);
        std::ostringstream out;
        writeReport(out, tr);
        const std::string page = out.str();
        for (const Family f : kFamilies) {
            for (const BoostPlan& plan :
                 {BoostPlan(static_cast<std::size_t>(familyHoleLimit(f)), 0), cheapestPlan(f).boost}) {
                const std::string cost = costText(punchOdds(f, 0, plan).costPerCompleted, tr);
                EXPECT_NE(page.find("<td>" + cost + "</td>"), std::string::npos) << cost;
                EXPECT_NE(page.find(">" + cost + "</text>"), std::string::npos) << cost;
            }
        }
        const std::string axis =
            language == Language::Chinese ? "估计总花费（万金币）" : "estimated cost (millions of gold)";
        EXPECT_NE(page.find(">" + axis + "</text>"), std::string::npos) << axis;
    }
}

}  // namespace
}  // namespace furnace::odds
