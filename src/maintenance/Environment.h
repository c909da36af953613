// The environment dialog's decisions: folders typed or chosen by the teacher, the
// school year, and the new year's data when the year has none.
#pragma once

#include "data/SchoolYear.h"

#include <QString>

struct Session;
class Prompter;

// The folder an edit-box text names (relative to the program folder), absolute with
// "/" at the end; an empty text is the program folder.
QString FolderOfEditText(const Session &session, const QString &text);
// The text the edit box shows for a chosen folder: relative to the program folder
// where it can be, empty for the program folder itself.
QString EditTextOfFolder(const Session &session, const QString &folder);

// The settings file keeps folders in code page 932; a folder whose name it cannot
// hold would be saved as "?" and lost at the next start, so it is refused with a
// message.
bool FolderNameStorable(const Session &session, Prompter &prompter, const QString &folder);

struct EnvironmentRequest
{
    QString dataText;
    QString backText;
    int year = -1;
    bool foldersEdited = false;
    bool startupMode = false;
};

enum class EnvironmentField { None, DataFolder, BackFolder };

struct EnvironmentOutcome
{
    bool stayOpen = false;
    // The edit box whose text the teacher must look at again.
    EnvironmentField select = EnvironmentField::None;
};

// The OK button: checks (and on request creates) the folders, takes them and the
// year into the session, makes sure of the backup tree, and creates the year's data
// through `chooseClasses` when it has none.
EnvironmentOutcome AcceptEnvironment(Session &session, Prompter &prompter,
                                     const EnvironmentRequest &request,
                                     const ClassSettingChooser &chooseClasses);
