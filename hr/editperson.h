#pragma once

#include "hr/personcalendar.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <memory>

class CalendarChart;
class ThreeMonthGrid;
// The employee card: the modal dialog in which an employee record
// (f0003Y&D) and its settings of the working year (f0023Y&D, the data
// module's tblKosztyByPerson) are created or changed. The employee register
// and the picker create it, set its caption, call ShowAdd or ShowEdit and
// free it afterwards. The rules and the checks of a save live in
// hr/personrecord.h; the card copies values in and out.
//
// The tabs "Etaty", "Prace zlecone", "Zatrudnienie", "Nieobecności",
// "Kalendarz", "Bilans otwarcia", "Urlopy", "Rodzina", "Inne" and
// "Terminarz" are the pages the other parts of the employee records fill.
class TfrmEditPerson : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditPerson(QWidget* owner = nullptr);
    ~TfrmEditPerson() override;

    // A new employee with the defaults of a new record, shown modally.
    void ShowAdd();
    // The employee of the register's current row (Source 'E') or of the
    // picker's (Source 'F'), shown
    // modally. An employee no longer in the table, or a source that names
    // none, is reported and no card is shown.
    void ShowEdit(QChar Source);
    // Before a dependent record (0 calendar, 1 employment documents, 2
    // family members, 3 leave) is added: a new employee never saved is
    // posted after the user agrees. False when the user refuses or may not
    // change employees.
    bool EnsurePersonSaved(int Kind);
    // Writes the option boxes into the working copy and the copy into
    // OpcjePerson.
    void StorePersonOptions();
    bool IsOver50InWorkingYear();
    void SetupFixedItems();
    void UpdateButtons();

    // Handlers.
    void FormCreate();
    void FormActivate();
    void zapiszClick();
    void bbnExitClick();
    void cbTypPracyChange(int index);
    void rbPremiaClick();
    void chkbZwolnienie12McFP_FGSPClick(bool checked);
    void ApplyFpFgspRule();
    void cbArchiwumClick();
    void ShowRates();
    void UpdateNameBar();

    // "Urlopy": the working year's leave events of the employee.
    std::unique_ptr<db::TableDataset> tblWydaUrlop;
    db::DataSource* dsWydaUrlop;
    ui::DbGrid* DBGrid1;
    ui::Button* btnEdycjaUrlop;
    ui::Button* btnDodajUrlop;
    ui::Button* btnUsunUrlop;
    void tbsUrlopyShow();
    void btnDodajUrlopClick();
    void btnEdycjaUrlopClick();
    void btnUsunUrlopClick();
    void DBGrid1DblClick();
    void tblWydaUrlopCalcFields();

    // The card's own employee dataset and the per-year row's source.
    std::unique_ptr<db::TableDataset> tblPerson;
    db::DataSource* srcPerson;
    db::DataSource* srcKosztyByPerson;

    // Top bar.
    ui::DbLookupComboBox* cbDzial;
    QLabel* pnlName;
    QTabWidget* pgcPerson;
    QWidget* tsDanePersonalne;
    QWidget* tsDanePodstawowe;
    QWidget* tsUSBank;
    QWidget* tsEtaty;
    QWidget* tsZlecenia;
    QWidget* tsZatrudnienie;
    QWidget* tsNieobecnosci;
    QWidget* tsKalendarz;
    QWidget* tsBilans;
    QWidget* tsUrlopy;
    QWidget* tsRodzina;
    QWidget* tsDodatki;
    QWidget* tsInne;
    QWidget* tsOchrona;
    QWidget* tsTerminarz;

    // "Dane personalne".
    ui::DbEdit* edNazwisko;
    ui::DbEdit* edImiePierwsze;
    ui::DbEdit* edImieDrugie;
    ui::DbEdit* edNIP;
    ui::DbEdit* edPesel;
    ui::DbDateEdit* deDataUrodzenia;
    QTabWidget* pgcAdres;
    QCheckBox* cbxAdrZam;
    ui::DbRadioGroup* rgPlec;
    ui::DbCheckBox* cbEtat;
    ui::DbCheckBox* cbZlecenie;
    ui::DbCheckBox* cbArchiwum;
    QToolButton* btnDoUSBank;

    // "Dane podstawowe".
    ui::DbLookupComboBox* cbWymiarPracy;
    ui::DbEdit* edPokrewienstwo;
    QToolButton* btnPokrewienstwo;
    QMenu* pmPokrewienstwo;
    ui::DbEdit* edWyksztalcenie;
    QToolButton* btnWyksztalcenie;
    QMenu* pmWyksztalcenie;
    ui::DbDateEdit* deDataZatrudnienia;
    ui::DbDateEdit* deDataZwolnienia;
    ui::DbLookupComboBox* cbKoszty;
    QLineEdit* edKoszty;
    QLineEdit* edUlga;
    QComboBox* cbTypPracy;
    ui::DbEdit* edRyczalt;
    ui::DbEdit* edStawkaGodz;
    ui::DbEdit* edPremia;
    QRadioButton* rbKwotowa;
    QRadioButton* rbProcentowa;
    ui::DbLookupComboBox* cbZus;
    // Em, Rn, Ch, Wy, FP, FG, FEP.
    std::array<QLineEdit*, 7> edStopy;
    ui::DbEdit* edKodTytulu;
    QToolButton* btnKodTytulu;
    ui::DbEdit* edKodNiepelnosprawnosci;
    QCheckBox* cbxUczen;
    ui::DbEdit* edKodZawodu;
    ui::DbEdit* edKodPracy;
    ui::DbEdit* edKodKasy;
    QToolButton* btnKodKasy;
    QMenu* pmKasy;
    ui::DbEdit* edNazwaKasy;
    ui::DbEdit* edIDGX;
    ui::DbEdit* edKodPracownika;
    ui::DbEdit* edKwotaEmerNarast;
    ui::DbEdit* edKodTytuluZas;
    QToolButton* btnKodTytuluZas;
    QCheckBox* chkbZwolnienie12McFP_FGSP;
    ui::DbCheckBox* cbPrzelew;
    ui::DbCheckBox* cbWspolneOpodatkowanie;
    ui::DbCheckBox* cbSumaEtatZlec;
    QCheckBox* cbxSamotna;
    QCheckBox* cbxPodwyzszony;
    QCheckBox* cbxWlasciciel;

    // "US / Bank".
    QToolButton* btnSzukajUS;
    QToolButton* btnSzukajBank;
    ui::DbEdit* edKodUS;
    ui::DbEdit* edBankNazwa;
    QToolButton* btnDoDanePodstawowe;

    // "Bilans otwarcia": the joining of periods, which the save writes.
    QCheckBox* cbOpcStazLacznie;

    // "Dodatki / Potrącenia", items 1..10 at index 0..9.
    std::array<QLabel*, 10> lblDodat;
    std::array<ui::DbEdit*, 10> edDodat;
    std::array<QLabel*, 10> lblPotr;
    std::array<ui::DbEdit*, 10> edPotr;

    // "Ochrona danych".
    ui::DbEdit* edOchronaWho;
    ui::DbDateEdit* deOchronaData;
    ui::DbEdit* edOchronaZrodlo;
    ui::DbCheckBox* cbOchronaSprz;
    ui::DbCheckBox* cbOchronaSprz1;

    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"

    // ---- the employee's calendar of the working year ----
    // Loads the calendar on every activation: the damage check, the
    // new-calendar offer and the memory copy; clears CalendarModified.
    void LoadCalendar();
    // Deletes the employee's calendar of the working year in one transaction.
    void DeleteCalendar();
    // Step 1 of a save: the day edits of the memory copy into f0007Y&D.
    void StoreCalendar();
    void CountSickDays();
    void SetThreeMonthWindow();
    void btnUtworzKalendarzClick();
    void btnUsunKalendarzClick();
    void btnMiesiacClick(int months);
    void pbTrzyMiesiaceMouseDown(const QPoint& point);

    // "Nieobecności": the new-calendar panel in place of the absence panel.
    QWidget* pnlNowyKalendarz;
    QComboBox* cbWzoryKalendarzy;
    ui::Button* btnUtworzKalendarz;
    QWidget* pnlNieobecnosci;
    ThreeMonthGrid* pbTrzyMiesiace;
    QToolButton* btnPoprzedniMiesiac;
    QToolButton* btnNastepnyMiesiac;
    QRadioButton* rbCalyRok;
    QRadioButton* rbTrzyMiesiace;
    QLabel* lblDniChoroby;
    QLabel* lblDniUrlopu;
    // "Kalendarz".
    QWidget* pnlBrakKalendarza;
    CalendarChart* chtKalendarz;
    ui::Button* btnUsunKalendarz;

    // The memory copy of the calendar, in day order.
    PatternYear mmtKalendarz;
    bool CalendarModified = false;
    // The three-month grid, its window and the marking of an absence's days.
    ThreeMonthPicture Picture;
    std::vector<AbsenceSpan> Absences;
    // The absence being added or edited on "Nieobecności"; the absences
    // panel sets it while it edits one, and marking the grid writes its
    // TimeIn and TimeOut. Without it the grid takes no marks.
    db::Dataset* AbsenceInEdit = nullptr;

    // The working copy of OpcjePerson, loaded at every activation.
    QString OpcjePerson;
    bool NewMode = false;

private:
    void buildComponents();
    QWidget* buildDanePersonalne();
    QWidget* buildDanePodstawowe();
    QWidget* buildUSBank();
    QWidget* buildDodatki();
    QWidget* buildOchrona();
    void buildNieobecnosci();
    void buildKalendarz();
    void showCalendarPanels(bool defined);
    void fillPatterns();
    void buildUrlopy();
    void UpdateLeaveButtons();
    // The hours due of the year's opening balance, -1 without one; the
    // list's current row stays where it was.
    int YearOpeningHours();
    ui::DbEdit* edit(QWidget* parent, const char* name, const QString& field, int width = 0);
    void openPerson();
    void prepareYearRow(bool post);
    // Drops a code menu just below its editor.
    void pickCode(QMenu* menu);
    void storeCode(const QString& field, const QVariant& value);
    void pickKodTytulu();
    void SzukajUSClick();
    void SzukajBankClick();
    void showPayEdits(int kind);
    void showTab(QWidget* tab);
    void formatJointTaxationCaption();
    // The user may change employees; says why not otherwise.
    bool mayEdit();
    db::TableDataset& yearRow() const;
};

extern TfrmEditPerson* frmEditPerson;
// The control the shared key handling of the personnel editors remembers.
extern QPointer<QWidget> LastFocusedControl;
