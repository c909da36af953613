// The binary score file of a grade (350-byte big-endian records and a 12-byte owner
// trailer) and the working score sheet held in the session.
#pragma once

#include "data/StudentRecord.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

struct Session;
class Prompter;

namespace scorefile {
constexpr int RecordSize = 350;
constexpr int TrailerSize = 12;
// A reader accepts a final block of 1..14 bytes as the trailer; the program itself
// always writes 12.
constexpr int MaxTrailerSize = 14;
constexpr qint64 MaxFileSize = qint64(1000) * RecordSize + MaxTrailerSize;

// Encodes one record exactly as it is stored.
QByteArray encodeRecord(const StudentRecord &record);
// Decodes one 350-byte record (a shorter block of 15 bytes or more is padded).
StudentRecord decodeRecord(QByteArrayView bytes);

// Twelve bytes: the decimal digits of `fileCode` followed by 0xFF, or all 0xFF
// for -1 (no owner).
QByteArray encodeTrailer(std::int32_t fileCode);
// The owner code of a trailer, -1 for none; nothing when the bytes before the
// first 0xFF (or 0) are not a decimal number that fits 32 bits.
std::optional<std::int32_t> decodeTrailer(QByteArrayView trailer);

// A whole score file as read: `records` is indexed like Session::Students (1..1000,
// index 0 unused) and every slot past the file's own records is an empty record.
struct Contents
{
    std::vector<StudentRecord> records;
    int recordCount = 0;
    std::int32_t fileCode = -1;
    // For ReadFailed: the 350-byte block (counted from 1) that could not be read.
    int failedBlock = 0;
};
enum class ReadStatus {
    Ok,
    BadFormat, // more than 1000 records, a partial record, no trailer or a broken one
    ReadFailed // the device could not be opened or read
};
// `bytes`, when given, receives the bytes read, whatever they held.
ReadStatus read(QIODevice &device, Contents &contents, QByteArray *bytes = nullptr);
ReadStatus read(const QString &path, Contents &contents, QByteArray *bytes = nullptr);

// Records 1..count of `students`, then the trailer of `fileCode`. False when the
// device refuses a byte.
bool write(QIODevice &device, const std::vector<StudentRecord> &students, int count,
           std::int32_t fileCode);
} // namespace scorefile

// GradePath + ScoreFileName.
QString ScoreFilePath(const Session &session);

// Sets GradePath and ScoreFileName from DataPath, EditYear and EditGrade.
void BuildScorePath(Session &session);
// Empty sheet of `grade` in memory and on disk at GradePath + ScoreFileName.
bool CreateScoreFile(Session &session, Prompter &prompter, int grade);
// Reads the file into Students and StudentsLoaded; "score" checks the password.
bool OpenScoreFile(Session &session, Prompter &prompter, QStringView purpose);
// The one rule of every score-file write: the owner's password (or its alternate code)
// may write a file, and any registered password one that has no owner yet (-1).
// Supervisor mode writes none, and the guest none outside a trial folder.
bool LoginMayWrite(const Session &session, std::int32_t fileCode);
// Writes the sheet back when allowed and changed. A sheet this login may not write is
// refused with a message when it was changed.
bool WriteScoreFile(Session &session, Prompter &prompter);
// A new sheet from the rows of the class-assignment grid (cell texts by column):
// grid[0] is slot 1, without the grid's header row. Only the file is written.
bool WriteSheetFromGrid(Session &session, Prompter &prompter, const QList<QStringList> &grid);
bool SheetDiffers(const Session &session);
int FindStudentByCode(const Session &session, int code);
// The three grade folders of `year` with an empty score file in each.
bool PrepareYearData(Session &session, Prompter &prompter, int year);

// Gives every score file of the data folder (every year and grade, backups aside)
// whose owner is one of `oldCodes` the owner `newCode`: only the trailer changes, and
// each file is rewritten atomically. Returns how many files were changed; `failed`
// counts those that could not be rewritten.
// The owner code of the score file at `path`; nothing when it cannot be read whole.
std::optional<std::int32_t> ScoreFileOwner(const QString &path);
// "<file> は、<who> が … から使用中です。" for the first score file of the data folder
// owned by one of `codes` that another program has open; empty when there is none.
QString OwnedGradeInUse(const QString &dataPath, const std::vector<std::int32_t> &codes);

struct RekeyResult
{
    int changed = 0;
    int failed = 0;
};
// The same for one file: true when it was owned by `oldCode` and now is `newCode`'s.
bool RekeyScoreFile(const QString &path, std::int32_t oldCode, std::int32_t newCode);
RekeyResult RekeyScoreFiles(const QString &dataPath, const std::vector<std::int32_t> &oldCodes,
                            std::int32_t newCode);
