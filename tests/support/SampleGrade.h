// A small grade with students and scores for report tests: in a session, or written
// into a data folder as the program keeps it (class.dat and the score file).
#pragma once

#include "data/Session.h"

#include <QString>

struct SampleGradeShape
{
    int year = 2025;
    int grade = 1;
    int classes = 3;
    int classMax = 10;
    int studentsPerClass = 8; // the first places of each class hold students
};

// Scores of test 1 follow the slot number, so every run gives the same figures; the
// second student of each class is absent in 英語.
Session SampleGradeSession(const SampleGradeShape &shape);

// Writes class.dat and the score file, owned by `password`, under `dataDir`.
// False (with a gtest failure) when a file cannot be written.
bool WriteSampleGrade(const QString &dataDir, const SampleGradeShape &shape,
                      const QString &password);

// Writes the class.dat of the session's year and the score file of its grade, owned by
// `password`, below its DataPath; sets GradePath and ScoreFileName on the way. False
// (with a gtest failure) when a file cannot be written.
bool WriteGradeFiles(Session &session, const QString &password);
