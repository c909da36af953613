// The score entry logic without a window: cell texts and stored scores, two-digit key
// entry, the cursor advance in both directions, find and selection by header clicks.
#include "scores/ScoreEntry.h"
#include "ScoreEntryFixture.h"
#include "scores/ScoreCells.h"

#include <gtest/gtest.h>

using entryfixture::Grade;
using scorecells::columnOfSubject;

TEST(ScoreCells, TextAndStoredScore)
{
    struct Case
    {
        QString text;
        std::int16_t stored;
        QString shownAgain;
    };
    const Case cases[] = {
        {u"75"_qs, 75, u"75"_qs},    {u"0"_qs, 0, u"0"_qs},
        {u"100"_qs, 100, u"100"_qs}, {u"欠"_qs, -1, u"欠"_qs},
        {u"欠席"_qs, -1, u"欠"_qs},  {u""_qs, -9, u""_qs},
        {u"abc"_qs, -9, u""_qs},     {u" 60"_qs, 60, u"60"_qs},
        {u"150"_qs, 150, u""_qs}, // kept as typed, shown blank
        {u"-5"_qs, -5, u""_qs},      {u"32767"_qs, 32767, u""_qs},
        {u"32768"_qs, -9, u""_qs}, // would wrap into another score
        {u"-32769"_qs, -9, u""_qs},  {u"99999999999999999999"_qs, -9, u""_qs},
        {u"7a"_qs, -9, u""_qs},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(scorecells::scoreOfText(c.text), c.stored) << c.text.toStdString();
        EXPECT_EQ(scorecells::textOfScore(c.stored), c.shownAgain) << c.text.toStdString();
    }
}

namespace {

// Three classes of four slots; slots 3 and 7 empty, the last slot (12) empty too.
struct Entry : Grade
{
    ScoreEntry entry{session, prompter};

    Entry()
    {
        numberAllSlots();
        for (int slot : {1, 2, 4, 5, 6, 8, 9, 10, 11})
            addStudent(slot, slot % 2, "生徒");
        writeFile();
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
    }

    void type(const QString &keys)
    {
        for (QChar ch : keys)
            entry.keyPress(ch);
    }
    QString cell(int subject, int row) const
    {
        return entry.grid().cell(columnOfSubject(subject), row);
    }
    void goTo(int subject, int row) { entry.grid().setCurrent(columnOfSubject(subject), row); }
    std::pair<int, int> at() const
    {
        return {scorecells::subjectOfColumn(entry.grid().currentColumn()),
                entry.grid().currentRow()};
    }
};

} // namespace

TEST(ScoreEntryKeys, TwoDigitEntry)
{
    struct Case
    {
        QString keys;
        QString cell;
        bool advanced;
    };
    const Case cases[] = {
        {u"75"_qs, u"75"_qs, true},  {u"05"_qs, u"5"_qs, true},   {u"-"_qs, u"欠"_qs, true},
        {u".."_qs, u"100"_qs, true}, {u".0"_qs, u"100"_qs, true}, {u"10"_qs, u"10"_qs, true},
        {u"7"_qs, u"7"_qs, false},   {u"."_qs, u"10"_qs, false},  {u"7-"_qs, u"欠"_qs, true},
        {u"x\r"_qs, u""_qs, false},  {u"00"_qs, u"0"_qs, true},
    };
    for (const Case &c : cases) {
        Entry e;
        e.goTo(2, 1);
        e.type(c.keys);
        EXPECT_EQ(e.cell(2, 1), c.cell) << c.keys.toStdString();
        EXPECT_EQ(e.at() != std::make_pair(2, 1), c.advanced) << c.keys.toStdString();
        EXPECT_EQ(e.entry.pendingDigit(), !c.advanced && !c.cell.isEmpty()) << c.keys.toStdString();
    }
}

TEST(ScoreEntryKeys, PendingDigitMeetsACellThatHoldsNoNumber)
{
    Entry e;
    e.goTo(1, 1);
    e.type(u"7"_qs);
    e.entry.grid().setCell(columnOfSubject(1), 2, u"欠"_qs);
    e.goTo(1, 2); // moved by mouse: the pending digit stays
    EXPECT_TRUE(e.entry.pendingDigit());
    e.type(u"4"_qs);
    EXPECT_EQ(e.cell(1, 2), u"4"_qs);
    e.type(u"2"_qs);
    EXPECT_EQ(e.cell(1, 2), u"42"_qs);

    // A huge number pasted into the cell must not overflow when "." multiplies it.
    e.goTo(1, 4);
    e.type(u"9"_qs);
    e.entry.grid().setCell(columnOfSubject(1), 5, u"999999999999999999"_qs);
    e.goTo(1, 5);
    e.type(u"."_qs);
    EXPECT_EQ(e.cell(1, 5), u"10"_qs);
}

TEST(ScoreEntryKeys, ArrowsEndAPendingDigitBackspaceBlanks)
{
    Entry e;
    e.goTo(1, 1);
    e.type(u"7"_qs);
    e.entry.keyRelease(ScoreEntry::ReleasedKey::Down);
    EXPECT_FALSE(e.entry.pendingDigit());
    e.entry.keyRelease(ScoreEntry::ReleasedKey::Backspace);
    EXPECT_EQ(e.cell(1, 1), QString());
    e.entry.keyRelease(ScoreEntry::ReleasedKey::Delete);
    EXPECT_EQ(e.at(), std::make_pair(2, 1));
}

TEST(ScoreEntryAdvance, Horizontal)
{
    Entry e;
    e.session.EntryDirection = true;
    // Slot 3 is empty: from 技家 of slot 2 the cursor goes to slot 4.
    e.goTo(9, 2);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(1, 4));
    // 技家 of the last student: nowhere to go.
    e.goTo(9, 11);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(9, 11));

    // With 国語 untested, the next student starts at 社会.
    e.session.UntestedMark[1][1] = NotTestedMark();
    e.goTo(9, 1);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(2, 2));
    e.goTo(9, 2);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(2, 4));

    // The last tested subject of the last student: nowhere to go.
    e.session.UntestedMark[1][9] = NotTestedMark();
    e.goTo(8, 11);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(8, 11));
}

TEST(ScoreEntryAdvance, Vertical)
{
    Entry e;
    e.session.EntryDirection = false;
    e.goTo(3, 2);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(3, 4));
    e.goTo(1, 10);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(1, 11));

    // Past the last student: the first student of the next tested subject.
    e.session.UntestedMark[1][4] = NotTestedMark();
    e.goTo(3, 11);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(5, 1));

    e.goTo(9, 11);
    e.type(u"50"_qs);
    EXPECT_EQ(e.at(), std::make_pair(9, 11));
}

TEST(ScoreEntryAdvance, AGradeWithoutStudentsStaysPut)
{
    for (bool horizontal : {true, false}) {
        Grade g;
        g.writeFile();
        ScoreEntry entry(g.session, g.prompter);
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
        g.session.EntryDirection = horizontal;
        entry.grid().setCurrent(columnOfSubject(9), 12);
        EXPECT_FALSE(entry.advanceCursor());
        entry.grid().setCurrent(columnOfSubject(3), 5);
        EXPECT_EQ(entry.advanceCursor(), horizontal);
    }
}

TEST(ScoreEntryFind, NumbersAndNames)
{
    Entry e;
    e.student(6).Name = ShortString<20>::padded(cp932::bytesOf("山田花子"));
    e.writeFile();
    e.entry.openGrade(ScoreEntry::OpenMoment::Reopen);

    EXPECT_EQ(e.entry.find(u"304"_qs), 12); // the last row, an empty slot with its number
    EXPECT_EQ(e.at(), std::make_pair(1, 12));
    EXPECT_EQ(e.entry.find(u"202"_qs), 6);

    EXPECT_EQ(e.entry.find(u"305"_qs), std::nullopt);
    EXPECT_EQ(e.entry.find(u"100"_qs), std::nullopt);
    EXPECT_EQ(e.prompter.messages, QStringList(2, u"検索できるのは、番号と氏名だけです。"_qs));

    // A name is searched below the current row only, without wrapping.
    e.goTo(1, 1);
    EXPECT_EQ(e.entry.find(u"花子"_qs), 6);
    EXPECT_EQ(e.entry.find(u"花子"_qs), std::nullopt);
    EXPECT_EQ(e.at(), std::make_pair(1, 6));
}

TEST(ScoreEntrySelection, HeaderClicksSelectColumns)
{
    Entry e;
    e.entry.headerLeftPress(columnOfSubject(2), false);
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{4, 1, 4, 12}));
    e.entry.leftReleased();
    e.entry.headerLeftPress(columnOfSubject(5), true);
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{4, 1, 7, 12}));
    // A right click on a header outside the selected columns gets no pop-up menu.
    EXPECT_FALSE(e.entry.rightPress(columnOfSubject(8), 0));
    EXPECT_TRUE(e.entry.rightPress(columnOfSubject(3), 0));
    // Shift without a header selection before selects the one column.
    e.entry.headerLeftPress(columnOfSubject(9), true);
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{11, 1, 11, 12}));
    // Dragging over other headers spans from the anchor.
    e.entry.mouseMovedOver(columnOfSubject(7));
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{9, 1, 11, 12}));
    e.entry.leftReleased();
    e.entry.mouseMovedOver(columnOfSubject(1));
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{9, 1, 11, 12}));
    // A right click on a data cell outside the selection selects that cell alone.
    EXPECT_TRUE(e.entry.rightPress(columnOfSubject(1), 2));
    EXPECT_EQ(e.entry.grid().selection(), (GridRect{3, 2, 3, 2}));
}
