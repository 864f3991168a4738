#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QList>
#include <QMenu>
#include <QToolButton>

namespace db {
class DataSource;
class QueryDataset;
} // namespace db

// The editor of one family member of an employee, "Edycja danych członka
// rodziny pracownika". It works on the data module's member query with
// cached updates: the caller sets MemberKey (the employee's Id to add, the
// member's ID to edit), calls ShowAdd or ShowEdit, shows it modally and
// releases it. Only "&Zatwierdź" writes, in one transaction; the rules of the
// checks live in hr/family.h.
class TfrmEditKrewni : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditKrewni(QWidget* owner = nullptr);

    int MemberKey = 0;

    void ShowAdd();
    void ShowEdit();

    // Handlers.
    void FormCreate();
    void FormShow();
    void btnOKClick();
    void btnAnulujClick();
    void dcbWspGospClick();
    void dcbSieUczyClick();
    void dceKodPokrewButtonClick();
    void dceKodPokrewChange();
    // The kinship menu's items, each with its code.
    void pmiObcyClick(int code);

    db::DataSource* dsKrewni;
    ui::DbEdit* dbeNazwisko;
    ui::DbEdit* dbeImie1;
    ui::DbEdit* dbeImie2;
    ui::DbDateEdit* dbeDataUr;
    ui::DbEdit* dbeMiejsceUr;
    ui::DbEdit* dceKodPokrew;
    QToolButton* btnKodPokrew;
    QMenu* pmKodPokrew;
    ui::DbEdit* dbeKodNiepelnsp;
    ui::DbEdit* dbeNIP;
    ui::DbEdit* dbePESEL;
    ui::DbEdit* dbeDokument;
    ui::DbCheckBox* dcbNaWylUtrz;
    ui::DbCheckBox* dcbWspGosp;
    ui::DbCheckBox* dcbSieUczy;
    QLabel* lblUczenDo;
    ui::DbDateEdit* dbeUczenDo;
    ui::DbCheckBox* dcbZasPieleg;
    ui::DbCheckBox* dcbZasRodz;
    ui::DbEdit* dbeMiejscowosc;
    ui::DbEdit* dbeKodPoczt;
    ui::DbEdit* dbePowiat;
    ui::DbEdit* dbeGmina;
    ui::DbEdit* dbeUlica;
    ui::DbEdit* dbeDom;
    ui::DbEdit* dbeLokal;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

private:
    db::QueryDataset& query() const;
    // Puts the query on the firm's folder, closed.
    void pointAtFirm();
    void applyAddressRule();
    void applySchoolRule();

    // The captions and edits of the member's own address, enabled only when
    // the member lives apart from the employee.
    QList<QWidget*> address_;
};
