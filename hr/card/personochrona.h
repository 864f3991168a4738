#pragma once

#include "hr/cardcontext.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"

#include <QWidget>

// The disclosure register of the card's tab "Ochrona danych" ("Informacja o
// wydaniu danych oraz celu ich wydania:"): the employee's disclosures
// (F0024Y&D) added, edited and deleted through TfrmEdOchronaDanych.
class PersonOchrona : public QWidget {
    Q_OBJECT

public:
    PersonOchrona(const PersonCardContext& card, QWidget* parent);
    ~PersonOchrona() override;

    db::TableDataset tblOchronaDanych_br{QStringLiteral("tblOchronaDanych_br")};
    db::TableDataset tblOchronaDanych_ed{QStringLiteral("tblOchronaDanych_ed")};
    db::DataSource* dsOchronaDanych;
    ui::DbGrid* dbgOchronaDanych;
    ui::Button* btnOchronaDanychDodaj; // "&Dodaj"
    ui::Button* btnOchronaDanychEdycja; // "&Edycja"
    ui::Button* btnOchronaDanychUsun; // "&Usuń"

    // Entering the tab: the tables of the card's employee, the buttons.
    void Enter();
    void UpdateButtons();
    void btnOchronaDanychDodajClick();
    void btnOchronaDanychEdycjaClick();
    void btnOchronaDanychUsunClick();

private:
    // Shows the editor over the edit table's pending row: posts on Yes.
    void runEditor();

    PersonCardContext card_;
};
