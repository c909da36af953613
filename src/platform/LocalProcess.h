// Who this program is on this computer: whether a process of this computer still runs,
// and a short name of the computer that is safe inside a file name.
#pragma once

#include <QString>

namespace localprocess {

// Whether the process `pid` of this computer is still running (one we may not look at
// counts as running).
bool running(qint64 pid);
// This process.
qint64 currentId();
// The computer's host name cut to letters, digits and hyphens (at most 32), or "pc".
QString hostTag();
// Whether `host`, as a lock or presence file names its computer, is this computer. Names
// differ only in case between Windows' two names of a computer and between systems.
bool isThisComputer(const QString &host);

} // namespace localprocess
