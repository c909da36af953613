/*
 * Places the students of a roster's change rows into new classes and keeps each class's number
 * plan consistent. A ClassPlan gives a class one number range (Continuous) or two ranges, each
 * tied to a sex (BySex). Edits to a plan go through the number fill's rules, and planProblem
 * reports a plan whose ranges do not match the class size. checkAssignment names the rows and
 * classes that do not fit. assignClasses lays out classCount × classMax rows whose column 0 holds
 * the class code, writes each boy or girl into the next free row of their range, then sorts each
 * range by reading; it skips unfit rows without a word, so checking comes first.
 */
#include "roster/ClassAssignment.h"

#include "data/Helpers.h"
#include "platform/Cp932.h"
#include "roster/NumberFill.h"
#include "roster/RosterFields.h"
#include "roster/RosterTable.h"
#include "scores/GridModel.h"

#include <algorithm>

namespace roster {

namespace {

const QString boyText = QStringLiteral("男");
const QString girlText = QStringLiteral("女");
const QString blankSexText = QStringLiteral("　");
constexpr int SexBoy = 1;
constexpr int SexGirl = 2;
// Grid columns: 0 is the class code, 1 the sex, 2 the name, 3 the reading, 4 the new class as
// typed, and 5 and 6 the saved class codes.
constexpr int AssignColumns = 7;

// The plan's ranges go through the number fill's rules, which are the same.
NumberFillSettings asFill(const ClassPlan &plan)
{
    NumberFillSettings s;
    // Only the mode and the ranges are carried over; the sexes stay in the plan.
    s.continuous = plan.mode == ClassPlan::Continuous;
    s.start1 = plan.start1;
    s.end1 = plan.end1;
    s.start2 = plan.start2;
    s.end2 = plan.end2;
    return s;
}

void takeRanges(ClassPlan &plan, const NumberFillSettings &s)
{
    plan.start1 = s.start1;
    plan.end1 = s.end1;
    // Range 2 keeps its values while unused, as the dialog shows them greyed.
    if (plan.mode == ClassPlan::BySex) {
        plan.start2 = s.start2;
        plan.end2 = s.end2;
    }
}

int newClassOf(const ChangeRow &row)
{
    bool isNumber = false;
    // Surrounding spaces are ignored, and text that is not a whole number gives 0. For example, "
    // 3 " is 3 and "3a" is 0; callers treat anything below 1 as no class.
    const int n = row.newClass.trimmed().toInt(&isNumber);
    return isNumber ? n : 0;
}

QByteArray bytesOf(const QString &text)
{
    return cp932::fromDisplay(text);
}

bool bytesGreater(const QByteArray &a, const QByteArray &b)
{
    // True when a sorts after b, comparing unsigned byte values; b and a are passed swapped to get
    // that. A proper prefix sorts first, so "ABC" is greater than "AB".
    return std::lexicographical_compare(
        reinterpret_cast<const unsigned char *>(b.constData()),
        reinterpret_cast<const unsigned char *>(b.constData()) + b.size(),
        reinterpret_cast<const unsigned char *>(a.constData()),
        reinterpret_cast<const unsigned char *>(a.constData()) + a.size());
}

// Rows [first, last] of one number range of a new class; `next` is the first free row.
struct Range
{
    int first = 0;
    // The default (last -1, next 0) is full from the start, and so is any range that was given no
    // rows.
    int last = -1;
    int next = 0;
    bool full() const { return next > last; }
};

struct ClassRanges
{
    Range range1;
    Range range2;
};

// Range 1, then in BySex mode range 2, each row pre-filled with its class code.
std::vector<ClassRanges> layOut(QList<QStringList> &grid, const ClassPlans &plans, int classCount)
{
    std::vector<ClassRanges> ranges(static_cast<size_t>(classCount + 1));
    int k = 0;
    // k runs over the whole grid, so each class's ranges follow the previous class's. A range
    // stops at the grid's end, so when a plan asks for more rows than the grid has, the later
    // ranges stay empty and full. Codes are class × 100 + number, so class 2 with numbers 1–20
    // gets 201 to 220.
    const auto fill = [&grid, &k](Range &range, int classNo, int first, int last) {
        range.first = k;
        range.next = k;
        for (int j = first; j <= last && k < grid.size(); ++j, ++k)
            grid[k][0] = QString::number(classNo * 100 + j);
        range.last = k - 1;
    };
    for (int c = 1; c <= classCount; ++c) {
        const ClassPlan &plan = plans[static_cast<size_t>(c)];
        ClassRanges &r = ranges[static_cast<size_t>(c)];
        fill(r.range1, c, plan.start1, plan.end1);
        if (plan.mode == ClassPlan::BySex)
            fill(r.range2, c, plan.start2, plan.end2);
    }
    return ranges;
}

// The range a row goes to, or nothing: only boys and girls are placed. A transferred
// student stays behind (the editor names them), never written as a nameless slot's
// name.
Range *rangeFor(const ChangeRow &row, std::vector<ClassRanges> &ranges, const ClassPlans &plans,
                int classCount)
{
    const int n = newClassOf(row);
    // A row gets no range when its new class is not valid or its sex is anything other than 男 or
    // 女.
    if (n < 1 || n > classCount || (row.sex != boyText && row.sex != girlText))
        return nullptr;
    const ClassPlan &plan = plans[static_cast<size_t>(n)];
    ClassRanges &r = ranges[static_cast<size_t>(n)];
    // A continuous class takes both sexes into its one range.
    if (plan.mode == ClassPlan::Continuous)
        return &r.range1;
    const int sex = row.sex == boyText ? SexBoy : row.sex == girlText ? SexGirl : 0;
    if (sex == 0)
        return nullptr;
    // A BySex class sends the row to the range whose sex matches; when neither range matches, the
    // row is not placed.
    if (plan.sex1 == sex)
        return &r.range1;
    if (plan.sex2 == sex)
        return &r.range2;
    return nullptr;
}

void exchange(QList<QStringList> &grid, int i, int k)
{
    // Column 0, the class code, stays in place, so the students move while the numbers stay in
    // order.
    for (int column = 1; column < AssignColumns; ++column)
        std::swap(grid[i][column], grid[k][column]);
}

// The exchange sort of rows [first, last] by reading. It is not stable: rows with
// equal readings end in the order it leaves them, which the numbers have always had.
void sortByReading(QList<QStringList> &grid, int first, int last)
{
    // Compares column 3, the reading. Each row is exchanged with every later row that reads lower
    // at that moment, so n rows take n(n − 1)/2 comparisons.
    for (int i = first; i < last; ++i)
        for (int k = i + 1; k <= last; ++k)
            if (readingGreater(grid[i][3], grid[k][3]))
                exchange(grid, i, k);
}

// Boys first: the 性 texts end in descending byte order ("男" before "女"); girls
// first: ascending. Equal texts exchange too, as the sort always did.
void groupBySex(QList<QStringList> &grid, int first, int last, bool boysFirst)
{
    for (int i = first; i < last; ++i)
        for (int k = i + 1; k <= last; ++k) {
            const QByteArray a = bytesOf(grid[i][1]);
            const QByteArray b = bytesOf(grid[k][1]);
            const bool keep = boysFirst ? bytesGreater(a, b) : bytesGreater(b, a);
            if (!keep)
                exchange(grid, i, k);
        }
}

void orderRange(QList<QStringList> &grid, const ClassPlan &plan, const Range &range)
{
    const int first = range.first;
    // Only the filled rows, up to next − 1, are ordered; the blank rows after them stay at the
    // end.
    const int last = range.next - 1;
    if (last <= first)
        return;
    // A BySex range holds one sex, and a continuous plan with no first sex keeps the sexes mixed,
    // so in both cases the rows sort by reading only.
    if (plan.mode == ClassPlan::BySex || plan.sex1 == 0) {
        sortByReading(grid, first, last);
        return;
    }
    const bool boysFirst = plan.sex1 == SexBoy;
    groupBySex(grid, first, last, boysFirst);
    const QString &second = boysFirst ? girlText : boyText;
    // Finds the first row of the second sex; every row above it is of the first sex.
    int split = -1;
    for (int row = first; row <= last && split < 0; ++row)
        if (grid[row][1] == second)
            split = row;
    if (split < 0) {
        sortByReading(grid, first, last);
        return;
    }
    // Each group sorts by reading on its own: with boys first, rows 0–4 boys and 5–9 girls, rows
    // 0–4 and 5–9 are sorted separately.
    sortByReading(grid, first, split - 1);
    sortByReading(grid, split, last);
}

} // namespace

bool readingGreater(const QString &a, const QString &b)
{
    return bytesGreater(bytesOf(a), bytesOf(b));
}

ClassPlan defaultClassPlan(int classMax)
{
    ClassPlan plan;
    // Every default plan starts as BySex, with the sexes and ranges that setPlanMode gives it.
    setPlanMode(plan, ClassPlan::BySex, classMax);
    return plan;
}

ClassPlans defaultClassPlans(int classMax)
{
    ClassPlans plans;
    plans.fill(defaultClassPlan(classMax));
    return plans;
}

ClassPlans proposedClassPlans(const std::vector<ChangeRow> &rows, int classCount, int classMax)
{
    ClassPlans plans = defaultClassPlans(classMax);
    std::array<int, PlanClasses + 1> boys{};
    std::array<int, PlanClasses + 1> girls{};
    // Counts boys and girls per new class; other sexes and out-of-range classes are not counted.
    for (const ChangeRow &row : rows) {
        const int n = newClassOf(row);
        if (n < 1 || n > PlanClasses)
            continue;
        if (row.sex == boyText)
            ++boys[static_cast<size_t>(n)];
        else if (row.sex == girlText)
            ++girls[static_cast<size_t>(n)];
    }
    for (int c = 1; c <= std::min(classCount, PlanClasses); ++c) {
        ClassPlan &plan = plans[static_cast<size_t>(c)];
        const int b = boys[static_cast<size_t>(c)];
        const int g = girls[static_cast<size_t>(c)];
        // Each range keeps one number at least; a class over ClassMax fits no plan
        // and keeps the default, which the check then names.
        const int fewest = std::max(b, 1);
        // Range 1 must hold at least the boys and must leave room for the girls and for at least
        // one number in range 2.
        const int most = std::min(classMax - g, classMax - 1);
        if (fewest > most)
            continue;
        // The default range 1 size is pulled into those bounds. For example, classMax 40 with 22
        // boys and 15 girls gives bounds 22..25, so a default of 20 becomes 22.
        const int boyCount = std::clamp(plan.end1 - plan.start1 + 1, fewest, most);
        plan.start1 = 1;
        plan.end1 = boyCount;
        // Range 2 starts one past the next multiple of ten above the boys' count: 22 boys give 31
        // to 48, which is 18 numbers, so the two ranges still total classMax.
        plan.start2 = boyCount / 10 * 10 + 11;
        plan.end2 = plan.start2 + (classMax - boyCount) - 1;
    }
    return plans;
}

void setPlanMode(ClassPlan &plan, int mode, int classMax)
{
    // Any mode other than Continuous is taken as BySex.
    plan.mode = mode == ClassPlan::Continuous ? ClassPlan::Continuous : ClassPlan::BySex;
    NumberFillSettings s = asFill(plan);
    setContinuous(s, plan.mode == ClassPlan::Continuous, classMax);
    // BySex resets the sexes to boys first, then girls. Continuous clears sex1, so orderRange
    // sorts by reading alone until a first sex is set. Range 2 is copied only in BySex, so it
    // keeps its old values in Continuous.
    if (plan.mode == ClassPlan::BySex) {
        plan.start2 = s.start2;
        plan.end2 = s.end2;
        plan.sex1 = SexBoy;
        plan.sex2 = SexGirl;
    } else {
        plan.sex1 = 0;
    }
    plan.start1 = s.start1;
    plan.end1 = s.end1;
}

void changePlanStart1(ClassPlan &plan, int value, int classMax)
{
    NumberFillSettings s = asFill(plan);
    changeStart1(s, value, classMax);
    takeRanges(plan, s);
}

void changePlanEnd1(ClassPlan &plan, int value, int classMax)
{
    NumberFillSettings s = asFill(plan);
    changeEnd1(s, value, classMax);
    takeRanges(plan, s);
}

void changePlanStart2(ClassPlan &plan, int value, int classMax)
{
    NumberFillSettings s = asFill(plan);
    changeStart2(s, value, classMax);
    takeRanges(plan, s);
}

void setPlanSex1(ClassPlan &plan, int sex)
{
    plan.sex1 = sex;
    // In BySex, choosing boys or girls for one range gives the other range the opposite sex. Other
    // values, or Continuous mode, leave the partner unchanged; setPlanSex2 mirrors this.
    if (plan.mode == ClassPlan::BySex && (sex == SexBoy || sex == SexGirl))
        plan.sex2 = sex == SexBoy ? SexGirl : SexBoy;
}

void setPlanSex2(ClassPlan &plan, int sex)
{
    plan.sex2 = sex;
    if (plan.mode == ClassPlan::BySex && (sex == SexBoy || sex == SexGirl))
        plan.sex1 = sex == SexBoy ? SexGirl : SexBoy;
}

QString planProblem(const ClassPlans &plans, int classCount, int classMax)
{
    // Only classes 1 to min(classCount, PlanClasses) are checked. The message for the first bad
    // class is returned, or an empty string when there is none.
    for (int c = 1; c <= std::min(classCount, PlanClasses); ++c) {
        const ClassPlan &p = plans[static_cast<size_t>(c)];
        const bool bySex = p.mode == ClassPlan::BySex;
        const int low = bySex ? std::min(p.start1, p.start2) : p.start1;
        const int high = bySex ? std::max(p.end1, p.end2) : p.end1;
        const int size1 = p.end1 - p.start1 + 1;
        const int size2 = bySex ? p.end2 - p.start2 + 1 : 0;
        // Range 2 must start after range 1 ends, even when it would fit wholly below it.
        const bool overlap = bySex && p.start2 <= p.end1;
        if (low < 1 || high > MaxNumber)
            return QStringLiteral(
                       "%1 組の番号が 1～99 に収まりません。番号の範囲を設定し直してください。")
                .arg(FullWidthDigits(c));
        // The sizes must total classMax exactly. For classMax 40, ranges 1–22 and 31–48 give 22 +
        // 18; a continuous plan needs 1–40.
        if (size1 < 0 || size2 < 0 || size1 + size2 != classMax || overlap)
            return QStringLiteral("%1 組の番号の範囲が定員 %2 "
                                  "人と合いません。番号の範囲を設定し直してください。")
                .arg(FullWidthDigits(c))
                .arg(classMax);
    }
    return {};
}

std::vector<ChangeRow> changeRows(const GridModel &table,
                                  const std::vector<std::array<std::int16_t, 2>> &savedCodes)
{
    std::vector<ChangeRow> rows;
    // Table row 0 is not read. Table row r pairs with savedCodes[r − 1], and rows past the end of
    // savedCodes keep ChangeRow's own class codes.
    for (int r = 1; r < table.rowCount(); ++r) {
        ChangeRow row{table.cell(NumberColumn, r), table.cell(SexColumn, r),
                      table.cell(NameColumn, r), table.cell(KanaColumn, r),
                      table.cell(NewClassColumn, r)};
        if (static_cast<size_t>(r - 1) < savedCodes.size()) {
            row.classNo1 = savedCodes[static_cast<size_t>(r - 1)][0];
            row.classNo2 = savedCodes[static_cast<size_t>(r - 1)][1];
        }
        rows.push_back(row);
    }
    return rows;
}

QStringList checkAssignment(const std::vector<ChangeRow> &rows, const ClassPlans &plans,
                            int classCount, int classMax)
{
    QStringList errors;
    std::array<int, PlanClasses + 1> boys{};
    std::array<int, PlanClasses + 1> girls{};
    for (const ChangeRow &row : rows) {
        // A named row without a sex would be left behind without a word.
        if (row.sex != boyText && row.sex != girlText && !row.sex.startsWith(u'転') &&
            !row.name.trimmed().isEmpty())
            errors << QStringLiteral("%1 は氏名がありますが、性（男・女）がありません")
                          .arg(row.number);
        // Only boys and girls are checked for a valid class and counted against it.
        if (row.sex != boyText && row.sex != girlText)
            continue;
        const int n = newClassOf(row);
        if (n <= 0)
            errors << QStringLiteral("%1 で、新クラスが数字以外で入力").arg(row.number);
        else if (n > classCount || n > PlanClasses)
            errors << QStringLiteral("%1 で、新クラスが最大クラス数以上").arg(row.number);
        else
            ++(row.sex == boyText ? boys : girls)[static_cast<size_t>(n)];
    }
    for (int c = 1; c <= PlanClasses; ++c) {
        const size_t i = static_cast<size_t>(c);
        const ClassPlan &plan = plans[i];
        if (boys[i] + girls[i] > classMax) {
            errors << FullWidthDigits(c) + QStringLiteral(" 組が定員オーバー");
            continue;
        }
        if (plan.mode != ClassPlan::BySex)
            continue;
        // Without a first sex, the planned split is half and half, and the girls take the odd
        // place: classMax 35 gives 17 boys and 18 girls.
        int plannedBoys = classMax / 2;
        int plannedGirls = classMax - plannedBoys;
        if (plan.sex1 == SexBoy || plan.sex1 == SexGirl) {
            const int size1 = plan.end1 - plan.start1 + 1;
            const int size2 = plan.end2 - plan.start2 + 1;
            plannedBoys = (plan.sex1 == SexBoy ? size1 : 0) + (plan.sex2 == SexBoy ? size2 : 0);
            plannedGirls = (plan.sex1 == SexGirl ? size1 : 0) + (plan.sex2 == SexGirl ? size2 : 0);
        }
        if (boys[i] > plannedBoys)
            errors << FullWidthDigits(c) + QStringLiteral(" 組男子が予定数オーバー");
        if (girls[i] > plannedGirls)
            errors << FullWidthDigits(c) + QStringLiteral(" 組女子が予定数オーバー");
    }
    if (!errors.isEmpty())
        return errors;
    // Rows the counts above leave out (transferred students in a continuous class)
    // can still find their range full: they are named rather than written over others.
    QList<QStringList> grid(classCount * classMax, QStringList(AssignColumns));
    // Replays assignClasses's placement with the same layout and ranges, advancing only next.
    std::vector<ClassRanges> ranges = layOut(grid, plans, classCount);
    for (const ChangeRow &row : rows) {
        Range *range = rangeFor(row, ranges, plans, classCount);
        if (!range)
            continue;
        if (range->full())
            errors << QStringLiteral("%1 は新クラスの番号に入りきりません").arg(row.number);
        else
            ++range->next;
    }
    return errors;
}

QList<QStringList> assignClasses(const std::vector<ChangeRow> &rows, const ClassPlans &plans,
                                 int classCount, int classMax)
{
    // classCount is limited to the number of plans, and a negative classMax gives an empty grid.
    classCount = std::clamp(classCount, 0, PlanClasses);
    QList<QStringList> grid(classCount * std::max(classMax, 0), QStringList(AssignColumns));
    std::vector<ClassRanges> ranges = layOut(grid, plans, classCount);
    for (const ChangeRow &row : rows) {
        Range *range = rangeFor(row, ranges, plans, classCount);
        // Rows are placed in input order. A row without a range, or whose range is full, is
        // skipped silently.
        if (!range || range->full())
            continue;
        QStringList &target = grid[range->next++];
        target[1] = row.sex;
        // Cut here, where a double-byte character is never split; the sheet's writer
        // cuts at the byte.
        target[2] = cp932::toDisplay(cutToBytes(cp932::fromDisplay(row.name), NameBytes));
        target[3] = cp932::toDisplay(cutToBytes(cp932::fromDisplay(row.kana), KanaBytes));
        target[4] = row.newClass;
        target[5] = QString::number(row.classNo1);
        target[6] = QString::number(row.classNo2);
    }
    for (int c = 1; c <= classCount; ++c) {
        const ClassPlan &plan = plans[static_cast<size_t>(c)];
        orderRange(grid, plan, ranges[static_cast<size_t>(c)].range1);
        if (plan.mode == ClassPlan::BySex)
            orderRange(grid, plan, ranges[static_cast<size_t>(c)].range2);
    }
    return grid;
}

} // namespace roster
