#pragma once

#include "common/forms/baseforms.h"
#include "common/widgets/vrmedit.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/formkit.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The number of months a certificate of earnings averages over, as typed;
// throws sys::Error with the user's message when the text is not a whole
// number of at least one.
int CertificateMonths(const QString& text);

// The parameters of a certificate of earnings: months, purpose, kind of
// amounts, place and date of issue. "&Zatwierdź" closes it with OK once the
// number of months is a whole number of at least one; otherwise it says so
// and stays open.
class TfrmDlgZaswiadczeOZar : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgZaswiadczeOZar(QWidget* owner = nullptr);

    TVrmEdit* vrmedIlosc; // the number of months, "3" at first
    QLabel* lblMiesiac;
    QToolButton* btn1;
    QToolButton* btn3;
    QToolButton* btn6;
    QToolButton* btn12;
    QToolButton* spbUp;
    QToolButton* spbDown;
    QLineEdit* edtTresc; // the purpose
    ui::RadioGroup* rdgRodzajKwot; // 0 brutto, 1 dochód, 2 netto
    QLineEdit* edMiejscowosc;
    ui::DateEdit* deDataWystawienia;

    // Place from the firm options, date of issue today.
    void SetDefaults();
    // The confirmed number of months.
    int Months() const { return months_; }
    // The date of issue as the user sees it in the edit.
    QString DataWystawieniaText() const;

    void vrmedIloscChange();
    void SpinClick(int step);
    void bbnOKClick();

protected:
    // Where a descendant puts its own controls, below the common ones.
    QVBoxLayout* body() const { return body_; }

private:
    QVBoxLayout* body_;
    int months_ = 3;
};
