// クラス替え without its windows: the first press prepares next year's grade (its
// folder, class.dat and an empty score sheet, an older sheet kept as ".old"), the
// typing of new classes, and the second press's assignment written into next year.
// The current year's files and the sheet in memory are never changed.
#pragma once

#include "data/SchoolYear.h"
#include "data/Session.h"
#include "data/StudentRecord.h"
#include "roster/ClassAssignment.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Prompter;
class GridModel;

namespace roster {

// Moves the session to next school year and grade (paths and class.dat of that year)
// for as long as it lives, and then puts back the year, grade, paths, class setting
// and the sheet in memory exactly as they were.
class NextYearScope
{
public:
    NextYearScope(Session &session, Prompter &prompter);
    ~NextYearScope();
    NextYearScope(const NextYearScope &) = delete;
    NextYearScope &operator=(const NextYearScope &) = delete;
    // False when next year's class.dat exists but cannot be read.
    bool ok() const { return m_ok; }

private:
    Session &m_session;
    bool m_ok = false;
    std::int32_t m_year;
    std::uint8_t m_grade;
    QString m_gradePath;
    QString m_scoreFileName;
    std::int32_t m_classMax;
    std::array<std::int32_t, 4> m_classCount;
    std::array<std::array<QByteArray, MaxClasses + 1>, 4> m_teacherName;
    std::vector<StudentRecord> m_students;
    std::vector<StudentRecord> m_studentsLoaded;
    QString m_sheetFile;
    std::int32_t m_fileCode;
    bool m_scoreAccess;
    bool m_scoreChanged;
};

// The entry of a new class into a 新組 cell, one digit key at a time.
struct NewClassEntry
{
    QString text;  // the cell's new text
    bool underWay; // waiting for another digit
    bool moveOn;   // the entry is done: go to the next student's row
};

class ClassChange
{
public:
    ClassChange(Session &session, Prompter &prompter);

    bool active() const { return m_active; }
    int newClassCount() const { return m_newClassCount; }
    int digitCount() const { return m_newClassCount < 10 ? 1 : 2; }
    const std::vector<std::array<std::int16_t, 2>> &savedCodes() const { return m_savedCodes; }

    // The first row of a student without a reading, or 0 when every student has one.
    static int rowWithoutReading(const GridModel &table);
    // The first row of a student whose 新組 is not a positive number, or 0.
    static int rowWithoutNewClass(const GridModel &table);
    // The next row after `row` that holds a student, or `row` when there is none.
    static int nextStudentRow(const GridModel &table, int row);

    QString startQuestion() const;
    // The first press after the readings were checked: remembers the grade codes,
    // asks, and prepares next year's grade with the teacher's class setting. True when
    // class-change mode starts.
    bool start(const ClassSettingChooser &chooseClasses);
    // A digit typed into a 新組 cell holding `cellText`.
    NewClassEntry typeDigit(const QString &cellText, QChar digit, bool underWay) const;

    // The dialog's OK, run while a NextYearScope is open: plan problems and check
    // findings come back as lines (nothing written); otherwise next year's score
    // file is written. `written` is false when the file could not be written.
    struct Outcome
    {
        QString planProblem;
        QStringList errors;
        bool written = false;
    };
    Outcome assign(const GridModel &table, const ClassPlans &plans);
    void finish() { m_active = false; }

private:
    bool prepareNextYear(const ClassSettingChooser &chooseClasses);

    Session &m_session;
    Prompter &m_prompter;
    bool m_active = false;
    int m_newClassCount = 1;
    std::vector<std::array<std::int16_t, 2>> m_savedCodes;
};

// Moves a score file that holds students (or cannot be read) aside as ".old",
// replacing an older one; a file without students is simply replaced later. False
// when it must be kept but cannot be moved. `moved` tells whether it was moved.
bool KeepSheetWithStudents(const QString &path, bool *moved = nullptr);

} // namespace roster
