/*
 * Records grid edits as before/after text pairs and replays them through a setter the caller
 * supplies. A snapshot taken before an operation is compared with the grid afterwards to list the
 * cells that changed. A command is pushed with its change already in the grid, and typed keys into
 * one cell merge into a single undo step.
 */
#include "scores/GridUndo.h"

GridSnapshot::GridSnapshot(const GridModel &grid, const GridRect &area) : m_area(area)
{
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column)
            m_texts.push_back(grid.cell(column, row));
}

CellChanges GridSnapshot::changesIn(const GridModel &grid) const
{
    CellChanges changes;
    size_t i = 0;
    for (int row = m_area.top; row <= m_area.bottom; ++row) {
        // The same row-major walk as the constructor, so i indexes the matching stored text.
        for (int column = m_area.left; column <= m_area.right; ++column, ++i) {
            const QString &now = grid.cell(column, row);
            if (now != m_texts[i])
                changes.push_back({column, row, m_texts[i], now});
        }
    }
    return changes;
}

GridChangeCommand::GridChangeCommand(const QString &text, CellChanges changes, ApplyCells apply)
    : QUndoCommand(text), m_changes(std::move(changes)), m_apply(std::move(apply))
{}

void GridChangeCommand::undo()
{
    m_apply(m_changes, true);
}

void GridChangeCommand::redo()
{
    // QUndoStack::push calls redo once; the change is already in the grid, so that first call only
    // clears the flag.
    if (m_done) {
        m_done = false;
        return;
    }
    m_apply(m_changes, false);
}

TypedCellCommand::TypedCellCommand(CellChange change, bool continues, bool entryOpen,
                                   ApplyCells apply)
    : GridChangeCommand(QStringLiteral("入力"), {std::move(change)}, std::move(apply)),
      m_continues(continues), m_entryOpen(entryOpen)
{}

bool TypedCellCommand::mergeWith(const QUndoCommand *other)
{
    // The static_cast relies on QUndoStack merging only commands whose id() matches, and 1 is this
    // class's id.
    const auto *next = static_cast<const TypedCellCommand *>(other);
    const CellChange &mine = m_changes.front();
    const CellChange &theirs = next->m_changes.front();
    // Example: "8" typed into an empty cell ("" → "8", entry open), then "5" continuing ("8" →
    // "85"): the merged step is "" → "85", one undo. It stays open exactly as long as the later
    // key left it.
    if (!m_entryOpen || !next->m_continues || mine.column != theirs.column ||
        mine.row != theirs.row || mine.after != theirs.before)
        return false;
    m_changes.front().after = theirs.after;
    m_entryOpen = next->m_entryOpen;
    return true;
}
