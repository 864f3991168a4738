#pragma once

class QCoreApplication;

// Loads Qt's own Polish texts (file, print and page set-up dialogs, the
// standard buttons and context menus) from Qt's translations folder, so
// that Qt's dialogs speak as the program does. Missing translations leave
// Qt's English texts; nothing is reported.
void LoadQtTranslation(QCoreApplication& application);
