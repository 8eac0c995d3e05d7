#include "ui/controls.h"

#include <vector>

#include "model/version.h"

namespace furnace {

const std::string_view kCreditText =
    "加工打孔模拟器\r\n"
    "算清每一次加工\r\n"
    "与打孔的花费，\r\n"
    "不花真金白银。\r\n"
    "\r\n"
    "单击此窗口继续... ";

std::string windowTitle() { return "Kelvra加工打孔模拟器" + std::string(kVersion); }

std::string ControlDef::assetName() const {
    std::string file(name);
    if (index >= 0) file += std::to_string(index);
    return file + ".png";
}

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kPink{255, 128, 128};
constexpr FontSpec kDefaultFont{};
constexpr FontSpec kSongBold{Face::Song, 9, true};

// Row builders: a picture at its position and image size, a label with its
// look, a click area (a label without text).
ControlDef picture(std::string_view name, int index, double left, double top, double w, double h,
                   bool clickable = false) {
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

ControlDef clickArea(std::string_view name, double left, double top, double w, double h) {
    return label(name, left, top, w, h, "", Rgb{}, kDefaultFont, Align::Left, true);
}

ControlDef timer(std::string_view name, int intervalMs) {
    ControlDef d;
    d.name = name;
    d.kind = Kind::Timer;
    d.intervalMs = intervalMs;
    return d;
}

ControlDef shown(ControlDef d) {
    d.shownAtStart = true;
    return d;
}

int listEntryWidth(int n) {
    if (n <= 3) return 180;
    if (n <= 8 || n == 12 || n == 16 || n == 20) return 184;
    if (n <= 11) return 187;
    if (n == 14) return 189;
    return 190;
}

int markerHeight(int n) {
    if (n % 4 == 1 && n != 21) return 37;
    return n == 20 ? 39 : 38;
}

int bodyHeight(int n) {
    if (n == 1 || n == 5) return 224;
    if (n == 3 || n == 7 || n == 13 || n == 15) return 209;
    if (n % 4 == 0) return 177;
    return 193;
}

std::vector<ControlDef> build() {
    std::vector<ControlDef> t;
    const auto add = [&t](ControlDef d) { t.push_back(d); };

    add(picture("xqjm", -1, 304, 16, 258, 531));
    add(clickArea("chaxun", 482.67, 468, 73, 19));
    add(clickArea("cx", 552, 16, 25, 25));
    add(clickArea("xql", 640, 48, 129, 129));
    add(shown(label("kaishi", 242.67, 172, 208, 177, kCreditText, {0, 192, 0}, {Face::Kai, 15.75, true},
                    Align::Left, true)));
    add(picture("zhiye", 5, 352, 224, 58, 24, true));
    add(picture("zhiye", 4, 272, 264, 58, 25, true));
    add(picture("zhiye", 3, 272, 224, 58, 25, true));
    add(picture("zhiye", 2, 352, 264, 58, 24, true));
    add(picture("zhiye", 1, 272, 304, 58, 24, true));
    add(label("zyxzk", 272, 184, 161, 161, "选择职业：", kPink, {Face::Kai, 18, false}));
    add(shown(picture("sy", -1, 208, 112, 257, 260)));
    add(label("tongji", 336, 86, 209, 193, "", {255, 192, 192}, {Face::Kai, 12, false}, Align::Left, true));
    add(picture("tongjibj", -1, 317.33, 61.33, 257, 247));
    add(label("dkq", 425.33, 426.67, 21, 16, "55", kWhite, kDefaultFont, Align::Centre));
    add(picture("zdjg0", -1, 328, 494.67, 86, 24));
    add(clickArea("zdqx", 476.67, 496, 73, 21));
    add(clickArea("zdjg", 334.67, 496, 73, 21));
    add(picture("jgj0", -1, 328, 461, 88, 29));
    add(picture("dkj0", -1, 330, 475.33, 82, 41));
    add(label("zkbl", 400, 445.33, 41, 13.33, "100%", kWhite));
    add(shown(picture("Image1", -1, 0, 400, 27, 145)));
    add(label("zbmz", 77, 195, 177, 17, "紫火鎏荧", kPink, kSongBold));
    add(picture("dmz", -1, 64, 8, 213, 17));
    add(picture("jian", -1, 546.67, 383.33, 15, 15, true));
    add(picture("jia", -1, 524, 383.33, 16, 15, true));
    for (const int i : {0, 9}) {
        ControlDef end = shown(picture("tx", i, 8, i == 0 ? 288 : 336, 17, 33));
        end.hasImage = false;
        add(end);
    }
    add(picture("kgg", -1, 64, 8, 213, 17));
    add(label("dksx", 536, 406, 17, 17, "7", kWhite));
    add(label("dkx", 409.33, 406, 17, 17, "5", kWhite));
    add(label("cglxs", 400, 384, 49, 17, "", kWhite));
    for (int i = 7; i >= 1; --i) add(picture("dkcl", i, 325.33, 336, 87, 40));
    add(label("sxgs", 544, 363.33, 17, 10, "0", kWhite, kDefaultFont, Align::Centre));
    add(picture("sxk", -1, 544, 363.33, 15, 11));
    add(picture("sx", -1, 526, 340, 31, 33));
    add(label("jgq", 427.33, 406.67, 22, 12, "", kWhite));
    add(label("jgx", 422.67, 386, 33, 17, "", kWhite));
    add(label("jgsx", 538.67, 386, 33, 17, "15", kWhite));
    add(label("dkycsz", 75, 112, 129, 25, "", kYellow));
    add(label("jgycsz", 75, 48, 129, 25, "", kYellow));
    add(picture("kg", -1, 64, 8, 213, 17));
    for (int i = 7; i >= 1; --i) add(picture("ks", i, 64, 8, 213, 19));
    for (int n = 21; n >= 1; --n) add(picture("zb", n, 64, 192, 213, bodyHeight(n)));
    add(picture("dkycbz", -1, 64, 8, 213, 19));
    add(picture("dkyck", -1, 64, 8, 213, 29));
    add(picture("sycbz", -1, 64, 8, 213, 19));
    add(picture("jgycbz", -1, 64, 8, 213, 19));
    add(picture("jgyck", -1, 64, 8, 213, 29));
    add(picture("xia", -1, 64, 8, 213, 7));
    add(picture("shang", -1, 64, 8, 213, 7));
    for (int i = 15; i >= 1; --i) add(picture("jg", i, 64, 8, 213, i >= 10 ? 36 : 17));
    for (const int n : {17, 13, 9, 5, 1, 21, 20, 19, 18, 16, 15, 14, 12, 11, 10, 8, 7, 6, 4, 3, 2}) {
        add(picture("xzzb", n, 338, 80, 200, markerHeight(n)));
    }
    for (const int n : {21, 20, 19, 18, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}) {
        add(picture("xzb", n, 336, 80, listEntryWidth(n), 40, true));
    }
    add(label("ksl", 75.33, 88, 105, 17, "", kYellow));
    add(label("jgwn", 348.67, 360.67, 12, 12, "0", kWhite, kDefaultFont, Align::Centre));
    add(picture("jgwnk", -1, 346.67, 360.67, 15, 11));
    add(picture("wn", -1, 329, 338, 34, 34));
    add(clickArea("jgj", 328, 464, 89, 25));
    add(clickArea("dkl", 640, 200, 129, 153));
    add(clickArea("jgl", 640, 400, 129, 145));
    add(picture("ksk", -1, 64, 8, 213, 17));
    add(clickArea("dkj", 336, 476.67, 73, 35));
    add(picture("xzb", 17, 336, 80, listEntryWidth(17), 40, true));
    for (int i = 8; i >= 1; --i) {
        const bool wide = i == 1 || i == 4 || i == 7;
        const bool tall = wide || i == 6;
        add(picture("tx", i, 316, 60.67, wide ? 258 : 257, tall ? 248 : 247));
    }
    add(picture("jgjm", -1, 304, 16, 279, 510));
    add(picture("dkjm", -1, 304, 16, 279, 512));
    add(shown(label("Label1", 24, 408, 105, 135, "", kRed, kSongBold)));

    add(timer("zidong", 1500));
    add(timer("gx1", 150));
    add(timer("gx2", 150));
    return t;
}

}  // namespace

std::span<const ControlDef> controlTable() {
    static const std::vector<ControlDef> table = build();
    return table;
}

}  // namespace furnace
