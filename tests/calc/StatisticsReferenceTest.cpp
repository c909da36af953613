// The engine against the plain reference computation on many small random grades:
// every per-student figure and every grade figure the reports and the JSON output use.
// The grades mix what real sheets hold and what stored files can hold: absences, blank
// cells, untested subjects, 50-point tests, ties, transferred students, empty slots,
// class parts 0 and outside the grade, values the entry form never gives, and level
// tables of 1 to 26 letters.
#include "StatisticsReference.h"

#include "platform/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

// A small fixed generator, so a failing grade is the same on every machine.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    int below(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(n));
    }
    bool chance(int percent) { return below(100) < percent; }
    int between(int low, int high) { return low + below(high - low + 1); }

private:
    std::uint32_t m_state;
};

// How a subject's scores are drawn for one grade.
enum class Kind { Spread, FiftyPoint, Untested, FewValues, AllHundred, Narrow, AboveHundred };

int drawScore(Dice &dice, Kind kind)
{
    switch (kind) {
    case Kind::Spread:
        return dice.between(0, 100);
    case Kind::FiftyPoint:
        return dice.between(0, dice.chance(50) ? 48 : 50);
    case Kind::Untested:
        return -9;
    case Kind::FewValues: {
        static constexpr int values[] = {0, 30, 50, 70, 100};
        return values[dice.below(5)];
    }
    case Kind::AllHundred:
        return dice.chance(95) ? 100 : 99;
    case Kind::Narrow:
        return dice.between(60, 61);
    case Kind::AboveHundred:
        return dice.between(80, 200);
    }
    return -9;
}

// A cell as stored: mostly the subject's score, sometimes absent, blank or a value the
// statistics read as nothing entered.
int drawCell(Dice &dice, Kind kind)
{
    const int roll = dice.below(100);
    if (kind == Kind::Untested)
        return -9;
    if (roll < 6)
        return -1;
    if (roll < 10)
        return -9;
    if (roll == 10) {
        static constexpr int odd[] = {-2, -32768, 201, 300, 32767};
        return odd[dice.below(5)];
    }
    return drawScore(dice, kind);
}

int drawSex(Dice &dice)
{
    static constexpr int codes[] = {0, 1, 0, 1, 0, 1, 10, 11, -9, -1, 5};
    return codes[dice.below(11)];
}

int drawClassNo(Dice &dice, int ownClass, int classes, int number)
{
    const int roll = dice.below(100);
    if (roll < 80)
        return ownClass * 100 + number;
    if (roll < 86)
        return -9; // unset: class part 0
    if (roll < 90)
        return dice.between(0, 99); // class part 0
    if (roll < 96)
        return dice.between(classes + 1, 20) * 100 + number; // a class the grade lacks
    return dice.chance(50) ? 2150 : -150;
}

std::vector<std::int32_t> drawLevelTable(Dice &dice)
{
    const int roll = dice.below(10);
    if (roll < 4)
        return {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    if (roll == 4)
        return {100};
    const int levels = roll == 5 ? 26 : dice.between(1, 26);
    std::vector<std::int32_t> bounds;
    for (int i = 0; i < levels - 1; ++i)
        bounds.push_back(dice.between(0, 100));
    if (roll != 6)
        std::sort(bounds.begin(), bounds.end()); // roll 6: a table typed out of order
    bounds.push_back(roll == 7 ? dice.between(50, 99) : 100);
    return bounds;
}

struct RandomGrade
{
    std::unique_ptr<Session> session = std::make_unique<Session>();
    bool withDeviation = true;
};

RandomGrade drawGrade(std::uint32_t seed)
{
    Dice dice(seed);
    RandomGrade result;
    Session &session = *result.session;
    session.EditGrade = static_cast<std::uint8_t>(dice.between(1, 3));
    session.TestNo = dice.between(1, 15);
    const int classes = dice.between(1, 4);
    session.ClassCount[session.EditGrade] = classes;
    session.ClassMax = dice.between(5, 30);
    session.LevelBound = drawLevelTable(dice);
    session.LevelCount = static_cast<int>(session.LevelBound.size());
    result.withDeviation = dice.chance(75);

    std::array<Kind, 10> kinds{};
    for (int s = 1; s <= 9; ++s) {
        const int roll = dice.below(100);
        kinds[s] = roll < 45   ? Kind::Spread
                   : roll < 58 ? Kind::FiftyPoint
                   : roll < 68 ? Kind::Untested
                   : roll < 80 ? Kind::FewValues
                   : roll < 88 ? Kind::AllHundred
                   : roll < 95 ? Kind::Narrow
                               : Kind::AboveHundred;
    }
    if (dice.chance(5)) // no three-subject score: the run stops
        kinds[1] = kinds[3] = kinds[5] = Kind::Untested;

    const int lastSlot = classes * session.ClassMax;
    for (int slot = 1; slot <= lastSlot; ++slot) {
        StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        student = StudentRecord::empty();
        student.Sex = static_cast<std::int8_t>(drawSex(dice));
        const int ownClass = (slot - 1) / session.ClassMax + 1;
        const int number = (slot - 1) % session.ClassMax + 1;
        for (int grade = 1; grade <= 3; ++grade)
            student.ClassNo[grade] = static_cast<std::int16_t>(dice.between(-9, 2000));
        student.ClassNo[session.EditGrade] =
            static_cast<std::int16_t>(drawClassNo(dice, ownClass, classes, number));
        // Other tests hold other scores, so reading the wrong test shows.
        for (int test = 1; test <= sheet::Tests; ++test) {
            for (int s = 1; s <= 9; ++s)
                student.Score[test][s] = static_cast<std::int16_t>(dice.between(-9, 100));
        }
        const bool blankStudent = dice.chance(5);
        for (int s = 1; s <= 9; ++s)
            student.Score[session.TestNo][s] =
                static_cast<std::int16_t>(blankStudent ? -9 : drawCell(dice, kinds[s]));
    }
    return result;
}

// Compares two figures of the same shape element by element and writes each difference
// with its index, counting array positions from `first` at the outermost level.
class Differences
{
public:
    template <typename T>
    void compare(const std::string &name, const T &engine, const T &reference, size_t first = 0)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            if (engine != reference && ++m_count <= 30)
                m_text << "  " << name << ": engine " << +engine << ", reference " << +reference
                       << '\n';
        } else {
            for (size_t i = first; i < engine.size(); ++i)
                compare(name + '[' + std::to_string(i) + ']', engine[i], reference[i]);
        }
    }
    bool none() const { return m_count == 0; }
    std::string text() const { return m_text.str(); }

private:
    int m_count = 0;
    std::ostringstream m_text;
};

void compareGrade(Differences &d, const GradeStatistics &e, const GradeStatistics &r)
{
    d.compare("maxScore", e.maxScore, r.maxScore, 1);
    d.compare("minScore", e.minScore, r.minScore, 1);
    d.compare("sum", e.sum, r.sum, 1);
    d.compare("count", e.count, r.count, 1);
    d.compare("sumOfSquares", e.sumOfSquares, r.sumOfSquares, 1);
    d.compare("average", e.average, r.average, 1);
    d.compare("standardDeviation", e.standardDeviation, r.standardDeviation, 1);
    d.compare("averageTotal3", e.averageTotal3, r.averageTotal3);
    d.compare("averageTotal5", e.averageTotal5, r.averageTotal5);
    d.compare("band", e.band, r.band, 1);
    d.compare("fullMarks", e.fullMarks, r.fullMarks, 1);
    d.compare("bandWidth", e.bandWidth, r.bandWidth, 1);
    d.compare("validTotalCount", e.validTotalCount, r.validTotalCount, 1);
    d.compare("nineSubjectCount", e.nineSubjectCount, r.nineSubjectCount);
}

void compareStudent(Differences &d, const Session &session, int slot,
                    const reference::StudentFigures &r)
{
    const StudentRecord &e = session.Students[static_cast<size_t>(slot)];
    const std::string at = "slot " + std::to_string(slot) + ' ';
    d.compare(at + "deviation", e.deviation, r.deviation, 1);
    d.compare(at + "total", e.total, r.total, 1);
    d.compare(at + "totalRank", e.totalRank, r.totalRank, 1);
    d.compare(at + "subjectRank", e.subjectRank, r.subjectRank, 1);
    d.compare(at + "subjectLevel", e.subjectLevel, r.subjectLevel, 1);
    d.compare(at + "totalLevel", e.totalLevel, r.totalLevel, 1);
    d.compare(at + "excluded", IsStudentExcluded(session, slot), r.excluded);
    d.compare(at + "noScores", HasNoScoresInCurrentTest(session, slot), r.noScores);
}

bool runStepByStep(Session &session, GradeStatistics &stats, Prompter &prompter, bool withDeviation)
{
    ResetStatistics(session, stats);
    if (!AccumulateScores(session, stats, prompter) || !RankAndAverage(session, stats, prompter))
        return false;
    if (withDeviation && !ComputeDeviationValues(session, stats, prompter))
        return false;
    ComputeRelativeLevels(session, stats);
    return true;
}

} // namespace

TEST(StatisticsReference, EngineAgreesOnRandomGrades)
{
    int stopped = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomGrade grade = drawGrade(seed);
        const Session &session = *grade.session;
        const reference::Result expected = reference::compute(session, grade.withDeviation);

        auto stats = std::make_unique<GradeStatistics>();
        ScriptedPrompter prompter;
        // A whole run walks the sheet once for the later steps; the report dialog's
        // calling order of the single steps must give the same figures.
        const bool stepByStep = seed % 3 == 0;
        const bool ok = stepByStep
                            ? runStepByStep(*grade.session, *stats, prompter, grade.withDeviation)
                            : RunStatistics(*grade.session, *stats, prompter, grade.withDeviation);

        ASSERT_EQ(ok, expected.ok)
            << "seed " << seed << ": " << prompter.transcript().toStdString();
        if (!ok) {
            ++stopped;
            EXPECT_EQ(prompter.messages, QStringList{expected.message}) << "seed " << seed;
            continue;
        }
        EXPECT_TRUE(prompter.shown.isEmpty()) << "seed " << seed;
        Differences d;
        compareGrade(d, *stats, *expected.grade);
        for (int slot = 1; slot <= session.slotCount(); ++slot)
            compareStudent(d, session, slot, expected.students[static_cast<size_t>(slot)]);
        EXPECT_TRUE(d.none()) << "seed " << seed << (stepByStep ? ", step by step" : "")
                              << " (grade " << int{session.EditGrade} << ", test " << session.TestNo
                              << ", " << session.ClassCount[session.EditGrade] << " × "
                              << session.ClassMax << ")\n"
                              << d.text();
    }
    // The stopping case is drawn too, but must stay the exception.
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 60);
}
