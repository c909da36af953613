// Defaults of a grade's sheet attributes (test names, locks, untested subjects,
// level table, display items), shared by the session and the sheet.dat reader.
#pragma once

#include <QByteArray>

struct Session;

// The default name of test t (1..15), as code page 932 bytes.
QByteArray DefaultTestName(int test);

// The two-byte marks of sheet.dat, as code page 932 bytes.
QByteArray TestedMark();    // "○"
QByteArray NotTestedMark(); // "×"

// Puts every sheet attribute of the session to its default.
void resetSheetConfig(Session &session);
