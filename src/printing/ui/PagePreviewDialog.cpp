/*
 * Shows the pages recorded by a PictureTarget in a scrolling dialog. PageStrip stacks the pages
 * one below the other at a zoom in screen pixels per millimetre, each page at its own paper size.
 * It paints each page by scaling the recorded picture from device pixels into its rectangle. The
 * dialog moves the vertical scroll bar to a page's top to turn pages, and reads the current page
 * back from the scroll bar's value. Because of that, the page label follows both the buttons and
 * scrolling by hand.
 */
#include "printing/ui/PagePreviewDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace printing {

namespace {

constexpr int Gap = 12; // screen pixels around each page
// At the starting zoom of 2.0, an A4 page is 420 × 594 screen pixels; the limits keep that between
// 105 × 149 and 1680 × 2376.
constexpr double MinZoom = 0.5;
constexpr double MaxZoom = 8.0;

} // namespace

// The pages one below the other, centred, each drawn from its picture at the zoom.
class PageStrip : public QWidget
{
public:
    PageStrip(const PictureTarget &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
    {
        // paintEvent fills the whole exposed area with the dark background before drawing pages,
        // so Qt need not clear behind the widget.
        setAttribute(Qt::WA_OpaquePaintEvent);
        relayout();
    }

    void setZoom(double zoom)
    {
        // Repeated zooming stops at the limits: 8 × 1.25 = 10 is held to 8, and 0.5 / 1.25 = 0.4
        // is held to 0.5.
        m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
        relayout();
        update();
    }
    double zoom() const { return m_zoom; }
    int count() const { return static_cast<int>(m_rects.size()); }
    QRect pageRect(int index) const { return m_rects.at(static_cast<size_t>(index)); }

    // The page whose top is nearest above `y` (0-based).
    int pageAt(int y) const
    {
        // A page counts from Gap pixels above its top, which is exactly where showPage puts the
        // scroll value, so after showPage(n) this gives n − 1. A y above every page gives the
        // first page, and an empty strip gives 0.
        int found = 0;
        for (int i = 0; i < count(); ++i) {
            if (m_rects[static_cast<size_t>(i)].top() - Gap <= y)
                found = i;
        }
        return found;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().dark());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < count(); ++i) {
            const QRect rect = m_rects[static_cast<size_t>(i)];
            // Only pages that reach into the exposed area are drawn.
            if (!rect.intersects(event->rect()))
                continue;
            painter.fillRect(rect, Qt::white);
            const PicturePage &page = m_pages.pages()[static_cast<size_t>(i)];
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            // This maps the page's device pixels onto its screen rectangle: a 4961-pixel A4 width
            // in a 420-pixel rectangle is a scale of about 0.085.
            painter.scale(double(rect.width()) / page.pixels.width(),
                          double(rect.height()) / page.pixels.height());
            painter.drawPicture(0, 0, page.picture);
            painter.restore();
            painter.setPen(Qt::black);
            // QPainter's drawRect spans one pixel more than the rectangle's width and height, so
            // moving only the top-left corner out by one puts the frame just outside the white
            // page on all four sides.
            painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        }
    }

private:
    void relayout()
    {
        m_rects.clear();
        int width = 0;
        // The first pass finds the widest page so that narrower pages can be centred under it.
        for (const PicturePage &page : m_pages.pages()) {
            const QSizeF mm = PictureTarget::millimetres(page.setup);
            width = std::max(width, qRound(mm.width() * m_zoom));
        }
        int top = Gap;
        for (const PicturePage &page : m_pages.pages()) {
            const QSizeF mm = PictureTarget::millimetres(page.setup);
            const QSize size(qRound(mm.width() * m_zoom), qRound(mm.height() * m_zoom));
            // At zoom 2, a landscape A4 page is 594 wide. A portrait A4 page on the same strip is
            // 420 wide and sits at 12 + (594 − 420) / 2 = 99.
            m_rects.emplace_back(QPoint(Gap + (width - size.width()) / 2, top), size);
            top += size.height() + Gap;
        }
        // A fixed size makes the scroll area scroll over the whole strip. With no pages, the strip
        // is 2 × Gap square.
        setFixedSize(width + 2 * Gap, std::max(top, 2 * Gap));
    }

    const PictureTarget &m_pages;
    double m_zoom = 2.0;
    std::vector<QRect> m_rects;
};

PagePreviewDialog::PagePreviewDialog(const PictureTarget &pages, const QString &title,
                                     std::function<void()> print, std::function<void()> savePdf,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("printPreview"));
    setWindowTitle(QStringLiteral("印刷プレビュー　") + title);
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // This keeps the buttons from becoming the dialog's default button, which Enter would
        // press.
        b->setAutoDefault(false);
        return b;
    };
    previousButton = button(QStringLiteral("previousButton"), QStringLiteral("前のページ"));
    nextButton = button(QStringLiteral("nextButton"), QStringLiteral("次のページ"));
    zoomOutButton = button(QStringLiteral("zoomOutButton"), QStringLiteral("縮小"));
    zoomInButton = button(QStringLiteral("zoomInButton"), QStringLiteral("拡大"));
    printButton = button(QStringLiteral("printButton"), QStringLiteral("印刷"));
    pdfButton = button(QStringLiteral("pdfButton"), QStringLiteral("PDFに保存"));
    closeButton = button(QStringLiteral("closeButton"), QStringLiteral("閉じる"));
    pageLabel = new QLabel(this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    previousButton->setShortcut(QKeySequence(Qt::Key_PageUp));
    nextButton->setShortcut(QKeySequence(Qt::Key_PageDown));
    zoomInButton->setShortcut(QKeySequence::ZoomIn);
    zoomOutButton->setShortcut(QKeySequence::ZoomOut);
    // A button is hidden when its callback is empty, so a hidden button never calls an empty
    // function.
    printButton->setVisible(static_cast<bool>(print));
    pdfButton->setVisible(static_cast<bool>(savePdf));

    m_strip = new PageStrip(pages, this);
    scrollArea = new QScrollArea(this);
    scrollArea->setWidget(m_strip);
    // When the strip is narrower than the viewport, it stays centred instead of clinging to the
    // left.
    scrollArea->setAlignment(Qt::AlignHCenter);
    scrollArea->setBackgroundRole(QPalette::Dark);

    auto *row = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(previousButton), static_cast<QWidget *>(pageLabel),
                       static_cast<QWidget *>(nextButton), static_cast<QWidget *>(zoomOutButton),
                       static_cast<QWidget *>(zoomInButton)})
        row->addWidget(w);
    row->addStretch();
    for (QPushButton *b : {printButton, pdfButton, closeButton})
        row->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(scrollArea, 1);

    connect(previousButton, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(nextButton, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    // A factor of 1.25 each way: from 2.0, zooming in gives 2.5 and zooming out gives 1.6.
    connect(zoomInButton, &QPushButton::clicked, this, [this] { setZoom(zoom() * 1.25); });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] { setZoom(zoom() / 1.25); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The print and the PDF leave the preview behind: what was seen is what goes out.
    connect(printButton, &QPushButton::clicked, this, [this, print] {
        // accept() hides the dialog before the callback runs; the modal exec() returns only once
        // this slot has finished.
        accept();
        print();
    });
    connect(pdfButton, &QPushButton::clicked, this, [this, savePdf] {
        accept();
        savePdf();
    });
    // Scrolling by hand, by the buttons or by a zoom all change this value, and the label follows
    // each change.
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PagePreviewDialog::updatePageLabel);
    resize(900, 950);
    updatePageLabel();
}

int PagePreviewDialog::pageCount() const
{
    return m_strip->count();
}

int PagePreviewDialog::currentPage() const
{
    // The scroll value is a y position on the strip; pageAt turns it into a 0-based index, and +1
    // makes it 1-based.
    return m_strip->pageAt(scrollArea->verticalScrollBar()->value()) + 1;
}

void PagePreviewDialog::showPage(int page)
{
    if (pageCount() == 0)
        return;
    // Out-of-range requests land on the nearest page: 前のページ on page 1 asks for page 0 and stays on
    // page 1.
    const int index = std::clamp(page, 1, pageCount()) - 1;
    scrollArea->verticalScrollBar()->setValue(m_strip->pageRect(index).top() - Gap);
    // setValue emits valueChanged only when the value changes, so the label is updated here as
    // well.
    updatePageLabel();
}

void PagePreviewDialog::setZoom(double zoom)
{
    // The current page is read before the zoom, because relayout moves every rectangle; afterwards
    // the same page is scrolled back into place.
    const int page = currentPage();
    m_strip->setZoom(zoom);
    showPage(page);
}

double PagePreviewDialog::zoom() const
{
    return m_strip->zoom();
}

void PagePreviewDialog::updatePageLabel()
{
    pageLabel->setText(QStringLiteral("%1 / %2 ページ").arg(currentPage()).arg(pageCount()));
}

} // namespace printing
