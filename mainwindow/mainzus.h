#pragma once

#include "admin/modulesession.h"
#include "common/command.h"
#include "platform/ui/form.h"
#include "reports/print/cardprint.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

enum TFindPersonMode : quint8;
namespace pitprint {
struct PitKindInfo;
struct PrintShell;
} // namespace pitprint
namespace db {
class Session;
}
class TDM1;
class PrzeliczanieListy;
class TRecalcSalaryProcess;
class TfrmBrRachunki;
class TfrmBrowsePerson;
class TfrmParametry;
class TfrmWydruku;
enum class TaxTransferKind;
namespace reportprint {
enum class MonthList;
struct TransferRun;
} // namespace reportprint
struct YearChooserRequest;
struct FirmContext;

// The main window: the MDI frame of the whole program. Created once by the
// start-up, it reads the installation's folders from the registry, owns the
// module's database session "YD", loads and saves the user's working period,
// shows firm, department, month, year and user, changes them, refreshes the
// open datasets on a timer, looks after the single-instance browsers, and
// supplies the program's exception handler, help and hints.
//
// What the program block calls, in this order:
//   frmMainForm = ui::createForm<TfrmMainForm>();   // reads the registry;
//                                                   // StopStartup when the
//                                                   // module key is missing
//   ssnYD().SetActive(false) ... delete lock files ... SetActive(true)
//   (login)
//   ui::setExceptionHandler([](std::exception_ptr e) { frmMainForm->AppException(e); });
//   frmMainForm->LoadSession();                     // StopStartup on failure
//   (firm options, data modules)
//   frmMainForm->FormActivate();  frmMainForm->show();
// ApplicationTerminated() (mainwindow/appcontrol.h) tells the program block
// that a handler asked the program to end.

// The help of the application: the contents page of the help folder.
extern QString ApplicationHelpFile;

// The refresh timer; Tag counts the idle ticks since the last refresh.
class RefreshTimer : public QTimer {
    Q_OBJECT

public:
    using QTimer::QTimer;
    int Tag = 0;
};

// Two small arrow buttons on top of each other ("Szybka zmiana miesiąca").
class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* TopButton = nullptr;
    QToolButton* BottomButton = nullptr;
};

class TfrmMainForm : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmMainForm(QWidget* owner = nullptr);
    ~TfrmMainForm() override;

    // The module's session "YD"; every data module of the module reaches its
    // tables through it (db::Session::find("YD")).
    ModuleSession& ssnYD() { return *ssnYD_; }

    // Components.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Dokumenty1 = nullptr; // "&Dokumenty"
    QMenu* Wprowadzanie1 = nullptr; // "&Kartoteki"
    QMenu* Wydruki1 = nullptr; // "&Zestawienia"
    QMenu* ZUSPatnik1 = nullptr; // "ZU&S Płatnik"
    QAction* EksportdanychdoProgramuPatnika1 = nullptr; // "&Eksport danych do Programu Płatnika"
    QMenu* DanezdokumentwZUS1 = nullptr; // "Dane dokumentów ZUS (*.kdu)"
    QAction* ImportKEDU1 = nullptr; // "Import"
    QAction* PrzegladanieImportuKEDU1 = nullptr; // "Przeglądanie imp."
    QMenu* Narzdzia2 = nullptr; // "Narzędzia"
    QMenu* Uytkownicy2 = nullptr; // "&Użytkownik"
    QMenu* Administrator = nullptr; // "&Administrator"
    QMenu* Okna1 = nullptr; // "&Okna", with the list of open windows
    QMenu* Pomoc1 = nullptr; // "&Pomoc"
    // Użytkownik.
    QAction* ZmainaFirmy1 = nullptr; // "&Firmy"
    QAction* zmaianadzialu = nullptr; // "&Działu"
    QAction* Miesiaca1 = nullptr; // "&Miesiąca"
    QAction* ZmianaRoku1 = nullptr; // "&Roku"
    QAction* WejdJako1 = nullptr; // "Wejdź &jako ..."
    QAction* Zmianahasla1 = nullptr; // "&Zmiana hasła", hidden, does nothing
    // Narzędzia.
    QAction* KoniecProgramu1 = nullptr; // "Koniec Programu"
    // Administrator.
    QAction* NowaFirma1 = nullptr; // "Nowa Firma"
    QAction* Odbudowaindeksw1 = nullptr; // "Odbudowa indeksów"
    QAction* Uytkownicy3 = nullptr; // "Użytkownicy"
    QAction* Archiwizacjia1 = nullptr; // "Archiwizacja danych"
    // Okna.
    QAction* Kaskada1 = nullptr; // "&Kaskada", Shift+F5
    QAction* Ssiadujco1 = nullptr; // "&Sąsiadująco", Shift+F4
    QAction* Zamknijokna1 = nullptr; // "&Zamknij okna"
    QAction* Panelgwny1 = nullptr; // "Panel główny", checked
    QAction* Pasek1 = nullptr; // "Panel przycisków", checked
    QAction* Panelpomocy1 = nullptr; // "Panel pomocy", checked
    QAction* Panellogo2 = nullptr; // "Panel logo", checked
    // Pomoc.
    QAction* Zawarto1 = nullptr; // "&Zawartość"
    QAction* SzukajKlucza1 = nullptr; // "&Szukaj ..."
    QAction* Szybkapomoc1 = nullptr; // "Szybka &pomoc", checkable

    QWidget* Panel1 = nullptr; // tool bars
    QToolBar* tbrMain = nullptr;
    QAction* tbtHelp = nullptr; // "Pomoc", checkable: quick help
    QAction* tbtKoniec = nullptr; // "Koniec Programu"
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // "Dokumenty"
    QWidget* TabSheet2 = nullptr; // "Kartoteki"
    QWidget* TabSheet3 = nullptr; // "Zestawienia"
    QWidget* tblUzytkownik = nullptr; // "Użytkownik"
    QWidget* TabSheet5 = nullptr; // "ZUS Płatnik"
    QToolBar* tbrDokumenty = nullptr;
    QToolBar* tbrKartoteki = nullptr;
    QToolBar* tbrZestawienia = nullptr;
    QToolBar* tbrUzytkownik = nullptr;
    QToolBar* tlbPlatnikZUS = nullptr;
    QAction* tbtZmianaFirmy = nullptr; // "Zmiana firmy"
    QAction* tbtZmianaDzialu = nullptr; // "Zmiana działu"
    QAction* tbtZmianaMiesiaca = nullptr; // "Zmiana miesiąca"
    QAction* tbtZmianaRoku = nullptr; // "Zmiana roku"
    QAction* tbtZmianaUzytkownika = nullptr; // "Zmiana użytkownika"
    QLabel* PanelTime = nullptr; // date and time of the last tick

    QWidget* Panel2 = nullptr; // firm, department, month, year
    QLabel* NazwaFirmy = nullptr;
    QLabel* NazwaDzialu = nullptr;
    QLabel* MiesiacLabel = nullptr;
    QLabel* lblRok = nullptr;
    SpinButton* RxSpinButton1 = nullptr; // "Szybka zmiana miesiąca"

    QMdiArea* MdiArea = nullptr;
    QWidget* pctLogo = nullptr; // the logo panel over the empty frame
    // The publisher's lines and its two links, from the values "LogoPublisher"
    // (lines separated by line feeds), "LogoWww" and "LogoMail" of the
    // module's registry key; what is empty is not shown.
    QLabel* lblLogoPublisher = nullptr;
    QLabel* lblLogoWww = nullptr;
    QLabel* lblLogoMail = nullptr;

    QStatusBar* stbPanel = nullptr;
    // Panel 0 the hint, panel 1 "Użytkownik : " and the user's name.
    std::array<QLabel*, 2> stbPanels{};

    RefreshTimer* Timer1 = nullptr; // 1000 ms

    // Fields.
    int LastDbiError = 0;
    // An unfinished salary recalculation to offer: -777 nothing asked yet, a
    // process id, -1001 once offered.
    int RecalcRequest = -777;
    int LastHelpContext = 0;
    QString HelpFileBuffer;
    bool RachunekDoDziela = false;

    // Creation, activation and close.
    void FormCreate();
    void FormShow();
    // Brings the labels, the enabled menus and the accounting-year check in
    // line with the globals; repeatable, run on every activation.
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void ssnYDPassword(ModuleSession& session, bool& continueOn);

    // Registry: the module's folders (StopStartup when the module key is
    // missing) and the other paths, then the session is activated.
    void ReadRootPath();
    void ReadRegistryPaths();
    // Fills the publisher's lines and links of the logo panel.
    void ShowPublisher();
    // The private folder of ssnYD as derived from the registry.
    const QString& PrivateFolder() const { return privateFolder_; }
    // The window was asked to close because a registry key was missing.
    bool CloseRequested() const { return closeRequested_; }

    // Working period and firm context of the logged-in user.
    // A stored month outside 1..12 counts as no working period (A_Rok 0).
    void LoadSession();
    // Stores the working period unless the firm lacks its year.
    void SaveSession();
    // The window's position, size and maximised state, kept in the logged-in
    // user's profile as the forms keep theirs: LoadSession restores them,
    // the end of the program saves them.
    void RestorePlacement();
    void SavePlacement();
    void CheckRecalcRequest();
    void RefreshLists();

    // Changes of period, department, firm and user.
    void RefreshPeriod();
    void RefreshDepartment();
    void MiesiacLabelClick();
    void MiesiacLabelDblClick();
    void RxSpinButton1TopClick();
    void RxSpinButton1BottomClick();
    void ZmianaRoku1Click();
    void zmaianadzialuClick();
    void ZmainaFirmy1Click();
    void WejdJako1Click();
    void Zmianahasla1Click();
    void NowaFirma1Click();
    void Uytkownicy3Click();
    void Archiwizacjia1Click();
    void Odbudowaindeksw1Click();

    // Refresh timer, MDI children and panels.
    void Timer1Timer();
    void ResizeChildren();
    // Every MDI child, the last opened first.
    QList<ui::Form*> MdiChildren() const;
    int MdiChildCount() const;
    // The close routine of a single-instance browser kept in `global`: the
    // browser is released, the global cleared, and the logo comes back when
    // the closing browser was the last child. The routine named after each
    // browser runs on that browser's closed signal.
    template <class T> void CloseBrowser(T*& global)
    {
        ui::Form* form = global;
        global = nullptr;
        if (form)
            form->release();
        ShowLogoIfNoChildren();
    }
    void ShowLogoIfNoChildren();
    // The register browser's close routine (frmMyBrowse).
    void CloseBank();
    // Opens the register browser on a kind: a browser of another kind is
    // closed and a new one created; one of the same kind stays. The logo
    // goes in both cases.
    void OpenRegisterBrowser(quint8 kind);
    // Payroll lists: "Listy &Płatnicze" under "&Dokumenty" opens the list
    // browser frmBrowseListy (or brings it to the front); CloseListaPlatnicze
    // is its close routine.
    QAction* ListyPatnicze1 = nullptr;
    void ListyPatnicze1Click();
    void CloseListaPlatnicze();
    // Payroll lists and transfers (main_przelewy.cpp): "&Firma" under
    // "&Zestawienia" with "Lista &Płac podstawowa" and the two tax transfers,
    // "&Przelewy wynagrodzeń" and "Druk przelewu" under "&Zestawienia".
    QMenu* Firma2 = nullptr; // "&Firma"
    QAction* Odcinkowa1 = nullptr; // "&Odcinkowa"
    QAction* Tabelkowapena1 = nullptr; // "&Tabelkowa"
    QAction* PrzelewPodatku1 = nullptr; // "Przelew podatku do Urzędu Skarbowego (PIT- 4)"
    QAction* mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1 = nullptr; // "... (PIT- 8A)"
    QAction* Przelew1 = nullptr; // "&Przelewy wynagrodzeń"
    QAction* Drukprzelewu1 = nullptr; // "Druk przelewu"
    // The employees marked in the open employee register, by Id, in grid
    // order; none while the register is closed.
    QList<int> MarkedEmployees() const;
    void buildReportMenus();
    bool HasPayrollRows() const;
    void Firma2Click();
    void ListaPlac1Click();
    void Tabelkowapena1Click();
    void Przelew1Click();
    void PrzelewPodatku1Click();
    void mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1Click();
    void Drukprzelewu1Click();
    // The tax transfer of `kind`: the register of that kind's declarations
    // opened, the preview emptied, the title asked, the order printed.
    void PrintTaxTransfer(TaxTransferKind kind);
    // The pages of a run of orders, or the preview closed when they went
    // straight to the printer.
    void ShowTransfers(const reportprint::TransferRun& run);
    // Payroll rows (main_etat.cpp): "Wynagrodzenia &Etatowe" under "&Dokumenty"
    // (Ctrl+Alt+E) and the tool button "Place" open the payroll-row browser
    // frmBrowseEtat, or bring it to the front, for a user with RightEtatView;
    // CloseEtat is its close routine. OpenBrowseEtat opens or raises it and
    // wires it, without asking for the right (a batch run opens it too).
    QAction* P1 = nullptr;
    QAction* tbtPlace = nullptr;
    void P1Click();
    void OpenBrowseEtat();
    void CloseEtat();
    // Civil-law contracts (main_zlecenia.cpp): "Wynagrodzenia &Zlecenie" opens
    // the contract browser or brings it to the front; CloseZlec is its close
    // routine.
    QAction* Zlecenia1 = nullptr;
    void Zlecenia1Click();
    void CloseZlec();
    // The contract printouts offered while the contract browser is active.
    void ShowContractPrints(bool active);
    // Contract and bill printouts (main_zlecenia.cpp). "Prace zlecone" under
    // "&Zestawienia" and its tool button are enabled while the contract
    // browser is the active window, which fills their template submenus.
    QMenu* Pracezlecone1 = nullptr; // "Prace zlecone", the contract browser's
    QMenu* Pracezlecone3 = nullptr; // "Prace zlecone", its twin otherwise
    QAction* PraceZlecone2 = nullptr; // tool button "Wydruki  rachunków i umów zleceń"
    QMenu* UmowaZlecenie = nullptr; // "Umowa &Zlecenie "
    QMenu* Umowaodzieo1 = nullptr; // "Umowa o &Dzieło"
    QAction* Rachunek1 = nullptr; // "&Rachunek"
    QAction* RachunekDzielo1 = nullptr; // "Rachunek do umowy o dzieło"
    QAction* Przelewwypaty1 = nullptr; // "Przelew wypłaty"
    QAction* mnuItmEdytorRxRTF1 = nullptr; // "&Edytor szablonów"
    // The commands of the contract browser's template items, in no menu.
    QAction* acnUmowaZlecenie = nullptr;
    QAction* acnUmowaDzielo = nullptr;
    void buildContractPrintMenus();
    // The contract browser's print items follow the commands.
    void UpdateContractPrintItems();
    void Rachunek1Click();
    void RachunekDzielo1Click();
    // The bills marked in the bill browser (the current one when none is),
    // with the specific-work captions while RachunekDoDziela is set.
    void RachunekManyClick();
    // "R&achunki do umów zleceń" (four items) opens the bill browser
    // frmBrRachunki or brings it to the front, for a user with RightZlecView;
    // CloseBrRachunki is its close routine.
    void mItemZleceniaRachunkiClick();
    // "Zestawienie tabelkowe" (the bills of a period) and "Sumy wg działów"
    // (of the working month) under both "Prace zlecone", after their dialogs.
    void Zestawienietabelkowe1Click();
    void mniSumywgdzialow1Click();
    // "Treści umowów zlec." under "&Kartoteki": the contract-text dictionary
    // frmbrSlTresciUmowZlec, opened or brought to the front.
    void miSl_TResciUmZlecClick();
    void CloseBrRachunki();
    // The bill browser's signals to the printing and the period changes.
    void WireBillBrowser(TfrmBrRachunki& browser);
    void UmowaZlecenie2Click();
    void Umowaodzieo1Click();
    // The template chooser "Wybór szablonu", shown modally and released.
    void mnuItmEdytorRxRTF1Click();
    // The payout transfers of the bills marked in the contract browser (the
    // current one when none is marked), and of a list of bills by Id.
    void Przelewwypaty1Click();
    void PrzelewwypatyManyClick(const QList<int>& billIds);
    // The tool button's popup copy of "&Firma": every entry enabled exactly
    // when the working period has payroll rows.
    QAction* tbtFirma = nullptr;
    QMenu* Wy_Firma = nullptr;
    void buildFirmPopup();
    void Wy_FirmaPopup();
    // The other payroll lists, the summaries and the employee and attendance
    // lists (main_zestawienia.cpp): their items in "&Firma" and in Wy_Firma,
    // and the commands the payroll-row browser and the employee register ask.
    void buildListLaunchers();
    void addListItems(QMenu* menu);
    QList<QAction*> AlwaysEnabledListItems; // "Zestawienie wypłat"
    QAction* Odcinkowawgskadnikw1 = nullptr; // "Odcinkowa (wg. składników)"
    void acnZestawieniaListaplacWgSkladnikowExecute();
    void ListaPracownikw1Click();
    void Miesiczna1Click();
    void Wypatyetatowe1Click();
    // The preview emptied, `list` of the department shown printed into it.
    void PrintMonthList(reportprint::MonthList list);
    void Odcinkowa3Click();
    void Tabelkowapena2Click();
    void Odcinkowa5Click();
    void Tabelkowa5Click();
    void Odcinkowa7Click();
    void Tabelkowa6Click();
    void Odcinkowa9Click();
    void Tablekowa1Click();
    // "Zestawienie księgowe" of the working month and "Zestawienie księgowe
    // roczne", one report per month with rows; ZestawienieKsiegoweKind says
    // which.
    void Wszystkiewypaty1Click();
    void acnZestawienieKsiegoweRoczneExecute();
    void PrintAccountingSummary();
    void ZestpracowzobniKCH1Click();
    // The employee cards (main_cards.cpp): the register's card printouts,
    // which "&Pracownik" under "&Zestawienia" and Zest_Prac copy, each over
    // the register's marked employees through PrintForMarked.
    // "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana " +
    // `report` and the hint how to mark.
    static QString MarkingMessage(const QString& report);
    // `missingMark` when no employee is marked; otherwise the preview
    // emptied, `print` run over the marked employees in the order they were
    // marked and the pages shown. The register stays on its row also when
    // `print` fails, whose error then reaches the exception handler.
    reportprint::CardRun PrintForMarked(const QString& missingMark,
        const std::function<reportprint::CardRun(const QList<int>&)>& print);
    // PrintForMarked with the card `card`.
    reportprint::CardRun PrintCardForMarked(
        reportprint::EmployeeCard card, const QString& missingMark);
    void buildCardItems();
    void KartotekaPracownika1Click();
    void acnZestawPracKartaWynZbiorczaEtatExecute();
    void acnZestawPracKartaWynZbiorcczaZlecExecute();
    void Danepracownikawsystemie1Click();
    void InnePrzychody1Click();
    void KartotekaPodatkowa1Click();
    void KartotekaZasikowa1Click();
    void budetowa1Click();
    void Miesiczna2Click();
    void Roczna1Click();
    void Kartotekaurlopowa1Click();
    void Zestawienie_skadekZUSClick();
    void ZestawieniepobranychskadekZUS1Click();
    // The ZUS contributions of the working month's payroll rows.
    void ZestawiwnieskadekZUSzLP1Click();
    // The menu items and tool buttons of the registers and declaration lists.
    QMenu* DeklaracjePIT1 = nullptr; // "Deklaracje PIT" under "&Dokumenty"
    QAction* acnNarzedzia_Slownik = nullptr; // "Słownik kadrowy", hidden
    QAction* acnGrupy = nullptr; // "&Grupy", hidden

    // Dictionary editors (mainwindow/main_dict.cpp).
    QAction* StopyPodatkowe1 = nullptr; // "&Progi podatkowe"
    // The tax scale of the working year: the register browser is closed
    // first; the editor is released also on error.
    void StopyPodatkowe1Click();
    // Accounting years, constants, departments and item names
    // (mainwindow/main_years.cpp).
    QAction* Grupa1 = nullptr; // "&Dział" under "&Kartoteki"
    QAction* tbtDzial = nullptr; // "Wprowadzanie i edycja Działów"
    QMenu* Inne1 = nullptr; // "Inne" under "&Kartoteki"
    QAction* Stale1 = nullptr; // "&Dane stałe"
    QAction* Danelistpotrace1 = nullptr; // "D&ane list dodatków i potrąceń"
    QAction* Potrcenia1 = nullptr; // "P&otrącenia ", hidden
    void buildYearsItems();
    void Stale1Click();
    // The names dialog, then the names and definitions of the items reloaded.
    void Danelistpotrace1Click();
    // The names dialog alone.
    void Potrcenia1Click();
    void Grupa1Click();
    void tbtDzialClick();
    // The department browser's close routine (frmBrowseGroups).
    void CloseGroups();
    // The employee register (main_person.cpp): "&Pracownik" under
    // "&Kartoteki" and its tool button open frmBrowsePerson (the register
    // browser closed first); ClosePerson is its close routine. While the
    // register is active, "&Pracownik" under "&Zestawienia" (Pracownik1) and
    // the tool button "Wydruki pracownicze" (Zest_Prac) offer its printouts;
    // otherwise the twin Pracownik2 stands in and opens the register.
    QAction* Pracownik = nullptr;
    QAction* tbtPracownik = nullptr;
    QMenu* Pracownik1 = nullptr;
    QAction* Pracownik2 = nullptr;
    QAction* Zest_Prac = nullptr;
    void buildPersonItems();
    void PracownikClick();
    // The register closes when another big browser opens or the department
    // is about to change.
    void ClosePersonWithOthers(TfrmBrowsePerson& browser);
    void tbtPracowniklick();
    void ClosePerson();
    void Pracownik1Popup();
    void Zest_PracClick();
    // Pracownik1 and Zest_Prac for an active register, Pracownik2 otherwise.
    void ShowPersonReports(bool active);
    // Reminders and their kinds (main_hrterm.cpp): "&Terminarz" under
    // "&Kartoteki" and "Definicje terminów" under its "Inne" open
    // frmBrFTerminarz and frmBrDTerminarz, or bring them to the front. An
    // open reminders browser takes the new fonts and day count when the firm
    // options close (FollowOptionsForReminders, run for each options form).
    QAction* FTerminarz1 = nullptr;
    QAction* DTerminarz1 = nullptr;
    void buildHrItems();
    void FollowOptionsForReminders();
    void FTerminarzClick();
    void DTerminarzClick();
    // Business owners (main_hrterm.cpp): "&Właściciel" under "&Kartoteki"
    // and "Minimalne podstawy ZUS" under its "Inne", each with its tool
    // button, open frmBrWlasciciele and frmBrPodstUbezpDlaWlascicieli.
    QAction* miWlasciciel = nullptr;
    QAction* tbtWlasciciel = nullptr;
    QAction* mItemMinimalnepodstawyZUS = nullptr;
    QAction* tbtMinimalnePodstawy = nullptr;
    void miWlascicielClick();
    void mItemMinimalnepodstawyZUSClick();
    void ClosePreview();
    void ShowPreview();
    // ShowPreview for a print run of a subsystem, which then adds its pages.
    std::function<TfrmWydruku&()> previewOpener();
    void Kaskada1Click();
    void Ssiadujco1Click();
    void Zamknijokna1Click();
    void Panelgwny1Click();
    void Pasek1Click();
    void Panelpomocy1Click();
    void Panellogo1Click();
    void KoniecProgramu1Click();
    void tbtKoniecClick();

    // The shell's own items (main_shell.cpp): the firm options, About, the
    // service repair (only when the program was started with "/SERWIS"), the
    // print settings and the printer, and the outside programs: notepad,
    // calculator, calendar and the payer programs, each through
    // sys::StartOutsideProgram.
    QAction* Parametryprogramu1 = nullptr; // "&Parametry firmy"
    QAction* Naprawaniepowizanychrekordw1 = nullptr; // "Naprawa nie powiązanych rekordów"
    QAction* Edytor1 = nullptr; // "&Notes"
    QAction* Kalkulator1 = nullptr; // "Kalkulator"
    QAction* Kalendarz1 = nullptr; // "Kalen&darz", disabled
    QAction* Drukarki = nullptr; // "&Drukarki ..."
    QAction* UruchomienieProgramuPatnika1 = nullptr; // "&Uruchomienie Programu Płatnika"
    QAction* UruchomienieProgramuPatnika51 = nullptr; // "Uruchomienie Programu Płatnik 5"
    QAction* OProgramie1 = nullptr; // "O Programie ..."
    // The program's arguments (the program first) ask for the service items.
    static bool ServiceSwitch(const QStringList& arguments);
    // Shows the service items (the repair of unlinked records) only for a
    // start with the service switch; a new main window has them hidden.
    void SetServiceMode(bool on);
    void buildShellItems();
    void Parametryprogramu1Click();
    void OProgramie1Click();
    void Naprawaniepowizanychrekordw1Click();
    // The print settings with "Drukuj" disabled: only the options are set.
    void ToolButton6Click();
    void DrukarkiClick();
    // Starts an outside program; "Nie można uruchomić programu "<name>"."
    // when nothing plays its part or it did not start.
    void StartProgram(const QString& name);
    void Edytor1Click();
    void Kalkulator1Click();
    void Kalendarz1Click();
    void ToolButton30Click();
    // Starts the payer program LocatePayerProgram finds; a path the user
    // chose becomes the option and "firm.ini" is saved.
    void ToolButton8Click();

    // The batch recalculation after a change of the FGŚP rate
    // (main_recalc.cpp): Administrator › "Funkcje specjalne" with its
    // separator N38, shown while the options' date limit has not passed.
    QMenu* FunkcjeSpecjalne = nullptr; // "Funkcje specjalne"
    QAction* N38 = nullptr;
    QAction* ZmianaStawkiFGSP = nullptr; // "Zmiana stawki FGŚP"
    void buildRecalcItems();
    // Shows or hides the group by TRecalcSalaryProcess::IsRecalcEnabled;
    // while shown, a process left calculating becomes RecalcRequest.
    void ShowRecalcMenu(bool findUnfinished);
    // Keeps the group in step with the options' date limit.
    void FollowOptionsForRecalc();
    void ZmianaStawkiFGSPClick();
    // Runs process `calcId` again from its start, saves its report and says
    // where it is, also when the run raised.
    void ResumeRecalc(int calcId);
    void AbortRecalc(int calcId);
    // The main window's part of a run: all windows closed, the working period
    // shown as the run moves it, the progress window, each list's rows under
    // the browser of the list's month.
    void FollowRecalcRun(TRecalcSalaryProcess& process);
    std::unique_ptr<PrzeliczanieListy> NextRecalcList();
    // Who runs the change of the FGŚP rate, which lists it takes, and how a
    // copy that fails is told.
    void PrepareFgspRecalc(TRecalcSalaryProcess& process);

    // Exceptions, repair, help and hints.
    void AppException(std::exception_ptr E);
    void ReadDbiErrorCode(int engineCode);
    // Repairs the damaged databases of the dictionary and firm folders, and
    // the folder of `damagedFile` when it is another, and reports the
    // outcome; true when all were repaired.
    bool RepairDatabases(const QString& damagedFile = {});
    void ShowFirmOpenError(int Code);
    void DisplayHint(const QString& hint);
    bool FormHelp(int Context);
    void ShowFastHelp(int Context);
    void Zawarto1Click();
    void SzukajKlucza1Click();
    void Szybkapomoc1Click();
    void tbtHelpClick();

    // Carries out a command a window asked for, through its registered
    // action; a command without one does nothing.
    void RunCommand(Command command);

    // "Użytkownik : " + the user's name, cut to 53 characters.
    static QString UserPanelText(const QString& userName);

    // Declaration printing (main_pit.cpp). The older editions print on the
    // pages of the print package, kept in PitPageForms; the PDF era on the
    // PDF form. "PIT - &4"/"PIT - 8&A" under "&Firma" print the firm's
    // declaration of the working period; "PIT - &40", "PIT - &2",
    // "PIT - &12", "PIT - &11" and "PIT - 8&B" head "&Pracownik" under
    // "&Zestawienia" and print the declarations of the employees marked in
    // the employee register.
    QAction* PIT4 = nullptr;
    QAction* PIT8A1 = nullptr;
    QAction* acnRepPit_40 = nullptr;
    QAction* acnRepPit_2 = nullptr;
    QAction* acnRepPit_12 = nullptr;
    QAction* mniPIT_11 = nullptr;
    QAction* PIT8B = nullptr;
    void buildPitItems();
    // The year-dependent captions and the PIT-8B items, which go from 2007.
    void UpdatePitMenuCaptions();
    // The preview, the register and the owner the declaration prints use.
    pitprint::PrintShell PitPrintShell();
    // The firm's declaration of the working period, from its register.
    void PrintFirmPit(
        const pitprint::PitKindInfo& kind, TFindPersonMode findPersonMode, bool printAll);
    void PIT4Click();
    void PIT8A1Click();
    void PrintPit40Selected();
    void PrintPit11Selected();
    void PrintPit12Selected();
    void PrintPit2Selected();
    void PrintPit8BSelected();
    void DrukujPitZNumeremUpo(int Kind);
    void acnRepPit_40Execute();
    void acnRepPit_2Execute();
    void acnRepPit_12Execute();
    void PrintPit11Employees();
    void PrintPit8BEmployees();

    // RTF documents (main_rtf.cpp). The template comes from the template
    // menu item chosen (SzablonFileName); the records from the marked rows of
    // the register browser, or, for the other documents, from the employee
    // browser's marks passed in.
    // Registers the printouts of employment documents as commands and
    // installs the filling of the template menus of the register browser.
    void ConnectRtfDocuments();
    // Personnel printouts (main_kadrowe.cpp): "&Kadrowe" under "&Zestawienia"
    // and its copy, the drop-down "Wydruki kadrowe" (Wy_kadr). Each employment
    // document has lines that open its register and a template menu that the
    // open register fills; Kadrowe1Click shows one or the other.
    struct PersonnelDocumentMenus {
        int kind = 0;
        QList<QAction*> pointers;
        QList<QMenu*> print; // the item of "&Kadrowe", then of "Wydruki kadrowe"
    };
    QMenu* Kadrowe1 = nullptr;
    QMenu* Wy_kadr = nullptr;
    QList<PersonnelDocumentMenus> PersonnelDocuments;
    void buildPersonnelPrintMenus();
    // "Raporty grupowe" (hidden whatever the rights): the group dialog, then
    // on OK the list of the group's employees in the preview.
    QAction* acnZestawieniaGrupy = nullptr;
    void acnZestawieniaGrupyExecute();
    // Narzędzia > "Wymiana danych" > "Eksport" > "&Lista płac i rachunki":
    // with RightZlecView and RightEtatView the XML export dialog, modal;
    // otherwise the message about both rights.
    QMenu* Wymianadanych1 = nullptr;
    QMenu* Eksport1 = nullptr;
    QAction* Listapacirachunki1 = nullptr;
    void buildExchangeMenu();
    void Listapacirachunki1Click();
    void Kadrowe1Click();
    // The main window's template menus of a document kind; empty for others.
    QList<QMenu*> PersonnelTemplateMenus(int kind) const;
    void acnInneDokumentyExecute(const QList<int>& employees);
    // The leave-basis export of the persons the employee register handed over.
    void ExpDoUrlopBoExecute();
    // The certificate of earnings of the one employee marked.
    void acnZestawZaswiadczenieExecute(const QList<int>& employees);
    void PenaA41Click();
    void miRozwUmowy1Click();
    void miWypowWarunkow1Click();
    void mniZSwiadectwoPracy1Click();

signals:
    // The working period changed (RefreshPeriod): open contract, payroll-row,
    // payroll-list and bill browsers re-read the period's rows.
    void periodRefreshed();
    // The month moved by one with the spin button: an open register browser
    // re-opens its datasets.
    void monthStepped();
    // A department choice is about to start: the open employee, contract,
    // payroll-row, register and bill browsers close.
    void departmentChangeStarting();
    // A department was chosen (RefreshDepartment).
    void departmentRefreshed();
    // The firm tables were re-opened on another firm: open employee,
    // department, contract and payroll-row browsers re-run their activation.
    void firmReopened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // TfrmGetRok shown modally into frmGetRok and released.
    void showYearChooser(const YearChooserRequest& request);
    // The year chooser demanding a choice; false when the program is to end
    // (StopStartup set).
    bool chooseYear(const YearChooserRequest& request);
    // Moves the data modules to CurrentFirm; on failure everything is back
    // on `previous` and the reason has been shown.
    bool OpenFirm(const FirmContext& previous);
    // Reads "firm.ini" of the firm; shows the options form when asked to.
    void ReadFirmOptions();
    // frmParametry, made and followed when there is none.
    TfrmParametry& OptionsForm();
    // Connects to the signals of DM1 once it exists.
    void followDataModule();
    void setHelpCursor(bool on);
    void buildMenus();
    void buildPanels();
    void buildRegisterLaunchers();
    // The export of ZUS documents to the payer program, modal.
    void EksportdanychdoProgramuPatnika1Click();
    // The import of KEDU files (or, browsing, its history), modal: the
    // import's data module and the wizard live only while it runs.
    void DanezdokumentwzgoszeniowychZUSZUA1Click(bool BrowseOnly);
    // Creates a window as ui::createForm does, with `wire` connecting it
    // between its constructor and its creation: an MDI child is shown and
    // activated as it is created, and that first activation must already
    // reach this window.
    template <class T, class Wire> T* createWired(Wire wire)
    {
        auto* form = new T();
        try {
            wire(*form);
            form->create();
        } catch (...) {
            delete form;
            throw;
        }
        return form;
    }
    // Opens a window of this window's own from a menu item or a button: one
    // already open is brought to the front, whatever covers it; otherwise it
    // is created as createWired does. The logo behind the windows goes either
    // way. True when the window was created.
    template <class T, class Wire> bool openMdiWindow(T*& window, Wire wire)
    {
        pctLogo->hide();
        if (window) {
            window->bringToFront();
            return false;
        }
        window = createWired<T>(wire);
        return true;
    }
    // A hidden action of this window that runs `run`, registered for
    // `command` (for a command no menu item carries).
    QAction* commandAction(Command command, const char* name, const std::function<void()>& run);
    QAction* addTool(QToolBar* bar, const QString& name, const QString& caption,
        const QString& hint, int icon, int fastHelp = 0);
    void setWorkEnabled(bool enabled);
    void showFirmCaption();
    void showDepartment();
    void stepMonth(int delta);
    void askAdministration(const QString& question, quint8 action, bool archiving);
    void setFastHelp(QWidget* widget, int context);
    void setPanelVisible(QWidget* panel, bool visible);

    std::unique_ptr<ModuleSession> ssnYD_;
    QString privateFolder_;
    bool closeRequested_ = false;
    bool noHelpReported_ = false;
    // The label click that the second half of a double click must not repeat.
    QPointer<QObject> lastClickedLabel_;
    qint64 lastLabelClick_ = 0;
    // The release that ends a double click is no click of its own.
    QPointer<QObject> releaseEndsDoubleClick_;
    QPointer<TDM1> followed_;
    bool helpCursor_ = false;
    // A year chooser of chooseYear is open: closing it activates this window
    // again, and that activation must not ask for the year a second time.
    bool choosingYear_ = false;
};

extern TfrmMainForm* frmMainForm;
