// The grade list and the deviation list drawn on a recording target at 600 dpi
// (23.622 pixels per mm): every position below is the layout's millimetres rounded.
#include "reports/ClassLists.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;

// Columns at 600 dpi.
constexpr int XNumber = 260;     // 11 mm
// Each value is the millimetres times 600 / 25.4, rounded: 20 mm × 23.622 = 472.4, giving 472.
constexpr int XName = 472;       // 20 mm
constexpr int XKokugo = 1039;    // 44 mm
constexpr int XShakai = 1276;    // 54 mm
constexpr int XSugaku = 1512;    // 64 mm
constexpr int XEigo = 1984;      // 84 mm
constexpr int XGika = 2929;      // 124 mm
constexpr int XTotal3 = 3189;    // 135 mm
constexpr int XRank3 = 3425;     // 145 mm
constexpr int XTotal9 = 4228;    // 179 mm
constexpr int XRank9 = 4465;     // 189 mm
// XRuleEnd16 ends the rules across the grade list's full width; XRuleEnd10 ends the deviation
// list's lower rules, which stop after the subjects.
constexpr int XRuleEnd16 = 4701; // 199 mm
constexpr int XRuleEnd10 = 3165; // 134 mm

// Row tops: round(r × 4.5 × 23.622 + 354).
int rowY(int row)
{
    // Row 2, for example: 2 × 4.5 × 23.622 + 354 = 566.6, rounded to 567.
    static const int tops[] = {354,  460,  567,  673,  779,  885,  992,
                               1098, 1204, 1311, 1417, 1523, 1630, 1736};
    // Slot k of a class sits on row k + 3, so the table reaches slot 10 on row 13.
    return tops[row];
}

// Builds a student whose class number sits at index 2, the same index as the sample session's
// EditGrade.
StudentRecord student(int classNo, const char *name)
{
    StudentRecord r = StudentRecord::empty();
    r.Sex = 0;
    r.ClassNo[2] = static_cast<std::int16_t>(classNo);
    // The name is padded to 20 bytes and its length then set to the real CP932 byte count, 8 for
    // four double-byte characters, so the padding does not print.
    r.Name = ShortString<20>::padded(cp932::bytesOf(name));
    r.Name.length = static_cast<std::uint8_t>(cp932::bytesOf(name).size());
    return r;
}

// Grade 2, three classes of ten slots, test 1. Class 1 leaves slots 1-3 empty; slot
// 4 is absent in 英語; slot 5 has every score; slot 6 wrote nothing at all. The
// statistics fields are set as the statistics leave them, so only the layout is tested.
Session sampleGrade()
{
    Session s;
    s.EditGrade = 2;
    s.TestNo = 1;
    s.TestName[1] = cp932::bytesOf("１学期 中間");
    s.ClassMax = 10;
    s.ClassCount = {0, 1, 3, 1};
    s.TeacherName[2][1] = cp932::bytesOf("山田");
    // A student's index is (class − 1) × ClassMax + slot, leaving index 0 unused: 3 × 10 + 1 = 31
    // records, and class 3 slot 7 is index 27.
    s.Students.assign(31, StudentRecord::empty());

    StudentRecord &absent = s.Students[4] = student(104, "佐藤花子");
    // As the rows below print them, -1 is an absence (" ***") and -9 no score (" ---"); index 5 is
    // 英語.
    absent.Score[1] = {0, 80, -9, 70, -9, -1, -9, -9, -9, -9};
    absent.total = {0, 150, 150, 150};
    // A rank of -1 prints " ***" even though the partial total 150 prints.
    absent.totalRank = {0, -1, -1, -1};
    absent.deviation = {0, 55, -9, 48, -9, -1, -9, -9, -9, -9};

    StudentRecord &full = s.Students[5] = student(105, "鈴木一郎");
    full.Score[1] = {0, 90, 85, 100, 75, 95, 60, 70, 80, 65};
    full.total = {0, 285, 445, 720};
    full.totalRank = {0, 1, 1, 1};
    full.deviation = {0, 62, 50, 66, 50, 61, 50, 50, 50, 50};

    StudentRecord &nothing = s.Students[6] = student(106, "高橋次郎");
    // The scores stay as StudentRecord::empty leaves them; only the ranks are set, and the row
    // shows nothing but the number.
    nothing.totalRank = {0, -9, -9, -9};

    // Absent in all three subjects of the three-subject total: total 0, no rank.
    StudentRecord &zero = s.Students[27] = student(307, "伊藤三郎");
    // Indices 1, 3 and 5 make up the three-subject total, all absent, so total[1] is 0; the other
    // two totals are 50 + 40 = 90.
    zero.Score[1] = {0, -1, 50, -1, 40, -1, -9, -9, -9, -9};
    zero.total = {0, 0, 90, 90};
    zero.totalRank = {0, -1, -1, -1};
    return s;
}

// Returns the first text drawn exactly at that point on that page, or nothing when none was.
std::optional<RecordedCall> textAt(const RecordingTarget &target, int page, QPoint at)
{
    for (const RecordedCall &c : target.texts(page)) {
        if (c.from == at)
            return c;
    }
    return std::nullopt;
}

QString cell(const RecordingTarget &target, int page, int x, int row)
{
    const auto c = textAt(target, page, {x, rowY(row)});
    // A marker no expected cell equals, so a missing text fails and is named in the message.
    return c ? c->text : QStringLiteral("<nothing>");
}

class ClassListsTest : public ::testing::Test
{
protected:
    Session session = sampleGrade();
    ScriptedPrompter prompter;
    RecordingTarget target;
};

TEST_F(ClassListsTest, GradeListIsOneDocumentWithAPagePerChosenClass)
{
    // Classes 1 and 3 give two pages of one document, hence exactly one NewPage between them.
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1, 3}));
    EXPECT_EQ(target.documentCount(), 1);
    EXPECT_EQ(target.calls().first().text, QStringLiteral("成績一覧表"));
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::NewPage).size(), 1);
    EXPECT_EQ(target.calls().last().kind, RecordedCall::Kind::EndDocument);
    EXPECT_EQ(target.pageCount(), 2);
    // The status is set when printing starts and cleared with an empty string at the end.
    EXPECT_EQ(prompter.statuses,
              QStringList({QStringLiteral("　成績一覧表を印刷しています。"), QString()}));
    // Class 3's student is on the second page, class 2 printed nowhere.
    EXPECT_EQ(cell(target, 2, XNumber, 10), QStringLiteral(" 307"));
    EXPECT_EQ(target.findText(2, QStringLiteral(" 201")), std::nullopt);
}

TEST_F(ClassListsTest, GradeListHeadingsSitOnRowsZeroTwoAndThree)
{
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1}));
    const auto title = textAt(target, 1, {XNumber, rowY(0)});
    ASSERT_TRUE(title);
    // The teacher's name is padded with spaces inside the brackets, so the text after it stays in
    // place whatever the name's length.
    EXPECT_EQ(title->text, QStringLiteral("第２学年　１学期 中間テスト　　２年　１組　　【　山田"
                                          "          】　成績一覧表　　　（欠席は、＊ です）"));
    EXPECT_EQ(title->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.pointSize, 10);

    // 139 mm × 23.622 = 3283.5, which comes out as 3283 because the exact product is 3283.46.
    EXPECT_EQ(cell(target, 1, 3283, 2), QStringLiteral("三教科")); // 139 mm
    EXPECT_EQ(cell(target, 1, 4323, 2), QStringLiteral("全教科")); // 183 mm
    EXPECT_EQ(cell(target, 1, XKokugo, 3), QStringLiteral("国語"));
    EXPECT_EQ(cell(target, 1, XGika, 3), QStringLiteral("技家"));
    EXPECT_EQ(cell(target, 1, XTotal3, 3), QStringLiteral("合計"));
    EXPECT_EQ(cell(target, 1, XRank9, 3), QStringLiteral("順位"));
}

TEST_F(ClassListsTest, GradeListRowsFollowTheSlotAndItsMarkers)
{
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1, 3}));
    // Slots 1-3 are empty: nothing on rows 4-6, the first student on row 7.
    for (const RecordedCall &c : target.texts(1)) {
        // Only the y is checked, so any text at all on those rows fails.
        EXPECT_FALSE(c.from.y() == rowY(4) || c.from.y() == rowY(5) || c.from.y() == rowY(6))
            << c.text.toStdString();
    }
    const auto number = textAt(target, 1, {XNumber, rowY(7)});
    ASSERT_TRUE(number);
    // Numbers are right-aligned in four characters: 104 becomes " 104".
    EXPECT_EQ(number->text, QStringLiteral(" 104"));
    EXPECT_EQ(number->font.name, QStringLiteral("ＭＳ 明朝"));
    EXPECT_FALSE(number->font.bold);
    const auto name = textAt(target, 1, {XName, rowY(7)});
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, QStringLiteral("佐藤花子"));
    EXPECT_EQ(name->font.pointSize, 9);

    struct Case
    {
        int x;
        int row;
        const char16_t *text;
    };
    const Case cases[] = {
        {XKokugo, 7, u"  80"}, {XShakai, 7, u" ---"}, {XEigo, 7, u" ***"},
        {XTotal3, 7, u" 150"}, {XRank3, 7, u" ***"}, // partial sum kept, no rank
        {XSugaku, 8, u" 100"}, {XTotal9, 8, u" 720"}, {XRank9, 8, u"   1"},
    };
    // Row 7 is slot 4, the absent student; row 8 is slot 5, the student with every score.
    for (const Case &c : cases)
        EXPECT_EQ(cell(target, 1, c.x, c.row), QString::fromUtf16(c.text)) << c.x << "," << c.row;
    // A total of 0 with no rank is absent, not a zero.
    EXPECT_EQ(cell(target, 2, XTotal3, 10), QStringLiteral(" ***"));
    // Class 3's student is in slot 7, so row 10 of the second page; the five-subject total 90
    // prints even without a rank because it is not zero.
    EXPECT_EQ(cell(target, 2, 3709, 10), QStringLiteral("  90")); // 五教科 157 mm
}

TEST_F(ClassListsTest, StudentWithoutScoresShowsOnlyTheNumber)
{
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {1}));
    // Counts every text whose top is row 9, slot 6; the number must be the only one.
    int onRow = 0;
    for (const RecordedCall &c : target.texts(1))
        onRow += c.from.y() == rowY(9);
    EXPECT_EQ(onRow, 1);
    EXPECT_EQ(cell(target, 1, XNumber, 9), QStringLiteral(" 106"));
}

// One horizontal rule as recorded: its y, where it ends and its pen width; the defaulted == lets
// whole vectors be compared.
struct Rule
{
    int y;
    int endX;
    int width;
    bool operator==(const Rule &) const = default;
};

std::vector<Rule> rules(const RecordingTarget &target, int page)
{
    std::vector<Rule> out;
    for (const RecordedCall &c : target.lines(page)) {
        // Every rule is checked while collecting to start at the number column and to be
        // horizontal.
        EXPECT_EQ(c.from.x(), XNumber);
        EXPECT_EQ(c.from.y(), c.to.y());
        out.push_back({c.from.y(), c.to.x(), c.pen.width});
    }
    return out;
}

// Under row 0 (width 4), under the headings (3), and under every fifth place of the
// class (2), whether that place holds a student or not.
TEST_F(ClassListsTest, GradeListRulesAndTheirPenWidths)
{
    // Class 2 holds no student, yet the rules under slots 5 and 10 appear; each sits 12 px above
    // the next row's top, as 1311 − 12 = 1299 under slot 5.
    ASSERT_TRUE(PrintGradeList(session, prompter, target, {2}));
    const std::vector<Rule> expected = {
        {448, XRuleEnd16, 4}, {767, XRuleEnd16, 3}, {1299, XRuleEnd16, 2}, {1830, XRuleEnd16, 2}};
    EXPECT_EQ(rules(target, 1), expected);
}

TEST_F(ClassListsTest, DeviationListStopsAtTheSubjects)
{
    ASSERT_TRUE(PrintDeviationList(session, prompter, target, {1}));
    EXPECT_EQ(target.calls().first().text, QStringLiteral("偏差値一覧表"));
    EXPECT_EQ(prompter.statuses.first(), QStringLiteral("　偏差値一覧表を印刷しています。"));
    EXPECT_TRUE(textAt(target, 1, {XNumber, rowY(0)})
                    ->text.endsWith(QStringLiteral("】　偏差値一覧表　　（欠席は、＊ です）")));
    const std::vector<Rule> expected = {
        {448, XRuleEnd16, 4}, {767, XRuleEnd10, 3}, {1299, XRuleEnd10, 2}, {1830, XRuleEnd10, 2}};
    EXPECT_EQ(rules(target, 1), expected);
    // No text may sit on row 2, where the grade list heads its totals, and apart from the title
    // nothing lies right of the 技家 column.
    for (const RecordedCall &c : target.texts(1)) {
        EXPECT_NE(c.from.y(), rowY(2)) << "no row 2: " << c.text.toStdString();
        if (c.from.y() != rowY(0)) {
            EXPECT_LE(c.from.x(), XGika) << c.text.toStdString();
        }
    }
    EXPECT_EQ(cell(target, 1, XKokugo, 3), QStringLiteral("国語"));
    EXPECT_EQ(cell(target, 1, XKokugo, 7), QStringLiteral("  55"));
    EXPECT_EQ(cell(target, 1, XShakai, 7), QStringLiteral(" ---"));
    EXPECT_EQ(cell(target, 1, XEigo, 7), QStringLiteral(" ***"));
    EXPECT_EQ(cell(target, 1, XSugaku, 8), QStringLiteral("  66"));
}

TEST_F(ClassListsTest, NoChosenClassPrintsNoDocument)
{
    // An empty choice counts as success and draws nothing, not even a document start.
    EXPECT_TRUE(PrintGradeList(session, prompter, target, {}));
    EXPECT_TRUE(target.calls().isEmpty());
}

TEST_F(ClassListsTest, ChosenClassesStayWithinTheGrade)
{
    // Class 4 is dropped because ClassCount gives grade 2 only three classes.
    ClassChoice chosen{};
    chosen[2] = chosen[3] = chosen[4] = true; // the grade has three classes
    EXPECT_EQ(ChosenClasses(session, chosen), (std::vector<int>{2, 3}));
}

TEST_F(ClassListsTest, DocumentThatCannotStartIsReported)
{
    TempDir dir;
    // The folder does not exist, so the PDF document cannot begin.
    printing::PdfTarget pdf(dir.path(QStringLiteral("missing/folder/list.pdf")));
    EXPECT_FALSE(PrintGradeList(session, prompter, pdf, {1}));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].startsWith(QStringLiteral("印刷を開始できませんでした。")));
    // The status is cleared even when printing fails.
    EXPECT_EQ(prompter.statuses.last(), QString());
}

} // namespace
