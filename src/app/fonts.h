#pragma once

#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/controls.h"

namespace furnace {

// The Debian fonts that stand in for the game's: a Song-style face for the
// log, the item name and the figures, and a GB2312 Kai face for the start
// screen and the statistics text (it covers every glyph they print and
// costs a third of the memory of the full Kai font).
inline constexpr const char* kSongFamily = "AR PL UMing CN";
inline constexpr const char* kKaiFamily = "AR PL KaitiM GB";

// The faces the game writes in.
struct Faces {
    QString song;
    QString kai;
};

// The installed face that fontconfig finds closest to the one named and
// that has every Han character and mark the game writes (the face itself
// when it is installed), preferring one made for Simplified Chinese; or
// nothing.
std::optional<QString> closestChineseFace(const QString& wanted);
// The Han characters and marks the game writes that no installed face has.
QString unwrittenCharacters();
using ChineseFaceFinder = std::function<std::optional<QString>(const QString& wanted)>;

// The two Arphic faces where installed, else the closest Chinese faces, with
// a warning for each stand-in; no faces when no Chinese face exists at all.
struct FaceChoice {
    std::optional<Faces> faces;
    QStringList warnings;
};
FaceChoice chooseFaces(const ChineseFaceFinder& find);
// Makes `fontFor` use these faces.
void useFaces(const Faces& faces);

// The font of a label, sized in logical pixels so that the window keeps its
// layout on every screen. Song text of 14 pixels or less is drawn from the
// face's own bitmap strokes, crisp and in its full colour, where the screen
// has one device pixel to the logical pixel; on denser screens it is
// smoothed at the device's resolution.
// Small bold text drawn from a strike: the engine's bold (the regular strike
// struck twice a pixel apart), or the regular strike. At 12 px the strokes of
// a dense character (路, 数) run into one blot when struck twice.
enum class SmallBold { Struck, Plain };
QFont fontFor(const FontSpec& look, double devicePixelRatio = 1, SmallBold smallBold = SmallBold::Struck);

// Whether a text is drawn at 1x from the strikes and enlarged: on a screen
// scaled above 100 %, the figures and Latin text of strike-drawn Song keep
// the look and place they have at 1x, where the smoothed outlines would be
// thin, grey and a size smaller. Han text reads well smoothed.
bool enlargedFromStrikes(const FontSpec& look, std::string_view text, double devicePixelRatio);

// The distance between two lines of a label: one em, as the game's labels
// set them, so that ten log lines fill 135 pixels and the twelve-line
// summary 193.
int lineStep(const QFont& font);

}  // namespace furnace
