/*
 * Adapts a GridModel to Qt's table model. The grid's fixed rows are hidden from the view's rows,
 * and grid row 0 supplies the column headers, so view row r is grid row r + fixedRows. The
 * constructor installs gridChanged as the grid's single cellsChanged callback, and the destructor
 * clears it. The grid must therefore outlive the model, and a second model on the same grid would
 * replace the first one's callback. A change of shape resets the model; any other change signals
 * only the changed block.
 */
#include "scores/ui/GridTableModel.h"

GridTableModel::GridTableModel(GridModel &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid)
{
    // std::max keeps the count at 0 when the grid has no more rows than fixed ones.
    m_rows = std::max(m_grid.rowCount() - m_grid.fixedRows(), 0);
    m_columns = m_grid.columnCount();
    m_grid.cellsChanged = [this](const GridRect &changed) { gridChanged(changed); };
}

GridTableModel::~GridTableModel()
{
    m_grid.cellsChanged = nullptr;
}

void GridTableModel::gridChanged(const GridRect &changed)
{
    const int rows = std::max(m_grid.rowCount() - m_grid.fixedRows(), 0);
    // dataChanged cannot report a change of shape, so the model resets and the view reads
    // everything again.
    if (rows != m_rows || m_grid.columnCount() != m_columns) {
        beginResetModel();
        m_rows = rows;
        m_columns = m_grid.columnCount();
        endResetModel();
        return;
    }
    // Only the changed block repaints: a keystroke touches one cell, not the screen.
    const int left = std::max(changed.left, 0);
    const int right = std::min(changed.right, m_columns - 1);
    if (left > right)
        return;
    // Changed rows are clipped to the view. For example, with one fixed row, grid rows 0..3 become
    // view rows max(-1, 0)..2, and because the top is row 0 the headers are refreshed too.
    const int top = std::max(viewRow(changed.top), 0);
    const int bottom = std::min(viewRow(changed.bottom), m_rows - 1);
    if (top <= bottom)
        emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole});
    // Any change starting in the fixed rows may include row 0, which holds the column headers.
    if (changed.top < m_grid.fixedRows())
        emit headerDataChanged(Qt::Horizontal, left, right);
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_grid.cell(index.column(), gridRow(index.row()));
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.cell(section, 0);
    // Vertical headers come from column 0 of the matching grid row.
    return m_grid.cell(0, gridRow(section));
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    // Fixed columns take neither the cursor nor a selection, as in the grid they show.
    if (!index.isValid() || index.column() < m_grid.fixedColumns())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
