// The program-wide session: the current year and grade, folders, year and sheet
// configuration, the login, and the working score sheet. One instance lives for the
// whole run of the desktop program; tests build their own in a temporary folder.
#pragma once

#include "data/StudentRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int MaxClasses = 20;
constexpr int PasswordSlots = 5;
constexpr int DisplayItems = 11;
constexpr std::int32_t SupervisorCode = -9999;
constexpr std::int32_t GuestCode = -1;

struct Session
{
    Session();

    // Folder of the program: the executable's folder, or the user's application data
    // folder where that one cannot be written. Relative data and backup folders and
    // the settings file are found from here. Ends with "/".
    QString ProgramDir;
    // A trial run (a data folder given on the command line): the data folder is that
    // folder and nothing else, and the settings file is never written.
    bool TrialRun = false;
    bool TrialNoticeShown = false;

    std::int32_t EditYear = -1;
    std::uint8_t EditGrade = 1;
    QString DataDir; // as stored: relative to ProgramDir, ending with a separator, or empty
    QString BackDir;
    QString DataPath; // absolute, ending with "/"
    QString BackPath;
    QString GradePath;
    QString ScoreFileName;
    bool ScoreChanged = false;
    std::int32_t TestNo = 1;

    // class.dat
    std::int32_t ClassMax = 50;
    std::array<std::int32_t, 4> ClassCount{0, 1, 1, 1};
    // Code page 932 bytes, as stored; index [grade][class].
    std::array<std::array<QByteArray, MaxClasses + 1>, 4> TeacherName;

    // sheet.dat, all code page 932 bytes as stored.
    std::array<QByteArray, sheet::Tests + 1> TestName;
    std::array<QByteArray, sheet::Tests + 1> TestLock;
    // Each mark is the two bytes of one double-byte character: "○" tested, "×" untested.
    std::array<std::array<QByteArray, sheet::Subjects + 1>, sheet::Tests + 1> UntestedMark;
    std::int32_t LevelCount = 10;
    std::vector<std::int32_t> LevelBound; // LevelBound[0] is level "A"
    std::array<bool, DisplayItems + 1> DisplayItem{};

    // Login and passwords.
    std::array<std::int32_t, PasswordSlots + 1> PassWordCode{};
    std::array<std::int32_t, PasswordSlots + 1> UseGrade{};
    std::int32_t LoginSlot = -1;
    std::int32_t LoginCode = 0;
    std::int32_t LoginAltCode = 0;
    std::int32_t LoginAttempts = 0;
    std::int32_t FileCode = -1;
    bool ScoreAccess = false;
    // The score file whose contents Students holds (read or created last); a write goes
    // only there, so a failed open never lets another grade's sheet replace a file.
    QString SheetFile;
    // Size, time and bytes of that file when StudentsLoaded was read from it or written
    // to it: a save that finds the file otherwise knows another computer saved since.
    qint64 SheetSize = -1;
    qint64 SheetModified = -1;
    QByteArray SheetBytes;
    // Why the last open of a score file was refused (the message shown), or empty.
    QString OpenRefusal;

    // The working score sheet and its snapshot as loaded; index 1 is the first slot
    // of class 1, index 0 is unused.
    std::vector<StudentRecord> Students;
    std::vector<StudentRecord> StudentsLoaded;

    // Remembered window geometry and printer choice of the settings file.
    std::int32_t MainLeft = 0;
    std::int32_t MainTop = 0;
    std::int32_t RosterLeft = -1, RosterTop = -1, RosterHeight = -1;
    std::int32_t EntryLeft = -1, EntryTop = -1, EntryHeight = -1;
    bool EntryDirection = true;
    std::int32_t TeacherLeft = -1, TeacherTop = -1, TeacherHeight = -1;
    QString PrinterName;
    std::int32_t PaperSize = -1;
    std::int32_t PaperBin = 7;
    QString PrintOrientation;
    // The columns the last text import read: "1" or "0" for each of the export's
    // thirteen items; empty before the first import.
    QString TextImportColumns;

    bool isSupervisor() const { return LoginCode == SupervisorCode; }
    bool isGuest() const { return LoginCode == GuestCode; }
    // Slots of the current grade: ClassCount[EditGrade] × ClassMax.
    int slotCount() const;
    int slotCount(int grade) const;
};
