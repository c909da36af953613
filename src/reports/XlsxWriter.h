// Writes workbook sheets as an .xlsx file through libxlsxwriter. The library writes
// into a temporary folder, and the finished file replaces the target in one step, so
// a failed export never leaves half a workbook.
#pragma once

#include "reports/GradeWorkbook.h"

// False where this build was made without libxlsxwriter.
bool XlsxAvailable();

// False with `error` set when the workbook cannot be made or saved.
bool WriteXlsx(const QString &path, const std::vector<WorkbookSheet> &sheets, QString &error);
