#include "printing/PdfTarget.h"
#include "printing/Fonts.h"
#include "printing/PainterSurface.h"

#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace printing {

namespace {

// QSaveFile refuses an existing file it may not replace in words of its own, before the
// system is asked: the folder and the file are asked here to name the reason.
QString whyNotOpened(const QString &path, const QString &saveFileError)
{
    QString reason;
    if (!atomicfile::folderWritable(QFileInfo(path).absolutePath(), &reason))
        return reason;
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return QStringLiteral("書き込みが許可されていません。");
    return atomicfile::describeFailure(saveFileError);
}

} // namespace

PdfTarget::PdfTarget(const QString &path, int resolution) : m_path(path), m_resolution(resolution)
{}

PdfTarget::~PdfTarget()
{
    discard();
}

void PdfTarget::discard()
{
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool PdfTarget::beginDocument(const QString &title)
{
    discard();
    m_error.clear();
    installFontSubstitutions();
    // QSaveFile by hand rather than atomicfile::write: the document is written over
    // many calls, and only endDocument() knows that it is whole.
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = whyNotOpened(m_path, m_file->errorString());
        m_file.reset();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("karuten"));
    m_writer->setResolution(m_resolution);
    m_writer->setPageLayout(pageLayout());
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_error = QStringLiteral("cannot start the PDF document");
        discard();
        return false;
    }
    m_surface = std::make_unique<PainterSurface>(*m_painter);
    return true;
}

QPageLayout PdfTarget::pageLayout() const
{
    // The layouts measure from the printable origin; a PDF page is printable to its edge.
    return QPageLayout(QPageSize(m_setup.paper), m_setup.orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

bool PdfTarget::newPage()
{
    if (!m_writer)
        return false;
    // Set just before the new page, the layout holds for that page and those after.
    if (!m_writer->pageLayout().isEquivalentTo(pageLayout()))
        m_writer->setPageLayout(pageLayout());
    return m_writer->newPage();
}

bool PdfTarget::endDocument()
{
    if (!m_painter)
        return false;
    m_surface.reset();
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    // QSaveFile::commit() does not report a failed flush of what is still buffered
    // (the whole of a small document): flush first and check it. Why a write failed is
    // asked before the commit throws the written part away.
    const bool written = m_file->error() == QFileDevice::NoError && m_file->flush();
    if (!written)
        m_error = atomicfile::describeWriteFailure(*m_file);
    const bool ok = written && m_file->commit();
    if (written && !ok)
        m_error = atomicfile::describeFailure(m_file->errorString());
    m_file.reset();
    return ok;
}

DrawingSurface &PdfTarget::surface()
{
    Q_ASSERT(m_surface);
    return *m_surface;
}

} // namespace printing
