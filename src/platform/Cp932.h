// Conversion between code page 932 bytes (the Windows flavour of Shift_JIS) and Qt strings.
// Every file the program shares with existing installations holds this encoding.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace cp932 {

// Decodes bytes; on bytes that are not code page 932 returns nothing and, when asked,
// a message that names the offending byte offset.
std::optional<QString> decode(QByteArrayView bytes, QString *error = nullptr);

// Encodes text; a character that code page 932 cannot hold (a lone surrogate too) is
// an error, never a "?". The characters where Japanese input on Linux and on Windows
// differ (〜 ‖ − ¢ £ ¬ — ¥ ‾) become the code page 932 character a Japanese user
// means (～ ∥ － ￠ ￡ ￢ ― and the bytes 0x5C and 0x7E), the same on both systems.
std::optional<QByteArray> encode(QStringView text, QString *error = nullptr);

// For showing stored bytes to a person: undecodable bytes become U+FFFD.
QString toDisplay(QByteArrayView bytes);

// For text typed by a person and stored into a fixed-width field: characters that
// code page 932 lacks become "?" only here, where the caller has already warned.
QByteArray fromDisplay(QStringView text);

// Shorthand for code literals in the program's own sources (UTF-8) that must
// become code page 932 bytes, such as the two-byte marks of sheet.dat.
QByteArray bytesOf(const char *utf8);

} // namespace cp932
