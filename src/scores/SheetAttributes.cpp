/*
 * Checks sheet-attribute rules without a window: whether every subject of a test carries the
 * untested mark, whether a proposed test name can be stored, and which lock-dialog captions
 * replace stored test names. Test names are held as code page 932 bytes, so captions are compared
 * in their displayed form and re-encoded only when they differ.
 */
#include "scores/SheetAttributes.h"

#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/Cp932.h"

bool allSubjectsUntested(const Session &session, int test)
{
    // A test number outside 1..Tests reports false, so a test that cannot exist is never treated
    // as fully untested.
    if (test < 1 || test > sheet::Tests)
        return false;
    for (int s = 1; s <= sheet::Subjects; ++s)
        if (session.UntestedMark[static_cast<size_t>(test)][static_cast<size_t>(s)] !=
            NotTestedMark())
            return false;
    return true;
}

QString testNameProblem(const QString &name)
{
    if (name.contains(QLatin1Char(',')))
        return QStringLiteral("テスト名に「,」は使えません。");
    if (!cp932::encode(name))
        return QStringLiteral("テスト名に使えない文字があります。");
    return QString();
}

bool takeTestNames(Session &session, const QStringList &captions)
{
    bool changed = false;
    // The loop stops at the shorter of the tests and the captions, so with fewer captions the
    // later names stay as they are.
    for (int t = 1; t <= sheet::Tests && t <= captions.size(); ++t) {
        QByteArray &name = session.TestName[static_cast<size_t>(t)];
        const QString &caption = captions[t - 1];
        if (caption == cp932::toDisplay(name))
            continue;
        // A caption that cannot be encoded is passed over: its old name stays and it does not
        // count as a change.
        if (const auto bytes = cp932::encode(caption)) {
            name = *bytes;
            changed = true;
        }
    }
    return changed;
}
