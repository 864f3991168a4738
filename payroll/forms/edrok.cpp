/*
 * Runs a modal wizard of eight pages that sets up a new payroll year or edits an existing one.
 * NewYear and EditYear begin a NewYearWork for the year and open four dictionary views filtered by
 * year_. GoToPage then leads the user through the pages, building and counting the calendar on the
 * way. What the pages change stays in the open work until save commits it, while cancel, an
 * unsaved close or a change of year discards it. The work must be begun before the views are
 * filled, and year_ must be set before they are refreshed.
 */
#include "payroll/forms/edrok.h"

#include "calendar/calendarchart.h"
#include "calendar/personcalendar.h"
#include "calendar/progresscalnders.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "framework/edkouzys.h"
#include "framework/edsklzus.h"
#include "payroll/forms/getrok.h"
#include "payroll/year/minimumwages.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Cleared by the form's onDestroy, and only if it still points at the form being destroyed, so the
// end of one instance does not clear a pointer to another.
TfrmEditRok* frmEditRok = nullptr;

namespace {

const QString PatternTable = QStringLiteral("d0004Y&D");
// The name ensureStandardPattern looks for and, when no pattern has it, inserts. Changing it would
// make the next new year add a second standard pattern beside the one already stored.
const QString StandardPattern = QStringLiteral("STANDARDOWY");

// Indexed by page number, so the order must match both the page constants and the order in which
// the constructor adds the pages to pcStrony. A caption moved here alone would mark the wrong step
// in the side bar.
const std::array<QString, TfrmEditRok::PageCount> stepCaptions
    = {QStringLiteral("Start"), QStringLiteral("Kalendarz"), QStringLiteral("Dane stałe"),
        QStringLiteral("Stawki podatku"), QStringLiteral("Koszty uzyskania"), QStringLiteral("ZUS"),
        QStringLiteral("Kalendarze\npracowników"), QStringLiteral("Koniec")};

// The side bar's marker colours: the current step, steps done, steps to come
// (the colour value 107719, blue-green-red 0x01A4C7).
const QColor currentMarker(Qt::red);
const QColor doneMarker(Qt::blue);
// QColor takes red first, so the bytes of 0x01A4C7 appear here in reverse order: red C7, green A4,
// blue 01.
const QColor laterMarker(0xC7, 0xA4, 0x01);

// Looks the session up by name on each call, so no pointer to it is kept here. Callers use the
// reference without a test, which relies on RaiseError not returning when the session is absent.
db::Session& sessionYD()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych YD."));
    return *session;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Keeps a blank field apart from a stored zero, so that the save checks can tell a rate nobody
// entered from a rate of 0.
std::optional<double> optionalValue(const db::Field& field)
{
    if (field.isNull())
        return std::nullopt;
    return field.asFloat();
}

} // namespace

// Builds everything in dependency order: data sources, pages, buttons, then the connections, which
// need the controls the page builders have created. GoToPage comes last because it touches the
// page stack, the side bar and all three buttons. No year is loaded here; NewYear or EditYear does
// that.
TfrmEditRok::TfrmEditRok(QWidget* owner)
    : ui::Form(owner)
    , tblStale(QStringLiteral("tblStale"))
    , tblStopy(QStringLiteral("tblStopy"))
    , tblKoszty(QStringLiteral("tblKoszty"))
    , tblZus(QStringLiteral("tblZus"))
{
    setObjectName(QStringLiteral("frmEditRok"));
    setWindowTitle(QStringLiteral("Wprowadzanie nowego roku"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    // These must exist before the pages are built, because edit() and the two grids bind to them
    // while the page builders run.
    dsStale = new db::DataSource(&tblStale, this);
    dsStopy = new db::DataSource(&tblStopy, this);
    dsKoszty = new db::DataSource(&tblKoszty, this);
    dsZus = new db::DataSource(&tblZus, this);

    auto* sideBar = new QFrame(this);
    sideBar->setObjectName(QStringLiteral("pnlKroki"));
    sideBar->setFrameShape(QFrame::Panel);
    sideBar->setAutoFillBackground(true);
    QPalette sidePalette = sideBar->palette();
    sidePalette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xE0));
    sideBar->setPalette(sidePalette);
    auto* steps = new QGridLayout(sideBar);
    for (int page = 0; page < PageCount; ++page) {
        shpKroki[size_t(page)] = new QLabel(QStringLiteral("●"), sideBar);
        shpKroki[size_t(page)]->setObjectName(QStringLiteral("shpKrok%1").arg(page + 1));
        lblKroki[size_t(page)] = new QLabel(stepCaptions[size_t(page)], sideBar);
        lblKroki[size_t(page)]->setObjectName(QStringLiteral("lblKrok%1").arg(page + 1));
        steps->addWidget(shpKroki[size_t(page)], page, 0, Qt::AlignTop);
        steps->addWidget(lblKroki[size_t(page)], page, 1, Qt::AlignTop);
    }
    steps->setRowStretch(PageCount, 1);
    // The bold caption of the current step must not move the others.
    steps->setColumnMinimumWidth(0, 20);
    steps->setColumnStretch(1, 1);
    // A fixed width keeps the side bar, and with it the page area, from changing size as the bold
    // caption moves from step to step.
    sideBar->setFixedWidth(175);

    pcStrony = new QStackedWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    // A braced list is evaluated from left to right, and the order of adding gives each page its
    // index in the stack. The pages are created without a parent; addWidget hands them over to
    // pcStrony.
    for (QWidget* page : {buildStart(), buildKalendarz(), buildStale(), buildPodatek(),
             buildKoszty(), buildZus(), buildKalendarze(), buildKoniec()})
        pcStrony->addWidget(page);

    btnWstecz = ui::named(new ui::Button(QStringLiteral("<< Wstecz"), this), "btnWstecz");
    btnDalej = ui::named(new ui::Button(QStringLiteral("Dalej >>"), this), "btnDalej");
    btnAnuluj = ui::named(new ui::Button(QStringLiteral("&Anuluj"), this), "btnAnuluj");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWstecz);
    buttons->addWidget(btnDalej);
    buttons->addSpacing(20);
    buttons->addWidget(btnAnuluj);

    auto* body = new QHBoxLayout;
    body->addWidget(sideBar);
    body->addWidget(pcStrony, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Wide enough for the widest page, the calendar chart with its legend.
    resize(layout->minimumSize().expandedTo(QSize(900, 560)));

    ui::on(btnWstecz, &QPushButton::clicked, this, &TfrmEditRok::btnWsteczClick);
    ui::on(btnDalej, &QPushButton::clicked, this, &TfrmEditRok::btnDalejClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditRok::btnAnulujClick);
    ui::on(spbRokUp, &QToolButton::clicked, this, &TfrmEditRok::spbRokUpClick);
    ui::on(spbRokDown, &QToolButton::clicked, this, &TfrmEditRok::spbRokDownClick);
    ui::on(edtRok, &QLineEdit::editingFinished, this, &TfrmEditRok::edtRokExit);
    ui::on(btnNowyWzor, &QPushButton::clicked, this, &TfrmEditRok::btnNowyWzorClick);
    ui::on(btnKosztyDodaj, &QPushButton::clicked, this, &TfrmEditRok::KosztyDodajClick);
    ui::on(btnKosztyEdycja, &QPushButton::clicked, this, &TfrmEditRok::KosztyEdycjaClick);
    ui::on(btnZusDodaj, &QPushButton::clicked, this, &TfrmEditRok::ZusDodajClick);
    ui::on(btnZusEdycja, &QPushButton::clicked, this, &TfrmEditRok::ZusEdycjaClick);
    // On an empty grid a double click opens the add editor, since KosztyEdycjaClick returns at
    // once when there is no row to edit. The ZUS grid below works in the same way.
    grdKoszty->onDblClick
        = ui::guarded([this] { tblKoszty.isEmpty() ? KosztyDodajClick() : KosztyEdycjaClick(); });
    grdZus->onDblClick
        = ui::guarded([this] { tblZus.isEmpty() ? ZusDodajClick() : ZusEdycjaClick(); });
    // Navigation is held while a day is being edited in the chart. When the editing ends, Dalej
    // needs the page test again so that it is not enabled on the last page. Wstecz needs none, as
    // the chart sits on the second page, which has a page before it.
    connect(Chart, &CalendarChart::editingChanged, this, [this](bool editing) {
        btnWstecz->setEnabled(!editing);
        btnDalej->setEnabled(!editing && CurrentPage() < pgKoniec);
    });
    // Once set, handEdited_ stops showCalendar from rebuilding the calendar over the user's
    // changes, and makes cancel ask before leaving. A day stored without a change does not count.
    connect(Chart, &CalendarChart::dayStored, this, [this](bool changed) {
        if (changed)
            handEdited_ = true;
    });
    // Relies on the key preview set above to see keys while edtRok has the focus. The keypad
    // modifier is required, so the plus and minus of the main keyboard are not taken as year
    // steps. A handled key is set to 0 to mark it as used.
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        // "+" and "-" of the numeric keypad move the year in the year edit.
        if (edtRok->hasFocus() && newMode_ && (shift & Qt::KeypadModifier)
            && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            key == Qt::Key_Plus ? spbRokUpClick() : spbRokDownClick();
            key = 0;
        }
    };
    onClose = [this](ui::CloseAction&) { FormClose(); };
    onDestroy = [this] {
        if (frmEditRok == this)
            frmEditRok = nullptr;
        // The chart holds a pointer to mmtKalender, a member of this form. Members are destroyed
        // before the QWidget base deletes the child widgets, so without this the chart would
        // outlive the calendar it points at.
        Chart->setCalendar(nullptr);
    };
    GoToPage(pgStart);
}

TfrmEditRok::~TfrmEditRok() = default;

// Creates an edit bound to one field and registers it in fieldEdits_ under the field name. save
// uses that map to focus the field a refusal names, and setYear uses it to hide PlusKwota_2. The
// name alone is the key, so two edits with the same field name would leave only the later one to
// be found.
ui::DbEdit* TfrmEditRok::edit(db::DataSource* source, const QString& field, QWidget* parent)
{
    auto* control = new ui::DbEdit(parent);
    control->setObjectName(QStringLiteral("dbe") + field);
    control->setDataSource(source);
    control->setDataField(field);
    fieldEdits_.insert(field, control);
    return control;
}

// ---- pages ----

QWidget* TfrmEditRok::buildStart()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsStart"));
    auto* grid = new QGridLayout;
    edtRok = ui::named(new QLineEdit(page), "edtRok");
    // In a Qt input mask 0 allows a digit but does not require it, so a year of fewer than four
    // digits can be entered. edtRokExit filters such values out.
    edtRok->setInputMask(QStringLiteral("0000"));
    edtRok->setFixedWidth(60);
    // Fills in both button pointers. NewYear and EditYear show or hide the pair through the parent
    // widget of spbRokUp, so the two buttons must keep a parent that holds nothing else.
    QWidget* spin = ui::spinButtons(page, spbRokUp, spbRokDown, "spbRokUp", "spbRokDown");
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(edtRok);
    yearRow->addWidget(spin);
    yearRow->addStretch();
    lblPoczRoku = ui::named(new QLabel(page), "lblPoczRoku");
    lblKoniecRoku = ui::named(new QLabel(page), "lblKoniecRoku");
    cbWzor = ui::named(new QComboBox(page), "cbWzor");
    btnNowyWzor = ui::named(new ui::Button(QStringLiteral("..."), page), "btnNowyWzor");
    btnNowyWzor->setFixedWidth(30);
    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(cbWzor, 1);
    patternRow->addWidget(btnNowyWzor);
    grid->addWidget(caption(QStringLiteral("Rok płatniczy :"), page), 0, 0);
    grid->addLayout(yearRow, 0, 1);
    grid->addWidget(caption(QStringLiteral("Początek roku :"), page), 1, 0);
    grid->addWidget(lblPoczRoku, 1, 1);
    grid->addWidget(caption(QStringLiteral("Koniec roku :"), page), 2, 0);
    grid->addWidget(lblKoniecRoku, 2, 1);
    grid->addWidget(caption(QStringLiteral("Nazwa standardowego wzoru kalendarza :"), page), 3, 0);
    grid->addLayout(patternRow, 3, 1);

    auto* group = new QGroupBox(QStringLiteral("Tworzenie nowego wzoru kalendarza"), page);
    group->setObjectName(QStringLiteral("gbNowyWzor"));
    gbNowyWzor = group;
    gbDni = new WeekHoursGroup(group);
    gbSwieta = new MovableHolidaysGroup(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(gbDni);
    groupLayout->addWidget(gbSwieta);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QWidget* TfrmEditRok::buildKalendarz()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKalendarz"));
    Chart = new CalendarChart(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Chart);
    layout->addStretch();
    return page;
}

QWidget* TfrmEditRok::buildStale()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsStale"));
    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Współczynnik do ekwiwalentu :"), page), 0, 0);
    grid->addWidget(edit(dsStale, QStringLiteral("WsplEkwiwalentu"), page), 0, 1);
    grid->addWidget(caption(QStringLiteral("Czas pracy w godz. :"), page), 1, 0);
    grid->addWidget(edit(dsStale, QStringLiteral("CzasPracy"), page), 1, 1);
    edtNajnizsze = ui::named(new QLineEdit(page), "edtNajnizsze");
    // This is a plain edit, not bound to tblStale: setYear fills it from the work's minimum wage,
    // and save writes it back through SetMinimumWage. It is registered like the bound edits so
    // that a refusal naming this field can put the focus here.
    fieldEdits_.insert(QStringLiteral("NajnizszeWynagrodzenie"), edtNajnizsze);
    grid->addWidget(caption(QStringLiteral("Najniższe wynagrodzenie [zł] :"), page), 2, 0);
    grid->addWidget(edtNajnizsze, 2, 1);
    auto* days = new QGroupBox(QStringLiteral(" Miesięczne limity dni roboczych : "), page);
    auto* daysGrid = new QGridLayout(days);
    const QStringList months
        = {QStringLiteral("Styczeń"), QStringLiteral("Luty"), QStringLiteral("Marzec"),
            QStringLiteral("Kwiecień"), QStringLiteral("Maj"), QStringLiteral("Czerwiec"),
            QStringLiteral("Lipiec"), QStringLiteral("Sierpień"), QStringLiteral("Wrzesień"),
            QStringLiteral("Październik"), QStringLiteral("Listopad"), QStringLiteral("Grudzień")};
    // Lays the months out in two blocks of six rows, each with a label column and an edit column.
    // For August m is 7, which gives row 1, label column 2 and edit column 3. RoboDniFields must
    // run from January to December to agree with the captions.
    for (int m = 0; m < 12; ++m) {
        daysGrid->addWidget(caption(months[m] + QStringLiteral(" :"), days), m % 6, (m / 6) * 2);
        daysGrid->addWidget(edit(dsStale, RoboDniFields[size_t(m)], days), m % 6, (m / 6) * 2 + 1);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(days);
    layout->addStretch();
    return page;
}

QWidget* TfrmEditRok::buildPodatek()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPodatek"));
    auto* scale = new QGroupBox(QStringLiteral("Skala podatkowa"), page);
    auto* grid = new QGridLayout(scale);
    grid->addWidget(caption(QStringLiteral("Stopa [%]"), scale), 0, 1);
    grid->addWidget(caption(QStringLiteral("Do kwoty"), scale), 0, 2);
    grid->addWidget(caption(QStringLiteral("Plus kwota :"), scale), 0, 3);
    for (int band = 1; band <= 5; ++band) {
        grid->addWidget(caption(QStringLiteral("%1 :").arg(band), scale), band, 0);
        grid->addWidget(edit(dsStopy, QStringLiteral("Proc_%1").arg(band), scale), band, 1);
        grid->addWidget(edit(dsStopy, QStringLiteral("Stopa_%1").arg(band), scale), band, 2);
        // Only the first two bands have an added amount. The edit for the second is made for any
        // year, and setYear shows or hides it once the year is known.
        if (band <= 2)
            grid->addWidget(
                edit(dsStopy, QStringLiteral("PlusKwota_%1").arg(band), scale), band, 3);
    }
    auto* note = new QLabel(QStringLiteral("Uwaga !!! Ostatni stopa podatkowa musi być uzupełniona "
                                           "nie przekraczalną kwotą dochodu.\nNp. 30 % - 1 000 000 "
                                           "000 zł."),
        page);
    auto* other = new QGridLayout;
    int row = 0;
    // The page mixes two tables: the scale above is bound to dsStopy, while the fields added here
    // belong to the constants in dsStale. Row is captured by reference, so the calls below fill
    // the grid downwards in the order they are written.
    auto add = [&](const QString& text, const QString& field) {
        other->addWidget(caption(text, page), row, 0);
        other->addWidget(edit(dsStale, field, page), row, 1);
        ++row;
    };
    add(QStringLiteral("Zaliczka na podatek od prac zleconych   [%] "),
        QStringLiteral("ZaliczkaPodZleceniowy"));
    add(QStringLiteral("Minimalna stawka godzinowa   [zł] "),
        QStringLiteral("ZlecenieMinStawkaGodz"));
    add(QStringLiteral("PIT-8A: świadczenia byłych pracowników [%] "),
        QStringLiteral("PodatZryczSwidczenia"));
    add(QStringLiteral("PIT-8A: osoby zagraniczne [%] "),
        QStringLiteral("PodatZryczOsZagraniczne"));
    add(QStringLiteral("PIT-8A: dywidendy [%] "), QStringLiteral("PodatZryczDywidendy"));
    add(QStringLiteral("PIT-8A: inne [%] "), QStringLiteral("PodatZryczInne"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(scale);
    layout->addWidget(note);
    layout->addLayout(other);
    layout->addStretch();
    return page;
}

QWidget* TfrmEditRok::buildKoszty()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKoszty"));
    grdKoszty = ui::named(new ui::DbGrid(page), "grdKoszty");
    grdKoszty->setDataSource(dsKoszty);
    // Nothing is typed into the grid itself. Rows are changed through the editors that the two
    // buttons and the double click open.
    grdKoszty->setReadOnly(true);
    grdKoszty->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 140);
    grdKoszty->addColumn(QStringLiteral("KosztyUzyskania"), QStringLiteral("KOSZTY UZYSK."), 125);
    grdKoszty->addColumn(QStringLiteral("UlgaZaliczki"), QStringLiteral("ULGA ZALICZKI"), 125);
    grdKoszty->addColumn(QStringLiteral("Podatek"), QStringLiteral("PODATEK"), 80);
    btnKosztyEdycja = ui::named(new ui::Button(QStringLiteral("&Edycja"), page), "btnKosztyEdycja");
    btnKosztyDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), page), "btnKosztyDodaj");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKosztyEdycja);
    buttons->addWidget(btnKosztyDodaj);
    auto* rates = new QGroupBox(QStringLiteral("Koszty uzyskania umów zleceń [%]"), page);
    auto* grid = new QGridLayout(rates);
    const std::pair<const char*, const char*> fields[] = {{"Zlecenie :", "KosztyZlecenie"},
        {"Artystyczna :", "KosztyArtystyczna"}, {"Społeczna :", "KosztySpoleczna"},
        {"Biegłych :", "KosztyBieglych"}, {"Udziały w org. stan.:", "KosztyUdzialy"},
        {"Prawa autorskie :", "KosztyPrawaAut"}, {"Inne :", "KosztyInne"}};
    int n = 0;
    // Places two label and edit pairs on each row. The fourth entry has n equal to 3, which gives
    // row 1, label column 2 and edit column 3. The captions contain Polish letters and are read as
    // UTF-8, while the field names are plain ASCII, for which Latin-1 is enough.
    for (const auto& [text, field] : fields) {
        grid->addWidget(caption(QString::fromUtf8(text), rates), n / 2, (n % 2) * 2);
        grid->addWidget(edit(dsStale, QLatin1String(field), rates), n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grdKoszty, 1);
    layout->addLayout(buttons);
    layout->addWidget(rates);
    return page;
}

QWidget* TfrmEditRok::buildZus()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsZus"));
    grdZus = ui::named(new ui::DbGrid(page), "grdZus");
    grdZus->setDataSource(dsZus);
    grdZus->setReadOnly(true);
    // All ten columns fit the page without a scroll bar.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"Nazwa", "NAZWA", 110}, {"StopaFP", "FP", 50}, {"StopaFG", "FG", 50},
        {"StopaFEP", "FEP", 50}, {"StopaEmerPracownika", "EMER. PRAC.", 90},
        {"StopaRentowaPracownika", "RENT. PRAC.", 90},
        {"StopaChorobowaPracownika", "CHOR. PRAC.", 90},
        {"StopaEmerPracodawcy", "EMER. PRACOD.", 105},
        {"StopaRentowaPracodawcy", "RENT. PRACOD.", 105},
        {"StopaWypadkowaPracodawcy", "WYP. PRACOD.", 100}};
    for (const auto& column : columns)
        grdZus->addColumn(
            QLatin1String(column.field), QString::fromUtf8(column.title), column.width);
    btnZusEdycja = ui::named(new ui::Button(QStringLiteral("&Edycja"), page), "btnZusEdycja");
    btnZusDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), page), "btnZusDodaj");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZusEdycja);
    buttons->addWidget(btnZusDodaj);
    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& text, const QString& field) {
        grid->addWidget(caption(text, page), row, 0);
        grid->addWidget(edit(dsStale, field, page), row, 1);
        ++row;
    };
    add(QStringLiteral("Współczynnik ubruttowienia :"), QStringLiteral("WspUbruttowienia"));
    add(QStringLiteral("Składka na kasę chor. :"), QStringLiteral("StopaKasaChorych"));
    add(QStringLiteral("Roczna podstawa składki na ub. emeryt. i rentowe :"),
        QStringLiteral("Kwota30Ub"));
    add(QStringLiteral("Limit odliczenia składki na ub. zdrowotne :"),
        QStringLiteral("LimitKasyChorych"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grdZus, 1);
    layout->addLayout(buttons);
    layout->addLayout(grid);
    return page;
}

// Creates both the check box and the note that explains its absence. NewYear shows the box and
// hides the note, EditYear does the opposite, so only one of them is visible once the wizard
// opens.
QWidget* TfrmEditRok::buildKalendarze()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKalendarze"));
    chbAktywnaUmowa = ui::named(new QCheckBox(QStringLiteral("Utwórz kalendarze tylko tym "
                                                             "pracownikom, którzy mają aktywną "
                                                             "umowę w danym roku"),
                                    page),
        "chbAktywnaUmowa");
    lblKalendarzeEdycja = ui::named(new QLabel(QStringLiteral("Opcja zakładania kalendarzy "
                                                              "pracowników jest dostępna tylko w "
                                                              "trakcie tworzenia nowego roku."),
                                        page),
        "lblKalendarzeEdycja");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chbAktywnaUmowa);
    layout->addWidget(lblKalendarzeEdycja);
    layout->addStretch();
    return page;
}

QWidget* TfrmEditRok::buildKoniec()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKoniec"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(new QLabel(
        QStringLiteral("Niezbędne dane dotyczące roku płatniczego zostały zdefiniowane."), page));
    // The button named here is btnAnuluj, which GoToPage renames to Zakończ on this page. A change
    // to that caption has to be made in this text too.
    layout->addWidget(new QLabel(QStringLiteral("Proszę nacisnąć Klawisz Zakończ."), page));
    layout->addStretch();
    return page;
}

// ---- set-up ----

QList<int> TfrmEditRok::firmYears() const
{
    // These are the years the firm already has, read afresh on each call. NewYear uses them to
    // propose a year and the two spin buttons use them to find the next free one.
    QList<int> years;
    db::Session& session = sessionYD();
    db::engine::Statement& select = session.cachedStatement(
        session.resolveSql(QStringLiteral("SELECT Rok FROM \"f0008Y&D\""), FirmDbPath));
    // The session caches the statement and hands the same one out again. It is reset before the
    // run in case an earlier use stopped part way, and after it so that no finished query is left
    // open.
    select.reset();
    while (select.step())
        years << int(select.columnInteger(0));
    select.reset();
    return years;
}

// Points the four views at the same session the work uses, so what they post belongs to the year's
// transaction. The views are closed first because session, folder and table are set again on each
// call. NewYear and EditYear call setYear straight afterwards, which refreshes the views for the
// right year.
void TfrmEditRok::openViews()
{
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus}) {
        view->close();
        view->setSession(&sessionYD());
        view->setFolder(DictionaryDbPath);
        // The filter reads year_ each time a row is tested, not once when it is installed.
        // Changing the year therefore takes only a new year_ and a refresh, as setYear does; with
        // year_ at 2024 only rows whose Rok is 2024 pass.
        view->onFilterRecord = [this](db::Dataset& row) {
            return row.fieldByName(QStringLiteral("Rok")).asInteger() == year_;
        };
        view->setFiltered(true);
    }
    tblStale.setTableName(QStringLiteral("d0013Y&D"));
    tblStopy.setTableName(QStringLiteral("d0014Y&D"));
    tblKoszty.setTableName(QStringLiteral("d0006Y&D"));
    tblZus.setTableName(QStringLiteral("d0012Y&D"));
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        view->open();
    tblKoszty.fieldByName(QStringLiteral("Podatek")).setDisplayFormat(QStringLiteral("Tak;Nie"));
}

// Refills the list and selects the pattern with the given key, which is kept as the item's data. A
// key that is not in the list gives index -1, so nothing is selected and PatternKey returns 0.
// EditYear makes use of this by passing 0 when the year has no constants row.
void TfrmEditRok::fillPatterns(int select)
{
    cbWzor->clear();
    db::Session& session = sessionYD();
    db::engine::Statement& patterns
        = session.cachedStatement(session.resolveSql(QStringLiteral("SELECT ID_KEY, "
                                                                    "NazwaWzoruKalendarza FROM "
                                                                    "\"d0004Y&D\" ORDER BY ID_KEY"),
            DictionaryDbPath));
    patterns.reset();
    while (patterns.step())
        cbWzor->addItem(patterns.columnText(1), int(patterns.columnInteger(0)));
    patterns.reset();
    cbWzor->setMaxVisibleItems(qMax(1, cbWzor->count()));
    cbWzor->setCurrentIndex(cbWzor->findData(select));
}

// Zero stands for no pattern selected, and leaveStart reports it as a gap in the start page.
int TfrmEditRok::PatternKey() const
{
    return cbWzor->currentIndex() < 0 ? 0 : cbWzor->currentData().toInt();
}

// The work is begun before the standard pattern is looked for, so that an inserted pattern belongs
// to the year's transaction. The pattern list is filled before prepare, which passes the selected
// key on, and the views are opened before setYear refreshes them. The employees' calendars are
// made only after the dialog has closed with the year saved.
ui::ModalResult TfrmEditRok::NewYear()
{
    newMode_ = true;
    // While this is set, a year change arriving through edtRokExit only calls setYear. Without it,
    // the change could discard and begin the work again in the middle of the set-up.
    initialising_ = true;
    setWindowTitle(QStringLiteral("Wprowadzanie nowego roku"));
    db::Session& session = sessionYD();
    work_ = std::make_unique<NewYearWork>(session, DictionaryDbPath, FirmDbPath);
    const int year = ProposedNewYear(firmYears(), sys::today().year());
    work_->Begin(year);
    fillPatterns(ensureStandardPattern());
    edtRok->setEnabled(true);
    spbRokUp->parentWidget()->show();
    gbNowyWzor->show();
    openViews();
    setYear(year);
    prepare();
    initialising_ = false;
    gbDni->SetStandardWeek();
    lblKalendarzeEdycja->hide();
    chbAktywnaUmowa->show();
    chbAktywnaUmowa->setChecked(false);
    GoToPage(pgStart);
    const ui::ModalResult result = showModal();
    if (saved_)
        CreateCalendars();
    return result;
}

int TfrmEditRok::ensureStandardPattern()
{
    // Made inside the year's transaction: a cancelled wizard leaves no pattern.
    db::Session& session = sessionYD();
    // MIN gives one key even if several patterns carry the name, and null if none does, which is
    // what triggers the insert. The same query then reads the key of the new row.
    const QString find
        = QStringLiteral("SELECT MIN(ID_KEY) FROM \"d0004Y&D\" WHERE NazwaWzoruKalendarza = :name");
    const QVariantMap name{{QStringLiteral("name"), StandardPattern}};
    QVariant key = session.scalar(find, name, DictionaryDbPath);
    if (key.isNull()) {
        session.execSql(
            QStringLiteral("INSERT INTO \"d0004Y&D\" (NazwaWzoruKalendarza) VALUES (:name)"), name,
            DictionaryDbPath);
        key = session.scalar(find, name, DictionaryDbPath);
    }
    return key.toInt();
}

// Takes the year from the current row of the year list and returns Cancel before any work is begun
// if there is no such row. Unlike NewYear it prepares nothing: the stored rows and the stored
// calendar are loaded, and the year and the pattern are locked, since the calendar belongs to
// them.
ui::ModalResult TfrmEditRok::EditYear()
{
    newMode_ = false;
    setWindowTitle(QStringLiteral("Edycja danych roku"));
    if (!frmGetRok || !frmGetRok->tblRok->isActive() || frmGetRok->tblRok->isEmpty())
        return ui::ModalResult::Cancel;
    const int year = frmGetRok->tblRok->fieldByName(QStringLiteral("Rok")).asInteger();
    work_ = std::make_unique<NewYearWork>(sessionYD(), DictionaryDbPath, FirmDbPath);
    work_->Begin(year);
    openViews();
    setYear(year);
    // Must follow setYear: only then does the filter leave the constants of the chosen year in the
    // view. Read earlier, the pattern key could come from another year or be missing.
    const int pattern
        = tblStale.isEmpty() ? 0 : tblStale.fieldByName(QStringLiteral("ID_KALEN")).asInteger();
    fillPatterns(pattern);
    spbRokUp->parentWidget()->hide();
    gbNowyWzor->hide();
    edtRok->setEnabled(false);
    cbWzor->setEnabled(false);
    btnNowyWzor->setEnabled(false);
    mmtKalender = LoadPatternYear(sessionYD(), DictionaryDbPath, pattern, year);
    chbAktywnaUmowa->hide();
    lblKalendarzeEdycja->show();
    GoToPage(pgStart);
    return showModal();
}

// Assigns year_ first, because the filters of the refreshed views read it. prepare calls this a
// second time with the same year, so that the rows and the wage written by the preparation appear
// on the pages.
void TfrmEditRok::setYear(int year)
{
    year_ = year;
    edtRok->setText(QString::number(year));
    lblPoczRoku->setText(sys::formatDate(QDate(year, 1, 1)));
    lblKoniecRoku->setText(sys::formatDate(QDate(year, 12, 31)));
    // The second band's added amount exists for years after 2016.
    fieldEdits_.value(QStringLiteral("PlusKwota_2"))->setVisible(year > 2016);
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        if (view->isActive())
            view->refresh();
    // The wage is blank, not 0.00, when no work is open or the work has no wage. typedMinimumWage
    // reads a blank as no value, so save then leaves the wage alone.
    const std::optional<sys::Currency> wage
        = work_ && work_->isOpen() ? work_->MinimumWage() : std::nullopt;
    edtNajnizsze->setText(wage ? sys::formatCurr(*wage, QStringLiteral("0.00")) : QString());
}

// Runs the work's preparation for year_ behind a progress window, whose title and bar move through
// the two callbacks. It needs a begun work, and a pattern selected in cbWzor, as PatternKey would
// otherwise pass 0. When the preparation returns false, only a message follows and the prepared
// year is kept.
void TfrmEditRok::prepare()
{
    ui::FormPtr<TfrmProgressAll> progress = ui::makeForm<TfrmProgressAll>();
    progress->setWindowTitle(PreparationCaption);
    progress->pbProgress->setRange(0, PreparationStages);
    progress->pbProgress->setValue(0);
    progress->pbProgress->setStep(1);
    progress->lbProgress->setText(QStringLiteral("0%"));
    progress->show();
    const bool assignments = work_->Prepare(year_, A_Rok, PatternKey(),
        {[&](const QString& text) { progress->setWindowTitle(text); },
            [&] { StepProgressAll(*progress); }});
    progress->close();
    progress.reset();
    setYear(year_);
    // Changes made by hand belonged to the calendar of the earlier preparation. Clearing the flag
    // lets showCalendar build a new one for this year.
    handEdited_ = false;
    if (!assignments)
        ShowInformation(QStringLiteral("Brak indeksu dla tabeli f0023Y&D.DB"));
}

// Steps from year_, the year now prepared, and then goes through edtRokExit, so that a year
// reached by button is discarded and prepared in the same way as a typed one. Editing a stored
// year ignores the step.
void TfrmEditRok::spbRokUpClick()
{
    if (!newMode_)
        return;
    edtRok->setText(QString::number(NextFreeYear(firmYears(), year_, 1)));
    edtRokExit();
}

void TfrmEditRok::spbRokDownClick()
{
    if (!newMode_)
        return;
    edtRok->setText(QString::number(NextFreeYear(firmYears(), year_, -1)));
    edtRokExit();
}

// Qt sends editingFinished both on Enter and on loss of focus, so this can run more than once for
// one entry. The test against year_ makes the repeats harmless, which matters because a real
// change throws away everything entered for the old year. An unfinished entry such as 202 is below
// 1900 and is ignored.
void TfrmEditRok::edtRokExit()
{
    bool ok = false;
    const int year = edtRok->text().trimmed().toInt(&ok);
    if (!newMode_ || !ok || year < 1900 || year == year_)
        return;
    if (initialising_) {
        setYear(year);
        return;
    }
    // The previous year's preparation goes whole.
    work_->Discard();
    work_->Begin(year);
    // The discard also took back a standard pattern inserted for the previous year, so it is
    // looked for again inside the new work before the list is filled. prepare then finds it
    // selected.
    fillPatterns(ensureStandardPattern());
    setYear(year);
    prepare();
}

// A cancelled dialog or a blank name adds nothing. The insert runs in the session the work uses,
// so a new pattern is kept or dropped together with the year.
void TfrmEditRok::btnNowyWzorClick()
{
    QString name;
    if (!InputQueryDialog(
            QStringLiteral("Nowy kalendarz"), QStringLiteral("Nazwa wzoru kalendarza"), name)
        || name.trimmed().isEmpty())
        return;
    db::Session& session = sessionYD();
    session.execSql(
        QStringLiteral("INSERT INTO \"d0004Y&D\" (NazwaWzoruKalendarza) VALUES (:name)"),
        {{QStringLiteral("name"), name.trimmed()}}, DictionaryDbPath);
    // The highest key is taken to be that of the row just inserted, which holds while keys are
    // given out in rising order. The new pattern is thereby selected at once.
    fillPatterns(
        session.scalar(QStringLiteral("SELECT MAX(ID_KEY) FROM \"d0004Y&D\""), {}, DictionaryDbPath)
            .toInt());
}

// ---- pages and navigation ----

void TfrmEditRok::markSideBar(int page)
{
    // With page 2 current, steps 0 and 1 get the done colour, step 2 is bold in the current
    // colour, and steps 3 to 7 get the colour for steps to come.
    for (int step = 0; step < PageCount; ++step) {
        QFont font = lblKroki[size_t(step)]->font();
        font.setBold(step == page);
        lblKroki[size_t(step)]->setFont(font);
        const QColor colour
            = step == page ? currentMarker : (step < page ? doneMarker : laterMarker);
        shpKroki[size_t(step)]->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    }
}

// Only sets startIncomplete_ and shows the warning; staying on the page is left to the callers.
// btnDalejClick, GoToPage and save all read the flag. An edited year skips the check, as its start
// page is locked.
void TfrmEditRok::leaveStart()
{
    if (!newMode_)
        return;
    const QStringList problems
        = StartPageProblems(year_, PatternKey() != 0, gbDni->settings(), gbSwieta->holidays());
    startIncomplete_ = !problems.isEmpty();
    if (startIncomplete_)
        ShowWarning(StartPageWarning(problems));
}

// A new year's calendar is rebuilt from the start page on each visit until a day is changed by
// hand. From then on, later changes to the week or the holidays do not reach it until another
// preparation clears handEdited_. An edited year shows the calendar EditYear loaded.
void TfrmEditRok::showCalendar()
{
    if (newMode_ && !handEdited_)
        mmtKalender
            = BuildPatternYear(PatternKey(), year_, gbDni->settings(), gbSwieta->holidays());
    Chart->setCalendar(&mmtKalender);
    Chart->refresh();
    countWorkingDays();
}

// Derives the monthly working-day limits from the calendar and stores them in the constants row.
// With no such row there is nowhere to write, and with an empty calendar there is nothing to
// count, so stored limits are left as they are.
void TfrmEditRok::countWorkingDays()
{
    if (tblStale.isEmpty() || mmtKalender.isEmpty())
        return;
    StoreMonthWorkingDays(tblStale, MonthWorkingDays(mmtKalender));
}

// The redirect to the start page comes first, so that no calendar is built from incomplete
// settings. The calendar and the day counts are brought up to date before the page becomes
// visible. A number beyond either end is clamped to the first or last page.
void TfrmEditRok::GoToPage(int page)
{
    if (page == pgKalendarz && newMode_ && startIncomplete_)
        page = pgStart;
    if (page == pgKalendarz)
        showCalendar();
    if (page == pgStale && !mmtKalender.isEmpty())
        countWorkingDays();
    page = std::clamp(page, 0, int(pgKoniec));
    pcStrony->setCurrentIndex(page);
    markSideBar(page);
    btnWstecz->setEnabled(page > pgStart);
    btnDalej->setEnabled(page < pgKoniec);
    // On the last page this button saves instead of cancelling. btnAnulujClick decides by the page
    // number, not by the caption, so the two must change together.
    btnAnuluj->setText(page < pgKoniec ? QStringLiteral("&Anuluj") : QStringLiteral("Zakończ"));
}

void TfrmEditRok::btnWsteczClick()
{
    if (!staleMayBeLeft())
        return;
    GoToPage(CurrentPage() - 1);
}

void TfrmEditRok::btnDalejClick()
{
    const int next = CurrentPage() + 1;
    // A calendar is built only from a complete page 1.
    if (CurrentPage() == pgStart && newMode_) {
        leaveStart();
        if (startIncomplete_)
            return;
    }
    if (!staleMayBeLeft())
        return;
    GoToPage(next);
}

// A minimum wage lower than the year before's is refused where it was typed,
// not only when the year is saved.
bool TfrmEditRok::staleMayBeLeft()
{
    // The wage is typed on this page alone, so the others may be left freely. A blank wage also
    // passes here; save hands it to its own checks as a missing value.
    if (CurrentPage() != pgStale)
        return true;
    const std::optional<sys::Currency> wage = typedMinimumWage();
    return !wage || minimumWageNotLowered(*wage);
}

std::optional<sys::Currency> TfrmEditRok::typedMinimumWage() const
{
    if (edtNajnizsze->text().trimmed().isEmpty())
        return std::nullopt;
    return sys::parseCurrency(edtNajnizsze->text());
}

// One button serves both ends of the wizard. save sets the modal result itself and only on
// success, so a refused save leaves the wizard open; a declined cancel does the same.
void TfrmEditRok::btnAnulujClick()
{
    if (CurrentPage() == pgKoniec) {
        save();
        return;
    }
    if (cancel())
        setModalResult(ui::ModalResult::Cancel);
}

// ---- dictionary editors ----

void TfrmEditRok::KosztyDodajClick()
{
    ui::FormPtr<TfrmEditKosztyUzysku> editor = ui::makeForm<TfrmEditKosztyUzysku>();
    editor->setWindowTitle(QStringLiteral("Koszty uzyskania/Ulga zaliczki"));
    // The editor is given the wizard's own view, so it works in the session of the year's work and
    // on the rows the grid shows. The other three handlers do likewise.
    editor->ShowAddIn(tblKoszty, year_);
}

void TfrmEditRok::KosztyEdycjaClick()
{
    if (tblKoszty.isEmpty())
        return;
    ui::FormPtr<TfrmEditKosztyUzysku> editor = ui::makeForm<TfrmEditKosztyUzysku>();
    editor->setWindowTitle(QStringLiteral("Poprawianie Kosztów Uzysku / Ulgi Zaliczki"));
    editor->ShowEditIn(tblKoszty, year_);
}

void TfrmEditRok::ZusDodajClick()
{
    ui::FormPtr<TfrmEditSkladkiZUS> editor = ui::makeForm<TfrmEditSkladkiZUS>();
    editor->setWindowTitle(QStringLiteral("Wprowadzanie nowej składki ZUS"));
    editor->ShowAddIn(tblZus, year_);
}

void TfrmEditRok::ZusEdycjaClick()
{
    if (tblZus.isEmpty())
        return;
    ui::FormPtr<TfrmEditSkladkiZUS> editor = ui::makeForm<TfrmEditSkladkiZUS>();
    editor->setWindowTitle(QStringLiteral("Poprawianie Skladek ZUS"));
    editor->ShowEditIn(tblZus, year_);
}

// ---- save and cancel ----

void TfrmEditRok::postViews()
{
    // Only a view with a row being edited or inserted has anything to post; the others are passed
    // over.
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        if (view->state() == db::DatasetState::Edit || view->state() == db::DatasetState::Insert)
            view->post();
}

// Works in stages: post pending rows, check the start page, make sure of the calendar and its day
// counts, check the constants, check the wage, then commit. A return at any stage before the
// commit leaves the dialog open and the work uncommitted, so the user can correct the value and
// try again.
void TfrmEditRok::save()
{
    // A value still pending in a control (typed, not yet left) is part of
    // what the user saves and of what the checks below see; the rows stay in
    // the year's transaction until the save commits it.
    postViews();
    if (newMode_ && startIncomplete_) {
        GoToPage(pgStart);
        leaveStart();
        return;
    }
    // Covers a new year whose calendar has not been built yet, so that the counts below and the
    // commit have days to work with. For an edited year the calendar is never built from the start
    // page here.
    if (mmtKalender.isEmpty() && newMode_)
        showCalendar();
    countWorkingDays();
    const std::optional<sys::Currency> wage = typedMinimumWage();
    if (!tblStale.isEmpty()) {
        ConstantsToSave constants;
        const std::array<QString, 4> rates
            = {QStringLiteral("PodatZryczSwidczenia"), QStringLiteral("PodatZryczOsZagraniczne"),
                QStringLiteral("PodatZryczDywidendy"), QStringLiteral("PodatZryczInne")};
        // The position of a name in rates decides its slot in flatRates, so reordering the names
        // would hand the checks the wrong rates.
        for (size_t n = 0; n < rates.size(); ++n)
            constants.flatRates[n] = optionalValue(tblStale.fieldByName(rates[n]));
        constants.Kwota30Ub = optionalValue(tblStale.fieldByName(QStringLiteral("Kwota30Ub")));
        YearValuesToSave values;
        values.year = year_;
        if (wage)
            values.minimumWage = wage->toDouble();
        values.StopaKasaChorych
            = optionalValue(tblStale.fieldByName(QStringLiteral("StopaKasaChorych")));
        if (!tblStopy.isEmpty()) {
            tblStopy.first();
            values.firstBandRate = optionalValue(tblStopy.fieldByName(QStringLiteral("Proc_1")));
            values.firstBandLimit = optionalValue(tblStopy.fieldByName(QStringLiteral("Stopa_1")));
        }
        values.costSets = tblKoszty.recordCount();
        values.zusSets = tblZus.recordCount();
        // The second check runs only if the first found nothing, so one save attempt reports one
        // problem.
        std::optional<ConstantsRefusal> refusal = CheckConstantsToSave(constants);
        if (!refusal)
            refusal = CheckYearValuesToSave(values);
        if (refusal) {
            // The page is set directly instead of through GoToPage, so the side bar and the
            // buttons are put right by hand below. A page name not listed here falls to the tax
            // page. The text with the Polish letter ł needs QStringLiteral, as that letter does
            // not exist in Latin-1.
            pcStrony->setCurrentIndex(refusal->page == QLatin1String("ZUS") ? pgZus
                    : refusal->page == QLatin1String("Koszty uzyskania")    ? pgKoszty
                    : refusal->page == QStringLiteral("Dane stałe")         ? pgStale
                                                                            : pgPodatek);
            markSideBar(CurrentPage());
            btnAnuluj->setText(QStringLiteral("&Anuluj"));
            btnDalej->setEnabled(true);
            ShowInformation(refusal->message);
            // For a field without a registered control the lookup gives null, and the user sees
            // just the page and the message.
            if (QWidget* control = fieldEdits_.value(refusal->field))
                control->setFocus();
            return;
        }
    }
    if (wage && !minimumWageNotLowered(*wage))
        return;
    try {
        // countWorkingDays may have changed the constants row after the first post, so the views
        // are posted again before the commit. The wage goes into the work before Save as well, so
        // that it is committed together with the rest.
        postViews();
        if (wage)
            work_->SetMinimumWage(*wage);
        work_->Save({newMode_, PatternKey(), mmtKalender.days});
    } catch (const std::exception& error) {
        // The save rolled back; the wizard stays open with the year prepared.
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    // NewYear reads this after the dialog has closed to decide whether to create the employees'
    // calendars. It stays false for an edited year.
    saved_ = newMode_;
    if (DM1) {
        DM1->tblRokFirm->refresh();
        DM1->tblStale->refresh();
    }
    setModalResult(ui::ModalResult::OK);
}

// The wage stored as the year's first is refused, on its page, when it is
// lower than the one in force before the year.
bool TfrmEditRok::minimumWageNotLowered(sys::Currency wage)
{
    // The comparison is made from 1 January of the year, so for 2025 it concerns what was in force
    // before 1 January 2025. An entry coming back means the typed wage is lower than that one;
    // none means it may stand.
    const QDate from(year_, 1, 1);
    const std::optional<MinimumWageEntry> earlier
        = HigherEarlierMinimumWage(sessionYD(), DictionaryDbPath, from, wage);
    if (!earlier)
        return true;
    GoToPage(pgStale);
    ShowInformation(LowerMinimumWageMessage(from, wage, *earlier));
    edtNajnizsze->setFocus();
    return false;
}

// A new year asks for confirmation even if nothing was typed, because its preparation would be
// lost. An edited year asks only after a change. False means the user chose to stay, and then
// nothing has been touched.
bool TfrmEditRok::cancel()
{
    bool changed = newMode_ || handEdited_;
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        changed = changed || view->isModified();
    if (changed
        && AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
        return false;
    // Rows still being edited are dropped first, so that no pending change is left in a view when
    // the transaction behind it is discarded.
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        view->cancel();
    if (work_)
        work_->Discard();
    return true;
}

// Runs after the wizard has closed, but the form object still exists, so the pattern, the year and
// the check box can still be read. The replace flag is passed in either case; the box only adds
// the restriction to people employed in the year.
void TfrmEditRok::CreateCalendars()
{
    const int flags = cfReplace | (chbAktywnaUmowa->isChecked() ? cfEmployedInYear : 0);
    auto progress
        = TfrmProgressCalenders::CreateForPattern(flags, nullptr, nullptr, PatternKey(), year_);
    progress->Run();
}

void TfrmEditRok::FormClose()
{
    // Also reached when the window is closed without passing through cancel, so that an unsaved
    // year does not stay open in the session. A saved new year has set saved_ and skips the
    // discard.
    if (!saved_ && work_)
        work_->Discard();
    for (db::TableDataset* view : {&tblStale, &tblStopy, &tblKoszty, &tblZus})
        view->close();
    if (DM1) {
        DM1->tblRokFirm->refresh();
        DM1->tblRokFirm->first();
        DM1->tblStopyPod->refresh();
        DM1->tblStopyPod->first();
    }
}
