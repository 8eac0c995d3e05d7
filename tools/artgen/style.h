#pragma once

// The look of every picture: one palette, the fonts, and the small pieces
// (frames, buttons, boxes, slots, gems) that the pictures are built from.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <cstdint>
#include <string_view>

#include "ui/controls.h"

namespace furnace::art {

// Palette. Tests read some of these back from the written pictures, so they
// are plain values rather than gradients where that matters.
inline constexpr Rgb kOutline{6, 5, 4};          // outermost line of frames and buttons
inline constexpr Rgb kGold{214, 172, 96};        // borders
inline constexpr Rgb kGoldLight{250, 226, 160};  // highlights, glints
inline constexpr Rgb kGoldDark{112, 80, 38};     // inner bevel of borders
inline constexpr Rgb kPanel{30, 24, 22};         // panel body
inline constexpr Rgb kWell{13, 11, 12};          // the equipment area and list entries
inline constexpr Rgb kBoxFill{8, 7, 7};          // figure boxes
inline constexpr Rgb kBoxEdge{124, 98, 58};
inline constexpr Rgb kSlotFill{18, 15, 14};  // material slots
inline constexpr Rgb kSlotEdge{150, 118, 70};
inline constexpr Rgb kCaption{232, 212, 166};  // painted captions
inline constexpr Rgb kTitleRed{150, 26, 20};
inline constexpr Rgb kTitleRedDark{70, 8, 8};
inline constexpr Rgb kButtonTop{128, 52, 30};
inline constexpr Rgb kButtonBottom{62, 20, 12};
inline constexpr Rgb kButtonText{255, 226, 150};
inline constexpr Rgb kGreyEdge{104, 100, 96};  // greyed buttons
inline constexpr Rgb kGreyTop{70, 68, 66};
inline constexpr Rgb kGreyBottom{40, 39, 38};
inline constexpr Rgb kGreyText{132, 128, 124};
inline constexpr Rgb kTipFill{14, 13, 20};  // tooltip body
inline constexpr Rgb kTipEdge{128, 108, 74};
inline constexpr Rgb kGlow{255, 196, 90};  // flash frames and glowing borders
inline constexpr Rgb kSand{198, 174, 126};

// The scale the pictures are painted at: 1, or 2 for the NAME@2x.png
// pictures of dense screens. Painters work in window pixels throughout; the
// images carry the scale as their device pixel ratio, so QPainter scales.
void setScale(int scale);
int scale();
// A picture's rectangle in window pixels.
QRect area(const QImage& img);

QColor qc(Rgb c, int alpha = 255);
QColor mix(QColor a, QColor b, double t);  // t = 0 gives a, 1 gives b

// Fonts: the two installed Chinese faces, sized in pixels.
QFont song(int px, bool bold = false);
QFont kai(int px, bool bold = false);

// Pictures are made at the current scale. Opaque pictures are written without alpha so that they decode
// straight into the screen's format; only pictures that need it keep an alpha channel.
QImage opaqueImage(int w, int h, Rgb fill);
QImage alphaImage(int w, int h);
// The pixels of a picture that another picture is drawn over, so that the two
// meet without a seam.
QImage cropOpaque(const QImage& from, QRect r);

// Deterministic noise in [0, 1) for a point and a seed.
double hashNoise(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1) with the given cell size.
double valueNoise(double x, double y, double cell, std::uint32_t seed);

// Text with a one-pixel dark outline, which keeps it readable on any ground.
void outlinedText(QPainter& p, QRectF r, int flags, const QString& text, QColor fill,
                  QColor outline = QColor(0, 0, 0, 220));

// A framed box: outline, gold border, dark bevel, then the fill.
void goldFrame(QPainter& p, QRect r, QColor fill);
// A figure box or a material slot: flat fill inside a one-pixel edge.
void flatBox(QPainter& p, QRect r, Rgb fill, Rgb edge);
// A painted button: dark outline, one-pixel border, bevelled fill, label.
// Greyed buttons have the same geometry in greys.
void button(QPainter& p, QRect r, const QString& text, bool greyed, const QFont& font);
// A faceted gem of the given colour inside r.
void gem(QPainter& p, QRectF r, QColor colour);
// A closed polygon whose vertices alternate between two radii round a
// centre, from `startAngle` (radians): stars, toothed rims.
QPainterPath zigzagPolygon(QPointF centre, int vertices, double outer, double inner, double startAngle);
// A round pearl-like socket stone.
void pearl(QPainter& p, QRectF r, QColor colour);
// The rim of a dialog: dark outline, gold line, dark gold, outline again.
void dialogRim(QPainter& p, QRect r);
// A title bar in the dialogs' red.
void titleBar(QPainter& p, QRect r);
// Small square buttons of title bars: '?' and 'x'.
void helpButton(QPainter& p, QRect r);
void closeButton(QPainter& p, QRect r);

QString qs(std::string_view s);

}  // namespace furnace::art
