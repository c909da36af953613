// Print documents written as PDF files: karuten-cli's reports and the teacher's choice
// when no printer is installed.
#pragma once

#include "printing/DrawingSurface.h"

#include <QSaveFile>
#include <memory>

class QPainter;
class QPdfWriter;

namespace printing {

class PainterSurface;

class PdfTarget : public PrintTarget
{
public:
    // 600 dots per inch: the resolution of the school printers the layouts were
    // made for, so positions round the same way as on paper.
    static constexpr int DefaultResolution = 600;

    explicit PdfTarget(const QString &path, int resolution = DefaultResolution);
    ~PdfTarget() override;

    PageSetup pageSetup() const override { return m_setup; }
    // Copies and duplex are the reader's business in a PDF: the file holds one copy.
    // Paper and orientation may change between pages: a joined set keeps each
    // document on its own paper. A change takes effect at the next page.
    void setPageSetup(const PageSetup &setup) override { m_setup = setup; }

    // The file is replaced only when the document ends without an error, so a
    // failed report never leaves half a PDF over a good one.
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    // Nothing is written: an old file of that name stays as it was.
    void abortDocument() override { discard(); }
    // Why the document could not be begun or written, in a teacher's words ("ディスクが
    // いっぱいです。").
    QString errorString() const override { return m_error; }
    DrawingSurface &surface() override;

private:
    void discard();
    QPageLayout pageLayout() const;

    QString m_path;
    int m_resolution;
    PageSetup m_setup;
    QString m_error;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

} // namespace printing
