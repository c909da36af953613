// Qt's own dialogs and buttons (file choosers, the Yes/No of questions, the edit menu of
// a text box) in Japanese like the rest of the program, whatever the system language.
#pragma once

class QCoreApplication;

// Installs Qt's Japanese translation, looked for in Qt's translation folder and in a
// "translations" folder beside the program (where a Windows installation keeps it).
// False when no translation was found; Qt's texts then stay in English.
bool installJapaneseQtTexts(QCoreApplication &app);
