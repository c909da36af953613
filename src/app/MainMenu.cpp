/*
 * Main menu decisions made on the shared Session without a window: where the year's class.dat
 * lives, the caption, guest gating, whether the roster needs the year dialog, trial-folder setup
 * and the closing sequence. UseDataFolderForThisRun sets TrialRun, which LocateYearData,
 * MayEnterScores and FinishRun then consult, so it must run before them.
 */
#include "app/MainMenu.h"

#include "data/Helpers.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/YearFiles.h"
#include "maintenance/Backup.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

bool LocateYearData(Session &session)
{
    // -1 means no year is chosen, so there is no file to look for.
    if (session.EditYear == -1)
        return false;
    if (!session.TrialRun && !QFileInfo::exists(ClassDataPath(session, session.EditYear))) {
        const QString programFolder = WithSlash(session.ProgramDir);
        const QString inProgramFolder =
            programFolder + QString::number(session.EditYear) + QStringLiteral("年/class.dat");
        if (QFileInfo::exists(inProgramFolder))
            session.DataPath = programFolder;
    }
    // Checked again after a possible switch, so the result reflects wherever DataPath now points.
    return QFileInfo::exists(ClassDataPath(session, session.EditYear));
}

QString MainMenuCaption(const Session &session)
{
    return QStringLiteral("『カルテン』 ") + QStringLiteral("Ver 1.3") + QLatin1Char(' ') +
           QString::number(session.EditYear) + QStringLiteral("年度") +
           FullWidthDigits(session.EditGrade) + QStringLiteral("年");
}

bool MayEnterScores(const Session &session, Prompter &prompter)
{
    // A trial folder is for trying the program out: its sample files are the guest's.
    if (!session.isGuest() || session.TrialRun)
        return true;
    prompter.message(QStringLiteral("Guestログインでは、成績ファイルの編集・閲覧はできません。\n\n"
                                    "先に、新しい、ログインパスワードを設定してください。"));
    return false;
}

bool RosterNeedsSchoolYear(Session &session)
{
    // Called even when EditYear is -1, so the grade's paths are set in every case.
    BuildScorePath(session);
    return session.EditYear == -1 || !QFileInfo::exists(ScoreFilePath(session));
}

int NewestYearIn(const QString &dataFolder)
{
    int newest = -1;
    const QDir data(dataFolder);
    for (const QString &folder : data.entryList({QStringLiteral("*年")}, QDir::Dirs)) {
        bool isNumber = false;
        // "2007年" chops to "2007"; a name such as "abc年" fails toInt and is skipped, as are years
        // outside 1..9999.
        const int year = folder.chopped(1).toInt(&isNumber);
        if (isNumber && year >= 1 && year <= 9999 &&
            QFileInfo::exists(data.filePath(folder + QStringLiteral("/class.dat"))))
            newest = std::max(newest, year);
    }
    return newest;
}

void UseDataFolderForThisRun(Session &session, Prompter &prompter, const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Set first, so FinishRun leaves the settings file unwritten and LocateYearData never switches
    // folders.
    session.TrialRun = true;
    const QString absolute = WithSlash(QDir::cleanPath(QDir(folder).absolutePath()));
    QDir().mkpath(absolute);
    // Backups of a trial folder stay beside it: a trial run must never rotate the
    // school's own generations.
    session.DataDir = absolute;
    session.BackDir = absolute;
    session.DataPath = absolute;
    session.BackPath = absolute;
    // The year of the settings file is rarely in a trial folder; its newest year is
    // what the teacher came to try.
    if (!QFileInfo::exists(ClassDataPath(session, session.EditYear))) {
        if (const int year = NewestYearIn(absolute); year != -1)
            session.EditYear = year;
    }
    // Runs after all four paths point at the trial folder, so the backup tree is made there.
    EnsureBackupTree(session, prompter);
}

bool FinishRun(Session &session, Prompter &prompter, const std::function<void()> &beforeBackup)
{
    if (!session.TrialRun)
        WriteSettings(session, prompter);
    // Without a score change the settings are still written, but beforeBackup is never called and
    // no backup runs.
    if (!session.ScoreChanged)
        return false;
    if (beforeBackup)
        beforeBackup();
    RotateBackups(session, prompter);
    return true;
}
