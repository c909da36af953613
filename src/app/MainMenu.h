// What the main menu decides without a window: where the current year's data is, the
// window caption, who may enter scores, when the roster needs the year dialog first,
// and the closing sequence.
#pragma once

#include <QString>
#include <functional>

struct Session;
class Prompter;

// True when the current year's class.dat exists. When the data folder lacks it but the
// program folder holds it, DataPath switches to the program folder for this run (the
// settings file keeps its own folder); never in a trial run, whose data must not mix
// with the school's.
bool LocateYearData(Session &session);

// "『カルテン』 Ver 1.3 2007年度１年".
QString MainMenuCaption(const Session &session);

// A guest may not open score files (the teacher is told so), except in a trial run.
bool MayEnterScores(const Session &session, Prompter &prompter);

// Sets GradePath and ScoreFileName of the current grade; true when no year is chosen
// or its score file is missing, so the roster must first pass the year dialog.
bool RosterNeedsSchoolYear(Session &session);

// The newest year of a data folder that holds its class.dat, or -1.
int NewestYearIn(const QString &dataFolder);

// A trial run on the data folder given on the command line: that folder holds the
// data and the backups of this run, and the settings file is never written. When
// the folder lacks the settings' year, its newest year is taken.
void UseDataFolderForThisRun(Session &session, Prompter &prompter, const QString &folder);

// The closing sequence: writes the settings file (not in a trial run) and, when a score file
// changed in this run, calls `beforeBackup` (the wait form) and rotates the backups. Returns
// whether the backup ran.
bool FinishRun(Session &session, Prompter &prompter, const std::function<void()> &beforeBackup);
