// The grades the benchmarks work on: the largest the sheet holds, 20 classes of 50.
// Header-only: every bench/*.cpp is a program of its own.
#pragma once

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"

#include <QTemporaryDir>

namespace bench {

constexpr int Classes = 20;
constexpr int ClassMax = 50;

// Grade 1 in memory with test 1 current: every slot a student at its class and place
// ("1301" is class 13, place 1), boys and girls in turn, nothing entered yet.
inline Session fullGradeInMemory()
{
    Session session;
    session.EditGrade = 1;
    session.TestNo = 1;
    session.ClassCount[1] = Classes;
    session.ClassMax = ClassMax;
    session.Students.assign(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= Classes * ClassMax; ++slot) {
        StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        student.Sex = static_cast<std::int8_t>(slot % 2);
        student.ClassNo[1] = static_cast<std::int16_t>(((slot - 1) / ClassMax + 1) * 100 +
                                                       (slot - 1) % ClassMax + 1);
    }
    return session;
}

// Grade 1 of 2007 in a temporary data folder: every slot filled with scores of all 15
// tests, and the score file written, owned by one password and opened by it.
struct FullGradeOnDisk
{
    QTemporaryDir dir;
    Session session;
    ScriptedPrompter prompter;

    FullGradeOnDisk()
    {
        session.DataPath = dir.path() + QLatin1Char('/');
        session.EditYear = 2007;
        session.EditGrade = 1;
        session.ClassCount = {0, Classes, Classes, Classes};
        session.ClassMax = ClassMax;
        session.LoginCode = 95556;
        BuildScorePath(session);
        prompter.defaultAnswer = Prompter::Answer::Yes;
        OpenScoreFile(session, prompter, u"score"); // creates the empty file
        for (int slot = 1; slot <= sheet::MaxSlots; ++slot) {
            StudentRecord &record = session.Students[static_cast<size_t>(slot)];
            record.Sex = static_cast<std::int8_t>(slot % 2);
            record.ClassNo[1] = static_cast<std::int16_t>((slot - 1) / ClassMax * 100 + 101);
            for (int test = 1; test <= sheet::Tests; ++test)
                for (int subject = 1; subject <= sheet::Subjects; ++subject)
                    record.Score[static_cast<size_t>(test)][static_cast<size_t>(subject)] =
                        static_cast<std::int16_t>((slot + test * subject) % 101);
        }
        session.FileCode = session.LoginCode;
        session.ScoreAccess = true;
        session.ScoreChanged = true;
        WriteScoreFile(session, prompter);
        prompter.shown.clear(); // the question that created the file
    }
};

} // namespace bench
