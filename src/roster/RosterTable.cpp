/*
 * Moves the current grade's roster between the session's student records and a four-column grid
 * whose row 0 holds titles and row N shows slot N. fillRosterTable converts stored code page 932
 * bytes for display, and storeRosterTable converts them back, cutting each to its record field.
 * rowsCutWhenStored and unstorableTextProblem test the grid against those same limits, so the
 * editor can warn before a store. The remaining functions search the grid, snapshot and restore
 * its texts, tidy the 性 column and inspect the records.
 */
#include "roster/RosterTable.h"

#include "data/Session.h"
#include "platform/Cp932.h"
#include "roster/RosterFields.h"
#include "scores/GridHelpers.h"

namespace roster {

void setUpRosterTable(GridModel &table)
{
    // Keeps at least the title row and one student row, even on a fresh empty grid.
    table.setSize(Columns, std::max(table.rowCount(), 2));
    table.setFixed(0, 1);
    table.setDefaultRowHeight(RowHeight);
    setColumnWidthsAndTitles(table, {35, 27, 125, 125},
                             {QStringLiteral("番号"), QStringLiteral("性"),
                              QStringLiteral("氏　名"), QStringLiteral("ふりがな")});
}

void fillRosterTable(GridModel &table, const Session &session)
{
    // Slots past sheet::MaxSlots are never shown; the grid gets one row per slot plus the title
    // row, so a 40-slot grade gives 41 rows.
    const int slotTotal = std::min(session.slotCount(), sheet::MaxSlots);
    GridUpdate update(table);
    table.setSize(Columns, slotTotal + 1);
    for (int slot = 1; slot <= slotTotal; ++slot) {
        const StudentRecord &record = session.Students[static_cast<size_t>(slot)];
        table.setCell(NumberColumn, slot,
                      QString::number(record.ClassNo[static_cast<size_t>(session.EditGrade)]));
        table.setCell(SexColumn, slot, sexText(record.Sex));
        table.setCell(NameColumn, slot, cp932::toDisplay(trimBlanks(record.Name.toByteArray())));
        table.setCell(KanaColumn, slot, cp932::toDisplay(trimBlanks(record.Kana.toByteArray())));
    }
}

void storeRosterTable(const GridModel &table, Session &session)
{
    // Only slots present in both the grid and the grade are stored: a 36-row grid (35 students)
    // with 40 slots leaves slots 36 to 40 as they were.
    const int slotTotal = std::min({session.slotCount(), sheet::MaxSlots, table.rowCount() - 1});
    // Grows the list with empty records to MaxSlots + 1 entries so every slot index counted from 1
    // is valid; index 0 is never written here.
    if (session.Students.size() < size_t(sheet::MaxSlots + 1))
        session.Students.resize(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= slotTotal; ++slot) {
        StudentRecord &record = session.Students[static_cast<size_t>(slot)];
        record.ClassNo[static_cast<size_t>(session.EditGrade)] =
            classCodeFromCell(table.cell(NumberColumn, slot));
        record.Sex = sexCode(table.cell(SexColumn, slot));
        // cutToBytes shortens the text to the field size before padded fills the rest, so an
        // over-long name loses its end; rowsCutWhenStored reports exactly these rows.
        record.Name = ShortString<NameBytes>::padded(
            cutToBytes(cp932::fromDisplay(table.cell(NameColumn, slot)), NameBytes));
        record.Kana = ShortString<KanaBytes>::padded(
            cutToBytes(cp932::fromDisplay(table.cell(KanaColumn, slot)), KanaBytes));
    }
}

RosterCommands rosterCommands(const Session &session)
{
    const int slotTotal =
        std::min({session.slotCount(), sheet::MaxSlots, int(session.Students.size()) - 1});
    // The grade counts as numbered once any slot holds a class code above zero; the loop stops at
    // the first one.
    bool numbered = false;
    for (int slot = 1; slot <= slotTotal && !numbered; ++slot)
        numbered = session.Students[static_cast<size_t>(slot)]
                       .ClassNo[static_cast<size_t>(session.EditGrade)] > 0;
    if (!numbered)
        return {true, false};
    if (session.EditGrade == 3)
        return {false, false};
    return {false, true};
}

std::optional<int> findRosterRow(const GridModel &table, const QString &text, int afterRow)
{
    const QString wanted = text.trimmed();
    const int rows = table.rowCount() - 1;
    if (wanted.isEmpty() || rows < 1)
        return std::nullopt;
    bool isNumber = false;
    // Text that reads as an integer must equal the whole trimmed 番号 cell; any other text may match
    // part of the name or reading.
    wanted.toInt(&isNumber);
    for (int step = 1; step <= rows; ++step) {
        // Visits every row once, starting just after afterRow and wrapping: with 40 rows and
        // afterRow 39 the order is 40, 1, 2 … 39, so afterRow itself comes last; afterRow 0 starts
        // at row 1.
        const int row = (std::clamp(afterRow, 0, rows) + step - 1) % rows + 1;
        const bool hit = isNumber ? table.cell(NumberColumn, row).trimmed() == wanted
                                  : table.cell(NameColumn, row).contains(wanted) ||
                                        table.cell(KanaColumn, row).contains(wanted);
        if (hit)
            return row;
    }
    return std::nullopt;
}

QString unstorableTextProblem(const GridModel &table)
{
    for (int row = 1; row < table.rowCount(); ++row)
        for (const int column : {NameColumn, KanaColumn}) {
            QString error;
            if (!cp932::encode(table.cell(column, row), &error))
                return QStringLiteral("番号 %1: %2\nこの文字は名簿に保存できません。"
                                      "別の文字に置き換えてください。")
                    .arg(table.cell(NumberColumn, row), error);
        }
    return {};
}

QList<QStringList> rosterCells(const GridModel &table)
{
    QList<QStringList> cells;
    for (int row = 1; row < table.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < Columns; ++column)
            texts.append(table.cell(column, row));
        cells.append(texts);
    }
    return cells;
}

void restoreRosterCells(GridModel &table, const QList<QStringList> &cells)
{
    GridUpdate update(table);
    // Row r takes list entry r − 1; surplus entries or rows are ignored, and a missing column
    // comes back empty through value().
    for (int row = 1; row < table.rowCount() && row <= cells.size(); ++row)
        for (int column = 0; column < Columns; ++column)
            table.setCell(column, row, cells[row - 1].value(column));
}

QList<int> rowsCutWhenStored(const GridModel &table)
{
    QList<int> rows;
    for (int row = 1; row < table.rowCount(); ++row)
        if (cp932::fromDisplay(table.cell(NameColumn, row)).size() > NameBytes ||
            cp932::fromDisplay(table.cell(KanaColumn, row)).size() > KanaBytes)
            rows.append(row);
    return rows;
}

void blankEmptySexCells(GridModel &table)
{
    GridUpdate update(table);
    // Rewrites only cells that trim to nothing and do not already hold the empty-slot text.
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cell(SexColumn, row).trimmed().isEmpty() &&
            table.cell(SexColumn, row) != sexText(Empty))
            table.setCell(SexColumn, row, sexText(Empty));
}

QList<int> namelessMarkedSlots(const Session &session)
{
    QList<int> marked;
    const int slotTotal =
        std::min({session.slotCount(), sheet::MaxSlots, int(session.Students.size()) - 1});
    for (int slot = 1; slot <= slotTotal; ++slot) {
        const StudentRecord &record = session.Students[static_cast<size_t>(slot)];
        // Transferred marks do not count: only Boy or Girl with both name and reading blank after
        // trimming.
        if ((record.Sex == Boy || record.Sex == Girl) &&
            trimBlanks(record.Name.toByteArray()).isEmpty() &&
            trimBlanks(record.Kana.toByteArray()).isEmpty())
            marked.append(slot);
    }
    return marked;
}

} // namespace roster
