#include "app/pictures.h"

#include <QCryptographicHash>
#include <QFile>

namespace furnace {
namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString resource(const QString& file) { return QStringLiteral(":/assets/") + file; }
}  // namespace

Pictures::Pictures(const Window& w) : backgroundFile_(qs(kBackgroundAsset)), iconFile_(qs(kIconAsset)) {
    byControl_.resize(w.controls().size());
    for (std::size_t i = 0; i < w.controls().size(); ++i) {
        const ControlDef& d = *w.controls()[i].def;
        if (d.kind == Kind::Picture && d.hasImage) byControl_[i].file = qs(d.assetName());
    }
    for (const auto& slot : byControl_) {
        if (!slot.file.isEmpty() && !QFile::exists(resource(slot.file))) missing_ << slot.file;
    }
    for (const QString& file : {backgroundFile_, iconFile_}) {
        if (!QFile::exists(resource(file))) missing_ << file;
    }
}

const QPixmap& Pictures::of(ControlId id) {
    auto& slot = byControl_[static_cast<std::size_t>(id)];
    return cached(slot.pixmap, slot.file);
}

const QPixmap& Pictures::cached(QPixmap& pixmap, const QString& file) {
    if (!pixmap.isNull() || file.isEmpty()) return pixmap;
    QFile f(resource(file));
    if (!f.open(QIODevice::ReadOnly)) return pixmap;
    const QByteArray bytes = f.readAll();
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    auto it = byContent_.find(key);
    if (it == byContent_.end()) {
        QPixmap decoded;
        decoded.loadFromData(bytes, "PNG");
        it = byContent_.insert(key, decoded);
    }
    pixmap = *it;  // implicitly shared: one decoded image for identical files
    return pixmap;
}

}  // namespace furnace
