// Password codes, the login decision with its three attempts, and the add, change
// and delete-all buttons with the texts a teacher sees.
#include "support/AppFixture.h"

#include "ScoreFileFixtures.h"
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/Settings.h"
#include "platform/ScriptedPrompter.h"
#include "support/FailingDisk.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Messages the login and password buttons show. Each test compares the whole list of messages, not
// just whether one is present.
const QString enterLogin = QStringLiteral("Password を入力してください。");
const QString loginFailed = QStringLiteral("Password認証に失敗しました");
const QString tooLong = QStringLiteral("PassWordが長すぎます。");
const QString supervisorRefusal = QStringLiteral("スーパーバイザモードなので、変更できません。");
const QString enterPassword = QStringLiteral("PassWordを入力してください。");
const QString mismatch = QStringLiteral("新しいPassWordと再入力のPassWordが違います。");
const QString wrongCurrent = QStringLiteral("現在のPassWordが違います。");

// "abc" and "b`d" share the code 95556 (97·322 + 98·325 + 99·328 and 98·322 + 96·325 +
// 100·328) but not the alternate code.
constexpr std::int32_t abcCode = 95556;

// A text of one repeated ASCII character. At length 5000 its weighted sum is 126 × (319 × 5000 + 3
// × 5000 × 5001 / 2), far past 2^31, so the code functions refuse it.
QString longText(int length)
{
    return QString(length, QLatin1Char('~'));
}

TEST(PasswordCode, FollowsTheWeightedSumOfTheBytes)
{
    // One input as raw bytes with its expected main and alternate codes; nullopt means the input
    // is refused.
    struct Case
    {
        QByteArray bytes;
        std::optional<std::int32_t> code;
        std::optional<std::int32_t> alt;
    };
    // Worked out by hand from the weights 322, 325, 328, ... (and 325, 328, ... for the
    // alternate code).
    const Case cases[] = {
        {"abc", 95556, 63669},
        {"b`d", 95556, 63338}, // 98·325 + 96·328
        {"a", 31234, 0},       // 97·322
        {"sensei", 213119, 179360},
        {QByteArray(), std::nullopt, std::nullopt},
        // Bytes count unsigned: "あ" is 0x82 0xA0, 130·322 + 160·325 and 130·325.
        {cp932::bytesOf("あ"), 93860, 42250},
        // 255 × (3 × 2000 × 2001 / 2 + 319 × 2000) and 255 × (3 × 1999 × 2000 / 2 + 322 × 1999).
        {QByteArray(2000, '\xFF'), 1693455000, 1693372890},
        // Would wrap past 2^31: refused instead of colliding with a short password.
        {QByteArray(3000, '\xFF'), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // Only the first 8 bytes are printed on failure, keeping the 2000- and 3000-byte cases
        // readable.
        EXPECT_EQ(PasswordCode(c.bytes), c.code) << c.bytes.left(8).toStdString();
        EXPECT_EQ(AltPasswordCode(c.bytes), c.alt) << c.bytes.left(8).toStdString();
    }
    // The QString overloads give the same codes as the code page 932 bytes of the text, as the "あ"
    // case shows.
    EXPECT_EQ(PasswordCode(QStringLiteral("abc")), abcCode);
    EXPECT_EQ(PasswordCode(QStringLiteral("あ")), 93860);
    // 髙 exists in code page 932 only, as 0xFB 0xFC: 251·322 + 252·325 and 251·325.
    EXPECT_EQ(PasswordCode(QStringLiteral("髙")), 162722);
    EXPECT_EQ(AltPasswordCode(QStringLiteral("髙")), 81575);
}

// One login scenario: the texts pressed in order, the result of each press, all messages and beeps
// over the run, and the login code and slot left at the end.
struct LoginCase
{
    const char *name;
    std::vector<QString> presses;
    std::vector<LoginResult> results;
    QStringList messages;
    int beeps;
    std::int32_t loginCode; // after the last press
    std::int32_t loginSlot;
};

TEST(Login, DecisionTable)
{
    const QString wrong = QStringLiteral("xyz");
    // With the stored codes set below, a match takes the lowest slot holding the code: slot 3, not
    // 5. The guest and supervisor texts log in with slot -1, and the guest text is case sensitive.
    // Only a wrong code beeps. An empty press shows a prompt and never fails the login, but it
    // counts as an attempt, so a wrong press after two empty ones already fails. A text too long
    // to code shows its message without a beep and counts as a failed attempt.
    const std::vector<LoginCase> cases = {
        {"stored password", {QStringLiteral("abc")}, {LoginResult::Accepted}, {}, 0, abcCode, 3},
        {"another text with the same code",
         {QStringLiteral("b`d")},
         {LoginResult::Accepted},
         {},
         0,
         abcCode,
         3},
        {"guest", {QStringLiteral("kyaku")}, {LoginResult::Accepted}, {}, 0, GuestCode, -1},
        {"supervisor",
         {QStringLiteral("dpakh ybfshss")},
         {LoginResult::Accepted},
         {},
         0,
         SupervisorCode,
         -1},
        {"guest in capitals is an ordinary password",
         {QStringLiteral("KYAKU")},
         {LoginResult::Retry},
         {},
         1,
         0,
         -1},
        {"third wrong press ends the program",
         {wrong, wrong, wrong},
         {LoginResult::Retry, LoginResult::Retry, LoginResult::Failed},
         {loginFailed},
         3,
         0,
         -1},
        {"right on the third try",
         {wrong, wrong, QStringLiteral("abc")},
         {LoginResult::Retry, LoginResult::Retry, LoginResult::Accepted},
         {},
         2,
         abcCode,
         3},
        {"empty presses count toward the three",
         {QString(), QString(), wrong},
         {LoginResult::Stay, LoginResult::Stay, LoginResult::Failed},
         {enterLogin, enterLogin, loginFailed},
         1,
         0,
         -1},
        {"empty presses alone never end the program",
         {QString(), QString(), QString(), QString()},
         {LoginResult::Stay, LoginResult::Stay, LoginResult::Stay, LoginResult::Stay},
         {enterLogin, enterLogin, enterLogin, enterLogin},
         0,
         0,
         -1},
        {"a text too long to code is a failed attempt",
         {longText(5000), wrong, longText(5000)},
         {LoginResult::Retry, LoginResult::Retry, LoginResult::Failed},
         {tooLong, tooLong, loginFailed},
         1,
         0,
         -1},
    };
    for (const LoginCase &c : cases) {
        // Each case starts from a fresh folder and session so attempt counts and codes do not
        // carry over.
        TempDir dir;
        Session session = sessionIn(dir);
        // Slot 0 is unused. Slot 1 holds the code of "a", and slots 3 and 5 both hold the code of
        // "abc".
        session.PassWordCode = {-1, 31234, -1, abcCode, -1, abcCode};
        ScriptedPrompter prompter;
        std::vector<LoginResult> results;
        for (const QString &text : c.presses)
            results.push_back(TryLogin(session, prompter, text));
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(prompter.messages, c.messages) << c.name;
        EXPECT_EQ(prompter.beeps, c.beeps) << c.name;
        EXPECT_EQ(session.LoginCode, c.loginCode) << c.name;
        EXPECT_EQ(session.LoginSlot, c.loginSlot) << c.name;
        // Every press counts as an attempt, empty ones too.
        EXPECT_EQ(session.LoginAttempts, int(c.presses.size())) << c.name;
    }
}

TEST(Login, KeepsTheAlternateCodeOfTheTextTyped)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.PassWordCode[2] = abcCode;
    ScriptedPrompter prompter;

    // Both texts pass with the same main code, but each press keeps the alternate code of what was
    // typed.
    ASSERT_EQ(TryLogin(session, prompter, QStringLiteral("b`d")), LoginResult::Accepted);
    EXPECT_EQ(session.LoginAltCode, 98 * 325 + 96 * 328);
    ASSERT_EQ(TryLogin(session, prompter, QStringLiteral("abc")), LoginResult::Accepted);
    EXPECT_EQ(session.LoginAltCode, 63669);
}

TEST(AddPassword, RefusalsChangeNothing)
{
    struct Case
    {
        const char *name;
        std::int32_t loginCode;
        QString first, second;
        PasswordEditResult result;
        QString message;
    };
    // Each refusal must leave the stored codes untouched and write no settings file. A supervisor
    // login is refused outright. Different texts ask for the new fields to be cleared (ClearNew),
    // and a guest login with texts too long to code is refused.
    const Case cases[] = {
        {"supervisor", SupervisorCode, QStringLiteral("new"), QStringLiteral("new"),
         PasswordEditResult::Refused, supervisorRefusal},
        {"first empty", abcCode, QString(), QStringLiteral("new"), PasswordEditResult::Refused,
         enterPassword},
        {"second empty", abcCode, QStringLiteral("new"), QString(), PasswordEditResult::Refused,
         enterPassword},
        {"texts differ", abcCode, QStringLiteral("new"), QStringLiteral("New"),
         PasswordEditResult::ClearNew, mismatch},
        {"too long", GuestCode, longText(5000), longText(5000), PasswordEditResult::Refused,
         tooLong},
    };
    for (const Case &c : cases) {
        TempDir dir;
        Session session = sessionIn(dir);
        session.LoginCode = c.loginCode;
        const auto before = session.PassWordCode;
        ScriptedPrompter prompter;
        EXPECT_EQ(AddPassword(session, prompter, c.first, c.second), c.result) << c.name;
        EXPECT_EQ(prompter.messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(session.PassWordCode, before) << c.name;
        EXPECT_FALSE(dir.exists(QStringLiteral("karuten.ini"))) << c.name;
    }
}

TEST(AddPassword, TakesTheLowestFreeSlotAndWritesTheSettings)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.LoginCode = GuestCode;
    // Slot 2 is the lowest slot holding -1, slot 0 not counted, so the new code goes there.
    session.PassWordCode = {-1, 500, -1, 600, -1, -1};
    ScriptedPrompter prompter;

    EXPECT_EQ(AddPassword(session, prompter, QStringLiteral("abc"), QStringLiteral("abc")),
              PasswordEditResult::Done);
    EXPECT_EQ(session.PassWordCode, (std::array<std::int32_t, 6>{-1, 500, abcCode, 600, -1, -1}));
    EXPECT_TRUE(prompter.messages.isEmpty());
    // The settings file is written at once, with the slots as PassWord1, PassWord2, ... lines
    // ending in CRLF.
    EXPECT_TRUE(dir.read(QStringLiteral("karuten.ini"))
                    .contains("PassWord1=500\r\nPassWord2=95556\r\nPassWord3=600\r\n"));
}

TEST(AddPassword, FullStoreStillWritesTheSettingsAndCloses)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.LoginCode = abcCode;
    // Slots 1 to 5 are all taken.
    session.PassWordCode = {-1, 1, 2, 3, 4, 5};
    session.EditYear = 2008;
    ScriptedPrompter prompter;

    // The result is still Done although nothing is stored. The message gives the limit of five,
    // and the EditYear line shows the settings file was still written.
    EXPECT_EQ(AddPassword(session, prompter, QStringLiteral("xyz"), QStringLiteral("xyz")),
              PasswordEditResult::Done);
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("登録できるパスワードは５つまでです。")});
    EXPECT_EQ(session.PassWordCode, (std::array<std::int32_t, 6>{-1, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(dir.read(QStringLiteral("karuten.ini")).contains("EditYear=2008\r\n"));
}

TEST(ChangePassword, RefusalsChangeNothing)
{
    struct Case
    {
        const char *name;
        std::int32_t loginCode;
        QString current, first, second;
        PasswordEditResult result;
        QString message;
    };
    const QString abc = QStringLiteral("abc");
    const QString neu = QStringLiteral("neu");
    // Refusals leave the login code, slot 1 and the settings file as they were. The guest text is
    // not the current password of a registered login. A wrong or too-long current password asks
    // for the current field to be cleared, and different new texts ask for the new fields. A
    // too-long new password is refused.
    const Case cases[] = {
        {"supervisor", SupervisorCode, abc, neu, neu, PasswordEditResult::Refused,
         supervisorRefusal},
        {"current empty", abcCode, QString(), neu, neu, PasswordEditResult::Refused, enterPassword},
        {"repeat empty", abcCode, abc, neu, QString(), PasswordEditResult::Refused, enterPassword},
        {"wrong current", abcCode, QStringLiteral("abd"), neu, neu,
         PasswordEditResult::ClearCurrent, wrongCurrent},
        {"guest password of a registered login", abcCode, QStringLiteral("kyaku"), neu, neu,
         PasswordEditResult::ClearCurrent, wrongCurrent},
        {"texts differ", abcCode, abc, neu, QStringLiteral("Neu"), PasswordEditResult::ClearNew,
         mismatch},
        {"current too long", abcCode, longText(5000), neu, neu, PasswordEditResult::ClearCurrent,
         tooLong},
        {"new too long", abcCode, abc, longText(5000), longText(5000), PasswordEditResult::Refused,
         tooLong},
    };
    for (const Case &c : cases) {
        TempDir dir;
        Session session = sessionIn(dir);
        session.LoginCode = c.loginCode;
        session.PassWordCode = {-1, abcCode, -1, -1, -1, -1};
        ScriptedPrompter prompter;
        EXPECT_EQ(ChangePassword(session, prompter, c.current, c.first, c.second), c.result)
            << c.name;
        EXPECT_EQ(prompter.messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(session.LoginCode, c.loginCode) << c.name;
        EXPECT_EQ(session.PassWordCode[1], abcCode) << c.name;
        EXPECT_FALSE(dir.exists(QStringLiteral("karuten.ini"))) << c.name;
    }
}

TEST(ChangePassword, ReplacesEverySlotWithTheOldCodeAndWritesTheSettings)
{
    TempDir dir;
    Session session = sessionIn(dir);
    // The old code sits in slots 2 and 4, and slot 1 holds another code.
    session.PassWordCode = {-1, 700, abcCode, -1, abcCode, -1};
    session.LoginCode = abcCode;
    session.LoginSlot = 2;
    session.LoginAltCode = 63669;
    ScriptedPrompter prompter;

    // "b`d" has the same code as "abc", so it passes as the current password.
    EXPECT_EQ(ChangePassword(session, prompter, QStringLiteral("b`d"), QStringLiteral("a"),
                             QStringLiteral("a")),
              PasswordEditResult::Done);
    // No score files exist in this folder, so the count in the message is 0.
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("0個の成績ファイルを新しいPassWordに変更しました。")});
    EXPECT_EQ(session.LoginCode, 31234);
    // Each slot that held the old code now holds 31234, the code of "a". Other slots are untouched
    // and the login slot stays 2.
    EXPECT_EQ(session.PassWordCode, (std::array<std::int32_t, 6>{-1, 700, 31234, -1, 31234, -1}));
    EXPECT_EQ(session.LoginSlot, 2);
    // A single byte has the alternate code 0.
    EXPECT_EQ(session.LoginAltCode, 0);
    EXPECT_TRUE(
        dir.read(QStringLiteral("karuten.ini"))
            .contains("PassWord1=700\r\nPassWord2=31234\r\nPassWord3=-1\r\nPassWord4=31234"));
}

TEST(ChangePassword, ScoreFilesOfTheOldPasswordMoveToTheNewOneAndOpenWithIt)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.PassWordCode = {-1, abcCode, -1, -1, -1, -1};
    session.LoginCode = abcCode;
    session.LoginSlot = 1;
    session.LoginAltCode = *AltPasswordCode(QStringLiteral("abc"));
    // Three empty records followed by a trailer carrying the owner's code as text.
    const QByteArray records = fixture::emptyRecord().repeated(3);
    // "own" carries the main code and "ownByAlt" the alternate code of "abc". "other" belongs to
    // code 700, and "backup" has the main code but lies under the backup folder.
    const QString own = QStringLiteral("2007年/1年/2007)1_素点.dat");
    const QString ownByAlt = QStringLiteral("2008年/2年/2007)2_素点.dat");
    const QString other = QStringLiteral("2007年/2年/2006)2_素点.dat");
    const QString backup = QStringLiteral("カルテンBackUp/01/2007年/1年/2007)1_素点.dat");
    dir.write(own, records + fixture::trailer("95556"));
    dir.write(ownByAlt, records + fixture::trailer(QByteArray::number(session.LoginAltCode)));
    dir.write(other, records + fixture::trailer("700"));
    dir.write(backup, records + fixture::trailer("95556"));
    ScriptedPrompter prompter;

    ASSERT_EQ(ChangePassword(session, prompter, QStringLiteral("abc"), QStringLiteral("a"),
                             QStringLiteral("a")),
              PasswordEditResult::Done);

    // Only the two files of the old password outside the backup folder are counted and rewritten.
    // The other password's file and the backup copy keep their bytes.
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("2個の成績ファイルを新しいPassWordに変更しました。")});
    EXPECT_EQ(dir.read(own), records + fixture::trailer("31234"));
    EXPECT_EQ(dir.read(ownByAlt), records + fixture::trailer("31234"));
    EXPECT_EQ(dir.read(other), records + fixture::trailer("700"));
    EXPECT_EQ(dir.read(backup), records + fixture::trailer("95556"));

    // Points the session at the first rewritten file (year 2007, grade 1, three slots) to show it
    // opens under the new login.
    session.EditYear = 2007;
    session.EditGrade = 1;
    session.ClassCount = {0, 1, 1, 1};
    session.ClassMax = 3;
    BuildScorePath(session);
    EXPECT_TRUE(OpenScoreFile(session, prompter, u"score"));
    EXPECT_TRUE(session.ScoreAccess);
}

// The session of a login with the password "abc", registered in slot 1.
Session loggedInAsAbc(const TempDir &dir)
{
    Session session = sessionIn(dir);
    session.PassWordCode = {-1, abcCode, -1, -1, -1, -1};
    session.LoginCode = abcCode;
    session.LoginSlot = 1;
    session.LoginAltCode = *AltPasswordCode(QStringLiteral("abc"));
    return session;
}

// Another computer with one of the password's grades open would save it back under the
// old code, and the grade would open for nobody: the change waits.
TEST(ChangePassword, WaitsWhileAnotherComputerHasOneOfItsGradesOpen)
{
    TempDir dir;
    Session session = loggedInAsAbc(dir);
    const QString own = QStringLiteral("2007年/1年/2007)1_素点.dat");
    const QByteArray file = fixture::emptyRecord().repeated(3) + fixture::trailer("95556");
    dir.write(own, file);
    // A lock file beside the score file, naming a user and a computer and stamped with the current
    // time.
    dir.write(own + QStringLiteral(".lock"),
              "4242\nkaruten\nPC-12\n\n\nkaruten-user:suzuki\nkaruten-since:" +
                  QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n");
    // Snapshot of the settings file as it stands, so the refusal can be shown to leave it byte for
    // byte.
    const QByteArray settings = dir.read(QStringLiteral("karuten.ini"));
    ScriptedPrompter prompter;

    EXPECT_EQ(ChangePassword(session, prompter, QStringLiteral("abc"), QStringLiteral("a"),
                             QStringLiteral("a")),
              PasswordEditResult::Refused);
    // Exactly one message, naming the user and computer from the lock and ending with the request
    // to change the password after that use.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("suzuki（PC-12）が ")));
    EXPECT_TRUE(prompter.messages[0].endsWith(
        QStringLiteral("使用が終わってから、パスワードを変更してください。")));
    // The login, the stored code, the score file and the settings all stay unchanged.
    EXPECT_EQ(session.LoginCode, abcCode);
    EXPECT_EQ(session.PassWordCode[1], abcCode);
    EXPECT_EQ(dir.read(own), file);
    EXPECT_EQ(dir.read(QStringLiteral("karuten.ini")), settings);
}

TEST(ChangePassword, AScoreFileThatCannotBeRewrittenIsNamedInTheCount)
{
    TempDir dir;
    Session session = loggedInAsAbc(dir);
    const QString own = QStringLiteral("2007年/1年/2007)1_素点.dat");
    // One hundred records make the score file larger than the 16 KiB limit below.
    const QByteArray file = fixture::emptyRecord().repeated(100) + fixture::trailer("95556");
    dir.write(own, file);
    ScriptedPrompter prompter;
    {
        FileSizeLimit fullDisk(16 * 1024); // the settings fit, the score file does not
        // The change itself goes through even though one file could not be rewritten.
        ASSERT_EQ(ChangePassword(session, prompter, QStringLiteral("abc"), QStringLiteral("a"),
                                 QStringLiteral("a")),
                  PasswordEditResult::Done);
    }
    // The message counts 0 files moved and 1 left under the old password, and that file keeps its
    // bytes.
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("0個の成績ファイルを新しいPassWordに変更しました。\n\n"
                                         "1個の成績ファイルは書き換えられませんでした。"
                                         "元のPassWordのままです。")});
    EXPECT_EQ(dir.read(own), file);
}

TEST(ChangePassword, GuestChangeHoldsForThisRunOnly)
{
    TempDir dir;
    Session session = sessionIn(dir);
    session.LoginCode = GuestCode;
    session.PassWordCode = {-1, 700, -1, -1, -1, -1};
    ScriptedPrompter prompter;

    // While logged in as guest, the guest text is the current password.
    EXPECT_EQ(ChangePassword(session, prompter, QStringLiteral("kyaku"), QStringLiteral("abc"),
                             QStringLiteral("abc")),
              PasswordEditResult::Done);
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral(
                                     "現在、Guestでのログインですので、本ソフトを終了するまでのみ、"
                                     "\n\n変更PassWordが有効になります。")});
    // Only this run's login code changes; the stored codes and the settings file stay as they
    // were.
    EXPECT_EQ(session.LoginCode, abcCode);
    EXPECT_EQ(session.PassWordCode, (std::array<std::int32_t, 6>{-1, 700, -1, -1, -1, -1}));
    EXPECT_FALSE(dir.exists(QStringLiteral("karuten.ini")));

    // The guest text no longer matches once the code has changed.
    prompter.messages.clear();
    EXPECT_EQ(ChangePassword(session, prompter, QStringLiteral("kyaku"), QStringLiteral("x"),
                             QStringLiteral("x")),
              PasswordEditResult::ClearCurrent);
    EXPECT_EQ(prompter.messages, QStringList{wrongCurrent});
}

TEST(DeleteAllPasswords, AsksFirstThenTurnsTheRunIntoAGuestLogin)
{
    TempDir dir;
    Session session = sessionIn(dir);
    // Slots 1, 2 and 4 hold codes, and UseGrade holds a per-slot value that deleting the passwords
    // must leave alone.
    session.PassWordCode = {-1, 700, abcCode, -1, 9, -1};
    session.UseGrade = {-1, 1, 2, -1, 3, -1};
    session.LoginCode = abcCode;
    session.LoginSlot = 2;
    session.LoginAltCode = 63669;
    ScriptedPrompter prompter;
    const QString question =
        QStringLiteral("現在、登録のパスワードを全削除します。\n\n全削除してもかまいませんか？");

    // A cancelled question returns false and leaves everything in place; the same question is also
    // recorded as a safe question.
    prompter.answers.enqueue(Prompter::Answer::Cancel);
    EXPECT_FALSE(DeleteAllPasswords(session, prompter));
    EXPECT_EQ(prompter.questions, QStringList{question});
    EXPECT_EQ(prompter.safeQuestions, QStringList{question});
    EXPECT_EQ(session.PassWordCode[2], abcCode);
    EXPECT_EQ(session.LoginCode, abcCode);

    prompter.answers.enqueue(Prompter::Answer::Ok);
    // After Ok every slot is -1, and the run becomes a guest login with slot -1 and alternate code
    // 0.
    EXPECT_TRUE(DeleteAllPasswords(session, prompter));
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral(
                                     "パスワードは全て削除されました。\n\nログインパスワードは、["
                                     "kyaku]に強制変更されました。")});
    EXPECT_EQ(session.PassWordCode, (std::array<std::int32_t, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(session.UseGrade, (std::array<std::int32_t, 6>{-1, 1, 2, -1, 3, -1}));
    EXPECT_TRUE(session.isGuest());
    EXPECT_EQ(session.LoginSlot, -1);
    EXPECT_EQ(session.LoginAltCode, 0);
    EXPECT_FALSE(dir.exists(QStringLiteral("karuten.ini"))) << "written at exit, not here";
}

} // namespace
