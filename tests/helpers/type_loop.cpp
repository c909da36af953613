// One teacher's program typing one subject into a shared grade: it types every slot's
// score of that subject (the same value each time, so a restart after a kill types the
// same again), saving every few cells, and exits when all are saved. The shared-entry
// process test runs several at once and kills some of them at random moments.
//
//   karuten-type-loop <data folder> <subject 1..9> <delay between cells, ms>
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

// A save lock left by a program killed as it made it is stale after a few seconds: the
// teacher is told the grade is busy and saves again, as this does.
bool saveRetrying(ScoreEntry &entry)
{
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (entry.storeAndWrite())
            return true;
        QThread::msleep(1000);
    }
    return false;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 64;
    const int subject = args[2].toInt();
    const int delay = args[3].toInt();
    Session session;
    session.DataPath = args[1] + QLatin1Char('/');
    session.EditYear = 2007;
    session.EditGrade = 1;
    session.ClassMax = 10;
    session.ClassCount = {0, 2, 2, 2};
    session.LoginCode = *PasswordCode(QStringLiteral("shared"));
    session.LoginAltCode = *AltPasswordCode(QStringLiteral("shared"));
    resetSheetConfig(session);
    ScriptedPrompter prompter;
    prompter.defaultAnswer = Prompter::Answer::Yes; // a journal left by a kill comes back
    ScoreEntry entry(session, prompter);
    entry.prepare();
    entry.openGrade(ScoreEntry::OpenMoment::Creation);
    // A journal left by a kill may be set aside (another program saved since): said, and
    // of no harm here, since every cell is typed again.
    if (entry.readOnly()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompter.messages.join(u'\n')));
        return 2;
    }
    prompter.messages.clear();
    std::puts("open");
    std::fflush(stdout);
    for (int slot = 1; slot <= session.slotCount(); ++slot) {
        const int value = (slot * 7 + subject * 11) % 101;
        entry.grid().setCell(scorecells::columnOfSubject(subject), slot, QString::number(value));
        entry.journalChanges();
        if (slot % 3 == 0 && !saveRetrying(entry))
            return 3;
        QThread::msleep(static_cast<unsigned long>(delay));
    }
    if (!saveRetrying(entry) || !entry.closeForm()) {
        std::fprintf(stderr, "%s\n", qPrintable(prompter.messages.join(u'\n')));
        return 4;
    }
    return 0;
}
