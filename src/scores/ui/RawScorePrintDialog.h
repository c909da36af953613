// "素点印刷 設定": the raw-score slips onto the school's pre-printed result forms. The
// settings are kept in print.dat whenever the dialog closes; the range is kept for the
// program run.
#pragma once

#include "printing/ui/PrintOutput.h"
#include "reports/RawScoreSlips.h"

#include <QDialog>
#include <functional>
#include <optional>

struct Session;
class Prompter;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class RawScorePrintDialog : public QDialog
{
    Q_OBJECT
public:
    RawScorePrintDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QButtonGroup *rankChoice;       // 順位印刷
    QButtonGroup *reflectionChoice; // 反省・感想欄
    QButtonGroup *reverseChoice;    // 逆順印刷
    QButtonGroup *paperChoice;      // 用紙
    QButtonGroup *levelChoice;      // 段階表示
    QSpinBox *scoreDownBox;         // score offset, down
    QSpinBox *scoreRightBox;        // score offset, right
    QSpinBox *nameDownBox;          // name offset, down
    QSpinBox *nameRightBox;         // name offset, right
    QRadioButton *allButton;        // すべて
    QRadioButton *rangeButton;      // 範囲指定
    QComboBox *fromClassBox;        // from class
    QComboBox *toClassBox;          // to class
    QSpinBox *fromNumberBox;        // from number
    QSpinBox *toNumberBox;          // to number
    QToolButton *nameSwatch;
    QToolButton *scoreSwatch;
    QToolButton *rankSwatch;
    QToolButton *levelSwatch;
    QPushButton *defaultColorsButton;
    QPushButton *setupButton;   // 印刷設定
    QPushButton *printButton;   // 印刷
    QPushButton *previewButton; // プレビュー
    QPushButton *pdfButton;     // PDFに保存
    QPushButton *closeButton;   // 閉じる

    // The colour dialog; tests replace it. Nothing when the teacher cancels.
    using ColorChooser = std::function<std::optional<QColor>(const QColor &)>;
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

    RawScoreSlipSettings settingsFromControls() const;
    SlipRangeChoice rangeChoice() const;
    // The print of printButton onto `target`; the dialog's own button opens the printer.
    // A preview or PDF file (`toScreen`) gets no paper message.
    bool printTo(printing::PrintTarget &target, printing::PrintProgress &progress,
                 bool toScreen = false);
    void preview();
    void saveAsPdf();

    void done(int result) override;

private:
    void buildControls();
    void showSettings(const RawScoreSlipSettings &settings);
    void showRange(const SlipRangeChoice &choice);
    void rangeEdited(const std::function<void(SlipRangeChoice &)> &rule);
    void pickColor(QToolButton *swatch);
    void print();
    printing::PrintRequest printRequest();

    Session &m_session;
    Prompter &m_prompter;
    RawScoreSlipSettings m_settings;
    bool m_showingRange = false;
    SlipRangeChoice m_shownRange; // what the range boxes showed last
    ColorChooser m_chooseColor;
};
