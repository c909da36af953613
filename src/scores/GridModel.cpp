#include "scores/GridModel.h"

#include <algorithm>

void GridModel::setSize(int columns, int rows)
{
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    std::vector<QString> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(columns, m_columns); ++c)
            cells[static_cast<size_t>(r) * columns + c] =
                std::move(m_cells[static_cast<size_t>(r) * m_columns + c]);
    m_cells = std::move(cells);
    m_columns = columns;
    m_rows = rows;
    m_columnWidths.resize(static_cast<size_t>(columns), m_defaultColumnWidth);
    m_rowHeights.resize(static_cast<size_t>(rows), m_defaultRowHeight);
    m_selection = clamped(m_selection);
    m_currentColumn =
        std::clamp(m_currentColumn, m_fixedColumns, std::max(m_fixedColumns, columns - 1));
    m_currentRow = std::clamp(m_currentRow, m_fixedRows, std::max(m_fixedRows, rows - 1));
    if (cellsChanged)
        cellsChanged();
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
    static const QString none;
    if (!inside(column, row))
        return none;
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

void GridModel::setCell(int column, int row, const QString &text)
{
    if (!inside(column, row))
        return;
    m_cells[static_cast<size_t>(row) * m_columns + column] = text;
    if (m_updateDepth > 0)
        m_changedDuringUpdate = true;
    else if (cellsChanged)
        cellsChanged();
}

void GridModel::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0 && m_changedDuringUpdate) {
        m_changedDuringUpdate = false;
        if (cellsChanged)
            cellsChanged();
    }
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
    m_defaultRowHeight = height;
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
}

GridRect GridModel::clamped(GridRect rect) const
{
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
    m_selection = cellRect;
    if (selectionChanged)
        selectionChanged();
}

void GridModel::setCurrentKeepingSelection(int column, int row)
{
    const GridRect cellRect = clamped({column, row, column, row});
    m_currentColumn = cellRect.left;
    m_currentRow = cellRect.top;
    if (!m_selection.contains(m_currentColumn, m_currentRow))
        m_selection = cellRect;
    if (selectionChanged)
        selectionChanged();
}
