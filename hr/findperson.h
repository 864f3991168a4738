#pragma once

#include "common/globvar.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/form.h"

#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <memory>
#include <optional>

namespace db {
class DataSource;
}
namespace ui {
class Button;
class DbGrid;
} // namespace ui
class TGridSearch;
class TfrmFindPerson;

// The employment-contract editor as the picker sees it: mode
// fpmUmowaOprace hands it the employee of a new contract, mode
// fpmZastepstwo the person the contract's holder replaces.
class EmploymentContractTarget {
public:
    virtual ~EmploymentContractTarget() = default;
    virtual void SetPersonId(int personId) = 0;
    virtual void SetReplacedPerson(int personId) = 0;
};

// The ZUS document editors as the picker sees them: the registration
// documents (modes 8-13, 18, 19, 21, 23-25) and the settlement reports
// (modes 14-17, 20, 22) written into the picker's DocDataSet.
class ZusDocumentTarget {
public:
    virtual ~ZusDocumentTarget() = default;
    virtual void FillZgloszenieFromPerson(TfrmFindPerson& picker) = 0;
    virtual void AddZgloszeniaGroup(TfrmFindPerson& picker) = 0;
    virtual void AddRaportyGroup(TfrmFindPerson& picker) = 0;
};

// The employee picker "Wybierz Pracownika". The caller sets FindPersonMode
// (and BrowseKind where it is a register document) and the targets its mode
// writes into, creates the picker into frmFindPerson, shows it modally and
// reads the current employee of tblPerson (in modes 5-7 the current
// contract of DM1.qryFUmowy) afterwards. "Wybierz" dispatches by the mode:
// in modes 1 and 2 it accepts the choice and in mode 4 it applies the employee
// to the caller's open editor, unless the employee already has a document
// there and the user does not want another; in the document modes it starts
// their generation.
class TfrmFindPerson : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmFindPerson(QWidget* owner = nullptr);
    ~TfrmFindPerson() override;

    // Mode fpmEtat for the payroll-row editor: the duplicate check on
    // DM1.tblEtaty; the chosen employee's Id when the choice was accepted,
    // nullopt otherwise.
    static std::optional<int> ChooseForEtat();
    // Mode fpmZlecenia for the civil-contract editor: the duplicate check on
    // DM1.tblZlecenia; the chosen employee's Id when the choice was accepted,
    // nullopt otherwise.
    static std::optional<int> ChooseForZlecenie();
    // A declaration editor's choice (modes 26-28, 31, 32; the PIT-8B and
    // PIT-11 registers turn it into mode 0): the chosen employee's Id, or
    // nullopt when the picker was cancelled.
    static std::optional<int> ChooseForDeclaration(TFindPersonMode mode);
    // The employment-contract editor's choices: mode fpmUmowaOprace hands the
    // chosen employee to `target` (true when it did), mode fpmZastepstwo the
    // replaced person. DM1's employee filter mode is kept across the choice.
    static bool ChooseForUmowa(EmploymentContractTarget& target);
    static void ChooseReplacedPerson(EmploymentContractTarget& target);
    // Modes 5-7 for the notice, termination and certificate editors: the
    // employment contract chosen from DM1.qryFUmowy, nullopt when the picker
    // was cancelled or the list was empty. A non-zero personIdFilter lists
    // that employee's contracts only.
    struct ChosenContract {
        int personId = 0;
        int contractId = 0;
        QString firstName;
        QString surname;
    };
    static std::optional<ChosenContract> ChooseContract(
        TFindPersonMode mode, int personIdFilter = 0, bool allowEditAdd = true);

    // Public fields.
    bool AllowEditAdd = true;
    void SetAllowEditAdd(bool allow);
    QDateTime DateMin;
    QDateTime DateMax;
    db::Dataset* DocDataSet = nullptr;
    // Memory table (id_osoba, nazwisko, imie, pesel) filled in mode 34.
    db::Dataset* TargetPersons = nullptr;
    int PersonIdFilter = 0;
    // The targets of the modes that write into the caller's editor.
    EmploymentContractTarget* UmowaTarget = nullptr;
    ZusDocumentTarget* ZusTarget = nullptr;
    // Set when "Wybierz" applied the employee to the caller's editor or
    // accepted the choice.
    bool Applied = false;

    // Components.
    QTabWidget* pgcFindPerson;
    // What the list offers where it is not plain: the employment contracts
    // of modes 5-7 and where they come from, or in the report modes how many
    // rows each page has marked, all of which "Wybierz" adds.
    QLabel* lblInfo;
    QWidget* tsPracownicy; // "Pracownicy"
    QWidget* tsEtaty; // "Dok. Etatowe"
    QWidget* tsZlecenia; // "Dok. Zleceniowe"
    QWidget* tsNieobecnosci; // "Dok. Nieobecności / Przerwy w opłac. ZUS"
    QWidget* tsWlasciciele; // "Właściciele"
    ui::DbGrid* rdbgPerson;
    ui::DbGrid* rdbgEtaty;
    ui::DbGrid* rdbgZlecenia;
    ui::DbGrid* rdbgNieObecnosci;
    ui::DbGrid* rdbgWlasciciele;
    TGridSearch* GridSearch6;
    QLineEdit* edtNIP;
    QLineEdit* edtNazwisko;
    QToolButton* btnZaznacz; // "Zaznaczanie / odznaczanie bieżącej pozycji w tabeli (Spacja)"
    QToolButton* btnZaznaczWszystko; // "Zaznacz wszystko (ctrl + A)"
    QToolButton* btnOdznaczWszystko; // "Odznacz wszystko (-)"
    ui::Button* btnWybierz; // "&Wybierz"
    ui::Button* btnEdycja; // "&Edycja"
    ui::Button* btnDodaj; // "&Dodaj"
    ui::Button* btnZamknij; // "&Zamknij"
    QMenu* PopupMenu1;
    QAction* Wybierz1;
    QAction* Edycja1; // F2
    QAction* Dodaj1; // Insert
    QAction* Zamknij1;
    QAction* SortujNIP1; // "Sortuj wg N&IP"
    QAction* SortujNazwisko1; // "Sortuj wg  &Nazwiska"
    QMenu* Selekcja1; // "Selekcja"
    QAction* ZaznaczWszystko1; // Ctrl+A
    QAction* OdznaczWszystko1; // Ctrl+O

    // Datasets.
    db::TableDataset tblPerson{QStringLiteral("tblPerson")};
    db::QueryDataset tblEtaty{QStringLiteral("tblEtaty")};
    db::TableDataset tblRachunki{QStringLiteral("tblRachunki")};
    db::TableDataset tblZlecenia{QStringLiteral("tblZlecenia")};
    db::QueryDataset qryNieobecnosci{QStringLiteral("qryNieobecnosci")};
    db::MemoryDataset rxNieobecnosci{QStringLiteral("rxNieobecnosci")};
    db::TableDataset tblWlasciciele{QStringLiteral("tblWlasciciele")};
    db::TableDataset tblPodstawy{QStringLiteral("tblPodstawy")};
    db::DataSource* srcPerson;
    db::DataSource* srcEtaty;
    db::DataSource* srcRachunki;
    db::DataSource* srcNieobecnosci;
    db::DataSource* srcWlasciciele;
    db::DataSource* srcFUmowy;

    // The chosen employee's Id (tblPersonId).
    int PersonId() const;
    // The employee of the person grid's current row: PRAC_ID while it lists
    // employment contracts (modes 5-7), Id otherwise; null without a row.
    QVariant GridPersonId() const;

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void PageChange();
    void UpdateButtons();
    void WybierzClick();
    void EdycjaClick();
    void DodajClick();
    void RestoreIndexAndClose(const QString& indexName);
    void ApplyToUmowa();
    void ApplyToDeklaracja();
    void AddSelectedToTerminarz();
    bool HasNoPayrollRow(int id);
    void SearchInGrid();
    void SetupEtatyColumns();
    void ShowMarkButtons();
    void HideMarkButtons();
    void MarkClick();
    void MarkAllClick();
    void UnmarkAllClick();
    void SortByNIPClick();
    void SortByNazwiskoClick();
    // The ZUS documents; the ZUS document editors carry them out.
    void FillZgloszenieFromPerson();
    void AddZgloszeniaGroup();
    void AddRaportyGroup();

    bool tblPersonFilterRecord(db::Dataset& DataSet);
    bool tblRachunkiFilterRecord(db::Dataset& DataSet);
    bool rxNieobecnosciFilterRecord(db::Dataset& DataSet);
    void GridKeyDown(ui::DbGrid* grid, int& key, Qt::KeyboardModifiers shift);

private:
    void buildComponents();
    ui::DbGrid* makeGrid(QWidget* page, const char* name, db::DataSource* source);
    void setupMode();
    void showMarkedCounts();
    void rebuildEtaty();
    void rebuildNieobecnosci();
    // Notes the absences the RSA leaves out for want of a code, naming each
    // and where its code is set; `names` are the employees' by Id.
    void noteUncodedAbsences(const QHash<int, QString>& names);
    void readPayrollIds();
    // The grid of the active page.
    ui::DbGrid* activeGrid() const;
    bool isPageShown(QWidget* page) const;
    void showPages(std::initializer_list<QWidget*> pages);
    void showSearchBox(QLineEdit* box);
    void hideSearchBox(QLineEdit* box);
    // Whether the employee already has a row in `table` (a lookup, so that
    // a row the caller is editing there is neither moved nor posted).
    bool hasDuplicate(db::TableDataset& table, const QString& field, int id);
    void openCard(bool add);

    bool multiSelectPerson_ = true;
    QString savedIndex_;
    db::TableDataset* checkedTable_ = nullptr;
    QSet<int> payrollIds_;
    QPointer<QWidget> escControl_;
    // The RSA's notice of the month's absences left out for want of a code.
    QString uncodedAbsences_;
};

// The picker while it is shown; nullptr otherwise.
extern TfrmFindPerson* frmFindPerson;
