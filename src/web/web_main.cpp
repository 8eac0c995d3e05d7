// The browser's front end: what the page calls, as plain C functions. Every
// call into the game's own code is in this file, so that the page follows a
// change of the game's interface here and nowhere else.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "advisor/advisor.h"
#include "advisor/game_view.h"
#include "flow/wiring.h"
#include "model/state.h"
#include "panels/auto_processing.h"
#include "ui/form1.h"
#include "ui/text_layout.h"
#include "web/state_lines.h"
#include "web/web_roll.h"

// The page measures a glyph with the canvas's own fonts, so that labels wrap
// where the browser's text really ends. Face: 0 Song, 1 Kai.
// clang-format off
EM_JS(double, furnace_glyph_width, (int face, int px, int bold, const char* text, int bytes), {
    return Module.furnaceGlyphWidth(face, px, bold, UTF8ToString(text, bytes));
});
// clang-format on

namespace furnace {
namespace {

// The game-over box cannot wait inside a click in a browser: the page shows
// it when the click returns and the box has been noted here.
class WebHost final : public Host {
public:
    void messageBox(std::string_view text, std::string_view title) override {
        boxText = text;
        boxTitle = title;
        boxPending = true;
    }
    void closeWindow() override {}

    std::string boxText;
    std::string boxTitle;
    bool boxPending = false;
};

struct Game {
    WebRoll rng;
    WebHost host;
    Form1 form{rng, host};
    advisor::Advisor advisor;  // reads the game, never draws a roll

    Game() {
        Form_Load(form);
        wireHandlers(form);
    }
};

std::unique_ptr<Game> game;
std::string reply;  // the text the last call returned; valid until the next call

Game& current() {
    if (!game) game = std::make_unique<Game>();
    return *game;
}

void appendEscaped(std::string& out, std::string_view s) {
    out += '"';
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
    out += '"';
}

void appendNumber(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out += buf;
}

int faceOf(const FontSpec& font) { return font.face == Face::Kai ? 1 : 0; }

// Points at 96 DPI, as the desktop sizes its fonts.
int pixelSize(const FontSpec& font) { return static_cast<int>(std::lround(font.points * 96.0 / 72.0)); }

const char* finish() { return reply.c_str(); }

// The advisor's panel, as the desktop's advisor window lays it out: its
// width, and the width its sentences wrap at inside the margins.
constexpr int kAdvisorWidth = 330;
constexpr double kAdvisorTextWidth = kAdvisorWidth - 2 * 14;

const char* styleName(advisor::Style s) {
    switch (s) {
        case advisor::Style::Heading:
            return "heading";
        case advisor::Style::Subheading:
            return "subheading";
        case advisor::Style::Normal:
            return "normal";
        case advisor::Style::Figure:
            return "figure";
        case advisor::Style::Note:
            return "note";
        case advisor::Style::Chart:
            return "chart";
        case advisor::Style::Button:
            return "button";
    }
    return "normal";
}

void appendColour(std::string& out, advisor::Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    out += buf;
}

// A sentence broken into the panel's lines at its font (Song, not bold):
// 12 px for a row of text, 11 px for a note.
void appendWrapped(std::string& out, std::string_view text, int px) {
    out += '[';
    const auto lines = wrapLines(text, kAdvisorTextWidth, [px](std::string_view g) {
        return furnace_glyph_width(0, px, 0, g.data(), static_cast<int>(g.size()));
    });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += ',';
        appendEscaped(out, lines[i]);
    }
    out += ']';
}

void appendChart(std::string& out, const advisor::LuckChart& c) {
    out += "{\"barWidth\":" + std::to_string(c.barWidth) + ",\"bars\":[";
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
        if (i > 0) out += ',';
        appendNumber(out, c.bars[i]);
    }
    out += "],\"mark\":" + std::to_string(c.mark) + ",\"markLabel\":";
    appendEscaped(out, c.markLabel);
    out += ",\"axis\":[";
    for (std::size_t i = 0; i < c.axis.size(); ++i) {
        if (i > 0) out += ',';
        out += '[' + std::to_string(c.axis[i].value) + ',';
        appendEscaped(out, c.axis[i].text);
        out += ']';
    }
    out += "]}";
}

}  // namespace
}  // namespace furnace

using namespace furnace;

extern "C" {

// The fixed part of every control, in table order: name, index, kind
// (0 picture, 1 label, 2 timer), picture file, size, font and alignment.
EMSCRIPTEN_KEEPALIVE const char* web_table() {
    reply = "{\"title\":";
    appendEscaped(reply, windowTitle());
    reply += ",\"width\":" + std::to_string(kClientWidth) + ",\"height\":" + std::to_string(kClientHeight);
    reply += ",\"background\":";
    appendEscaped(reply, kBackgroundAsset);
    reply += ",\"controls\":[";
    bool first = true;
    for (const ControlState& c : current().form.w.controls()) {
        const ControlDef& d = *c.def;
        if (!first) reply += ',';
        first = false;
        reply += "{\"name\":";
        appendEscaped(reply, d.name);
        reply += ",\"index\":" + std::to_string(d.index);
        reply += ",\"kind\":" + std::to_string(static_cast<int>(d.kind));
        reply += ",\"asset\":";
        appendEscaped(reply, d.kind == Kind::Picture && d.hasImage ? d.assetName() : std::string());
        reply += ",\"width\":";
        appendNumber(reply, d.rect.width);
        reply += ",\"height\":";
        appendNumber(reply, d.rect.height);
        reply += ",\"face\":" + std::to_string(faceOf(d.font));
        reply += ",\"px\":" + std::to_string(pixelSize(d.font));
        reply += ",\"bold\":" + std::string(d.font.bold ? "true" : "false");
        reply += ",\"centre\":" + std::string(d.align == Align::Centre ? "true" : "false") + "}";
    }
    reply += "]}";
    return finish();
}

// What to paint, bottom first: [0, id, x, y] for a picture at whole pixels,
// [1, id, left, top, colour, lines] for a label with text, its lines broken
// as the desktop breaks them.
EMSCRIPTEN_KEEPALIVE const char* web_frame() {
    const auto& controls = current().form.w.controls();
    reply = "[";
    bool first = true;
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const ControlState& c = *it;
        const ControlDef& d = *c.def;
        if (!c.shown || d.kind == Kind::Timer) continue;
        const auto id = static_cast<int>(&c - controls.data());
        if (d.kind == Kind::Picture) {
            if (!d.hasImage) continue;
            if (!first) reply += ',';
            first = false;
            // Thirds of a pixel round to the nearest pixel, keeping pictures crisp.
            reply += "[0," + std::to_string(id) + "," + std::to_string(std::lround(c.left)) + "," +
                     std::to_string(std::lround(c.top)) + "]";
            continue;
        }
        if (c.caption.empty()) continue;
        if (!first) reply += ',';
        first = false;
        reply += "[1," + std::to_string(id) + ",";
        appendNumber(reply, c.left);
        reply += ',';
        appendNumber(reply, c.top);
        char colour[16];
        std::snprintf(colour, sizeof colour, ",\"#%02x%02x%02x\",[", c.colour.r, c.colour.g, c.colour.b);
        reply += colour;
        const int face = faceOf(d.font), px = pixelSize(d.font), bold = d.font.bold ? 1 : 0;
        const auto lines = wrapLines(c.caption, d.rect.width, [&](std::string_view g) {
            return furnace_glyph_width(face, px, bold, g.data(), static_cast<int>(g.size()));
        });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) reply += ',';
            appendEscaped(reply, lines[i]);
        }
        reply += "]]";
    }
    reply += "]";
    return finish();
}

// A left press at a point of the canvas, in logical pixels. Returns 1 when
// a control's click operation ran.
EMSCRIPTEN_KEEPALIVE int web_click(double x, double y) {
    return current().form.w.click(x, y).handled ? 1 : 0;
}

// Delivers every tick due up to `ms` on the game's clock. Returns 1 when a
// tick ran, so that the page repaints only then.
EMSCRIPTEN_KEEPALIVE int web_advance_to(double ms) {
    Window& w = current().form.w;
    const auto time = static_cast<std::int64_t>(std::floor(ms));
    const auto due = w.nextDue();
    const bool ticks = !w.closed() && due && *due <= time;
    w.advanceTo(time);
    return ticks ? 1 : 0;
}

// When the next tick is due on the game's clock, or -1 when no timer runs.
EMSCRIPTEN_KEEPALIVE double web_next_due() {
    const auto due = current().form.w.nextDue();
    return due ? static_cast<double>(*due) : -1.0;
}

EMSCRIPTEN_KEEPALIVE int web_closed() { return current().form.w.closed() ? 1 : 0; }

// The box the game asked for, as {"title", "text"}, or null; asking takes it.
EMSCRIPTEN_KEEPALIVE const char* web_take_box() {
    WebHost& host = current().host;
    if (!host.boxPending) return "null";
    host.boxPending = false;
    reply = "{\"title\":";
    appendEscaped(reply, host.boxTitle);
    reply += ",\"text\":";
    appendEscaped(reply, host.boxText);
    reply += "}";
    return finish();
}

// A new game, as at the program's start; the clock starts again at 0.
EMSCRIPTEN_KEEPALIVE void web_restart() { game = std::make_unique<Game>(); }

// The advisor's panel beside the canvas: {"width", "speed" (0 1×, 1 4×,
// 2 16×, 3 即时), "rows", "chart", "suggested"}. A row is {"style",
// "colour", "text", "figure"}, and a sentence (a note, or a row of text
// without a figure) comes with its "lines" broken as the desktop breaks them.
EMSCRIPTEN_KEEPALIVE const char* web_advisor() {
    Game& g = current();
    const advisor::AdvisorContent& c = g.advisor.update(advisor::inputOf(g.form));
    reply = "{\"width\":" + std::to_string(kAdvisorWidth);
    reply += ",\"speed\":" + std::to_string(static_cast<int>(g.form.ws.speed)) + ",\"rows\":[";
    bool first = true;
    for (const advisor::Row& row : c.rows) {
        if (!first) reply += ',';
        first = false;
        reply += "{\"style\":\"" + std::string(styleName(row.style)) + "\",\"colour\":";
        appendColour(reply, row.colour);
        reply += ",\"text\":";
        appendEscaped(reply, row.text);
        reply += ",\"figure\":";
        appendEscaped(reply, row.figure);
        if (row.style == advisor::Style::Note) {
            reply += ",\"lines\":";
            appendWrapped(reply, row.text, 11);
        } else if (row.style == advisor::Style::Normal && row.figure.empty()) {
            reply += ",\"lines\":";
            appendWrapped(reply, row.text, 12);
        }
        reply += '}';
    }
    reply += "],\"chart\":";
    if (c.chart) {
        appendChart(reply, *c.chart);
    } else {
        reply += "null";
    }
    reply += ",\"suggested\":";
    reply += c.suggestedBoosts ? std::to_string(*c.suggestedBoosts) : std::string("null");
    reply += '}';
    return finish();
}

// Runs the advisor's code once on a throwaway state, so that the browser
// has compiled it to fast code before the player's first piece needs it
// (a cold first run takes several frames). Touches no game and draws no roll.
EMSCRIPTEN_KEEPALIVE void web_warm_up() {
    advisor::AdvisorInput in;
    in.profession = 1;
    in.piece = 1;
    in.luck = {true, 0, 0, 1, 1, 40, 1, 40};  // one attempt to +1
    advisor::Advisor throwaway;
    throwaway.update(in);
}

// The advisor's speed buttons: 0 1×, 1 4×, 2 16×, 3 即时; also for a run
// under way.
EMSCRIPTEN_KEEPALIVE void web_set_speed(int speed) {
    if (speed < 0 || speed > static_cast<int>(AutoSpeed::Instant)) return;
    setAutoSpeed(current().form, static_cast<AutoSpeed>(speed));
}

// 按建议放置: the advisor's suggestion now, placed through the punching
// panel's own + and −. Returns 0 when there is nothing to place.
EMSCRIPTEN_KEEPALIVE int web_place_suggested() {
    Game& g = current();
    const auto suggested = g.advisor.update(advisor::inputOf(g.form)).suggestedBoosts;
    if (!suggested) return 0;
    advisor::placeSuggested(g.form, *suggested);
    return 1;
}

// For the page's tests: the visible state as lines (see state_lines.h), a
// scripted draw, and the draws made so far.
EMSCRIPTEN_KEEPALIVE const char* web_state_lines() {
    reply = "[";
    bool first = true;
    for (const auto& line : stateLines(current().form.w)) {
        if (!first) reply += ',';
        first = false;
        appendEscaped(reply, line);
    }
    reply += "]";
    return finish();
}

EMSCRIPTEN_KEEPALIVE void web_script_draw(double u) { current().rng.script(static_cast<float>(u)); }

EMSCRIPTEN_KEEPALIVE const char* web_draws() {
    reply = "[";
    bool first = true;
    for (const float u : current().rng.drawn()) {
        if (!first) reply += ',';
        first = false;
        appendNumber(reply, static_cast<double>(u));
    }
    reply += "]";
    return finish();
}

}  // extern "C"
