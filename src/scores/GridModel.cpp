/*
 * Keeps a string grid's cells in one row-major vector (index row × columns + column), beside
 * per-column widths, per-row heights, one selection and a current cell. Every cell write and every
 * resize raises a global revision and stamps the touched rows with it, so callers can tell which
 * rows changed since they last looked. Change notices go straight to cellsChanged, or, between
 * beginUpdate and endUpdate, are united into one block that is sent when the outermost update
 * ends. While remembering is on, written cells collect in a list that takeWrittenCells hands out
 * sorted and without repeats.
 */
#include "scores/GridModel.h"

#include <algorithm>

// An empty side yields the other side unchanged, so uniting with a default GridRect (right and
// bottom -1) never stretches the block out to (0,0).
GridRect GridRect::united(const GridRect &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

void GridModel::setSize(int columns, int rows)
{
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    // The texts move into a fresh vector because the row stride changes with the column count:
    // going from 3 to 5 columns, cell (2,1) moves from index 5 to index 7.
    std::vector<QString> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<size_t>(r) * columns + c] =
                std::move(m_cells[static_cast<size_t>(r) * m_columns + c]);
    m_cells = std::move(cells);
    ++m_revision;
    // Every row gets the same new revision, so a row-revision check sees every row as changed
    // after a resize.
    m_rowRevisions.assign(static_cast<size_t>(rows), m_revision);
    m_columns = columns;
    m_rows = rows;
    // Existing widths and heights stay; only added columns and rows take the defaults.
    m_columnWidths.resize(static_cast<size_t>(columns), m_defaultColumnWidth);
    m_rowHeights.resize(static_cast<size_t>(rows), m_defaultRowHeight);
    // The selection and the current cell are pulled back into the non-fixed area of the new size.
    m_selection = clamped(m_selection);
    m_currentColumn =
        std::clamp(m_currentColumn, m_fixedColumns, std::max(m_fixedColumns, columns - 1));
    m_currentRow = std::clamp(m_currentRow, m_fixedRows, std::max(m_fixedRows, rows - 1));
    // A resize counts as writing every cell, so any collected list gives way to the all-cells
    // flag.
    if (m_rememberWritten) {
        m_allWritten = true;
        m_written.clear();
    }
    // Announced at once, even inside an update: a view must know the new size before
    // the selection moves within it.
    if (cellsChanged)
        cellsChanged(whole());
}

void GridModel::setFixed(int columns, int rows)
{
    m_fixedColumns = std::max(columns, 0);
    m_fixedRows = std::max(rows, 0);
    setCurrent(m_fixedColumns, m_fixedRows);
}

bool GridModel::inside(int column, int row) const
{
    return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
}

const QString &GridModel::cell(int column, int row) const
{
    // A reference to one shared empty string can be returned for any cell outside the grid.
    static const QString none;
    if (!inside(column, row))
        return none;
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

// Rows outside the grid report 0.
std::uint64_t GridModel::rowRevision(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    return m_rowRevisions[static_cast<size_t>(row)];
}

std::span<const QString> GridModel::rowCells(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    // The span is m_columns strings, starting at row × columns.
    return std::span<const QString>(m_cells).subspan(static_cast<size_t>(row) * m_columns,
                                                     static_cast<size_t>(m_columns));
}

void GridModel::setCell(int column, int row, const QString &text)
{
    if (!inside(column, row))
        return;
    m_cells[static_cast<size_t>(row) * m_columns + column] = text;
    // The row takes the raised global revision, so it is newer than any count taken before this
    // write.
    m_rowRevisions[static_cast<size_t>(row)] = ++m_revision;
    if (m_rememberWritten && !m_allWritten) {
        // Past one entry per cell the list says no more than "everything".
        if (m_written.size() >= m_cells.size()) {
            m_allWritten = true;
            m_written.clear();
        } else {
            m_written.emplace_back(row, column);
        }
    }
    announce({column, row, column, row});
}

void GridModel::announce(const GridRect &changed)
{
    // Inside an update the block only widens; the notice waits for endUpdate.
    if (m_updateDepth > 0)
        m_changedDuringUpdate = m_changedDuringUpdate.united(changed);
    else if (cellsChanged)
        cellsChanged(changed);
}

void GridModel::endUpdate()
{
    // Only the call that brings the depth to 0 sends anything; calls at depth 0 do nothing. The
    // pending block is reset before the callback, so a callback that writes cells starts a new
    // one.
    if (m_updateDepth > 0 && --m_updateDepth == 0 && !m_changedDuringUpdate.isEmpty()) {
        const GridRect changed = m_changedDuringUpdate;
        m_changedDuringUpdate = GridRect();
        if (cellsChanged)
            cellsChanged(changed);
    }
}

void GridModel::rememberWrittenCells(bool on)
{
    // Turning it on or off forgets whatever was collected.
    m_rememberWritten = on;
    m_allWritten = false;
    m_written.clear();
}

std::vector<std::pair<int, int>> GridModel::takeWrittenCells()
{
    std::vector<std::pair<int, int>> cells;
    // The all-cells case lists every cell, row by row.
    if (m_allWritten) {
        cells.reserve(m_cells.size());
        for (int row = 0; row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column)
                cells.emplace_back(row, column);
    } else {
        // Entries are kept as (row, column), so sorting gives row-major order and unique drops
        // repeated writes of one cell.
        cells = std::move(m_written);
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    }
    m_written.clear();
    m_allWritten = false;
    // Handed out as (column, row), as the grid addresses cells.
    for (auto &cell : cells)
        std::swap(cell.first, cell.second);
    return cells;
}

int GridModel::columnWidth(int column) const
{
    if (column < 0 || column >= m_columns)
        return 0;
    return m_columnWidths[static_cast<size_t>(column)];
}

void GridModel::setColumnWidth(int column, int width)
{
    if (column >= 0 && column < m_columns)
        m_columnWidths[static_cast<size_t>(column)] = width;
}

int GridModel::rowHeight(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    return m_rowHeights[static_cast<size_t>(row)];
}

void GridModel::setRowHeight(int row, int height)
{
    if (row >= 0 && row < m_rows)
        m_rowHeights[static_cast<size_t>(row)] = height;
}

void GridModel::setDefaultRowHeight(int height)
{
    // Every existing row is reset, not only new ones; setSize gives later rows this height.
    m_defaultRowHeight = height;
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
}

GridRect GridModel::clamped(GridRect rect) const
{
    // Corners are put in order first, then each is clamped into [fixed, last]. With 12 columns and
    // 3 fixed, left -5 becomes 3 and right 20 becomes 11. Without any non-fixed column, last
    // equals fixed, so the block collapses onto the first column past the fixed ones.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const int lastColumn = std::max(m_fixedColumns, m_columns - 1);
    const int lastRow = std::max(m_fixedRows, m_rows - 1);
    rect.left = std::clamp(rect.left, m_fixedColumns, lastColumn);
    rect.right = std::clamp(rect.right, m_fixedColumns, lastColumn);
    rect.top = std::clamp(rect.top, m_fixedRows, lastRow);
    rect.bottom = std::clamp(rect.bottom, m_fixedRows, lastRow);
    return rect;
}

void GridModel::setSelection(const GridRect &rect)
{
    m_selection = clamped(rect);
    // The current cell stays where it is while it lies inside the new selection; otherwise it
    // moves to the selection's top-left.
    if (!m_selection.contains(m_currentColumn, m_currentRow)) {
        m_currentColumn = m_selection.left;
        m_currentRow = m_selection.top;
    }
    if (selectionChanged)
        selectionChanged();
}

void GridModel::setCurrent(int column, int row)
{
    const GridRect cellRect = clamped({column, row, column, row});
    m_currentColumn = cellRect.left;
    m_currentRow = cellRect.top;
    // The selection shrinks to the one current cell.
    m_selection = cellRect;
    if (selectionChanged)
        selectionChanged();
}

void GridModel::setCurrentKeepingSelection(int column, int row)
{
    const GridRect cellRect = clamped({column, row, column, row});
    m_currentColumn = cellRect.left;
    m_currentRow = cellRect.top;
    // The selection is replaced only when the current cell leaves it.
    if (!m_selection.contains(m_currentColumn, m_currentRow))
        m_selection = cellRect;
    if (selectionChanged)
        selectionChanged();
}
