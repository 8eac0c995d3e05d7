// The scenario that the browser test also plays (tests/web/scenario.json),
// played here on the toolkit-free window: after every step the visible state
// must equal the one recorded in tests/web/scenario-states.json, which the
// browser's run is held to as well. FURNACE_RECORD_STATES=1 writes that file
// anew from this run instead of checking it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game_fixture.h"
#include "web/state_lines.h"

namespace furnace {
namespace {

using Json = nlohmann::json;

// Both files sit in the web tests directory, which is fixed at build time.
const std::string kScenario = std::string(FURNACE_WEB_TESTS_DIR) + "/scenario.json";
const std::string kStates = std::string(FURNACE_WEB_TESTS_DIR) + "/scenario-states.json";

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// "zhiye(3)" names a row of an array, "kaishi" a single control.
ControlId controlNamed(const Window& w, const std::string& target) {
    // "zhiye(3)" splits into the name zhiye and the row 3; stoi stops at the closing bracket.
    const auto open = target.find('(');
    if (open == std::string::npos) return w.id(target);
    return w.id(std::string_view(target).substr(0, open), std::stoi(target.substr(open + 1)));
}

bool sees(const std::vector<std::string>& lines, const std::string& control) {
    for (const auto& line : lines) {
        // A line counts only if it starts with the control's name followed by " @".
        if (line.rfind(control + " @", 0) == 0) return true;
    }
    return false;
}

// Plays one step; a double-click is one click, as the front ends make it.
void play(std::unique_ptr<Game>& g, const Json& step) {
    // Scripted draws are queued before any press, so the step's clicks consume them.
    if (step.contains("draws")) {
        for (const Json& u : step["draws"]) g->rng.push(static_cast<float>(u.get<double>()));
    }
    if (step.contains("restart")) g = std::make_unique<Game>();
    // A step may carry both presses; the click is played first, then the double-click.
    for (const char* press : {"click", "doubleClick"}) {
        if (!step.contains(press)) continue;
        const double x = step[press][0].get<double>(), y = step[press][1].get<double>();
        if (step.contains("target")) {
            // hitTest must find the named control at the press point before the press is made.
            EXPECT_EQ(g->w().hitTest(x, y), controlNamed(g->w(), step["target"].get<std::string>()))
                << "the press does not reach " << step["target"].get<std::string>();
        }
        g->clickAt(x, y);
    }
    if (step.contains("wait")) g->wait(static_cast<std::int64_t>(step["wait"].get<double>()));
}

TEST(SharedScenario, EveryStepShowsTheRecordedState) {
    const Json scenario = readJson(kScenario);
    auto g = std::make_unique<Game>();
    // The state before any step, so the list always holds one more entry than there are steps.
    std::vector<std::vector<std::string>> states{stateLines(g->w())};
    for (const Json& step : scenario["steps"]) {
        SCOPED_TRACE(step["what"].get<std::string>());
        const std::size_t boxesBefore = g->boxes.size();
        play(g, step);
        // A draw left over would fall into the next step and shift every roll after it.
        EXPECT_EQ(g->rng.left(), 0U) << "every scripted draw is used by its step";
        states.push_back(stateLines(g->w()));
        if (step.contains("see")) {
            for (const Json& control : step["see"])
                EXPECT_TRUE(sees(states.back(), control.get<std::string>())) << control.get<std::string>();
        }
        if (step.contains("box")) {
            ASSERT_EQ(g->boxes.size(), boxesBefore + 1);
            EXPECT_EQ(g->boxes.back().text, step["box"]["text"].get<std::string>());
            EXPECT_EQ(g->boxes.back().title, step["box"]["title"].get<std::string>());
        } else if (!step.contains("restart")) {
            EXPECT_EQ(g->boxes.size(), boxesBefore) << "no box";
        }
    }

    // Recording writes the states just played and skips the comparison, so the file always matches
    // this run.
    if (std::getenv("FURNACE_RECORD_STATES")) {
        std::ofstream out(kStates);
        out << "[\n";
        for (std::size_t i = 0; i < states.size(); ++i) {
            out << "  [";
            for (std::size_t j = 0; j < states[i].size(); ++j)
                out << (j ? ",\n   " : "") << jsonString(states[i][j]);
            out << (i + 1 < states.size() ? "],\n" : "]\n");
        }
        out << "]\n";
        GTEST_SKIP() << "recorded " << kStates;
    }
    const Json recorded = readJson(kStates);
    // A step added to or removed from the scenario without re-recording fails here, before any
    // state is compared.
    ASSERT_EQ(recorded.size(), states.size()) << "one recorded state before the first step and after each";
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::vector<std::string> expected;
        for (const Json& line : recorded[i]) expected.push_back(line.get<std::string>());
        EXPECT_EQ(states[i], expected) << (i == 0 ? std::string("at the start")
                                                  : "after step " + std::to_string(i) + ": " +
                                                        scenario["steps"][i - 1]["what"].get<std::string>());
    }
}

}  // namespace
}  // namespace furnace
