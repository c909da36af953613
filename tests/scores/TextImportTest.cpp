// Reading score text: the encodings schools' files come in, lines by row or by class
// code, and the check of every cell before anything reaches the grid.
#include "scores/TextImport.h"
#include "ScoreEntryFixture.h"
#include "data/GradeLock.h"
#include "data/Settings.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace textimport;

namespace {

// Grade 1 with two classes of four: codes 101..104 and 201..204 in slots 1..8, every
// score cell of the grid holding "old".
struct Import : Grade
{
    GridModel grid;

    Import() : Grade(2, 4)
    {
        numberAllSlots();
        grid.setSize(scorecells::ColumnCount, 9);
        grid.setFixed(3, 1);
        for (int row = 1; row <= 8; ++row)
            for (int s = 1; s <= 9; ++s)
                grid.setCell(scorecells::columnOfSubject(s), row, u"old"_qs);
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int s = 1; s <= 9; ++s)
            cells << grid.cell(scorecells::columnOfSubject(s), r);
        return cells;
    }

    // The problems of reading `text`, or the import applied when there are none.
    QStringList read(const QString &text, const Columns &columns)
    {
        const ImportPlan plan = planImport(text, columns, session, 8);
        if (plan.problemCount == 0)
            applyPlan(grid, plan);
        return plan.problems;
    }
};

const QStringList Old(9, u"old"_qs);

QStringList scores(std::initializer_list<const char16_t *> first)
{
    QStringList cells;
    for (const char16_t *cell : first)
        cells << QString::fromUtf16(cell);
    while (cells.size() < 9)
        cells << QString();
    return cells;
}

Columns numberAndSubjects()
{
    Columns columns = subjectColumnsOnly();
    columns[textexchange::Number] = true;
    return columns;
}

} // namespace

TEST(TextImport, LinesByRowReadToTheEnd)
{
    struct Case
    {
        const char *name;
        QString text;
        std::vector<QStringList> rows; // rows 1.. as expected; the rest keep "old"
    };
    const Case cases[] = {
        {"an empty line inside is a row without scores",
         u"80, 75 ,60\r\n\r\n1\r\n"_qs,
         {scores({u"80", u"75", u"60"}), scores({}), scores({u"1"})}},
        {"empty lines at the end are no rows", u"5\r\n\r\n\r\n"_qs, {scores({u"5"})}},
        {"LF and CR line ends, no end on the last line",
         u"1\n2\r3"_qs,
         {scores({u"1"}), scores({u"2"}), scores({u"3"})}},
        {"fields after the ninth are ignored",
         u"1,2,3,4,5,6,7,8,9,名前,10\r\n"_qs,
         {scores({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"})}},
        {"absences, full-width digits and quoted fields",
         u"欠,欠席,－,-,\"８５\",０,１００, 007 ,\"\"\r\n"_qs,
         {scores({u"欠", u"欠", u"欠", u"欠", u"85", u"0", u"100", u"7", u""})}},
        {"a first line of titles is passed over and the rows start below it",
         u"国語,社会,,数学\r\n80,75\r\n1\r\n"_qs,
         {scores({u"80", u"75"}), scores({u"1"})}},
        {"a first line of blank fields is a row, not titles",
         u",,\r\n80\r\n"_qs,
         {scores({}), scores({u"80"})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Import t;
        EXPECT_EQ(t.read(c.text, subjectColumnsOnly()), QStringList());
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(t.row(r), r <= int(c.rows.size()) ? c.rows[size_t(r - 1)] : Old) << r;
    }
}

TEST(TextImport, EveryBadCellIsNamedAndNothingIsWritten)
{
    struct Case
    {
        const char *name;
        QString text;
        Columns columns;
        QStringList problems;
    };
    Columns sexAndTwoSubjects{};
    sexAndTwoSubjects[textexchange::Sex] = true;
    sexAndTwoSubjects[textexchange::FirstSubject] = true;
    sexAndTwoSubjects[textexchange::FirstSubject + 1] = true;
    const Case cases[] = {
        {"values no test gives",
         u"80,101,-1,8.5,ｘ\r\n\r\n1,2,3,4,5,6,7,8,９９９\r\n"_qs,
         subjectColumnsOnly(),
         {u"1行目 2列目（社会）：「101」"_qs, u"1行目 3列目（数学）：「-1」"_qs,
          u"1行目 4列目（理科）：「8.5」"_qs, u"1行目 5列目（英語）：「ｘ」"_qs,
          u"3行目 9列目（技術家庭）：「９９９」"_qs}},
        {"columns skipped by the choice are not checked",
         u"男,80,x\r\n"_qs,
         sexAndTwoSubjects,
         {u"1行目 3列目（社会）：「x」"_qs}},
        {"more lines than students",
         u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"_qs,
         subjectColumnsOnly(),
         {u"9行目：ここから先の行は、生徒の行（8行）に入りません"_qs}},
        {"a long value is cut",
         QString(30, u'9') + u"\r\n"_qs,
         subjectColumnsOnly(),
         {u"1行目 1列目（国語）：「99999999999999999999…」"_qs}},
        {"unknown, doubled and missing numbers",
         u"101,80\r\n999,70\r\n１０１,60\r\n,50\r\nA1,40\r\n-9\r\n-9,30\r\n"_qs,
         numberAndSubjects(),
         {u"2行目 1列目（番号）：「999」の生徒はこの学年にいません"_qs,
          u"3行目 1列目（番号）：「101」は1行目にもあります"_qs,
          u"4行目 1列目（番号）：番号がありません"_qs,
          u"5行目 1列目（番号）：「A1」は番号ではありません"_qs,
          u"7行目 1列目（番号）：「-9」の生徒はこの学年にいません"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Import t;
        EXPECT_EQ(t.read(c.text, c.columns), c.problems);
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(t.row(r), Old) << r;
    }

    // Twenty-five bad cells below a line of scores (a first line of nothing but text
    // would be titles): ten are listed, the rest counted.
    Import t;
    const ImportPlan plan = planImport(u"1\r\n"_qs + u"x,x,x,x,x\r\n"_qs.repeated(5),
                                       subjectColumnsOnly(), t.session, 8);
    EXPECT_EQ(plan.problemCount, 25);
    const QStringList report = problemReport(plan).split(u'\n');
    EXPECT_EQ(report.size(), 3 + 10 + 1);
    EXPECT_EQ(report.last(), u"ほかに 15 件あります。"_qs);
}

TEST(TextImport, NumberedLinesGoToTheirStudents)
{
    // One class, in reverse order, with the sex and name columns of the export; the
    // other class and a student not in the file keep their scores.
    Import t;
    Columns columns = numberAndSubjects();
    columns[textexchange::Sex] = true;
    columns[textexchange::Name] = true;
    EXPECT_EQ(t.read(u"204,女,鈴木,40\r\n203,男,佐藤,30,欠\r\n\r\n201,男,山田,10,,100\r\n-9\r\n"_qs,
                     columns),
              QStringList());
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(t.row(r), Old) << r;
    EXPECT_EQ(t.row(5), scores({u"10", u"", u"100"}));
    EXPECT_EQ(t.row(6), Old);
    EXPECT_EQ(t.row(7), scores({u"30", u"欠"}));
    EXPECT_EQ(t.row(8), scores({u"40"}));
}

TEST(TextImport, EncodingsSchoolsFilesComeIn)
{
    const QString text = u"101,山田　太郎,８５,欠,－\r\n"_qs;
    QByteArray utf8 = text.toUtf8();
    const QByteArray cp932 = *cp932::encode(text);
    const QByteArray bom("\xEF\xBB\xBF");
    EXPECT_EQ(decodeText(bom + utf8), text);
    EXPECT_EQ(decodeText(utf8), text);
    EXPECT_EQ(decodeText(cp932), text);
    // "山田" in UTF-8 is also a valid run of code page 932 bytes: it is read as UTF-8.
    EXPECT_EQ(decodeText(u"101,山田\r\n"_qs.toUtf8()), u"101,山田\r\n"_qs);
    // Characters only code page 932 has come back as themselves.
    EXPECT_EQ(decodeText(*cp932::encode(u"髙①～"_qs)), u"髙①～"_qs);
    // Neither UTF-8 nor code page 932.
    EXPECT_EQ(decodeText(QByteArray("\x81\x20")), std::nullopt);
    EXPECT_EQ(decodeText(bom + QByteArray("\xFF")), std::nullopt);
}

TEST(TextImport, TitlesAreOnlyTheFirstLineWithoutAScore)
{
    Import keyed;
    const ImportPlan plan =
        planImport(u"番号,国語,社会\r\n102,80,70\r\n"_qs, numberAndSubjects(), keyed.session, 8);
    EXPECT_TRUE(plan.titleLineSkipped);
    EXPECT_EQ(plan.problemCount, 0);
    ASSERT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.rows[0].row, 2);

    // A score or "欠" among the titles makes the line a row of scores with problems.
    Import mixed;
    EXPECT_EQ(mixed.read(u"国語,欠\r\n80\r\n"_qs, subjectColumnsOnly()),
              QStringList{u"1行目 1列目（国語）：「国語」"_qs});
    // Titles further down are refused as before.
    Import later;
    EXPECT_EQ(later.read(u"80\r\n国語\r\n"_qs, subjectColumnsOnly()),
              QStringList{u"2行目 1列目（国語）：「国語」"_qs});

    Import fromFile;
    fromFile.dir.write(u"in.txt"_qs, QByteArray("\x8D\x91\x8C\xEA\r\n80\r\n")); // 国語
    fromFile.prompter.paths.enqueue(fromFile.dir.path(u"in.txt"_qs));
    EXPECT_TRUE(
        importFromFile(fromFile.session, fromFile.prompter, fromFile.grid, subjectColumnsOnly()));
    EXPECT_EQ(fromFile.prompter.messages,
              QStringList{u"1行を読み込みました。\n1行目は項目名の行として読み飛ばしました。"_qs});
    EXPECT_EQ(fromFile.row(1), scores({u"80"}));
}

TEST(TextImport, FromAFileSaysWhatHappened)
{
    Import t;
    const QString path = t.dir.path(u"in.txt"_qs);

    // A UTF-8 file with the byte-order mark and full-width digits, keyed by number.
    t.dir.write(u"in.txt"_qs,
                QByteArray("\xEF\xBB\xBF") + u"１０２,８５,欠席\r\n２０１,１００\r\n"_qs.toUtf8());
    t.prompter.paths.enqueue(path);
    EXPECT_TRUE(importFromFile(t.session, t.prompter, t.grid, numberAndSubjects()));
    EXPECT_EQ(t.prompter.messages, QStringList{u"2行を読み込みました。"_qs});
    EXPECT_EQ(t.row(2), scores({u"85", u"欠"}));
    EXPECT_EQ(t.row(5), scores({u"100"}));

    // Refusals leave the grid as it is, with one message each.
    const QByteArray binary = QByteArray("80,70\r\n") + QByteArray(40, '\0');
    const QByteArray huge(5 * 1024 * 1024, '1');
    const struct
    {
        QByteArray bytes;
        QString message;
    } refusals[] = {
        {binary, u"このファイルはテキストファイルではありません。"_qs},
        {QByteArray("80,\x81\x20\r\n"), u"このファイルはテキストファイルではありません。"_qs},
        {huge, u"テキストファイルが大きすぎます（4 MB まで）。"_qs},
        {QByteArray("\r\n\r\n"), u"読み込む行がありません。"_qs},
        {QByteArray("301,80\r\n"),
         u"読み込めない値があるため、何も読み込みませんでした。\n"
         u"点数の列に入れられるのは 0～100 の整数、「欠」「欠席」と空欄です。"
         u"読み込む列の選択がファイルと合っているか確かめてください。\n\n"
         u"1行目 1列目（番号）：「301」の生徒はこの学年にいません"_qs},
    };
    for (const auto &refusal : refusals) {
        t.prompter.messages.clear();
        t.dir.write(u"in.txt"_qs, refusal.bytes);
        t.prompter.paths.enqueue(path);
        const QStringList before = t.row(2) + t.row(5) + t.row(1);
        EXPECT_FALSE(importFromFile(t.session, t.prompter, t.grid, numberAndSubjects()));
        EXPECT_EQ(t.prompter.messages, QStringList{refusal.message});
        EXPECT_EQ(t.row(2) + t.row(5) + t.row(1), before);
    }
}

TEST(TextImport, ColumnChoiceAsTheSettingsKeepIt)
{
    Columns some = numberAndSubjects();
    some[textexchange::FirstSubject + 3] = false;
    EXPECT_EQ(columnsToText(some), u"1000111011111"_qs);
    EXPECT_EQ(columnsFromText(columnsToText(some)), some);
    for (const QString &broken : {QString(), u"1"_qs, u"10001110111112"_qs, u"100011101111x"_qs})
        EXPECT_EQ(columnsFromText(broken), allColumns()) << broken.toStdString();

    // Kept in the settings file once chosen; a file without the key keeps its lines.
    TempDir dir;
    Session session;
    session.ProgramDir = dir.path();
    ScriptedPrompter prompter;
    ASSERT_TRUE(WriteSettings(session, prompter));
    EXPECT_FALSE(dir.read(u"karuten.ini"_qs).contains(cp932::bytesOf("読込項目")));
    session.TextImportColumns = columnsToText(some);
    ASSERT_TRUE(WriteSettings(session, prompter));
    EXPECT_TRUE(dir.read(u"karuten.ini"_qs).contains(cp932::bytesOf("読込項目=1000111011111")));
    Session back;
    back.ProgramDir = dir.path();
    ReadSettings(back, prompter);
    EXPECT_EQ(back.TextImportColumns, u"1000111011111"_qs);
}

TEST(TextImport, LockedHiddenAndSupervisorSheets)
{
    Grade g;
    g.addStudent(1, 0, "山田", {80});
    g.writeFile();
    ScoreEntry entry(g.session, g.prompter);
    entry.prepare();
    entry.openGrade(ScoreEntry::OpenMoment::Creation);
    EXPECT_TRUE(mayImport(entry, g.session, g.prompter));
    EXPECT_TRUE(g.prompter.shown.isEmpty());

    g.session.TestLock[1] = "lock";
    g.prompter.answers << Prompter::Answer::No << Prompter::Answer::Yes;
    EXPECT_FALSE(mayImport(entry, g.session, g.prompter));
    EXPECT_TRUE(mayImport(entry, g.session, g.prompter));
    EXPECT_EQ(g.prompter.questions.first(),
              u"このテストはロックされています。\n"
              u"読み込むと、このテストの素点が置き換わります。読み込みますか？"_qs);
    EXPECT_EQ(g.prompter.safeQuestions, g.prompter.questions);
    EXPECT_EQ(g.prompter.safeQuestions.size(), 2);

    // Imported scores would never be saved: refused without a question.
    g.prompter.questions.clear();
    g.session.LoginCode = SupervisorCode;
    EXPECT_FALSE(mayImport(entry, g.session, g.prompter));
    g.session.LoginCode = 1111; // not the owner: the sheet is hidden
    entry.openGrade(ScoreEntry::OpenMoment::Reopen);
    ASSERT_TRUE(entry.scoresHidden());
    g.prompter.messages.clear();
    EXPECT_FALSE(mayImport(entry, g.session, g.prompter));
    EXPECT_EQ(g.prompter.messages.size(), 1);
    EXPECT_TRUE(g.prompter.questions.isEmpty());
    // A grade another program holds alone (its roster) is read-only.
    Session second = g.session;
    second.LoginCode = g.session.LoginCode = entryfixture::Owner;
    entry.openGrade(ScoreEntry::OpenMoment::Reopen);
    ScriptedPrompter prompter;
    GradeLock roster;
    ASSERT_TRUE(roster.acquire(ScoreFilePath(g.session), prompter));
    ScoreEntry other(second, prompter);
    other.openGrade(ScoreEntry::OpenMoment::Creation);
    ASSERT_TRUE(other.readOnly());
    prompter.messages.clear();
    EXPECT_FALSE(mayImport(other, second, prompter));
    EXPECT_EQ(prompter.messages, QStringList{other.saveRefusedMessage()});
}
