/*
 * Builds a grade's default sheet attributes as code page 932 bytes; resetSheetConfig writes them
 * all into the session, and the two marks fill untested-subject and display-item strings.
 */
#include "data/SheetConfig.h"

#include "data/Session.h"
#include "platform/Cp932.h"

QByteArray DefaultTestName(int test)
{
    static const char *const names[] = {"１学期 中間", "１学期 期末", "２学期 中間", "２学期 期末",
                                        "学年末",      "第一回 実力", "第二回 実力", "第三回 実力",
                                        "第四回 実力", "第五回 実力", "第六回 実力", "第七回 実力",
                                        "第八回 実力", "第九回 実力", "第十回 実力"};
    // Tests are 1-based, so names[test - 1] holds test's name; a number outside 1..15 gives empty
    // bytes.
    if (test < 1 || test > sheet::Tests)
        return QByteArray();
    return cp932::bytesOf(names[test - 1]);
}

QByteArray TestedMark()
{
    // Converted once on first call, then the same bytes are returned each time.
    static const QByteArray mark = cp932::bytesOf("○");
    return mark;
}

QByteArray NotTestedMark()
{
    static const QByteArray mark = cp932::bytesOf("×");
    return mark;
}

void resetSheetConfig(Session &session)
{
    session.TestNo = 1;
    for (int t = 1; t <= sheet::Tests; ++t) {
        session.TestName[t] = DefaultTestName(t);
        session.TestLock[t] = QByteArrayLiteral("unlock");
        for (int s = 1; s <= sheet::Subjects; ++s)
            session.UntestedMark[t][s] = TestedMark();
    }
    session.LevelCount = 10;
    session.LevelBound.clear();
    // Bounds step by ten: level 1 is 10, level 3 is 30, level 10 is 100.
    for (int i = 1; i <= session.LevelCount; ++i)
        session.LevelBound.push_back(10 * i);
    session.DisplayItem.fill(true);
    // Index 0 is unused, since items are indexed from 1.
    session.DisplayItem[0] = false;
}
