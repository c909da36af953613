// A string grid without a window: cells addressed (column, row) from 0, fixed header
// rows and columns, column widths and row heights, one selected rectangle and a
// current cell. Every grid form keeps its cells here; a thin view adapter shows them.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// A block of cells, both corners included.
struct GridRect
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool contains(int column, int row) const
    {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
    bool isSingleCell() const { return left == right && top == bottom; }
    bool isEmpty() const { return left > right || top > bottom; }
    // The smallest rectangle holding both.
    GridRect united(const GridRect &other) const;
    bool operator==(const GridRect &) const = default;
};

class GridModel
{
public:
    // Changes the size; existing cells keep their texts where they still fit.
    void setSize(int columns, int rows);
    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    void setFixed(int columns, int rows);
    int fixedColumns() const { return m_fixedColumns; }
    int fixedRows() const { return m_fixedRows; }

    // Cells outside the grid read as empty and ignore writes.
    const QString &cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // The texts of one row, left to right; empty outside the grid. For loops over
    // thousands of cells, where looking each one up would cost more than the loop.
    std::span<const QString> rowCells(int row) const;

    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    void setDefaultRowHeight(int height);
    int gridLineWidth() const { return 1; }
    bool singleBorder() const { return true; }

    // The selection always lies in the non-fixed area; a rectangle reaching outside
    // is clamped to it.
    GridRect selection() const { return m_selection; }
    void setSelection(const GridRect &rect);
    int currentColumn() const { return m_currentColumn; }
    int currentRow() const { return m_currentRow; }
    // Moves the current cell and makes it the whole selection.
    void setCurrent(int column, int row);
    // Moves the current cell inside a selection that stays as it is.
    void setCurrentKeepingSelection(int column, int row);

    // Goes up with every cell write and size change: equal revisions, equal texts.
    std::uint64_t revision() const { return m_revision; }
    // The revision of the last write to `row`: a row older than a count is unchanged.
    std::uint64_t rowRevision(int row) const;

    // Many cell changes announced once: nested pairs allowed.
    void beginUpdate() { ++m_updateDepth; }
    void endUpdate();

    // Called after cell texts changed with the block that holds them (the whole grid
    // after a size change), so a view repaints only those; and after the selection
    // changed.
    std::function<void(const GridRect &)> cellsChanged;
    std::function<void()> selectionChanged;

    // While on, every cell written is remembered until taken, so a caller that keeps
    // its own copy of some cells (the score journal) looks at those alone, not at the
    // whole grid. A size change counts as writing every cell.
    void rememberWrittenCells(bool on);
    // The cells written since the last call, row by row and left to right, each once.
    std::vector<std::pair<int, int>> takeWrittenCells();

private:
    bool inside(int column, int row) const;
    GridRect clamped(GridRect rect) const;
    GridRect whole() const { return {0, 0, m_columns - 1, m_rows - 1}; }
    void announce(const GridRect &changed);

    int m_updateDepth = 0;
    std::uint64_t m_revision = 0;
    std::vector<std::uint64_t> m_rowRevisions;
    GridRect m_changedDuringUpdate;
    bool m_rememberWritten = false;
    bool m_allWritten = false;
    std::vector<std::pair<int, int>> m_written;
    int m_columns = 0;
    int m_rows = 0;
    int m_fixedColumns = 0;
    int m_fixedRows = 0;
    std::vector<QString> m_cells;
    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    int m_defaultColumnWidth = 64;
    int m_defaultRowHeight = 24;
    GridRect m_selection;
    int m_currentColumn = 0;
    int m_currentRow = 0;
};

// Announces the cell changes of one operation once, when it ends.
class GridUpdate
{
public:
    explicit GridUpdate(GridModel &grid) : m_grid(grid) { m_grid.beginUpdate(); }
    ~GridUpdate() { m_grid.endUpdate(); }
    GridUpdate(const GridUpdate &) = delete;
    GridUpdate &operator=(const GridUpdate &) = delete;

private:
    GridModel &m_grid;
};
