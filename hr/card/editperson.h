#pragma once

#include "calendar/personcalendar.h"
#include "hr/absences/absencelist.h"
#include "hr/cardcontext.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/form.h"

#include <QBoxLayout>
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
class PersonDocs;
class PersonTerminarz;
class PersonOchrona;
class PersonEtaty;
class PersonInne;
class PersonZlecenia;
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
    // The Id of the card's employee; 0 for a new one not yet saved.
    int PersonId() const;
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
    // "Zatrudnienie": the employee's employment documents.
    PersonDocs* personDocs = nullptr;
    // "Terminarz": the employee's reminders.
    PersonTerminarz* personTerminarz = nullptr;
    // "Ochrona danych": the register of disclosures.
    PersonOchrona* personOchrona = nullptr;
    PersonEtaty* personEtaty = nullptr;
    PersonInne* personInne = nullptr;
    PersonZlecenia* personZlecenia = nullptr;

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
    // "za pełny etat" beside the monthly amount.
    QLabel* lblRyczaltEtat;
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
    QToolButton* btnKodPracy; // the work-code dialog
    void pickKodPracy();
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

    // ---- "Bilans otwarcia": seniority and opening balance ----
    // The boxes and radio buttons change only the working copy OpcjePerson.
    QCheckBox* chbBilansAktywny; // position 1
    ui::DbDateEdit* deDataBilansuOtwarcia;
    QCheckBox* cbOpcStazLacznie; // position 4
    ui::DbEdit* edStazPrzedIlMies;
    QToolButton* btnCalcStazPrzed;
    ui::DbEdit* edStazPrzedIlProc;
    // "Najniższgo", "Podstawowego", "Innego": positions 2 and 3.
    std::array<QRadioButton*, 3> rbStazPrzed;
    ui::DbEdit* edStazPrzedKwota;
    ui::DbEdit* edStazMaxProc_Poza;
    ui::DbEdit* edStazPoIlMies;
    QToolButton* btnCalcStazPo;
    ui::DbEdit* edStazPoIlProc;
    QLabel* lblAktualnyStaz;
    std::array<QRadioButton*, 3> rbStazPo;
    ui::DbEdit* edStazPoKwota;
    ui::DbEdit* edStazMaxProc;
    void LoadSeniorityControls();
    void ShowSeniority();
    void chbBilansAktywnyClick(bool checked);
    void cbOpcStazLacznieClick(bool checked);
    // The calculator for StazPrzedIlMies or StazPoIlMies.
    void CalcStazClick(const QString& field);

    // ---- "Rodzina": the employee's family members ----
    std::unique_ptr<db::TableDataset> tblPersonKrewni;
    db::DataSource* srcKrewni;
    ui::DbGrid* dbgKrewni;
    ui::Button* btnKrewniDodaj;
    ui::Button* btnKrewniEdit;
    ui::Button* btnKrewniUsun;
    QLabel* lblKrewniInfo; // under "INFORMACJE O RODZINIE"
    void tbsRodzinaEnter();
    void tbsRodzinaExit();
    void btnKrewniDodajClick();
    void btnKrewniEditClick();
    void btnKrewniUsunClick();
    void dbgKrewniDblClick();
    void srcKrewniDataChange();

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
    QRadioButton* RadioButton1; // "Cały rok %d"
    QRadioButton* RadioButton2; // "Za trzy miesiące"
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

    // ---- "Nieobecności": the employee's absences, one row per absence ----
    // The employee's parts (F0011Y&D) in key order.
    std::unique_ptr<db::TableDataset> tblWyjatkow;
    // The grouped view: one row per group, with the settled column NieobRozl.
    std::unique_ptr<db::MemoryDataset> mmdNieobecnosci;
    db::DataSource* dsrNieobecnosci;
    ui::DbGrid* dbgNieobecnosc;
    ui::Button* btnEdycjaNieobecnosci; // "&Edycja"
    ui::Button* btnUsunNieobecnosci; // "&Usuń"
    ui::Button* bbnDodaj; // "&Dodaj"
    ui::Button* bbnSzczegoly; // "Szczegóły"
    // Whether the absence in hand has a delivery date, which the parts split
    // from it then take over.
    bool HasDeliveryDate = false;
    // The absence reasons, read again with every rebuild of the list.
    AbsenceReasons Reasons;
    void bbnDodajClick();
    void btnEdycjaNieobecnosciClick();
    void btnUsunNieobecnosciClick();
    void bbnSzczegolyClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void dbgNieobecnoscKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Empties the grouped view, reopens tblWyjatkow and groups its parts.
    void RebuildAbsenceView();
    // The bookkeeping after the part `saved` was stored: a new group, the
    // unpaid first day, Q1 and Q2 and the month ends, written at once.
    void SplitAndGroupAbsence(const AbsencePart& saved);
    // The rules of a split for this employee in the working year.
    AbsenceRules SplitRules();

    // The working copy of OpcjePerson, loaded at every activation.
    QString OpcjePerson;
    bool NewMode = false;
    // Set by ShowAdd and ShowEdit: only the first activation of a showing
    // turns to "Dane personalne"; returns from the card's dialogs keep the tab.
    bool FirstActivation = true;

private:
    // What the tabs of other units take of the card.
    PersonCardContext tabContext();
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
    void buildAbsenceList(QBoxLayout* side);
    // Shows the grouped rows of the chosen window and enables the buttons.
    void applyAbsenceWindow();
    void afterAbsenceChange();
    void buildUrlopy();
    void buildBilans();
    void buildRodzina();
    void UpdateKrewniButtons();
    // After the member editor: the list re-read and focused.
    void krewniEdited();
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
