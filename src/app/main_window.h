#pragma once

#include <QWidget>
#include <memory>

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

    // Centres the window, frame and all, on the screen it will appear on.
    void centre();

private:
    QtHost host_;
    Form1 form_;
    std::unique_ptr<Pictures> pictures_;
    Canvas* canvas_;
    bool framed_ = false;
};

}  // namespace furnace
