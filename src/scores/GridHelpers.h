// Operations every grid form shares: column and row set-up, measures, and clear, copy,
// cut and paste of the selected block through the clipboard as tab-separated text
// (TAB between cells, CR LF after every row, the last one included) that spreadsheets
// read and write. None of them checks locks or values; the calling form does.
#pragma once

#include "scores/GridModel.h"

#include <QList>
#include <QString>
#include <QStringList>

void setColumnWidthsAndTitles(GridModel &grid, const QList<int> &widths, const QStringList &titles);
void setRowHeightsAndTitles(GridModel &grid, const QList<int> &heights, const QStringList &titles);

// The width a grid needs to show every column: widths, grid lines and the border,
// plus `verticalScrollBarWidth` when asked for and the grid can scroll vertically.
int gridWidth(const GridModel &grid, bool includeScrollBar, bool hasVerticalScrollRange,
              int verticalScrollBarWidth);
int gridHeight(const GridModel &grid, bool includeScrollBar, bool hasHorizontalScrollRange,
               int horizontalScrollBarHeight);

void clearSelection(GridModel &grid);
// The selected block in the clipboard format.
QString selectionText(const GridModel &grid);
// Puts `text` in at the selection's top-left cell. Only lines ended by CR are taken;
// an LF right after a CR belongs to that line end; fields beyond the grid are dropped.
void pasteText(GridModel &grid, const QString &text);

// The same through the system clipboard.
void copySelection(const GridModel &grid);
void cutSelection(GridModel &grid);
void paste(GridModel &grid);
