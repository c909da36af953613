// karuten-cli roster: the roster text file of a grade written out, or a roster text
// file (either format) imported into the grade's score file; and the roster print
// of karuten-cli print.
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/GradeLock.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "roster/RosterImport.h"
#include "roster/RosterTable.h"
#include "roster/RosterText.h"
#include "roster/TablePrint.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The grade's score file read as the roster editor reads it, with the login of
// --password for the owner check of an import.
bool openRoster(Options &options, Session &session, ScriptedPrompter &prompter, QString &error)
{
    const QString password = options.required(QStringLiteral("password"));
    if (!LoadGradeConfig(options, session, prompter, error) ||
        !LoginWithPassword(session, password, error))
        return false;
    const QString path = ScoreFilePath(session);
    if (!QFileInfo::exists(path)) {
        error = QStringLiteral("no score file: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!OpenScoreFile(session, prompter, u"meibo")) {
        error = LastMessage(prompter, QStringLiteral("cannot read the score file"));
        return false;
    }
    return true;
}

// A file owned by another password is not changed, nor any file in supervisor mode,
// nor a grade a window has open (here or on another computer): its save would undo
// this import.
bool mayChange(const Session &session, QString &error)
{
    if (const auto holder = GradeLock::heldByOther(ScoreFilePath(session))) {
        error =
            QStringLiteral("このデータは、") + GradeLock::inUseText(*holder) + QStringLiteral("。");
        return false;
    }
    if (session.isSupervisor()) {
        error = QStringLiteral("the supervisor password changes no score file");
        return false;
    }
    if (session.isGuest()) {
        error = QStringLiteral("the guest password changes no score file");
        return false;
    }
    if (!LoginMayWrite(session, session.FileCode)) {
        error = QStringLiteral("パスワードが一致しません。");
        return false;
    }
    return true;
}

// The names of a grade are for its owner (or the supervisor), as its scores are; a
// file nobody owns yet is open to every password but the guest's.
bool mayReadNames(const Session &session, QString &error)
{
    const bool owner = session.FileCode == -1 ? !session.isGuest()
                                              : session.FileCode == session.LoginCode ||
                                                    session.FileCode == session.LoginAltCode;
    if (owner || session.isSupervisor())
        return true;
    error = QStringLiteral("パスワードが一致しません。");
    return false;
}

int importRoster(Session &session, ScriptedPrompter &prompter, const QString &file)
{
    QString error;
    if (!mayChange(session, error))
        return Options::fail(error);
    // The command line is the teacher's own request: its question is answered yes.
    prompter.defaultAnswer = Prompter::Answer::Yes;
    const auto imported = roster::ImportRosterText(session, prompter, file);
    if (!imported)
        return Options::fail(LastMessage(prompter, roster::BadRosterTextMessage()));
    session.ScoreChanged = true;
    if (!WriteScoreFile(session, prompter))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write the score file")));
    QByteArray report = QByteArray::number(imported->stored) + " lines stored";
    if (imported->leftOut > 0)
        report += ", " + QByteArray::number(imported->leftOut) + " left out beyond the last slot";
    return WriteResult(report + '\n');
}

} // namespace

int runRoster(const QStringList &args)
{
    Options options(args, {});
    const bool exporting = options.has(QStringLiteral("export"));
    const bool importing = options.has(QStringLiteral("import"));
    if (exporting == importing)
        return Options::fail(QStringLiteral("give either --export FILE or --import FILE"));
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!openRoster(options, session, prompter, error))
        return Options::fail(error);
    if (importing)
        return importRoster(session, prompter, options.value(QStringLiteral("import")));
    if (!mayReadNames(session, error))
        return Options::fail(error);
    if (!roster::WriteRosterTextFile(session, prompter, options.value(QStringLiteral("export"))))
        return Options::fail(LastMessage(prompter, roster::RosterWriteFailedMessage()));
    return 0;
}

int runRosterPrint(Options &options, const QString &pdfPath)
{
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!openRoster(options, session, prompter, error) || !mayReadNames(session, error))
        return Options::fail(error);
    GridModel table;
    roster::setUpRosterTable(table);
    roster::fillRosterTable(table, session);
    printing::PdfTarget target(pdfPath);
    if (!PrintRoster(table, session, prompter, target, 1, session.ClassCount[session.EditGrade]))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}
