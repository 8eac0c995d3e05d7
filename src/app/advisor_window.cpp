#include "app/advisor_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <array>
#include <utility>

#include "advisor/game_view.h"
#include "app/fonts.h"
#include "panels/auto_processing.h"
#include "ui/text_layout.h"

namespace furnace {
namespace {

constexpr int kWidth = 330;
constexpr double kMargin = 14;
constexpr int kChartHeight = 120;
constexpr int kButtonHeight = 26;

const QColor kPanel(22, 18, 26);
const QColor kRim(150, 96, 60);

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QColor qc(advisor::Rgb c) { return {c.r, c.g, c.b}; }

QFont songFont(double points, bool bold = false) { return fontFor(FontSpec{Face::Song, points, bold}); }

constexpr std::array<std::pair<AutoSpeed, const char*>, 4> kSpeeds = {{
    {AutoSpeed::Normal, "1×"},
    {AutoSpeed::Four, "4×"},
    {AutoSpeed::Sixteen, "16×"},
    {AutoSpeed::Instant, "即时"},
}};

// A small button painted like the game's: a dark face, a warm rim, and a
// lighter face when it is the one chosen.
void paintButton(QPainter& p, const QRectF& r, const QString& text, bool chosen) {
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, chosen ? QColor(120, 70, 40) : QColor(48, 36, 40));
    p.setPen(QPen(chosen ? QColor(240, 200, 120) : kRim, 1));
    p.drawPath(path);
    p.setFont(songFont(9, true));
    p.setPen(chosen ? QColor(255, 240, 200) : QColor(238, 237, 191));
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

AdvisorWindow::AdvisorWindow(Form1& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form) {
    setWindowTitle(QStringLiteral("赔率顾问"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kClientHeight);
    refresh();
}

void AdvisorWindow::refresh() {
    content_ = advisor_.update(advisor::inputOf(form_));
    update();
}

void AdvisorWindow::placeBeside(const QWidget& game) {
    const QRect frame = game.frameGeometry();
    const QScreen* screen = game.screen() ? game.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const int border = frameGeometry().width() - width();
    const int outer = width() + std::max(0, border);
    const int x = frame.right() + 1 + outer <= area.right() + 1 ? frame.right() + 1 : frame.left() - outer;
    move(std::max(area.left(), x), frame.top());
}

void AdvisorWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanel);
    p.setPen(QPen(kRim, 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    hits_.clear();

    const double left = kMargin, right = width() - kMargin;
    double y = 10;

    // The speed of auto runs, always at the top.
    p.setFont(songFont(9));
    p.setPen(QColor(232, 200, 96));
    p.drawText(QPointF(left, y + 15), QStringLiteral("自动加工速度"));
    double x = left + 92;
    for (const auto& [speed, label] : kSpeeds) {
        const QRectF r(x, y, 48, 22);
        paintButton(p, r, QString::fromUtf8(label), form_.ws.speed == speed);
        hits_.push_back({r, [this, s = speed] {
                             setAutoSpeed(form_, s);
                             refresh();
                             emit gameChanged();
                         }});
        x += 54;
    }
    y += 32;

    for (const advisor::Row& row : content_.rows) {
        switch (row.style) {
            case advisor::Style::Heading: {
                y += 6;
                p.setFont(songFont(10.5, true));
                p.setPen(qc(row.colour));
                p.drawText(QPointF(left, y + 14), qs(row.text));
                p.setPen(QPen(QColor(110, 80, 60), 1));
                p.drawLine(QPointF(left, y + 19), QPointF(right, y + 19));
                y += 24;
                break;
            }
            case advisor::Style::Subheading:
            case advisor::Style::Normal: {
                const QFont font = songFont(9, row.style == advisor::Style::Subheading);
                const QFontMetricsF m(font);
                p.setFont(font);
                p.setPen(qc(row.colour));
                if (row.figure.empty()) {
                    // A sentence wraps; a label beside its figure keeps to one line.
                    for (const auto& line : wrapLines(row.text, right - left, [&m](std::string_view g) {
                             return m.horizontalAdvance(qs(g));
                         })) {
                        p.drawText(QPointF(left, y + 12), qs(line));
                        y += 17;
                    }
                    break;
                }
                p.drawText(QPointF(left, y + 12), qs(row.text));
                // A figure that would run into its label goes on the line below.
                const QString figure = qs(row.figure);
                if (m.horizontalAdvance(qs(row.text)) + m.horizontalAdvance(figure) + 8 > right - left)
                    y += 17;
                p.setPen(row.style == advisor::Style::Normal ? QColor(255, 255, 255) : qc(row.colour));
                p.drawText(QRectF(left, y, right - left, 16), Qt::AlignRight | Qt::AlignVCenter, figure);
                y += 17;
                break;
            }
            case advisor::Style::Figure: {
                p.setFont(songFont(11.25, true));
                p.setPen(qc(row.colour));
                p.drawText(QRectF(left, y, right - left, 22), Qt::AlignLeft | Qt::AlignVCenter, qs(row.text));
                y += 24;
                break;
            }
            case advisor::Style::Note: {
                const QFont font = songFont(8.25);
                const QFontMetricsF m(font);
                p.setFont(font);
                p.setPen(qc(row.colour));
                for (const auto& line : wrapLines(row.text, right - left, [&m](std::string_view g) {
                         return m.horizontalAdvance(qs(g));
                     })) {
                    p.drawText(QPointF(left, y + 11), qs(line));
                    y += 14;
                }
                break;
            }
            case advisor::Style::Chart: {
                if (!content_.chart) break;
                const advisor::LuckChart& c = *content_.chart;
                const QRectF box(left, y + 4, right - left, kChartHeight - 28);
                p.fillRect(box, QColor(34, 28, 38));
                const double tallest = c.bars.empty() ? 1 : *std::max_element(c.bars.begin(), c.bars.end());
                const double span = static_cast<double>(c.bars.size()) * static_cast<double>(c.barWidth);
                const double barW =
                    box.width() / static_cast<double>(std::max<std::size_t>(1, c.bars.size()));
                for (std::size_t i = 0; i < c.bars.size(); ++i) {
                    const double h = tallest > 0 ? c.bars[i] / tallest * (box.height() - 4) : 0;
                    const double bx = box.left() + static_cast<double>(i) * barW;
                    const auto k = static_cast<std::int64_t>(i);
                    const bool mine = c.mark >= k * c.barWidth && c.mark < (k + 1) * c.barWidth;
                    p.fillRect(QRectF(bx + 0.5, box.bottom() - h, std::max(1.0, barW - 1), h),
                               mine ? QColor(247, 137, 137) : QColor(96, 124, 180));
                }
                if (span > 0) {
                    const double mx =
                        box.left() + std::min(1.0, static_cast<double>(c.mark) / span) * box.width();
                    p.setPen(QPen(QColor(255, 220, 120), 1.5));
                    p.drawLine(QPointF(mx, box.top()), QPointF(mx, box.bottom()));
                    p.setFont(songFont(8.25));
                    const QString mark = qs(c.markLabel);
                    const double w = QFontMetricsF(p.font()).horizontalAdvance(mark);
                    p.drawText(QPointF(std::clamp(mx - w / 2, box.left(), box.right() - w), box.top() + 11),
                               mark);
                }
                p.setFont(songFont(8.25));
                p.setPen(QColor(165, 165, 150));
                for (const auto& label : c.axis) {
                    const QString t = qs(label.text);
                    const double w = QFontMetricsF(p.font()).horizontalAdvance(t);
                    const double lx = span > 0
                                          ? box.left() + static_cast<double>(label.value) / span * box.width()
                                          : box.left();
                    p.drawText(
                        QPointF(std::clamp(lx - w / 2, box.left(), box.right() - w), box.bottom() + 14), t);
                }
                y += kChartHeight;
                break;
            }
            case advisor::Style::Button: {
                if (!content_.suggestedBoosts) break;
                const QRectF r(left, y + 2, 120, kButtonHeight - 4);
                paintButton(p, r, QStringLiteral("按建议放置"), false);
                const std::int64_t count = *content_.suggestedBoosts;
                hits_.push_back({r, [this, count] {
                                     advisor::placeSuggested(form_, count);
                                     refresh();
                                     emit gameChanged();
                                 }});
                y += kButtonHeight;
                break;
            }
        }
    }
    // Long content makes the window taller; it is never shorter than the game's.
    const int need = std::max(kClientHeight, static_cast<int>(y + 12));
    if (need != height()) setFixedHeight(need);
}

void AdvisorWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (const Hit& h : hits_) {
        if (h.rect.contains(event->position())) {
            const auto act = h.act;  // acting repaints and rebuilds the list
            act();
            return;
        }
    }
}

// The second press of a double-click is not a second click.
void AdvisorWindow::mouseDoubleClickEvent(QMouseEvent* /*event*/) {}

}  // namespace furnace
