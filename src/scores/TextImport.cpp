/*
 * Reads comma-separated score text back into the score grid. decodeText picks UTF-8 or code page
 * 932, planImport turns the lines into a plan of rows and subject cells with every problem it
 * finds, and applyPlan writes a plan's cells into the grid. importFromFile runs this chain behind
 * size, encoding and text checks, reports through the Prompter and applies the plan only when it
 * has rows and no problems; mayImport decides beforehand whether the sheet may take an import.
 * Column choices are stored as thirteen '0'/'1' characters.
 */
#include "scores/TextImport.h"

#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

namespace textimport {

using namespace textexchange;

namespace {

// Larger than any grade's scores as text by far; a bigger file is not an export.
constexpr qint64 MaxImportSize = 4 * 1024 * 1024;
// Only the first ten problems are listed; problemCount still counts every one.
constexpr qsizetype ListedProblems = 10;
// A value quoted in a problem is cut here, so a line of garbage stays readable.
constexpr qsizetype QuotedLength = 20;

// Lines as a reader of text files sees them: CR LF, LF or CR end a line, and a final
// line end does not start another line. Empty lines at the end are no rows.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        // Each CR or LF closes a line: "a\r\rb" gives "a", "" and "b".
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one line end, so "a\r\nb\n" gives just "a" and "b".
        if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last line end is still a line.
    if (start < text.size())
        lines.append(text.mid(start));
    // Only trailing blank lines go; a blank line in the middle stays and is planned as a row.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The first `wanted` comma-separated fields, trimmed. A field in double quotes (as
// spreadsheets write a field holding a comma) loses its quotes; "" inside is a quote.
QStringList splitFields(QStringView line, qsizetype wanted)
{
    QStringList fields;
    qsizetype i = 0;
    while (fields.size() < wanted) {
        QString field;
        // Leading blanks are skipped so a quote after ", " still opens a quoted field.
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i < line.size() && line[i] == QLatin1Char('"')) {
            for (++i; i < line.size(); ++i) {
                if (line[i] != QLatin1Char('"')) {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    // A doubled quote inside quotes adds one quote and goes on.
                    field += line[++i];
                } else {
                    // After the closing quote, text up to the next comma is appended too: "1,
                    // \"A,B\",70" gives "1", "A,B" and "70".
                    ++i;
                    break;
                }
            }
        }
        const qsizetype comma = line.indexOf(QLatin1Char(','), i);
        field += line.mid(i, comma < 0 ? -1 : comma - i);
        fields.append(field.trimmed());
        // A line with fewer fields than wanted returns a shorter list; fieldAt reads the missing
        // ones as empty.
        if (comma < 0)
            break;
        i = comma + 1;
    }
    return fields;
}

// The grid text of a score field: the score, "欠" for an absence ("-" as typed in the
// grid, "欠" or "欠席"), empty for nothing; nothing for a value no test gives.
std::optional<QString> scoreCell(QStringView field)
{
    // Full-width digits and minus are turned half-width first, so "８５" reads as 85.
    const QString text = halfWidth(field).trimmed();
    if (text.isEmpty())
        return QString();
    if (text == u"欠" || text == u"欠席" || text == u"-")
        return QStringLiteral("欠");
    const std::optional<long long> value = scorecells::integerOf(text);
    // Anything that is not an integer from 0 to 100, such as "101", "-1" or "3.5", gives nullopt,
    // which planLine reports.
    if (value && *value >= 0 && *value <= 100)
        return QString::number(*value);
    return std::nullopt;
}

QString itemName(int item)
{
    // The names follow the Item order, so item n is names[n - 1].
    static const char16_t *const names[] = {u"番号", u"性別",     u"氏名",    u"ふりがな", u"国語",
                                            u"社会", u"数学",     u"理科",    u"英語",     u"音楽",
                                            u"美術", u"保健体育", u"技術家庭"};
    return item >= 1 && item <= ItemCount ? QString::fromUtf16(names[item - 1]) : QString();
}

QString quoted(QStringView value)
{
    // Values longer than QuotedLength characters show their first twenty and an ellipsis.
    if (value.size() <= QuotedLength)
        return QStringLiteral("「%1」").arg(value);
    return QStringLiteral("「%1…」").arg(value.left(QuotedLength));
}

class Planner
{
public:
    // Chosen items take field positions in item order, unchosen ones -1: choosing Number, 数学 and
    // 英語 gives positions 0, 1 and 2 and a field count of 3. Index 0 is -1 so that problem's search
    // never maps a position to it.
    Planner(const Columns &columns, const Session &session, int studentRows)
        : m_studentRows(studentRows)
    {
        m_position[0] = -1;
        qsizetype position = 0;
        for (int item = 1; item <= ItemCount; ++item)
            m_position[static_cast<size_t>(item)] =
                columns[static_cast<size_t>(item)] ? position++ : -1;
        m_fieldCount = position;
        // A file is keyed by class code only when the Number column is chosen; only then are codes
        // mapped to slots.
        if (isKeyed())
            mapCodes(session);
    }

    ImportPlan plan(QStringView text)
    {
        // Without a subject column nothing is read and one problem is returned.
        if (!holdsScores()) {
            m_plan.problems = {QStringLiteral("点数の列が選ばれていません。")};
            m_plan.problemCount = 1;
            return std::move(m_plan);
        }
        const QList<QStringView> lines = splitLines(text);
        // Only the first line is tested as a title line.
        m_plan.titleLineSkipped =
            !lines.isEmpty() && isTitleLine(splitFields(lines.first(), m_fieldCount));
        const int skipped = m_plan.titleLineSkipped ? 1 : 0;
        for (qsizetype i = skipped; i < lines.size(); ++i) {
            const int line = static_cast<int>(i) + 1;
            const int row = line - skipped;
            // Unkeyed lines are placed by order, so the first line past the student rows ends
            // planning with one problem; keyed files may run any length.
            if (!isKeyed() && row > m_studentRows) {
                problem(line, -1,
                        QStringLiteral("ここから先の行は、生徒の行（%1行）に入りません")
                            .arg(m_studentRows));
                break;
            }
            planLine(line, row, splitFields(lines[i], m_fieldCount));
        }
        return std::move(m_plan);
    }

private:
    bool isKeyed() const { return m_position[Number] >= 0; }
    bool holdsScores() const
    {
        for (int item = FirstSubject; item <= LastSubject; ++item)
            if (m_position[static_cast<size_t>(item)] >= 0)
                return true;
        return false;
    }

    void mapCodes(const Session &session)
    {
        // The grade is clamped to 1..3 before indexing ClassNo.
        const int grade = std::clamp<int>(session.EditGrade, 1, 3);
        for (int slot = 1; slot <= m_studentRows; ++slot) {
            const int code = session.Students[static_cast<size_t>(slot)].ClassNo[grade];
            // Codes of 0 or below are not mapped, and for a repeated code the first slot keeps it.
            if (code > 0 && !m_slotOfCode.contains(code))
                m_slotOfCode.insert(code, slot);
        }
    }

    // A problem of the field at `position` (from 0), named with its column and the
    // item the teacher chose for it; -1 for the line as a whole.
    void problem(int line, qsizetype position, const QString &what)
    {
        // Every problem is counted, even once the list is full.
        ++m_plan.problemCount;
        if (m_plan.problems.size() >= ListedProblems)
            return;
        if (position < 0) {
            m_plan.problems.append(QStringLiteral("%1行目：%2").arg(line).arg(what));
            return;
        }
        // Positions are assigned in rising order, so each one belongs to exactly one item and the
        // search finds that item.
        const auto item = std::find(m_position.begin(), m_position.end(), position);
        m_plan.problems.append(QStringLiteral("%1行目 %2列目（%3）：%4")
                                   .arg(line)
                                   .arg(position + 1)
                                   .arg(itemName(int(item - m_position.begin())))
                                   .arg(what));
    }

    static QString fieldAt(const QStringList &fields, qsizetype position)
    {
        // Missing trailing fields read as empty rather than as errors.
        return position < fields.size() ? fields[position] : QString();
    }

    // Titles such as "国語,数学": no score field is a score or an absence, and some
    // field is words. A line of blank fields is an empty slot, and a number out of
    // range is a wrong score: neither is titles.
    bool isTitleLine(const QStringList &fields) const
    {
        bool words = false;
        // "国語,数学" is titles; "85,国語" is not, as a score appears; a line of blanks has no words;
        // "150" is a number, not words.
        for (int item = FirstSubject; item <= LastSubject; ++item) {
            const qsizetype position = m_position[static_cast<size_t>(item)];
            if (position < 0)
                continue;
            const QString field = halfWidth(fieldAt(fields, position)).trimmed();
            const auto cell = scoreCell(field);
            if (cell && !cell->isEmpty())
                return false;
            bool number = false;
            field.toDouble(&number);
            words = words || (!cell && !number);
        }
        return words;
    }

    void planLine(int line, int placedRow, const QStringList &fields)
    {
        // A bad field marks the row invalid but the loop goes on, so every bad field of the line
        // is reported.
        RowScores row;
        bool valid = true;
        bool anyScore = false;
        for (int subject = 1; subject <= sheet::Subjects; ++subject) {
            const qsizetype position = m_position[static_cast<size_t>(FirstSubject + subject - 1)];
            if (position < 0)
                continue;
            const QString field = fieldAt(fields, position);
            auto cell = scoreCell(field);
            if (!cell) {
                problem(line, position, quoted(field));
                valid = false;
                continue;
            }
            // An empty field still sets an empty cell, which clears that grid cell; subjects whose
            // column is not chosen stay unset and applyPlan leaves them alone.
            anyScore = anyScore || !cell->isEmpty();
            row.subjects[static_cast<size_t>(subject)] = std::move(*cell);
        }
        row.row =
            isKeyed() ? slotOfLine(line, fieldAt(fields, m_position[Number]), anyScore) : placedRow;
        // A row with a problem or row 0 is left out of the plan; its problems still stop the whole
        // import.
        if (valid && row.row > 0)
            m_plan.rows.push_back(std::move(row));
    }

    // The slot whose class code the line names; 0 for a line to pass over (no number
    // and no scores, as an export writes for an empty slot) or a problem.
    int slotOfLine(int line, const QString &field, bool anyScore)
    {
        const QString text = halfWidth(field).trimmed();
        const std::optional<long long> code = scorecells::integerOf(text);
        const qsizetype position = m_position[Number];
        // An export writes "-9" for a slot without a class code.
        if (!anyScore && (text.isEmpty() || (code && *code < 0)))
            return 0;
        if (text.isEmpty()) {
            problem(line, position, QStringLiteral("番号がありません"));
            return 0;
        }
        if (!code) {
            problem(line, position, QStringLiteral("%1は番号ではありません").arg(quoted(text)));
            return 0;
        }
        // A code of 0 or less, or too large for an int, is looked up as no slot and reported as a
        // student not in this grade.
        const int slot =
            *code > 0 && *code <= INT_MAX ? m_slotOfCode.value(static_cast<int>(*code), 0) : 0;
        if (slot == 0) {
            problem(line, position,
                    QStringLiteral("%1の生徒はこの学年にいません").arg(quoted(text)));
            return 0;
        }
        // A second line with the same code is refused, naming the first line that used it.
        if (const int earlier = m_lineOfSlot.value(slot, 0)) {
            problem(line, position,
                    QStringLiteral("%1は%2行目にもあります").arg(quoted(text)).arg(earlier));
            return 0;
        }
        m_lineOfSlot.insert(slot, line);
        return slot;
    }

    // Number of student rows; field position of each item (-1 when not chosen); class code to
    // slot; slot to the first line that named it.
    int m_studentRows = 0;
    std::array<qsizetype, ItemCount + 1> m_position{};
    qsizetype m_fieldCount = 0;
    QHash<int, int> m_slotOfCode;
    QHash<int, int> m_lineOfSlot;
    ImportPlan m_plan;
};

} // namespace

bool looksLikeText(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Any control character below 0x20 other than tab, CR, LF and 0x1A marks the text as not
        // text.
        if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n' && u != 0x1A)
            return false;
    }
    return true;
}

Columns allColumns()
{
    Columns columns;
    columns.fill(true);
    // Index 0 is no item and stays false.
    columns[0] = false;
    return columns;
}

Columns subjectColumnsOnly()
{
    Columns columns{};
    for (int item = FirstSubject; item <= LastSubject; ++item)
        columns[static_cast<size_t>(item)] = true;
    return columns;
}

QString columnsToText(const Columns &columns)
{
    QString text;
    // Subjects only, for example, gives "0000111111111".
    for (int item = 1; item <= ItemCount; ++item)
        text += columns[static_cast<size_t>(item)] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

Columns columnsFromText(QStringView text)
{
    // A text of the wrong length or with any other character falls back to all columns rather than
    // failing.
    if (text.size() != ItemCount)
        return allColumns();
    Columns columns{};
    for (int item = 1; item <= ItemCount; ++item) {
        const QChar ch = text[item - 1];
        if (ch != QLatin1Char('0') && ch != QLatin1Char('1'))
            return allColumns();
        columns[static_cast<size_t>(item)] = ch == QLatin1Char('1');
    }
    return columns;
}

std::optional<QString> decodeText(QByteArrayView bytes)
{
    static constexpr QByteArrayView bom("\xEF\xBB\xBF");
    const bool marked = bytes.startsWith(bom);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(marked ? bytes.sliced(bom.size()) : bytes);
    const bool validUtf8 = !utf8.hasError();
    // After a byte-order mark the text must be valid UTF-8; it is never retried as code page 932.
    if (marked)
        return validUtf8 ? std::optional<QString>(asUtf8) : std::nullopt;
    // Japanese in UTF-8 is often also a valid run of code page 932 bytes, while code page
    // 932 Japanese is almost never valid UTF-8: valid UTF-8 beyond ASCII is UTF-8.
    if (validUtf8 && asUtf8.size() < bytes.size())
        return asUtf8;
    return cp932::decode(bytes);
}

QString halfWidth(QStringView text)
{
    QString out = text.toString();
    for (QChar &ch : out) {
        // Full-width digits map by offset, so '５' becomes '5'.
        if (ch >= QChar(u'０') && ch <= QChar(u'９'))
            ch = QChar(ch.unicode() - u'０' + u'0');
        else if (ch == QChar(u'－'))
            ch = QLatin1Char('-');
    }
    return out;
}

ImportPlan planImport(QStringView text, const Columns &columns, const Session &session,
                      int studentRows)
{
    // A fresh Planner per call, so codes and lines seen never carry over between imports.
    return Planner(columns, session, studentRows).plan(text);
}

void applyPlan(GridModel &grid, const ImportPlan &plan)
{
    // The GridUpdate is held for the whole loop of cell writes.
    const GridUpdate update(grid);
    for (const RowScores &row : plan.rows)
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            if (const auto &cell = row.subjects[static_cast<size_t>(subject)])
                grid.setCell(scorecells::columnOfSubject(subject), row.row, *cell);
}

QString problemReport(const ImportPlan &plan)
{
    QString text =
        QStringLiteral("読み込めない値があるため、何も読み込みませんでした。\n"
                       "点数の列に入れられるのは 0～100 の整数、「欠」「欠席」と空欄です。"
                       "読み込む列の選択がファイルと合っているか確かめてください。\n");
    for (const QString &problem : plan.problems)
        text += QLatin1Char('\n') + problem;
    // With 14 problems and 10 listed, the report ends "ほかに 4 件あります。".
    if (plan.problemCount > plan.problems.size())
        text += QStringLiteral("\nほかに %1 件あります。")
                    .arg(plan.problemCount - plan.problems.size());
    return text;
}

bool importFromFile(const Session &session, Prompter &prompter, GridModel &grid,
                    const Columns &columns)
{
    const QString folder =
        session.DataPath + QStringLiteral("%1年/%2年").arg(session.EditYear).arg(session.EditGrade);
    const QString path = prompter.chooseOpenFile(QStringLiteral("インポート　テキストファイル"),
                                                 folder, importFilter());
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    // The size is checked before reading, and the read itself is capped at the same limit.
    if (QFileInfo(path).size() > MaxImportSize) {
        prompter.message(QStringLiteral("テキストファイルが大きすぎます（%1 MB まで）。")
                             .arg(MaxImportSize / (1024 * 1024)));
        return false;
    }
    if (!atomicfile::read(path, MaxImportSize, bytes)) {
        prompter.message(QStringLiteral("テキストファイルを読み込めませんでした。"));
        return false;
    }
    const auto text = decodeText(bytes);
    // Bytes that decode in neither encoding, or text with control characters, are refused.
    if (!text || !looksLikeText(*text)) {
        prompter.message(QStringLiteral("このファイルはテキストファイルではありません。"));
        return false;
    }
    // One grid row fewer than rowCount is taken as the student rows, which the plan addresses from
    // 1.
    const ImportPlan plan = planImport(*text, columns, session, grid.rowCount() - 1);
    // Any problem cancels the whole import before the grid is touched.
    if (plan.problemCount > 0) {
        prompter.message(problemReport(plan));
        return false;
    }
    if (plan.rows.empty()) {
        prompter.message(QStringLiteral("読み込む行がありません。"));
        return false;
    }
    applyPlan(grid, plan);
    QString done = QStringLiteral("%1行を読み込みました。").arg(plan.rows.size());
    if (plan.titleLineSkipped)
        done += QStringLiteral("\n1行目は項目名の行として読み飛ばしました。");
    prompter.message(done);
    return true;
}

bool mayImport(const ScoreEntry &entry, const Session &session, Prompter &prompter)
{
    // Hidden scores, supervisor, read-only and lock are checked in that order; a locked test goes
    // ahead only on Yes.
    if (entry.scoresHidden()) {
        prompter.message(QStringLiteral("このシートの素点は表示できないため、読み込んでも保存されま"
                                        "せん。読み込みを中止します。"));
        return false;
    }
    if (session.isSupervisor()) {
        prompter.message(
            QStringLiteral("スーパーバイザーでは素点を変更できないため、読み込みを中止します。"));
        return false;
    }
    if (entry.readOnly()) {
        prompter.message(entry.saveRefusedMessage());
        return false;
    }
    if (!entry.locked())
        return true;
    return prompter.askSafely(
               QStringLiteral("このテストはロックされています。\n"
                              "読み込むと、このテストの素点が置き換わります。読み込みますか？"),
               Prompter::Buttons::YesNo) == Prompter::Answer::Yes;
}

} // namespace textimport
