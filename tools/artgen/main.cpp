// Writes every picture of the window into a folder: one PNG per picture
// control, named after the control (and its index), plus the background and
// the icon. Sizes and places come from the window's control table, so a
// picture can never disagree with the control that shows it.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <set>

#include "art.h"
#include "layout.h"
#include "style.h"
#include "ui/controls.h"

int main(int argc, char** argv) {
    using namespace furnace;
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER\n");
        return 2;
    }
    art::Sheet sheet;
    const QImage background = art::paintBackground();
    sheet[std::string(kBackgroundAsset)] = background;
    art::addPanels(sheet, background);
    art::addTooltip(sheet);
    art::addList(sheet);
    art::addMisc(sheet, background);

    // Every picture control gets exactly its picture, at its size.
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
        } else if (it->second.width() != static_cast<int>(d.rect.width) ||
                   it->second.height() != static_cast<int>(d.rect.height)) {
            std::fprintf(stderr, "%s painted at %dx%d\n", file.c_str(), it->second.width(),
                         it->second.height());
            ok = false;
        }
    }
    for (const auto& [file, img] : sheet) {
        if (!expected.count(file)) {
            std::fprintf(stderr, "%s belongs to no control\n", file.c_str());
            ok = false;
        }
    }
    if (!ok) return 1;

    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const auto& [file, img] : sheet) {
        if (!img.save(out.filePath(QString::fromStdString(file)), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("%zu pictures written\n", sheet.size());
    return 0;
}
