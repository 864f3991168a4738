#pragma once

#include "hr/cardcontext.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <array>

namespace db {
class DataSource;
}
namespace ui {
class DbGrid;
}

// The card's tab "Zatrudnienie": the employee's employment contracts,
// notices of changed terms, terminations and work certificates on four
// sub-tabs, with adding, editing and deleting through their editors, marking
// the documents of one contract and linking a document with a contract. A
// document belongs to a contract through UMOWA_ID (the contract's IDKey).
// The lists read the employee's rows by index; the editors work on the data
// module's datasets of BrowseKind bkPerson.
class PersonDocs : public QWidget {
    Q_OBJECT

public:
    PersonDocs(const PersonCardContext& card, QWidget* page);
    ~PersonDocs() override;

    // The kinds of document, in the order of the sub-tabs.
    enum Kind { Umowa, Wypowiedzenie, Rozwiazanie, Swiadectwo };

    // Entering the tab: the lists of the card's employee, then the update.
    void Enter();
    // Menu items and buttons by the sub-tab, the rows and the marks.
    void UpdateTab();
    // "Zaznacz związane dokumenty" and "Zaznacz umowę o pracę".
    void MarkRelated();
    // "Zwiąż z zaznaczoną umową".
    void LinkWithMarkedContract();
    void Add(Kind kind);
    void Edit();
    void Delete();
    // The IDKey of the first marked contract, or of the current one when none
    // is marked; 0 without contracts.
    int MarkedContract();

    QTabWidget* pgcDokumenty;
    std::array<QWidget*, 4> tsDokumenty;
    std::array<ui::DbGrid*, 4> dbgDokumenty;
    std::array<db::TableDataset*, 4> tblDokumenty;
    ui::Button* btnEdycja; // "&Edycja"
    ui::Button* btnUsun; // "&Usuń"
    ui::Button* btnDodaj; // "&Dodaj"
    QMenu* pmDokumenty;
    QAction* ZaznaczZwiazane; // "Zaznacz związane dokumenty"
    QAction* ZaznaczUmowe; // "Zaznacz umowę o pracę"
    QAction* Zwiaz; // "Zwiąż z zaznaczoną umową"
    QMenu* DodajDokument; // "Dodaj dokument"
    std::array<QAction*, 4> DodajRodzaj;

private:
    Kind activeKind() const;
    int personId() const;
    void refresh(Kind kind);
    void clearAllMarks();
    // Marks in `kind`'s grid the rows whose `field` equals `key`; whether any.
    bool markRows(Kind kind, const QString& field, int key);
    void setEditDelete(Kind kind);
    void contractGridKey(int& key);
    void openCertificateTable();

    PersonCardContext card_;
    // The employee whose rows the lists hold.
    int enteredFor_ = 0;
    std::array<db::DataSource*, 4> sources_;
    db::TableDataset umowy_{QStringLiteral("tblUmowyPracownika")};
    db::TableDataset wypowiedzenia_{QStringLiteral("tblWypowiedzeniaPracownika")};
    db::TableDataset rozwiazania_{QStringLiteral("tblRozwiazaniaPracownika")};
    db::TableDataset swiadectwa_{QStringLiteral("tblSwiadectwaPracownika")};
};
