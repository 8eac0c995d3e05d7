#include "app/pictures.h"

#include <QCryptographicHash>
#include <QFile>

namespace furnace {
namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

Pictures::Pictures(const Window& w) {
    byControl_.resize(w.controls().size());
    for (std::size_t i = 0; i < w.controls().size(); ++i) {
        const ControlDef& d = *w.controls()[i].def;
        if (d.kind == Kind::Picture && d.hasImage) byControl_[i] = load(qs(d.assetName()));
    }
    background_ = load(qs(kBackgroundAsset));
    icon_ = load(qs(kIconAsset));
}

QPixmap Pictures::load(const QString& file) {
    QFile f(QStringLiteral(":/assets/") + file);
    if (!f.open(QIODevice::ReadOnly)) {
        missing_ << file;
        return {};
    }
    const QByteArray bytes = f.readAll();
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto it = byContent_.constFind(key);
    if (it != byContent_.constEnd()) return *it;
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes, "PNG")) {
        missing_ << file;
        return {};
    }
    byContent_.insert(key, pixmap);
    return pixmap;
}

}  // namespace furnace
