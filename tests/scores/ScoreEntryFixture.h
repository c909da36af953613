// A small grade in a temporary data folder for the score entry tests: a few classes
// with students in chosen slots, written to a real score file owned by the login.
#pragma once

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

namespace entryfixture {

constexpr int Owner = 4321;

struct Grade
{
    TempDir dir;
    Session session;
    ScriptedPrompter prompter;

    explicit Grade(int classes = 3, int classMax = 4)
    {
        session.DataPath = dir.slashed();
        session.EditYear = 2007;
        session.EditGrade = 1;
        session.ClassMax = classMax;
        session.ClassCount = {0, classes, classes, classes};
        session.LoginCode = Owner;
        session.LoginAltCode = 99;
        session.LoginSlot = -1;
        resetSheetConfig(session);
        for (auto &record : session.Students)
            record = StudentRecord::empty();
        BuildScorePath(session);
    }

    StudentRecord &student(int slot) { return session.Students[static_cast<size_t>(slot)]; }

    // A student in `slot` numbered by class and position, with scores of test 1.
    void addStudent(int slot, int sex, const char *name, std::initializer_list<int> scores = {})
    {
        StudentRecord &r = student(slot);
        r.Sex = static_cast<std::int8_t>(sex);
        const int classNo = (slot - 1) / session.ClassMax + 1;
        const int position = (slot - 1) % session.ClassMax + 1;
        r.ClassNo[1] = static_cast<std::int16_t>(classNo * 100 + position);
        r.Name = ShortString<20>::padded(cp932::bytesOf(name));
        int s = 1;
        for (int score : scores)
            r.Score[1][static_cast<size_t>(s++)] = static_cast<std::int16_t>(score);
    }

    // Number codes for every slot, students or not, as the roster leaves them.
    void numberAllSlots()
    {
        for (int slot = 1; slot <= session.slotCount(); ++slot)
            student(slot).ClassNo[1] = static_cast<std::int16_t>(
                ((slot - 1) / session.ClassMax + 1) * 100 + (slot - 1) % session.ClassMax + 1);
    }

    QString filePath() const { return session.GradePath + session.ScoreFileName; }

    // Writes the sheet in memory as the grade's file; `owner` -1 leaves it unowned.
    void writeFile(int owner = Owner)
    {
        QDir().mkpath(session.GradePath);
        QByteArray bytes;
        for (int slot = 1; slot <= session.slotCount(); ++slot)
            bytes += scorefile::encodeRecord(session.Students[static_cast<size_t>(slot)]);
        QByteArray trailer(12, '\xFF');
        if (owner != -1) {
            const QByteArray digits = QByteArray::number(owner);
            trailer.replace(0, digits.size(), digits);
        }
        QFile file(filePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes + trailer);
    }

    QByteArray fileBytes() const
    {
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    StudentRecord recordOnDisk(int slot) const
    {
        return scorefile::decodeRecord(
            QByteArrayView(fileBytes())
                .sliced((slot - 1) * scorefile::RecordSize, scorefile::RecordSize));
    }

    QByteArray trailerOnDisk() const { return fileBytes().right(12); }
};

} // namespace entryfixture
