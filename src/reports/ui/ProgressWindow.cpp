/*
 * Shows one student's progress page in a dialog, drawn into an A4-sized QImage by the same
 * DrawProgressPage used for printing. The class combo refills the student combo, and a change of
 * student redraws the page. GradeProgress is computed once in the constructor and reused by every
 * redraw and print. Print, preview and PDF all build a PrintRequest whose job prints
 * PrintProgressPages for the chosen slots: the current student, or the whole class.
 * ShowProgressWindow checks the slot before opening the dialog modally.
 */
#include "reports/ui/ProgressWindow.h"

#include "data/Session.h"
#include "platform/Prompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PainterSurface.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ProgressPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The page on screen: A4 at 96 dots per inch, about the size of the paper.
constexpr int ScreenDpi = 96;

// The image is 210 / 25.4 × 96 = 793.7 → 793 by 297 / 25.4 × 96 = 1122.5 → 1122 pixels. Its
// resolution is 96 / 0.0254 + 0.5 = 3780.2 → 3780 dots per metre, recorded on the image so the
// painter's device reports 96 dpi.
QImage pageImage(const Session &session, const GradeProgress &progress, int slot)
{
    const int dotsPerMetre = static_cast<int>(ScreenDpi / 0.0254 + 0.5);
    QImage image(static_cast<int>(210 / 25.4 * ScreenDpi), static_cast<int>(297 / 25.4 * ScreenDpi),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A Format_RGB32 image starts with undefined pixels, so it is filled white before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    printing::PainterSurface surface(painter);
    DrawProgressPage(surface, session, progress, slot);
    return image;
}

// The class whose rows hold the slot, as the class lists and the grid place students.
int classOf(const Session &session, int slot)
{
    // Slots count from 1 in blocks of ClassMax. With ClassMax 40, slot 40 gives 39 / 40 + 1 = 1
    // and slot 41 gives 40 / 40 + 1 = 2. max(…, 1) keeps a zero ClassMax from dividing by zero.
    return (slot - 1) / std::max(session.ClassMax, 1) + 1;
}

} // namespace

ProgressWindow::ProgressWindow(const Session &session, Prompter &prompter, int slot,
                               QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter),
      m_progress(ComputeGradeProgress(session, prompter))
{
    setWindowTitle(QStringLiteral("成績推移"));
    m_classes = new QComboBox(this);
    m_classes->setObjectName(QStringLiteral("classChoice"));
    // The class count for the edited grade is capped at MaxClasses. Each item's data is its class
    // number, which findData and currentData rely on.
    const int classes = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    for (int c = 1; c <= classes; ++c)
        m_classes->addItem(QString::number(c) + QStringLiteral("組"), c);
    m_students = new QComboBox(this);
    m_students->setObjectName(QStringLiteral("studentChoice"));
    m_students->setMinimumContentsLength(16);
    auto *thisStudent = new QRadioButton(QStringLiteral("この生徒"), this);
    thisStudent->setChecked(true);
    m_wholeClass = new QRadioButton(QStringLiteral("クラス全員"), this);
    m_wholeClass->setObjectName(QStringLiteral("wholeClass"));

    auto *printButton = new QPushButton(QStringLiteral("印刷"), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    auto *previewButton = new QPushButton(QStringLiteral("プレビュー"), this);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    auto *pdfButton = new QPushButton(QStringLiteral("PDFに保存"), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    auto *closeButton = new QPushButton(QStringLiteral("閉じる"), this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_classes);
    controls->addWidget(m_students);
    controls->addSpacing(12);
    controls->addWidget(thisStudent);
    controls->addWidget(m_wholeClass);
    controls->addStretch();
    for (QPushButton *b : {printButton, previewButton, pdfButton, closeButton})
        controls->addWidget(b);

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("page"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_page);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(scroll, 1);
    resize(900, 760);

    // activated fires only on a user choice, not on the setCurrentIndex below. Asking for slot 0
    // falls back to the first student when no item carries it.
    connect(m_classes, &QComboBox::activated, this,
            [this] { fillStudents(m_classes->currentData().toInt(), 0); });
    // fillStudents blocks this signal while it refills, so the page is drawn once per refill.
    connect(m_students, &QComboBox::currentIndexChanged, this, &ProgressWindow::showPage);
    connect(printButton, &QPushButton::clicked, this, &ProgressWindow::print);
    connect(previewButton, &QPushButton::clicked, this, &ProgressWindow::preview);
    connect(pdfButton, &QPushButton::clicked, this, &ProgressWindow::saveAsPdf);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // The class combo is set without a signal, so the students are filled directly for the
    // starting slot.
    const int classNo = classOf(session, slot);
    m_classes->setCurrentIndex(m_classes->findData(classNo));
    fillStudents(classNo, slot);
}

int ProgressWindow::currentSlot() const
{
    // An empty combo has invalid current data, which gives 0; any value below 1 means no student.
    return m_students->currentData().toInt();
}

std::vector<int> ProgressWindow::chosenSlots() const
{
    // The whole class follows the class combo, whatever student is selected.
    if (m_wholeClass->isChecked())
        return ClassStudentSlots(m_session, m_classes->currentData().toInt());
    if (currentSlot() < 1)
        return {};
    return {currentSlot()};
}

void ProgressWindow::fillStudents(int classNo, int slot)
{
    // Without the blocker, clear, each addItem and setCurrentIndex would all redraw; showPage runs
    // once at the end instead.
    const QSignalBlocker blocker(m_students);
    m_students->clear();
    for (int s : ClassStudentSlots(m_session, classNo))
        m_students->addItem(ProgressStudentCaption(m_session, s), s);
    const int index = m_students->findData(slot);
    // A slot not in this class shows the first student. On an empty class, currentSlot is 0 and
    // showPage shows the message.
    m_students->setCurrentIndex(index >= 0 ? index : 0);
    showPage();
}

void ProgressWindow::showPage()
{
    // No student to draw: the page area holds only the message text.
    if (currentSlot() < 1) {
        m_page->setPixmap(QPixmap());
        m_page->setText(QStringLiteral("このクラスには生徒がいません。"));
        m_page->adjustSize();
        return;
    }
    m_page->setPixmap(QPixmap::fromImage(pageImage(m_session, m_progress, currentSlot())));
    m_page->adjustSize();
}

printing::PrintRequest ProgressWindow::request(const std::vector<int> &chosen)
{
    printing::PrintRequest request;
    request.title = windowTitle();
    // Proposed PDFs go to the grade folder, or to the data folder when the session has no grade
    // path.
    request.folder = m_session.GradePath.isEmpty() ? m_session.DataPath : m_session.GradePath;
    request.fileName = printing::ProposedPdfName(m_session.EditYear, m_session.EditGrade, QString(),
                                                 QStringLiteral("成績推移"));
    request.setup.paper = QPageSize::A4;
    // Both callbacks capture this and their own copy of chosen, so they stay tied to this window's
    // session, prompter and progress figures.
    request.job = [this, chosen](printing::PrintTarget &target) {
        return PrintProgressPages(target, m_prompter, m_session, m_progress, chosen);
    };
    request.print = [this, chosen] { printOnPrinter(chosen); };
    return request;
}

// 印刷: one page per student, the printer dialog choosing the range.
void ProgressWindow::printOnPrinter(const std::vector<int> &chosen)
{
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    if (!printing::PrinterReadyOrPdf(printer, m_prompter, request(chosen)))
        return;
    const std::optional<printing::PageRange> pages =
        printing::ChoosePageRange(this, printer, static_cast<int>(chosen.size()));
    if (!pages)
        return;
    printing::PrinterTarget printerTarget(printer);
    // Only pages first to last of the run reach the printer.
    printing::PageRangeTarget target(printerTarget, pages->first, pages->last);
    PrintProgressPages(target, m_prompter, m_session, m_progress, chosen);
}

void ProgressWindow::print()
{
    const std::vector<int> chosen = chosenSlots();
    if (!chosen.empty())
        printOnPrinter(chosen);
}

void ProgressWindow::preview()
{
    const std::vector<int> chosen = chosenSlots();
    if (!chosen.empty())
        printing::ShowPrintPreview(this, m_prompter, request(chosen));
}

void ProgressWindow::saveAsPdf()
{
    const std::vector<int> chosen = chosenSlots();
    if (!chosen.empty())
        printing::SaveAsPdf(m_prompter, request(chosen));
}

void ShowProgressWindow(QWidget *parent, const Session &session, Prompter &prompter, int slot)
{
    // A student must sit inside Students, be in use, and belong to a class the edited grade has.
    // With ClassMax 40 and 3 classes, slot 130 is in class 4 and gets the message.
    const bool student = slot >= 1 && slot < static_cast<int>(session.Students.size()) &&
                         session.Students[static_cast<size_t>(slot)].inUse() &&
                         classOf(session, slot) <= session.ClassCount[session.EditGrade];
    if (!student) {
        prompter.message(QStringLiteral("成績推移を表示する生徒の行を選んでください。"));
        return;
    }
    // exec keeps the window on this stack frame while it is open, so its references to session and
    // prompter stay valid.
    ProgressWindow window(session, prompter, slot, parent);
    window.exec();
}
