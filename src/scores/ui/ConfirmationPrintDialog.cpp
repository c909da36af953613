/*
 * Builds the 確認印刷 dialog, with one check box per class of the grade and one button per output way,
 * and then prints the confirmation listing the way chosen. The caller reads chosenClasses() and
 * way() once the dialog is accepted and passes them, with the grid, to RunConfirmationPrint. That
 * function fills one PrintRequest whose job and print callbacks both call PrintConfirmation over
 * the same ConfirmationRows. This means preview, PDF and printer draw from the same rows. The
 * ページ設定 button changes the current printer and, when a session was given, stores it in the
 * session's print settings.
 */
#include "scores/ui/ConfirmationPrintDialog.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/CombinedTarget.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ConfirmationPrint.h"
#include "scores/ConfirmationRows.h"
#include "scores/GridModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmationPrintDialog::ConfirmationPrintDialog(int classCount, QWidget *parent, Session *session)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("確認印刷"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("※ Ｂ５サイズの用紙を用意してください。"), this));

    classGroup = new QGroupBox(QStringLiteral("印刷クラス"), this);
    // Five classes a column, as many columns as the grade needs.
    const int columns = (classCount + 4) / 5;
    // The width allows 45 pixels per column plus a margin, and the height allows five rows of 22.
    // std::max keeps at least one column's width when classCount is 0. For example, 12 classes
    // give (12 + 4) / 5 = 3 columns, so the group is 3 * 45 + 40 = 175 pixels wide.
    classGroup->setMinimumSize(std::max(1, columns) * 45 + 40, 5 * 22 + 30);
    for (int i = 1; i <= classCount; ++i) {
        auto *box = new QCheckBox(QStringLiteral("%1組").arg(i), classGroup);
        box->setObjectName(QStringLiteral("classBox_%1").arg(i));
        box->setChecked(true);
        // Boxes are placed by hand in column order. Class 7 has i - 1 = 6, so it goes in column 6
        // / 5 = 1 at x = 75 and row 6 % 5 = 1 at y = 45.
        box->setGeometry(((i - 1) / 5) * 45 + 30, ((i - 1) % 5) * 22 + 23, 50, 20);
        classBoxes << box;
    }
    layout->addWidget(classGroup);

    auto *buttons = new QHBoxLayout;
    setupButton = new QPushButton(QStringLiteral("ページ設定"), this);
    printButton = new QPushButton(QStringLiteral("印刷"), this);
    previewButton = new QPushButton(QStringLiteral("プレビュー"), this);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    pdfButton = new QPushButton(QStringLiteral("PDFに保存"), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    printButton->setDefault(true);
    for (QPushButton *b : {setupButton, printButton, previewButton, pdfButton, cancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // Without a session, the printer chosen still becomes the current printer, but
    // TakePrintSettings is not called.
    connect(setupButton, &QPushButton::clicked, this, [this, session] {
        printing::PrinterSelection &printer = printing::CurrentPrinter();
        printing::PrinterSetupDialog setup(printer, this);
        if (setup.exec() == QDialog::Accepted && session)
            TakePrintSettings(*session, printer);
    });
    // Each output button records its way before accept(), so way() read after exec() tells which
    // button closed the dialog. Cancel rejects and leaves m_way at Print, so the exec() result
    // must be checked first.
    const auto closeWith = [this](Way way) {
        m_way = way;
        accept();
    };
    connect(printButton, &QPushButton::clicked, this, [closeWith] { closeWith(Way::Print); });
    connect(previewButton, &QPushButton::clicked, this, [closeWith] { closeWith(Way::Preview); });
    connect(pdfButton, &QPushButton::clicked, this, [closeWith] { closeWith(Way::Pdf); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<int> ConfirmationPrintDialog::chosenClasses() const
{
    std::vector<int> classes;
    // Box i holds class i + 1 because the constructor appended the boxes from class 1 upward,
    // which keeps the result ascending.
    for (int i = 0; i < classBoxes.size(); ++i)
        if (classBoxes[i]->isChecked())
            classes.push_back(i + 1);
    return classes;
}

void RunConfirmationPrint(QWidget *parent, Session &session, Prompter &prompter,
                          const GridModel &grid, const std::vector<int> &classes,
                          ConfirmationPrintDialog::Way way)
{
    using Way = ConfirmationPrintDialog::Way;
    printing::PrintRequest request;
    request.title = QStringLiteral("カルテン 素点CheckPrint");
    // The proposed PDF goes to the grade's folder, or to the data folder when GradePath is empty.
    request.folder = session.GradePath.isEmpty() ? session.DataPath : session.GradePath;
    // TestNo is clamped to 1..sheet::Tests before it indexes TestName, so an out-of-range test
    // number takes the nearest end's name.
    const int test = std::clamp(session.TestNo, 1, sheet::Tests);
    request.fileName = printing::ProposedPdfName(
        session.EditYear, session.EditGrade,
        cp932::toDisplay(session.TestName[static_cast<size_t>(test)]), QStringLiteral("確認"));
    request.setup.paper = QPageSize::JisB5;
    const ConfirmationRows rows = ConfirmationRowsOf(grid);
    // Both lambdas capture request, rows, classes, session and prompter by reference. For that
    // reason, request and print must only be used while this function is still running.
    request.job = [&](printing::PrintTarget &target) {
        return PrintConfirmation(target, prompter, session, rows, classes);
    };
    const auto print = [&] {
        printing::PrinterSelection &printer = printing::CurrentPrinter();
        // When no printer is ready, this returns false and the printer run stops here; the header
        // says the PDF file is offered instead.
        if (!printing::PrinterReadyOrPdf(printer, prompter, request))
            return;
        // One page per chosen class.
        const std::optional<printing::PageRange> pages =
            printing::ChoosePageRange(parent, printer, static_cast<int>(classes.size()));
        // A cancelled page-range choice prints nothing.
        if (!pages)
            return;
        printing::PrinterTarget printerTarget(printer);
        // The printer is wrapped so that only the chosen first..last pages of the run are handed
        // to it.
        printing::PageRangeTarget target(printerTarget, pages->first, pages->last);
        PrintConfirmation(target, prompter, session, rows, classes);
    };
    request.print = print;
    // Only Print calls print() directly; preview and PDF receive the whole request, including
    // request.print.
    switch (way) {
    case Way::Print:
        print();
        break;
    case Way::Preview:
        printing::ShowPrintPreview(parent, prompter, request);
        break;
    case Way::Pdf:
        printing::SaveAsPdf(prompter, request);
        break;
    }
}
