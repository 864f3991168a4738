/*
 * Runs the firm's options dialog: builds its tabbed pages in code, copies a FirmOptions record
 * into the controls and back, and checks and saves it on OK. LoadFirmIni reads the file into the
 * shared CurrentFirmOptions and showOptions fills the pages; OK goes through validateBeforeSave
 * and SaveFirmIni, which collects the values with shownOptions. A few controls write to
 * CurrentFirmOptions straight from their signals. The constructor creates the pages, then their
 * controls, then the connections, since each step uses pointers set by the one before. Term fonts
 * and colours live in hidden edits, from which the preview table is painted.
 */
#include "payroll/forms/parametry.h"

#include "common/firmini.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/opcjeetatow.h"
#include "payroll/forms/dlgmaski.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/fontmap.h"

#include <QApplication>
#include <QColorDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <optional>

// Reset to null by the onDestroy handler set in the constructor, so code that tests this pointer
// does not reach a destroyed dialog.
TfrmParametry* frmParametry = nullptr;
// A QPointer becomes null by itself when the widget it watches is destroyed, so FormKeyDown never
// passes on a dangling control.
QPointer<QWidget> ParamLastFocusedControl;

// Supplies the real dialogs as replaceable functions. Each chooser takes its value by reference,
// changes it only when the user accepts, and returns whether that happened, so a caller can stop
// on false with the old value intact.
ParametryDialogs ParametryDialogs::Standard()
{
    ParametryDialogs dialogs;
    dialogs.editListMask = ::EditListMask;
    dialogs.chooseFont = [](QFont& font) {
        bool ok = false;
        // The font passed in is the dialog's starting choice. getFont returns a font even after
        // Cancel, so ok decides whether the result is taken.
        const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
        if (ok)
            font = chosen;
        return ok;
    };
    dialogs.chooseColor = [](QColor& color) {
        // QColorDialog has no ok flag: a cancelled choice comes back as an invalid colour, which
        // is why validity serves as the return value.
        const QColor chosen = QColorDialog::getColor(color, QApplication::activeWindow());
        if (chosen.isValid())
            color = chosen;
        return chosen.isValid();
    };
    return dialogs;
}

namespace {

using ui::checkBox;
using ui::editRow;
using ui::ellipsisButton;
using ui::label;
using ui::lineEdit;
using ui::named;
using ui::numberEdit;
using ui::radio;
using ui::spinButtons;

} // namespace

// Builds the whole dialog but reads no options: the controls hold the defaults given in the build
// methods until FormCreate loads the firm's file. The dialogs argument is moved into dialogs_,
// which the mask, font and colour handlers use later.
TfrmParametry::TfrmParametry(QWidget* owner, ParametryDialogs dialogs)
    : ui::Form(owner)
    , dialogs_(std::move(dialogs))
{
    setObjectName(QStringLiteral("frmParametry"));
    setWindowTitle(QStringLiteral("Parametry programu"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // Every page's tab stays in sight: the dialog is as wide as its tabs.
    PageControl1->setUsesScrollButtons(false);
    // The sheet is created without a parent because addTab hands it to the tab widget, which then
    // owns it. The tabs appear in the order of the calls below.
    const auto page = [this](const char* name, const QString& caption) {
        auto* sheet = named(new QWidget, name);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    tsOgolne = page("tsOgolne", QStringLiteral("Ogólne"));
    tsOgolneCd = page("tsOgolneCd", QStringLiteral("Ogólne (cd.)"));
    tsEtaty = page("tsEtaty", QStringLiteral("Etaty"));
    tsPlatnik = page("tsPlatnik", QStringLiteral("Program Płatnika"));
    tsListy = page("tsListy", QStringLiteral("Listy płatnicze"));
    tsUmowy = page("tsUmowy", QStringLiteral("Umowy"));
    tsPity = page("tsPity", QStringLiteral("PIT-y"));
    tsFilie = page("tsFilie", QStringLiteral("Filie"));
    tsSecret = page("tsSecret", QStringLiteral("Secret page"));
    tsKomunikaty = page("tsKomunikaty", QStringLiteral("Komunikaty"));
    tsEksportXML = page("tsEksportXML", QStringLiteral("Eksport do XML"));
    tsTerminarz = page("tsTerminarz", QStringLiteral("Terminarz"));

    // The build methods put their controls on the sheets created above, so they cannot run
    // earlier. They also come before the connections below: ticking a default box while building
    // then reaches no handler that expects the other controls to exist.
    buildOgolne();
    buildOgolneCd();
    buildEtaty();
    buildPlatnik();
    buildListy();
    buildUmowy();
    buildPity();
    buildSecret();
    buildKomunikaty();
    buildEksportXML();
    buildTerminarz();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));

    // No controls are built for tsFilie, so its tab stays hidden. Hiding a tab keeps its page and
    // index in the widget, which lets indexOf go on finding it.
    PageControl1->setTabVisible(PageControl1->indexOf(tsFilie), false);
    setSecretPageVisible(false);

    connect(btnOK, &QPushButton::clicked, this, &TfrmParametry::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfrmParametry::btnAnulujClick);
    // This reacts to toggled, so it also runs when showOptions changes the box, not only when the
    // user clicks it.
    connect(cbxPrzelewOrginal, &QCheckBox::toggled, this, &TfrmParametry::cbxPrzelewOrginalClick);
    // Not stored and not undone by Cancel: a click is the option at once.
    connect(rdbZwoln1_30, &QRadioButton::toggled, this,
        [](bool checked) { CurrentFirmOptions.rdbZwoln1_30 = checked; });
    connect(chbUjawnijOblczeniaChorobowe, &QCheckBox::toggled, this,
        [](bool checked) { CurrentFirmOptions.chbUjawnijOblczeniaChorobowe = checked; });
    // The "no date" button needs no connection of its own. Choosing it unchecks whichever of the
    // other two was on, and that button's toggled(false) clears its flag; with All on before, All
    // becomes false and Last was false already, which leaves both flags false.
    connect(rdbPrzelewData_All, &QRadioButton::toggled, this,
        [](bool checked) { CurrentFirmOptions.rdbPrzelewData_All = checked; });
    connect(rdbPrzelewData_Last, &QRadioButton::toggled, this,
        [](bool checked) { CurrentFirmOptions.rdbPrzelewData_Last = checked; });
    // These use clicked, which setChecked does not emit. Loading options therefore never runs
    // cbxPityAllClick, which would tick all four form boxes and lose their stored values;
    // showOptions calls applyPitEnabling instead.
    for (QCheckBox* box : {cbxPityAll, cbxPITyDochodRoznica, cbxPityColor})
        connect(box, &QCheckBox::clicked, this, &TfrmParametry::cbxPityAllClick);
    // These use toggled, unlike the boxes above, so that a box ticked in code by cbxPityAllClick
    // greys its name edits as a user's click does. The box is captured because PitKindClick finds
    // the matching edits by its pointer.
    for (QCheckBox* kind : {cbxPit4All, cbxPit8aAll, cbxPit11All, cbxPit40All})
        connect(kind, &QCheckBox::toggled, this, [this, kind] { PitKindClick(kind); });
    connect(cbxUmowyNazwiko, &QCheckBox::toggled, this, &TfrmParametry::cbxUmowyNazwikoClick);
    connect(spnWarWypOkresUp, &QToolButton::clicked, this, [this] { WarWypOkresSpin(1); });
    connect(spnWarWypOkresDown, &QToolButton::clicked, this, [this] { WarWypOkresSpin(-1); });
    connect(
        spnWarWypOkresPolowaUp, &QToolButton::clicked, this, [this] { WarWypOkresPolowaSpin(1); });
    connect(spnWarWypOkresPolowaDown, &QToolButton::clicked, this,
        [this] { WarWypOkresPolowaSpin(-1); });
    // Ties a button to the label that holds its mask. The label pointer is copied into the
    // handler, so buildListy must have filled the members before these calls. The list name only
    // completes the title of the mask dialog.
    const auto maskButton = [this](QPushButton* button, QLabel* mask, const QString& listName) {
        connect(button, &QPushButton::clicked, this,
            [this, mask, listName] { EditListMask(mask, listName); });
    };
    maskButton(spbPodstawowa, szListaPodstawowa, QStringLiteral("PODSTAWOWEJ"));
    maskButton(spbDodatkowe, szListaDodatkowa, QStringLiteral("DODATKOWEJ"));
    maskButton(spbZasilkowe, szListaZasilkowa, QStringLiteral("ZASIŁKOWEJ"));
    maskButton(spbDodatkow, szListaDodatkow, QStringLiteral("DODATKÓW"));
    maskButton(spbPotracen, szListaPotracen, QStringLiteral("POTRĄCEŃ"));
    maskButton(spbZleceniowe, szListaZlecen, QStringLiteral("ZLECEŃ"));
    connect(sbnEksplorator, &QToolButton::clicked, this, &TfrmParametry::sbnEksploratorClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmParametry::SpeedButton1Click);
    // editingFinished comes when the picker loses focus or Enter is pressed, so listeners are not
    // told about every digit or arrow step.
    connect(PayrollsRecalculationsDateLim, &QDateEdit::editingFinished, this,
        &TfrmParametry::PayrollsRecalculationsDateLimExit);
    connect(grdTermPreview, &QTableWidget::cellDoubleClicked, this, &TfrmParametry::TermFontClick);
    connect(miTermFont, &QAction::triggered, this, &TfrmParametry::TermFontClick);
    connect(miTermKolor, &QAction::triggered, this, &TfrmParametry::TermKolorClick);
    // The dialog filters the events of these two edits itself in order to check the number when
    // the focus leaves them; see eventFilter.
    edtPrzelewOffsetBottom->installEventFilter(this);
    edtPrzelewOffsetRight->installEventFilter(this);

    // The form's events are forwarded to the methods of the same names. The lambdas capture this,
    // so they are valid only as long as the dialog is.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // The global is cleared only if it points at this dialog; destroying a second instance leaves
    // the pointer to the first in place.
    onDestroy = [this] {
        if (frmParametry == this)
            frmParametry = nullptr;
    };
}

void TfrmParametry::buildOgolne()
{
    QWidget* p = tsOgolne;
    chbOpcjePonizej20
        = checkBox(p, "chbOpcjePonizej20", QStringLiteral("Firma zatrudnia do 20 osób"));
    chbOpcjeSaFilie
        = checkBox(p, "chbOpcjeSaFilie", QStringLiteral("Firma jest firmą główną filii"));
    // Hidden but not dropped: the stored value still goes through showOptions into the box and
    // back through shownOptions, so saving preserves it. The other hidden or disabled option
    // controls of this dialog work the same way.
    chbOpcjeSaFilie->setHidden(true);
    chbTerminoweOplacaniePodatku = checkBox(p, "chbTerminoweOplacaniePodatku",
        QStringLiteral("Pobieranie wynagrodzenia za terminowe opłacanie podatku (PIT4,8a,8b,40)"));
    chbKwotaNaleznaKasyChorych = checkBox(p, "chbKwotaNaleznaKasyChorych",
        QStringLiteral("Należna kwota dla kasy chorych  (domyślnie odznaczona)"));
    chbKwotaNaleznaKasyChorych->setEnabled(false);
    edtDataBaseRefresh = numberEdit(p, "edtDataBaseRefresh", QStringLiteral("25"));
    rgpSystemEdeklaracji
        = named(new ui::RadioGroup(QStringLiteral("Dane wysyłaj do systemu :"),
                    {QStringLiteral("Testowego"), QStringLiteral("Rzeczywistego")}, 2, p),
            "rgpSystemEdeklaracji");
    // Indexes count from 0, so 1 selects "Rzeczywistego", the real system, until the options are
    // shown.
    rgpSystemEdeklaracji->setItemIndex(1);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(chbOpcjePonizej20);
    layout->addWidget(chbOpcjeSaFilie);
    layout->addWidget(chbTerminoweOplacaniePodatku);
    layout->addWidget(chbKwotaNaleznaKasyChorych);
    layout->addSpacing(8);
    layout->addLayout(editRow(p, QStringLiteral("Odświeżania baz danych co :"), edtDataBaseRefresh,
        QStringLiteral("sekund (domyśnie 25 sekund)")));
    layout->addSpacing(8);
    layout->addWidget(rgpSystemEdeklaracji);
    layout->addStretch();
}

void TfrmParametry::buildOgolneCd()
{
    QWidget* p = tsOgolneCd;
    cbxPrzelewKratki = checkBox(p, "cbxPrzelewKratki",
        QStringLiteral("Numery rachunków bankowych na przelewie wpisywane w jednym ciągu."));
    cbxPrzelewKolor
        = checkBox(p, "cbxPrzelewKolor", QStringLiteral("Drukuj przelewy w odcieniach szarości."));
    cbxZleceniaKosztyNew = checkBox(p, "cbxZleceniaKosztyNew",
        QStringLiteral("Koszty obliczane po odjęciu kwoty na ubezpieczenie społeczne (od 2001 r)"),
        true);
    cbxZleceniaKosztyNew->setEnabled(false);
    cbxZleceniaPrzelewy = checkBox(p, "cbxZleceniaPrzelewy",
        QStringLiteral("Przelewy przesyłane do urzędu skarbowego podatnika"));
    cbxZleceniaPrzelewy->setEnabled(false);
    cbxPrzelewOrginal
        = checkBox(p, "cbxPrzelewOrginal", QStringLiteral("Wydruk na orginale druku przelewu"));

    // The layouts of the pre-printed form choose among themselves only.
    auto* layoutKind = new QWidget(p);
    cbxPrzelewStandardowy
        = radio(layoutKind, "cbxPrzelewStandardowy", QStringLiteral("Standardowe"), true);
    cbxPrzelewUproszczony
        = radio(layoutKind, "cbxPrzelewUproszczony", QStringLiteral("Uproszczone"));
    auto* kindRow = new QHBoxLayout(layoutKind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(cbxPrzelewStandardowy);
    kindRow->addWidget(cbxPrzelewUproszczony);
    kindRow->addStretch();

    edtPrzelewOffsetBottom = numberEdit(p, "edtPrzelewOffsetBottom", QStringLiteral("0"));
    edtPrzelewOffsetRight = numberEdit(p, "edtPrzelewOffsetRight", QStringLiteral("0"));
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(label(p, QStringLiteral("Przesuń w dół o")));
    offsets->addWidget(edtPrzelewOffsetBottom);
    offsets->addWidget(label(p, QStringLiteral("mm")));
    offsets->addSpacing(16);
    offsets->addWidget(label(p, QStringLiteral("Przesuń w prawo o")));
    offsets->addWidget(edtPrzelewOffsetRight);
    offsets->addWidget(label(p, QStringLiteral("mm")));
    offsets->addStretch();

    // Radio buttons exclude each other among those with the same parent. The group box is the
    // parent here, so the number of slips, the date choice and the form layout can each keep one
    // button checked independently.
    auto* sections = new QGroupBox(QStringLiteral("Liczba odcinków przelewu:"), p);
    RadioButton1 = radio(sections, "RadioButton1", QStringLiteral("2 odcinki"), true);
    rdbPrzelewCzteryOdc = radio(sections, "rdbPrzelewCzteryOdc", QStringLiteral("4 odcinki"));
    auto* sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->addWidget(RadioButton1);
    sectionsLayout->addWidget(rdbPrzelewCzteryOdc);
    sectionsLayout->addStretch();

    auto* dates = new QGroupBox(QStringLiteral("Drukowanie daty na przelewach :"), p);
    rdbPrzelewData_brak = radio(dates, "rdbPrzelewData_brak", QStringLiteral("Brak daty"), true);
    rdbPrzelewData_All
        = radio(dates, "rdbPrzelewData_All", QStringLiteral("Data na wszystkich odcinkach"));
    rdbPrzelewData_Last
        = radio(dates, "rdbPrzelewData_Last", QStringLiteral("Data tylko na ostatni odcinku"));
    auto* datesLayout = new QVBoxLayout(dates);
    datesLayout->addWidget(rdbPrzelewData_brak);
    datesLayout->addWidget(rdbPrzelewData_All);
    datesLayout->addWidget(rdbPrzelewData_Last);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sections);
    groups->addWidget(dates, 1);

    auto* personal = new QGroupBox(QStringLiteral("Dane pracownika rejestrowane w systemie:"), p);
    cbxDanePracPrintKrewni = checkBox(personal, "cbxDanePracPrintKrewni",
        QStringLiteral("Wydruk bez danych o krewnych pracownika"));
    (new QVBoxLayout(personal))->addWidget(cbxDanePracPrintKrewni);

    auto* display = new QGroupBox(QStringLiteral(" Wyświetlanie "), p);
    cbxGridDisplyOpt = checkBox(display, "cbxGridDisplyOpt",
        QStringLiteral("Zezwalaj na wybór kolumn w tabeli 'Dokumenty - [ Płace Etatowe ]'"));
    (new QVBoxLayout(display))->addWidget(cbxGridDisplyOpt);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(cbxPrzelewKratki);
    layout->addWidget(cbxPrzelewKolor);
    layout->addWidget(cbxZleceniaKosztyNew);
    layout->addWidget(cbxZleceniaPrzelewy);
    layout->addWidget(cbxPrzelewOrginal);
    auto* original = new QVBoxLayout;
    original->setContentsMargins(24, 0, 0, 0);
    original->addWidget(layoutKind);
    original->addLayout(offsets);
    layout->addLayout(original);
    layout->addLayout(groups);
    layout->addWidget(personal);
    layout->addWidget(display);
    layout->addStretch();
}

void TfrmParametry::buildEtaty()
{
    QWidget* p = tsEtaty;
    auto* leave = new QGroupBox(QStringLiteral(" Urlop wypoczynkowy : "), p);
    rgpIloscMcUrlop = named(new ui::RadioGroup(QStringLiteral("Ilość m-c branych do średniej :"),
                                {QStringLiteral("3"), QStringLiteral("12")}, 2, leave),
        "rgpIloscMcUrlop");
    // Index 0 is the entry "3" and index 1 the entry "12". The option stores the index and not the
    // number of months, so reordering the entries would change the meaning of saved files.
    rgpIloscMcUrlop->setItemIndex(0);
    (new QVBoxLayout(leave))->addWidget(rgpIloscMcUrlop);

    auto* base = new QGroupBox(
        QStringLiteral("Podstawą do wynagrodzenia chorobowego / zasiłków jest :"), p);
    rdbSredniaZ6Mth = radio(base, "rdbSredniaZ6Mth", QStringLiteral("Średnia z 6 miesięcy"), true);
    rdbSredniaZ12Mth = radio(base, "rdbSredniaZ12Mth", QStringLiteral("Średnia z 12 miesięcy"));
    auto* baseLayout = new QHBoxLayout(base);
    baseLayout->addWidget(rdbSredniaZ6Mth);
    baseLayout->addWidget(rdbSredniaZ12Mth);
    baseLayout->addStretch();

    auto* proration = new QGroupBox(
        QStringLiteral("Potrącenie wynagrodzenia przy zwolnieniu (przyjęciu) pracownika :"), p);
    // The captions come from NazwaProporcji, so the wording here follows the one kept with the
    // ProporcjaZwolnienia values.
    rdbZwolnDniPracy
        = radio(proration, "rdbZwolnDniPracy", NazwaProporcji(ProporcjaZwolnienia::DniPracy), true);
    // Has no line in shownOptions: its toggled handler writes the choice to CurrentFirmOptions,
    // and the saved record inherits it because shownOptions starts from a copy of that.
    rdbZwoln1_30 = radio(proration, "rdbZwoln1_30", NazwaProporcji(ProporcjaZwolnienia::Jedna30));
    auto* prorationLayout = new QHBoxLayout(proration);
    prorationLayout->addWidget(rdbZwolnDniPracy);
    prorationLayout->addWidget(rdbZwoln1_30);
    prorationLayout->addStretch();

    auto* sickPay
        = new QGroupBox(QStringLiteral("Definiowalne wynagrodzenie za okres choroby :"), p);
    edtProcentChorobowego = numberEdit(sickPay, "edtProcentChorobowego", QStringLiteral("100"));
    auto* sickPayLayout = new QVBoxLayout(sickPay);
    sickPayLayout->addLayout(editRow(sickPay, QStringLiteral("Procent wynagrodzenia :"),
        edtProcentChorobowego, QStringLiteral("%.")));

    edtIloscDniDoZCh = numberEdit(p, "edtIloscDniDoZCh", QStringLiteral("30"));
    cbxZCH100Odrazu = checkBox(p, "cbxZCH100Odrazu",
        QStringLiteral("Pracownik nabywa od razu prawo do 100 % Zasiłku chorobowego."));
    edtIloscDniDoZ100 = numberEdit(p, "edtIloscDniDoZ100", QStringLiteral("90"));

    auto* report = new QGroupBox(QStringLiteral("Raport z obliczeń chorobowych"), p);
    // Like rdbZwoln1_30, this box is recorded by its signal handler and not by shownOptions.
    chbUjawnijOblczeniaChorobowe = checkBox(report, "chbUjawnijOblczeniaChorobowe",
        QStringLiteral("Zapisz przebieg wyliczenia podstawy chorobowej"));
    (new QVBoxLayout(report))->addWidget(chbUjawnijOblczeniaChorobowe);

    auto* payout = new QGroupBox(QStringLiteral("Kwota do przelewu/wypłaty"), p);
    cbZerujUjemna = checkBox(payout, "cbZerujUjemna", QStringLiteral("Zeruj, jeśli ujemna"), true);
    (new QVBoxLayout(payout))->addWidget(cbZerujUjemna);

    auto* lower = new QHBoxLayout;
    lower->addWidget(report, 1);
    lower->addWidget(payout);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(leave);
    layout->addWidget(base);
    layout->addWidget(proration);
    layout->addWidget(sickPay);
    layout->addLayout(editRow(p, QStringLiteral("Zasiłek Chorobowy po :"), edtIloscDniDoZCh,
        QStringLiteral("dniach choroby.")));
    layout->addWidget(cbxZCH100Odrazu);
    layout->addLayout(editRow(p, QStringLiteral("Zasiłek Chorobowy 100 % po :"), edtIloscDniDoZ100,
        QStringLiteral("dniach choroby.")));
    layout->addLayout(lower);
    layout->addStretch();
}

void TfrmParametry::buildPlatnik()
{
    QWidget* p = tsPlatnik;
    edtZbior = lineEdit(p, "edtZbior", QStringLiteral("C:\\export.kdu"));
    // Read-only, so a user changes the path only through the "..." button and chooseFile;
    // showOptions can still set it from code.
    edtZbior->setReadOnly(true);
    sbnEksplorator = ellipsisButton(p, "sbnEksplorator", QStringLiteral("Wybór katalogu"));
    edtWypadkowe = numberEdit(p, "edtWypadkowe", QStringLiteral("1,62"));
    edtKodPrzekazaniaDRA = numberEdit(p, "edtKodPrzekazaniaDRA", QStringLiteral("3"));
    cbxPlatnikZUSKCHPodst = checkBox(p, "cbxPlatnikZUSKCHPodst",
        QStringLiteral("Jeżeli nie wystarcza podatku na kasę chorych wpisz 0 w podstawie KCH"));
    cbxPlatnikZUSKCHPodst->setEnabled(false);
    cbxPlatnikZUSKCHPodst->setHidden(true);
    RxSpnEd_DRAIII03 = named(new QSpinBox(p), "RxSpnEd_DRAIII03");
    // A spin box pulls a value outside its range to the nearest end, so an option of 12 would be
    // shown, and on OK saved, as 9.
    RxSpnEd_DRAIII03->setRange(0, 9);
    RxSpnEd_DRAIII03->setValue(0);

    auto* file = new QHBoxLayout;
    file->addWidget(edtZbior, 1);
    file->addWidget(sbnEksplorator);

    auto* grid = new QGridLayout;
    grid->addWidget(label(p, QStringLiteral("Wysokość ub. wypadk. :")), 0, 0);
    grid->addWidget(edtWypadkowe, 0, 1);
    grid->addWidget(label(p, QStringLiteral("Kod terminu przekazania deklaracji :")), 1, 0);
    grid->addWidget(edtKodPrzekazaniaDRA, 1, 1);
    grid->addWidget(
        label(p, QStringLiteral("Pole III.03 Wniosek pracodawcy o dofinansowanie :")), 2, 0);
    grid->addWidget(RxSpnEd_DRAIII03, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(
        label(p, QStringLiteral("Lokalizacja pliku *.kdu po eksporcie (kontekst Płatnika) :")));
    layout->addLayout(file);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(cbxPlatnikZUSKCHPodst);
    layout->addStretch();
}

void TfrmParametry::buildListy()
{
    QWidget* p = tsListy;
    auto* grid = new QGridLayout;
    int row = 0;
    // Makes one button and mask label pair per call. The members are passed as references to
    // pointers because the helper creates the widgets and stores them there; row is captured by
    // reference too, so each call lands on the next grid line.
    const auto maskRow = [&](QPushButton*& button, const char* buttonName, const QString& caption,
                             QLabel*& mask, const char* maskName) {
        button = named(new QPushButton(caption, p), buttonName);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 8px;"));
        // The label first shows its own object name as a placeholder; showOptions replaces it with
        // the firm's mask. The label is also where the edited mask is kept until shownOptions
        // reads it.
        mask = named(new QLabel(QLatin1String(maskName), p), maskName);
        // With automatic detection a mask that looks like markup would be rendered as rich text;
        // plain text shows each character as typed.
        mask->setTextFormat(Qt::PlainText);
        mask->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        mask->setAutoFillBackground(true);
        mask->setBackgroundRole(QPalette::Base);
        mask->setMargin(2);
        // Room for twenty wide letters, so that the frame does not shrink to the length of a short
        // mask.
        mask->setMinimumWidth(mask->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 20);
        grid->addWidget(button, row, 0);
        grid->addWidget(mask, row, 1);
        ++row;
    };
    maskRow(spbPodstawowa, "spbPodstawowa", QStringLiteral("Listy podstawowe :"), szListaPodstawowa,
        "szListaPodstawowa");
    maskRow(spbDodatkowe, "spbDodatkowe", QStringLiteral("Listy dodatkowe :"), szListaDodatkowa,
        "szListaDodatkowa");
    maskRow(spbZasilkowe, "spbZasilkowe", QStringLiteral("Listy zasiłkowe :"), szListaZasilkowa,
        "szListaZasilkowa");
    maskRow(spbDodatkow, "spbDodatkow", QStringLiteral("Listy dodatków :"), szListaDodatkow,
        "szListaDodatkow");
    maskRow(spbPotracen, "spbPotracen", QStringLiteral("Listy potrąceń :"), szListaPotracen,
        "szListaPotracen");
    maskRow(spbZleceniowe, "spbZleceniowe", QStringLiteral("Listy zleceniowe :"), szListaZlecen,
        "szListaZlecen");
    grid->setColumnStretch(2, 1);

    cbxListaPlacData
        = checkBox(p, "cbxListaPlacData", QStringLiteral("Drukuj datę na liście płatniczej"));
    cbxListaPlacLp = checkBox(
        p, "cbxListaPlacLp", QStringLiteral("Drukuj liczbę porządkową na liście płatniczej"));

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(cbxListaPlacData);
    layout->addWidget(cbxListaPlacLp);
    layout->addStretch();
}

void TfrmParametry::buildUmowy()
{
    // The contracts page carries a tab widget of its own, with one tab for employment contracts
    // and one for contracts of mandate. The controls below are therefore children of the inner
    // pages, not of tsUmowy.
    pcUmowy = named(new QTabWidget(tsUmowy), "pcUmowy");
    tsUmowaOPrace = named(new QWidget, "tsUmowaOPrace");
    tsUmowyZlecenia = named(new QWidget, "tsUmowyZlecenia");
    pcUmowy->addTab(tsUmowaOPrace, QStringLiteral("Umowa o prace"));
    pcUmowy->addTab(tsUmowyZlecenia, QStringLiteral("Umowy zlecenia"));
    (new QVBoxLayout(tsUmowy))->addWidget(pcUmowy);

    QWidget* p = tsUmowaOPrace;
    edtUmowyMiejsce = lineEdit(p, "edtUmowyMiejsce", QStringLiteral("edtUmowyMiejsce"));
    cbxUmowyNazwiko = checkBox(p, "cbxUmowyNazwiko",
        QStringLiteral("Pole osoba zawierająca umowę wypełniane danymi aktualnego użytkownika"));
    edtUmowyNazwisko = lineEdit(p, "edtUmowyNazwisko", QStringLiteral("edtUmowyNazwisko"));
    edtUmowySadPracy = lineEdit(p, "edtUmowySadPracy", QStringLiteral("edtUmowySadPracy"));
    edtWarWypOkres = numberEdit(p, "edtWarWypOkres", QStringLiteral("14"));
    edtWarWypOkresPolowa = numberEdit(p, "edtWarWypOkresPolowa", QStringLiteral("7"));
    chbDataRozpoczecia
        = checkBox(p, "chbDataRozpoczecia", QStringLiteral("Drukuj datę rozpoczęcia pracy "));
    chbDataRozpoczecia->setHidden(true);

    // Places an edit, its pair of spin buttons and the unit "dni." on one line. The returned
    // layout has no parent yet; the grid takes it over in addLayout.
    const auto periodRow = [p](QLineEdit* edit, QWidget* spin) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(edit);
        row->addWidget(spin);
        row->addSpacing(4);
        row->addWidget(label(p, QStringLiteral("dni.")));
        row->addStretch();
        return row;
    };

    auto* grid = new QGridLayout(p);
    grid->addWidget(label(p, QStringLiteral("Miejsce wystawiania umów o pracę :")), 0, 0);
    grid->addWidget(edtUmowyMiejsce, 0, 1);
    grid->addWidget(cbxUmowyNazwiko, 1, 0, 1, 2);
    grid->addWidget(label(p, QStringLiteral("Imię Nazwisko osoby zawierającej umowę :")), 2, 0);
    grid->addWidget(edtUmowyNazwisko, 2, 1);
    grid->addWidget(label(p, QStringLiteral("Sąd Rejonowy / Sąd Pracy w :")), 3, 0);
    grid->addWidget(edtUmowySadPracy, 3, 1);
    grid->addWidget(label(p, QStringLiteral("Okres wypowiedzenia :")), 4, 0);
    grid->addLayout(periodRow(edtWarWypOkres,
                        spinButtons(p, spnWarWypOkresUp, spnWarWypOkresDown, "spnWarWypOkresUp",
                            "spnWarWypOkresDown")),
        4, 1);
    grid->addWidget(label(p, QStringLiteral("Połowa okr. wypowiedzenia :")), 5, 0);
    grid->addLayout(periodRow(edtWarWypOkresPolowa,
                        spinButtons(p, spnWarWypOkresPolowaUp, spnWarWypOkresPolowaDown,
                            "spnWarWypOkresPolowaUp", "spnWarWypOkresPolowaDown")),
        5, 1);
    grid->addWidget(chbDataRozpoczecia, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The empty row 7 takes up spare height, which keeps rows 0 to 6 together at the top.
    grid->setRowStretch(7, 1);

    QWidget* z = tsUmowyZlecenia;
    edtUZPersonA = lineEdit(z, "edtUZPersonA");
    edtUZPersonB = lineEdit(z, "edtUZPersonB");
    auto* persons = new QGridLayout;
    // The ampersand only works as a keyboard shortcut through the buddy: Alt+A puts the focus in
    // the first edit and Alt+B, set below, in the second.
    auto* a = new QLabel(QStringLiteral("&a"), z);
    a->setBuddy(edtUZPersonA);
    auto* b = new QLabel(QStringLiteral("&b"), z);
    b->setBuddy(edtUZPersonB);
    persons->addWidget(a, 0, 0);
    persons->addWidget(edtUZPersonA, 0, 1);
    persons->addWidget(b, 1, 0);
    persons->addWidget(edtUZPersonB, 1, 1);
    auto* zLayout = new QVBoxLayout(z);
    zLayout->addWidget(
        label(z, QStringLiteral("Imiona i nazwiska osób zawierających umowę w imieniu firmy :")));
    zLayout->addLayout(persons);
    zLayout->addStretch();
}

void TfrmParametry::buildPity()
{
    QWidget* p = tsPity;
    cbxPityAll = checkBox(p, "cbxPityAll",
        QStringLiteral("Deklaracje PIT wypełniane nazwiskiem aktualnego użytkownika"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Builds one line per PIT form: a box, a surname edit and a first-name edit, stored through
    // references to the member pointers. A new form also needs a branch in PitKindClick and a
    // place in the two lists of boxes, in the constructor and in applyPitEnabling.
    const auto kindRow
        = [&](QCheckBox*& kind, const char* kindName, const QString& form, QLineEdit*& surname,
              const char* surnameName, QLineEdit*& name, const char* nameName) {
              kind = checkBox(p, kindName,
                  form + QStringLiteral(" Wypełniony nazwiskiem aktualnego użytkownika"));
              // Tag 1 marks the boxes that depend on cbxPityAll. applyPitEnabling and
              // cbxPityAllClick look for this value among all children of the page, so a box
              // without it would be skipped. The edits carry 2 and are left alone by those loops.
              kind->setProperty("Tag", 1);
              surname = lineEdit(p, surnameName);
              surname->setPlaceholderText(QStringLiteral("Nazwisko"));
              surname->setProperty("Tag", 2);
              name = lineEdit(p, nameName);
              name->setPlaceholderText(QStringLiteral("Imię"));
              name->setProperty("Tag", 2);
              grid->addWidget(kind, row, 0);
              grid->addWidget(surname, row, 1);
              grid->addWidget(name, row, 2);
              ++row;
          };
    kindRow(cbxPit4All, "cbxPit4All", QStringLiteral("PIT 4"), edtPit4Nazwisko, "edtPit4Nazwisko",
        edtPit4Imie, "edtPit4Imie");
    kindRow(cbxPit8aAll, "cbxPit8aAll", QStringLiteral("PIT 8a"), edtPit8aNazwisko,
        "edtPit8aNazwisko", edtPit8aImie, "edtPit8aImie");
    kindRow(cbxPit11All, "cbxPit11All", QStringLiteral("PIT 11"), edtPit11Nazwisko,
        "edtPit11Nazwisko", edtPit11Imie, "edtPit11Imie");
    kindRow(cbxPit40All, "cbxPit40All", QStringLiteral("PIT 40"), edtPit40Nazwisko,
        "edtPit40Nazwisko", edtPit40Imie, "edtPit40Imie");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    cbxPITyDochodRoznica = checkBox(p, "cbxPITyDochodRoznica",
        QStringLiteral("Dochód stanowiący podstawę opodatkowania - różnica przychodu i składek"));
    cbxPityColor = checkBox(
        p, "cbxPityColor", QStringLiteral("Deklaracje PIT drukowane w odcieniach szarości."));
    cbFontSize = named(new QComboBox(p), "cbFontSize");
    // Gives six entries, "+0" to "+5", so the index of an entry equals its number. The index is
    // what the options store.
    for (int i = 0; i <= 5; ++i)
        cbFontSize->addItem(QStringLiteral("+%1").arg(i));
    cbFontSize->setCurrentIndex(0);
    cbFontSize->setHidden(true);
    cbxEnlargeFont
        = checkBox(p, "cbxEnlargeFont", QStringLiteral("Zwiększ czcionkę pól kwotowch."));

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(cbxPityAll);
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(cbxPITyDochodRoznica);
    layout->addWidget(cbxPityColor);
    layout->addWidget(cbxEnlargeFont);
    layout->addWidget(cbFontSize);
    layout->addStretch();
}

void TfrmParametry::buildSecret()
{
    QWidget* p = tsSecret;
    lblWersjaInI = named(label(p, QStringLiteral("Wersja ini :")), "lblWersjaInI");
    // Shows the version that this program writes, next to the one read from the file in
    // lblWersjaInI. btnOKClick copies the first over the second when saving.
    lblWpisanaWartosc = named(label(p, FirmOptions::WrittenVersion), "lblWpisanaWartosc");
    edPathToPlatnik2 = lineEdit(p, "edPathToPlatnik2", QStringLiteral("p2.exe"));
    dataZaokralania = lineEdit(p, "dataZaokralania", QStringLiteral("2006-01-01"));
    dataZaokralania->setMaximumWidth(
        dataZaokralania->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00000")) + 12);

    auto* fgsp = new QGroupBox(QStringLiteral("Zmiana FGŚP"), p);
    // Makes a date picker inside the group box. A valid date before the minimum is raised to it,
    // and setDate ignores an invalid one, so the picker always holds a real date.
    const auto datePicker = [fgsp](const char* name, const QDate& date) {
        auto* picker = named(new QDateEdit(date, fgsp), name);
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        picker->setCalendarPopup(true);
        picker->setMinimumDate(QDate(1899, 12, 30));
        return picker;
    };
    PayrollsDateFrom = datePicker("PayrollsDateFrom", QDate(2006, 1, 1));
    PayrollsRecalculationsDateLim
        = datePicker("PayrollsRecalculationsDateLim", QDate(2006, 12, 31));
    OldZUFFGSp = numberEdit(fgsp, "OldZUFFGSp", QStringLiteral("0.15"));
    NewZUFFGSp = numberEdit(fgsp, "NewZUFFGSp", QStringLiteral("0.10"));
    auto* fgspGrid = new QGridLayout(fgsp);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Listy wystawione od dnia")), 0, 0);
    fgspGrid->addWidget(PayrollsDateFrom, 0, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Data do aktywności opcji w menu")), 1, 0);
    fgspGrid->addWidget(PayrollsRecalculationsDateLim, 1, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Stary FGŚP")), 2, 0);
    fgspGrid->addWidget(OldZUFFGSp, 2, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Nowy FGŚP")), 3, 0);
    fgspGrid->addWidget(NewZUFFGSp, 3, 1);
    fgspGrid->setColumnStretch(2, 1);

    auto* version = new QHBoxLayout;
    version->addWidget(label(p, QStringLiteral("Wersja pliku / programu :")));
    version->addWidget(lblWersjaInI);
    version->addWidget(lblWpisanaWartosc);
    version->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(label(p, QStringLiteral("Program Płatnik :")), 0, 0);
    grid->addWidget(edPathToPlatnik2, 0, 1);
    grid->addWidget(label(p, QStringLiteral("Data zmiany zaokrągleń :")), 1, 0);
    grid->addWidget(dataZaokralania, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(version);
    layout->addLayout(grid);
    layout->addWidget(fgsp);
    layout->addStretch();
}

void TfrmParametry::buildKomunikaty()
{
    auto* group = new QGroupBox(QStringLiteral("Wyświetlaj komunikaty o:"), tsKomunikaty);
    chbxPIT40Info = checkBox(group, "chbxPIT40Info", QStringLiteral("Ostrzeżenie PIT - 40"), true);
    // The box cannot be changed by the user; the value loaded from the options is shown and saved
    // unchanged.
    chbxPIT40Info->setEnabled(false);
    (new QVBoxLayout(group))->addWidget(chbxPIT40Info);
    auto* layout = new QVBoxLayout(tsKomunikaty);
    layout->addWidget(group);
    layout->addStretch();
}

void TfrmParametry::buildEksportXML()
{
    auto* group = new QGroupBox(QStringLiteral(" Lista płac i rachunki: "), tsEksportXML);
    edXMLListaPlac = lineEdit(group, "edXMLListaPlac", QStringLiteral("C:\\export.xml"));
    // As with edtZbior, the path is changed through the button beside it and not by typing.
    edXMLListaPlac->setReadOnly(true);
    SpeedButton1 = ellipsisButton(group, "SpeedButton1", QStringLiteral("Wybór pliku"));
    auto* row = new QHBoxLayout;
    row->addWidget(edXMLListaPlac, 1);
    row->addWidget(SpeedButton1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(label(group, QStringLiteral("Ścieżka i nazwa pliku exportu :")));
    groupLayout->addLayout(row);
    auto* layout = new QVBoxLayout(tsEksportXML);
    layout->addWidget(group);
    layout->addStretch();
}

void TfrmParametry::buildTerminarz()
{
    QWidget* p = tsTerminarz;
    rxSpinTermDays = named(new QSpinBox(p), "rxSpinTermDays");
    // The range is set before the value because a new spin box allows only 0 to 99. Loaded options
    // are held to it too: 50000 would be shown as 43000 and saved as such on OK.
    rxSpinTermDays->setRange(1, 43000);
    rxSpinTermDays->setValue(30);
    cbxTermViewer = checkBox(
        p, "cbxTermViewer", QStringLiteral("Wyróżniaj w oknie przeglądania terminów"), true);
    cbxTermEditor
        = checkBox(p, "cbxTermEditor", QStringLiteral("Wyróżniaj w oknie edycji terminów"), true);

    // These three edits are never seen. Each serves as storage for one term style: its font is the
    // font and its text colour the colour. setTermFont and termFontOf are the way in and out.
    termNorm = lineEdit(p, "termNorm");
    termSoon = lineEdit(p, "termSoon");
    termAfter = lineEdit(p, "termAfter");
    // termHolder returns the edits created just above, so the loop cannot come before them. The
    // numbers 0, 1 and 2 stand for the normal, soon and overdue styles and match the rows of the
    // preview.
    for (int rodzaj = 0; rodzaj < 3; ++rodzaj)
        setTermFont(termHolder(rodzaj), FirmOptions::DesignTermFont(rodzaj));
    for (QLineEdit* holder : {termNorm, termSoon, termAfter})
        holder->setHidden(true);

    grdTermPreview = named(new QTableWidget(3, 5, p), "grdTermPreview");
    grdTermPreview->setHorizontalHeaderLabels({QStringLiteral("LP"), QStringLiteral("DATA TERM."),
        QStringLiteral("OPIS"), QStringLiteral("IMIĘ"), QStringLiteral("NAZWISKO")});
    grdTermPreview->verticalHeader()->setVisible(false);
    grdTermPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTermPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTermPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTermPreview->horizontalHeader()->setStretchLastSection(true);
    grdTermPreview->setColumnWidth(0, 40);
    grdTermPreview->setColumnWidth(1, 100);
    grdTermPreview->setColumnWidth(2, 130);
    grdTermPreview->setColumnWidth(3, 90);
    grdTermPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTermPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are switched off, so the table is given the height of its header and three
    // rows; anything less would leave a row out of reach.
    grdTermPreview->setFixedHeight(grdTermPreview->horizontalHeader()->sizeHint().height()
        + 3 * grdTermPreview->verticalHeader()->defaultSectionSize() + 4);

    pmTermPreview = named(new QMenu(grdTermPreview), "pmTermPreview");
    miTermFont = pmTermPreview->addAction(QStringLiteral("&Font"));
    miTermFont->setObjectName(QStringLiteral("miTermFont"));
    // Together with the widget context set below, this key works only while the table has the
    // focus. Ctrl+C, used for the colour, therefore still copies text in the dialog's edits.
    miTermFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    miTermKolor = pmTermPreview->addAction(QStringLiteral("&Kolor"));
    miTermKolor->setObjectName(QStringLiteral("miTermKolor"));
    miTermKolor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction* action : {miTermFont, miTermKolor}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        // A shortcut with widget context belongs to the widgets that hold the action. Being in the
        // menu alone would not make the key work in the table.
        grdTermPreview->addAction(action);
    }
    // Makes a right click emit the signal handled below instead of opening a built-in menu. For a
    // scrolling view the position is relative to the viewport, hence the mapping through
    // viewport() and not through the table.
    grdTermPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTermPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmTermPreview->popup(grdTermPreview->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(
        editRow(p, QStringLiteral("Bliski termin - termin przypadający w ciągu najbliższych"),
            rxSpinTermDays, QStringLiteral("dni")));
    layout->addWidget(cbxTermViewer);
    layout->addWidget(cbxTermEditor);
    layout->addSpacing(8);
    layout->addWidget(grdTermPreview);
    layout->addWidget(termNorm);
    layout->addWidget(termSoon);
    layout->addWidget(termAfter);
    layout->addStretch();
}

// Asks FirmOptions for the name, so the dialog and the load and save code agree on the file for
// the current FirmDbPath.
QString TfrmParametry::FirmIniFileName() const
{
    return FirmOptions::FileName(FirmDbPath);
}

// Reads the firm's file into CurrentFirmOptions, refreshes all pages and reports what went wrong.
// It replaces whatever was typed, which is why Cancel and the reload offer use it. Errors lead to
// messages, not to a return value.
void TfrmParametry::LoadFirmIni()
{
    const FirmOptionsLoad load = CurrentFirmOptions.load(FirmDbPath);
    // Runs before the messages and regardless of load.error, so the controls behind a message box
    // already show the values now in force.
    showOptions(CurrentFirmOptions);
    if (!load.error.isEmpty())
        ShowError(load.error
            + QStringLiteral("\r\rParametry firmy nie zostały odczytane. Proszę zdefiniować "
                             "opcje lub zatwierdzić domyślne wartości."));
    // Two separate kinds of trouble share one warning: lines that could not be read are skipped,
    // and wrong values are replaced by defaults. Either part is left out of the text when its list
    // is empty.
    if (!load.damagedLines.isEmpty() || !load.wrongValues.isEmpty()) {
        QString text = QStringLiteral("Plik parametrów firmy\r%1\r").arg(load.fileName);
        if (!load.damagedLines.isEmpty())
            text += QStringLiteral("jest uszkodzony; pominięto wiersze: %1.\r")
                        .arg(DamagedLinesText(load.damagedLines));
        if (!load.wrongValues.isEmpty())
            text += QStringLiteral("zawiera błędne wartości, w ich miejsce przyjęto "
                                   "wartości domyślne:\r")
                + load.wrongValues.join(u'\r') + u'\r';
        text += QStringLiteral("\rProszę sprawdzić parametry dla tej firmy.\rParametry "
                               "firmy można zmienić Administrator | Parametry firmy");
        ShowWarning(text);
    }
    // FormShow disables Cancel while the options still need confirming. When the file could be
    // read, Cancel has something to return to, so it is allowed again although mustShow is still
    // set.
    if (load.read && CurrentFirmOptions.mustShow)
        btnAnuluj->setEnabled(true);
    // The extra page appears only if the firm's folder contains this file. The test is made at
    // each load, and an empty path skips the search.
    setSecretPageVisible(!FirmDbPath.isEmpty()
        && !FindFirmFile(FirmDbPath, QStringLiteral("ShowSecretPage.ala")).isEmpty());
}

// Collects the controls and writes the file, with three outcomes. On success CurrentFirmOptions
// takes the new values. If the file was changed elsewhere it is left as it was, so the user can
// still choose. After another failure the new values are kept in memory. Both failures are thrown
// on to btnOKClick, which tells the user.
void TfrmParametry::SaveFirmIni()
{
    // Works on a local copy, so that a rejected save does not leave the shared options half
    // changed.
    FirmOptions options = shownOptions();
    try {
        options.save(FirmDbPath);
    } catch (const FirmOptionsChangedError&) {
        // This handler has to stand before the general one, which would otherwise put the refused
        // values into CurrentFirmOptions.
        throw;
    } catch (...) {
        // Confirmed though not written: the options hold until the program ends.
        CurrentFirmOptions = options;
        throw;
    }
    CurrentFirmOptions = options;
}

// Copies a record into the controls. For a choice between radio buttons it checks the wanted one,
// and the group unchecks the rest; unchecking a button directly would not select another. Setting
// controls also fires the toggled handlers, including the four that write to CurrentFirmOptions. A
// new option needs a line here and one in shownOptions.
void TfrmParametry::showOptions(const FirmOptions& o)
{
    chbOpcjePonizej20->setChecked(o.chbOpcjePonizej20);
    chbOpcjeSaFilie->setChecked(o.chbOpcjeSaFilie);
    chbTerminoweOplacaniePodatku->setChecked(o.chbTerminoweOplacaniePodatku);
    chbKwotaNaleznaKasyChorych->setChecked(o.chbKwotaNaleznaKasyChorych);
    edtDataBaseRefresh->setText(o.edtDataBaseRefresh);
    rgpSystemEdeklaracji->setItemIndex(o.rgpSystemEdeklaracji);

    cbxPrzelewKratki->setChecked(o.cbxPrzelewKratki);
    cbxPrzelewKolor->setChecked(o.cbxPrzelewKolor);
    cbxZleceniaKosztyNew->setChecked(o.cbxZleceniaKosztyNew);
    cbxZleceniaPrzelewy->setChecked(o.cbxZleceniaPrzelewy);
    cbxPrzelewOrginal->setChecked(o.cbxPrzelewOrginal);
    (o.rdbPrzelewCzteryOdc ? rdbPrzelewCzteryOdc : RadioButton1)->setChecked(true);
    // Offsets are shown as stored text, with no number check at this point; the check happens when
    // the focus leaves the edit.
    edtPrzelewOffsetBottom->setText(o.edtPrzelewOffsetBottom);
    edtPrzelewOffsetRight->setText(o.edtPrzelewOffsetRight);
    (o.cbxPrzelewStandardowy ? cbxPrzelewStandardowy : cbxPrzelewUproszczony)->setChecked(true);
    cbxDanePracPrintKrewni->setChecked(o.cbxDanePracPrintKrewni);
    cbxGridDisplyOpt->setChecked(o.cbxGridDisplyOpt);

    rgpIloscMcUrlop->setItemIndex(o.rgpIloscMcUrlop);
    (o.rdbSredniaZ12Mth ? rdbSredniaZ12Mth : rdbSredniaZ6Mth)->setChecked(true);
    (o.rdbZwoln1_30 ? rdbZwoln1_30 : rdbZwolnDniPracy)->setChecked(true);
    // If this changes the box, the handler writes the value to CurrentFirmOptions at once, even
    // when o is only a copy, as it is in FormShow.
    chbUjawnijOblczeniaChorobowe->setChecked(o.chbUjawnijOblczeniaChorobowe);
    (o.rdbPrzelewData_All           ? rdbPrzelewData_All
            : o.rdbPrzelewData_Last ? rdbPrzelewData_Last
                                    : rdbPrzelewData_brak)
        ->setChecked(true);
    edtProcentChorobowego->setText(o.edtProcentChorobowego);
    edtIloscDniDoZCh->setText(o.edtIloscDniDoZCh);
    cbxZCH100Odrazu->setChecked(o.cbxZCH100Odrazu);
    edtIloscDniDoZ100->setText(o.edtIloscDniDoZ100);
    cbZerujUjemna->setChecked(o.cbZerujUjemna);

    edtZbior->setText(o.edtZbior);
    edtWypadkowe->setText(o.edtWypadkowe);
    edtKodPrzekazaniaDRA->setText(o.edtKodPrzekazaniaDRA);
    cbxPlatnikZUSKCHPodst->setChecked(o.cbxPlatnikZUSKCHPodst);
    RxSpnEd_DRAIII03->setValue(o.RxSpnEd_DRAIII03);

    szListaPodstawowa->setText(o.szListaPodstawowa);
    szListaDodatkowa->setText(o.szListaDodatkowa);
    szListaZasilkowa->setText(o.szListaZasilkowa);
    szListaDodatkow->setText(o.szListaDodatkow);
    szListaPotracen->setText(o.szListaPotracen);
    szListaZlecen->setText(o.szListaZlecen);
    cbxListaPlacData->setChecked(o.cbxListaPlacData);
    cbxListaPlacLp->setChecked(o.cbxListaPlacLp);

    edtUmowyMiejsce->setText(o.edtUmowyMiejsce);
    cbxUmowyNazwiko->setChecked(o.cbxUmowyNazwiko);
    edtUmowyNazwisko->setText(o.edtUmowyNazwisko);
    edtUmowySadPracy->setText(o.edtUmowySadPracy);
    edtWarWypOkres->setText(o.edtWarWypOkres);
    edtWarWypOkresPolowa->setText(o.edtWarWypOkresPolowa);
    chbDataRozpoczecia->setChecked(o.chbDataRozpoczecia);
    edtUZPersonA->setText(o.edtUZPersonA);
    edtUZPersonB->setText(o.edtUZPersonB);

    cbxPityAll->setChecked(o.cbxPityAll);
    cbxPit4All->setChecked(o.cbxPit4All);
    edtPit4Nazwisko->setText(o.edtPit4Nazwisko);
    edtPit4Imie->setText(o.edtPit4Imie);
    cbxPit8aAll->setChecked(o.cbxPit8aAll);
    edtPit8aNazwisko->setText(o.edtPit8aNazwisko);
    edtPit8aImie->setText(o.edtPit8aImie);
    cbxPit11All->setChecked(o.cbxPit11All);
    edtPit11Nazwisko->setText(o.edtPit11Nazwisko);
    edtPit11Imie->setText(o.edtPit11Imie);
    cbxPit40All->setChecked(o.cbxPit40All);
    edtPit40Nazwisko->setText(o.edtPit40Nazwisko);
    edtPit40Imie->setText(o.edtPit40Imie);
    cbxPITyDochodRoznica->setChecked(o.cbxPITyDochodRoznica);
    cbxPityColor->setChecked(o.cbxPityColor);
    cbFontSize->setCurrentIndex(o.cbFontSize);
    cbxEnlargeFont->setChecked(o.cbxEnlargeFont);

    lblWersjaInI->setText(o.lblWersjaInI);
    edPathToPlatnik2->setText(o.edPathToPlatnik2);
    dataZaokralania->setText(o.dataZaokralania);
    // setDate ignores an invalid date, in which case the picker keeps the date it had before.
    PayrollsDateFrom->setDate(o.PayrollsDateFrom);
    PayrollsRecalculationsDateLim->setDate(o.PayrollsRecalculationsDateLim);
    OldZUFFGSp->setText(o.OldZUFFGSp);
    NewZUFFGSp->setText(o.NewZUFFGSp);

    chbxPIT40Info->setChecked(o.chbxPIT40Info);
    edXMLListaPlac->setText(o.edXMLListaPlac);

    rxSpinTermDays->setValue(o.rxSpinTermDays);
    cbxTermViewer->setChecked(o.cbxTermViewer);
    cbxTermEditor->setChecked(o.cbxTermEditor);
    // Fills the hidden edits; the visible table changes only with the RepaintTermPreview call at
    // the end.
    setTermFont(termNorm, o.termNorm);
    setTermFont(termSoon, o.termSoon);
    setTermFont(termAfter, o.termAfter);

    // toggled fires only on a real change. A box that is already unchecked and is loaded as
    // unchecked sends nothing, so its dependent controls would keep their old state. These calls
    // bring the enabled and grey states in line whatever was loaded.
    cbxPrzelewOrginalClick();
    applyPitEnabling();
    cbxUmowyNazwikoClick();
    RepaintTermPreview();
}

// The counterpart of showOptions: reads the controls into a record without checking them.
// validateBeforeSave must have run first if the percentage, accident rate and DRA code are to be
// in normal form.
FirmOptions TfrmParametry::shownOptions() const
{
    // Starting from the current options keeps the fields that are not read below, such as
    // mustShow, the 1/30 proration, the sick-pay report and the transfer dates. Starting from an
    // empty record would reset them at each save.
    FirmOptions o = CurrentFirmOptions;
    o.chbOpcjePonizej20 = chbOpcjePonizej20->isChecked();
    o.chbOpcjeSaFilie = chbOpcjeSaFilie->isChecked();
    o.chbTerminoweOplacaniePodatku = chbTerminoweOplacaniePodatku->isChecked();
    o.chbKwotaNaleznaKasyChorych = chbKwotaNaleznaKasyChorych->isChecked();
    o.edtDataBaseRefresh = edtDataBaseRefresh->text();
    o.rgpSystemEdeklaracji = rgpSystemEdeklaracji->itemIndex();

    o.cbxPrzelewKratki = cbxPrzelewKratki->isChecked();
    o.cbxPrzelewKolor = cbxPrzelewKolor->isChecked();
    o.cbxZleceniaKosztyNew = cbxZleceniaKosztyNew->isChecked();
    o.cbxZleceniaPrzelewy = cbxZleceniaPrzelewy->isChecked();
    o.cbxPrzelewOrginal = cbxPrzelewOrginal->isChecked();
    // One flag is enough for the pair: false means RadioButton1, the two-slip choice.
    o.rdbPrzelewCzteryOdc = rdbPrzelewCzteryOdc->isChecked();
    o.edtPrzelewOffsetBottom = edtPrzelewOffsetBottom->text();
    o.edtPrzelewOffsetRight = edtPrzelewOffsetRight->text();
    o.cbxPrzelewStandardowy = cbxPrzelewStandardowy->isChecked();
    o.cbxDanePracPrintKrewni = cbxDanePracPrintKrewni->isChecked();
    o.cbxGridDisplyOpt = cbxGridDisplyOpt->isChecked();

    o.rgpIloscMcUrlop = rgpIloscMcUrlop->itemIndex();
    o.rdbSredniaZ12Mth = rdbSredniaZ12Mth->isChecked();
    o.edtProcentChorobowego = edtProcentChorobowego->text();
    o.edtIloscDniDoZCh = edtIloscDniDoZCh->text();
    o.cbxZCH100Odrazu = cbxZCH100Odrazu->isChecked();
    o.edtIloscDniDoZ100 = edtIloscDniDoZ100->text();
    o.cbZerujUjemna = cbZerujUjemna->isChecked();

    o.edtZbior = edtZbior->text();
    o.edtWypadkowe = edtWypadkowe->text();
    o.edtKodPrzekazaniaDRA = edtKodPrzekazaniaDRA->text();
    o.cbxPlatnikZUSKCHPodst = cbxPlatnikZUSKCHPodst->isChecked();
    o.RxSpnEd_DRAIII03 = RxSpnEd_DRAIII03->value();

    o.szListaPodstawowa = szListaPodstawowa->text();
    o.szListaDodatkowa = szListaDodatkowa->text();
    o.szListaZasilkowa = szListaZasilkowa->text();
    o.szListaDodatkow = szListaDodatkow->text();
    o.szListaPotracen = szListaPotracen->text();
    o.szListaZlecen = szListaZlecen->text();
    o.cbxListaPlacData = cbxListaPlacData->isChecked();
    o.cbxListaPlacLp = cbxListaPlacLp->isChecked();

    o.edtUmowyMiejsce = edtUmowyMiejsce->text();
    o.cbxUmowyNazwiko = cbxUmowyNazwiko->isChecked();
    o.edtUmowyNazwisko = edtUmowyNazwisko->text();
    o.edtUmowySadPracy = edtUmowySadPracy->text();
    o.edtWarWypOkres = edtWarWypOkres->text();
    o.edtWarWypOkresPolowa = edtWarWypOkresPolowa->text();
    o.chbDataRozpoczecia = chbDataRozpoczecia->isChecked();
    o.edtUZPersonA = edtUZPersonA->text();
    o.edtUZPersonB = edtUZPersonB->text();

    o.cbxPityAll = cbxPityAll->isChecked();
    o.cbxPit4All = cbxPit4All->isChecked();
    o.edtPit4Nazwisko = edtPit4Nazwisko->text();
    o.edtPit4Imie = edtPit4Imie->text();
    o.cbxPit8aAll = cbxPit8aAll->isChecked();
    o.edtPit8aNazwisko = edtPit8aNazwisko->text();
    o.edtPit8aImie = edtPit8aImie->text();
    o.cbxPit11All = cbxPit11All->isChecked();
    o.edtPit11Nazwisko = edtPit11Nazwisko->text();
    o.edtPit11Imie = edtPit11Imie->text();
    o.cbxPit40All = cbxPit40All->isChecked();
    o.edtPit40Nazwisko = edtPit40Nazwisko->text();
    o.edtPit40Imie = edtPit40Imie->text();
    o.cbxPITyDochodRoznica = cbxPITyDochodRoznica->isChecked();
    o.cbxPityColor = cbxPityColor->isChecked();
    o.cbFontSize = cbFontSize->currentIndex();
    o.cbxEnlargeFont = cbxEnlargeFont->isChecked();

    // The stored version comes from the label, which btnOKClick has just set to the version this
    // program writes.
    o.lblWersjaInI = lblWersjaInI->text();
    o.edPathToPlatnik2 = edPathToPlatnik2->text();
    o.dataZaokralania = dataZaokralania->text();
    o.PayrollsDateFrom = PayrollsDateFrom->date();
    o.PayrollsRecalculationsDateLim = PayrollsRecalculationsDateLim->date();
    o.OldZUFFGSp = OldZUFFGSp->text();
    o.NewZUFFGSp = NewZUFFGSp->text();

    o.chbxPIT40Info = chbxPIT40Info->isChecked();
    o.edXMLListaPlac = edXMLListaPlac->text();

    o.rxSpinTermDays = rxSpinTermDays->value();
    o.cbxTermViewer = cbxTermViewer->isChecked();
    o.cbxTermEditor = cbxTermEditor->isChecked();
    // Takes the unmapped font from the hidden edit. The preview cells hold the result of
    // ui::mapFont and would be the wrong source.
    o.termNorm = termFontOf(termNorm);
    o.termSoon = termFontOf(termSoon);
    o.termAfter = termFontOf(termAfter);
    return o;
}

void TfrmParametry::setSecretPageVisible(bool visible)
{
    PageControl1->setTabVisible(PageControl1->indexOf(tsSecret), visible);
}

// Prepares the dialog once its controls exist. The load comes before FillTermPreview because the
// sample dates use rxSpinTermDays. The repaint inside the load finds no cells yet and does
// nothing, so FillTermPreview paints again itself.
void TfrmParametry::FormCreate()
{
    PageControl1->setTabVisible(PageControl1->indexOf(tsFilie), false);
    setSecretPageVisible(false);
    LoadFirmIni();
    FillTermPreview();
}

// Starts each showing on the first page with the options held in memory, without reading the file.
// Text left in the controls from an earlier showing is overwritten.
void TfrmParametry::FormShow()
{
    PageControl1->setCurrentWidget(tsOgolne);
    // A copy, so that upgrade() below changes what is proposed to the user and not the options in
    // force; they take over the proposal when it is confirmed with OK.
    FirmOptions shown = CurrentFirmOptions;
    if (shown.mustShow) {
        ShowInformation(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane lub uległy "
                                       "zmianie.\rProszę zdefiniować opcje lub zatwierdzić "
                                       "domyślne wartości."));
        shown.upgrade();
        // Options that are undefined or outdated have to be confirmed, so there is nothing for
        // Cancel to go back to. A successful OK or a reload that could read the file enables the
        // button again.
        btnAnuluj->setEnabled(false);
    }
    showOptions(shown);
}

// Checks the three values that must be numbers and stops at the first bad one with a message and
// false. Good values are written back in standard form, so a field checked before the failing one
// may already have been rewritten.
bool TfrmParametry::validateBeforeSave()
{
    try {
        // Parsing and formatting again gives the text one uniform spelling before shownOptions
        // copies it. If parsing throws, setText is not reached and the user's text stays for
        // correction.
        edtProcentChorobowego->setText(
            sys::floatToStr(sys::parseDecimal(edtProcentChorobowego->text())));
    } catch (const sys::Error&) {
        ShowInformation(QStringLiteral("Błędna wartość współczynnika wynagrodzenia chorobowego"));
        return false;
    }
    const auto onPlatnik = [this](QLineEdit* edit) {
        // The page has to be switched first: an edit on a page that is not showing counts as
        // invisible, and the test below would then leave the focus where it was.
        PageControl1->setCurrentWidget(tsPlatnik);
        if (edit->isEnabled() && edit->isVisible())
            edit->setFocus();
    };
    try {
        edtWypadkowe->setText(sys::floatToStr(sys::parseDecimal(edtWypadkowe->text())));
    } catch (const sys::Error&) {
        ShowInformation(QStringLiteral("Błędna wartość ubezpieczenia wypadkowego"));
        onPlatnik(edtWypadkowe);
        return false;
    }
    // ReadInt reports a bad number with an empty optional, not with an exception, so this check
    // differs in form from the two above.
    const std::optional<int> code = FirmOptions::ReadInt(edtKodPrzekazaniaDRA->text());
    if (!code) {
        ShowInformation(QStringLiteral("Błędna wartość kodu DRA."));
        onPlatnik(edtKodPrzekazaniaDRA);
        return false;
    }
    edtKodPrzekazaniaDRA->setText(QString::number(*code));
    return true;
}

// Validates, saves and decides whether the dialog may close. Bad input and a file changed by
// another workstation set the modal result to None, which keeps it open. Another write failure is
// only reported, and the result is left alone because SaveFirmIni has kept the values in memory.
void TfrmParametry::btnOKClick()
{
    if (!validateBeforeSave()) {
        setModalResult(ui::ModalResult::None);
        return;
    }
    // Has to come before SaveFirmIni, because shownOptions takes the version to be written from
    // this label.
    lblWersjaInI->setText(lblWpisanaWartosc->text());
    try {
        SaveFirmIni();
        // Reached only after a successful write. When saving fails this line is skipped, so the
        // request to confirm the options is not cancelled here.
        CurrentFirmOptions.mustShow = false;
        btnAnuluj->setEnabled(true);
    } catch (const FirmOptionsChangedError&) {
        // As a row changed elsewhere: the typed values stay in the window
        // unless the user takes the other workstation's options.
        setModalResult(ui::ModalResult::None);
        // If the user accepts, LoadFirmIni replaces the typed values with those now in the file.
        ui::offerReload([this] { LoadFirmIni(); });
    } catch (const std::exception& e) {
        // The writer's own words say why (a full disk) and that the file kept
        // its old contents.
        const auto* error = dynamic_cast<const sys::Error*>(&e);
        // The reason is added only for a sys::Error, which has a message of its own for the user;
        // for another exception the general text stands alone.
        ShowInformation(
            QStringLiteral(
                "Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów firmy.\rParametry "
                "firmy "
                "nie zostały poprawnie zapisane.\r\rProszę sprawdzić parametry dla tej firmy przy "
                "ponownym uruchomieniu programu\rParametry firmy można zmienić Administrator | "
                "Parametry firmy")
            + (error ? QStringLiteral("\r\r") + error->message() : QString()));
    }
}

// Undoes typed changes by loading the file again, so any warnings about damaged lines or wrong
// values can appear once more.
void TfrmParametry::btnAnulujClick()
{
    LoadFirmIni();
}

// Tells listeners that the dialog is closing. An exception from a directly connected slot would
// come back through emit, and catching it here keeps a failed refresh from disturbing the close.
void TfrmParametry::FormClose(ui::CloseAction&)
{
    try {
        emit closedForReminders();
    } catch (...) {
        // The browser refreshes itself the next time it is activated anyway.
    }
}

void TfrmParametry::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // F4 would drop a combo's list, which Enter then could not close.
    if (key == Qt::Key_F4) {
        // Key is a reference, so setting it to 0 tells the caller that the key has been used up.
        // Modifiers are not looked at, so F4 is taken with any of them.
        key = 0;
        return;
    }
    HandleFormKeyDown(*this, key, shift, ParamLastFocusedControl);
}

// Checks an offset when the user leaves it. The event is always passed to the base class
// afterwards, since the edit needs its own focus handling, such as hiding the cursor.
bool TfrmParametry::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test prevents a warning about a bad number when the focus is lost because the
    // dialog itself is being hidden.
    if (event->type() == QEvent::FocusOut && isVisible()
        && (watched == edtPrzelewOffsetBottom || watched == edtPrzelewOffsetRight)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only moving to another control of the dialog leaves the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            edtPrzelewOffsetExit(static_cast<QLineEdit*>(watched));
    }
    return ui::Form::eventFilter(watched, event);
}

// Rewrites a readable number in plain form and returns true. Otherwise it warns, returns the focus
// to the edit and gives false; the bad text is kept so that the user can correct it.
bool TfrmParametry::edtPrzelewOffsetExit(QLineEdit* edit)
{
    if (const std::optional<int> value = FirmOptions::ReadInt(edit->text())) {
        edit->setText(QString::number(*value));
        return true;
    }
    ShowWarning(QStringLiteral("Wartość nie prawidłowa !!!"));
    edit->setFocus();
    return false;
}

// The form layout matters only when printing on the original form, and the number of slips only
// when not, so exactly one of the two pairs is enabled. Disabled buttons keep their checked state,
// and it is still saved.
void TfrmParametry::cbxPrzelewOrginalClick()
{
    const bool original = cbxPrzelewOrginal->isChecked();
    cbxPrzelewStandardowy->setEnabled(original);
    cbxPrzelewUproszczony->setEnabled(original);
    RadioButton1->setEnabled(!original);
    rdbPrzelewCzteryOdc->setEnabled(!original);
}

// Sets the enabled and grey states to match the boxes without ticking anything. That is the
// difference from cbxPityAllClick and the reason showOptions uses this one: a firm's stored
// mixture of ticks survives being shown.
void TfrmParametry::applyPitEnabling()
{
    const auto controls = tsPity->findChildren<QWidget*>();
    for (QWidget* control : controls)
        if (control->property("Tag").toInt() == 1)
            control->setEnabled(!cbxPityAll->isChecked());
    for (QCheckBox* kind : {cbxPit4All, cbxPit8aAll, cbxPit11All, cbxPit40All})
        PitKindClick(kind);
}

// Applies "all forms use the current user's name". Ticking the box disables the four form boxes
// and ticks them; unticking enables them again but leaves them ticked, so each can then be cleared
// on its own. A click on the other two connected boxes merely repeats the current state.
void TfrmParametry::cbxPityAllClick()
{
    const auto controls = tsPity->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control->property("Tag").toInt() != 1)
            continue;
        // A disabled box can still be changed from code, so the setChecked below works. For a PIT
        // 4 box that was off, it fires toggled, and PitKindClick then greys edtPit4Nazwisko and
        // edtPit4Imie.
        control->setEnabled(!cbxPityAll->isChecked());
        if (cbxPityAll->isChecked())
            if (auto* kind = qobject_cast<QCheckBox*>(control))
                kind->setChecked(true);
    }
}

namespace {

// A signer's edit is grey (the button face) while the user's name is used.
void setEditGreyed(QLineEdit* edit, bool greyed)
{
    edit->setEnabled(!greyed);
    // Only the background is replaced; the rest of the edit's palette is kept. The colour is taken
    // from the application's palette and not from the edit, so after greying, the normal
    // background can be found again.
    QPalette palette = edit->palette();
    const QColor background
        = QApplication::palette().color(greyed ? QPalette::Button : QPalette::Base);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    edit->setPalette(palette);
}

} // namespace

// Finds the two name edits that belong to a form's box and greys them while it is ticked. The
// texts are not cleared, so they return when the box is unticked. A box that is not one of the
// four is ignored.
void TfrmParametry::PitKindClick(QCheckBox* kind)
{
    QLineEdit* surname = nullptr;
    QLineEdit* name = nullptr;
    if (kind == cbxPit4All) {
        surname = edtPit4Nazwisko;
        name = edtPit4Imie;
    } else if (kind == cbxPit8aAll) {
        surname = edtPit8aNazwisko;
        name = edtPit8aImie;
    } else if (kind == cbxPit11All) {
        surname = edtPit11Nazwisko;
        name = edtPit11Imie;
    } else if (kind == cbxPit40All) {
        surname = edtPit40Nazwisko;
        name = edtPit40Imie;
    } else {
        return;
    }
    setEditGreyed(surname, kind->isChecked());
    setEditGreyed(name, kind->isChecked());
}

// The contract page has a single name edit, which follows its box in the same way as the names on
// the PIT page.
void TfrmParametry::cbxUmowyNazwikoClick()
{
    setEditGreyed(edtUmowyNazwisko, cbxUmowyNazwiko->isChecked());
}

// Moves the notice period by one day and sets the half period from it, replacing a half that was
// adjusted by hand. Integer division rounds down: from 14, a step up gives 15 and a half of 7, a
// step down 13 and 6. Text that is not a number leaves both edits untouched.
void TfrmParametry::WarWypOkresSpin(int delta)
{
    const std::optional<int> period = FirmOptions::ReadInt(edtWarWypOkres->text());
    if (!period)
        return;
    int value = *period + delta;
    // A step down from 0 gives -1, which is put back to 0, so the button stops there.
    if (value == -1)
        value = 0;
    edtWarWypOkres->setText(QString::number(value));
    edtWarWypOkresPolowa->setText(QString::number(value / 2));
}

// Adjusts the half period alone; the full period is not recalculated, so the two can be made to
// differ on purpose, for example 14 and 8. The step down from 0 is held at 0 as above.
void TfrmParametry::WarWypOkresPolowaSpin(int delta)
{
    const std::optional<int> half = FirmOptions::ReadInt(edtWarWypOkresPolowa->text());
    if (!half)
        return;
    int value = *half + delta;
    if (value == -1)
        value = 0;
    edtWarWypOkresPolowa->setText(QString::number(value));
}

// Lets the user edit a copy of the mask and puts it back into the label only on acceptance.
// Without a supplied editListMask function, a plain input box is used.
void TfrmParametry::EditListMask(QLabel* mask, const QString& listName)
{
    const QString title = QStringLiteral("EDYCJA MASKI DLA LISTY ") + listName;
    QString edited = mask->text();
    const bool ok = dialogs_.editListMask
        ? dialogs_.editListMask(title, edited)
        : InputQueryDialog(title, QStringLiteral("Maska numeru listy :"), edited);
    if (ok)
        mask->setText(edited);
}

// Uses a save dialog only to pick a path; no file is written here. The current path is proposed if
// there is one, otherwise fileName. An empty answer leaves the edit unchanged.
void TfrmParametry::chooseFile(QLineEdit* edit, const QString& title, const QString& filter,
    const QString& defaultExt, const QString& fileName)
{
    SaveDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.fileName = edit->text().isEmpty() ? fileName : edit->text();
    // The file is not overwritten at this moment, so a question about replacing an existing one
    // would be misleading.
    request.overwritePrompt = false;
    const QString chosen = ExecuteSaveDialog(request);
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

// Passes neither an extension nor a file name, so with an empty edit the dialog opens without a
// proposal.
void TfrmParametry::sbnEksploratorClick()
{
    chooseFile(edtZbior, QStringLiteral("Wybór katalogu"),
        QStringLiteral("Plik Płatnik ZUS|*.kdu|Wszystkie Pliki|*.*"), {}, {});
}

void TfrmParametry::SpeedButton1Click()
{
    chooseFile(edXMLListaPlac, QStringLiteral("Wybór katalogu dla eksportu ..."),
        QStringLiteral("XML (*.xml)|*.xml"), QStringLiteral("xml"),
        QStringLiteral("ListaPlacRachunki.xml"));
}

// The signal carries no date, and CurrentFirmOptions does not receive the new one until the
// options are saved, so a listener that needs the edited limit has to read the picker.
void TfrmParametry::PayrollsRecalculationsDateLimExit()
{
    emit recalcDateLimitChanged();
}

// Maps a style number, which is also the preview row, to its hidden edit. Any number other than 1
// or 2, 0 included, gives the normal style, so the result is never null once buildTerminarz has
// run.
QLineEdit* TfrmParametry::termHolder(int rodzaj) const
{
    switch (rodzaj) {
    case 1:
        return termSoon;
    case 2:
        return termAfter;
    default:
        return termNorm;
    }
}

// Stores a style in an edit. Setting the text colour without naming a colour group sets it for all
// of them, so termFontOf reads the same colour back whether the edit is active, inactive or
// disabled.
void TfrmParametry::setTermFont(QLineEdit* holder, const TermFont& value)
{
    holder->setFont(value.font);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Text, value.color);
    holder->setPalette(palette);
}

TermFont TfrmParametry::termFontOf(const QLineEdit* holder) const
{
    return {holder->font(), holder->palette().color(QPalette::Text)};
}

// Fills the table with one sample line per style, in the order used by termHolder: row 0 normal,
// row 1 soon, row 2 overdue. Another order would paint a description in the wrong style.
void TfrmParametry::FillTermPreview()
{
    // The time is read once, so that all the sample dates are counted from the same day even
    // around midnight.
    const QDateTime now = sys::now();
    struct Row {
        int lp;
        QString opis;
        QDate date;
    };
    const Row rows[] = {
        {1, QStringLiteral("Standardowy"), now.date()},
        {2, QStringLiteral("Bliski termin"), now.date().addDays(1 + rxSpinTermDays->value())},
        {3, QStringLiteral("Po terminie"), now.date().addDays(-7)},
    };
    for (int r = 0; r < 3; ++r) {
        // Five texts for the five columns set up in buildTerminarz; the inner loop follows the
        // length of this list. The table owns the items created from them and deletes one that is
        // replaced.
        const QStringList cells = {QString::number(rows[r].lp), sys::formatDate(rows[r].date),
            rows[r].opis, QStringLiteral("JAN"), QStringLiteral("KOWALSKI")};
        for (int c = 0; c < cells.size(); ++c)
            grdTermPreview->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    RepaintTermPreview();
}

// Copies the styles from the hidden edits to the cells. It must be called after each change of a
// style, since nothing links the two automatically.
void TfrmParametry::RepaintTermPreview()
{
    for (int r = 0; r < grdTermPreview->rowCount(); ++r) {
        const TermFont value = termFontOf(termHolder(r));
        for (int c = 0; c < grdTermPreview->columnCount(); ++c) {
            // Cells have no item until FillTermPreview has run, and the first showOptions call
            // comes earlier, so a null item is skipped.
            if (QTableWidgetItem* item = grdTermPreview->item(r, c)) {
                // The mapped font is for display only. The hidden edit keeps the font as chosen,
                // and that is the one saved.
                item->setFont(ui::mapFont(value.font));
                item->setForeground(value.color);
            }
        }
    }
}

// Changes the font of the style whose row is selected. The choice goes into the hidden edit and
// the preview, and reaches the options only through OK.
void TfrmParametry::TermFontClick()
{
    // currentRow is -1 when no row is selected; qMax turns that into 0, the normal style.
    QLineEdit* holder = termHolder(qMax(0, grdTermPreview->currentRow()));
    TermFont value = termFontOf(holder);
    QFont font = value.font;
    // An unset function and a cancelled dialog are treated alike: nothing changes. Testing for the
    // function first matters, because calling an empty std::function throws.
    if (!dialogs_.chooseFont || !dialogs_.chooseFont(font))
        return;
    value.font = font;
    // The size picked in the dialog is discarded: every term font gets the fixed TermFontSize,
    // while the family and style are kept.
    value.font.setPointSize(FirmOptions::TermFontSize);
    setTermFont(holder, value);
    try {
        RepaintTermPreview();
    } catch (...) {
        // The preview only shows the fonts; the option itself is set.
    }
}

// The same path as TermFontClick for the colour: the font part of the style is read first and
// written back unchanged along with the new colour.
void TfrmParametry::TermKolorClick()
{
    QLineEdit* holder = termHolder(qMax(0, grdTermPreview->currentRow()));
    TermFont value = termFontOf(holder);
    QColor color = value.color;
    if (!dialogs_.chooseColor || !dialogs_.chooseColor(color))
        return;
    value.color = color;
    setTermFont(holder, value);
    try {
        RepaintTermPreview();
    } catch (...) {
        // The preview only shows the fonts; the option itself is set.
    }
}
