#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "ui/window.h"

namespace furnace {

// A picture file read (its content's digest too) and, off the main thread,
// decoded: a QImage may be made on any thread, a QPixmap only on that one.
struct ReadPicture {
    QByteArray key;  // the digest of the file's bytes; empty when there is no such file
    QByteArray bytes;
    QImage image;  // when decoded already
    int scale = 1;
};

// The background read and decoded on a thread of its own while the program
// starts (the faces chosen, the windows made): it is a good third of the
// work before the first frame, which waits for it only if it is not done.
class PictureAhead {
public:
    // At the scale a screen of this pixel ratio draws it at.
    explicit PictureAhead(double devicePixelRatio);

private:
    friend class Pictures;
    QString file_;
    int scale_;
    std::future<ReadPicture> read_;
};

// Every picture of the window, from the resources built into the program,
// at one of two scales: NAME.png, and NAME@2x.png for screens of more than
// one device pixel to the logical pixel. A picture is decoded the first
// time it is drawn at a scale and kept; files with the same content share
// one pixmap. A 100 % screen never decodes a @2x picture.
class Pictures {
public:
    explicit Pictures(const Window& w);

    // The picture of a control, background and icon for a device pixel
    // ratio; its size in logical pixels is the same at every ratio.
    const QPixmap& of(ControlId id, double devicePixelRatio = 1);
    const QPixmap& background(double devicePixelRatio = 1);
    const QPixmap& icon() { return cached(icon_, iconFile_, 1); }
    // The resource files that are not in the program.
    const QStringList& missing() const { return missing_; }
    // Takes the picture decoded ahead, for the first time it is drawn.
    void adopt(PictureAhead ahead) { ahead_ = std::move(ahead); }

    // The scale of the pictures drawn at a device pixel ratio: 1 or 2.
    static int scaleFor(double devicePixelRatio) { return devicePixelRatio > 1 ? 2 : 1; }

private:
    // One decoded pixmap per scale.
    using Scaled = std::array<QPixmap, 2>;
    struct Slot {
        QString file;
        Scaled pixmaps;
    };
    const QPixmap& cached(Scaled& pixmaps, const QString& file, int scale);
    const QPixmap& cached(QPixmap& pixmap, const QString& file, int scale);

    QHash<QByteArray, QPixmap> byContent_;
    std::vector<Slot> byControl_;
    QString backgroundFile_;
    QString iconFile_;
    Scaled background_;
    QPixmap icon_;
    QStringList missing_;
    std::optional<PictureAhead> ahead_;
};

}  // namespace furnace
