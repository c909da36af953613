/*
 * Builds a grade in memory whose figures come out the same on every run, and writes it to disk in
 * the program's own formats. SampleGradeSession fills a Session, WriteSampleGrade points that
 * session at a data folder, and WriteGradeFiles writes the class data and then the score file.
 * Each of these reports a failure as a gtest failure.
 */
#include "support/SampleGrade.h"
#include "data/Helpers.h"
#include "data/Passwords.h"
#include "data/ScoreFile.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

Session SampleGradeSession(const SampleGradeShape &shape)
{
    // The lists are indexed modulo their lengths, 7 and 6, so names repeat but always stay in
    // range.
    static const char *const family[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本"};
    static const char *const given[] = {"花子", "一郎", "美咲", "翔太", "陽菜", "大輝"};
    Session s;
    s.EditYear = shape.year;
    s.EditGrade = static_cast<std::uint8_t>(shape.grade);
    s.TestNo = 1;
    s.ClassMax = shape.classMax;
    s.ClassCount[static_cast<size_t>(shape.grade)] = shape.classes;
    // Slots 0 to sheet::MaxSlots all start empty, so the vector is indexed directly by the 1-based
    // slot number.
    s.Students.assign(static_cast<size_t>(sheet::MaxSlots + 1), StudentRecord::empty());
    for (int c = 1; c <= shape.classes; ++c) {
        s.TeacherName[static_cast<size_t>(shape.grade)][static_cast<size_t>(c)] =
            cp932::bytesOf(family[c % 7]) + cp932::bytesOf("　") + cp932::bytesOf("先生");
        for (int k = 1; k <= shape.studentsPerClass && k <= shape.classMax; ++k) {
            // Class c owns slots (c-1)*classMax+1 to c*classMax. With classMax 10, the third
            // student of class 2 is slot 13 and gets ClassNo 203. The k <= classMax bound keeps a
            // class from spilling into the next one.
            const int slot = (c - 1) * shape.classMax + k;
            StudentRecord &r = s.Students[static_cast<size_t>(slot)];
            r.Sex = static_cast<std::int8_t>(k % 2);
            r.ClassNo[static_cast<size_t>(shape.grade)] = static_cast<std::int16_t>(c * 100 + k);
            r.Name = ShortString<20>::padded(cp932::bytesOf(family[slot % 7]) +
                                             cp932::bytesOf(given[slot % 6]));
            for (int subject = 1; subject <= sheet::Subjects; ++subject)
                r.Score[1][static_cast<size_t>(subject)] =
                    static_cast<std::int16_t>((slot * 37 + subject * 11) % 61 + 40);
            // This runs after the subject loop, so the absence replaces the score computed for
            // subject 5.
            if (k == 2)
                r.Score[1][5] = sheet::Absent;
        }
    }
    return s;
}

bool WriteSampleGrade(const QString &dataDir, const SampleGradeShape &shape,
                      const QString &password)
{
    Session s = SampleGradeSession(shape);
    s.DataPath = WithSlash(dataDir);
    return WriteGradeFiles(s, password);
}

bool WriteGradeFiles(Session &s, const QString &password)
{
    ScriptedPrompter prompter;
    // The year folder is named like "2025年" directly under DataPath, which WithSlash has ended
    // with a separator.
    if (!QDir().mkpath(s.DataPath + QString::number(s.EditYear) + QStringLiteral("年"))) {
        ADD_FAILURE() << "cannot make the year folder";
        return false;
    }
    if (!WriteClassData(s, prompter, s.EditYear)) {
        ADD_FAILURE() << prompter.transcript().toStdString();
        return false;
    }
    BuildScorePath(s);
    QDir().mkpath(s.GradePath);
    QFile file(ScoreFilePath(s));
    const auto owner = PasswordCode(password);
    // A password with no code is treated like an unwritable file. The check short-circuits, so the
    // file is then never opened.
    if (!owner || !file.open(QIODevice::WriteOnly) ||
        !scorefile::write(file, s.Students, s.slotCount(), *owner)) {
        ADD_FAILURE() << "cannot write the score file " << ScoreFilePath(s).toStdString();
        return false;
    }
    return true;
}
