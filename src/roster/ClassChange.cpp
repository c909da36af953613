/*
 * Runs a class change against the session. `start` first copies each slot's grade-1 and grade-2
 * class codes from the current year's students, then asks, then calls `prepareNextYear`.
 * `prepareNextYear` opens a `NextYearScope` and, with the session moved to next year and grade,
 * checks the lock, makes the folder and lets the teacher choose the class setting. It then moves
 * an old sheet aside, creates the empty score file and writes class.dat. `typeDigit` builds each
 * 新組 entry against the new class count, and `assign` feeds the table and saved codes through the
 * plan check, the assignment check and `assignClasses` into `WriteSheetFromGrid`.
 */
#include "roster/ClassChange.h"

#include "data/GradeLock.h"
#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"
#include "roster/RosterTable.h"
#include "scores/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace roster {

namespace {

// A row whose 性 cell is exactly one full-width space counts as empty, and every row scan below
// skips it.
const QString blankSexText = QStringLiteral("　");

bool holdsStudent(const GridModel &table, int row)
{
    return table.cell(SexColumn, row) != blankSexText;
}

const QString FolderFailed = QStringLiteral("新しい学年のフォルダを作成できませんでした。");
const QString OldKeepFailed =
    QStringLiteral("以前の成績ファイルを .old として残せなかったため、中止しました。");

} // namespace

NextYearScope::NextYearScope(Session &session, Prompter &prompter)
    : m_session(session), m_year(session.EditYear), m_grade(session.EditGrade),
      m_gradePath(session.GradePath), m_scoreFileName(session.ScoreFileName),
      m_classMax(session.ClassMax), m_classCount(session.ClassCount),
      m_teacherName(session.TeacherName), m_students(session.Students),
      m_studentsLoaded(session.StudentsLoaded), m_sheetFile(session.SheetFile),
      m_fileCode(session.FileCode), m_scoreAccess(session.ScoreAccess),
      m_scoreChanged(session.ScoreChanged)
{
    // Year and grade move first so that `BuildScorePath` and `ReadClassData` work on next year's
    // paths; `m_ok` is false when that class.dat cannot be read.
    session.EditYear = m_year + 1;
    session.EditGrade = static_cast<std::uint8_t>(m_grade + 1);
    BuildScorePath(session);
    m_ok = ReadClassData(session, prompter, session.EditYear);
}

NextYearScope::~NextYearScope()
{
    // Put back from what was held rather than re-read: the current year's class.dat
    // is then never needed again, and the sheet in memory stays the one shown.
    m_session.EditYear = m_year;
    m_session.EditGrade = m_grade;
    m_session.GradePath = m_gradePath;
    m_session.ScoreFileName = m_scoreFileName;
    m_session.ClassMax = m_classMax;
    m_session.ClassCount = m_classCount;
    m_session.TeacherName = m_teacherName;
    // The held vectors are moved back, since the scope ends with this destructor.
    m_session.Students = std::move(m_students);
    m_session.StudentsLoaded = std::move(m_studentsLoaded);
    m_session.SheetFile = m_sheetFile;
    m_session.FileCode = m_fileCode;
    m_session.ScoreAccess = m_scoreAccess;
    // Files written for the next year are a change of this run: its exit backup runs.
    m_session.ScoreChanged = m_scoreChanged || m_session.ScoreChanged;
}

bool KeepSheetWithStudents(const QString &path, bool *moved)
{
    if (moved)
        *moved = false;
    // With no file there is nothing to keep, so the result is true and `moved` stays false.
    if (!QFileInfo::exists(path))
        return true;
    scorefile::Contents contents;
    // Only a sheet that reads Ok and has no record in use is left in place for the new file to
    // replace; an unreadable sheet falls through and is kept as ".old".
    if (scorefile::read(path, contents) == scorefile::ReadStatus::Ok &&
        std::none_of(contents.records.begin(), contents.records.end(),
                     [](const StudentRecord &r) { return r.inUse(); }))
        return true;
    // Dropping the last four characters swaps a four-character extension, e.g. "x.dat" becomes
    // "x.old".
    const QString old = path.left(path.size() - 4) + QStringLiteral(".old");
    // An existing ".old" is removed first because `QFile::rename` does not overwrite; if that
    // fails, the sheet stays untouched and false comes back.
    if (QFileInfo::exists(old) && !QFile::remove(old))
        return false;
    if (!QFile::rename(path, old))
        return false;
    if (moved)
        *moved = true;
    return true;
}

ClassChange::ClassChange(Session &session, Prompter &prompter)
    : m_session(session), m_prompter(prompter)
{}

int ClassChange::rowWithoutReading(const GridModel &table)
{
    // Row 0 is never scanned, so 0 is free to mean that no such row was found.
    for (int row = 1; row < table.rowCount(); ++row)
        if (holdsStudent(table, row) && table.cell(KanaColumn, row).trimmed().isEmpty())
            return row;
    return 0;
}

int ClassChange::rowWithoutNewClass(const GridModel &table)
{
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!holdsStudent(table, row))
            continue;
        bool isNumber = false;
        // Empty or non-digit text fails `toInt`, and "0" or a negative value also counts as having
        // no new class.
        const int n = table.cell(NewClassColumn, row).toInt(&isNumber);
        if (!isNumber || n <= 0)
            return row;
    }
    return 0;
}

int ClassChange::nextStudentRow(const GridModel &table, int row)
{
    for (int next = row + 1; next < table.rowCount(); ++next)
        if (holdsStudent(table, next))
            return next;
    // Returning `row` itself leaves the cursor where it is when no later student exists.
    return row;
}

QString ClassChange::startQuestion() const
{
    // The year and grade are shown plus one because this runs before the session moves to next
    // year.
    return QStringLiteral("%1年度　第%2学年のデータを新規作成します。\n\n"
                          "もし、以前のデータがあれば消去してしまいます。\n\n"
                          "新しい成績データを作成し、クラス分けを続けますか？")
        .arg(m_session.EditYear + 1)
        .arg(m_session.EditGrade + 1);
}

bool ClassChange::start(const ClassSettingChooser &chooseClasses)
{
    // Slot s is stored at index s−1, and each entry starts as {−9, −9}, the same as `ChangeRow`'s
    // defaults; index 0 of `Students` is never read.
    m_savedCodes.assign(static_cast<size_t>(sheet::MaxSlots), {-9, -9});
    const int slotTotal = std::min(m_session.slotCount(), sheet::MaxSlots);
    for (int slot = 1; slot <= slotTotal && static_cast<size_t>(slot) < m_session.Students.size();
         ++slot) {
        const StudentRecord &r = m_session.Students[static_cast<size_t>(slot)];
        m_savedCodes[static_cast<size_t>(slot - 1)] = {r.ClassNo[1], r.ClassNo[2]};
    }
    // Any answer but Yes ends here, before any file is touched.
    if (m_prompter.ask(startQuestion(), Prompter::Buttons::YesAbort) != Prompter::Answer::Yes)
        return false;
    m_active = prepareNextYear(chooseClasses);
    return m_active;
}

bool ClassChange::prepareNextYear(const ClassSettingChooser &chooseClasses)
{
    // This is read before the scope moves the session, so it is the current grade's class count.
    const int oldCount = m_session.ClassCount[m_session.EditGrade];
    NextYearScope next(m_session, m_prompter);
    if (!next.ok())
        return false;
    const int grade = m_session.EditGrade;
    // The grade's file is about to be replaced: a teacher who has it open would save
    // into a file that is no longer there.
    if (const auto holder = GradeLock::heldByOther(ScoreFilePath(m_session))) {
        m_prompter.message(QStringLiteral("%1年度 第%2学年のデータは、%3。\n\n"
                                          "使用が終わってからクラス替えをしてください。")
                               .arg(m_session.EditYear)
                               .arg(grade)
                               .arg(GradeLock::inUseText(*holder)));
        return false;
    }
    if (!QDir().mkpath(m_session.GradePath)) {
        m_prompter.message(FolderFailed);
        return false;
    }
    // This is set before any file changes, so the scope's destructor keeps it true even when a
    // later step fails.
    m_session.ScoreChanged = true;
    // A count of 1 from next year's data is replaced by the current grade's count; e.g. 4 classes
    // this year become a preset of 4.
    if (m_session.ClassCount[static_cast<size_t>(grade)] == 1)
        m_session.ClassCount[static_cast<size_t>(grade)] = oldCount;
    ClassSetting preset;
    for (int g = 1; g <= 3; ++g)
        preset.counts[static_cast<size_t>(g)] = m_session.ClassCount[static_cast<size_t>(g)];
    preset.classMax = m_session.ClassMax;
    // Only the new grade's count can be edited in the dialog; index 0 is unused.
    preset.countEditable = {false, false, false, false};
    preset.countEditable[static_cast<size_t>(grade)] = true;
    // Next year's other grades keep their class blocks only under the ClassMax their
    // files were made with; the school-year dialog locks it for the same reason.
    const YearStatus status = InspectYear(m_session, m_session.EditYear);
    preset.classMaxEditable = true;
    for (int g = 1; g <= 3; ++g)
        if (g != grade && status.hasScoreFile[static_cast<size_t>(g)])
            preset.classMaxEditable = false;
    std::optional<ClassSetting> chosen = chooseClasses(m_session.EditYear, preset);
    if (!chosen)
        return false;
    // The class maximum is forced back to the preset whatever the chooser returned.
    if (!preset.classMaxEditable)
        chosen->classMax = preset.classMax;
    m_session.ClassCount[2] = chosen->counts[2];
    m_session.ClassCount[3] = chosen->counts[3];
    m_session.ClassMax = chosen->classMax;
    if (!GradeFits(m_session, grade)) {
        m_prompter.message(TooManySlotsMessage());
        return false;
    }
    // The sheet that is erased here stays beside the new one as ".old".
    const QString path = ScoreFilePath(m_session);
    bool moved = false;
    if (!KeepSheetWithStudents(path, &moved)) {
        m_prompter.message(OldKeepFailed);
        return false;
    }
    // The sheet is restored only when nothing was made at `path`, so a partly created new file is
    // never renamed over.
    if (!CreateScoreFile(m_session, m_prompter, grade)) {
        // The sheet goes back under its own name when no new one took its place.
        if (moved && !QFileInfo::exists(path))
            QFile::rename(path.left(path.size() - 4) + QStringLiteral(".old"), path);
        return false;
    }
    const int count = m_session.ClassCount[static_cast<size_t>(grade)];
    // `std::min` keeps the index inside `TeacherName`'s MaxClasses+1 entries.
    for (int c = 1; c <= std::min(count, MaxClasses); ++c)
        m_session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(c)].clear();
    if (!WriteClassData(m_session, m_prompter, m_session.EditYear))
        return false;
    // This count sets `digitCount` and the upper limit that `typeDigit` accepts.
    m_newClassCount = count;
    return true;
}

NewClassEntry ClassChange::typeDigit(const QString &cellText, QChar digit, bool underWay) const
{
    // When no entry is under way, the digit starts fresh text and replaces the cell. With 12
    // classes, "1" waits for a second digit. "13" is then over 12 and gives empty text with no
    // move. "05" gives "5" and moves on. With under 10 classes one digit ends the entry, and "0"
    // is written as "0".
    const QString text = underWay ? cellText + digit : QString(digit);
    if (text.size() < digitCount())
        return {text, true, false};
    const int n = text.toInt();
    if (n > 0 && n > m_newClassCount)
        return {QString(), false, false};
    return {QString::number(n), false, true};
}

ClassChange::Outcome ClassChange::assign(const GridModel &table, const ClassPlans &plans)
{
    Outcome outcome;
    const int grade = m_session.EditGrade;
    const int classCount = m_session.ClassCount[static_cast<size_t>(grade)];
    // Each stage returns early, so the file is written only when the plans and the check both
    // report nothing.
    outcome.planProblem = planProblem(plans, classCount, m_session.ClassMax);
    if (!outcome.planProblem.isEmpty())
        return outcome;
    const std::vector<ChangeRow> rows = changeRows(table, m_savedCodes);
    outcome.errors = checkAssignment(rows, plans, classCount, m_session.ClassMax);
    if (!outcome.errors.isEmpty())
        return outcome;
    const QList<QStringList> grid = assignClasses(rows, plans, classCount, m_session.ClassMax);
    outcome.written = WriteSheetFromGrid(m_session, m_prompter, grid);
    // The OR keeps a change that was already recorded even when this write fails.
    m_session.ScoreChanged = m_session.ScoreChanged || outcome.written;
    return outcome;
}

} // namespace roster
