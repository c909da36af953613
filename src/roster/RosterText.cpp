#include "roster/RosterText.h"

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "roster/RosterFields.h"

#include <QFileInfo>

namespace roster {

namespace {
// A roster of 1000 slotTotal is far below this; anything larger is not a roster.
constexpr qint64 MaxImportSize = 4 * 1024 * 1024;
} // namespace

QString rosterTextPath(const Session &session)
{
    const int entranceYear = session.EditYear - session.EditGrade + 1;
    return session.DataPath +
           QStringLiteral("%1)%2_名簿.dat").arg(entranceYear).arg(session.EditGrade);
}

QByteArray rosterTextLine(const StudentRecord &record, int grade)
{
    QByteArray line = QByteArray::number(record.ClassNo[static_cast<size_t>(grade)]);
    line += ',';
    if (record.Sex == Girl)
        line += '*';
    line += ',';
    if (record.Sex < TransferredBoy) {
        line += trimBlanks(record.Name.toByteArray());
        line += ',';
        line += trimBlanks(record.Kana.toByteArray());
    } else {
        line += ',';
    }
    return line;
}

QByteArray rosterText(const std::vector<StudentRecord> &students, int grade, int slotTotal)
{
    QByteArray text;
    text.reserve(slotTotal * 40);
    for (int slot = 1; slot <= slotTotal && slot < int(students.size()); ++slot) {
        text += rosterTextLine(students[static_cast<size_t>(slot)], grade);
        text += "\r\n";
    }
    return text;
}

QString RosterWriteFailedMessage()
{
    return QStringLiteral("名簿ファイルの書き込みに失敗しました");
}

bool WriteRosterTextFile(const Session &session, Prompter &prompter, const QString &path)
{
    // The file mirrors what is stored, not edits the save could not write.
    const QString scorePath = ScoreFilePath(session);
    if (!QFileInfo::exists(scorePath))
        return true;
    scorefile::Contents contents;
    if (scorefile::read(scorePath, contents) != scorefile::ReadStatus::Ok) {
        prompter.message(RosterWriteFailedMessage());
        return false;
    }
    const int slotTotal = std::min(session.slotCount(), sheet::MaxSlots);
    const QByteArray text = rosterText(contents.records, session.EditGrade, slotTotal);
    if (!atomicfile::write(path.isEmpty() ? rosterTextPath(session) : path, text)) {
        prompter.message(RosterWriteFailedMessage());
        return false;
    }
    return true;
}

RosterFields splitRosterFields(const QByteArray &line)
{
    RosterFields fields;
    qsizetype start = 0;
    for (int field = 0; field < 4; ++field) {
        const qsizetype comma = line.indexOf(',', start);
        QByteArray text;
        if (comma < 0 || field == 3) {
            // The text after the last comma is taken as it is.
            text = line.mid(start);
        } else {
            text = trimBlanks(line.mid(start, comma - start));
        }
        if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
            text = text.mid(1, text.size() - 2);
        fields[static_cast<size_t>(field)] = text;
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return fields;
}

namespace {

// The first line always, then every line up to the first empty one.
QList<QByteArray> takenLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() && !lines.isEmpty())
            break;
        lines.append(line);
        if (end >= bytes.size())
            break;
        start = end + 1;
    }
    return lines;
}

QByteArray modelLine(const QList<QByteArray> &lines, bool hasMark)
{
    QByteArray model;
    bool found = false;
    for (const QByteArray &line : lines) {
        if (hasMark) {
            if (line.contains('*') && (!found || line.size() > model.size())) {
                model = line;
                found = true;
            }
        } else if (line.size() > model.size()) {
            model = line;
        }
    }
    return model;
}

// Up to three column breaks: the last blank of each run of blanks that follows text.
QList<qsizetype> columnBreaks(const QByteArray &model)
{
    QList<qsizetype> breaks;
    qsizetype from = 0;
    while (breaks.size() < 3) {
        const qsizetype space = model.indexOf(' ', from);
        if (space < 0)
            break;
        qsizetype runEnd = space;
        while (runEnd < model.size() && model[runEnd] == ' ')
            ++runEnd;
        if (runEnd >= model.size())
            break;
        breaks.append(runEnd - 1);
        from = runEnd;
    }
    return breaks;
}

} // namespace

std::optional<QList<RosterFields>> parseRosterText(const QByteArray &bytes)
{
    QList<QByteArray> lines = takenLines(bytes);
    const bool commaSeparated = lines.first().count(',') >= 2;
    if (!commaSeparated) {
        bool hasMark = false;
        for (const QByteArray &line : lines)
            hasMark = hasMark || line.contains('*');
        const QList<qsizetype> breaks = columnBreaks(modelLine(lines, hasMark));
        if (breaks.size() < (hasMark ? 2 : 1))
            return std::nullopt;
        for (QByteArray &line : lines) {
            for (const qsizetype at : breaks) {
                if (at < line.size())
                    line[at] = ',';
            }
            // Without a mark column every line gets an empty one.
            if (!hasMark && breaks.first() <= line.size())
                line.insert(breaks.first(), ',');
        }
    }
    QList<RosterFields> fields;
    fields.reserve(lines.size());
    for (const QByteArray &line : lines)
        fields.append(splitRosterFields(line));
    return fields;
}

RosterImport storeRosterLines(Session &session, const QList<RosterFields> &lines)
{
    RosterImport result;
    const int slotTotal = std::min(session.slotCount(), sheet::MaxSlots);
    if (session.Students.size() < size_t(sheet::MaxSlots + 1))
        session.Students.resize(sheet::MaxSlots + 1, StudentRecord::empty());
    for (const RosterFields &fields : lines) {
        if (result.stored >= slotTotal) {
            ++result.leftOut;
            continue;
        }
        StudentRecord &record = session.Students[static_cast<size_t>(++result.stored)];
        record.ClassNo[static_cast<size_t>(session.EditGrade)] =
            classCodeFromCell(QString::fromLatin1(fields[0]));
        record.Name = ShortString<NameBytes>::padded(cutToBytes(fields[2], NameBytes));
        record.Kana = ShortString<KanaBytes>::padded(cutToBytes(fields[3], KanaBytes));
        if (fields[2].isEmpty() && fields[3].isEmpty())
            record.Sex = Empty;
        else
            record.Sex = fields[1] == "*" ? Girl : Boy;
    }
    return result;
}

QString BadRosterTextMessage()
{
    return QStringLiteral("内容が正しくありません。");
}

QString RosterUnreadableMessage()
{
    return QStringLiteral("ファイルを読み込めませんでした。");
}

QString LinesLeftOutMessage(int leftOut, int slotTotal)
{
    return QStringLiteral("名簿の枠（%1 人分）を超えた %2 行は読み込みませんでした。")
        .arg(slotTotal)
        .arg(leftOut);
}

std::optional<RosterImport> ImportRosterText(Session &session, Prompter &prompter,
                                             const QString &path)
{
    QByteArray bytes;
    if (!atomicfile::read(path, MaxImportSize, bytes)) {
        const bool tooLarge = QFileInfo(path).size() > MaxImportSize;
        prompter.message(tooLarge ? BadRosterTextMessage() : RosterUnreadableMessage());
        return std::nullopt;
    }
    const auto lines = parseRosterText(bytes);
    if (!lines) {
        prompter.message(BadRosterTextMessage());
        return std::nullopt;
    }
    const RosterImport result = storeRosterLines(session, *lines);
    if (result.leftOut > 0)
        prompter.message(LinesLeftOutMessage(result.leftOut, session.slotCount()));
    return result;
}

} // namespace roster
