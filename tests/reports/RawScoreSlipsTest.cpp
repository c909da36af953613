// The raw-score slips on a recording target at 600 dpi (23.622 pixels per mm). The
// form's origin lies 12 mm from the left and 187 mm from the top: (283, 4417) on B5.
#include "reports/RawScoreSlips.h"
#include "data/SheetConfig.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PrintProgress.h"
#include "printing/RecordingTarget.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"

#include <gtest/gtest.h>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;

// Device pixels of a B5 form position: trunc(mm × 23.622 + 0.5) + origin.
int px(double mm)
{
    return static_cast<int>(mm * 600 / 25.4 + 0.5) + 283;
}
int py(double mm)
{
    return static_cast<int>(mm * 600 / 25.4 + 0.5) + 4417;
}

// Three classes of ten slots, eight students each; the second of each class is absent
// in 英語; every student has all nine subjects.
Session grade()
{
    return SampleGradeSession(SampleGradeShape{});
}

struct Printed
{
    RecordingTarget target;
    ScriptedPrompter prompter;
    bool ok = false;
};

std::unique_ptr<Printed> print(Session &session, const RawScoreSlipSettings &settings,
                               const SlipRange &range = {})
{
    auto p = std::make_unique<Printed>();
    printing::NoProgress progress;
    p->ok = PrintRawScoreSlips(session, p->prompter, p->target, settings, range, progress);
    return p;
}

RawScoreSlipSettings forward()
{
    RawScoreSlipSettings s;
    s.reverseIndex = 1; // "しない"
    return s;
}

// The class code printed on each page, in page order.
QStringList classLines(const RecordingTarget &target)
{
    QStringList codes;
    for (int page = 1; page <= target.pageCount(); ++page)
        for (const RecordedCall &text : target.texts(page))
            if (text.from.x() == px(20) && text.from.y() == py(45))
                codes << text.text.trimmed();
    return codes;
}

TEST(RawScoreSlips, OnePagePerStudentAtTheFormPositions)
{
    Session session = grade();
    const auto p = print(session, forward());
    ASSERT_TRUE(p->ok);
    EXPECT_EQ(p->target.pageCount(), 24) << "empty slots give no page, not even at the end";
    EXPECT_EQ(p->target.callsOfKind(RecordedCall::Kind::BeginDocument).front().text,
              QStringLiteral("素点差し込み印刷"));
    EXPECT_EQ(p->prompter.messages,
              QStringList{QStringLiteral("B5の用紙を用意して、プリンタにセットしてください。")});
    EXPECT_EQ(p->target.pageSetup().paper, QPageSize::JisB5);

    // Slot 2 (page 2): nine columns 12.3 mm apart from 15 mm; 英語 absent.
    const auto eigo = p->target.findText(2, QStringLiteral("***"));
    ASSERT_TRUE(eigo);
    EXPECT_EQ(eigo->from, QPoint(px(4 * 12.3 + 15), py(6)));
    EXPECT_EQ(eigo->font.pixelHeight, 165); // 7 mm
    EXPECT_EQ(eigo->font.color, QColor(255, 0, 255));
    const auto name =
        p->target.findText(2, cp932::toDisplay(session.Students[2].Name.toByteArray()));
    ASSERT_TRUE(name) << "with the reflection column the name stands alone";
    EXPECT_EQ(name->from, QPoint(px(50), py(45)));
    EXPECT_EQ(name->font.name, QStringLiteral("MS ゴシック"));
}

TEST(RawScoreSlips, ReverseOrderRunsFromTheLastStudentToTheFirst)
{
    Session session = grade();
    RawScoreSlipSettings settings; // 逆順印刷 index 0 is "す　る"
    const auto p = print(session, settings);
    const QStringList numbers = classLines(p->target);
    ASSERT_EQ(numbers.size(), 24);
    EXPECT_EQ(numbers.front(), QStringLiteral("8")) << "class 3 number 8";
    EXPECT_EQ(numbers.back(), QStringLiteral("1"));
    const auto firstPageClass = p->target.findText(1, QStringLiteral("  3"));
    ASSERT_TRUE(firstPageClass);
    EXPECT_EQ(firstPageClass->from, QPoint(px(5), py(45)));
}

TEST(RawScoreSlips, RangeOfUnknownCodesStartsAtSlotOne)
{
    Session session = grade();
    // 109 names no student (eight a class): the range runs from slot 1 to 2-3.
    const auto p = print(session, forward(), SlipRange{false, 109, 203});
    EXPECT_EQ(p->target.pageCount(), 8 + 3);
    EXPECT_EQ(classLines(p->target).front(), QStringLiteral("1"));

    const auto none = print(session, forward(), SlipRange{false, 302, 109});
    EXPECT_TRUE(none->ok);
    EXPECT_EQ(none->target.documentCount(), 0) << "a range ending before it starts prints nothing";
    EXPECT_EQ(none->prompter.messages.last(), NoStudentInRangeMessage());
}

TEST(RawScoreSlips, NoReflectionColumnLabelsClassNumberAndName)
{
    Session session = grade();
    session.Students[22].ClassNo[1] = 312;
    // A name of 20 bytes whose last byte is the first half of "す", as a cut at 20
    // bytes leaves it.
    const QByteArray stored = "A" + cp932::bytesOf("長谷川久美子さんです").left(19);
    session.Students[22].Name = ShortString<20>::padded(stored);
    RawScoreSlipSettings settings = forward();
    settings.reflectionIndex = 1; // "な　し"
    const auto p = print(session, settings, SlipRange{false, 312, 312});
    ASSERT_EQ(p->target.pageCount(), 1);
    EXPECT_TRUE(p->target.findText(1, QStringLiteral("  3　組")));
    EXPECT_TRUE(p->target.findText(1, QStringLiteral(" 12　番")));
    // "氏名　" (6 bytes) and 20 bytes of name: the half character is left out.
    const auto name = p->target.findText(1, QStringLiteral("氏名　A長谷川久美子さんで"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->from, QPoint(px(35), py(45)));
}

TEST(RawScoreSlips, FiveSubjectFormLeavesNeverEnteredBlankAndSkipsSubjectsSixToNine)
{
    Session session = grade();
    for (StudentRecord &student : session.Students)
        for (size_t s = 6; s <= 9; ++s)
            student.Score[1][s] = sheet::NothingEntered;
    for (size_t s = 6; s <= 9; ++s)
        session.UntestedMark[1][s] = NotTestedMark();
    session.Students[1].Score[1][3] = sheet::NothingEntered; // 数学 never entered
    const auto p = print(session, forward(), SlipRange{false, 101, 101});
    ASSERT_EQ(p->target.pageCount(), 1);
    int scoreTexts = 0;
    for (const RecordedCall &text : p->target.texts(1))
        scoreTexts += text.from.y() == py(6);
    EXPECT_EQ(scoreTexts, 5 + 2) << "five subjects and the two totals";
    const auto sugaku = p->target.findText(1, QStringLiteral("   "));
    ASSERT_TRUE(sugaku);
    EXPECT_EQ(sugaku->from, QPoint(px(2 * 22.2 + 20), py(6)));
}

TEST(RawScoreSlips, RanksLevelsOffsetsAndColours)
{
    Session session = grade();
    session.DisplayItem[1] = true;
    session.DisplayItem[10] = true;
    RawScoreSlipSettings settings = forward();
    settings.rankIndex = 1;
    settings.showLevels = true;
    settings.scoreX = 3;
    settings.scoreY = -2;
    settings.rankColor = Qt::red;
    const auto p = print(session, settings, SlipRange{false, 101, 101});
    ASSERT_EQ(p->target.pageCount(), 1);
    const StudentRecord &student = session.Students[1];
    const auto rank = p->target.findText(1, QStringLiteral("%1").arg(student.totalRank[1], 4));
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->from, QPoint(px(3 + 130), py(-2 + 1)));
    EXPECT_EQ(rank->font.color, QColor(Qt::red));
    const auto level = p->target.findText(1, QString(QLatin1Char(student.subjectLevel[1])));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->from, QPoint(px(3 + 15), py(-2 + 1)));
    EXPECT_EQ(level->font.color, QColor(0, 0, 255));
}

// Texts of one page on the line of the ranks and letters (1 mm) or of the scores (6 mm).
QStringList textsOnLine(const RecordingTarget &target, int page, double mm)
{
    QStringList out;
    for (const RecordedCall &text : target.texts(page))
        if (text.from.y() == py(mm))
            out << text.text;
    return out;
}

TEST(RawScoreSlips, NoLevelRankOrPartialTotalWithoutARank)
{
    Session session = grade();
    session.DisplayItem.fill(true);
    // Slot 2 is absent in 英語 (in both totals); slot 3 missed the whole test; slot 4 is
    // a transferred student with no scores.
    session.Students[3].Score[1].fill(sheet::Absent);
    session.Students[4].Sex = 10;
    session.Students[4].Score[1].fill(sheet::NothingEntered);
    RawScoreSlipSettings settings = forward();
    settings.rankIndex = 1;
    settings.showLevels = true;
    const auto p = print(session, settings, SlipRange{false, 101, 104});
    ASSERT_EQ(p->target.pageCount(), 4);

    // The ranked student: two ranks, nine subject letters and two total letters.
    EXPECT_EQ(textsOnLine(p->target, 1, 1).size(), 2 + 9 + 2);
    // Absent in 英語: the eight other subjects keep their letters, the totals show the
    // absent mark and neither a rank, a letter nor the sum of the other subjects.
    const StudentRecord &absentInOne = session.Students[2];
    EXPECT_EQ(textsOnLine(p->target, 2, 1).size(), 8);
    EXPECT_FALSE(p->target.findText(2, QStringLiteral("%1").arg(absentInOne.total[1], 3)));
    const QStringList scores = textsOnLine(p->target, 2, 6);
    EXPECT_EQ(scores.count(u"***"_qs), 1 + 2) << scores.join(u'|').toStdString();
    // Wholly absent: nothing on the rank line, the totals absent.
    EXPECT_TRUE(textsOnLine(p->target, 3, 1).isEmpty());
    EXPECT_EQ(textsOnLine(p->target, 3, 6).count(u"***"_qs), 9 + 2);
    // Transferred without scores: nothing on the rank line, empty totals.
    EXPECT_TRUE(textsOnLine(p->target, 4, 1).isEmpty());
    const QStringList transferred = textsOnLine(p->target, 4, 6);
    EXPECT_EQ(transferred.count(QString()), 2) << transferred.join(u'|').toStdString();
    EXPECT_FALSE(transferred.contains(u"  0"_qs));
}

TEST(RawScoreSlips, NineColumnFormChosenFromTheWholeGrade)
{
    Session session = grade();
    session.Students[1] = StudentRecord::empty(); // 1組1番 empty
    const auto p = print(session, forward(), SlipRange{false, 102, 102});
    ASSERT_EQ(p->target.pageCount(), 1);
    EXPECT_EQ(textsOnLine(p->target, 1, 6).size(), 9 + 2);

    // The print dialog's pages: one per student of the range.
    EXPECT_EQ(SlipPageCount(session, SlipRange{}), 23);
    EXPECT_EQ(SlipPageCount(session, SlipRange{false, 201, 203}), 3);
}

TEST(RawScoreSlips, FiveColumnsOnlyWhenSubjectsSixToNineAreUntestedAndEmpty)
{
    struct Case
    {
        const char *what;
        std::vector<size_t> tested;  // of 音楽 .. 技家 (6..9), the rest marked "×"
        int technologyScoreOfSlot25; // NothingEntered for none
        bool five;
    };
    const Case cases[] = {
        {"all four untested, nobody entered", {}, sheet::NothingEntered, true},
        {"tested, nobody entered yet", {6, 7, 8, 9}, sheet::NothingEntered, false},
        {"one of them tested (美術)", {7}, sheet::NothingEntered, false},
        {"untested but one student has a score", {}, 70, false},
        {"untested but one student is absent", {}, sheet::Absent, false},
    };
    for (const Case &c : cases) {
        Session session = grade();
        for (size_t slot = 1; slot < session.Students.size(); ++slot)
            for (size_t s = 6; s <= 9; ++s)
                session.Students[slot].Score[1][s] = sheet::NothingEntered;
        for (size_t s = 6; s <= 9; ++s)
            session.UntestedMark[1][s] = NotTestedMark();
        for (size_t s : c.tested)
            session.UntestedMark[1][s] = TestedMark();
        session.Students[25].Score[1][9] = c.technologyScoreOfSlot25;
        EXPECT_EQ(SlipsUseFiveSubjects(session), c.five) << c.what;
        // The form of every slip: class line cells of 5 or 9 subjects plus two totals.
        const auto p = print(session, forward(), SlipRange{false, 102, 102});
        ASSERT_EQ(p->target.pageCount(), 1) << c.what;
        EXPECT_EQ(textsOnLine(p->target, 1, 6).size(), (c.five ? 5u : 9u) + 2) << c.what;
    }
}

TEST(RawScoreSlips, A4ScalesEveryPositionAndFontHeight)
{
    Session session = grade();
    RawScoreSlipSettings settings = forward();
    settings.paper = QStringLiteral("A4");
    const auto p = print(session, settings, SlipRange{false, 102, 102});
    ASSERT_EQ(p->target.pageCount(), 1);
    EXPECT_EQ(p->target.pageSetup().paper, QPageSize::A4);
    const auto eigo = p->target.findText(1, QStringLiteral("***"));
    ASSERT_TRUE(eigo);
    // 23.622 × 1.1538461 = 27.2562 dots a millimetre. 英語's box at 4 × 12.3 + 15 = 64.2 mm
    // (1750) right of the origin at 12 mm (327), 6 mm (164) below it at 187 mm (5097);
    // the 7 mm font 190.8 dots high.
    EXPECT_EQ(eigo->from, QPoint(2077, 5261));
    EXPECT_EQ(eigo->font.pixelHeight, 191);
}

class AbortAfter : public printing::PrintProgress
{
public:
    explicit AbortAfter(int slotCount) : m_left(slotCount) {}
    bool advance(int percent) override
    {
        percents << percent;
        return m_left-- > 0;
    }
    QList<int> percents;

private:
    int m_left;
};

TEST(RawScoreSlips, AbortEndsTheDocumentWithThePagesDone)
{
    Session session = grade();
    RecordingTarget target;
    ScriptedPrompter prompter;
    AbortAfter progress(12); // slots 1 to 12: class 1's eight students and two of class 2
    ASSERT_TRUE(PrintRawScoreSlips(session, prompter, target, forward(), {}, progress));
    EXPECT_EQ(target.pageCount(), 10) << "no blank page after the last student printed";
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::EndDocument).size(), 1);
    EXPECT_EQ(progress.percents.first(), 3); // 1 of 30 slots
    EXPECT_EQ(progress.percents.size(), 13);
}

TEST(RawScoreSlips, SettingsKeepEveryKeyAndTheStoredColourLayout)
{
    ProfileFile empty;
    const RawScoreSlipSettings defaults = ReadRawScoreSlipSettings(empty);
    EXPECT_EQ(defaults, RawScoreSlipSettings{});
    EXPECT_TRUE(defaults.reverse());
    EXPECT_EQ(ColorToStored(defaults.scoreColor), 16711935);
    EXPECT_EQ(ColorToStored(defaults.rankColor), 32768);
    EXPECT_EQ(ColorToStored(defaults.levelColor), 16711680);

    RawScoreSlipSettings changed;
    changed.reflectionIndex = 1;
    changed.rankIndex = 1;
    changed.reverseIndex = 1;
    changed.scoreX = -12;
    changed.nameY = 999;
    changed.paper = QStringLiteral("A4");
    changed.nameColor = QColor(1, 2, 3);
    changed.parentName = 2;
    changed.showLevels = true;
    ProfileFile file;
    file.writeString(QStringLiteral("印刷"), QStringLiteral("印刷部数"), QStringLiteral("3"));
    WriteRawScoreSlipSettings(file, changed);
    EXPECT_EQ(ReadRawScoreSlipSettings(file), changed);
    EXPECT_EQ(file.readInt(QStringLiteral("素点印刷"), QStringLiteral("氏名色"), 0), 0x030201);
    EXPECT_EQ(file.readInt(QStringLiteral("印刷"), QStringLiteral("印刷部数"), 0), 3)
        << "the report dialog's section stays";
}

} // namespace
