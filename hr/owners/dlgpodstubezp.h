#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"

#include <QLineEdit>
#include <QPointer>

// "Edycja" of the minimum bases of one month (DPodst, dictionary folder):
// the month is fixed, the social and the health base are typed.
class TfrmDlgPodstUbezpDlaWlascicieli : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgPodstUbezpDlaWlascicieli(QWidget* owner = nullptr);
    ~TfrmDlgPodstUbezpDlaWlascicieli() override;

    db::TableDataset tblPodstawyZUS{QStringLiteral("tblPodstawyZUS")};
    QLineEdit* edRok; // "Za okres : ", yellow, not editable
    QLineEdit* edMiesiac;
    ui::DbEdit* dbeSpoleczne; // "Emerytalne i Rentowe : "
    ui::DbEdit* dbeZdrowotne; // "Zdrowotne : "

    // A new row of the month; the month of an existing one to edit (false
    // when there is none).
    void PrepareNewMonth(int rok, int miesiac);
    bool PrepareEditMonth(int rok, int miesiac);
    void bbnOKClick();
    void bbnAnulujClick();

private:
    void showMonth(int rok, int miesiac);
    QPointer<QWidget> escControl_;
};
