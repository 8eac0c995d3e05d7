#include "app/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/written.h"

namespace furnace {
namespace {

// The faces in use; the Arphic ones unless `useFaces` chose others.
Faces& current() {
    static Faces faces{QString::fromLatin1(kSongFamily), QString::fromLatin1(kKaiFamily)};
    return faces;
}

const FcChar8* fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

// The Han characters and CJK marks the game and its advisor write. Digits,
// Latin letters and signs such as − come from the usual fallback faces: even
// the Arphic faces lack some of them.
const std::vector<char32_t>& neededCharacters() {
    static const std::vector<char32_t> needed = [] {
        std::vector<char32_t> out;
        for (const char32_t c : QString::fromUtf8(kWrittenCharacters).toUcs4()) {
            const bool han = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
            const bool mark = (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
            if (han || mark) out.push_back(c);
        }
        return out;
    }();
    return needed;
}

// What of the needed characters a face lacks.
QString missingFrom(FcPattern* font) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch) return QStringLiteral("?");
    QString missing;
    for (const char32_t c : neededCharacters()) {
        if (FcCharSetHasChar(set, c) != FcTrue) missing += QString::fromUcs4(&c, 1);
    }
    return missing;
}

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
    // The installed faces from the closest on. A face must have every Han
    // character and mark the game writes; of those, one made for Simplified
    // Chinese comes first, then any other (a face listed under zh-tw or ja
    // often has them all).
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::optional<QString> simplified, other;
    for (int i = 0; sorted && i < sorted->nfont && !simplified; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch) continue;
        if (!missingFrom(font).isEmpty()) continue;
        const QString found = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcLangSet* langs = nullptr;
        const bool zhcn = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
                          FcLangSetHasLang(langs, fc("zh-cn")) == FcLangEqual;
        if (zhcn) {
            simplified = found;
        } else if (!other) {
            other = found;
        }
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcLangSetDestroy(chinese);
    FcPatternDestroy(pattern);
    return simplified ? simplified : other;
}

QString unwrittenCharacters() {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* charsets = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, all, charsets);
    QString missing;
    for (const char32_t c : neededCharacters()) {
        bool somewhere = false;
        for (int i = 0; fonts && i < fonts->nfont && !somewhere; ++i) {
            FcCharSet* set = nullptr;
            somewhere = FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &set) == FcResultMatch &&
                        FcCharSetHasChar(set, c) == FcTrue;
        }
        if (!somewhere) missing += QString::fromUcs4(&c, 1);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(charsets);
    FcPatternDestroy(all);
    return missing;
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

namespace {

// 9 pt = 12 px, 12 pt = 16 px, 15.75 pt = 21 px, 18 pt = 24 px.
int pixelsOf(const FontSpec& look) { return static_cast<int>(std::lround(look.points * 96.0 / 72.0)); }

// Antialiasing spreads the thin strokes of small Song text over grey pixels;
// the Arphic face's bitmap strikes keep every stroke one whole pixel wide. A
// substitute face has no strikes and stays smoothed.
bool hasStrikes(const FontSpec& look) {
    return look.face != Face::Kai && current().song == QLatin1String(kSongFamily) && pixelsOf(look) <= 14;
}

}  // namespace

QFont fontFor(const FontSpec& look, double devicePixelRatio, SmallBold smallBold) {
    const Faces& faces = current();
    QFont font(look.face == Face::Kai ? faces.kai : faces.song);
    font.setPixelSize(pixelsOf(look));
    const bool strike = hasStrikes(look) && devicePixelRatio < 1.5;
    font.setBold(look.bold && !(strike && smallBold == SmallBold::Plain && pixelsOf(look) <= 12));
    if (strike) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool enlargedFromStrikes(const FontSpec& look, std::string_view text, double devicePixelRatio) {
    return devicePixelRatio > 1 && hasStrikes(look) &&
           std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int lineStep(const QFont& font) { return font.pixelSize(); }

}  // namespace furnace
