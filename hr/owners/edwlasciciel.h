#pragma once

#include "common/forms/baseforms.h"
#include "hr/owners/wlasciciele.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <optional>

// "Kartoteki - [ Właściciel ]": an owner of the business (Wlasc, firm
// folder) with the bases of his insurance for the working month and the
// contributions that follow, laid out as items 04 to 13 of the settlement
// report. The bases are the month's minimum bases ("Najniższa") or his own
// ("Inna", Podst). A new owner's own bases are kept until he is saved and
// written with him.
class TfrmEdWlasciciel : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEdWlasciciel(QWidget* owner = nullptr);
    ~TfrmEdWlasciciel() override;

    db::TableDataset tblWlasciciel{QStringLiteral("tblWlasciciel")};
    db::DataSource* dsWlasciciel;

    QTabWidget* pgcWlasciciel;
    QWidget* tsDanePodstawowe; // "Dane podstawowe"
    QWidget* tsSkladki; // "Składki ZUS"
    ui::DbEdit* dbeImie;
    ui::DbEdit* dbeNazwisko;
    ui::DbEdit* dbeNIP; // at most 10 characters
    ui::DbEdit* dbeDowod; // at most 9
    ui::DbEdit* dbePesel; // at most 11
    ui::DbLookupComboBox* dblWymiarPracy;
    ui::DbEdit* RxDBComboEdit1; // "Kod tytułu ubezpieczenia : "
    QToolButton* btnKodTytulu;
    ui::DbLookupComboBox* DBLookupComboBox1; // the rate set
    std::array<QLineEdit*, 5> edStopy; // Em, Rn, Ch, Wy, FP
    ui::DbRadioGroup* DBRadioGroup1; // "Najniższa" / "Inna"
    QLineEdit* dbeSpoleczne; // "Emerytalne i Rentowe : "
    QLineEdit* dbeChorobowe; // "Chorobowe i Wypadkowe : "
    QLineEdit* dbeZdrowotne; // "Zdrowotne : "
    QPushButton* btnPoprzedniMc; // "Pobierz podstawy z poprzedniego miesiąca"
    // Page "Składki ZUS": items 04 to 13 and "ŁĄCZNA kwota składek :".
    QMap<QString, QLineEdit*> Items;

    OwnerContributions Contributions;

    TEditFormState PrepareAppend() override;
    TEditFormState PrepareEdit() override;
    // Deletes the owner `id`; his own bases stay.
    void DeleteOwner(int id);

    void FormActivate();
    void ShowRates();
    void ApplyBaseKind();
    void LoadOwnBases();
    void ComputeContributions();
    void DBRadioGroup1Change();
    void dbeSpoleczneExit(QLineEdit* edit);
    void btnPoprzedniMcClick();
    void RxDBComboEdit1ButtonClick();
    void btnOKClick();
    void btnAnulujClick();
    void FormCloseQuery(bool& canClose);

private:
    int ownerId() const;
    void limitLengths();
    OwnerBases shownBases() const;
    void showBases(const OwnerBases& bases);
    void setBasesWritable(bool writable);
    void storeOwnBases(const OwnerBases& bases);

    // A new owner's own bases of the working month, written at the save.
    std::optional<OwnerBases> pending_;
    QMap<QLineEdit*, QString> lastGood_;
    bool closing_ = false;
    QPointer<QWidget> escControl_;
};
