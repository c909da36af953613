// The student sheet drawn on a recording target at 600 dpi: at that resolution one
// millimetre of the sheet is 600 / 25.4 × 1.06 = 25.039 pixels, 6.5 mm in from the left.
#include "reports/StudentSheet.h"
#include "calc/Statistics.h"
#include "platform/ScriptedPrompter.h"
#include "printing/MillimetreCanvas.h"
#include "printing/RecordingTarget.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <gtest/gtest.h>

namespace {

using printing::BrushStyle;
using printing::MillimetreTransform;
using printing::RecordedCall;
using printing::RecordingTarget;

// 600 dpi in both directions on B5; the tests compare recorded pixels with this transform's own
// point(), so they follow its rounding.
const MillimetreTransform B5 = MillimetreTransform::studentSheet(600, 600, false);

// A grade of 100 students whose only subject with scores is 国語, spread over the
// bands as given; every other subject has no highest score.
StudentSheetFigures kokugoOnly(std::array<int, 11> bands, double average)
{
    // A highest score of -1 marks a subject as having no scores; the sheet then prints "---" for
    // it, and it decides whether the skill-subject columns are laid out.
    StudentSheetFigures f;
    for (auto &column : f.columns)
        column.highest = -1;
    auto &kokugo = f.columns[1];
    kokugo.bandCount = bands;
    kokugo.students = 100;
    kokugo.highest = 95;
    kokugo.average = average;
    f.boys = 52;
    f.girls = 48;
    f.all = 100;
    return f;
}

StudentSheetTexts texts()
{
    StudentSheetTexts t;
    t.gradeCaption = QStringLiteral("第１学年");
    t.testName = QStringLiteral("１学期 中間");
    t.era = QStringLiteral("令和");
    t.eraYear = 7;
    t.month = QStringLiteral("６月");
    return t;
}

// Prints one copy (B5 unless a4 is set) and returns what was recorded; EXPECT is used because
// ASSERT cannot return from a function that returns a value.
RecordingTarget drawn(const StudentSheetFigures &figures, const StudentSheetTexts &t = texts(),
                      bool a4 = false)
{
    RecordingTarget target;
    ScriptedPrompter prompter;
    EXPECT_TRUE(PrintStudentSheets(target, prompter, figures, t, a4, 1));
    return target;
}

// Ladder x of 国語 in the five-subject layout: 18 + 21 − 10.5 mm.
constexpr double KokugoLadder5 = 28.5;

// The ticks (0.8 mm lines, 3 mm long) drawn on the ladder at `x` mm.
QList<int> tickHeights(const RecordingTarget &target, double x)
{
    // Keeps horizontal lines on page 1 that start 1.5 mm left of the ladder with a 20-pixel pen
    // (0.8 mm at 600 dpi), and returns their y pixels in drawing order.
    QList<int> heights;
    const int left = B5.point(x - 1.5, 0).x();
    for (const RecordedCall &line : target.lines(1))
        if (line.from.x() == left && line.from.y() == line.to.y() && line.pen.width == 20)
            heights << line.from.y();
    return heights;
}

// The black copy of a tick label (after its white halo).
std::optional<RecordedCall> blackLabel(const RecordingTarget &target, const QString &text)
{
    // The first match on page 1 wins; the white halo copies are skipped by colour.
    for (const RecordedCall &call : target.texts(1))
        if (call.text == text && call.font.color == QColor(Qt::black) &&
            call.font.name == QStringLiteral("ＭＳ ゴシック"))
            return call;
    return std::nullopt;
}

TEST(StudentSheet, TransformStretchesOffsetsAndZoomsForA4)
{
    // (5 × 25.039 + 163) = 288.2, 21 × 25.039 = 525.8.
    EXPECT_EQ(B5.point(5, 21), QPoint(288, 526));
    EXPECT_EQ(B5.penWidth(0.8), 20);
    // 0.8 mm × 25.039 = 20.03, so 20 pixels; 4 mm × 25.039 = 100.2, so 100.
    EXPECT_EQ(B5.fontHeight(4), 100);
    // The A4 zoom of 1.1538461 equals 210 / 182, the A4 width over the B5 width.
    const MillimetreTransform a4 = MillimetreTransform::studentSheet(600, 600, true);
    EXPECT_EQ(a4.point(5, 21), QPoint(333, 607)); // × 1.1538461
    // 100.2 × 1.1538 = 115.6, rounded to 116.
    EXPECT_EQ(a4.fontHeight(4), 116);
    EXPECT_EQ(a4.penWidth(0.8), 20) << "pen widths are not zoomed";
}

TEST(StudentSheet, PrimitivesHatchOutlineAndThinDottedLines)
{
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 75));
    const auto fills = target.callsOfKind(RecordedCall::Kind::FillRect);
    ASSERT_GE(fills.size(), 3);
    // The title band: white, black hatch over it, then a white inside 1 mm in.
    EXPECT_EQ(fills[0].brush, (printing::BrushSpec{BrushStyle::Solid, Qt::white}));
    EXPECT_EQ(fills[1].brush, (printing::BrushSpec{BrushStyle::BackwardDiagonal, Qt::black}));
    EXPECT_EQ(fills[1].rect.topLeft(), B5.point(5, 5));
    EXPECT_EQ(fills[2].brush, (printing::BrushSpec{BrushStyle::Solid, Qt::white}));
    EXPECT_EQ(fills[2].rect.topLeft(), B5.point(6, 6));

    const auto boxes = target.callsOfKind(RecordedCall::Kind::Rect);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].brush.style, BrushStyle::Clear) << "a box leaves its inside alone";
    EXPECT_EQ(boxes[1].pen.width, B5.penWidth(0.8));
    // A QRect's bottomRight is one pixel inside its far edge, so adding (1, 1) reaches the 150 ×
    // 190 mm corner.
    EXPECT_EQ(boxes[1].rect.bottomRight() + QPoint(1, 1), B5.point(150, 190));

    int dotted = 0;
    for (const RecordedCall &line : target.lines(1))
        if (line.pen.style == printing::PenStyle::Dotted) {
            ++dotted;
            // Dotted lines are drawn with a 1-pixel pen, not with a width converted from
            // millimetres.
            EXPECT_EQ(line.pen.width, 1);
        }
    EXPECT_EQ(dotted, 9);
    // The reflection boxes take the white brush the fill left behind.
    const auto rounded = target.callsOfKind(RecordedCall::Kind::RoundedRect);
    ASSERT_EQ(rounded.size(), 2);
    EXPECT_EQ(rounded[0].brush, (printing::BrushSpec{BrushStyle::Solid, Qt::white}));
}

TEST(StudentSheet, LadderCumulatesFromTheTopBandAndPlacesTheAverage)
{
    SheetColumnFigures column;
    column.students = 4;
    column.bandCount[9] = 1; // 25 %
    column.bandCount[8] = 1;
    column.bandCount[5] = 2;
    column.average = 77.6; // 78: band 7, 8 points in
    const SheetLadder ladder = ComputeLadder(column);
    // cumulative[k] is the percentage of students in bands k to 10: band 9 alone gives 25, bands 8
    // and 9 give 50, and every band gives 100.
    EXPECT_DOUBLE_EQ(ladder.cumulative[10], 0);
    EXPECT_DOUBLE_EQ(ladder.cumulative[9], 25);
    EXPECT_DOUBLE_EQ(ladder.cumulative[8], 50);
    EXPECT_DOUBLE_EQ(ladder.cumulative[6], 50);
    EXPECT_DOUBLE_EQ(ladder.cumulative[0], 100);
    // cum[7] − (cum[7] − cum[8]) × 8 / 10 = 50 − 0.
    EXPECT_DOUBLE_EQ(ladder.averagePosition, 50);

    column.average = 84; // band 8, 4 points in: 50 − 25 × 0.4
    EXPECT_DOUBLE_EQ(ComputeLadder(column).averagePosition, 40);

    SheetColumnFigures empty;
    EXPECT_DOUBLE_EQ(ComputeLadder(empty).cumulative[0], 0) << "no students, no percentages";
}

TEST(StudentSheet, HeadingCountsAndTableLabels)
{
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 50, 0, 0, 40, 10, 0}, 70));
    ASSERT_EQ(target.pageCount(), 1);
    // The print job carries this document name.
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::BeginDocument).front().text,
              QStringLiteral("度数分布（個表）"));
    const auto heading = target.findText(
        1, QStringLiteral("  第１学年　　　     １学期 中間考査　　　　　  令和  7年   ６月"));
    ASSERT_TRUE(heading) << "the heading pads by code page 932 bytes";
    // The heading starts 15 mm from the left and 8 mm from the top.
    EXPECT_EQ(heading->from, B5.point(15, 8));
    EXPECT_TRUE(
        target.findText(1, QStringLiteral("受験者数　　男子52 名　　女子48 名　　計 100 名")));
    // The highest score is padded to three characters, and the average is printed with one
    // decimal.
    EXPECT_TRUE(target.findText(1, QStringLiteral(" 95")));
    EXPECT_TRUE(target.findText(1, QStringLiteral("70.0")));
    EXPECT_TRUE(target.findText(1, QStringLiteral("---"))) << "社会 has no highest score";
}

TEST(StudentSheet, ExamineesAreTheStudentsWhoSatTheTest)
{
    // 24 students; the second of each class is absent in 英語 and has no valid
    // three-subject total, but sat the test. One more misses the whole test.
    Session session = SampleGradeSession(SampleGradeShape{});
    session.Students[3].Score[1].fill(sheet::Absent);
    ScriptedPrompter prompter;
    GradeStatistics stats;
    ASSERT_TRUE(RunStatistics(session, stats, prompter, false));
    // Only 20 students have a valid three-subject total, yet figures.all must be 23: every student
    // except the one who missed the whole test.
    EXPECT_EQ(stats.validTotalCount[1][stats::BothSexes], 20);
    const StudentSheetFigures figures = SheetFiguresFromStatistics(session, stats);
    EXPECT_EQ(figures.all, 23);
    int boys = 0;
    // Counts boys the way figures.boys must: used slots, SexGroup 0, leaving out slot 3.
    for (int slot = 1; slot <= session.slotCount(); ++slot) {
        const StudentRecord &student = session.Students[size_t(slot)];
        boys += slot != 3 && student.inUse() && SexGroup(student.Sex) == 0;
    }
    EXPECT_EQ(figures.boys, boys);
    // Girls are whatever remains of the 23 examinees.
    EXPECT_EQ(figures.girls, 23 - boys);
}

TEST(StudentSheet, FiveSubjectLayoutWithoutTheSkillSubjects)
{
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 50, 0, 0, 40, 10, 0}, 70));
    const auto eigo = target.findText(1, QStringLiteral("英語"));
    ASSERT_TRUE(eigo);
    // Five columns 21 mm wide starting at 18 mm: 英語, the fifth, is labelled at 18 + 105 − 18 = 105
    // mm.
    EXPECT_EQ(eigo->from, B5.point(18 + 21 * 5 - 18, 161.7));
    EXPECT_EQ(eigo->font.pixelHeight, B5.fontHeight(3.8));
    EXPECT_FALSE(target.findText(1, QStringLiteral("音楽")));
    EXPECT_FALSE(target.findText(1, QStringLiteral("技家")));

    StudentSheetFigures nine = kokugoOnly({0, 0, 0, 0, 0, 50, 0, 0, 40, 10, 0}, 70);
    // A score in one skill subject is enough to switch to nine columns 11.6 mm wide, which puts 技家
    // at 18 + 104.4 − 11 = 111.4 mm.
    nine.columns[8].highest = 88; // 保体 only
    const RecordingTarget wide = drawn(nine);
    const auto gika = wide.findText(1, QStringLiteral("技家"));
    ASSERT_TRUE(gika);
    EXPECT_EQ(gika->from, B5.point(18 + 11.6 * 9 - 11, 162));
}

TEST(StudentSheet, OneBandGivesNoTick)
{
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 75));
    // With everyone in one band the cumulative percentage jumps from 0 to 100 in one step, so
    // there is no tick between the ends.
    EXPECT_TRUE(tickHeights(target, KokugoLadder5).isEmpty());
}

TEST(StudentSheet, TicksAtTheCumulativePercentages)
{
    // cum: band 9 = 10 %, bands 8 to 6 = 50 %, band 5 and below = 100 %.
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 50, 0, 0, 40, 10, 0}, 70));
    // A tick's y is 28 mm plus 1.33 mm per percent: 50 % gives 94.5 mm and 10 % gives 41.3 mm,
    // with the lower band's tick recorded first.
    EXPECT_EQ(tickHeights(target, KokugoLadder5),
              (QList<int>{B5.point(0, 28 + 1.33 * 50).y(), B5.point(0, 28 + 1.33 * 10).y()}));
    // Both labels have room above their ticks and move 4 mm up.
    const auto eighty = blackLabel(target, QStringLiteral(" 80"));
    ASSERT_TRUE(eighty);
    // The label sits 7 mm left of the ladder and 4 mm above its tick.
    EXPECT_EQ(eighty->from, B5.point(KokugoLadder5 - 7, 28 + 1.33 * 50 - 4));
}

TEST(StudentSheet, LabelJustBelowTheAverageMarkMovesDown)
{
    // cum[8] = 50, cum[9] = 48; average 85 puts the mark at 49 %, 1 % above the 80 tick.
    const RecordingTarget target = drawn(kokugoOnly({50, 0, 0, 0, 0, 0, 0, 0, 2, 48, 0}, 85));
    const auto eighty = blackLabel(target, QStringLiteral(" 80"));
    ASSERT_TRUE(eighty);
    // The label is placed 0.3 mm below the tick and keeps its full 3.8 mm height.
    EXPECT_EQ(eighty->from, B5.point(KokugoLadder5 - 7, 28 + 1.33 * 50 + 0.3));
    EXPECT_EQ(eighty->font.pixelHeight, B5.fontHeight(3.8));
}

TEST(StudentSheet, SmallGapShrinksTheLabel)
{
    // cum[8] = 22, cum[9] = 20, cum[7] = 25: a 2 % gap below and 3 % above the 80 tick.
    const RecordingTarget target = drawn(kokugoOnly({75, 0, 0, 0, 0, 0, 0, 3, 2, 20, 0}, 10));
    const auto eighty = blackLabel(target, QStringLiteral(" 80"));
    ASSERT_TRUE(eighty);
    // With only 2 % below and 3 % above, the label shrinks to 3 mm, sits 6.5 mm left of the ladder
    // and 3 mm above its tick.
    EXPECT_EQ(eighty->font.pixelHeight, B5.fontHeight(3));
    EXPECT_EQ(eighty->from, B5.point(KokugoLadder5 - 6.5, 28 + 1.33 * 22 - 3));
    // The halo: eight white copies around the black one.
    int white = 0;
    for (const RecordedCall &call : target.texts(1))
        white += call.text == QStringLiteral(" 80") && call.font.color == QColor(Qt::white);
    EXPECT_EQ(white, 8);
}

TEST(StudentSheet, AverageMarkIsPaintedWhiteButTheSealCircleIsNot)
{
    const RecordingTarget target = drawn(kokugoOnly({0, 0, 0, 0, 0, 50, 0, 0, 40, 10, 0}, 70));
    const auto ellipses = target.callsOfKind(RecordedCall::Kind::Ellipse);
    // One ellipse is the seal circle and the other is the average mark of the only scored subject.
    ASSERT_EQ(ellipses.size(), 2);
    EXPECT_EQ(ellipses[0].brush.style, BrushStyle::Clear) << "the seal circle around 印";
    // The seal circle is centred at 142.8 mm, within one pixel.
    EXPECT_NEAR(ellipses[0].rect.center().x(), B5.point(142.8, 0).x(), 1);
    EXPECT_EQ(ellipses[1].brush.style, BrushStyle::Solid) << "the 国語 average mark";
    EXPECT_EQ(ellipses[1].brush.color, QColor(Qt::white));
}

TEST(StudentSheet, ParentNameVariantsAndNoReflectionArea)
{
    const StudentSheetFigures figures = kokugoOnly({0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 75);
    StudentSheetTexts t = texts();
    t.parentNameVariant = 1;
    RecordingTarget nameOnly = drawn(figures, t);
    EXPECT_TRUE(nameOnly.findText(1, QStringLiteral("保護者氏名（　           　　　）")));
    // Variant 1 prints the name line without a seal, so only the 国語 average mark remains as an
    // ellipse.
    EXPECT_EQ(nameOnly.callsOfKind(RecordedCall::Kind::Ellipse).size(), 1) << "no seal";

    t.parentNameVariant = 2;
    RecordingTarget sealOnly = drawn(figures, t);
    const auto seal = sealOnly.findText(1, QStringLiteral("印"));
    ASSERT_TRUE(seal);
    // Variant 2 places 印 at 141 × 220 mm.
    EXPECT_EQ(seal->from, B5.point(141, 220));

    t.reflectionArea = false;
    RecordingTarget none = drawn(figures, t);
    EXPECT_FALSE(none.findText(1, QStringLiteral("本人の反省")));
    // Turning the reflection area off removes both its caption and its rounded boxes.
    EXPECT_TRUE(none.callsOfKind(RecordedCall::Kind::RoundedRect).isEmpty());
}

TEST(StudentSheet, B5CopiesGoToThePrinterA4RepeatsThePageZoomed)
{
    const StudentSheetFigures figures = kokugoOnly({0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 75);
    RecordingTarget b5;
    ScriptedPrompter prompter;
    ASSERT_TRUE(PrintStudentSheets(b5, prompter, figures, texts(), false, 3));
    EXPECT_EQ(b5.pageCount(), 1);
    // On B5 the copy count goes to the printer's page setup and the sheet is drawn once.
    EXPECT_EQ(b5.pageSetup().copies, 3);
    EXPECT_EQ(b5.pageSetup().paper, QPageSize::JisB5);

    RecordingTarget a4;
    ASSERT_TRUE(PrintStudentSheets(a4, prompter, figures, texts(), true, 3));
    // On A4 the page is drawn once per copy, and the printer is asked for a single copy.
    EXPECT_EQ(a4.pageCount(), 3);
    EXPECT_EQ(a4.pageSetup().copies, 1);
    const auto title = a4.findText(1, QStringLiteral("得　点　分　布　グ　ラ　フ"));
    ASSERT_TRUE(title);
    const MillimetreTransform zoomed = MillimetreTransform::studentSheet(600, 600, true);
    EXPECT_EQ(title->from, zoomed.point(46, 22));
    EXPECT_EQ(title->font.pixelHeight, zoomed.fontHeight(5));
    // The title font grows by the same A4 zoom as positions do, unlike pen widths.
    EXPECT_NEAR(title->font.pixelHeight / double(B5.fontHeight(5)), 1.1538461, 0.01);
}

} // namespace
