// The roster takes the same lock as score entry: a second program sees the roster
// read-only and writes nothing.
#include "roster/RosterEditor.h"
#include "roster/RosterFields.h"

#include "data/GradeLock.h"
#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace roster;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RosterLock, SecondEditorIsReadOnlyUntilTheFirstCloses)
{
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.LoginCode = 4321;
    ScriptedPrompter prompter;
    ClassSetting setting;
    setting.counts = {0, 1, 1, 1};
    setting.classMax = 10;
    ASSERT_TRUE(CreateYear(session, prompter, 2007, setting));
    session.EditGrade = 1;

    RosterEditor first(session, prompter);
    ASSERT_TRUE(first.load());
    EXPECT_FALSE(first.readOnly());
    const QString scoreFile = ScoreFilePath(session);
    const QByteArray bytes = bytesOf(scoreFile);

    Session second = session;
    ScriptedPrompter secondPrompter;
    RosterEditor other(second, secondPrompter);
    ASSERT_TRUE(other.load());
    EXPECT_TRUE(other.readOnly());
    EXPECT_FALSE(other.commands().numberFill) << "it would write";
    ASSERT_EQ(secondPrompter.messages.size(), 1);
    EXPECT_TRUE(secondPrompter.messages[0].endsWith(QStringLiteral("読み取り専用で開きます。")));

    other.table().setCell(NameColumn, 1, QStringLiteral("山田　太郎"));
    EXPECT_FALSE(other.saveWithRosterText());
    EXPECT_EQ(secondPrompter.messages.size(), 2) << "the save is refused with the message";
    EXPECT_FALSE(other.initialise([](int, const ClassSetting &s) { return s; }));
    EXPECT_EQ(bytesOf(scoreFile), bytes);

    first.release();
    EXPECT_FALSE(QFileInfo::exists(GradeLock::pathFor(scoreFile)));
    RosterEditor third(second, secondPrompter);
    ASSERT_TRUE(third.load());
    EXPECT_FALSE(third.readOnly());
}
