// The input half of the score entry: keys, cursor advance, edit commands, mouse
// selection and find.
#include "scores/ScoreEntry.h"

#include "data/Session.h"
#include "platform/Prompter.h"
#include "scores/GridHelpers.h"
#include "scores/ScoreCells.h"

#include <algorithm>
#include <limits>

using namespace scorecells;

namespace {

// Score cells lie between FirstSubjectColumn and LastSubjectColumn inclusive. The number and name
// columns fall outside, so typing, the cursor advance and header selection leave them alone.
bool isSubjectColumn(int column)
{
    return column >= FirstSubjectColumn && column <= LastSubjectColumn;
}

} // namespace

// Returns true after a beep when editable() forbids editing, so each edit command can return at
// once. Returns false when the edit may go ahead.
bool ScoreEntry::refuseEdit()
{
    if (editable())
        return false;
    m_prompter.beep();
    return true;
}

// The cell and the pending state are taken before typeKey. A finished entry moves the cursor, and
// recordTyping must compare the cell that was typed into, not the one the cursor lands on.
void ScoreEntry::keyPress(QChar ch)
{
    const int column = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    const QString before = m_grid.cell(column, row);
    const bool continuing = m_pendingDigit;
    typeKey(ch);
    recordTyping(column, row, before, continuing);
    journalChanges();
}

// No undo step is pushed when the key left the cell as it was, for example a refused key or a
// letter. continuing says that this key ends an entry an earlier key opened.
void ScoreEntry::recordTyping(int column, int row, const QString &before, bool continuing)
{
    const QString &after = m_grid.cell(column, row);
    if (after == before)
        return;
    // A first digit opens the entry; its second digit (or the "." of 100) closes it,
    // and Ctrl+Z then takes back the whole score.
    const bool entryOpen =
        m_pendingDigit && m_grid.currentColumn() == column && m_grid.currentRow() == row;
    // entryOpen holds only while a digit still waits on this same cell. After completeEntry the
    // pending flag is cleared and the cursor has usually moved on.
    m_undo.push(
        new TypedCellCommand({column, row, before, after}, continuing, entryOpen, applier()));
}

ApplyCells ScoreEntry::applier()
{
    // Every undo command is given this lambda, so undo and redo write through applyCells rather
    // than into the grid directly.
    return [this](const CellChanges &changes, bool back) { applyCells(changes, back); };
}

// back picks each change's before text (undo) or its after text (redo). The GridUpdate's scope
// closes before the cursor is moved.
void ScoreEntry::applyCells(const CellChanges &changes, bool back)
{
    {
        const GridUpdate update(m_grid);
        for (const CellChange &change : changes)
            m_grid.setCell(change.column, change.row, back ? change.before : change.after);
    }
    // A restored cell is never continued by a digit that was pending before the undo. The next key
    // starts a fresh entry.
    m_pendingDigit = false;
    if (!changes.empty())
        m_grid.setCurrent(changes.front().column, changes.front().row);
    // The journal follows the grid, so a crash after an undo restores what shows.
    journalChanges();
}

void ScoreEntry::undo()
{
    if (!refuseEdit())
        m_undo.undo();
}

void ScoreEntry::redo()
{
    if (!refuseEdit())
        m_undo.redo();
}

GridSnapshot ScoreEntry::scoreSnapshot() const
{
    // Covers the score columns of every slot row, not just the selection, so whatever the command
    // touches is captured. record keeps only the cells that differ.
    return GridSnapshot(m_grid, {FirstSubjectColumn, 1, LastSubjectColumn, slotRows()});
}

void ScoreEntry::recordImport(const GridSnapshot &before)
{
    // The caller takes scoreSnapshot() before importing. An import that changed nothing pushes no
    // step, because record skips empty changes.
    record<ImportCommand>(before);
}

void ScoreEntry::typeKey(QChar ch)
{
    if (refuseEdit())
        return;
    const int column = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    // Keys on the number or name column, or on header row 0, do nothing.
    if (!isSubjectColumn(column) || row < 1)
        return;
    const QString &text = m_grid.cell(column, row);
    // A digit pending in front of a cell that holds no number (the cursor was moved
    // onto "欠" by mouse or Tab) cannot be continued: the key starts a fresh entry.
    if (m_pendingDigit && !integerOf(text))
        m_pendingDigit = false;

    // "." stands for the zeros of 100. With nothing pending it writes "10" and waits. A second "."
    // multiplies the pending value by ten, so ".." gives 100. A pending "7" followed by "." gives
    // 70.
    if (ch == QLatin1Char('.')) {
        if (m_pendingDigit) {
            long long tenfold = 0;
            if (__builtin_mul_overflow(*integerOf(text), 10LL, &tenfold)) {
                m_grid.setCell(column, row, QStringLiteral("10"));
                return;
            }
            m_grid.setCell(column, row, QString::number(tenfold));
            m_pendingDigit = false;
            completeEntry();
        } else {
            m_grid.setCell(column, row, QStringLiteral("10"));
            m_pendingDigit = true;
        }
    } else if (ch == QLatin1Char('-')) {
        // "-" marks the student absent and moves on. The pending flag is cleared after the
        // advance, so the next cell starts fresh.
        m_grid.setCell(column, row, QStringLiteral("欠"));
        advanceCursor();
        m_pendingDigit = false;
    } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
        // A pending "7" followed by "5" becomes "75". Without a pending digit the key replaces the
        // cell's text.
        m_grid.setCell(column, row, m_pendingDigit ? text + ch : QString(ch));
        completeEntry();
    }
}

// One character keeps the entry open for a second digit. Two or more characters end it and move
// the cursor on.
void ScoreEntry::completeEntry()
{
    const int column = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    const QString text = m_grid.cell(column, row);
    if (text.size() < 2) {
        m_pendingDigit = true;
        return;
    }
    m_pendingDigit = false;
    // "08" is stored as "8"; a cell already in that form is left alone, so the key
    // announces one change, not two.
    if (const auto value = integerOf(text); value && QString::number(*value) != text)
        m_grid.setCell(column, row, QString::number(*value));
    advanceCursor();
}

// The arrow keys only abandon a pending digit. Backspace empties the current cell, and Delete
// moves to the next cell, each only when the selection is a single cell. The undo step never
// continues an entry.
void ScoreEntry::keyRelease(ReleasedKey key)
{
    if (refuseEdit())
        return;
    const bool oneCell = m_grid.selection().isSingleCell();
    const int column = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    const QString before = m_grid.cell(column, row);
    switch (key) {
    case ReleasedKey::Up:
    case ReleasedKey::Down:
    case ReleasedKey::Left:
    case ReleasedKey::Right:
        m_pendingDigit = false;
        break;
    case ReleasedKey::Backspace:
        if (oneCell)
            m_grid.setCell(m_grid.currentColumn(), m_grid.currentRow(), QString());
        break;
    case ReleasedKey::Delete:
        if (oneCell)
            advanceCursor();
        break;
    case ReleasedKey::Other:
        break;
    }
    recordTyping(column, row, before, false);
    journalChanges();
}

bool ScoreEntry::rowHoldsStudent(int row) const
{
    // Row r is slot r. Rows outside 1..slotRows() count as empty, which also keeps the Students
    // index in range.
    return row >= 1 && row <= slotRows() && m_session.Students[static_cast<size_t>(row)].inUse();
}

std::optional<int> ScoreEntry::firstTestedSubject(int after) const
{
    // Subjects are numbered 1..sheet::Subjects. Passing 0 yields the first tested subject.
    for (int subject = after + 1; subject <= sheet::Subjects; ++subject)
        if (!subjectUntested(subject))
            return subject;
    return std::nullopt;
}

bool ScoreEntry::advanceCursor()
{
    if (!isSubjectColumn(m_grid.currentColumn()))
        return false;
    // A nonzero EntryDirection moves across the row's subjects; zero moves down the column.
    return m_session.EntryDirection ? advanceHorizontally() : advanceVertically();
}

// Moves to the next tested subject in the same row. At the row's end it moves to the first tested
// subject of the next row holding a student. It returns false, leaving the cursor where it is,
// after the last student or when every subject is untested.
bool ScoreEntry::advanceHorizontally()
{
    const int subject = subjectOfColumn(m_grid.currentColumn());
    const int row = m_grid.currentRow();
    if (const auto next = firstTestedSubject(subject)) {
        m_grid.setCurrent(columnOfSubject(*next), row);
        return true;
    }
    const auto first = firstTestedSubject(0);
    int nextRow = row + 1;
    while (nextRow <= slotRows() && !rowHoldsStudent(nextRow))
        ++nextRow;
    if (!first || nextRow > slotRows())
        return false;
    m_grid.setCurrent(columnOfSubject(*first), nextRow);
    return true;
}

// Moves down to the next student row. After the last one it goes to the first student row in the
// next tested subject's column. It returns false after the last tested subject.
bool ScoreEntry::advanceVertically()
{
    const int subject = subjectOfColumn(m_grid.currentColumn());
    const int row = m_grid.currentRow();
    for (int next = row + 1; next <= slotRows(); ++next) {
        if (rowHoldsStudent(next)) {
            m_grid.setCurrent(m_grid.currentColumn(), next);
            return true;
        }
    }
    // Past the last student: the first student of the next tested subject. A grade
    // without any student ends here instead of searching for ever.
    int firstRow = 1;
    while (firstRow <= slotRows() && !rowHoldsStudent(firstRow))
        ++firstRow;
    const auto nextSubject = firstTestedSubject(subject);
    if (firstRow > slotRows() || !nextSubject)
        return false;
    m_grid.setCurrent(columnOfSubject(*nextSubject), firstRow);
    return true;
}

void ScoreEntry::fillSelection(FillKind kind)
{
    if (refuseEdit())
        return;
    // FillKind::Blank leaves text empty, so the cells are cleared.
    QString text;
    if (kind == FillKind::Absent)
        text = QStringLiteral("欠");
    else if (kind == FillKind::Hundred)
        text = QStringLiteral("100");
    const GridRect s = m_grid.selection();
    const GridSnapshot before(m_grid, s);
    {
        const GridUpdate update(m_grid);
        for (int row = s.top; row <= s.bottom; ++row)
            for (int column = s.left; column <= s.right; ++column)
                m_grid.setCell(column, row, text);
    }
    m_pendingDigit = false;
    record<FillCommand>(before);
    journalChanges();
}

void ScoreEntry::deleteSelection()
{
    if (refuseEdit())
        return;
    const GridSnapshot before = scoreSnapshot();
    clearSelection(m_grid);
    m_pendingDigit = false;
    record<DeleteCommand>(before);
    journalChanges();
}

void ScoreEntry::cut()
{
    if (refuseEdit())
        return;
    const GridSnapshot before = scoreSnapshot();
    cutSelection(m_grid);
    m_pendingDigit = false;
    record<CutCommand>(before);
    journalChanges();
}

void ScoreEntry::paste()
{
    if (refuseEdit())
        return;
    const GridSnapshot before = scoreSnapshot();
    ::paste(m_grid);
    m_pendingDigit = false;
    record<PasteCommand>(before);
    journalChanges();
}

void ScoreEntry::copy() const
{
    // Copying changes nothing, so it is not subject to refuseEdit.
    copySelection(m_grid);
}

void ScoreEntry::selectAll()
{
    // Only the score cells are selected; the number and name columns are not.
    m_grid.setSelection({FirstSubjectColumn, 1, LastSubjectColumn, slotRows()});
}

// A plain press selects the whole column and makes it the anchor. A Shift press during column
// selection extends from the anchor and keeps the rows: anchor 5 with a Shift press on 3 selects
// columns 3..5.
void ScoreEntry::headerLeftPress(int column, bool shift)
{
    if (!isSubjectColumn(column))
        return;
    m_headerDrag = true;
    if (m_columnSelect && shift) {
        const GridRect s = m_grid.selection();
        m_grid.setSelection(
            {std::min(m_anchorColumn, column), s.top, std::max(m_anchorColumn, column), s.bottom});
        return;
    }
    m_columnSelect = true;
    m_anchorColumn = column;
    m_grid.setSelection({column, 1, column, slotRows()});
}

void ScoreEntry::mouseMovedOver(int column)
{
    // Only a drag begun by a header press extends the selection; leftReleased ends the drag.
    if (!m_columnSelect || !m_headerDrag || !isSubjectColumn(column))
        return;
    const GridRect s = m_grid.selection();
    m_grid.setSelection(
        {std::min(m_anchorColumn, column), s.top, std::max(m_anchorColumn, column), s.bottom});
}

void ScoreEntry::middlePressed()
{
    // Ends column selection, so a later Shift press starts a new anchor instead of extending.
    m_columnSelect = false;
    m_headerDrag = false;
}

// On the header, the menu opens only inside the selected columns. A right press on a score cell
// outside the selection moves the cursor there. Inside the selection the cursor stays, so the menu
// works on the whole selection.
bool ScoreEntry::rightPress(int column, int row)
{
    m_columnSelect = false;
    m_headerDrag = false;
    const GridRect s = m_grid.selection();
    if (row == 0)
        return column >= s.left && column <= s.right;
    if (isSubjectColumn(column) && row >= 1 && !s.contains(column, row))
        m_grid.setCurrent(column, row);
    return true;
}

std::optional<int> ScoreEntry::find(const QString &text)
{
    const int rows = slotRows();
    std::optional<int> hit;
    const auto number = integerOf(text);
    // A positive number without a leading "+" is taken as a student number; anything else is
    // searched in the names. Valid numbers run from 101 to 100 × the grade's class count +
    // ClassMax, so 3 classes with ClassMax 40 allow 101..340.
    if (number && *number > 0 && !text.trimmed().startsWith(QLatin1Char('+'))) {
        const long long lowest = 101;
        const long long highest =
            100LL * m_session.ClassCount[m_session.EditGrade] + m_session.ClassMax;
        if (*number < lowest || *number > highest) {
            m_prompter.message(QStringLiteral("検索できるのは、番号と氏名だけです。"));
            return std::nullopt;
        }
        for (int row = 1; row <= rows && !hit; ++row)
            if (integerOf(m_grid.cell(NumberColumn, row)) == number)
                hit = row;
    } else {
        // The name search starts below the current row, so repeating it finds the next match. It
        // does not wrap past the last row.
        for (int row = m_grid.currentRow() + 1; row <= rows && !hit; ++row)
            if (m_grid.cell(NameColumn, row).contains(text))
                hit = row;
    }
    if (hit)
        m_grid.setCurrent(FirstSubjectColumn, *hit);
    return hit;
}
