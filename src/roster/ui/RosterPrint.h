// "名簿　確認印刷": the roster table, one class per page, printed, previewed or saved
// as a PDF file like every other print.
#pragma once

class GridModel;
class Prompter;
class QWidget;
struct Session;

void RunRosterPrint(QWidget *parent, Session &session, Prompter &prompter, const GridModel &table);
