/*
 * Runs the score entry form: it opens one grade's score file into the session, shows one test's
 * scores for every slot in the grid, and turns typed cells back into stored scores. Opening a
 * grade sets the file lock and presence, decides whether scores may be shown, fills the fixed and
 * score columns, then takes baselines for the journal and the unsaved count. storeGrid copies the
 * grid into the session, and storeAndWrite saves through the shared save, which merges another
 * computer's saves back into the grid. Typing reaches the crash journal through the grid's
 * written-cell list, and offerRecovery replays a journal when a grade opens. The entered and
 * unsaved counters recount only rows whose revision moved.
 */
#include "scores/ScoreEntry.h"

#include "data/Presence.h"
#include "data/ScoreFile.h"
#include "data/ScoreJournal.h"
#include "data/Session.h"
#include "data/SharedSave.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "scores/GridHelpers.h"
#include "scores/ScoreCells.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

using namespace scorecells;

ScoreEntry::ScoreEntry(Session &session, Prompter &prompter)
    : m_session(session), m_prompter(prompter)
{
    // A header row plus one slot row. The number, sex and name columns and the header row are
    // fixed, so the selection can only reach subject cells.
    m_grid.setSize(ColumnCount, 2);
    m_grid.setFixed(FirstSubjectColumn, 1);
    m_grid.setDefaultRowHeight(18);
}

int ScoreEntry::slotRows() const
{
    // Row r shows slot r for r from 1 to this count; row 0 holds the headings.
    return std::min(m_session.slotCount(), sheet::MaxSlots);
}

int ScoreEntry::currentTest() const
{
    return std::clamp(m_session.TestNo, 1, sheet::Tests);
}

void ScoreEntry::prepare()
{
    const int slot = m_session.LoginSlot;
    // Only a login slot from 1 to PasswordSlots with a stored grade of 1..3 picks the grade;
    // otherwise EditGrade stays as it was.
    if (slot >= 1 && slot <= PasswordSlots) {
        const int grade = m_session.UseGrade[static_cast<size_t>(slot)];
        if (grade >= 1 && grade <= 3)
            m_session.EditGrade = static_cast<std::uint8_t>(grade);
    }
    // One width per column, 12 in all, matching ColumnCount.
    static const QList<int> widths{32, 24, 124, 32, 32, 32, 32, 32, 32, 32, 32, 32};
    setColumnWidthsAndTitles(m_grid, widths, columnTitles());
}

QString ScoreEntry::title() const
{
    return QStringLiteral("素点入力 【%1年度】   第%2学年")
        .arg(m_session.EditYear)
        .arg(m_session.EditGrade);
}

void ScoreEntry::readSheetDataTelling()
{
    QString warning;
    ReadSheetData(m_session, &warning);
    m_sheetSeen = sharedsave::SheetAttributes::of(m_session);
    if (!warning.isEmpty())
        m_prompter.message(warning);
}

bool ScoreEntry::locked() const
{
    // A test counts as locked only when its lock text is exactly "lock".
    return m_session.TestLock[static_cast<size_t>(currentTest())] == "lock";
}

bool ScoreEntry::editable() const
{
    // The supervisor may look at every sheet, but nothing typed would ever be saved.
    return !m_scoresHidden && !locked() && !m_session.isSupervisor() && !readOnly();
}

bool ScoreEntry::subjectUntested(int subject) const
{
    if (subject < 1 || subject > sheet::Subjects)
        return false;
    return m_session
               .UntestedMark[static_cast<size_t>(currentTest())][static_cast<size_t>(subject)] ==
           NotTestedMark();
}

void ScoreEntry::resizeGrid()
{
    // The headings are written inside one update; setSize itself still sends its whole-grid notice
    // at once.
    const GridUpdate update(m_grid);
    m_grid.setSize(ColumnCount, slotRows() + 1);
    for (int c = 0; c < ColumnCount; ++c)
        m_grid.setCell(c, 0, columnTitles()[c]);
    m_grid.setCurrent(FirstSubjectColumn, 1);
}

void ScoreEntry::openGrade(OpenMoment moment)
{
    // The file read may bring other students into the slots: counted again from scratch.
    m_enteredCount = EnteredCount{};
    m_unsavedCount = UnsavedCount{};
    BuildScorePath(m_session);
    resizeGrid();
    bool access = OpenScoreFile(m_session, m_prompter, u"score");
    // The scores as just read become the baseline that unsavedScores compares against.
    rememberSavedScores(m_session.StudentsLoaded);
    const int rows = slotRows();
    const bool missing = !QFileInfo::exists(m_session.GradePath + m_session.ScoreFileName);
    // Without a file there is nothing to lock. Presence is entered only while the lock allows
    // writing.
    if (missing) {
        m_lock.release();
        m_presence.leave();
    } else {
        m_lock.share(ScoreFilePath(m_session), m_prompter);
        if (!m_lock.readOnly())
            m_presence.enter(ScoreFilePath(m_session));
        else
            m_presence.leave();
    }
    updateOthers();
    m_hiddenReason.clear();
    // The branches run in order, and only the first one that matches decides access and the reason
    // shown in the status line.
    if (missing || !m_session.OpenRefusal.isEmpty()) {
        // The teacher declined to create the file, or it could not be read: what is
        // in memory belongs to the grade opened before and must neither show here nor
        // be written here, and there is nothing here to take ownership of.
        for (int slot = 1; slot <= rows; ++slot)
            m_session.Students[static_cast<size_t>(slot)] = StudentRecord::empty();
        m_session.StudentsLoaded = m_session.Students;
        access = false;
        m_hiddenReason =
            missing ? QStringLiteral("成績ファイルがありません") : firstLine(m_session.OpenRefusal);
    } else if (m_session.isSupervisor()) {
        // An unowned file shows its scores to the supervisor too; nothing is written.
        access = true;
    } else if (m_session.FileCode == -1 && !access && readOnly()) {
        // Owning the file would be a write.
        m_hiddenReason = m_lock.statusText();
    } else if (m_session.FileCode == -1 && !access) {
        // askToOwnFile sets ScoreAccess only on Yes, so access here follows the teacher's answer.
        askToOwnFile();
        access = m_session.ScoreAccess;
        if (!access)
            m_hiddenReason = QStringLiteral("所有の確認が取り消されました");
    } else if (!access) {
        m_hiddenReason = QStringLiteral("パスワードが一致しません");
    }
    // Filled after the slots may have been cleared, so a missing or refused file shows empty rows.
    fillFixedColumns();
    // switchGrade reads the sheet data itself before opening, so it is not read twice.
    if (moment != OpenMoment::GradeSwitch)
        readSheetDataTelling();
    m_session.TestNo = currentTest();
    m_scoresHidden = !access;
    m_pendingDigit = false;
    if (access)
        fillScores();
    else
        blankScores();
    // The journal baseline and the written-cell list start from what is now shown; offerRecovery
    // may then replace both.
    rememberJournaledScores();
    offerRecovery();
    // Commands on the stack refer to the cells of the sheet shown before.
    m_undo.clear();
}

QString ScoreEntry::firstLine(const QString &message)
{
    // Only the first line of the message, trimmed, fits the status line.
    return message.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void ScoreEntry::askToOwnFile()
{
    const QString text =
        QStringLiteral("　　　") + title() +
        QStringLiteral("\n\nこの成績データはあなたのパスワードでしか開けなくなります"
                       "\n\n　　　　　　よろしいですか？");
    if (m_prompter.ask(text, Prompter::Buttons::YesAbort) == Prompter::Answer::Yes) {
        m_session.FileCode = m_session.LoginCode;
        m_session.ScoreAccess = true;
    }
}

void ScoreEntry::fillFixedColumns()
{
    const GridUpdate update(m_grid);
    const size_t grade = m_session.EditGrade;
    for (int row = 1; row <= slotRows(); ++row) {
        const StudentRecord &student = m_session.Students[static_cast<size_t>(row)];
        // A grade above 3 or a class number of 0 or less leaves the number cell empty.
        const int number = grade <= 3 ? student.ClassNo[grade] : 0;
        m_grid.setCell(NumberColumn, row, number > 0 ? QString::number(number) : QString());
        m_grid.setCell(SexColumn, row, sexMark(student.Sex));
        m_grid.setCell(NameColumn, row, cp932::toDisplay(student.Name.toByteArray()));
    }
}

QString ScoreEntry::sheetScoreText(int row, int subject) const
{
    const StudentRecord &student = m_session.Students[static_cast<size_t>(row)];
    // Slots without a student show no scores.
    return student.inUse() ? textOfScore(student.Score[static_cast<size_t>(currentTest())]
                                                      [static_cast<size_t>(subject)])
                           : QString();
}

void ScoreEntry::fillScores()
{
    const GridUpdate update(m_grid);
    for (int row = 1; row <= slotRows(); ++row)
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            m_grid.setCell(columnOfSubject(subject), row, sheetScoreText(row, subject));
}

void ScoreEntry::blankScores()
{
    const GridUpdate update(m_grid);
    for (int row = 1; row <= slotRows(); ++row)
        for (int column = FirstSubjectColumn; column <= LastSubjectColumn; ++column)
            m_grid.setCell(column, row, QString());
}

void ScoreEntry::storeGrid()
{
    // A hidden sheet shows blank cells; storing them would wipe the scores in memory.
    if (m_scoresHidden)
        return;
    // Every save and every look at the others' saves starts here; they may change the
    // scores in memory, so the unsaved count starts again too.
    m_unsavedCount = UnsavedCount{};
    const size_t test = static_cast<size_t>(currentTest());
    for (int row = 1; row <= slotRows(); ++row) {
        StudentRecord &student = m_session.Students[static_cast<size_t>(row)];
        // Every subject of the shown test is overwritten; an empty cell stores nothing entered.
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            student.Score[test][static_cast<size_t>(subject)] =
                scoreOfText(m_grid.cell(columnOfSubject(subject), row));
    }
}

bool ScoreEntry::storeAndWrite()
{
    // Hidden or read-only sheets report success, so callers such as changeTest and closeForm can
    // go on.
    if (m_scoresHidden)
        return true;
    if (readOnly()) {
        if (holdsUnsavedScores())
            m_prompter.message(saveRefusedMessage());
        return true;
    }
    storeGrid();
    // The file as another computer may have saved it since: their scores are kept, and
    // come into this grid.
    const sharedsave::SaveResult result = sharedsave::save(
        m_session, m_prompter,
        m_chooseConflicts ? m_chooseConflicts : [this](QList<sharedsave::Conflict> &conflicts) {
            return askAboutConflicts(conflicts);
        });
    // On any other result the grid and the baselines stay as they are and the caller stops.
    if (result != sharedsave::SaveResult::Saved && result != sharedsave::SaveResult::Unchanged)
        return false;
    // Scores merged in from another computer's save reach the grid, then become the new saved
    // baseline.
    showSheetScores();
    rememberSavedScores(m_session.StudentsLoaded);
    // Once the file holds everything, the journal has nothing left to keep.
    if (journalAllowed())
        journal::remove(ScoreFilePath(m_session));
    return true;
}

QString ScoreEntry::describeConflict(const sharedsave::Conflict &c) const
{
    const StudentRecord &student = m_session.Students[size_t(c.slot)];
    return QStringLiteral("%1 %2　%3　%4")
        .arg(student.ClassNo[m_session.EditGrade])
        .arg(cp932::toDisplay(student.Name.toByteArray()).trimmed(),
             columnTitles()[columnOfSubject(c.subject)],
             cp932::toDisplay(m_session.TestName[size_t(c.test)]).trimmed());
}

bool ScoreEntry::askAboutConflicts(QList<sharedsave::Conflict> &conflicts)
{
    const QString saver = sharedsave::saverText(ScoreFilePath(m_session));
    QStringList lines;
    for (const sharedsave::Conflict &c : std::as_const(conflicts)) {
        // At most 10 conflicts are listed. With 13, the list shows 10 lines followed by "ほかに 3 件".
        if (lines.size() == 10) {
            lines << QStringLiteral("ほかに %1 件").arg(conflicts.size() - 10);
            break;
        }
        lines << QStringLiteral("%1：この画面 %2 ／ ファイル %3")
                     .arg(describeConflict(c), textOfScore(c.mine), textOfScore(c.theirs));
    }
    const QString question =
        QStringLiteral("次の %1 件の点数は、%2 も別の値で保存しています。\n\n")
            .arg(conflicts.size())
            .arg(saver) +
        lines.join(QLatin1Char('\n')) +
        QStringLiteral("\n\nこの画面の値で保存しますか？\n（いいえ：ファイルの値を残します）");
    const bool mine =
        m_prompter.askSafely(question, Prompter::Buttons::YesNo) == Prompter::Answer::Yes;
    // A single answer applies to every conflict. The function always returns true.
    for (sharedsave::Conflict &c : conflicts)
        c.keepMine = mine;
    return true;
}

void ScoreEntry::showSheetScores()
{
    if (m_scoresHidden)
        return;
    for (int row = 1; row <= slotRows(); ++row)
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            const QString text = sheetScoreText(row, subject);
            // Only differing cells are written, so unchanged rows keep their revision and the
            // counters skip them.
            if (m_grid.cell(columnOfSubject(subject), row) != text)
                m_grid.setCell(columnOfSubject(subject), row, text);
        }
    // The grid now matches the session, so the journal baseline starts again from it.
    rememberJournaledScores();
}

bool ScoreEntry::refreshFromOthers()
{
    updateOthers();
    // A first digit that still waits for its second is not stored half-typed.
    if (m_scoresHidden || readOnly() || m_pendingDigit)
        return false;
    // Typing goes into the session first, so the refresh merges it with the file.
    storeGrid();
    if (!sharedsave::refresh(m_session))
        return false;
    showSheetScores();
    rememberSavedScores(m_session.StudentsLoaded);
    rebaseJournal();
    return true;
}

void ScoreEntry::rebaseJournal()
{
    // The journal applies to one state of the file: after another computer's save its
    // entries are written again against the file as it is now.
    if (!journalAllowed())
        return;
    const QString scoreFile = ScoreFilePath(m_session);
    journal::remove(scoreFile);
    // Journal entries are written for every test of every slot whose score differs from the saved
    // baseline, not only for the shown test.
    for (int slot = 1; slot <= slotRows(); ++slot) {
        const StudentRecord &now = m_session.Students[size_t(slot)];
        const StudentRecord &saved = m_session.StudentsLoaded[size_t(slot)];
        for (int test = 1; test <= sheet::Tests; ++test)
            for (int subject = 1; subject <= sheet::Subjects; ++subject) {
                const std::int16_t value = now.Score[size_t(test)][size_t(subject)];
                if (value != saved.Score[size_t(test)][size_t(subject)] &&
                    !journal::append(scoreFile, m_session.FileCode,
                                     journal::Entry{test, slot, subject, value}))
                    tellJournalFailed();
            }
    }
}

void ScoreEntry::updateOthers()
{
    const bool open = QFileInfo::exists(ScoreFilePath(m_session));
    m_othersText = open ? Presence::othersText(ScoreFilePath(m_session)) : QString();
    // Presence is renewed on each call, whether or not the file exists.
    m_presence.renew();
}

bool ScoreEntry::save()
{
    if (m_scoresHidden)
        return false;
    if (readOnly()) {
        m_prompter.message(saveRefusedMessage());
        return false;
    }
    if (!storeAndWrite())
        return false;
    const bool sheetWritten = writeSheetData();
    // Success needs both the sheet data written and no unsaved score left.
    return sheetWritten && unsavedScores() == 0;
}

namespace {

size_t savedIndex(int slot, int test, int subject)
{
    // Flat index, slot first, then test, then subject, all counted from 1. Slot 2, test 1, subject
    // 3 gives (1 × Tests + 0) × Subjects + 2.
    return (static_cast<size_t>(slot - 1) * sheet::Tests + static_cast<size_t>(test - 1)) *
               sheet::Subjects +
           static_cast<size_t>(subject - 1);
}

} // namespace

void ScoreEntry::rememberSavedScores(const std::vector<StudentRecord> &records)
{
    m_unsavedCount = UnsavedCount{};
    // Index 0 of the records is not a slot, so at most size − 1 slots are taken.
    const int rows = std::min(slotRows(), int(records.size()) - 1);
    // savedIndex(rows + 1, 1, 1) equals rows × Tests × Subjects, the size for slots 1..rows; with
    // no rows it is 0.
    m_saved.assign(savedIndex(std::max(rows, 0) + 1, 1, 1), 0);
    for (int slot = 1; slot <= rows; ++slot)
        for (int test = 1; test <= sheet::Tests; ++test)
            for (int subject = 1; subject <= sheet::Subjects; ++subject)
                m_saved[savedIndex(slot, test, subject)] =
                    records[static_cast<size_t>(slot)]
                        .Score[static_cast<size_t>(test)][static_cast<size_t>(subject)];
}

int ScoreEntry::unsavedScores() const
{
    if (m_scoresHidden)
        return 0;
    // The status line asks after every key: the sheet holds 135 000 scores, a key
    // changes one row of them.
    UnsavedCount &count = m_unsavedCount;
    // The rows are limited to those the baseline holds.
    const int rows = std::min(slotRows(), int(m_saved.size() / (sheet::Tests * sheet::Subjects)));
    const int shownTest = currentTest();
    // When the rows or the shown test change, the other tests are recounted in full from the
    // session. Otherwise only their earlier total is kept.
    const bool anew = rows != count.rows || shownTest != count.test;
    if (!anew && m_grid.revision() == count.revision)
        return count.otherTests + count.shownTest;
    if (anew) {
        count = UnsavedCount{};
        count.rows = rows;
        count.test = shownTest;
        count.rowUnsaved.assign(static_cast<size_t>(std::max(rows, 0)) + 1, 0);
        for (int slot = 1; slot <= rows; ++slot) {
            const StudentRecord &student = m_session.Students[static_cast<size_t>(slot)];
            for (int test = 1; test <= sheet::Tests; ++test) {
                if (test == shownTest)
                    continue;
                for (int subject = 1; subject <= sheet::Subjects; ++subject)
                    if (student.Score[static_cast<size_t>(test)][static_cast<size_t>(subject)] !=
                        m_saved[savedIndex(slot, test, subject)])
                        ++count.otherTests;
            }
        }
    }
    // The shown test is what the grid holds: its typing may not be stored yet.
    for (int slot = 1; slot <= rows; ++slot) {
        // Only rows written since the last count are recounted; after a full recount every row is.
        if (!anew && m_grid.rowRevision(slot) <= count.revision)
            continue;
        int &unsaved = count.rowUnsaved[static_cast<size_t>(slot)];
        // The row's old count comes off the total before the recount. A row that had 2 unsaved and
        // now has 3 raises the total by 1.
        count.shownTest -= unsaved;
        unsaved = 0;
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            if (scoreOfText(m_grid.cell(columnOfSubject(subject), slot)) !=
                m_saved[savedIndex(slot, shownTest, subject)])
                ++unsaved;
        count.shownTest += unsaved;
    }
    count.revision = m_grid.revision();
    return count.otherTests + count.shownTest;
}

bool ScoreEntry::journalAllowed() const
{
    // The journal is written only for a shown, writable, owned sheet whose sheet file is this
    // grade's score file.
    return !m_scoresHidden && !readOnly() && m_session.ScoreAccess && !m_session.isSupervisor() &&
           m_session.FileCode != -1 && m_session.SheetFile == ScoreFilePath(m_session);
}

void ScoreEntry::rememberJournaledScores()
{
    const int rows = slotRows();
    // Index (row − 1) × Subjects + subject − 1, one entry per slot and subject of the shown test.
    m_journaled.assign(static_cast<size_t>(rows) * sheet::Subjects, 0);
    for (int row = 1; row <= rows; ++row)
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            m_journaled[static_cast<size_t>((row - 1) * sheet::Subjects + subject - 1)] =
                scoreOfText(m_grid.cell(columnOfSubject(subject), row));
    // From here on only cells written since can differ from what is journaled.
    m_grid.rememberWrittenCells(true);
}

void ScoreEntry::journalChanges()
{
    if (!journalAllowed())
        return;
    // The cells written since the last look, in the grid's order; the rest still hold
    // what the journal knows.
    const auto written = m_grid.takeWrittenCells();
    // The rows are limited to those the baseline holds.
    const int rows = std::min(slotRows(), int(m_journaled.size() / sheet::Subjects));
    const QString scoreFile = ScoreFilePath(m_session);
    for (const auto &[column, row] : written) {
        const int subject = subjectOfColumn(column);
        // Header cells and fixed columns give a row or subject outside range and are skipped.
        if (row < 1 || row > rows || subject < 1 || subject > sheet::Subjects)
            continue;
        auto &known = m_journaled[static_cast<size_t>((row - 1) * sheet::Subjects + subject - 1)];
        const std::int16_t value = scoreOfText(m_grid.cell(column, row));
        if (value == known)
            continue;
        // A journal that cannot be written costs only the recovery, never the typing.
        if (!journal::append(scoreFile, m_session.FileCode,
                             journal::Entry{currentTest(), row, subject, value}))
            tellJournalFailed();
        // The known value moves on even when the append failed, so that cell is not appended again
        // until it changes once more.
        known = value;
    }
}

void ScoreEntry::tellJournalFailed()
{
    // After the first message, later failures are silent.
    if (m_journalFailureShown)
        return;
    m_journalFailureShown = true;
    m_prompter.message(
        QStringLiteral("入力の記録を書き込めません（ディスクの空きや書き込みの権限を確かめてくだ"
                       "さい）。\n%1\n\n入力はそのまま続けられますが、保存するまでは、"
                       "異常終了したときに復元できません。")
            .arg(QDir::toNativeSeparators(journal::pathFor(ScoreFilePath(m_session)))));
}

void ScoreEntry::offerRecovery()
{
    const QString scoreFile = ScoreFilePath(m_session);
    if (!journalAllowed() || !journal::adopt(scoreFile))
        return;
    const auto contents = journal::read(scoreFile);
    // When the owner differs, the journal is left where it is, neither set aside nor removed.
    if (contents && contents->owner != m_session.FileCode)
        return; // another password's typing is not offered here
    if (!contents) {
        const QString kept = journal::setAside(scoreFile);
        m_prompter.message(
            QStringLiteral("前回、保存されずに終了した入力の記録が壊れているため、復元できません。"
                           "\n\n記録は %1 として残しました。")
                .arg(QFileInfo(kept).fileName()));
        return;
    }
    if (!journal::baseMatches(*contents, scoreFile)) {
        const QString kept = journal::setAside(scoreFile);
        m_prompter.message(
            QStringLiteral("前回、保存されずに終了した入力がありましたが、その後に成績ファイルが"
                           "変更されているため復元しません。\n\n入力の記録は %1 として残しました。")
                .arg(QFileInfo(kept).fileName()));
        return;
    }
    // A journal whose entries change no cell is removed without asking.
    const int cells = journal::changedCells(*contents);
    if (cells == 0) {
        journal::remove(scoreFile);
        return;
    }
    const QString question =
        QStringLiteral("前回、保存されずに終了した入力が %1 件あります。復元しますか？").arg(cells);
    if (m_prompter.ask(question, Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
        // A declined recovery keeps the record aside instead of deleting it.
        journal::setAside(scoreFile);
        return;
    }
    const int rows = slotRows();
    // Entries for slots beyond the current rows are dropped.
    for (const journal::Entry &e : contents->entries)
        if (e.slot <= rows)
            m_session.Students[static_cast<size_t>(e.slot)]
                .Score[static_cast<size_t>(e.test)][static_cast<size_t>(e.subject)] = e.value;
    m_unsavedCount = UnsavedCount{};
    // The session is marked changed, so the recovered scores count as typing still to save.
    m_session.ScoreChanged = true;
    fillScores();
    rememberJournaledScores();
}

bool ScoreEntry::switchGrade(int grade)
{
    if (grade < 1 || grade > 3)
        return false;
    // Only a grade with an owner is saved first; when its typing cannot be written, the switch is
    // refused and the grade stays open.
    if (m_session.FileCode != -1) {
        // A grade whose typing could not be saved stays in use: switching would drop it.
        if (!storeAndWrite())
            return false;
        writeSheetData();
    }
    m_scoresHidden = false;
    m_session.EditGrade = static_cast<std::uint8_t>(grade);
    BuildScorePath(m_session);
    readSheetDataTelling();
    openGrade(OpenMoment::GradeSwitch);
    return true;
}

bool ScoreEntry::changeTest(int test)
{
    if (m_scoresHidden)
        return false;
    if (test < 1 || test > sheet::Tests)
        return false;
    // The grid holds only one test, so the shown test's typing is saved before another test
    // replaces it.
    if (!storeAndWrite())
        return false;
    m_session.TestNo = test;
    fillScores();
    rememberJournaledScores();
    m_undo.clear();
    return true;
}

bool ScoreEntry::writeSheetData()
{
    // Another computer's change of a test's name or lock meanwhile is kept.
    return readOnly() || sharedsave::saveSheetData(m_session, m_prompter, m_sheetSeen);
}

bool ScoreEntry::closeForm()
{
    // A sheet with no owner and hidden scores has nothing to store. A failed save keeps the form
    // open with its lock and presence.
    if ((m_session.FileCode != -1 || !m_scoresHidden) && !storeAndWrite())
        return false;
    if (!writeSheetData())
        return false;
    m_lock.release();
    m_presence.leave();
    return true;
}

bool ScoreEntry::reload()
{
    // The claim is taken before reopening, because the reopen can set FileCode back to -1 for a
    // claim that was never written to the file.
    const bool claimed = m_session.FileCode != -1 && m_session.FileCode == m_session.LoginCode &&
                         m_session.ScoreAccess;
    m_enteredCount = EnteredCount{};
    bool access = OpenScoreFile(m_session, m_prompter, u"score");
    rememberSavedScores(m_session.StudentsLoaded);
    if (!access && claimed && m_session.FileCode == -1) {
        // Owned in this session but not yet written: the claim still holds.
        m_session.FileCode = m_session.LoginCode;
        m_session.ScoreAccess = true;
        access = true;
    }
    if (m_session.isSupervisor())
        access = true;
    // A hidden sheet keeps its blank cells, its journal and its undo history.
    if (access && !m_scoresHidden) {
        fillScores();
        m_pendingDigit = false;
        // The typing was discarded on purpose: there is nothing left to recover.
        if (journalAllowed())
            journal::remove(ScoreFilePath(m_session));
        rememberJournaledScores();
        m_undo.clear();
    }
    return access;
}

bool ScoreEntry::holdsUnsavedScores() const
{
    if (m_scoresHidden)
        return false;
    // Changed sheet data counts as unsaved on its own.
    if (SheetDiffers(m_session))
        return true;
    const size_t test = static_cast<size_t>(currentTest());
    for (int row = 1; row <= slotRows(); ++row) {
        const StudentRecord &student = m_session.Students[static_cast<size_t>(row)];
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            const QString shown =
                student.inUse() ? textOfScore(student.Score[test][static_cast<size_t>(subject)])
                                : QString();
            // "08" and "8" are the same score.
            if (scoreOfText(m_grid.cell(columnOfSubject(subject), row)) != scoreOfText(shown))
                return true;
        }
    }
    return false;
}

std::pair<int, int> ScoreEntry::enteredScores() const
{
    // The status line follows every key: a key rewrites one row, not 1000.
    EnteredCount &count = m_enteredCount;
    const int rows = slotRows();
    // Index 0 is unused, so untested[s] belongs to subject s.
    std::array<bool, sheet::Subjects + 1> untested{};
    for (int subject = 1; subject <= sheet::Subjects; ++subject)
        untested[static_cast<size_t>(subject)] = subjectUntested(subject);
    // A new slot count or a new set of untested subjects makes every row count again.
    const bool anew = rows != count.rows || untested != count.untested;
    if (!anew && m_grid.revision() == count.revision)
        return {count.entered, count.possible};
    // The number of tested subjects is what each student row adds to the possible total.
    const int tested = static_cast<int>(std::count(untested.begin() + 1, untested.end(), false));
    if (anew) {
        count = EnteredCount{};
        count.rows = rows;
        count.untested = untested;
        // −1 marks a row that holds no count, such as a slot without a student.
        count.rowEntered.assign(static_cast<size_t>(rows) + 1, -1);
    }
    for (int slot = 1; slot <= rows; ++slot) {
        if (!anew && m_grid.rowRevision(slot) <= count.revision)
            continue;
        int &entered = count.rowEntered[static_cast<size_t>(slot)];
        // A row counted before gives back its entered score and its possible score first.
        if (entered >= 0) {
            count.entered -= entered;
            count.possible -= tested;
        }
        entered = -1;
        if (!m_session.Students[static_cast<size_t>(slot)].inUse())
            continue;
        entered = 0;
        const std::span<const QString> cells = m_grid.rowCells(slot);
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            const auto column = static_cast<size_t>(columnOfSubject(subject));
            // Any text in a tested subject's cell counts as entered. With 2 of 9 subjects
            // untested, a student row with 5 filled tested cells adds 5 entered and 7 possible.
            if (!untested[static_cast<size_t>(subject)] && column < cells.size() &&
                !cells[column].isEmpty())
                ++entered;
        }
        count.entered += entered;
        count.possible += tested;
    }
    count.revision = m_grid.revision();
    return {count.entered, count.possible};
}

QString ScoreEntry::statusText() const
{
    QStringList parts;
    const int row = m_grid.currentRow();
    const int column = m_grid.currentColumn();
    // The position part appears only for rows holding a student; the subject title is added only
    // inside the subject columns.
    if (rowHoldsStudent(row)) {
        QString where =
            QStringLiteral("番号 %1　%2")
                .arg(m_grid.cell(0, row).trimmed(), m_grid.cell(NameColumn, row).trimmed());
        if (column >= FirstSubjectColumn && column < ColumnCount)
            where += QStringLiteral("　") + columnTitles()[column];
        parts << where;
    }
    if (m_scoresHidden) {
        parts << QStringLiteral("表示できません（%1）").arg(m_hiddenReason);
    } else {
        const auto [entered, possible] = enteredScores();
        parts << QStringLiteral("入力済み %1／%2").arg(entered).arg(possible);
        // The unsaved count is shown only where a save is possible.
        if (!readOnly() && !m_session.isSupervisor()) {
            const int unsaved = unsavedScores();
            parts << (unsaved == 0 ? QStringLiteral("保存済み")
                                   : QStringLiteral("未保存 %1 件").arg(unsaved));
        }
    }
    if (locked())
        parts << QStringLiteral("ロック中");
    if (readOnly())
        parts << m_lock.statusText();
    if (!m_othersText.isEmpty())
        parts << m_othersText;
    return parts.join(QStringLiteral("　　"));
}
