/*
 * Lets the user enter, edit and recalculate one employee's payroll row for one month, with the
 * arithmetic left to a PayrollRowCalc that owns the row. The constructor builds the pages, binds
 * the edits to that row and registers edits and lock boxes by name, and the handlers later look
 * them up by those names. AddEtat or EditEtat opens the row, attaches the field handlers and shows
 * the window; the first activation then asks for an employee if the row is new and runs the whole
 * calculation. Leaving an edit or toggling a lock box runs one step of the calculation, and the
 * labels are refreshed from its results. The entry ends through btnOKClick or CancelEtat, which
 * both close the dataset and go through zamknij.
 */
#include "payroll/forms/edetat.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/widgets/focuswatch.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "hr/findperson.h"
#include "payroll/forms/calcchorobowe.h"
#include "payroll/forms/calcpremia.h"
#include "payroll/forms/dlgzasilki.h"
#include "payroll/forms/listadodatkowa.h"
#include "payroll/forms/panelbledow.h"
#include "payroll/row/applyetat.h"
#include "payroll/rules/allowances.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/currency.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

// Fills a payroll row with the data of employee `id`. Returns false, before anything is written to
// the row, when there is no data module or the employee is not in the person table. The row may be
// the one in the open editor or a row of another dataset.
bool ApplyToEtat(db::Dataset& row, int id)
{
    if (!DM1)
        return false;
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    db::TableDataset person(QStringLiteral("tblPerson"));
    person.setSession(yd);
    person.setTableName(QStringLiteral("f0003Y&D.DB"));
    person.setReadOnly(true);
    ReopenOnFolder(person, FirmDbPath);
    if (!person.locate(QStringLiteral("Id"), id))
        return false;
    // The editor counts as the target only when `row` is its own dataset, compared by address.
    // Otherwise the open editor's report and rates must not be touched by the filling of a foreign
    // row.
    TfrmEditEtat* editor
        = frmEditEtat && &frmEditEtat->calc().tblEtaty() == &row ? frmEditEtat : nullptr;
    // The state is read before the filling and passed on, so the filling knows a row being
    // inserted from an existing one.
    const bool nowy = row.state() == db::DatasetState::Insert;

    // The rate sets, constants and cost records of every year (the filling
    // picks the year) and the employee's family members.
    db::TableDataset skladki(QStringLiteral("tblSkladkiZUS"));
    db::TableDataset stale(QStringLiteral("tblStale"));
    db::TableDataset koszty(QStringLiteral("tblKosztyUzysku"));
    db::TableDataset krewni(QStringLiteral("tblPersonKrewni"));
    skladki.setTableName(QStringLiteral("d0012Y&D"));
    stale.setTableName(QStringLiteral("d0013Y&D"));
    koszty.setTableName(QStringLiteral("d0006Y&D"));
    krewni.setTableName(QStringLiteral("F0014Y&D"));
    krewni.setIndexName(QStringLiteral("F0014YD_idxPracownik"));
    // The range on the employee index leaves only this employee's relatives in the table, so
    // whoever reads it needs no filter of its own.
    krewni.setRange({id}, {id});
    for (db::TableDataset* table : {&skladki, &stale, &koszty, &krewni}) {
        table->setSession(yd);
        // The relatives belong to the firm and are opened in its folder. The contribution rates,
        // the constants and the costs come from the dictionary folder.
        ReopenOnFolder(*table, table == &krewni ? FirmDbPath : DictionaryDbPath);
    }
    // An employee added since these tables were opened (through the card, or
    // at another workstation) must be found by the filling.
    for (db::Dataset* shared : {DM1->tblListy, DM1->tblKosztyByPerson}) {
        ReopenOnFolder(*shared, FirmDbPath);
        shared->refresh();
    }
    ZrodlaEtatu zrodla{*DM1->tblListy, *DM1->tblKosztyByPerson, skladki, stale, koszty, krewni};

    // Without the editor the entries have no page to go to.
    RaportBledow bezEdytora(
        [&row] { return row.fieldByName(QStringLiteral("ImieNazwisko")).asString(); });
    // With the editor open, the errors go to its own report and so to its error page. Without it
    // they go to the local report, which takes the employee's name from the row.
    RaportBledow& raport = editor ? editor->calc().Raport() : bezEdytora;
    const WynikWypelnieniaEtatu wynik
        = WypelnijEtat(row, person, nowy, A_Miesiac, A_Rok, zrodla, raport);
    // The lump sum and the hourly rate are copied to the editor only when the filling delivered
    // them; a missing one leaves the editor's earlier value in place.
    if (editor) {
        if (wynik.Ryczalt)
            editor->calc().RyczaltKarty = wynik.Ryczalt->toDouble();
        if (wynik.StawkaGodz)
            editor->calc().StawkaGodzKarty = wynik.StawkaGodz->toDouble();
    }
    return true;
}

// Returns false both when the picker is closed without a choice and when ApplyToEtat cannot find
// the chosen employee. Without a choice the row is not touched. FormActivate treats false from its
// chooser as nobody chosen and drops the new row.
bool ChooseEtatEmployeeWithPicker(db::Dataset& etaty)
{
    const std::optional<int> person = TfrmFindPerson::ChooseForEtat();
    return person && ApplyToEtat(etaty, *person);
}
// ApplyToEtat uses this pointer to recognise the open editor's row. The destructor clears it when
// it points to the window being destroyed, so it does not outlive that window.
TfrmEditEtat* frmEditEtat = nullptr;

// In the edits the colours carry a state: yellow is computed and read-only, aqua a computed value
// that may be overwritten, green a locked value, white plain input and the grey of
// clInactiveBorder a switched-off field. poleEdycji derives read-only from yellow, so changing a
// colour in a page table can change the behaviour too.
const QColor TfrmEditEtat::clAqua(0, 255, 255);
const QColor TfrmEditEtat::clMoneyGreen(192, 220, 192);
const QColor TfrmEditEtat::clYellow(255, 255, 0);
const QColor TfrmEditEtat::clWhite(255, 255, 255);
const QColor TfrmEditEtat::clInactiveBorder(212, 208, 200);

namespace {

using Step = void (PayrollRowCalc::*)();
using K = PayrollRowCalc;

// Changes only the background role of a copy of the widget's palette, so the text colour and the
// other roles stay as they were.
void paint(QWidget* widget, const QColor& base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    widget->setPalette(palette);
}

// A lock box and the step its click runs.
struct KrokBlokady {
    const char* box;
    Step step;
};
// blokadaKlik looks a box up here by its object name after the new lock state has been stored, so
// the step already works with it. A box that is not listed starts no step.
const KrokBlokady KrokiBlokad[] = {{"chbPlacaPodstawowa", &K::CalcPlacaPodstawowa},
    {"chbPlacaZasadnicza", &K::CalcPlacaPodstawowa}, {"chbChorobowe", &K::CalcZasilkiZNieobecnosci},
    {"chbSredniaZaUr", &K::CalcUrlop}, {"chbEkwiwal", &K::CalcUrlop},
    {"chbKosztyUzk50", &K::CalcUrlop}, {"chbPrzelwey", &K::CalcWyplata},
    {"chbPrzelewWyn", &K::CalcWyplata}, {"chbPodatek", &K::CalcDochod},
    {"chbPotrChorobowe", &K::CalcPlacaPodstawowa}, {"cbxPotrUrlopowe", &K::CalcPlacaPodstawowa},
    {"chbZasilekChorobowy", &K::CalcPlacaPodstawowa},
    {"chbZasilekOpiekunczy", &K::CalcPlacaPodstawowa},
    {"chbZasilekMacierzynski", &K::CalcPlacaPodstawowa},
    {"chbZasilekWyrownawczy", &K::CalcPlacaPodstawowa}, {"chbDodPrzelwey", &K::CalcListaDodatkowa},
    {"chbDodPrzelewWyn", &K::CalcListaDodatkowa}, {"chbZPrzelwey", &K::CalcZasilkiPodatek},
    {"chbZPrzelewWyn", &K::CalcZasilkiPodatek}, {"chbNocne", &K::CalcNocne},
    {"chbNadliczb50", &K::CalcNadliczbowe}, {"chbNadliczb100", &K::CalcNadliczbowe}};

// Automatic locking: leaving the edit with another value than it had when
// entered checks the box; then the step runs.
struct AutoBlokada {
    const char* edit;
    const char* box;
    Step step; // nullptr: none
};
// Checking the box fires its toggled handler, so the step from KrokiBlokad runs before the one
// given here. A changed dbeEkwiwal, for example, first runs CalcUrlop through chbEkwiwal and then
// CalcPrzychod. The last two entries need no step of their own, since newly checking their boxes
// runs CalcNocne and CalcNadliczbowe.
const AutoBlokada AutoBlokady[]
    = {{"dbePlacaZasadnicza", "chbPlacaZasadnicza", &K::CalcPlacaPodstawowa},
        {"dbeChorobowe", "chbChorobowe", &K::CalcPlacaPodstawowa},
        {"dbeSredniaUrl", "chbSredniaZaUr", &K::CalcPlacaPodstawowa},
        {"dbeEkwiwal", "chbEkwiwal", &K::CalcPrzychod},
        {"dbeKoszty50", "chbKosztyUzk50", &K::CalcDochod},
        {"dbePotracenieChorob", "chbPotrChorobowe", &K::CalcPlacaPodstawowa},
        {"dbePotrUrlop", "cbxPotrUrlopowe", &K::CalcPlacaPodstawowa},
        {"dbeNocne", "chbNocne", nullptr}, {"dbeNadliczbowe100", "chbNadliczb100", nullptr}};

// Edits whose leaving starts a step.
struct KrokWyjscia {
    const char* edit;
    Step step;
};
// These steps run each time the edit is left, whether or not its value changed, and they check no
// lock box.
const KrokWyjscia KrokiWyjscia[]
    = {{"DBEdit6", &K::CalcNadliczbowe}, {"DBEdit8", &K::CalcNadliczbowe},
        {"DBEdit5", &K::CalcNocne}, {"DBEdit4", &K::PrzeliczAlgorytm}, {"DBEdit16", &K::CalcZUS},
        {"dbeKosztyUzyskania", &K::CalcDochod}, {"dbeUlgaZal", &K::CalcPrzychod}};

// Bold labels: the edits that make each label bold while focused.
struct Pogrubienie {
    const char* label;
    const char* caption;
    std::initializer_list<const char*> edits;
};
// budujStatystyke creates the labels from this table and places each beside its edits, so the
// edits named here must already be on the statistics page. podlaczObslugePol attaches the switch
// to bold and back.
const Pogrubienie Pogrubienia[]
    = {{"lblChoroba80Pelna", "Choroba 80%/70% :", {"DBEdit2", "DBEdit55"}},
        {"lblChoroba100Pelna", "Choroba 100% :", {"DBEdit53", "DBEdit50"}},
        {"lblBezplatne", "usprawiedliwione :", {"DBEdit59"}},
        {"lblPlatne", "Dni płatne [średnia] :", {"DBEdit3"}},
        {"lblPlatneekwi", "Godziny płatne [ekwiwalent] :", {"DBEdit64"}}};

// The index is the value of the ALGORYTM field and also the index in the chbTypPracy list, so the
// order must not change: 0 is PODSTAWOWY, 1 RYCZAŁT and 2 ROBOCZO GODZINA.
const char* const Algorytmy[3] = {"PODSTAWOWY", "RYCZAŁT", "ROBOCZO GODZINA"};

// Field names of the contribution rates, in the same order as the captions in budujZUS, which
// pairs the two lists by index. podlaczPola hangs a recalculation of the contributions on each of
// these fields. A new rate needs an entry in both lists.
const char* const StopyZUS[] = {"ZUSStopaEmeryt_Pracownik", "ZUSStopaRentowe_Pracownik",
    "ZUSStopaChorob_Pracownik", "ZUSStopaEmeryt_Pracodaw", "ZUSStopaRentowe_Pracodaw",
    "ZUSStopaWypadkow_Pracodaw", "ZUSFPp", "ZUSFGp", "ZUSFEPp", "StopaKasyChorych"};

// A row of a page: caption, edit name, field, colour (read-only when yellow).
struct Pole {
    const char* caption;
    const char* name;
    const char* field;
    QColor colour;
};

} // namespace

// Needs the data module with its payroll table, because the calculation is built on that table's
// session. The window is only built here; the row is opened later by AddEtat, EditEtat or
// RecalcEtat.
TfrmEditEtat::TfrmEditEtat(QWidget* owner, EtatEmployeeChooser chooseEmployee)
    : ui::Form(owner)
    , calc_(std::make_unique<PayrollRowCalc>(*DM1->tblEtaty->session()))
    , focus_(new FocusWatch(this))
    , chooseEmployee_(std::move(chooseEmployee))
{
    setObjectName(QStringLiteral("frmEditEtat"));
    setWindowTitle(QStringLiteral("Wprowadzanie i edycja miesięcznych danych etatowych"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);
    // The data source has to exist before the pages are built, because poleEdycji binds each edit
    // to it.
    dsEtaty = new db::DataSource(&calc_->tblEtaty(), this);
    // The firm options of this entry: the proration of a monthly rate and
    // the sickness base's log switch.
    calc_->Proporcja = ProporcjaOpcji(CurrentFirmOptions);
    calc_->UjawnijObliczeniaChorobowe = CurrentFirmOptions.chbUjawnijOblczeniaChorobowe;

    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblPracownik = ui::named(new QLabel(this), "lblPracownik");
    lblPracownik->setAutoFillBackground(true);
    paint(lblPracownik, clAqua);
    btnEdit = ui::named(new QToolButton(this), "btnEdit");
    btnEdit->setText(QStringLiteral("..."));
    btnEdit->setToolTip(QStringLiteral("Wybierz pracownika"));
    SpeedButton1
        = ui::named(new QPushButton(QStringLiteral("Przelicz płace"), this), "SpeedButton1");
    BitBtn1 = ui::named(new QPushButton(QStringLiteral("Płace"), this), "BitBtn1");
    BitBtn2 = ui::named(new QPushButton(QStringLiteral("ZUS / NFZ"), this), "BitBtn2");
    BitBtn3 = ui::named(new QPushButton(QStringLiteral("Listy Dodatkowe"), this), "BitBtn3");
    // The box is never shown to the user but carries the switch: its toggled handler copies the
    // state to AutomatyczneNaliczanie. RecalcEtat turns it off and on through this box.
    chbAutoCalc
        = ui::checkBox(this, "chbAutoCalc", QStringLiteral("Automatyczne naliczanie"), true);
    chbAutoCalc->hide();
    top->addWidget(lblPracownik, 1);
    top->addWidget(btnEdit);
    top->addWidget(SpeedButton1);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn3);
    main->addLayout(top);

    pgcGlowny = ui::named(new QTabWidget(this), "pgcGlowny");
    main->addWidget(pgcGlowny, 1);
    // The order also decides the order of the tabs. budujZasilkiRodzinne adds to the grids made by
    // budujPlace and budujZasilki, and budujDodatkiIPotracenia adds to the pages of budujPlace, so
    // both must come after those.
    budujStatystyke();
    budujPlace();
    budujZUS();
    budujZasilki();
    budujZasilkiRodzinne();
    budujListyDodatkowe();
    budujRaport();
    budujDodatkiIPotracenia();

    // The lock boxes without an edit of their own, beside their edits'.
    for (const Blokada& b : BlokadyEtatu)
        if (!locks_.contains(QLatin1String(b.checkBox)))
            blokada(this, b.checkBox);
    // Connected once all boxes exist, so those placed beside their edits and those created just
    // above get the same handler. The box itself is captured, and blokadaKlik tells it apart by
    // its object name.
    for (QCheckBox* box : locks_)
        ui::on(box, &QCheckBox::toggled, this, [box](TfrmEditEtat* f) { f->blokadaKlik(box); });

    main->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    // Without a modal result of their own the buttons do not close the window by themselves.
    // btnOKClick can refuse a row without an employee and CancelEtat can ask first; only zamknij
    // then sets the result.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditEtat::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditEtat::CancelEtat);
    ui::on(btnEdit, &QToolButton::clicked, this, &TfrmEditEtat::btnEditClick);
    ui::on(SpeedButton1, &QPushButton::clicked, this, &TfrmEditEtat::SpeedButton1Click);
    ui::on(BitBtn1, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn1Click);
    ui::on(BitBtn2, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn2Click);
    ui::on(BitBtn3, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn3Click);
    QObject::connect(chbAutoCalc, &QCheckBox::toggled, this,
        [this](bool on) { calc_->AutomatyczneNaliczanie = on; });
    // Only these three pages recalculate when they are opened. The handler follows the tab change,
    // so it runs both for a click on a tab and for a page switched by the buttons at the top.
    ui::connectGuarded(pgcGlowny, &QTabWidget::currentChanged, this, [this](int) {
        QWidget* page = pgcGlowny->currentWidget();
        if (page == tbsPlace)
            tbsPlaceEnter();
        else if (page == tbsZUS)
            tbsZUSEnter();
        else if (page == tbsZasilki)
            Panel7Enter();
    });
    ui::connectGuarded(pgcPlace, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPlace->currentWidget() == TabSheet3)
            TabSheet3Show();
        else if (pgcPlace->currentWidget() == TabSheet2)
            TabSheet2Show();
    });
    ui::connectGuarded(
        pgcDodatkowe, &QTabWidget::currentChanged, this, [this](int) { pokazDodatki(); });

    // Runs after all pages are built, because it looks the edits and bold labels up by name.
    podlaczObslugePol();

    onActivate = ui::guarded([this] { FormActivate(); });
    // Closing the window otherwise than by the editor's own buttons is a cancel.
    onCloseQuery = [this](bool& canClose) {
        // zamknij sets the flag before it closes, so a finished entry passes without a question.
        // In other cases CancelEtat asks the user, and the window may close only if that call
        // really ended the entry; a refusal leaves the flag false and keeps the window open.
        if (!zamykam_) {
            CancelEtat();
            canClose = zamykam_;
        }
    };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };

    // Construction: the first pages active, the error tab hidden, the
    // holiday-average button and the switch of the holiday benefit hidden.
    pgcGlowny->setCurrentWidget(tbsStatystyka);
    // The tab comes back through the widocznoscZmieniona signal connected in budujRaport.
    pgcGlowny->setTabVisible(pgcGlowny->indexOf(tbsRaportBledow), false);
    pgcDodatkowe->setCurrentWidget(tbsPierwsza);
    pgcZUS->setCurrentIndex(0);
    btnSredniaZaurlop->hide();
    lockBox(QStringLiteral("cbxWypSwUrlopzListy"))->hide();
    // The window takes the size of its pages before they are hidden until
    // the activation.
    adjustSize();
    pgcGlowny->hide();
    // Sets the OK button for the user's rights before a browser is attached. UstawPrzegladarke
    // repeats this, because the browser can also report a locked month.
    pokazPrzyciskOK();
}

TfrmEditEtat::~TfrmEditEtat()
{
    // Only the window the global points to clears it; destroying another editor leaves the pointer
    // alone.
    if (frmEditEtat == this)
        frmEditEtat = nullptr;
}

// ---- construction of the pages ----

ui::DbEdit* TfrmEditEtat::poleEdycji(
    QWidget* parent, const char* name, const char* field, const QColor& colour, bool readOnly)
{
    // Creates an edit bound to a field of the payroll row and registers it under its name. The
    // names must be unique, since a second edit with the same name would replace the first in the
    // lookup. An edit painted yellow becomes read-only even when `readOnly` is false.
    auto* e = ui::named(new ui::DbEdit(parent), name);
    e->setDataSource(dsEtaty);
    e->setDataField(QLatin1String(field));
    e->setReadOnly(readOnly || colour == clYellow);
    e->setAlignment(Qt::AlignRight);
    // The field name travels with the edit, so handlers that know only the edit can read the row's
    // value through wartosc.
    e->setProperty("pole", QByteArray(field));
    paint(e, colour);
    edits_.insert(QLatin1String(name), e);
    return e;
}

// Creates a lock box and registers it in locks_, where the constructor connects it and lockBox
// finds it. Each name should be created once: a second box would take the first one's place in the
// lookup, and the first would stay on the page without a handler.
QCheckBox* TfrmEditEtat::blokada(QWidget* parent, const char* name, const QString& caption)
{
    QCheckBox* box = ui::checkBox(parent, name, caption);
    box->setToolTip(QStringLiteral("Blokowanie wprowadzanej wartości "));
    locks_.insert(QLatin1String(name), box);
    return box;
}

QHash<QString, QCheckBox*> TfrmEditEtat::blokadyPola(QWidget* parent, const char* edit)
{
    QHash<QString, QCheckBox*> boxes;
    // Matches only the first edit of a lock. A second edit is painted together with the first by
    // blokadaKlik and pokazBlokady but gets no box beside it. Locks without a matching edit are
    // created later by the constructor.
    for (const Blokada& b : BlokadyEtatu)
        if (b.edit && QLatin1String(b.edit) == QLatin1String(edit))
            boxes.insert(QLatin1String(b.checkBox), blokada(parent, b.checkBox));
    return boxes;
}

namespace {

// Caption, edit and its lock boxes on one grid row.
void wiersz(QGridLayout* grid, int row, int column, const QString& caption, QWidget* edit,
    const QHash<QString, QCheckBox*>& boxes = {})
{
    // The caption takes `column`, the edit the next one and the boxes the columns after that. The
    // caption gets the edit's parent, so it lands on the same page.
    grid->addWidget(new QLabel(caption, edit->parentWidget()), row, column);
    grid->addWidget(edit, row, column + 1);
    int c = column + 2;
    for (QCheckBox* box : boxes)
        grid->addWidget(box, row, c++);
}

} // namespace

void TfrmEditEtat::budujStatystyke()
{
    tbsStatystyka = ui::named(new QWidget, "tbsStatystyka");
    pgcGlowny->addTab(tbsStatystyka, QStringLiteral("Statystyka"));
    auto* grid = new QGridLayout(tbsStatystyka);
    lbAlgorytm = ui::named(new QLabel(QStringLiteral("PODSTAWOWY"), tbsStatystyka), "lbAlgorytm");
    lbAlgorytm->installEventFilter(this);
    chbTypPracy = ui::named(new QComboBox(tbsStatystyka), "chbTypPracy");
    for (const char* a : Algorytmy)
        chbTypPracy->addItem(QString::fromUtf8(a));
    chbTypPracy->hide();
    grid->addWidget(new QLabel(QStringLiteral("Algorytm :"), tbsStatystyka), 0, 0);
    grid->addWidget(lbAlgorytm, 0, 1);
    grid->addWidget(chbTypPracy, 0, 2);
    focus_->watch(
        chbTypPracy, [this] { chbTypPracyEnter(); }, [this] { chbTypPracyExit(); });

    // The rows follow the table from row 1, as row 0 holds the algorithm. An empty caption means
    // that the label comes from Pogrubienia, which is placed after all edits are in the grid.
    const Pole norma[] = {{"Dni pracy :", "DBEdit1", "DniPracy", clWhite},
        {"Czas pracy [godz./dzień] :", "DBEdit67", "CzasPracy", clWhite},
        {"Liczba godzin pracy :", "DBEdit70", "LiczbaGodzinPracy", clWhite},
        // The 80 %/70 % days first: their label takes the row of its first edit.
        {"", "DBEdit55", "DniChorobyPrac80", clWhite},
        {"", "DBEdit2", "DniChorobyPrac100", clWhite},
        {"", "DBEdit53", "DniChorobyPelne100", clWhite},
        {"", "DBEdit50", "DefiniChorDniPelne", clWhite}, {"", "DBEdit59", "DniNieobUsp", clWhite},
        {"", "DBEdit3", "DniUrlopu", clWhite}, {"", "DBEdit64", "GodzEkwiwalentu", clWhite}};
    int row = 1;
    for (const Pole& p : norma) {
        ui::DbEdit* e = poleEdycji(tbsStatystyka, p.name, p.field, p.colour);
        grid->addWidget(e, row, 1);
        if (*p.caption)
            grid->addWidget(new QLabel(QString::fromUtf8(p.caption), tbsStatystyka), row, 0);
        ++row;
    }
    for (const Pogrubienie& p : Pogrubienia) {
        auto* label = ui::named(new QLabel(QString::fromUtf8(p.caption), tbsStatystyka), p.label);
        boldLabels_.insert(QLatin1String(p.label), label);
        // The search starts below the last row and takes the smallest row among the label's edits.
        // For lblChoroba80Pelna, DBEdit2 stands in row 5 and DBEdit55 in row 4, so the label goes
        // to row 4. Moving an edit in the table above moves its label as well.
        int r = grid->rowCount();
        for (const char* name : p.edits) {
            for (int i = 0; i < grid->count(); ++i) {
                int rr, cc, rs, cs;
                grid->getItemPosition(i, &rr, &cc, &rs, &cs);
                if (grid->itemAt(i)->widget() == edit(QLatin1String(name)))
                    r = std::min(r, rr);
            }
        }
        grid->addWidget(label, r, 0);
    }

    lblDniChorobyRok = ui::named(new QLabel(tbsStatystyka), "lblDniChorobyRok");
    lblDniUrlopuRok = ui::named(new QLabel(tbsStatystyka), "lblDniUrlopuRok");
    lblDniUrlopuNaZadanie = ui::named(new QLabel(tbsStatystyka), "lblDniUrlopuNaZadanie");
    lblDochodRok = ui::named(new QLabel(tbsStatystyka), "lblDochodRok");
    auto* rok = new QGroupBox(QStringLiteral(" Od początku roku : "), tbsStatystyka);
    auto* rokGrid = new QGridLayout(rok);
    wiersz(rokGrid, 0, 0, QStringLiteral("Dni choroby :"), lblDniChorobyRok);
    wiersz(rokGrid, 1, 0, QStringLiteral("Dni urlopu :"), lblDniUrlopuRok);
    wiersz(rokGrid, 2, 0, QStringLiteral("w tym na żądanie :"), lblDniUrlopuNaZadanie);
    wiersz(rokGrid, 3, 0, QStringLiteral("Dochód :"), lblDochodRok);
    mseStopaPodat = ui::named(new QLineEdit(rok), "mseStopaPodat");
    mseStopaPodat->setReadOnly(true);
    auto* stopa = new QHBoxLayout;
    stopa->addWidget(mseStopaPodat);
    stopa->addWidget(
        ui::spinButtons(rok, SpinButton1Up, SpinButton1Down, "SpinButton1Up", "SpinButton1Down"));
    rokGrid->addWidget(new QLabel(QStringLiteral("Stopa podatku [%] :"), rok), 4, 0);
    rokGrid->addLayout(stopa, 4, 1);
    // Takes rows 0 to 7 of the fourth column, and the box with the fixed pay data takes rows 8 to
    // 10 below it. Both stand beside the edits, which fill rows 1 to 10.
    grid->addWidget(rok, 0, 3, 8, 1);
    ui::on(SpinButton1Up, &QToolButton::clicked, this, &TfrmEditEtat::SpinButton1UpClick);
    ui::on(SpinButton1Down, &QToolButton::clicked, this, &TfrmEditEtat::SpinButton1DownClick);

    grpDaneStale
        = ui::named(new QGroupBox(QStringLiteral(" Dane stałe - wynagrodzenie : "), tbsStatystyka),
            "grpDaneStale");
    auto* stale = new QGridLayout(grpDaneStale);
    wiersz(stale, 0, 0, QStringLiteral("Ryczałt :"),
        poleEdycji(grpDaneStale, "DBEdit5", "Ryczalt", clWhite));
    wiersz(stale, 1, 0, QStringLiteral("Stawka godzinowa :"),
        poleEdycji(grpDaneStale, "DBEdit4", "RoboGodzina", clWhite));
    grid->addWidget(grpDaneStale, 8, 3, 3, 1);
    // Hidden until the row's algorithm is known; pokazAlgorytm and FormActivate show it when the
    // pay is a lump sum or an hourly rate.
    grpDaneStale->hide();

    BitBtn4 = ui::named(new QPushButton(QStringLiteral("Zasiłki"), tbsStatystyka), "BitBtn4");
    grid->addWidget(BitBtn4, row, 0);
    grid->setRowStretch(row + 1, 1);
    ui::on(BitBtn4, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn4Click);
}

void TfrmEditEtat::budujPlace()
{
    tbsPlace = ui::named(new QWidget, "tbsPlace");
    pgcGlowny->addTab(tbsPlace, QStringLiteral("Płace"));
    auto* layout = new QVBoxLayout(tbsPlace);
    pgcPlace = ui::named(new QTabWidget(tbsPlace), "pgcPlace");
    layout->addWidget(pgcPlace);

    TabSheet1 = ui::named(new QWidget, "TabSheet1");
    pgcPlace->addTab(TabSheet1, QStringLiteral("Płace"));
    auto* grid = new QGridLayout(TabSheet1);
    const Pole place[] = {{"Godziny nadliczbowe 50% :", "DBEdit6", "Nadliczbowe50Ilosc", clWhite},
        {"Godziny nadliczbowe 100% :", "DBEdit8", "Nadliczbowe100Ilosc", clWhite},
        {"Godziny nocne :", "DBEdit60", "NocneIlosc", clWhite},
        {"Płaca podstawowa :", "dbePlacaPodstaw", "PlacaPodstawowa", clAqua},
        {"Płaca podstawowa (koszty 50%) :", "dbePlacaPodstaw50", "PlacaPodstawowa50", clWhite},
        {"Premia :", "dbePremia", "Premia", clWhite},
        {"Dodatek nocny :", "dbeNocne", "Nocne", clAqua},
        {"Nadliczbowe 50% :", "dbeNadliczbowe50", "Nadliczbowe50", clAqua},
        {"Nadliczbowe 100% :", "dbeNadliczbowe100", "Nadliczbowe100", clAqua},
        {"Płaca zasadnicza :", "dbePlacaZasadnicza", "PlacaZasadnicza", clAqua},
        {"Wynagrodzenie chorobowe :", "dbeChorobowe", "WynChorobowe", clAqua},
        {"Potrącenie chorobowe :", "dbePotracenieChorob", "PotracenieChorobowe", clAqua},
        {"Potrącenie urlopowe :", "dbePotrUrlop", "Potracenia1", clAqua},
        {"Wynagrodzenie urlopowe :", "dbeSredniaUrl", "SredniaZaUrlop", clAqua},
        {"Ekwiwalent za urlop :", "dbeEkwiwal", "EkwiwalentZaUrlop", clAqua},
        {"Brutto :", "dbeBrutto", "Bruttoall", clYellow},
        {"Przychód :", "dbePrzychod", "Przychodall", clYellow},
        {"Koszty uzyskania :", "dbeKosztyUzyskania", "KosztyUzysku", clWhite},
        {"Koszty uzyskania 50% :", "dbeKoszty50", "KosztyUzysku50%", clAqua},
        {"Dochód :", "dbeDochod", "Dochodall", clYellow},
        {"Ulga podatkowa :", "dbeUlgaZal", "UlgaZaliczki", clWhite},
        {"Zaliczka na podatek :", "dbePodatek", "Podatek", clAqua},
        {"Wynagrodzenie w naturze :", "dbeWnaturze", "WynagrodzenieWnaturze", clWhite},
        {"Przelew wypłaty :", "dbePrzelew", "PrzelewWyplaty", clAqua},
        {"Do wypłaty :", "dbeWyplata", "Wyplata", clYellow},
        {"Nadpłata zaliczona na PDOF :", "DBEdit23", "Podat_pit40NadplataZal", clWhite},
        {"Nadpłata zwrot. w got. :", "DBEdit51", "Podat_pit40NadplataGot", clWhite},
        {"Dopłata :", "DBEdit57", "Podat_Pit40Doplata", clWhite}};
    // The table is split into two halves side by side, the left one taking the odd row if there is
    // one. With 28 entries half is 14: entries 0 to 13 fill columns from 0, and entry 14,
    // dbeEkwiwal, starts the right half in row 0, column 4. The buttons below use rows `half` and
    // `half + 1`.
    const int half = int(std::size(place) + 1) / 2;
    for (int i = 0; i < int(std::size(place)); ++i) {
        const Pole& p = place[i];
        ui::DbEdit* e = poleEdycji(TabSheet1, p.name, p.field, p.colour);
        QHash<QString, QCheckBox*> boxes = blokadyPola(TabSheet1, p.name);
        // This transfer box carries a caption, unlike the boxes made by blokadyPola, so it is
        // created separately and put beside the edit with them.
        if (QLatin1String(p.name) == QLatin1String("dbePrzelew"))
            boxes.insert(QStringLiteral("chbPrzelewWyn"),
                blokada(TabSheet1, "chbPrzelewWyn", QStringLiteral("Przelew")));
        wiersz(grid, i % half, i < half ? 0 : 4, QString::fromUtf8(p.caption), e, boxes);
    }
    btnSredniaZaurlop
        = ui::named(new QPushButton(QStringLiteral("Przelicz średnią za urlop"), TabSheet1),
            "btnSredniaZaurlop");
    QCheckBox* sw = ui::checkBox(
        TabSheet1, "cbxWypSwUrlopzListy", QStringLiteral("Wypłata św. z listy podstawowej"));
    // Registered by hand because it is no value lock and should not get the tooltip that blokada
    // gives. The constructor finds it in locks_ to hide it.
    locks_.insert(QStringLiteral("cbxWypSwUrlopzListy"), sw);
    grid->addWidget(btnSredniaZaurlop, half, 0);
    grid->addWidget(sw, half, 1);
    WynChorobowe
        = ui::named(new QPushButton(QStringLiteral("Przelicz wynagrodzenie chorobowe"), TabSheet1),
            "WynChorobowe");
    grid->addWidget(WynChorobowe, half + 1, 0, 1, 2);
    ui::on(WynChorobowe, &QPushButton::clicked, this, &TfrmEditEtat::WynChoroboweClick);
    grid->addWidget(new QLabel(QStringLiteral("Rozl. podatku z PIT- 40 "), TabSheet1), half, 4);
    BitBtn8 = ui::named(new QPushButton(QStringLiteral("..."), TabSheet1), "BitBtn8");
    grid->addWidget(BitBtn8, half, 5);
    ui::on(BitBtn8, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn8Click);

    TabSheet3 = ui::named(new QWidget, "TabSheet3");
    pgcPlace->addTab(TabSheet3, QStringLiteral("Dodatki"));
    auto* dodatki = new QGridLayout(TabSheet3);
    const char* const naglowki[] = {"ZUS", "PDOF", "NFZ", "Urlop", "Chor."};
    for (int c = 0; c < 5; ++c)
        dodatki->addWidget(new QLabel(QString::fromUtf8(naglowki[c]), TabSheet3), 0, 2 + c);
    // The arrays count from 0 and the names of widgets and fields from 1: index 0 belongs to
    // lblDodatek_1 and the field DodatDodatek1. Grid row 0 is taken by the headings, so the
    // additions fill rows 1 to 10 and the edits below them start in row 11.
    for (int i = 0; i < 10; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        lblDodatek[i] = ui::named(new QLabel(TabSheet3), ("lblDodatek_" + n).constData());
        dodatki->addWidget(lblDodatek[i], i + 1, 0);
        dodatki->addWidget(poleEdycji(TabSheet3, ("dbeDodatek" + n).constData(),
                               ("DodatDodatek" + n).constData(), clWhite),
            i + 1, 1);
        chbDodatZUS[i] = ui::checkBox(TabSheet3, ("chbDodatZUS_" + n).constData(), QString());
        chbDodatPDOF[i] = ui::checkBox(TabSheet3, ("chbDodatPDOF_" + n).constData(), QString());
        chbWKCH[i] = ui::checkBox(TabSheet3, ("chbWKCH_" + n).constData(), QString());
        chbUrlop[i] = ui::checkBox(TabSheet3, ("chbUrlop_" + n).constData(), QString());
        chbWynCh[i] = ui::checkBox(TabSheet3, ("chbWynCh_" + n).constData(), QString());
        int c = 2;
        // The boxes must stand in the order of the headings above: ZUS, PDOF, NFZ, Urlop and Chor.
        // Swapping two here would put them under the wrong heading without changing what they do.
        for (QCheckBox* box :
            {chbDodatZUS[i], chbDodatPDOF[i], chbWKCH[i], chbUrlop[i], chbWynCh[i]})
            dodatki->addWidget(box, i + 1, c++);
    }
    wiersz(dodatki, 11, 0, QStringLiteral("Dodatek do ZUS :"),
        poleEdycji(TabSheet3, "DBEdit16", "DodatekDoZUS", clWhite));
    wiersz(dodatki, 12, 0, QStringLiteral("Świadczenie urlopowe :"),
        poleEdycji(TabSheet3, "dbeSwiadczenieUrlop", "SwiadczenieUrlop", clWhite));
    wiersz(dodatki, 13, 0, QStringLiteral("Przychód 19% :"),
        poleEdycji(TabSheet3, "dbePodat_19", "Podat_19", clWhite));
    wiersz(dodatki, 14, 0, QStringLiteral("Podatek 19% :"),
        poleEdycji(TabSheet3, "dbePodatekPodat_19", "PodatekPodat_19", clWhite));

    TabSheet2 = ui::named(new QWidget, "TabSheet2");
    pgcPlace->addTab(TabSheet2, QStringLiteral("Potrącenia"));
    auto* potracenia = new QGridLayout(TabSheet2);
    for (int i = 0; i < 10; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        lblPotracenie[i] = ui::named(new QLabel(TabSheet2), ("lblPotracenie_" + n).constData());
        potracenia->addWidget(lblPotracenie[i], i, 0);
        potracenia->addWidget(poleEdycji(TabSheet2, ("dbePotracenie" + n).constData(),
                                  ("DodatPotracenie" + n).constData(), clWhite),
            i, 1);
    }
    // The sum is yellow and so read-only. pokazDodatki writes it to the row when the pay page or
    // one of its pages with additions or deductions is opened.
    wiersz(potracenia, 10, 0, QStringLiteral("Suma potrąceń :"),
        poleEdycji(TabSheet2, "dbeSumaPotracen", "SUmaPotracen", clYellow));
}

void TfrmEditEtat::budujZUS()
{
    tbsZUS = ui::named(new QWidget, "tbsZUS");
    pgcGlowny->addTab(tbsZUS, QStringLiteral("ZUS / NFZ"));
    auto* layout = new QVBoxLayout(tbsZUS);
    pgcZUS = ui::named(new QTabWidget(tbsZUS), "pgcZUS");
    layout->addWidget(pgcZUS);
    const char* const strony[]
        = {"Ogółem", "Lista podstawowa", "Lista dodatkowa", "Lista zasiłkowa"};
    QWidget* page[4];
    for (int i = 0; i < 4; ++i) {
        page[i] = new QWidget;
        pgcZUS->addTab(page[i], QString::fromUtf8(strony[i]));
    }
    auto* ogolem = new QGridLayout(page[0]);
    const char* const podpisy[] = {"Emerytalne pracownika :", "Rentowe pracownika :",
        "Chorobowe pracownika :", "Emerytalne pracodawcy :", "Rentowe pracodawcy :",
        "Wypadkowe pracodawcy :", "FP :", "FGŚP :", "FEP :", "Ubezpieczenie zdrowotne :"};
    // Builds the edit names from the rate fields, for example dbeStopa_ZUSStopaEmeryt_Pracownik,
    // the edit that tbsZUSEnter gives the focus to. The ten captions and ten fields are paired by
    // index, and the sums follow in rows 10 and 11.
    for (int i = 0; i < int(std::size(StopyZUS)); ++i)
        wiersz(ogolem, i, 0, QString::fromUtf8(podpisy[i]),
            poleEdycji(page[0], ("dbeStopa_" + QByteArray(StopyZUS[i])).constData(), StopyZUS[i],
                clWhite));
    wiersz(ogolem, 10, 0, QStringLiteral("Składki pracownika :"),
        poleEdycji(page[0], "dbeSumaZUSPracownika", "SumaZUSPracownika", clYellow));
    wiersz(ogolem, 11, 0, QStringLiteral("Składki pracodawcy :"),
        poleEdycji(page[0], "dbeSumaZUSPracodawcy", "SumaZUSPracodawcy", clYellow));
    QCheckBox* kch = ui::checkBox(page[0], "cbxKCHDowysZaliczki",
        QStringLiteral("Składka zdrowotna pobierana do wysokości zaliczki na podatek"));
    locks_.insert(QStringLiteral("cbxKCHDowysZaliczki"), kch);
    ogolem->addWidget(kch, 12, 0, 1, 2);

    const Pole podstawowa[]
        = {{"Emerytalne :", "dbeKwotaEmer", "ZUSKwotaEmeryt_Pracownik", clYellow},
            {"Rentowe :", "dbeKwotaRent", "ZUSKwotaRentowe_Pracownik", clYellow},
            {"Chorobowe :", "dbeKwotaChor", "ZUSKwotaChorob_Pracownik", clYellow},
            {"Podstawa ZUS :", "dbePrzychodZUS", "PrzychodZUS", clYellow},
            {"Ubezpieczenie zdrowotne :", "dbeKwotaKCH", "KwotaKasyChorych", clYellow},
            {"Składka odliczona :", "dbeOdliczonaKCH", "KwotaOdliczonaKCH", clYellow}};
    auto* gp = new QGridLayout(page[1]);
    for (int i = 0; i < int(std::size(podstawowa)); ++i)
        wiersz(gp, i, 0, QString::fromUtf8(podstawowa[i].caption),
            poleEdycji(page[1], podstawowa[i].name, podstawowa[i].field, podstawowa[i].colour));
    const Pole dodatkowa[]
        = {{"Emerytalne :", "dbeKwotaDodatEmer", "ZUSKwotaDodatEmer_Pracow", clYellow},
            {"Rentowe :", "dbeKwotaDodatRent", "ZUSKwotaDodatRent_Pracow", clYellow},
            {"Chorobowe :", "dbeKwotaDodatChor", "ZUSKwotaDodatChor_Pracow", clYellow},
            {"Ubezpieczenie zdrowotne :", "dbeKwotaDodatKCH", "KwotaDodatKasyChorych", clYellow}};
    auto* gd = new QGridLayout(page[2]);
    for (int i = 0; i < int(std::size(dodatkowa)); ++i)
        wiersz(gd, i, 0, QString::fromUtf8(dodatkowa[i].caption),
            poleEdycji(page[2], dodatkowa[i].name, dodatkowa[i].field, dodatkowa[i].colour));
    auto* gz = new QGridLayout(page[3]);
    wiersz(gz, 0, 0, QStringLiteral("Ubezpieczenie zdrowotne :"),
        poleEdycji(page[3], "dbeKwotaZKCH", "KwotaZKasaChorych", clYellow));
    wiersz(gz, 1, 0, QStringLiteral("Podstawa :"),
        poleEdycji(page[3], "dbePodstawaZKCH", "PodstawaZKCH", clYellow));
    // An empty row behind the last one takes the spare height, which keeps the edits of the four
    // pages together at the top.
    for (QGridLayout* g : {ogolem, gp, gd, gz})
        g->setRowStretch(g->rowCount(), 1);
    BitBtn7 = ui::named(new QPushButton(QStringLiteral("Statystyka"), tbsZUS), "BitBtn7");
    layout->addWidget(BitBtn7, 0, Qt::AlignRight);
    ui::on(BitBtn7, &QPushButton::clicked, this, &TfrmEditEtat::BitBtn7Click);
}

void TfrmEditEtat::budujZasilki()
{
    tbsZasilki = ui::named(new QWidget, "tbsZasilki");
    pgcGlowny->addTab(tbsZasilki, QStringLiteral("Zasiłki"));
    auto* grid = new QGridLayout(tbsZasilki);
    const Pole zasilki[] = {{"Zasiłek chorobowy :", "dbezailekIlosc", "ZChorobowy", clAqua},
        {"dni :", "dbeZChorobowyDni", "ZChorobowyDni", clWhite},
        {"Zasiłek opiekuńczy :", "dbeZOpiekunczy", "ZOpiekunczy", clWhite},
        {"dni :", "dbeZOpiekunczyDni", "ZOpiekunczyDni", clWhite},
        {"Zasiłek macierzyński :", "dbeZMacierzynski", "ZMacierzynski", clWhite},
        {"dni :", "dbeZMacierzynskiDni", "ZMacierzynskiDni", clWhite},
        {"Zasiłek wyrównawczy :", "dbeZWyrownawczy", "ZWyrownawczy", clWhite},
        {"Świadczenie rehabilitacyjne :", "dbeZRehabilitacyjny", "ZRehabilitacyjny", clWhite},
        {"Zasiłek rodzinny :", "dbeZRodzinny", "ZRodzinny", clWhite},
        {"Zasiłek pielęgnacyjny :", "dbeZPielegnacyjny", "ZPielegnacyjny", clWhite},
        {"Dni urlopu ojcowskiego :", "dbeOjcowskiDni", "OjcowskiDni", clWhite},
        {"Zaliczka od zasiłku chorobowego :", "dbePotraceniaZChorob", "ZPotraceniaChorobowy",
            clAqua},
        {"Zaliczka od zasiłku opiekuńczego :", "dbePotraceniaOpiek", "ZPotraceniaOpiekunczy",
            clAqua},
        {"Zaliczka od zasiłku macierzyńskiego :", "dbePotraceniaMacierz", "ZPotraceniaMacierzynski",
            clAqua},
        {"Zaliczka od zasiłku wyrównawczego :", "dbePotraceniaWyrownawczy",
            "ZPotraceniaWyrownawczy", clAqua},
        {"Ulga podatkowa :", "dbeZUlgaZaliczki", "ZUlgaZaliczki", clWhite},
        {"Potrącenia :", "dbePotracenieZasilki", "PotracenieZasilki", clWhite},
        {"Przelew :", "dbeZPrzelew", "ZPrzelew", clAqua},
        {"Do wypłaty :", "dbeZWyplata", "ZWyplata", clYellow}};
    for (int i = 0; i < int(std::size(zasilki)); ++i) {
        const Pole& p = zasilki[i];
        ui::DbEdit* e = poleEdycji(tbsZasilki, p.name, p.field, p.colour);
        QHash<QString, QCheckBox*> boxes = blokadyPola(tbsZasilki, p.name);
        if (QLatin1String(p.name) == QLatin1String("dbeZPrzelew"))
            boxes.insert(QStringLiteral("chbZPrzelewWyn"),
                blokada(tbsZasilki, "chbZPrzelewWyn", QStringLiteral("Przelew")));
        wiersz(grid, i, 0, QString::fromUtf8(p.caption), e, boxes);
        // Leaving an edit of this page recomputes the tax on the benefits. The amount to pay out
        // is the only yellow one here; it is a result of that step and cannot be typed, so it
        // needs no handler.
        if (p.colour != clYellow)
            focus_->watch(e, nullptr, [this] { krok(&K::CalcZasilkiPodatek); });
    }
    grid->setRowStretch(grid->rowCount(), 1);
}

// ---- family and nursing allowances, supplements, bonus calculator ----

void TfrmEditEtat::budujZasilkiRodzinne()
{
    // Puts the bonus button on the pay page and then adds the panel for family and nursing
    // allowances to the benefits page. Both pages must already have their grid layouts, because
    // the casts rely on them.
    auto* premie = static_cast<QGridLayout*>(TabSheet1->layout());
    int r, c, rs, cs;
    // The position is read from the grid, so the button follows dbePremia when the table changes.
    // As entry 5 of the table it stands in row 5, column 1, and the button goes to column 2.
    premie->getItemPosition(premie->indexOf(edit(QStringLiteral("dbePremia"))), &r, &c, &rs, &cs);
    CalcPremia = ui::named(new QToolButton(TabSheet1), "CalcPremia");
    CalcPremia->setText(QStringLiteral("%"));
    premie->addWidget(CalcPremia, r, c + 1);
    ui::on(CalcPremia, &QToolButton::clicked, this, &TfrmEditEtat::CalcPremiaClick);

    calc_->PrzygotujDodatkiRodzinne();
    // The supplement counts and rates live in a dataset of their own, prepared just before, and
    // need a second data source. The amounts worked out from them go to the payroll row.
    dsDodatkiRodz = new db::DataSource(&calc_->mmdDodatkiRodz(), this);
    auto* panel = new QWidget(tbsZasilki);
    auto* grid = new QGridLayout(panel);
    // The row span of -1 runs the panel down to the last row, and column 4 lies beyond the
    // caption, edit and box columns of the benefits.
    static_cast<QGridLayout*>(tbsZasilki->layout())->addWidget(panel, 0, 4, -1, 1, Qt::AlignTop);
    int row = 0;
    const Pole swiadczenia[]
        = {{"Zasiłek wychowawczy :", "dbeZWychowawczy", "ZWychowawczy", clWhite},
            {"Podwyższenie zas. :", "dbeZDochod", "ZDochod", clWhite}};
    for (const Pole& p : swiadczenia) {
        ui::DbEdit* e = poleEdycji(panel, p.name, p.field, p.colour);
        wiersz(grid, row++, 0, QString::fromUtf8(p.caption), e);
        focus_->watch(e, nullptr, [this] { krok(&K::CalcZasilkiPodatek); });
    }
    BitBtn5 = ui::named(new QPushButton(QStringLiteral("..."), panel), "BitBtn5");
    BitBtn18 = ui::named(new QPushButton(QStringLiteral("..."), panel), "BitBtn18");
    // The row is not advanced here, so the button added next stands beside the same edit; adding
    // the button moves to the next row.
    wiersz(grid, row, 0, QStringLiteral("Zasiłek rodzinny - liczba os. :"),
        poleEdycji(panel, "dbeRodzinnyIlosc", "ZRodzinnyIlosc", clWhite));
    grid->addWidget(BitBtn5, row++, 2);
    wiersz(grid, row, 0, QStringLiteral("Zasiłek pielęgnacyjny - liczba os. :"),
        poleEdycji(panel, "dbePielegnacyjnyIlosc", "ZPielegnacyjnyIlosc", clWhite));
    grid->addWidget(BitBtn18, row++, 2);
    ui::on(BitBtn5, &QPushButton::clicked, this, &TfrmEditEtat::sbtZrodzinnyClick);
    ui::on(BitBtn18, &QPushButton::clicked, this, &TfrmEditEtat::spbPrzepiszZasilekClick);

    grid->addWidget(new QLabel(QStringLiteral("Dodatki z tytułu :"), panel), row++, 0);
    for (int i = 0; i < int(DodatkiRodzinne.size()); ++i) {
        const DodatekRodzinny& d = DodatkiRodzinne[size_t(i)];
        grid->addWidget(new QLabel(QString::fromUtf8(d.etykieta), panel), row, 0);
        // Each supplement gets an editable count in column 1 and a read-only rate in column 2. The
        // edits are bound to the supplement dataset, so they are created here and not by
        // poleEdycji, but they are registered in edits_ in the same way.
        for (const char* pole : {d.ilosc, d.stawka}) {
            auto* e = new ui::DbEdit(panel);
            e->setObjectName(QStringLiteral("dbe") + QLatin1String(pole));
            e->setDataSource(dsDodatkiRodz);
            e->setDataField(QLatin1String(pole));
            e->setAlignment(Qt::AlignRight);
            // Compares the pointers and not the texts, which is enough because the loop variable
            // is a copy of one of the two pointers.
            const bool stawka = pole == d.stawka;
            e->setReadOnly(stawka);
            paint(e, stawka ? clYellow : clWhite);
            edits_.insert(e->objectName(), e);
            grid->addWidget(e, row, stawka ? 2 : 1);
        }
        DodatekRodzinnyCalc[i] = ui::named(new QToolButton(panel), d.przycisk);
        DodatekRodzinnyCalc[i]->setText(QStringLiteral("="));
        grid->addWidget(DodatekRodzinnyCalc[i], row, 3);
        ui::connectGuarded(DodatekRodzinnyCalc[i], &QToolButton::clicked, this,
            [this, i] { DodatekRodzinnyClick(i); });
        // The amount of the supplement is a field of the payroll row and stays editable. The
        // button with the equals sign fills it from count and rate, and leaving it recomputes the
        // tax on the benefits.
        const QByteArray nazwa = QByteArray("dbe") + d.pole;
        ui::DbEdit* kwota = poleEdycji(panel, nazwa.constData(), d.pole, clWhite);
        grid->addWidget(kwota, row++, 4);
        focus_->watch(kwota, nullptr, [this] { krok(&K::CalcZasilkiPodatek); });
    }
}

// Opens the bonus calculator with the present basic pay and bonus. A closed calculator without a
// result leaves the row alone. The focus then goes to the bonus edit, whose leaving handler
// recalculates the pay with the new bonus.
void TfrmEditEtat::CalcPremiaClick()
{
    const std::optional<double> suma
        = ObliczPremie(wartosc("PlacaPodstawowa"), wartosc("Premia"), this);
    if (suma) {
        db::Dataset& e = calc_->tblEtaty();
        if (!e.isEditing())
            e.edit();
        e.fieldByName(QStringLiteral("Premia")).setAsFloat(*suma);
    }
    edit(QStringLiteral("dbePremia"))->setFocus();
}

// Lets the user enter the counts of spouses and children and stores them with their sum in the
// row. The allowance is recomputed afterwards even when the dialog was cancelled, so the button
// also serves to compute it again from the counts already there.
void TfrmEditEtat::sbtZrodzinnyClick()
{
    db::Dataset& e = calc_->tblEtaty();
    {
        // The inner block destroys the dialog before the calculation and the focus change that
        // follow.
        auto dialog = ui::makeForm<TfrmDlgZasilki>();
        dialog->setMalzonekIlosc(
            e.fieldByName(QStringLiteral("ZRodzinnyMalzonekIlosc")).asInteger());
        dialog->setDzieciIlosc(e.fieldByName(QStringLiteral("ZRodzinnyDzieciIlosc")).asInteger());
        if (dialog->showModal() == ui::ModalResult::Yes) {
            if (!e.isEditing())
                e.edit();
            e.fieldByName(QStringLiteral("ZRodzinnyMalzonekIlosc"))
                .setAsInteger(dialog->MalzonekIlosc());
            e.fieldByName(QStringLiteral("ZRodzinnyDzieciIlosc"))
                .setAsInteger(dialog->DzieciIlosc());
            // The sum is taken in 64 bits, so two large counts loaded from the row cannot overflow
            // an int before they are stored.
            e.fieldByName(QStringLiteral("ZRodzinnyIlosc"))
                .setAsInteger(qint64(dialog->MalzonekIlosc()) + dialog->DzieciIlosc());
        }
    }
    calc_->CalcZasilekRodzinny();
    ui::DbEdit* ilosc = edit(QStringLiteral("dbeRodzinnyIlosc"));
    // A missing number of persons sends the user to the edit for it, but only when it can take the
    // focus.
    if (!calc_->IloscOsobRodzinnegoPodana() && ilosc->isVisible() && ilosc->isEnabled())
        ilosc->setFocus();
}

void TfrmEditEtat::spbPrzepiszZasilekClick()
{
    calc_->PrzepiszZasilekPielegnacyjny();
}

void TfrmEditEtat::DodatekRodzinnyClick(int nr)
{
    // A count still being typed counts: the button takes no focus.
    db::Dataset& liczby = calc_->mmdDodatkiRodz();
    if (liczby.isEditing())
        liczby.post();
    // `nr` is the index in DodatkiRodzinne, the same as the index of the clicked button.
    calc_->ObliczDodatekRodzinny(nr);
}

void TfrmEditEtat::budujListyDodatkowe()
{
    tbsListyDodatkowe = ui::named(new QWidget, "tbsListyDodatkowe");
    pgcGlowny->addTab(tbsListyDodatkowe, QStringLiteral("Listy Dodatkowe"));
    auto* layout = new QVBoxLayout(tbsListyDodatkowe);
    pgcDodatkowe = ui::named(new QTabWidget(tbsListyDodatkowe), "pgcDodatkowe");
    layout->addWidget(pgcDodatkowe);
    tbsPierwsza = ui::named(new QWidget, "tbsPierwsza");
    pgcDodatkowe->addTab(tbsPierwsza, QStringLiteral("Pierwsza"));
    auto* strona = new QVBoxLayout(tbsPierwsza);
    dbcPierwsza = ui::named(
        new ui::DbCheckBox(QStringLiteral("Wypłata z tej listy dodatkowej"), tbsPierwsza),
        "dbcPierwsza");
    // The switch of the list is a field of the row itself, so it is saved or cancelled together
    // with the amounts.
    dbcPierwsza->setDataSource(dsEtaty);
    dbcPierwsza->setDataField(QStringLiteral("ListaDodatkowa1"));
    strona->addWidget(dbcPierwsza);
    auto* grid = new QGridLayout;
    strona->addLayout(grid);
    // Tag: 1 computed, 2 computed and editable, 3 input, 5 to 8 an amount
    // taken over from the row by its item box.
    struct PoleListy {
        const char* caption;
        const char* name;
        const char* field;
        QColor colour;
        int tag;
    };
    // The table order matters in two places. The grid row of an edit is its index, and the two
    // percent buttons are put in rows 0 and 1 beside the two bonuses, so these must stay first.
    // The tags are read later by pokazListeDodatkowa to choose colour and access.
    const PoleListy pierwsza[] = {{"Premia :", "dbeDodatPremia1", "DodatPremia1", clWhite, 3},
        {"Premia (koszty 50%) :", "dbeDodatPremia50_1", "DodatPremia50_1", clWhite, 3},
        {"Dodatek :", "dbeDodatDodatek1_1", "DodatDodatek1_1", clWhite, 3},
        {"Nadgodziny :", "dbeDodatNadliczb1", "DodatNadliczb1", clWhite, 5},
        {"Wynagrodzenie chorobowe :", "dbeDodatWynch1", "DodatWynch1", clWhite, 6},
        {"Wynagrodzenie urlopowe :", "dbeDodatSrUrlopu1", "DodatSrUrlopu1", clWhite, 7},
        {"Ekwiwalent za urlop :", "dbeDodatEkwiwal1", "DodatEkwiwal1", clWhite, 8},
        {"Koszty uzyskania :", "dbeDodatKoszty1", "DodatKoszty1", clWhite, 3},
        {"Koszty uzyskania 50% :", "dbeDodatKoszty50_1", "DodatKoszty50_1", clAqua, 2},
        {"Przychód :", "dbeDodatPrzychod", "DodatPrzychAllPierw", clYellow, 1},
        {"Ulga zaliczki :", "dbeDodatUlgaZaliczki1", "DodatUlgaZaliczki1", clWhite, 3},
        {"Korekta podatku :", "dbeDodatKorektaPod1", "DodatKorektaPod1", clWhite, 3},
        {"Zaliczka na podatek :", "dbeDodatPodatek", "DodatPodatekAllPierw", clYellow, 1},
        {"Potrącenia z wypłaty :", "dbeDodatPotrWypl1", "DodatPotrWypl1", clWhite, 3},
        {"Przelew :", "dbeDodatPrzelPierw", "DodatPrzelew1", clAqua, 2},
        {"Do wypłaty :", "dbeDodatDowyplaty1", "DodatDowyplaty1", clYellow, 1}};
    const auto pozycja = [this](const char* name) {
        QCheckBox* box = ui::checkBox(tbsPierwsza, name, QString());
        // On a check box the tag 1 has another meaning than on an edit: it marks a box that is
        // enabled and disabled together with the whole list.
        box->setProperty("Tag", 1);
        return box;
    };
    chbDodPierwszaNadliczb = pozycja("chbDodPierwszaNadliczb");
    chbDodWynCHorPierwsza = pozycja("chbDodWynCHorPierwsza");
    chbDodSredPierwsza = pozycja("chbDodSredPierwsza");
    chbDodEkwiwalPierwsza = pozycja("chbDodEkwiwalPierwsza");
    // The order follows the tags 5 to 8: tag 5, the overtime, gives index 0, and tag 8, the
    // holiday equivalent, index 3. pokazListeDodatkowa holds the same list and must be changed
    // with it.
    QCheckBox* const pozycje[] = {
        chbDodPierwszaNadliczb, chbDodWynCHorPierwsza, chbDodSredPierwsza, chbDodEkwiwalPierwsza};
    btnPierwszaPremia
        = ui::named(new QPushButton(QStringLiteral("%"), tbsPierwsza), "btnPierwszaPremia");
    btnPierwszaPremia50
        = ui::named(new QPushButton(QStringLiteral("%"), tbsPierwsza), "btnPierwszaPremia50");
    for (int i = 0; i < int(std::size(pierwsza)); ++i) {
        const PoleListy& p = pierwsza[i];
        ui::DbEdit* e = poleEdycji(tbsPierwsza, p.name, p.field, p.colour);
        e->setProperty("Tag", p.tag);
        QHash<QString, QCheckBox*> boxes;
        if (p.tag >= 5)
            boxes.insert(QStringLiteral("pozycja"), pozycje[p.tag - 5]);
        if (QLatin1String(p.name) == QLatin1String("dbeDodatPrzelPierw")) {
            for (const char* name : {"chbDodPrzelwey", "chbDodPrzelewWyn"}) {
                QCheckBox* box = blokada(tbsPierwsza, name);
                box->setProperty("Tag", 1);
                boxes.insert(QLatin1String(name), box);
            }
        }
        wiersz(grid, i, 0, QString::fromUtf8(p.caption), e, boxes);
    }
    grid->addWidget(btnPierwszaPremia, 0, 2);
    grid->addWidget(btnPierwszaPremia50, 1, 2);
    auto* przyciski = new QHBoxLayout;
    btnDodatPierw
        = ui::named(new QPushButton(QStringLiteral("Wypł."), tbsPierwsza), "btnDodatPierw");
    btnDodatPierw->hide();
    btnOpcjeDodakowej
        = ui::named(new QPushButton(QStringLiteral("Opcje listy dodatkowej"), tbsPierwsza),
            "btnOpcjeDodakowej");
    przyciski->addStretch();
    przyciski->addWidget(btnDodatPierw);
    przyciski->addWidget(btnOpcjeDodakowej);
    strona->addLayout(przyciski);
    strona->addStretch();

    // The boxes of the list react to clicked and not to toggled. The handlers and
    // pokazListeDodatkowa can then set a box from code, for instance back to checked after a
    // refusal, without starting the question or the move again.
    ui::on(dbcPierwsza, &QCheckBox::clicked, this, &TfrmEditEtat::dbcPierwszaClick);
    ui::on(chbDodPierwszaNadliczb, &QCheckBox::clicked, this,
        &TfrmEditEtat::chbDodPierwszaNadliczbClick);
    ui::on(chbDodWynCHorPierwsza, &QCheckBox::clicked, this,
        &TfrmEditEtat::chbDodWynCHorPierwszaClick);
    ui::on(chbDodSredPierwsza, &QCheckBox::clicked, this, &TfrmEditEtat::chbDodSredPierwszaClick);
    ui::on(chbDodEkwiwalPierwsza, &QCheckBox::clicked, this,
        &TfrmEditEtat::chbDodEkwiwalPierwszaClick);
    ui::on(btnPierwszaPremia, &QPushButton::clicked, this, &TfrmEditEtat::btnPierwszaPremiaClick);
    ui::on(
        btnPierwszaPremia50, &QPushButton::clicked, this, &TfrmEditEtat::btnPierwszaPremia50Click);
    ui::on(btnDodatPierw, &QPushButton::clicked, this, &TfrmEditEtat::btnDodatPierwClick);
    ui::on(btnOpcjeDodakowej, &QPushButton::clicked, this, &TfrmEditEtat::btnOpcjeDodakowejClick);
    // The second bonus has a separate handler, because leaving it recalculates only the additional
    // list, while leaving the first recalculates the income too.
    focus_->watch(
        edit(QStringLiteral("dbeDodatPremia1")), nullptr, [this] { dbeDodatPremPierwExit(); });
    focus_->watch(
        edit(QStringLiteral("dbeDodatPremia50_1")), nullptr, [this] { dbeDodatPrem50PierwExit(); });
}

void TfrmEditEtat::budujRaport()
{
    tbsRaportBledow = ui::named(new QWidget, "tbsRaportBledow");
    pgcGlowny->addTab(tbsRaportBledow, QStringLiteral("Raport o błędach"));
    auto* layout = new QVBoxLayout(tbsRaportBledow);
    auto* group = new QGroupBox(QStringLiteral(" Lista błędów: "), tbsRaportBledow);
    auto* gl = new QVBoxLayout(group);
    lbRaportBledow = ui::named(new QTableView(group), "lbRaportBledow");
    // The table shows the report's own list directly, so an error added during a calculation
    // appears without a copy. The list must outlive the view's use of it; it belongs to calc_, a
    // member of this window.
    lbRaportBledow->setModel(&calc_->Raport().Strona());
    lbRaportBledow->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbRaportBledow->setSelectionMode(QAbstractItemView::SingleSelection);
    lbRaportBledow->verticalHeader()->hide();
    lbRaportBledow->horizontalHeader()->setStretchLastSection(true);
    gl->addWidget(lbRaportBledow);
    layout->addWidget(group, 1);
    auto* details = new QGridLayout;
    lbNrBledu = ui::named(new QLabel(tbsRaportBledow), "lbNrBledu");
    lbNazwaBledu = ui::named(new QLabel(tbsRaportBledow), "lbNazwaBledu");
    lbNazwaBledu->setWordWrap(true);
    wiersz(details, 0, 0, QStringLiteral("Nr błędu:"), lbNrBledu);
    wiersz(details, 1, 0, QStringLiteral("Nazwa:"), lbNazwaBledu);
    layout->addLayout(details);
    auto* buttons = new QHBoxLayout;
    btnRapBld_SaveToFile
        = ui::named(new QPushButton(QStringLiteral("Zapisz do pliku"), tbsRaportBledow),
            "btnRapBld_SaveToFile");
    btnRapBld_Clear = ui::named(
        new QPushButton(QStringLiteral("Wyczyść listę"), tbsRaportBledow), "btnRapBld_Clear");
    buttons->addStretch();
    buttons->addWidget(btnRapBld_SaveToFile);
    buttons->addWidget(btnRapBld_Clear);
    layout->addLayout(buttons);
    btnRapBld_SaveToFile->setEnabled(false);
    btnRapBld_Clear->setEnabled(false);
    ListaBledow& lista = calc_->Raport().Strona();
    // The list itself decides when the buttons make sense and when the tab is seen. Both start
    // disabled and the constructor hides the tab, until the list sends its signals.
    QObject::connect(&lista, &ListaBledow::przyciskiZmienione, this, [this](bool aktywne) {
        btnRapBld_SaveToFile->setEnabled(aktywne);
        btnRapBld_Clear->setEnabled(aktywne);
    });
    QObject::connect(&lista, &ListaBledow::widocznoscZmieniona, this, [this](bool widoczna) {
        // The tab is looked up by its page, so the index stays right when tabs are added or
        // reordered.
        pgcGlowny->setTabVisible(pgcGlowny->indexOf(tbsRaportBledow), widoczna);
    });
    ui::on(btnRapBld_SaveToFile, &QPushButton::clicked, this,
        &TfrmEditEtat::btnRapBld_SaveToFileClick);
    ui::on(btnRapBld_Clear, &QPushButton::clicked, this, &TfrmEditEtat::btnRapBld_ClearClick);
    ui::on(lbRaportBledow, &QTableView::clicked, this, &TfrmEditEtat::lbRaportBledowClick);
}

// ---- the field handlers ----

void TfrmEditEtat::krok(Step step)
{
    (calc_.get()->*step)();
}

// ---- basic pay, proration and the 50 % costs ----

void TfrmEditEtat::dbePlacaPodstawExit()
{
    // A typed basic pay is locked; the lock box's click recomputes it.
    if (wartosc("PlacaPodstawowa") != zapamietane_.value(QStringLiteral("PlacaPodstawowa")))
        lockBox(QStringLiteral("chbPlacaPodstawowa"))->setChecked(true);
    // The row is put into edit mode first, as the steps below write to it. The 50 % costs are
    // computed before the basic pay, so the step that follows finds them up to date.
    db::Dataset& e = calc_->tblEtaty();
    if (!e.isEditing())
        e.edit();
    calc_->CalcKosztyUzysku50();
    krok(&K::CalcPlacaPodstawowa);
}

// Reads a field of the row as a number, with 0 for a closed dataset, an unknown field and a null.
// Handlers can call it before a row is open, but a 0 does not tell an empty field from a stored
// zero.
double TfrmEditEtat::wartosc(const char* field) const
{
    const db::Field* f = calc_->tblEtaty().isActive()
        ? calc_->tblEtaty().findField(QLatin1String(field))
        : nullptr;
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

// Ties leaving, and partly entering, the edits to the steps of the calculation. Where a lock
// depends on a change, the entering handler keeps the value in zapamietane_ and the leaving
// handler compares with it. The keys are edit names for AutoBlokady and names of values for the
// others.
void TfrmEditEtat::podlaczObslugePol()
{
    for (const KrokWyjscia& k : KrokiWyjscia)
        focus_->watch(edit(QLatin1String(k.edit)), nullptr, [this, step = k.step] { krok(step); });

    for (const AutoBlokada& a : AutoBlokady) {
        focus_->watch(
            edit(QLatin1String(a.edit)),
            [this, a] {
                // The value is read from the row and not from the text of the edit, through the
                // field name that poleEdycji stored.
                zapamietane_.insert(QLatin1String(a.edit),
                    wartosc(
                        edit(QLatin1String(a.edit))->property("pole").toByteArray().constData()));
            },
            [this, a] {
                // The exact comparison of doubles is wanted: both numbers are read from the same
                // field, so they differ only if something was written in between. An unchanged
                // value leaves the box as it was, so passing through an edit with Tab does not
                // lock it.
                ui::DbEdit* ed = edit(QLatin1String(a.edit));
                if (wartosc(ed->property("pole").toByteArray().constData())
                    != zapamietane_.value(QLatin1String(a.edit)))
                    lockBox(QLatin1String(a.box))->setChecked(true);
                // The step runs even if nothing changed, after the lock box has been set, so it
                // already sees the new lock.
                if (a.step)
                    krok(a.step);
            });
    }
    // Overtime 50 %: the night allowance first, then the comparison.
    for (const char* name : {"dbeNadliczbowe50", "DBEdit60"})
        focus_->watch(
            edit(QLatin1String(name)),
            [this] {
                // The night hours in DBEdit60 share this handler, so the overtime amount is also
                // watched while they are edited.
                zapamietane_.insert(QStringLiteral("Nadliczbowe50"), wartosc("Nadliczbowe50"));
            },
            [this] {
                krok(&K::CalcNocne);
                if (wartosc("Nadliczbowe50") != zapamietane_.value(QStringLiteral("Nadliczbowe50")))
                    lockBox(QStringLiteral("chbNadliczb50"))->setChecked(true);
            });
    // The tax and the PIT-40 edits compare the tax as used.
    for (const char* name : {"dbePodatek", "DBEdit23", "DBEdit51", "DBEdit57"})
        focus_->watch(
            edit(QLatin1String(name)),
            [this] {
                // Both sides of the comparison are cast from long double to double in the same
                // way, so an unchanged tax compares as equal and does not get locked.
                zapamietane_.insert(QStringLiteral("PodatekPrzyjety"),
                    static_cast<double>(calc_->Sumy.PodatekPrzyjety));
            },
            [this] {
                if (static_cast<double>(calc_->Sumy.PodatekPrzyjety)
                    != zapamietane_.value(QStringLiteral("PodatekPrzyjety")))
                    lockBox(QStringLiteral("chbPodatek"))->setChecked(true);
                krok(&K::CalcDochod);
            });
    focus_->watch(
        edit(QStringLiteral("dbePrzelew")),
        [this] {
            zapamietane_.insert(QStringLiteral("PrzelewWyplaty"), wartosc("PrzelewWyplaty"));
        },
        [this] { krok(&K::CalcWyplata); });
    // Basic pay: computed when entered without a positive amount.
    for (const char* name : {"dbePlacaPodstaw", "dbePlacaPodstaw50", "dbePremia"})
        focus_->watch(
            edit(QLatin1String(name)),
            [this] {
                // The amount is remembered after this computation. If the edit is entered with 0
                // and the step gives 3000, then 3000 is kept, and leaving without typing does not
                // lock the pay. Remembering the 0 would take the computed amount for a typed one.
                if (wartosc("PlacaPodstawowa") <= 0)
                    krok(&K::CalcPlacaPodstawowa);
                zapamietane_.insert(QStringLiteral("PlacaPodstawowa"), wartosc("PlacaPodstawowa"));
            },
            [this] { dbePlacaPodstawExit(); });
    for (const char* name : {"DBEdit1", "DBEdit67"})
        focus_->watch(edit(QLatin1String(name)), nullptr, [this] {
            db::Dataset& e = calc_->tblEtaty();
            if (!e.isEditing())
                e.edit();
            // With the automatic calculation off, the working days and hours are left as typed.
            if (calc_->AutomatyczneNaliczanie)
                krok(&K::CalcDniGodzinyPracy);
        });
    focus_->watch(edit(QStringLiteral("DBEdit70")), nullptr, [this] { DBEdit70Exit(); });
    // The three fixed edits and the ten additions share one handler. The additions are split
    // first, then the advance on the holiday benefit is shown, and the basic pay is computed last
    // on top of the new split.
    QStringList dodatki{QStringLiteral("dbeSwiadczenieUrlop"), QStringLiteral("dbePodat_19"),
        QStringLiteral("dbePodatekPodat_19")};
    for (int i = 1; i <= 10; ++i)
        dodatki << QStringLiteral("dbeDodatek%1").arg(i);
    for (const QString& name : dodatki)
        focus_->watch(edit(name), nullptr, [this] {
            krok(&K::PodzielDodatki);
            pokazZaliczkeSwiadczenia();
            krok(&K::CalcPlacaPodstawowa);
        });
    for (const Pogrubienie& p : Pogrubienia)
        for (const char* name : p.edits) {
            QLabel* label = boldLabel(QLatin1String(p.label));
            // Besides losing its bold label, the edit of the paid equivalent hours recalculates
            // the whole row when it is left; the other edits of the group change only the label.
            const bool przelicz = QLatin1String(name) == QLatin1String("DBEdit64");
            focus_->watch(
                edit(QLatin1String(name)),
                [label] {
                    QFont f = label->font();
                    f.setBold(true);
                    label->setFont(f);
                },
                [this, label, przelicz] {
                    QFont f = label->font();
                    f.setBold(false);
                    label->setFont(f);
                    if (przelicz)
                        PrzeliczWszystko();
                });
        }
}

// The row's field handlers, once its fields exist.
void TfrmEditEtat::podlaczPola()
{
    // AddEtat and EditEtat both call this, and an editor can be used more than once. The flag
    // keeps the dataChanged connection from being added again each time.
    if (polaPodlaczone_)
        return;
    polaPodlaczone_ = true;
    db::Dataset& e = calc_->tblEtaty();
    for (int i = 1; i <= 10; ++i) {
        // Fires on every change of the field, also when the calculation or the card writes it, and
        // not only when the edit is left. The contributions are recomputed only with automatic
        // calculation on.
        e.fieldByName(QStringLiteral("DodatDodatek%1").arg(i)).onChange = [this](db::Field&) {
            calc_->PodzielDodatki();
            calc_->SumaPotracen();
            if (calc_->AutomatyczneNaliczanie)
                calc_->CalcZUS();
            pokazZaliczkeSwiadczenia();
        };
        e.fieldByName(QStringLiteral("DodatPotracenie%1").arg(i)).onChange
            = [this](db::Field&) { calc_->SumaPotracen(); };
    }
    for (const char* stopa : StopyZUS)
        e.fieldByName(QLatin1String(stopa)).onChange = [this](db::Field&) { calc_->CalcZUS(); };
    e.fieldByName(QStringLiteral("WynagrodzenieWnaturze")).onChange
        = [this](db::Field&) { calc_->CalcWyplata(); };
    db::Field& podatek = e.fieldByName(QStringLiteral("Podatek"));
    // The field holds only the part of the tax that falls on the basic list, while the edit shows
    // the whole advance from the totals. Display and input are therefore both replaced, and
    // tblEtatyPodatekSetText does the reverse split.
    podatek.onGetText = [this](const db::Field&, bool) { return tblEtatyPodatekGetText(); };
    // The tax edit shows the advance the chain took, which changes without
    // the field: a pass that ends with another advance shows it again.
    db::Field* podatekall = &e.fieldByName(QStringLiteral("Podatekall"));
    ui::connectGuarded(
        dsEtaty, &db::DataSource::dataChanged, this, [this, podatekall](db::Field* f) {
            if (f == podatekall)
                pokazPodatek();
        });
    podatek.onSetText = [this](db::Field&, const QString& text) { tblEtatyPodatekSetText(text); };
}

// Handles a lock box toggled by the user or by a leaving handler: stores the new state in the
// calculation, saves the locks to the options, repaints the locked edits and runs the box's step.
// The step comes last, because it has to see the stored state.
void TfrmEditEtat::blokadaKlik(QCheckBox* box)
{
    // While pokazBlokady or the options are setting the boxes, the signals must not write
    // half-loaded states back or start calculations.
    if (ladowanieBlokad_ || calc_->Opcje.LoadingBlokady())
        return;
    for (size_t i = 0; i < BlokadyEtatu.size(); ++i)
        if (QLatin1String(BlokadyEtatu[i].checkBox) == box->objectName())
            calc_->StanBlokad[i] = box->isChecked();
    calc_->Opcje.StoreBlokady([this](const Blokada& b) {
        // The index is the distance of `b` from the start of BlokadyEtatu, so StoreBlokady has to
        // pass references to the elements of that table and not copies.
        return calc_->StanBlokad[static_cast<size_t>(&b - BlokadyEtatu.data())];
    });
    for (const Blokada& b : BlokadyEtatu) {
        if (box->objectName() != QLatin1String(b.checkBox))
            continue;
        // A lock can have no edit or a second one, so both names may be null. Green marks a locked
        // value, aqua one that the calculation may replace.
        for (const char* name : {b.edit, b.secondEdit})
            if (name && edit(QLatin1String(name)))
                paint(edit(QLatin1String(name)), box->isChecked() ? clMoneyGreen : clAqua);
    }
    for (const KrokBlokady& k : KrokiBlokad)
        if (box->objectName() == QLatin1String(k.box))
            krok(k.step);
}

// Copies the lock states and the boxes of the ten additions from the calculation to the window. It
// is called after each step that may load other states, such as the choice of an employee.
void TfrmEditEtat::pokazBlokady()
{
    // The flag holds back both toggled handlers. Without it, setting the first of an addition's
    // five boxes would write all five back to Skladniki, and the old states of the other four
    // would overwrite values not yet shown.
    ladowanieBlokad_ = true;
    for (size_t i = 0; i < BlokadyEtatu.size(); ++i) {
        const Blokada& b = BlokadyEtatu[i];
        const bool on = calc_->StanBlokad[i];
        lockBox(QLatin1String(b.checkBox))->setChecked(on);
        for (const char* name : {b.edit, b.secondEdit})
            if (name && edit(QLatin1String(name)))
                paint(edit(QLatin1String(name)), on ? clMoneyGreen : clAqua);
    }
    for (int i = 0; i < 10; ++i) {
        const DodatekOpcje& d = calc_->Skladniki[static_cast<size_t>(i)];
        chbDodatZUS[i]->setChecked(d.ZUS);
        chbDodatPDOF[i]->setChecked(d.PDOF);
        chbWKCH[i]->setChecked(d.WKCH);
        chbUrlop[i]->setChecked(d.Urlop);
        chbWynCh[i]->setChecked(d.WynCh);
    }
    ladowanieBlokad_ = false;
}

// Spreads the typed hours of the month over the working days to get the hours per day: 168 hours
// over 21 days give 8.
void TfrmEditEtat::DBEdit70Exit()
{
    db::Dataset& e = calc_->tblEtaty();
    if (!e.isEditing())
        e.edit();
    const int dni = e.fieldByName(QStringLiteral("DniPracy")).asInteger();
    // Without working days there is nothing to divide the hours by: the
    // day's hours stay as they are.
    if (dni <= 0)
        return;
    e.fieldByName(QStringLiteral("CzasPracy"))
        .setAsFloat(wartosc("LiczbaGodzinPracy") / static_cast<double>(dni));
}

void TfrmEditEtat::pokazPodatek()
{
    ui::DbEdit* podatek = edit(QStringLiteral("dbePodatek"));
    // An edit the user is typing in is left alone, because a reset would discard the text. It
    // shows the new advance once its text is no longer pending.
    if (podatek && !podatek->link().isModified())
        podatek->link().reset();
}

QString TfrmEditEtat::tblEtatyPodatekGetText() const
{
    // Gives the advance as used by the calculation with two decimals and the currency sign,
    // whatever the field holds. tblEtatyPodatekSetText strips the sign again.
    return sys::formatFloat(
               static_cast<double>(calc_->Sumy.PodatekPrzyjety), QStringLiteral("######0.00"))
        + QStringLiteral(" zł");
}

// Takes a typed tax as the whole advance and stores in the field only what remains for the basic
// list. With 300 typed, 50 of tax on the benefits and 20 on the additional list, the field gets
// 230, rounded by the firm's rule for the payment date.
void TfrmEditEtat::tblEtatyPodatekSetText(const QString& text)
{
    QString t = text;
    t.remove(QStringLiteral("zł"));
    sys::Currency kwota;
    try {
        kwota = sys::parseCurrency(t);
    } catch (const sys::Error&) {
        // A text that is no amount leaves the tax as it was.
        return;
    }
    // The total is set before the field is written, because the edit is displayed from the total
    // and would otherwise show the old advance.
    calc_->Sumy.PodatekPrzyjety = kwota.toLongDouble();
    db::Dataset& e = calc_->tblEtaty();
    const long double reszta
        = kwota.toLongDouble() - (wartosc("ZPodatekall") + wartosc("DodatPodatek1"));
    e.fieldByName(QStringLiteral("Podatek"))
        .setAsFloat(
            static_cast<double>(RoundByFirm(calc_->DataWyplaty, static_cast<double>(reszta))));
}

// ---- entries ----

void TfrmEditEtat::UstawPrzegladarke(PrzegladarkaEtatow* przegladarka)
{
    // The browser can be absent; pokazPrzyciskOK tests for it before asking about a locked month.
    // The report gets the same browser.
    przegladarka_ = przegladarka;
    calc_->Raport().UstawPrzegladarke(przegladarka);
    pokazPrzyciskOK();
}

void TfrmEditEtat::pokazPrzyciskOK()
{
    // Next to the right to view, both adding and editing are needed to save: a user who may view
    // and edit but not add gets a window for viewing only.
    const bool tylkoPodglad = !(RightEtatAdd && RightEtatEdit) && RightEtatView;
    btnOK->setEnabled(!tylkoPodglad && !(przegladarka_ && przegladarka_->MiesiacZablokowany()));
    // Pay and benefits of absences: a row that cannot be saved keeps them.
    calc_->WierszZmienialny = btnOK->isEnabled();
}

void TfrmEditEtat::pokazujKomunikaty()
{
    // The calculation does not open message boxes itself but hands over the kind and the text. The
    // callback captures nothing of the window. It is installed before the row is opened, so
    // messages from the opening are shown too.
    calc_->PokazKomunikat = [](PayrollRowCalc::RodzajKomunikatu rodzaj, const QString& tekst) {
        switch (rodzaj) {
        case PayrollRowCalc::RodzajKomunikatu::Blad:
            ShowError(tekst);
            break;
        case PayrollRowCalc::RodzajKomunikatu::Ostrzezenie:
            ShowWarning(tekst);
            break;
        case PayrollRowCalc::RodzajKomunikatu::Informacja:
            ShowInformation(tekst);
            break;
        }
    };
}

// Starts a new row and shows the window. The field handlers can be attached only after the
// calculation has opened the dataset. The employee is chosen later, in FormActivate, which
// recognises the new row by its Insert state.
ui::ModalResult TfrmEditEtat::AddEtat()
{
    pokazujKomunikaty();
    calc_->AddEtat();
    podlaczPola();
    return showModal();
}

ui::ModalResult TfrmEditEtat::EditEtat(int id)
{
    pokazujKomunikaty();
    // None tells the caller that the row could not be opened and the window was never shown,
    // unlike Cancel, which the user chose.
    if (!calc_->EditEtat(id))
        return ui::ModalResult::None;
    // The options begin anew at every start of the program: a row computed
    // under the other choice is not recomputed by this one unasked. A row
    // only shown is not saved and keeps its own.
    if (calc_->WierszZmienialny && calc_->ProporcjaInnaNizOpcji()
        && AskYesNo(calc_->PytanieOProporcje()) == ui::MsgButton::No)
        calc_->UzyjProporcji(calc_->Proporcja);
    podlaczPola();
    lblPracownik->setText(calc_->PodpisPracownika());
    return showModal();
}

bool TfrmEditEtat::RecalcEtat(ProcesPrzeliczenia* sender)
{
    db::Dataset& biezace = *DM1->tblEtaty;
    // Without a current row in the shared table there is nothing to recalculate, and false is the
    // same answer as for a row that was not saved.
    if (!biezace.isActive() || biezace.isEmpty())
        return false;
    return RecalcEtat(biezace.fieldByName(QStringLiteral("Id")).asInteger(), sender);
}

bool TfrmEditEtat::RecalcEtat(int id, ProcesPrzeliczenia* sender)
{
    // Recalculates a row without showing the window. The automatic calculation is switched off
    // through its box before the work, so single field changes do not start steps of their own;
    // afterwards the box takes over whatever state the calculation left.
    chbAutoCalc->setChecked(false);
    const bool zapisany = calc_->RecalcEtat(id, sender);
    chbAutoCalc->setChecked(calc_->AutomatyczneNaliczanie);
    return zapisany;
}

// ---- life cycle ----

void TfrmEditEtat::FormActivate()
{
    // The steps of becoming active run once per entry: a dialog of the
    // editor closing must not take the other lists' taxes off again nor
    // show the picker a second time.
    if (calc_->Aktywowany() || !calc_->tblEtaty().isActive())
        return;
    pgcGlowny->setCurrentWidget(tbsStatystyka);
    pgcPlace->setCurrentWidget(TabSheet1);
    // The pages stay hidden while the row is filled and computed, so the user does not see values
    // in between. The catch block shows them again before passing the exception on.
    pgcGlowny->hide();
    try {
        PayrollRowCalc& c = *calc_;
        c.AktywujPrzedWyborem();
        pokazAlgorytm();
        pokazBlokady();
        // Painted after pokazBlokady, which would otherwise colour the edit by its lock box alone.
        // A locked tax can be reported by the calculation itself.
        if (c.PodatekZablokowany())
            paint(edit(QStringLiteral("dbePodatek")), clMoneyGreen);
        // Only a new row asks for an employee; an existing one keeps its own, and the button for
        // choosing is hidden.
        if (c.tblEtaty().state() == db::DatasetState::Insert) {
            FindPersonMode = fpmEtat;
            // Negative marks both yearly totals as not computed yet. WynChoroboweClick tests for
            // this and computes them when they are needed.
            c.NarasEmerZus = -1;
            c.Koszty50Wykorzystane = -1;
            bool wybrany = false;
            if (chooseEmployee_) {
                // An exception in the picker is shown to the user here and then treated like
                // nobody chosen, so the new row is taken back and does not stay open without an
                // employee.
                try {
                    wybrany = chooseEmployee_(c.tblEtaty());
                } catch (...) {
                    ui::handleException();
                }
            }
            // Nobody chosen: there is no row to add.
            if (!wybrany) {
                // The inserted row is cancelled before its dataset is closed, and only then is the
                // window closed. zamknij sets the flag that keeps onCloseQuery from asking whether
                // to give up an entry that no longer exists.
                c.Anuluj();
                c.tblEtaty().close();
                zamknij(ui::ModalResult::Cancel);
                return;
            }
            c.AktywujPoWyborze();
            // The choice can bring other locks and addition settings, so the boxes are loaded a
            // second time.
            pokazBlokady();
        } else {
            btnEdit->hide();
        }
        c.PrzeliczWszystko();
        // Errors from the filling or the calculation take the user to the error page with the
        // first line selected. Selecting a row from code does not send clicked, so the details are
        // filled by a direct call.
        if (c.LiczbaBledow() != 0) {
            pgcGlowny->setCurrentWidget(tbsRaportBledow);
            lbRaportBledow->selectRow(0);
            lbRaportBledowClick();
            ShowInformation(QStringLiteral("Wystąpiły błędy."));
        }
        c.AktywujKoniec();
        edPotrZalSwUrlop->clear();

        // Called for its effect on the display: it enables or greys the additional list according
        // to the row. For a row switched off but still holding amounts it also asks the question
        // about zeroing them.
        dbcPierwszaClick();
        grpDaneStale->setVisible(
            c.tblEtaty().fieldByName(QStringLiteral("ALGORYTM")).asInteger() != 0);
        pgcZUS->setTabVisible(1, false);
    } catch (...) {
        pgcGlowny->show();
        throw;
    }
    pgcGlowny->show();
    lblPracownik->setText(calc_->PodpisPracownika());
    pokazStatystyke();
    // The focus can be set only now, as the pages were hidden until just above.
    if (isVisible() && pgcGlowny->currentWidget() == tbsStatystyka)
        edit(QStringLiteral("DBEdit1"))->setFocus();
    if (isVisible())
        btnAnuluj->setFocus();
}

void TfrmEditEtat::pokazAlgorytm()
{
    const int a = calc_->tblEtaty().fieldByName(QStringLiteral("ALGORYTM")).asInteger();
    // An algorithm outside 0 to 2 has no name in the table, so the label keeps its text. The fixed
    // pay data are shown for 1, the lump sum, and 2, the hourly rate.
    if (a >= 0 && a <= 2)
        lbAlgorytm->setText(QString::fromUtf8(Algorytmy[a]));
    grpDaneStale->setVisible(a == 1 || a == 2);
}

// Shows the yearly totals that the last calculation left in Statystyka; it computes nothing
// itself. Handlers that change the totals call it afterwards.
void TfrmEditEtat::pokazStatystyke()
{
    const StatystykaRoku& s = calc_->Statystyka;
    lblDniChorobyRok->setText(QString::number(s.DniChoroby));
    lblDniUrlopuRok->setText(QString::number(s.DniUrlopu));
    lblDniUrlopuNaZadanie->setText(QString::number(s.DniUrlopuNaZadanie));
    lblDochodRok->setText(sys::formatFloat(static_cast<double>(s.Dochod), QStringLiteral("0.00")));
    ShowProgPodatkowy();
}

void TfrmEditEtat::pokazDodatki()
{
    for (int i = 0; i < 10; ++i) {
        // The name lists count from 1, while the label arrays count from 0, hence `i + 1`.
        lblDodatek[i]->setText(AdditionNames[i + 1] + QStringLiteral(" :"));
        lblPotracenie[i]->setText(DeductionNames[i + 1] + QStringLiteral(" :"));
    }
    db::Dataset& e = calc_->tblEtaty();
    // The sum of deductions is written to the row for display each time the names are shown, but
    // only with an open dataset.
    if (e.isActive())
        e.fieldByName(QStringLiteral("SUmaPotracen")).setAsCurrency(calc_->SumaPotracenWiersza());
}

void TfrmEditEtat::PrzeliczWszystko()
{
    calc_->PrzeliczWszystko();
    pokazStatystyke();
}

void TfrmEditEtat::SpeedButton1Click()
{
    calc_->PrzeliczPlace();
    pokazStatystyke();
}

// The one way an entry ends by the editor's own code. The flag must be set before close(), because
// onCloseQuery would otherwise take the closing for a cancel and call CancelEtat again. A modal
// window ends by its result, another one is closed directly.
void TfrmEditEtat::zamknij(ui::ModalResult result)
{
    zamykam_ = true;
    if (isShownModal())
        setModalResult(result);
    else
        close();
}

void TfrmEditEtat::btnOKClick()
{
    PayrollRowCalc& c = *calc_;
    // An Id below 1, which includes an empty field, means that no employee was chosen. The window
    // stays open for the choice.
    if (c.tblEtaty().fieldByName(QStringLiteral("Pracownik")).asInteger() < 1) {
        ShowInformation(QStringLiteral("Proszę o wybranie pracownika"));
        return;
    }
    // A refused save wrote nothing and leaves the row in the window with the
    // values typed; the error reaches the user and the save can be repeated.
    c.Zapisz();
    // Reached only when Zapisz returned normally; an exception skips the closing and the OK
    // result.
    c.tblEtaty().close();
    zamknij(ui::ModalResult::OK);
}

void TfrmEditEtat::CancelEtat()
{
    PayrollRowCalc& c = *calc_;
    // Moving the focus takes it away from an edit still being typed in. Its leaving handler runs
    // and its value reaches the row before Zmieniony is asked, so the last typed change counts
    // too.
    if (btnOK->isEnabled() && isVisible())
        btnOK->setFocus();
    // An unchanged row and one opened by a bulk recalculation are dropped without a question. The
    // test runs from left to right, so the user is asked only when neither holds.
    if (!c.Zmieniony() || c.NadawcaPrzeliczenia
        || AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            == ui::MsgButton::Yes) {
        c.Anuluj();
        c.tblEtaty().close();
        zamknij(ui::ModalResult::Cancel);
        return;
    }
    // The user goes on editing, so the window and the row stay, and zamykam_ stays false for
    // onCloseQuery. Only a pending edit of the shared person table is dropped.
    if (DM1->tblPerson->isEditing())
        DM1->tblPerson->cancel();
}

void TfrmEditEtat::btnEditClick()
{
    FindPersonMode = fpmEtat;
    // The yearly totals belong to the previous employee and are marked as not computed, so they
    // are not used for the new one.
    calc_->NarasEmerZus = -1;
    calc_->Koszty50Wykorzystane = -1;
    if (chooseEmployee_)
        chooseEmployee_(calc_->tblEtaty());
    // Lets the calculation take over the new employee before the window reads its locks, name and
    // statistics again.
    calc_->ZmienionyPracownik();
    pokazBlokady();
    lblPracownik->setText(calc_->PodpisPracownika());
    pokazStatystyke();
}

// Ends the queries and the report session of this entry. The pages are hidden again, so the next
// activation of the same window starts without showing the old row.
void TfrmEditEtat::FormClose(ui::CloseAction&)
{
    calc_->ZamknijZapytania();
    calc_->Raport().Zamknij();
    pgcGlowny->hide();
}

void TfrmEditEtat::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The key is zeroed before the cancel, so the caller, which passed it by reference, finds
    // nothing left to handle. Alt+F4 thus goes through the same question as the cancel button.
    if (key == Qt::Key_F4 && (shift & Qt::AltModifier)) {
        key = 0;
        CancelEtat();
    }
}

// ---- pages and buttons ----

void TfrmEditEtat::BitBtn1Click()
{
    pgcGlowny->setCurrentWidget(tbsPlace);
}

void TfrmEditEtat::BitBtn2Click()
{
    pgcGlowny->setCurrentWidget(tbsZUS);
    BitBtn4->setFocus();
}

void TfrmEditEtat::BitBtn3Click()
{
    pgcGlowny->setCurrentWidget(tbsListyDodatkowe);
}

void TfrmEditEtat::BitBtn4Click()
{
    pgcGlowny->setCurrentWidget(tbsZasilki);
}

// Computes sickness pay through a separate dialog and takes the result over only on OK. It works
// on the same calculation as the editor, so the yearly totals must be ready before the dialog is
// created.
void TfrmEditEtat::WynChoroboweClick()
{
    PayrollRowCalc& c = *calc_;
    // The two tests differ on zero: a contribution total of 0 is computed again, while 0 for the
    // used 50 % costs is taken as a valid result and only a negative value starts the computation.
    if (c.NarasEmerZus <= 0)
        c.CalcNarasEmerZus();
    if (c.Koszty50Wykorzystane < 0)
        c.CalcKoszty50Wykorzystane();
    const ui::FormPtr<TfrmCalcChorobowe> kalkulator = ui::makeForm<TfrmCalcChorobowe>(c, this);
    db::Dataset& e = c.tblEtaty();
    kalkulator->TrybChorobowy = true;
    kalkulator->DniChorobyPelne80 = e.fieldByName(QStringLiteral("DniChorobyPelne80")).asInteger();
    kalkulator->DniChorobyPelne100
        = e.fieldByName(QStringLiteral("DniChorobyPelne100")).asInteger();
    if (kalkulator->showModal() != ui::ModalResult::OK)
        return;
    // The row must be in edit mode and the exceptions opened before the absences are evaluated,
    // since that step writes its amounts to the row.
    if (!e.isEditing())
        e.edit();
    c.OtworzWyjatki();
    c.CalcZasilkiZNieobecnosci();
}

void TfrmEditEtat::BitBtn8Click()
{
    calc_->ImportPit40();
}

void TfrmEditEtat::BitBtn7Click()
{
    pgcGlowny->setCurrentWidget(tbsStatystyka);
}

// Refreshes the names and the sum of deductions and then recalculates from the basic pay,
// whichever edit was changed on another page. Runs on a change of page only, not when the page is
// already open.
void TfrmEditEtat::tbsPlaceEnter()
{
    pokazDodatki();
    calc_->CalcPlacaPodstawowa();
}

void TfrmEditEtat::tbsZUSEnter()
{
    calc_->CalcPlacaPodstawowa();
    // The rate edits lie on the first inner page, so only then can one of them take the focus.
    if (pgcZUS->currentIndex() == 0)
        edit(QStringLiteral("dbeStopa_ZUSStopaEmeryt_Pracownik"))->setFocus();
}

void TfrmEditEtat::Panel7Enter()
{
    if (calc_->AutomatyczneNaliczanie)
        calc_->CalcZasilkiPodatek();
}

void TfrmEditEtat::TabSheet3Show()
{
    pokazDodatki();
}

void TfrmEditEtat::TabSheet2Show()
{
    pokazDodatki();
}

bool TfrmEditEtat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbAlgorytm && event->type() == QEvent::MouseButtonDblClick) {
        // The handler runs guarded, because an exception must not pass through Qt's event
        // delivery. Returning true ends the double click here.
        ui::guarded([this] { lbAlgorytmDblClick(); })();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// Replaces the algorithm label by a list for choosing. The focus is what drives the rest: entering
// the list hides the label, and leaving it stores the choice and brings the label back.
void TfrmEditEtat::lbAlgorytmDblClick()
{
    chbTypPracy->setCurrentIndex(
        calc_->tblEtaty().fieldByName(QStringLiteral("ALGORYTM")).asInteger());
    chbTypPracy->show();
    chbTypPracy->setFocus();
}

void TfrmEditEtat::chbTypPracyEnter()
{
    lbAlgorytm->hide();
}

void TfrmEditEtat::chbTypPracyExit()
{
    db::Dataset& e = calc_->tblEtaty();
    const int wybrany = chbTypPracy->currentIndex();
    // An index of -1 means that nothing is selected and changes nothing. The row goes into edit
    // mode only for a real change, so just looking at the list does not make CancelEtat ask.
    if (wybrany >= 0 && wybrany != e.fieldByName(QStringLiteral("ALGORYTM")).asInteger()) {
        if (!e.isEditing())
            e.edit();
        e.fieldByName(QStringLiteral("ALGORYTM")).setAsInteger(wybrany);
    }
    // The label is updated from the row before it is shown again, and the group with the fixed pay
    // data follows the new algorithm.
    pokazAlgorytm();
    chbTypPracy->hide();
    lbAlgorytm->show();
}

// Moves to the next higher tax bracket. At the highest one the user is told so and the rate stays;
// the display and the tax are refreshed in both cases. SpinButton1DownClick does the same in the
// other direction.
void TfrmEditEtat::SpinButton1UpClick()
{
    if (calc_->ZmienProg(true) == PayrollRowCalc::WynikProgu::Skrajny)
        ShowInformation(QStringLiteral("Jest to najwyższa dostępna stopa podatkowa"));
    ShowProgPodatkowy();
    calc_->CalcPodatek();
}

void TfrmEditEtat::SpinButton1DownClick()
{
    if (calc_->ZmienProg(false) == PayrollRowCalc::WynikProgu::Skrajny)
        ShowInformation(QStringLiteral("Jest to najniższa dostępna stopa podatkowa"));
    ShowProgPodatkowy();
    calc_->CalcPodatek();
}

// ---- tax rate ----

void TfrmEditEtat::ShowProgPodatkowy()
{
    // The rate comes from the shared StopaPodatku, which the calculation and the spin buttons keep
    // current. The green background appears only for a row that holds a bracket of its own, that
    // is a ProgPodatkowy other than 0.
    mseStopaPodat->setText(sys::floatToStr(StopaPodatku));
    const db::Dataset& e = calc_->tblEtaty();
    if (!e.isActive() || e.fieldByName(QStringLiteral("ProgPodatkowy")).asInteger() == 0)
        return;
    QPalette palette = mseStopaPodat->palette();
    // Set for each of the three colour groups, so the edit looks the same when the window loses
    // activation or the edit is disabled.
    for (const QPalette::ColorGroup grupa :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(grupa, QPalette::Base, clMoneyGreen);
        palette.setColor(grupa, QPalette::Text, Qt::black);
    }
    mseStopaPodat->setPalette(palette);
}

// ---- the error page ----

void TfrmEditEtat::pokazRaport()
{
    lbRaportBledowClick();
}

void TfrmEditEtat::lbRaportBledowClick()
{
    const ListaBledow& lista = calc_->Raport().Strona();
    const QModelIndex current = lbRaportBledow->currentIndex();
    const ListaBledow::Szczegoly s = lista.SzczegolyLinii(current.isValid() ? current.row() : 0);
    lbNrBledu->setText(s.NrBledu);
    lbNazwaBledu->setText(s.Nazwa);
}

void TfrmEditEtat::btnRapBld_SaveToFileClick()
{
    ZapiszListeBledow(calc_->Raport().Strona(), QStringLiteral("Etaty lista błędów.txt"));
}

void TfrmEditEtat::btnRapBld_ClearClick()
{
    WyczyscListeBledow(calc_->Raport().Strona());
    pokazRaport();
}

// ---- additions and deductions ----

void TfrmEditEtat::budujDodatkiIPotracenia()
{
    // Puts `beside` on the row of `pole`, `plus` columns to its right.
    const auto obok = [](QWidget* strona, QWidget* pole, QWidget* beside, int plus, int span) {
        // These helpers find the place from the grid as already built, so the added widgets follow
        // their edits when a page table changes. They work only on pages with a grid layout.
        auto* grid = qobject_cast<QGridLayout*>(strona->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(pole), &row, &column, &rows, &columns);
        grid->addWidget(beside, row, column + plus, 1, span);
    };
    const auto ostatni = [](QWidget* strona, QWidget* w) {
        auto* grid = qobject_cast<QGridLayout*>(strona->layout());
        // rowCount is one past the last row, so each call opens a new row at the bottom of the
        // page.
        grid->addWidget(w, grid->rowCount(), 0, 1, 2);
    };

    edPotrZalSwUrlop = ui::named(new QLineEdit(TabSheet3), "edPotrZalSwUrlop");
    edPotrZalSwUrlop->setReadOnly(true);
    edPotrZalSwUrlop->setAlignment(Qt::AlignRight);
    // The edit of the holiday benefit stands in column 1, so the advance taken from it covers
    // columns 2 to 4, which the boxes of the additions use in the rows above.
    obok(TabSheet3, edit(QStringLiteral("dbeSwiadczenieUrlop")), edPotrZalSwUrlop, 1, 3);
    btnPobierzDodatki = ui::named(
        new QPushButton(QStringLiteral("Pobierz z kartoteki"), TabSheet3), "btnPobierzDodatki");
    ostatni(TabSheet3, btnPobierzDodatki);
    btnPobierzPotracenia = ui::named(
        new QPushButton(QStringLiteral("Pobierz z kartoteki"), TabSheet2), "btnPobierzPotracenia");
    btnPobierzPotracenia->setToolTip(QStringLiteral("Pobranie aktualnych danych z kartoteki"));
    ostatni(TabSheet2, btnPobierzPotracenia);
    btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych
        = ui::named(new QPushButton(QStringLiteral("wczytaj"), TabSheet1),
            "btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych");
    // dbeUlgaZal is entry 20 of the pay table, which gives row 6 and column 5, so this button
    // stands in column 6.
    obok(TabSheet1, edit(QStringLiteral("dbeUlgaZal")),
        btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych, 1, 1);

    ui::on(btnPobierzDodatki, &QPushButton::clicked, this, &TfrmEditEtat::btnPobierzDodatkiClick);
    ui::on(btnPobierzPotracenia, &QPushButton::clicked, this,
        &TfrmEditEtat::btnPobierzPotraceniaClick);
    ui::on(btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych, &QPushButton::clicked, this,
        &TfrmEditEtat::btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalychClick);

    // The calculation splits the additions by their boxes as they stand.
    for (int i = 0; i < 10; ++i)
        for (QCheckBox* box :
            {chbDodatZUS[i], chbDodatPDOF[i], chbWKCH[i], chbUrlop[i], chbWynCh[i]})
            QObject::connect(box, &QCheckBox::toggled, this, [this, i](bool) {
                // Boxes being loaded from the calculation are set one by one.
                if (ladowanieBlokad_)
                    return;
                // Any of the five boxes rewrites the whole entry of its addition. The values must
                // follow the member order of the entry: ZUS, PDOF, WKCH, Urlop, WynCh. Nothing is
                // calculated here; the next step that splits the additions uses the new settings.
                calc_->Skladniki[static_cast<size_t>(i)] = {chbDodatZUS[i]->isChecked(),
                    chbDodatPDOF[i]->isChecked(), chbWKCH[i]->isChecked(), chbUrlop[i]->isChecked(),
                    chbWynCh[i]->isChecked()};
            });
}

void TfrmEditEtat::pokazZaliczkeSwiadczenia()
{
    edPotrZalSwUrlop->setText(calc_->PodgladZaliczkiSwiadczenia());
}

void TfrmEditEtat::btnPobierzDodatkiClick()
{
    calc_->CopyDodatkiStale();
}

void TfrmEditEtat::btnPobierzPotraceniaClick()
{
    calc_->CopyPotraceniaStale();
}

void TfrmEditEtat::btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalychClick()
{
    calc_->PobierzUlgeZaliczki();
}

// ---- first additional list ----

void TfrmEditEtat::pokazListeDodatkowa()
{
    // Brings the edits, boxes and buttons of the page in line with the switch of the list. The
    // tags given in budujListyDodatkowe decide what each edit gets when the list is on.
    const bool wlaczona = dbcPierwsza->isChecked();
    for (ui::DbEdit* e : tbsPierwsza->findChildren<ui::DbEdit*>()) {
        const int tag = e->property("Tag").toInt();
        // With the list off, every edit of the page is greyed and disabled whatever its tag.
        if (!wlaczona) {
            paint(e, clInactiveBorder);
            e->setEnabled(false);
            continue;
        }
        switch (tag) {
        case 1:
            paint(e, clYellow);
            break;
        case 2:
            paint(e, clAqua);
            e->setEnabled(true);
            break;
        case 3:
            paint(e, clWhite);
            e->setEnabled(true);
            break;
        case 5:
        case 6:
        case 7:
        case 8: {
            QCheckBox* const pozycje[] = {chbDodPierwszaNadliczb, chbDodWynCHorPierwsza,
                chbDodSredPierwsza, chbDodEkwiwalPierwsza};
            // An item counts as taken over to the list when its amount on the list is not 0, so
            // the boxes need no stored state. Setting the box here does not move the amount,
            // because the handler listens to clicked only.
            const bool naLiscie = wartosc(e->property("pole").toByteArray().constData()) != 0;
            pozycje[tag - 5]->setChecked(naLiscie);
            if (naLiscie) {
                paint(e, clAqua);
                e->setEnabled(true);
            }
            break;
        }
        default:
            // Red shows a developer an edit added to the page without a tag: a missing property
            // reads as 0 and ends here.
            paint(e, QColor(255, 0, 0));
            break;
        }
    }
    // The switch dbcPierwsza is a check box of the same page but has no tag, so it stays enabled.
    // Without this test, switching the list off would also lock the way to switch it on again.
    for (QCheckBox* box : tbsPierwsza->findChildren<QCheckBox*>())
        if (box->property("Tag").toInt() == 1)
            box->setEnabled(wlaczona);
    for (QPushButton* b : {btnDodatPierw, btnPierwszaPremia, btnPierwszaPremia50})
        b->setEnabled(wlaczona);
}

// Switches the additional list on or off. Switching it off with amounts entered needs the user's
// consent, because the amounts are zeroed; an empty list goes off without a question.
void TfrmEditEtat::dbcPierwszaClick()
{
    PayrollRowCalc& c = *calc_;
    if (!dbcPierwsza->isChecked() && c.ListaDodatkowaWypelniona()) {
        if (AskConfirmation(QStringLiteral("Wyłączenie tej osoby z listy płatniczej spowoduje\r"
                                           "wyzerowanie wszystkich wpisanych wartości na tej "
                                           "liście płatniczej.\r\rCzy chcesz wyzerować wartości "
                                           "dla tego pracownika ?"),
                2)
            != ui::MsgButton::Yes) {
            // A refusal restores both the field and the box. The page was not repainted yet, so it
            // can be left as it is.
            c.tblEtaty().fieldByName(QStringLiteral("ListaDodatkowa1")).setAsBoolean(true);
            dbcPierwsza->setChecked(true);
            return;
        }
        c.WyzerujListeDodatkowa();
        pokazStatystyke();
    }
    pokazListeDodatkowa();
}

void TfrmEditEtat::pozycjaListyKlik(QCheckBox* box, PayrollRowCalc::PozycjaListy pozycja,
    const QString& pytanie, const char* poleEdycji)
{
    // Moves one amount of the row to the additional list when its box is checked and takes it back
    // when it is cleared. The four item handlers differ only in the item, the question and the
    // edit they pass.
    PayrollRowCalc& c = *calc_;
    ui::DbEdit* e = edit(QLatin1String(poleEdycji));
    if (box->isChecked()) {
        c.PrzeniesNaListe(pozycja);
        paint(e, clAqua);
        // The overtime is moved whole; its amount is not typed.
        e->setEnabled(pozycja != PayrollRowCalc::PozycjaListy::Nadgodziny);
    } else {
        // Only an amount other than 0 needs the question. A refusal checks the box again and
        // returns, so the amount, the colour and the access of the edit stay as they were.
        if (wartosc(PayrollRowCalc::PoleListy(pozycja)) != 0) {
            if (AskConfirmation(pytanie, 2) != ui::MsgButton::Yes) {
                box->setChecked(true);
                return;
            }
            c.ZdejmijZListy(pozycja);
        }
        paint(e, clInactiveBorder);
        e->setEnabled(false);
    }
    // Moving an amount between the lists can change the yearly figures, so they are shown again,
    // but not after a refusal.
    pokazStatystyke();
}

void TfrmEditEtat::chbDodPierwszaNadliczbClick()
{
    pozycjaListyKlik(chbDodPierwszaNadliczb, PayrollRowCalc::PozycjaListy::Nadgodziny,
        QStringLiteral("Czy wyzerować kwotę za nadgodziny ?"), "dbeDodatNadliczb1");
}

void TfrmEditEtat::chbDodWynCHorPierwszaClick()
{
    pozycjaListyKlik(chbDodWynCHorPierwsza, PayrollRowCalc::PozycjaListy::Chorobowe,
        QStringLiteral("Czy wyzerować kwotę wynagrodzenia za chorobę ?"), "dbeDodatWynch1");
}

void TfrmEditEtat::chbDodSredPierwszaClick()
{
    pozycjaListyKlik(chbDodSredPierwsza, PayrollRowCalc::PozycjaListy::Urlop,
        QStringLiteral("Czy wyzerować kwotę wynagrodzenia za urlop ?"), "dbeDodatSrUrlopu1");
}

void TfrmEditEtat::chbDodEkwiwalPierwszaClick()
{
    pozycjaListyKlik(chbDodEkwiwalPierwsza, PayrollRowCalc::PozycjaListy::Ekwiwalent,
        QStringLiteral("Czy wyzerować kwotę wynagrodzenia za urlop ?"), "dbeDodatEkwiwal1");
}

// Works out a bonus for the additional list with the calculator, starting from a basic pay of 0
// and the amount already in `pole`. No result leaves the field alone. Nothing is recalculated
// here; that happens when the bonus edit is left.
void TfrmEditEtat::premiaListy(const char* pole)
{
    const std::optional<double> suma = ObliczPremie(0.0, wartosc(pole), this);
    if (!suma)
        return;
    db::Dataset& e = calc_->tblEtaty();
    if (!e.isEditing())
        e.edit();
    e.fieldByName(QLatin1String(pole)).setAsFloat(*suma);
}

void TfrmEditEtat::btnPierwszaPremiaClick()
{
    premiaListy("DodatPremia1");
}

void TfrmEditEtat::btnPierwszaPremia50Click()
{
    premiaListy("DodatPremia50_1");
}

void TfrmEditEtat::btnDodatPierwClick()
{
    calc_->PrzelejListeDodatkowa();
}

void TfrmEditEtat::btnOpcjeDodakowejClick()
{
    {
        const ui::FormPtr<TfrmDlgListaDodatkowaOpcje> dialog
            = ui::makeForm<TfrmDlgListaDodatkowaOpcje>(this);
        // The dialog works on a copy of the options, and only OK copies them back, so a cancelled
        // dialog leaves the working options as they were.
        dialog->Options = calc_->Opcje.OpcjeRobocze;
        if (dialog->showModal() == ui::ModalResult::OK)
            calc_->Opcje.OpcjeRobocze = dialog->Options;
    }
    // Runs after a cancel as well. The additional list is computed before the income, because the
    // income is to be worked out with the list's new amounts.
    calc_->CalcListaDodatkowa();
    calc_->CalcPrzychod();
}

void TfrmEditEtat::dbeDodatPremPierwExit()
{
    calc_->CalcListaDodatkowa();
    calc_->CalcPrzychod();
}

void TfrmEditEtat::dbeDodatPrem50PierwExit()
{
    // The row is put into edit mode before the step, as the list's results are written to it even
    // when the bonus itself was not changed.
    db::Dataset& e = calc_->tblEtaty();
    if (!e.isEditing())
        e.edit();
    calc_->CalcListaDodatkowa();
}
