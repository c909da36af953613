// The environment dialog's OK: folder checks and creation, the year, and new-year data.
#include "maintenance/Environment.h"

#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Whole text the prompter must record when the backup folder is missing; the tests compare full
// strings, so any change to the dialog's wording has to be made here as well.
const QString BackQuestion =
    QStringLiteral("指定されたバックアップ　データ　フォルダーは、存在しません。\n\n"
                   "新しくフォルダーを作りますか？");
const QString DataQuestion = QStringLiteral("指定されたデータ保存フォルダーは、存在しません。\n\n"
                                            "新しくフォルダーを作りますか？");

// Each test gets a fresh temporary folder and a session whose program, data and backup paths all
// point at it, so relative edit texts such as "data\\" resolve inside that folder.
class EnvironmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.ProgramDir = dir.slashed();
        session.DataPath = dir.slashed();
        session.BackPath = dir.slashed();
        session.LoginCode = GuestCode;
    }

    // Stands in for the class-setting dialog: it records each year it is asked about and returns
    // classAnswer, which a test can reset to act as a cancel.
    ClassSettingChooser chooser()
    {
        return [this](int year, const ClassSetting &) {
            chosenYears.append(year);
            return classAnswer;
        };
    }

    // Passes the dialog fields in the order the request takes them: data text, backup text, year,
    // the edited flag, then the startup flag.
    EnvironmentOutcome accept(const QString &data, const QString &back, int year, bool edited,
                              bool startup)
    {
        return AcceptEnvironment(session, prompter, {data, back, year, edited, startup}, chooser());
    }

    TempDir dir;
    Session session;
    ScriptedPrompter prompter;
    // Starts engaged with a default setting, so a new year is created unless a test resets it.
    std::optional<ClassSetting> classAnswer = ClassSetting{};
    QList<int> chosenYears;
};

TEST_F(EnvironmentTest, StartUpCreatesFoldersBackupTreeAndTheNewYear)
{
    // Two Yes answers are used in order: the backup folder is asked about first, then the data
    // folder, as the questions check below expects.
    prompter.answers << Prompter::Answer::Yes << Prompter::Answer::Yes;

    const auto outcome =
        accept(QStringLiteral("data\\"), QStringLiteral("backup\\"), 2007, false, true);

    EXPECT_FALSE(outcome.stayOpen);
    EXPECT_EQ(prompter.questions, (QStringList{BackQuestion, DataQuestion}));
    EXPECT_EQ(session.DataDir, QStringLiteral("data\\"));
    // BackPath becomes the resolved absolute folder with forward slashes, while DataDir keeps the
    // edit text exactly as typed.
    EXPECT_EQ(session.BackPath, dir.path(QStringLiteral("backup/")));
    EXPECT_EQ(session.EditYear, 2007);
    EXPECT_EQ(chosenYears, QList<int>{2007});
    // At startup the backup tree is also laid out under the newly created backup folder.
    EXPECT_TRUE(dir.exists(QStringLiteral("backup/カルテンBackUp/30")));
    EXPECT_TRUE(dir.exists(QStringLiteral("data/2007年/class.dat")));
    // The grade-3 file carries 2005, which is 2007 − (3 − 1); the grade-1 file in the dialog tests
    // carries the year itself.
    EXPECT_TRUE(dir.exists(QStringLiteral("data/2007年/3年/2005)3_素点.dat")));
}

TEST_F(EnvironmentTest, RefusedOrImpossibleFolderKeepsTheDialogOpenAndCreatesNothing)
{
    // A plain file called blocked makes any folder beneath it impossible to create, which gives
    // the failing-creation case.
    dir.write(QStringLiteral("blocked"), "a file, not a folder");
    struct Case
    {
        const char *name;
        QString dataText;
        QList<Prompter::Answer> answers;
        QStringList messages;
        int beeps;
    };
    // Refusing gives no message and no beep; answering Yes when creation then fails gives one
    // error message and one beep.
    const Case cases[] = {
        {"teacher says no", QStringLiteral("data\\"), {Prompter::Answer::No}, {}, 0},
        {"cannot be created",
         QStringLiteral("blocked\\data\\"),
         {Prompter::Answer::Yes},
         {QStringLiteral("指定されたデータ保存フォルダーは、作成できませんでした。")},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter p;
        for (Prompter::Answer a : c.answers)
            p.answers.enqueue(a);
        // Each case works on a copy of the fixture session, so the cases start alike and cannot
        // affect each other.
        Session s = session;
        const auto outcome =
            AcceptEnvironment(s, p, {c.dataText, QString(), 2007, true, false}, chooser());
        EXPECT_TRUE(outcome.stayOpen);
        // The data folder box is selected again so that the teacher can correct it.
        EXPECT_EQ(outcome.select, EnvironmentField::DataFolder);
        EXPECT_EQ(p.questions, QStringList{DataQuestion});
        EXPECT_EQ(p.messages, c.messages);
        EXPECT_EQ(p.beeps, c.beeps);
        // The year is not applied while the dialog stays open.
        EXPECT_EQ(s.EditYear, -1);
        // chosenYears belongs to the fixture and is shared by both cases, so staying empty shows
        // that neither case reached the class-setting step.
        EXPECT_TRUE(chosenYears.isEmpty());
    }
    EXPECT_FALSE(dir.exists(QStringLiteral("2007年")));
}

TEST_F(EnvironmentTest, FolderNameTheSettingsFileCannotHoldIsRefusedBeforeAnythingIsMade)
{
    // Hangul has no code page 932 form: stored, the name would become "?".
    const auto outcome = accept(QStringLiteral("자료\\"), QString(), 2007, true, false);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_EQ(outcome.select, EnvironmentField::DataFolder);
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("このフォルダー名には、設定ファイルに保存できない文字が"
                                         "含まれています。\n\n別のフォルダーを選んでください。")});
    // The storability check comes before the existence question, so nothing is asked and nothing
    // is created.
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_FALSE(dir.exists(QStringLiteral("자료")));
    // A name written only in Japanese passes the same check.
    EXPECT_TRUE(FolderNameStorable(session, prompter, dir.path(QStringLiteral("データ"))));
}

TEST_F(EnvironmentTest, UnchangedFoldersSkipTheChecksAndOnlyTheYearChanges)
{
    // Neither edited nor startup, so the "nowhere" texts are neither checked nor created; the
    // class.dat already present for 2008 means no class setting is asked for.
    session.DataDir = QString();
    dir.write(QStringLiteral("2008年/class.dat"), "[Class]\r\n");

    const auto outcome =
        accept(QStringLiteral("nowhere\\"), QStringLiteral("nowhere\\"), 2008, false, false);

    EXPECT_FALSE(outcome.stayOpen);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.transcript().toStdString();
    EXPECT_EQ(session.EditYear, 2008);
    EXPECT_EQ(session.DataPath, dir.slashed());
    EXPECT_TRUE(chosenYears.isEmpty());
    EXPECT_FALSE(dir.exists(QStringLiteral("nowhere")));
}

TEST_F(EnvironmentTest, CancelledOrRefusedClassSettingKeepsTheDialogOpenAndTheYear)
{
    session.EditYear = 2010;
    // No answer is treated as a cancel: the chooser is still asked about 2011, but nothing is
    // written and EditYear stays at 2010.
    classAnswer.reset();
    auto outcome = accept(QString(), QString(), 2011, false, false);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_EQ(chosenYears, QList<int>{2011});
    EXPECT_FALSE(dir.exists(QStringLiteral("2011年/class.dat")));
    EXPECT_EQ(session.EditYear, 2010);

    // More than 1000 students: refused by the year's creation.
    classAnswer = ClassSetting{{0, 20, 1, 1}, 51};
    outcome = accept(QString(), QString(), 2011, false, false);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_FALSE(dir.exists(QStringLiteral("2011年/class.dat")));
    EXPECT_EQ(session.EditYear, 2010);
}

TEST_F(EnvironmentTest, ChosenFoldersShowRelativeToTheProgramFolder)
{
    // The program folder itself maps to empty text, a subfolder to relative text ending in a
    // backslash, and the reverse mapping gives an absolute path ending in a slash.
    EXPECT_EQ(EditTextOfFolder(session, dir.path()), QString());
    EXPECT_EQ(EditTextOfFolder(session, dir.path(QStringLiteral("Data"))),
              QStringLiteral("Data\\"));
    EXPECT_EQ(FolderOfEditText(session, QStringLiteral("Data\\")),
              dir.path(QStringLiteral("Data/")));
    EXPECT_EQ(FolderOfEditText(session, QString()), dir.slashed());
}

} // namespace
