/*
 * Converts between stored status codes and the texts of the sex column, reads a class-code cell
 * into its 16-bit code, and cuts or trims code page 932 byte strings only at character boundaries.
 */
#include "roster/RosterFields.h"

#include <limits>

namespace roster {

QString sexText(std::int8_t code)
{
    switch (code) {
    case Boy:
        return QStringLiteral("男");
    case Girl:
        return QStringLiteral("女");
    case TransferredBoy:
        return QStringLiteral("転男");
    case TransferredGirl:
        return QStringLiteral("転女");
    case Transferred:
        return QStringLiteral("転");
    case Empty:
        return QStringLiteral("　");
    default:
        return QStringLiteral("err");
    }
}

std::int8_t sexCode(const QString &text)
{
    if (text == u"転男")
        return TransferredBoy;
    if (text == u"転女")
        return TransferredGirl;
    if (text == u"男")
        return Boy;
    if (text == u"女")
        return Girl;
    return Empty;
}

std::int16_t classCodeFromCell(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return -9;
    bool isNumber = false;
    const int value = trimmed.toInt(&isNumber);
    if (!isNumber || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(value);
}

bool isLeadByte(unsigned char byte)
{
    // These are the two lead-byte ranges of code page 932; any other byte starts a single-byte
    // character.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

QByteArray cutToBytes(const QByteArray &text, int limit)
{
    qsizetype end = 0;
    while (end < text.size()) {
        // A lead byte counts as two bytes together with its trail: with limit 20, nineteen ASCII
        // bytes followed by a double-byte character stop at 19.
        const qsizetype width = isLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    // A lone lead byte at the end can push end one past the size, hence the min.
    return text.left(std::min(end, text.size()));
}

namespace {
bool isBlank(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    // This covers every control byte and the space, plus DEL; none of them is a lead byte, so each
    // is a whole character.
    return b <= 0x20 || b == 0x7F;
}
} // namespace

QByteArray trimBlanks(const QByteArray &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    // A trail byte of code page 932 is never 0x00-0x20 or 0x7F, so trimming from the
    // end never cuts a double-byte character in half.
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

} // namespace roster
