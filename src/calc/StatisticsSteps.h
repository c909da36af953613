// What the statistics steps share inside the engine.
#pragma once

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

// Ranks, class and grade averages, average totals and valid counts: all of
// RankAndAverage but the students' ranks.
void rankTablesAndAverages(const Session &session, GradeStatistics &stats);

// A student's ranks from the rank tables.
class StudentRanks
{
public:
    StudentRanks(const Session &session, const GradeStatistics &stats);
    void apply(StudentRecord &student) const;

private:
    const GradeStatistics &m_stats;
    int m_test;
};

// A student's deviation values; building it computes the standard deviations.
class StudentDeviations
{
public:
    StudentDeviations(const Session &session, GradeStatistics &stats);
    ~StudentDeviations();
    // Throws checked::Overflow for a value the field cannot hold.
    void apply(StudentRecord &student) const;

    // The values of one subject by score.
    struct Subject;

private:
    std::unique_ptr<std::array<Subject, sheet::Subjects + 1>> m_subjects;
    int m_test;
};

// A student's level letters from the session's level table.
class StudentLevels
{
public:
    StudentLevels(const Session &session, const GradeStatistics &stats);
    ~StudentLevels();
    void apply(StudentRecord &student) const;

private:
    class Table;
    std::vector<Table> m_subjects;
    std::vector<Table> m_totals;
};

} // namespace statsteps

// The message shown when the grade has more slots than the score sheet holds.
QString GradeTooLargeMessage();
