// Choosing the school year to work on: what a year already holds, creating a new year
// and completing one where some grades have no score file yet.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

struct Session;
class Prompter;

// The class setting of a year as the class setting dialog edits it.
struct ClassSetting
{
    std::array<int, 4> counts{0, 1, 1, 1}; // classes of grades 1..3
    int classMax = 50;                     // student slots per class
    // Which values the teacher may change: grades that already hold scores keep theirs.
    std::array<bool, 4> countEditable{false, true, true, true};
    bool classMaxEditable = true;
};

// Shows the class setting dialog for `year` preset with `preset`; nothing when the
// teacher cancels. Forms pass a dialog, tests a scripted answer.
using ClassSettingChooser =
    std::function<std::optional<ClassSetting>(int year, const ClassSetting &preset)>;

struct YearStatus
{
    bool hasClassData = false;
    std::array<bool, 4> hasScoreFile{}; // grades 1..3
    bool complete() const { return hasScoreFile[1] && hasScoreFile[2] && hasScoreFile[3]; }
    bool anyScoreFile() const { return hasScoreFile[1] || hasScoreFile[2] || hasScoreFile[3]; }
};

// "<DataPath><year>年/<grade>年/<year−grade+1>)<grade>_素点.dat".
QString GradeScoreFilePath(const Session &session, int year, int grade);
YearStatus InspectYear(const Session &session, int year);

// "クラス設定　【<year>年度】".
QString ClassSettingCaption(int year);

// A brand-new year: the class counts into the session, three grade folders with empty
// score files (an existing score file is kept aside as ".old"), class.dat, and the year
// becomes current. False (with the message shown) when any step fails; the session's
// year is then unchanged.
bool CreateYear(Session &session, Prompter &prompter, int year, const ClassSetting &setting);

// The OK button of the school-year dialog. True when the year was accepted and the
// dialog closes; false when it stays open (class setting cancelled or a step failed).
bool AcceptSchoolYear(Session &session, Prompter &prompter, int year,
                      const ClassSettingChooser &chooseClasses);
