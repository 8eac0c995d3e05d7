// The command line as scripts use it: run it, read its JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "json_reader.h"

namespace furnace::odds {
namespace {

using furnace::testing::Json;
using furnace::testing::JsonReader;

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
    return JsonReader::parse(out.text);
}

void expectSpread(const Json& j) {
    for (const char* k : {"mean", "p50", "p90", "p99"}) ASSERT_TRUE(j.has(k)) << k;
    EXPECT_LE(j["p50"].number, j["p90"].number);
    EXPECT_LE(j["p90"].number, j["p99"].number);
}

TEST(OddsCli, ProcessReportsMeansAndPercentiles) {
    const Json j = runJson("process --from 0 --to 1");
    expectSpread(j["attempts"]);
    expectSpread(j["gold"]);
    expectSpread(j["stones"]);
    EXPECT_EQ(j["attempts"]["mean"].number, 1.0);
    EXPECT_EQ(j["attempts"]["p99"].number, 1.0);
    EXPECT_EQ(j["gold"]["p50"].number, 40.0);
    EXPECT_EQ(j["stones"]["mean"].number, 0.0);

    const Json far = runJson("process --from 10 --streak -5 --to 13 --monte-carlo 2000 --seed 3");
    EXPECT_GT(far["stones"]["mean"].number, 0.0);
    EXPECT_EQ(far["hidden_grade_at_least"].items.size(), 5u);
    const Json& mc = far["monte_carlo"];
    EXPECT_EQ(mc["runs"].number, 2000.0);
    EXPECT_NEAR(mc["attempts"]["mean"].number, far["attempts"]["mean"].number,
                4 * mc["attempts"]["stderr"].number);
}

TEST(OddsCli, PunchDefaultsToNoBoostItems) {
    const Json j = runJson("punch --family helmet --holes 1");
    for (const char* k : {"p_full", "expected_cost", "pieces_per_completed", "cost_per_completed"}) {
        ASSERT_TRUE(j.has(k)) << k;
    }
    EXPECT_EQ(j["boost"].items.size(), 5u);
    for (const Json& b : j["boost"].items) EXPECT_EQ(b.number, 0.0);
    EXPECT_GT(j["p_full"].number, 0.0);
    EXPECT_LT(j["p_full"].number, 1.0);

    const Json safe = runJson("punch --family shoe --boost 1,8,61,106,106");
    EXPECT_EQ(safe["p_full"].number, 1.0);
    EXPECT_EQ(safe["pieces_per_completed"].number, 1.0);
}

TEST(OddsCli, PlanForEachGoal) {
    for (const char* goal : {"--goal cost", "--goal safety", "--goal capped --risk-cap 0.05"}) {
        const Json j = runJson(std::string("plan --family seven ") + goal);
        ASSERT_EQ(j["boost"].items.size(), 7u) << goal;
        EXPECT_LE(j["loss_chance"].number, 1.0);
        EXPECT_GT(j["cost_per_completed"].number, 0.0);
        EXPECT_FALSE(j["alternatives"].items.empty());
    }
    EXPECT_LE(runJson("plan --family seven --goal capped --risk-cap 0.05")["loss_chance"].number, 0.05);
    EXPECT_EQ(runJson("plan --family helmet --goal safety")["p_full"].number, 1.0);
}

TEST(OddsCli, LuckGivesThePercentile) {
    const Json sure = runJson("luck --from 0 --to 1 --attempts 1");
    EXPECT_EQ(sure["percentile"].number, 100.0);
    const Json j = runJson("luck --from 0 --to 10 --gold 20000");
    EXPECT_GT(j["percentile"].number, 0.0);
    EXPECT_LT(j["percentile"].number, 100.0);
    EXPECT_NEAR(j["share_needing_at_most"].number + j["share_needing_more"].number, 1.0, 1e-12);
}

TEST(OddsCli, RejectsWhatItCannotAnswer) {
    const char* bad[] = {
        "",                                           // no command
        "process --from 16 --to 15",                  // no such level
        "punch --family boots",                       // no such family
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
