// Scores as comma-separated text: the export's field rules and encodings, and round
// trips of an export through the import.
#include "scores/TextExchange.h"
#include "ScoreEntryFixture.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"
#include "scores/TextImport.h"

#include "platform/AtomicFile.h"
#include "support/FailingDisk.h"

#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace textexchange;

namespace {

// Ticks every item and every class; the list holds ClassCount + 1 flags so that classes are
// indexed from 1.
ExportChoice everything(const Session &session)
{
    ExportChoice choice;
    choice.items.fill(true);
    choice.classes.assign(static_cast<size_t>(session.ClassCount[session.EditGrade]) + 1, true);
    return choice;
}

// Splits an export into lines, checks that each line ends in CR LF and that the text ends with a
// line break, and returns the lines without the CR; its EXPECTs report failures in the calling
// test.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    for (QByteArray &line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

} // namespace

TEST(TextExport, FieldsOfALine)
{
    Grade g(1, 40);
    g.numberAllSlots();
    // Spaces around the name are dropped but the full-width space inside it is kept; -1 and -9
    // both become empty fields, and 150 is written as stored even though its cell would show
    // blank.
    g.addStudent(1, 0, "  山田　太郎 ", {80, -1, -9, 100, 0, 150});
    g.student(1).Kana = ShortString<40>::padded(cp932::bytesOf("やまだ"));
    // Sex codes 0 and 11 give the chosen texts B and *; the line has 13 fields: number, sex, name,
    // kana and nine subjects.
    g.addStudent(2, 11, "鈴木", {70});
    // Slot 4 has no scores, and its line holds only its number, like the empty slot 3.
    g.addStudent(4, 10, "髙橋"); // transferred, no score typed yet
    ExportChoice choice = everything(g.session);
    choice.boyText = u"B"_qs;
    choice.girlText = u"*"_qs;

    QByteArray bytes;
    ASSERT_TRUE(exportText(g.session, choice, bytes));
    const QList<QByteArray> lines = linesOf(bytes);
    // Every one of the 40 slots gives a line, with or without a student.
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines[0], cp932::bytesOf("101,B,山田　太郎,やまだ,80,,,100,0,150,,,"));
    EXPECT_EQ(lines[1], cp932::bytesOf("102,*,鈴木,,70,,,,,,,,"));
    EXPECT_EQ(lines[2], "103");
    EXPECT_EQ(lines[3], "104");
    EXPECT_EQ(lines[39], "140");

    // Without the number, a slot without scores gives an empty line.
    choice.items[Number] = false;
    // The line stays even when it is empty, so lines still match slots one for one.
    ASSERT_TRUE(exportText(g.session, choice, bytes));
    EXPECT_EQ(linesOf(bytes)[2], "");

    // Only the chosen classes, in ascending order.
    Grade three(3, 2);
    three.numberAllSlots();
    ExportChoice some = everything(three.session);
    // Unticking class 2 leaves its lines out, and classes 1 and 3 stay in ascending order.
    some.classes[2] = false;
    ASSERT_TRUE(exportText(three.session, some, bytes));
    EXPECT_EQ(linesOf(bytes), (QList<QByteArray>{"101", "102", "301", "302"}));
}

TEST(TextExport, AskesForTheFileInTheGradeFolder)
{
    Grade g(1, 2);
    g.addStudent(1, 0, "山田", {80});
    g.session.TestNo = 1;
    // The path is given without an extension, and the file is read back as out.txt; slot 2 was
    // never numbered, so its line holds the empty record's code, -9.
    g.prompter.paths.enqueue(g.dir.path(u"out"_qs));
    ASSERT_TRUE(exportToFile(g.session, g.prompter, everything(g.session)));
    EXPECT_EQ(g.dir.read(u"out.txt"_qs), cp932::bytesOf("101,男,山田,,80,,,,,,,,\r\n-9\r\n"));

    // Nothing chosen: no question, no file.
    ExportChoice none = everything(g.session);
    // Flag 0 and class 1 both off means no class is chosen, so the export returns false.
    none.classes.assign(2, false);
    EXPECT_FALSE(exportToFile(g.session, g.prompter, none));
    EXPECT_TRUE(g.prompter.paths.isEmpty());

    // A sex text code page 932 cannot hold is refused, not written as "?".
    ExportChoice odd = everything(g.session);
    // The emoji has no code page 932 form, so the export stops with one message instead of writing
    // a replacement character.
    odd.boyText = u"😀"_qs;
    EXPECT_FALSE(exportToFile(g.session, g.prompter, odd));
    EXPECT_EQ(g.prompter.messages.size(), 1);
}

TEST(TextExport, AnExportThatMeetsAFullDiskKeepsTheOldFileAndSaysWhy)
{
    Grade g(1, 2);
    g.addStudent(1, 0, "山田", {80});
    g.dir.write(u"out.txt"_qs, "an export of last week");
    g.prompter.paths.enqueue(g.dir.path(u"out.txt"_qs));
    {
        // The limit holds only inside this block, so the read-back below is not affected by it.
        FileSizeLimit fullDisk(10);
        EXPECT_FALSE(exportToFile(g.session, g.prompter, everything(g.session)));
    }
    ASSERT_EQ(g.prompter.messages.size(), 1);
    EXPECT_TRUE(g.prompter.messages[0].startsWith(atomicfile::failureMessage(
        u"ファイルの書き込みに失敗しました。"_qs, g.dir.path(u"out.txt"_qs), QString())))
        << g.prompter.messages[0].toStdString();
    // The failed export leaves the earlier file untouched, and the message begins with
    // atomicfile's failure text for that path.
    EXPECT_EQ(g.dir.read(u"out.txt"_qs), "an export of last week");
}

TEST(TextExport, Utf8WithTheByteOrderMarkHoldsTheSameText)
{
    Grade g(1, 2);
    // 髙, ① and the half-width kana of the reading test whether both encodings carry the same
    // characters.
    g.addStudent(1, 1, "髙橋①", {80, -1});
    g.student(1).Kana = ShortString<40>::padded(cp932::bytesOf("ﾀｶﾊｼ"));
    ExportChoice choice = everything(g.session);
    QByteArray shiftJis;
    ASSERT_TRUE(exportText(g.session, choice, shiftJis));
    choice.encoding = ExportChoice::Encoding::Utf8WithBom;
    QByteArray utf8;
    ASSERT_TRUE(exportText(g.session, choice, utf8));
    // EF BB BF is the UTF-8 byte order mark; the text after it equals the code page 932 export
    // decoded for display.
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(utf8.mid(3)), cp932::toDisplay(shiftJis));
    EXPECT_EQ(QString::fromUtf8(utf8.mid(3)), u"101,女,髙橋①,ﾀｶﾊｼ,80,,,,,,,,\r\n-9\r\n"_qs);
}

namespace {

// A grade whose every slot is filled in the first test except slots 3 and 7 (a gap
// without a student and a student with nothing typed yet), opened in the entry.
struct RoundTrip : Grade
{
    ScoreEntry entry{session, prompter};

    RoundTrip() : Grade(3, 4)
    {
        numberAllSlots();
        // Slot 3 is left as a gap and slot 7 as a student without scores; every other slot gets
        // nine scores.
        for (int slot = 1; slot <= 12; ++slot) {
            if (slot == 3)
                continue;
            if (slot == 7) {
                addStudent(slot, 0, "未入力");
                continue;
            }
            // Per slot, subject 2 is 10 × slot mod 101 (slot 11 gives 110 mod 101 = 9), subject 6
            // holds the sheet's only absence at slot 5, and subject 7 is -9, which stays blank.
            addStudent(slot, slot % 2, "生徒",
                       {slot, 10 * slot % 101, 100, 0, 55, slot == 5 ? -1 : 7, -9, 3, slot});
        }
        writeFile();
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
    }

    QStringList scoreCells() const
    {
        QStringList cells;
        // Rows start at 1; each row contributes its nine subject cells in order, so a whole sheet
        // compares as one list.
        for (int row = 1; row < entry.grid().rowCount(); ++row)
            for (int s = 1; s <= 9; ++s)
                cells << entry.grid().cell(scorecells::columnOfSubject(s), row);
        return cells;
    }

    void exportAndClear(const ExportChoice &choice)
    {
        prompter.paths.enqueue(dir.path(u"scores.txt"_qs));
        ASSERT_TRUE(exportToFile(session, prompter, choice));
        // Every cell is cleared, so whatever the grid holds after the import came from the file.
        entry.selectAll();
        entry.deleteSelection();
    }
};

} // namespace

TEST(TextExchange, ExportThenImportGivesEveryScoreBack)
{
    struct Case
    {
        const char *name;
        bool withNumberSexNameKana;
        ExportChoice::Encoding encoding;
        bool absentAsMark;
    };
    constexpr auto Cp932 = ExportChoice::Encoding::Cp932;
    constexpr auto Utf8 = ExportChoice::Encoding::Utf8WithBom;
    for (const Case &c :
         {Case{"default ticks", true, Cp932, false},
          Case{"default ticks, UTF-8", true, Utf8, false},
          Case{"subjects only", false, Cp932, false}, Case{"absences as 欠", true, Cp932, true},
          Case{"absences as 欠, UTF-8, subjects only", false, Utf8, true}}) {
        SCOPED_TRACE(c.name);
        RoundTrip t;
        QStringList expected = t.scoreCells();
        // An absence written as an empty field comes back blank.
        if (!c.absentAsMark)
            expected.replaceInStrings(u"欠"_qs, QString());
        // Guards the replacement above: without an absence in the sheet, the empty-field case
        // would test nothing.
        ASSERT_TRUE(t.scoreCells().contains(u"欠"_qs));
        ExportChoice choice = everything(t.session);
        choice.encoding = c.encoding;
        choice.absentAsMark = c.absentAsMark;
        // The import's column layout has to match the ticked export items, or the fields land in
        // the wrong subjects.
        textimport::Columns columns = textimport::allColumns();
        if (!c.withNumberSexNameKana) {
            for (Item item : {Number, Sex, Name, Kana})
                choice.items[item] = false;
            columns = textimport::subjectColumnsOnly();
        }
        t.exportAndClear(choice);
        t.prompter.paths.enqueue(t.dir.path(u"scores.txt"_qs));
        ASSERT_TRUE(textimport::importFromFile(t.session, t.prompter, t.entry.grid(), columns))
            << t.prompter.transcript().toStdString();
        EXPECT_EQ(t.scoreCells(), expected);
        // 12 lines, one for each slot, including the gap in slot 3.
        EXPECT_EQ(t.prompter.messages.last(), u"12行を読み込みました。"_qs);
    }
}

TEST(TextExport, AbsentMarkStartsAsLastChosenElseOnForUtf8Only)
{
    constexpr auto Cp932 = ExportChoice::Encoding::Cp932;
    constexpr auto Utf8 = ExportChoice::Encoding::Utf8WithBom;
    const struct
    {
        std::optional<bool> remembered;
        ExportChoice::Encoding encoding;
        bool ticked;
    } cases[] = {{std::nullopt, Cp932, false},
                 {std::nullopt, Utf8, true},
                 {true, Cp932, true},
                 {false, Utf8, false}};
    // A remembered choice wins whatever the encoding; without one, the mark is on for UTF-8 only.
    for (const auto &c : cases)
        EXPECT_EQ(absentAsMarkByDefault({false, c.remembered}, c.encoding), c.ticked);
}

TEST(TextExport, TheChoiceIsKeptInTheSettingsFileBesideItsOtherKeys)
{
    Grade g;
    g.session.ProgramDir = g.dir.slashed();
    // The settings file lives in ProgramDir; the existing Data section has to survive the write.
    g.dir.write(u"karuten.ini"_qs, "[Data]\r\nEditYear=2007\r\n");
    EXPECT_FALSE(readExportPreference(g.session).absentAsMark.has_value());
    ASSERT_TRUE(rememberExportPreference(g.session, g.prompter, {true, false}));
    const ExportPreference read = readExportPreference(g.session);
    EXPECT_TRUE(read.utf8);
    EXPECT_EQ(read.absentAsMark, std::optional<bool>(false));
    EXPECT_TRUE(g.dir.read(u"karuten.ini"_qs).startsWith("[Data]\r\nEditYear=2007\r\n"));

    // A trial run never writes the settings file: the choice holds for the run.
    g.session.TrialRun = true;
    const QByteArray before = g.dir.read(u"karuten.ini"_qs);
    // In a trial run the new choice is returned by the read but never reaches the file, whose
    // bytes stay as before.
    ASSERT_TRUE(rememberExportPreference(g.session, g.prompter, {false, true}));
    EXPECT_EQ(readExportPreference(g.session).absentAsMark, std::optional<bool>(true));
    EXPECT_EQ(g.dir.read(u"karuten.ini"_qs), before);
    // Replaces the choice held for the run with an empty one.
    rememberExportPreference(g.session, g.prompter, {});
}

TEST(TextExchange, DefaultTicksReadAsNineSubjectsAreRefusedWhole)
{
    RoundTrip t;
    t.exportAndClear(everything(t.session));
    const QStringList cleared = t.scoreCells();
    t.prompter.paths.enqueue(t.dir.path(u"scores.txt"_qs));
    EXPECT_FALSE(textimport::importFromFile(t.session, t.prompter, t.entry.grid(),
                                            textimport::subjectColumnsOnly()));
    // The refusal is all or nothing: the cleared grid is unchanged.
    EXPECT_EQ(t.scoreCells(), cleared);
    // The first line of the message says nothing was read because of unreadable values; from the
    // fourth line on, ten bad values are listed and the rest are given as a count.
    const QStringList lines = t.prompter.messages.last().split(u'\n');
    EXPECT_EQ(lines[0], u"読み込めない値があるため、何も読み込みませんでした。"_qs);
    // Number, sex, name, reading of each student line land in 国語..英語; the slot
    // without a student gives only its number (101..112 are all beyond 100).
    EXPECT_EQ(lines.mid(3),
              (QStringList{u"1行目 1列目（国語）：「101」"_qs, u"1行目 2列目（社会）：「女」"_qs,
                           u"1行目 3列目（数学）：「生徒」"_qs, u"2行目 1列目（国語）：「102」"_qs,
                           u"2行目 2列目（社会）：「男」"_qs, u"2行目 3列目（数学）：「生徒」"_qs,
                           u"3行目 1列目（国語）：「103」"_qs, u"4行目 1列目（国語）：「104」"_qs,
                           u"4行目 2列目（社会）：「男」"_qs, u"4行目 3列目（数学）：「生徒」"_qs,
                           u"ほかに 22 件あります。"_qs}));
}
