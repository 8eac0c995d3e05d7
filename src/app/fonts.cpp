#include "app/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <cmath>

namespace furnace {
namespace {

// The faces in use; the Arphic ones unless `useFaces` chose others.
Faces& current() {
    static Faces faces{QString::fromLatin1(kSongFamily), QString::fromLatin1(kKaiFamily)};
    return faces;
}

const FcChar8* fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

}  // namespace

std::optional<QString> closestChineseFace(const QString& wanted) {
    // Qt has read the installed families already; sorting every face is
    // only needed when the wanted one is not among them.
    if (QFontDatabase::hasFamily(wanted)) return wanted;
    const QByteArray family = wanted.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, fc(family.constData()));
    FcLangSet* chinese = FcLangSetCreate();
    FcLangSetAdd(chinese, fc("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, chinese);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The installed faces from the closest on: the face itself, then the
    // faces fontconfig puts in its place, then any other.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::optional<QString> found;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcLangSet* langs = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetLangSet(sorted->fonts[i], FC_LANG, 0, &langs) != FcResultMatch) continue;
        if (FcLangSetHasLang(langs, fc("zh-cn")) != FcLangEqual) continue;
        if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
        found = QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcLangSetDestroy(chinese);
    FcPatternDestroy(pattern);
    return found;
}

FaceChoice chooseFaces(const ChineseFaceFinder& find) {
    FaceChoice choice;
    Faces faces;
    for (const auto& [wanted, chosen, package] :
         {std::tuple{kSongFamily, &faces.song, "fonts-arphic-uming"},
          std::tuple{kKaiFamily, &faces.kai, "fonts-arphic-gkai00mp"}}) {
        const QString family = QString::fromLatin1(wanted);
        const auto found = find(family);
        if (!found) return choice;
        *chosen = *found;
        if (*found != family) {
            choice.warnings << QStringLiteral(
                                   "furnace-sim: the font %1 is not installed; using %2 instead "
                                   "(the Debian package %3 brings the intended one)")
                                   .arg(family, *found, QString::fromLatin1(package));
        }
    }
    choice.faces = faces;
    return choice;
}

void useFaces(const Faces& faces) { current() = faces; }

QFont fontFor(const FontSpec& look, double devicePixelRatio) {
    const bool kai = look.face == Face::Kai;
    const Faces& faces = current();
    QFont font(kai ? faces.kai : faces.song);
    // 9 pt = 12 px, 12 pt = 16 px, 15.75 pt = 21 px, 18 pt = 24 px.
    const int px = static_cast<int>(std::lround(look.points * 96.0 / 72.0));
    font.setPixelSize(px);
    font.setBold(look.bold);
    // Antialiasing spreads the thin strokes of small Song text over grey
    // pixels; the Arphic face's bitmap strikes keep every stroke one whole
    // pixel wide. A substitute face has no strikes and stays smoothed.
    const bool strikes = !kai && faces.song == QLatin1String(kSongFamily);
    if (strikes && px <= 14 && devicePixelRatio < 1.5) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int lineStep(const QFont& font) { return font.pixelSize(); }

}  // namespace furnace
