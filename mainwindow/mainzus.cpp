/*
 * Builds the main window and runs the session behind it: menus, toolbars, the MDI area, the clock,
 * and changes of period, department, firm and user. The constructor creates the widgets and hooks
 * the form callbacks; FormCreate then reads the registry, opens the session and starts the timer,
 * and FormActivate shows the firm's data once the data module exists. Globals such as A_Rok,
 * A_Miesiac, CurrentFirm and DM1 are the shared state. After they change, RefreshPeriod,
 * FormActivate or OpenFirm brings the labels up to date, and signals carry the change to the open
 * windows.
 */
#include "mainwindow/mainzus.h"

#include <QPointer>

#include "admin/formprofile.h"
#include "admin/modulefolders.h"
#include "admin/qvfirm.h"
#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "admin/tablepasswords.h"
#include "common/command.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/moduleregistry.h"
#include "common/msgbox.h"
#include "common/refreshpause.h"
#include "common/texthelpers.h"
#include "common/usersettings.h"
#include "common/widgets/formplacement.h"
#include "common/widgets/progressall.h"
#include "data/datasetrefresh.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "data/worksession.h"
#include "framework/brbank.h"
#include "framework/edwymiar.h"
#include "hr/groups/getdzial.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/helpviewer.h"
#include "mainwindow/splash.h"
#include "payroll/forms/getmonth.h"
#include "payroll/forms/getrok.h"
#include "payroll/forms/parametry.h"
#include "payroll/forms/recalcsalarydlg.h"
#include "payroll/lists/skladniki.h"
#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/expr/errors.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/hint.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/mdibackdrop.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "zus/kedu/expdopla.h"
#include "zus/kedu_import/importkedudm.h"
#include "zus/kedu_import/keduimportwizard.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// Set at the start of the constructor and cleared by the destructor, so it is null whenever no
// main window exists.
TfrmMainForm* frmMainForm = nullptr;
// Empty until FormCreate has read the registry paths.
QString ApplicationHelpFile;

namespace {

// Shown both for a missing root path and for a missing module or administration key.
const QString registryProblem
    = QStringLiteral("Problem z rejestrem systemu\rSkontaktuj się z administratorem");
// AppException shows this text or the next one in place of the text of a format error, depending
// on whether a masked field raised it.
const QString editMaskHint
    = QStringLiteral("Uwaga !!! Pole to powinno być wypełnione wg wzoru.\r\rJeżeli chcesz cofnąc "
                     "do poprzedniej postaci przyciśnij klawisz Esc.");
const QString conversionHint
    = QStringLiteral("Uwaga !!! Wartość wpisana w tym polu jest nieprawidłowa. ");
const QString repairQuestion = QStringLiteral(
    "Uwaga !!! Wystąpił bład podczas otwierania bazy danych.\r\n\r\nCzy naprawić usterkę ?");
const QString repairDone
    = QStringLiteral("Usuwanie błędu zakończone. Proszę ponownie uruchomić program.");
const QString noYearChosen
    = QStringLiteral("Nie wybrano roku obrachunkowego, a bez niego nie można pracować w firmie.\r"
                     "Program zostanie zamknięty.");
const QString firmChangeFailed
    = QStringLiteral("Operacja zmiany firmy przebiegła niepomyślnie. Proszę wybrać inną firmę.");

// Handlers may run inside this call and change the state of the window, so callers should not rely
// on values they read before it.
void processMessages()
{
    QCoreApplication::processEvents();
}

// The property that carries a control's quick-help context.
const char* const fastHelpProperty = "fastHelpContext";

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Gives a label that looks like a field and shows a hand cursor. QLabel has no click signal, so
// the clicks are handled in eventFilter.
QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(80);
    label->setMargin(2);
    label->setCursor(Qt::PointingHandCursor);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Stacks two small arrow buttons without reacting to them itself. The owner connects to TopButton
// and BottomButton; the main window makes them step to the next and the previous month.
SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TopButton = new QToolButton(this);
    TopButton->setObjectName(QStringLiteral("RxSpinButton1Top"));
    TopButton->setArrowType(Qt::UpArrow);
    BottomButton = new QToolButton(this);
    BottomButton->setObjectName(QStringLiteral("RxSpinButton1Bottom"));
    BottomButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {TopButton, BottomButton}) {
        button->setFixedSize(18, 11);
        button->setAutoRaise(true);
        layout->addWidget(button);
    }
    ui::setHint(this, QStringLiteral("Szybka zmiana miesiąca"));
}

TfrmMainForm::TfrmMainForm(QWidget* owner)
    : ui::Form(owner)
    , ssnYD_(std::make_unique<ModuleSession>())
{
    setObjectName(QStringLiteral("frmMainForm"));
    // Set before anything is built, so code called from the build steps can already find the
    // window.
    frmMainForm = this;
    setWindowTitle(GetProgramTitle());
    // Every window of the program, MDI children and dialogs included, shows the
    // program's emblem instead of the toolkit's default.
    QApplication::setWindowIcon(QIcon(logoEmblem()));
    resize(1024, 700);

    // Must be in place before ReadRegistryPaths activates the session, which is when the password
    // may be asked for.
    ssnYD_->onPassword
        = [this](ModuleSession& session, bool& continueOn) { ssnYDPassword(session, continueOn); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order matters. buildMenus creates the menus the later steps add to, and buildPanels
    // creates the toolbars, which buildRegisterLaunchers, buildYearsItems and
    // buildContractPrintMenus need for their buttons.
    buildMenus();
    layout->setMenuBar(MainMenu1);
    buildPanels();
    buildRegisterLaunchers();
    buildPersonnelPrintMenus();
    buildExchangeMenu();
    ConnectRtfDocuments();
    buildYearsItems();
    buildHrItems();
    buildContractPrintMenus();
    buildFirmPopup();
    buildPersonItems();
    buildCardItems();
    buildPitItems();
    buildShellItems();
    buildRecalcItems();
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QColor(128, 128, 128));
    // The logo is made in buildPanels, so the MDI area can only be set up after it.
    ui::setMdiBackdrop(MdiArea, pctLogo);
    layout->addWidget(MdiArea, 1);
    layout->addWidget(stbPanel);
    ui::setMdiArea(MdiArea);

    Timer1 = new RefreshTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second drives both the clock and the count of idle time. The timer is not started
    // here but in FormCreate.
    Timer1->setInterval(1000);
    ui::connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // The base form calls these at the matching moments of its life, so the work that needs a
    // finished window stays out of the constructor.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

TfrmMainForm::~TfrmMainForm()
{
    // The forms open in the window read through the sessions this form owns,
    // and their handlers must not run while those close: they go first.
    const QList<ui::Form*> forms = findChildren<ui::Form*>();
    // Freeing one form may take others with it. The QPointers of those turn null and are skipped,
    // where plain pointers would dangle.
    const QList<QPointer<ui::Form>> open(forms.begin(), forms.end());
    for (const QPointer<ui::Form>& form : open) {
        if (form)
            form->free();
    }
    // The global is left alone when it already points to another window.
    if (frmMainForm == this)
        frmMainForm = nullptr;
    // The override cursor belongs to the whole application and would outlive the window if it were
    // not taken back.
    setHelpCursor(false);
    CloseProgressAll();
}

void TfrmMainForm::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu and its action get the same object name, so either can be looked up by it.
    const auto menu = [this](const QString& name, const QString& caption) {
        QMenu* m = MainMenu1->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    const auto item = [this](QMenu* m, const QString& name, const QString& caption,
                          const QString& hint, auto handler) {
        QAction* a = ui::addMenuItem(m, name, caption, {}, this, handler);
        if (!hint.isEmpty())
            a->setStatusTip(hint);
        return a;
    };

    Dokumenty1 = menu(QStringLiteral("Dokumenty1"), QStringLiteral("&Dokumenty"));
    P1 = item(Dokumenty1, QStringLiteral("P1"), QStringLiteral("Wynagrodzenia &Etatowe"), QString(),
        &TfrmMainForm::P1Click);
    P1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    Zlecenia1
        = item(Dokumenty1, QStringLiteral("Zlecenia1"), QStringLiteral("Wynagrodzenia &Zlecenie"),
            QStringLiteral("Wpowadzanie i edycja umów zlecenia i o dzieło"),
            &TfrmMainForm::Zlecenia1Click);
    Wprowadzanie1 = menu(QStringLiteral("Wprowadzanie1"), QStringLiteral("&Kartoteki"));
    Wydruki1 = menu(QStringLiteral("Wydruki1"), QStringLiteral("&Zestawienia"));
    ZUSPatnik1 = menu(QStringLiteral("ZUSPatnik1"), QStringLiteral("ZU&S Płatnik"));
    Narzdzia2 = menu(QStringLiteral("Narzdzia2"), QStringLiteral("Narzędzia"));
    Uytkownicy2 = menu(QStringLiteral("Uytkownicy2"), QStringLiteral("&Użytkownik"));
    Administrator = menu(QStringLiteral("Administrator"), QStringLiteral("&Administrator"));
    Okna1 = menu(QStringLiteral("Okna1"), QStringLiteral("&Okna"));
    Pomoc1 = menu(QStringLiteral("Pomoc1"), QStringLiteral("&Pomoc"));
    ListyPatnicze1 = item(Dokumenty1, QStringLiteral("ListyPatnicze1"),
        QStringLiteral("Listy &Płatnicze"), QString(), &TfrmMainForm::ListyPatnicze1Click);
    buildReportMenus();

    ZmainaFirmy1 = item(Uytkownicy2, QStringLiteral("ZmainaFirmy1"), QStringLiteral("&Firmy"),
        QStringLiteral("Zmiana firmy, na której pracuje program"),
        &TfrmMainForm::ZmainaFirmy1Click);
    zmaianadzialu = item(Uytkownicy2, QStringLiteral("zmaianadzialu"), QStringLiteral("&Działu"),
        QStringLiteral("Zmiana działu firmy"), &TfrmMainForm::zmaianadzialuClick);
    Miesiaca1 = item(Uytkownicy2, QStringLiteral("Miesiaca1"), QStringLiteral("&Miesiąca"),
        QStringLiteral("Zmiana miesiąca obrachunkowego"), &TfrmMainForm::MiesiacLabelClick);
    ZmianaRoku1 = item(Uytkownicy2, QStringLiteral("ZmianaRoku1"), QStringLiteral("&Roku"),
        QStringLiteral("Zmiana roku obrachunkowego"), &TfrmMainForm::ZmianaRoku1Click);
    Uytkownicy2->addSeparator();
    WejdJako1 = item(Uytkownicy2, QStringLiteral("WejdJako1"), QStringLiteral("Wejdź &jako ..."),
        QStringLiteral("Zmiana użytkownika programu"), &TfrmMainForm::WejdJako1Click);
    Zmianahasla1 = item(Uytkownicy2, QStringLiteral("Zmianahasla1"),
        QStringLiteral("&Zmiana hasła"), {}, &TfrmMainForm::Zmianahasla1Click);
    Zmianahasla1->setVisible(false);

    KoniecProgramu1
        = item(Narzdzia2, QStringLiteral("KoniecProgramu1"), QStringLiteral("Koniec Programu"),
            QStringLiteral("Zakończenie pracy programu"), &TfrmMainForm::KoniecProgramu1Click);

    NowaFirma1 = item(Administrator, QStringLiteral("NowaFirma1"), QStringLiteral("Nowa Firma"),
        QStringLiteral("Założenie nowej firmy w programie Administrator"),
        &TfrmMainForm::NowaFirma1Click);
    Odbudowaindeksw1 = item(Administrator, QStringLiteral("Odbudowaindeksw1"),
        QStringLiteral("Odbudowa indeksów"),
        QStringLiteral("Odbudowa indeksów w programie Administrator"),
        &TfrmMainForm::Odbudowaindeksw1Click);
    Uytkownicy3 = item(Administrator, QStringLiteral("Uytkownicy3"), QStringLiteral("Użytkownicy"),
        QStringLiteral("Użytkownicy i ich uprawnienia w programie Administrator"),
        &TfrmMainForm::Uytkownicy3Click);
    Archiwizacjia1 = item(Administrator, QStringLiteral("Archiwizacjia1"),
        QStringLiteral("Archiwizacja danych"),
        QStringLiteral("Archiwizacja danych w programie Administrator"),
        &TfrmMainForm::Archiwizacjia1Click);

    Kaskada1 = item(Okna1, QStringLiteral("Kaskada1"), QStringLiteral("&Kaskada"),
        QStringLiteral("Ułożenie okien kaskadowo"), &TfrmMainForm::Kaskada1Click);
    Kaskada1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    Ssiadujco1 = item(Okna1, QStringLiteral("Ssiadujco1"), QStringLiteral("&Sąsiadująco"),
        QStringLiteral("Ułożenie okien obok siebie"), &TfrmMainForm::Ssiadujco1Click);
    Ssiadujco1->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
    Zamknijokna1 = item(Okna1, QStringLiteral("Zamknijokna1"), QStringLiteral("&Zamknij okna"),
        QStringLiteral("Zamknięcie wszystkich okien"), &TfrmMainForm::Zamknijokna1Click);
    Okna1->addSeparator();
    Panelgwny1 = item(Okna1, QStringLiteral("Panelgwny1"), QStringLiteral("Panel główny"),
        QStringLiteral("Pokazanie lub ukrycie panelu firmy, działu, miesiąca i roku"),
        &TfrmMainForm::Panelgwny1Click);
    Pasek1 = item(Okna1, QStringLiteral("Pasek1"), QStringLiteral("Panel przycisków"),
        QStringLiteral("Pokazanie lub ukrycie panelu przycisków"), &TfrmMainForm::Pasek1Click);
    Panelpomocy1 = item(Okna1, QStringLiteral("Panelpomocy1"), QStringLiteral("Panel pomocy"),
        QStringLiteral("Pokazanie lub ukrycie paska podpowiedzi"),
        &TfrmMainForm::Panelpomocy1Click);
    Panellogo2 = item(Okna1, QStringLiteral("Panellogo2"), QStringLiteral("Panel logo"),
        QStringLiteral("Pokazanie lub ukrycie logo"), &TfrmMainForm::Panellogo1Click);
    // All four panels start visible, so their items start checked. setChecked does not emit
    // triggered, so no panel handler runs here.
    for (QAction* a : {Panelgwny1, Pasek1, Panelpomocy1, Panellogo2}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    Okna1->addSeparator();
    // The list of open windows follows the separator; it is rebuilt whenever
    // the menu opens.
    connect(Okna1, &QMenu::aboutToShow, this, [this] {
        // Works on a copy of the list, as removeAction changes the original. Only actions carrying
        // the property go; the fixed items above the separator stay.
        const QList<QAction*> actions = Okna1->actions();
        for (QAction* a : actions) {
            if (a->property("windowListItem").toBool()) {
                Okna1->removeAction(a);
                a->deleteLater();
            }
        }
        int number = 0;
        for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
            // Hidden windows are left out and take no number, so the visible ones are numbered
            // without gaps.
            if (!sub->isVisible())
                continue;
            ++number;
            // The ampersand makes the first digit the access key: the second visible window reads
            // "&2" followed by its title and opens with 2. From the tenth on, the key is 1 again.
            QAction* a
                = Okna1->addAction(QStringLiteral("&%1 %2").arg(number).arg(sub->windowTitle()));
            a->setProperty("windowListItem", true);
            a->setCheckable(true);
            a->setChecked(sub == MdiArea->activeSubWindow());
            // The window may be gone by the time the item is chosen, so the handler holds it
            // through a QPointer.
            connect(a, &QAction::triggered, MdiArea, [this, sub = QPointer<QMdiSubWindow>(sub)] {
                if (sub)
                    MdiArea->setActiveSubWindow(sub);
            });
        }
    });

    Zawarto1 = item(Pomoc1, QStringLiteral("Zawarto1"), QStringLiteral("&Zawartość"),
        QStringLiteral("Spis treści pomocy"), &TfrmMainForm::Zawarto1Click);
    SzukajKlucza1 = item(Pomoc1, QStringLiteral("SzukajKlucza1"), QStringLiteral("&Szukaj ..."),
        QStringLiteral("Szukanie w pomocy"), &TfrmMainForm::SzukajKlucza1Click);
    Pomoc1->addSeparator();
    Szybkapomoc1 = item(Pomoc1, QStringLiteral("Szybkapomoc1"), QStringLiteral("Szybka &pomoc"),
        QStringLiteral("Pomoc wyświetlana po wskazaniu elementu okna myszą"),
        &TfrmMainForm::Szybkapomoc1Click);
    Szybkapomoc1->setCheckable(true);
}

QAction* TfrmMainForm::addTool(QToolBar* bar, const QString& name, const QString& caption,
    const QString& hint, int icon, int fastHelp)
{
    // The icon comes as a plain int, so callers can pass a QStyle value or keep it in a table, as
    // buildRegisterLaunchers does.
    QAction* action = bar->addAction(style()->standardIcon(QStyle::StandardPixmap(icon)), caption);
    action->setObjectName(name);
    // Hints are written as "short|long". The tooltip takes the short part and the status line the
    // long one, so "Zmiana działu|Zmiana działu firmy" shows a different text in each place.
    action->setToolTip(ui::shortHint(hint));
    action->setStatusTip(ui::longHint(hint));
    // The button shares its action's name. A fastHelp of 0 means that the button has no quick-help
    // page.
    if (QWidget* button = bar->widgetForAction(action)) {
        button->setObjectName(name);
        if (fastHelp != 0)
            setFastHelp(button, fastHelp);
    }
    return action;
}

QAction* TfrmMainForm::commandAction(
    Command command, const char* name, const std::function<void()>& run)
{
    // The action is put in no menu or toolbar. It belongs to the window and is reached through the
    // command registry, for instance by RunCommand when a browser asks for a printout.
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    ui::connectGuarded(action, &QAction::triggered, this, run);
    Commands().setAction(command, action);
    return action;
}

void TfrmMainForm::RunCommand(Command command)
{
    Commands().trigger(command);
}

void TfrmMainForm::buildPanels()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(2, 2, 2, 2);

    tbrMain = new QToolBar(Panel1);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbrMain->setIconSize(QSize(24, 24));
    tbtHelp = addTool(tbrMain, QStringLiteral("tbtHelp"), QStringLiteral("Pomoc"),
        QStringLiteral("Pomoc|Szybka pomoc: opis elementu okna wskazanego myszą"),
        QStyle::SP_DialogHelpButton);
    tbtHelp->setCheckable(true);
    tbtKoniec = addTool(tbrMain, QStringLiteral("tbtKoniec"), QStringLiteral("Koniec Programu"),
        QStringLiteral("Koniec Programu|Zakończenie pracy programu"), QStyle::SP_DialogCloseButton,
        130);
    ui::on(tbtHelp, &QAction::triggered, this, &TfrmMainForm::tbtHelpClick);
    ui::on(tbtKoniec, &QAction::triggered, this, &TfrmMainForm::tbtKoniecClick);
    top->addWidget(tbrMain);

    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // Makes one tab page with its toolbar. The page is returned, while the toolbar goes back
    // through the reference, so one call sets two members.
    const auto sheet = [this](const QString& name, const QString& caption, QToolBar*& bar,
                           const QString& barName) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(name);
        auto* l = new QHBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        bar = new QToolBar(page);
        bar->setObjectName(barName);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(24, 24));
        l->addWidget(bar);
        l->addStretch();
        PageControl1->addTab(page, caption);
        return page;
    };
    TabSheet1 = sheet(QStringLiteral("TabSheet1"), QStringLiteral("Dokumenty"), tbrDokumenty,
        QStringLiteral("tbrDokumenty"));
    TabSheet2 = sheet(QStringLiteral("TabSheet2"), QStringLiteral("Kartoteki"), tbrKartoteki,
        QStringLiteral("tbrKartoteki"));
    TabSheet3 = sheet(QStringLiteral("TabSheet3"), QStringLiteral("Zestawienia"), tbrZestawienia,
        QStringLiteral("tbrZestawienia"));
    tblUzytkownik = sheet(QStringLiteral("tblUzytkownik"), QStringLiteral("Użytkownik"),
        tbrUzytkownik, QStringLiteral("tbrUzytkownik"));
    TabSheet5 = sheet(QStringLiteral("TabSheet5"), QStringLiteral("ZUS Płatnik"), tlbPlatnikZUS,
        QStringLiteral("tlbPlatnikZUS"));
    tbtPlace = addTool(tbrDokumenty, QStringLiteral("tbtPlace"), QStringLiteral("Place"),
        QStringLiteral("Place"), QStyle::SP_FileDialogListView, 121);
    ui::on(tbtPlace, &QAction::triggered, this, &TfrmMainForm::P1Click);
    top->addWidget(PageControl1, 1);

    tbtZmianaFirmy
        = addTool(tbrUzytkownik, QStringLiteral("tbtZmianaFirmy"), QStringLiteral("Zmiana firmy"),
            QStringLiteral("Zmiana firmy|Zmiana firmy"), QStyle::SP_DirHomeIcon, 161);
    tbtZmianaDzialu
        = addTool(tbrUzytkownik, QStringLiteral("tbtZmianaDzialu"), QStringLiteral("Zmiana działu"),
            QStringLiteral("Zmiana działu|Zmiana działu firmy"), QStyle::SP_DirIcon, 162);
    tbtZmianaMiesiaca = addTool(tbrUzytkownik, QStringLiteral("tbtZmianaMiesiaca"),
        QStringLiteral("Zmiana miesiąca"),
        QStringLiteral("Zmiana miesiąca|Zmiana miesiąca obrachunkowego"),
        QStyle::SP_FileDialogDetailedView, 163);
    tbtZmianaRoku = addTool(tbrUzytkownik, QStringLiteral("tbtZmianaRoku"),
        QStringLiteral("Zmiana roku"), QStringLiteral("Zmiana roku|Zmiana roku obrachunkowego"),
        QStyle::SP_FileDialogListView, 164);
    tbtZmianaUzytkownika = addTool(tbrUzytkownik, QStringLiteral("tbtZmianaUzytkownika"),
        QStringLiteral("Zmiana użytkownika"),
        QStringLiteral("Zmiana użytkownika|Zmiana użytkownika programu"),
        QStyle::SP_DialogResetButton);
    ui::on(tbtZmianaFirmy, &QAction::triggered, this, &TfrmMainForm::ZmainaFirmy1Click);
    ui::on(tbtZmianaDzialu, &QAction::triggered, this, &TfrmMainForm::zmaianadzialuClick);
    ui::on(tbtZmianaMiesiaca, &QAction::triggered, this, &TfrmMainForm::MiesiacLabelClick);
    ui::on(tbtZmianaRoku, &QAction::triggered, this, &TfrmMainForm::ZmianaRoku1Click);
    ui::on(tbtZmianaUzytkownika, &QAction::triggered, this, &TfrmMainForm::WejdJako1Click);

    PanelTime = new QLabel(Panel1);
    PanelTime->setObjectName(QStringLiteral("PanelTime"));
    PanelTime->setFrameShape(QFrame::StyledPanel);
    PanelTime->setFrameShadow(QFrame::Sunken);
    PanelTime->setAlignment(Qt::AlignCenter);
    PanelTime->setMinimumWidth(150);
    top->addWidget(PanelTime);

    // The second row shows the working firm, department, month and year. Its labels double as
    // buttons for changing them.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    static_cast<QFrame*>(Panel2)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame*>(Panel2)->setFrameShadow(QFrame::Raised);
    auto* labels = new QHBoxLayout(Panel2);
    labels->setContentsMargins(6, 3, 6, 3);
    NazwaFirmy = valueLabel(QStringLiteral("NazwaFirmy"), Panel2);
    NazwaDzialu = valueLabel(QStringLiteral("NazwaDzialu"), Panel2);
    MiesiacLabel = valueLabel(QStringLiteral("MiesiacLabel"), Panel2);
    lblRok = valueLabel(QStringLiteral("lblRok"), Panel2);
    ui::setHint(NazwaFirmy, QStringLiteral("Firma|Dwukrotne kliknięcie: zmiana firmy"));
    ui::setHint(NazwaDzialu, QStringLiteral("Dział|Kliknięcie: zmiana działu"));
    ui::setHint(MiesiacLabel, QStringLiteral("Miesiąc|Kliknięcie: zmiana miesiąca"));
    ui::setHint(lblRok, QStringLiteral("Rok|Kliknięcie: zmiana roku obrachunkowego"));
    RxSpinButton1 = new SpinButton(Panel2);
    RxSpinButton1->setObjectName(QStringLiteral("RxSpinButton1"));
    ui::on(RxSpinButton1->TopButton, &QToolButton::clicked, this,
        &TfrmMainForm::RxSpinButton1TopClick);
    ui::on(RxSpinButton1->BottomButton, &QToolButton::clicked, this,
        &TfrmMainForm::RxSpinButton1BottomClick);
    labels->addWidget(captionLabel(QStringLiteral("Firma:"), Panel2));
    labels->addWidget(NazwaFirmy, 3);
    labels->addSpacing(12);
    labels->addWidget(captionLabel(QStringLiteral("Dział:"), Panel2));
    labels->addWidget(NazwaDzialu, 2);
    labels->addSpacing(12);
    labels->addWidget(captionLabel(QStringLiteral("Miesiąc:"), Panel2));
    labels->addWidget(MiesiacLabel, 1);
    labels->addWidget(RxSpinButton1);
    labels->addSpacing(12);
    labels->addWidget(captionLabel(QStringLiteral("Rok:"), Panel2));
    labels->addWidget(lblRok);
    // The filter is what makes the labels clickable. setFastHelp installs it again below; Qt then
    // moves the existing filter rather than adding a second one, so a click is still handled once.
    for (QLabel* label : {NazwaFirmy, NazwaDzialu, MiesiacLabel, lblRok})
        label->installEventFilter(this);
    // The numbers match those of the toolbar buttons for the same changes, so a label and its
    // button lead to the same help page.
    setFastHelp(NazwaFirmy, 161);
    setFastHelp(NazwaDzialu, 162);
    setFastHelp(MiesiacLabel, 163);
    setFastHelp(lblRok, 164);

    pctLogo = new QWidget(this);
    pctLogo->setObjectName(QStringLiteral("pctLogo"));
    pctLogo->setAttribute(Qt::WA_StyledBackground, true);
    pctLogo->setStyleSheet(QStringLiteral(
        "#pctLogo { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
        "stop:1 #d6e2f0); }"));
    auto* logo = new QVBoxLayout(pctLogo);
    logo->addStretch(2);
    auto* emblem = new QLabel(pctLogo);
    emblem->setPixmap(logoEmblem());
    emblem->setAlignment(Qt::AlignCenter);
    logo->addWidget(emblem);
    auto* name = new QLabel(QStringLiteral("ZENTARA"), pctLogo);
    QFont nameFont = name->font();
    nameFont.setPointSize(34);
    nameFont.setBold(true);
    name->setFont(nameFont);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, QColor(0, 70, 140));
    name->setPalette(namePalette);
    auto* subtitle = new QLabel(QStringLiteral("Kadry i Płace"), pctLogo);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSize(16);
    subtitle->setFont(subtitleFont);
    lblLogoPublisher = new QLabel(pctLogo);
    lblLogoPublisher->setObjectName(QStringLiteral("lblLogoPublisher"));
    lblLogoWww = new QLabel(pctLogo);
    lblLogoWww->setObjectName(QStringLiteral("lblLogoWww"));
    lblLogoMail = new QLabel(pctLogo);
    lblLogoMail->setObjectName(QStringLiteral("lblLogoMail"));
    // Hidden until ShowPublisher has texts for them; a label without text stays hidden.
    for (QLabel* l : {lblLogoPublisher, lblLogoWww, lblLogoMail})
        l->hide();
    for (QLabel* l : {name, subtitle, lblLogoPublisher, lblLogoWww, lblLogoMail}) {
        l->setAlignment(Qt::AlignCenter);
        logo->addWidget(l);
    }
    for (QLabel* link : {lblLogoWww, lblLogoMail})
        link->installEventFilter(this);
    logo->addStretch(3);

    stbPanel = new QStatusBar(this);
    stbPanel->setObjectName(QStringLiteral("stbPanel"));
    stbPanel->setSizeGripEnabled(false);
    // Panel 0 shows hints and stretches; panel 1 shows the user's name or the status text of the
    // preview.
    stbPanels[0] = new QLabel(stbPanel);
    stbPanels[1] = new QLabel(stbPanel);
    stbPanels[1]->setMinimumWidth(300);
    for (QLabel* panel : stbPanels) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(1);
    }
    stbPanel->addWidget(stbPanels[0], 1);
    stbPanel->addPermanentWidget(stbPanels[1]);
    // Every hint of the application arrives here.
    auto* hints = new ui::HintLine(this);
    hints->hide();
    ui::connectGuarded(hints, &ui::HintLine::hintChanged, this,
        [this](const QString& hint) { DisplayHint(hint); });
}

void TfrmMainForm::setFastHelp(QWidget* widget, int context)
{
    // eventFilter reads the context back from this property. Without mouse tracking, moves would
    // arrive only while a button is held down.
    widget->setProperty(fastHelpProperty, context);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool TfrmMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // An exception must not pass through Qt's event delivery, so whatever a handler throws is
    // reported here and the event counts as handled.
    try {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            // A widget without the property gives 0, which stands for no quick help.
            const int context = watched->property(fastHelpProperty).toInt();
            if (context != 0)
                ShowFastHelp(context);
        }
        auto* label = qobject_cast<QLabel*>(watched);
        // The publisher's links are underlined and blue while the mouse is over them. On release
        // the "link" property is opened, and an empty one does nothing. Returning false lets the
        // label handle the event too.
        if (label && (label == lblLogoWww || label == lblLogoMail)) {
            QFont font = label->font();
            QPalette palette = label->palette();
            if (type == QEvent::Enter || type == QEvent::Leave) {
                const bool over = type == QEvent::Enter;
                font.setUnderline(over);
                palette.setColor(QPalette::WindowText, over ? Qt::blue : Qt::black);
                label->setFont(font);
                label->setPalette(palette);
                label->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
            } else if (type == QEvent::MouseButtonRelease) {
                const QString link = label->property("link").toString();
                if (!link.isEmpty())
                    sys::openWithDesktop(link);
            }
            return false;
        }
        // Qt sends a double click as release, double click, release. On the month label the first
        // release runs MiesiacLabelClick and is remembered, the double click is then recognised as
        // the second half and does nothing, and the last release is swallowed. A double click with
        // no fresh release before it acts by itself. The firm label answers to the double click
        // alone.
        if (label && (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)) {
            const bool dbl = type == QEvent::MouseButtonDblClick;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            const bool recent = now - lastLabelClick_ <= QApplication::doubleClickInterval();
            // This release belongs to a double click already handled. It is dropped if it comes
            // within the double-click interval; a later one counts as a click of its own.
            if (!dbl && releaseEndsDoubleClick_ == watched) {
                releaseEndsDoubleClick_ = nullptr;
                if (recent)
                    return true;
            }
            // The first half of a double click has already run the click
            // handler (which may have opened a modal chooser); the second
            // half must not run it again.
            const bool secondHalf = dbl && lastClickedLabel_ == watched && recent;
            if (dbl) {
                releaseEndsDoubleClick_ = watched;
                lastLabelClick_ = now;
            }
            // Forgotten before the handlers run, because a modal chooser lets further events in
            // while this call is still waiting.
            lastClickedLabel_ = nullptr;
            if (label == MiesiacLabel) {
                if (!dbl)
                    MiesiacLabelClick();
                else if (!secondHalf)
                    MiesiacLabelDblClick();
            } else if (label == lblRok || label == NazwaDzialu) {
                if (!secondHalf)
                    label == lblRok ? ZmianaRoku1Click() : zmaianadzialuClick();
            } else if (label == NazwaFirmy && dbl) {
                ZmainaFirmy1Click();
            }
            // The time is taken again after the handler, not copied from now. If a chooser stayed
            // open for three seconds, now would be three seconds old and the second half of the
            // double click would look like a fresh one.
            if (!dbl) {
                lastClickedLabel_ = watched;
                lastLabelClick_ = QDateTime::currentMSecsSinceEpoch();
            }
            return true;
        }
    } catch (...) {
        ui::handleException(std::current_exception());
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Creation and registry ---------------------------------------------------

void TfrmMainForm::FormCreate()
{
    RachunekDoDziela = false;
    // CheckRecalcRequest acts on values above zero, so a negative number means that nothing is
    // requested.
    RecalcRequest = -777;
    move(0, 0);
    PageControl1->setCurrentWidget(TabSheet1);
    // Without the root path StopStartup is set, and the steps that depend on the registry folders
    // are skipped.
    ReadRootPath();
    if (!StopStartup) {
        ReadRegistryPaths();
        ShowPublisher();
        ApplicationHelpFile = HelpContentsPage(HelpPath);
        // The height taken up by the panels that can be hidden, plus a small margin.
        // setPanelVisible keeps it up to date, and ResizeChildren subtracts it from the window's
        // height.
        MainTopHeight = Panel1->sizeHint().height() + Panel2->sizeHint().height()
            + stbPanel->sizeHint().height() + 4;
    }
    Timer1->start();
}

void TfrmMainForm::ReadRootPath()
{
    // On failure the user is told and StopStartup is set; the caller has to check that flag, as
    // nothing is returned.
    if (ReadModuleRootPath())
        return;
    ShowInformation(registryProblem);
    StopStartup = true;
}

void TfrmMainForm::ReadRegistryPaths()
{
    const ModuleFolders folders = ReadModuleFolders();
    privateFolder_ = folders.privateFolder;
    // Each missing key is reported on its own.
    for (const bool found : {folders.moduleKey, folders.adminKey})
        if (!found) {
            ShowInformation(registryProblem);
            closeRequested_ = true;
            // Queued, so the window closes once control is back in the event loop and not in the
            // middle of its creation. With both keys missing, the message and the request come
            // twice.
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
        }

    // The session gets its folders before it is activated, and the folders are created first.
    // mkpath also succeeds when a folder already exists.
    ssnYD_->NetFileDir = NetFileDir;
    QDir().mkpath(TempDbPath);
    QDir().mkpath(privateFolder_);
    ssnYD_->PrivateDir = privateFolder_;
    ssnYD_->SetActive(true);
}

void TfrmMainForm::ShowPublisher()
{
    QString publisher;
    QString www;
    QString mail;
    ReadModuleRegistryString(QStringLiteral("LogoPublisher"), publisher);
    ReadModuleRegistryString(QStringLiteral("LogoWww"), www);
    ReadModuleRegistryString(QStringLiteral("LogoMail"), mail);
    // Blank lines are dropped: "A", an empty line and "B" become two lines. An empty publisher
    // splits into one empty line, which goes as well, so the label is hidden.
    QStringList lines = publisher.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    lblLogoPublisher->setText(lines.join(QLatin1Char('\n')));
    lblLogoPublisher->setVisible(!lines.isEmpty());
    // The link is kept apart from the visible text and is emptied when the text is blank.
    // Otherwise an absent mail entry would leave a bare "mailto:" to open.
    const auto showLink = [](QLabel* label, const QString& text, const QString& link) {
        label->setText(text.trimmed());
        label->setProperty("link", text.trimmed().isEmpty() ? QString() : link);
        label->setVisible(!text.trimmed().isEmpty());
    };
    showLink(lblLogoWww, www, www.trimmed());
    showLink(lblLogoMail, mail, QStringLiteral("mailto:") + mail.trimmed());
}

void TfrmMainForm::ssnYDPassword(ModuleSession& session, bool& continueOn)
{
    // Called back by the session through onPassword: adds the module's table password and tells
    // the session to go on.
    session.AddPassword(ModuleTablePassword());
    continueOn = true;
}

void TfrmMainForm::FormShow()
{
    PageControl1->setFocus();
    CheckRecalcRequest();
}

// Period, department, firm and user ----------------------------------------

QString TfrmMainForm::UserPanelText(const QString& userName)
{
    // The fixed part takes 13 characters, so 40 are left for the name; a longer name is cut at its
    // end.
    return (QStringLiteral("Użytkownik : ") + userName).left(53);
}

// Switches off the menus and bars that need an open firm. The user, tools, administrator and help
// menus stay enabled, so after a failed opening the user can still pick another firm or leave.
void TfrmMainForm::setWorkEnabled(bool enabled)
{
    for (QMenu* m : {Dokumenty1, Wprowadzanie1, Wydruki1, Okna1, ZUSPatnik1})
        m->menuAction()->setEnabled(enabled);
    for (QToolBar* bar : {tbrDokumenty, tbrKartoteki, tbrZestawienia, tlbPlatnikZUS})
        bar->setEnabled(enabled);
    tblUzytkownik->setEnabled(enabled);
}

void TfrmMainForm::CheckRecalcRequest()
{
    // Runs pending events before looking at the request. As they may hide the window or change the
    // request, both are tested afterwards.
    processMessages();
    if (isVisible() && RecalcRequest > 0) {
        // The number is copied because the member is reset before the dialog opens. Showing the
        // dialog can activate the main window again, and FormActivate comes back to this method.
        const int id = RecalcRequest;
        // Offered once, whatever the answer does.
        RecalcRequest = -1001;
        const auto dialog
            = ui::makeForm<TfrmRecalcSalaryDlg>(this, *DM1->tblEtaty->session(), FirmDbPath);
        dialog->SetCalcId(id);
        const ui::ModalResult result = dialog->showModal();
        // Cancel stands for resuming the calculation and Abort for giving it up; any other answer
        // leaves it as it is.
        if (result == ui::ModalResult::Cancel)
            ResumeRecalc(id);
        else if (result == ui::ModalResult::Abort)
            AbortRecalc(id);
    }
}

void TfrmMainForm::RefreshLists()
{
    // Names of list items the firm lacks stay empty; a damaged database goes
    // to the program's handler.
    db::ignoreOrdinaryErrors([] {
        if (DM1)
            LoadSkladnikiStale(*DM1->tblListyPotrDodat);
    });
}

void TfrmMainForm::showDepartment()
{
    NazwaDzialu->setText(WorkingDepartmentName());
}

void TfrmMainForm::RefreshPeriod()
{
    // To be called after a change of A_Miesiac or A_Rok: it updates the labels and captions, tells
    // the open windows and moves the data on. MonthNames is read with the month number itself, 1
    // to 12, as the same value goes into a QDate elsewhere.
    MiesiacLabel->setText(MonthNames[A_Miesiac]);
    lblRok->setText(QString::number(A_Rok));
    UpdatePitMenuCaptions();
    emit periodRefreshed();
    // The period can be shown before the data module exists; there is nothing to move then.
    if (DM1)
        FollowWorkingPeriod();
}

void TfrmMainForm::RefreshDepartment()
{
    emit departmentRefreshed();
}

void TfrmMainForm::MiesiacLabelClick()
{
    const ui::FormPtr<TfrmGetMonth> chooser = ui::makeForm<TfrmGetMonth>();
    // The refresh comes from the chooser's signal and not from its modal result, so closing the
    // chooser without a choice refreshes nothing here.
    connect(chooser.get(), &TfrmGetMonth::monthChosen, this, &TfrmMainForm::RefreshPeriod);
    chooser->showModal();
}

void TfrmMainForm::MiesiacLabelDblClick()
{
    MiesiacLabelClick();
}

void TfrmMainForm::stepMonth(int delta)
{
    // The working month moves first, since RefreshPeriod reads the new value. monthStepped goes
    // out last, and a register browser answers it by reopening its datasets.
    StepWorkingMonth(delta);
    const ui::WaitCursor wait;
    RefreshPeriod();
    emit monthStepped();
}

void TfrmMainForm::RxSpinButton1TopClick()
{
    stepMonth(1);
}

void TfrmMainForm::RxSpinButton1BottomClick()
{
    stepMonth(-1);
}

void TfrmMainForm::ZmianaRoku1Click()
{
    YearChooserRequest request;
    request.owner = this;
    showYearChooser(request);
}

void TfrmMainForm::zmaianadzialuClick()
{
    // Sent before the chooser opens, so the windows tied to the old department close first. They
    // stay closed even if the user then cancels.
    emit departmentChangeStarting();
    const ui::FormPtr<TfrmGetDzial> chooser = ui::makeForm<TfrmGetDzial>();
    if (chooser->showModal() == ui::ModalResult::OK)
        RefreshDepartment();
    // The name is written again after a cancel too, so the label agrees with the department in
    // force.
    if (DM1)
        showDepartment();
}

void TfrmMainForm::Zmianahasla1Click() { }

void TfrmMainForm::askAdministration(const QString& question, quint8 action, bool archiving)
{
    // RestartAction has to be set before the program is ended. The callers pass 1 for a new firm,
    // 2 for the indexes, 3 for users and 4 for archiving; any answer but Yes changes nothing.
    if (AskConfirmation(question, 2) != ui::MsgButton::Yes)
        return;
    RestartAction = action;
    // Only archiving clears the reminder, and only when the login object exists.
    if (archiving && AppLogin)
        AppLogin->ArchiveReminderDays = 0;
    TerminateApplication();
}

void TfrmMainForm::NowaFirma1Click()
{
    askAdministration(QStringLiteral("Uwaga !!! zdefiniowanie nowej firmy wymaga zamknięcia "
                                     "programu.\r\rCzy chcesz założyć nową firmę"),
        1, false);
}

void TfrmMainForm::Odbudowaindeksw1Click()
{
    askAdministration(QStringLiteral("Uwaga !!! Odbudowa indeksów wymaga zamknięcia "
                                     "programu.\r\rCzy chcesz odbudować indeksy"),
        2, false);
}

void TfrmMainForm::Uytkownicy3Click()
{
    askAdministration(QStringLiteral("Uwaga !!! zdefiniowanie nowego pracownika wymaga zamknięcia "
                                     "programu.\r\rCzy chcesz założyć nowego użytkownika"),
        3, false);
}

void TfrmMainForm::Archiwizacjia1Click()
{
    askAdministration(QStringLiteral("Uwaga !!! archiwizacjia danych wymaga zamknięcia "
                                     "programu.\r\rCzy chcesz z archiwizować dane"),
        4, true);
}

// Timer, MDI children and panels --------------------------------------------

void TfrmMainForm::Timer1Timer()
{
    // A paused refresh skips the whole tick, as a stopped timer would.
    if (RefreshPause::active())
        return;
    // Read on each tick that is not paused, so a change of the firm's options takes effect without
    // a restart.
    RefreshTicks = CurrentFirmOptions.DataBaseRefreshTicks();
    PanelTime->setText(sys::now().toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss")));
    // Tag counts idle ticks, and busy ones neither add to it nor reset it. With RefreshTicks at
    // 30, the datasets are refreshed at the 30th idle second, and the count starts again from 0.
    if (IsIdle())
        ++Timer1->Tag;
    if (Timer1->Tag != RefreshTicks)
        return;
    Timer1->Tag = 0;
    RefreshBrowsingDatasets(AllSessionDatasets());
}

QList<ui::Form*> TfrmMainForm::MdiChildren() const
{
    QList<ui::Form*> children;
    // Walked backwards, so the newest window comes first. Windows whose content is not a ui::Form
    // are left out. The caller gets a list of its own, which does not shift while it closes
    // windows one by one.
    const QList<QMdiSubWindow*> subs = MdiArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto* form = qobject_cast<ui::Form*>((*it)->widget()))
            children.append(form);
    }
    return children;
}

int TfrmMainForm::MdiChildCount() const
{
    return static_cast<int>(MdiChildren().size());
}

void TfrmMainForm::ResizeChildren()
{
    // Children keep their width and take the height that is left. With a window of 700, a menu of
    // 25 and MainTopHeight at 150 they get 525; the lower limit of 0 prevents a negative size.
    const int clientHeight = height() - (MainMenu1->isVisible() ? MainMenu1->height() : 0);
    for (ui::Form* child : MdiChildren()) {
        QWidget* frame = child->frame();
        frame->resize(frame->width(), std::max(0, clientHeight - MainTopHeight));
    }
}

void TfrmMainForm::ShowLogoIfNoChildren()
{
    // The limit is one and not zero, so a single window still in the list, such as one that is
    // just closing, does not keep the logo away.
    if (MdiChildCount() <= 1 && Panellogo2->isChecked())
        pctLogo->show();
}

void TfrmMainForm::Kaskada1Click()
{
    MdiArea->cascadeSubWindows();
}

void TfrmMainForm::Ssiadujco1Click()
{
    MdiArea->tileSubWindows();
}

void TfrmMainForm::Zamknijokna1Click()
{
    // A window may refuse to close and stay open; the loop goes on with the others and the logo is
    // still shown.
    for (ui::Form* child : MdiChildren())
        child->close();
    if (Panellogo2->isChecked())
        pctLogo->show();
}

void TfrmMainForm::setPanelVisible(QWidget* panel, bool visible)
{
    // To be called only on a real change of state. Showing a panel that is already visible would
    // add its height to MainTopHeight a second time and make the children too small.
    const int height = panel->sizeHint().height();
    if (visible)
        MainTopHeight += height;
    else
        MainTopHeight -= height;
    panel->setVisible(visible);
    ResizeChildren();
}

void TfrmMainForm::Panelgwny1Click()
{
    // Qt has toggled the check mark already; it is set again here from the panel itself.
    // isVisibleTo gives the panel's own state even while the main window is hidden.
    Panelgwny1->setChecked(!Panel2->isVisibleTo(this));
    setPanelVisible(Panel2, Panelgwny1->isChecked());
}

void TfrmMainForm::Pasek1Click()
{
    Pasek1->setChecked(!Panel1->isVisibleTo(this));
    setPanelVisible(Panel1, Pasek1->isChecked());
}

void TfrmMainForm::Panelpomocy1Click()
{
    Panelpomocy1->setChecked(!stbPanel->isVisibleTo(this));
    setPanelVisible(stbPanel, Panelpomocy1->isChecked());
}

void TfrmMainForm::Panellogo1Click()
{
    // The action toggled its check mark before the handler runs.
    if (!Panellogo2->isChecked())
        pctLogo->hide();
    else if (MdiChildCount() == 0)
        pctLogo->show();
}

void TfrmMainForm::KoniecProgramu1Click()
{
    close();
}

void TfrmMainForm::tbtKoniecClick()
{
    close();
}

void TfrmMainForm::FormClose(ui::CloseAction& action)
{
    // Stopped first, so no refresh runs behind the question. It starts again when the user decides
    // to stay.
    Timer1->stop();
    processMessages();
    if (AskConfirmation(QStringLiteral("Czy chcesz zakończyć pracę programu ?"), 2)
        != ui::MsgButton::Yes) {
        // None keeps the window open. Free, set at the end, lets it be destroyed.
        action = ui::CloseAction::None;
        Timer1->start();
        return;
    }
    // The window closes whatever the saving met: the error is shown, and the
    // user is not kept in a program that asked to end.
    try {
        // The children close while the session and the current user still exist. The period, the
        // window's placement and the user's settings are saved after them.
        for (ui::Form* child : MdiChildren())
            child->close();
        if (Panellogo2->isChecked())
            pctLogo->show();
        SaveSession();
        SavePlacement();
        CurrentUserSettings.SaveUserSettings();
        processMessages();
    } catch (...) {
        ui::handleException(std::current_exception());
    }
    action = ui::CloseAction::Free;
}

// Exceptions, repair, help and hints -----------------------------------------

void TfrmMainForm::ReadDbiErrorCode(int engineCode)
{
    LastDbiError = engineCode;
}

bool TfrmMainForm::RepairDatabases(const QString& damagedFile)
{
    // Both the dictionary folder and the firm's folder are gone through. An empty list of failures
    // means success; otherwise the failures are joined into one message.
    const QStringList failures = RepairDatabaseFolders({DictionaryDbPath, FirmDbPath}, damagedFile);
    if (failures.isEmpty()) {
        ShowInformation(repairDone);
        return true;
    }
    ShowError(QStringLiteral("Uwaga !!! Naprawa bazy danych nie powiodła się.\r\r")
        + failures.join(QStringLiteral("\r\r"))
        + QStringLiteral("\r\rProszę dokonać naprawy danych z programu Administratora."));
    return false;
}

void TfrmMainForm::AppException(std::exception_ptr E)
{
    try {
        // The help cursor goes first, so that the message does not appear under it.
        setHelpCursor(false);
        // The general text is taken first; the catch blocks below replace it only where the user
        // needs a different one.
        QString message = ui::exceptionText(E);
        try {
            // Thrown again so that the catch blocks can sort it by type. A parse error keeps its
            // own text.
            std::rethrow_exception(E);
        } catch (const expr::ParseError&) {
        } catch (const db::DatabaseError& error) {
            ReadDbiErrorCode(error.code());
            // Repair is offered for damage, not for other database errors. After a Yes the program
            // ends however the repair went, as the user is told to start it again.
            if (error.isDamage() && AskYesNo(repairQuestion) == ui::MsgButton::Yes) {
                // The error knows the file only when it is of this type; otherwise an empty name
                // is passed on.
                const auto* named = dynamic_cast<const db::DatabaseFileError*>(&error);
                RepairDatabases(named ? named->file() : QString());
                TerminateApplication();
            }
        } catch (const sys::FormatError& error) {
            // Both cases arrive as the same type, so the error of a masked field is told apart by
            // its text. If that text changes, invalidInputText has to change with it.
            message = error.message() == ui::MaskEdit::invalidInputText() ? editMaskHint
                                                                          : conversionHint;
        } catch (...) {
            // Any other error is shown with its own text below.
        }
        ShowWarning(message);
    } catch (...) {
        // The handler is the last stop of every error: nothing may leave it.
    }
}

void TfrmMainForm::ShowFirmOpenError(int Code)
{
    // Other codes pass without a message.
    if (Code == 16)
        ShowInformation(FirmOpenProblem());
}

void TfrmMainForm::DisplayHint(const QString& hint)
{
    // If setting the text moves the focus, it is given back to the widget that had it. The
    // QPointer covers the case that this widget has been destroyed meanwhile.
    QPointer<QWidget> active = focusWidget();
    stbPanels[0]->setText(hint);
    if (active && active != focusWidget())
        active->setFocus();
}

bool TfrmMainForm::FormHelp(int Context)
{
    // Context 0 is what the contents and search items use. The result is true in every case,
    // whether or not a page was found.
    ShowHelpPage(HelpPath, Context);
    return true;
}

void TfrmMainForm::Zawarto1Click()
{
    ShowHelpPage(HelpPath, 0);
}

void TfrmMainForm::SzukajKlucza1Click()
{
    ShowHelpPage(HelpPath, 0);
}

void TfrmMainForm::Szybkapomoc1Click()
{
    // The menu item has toggled itself before this runs, so its state is simply read and copied to
    // the button.
    QuickHelpOn = Szybkapomoc1->isChecked();
    tbtHelp->setChecked(QuickHelpOn);
    noHelpReported_ = false;
}

void TfrmMainForm::tbtHelpClick()
{
    // Clicking the button toggles the button and not the menu item, so the item is flipped here
    // and the button then follows it. setChecked emits no triggered signal, so the two handlers do
    // not call each other.
    Szybkapomoc1->setChecked(!Szybkapomoc1->isChecked());
    QuickHelpOn = Szybkapomoc1->isChecked();
    tbtHelp->setChecked(QuickHelpOn);
    // Allows one more notice about missing help after the switch.
    noHelpReported_ = false;
    setHelpCursor(QuickHelpOn);
}

void TfrmMainForm::ShowFastHelp(int Context)
{
    // Mouse moves over one control keep arriving with the same context; the page is opened for the
    // first of them only.
    if (!QuickHelpOn || Context == LastHelpContext)
        return;
    LastHelpContext = Context;
    HelpFileBuffer = HelpPageFor(HelpPath, Context);
    // Without installed help the user hears it once per switching on, not at
    // every control the mouse crosses.
    if (HelpFileBuffer.isEmpty() && noHelpReported_)
        return;
    // Remembers whether this context lacked a page. A context with a page clears the mark again.
    noHelpReported_ = HelpFileBuffer.isEmpty();
    ShowHelpPage(HelpPath, Context);
}

// Session context -------------------------------------------------------------

void TfrmMainForm::showFirmCaption()
{
    // Without a firm the label is emptied and the title shows the program's name alone.
    const QString name = CurrentFirm ? CurrentFirm->NazwaSkrocona : QString();
    NazwaFirmy->setText(name);
    setWindowTitle(GetProgramTitle() + name);
}

void TfrmMainForm::RestorePlacement()
{
    // Placements are kept per user, so there is nothing to look up before someone has logged in.
    if (!CurrentUser)
        return;
    TFormPlacement placement(this);
    QString file;
    OpenFormProfile(
        CurrentUser->Identyfikator, mYD, objectName(), file, -1, -1, nullptr, &placement);
}

void TfrmMainForm::SavePlacement()
{
    if (!CurrentUser)
        return;
    TFormPlacement placement(this);
    // Fills in the file name that SaveFormPlacement then writes to, so it has to come first.
    OpenFormProfile(CurrentUser->Identyfikator, mYD, objectName(), placement.IniFileName);
    placement.SaveFormPlacement();
}

void TfrmMainForm::LoadSession()
{
    // Needs CurrentUser to be set already. A failure is reported through StopStartup, which
    // callers such as WejdJako1Click check afterwards.
    RestorePlacement();
    if (!LoadWorkSession()) {
        StopStartup = true;
        return;
    }
    showFirmCaption();
}

void TfrmMainForm::SaveSession()
{
    SaveWorkPeriod(ssnYD_->session());
}

void TfrmMainForm::showYearChooser(const YearChooserRequest& request)
{
    // The global is set before the chooser is shown, so code running during the modal loop can
    // reach it.
    frmGetRok = ui::createForm<TfrmGetRok>(request.owner);
    const ui::FormPtr<TfrmGetRok> chooser(frmGetRok);
    connect(chooser.get(), &TfrmGetRok::yearChosen, this, &TfrmMainForm::RefreshPeriod);
    chooser->MustChooseYear = request.mustChoose;
    chooser->btnZamknij->setEnabled(request.closeEnabled);
    // Removes the system menu and the close button. Together with a disabled btnZamknij this is
    // used when the program has no year at all to go back to.
    if (!request.borderIcons) {
        chooser->setWindowFlag(Qt::WindowSystemMenuHint, false);
        chooser->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    chooser->showModal();
}

bool TfrmMainForm::chooseYear(const YearChooserRequest& request)
{
    // The outer call reads the answer and ends the program when there is none.
    if (choosingYear_)
        return false;
    {
        // The flag gets its old value back at the end of the block, even if the chooser throws. A
        // flag left set would block later choices.
        const QScopedValueRollback<bool> choosing(choosingYear_, true);
        showYearChooser(request);
    }
    // StopStartup is how a refused choice is recognised. The program is told to end, and false
    // warns the caller not to go on.
    if (StopStartup) {
        ShowInformation(noYearChosen);
        TerminateApplication();
        return false;
    }
    return true;
}

void TfrmMainForm::followDataModule()
{
    // The module may be created after the window, so this is called from several places. followed_
    // makes sure that one module is connected once; otherwise a progress or warning signal would
    // be handled several times.
    if (!DM1 || followed_ == DM1)
        return;
    followed_ = DM1;
    connect(DM1, &TDM1::progressStarted, this,
        [](const QString& caption) { ShowProgressAll(nullptr, caption, 100); });
    connect(DM1, &TDM1::progressChanged, this, &SetProgressAllPercent);
    connect(DM1, &TDM1::progressFinished, this, &CloseProgressAll);
    // The signal's two values are not used; the user gets one fixed text.
    connect(DM1, &TDM1::firmFolderFailed, this,
        [](const QString&, const QString&) { ShowWarning(firmChangeFailed); });
}

void TfrmMainForm::setHelpCursor(bool on)
{
    // Qt keeps override cursors on a stack. By ignoring a call that changes nothing, one push is
    // matched by one pop.
    if (on == helpCursor_)
        return;
    helpCursor_ = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TfrmMainForm::FormActivate()
{
    // Runs each time the window is activated and is also called directly after a change of firm or
    // user, so its steps must bear repeating.
    followDataModule();
    stbPanels[1]->setText(UserPanelText(CurrentUser ? CurrentUser->Nazwa : QString()));
    Administrator->menuAction()->setVisible(true);
    // Before the start-up has made the data modules there is no firm data to
    // show yet; the start-up activates the window again once they exist.
    if (FirmOpenFailed) {
        setWorkEnabled(false);
    } else if (DM1) {
        MiesiacLabel->setText(MonthNames[A_Miesiac]);
        // Puts the table on the current firm's row, provided the table is open.
        if (CurrentFirm && DM1->tblFirm2->isActive())
            DM1->tblFirm2->locate(QStringLiteral("ID"), CurrentFirm->ID);
        showFirmCaption();
        showDepartment();
        // 0 means that no year has been chosen yet. The chooser is then shown without a way to
        // close it, as nothing can be done without a year.
        if (A_Rok == 0) {
            YearChooserRequest request;
            request.owner = this;
            request.mustChoose = true;
            request.closeEnabled = false;
            request.borderIcons = false;
            // False means that the program is ending or that an outer call is already asking. The
            // rest, enabling the work menus included, is skipped.
            if (!chooseYear(request))
                return;
        }
        lblRok->setText(QString::number(A_Rok));
        UpdatePitMenuCaptions();
        // The year is set but missing from the firm's list. A choice is required here too, though
        // the chooser keeps its usual buttons.
        if (!WorkingYearListed(A_Rok)) {
            YearChooserRequest request;
            request.mustChoose = true;
            if (!chooseYear(request))
                return;
        }
        // Reached only with a valid year, so the menus cannot be used before one is settled.
        setWorkEnabled(true);
    }
    PageControl1->setFocus();
    RepairMarkedWorkingTimeNorms(FirmDbPath);
    RefreshLists();
    // Last, because it may open a modal dialog, which should find the window fully set up.
    CheckRecalcRequest();
}

bool TfrmMainForm::OpenFirm(const FirmContext& previous)
{
    // Opens the data of CurrentFirm in place of the firm left behind. The result tells the caller
    // whether it may go on to show the new firm.
    Timer1->stop();
    // The refresh waits for the whole change; it comes back on whichever way
    // the change ends, unless no firm could be opened at all.
    const auto restartTimer = qScopeGuard([this] {
        if (!FirmOpenFailed)
            Timer1->start();
    });
    // Reset before the attempt, so a failure of an earlier change does not count as one of this
    // change.
    FirmOpenFailed = false;
    // The windows close while the data of the old firm are still open beneath them.
    Zamknijokna1Click();
    const ui::WaitCursor wait;
    // Set before the data are opened, so the department and filter used in the old firm are not
    // carried into the new one.
    DM1->PersonFilterMode = 1;
    A_Dzial = 1;
    const FirmOpening opening = OpenFirmData(ssnYD_->session(), previous);
    if (!opening.opened) {
        // The message can be empty; the failure is then passed on without a word, and the result
        // still says false.
        if (!opening.message.isEmpty())
            ShowError(opening.message);
        return false;
    }
    processMessages();
    // Windows still open or reopened by now follow the new firm: the bill browser filters its
    // month again, while the department and contract browsers are activated anew.
    emit firmReopened();
    processMessages();
    PositionDepartments();
    showDepartment();
    if (dtmSQL) {
        // The month's payroll rows of a firm without rows yet stay empty.
        db::ignoreOrdinaryErrors([] { dtmSQL->FilterMonth(); });
    }
    // A fresh options form holds the design values: a firm without its own
    // options must not take over those of the firm left behind.
    if (frmParametry) {
        // The global is emptied before the form is freed, so nothing that runs meanwhile can reach
        // a dying form, and OptionsForm below sees that it must make a new one.
        TfrmParametry* options = std::exchange(frmParametry, nullptr);
        options->free();
    }
    OptionsForm();
    return true;
}

TfrmParametry& TfrmMainForm::OptionsForm()
{
    // Created on first use. A new form must be made here and not elsewhere, since the two calls
    // after the creation connect the reminders and the recalculation to it.
    if (!frmParametry) {
        frmParametry = ui::createForm<TfrmParametry>();
        FollowOptionsForReminders();
        FollowOptionsForRecalc();
    }
    return *frmParametry;
}

void TfrmMainForm::ReadFirmOptions()
{
    // OptionsForm guarantees that frmParametry exists, so the lines below can use it directly.
    OptionsForm().LoadFirmIni();
    if (frmParametry->MustShow()) {
        frmParametry->showModal();
        // The form lives on after it is closed. The cancel button is enabled again so that a later
        // visit can be cancelled.
        frmParametry->btnAnuluj->setEnabled(true);
    }
}

void TfrmMainForm::ZmainaFirmy1Click()
{
    followDataModule();
    // Taken before SelectFirm, which may change CurrentFirm. It holds the firm left behind, both
    // for the comparison and for OpenFirm.
    const FirmContext previous;
    AppLogin->SelectFirm(mYD, *CurrentUser, *CurrentFirm, true, true);
    // Picking the same firm again skips the reopening, but the options, item names and caption
    // below are still read again.
    if (CurrentFirm->Numer != previous.firm.Numer) {
        SaveSession();
        // OpenFirm has dealt with the message already, so there is nothing more to report.
        if (!OpenFirm(previous))
            return;
        // The window is active already, so nothing else would trigger this; it shows the new firm
        // and asks for a year if needed.
        FormActivate();
        // The firm's year chooser has ended the program.
        if (ApplicationTerminated())
            return;
        update();
        DecodeUserRights();
    }
    ReadFirmOptions();
    DM1->LoadListItemNames();
    Timer1->start();
    showFirmCaption();
    if (DM1->tblFirm2->isActive())
        DM1->tblFirm2->locate(QStringLiteral("ID"), CurrentFirm->ID);
    // Needed for the case of an unchanged firm too, where FormActivate has not been called above.
    if (!WorkingYearListed(A_Rok)) {
        YearChooserRequest request;
        request.mustChoose = true;
        chooseYear(request);
    }
    // Repeated after the year chooser, which may have changed the year since the first load.
    DM1->LoadListItemNames();
}

void TfrmMainForm::WejdJako1Click()
{
    followDataModule();
    // The windows and the session still belong to the old user, so they are closed and saved
    // before ChangeUser replaces that user.
    Zamknijokna1Click();
    SaveSession();
    // Copied as a number, because ChangeUser and LoadSession work on CurrentFirm itself.
    const int previousFirm = CurrentFirm->Numer;
    // A refused change ends the program; it does not fall back to the old user, whose windows are
    // already closed.
    if (!AppLogin->ChangeUser(mYD, *CurrentUser, *CurrentFirm)) {
        TerminateApplication();
        return;
    }
    Key_Uzytkownik = CurrentUser->ID;
    // LoadSession takes the new user's period and firm; the firm's data follow
    // it as at a change of firm.
    const QString previousFolder = FirmDbPath;
    // Kept, like the folder, before LoadSession replaces it: OpenFirm needs both for the firm left
    // behind.
    const int previousKey = Key_Firma;
    LoadSession();
    if (StopStartup) {
        TerminateApplication();
        return;
    }
    if (CurrentFirm->Numer != previousFirm) {
        // Despite its name, this describes the firm being left. OpenFirm takes it as previous,
        // while the new firm comes from the globals.
        FirmContext target;
        target.folder = previousFolder;
        target.keyFirma = previousKey;
        // LoadSession has just set the new user's period. It is put aside because opening the firm
        // may set another one, and it is restored after OpenFirm.
        const int rok = A_Rok;
        const int miesiac = A_Miesiac;
        if (!OpenFirm(target)) {
            // The new user cannot work in the firm left behind: the program
            // ends, as a refused change of user does.
            TerminateApplication();
            return;
        }
        // Restored before the options and names are read and before FormActivate shows the period.
        A_Rok = rok;
        A_Miesiac = miesiac;
        ReadFirmOptions();
        DM1->LoadListItemNames();
        Timer1->start();
    }
    FormActivate();
    stbPanels[1]->setText(UserPanelText(CurrentUser->Nazwa));
}

// The common preview ----------------------------------------------------------

void TfrmMainForm::ShowPreview()
{
    // Checked before the preview opens, since the preview would count as a child itself.
    // Afterwards frmWydruku is ready to be printed into.
    if (MdiChildCount() == 0)
        pctLogo->hide();
    OpenPreview([this](TfrmWydruku& preview) {
        connect(&preview, &TfrmWydruku::closed, this, [this] { ClosePreview(); });
        // The preview borrows the user panel for its status. An empty text gives the panel back to
        // the user's name.
        connect(&preview, &TfrmWydruku::statusTextChanged, this, [this](const QString& text) {
            stbPanels[1]->setText(text.isEmpty()
                    ? UserPanelText(CurrentUser ? CurrentUser->Nazwa : QString())
                    : text);
        });
    });
}

std::function<TfrmWydruku&()> TfrmMainForm::previewOpener()
{
    // Hands over the opening instead of an open window, so a print function can look for rows
    // first and leave the preview closed if there are none.
    return [this]() -> TfrmWydruku& {
        ShowPreview();
        return *frmWydruku;
    };
}

void TfrmMainForm::ClosePreview()
{
    CloseBrowser(frmWydruku);
    // The preview may have left its status text in the panel, so the user's name is put back.
    stbPanels[1]->setText(UserPanelText(CurrentUser ? CurrentUser->Nazwa : QString()));
}

void TfrmMainForm::CloseBank()
{
    CloseBrowser(frmMyBrowse);
}

void TfrmMainForm::OpenRegisterBrowser(quint8 kind)
{
    // One window serves all the registers. With the banks open, a click on the tax offices closes
    // the banks first; a click on the banks again keeps the window.
    if (frmMyBrowse && BrowseKind != kind) {
        frmMyBrowse->close();
        // A browser that refused to close keeps its window.
        if (frmMyBrowse)
            return;
    }
    // Set before the window is created, so the new browser can read its kind. An open browser
    // keeps the kind it was opened with.
    if (!frmMyBrowse)
        BrowseKind = TBrowseKind(kind);
    openMdiWindow(frmMyBrowse, [this](TfrmMyBrowse& browser) {
        connect(&browser, &TfrmMyBrowse::closed, this, &TfrmMainForm::CloseBank);
        connect(&browser, &TfrmMyBrowse::commandRequested, this, &TfrmMainForm::RunCommand);
        // A month step reaches the browser through this signal; a month picked in the chooser runs
        // RefreshPeriod, which does not emit it.
        ui::on(this, &TfrmMainForm::monthStepped, &browser, &TfrmMyBrowse::ReopenDataSets);
        connect(this, &TfrmMainForm::departmentChangeStarting, &browser, &ui::Form::close);
    });
}

void TfrmMainForm::EksportdanychdoProgramuPatnika1Click()
{
    frmExportDoPlatnika = ui::createForm<TfrmExportDoPlatnika>(this);
    // The guard frees the form and clears the global even when the dialog ends by an exception.
    const auto release = qScopeGuard([] {
        frmExportDoPlatnika->free();
        frmExportDoPlatnika = nullptr;
    });
    frmExportDoPlatnika->showModal();
}

void TfrmMainForm::DanezdokumentwzgoszeniowychZUSZUA1Click(bool BrowseOnly)
{
    // The data module has to exist before the wizard is created, and it must outlive it: the guard
    // frees the wizard first and the module after it.
    ImportKEDUDm = new TImportKEDUDm;
    // Null until the creation succeeds, so the guard can also clean up when createForm throws.
    TKEDUImportWizard* wizard = nullptr;
    const auto release = qScopeGuard([&wizard] {
        if (wizard)
            wizard->free();
        delete ImportKEDUDm;
        ImportKEDUDm = nullptr;
    });
    wizard = ui::createForm<TKEDUImportWizard>(this);
    // Set before the wizard is shown. The menu passes false for an import and true for looking
    // through earlier ones.
    wizard->BrowseOnly = BrowseOnly;
    ui::connectGuarded(wizard, &TKEDUImportWizard::helpRequested, this,
        [this](int context) { FormHelp(context); });
    wizard->showModal();
}

void TfrmMainForm::buildRegisterLaunchers()
{
    // One row describes a menu item and, when bar is set, a toolbar button for the same register.
    // Rows without a button have a null bar, a null hint and icon 0.
    struct Launcher {
        QMenu* menu;
        const char* name;
        const char* caption;
        TBrowseKind kind;
        QToolBar* bar;
        const char* hint; // nullptr: no tool button
        int icon;
    };
    // Made before the table, whose rows store this menu's pointer by value.
    DeklaracjePIT1 = Dokumenty1->addMenu(QStringLiteral("Deklaracje PIT"));
    DeklaracjePIT1->setObjectName(QStringLiteral("DeklaracjePIT1"));
    const int file = QStyle::SP_FileIcon;
    const int folder = QStyle::SP_DirIcon;
    // The order of the rows is the order in the menus and toolbars. A new register needs just a
    // row here, plus a case in the handler if it uses a filter.
    const Launcher launchers[] = {
        {Wprowadzanie1, "SpeedButton29", "&Bank", bkBankBrowse, tbrKartoteki,
            "Wprowadzanie i edycja Banków", folder},
        {Wprowadzanie1, "UrzdSkarbowy1", "&Urząd Skarbowy", bkUrzedySkBrowse, tbrKartoteki,
            "Urząd Skarbowy", folder},
        {Wprowadzanie1, "tbtKosztyUzysku", "&Koszty Uzysku / Ulga Zaliczki", bkKosztyUskBrowse,
            tbrKartoteki, "Koszty Uzysku / Ulga Zaliczki", folder},
        {Wprowadzanie1, "Wzorykalendarzy1", "W&zory Kalendarzy", bkKalenWzoryBrowse, nullptr,
            nullptr, 0},
        {Wprowadzanie1, "tbtSkladkiZUS", "&Składki ZUS", bkBrowseSkladkiZUS, tbrKartoteki,
            "Składki ZUS", folder},
        {Wprowadzanie1, "WymiarCzasuPracy1", "&Wymiar Czasu Pracy", bkWymiarCzasuPracy,
            tbrKartoteki, "Definicja wymiaru czasu pracy", folder},
        {Wprowadzanie1, "Przyczynynieobecnoci1", "P&rzyczyny Nieobecności", bkPrzyczynyNieob,
            nullptr, nullptr, 0},
        {ZUSPatnik1, "Danezgoszeniowepatnika1", "Dane &zgłoszeniowe płatnika",
            bkZUS_ZglPlatnika_Browse, tlbPlatnikZUS, "Dane zgłoszeniowe płatnika", file},
        {ZUSPatnik1, "Danezgoszenioweubezpieczonych1", "&Dane zgłoszeniowe ubezpieczonych ",
            bkZUS_ZglUbezp_Browse, tlbPlatnikZUS, "Dane zgłoszeniowe ubezpieczonych", file},
        {ZUSPatnik1, "Daneoskadkachubezpieczeniowych1", "D&ane o składkach ubezpieczonych ",
            bkZUS_RozlUbezp_Browse, tlbPlatnikZUS, "Dane o składkach ubezpieczonych", file},
        {Dokumenty1, "Umowyoprac1", "Umowy o &Pracę", bkUmowaOprace, tbrDokumenty, "Umowy o pracę",
            file},
        {Dokumenty1, "tlbWypowiedzenia", "Wypowiedzenia warunków umowy o pracę",
            bkWypowiedzUmowaOprace, tbrDokumenty, "Wypowiedzenia warunków umowy o pracę", file},
        {Dokumenty1, "tlbRozwiazanie", "Rozwiązanie umowy o pracę", bkRozwiazanieUmowyOprac,
            tbrDokumenty, "Rozwiązanie umowy o pracę", file},
        {Dokumenty1, "tlbSwiadectwo", "Świadectwa Pracy", bkSwiadectwoPracy, tbrDokumenty,
            "Świadectwa Pracy", file},
        {DeklaracjePIT1, "PIT42", "PIT - 4", bkPity_4_Browse, tbrDokumenty, "PIT - 4", file},
        {DeklaracjePIT1, "PIT8a5", "PIT - 8A", bkPity_8a_Browse, tbrDokumenty, "PIT - 8A", file},
        {DeklaracjePIT1, "PIT8B1", "PIT - 8B", bkPity_8b_Browse, tbrDokumenty, "PIT - 8B", file},
        {DeklaracjePIT1, "PIT113", "PIT - 11", bkPity_11_Browse, tbrDokumenty, "PIT - 11", file},
        {DeklaracjePIT1, "PIT401", "PIT - 40", bkPity_40_Browse, tbrDokumenty, "PIT - 40", file},
        {DeklaracjePIT1, "PIT22", "PIT- 2", bkPity_2_Browse, tbrDokumenty, "PIT- 2", file},
        {DeklaracjePIT1, "PIT122", "PIT-12", bkPity_12_Browse, tbrDokumenty, "PIT-12", file},
    };
    for (const Launcher& l : launchers) {
        // Copied out of the row, because the table is gone when this method returns and the
        // handlers run much later.
        const TBrowseKind kind = l.kind;
        const auto open = [this, kind] {
            // For these three registers the first six filter flags are switched on again at each
            // click, so a filter narrowed earlier does not carry over.
            if (kind == bkZUS_ZglPlatnika_Browse)
                std::fill_n(ZglPlatnikaFilter.begin(), 6, true);
            else if (kind == bkZUS_ZglUbezp_Browse)
                std::fill_n(ZglUbezpFilter.begin(), 6, true);
            else if (kind == bkZUS_RozlUbezp_Browse)
                std::fill_n(RaportyFilter.begin(), 6, true);
            OpenRegisterBrowser(kind);
        };
        QAction* item = l.menu->addAction(QString::fromUtf8(l.caption));
        item->setObjectName(QLatin1String(l.name));
        ui::connectGuarded(item, &QAction::triggered, this, open);
        if (l.bar) {
            // The button takes the item's name with "tbt_" in front: item "SpeedButton29" gives
            // button "tbt_SpeedButton29". Both run the same handler.
            QAction* tool = addTool(l.bar, QStringLiteral("tbt_%1").arg(QLatin1String(l.name)),
                QString(), QString::fromUtf8(l.hint), l.icon);
            ui::connectGuarded(tool, &QAction::triggered, this, open);
        }
    }
    EksportdanychdoProgramuPatnika1
        = ZUSPatnik1->addAction(QStringLiteral("&Eksport danych do Programu Płatnika"));
    EksportdanychdoProgramuPatnika1->setObjectName(
        QStringLiteral("EksportdanychdoProgramuPatnika1"));
    ui::on(EksportdanychdoProgramuPatnika1, &QAction::triggered, this,
        &TfrmMainForm::EksportdanychdoProgramuPatnika1Click);
    // Lets other windows start the export through the command registry, with the same action as
    // the menu.
    Commands().setAction(Command::ZusPayerExport, EksportdanychdoProgramuPatnika1);
    ui::on(addTool(tlbPlatnikZUS, QStringLiteral("tbtEksportdanychdoProgramuPatnika"), QString(),
               QStringLiteral("Eksport do Programu Płatnika "), QStyle::SP_ArrowRight),
        &QAction::triggered, this, &TfrmMainForm::EksportdanychdoProgramuPatnika1Click);
    DanezdokumentwZUS1 = ZUSPatnik1->addMenu(QStringLiteral("Dane dokumentów ZUS (*.kdu)"));
    DanezdokumentwZUS1->setObjectName(QStringLiteral("DanezdokumentwZUS1"));
    ImportKEDU1 = DanezdokumentwZUS1->addAction(QStringLiteral("Import"));
    ImportKEDU1->setObjectName(QStringLiteral("ImportKEDU1"));
    ui::connectGuarded(ImportKEDU1, &QAction::triggered, this,
        [this] { DanezdokumentwzgoszeniowychZUSZUA1Click(false); });
    PrzegladanieImportuKEDU1 = DanezdokumentwZUS1->addAction(QStringLiteral("Przeglądanie imp."));
    PrzegladanieImportuKEDU1->setObjectName(QStringLiteral("PrzegladanieImportuKEDU1"));
    ui::connectGuarded(PrzegladanieImportuKEDU1, &QAction::triggered, this,
        [this] { DanezdokumentwzgoszeniowychZUSZUA1Click(true); });
    acnNarzedzia_Slownik = Narzdzia2->addAction(QStringLiteral("Słownik kadrowy"));
    acnNarzedzia_Slownik->setObjectName(QStringLiteral("acnNarzedzia_Slownik"));
    // Hidden here, though the handler is connected, so making the item visible is enough to put it
    // to use.
    acnNarzedzia_Slownik->setVisible(false);
    ui::connectGuarded(acnNarzedzia_Slownik, &QAction::triggered, this,
        [this] { OpenRegisterBrowser(bkBrowseGrupyCreate); });
    acnGrupy = Wprowadzanie1->addAction(QStringLiteral("&Grupy"));
    acnGrupy->setObjectName(QStringLiteral("acnGrupy"));
    acnGrupy->setVisible(false);
    ui::connectGuarded(
        acnGrupy, &QAction::triggered, this, [this] { OpenRegisterBrowser(bkBrowseGrupy); });
    StopyPodatkowe1 = Wprowadzanie1->addAction(QStringLiteral("&Progi podatkowe"));
    StopyPodatkowe1->setObjectName(QStringLiteral("StopyPodatkowe1"));
    ui::on(StopyPodatkowe1, &QAction::triggered, this, &TfrmMainForm::StopyPodatkowe1Click);
}
