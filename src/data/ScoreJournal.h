// The crash-recovery journal of the score-entry window: every score typed but not yet
// written to the score file is appended to a journal of this program's own beside it,
// "<score file>.<computer>-<process>.journal" (several computers may type one grade), so
// a crash, a power cut or a killed program loses nothing. The journal records the score file's
// size, modification time and digest when it began: it applies only to that very file.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace journal {

struct Entry
{
    int test = 0;
    int slot = 0;
    int subject = 0;
    std::int16_t value = 0; // as the score file stores it (absent and blank included)
    bool operator==(const Entry &) const = default;
};

struct Contents
{
    qint64 baseSize = -1;
    qint64 baseModified = -1; // milliseconds since the epoch
    std::int32_t owner = -1;  // the owner code of the score file when the journal began
    QByteArray baseDigest;    // SHA-1 of the score file's bytes then, in hex
    QList<Entry> entries;     // in the order they were typed; later ones win
};

// This program's journal of `scoreFile`.
QString pathFor(const QString &scoreFile);
// A journal a crash left that this program may offer back: its own, one of the single
// "<score file>.journal" of older versions, or one of a program of this computer that
// is gone. Empty when there is none.
QString leftBehind(const QString &scoreFile);
// Takes such a journal over as this program's own; true when this program now has one.
bool adopt(const QString &scoreFile);

// Appends one entry, starting the journal with the score file's base and `owner`
// when there is none. Each line is flushed at once; a line cut short by a crash is
// ignored on reading. False when the journal cannot be written.
bool append(const QString &scoreFile, std::int32_t owner, const Entry &entry);

// The journal of `scoreFile` (see leftBehind); nothing when there is none or its first
// line is not a journal header. Entries out of range and lines cut short are left out.
std::optional<Contents> read(const QString &scoreFile);

// Whether the score file is still the one the journal began on.
bool baseMatches(const Contents &contents, const QString &scoreFile);

// How many cells the entries change (a cell typed twice counts once).
int changedCells(const Contents &contents);

// Renames the journal beside itself with the date and time, so it is neither applied
// nor lost; returns the new name (empty when it could not be renamed).
QString setAside(const QString &scoreFile);

// Removes the journal after the score file was written.
void remove(const QString &scoreFile);

} // namespace journal
