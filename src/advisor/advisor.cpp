#include "advisor/advisor.h"

#include <algorithm>
#include <utility>

#include "odds/plan.h"

namespace furnace::advisor {
namespace {

// The chart of chance against budget: about this many budgets.
constexpr int kBudgetChartPoints = 20;
// Budget figures kept once worked out: the last few pieces and goals.
constexpr std::size_t kKeptBudgets = 4;

double capOf(PlanChoice c) { return c == PlanChoice::AtMost1 ? 0.01 : 0.10; }

}  // namespace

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
    for (const Family f : {Family::SevenHole, Family::Helmet, Family::ShoeShield})
        pieceOdds({{f, 0, {0, streak}}, odds::Goal{}, odds::Prices{}});
}

const odds::PieceOdds& Advisor::pieceOdds(const GoalKey& key) {
    return *pieces_.get(
        key, [&] { return std::make_shared<const odds::PieceOdds>(key.state, key.goal, key.prices); });
}

Figures::Budget Advisor::budgetOf(const GoalKey& key, std::int64_t budget) {
    using State = Figures::Budget::State;
    // A distribution stepped short of the budget bounds its chance there
    // only loosely: it is worked out again, that far.
    for (auto w = budgets_.rbegin(); w != budgets_.rend(); ++w) {
        if (!(w->key == key)) continue;
        if (w->budget->tooLong()) return {State::TooLong, std::nullopt};
        if (w->steppedFor >= budget || w->budget->chanceWithin(budget).error() <= odds::kPromisedError) {
            odds::BudgetFigures f = w->figures->figures();
            f.withinBudget = w->budget->chanceWithin(budget);
            return {State::Ready, std::move(f)};
        }
    }
    // Work on another piece or goal is dropped: only what is shown is wanted.
    if (!working_ || !(working_->key == key) || working_->steppedFor < budget) {
        const auto piece = pieces_.get(
            key, [&] { return std::make_shared<const odds::PieceOdds>(key.state, key.goal, key.prices); });
        working_ =
            BudgetWork{key, piece, std::make_shared<odds::BudgetOdds>(*piece, budget, kBudgetChartPoints),
                       budget, nullptr};
    }
    return {State::Working, std::nullopt};
}

bool Advisor::work(std::size_t steps) {
    if (!working_) return false;
    BudgetWork& w = *working_;
    bool finished = false;
    for (std::size_t i = 0; i < steps && !finished; ++i) {
        if (!w.budget->done()) {
            w.budget->advance(1);
        } else if (w.budget->tooLong()) {
            finished = true;
        } else if (!w.figures) {
            w.figures = std::make_shared<odds::FigureSteps>(*w.budget, *w.odds, w.steppedFor);
        } else {
            finished = w.figures->advance();
        }
    }
    if (!finished) return false;
    if (budgets_.size() >= kKeptBudgets) budgets_.erase(budgets_.begin());
    budgets_.push_back(std::move(*working_));
    working_.reset();
    last_.reset();
    return true;
}

const AdvisorContent& Advisor::update(const AdvisorInput& in) {
    if (last_ && *last_ == in) return content_;
    Figures figures;
    if (in.profession != 0 && isPiece(in.piece) && !in.over) {
        const AdvisorSettings& settings = in.settings;
        const Family f = family(in.piece);
        const odds::PieceState state{f, in.holes, {in.level, in.streak}};
        // The open furnace decides what is shown; with neither furnace open
        // (or the inlay furnace) both are.
        if (in.panel != Panel::Punching || in.autoRunning) {
            figures.processing = processing_.get({in.level, in.streak, in.processingGrade}, [&] {
                return processingOf(in.level, in.streak, in.processingGrade);
            });
        }
        if (in.panel != Panel::Processing && !in.autoRunning) {
            // Past the goal's holes the suggestion goes on to all of them.
            odds::Goal goal = settings.goal;
            if (in.holes >= odds::goalHoles(goal, f)) goal.holes = kMostHoles;
            const odds::PieceOdds& piece = pieceOdds({state, goal, settings.prices});
            const odds::PiecePlan plan =
                settings.plan == PlanChoice::Cheapest
                    ? piece.plan(odds::Order::PunchFirst)
                    : piece.cappedPlan(odds::Order::PunchFirst, in.spares, capOf(settings.plan));
            figures.punching = punchingFigures(
                piece, in.boosts, plan, odds::gameOverChance(plan.loss, in.spares, goal, settings.prices));
        }
        if (!settings.isFolded(Section::Goal) && !in.autoRunning) {
            const GoalKey key{state, settings.goal, settings.prices};
            figures.goal = goalFigures(pieceOdds(key));
            if (!figures.goal->reached) figures.budget = budgetOf(key, settings.budget);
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
