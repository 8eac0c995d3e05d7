#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace furnace {

enum class Kind { Picture, Label, Timer };
enum class Align { Left, Centre };
enum class Face { Default, Song, Kai };  // the window's font, 新宋体, 楷体_GB2312

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct FontSpec {
    Face face = Face::Default;
    double points = 9;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool contains(double x, double y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    // The middle, where a player presses.
    Point centre() const { return {left + width / 2, top + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One row of the window's layout. Arrays (`zb`, `tx`, ...) have one row per
// element; `index` is -1 for a control that is not part of an array.
struct ControlDef {
    std::string_view name;
    int index = -1;
    std::string_view what;  // what the control is, in a few words
    Kind kind = Kind::Picture;
    Rect rect;  // design position; a picture's width and height are its image's
    bool hasImage = true;
    bool shownAtStart = false;
    std::string_view caption;
    Rgb colour;
    FontSpec font;
    Align align = Align::Left;
    bool clickable = false;
    int intervalMs = 0;  // timers only

    // The picture's file under assets/: the name, then the index for arrays.
    std::string assetName() const;
};

// Every control, uppermost first: hit-testing walks the rows forwards and
// painting walks them backwards. The timers come last; they are not drawn.
std::span<const ControlDef> controlTable();

// The pictures that are not controls.
inline constexpr std::string_view kBackgroundAsset = "background.png";
inline constexpr std::string_view kIconAsset = "icon.png";
inline constexpr int kBackgroundWidth = 768;
inline constexpr int kBackgroundHeight = 549;
inline constexpr int kClientWidth = 766;
inline constexpr int kClientHeight = 547;
inline constexpr int kIconSize = 64;
// The page's icons for a phone's home screen (icon-SIZE.png), the icon
// painted at these sizes.
inline constexpr int kHomeScreenIconSizes[] = {192, 512};
// The window's title: the game's name and the version.
std::string windowTitle();

// The credit text of the start dialog.
extern const std::string_view kCreditText;

inline constexpr Rgb kWhite{255, 255, 255};

}  // namespace furnace
