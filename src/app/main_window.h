#pragma once

#include <QWidget>
#include <memory>

#include "app/advisor_window.h"
#include "app/canvas.h"
#include "app/pictures.h"
#include "flow/wiring.h"
#include "model/roll.h"
#include "ui/form1.h"

namespace furnace {

// The desktop side of the window's services: the game's modal box and closing.
class QtHost final : public Host {
public:
    void attach(QWidget* window) { window_ = window; }
    void messageBox(std::string_view text, std::string_view title) override;
    void closeWindow() override;
    int boxesShown() const { return boxes_; }

private:
    QWidget* window_ = nullptr;
    int boxes_ = 0;
};

// The program's window: fixed size, no maximise button, centred, with the
// game's caption and icon; its only child is the canvas.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(RandomSource& rng);

    Form1& form() { return form_; }
    Canvas& canvas() { return *canvas_; }
    QtHost& host() { return host_; }
    Pictures& pictures() { return *pictures_; }

    AdvisorWindow& advisor() { return *advisor_; }

    // Centres the window, frame and all, on the screen it will appear on.
    void centre();
    // Shows the advisor where it was last time, or beside the game on the
    // first start; hides it if the player hid it.
    void restoreAdvisor();
    // F2: shows or hides the advisor, and remembers it.
    void toggleAdvisor();
    // F1: a short help in Chinese.
    void showHelp();
    // Writes the odds report to a temporary file and opens it in the browser.
    void openReport();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rememberAdvisor() const;

    QtHost host_;
    Form1 form_;
    std::unique_ptr<Pictures> pictures_;
    Canvas* canvas_;
    bool framed_ = false;
    AdvisorWindow* advisor_;
    class QMenu* menu_;
};

}  // namespace furnace
