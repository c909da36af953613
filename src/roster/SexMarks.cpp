/*
 * Applies the sex palette to the 性 column of the roster grid, and moves teacher names between the
 * session, where they are held in code page 932, and per-class display lists. Every class loop
 * runs from 1 to the grade's class count, clamped to MaxClasses.
 */
#include "roster/SexMarks.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "roster/RosterTable.h"
#include "scores/GridModel.h"

namespace roster {

namespace {
QString markedText(const QString &current, PaletteAction action)
{
    switch (action) {
    case PaletteAction::MarkBoy:
        return QStringLiteral("男");
    case PaletteAction::MarkGirl:
        return QStringLiteral("女");
    case PaletteAction::Clear:
        return QStringLiteral("　");
    case PaletteAction::TransferOut:
        // Transfer rewrites only a plain 男 or 女; a blank or already transferred cell keeps its
        // text.
        if (current == u"男")
            return QStringLiteral("転男");
        if (current == u"女")
            return QStringLiteral("転女");
        return current;
    }
    return current;
}

int classesOf(const Session &session, int grade)
{
    // A negative count gives no classes, and a count past MaxClasses stops there, which keeps the
    // per-class array index in range.
    return std::clamp(session.ClassCount[static_cast<size_t>(grade)], 0, MaxClasses);
}
} // namespace

bool applyPaletteAction(GridModel &table, PaletteAction action)
{
    const GridRect selection = table.selection();
    {
        GridUpdate update(table);
        for (int row = selection.top; row <= selection.bottom; ++row)
            table.setCell(SexColumn, row, markedText(table.cell(SexColumn, row), action));
    }
    // A selection of several rows, or one on the last row (rowCount − 1), does not move.
    if (selection.top != selection.bottom || selection.bottom >= table.rowCount() - 1)
        return false;
    table.setCurrent(table.currentColumn(), selection.bottom + 1);
    return true;
}

QStringList classCaptions(const Session &session, int grade)
{
    QStringList captions;
    for (int c = 1; c <= classesOf(session, grade); ++c)
        captions.append(FullWidthDigits(c) + QStringLiteral("組"));
    return captions;
}

QStringList teacherNames(const Session &session, int grade)
{
    QStringList names;
    for (int c = 1; c <= classesOf(session, grade); ++c)
        names.append(cp932::toDisplay(
            session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(c)]));
    return names;
}

void storeTeacherNames(Session &session, int grade, const QStringList &names)
{
    // Stops at the shorter of the class count and the list, so surplus names are dropped and
    // classes without a name keep their old one.
    for (int c = 1; c <= classesOf(session, grade) && c <= names.size(); ++c)
        session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(c)] =
            cp932::fromDisplay(names[c - 1]);
}

} // namespace roster
