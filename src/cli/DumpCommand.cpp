// karuten-cli dump: a grade's score sheet as JSON. Names and readings are shown as
// stored (blank padding kept); the scores only when the password would open the
// file for score work in the desktop program.
#include "cli/Commands.h"

#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

QString whyNotOpened(const ScriptedPrompter &prompter)
{
    return LastMessage(prompter, QStringLiteral("the score file cannot be opened"));
}

// A JSON string literal, escaped by Qt's own writer.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray scoresJson(const StudentRecord &record)
{
    QByteArray out = "[";
    for (int test = 1; test <= sheet::Tests; ++test) {
        out += test > 1 ? ",[" : "[";
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            if (subject > 1)
                out += ',';
            out += QByteArray::number(record.Score[test][subject]);
        }
        out += ']';
    }
    return out + ']';
}

QByteArray studentJson(const StudentRecord &record, int slot, bool withScores)
{
    QByteArray out = "{\"slot\":" + QByteArray::number(slot);
    out += ",\"sex\":" + QByteArray::number(record.Sex);
    out += ",\"classNo\":[" + QByteArray::number(record.ClassNo[1]) + ',' +
           QByteArray::number(record.ClassNo[2]) + ',' + QByteArray::number(record.ClassNo[3]) +
           ']';
    out += ",\"name\":" + jsonString(cp932::toDisplay(record.Name.stored()));
    out += ",\"kana\":" + jsonString(cp932::toDisplay(record.Kana.stored()));
    if (withScores)
        out += ",\"scores\":" + scoresJson(record);
    return out + '}';
}

// Keys in a fixed order, one student per line, so the output reads well and diffs well.
QByteArray sheetJson(const Session &session, bool withScores)
{
    const int slotTotal = session.slotCount();
    QByteArray out = "{\"year\":" + QByteArray::number(session.EditYear);
    out += ",\"grade\":" + QByteArray::number(session.EditGrade);
    out += ",\"path\":" + jsonString(QDir::toNativeSeparators(ScoreFilePath(session)));
    out += ",\"slots\":" + QByteArray::number(slotTotal);
    out += ",\"fileCode\":" + QByteArray::number(session.FileCode);
    out += ",\"students\":[";
    for (int slot = 1; slot <= slotTotal; ++slot) {
        out += slot > 1 ? ",\n" : "\n";
        out += studentJson(session.Students[static_cast<size_t>(slot)], slot, withScores);
    }
    return out + "\n]}\n";
}

// The session starts without a sheet, so a sheet file means this one was read.
bool sheetWasRead(const Session &session)
{
    return session.SheetFile == ScoreFilePath(session);
}

// Opens the sheet and decides whether its scores may be shown. False when the file
// could not be read at all; `reason` then says why, otherwise why scores are left out.
bool openSheet(Options &options, Session &session, ScriptedPrompter &prompter, bool &withScores,
               QString &reason)
{
    withScores = false;
    if (!options.has(QStringLiteral("password"))) {
        reason = QStringLiteral("no --password given");
    } else if (!LoginWithPassword(session, options.value(QStringLiteral("password")), reason)) {
        return false;
    } else if (session.isGuest()) {
        reason = QStringLiteral("Guestログインでは、成績ファイルの編集・閲覧はできません。");
    } else {
        withScores = OpenScoreFile(session, prompter, u"score");
        // A wrong password still reads the roster; only a file that was not read fails.
        if (!sheetWasRead(session)) {
            reason = whyNotOpened(prompter);
            return false;
        }
        if (!withScores)
            reason = LastMessage(prompter, QStringLiteral("the score file has no owner yet"));
        return true;
    }
    if (!OpenScoreFile(session, prompter, u"meibo")) {
        reason = whyNotOpened(prompter);
        return false;
    }
    return true;
}

} // namespace

int runDump(const QStringList &args)
{
    Options options(args, {});
    Session session;
    ScriptedPrompter prompter;
    prompter.defaultAnswer = Prompter::Answer::Abort; // never create a missing file
    QString error;
    if (!LoadGradeConfig(options, session, prompter, error))
        return Options::fail(error);
    const QString path = ScoreFilePath(session);
    if (!QFileInfo::exists(path))
        return Options::fail(MissingScoreFileError(path));

    bool withScores = false;
    QString reason;
    if (!openSheet(options, session, prompter, withScores, reason))
        return Options::fail(reason);
    if (!withScores)
        QTextStream(stderr) << "karuten-cli: scores left out: " << reason << '\n';
    return WriteResult(sheetJson(session, withScores));
}
