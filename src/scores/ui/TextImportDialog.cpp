/*
 * Lets the teacher choose which columns each line of a score text file holds, then imports that
 * file into the grid. The constructor restores the last choice from Session::TextImportColumns.
 * done() checks the choice, saves it back as text and runs the import, and it closes only on
 * Cancel or after an import that succeeded.
 */
#include "scores/ui/TextImportDialog.h"

#include "data/Session.h"
#include "platform/Prompter.h"
#include "scores/TextImport.h"
#include "scores/ui/TextColumnsBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TextImportDialog::TextImportDialog(Session &session, Prompter &prompter, GridModel &grid,
                                   QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_grid(grid)
{
    setWindowTitle(QStringLiteral("テキスト読み込み"));
    m_items = new TextColumnsBox(QStringLiteral("ファイルの項目"), this);
    // The columns come back from the same text form that done() stores, so the last accepted
    // choice reappears.
    m_items->setColumns(textimport::columnsFromText(session.TextImportColumns));

    auto *hint =
        new QLabel(QStringLiteral("ファイルの各行にある項目を、\n左から順に選んでください。\n\n"
                                  "「番　号」を選ぶと、\n各行はその番号の生徒に入ります。\n"
                                  "選ばないときは、\n1行目から順に入ります。\n\n"
                                  "文字コードは、シフトJISと\nUTF-8のどちらでも読めます。"),
                   this);
    auto *read = new QPushButton(QStringLiteral("読み込み"), this);
    read->setObjectName(QStringLiteral("readButton"));
    read->setDefault(true);
    // The read button only accepts; the import itself runs in done(), which can still keep the
    // dialog open.
    connect(read, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(hint);
    right->addStretch();
    right->addWidget(read);
    right->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_items);
    layout->addLayout(right);
}

void TextImportDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // With no subject column chosen, the message is shown and done() returns before any file
        // is touched.
        if (!m_items->anySubject()) {
            m_prompter.message(QStringLiteral("点数の項目を一つ以上選んでください。"));
            return;
        }
        const textimport::Columns columns = m_items->columns();
        // The choice is stored before the import, so it is remembered even when the import then
        // fails.
        m_session.TextImportColumns = textimport::columnsToText(columns);
        // A false result skips QDialog::done, so exec() does not return and the columns stay on
        // screen.
        if (!textimport::importFromFile(m_session, m_prompter, m_grid, columns))
            return;
    }
    QDialog::done(result);
}
