#include "advisor/advisor.h"

#include <utility>

#include "odds/plan.h"

namespace furnace::advisor {

const odds::BoostPlan& Advisor::planOf(Family f) {
    std::optional<odds::BoostPlan>& plan = plans_[static_cast<std::size_t>(f)];
    if (!plan) plan = odds::cheapestBoosts(f);
    return *plan;
}

ProcessingFigures Advisor::processingOf(int level, int streak, int grade) {
    return processingFigures(level, streak, grade, [&](int target, Quantity q) {
        return spreads_.get({level, streak, target, q}, [&] { return spreadTo(level, streak, target, q); });
    });
}

void Advisor::prepareSpread(int streak, int target, Quantity q) {
    spreads_.get({0, streak, target, q}, [&] { return spreadTo(0, streak, target, q); });
}

void Advisor::prepare(int streak) {
    processing_.get({0, streak, 0}, [&] { return processingOf(0, streak, 0); });
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield}) {
        punching_.get({f, 0, 0}, [&] { return punchingFigures(f, 0, 0, planOf(f)); });
    }
}

const AdvisorContent& Advisor::update(const AdvisorInput& in) {
    if (last_ && *last_ == in) return content_;
    Figures figures;
    if (in.profession != 0 && isPiece(in.piece)) {
        // The open furnace decides what is shown; with neither furnace open
        // (or the inlay furnace) both are.
        if (in.panel != Panel::Punching || in.autoRunning) {
            figures.processing = processing_.get({in.level, in.streak, in.processingGrade}, [&] {
                return processingOf(in.level, in.streak, in.processingGrade);
            });
        }
        if (in.panel != Panel::Processing && !in.autoRunning) {
            const Family f = family(in.piece);
            figures.punching = punching_.get(
                {f, in.holes, in.boosts}, [&] { return punchingFigures(f, in.holes, in.boosts, planOf(f)); });
        }
        // What the luck figures read changes only when the piece reaches a new best level.
        const ProcessingHistory& r = in.luck;
        figures.luck = luck_.get({r.started, r.startLevel, r.startStreak, r.bestLevel, r.attemptsToBest},
                                 [&] { return luckFigures(r); });
    }
    content_ = compose(in, std::move(figures));
    last_ = in;
    return content_;
}

}  // namespace furnace::advisor
