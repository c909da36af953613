/*
 * Helpers shared by the GridModel forms. They set column and row sizes together with the titles in
 * the first row or column, sum a grid's full pixel extent, and move the selection to and from the
 * clipboard as tab-separated text with CRLF row ends. The functions that change many cells hold a
 * GridUpdate while they edit.
 */
#include "scores/GridHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

void setColumnWidthsAndTitles(GridModel &grid, const QList<int> &widths, const QStringList &titles)
{
    // Only as many columns as both lists cover are set; titles go into row 0.
    const qsizetype n = std::min(widths.size(), titles.size());
    for (qsizetype i = 0; i < n; ++i) {
        grid.setColumnWidth(int(i), widths[i]);
        grid.setCell(int(i), 0, titles[i]);
    }
}

// As above, but for rows, with the titles in column 0.
void setRowHeightsAndTitles(GridModel &grid, const QList<int> &heights, const QStringList &titles)
{
    const qsizetype n = std::min(heights.size(), titles.size());
    for (qsizetype i = 0; i < n; ++i) {
        grid.setRowHeight(int(i), heights[i]);
        grid.setCell(0, int(i), titles[i]);
    }
}

int gridWidth(const GridModel &grid, bool includeScrollBar, bool hasVerticalScrollRange,
              int verticalScrollBarWidth)
{
    // There is a grid line before each column and one after the last. For example, 3 columns 50
    // wide with 1-pixel lines give 4 + 150 = 154, plus 2 for a single border.
    int width = (grid.columnCount() + 1) * grid.gridLineWidth();
    for (int c = 0; c < grid.columnCount(); ++c)
        width += grid.columnWidth(c);
    if (grid.singleBorder())
        width += 2;
    if (includeScrollBar && hasVerticalScrollRange)
        width += verticalScrollBarWidth;
    return width;
}

int gridHeight(const GridModel &grid, bool includeScrollBar, bool hasHorizontalScrollRange,
               int horizontalScrollBarHeight)
{
    int height = (grid.rowCount() + 1) * grid.gridLineWidth();
    for (int r = 0; r < grid.rowCount(); ++r)
        height += grid.rowHeight(r);
    if (grid.singleBorder())
        height += 2;
    if (includeScrollBar && hasHorizontalScrollRange)
        height += horizontalScrollBarHeight;
    return height;
}

void clearSelection(GridModel &grid)
{
    const GridUpdate update(grid);
    const GridRect s = grid.selection();
    // The selection bounds are inclusive on both ends.
    for (int r = s.top; r <= s.bottom; ++r)
        for (int c = s.left; c <= s.right; ++c)
            grid.setCell(c, r, QString());
}

QString selectionText(const GridModel &grid)
{
    const GridRect s = grid.selection();
    QString text;
    // Cells are separated by tabs and each row, the last one included, ends with CRLF.
    for (int r = s.top; r <= s.bottom; ++r) {
        for (int c = s.left; c <= s.right; ++c) {
            if (c > s.left)
                text += QLatin1Char('\t');
            text += grid.cell(c, r);
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

void pasteText(GridModel &grid, const QString &text)
{
    const GridUpdate update(grid);
    const GridRect s = grid.selection();
    const int startColumn = s.left;
    int row = s.top;
    QStringView rest(text);
    qsizetype lineEnd;
    // Each line runs up to a '\r', and a '\n' right after it is skipped. Pasting starts at the
    // selection's top-left corner and stops when the text or the grid's rows run out.
    while ((lineEnd = rest.indexOf(QLatin1Char('\r'))) >= 0 && row < grid.rowCount()) {
        const QStringView line = rest.left(lineEnd);
        int column = startColumn;
        for (const QStringView field : line.split(QLatin1Char('\t'))) {
            // Fields beyond the last column are dropped; the other fields of the line still land.
            if (column <= grid.columnCount() - 1)
                grid.setCell(column, row, field.toString());
            ++column;
        }
        rest = rest.mid(lineEnd + 1);
        if (rest.startsWith(QLatin1Char('\n')))
            rest = rest.mid(1);
        ++row;
    }
}

void copySelection(const GridModel &grid)
{
    QGuiApplication::clipboard()->setText(selectionText(grid));
}

void cutSelection(GridModel &grid)
{
    copySelection(grid);
    clearSelection(grid);
}

void paste(GridModel &grid)
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard leaves the grid unchanged.
    if (!text.isEmpty())
        pasteText(grid, text);
}
