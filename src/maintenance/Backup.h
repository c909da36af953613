// Backup generations of the current school year: the ring of thirty folders under the
// backup folder, the copy rules between them, and the restore of one generation.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>

struct Session;
class Prompter;

namespace backup {
constexpr int Generations = 30;
// Score files listed per generation: one per grade.
constexpr int Grades = 3;

// How the restore renames folders; tests replace it to make a rename fail. An empty
// function restores the real one.
using FolderRename = std::function<bool(const QString &from, const QString &to)>;
void setFolderRename(FolderRename rename);
} // namespace backup

// "<BackPath>カルテンBackUp/".
QString BackupRoot(const Session &session);
// "<BackPath>カルテンBackUp/NN/<EditYear>年/" for generation 1..30.
QString GenerationYearFolder(const Session &session, int generation);

// Removes the work folders (".restore-XXXXXX") of restores that were cut short more
// than an hour ago; a year kept beside the data ("<year>年_リストア前") stays.
void RemoveInterruptedRestores(const QString &dataPath);

// Also removes the work folders of restores cut short (see RemoveInterruptedRestores).
// Creates the backup root and its thirty generation folders when missing, and seeds
// generation 01 with the current year when it holds no copy yet. Shows what could
// not be created; returns whether every folder exists.
bool EnsureBackupTree(Session &session, Prompter &prompter);

// Copies `source` into `destination` recursively: a file is copied when it is missing
// at the destination or its modification date differs, and the copy keeps the
// source's date. Returns false when a folder could not be created (shown to the
// teacher) or a file could not be copied (silent: a backup copies what it can).
bool CopyTree(const QString &source, const QString &destination, Prompter &prompter);

// Removes a folder with everything in it; true when it is gone.
bool DeleteTree(const QString &folder);

// The exit rotation: generation NN moves to NN+1 (the oldest is dropped) and the
// current year of the data folder becomes generation 01, with the next year beside it
// when a class change has made one. Nothing moves when both years hold the same files
// as generation 01. Each new copy is made whole first; when it cannot be, the
// generations of that year stay as they were, the teacher is told, and the result is
// false.
bool RotateBackups(Session &session, Prompter &prompter);

// One row of the restore list.
struct BackupGeneration
{
    int number = 0;
    // Modification time of each grade's score file; invalid when the file is missing.
    std::array<QDateTime, backup::Grades + 1> scoreFileTime;
};

// The generations that hold a copy of the current year, newest first.
QList<BackupGeneration> ListBackupGenerations(const Session &session);

// A date as the restore list shows it: the system's short date and long time.
QString BackupDateText(const QDateTime &time);

enum class RestoreResult { Restored, Cancelled, Failed };

// Merges generation `generation` of the current year into the data folder: files of
// the generation replace those of the data folder (after one question when any would
// be replaced), other files stay. The new year folder is built beside the old one and
// swapped in at the end, so a failure leaves the data folder as it was and shows
// "ファイルのリストアに失敗しました。". Should the swap and its roll-back both fail,
// the year as it was is kept in a folder named after it beside the data, and the
// message says where. Success says "リストアが完了しました。".
RestoreResult RestoreGeneration(Session &session, Prompter &prompter, int generation);
