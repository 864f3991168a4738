#pragma once

#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <memory>

// The names and flags of the ten additions and ten deductions of the firm's
// payroll lists (f0013Y&D), "Edycja danych list płatniczych": deductions on
// the first page, additions on the second; an item is edited in
// TfrmEditNazwyList. Rows are never added or deleted here. Created per use
// by the main window, shown modally into frmBrowseNazwyListPlatniczych and
// released.
class TfrmBrowseNazwyListPlatniczych : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmBrowseNazwyListPlatniczych(QWidget* owner = nullptr);
    ~TfrmBrowseNazwyListPlatniczych() override;

    std::unique_ptr<db::TableDataset> tblNazwy;
    db::DataSource* dsNazwy;
    QLabel* pnlCaption; // "DANE LIST PŁATNICZYCH"
    QTabWidget* PageControl1;
    QWidget* tbsPotracenia; // "Listy potrąceń"
    QWidget* tbsDodatki; // "Listy dodatków"
    ui::DbGrid* grdPotracenia;
    ui::DbGrid* grdDodatki;
    ui::Button* btnEdytuj; // "&Edytuj"
    ui::Button* btnZamknij; // "Za&mknij"
    QMenu* PopupMenu1;
    QAction* Edycja1; // "Edycja ", F2

    // 'P' while the deductions are shown, 'D' for the additions.
    QChar TypDanych() const { return typDanych_; }
    void SetTypDanych(QChar typDanych);

    // Opens the item table on the firm folder.
    void FormCreate();
    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void PageControl1Change(int index);
    void btnEdytujClick();
    // Refills DodatkiPotracenia from this window's table (LoadSkladnikiStale
    // of payroll/lists/skladniki.h).
    void LoadSkladnikiStale();

    // A flag shows "TAK" when true or empty, "NIE" when false.
    static QString FlagText(const db::Field& field);

private:
    ui::DbGrid* currentGrid() const;

    QChar typDanych_ = QLatin1Char('P');
};

extern TfrmBrowseNazwyListPlatniczych* frmBrowseNazwyListPlatniczych;

// The editor of one item "Edycja nazw na listach płatniczych ", bound to the
// browser's current row (already in edit state). The printed name is kept
// as two lines joined by "|".
class TfrmEditNazwyList : public ui::Form {
    Q_OBJECT

public:
    // `source` is the browser's data source; `deduction` adapts the editor
    // to a deduction item.
    TfrmEditNazwyList(db::DataSource* source, bool deduction, QWidget* owner = nullptr);

    QLabel* pnlCaption;
    ui::DbEdit* dbeEDITName; // "&Nazwa widoczna podczas edycji :"
    QLineEdit* edtPrintName1; // "Nazwa widoczna na wydruku &1 linia :"
    QLineEdit* edtPrintName2; // "Nazwa widoczna na wydruku &2 linia :"
    QGroupBox* grbParametry; // "Parametry dodatku :" / "Parametry potrącenia :"
    ui::DbCheckBox* chbZUS;
    ui::DbCheckBox* chbPDOF;
    ui::DbCheckBox* chbNoKCH; // "Podlega ub. zdrowotnemu"
    ui::DbCheckBox* chbStaly; // "Stały dodatek" / "Stałe potrącenie"
    ui::DbCheckBox* chbStazowy; // "Dodatek stażowy (składkowy)"
    ui::DbCheckBox* chbUrlop; // "Wchodzi do urlopu"
    ui::DbCheckBox* chbWynChor; // "Wchodzi do wyn chorob."
    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"

    void FormActivate();
    void btnOKClick();
    void btnAnulujClick();

    // "first|second" split at the first "|": the rest, further bars
    // included, is the second line.
    static std::pair<QString, QString> SplitPrintName(const QString& printName);
    static QString JoinPrintName(const QString& first, const QString& second);

private:
    db::DataSource* source_;
    bool activated_ = false;
};
