// Rules of the sheet-attribute dialogs that do not need a window: the untested
// subjects of a test, and test names taken over from the lock dialog's captions.
#pragma once

#include <QString>
#include <QStringList>

struct Session;

// Every subject of `test` is marked untested: no column would be left to type into.
bool allSubjectsUntested(const Session &session, int test);

// The message that refuses `name` as a test name, or an empty text when it is fine.
// A comma would split the name in sheet.dat; a character code page 932 lacks could
// not be stored at all.
QString testNameProblem(const QString &name);

// Takes over every caption (tests 1..15 in order) that differs from the shown test
// name; returns whether any name changed.
bool takeTestNames(Session &session, const QStringList &captions);
