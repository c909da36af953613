#include "roster/RosterText.h"

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "roster/RosterFields.h"

#include <QFileInfo>

namespace roster {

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

bool isSexMark(const QByteArray &field)
{
    static const QByteArray boy = cp932::bytesOf("男");
    static const QByteArray girl = cp932::bytesOf("女");
    return field.isEmpty() || field == "*" || field == boy || field == girl;
}

namespace {

// One field from `at` on, up to the separator; `at` is left after that separator, or
// past the end of the line.
QByteArray takeField(const QByteArray &line, qsizetype &at, char separator)
{
    // Neither the separator nor the quote can be the second byte of a double-byte
    // character, so the bytes are split as they stand.
    while (at < line.size() && line[at] == ' ')
        ++at;
    QByteArray field;
    if (at < line.size() && line[at] == '"') {
        for (++at; at < line.size(); ++at) {
            if (line[at] != '"') {
                field += line[at];
            } else if (at + 1 < line.size() && line[at + 1] == '"') {
                field += line[++at];
            } else {
                ++at;
                break;
            }
        }
    }
    qsizetype end = line.indexOf(separator, at);
    if (end < 0)
        end = line.size();
    field += line.mid(at, end - at);
    at = end + 1;
    return trimBlanks(field);
}

} // namespace

RosterFields splitRosterFields(const QByteArray &line, char separator)
{
    RosterFields fields;
    qsizetype at = 0;
    int count = 0;
    while (count < 4 && at <= line.size())
        fields[static_cast<size_t>(count++)] = takeField(line, at, separator);
    // Without a mark column, what stands second is the name.
    if (count == 3 && !isSexMark(fields[1]))
        fields = {fields[0], QByteArray(), fields[1], fields[2]};
    return fields;
}

namespace {

// The first line always, then every line up to the first empty one. CR LF, LF and a
// lone CR (older spreadsheets on a Mac) each end a line.
QList<QByteArray> takenLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArray line = bytes.mid(start, end - start);
        if (line.isEmpty() && !lines.isEmpty())
            break;
        lines.append(line);
        if (end >= bytes.size())
            break;
        start =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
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
    char separator = ',';
    if (lines.first().count(',') < 2 && lines.first().count('\t') >= 2) {
        separator = '\t';
    } else if (lines.first().count(',') < 2) {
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
        fields.append(splitRosterFields(line, separator));
    return fields;
}

} // namespace roster
