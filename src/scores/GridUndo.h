// Undo and redo of changes to a grid's cells: what a command changed is kept as the
// texts before and after of each cell, taken from snapshots around the command, and
// put back through the form's own cell setter (which also keeps the crash journal).
// One command type per kind of change, so the menu names what Ctrl+Z takes back.
#pragma once

#include "scores/GridModel.h"

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <vector>

struct CellChange
{
    int column = 0;
    int row = 0;
    QString before;
    QString after;
};
using CellChanges = std::vector<CellChange>;

// The texts of a block of cells, to tell afterwards which of them a command changed.
class GridSnapshot
{
public:
    GridSnapshot(const GridModel &grid, const GridRect &area);
    CellChanges changesIn(const GridModel &grid) const;

private:
    GridRect m_area;
    std::vector<QString> m_texts;
};

// Puts the changed cells back: the texts before (undo) or after (redo).
using ApplyCells = std::function<void(const CellChanges &changes, bool undo)>;

class GridChangeCommand : public QUndoCommand
{
public:
    GridChangeCommand(const QString &text, CellChanges changes, ApplyCells apply);
    void undo() override;
    void redo() override;

protected:
    CellChanges m_changes;

private:
    ApplyCells m_apply;
    // The change is already in the grid when the command is pushed.
    bool m_done = true;
};

// One typed score; the second digit of a two-digit entry joins the first.
class TypedCellCommand : public GridChangeCommand
{
public:
    // `continues`: the key went on with an open entry of the same cell.
    TypedCellCommand(CellChange change, bool continues, bool entryOpen, ApplyCells apply);
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    bool m_continues;
    // A first digit waits for its second: the next key may continue this entry.
    bool m_entryOpen;
};

// Cells typed in place, as the roster's editor commits them.
class EditCommand : public GridChangeCommand
{
public:
    EditCommand(CellChanges changes, ApplyCells apply);
};

// The roster's sex palette over the selection.
class PaletteCommand : public GridChangeCommand
{
public:
    PaletteCommand(CellChanges changes, ApplyCells apply);
};

// 番号埋込: class numbers and sexes for every slot.
class NumberFillCommand : public GridChangeCommand
{
public:
    NumberFillCommand(CellChanges changes, ApplyCells apply);
};

class PasteCommand : public GridChangeCommand
{
public:
    PasteCommand(CellChanges changes, ApplyCells apply);
};

class CutCommand : public GridChangeCommand
{
public:
    CutCommand(CellChanges changes, ApplyCells apply);
};

class DeleteCommand : public GridChangeCommand
{
public:
    DeleteCommand(CellChanges changes, ApplyCells apply);
};

// The 削除 / 欠席 / 100 buttons over the selection.
class FillCommand : public GridChangeCommand
{
public:
    FillCommand(CellChanges changes, ApplyCells apply);
};

class ImportCommand : public GridChangeCommand
{
public:
    ImportCommand(CellChanges changes, ApplyCells apply);
};
