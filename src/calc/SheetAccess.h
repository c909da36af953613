// How the statistics read the score sheet: which slots count, which class a student
// adds to, and what a stored score code means. Every step reads the sheet through
// these, so a value the tables cannot hold is treated the same way in every table.
#pragma once

#include <cstdint>

struct Session;
struct StudentRecord;

namespace sheetaccess {

// Slots of the current grade that the sheet holds; 0 when the grade does not fit the
// sheet (the first pass refuses such a grade with a message).
int slotCount(const Session &session);
// True when the grade's slot count is larger than the sheet.
bool gradeTooLarge(const Session &session);

// Classes of the current grade that have a table row: ClassCount, limited to 0..20.
int classCount(const Session &session);

// The class whose sums the student adds to: the class part of ClassNo, or 0 (no class,
// the whole grade only) when that part is not a class of the grade.
int classIndex(const Session &session, const StudentRecord &student);

// The stored score of subject s in the current test; -9 when the current test number
// is out of range.
int rawScore(const Session &session, const StudentRecord &student, int subject);

// A stored score as the statistics read it: 0..200 a score, -1 absent, and anything
// else (other negatives, values above 200) nothing entered.
int scoreCode(int raw);

// Whether subject s (1..9) belongs to total k (1..3).
bool inTotal(int total, int subject);

} // namespace sheetaccess
