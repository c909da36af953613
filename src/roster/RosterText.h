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
RosterFields splitRosterFields(const QByteArray &line);

// The lines of an import file turned into fields, comma-separated or column-aligned
// as the first line decides. Nothing when a column-aligned file has too few columns
// (or the file is empty).
std::optional<QList<RosterFields>> parseRosterText(const QByteArray &bytes);

struct RosterImport
{
    int stored = 0;
    int leftOut = 0; // lines beyond the grade's last slot
};
// Lines into slots 1, 2, ... of the current grade, never past its last slot.
RosterImport storeRosterLines(Session &session, const QList<RosterFields> &lines);

// Reads and stores the file; shows "内容が正しくありません。" for a file it cannot
// use (the roster then stays as it was) and says how many lines did not fit.
std::optional<RosterImport> ImportRosterText(Session &session, Prompter &prompter,
                                             const QString &path);
QString BadRosterTextMessage();
QString RosterUnreadableMessage();
QString LinesLeftOutMessage(int leftOut, int slotTotal);

} // namespace roster
