// Writes every picture of the window into a folder: one PNG per picture
// control, named after the control (and its index), plus the background and
// the icon; each also at twice the size, as NAME@2x.png; and the icon at the
// sizes of a phone's home screen, as icon-SIZE.png. Sizes and places
// come from the window's control table, so a picture can never disagree
// with the control that shows it.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <set>

#include "art.h"
#include "layout.h"
#include "style.h"
#include "ui/controls.h"

namespace {

using namespace furnace;

art::Sheet paintAll() {
    art::Sheet sheet;
    const QImage background = art::paintBackground();
    sheet[std::string(kBackgroundAsset)] = background;
    art::addPanels(sheet, background);
    art::addTooltip(sheet);
    art::addList(sheet);
    art::addMisc(sheet, background);
    return sheet;
}

// Every picture control gets exactly its picture, at its size times the scale.
bool complete(const art::Sheet& sheet, int scale) {
    std::set<std::string> expected = {std::string(kBackgroundAsset), std::string(kIconAsset)};
    bool ok = true;
    for (const ControlDef& d : controlTable()) {
        if (d.kind != Kind::Picture || !d.hasImage) continue;
        const std::string file = d.assetName();
        expected.insert(file);
        const auto it = sheet.find(file);
        if (it == sheet.end()) {
            std::fprintf(stderr, "no picture painted for %s\n", file.c_str());
            ok = false;
        } else if (it->second.width() != static_cast<int>(d.rect.width) * scale ||
                   it->second.height() != static_cast<int>(d.rect.height) * scale) {
            std::fprintf(stderr, "%s painted at %dx%d at scale %d\n", file.c_str(), it->second.width(),
                         it->second.height(), scale);
            ok = false;
        }
    }
    for (const auto& [file, img] : sheet) {
        if (!expected.count(file)) {
            std::fprintf(stderr, "%s belongs to no control\n", file.c_str());
            ok = false;
        }
    }
    return ok;
}

// NAME.png at scale 1, NAME@2x.png at scale 2 (Qt's convention).
QString fileAt(const std::string& file, int scale) {
    QString name = QString::fromStdString(file);
    if (scale > 1) name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    std::size_t written = 0;
    for (const int scale : {1, 2}) {
        art::setScale(scale);
        const art::Sheet sheet = paintAll();
        if (!complete(sheet, scale)) return 1;
        for (const auto& [file, img] : sheet) {
            if (!img.save(out.filePath(fileAt(file, scale)), "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(fileAt(file, scale)));
                return 1;
            }
            ++written;
        }
    }
    // A phone's home screen asks for larger icons than a desktop's.
    for (const int size : kHomeScreenIconSizes) {
        art::setScale(size / kIconSize);
        const QString file = QStringLiteral("icon-%1.png").arg(size);
        if (!art::icon().save(out.filePath(file), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        ++written;
    }
    std::printf("%zu pictures written\n", written);
    return 0;
}
