// The browser's front end on the module's side: the session, and what the
// page calls, as plain C functions. Replies are bytes in the module's memory
// (web/encode.h) that stay valid until the next call; the page reads them at
// web_reply() for web_reply_size() bytes.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "session/box.h"
#include "session/session.h"
#include "session/view.h"
#include "web/encode.h"
#include "web/state_lines.h"
#include "web/web_roll.h"

// The page measures text with the canvas's own fonts, so that lines break
// where the browser's text really ends. Face: 0 Song, 1 Kai.
// clang-format off
EM_JS(double, furnace_text_width, (int face, int px, int bold, const char* text, int bytes), {
    return Module.furnaceTextWidth(face, px, bold, UTF8ToString(text, bytes));
});
EM_JS(double, furnace_font_ascent, (int face, int px, int bold), {
    return Module.furnaceFontMetrics(face, px, bold).ascent;
});
EM_JS(double, furnace_font_descent, (int face, int px, int bold), {
    return Module.furnaceFontMetrics(face, px, bold).descent;
});
// clang-format on

namespace furnace {
namespace {

class PageMeasure final : public TextMeasure {
public:
    // Kept here too: a call into the page for every glyph of every layout
    // costs more than the layout itself.
    double width(const FontSpec& font, std::string_view text) override {
        const auto [face, px, bold] = key(font);
        std::string k = std::to_string(face * 1000 + px * 2 + bold);
        k += '/';
        k += text;
        const auto it = widths_.find(k);
        if (it != widths_.end()) return it->second;
        const double w = furnace_text_width(face, px, bold, text.data(), static_cast<int>(text.size()));
        widths_.emplace(std::move(k), w);
        return w;
    }
    // Widths measured before the faces came are wrong once they have.
    void forget() { widths_.clear(); }
    double ascent(const FontSpec& font) override {
        const auto [face, px, bold] = key(font);
        return furnace_font_ascent(face, px, bold);
    }
    double descent(const FontSpec& font) override {
        const auto [face, px, bold] = key(font);
        return furnace_font_descent(face, px, bold);
    }

private:
    static std::tuple<int, int, int> key(const FontSpec& font) {
        return {font.face == Face::Kai ? 1 : 0, pixelSize(font), font.bold ? 1 : 0};
    }
    std::unordered_map<std::string, double> widths_;
};

struct Page {
    WebRoll rng;
    std::unique_ptr<Session> session;
    PageMeasure measure;
    std::string reply;
    std::string given;  // bytes the page hands over (web_buffer)
    bool keyboard = true;
    Camera camera;
    bool advisorOnly = false;  // what the last web_act changed
};

// What every session of the page is given: the front end it is, and a
// steady clock that ends each slice of the advisor's work within a few
// milliseconds, so that none holds the page.
void setUp(Session& s) {
    s.setFrontEnd(advisor::FrontEnd::Page);
    s.setWorkClock([] { return emscripten_get_now(); });
}

Page& page() {
    static Page p;
    if (!p.session) {
        p.session = std::make_unique<Session>(p.rng, 0);
        setUp(*p.session);
    }
    return p;
}

Session& session() { return *page().session; }

double due(const Outcome& o) { return o.nextDue ? static_cast<double>(*o.nextDue) : -1.0; }

std::int64_t ms(double now) { return static_cast<std::int64_t>(std::floor(now)); }

const char* reply(const Encoder& e) {
    page().reply = e.bytes();
    return page().reply.data();
}

// A box: its size, then its draw list, whose first button is 确定.
void boxReply(Encoder& e, const BoxPanel& box) {
    e.f64(box.width);
    e.f64(box.height);
    encode(e, box.ops);
}

}  // namespace
}  // namespace furnace

using namespace furnace;

extern "C" {

// The faces have come: text is measured again.
EMSCRIPTEN_KEEPALIVE void web_faces_loaded() { page().measure.forget(); }

EMSCRIPTEN_KEEPALIVE int web_reply_size() { return static_cast<int>(page().reply.size()); }

// The window's title, as one text.
EMSCRIPTEN_KEEPALIVE const char* web_title() {
    Encoder e;
    e.text(windowTitle());
    return reply(e);
}

// The actions: each catches the game up to the page's clock `now` first and
// returns when the next tick is due on that clock, or -1 when none is.
EMSCRIPTEN_KEEPALIVE double web_press(double x, double y, double now) {
    return due(session().press(x, y, ms(now)));
}

// A finger on the window (Session::fingerDown): down at a logical point,
// reaching `reach` logical pixels; lifted, 1 when its tap met a control
// within reach, 0 when it met nothing (the page then reads a double tap as
// the camera's); moved, a pan or a pinch that presses nothing.
EMSCRIPTEN_KEEPALIVE double web_finger_down(double x, double y, double reach, double now) {
    return due(session().fingerDown(x, y, reach, ms(now)));
}
EMSCRIPTEN_KEEPALIVE int web_finger_up(double now) {
    ClickResult met;
    met.hit = -1;  // a hold that repeated met its control
    session().fingerUp(ms(now), &met);
    return met.hit ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void web_finger_moved() { session().fingerMoved(); }

// The camera over the window (session/view.h), in the CSS pixels of the
// game's box: its size, the player's gestures, the whole window again, and
// following the window after a change (1 when the view moved). web_view
// gives the view as scale, x, y, then 1 when the player is zoomed in.
EMSCRIPTEN_KEEPALIVE void web_view_box(double width, double height) {
    page().camera.setBox({width, height}, session().form().w);
}
EMSCRIPTEN_KEEPALIVE void web_view_pinch(double x, double y, double factor) {
    if (factor > 0 && std::isfinite(factor)) page().camera.pinch({x, y}, factor);
}
EMSCRIPTEN_KEEPALIVE void web_view_pan(double dx, double dy) { page().camera.pan(dx, dy); }
EMSCRIPTEN_KEEPALIVE void web_view_double_tap(double x, double y) { page().camera.doubleTap({x, y}); }
EMSCRIPTEN_KEEPALIVE void web_view_whole() { page().camera.showWhole(); }
EMSCRIPTEN_KEEPALIVE int web_view_follow() { return page().camera.follow(session().form().w) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* web_view() {
    const View& v = page().camera.view();
    Encoder e;
    e.f64(v.scale);
    e.f64(v.x);
    e.f64(v.y);
    e.f64(v != page().camera.whole() ? 1 : 0);
    return reply(e);
}

// The advisor folded to one line, for a phone's strip.
EMSCRIPTEN_KEEPALIVE const char* web_strip() {
    Encoder e;
    e.text(session().advisorStrip());
    return reply(e);
}

// An action of the advisor's (its numbers are AdvisorAction's).
EMSCRIPTEN_KEEPALIVE double web_act(int action, double now) {
    const Outcome o = action < 0 || action > static_cast<int>(AdvisorAction::Last)
                          ? session().advanceTo(ms(now))
                          : session().act(static_cast<AdvisorAction>(action), ms(now));
    page().advisorOnly = o.changed && o.advisorOnly;
    return due(o);
}

// Whether the last web_act changed only the advisor: the window need not
// be painted again (on a phone's processor the frame's longest part).
EMSCRIPTEN_KEEPALIVE int web_act_advisor_only() { return page().advisorOnly ? 1 : 0; }

// Time passing; 1 when a tick ran, so that the page repaints only then, and
// 2 when only the advisor's figures came (the window stays as it is).
EMSCRIPTEN_KEEPALIVE int web_advance(double now) {
    const Outcome o = session().advanceTo(ms(now));
    return !o.changed ? 0 : o.advisorOnly ? 2 : 1;
}

EMSCRIPTEN_KEEPALIVE double web_next_due() {
    const auto d = session().nextDue();
    return d ? static_cast<double>(*d) : -1.0;
}

// The game-over box laid out `room` logical pixels wide at most: its title
// and text (for screen readers), then the box as boxReply writes it; or
// nothing (size 0).
EMSCRIPTEN_KEEPALIVE const char* web_box(double room) {
    Encoder e;
    if (const auto box = session().boxPanel(page().measure, room)) {
        e.text(session().box()->title);
        e.text(session().box()->text);
        boxReply(e, *box);
    }
    return reply(e);
}

// The help laid out `room` logical pixels wide at most, for a page (no
// right-click menu) with a keyboard, or with fingers alone.
EMSCRIPTEN_KEEPALIVE const char* web_help(double room) {
    Encoder e;
    boxReply(e, layoutHelp(HelpFacts{page().keyboard, false, !page().keyboard}, page().measure, room));
    return reply(e);
}

// What a key does (KeyCommand), whether a box is up or not.
EMSCRIPTEN_KEEPALIVE int web_key(int key, int boxOpen) {
    if (key < 0 || key > static_cast<int>(Key::Other)) key = static_cast<int>(Key::Other);
    return static_cast<int>(keyCommand(static_cast<Key>(key), boxOpen != 0));
}

// The numbers the page passes back and forth, by name, so that none is
// copied into the page: groups of (group, name, number).
EMSCRIPTEN_KEEPALIVE const char* web_numbers() {
    Encoder e;
    std::vector<std::tuple<const char*, const char*, double>> rows{
        {"kind", "picture", static_cast<double>(DrawOp::Kind::Picture)},
        {"kind", "fill", static_cast<double>(DrawOp::Kind::Fill)},
        {"kind", "frame", static_cast<double>(DrawOp::Kind::Frame)},
        {"kind", "line", static_cast<double>(DrawOp::Kind::Line)},
        {"kind", "text", static_cast<double>(DrawOp::Kind::Text)},
        {"kind", "button", static_cast<double>(DrawOp::Kind::Button)},
        {"action", "toggle", static_cast<double>(AdvisorAction::Toggle)},
        {"action", "show", static_cast<double>(AdvisorAction::Show)},
        {"action", "hide", static_cast<double>(AdvisorAction::Hide)},
        {"key", "return", static_cast<double>(Key::Return)},
        {"key", "escape", static_cast<double>(Key::Escape)},
        {"key", "f1", static_cast<double>(Key::F1)},
        {"key", "f2", static_cast<double>(Key::F2)},
        {"key", "other", static_cast<double>(Key::Other)},
        {"command", "closeBox", static_cast<double>(KeyCommand::CloseBox)},
        {"command", "help", static_cast<double>(KeyCommand::Help)},
        {"command", "toggleAdvisor", static_cast<double>(KeyCommand::ToggleAdvisor)},
        {"scroll", "dragStart", kDragStart},
    };
    e.f64(static_cast<double>(rows.size()));
    for (const auto& [group, name, value] : rows) {
        e.text(group);
        e.text(name);
        e.f64(value);
    }
    return reply(e);
}

EMSCRIPTEN_KEEPALIVE double web_dismiss_box(double now) { return due(session().dismissBox(ms(now))); }
EMSCRIPTEN_KEEPALIVE int web_ended() { return session().ended() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void web_new_game(double now) { session().newGame(ms(now)); }
EMSCRIPTEN_KEEPALIVE int web_advisor_shown() { return session().advisorShown() ? 1 : 0; }
// Whether the device has a keyboard, for the advisor's hints (kept across new games).
EMSCRIPTEN_KEEPALIVE void web_set_keyboard(int keyboard) {
    page().keyboard = keyboard != 0;
    session().setKeyboard(page().keyboard);
}

// What to paint of the window, as a draw list.
EMSCRIPTEN_KEEPALIVE const char* web_paint() {
    Encoder e;
    encode(e, session().paint(page().measure));
    return reply(e);
}

// The advisor's panel where the page has `room` logical pixels of height
// for it, beside the game (`beside`) or as a sheet: the content's full
// height, the panel's height and scroll, then the draw list.
EMSCRIPTEN_KEEPALIVE const char* web_advisor(double room, int beside) {
    const AdvisorPanel panel = session().advisorView(
        page().measure, room, beside != 0 ? AdvisorFit::ContentHeight : AdvisorFit::WholeRoom);
    Encoder e;
    e.f64(panel.contentHeight);
    e.f64(panel.height);
    e.f64(panel.scroll);
    encode(e, panel.ops);
    return reply(e);
}

// Scrolling the advisor by a wheel's notches or a finger's logical pixels:
// 1 when the content moved.
EMSCRIPTEN_KEEPALIVE int web_advisor_wheel(double notches) { return session().wheelAdvisor(notches) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int web_advisor_drag(double pixels) { return session().dragAdvisor(pixels) ? 1 : 0; }

// The advisor's figures for a fresh piece and its texts measured, once the first frame
// is up, so that the player's first choice costs a look-up. Draws no roll. In
// steps from 0, a task each: 1 while another follows.
EMSCRIPTEN_KEEPALIVE int web_warm_up(int step) {
    return session().prepareAdvisorStep(page().measure, step) ? 1 : 0;
}

// The player's prices as the page keeps them, under a key of their own:
// they outlive a game.
EMSCRIPTEN_KEEPALIVE const char* web_prices() {
    Encoder e;
    e.text(odds::pricesText(session().advisorSettings().prices));
    return reply(e);
}

// Prices kept by an earlier visit, in web_buffer's bytes: 1 when taken; 0
// for text that is not prices (the built-in ones stay).
EMSCRIPTEN_KEEPALIVE int web_set_prices() {
    const auto prices = odds::pricesFromText(page().given);
    if (prices) session().setPrices(*prices);
    return prices ? 1 : 0;
}

// The session as bytes to keep (nothing once the game is over).
EMSCRIPTEN_KEEPALIVE const char* web_save() {
    page().reply = session().save();
    return page().reply.data();
}

// Room for `size` bytes the page writes before calling web_restore.
EMSCRIPTEN_KEEPALIVE char* web_buffer(int size) {
    page().given.assign(static_cast<std::size_t>(std::max(0, size)), '\0');
    return page().given.data();
}

// The kept session in web_buffer's bytes, its clock shifted to `now`: 1 when
// restored, else 0 and the reason, as one byte and one text.
EMSCRIPTEN_KEEPALIVE const char* web_restore(double now) {
    std::string why;
    Page& p = page();
    auto restored = Session::restore(p.given, p.rng, ms(now), why);
    const bool taken = restored != nullptr;
    if (taken) {
        // The player's prices are not the kept game's: they stay.
        restored->setPrices(session().advisorSettings().prices);
        p.session = std::move(restored);
        p.session->setKeyboard(p.keyboard);
        setUp(*p.session);
    }
    Encoder e;
    e.u8(taken ? 1 : 0);
    e.text(why);
    return reply(e);
}

// The game in the window's words, for the page to name a kept one: the
// piece's label and its holes' (逐星揽月+2，孔数 0/1); empty before a piece.
EMSCRIPTEN_KEEPALIVE const char* web_describe() {
    std::string piece;
    std::string holes;
    for (const ControlState& c : session().form().w.controls()) {
        if (!c.shown) continue;
        const std::string_view name = c.def->name;
        if (name == "zbmz") piece = c.caption;
        if (name == "ksl") holes = c.caption;
    }
    Encoder e;
    e.text(piece.empty() || holes.empty() ? piece : piece + "，" + holes);
    return reply(e);
}

// For the page's tests: the visible state as lines (see state_lines.h), a
// scripted draw, and the draws made so far.
EMSCRIPTEN_KEEPALIVE const char* web_state_lines() {
    Encoder e;
    encode(e, stateLines(session().form().w));
    return reply(e);
}

EMSCRIPTEN_KEEPALIVE void web_script_draw(double u) { page().rng.script(static_cast<float>(u)); }

EMSCRIPTEN_KEEPALIVE const char* web_draws() {
    Encoder e;
    const auto& drawn = page().rng.drawn();
    e.f64(static_cast<double>(drawn.size()));
    for (const float u : drawn) e.f64(static_cast<double>(u));
    return reply(e);
}

}  // extern "C"
