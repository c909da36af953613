// A print target that keeps every page as a recorded picture on its own paper, for the
// preview: a joined set shows each document at its own size and orientation, and the
// pages can be drawn again at any zoom.
#pragma once

#include "printing/DrawingSurface.h"

#include <QPicture>
#include <memory>
#include <vector>

class QPainter;

namespace printing {

class PainterSurface;

struct PicturePage
{
    PageSetup setup;
    QSize pixels; // the page in device pixels at the target's resolution
    QPicture picture;
};

class PictureTarget : public PrintTarget
{
public:
    // The resolution of the PDF files, so text and lines round as they do there.
    explicit PictureTarget(int resolution = 600);
    ~PictureTarget() override;

    PageSetup pageSetup() const override { return m_setup; }
    // A change takes effect at the next page.
    void setPageSetup(const PageSetup &setup) override { m_setup = setup; }
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    QString errorString() const override { return {}; }
    DrawingSurface &surface() override;

    int resolution() const { return m_resolution; }
    const std::vector<PicturePage> &pages() const { return m_pages; }
    // The page size of `setup` in millimetres, turned as its orientation says.
    static QSizeF millimetres(const PageSetup &setup);

private:
    void startPage();
    void finishPage();

    int m_resolution;
    PageSetup m_setup;
    std::vector<PicturePage> m_pages;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

} // namespace printing
