// Score files assembled byte by byte from the record layout, independent of the
// program's own encoder, and a session set up in a temporary data folder.
#pragma once

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <functional>

namespace fixture {

inline QByteArray be16(int value)
{
    QByteArray bytes;
    bytes += static_cast<char>((value >> 8) & 0xFF);
    bytes += static_cast<char>(value & 0xFF);
    return bytes;
}

inline QByteArray padded(QByteArray text, int size)
{
    text = text.left(size);
    return text + QByteArray(size - text.size(), ' ');
}

// One 350-byte record: sex, three class codes, name (20), kana (40), the 135 scores
// test by test, 13 bytes 0xFF.
inline QByteArray record(int sex, int class1, int class2, int class3, const QByteArray &name,
                         const QByteArray &kana, const std::function<int(int, int)> &score)
{
    QByteArray bytes;
    bytes += static_cast<char>(sex);
    bytes += be16(class1) + be16(class2) + be16(class3);
    bytes += padded(name, 20) + padded(kana, 40);
    for (int test = 1; test <= 15; ++test)
        for (int subject = 1; subject <= 9; ++subject)
            bytes += be16(score(test, subject));
    bytes += QByteArray(13, '\xFF');
    return bytes;
}

inline QByteArray emptyRecord()
{
    return record(-9, -9, -9, -9, {}, {}, [](int, int) { return -9; });
}

// The owner digits followed by 0xFF up to `size` bytes.
inline QByteArray trailer(const QByteArray &digits = {}, int size = 12)
{
    return digits + QByteArray(size - digits.size(), '\xFF');
}

inline QByteArray emptyFile(int records)
{
    return emptyRecord().repeated(records) + trailer();
}

// Byte offset of one score inside a file.
inline qsizetype scoreOffset(int slot, int test, int subject)
{
    return qsizetype(slot - 1) * 350 + 67 + 18 * (test - 1) + 2 * (subject - 1);
}

// A logged-in session of year 2007 in a temporary data folder, `classes` classes of
// `perClass` slots in `grade`, with the score path built.
struct Grade
{
    TempDir dir;
    Session session;
    ScriptedPrompter prompter;

    explicit Grade(int grade = 2, int classes = 1, int perClass = 3)
    {
        session.DataPath = dir.slashed();
        session.EditYear = 2007;
        session.EditGrade = static_cast<std::uint8_t>(grade);
        session.ClassCount = {0, classes, classes, classes};
        session.ClassMax = perClass;
        session.LoginCode = 95556;
        session.LoginAltCode = 63669;
        session.LoginSlot = 2;
        BuildScorePath(session);
    }
    QString path() const { return ScoreFilePath(session); }
    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(session.GradePath);
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QByteArray readFile() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace fixture
