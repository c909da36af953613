#include "printing/TextWidths.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

constexpr qsizetype TextsKept = 512;
constexpr qsizetype CharactersKept = 4096;

// Numbers and marks come again on every row and page; names seldom do, and kept they
// would only crowd the others out.
bool worthKeeping(const QString &text)
{
    constexpr qsizetype MarkLength = 2;
    constexpr qsizetype NumberLength = 8;
    if (text.size() <= MarkLength)
        return true;
    return text.size() <= NumberLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Kanji, kana, the ideographic space and punctuation, full-width letters and digits,
// and the ASCII digits: characters that neither combine with the one before nor join
// the one after. The combining voiced marks and tone marks are left out.
bool standsAlone(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= 0x3000 && c <= 0x3029) ||
           (c >= 0x3030 && c <= 0x3098) || (c >= 0x309B && c <= 0x30FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF5E);
}

} // namespace

TextWidths::TextWidths(const QFont &font, QPaintDevice *device)
    : m_metrics(font, device), m_exact(font, device), m_raw(QRawFont::fromFont(font))
{
    // Without positioning tables a shaper moves no glyph for its neighbour; a
    // substitution is ruled out by the characters taken (none combine or join).
    m_glyphsStandAlone =
        m_raw.isValid() && m_raw.fontTable("GPOS").isEmpty() && m_raw.fontTable("kern").isEmpty();
}

int TextWidths::width(const QString &text)
{
    const bool keep = worthKeeping(text);
    if (keep) {
        const auto known = m_kept.constFind(text);
        if (known != m_kept.cend())
            return *known;
    }
    // A roster numbers seven hundred students: more numbers than are kept, and each
    // one as wide as its digits.
    const qreal sum = addedUp(text);
    // Shaping adds the same advances and rounds the sum as qRound() does.
    if (sum >= 0)
        return qRound(sum);
    const int shaped = m_metrics.horizontalAdvance(text);
    if (keep) {
        if (m_kept.size() >= TextsKept)
            m_kept.clear();
        m_kept.insert(text, shaped);
    }
    return shaped;
}

qreal TextWidths::addedUp(const QString &text)
{
    if (!m_glyphsStandAlone)
        return -1;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (!standsAlone(code))
            return -1;
        auto known = m_characters.constFind(code);
        if (known == m_characters.cend()) {
            if (m_characters.size() >= CharactersKept)
                m_characters.clear();
            // A character of another font (the fallback) may sit by its neighbours
            // differently: only the font's own characters are added up.
            const bool own = m_raw.supportsCharacter(c);
            known = m_characters.insert(code, own ? m_exact.horizontalAdvance(QString(c)) : -1);
        }
        if (*known < 0)
            return -1;
        sum += *known;
    }
    return sum;
}

} // namespace printing
