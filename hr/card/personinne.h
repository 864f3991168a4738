#pragma once

#include "hr/cardcontext.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dblookupcombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

class TDBTreeViewVrm;

// The card's tab "Inne": the employee's places in the firm's personnel
// categories (F0019Y&D). The tree shows the groups and the employee's own
// assignments under them; an assignment names one sub-group of its group and,
// as the group's Typ allows, a value and its dates.
class PersonInne : public QWidget {
    Q_OBJECT

public:
    PersonInne(const PersonCardContext& card, QWidget* page);
    ~PersonInne() override;

    // The groups and the employee's assignments.
    db::TableDataset tblKryteriaKadrowe{QStringLiteral("tblKryteriaKadrowe")};
    // The sub-groups and the values of the group the tree stands on.
    db::TableDataset tblKryteriaElementy{QStringLiteral("tblKryteriaElementy")};
    db::TableDataset tblKryteriaWartosci{QStringLiteral("tblKryteriaWartosci")};
    // The assignment being added or edited.
    db::TableDataset tblKryteriaEdit{QStringLiteral("tblKryteriaEdit")};
    db::DataSource* srcKryteria;
    db::DataSource* srcElementy;
    db::DataSource* srcWartosci;
    db::DataSource* srcKryteriaEdit;

    TDBTreeViewVrm* tvKryteria;
    QLabel* lblGrupa;
    QLabel* lblPodgrupa;
    QLabel* lblWartosc;
    QLabel* lblDataOd;
    QLabel* lblDataDo;
    // The captions of the value and date labels, hidden with them.
    QLabel* lblWartoscCaption;
    QLabel* lblDataOdCaption;
    QLabel* lblDataDoCaption;
    ui::Button* btnDodajKadry; // "&Dodaj"
    ui::Button* btnEditKadry; // "&Edycja"
    ui::Button* btnKrytUsun; // "&Usuń"
    QGroupBox* gbxEdycja; // "Edycja właściwości grupy :"
    ui::DbLookupComboBox* cbPodgrupa;
    ui::DbLookupComboBox* cbWartosc;
    ui::DbDateEdit* deDataOd;
    ui::DbDateEdit* deDataDo;
    ui::Button* BitBtn9; // "&Zatwierdź"
    ui::Button* BitBtn10; // "&Anuluj"

    void tbsInneShow();
    void srcKryteriaDataChange();
    void btnDodajKadryClick();
    void btnEditKadryClick();
    void btnKrytUsunClick();
    void BitBtn9Click();
    void BitBtn10Click();
    // The edit box's controls by the Typ of the group the tree stands on.
    void SetGroupEditControls();

private:
    // Filters the value and sub-group tables to the children of row `id`.
    void filterChildren(qint64 id);
    void reopen(db::TableDataset& table);
    // Moves the tree from an assignment to its group.
    void moveToGroup();
    bool isAssignment();

    PersonCardContext card_;
};
