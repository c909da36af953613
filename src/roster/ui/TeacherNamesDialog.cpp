/*
 * Edits the homeroom teacher names of all three grades in one shared two-column table (class
 * caption, name), which is refilled for whichever grade tab is current. Switching tabs first
 * stores the shown grade's names into the session, then fills the table for the new grade. Closing
 * by any path stores the last grade and writes the class data of the session's EditYear, once
 * only.
 */
#include "roster/ui/TeacherNamesDialog.h"

#include "data/Session.h"
#include "data/YearFiles.h"
#include "roster/SexMarks.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int RowHeight = 24;
}

TeacherNamesDialog::TeacherNamesDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TeacherNamesDialog"));
    setWindowTitle(QStringLiteral("担任名　入力"));
    gradeTabs = new QTabBar(this);
    gradeTabs->setObjectName(QStringLiteral("gradeTabs"));
    for (const char16_t *tab : {u"１年", u"２年", u"３年"})
        gradeTabs->addTab(QString::fromUtf16(tab));

    // One table serves every grade, so it gets as many rows as the largest class count, each count
    // clamped to 1..MaxClasses. For example, counts of 4, 6 and 5 give 6 rows.
    int rows = 1;
    for (int g = 1; g <= 3; ++g)
        rows =
            std::max(rows, std::clamp(session.ClassCount[static_cast<size_t>(g)], 1, MaxClasses));
    teacherGrid = new QTableWidget(rows, 2, this);
    teacherGrid->setObjectName(QStringLiteral("teacherGrid"));
    teacherGrid->horizontalHeader()->hide();
    teacherGrid->verticalHeader()->hide();
    teacherGrid->setColumnWidth(0, 50);
    teacherGrid->setColumnWidth(1, 155);
    teacherGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    teacherGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teacherGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teacherGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Scroll bars are off, so the size is exact: both column widths plus the frame on each side
    // plus one pixel, and every row at 24 pixels.
    teacherGrid->setFixedSize(50 + 155 + 2 * teacherGrid->frameWidth() + 1,
                              rows * RowHeight + 2 * teacherGrid->frameWidth() + 1);

    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(gradeTabs);
    column->addWidget(teacherGrid);
    column->addWidget(closeButton, 0, Qt::AlignRight);
    // The dialog takes its layout's size hint as its fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // An EditGrade outside 1..3 opens the nearest tab instead.
    const int grade = std::clamp(int(session.EditGrade), 1, 3);
    gradeTabs->setCurrentIndex(grade - 1);
    showGrade(grade);
    // Storing must come first: storeGrade writes to m_shownGrade, which showGrade then replaces.
    connect(gradeTabs, &QTabBar::currentChanged, this, [this](int index) {
        storeGrade();
        showGrade(index + 1);
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The selected 1組 cell takes typing at once, not after a click.
    teacherGrid->setFocus();
}

// Rebuilds every row. Captions can be read but not selected or edited. Rows past the grade's class
// count get blank items with no flags, so they cannot be selected or typed into. The 1組 name cell
// becomes current.
void TeacherNamesDialog::showGrade(int grade)
{
    m_shownGrade = grade;
    const QStringList captions = roster::classCaptions(m_session, grade);
    const QStringList names = roster::teacherNames(m_session, grade);
    for (int row = 0; row < teacherGrid->rowCount(); ++row) {
        const bool used = row < captions.size();
        auto *caption = new QTableWidgetItem(used ? captions[row] : QString());
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setBackground(palette().button());
        teacherGrid->setItem(row, 0, caption);
        auto *name = new QTableWidgetItem(used ? names[row] : QString());
        name->setFlags(used ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::NoItemFlags);
        teacherGrid->setItem(row, 1, name);
    }
    teacherGrid->setCurrentCell(0, 1);
}

void TeacherNamesDialog::storeGrade()
{
    // A name still in its editor counts too.
    if (QWidget *editor = teacherGrid->focusWidget(); editor && editor != teacherGrid)
        teacherGrid->setFocus();
    QStringList names;
    // Every row is collected, blank ones included, so the list always has rowCount entries; a
    // missing item counts as empty.
    for (int row = 0; row < teacherGrid->rowCount(); ++row)
        names.append(teacherGrid->item(row, 1) ? teacherGrid->item(row, 1)->text() : QString());
    roster::storeTeacherNames(m_session, m_shownGrade, names);
}

void TeacherNamesDialog::done(int result)
{
    // done can run more than once (accept, reject, window close); the flag keeps the store and the
    // write to a single run.
    if (!m_closed) {
        m_closed = true;
        storeGrade();
        WriteClassData(m_session, m_prompter, m_session.EditYear);
    }
    QDialog::done(result);
}
