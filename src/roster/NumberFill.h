// 番号埋込: class codes and sexes written into the roster table of a grade that is not
// numbered yet, class by class, following the school's numbering pattern (boys and
// girls in two number ranges, or one continuous range), and the rules that keep the
// number fill dialog's ranges consistent while the teacher changes them.
#pragma once

#include <QString>

class GridModel;

namespace roster {

struct NumberFillSettings
{
    bool continuous = false; // 連続; otherwise 不連続(男女別)
    int start1 = 1;
    int end1 = 25;
    QString sex1; // "男", "女" or "　" (無し)
    int start2 = 31;
    int end2 = 55;
    QString sex2;
    int firstClass = 1;
    int lastClass = 1;
    bool operator==(const NumberFillSettings &) const = default;
};

constexpr int MaxNumber = 99;

// Boys 1..ClassMax/2, girls from the next ten on, all classes of the grade
// (ClassMax 50: 1–25 and 31–55).
NumberFillSettings defaultNumberFill(int classMax, int classCount);
// Switches to 連続 (1..ClassMax, no sex) or back to the two default ranges.
void setContinuous(NumberFillSettings &settings, bool continuous, int classMax);

// The change rules: each keeps range 1 before range 2, the two ranges at ClassMax
// numbers together, and no number above 99.
void changeStart1(NumberFillSettings &settings, int value, int classMax);
void changeEnd1(NumberFillSettings &settings, int value, int classMax);
void changeStart2(NumberFillSettings &settings, int value, int classMax);
void changeFirstClass(NumberFillSettings &settings, int value);
void changeLastClass(NumberFillSettings &settings, int value);
// start2 + (ClassMax − size of range 1) − 1.
int derivedEnd2(const NumberFillSettings &settings, int classMax);

// Why the ranges cannot number every class (a number outside 1..99, or ranges that do
// not hold ClassMax numbers), or empty when they can; the fill is refused then.
QString numberFillProblem(const NumberFillSettings &settings, int classMax);

// Writes 番号 and 性 of the rows of classes firstClass..lastClass. A row that holds a
// student (a name or a reading) is never changed: its number is skipped. Every class
// writes only inside its own block of ClassMax rows, and numbers outside 1..99 are
// never written.
void applyNumberFill(GridModel &table, const NumberFillSettings &settings, int classMax);

} // namespace roster
