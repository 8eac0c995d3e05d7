// The command line as scripts use it: run it, read its JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace furnace::odds {
namespace {

using Json = nlohmann::json;

struct Output {
    int status;
    std::string text;
};

Output run(const std::string& args) {
    const std::string command = std::string(FURNACE_ODDS_CLI) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

Json runJson(const std::string& args) {
    const Output out = run(args + " --json");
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

TEST(OddsCli, LuckGivesThePercentile) {
    const Json sure = runJson("luck --from 0 --to 1 --attempts 1");
    EXPECT_EQ(sure.at("percentile"), 100.0);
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
    };
    for (const char* args : bad) EXPECT_NE(run(args).status, 0) << args;
    const Output help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.text.find("Usage:"), std::string::npos);
    EXPECT_NE(help.text.find("process"), std::string::npos);
}

TEST(OddsCli, ReportIsOneSelfContainedPage) {
    const std::string path = ::testing::TempDir() + "odds_report.html";
    ASSERT_EQ(run("report --html " + path).status, 0);
    std::ifstream in(path);
    std::stringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<svg class=\"chart\""), std::string::npos);
    EXPECT_EQ(html.find("http://"), std::string::npos);
    EXPECT_EQ(html.find("https://"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
}

}  // namespace
}  // namespace furnace::odds
