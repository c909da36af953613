// Creating, opening, comparing and writing a grade's score sheet, with the owner
// rules of the trailer: once a password owns a file, only that password (or its
// alternate code, or supervisor mode) opens it for score work.
#include "data/ScoreFile.h"

#include "data/GradeLock.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "data/SharedSave.h"
#include "data/YearFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

const QString SupervisorCannotCreate =
    QStringLiteral("スーパーバイザモードなので、作成できません。");
const QString CreateFailed = QStringLiteral("成績ファイルの書き込みに失敗しました。");
const QString WriteFailed = QStringLiteral("成績を書き込むことができませんでした。");
const QString PasswordMismatch = QStringLiteral("パスワードが一致しません。");
const QString BadFormat = QStringLiteral("成績ファイルの形式が正しくありません。");
const QString MoreStudentsThanSlots =
    QStringLiteral("成績ファイルの生徒がクラス設定の人数を超えています。\n\n"
                   "    クラス設定を確かめてください。");

QString readFailedMessage(int block)
{
    return QString::number(block) + QStringLiteral("成績ファイルを読み込むのに失敗しました");
}

QString missingFileQuestion(const Session &session)
{
    return QStringLiteral("%1年度　第%2学年の成績データがありません。")
               .arg(session.EditYear)
               .arg(session.EditGrade) +
           QStringLiteral("\n\n        新しい成績データを新規作成してもよいですか？") +
           QStringLiteral("\n\n  この成績データはあなたのパスワードでしか開けなくなります。");
}

bool writeSheet(const QString &path, const std::vector<StudentRecord> &students, int count,
                std::int32_t fileCode, QString *error = nullptr)
{
    return atomicfile::write(
        path,
        [&](QIODevice &device) { return scorefile::write(device, students, count, fileCode); },
        error);
}

void rememberSheetState(Session &session, const sharedsave::FileState &state)
{
    session.SheetSize = state.size;
    session.SheetModified = state.modified;
    session.SheetBytes = state.bytes;
}

QString writeFailedMessage(const QString &headline, const QString &path, const QString &reason)
{
    return atomicfile::failureMessage(headline, path, reason);
}

bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

// A cell of the class-assignment grid as a class code; -9 when it is not one.
std::int16_t classCodeOf(const QString &cell)
{
    bool isNumber = false;
    const int value = cell.toInt(&isNumber);
    if (!isNumber || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return -9;
    return static_cast<std::int16_t>(value);
}

StudentRecord recordFromRow(const QStringList &row, int grade)
{
    const auto cell = [&row](int column) { return row.value(column); };
    StudentRecord record = StudentRecord::empty();
    const QString sex = cell(1);
    record.Sex = sex == u"男" ? 0 : sex == u"女" ? 1 : sheet::EmptySlot;
    record.ClassNo[1] = classCodeOf(cell(5));
    record.ClassNo[2] = classCodeOf(cell(6));
    record.ClassNo[3] = -9;
    record.ClassNo[static_cast<size_t>(grade)] = classCodeOf(cell(0));
    // Cut at the byte, even inside a double-byte character, as the file has always held.
    record.Name = ShortString<20>::padded(cp932::fromDisplay(cell(2)));
    record.Kana = ShortString<40>::padded(cp932::fromDisplay(cell(3)));
    return record;
}

} // namespace

QString ScoreFilePath(const Session &session)
{
    return session.GradePath + session.ScoreFileName;
}

void BuildScorePath(Session &session)
{
    const int year = session.EditYear;
    const int grade = session.EditGrade;
    session.GradePath =
        WithSlash(session.DataPath) + QStringLiteral("%1年/%2年/").arg(year).arg(grade);
    session.ScoreFileName = QStringLiteral("%1)%2_素点.dat").arg(year - grade + 1).arg(grade);
}

bool CreateScoreFile(Session &session, Prompter &prompter, int grade)
{
    if (session.isSupervisor()) {
        prompter.message(SupervisorCannotCreate);
        return false;
    }
    if (!GradeFits(session, grade)) {
        prompter.message(TooManySlotsMessage());
        return false;
    }
    // The sheet in memory changes only once the new file is on disk; otherwise a
    // later save could write the empty sheet over the file that is still there.
    std::vector<StudentRecord> empty(sheet::MaxSlots + 1, StudentRecord::empty());
    const QString path = ScoreFilePath(session);
    QString reason;
    if (!writeSheet(path, empty, session.slotCount(grade), -1, &reason)) {
        prompter.message(writeFailedMessage(CreateFailed, path, reason));
        return false;
    }
    session.Students = std::move(empty);
    session.SheetFile = path;
    rememberSheetState(session, sharedsave::stateOf(path));
    return true;
}

namespace {

// The file does not exist yet: offer to create it (never in supervisor mode).
bool createMissingFile(Session &session, Prompter &prompter)
{
    if (session.isSupervisor()) {
        prompter.message(SupervisorCannotCreate);
        return false;
    }
    if (prompter.ask(missingFileQuestion(session), Prompter::Buttons::YesAbort) !=
        Prompter::Answer::Yes)
        return false;
    if (!QDir().mkpath(session.GradePath)) {
        prompter.message(writeFailedMessage(CreateFailed, session.GradePath,
                                            QStringLiteral("フォルダーを作成できません。")));
        return false;
    }
    return CreateScoreFile(session, prompter, session.EditGrade);
}

// Records past the grade's slots are never written back; a file whose class setting
// shrank under it (a class.dat from elsewhere, a partial restore) would lose the
// students there at the next save.
bool holdsDataPastSlots(const scorefile::Contents &contents, int slotTotal)
{
    const StudentRecord empty = StudentRecord::empty();
    for (int slot = slotTotal + 1; slot <= contents.recordCount; ++slot) {
        const StudentRecord &record = contents.records[static_cast<size_t>(slot)];
        if (record.inUse() || record.Score != empty.Score)
            return true;
    }
    return false;
}

QString notYoursMessage(const Session &session)
{
    return session.isGuest() ? QStringLiteral("ゲストのパスワードでは、データを保存できません。")
                             : QStringLiteral("このデータは、ほかのパスワードのデータです。"
                                              "変更は保存できません。");
}

bool passwordOpens(const Session &session, std::int32_t fileCode)
{
    return session.isSupervisor() || fileCode == session.LoginCode ||
           fileCode == session.LoginAltCode;
}

} // namespace

bool LoginMayWrite(const Session &session, std::int32_t fileCode)
{
    if (session.isSupervisor() || (session.isGuest() && !session.TrialRun))
        return false;
    return fileCode == -1 || passwordOpens(session, fileCode);
}

bool OpenScoreFile(Session &session, Prompter &prompter, QStringView purpose)
{
    const bool scoreWork = purpose == u"score";
    session.ScoreAccess = false;
    session.OpenRefusal.clear();
    const auto refuse = [&session, &prompter](const QString &reason) {
        session.OpenRefusal = reason;
        prompter.message(reason);
        return false;
    };
    if (!GradeFits(session, session.EditGrade))
        return refuse(TooManySlotsMessage());
    const QString path = ScoreFilePath(session);
    if (!QFileInfo::exists(path) && !createMissingFile(session, prompter))
        return false;

    // Decode into a scratch sheet: a file that is not whole leaves the sheet in
    // memory exactly as it was, never half replaced. Its owner stays too: forgotten,
    // the next save would write the sheet over the refused file without the owner's
    // code, open to every password.
    scorefile::Contents contents;
    // The state goes with the contents read: a save of another computer in between
    // would otherwise pass for one this program has seen.
    sharedsave::FileState state;
    const scorefile::ReadStatus status = sharedsave::readWithState(path, contents, state);
    switch (status) {
    case scorefile::ReadStatus::Ok:
        if (holdsDataPastSlots(contents, session.slotCount()))
            return refuse(MoreStudentsThanSlots);
        break;
    case scorefile::ReadStatus::BadFormat:
        return refuse(BadFormat);
    case scorefile::ReadStatus::ReadFailed:
        return refuse(readFailedMessage(contents.failedBlock));
    }
    session.Students = std::move(contents.records);
    session.StudentsLoaded = session.Students;
    session.SheetFile = path;
    session.FileCode = contents.fileCode;
    rememberSheetState(session, state);

    session.ScoreAccess = true;
    if (scoreWork && session.FileCode != -1 && !passwordOpens(session, session.FileCode)) {
        prompter.message(PasswordMismatch);
        session.ScoreAccess = false;
    }
    // A file without an owner is not open for score work until someone takes it.
    if (scoreWork && session.FileCode == -1)
        session.ScoreAccess = false;
    if (session.ScoreAccess && session.LoginSlot >= 1 && session.LoginSlot <= PasswordSlots)
        session.UseGrade[static_cast<size_t>(session.LoginSlot)] = session.EditGrade;
    return session.ScoreAccess;
}

bool WriteScoreFile(Session &session, Prompter &prompter)
{
    // Another password's sheet is for viewing only. A sheet left in memory by a refused
    // open of another grade goes on to the file check below, which says so.
    if (session.isSupervisor() || (session.FileCode != -1 && !session.ScoreAccess &&
                                   sameFile(session.SheetFile, ScoreFilePath(session))))
        return true;
    if (!GradeFits(session, session.EditGrade)) {
        prompter.message(TooManySlotsMessage());
        return false;
    }
    if (!LoginMayWrite(session, session.FileCode)) {
        if (!SheetDiffers(session))
            return true;
        prompter.message(notYoursMessage(session));
        return false;
    }
    if (!session.ScoreChanged) {
        session.ScoreChanged = SheetDiffers(session);
        if (!session.ScoreChanged)
            return true;
    }
    const QString path = ScoreFilePath(session);
    // After a failed open the sheet still belongs to another file: writing it here
    // would put one grade's students into another grade's file.
    if (!sameFile(session.SheetFile, path)) {
        prompter.message(WriteFailed);
        return false;
    }
    QString reason;
    if (!writeSheet(path, session.Students, session.slotCount(), session.FileCode, &reason)) {
        prompter.message(writeFailedMessage(WriteFailed, path, reason));
        return false;
    }
    return true;
}

bool WriteSheetFromGrid(Session &session, Prompter &prompter, const QList<QStringList> &grid)
{
    // Supervisor mode writes no score file, as everywhere else; nor does the guest.
    if (session.isSupervisor())
        return false;
    if (!LoginMayWrite(session, -1)) {
        prompter.message(notYoursMessage(session));
        return false;
    }
    if (!GradeFits(session, session.EditGrade)) {
        prompter.message(TooManySlotsMessage());
        return false;
    }
    const int count = session.slotCount();
    std::vector<StudentRecord> sheet(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= count && slot <= grid.size(); ++slot)
        sheet[static_cast<size_t>(slot)] = recordFromRow(grid[slot - 1], session.EditGrade);
    // The new sheet has no owner yet.
    QString reason;
    if (!writeSheet(ScoreFilePath(session), sheet, count, -1, &reason)) {
        prompter.message(writeFailedMessage(WriteFailed, ScoreFilePath(session), reason));
        return false;
    }
    return true;
}

bool SheetDiffers(const Session &session)
{
    const int count = std::min(session.slotCount(), sheet::MaxSlots);
    for (int slot = 1; slot <= count; ++slot) {
        const StudentRecord &now = session.Students[static_cast<size_t>(slot)];
        const StudentRecord &loaded = session.StudentsLoaded[static_cast<size_t>(slot)];
        // Names compare as the short strings they are: the length and the bytes within it.
        const auto sameFrom = [](const auto &a, const auto &b, size_t first, size_t last) {
            return std::equal(a.begin() + first, a.begin() + last + 1, b.begin() + first);
        };
        if (now.Sex != loaded.Sex || !sameFrom(now.ClassNo, loaded.ClassNo, 1, 3) ||
            now.Name.toByteArray() != loaded.Name.toByteArray() ||
            now.Kana.toByteArray() != loaded.Kana.toByteArray())
            return true;
        for (int test = 1; test <= sheet::Tests; ++test)
            if (!sameFrom(now.Score[test], loaded.Score[test], 1, sheet::Subjects))
                return true;
        // A statistics run after loading counts as a change.
        if (!sameFrom(now.deviation, loaded.deviation, 1, sheet::Subjects) ||
            !sameFrom(now.total, loaded.total, 1, sheet::Totals) ||
            !sameFrom(now.totalRank, loaded.totalRank, 1, sheet::Totals))
            return true;
    }
    return false;
}

int FindStudentByCode(const Session &session, int code)
{
    const qint64 last = std::min(session.slotCount(), sheet::MaxSlots);
    // A code below 100 names no class; its search starts at the first slot.
    const qint64 first = std::max<qint64>(1, qint64(code / 100 - 1) * session.ClassMax + 1);
    for (qint64 slot = first; slot <= last; ++slot)
        if (session.Students[static_cast<size_t>(slot)].ClassNo[session.EditGrade] == code)
            return static_cast<int>(slot);
    return 1;
}

namespace {

// Moves an existing score file aside to its ".old" name, replacing an older one.
bool keepOldFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString old = path.left(path.size() - 4) + QStringLiteral(".old");
    if (QFileInfo::exists(old) && !QFile::remove(old))
        return false;
    return QFile::rename(path, old);
}

} // namespace

bool PrepareYearData(Session &session, Prompter &prompter, int year)
{
    // Refused before anything is renamed: a half-prepared year would hide the old
    // files behind ".old" names without new ones in their place.
    if (session.isSupervisor()) {
        prompter.message(SupervisorCannotCreate);
        return false;
    }
    for (int grade = 1; grade <= 3; ++grade)
        if (!GradeFits(session, grade)) {
            prompter.message(TooManySlotsMessage());
            return false;
        }
    for (int grade = 1; grade <= 3; ++grade) {
        session.GradePath =
            WithSlash(session.DataPath) + QStringLiteral("%1年/%2年").arg(year).arg(grade);
        session.ScoreFileName = QStringLiteral("%1)%2_素点.dat").arg(year - grade + 1).arg(grade);
        // A file that cannot be moved aside is never replaced.
        if (!keepOldFile(session.GradePath + QLatin1Char('/') + session.ScoreFileName) ||
            !QDir().mkpath(session.GradePath)) {
            prompter.message(CreateFailed);
            return false;
        }
        session.GradePath += QLatin1Char('/');
        if (!CreateScoreFile(session, prompter, grade))
            return false;
    }
    return true;
}

namespace {

// The score files the program keeps: <data>/<year>年/<grade>年/<...>_素点.dat. The
// backup tree may lie inside the data folder (a trial run) and is not walked.
QStringList scoreFilesIn(const QString &dataPath)
{
    QStringList files;
    const QDir data(dataPath);
    for (const QString &year : data.entryList({QStringLiteral("*年")}, QDir::Dirs)) {
        const QDir yearDir(data.filePath(year));
        for (const QString &grade : yearDir.entryList({QStringLiteral("*年")}, QDir::Dirs)) {
            const QDir gradeDir(yearDir.filePath(grade));
            for (const QString &file :
                 gradeDir.entryList({QStringLiteral("*_素点.dat")}, QDir::Files))
                files << gradeDir.filePath(file);
        }
    }
    return files;
}

enum class Rekey { Unchanged, Changed, Failed };

Rekey rekeyScoreFile(const QString &path, const std::vector<std::int32_t> &oldCodes,
                     std::int32_t newCode)
{
    QByteArray bytes;
    if (!atomicfile::read(path, scorefile::MaxFileSize, bytes))
        return Rekey::Unchanged;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return Rekey::Unchanged;
    scorefile::Contents contents;
    // A damaged file is left exactly as it is; opening it says what is wrong.
    if (scorefile::read(buffer, contents) != scorefile::ReadStatus::Ok)
        return Rekey::Unchanged;
    if (std::find(oldCodes.begin(), oldCodes.end(), contents.fileCode) == oldCodes.end())
        return Rekey::Unchanged;
    const QByteArray rekeyed = bytes.left(qsizetype(contents.recordCount) * scorefile::RecordSize) +
                               scorefile::encodeTrailer(newCode);
    return atomicfile::write(path, rekeyed) ? Rekey::Changed : Rekey::Failed;
}

} // namespace

std::optional<std::int32_t> ScoreFileOwner(const QString &path)
{
    QByteArray bytes;
    if (!atomicfile::read(path, scorefile::MaxFileSize, bytes))
        return std::nullopt;
    QBuffer buffer(&bytes);
    scorefile::Contents contents;
    if (!buffer.open(QIODevice::ReadOnly) ||
        scorefile::read(buffer, contents) != scorefile::ReadStatus::Ok)
        return std::nullopt;
    return contents.fileCode;
}

QString OwnedGradeInUse(const QString &dataPath, const std::vector<std::int32_t> &codes)
{
    for (const QString &path : scoreFilesIn(dataPath)) {
        const auto owner = ScoreFileOwner(path);
        if (!owner || std::find(codes.begin(), codes.end(), *owner) == codes.end())
            continue;
        if (const auto holder = GradeLock::heldByOther(path))
            return QDir::toNativeSeparators(path) + QStringLiteral(" は、") +
                   GradeLock::inUseText(*holder) + QStringLiteral("。");
    }
    return QString();
}

bool RekeyScoreFile(const QString &path, std::int32_t oldCode, std::int32_t newCode)
{
    return rekeyScoreFile(path, {oldCode}, newCode) == Rekey::Changed;
}

RekeyResult RekeyScoreFiles(const QString &dataPath, const std::vector<std::int32_t> &oldCodes,
                            std::int32_t newCode)
{
    RekeyResult result;
    for (const QString &path : scoreFilesIn(dataPath)) {
        switch (rekeyScoreFile(path, oldCodes, newCode)) {
        case Rekey::Changed:
            ++result.changed;
            break;
        case Rekey::Failed:
            ++result.failed;
            break;
        case Rekey::Unchanged:
            break;
        }
    }
    return result;
}
