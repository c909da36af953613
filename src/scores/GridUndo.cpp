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
    const auto *next = static_cast<const TypedCellCommand *>(other);
    const CellChange &mine = m_changes.front();
    const CellChange &theirs = next->m_changes.front();
    if (!m_entryOpen || !next->m_continues || mine.column != theirs.column ||
        mine.row != theirs.row || mine.after != theirs.before)
        return false;
    m_changes.front().after = theirs.after;
    m_entryOpen = next->m_entryOpen;
    return true;
}

EditCommand::EditCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("入力"), std::move(changes), std::move(apply))
{}

PaletteCommand::PaletteCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("性別"), std::move(changes), std::move(apply))
{}

NumberFillCommand::NumberFillCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("番号埋込"), std::move(changes), std::move(apply))
{}

PasteCommand::PasteCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("貼り付け"), std::move(changes), std::move(apply))
{}

CutCommand::CutCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("切り取り"), std::move(changes), std::move(apply))
{}

DeleteCommand::DeleteCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("削除"), std::move(changes), std::move(apply))
{}

FillCommand::FillCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("一括入力"), std::move(changes), std::move(apply))
{}

ImportCommand::ImportCommand(CellChanges changes, ApplyCells apply)
    : GridChangeCommand(QStringLiteral("テキスト読込"), std::move(changes), std::move(apply))
{}
