// Several teachers type one grade at once from their own computers on the school's
// shared folder. A save takes the grade for a moment only ("<score file>.savelock"),
// reads the file as it is now, puts this program's changed scores on top of it and
// writes it: the others' scores come into the sheet instead of being written over.
// A score that this program and another computer both changed, to different values,
// is a conflict the teacher decides.
#pragma once

#include "data/ScoreFile.h"
#include "data/StudentRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Session;
class Prompter;

namespace sharedsave {

// What identifies one state of a score file: its size, time and very bytes. The bytes
// (shared, never copied) compare faster than a digest of them could be made.
struct FileState
{
    qint64 size = -1;
    qint64 modified = -1;
    QByteArray bytes;
    bool operator==(const FileState &) const = default;
};
FileState stateOf(const QString &path);
// The score file read once: its contents, and in `state` the state of exactly the bytes
// decoded (size and time as they were just before), so no save of another computer can
// come between the two unseen.
scorefile::ReadStatus readWithState(const QString &path, scorefile::Contents &contents,
                                    FileState &state);

struct Conflict
{
    int slot = 0;
    int test = 0;
    int subject = 0;
    std::int16_t mine = 0;   // typed here
    std::int16_t theirs = 0; // in the file, saved by another computer
    bool keepMine = false;   // the teacher's choice; the file's value by default
};

struct Merge
{
    std::vector<StudentRecord> sheet; // the file with this program's changes on top
    // What this program saw of the file, cell by cell: the file now, except where a
    // conflict is still undecided (there the old base stays, so the conflict is not
    // forgotten).
    std::vector<StudentRecord> base;
    QList<Conflict> conflicts;
};

// `base` is the file as this program last read or wrote it, `mine` the sheet now,
// `theirs` the file now. Scores this program did not change take the file's value;
// names, sexes and numbers are always the file's (they change only with the grade held
// alone). Conflicts keep the file's value in `sheet` unless `keep` says otherwise.
Merge merge(const std::vector<StudentRecord> &base, const std::vector<StudentRecord> &mine,
            const std::vector<StudentRecord> &theirs, int slotTotal);

// Who saved the file last ("<score file>.saved").
struct Saver
{
    QString user;
    QString host;
    QDateTime at;
};
std::optional<Saver> lastSaver(const QString &scoreFile);
// "佐藤（PC-12）", or "ほかのコンピューター" when nobody is recorded.
QString saverText(const QString &scoreFile);

// Decides the conflicts (setting keepMine); false cancels the save, which then writes
// nothing (the typing stays in the grid and in the journal).
using ConflictChooser = std::function<bool(QList<Conflict> &conflicts)>;

enum class SaveResult {
    Saved,     // written (the sheet now also holds the others' scores)
    Unchanged, // nothing of this program's to write; the sheet took the others' scores
    Busy,      // another computer's save held the grade for too long
    Cancelled, // the teacher left the conflicts undecided
    Failed     // the file could not be read or written (the teacher has been told)
};

// The save of score entry. `session.SheetState` must be the state the sheet in
// StudentsLoaded was read from or written as; both are updated.
SaveResult save(Session &session, Prompter &prompter, const ConflictChooser &choose,
                int waitMilliseconds = 5000);

// Takes the others' saves into the sheet without writing: cells this program has not
// changed show the file's value. True when the file had changed.
bool refresh(Session &session);

// Test names, locks, untested subjects and the level table of sheet.dat, as this program
// last read or wrote them. They change rarely, and are saved the same way: re-read under
// the short lock, this program's changes put on top, written.
struct SheetAttributes
{
    std::array<QByteArray, sheet::Tests + 1> testName;
    std::array<QByteArray, sheet::Tests + 1> testLock;
    std::array<std::array<QByteArray, sheet::Subjects + 1>, sheet::Tests + 1> untested;
    std::int32_t levelCount = 0;
    std::vector<std::int32_t> levelBound;
    std::array<bool, 12> displayItem{};
    static SheetAttributes of(const Session &session);
    bool operator==(const SheetAttributes &) const = default;
};
bool saveSheetData(Session &session, Prompter &prompter, SheetAttributes &seen,
                   int waitMilliseconds = 5000);

// "<score file>.savelock", "<score file>.saved".
QString saveLockPath(const QString &scoreFile);
QString saverPath(const QString &scoreFile);

} // namespace sharedsave
