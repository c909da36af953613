// Undo and redo of the roster table: every change of its four columns (a typed cell,
// the sex palette, 番号埋込, テキスト読込, paste, cut, delete) is one step, found by
// comparing the table with what it held after the last step. Loading a grade starts
// a new history.
#pragma once

#include "scores/GridUndo.h"

#include <QUndoStack>
#include <functional>
#include <optional>

class RosterHistory
{
public:
    explicit RosterHistory(GridModel &table);

    // The table was filled anew (a grade or year opened): nothing to take back.
    void reset();
    // The table changed; outside record() that is one typed cell.
    void tableChanged();
    // Runs a command that may change many cells as one step of its kind.
    template <class Command> void record(const std::function<void()> &change)
    {
        m_recording = true;
        change();
        m_recording = false;
        push<Command>();
    }
    bool canUndo() const { return m_stack.canUndo(); }
    void undo();
    void redo();

private:
    template <class Command> void push()
    {
        CellChanges changes = m_shown->changesIn(m_table);
        if (!changes.empty())
            m_stack.push(new Command(std::move(changes), applier()));
        remember();
    }
    void remember();
    ApplyCells applier();

    GridModel &m_table;
    std::optional<GridSnapshot> m_shown;
    QUndoStack m_stack;
    bool m_recording = false;
};
