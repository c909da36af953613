/*
 * Turns the session's current grade and test into a GridModel laid out like the score entry form,
 * and flattens any such grid into rows of cell texts for the confirmation print.
 */
#include "scores/ConfirmationRows.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "scores/GridModel.h"
#include "scores/ScoreCells.h"

GridModel ConfirmationGridFromSheet(const Session &session, bool hidden)
{
    GridModel grid;
    // Students[0] is not used, so row r shows Students[r]. The row count is limited both by the
    // grade's slots and by the records that exist. For example, 5 classes of 40 with 150 entries
    // gives min(200, 149) = 149 rows.
    const int rows = std::min<int>(session.ClassCount[session.EditGrade] * session.ClassMax,
                                   static_cast<int>(session.Students.size()) - 1);
    // With no students the count would be negative; it becomes 0, and the header row is always
    // present.
    grid.setSize(scorecells::ColumnCount, std::max(0, rows) + 1);
    for (int c = 0; c < scorecells::ColumnCount; ++c)
        grid.setCell(c, 0, scorecells::columnTitles()[c]);
    // A TestNo outside 1..sheet::Tests is read as the nearest test.
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    for (int row = 1; row <= rows; ++row) {
        const StudentRecord &student = session.Students[static_cast<size_t>(row)];
        const int number = student.ClassNo[session.EditGrade];
        grid.setCell(scorecells::NumberColumn, row,
                     number > 0 ? QString::number(number) : QString());
        grid.setCell(scorecells::SexColumn, row, scorecells::sexMark(student.Sex));
        grid.setCell(scorecells::NameColumn, row, cp932::toDisplay(student.Name.toByteArray()));
        // Hidden sheets and unused slots still show number, sex and name; only their score cells
        // stay blank.
        if (hidden || !student.inUse())
            continue;
        for (int s = 1; s <= sheet::Subjects; ++s)
            grid.setCell(scorecells::columnOfSubject(s), row,
                         scorecells::textOfScore(student.Score[test][static_cast<size_t>(s)]));
    }
    return grid;
}

ConfirmationRows ConfirmationRowsOf(const GridModel &grid)
{
    ConfirmationRows rows;
    // The max keeps a negative row count from becoming a huge size_t.
    rows.reserve(static_cast<size_t>(std::max(grid.rowCount(), 0)));
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.cell(column, row);
        rows.push_back(cells);
    }
    return rows;
}
