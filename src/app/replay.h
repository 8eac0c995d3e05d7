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

// What text is drawn on. The game's window: on a screen scaled above 100 %
// its small figures are enlarged from the 1x strikes, so that they look and
// sit as the game shows them, and its bold is the game's. A panel of ours
// (the advisor, the boxes): figures smoothed like the Han text in the same
// rows, and small bold text in the regular strike, which reads at 100 %.
enum class Surface { Panel, Game };

// Text measured in the fonts the desktop draws with, at a device pixel ratio.
class QtMeasure final : public TextMeasure {
public:
    explicit QtMeasure(double devicePixelRatio, Surface surface = Surface::Panel)
        : ratio_(devicePixelRatio), surface_(surface) {}
    double width(const FontSpec& font, std::string_view text) override;
    double ascent(const FontSpec& font) override;
    double descent(const FontSpec& font) override;

private:
    // One set of metrics a font; a draw list uses a handful.
    using Known = std::vector<std::pair<FontSpec, std::unique_ptr<QFontMetricsF>>>;
    const QFontMetricsF& metrics(const FontSpec& font);
    const QFontMetricsF& metricsAt1x(const FontSpec& font);
    const QFontMetricsF& find(Known& known, const FontSpec& font, double ratio) const;

    bool enlarged(const FontSpec& font, std::string_view text) const;

    double ratio_;
    Surface surface_;
    Known metrics_;
    Known metricsAt1x_;
};

// Paints a draw list in order, on a painter already scaled by `scale`;
// pictures come from `pictures`, and text is set, for the device pixels that
// a pixel of the list then covers.
void replay(QPainter& p, const DrawList& ops, Pictures* pictures, Surface surface = Surface::Panel,
            double scale = 1);

}  // namespace furnace
