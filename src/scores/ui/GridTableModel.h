// Shows a GridModel in a Qt item view: row 0 of the grid becomes the column headers,
// the other rows the view's rows. The grid stays the only holder of the texts.
#pragma once

#include "scores/GridModel.h"

#include <QAbstractTableModel>

class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridTableModel(GridModel &grid, QObject *parent = nullptr);
    ~GridTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Grid row of a view row and back.
    int gridRow(int viewRow) const { return viewRow + m_grid.fixedRows(); }
    int viewRow(int gridRow) const { return gridRow - m_grid.fixedRows(); }

private:
    void gridChanged(const GridRect &changed);

    GridModel &m_grid;
    int m_rows = 0;
    int m_columns = 0;
};
