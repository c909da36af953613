// A small grade built in memory for the statistics tests: a session with empty slots,
// students placed by slot with the nine scores of test 1, and one run's results.
#pragma once

#include "calc/Statistics.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"

#include <array>
#include <memory>

namespace grade {

constexpr int Blank = -9;  // nothing entered
constexpr int Absent = -1; // 欠
constexpr int Boy = 0, Girl = 1, TransferredBoy = 10, TransferredGirl = 11;
using Scores = std::array<int, 9>; // 国語 社会 数学 理科 英語 音楽 美術 保体 技家

// Only the given subjects scored, the rest blank.
inline Scores only(std::initializer_list<std::pair<int, int>> subjectScores)
{
    Scores scores;
    scores.fill(Blank);
    for (auto [subject, score] : subjectScores)
        scores[static_cast<size_t>(subject - 1)] = score;
    return scores;
}

class Grade
{
public:
    Grade(int classes, int perClass)
    {
        session.EditGrade = 1;
        session.ClassCount[1] = classes;
        session.ClassMax = perClass;
        session.TestNo = 1;
        for (StudentRecord &student : session.Students)
            student = StudentRecord::empty();
    }

    // A student in `slot`; the class code defaults to the class the slot belongs to.
    Grade &student(int slot, int sex, const Scores &scores, int classNo = -1)
    {
        StudentRecord &s = session.Students[static_cast<size_t>(slot)];
        s.Sex = static_cast<std::int8_t>(sex);
        const int ownClass = (slot - 1) / session.ClassMax + 1;
        s.ClassNo[1] = static_cast<std::int16_t>(
            classNo != -1 ? classNo : ownClass * 100 + (slot - 1) % session.ClassMax + 1);
        for (int subject = 1; subject <= 9; ++subject)
            s.Score[1][subject] =
                static_cast<std::int16_t>(scores[static_cast<size_t>(subject - 1)]);
        return *this;
    }

    bool run(bool withDeviation = true)
    {
        return RunStatistics(session, *stats, prompter, withDeviation);
    }

    const StudentRecord &at(int slot) const { return session.Students[static_cast<size_t>(slot)]; }

    Session session;
    // Large: kept on the heap.
    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    ScriptedPrompter prompter;
};

// Fixed-point figures written as decimals in the tests: fixed(71.4) is 714000.
constexpr FixedPoint fixed(double value)
{
    return static_cast<FixedPoint>(value * 10000 + (value < 0 ? -0.5 : 0.5));
}

} // namespace grade
