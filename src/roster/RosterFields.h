// The roster fields of a score-sheet record as the roster table shows them: status
// codes and their texts, class-code cells, and byte cuts of names and readings that
// never leave half a double-byte character behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace roster {

// Status codes of StudentRecord::Sex.
constexpr std::int8_t Boy = 0;
constexpr std::int8_t Girl = 1;
constexpr std::int8_t TransferredBoy = 10;
constexpr std::int8_t TransferredGirl = 11;
constexpr std::int8_t Transferred = -1;
constexpr std::int8_t Empty = -9;

constexpr int NameBytes = 20;
constexpr int KanaBytes = 40;

// "男", "女", "転男", "転女", "転", "　" for an empty slot, "err" for any other code.
QString sexText(std::int8_t code);
// The code stored for a 性 cell: only the four texts of a real student count,
// everything else (including "転" and "　") is an empty slot.
std::int8_t sexCode(const QString &text);

// A 番号 cell as stored: an empty cell is "not set" (-9); other text that is not a
// number in the range of the file becomes 0.
std::int16_t classCodeFromCell(const QString &text);

// The leading bytes of `text` that fit in `limit` bytes without splitting a
// double-byte character of code page 932.
QByteArray cutToBytes(const QByteArray &text, int limit);
// Leading and trailing blanks and control characters removed; a full-width space
// (two bytes of 0x81 0x40) is text and stays.
QByteArray trimBlanks(const QByteArray &text);
bool isLeadByte(unsigned char byte);

} // namespace roster
