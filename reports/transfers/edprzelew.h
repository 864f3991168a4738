#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "reports/transfers/przelew.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TFloatEdit;
namespace ui {
class DateEdit;
}

class TEditPrzel;

// Lookup of one party's texts: the handler gets the tab's current texts and
// returns new ones; ZmienFirme takes over name, postal code, town and street,
// ZmienBank the account.
using TGetRachEvent = std::function<void(TEditPrzel& Sender, QString& Nazwa, QString& Kod,
    QString& Miasto, QString& UlicaDom, QString& NumerKonta, bool& ZmienFirme, bool& ZmienBank)>;

// "Drukowanie polecenia przelewu": every value of a transfer order, typed or
// changed before it prints.
class TfrmEdPrzelew : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEdPrzelew(TEditPrzel& owner);

    QTabWidget* pgcStrony;
    QLineEdit* edCFirma; // "&Nazwa firmy :"
    QToolButton* edCFirmaButton;
    QLineEdit* edCKod;
    QLineEdit* edCMiasto;
    QLineEdit* edCUlica;
    QLineEdit* edCKonto; // "Numer konta :"
    QToolButton* edCKontoButton;
    QLineEdit* edDFirma;
    QToolButton* edDFirmaButton;
    QLineEdit* edDKod;
    QLineEdit* edDMiasto;
    QLineEdit* edDUlica;
    QLineEdit* edDKonto; // "Numer k&onta :"
    QComboBox* cbxFormularz;
    QComboBox* cbxTypOkresu;
    QComboBox* cbxTypIdent;
    ui::DateEdit* detOkres;
    QLineEdit* edtIdent;
    ui::DateEdit* edData;
    TFloatEdit* edKwota;
    QPlainTextEdit* edTytulem;
    ui::Button* btnDruk; // "&Drukuj", modal result OK
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    void FormShow();
    void btnDrukClick();
    void edCFirmaButtonClick();
    void edCKontoButtonClick();
    void edDFirmaButtonClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

private:
    void lookUp(const TGetRachEvent& event, bool debited, bool takeFirm, bool takeBank);

    TEditPrzel& owner_;
    QPointer<QWidget> escControl_;
};

// Copies a transfer into the dialog, shows it and copies the values back
// when the user confirms; "&Drukuj" hands the order to OnPrint.
class TEditPrzel : public QObject {
    Q_OBJECT

public:
    explicit TEditPrzel(QObject* owner = nullptr);

    TPrzelew* Przelew() const { return przelew_; }
    void SetPrzelew(TPrzelew* przelew) { przelew_ = przelew; }

    std::function<void(TEditPrzel& Sender)> OnPrint;
    TGetRachEvent OnGetDobro;
    TGetRachEvent OnGetCiezar;
    TGetRachEvent OnGetCiezarBank;

    // False, after saying so, when no transfer is assigned.
    bool HasPrzelew();
    // The dialog's modal result; 0 when no transfer is assigned.
    int Execute();
    void LoadForm();
    void SaveForm();

    TfrmEdPrzelew* form() const { return form_; }

private:
    QPointer<TPrzelew> przelew_;
    TfrmEdPrzelew* form_ = nullptr;
};
