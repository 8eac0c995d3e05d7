#pragma once

// Where the pictures paint their buttons, boxes and slots, all derived from
// the window's control table: a painted button is placed from the click
// area that lies over it, a figure box from the label that writes into it.
#include <QRect>
#include <string_view>
#include <vector>

#include "ui/controls.h"

namespace furnace::art {

// The row of the control table for a control.
const ControlDef& control(std::string_view name, int index = -1);
// Where the window draws a picture: thirds of a pixel round to the nearest
// pixel, as the canvas does.
QRect drawnRect(std::string_view name, int index = -1);
// The whole pixels a label or click area touches.
QRect coveredRect(std::string_view name);

struct PaintedButton {
    std::string_view click;   // the click area over it
    std::string_view greyed;  // the greyed picture drawn over it, or empty
    std::string_view text;
    QRect rect;  // window coordinates
};

struct FigureBox {
    std::string_view label;    // the figure written into it
    std::string_view caption;  // painted just left of it, or empty for slots
    QRect rect;
};

struct Caption {
    std::string_view text;
    QRect rect;
    int align;  // Qt::Alignment flags
};

struct PanelLayout {
    std::string_view picture;
    std::string_view title;
    QRect rect;  // where the panel lies in the window
    QRect titleBar;
    QRect close;
    QRect well;                    // the equipment area
    std::vector<QRect> slotRects;  // material slots
    std::vector<PaintedButton> buttons;
    std::vector<FigureBox> boxes;
    std::vector<Caption> captions;
    std::vector<PaintedButton> decorations;  // painted buttons without a click area
};

// The three furnace panels, processing, punching and inlay.
const std::vector<PanelLayout>& panelLayouts();
const PanelLayout& panelLayout(std::string_view picture);

}  // namespace furnace::art
