// The distribution report on a recording target at 600 dpi (23.622 pixels per mm):
// the tables' labels and value formats, the class averages and the bar charts.
#include "reports/Distribution.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/RecordingTarget.h"
#include "reports/DistributionGraph.h"
#include "reports/PageModel.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;

constexpr double PxPerMm = 600 / 25.4;

// A position of the layout tables, in millimetres, on the 600 dpi target.
int mm(double value)
{
    return static_cast<int>(std::nearbyint(value * PxPerMm));
}

// 10 mm top margin, 4.5 mm pitch: row tops round(r × 4.5 × 23.622 + 236).
int rowY(int row)
{
    static const int tops[] = {
        236,  342,  449,  555,  661,  767,  874,  980,  1086, 1193, 1299, 1405, 1512, 1618, 1724,
        1830, 1937, 2043, 2149, 2256, 2362, 2468, 2575, 2681, 2787, 2893, 3000, 3106, 3212, 3319,
        3425, 3531, 3638, 3744, 3850, 3956, 4063, 4169, 4275, 4382, 4488, 4594, 4701, 4807, 4913,
        5019, 5126, 5232, 5338, 5445, 5551, 5657, 5764, 5870, 5976, 6082, 6189, 6295, 6401, 6508};
    return tops[row];
}

std::optional<QString> textAt(const RecordingTarget &target, int page, QPoint at)
{
    for (const RecordedCall &c : target.texts(page)) {
        if (c.from == at)
            return c.text;
    }
    return std::nullopt;
}

QString cell(const RecordingTarget &target, int page, double xMm, int row)
{
    for (const RecordedCall &c : target.texts(page)) {
        if (c.from == QPoint(mm(xMm), rowY(row)))
            return c.text;
    }
    return QStringLiteral("<nothing>");
}

TEST(DistributionFormatTest, BandLabelsForEveryWidth)
{
    const QStringList ten = BandLabels(10);
    ASSERT_EQ(ten.size(), 14);
    EXPECT_EQ(ten[0], QStringLiteral("   100"));
    EXPECT_EQ(ten[1], QStringLiteral("90～99"));
    EXPECT_EQ(ten[10], QStringLiteral(" 0～ 9"));
    EXPECT_EQ(ten[11], QStringLiteral("人　数"));
    EXPECT_EQ(ten[13], QStringLiteral("最低点"));

    const QStringList five = BandLabels(5); // one 50-point subject
    EXPECT_EQ(five[0], QStringLiteral("   50"));
    EXPECT_EQ(five[1], QStringLiteral("45～49"));
    EXPECT_EQ(five[10], QStringLiteral(" 0～ 4"));

    const QStringList wide = BandLabels(45); // a 50-point subject among five
    EXPECT_EQ(wide[0], QStringLiteral("     450"));
    EXPECT_EQ(wide[1], QStringLiteral("405～449"));
    EXPECT_EQ(wide[10], QStringLiteral("  0～ 44"));
    EXPECT_EQ(BandLabels(30)[10], QStringLiteral("  0～ 29"));
}

TEST(DistributionFormatTest, AveragesRoundHalfUpToOneDecimal)
{
    EXPECT_EQ(AverageText(0, 2), QStringLiteral(" ---"));
    EXPECT_EQ(AverageText(654499, 2), QStringLiteral("65.4"));
    EXPECT_EQ(AverageText(654500, 2), QStringLiteral("65.5"));
    EXPECT_EQ(AverageText(999500, 2), QStringLiteral("100.0"));
    EXPECT_EQ(AverageText(50000, 2), QStringLiteral("5.0"));
    EXPECT_EQ(AverageText(1836000, 3), QStringLiteral("183.6"));
}

// A sample grade through the real statistics: 理科 was a 50-point test and nobody
// took 技家. Three classes of eight; the even places are boys, the second of each class
// is absent in 英語, and slot s scores (37 s + 11 × subject) mod 61 + 40.
class DistributionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session = SampleGradeSession(SampleGradeShape{});
        for (StudentRecord &r : session.Students) {
            if (!r.inUse())
                continue;
            r.Score[1][4] = static_cast<std::int16_t>(r.Score[1][4] / 2);
            r.Score[1][9] = sheet::NothingEntered;
        }
        session.TestName[1] = cp932::bytesOf("１学期 中間");
        ASSERT_TRUE(RunStatistics(session, *stats, prompter, false))
            << prompter.transcript().toStdString();
        ASSERT_TRUE(PrintDistribution(session, *stats, prompter, target));
    }

    Session session;
    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    ScriptedPrompter prompter;
    RecordingTarget target;
};

TEST_F(DistributionTest, TwoPagesWithTitlesAndStatus)
{
    EXPECT_EQ(target.calls().first().text, QStringLiteral("度数分布表"));
    EXPECT_EQ(target.pageCount(), 2);
    EXPECT_EQ(prompter.statuses,
              QStringList({QStringLiteral("　度数分布表を印刷しています。"),
                           QStringLiteral("　度数分布グラフを印刷しています"), QString()}));
    EXPECT_EQ(cell(target, 1, 11, 0),
              QStringLiteral("◆◆◆◆　度 数 分 布 表　◆◆◆◆　　第１学年　１学期 中間テスト"));
    EXPECT_EQ(cell(target, 2, 11, 0),
              QStringLiteral("◆◆◆◆　教科別　クラス別平均点　一覧表　◆◆◆◆　　第１学年　"
                             "１学期 中間テスト"));
}

TEST_F(DistributionTest, SubjectTablesByLabelAndColumn)
{
    struct Case
    {
        double x;
        int row;
        const char16_t *text;
    };
    const Case cases[] = {
        {14, 2, u"教 科"},
        {29, 2, u"国　語"},
        {26, 3, u"男子"},
        {35, 3, u"女子"},
        {12.5, 4, u" 平均"},
        {12.5, 5, u"   100"},
        {12.5, 6, u"90～99"},
        {12.5, 15, u" 0～ 9"},
        {12.5, 16, u"人　数"},
        {12.5, 18, u"最低点"},
        {181, 22, u"技　家"},
        {29, 23, u"全　体"},
        // Nobody took 技家: no average, count, highest or lowest, and empty bands.
        {178, 4, u" ---"},
        {187, 4, u" ---"},
        {178, 5, u"   0"},
        {178, 15, u"   0"},
        {178, 16, u" ---"},
        {178, 17, u" ---"},
        {187, 18, u" ---"},
        {182, 24, u" ---"},
        {182, 36, u" ---"},
        {182, 38, u" ---"},
        {182, 30, u"   0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(target, 1, c.x, c.row), QString::fromUtf16(c.text)) << c.x << "," << c.row;
    // 国語 for both sexes: the count of the grade at 30 mm in row 36.
    EXPECT_EQ(cell(target, 1, 30, 36), QStringLiteral("  24"));
    // The boys' 国語 (slots 2, 4, 6, 8 of each class): 867 / 12 = 72.25, half up.
    EXPECT_EQ(cell(target, 1, 26, 4), QStringLiteral("72.3"));
}

TEST_F(DistributionTest, TotalsTableWithTheBandsOfAFiftyPointSubject)
{
    EXPECT_EQ(stats->bandWidth[2], 45);
    struct Case
    {
        double x;
        int row;
        const char16_t *text;
    };
    const Case cases[] = {
        {49, 42, u"三教科"},     {122, 42, u"五教科"},    {38, 43, u"男子"},
        {139, 43, u"全体"},      {17, 44, u"平　均"},     {90, 44, u"平　均"},
        {87.5, 45, u"     450"}, {87.5, 46, u"405～449"}, {87.5, 55, u"  0～ 44"},
        {87.5, 56, u"人　数"},   {14.5, 45, u"     300"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(target, 1, c.x, c.row), QString::fromUtf16(c.text)) << c.x << "," << c.row;
    // Counts five wide; the five-subject total of both sexes in the 人　数 row: 24
    // students less the three absent in 英語.
    EXPECT_EQ(cell(target, 1, 137, 56), QStringLiteral("   21"));
    // The boys' three-subject average: 国語 72.3 + 数学 68.8 + 英語 77.0 (nine boys).
    EXPECT_EQ(cell(target, 1, 36, 44), QStringLiteral("218.1"));
    // The highest five-subject total.
    EXPECT_EQ(cell(target, 1, 137, 57), QStringLiteral("  348"));
}

TEST_F(DistributionTest, TableRulesAndColumnLines)
{
    int verticals = 0;
    for (const RecordedCall &c : target.lines(1)) {
        if (c.from.x() != c.to.x())
            continue;
        ++verticals;
        if (c.from.x() == mm(25)) {
            EXPECT_EQ(c.pen.width, 3);
        }
        if (c.from.x() == mm(44)) {
            EXPECT_EQ(c.pen.width, 2);
        }
    }
    EXPECT_EQ(verticals, 2 * 11 + 7); // two subject tables, the totals table
    // The first table's lines run from the top of row 2 to the top of row 19.
    bool found = false;
    for (const RecordedCall &c : target.lines(1)) {
        if (c.from.x() == mm(11) && c.from.x() == c.to.x() && c.from.y() < rowY(20)) {
            // Half a millimetre above each row: round(8.5 × 23.622 + 236), round(85 × 23.622 +
            // 236).
            EXPECT_EQ(c.from.y(), 437);
            EXPECT_EQ(c.to.y(), 2244);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(DistributionTest, ClassAveragesOfThreeClassesAndEightCharts)
{
    EXPECT_EQ(cell(target, 2, 13, 4), QStringLiteral("１組"));
    EXPECT_EQ(cell(target, 2, 13, 6), QStringLiteral("３組"));
    EXPECT_EQ(cell(target, 2, 13, 7), QStringLiteral("平均"));
    EXPECT_EQ(cell(target, 2, 13, 13), QStringLiteral("１組")); // both sexes, N + 10
    EXPECT_EQ(cell(target, 2, 13, 16), QStringLiteral("平均"));
    // The boys of class 1 in 国語: 64, 77, 90, 42 average 68.25, half up.
    EXPECT_EQ(cell(target, 2, 26, 4), QStringLiteral("68.3"));
    EXPECT_EQ(cell(target, 2, 182, 15), QStringLiteral(" ---")); // 技家
    // 技家 has no chart: eight charts in three rows.
    int captions = 0;
    for (const RecordedCall &c : target.texts(2))
        captions += c.font.color == QColor(Qt::blue);
    EXPECT_EQ(captions, 8);
    const auto frames = target.callsOfKind(RecordedCall::Kind::Rect);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().rect.bottom(), mm(270) + 30);
}

// The charts drawn on their own from hand-made figures.
class GraphTest : public ::testing::Test
{
protected:
    void chart(int subject) { stats->average[static_cast<size_t>(subject)][0][2] = 600000; }
    void draw(double titleTop = GraphTitleTopMm)
    {
        target.beginDocument(QStringLiteral("graph"));
        const PageUnits units(600, 600, 10, 4.5);
        DrawDistributionGraph(target, units, *stats, QStringLiteral("title"), titleTop);
    }
    QStringList yLabels(double x0, double y0) const
    {
        QStringList labels;
        for (int j = 0; j <= 5; ++j) {
            const auto c = textAt(target, 1, {mm(x0 + 2.5), mm(y0 + 10 + 7 * (5 - j))});
            labels << (c ? c->trimmed() : QStringLiteral("?"));
        }
        return labels;
    }

    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    RecordingTarget target;
};

TEST_F(GraphTest, ScaleFollowsTheFullestBar)
{
    struct Case
    {
        int band;
        int count;
        int scale;
    };
    // 90 to 100 share a bar; a band above 150 students raises the scale so the bar fits.
    const Case cases[] = {{7, 40, 50},   {7, 60, 50},    {7, 61, 100}, {7, 70, 100},
                          {7, 121, 150}, {7, 130, 150},  {0, 70, 100}, {10, 70, 100},
                          {3, 151, 200}, {3, 1000, 1000}};
    for (const Case &c : cases) {
        stats->band[5].fill({});
        stats->band[5][static_cast<size_t>(c.band)][2] = static_cast<std::int16_t>(c.count);
        EXPECT_EQ(ChartScale(*stats, 5), c.scale) << c.band << " " << c.count;
    }
}

TEST_F(GraphTest, ThreeChartsInOneRowInsideTheFrame)
{
    chart(1);
    chart(3);
    chart(5);
    stats->band[5][7][2] = 70; // 英語: scale 100
    stats->band[3][9][2] = 20;
    stats->band[3][10][2] = 5;
    draw();

    const auto frames = target.callsOfKind(RecordedCall::Kind::Rect);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.first().rect.topLeft(), QPoint(mm(10), mm(120)));
    EXPECT_EQ(frames.first().rect.bottomRight(), QPoint(mm(195), mm(170) + 30));
    EXPECT_EQ(frames.first().pen.width, 4);

    struct Caption
    {
        const char16_t *text;
        double x0;
    };
    for (const Caption &c :
         {Caption{u"国　語", 10}, Caption{u"数　学", 70}, Caption{u"英　語", 130}}) {
        const auto caption = target.findText(1, QString::fromUtf16(c.text));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->from, QPoint(mm(c.x0 + 25), mm(122)));
        EXPECT_EQ(caption->font.color, QColor(Qt::blue));
        EXPECT_EQ(caption->font.pointSize, 14);
    }
    QStringList byTwenty;
    QStringList byTen;
    for (int j = 0; j <= 5; ++j) {
        byTwenty << QString::number(20 * j);
        byTen << QString::number(10 * j);
    }
    EXPECT_EQ(yLabels(130, 120), byTwenty);
    EXPECT_EQ(yLabels(10, 120), byTen);
    EXPECT_EQ(textAt(target, 1, {mm(15 + 50), mm(167.5)}), QStringLiteral("100"));

    // 英語's bar of band 7: 70 students at 7 mm per 20, lime cross-hatch.
    // 数学's last bar holds 90 to 100: 25 students at 7 mm per 10.
    bool english = false;
    bool mathLast = false;
    for (const RecordedCall &c : target.callsOfKind(RecordedCall::Kind::Rect).mid(1)) {
        EXPECT_EQ(c.brush.style, printing::BrushStyle::DiagonalCross);
        EXPECT_EQ(c.brush.color, QColor(0, 255, 0));
        EXPECT_EQ(c.pen.width, 1);
        if (c.rect.left() == mm(130 + 7 + 35)) {
            english = true;
            EXPECT_EQ(c.rect.top(), mm(167 - 24.5));
            EXPECT_EQ(c.rect.bottom(), mm(167));
            EXPECT_EQ(c.rect.right(), mm(130 + 12 + 35));
        }
        if (c.rect.left() == mm(70 + 7 + 45)) {
            mathLast = true;
            EXPECT_EQ(c.rect.top(), mm(167 - 17.5));
        }
    }
    EXPECT_TRUE(english);
    EXPECT_TRUE(mathLast);

    // Grid: a dotted line 50 mm long from 2 mm right of the axis.
    int dotted = 0;
    for (const RecordedCall &c : target.lines(1)) {
        if (c.pen.style == printing::PenStyle::Dotted) {
            ++dotted;
            EXPECT_NEAR(c.to.x() - c.from.x(), mm(50), 1);
        }
    }
    EXPECT_EQ(dotted, 3 * 5);
}

TEST_F(GraphTest, NothingWithoutAnAverage)
{
    draw();
    EXPECT_TRUE(target.texts(1).isEmpty());
    EXPECT_TRUE(target.lines(1).isEmpty());
}

TEST_F(GraphTest, SecondRowOfChartsAndAMovedTitle)
{
    for (int s = 1; s <= 4; ++s)
        chart(s);
    draw(10);
    EXPECT_EQ(target.findText(1, QStringLiteral("title"))->from, QPoint(mm(11), mm(10)));
    const auto frame = target.callsOfKind(RecordedCall::Kind::Rect).first();
    EXPECT_EQ(frame.rect.top(), mm(15));
    EXPECT_EQ(frame.rect.bottom(), mm(115) + 30);
    EXPECT_EQ(target.findText(1, QStringLiteral("理　科"))->from, QPoint(mm(35), mm(67)));
}

// Class counts from 1 to 20: the averages never reach the graph.
class ClassCountTest : public ::testing::TestWithParam<int>
{};

TEST_P(ClassCountTest, GraphStaysClearOfTheClassAverages)
{
    const int classes = GetParam();
    Session session;
    session.EditGrade = 2;
    session.TestNo = 2;
    session.TestName[2] = cp932::bytesOf("期末");
    session.ClassCount = {0, 1, classes, 1};
    auto stats = std::make_unique<GradeStatistics>();
    stats->average[1][0][2] = 650000;
    ScriptedPrompter prompter;
    RecordingTarget target;
    ASSERT_TRUE(PrintDistribution(session, *stats, prompter, target));

    const int graphPage = classes <= 6 ? 2 : 3;
    EXPECT_EQ(target.pageCount(), graphPage);
    const QString graphTitle =
        QStringLiteral("◆◆◆◆　教科別 度数分布グラフ　◆◆◆◆　　第２学年　期末テスト");
    const auto title = target.findText(graphPage, graphTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->from.y(), mm(graphPage == 2 ? 115 : 10));
    // Everything drawn on page 2 before the graph's title lies above it.
    int lowest = 0;
    for (const RecordedCall &c : target.calls()) {
        if (c.kind == RecordedCall::Kind::Text && c.text == graphTitle)
            break;
        if (c.page == 2 && c.kind != RecordedCall::Kind::NewPage)
            lowest = std::max({lowest, c.from.y(), c.to.y()});
    }
    EXPECT_LT(lowest, graphPage == 2 ? mm(115) : mm(287));
    EXPECT_EQ(cell(target, 2, 13, classes + 3), FullWidthDigits(classes) + QStringLiteral("組"));
    EXPECT_EQ(cell(target, 2, 13, classes + 4), QStringLiteral("平均"));
    EXPECT_EQ(cell(target, 2, 13, 2 * classes + 10), QStringLiteral("平均"));
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassCountTest, ::testing::Values(1, 6, 7, 12, 20));

} // namespace
