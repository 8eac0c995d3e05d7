#include "session/session.h"

#include <algorithm>
#include <array>
#include <utility>

#include "advisor/game_view.h"
#include "flow/wiring.h"
#include "model/catalogue.h"
#include "model/processing.h"
#include "panels/auto_processing.h"
#include "session/window_paint.h"
#include "ui/control_groups.h"

namespace furnace {

// The game's box, queued instead of waited for: a front end cannot wait
// inside a handler, and the page cannot at all.
class Session::BoxHost final : public Host {
public:
    explicit BoxHost(std::optional<GameOverBox>& box) : box_(box) {}
    void messageBox(std::string_view text, std::string_view title) override {
        box_ = GameOverBox{std::string(title), std::string(text)};
    }
    // The window is closed by the handler; the session ends when the box goes.
    void closeWindow() override {}

private:
    std::optional<GameOverBox>& box_;
};

Session::Session(RandomSource& rng, std::int64_t now, std::shared_ptr<advisor::Advisor> advisor)
    : rng_(rng),
      host_(std::make_unique<BoxHost>(box_)),
      advisor_(advisor ? std::move(advisor) : std::make_shared<advisor::Advisor>()),
      origin_(now) {
    fresh();
}

Session::~Session() = default;

void Session::fresh() {
    form_ = std::make_unique<Form1>(rng_, *host_);
    Form_Load(*form_);
    wireHandlers(*form_);
}

bool Session::catchUp(std::int64_t now) {
    if (refused()) return false;
    Window& w = form_->w;
    const std::int64_t time = gameTime(now);
    const auto due = w.nextDue();
    const bool ticks = !w.closed() && due && *due <= time;
    const bool repeated = repeatHeld(time);
    w.advanceTo(time);
    return ticks || repeated;
}

// The presses of a held + or − due by `until`, in time order with the
// window's own ticks.
bool Session::repeatHeld(std::int64_t until) {
    Window& w = form_->w;
    bool pressed = false;
    while (finger_ && finger_->repeatDue && *finger_->repeatDue <= until && !refused() && !w.closed()) {
        const std::int64_t at = *finger_->repeatDue;
        if (at > w.now()) w.advanceTo(at);
        if (refused() || w.closed()) break;
        // A count that can go no further, or a panel gone: the hold ends.
        const auto hit = w.hitTest(finger_->at->x, finger_->at->y);
        if (!hit || !w.control(*hit).enabled) {
            finger_->repeatDue.reset();
            break;
        }
        w.click(finger_->at->x, finger_->at->y);
        pressed = true;
        ++finger_->presses;
        finger_->repeatDue = at + kHoldRepeat;
    }
    return pressed;
}

Outcome Session::done(bool accepted, bool changed) const { return {accepted, changed, nextDue()}; }

std::optional<std::int64_t> Session::nextDue() const {
    if (refused() || form_->w.closed()) return std::nullopt;
    auto due = form_->w.nextDue();
    // Figures being worked out: the next slice now.
    if (advisor_->working()) due = form_->w.now();
    if (finger_ && finger_->repeatDue) due = due ? std::min(*due, *finger_->repeatDue) : *finger_->repeatDue;
    if (!due) return std::nullopt;
    return *due + origin_;
}

Outcome Session::press(double x, double y, std::int64_t now, ClickResult* met) {
    const bool ticked = catchUp(now);
    if (refused()) return done(false, ticked);
    const ClickResult click = form_->w.click(x, y);
    if (met) *met = click;
    return done(true, true);
}

Outcome Session::fingerDown(double x, double y, double reach, std::int64_t now) {
    const bool ticked = catchUp(now);
    finger_.reset();
    if (refused()) return done(false, ticked);
    const Window& w = form_->w;
    Finger f;
    f.at = w.tapPoint(x, y, reach);
    if (f.at) {
        const auto hit = w.hitTest(f.at->x, f.at->y);
        const std::string_view name = hit ? w.control(*hit).def->name : std::string_view{};
        if (std::find(kRepeatOnHold.begin(), kRepeatOnHold.end(), name) != kRepeatOnHold.end())
            f.repeatDue = gameTime(now) + kHoldDelay;
    }
    finger_ = f;
    return done(true, ticked);
}

Outcome Session::fingerUp(std::int64_t now, ClickResult* met) {
    const bool ticked = catchUp(now);
    const std::optional<Finger> f = finger_;
    finger_.reset();
    if (refused() || !f) return done(!refused(), ticked);
    // A hold that repeated has pressed already.
    if (f->presses > 0) return done(true, ticked);
    if (!f->at) {
        if (met) *met = ClickResult{};
        return done(true, ticked);
    }
    const ClickResult click = form_->w.click(f->at->x, f->at->y);
    if (met) *met = click;
    return done(true, true);
}

Outcome Session::act(AdvisorAction action, std::int64_t now) {
    const bool ticked = catchUp(now);
    if (refused()) return done(false, ticked);
    if (const SpeedRow* speed = speedRowOf(action)) {
        setAutoSpeed(*form_, speed->speed);
        return done(true, true);
    }
    switch (action) {
        case AdvisorAction::SpeedNormal:
        case AdvisorAction::SpeedFour:
        case AdvisorAction::SpeedSixteen:
        case AdvisorAction::SpeedInstant:
            break;  // chosen above, from the table
        case AdvisorAction::PlaceSuggested: {
            // The button is on the panel only while the panel is shown, and
            // takes presses only while it can change the count.
            const advisor::AdvisorContent& content = advisorContent();
            if (!advisorShown_ || !content.placeable || !content.suggestedBoosts) return done(false, ticked);
            advisor::placeSuggested(*form_, *content.suggestedBoosts);
            break;
        }
        case AdvisorAction::Toggle:
            advisorShown_ = !advisorShown_;
            break;
        case AdvisorAction::Show:
            advisorShown_ = true;
            break;
        case AdvisorAction::Hide:
            advisorShown_ = false;
            break;
        default: {
            // A setting changes what the advisor shows, never the window.
            const bool set = changeSettings(action);
            Outcome o = done(true, set || ticked);
            o.advisorOnly = set && !ticked;
            return o;
        }
    }
    return done(true, true);
}

// The advisor's own settings: a fold, a stepper's press, a plan chosen.
// False when the press changes nothing (a stepper at its end).
bool Session::changeSettings(AdvisorAction action) {
    using advisor::PlanChoice;
    advisor::AdvisorSettings& s = settings_;
    const advisor::AdvisorSettings before = s;
    if (const int section = indexIn(action, AdvisorAction::FoldFirst, kAdvisorSections); section >= 0) {
        s.folded ^= 1U << static_cast<unsigned>(section);
        return true;
    }
    for (const bool up : {false, true}) {
        const int i =
            indexIn(action, up ? AdvisorAction::PriceRaiseFirst : AdvisorAction::PriceLowerFirst, kPriceRows);
        if (i >= 0) odds::setPriceAt(s.prices, i, odds::steppedPrice(odds::priceAt(s.prices, i), up));
    }
    // The holes stop at the piece's own limit, where "all" begins.
    const int piece = form_->s.dqzb;
    const int holeLimit = isPiece(piece) ? furnace::holeLimit(piece) : kMostHoles;
    switch (action) {
        case AdvisorAction::GoalLevelLower:
            s.goal.level = std::max(0, s.goal.level - 1);
            break;
        case AdvisorAction::GoalLevelRaise:
            s.goal.level = std::min(kProcessingCap, s.goal.level + 1);
            break;
        case AdvisorAction::GoalHolesLower:
            s.goal.holes = std::max(0, std::min(s.goal.holes, holeLimit) - 1);
            break;
        case AdvisorAction::GoalHolesRaise:
            s.goal.holes = s.goal.holes + 1 >= holeLimit ? kMostHoles : s.goal.holes + 1;
            break;
        case AdvisorAction::BudgetLower:
        case AdvisorAction::BudgetRaise:
            s.budget = odds::steppedBudget(s.budget, action == AdvisorAction::BudgetRaise);
            break;
        case AdvisorAction::PlanCheapest:
            s.plan = PlanChoice::Cheapest;
            break;
        case AdvisorAction::PlanAtMost10:
            s.plan = PlanChoice::AtMost10;
            break;
        case AdvisorAction::PlanAtMost1:
            s.plan = PlanChoice::AtMost1;
            break;
        case AdvisorAction::PricesDefault:
            s.prices = {};
            break;
        default:
            break;
    }
    return !(s == before);
}

Outcome Session::advanceTo(std::int64_t now) {
    const bool ticked = catchUp(now);
    const bool worked = !refused() && workAdvisor();
    Outcome o = done(!refused(), ticked || worked);
    o.advisorOnly = worked && !ticked;
    return o;
}

// One slice of the advisor's work; true when it finished.
bool Session::workAdvisor() {
    if (!advisor_->working()) return false;
    if (!workClock_) return advisor_->work(1);
    const double start = workClock_();
    while (!advisor_->work(1)) {
        if (workClock_() - start >= kSliceMs) return false;
    }
    return true;
}

Outcome Session::dismissBox(std::int64_t now) {
    if (!box_) return done(false, false);
    box_.reset();
    ended_ = form_->w.closed();
    // A box that did not close the window leaves a game that goes on.
    if (!ended_) origin_ = now - form_->w.now();
    return done(true, true);
}

void Session::newGame(std::int64_t now) {
    finger_.reset();
    box_.reset();
    ended_ = false;
    origin_ = now;
    fresh();
}

DrawList Session::paint(TextMeasure& measure) const { return paintWindow(form_->w, measure); }

advisor::AdvisorInput Session::advisorInput() const {
    advisor::AdvisorInput in = advisor::inputOf(*form_);
    in.keyboard = keyboard_;
    in.frontEnd = frontEnd_;
    in.over = form_->w.closed();
    in.settings = settings_;
    return in;
}

const advisor::AdvisorContent& Session::advisorContent() { return advisor_->update(advisorInput()); }

std::string Session::advisorStrip() {
    advisor::AdvisorInput in = advisorInput();
    in.settings.folded |= 1U << static_cast<unsigned>(advisor::Section::Goal);
    return advisor_->update(in).strip;
}

AdvisorPanel Session::advisorPanel(TextMeasure& measure, double height, double scroll) {
    AdvisorPanel panel = layoutAdvisor(advisorContent(), form_->ws.speed, height, scroll, measure);
    panel.height = height;
    panel.scroll = scroll;
    return panel;
}

AdvisorPanel Session::advisorView(TextMeasure& measure, double room, AdvisorFit fit) {
    const double first = advisorHeight(room, 0, fit);
    AdvisorPanel panel = advisorPanel(measure, first, advisorScroll_);
    const double height = advisorHeight(room, panel.contentHeight, fit);
    // Sections come and go as the game goes on: the content stays in reach
    // when it grows shorter.
    const double scroll = clampScroll(advisorScroll_, panel.contentHeight, height);
    if (height != first || scroll != advisorScroll_) panel = advisorPanel(measure, height, scroll);
    advisorScroll_ = scroll;
    advisorContent_ = panel.contentHeight;
    advisorHeight_ = height;
    return panel;
}

bool Session::scrollAdvisor(double by) {
    const double before = advisorScroll_;
    advisorScroll_ = clampScroll(advisorScroll_ + by, advisorContent_, advisorHeight_);
    return advisorScroll_ != before;
}

std::optional<BoxPanel> Session::boxPanel(TextMeasure& measure, double room) const {
    if (!box_) return std::nullopt;
    return layoutBox(box_->title, box_->text, measure, BoxAlign::Centre, {}, room);
}

void Session::prepareAdvisor(TextMeasure& measure) {
    for (int step = 0; prepareAdvisorStep(measure, step); ++step) {
    }
}

bool Session::prepareAdvisorStep(TextMeasure& measure, int step) {
    static constexpr std::array kFamilies{Family::SevenHole, Family::Helmet, Family::ShoeShield};
    // First the figures from +0, a spread a step: to +15 each takes longer
    // than all of +10, and all at once held a phone's page for a tenth of a
    // second and more.
    using advisor::Quantity;
    static constexpr std::array kSpreads{
        std::pair{10, Quantity::Attempts},         std::pair{10, Quantity::Gold},
        std::pair{10, Quantity::Stones},           std::pair{kProcessingCap, Quantity::Attempts},
        std::pair{kProcessingCap, Quantity::Gold}, std::pair{kProcessingCap, Quantity::Stones}};
    if (step < 0) return false;
    if (static_cast<std::size_t>(step) < kSpreads.size()) {
        const auto [target, quantity] = kSpreads.at(static_cast<std::size_t>(step));
        advisor_->prepareSpread(form_->s.jgxz, target, quantity);
        return true;
    }
    const auto at = static_cast<std::size_t>(step) - kSpreads.size();
    // Last, whatever figures the panels below did not need (while no
    // furnace is open they need all of them).
    if (at == 2 * kFamilies.size()) {
        advisor_->prepare(form_->s.jgxz);
        return false;
    }
    // The panel of a fresh piece of each family, laid out whole and thrown
    // away: a front end that measures slowly (a browser's canvas) then finds
    // most of the first choice's texts measured already. Its figures in one
    // step, its texts measured in the next (the advisor keeps the figures
    // it gave last).
    const Family wanted = kFamilies.at(at / 2);
    advisor::AdvisorInput fresh = advisorInput();
    // Its budget figures are worked out once a piece is chosen, in slices.
    fresh.settings.folded |= 1U << static_cast<unsigned>(advisor::Section::Goal);
    int piece = 1;
    while (isPiece(piece + 1) && family(piece) != wanted) ++piece;
    fresh.profession = professionOf(piece);
    fresh.piece = piece;
    fresh.level = fresh.processingGrade = fresh.holes = fresh.punchingGrade = 0;
    fresh.luck = {};
    const advisor::AdvisorContent& content = advisor_->update(fresh);
    // Tall enough for every row, so that every text is measured.
    if (at % 2 == 1) layoutAdvisor(content, form_->ws.speed, 1e5, 0, measure);
    return true;
}

}  // namespace furnace
