// The step the grade commands of karuten-cli share: a session for --data, --year and
// --grade with the year's class.dat and the grade's sheet.dat, and the grade's score
// file opened for score work with --password, as the desktop program would after a
// login with that password.
#pragma once

#include <QString>

class Options;
class ScriptedPrompter;
struct Session;

// Reads --data, --year and --grade into `session` with class.dat and sheet.dat.
// False with a one-line reason in `error`.
bool LoadGradeConfig(Options &options, Session &session, ScriptedPrompter &prompter,
                     QString &error);

// Sets the login of `password` (the supervisor and guest passwords as at the login
// dialog; any other text by its codes). False when no password could have that text.
bool LoginWithPassword(Session &session, const QString &password, QString &error);

// LoadGradeConfig, the login of --password and the score file opened for score work.
// A missing score file is an error here, never created.
bool OpenGradeForScoreWork(Options &options, Session &session, ScriptedPrompter &prompter,
                           QString &error);

// --test, then OpenGradeForScoreWork with the session on that test.
bool OpenTestForScoreWork(Options &options, Session &session, ScriptedPrompter &prompter,
                          QString &error);

// Why the score file at `path` cannot be opened when it does not show as existing:
// a grade folder that cannot be searched is named as such, not as a missing file.
QString MissingScoreFileError(const QString &path);
