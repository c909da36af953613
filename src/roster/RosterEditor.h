// The work of the roster editor without its window: the table of the open grade,
// loading and saving it through the score file, switching grades, 名簿初期化 and
// the text import. The window shows the table and calls these at the fixed moments.
#pragma once

#include "data/GradeLock.h"
#include "data/SchoolYear.h"
#include "roster/RosterTable.h"
#include "scores/GridModel.h"

#include <QString>

struct Session;
class Prompter;

class RosterEditor
{
public:
    RosterEditor(Session &session, Prompter &prompter);

    GridModel &table() { return m_table; }
    const GridModel &table() const { return m_table; }
    Session &session() { return m_session; }

    // BuildScorePath, the score file read for roster work (offering to create a
    // missing one), its lock taken (read-only when another program holds it), and the
    // table filled. False when the file could not be read; the
    // table then shows blank slots and nothing is saved unless the teacher types.
    bool load();
    void fillTable();
    void storeTable();
    // Table into the records, then the score file (when allowed and changed). Read-only,
    // a change is refused with the message and nothing is written.
    bool save();
    bool readOnly() const { return m_lock.readOnly(); }
    // Closing the window gives the grade free for others.
    void release() { m_lock.release(); }
    // Save, write the roster text file.
    bool saveWithRosterText();
    // Save, then open `grade` of the same year.
    bool switchGrade(int grade);
    // Number fill and class change both write: neither is offered read-only.
    roster::RosterCommands commands() const
    {
        return readOnly() ? roster::RosterCommands{} : roster::rosterCommands(m_session);
    }

    // "<year>年度  第<grade>学年のデータを消去して、初期化してもいいですか？"
    QString initialiseQuestion() const;
    // 名簿初期化: the question, the class setting (only this grade's class count may
    // change), class.dat, an empty score file, the table refilled. False when the
    // teacher stops or a step fails.
    bool initialise(const ClassSettingChooser &chooseClasses);
    // テキスト読込 from `path` into the records, then the table refilled.
    bool importText(const QString &path);

private:
    Session &m_session;
    Prompter &m_prompter;
    GridModel m_table;
    GradeLock m_lock;
};
