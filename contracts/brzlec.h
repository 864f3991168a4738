#pragma once

#include "common/baseforms.h"
#include "common/formprofile.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace db {
class QueryDataset;
class TableDataset;
} // namespace db
namespace ui {
class DateEdit;
}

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
// with the filter's bound values (RebuildLocalZlec).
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
    QToolButton* QvFilterButton1;
    QToolButton* sbSortNr;
    QToolButton* sbSortNazwisko;
    QLabel* lblSumaRach;
    QLabel* lblImieNazwisko;
    // The kept settings: the filter mode and its button, the range dates and
    // the bills' data source, in section "Browse zlecenia" of the user's profile.
    TAutoPropertiesStore Settings;

    void FormActivate();
    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    void QvFilterButton1Click();
    void ContractScrolled();
    void FormClose(ui::CloseAction& action);

private:
    void linkBills();
    db::DataSource* dsBills;
};

extern TfrmBrowseZlec* frmBrowseZlec;
