#include "app/fonts.h"

#include <QFontDatabase>
#include <cmath>

namespace furnace {

QStringList missingFonts() {
    QStringList missing;
    const QStringList families = QFontDatabase::families();
    for (const char* family : {kSongFamily, kKaiFamily}) {
        if (!families.contains(QString::fromLatin1(family))) missing << QString::fromLatin1(family);
    }
    return missing;
}

QFont fontFor(const FontSpec& look, double devicePixelRatio) {
    const bool kai = look.face == Face::Kai;
    QFont font(QString::fromLatin1(kai ? kKaiFamily : kSongFamily));
    // 9 pt = 12 px, 12 pt = 16 px, 15.75 pt = 21 px, 18 pt = 24 px.
    const int px = static_cast<int>(std::lround(look.points * 96.0 / 72.0));
    font.setPixelSize(px);
    font.setBold(look.bold);
    // Antialiasing spreads the thin strokes of small Song text over grey
    // pixels; its bitmap strikes keep every stroke one whole pixel wide.
    if (!kai && px <= 14 && devicePixelRatio < 1.5) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int lineStep(const QFont& font) { return font.pixelSize(); }

}  // namespace furnace
