// クラス分け: the plan of every new class (one number range per sex, or one range for
// all), the checks of the typed new classes against it, and the rows of next year's
// roster with each student numbered in the new class by reading.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class GridModel;

namespace roster {

struct ClassPlan
{
    enum Mode { BySex = 0, Continuous = 1 };
    int mode = BySex;
    int start1 = 1;
    int end1 = 25;
    int start2 = 31;
    int end2 = 55;
    // BySex: the sex of each range (1 男, 2 女). Continuous: the order in sex1,
    // 0 reading only, 1 boys first, 2 girls first.
    int sex1 = 1;
    int sex2 = 2;
    bool operator==(const ClassPlan &) const = default;
};

// The 新組 column the roster table gets in class-change mode.
constexpr int NewClassColumn = 4;
constexpr int NewClassWidth = 30;

constexpr int PlanClasses = 20;
// Index 1..20 is new class 1..20; index 0 is unused.
using ClassPlans = std::array<ClassPlan, PlanClasses + 1>;

// Boys 1..ClassMax/2, girls from the next ten on (ClassMax 50: 1–25 and 31–55).
ClassPlan defaultClassPlan(int classMax);
ClassPlans defaultClassPlans(int classMax);

// The dialog's change rules: ranges that together hold ClassMax numbers, range 1
// before range 2, and numbers brought back to 99 where the rules can.
void setPlanMode(ClassPlan &plan, int mode, int classMax);
void changePlanStart1(ClassPlan &plan, int value, int classMax);
void changePlanEnd1(ClassPlan &plan, int value, int classMax);
void changePlanStart2(ClassPlan &plan, int value, int classMax);
// In BySex mode the other range takes the other sex.
void setPlanSex1(ClassPlan &plan, int sex);
void setPlanSex2(ClassPlan &plan, int sex);

// Why the plans of classes 1..classCount cannot be used (a number outside 1..99, or
// ranges that do not hold ClassMax numbers), or empty when they can.
QString planProblem(const ClassPlans &plans, int classCount, int classMax);

// One row of the roster table in class-change mode, with the student's class codes
// of grades 1 and 2 as they were before the change.
struct ChangeRow
{
    QString number;
    QString sex;
    QString name;
    QString kana;
    QString newClass;
    int classNo1 = -9;
    int classNo2 = -9;
};

// Rows 1..rowCount−1 of the roster table (with its 新組 column) and the saved codes
// (index 0 is slot 1).
std::vector<ChangeRow> changeRows(const GridModel &table,
                                  const std::vector<std::array<std::int16_t, 2>> &savedCodes);

// One line per finding: new classes that are not numbers or beyond the class count,
// classes over ClassMax, boys or girls over the plan, and rows that the plan has no
// number left for. Empty when the assignment can run.
QStringList checkAssignment(const std::vector<ChangeRow> &rows, const ClassPlans &plans,
                            int classCount, int classMax);

// The rows of the new grade's sheet (7 columns: new class code, 性, name, reading, new
// class, grade-1 code, grade-2 code), classCount × ClassMax of them, each class in its
// own block and ordered by reading. Assumes checkAssignment found nothing; a row that
// does not fit is never written over another.
QList<QStringList> assignClasses(const std::vector<ChangeRow> &rows, const ClassPlans &plans,
                                 int classCount, int classMax);

// Plans that fit the students going into each class: boys first, then girls from the
// next ten on, as the default plan numbers them, with the boys' range grown or shrunk
// only as far as the class's boys and girls need (the default where it fits).
ClassPlans proposedClassPlans(const std::vector<ChangeRow> &rows, int classCount, int classMax);

// Byte-wise code page 932 order of two readings (kana order for hiragana; full-width
// katakana after hiragana, half-width katakana last, a full-width space first).
bool readingGreater(const QString &a, const QString &b);

} // namespace roster
