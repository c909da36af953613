// The school-year dialog's OK: a new year, a complete year, a partly filled year, and
// the refusals that keep the dialog open.
#include "support/AppFixture.h"

#include "data/SchoolYear.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// QFileInfo reports 0 for a file that does not exist, so a size check also fails when the file was
// never written.
qint64 sizeOf(const TempDir &dir, const QString &relative)
{
    return QFileInfo(dir.path(relative)).size();
}

// Size of an empty score file: one 350-byte record per slot, classes times classMax slots, plus
// the 12-byte trailer. For example, sheetBytes(2, 40) is 2 * 40 * 350 + 12 = 28012.
constexpr qint64 sheetBytes(int classes, int classMax)
{
    return qint64(classes) * classMax * 350 + 12;
}

// Answers the class setting dialog with `answer` and remembers what it was shown.
struct ScriptedClassSetting
{
    // Left empty, the chooser reports a cancelled dialog; the refusal test's first case relies on
    // this.
    std::optional<ClassSetting> answer;
    int calls = 0;
    int year = 0;
    ClassSetting preset;

    // The lambda captures this, so the struct must outlive the returned chooser. Each call counts
    // itself and keeps the year and preset it was offered.
    ClassSettingChooser chooser()
    {
        return [this](int y, const ClassSetting &p) {
            ++calls;
            year = y;
            preset = p;
            return answer;
        };
    }
};

ClassSetting setting(int c1, int c2, int c3, int classMax)
{
    // Index 0 stays 0 so that counts[g] holds grade g, the same layout the tests compare against
    // session.ClassCount.
    ClassSetting s;
    s.counts = {0, c1, c2, c3};
    s.classMax = classMax;
    return s;
}

class SchoolYearTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.EditYear = 2007;
        session.LoginCode = GuestCode;
    }

    TempDir dir;
    // Initialised after dir because dir is declared first, so sessionIn sees dir already
    // constructed.
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;
    ScriptedClassSetting classes;
};

// A score file already there (from an earlier try) is kept as ".old".
TEST_F(SchoolYearTest, NewYearGetsFoldersClassDataAndEmptyScoreFiles)
{
    // Grade 1's file of 2008 is named after entrance year 2008, grade 2's after 2007 and grade 3's
    // after 2006, as the checks below show. The existing .dat must end up as the .old, replacing
    // the older .old.
    dir.write(QStringLiteral("2008年/1年/2008)1_素点.dat"), "scores of last try");
    dir.write(QStringLiteral("2008年/1年/2008)1_素点.old"), "older still");
    classes.answer = setting(2, 3, 1, 40);

    EXPECT_TRUE(AcceptSchoolYear(session, prompter, 2008, classes.chooser()));

    EXPECT_EQ(
        prompter.messages,
        QStringList{QStringLiteral("2008年度の成績データが見つかりません。\n\n新規作成します。")});
    EXPECT_EQ(classes.year, 2008);
    // A year without data is offered one class per grade and 50 slots, with the slot count open to
    // change.
    EXPECT_EQ(classes.preset.counts, (std::array<int, 4>{0, 1, 1, 1}));
    EXPECT_EQ(classes.preset.classMax, 50);
    EXPECT_TRUE(classes.preset.classMaxEditable);
    EXPECT_EQ(session.EditYear, 2008);
    EXPECT_EQ(session.ClassCount, (std::array<std::int32_t, 4>{0, 2, 3, 1}));
    EXPECT_TRUE(dir.exists(QStringLiteral("2008年/class.dat")));
    EXPECT_EQ(sizeOf(dir, QStringLiteral("2008年/1年/2008)1_素点.dat")), sheetBytes(2, 40));
    EXPECT_EQ(dir.read(QStringLiteral("2008年/1年/2008)1_素点.old")),
              QByteArray("scores of last try"));
    EXPECT_EQ(sizeOf(dir, QStringLiteral("2008年/2年/2007)2_素点.dat")), sheetBytes(3, 40));
    EXPECT_EQ(sizeOf(dir, QStringLiteral("2008年/3年/2006)3_素点.dat")), sheetBytes(1, 40));
}

TEST_F(SchoolYearTest, CompleteYearOnlySwitchesAndWritesNothing)
{
    classes.answer = setting(2, 2, 2, 30);
    ASSERT_TRUE(CreateYear(session, prompter, 2009, *classes.answer));
    const QByteArray classData = dir.read(QStringLiteral("2009年/class.dat"));
    // Reloads 2007's class data so the counts in memory no longer come from 2009. ClassCount[2]
    // below then shows that the switch read 2009's class.dat itself.
    ReadClassData(session, 2007);
    session.EditYear = 2007;
    // Drops the prompts CreateYear produced, so the emptiness check below sees only those from the
    // switch.
    prompter.shown.clear();

    EXPECT_TRUE(AcceptSchoolYear(session, prompter, 2009, classes.chooser()));

    EXPECT_EQ(session.EditYear, 2009);
    EXPECT_EQ(session.ClassCount[2], 2);
    EXPECT_EQ(classes.calls, 0);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.transcript().toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("2009年/class.dat")), classData);
}

TEST_F(SchoolYearTest, PartlyFilledYearCompletesOnlyTheMissingGrades)
{
    ASSERT_TRUE(CreateYear(session, prompter, 2009, setting(2, 2, 3, 30)));
    // Grade 2 of 2009 loses its file, so only that grade counts as missing.
    ASSERT_TRUE(QFile::remove(dir.path(QStringLiteral("2009年/2年/2008)2_素点.dat"))));
    dir.write(QStringLiteral("2009年/1年/2009)1_素点.dat"), "grade 1 scores");
    session.EditYear = 2007;
    prompter.shown.clear();
    // The teacher also tries to change grade 1, which the dialog shows disabled.
    classes.answer = setting(2, 4, 3, 30);

    EXPECT_TRUE(AcceptSchoolYear(session, prompter, 2009, classes.chooser()));

    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral(
                                     "    　　   成績データのない学年があります。\n\n"
                                     "薄い表示の学年は、データが存在しますので変更できません。")});
    // The preset comes from the year's class.dat, not from the answer, and only the grade whose
    // file is missing may be edited.
    EXPECT_EQ(classes.preset.counts, (std::array<int, 4>{0, 2, 2, 3}));
    EXPECT_EQ(classes.preset.countEditable, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_FALSE(classes.preset.classMaxEditable);
    EXPECT_EQ(session.EditYear, 2009);
    EXPECT_EQ(dir.read(QStringLiteral("2009年/1年/2009)1_素点.dat")), QByteArray("grade 1 scores"));
    // Only grade 2 is rebuilt, from the answer's 4 classes and the stored 30 slots: 4 * 30 * 350 +
    // 12 = 42012 bytes.
    EXPECT_EQ(sizeOf(dir, QStringLiteral("2009年/2年/2008)2_素点.dat")), sheetBytes(4, 30));
    Session reread = sessionIn(dir);
    ReadClassData(reread, 2009);
    EXPECT_EQ(reread.ClassCount, (std::array<std::int32_t, 4>{0, 2, 4, 3}));
}

TEST_F(SchoolYearTest, RefusedClassSettingsKeepTheDialogOpenAndTheYear)
{
    struct Case
    {
        const char *name;
        std::optional<ClassSetting> answer;
        QStringList extraMessages;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, {}},
        {"more than 1000 slots", setting(20, 1, 1, 60), {TooManySlotsMessage()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        Session s = sessionIn(fresh);
        s.EditYear = 2007;
        s.ClassCount = {0, 5, 6, 7};
        ScriptedPrompter p;
        classes.answer = c.answer;

        EXPECT_FALSE(AcceptSchoolYear(s, p, 2010, classes.chooser()));

        EXPECT_EQ(s.EditYear, 2007);
        EXPECT_FALSE(fresh.exists(QStringLiteral("2010年")));
        // The first message is common to both cases and is skipped; only the messages after it
        // differ by case.
        EXPECT_EQ(p.messages.mid(1), c.extraMessages);
    }
}

} // namespace
