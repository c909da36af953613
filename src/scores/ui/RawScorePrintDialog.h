// "素点印刷 設定": the raw-score slips onto the school's pre-printed result forms. The
// settings are kept in print.dat whenever the dialog closes; the range is kept for the
// program run.
#pragma once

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

    QButtonGroup *RadioGroup1;  // 順位印刷
    QButtonGroup *RadioGroup2;  // 反省・感想欄
    QButtonGroup *RadioGroup3;  // 逆順印刷
    QButtonGroup *RadioGroup4;  // 用紙
    QButtonGroup *rgRelative;   // 段階表示
    QSpinBox *SpinEdit1;        // score offset, down
    QSpinBox *SpinEdit2;        // score offset, right
    QSpinBox *SpinEdit3;        // name offset, down
    QSpinBox *SpinEdit4;        // name offset, right
    QRadioButton *RadioButton1; // すべて
    QRadioButton *RadioButton2; // 範囲指定
    QComboBox *ComboBox1;       // from class
    QComboBox *ComboBox2;       // to class
    QSpinBox *SpinEdit5;        // from number
    QSpinBox *SpinEdit6;        // to number
    QToolButton *ColorName1;
    QToolButton *ColorScore1;
    QToolButton *ColorRank1;
    QToolButton *ColorGrade1;
    QPushButton *DefaultButton;
    QPushButton *BitBtn4; // 印刷設定
    QPushButton *BitBtn1; // 印刷
    QPushButton *BitBtn2; // 閉じる

    // The colour dialog; tests replace it. Nothing when the teacher cancels.
    using ColorChooser = std::function<std::optional<QColor>(const QColor &)>;
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

    RawScoreSlipSettings settingsFromControls() const;
    SlipRangeChoice rangeChoice() const;
    // The print of BitBtn1 onto `target`; the dialog's own button opens the printer.
    bool printTo(printing::PrintTarget &target, printing::PrintProgress &progress);

    void done(int result) override;

private:
    void buildControls();
    void showSettings(const RawScoreSlipSettings &settings);
    void showRange(const SlipRangeChoice &choice);
    void rangeEdited(const std::function<void(SlipRangeChoice &)> &rule);
    void pickColor(QToolButton *swatch);
    void print();

    Session &m_session;
    Prompter &m_prompter;
    RawScoreSlipSettings m_settings;
    bool m_showingRange = false;
    ColorChooser m_chooseColor;
};
