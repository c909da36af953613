// Ranks, averages, highest and lowest totals, average totals and valid counts.
#include "calc/CheckedMath.h"
#include "calc/FixedPoint.h"
#include "calc/SheetAccess.h"
#include "calc/Statistics.h"
#include "calc/StatisticsSteps.h"
#include "data/Session.h"

#include <algorithm>

using namespace sheetaccess;

namespace {

// Turns the students-per-value column into competition ranks (1, 2, 2, 4) by one walk
// from the highest value down: equal values share a rank and the next value skips the
// tied places. The running rank only grows, so when the last one fits the table's
// cells every earlier one did; the walk itself cannot overflow a 64-bit count.
template <typename Table> void countsToRanks(Table &table, int column)
{
    using Cell = std::remove_reference_t<decltype(table[0][column])>;
    std::int64_t rank = 1;
    for (auto value = static_cast<int>(table.size()) - 1; value >= 0; --value) {
        auto &cell = table[value][column];
        const std::int64_t students = cell;
        cell = static_cast<Cell>(rank);
        rank += students;
    }
    checked::narrow<Cell>(rank);
}

// The rank tables: students per value turned into the rank of each value.
void rankTables(GradeStatistics &stats)
{
    for (int k = 1; k <= sheet::Totals; ++k)
        countsToRanks(stats.totalCountByValue, k);
    for (int s = 1; s <= sheet::Subjects; ++s)
        countsToRanks(stats.scoreCountByValue, s);
}

void average(const Session &session, GradeStatistics &stats)
{
    using fixedpoint::roundedAverage;
    const int classes = classCount(session);
    for (int s = 1; s <= sheet::Subjects; ++s) {
        auto &sum = stats.sum[s];
        auto &count = stats.count[s];
        auto &avg = stats.average[s];
        for (int c = 1; c <= classes; ++c) {
            for (int g = 0; g < 2; ++g) {
                checked::add(sum[0][g], sum[c][g]);
                checked::add(count[0][g], count[c][g]);
                avg[c][g] = roundedAverage(sum[c][g], count[c][g]);
            }
            count[c][2] = checked::sum<std::int16_t>(count[c][0], count[c][1]);
            avg[c][2] =
                roundedAverage(checked::sum<std::int64_t>(sum[c][0], sum[c][1]), count[c][2]);
        }
        count[0][2] = checked::sum<std::int16_t>(count[0][0], count[0][1]);
        stats.sumOfSquares[s][2] =
            checked::sum<FixedPoint>(stats.sumOfSquares[s][0], stats.sumOfSquares[s][1]);
        for (int g = 0; g < 2; ++g)
            avg[0][g] = roundedAverage(sum[0][g], count[0][g]);
        avg[0][2] = roundedAverage(checked::sum<std::int64_t>(sum[0][0], sum[0][1]), count[0][2]);
    }
}

void averageTotalsAndValidCounts(GradeStatistics &stats)
{
    for (int g = 0; g < stats::SexGroups; ++g) {
        auto subjectAverage = [&](int s) { return stats.average[s][0][g]; };
        stats.averageTotal3[g] = checked::sum<FixedPoint>(
            checked::sum<FixedPoint>(subjectAverage(1), subjectAverage(3)), subjectAverage(5));
        stats.averageTotal5[g] = checked::sum<FixedPoint>(
            checked::sum<FixedPoint>(stats.averageTotal3[g], subjectAverage(2)), subjectAverage(4));
        for (int k = 1; k <= 2; ++k) {
            std::int32_t valid = 0;
            for (const auto &band : stats.band[sheet::Subjects + k])
                checked::add(valid, band[g]);
            stats.validTotalCount[k][g] = valid;
        }
    }
}

} // namespace

namespace statsteps {

void rankTablesAndAverages(const Session &session, GradeStatistics &stats)
{
    rankTables(stats);
    average(session, stats);
    averageTotalsAndValidCounts(stats);
}

StudentRanks::StudentRanks(const GradeStatistics &stats) : m_stats(stats) {}

void StudentRanks::apply(const StudentRow &row, TotalRanks &totalRank,
                         SubjectRanks &subjectRank) const
{
    totalRank[0] = row.totalRank[0];
    for (int k = 1; k <= sheet::Totals; ++k) {
        const int rank = row.totalRank[k];
        totalRank[k] = rank == 0 ? m_stats.totalCountByValue[row.total[k]][k] : rank;
    }
    subjectRank[0] = row.subjectRank[0];
    for (int s = 1; s <= sheet::Subjects; ++s) {
        // After the first pass an unranked subject holds a score; the check keeps a
        // call out of order inside the table.
        const int x = row.codes[s];
        const std::int32_t rank = row.subjectRank[s];
        subjectRank[s] = rank == 0 && x >= 0 ? m_stats.scoreCountByValue[x][s] : rank;
    }
}

} // namespace statsteps

bool RankAndAverage(Session &session, GradeStatistics &stats, Prompter &prompter)
{
    const int lastSlot = slotCount(session);
    const int test = session.TestNo;
    return statsteps::guarded(prompter, [&] {
        statsteps::rankTablesAndAverages(session, stats);
        const statsteps::StudentRanks ranks(stats);
        for (int slot = 1; slot <= lastSlot; ++slot) {
            StudentRecord &student = session.Students[slot];
            statsteps::StudentRow row;
            readScoreCodes(test, student, row.codes);
            row.total = student.total;
            row.totalRank = student.totalRank;
            row.subjectRank = student.subjectRank;
            ranks.apply(row, student.totalRank, student.subjectRank);
        }
    });
}

std::vector<int> RankOrderedSlots(const Session &session, int total)
{
    // Each student goes to the position of its rank, an unranked one to the last slot
    // number, and on to the next free position when that one is taken. Ranked students
    // fill positions 1 .. n and at most n students follow from position n on, so
    // twice the slot count is room enough for any sheet.
    const int lastSlot = slotCount(session);
    std::vector<int> positions(2 * static_cast<size_t>(lastSlot) + 1, 0);
    if (total < 1 || total > sheet::Totals)
        return {};
    for (int slot = 1; slot <= lastSlot; ++slot) {
        const StudentRecord &student = session.Students[slot];
        if (SexGroup(student.Sex) < 0)
            continue;
        const int rank = student.totalRank[total];
        size_t position = rank >= 1 ? static_cast<size_t>(std::min(rank, lastSlot)) : lastSlot;
        while (positions[position] != 0)
            ++position;
        positions[position] = slot;
    }
    std::vector<int> order;
    std::copy_if(positions.begin(), positions.end(), std::back_inserter(order),
                 [](int slot) { return slot != 0; });
    return order;
}
