/*
 * Measures and cuts text in CP932 byte positions, so that columns in the printed forms line up.
 * The QString functions encode one character at a time, keeping a surrogate pair together, and
 * stop at the first character that would overflow. CutCp932Bytes works directly on already-encoded
 * bytes, using the Shift_JIS lead-byte ranges.
 */
#include "reports/ByteWidthText.h"
#include "platform/Cp932.h"

#include <QStringView>

#include <algorithm>

namespace {

// Characters code page 932 cannot hold are printed as "?", one position.
int widthOf(QStringView character)
{
    return static_cast<int>(cp932::fromDisplay(character).size());
}

bool isLeadByte(unsigned char byte)
{
    // The two CP932 lead-byte ranges; a byte in them begins a two-byte character.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

int ByteWidth(const QString &text)
{
    // Example: "欠1" takes 3 positions.
    return static_cast<int>(cp932::fromDisplay(text).size());
}

QString CutToByteWidth(const QString &text, int width)
{
    QString kept;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by another unit is taken as a pair. A lone one at the end is
        // measured on its own.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        used += widthOf(character);
        // Example: "ab欠" with width 3 gives "ab", because 欠 would use positions 3 and 4.
        if (used > width)
            break;
        kept += character;
        i += length;
    }
    return kept;
}

QString RightAlignBytes(const QString &text, int width)
{
    QString kept;
    int used = 0;
    for (qsizetype i = text.size(); i > 0;) {
        const qsizetype length = text.at(i - 1).isLowSurrogate() && i >= 2 ? 2 : 1;
        const QStringView character = QStringView(text).mid(i - length, length);
        if (used + widthOf(character) > width)
            break;
        used += widthOf(character);
        kept.prepend(character);
        i -= length;
    }
    // Example: "123456" with width 4 gives "3456", and "欠席" with width 5 gives one blank followed
    // by "欠席".
    return QString(width - used, QLatin1Char(' ')) + kept;
}

QByteArray CutCp932Bytes(const QByteArray &bytes, int width)
{
    const qsizetype limit = std::min<qsizetype>(bytes.size(), width);
    qsizetype end = 0;
    // Scans from the start, so a second byte is never mistaken for a lead byte.
    while (end < limit) {
        const qsizetype length = isLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
        // Example: single byte, lead byte, trail byte with width 2 keeps only the first byte. A
        // lone lead byte at the end is dropped the same way.
        if (end + length > limit)
            break;
        end += length;
    }
    return bytes.left(end);
}
