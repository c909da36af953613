// Widths of texts in one font on one device, exactly as QFontMetrics::horizontalAdvance
// gives them, found without shaping a text where shaping could not change the answer.
// Tables and lists measure a text to centre or right-align it and then shape it again
// to draw it; a roster does so for every name.
// - Numbers and marks come again on every row and page: their widths are kept.
// - A text of kanji, kana, full-width characters and digits, in a font that places no
//   glyph by its neighbours (no GPOS and no kern table), is as wide as its characters:
//   the characters' widths are kept and added up.
// Anything else is shaped.
#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QRawFont>

class QFont;
class QPaintDevice;

namespace printing {

class TextWidths
{
public:
    TextWidths(const QFont &font, QPaintDevice *device);

    int width(const QString &text);

private:
    // The width of `text` from its characters' widths, or -1 where they might not add up.
    qreal addedUp(const QString &text);

    QFontMetrics m_metrics;
    QFontMetricsF m_exact;
    QRawFont m_raw;
    bool m_glyphsStandAlone = false;
    QHash<QString, int> m_kept;
    // Each character's width, shaped alone; -1 for one the font lacks.
    QHash<char16_t, qreal> m_characters;
};

} // namespace printing
