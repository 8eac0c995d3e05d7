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

QFont fontFor(const FontSpec& look) {
    QFont font(QString::fromLatin1(look.face == Face::Kai ? kKaiFamily : kSongFamily));
    // 9 pt = 12 px, 12 pt = 16 px, 15.75 pt = 21 px, 18 pt = 24 px.
    font.setPixelSize(static_cast<int>(std::lround(look.points * 96.0 / 72.0)));
    font.setBold(look.bold);
    return font;
}

int lineStep(const QFont& font) { return font.pixelSize(); }

}  // namespace furnace
