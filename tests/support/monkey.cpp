/*
 * Builds the random sources a monkey plays with and drives sessions one event at a time. apply
 * hands an Event to the current Session, then check tests the session's invariants and the running
 * totals. The first broken rule is kept as text naming the game, the event count and describe's
 * wording of the event. randomEvent turns a caller's picking function into player-like events,
 * reading the current window to aim clicks at controls. The random source, clock and advisor carry
 * over from game to game; fresh replaces only the Session, and the recorded totals restart with
 * it.
 */
#include "support/monkey.h"

#include <array>
#include <cmath>
#include <sstream>

#include "advisor/game_view.h"
#include "flow/wiring.h"
#include "model/catalogue.h"
#include "model/hidden.h"
#include "model/processing.h"
#include "model/punching.h"
#include "panels/auto_processing.h"
#include "panels/punching_panel.h"
#include "ui/message_log.h"
#include "ui/tooltip.h"

namespace furnace {
namespace {

// Returns the same value on every draw, so each roll in a game meets one fixed point of [0, 1).
class ConstantSource final : public RandomSource {
public:
    explicit ConstantSource(float u) : u_(u) {}
    float draw() override { return u_; }

private:
    float u_;
};

// Cycles through draws that land exactly on the thresholds of the rules:
// the hidden-attribute and destruction percents, the processing rates, and
// the punching rates as they are compared (draw equal to the rate fails).
class ThresholdSource final : public RandomSource {
public:
    ThresholdSource() {
        for (const float p : {25.0F, 60.0F, 30.0F, 20.0F, 27.0F, 34.0F, 41.0F, 48.0F, 55.0F, 62.0F}) {
            add(p);
        }
        // Processing rates go through add as percents, because processing compares a percent roll
        // against them.
        for (int L = 0; L <= kProcessingCap; ++L) add(static_cast<float>(jgcgl(L)));
        for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
            for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
                // Punching compares the raw draw with the rate, so the rate itself is pushed
                // unchanged. The optional is dereferenced without a test, so each family, hole and
                // boost count listed here must have a rate.
                for (const std::int64_t b : {0, 1, 2, 3})
                    draws_.push_back(static_cast<float>(*punchRate(f, hole, b)));
            }
        }
    }
    // Wraps round at the end of the list, so a long run meets every threshold again and again in a
    // fixed order.
    float draw() override {
        const float u = draws_[next_];
        next_ = (next_ + 1) % draws_.size();
        return u;
    }

private:
    // The draw whose percent roll is p, or the nearest one above when no
    // draw lands on p exactly.
    void add(float p) {
        // Walks u upward one float at a time until its percent, computed as the game computes it,
        // reaches p. For p = 25, 0.25F * 100 is exactly 25, so no step is taken.
        float u = p / 100.0F;
        while (static_cast<float>(static_cast<double>(u) * 100.0) < p) u = std::nextafter(u, 1.0F);
        // A draw must stay below 1, so a percent that only 1.0 would reach adds nothing.
        if (u < 1.0F) draws_.push_back(u);
    }
    std::vector<float> draws_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<RandomSource> makeRolls(Rolls kind, std::uint64_t seed) {
    switch (kind) {
        case Rolls::Clock:
            return std::make_unique<ClockSource>();
        case Rolls::Seeded:
            return std::make_unique<SeededSource>(seed);
        case Rolls::AllLow:
            return std::make_unique<ConstantSource>(0.0F);
        case Rolls::AllHigh:
            // The largest float below 1, so every draw stays inside [0, 1).
            return std::make_unique<ConstantSource>(std::nextafter(1.0F, 0.0F));
        case Rolls::Thresholds:
            return std::make_unique<ThresholdSource>();
    }
    // Reached only by a value outside the enum's five kinds.
    return nullptr;
}

namespace {

std::string describe(const Event& e) {
    switch (e.kind) {
        case Event::Wait:
            return "wait " + std::to_string(e.ms) + " ms";
        case Event::Click:
            return "click at " + std::to_string(e.x) + ", " + std::to_string(e.y);
        case Event::RightClick:
            return "right-click";
        case Event::ToggleAdvisor:
            return "F2";
        case Event::Speed:
            // Reduced by the same modulo that apply uses, so the text names the speed that was
            // actually chosen.
            return "speed " + std::to_string(e.ms % 4);
        case Event::PlaceSuggested:
            return "按建议放置";
        case Event::AdvisorSetting:
            // The raw number is shown here; apply wraps it into the range of settings.
            return "the advisor's setting " + std::to_string(e.ms);
        case Event::FingerDown:
            return "finger down at " + std::to_string(e.x) + ", " + std::to_string(e.y) + " reaching " +
                   std::to_string(e.ms);
        case Event::FingerUp:
            return "finger lifted";
        case Event::FingerMoved:
            return "finger moved";
    }
    return "?";
}

}  // namespace

Monkey::Monkey(RandomSource& rng, std::shared_ptr<advisor::Advisor> advisor)
    : rng_(rng), advisor_(advisor ? std::move(advisor) : std::make_shared<advisor::Advisor>()) {
    // The first game starts here, so games_ is 1 before any event.
    fresh();
}

void Monkey::fresh() {
    // The new Session gets the same random source, clock and advisor, so rolls and time carry on
    // across games.
    session_ = std::make_unique<Session>(rng_, clock_, advisor_);
    ++games_;
    // Cleared so that the new game's starting totals are not compared with the lost game's totals.
    lastGold_ = lastStones_ = 0;
    lastBoosts_ = lastMaterials_ = 0;
}

bool Monkey::apply(const Event& e) {
    // A failure is final: no further event is applied, and the first message is kept.
    if (failure_) return false;
    ++events_;
    bool wasReset = false;
    Session& s = *session_;
    switch (e.kind) {
        case Event::Wait:
            clock_ += e.ms;
            s.advanceTo(clock_);
            break;
        case Event::Click: {
            // What the press will meet, once the ticks due have run.
            s.advanceTo(clock_);
            const auto hit = s.form().w.hitTest(e.x, e.y);
            const bool resets =
                hit && s.form().w.control(*hit).def->name == "cx" && s.form().w.control(*hit).enabled;
            s.press(e.x, e.y, clock_);
            wasReset = resets;
            break;
        }
        case Event::RightClick:
            break;  // the front ends open their menu; the game sees nothing
        case Event::ToggleAdvisor:
            s.act(AdvisorAction::Toggle, clock_);
            // Builds the advisor's content and discards it, so that its computation runs as it
            // would for a front end showing the advisor.
            if (s.advisorShown()) s.advisorContent();
            break;
        case Event::Speed:
            s.act(speedAction(static_cast<AutoSpeed>(e.ms % 4)), clock_);
            break;
        case Event::PlaceSuggested:
            s.act(AdvisorAction::PlaceSuggested, clock_);
            break;
        case Event::AdvisorSetting: {
            constexpr auto first = static_cast<std::int64_t>(AdvisorAction::FoldFirst);
            constexpr auto count = static_cast<std::int64_t>(AdvisorAction::Last) - first + 1;
            // Any number, even a negative one, is wrapped into the settings. Where count is the
            // number of actions from FoldFirst to Last, ms = -1 gives Last and ms = count gives
            // FoldFirst.
            s.act(static_cast<AdvisorAction>(first + (e.ms % count + count) % count), clock_);
            if (s.advisorShown()) s.advisorContent();
            break;
        }
        case Event::FingerDown:
            s.fingerDown(e.x, e.y, static_cast<double>(e.ms), clock_);
            break;
        case Event::FingerUp: {
            ClickResult met;
            s.fingerUp(clock_, &met);
            wasReset = met.handled && met.hit && s.form().w.control(*met.hit).def->name == "cx";
            break;
        }
        case Event::FingerMoved:
            s.fingerMoved();
            break;
    }
    // Checked before the box is dismissed, because check needs the box still present to match a
    // closed window.
    if (auto broken = check(wasReset)) {
        std::ostringstream out;
        out << "game " << games_ << ", event " << events_ << " (" << describe(e) << "): " << *broken;
        failure_ = out.str();
        return false;
    }
    if (s.box()) s.dismissBox(clock_);
    // The lost game is replaced at once, and this event still counts as a success.
    if (s.ended()) fresh();
    return true;
}

std::optional<std::string> Monkey::check(bool wasReset) {
    const Form1& f = session_->form();
    if (auto broken = brokenInvariant(f)) return broken;
    const SimState& s = f.s;
    std::int64_t materials = 0;
    // Materials are summed over tiers 1 to kTierCount and followed as one total.
    for (int t = 1; t <= kTierCount; ++t) materials += s.clsl(t);
    // Outside a reset, none of the four totals may fall, though they may stay level. After a reset
    // they may take any value.
    if (!wasReset &&
        (s.jbzs < lastGold_ || s.wnzs < lastStones_ || s.sxzs < lastBoosts_ || materials < lastMaterials_)) {
        return "a total went down without a reset";
    }
    // Stored after every passing check, so each event is compared only with the one before it.
    lastGold_ = s.jbzs;
    lastStones_ = s.wnzs;
    lastBoosts_ = s.sxzs;
    lastMaterials_ = materials;
    // A closed window and a pending box must go together.
    if (f.w.closed() != session_->box().has_value())
        return "the window closed without its box, or a box left it open";
    return std::nullopt;
}

Event Monkey::randomEvent(std::uint64_t (*next)(void*), void* state) const {
    const auto pick = [&] { return next(state); };
    // Now and then what a player does beside the game.
    if (pick() % 50 == 0) {
        switch (pick() % 5) {
            case 0:
                return {Event::RightClick, 0, 0, 0};
            case 1:
                return {Event::ToggleAdvisor, 0, 0, 0};
            case 2:
                return {Event::Speed, 0, 0, static_cast<std::int64_t>(pick() % 4)};
            case 3:
                // Any number from 0 to 63; apply wraps it onto the advisor's settings.
                return {Event::AdvisorSetting, 0, 0, static_cast<std::int64_t>(pick() % 64)};
            default:
                return {Event::PlaceSuggested, 0, 0, 0};
        }
    }
    if (pick() % 4 == 0) {
        // A third of the waits last up to 4999 ms; the rest last up to 199 ms.
        const auto ms = static_cast<std::int64_t>(pick() % 3 == 0 ? pick() % 5000 : pick() % 200);
        return {Event::Wait, 0, 0, ms};
    }
    // A point anywhere in the client area. It is kept for half of the clicks, and also kept when
    // no control qualifies.
    double x = static_cast<double>(pick() % kClientWidth), y = static_cast<double>(pick() % kClientHeight);
    if (pick() % 2 == 0) {
        const Window& w = session_->form().w;
        std::vector<ControlId> targets;
        for (std::size_t i = 0; i < w.controls().size(); ++i) {
            const auto& c = w.controls()[i];
            if (!c.shown || !c.enabled || !c.def->clickable) continue;
            if (c.def->name == "cx" && pick() % 100 != 0) continue;
            const auto id = static_cast<ControlId>(i);
            const Point at = w.centre(id);
            // A control whose centre hits another control would not receive the click, so it is
            // skipped.
            if (w.hitTest(at.x, at.y) != id) continue;
            targets.push_back(id);
            // dkj and dkl each go in 11 times, weighting them 11 to 1 against the other controls.
            if (c.def->name == "dkj" || c.def->name == "dkl") targets.insert(targets.end(), 10, id);
        }
        if (!targets.empty()) {
            const Point at = w.centre(targets[pick() % targets.size()]);
            x = at.x;
            y = at.y;
        }
    }
    return {Event::Click, x, y, 0};
}

}  // namespace furnace
