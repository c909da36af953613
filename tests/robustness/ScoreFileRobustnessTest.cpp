// The score file reader on damaged copies of a file the program wrote: a file it
// refuses leaves the sheet in memory (and whose file it is) exactly as it was and says
// why; a file it takes runs through the statistics and is written back as it was read.
#include "Checks.h"
#include "Mutations.h"

#include "calc/Statistics.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr std::int32_t Owner = 4321;
const QString BadFormat = QStringLiteral("成績ファイルの形式が正しくありません。");
const QString PasswordMismatch = QStringLiteral("パスワードが一致しません。");

QByteArray encoded(const std::vector<StudentRecord> &students, int count)
{
    QByteArray out;
    for (int slot = 1; slot <= count; ++slot)
        out += scorefile::encodeRecord(students[static_cast<size_t>(slot)]);
    return out;
}

// A grade of 2 classes of 10 slotTotal whose file is owned by the login, opened once and
// with a score typed but not saved: the state a damaged file must not disturb.
struct OpenGrade
{
    OpenGrade()
    {
        session = SampleGradeSession({2007, 1, 2, 10, 8});
        session.DataPath = dir.slashed();
        session.LoginCode = Owner;
        BuildScorePath(session);
        QDir().mkpath(session.GradePath);
        QBuffer buffer(&valid);
        buffer.open(QIODevice::WriteOnly);
        scorefile::write(buffer, session.Students, session.slotCount(), Owner);
    }

    void put(const QByteArray &bytes) const
    {
        QFile file(ScoreFilePath(session));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray onDisk() const
    {
        QFile file(ScoreFilePath(session));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempDir dir;
    Session session;
    ScriptedPrompter prompter;
    QByteArray valid;
};

// Opens `damaged` over a sheet opened from the valid file and checks what the teacher
// would be left with.
void openDamaged(OpenGrade &grade, const QByteArray &damaged, GradeStatistics &stats)
{
    Session &s = grade.session;
    grade.put(grade.valid);
    ASSERT_TRUE(OpenScoreFile(s, grade.prompter, u"score"));
    s.Students[1].Score[1][1] = 55;
    const int slotTotal = s.slotCount();
    const QByteArray students = encoded(s.Students, sheet::MaxSlots);
    const QByteArray loaded = encoded(s.StudentsLoaded, sheet::MaxSlots);
    const auto fileCode = s.FileCode;
    const QString sheetFile = s.SheetFile;

    grade.put(damaged);
    ScriptedPrompter prompter;
    const bool opened = OpenScoreFile(s, prompter, u"score");
    // Refused: a broken shape, or students past the grade's slots that a save would drop.
    if (prompter.messages == QStringList{BadFormat} ||
        (prompter.messages.size() == 1 &&
         prompter.messages[0].contains(QStringLiteral("クラス設定")))) {
        ASSERT_FALSE(opened);
        EXPECT_FALSE(s.ScoreAccess);
        EXPECT_EQ(encoded(s.Students, sheet::MaxSlots), students);
        EXPECT_EQ(encoded(s.StudentsLoaded, sheet::MaxSlots), loaded);
        EXPECT_EQ(s.FileCode, fileCode);
        EXPECT_EQ(s.SheetFile, sheetFile);
        // The sheet stays the teacher's, but the file that could not be read is
        // never replaced by it.
        s.ScoreChanged = true;
        WriteScoreFile(s, prompter);
        EXPECT_EQ(grade.onDisk(), damaged);
        return;
    }
    // Read: an owner code other than the login's keeps the sheet for viewing only;
    // a trailer damaged into "no owner" waits for someone to take the file.
    ASSERT_TRUE(prompter.messages.isEmpty() || prompter.messages == QStringList{PasswordMismatch})
        << prompter.transcript().toStdString();
    EXPECT_EQ(opened, s.FileCode == Owner);
    // Every stored field comes from the file (the filler at the end of a record is
    // the program's own).
    const int records = static_cast<int>(damaged.size() / scorefile::RecordSize);
    for (int slot = 1; slot <= std::min(records, slotTotal); ++slot) {
        const qsizetype at = qsizetype(slot - 1) * scorefile::RecordSize;
        ASSERT_EQ(scorefile::encodeRecord(s.Students[size_t(slot)]).left(337),
                  damaged.mid(at, 337));
    }

    RunStatistics(s, stats, prompter, true);
    expectLettersWithinTheTable(s);

    if (!opened)
        return;
    s.ScoreChanged = true;
    ASSERT_TRUE(WriteScoreFile(s, prompter)) << prompter.transcript().toStdString();
    const QByteArray written = grade.onDisk();
    ASSERT_EQ(written.size(),
              qsizetype(slotTotal) * scorefile::RecordSize + scorefile::TrailerSize);
    EXPECT_EQ(written.left(written.size() - scorefile::TrailerSize),
              encoded(s.Students, slotTotal));
    EXPECT_EQ(written.right(scorefile::TrailerSize), scorefile::encodeTrailer(Owner));
}

TEST(DamagedScoreFile, EveryCutIsRefusedOrReadWhole)
{
    OpenGrade grade;
    auto stats = std::make_unique<GradeStatistics>();
    for (qsizetype length = 0; length < grade.valid.size(); ++length) {
        SCOPED_TRACE(length);
        const QByteArray cut = grade.valid.left(length);
        scorefile::Contents contents;
        QBuffer buffer;
        buffer.setData(cut);
        buffer.open(QIODevice::ReadOnly);
        const auto status = scorefile::read(buffer, contents);
        const qsizetype tail = length % scorefile::RecordSize;
        // Only a cut that leaves whole records and a short block can pass for a file.
        ASSERT_EQ(status == scorefile::ReadStatus::Ok,
                  tail >= 1 && tail <= 14 && scorefile::decodeTrailer(cut.right(tail)))
            << int(status);
        // The whole sheet path for a sample: cuts in the first records, in the trailer,
        // and spread over the rest.
        if (length % 307 == 0 || (tail <= 14 && length < 3 * scorefile::RecordSize) ||
            length > grade.valid.size() - 16)
            openDamaged(grade, cut, *stats);
    }
}

TEST(DamagedScoreFile, RandomDamageIsRefusedOrReadAndWrittenBackAsRead)
{
    OpenGrade grade;
    auto stats = std::make_unique<GradeStatistics>();
    QByteArray hugeScores = grade.valid;
    // Scores and codes at the ends of 16 bits, a sex code the roster never gives.
    for (int slot = 0; slot < 20; ++slot) {
        const qsizetype at = qsizetype(slot) * scorefile::RecordSize;
        hugeScores[at] = static_cast<char>(slot % 2 ? 0x7F : 0x80);
        hugeScores[at + 1] = static_cast<char>(0x80);
        hugeScores[at + 67] = static_cast<char>(slot % 3 ? 0x7F : 0x80);
        hugeScores[at + 69] = static_cast<char>(0x80);
    }
    const QList<QByteArray> extra{
        hugeScores,
        grade.valid + grade.valid,
        grade.valid.left(grade.valid.size() - 12) + QByteArray(12, '\0'),
        grade.valid.left(grade.valid.size() - 12) +
            QByteArray("-1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12),
        grade.valid.left(grade.valid.size() - 12) + QByteArray("2147483648\xFF\xFF", 12),
    };
    mutation::Mutator mutator(71);
    QList<QByteArray> cases;
    for (int i = 0; i < 110; ++i) {
        // Most damage lands in the records, where a flipped byte is a wrong value
        // rather than a broken shape.
        QByteArray bytes = grade.valid;
        if (i % 2 == 0) {
            for (int edits = 1 + mutator.below(6); edits > 0; --edits)
                bytes[mutator.below(static_cast<int>(bytes.size()))] =
                    static_cast<char>(mutator.below(256));
        } else {
            bytes = mutator.mutate(bytes);
        }
        cases.append(bytes);
    }
    cases.append(extra);
    int index = 0;
    for (const QByteArray &damaged : cases) {
        SCOPED_TRACE(index++);
        openDamaged(grade, damaged, *stats);
    }
}

} // namespace
