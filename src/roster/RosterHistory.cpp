/*
 * Keeps a snapshot of the table's data rows after each step. Every change is compared with that
 * snapshot, the changed cells are pushed as one command, and the snapshot is taken again. Undo and
 * redo take the snapshot after replaying, so the next comparison starts from what is shown.
 */
#include "roster/RosterHistory.h"

#include "roster/RosterTable.h"

RosterHistory::RosterHistory(GridModel &table) : m_table(table)
{
    remember();
}

void RosterHistory::remember()
{
    m_shown.emplace(m_table, GridRect{0, 1, roster::Columns - 1, m_table.rowCount() - 1});
}

void RosterHistory::reset()
{
    m_stack.clear();
    remember();
}

void RosterHistory::tableChanged()
{
    if (!m_recording)
        push<EditCommand>();
}

ApplyCells RosterHistory::applier()
{
    return [this](const CellChanges &changes, bool back) {
        // This keeps replayed cells from being recorded again as a new step.
        m_recording = true;
        {
            const GridUpdate update(m_table);
            for (const CellChange &change : changes)
                m_table.setCell(change.column, change.row, back ? change.before : change.after);
        }
        if (!changes.empty())
            m_table.setCurrent(changes.front().column, changes.front().row);
        m_recording = false;
    };
}

void RosterHistory::undo()
{
    m_stack.undo();
    remember();
}

void RosterHistory::redo()
{
    m_stack.redo();
    remember();
}
