#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui/window.h"

namespace furnace {

// Every picture of the window, from the resources built into the program.
// A picture is decoded the first time it is drawn and kept; files with the
// same content share one pixmap.
class Pictures {
public:
    explicit Pictures(const Window& w);

    const QPixmap& of(ControlId id);
    const QPixmap& background() { return cached(background_, backgroundFile_); }
    const QPixmap& icon() { return cached(icon_, iconFile_); }
    // The resource files that are not in the program.
    const QStringList& missing() const { return missing_; }

private:
    struct Slot {
        QString file;
        QPixmap pixmap;
    };
    const QPixmap& cached(QPixmap& pixmap, const QString& file);

    QHash<QByteArray, QPixmap> byContent_;
    std::vector<Slot> byControl_;
    QString backgroundFile_;
    QString iconFile_;
    QPixmap background_;
    QPixmap icon_;
    QStringList missing_;
};

}  // namespace furnace
