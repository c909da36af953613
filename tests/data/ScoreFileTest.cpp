// The score file: layout, owner trailer, what an open loads or refuses, when a
// write happens, and that a failed write or a broken file never costs a teacher data.
#include "ScoreFileFixtures.h"

#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "support/FailingDisk.h"
#include "support/Printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using fixture::Grade;

namespace {

// Three slots of grade 2: two students and an empty slot, owned by code 95556. The
// first name is cut inside a double-byte character, as old files hold such names.
QByteArray sampleFile(const QByteArray &owner = "95556")
{
    // In CP932 the ASCII 'a' plus ten double-byte characters make 21 bytes, so cutting at 20 keeps
    // only the lead byte of the last character.
    const QByteArray cutName = cp932::bytesOf("a山田　花子さんのおと").left(20);
    // Every score is distinct, (test - 1) * 9 + (subject - 1): test 2 subject 1 gives 9, and test
    // 15 subject 9 gives 134. Test 2 subject 3 is -1 instead.
    const auto scores = [](int test, int subject) {
        if (test == 2 && subject == 3)
            return -1;
        return (test - 1) * 9 + (subject - 1);
    };
    return fixture::record(1, 102, 205, -9, cutName, cp932::bytesOf("やまだ　はなこ"), scores) +
           fixture::record(0, 101, 201, -9, cp932::bytesOf("髙橋　一郎"),
                           cp932::bytesOf("たかはし　いちろう"), [](int, int) { return -9; }) +
           fixture::emptyRecord() + fixture::trailer(owner);
}

// The encoded form of a whole sheet, for "left exactly as it was" checks.
QByteArray encoded(const std::vector<StudentRecord> &sheet)
{
    // Byte form of every record in order, without a trailer. Two equal results mean every stored
    // field of every slot matched.
    QByteArray bytes;
    for (const StudentRecord &record : sheet)
        bytes += scorefile::encodeRecord(record);
    return bytes;
}

} // namespace

TEST(ScoreFile, BuildsThePathOfTheEntranceYear)
{
    // The file name uses the entrance year, edit year minus grade plus one: grade 3 in 2007 gives
    // 2005, and in 2008 gives 2006.
    Grade grade(3);
    EXPECT_EQ(grade.session.GradePath, grade.dir.slashed() + QStringLiteral("2007年/3年/"));
    EXPECT_EQ(grade.session.ScoreFileName, QStringLiteral("2005)3_素点.dat"));
    grade.session.EditYear = 2008;
    BuildScorePath(grade.session);
    EXPECT_TRUE(grade.path().endsWith(QStringLiteral("2008年/3年/2006)3_素点.dat")));
}

TEST(ScoreFile, ReadsAFileBuiltFromTheLayout)
{
    Grade grade;
    grade.writeFile(sampleFile());
    ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"))
        << grade.prompter.transcript().toStdString();

    const StudentRecord &first = grade.session.Students[1];
    EXPECT_EQ(first.Sex, 1);
    EXPECT_EQ(first.ClassNo[1], 102);
    EXPECT_EQ(first.ClassNo[2], 205);
    EXPECT_EQ(first.ClassNo[3], -9);
    EXPECT_EQ(first.Name.length, 20);
    // The name starts at byte 7, after one sex byte and three two-byte class codes. It keeps all
    // 20 bytes even though they end in half a character.
    EXPECT_EQ(first.Name.stored(), sampleFile().mid(7, 20));
    EXPECT_EQ(first.Kana.toByteArray(), fixture::padded(cp932::bytesOf("やまだ　はなこ"), 40));
    // Test-major order: a subject-major reader would swap these.
    EXPECT_EQ(first.Score[1][2], 1);
    // Score[2][1] is the tenth score in the file, value 9; Score[1][2] is the second, value 1.
    EXPECT_EQ(first.Score[2][1], 9);
    EXPECT_EQ(first.Score[2][3], -1);
    EXPECT_EQ(first.Score[15][9], 134);

    EXPECT_EQ(grade.session.Students[2].Sex, 0);
    EXPECT_EQ(grade.session.Students[2].Name.toByteArray(),
              fixture::padded(cp932::bytesOf("髙橋　一郎"), 20));
    EXPECT_EQ(grade.session.Students[3].Sex, -9);
    // FileCode is the number in the trailer's leading digits.
    EXPECT_EQ(grade.session.FileCode, 95556);
    EXPECT_FALSE(SheetDiffers(grade.session));
    EXPECT_EQ(grade.session.UseGrade[2], 2);
}

TEST(ScoreFile, UnchangedSheetIsWrittenBackByteIdentical)
{
    Grade grade;
    grade.writeFile(sampleFile());
    ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"));
    grade.session.ScoreChanged = true; // forces the write
    ASSERT_TRUE(WriteScoreFile(grade.session, grade.prompter));
    // The output must match the input to the byte, the cut name and the -1 score included.
    EXPECT_EQ(grade.readFile(), sampleFile());
    EXPECT_TRUE(grade.prompter.shown.isEmpty()) << grade.prompter.transcript().toStdString();
}

namespace {

// A device that takes `room` bytes and then refuses, like a disk that fills up.
class FailDevice : public QBuffer
{
public:
    // Accepts bytes up to position m_room. A write crossing that point is shortened, and any write
    // starting at or past it fails with -1.
    explicit FailDevice(qint64 room) : m_room(room) {}

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 taken = std::min(size, m_room - pos());
        return taken <= 0 ? -1 : QBuffer::writeData(data, taken);
    }

private:
    qint64 m_room;
};

} // namespace

TEST(ScoreFile, DeviceReaderAndWriterRoundTripAndReportAFullDevice)
{
    QBuffer in;
    in.setData(sampleFile());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    scorefile::Contents contents;
    ASSERT_EQ(scorefile::read(in, contents), scorefile::ReadStatus::Ok);
    // The sample holds 3 * 350 + 12 = 1062 bytes, which is three records plus the trailer.
    EXPECT_EQ(contents.recordCount, 3);

    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The records and file code from the read go straight back out, so equality with the input
    // shows that write undoes read for this sample.
    ASSERT_TRUE(scorefile::write(out, contents.records, 3, contents.fileCode));
    EXPECT_EQ(out.data(), sampleFile());

    FailDevice full(500);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    // Only 500 of the 1062 bytes fit, so write must report failure rather than leave a short file.
    EXPECT_FALSE(scorefile::write(full, contents.records, 3, contents.fileCode));
}

TEST(ScoreFile, AcceptsTrailersOfOneToFourteenBytes)
{
    // Trailers of 1 to 14 bytes load. Only the digits before a zero byte count, so the "77" is
    // ignored, and a trailer without digits leaves FileCode at -1.
    const struct
    {
        const char *label;
        QByteArray trailer;
        int fileCode;
    } cases[] = {
        {"one byte", fixture::trailer({}, 1), -1},
        {"fourteen bytes", fixture::trailer("95556", 14), 95556},
        {"digits end at a zero byte",
         QByteArray("95556\0"
                    "77\xFF\xFF\xFF\xFF",
                    12),
         95556},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade;
        grade.writeFile(fixture::emptyRecord() + c.trailer);
        // The u"meibo" purpose opens whatever the owner, so only the trailer parsing is under
        // test.
        EXPECT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"meibo"));
        EXPECT_EQ(grade.session.FileCode, c.fileCode);
        EXPECT_TRUE(grade.prompter.shown.isEmpty()) << grade.prompter.transcript().toStdString();
    }
}

TEST(ScoreFile, OwnerTrailerDecidesWhoOpensForScoreWork)
{
    const QString mismatch = QStringLiteral("パスワードが一致しません。");
    // The owner code or alternate code matching the trailer, or the supervisor, opens for scores.
    // A wrong password shows a mismatch and returns false, an empty trailer refuses silently, and
    // u"meibo" opens in every row.
    const struct
    {
        const char *label;
        QByteArray owner;
        int loginCode, altCode, slot;
        const char16_t *purpose;
        bool opens;
        QStringList shown;
    } cases[] = {
        {"owner code", "95556", 95556, 63669, 2, u"score", true, {}},
        {"alternate code", "63669", 95556, 63669, 2, u"score", true, {}},
        {"supervisor", "95556", SupervisorCode, 0, -1, u"score", true, {}},
        {"wrong password", "95556", 12345, 11111, 1, u"score", false, {mismatch}},
        {"no owner yet", "", 95556, 63669, 2, u"score", false, {}},
        {"no owner, roster", "", 95556, 63669, 2, u"meibo", true, {}},
        {"wrong password, roster", "95556", 12345, 11111, 1, u"meibo", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade;
        grade.session.LoginCode = c.loginCode;
        grade.session.LoginAltCode = c.altCode;
        grade.session.LoginSlot = c.slot;
        grade.writeFile(sampleFile(c.owner));

        EXPECT_EQ(OpenScoreFile(grade.session, grade.prompter, c.purpose), c.opens);
        EXPECT_EQ(grade.session.ScoreAccess, c.opens);
        EXPECT_EQ(grade.prompter.shown, c.shown);
        EXPECT_EQ(grade.session.FileCode, c.owner.isEmpty() ? -1 : c.owner.toInt());
        // The sheet is read for display even when the password does not match.
        EXPECT_EQ(grade.session.Students[1].ClassNo[1], 102);
        // The supervisor row has slot -1 and no UseGrade entry to check. Otherwise the login's
        // slot holds 2 after an open and -1 after a refusal.
        if (c.slot > 0) {
            EXPECT_EQ(grade.session.UseGrade[static_cast<size_t>(c.slot)], c.opens ? 2 : -1);
        }
    }
}

TEST(ScoreFile, WrongPasswordCannotWriteButANewOwnerIsStored)
{
    Grade wrong;
    wrong.session.LoginCode = 12345;
    wrong.writeFile(sampleFile());
    EXPECT_FALSE(OpenScoreFile(wrong.session, wrong.prompter, u"score"));
    wrong.session.Students[1].Score[1][1] = 99;
    // Without access, the write reports success yet leaves the file untouched, the typed 99
    // included.
    EXPECT_TRUE(WriteScoreFile(wrong.session, wrong.prompter));
    EXPECT_EQ(wrong.readFile(), sampleFile());

    // Taking an unowned file, as the score-entry form does after the teacher agrees.
    Grade owner;
    owner.writeFile(sampleFile(""));
    EXPECT_FALSE(OpenScoreFile(owner.session, owner.prompter, u"score"));
    // Ownership is taken by hand: the login code becomes the file code, so the trailer written
    // below holds 95556.
    owner.session.FileCode = owner.session.LoginCode;
    owner.session.ScoreAccess = true;
    owner.session.Students[1].Score[1][1] = 99;
    ASSERT_TRUE(WriteScoreFile(owner.session, owner.prompter));
    const QByteArray written = owner.readFile();
    EXPECT_EQ(written.right(12), fixture::trailer("95556"));
    // scoreOffset(1, 1, 1) is 67, the first score, right after the 7 header bytes, 20 name bytes
    // and 40 kana bytes.
    EXPECT_EQ(written.mid(fixture::scoreOffset(1, 1, 1), 2), fixture::be16(99));
}

TEST(ScoreFile, WritesOnlyWhenTheSheetChanged)
{
    Grade grade;
    grade.writeFile(sampleFile());
    ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"));

    // Something else on disk shows whether a write happened.
    const QByteArray marker = sampleFile("11111");
    // The marker differs from the loaded sheet only in its trailer, so an unwanted write would
    // show as the trailer changing back to 95556.
    grade.writeFile(marker);
    EXPECT_TRUE(WriteScoreFile(grade.session, grade.prompter));
    EXPECT_EQ(grade.readFile(), marker);
    // Nothing differed from the loaded sheet, so nothing was written and ScoreChanged stays false.
    EXPECT_FALSE(grade.session.ScoreChanged);

    grade.session.Students[2].Score[4][7] = 88;
    ASSERT_TRUE(WriteScoreFile(grade.session, grade.prompter));
    // A real difference sets ScoreChanged, and the write lands at offset 350 + 67 + 3 * 18 + 6 * 2
    // = 483.
    EXPECT_TRUE(grade.session.ScoreChanged);
    QByteArray expected = sampleFile();
    expected.replace(fixture::scoreOffset(2, 4, 7), 2, fixture::be16(88));
    EXPECT_EQ(grade.readFile(), expected);
}

TEST(ScoreFile, SheetDiffersComparesTheStoredFieldsAndThreeStatisticsGroups)
{
    const struct
    {
        const char *label;
        std::function<void(StudentRecord &)> change;
        bool differs;
    } cases[] = {
        {"sex", [](StudentRecord &r) { r.Sex = 11; }, true},
        {"class code of grade 3", [](StudentRecord &r) { r.ClassNo[3] = 301; }, true},
        {"name byte", [](StudentRecord &r) { r.Name.bytes[9] = 'x'; }, true},
        {"name length", [](StudentRecord &r) { r.Name.length = 19; }, true},
        {"kana byte", [](StudentRecord &r) { r.Kana.bytes[0] = 'x'; }, true},
        {"last score", [](StudentRecord &r) { r.Score[15][9] = 50; }, true},
        {"deviation", [](StudentRecord &r) { r.deviation[9] = 500; }, true},
        {"total", [](StudentRecord &r) { r.total[3] = 450; }, true},
        {"total rank", [](StudentRecord &r) { r.totalRank[1] = 3; }, true},
        {"subject rank", [](StudentRecord &r) { r.subjectRank[1] = 3; }, false},
        {"subject level", [](StudentRecord &r) { r.subjectLevel[1] = 'A'; }, false},
        {"total level", [](StudentRecord &r) { r.totalLevel[1] = 'A'; }, false},
        {"byte past the name's length",
         [](StudentRecord &r) {
             r.Name.length = 10;
             r.Name.bytes[15] = 'x';
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade;
        // Slot 3 starts as an empty record with name length 10, and Students is copied from the
        // loaded sheet so that each case changes exactly one field.
        grade.session.StudentsLoaded[3] = StudentRecord::empty();
        grade.session.StudentsLoaded[3].Name.length = 10;
        grade.session.Students = grade.session.StudentsLoaded;
        c.change(grade.session.Students[3]);
        // Stored fields, deviation, total and total rank count as differences. Subject rank and
        // the two level fields do not, and a byte beyond Name.length is ignored.
        EXPECT_EQ(SheetDiffers(grade.session), c.differs);
    }

    // Slots past the grade's last slot never count.
    Grade grade;
    // The default grade has one class of three, so slot 4 lies outside it.
    grade.session.Students[4].Sex = 1;
    EXPECT_FALSE(SheetDiffers(grade.session));
}

TEST(ScoreFile, NewFileIsOfferedAndCreatedEmpty)
{
    // Three classes of 50 give 150 slots, so the new file is 150 * 350 + 12 = 52512 bytes.
    Grade grade(3, 3, 50);
    grade.prompter.answers.enqueue(Prompter::Answer::Yes);
    grade.session.Students[150].Sex = 0; // leftovers of another grade

    // The created file has no owner, so a score open still refuses after creating it.
    EXPECT_FALSE(OpenScoreFile(grade.session, grade.prompter, u"score")); // no owner yet
    EXPECT_EQ(grade.prompter.questions,
              QStringList{
                  QStringLiteral("2007年度　第3学年の成績データがありません。\n\n"
                                 "        新しい成績データを新規作成してもよいですか？\n\n"
                                 "  この成績データはあなたのパスワードでしか開けなくなります。")});
    const QByteArray file = grade.readFile();
    EXPECT_EQ(file.size(), 52512);
    EXPECT_EQ(file, fixture::emptyFile(150));
    EXPECT_EQ(grade.session.FileCode, -1);
    // Slot 150 is reset to empty along with the rest of the sheet.
    EXPECT_EQ(grade.session.Students[150].Sex, -9);
    EXPECT_FALSE(SheetDiffers(grade.session));
}

TEST(ScoreFile, MissingFileIsNotCreatedWhenRefused)
{
    const struct
    {
        const char *label;
        int loginCode;
        Prompter::Answer answer;
        QStringList messages;
    } cases[] = {
        {"teacher aborts", 95556, Prompter::Answer::Abort, {}},
        {"supervisor",
         SupervisorCode,
         Prompter::Answer::Yes,
         {QStringLiteral("スーパーバイザモードなので、作成できません。")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade;
        grade.session.LoginCode = c.loginCode;
        grade.prompter.answers.enqueue(c.answer);
        // The teacher's Abort and the supervisor's refusal both leave no file; the supervisor
        // creates none even with Yes queued.
        EXPECT_FALSE(OpenScoreFile(grade.session, grade.prompter, u"meibo"));
        EXPECT_FALSE(grade.session.ScoreAccess);
        EXPECT_EQ(grade.prompter.messages, c.messages);
        EXPECT_FALSE(QFile::exists(grade.path()));
    }
}

TEST(ScoreFile, SlotsPastTheFilesRecordsBecomeEmpty)
{
    // Two classes of two: the file still holds only the first class.
    Grade grade(2, 2, 2);
    // The grade has four slots, but the file holds two records and a trailer. Slots 3 and 4 must
    // be reset, not left with the values set below.
    const QByteArray twoRecords = sampleFile().left(2 * 350) + fixture::trailer("95556");
    grade.writeFile(twoRecords);
    grade.session.Students[3].Sex = 0;
    grade.session.Students[4].Score[1][1] = 70;

    ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"));
    EXPECT_EQ(grade.session.Students[3].Sex, -9);
    EXPECT_EQ(grade.session.Students[4].Score[1][1], -9);
    EXPECT_FALSE(SheetDiffers(grade.session));

    grade.session.ScoreChanged = true;
    ASSERT_TRUE(WriteScoreFile(grade.session, grade.prompter));
    // The write pads the file to four records with empty ones.
    EXPECT_EQ(grade.readFile(), sampleFile().left(2 * 350) + fixture::emptyRecord().repeated(2) +
                                    fixture::trailer("95556"));
}

TEST(ScoreFile, BrokenFileLeavesTheSheetInMemoryAsItWas)
{
    const QString badFormat = QStringLiteral("成績ファイルの形式が正しくありません。");
    const QByteArray record = fixture::emptyRecord();
    // A 15-byte trailer, 1001 records and an owner code too large for 32 bits are all format
    // errors. A folder at the file's path is a read failure.
    const struct
    {
        const char *label;
        std::optional<QByteArray> bytes; // nothing: a folder stands where the file should be
        QString message;
    } cases[] = {
        {"empty file", QByteArray(), badFormat},
        {"partial record", record.repeated(2) + record.left(100), badFormat},
        {"no trailer", record.repeated(2), badFormat},
        {"trailer of 15 bytes", record.repeated(2) + fixture::trailer({}, 15), badFormat},
        {"1001 records", record.repeated(1001) + fixture::trailer(), badFormat},
        {"oversized", QByteArray(2 * 1024 * 1024, '\xFF'), badFormat},
        {"trailer not a number", record + fixture::trailer("12a4"), badFormat},
        {"owner code beyond 32 bits", record + fixture::trailer("99999999999"), badFormat},
        {"unreadable", std::nullopt, QStringLiteral("1成績ファイルを読み込むのに失敗しました")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade;
        grade.writeFile(sampleFile());
        // Each case first opens a good grade 2 file and types a score, so the broken grade 3 open
        // must leave both sheets exactly as they were.
        ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"));
        grade.session.Students[1].Score[1][1] = 55; // typed, not saved yet
        const QByteArray students = encoded(grade.session.Students);
        const QByteArray loaded = encoded(grade.session.StudentsLoaded);

        // Switching to grade 3 rebuilds the path, so the broken file is written and opened there
        // while grade 2's file is left as it was.
        grade.session.EditGrade = 3;
        BuildScorePath(grade.session);
        if (c.bytes)
            grade.writeFile(*c.bytes);
        else
            QDir().mkpath(grade.path());

        EXPECT_FALSE(OpenScoreFile(grade.session, grade.prompter, u"score"));
        EXPECT_EQ(grade.prompter.messages, QStringList{c.message});
        EXPECT_FALSE(grade.session.ScoreAccess);
        EXPECT_TRUE(encoded(grade.session.Students) == students);
        EXPECT_TRUE(encoded(grade.session.StudentsLoaded) == loaded);

        // Saving now must not put grade 2's students into grade 3's file.
        grade.session.ScoreChanged = true;
        // The failed open removed access, so the save is refused and the broken file keeps its
        // bytes.
        EXPECT_FALSE(WriteScoreFile(grade.session, grade.prompter));
        EXPECT_EQ(grade.prompter.messages.last(),
                  QStringLiteral("成績を書き込むことができませんでした。"));
        if (c.bytes) {
            EXPECT_EQ(grade.readFile(), *c.bytes);
        }
    }
}

TEST(ScoreFile, GradeOverAThousandSlotsIsRefusedEverywhere)
{
    const QString tooMany =
        QStringLiteral("生徒数が1000人を超えるため、このクラス設定はできません。");
    const struct
    {
        const char *label;
        std::function<bool(Session &, Prompter &)> run;
    } cases[] = {
        {"open", [](Session &s, Prompter &p) { return OpenScoreFile(s, p, u"meibo"); }},
        {"create", [](Session &s, Prompter &p) { return CreateScoreFile(s, p, 2); }},
        {"write",
         [](Session &s, Prompter &p) {
             s.ScoreChanged = true;
             return WriteScoreFile(s, p);
         }},
        {"grid", [](Session &s, Prompter &p) { return WriteSheetFromGrid(s, p, {}); }},
        {"new year", [](Session &s, Prompter &p) { return PrepareYearData(s, p, 2007); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // 20 classes of 51 slots make 1020 slots, past the 1000 limit.
        Grade grade(2, 20, 51);
        grade.writeFile(sampleFile());
        grade.session.SheetFile = grade.path();
        // Every question would be answered Yes, so a lone refusal message shows that no question
        // was asked.
        grade.prompter.defaultAnswer = Prompter::Answer::Yes;
        EXPECT_FALSE(c.run(grade.session, grade.prompter));
        EXPECT_EQ(grade.prompter.shown, QStringList{tooMany});
        EXPECT_EQ(grade.readFile(), sampleFile());
        // Preparing year data would create this folder, so its absence shows the new-year case
        // stopped before doing anything.
        EXPECT_FALSE(QFile::exists(grade.dir.path(QStringLiteral("2007年/1年"))));
    }
}

TEST(ScoreFile, FailedWriteKeepsTheOldFileWhole)
{
    const QString writeFailed = QStringLiteral("成績を書き込むことができませんでした。");
    const struct
    {
        const char *label;
        std::function<bool(Session &, Prompter &)> run;
        QString message;
    } cases[] = {
        {"save", [](Session &s, Prompter &p) { return WriteScoreFile(s, p); }, writeFailed},
        {"new empty sheet", [](Session &s, Prompter &p) { return CreateScoreFile(s, p, 2); },
         QStringLiteral("成績ファイルの書き込みに失敗しました。")},
        {"class assignment",
         [](Session &s, Prompter &p) {
             return WriteSheetFromGrid(s, p, {{QStringLiteral("201"), QStringLiteral("男")}});
         },
         writeFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // 150 slots make a 52512-byte sheet, larger than the 4096-byte limit below.
        Grade grade(2, 3, 50);
        QByteArray old = fixture::emptyFile(150);
        // Sex 1 in slot 1 and an owner trailer make the old file differ from any empty sheet a
        // failing write might leave.
        old.replace(0, 1, "\x01");
        old.replace(old.size() - 12, 12, fixture::trailer("95556"));
        grade.writeFile(old);
        ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"score"));
        grade.session.Students[1].Score[1][1] = 12; // typed, not saved yet
        const QByteArray students = encoded(grade.session.Students);
        {
            // The limit covers only the call under test; the reads after the braces run without
            // it.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(c.run(grade.session, grade.prompter));
        }
        // What failed, where, and why.
        ASSERT_EQ(grade.prompter.messages.size(), 1);
        // There is exactly one message, starting with the action's text and the file's path as
        // failureMessage lays them out, with the reason after.
        EXPECT_TRUE(grade.prompter.messages[0].startsWith(
            atomicfile::failureMessage(c.message, grade.path(), QString())))
            << grade.prompter.messages[0].toStdString();
        EXPECT_EQ(grade.readFile(), old);
        // Hidden files count too, so the single entry left must be the score file itself.
        EXPECT_EQ(QDir(grade.session.GradePath).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "a temporary file was left behind";
        // The sheet in memory is what the teacher still has; it changes with the file only.
        EXPECT_TRUE(encoded(grade.session.Students) == students);
    }
}

TEST(ScoreFile, ClassAssignmentGridBecomesANewUnownedSheet)
{
    // Grade 2 of 2008 has four slots; the old file, owned by 95556, holds one record.
    Grade grade(2, 1, 4);
    grade.session.EditYear = 2008;
    BuildScorePath(grade.session);
    grade.writeFile(sampleFile().left(350) + fixture::trailer("95556"));

    const QString longName = QStringLiteral("aあいうえおかきくけこ"); // 21 bytes
    // Row 1 gives sex 1, grade-1 class 105 and grade-2 class 203, and its last cell still leaves
    // grade 3 at -9. Row 2's "1x" is no number and stays -9. Row 3 has no class code and "転男"
    // gives sex -9, so only its name is kept.
    const QList<QStringList> grid = {
        {QStringLiteral("203"), QStringLiteral("女"), QStringLiteral("あいうえおかきくけこさ"),
         QStringLiteral("やまだ"), QString(), QStringLiteral("105"), QStringLiteral("207")},
        {QStringLiteral("204"), QStringLiteral("男"), longName, QString(), QString(),
         QStringLiteral("1x"), QString()},
        {QString(), QStringLiteral("転男"), QStringLiteral("佐藤")},
    };
    ASSERT_TRUE(WriteSheetFromGrid(grade.session, grade.prompter, grid));

    const auto noScores = [](int, int) { return -9; };
    // Row 1's 22-byte name keeps its first 20 bytes, ten whole characters. The fourth slot is
    // empty and the trailer holds no owner.
    const QByteArray expected =
        fixture::record(1, 105, 203, -9, cp932::bytesOf("あいうえおかきくけこ"),
                        cp932::bytesOf("やまだ"), noScores) +
        // Cut at byte 20, leaving the lead byte of "こ".
        fixture::record(0, -9, 204, -9, cp932::bytesOf("aあいうえおかきくけこ").left(20), {},
                        noScores) +
        fixture::record(-9, -9, -9, -9, cp932::bytesOf("佐藤"), {}, noScores) +
        fixture::emptyRecord() + fixture::trailer();
    EXPECT_EQ(grade.readFile(), expected);
    EXPECT_TRUE(grade.prompter.shown.isEmpty());
}

TEST(ScoreFile, FindStudentByCodeSearchesFromTheClassBlock)
{
    Grade grade(2, 2, 3); // slots 1..3 class 1, 4..6 class 2
    grade.session.Students[2].ClassNo[2] = 102;
    grade.session.Students[5].ClassNo[2] = 202;
    grade.session.Students[6].ClassNo[2] = 103; // out of its block: found only from class 1
    grade.session.Students[1].ClassNo[2] = 301; // not searched: class 3 starts past the last slot
    grade.session.Students[3].ClassNo[2] = 7;
    // Codes absent from the sheet, such as 205 and 2100000000, give slot 1. Code 202 is found by
    // starting at slot 4, the start of class 2's block.
    const struct
    {
        int code, slot;
    } cases[] = {{102, 2}, {202, 5}, {103, 6}, {301, 1}, {205, 1}, {7, 3}, {2100000000, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(FindStudentByCode(grade.session, c.code), c.slot) << "code " << c.code;
}

TEST(ScoreFile, PrepareYearDataKeepsTheOldFilesAside)
{
    Grade grade;
    grade.session.ClassCount = {0, 1, 2, 3};
    // One, two and three classes of 10 give empty files of 10, 20 and 30 records.
    grade.session.ClassMax = 10;
    grade.dir.write(QStringLiteral("2008年/1年/2008)1_素点.dat"), "current");
    grade.dir.write(QStringLiteral("2008年/1年/2008)1_素点.old"), "older");

    ASSERT_TRUE(PrepareYearData(grade.session, grade.prompter, 2008));
    // The current .dat becomes the .old, replacing the older one, and an empty sheet takes its
    // place.
    EXPECT_EQ(grade.dir.read(QStringLiteral("2008年/1年/2008)1_素点.old")), "current");
    EXPECT_EQ(grade.dir.read(QStringLiteral("2008年/1年/2008)1_素点.dat")), fixture::emptyFile(10));
    EXPECT_EQ(grade.dir.read(QStringLiteral("2008年/2年/2007)2_素点.dat")), fixture::emptyFile(20));
    EXPECT_EQ(grade.dir.read(QStringLiteral("2008年/3年/2006)3_素点.dat")), fixture::emptyFile(30));
    EXPECT_TRUE(grade.prompter.shown.isEmpty());

    // Supervisor mode touches nothing, and says so once.
    Grade supervisor;
    supervisor.session.LoginCode = SupervisorCode;
    supervisor.dir.write(QStringLiteral("2008年/1年/2008)1_素点.dat"), "current");
    EXPECT_FALSE(PrepareYearData(supervisor.session, supervisor.prompter, 2008));
    EXPECT_EQ(supervisor.prompter.shown,
              QStringList{QStringLiteral("スーパーバイザモードなので、作成できません。")});
    EXPECT_EQ(supervisor.dir.read(QStringLiteral("2008年/1年/2008)1_素点.dat")), "current");
    // No .old appears, so the supervisor case renamed nothing.
    EXPECT_FALSE(supervisor.dir.exists(QStringLiteral("2008年/1年/2008)1_素点.old")));
}

namespace {

TEST(ScoreFile, ANewSessionHoldsEmptySlotsNotMadeUpStudents)
{
    const Session session;
    for (const auto *sheet : {&session.Students, &session.StudentsLoaded}) {
        const StudentRecord &slot = (*sheet)[1];
        EXPECT_FALSE(slot.inUse());
        EXPECT_EQ(slot.ClassNo[1], -9);
        EXPECT_EQ(slot.Score[1][1], sheet::NothingEntered);
        EXPECT_EQ(slot.Name.toByteArray().trimmed(), QByteArray());
    }
}

} // namespace

// One rule for every write of a score file, whatever window or command asks: the
// owner's password writes it, any registered password one that nobody owns yet; the
// guest writes nothing outside a trial folder.
TEST(ScoreFile, EveryWriteFollowsTheOwnerRule)
{
    // Each case writes three empty records with the given owner and opens with u"meibo", which
    // loads here in every case. It then changes slot 1 so the sheet differs and a write is due.
    const QString notYours =
        QStringLiteral("このデータは、ほかのパスワードのデータです。変更は保存できません。");
    const QString guest = QStringLiteral("ゲストのパスワードでは、データを保存できません。");
    const struct
    {
        const char *label;
        QByteArray owner;
        std::int32_t login;
        bool trial;
        bool written;
        QString message;
    } cases[] = {
        {"the owner", "95556", 95556, false, true, {}},
        {"the owner's alternate code", "63669", 95556, false, true, {}},
        {"a file nobody owns yet", {}, 95556, false, true, {}},
        {"another password's file", "700", 95556, false, false, notYours},
        {"the guest", {}, GuestCode, false, false, guest},
        {"the guest in a trial folder", {}, GuestCode, true, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Grade grade(2, 1, 3);
        const QByteArray old = fixture::emptyFile(3).left(3 * 350) + fixture::trailer(c.owner);
        grade.writeFile(old);
        grade.session.LoginCode = c.login;
        // TrialRun alone turns the guest's refusal into a write.
        grade.session.TrialRun = c.trial;
        ASSERT_TRUE(OpenScoreFile(grade.session, grade.prompter, u"meibo")); // the roster's open
        grade.session.Students[1].Sex = 1; // a name change in the roster
        grade.session.Students[1].ClassNo[2] = 201;
        EXPECT_EQ(WriteScoreFile(grade.session, grade.prompter), c.written);
        // The file changes exactly when the write is reported.
        EXPECT_EQ(grade.readFile() != old, c.written);
        EXPECT_EQ(grade.prompter.messages,
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}
