#pragma once

#include "common/command.h"
#include "common/forms/baseforms.h"
#include "common/widgets/aprstore.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

namespace db {
class QueryDataset;
class TableDataset;
} // namespace db
namespace ui {
class DateEdit;
}
class TQvFilterButton;
class TGridSearch;

// The filter dialog of the contract browser, "Ustawienie filtra".
class TfrmDlgZlecFiltr : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDlgZlecFiltr(QWidget* owner = nullptr);

    QRadioButton* rbMiesiac; // mode 0
    QRadioButton* rbZakres; // mode 1
    QRadioButton* rbDawny; // mode 2
    ui::DateEdit* edtOd;
    ui::DateEdit* edtDo;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    int Mode() const;
    void SetMode(int mode);
    // The date edits are enabled only while the range is chosen.
    void UpdateDates();
    void btnOKClick();
};

// The contract browser "Dokumenty - [ Umowy Zlecenie i o Dzieło ]": the
// contracts of the chosen filter, sorted by number or name, with the bills of
// the current contract beside them. The list is a query over FZlec rebuilt
// with the filter's bound values (RebuildLocalZlec). The main window creates
// it, connects its signals and gives it the working period (RefreshPeriod).
class TfrmBrowseZlec : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrowseZlec(QWidget* owner = nullptr);
    ~TfrmBrowseZlec() override;

    void UpdateButtons();
    void RebuildLocalZlec();

    // The filter mode (the filter button's Tag): 0 in force in the working
    // month, 1 in force in [RangeOd, RangeDo], 2 entered in the working month.
    int FilterMode = 0;
    QDate RangeOd;
    QDate RangeDo;
    bool SortByNumber = true;
    int LocateId = -1;
    bool RebuildNeeded = false;

    db::QueryDataset* qryZlecenia;
    db::TableDataset* tblRachunki;
    ui::DbGrid* DBGrid1; // the contract grid (grdBrowse)
    ui::DbGrid* grdRachunki;
    TQvFilterButton* QvFilterButton1;
    QToolButton* sbSortNr;
    QToolButton* sbSortNazwisko;
    QLabel* lblSumaRach;
    QLabel* lblImieNazwisko;
    // The kept settings: the filter mode and its button, the range dates and
    // the bills' data source, in section "Browse zlecenia" of the user's profile.
    TAutoPropertiesStore Settings;

    // The print commands: the contract documents by template and the
    // template editor over the contracts, the bill printouts and the payout
    // transfer over the bills.
    QMenu* PopupMenu1; // the contract grid's popup
    QMenu* mnuWydruki; // "&Wydruki" of the popup
    QMenu* mnuUmowaZlecenie; // "&Umowa Zlecenie"
    QMenu* mnuUmowaDzielo; // "U&mowa o Dzieło"
    QAction* mnuEdytorSzablonow; // "&Edytor szablonów"
    QToolButton* btnWydruki; // the print drop-down button
    QMenu* pmWydruki;
    QMenu* pmUmowaZlecenie;
    QMenu* pmUmowaDzielo;
    QAction* pmEdytorSzablonow;
    QToolButton* btnRachunki; // the bill printouts over the bills grid
    QMenu* pmRachunki;
    QAction* Rachunek2; // "&Rachunek"
    QAction* RachunekDzielo2; // "Rachunek do umowy o dzieło"
    QAction* Przelewwypaty2; // "Przelew wypłaty"
    QAction* mnuDodaj;
    QAction* mnuEdycja;
    QAction* mnuUsun;
    QAction* mnuZaznaczWszystko; // "Zaznacz wszystko", Ctrl+A
    QAction* mnuOdznaczWszystko; // "Odznacz wszystko", Ctrl+O
    QAction* mnuZamknij;
    TGridSearch* GridSearch1; // the column search of the contract grid
    QToolButton* btnEksport; // the contract grid to a text file
    // Search as you type on the sort key, under its sort button.
    QLineEdit* edtSzukajNr;
    QLineEdit* edtSzukajNazwisko;
    // The template names of "Szablony/Zlecenie/" and "Szablony/Dzielo/".
    QStringList SzablonyZlecenie;
    QStringList SzablonyDzielo;

    // The Ids of the grid's marked rows in the grid's order; with none marked
    // and markCurrent the current row is marked first.
    static QList<int> MarkedIds(ui::DbGrid& grid, bool markCurrent);
    // Enables the print commands whose command is registered and enabled.
    void UpdatePrintItems();
    // Reads the template names again and refills every template menu given
    // so far, the window's own and those of AddTemplateItems: a template
    // made or removed shows at once.
    void FillTemplates();
    // Adds an item per template name to each of the menus (of this window or
    // the main window's), owned by this window so that they go with it, and
    // keeps the menus for FillTemplates. A kind without a template gets one
    // disabled item that says where templates are made.
    void AddTemplateItems(const QList<QMenu*>& zlecenie, const QList<QMenu*>& dzielo);
    // The working period changed: the contracts are read again.
    void RefreshPeriod();
    // Moves the contract grid to the first row whose sort key is at or after
    // the text (the Polish order, any letter case); the last row when none is.
    void SearchNearest(const QString& text);
    void DBGrid1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void grdRachunkiKeyDown(int& key, Qt::KeyboardModifiers shift);

    void FormActivate();
    void FormDeactivate();
    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    void QvFilterButton1Click();
    void ContractScrolled();
    void FormClose(ui::CloseAction& action);

signals:
    // The browser closed; the shell releases it.
    void closed();
    // The browser became the active window (true) or stopped being it: the
    // main window's contract printouts follow.
    void activeChanged(bool active);
    // A print command over the marked contracts or bills (a template item
    // sets SzablonFileName first).
    void commandRequested(Command command);
    // F1 in a bill editor: the main window shows the topic.
    void helpRequested(int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void linkBills();
    void showSearch(QLineEdit* edit);
    void popupAtCentre(QMenu* menu);
    void fillTemplateMenus(const QList<QMenu*>& zlecenie, const QList<QMenu*>& dzielo);
    db::DataSource* dsBills;
    // The menus the template items go into, and the items put there.
    QList<QPointer<QMenu>> zlecenieMenus_;
    QList<QPointer<QMenu>> dzieloMenus_;
    QList<QPointer<QAction>> templateItems_;
};

extern TfrmBrowseZlec* frmBrowseZlec;
