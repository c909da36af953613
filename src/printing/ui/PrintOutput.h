// The ways a print can leave the program besides the printer, for every form that
// prints: Qt's print preview and one PDF file, both drawn by the print's own code, and
// the print dialog that chooses a range of pages.
#pragma once

#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>

class Prompter;
class QWidget;

namespace printing {

class PrintTarget;
class PrinterSelection;

// Draws every document of a print onto `target`; false when it stopped (its message
// has been shown).
using PrintJob = std::function<bool(PrintTarget &target)>;

// Shows the pages of `job`, joined into one document, in a modal print preview.
void ShowPrintPreview(QWidget *parent, const QString &title, QPageSize::PageSizeId paper,
                      const PrintJob &job);

// Asks for a file in `folder` and writes every document of `job` into it as one PDF.
// False when the teacher cancelled or the file could not be written (said so).
bool SaveAsPdf(Prompter &prompter, const QString &folder, const QString &title,
               QPageSize::PageSizeId paper, const PrintJob &job);

// Pages first..last, 1-based and inclusive.
struct PageRange
{
    int first = 1;
    int last = 1;

    bool operator==(const PageRange &) const = default;
};

// The print dialog of the current printer offering pages 1..pageCount; the range the
// teacher chose (all pages when no range), or nothing when cancelled.
std::optional<PageRange> ChoosePageRange(QWidget *parent, PrinterSelection &selection,
                                         int pageCount);

} // namespace printing
