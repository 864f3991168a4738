#pragma once

#include "common/forms/baseforms.h"

#include <QDateTime>

class QButtonGroup;
class QRadioButton;
namespace ui {
class DateEdit;
}

// The three dialogs that choose which ZUS documents the register browser
// adds: payer registrations (kind 15), insured-person registrations (16)
// and settlement reports (17). "&Zatwierdź" closes them with Yes, "&Anuluj"
// with Cancel; the browser reads the radio buttons afterwards.

class TfrmDlgAddZgloszeniaPl : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgAddZgloszeniaPl(QWidget* owner = nullptr);

    QRadioButton* rdbZPA; // checked at start
    QRadioButton* rdbZFA;
    QRadioButton* rdbZIPA; // hidden
    QRadioButton* rdbZWPA; // hidden
    QRadioButton* rdbZBA;
    QRadioButton* rdbZAA;
};

class TfrmDlgAddZgloszeniaUS : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgAddZgloszeniaUS(QWidget* owner = nullptr);

    QRadioButton* rdbZUA;
    QRadioButton* rdbZZA;
    QRadioButton* rdbZIUA; // hidden and disabled
    QRadioButton* rdbZWUA;
    QRadioButton* rdbZCZA;
    QRadioButton* rdbZCNA;
    QRadioButton* rdbPojedynczaOsoba; // checked
    QRadioButton* rdbGrupa; // hidden
    ui::DateEdit* dbeDataDeklaracji;

    // The filling date as confirmed: the day in dbeDataDeklaracji at the
    // moment of day the dialog was shown.
    QDateTime DataDeklaracji() const;

    void FormShow();
    // Checks the document of the lowest entry of ZglUbezpFilter 0-5 that is
    // set, none when no entry is.
    void FormActivate();

private:
    QDateTime shownAt_;
    QButtonGroup* documents_ = nullptr;
};

class TfrmDlgAddDeklaracje : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgAddDeklaracje(QWidget* owner = nullptr);

    QRadioButton* rdbRCA;
    QRadioButton* rdbRNA; // checked at start
    QRadioButton* rdbRZA;
    QRadioButton* rdbRSA;
    QRadioButton* rdbDRA; // hidden and disabled

    // Checks RNA, else RCA, else RZA, else DRA after RaportyFilter; with none
    // of them set those four are unchecked and RSA keeps its state.
    void FormActivate();

private:
    QButtonGroup* group_ = nullptr;
};
