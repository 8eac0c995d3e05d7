// A session as bytes and back. The layout is versioned on its own, not by
// the build, so that a new release still reads what players kept; bytes of
// another layout, cut short, with anything left over, with a value out of
// range or saying what the game never does (a control moved sideways, a
// timer off its pace) are refused whole, never half applied.
#include "session/saved.h"

#include <cmath>
#include <cstring>

#include "model/catalogue.h"
#include "model/processing.h"
#include "odds/budget.h"
#include "panels/flash.h"
#include "session/invariants.h"
#include "session/session.h"
#include "ui/message_log.h"

namespace furnace {
namespace {

// Written first with no length prefix; restore matches it with literal before it reads the layout
// number.
constexpr std::string_view kMagic = "FURNACE-SESSION";
// Layout 2 added the advisor's goal, budget, plan and folded sections;
// layout 1 is still read, with the advisor's defaults for them.
constexpr std::uint32_t kLayout = 2;
// Layouts from kOldestLayout to kLayout are read; any other layout is refused before a session is
// built.
constexpr std::uint32_t kOldestLayout = 1;
// Far beyond anything a game reaches, and small enough to be safe to add to.
constexpr std::int64_t kLargest = std::int64_t{1} << 50;
// A longer length prefix is refused before any bytes are taken, so a corrupt length cannot ask for
// a huge string.
constexpr std::size_t kLongestCaption = 4096;

// The bits of a double as a whole number and back (Emscripten's library has no std::bit_cast).
std::int64_t bitsOf(double v) {
    std::int64_t bits = 0;
    // memcpy copies the exact bit pattern, so NaN, infinities and negative zero all survive the
    // round trip.
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double fromBits(std::int64_t bits) {
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    // Low byte first: 0x0102 becomes 02 01 followed by six zero bytes, and a negative value goes
    // out as the bits of its two's complement.
    void i64(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i, u >>= 8) u8(static_cast<std::uint8_t>(u & 0xFF));
    }
    void f64(double v) { i64(bitsOf(v)); }
    // An 8-byte length, then the raw bytes with no terminator.
    void text(std::string_view s) {
        i64(static_cast<std::int64_t>(s.size()));
        out.append(s);
    }
    std::string out;
};

// Reads until the first fault and then only reports it.
class Reader {
public:
    // Holds only a view, so the caller's bytes must outlive the Reader.
    explicit Reader(std::string_view in) : in_(in) {}

    std::uint8_t u8() {
        // After a fault every read returns 0 and leaves the position where it was.
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::int64_t i64() {
        if (!need(8)) return 0;
        std::uint64_t u = 0;
        // Builds the value from the last byte down, undoing Writer::i64: the bytes 02 01 00 … give
        // 0x0102.
        for (int i = 7; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(in_[at_ + static_cast<std::size_t>(i)]);
        at_ += 8;
        return static_cast<std::int64_t>(u);
    }
    double f64() { return fromBits(i64()); }
    bool flag() {
        const std::uint8_t v = u8();
        // A byte of 2 records a fault but still returns false, so reading goes on harmlessly until
        // the caller asks for fault().
        if (v > 1) fail("a flag is neither 0 nor 1");
        return v == 1;
    }
    // A whole number in [lo, hi].
    std::int64_t in(std::int64_t lo, std::int64_t hi, const char* what) {
        const std::int64_t v = i64();
        // The value is returned even when it is out of range; it is the recorded fault, not the
        // value, that stops restore from applying it.
        if (v < lo || v > hi) fail(what);
        return v;
    }
    // The range is checked on the 64-bit value before narrowing, so a number too large for int is
    // refused rather than wrapped.
    int small(int lo, int hi, const char* what) { return static_cast<int>(in(lo, hi, what)); }
    // A streak correction the game's outcomes can make.
    int streak(const char* what) {
        const int v = small(kLeastStreak, kMostStreak, what);
        // Being in range is not enough: reachableStreak also rejects values inside the bounds that
        // the game's outcomes cannot produce.
        if (!reachableStreak(v)) fail(what);
        return v;
    }
    // A finite number in [lo, hi].
    double real(double lo, double hi, const char* what) {
        const double v = f64();
        // isfinite also catches NaN, which would otherwise pass both comparisons because each is
        // false.
        if (!std::isfinite(v) || v < lo || v > hi) fail(what);
        return v;
    }
    std::string text(std::size_t longest, const char* what) {
        // If the length fails its range check, in() has already faulted, so need(n) returns false
        // and nothing is read.
        const auto n = static_cast<std::size_t>(in(0, static_cast<std::int64_t>(longest), what));
        if (!need(n)) return {};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    bool literal(std::string_view s) {
        // A mismatch returns false without recording a fault; only too few bytes record one.
        if (!need(s.size()) || in_.substr(at_, s.size()) != s) return false;
        at_ += s.size();
        return true;
    }

    void fail(const char* what) {
        // Only the first fault is kept, so the reason reported is the earliest problem in the
        // bytes.
        if (!fault_) fault_ = what;
    }
    const char* fault() const { return fault_; }
    bool atEnd() const { return at_ == in_.size(); }

private:
    bool need(std::size_t n) {
        if (fault_) return false;
        // Subtracting rather than adding keeps at_ + n from overflowing; at_ never passes
        // in_.size(), because every read goes through this check.
        if (in_.size() - at_ < n) {
            fault_ = "the saved session is cut short";
            return false;
        }
        return true;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    const char* fault_ = nullptr;
};

template <class T, int Lo, int Hi, class Each>
void each(Indexed<T, Lo, Hi>& a, Each f) {
    // Visits Lo to Hi inclusive and passes each index along, so a bound can depend on it, as holes
    // do through holeLimit(n).
    for (int i = Lo; i <= Hi; ++i) f(a(i), i);
}

// The order of the fields here is the byte layout itself; readState must read the same fields in
// the same order, or saves already kept no longer read.
void writeState(Writer& w, const SimState& s) {
    w.i64(s.dqzb);
    w.i64(s.dqzy);
    for (const auto* a : {&s.jgdj, &s.jgyc, &s.kongshu, &s.dkyc}) {
        for (const int v : a->items) w.i64(v);
    }
    w.f64(s.wnzs);
    w.f64(s.jbzs);
    w.i64(s.sxzs);
    for (const std::int64_t v : s.clsl.items) w.i64(v);
    w.i64(s.bzsl);
    w.f64(s.cgl);
    w.i64(s.jgxz);
}

void readState(Reader& r, SimState& s) {
    // Each field is checked only against its own range; rules that join fields, such as a chosen
    // piece belonging to the profession, are left to brokenInvariant once everything is read.
    s.dqzb = r.small(0, kPieceCount, "no such piece");
    s.dqzy = r.small(0, kProfessionCount, "no such profession");
    each(s.jgdj, [&](int& v, int) { v = r.small(0, kProcessingCap, "a level out of range"); });
    each(s.jgyc,
         [&](int& v, int) { v = r.small(0, kMaxProcessingGrade, "a processing grade out of range"); });
    each(s.kongshu, [&](int& v, int n) { v = r.small(0, holeLimit(n), "holes out of range"); });
    each(s.dkyc, [&](int& v, int) { v = r.small(0, 2, "a punching grade out of range"); });
    const auto big = static_cast<double>(kLargest);
    s.wnzs = r.real(0, big, "万年玄石 spent out of range");
    s.jbzs = r.real(0, big, "gold spent out of range");
    s.sxzs = r.in(0, kLargest, "boost items used out of range");
    each(s.clsl, [&](std::int64_t& v, int) { v = r.in(0, kLargest, "materials used out of range"); });
    s.bzsl = r.small(0, kPieceCount, "pieces lost out of range");
    s.cgl = r.real(0, 1, "a punching chance out of range");
    s.jgxz = r.streak("the streak correction out of the game's reach");
}

void writeWindowState(Writer& w, const WindowState& ws) {
    // The speed goes out as its enum's integer and is read back only within 0 to Instant.
    for (const int v : {ws.xxts, ws.gx1z, ws.gx2z, ws.zdmb, ws.bzbz, static_cast<int>(ws.speed)}) w.i64(v);
    w.i64(ws.autoAttempts);
    for (const ProcessingHistory& h : ws.history.items) {
        w.u8(h.started ? 1 : 0);
        for (const int v : {h.startLevel, h.startStreak, h.bestLevel}) w.i64(v);
        w.i64(h.attempts);
        w.f64(h.gold);
        w.i64(h.attemptsToBest);
        w.f64(h.goldToBest);
    }
}

void readWindowState(Reader& r, WindowState& ws) {
    ws.xxts = r.small(0, kLogCapacity, "the log count out of range");
    // Any frame from 0 to kFlashFrames is accepted here; brokenInvariant narrows a running flash
    // to 1 to kFlashLastFrame.
    ws.gx1z = r.small(0, kFlashFrames, "a flash frame out of range");
    ws.gx2z = r.small(0, kFlashFrames, "a flash frame out of range");
    ws.zdmb = r.small(0, kProcessingCap, "the auto target out of range");
    ws.bzbz = r.small(0, 1, "the loss flag out of range");
    ws.speed = static_cast<AutoSpeed>(r.small(0, static_cast<int>(AutoSpeed::Instant), "no such speed"));
    ws.autoAttempts = r.in(0, kLargest, "auto attempts out of range");
    const auto big = static_cast<double>(kLargest);
    each(ws.history, [&](ProcessingHistory& h, int) {
        h.started = r.flag();
        h.startLevel = r.small(0, kProcessingCap, "a history level out of range");
        h.startStreak = r.streak("a history streak out of the game's reach");
        // Its lower bound is startLevel, read just before, so a startLevel of 5 makes a bestLevel
        // of 4 a fault; attemptsToBest and goldToBest are bounded by attempts and gold in the same
        // way.
        h.bestLevel = r.small(h.startLevel, kProcessingCap, "a history level out of range");
        h.attempts = r.in(0, kLargest, "history attempts out of range");
        h.gold = r.real(0, big, "history gold out of range");
        h.attemptsToBest = r.in(0, h.attempts, "history attempts out of range");
        h.goldToBest = r.real(0, h.gold, "history gold out of range");
    });
}

void writeWindow(Writer& w, const Window& win) {
    // The clock first, then each control, then each timer, each list after its count; readWindow
    // relies on this order.
    w.i64(win.now());
    w.i64(static_cast<std::int64_t>(win.controls().size()));
    for (const ControlState& c : win.controls()) {
        w.u8(c.shown ? 1 : 0);
        w.u8(c.enabled ? 1 : 0);
        w.text(c.caption);
        for (const std::uint8_t v : {c.colour.r, c.colour.g, c.colour.b}) w.u8(v);
        w.f64(c.left);
        w.f64(c.top);
    }
    const auto timers = win.timerStates();
    w.i64(static_cast<std::int64_t>(timers.size()));
    for (const auto& t : timers) {
        w.u8(t.on ? 1 : 0);
        w.i64(t.intervalMs);
        w.i64(t.due);
    }
}

// The game moves controls only up and down (the list closes up after a loss,
// the tooltip stacks its strips), never sideways and never out of the window.
void readPlace(Reader& r, ControlState& c) {
    c.left = r.f64();
    c.top = r.f64();
    // Exact equality works because the game never moves a control sideways and the same double is
    // written back.
    if (c.left != c.def->rect.left) r.fail("a control moved sideways");
    // The test is negated so that a NaN top fails too.
    if (!(c.top >= 0 && c.top <= kClientHeight)) r.fail("a control out of the window");
}

// The auto timer ticks at its speed's interval, every other timer at the table's.
int intervalOf(const ControlState& timer, AutoSpeed speed) {
    return timer.def->name == "zidong" ? speedRow(speed).intervalMs : timer.def->intervalMs;
}

void readWindow(Reader& r, Window& win, AutoSpeed speed) {
    const std::int64_t now = r.in(0, kLargest, "the clock out of range");
    // The count is not range checked on its own; it must equal this window's control count, so a
    // save from a window with other controls is refused.
    const auto count = static_cast<std::size_t>(r.i64());
    if (count != win.controls().size()) r.fail("the controls are not the window's");
    // Reads into a copy, so the window is touched only at the end by restore.
    std::vector<ControlState> controls = win.controls();
    // Stops at the first fault, which also keeps a wrong count from reading controls that are not
    // there.
    for (std::size_t i = 0; i < controls.size() && !r.fault(); ++i) {
        ControlState& c = controls[i];
        c.shown = r.flag();
        c.enabled = r.flag();
        c.caption = r.text(kLongestCaption, "a caption too long");
        // A braced list evaluates its items left to right, so r, g and b are read in the order
        // they were written.
        c.colour = {r.u8(), r.u8(), r.u8()};
        readPlace(r, c);
    }
    const auto timerCount = static_cast<std::size_t>(r.i64());
    auto timers = win.timerStates();
    if (timerCount != timers.size()) r.fail("the timers are not the window's");
    std::vector<const ControlState*> timerRows;
    for (const ControlState& c : controls) {
        if (c.def->kind == Kind::Timer) timerRows.push_back(&c);
    }
    for (std::size_t i = 0; i < timers.size() && !r.fault(); ++i) {
        auto& t = timers[i];
        t.on = r.flag();
        const int interval = intervalOf(*timerRows[i], speed);
        // With equal bounds the interval must be exactly the game's, for the auto timer the saved
        // speed's interval. A timer that is off may then hold any due time from 0 to kLargest.
        t.intervalMs = r.small(interval, interval, "a timer's interval not the game's");
        // A tick in waiting is never in the past nor more than one interval ahead.
        t.due = r.in(t.on ? now : 0, t.on ? now + t.intervalMs : kLargest, "a tick out of time");
    }
    // Controls, timers and clock are applied together or not at all; the session is still thrown
    // away if a later read fails.
    if (!r.fault()) win.restore(controls, timers, now);
}

void writeSettings(Writer& w, const advisor::AdvisorSettings& s) {
    // The prices in the settings are not written, so they are never restored from a save.
    w.i64(s.goal.level);
    w.i64(s.goal.holes);
    w.i64(s.budget);
    w.i64(static_cast<std::int64_t>(s.plan));
    w.i64(s.folded);
}

void readSettings(Reader& r, advisor::AdvisorSettings& s) {
    s.goal.level = r.small(0, kProcessingCap, "a goal level out of range");
    s.goal.holes = r.small(0, kMostHoles, "a goal's holes out of range");
    s.budget = r.in(odds::kLeastBudget, odds::kMostBudget, "a budget out of range");
    s.plan = static_cast<advisor::PlanChoice>(
        r.small(0, static_cast<int>(advisor::PlanChoice::AtMost1), "no such plan"));
    // folded is a bit mask, one bit per section: with 3 sections the largest value is 0b111 = 7.
    s.folded = static_cast<unsigned>(r.in(0, (1 << kAdvisorSections) - 1, "no such sections"));
}

}  // namespace

// Magic, layout, game state, window state, window, settings, advisor flag: restore reads them in
// the same order.
std::string saveGame(const Form1& f, bool advisorShown, const advisor::AdvisorSettings& settings) {
    Writer w;
    w.out.append(kMagic);
    w.i64(kLayout);
    writeState(w, f.s);
    writeWindowState(w, f.ws);
    writeWindow(w, f.w);
    writeSettings(w, settings);
    w.u8(advisorShown ? 1 : 0);
    return std::move(w.out);
}

std::string Session::save() const {
    // A refused session or a closed window yields an empty string, which restore rejects as not a
    // saved session.
    if (refused() || form_->w.closed()) return {};
    return saveGame(*form_, advisorShown_, settings_);
}

std::unique_ptr<Session> Session::restore(std::string_view bytes, RandomSource& rng, std::int64_t now,
                                          std::string& why, std::shared_ptr<advisor::Advisor> advisor) {
    Reader r(bytes);
    if (!r.literal(kMagic)) {
        why = "not a saved session";
        return nullptr;
    }
    const std::int64_t layout = r.i64();
    // A layout number cut short reports that fault; a whole number outside the known layouts gets
    // its own message.
    if (r.fault() || layout < kOldestLayout || layout > kLayout) {
        why = r.fault() ? r.fault() : "a saved session of another layout";
        return nullptr;
    }
    // The new session has already run Form_Load and wired its handlers, so the reads overwrite a
    // loaded form; on any refusal the whole session is dropped.
    auto session = std::make_unique<Session>(rng, now, std::move(advisor));
    Form1& f = *session->form_;
    readState(r, f.s);
    readWindowState(r, f.ws);
    readWindow(r, f.w, f.ws.speed);
    // Bytes of layout 1 go straight from the window to the advisor flag, leaving the settings as
    // the new session set them.
    if (layout >= 2) readSettings(r, session->settings_);
    session->advisorShown_ = r.flag();
    // Bytes left over after the advisor flag make the whole save fail.
    if (!r.fault() && !r.atEnd()) r.fail("bytes after the saved session");
    if (r.fault()) {
        why = r.fault();
        return nullptr;
    }
    // Range checks cannot see fields that disagree with each other or with the window; those are
    // checked here, after every field is in place.
    if (auto broken = brokenInvariant(f)) {
        why = "an impossible state: " + *broken;
        return nullptr;
    }
    // The game's clock goes on from where it stood, on the new clock.
    session->origin_ = now - f.w.now();
    // A saved clock of 5000 restored at a now of 80000 gives origin_ 75000.
    return session;
}

}  // namespace furnace
