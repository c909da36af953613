// The rank table and the relative-level list on a recording target at 600 dpi
// (23.622 pixels per mm). The statistics fields are set as a run leaves them, so only
// the order and the layout are tested here.
#include "reports/RankTable.h"
#include "calc/Statistics.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/RecordingTarget.h"
#include "reports/LevelList.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;

constexpr int XNumber = 260;   // 11 mm
constexpr int XFooter = 2457;  // 104 mm
constexpr int XRank3 = 3425;   // 145 mm
constexpr int XRank5 = 3945;   // 167 mm
constexpr int XRuleEnd = 4701; // 199 mm

// The rank table: 10 mm top margin, 4 mm pitch; row tops round(r × 4 × 23.622 + 236).
const int RankRowTops[] = {236,  330,  425,  519,  614,  708,  803,  897,  992,  1086, 1181,
                           1275, 1370, 1464, 1559, 1653, 1748, 1842, 1937, 2031, 2126, 2220,
                           2315, 2409, 2504, 2598, 2693, 2787, 2882, 2976, 3071, 3165, 3260,
                           3354, 3449, 3543, 3638, 3732, 3827, 3921, 4016, 4110, 4205, 4299,
                           4393, 4488, 4582, 4677, 4771, 4866, 4960, 5055, 5149, 5244, 5338,
                           5433, 5527, 5622, 5716, 5811, 5905, 6000, 6094, 6189, 6283, 6378};

int rankRowY(int row)
{
    return RankRowTops[row];
}

// The class lists: 15 mm top margin, 4.5 mm pitch; round(r × 4.5 × 23.622 + 354).
int listRowY(int row)
{
    static const int tops[] = {354, 460, 567, 673, 779, 885, 992};
    return tops[row];
}

std::optional<RecordedCall> textAt(const RecordingTarget &target, int page, int x, int y)
{
    for (const RecordedCall &c : target.texts(page)) {
        if (c.from == QPoint(x, y))
            return c;
    }
    return std::nullopt;
}

QString cell(const RecordingTarget &target, int page, int x, int y)
{
    const auto c = textAt(target, page, x, y);
    return c ? c->text : QStringLiteral("<nothing>");
}

// Grade 1, test 1, classes of 50; `students` students from slot 1, each ranked by its
// slot in every total unless changed afterwards.
Session rankedGrade(int students)
{
    Session s;
    s.EditGrade = 1;
    s.TestNo = 1;
    s.TestName[1] = cp932::bytesOf("１学期 中間");
    s.ClassMax = 50;
    s.ClassCount = {0, (students + 49) / 50, 1, 1};
    s.Students.assign(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= students; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.Sex = static_cast<std::int8_t>(slot % 2);
        r.ClassNo[1] = static_cast<std::int16_t>(((slot - 1) / 50 + 1) * 100 + (slot - 1) % 50 + 1);
        r.Score[1].fill(60);
        r.total = {0, 180, 300, 540};
        r.totalRank = {0, static_cast<std::int16_t>(slot), static_cast<std::int16_t>(slot),
                       static_cast<std::int16_t>(slot)};
    }
    return s;
}

class RankTableTest : public ::testing::Test
{
protected:
    // The student numbers down the number column of `page` from `firstRow`.
    QStringList numbers(int page, int firstRow) const
    {
        QStringList out;
        for (int row = firstRow; row <= 63; ++row) {
            const auto c = textAt(target, page, XNumber, rankRowY(row));
            if (!c)
                break;
            out << c->text.trimmed();
        }
        return out;
    }

    ScriptedPrompter prompter;
    RecordingTarget target;
};

TEST_F(RankTableTest, TiesKeepSlotOrderAndUnrankedStudentsComeLast)
{
    Session s = rankedGrade(9);
    // Five-subject ranks by slot: 101 3, 102 absent, 103 4, 104 1, 105 2, 106 4,
    // 107 6, 108 nothing entered (left out), 109 absent.
    const int ranks[] = {0, 3, -1, 4, 1, 2, 4, 6, -9, -1};
    for (int slot = 1; slot <= 9; ++slot)
        s.Students[static_cast<size_t>(slot)].totalRank[2] = static_cast<std::int16_t>(ranks[slot]);
    s.Students[8].totalRank = {0, -9, -9, -9};

    ASSERT_TRUE(PrintRankTable(s, prompter, target, 5));
    EXPECT_EQ(target.calls().first().text, QStringLiteral("順位表　印刷"));
    EXPECT_EQ(prompter.statuses,
              QStringList({QStringLiteral("　順位表を印刷しています。"), QString()}));
    EXPECT_EQ(numbers(1, 4),
              QStringList({QStringLiteral("104"), QStringLiteral("105"), QStringLiteral("101"),
                           QStringLiteral("103"), QStringLiteral("106"), QStringLiteral("107"),
                           QStringLiteral("102"), QStringLiteral("109")}));
    // The tie at 4 prints at positions 4 and 5 (rows 7 and 8), the next rank is 6.
    EXPECT_EQ(cell(target, 1, XRank5, rankRowY(7)), QStringLiteral("   4"));
    EXPECT_EQ(cell(target, 1, XRank5, rankRowY(8)), QStringLiteral("   4"));
    EXPECT_EQ(cell(target, 1, XRank5, rankRowY(9)), QStringLiteral("   6"));
    EXPECT_EQ(cell(target, 1, XRank5, rankRowY(10)), QStringLiteral(" ***"));
    // The grade list's row, with the three-subject rank beside the five-subject one.
    EXPECT_EQ(cell(target, 1, XRank3, rankRowY(4)), QStringLiteral("   4"));
    EXPECT_EQ(target.pageCount(), 1);
}

TEST_F(RankTableTest, TitleHeadingsAndFooter)
{
    ASSERT_TRUE(PrintRankTable(rankedGrade(3), prompter, target, 9));
    const auto title = textAt(target, 1, XNumber, rankRowY(0));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, QStringLiteral("第１学年　１学期 中間テスト　　《　全教科順位表　》"));
    EXPECT_EQ(title->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(cell(target, 1, 3283, rankRowY(2)), QStringLiteral("三教科")); // 139 mm
    EXPECT_EQ(cell(target, 1, 1039, rankRowY(3)), QStringLiteral("国語"));   // 44 mm
    const auto footer = textAt(target, 1, XFooter, rankRowY(65));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text, QStringLiteral("－ １ －"));
    EXPECT_TRUE(footer->font.bold);

    const QList<RecordedCall> lines = target.lines(1);
    ASSERT_GE(lines.size(), 2);
    // Under the title to 104 mm, under the headings to 199 mm.
    EXPECT_EQ(lines[0].to, QPoint(XFooter, 319));
    EXPECT_EQ(lines[0].pen.width, 4);
    EXPECT_EQ(lines[1].to, QPoint(XRuleEnd, 602));
    EXPECT_EQ(lines[1].pen.width, 3);
}

TEST_F(RankTableTest, SixtyStudentsOnTheFirstPageSixtyTwoOnTheNext)
{
    ASSERT_TRUE(PrintRankTable(rankedGrade(130), prompter, target, 5));
    EXPECT_EQ(target.pageCount(), 3);
    EXPECT_EQ(numbers(1, 4).size(), 60);
    EXPECT_EQ(numbers(1, 4).last(), QStringLiteral("210")); // the 60th student
    // Later pages start with the two heading rows.
    EXPECT_EQ(cell(target, 2, 3283, rankRowY(0)), QStringLiteral("三教科"));
    EXPECT_EQ(cell(target, 2, 1039, rankRowY(1)), QStringLiteral("国語"));
    EXPECT_EQ(numbers(2, 2).size(), 62);
    EXPECT_EQ(numbers(2, 2).first(), QStringLiteral("211"));
    EXPECT_EQ(numbers(3, 2).size(), 8);
    for (int page = 1; page <= 3; ++page) {
        const QString expected =
            QStringLiteral("－ ") + QString(QChar(0xFF10 + page)) + QStringLiteral(" －");
        EXPECT_EQ(cell(target, page, XFooter, rankRowY(65)), expected) << page;
    }
}

TEST_F(RankTableTest, AFullLastPageIsNotFollowedByAnEmptyOne)
{
    ASSERT_TRUE(PrintRankTable(rankedGrade(122), prompter, target, 5));
    EXPECT_EQ(target.pageCount(), 2);
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::NewPage).size(), 1);
    EXPECT_EQ(cell(target, 2, XFooter, rankRowY(65)), QStringLiteral("－ ２ －"));
}

// A rule under every fifth rank, none at the foot of a page and none among the
// students without a rank.
TEST_F(RankTableTest, RuleUnderEveryFifthRank)
{
    Session s = rankedGrade(70);
    for (int slot = 63; slot <= 70; ++slot)
        s.Students[static_cast<size_t>(slot)].totalRank[2] = -1;
    ASSERT_TRUE(PrintRankTable(s, prompter, target, 5));
    auto ruledRows = [this](int page) {
        std::vector<int> rows;
        for (const RecordedCall &c : target.lines(page)) {
            if (c.pen.width != 2)
                continue;
            EXPECT_EQ(c.to.x(), XRuleEnd);
            // Half a millimetre (11.8 pixels) above the next row.
            const auto next = std::find_if(std::begin(RankRowTops), std::end(RankRowTops),
                                           [&c](int top) { return top > c.from.y(); });
            if (next == std::end(RankRowTops)) {
                ADD_FAILURE() << "rule below the last row at " << c.from.y();
                continue;
            }
            EXPECT_NEAR(*next - c.from.y(), 11.8, 1.0);
            rows.push_back(static_cast<int>(next - std::begin(RankRowTops)) - 1);
        }
        return rows;
    };
    // Ranks 5, 10, ... 55 on rows 8 .. 58; rank 60 sits on row 63, the foot.
    std::vector<int> expected;
    for (int rank = 5; rank <= 55; rank += 5)
        expected.push_back(rank + 3);
    EXPECT_EQ(ruledRows(1), expected);
    // Page 2: ranks 61 and 62 on rows 2 and 3, then eight students without a rank. The
    // empty position 65 (of 100 slots) rules off rank 62.
    EXPECT_EQ(ruledRows(2), std::vector<int>{3});
    EXPECT_EQ(numbers(2, 2).size(), 10);
}

TEST_F(RankTableTest, BasisPicksTheTotal)
{
    EXPECT_EQ(RankBasisTotal(3), 1);
    EXPECT_EQ(RankBasisTotal(5), 2);
    EXPECT_EQ(RankBasisTotal(9), 3);
    EXPECT_EQ(RankBasisLabel(3), QStringLiteral("三教科"));
    Session s = rankedGrade(2);
    s.Students[1].totalRank[1] = 2;
    s.Students[2].totalRank[1] = 1;
    ASSERT_TRUE(PrintRankTable(s, prompter, target, 3));
    EXPECT_EQ(numbers(1, 4), QStringList({QStringLiteral("102"), QStringLiteral("101")}));
    EXPECT_TRUE(
        target.findText(1, QStringLiteral("第１学年　１学期 中間テスト　　《　三教科順位表　》")));
}

// The level list ----------------------------------------------------------------

TEST(LevelCellTest, MarkersAndLetters)
{
    EXPECT_EQ(LevelCell(-9, 'C'), QStringLiteral(" ---"));
    EXPECT_EQ(LevelCell(-1, 'C'), QStringLiteral(" ***"));
    EXPECT_EQ(LevelCell(12, 'C'), QStringLiteral("   C"));
    EXPECT_EQ(LevelCell(12, 0), QStringLiteral("    "));
}

TEST(LevelListTest, LettersMarkersHeadingsAndRules)
{
    Session s = rankedGrade(3);
    s.TeacherName[1][1] = cp932::bytesOf("山田");
    for (int slot = 1; slot <= 3; ++slot) {
        StudentRecord &r = s.Students[static_cast<size_t>(slot)];
        r.subjectRank.fill(slot);
        r.subjectLevel.fill(static_cast<char>('A' + slot - 1));
        r.totalLevel.fill(static_cast<char>('A' + slot - 1));
    }
    // Slot 2 is absent in 数学, so in every total; nobody took 技家.
    StudentRecord &absent = s.Students[2];
    absent.subjectRank[3] = -1;
    absent.totalRank = {0, -1, -1, -1};
    for (int slot = 1; slot <= 3; ++slot)
        s.Students[static_cast<size_t>(slot)].subjectRank[9] = -9;
    s.Students[3].totalRank = {0, -9, -9, -9}; // left out: the number alone

    ScriptedPrompter prompter;
    RecordingTarget target;
    ASSERT_TRUE(PrintLevelList(s, prompter, target, {1}));
    EXPECT_EQ(target.calls().first().text, QStringLiteral("階級一覧表"));
    EXPECT_EQ(prompter.statuses.first(), QStringLiteral("　階級一覧表を印刷しています。"));
    EXPECT_TRUE(cell(target, 1, XNumber, listRowY(0))
                    .endsWith(QStringLiteral("】　相対階級値一覧表　（欠席は、＊ です）")));

    struct Case
    {
        int x;
        int row;
        const char16_t *text;
    };
    const Case cases[] = {
        {1039, 3, u"国語"}, {3189, 3, u"三計"}, {3425, 3, u"五計"}, {3709, 3, u"全計"},
        {1039, 4, u"   A"}, {3709, 4, u"   A"}, {1276, 5, u"   B"}, {1512, 5, u" ***"},
        {3189, 5, u" ***"}, {3425, 5, u" ***"}, {3709, 5, u" ***"}, {2929, 4, u" ---"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(target, 1, c.x, listRowY(c.row)), QString::fromUtf16(c.text))
            << c.x << "," << c.row;
    int onRow6 = 0;
    for (const RecordedCall &c : target.texts(1))
        onRow6 += c.from.y() == listRowY(6);
    EXPECT_EQ(onRow6, 1);
    // No column beyond 全計.
    for (const RecordedCall &c : target.texts(1)) {
        if (c.from.y() != listRowY(0)) {
            EXPECT_LE(c.from.x(), 3709) << c.text.toStdString();
        }
    }
    // Under the title to 199 mm, under the headings and every fifth place to 167 mm.
    const QList<RecordedCall> lines = target.lines(1);
    ASSERT_EQ(lines.size(), 2 + 10);
    EXPECT_EQ(lines[0].to.x(), XRuleEnd);
    EXPECT_EQ(lines[1].to.x(), XRank5);
    EXPECT_EQ(lines[1].pen.width, 3);
    EXPECT_EQ(lines[2].to.x(), XRank5);
    EXPECT_EQ(lines[2].pen.width, 2);
}

} // namespace
