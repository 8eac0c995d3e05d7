// Writes every picture of the window into a folder: one PNG per picture
// control, named after the control (and its index), plus the background and
// the icon. Sizes come from the window's control table, so a picture can
// never disagree with the control that shows it.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "ui/controls.h"

namespace {

using furnace::ControlDef;
using furnace::Kind;

const QColor kPanel(24, 20, 18);
const QColor kGold(196, 156, 82);

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Opaque pictures are written without an alpha channel: they decode straight
// into the screen's format, with no converted copy.
QImage blank(int w, int h, bool opaque = true) {
    QImage img(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.fill(opaque ? kPanel : QColor(Qt::transparent));
    return img;
}

void drawPlaceholder(QImage& img, const QString& text) {
    QPainter p(&img);
    p.fillRect(img.rect(), kPanel);
    p.setPen(kGold);
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    QFont f("AR PL UMing CN");
    f.setPixelSize(std::min(12, std::max(6, img.height() - 4)));
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, text);
}

QImage background() {
    QImage img = blank(furnace::kBackgroundWidth, furnace::kBackgroundHeight);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(194, 170, 120));
    const struct {
        int top, height;
        const char* name;
    } furnaces[] = {{48, 129, "镶嵌炉"}, {200, 153, "打孔炉"}, {400, 145, "加工炉"}};
    QFont f("AR PL UMing CN");
    f.setPixelSize(14);
    p.setFont(f);
    for (const auto& fu : furnaces) {
        const QRect r(648, fu.top + 20, 113, fu.height - 24);
        p.fillRect(r, QColor(70, 60, 56));
        p.setPen(kGold);
        p.drawRect(r);
        p.drawText(QRect(640, fu.top, 129, 20), Qt::AlignCenter, QString::fromUtf8(fu.name));
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    const auto save = [&](const QImage& img, std::string_view file) {
        if (!img.save(out.filePath(qs(file)), "PNG")) {
            std::fprintf(stderr, "cannot write %.*s\n", static_cast<int>(file.size()), file.data());
            std::exit(1);
        }
        ++written;
    };
    for (const ControlDef& d : furnace::controlTable()) {
        if (d.kind != Kind::Picture || !d.hasImage) continue;
        QImage img = blank(static_cast<int>(d.rect.width), static_cast<int>(d.rect.height));
        drawPlaceholder(img, qs(d.name) + (d.index >= 0 ? QString::number(d.index) : QString()));
        save(img, d.assetName());
    }
    save(background(), furnace::kBackgroundAsset);
    QImage icon = blank(furnace::kIconSize, furnace::kIconSize);
    drawPlaceholder(icon, QStringLiteral("炉"));
    save(icon, furnace::kIconAsset);
    std::printf("%d pictures written\n", written);
    return 0;
}
