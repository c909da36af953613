// The Japanese fonts the layouts name, and their stand-ins where the system lacks them.
#pragma once

#include "printing/DrawingSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

namespace printing {

// Maps "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "MS ゴシック" and "ＤＦ極太楷書体"
// to installed Japanese fonts (the IPA fonts on Linux) unless the system has them.
// Safe to call more than once; every target calls it before drawing.
void installFontSubstitutions();

// The Qt font for `wanted` on a device of `dpiY` dots per inch, sized in device pixels
// so that a layout's 10 point text is the same height on a printer and in a PDF.
QFont toQFont(const FontSpec &wanted, int dpiY);

// Device pixels of a point size on a device of `dpiY` dots per inch.
int pointsToPixels(double points, int dpiY);

// How wrapped text is laid out: at words, from the top-left of its box.
constexpr int WrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The rectangle `text` needs wrapped inside the width of `bounds`, with the top-left of
// `bounds`. Every surface measures with this, so a test's recording wraps as paper does.
QRect measureWrapped(const QFontMetrics &metrics, const QRect &bounds, const QString &text);

} // namespace printing
