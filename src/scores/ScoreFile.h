// The binary score file of a grade (350-byte big-endian records and a 12-byte owner
// trailer) and the working score sheet held in the session.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct Session;
struct StudentRecord;
class Prompter;

namespace scorefile {
constexpr int RecordSize = 350;
constexpr int TrailerSize = 12;
// Encodes one record exactly as it is stored.
QByteArray encodeRecord(const StudentRecord &record);
// Decodes one 350-byte record (a shorter block of 15 bytes or more is padded).
StudentRecord decodeRecord(QByteArrayView bytes);
} // namespace scorefile

// Sets GradePath and ScoreFileName from DataPath, EditYear and EditGrade.
void BuildScorePath(Session &session);
// Empty sheet of `grade` in memory and on disk at GradePath + ScoreFileName.
bool CreateScoreFile(Session &session, Prompter &prompter, int grade);
// Reads the file into Students and StudentsLoaded; "score" checks the password.
bool OpenScoreFile(Session &session, Prompter &prompter, QStringView purpose);
// Writes the sheet back when allowed and changed.
bool WriteScoreFile(Session &session, Prompter &prompter);
// A new sheet from the rows of the class-assignment grid (cell texts by column).
bool WriteSheetFromGrid(Session &session, Prompter &prompter, const QList<QStringList> &grid);
bool SheetDiffers(const Session &session);
int FindStudentByCode(const Session &session, int code);
// The three grade folders of `year` with an empty score file in each.
bool PrepareYearData(Session &session, Prompter &prompter, int year);
