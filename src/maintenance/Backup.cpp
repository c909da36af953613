#include "maintenance/Backup.h"

#include "data/GradeLock.h"
#include "data/Helpers.h"
#include "data/Presence.h"
#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

backup::FolderRename &folderRename()
{
    static backup::FolderRename rename;
    return rename;
}

bool renameFolder(const QString &from, const QString &to)
{
    if (folderRename())
        return folderRename()(from, to);
    return QDir().rename(from, to);
}

// A free name beside the year for the year as it was before the restore.
QString keptYearFolder(const QString &target)
{
    const QString base = target + QStringLiteral("_リストア前");
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n);
    return candidate;
}

// The years as they were before restores that were cut short (a power cut between the
// two renames): the teacher's data, never removed by the program, but named.
QString keptFoldersNote(const QString &target)
{
    const QFileInfo year(target);
    const auto kept = year.dir().entryInfoList({year.fileName() + QStringLiteral("_リストア前*")},
                                               QDir::Dirs | QDir::NoDotAndDotDot);
    if (kept.isEmpty())
        return QString();
    QString note = QStringLiteral("\n\n以前のリストアが途中で止まったときの元のデータが、"
                                  "次のフォルダーに残っています。不要なら削除してください。");
    for (const QFileInfo &folder : kept)
        note += QLatin1Char('\n') + QDir::toNativeSeparators(folder.absoluteFilePath());
    return note;
}

QString withoutSlash(const QString &path)
{
    QString out = path;
    while (out.size() > 1 && (out.endsWith(QLatin1Char('/')) || out.endsWith(QLatin1Char('\\'))))
        out.chop(1);
    return out;
}

QString yearFolderName(const Session &session)
{
    return QString::number(session.EditYear) + u"年"_s;
}

QString generationName(int generation)
{
    return ZeroPad(QLatin1Char('0'), QString::number(generation), 2);
}

QString scoreFileOf(const QString &yearFolder, int year, int grade)
{
    return WithSlash(yearFolder) + QString::number(grade) + u"年/"_s +
           QString::number(year - grade + 1) + u")"_s + QString::number(grade) + u"_素点.dat"_s;
}

bool isInside(const QString &inner, const QString &outer)
{
    const QString in = QDir::cleanPath(QFileInfo(inner).absoluteFilePath());
    const QString out = QDir::cleanPath(QFileInfo(outer).absoluteFilePath());
    return in == out || in.startsWith(out + QLatin1Char('/'));
}

// A save cut short is no data, and a grade's lock or a program's presence belongs to
// that program, never to a copy.
bool backedUp(const QFileInfo &entry)
{
    const QString name = entry.fileName();
    return !atomicfile::isTemporary(entry.absoluteFilePath()) && !GradeLock::isLockFile(name) &&
           !Presence::isPresenceFile(name) && !name.endsWith(QStringLiteral(".savelock"));
}

// Streams through a save file, so a copy cut short never replaces a good file, then
// gives the copy the source's date: later copies compare dates to skip unchanged files.
bool copyFileKeepingDate(const QString &source, const QString &destination)
{
    if (!atomicfile::isRegularFile(source))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QDateTime modified = in.fileTime(QFileDevice::FileModificationTime);
    const bool written = atomicfile::write(destination, [&in](QIODevice &out) {
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (out.write(buffer.constData(), n) != n)
                return false;
        }
    });
    if (!written)
        return false;
    QFile out(destination);
    return out.open(QIODevice::Append) &&
           out.setFileTime(modified, QFileDevice::FileModificationTime);
}

// `prompter` may be null: the restore reports one result of its own instead.
bool copyTree(const QString &source, const QString &destination, Prompter *prompter)
{
    const QString from = WithSlash(source);
    const QString to = WithSlash(destination);
    // A backup folder chosen inside the folder being copied would copy itself forever.
    if (isInside(to, from))
        return false;
    if (!QFileInfo(to).isDir() && !QDir().mkpath(to)) {
        if (prompter)
            prompter->message(u"\""_s + QDir::toNativeSeparators(to) + u"\""_s +
                              u" のディレクトリを作成できませんでした"_s);
        return false;
    }
    bool ok = true;
    const QDir dir(from);
    // Links are not followed: a link back up the tree would never end.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                           QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString target = to + entry.fileName();
        if (entry.isDir()) {
            ok = copyTree(entry.absoluteFilePath(), target, prompter) && ok;
            continue;
        }
        // Named pipes and devices would block the copy.
        if (!entry.isFile() || !backedUp(entry))
            continue;
        const QFileInfo existing(target);
        if (existing.exists() && existing.lastModified() == entry.lastModified())
            continue;
        ok = copyFileKeepingDate(entry.absoluteFilePath(), target) && ok;
    }
    return ok;
}

int countFilesInBoth(const QString &source, const QString &destination)
{
    int count = 0;
    const auto entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString other = WithSlash(destination) + entry.fileName();
        if (entry.isDir())
            count += countFilesInBoth(entry.absoluteFilePath(), other);
        else if (QFileInfo::exists(other))
            ++count;
    }
    return count;
}

} // namespace

QString BackupRoot(const Session &session)
{
    return WithSlash(session.BackPath) + u"カルテンBackUp/"_s;
}

QString GenerationYearFolder(const Session &session, int generation)
{
    return BackupRoot(session) + generationName(generation) + QLatin1Char('/') +
           yearFolderName(session) + QLatin1Char('/');
}

void RemoveInterruptedRestores(const QString &dataPath)
{
    const QDir data(dataPath);
    const auto folders = data.entryInfoList({QStringLiteral(".restore-*")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        // A restore under way on another computer of a shared folder takes minutes.
        if (folder.lastModified().secsTo(QDateTime::currentDateTime()) > 60 * 60)
            QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

bool EnsureBackupTree(Session &session, Prompter &prompter)
{
    RemoveInterruptedRestores(session.DataPath);
    const QString root = withoutSlash(BackupRoot(session));
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root)) {
        prompter.message(u"『"_s + QDir::toNativeSeparators(root) +
                         u"』が作成できませんでした。"_s);
        return false;
    }
    bool complete = true;
    for (int i = 1; i <= backup::Generations; ++i) {
        const QString folder = WithSlash(root) + generationName(i);
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            prompter.message(u"『"_s + QDir::toNativeSeparators(folder) +
                             u"』が作成できませんでした。"_s);
            complete = false;
            break;
        }
    }
    const QString seed = GenerationYearFolder(session, 1);
    const QString year = WithSlash(session.DataPath) + yearFolderName(session);
    if (complete && !QFileInfo::exists(seed) && QFileInfo(year).isDir())
        copyTree(year, seed, &prompter);
    return complete;
}

bool CopyTree(const QString &source, const QString &destination, Prompter &prompter)
{
    return copyTree(source, destination, &prompter);
}

bool DeleteTree(const QString &folder)
{
    QDir dir(folder);
    return !dir.exists() || dir.removeRecursively();
}

namespace {

QString dataYearFolder(const Session &session, int year)
{
    return WithSlash(session.DataPath) + QString::number(year) + u"年"_s;
}

QString generationYearFolder(const Session &session, int generation, int year)
{
    return BackupRoot(session) + generationName(generation) + QLatin1Char('/') +
           QString::number(year) + u"年/"_s;
}

// The files of a year folder that a backup copies, by their path inside it.
QMap<QString, QString> backedUpFiles(const QString &folder)
{
    QMap<QString, QString> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (!backedUp(entry))
            continue;
        files.insert(root.relativeFilePath(entry.absoluteFilePath()), entry.absoluteFilePath());
    }
    return files;
}

bool sameContents(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd())
        if (first.read(64 * 1024) != second.read(64 * 1024))
            return false;
    return true;
}

// The year holds exactly the files of the newest generation, byte for byte. Dates are
// not compared: a file written again with the same contents is no change.
bool sameAsNewestGeneration(const Session &session, int year)
{
    const QMap<QString, QString> now = backedUpFiles(dataYearFolder(session, year));
    const QMap<QString, QString> kept = backedUpFiles(generationYearFolder(session, 1, year));
    if (now.keys() != kept.keys())
        return false;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!sameContents(it.value(), kept.value(it.key())))
            return false;
    return true;
}

QString rotationFailedMessage(const QString &where, bool othersKept)
{
    return QStringLiteral("バックアップを作成できませんでした。\n") +
           QDir::toNativeSeparators(where) +
           QStringLiteral("\n\nディスクの空きと書き込みの権限を確かめてください。") +
           (othersKept ? QStringLiteral("これまでのバックアップは、そのまま残してあります。")
                       : QString());
}

bool rotateYear(Session &session, Prompter &prompter, int yearNumber)
{
    const QString year = dataYearFolder(session, yearNumber);
    const QString yearName = QString::number(yearNumber) + u"年"_s;
    // The new generation is copied whole before anything moves: a full disk or a
    // refused folder then costs this one backup, never one of the thirty good ones.
    const QString root = withoutSlash(BackupRoot(session));
    QTemporaryDir staging(WithSlash(root) + QStringLiteral(".new-XXXXXX"));
    const QString staged = staging.filePath(yearName);
    if (!staging.isValid() || !copyTree(year, staged, nullptr)) {
        prompter.message(rotationFailedMessage(root, true));
        return false;
    }
    const auto generationFolder = [&](int g) {
        return withoutSlash(generationYearFolder(session, g, yearNumber));
    };
    for (int g = backup::Generations; g >= 2; --g) {
        const QString source = generationFolder(g - 1);
        const QString destination = generationFolder(g);
        if (!QFileInfo(source).isDir())
            continue;
        if (QFileInfo::exists(destination))
            DeleteTree(destination);
        QDir().mkpath(QFileInfo(destination).absolutePath());
        // A generation that the next step refills only moves down one place: a rename
        // keeps its dates and needs no room on the disk. One that stays (the folder
        // before it is empty) is copied.
        const bool refilled = g == 2 || QFileInfo(generationFolder(g - 2)).isDir();
        if (refilled && QDir().rename(source, destination))
            continue;
        copyTree(source, destination, &prompter);
    }
    const QString newest = generationFolder(1);
    if (QFileInfo::exists(newest))
        DeleteTree(newest);
    QDir().mkpath(QFileInfo(newest).absolutePath());
    if (!QDir().rename(staged, newest) && !copyTree(staged, newest, nullptr)) {
        prompter.message(rotationFailedMessage(newest, false));
        return false;
    }
    return true;
}

} // namespace

bool RotateBackups(Session &session, Prompter &prompter)
{
    // The year a class change prepared is kept with the current one, in step.
    QList<int> years;
    for (const int year : {session.EditYear, session.EditYear + 1})
        if (QFileInfo(dataYearFolder(session, year)).isDir())
            years.append(year);
    // A generation the same as the newest would only push an older backup out.
    const bool unchanged = std::all_of(years.cbegin(), years.cend(), [&session](int year) {
        return sameAsNewestGeneration(session, year);
    });
    if (unchanged)
        return true;
    bool ok = true;
    for (const int year : years)
        ok = rotateYear(session, prompter, year) && ok;
    return ok;
}

QList<BackupGeneration> ListBackupGenerations(const Session &session)
{
    QList<BackupGeneration> rows;
    for (int i = 1; i <= backup::Generations; ++i) {
        const QString folder = GenerationYearFolder(session, i);
        if (!QFileInfo(folder).isDir())
            continue;
        BackupGeneration row;
        row.number = i;
        for (int g = 1; g <= backup::Grades; ++g) {
            const QFileInfo file(scoreFileOf(folder, session.EditYear, g));
            if (file.isFile())
                row.scoreFileTime[static_cast<size_t>(g)] = file.lastModified();
        }
        rows.append(row);
    }
    return rows;
}

QString BackupDateText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // The way a Japanese Windows desktop shows file dates, whatever this machine's locale.
    return time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

void backup::setFolderRename(FolderRename rename)
{
    folderRename() = std::move(rename);
}

// A grade of the year open in a window (here or on another computer) would be
// replaced under the teacher working on it.
static std::optional<QString> lockedGradeMessage(const Session &session)
{
    for (int grade = 1; grade <= backup::Grades; ++grade) {
        const QString scoreFile = GradeScoreFilePath(session, session.EditYear, grade);
        auto holder = GradeLock::holderOf(scoreFile);
        if (!holder || holder->stale)
            holder = GradeLock::enteringScores(scoreFile);
        if (holder)
            return QStringLiteral(
                       "第%1学年のデータは、%2。\n\n使用が終わってからリストアしてください。")
                .arg(QString::number(grade), GradeLock::inUseText(*holder));
    }
    return std::nullopt;
}

// The owner of each grade's score file in the data folder now (nothing where there is
// no readable file).
static std::array<std::optional<std::int32_t>, backup::Grades + 1>
currentOwners(const Session &session)
{
    std::array<std::optional<std::int32_t>, backup::Grades + 1> owners;
    for (int grade = 1; grade <= backup::Grades; ++grade)
        owners[static_cast<size_t>(grade)] =
            ScoreFileOwner(GradeScoreFilePath(session, session.EditYear, grade));
    return owners;
}

// A generation made before a password change carries the old owner code: what it
// brings back goes to the grade's owner of today, or the file would open for nobody.
static QString
rekeyRestored(const Session &session,
              const std::array<std::optional<std::int32_t>, backup::Grades + 1> &owners)
{
    QStringList grades;
    for (int grade = 1; grade <= backup::Grades; ++grade) {
        const auto before = owners[static_cast<size_t>(grade)];
        if (!before || *before == -1)
            continue;
        const QString path = GradeScoreFilePath(session, session.EditYear, grade);
        const auto restored = ScoreFileOwner(path);
        if (!restored || *restored == *before || *restored == -1)
            continue;
        if (RekeyScoreFile(path, *restored, *before))
            grades << QString::number(grade);
    }
    if (grades.isEmpty())
        return QString();
    return QStringLiteral("\n\n第%1学年の成績ファイルは、バックアップの後にパスワードが変わって"
                          "いたため、今のパスワードで開けるようにしました。")
        .arg(grades.join(QStringLiteral("・")));
}

RestoreResult RestoreGeneration(Session &session, Prompter &prompter, int generation)
{
    // Putting back an old state of every grade is for the school's own teachers.
    if (!session.isSupervisor() && session.LoginSlot < 1 && !session.TrialRun) {
        prompter.message(QStringLiteral("リストアは、登録されたパスワードでログインしたときだけ"
                                        "できます。"));
        return RestoreResult::Cancelled;
    }
    if (const auto locked = lockedGradeMessage(session)) {
        prompter.message(*locked);
        return RestoreResult::Cancelled;
    }
    const QString failed = QStringLiteral("ファイルのリストアに失敗しました。");
    const QString source = withoutSlash(GenerationYearFolder(session, generation));
    const QString target = WithSlash(session.DataPath) + yearFolderName(session);
    if (generation < 1 || generation > backup::Generations || !QFileInfo(source).isDir()) {
        prompter.message(failed);
        return RestoreResult::Failed;
    }

    const bool targetExists = QFileInfo(target).isDir();
    const auto owners = currentOwners(session);
    const int replaced = targetExists ? countFilesInBoth(source, target) : 0;
    if (replaced > 0) {
        const QString question = u"現在のデータの "_s + QString::number(replaced) +
                                 u" 個のファイルを、"_s + generationName(generation) +
                                 u" 世代のバックアップで置き換えます。\n\n"
                                 u"置き換えてもかまいませんか？"_s;
        if (prompter.ask(question, Prompter::Buttons::OkCancel) != Prompter::Answer::Ok)
            return RestoreResult::Cancelled;
    }

    // The merged year is built beside the data folder's year and swapped in by two
    // renames; until the swap the teacher's data is not touched at all.
    if (!QDir().mkpath(session.DataPath)) {
        prompter.message(failed);
        return RestoreResult::Failed;
    }
    QTemporaryDir work(WithSlash(session.DataPath) + QStringLiteral(".restore-XXXXXX"));
    const QString staged = work.filePath(yearFolderName(session));
    // Beside the year, never inside the work folder: the work folder is removed at
    // the end whatever happened, and the teacher's year must not go with it.
    const QString previous = keptYearFolder(target);
    bool ok = work.isValid();
    if (ok && targetExists)
        ok = copyTree(target, staged, nullptr);
    if (ok)
        ok = copyTree(source, staged, nullptr);
    if (ok && targetExists)
        ok = renameFolder(target, previous);
    if (ok && !renameFolder(staged, target)) {
        ok = false;
        if (targetExists && !renameFolder(previous, target)) {
            prompter.message(
                failed + QStringLiteral("\n\n元のデータは、次のフォルダーに残してあります。\n") +
                QDir::toNativeSeparators(previous));
            return RestoreResult::Failed;
        }
    }
    if (!ok) {
        prompter.message(failed);
        return RestoreResult::Failed;
    }
    if (targetExists)
        QDir(previous).removeRecursively();
    prompter.message(QStringLiteral("リストアが完了しました。") + rekeyRestored(session, owners) +
                     keptFoldersNote(target));
    return RestoreResult::Restored;
}
