// The environment dialog: data and backup folders, the school year, restore and
// passwords. In start-up mode it can be left only by a successful OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
struct Session;
class Prompter;

class TShokiDlg : public QDialog
{
    Q_OBJECT
public:
    TShokiDlg(Session &session, Prompter &prompter, bool startupMode, QWidget *parent = nullptr);

    void done(int result) override;

    QLineEdit *Edit1; // data folder
    QLineEdit *Edit2; // backup folder
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QSpinBox *SpinEdit1;  // 処理年度
    QPushButton *BitBtn3; // restore
    QPushButton *BitBtn4; // change password
    QPushButton *BitBtn5; // add password
    QPushButton *Btn_AllDelet1;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *folderGroup();
    QWidget *yearAndRestoreRow();
    QWidget *passwordGroup();

    void BitBtn1Click();
    void SpeedButton1Click(int tag);
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void Btn_AllDelet1Click();

    Session &m_session;
    Prompter &m_prompter;
    bool m_startupMode;
    bool m_foldersEdited = false;
};
