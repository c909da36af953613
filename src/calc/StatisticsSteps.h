// What the statistics steps share inside the engine.
#pragma once

#include "calc/SheetAccess.h"
#include "calc/Statistics.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Prompter;

namespace statsteps {
// Runs one step; an overflow inside it shows the overflow message and gives false.
bool guarded(Prompter &prompter, const std::function<void()> &step);

// The later steps each end with a walk over the sheet that fills in every student's
// own figures from the grade's. Their per-student parts are kept apart here, so that
// each step walks the sheet with its own part and a whole run walks it only once with
// all of them (the sheet is large; the figures they read are ready before the walk).

// What a run works on for one slot. A record of the sheet is nearly 500 bytes and the
// statistics read and write only a few scattered parts of it, so a whole run reads each
// record once into this row, works on the rows, and writes each record once at the end.
struct StudentRow
{
    std::array<std::int32_t, sheet::Subjects + 1> subjectRank{};
    sheetaccess::Codes codes{}; // of the current test
    std::array<std::int16_t, sheet::Totals + 1> total{};
    std::array<std::int16_t, sheet::Totals + 1> totalRank{};
    std::int8_t group = -1; // SexGroup of the student
};
// By slot; index 0 unused.
using StudentRows = std::vector<StudentRow>;

// The first pass over slots 1..lastSlot into `rows` and the grade's tables; true when
// the grade has a three-subject score. Throws checked::Overflow.
bool accumulateRows(const Session &session, GradeStatistics &stats, StudentRows &rows);
// What the first pass leaves in a student's record: totals and ranks, or excluded.
inline void storeTotalsAndRanks(const StudentRow &row, StudentRecord &student)
{
    student.total = row.total;
    student.totalRank = row.totalRank;
    student.subjectRank = row.subjectRank;
}
// Clears a record's statistics fields, as a reset does.
void clearFigures(StudentRecord &student);
// The grade-wide half of a reset.
void resetGradeStatistics(GradeStatistics &stats);

// Ranks, class and grade averages, average totals and valid counts: all of
// RankAndAverage but the students' ranks.
void rankTablesAndAverages(const Session &session, GradeStatistics &stats);

// A student's ranks from the rank tables.
class StudentRanks
{
public:
    explicit StudentRanks(const GradeStatistics &stats);
    using TotalRanks = std::array<std::int16_t, sheet::Totals + 1>;
    using SubjectRanks = std::array<std::int32_t, sheet::Subjects + 1>;
    // The row's ranks into `totalRank` and `subjectRank`, with a rank for every total and
    // subject the first pass left unranked (0) and not excluded. The results go straight
    // to where they are kept: a copy read back right after its fields were written one by
    // one would stall the processor for every student.
    void apply(const StudentRow &row, TotalRanks &totalRank, SubjectRanks &subjectRank) const;

private:
    const GradeStatistics &m_stats;
};

// A student's deviation values; building it computes the standard deviations.
class StudentDeviations
{
public:
    explicit StudentDeviations(GradeStatistics &stats);
    ~StudentDeviations();
    using Values = std::array<std::int16_t, sheet::Subjects + 1>;
    // The values of a student of sex group `group` with these score codes, into `values`
    // (written in place for the reason StudentRanks::apply gives). Throws
    // checked::Overflow for a value the field cannot hold.
    void apply(int group, const sheetaccess::Codes &codes, Values &values) const;

    // The values of one subject by score.
    struct Subject;

private:
    std::unique_ptr<std::array<Subject, sheet::Subjects + 1>> m_subjects;
};

// A student's level letters from the session's level table.
class StudentLevels
{
public:
    StudentLevels(const Session &session, const GradeStatistics &stats);
    ~StudentLevels();
    // The letters of a student with these ranks into `subjectLevel` and `totalLevel`.
    void apply(const std::array<std::int32_t, sheet::Subjects + 1> &subjectRank,
               const std::array<std::int16_t, sheet::Totals + 1> &totalRank,
               std::array<char, sheet::Subjects + 1> &subjectLevel,
               std::array<char, sheet::Totals + 1> &totalLevel) const;

private:
    class Table;
    std::vector<Table> m_subjects;
    std::vector<Table> m_totals;
};

} // namespace statsteps

// The message shown when the grade has more slots than the score sheet holds.
QString GradeTooLargeMessage();
