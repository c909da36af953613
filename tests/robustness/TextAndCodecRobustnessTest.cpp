// The text import and the code page 932 codec on damaged input: an import either
// fills the grid's subject cells or leaves the grid alone with a message, and what it
// fills is stored, counted and saved like typed scores.
#include "Checks.h"
#include "Mutations.h"

#include "calc/Statistics.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"
#include "scores/TextExchange.h"
#include "scores/TextImport.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Login code used both to write the starting score file and as the session's code, so each reopen
// after an import runs under the same owner.
constexpr std::int32_t Owner = 4321;

// Flattens the grid row by row, so entry i belongs to column i % columnCount and row i /
// columnCount, as the check after an import decodes it.
QStringList gridTexts(const GridModel &grid)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            texts << grid.cell(column, row);
    return texts;
}

// A sample grade is written to disk, exported as valid text for every subject, then damaged 120
// ways by the mutator plus a few hand-made extremes; each case is imported into a freshly opened
// grade.
TEST(DamagedTextImport, FillsOnlySubjectCellsOrNothingAndStoresWhatItFilled)
{
    TempDir dir;
    Session session = SampleGradeSession({2007, 1, 2, 10, 8});
    session.DataPath = dir.slashed();
    session.LoginCode = Owner;
    BuildScorePath(session);
    ASSERT_TRUE(QDir().mkpath(session.GradePath));
    {
        // The file is closed when this block ends, so its bytes are on disk before any case opens
        // the grade from it.
        QFile file(ScoreFilePath(session));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(scorefile::write(file, session.Students, session.slotCount(), Owner));
    }
    textexchange::ExportChoice choice;
    for (int item = textexchange::FirstSubject; item <= textexchange::LastSubject; ++item)
        choice.items[size_t(item)] = true;
    choice.classes = {false, true, true};
    QByteArray valid;
    // The valid export is the seed for every mutated case, so most damage starts from text the
    // import would otherwise accept.
    ASSERT_TRUE(textexchange::exportText(session, choice, valid));

    const QString importPath = dir.path(QStringLiteral("import.txt"));
    // Hand-made extremes: a row of 300 commas, a 100000-digit field followed by 100000 commas,
    // out-of-range, signed, exponent, hex, full-width and word values, lead bytes cut off by line
    // ends, only empty lines, and 200 rows of one score.
    const QList<QByteArray> extra{
        QByteArray(300, ',') + "\r\n80",
        QByteArray(100000, '9') + "\r\n" + QByteArray(100000, ','),
        QByteArrayLiteral("99999,-32769,32767,-5,1e3, 0x10 ,１００,欠席,欠"),
        QByteArray("\x81,\x82\r\n", 5),
        QByteArray(50, '\n'),
        QByteArrayLiteral("80\r\n").repeated(200),
    };
    // Fixed seed, so a failing case index from SCOPED_TRACE names the same bytes on every run.
    mutation::Mutator mutator(97);
    QList<QByteArray> cases;
    for (int i = 0; i < 120; ++i)
        cases.append(mutator.mutate(valid));
    cases.append(extra);

    auto stats = std::make_unique<GradeStatistics>();
    int index = 0;
    for (const QByteArray &damaged : cases) {
        SCOPED_TRACE(index++);
        // Each case works on its own copy of the session and its own prompter, so scores stored in
        // memory by one case stay out of the next.
        Session s = session;
        ScriptedPrompter prompter;
        ScoreEntry entry(s, prompter);
        entry.prepare();
        entry.openGrade(ScoreEntry::OpenMoment::Creation);
        // A grade that opens with any other row count stops the test, and the prompter transcript
        // shows the message that explains it.
        ASSERT_EQ(entry.grid().rowCount(), 21) << prompter.transcript().toStdString();
        const QStringList before = gridTexts(entry.grid());

        QFile file(importPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        // The import asks for a file through the prompter; this queued path is its answer.
        prompter.paths.enqueue(importPath);
        // Counting messages first lets a refused import be held to exactly one new message.
        const qsizetype shownBefore = prompter.messages.size();
        if (!textimport::importFromFile(s, prompter, entry.grid(),
                                        textimport::subjectColumnsOnly())) {
            // Refusal rule: one message and a grid identical cell for cell to the snapshot.
            EXPECT_EQ(prompter.messages.size(), shownBefore + 1);
            EXPECT_EQ(gridTexts(entry.grid()), before);
            continue;
        }
        const QStringList after = gridTexts(entry.grid());
        ASSERT_EQ(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            const int column = static_cast<int>(i % entry.grid().columnCount());
            const int row = static_cast<int>(i / entry.grid().columnCount());
            // Row 0 and the columns before the first subject column must come through an accepted
            // import unchanged; only subject cells may differ.
            if (row == 0 || column < scorecells::FirstSubjectColumn) {
                ASSERT_EQ(after[i], before[i]) << column << "," << row;
            }
        }

        // What the import filled goes the way typed scores go: into the records, through the
        // statistics and the letter check, then to the file.
        entry.storeGrid();
        RunStatistics(s, *stats, prompter, true);
        expectLettersWithinTheTable(s);
        entry.storeAndWrite();
        // Copied before reopening, because OpenScoreFile replaces s.Students with what it reads
        // from disk.
        std::vector<StudentRecord> stored = s.Students;
        ASSERT_TRUE(OpenScoreFile(s, prompter, u"score")) << prompter.transcript().toStdString();
        for (int slot = 1; slot <= s.slotCount(); ++slot)
            ASSERT_EQ(s.Students[size_t(slot)].Score, stored[size_t(slot)].Score) << slot;
    }
}

TEST(DamagedCodePage932, AnyBytesDecodeOrFailCleanlyAndDecodedTextSurvivesEncoding)
{
    // Double-byte kanji, a full-width space, a circled digit, a wave dash and half-width katakana,
    // followed by a few single bytes.
    const QByteArray japanese =
        cp932::bytesOf("髙橋　①～ｱｲｳ 国語,社会\r\n") + QByteArray("\x5C\x7E\x1A\x1C\x7F", 5);
    mutation::Mutator mutator(131);
    // Long runs of a single repeated byte, one of them odd in length, and a lone NUL, besides 400
    // mutations of the sample.
    QList<QByteArray> cases{QByteArray(100000, '\x81'), QByteArray(100000, '\xFF'),
                            QByteArray(100001, '\x82'), QByteArray(1, '\0')};
    for (int i = 0; i < 400; ++i)
        cases.append(mutator.mutate(japanese));
    int index = 0;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(index++);
        QString error;
        const auto text = cp932::decode(bytes, &error);
        const QString shown = cp932::toDisplay(bytes);
        // The display form may never hold more characters than there are bytes.
        ASSERT_LE(shown.size(), bytes.size());
        // A failed decode must explain itself, and its display form must mark the failure with the
        // replacement character.
        if (!text) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(shown.contains(QChar(QChar::ReplacementCharacter)));
            continue;
        }
        // When decoding succeeds, the display form is exactly the decoded text.
        EXPECT_EQ(shown, *text);
        // Several codes may stand for one character (the NEC and IBM rows), so the
        // bytes may change, the text never.
        const auto bytesAgain = cp932::encode(*text);
        ASSERT_TRUE(bytesAgain.has_value());
        EXPECT_EQ(cp932::decode(*bytesAgain), text);
    }
    // Text typed by a person with characters outside code page 932, lone halves of
    // surrogate pairs included, becomes bytes without a crash.
    const QString typed = QStringLiteral("A") + QChar(0xD800) + QStringLiteral("😀") +
                          QChar(0xDC00) + QStringLiteral("髙");
    // fromDisplay turns what code page 932 cannot hold into '?'. Only 'A' (one byte) and 髙 (two
    // bytes) are real, so every byte but those 3 is '?'.
    const QByteArray stored = cp932::fromDisplay(typed);
    EXPECT_TRUE(stored.startsWith('A'));
    EXPECT_TRUE(stored.endsWith(cp932::bytesOf("髙")));
    EXPECT_EQ(stored.count('?'), stored.size() - 3) << stored.toStdString();
}

} // namespace
