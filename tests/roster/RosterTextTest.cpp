// The roster text file written byte by byte, and the text import in both formats with
// its model-line rules, its refusals and the grade's last slot.
#include "roster/RosterText.h"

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

void setStudent(Grade &g, int slot, int sex, int code, const QByteArray &name,
                const QByteArray &kana)
{
    StudentRecord &r = g.student(slot);
    r.Sex = static_cast<std::int8_t>(sex);
    r.ClassNo[static_cast<size_t>(g.session.EditGrade)] = static_cast<std::int16_t>(code);
    r.Name = ShortString<20>::padded(name);
    r.Kana = ShortString<40>::padded(kana);
}

QList<RosterFields> parsed(const QByteArray &bytes)
{
    const auto lines = parseRosterText(bytes);
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(QList<RosterFields>{});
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
    g.student(6).ClassNo[1] = 202; // numbered, no student
    g.writeFile();

    const QByteArray expected = "101,," + Yamada + "," + HalfKana + "\r\n" + "102,*," + Maru1Ko +
                                "," + Wave + "\r\n" + "103,*," + FullSpace + Takahashi + "," +
                                Wave + "\r\n" + "104,,,\r\n" + "201,,,\r\n" + "202,,,\r\n" +
                                "-9,,,\r\n" + "-9,,,\r\n";
    EXPECT_EQ(rosterText(g.session.Students, 1, 8), expected);

    ASSERT_TRUE(WriteRosterTextFile(g.session, g.prompter))
        << g.prompter.transcript().toStdString();
    EXPECT_EQ(g.dir.read(QStringLiteral("2007)1_名簿.dat")), expected);
}

TEST(RosterTextFile, MirrorsTheStoredSheetAndNamesTheEntranceYear)
{
    Grade g(1, 2);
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
    QDir().mkpath(rosterTextPath(g.session)); // a folder where the file should go
    EXPECT_FALSE(WriteRosterTextFile(g.session, g.prompter));
    EXPECT_EQ(g.prompter.messages, QStringList{RosterWriteFailedMessage()});
}

TEST(RosterFieldSplitter, TrimsQuotesAndKeepsTheLastFieldAsItIs)
{
    const struct
    {
        QByteArray line;
        RosterFields fields;
    } cases[] = {
        {" 101 , * ,山田, やまだ ", {"101", "*", "山田", " やまだ "}},
        {"\"101\",\"*\",\"a\",\"b\"", {"101", "*", "a", "b"}},
        {"101,", {"101", "", "", ""}},
        {"101", {"101", "", "", ""}},
        {"1,2,3,4,5", {"1", "2", "3", "4,5"}},
    };
    for (const auto &c : cases) {
        const QByteArray line = cp932::fromDisplay(QString::fromUtf8(c.line));
        RosterFields expected;
        for (size_t i = 0; i < 4; ++i)
            expected[i] = cp932::fromDisplay(QString::fromUtf8(c.fields[i]));
        EXPECT_EQ(splitRosterFields(line), expected) << c.line.toStdString();
    }
}

TEST(RosterImport, CommaSeparatedLinesFillSlotsFromTheFirst)
{
    Grade g(1, 4);
    g.student(4).Kana = ShortString<40>::padded("keep");
    const auto lines = parsed("101,*," + Takahashi + "," + Wave + "\r\n" + "102,,abc,\r\n" +
                              ",,,\r\nxyz,,b,c\r\n");
    const RosterImport result = storeRosterLines(g.session, lines);
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(result.leftOut, 0);
    EXPECT_EQ(g.student(1).Sex, Girl);
    EXPECT_EQ(g.student(1).ClassNo[1], 101);
    EXPECT_EQ(g.student(1).Name, ShortString<20>::padded(Takahashi));
    EXPECT_EQ(g.student(1).Kana, ShortString<40>::padded(Wave));
    EXPECT_EQ(g.student(2).Sex, Boy);
    // No name and no reading: an empty slot whose empty number stays unset.
    EXPECT_EQ(g.student(3).Sex, Empty);
    EXPECT_EQ(g.student(3).ClassNo[1], -9);
    // Text that is not a number becomes 0, as the table's store does.
    EXPECT_EQ(g.student(4).ClassNo[1], 0);
    EXPECT_EQ(g.student(4).Kana, ShortString<40>::padded("c"));
}

TEST(RosterImport, StopsAtTheFirstEmptyLine)
{
    const auto lines = parsed("101,,a,b\r\n102,,c,d\r\n\r\n103,,e,f\r\n");
    EXPECT_EQ(lines.size(), 2);
}

TEST(RosterImport, CutsNamesWithoutSplittingACharacter)
{
    Grade g(1, 2);
    // "a" and ten full-width characters: 21 bytes; the cut leaves 19 and a blank.
    QByteArray name = "a";
    for (int i = 0; i < 10; ++i)
        name += "\x82\xA0";
    storeRosterLines(g.session, parsed("101,," + name + ",x\r\n"));
    EXPECT_EQ(g.student(1).Name.stored(), name.left(19) + " ");
    EXPECT_EQ(cutToBytes(name, 20), name.left(19));
    EXPECT_EQ(cutToBytes(name, 21), name);
}

TEST(RosterImport, StopsAtTheGradesLastSlotAndSaysHowManyLinesWereLeftOut)
{
    Grade g(1, 2);
    g.student(3).Name = ShortString<20>::padded("next grade block");
    g.dir.write(QStringLiteral("in.txt"), "101,,a,b\r\n102,,c,d\r\n103,,e,f\r\n104,,g,h\r\n");
    const auto result =
        ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("in.txt")));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->stored, 2);
    EXPECT_EQ(result->leftOut, 2);
    EXPECT_EQ(g.student(3).Name, ShortString<20>::padded("next grade block"));
    EXPECT_EQ(g.prompter.messages, QStringList{LinesLeftOutMessage(2, 2)});
}

TEST(RosterImport, ExportThenImportRestoresStudentsAndEmptiesTransfers)
{
    Grade g(1, 4);
    setStudent(g, 1, Boy, 101, Yamada, HalfKana);
    setStudent(g, 2, Girl, 102, Maru1Ko, Wave);
    setStudent(g, 3, TransferredBoy, 103, Yamada, HalfKana);
    const QByteArray text = rosterText(g.session.Students, 1, 4);

    Grade h(1, 4);
    storeRosterLines(h.session, parsed(text));
    for (int slot : {1, 2}) {
        EXPECT_EQ(h.student(slot).Sex, g.student(slot).Sex);
        EXPECT_EQ(h.student(slot).ClassNo[1], g.student(slot).ClassNo[1]);
        EXPECT_EQ(h.student(slot).Name, g.student(slot).Name);
        EXPECT_EQ(h.student(slot).Kana, g.student(slot).Kana);
    }
    EXPECT_EQ(h.student(3).Sex, Empty);
    EXPECT_EQ(h.student(3).ClassNo[1], 103);
    EXPECT_EQ(h.student(4).Sex, Empty);
}

TEST(RosterImport, ColumnAlignedWithoutAMarkColumnReadsBoys)
{
    const auto lines =
        parsed(cp932::bytesOf("101 山田太郎 やまだたろう\r\n102 佐藤一郎 さとういちろう\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], (RosterFields{"101", "", cp932::bytesOf("山田太郎"),
                                      cp932::bytesOf("やまだたろう")}));
    Grade g(1, 2);
    storeRosterLines(g.session, lines);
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
    EXPECT_FALSE(ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("none.txt"))));
    g.dir.write(QStringLiteral("big.txt"), QByteArray(5 * 1024 * 1024, ','));
    EXPECT_FALSE(ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("big.txt"))));
    EXPECT_EQ(g.prompter.messages,
              (QStringList{RosterUnreadableMessage(), BadRosterTextMessage()}));
    EXPECT_EQ(g.student(1).Name, ShortString<20>::padded("kept"));
    // A line of many commas is one slot: the reading takes the rest, cut to its field.
    storeRosterLines(g.session, parsed("101,," + QByteArray(300, ',') + "\r\n"));
    EXPECT_EQ(g.student(1).Kana.stored(), QByteArray(40, ','));
    EXPECT_EQ(g.student(1).ClassNo[1], 101);
}

TEST(RosterImport, RefusesFilesItCannotSplit)
{
    for (const QByteArray &text : {QByteArray(), QByteArray("101\r\n"), QByteArray("101 *\r\n")}) {
        Grade g(1, 2);
        g.student(1).Name = ShortString<20>::padded("kept");
        g.dir.write(QStringLiteral("in.txt"), text);
        EXPECT_FALSE(ImportRosterText(g.session, g.prompter, g.dir.path(QStringLiteral("in.txt"))));
        EXPECT_EQ(g.prompter.messages, QStringList{BadRosterTextMessage()}) << text.toStdString();
        EXPECT_EQ(g.student(1).Name, ShortString<20>::padded("kept"));
    }
}
