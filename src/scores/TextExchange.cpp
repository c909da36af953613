#include "scores/TextExchange.h"

#include "calc/Statistics.h"
#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "scores/ScoreCells.h"

#include <QFileInfo>
#include <algorithm>

namespace textexchange {

namespace {

// Larger than any grade's scores as text by far; a bigger file is not an export.
constexpr qint64 MaxImportSize = 4 * 1024 * 1024;

// Blanks and control characters at both ends go, as the exchanged files expect; a
// full-width blank belongs to the text.
QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && quint8(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && quint8(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.sliced(begin, end - begin);
}

QStringView trimmedText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray lineOf(const Session &session, const ExportChoice &choice, int slot,
                  const QByteArray &boy, const QByteArray &girl)
{
    const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
    QList<QByteArray> fields;
    if (choice.items[Number])
        fields.append(QByteArray::number(student.ClassNo[session.EditGrade]));
    if (HasNoScoresInCurrentTest(session, slot))
        return fields.join(',');
    if (choice.items[Sex]) {
        const int sex = student.Sex;
        fields.append(sex == 0 || sex == 10 ? boy : sex == 1 || sex == 11 ? girl : QByteArray());
    }
    if (choice.items[Name])
        fields.append(student.inUse() ? trimmedBytes(student.Name.toByteArray()).toByteArray()
                                      : QByteArray());
    if (choice.items[Kana])
        fields.append(student.inUse() ? trimmedBytes(student.Kana.toByteArray()).toByteArray()
                                      : QByteArray());
    const auto &scores =
        student.Score[static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests))];
    for (int subject = 1; subject <= sheet::Subjects; ++subject) {
        if (!choice.items[FirstSubject + subject - 1])
            continue;
        const int score = scores[static_cast<size_t>(subject)];
        fields.append(score < 0 ? QByteArray() : QByteArray::number(score));
    }
    return fields.join(',');
}

bool anyTicked(const ExportChoice &choice)
{
    bool item = false;
    for (int i = 1; i <= ItemCount; ++i)
        item = item || choice.items[i];
    bool schoolClass = false;
    for (size_t c = 1; c < choice.classes.size(); ++c)
        schoolClass = schoolClass || choice.classes[c];
    return item && schoolClass;
}

// Lines as a reader of text files sees them: CR LF, LF or CR end a line, and a final
// line end does not start another line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void putLine(GridModel &grid, int row, QStringView line)
{
    QStringView rest = line;
    bool lastField = false;
    for (int subject = 1; subject <= sheet::Subjects; ++subject) {
        QString field;
        if (!lastField) {
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                field = trimmedText(rest.left(comma)).toString();
                rest = rest.mid(comma + 1);
            } else {
                field = rest.toString();
                lastField = true;
            }
        }
        grid.setCell(scorecells::columnOfSubject(subject), row, field);
    }
}

// Text files hold printable characters, tabs and line ends only.
bool looksLikeText(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n' && u != 0x1A)
            return false;
    }
    return true;
}

} // namespace

bool exportText(const Session &session, const ExportChoice &choice, QByteArray &out, QString *error)
{
    out.clear();
    const auto boy = cp932::encode(choice.boyText, error);
    const auto girl = cp932::encode(choice.girlText, error);
    if (!boy || !girl)
        return false;
    const int classMax = session.ClassMax;
    const int classes = session.ClassCount[session.EditGrade];
    for (int c = 1; c <= classes && c < int(choice.classes.size()); ++c) {
        if (!choice.classes[static_cast<size_t>(c)])
            continue;
        for (int position = 1; position <= classMax; ++position) {
            const int slot = (c - 1) * classMax + position;
            if (slot > sheet::MaxSlots)
                break;
            out += lineOf(session, choice, slot, *boy, *girl);
            out += "\r\n";
        }
    }
    return true;
}

QString exportFilter()
{
    return QStringLiteral("テキストファイル(*.txt,*prn) (*.txt *.prn);;すべてのファイル(*.*) (*)");
}

QString importFilter()
{
    return QStringLiteral("テキストファイル(*.txt,*.prn) (*.txt *.prn);;全てのファイル(*.*) (*)");
}

bool exportToFile(const Session &session, Prompter &prompter, const ExportChoice &choice)
{
    if (!anyTicked(choice))
        return false;
    QByteArray bytes;
    if (!exportText(session, choice, bytes)) {
        prompter.message(QStringLiteral("性別の文字に、書き込めない文字があります。"));
        return false;
    }
    const QString folder =
        session.DataPath +
        QStringLiteral("%1年/%2年/").arg(session.EditYear).arg(session.EditGrade);
    const QString proposed =
        folder +
        cp932::toDisplay(
            session.TestName[static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests))]) +
        QStringLiteral(".txt");
    QString path =
        prompter.chooseSaveFile(QStringLiteral("テキスト書き込み"), proposed, exportFilter());
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    if (!atomicfile::write(path, bytes)) {
        prompter.message(QStringLiteral("ファイルの書き込みに失敗しました。"));
        return false;
    }
    return true;
}

void importLines(GridModel &grid, QStringView text)
{
    const GridUpdate update(grid);
    const QList<QStringView> lines = splitLines(text);
    int row = 1;
    qsizetype next = 0;
    do {
        putLine(grid, row, next < lines.size() ? lines[next] : QStringView());
        ++row;
        ++next;
    } while (next < lines.size() && !lines[next].isEmpty() && row < grid.rowCount());
}

bool importFromFile(const Session &session, Prompter &prompter, GridModel &grid)
{
    const QString folder =
        session.DataPath + QStringLiteral("%1年/%2年").arg(session.EditYear).arg(session.EditGrade);
    const QString path = prompter.chooseOpenFile(QStringLiteral("インポート　テキストファイル"),
                                                 folder, importFilter());
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    if (!atomicfile::read(path, MaxImportSize, bytes)) {
        prompter.message(QStringLiteral("テキストファイルを読み込めませんでした。"));
        return false;
    }
    const auto text = cp932::decode(bytes);
    if (!text || !looksLikeText(*text)) {
        prompter.message(QStringLiteral("このファイルはテキストファイルではありません。"));
        return false;
    }
    importLines(grid, *text);
    return true;
}

} // namespace textexchange
