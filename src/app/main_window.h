#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/advisor_window.h"
#include "app/canvas.h"
#include "app/pictures.h"
#include "model/roll.h"
#include "session/session.h"

namespace furnace {

// The program's window: fixed size, no maximise button, centred, with the
// game's caption and icon; its only child is the canvas.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(RandomSource& rng, Canvas::Clock clock = {});
    ~MainWindow() override;

    Session& session() { return session_; }
    // The game itself, for the screenshot tool and tests that set a scene up;
    // `canvas().settle()` shows what they did.
    Form1& form() { return session_.form(); }
    Canvas& canvas() { return *canvas_; }
    Pictures& pictures() { return *pictures_; }

    AdvisorWindow& advisor() { return *advisor_; }

    // Places the window, frame and all, on the screen it will appear on:
    // centred together with the advisor where both fit side by side, and
    // never with its title bar off the screen.
    void centre();
    // Shows the advisor where it was last time if all of it is on a screen
    // now, else beside the game; hides it if the player hid it, or if there
    // is no room beside the game (F2 shows it).
    void restoreAdvisor();
    // F2: shows or hides the advisor, and remembers it.
    void toggleAdvisor();
    // F1: a short help in Chinese.
    void showHelp();
    // Writes the odds report, at the player's prices, to 赔率报告.html in the
    // documents folder (or the data folder) and opens it in the browser; says
    // so, with the file's path, when no browser opens it.
    void openReport();
    // The program that opens the report; xdg-open unless a test sets another.
    void setOpener(const QString& program) { opener_ = program; }
    // The report last written; empty before one is.
    QString reportFile() const { return report_; }
    // The line over the game that says the advisor is waiting for F2; null when none shows.
    const QLabel* hint() const { return hint_.data(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The advisor beside the game moves with it; one the player has taken
    // elsewhere stays there.
    void moveEvent(QMoveEvent* event) override;

private:
    void rememberAdvisor() const;
    // Brings back a window that a screen's going away has left off every screen.
    void keepOnScreen();
    // The advisor beside the game, or where the player left it if all of its
    // frame is on a screen.
    void keepAdvisorOnScreen();
    // Shows, hides and refreshes the advisor's window as the session has it.
    void followAdvisor();
    // A line over the top of the game for a few seconds.
    void showHint(const QString& text);

    Session session_;
    odds::Prices keptPrices_;  // as last written to the settings
    QElapsedTimer workClock_;
    std::unique_ptr<Pictures> pictures_;
    Canvas* canvas_;
    bool framed_ = false;
    bool advisorBeside_ = false;  // placed beside the game, not where it was left
    QPoint gameAt_;               // the game's frame where its last move put it, or centre() puts it
    AdvisorWindow* advisor_;
    class QMenu* menu_;
    QString report_;
    QPointer<QLabel> hint_;
    QString opener_ = QStringLiteral("xdg-open");
};

}  // namespace furnace
