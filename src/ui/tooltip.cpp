/*
 * Composes an item's tooltip from picture strips stacked in a column, with text labels laid over
 * them. pingtu first hides every strip, then chooses which strips this piece needs and stacks each
 * directly below the previous one under the top border. It then positions the labels over their
 * boxes and colours them with the name colour taken from the hole count. mingzi and yanse set the
 * name label's text and colour, and hideTooltip also hides the hole text that pingtu's reset
 * leaves alone.
 */
#include "ui/tooltip.h"

#include <array>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/hidden.h"
#include "model/processing.h"

namespace furnace {
namespace {

// Indexed by hole count from 0 to 7. std::array::at throws std::out_of_range for any other value.
constexpr std::array<Rgb, 8> kNameColours = {{
    {238, 237, 191},
    {96, 124, 180},
    {120, 240, 225},
    {192, 87, 215},
    {40, 225, 30},
    {230, 220, 35},
    {80, 80, 223},
    {247, 137, 137},
}};

// Index -1 marks a strip that is not part of an array.
struct Strip {
    const char* name;
    int index;
};

// The hole text `ksl` is left out: on a piece with no holes the tooltip
// leaves it as it was.
void hideAllButHoleText(Window& w) {
    for (int i = 1; i <= kProcessingCap; ++i) w.hide("jg", i);
    for (int i = 1; i <= kMostHoles; ++i) w.hide("ks", i);
    for (int i = 1; i <= kPieceCount; ++i) w.hide("zb", i);
    for (const char* name : {"kg", "kgg", "ksk", "jgycbz", "dkycbz", "sycbz", "jgyck", "dkyck", "jgycsz",
                             "dkycsz", "shang", "xia", "dmz", "zbmz"}) {
        w.hide(name);
    }
}

}  // namespace

Rgb nameColour(int holes) { return kNameColours.at(static_cast<std::size_t>(holes)); }

void mingzi(Window& w, const PieceView& piece) {
    std::string text(pieceName(piece.n));
    // Level 0 adds nothing, and level 5 appends "+5".
    if (piece.level > 0) text += "+" + std::to_string(piece.level);
    w.setCaption("zbmz", text);
}

void yanse(Window& w, const PieceView& piece) { w.setColour("zbmz", nameColour(piece.holes)); }

void hideTooltip(Window& w) {
    hideAllButHoleText(w);
    w.hide("ksl");
}

void pingtu(Window& w, const PieceView& piece) {
    // The binding takes PieceView's members in declaration order: piece, level, holes and the two
    // grades.
    const auto [n, level, holes, jgGrade, dkGrade] = piece;
    const bool anyGrade = jgGrade >= 1 || dkGrade >= 1;
    hideAllButHoleText(w);
    w.setShown(w.id("kg"), anyGrade);
    w.show("zb", n);
    w.show("shang");
    w.show("xia");

    // Places 2 to 11 of the column, in order; only the strips that belong to
    // this piece's tooltip.
    std::vector<Strip> column;
    // The push order is the top-to-bottom order of the column. Each strip appears only when its
    // condition holds, for example the heading for both grades only when both are at least 1.
    if (level >= 1) column.push_back({"jg", level});
    if (holes >= 1) column.push_back({"ks", holes});
    if (jgGrade >= 1 && dkGrade == 0) column.push_back({"jgycbz", -1});
    if (dkGrade >= 1 && jgGrade == 0) column.push_back({"dkycbz", -1});
    if (jgGrade >= 1 && dkGrade >= 1) column.push_back({"sycbz", -1});
    column.push_back({"zb", n});
    if (holes >= 1) {
        column.push_back({"kgg", -1});
        column.push_back({"ksk", -1});
    }
    if (anyGrade) column.push_back({"kg", -1});
    if (jgGrade >= 1) column.push_back({"jgyck", -1});
    if (dkGrade >= 1) column.push_back({"dkyck", -1});
    column.push_back({"xia", -1});

    if (holes >= 1) {
        w.show("ksl");
        w.setCaption("ksl", "孔数 0/" + std::to_string(holes));
    }
    // Stacking starts from the top border's own position. Trace: level 3, no holes, no grades,
    // piece 1, with the table's top 8 and height 7. The level row goes at 15 (height 17), body 1
    // at 32 (height 224) and the bottom border at 256.
    double top = w.top("shang");
    double height = w.height("shang");
    for (const auto& strip : column) {
        w.show(strip.name, strip.index);
        top += height;
        w.setTop(strip.name, strip.index, top);
        height = w.height(strip.name, strip.index);
    }

    // These offsets centre each label inside the box already placed by the loop above, so they
    // must run after it.
    if (holes >= 1) w.setTop("ksl", w.top("ksk") + 16.0 / 3.0);
    if (jgGrade >= 1) {
        w.show("jgycsz");
        w.setTop("jgycsz", w.top("jgyck") + 4);
        w.setCaption("jgycsz", jgycsz_a(n, jgGrade));
    }
    if (dkGrade >= 1) {
        w.show("dkycsz");
        w.setTop("dkycsz", w.top("dkyck") + 4);
        w.setCaption("dkycsz", dkycsz_a(n, dkGrade));
    }
    w.show("dmz");
    // The name strip sits at the body's top, and the name label is set 8/3 below it.
    w.setTop("dmz", w.top("zb", n));
    w.show("zbmz");
    mingzi(w, piece);
    yanse(w, piece);
    w.setTop("zbmz", w.top("dmz") + 8.0 / 3.0);
    // This reads back the colour yanse just set, so it must stay after yanse.
    for (const char* label : {"ksl", "jgycsz", "dkycsz"}) w.setColour(label, w.colour("zbmz"));
}

}  // namespace furnace
