// クラス分け as tables of plans and students: the checks and their lines, where each
// student is placed, and the order by reading that decides the new numbers.
#include "roster/ClassAssignment.h"

#include <gtest/gtest.h>

using namespace roster;

namespace {

// Builds a change row whose name is 名 followed by the reading; its last two fields, 100 and 200,
// come back as the last two grid columns.
ChangeRow student(const char *number, const char *sex, const char *kana, int newClass)
{
    return ChangeRow{QString::fromUtf8(number),
                     QString::fromUtf8(sex),
                     QStringLiteral("名") + QString::fromUtf8(kana),
                     QString::fromUtf8(kana),
                     QString::number(newClass),
                     100,
                     200};
}

// The readings of the rows whose class code is one of `codes`, in that order;
// "-" for an empty slot.
QStringList readingsAt(const QList<QStringList> &grid, std::initializer_list<int> codes)
{
    // For each code in the order asked, every row is scanned. Column 0 holds the code, column 1
    // the sex (empty for an unfilled slot) and column 3 the reading.
    QStringList out;
    for (int code : codes)
        for (const QStringList &row : grid)
            if (row[0] == QString::number(code))
                out << (row[1].isEmpty() ? QStringLiteral("-") : row[3]);
    return out;
}

// Every class gets one continuous range; sex1 then sets the order. The cases below use 0 for
// reading only, 1 for boys first and 2 for girls first.
ClassPlans continuousPlans(int classMax, int order)
{
    ClassPlans plans = defaultClassPlans(classMax);
    for (ClassPlan &p : plans) {
        setPlanMode(p, ClassPlan::Continuous, classMax);
        p.sex1 = order;
    }
    return plans;
}

} // namespace

// The number ranges themselves: NumberRangeTest.cpp.
TEST(ClassPlan, ModesSetTheSexesAndBySexRestoresTheDefaults)
{
    // Continuous clears sex1 to 0, and going back to BySex resets every field to the defaults,
    // even after start1 was moved.
    ClassPlan p = defaultClassPlan(40);
    setPlanMode(p, ClassPlan::Continuous, 40);
    EXPECT_EQ(p.sex1, 0);
    changePlanStart1(p, 5, 40);
    setPlanMode(p, ClassPlan::BySex, 40);
    EXPECT_EQ(p, defaultClassPlan(40));
    // Setting the second range's sex to 1 gives the first range sex 2, so both ranges never hold
    // the same sex in this case.
    setPlanSex2(p, 1);
    EXPECT_EQ((std::array{p.sex1, p.sex2}), (std::array{2, 1}));
}

TEST(ClassPlan, NumbersAbove99AreRefusedWhenTheRulesCannotBringThemBack)
{
    ClassPlans plans = defaultClassPlans(50);
    ClassPlan &p = plans[2];
    changePlanEnd1(p, 1, 50);    // range 1 holds one number, range 2 must hold 49
    changePlanStart2(p, 90, 50); // start2 brought back to 99 − 0: end2 still 147
    EXPECT_GT(p.end2, 99);
    EXPECT_EQ(planProblem(plans, 1, 50), QString()); // class 2 is not in use
    EXPECT_EQ(
        planProblem(plans, 2, 50),
        QStringLiteral("２ 組の番号が 1～99 に収まりません。番号の範囲を設定し直してください。"));

    // In one range, start1 60 with ClassMax 50 would run to 109, past 99, so a problem is
    // reported; twenty default classes report none.
    ClassPlans continuous = continuousPlans(50, 0);
    changePlanStart1(continuous[1], 60, 50);
    EXPECT_FALSE(planProblem(continuous, 1, 50).isEmpty());
    EXPECT_TRUE(planProblem(defaultClassPlans(50), 20, 50).isEmpty());
}

TEST(ClassAssignmentCheck, FindingsOfTheTypedClasses)
{
    struct Case
    {
        const char *name;
        std::vector<ChangeRow> rows;
        int classCount;
        int classMax;
        QStringList errors;
    };
    // Defaults for ClassMax 50 plan 25 boys per class, so a 26th boy in class 1 goes over.
    std::vector<ChangeRow> boys26;
    for (int i = 0; i < 26; ++i)
        boys26.push_back(student("101", "男", "あ", 1));
    // Two boys and three girls, all in class 1.
    std::vector<ChangeRow> full5 = {student("101", "男", "あ", 1), student("102", "男", "い", 1),
                                    student("103", "女", "う", 1), student("104", "女", "え", 1),
                                    student("105", "女", "お", 1)};
    // The transferred boy typed into class 9 yields no finding, while class 0 and class 3 (with
    // two classes) each yield one, named by former number.
    const Case cases[] = {
        {"26 boys with 25 planned", boys26, 2, 50, {QStringLiteral("１ 組男子が予定数オーバー")}},
        {"not a number and beyond the classes",
         {student("101", "男", "あ", 0), student("102", "女", "い", 3),
          student("103", "転男", "う", 9)},
         2,
         50,
         {QStringLiteral("101 で、新クラスが数字以外で入力"),
          QStringLiteral("102 で、新クラスが最大クラス数以上")}},
        {"over ClassMax", full5, 1, 4, {QStringLiteral("１ 組が定員オーバー")}},
        {"three girls with two planned", {full5.begin(), full5.end() - 1}, 1, 4, {}},
        {"five with 2 + 3", full5, 1, 5, {}},
    };
    for (const Case &c : cases) {
        ClassPlans plans = defaultClassPlans(c.classMax);
        EXPECT_EQ(checkAssignment(c.rows, plans, c.classCount, c.classMax), c.errors) << c.name;
    }
    // With all five at ClassMax 4, only the class total was reported; the three girls alone show
    // the girls' range overflowing.
    ClassPlans four = defaultClassPlans(4); // boys 1–2, girls 11–12
    std::vector<ChangeRow> threeGirls = {full5[2], full5[3], full5[4]};
    EXPECT_EQ(checkAssignment(threeGirls, four, 1, 4),
              QStringList{QStringLiteral("１ 組女子が予定数オーバー")});
}

// Transferred rows pass the check and get no number: in class 1 of three seats, only あ and い are
// placed and 103 stays empty.
TEST(ClassAssignmentCheck, TransferredRowsStayBehindAndTakeNoNumber)
{
    ClassPlans plans = continuousPlans(3, 0);
    const std::vector<ChangeRow> rows = {
        student("101", "男", "あ", 1), student("102", "女", "い", 1),
        student("103", "転男", "う", 1), student("104", "転女", "え", 1),
        student("105", "男", "お", 2)};
    EXPECT_EQ(checkAssignment(rows, plans, 2, 3), QStringList());
    const QList<QStringList> grid = assignClasses(rows, plans, 2, 3);
    EXPECT_EQ(readingsAt(grid, {101, 102, 103, 201, 202, 203}),
              (QStringList{u"あ"_qs, u"い"_qs, u"-"_qs, u"お"_qs, u"-"_qs, u"-"_qs}));
}

// Defaults for ClassMax 50 put boys at 1–25 and girls at 31–55. Two classes of 50 rows give 100
// rows, so class 1 runs 101–125 (rows 0–24), then 131–155 (rows 25–49), and class 2 starts at row
// 50.
TEST(ClassAssignment, DefaultPlanNumbersBoysAndGirlsByReading)
{
    const std::vector<ChangeRow> rows = {
        student("101", "女", "わたなべ", 1), student("102", "男", "さとう", 1),
        student("103", "男", "いとう", 1),   student("104", "女", "あべ", 1),
        student("105", "男", "かとう", 2),   student("106", "転女", "おの", 1)};
    const QList<QStringList> grid = assignClasses(rows, defaultClassPlans(50), 2, 50);
    ASSERT_EQ(grid.size(), 100);
    EXPECT_EQ(grid[0][0], u"101"_qs);
    EXPECT_EQ(grid[24][0], u"125"_qs);
    EXPECT_EQ(grid[25][0], u"131"_qs);
    EXPECT_EQ(grid[49][0], u"155"_qs);
    EXPECT_EQ(grid[50][0], u"201"_qs);
    // Boys from 1, girls from 31, each by reading; the transferred girl is not placed;
    // the last numbers are empty slots that keep their codes.
    EXPECT_EQ(readingsAt(grid, {101, 102, 103, 131, 132, 133, 201}),
              (QStringList{u"いとう"_qs, u"さとう"_qs, u"-"_qs, u"あべ"_qs, u"わたなべ"_qs, u"-"_qs,
                           u"かとう"_qs}));
    // A placed row reads code, sex, name, reading, new class, then the two numbers the change row
    // carried.
    const QStringList first = grid[0];
    EXPECT_EQ(first.mid(1),
              (QStringList{u"男"_qs, u"名いとう"_qs, u"いとう"_qs, u"1"_qs, u"100"_qs, u"200"_qs}));
}

// Four seats in one continuous range; with sex order, the first sex fills the front seats by
// reading and the other follows.
TEST(ClassAssignment, ContinuousClassesWithSexOrder)
{
    struct Case
    {
        const char *name;
        std::vector<ChangeRow> rows;
        int order;
        QStringList expected;
    };
    const Case cases[] = {
        {"boys first, one girl",
         {student("101", "女", "あおき", 1), student("102", "男", "たなか", 1),
          student("103", "男", "いのうえ", 1)},
         1,
         {u"いのうえ"_qs, u"たなか"_qs, u"あおき"_qs, u"-"_qs}},
        {"boys first, no girl",
         {student("101", "男", "たなか", 1), student("102", "男", "いのうえ", 1),
          student("103", "男", "あおき", 1)},
         1,
         {u"あおき"_qs, u"いのうえ"_qs, u"たなか"_qs, u"-"_qs}},
        {"girls first",
         {student("101", "男", "あおき", 1), student("102", "女", "たなか", 1),
          student("103", "女", "いのうえ", 1)},
         2,
         {u"いのうえ"_qs, u"たなか"_qs, u"あおき"_qs, u"-"_qs}},
        {"reading only, a transferred boy stays behind",
         {student("101", "女", "たなか", 1), student("102", "転男", "いのうえ", 1),
          student("103", "男", "あおき", 1)},
         0,
         {u"あおき"_qs, u"たなか"_qs, u"-"_qs, u"-"_qs}},
    };
    for (const Case &c : cases) {
        const QList<QStringList> grid = assignClasses(c.rows, continuousPlans(4, c.order), 1, 4);
        EXPECT_EQ(readingsAt(grid, {101, 102, 103, 104}), c.expected) << c.name;
    }
}

TEST(ClassAssignment, EqualReadingsKeepTheExchangeSortsOrder)
{
    // The exchange sort puts the second of two equal readings first here.
    const std::vector<ChangeRow> rows = {student("101", "男", "いとう", 1),
                                         student("102", "男", "いとう", 1),
                                         student("103", "男", "あべ", 1)};
    const QList<QStringList> grid = assignClasses(rows, continuousPlans(3, 0), 1, 3);
    EXPECT_EQ(grid[0][3], u"あべ"_qs);
    EXPECT_EQ(grid[1][2] + grid[2][2], u"名いとう名いとう"_qs);
    // Tell the two apart by their former grade-1 codes.
    std::vector<ChangeRow> marked = rows;
    // The former code lands in column 5, so 102 in the first いとう row shows that the second equal
    // reading was placed first.
    marked[0].classNo1 = 101;
    marked[1].classNo1 = 102;
    const QList<QStringList> again = assignClasses(marked, continuousPlans(3, 0), 1, 3);
    EXPECT_EQ((QStringList{again[1][5], again[2][5]}), (QStringList{u"102"_qs, u"101"_qs}));
}

TEST(ClassAssignment, ReadingsCompareAsCodePage932Bytes)
{
    // Readings in hiragana, full-width katakana and half-width katakana, with voiced, small and
    // space variants, sorted against one another.
    const std::vector<ChangeRow> rows = {
        student("101", "男", "ｱｵｷ", 1),    student("102", "男", "アオキ", 1),
        student("103", "男", "かとう", 1), student("104", "男", "がとう", 1),
        student("105", "男", "かつら", 1), student("106", "男", "か　い", 1),
        student("107", "男", "あおき", 1)};
    const QList<QStringList> grid = assignClasses(rows, continuousPlans(7, 0), 1, 7);
    // Hiragana in kana order (voiced and small kana beside their base), a full-width
    // space before any kana, then full-width katakana, then half-width katakana.
    EXPECT_EQ(readingsAt(grid, {101, 102, 103, 104, 105, 106, 107}),
              (QStringList{u"あおき"_qs, u"か　い"_qs, u"かつら"_qs, u"かとう"_qs, u"がとう"_qs,
                           u"アオキ"_qs, u"ｱｵｷ"_qs}));
}

// Rows are listed from class 12 down to 1, with odd classes boys. Default plans for ClassMax 4
// give boys 1–2 and girls 11–12, so 12 classes make 48 rows; class 12 starts at row 44 as 1201,
// and its girl sits at row 46 as 1211.
TEST(ClassAssignment, TenOrMoreClassesEachFillTheirBlock)
{
    std::vector<ChangeRow> rows;
    for (int c = 12; c >= 1; --c)
        rows.push_back(student("101", c % 2 ? "男" : "女", "あ", c));
    ClassPlans plans = defaultClassPlans(4);
    ASSERT_TRUE(checkAssignment(rows, plans, 12, 4).isEmpty());
    const QList<QStringList> grid = assignClasses(rows, plans, 12, 4);
    ASSERT_EQ(grid.size(), 48);
    EXPECT_EQ(grid[44][0], u"1201"_qs);
    EXPECT_EQ(grid[46][0], u"1211"_qs);
    EXPECT_EQ(grid[46][4], u"12"_qs); // girl of class 12 at 1211
    EXPECT_EQ(grid[0][4], u"1"_qs);   // boy of class 1 at 101
}

// A proposal keeps boys at 1 and girls at 31 and sizes each range to its count: 22 girls end at 52
// and 30 girls at 60. Class 3's 25 and 25 give the defaults.
TEST(ClassAssignment, ProposedPlansFitTheBoysAndGirlsOfEachClass)
{
    std::vector<ChangeRow> rows;
    // Class 1: 28 boys and 22 girls; class 2: 20 and 30; class 3: the default fits.
    const struct
    {
        int newClass, boys, girls;
    } classes[] = {{1, 28, 22}, {2, 20, 30}, {3, 25, 25}};
    for (const auto &[newClass, boys, girls] : classes) {
        for (int i = 0; i < boys; ++i)
            rows.push_back(student("101", "男", "あ", newClass));
        for (int i = 0; i < girls; ++i)
            rows.push_back(student("101", "女", "い", newClass));
    }
    const ClassPlans plans = proposedClassPlans(rows, 3, 50);
    const auto ranges = [&plans](int c) {
        const ClassPlan &p = plans[static_cast<size_t>(c)];
        return std::array{p.start1, p.end1, p.start2, p.end2};
    };
    EXPECT_EQ(ranges(1), (std::array{1, 28, 31, 52}));
    EXPECT_EQ(ranges(2), (std::array{1, 20, 31, 60}));
    EXPECT_EQ(ranges(3), (std::array{1, 25, 31, 55}));
    EXPECT_EQ(planProblem(plans, 3, 50), QString());
    EXPECT_EQ(checkAssignment(rows, plans, 3, 50), QStringList());
}

TEST(ClassAssignment, NamesAreCutWithoutSplittingACharacterAndNamedRowsNeedASex)
{
    // Nineteen bytes of ASCII, then a double-byte character: the cut leaves it out.
    ChangeRow row = student("101", "男", "あ", 1);
    row.name = QStringLiteral("abcdefghijklmnopqrs山");
    const QList<QStringList> grid = assignClasses({row}, defaultClassPlans(4), 1, 4);
    EXPECT_EQ(grid[0][2], u"abcdefghijklmnopqrs"_qs);

    // A full-width space counts as no sex, so a row with a name but that sex is reported by its
    // former number.
    ChangeRow blank = student("102", "　", "い", 1);
    EXPECT_EQ(checkAssignment({row, blank}, defaultClassPlans(4), 1, 4),
              QStringList{u"102 は氏名がありますが、性（男・女）がありません"_qs});
}
