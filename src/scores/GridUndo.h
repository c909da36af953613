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

// One step of one kind of change, named `Name` in the history.
template <const char16_t *Name> class NamedGridChange : public GridChangeCommand
{
public:
    NamedGridChange(CellChanges changes, ApplyCells apply)
        : GridChangeCommand(QString::fromUtf16(Name), std::move(changes), std::move(apply))
    {}
};

namespace gridundo {
inline constexpr char16_t Edit[] = u"入力";
inline constexpr char16_t Palette[] = u"性別";
inline constexpr char16_t NumberFill[] = u"番号埋込";
inline constexpr char16_t Paste[] = u"貼り付け";
inline constexpr char16_t Cut[] = u"切り取り";
inline constexpr char16_t Delete[] = u"削除";
inline constexpr char16_t Fill[] = u"一括入力";
inline constexpr char16_t Import[] = u"テキスト読込";
} // namespace gridundo

// Cells typed in place, as the roster's editor commits them.
using EditCommand = NamedGridChange<gridundo::Edit>;
// The roster's sex palette over the selection.
using PaletteCommand = NamedGridChange<gridundo::Palette>;
// 番号埋込: class numbers and sexes for every slot.
using NumberFillCommand = NamedGridChange<gridundo::NumberFill>;
using PasteCommand = NamedGridChange<gridundo::Paste>;
using CutCommand = NamedGridChange<gridundo::Cut>;
using DeleteCommand = NamedGridChange<gridundo::Delete>;
// The 削除 / 欠席 / 100 buttons over the selection.
using FillCommand = NamedGridChange<gridundo::Fill>;
using ImportCommand = NamedGridChange<gridundo::Import>;
