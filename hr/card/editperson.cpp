/*
 * Builds and runs the employee card, a tabbed dialog over its own table tblPerson and the data
 * module's per-year row. ShowPersonCard creates it and calls ShowAdd or ShowEdit, which prepare
 * the records and show it modally; FormActivate then loads options, calendar, absences and
 * seniority. Choices without a field of their own live as characters in the working string
 * OpcjePerson until StorePersonOptions writes it back. zapiszClick checks the data and saves
 * employee and year row in one transaction, while absences, leave and family members are stored by
 * their own handlers as the user works.
 */
#include "hr/card/editperson.h"
#include "hr/findperson.h"

#include "admin/qvuser.h"
#include "calendar/calendarchart.h"
#include "calendar/personcalendar.h"
#include "common/firmoptions.h"
#include "common/forms/tytuub.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/boldcaption.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/reopen.h"
#include "hr/absences/brnieobecnosc.h"
#include "hr/absences/dlgurlopy.h"
#include "hr/absences/editnieobecnosc.h"
#include "hr/card/calcstazowe.h"
#include "hr/card/dlgbank.h"
#include "hr/card/dlgus.h"
#include "hr/card/editkrewni.h"
#include "hr/card/family.h"
#include "hr/card/personinne.h"
#include "hr/card/personochrona.h"
#include "hr/card/personpayhistory.h"
#include "hr/card/seniority.h"
#include "hr/dictionaries/dlgkodpracy.h"
#include "hr/documents/persondocs.h"
#include "hr/personrecord.h"
#include "hr/reminders/personterminarz.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/editablecolor.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

// The card now open, or null. ShowPersonCard sets it and releases it, the destructor clears it as
// well, and the tax-office picker uses it to find the record it copies into.
TfrmEditPerson* frmEditPerson = nullptr;
// A QPointer becomes null when its widget is destroyed, so the remembered control cannot dangle
// after a dialog is gone. The key handlers of this card and of the family editor share it.
QPointer<QWidget> LastFocusedControl;

namespace {

const QString NoRightText = QStringLiteral("Brak uprawnień do zmiany danych pracowników.");
const QString MissingPersonText
    = QStringLiteral("Nie znaleziono pracownika w kartotece. Dane mogły zostać usunięte.");

// Kinds of BrowseKind under which the card, opened from a declaration, a ZUS
// document or an employment document, shows only its own data tabs.
bool IsLimitedKind(TBrowseKind kind)
{
    // The kinds are listed by number, so renumbering TBrowseKind would change which openings get
    // the reduced card. FormCreate uses the answer to hide tabs.
    static const QList<int> kinds{0, 8, 11, 12, 13, 14, 16, 17, 19, 20, 21, 22};
    return kinds.contains(int(kind));
}

// Installs a grid with the card's common margins and spacing on a page. Constructing the layout
// with the page attaches it at once, which row needs when it asks the layout for its parent
// widget.
QGridLayout* grid(QWidget* page)
{
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    return layout;
}

// One row of a tab: its caption in column 0 and the controls after it; the
// caption turns bold while any of them has the focus.
QLabel* row(QGridLayout* layout, const QString& caption, const QList<QWidget*>& controls)
{
    // An empty QGridLayout reports one row, so the first line of a fresh grid goes into row 1 and
    // row 0 stays free. The tax-office and bank boxes put their search buttons into that free row.
    const int r = layout->rowCount();
    auto* label = ui::label(layout->parentWidget(), caption);
    layout->addWidget(label, r, 0);
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls) {
        line->addWidget(control);
        BoldCaptionOnFocus(control, label);
    }
    // The stretch takes up the spare width, so the controls stay together next to their caption.
    line->addStretch();
    layout->addLayout(line, r, 1);
    return label;
}

// A box for values looked up elsewhere, such as rates and costs. It refuses typing and takes no
// focus, so Tab passes it by.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, int width)
{
    auto* box = ui::lineEdit(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(width);
    return box;
}

// The button takes no focus, so Tab goes from edit to edit and a click leaves the focus where it
// was.
QToolButton* pickButton(QWidget* parent, const char* name)
{
    auto* button = ui::named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The three-month grid of "Nieobecności", painted from the card's picture.
class ThreeMonthGrid : public QWidget {
public:
    // Keeps only a reference to the card and no data of its own. The widget is a child of one of
    // the card's panels, so it is destroyed together with the card it refers to.
    explicit ThreeMonthGrid(TfrmEditPerson& card, QWidget* parent)
        : QWidget(parent)
        , card_(card)
    {
        setObjectName(QStringLiteral("pbTrzyMiesiace"));
        // The size is fixed because paintEvent draws at fixed pixel positions and does not scale.
        setFixedSize(210, 330);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt does not support exceptions that leave an event handler, so the call goes through the
        // guard. The position is relative to this widget, as the cell search expects.
        if (event->button() == Qt::LeftButton)
            ui::guarded([&] { card_.pbTrzyMiesiaceMouseDown(event->position().toPoint()); })();
    }

private:
    TfrmEditPerson& card_;
};

namespace {

// The palette of the three-month grid; the months take entries 0, 1 and 2,
// the colour bytes of a picture code entries 2 to 18.
const std::array<QColor, 19> GridPalette{QColor(0x00, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0x00),
    QColor(0x00, 0x80, 0x80), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
    QColor(0x80, 0x80, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x80),
    QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00), QColor(0x80, 0x80, 0x80),
    QColor(0x00, 0x80, 0x80), QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00),
    QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0x00, 0xFF), QColor(0xFF, 0xFF, 0x00),
    QColor(0xFF, 0xFF, 0xFF), QColor(0xC0, 0xC0, 0xC0)};

// Indexed by the style number of a decoded picture code. Entry 0 has no pattern, and paintEvent
// skips the hatch for it.
const std::array<Qt::BrushStyle, 7> HatchStyles{Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
    Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Indexed by month number minus one, so January is entry 0. The texts are UTF-8 bytes and have to
// be converted with fromUtf8 before drawing.
const std::array<const char*, 12> GridMonthNames{"STYCZEŃ", "LUTY", "MARZEC", "KWIECIEŃ", "MAJ",
    "CZERWIEC", "LIPIEC", "SIERPIEŃ", "WRZESIEŃ", "PAŹDZIERNIK", "LISTOPAD", "GRUDZIEŃ"};

} // namespace

// Paints the calendar from the card's Picture alone, without reading the database, so a repaint
// costs little. The order matters: header and lines come first, then the month names, then the day
// cells with fill, hatch and number on top of each other, and last the frame and the year.
void ThreeMonthGrid::paintEvent(QPaintEvent*)
{
    // Keeps the year in the caption of the whole-year choice equal to the year being painted.
    card_.SetThreeMonthWindow();
    const ThreeMonthPicture& picture = card_.Picture;
    constexpr int X = ThreeMonthPicture::OriginX;
    constexpr int Y = ThreeMonthPicture::OriginY;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    // Columns are 23 pixels wide, so the text of day c starts at X + 23c + 2: Saturday, index 5,
    // at X + 117. Sunday is drawn separately below because it is red.
    const std::array<const char*, 6> days{"Pn", "Wt", "Śr", "Cz", "Pt", "So"};
    painter.setPen(Qt::black);
    for (size_t c = 0; c < days.size(); ++c)
        painter.drawText(QRect(X + 23 * int(c) + 2, Y + 2, 21, 17), Qt::AlignLeft | Qt::AlignTop,
            QString::fromUtf8(days[c]));
    painter.setPen(Qt::red);
    painter.drawText(
        QRect(X + 141, Y + 2, 21, 17), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("N"));
    painter.setPen(Qt::black);
    painter.drawLine(X, Y, X, Y + 285);
    painter.drawLine(X, Y, X + 161, Y);
    // Seven columns of 23 pixels give 161, the length of the horizontal lines. The dividers run
    // only through the 19-pixel header.
    for (int c = 1; c <= 7; ++c)
        painter.drawLine(X + 23 * c, Y, X + 23 * c, Y + 19);
    painter.drawLine(X, Y + 19, X + 161, Y + 19);
    painter.setPen(Qt::gray);
    painter.drawLine(X - 1, Y - 1, X - 1, Y + 285);
    painter.drawLine(X - 1, Y - 1, X + 161, Y - 1);

    QFont names(QStringLiteral("Arial"));
    names.setPixelSize(13);
    names.setWeight(QFont::ExtraBold);
    painter.setFont(names);
    // The first of the month is used so that adding or taking a month crosses the year correctly:
    // with January 2003 shown, the neighbours are December 2002 and February 2003.
    const QDate shown(picture.ShownYear, picture.ShownMonth, 1);
    // The number beside each month is the height at which its name starts. The text is turned a
    // quarter to the left, so it runs upwards from there.
    const std::array<std::pair<QDate, int>, 3> months{std::pair{shown.addMonths(-1), 120},
        std::pair{shown, 220}, std::pair{shown.addMonths(1), 310}};
    for (size_t i = 0; i < months.size(); ++i) {
        // The painter is saved and restored for each name. Otherwise the shift and the turn of one
        // name would add to those of the next and spoil the cells painted later.
        painter.save();
        // The origin is moved before it is turned, so the rotation happens around the start of the
        // text and the name can be drawn at 0, 0.
        painter.translate(2 + 13, months[i].second);
        painter.rotate(-90);
        painter.setPen(GridPalette[i]);
        painter.drawText(
            0, 0, QString::fromUtf8(GridMonthNames[size_t(months[i].first.month() - 1)]));
        painter.restore();
    }

    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(11);
    painter.setFont(digits);
    for (const PictureCell& cell : picture.cells) {
        // The rectangle gives up one pixel on the right and at the bottom, which leaves those
        // edges of the cell unpainted.
        const QRect r = ThreeMonthPicture::cellRect(cell.XPOS, cell.YPOS).adjusted(0, 0, -1, -1);
        // A cell without a date belongs to no day. It is painted white and skipped before any of
        // the code below uses its date.
        if (cell.DATA.isNull()) {
            painter.fillRect(r, Qt::white);
            continue;
        }
        QColor digit = Qt::black;
        painter.fillRect(r, GridPalette[size_t(cell.KOLORTLA)]);
        // The marked dates are compared only once a first day is marked. Both ends count: a
        // marking from the 3rd to the 5th covers three days.
        const bool marked = picture.firstMarked() && picture.MarkedIn <= cell.DATA
            && cell.DATA <= picture.MarkedOut;
        // A day being marked takes precedence over a stored absence, so the red hatch replaces the
        // absence colours for as long as the marking lasts. The number stays black.
        if (marked) {
            painter.fillRect(r, QBrush(Qt::red, Qt::DiagCrossPattern));
        } else if (cell.Selected != 0) {
            // A stored absence is held as one packed number giving the fill, the hatch colour, the
            // hatch style and the colour of the digits. The fill is painted first, since the hatch
            // covers only part of the cell.
            const ObrazekCode code = ObrazekCode::decode(cell.Selected);
            painter.fillRect(r, GridPalette[size_t(code.fill)]);
            if (code.style != 0)
                painter.fillRect(
                    r, QBrush(GridPalette[size_t(code.hatch)], HatchStyles[size_t(code.style)]));
            digit = GridPalette[size_t(code.digits)];
        }
        painter.setPen(digit);
        // Two-digit days start six pixels in and one-digit days eight, so both look centred in the
        // cell.
        const int in = cell.DATA.day() > 9 ? 6 : 8;
        painter.drawText(QRect(r.left() + in, r.top() + 3, r.width() - in, r.height() - 3),
            Qt::AlignLeft | Qt::AlignTop, QString::number(cell.DATA.day()));
    }
    // The grey and white lines on the right and at the bottom complete the darker lines drawn
    // earlier on the left and at the top, which makes the calendar look sunken.
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    painter.drawPolyline(
        QPolygon({QPoint(X + 162, Y + 1), QPoint(X + 162, Y + 286), QPoint(X, Y + 286)}));
    painter.setPen(Qt::white);
    painter.drawPolyline(
        QPolygon({QPoint(X + 163, Y + 1), QPoint(X + 163, Y + 287), QPoint(X, Y + 287)}));
    QFont year(QStringLiteral("Arial"));
    year.setPixelSize(12);
    year.setBold(true);
    painter.setFont(year);
    painter.setPen(QColor(0x00, 0x00, 0x80));
    // The year is that of the middle month. With January in the middle, the December above it
    // belongs to the year before the one written here.
    painter.drawText(X + 65, Y - 4, QString::number(picture.ShownYear));
}

TfrmEditPerson::TfrmEditPerson(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmEditPerson"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Pracownik ]"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    // The card opens a table of its own instead of using the data module's employee table, so
    // finding or editing a record here does not move the cursor of other windows.
    tblPerson = std::make_unique<db::TableDataset>(QStringLiteral("tblPerson"));
    tblPerson->setSession(db::Session::find(QStringLiteral("YD")));
    tblPerson->setTableName(QStringLiteral("f0003Y&D.DB"));
    tblPerson->setIndexName(QStringLiteral("idxNazwisko"));
    // Both data sources have to exist before buildComponents runs, because the controls are bound
    // to them while they are being built.
    srcPerson = new db::DataSource(tblPerson.get(), this);
    srcKosztyByPerson = new db::DataSource(DM1 ? DM1->tblKosztyByPerson : nullptr, this);
    buildComponents();
    setKeyPreview(true);
    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, LastFocusedControl);
    };
    onClose = [this](ui::CloseAction&) {
        // A card closed without a save leaves nothing pending in the data
        // module's per-year table, which other windows share.
        if (DM1 && yearRow().isEditing())
            yearRow().cancel();
    };
}

TfrmEditPerson::~TfrmEditPerson()
{
    // Only the card that the global pointer names clears it; destroying another instance leaves
    // the pointer alone.
    if (frmEditPerson == this)
        frmEditPerson = nullptr;
}

// The settings of one employee for one year live in a table of the data module. This dereferences
// DM1, so code that may run without the module, such as ShowRates and the close handler, tests DM1
// first.
db::TableDataset& TfrmEditPerson::yearRow() const
{
    return *DM1->tblKosztyByPerson;
}

// Creates a named edit bound to the employee record. A width of zero or less leaves the size to
// the layout.
ui::DbEdit* TfrmEditPerson::edit(QWidget* parent, const char* name, const QString& field, int width)
{
    auto* e = ui::named(new ui::DbEdit(parent), name);
    e->setDataSource(srcPerson);
    e->setDataField(field);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// ---- layout ----

void TfrmEditPerson::buildComponents()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(ui::label(this, QStringLiteral("Dział :")));
    cbDzial = ui::named(new ui::DbLookupComboBox(this), "cbDzial");
    cbDzial->setDataSource(srcPerson);
    cbDzial->setDataField(QStringLiteral("Dzial"));
    // Without the data module the box is still created but gets no list to choose from.
    if (DM1) {
        cbDzial->setListSource(new db::DataSource(DM1->tblDzial, this));
        cbDzial->setKeyField(QStringLiteral("Id"));
        cbDzial->setListField(QStringLiteral("NazwaGrupy"));
    }
    cbDzial->setFixedWidth(180);
    top->addWidget(cbDzial);
    pnlName = ui::named(new QLabel(this), "pnlName");
    // A label does not paint its background by itself, so the colour set in the palette below
    // would not show without this.
    pnlName->setAutoFillBackground(true);
    pnlName->setFrameShape(QFrame::Panel);
    pnlName->setFrameShadow(QFrame::Sunken);
    QPalette palette = pnlName->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    pnlName->setPalette(palette);
    QFont bold = pnlName->font();
    bold.setBold(true);
    pnlName->setFont(bold);
    top->addWidget(pnlName, 1);
    layout->addLayout(top);

    pgcPerson = ui::named(new QTabWidget(this), "pgcPerson");
    // Each page goes to the end, so the order of the calls below is the order of the tabs. Later
    // code finds tabs by their widget and not by number, so they can be reordered here alone.
    auto page = [this](const char* name, const QString& caption) {
        auto* w = ui::named(new QWidget(pgcPerson), name);
        pgcPerson->addTab(w, caption);
        return w;
    };
    tsDanePersonalne = page("tsDanePersonalne", QStringLiteral("Dane personalne"));
    tsDanePodstawowe = page("tsDanePodstawowe", QStringLiteral("Dane podstawowe"));
    tsUSBank = page("tsUSBank", QStringLiteral("US / Bank"));
    tsEtaty = page("tsEtaty", QStringLiteral("Etaty"));
    tsZlecenia = page("tsZlecenia", QStringLiteral("Prace zlecone"));
    tsZatrudnienie = page("tsZatrudnienie", QStringLiteral("Zatrudnienie"));
    tsNieobecnosci = page("tsNieobecnosci", QStringLiteral("Nieobecności"));
    tsKalendarz = page("tsKalendarz", QStringLiteral("Kalendarz"));
    tsBilans = page("tsBilans", QStringLiteral("Bilans otwarcia"));
    tsUrlopy = page("tsUrlopy", QStringLiteral("Urlopy"));
    tsRodzina = page("tsRodzina", QStringLiteral("Rodzina"));
    tsDodatki = page("tsDodatki", QStringLiteral("Dodatki / Potrącenia"));
    tsInne = page("tsInne", QStringLiteral("Inne"));
    tsOchrona = page("tsOchrona", QStringLiteral("Ochrona danych"));
    tsTerminarz = page("tsTerminarz", QStringLiteral("Terminarz"));
    // The pages are all added before the build methods connect to currentChanged, because adding
    // the first page to an empty QTabWidget already changes the current tab. Their handlers would
    // otherwise run before the tables and controls they use exist.
    buildDanePersonalne();
    buildDanePodstawowe();
    buildUSBank();
    buildDodatki();
    buildOchrona();
    buildNieobecnosci();
    buildKalendarz();
    buildUrlopy();
    buildBilans();
    buildRodzina();
    personDocs = new PersonDocs(tabContext(), tsZatrudnienie);
    personTerminarz = new PersonTerminarz(tabContext(), tsTerminarz);
    personEtaty = new PersonEtaty(tabContext(), tsEtaty);
    personZlecenia = new PersonZlecenia(tabContext(), tsZlecenia);
    personInne = new PersonInne(tabContext(), tsInne);
    // These tabs load their contents when entered and not when the card opens. The leave and
    // family tabs react to the same signal through handlers of their own, connected in buildUrlopy
    // and buildRodzina.
    ui::connectGuarded(pgcPerson, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPerson->currentWidget() == tsZatrudnienie)
            personDocs->Enter();
        else if (pgcPerson->currentWidget() == tsTerminarz)
            personTerminarz->pnlTermMainEnter();
        else if (pgcPerson->currentWidget() == tsOchrona)
            personOchrona->Enter();
        else if (pgcPerson->currentWidget() == tsEtaty)
            personEtaty->Enter();
        else if (pgcPerson->currentWidget() == tsZlecenia)
            personZlecenia->Enter();
        else if (pgcPerson->currentWidget() == tsInne)
            personInne->tbsInneShow();
    });
    layout->addWidget(pgcPerson, 1);

    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    // The card decides itself when it closes: a failed check keeps it open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditPerson::zapiszClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditPerson::bbnExitClick);
    resize(980, 660);
}

QWidget* TfrmEditPerson::buildDanePersonalne()
{
    QWidget* p = tsDanePersonalne;
    auto* outer = new QVBoxLayout(p);
    auto* osobowe = new QGroupBox(QStringLiteral(" Dane Osobowe : "), p);
    auto* g = grid(osobowe);
    edNazwisko = edit(osobowe, "edNazwisko", QStringLiteral("Nazwisko"), 220);
    row(g, QStringLiteral("Nazwisko :"), {edNazwisko});
    edImiePierwsze = edit(osobowe, "edImiePierwsze", QStringLiteral("ImiePierwsze"), 150);
    edImieDrugie = edit(osobowe, "edImieDrugie", QStringLiteral("ImieDrugie"), 150);
    row(g, QStringLiteral("Imię pierwsze / drugie :"), {edImiePierwsze, edImieDrugie});
    row(g, QStringLiteral("Imię ojca / matki :"),
        {edit(osobowe, "edImieOjca", QStringLiteral("ImieOjca"), 150),
            edit(osobowe, "edImieMatki", QStringLiteral("ImieMatki"), 150)});
    row(g, QStringLiteral("Nazwisko rodowe :"),
        {edit(osobowe, "edNazwiskoRodowe", QStringLiteral("NazwiskoRodowe"), 220)});
    edNIP = edit(osobowe, "edNIP", QStringLiteral("NIP"), 130);
    edPesel = edit(osobowe, "edPesel", QStringLiteral("Pesel"), 130);
    row(g, QStringLiteral("NIP / PESEL :"), {edNIP, edPesel});
    row(g, QStringLiteral("Dowód osobisty :"),
        {edit(osobowe, "edDowodOsobisty", QStringLiteral("DowodOsobisty"), 100)});
    deDataUrodzenia = ui::named(new ui::DbDateEdit(osobowe), "deDataUrodzenia");
    deDataUrodzenia->setDataSource(srcPerson);
    deDataUrodzenia->setDataField(QStringLiteral("DataUrodzenia"));
    row(g, QStringLiteral("Data / miejsce urodzenia :"),
        {deDataUrodzenia,
            edit(osobowe, "edMiejsceUrodzenia", QStringLiteral("MiejsceUrodzenia"), 150)});
    row(g, QStringLiteral("Obywatelstwo :"),
        {edit(osobowe, "edObywatelstwo", QStringLiteral("Obywatelstwo"), 150)});
    outer->addWidget(osobowe);

    pgcAdres = ui::named(new QTabWidget(p), "pgcAdres");
    // Builds one of three address pages that differ in the prefix of their field names. An empty
    // prefix gives Miejscowosc, the prefix Zamiesz gives ZamieszMiejscowosc. The page and its grid
    // are returned so that the caller can add the lines that only this address has.
    auto address
        = [this](const char* name, const QString& caption, const QString& prefix, bool mask) {
              auto* w = ui::named(new QWidget(pgcAdres), name);
              pgcAdres->addTab(w, caption);
              auto* a = grid(w);
              auto field = [&](const char* base) { return prefix + QLatin1String(base); };
              auto* wojewodztwo = ui::named(new ui::DbComboBox(w), "cbWojewodztwo");
              // The name given at creation is replaced with one that holds the prefix, so the
              // three pages get distinct names such as cbWojewodztwo and cbZamieszWojewodztwo.
              wojewodztwo->setObjectName(QStringLiteral("cb") + field("Wojewodztwo"));
              wojewodztwo->setStyle(ui::DbComboBox::Style::DropDown);
              wojewodztwo->setItems(Voivodeships());
              wojewodztwo->setDataSource(srcPerson);
              wojewodztwo->setDataField(field("Wojewodztwo"));
              auto e = [&](const QString& f, int width) {
                  auto* ed = new ui::DbEdit(w);
                  ed->setObjectName(QStringLiteral("ed") + f);
                  ed->setDataSource(srcPerson);
                  ed->setDataField(f);
                  ed->setFixedWidth(width);
                  return ed;
              };
              const QString kraj = prefix.isEmpty() ? QStringLiteral("Kraj") : field("Kraj");
              row(a, QStringLiteral("Kraj / Województwo :"), {e(kraj, 120), wojewodztwo});
              row(a, QStringLiteral("Powiat :"), {e(field("Powiat"), 200)});
              row(a, QStringLiteral("Gmina - Dzielnica :"), {e(field("Dzielnica"), 200)});
              row(a, QStringLiteral("Miejscowość :"), {e(field("Miejscowosc"), 160)});
              row(a, QStringLiteral("Ulica / dom / lokal :"),
                  {e(field("Ulica"), 220), e(field("NumerDomu"), 60), e(field("NumerLokalu"), 60)});
              auto* kod = e(field("KodPocztowy"), 70);
              // Only the first address keeps the input mask of the postal code. The other two
              // clear it, so the edit imposes no pattern there.
              if (!mask)
                  kod->setEditMask(QString());
              // The prefixed fields have a shorter name than the plain one: SkrytkaPocztowa, but
              // ZamieszSkrytkaPocz and KorensSkrytkaPocz. The common prefix rule therefore does
              // not fit this field.
              const QString skrytka
                  = prefix.isEmpty() ? QStringLiteral("SkrytkaPocztowa") : field("SkrytkaPocz");
              row(a, QStringLiteral("Kod pocztowy / poczta :"), {kod, e(field("Poczta"), 160)});
              row(a, QStringLiteral("Skrytka pocztowa :"), {e(skrytka, 120)});
              row(a, QStringLiteral("Telefon :"), {e(field("Telefon"), 120)});
              return std::pair{w, a};
          };
    auto [zameldowania, za]
        = address("tsZameldowania", QStringLiteral("Adres Zameldowania "), QString(), true);
    row(za, QStringLiteral("Telex / Faks :"),
        {edit(zameldowania, "edTelex", QStringLiteral("Telex"), 120),
            edit(zameldowania, "edFaks", QStringLiteral("Faks"), 120)});
    auto [zamieszkania, zm] = address(
        "tsZamieszkania", QStringLiteral("Zamieszkania"), QStringLiteral("Zamiesz"), false);
    // This box has no field of its own. FormActivate sets it from position 20 of the options
    // string and StorePersonOptions writes it back.
    cbxAdrZam
        = ui::checkBox(zamieszkania, "cbxAdrZam", QStringLiteral("Używaj tego adresu w dekl. PIT"));
    zm->addWidget(cbxAdrZam, zm->rowCount(), 1);
    auto [korespondencji, ko] = address(
        "tsKorespondencji", QStringLiteral("Do korespondencji"), QStringLiteral("Korens"), false);
    row(ko, QStringLiteral("E-mail :"),
        {edit(korespondencji, "edKorensEMail", QStringLiteral("KorensEMail"), 260)});
    outer->addWidget(pgcAdres);

    auto* bottom = new QHBoxLayout;
    rgPlec = ui::named(new ui::DbRadioGroup(QStringLiteral(" Płeć  "), p), "rgPlec");
    rgPlec->setItems({QStringLiteral("Mężczyzna"), QStringLiteral("Kobieta")});
    // The field holds a yes or no value, True for the first choice and False for the second. The
    // order has to match the captions above.
    rgPlec->setValues({QStringLiteral("True"), QStringLiteral("False")});
    rgPlec->setColumns(2);
    rgPlec->setDataSource(srcPerson);
    rgPlec->setDataField(QStringLiteral("Plec"));
    bottom->addWidget(rgPlec);
    auto box = [this, p](const char* name, const QString& caption, const QString& field) {
        auto* b = ui::named(new ui::DbCheckBox(caption, p), name);
        b->setDataSource(srcPerson);
        b->setDataField(field);
        // A check box carries its own text, so it is passed both as the control and as the caption
        // to turn bold.
        BoldCaptionOnFocus(b, b);
        return b;
    };
    cbEtat = box("cbEtat", QStringLiteral("Pracownik Etatowy"), QStringLiteral("Etat"));
    cbZlecenie
        = box("cbZlecenie", QStringLiteral("Pracownik Zleceniowy"), QStringLiteral("Zlecenie"));
    cbArchiwum
        = box("cbArchiwum", QStringLiteral("Pracownik archiwalny"), QStringLiteral("Archiwum"));
    ui::on(cbArchiwum, &QCheckBox::clicked, this, &TfrmEditPerson::cbArchiwumClick);
    bottom->addWidget(cbEtat);
    bottom->addWidget(cbZlecenie);
    bottom->addWidget(cbArchiwum);
    bottom->addStretch();
    btnDoUSBank = pickButton(p, "btnDoUSBank");
    btnDoUSBank->setText(QStringLiteral(">>"));
    connect(btnDoUSBank, &QToolButton::clicked, this, [this] { showTab(tsUSBank); });
    bottom->addWidget(btnDoUSBank);
    outer->addLayout(bottom);

    // textEdited reports only typing, not text set when a record is loaded. FormActivate therefore
    // fills the name bar itself once at the start.
    for (ui::DbEdit* name : {edNazwisko, edImiePierwsze, edImieDrugie})
        connect(name, &QLineEdit::textEdited, this, [this] { UpdateNameBar(); });
    return p;
}

QWidget* TfrmEditPerson::buildDanePodstawowe()
{
    QWidget* p = tsDanePodstawowe;
    auto* outer = new QHBoxLayout(p);
    auto* info = new QGroupBox(QStringLiteral(" Informacje dodatkowe : "), p);
    auto* g = grid(info);
    // The source is a parameter because the lookups write to different records: the working-time
    // norm goes to the employee, costs and contributions to the row of the year. Without a list
    // the box stays empty but usable as a control.
    auto lookup = [this, info](const char* name, db::DataSource* source, const QString& field,
                      db::Dataset* list, const QString& key, const QString& shown) {
        auto* c = ui::named(new ui::DbLookupComboBox(info), name);
        c->setDataSource(source);
        c->setDataField(field);
        if (list) {
            c->setListSource(new db::DataSource(list, this));
            c->setKeyField(key);
            c->setListField(shown);
        }
        c->setFixedWidth(200);
        return c;
    };
    cbWymiarPracy = lookup("cbWymiarPracy", srcPerson, QStringLiteral("WymiarPracy"),
        DM1 ? DM1->tblWymiarPracy : nullptr, QStringLiteral("ID"), QStringLiteral("NAZWAETATU"));
    row(g, QStringLiteral("Wymiar czasu pracy :"), {cbWymiarPracy});

    // Builds a menu that shows the descriptive text of each entry and stores its code. Every
    // action holds its own copy of the code and the field name, so the list of codes need not
    // outlive this method.
    auto codeMenu
        = [this, info](const char* name, const QList<PersonCode>& codes, const QString& field) {
              auto* menu = ui::named(new QMenu(info), name);
              for (const PersonCode& code : codes) {
                  QAction* action = menu->addAction(code.offered);
                  connect(action, &QAction::triggered, this,
                      [this, field, value = code.code] { storeCode(field, value); });
              }
              return menu;
          };
    edPokrewienstwo = edit(info, "edPokrewienstwo", QStringLiteral("KodPokrewienstwa"), 150);
    // The code has to come from the menu, so the edit is read-only and its button is the way to
    // change it.
    edPokrewienstwo->setReadOnly(true);
    btnPokrewienstwo = pickButton(info, "btnPokrewienstwo");
    pmPokrewienstwo
        = codeMenu("pmPokrewienstwo", RelationshipCodes(), QStringLiteral("KodPokrewienstwa"));
    edWyksztalcenie = edit(info, "edWyksztalcenie", QStringLiteral("Wyksztalcenie"), 150);
    edWyksztalcenie->setReadOnly(true);
    btnWyksztalcenie = pickButton(info, "btnWyksztalcenie");
    pmWyksztalcenie
        = codeMenu("pmWyksztalcenie", EducationCodes(), QStringLiteral("Wyksztalcenie"));
    connect(btnPokrewienstwo, &QToolButton::clicked, this, [this] { pickCode(pmPokrewienstwo); });
    connect(btnWyksztalcenie, &QToolButton::clicked, this, [this] { pickCode(pmWyksztalcenie); });
    row(g, QStringLiteral("Pokrewieństwo / Wykształcenie :"),
        {edPokrewienstwo, btnPokrewienstwo, edWyksztalcenie, btnWyksztalcenie});

    deDataZatrudnienia = ui::named(new ui::DbDateEdit(info), "deDataZatrudnienia");
    deDataZatrudnienia->setDataSource(srcPerson);
    deDataZatrudnienia->setDataField(QStringLiteral("DataZatrudnienia"));
    deDataZwolnienia = ui::named(new ui::DbDateEdit(info), "deDataZwolnienia");
    deDataZwolnienia->setDataSource(srcPerson);
    deDataZwolnienia->setDataField(QStringLiteral("DataZwolnienia"));
    // Whether the twelve-month exemption may be used depends on the hiring date, so the rule is
    // applied again as soon as a new date is entered.
    ui::connectGuarded(
        deDataZatrudnienia, &ui::DateEdit::dateCommitted, this, [this] { ApplyFpFgspRule(); });
    row(g, QStringLiteral("Data zatrudnienia / data zwolnienia :"),
        {deDataZatrudnienia, deDataZwolnienia});

    cbKoszty = lookup("cbKoszty", srcKosztyByPerson, QStringLiteral("ID_Koszty"),
        DM1 ? DM1->tblKosztyUzysku : nullptr, QStringLiteral("Id"), QStringLiteral("Nazwa"));
    edKoszty = readOnlyBox(info, "edKoszty", 90);
    edUlga = readOnlyBox(info, "edUlga", 90);
    row(g, QStringLiteral("Koszty uzysku / ulga zaliczki :"), {cbKoszty, edKoszty, edUlga});

    cbTypPracy = ui::named(new QComboBox(info), "cbTypPracy");
    // The position in this list is the number stored in TypPracy, and showPayEdits relies on it: 0
    // and 1 use the monthly amount, 2 the hourly rate. Reordering the entries would change the
    // meaning of stored cards.
    cbTypPracy->addItems(KindsOfPay());
    // activated fires only for the user's own choice. When FormActivate selects the stored kind,
    // the record is therefore not written.
    ui::on(cbTypPracy, &QComboBox::activated, this, &TfrmEditPerson::cbTypPracyChange);
    edRyczalt = edit(info, "edRyczalt", QStringLiteral("Ryczalt"), 110);
    edStawkaGodz = edit(info, "edStawkaGodz", QStringLiteral("StawkaGodz"), 110);
    // The payroll row takes the monthly amount times the working-time
    // fraction: a clerk must not type a part-timer's pay there.
    lblRyczaltEtat = ui::named(ui::label(info, QStringLiteral("za pełny etat")), "lblRyczaltEtat");
    row(g, QStringLiteral("Typ pracy / wynagrodzenie :"),
        {cbTypPracy, edRyczalt, lblRyczaltEtat, edStawkaGodz});

    edPremia = edit(info, "edPremia", QStringLiteral("Premia"), 110);
    // The two buttons are not bound to a field. Their choice is position 10 of the options string
    // and decides how the number in Premia is shown.
    rbKwotowa = ui::radio(info, "rbKwotowa", QStringLiteral("Kwotowa"), true);
    rbProcentowa = ui::radio(info, "rbProcentowa", QStringLiteral("Procentowa"));
    ui::on(rbKwotowa, &QRadioButton::clicked, this, &TfrmEditPerson::rbPremiaClick);
    ui::on(rbProcentowa, &QRadioButton::clicked, this, &TfrmEditPerson::rbPremiaClick);
    row(g, QStringLiteral("Stała premia :"), {edPremia, rbKwotowa, rbProcentowa});

    cbZus = lookup("cbZus", srcKosztyByPerson, QStringLiteral("ID_ZUS"),
        DM1 ? DM1->tblSkladkiZUS : nullptr, QStringLiteral("ID"), QStringLiteral("Nazwa"));
    QList<QWidget*> zus{cbZus};
    // The order matches the list of rates in ShowRates, where box i gets rate i. A new rate has to
    // be added at the same place in both lists.
    static const std::array<const char*, 7> rateNames{
        "edStopaEm", "edStopaRn", "edStopaCh", "edStopaWy", "edStopaFP", "edStopaFG", "edStopaFEP"};
    for (size_t i = 0; i < edStopy.size(); ++i) {
        edStopy[i] = readOnlyBox(info, rateNames[i], 56);
        zus << edStopy[i];
    }
    // One method fills both the contribution rates and the cost amounts, so either box calls it.
    for (ui::DbLookupComboBox* box : {cbZus, cbKoszty})
        ui::connectGuarded(box, &QComboBox::currentIndexChanged, this, [this] { ShowRates(); });
    row(g, QStringLiteral("Skłd. ZUS [Em,Rn,Ch,Wy,FP,FG,FEP] :"), zus);

    edKodTytulu = edit(info, "edKodTytulu", QStringLiteral("KodTytuluUbezpiecz"), 70);
    btnKodTytulu = pickButton(info, "btnKodTytulu");
    ui::on(btnKodTytulu, &QToolButton::clicked, this, &TfrmEditPerson::pickKodTytulu);
    edKodNiepelnosprawnosci
        = edit(info, "edKodNiepelnosprawnosci", QStringLiteral("KodNiepelnosprawnosci"), 40);
    row(g, QStringLiteral("Kod tytułu ubezp. / Kod niezdolności. :"),
        {edKodTytulu, btnKodTytulu, edKodNiepelnosprawnosci});
    cbxUczen = ui::checkBox(info, "cbxUczen",
        QStringLiteral("Pracownik jest uczniem (podstawa zasiłku chorobowego nie jest "
                       "podwyższana do wynagrodzenia minimalnego)"));
    // The click goes into the working string at once, at position 31. The record gets it only when
    // StorePersonOptions runs.
    connect(cbxUczen, &QCheckBox::clicked, this, [this](bool checked) {
        SetOpcjePersonAt(OpcjePerson, 31, checked ? QLatin1Char('1') : QLatin1Char('0'));
    });
    g->addWidget(cbxUczen, g->rowCount(), 0, 1, 2);
    edKodZawodu = edit(info, "edKodZawodu", QStringLiteral("KodWykonywanegoZawodu"), 80);
    edKodPracy = edit(info, "edKodPracy", QStringLiteral("KodPracy"), 60);
    btnKodPracy = pickButton(info, "btnKodPracy");
    ui::on(btnKodPracy, &QToolButton::clicked, this, &TfrmEditPerson::pickKodPracy);
    row(g, QStringLiteral("Kod wykonywa. zawodu / Kod pracy :"),
        {edKodZawodu, edKodPracy, btnKodPracy});
    edKodKasy = edit(info, "edKodKasy", QStringLiteral("KodKasyChorych"), 50);
    btnKodKasy = pickButton(info, "btnKodKasy");
    pmKasy = ui::named(new QMenu(info), "pmKasy");
    // One menu entry carries both the code and the name of the branch. The handler takes them
    // apart and stores them in two fields, so a choice replaces both together.
    for (const QString& entry : HealthFundBranches()) {
        QAction* action = pmKasy->addAction(entry);
        connect(action, &QAction::triggered, this, [this, entry] {
            storeCode(QStringLiteral("KodKasyChorych"), HealthFundCode(entry));
            storeCode(QStringLiteral("NazwaKasyChorych"), HealthFundName(entry));
        });
    }
    connect(btnKodKasy, &QToolButton::clicked, this, [this] { pickCode(pmKasy); });
    edNazwaKasy = edit(info, "edNazwaKasy", QStringLiteral("NazwaKasyChorych"), 200);
    row(g, QStringLiteral("Kod Kasy Ch. / Nazwa Kasy Ch.: "), {edKodKasy, btnKodKasy, edNazwaKasy});
    edIDGX = edit(info, "edIDGX", QStringLiteral("IDGX"), 80);
    edKodPracownika = edit(info, "edKodPracownika", QStringLiteral("KodPracownika"), 80);
    row(g, QStringLiteral("Nr w Ksiegowości / Nr Pracownika : "), {edIDGX, edKodPracownika});
    edKwotaEmerNarast = ui::named(new ui::DbEdit(info), "edKwotaEmerNarast");
    // This amount belongs to the row of the year, so it is bound to that source and not through
    // the edit helper, which binds to the employee.
    edKwotaEmerNarast->setDataSource(srcKosztyByPerson);
    edKwotaEmerNarast->setDataField(QStringLiteral("KwotaEmerNarast"));
    edKwotaEmerNarast->setFixedWidth(110);
    row(g, QStringLiteral("Podst. oskładkowana u innych pracod.: "), {edKwotaEmerNarast});
    edKodTytuluZas = edit(info, "edKodTytuluZas", QStringLiteral("KodTytuluUbezpiecz"), 70);
    btnKodTytuluZas = pickButton(info, "btnKodTytuluZas");
    ui::on(btnKodTytuluZas, &QToolButton::clicked, this, &TfrmEditPerson::pickKodTytulu);
    auto* zmacierzynski = edit(info, "edZMacierzynski", QStringLiteral("ZMacierzynski"), 90);
    zmacierzynski->hide();
    row(g, QStringLiteral("Zasiłek macierzyński / wychowawczy :"),
        {zmacierzynski, ui::label(info, QStringLiteral("Kod tytułu zasiłku.:")), edKodTytuluZas,
            btnKodTytuluZas});
    // The tick is position 32 of the options string. ApplyFpFgspRule decides whether the box can
    // be used, and the click handler checks the employee's age before it accepts a tick.
    chkbZwolnienie12McFP_FGSP = ui::checkBox(info, "chkbZwolnienie12McFP_FGSP",
        QStringLiteral("Nie naliczaj FP i FGŚP przez 12 miesięcy od daty zatrudnienia"));
    ui::on(chkbZwolnienie12McFP_FGSP, &QCheckBox::clicked, this,
        &TfrmEditPerson::chkbZwolnienie12McFP_FGSPClick);
    g->addWidget(chkbZwolnienie12McFP_FGSP, g->rowCount(), 0, 1, 2);
    cbxSamotna = ui::checkBox(info, "cbxSamotna", QStringLiteral("Przysługuje zasiłek wych."));
    cbxPodwyzszony = ui::checkBox(info, "cbxPodwyzszony", QStringLiteral("podwyższony"));
    cbxWlasciciel = ui::checkBox(
        info, "cbxWlasciciel", QStringLiteral("Właściciel (współ właściciel) spółki cywilnej."));
    // toggled also reports changes made by the program, so the dependent box follows when
    // FormActivate loads the options.
    connect(cbxSamotna, &QCheckBox::toggled, cbxPodwyzszony, &QCheckBox::setEnabled);
    g->setRowStretch(g->rowCount(), 1);
    // The hidden boxes are still needed. cbxSamotna and cbxPodwyzszony carry positions 11 and 12
    // of the options string from loading to saving, so removing them would lose the stored values.
    for (QWidget* hidden : {static_cast<QWidget*>(cbxSamotna),
             static_cast<QWidget*>(cbxPodwyzszony), static_cast<QWidget*>(cbxWlasciciel)})
        hidden->hide();
    outer->addWidget(info, 1);

    auto* right = new QVBoxLayout;
    cbPrzelew
        = ui::named(new ui::DbCheckBox(QStringLiteral("Przelew wynagrodzeń :"), p), "cbPrzelew");
    cbPrzelew->setDataSource(srcPerson);
    cbPrzelew->setDataField(QStringLiteral("PrzelewPrzekaz"));
    // The caption stays empty here because it names the working year. ShowAdd and ShowEdit fill it
    // in with formatJointTaxationCaption.
    cbWspolneOpodatkowanie = ui::named(new ui::DbCheckBox(QString(), p), "cbWspolneOpodatkowanie");
    cbWspolneOpodatkowanie->setDataSource(srcKosztyByPerson);
    cbWspolneOpodatkowanie->setDataField(QStringLiteral("WspolneOpodatkowanie"));
    cbSumaEtatZlec
        = ui::named(new ui::DbCheckBox(QStringLiteral("Suma etat/zlec :"), p), "cbSumaEtatZlec");
    cbSumaEtatZlec->setDataSource(srcPerson);
    cbSumaEtatZlec->setDataField(QStringLiteral("SumaEtatZlec"));
    BoldCaptionOnFocus(cbSumaEtatZlec, cbSumaEtatZlec);
    cbSumaEtatZlec->hide();
    right->addWidget(cbPrzelew);
    right->addWidget(cbWspolneOpodatkowanie);
    right->addWidget(cbSumaEtatZlec);
    right->addStretch();
    outer->addLayout(right);
    return p;
}

QWidget* TfrmEditPerson::buildUSBank()
{
    QWidget* p = tsUSBank;
    auto* outer = new QVBoxLayout(p);
    auto* us = new QGroupBox(QStringLiteral(" Urząd Skarbowy : "), p);
    auto* gu = grid(us);
    // The details of the office are read-only, because the picker fills them together and they are
    // meant to describe one office. Only the code in edKodUS can be typed by hand.
    auto office = [this, us](const char* name, const QString& field, int width) {
        auto* e = edit(us, name, field, width);
        e->setReadOnly(true);
        return e;
    };
    edKodUS = edit(us, "edKodUS", QStringLiteral("KOD_US"), 50);
    row(gu, QStringLiteral("Nazwa / Kod US :"),
        {office("edUSNazwa", QStringLiteral("USNazwa"), 260), edKodUS});
    row(gu, QStringLiteral("Oddział :"), {office("edUSOddzial", QStringLiteral("USOddzial"), 200)});
    row(gu, QStringLiteral("Ulica / dom :"),
        {office("edUSUlica", QStringLiteral("USUlica"), 220),
            office("edUSDom", QStringLiteral("USDom"), 60)});
    row(gu, QStringLiteral("Kod pocztowy / miasto :"),
        {office("edUSKodPocztowy", QStringLiteral("USKodPocztowy"), 70),
            office("edUSMiasto", QStringLiteral("USMiasto"), 180)});
    row(gu, QStringLiteral("Bank / konto :"),
        {office("edUSBank", QStringLiteral("USBank"), 200),
            office("edUSKonto", QStringLiteral("USKonto"), 180)});
    btnSzukajUS = pickButton(us, "btnSzukajUS");
    btnSzukajUS->setText(QStringLiteral("&Szukaj"));
    ui::on(btnSzukajUS, &QToolButton::clicked, this, &TfrmEditPerson::SzukajUSClick);
    // Row 0 is free in a fresh grid, since the row helper starts at 1, so the button stands above
    // the lines in a third column.
    gu->addWidget(btnSzukajUS, 0, 2);
    outer->addWidget(us);

    auto* bank = new QGroupBox(QStringLiteral(" Bank : "), p);
    auto* gb = grid(bank);
    // Unlike those of the tax office, the bank's details can be typed as well as picked.
    edBankNazwa = edit(bank, "edBankNazwa", QStringLiteral("BankNazwa"), 260);
    row(gb, QStringLiteral("Nazwa banku :"), {edBankNazwa});
    row(gb, QStringLiteral("Oddział :"),
        {edit(bank, "edBankOddzial", QStringLiteral("BankOddzial"), 200)});
    row(gb, QStringLiteral("Ulica / dom :"),
        {edit(bank, "edBankUlica", QStringLiteral("BankUlica"), 220),
            edit(bank, "edBankDom", QStringLiteral("BankDom"), 60)});
    row(gb, QStringLiteral("Kod pocztowy / miasto :"),
        {edit(bank, "edBankKodPocztowy", QStringLiteral("BankKodPocztowy"), 70),
            edit(bank, "edBankMiasto", QStringLiteral("BankMiasto"), 180)});
    row(gb, QStringLiteral("Numer rachunku :"),
        {edit(bank, "edBankRachunek", QStringLiteral("BankRachunek"), 300)});
    btnSzukajBank = pickButton(bank, "btnSzukajBank");
    btnSzukajBank->setText(QStringLiteral("Szukaj"));
    ui::on(btnSzukajBank, &QToolButton::clicked, this, &TfrmEditPerson::SzukajBankClick);
    gb->addWidget(btnSzukajBank, 0, 2);
    outer->addWidget(bank);
    btnDoDanePodstawowe = pickButton(p, "btnDoDanePodstawowe");
    btnDoDanePodstawowe->setText(QStringLiteral(">>"));
    // The button leads on to the next group of data in the same way as the one on the first tab
    // leads here, so the three tabs can be filled in one after another.
    connect(
        btnDoDanePodstawowe, &QToolButton::clicked, this, [this] { showTab(tsDanePodstawowe); });
    outer->addWidget(btnDoDanePodstawowe, 0, Qt::AlignRight);
    outer->addStretch();
    return p;
}

QWidget* TfrmEditPerson::buildDodatki()
{
    QWidget* p = tsDodatki;
    auto* outer = new QHBoxLayout(p);
    // Builds ten pairs of caption and edit and hands them back through the two arrays. Captions
    // stay empty and the edits have no field yet: which of them are in use depends on the firm's
    // settings, which SetupFixedItems applies on each activation.
    auto column = [this, p](const QString& caption, std::array<QLabel*, 10>& labels,
                      std::array<ui::DbEdit*, 10>& edits, const char* prefix) {
        auto* box = new QGroupBox(caption, p);
        auto* g = grid(box);
        for (int i = 0; i < 10; ++i) {
            labels[size_t(i)] = ui::label(box, QString());
            auto* e = new ui::DbEdit(box);
            // With the prefix Dodat_ the first edit is called edDodat_1. Names count from 1, like
            // the fields, while the arrays count from 0.
            e->setObjectName(QStringLiteral("ed%1%2").arg(QLatin1String(prefix)).arg(i + 1));
            e->setDataSource(srcPerson);
            e->setFixedWidth(110);
            edits[size_t(i)] = e;
            g->addWidget(labels[size_t(i)], i, 0);
            g->addWidget(e, i, 1);
            BoldCaptionOnFocus(e, labels[size_t(i)]);
        }
        return box;
    };
    outer->addWidget(column(QStringLiteral(" Dodatki : "), lblDodat, edDodat, "Dodat_"));
    outer->addWidget(column(QStringLiteral(" Potrącenia : "), lblPotr, edPotr, "Potr_"));
    return p;
}

QWidget* TfrmEditPerson::buildOchrona()
{
    QWidget* p = tsOchrona;
    auto* g = grid(p);
    edOchronaWho = edit(p, "edOchronaWho", QStringLiteral("OchronaDanych_Who"), 300);
    row(g, QStringLiteral("Dane wprowadził :"), {edOchronaWho});
    deOchronaData = ui::named(new ui::DbDateEdit(p), "deOchronaData");
    deOchronaData->setDataSource(srcPerson);
    deOchronaData->setDataField(QStringLiteral("OchronaDanych_Data"));
    row(g, QStringLiteral("Data wprowadzenia danych :"), {deOchronaData});
    edOchronaZrodlo = edit(p, "edOchronaZrodlo", QStringLiteral("OchronaDanych_Zrodlo"), 400);
    row(g, QStringLiteral("Źródło danych :"), {edOchronaZrodlo});
    auto objection = [this, p](const char* name, const QString& caption, const QString& field) {
        auto* b = ui::named(new ui::DbCheckBox(caption, p), name);
        b->setDataSource(srcPerson);
        b->setDataField(field);
        // Objections are stored as the texts 1 and 0, so the box has to be told both values
        // instead of relying on its defaults.
        b->setValueChecked(QStringLiteral("1"));
        b->setValueUnchecked(QStringLiteral("0"));
        return b;
    };
    cbOchronaSprz = objection("cbOchronaSprz",
        QStringLiteral("Sprzeciw wobec przetwarzania danych w celach marketingowych"),
        QStringLiteral("OchronaDanych_Sprz"));
    cbOchronaSprz1 = objection("cbOchronaSprz1",
        QStringLiteral("Sprzeciw wobec przekazania danych innemu administratorowi danych"),
        QStringLiteral("OchronaDanych_Sprz1"));
    g->addWidget(cbOchronaSprz, g->rowCount(), 0, 1, 2);
    g->addWidget(cbOchronaSprz1, g->rowCount(), 0, 1, 2);
    // This object is created here and not with the other tab objects because it is a widget that
    // sits in this page's grid.
    personOchrona = new PersonOchrona(tabContext(), p);
    g->addWidget(personOchrona, g->rowCount(), 0, 1, 2);
    // The row just added is the last one, rowCount minus one. It takes the spare height, so the
    // edits above stay at the top.
    g->setRowStretch(g->rowCount() - 1, 1);
    return p;
}

// ---- life cycle ----

void TfrmEditPerson::FormCreate()
{
    // A reduced card hides the tabs on employment, absences and family. The kind is read once,
    // when the form is created, so BrowseKind must be set before that.
    const bool limited = IsLimitedKind(BrowseKind);
    for (QWidget* tab :
        {tsEtaty, tsZlecenia, tsZatrudnienie, tsNieobecnosci, tsKalendarz, tsRodzina})
        pgcPerson->setTabVisible(pgcPerson->indexOf(tab), !limited);
    // Leave stays visible on one of the reduced cards, the one opened under bkUnKnow, so it cannot
    // be part of the loop above.
    pgcPerson->setTabVisible(pgcPerson->indexOf(tsUrlopy), !limited || BrowseKind == bkUnKnow);
    pgcPerson->setTabVisible(pgcPerson->indexOf(tsDodatki), true);
    pgcPerson->setTabVisible(pgcPerson->indexOf(tsBilans), true);
    // The page is hidden but still built, and FormActivate goes on using the labels of its object.
    pgcPerson->setTabVisible(pgcPerson->indexOf(tsInne), false);
    showTab(tsDanePersonalne);
    pgcAdres->setCurrentIndex(0);
}

void ShowPersonCard(bool add, QChar source, QWidget* owner)
{
    // The guard runs on each way out, including an exception from the calls below, so no card
    // stays behind. The pointer is cleared as well, and the next call starts with a new form.
    const auto release = qScopeGuard([] {
        if (frmEditPerson)
            frmEditPerson->free();
        frmEditPerson = nullptr;
    });
    // The global pointer has to be set before ShowAdd or ShowEdit shows the card, because the
    // pickers opened from it look the card up there.
    if (!frmEditPerson)
        frmEditPerson = ui::createForm<TfrmEditPerson>(owner);
    if (add) {
        frmEditPerson->setWindowTitle(QStringLiteral("Wprowadzanie nowego pracownika"));
        frmEditPerson->ShowAdd();
    } else {
        frmEditPerson->setWindowTitle(QStringLiteral("Poprawianie danych pracownika"));
        frmEditPerson->ShowEdit(source);
    }
}

// The tabs get functions instead of values. They are built before any record is open, and the Id
// of a new employee can change on saving, so it has to be asked for at the moment of use.
PersonCardContext TfrmEditPerson::tabContext()
{
    return {this, *tblPerson, [this] { return PersonId(); },
        [this](int kind) { return EnsurePersonSaved(kind); }};
}

// Returns 0 while the table is closed, so that a tab which asks before a record is open gets a
// number and not an error.
int TfrmEditPerson::PersonId() const
{
    return tblPerson->isActive() ? tblPerson->fieldByName(QStringLiteral("Id")).asInteger() : 0;
}

// Closes the table before changing the folder, since the firm may differ from the one used last.
// The field rules are installed after the opening and before the caller finds or appends a record,
// so they already hold for the first value written.
void TfrmEditPerson::openPerson()
{
    tblPerson->close();
    tblPerson->setFolder(FirmDbPath);
    tblPerson->open();
    InstallPersonRules(*tblPerson);
}

void TfrmEditPerson::ShowAdd()
{
    // Remembered for the save: for a new employee zapiszClick copies the final Id into the row of
    // the year once more.
    NewMode = true;
    FirstActivation = true;
    openPerson();
    // The defaults below are written into the appended record. They reach the table only when the
    // record is posted, so a cancelled card leaves no employee behind.
    tblPerson->append();
    auto set = [this](const char* field, const QVariant& value) {
        tblPerson->fieldByName(QLatin1String(field)).setValue(value);
    };
    set("Dzial", A_Dzial);
    // The flags get a definite false, so that no check box opens without a value. The two kinds of
    // employment may be set to true again further down.
    for (const char* flag :
        {"Etat", "Zlecenie", "SumaEtatZlec", "Oswiadczenie", "Plec", "Archiwum", "PrzelewPrzekaz"})
        set(flag, false);
    for (const char* number :
        {"TypPracy", "ZatrudnionyJako", "WymiarPracy", "NrWzoruKalendarza", "ProgPodatkowy"})
        set(number, 0);
    set("Pokrewienstwo", QStringLiteral("OBCY"));
    set("Obywatelstwo", QStringLiteral("POLSKIE"));
    set("Kraj", QStringLiteral("POLSKA"));
    set("OpcjePerson", NewOpcjePerson());
    set("OchronaDanych_Who", CurrentUser ? CurrentUser->Nazwa : QString());
    set("OchronaDanych_Data", sys::now());
    set("OchronaDanych_Zrodlo", QStringLiteral("Dane pochodzą z oświadczenia pracownika."));
    // A card added from the list of regular or contract employees starts with that kind ticked,
    // and the matching box is then locked so that the new employee stays in that list.
    if (FindPersonMode == fpmEtat)
        set("Etat", true);
    if (FindPersonMode == fpmZlecenia)
        set("Zlecenie", true);
    cbEtat->setEnabled(FindPersonMode != fpmEtat);
    cbZlecenie->setEnabled(FindPersonMode != fpmZlecenia);

    db::TableDataset& year = yearRow();
    // The table is shared, so anything still pending in it is settled before the search moves the
    // cursor.
    year.checkBrowseMode();
    // This Id is provisional. After the employee is posted, zapiszClick writes the then valid
    // value into the same field.
    const QVariant id = tblPerson->fieldByName(QStringLiteral("Id")).value();
    // A row for this Id and year may already exist. It is then edited, so that no second row
    // arises for the same pair, and a joint-taxation answer already given is kept.
    if (year.locate(QStringLiteral("ID_Pracownika;Rok"), {id.toInt(), A_Rok})) {
        year.edit();
        if (year.fieldByName(QStringLiteral("WspolneOpodatkowanie")).isNull())
            year.fieldByName(QStringLiteral("WspolneOpodatkowanie")).setAsBoolean(false);
    } else {
        year.append();
        year.fieldByName(QStringLiteral("WspolneOpodatkowanie")).setAsBoolean(false);
    }
    // The row stays in edit or insert while the card is open. It is posted together with the
    // employee, or cancelled when the card closes without a save.
    year.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    year.fieldByName(QStringLiteral("ID_Pracownika")).setValue(id);
    formatJointTaxationCaption();
    showModal();
}

void TfrmEditPerson::ShowEdit(QChar Source)
{
    NewMode = false;
    FirstActivation = true;
    QVariant id;
    // E takes the employee from the data module's table and F from the grid of the search window.
    // If the source is another letter or has nothing open, the id stays null and the card ends
    // with the message below.
    if (Source == QLatin1Char('E') && DM1 && DM1->tblPerson->isActive()
        && !DM1->tblPerson->isEmpty())
        id = DM1->tblPerson->fieldByName(QStringLiteral("Id")).value();
    else if (Source == QLatin1Char('F') && frmFindPerson)
        id = frmFindPerson->GridPersonId();
    openPerson();
    // The employee is found before anything is written, so that a missing
    // one leaves every row as it was.
    if (id.isNull() || !tblPerson->locate(QStringLiteral("Id"), id)) {
        ShowInformation(MissingPersonText);
        return;
    }
    tblPerson->edit();
    db::Field& przelew = tblPerson->fieldByName(QStringLiteral("PrzelewPrzekaz"));
    // An empty value is turned into a plain no, so the box shows a definite state.
    if (przelew.isNull())
        przelew.setAsBoolean(false);
    cbEtat->setEnabled(FindPersonMode != fpmEtat);
    cbZlecenie->setEnabled(FindPersonMode != fpmZlecenia);
    db::Field& nip = tblPerson->fieldByName(QStringLiteral("NIP"));
    // The number is written back only if formatting changes it. Otherwise opening a card would
    // mark the record as modified and closing it would ask a needless question.
    const QString formatted = FormatNIP(nip.asString());
    if (formatted != nip.asString())
        nip.setAsString(formatted);
    // The missing parts of the row of the year are posted at once here. When the card opens, the
    // row is in browse and its controls have something to show.
    prepareYearRow(true);
    formatJointTaxationCaption();
    showModal();
}

// Makes sure that the employee has a row for the working year with a definite joint-taxation
// answer. There are three cases: a row with an answer is left alone, a row without one gets false,
// and a missing row is created with its key and false.
void TfrmEditPerson::prepareYearRow(bool post)
{
    db::TableDataset& year = yearRow();
    year.checkBrowseMode();
    const int id = tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    db::Field* wspolne = nullptr;
    if (year.locate(QStringLiteral("ID_Pracownika;Rok"), {id, A_Rok})) {
        wspolne = &year.fieldByName(QStringLiteral("WspolneOpodatkowanie"));
        // Even when there is nothing to write, the search has done its part: the shared table now
        // stands on this employee's row, which the bound controls display.
        if (!wspolne->isNull())
            return;
        year.edit();
    } else {
        year.append();
        year.fieldByName(QStringLiteral("ID_Pracownika")).setAsInteger(id);
        year.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    }
    year.fieldByName(QStringLiteral("WspolneOpodatkowanie")).setAsBoolean(false);
    if (post)
        year.post();
}

void TfrmEditPerson::formatJointTaxationCaption()
{
    cbWspolneOpodatkowanie->setText(
        QStringLiteral("Oświad. o wspólnym \nopodat. w %1 r.").arg(A_Rok));
}

void TfrmEditPerson::FormActivate()
{
    // Activation happens again whenever the window gets the focus back. The flag is kept in a
    // local and cleared at once, so the starting tab and the starting focus are set only the first
    // time.
    const bool first = FirstActivation;
    FirstActivation = false;
    if (first)
        showTab(tsDanePersonalne);
    personInne->lblGrupa->clear();
    personInne->lblWartosc->clear();
    if (!tblPerson->isActive())
        return;
    db::Field& opcje = tblPerson->fieldByName(QStringLiteral("OpcjePerson"));
    // Options are addressed by position, so a string of another length cannot be read. It is
    // replaced as a whole by the default, which gives every position a defined character.
    if (opcje.asString().size() != OpcjePersonLength) {
        if (!tblPerson->isEditing())
            tblPerson->edit();
        opcje.setAsString(DefaultOpcjePerson());
    }
    // From here on the form works with this copy. Clicks change the copy, and the field receives
    // it in StorePersonOptions.
    OpcjePerson = opcje.asString();
    auto on = [this](int pos) { return OpcjePersonAt(OpcjePerson, pos) == QLatin1Char('1'); };
    cbOpcStazLacznie->setChecked(on(4));
    // This test is the reverse of the others: anything but 0 means a percentage, while the other
    // options need an explicit 1.
    const bool percent = OpcjePersonAt(OpcjePerson, 10) != QLatin1Char('0');
    rbKwotowa->setChecked(!percent);
    rbProcentowa->setChecked(percent);
    SetPremiaFormat(tblPerson->fieldByName(QStringLiteral("Premia")), percent);
    // The edit has already shown the number in the old format, so it is made to read the field
    // again after the format changed.
    edPremia->link().reset();
    cbxSamotna->setChecked(on(11));
    cbxPodwyzszony->setChecked(on(12));
    // toggled is not emitted when setChecked leaves a box as it was, so the dependent box is also
    // set here directly.
    cbxPodwyzszony->setEnabled(cbxSamotna->isChecked());
    cbxAdrZam->setChecked(on(20));
    cbxUczen->setChecked(on(31));
    cbxWlasciciel->hide();
    // Position 33 locks who entered the data and when. The source of the data next to them stays
    // editable.
    edOchronaWho->setReadOnly(on(33));
    deOchronaData->setReadOnly(on(33));

    const int typPracy = tblPerson->fieldByName(QStringLiteral("TypPracy")).asInteger();
    // A stored number outside the list selects nothing. With three kinds, for instance, 2 selects
    // the last one, while 3 and -1 both leave the box empty.
    cbTypPracy->setCurrentIndex(typPracy >= 0 && typPracy < cbTypPracy->count() ? typPracy : -1);
    // Reads position 32 of the working string, so it has to come after the string was loaded
    // above.
    ApplyFpFgspRule();
    ShowRates();
    showPayEdits(typPracy);
    UpdateNameBar();
    if (DM1) {
        // The norms are read as stored when the card opens: one added under
        // Kartoteki › Wymiar Czasu Pracy (whose register writes through a
        // data module of its own) is offered at once.
        if (first && DM1->tblWymiarPracy->isActive())
            DM1->tblWymiarPracy->refresh();
        // The drop-down lists are made long enough to show all rows. A closed or empty list still
        // counts as one row, because zero is of no use as a height.
        auto rows = [](db::Dataset* list) {
            return list->isActive() ? std::max(1, list->recordCount()) : 1;
        };
        cbKoszty->setMaxVisibleItems(rows(DM1->tblKosztyUzysku));
        cbZus->setMaxVisibleItems(rows(DM1->tblSkladkiZUS));
        cbWymiarPracy->setMaxVisibleItems(rows(DM1->tblWymiarPracy));
    }
    if (first)
        edNazwisko->setFocus();
    SetupFixedItems();
    // Depends on cbOpcStazLacznie, which was set from position 4 above, to decide which seniority
    // fields are open.
    LoadSeniorityControls();
    LoadCalendar();
    // Loads the absences and colours the picture with them. The list shown beside the calendar is
    // built separately by RebuildAbsenceView.
    CountSickDays();
    Picture.clearMarking();
    SetThreeMonthWindow();
    // The three-month choice is made before the list is built, because applyAbsenceWindow reads
    // the radio buttons to pick its date range. setChecked does not emit clicked, so the filter is
    // not applied twice.
    RadioButton2->setChecked(true);
    RebuildAbsenceView();
    UpdateButtons();
    personTerminarz->initTerminarz();
}

void TfrmEditPerson::UpdateButtons()
{
    // Editing, deleting and details need a row under the cursor. The list is filtered by date, so
    // it can be empty although the employee has absences in other months.
    const bool absences = mmdNieobecnosci->isActive() && !mmdNieobecnosci->isEmpty();
    for (ui::Button* button : {btnEdycjaNieobecnosci, btnUsunNieobecnosci, bbnSzczegoly})
        button->setEnabled(absences);
    // Saving also depends on the user's right to change employees. The calendar chart switches
    // this button as well while a day is being edited.
    btnOK->setEnabled(RightPersonEdit);
}

// Gives the ten additions and ten deductions their names and decides which can be typed. The
// settings table counts from 1, with additions in column 1 and deductions in column 2, while the
// arrays of controls count from 0: setting 1 goes to lblDodat[0] and the field Dodat_1.
void TfrmEditPerson::SetupFixedItems()
{
    for (int i = 1; i <= 10; ++i) {
        const TDodatkiPotracenia& addition = DodatkiPotracenia[i][1];
        const TDodatkiPotracenia& deduction = DodatkiPotracenia[i][2];
        lblDodat[size_t(i - 1)]->setText(addition.Nazwa);
        lblPotr[size_t(i - 1)]->setText(deduction.Nazwa);
        // An item that is not fixed gets an empty field name, so its edit is unbound and shows
        // nothing, besides being disabled and painted as such.
        auto bind = [](ui::DbEdit* e, bool fixed, const QString& field) {
            e->setEnabled(fixed);
            e->setDataField(fixed ? field : QString());
            ui::paintEditable(e, fixed);
        };
        // An addition marked Stazowy is not typed here even when it is also marked Staly.
        // Deductions have no such exception.
        bind(edDodat[size_t(i - 1)], addition.Staly && !addition.Stazowy,
            QStringLiteral("Dodat_%1").arg(i));
        bind(edPotr[size_t(i - 1)], deduction.Staly, QStringLiteral("Potr_%1").arg(i));
    }
}

// ---- field handlers ----

void TfrmEditPerson::showTab(QWidget* tab)
{
    pgcPerson->setCurrentWidget(tab);
}

// Kinds 0 and 1 use the monthly amount with its caption, kind 2 the hourly rate. Any other number,
// such as an unknown kind in an old record, hides both.
void TfrmEditPerson::showPayEdits(int kind)
{
    edRyczalt->setVisible(kind == 0 || kind == 1);
    edRyczalt->setEnabled(kind == 0 || kind == 1);
    lblRyczaltEtat->setVisible(kind == 0 || kind == 1);
    edStawkaGodz->setVisible(kind == 2);
    edStawkaGodz->setEnabled(kind == 2);
}

// The index is stored as it is, and the pay edits are switched at once so that they match the new
// kind.
void TfrmEditPerson::cbTypPracyChange(int index)
{
    if (!tblPerson->isEditing())
        tblPerson->edit();
    tblPerson->fieldByName(QStringLiteral("TypPracy")).setAsInteger(index);
    showPayEdits(index);
}

void TfrmEditPerson::rbPremiaClick()
{
    // Only the display format changes; the number in the record stays the same. The choice itself
    // is read from the buttons when the options are stored.
    SetPremiaFormat(tblPerson->fieldByName(QStringLiteral("Premia")), rbProcentowa->isChecked());
    edPremia->link().reset();
}

void TfrmEditPerson::ApplyFpFgspRule()
{
    const QDate hiring = tblPerson->fieldByName(QStringLiteral("DataZatrudnienia")).asDate();
    // The answer depends on the working year and the hiring date, so it has to be worked out again
    // whenever the date changes and each time the card is activated.
    const bool allowed = CanExemptFpFgsp(A_Rok, hiring);
    chkbZwolnienie12McFP_FGSP->setEnabled(allowed);
    // The tick is taken from position 32 of the working string only while the exemption is
    // allowed.
    if (allowed)
        chkbZwolnienie12McFP_FGSP->setChecked(OpcjePersonAt(OpcjePerson, 32) == QLatin1Char('1'));
}

void TfrmEditPerson::chkbZwolnienie12McFP_FGSPClick(bool checked)
{
    // Only the user's click arrives here; the program's own setting of the
    // box is not judged.
    if (checked
        && !WasFiftyAtHiring(tblPerson->fieldByName(QStringLiteral("DataUrodzenia")).asDate(),
            tblPerson->fieldByName(QStringLiteral("DataZatrudnienia")).asDate())) {
        // setChecked does not emit clicked, so taking the tick back does not call this handler
        // again. The working string is set to 0 together with the box, so that both agree.
        chkbZwolnienie12McFP_FGSP->setChecked(false);
        SetOpcjePersonAt(OpcjePerson, 32, QLatin1Char('0'));
        ShowInformation(QStringLiteral("Pracownik w dniu zatrudnienia nie ma ukończonych 50 lat"));
        return;
    }
    SetOpcjePersonAt(OpcjePerson, 32, checked ? QLatin1Char('1') : QLatin1Char('0'));
}

void TfrmEditPerson::cbArchiwumClick()
{
    QPalette palette = cbArchiwum->palette();
    // The text turns red for an archived employee. The flag itself is written by the bound box,
    // not here.
    palette.setColor(QPalette::WindowText, cbArchiwum->isChecked() ? Qt::red : Qt::black);
    cbArchiwum->setPalette(palette);
    if (tblPerson->isEditing())
        tblPerson->fieldByName(QStringLiteral("DataArch")).setAsDateTime(sys::now());
}

// Shows what the chosen contribution and cost entries stand for. The boxes are emptied first, so
// that a missing row, a missing choice or a missing rate leaves them blank instead of showing the
// values of the previous choice.
void TfrmEditPerson::ShowRates()
{
    for (QLineEdit* box : edStopy)
        box->clear();
    edKoszty->clear();
    edUlga->clear();
    if (!DM1 || !yearRow().isActive())
        return;
    const QVariant zus = yearRow().fieldByName(QStringLiteral("ID_ZUS")).value();
    if (!zus.isNull() && DM1->tblSkladkiZUS->isActive()) {
        // The order is that of the boxes in edStopy; each name is a column of the contribution
        // table.
        static const std::array<const char*, 7> rates{"StopaEmerPracownika",
            "StopaRentowaPracownika", "StopaChorobowaPracownika", "StopaWypadkowaPracodawcy",
            "StopaFP", "StopaFG", "StopaFEP"};
        for (size_t i = 0; i < rates.size(); ++i) {
            // For years up to 1998 the first four rates are left out. With A_Rok at 1998 only the
            // boxes for FP, FG and FEP are filled, and from 1999 on all seven are.
            if (i < 4 && A_Rok <= 1998)
                continue;
            const QVariant rate
                = DM1->tblSkladkiZUS->lookup(QStringLiteral("ID"), {zus}, QLatin1String(rates[i]));
            // A rate that is not stored leaves its box empty, which differs from a stored zero
            // shown as a number with the percent sign.
            if (!rate.isNull())
                edStopy[i]->setText(sys::floatToStr(rate.toDouble()) + QStringLiteral(" %"));
        }
    }
    const QVariant koszty = yearRow().fieldByName(QStringLiteral("ID_Koszty")).value();
    if (!koszty.isNull() && DM1->tblKosztyUzysku->isActive()) {
        // Looks up one amount of the chosen cost entry and formats it as money. A missing amount
        // gives an empty text and not zero.
        auto money = [&](const char* field) {
            const QVariant v = DM1->tblKosztyUzysku->lookup(
                QStringLiteral("Id"), {koszty}, QLatin1String(field));
            return v.isNull() ? QString()
                              : sys::formatMoney(sys::Currency::fromDouble(v.toDouble()));
        };
        edKoszty->setText(money("KosztyUzyskania"));
        edUlga->setText(money("UlgaZaliczki"));
    }
}

void TfrmEditPerson::UpdateNameBar()
{
    // The names come from the edits and not from the record, because typed text reaches the record
    // only later and the bar is to follow each key.
    pnlName->setText(
        PersonDisplayName({edImiePierwsze->text(), edImieDrugie->text(), edNazwisko->text()}));
}

// Opens a code menu under the edit it belongs to, overlapping its border by two pixels. A menu
// other than the two tested here is placed under the relationship edit, so a further menu needs a
// case of its own.
void TfrmEditPerson::pickCode(QMenu* menu)
{
    QWidget* editor = menu == pmKasy ? static_cast<QWidget*>(edKodKasy)
        : menu == pmWyksztalcenie    ? static_cast<QWidget*>(edWyksztalcenie)
                                     : static_cast<QWidget*>(edPokrewienstwo);
    menu->popup(editor->mapToGlobal(QPoint(-2, editor->height() - 2)));
}

void TfrmEditPerson::storeCode(const QString& field, const QVariant& value)
{
    try {
        // A code can be picked while the record is only being browsed, for example after a post,
        // so the record is put into edit first.
        if (!tblPerson->isEditing())
            tblPerson->edit();
        tblPerson->fieldByName(field).setValue(value);
    } catch (const std::exception&) {
        // A code that cannot be stored leaves the field as it was; the menu
        // offers nothing the field refuses, so there is nothing to tell.
    }
}

void TfrmEditPerson::pickKodTytulu()
{
    PickInsuranceTitle(tblPerson->fieldByName(QStringLiteral("KodTytuluUbezpiecz")));
}

void TfrmEditPerson::pickKodPracy()
{
    auto dialog = ui::makeForm<TfrmDlgKodPracy>();
    db::Field& kod = tblPerson->fieldByName(QStringLiteral("KodPracy"));
    // The dialog opens on the stored code. Without one it keeps its own starting value.
    if (!kod.isNull())
        dialog->KodPracy = kod.asInteger();
    dialog->showModal();
    if (!tblPerson->isEditing())
        tblPerson->edit();
    kod.setAsInteger(dialog->KodPracy);
}

void TfrmEditPerson::SzukajUSClick()
{
    BrowseKind = bkUrzedySkGet;
    // PickTarget is global and read when an office is chosen, so it has to be set before the
    // picker is shown. The letter P is neither F nor I, which makes the picker copy the office
    // into this card.
    PickTarget = QLatin1Char('P');
    auto picker = ui::makeForm<TfrmDlgUS>(this);
    picker->showModal();
}

void TfrmEditPerson::SzukajBankClick()
{
    // The bank picker has a target variable of its own, so it is not affected by PickTarget.
    BankPickTarget = QLatin1Char('P');
    BrowseKind = bkBankGet;
    auto picker = ui::makeForm<TfrmDlgBank>(this);
    picker->showModal();
    // The picker is destroyed first, so that the focus set on the next line goes to the card and
    // is not taken by the closing window.
    picker.reset();
    edBankNazwa->setFocus();
}

// ---- save and cancel ----

bool TfrmEditPerson::mayEdit()
{
    // Checked at the start of each save, also of the one in EnsurePersonSaved, and not only
    // through the disabled button. Without the right the user gets a message and nothing is
    // written.
    if (RightPersonEdit)
        return true;
    ShowInformation(NoRightText);
    return false;
}

// Gathers the choices that have no field into the working string and writes the string to the
// record as a whole. The opening-balance switch and the choices of the seniority base are not
// repeated here, because their clicks already changed the string.
void TfrmEditPerson::StorePersonOptions()
{
    if (!tblPerson->isEditing())
        tblPerson->edit();
    auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    // Written the other way round, to match FormActivate: the percentage is 1 and the fixed amount
    // 0.
    SetOpcjePersonAt(OpcjePerson, 10, flag(!rbKwotowa->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 11, flag(cbxSamotna->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 12, flag(cbxPodwyzszony->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 20, flag(cbxAdrZam->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 4, flag(cbOpcStazLacznie->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 31, flag(cbxUczen->isChecked()));
    SetOpcjePersonAt(OpcjePerson, 32, flag(chkbZwolnienie12McFP_FGSP->isChecked()));
    tblPerson->fieldByName(QStringLiteral("OpcjePerson")).setAsString(OpcjePerson);
}

void TfrmEditPerson::zapiszClick()
{
    if (!mayEdit())
        return;
    // Day edits are kept even when a later check stops the save.
    StoreCalendar();
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    auto field = [this](const char* name) -> db::Field& {
        return tblPerson->fieldByName(QLatin1String(name));
    };
    // The values are collected into a plain structure, so the checks work without knowing the
    // form. They come from the record, which is why the focus had to leave the last edit first.
    PersonSaveData data;
    data.etat = field("Etat").asBoolean();
    data.zlecenie = field("Zlecenie").asBoolean();
    data.nazwisko = field("Nazwisko").asString();
    data.wymiarPracy = field("WymiarPracy").asInteger();
    // The contribution and cost entries are kept per year, so they come from the row of the year
    // and not from the employee.
    data.idZus = yearRow().fieldByName(QStringLiteral("ID_ZUS")).value();
    data.idKoszty = yearRow().fieldByName(QStringLiteral("ID_Koszty")).value();
    data.ryczalt = field("Ryczalt").asCurrency();
    data.stawkaGodz = field("StawkaGodz").asCurrency();
    data.dataUrodzenia = field("DataUrodzenia").asDate();
    data.dataZatrudnienia = field("DataZatrudnienia").asDate();
    data.dataZwolnienia = field("DataZwolnienia").asDate();
    // Taken from the working string, because the field still holds the state from before the
    // user's clicks.
    data.bilansAktywny = OpcjePersonAt(OpcjePerson, 1) == QLatin1Char('1');
    data.dataBilansu = field("DataBilansuOtwarcia").asDate();
    data.nip = field("NIP").asString();
    data.pesel = field("Pesel").asString();
    data.bankRachunek = field("BankRachunek").asString();
    data.kodUS = field("KOD_US").asString();
    data.taxOfficeNamed = NamesTaxOffice(*tblPerson);

    // One moment serves both checks below, so they cannot disagree when the date changes while the
    // question is open.
    const QDateTime now = sys::now();
    PersonSaveCheck check = CheckPersonSave(data, now);
    // Yes means that the user wants to go back and complete the data, so the tab in question is
    // shown and nothing is saved. No goes on: the check is repeated with true as its third
    // argument, since the question has been answered, and its result may still stop the save.
    if (check.kind == PersonSaveCheck::Kind::Ask) {
        if (AskYesNo(check.text) == ui::MsgButton::Yes) {
            showTab(check.tab == PersonTab::DanePodstawowe ? tsDanePodstawowe
                    : check.tab == PersonTab::USBank       ? tsUSBank
                                                           : tsDanePersonalne);
            return;
        }
        check = CheckPersonSave(data, now, true);
    }
    // Catches a stop from the first check as well as one from the repeated check after the
    // question.
    if (check.kind == PersonSaveCheck::Kind::Stop) {
        ShowInformation(check.text);
        showTab(check.tab == PersonTab::BilansOtwarcia ? tsBilans : tsDanePersonalne);
        if (check.focusSurname)
            edNazwisko->setFocus();
        return;
    }

    // Only now, with the checks passed, does the options string go into the record. A stopped save
    // leaves the field as it was.
    StorePersonOptions();
    // The employee and the settings of the year are saved together or not at all.
    db::Transaction transaction(*tblPerson->session());
    // The employee is posted first, because the row of the year may need the Id that is valid
    // after the post.
    if (tblPerson->isEditing())
        tblPerson->post();
    db::TableDataset& year = yearRow();
    // A row that was opened for editing but not changed is not posted. It is dropped when the card
    // closes.
    if (year.isEditing() && year.isModified()) {
        if (NewMode)
            year.fieldByName(QStringLiteral("ID_Pracownika"))
                .setValue(tblPerson->fieldByName(QStringLiteral("Id")).value());
        year.post();
    }
    transaction.commit();
    // Reached only after the commit. If a post fails, the exception leaves before this line and
    // the card stays open with its data.
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditPerson::bbnExitClick()
{
    // Leaving the focused field first runs its exit handling.
    btnAnuluj->setFocus();
    // The record and the calendar days are kept apart, so either of them being changed is enough
    // for the question. With no changes the card closes at once, and the close handler cancels the
    // row of the year.
    if ((tblPerson->isEditing() && tblPerson->isModified()) || CalendarModified) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
            return;
        // Both records are cancelled only after the user agrees. Answering no leaves every pending
        // value in place.
        if (yearRow().isEditing())
            yearRow().cancel();
        if (tblPerson->isEditing())
            tblPerson->cancel();
        // The day edits live only in the memory copy; dropping them is enough.
        CalendarModified = false;
    }
    setModalResult(ui::ModalResult::Cancel);
}

// Absences, leave, family members and the calendar refer to the employee's Id, so a new employee
// has to be stored before any of them. Returns true if that is already so or succeeds now, and
// false if the user lacks the right or declines; callers then give up.
bool TfrmEditPerson::EnsurePersonSaved(int Kind)
{
    // Only a record still in insert is missing from the table. One being edited is already stored
    // and needs nothing.
    if (tblPerson->state() != db::DatasetState::Insert)
        return true;
    if (!mayEdit())
        return false;
    if (AskYesNo(EnsurePersonSavedText(Kind) + QStringLiteral("\r\r")
            + QStringLiteral("Czy zapisać teraz dane pracownika?"))
        != ui::MsgButton::Yes)
        return false;
    StorePersonOptions();
    // The record is posted and opened for editing again at once, so the user can go on typing.
    // NewMode stays set, so the final save still copies the Id into the row of the year.
    tblPerson->post();
    tblPerson->edit();
    return true;
}

bool TfrmEditPerson::IsOver50InWorkingYear()
{
    // Counts by the working year and not by today's date, so work on an earlier year uses the age
    // that applied then.
    return IsOver50InYear(A_Rok, tblPerson->fieldByName(QStringLiteral("DataUrodzenia")).asDate());
}

// ---- calendar ----

void TfrmEditPerson::buildNieobecnosci()
{
    // The page holds two panels, one offering to create a calendar and one with the absences.
    // showCalendarPanels shows one and hides the other.
    auto* layout = new QVBoxLayout(tsNieobecnosci);
    pnlNowyKalendarz = ui::named(new QWidget(tsNieobecnosci), "pnlNowyKalendarz");
    auto* offer = new QVBoxLayout(pnlNowyKalendarz);
    for (const QString& text :
        {QStringLiteral("Pracownik nie posiada zdefiniowanego kalendarza pracy na obecny rok."),
            QStringLiteral("Proszę zdefiniować kalendarz inaczej automatyczne naliczanie płacy "
                           "będzie nie możliwe."),
            QStringLiteral("Kalendarz jest niezbędny do prowadzenia ewidencji czasu pracy "
                           "pracownika."),
            QStringLiteral("Dostępne wzory kalendarzy na obecny rok :")})
        offer->addWidget(ui::label(pnlNowyKalendarz, text));
    cbWzoryKalendarzy = ui::named(new QComboBox(pnlNowyKalendarz), "cbWzoryKalendarzy");
    cbWzoryKalendarzy->setFixedWidth(300);
    offer->addWidget(cbWzoryKalendarzy);
    btnUtworzKalendarz = ui::named(
        new ui::Button(QStringLiteral("&Utwórz kalendarz pracownika"), pnlNowyKalendarz),
        "btnUtworzKalendarz");
    ui::on(
        btnUtworzKalendarz, &QPushButton::clicked, this, &TfrmEditPerson::btnUtworzKalendarzClick);
    offer->addWidget(btnUtworzKalendarz, 0, Qt::AlignLeft);
    offer->addStretch();
    layout->addWidget(pnlNowyKalendarz);

    pnlNieobecnosci = ui::named(new QWidget(tsNieobecnosci), "pnlNieobecnosci");
    auto* absences = new QHBoxLayout(pnlNieobecnosci);
    auto* gridColumn = new QVBoxLayout;
    pbTrzyMiesiace = new ThreeMonthGrid(*this, pnlNieobecnosci);
    gridColumn->addWidget(pbTrzyMiesiace);
    auto* arrows = new QHBoxLayout;
    btnPoprzedniMiesiac = ui::named(new QToolButton(pnlNieobecnosci), "btnPoprzedniMiesiac");
    btnPoprzedniMiesiac->setArrowType(Qt::UpArrow);
    btnNastepnyMiesiac = ui::named(new QToolButton(pnlNieobecnosci), "btnNastepnyMiesiac");
    btnNastepnyMiesiac->setArrowType(Qt::DownArrow);
    // Both arrows share one handler that takes the number of months to move, minus one or plus
    // one.
    ui::on(btnPoprzedniMiesiac, &QToolButton::clicked, this,
        [](TfrmEditPerson* card) { card->btnMiesiacClick(-1); });
    ui::on(btnNastepnyMiesiac, &QToolButton::clicked, this,
        [](TfrmEditPerson* card) { card->btnMiesiacClick(1); });
    arrows->addWidget(btnPoprzedniMiesiac);
    arrows->addWidget(btnNastepnyMiesiac);
    arrows->addStretch();
    gridColumn->addLayout(arrows);
    gridColumn->addStretch();
    absences->addLayout(gridColumn);
    auto* side = new QVBoxLayout;
    buildAbsenceList(side);
    auto* sick = new QHBoxLayout;
    sick->addWidget(ui::label(pnlNieobecnosci, QStringLiteral("Liczba Dni Choroby  :")));
    lblDniChoroby = ui::named(new QLabel(pnlNieobecnosci), "lblDniChoroby");
    sick->addWidget(lblDniChoroby);
    sick->addStretch();
    side->addLayout(sick);
    auto* leave = new QHBoxLayout;
    QLabel* leaveCaption = ui::label(pnlNieobecnosci, QStringLiteral("Liczba Dni Urlopu Wyp.  :"));
    // The leave count and its caption are hidden, but CountSickDays still fills the label, so it
    // has to exist.
    leaveCaption->hide();
    leave->addWidget(leaveCaption);
    lblDniUrlopu = ui::named(new QLabel(pnlNieobecnosci), "lblDniUrlopu");
    lblDniUrlopu->hide();
    leave->addWidget(lblDniUrlopu);
    side->addLayout(leave);
    absences->addLayout(side, 1);
    layout->addWidget(pnlNieobecnosci, 1);
    pnlNowyKalendarz->hide();
    // Gives the picture a valid window before it is first painted. A month outside 1 to 12, such
    // as 0, becomes January, and a year that is not set becomes the current one.
    const int month = A_Miesiac >= 1 && A_Miesiac <= 12 ? A_Miesiac : 1;
    Picture.SetThreeMonthWindow(month, A_Rok > 0 ? A_Rok : QDate::currentDate().year());
}

void TfrmEditPerson::buildKalendarz()
{
    auto* layout = new QVBoxLayout(tsKalendarz);
    pnlBrakKalendarza = ui::named(new QWidget(tsKalendarz), "pnlBrakKalendarza");
    auto* missing = new QVBoxLayout(pnlBrakKalendarza);
    missing->addWidget(ui::label(
        pnlBrakKalendarza, QStringLiteral("Kalendarz pracownika nie został zdefiniowany")));
    missing->addWidget(ui::label(pnlBrakKalendarza,
        QStringLiteral(
            "Proszę wrócić na poprzednią zakładkę (Nieobecności) i zdefiniować kalendarz")));
    layout->addWidget(pnlBrakKalendarza);
    chtKalendarz = ui::named(new CalendarChart(tsKalendarz), "chtKalendarz");
    layout->addWidget(chtKalendarz, 1);
    btnUsunKalendarz
        = ui::named(new ui::Button(QStringLiteral("Usuń"), tsKalendarz), "btnUsunKalendarz");
    ui::on(btnUsunKalendarz, &QPushButton::clicked, this, &TfrmEditPerson::btnUsunKalendarzClick);
    layout->addWidget(btnUsunKalendarz, 0, Qt::AlignLeft);
    // The chart edits the card's calendar in memory, through the pointer it gets in LoadCalendar.
    // Here the change is only noted; StoreCalendar writes it.
    connect(
        chtKalendarz, &CalendarChart::dayStored, this, [this](bool) { CalendarModified = true; });
    // While a day is being edited, neither deleting the calendar nor saving the card is possible.
    // Afterwards the save button returns only if the user has the right to it.
    connect(chtKalendarz, &CalendarChart::editingChanged, this, [this](bool editing) {
        btnUsunKalendarz->setEnabled(!editing);
        btnOK->setEnabled(!editing && RightPersonEdit);
    });
}

// Switches the two calendar tabs together: an employee without a calendar sees the offer on one
// and the notice on the other, and has nothing to delete.
void TfrmEditPerson::showCalendarPanels(bool defined)
{
    pnlNowyKalendarz->setVisible(!defined);
    pnlNieobecnosci->setVisible(defined);
    pnlBrakKalendarza->setVisible(!defined);
    btnUsunKalendarz->setEnabled(defined);
}

void TfrmEditPerson::fillPatterns()
{
    cbWzoryKalendarzy->clear();
    cbWzoryKalendarzy->setPlaceholderText(QStringLiteral("Brak wzorów kalendarzy na obecny rok"));
    // Patterns are looked for at the very start of the working year: for 2003 from 1 to 2 January
    // 2003. The key of each goes with its name, because creating the calendar needs the key.
    for (const CalendarPatternName& pattern : PatternsOfYear(
             *tblPerson->session(), DictionaryDbPath, QDate(A_Rok, 1, 1), QDate(A_Rok, 1, 2)))
        cbWzoryKalendarzy->addItem(pattern.NazwaWzoruKalendarza, pattern.ID_KEY);
    // Without patterns nothing is selected, so the placeholder text shows, and the button to
    // create a calendar is disabled.
    cbWzoryKalendarzy->setCurrentIndex(cbWzoryKalendarzy->count() > 0 ? 0 : -1);
    btnUtworzKalendarz->setEnabled(cbWzoryKalendarzy->count() > 0);
}

void TfrmEditPerson::LoadCalendar()
{
    CalendarModified = false;
    // The chart is detached before the calendar it points to is replaced, so it cannot draw from
    // data that is just being changed.
    chtKalendarz->setCalendar(nullptr);
    mmtKalendarz = PatternYear{};
    if (!DM1 || !tblPerson->isActive())
        return;
    const int id = tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    // Other windows read the employee's days through the data module.
    DM1->CalendarPersonId = id;
    // The range ends at midnight on 1 January of the next year, so that times during 31 December
    // still lie before the end. For 2003 it runs from 2003-01-01 to 2004-01-01.
    DM1->CalendarFrom = QDateTime(QDate(A_Rok, 1, 1), QTime(0, 0));
    DM1->CalendarTo = QDateTime(QDate(A_Rok + 1, 1, 1), QTime(0, 0));
    DM1->tblKalendarzPeroson->setIndexName(QStringLiteral("idxIDPracownikaTimeIn"));
    DM1->FilterPersonCalendar();
    DM1->tblKalendarzPeroson->setFiltered(true);

    db::Session& session = *tblPerson->session();
    // A calendar whose number of stored rows does not fit the year is deleted after a warning. The
    // load below then finds nothing, and the user is offered a new calendar.
    if (IsCalendarDamaged(CountPersonCalendar(session, FirmDbPath, id, A_Rok), A_Rok)) {
        ShowWarning(DamagedCalendarText());
        DeleteCalendar();
    }
    // An empty result means that no calendar is defined. It decides which panels are shown,
    // whether patterns are offered and whether the chart gets a calendar at all.
    mmtKalendarz = LoadPersonCalendar(session, FirmDbPath, id, A_Rok);
    const bool defined = !mmtKalendarz.isEmpty();
    showCalendarPanels(defined);
    if (!defined)
        fillPatterns();
    chtKalendarz->setCalendar(defined ? &mmtKalendarz : nullptr);
}

void TfrmEditPerson::DeleteCalendar()
{
    db::Session& session = *tblPerson->session();
    const int id = tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    auto progress = std::make_unique<TfrmProgressAll>();
    progress->setWindowTitle(QStringLiteral("Postęp usuwania kalendarza ..."));
    const int rows = CountPersonCalendar(session, FirmDbPath, id, A_Rok);
    progress->pbProgress->setMaximum(rows);
    progress->pbProgress->setValue(0);
    // The deletion is one call, so one step has to fill the whole bar: with 365 rows both the
    // maximum and the step are 365.
    progress->pbProgress->setStep(rows);
    progress->show();
    DeletePersonCalendar(session, FirmDbPath, id, A_Rok);
    StepProgressAll(*progress);
    // The data module's table may be showing the deleted rows in other windows, so it is read
    // again.
    if (DM1 && DM1->tblKalendarzPeroson->isActive())
        DM1->tblKalendarzPeroson->refresh();
}

void TfrmEditPerson::btnUsunKalendarzClick()
{
    if (AskConfirmation(QStringLiteral("Kalendarz pracownika ma wpływ na wartości obliczeń "
                                       "dokonywanych w programie.\rZastąpienie kalendarza innym "
                                       "może spowodować zmiany danych płacowych w naliczonych "
                                       "miesiącach.\rCzy usunąć kalendarz pracownika ?"),
            2)
        != ui::MsgButton::Yes)
        return;
    DeleteCalendar();
    // Loading again finds no calendar, which brings back the offer to create one.
    LoadCalendar();
}

void TfrmEditPerson::btnUtworzKalendarzClick()
{
    // The calendar rows carry the employee's Id, so a new employee has to be stored first.
    if (!EnsurePersonSaved(0))
        return;
    const int index = cbWzoryKalendarzy->findText(cbWzoryKalendarzy->currentText());
    if (index < 0)
        return;
    db::Session& session = *tblPerson->session();
    const PatternYear pattern = LoadPatternYear(
        session, DictionaryDbPath, cbWzoryKalendarzy->itemData(index).toInt(), A_Rok);
    auto progress = std::make_unique<TfrmProgressAll>();
    progress->setWindowTitle(QStringLiteral("Postęp tworzenia kalendarza ..."));
    // The maximum leaves room for a leap year. The steps come from the callback passed to
    // CreatePersonCalendar below, so the progress window must live until that call returns.
    progress->pbProgress->setMaximum(366);
    progress->pbProgress->setValue(0);
    progress->pbProgress->setStep(1);
    progress->show();
    CreatePersonCalendar(session, FirmDbPath,
        tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), pattern,
        [&] { StepProgressAll(*progress); });
    // The progress window is closed before the tables are read again and the new calendar is
    // shown.
    progress.reset();
    if (DM1 && DM1->tblKalendarzPeroson->isActive())
        DM1->tblKalendarzPeroson->refresh();
    LoadCalendar();
}

void TfrmEditPerson::StoreCalendar()
{
    // Without edited days nothing is written, so an ordinary save does not touch the calendar.
    if (!CalendarModified)
        return;
    WritePersonCalendar(*tblPerson->session(), FirmDbPath,
        tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), mmtKalendarz);
    // Cleared only after the write. If the write throws, the flag stays set and the next save
    // tries again.
    CalendarModified = false;
    if (DM1 && DM1->tblKalendarzPeroson->isActive())
        DM1->tblKalendarzPeroson->refresh();
}

void TfrmEditPerson::CountSickDays()
{
    // Emptied first, so that a closed table gives counts of zero and a picture without absences.
    Absences.clear();
    if (tblPerson->isActive())
        Absences = LoadPersonAbsences(*tblPerson->session(), FirmDbPath, DictionaryDbPath,
            tblPerson->fieldByName(QStringLiteral("Id")).asInteger());
    // The leading colons call the free function of the same name; without them the compiler would
    // find this method, which takes no arguments.
    const SickDayCount count = ::CountSickDays(Absences, A_Rok);
    lblDniChoroby->setText(QString::number(count.sick));
    lblDniUrlopu->setText(QString::number(count.leave));
    // The picture is coloured from the same list that was counted, so the number and the calendar
    // cannot disagree.
    Picture.markAbsences(Absences);
}

// Changes only the caption of the whole-year choice. The months shown are moved by the method of
// the same name in Picture.
void TfrmEditPerson::SetThreeMonthWindow()
{
    RadioButton1->setText(QStringLiteral("Cały rok %1").arg(Picture.ShownYear));
}

void TfrmEditPerson::btnMiesiacClick(int months)
{
    // Moving gives the picture new cells, so the absences have to be marked again before anything
    // is drawn. The caption and the filter of the list then follow the new window.
    Picture.moveMonth(months);
    Picture.markAbsences(Absences);
    SetThreeMonthWindow();
    applyAbsenceWindow();
    pbTrzyMiesiace->update();
}

void TfrmEditPerson::pbTrzyMiesiaceMouseDown(const QPoint& point)
{
    // Clicks count only while an absence is open for editing. bbnDodajClick and
    // btnEdycjaNieobecnosciClick set the pointer for the time their editor is shown.
    if (!AbsenceInEdit || !AbsenceInEdit->isEditing())
        return;
    const int index = Picture.cellAt(point);
    if (index < 0)
        return;
    // The picture decides whether the day can be marked. If it refuses, the user gets a message
    // and the dates in the record stay as they were.
    if (!Picture.markDay(index)) {
        ShowInformation(CannotMarkDayText);
        return;
    }
    // Both ends are written after each accepted click, because a click may change either of them.
    // The picture holds dates only, so the time is set to midnight.
    AbsenceInEdit->fieldByName(QStringLiteral("TimeIn"))
        .setAsDateTime(QDateTime(Picture.MarkedIn, QTime(0, 0)));
    AbsenceInEdit->fieldByName(QStringLiteral("TimeOut"))
        .setAsDateTime(QDateTime(Picture.MarkedOut, QTime(0, 0)));
    pbTrzyMiesiace->update();
}

// ---- absences ----

void TfrmEditPerson::buildAbsenceList(QBoxLayout* side)
{
    auto* list = ui::named(new QWidget(pnlNieobecnosci), "pnlBrowse");
    list->setFixedWidth(344);
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* window = new QGroupBox(QStringLiteral("Pokaż nieobecności"), list);
    auto* choice = new QHBoxLayout(window);
    RadioButton1 = ui::named(new QRadioButton(window), "RadioButton1");
    RadioButton2
        = ui::named(new QRadioButton(QStringLiteral("Za trzy miesiące"), window), "RadioButton2");
    RadioButton2->setChecked(true);
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    ui::on(RadioButton1, &QRadioButton::clicked, this, &TfrmEditPerson::RadioButton1Click);
    ui::on(RadioButton2, &QRadioButton::clicked, this, &TfrmEditPerson::RadioButton2Click);
    layout->addWidget(window);

    tblWyjatkow = std::make_unique<db::TableDataset>(QStringLiteral("tblWyjatkow"));
    tblWyjatkow->setSession(db::Session::find(QStringLiteral("YD")));
    tblWyjatkow->setTableName(QStringLiteral("F0011Y&D.DB"));
    // The Id is read each time a row is tested and not once here, since no employee is open yet
    // while the card is being built.
    tblWyjatkow->onFilterRecord = [this](db::Dataset& part) {
        return part.fieldByName(QStringLiteral("IDPracownika")).asInteger()
            == tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    };
    tblWyjatkow->setFiltered(true);
    // The grid does not show the stored table directly. An absence can be stored in several parts,
    // and this memory copy holds them as they are to be listed; RebuildAbsenceView fills it from
    // tblWyjatkow.
    mmdNieobecnosci = std::make_unique<db::MemoryDataset>(QStringLiteral("mmdNieobecnosci"));
    mmdNieobecnosci->onCalcFields = [](db::Dataset& row) {
        row.fieldByName(QStringLiteral("NieobRozl"))
            .setAsString(SettledMark(row.fieldByName(QStringLiteral("TypDnia")).asInteger(),
                row.fieldByName(QStringLiteral("OpcjeNieObecnosci")).value()));
    };
    dsrNieobecnosci = new db::DataSource(mmdNieobecnosci.get(), this);
    dsrNieobecnosci->setObjectName(QStringLiteral("dsrNieobecnosci"));
    dbgNieobecnosc = ui::named(new ui::DbGrid(list), "dbgNieobecnosc");
    dbgNieobecnosc->setDataSource(dsrNieobecnosci);
    dbgNieobecnosc->setReadOnly(true);
    // A double click opens the details of the absence, not its editor.
    dbgNieobecnosc->onDblClick = ui::guarded([this] { bbnSzczegolyClick(); });
    dbgNieobecnosc->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { dbgNieobecnoscKeyDown(key, shift); };
    layout->addWidget(dbgNieobecnosc, 1);

    auto* buttons = new QGridLayout;
    // Takes the handler as a pointer to a member function, so the four buttons differ only in
    // name, caption and method.
    auto button = [this, list](
                      const char* name, const QString& caption, void (TfrmEditPerson::*handler)()) {
        auto* b = ui::named(new ui::Button(caption, list), name);
        ui::on(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnEdycjaNieobecnosci = button("btnEdycjaNieobecnosci", QStringLiteral("&Edycja"),
        &TfrmEditPerson::btnEdycjaNieobecnosciClick);
    btnUsunNieobecnosci = button(
        "btnUsunNieobecnosci", QStringLiteral("&Usuń"), &TfrmEditPerson::btnUsunNieobecnosciClick);
    bbnDodaj = button("bbnDodaj", QStringLiteral("&Dodaj"), &TfrmEditPerson::bbnDodajClick);
    bbnSzczegoly
        = button("bbnSzczegoly", QStringLiteral("Szczegóły"), &TfrmEditPerson::bbnSzczegolyClick);
    buttons->addWidget(bbnDodaj, 0, 0);
    buttons->addWidget(btnEdycjaNieobecnosci, 0, 1);
    buttons->addWidget(btnUsunNieobecnosci, 1, 0);
    buttons->addWidget(bbnSzczegoly, 1, 1);
    layout->addLayout(buttons);
    side->addWidget(list, 1);
}

void TfrmEditPerson::RebuildAbsenceView()
{
    if (!tblPerson->isActive())
        return;
    db::Session& session = *tblPerson->session();
    Reasons = AbsenceReasons::load(session, DictionaryDbPath);
    // Closed and opened again, so that rows written elsewhere are read and the filter works with
    // the employee now open.
    tblWyjatkow->close();
    ReopenOnFolder(*tblWyjatkow, FirmDbPath);
    // The structure is taken from the open table, so it can be built only now and not in
    // buildAbsenceList. It is built once; later calls find the fields there and only refill the
    // rows.
    if (mmdNieobecnosci->fieldCount() == 0) {
        mmdNieobecnosci->copyStructure(*tblWyjatkow);
        mmdNieobecnosci->addField(
            db::FieldDef::calculated(QStringLiteral("NieobRozl"), db::FieldType::String, 5));
        // The stored values are date and time, but the list shows the date alone. An empty value
        // gives an empty cell.
        for (const char* name : {"TimeIn", "TimeOut"})
            mmdNieobecnosci->fieldByName(QLatin1String(name)).onGetText
                = [](const db::Field& f, bool) {
                      return f.isNull() ? QString() : sys::formatDate(f.asDate());
                  };
        // The handler looks into Reasons whenever a cell is drawn, so names loaded anew by a later
        // call appear without setting it up again.
        mmdNieobecnosci->fieldByName(QStringLiteral("TypNb")).onGetText
            = [this](const db::Field& f, bool) {
                  return f.isNull() ? QString() : Reasons.shownName(f.asInteger());
              };
        dbgNieobecnosc->clearColumns();
        dbgNieobecnosc->addColumn(QStringLiteral("NieobRozl"), QStringLiteral("Rozl."), 34);
        dbgNieobecnosc->addColumn(QStringLiteral("TimeIn"), QStringLiteral("Od dnia"), 78);
        dbgNieobecnosc->addColumn(QStringLiteral("TimeOut"), QStringLiteral("Do dnia"), 78);
        dbgNieobecnosc
            ->addColumn(QStringLiteral("TypNb"), QStringLiteral("Przyczyna nieobecności"), 140)
            .setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        dbgNieobecnosc->addColumn(QStringLiteral("OpisWyjatku"), QStringLiteral("Opis"), 120);
    }
    ::RebuildAbsenceView(*tblWyjatkow, *mmdNieobecnosci);
    // The rows are new, so the date filter and the state of the buttons are worked out again.
    applyAbsenceWindow();
}

void TfrmEditPerson::applyAbsenceWindow()
{
    if (!mmdNieobecnosci->isActive())
        return;
    // The whole year means the year shown in the picture, not the working year: after moving back
    // from January 2003 to December 2002 the list covers 2002.
    const bool wholeYear = RadioButton1->isChecked();
    const QDate first = wholeYear ? QDate(Picture.ShownYear, 1, 1) : Picture.WindowFirst;
    const QDate last = wholeYear ? QDate(Picture.ShownYear, 12, 31) : Picture.WindowLast;
    // The two dates are copied into the filter, because it goes on being called after this method
    // has ended. A missing date is passed on as an invalid QDate, and InAbsenceWindow decides what
    // that means.
    mmdNieobecnosci->onFilterRecord = [first, last](db::Dataset& row) {
        auto day = [&row](const char* name) {
            const db::Field& f = row.fieldByName(QLatin1String(name));
            return f.isNull() ? QDate() : f.asDate();
        };
        return InAbsenceWindow(day("TimeIn"), day("TimeOut"), first, last);
    };
    mmdNieobecnosci->setFiltered(true);
    mmdNieobecnosci->refresh();
    // The filter can leave the list empty or fill it again, so the buttons follow after the
    // refresh.
    UpdateButtons();
}

void TfrmEditPerson::RadioButton1Click()
{
    applyAbsenceWindow();
}

void TfrmEditPerson::RadioButton2Click()
{
    applyAbsenceWindow();
}

void TfrmEditPerson::dbgNieobecnoscKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Insert) {
        // Setting the key to zero marks it as handled, so that the grid does not also act on
        // Insert by itself.
        key = 0;
        bbnDodajClick();
    } else if (key == Qt::Key_Delete) {
        // The grid deletes nothing; "&Usuń" deletes a whole absence.
        key = 0;
    }
}

AbsenceRules TfrmEditPerson::SplitRules()
{
    // Worked out at each use, so changed firm options or a corrected birth date already apply to
    // the next absence.
    return AbsenceRules::from(CurrentFirmOptions, A_Rok, IsOver50InWorkingYear());
}

namespace {

// Passed to the absence planning as a callback, so that the planning can ask the user without
// knowing about windows.
bool askAbsence(const QString& question)
{
    return AskYesNo(question) == ui::MsgButton::Yes;
}

} // namespace

void TfrmEditPerson::afterAbsenceChange()
{
    // The ID of the current row is noted before the list is rebuilt, because the rebuild loses the
    // position. An empty list gives null and nothing is looked for afterwards.
    const QVariant id = mmdNieobecnosci->isActive() && !mmdNieobecnosci->isEmpty()
        ? mmdNieobecnosci->fieldByName(QStringLiteral("ID")).value()
        : QVariant();
    // The absences are read again first, which also recolours the picture; then the list is
    // rebuilt. Both come from the database, so they show what was really stored.
    CountSickDays();
    RebuildAbsenceView();
    // If the absence was deleted or joined with another, its ID is not found and the cursor stays
    // where the rebuild left it.
    if (!id.isNull())
        mmdNieobecnosci->locate(QStringLiteral("ID"), id);
    Picture.clearMarking();
    pbTrzyMiesiace->update();
    UpdateButtons();
}

void TfrmEditPerson::SplitAndGroupAbsence(const AbsencePart& saved)
{
    db::Session& session = *tblPerson->session();
    std::vector<AbsencePart> others = LoadAbsenceParts(session, FirmDbPath, saved.IDPracownika);
    // The part just saved is among those read from the database. It is taken out, so that it is
    // not compared with itself as if it were a second absence on the same days.
    std::erase_if(others, [&saved](const AbsencePart& p) { return p.ID == saved.ID; });
    const AbsenceBook book(AbsenceBook::Origin::Card, Reasons, HasDeliveryDate);
    // Planning and storing are separate steps: the plan is made in memory, with questions to the
    // user if needed, and ApplyAbsencePlan then writes the result.
    const AbsencePlan plan = book.SplitAndGroupAbsence(saved, others, SplitRules(), askAbsence);
    const std::vector<AbsencePart> stored = ApplyAbsencePlan(session, FirmDbPath, plan);
    afterAbsenceChange();
    // The plan may have replaced the part that was saved, so the cursor is set by the first part
    // that was really stored.
    if (!stored.empty())
        mmdNieobecnosci->locate(QStringLiteral("ID"), stored.front().ID);
}

void TfrmEditPerson::bbnDodajClick()
{
    if (!tblPerson->isActive())
        return;
    const int person = tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    // Zero stands for an absence that was not saved. The braces below end the life of the editor
    // and its table before the absence is split and grouped.
    qint64 id = 0;
    {
        const ui::FormPtr<TfrmEditNieobecnosc> editor = ui::makeForm<TfrmEditNieobecnosc>();
        editor->PrepareAppend();
        editor->OpenAbsenceTable();
        db::TableDataset& part = editor->tblNieobecnosci_ed;
        // The defaults are written into a new record before the editor is shown: one day type and
        // one reason, with the code that belongs to that type in the loaded list of reasons.
        part.append();
        editor->lblCaption->setText(pnlName->text());
        part.fieldByName(QStringLiteral("OpcjeNieObecnosci")).setAsString(CardAbsenceOptions());
        part.fieldByName(QStringLiteral("IDPracownika")).setAsInteger(person);
        part.fieldByName(QStringLiteral("TypDnia")).setAsInteger(1);
        part.fieldByName(QStringLiteral("TypNb")).setAsInteger(1);
        part.fieldByName(QStringLiteral("KodRSA")).setValue(Reasons.firstCodeOfType(1));
        Picture.clearMarking();
        // Lets clicks in the three-month calendar set the dates of this record. The pointer is
        // cleared right after the editor closes, because the record belongs to the editor.
        AbsenceInEdit = &part;
        const ui::ModalResult result = editor->showModal();
        AbsenceInEdit = nullptr;
        Picture.clearMarking();
        if (result == ui::ModalResult::Yes) {
            if (part.isEditing())
                part.post();
            // Read after the post, so that it is the ID under which the part was stored.
            id = part.fieldByName(QStringLiteral("ID")).asLargeInt();
        }
        part.close();
    }
    std::optional<AbsencePart> saved;
    // The part is read back from the database, so the planning starts from the stored values and
    // not from the editor's.
    if (id != 0)
        saved = LoadAbsencePart(*tblPerson->session(), FirmDbPath, id);
    // Nothing was saved, so only the marking has to disappear from the calendar.
    if (!saved) {
        pbTrzyMiesiace->update();
        return;
    }
    // The day type follows from the reason chosen in the editor, so it is set from the list of
    // reasons before the planning uses it.
    saved->TypDnia = Reasons.typeOf(saved->TypNb);
    // The calendar moves to the month in which the absence begins, so that the user sees it after
    // adding.
    if (saved->TimeIn.isValid())
        Picture.SetThreeMonthWindow(saved->TimeIn.month(), saved->TimeIn.year());
    SetThreeMonthWindow();
    // Has to be set before the next call, which builds its AbsenceBook with it.
    HasDeliveryDate = !saved->DataDostZw.isNull();
    SplitAndGroupAbsence(*saved);
}

void TfrmEditPerson::btnEdycjaNieobecnosciClick()
{
    if (!mmdNieobecnosci->isActive() || mmdNieobecnosci->isEmpty())
        return;
    // The absence is noted as it stands in the list before the editor opens. The planning compares
    // this state with the edited one.
    const AbsencePart grouped = ReadAbsencePart(*mmdNieobecnosci);
    std::optional<AbsencePart> edited;
    {
        const ui::FormPtr<TfrmEditNieobecnosc> editor = ui::makeForm<TfrmEditNieobecnosc>();
        editor->PrepareEdit();
        // The editor works on a copy in memory, so closing it without accepting changes nothing in
        // the database.
        editor->UseMemoryCopy = true;
        db::MemoryDataset& copy = editor->mmdNieonecnosci_ed;
        copy.open();
        copy.emptyTable();
        copy.append();
        // The fields are copied by name. One that is missing from this list would reach the
        // planning empty, so a new column of an absence has to be added here too.
        for (const char* name :
            {"IDPracownika", "TimeIn", "TimeOut", "TypDnia", "TypNb", "OpisWyjatku", "DniPracIlosc",
                "DniNieObIlosc", "KwotaSwiadczenia", "MiesiacRozLicz", "RokRozliczenia",
                "OpcjeNieObecnosci", "KodRSA", "ID", "DataDostZw", "KodChor", "SrOdMiesiac",
                "SrOdRok", "KwotaObSw", "GrupaWyjatku", "DateStart", "SrLiczbaMiesiecy"})
            copy.fieldByName(QLatin1String(name))
                .setValue(mmdNieobecnosci->fieldByName(QLatin1String(name)).value());
        copy.post();
        editor->lblCaption->setText(pnlName->text());
        Picture.clearMarking();
        AbsenceInEdit = &copy;
        const ui::ModalResult result = editor->showModal();
        AbsenceInEdit = nullptr;
        Picture.clearMarking();
        // Without an accepted edit the result stays empty, and the method ends below with only a
        // repaint.
        if (result == ui::ModalResult::Yes)
            edited = ReadAbsencePart(copy);
    }
    if (!edited) {
        pbTrzyMiesiace->update();
        return;
    }
    HasDeliveryDate = !grouped.DataDostZw.isNull();
    db::Session& session = *tblPerson->session();
    const AbsenceBook book(AbsenceBook::Origin::Card, Reasons, HasDeliveryDate);
    // The planning gets the absence before and after the edit together with all stored parts of
    // the employee. Unlike in SplitAndGroupAbsence, the absence's own parts stay in the list.
    const AbsencePlan plan = book.EditAbsence(grouped, *edited,
        LoadAbsenceParts(session, FirmDbPath, grouped.IDPracownika), SplitRules(), askAbsence);
    ApplyAbsencePlan(session, FirmDbPath, plan);
    afterAbsenceChange();
}

void TfrmEditPerson::btnUsunNieobecnosciClick()
{
    if (!mmdNieobecnosci->isActive() || mmdNieobecnosci->isEmpty())
        return;
    const AbsencePart grouped = ReadAbsencePart(*mmdNieobecnosci);
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować tą nieobecność ?"), 2)
        != ui::MsgButton::Yes) {
        UpdateButtons();
        return;
    }
    try {
        // One row of the list can stand for several stored parts, so the employee, the group and
        // the ID are all passed on.
        DeleteAbsenceGroup(*tblPerson->session(), FirmDbPath, grouped.IDPracownika,
            grouped.GrupaWyjatku, grouped.ID);
    } catch (...) {
        // The list shows what is stored also when the delete failed; the
        // error goes on to the application.
        afterAbsenceChange();
        throw;
    }
    afterAbsenceChange();
}

void TfrmEditPerson::bbnSzczegolyClick()
{
    if (!mmdNieobecnosci->isActive() || mmdNieobecnosci->isEmpty())
        return;
    const AbsencePart grouped = ReadAbsencePart(*mmdNieobecnosci);
    try {
        const ui::FormPtr<TfrmBrowseNieobecnosci> browser = ui::makeForm<TfrmBrowseNieobecnosci>();
        // The browser is limited to the parts of this one absence. They can be changed there, so
        // the counts, the list and the calendar are brought up to date after it closes.
        browser->FilterGroup(grouped.IDPracownika, grouped.GrupaWyjatku, grouped.ID);
        browser->PrepareBrowse();
        browser->lblCaption->setText(
            QStringLiteral("Nieobecność trwa od: %1 do: %2")
                .arg(sys::formatDate(grouped.TimeIn), sys::formatDate(grouped.TimeOut)));
        browser->EmployeeName = pnlName->text();
        browser->showModal();
    } catch (...) {
        // Recounted and redrawn also after a failure, which the application shows.
        afterAbsenceChange();
        throw;
    }
    afterAbsenceChange();
}

void TfrmEditPerson::buildUrlopy()
{
    tblWydaUrlop = std::make_unique<db::TableDataset>(QStringLiteral("tblWydaUrlop"));
    tblWydaUrlop->setSession(db::Session::find(QStringLiteral("YD")));
    tblWydaUrlop->setTableName(QStringLiteral("f0018Y&D.DB"));
    tblWydaUrlop->setIndexName(QStringLiteral("idxPracownikRok"));
    // The grid shows these texts instead of the stored numbers. They are added before the table is
    // opened, and tblWydaUrlopCalcFields fills them for each row.
    for (const char* name : {"Rodzaj", "Ilosc_Naleznego", "Wykorzystany", "Zalegly"})
        tblWydaUrlop->addField(
            db::FieldDef::calculated(QLatin1String(name), db::FieldType::String, 40));
    tblWydaUrlop->onCalcFields = [this](db::Dataset&) { tblWydaUrlopCalcFields(); };
    dsWydaUrlop = new db::DataSource(tblWydaUrlop.get(), this);
    dsWydaUrlop->setObjectName(QStringLiteral("dsWydaUrlop"));

    auto* layout = new QVBoxLayout(tsUrlopy);
    DBGrid1 = ui::named(new ui::DbGrid(tsUrlopy), "DBGrid1");
    DBGrid1->setDataSource(dsWydaUrlop);
    DBGrid1->addColumn(QStringLiteral("Rodzaj"), QStringLiteral("RODZAJ"), 160);
    DBGrid1->addColumn(QStringLiteral("Ilosc_Naleznego"), QStringLiteral("NALEŻNY"), 120);
    DBGrid1->addColumn(QStringLiteral("Wykorzystany"), QStringLiteral("WYKORZYSTANY"), 120);
    DBGrid1->addColumn(QStringLiteral("Zalegly"), QStringLiteral("ZALEGŁY"), 120);
    DBGrid1->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIĄC"), 70);
    DBGrid1->onDblClick = ui::guarded([this] { DBGrid1DblClick(); });
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    btnEdycjaUrlop
        = ui::named(new ui::Button(QStringLiteral("&Edycja"), tsUrlopy), "btnEdycjaUrlop");
    btnDodajUrlop = ui::named(new ui::Button(QStringLiteral("&Dodaj"), tsUrlopy), "btnDodajUrlop");
    btnUsunUrlop = ui::named(new ui::Button(QStringLiteral("&Usuń"), tsUrlopy), "btnUsunUrlop");
    for (ui::Button* button : {btnEdycjaUrlop, btnDodajUrlop, btnUsunUrlop})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    ui::on(btnEdycjaUrlop, &QPushButton::clicked, this, &TfrmEditPerson::btnEdycjaUrlopClick);
    ui::on(btnDodajUrlop, &QPushButton::clicked, this, &TfrmEditPerson::btnDodajUrlopClick);
    ui::on(btnUsunUrlop, &QPushButton::clicked, this, &TfrmEditPerson::btnUsunUrlopClick);
    // The list is opened when the tab is entered and not when the card is built, because its
    // filter needs the Id of the open employee.
    ui::connectGuarded(pgcPerson, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPerson->currentWidget() == tsUrlopy)
            tbsUrlopyShow();
    });
}

void TfrmEditPerson::tbsUrlopyShow()
{
    // Closed before the filter changes and then opened again, so each visit to the tab reads the
    // rows of the current employee and working year.
    tblWydaUrlop->close();
    // Both values are numbers of our own, never the user's text.
    tblWydaUrlop->setFilter(QStringLiteral("(ID_Pracownika = %1) AND (Rok = %2)")
                                .arg(tblPerson->fieldByName(QStringLiteral("Id")).asInteger())
                                .arg(A_Rok));
    tblWydaUrlop->setFiltered(true);
    ReopenOnFolder(*tblWydaUrlop, FirmDbPath);
    UpdateLeaveButtons();
}

void TfrmEditPerson::UpdateLeaveButtons()
{
    // Adding is possible at any time, so only editing and deleting depend on there being a row.
    const bool any = tblWydaUrlop->isActive() && !tblWydaUrlop->isEmpty();
    btnEdycjaUrlop->setEnabled(any);
    btnUsunUrlop->setEnabled(any);
}

void TfrmEditPerson::tblWydaUrlopCalcFields()
{
    db::Dataset& list = *tblWydaUrlop;
    // Amounts of leave are stored as whole numbers of hours, and hoursText turns them into the
    // text to show.
    auto hours = [&list](const char* field) {
        return leave::hoursText(list.fieldByName(QLatin1String(field)).asInteger());
    };
    list.fieldByName(QStringLiteral("Rodzaj"))
        .setAsString(leave::kindName(list.fieldByName(QStringLiteral("Typ")).asInteger()));
    list.fieldByName(QStringLiteral("Ilosc_Naleznego")).setAsString(hours("H_Ilosc_Naleznego"));
    list.fieldByName(QStringLiteral("Wykorzystany")).setAsString(hours("H_Wykorzystany"));
    list.fieldByName(QStringLiteral("Zalegly")).setAsString(hours("H_Zalegly"));
}

int TfrmEditPerson::YearOpeningHours()
{
    db::Dataset& list = *tblWydaUrlop;
    const QVariant current = list.fieldByName(QStringLiteral("ID")).value();
    // Minus one means that there is no opening entry for the year, which is different from an
    // opening entry of zero hours.
    int hours = -1;
    // The search moves the cursor that the grid shows, so the ID of the current row was noted
    // before and is looked up again afterwards.
    if (list.locate(QStringLiteral("Typ"), leave::KindOpening))
        hours = list.fieldByName(QStringLiteral("H_Ilosc_Naleznego")).asInteger();
    if (!current.isNull())
        list.locate(QStringLiteral("ID"), current);
    return hours;
}

void TfrmEditPerson::btnDodajUrlopClick()
{
    // A leave entry belongs to a stored employee, so a new one is saved first; if that is
    // declined, no entry is added.
    if (!EnsurePersonSaved(3))
        return;
    if (!tblWydaUrlop->isActive())
        tbsUrlopyShow();
    auto dialog = ui::makeForm<TfrmDlgUrlopy>(this);
    // The opening hours must be given to the dialog before it is shown by the next call.
    dialog->OpeningHours = YearOpeningHours();
    dialog->ShowAddEvent(dsWydaUrlop, tblPerson->fieldByName(QStringLiteral("Id")).asInteger());
    UpdateLeaveButtons();
}

void TfrmEditPerson::btnEdycjaUrlopClick()
{
    if (!tblWydaUrlop->isActive() || tblWydaUrlop->isEmpty())
        return;
    auto dialog = ui::makeForm<TfrmDlgUrlopy>(this);
    dialog->OpeningHours = YearOpeningHours();
    dialog->ShowEditEvent(dsWydaUrlop);
}

void TfrmEditPerson::btnUsunUrlopClick()
{
    if (!tblWydaUrlop->isActive() || tblWydaUrlop->isEmpty())
        return;
    if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować tą pozycję ?"), 2)
        == ui::MsgButton::Yes)
        tblWydaUrlop->deleteRecord();
    UpdateLeaveButtons();
}

void TfrmEditPerson::DBGrid1DblClick()
{
    // On an empty list there is nothing to edit, so a double click adds an entry instead.
    if (!tblWydaUrlop->isActive() || tblWydaUrlop->isEmpty())
        btnDodajUrlopClick();
    else
        btnEdycjaUrlopClick();
}

// ---- seniority and opening balance ----

void TfrmEditPerson::buildBilans()
{
    QWidget* p = tsBilans;
    auto* g = grid(p);
    // Row 0 is filled by hand here, so the row helper, which starts at 1 in a fresh grid,
    // continues below it.
    g->addWidget(ui::label(p, QStringLiteral("Dane stażowe :")), 0, 0);
    chbBilansAktywny = ui::checkBox(p, "chbBilansAktywny", QStringLiteral("Aktywny"));
    deDataBilansuOtwarcia = ui::named(new ui::DbDateEdit(p), "deDataBilansuOtwarcia");
    deDataBilansuOtwarcia->setDataSource(srcPerson);
    deDataBilansuOtwarcia->setDataField(QStringLiteral("DataBilansuOtwarcia"));
    cbOpcStazLacznie = ui::checkBox(p, "cbOpcStazLacznie",
        QStringLiteral("Łącz okresy przepracowane  \nw zakł. pracy i poza zakł. pracy"));
    auto* top = new QHBoxLayout;
    for (QWidget* w :
        std::initializer_list<QWidget*>{chbBilansAktywny, deDataBilansuOtwarcia, cbOpcStazLacznie})
        top->addWidget(w);
    top->addStretch();
    g->addLayout(top, 0, 1);

    // Each group of three buttons gets a widget of its own. Qt makes radio buttons with the same
    // parent exclude each other, so with a common parent the choice for work outside the firm
    // would cancel the one for work in it.
    auto bases = [p](std::array<QRadioButton*, 3>& radios, const char* prefix) {
        auto* box = new QWidget(p);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        const std::array<std::pair<const char*, const char*>, 3> items{
            std::pair{"Najnizsze", "Najniższgo"}, std::pair{"Podstawowe", "Podstawowego"},
            std::pair{"Inne", "Innego"}};
        // The position of a button is also its value as a SeniorityBase, both when a click is
        // stored and when the stored choice is shown. The order of the items has to stay that of
        // the enumeration.
        for (size_t i = 0; i < items.size(); ++i) {
            const QByteArray name = QByteArray(prefix) + items[i].first;
            radios[i] = ui::radio(box, name.constData(), QString::fromUtf8(items[i].second));
            line->addWidget(radios[i]);
        }
        return box;
    };
    // Builds one line with months, calculator button and percentage, and hands the controls back
    // through its reference parameters. Control names come from the field names: StazPoIlMies
    // gives edStazPoIlMies.
    auto period = [&](const QString& caption, ui::DbEdit*& months, QToolButton*& calc,
                      ui::DbEdit*& percent, const char* monthsField, const char* percentField,
                      const char* calcName, const QList<QWidget*>& more) {
        months
            = edit(p, (QByteArray("ed") + monthsField).constData(), QLatin1String(monthsField), 50);
        calc = pickButton(p, calcName);
        percent = edit(
            p, (QByteArray("ed") + percentField).constData(), QLatin1String(percentField), 60);
        row(g, caption, QList<QWidget*>{months, calc, percent} + more);
        // The captured QLatin1String only points to its characters. The calls below pass string
        // literals, which live as long as the program, so the later click finds them intact.
        ui::connectGuarded(calc, &QToolButton::clicked, this,
            [this, field = QLatin1String(monthsField)] { CalcStazClick(field); });
    };
    period(QStringLiteral("Ilość miesięcy przprac. poza zakł. pracy / % za 1 rok :"),
        edStazPrzedIlMies, btnCalcStazPrzed, edStazPrzedIlProc, "StazPrzedIlMies",
        "StazPrzedIlProc", "btnCalcStazPrzed", {});
    edStazPrzedKwota = edit(p, "edStazPrzedKwota", QStringLiteral("StazPrzedKwota"), 100);
    row(g, {}, {bases(rbStazPrzed, "rbStazPrzed"), edStazPrzedKwota});
    edStazMaxProc_Poza = edit(p, "edStazMaxProc_Poza", QStringLiteral("StazMaxProc_Poza"), 60);
    row(g, QStringLiteral("Maksymalny % stażu :"), {edStazMaxProc_Poza});
    auto* separator = new QFrame(p);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    g->addWidget(separator, g->rowCount(), 0, 1, 2);
    lblAktualnyStaz = ui::named(new QLabel(p), "lblAktualnyStaz");
    QFont bold = lblAktualnyStaz->font();
    bold.setBold(true);
    lblAktualnyStaz->setFont(bold);
    auto* currentCaption = ui::label(p, QStringLiteral("Aktualny staż :"));
    currentCaption->setContentsMargins(12, 0, 4, 0);
    period(QStringLiteral("Ilość miesięcy przprac. w zakł. pracy / % za 1 rok :"), edStazPoIlMies,
        btnCalcStazPo, edStazPoIlProc, "StazPoIlMies", "StazPoIlProc", "btnCalcStazPo",
        {currentCaption, lblAktualnyStaz});
    edStazPoKwota = edit(p, "edStazPoKwota", QStringLiteral("StazPoKwota"), 100);
    row(g, {}, {bases(rbStazPo, "rbStazPo"), edStazPoKwota});
    edStazMaxProc = edit(p, "edStazMaxProc", QStringLiteral("StazMaxProc"), 60);
    row(g, QStringLiteral("Maksymalny % stażu :"), {edStazMaxProc});
    g->setRowStretch(g->rowCount(), 1);

    ui::on(chbBilansAktywny, &QCheckBox::clicked, this, &TfrmEditPerson::chbBilansAktywnyClick);
    ui::on(cbOpcStazLacznie, &QCheckBox::clicked, this, &TfrmEditPerson::cbOpcStazLacznieClick);
    // The position in the options string tells the two groups apart. A click changes the working
    // string at once and reaches the record with the next save.
    auto baseClicks = [this](std::array<QRadioButton*, 3>& radios, int pos) {
        for (size_t i = 0; i < radios.size(); ++i)
            connect(radios[i], &QRadioButton::clicked, this, [this, pos, i] {
                SetOpcjePersonAt(
                    OpcjePerson, pos, SeniorityBaseOption(static_cast<SeniorityBase>(i)));
            });
    };
    baseClicks(rbStazPrzed, seniority::OptBaseOutside);
    baseClicks(rbStazPo, seniority::OptBaseFirm);
    // A new balance date or month count, once in the record, shows at once.
    ui::connectGuarded(srcPerson, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        // Only these three fields affect the seniority shown. A signal without a field is ignored,
        // and nothing is worked out while the opening balance is switched off.
        static const QStringList shown{QStringLiteral("DataBilansuOtwarcia"),
            QStringLiteral("StazPrzedIlMies"), QStringLiteral("StazPoIlMies")};
        if (field && shown.contains(field->name(), Qt::CaseInsensitive)
            && chbBilansAktywny->isChecked())
            ShowSeniority();
    });
}

void TfrmEditPerson::LoadSeniorityControls()
{
    // Before the options are loaded the string is too short to be read by position, so the
    // controls are left alone.
    if (OpcjePerson.size() != OpcjePersonLength)
        return;
    const bool active = OpcjePersonAt(OpcjePerson, seniority::OptActive) == QLatin1Char('1');
    chbBilansAktywny->setChecked(active);
    const bool joined = cbOpcStazLacznie->isChecked();
    // These controls depend only on whether the balance is active. The months worked elsewhere are
    // among them, because they are still needed when both periods are joined.
    const QList<QWidget*> firm{cbOpcStazLacznie, deDataBilansuOtwarcia, edStazPrzedIlMies,
        btnCalcStazPrzed, edStazPoIlMies, btnCalcStazPo, edStazPoIlProc, edStazPoKwota,
        edStazMaxProc, rbStazPo[0], rbStazPo[1], rbStazPo[2]};
    for (QWidget* w : firm)
        w->setEnabled(active);
    // The percentage, amount, limit and base for outside work are used only while the periods are
    // counted apart. Joining them closes these controls, and the firm's own settings remain.
    const QList<QWidget*> outside{edStazPrzedIlProc, edStazPrzedKwota, edStazMaxProc_Poza,
        rbStazPrzed[0], rbStazPrzed[1], rbStazPrzed[2]};
    for (QWidget* w : outside)
        w->setEnabled(active && !joined);
    auto check = [this](std::array<QRadioButton*, 3>& radios, int pos) {
        // Turns the stored character into a base and uses it as the index of the button.
        // setChecked does not emit clicked, so showing the choice does not write it again.
        const auto base = SeniorityBaseOf(OpcjePersonAt(OpcjePerson, pos));
        radios[static_cast<size_t>(base)]->setChecked(true);
    };
    check(rbStazPrzed, seniority::OptBaseOutside);
    check(rbStazPo, seniority::OptBaseFirm);
    if (active)
        ShowSeniority();
    else
        lblAktualnyStaz->setText(NoSeniorityDataText);
    // The colours follow from the enabled state, so they are set after all the switching above.
    for (QWidget* w : std::initializer_list<QWidget*>{deDataBilansuOtwarcia, edStazPrzedIlMies,
             edStazPrzedIlProc, edStazPrzedKwota, edStazMaxProc_Poza, edStazPoIlMies,
             edStazPoIlProc, edStazPoKwota, edStazMaxProc})
        ui::paintEditable(w, w->isEnabled());
}

void TfrmEditPerson::ShowSeniority()
{
    auto field = [this](const char* name) -> db::Field& {
        return tblPerson->fieldByName(QLatin1String(name));
    };
    // The dates and months come from the record, but whether the periods are joined comes from the
    // box, whose click is not yet in the record. The result refers to the working year and month.
    lblAktualnyStaz->setText(CurrentSeniorityText(field("DataBilansuOtwarcia").asDate(),
        field("StazPoIlMies").asInteger(), field("StazPrzedIlMies").asInteger(),
        cbOpcStazLacznie->isChecked(), A_Rok, A_Miesiac));
}

void TfrmEditPerson::chbBilansAktywnyClick(bool checked)
{
    try {
        if (!tblPerson->isEditing())
            tblPerson->edit();
    } catch (const std::exception&) {
        // The choice lives in the working copy until the save, which puts
        // the record into edit itself; nothing is lost by going on.
    }
    SetOpcjePersonAt(
        OpcjePerson, seniority::OptActive, checked ? QLatin1Char('1') : QLatin1Char('0'));
    // Reads the option back from the working string to switch the controls, so the string has to
    // be changed first.
    LoadSeniorityControls();
}

void TfrmEditPerson::cbOpcStazLacznieClick(bool checked)
{
    SetOpcjePersonAt(
        OpcjePerson, seniority::OptJoined, checked ? QLatin1Char('1') : QLatin1Char('0'));
    LoadSeniorityControls();
}

void TfrmEditPerson::CalcStazClick(const QString& field)
{
    auto calc = ui::makeForm<TfrmCalcStazowe>(this);
    // The calculator starts from the months already entered. They are replaced only if the dialog
    // ends with OK.
    calc->Months = tblPerson->fieldByName(field).asInteger();
    if (calc->showModal() == ui::ModalResult::OK) {
        if (!tblPerson->isEditing())
            tblPerson->edit();
        tblPerson->fieldByName(field).setAsInteger(calc->Months);
    }
    calc.reset();
    // The text is worked out again in either case; after a cancelled dialog it simply stays the
    // same.
    ShowSeniority();
}

// ---- family members ----

void TfrmEditPerson::buildRodzina()
{
    tblPersonKrewni = std::make_unique<db::TableDataset>(QStringLiteral("tblPersonKrewni"));
    tblPersonKrewni->setSession(db::Session::find(QStringLiteral("YD")));
    tblPersonKrewni->setTableName(QLatin1String(FamilyTable));
    tblPersonKrewni->setIndexName(QStringLiteral("F0014YD_idxPracownik"));
    // The card's own employee, also one not yet in the register.
    tblPersonKrewni->setMasterSource(srcPerson);
    // The list follows the Id in the card's own record, so it needs no filter text and shows only
    // members of this employee.
    tblPersonKrewni->setMasterFields(QStringLiteral("Id"));
    // The text handler is set after each opening, because this is when the field can be reached.
    // It shows the kinship as words instead of the stored code.
    tblPersonKrewni->afterOpen = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("KOD_POKREW")).onGetText
            = [](const db::Field& f, bool) { return TDM1::KodPokrewText(f); };
    };
    srcKrewni = new db::DataSource(tblPersonKrewni.get(), this);
    srcKrewni->setObjectName(QStringLiteral("srcKrewni"));

    auto* layout = new QHBoxLayout(tsRodzina);
    auto* left = new QVBoxLayout;
    dbgKrewni = ui::named(new ui::DbGrid(tsRodzina), "dbgKrewni");
    dbgKrewni->setDataSource(srcKrewni);
    dbgKrewni->addColumn(QStringLiteral("IMIE_1"), QStringLiteral("IMIĘ PIERW."), 110);
    dbgKrewni->addColumn(QStringLiteral("IMIE_2"), QStringLiteral("IMIĘ DRUGIE"), 110);
    dbgKrewni->addColumn(QStringLiteral("NAZWISKO"), QStringLiteral("NAZWISKO"), 150);
    dbgKrewni->addColumn(QStringLiteral("DATA_UR"), QStringLiteral("DATA UR."), 80);
    dbgKrewni->addColumn(QStringLiteral("PESEL"), QStringLiteral("PESEL"), 95);
    dbgKrewni->addColumn(QStringLiteral("NIP"), QStringLiteral("NIP"), 95);
    dbgKrewni->addColumn(QStringLiteral("DOKUMENT"), QStringLiteral("DOKUMENT"), 85);
    dbgKrewni->onDblClick = ui::guarded([this] { dbgKrewniDblClick(); });
    left->addWidget(dbgKrewni, 1);
    auto* buttons = new QHBoxLayout;
    btnKrewniDodaj
        = ui::named(new ui::Button(QStringLiteral("&Dodaj"), tsRodzina), "btnKrewniDodaj");
    btnKrewniEdit
        = ui::named(new ui::Button(QStringLiteral("&Edycja"), tsRodzina), "btnKrewniEdit");
    btnKrewniUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), tsRodzina), "btnKrewniUsun");
    for (ui::Button* button : {btnKrewniDodaj, btnKrewniEdit, btnKrewniUsun})
        buttons->addWidget(button);
    buttons->addStretch();
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    auto* info = ui::named(new QFrame(tsRodzina), "pnlKrewniInfo");
    info->setFrameShape(QFrame::Panel);
    info->setFrameShadow(QFrame::Sunken);
    info->setFixedWidth(230);
    auto* panel = new QVBoxLayout(info);
    auto* caption = ui::label(info, QStringLiteral("INFORMACJE O RODZINIE"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    panel->addWidget(caption);
    lblKrewniInfo = ui::named(new QLabel(info), "lblKrewniInfo");
    // The panel shows names typed by users. As plain text, characters such as angle brackets
    // appear as they are and are not taken for formatting.
    lblKrewniInfo->setTextFormat(Qt::PlainText);
    lblKrewniInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->addWidget(lblKrewniInfo, 1);
    layout->addWidget(info);

    ui::on(btnKrewniDodaj, &QPushButton::clicked, this, &TfrmEditPerson::btnKrewniDodajClick);
    ui::on(btnKrewniEdit, &QPushButton::clicked, this, &TfrmEditPerson::btnKrewniEditClick);
    ui::on(btnKrewniUsun, &QPushButton::clicked, this, &TfrmEditPerson::btnKrewniUsunClick);
    // Moving in the list and opening or closing the table both change what the panel should say,
    // so it listens to both signals.
    ui::on(srcKrewni, &db::DataSource::dataChanged, this, &TfrmEditPerson::srcKrewniDataChange);
    ui::on(srcKrewni, &db::DataSource::stateChanged, this, &TfrmEditPerson::srcKrewniDataChange);
    // The table is open only while its tab is shown. The second test avoids closing it again on
    // each change between other tabs.
    ui::connectGuarded(pgcPerson, &QTabWidget::currentChanged, this, [this](int) {
        if (pgcPerson->currentWidget() == tsRodzina)
            tbsRodzinaEnter();
        else if (tblPersonKrewni->isActive())
            tbsRodzinaExit();
    });
}

void TfrmEditPerson::tbsRodzinaEnter()
{
    ReopenOnFolder(*tblPersonKrewni, FirmDbPath);
    UpdateKrewniButtons();
    // Called directly as well, so that the panel is filled on entry whatever signals the opening
    // gives.
    srcKrewniDataChange();
}

void TfrmEditPerson::tbsRodzinaExit()
{
    tblPersonKrewni->close();
}

void TfrmEditPerson::UpdateKrewniButtons()
{
    const bool any = tblPersonKrewni->isActive() && !tblPersonKrewni->isEmpty();
    btnKrewniEdit->setEnabled(any);
    btnKrewniUsun->setEnabled(any);
}

void TfrmEditPerson::srcKrewniDataChange()
{
    // The text separates its lines with carriage returns, while a label breaks at line feeds, so
    // they are exchanged before it is shown.
    QString text = FamilyInfoText(*tblPersonKrewni);
    lblKrewniInfo->setText(text.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

// The editor writes through another dataset, so this table has to be opened and read again to show
// its result. It also runs after a cancelled edit, where it only returns the focus to the list.
void TfrmEditPerson::krewniEdited()
{
    ReopenOnFolder(*tblPersonKrewni, FirmDbPath);
    tblPersonKrewni->refresh();
    dbgKrewni->viewport()->update();
    dbgKrewni->setFocus();
    UpdateKrewniButtons();
}

void TfrmEditPerson::btnKrewniDodajClick()
{
    // A family member refers to a stored employee, and the editor reads the surname from the
    // register, so a new employee is saved first.
    if (!EnsurePersonSaved(2))
        return;
    auto editor = ui::makeForm<TfrmEditKrewni>(this);
    // For adding, the key is the Id of the employee. It has to be set before ShowAdd, which uses
    // it at once.
    editor->MemberKey = tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
    editor->ShowAdd();
    editor->showModal();
    // The editor is destroyed before the list is opened again, so its use of the shared query is
    // over and the focus can go to the grid.
    editor.reset();
    krewniEdited();
}

void TfrmEditPerson::btnKrewniEditClick()
{
    if (!tblPersonKrewni->isActive() || tblPersonKrewni->isEmpty())
        return;
    auto editor = ui::makeForm<TfrmEditKrewni>(this);
    // For editing, the key is the ID of the member under the cursor, not that of the employee.
    editor->MemberKey = tblPersonKrewni->fieldByName(QStringLiteral("ID")).asInteger();
    editor->ShowEdit();
    editor->showModal();
    editor.reset();
    krewniEdited();
}

void TfrmEditPerson::btnKrewniUsunClick()
{
    if (!tblPersonKrewni->isActive() || tblPersonKrewni->isEmpty())
        return;
    if (AskConfirmation(QStringLiteral("Czy na pewno usunąć tego krewnego z listy?"), 2)
        == ui::MsgButton::Yes) {
        try {
            tblPersonKrewni->deleteRecord();
        } catch (...) {
            // A failed deletion is cancelled, so that the table is not left in the middle of it,
            // and the error is then passed on to be shown.
            tblPersonKrewni->cancel();
            throw;
        }
    }
    UpdateKrewniButtons();
}

void TfrmEditPerson::dbgKrewniDblClick()
{
    // As in the leave list, a double click edits the current row, or adds a first one when the
    // list is empty.
    if (!tblPersonKrewni->isActive() || tblPersonKrewni->isEmpty())
        btnKrewniDodajClick();
    else
        btnKrewniEditClick();
}
