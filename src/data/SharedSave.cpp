#include "data/SharedSave.h"

#include "data/GradeLock.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace sharedsave {

namespace {

// A save holds its lock for a moment, even on a slow share; one older than this was
// left by a program that died in the middle of a save (a lock file cut short as it was
// made does not even say whose it is).
constexpr int StaleSaveLockMilliseconds = 10 * 1000;

void takeStoredFields(StudentRecord &into, const StudentRecord &from)
{
    into.Sex = from.Sex;
    into.ClassNo = from.ClassNo;
    into.Name = from.Name;
    into.Kana = from.Kana;
    into.Score = from.Score;
}

void remember(Session &session, const FileState &state)
{
    session.SheetSize = state.size;
    session.SheetModified = state.modified;
    session.SheetBytes = state.bytes;
}

FileState seenBy(const Session &session)
{
    return FileState{session.SheetSize, session.SheetModified, session.SheetBytes};
}

// A file another computer owns now is that owner's; one still unowned on disk keeps the
// claim this program made (written with its next save).
void takeOwner(Session &session, std::int32_t onDisk)
{
    if (onDisk != -1)
        session.FileCode = onDisk;
}

void writeSaver(const QString &scoreFile)
{
    const QByteArray text = GradeLock::currentUser().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n' +
                            QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    // Only the conflict list reads it: a save never fails for it.
    atomicfile::write(saverPath(scoreFile), text);
}

} // namespace

QString saveLockPath(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".savelock");
}

QString saverPath(const QString &scoreFile)
{
    return scoreFile + QStringLiteral(".saved");
}

FileState stateOf(const QString &path)
{
    QByteArray bytes;
    if (!atomicfile::read(path, scorefile::MaxFileSize, bytes))
        return {};
    const QFileInfo info(path);
    return FileState{info.size(), info.lastModified().toMSecsSinceEpoch(), bytes};
}

scorefile::ReadStatus readWithState(const QString &path, scorefile::Contents &contents,
                                    FileState &state)
{
    // A save after this look gives other bytes, so the state can only seem changed.
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    QByteArray bytes;
    const scorefile::ReadStatus status = scorefile::read(path, contents, &bytes);
    state = status == scorefile::ReadStatus::Ok ? FileState{size, modified, bytes} : FileState{};
    return status;
}

Merge merge(const std::vector<StudentRecord> &base, const std::vector<StudentRecord> &mine,
            const std::vector<StudentRecord> &theirs, int slotTotal)
{
    Merge result;
    result.sheet = mine;
    result.base = base;
    // ("slots" is a word of Qt's own: a parameter of that name would vanish.)
    size_t last = slotTotal > 0 ? size_t(slotTotal) : 0;
    for (const auto *records : {&base, &mine, &theirs})
        last = std::min(last, records->empty() ? size_t(0) : records->size() - 1);
    for (size_t slot = 1; slot <= last; ++slot) {
        takeStoredFields(result.base[slot], theirs[slot]);
        StudentRecord &out = result.sheet[slot];
        out.Sex = theirs[slot].Sex;
        out.ClassNo = theirs[slot].ClassNo;
        out.Name = theirs[slot].Name;
        out.Kana = theirs[slot].Kana;
        for (size_t test = 1; test <= sheet::Tests; ++test) {
            for (size_t subject = 1; subject <= sheet::Subjects; ++subject) {
                const std::int16_t was = base[slot].Score[test][subject];
                const std::int16_t typed = mine[slot].Score[test][subject];
                const std::int16_t saved = theirs[slot].Score[test][subject];
                if (typed == was || typed == saved) {
                    out.Score[test][subject] = saved;
                    continue;
                }
                if (saved == was)
                    continue; // only this program changed it: the typing stands
                // Both changed it, to different values: the file's value until decided.
                out.Score[test][subject] = saved;
                result.base[slot].Score[test][subject] = was;
                result.conflicts.append(
                    Conflict{int(slot), int(test), int(subject), typed, saved, false});
            }
        }
    }
    return result;
}

std::optional<Saver> lastSaver(const QString &scoreFile)
{
    QByteArray text;
    if (!atomicfile::read(saverPath(scoreFile), 4096, text))
        return std::nullopt;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3)
        return std::nullopt;
    return Saver{QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1]),
                 QDateTime::fromString(QString::fromUtf8(lines[2]), Qt::ISODate)};
}

QString saverText(const QString &scoreFile)
{
    const auto saver = lastSaver(scoreFile);
    if (!saver)
        return QStringLiteral("ほかのコンピューター");
    return QStringLiteral("%1（%2）").arg(saver->user, saver->host);
}

SaveResult save(Session &session, Prompter &prompter, const ConflictChooser &choose,
                int waitMilliseconds)
{
    const QString path = ScoreFilePath(session);
    QLockFile lock(saveLockPath(path));
    lock.setStaleLockTime(StaleSaveLockMilliseconds);
    if (!lock.tryLock(waitMilliseconds)) {
        if (lock.error() == QLockFile::LockFailedError) {
            prompter.message(QStringLiteral("ほかのコンピューターが保存中のため、保存できません"
                                            "でした。\n\nしばらくしてから、もう一度保存してく"
                                            "ださい。入力はそのまま残っています。"));
            return SaveResult::Busy;
        }
        // No lock can be made at all: the write itself says why.
    }
    // Always merged against the file as it is now, even when it has not changed since
    // this program last looked: a conflict a refresh left undecided is asked here.
    FileState now;
    scorefile::Contents theirs;
    if (readWithState(path, theirs, now) != scorefile::ReadStatus::Ok) {
        prompter.message(
            QStringLiteral("成績ファイルを読み込めないため、保存できませんでした。\n") +
            QDir::toNativeSeparators(path));
        return SaveResult::Failed;
    }
    Merge merged =
        merge(session.StudentsLoaded, session.Students, theirs.records, session.slotCount());
    if (!merged.conflicts.isEmpty()) {
        if (!choose || !choose(merged.conflicts))
            return SaveResult::Cancelled;
        for (const Conflict &c : std::as_const(merged.conflicts))
            if (c.keepMine)
                merged.sheet[size_t(c.slot)].Score[size_t(c.test)][size_t(c.subject)] = c.mine;
    }
    for (size_t slot = 1; slot < merged.sheet.size() && slot < session.Students.size(); ++slot)
        takeStoredFields(session.Students[slot], merged.sheet[slot]);
    session.StudentsLoaded = theirs.records;
    takeOwner(session, theirs.fileCode);
    remember(session, now);
    if (!SheetDiffers(session))
        return SaveResult::Unchanged;
    session.ScoreChanged = true;
    if (!WriteScoreFile(session, prompter))
        return SaveResult::Failed;
    session.StudentsLoaded = session.Students;
    remember(session, stateOf(path));
    writeSaver(path);
    return SaveResult::Saved;
}

SheetAttributes SheetAttributes::of(const Session &session)
{
    SheetAttributes a;
    a.testName = session.TestName;
    a.testLock = session.TestLock;
    a.untested = session.UntestedMark;
    a.levelCount = session.LevelCount;
    a.levelBound = session.LevelBound;
    std::copy(session.DisplayItem.begin(), session.DisplayItem.end(), a.displayItem.begin());
    return a;
}

namespace {

void applyAttributes(Session &session, const SheetAttributes &a)
{
    session.TestName = a.testName;
    session.TestLock = a.testLock;
    session.UntestedMark = a.untested;
    session.LevelCount = a.levelCount;
    session.LevelBound = a.levelBound;
    std::copy(a.displayItem.begin(), a.displayItem.begin() + session.DisplayItem.size(),
              session.DisplayItem.begin());
}

// What the file holds now, with each attribute this program changed since `seen` on top.
SheetAttributes mergeAttributes(const SheetAttributes &seen, const SheetAttributes &mine,
                                const SheetAttributes &theirs)
{
    SheetAttributes out = theirs;
    for (size_t t = 1; t <= sheet::Tests; ++t) {
        if (mine.testName[t] != seen.testName[t])
            out.testName[t] = mine.testName[t];
        if (mine.testLock[t] != seen.testLock[t])
            out.testLock[t] = mine.testLock[t];
        for (size_t s = 1; s <= sheet::Subjects; ++s)
            if (mine.untested[t][s] != seen.untested[t][s])
                out.untested[t][s] = mine.untested[t][s];
    }
    if (mine.levelCount != seen.levelCount || mine.levelBound != seen.levelBound ||
        mine.displayItem != seen.displayItem) {
        out.levelCount = mine.levelCount;
        out.levelBound = mine.levelBound;
        out.displayItem = mine.displayItem;
    }
    return out;
}

} // namespace

bool saveSheetData(Session &session, Prompter &prompter, SheetAttributes &seen,
                   int waitMilliseconds)
{
    QLockFile lock(saveLockPath(ScoreFilePath(session)));
    lock.setStaleLockTime(StaleSaveLockMilliseconds);
    if (!lock.tryLock(waitMilliseconds) && lock.error() == QLockFile::LockFailedError) {
        prompter.message(QStringLiteral("ほかのコンピューターが保存中のため、テストの設定を保存"
                                        "できませんでした。\n\nしばらくしてから、もう一度保存"
                                        "してください。"));
        return false;
    }
    const SheetAttributes mine = SheetAttributes::of(session);
    Session onDisk = session;
    const SheetAttributes theirs = ReadSheetData(onDisk) ? SheetAttributes::of(onDisk) : seen;
    const SheetAttributes merged = mergeAttributes(seen, mine, theirs);
    applyAttributes(session, merged);
    if (!WriteSheetData(session, prompter))
        return false;
    seen = merged;
    return true;
}

bool refresh(Session &session)
{
    const QString path = ScoreFilePath(session);
    const FileState now = stateOf(path);
    if (now == seenBy(session) || now.size < 0)
        return false;
    scorefile::Contents theirs;
    if (scorefile::read(path, theirs) != scorefile::ReadStatus::Ok)
        return false;
    Merge merged =
        merge(session.StudentsLoaded, session.Students, theirs.records, session.slotCount());
    // Undecided conflicts keep showing what was typed here; the save will ask.
    for (const Conflict &c : std::as_const(merged.conflicts))
        merged.sheet[size_t(c.slot)].Score[size_t(c.test)][size_t(c.subject)] = c.mine;
    for (size_t slot = 1; slot < merged.sheet.size() && slot < session.Students.size(); ++slot)
        takeStoredFields(session.Students[slot], merged.sheet[slot]);
    session.StudentsLoaded = merged.base;
    takeOwner(session, theirs.fileCode);
    remember(session, now);
    return true;
}

} // namespace sharedsave
