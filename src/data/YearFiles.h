// class.dat of a school year and sheet.dat of a grade.
#pragma once

#include <QString>

struct Session;
class Prompter;

// "<DataPath><year>年/class.dat" and "<DataPath><EditYear>年/<EditGrade>年/sheet.dat".
QString ClassDataPath(const Session &session, int year);
QString SheetDataPath(const Session &session);

// Reads ClassMax, ClassCount[1..3] and the teacher names of `year` (of all 20
// classes, so names beyond the count come back when it is raised again). A missing
// file or key gives the defaults; so does a value the program cannot use (ClassMax
// outside 1..1000, a class count outside 1..20). A file that exists but cannot be
// read (unreadable, oversized) leaves the session as it was and returns false. Values
// that were present but not usable are named in `warning` (with the file); the write
// leaves them in the file as long as the session still holds their defaults.
bool ReadClassData(Session &session, int year, QString *warning = nullptr);
// The same, showing ClassDataUnreadableMessage() when the file cannot be read and the
// warning when there is one.
bool ReadClassData(Session &session, Prompter &prompter, int year);
QString ClassDataUnreadableMessage();
// Refuses a setting where a grade does not fit the score sheet (TooManySlotsMessage).
// Keys of classes beyond the current counts stay in the file untouched. On failure
// shows "クラスデータの書き込みに失敗しました。" and the file is as it was.
bool WriteClassData(Session &session, Prompter &prompter, int year);

// Reads TestNo, UntestedMark, TestName, TestLock, LevelCount, LevelBound and
// DisplayItem of the current grade; a missing file gives the defaults. A TestNo
// outside 1..15 or a level count outside 1..26 reads as the default; a mark string
// too short for all its marks reads the missing ones as "○". A file that exists but
// cannot be read leaves the session as it was and returns false. Unusable values are
// named in `warning`, as for class.dat.
bool ReadSheetData(Session &session, QString *warning = nullptr);
// The same, showing SheetDataUnreadableMessage() (naming the file) when the file cannot
// be read and the warning when there is one.
bool ReadSheetData(Session &session, Prompter &prompter);
QString SheetDataUnreadableMessage(const QString &path);
// On failure shows "ファイルの書き込みに失敗しました。".
bool WriteSheetData(Session &session, Prompter &prompter);

// The message for a grade that does not fit the score sheet.
QString TooManySlotsMessage();
// Whether grade 1..3 has between 1 and 1000 slots (ClassCount × ClassMax): a larger
// grade must be refused wherever its score sheet would be created or read.
bool GradeFits(const Session &session, int grade);
