/*
 * Reads a roster text file into the open grade's student slots. importBytes turns the file into
 * code page 932 bytes, parseRosterText splits it into fields, and Planner turns the lines into
 * placements without touching the session; any problem refuses the whole file. Only after the
 * teacher agrees does applyRosterImport write the placements into Session::Students. When any line
 * has a number, lines go to the slots their numbers name; when none does, they fill slots in file
 * order.
 */
#include "roster/RosterImport.h"

#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "roster/RosterFields.h"
#include "scores/TextImport.h"

#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace roster {

namespace {

// A roster of 1000 slots is far below this; anything larger is not a roster.
constexpr qint64 MaxImportSize = 4 * 1024 * 1024;
// At most this many problems are listed in ImportProblemsMessage; the rest are only counted.
constexpr qsizetype ListedProblems = 10;

// The 番号 field: nothing for an empty field or the "-9" of an empty slot, the value
// for a number (full-width digits read as digits), and `bad` for other text.
struct NumberField
{
    std::optional<int> value;
    bool bad = false;
    QString text;
};

NumberField numberField(const QByteArray &field)
{
    NumberField number;
    number.text = textimport::halfWidth(cp932::toDisplay(field)).trimmed();
    if (number.text.isEmpty())
        return number;
    bool isNumber = false;
    const int value = number.text.toInt(&isNumber);
    if (!isNumber)
        number.bad = true;
    else if (value != -9)
        number.value = value;
    return number;
}

bool holdsStudent(const StudentRecord &record)
{
    return !trimBlanks(record.Name.toByteArray()).isEmpty() ||
           !trimBlanks(record.Kana.toByteArray()).isEmpty();
}

std::int8_t sexOfMark(const QByteArray &mark)
{
    // The mark field gives a girl for "*" or for the code page 932 bytes of 女, and a boy for
    // anything else, an empty field included.
    static const QByteArray girl = cp932::bytesOf("女");
    return mark == "*" || mark == girl ? Girl : Boy;
}

class Planner
{
public:
    Planner(const Session &session, const QList<RosterFields> &lines)
        : m_session(session), m_lines(lines),
          m_slotTotal(std::min(session.slotCount(), sheet::MaxSlots))
    {}

    // plan moves m_plan out, so each Planner makes one plan.
    RosterImportPlan plan()
    {
        qsizetype first = 0;
        // Only a first line whose number field is text, such as a heading 番号, is dropped as a
        // header; a first line with an empty or numeric field is data.
        if (!m_lines.isEmpty() && numberField(m_lines.first()[0]).bad) {
            m_plan.headerSkipped = true;
            first = 1;
        }
        std::vector<std::pair<int, NumberField>> numbered;
        for (qsizetype i = first; i < m_lines.size(); ++i) {
            // Line numbers count from 1 and include a skipped header, so messages name the file's
            // own lines.
            const int line = int(i) + 1;
            NumberField number = numberField(m_lines[i][0]);
            if (number.bad)
                problem(QStringLiteral("%1 行目: 番号「%2」は数字ではありません。")
                            .arg(line)
                            .arg(number.text.left(20)));
            // One numbered line is enough to place every line by number.
            m_plan.keyed = m_plan.keyed || number.value.has_value();
            numbered.emplace_back(line, std::move(number));
        }
        // This is a second pass, because the mode is known only once all lines have been read.
        for (const auto &[line, number] : numbered) {
            const RosterFields &fields = m_lines[line - 1];
            if (m_plan.keyed)
                placeByNumber(line, number, fields);
            else
                placeByLine(line, fields);
        }
        return std::move(m_plan);
    }

private:
    const StudentRecord &record(int slot) const
    {
        static const StudentRecord blank = StudentRecord::empty();
        return size_t(slot) < m_session.Students.size() ? m_session.Students[size_t(slot)] : blank;
    }

    std::int16_t codeOf(int slot) const
    {
        return record(slot).ClassNo[static_cast<size_t>(m_session.EditGrade)];
    }

    void problem(const QString &text) { m_plan.problems.append(text); }

    void placeByLine(int line, const RosterFields &fields)
    {
        // Placements plus lines left out give the next slot in file order, so once one line passes
        // m_slotTotal every later line does too: with 120 slots, the 121st and 122nd data lines
        // are both left out.
        const int slot = int(m_plan.placements.size()) + m_plan.leftOut + 1;
        if (slot > m_slotTotal) {
            ++m_plan.leftOut;
            return;
        }
        // Lines without numbers keep the numbers the slots have.
        place(slot, line, codeOf(slot), fields);
    }

    void placeByNumber(int line, const NumberField &number, const RosterFields &fields)
    {
        // A line with neither name nor reading (an empty or transferred slot of an
        // exported roster) brings no student and changes nothing.
        if (fields[2].isEmpty() && fields[3].isEmpty())
            return;
        // A named line without a number is a problem, told only once, since a bad number was
        // already reported in the first pass.
        if (!number.value) {
            if (!number.bad)
                problem(QStringLiteral("%1 行目: 番号がありません。").arg(line));
            return;
        }
        const int code = *number.value;
        const int classNo = code / 100;
        const int classCount = m_session.ClassCount[static_cast<size_t>(m_session.EditGrade)];
        // Code 305 is class 3, number 5; codes such as 300, and classes past this grade's count,
        // are refused.
        if (code <= 0 || classNo < 1 || classNo > classCount || code % 100 < 1) {
            problem(QStringLiteral("%1 行目: 番号 %2 はこの学年にありません（1～%3 組）。")
                        .arg(line)
                        .arg(number.text.left(20))
                        .arg(classCount));
            return;
        }
        // The first line with a code keeps it; each later line with the same code is a problem.
        if (const auto earlier = m_lineOfCode.constFind(code); earlier != m_lineOfCode.cend()) {
            problem(QStringLiteral("%1 行目: 番号 %2 は %3 行目にもあります。")
                        .arg(line)
                        .arg(code)
                        .arg(*earlier));
            return;
        }
        m_lineOfCode.insert(code, line);
        const int slot = slotFor(code);
        if (slot == 0) {
            problem(QStringLiteral("%1 行目: 番号 %2 の付いた枠がありません（番号埋込をしていない"
                                   "学年では、各組 %3 番までです）。")
                        .arg(line)
                        .arg(code)
                        .arg(m_session.ClassMax));
            return;
        }
        // A slot already numbered with another positive code is not renumbered; a slot holding 0
        // or -9 can take the code.
        if (const int held = codeOf(slot); held > 0 && held != code) {
            problem(QStringLiteral("%1 行目: 番号 %2 の入る %3 番目の枠には、番号 %4 が付いて"
                                   "います。")
                        .arg(line)
                        .arg(code)
                        .arg(slot)
                        .arg(held));
            return;
        }
        place(slot, line, static_cast<std::int16_t>(code), fields);
    }

    // The slot that holds the code already, else the slot the code names in its
    // class's block; 0 when the number lies past the block (numbers such as 31–55
    // exist only where 番号埋込 gave them).
    int slotFor(int code)
    {
        // The code-to-slot map is built once, from the last slot down, so a code held by several
        // slots maps to the lowest of them.
        if (m_slotOfCode.isEmpty()) {
            for (int slot = m_slotTotal; slot >= 1; --slot)
                m_slotOfCode.insert(codeOf(slot), slot);
        }
        if (const auto held = m_slotOfCode.constFind(code); held != m_slotOfCode.cend())
            return *held;
        if (code % 100 > m_session.ClassMax)
            return 0;
        // Otherwise the class's block gives the slot: with ClassMax 40, code 215 goes to slot 55,
        // and code 245 has no slot.
        return (code / 100 - 1) * m_session.ClassMax + code % 100;
    }

    void place(int slot, int line, std::int16_t code, const RosterFields &fields)
    {
        SlotImport item;
        item.slot = slot;
        item.line = line;
        item.code = code;
        item.name = cutToBytes(fields[2], NameBytes);
        item.kana = cutToBytes(fields[3], KanaBytes);
        // Name and reading are cut to the record's byte sizes at character boundaries, and the
        // line is listed when either loses bytes.
        if (item.name.size() < fields[2].size() || item.kana.size() < fields[3].size())
            m_plan.cutLines.append(line);
        const bool student = !fields[2].isEmpty() || !fields[3].isEmpty();
        // A line with neither name nor reading sets its slot to Empty and is not counted as a
        // student.
        item.sex = student ? sexOfMark(fields[1]) : Empty;
        if (student)
            ++m_plan.students;
        const StudentRecord &current = record(slot);
        // A slot counts as replaced only when it holds a student whose trimmed name or reading
        // differs from the line's cut name or reading.
        if (holdsStudent(current) && (trimBlanks(current.Name.toByteArray()) != item.name ||
                                      trimBlanks(current.Kana.toByteArray()) != item.kana))
            ++m_plan.replaced;
        m_plan.placements.push_back(std::move(item));
    }

    const Session &m_session;
    const QList<RosterFields> &m_lines;
    const int m_slotTotal;
    RosterImportPlan m_plan;
    QHash<int, int> m_lineOfCode;
    QHash<int, int> m_slotOfCode;
};

} // namespace

// Returns the file as code page 932 bytes, or nullopt with problem set.
std::optional<QByteArray> importBytes(const QByteArray &file, QString &problem)
{
    static constexpr QByteArrayView bom("\xEF\xBB\xBF");
    const bool marked = file.startsWith(bom);
    const QByteArrayView body = marked ? QByteArrayView(file).sliced(bom.size()) : file;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(body);
    // Japanese in UTF-8 is often also a valid run of code page 932 bytes, while code
    // page 932 Japanese is almost never valid UTF-8: valid UTF-8 beyond ASCII is UTF-8.
    const bool isUtf8 = !utf8.hasError() && (marked || asUtf8.size() < body.size());
    if (!isUtf8) {
        // Code page 932 is taken as it stands, so the bytes stored are the file's own.
        const auto text = marked ? std::nullopt : cp932::decode(file);
        if (!text || !textimport::looksLikeText(*text)) {
            problem = NotTextMessage();
            return std::nullopt;
        }
        return file;
    }
    if (!textimport::looksLikeText(asUtf8)) {
        problem = NotTextMessage();
        return std::nullopt;
    }
    // UTF-8 text is re-encoded to code page 932, which fails when some character has no code page
    // 932 form.
    if (auto bytes = cp932::encode(asUtf8))
        return bytes;
    // Name the line and the character, so the teacher can mend the list.
    const QStringList lines = asUtf8.split(QLatin1Char('\n'));
    // The first line that cannot be encoded on its own is named, with the encoder's error.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString error;
        if (!cp932::encode(lines[i], &error)) {
            problem = QStringLiteral("%1 行目: %2").arg(i + 1).arg(error);
            break;
        }
    }
    return std::nullopt;
}

RosterImportPlan planRosterImport(const Session &session, const QList<RosterFields> &lines)
{
    return Planner(session, lines).plan();
}

void applyRosterImport(Session &session, const RosterImportPlan &plan)
{
    // Slots are counted from 1, so MaxSlots + 1 entries give every slot up to MaxSlots an index.
    if (session.Students.size() < size_t(sheet::MaxSlots + 1))
        session.Students.resize(sheet::MaxSlots + 1, StudentRecord::empty());
    for (const SlotImport &item : plan.placements) {
        StudentRecord &record = session.Students[static_cast<size_t>(item.slot)];
        record.ClassNo[static_cast<size_t>(session.EditGrade)] = item.code;
        record.Name = ShortString<NameBytes>::padded(item.name);
        record.Kana = ShortString<KanaBytes>::padded(item.kana);
        // Only this grade's class code, the name, the reading and the sex change; the record's
        // other fields stay.
        record.Sex = item.sex;
    }
}

QString BadRosterTextMessage()
{
    return QStringLiteral("内容が正しくありません。");
}

QString RosterUnreadableMessage()
{
    return QStringLiteral("テキストファイルを読み込めませんでした。");
}

QString NotTextMessage()
{
    return QStringLiteral("このファイルはテキストファイルではありません。");
}

QString LinesLeftOutMessage(int leftOut, int slotTotal)
{
    return QStringLiteral("名簿の枠（%1 人分）を超えた %2 行は読み込みませんでした。")
        .arg(slotTotal)
        .arg(leftOut);
}

QString HeaderSkippedMessage()
{
    return QStringLiteral("1 行目は番号のない見出しの行とみなして、読み込みません。");
}

QString ImportQuestion(int students, int replaced)
{
    return QStringLiteral("%1 人を読み込みます（うち %2 人は今の名簿の生徒を置き換えます）。"
                          "よろしいですか？")
        .arg(students)
        .arg(replaced);
}

QString ImportProblemsMessage(const QStringList &problems)
{
    QString text = QStringLiteral("読み込めない行があるため、何も読み込みませんでした。\n");
    for (const QString &problem : problems.mid(0, ListedProblems))
        text += QLatin1Char('\n') + problem;
    // With 13 problems, 10 are listed and the rest are shown as "ほかに 3 件".
    if (problems.size() > ListedProblems)
        text += QStringLiteral("\nほかに %1 件あります。").arg(problems.size() - ListedProblems);
    return text;
}

QString CutLinesMessage(const QList<int> &lines)
{
    QStringList numbers;
    for (const int line : lines)
        numbers.append(QString::number(line));
    return QStringLiteral("次の行の氏名（20 バイトまで）またはふりがな（40 バイトまで）が長すぎる"
                          "ため、後ろを切りました: %1 行目")
        .arg(numbers.join(QStringLiteral(", ")));
}

// Every step before the question only reads, so a failure or a refused question leaves the session
// as it was. After the teacher's Yes the plan is written, then any lines left out and any cut
// names are reported.
std::optional<RosterImport> ImportRosterText(Session &session, Prompter &prompter,
                                             const QString &path)
{
    QByteArray file;
    if (!atomicfile::read(path, MaxImportSize, file)) {
        // The read failed, and the file's size tells a file over 4 MB apart from one that could
        // not be read.
        const bool tooLarge = QFileInfo(path).size() > MaxImportSize;
        prompter.message(tooLarge ? QStringLiteral("このファイルは大きすぎます（4 MB まで）。")
                                  : RosterUnreadableMessage());
        return std::nullopt;
    }
    QString problem;
    const auto bytes = importBytes(file, problem);
    if (!bytes) {
        prompter.message(problem);
        return std::nullopt;
    }
    const auto lines = parseRosterText(*bytes);
    if (!lines) {
        prompter.message(BadRosterTextMessage());
        return std::nullopt;
    }
    const RosterImportPlan plan = planRosterImport(session, *lines);
    if (!plan.problems.isEmpty()) {
        prompter.message(ImportProblemsMessage(plan.problems));
        return std::nullopt;
    }
    // The header notice is shown even when the import stops afterwards.
    if (plan.headerSkipped)
        prompter.message(HeaderSkippedMessage());
    if (plan.placements.empty()) {
        prompter.message(QStringLiteral("読み込む行がありません。"));
        return std::nullopt;
    }
    const QString question = ImportQuestion(plan.students, plan.replaced);
    // askSafely is used only when students already in the roster would be replaced.
    const Prompter::Answer answer = plan.replaced > 0
                                        ? prompter.askSafely(question, Prompter::Buttons::YesNo)
                                        : prompter.ask(question, Prompter::Buttons::YesNo);
    if (answer != Prompter::Answer::Yes)
        return std::nullopt;
    applyRosterImport(session, plan);
    if (plan.leftOut > 0)
        prompter.message(LinesLeftOutMessage(plan.leftOut, session.slotCount()));
    if (!plan.cutLines.isEmpty())
        prompter.message(CutLinesMessage(plan.cutLines));
    // Reports the number of placed lines, empty ones included, and the lines left out.
    return RosterImport{int(plan.placements.size()), plan.leftOut};
}

} // namespace roster
