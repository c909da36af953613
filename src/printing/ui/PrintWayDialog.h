// The small choice a print without a dialog of its own opens first: 印刷, プレビュー or
// PDFに保存, as every other print offers them.
#pragma once

#include <QDialog>
#include <optional>

class QPushButton;

namespace printing {

enum class PrintWay { Print, Preview, Pdf };

class PrintWayDialog : public QDialog
{
    Q_OBJECT
public:
    PrintWayDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    PrintWay way() const { return m_way; }

    QPushButton *printButton = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *pdfButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    PrintWay m_way = PrintWay::Print;
};

// The way chosen, or nothing when cancelled.
std::optional<PrintWay> ChoosePrintWay(QWidget *parent, const QString &title, const QString &text);

} // namespace printing
