// Everything the score entry form does that a test can check without a window: the
// grid of one grade and test, opening and switching grades and tests with their save
// moments, two-digit key entry, the cursor advance, selection by header clicks, the
// edit commands with their refusals on a locked or hidden sheet, and find.
#pragma once

#include "data/GradeLock.h"
#include "data/StudentRecord.h"
#include "scores/GridModel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct Session;
class Prompter;

class ScoreEntry
{
public:
    enum class OpenMoment { Creation, Reopen, GradeSwitch };
    enum class ReleasedKey { Up, Down, Left, Right, Backspace, Delete, Other };
    enum class FillKind { Blank, Absent, Hundred };

    ScoreEntry(Session &session, Prompter &prompter);

    GridModel &grid() { return m_grid; }
    const GridModel &grid() const { return m_grid; }
    // Student rows of the grid: rows 1..slotRows() are slots 1..slotRows().
    int slotRows() const;

    // The grade last used with this password becomes current; the grid gets its columns.
    void prepare();
    // Reads the grade's score file (and at creation and reopening its sheet data), asks
    // to own an unowned file, and fills the grid.
    void openGrade(OpenMoment moment);
    void switchGrade(int grade);
    // Stores and writes before the change; false when the change is refused.
    bool changeTest(int test);
    // Store the grid and write the score file, as the print buttons and "開く" do.
    void storeAndWrite();
    // sheet.dat of the grade, unless it is open read-only.
    void writeSheetData();
    // The save step of closing the form; the grade's lock goes with it.
    void closeForm();
    // Another program holds the grade: nothing here is ever written.
    bool readOnly() const { return m_lock.readOnly(); }
    // Why nothing is saved while read-only, naming who holds the grade.
    QString saveRefusedMessage() const { return m_lock.saveRefusedMessage(); }
    // Discards typing since the last store by reading the file again.
    bool reload();
    // The grid or the sheet holds scores the score file does not have yet.
    bool holdsUnsavedScores() const;
    // Appends every score cell changed since the last call to the crash-recovery
    // journal beside the score file. Every edit command calls it; a form that puts
    // scores into the grid by other means calls it after.
    void journalChanges();

    void storeGrid();
    void fillScores();

    QString title() const;
    bool scoresHidden() const { return m_scoresHidden; }
    // Why the scores are hidden, for the status line; empty when they show.
    QString hiddenReason() const { return m_scoresHidden ? m_hiddenReason : QString(); }
    // The status line: the student and subject of the cursor, how many scores of this
    // test are entered, and the lock or the reason the sheet is hidden.
    QString statusText() const;
    bool locked() const;
    // Typing, the fill buttons, cut, paste and delete are allowed.
    bool editable() const;
    bool tabMovesBetweenCells() const { return editable(); }
    bool pendingDigit() const { return m_pendingDigit; }
    // A first digit waiting for its second is not continued into a cell that changed
    // under it (an import): the next digit starts a new entry.
    void dropPendingDigit() { m_pendingDigit = false; }
    bool subjectUntested(int subject) const;
    int currentTest() const;

    void keyPress(QChar ch);
    void keyRelease(ReleasedKey key);
    // Moves to the next cell to type into; false when there is none.
    bool advanceCursor();

    void fillSelection(FillKind kind);
    void deleteSelection();
    void cut();
    void paste();
    void copy() const;
    void selectAll();

    void headerLeftPress(int column, bool shift);
    void mouseMovedOver(int column);
    void leftReleased() { m_headerDrag = false; }
    void middlePressed();
    // Right button on (column, row); row 0 is the header. False when the pop-up menu
    // must not open.
    bool rightPress(int column, int row);

    // The row of the student found, made current; nothing when none (or after the
    // message about a number out of range).
    std::optional<int> find(const QString &text);

private:
    // Reads sheet.dat and says which of its values were not usable.
    void readSheetDataTelling();
    // Typing is journaled only where this password may write the score file.
    bool journalAllowed() const;
    // The grid's scores as the journal has them: after filling the grid from the sheet.
    void rememberJournaledScores();
    // A journal left by a session that ended without saving is offered for restoring.
    void offerRecovery();
    void typeKey(QChar ch);
    static QString firstLine(const QString &message);
    bool refuseEdit();
    void resizeGrid();
    void fillFixedColumns();
    void blankScores();
    void askToOwnFile();
    void completeEntry();
    bool advanceHorizontally();
    bool advanceVertically();
    bool rowHoldsStudent(int row) const;
    // Scores entered and possible for the status line. Only rows written since the
    // last count are counted again (every change of the slots' students rewrites their
    // rows); everything, when the slots or the untested subjects changed.
    std::pair<int, int> enteredScores() const;
    std::optional<int> firstTestedSubject(int after) const;

    Session &m_session;
    Prompter &m_prompter;
    GridModel m_grid;
    GradeLock m_lock;
    bool m_scoresHidden = false;
    QString m_hiddenReason;
    bool m_pendingDigit = false;
    bool m_columnSelect = false;
    bool m_headerDrag = false;
    int m_anchorColumn = 0;
    struct EnteredCount
    {
        std::uint64_t revision = 0;
        int rows = -1;
        std::array<bool, sheet::Subjects + 1> untested{};
        // By row: the scores entered, or -1 where the slot holds no student.
        std::vector<int> rowEntered;
        int entered = 0;
        int possible = 0;
    };
    mutable EnteredCount m_enteredCount;
    // Scores of the current test by (row - 1) * Subjects + subject - 1, as last journaled.
    std::vector<std::int16_t> m_journaled;
};
