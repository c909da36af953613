// Fixed-width text as the printed forms count it: in single-byte positions of the code
// page 932 text, where a double-byte character such as "欠" or a kanji takes two.
#pragma once

#include <QString>

// Positions `text` takes: 1 per single-byte character, 2 per double-byte one.
int ByteWidth(const QString &text);

// The leading characters of `text` that fit in `width` positions; a double-byte
// character that would be split at the end is left out whole.
QString CutToByteWidth(const QString &text, int width);

// `text` right-aligned in `width` positions: blanks in front, and when too long only
// its last characters that fit (never half a double-byte character).
QString RightAlignBytes(const QString &text, int width);

// The leading bytes of code page 932 `bytes` that fit in `width`, never ending in the
// first half of a double-byte character (also one left dangling by an earlier cut).
QByteArray CutCp932Bytes(const QByteArray &bytes, int width);
