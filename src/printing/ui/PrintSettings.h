// The printer choice remembered in the settings file ([印刷] プリンタ名, 用紙, カセット,
// 縦横) moved into and out of the current printer.
#pragma once

#include <QString>
#include <optional>

struct Session;

namespace printing {
class PrinterSelection;
}

// Selects the remembered printer (the default one when it is gone), its paper,
// orientation and source. `duplex` is the report dialog's double-sided box when that
// dialog is open: duplex is then set on or off where the printer can print both
// sides. Nothing here fails: a value the printer cannot take is left as it was.
void ApplyPrintSettings(const Session &session, printing::PrinterSelection &selection,
                        std::optional<bool> duplex = std::nullopt);

// After the teacher chose a printer: its name, paper, orientation and source.
void TakePrintSettings(Session &session, const printing::PrinterSelection &selection);

// JIS B5 for "B5", A4 for anything else; always portrait.
void SetPaperB5A4(printing::PrinterSelection &selection, const QString &name);
