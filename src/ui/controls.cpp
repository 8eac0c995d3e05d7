/*
 * Builds the window's fixed layout once, as a table of ControlDef rows, and hands it out through
 * controlTable. Small builders make picture, label, click-area and timer rows, and `add` tags each
 * row with a short description. The header says hit-testing walks the rows forwards and painting
 * walks them backwards, so a row listed earlier lies above every row after it. That is why several
 * arrays are listed in a chosen rather than numeric order. The file also supplies the window
 * title, the start dialog's credit text and the asset file name of each picture.
 */
#include "ui/controls.h"

#include <vector>

#include "model/version.h"
#include "ui/speeds.h"

namespace furnace {

// The lines are separated by CR LF pairs. wrapLines drops each CR and starts a new line at each
// LF.
const std::string_view kCreditText =
    "加工打孔模拟器\r\n"
    "算清每一次加工\r\n"
    "与打孔的花费，\r\n"
    "不花真金白银。\r\n"
    "\r\n"
    "单击此窗口继续... ";

// The version is appended directly after the name, with no separator.
std::string windowTitle() { return "Kelvra加工打孔模拟器" + std::string(kVersion); }

// For a row that is not in an array (index -1), the index is omitted. For example, "sy" with -1
// gives "sy.png", and "zb" with index 3 gives "zb3.png".
std::string ControlDef::assetName() const {
    std::string file(name);
    if (index >= 0) file += std::to_string(index);
    return file + ".png";
}

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kPink{255, 128, 128};
// Value-initialised, so it takes FontSpec's defaults: the default face, 9 points, not bold.
constexpr FontSpec kDefaultFont{};
constexpr FontSpec kSongBold{Face::Song, 9, true};

// Row builders: a picture at its position and image size, a label with its
// look, a click area (a label without text).
ControlDef picture(std::string_view name, int index, double left, double top, double w, double h,
                   bool clickable = false) {
    // A picture's rect width and height must match its image. Caption and colour keep their
    // defaults.
    ControlDef d;
    d.name = name;
    d.index = index;
    d.kind = Kind::Picture;
    d.rect = {left, top, w, h};
    d.clickable = clickable;
    return d;
}

ControlDef label(std::string_view name, double left, double top, double w, double h, std::string_view caption,
                 Rgb colour, FontSpec font = kDefaultFont, Align align = Align::Left,
                 bool clickable = false) {
    ControlDef d;
    d.name = name;
    d.kind = Kind::Label;
    d.rect = {left, top, w, h};
    d.caption = caption;
    d.colour = colour;
    d.font = font;
    d.align = align;
    d.clickable = clickable;
    return d;
}

// An invisible click target: an empty, clickable label with default black and the default font. It
// is not shownAtStart, so hitTest skips it until something shows it.
ControlDef clickArea(std::string_view name, double left, double top, double w, double h) {
    return label(name, left, top, w, h, "", Rgb{}, kDefaultFont, Align::Left, true);
}

// The rect stays zero. Window's constructor collects every Kind::Timer row into its timer list,
// using intervalMs as the starting interval.
ControlDef timer(std::string_view name, int intervalMs) {
    ControlDef d;
    d.name = name;
    d.kind = Kind::Timer;
    d.intervalMs = intervalMs;
    return d;
}

// Takes the row by value and returns the copy with the start-visible flag set.
ControlDef shown(ControlDef d) {
    d.shownAtStart = true;
    return d;
}

// Widths per list entry. For example, n=10 gives 187, n=12 gives 184, n=13 gives 190 and n=14
// gives 189. Each test relies on the earlier ones having failed.
int listEntryWidth(int n) {
    if (n <= 3) return 180;
    if (n <= 8 || n == 12 || n == 16 || n == 20) return 184;
    if (n <= 11) return 187;
    if (n == 14) return 189;
    return 190;
}

// Indices 1, 5, 9, 13 and 17 give 37. Index 21, although 21 % 4 == 1, falls through to 38. Index
// 20 gives 39, and every other index gives 38.
int markerHeight(int n) {
    if (n % 4 == 1 && n != 21) return 37;
    return n == 20 ? 39 : 38;
}

// Indices 1 and 5 give 224, and 3, 7, 13 and 15 give 209. The multiple-of-4 test comes after
// those, so 4, 8, 12, 16 and 20 give 177. Every remaining index, including 21, gives 193.
int bodyHeight(int n) {
    if (n == 1 || n == 5) return 224;
    if (n == 3 || n == 7 || n == 13 || n == 15) return 209;
    if (n % 4 == 0) return 177;
    return 193;
}

std::vector<ControlDef> build() {
    std::vector<ControlDef> t;
    // Each row says what the control is, for readers of the handlers and for
    // the error messages and tools that name a control.
    const auto add = [&t](ControlDef d, std::string_view what) {
        d.what = what;
        t.push_back(d);
    };

    add(picture("xqjm", -1, 304, 16, 258, 531), "the inlay panel 镶嵌炉; shown only, it does nothing");
    add(clickArea("chaxun", 482.67, 468, 73, 19), "click area over the query button (材料查询 / 打孔查询)");
    add(clickArea("cx", 552, 16, 25, 25), "click area over the panels' close button");
    add(clickArea("xql", 640, 48, 129, 129), "click area over the inlay furnace");
    add(shown(label("kaishi", 242.67, 172, 208, 177, kCreditText, {0, 192, 0}, {Face::Kai, 15.75, true},
                    Align::Left, true)),
        "the start dialog's credit text; a click shows the professions");
    add(picture("zhiye", 5, 352, 224, 58, 24, true), "profession button 剑客");
    add(picture("zhiye", 4, 272, 264, 58, 25, true), "profession button 刺客");
    add(picture("zhiye", 3, 272, 224, 58, 25, true), "profession button 战士");
    add(picture("zhiye", 2, 352, 264, 58, 24, true), "profession button 药师");
    add(picture("zhiye", 1, 272, 304, 58, 24, true), "profession button 术士");
    add(label("zyxzk", 272, 184, 161, 161, "选择职业：", kPink, {Face::Kai, 18, false}),
        "the heading 选择职业： of the profession choice");
    add(shown(picture("sy", -1, 208, 112, 257, 260)), "the start dialog's empty frame");
    add(label("tongji", 336, 86, 209, 193, "", {255, 192, 192}, {Face::Kai, 12, false}, Align::Left, true),
        "the consumption summary text; a click closes it");
    add(picture("tongjibj", -1, 317.33, 61.33, 257, 247), "the statistics window's background");
    add(label("dkq", 425.33, 426.67, 21, 16, "55", kWhite, kDefaultFont, Align::Centre),
        "punching: gold cost of the next attempt");
    add(picture("zdjg0", -1, 328, 494.67, 86, 24), "自动加工 painted greyed, covering its button");
    add(clickArea("zdqx", 476.67, 496, 73, 21), "click area over 取消, which stops an auto run");
    add(clickArea("zdjg", 334.67, 496, 73, 21), "click area over 自动加工");
    add(picture("jgj0", -1, 328, 461, 88, 29), "加工 painted greyed, covering its button");
    add(picture("dkj0", -1, 330, 475.33, 82, 41), "打孔 painted greyed, covering its button");
    add(label("zkbl", 400, 445.33, 41, 13.33, "100%", kWhite), "processing: the discount ratio 100%");
    add(shown(picture("Image1", -1, 0, 400, 27, 145)),
        "decoration beside the log: five painted buttons that do nothing");
    add(label("zbmz", 77, 195, 177, 17, "紫火鎏荧", kPink, kSongBold),
        "tooltip: the piece's name and level, coloured by its holes");
    add(picture("dmz", -1, 64, 8, 213, 17), "tooltip: blank strip under the name");
    add(picture("jian", -1, 546.67, 383.33, 15, 15, true), "punching: the − of the boost count");
    add(picture("jia", -1, 524, 383.33, 16, 15, true), "punching: the + of the boost count");
    // Indices 0 and 9 sit at tops 288 and 336 and are marked hasImage false. They exist as rows
    // and are shown from the start, but carry no picture.
    for (const int i : {0, 9}) {
        ControlDef end = shown(picture("tx", i, 8, i == 0 ? 288 : 336, 17, 33));
        end.hasImage = false;
        add(end, "flash: tx(0) and tx(9), the empty ends of the frames");
    }
    add(picture("kgg", -1, 64, 8, 213, 17), "tooltip: blank row above the hole text");
    add(label("dksx", 536, 406, 17, 17, "7", kWhite), "punching: the piece's hole limit");
    add(label("dkx", 409.33, 406, 17, 17, "5", kWhite), "punching: number of the next hole");
    add(label("cglxs", 400, 384, 49, 17, "", kWhite), "punching: success rate of the next attempt");
    // The loop counts downwards, so tier 7 sits uppermost and tier 1 lowest among these rows.
    for (int i = 7; i >= 1; --i)
        add(picture("dkcl", i, 325.33, 336, 87, 40), "punching: base materials of tier i, with their counts");
    add(label("sxgs", 544, 363.33, 17, 10, "0", kWhite, kDefaultFont, Align::Centre),
        "punching: the boost count");
    add(picture("sxk", -1, 544, 363.33, 15, 11), "punching: small box behind the boost count");
    add(picture("sx", -1, 526, 340, 31, 33), "punching: the boost item 三级幻想之星 in its slot");
    add(label("jgq", 427.33, 406.67, 22, 12, "", kWhite), "processing: gold cost of the next attempt");
    add(label("jgx", 422.67, 386, 33, 17, "", kWhite), "processing: the level the next success reaches");
    add(label("jgsx", 538.67, 386, 33, 17, "15", kWhite), "processing: the level cap 15");
    add(label("dkycsz", 75, 112, 129, 25, "", kYellow), "tooltip: the punching hidden attribute's text");
    add(label("jgycsz", 75, 48, 129, 25, "", kYellow), "tooltip: the processing hidden attribute's text");
    add(picture("kg", -1, 64, 8, 213, 17), "tooltip: blank row above the hidden-attribute boxes");
    for (int i = 7; i >= 1; --i)
        add(picture("ks", i, 64, 8, 213, 19), "tooltip: the hole row 孔数 with i gems");
    // The height comes from bodyHeight. For example, piece 13 gets 209, piece 20 gets 177 and
    // piece 21 gets 193.
    for (int n = 21; n >= 1; --n)
        add(picture("zb", n, 64, 192, 213, bodyHeight(n)), "tooltip: the fixed body of piece i");
    add(picture("dkycbz", -1, 64, 8, 213, 19), "tooltip: heading 隐藏属性 for a punching hidden attribute");
    add(picture("dkyck", -1, 64, 8, 213, 29), "tooltip: box behind the punching hidden attribute's text");
    add(picture("sycbz", -1, 64, 8, 213, 19), "tooltip: heading 隐藏属性 for both hidden attributes");
    add(picture("jgycbz", -1, 64, 8, 213, 19), "tooltip: heading 隐藏属性 for a processing hidden attribute");
    add(picture("jgyck", -1, 64, 8, 213, 29), "tooltip: box behind the processing hidden attribute's text");
    add(picture("xia", -1, 64, 8, 213, 7), "tooltip: bottom border");
    add(picture("shang", -1, 64, 8, 213, 7), "tooltip: top border");
    // Rows 10 to 15 are 36 tall; rows 1 to 9 are 17 tall.
    for (int i = 15; i >= 1; --i)
        add(picture("jg", i, 64, 8, 213, i >= 10 ? 36 : 17), "tooltip: the level row 加工等级 with i gems");
    // Each index from 1 to 21 appears exactly once. The listed order only decides which marker
    // lies above another where they overlap.
    for (const int n : {17, 13, 9, 5, 1, 21, 20, 19, 18, 16, 15, 14, 12, 11, 10, 8, 7, 6, 4, 3, 2}) {
        add(picture("xzzb", n, 338, 80, 200, markerHeight(n)), "list: the highlight over the chosen piece i");
    }
    // Index 17 is left out here and added further down. That puts its entry beneath the rows in
    // between. Lookup by index is unaffected, because Window keys slots by index, not by row
    // order.
    for (const int n : {21, 20, 19, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        add(picture("xzb", n, 336, 80, listEntryWidth(n), 40, true),
            "list: entry of piece i, its icon and name");
    }
    add(label("ksl", 75.33, 88, 105, 17, "", kYellow), "tooltip: the hole text 孔数 0/n");
    add(label("jgwn", 348.67, 360.67, 12, 12, "0", kWhite, kDefaultFont, Align::Centre),
        "processing: the 万年玄石 count");
    add(picture("jgwnk", -1, 346.67, 360.67, 15, 11), "processing: small box behind the 万年玄石 count");
    add(picture("wn", -1, 329, 338, 34, 34), "processing: the 万年玄石 icon");
    add(clickArea("jgj", 328, 464, 89, 25), "click area over 加工");
    add(clickArea("dkl", 640, 200, 129, 153), "click area over the punching furnace");
    add(clickArea("jgl", 640, 400, 129, 145), "click area over the processing furnace");
    add(picture("ksk", -1, 64, 8, 213, 17), "tooltip: blank row behind the hole text");
    add(clickArea("dkj", 336, 476.67, 73, 35), "click area over 打孔");
    add(picture("xzb", 17, 336, 80, listEntryWidth(17), 40, true),
        "list: entry of piece i, its icon and name");
    // Frames 1, 4 and 7 are 258 wide, the rest 257. Frames 1, 4, 6 and 7 are 248 tall, the rest
    // 247. For example, frame 6 is 257 × 248.
    for (int i = 8; i >= 1; --i) {
        const bool wide = i == 1 || i == 4 || i == 7;
        const bool tall = wide || i == 6;
        add(picture("tx", i, 316, 60.67, wide ? 258 : 257, tall ? 248 : 247),
            "flash: frame i of the glow round the equipment area");
    }
    add(picture("jgjm", -1, 304, 16, 279, 510), "the processing panel 加工炉");
    add(picture("dkjm", -1, 304, 16, 279, 512), "the punching panel 打孔炉");
    add(shown(label("Label1", 24, 408, 105, 135, "", kRed, kSongBold)), "the message log, ten lines");

    // The auto timer starts at the speed table's Normal interval, 1500 ms. Window::setInterval can
    // change it later.
    add(timer("zidong", speedRow(AutoSpeed::Normal).intervalMs), "auto-processing: one attempt every tick");
    add(timer("gx1", 150), "the punching flash's frames");
    add(timer("gx2", 150), "the processing flash's frames");
    return t;
}

}  // namespace

// The vector is built on the first call and lives for the rest of the program. Window keeps
// pointers to its rows, which depends on that lifetime.
std::span<const ControlDef> controlTable() {
    static const std::vector<ControlDef> table = build();
    return table;
}

}  // namespace furnace
