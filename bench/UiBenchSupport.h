// What the benchmarks of the forms share: the largest grade on disk with names, a
// watch for a widget's paint, and a plain QTableWidget holding the score grid's texts.
// Header-only: every bench/*.cpp is a program of its own.
#pragma once

#include "BenchSupport.h"

#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "scores/ScoreCells.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace bench {

// The grade on disk with names, as a real roster has them.
struct NamedGrade : bench::FullGradeOnDisk
{
    NamedGrade()
    {
        for (int slot = 1; slot <= sheet::MaxSlots; ++slot)
            session.Students[static_cast<size_t>(slot)].Name =
                ShortString<20>::padded(cp932::bytesOf(slot % 2 ? "山田　太郎" : "佐藤　花子"));
        session.ScoreChanged = true;
        WriteScoreFile(session, prompter);
        WriteSheetData(session, prompter);
        prompter.shown.clear();
    }
};

// Notes that a widget painted; the paint is over once the event loop returns.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// One paint of the watched widget, however many turns of the event loop it takes.
inline bool waitForPaint(PaintWatch &watch)
{
    for (int spins = 0; !watch.painted && spins < 10000; ++spins)
        QCoreApplication::processEvents();
    return watch.painted;
}

// A table of the grid's texts, with its column widths and row height, in `font`.
template <class Table = QTableWidget>
std::unique_ptr<Table> tableOf(const GridModel &grid, const QFont &font)
{
    const int rows = grid.rowCount() - 1;
    auto table = std::make_unique<Table>(rows, grid.columnCount());
    table->setFont(font);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(grid.rowHeight(1) + grid.gridLineWidth());
    table->setWordWrap(false);
    for (int c = 0; c < grid.columnCount(); ++c) {
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(grid.cell(c, 0)));
        table->horizontalHeader()->resizeSection(c, grid.columnWidth(c) + grid.gridLineWidth());
        for (int r = 0; r < rows; ++r) {
            auto *item = new QTableWidgetItem(grid.cell(c, r + 1));
            item->setTextAlignment(c == scorecells::NameColumn ? Qt::AlignCenter
                                                               : Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->setCurrentCell(0, scorecells::FirstSubjectColumn);
    return table;
}

// The same table at the size of the form's grid.
template <class Table = QTableWidget> std::unique_ptr<Table> tableLike(ScoreEntryWindow &form)
{
    auto table = tableOf<Table>(form.entry().grid(), form.grid()->font());
    table->resize(form.grid()->size());
    return table;
}

// Median and 99th percentile of a series of times.
struct Latencies
{
    std::vector<double> ms;

    double quantile(double q)
    {
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    }
};

} // namespace bench
