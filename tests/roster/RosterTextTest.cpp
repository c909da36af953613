// The roster text file written byte by byte, and the text import: the office's list
// placed by 番号 around students typed by hand, lines without numbers from slot 1,
// CSV, tab-separated and column-aligned text in code page 932 or UTF-8, and every
// refusal that leaves the roster as it was.
#include "roster/RosterText.h"
#include "roster/RosterImport.h"

#include "roster/RosterFields.h"
#include "scores/ScoreEntryFixture.h"

#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace roster;

namespace {

// Code page 932 bytes spelled out, so the expected file does not pass through a codec.
const QByteArray Yamada("\x8E\x52\x93\x63\x81\x40\x91\xBE\x98\x59");    // 山田　太郎
const QByteArray Maru1Ko("\x87\x40\x8E\x71");                           // ①子
const QByteArray Takahashi("\xFB\xFC\x8B\xB4\x81\x40\x89\xD4\x8E\x71"); // 髙橋　花子
const QByteArray Wave("\x82\xE4\x82\xA4\x81\x60");                      // ゆう～
const QByteArray HalfKana("\xD4\xCF\xC0\xDE");                          // ﾔﾏﾀﾞ
const QByteArray FullSpace("\x81\x40");

// Sets sex, the code for the session's current grade, and the name and reading padded to 20 and 40
// bytes.
void setStudent(Grade &g, int slot, int sex, int code, const QByteArray &name,
                const QByteArray &kana)
{
    StudentRecord &r = g.student(slot);
    r.Sex = static_cast<std::int8_t>(sex);
    r.ClassNo[static_cast<size_t>(g.session.EditGrade)] = static_cast<std::int16_t>(code);
    r.Name = ShortString<20>::padded(name);
    r.Kana = ShortString<40>::padded(kana);
}

// Records a failure when parsing refuses the text, yet returns an empty list so the caller's
// checks still run.
QList<RosterFields> parsed(const QByteArray &bytes)
{
    const auto lines = parseRosterText(bytes);
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(QList<RosterFields>{});
}

// Converts a UTF-8 literal to code page 932 bytes.
QByteArray sj(const char *utf8)
{
    return cp932::bytesOf(utf8);
}

// Imports `bytes` as a file, answering the question with `answer`.
std::optional<RosterImport> importFile(Grade &g, const QByteArray &bytes,
                                       Prompter::Answer answer = Prompter::Answer::Yes)
{
    // Writes the file, queues the answer to the import question, then imports from the file's
    // path.
    g.dir.write(QStringLiteral("in.csv"), bytes);
    g.prompter.answers.enqueue(answer);
    return ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("in.csv")));
}

// Every slot from 1 to slotCount encoded as stored, so a comparison catches a change to any
// record.
QByteArray storedRoster(Grade &g)
{
    QByteArray bytes;
    for (int slot = 1; slot <= g.session.slotCount(); ++slot)
        bytes += scorefile::encodeRecord(g.student(slot));
    return bytes;
}

QString nameOf(Grade &g, int slot)
{
    // Trims the padding blanks and converts for display.
    return cp932::toDisplay(trimBlanks(g.student(slot).Name.toByteArray()));
}

// Three classes of five, numbered as 番号埋込 leaves them, five students typed by hand
// in class 1.
void numberedWithFiveTyped(Grade &g)
{
    // Three classes of five: slots 1-5 form class 1, and each of them gets a typed boy.
    g.numberAllSlots();
    for (int slot = 1; slot <= 5; ++slot) {
        g.student(slot).Sex = Boy;
        g.student(slot).Name = ShortString<20>::padded(sj("手入力") + QByteArray::number(slot));
        g.student(slot).Kana = ShortString<40>::padded("te");
    }
}

// The office's list for classes 2 and 3: one line a student, no empty numbers.
QByteArray officeList()
{
    // Ten lines, 201-205 and 301-305; odd numbers carry no mark and even ones carry *, so 202
    // reads 202,*, followed by its name and reading.
    QByteArray text;
    for (int classNo : {2, 3})
        for (int number = 1; number <= 5; ++number)
            text += QByteArray::number(classNo * 100 + number) + (number % 2 ? ",," : ",*,") +
                    sj("生徒") + QByteArray::number(classNo * 100 + number) + ",seito\r\n";
    return text;
}

} // namespace

TEST(RosterTextFile, WritesEverySlotByteForByte)
{
    Grade g(2, 4);
    setStudent(g, 1, Boy, 101, Yamada, HalfKana);
    setStudent(g, 2, Girl, 102, Maru1Ko, Wave);
    // A leading full-width space is text; a tab before the name is not.
    setStudent(g, 3, Girl, 103, FullSpace + Takahashi, "\t" + Wave + " ");
    setStudent(g, 4, TransferredGirl, 104, Takahashi, Wave);
    setStudent(g, 5, TransferredBoy, 201, Yamada, HalfKana);
    // Transferred students in slots 4 and 5 and the numbered empty slot 6 all write only their
    // code; slots 7 and 8 write -9.
    g.student(6).ClassNo[1] = 202; // numbered, no student
    g.writeFile();

    const QByteArray expected = "101,," + Yamada + "," + HalfKana + "\r\n" + "102,*," + Maru1Ko +
                                "," + Wave + "\r\n" + "103,*," + FullSpace + Takahashi + "," +
                                Wave + "\r\n" + "104,,,\r\n" + "201,,,\r\n" + "202,,,\r\n" +
                                "-9,,,\r\n" + "-9,,,\r\n";
    // Writes slots 1 to 8, in slot order.
    EXPECT_EQ(rosterText(g.session.Students, 1, 8), expected);

    ASSERT_TRUE(WriteRosterTextFile(g.session, g.prompter))
        << g.prompter.transcript().toStdString();
    // The file is named from the year and the grade: 2007 and 1.
    EXPECT_EQ(g.dir.read(QStringLiteral("2007)1_名簿.dat")), expected);
}

TEST(RosterTextFile, MirrorsTheStoredSheetAndNamesTheEntranceYear)
{
    Grade g(1, 2);
    // Grade 3 in 2007 takes the name 2007 - 3 + 1 = 2005.
    g.session.EditGrade = 3;
    BuildScorePath(g.session);
    setStudent(g, 1, Boy, 101, Yamada, HalfKana);
    g.writeFile();
    // An edit the save could not write is not in the file.
    setStudent(g, 2, Girl, 102, Maru1Ko, Wave);
    EXPECT_EQ(rosterTextPath(g.session), g.dir.path(QStringLiteral("2005)3_名簿.dat")));
    ASSERT_TRUE(WriteRosterTextFile(g.session, g.prompter));
    EXPECT_EQ(g.dir.read(QStringLiteral("2005)3_名簿.dat")),
              "101,," + Yamada + "," + HalfKana + "\r\n-9,,,\r\n");
}

TEST(RosterTextFile, AFailedWriteSaysSoAndKeepsTheSheet)
{
    Grade g(1, 2);
    g.writeFile();
    // A folder at the text file's path makes the write fail; exactly one message reports it.
    QDir().mkpath(rosterTextPath(g.session)); // a folder where the file should go
    EXPECT_FALSE(WriteRosterTextFile(g.session, g.prompter));
    EXPECT_EQ(g.prompter.messages, QStringList{RosterWriteFailedMessage()});
}

TEST(RosterFieldSplitter, QuotesSeparatorsAndThreeColumnLines)
{
    const struct
    {
        QByteArray line;
        char separator;
        RosterFields fields;
    } cases[] = {
        {" 101 , * ,山田, やまだ ", ',', {"101", "*", "山田", "やまだ"}},
        {"\"101\",\"*\",\"a\",\"b\"", ',', {"101", "*", "a", "b"}},
        {"101,,\"佐藤, 花子\",\"say \"\"hi\"\"\"", ',', {"101", "", "佐藤, 花子", "say \"hi\""}},
        {"101,", ',', {"101", "", "", ""}},
        {"101", ',', {"101", "", "", ""}},
        // A fourth field ends at the next separator.
        {"1,2,3,4,5", ',', {"1", "2", "3", "4"}},
        {"101\t女\t山田 花子\tやまだ", '\t', {"101", "女", "山田 花子", "やまだ"}},
        // Number, name and reading without a mark column.
        {"101,山田,やまだ", ',', {"101", "", "山田", "やまだ"}},
        {"101,*,山田", ',', {"101", "*", "山田", ""}},
    };
    for (const auto &c : cases) {
        RosterFields expected;
        for (size_t i = 0; i < 4; ++i)
            expected[i] = sj(c.fields[i].constData());
        // Each expected field is converted to code page 932 like the input line, so the comparison
        // is byte for byte.
        EXPECT_EQ(splitRosterFields(sj(c.line.constData()), c.separator), expected)
            << c.line.toStdString();
    }
}

TEST(RosterImport, LinesEndWithCrLfLfOrALoneCrAndStopAtTheFirstEmptyLine)
{
    // Reading stops at the first empty line, so the third student is not read.
    EXPECT_EQ(parsed("101,,a,b\r\n102,,c,d\r\n\r\n103,,e,f\r\n").size(), 2);
    // A lone CR, an LF, and a final line with no ending each end a line.
    const auto lines = parsed("101,,a,b\r102,,c,d\n103,,e,f");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0][3], "b");
    EXPECT_EQ(lines[1][2], "c");
    const auto tabbed = parsed("101\t*\ta\tb\r\n");
    EXPECT_EQ(tabbed.first(), (RosterFields{"101", "*", "a", "b"}));
}

TEST(RosterImport, TheOfficeListGoesToItsClassBlocksAndKeepsTheStudentsTypedByHand)
{
    Grade g(3, 5);
    numberedWithFiveTyped(g);
    const auto result = importFile(g, officeList());
    ASSERT_TRUE(result.has_value()) << g.prompter.transcript().toStdString();
    // One question, with 10 and 0; where two typed students would be replaced, the question
    // carries 4 and 2.
    EXPECT_EQ(g.prompter.questions, QStringList{ImportQuestion(10, 0)});
    // With no student replaced, the question is not the kind whose default is No.
    EXPECT_TRUE(g.prompter.safeQuestions.isEmpty());
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(nameOf(g, slot), QStringLiteral("手入力%1").arg(slot));
    for (int slot = 6; slot <= 15; ++slot) {
        const int code = g.student(slot).ClassNo[1];
        // Slot 6 gives ((5 / 5) + 1) * 100 + 5 % 5 + 1 = 201, and slot 15 gives 305.
        EXPECT_EQ(code, ((slot - 1) / 5 + 1) * 100 + (slot - 1) % 5 + 1);
        EXPECT_EQ(nameOf(g, slot), QStringLiteral("生徒%1").arg(code));
        // Odd numbers came without a mark, so they are boys; even numbers were marked *, so they
        // are girls.
        EXPECT_EQ(g.student(slot).Sex, code % 2 ? Boy : Girl);
    }
}

TEST(RosterImport, ANotYetNumberedGradeTakesEachLineInTheSlotItsNumberNames)
{
    Grade g(3, 5);
    // Class 2 only, out of order: slot 7 for 202, slot 6 for 201.
    ASSERT_TRUE(importFile(g, "202,,b,b\r\n201,,a,a\r\n305,*,c,c\r\n"));
    EXPECT_EQ(g.student(6).ClassNo[1], 201);
    EXPECT_EQ(nameOf(g, 6), u"a");
    EXPECT_EQ(nameOf(g, 7), u"b");
    EXPECT_EQ(g.student(15).Sex, Girl);
    // Slot 1 is named by no line, so it stays empty and unset.
    EXPECT_EQ(g.student(1).Sex, Empty);
    EXPECT_EQ(g.student(1).ClassNo[1], -9);
}

TEST(RosterImport, ReplacingStudentsAsksWithNoAsTheDefaultAndNoKeepsThem)
{
    Grade g(3, 5);
    numberedWithFiveTyped(g);
    // 102 is the same student again; 101 and 103 would replace typed ones.
    const QByteArray text = "101,,x,x\r\n102,," + sj("手入力2") + ",te\r\n103,,y,y\r\n201,,z,z\r\n";
    // The question whose default is No is asked; answering No stores nothing at all, not even 201
    // in its empty slot.
    EXPECT_FALSE(importFile(g, text, Prompter::Answer::No));
    EXPECT_EQ(g.prompter.safeQuestions, QStringList{ImportQuestion(4, 2)});
    EXPECT_EQ(nameOf(g, 1), u"手入力1");
    EXPECT_EQ(nameOf(g, 6), QString());
    // Answering Yes replaces both typed students and also fills slot 6.
    ASSERT_TRUE(importFile(g, text, Prompter::Answer::Yes));
    EXPECT_EQ(nameOf(g, 1), u"x");
    EXPECT_EQ(nameOf(g, 6), u"z");
}

TEST(RosterImport, NumbersOutsideTheGradeOrGivenTwiceStoreNothing)
{
    const struct
    {
        QByteArray text;
        QString problem;
    } cases[] = {
        {"101,,a,a\r\n101,,b,b\r\n", u"2 行目: 番号 101 は 1 行目にもあります。"_qs},
        {"101,,a,a\r\n401,,b,b\r\n", u"2 行目: 番号 401 はこの学年にありません（1～3 組）。"_qs},
        {"106,,a,a\r\n",
         u"1 行目: 番号 106 の付いた枠がありません（番号埋込をしていない学年では、各組 5 番までです）。"_qs},
        {"-1,,a,a\r\n", u"1 行目: 番号 -1 はこの学年にありません（1～3 組）。"_qs},
        {"999999,,a,a\r\n", u"1 行目: 番号 999999 はこの学年にありません（1～3 組）。"_qs},
        {"101,,a,a\r\n,,b,b\r\n", u"2 行目: 番号がありません。"_qs},
        {"101,,a,a\r\n1o2,,b,b\r\n", u"2 行目: 番号「1o2」は数字ではありません。"_qs},
    };
    // Each refusal shows one message listing the problem, asks no question, and leaves every
    // stored record as it was.
    for (const auto &c : cases) {
        Grade g(3, 5);
        numberedWithFiveTyped(g);
        const QByteArray before = storedRoster(g);
        EXPECT_FALSE(importFile(g, c.text)) << c.text.toStdString();
        EXPECT_EQ(g.prompter.messages, QStringList{ImportProblemsMessage({c.problem})})
            << g.prompter.transcript().toStdString();
        EXPECT_TRUE(g.prompter.questions.isEmpty());
        EXPECT_EQ(storedRoster(g), before);
    }
}

TEST(RosterImport, UnicodeFilesQuotedAndTabSeparatedFieldsReadAlike)
{
    const QByteArray utf8 = QStringLiteral("１０２,女,\"佐藤, 花子\",さとう\r\n").toUtf8();
    // The same student in UTF-8, UTF-8 with a byte order mark, code page 932, tab-separated with
    // LF, and behind a title line. Full-width digits read as 102, and both 女 and * give a girl.
    const QByteArray files[] = {
        utf8,
        "\xEF\xBB\xBF" + utf8,
        sj("１０２,女,\"佐藤, 花子\",さとう\r\n"),
        QStringLiteral("102\t*\t佐藤, 花子\tさとう\n").toUtf8(),
        // Column titles first, said and skipped.
        QStringLiteral("番号,性別,氏名,ふりがな\r\n").toUtf8() + utf8,
    };
    for (const QByteArray &file : files) {
        Grade g(3, 5);
        ASSERT_TRUE(importFile(g, file)) << g.prompter.transcript().toStdString();
        EXPECT_EQ(g.student(2).ClassNo[1], 102);
        EXPECT_EQ(g.student(2).Sex, Girl);
        // The name's first 10 bytes equal the code page 932 form of the comma-bearing name; the
        // rest is padding.
        EXPECT_EQ(g.student(2).Name.stored().left(10), sj("佐藤, 花子"));
        EXPECT_EQ(nameOf(g, 2), u"佐藤, 花子");
        EXPECT_EQ(cp932::toDisplay(trimBlanks(g.student(2).Kana.toByteArray())), u"さとう");
        EXPECT_EQ(g.prompter.messages.contains(HeaderSkippedMessage()),
                  file.startsWith("\xE7\x95"));
    }
}

TEST(RosterImport, BinaryUtf16AndCharactersOutsideCodePage932AreRefused)
{
    static constexpr char16_t Utf16Line[] = u"101,,山田,やまだ\r\n";
    const struct
    {
        QByteArray file;
        QString message;
    } cases[] = {
        {QByteArray("\x00\x01\x02\xFF\xFE\x10garbage", 13), NotTextMessage()},
        {QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(Utf16Line),
                                             sizeof Utf16Line - sizeof(char16_t)),
         NotTextMessage()},
        {QStringLiteral("101,,𠮷田,よしだ\r\n").toUtf8(),
         u"1 行目: シフトJISで書けない文字があります（𠮷）。"_qs},
    };
    for (const auto &c : cases) {
        Grade g(3, 5);
        // Binary data, UTF-16, and a character that code page 932 cannot write are each refused
        // with one message, and slot 1 stays empty.
        EXPECT_FALSE(importFile(g, c.file));
        EXPECT_EQ(g.prompter.messages, QStringList{c.message});
        EXPECT_EQ(g.student(1).Sex, Empty);
    }
}

TEST(RosterImport, LinesWithoutNumbersFillSlotsFromTheFirstAndKeepTheirNumbers)
{
    Grade g(1, 4);
    g.numberAllSlots();
    g.student(4).Kana = ShortString<40>::padded("keep");
    // Lines without a number, and -9 counts as none, fill slots 1, 2 and 3 in order and keep the
    // codes already there; slot 4 is not reached.
    ASSERT_TRUE(
        importFile(g, ",*," + Takahashi + "," + Wave + "\r\n" + "-9,,abc,\r\n" + ",,,\r\n"));
    EXPECT_EQ(g.prompter.questions, QStringList{ImportQuestion(2, 0)});
    EXPECT_EQ(g.student(1).Sex, Girl);
    EXPECT_EQ(g.student(1).ClassNo[1], 101);
    EXPECT_EQ(g.student(1).Name, ShortString<20>::padded(Takahashi));
    EXPECT_EQ(g.student(1).Kana, ShortString<40>::padded(Wave));
    // The second line has no mark, so slot 2 is a boy.
    EXPECT_EQ(g.student(2).Sex, Boy);
    // No name and no reading: an empty slot, still numbered.
    EXPECT_EQ(g.student(3).Sex, Empty);
    EXPECT_EQ(g.student(3).ClassNo[1], 103);
    EXPECT_EQ(g.student(4).Kana, ShortString<40>::padded("keep"));
}

TEST(RosterImport, CutsNamesWithoutSplittingACharacterAndSaysWhichLines)
{
    Grade g(1, 2);
    // "a" and ten full-width characters: 21 bytes; the cut leaves 19 and a blank.
    QByteArray name = "a";
    for (int i = 0; i < 10; ++i)
        name += "\x82\xA0";
    ASSERT_TRUE(importFile(g, ",,ok,x\r\n,," + name + ",x\r\n"));
    EXPECT_EQ(g.student(2).Name.stored(), name.left(19) + " ");
    EXPECT_EQ(g.prompter.messages, QStringList{CutLinesMessage({2})});
    // A limit of 20 would split the tenth two-byte character, so cutToBytes stops at 19; a limit
    // of 21 keeps all of it.
    EXPECT_EQ(cutToBytes(name, 20), name.left(19));
    EXPECT_EQ(cutToBytes(name, 21), name);
}

TEST(RosterImport, StopsAtTheGradesLastSlotAndSaysHowManyLinesWereLeftOut)
{
    Grade g(1, 2);
    g.student(3).Name = ShortString<20>::padded("next grade block");
    // The grade has two slots, so four lines store two, leave out two, and slot 3, beyond the
    // grade, keeps its name.
    const auto result = importFile(g, ",,a,b\r\n,,c,d\r\n,,e,f\r\n,,g,h\r\n");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->stored, 2);
    EXPECT_EQ(result->leftOut, 2);
    EXPECT_EQ(g.student(3).Name, ShortString<20>::padded("next grade block"));
    EXPECT_EQ(g.prompter.messages, QStringList{LinesLeftOutMessage(2, 2)});
}

TEST(RosterImport, ExportThenImportRestoresStudentsAndLeavesTransfersAlone)
{
    Grade g(1, 4);
    setStudent(g, 1, Boy, 101, Yamada, HalfKana);
    setStudent(g, 2, Girl, 102, Maru1Ko, Wave);
    setStudent(g, 3, TransferredBoy, 103, Yamada, HalfKana);
    // Exports slots 1 to 4 of the first grade as text, then imports that text into an empty grade.
    const QByteArray text = rosterText(g.session.Students, 1, 4);

    Grade h(1, 4);
    ASSERT_TRUE(importFile(h, text)) << h.prompter.transcript().toStdString();
    for (int slot : {1, 2}) {
        EXPECT_EQ(h.student(slot).Sex, g.student(slot).Sex);
        EXPECT_EQ(h.student(slot).ClassNo[1], g.student(slot).ClassNo[1]);
        EXPECT_EQ(h.student(slot).Name, g.student(slot).Name);
        EXPECT_EQ(h.student(slot).Kana, g.student(slot).Kana);
    }
    // A transferred student's line brings no student and changes nothing.
    EXPECT_EQ(h.student(3).Sex, Empty);
    EXPECT_EQ(h.student(4).Sex, Empty);
}

// Space-aligned columns with no mark column read as number, name and reading; with no mark, the
// student is stored as a boy.
TEST(RosterImport, ColumnAlignedWithoutAMarkColumnReadsBoys)
{
    const auto lines =
        parsed(cp932::bytesOf("101 山田太郎 やまだたろう\r\n102 佐藤一郎 さとういちろう\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], (RosterFields{"101", "", cp932::bytesOf("山田太郎"),
                                      cp932::bytesOf("やまだたろう")}));
    Grade g(1, 2);
    applyRosterImport(g.session, planRosterImport(g.session, lines));
    EXPECT_EQ(g.student(1).Sex, Boy);
}

TEST(RosterImport, ColumnAlignedTakesTheLongestMarkedLineAsModel)
{
    // The first marked line is shorter; the later, longer one fixes the columns.
    const QByteArray text = cp932::bytesOf("101 * 林田 はやし\r\n"
                                           "102   木村 きむら\r\n"
                                           "103 * 森田 もりたさん\r\n");
    const auto lines = parsed(text);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1][0], "102");
    EXPECT_EQ(lines[1][1], "");
    EXPECT_EQ(lines[2][1], "*");
    EXPECT_EQ(lines[2][2], cp932::bytesOf("森田"));
    EXPECT_EQ(lines[2][3], cp932::bytesOf("もりたさん"));
}

TEST(RosterImport, MissingAndOversizedFilesLeaveTheRosterAlone)
{
    Grade g(1, 2);
    g.student(1).Name = ShortString<20>::padded("kept");
    // A missing file and a 5 MB file, over the 4 MB limit, each give one message and leave slot
    // 1's name as it was.
    EXPECT_FALSE(ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("none.txt"))));
    g.dir.write(QStringLiteral("big.txt"), QByteArray(5 * 1024 * 1024, ','));
    EXPECT_FALSE(ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("big.txt"))));
    EXPECT_EQ(g.prompter.messages, (QStringList{RosterUnreadableMessage(),
                                                u"このファイルは大きすぎます（4 MB まで）。"_qs}));
    EXPECT_EQ(g.student(1).Name, ShortString<20>::padded("kept"));
    // A line of many commas is one slot whose reading ends at the fourth comma.
    const auto lines = parsed("101,," + QByteArray(300, ',') + "\r\n");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], (RosterFields{"101", "", "", ""}));
}

TEST(RosterImport, RefusesFilesItCannotSplit)
{
    // An empty file, a number alone, and a number with a mark cannot be split into fields, so each
    // is refused with the same message.
    for (const QByteArray &text : {QByteArray(), QByteArray("101\r\n"), QByteArray("101 *\r\n")}) {
        Grade g(1, 2);
        g.student(1).Name = ShortString<20>::padded("kept");
        EXPECT_FALSE(importFile(g, text));
        EXPECT_EQ(g.prompter.messages, QStringList{BadRosterTextMessage()}) << text.toStdString();
        EXPECT_EQ(g.student(1).Name, ShortString<20>::padded("kept"));
    }
}
