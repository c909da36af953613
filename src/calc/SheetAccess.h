// How the statistics read the score sheet: which slots count, which class a student
// adds to, and what a stored score code means. Every step reads the sheet through
// these, so a value the tables cannot hold is treated the same way in every table.
// The per-score helpers are inline: each run calls them for every score several times.
#pragma once

#include "calc/Statistics.h"
#include "data/Session.h"

namespace sheetaccess {

// Slots of the current grade that the sheet holds; 0 when the grade does not fit the
// sheet (the first pass refuses such a grade with a message).
int slotCount(const Session &session);
// True when the grade's slot count is larger than the sheet.
bool gradeTooLarge(const Session &session);

// Classes of the current grade that have a table row: ClassCount, limited to 0..20.
int classCount(const Session &session);

// The helpers below take the grade and test numbers as values: each pass reads them
// from the session once, since its stores into the sheet's 32-bit fields could alias
// the session's own and would make every student re-read them.

// The class whose sums the student adds to: the class part of ClassNo, or 0 (no class,
// the whole grade only) when that part is not a class 1..`classes` of the grade.
inline int classIndex(int grade, const StudentRecord &student, int classes)
{
    if (grade < 1 || grade > 3)
        return 0;
    // An unset ClassNo (-9) has class part 0. A class part above the grade's class
    // count (a student moved to a class that no longer exists) counts for the grade
    // like class 0: were it kept in a class row of its own, the grade averages would
    // leave the score out while ranks, bands and the sums of squares kept it, and the
    // standard deviation would mix two different groups of students.
    const int part = student.ClassNo[static_cast<size_t>(grade)] / 100;
    return part >= 1 && part <= classes ? part : 0;
}

// The stored scores of test `test`, or nothing when the test number is out of range
// (every score then reads as nothing entered).
inline const std::array<std::int16_t, sheet::Subjects + 1> *
currentScores(int test, const StudentRecord &student)
{
    if (test < 1 || test > sheet::Tests)
        return nullptr;
    return &student.Score[static_cast<size_t>(test)];
}

// A stored score as the statistics read it: 0..200 a score, -1 absent, and anything
// else (other negatives, values above 200) nothing entered. The entry form stores any
// integer typed, and the value tables end at 200, so a larger value is read like a
// blank cell: it is in no total, sum, band or rank.
inline int scoreCode(int raw)
{
    if (raw >= 0 && raw <= stats::MaxScoreValue)
        return raw;
    return raw == sheet::Absent ? sheet::Absent : sheet::NothingEntered;
}

// The nine score codes of the current test; index 0 unused. Codes are -9..200.
using Codes = std::array<std::int16_t, sheet::Subjects + 1>;
// Written in place: the statistics read the codes back one by one right away, and a
// copy of a returned array would be read back in wide pieces and stall the processor.
inline void readScoreCodes(int test, const StudentRecord &student, Codes &codes)
{
    const auto *scores = currentScores(test, student);
    codes[0] = 0;
    for (int s = 1; s <= sheet::Subjects; ++s)
        codes[s] =
            static_cast<std::int16_t>(scores ? scoreCode((*scores)[s]) : sheet::NothingEntered);
}
inline Codes scoreCodes(int test, const StudentRecord &student)
{
    Codes codes;
    readScoreCodes(test, student, codes);
    return codes;
}

// Whether subject s (1..9) belongs to total k (1..3): 国語, 数学, 英語; the first
// five; all nine.
inline bool inTotal(int total, int subject)
{
    switch (total) {
    case 1:
        return subject == 1 || subject == 3 || subject == 5;
    case 2:
        return subject <= 5;
    default:
        return true;
    }
}

} // namespace sheetaccess
