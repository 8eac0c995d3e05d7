#pragma once

#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/pictures.h"
#include "app/qtext.h"
#include "session/draw.h"

namespace furnace {

// The small figures on a screen scaled above 100 %: the game's window
// enlarges them from the 1x strikes, so that they look and sit as the game
// shows them; the advisor keeps them smoothed, like the Han text in the same
// rows.
enum class SmallFigures { Smoothed, Enlarged };

// Text measured in the fonts the desktop draws with, at a device pixel ratio.
class QtMeasure final : public TextMeasure {
public:
    explicit QtMeasure(double devicePixelRatio, SmallFigures figures = SmallFigures::Smoothed)
        : ratio_(devicePixelRatio), figures_(figures) {}
    double width(const FontSpec& font, std::string_view text) override;
    double ascent(const FontSpec& font) override;
    double descent(const FontSpec& font) override;

private:
    // One set of metrics a font; a draw list uses a handful.
    using Known = std::vector<std::pair<FontSpec, std::unique_ptr<QFontMetricsF>>>;
    const QFontMetricsF& metrics(const FontSpec& font);
    const QFontMetricsF& metricsAt1x(const FontSpec& font);
    static const QFontMetricsF& find(Known& known, const FontSpec& font, double ratio);

    bool enlarged(const FontSpec& font, std::string_view text) const;

    double ratio_;
    SmallFigures figures_;
    Known metrics_;
    Known metricsAt1x_;
};

// Paints a draw list in order; pictures come from `pictures` at the device's ratio.
void replay(QPainter& p, const DrawList& ops, Pictures* pictures,
            SmallFigures figures = SmallFigures::Smoothed);

}  // namespace furnace
