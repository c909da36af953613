// Saves the score file and class.dat of one grade over and over, alternating between
// two contents, until it is killed. The kill test starts it and kills it with SIGKILL
// at random moments; "once" writes one content and exits, for the reference files.
//
//   karuten-save-loop loop <data folder> <0|1, the content to begin with>
//   karuten-save-loop once <data folder> <0|1>
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "support/SampleGrade.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Version 1 has more places per class (a longer score file) and other scores.
bool saveVersion(Session &session, ScriptedPrompter &prompter, int version)
{
    session.ClassMax = version == 0 ? 10 : 12;
    for (size_t slot = 1; slot < session.Students.size(); ++slot)
        session.Students[slot].Score[1][1] = static_cast<std::int16_t>(version == 0 ? 10 : 90);
    session.ScoreChanged = true;
    return WriteClassData(session, prompter, session.EditYear) &&
           WriteScoreFile(session, prompter) && prompter.shown.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    SampleGradeShape shape;
    shape.year = 2007;
    Session session = SampleGradeSession(shape);
    session.DataPath = args[2] + QLatin1Char('/');
    BuildScorePath(session);
    QDir().mkpath(session.GradePath);
    session.SheetFile = ScoreFilePath(session);
    session.FileCode = *PasswordCode(QStringLiteral("kill"));
    session.ScoreAccess = true;
    session.LoginCode = session.FileCode;
    ScriptedPrompter prompter;

    if (args[1] == QLatin1String("once"))
        return args.size() == 4 && saveVersion(session, prompter, args[3].toInt()) ? 0 : 1;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    const int first = args.size() > 3 ? args[3].toInt() : 0;
    for (int i = first;; ++i)
        if (!saveVersion(session, prompter, i % 2))
            return 1;
}
