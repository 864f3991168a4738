#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

// "O PROGRAMIE ...": the program's name and version, a page of information
// about the program (the program folder's "ReadMe.txt" when there is one)
// and a page of the publisher's data.
class TfrmAbout : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    QLabel* lblNazwa; // "ZENTARA"
    QLabel* lblWersja; // "wersja " + the program file's four version parts
    QTabWidget* PageControl1;
    QWidget* tsInformacje; // "Informacje o programie"
    QPlainTextEdit* mmoInformacje;
    QWidget* tsWydawca; // "Wydawca"
    QLabel* lblPrawa; // the legal notice line
    QLabel* lblWydawca; // the publisher's lines, as the logo panel shows them
    ui::Button* btnZamknij; // "&Zamknij"

    // The folder whose "ReadMe.txt" is shown: the program's own folder.
    QString ProgramFolder;

    // The publisher's lines (empty: the page says only the legal notice).
    void SetPublisher(const QString& lines);
    void FormShow();
};
