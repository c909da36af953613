// "成績一覧表　印刷": the report dialog of the score entry form. The teacher picks the
// reports, classes, ranking basis, copies, the texts of the distribution cover and the
// relative-level table, then prints, previews or saves the set as a PDF file. The
// rules live in ReportRun, LevelTable and ReportSettings; this form lays them out.
#pragma once

#include "printing/CombinedTarget.h"
#include "reports/LevelTable.h"
#include "reports/ReportSettings.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <vector>

struct Session;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
struct ReportRunOptions;
namespace printing {
class PrintTarget;
struct PrintRequest;
} // namespace printing

class ReportDialog : public QDialog
{
    Q_OBJECT
public:
    enum Tab { SettingsTab, ClassesTab, RankTab, SheetTab, CoverTab, LevelsTab };

    ReportDialog(Session &session, Prompter &prompter, const QString &testName,
                 QWidget *parent = nullptr);
    ~ReportDialog() override;

    // Prints to `target` instead of the current printer (tests).
    void setPrintTarget(printing::PrintTarget *target) { m_testTarget = target; }

    ReportSettings collectSettings() const;
    LevelTable collectLevelTable() const;

    void saveSettings();
    static QString SaveChangesQuestion();
    void print();
    void preview();
    void saveAsPdf();

    QTabWidget *pages = nullptr;
    std::array<QCheckBox *, ReportSettings::Reports> reportBoxes{};
    QLabel *classesLabel = nullptr;
    QLabel *rankBasisLabel = nullptr;
    QCheckBox *duplexBox = nullptr;
    QSpinBox *copiesBox = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *pdfButton = nullptr;
    QGroupBox *classGroup = nullptr;
    std::vector<QCheckBox *> classBoxes; // index 0 is class 1
    QPushButton *allClassesButton = nullptr;
    QButtonGroup *rankBasisGroup = nullptr;
    QButtonGroup *paperGroup = nullptr;
    QButtonGroup *parentNameGroup = nullptr;
    QGroupBox *parentNameBox = nullptr;
    QButtonGroup *reflectionGroup = nullptr;
    QComboBox *gradeCombo = nullptr;
    QComboBox *eraCombo = nullptr;
    QSpinBox *yearBox = nullptr;
    QComboBox *monthCombo = nullptr;
    QLineEdit *coverTitleEdit = nullptr;
    QLineEdit *schoolEdit = nullptr;
    QPlainTextEdit *remarksEdit = nullptr;
    QSpinBox *levelCountBox = nullptr;
    QTableWidget *levelGrid = nullptr;
    QPushButton *evenSplitButton = nullptr;
    QListWidget *printItemsList = nullptr;
    QLabel *statusLabel = nullptr;
    QPushButton *printerSetupButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *closeButton = nullptr;

    // Closing with choices changed since they were loaded or saved asks whether to
    // save them (はい the default).
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class StatusPrompter;

    QWidget *buildSettingsTab();
    QWidget *buildClassesTab();
    QWidget *buildRankTab();
    QWidget *buildSheetTab();
    QWidget *buildCoverTab();
    QWidget *buildLevelsTab();
    QLayout *buildButtonRow();

    void initControls();
    void showLevelTable(const std::vector<int> &bounds);
    std::vector<int> levelBounds() const;
    bool levelTableIncreases();
    bool levelKey(int key, const QString &text);
    void tabChanged(int index);
    void storeClassBoxes();
    void showChosenClasses();
    void toggleAllClasses();
    void setUpPrinter();
    void setBusy(bool busy);
    ReportRunOptions runOptions() const;
    printing::PrintRequest printRequest();
    bool readyToRun();
    int pagesOfOneCopy();
    bool run(printing::PrintTarget &target, bool toScreen,
             std::optional<printing::PageRange> pages = std::nullopt);

    Session &m_session;
    std::unique_ptr<StatusPrompter> m_prompter;
    QString m_testName;
    ReportSettings m_settings;
    LevelCellTyping m_typing;
    // The choices as loaded or last saved, to know whether closing loses any.
    ReportSettings m_savedSettings;
    LevelTable m_savedLevels;
    int m_currentTab = SettingsTab;
    printing::PrintTarget *m_testTarget = nullptr;
};
