// A made-up school year for trying the program out, for tests and for pictures: three
// grades of named students with scores in the first three tests, written through the
// program's own writers. The same shape always gives the same files, byte for byte.
#pragma once

#include <cstdint>

struct Session;
class Prompter;

namespace sample {
constexpr int StudentsPerClass = 35;
constexpr int SlotsPerClass = 40;
constexpr int MaxStudents = 700; // 20 classes of 35
constexpr int ScoredTests = 3;
// The guest's login has code -1, which a score file's trailer keeps for "no owner",
// and alternate code 0: a file owned by 0 opens for the guest without a password.
constexpr std::int32_t OwnerCode = 0;
// In this test one subject was left out.
constexpr int UntestedTest = 3;
constexpr int UntestedSubject = 7; // 美術
} // namespace sample

struct SampleYearShape
{
    int year = 2025;
    int studentsPerGrade = 105;
    std::uint32_t seed = 1;
};

// Classes a grade of `students` gets: as many classes of at most 35 as needed.
int SampleClassCount(int students);

// Writes the year into session.DataPath: class.dat with homeroom teachers, and for each
// grade sheet.dat and a score file owned by the guest. The year must not hold data yet
// (the caller checks). The session ends on grade 1 of the new year. False when a
// step fails; the prompter then holds the program's message.
bool WriteSampleYear(Session &session, Prompter &prompter, const SampleYearShape &shape);
