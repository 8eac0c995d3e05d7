#include "app/pictures.h"

#include <QCryptographicHash>
#include <QFile>
#include <utility>

#include "app/qtext.h"

namespace furnace {
namespace {

// NAME.png at scale 1, NAME@2x.png at scale 2.
QString resource(const QString& file, int scale) {
    QString path = QStringLiteral(":/assets/") + file;
    if (scale > 1) path.insert(path.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
    return path;
}

// The file at a scale, or the plain one where there is none at that scale.
ReadPicture read(const QString& file, int scale) {
    QFile f(resource(file, scale));
    if (!f.open(QIODevice::ReadOnly)) {
        f.setFileName(resource(file, 1));
        scale = 1;
        if (!f.open(QIODevice::ReadOnly)) return {};
    }
    ReadPicture r;
    r.bytes = f.readAll();
    r.key = QCryptographicHash::hash(r.bytes, QCryptographicHash::Sha1);
    r.scale = scale;
    return r;
}

}  // namespace

PictureAhead::PictureAhead(double devicePixelRatio)
    : file_(qs(kBackgroundAsset)), scale_(Pictures::scaleFor(devicePixelRatio)) {
    read_ = std::async(std::launch::async, [file = file_, scale = scale_] {
        ReadPicture r = read(file, scale);
        r.image.loadFromData(r.bytes, "PNG");
        r.bytes.clear();
        return r;
    });
}

Pictures::Pictures(const Window& w) : backgroundFile_(qs(kBackgroundAsset)), iconFile_(qs(kIconAsset)) {
    byControl_.resize(w.controls().size());
    for (std::size_t i = 0; i < w.controls().size(); ++i) {
        const ControlDef& d = *w.controls()[i].def;
        if (d.kind == Kind::Picture && d.hasImage) byControl_[i].file = qs(d.assetName());
    }
    // Only the plain pictures are checked: asking a resource whether it
    // exists reads its data, and a 100 % screen never reads the @2x ones (a
    // missing @2x picture falls back to the plain one).
    QStringList files = {backgroundFile_, iconFile_};
    for (const auto& slot : byControl_) {
        if (!slot.file.isEmpty()) files << slot.file;
    }
    for (const QString& file : files) {
        if (!QFile::exists(resource(file, 1))) missing_ << file;
    }
}

const QPixmap& Pictures::of(ControlId id, double devicePixelRatio) {
    auto& slot = byControl_[static_cast<std::size_t>(id)];
    return cached(slot.pixmaps, slot.file, scaleFor(devicePixelRatio));
}

const QPixmap& Pictures::background(double devicePixelRatio) {
    return cached(background_, backgroundFile_, scaleFor(devicePixelRatio));
}

const QPixmap& Pictures::cached(Scaled& pixmaps, const QString& file, int scale) {
    return cached(pixmaps[static_cast<std::size_t>(scale - 1)], file, scale);
}

const QPixmap& Pictures::cached(QPixmap& pixmap, const QString& file, int scale) {
    if (!pixmap.isNull() || file.isEmpty()) return pixmap;
    ReadPicture r;
    if (ahead_ && ahead_->file_ == file && ahead_->scale_ == scale) {
        r = ahead_->read_.get();
        ahead_.reset();
    } else {
        r = read(file, scale);
    }
    if (r.key.isEmpty()) return pixmap;
    auto it = byContent_.find(r.key);
    if (it == byContent_.end()) {
        QPixmap decoded;
        if (r.image.isNull()) {
            decoded.loadFromData(r.bytes, "PNG");
        } else {
            decoded = QPixmap::fromImage(std::move(r.image));
        }
        decoded.setDevicePixelRatio(r.scale);
        it = byContent_.insert(r.key, decoded);
    }
    pixmap = *it;  // implicitly shared: one decoded image for identical files
    return pixmap;
}

}  // namespace furnace
