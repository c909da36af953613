// The number ranges of a class: 番号埋込 and クラス分け keep them by the same rules, so
// one table of changes runs through both.
#include "roster/ClassAssignment.h"
#include "roster/NumberFill.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace roster;

namespace {

enum class Change { Start1, End1, Start2, Continuous, BySex };

constexpr int Any = -100; // a figure the step leaves to other tests

struct Step
{
    Change change;
    int value;
    std::array<int, 4> expected; // start1, end1, start2, end2
};

struct Changes
{
    const char *what;
    int classMax;
    std::array<int, 4> defaults;
    std::vector<Step> steps;
};

void apply(NumberFillSettings &s, const Step &step, int classMax)
{
    switch (step.change) {
    case Change::Start1:
        changeStart1(s, step.value, classMax);
        break;
    case Change::End1:
        changeEnd1(s, step.value, classMax);
        break;
    case Change::Start2:
        changeStart2(s, step.value, classMax);
        break;
    case Change::Continuous:
        setContinuous(s, true, classMax);
        break;
    case Change::BySex:
        setContinuous(s, false, classMax);
        break;
    }
}

void apply(ClassPlan &p, const Step &step, int classMax)
{
    switch (step.change) {
    case Change::Start1:
        changePlanStart1(p, step.value, classMax);
        break;
    case Change::End1:
        changePlanEnd1(p, step.value, classMax);
        break;
    case Change::Start2:
        changePlanStart2(p, step.value, classMax);
        break;
    case Change::Continuous:
        setPlanMode(p, ClassPlan::Continuous, classMax);
        break;
    case Change::BySex:
        setPlanMode(p, ClassPlan::BySex, classMax);
        break;
    }
}

template <typename Ranges> void follow(Ranges ranges, const Changes &run)
{
    EXPECT_EQ((std::array{ranges.start1, ranges.end1, ranges.start2, ranges.end2}), run.defaults);
    for (const Step &step : run.steps) {
        apply(ranges, step, run.classMax);
        const std::array<int, 4> got = {ranges.start1, ranges.end1, ranges.start2, ranges.end2};
        for (size_t i = 0; i < got.size(); ++i) {
            if (step.expected[i] != Any) {
                EXPECT_EQ(got[i], step.expected[i])
                    << "field " << i << " after the change to " << step.value;
            }
        }
    }
}

// Worked out from the rules: by sex, range 1 stays before range 2 and the two hold
// ClassMax numbers together; range 2 ends at 99 at most (after a change of its start,
// that start becomes 99 − (end1 − start1); after a change of end1, range 2 ends at 99
// and end1 gives way); in one range, the range holds ClassMax numbers.
TEST(NumberRanges, NumberFillAndClassPlansFollowTheSameRules)
{
    const Changes runs[] = {
        {"fifty, range 1 moved",
         50,
         {1, 25, 31, 55},
         {
             {Change::End1, 20, {1, 20, 31, 60}},
             {Change::End1, 40, {1, 30, 31, 50}},   // at or above start2: one below it
             {Change::Start2, 10, {1, 30, 31, 50}}, // at or below end1: one above it
             {Change::Start2, 90, {1, 30, 70, 89}}, // end2 would be 109: 99 − 29
         }},
        {"fifty, range 2 at the top",
         50,
         {1, 25, 31, 55},
         {
             {Change::Start2, 80, {1, 25, 75, 99}}, // end2 would be 104: 99 − 24
             {Change::End1, 5, {1, 25, 75, 99}},    // end2 would be 119: held at 99
             {Change::Start1, 60, {25, 25, Any, Any}},
             {Change::Continuous, 0, {1, 50, Any, Any}},
             {Change::Start1, 3, {3, 52, Any, Any}},
             {Change::End1, 30, {1, 50, Any, Any}}, // raised to ClassMax, start1 follows
         }},
        {"forty, one range and back",
         40,
         {1, 20, 31, 50},
         {
             {Change::Continuous, 0, {1, 40, Any, Any}},
             {Change::Start1, 5, {5, 44, Any, Any}},
             {Change::End1, 30, {1, 40, Any, Any}},
             {Change::BySex, 0, {1, 20, 31, 50}},
             {Change::End1, 35, {1, 30, 31, 40}},
         }},
    };
    for (const Changes &run : runs) {
        SCOPED_TRACE(run.what);
        {
            SCOPED_TRACE("番号埋込");
            follow(defaultNumberFill(run.classMax, 3), run);
        }
        {
            SCOPED_TRACE("クラス分け");
            follow(defaultClassPlan(run.classMax), run);
        }
    }
}

} // namespace
