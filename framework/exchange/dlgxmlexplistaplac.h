#pragma once

#include "common/forms/baseforms.h"
#include "common/widgets/progressall.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// "XML Eksport": the working month's payroll lists and bills, and the
// employees named on them, written to the exchange file for the finance and
// accounting program. One export per opening: "&Eksportuj" runs it (through
// XmlExpListaPlac) and closes the dialog with OK whatever the outcome.
class TfrmDlgXMLExpListaPlac : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgXMLExpListaPlac(QWidget* owner = nullptr);

    QLabel* lblXMLFile; // "Ścieżka i nazwa pliku exportu :"
    QLineEdit* edtXMLFile; // the file: typed, pasted or chosen with sbnEksplorator
    QToolButton* sbnEksplorator; // hint "Wybór katalogu"
    QCheckBox* cbxListaPlatnicza; // "Lista płatnicza"
    QCheckBox* cbxRachunki; // "Rachunki"
    QFrame* pnlProgres;
    StepProgressBar* pgr1; // the stages
    StepProgressBar* pgr2; // the records of one stage

    void FormCreate();
    void sbnEksploratorClick();
    void bbnOKClick();
};
