#include "calc/SheetAccess.h"

#include "app/Session.h"
#include "calc/Statistics.h"

#include <algorithm>

namespace sheetaccess {

bool gradeTooLarge(const Session &session)
{
    const auto held = static_cast<int>(session.Students.size()) - 1;
    return session.slotCount() > std::min(held, sheet::MaxSlots);
}

int slotCount(const Session &session)
{
    return gradeTooLarge(session) ? 0 : session.slotCount();
}

int classCount(const Session &session)
{
    if (session.EditGrade < 1 || session.EditGrade > 3)
        return 0;
    return std::clamp(session.ClassCount[session.EditGrade], 0, GradeStatistics::MaxClassIndex);
}

int classIndex(const Session &session, const StudentRecord &student)
{
    if (session.EditGrade < 1 || session.EditGrade > 3)
        return 0;
    // An unset ClassNo (-9) has class part 0. A class part above the grade's class
    // count (a student moved to a class that no longer exists) counts for the grade
    // like class 0: were it kept in a class row of its own, the grade averages would
    // leave the score out while ranks, bands and the sums of squares kept it, and the
    // standard deviation would mix two different groups of students.
    const int part = student.ClassNo[session.EditGrade] / 100;
    return part >= 1 && part <= classCount(session) ? part : 0;
}

int rawScore(const Session &session, const StudentRecord &student, int subject)
{
    if (session.TestNo < 1 || session.TestNo > sheet::Tests)
        return sheet::NothingEntered;
    return student.Score[session.TestNo][subject];
}

int scoreCode(int raw)
{
    if (raw == sheet::Absent)
        return raw;
    // The entry form stores any integer typed. The value tables end at 200, so a
    // larger value is read like a blank cell: it is in no total, sum, band or rank.
    if (raw < 0 || raw > stats::MaxScoreValue)
        return sheet::NothingEntered;
    return raw;
}

bool inTotal(int total, int subject)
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
