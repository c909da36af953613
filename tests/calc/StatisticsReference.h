// A second, deliberately plain computation of a test's statistics, for checking the
// engine: the steps written out one after another in the order a teacher would read
// them, with exact fractions where the figures are rounded, sorting for the ranks and
// a walk down the rank order for the highest and lowest totals. It shares nothing with
// the engine but the record types the results are kept in.
#pragma once

#include "calc/Statistics.h"
#include "data/Session.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace reference {

// The per-student figures of one slot, laid out like the statistics fields of the sheet.
struct StudentFigures
{
    std::array<std::int16_t, sheet::Subjects + 1> deviation{};
    std::array<std::int16_t, sheet::Totals + 1> total{};
    std::array<std::int16_t, sheet::Totals + 1> totalRank{};
    std::array<std::int32_t, sheet::Subjects + 1> subjectRank{};
    std::array<char, sheet::Subjects + 1> subjectLevel{};
    std::array<char, sheet::Totals + 1> totalLevel{};
    bool excluded = false;
    bool noScores = false;
};

struct Result
{
    bool ok = false;
    QString message;                      // what the teacher is shown when the run stops
    std::vector<StudentFigures> students; // index 1..slots
    std::unique_ptr<GradeStatistics> grade = std::make_unique<GradeStatistics>();
};

// The statistics of the session's current grade and test. The session is only read.
Result compute(const Session &session, bool withDeviation);

} // namespace reference
