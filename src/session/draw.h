#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panels/auto_processing.h"
#include "ui/controls.h"
#include "ui/speeds.h"

namespace furnace {

// The advisor's button that chooses a speed of auto runs.
constexpr AdvisorAction speedAction(AutoSpeed speed) { return speedRow(speed).action; }

// One step of painting. Everything a front end draws comes as a list of
// these, built below the front ends, so that the desktop and the page
// cannot differ in layout, wording or colour: a front end replays the list
// in order and hit-tests its buttons, nothing more.
struct DrawOp {
    enum class Kind {
        Picture,  // a picture at its natural size, its top left at (x, y)
        Fill,     // `box` filled with `colour`
        Frame,    // `box` outlined with `colour`, `width` wide, the stroke centred on the box's edge
        Line,     // from (x, y) to (x2, y2) in `colour`, `width` wide
        Text,     // `text` from the baseline point (x, y), clipped to `box` unless it is empty
        Button,   // a rounded box: face `colour`, rim `rim`, its label `text` at (x, y) in `ink`
    };
    Kind kind = Kind::Fill;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    Rect box;
    Rgb colour;
    Rgb rim;  // a button's rim; an outlined text's outline
    Rgb ink;  // a button's label
    double width = 1;
    FontSpec font;
    bool outlined = false;  // text: a 1-px outline in `rim` first, so it reads over anything
    std::string text;
    // Picture: the control whose picture it is, -1 for the window's background,
    // and the picture's file under assets/.
    int control = -1;
    std::string asset;
    AdvisorAction action = AdvisorAction::Toggle;  // Button
    bool chosen = false;                           // Button: the choice in force
    bool disabled = false;                         // Button: greyed, and no press reaches it

    friend bool operator==(const DrawOp&, const DrawOp&) = default;
};

using DrawList = std::vector<DrawOp>;

// How long text is in the front end's own fonts, so that lines break where
// each front end really ends them.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const FontSpec& font, std::string_view text) = 0;
    // Above and below the baseline.
    virtual double ascent(const FontSpec& font) = 0;
    virtual double descent(const FontSpec& font) = 0;
};

// Points at 96 DPI, as both front ends size their fonts: 9 pt = 12 px.
int pixelSize(const FontSpec& font);

// The two steps every list is mostly made of: a filled box, and text from
// its baseline point in a font and a colour (unclipped).
DrawOp fillOp(const Rect& box, Rgb colour);
DrawOp textOp(std::string text, const FontSpec& font, Rgb colour, double x, double baseline);

// The button under a point that takes presses, if any.
const DrawOp* buttonAt(const DrawList& list, double x, double y);

}  // namespace furnace
