/*
 * Builds an .xlsx workbook from WorkbookSheet data when libxlsxwriter is compiled in; otherwise
 * both functions only report that the export is unavailable. WriteXlsx has the library write a
 * draft file in a temporary folder, creates the two shared cell formats once, and writes each
 * sheet through writeSheet. Closing the workbook is the step that produces the draft; its bytes
 * are then read back and handed to atomicfile::write for the real path. Each sheet puts its titles
 * in row 0 and its data from row 1 on, with the title row frozen.
 */
#include "reports/XlsxWriter.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>

#ifdef KARUTEN_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

#ifdef KARUTEN_HAVE_XLSXWRITER

namespace {

// The two cell formats every sheet uses, made once per workbook by addFormats and passed to each
// writeSheet call.
struct Formats
{
    lxw_format *title = nullptr;
    lxw_format *absent = nullptr;
};

Formats addFormats(lxw_workbook *workbook)
{
    Formats formats;
    formats.title = workbook_add_format(workbook);
    format_set_bold(formats.title);
    format_set_bottom(formats.title, LXW_BORDER_THIN);
    format_set_align(formats.title, LXW_ALIGN_CENTER);
    format_set_bg_color(formats.title, 0xDDEBF7);
    formats.absent = workbook_add_format(workbook);
    format_set_align(formats.absent, LXW_ALIGN_RIGHT);
    return formats;
}

// Titles go in row 0 with the title format, and data row r goes in spreadsheet row r + 1. A cell
// holding a double is written as a number and a QString as text; any other alternative of the cell
// leaves the cell empty.
bool writeSheet(lxw_workbook *workbook, const WorkbookSheet &sheet, const Formats &formats)
{
    // A null worksheet fails this sheet before any cell is written.
    lxw_worksheet *ws = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    if (!ws)
        return false;
    bool ok = true;
    // Once ok is false no later result resets it, yet writing goes on, so the rest of the sheet is
    // still attempted and the first failure is not lost.
    const auto check = [&ok](lxw_error result) { ok = ok && result == LXW_NO_ERROR; };
    for (int c = 0; c < sheet.titles.size(); ++c)
        check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                                     sheet.titles[c].toUtf8().constData(), formats.title));
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const WorkbookCell &cell = sheet.rows[r][c];
            if (const double *number = std::get_if<double>(&cell))
                check(worksheet_write_number(ws, row, col, *number, nullptr));
            else if (const QString *text = std::get_if<QString>(&cell))
                // An absence stands where a number would, and lines up with the numbers.
                check(worksheet_write_string(ws, row, col, text->toUtf8().constData(),
                                             *text == WorkbookAbsentText() ? formats.absent
                                                                           : nullptr));
        }
    }
    for (size_t c = 0; c < sheet.columnWidths.size(); ++c)
        check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   sheet.columnWidths[c], nullptr));
    // Keeps the title row and the first frozenColumns columns in view while scrolling.
    worksheet_freeze_panes(ws, 1, static_cast<lxw_col_t>(sheet.frozenColumns));
    return ok;
}

} // namespace

bool XlsxAvailable()
{
    return true;
}

bool WriteXlsx(const QString &path, const std::vector<WorkbookSheet> &sheets, QString &error)
{
    // QTemporaryDir deletes the folder and the draft when it goes out of scope, which is after the
    // bytes have been read back.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        error = folder.errorString();
        return false;
    }
    const QString draft = folder.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options{};
    options.tmpdir = nullptr;
#ifdef Q_OS_WIN
    // The library opens its file through the wide Windows functions, from UTF-8.
    const QByteArray draftName = draft.toUtf8();
#else
    // Converts the path to the local 8-bit file name encoding that the library's fopen-style
    // opening expects.
    const QByteArray draftName = QFile::encodeName(draft);
#endif
    lxw_workbook *workbook = workbook_new_opt(draftName.constData(), &options);
    if (!workbook) {
        error = QStringLiteral("the workbook could not be created");
        return false;
    }
    const Formats formats = addFormats(workbook);
    bool sheetsWritten = true;
    for (const WorkbookSheet &sheet : sheets)
        sheetsWritten = writeSheet(workbook, sheet, formats) && sheetsWritten;
    // The workbook is closed even when a sheet failed, because the close also frees it. A close
    // error takes precedence in the message over a cell error.
    const lxw_error closed = workbook_close(workbook);
    if (!sheetsWritten || closed != LXW_NO_ERROR) {
        error = closed != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(closed))
                                       : QStringLiteral("a cell could not be written");
        return false;
    }
    QByteArray bytes;
    // The read is capped at 256 × 1024 × 1024 = 268,435,456 bytes, computed in qint64.
    if (!atomicfile::read(draft, qint64(256) * 1024 * 1024, bytes, &error))
        return false;
    // Only the read-back bytes reach the target, so the target is replaced in one
    // atomicfile::write call and the draft itself is never moved.
    return atomicfile::write(path, bytes, &error);
}

#else

bool XlsxAvailable()
{
    return false;
}

// Without the library, every export fails with an explanation in error.
bool WriteXlsx(const QString &, const std::vector<WorkbookSheet> &, QString &error)
{
    error = QStringLiteral("this build has no Excel export (libxlsxwriter was missing)");
    return false;
}

#endif
