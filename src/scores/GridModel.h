// A string grid without a window: cells addressed (column, row) from 0, fixed header
// rows and columns, column widths and row heights, one selected rectangle and a
// current cell. Every grid form keeps its cells here; a thin view adapter shows them.
#pragma once

#include <QString>
#include <functional>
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

    // Many cell changes announced once: nested pairs allowed.
    void beginUpdate() { ++m_updateDepth; }
    void endUpdate();

    // Called after any cell text or the selection changed, so a view can repaint.
    std::function<void()> cellsChanged;
    std::function<void()> selectionChanged;

private:
    bool inside(int column, int row) const;
    GridRect clamped(GridRect rect) const;

    int m_updateDepth = 0;
    bool m_changedDuringUpdate = false;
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
