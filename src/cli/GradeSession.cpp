/*
 * Builds a score-work session from the command line. LoadGradeConfig fills the data path, year and
 * grade, reads class.dat and sheet.dat, and builds the score path. LoginWithPassword then sets the
 * login codes, and OpenGradeForScoreWork opens the score file at that path. OpenTestForScoreWork
 * checks --test before any of this runs. Every function leaves a one-line reason in `error` when
 * it returns false.
 */
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Helpers.h"
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>

bool LoadGradeConfig(Options &options, Session &session, ScriptedPrompter &prompter, QString &error)
{
    // Options keeps only its first error, and each function here reads its own options before
    // testing ok(). So a missing --password, read by the caller first, is reported ahead of a
    // missing --data.
    const QString data = options.required(QStringLiteral("data"));
    const auto year = options.integer(QStringLiteral("year"), 1, 9999);
    const auto grade = options.integer(QStringLiteral("grade"), 1, 3);
    if (!options.ok()) {
        error = options.error();
        return false;
    }
    if (!QFileInfo(data).isDir()) {
        error = QStringLiteral("no data folder: %1").arg(data);
        return false;
    }
    session.DataPath = WithSlash(QDir(data).absolutePath());
    session.EditYear = *year;
    // --grade is held to 1..3 above, so the narrowing keeps its value.
    session.EditGrade = static_cast<std::uint8_t>(*grade);
    // A damaged class.dat value is refused, not read as its default: with another
    // ClassMax the classes' blocks of the score file move and a save rewrites it so.
    QString damaged;
    if (!ReadClassData(session, *year, &damaged)) {
        error = ClassDataUnreadableMessage();
        return false;
    }
    if (!damaged.isEmpty()) {
        // section(..., 1) drops the first paragraph of the damaged text and keeps the rest. For
        // example, "A\n\nB\n\nC" gives "B\n\nC".
        error = QStringLiteral("%1 holds values that cannot be used, and nothing was done:\n%2")
                    .arg(QDir::toNativeSeparators(ClassDataPath(session, *year)),
                         damaged.section(QStringLiteral("\n\n"), 1));
        return false;
    }
    if (!ReadSheetData(session, prompter)) {
        error = LastMessage(prompter, QStringLiteral("cannot read sheet.dat"));
        return false;
    }
    // Runs only after both data files have been read, so a failed read leaves the session with no
    // score path.
    BuildScorePath(session);
    return true;
}

bool LoginWithPassword(Session &session, const QString &password, QString &error)
{
    // Clears the slot and the alternate code before any branch. A session logged in before keeps
    // no stale value when the supervisor or guest password sets only LoginCode.
    session.LoginSlot = -1;
    session.LoginAltCode = 0;
    if (password == QStringView(SupervisorPassword)) {
        session.LoginCode = SupervisorCode;
        return true;
    }
    if (password == QStringView(GuestPassword)) {
        session.LoginCode = GuestCode;
        return true;
    }
    const auto code = PasswordCode(password);
    const auto altCode = AltPasswordCode(password);
    // Both codes must exist for the text; if either is missing, no login is set.
    if (!code || !altCode) {
        error =
            QStringLiteral("the password cannot be used (empty, too long or not code page 932)");
        return false;
    }
    session.LoginCode = *code;
    session.LoginAltCode = *altCode;
    return true;
}

bool OpenGradeForScoreWork(Options &options, Session &session, ScriptedPrompter &prompter,
                           QString &error)
{
    const QString password = options.required(QStringLiteral("password"));
    if (!LoadGradeConfig(options, session, prompter, error))
        return false;
    if (!LoginWithPassword(session, password, error))
        return false;
    const QString path = session.GradePath + session.ScoreFileName;
    if (!QFileInfo::exists(path)) {
        error = MissingScoreFileError(path);
        return false;
    }
    // When the open fails, the prompter's last message gives the reason; the fixed text is used
    // only when it showed none.
    if (!OpenScoreFile(session, prompter, u"score")) {
        error = LastMessage(prompter, QStringLiteral("the password does not open the score file"));
        return false;
    }
    return true;
}

QString MissingScoreFileError(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // A directory that exists but lacks read or search permission can make the score file look
    // absent, so the folder is named instead.
    if (folder.isDir() && !(folder.isReadable() && folder.isExecutable()))
        return QStringLiteral("cannot search the grade folder: %1")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return QStringLiteral("no score file: %1").arg(QDir::toNativeSeparators(path));
}

bool OpenTestForScoreWork(Options &options, Session &session, ScriptedPrompter &prompter,
                          QString &error)
{
    // --test is checked before any file is read, and TestNo is set only once the score file is
    // open.
    const auto test = options.integer(QStringLiteral("test"), 1, sheet::Tests);
    if (!options.ok()) {
        error = options.error();
        return false;
    }
    if (!OpenGradeForScoreWork(options, session, prompter, error))
        return false;
    session.TestNo = *test;
    return true;
}
