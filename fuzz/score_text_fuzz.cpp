// A score text file of any bytes: decoded or refused, and a plan either names its
// problems or writes only scores 0..100 or absent into the grid's student rows.
#include "FuzzSupport.h"

#include "data/Session.h"
#include "scores/GridModel.h"
#include "scores/ScoreCells.h"
#include "scores/TextImport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Bytes that do not decode are refused here, so only decoded text reaches the planner.
    const auto text = textimport::decodeText(fuzz::bytesOf(data, size));
    if (!text)
        return 0;
    Session session;
    session.EditGrade = 1;
    session.ClassMax = 5;
    session.ClassCount = {0, 2, 1, 1};
    // Every five slots form one class: slot 7 gets ((6 / 5) + 1) * 100 + 6 % 5 + 1 = 202, that is
    // class 2, number 2.
    for (int slot = 1; slot <= session.slotCount(); ++slot) {
        StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        student.Sex = 0;
        student.ClassNo[1] =
            static_cast<std::int16_t>(((slot - 1) / 5 + 1) * 100 + (slot - 1) % 5 + 1);
    }
    const int rows = session.slotCount();
    // The same text is planned twice, with all columns and with subject columns only; a plan that
    // names problems is skipped, since only a clean plan must keep to the range.
    for (const auto &columns : {textimport::allColumns(), textimport::subjectColumnsOnly()}) {
        const textimport::ImportPlan plan = textimport::planImport(*text, columns, session, rows);
        if (plan.problemCount > 0)
            continue;
        GridModel grid;
        // One row more than the students, so student rows 1..rows all exist.
        grid.setSize(scorecells::ColumnCount, rows + 1);
        textimport::applyPlan(grid, plan);
        for (int row = 1; row <= rows; ++row)
            for (int column = scorecells::FirstSubjectColumn;
                 column <= scorecells::LastSubjectColumn; ++column) {
                const QString &cell = grid.cell(column, row);
                const auto value = scorecells::integerOf(cell);
                // Empty cells and 欠 pass; any other text must read as an integer 0..100.
                if (!cell.isEmpty() && cell != u"欠" && (!value || *value < 0 || *value > 100))
                    std::abort();
            }
    }
    return 0;
}
