// A student's progress over the tests of the year (成績推移): for every test that has
// scores in the grade, the student's scores, totals, grade ranks, deviation values and
// relative levels, each test's figures from its own statistics run, as the reports of
// that test print them.
#pragma once

#include "calc/Statistics.h"
#include "data/StudentRecord.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Session;
class Prompter;

namespace progress {
// A figure that is not there: nothing entered, an untested subject, a test without
// a statistics run. Drawn blank, never as 0.
constexpr int None = sheet::NothingEntered;
// The student was absent: drawn "***".
constexpr int Absent = sheet::Absent;
} // namespace progress

// One student's figures in one test. Scores and deviation values hold None, Absent
// or the value; totals hold None for a student without a total, Absent for an absent
// total, else the sum; ranks 1.. or None/Absent; levels a letter or 0.
struct ProgressEntry
{
    bool hasScores = false; // the student has any score or absence in this test
    std::array<int, sheet::Subjects + 1> score{};
    std::array<int, sheet::Subjects + 1> deviation{};
    std::array<int, sheet::Subjects + 1> subjectRank{};
    std::array<char, sheet::Subjects + 1> subjectLevel{};
    std::array<int, sheet::Totals + 1> total{};
    std::array<int, sheet::Totals + 1> totalRank{};
    std::array<int, sheet::Totals + 1> totalDeviation{};
    std::array<char, sheet::Totals + 1> totalLevel{};
};

// One test of the year as the progress pages show it.
struct ProgressTest
{
    int test = 0;          // 1..15
    QString name;          // the test's caption
    bool computed = false; // the statistics ran (the grade has a three-subject score)
    std::array<bool, sheet::Subjects + 1> untested{}; // marked × in the sheet
    // Grade averages (both sexes) in points, -1 where there is none.
    std::array<double, sheet::Subjects + 1> subjectAverage{};
    std::array<double, sheet::Totals + 1> totalAverage{};
    std::array<int, sheet::Totals + 1> rankedStudents{}; // students with a rank in each total
};

// The figures of every student of the grade over the year. `entries[slot][i]` belongs to
// `tests[i]`.
struct GradeProgress
{
    std::vector<ProgressTest> tests;
    std::vector<std::vector<ProgressEntry>> entries; // by slot; index 0 unused
};

// Runs the statistics of every test 1..15 that has a score or absence in the grade, on a
// copy of the session (the caller's sheet, test and figures stay as they are). A test
// whose grade has no three-subject score stays in the table with its scores only. An
// overflow is shown through `prompter` and leaves that test's figures out.
GradeProgress ComputeGradeProgress(const Session &session, Prompter &prompter);

// The entries of every slot (index 0 unused) for the session's current test, from the
// figures its last statistics run (with deviation values) left in the sheet.
std::vector<ProgressEntry> CurrentTestEntries(const Session &session);

// The deviation value of a total as the subjects' are computed: the grade's average
// rounded to 0.1 and its population standard deviation rounded to 0.01, over the
// students ranked in that total, both sexes. None when there is no spread.
int TotalDeviationValue(int total, FixedPoint average, FixedPoint standardDeviation);

// Cell texts of the progress table: "***" absent, blank for nothing, else the number.
QString ProgressCell(int value);
// A level letter, or blank.
QString LevelCell(char level);

// The slots of the students of class `classNo` (1..), in slot order.
std::vector<int> ClassStudentSlots(const Session &session, int classNo);
