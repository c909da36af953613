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
    // a change is refused with the message and nothing is written. Slots marked 男 or
    // 女 without a name are listed once per grade, with the offer to clear their 性.
    bool save();
    // Another program holds the grade, or this login may not write its file (another
    // password's file, the supervisor, the guest outside a trial folder): the table is
    // shown and nothing changes it.
    bool readOnly() const { return m_lock.readOnly() || !m_writeRefusal.isEmpty(); }
    // Why, for the status line; empty when the table may be edited.
    QString readOnlyReason() const;
    // What a refused change says.
    QString refusedMessage() const;
    // Closing the window gives the grade free for others.
    void release() { m_lock.release(); }
    // Save, write the roster text file.
    bool saveWithRosterText();
    // The save before the grade is left (grade button, 開く, closing). When it fails
    // the teacher chooses: もう一度, 破棄して続ける or 戻る (the default). True when the
    // editor may move on.
    bool saveBeforeLeaving();
    // Save, then open `grade` of the same year; false (and the grade stays) when the
    // teacher goes back to a grade whose save failed.
    bool switchGrade(int grade);
    // Number fill and class change both write: neither is offered read-only.
    roster::RosterCommands commands() const
    {
        return readOnly() ? roster::RosterCommands{} : roster::rosterCommands(m_session);
    }

    // "<year>年度  第<grade>学年のデータを消去して、初期化してもいいですか？"
    QString initialiseQuestion() const;
    // 名簿初期化: the question, the class setting (only this grade's class count may
    // change), class.dat, the old file kept as ".old", an empty score file with the
    // old file's owner, the table refilled. Refused where the grade is read-only.
    // False when the teacher stops or a step fails.
    bool initialise(const ClassSettingChooser &chooseClasses);
    // テキスト読込 from `path` into the records, then the table refilled.
    bool importText(const QString &path);

    static QString SaveFailedQuestion();

private:
    void offerToClearNamelessMarks();

    Session &m_session;
    Prompter &m_prompter;
    GridModel m_table;
    GradeLock m_lock;
    QString m_writeRefusal;
    bool m_namelessAsked = false;
};
