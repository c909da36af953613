/*
 * Small string helpers: a folder path given a trailing separator, text left-padded to a fixed
 * width, numbers and letters in full-width form, and stored Windows folder names turned to forward
 * slashes.
 */
#include "data/Helpers.h"

QString WithSlash(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String("\\"))
        return QString();
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString ZeroPad(QChar ch, const QString &text, int width)
{
    if (width <= 0)
        return QString();
    const QString padded = QString(width, ch) + text;
    // right() keeps the last width characters, so a longer text loses its front: ZeroPad('0',
    // "123", 2) is "23".
    return padded.right(width);
}

QString FullWidthDigits(long long n)
{
    const QString digits = QString::number(n);
    QString out;
    for (QChar c : digits)
        out += c.isDigit() ? QChar(0xFF10 + (c.unicode() - u'0')) : c;
    return out;
}

QString FullWidthLetters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ')
            out += QChar(0x3000);
        else if (u == u'@' || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            out += QChar(u + 0xFEE0);
        else
            out += QChar(0x3000);
    }
    return out;
}

QString FromStoredFolder(const QString &stored)
{
    QString folder = stored;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder;
}
