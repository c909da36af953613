// The roster text file "<entrance year>)<grade>_名簿.dat" in the data folder, written
// at every save of the roster editor for other programs, and the text import that
// reads the same line format, or a column-aligned variant of it, into the roster.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct Session;
struct StudentRecord;
class Prompter;

namespace roster {

QString rosterTextPath(const Session &session);

// "<code>,<mark>,<name>,<reading>" of one slot without the line end; a transferred
// student keeps only the class code.
QByteArray rosterTextLine(const StudentRecord &record, int grade);
// Lines for slots 1 .. slotTotal, each ended by CR LF.
QByteArray rosterText(const std::vector<StudentRecord> &students, int grade, int slotTotal);

// Writes the roster as stored in the grade's score file to `path` (the roster text
// path when empty). A score file that does not exist yet has nothing to mirror and
// writes nothing. Failures show "名簿ファイルの書き込みに失敗しました".
bool WriteRosterTextFile(const Session &session, Prompter &prompter,
                         const QString &path = QString());
QString RosterWriteFailedMessage();

// Number, mark, name and reading of one line.
using RosterFields = std::array<QByteArray, 4>;
// Splits a line at `separator` (',' or a tab) into at most four fields, each trimmed;
// a field in double quotes (as spreadsheets write one holding a comma) loses them, and
// "" inside is a quote. Text after a fourth field is not part of it. A line of three
// fields whose second is no sex mark is number, name and reading.
RosterFields splitRosterFields(const QByteArray &line, char separator = ',');
// "", "*", "男" or "女": what the second field of a line may hold.
bool isSexMark(const QByteArray &field);

// The lines of an import file turned into fields: comma- or tab-separated, or
// column-aligned, as the first line decides. CR LF, LF and a lone CR end a line; the
// first empty line ends the file. Nothing when a column-aligned file has too few
// columns (or the file is empty).
std::optional<QList<RosterFields>> parseRosterText(const QByteArray &bytes);

} // namespace roster
