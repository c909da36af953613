// The counts of entered and unsaved scores on the status line are kept row by row
// between keys; they must follow every way a score reaches the grid or leaves it.
#include "ScoreEntryFixture.h"
#include "data/SheetConfig.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <gtest/gtest.h>

using scorecells::columnOfSubject;

namespace {

// Three classes of four slots, nine students; slots 3, 7 and 12 empty.
struct Sheet : entryfixture::Grade
{
    // The entry is built after the Grade base has filled the session, and before the constructor
    // body writes the file; it reads the file only in openGrade.
    ScoreEntry entry{session, prompter};

    Sheet()
    {
        numberAllSlots();
        // Nine students each with 10 and 20 in subjects 1 and 2 give 18 entered scores out of 9 ×
        // 9 = 81 cells.
        for (int slot : {1, 2, 4, 5, 6, 8, 9, 10, 11})
            addStudent(slot, slot % 2, "生徒", {10, 20});
        writeFile();
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
    }

    QString count() const
    {
        // Takes the text after the entered label up to the next full-width space, for example
        // 18／81.
        return entry.statusText().section(u"入力済み "_qs, 1).section(u'　', 0, 0);
    }
    void select(int firstSubject, int firstRow, int lastSubject, int lastRow)
    {
        entry.grid().setSelection(
            {columnOfSubject(firstSubject), firstRow, columnOfSubject(lastSubject), lastRow});
    }
};

TEST(StatusCount, FollowsKeysEditsAndUntestedSubjects)
{
    Sheet s;
    EXPECT_EQ(s.count(), u"18／81"_qs);
    s.entry.grid().setCurrent(columnOfSubject(3), 1);
    s.entry.keyPress(u'7');
    EXPECT_EQ(s.count(), u"19／81"_qs) << "a first digit already counts";
    s.entry.keyPress(u'5');
    EXPECT_EQ(s.count(), u"19／81"_qs);

    // Fills 9 students × 2 subjects = 18 cells, but (3,1) already holds 75, so the count rises by
    // 17, from 19 to 36.
    s.select(3, 1, 4, 12); // rows 3, 7 and 12 hold no student
    s.entry.fillSelection(ScoreEntry::FillKind::Absent);
    EXPECT_EQ(s.count(), u"36／81"_qs);
    // Removes the two 10s of slots 1 and 2 in subject 1: 36 − 2 = 34.
    s.select(1, 1, 1, 2);
    s.entry.deleteSelection();
    EXPECT_EQ(s.count(), u"34／81"_qs);

    // Marking subject 4 untested drops its 9 absences and its 9 cells: 25／72; marking it tested
    // again restores 34／81.
    s.session.UntestedMark[1][4] = NotTestedMark();
    EXPECT_EQ(s.count(), u"25／72"_qs);
    s.session.UntestedMark[1][4] = TestedMark();
    EXPECT_EQ(s.count(), u"34／81"_qs);

    // Test 2 has no scores, so 0; coming back shows 34, because the switch stored test 1.
    EXPECT_TRUE(s.entry.changeTest(2));
    EXPECT_EQ(s.count(), u"0／81"_qs);
    EXPECT_TRUE(s.entry.changeTest(1));
    EXPECT_EQ(s.count(), u"34／81"_qs) << "the first test as it was stored";
}

TEST(StatusCount, UnsavedFollowsKeysTestSwitchesAndSaves)
{
    Sheet s;
    EXPECT_EQ(s.entry.unsavedScores(), 0);
    s.entry.grid().setCurrent(columnOfSubject(3), 1);
    s.entry.keyPress(u'7');
    EXPECT_EQ(s.entry.unsavedScores(), 1) << "a first digit already counts";
    s.entry.keyPress(u'5');
    EXPECT_EQ(s.entry.unsavedScores(), 1);

    // The switch saves test 1, so the typed 75 is no longer unsaved.
    EXPECT_TRUE(s.entry.changeTest(2));
    EXPECT_EQ(s.entry.unsavedScores(), 0) << "a switch of tests saves";
    s.entry.grid().setCurrent(columnOfSubject(1), 2);
    s.entry.keyPress(u'4');
    s.entry.keyPress(u'0');
    s.entry.grid().setCurrent(columnOfSubject(1), 4);
    s.entry.keyPress(u'3');
    // The two unsaved scores are 40 and the pending 3, which counts as soon as it is typed.
    EXPECT_EQ(s.entry.unsavedScores(), 2);
    s.select(1, 2, 1, 2);
    // Blanking the 40 leaves the cell as it was saved, so only the 3 stays unsaved.
    s.entry.deleteSelection();
    EXPECT_EQ(s.entry.unsavedScores(), 1) << "blank again, as saved";

    EXPECT_TRUE(s.entry.save());
    EXPECT_EQ(s.entry.unsavedScores(), 0);
    EXPECT_TRUE(s.entry.changeTest(1));
    s.entry.grid().setCurrent(columnOfSubject(3), 1);
    // Retyping 75, the stored value of test 1, counts nothing: unsaved means different from what
    // is stored, not merely touched.
    s.entry.keyPress(u'7');
    s.entry.keyPress(u'5');
    EXPECT_EQ(s.entry.unsavedScores(), 0) << "the saved value typed again";
}

} // namespace
