// Small text and path helpers used all over the program.
#pragma once

#include <QString>

// A folder path ending in a separator: "" stays "" (as does a lone "\"), a path already
// ending in "\" or "/" is unchanged, any other gets "/" appended.
QString WithSlash(const QString &path);

// The last `width` characters of `width` copies of `ch` followed by `text`:
// ZeroPad('0', "7", 2) is "07".
QString ZeroPad(QChar ch, const QString &text, int width);

// The decimal digits of n as full-width digits ("１２"); a minus sign stays half-width.
QString FullWidthDigits(long long n);

// Blank, "@" and Latin letters to their full-width forms; anything else becomes a
// full-width blank. Used for level letters in reports.
QString FullWidthLetters(const QString &text);

// A stored folder name as written on Windows ("data\", "..\backup\") or here, with
// forward slashes.
QString FromStoredFolder(const QString &stored);
