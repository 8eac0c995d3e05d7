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
        for (int L = 0; L <= kProcessingCap; ++L) add(static_cast<float>(jgcgl(L)));
        for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
            for (int hole = 1; hole <= familyHoleLimit(f); ++hole) {
                for (const std::int64_t b : {0, 1, 2, 3})
                    draws_.push_back(static_cast<float>(*punchRate(f, hole, b)));
            }
        }
    }
    float draw() override {
        const float u = draws_[next_];
        next_ = (next_ + 1) % draws_.size();
        return u;
    }

private:
    // The draw whose percent roll is p, or the nearest one above when no
    // draw lands on p exactly.
    void add(float p) {
        float u = p / 100.0F;
        while (static_cast<float>(static_cast<double>(u) * 100.0) < p) u = std::nextafter(u, 1.0F);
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
            return std::make_unique<ConstantSource>(std::nextafter(1.0F, 0.0F));
        case Rolls::Thresholds:
            return std::make_unique<ThresholdSource>();
    }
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
            return "speed " + std::to_string(e.ms % 4);
        case Event::PlaceSuggested:
            return "按建议放置";
    }
    return "?";
}

}  // namespace

Monkey::Monkey(RandomSource& rng) : rng_(rng) { fresh(); }

void Monkey::fresh() {
    form_ = std::make_unique<Form1>(rng_, host_);
    Form_Load(*form_);
    wireHandlers(*form_);
    ++games_;
    lastGold_ = lastStones_ = 0;
    lastBoosts_ = lastMaterials_ = 0;
}

bool Monkey::apply(const Event& e) {
    if (failure_) return false;
    ++events_;
    bool wasReset = false;
    switch (e.kind) {
        case Event::Wait:
            form_->w.advanceBy(e.ms);
            break;
        case Event::Click: {
            const auto r = form_->w.click(e.x, e.y);
            wasReset = r.handled && form_->w.control(*r.hit).def->name == "cx";
            break;
        }
        case Event::RightClick:
            break;  // the front ends open their menu; the game sees nothing
        case Event::ToggleAdvisor:
            advisorOpen_ = !advisorOpen_;
            if (advisorOpen_) advisor_.update(advisor::inputOf(*form_));
            break;
        case Event::Speed:
            setAutoSpeed(*form_, static_cast<AutoSpeed>(e.ms % 4));
            break;
        case Event::PlaceSuggested:
            if (!advisorOpen_) break;
            if (const auto count = advisor_.update(advisor::inputOf(*form_)).suggestedBoosts) {
                advisor::placeSuggested(*form_, *count);
            }
            break;
    }
    if (auto broken = check(wasReset)) {
        std::ostringstream out;
        out << "game " << games_ << ", event " << events_ << " (" << describe(e) << "): " << *broken;
        failure_ = out.str();
        return false;
    }
    if (form_->w.closed()) fresh();
    return true;
}

std::optional<std::string> Monkey::check(bool wasReset) {
    if (auto broken = brokenInvariant(*form_)) return broken;
    const SimState& s = form_->s;
    std::int64_t materials = 0;
    for (int t = 1; t <= kTierCount; ++t) materials += s.clsl(t);
    if (!wasReset &&
        (s.jbzs < lastGold_ || s.wnzs < lastStones_ || s.sxzs < lastBoosts_ || materials < lastMaterials_)) {
        return "a total went down without a reset";
    }
    lastGold_ = s.jbzs;
    lastStones_ = s.wnzs;
    lastBoosts_ = s.sxzs;
    lastMaterials_ = materials;
    if (form_->w.closed() && host_.boxes != host_.closes) return "the window closed without its box";
    return std::nullopt;
}

Event Monkey::randomEvent(std::uint64_t (*next)(void*), void* state) const {
    const auto pick = [&] { return next(state); };
    // Now and then what a player does beside the game.
    if (pick() % 50 == 0) {
        switch (pick() % 4) {
            case 0:
                return {Event::RightClick, 0, 0, 0};
            case 1:
                return {Event::ToggleAdvisor, 0, 0, 0};
            case 2:
                return {Event::Speed, 0, 0, static_cast<std::int64_t>(pick() % 4)};
            default:
                return {Event::PlaceSuggested, 0, 0, 0};
        }
    }
    if (pick() % 4 == 0) {
        const auto ms = static_cast<std::int64_t>(pick() % 3 == 0 ? pick() % 5000 : pick() % 200);
        return {Event::Wait, 0, 0, ms};
    }
    double x = static_cast<double>(pick() % kClientWidth), y = static_cast<double>(pick() % kClientHeight);
    if (pick() % 2 == 0) {
        const Window& w = form_->w;
        std::vector<ControlId> targets;
        for (std::size_t i = 0; i < w.controls().size(); ++i) {
            const auto& c = w.controls()[i];
            if (!c.shown || !c.enabled || !c.def->clickable) continue;
            if (c.def->name == "cx" && pick() % 100 != 0) continue;
            const auto id = static_cast<ControlId>(i);
            const Rect r = w.rect(id);
            if (w.hitTest(r.left + r.width / 2, r.top + r.height / 2) != id) continue;
            targets.push_back(id);
            if (c.def->name == "dkj" || c.def->name == "dkl") targets.insert(targets.end(), 10, id);
        }
        if (!targets.empty()) {
            const Rect r = w.rect(targets[pick() % targets.size()]);
            x = r.left + r.width / 2;
            y = r.top + r.height / 2;
        }
    }
    return {Event::Click, x, y, 0};
}

std::optional<std::string> brokenInvariant(const Form1& f) {
    const SimState& s = f.s;
    const Window& w = f.w;
    const auto fail = [](const char* what) { return std::optional<std::string>(what); };

    // The state.
    if (s.dqzy < 0 || s.dqzy > kProfessionCount) return fail("no such profession");
    if (s.dqzb != 0 && (!ownsPiece(s.dqzy, s.dqzb) || !w.isShown("xzb", s.dqzb))) {
        return fail("the current piece is not a listed piece of the profession");
    }
    for (int n = 1; n <= kPieceCount; ++n) {
        if (s.jgdj(n) < 0 || s.jgdj(n) > kProcessingCap) return fail("level out of range");
        if (s.kongshu(n) < 0 || s.kongshu(n) > holeLimit(n)) return fail("holes out of range");
        if (s.jgyc(n) < 0 || s.jgyc(n) > kMaxProcessingGrade) return fail("processing grade out of range");
        if (s.jgyc(n) > 0 && s.jgdj(n) < kHiddenGradeFrom) return fail("a processing grade below level 10");
        if (s.dkyc(n) < 0 || s.dkyc(n) > 2) return fail("punching grade out of range");
        if (s.dkyc(n) > 0 && s.kongshu(n) < 4) return fail("a punching grade with fewer than 4 holes");
    }
    if (s.dqzy != 0 && !w.closed() && s.bzsl >= pieceCount(s.dqzy))
        return fail("the game outlived its last piece");
    if (f.ws.xxts < 0 || f.ws.xxts > kLogCapacity) return fail("log count out of range");
    if (w.caption("Label1").size() != static_cast<std::size_t>(f.ws.xxts) * 24)
        return fail("the log disagrees with its count");
    if (figure(w, "sxgs") < 0) return fail("negative boost count");

    // The window.
    int panels = 0;
    for (const char* p : {"jgjm", "dkjm", "xqjm"}) panels += w.isShown(p) ? 1 : 0;
    if (panels > 1) return fail("two panels at once");
    for (int n = 1; n <= kPieceCount; ++n) {
        if (w.isShown("xzzb", n) && (n != s.dqzb || !w.isShown("xzb", n)))
            return fail("a stray selection marker");
        if (w.isShown("xzb", n) && !ownsPiece(s.dqzy, n)) return fail("another profession's piece is listed");
    }

    // The tooltip shows the current piece as it is, and only then.
    const int n = s.dqzb;
    if (n == 0) {
        for (const char* part : {"shang", "xia", "zbmz", "dmz"}) {
            if (w.isShown(part)) return fail("a tooltip with no piece chosen");
        }
    } else if (w.isShown("zbmz")) {
        const int L = s.jgdj(n), holes = s.kongshu(n);
        std::string name(pieceName(n));
        if (L > 0) name += "+" + std::to_string(L);
        if (w.caption("zbmz") != name) return fail("the tooltip names the piece wrongly");
        if (!(w.colour("zbmz") == nameColour(holes))) return fail("the name has the wrong colour");
        if (!w.isShown("zb", n)) return fail("the tooltip lacks its body");
        for (int i = 1; i <= 15; ++i) {
            if (w.isShown("jg", i) != (i == L)) return fail("the level row disagrees");
        }
        for (int i = 1; i <= 7; ++i) {
            if (w.isShown("ks", i) != (i == holes)) return fail("the hole row disagrees");
        }
        if (w.isShown("jgycsz") != (s.jgyc(n) > 0)) return fail("the processing hidden text disagrees");
        if (w.isShown("dkycsz") != (s.dkyc(n) > 0)) return fail("the punching hidden text disagrees");
        if (s.jgyc(n) > 0 && w.caption("jgycsz") != jgycsz_a(n, s.jgyc(n)))
            return fail("wrong processing text");
        if (s.dkyc(n) > 0 && w.caption("dkycsz") != dkycsz_a(n, s.dkyc(n)))
            return fail("wrong punching text");
    }

    // Every figure on an open panel agrees with the model.
    if (n != 0 && w.isShown("jgjm") && w.isShown("jgx")) {
        const int L = s.jgdj(n);
        if (w.caption("jgx") != std::to_string(jgNext(L))) return fail("next level figure");
        if (w.caption("jgq") != std::to_string(jgGold(L))) return fail("processing gold figure");
        if (w.isShown("jgwn") != (L >= 3)) return fail("万年玄石 shown at the wrong level");
        if (L >= 3 && w.caption("jgwn") != std::to_string(jgStones(L))) return fail("万年玄石 figure");
    }
    if (n != 0 && w.isShown("dkjm") && w.isShown("dkx")) {
        const auto next = nextHoleInputs(s, n, 0);
        if (!next) return fail("next hole shown for a full piece");
        if (w.caption("dkx") != std::to_string(s.kongshu(n) + 1)) return fail("next hole figure");
        if (figure(w, "dkq") != next->gold) return fail("punching gold figure");
        if (visibleTier(w) != next->tier) return fail("material picture");
        const auto rate = punchRate(family(n), s.kongshu(n) + 1, figure(w, "sxgs"));
        if (!rate || *rate != s.cgl) return fail("the rate disagrees with the boost count");
        if (w.isShown("cglxs") && w.caption("cglxs").find('%') == std::string::npos)
            return fail("rate label");
    }
    return std::nullopt;
}

}  // namespace furnace
