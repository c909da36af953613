// A session whose program folder is a fresh temporary folder, for the settings,
// year-file and password tests.
#pragma once

#include "data/Session.h"
#include "platform/Cp932.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QString>

inline Session sessionIn(const TempDir &dir)
{
    Session session;
    session.ProgramDir = dir.slashed();
    session.DataPath = dir.slashed();
    session.BackPath = dir.slashed();
    return session;
}

// INI text written in the test as UTF-8 with "\n" line ends, turned into what a
// Windows installation stores: code page 932 with CR LF.
inline QByteArray windowsText(const char *utf8)
{
    QByteArray bytes = cp932::bytesOf(utf8);
    bytes.replace("\n", "\r\n");
    return bytes;
}
