/*
 * Records each page into its own QPicture through a QPainter and a PainterSurface, with one such
 * pair open at a time. beginDocument and newPage close the open page and start the next one with
 * the setup current at that moment. So a setPageSetup call takes effect at the following page.
 * endDocument and the destructor close the last page.
 */
#include "printing/PictureTarget.h"
#include "printing/Fonts.h"
#include "printing/PainterSurface.h"

#include <QPainter>

namespace printing {

PictureTarget::PictureTarget(int resolution) : m_resolution(resolution) {}

PictureTarget::~PictureTarget()
{
    finishPage();
}

QSizeF PictureTarget::millimetres(const PageSetup &setup)
{
    QSizeF size = QPageSize(setup.paper).size(QPageSize::Millimeter);
    if (setup.orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

void PictureTarget::startPage()
{
    const QSizeF mm = millimetres(m_setup);
    PicturePage page;
    page.setup = m_setup;
    // Device pixels come from millimetres at the target's resolution: 210 mm at 600 dpi is 210 ×
    // 600 / 25.4 ≈ 4960.6, rounded to 4961.
    page.pixels =
        QSize(qRound(mm.width() * m_resolution / 25.4), qRound(mm.height() * m_resolution / 25.4));
    m_pages.push_back(std::move(page));
    m_painter = std::make_unique<QPainter>(&m_pages.back().picture);
    m_surface = std::make_unique<PainterSurface>(*m_painter, m_resolution, m_pages.back().pixels);
}

void PictureTarget::finishPage()
{
    // The surface is built on the painter, so it goes before the painter is ended and freed.
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
}

bool PictureTarget::beginDocument(const QString &)
{
    installFontSubstitutions();
    finishPage();
    startPage();
    return true;
}

bool PictureTarget::newPage()
{
    if (!m_painter)
        return false;
    finishPage();
    startPage();
    return true;
}

bool PictureTarget::endDocument()
{
    if (!m_painter)
        return false;
    finishPage();
    return true;
}

DrawingSurface &PictureTarget::surface()
{
    Q_ASSERT(m_surface);
    return *m_surface;
}

} // namespace printing
