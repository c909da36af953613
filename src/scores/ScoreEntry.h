// Everything the score entry form does that a test can check without a window: the
// grid of one grade and test, opening and switching grades and tests with their save
// moments, two-digit key entry, the cursor advance, selection by header clicks, the
// edit commands with their refusals on a locked or hidden sheet, and find.
#pragma once

#include "data/GradeLock.h"
#include "data/Presence.h"
#include "data/SharedSave.h"
#include "data/StudentRecord.h"
#include "scores/GridModel.h"
#include "scores/GridUndo.h"

#include <QString>
#include <QUndoStack>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct Session;
struct StudentRecord;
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
    // Saves the grade in use first; a save that fails keeps the grade (and the typing)
    // and returns false.
    bool switchGrade(int grade);
    // Stores and writes before the change; false when the change is refused.
    bool changeTest(int test);
    // Store the grid and write the score file, as the print buttons and "開く" do.
    // False when the file could not be written (the teacher has been told why).
    bool storeAndWrite();
    // 保存: the score file and sheet.dat written at once. False when the sheet is hidden
    // or read-only, or a write failed (the failure has been shown).
    bool save();
    // Score cells of every test (the grid's typing included) that differ from the
    // score file as last read or written: what a crash would cost without the journal.
    int unsavedScores() const;
    // Takes the other computers' saves into the grid (cells not changed here), as the
    // window does on a timer and when it gets the focus. True when anything came in.
    bool refreshFromOthers();
    // A first digit is waiting for its second.
    bool typingUnderWay() const { return m_pendingDigit; }
    // Who decides the cells another computer saved with other values; without one the
    // teacher is asked once for all of them through the prompter.
    // "101 岡田　陽翔　数学　１学期 中間": the cell of a conflict, for the teacher.
    QString describeConflict(const sharedsave::Conflict &conflict) const;
    void setConflictChooser(sharedsave::ConflictChooser choose)
    {
        m_chooseConflicts = std::move(choose);
    }
    // sheet.dat of the grade, unless it is open read-only.
    bool writeSheetData();
    // The save step of closing the form; the grade's lock goes with it. False when
    // something could not be saved: the form then stays open with its typing.
    bool closeForm();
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

    // Ctrl+Z / Ctrl+Y: the grid's changes since it was filled from the sheet (a typed
    // score, a paste, a delete, a fill, an import), one step each. The steps go with
    // a test or grade switch and a reload, which fill the grid anew.
    bool canUndo() const { return m_undo.canUndo(); }
    void undo();
    void redo();
    const QUndoStack &undoStack() const { return m_undo; }
    // The score cells as they are, and the undo step of an import that changed them.
    GridSnapshot scoreSnapshot() const;
    void recordImport(const GridSnapshot &before);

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
    // The scores as the score file holds them, after reading or writing it.
    void rememberSavedScores(const std::vector<StudentRecord> &records);
    // A journal left by a session that ended without saving is offered for restoring.
    void offerRecovery();
    // Says once per window that typing is not being journaled.
    void tellJournalFailed();
    bool askAboutConflicts(QList<sharedsave::Conflict> &conflicts);
    // The text a score cell of the test shows for the sheet as it is.
    QString sheetScoreText(int row, int subject) const;
    // Puts the sheet's scores of the test into the cells that show another value.
    void showSheetScores();
    void rebaseJournal();
    // Reads who else has the grade open, for the status line.
    void updateOthers();
    void typeKey(QChar ch);
    // The undo step of a key that changed the cell (column, row).
    void recordTyping(int column, int row, const QString &before, bool continuing);
    template <class Command> void record(const GridSnapshot &before)
    {
        CellChanges changes = before.changesIn(m_grid);
        if (!changes.empty())
            m_undo.push(new Command(std::move(changes), applier()));
    }
    ApplyCells applier();
    void applyCells(const CellChanges &changes, bool back);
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
    // The unsaved count of the status line, kept the same way: the other tests are
    // counted again only when the scores in memory or the saved ones change outside
    // the grid (rows = -1), the shown test only in the rows written since.
    struct UnsavedCount
    {
        std::uint64_t revision = 0;
        int rows = -1;
        int test = 0;
        int otherTests = 0;
        int shownTest = 0;
        std::vector<int> rowUnsaved; // the shown test's unsaved scores by row
    };
    mutable UnsavedCount m_unsavedCount;
    // Scores of the current test by (row - 1) * Subjects + subject - 1, as last journaled.
    std::vector<std::int16_t> m_journaled;
    bool m_journalFailureShown = false;
    Presence m_presence;
    QString m_othersText;
    sharedsave::ConflictChooser m_chooseConflicts;
    sharedsave::SheetAttributes m_sheetSeen;
    // Scores of every test as the score file holds them, by slot, test and subject.
    std::vector<std::int16_t> m_saved;
    QUndoStack m_undo;
};
