/*
 * Checks and applies the environment settings: the backup folder, the data folder and the school
 * year to edit. AcceptEnvironment checks each folder text through acceptFolder, which resolves the
 * text, refuses a name the settings file cannot hold and offers to create a missing folder. Only
 * when both folders pass does it store them in settings form, resolve DataPath and BackPath,
 * switch EditYear, ensure the backup tree and, for a year without class.dat, have a class setting
 * chosen and the year created. The returned outcome tells the dialog whether to stay open and
 * which field to select.
 */
#include "maintenance/Environment.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/YearFiles.h"
#include "maintenance/Backup.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The two messages acceptFolder shows for one folder: the question before creating it and the
// notice when it could not be made.
struct FolderTexts
{
    QString missingQuestion;
    QString notCreated;
};

// True when the folder exists now (perhaps just created); `stored` then holds it in
// the form the settings file keeps.
bool acceptFolder(const Session &session, Prompter &prompter, const QString &text,
                  const FolderTexts &texts, QString &stored)
{
    const QString folder = FolderOfEditText(session, text);
    // Checked before offering to create, so no folder is made whose name could not then be saved.
    if (!FolderNameStorable(session, prompter, folder))
        return false;
    if (!QFileInfo(folder).isDir()) {
        if (prompter.ask(texts.missingQuestion, Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
            return false;
        // mkpath reporting success is not enough; the path must be a directory afterwards.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            prompter.beep();
            prompter.message(texts.notCreated);
            return false;
        }
    }
    stored = StoredFolder(session, folder);
    return true;
}

} // namespace

bool FolderNameStorable(const Session &session, Prompter &prompter, const QString &folder)
{
    // The stored form is what the settings file keeps, so that text must encode to CP932.
    if (cp932::encode(StoredFolder(session, folder)))
        return true;
    prompter.message(QStringLiteral("このフォルダー名には、設定ファイルに保存できない文字が"
                                    "含まれています。\n\n別のフォルダーを選んでください。"));
    return false;
}

QString FolderOfEditText(const Session &session, const QString &text)
{
    return ResolveFolder(session, text.trimmed());
}

QString EditTextOfFolder(const Session &session, const QString &folder)
{
    // Turns a path into the text shown for editing: cleaned, given a trailing slash, then put in
    // stored form.
    return StoredFolder(session, WithSlash(QDir::cleanPath(folder)));
}

EnvironmentOutcome AcceptEnvironment(Session &session, Prompter &prompter,
                                     const EnvironmentRequest &request,
                                     const ClassSettingChooser &chooseClasses)
{
    EnvironmentOutcome outcome;
    if (request.foldersEdited || request.startupMode) {
        const FolderTexts back{
            QStringLiteral("指定されたバックアップ　データ　フォルダーは、存在しません。\n\n"
                           "新しくフォルダーを作りますか？"),
            QStringLiteral("指定されたデータ　バックアップ　フォルダーは、作成できませんでした。")};
        const FolderTexts data{
            QStringLiteral("指定されたデータ保存フォルダーは、存在しません。\n\n"
                           "新しくフォルダーを作りますか？"),
            QStringLiteral("指定されたデータ保存フォルダーは、作成できませんでした。")};
        QString backDir;
        QString dataDir;
        // Both folders are checked even when the first fails, so each problem is shown; when both
        // fail, the data folder field is selected because it is set last.
        if (!acceptFolder(session, prompter, request.backText, back, backDir)) {
            outcome.stayOpen = true;
            outcome.select = EnvironmentField::BackFolder;
        } else {
            session.BackDir = backDir;
        }
        if (!acceptFolder(session, prompter, request.dataText, data, dataDir)) {
            outcome.stayOpen = true;
            outcome.select = EnvironmentField::DataFolder;
        } else {
            session.DataDir = dataDir;
        }
        // A year must never be created in a folder the teacher did not mean.
        if (outcome.stayOpen)
            return outcome;
    }

    // Runs on every accept, also when no folder was edited, so the paths always follow the stored
    // folders.
    session.DataDir = StoredFolder(session, session.DataDir);
    session.BackDir = StoredFolder(session, session.BackDir);
    session.DataPath = ResolveFolder(session, session.DataDir);
    session.BackPath = ResolveFolder(session, session.BackDir);
    const int previousYear = session.EditYear;
    session.EditYear = request.year;
    // Its result is not checked: it shows what it could not create and acceptance goes on.
    EnsureBackupTree(session, prompter);

    if (!QFileInfo::exists(ClassDataPath(session, session.EditYear))) {
        // The chooser starts from a default ClassSetting; an empty result means it was cancelled.
        const auto chosen = chooseClasses(session.EditYear, ClassSetting{});
        if (!chosen || !CreateYear(session, prompter, session.EditYear, *chosen)) {
            // A year without data must not become current: cancelling the dialog now
            // keeps the year the teacher was working on.
            session.EditYear = previousYear;
            outcome.stayOpen = true;
        }
    }
    return outcome;
}
