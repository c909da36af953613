// The settings file beside the program: window position, data and backup folders,
// last year and grade, password codes, form geometry and the printer choice.
#pragma once

#include <QString>
#include <QStringList>

struct Session;
class Prompter;

// The program folder, where the settings file and the default data and backup folders
// live. On Windows the executable's folder when it can be written to; elsewhere the
// user's application data folder (~/.local/share/karuten/), so that deleting a build
// never deletes a school's data, unless a karuten.ini already lies beside the
// executable (a copied installation, kept as it is). Ends with "/".
QString ProgramFolder();
QString ProgramFolderFor(const QString &executableFolder, const QString &userFolder);

// "<program folder>/karuten.ini".
QString SettingsFilePath(const Session &session);

// Fills the session from the settings file (a missing or unreadable file gives the
// defaults) and derives DataPath and BackPath; the caller makes the backup tree.
void ReadSettings(Session &session, Prompter &prompter);

// A folder whose stored bytes are not code page 932 reads as the program folder and
// is named once in UnreadableFolderMessage(); its bytes stay in the file until another
// folder is chosen.
QString UnreadableFolderMessage(const QString &settingsFile, const QStringList &keys);

// Writes every key (a text value the program did not change keeps its stored bytes); in a trial run
// writes nothing and says once that changes hold for this run only; on failure shows
// "Iniファイルの書き込みに失敗しました。" and returns false.
bool WriteSettings(Session &session, Prompter &prompter);

// DataPath/BackPath from a stored folder: absolute, with "/" at the end.
QString ResolveFolder(const Session &session, const QString &stored);
// A folder as it is stored: relative to the program folder where it lies below it
// or on the same drive, written with "\" as Windows installations write it.
QString StoredFolder(const Session &session, const QString &folder);
