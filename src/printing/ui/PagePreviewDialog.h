// "印刷プレビュー": the pages of a print as they will come out, each at its own paper
// size and orientation (a set holds B5 sheets and A4 lists), with zoom, page up/down,
// and the print's own 印刷 and PDFに保存.
#pragma once

#include "printing/PictureTarget.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace printing {

class PageStrip;

class PagePreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // `print` and `savePdf` are the print's own ways out; either may be empty.
    PagePreviewDialog(const PictureTarget &pages, const QString &title, std::function<void()> print,
                      std::function<void()> savePdf, QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const; // 1-based
    void showPage(int page);
    void setZoom(double zoom); // screen pixels per millimetre
    double zoom() const;

    QLabel *pageLabel = nullptr;
    QPushButton *previousButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *zoomInButton = nullptr;
    QPushButton *zoomOutButton = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *pdfButton = nullptr;
    QPushButton *closeButton = nullptr;
    QScrollArea *scrollArea = nullptr;

private:
    void updatePageLabel();

    PageStrip *m_strip = nullptr;
};

} // namespace printing
