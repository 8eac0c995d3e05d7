#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <vector>

#include "ui/window.h"

namespace furnace {

// Every picture of the window, decoded once at start from the resources
// built into the program. Files with the same content share one pixmap.
class Pictures {
public:
    explicit Pictures(const Window& w);

    const QPixmap& of(ControlId id) const { return byControl_[static_cast<std::size_t>(id)]; }
    const QPixmap& background() const { return background_; }
    const QPixmap& icon() const { return icon_; }
    // The resource names that could not be loaded.
    const QStringList& missing() const { return missing_; }
    qsizetype distinctImages() const { return byContent_.size(); }

private:
    QPixmap load(const QString& file);

    QHash<QByteArray, QPixmap> byContent_;
    std::vector<QPixmap> byControl_;
    QPixmap background_;
    QPixmap icon_;
    QStringList missing_;
};

}  // namespace furnace
