#pragma once

#include "contracts/zlecenie.h"
#include "platform/sys/currency.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace db {
class Dataset;
class DataSource;
class TableDataset;
} // namespace db
namespace ui {
class DbEdit;
class DbMemo;
class DbDateEdit;
class DbNumericEdit;
class DbGrid;
} // namespace ui
class FocusWatch;

// The contract editor "Edycja danych umowy zlecenia i o dzieło": the contract
// (tab "&Umowa") on the edit dataset of bkZlecenia and its bills (tab
// "&Rachunki"), handed to the bill editor. The register data module
// (dmPrx_St) must exist; the editor prepares its datasets under bkZlecenia.
class TfrmEditZlec : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditZlec(QWidget* owner = nullptr);
    ~TfrmEditZlec() override;

    // A new contract with its defaults, then the editor modally.
    ui::ModalResult ShowAdd();
    // The contract `id` in edit state, then the editor modally (view: without
    // "&Zatwierdź"). A contract that is gone is not shown and nothing is
    // changed: the result is Cancel.
    ui::ModalResult ShowEdit(int id);
    ui::ModalResult ShowView(int id);
    // The steps of ShowAdd / ShowEdit before the modal loop; false when the
    // contract to edit is gone.
    void PrepareAdd();
    bool PrepareEdit(int id);

    void LoadOpcjeZlec();
    void StoreOpcjeZlec();
    // The employee picker for the contractor; the chosen employee is written
    // into the contract. True when one was written.
    bool ChooseContractor();

    int ZusRateSetId = 0;
    // Set by "&Zatwierdź": the saved contract's Id; -1 otherwise.
    int LocateId = -1;
    bool RebuildNeeded = false;

    db::Dataset* Contract() const { return contract_; }
    db::TableDataset* Bills() const { return bills_; }
    sys::Currency BillsSum() const { return billsSum_; }

    QLabel* lblCaption;
    QTabWidget* pgcZlecenie;
    QWidget* tsUmowa;
    QWidget* tsRachunki;
    ui::DbEdit* edtNumerUmowy;
    ui::DbEdit* edtNazwaUmowy;
    ui::DbDateEdit* edtDataWystawienia;
    ui::DbDateEdit* edtDataOd;
    ui::DbDateEdit* edtDataDo;
    QComboBox* cbTypUmowy;
    QLabel* lblPitText;
    ui::DbNumericEdit* edtPrzychod;
    QCheckBox* cbxCykliczny;
    QLabel* lblCyklikaRachunku;
    ui::DbNumericEdit* edtCyklikaRachunku;
    ui::DbEdit* edtKodTytulu;
    ui::DbEdit* edtReprezentA;
    ui::DbEdit* edtReprezentB;
    ui::DbMemo* memTextUmowy;
    // Beside the text: the contract-text picker, whose entry replaces the
    // whole text.
    // The insurance-title picker over "Kod tytułu ubezpieczenia".
    QPushButton* btnKodTytulu;
    void btnKodTytuluClick();
    QPushButton* btnTrescUmowy;
    void btnTrescUmowyClick();
    QRadioButton* rbZgloszenie[3]; // positions 1 to 3
    QCheckBox* cbxZWUA; // 4
    QRadioButton* rbRozliczenie[4]; // positions 5 to 8
    QCheckBox* cbxFEP; // 32
    QPushButton* btnWybierz;
    ui::DbGrid* grdRachunki;
    // The bills grid's pop-up: "&Edycja", "&Dodaj", "&Usuń" as the buttons
    // are when it opens, and "Selekcja".
    QMenu* pmRachunki;
    QAction* mnuEdycja;
    QAction* mnuDodaj;
    QAction* mnuUsun;
    QAction* mnuZaznaczWszystko;
    QAction* mnuOdznaczWszystko;
    // "INFORMACJE O RACHUNKU": the current bill's amounts.
    QGroupBox* pnlInfoRachunek;
    QLabel* lblSumaRachunkow;
    QLabel* lblRachunek;
    QPushButton* btnDodaj;
    QPushButton* btnEdycja;
    QPushButton* btnUsun;
    QPushButton* btnDalej;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    void FormActivate();
    void cbTypUmowyChange();
    void PrzychodEnter();
    void PrzychodExit();
    void cbxCyklicznyClick();
    void cbxCyklicznyExit();
    void btnWybierzClick();
    void btnOKClick();
    void btnAnulujClick();
    void btnDalejClick();
    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    void CalcBillsSum();
    void UpdateBillButtons();
    // Insert adds, F2 edits, Delete deletes (each as its button allows);
    // Space marks and moves on; Ctrl+Delete does nothing.
    void grdRachunkiKeyDown(int& key, Qt::KeyboardModifiers shift);
    void grdRachunkiDblClick();
    void pmRachunkiPopup();

private:
    // Writes the employee `personId` into the contract: his Id, name and
    // department; on a new contract his insurance title and his ZUS rate set of
    // the year; the transfer and FEP options from his card. False when the
    // contract or the employee is missing.
    bool ApplyPerson(int personId);
    void fillTypes();
    void showType(const TTypZlecenia& type);
    void storeType();
    bool editing() const;

    TTypZleceniaList types_;
    // A new contract offers the picker on its first activation only, so that
    // closing the picker (which activates the editor again) does not reopen it.
    bool pickOnActivate_ = false;
    int TypeYear = 0;
    QString OpcjeText;
    db::Dataset* contract_ = nullptr;
    db::TableDataset* bills_ = nullptr;
    db::Dataset* billsEdit_ = nullptr;
    db::DataSource* dsZlecenie;
    db::DataSource* dsRachunki;
    FocusWatch* focus_;
    sys::Currency billsSum_;
    sys::Currency SavedPrzychod;

signals:
    // F1 in the bill editor: the main window shows the topic.
    void helpRequested(int context);
};

// The open editor while the browser shows it; nullptr otherwise.
extern TfrmEditZlec* frmEditZlec;
