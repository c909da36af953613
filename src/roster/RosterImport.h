// テキスト読込: a roster text (the roster text file, or the list a school office hands
// over as CSV or tab-separated text, code page 932 or UTF-8) read into the current
// grade. Lines with the 番号 of this grade go to the slot of that student; lines
// without numbers fill placements from the first. The whole file is checked and shown to
// the teacher before any slot changes.
#pragma once

#include "roster/RosterText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct Session;
class Prompter;

namespace roster {

// The file's bytes as code page 932: a code page 932 file as it is, a UTF-8 file (with
// or without a byte-order mark) converted. Nothing, with the reason in `problem`, for
// bytes that are not text or a character code page 932 cannot hold.
std::optional<QByteArray> importBytes(const QByteArray &file, QString &problem);

struct SlotImport
{
    int slot = 0;
    int line = 0; // in the file, from 1
    std::int16_t code = -9;
    std::int8_t sex = -9;
    QByteArray name;
    QByteArray kana;
};

struct RosterImportPlan
{
    std::vector<SlotImport> placements;
    bool keyed = false;         // placed by 番号
    bool headerSkipped = false; // the first line held column titles
    int students = 0;           // lines that bring a name or a reading
    int replaced = 0;           // placements whose student changes for another
    int leftOut = 0;            // lines past the grade's last slot
    QList<int> cutLines;        // names over 20 bytes or readings over 40
    QStringList problems;       // any problem: nothing is stored
};

// What the lines would do to the current grade; changes nothing.
RosterImportPlan planRosterImport(const Session &session, const QList<RosterFields> &lines);
void applyRosterImport(Session &session, const RosterImportPlan &plan);

struct RosterImport
{
    int stored = 0;
    int leftOut = 0; // lines beyond the grade's last slot
};

// Reads, checks and, when the teacher agrees, stores the file; every refusal and the
// question go through the prompter. Nothing when the roster stays as it was.
std::optional<RosterImport> ImportRosterText(Session &session, Prompter &prompter,
                                             const QString &path);

QString BadRosterTextMessage();
QString RosterUnreadableMessage();
QString NotTextMessage();
QString LinesLeftOutMessage(int leftOut, int slotTotal);
QString HeaderSkippedMessage();
// "N 人を読み込みます（うち M 人は今の名簿の生徒を置き換えます）。よろしいですか？"
QString ImportQuestion(int students, int replaced);
QString ImportProblemsMessage(const QStringList &problems);
QString CutLinesMessage(const QList<int> &lines);

} // namespace roster
