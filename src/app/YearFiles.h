// class.dat of a school year and sheet.dat of a grade.
#pragma once

#include <QString>

struct Session;
class Prompter;

// "<DataPath><year>年/class.dat" and "<DataPath><EditYear>年/<EditGrade>年/sheet.dat".
QString ClassDataPath(const Session &session, int year);
QString SheetDataPath(const Session &session);

// Reads ClassMax, ClassCount[1..3] and the teacher names of `year`; a missing file
// gives the defaults.
void ReadClassData(Session &session, int year);
// On failure shows "クラスデータの書き込みに失敗しました。".
bool WriteClassData(Session &session, Prompter &prompter, int year);

// Reads TestNo, UntestedMark, TestName, TestLock, LevelCount, LevelBound and
// DisplayItem of the current grade; a missing file gives the defaults.
void ReadSheetData(Session &session);
// On failure shows "ファイルの書き込みに失敗しました。".
bool WriteSheetData(Session &session, Prompter &prompter);

// The message for a grade that does not fit the score sheet.
QString TooManySlotsMessage();
