#pragma once

#include "common/command.h"
#include "common/forms/baseforms.h"
#include "platform/db/memorydataset.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <functional>

class TGridSearch;
class TQvFilterButton;

// The targets of the employee register's launchers that other units own:
// each unit installs its entry when it is built.
// The printouts work on the employees marked in frmBrowsePerson's grid.
struct PersonRegisterLinks {
    std::function<void()> PrintPit8BEmployees; // "Druk PIT 8B"
    std::function<void()> PrintPit11Employees; // "Druk PIT 11"
    std::function<void()> acnRepPit_40Execute; // "Druk PIT 40"
    std::function<void()> acnRepPit_2Execute; // "Druk PIT 2"
    std::function<void()> acnRepPit_12Execute; // "Druk PIT 12"
    // "&+Termin": the reminder editor "Kartoteki - Prosty Terminarz" shown
    // modally for the persons.
    std::function<void(db::MemoryDataset& persons)> EditTerminarz;
    // "Kalendarze": the dialog "Tworzenie kalendarzy" created for the grid
    // (it works on the marked employees), shown modally and released.
    std::function<void(ui::DbGrid& grid)> CreateCalendarsForGrid;
};

extern PersonRegisterLinks PersonLinks;

// The filter mode of DM1.PersonFilterMode for a stored choice: status 0 all,
// 1 working, 2 archived; type 0 all, 1 employment contract, 2 civil-law
// contracts. Other codes count as 0.
int PersonFilterModeFor(int status, int typ);

// Whether employee `personId` may be deleted: he has neither payroll rows
// nor civil-law contracts (each check stops at the first row). Otherwise
// `reason` holds the message that says why.
bool CanDeletePerson(int personId, QString& reason);

// Deletes employee `personId` with every record that depends on him (his
// settings of the years, calendar days and the descriptions of its periods,
// absences, leave events, family members, disclosures of his data,
// reminders, category assignments, employment contracts, notices,
// terminations and work certificates with their periods), in one
// transaction that also runs the checks of CanDeletePerson. Declarations
// and ZUS documents stay. Returns the obstacle's message when one stopped
// the deletion (nothing is deleted then), else an empty text. An error of
// the database rolls everything back and propagates.
QString DeletePersonWithRecords(int personId);

// "Kartoteki - [ Pracownik ]": the employees of the working department in
// DM1.tblPerson under the register's filter, added, edited and deleted
// through the employee card, marked for the printouts of the main window.
// One instance lives in frmBrowsePerson; the main window opens it, connects
// its signals and asks it for the marked employees (MarkedEmployees).
class TfrmBrowsePerson : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrowsePerson(QWidget* owner = nullptr);
    ~TfrmBrowsePerson() override;

    ui::DbGrid* DBPersonGrid; // the frame's grid
    QLabel* PersonCaptionPanel; // the current employee's names
    TQvFilterButton* spbFiltr;
    QToolButton* spbWydruki; // the drop-down copy of "Wydruki"
    TGridSearch* GridSearch1; // "Szukanie w kolumnie tabeli (Ctrl+S)"
    QToolButton* spbExport; // "Eksport do pliku tekstowego"
    QToolButton* sbSortNIP; // "Sortuj wedug nr. N&IP"
    QToolButton* sbSortNazwisko; // "Sortuj wedug nr. &Nazwiska"
    QLineEdit* edtSzukajNIP;
    QLineEdit* edtSzukajNazwisko;
    QTimer* Timer1; // 30 000 ms

    QMenu* PopupMenu1;
    QAction* Edycja1;
    QAction* Dodaj1;
    QAction* Usun1;
    QMenu* Selekcja1;
    QAction* Zaznaczwszystko1; // Ctrl+A
    QAction* Odznaczwszystko1; // Ctrl+O
    QMenu* Wydruki1;
    QAction* WydrukiHint1; // why the items are greyed, while no one is marked
    QAction* DrukPIT8B1;
    QMenu* KartaPodatkowa1;
    QAction* InnePrzychody1;
    QMenu* Zaswiadczenie1; // "Zaświadczenie o wynagrodzeniu"
    QMenu* InneDokumenty1; // "Inne dokumenty"
    QAction* Przelew1; // "&Przelewy wynagrodzeń"
    QMenu* WydrukiKopia; // the copy behind spbWydruki
    QAction* InnePrzychody2 = nullptr;
    QAction* DrukPIT8B2 = nullptr;
    QAction* Termin1; // "&+Termin"
    QAction* Kalendarze1; // "Kalendarze"
    QAction* ExpDoUrlopBo1; // "Export składników do podst. urlopu wypoczynkowego"
    QAction* Zamknij1; // "&Zamknij"

    // Persons handed to the reminder editor and the leave-data export.
    db::MemoryDataset mtPersons;

    void BuildColumns() override;
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void FormClose(ui::CloseAction& action);
    void FormDestroy();

    void UpdateButtons();
    void DodajClick();
    void EditClick();
    void UsunClick();
    void OpenPersonCard(bool adding);
    void ApplySavedFilter();
    void actfiltrWlaczonyExecute();
    void WydrukiPopup();
    // Fills `target` with a copy of the visible items of "Wydruki", in the
    // state "Wydruki" opens with; each copy runs its original.
    void CopyPrintMenu(QMenu* target);
    void spbWydrukiPopup();
    void ZaznaczwszystkoClick();
    void OdznaczwszystkoClick();
    void TerminClick();
    void KalendarzeClick();
    void ExpDoUrlopBoClick();
    void Zamknij1Click();
    void spbExportClick();
    void SortujNIPClick();
    void SortujNazwiskoClick();
    void Timer1Timer();
    void DBPersonGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBPersonGridDblClick();

    // The employees marked in the grid, by Id, in marking order.
    QList<int> MarkedEmployees() const;
    // The working department changed: the employees are read again.
    void RefreshDepartment();
    // Fills mtPersons: one row per marked employee in marking order, or the
    // current one when none is marked; the marks are cleared afterwards.
    void FillPersons();

signals:
    // The register closed; the shell releases it.
    void closed();
    // The register became the active window (true) or stopped being it:
    // the main window's printouts of the register follow.
    void activeChanged(bool active);
    // "&Przelewy wynagrodzeń", a template of "Inne dokumenty" and the cards,
    // over the marked employees.
    void commandRequested(Command command);

private:
    // Orders the register by `index` on the current employee, selects the
    // grid's `column` and opens `searchBox` in place of `otherBox`.
    void sortBy(const QString& index, int column, QLineEdit* otherBox, QLineEdit* searchBox);
    void showSearchBox(QLineEdit* box);
    void hideSearchBox(QLineEdit* box);
    void searchChanged(const QString& text);
    void showFilterState();
    void setMainWindowItems(bool active);
    void buildPrintMenu();
    void copyPrintMenu(QMenu* source, QMenu* target);
    // Enables the items of a print menu while someone is marked, and shows
    // its hint while no one is.
    void enablePrintItems(QMenu* menu);
    QAction* launcher(QMenu* menu, const char* name, const QString& caption,
        std::function<void()> PersonRegisterLinks::*entry);
    void releaseCard();
};

extern TfrmBrowsePerson* frmBrowsePerson;
