/*
 * Builds the editor of the monthly declaration in code, binds its controls to fields of the record
 * mmtDeklaracja and leaves the arithmetic to Pit4Calculation. The constructor makes the frame and
 * the two pages; FormCreate, run later through a callback, adds the position fields, opens the
 * record and picks the register sets. CalculateDeclaration hands those sets to the calculation
 * together with the year and month of the header being edited. Leaving an edit of the settlement
 * positions takes a shorter path: the event filter queues dbePoz_44Exit, which refreshes the sums
 * from what the record holds.
 */
#include "declarations/pit4r/edpit4_2006.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
#include "declarations/pit4r/pit4rform.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Deklaracja PIT-4");
// Goes into the declaration header, while Caption titles the form: the texts are equal, but a new
// window title is no reason to change this one.
const QString HeaderName = QStringLiteral("Deklaracja PIT-4");
// Serves both as the name under which the register sets are opened and as the header's
// versionForm, so a change here affects both.
const QString FormName = QStringLiteral("PIT-4");

// The form's width; its height is the screen's less a margin.
constexpr int FormWidth = 717;
constexpr int ScreenMargin = 50;

// Reads the firm option at each call instead of keeping a copy, so a changed option counts from
// the next refresh of the sums.
bool timely()
{
    return CurrentFirmOptions.chbTerminoweOplacaniePodatku;
}

// The form's part C: the caption of each source of income, its labels joined so that
// the column wraps them; its positions b, c and d follow from 19, three a
// row.
const char* const SourceRows[8] = {
    "1. Wynagrodzenia ze stosunku: pracy, służbowego, spółdzielczego i z pracy nakładczej, a "
    "także zasiłki pieniężne z ubezpieczenia społecznego wypłacone przez zakład pracy",
    "2. Dniówki obrachunkowe i udziały w dochodzie podzielnym rolniczej spółdzielni produkcyjnej "
    "lub innej spółdzielni zajmującej się produkcją rolną oraz zasiłki z ubezpieczenia "
    "społecznego",
    "3. Emerytury - renty krajowe, oraz inne świadczenia o których mowa w art.34 ust.7 ustawy",
    "4. Emerytury - renty zagraniczne",
    "5. Zasiłki pieniężne z ubezpieczenia społecznego wypłacone przez organ rentowy.",
    "6. Należności za pracę przypadające tymczasowo aresztowanym lub skazanym",
    "7. Świadczenia wypłacone przez organ zatrudnienia z Funduszu Pracy oraz z FGŚP.",
    "8. Inne przychody",
};

// Positions 44 to 53, each in a row of its own below part C.
struct Line {
    // The number also gives the field name, the object name dbePoz_n and the slot in the control
    // table.
    int n;
    const char* caption;
};
// The order here is the order down page 2, because buildPages adds one captioned control per
// entry; 51 and 53 also get their formula text right below them.
const Line SettlementLines[] = {
    {44,
        "Kwota zaliczek, których pobór został ograniczony na podstawie art. 32 ust.2 "
        "ustawy "},
    {45,
        "Kwota przypadająca do pobrania w związku z ograniczeniem poboru zaliczek w poprzednich "
        "miesiącach,\ndokonanym na podstawie art.32 ust.2 ustawy"},
    {46, "Kwota dodatkowo pobranego podatku wynikającego z rozliczenia za rok ubiegły"},
    {47, "Zaliczenie nadpłaty wynikającej z rozliczenia za rok ubiegły"},
    {48, "Zwrot nadpłaty w gotówce, wynikającej z rozliczenia za rok ubiegły"},
    {49,
        "Kwota pobranego podatku przekazana na PFRON oraz zakładowy fundusz rehabilitacji osób "
        "niepełnosprawnych"},
    {50,
        "Kwota pobranych zaliczek na podatek dochodowy od wypłat należności z tytułu "
        "działalności określonej w art.13 pkt. 2 i 4-9 oraz art.18 ustawy, o których mowa w "
        "art.42 ust.1 ustawy 4)"},
    {51, "Kwota pobranego podatku do przekazania do urzędu skarbowego"},
    {52,
        "Kwota potrąconego wynagrodzenia z tytułu terminowego wpłacenia podatku dochodowego z "
        "poz.51\n- zgodnie z art.28 Ordynacji podatkowej"},
    {53, "Kwota do wpłaty *)"},
};

} // namespace

// The order of the steps matters: the controls made in buildPages bind to srcPIT4, and the
// finished pages go into sbxStrona, so both must be taken from the frame first.
TfrmEditPIT4_2006::TfrmEditPIT4_2006(QWidget* owner)
    : TQvOldPitParent(owner)
{
    // The page count has to match the two elements of sbxStrona, since the bands are copied into
    // that array as they come.
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = Caption,
            .sourceName = QStringLiteral("srcPIT4"),
            .pagesName = QStringLiteral("pgcPit4"),
            .pageCount = 2,
            .bandName = QStringLiteral("sbxStrona")});
    srcPIT4 = frame.source;
    pgcPit4 = frame.pages;
    std::copy(frame.bands.begin(), frame.bands.end(), sbxStrona.begin());
    buildPages();
    AddEditorButtons(*pgcPit4);
    // Just stored here: adding fields, opening the record and opening the sets wait until the
    // callback runs, after the pages exist.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

// ---- layout -----------------------------------------------------------------------

void TfrmEditPIT4_2006::buildPages()
{
    // One column for the source of income and three for its figures; the other rows of both pages
    // share this grid.
    constexpr int Columns = 4;
    DeclarationPages pages(2, Columns, 2);

    // One position's control, typed and tagged by the position's table.
    const auto edit = [&](int n, QWidget* parent) -> QWidget* {
        QWidget* control = nullptr;
        // The tax number, month and year are shown in a framed DbText. They return without an
        // event filter, so they play no part in refreshing the sums.
        if (n == 1 || n == 4 || n == 5) {
            auto* shown = new ui::DbText(parent);
            shown->setDataSource(srcPIT4);
            shown->setDataField(PositionFieldName(n));
            shown->setFrameShape(QFrame::Box);
            control = shown;
        } else {
            auto* e = new ui::DbEdit(parent);
            e->setDataSource(srcPIT4);
            e->setDataField(PositionFieldName(n));
            // Edits outside this range, such as the address or the signer's name, are left without
            // the filter, because leaving them changes no amount.
            if (n >= Pit4Calculation::FirstExit && n <= Pit4Calculation::LastExit)
                e->installEventFilter(this);
            control = e;
        }
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        // The tag is the position's value type, the same code that FormCreate compares with
        // WartoscCurrency.
        control->setProperty("Tag", Pit4Calculation::PositionTag(n));
        // The table is indexed by the position number itself, which is why it has one element more
        // than there are positions and slot 0 stays empty.
        dbePoz[size_t(n)] = control;
        return control;
    };
    // Stacks caption and control in one widget without margins, so that the pair can be placed as
    // a single grid cell. The box is the control's parent and the page is the box's, so Qt deletes
    // them together.
    const auto labelled = [&](int n, const QString& caption, QWidget* parent) {
        QWidget* box = new QWidget(parent);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(DeclarationLabel(caption, box));
        column->addWidget(edit(n, box));
        return box;
    };
    // For positions with a row to themselves; the month, the year and the cells of part C share
    // rows and are therefore added to the grid directly.
    const auto captioned = [&](int page, int n, const QString& caption) {
        pages.whole(page, labelled(n, caption, pages.page(page)));
    };
    // Has to be the last call for a page: it gives an empty row all the stretch, so that spare
    // height gathers there and the form's mark stays at the bottom. Rows added later would land
    // below the mark.
    const auto footer = [&](int page) {
        pages.grid(page)->setRowStretch(pages.next(page), 1);
        pages.text(page,
            QStringLiteral("PIT-4(17)   ") + QString::number(page + 1) + QStringLiteral("/2"));
    };

    // Page 1: the payer and part C.
    pages.text(0, QStringLiteral("PIT-4"), true);
    pages.text(0,
        QStringLiteral("DEKLARACJA NA ZALICZKĘ MIESIĘCZNĄ NA PODATEK DOCHODOWY\nOD ŁĄCZNEJ "
                       "KWOTY DOKONANYCH WYPŁAT"),
        true);
    captioned(0, 1, QStringLiteral("1. Numer Identyfikacji Podatkowej"));
    pages.text(0, QStringLiteral("w"));
    {
        // Month and year stand side by side, each across two of the four columns.
        const int row = pages.next(0);
        pages.grid(0)->addWidget(
            labelled(4, QStringLiteral("4. Miesiąc"), pages.page(0)), row, 0, 1, 2);
        pages.grid(0)->addWidget(
            labelled(5, QStringLiteral("5. Rok"), pages.page(0)), row, 2, 1, 2);
    }
    pages.text(0,
        QStringLiteral("Art.38 ust.1 i art.42 ust.1 ustawy z dnia 26 lipca 1991 r. o podatku "
                       "dochodowym od osób fizycznych (Dz. U. z 2000 r.Nr 14, poz 176 z późn. "
                       "zm.)"));
    pages.text(0,
        QStringLiteral("Do dnia 20 miesiąca następującego po miesiącu , w którym podano "
                       "zaliczkę."));
    pages.text(0, QStringLiteral("A. MIEJSCE SKŁADANIA DEKLARACJI"), true);
    captioned(0, 6, QStringLiteral("6. Urząd skarbowy, do którego adresowana jest deklaracja"));
    pages.text(0, QStringLiteral("B. DANE PŁATNIKA"), true);
    pages.text(0, QStringLiteral("B.1. DANE IDENTYFIKACYJNE"), true);
    DBRadioGroup1 = new ui::DbRadioGroup(QStringLiteral("7. Rodzaj płatnika"), pages.page(0));
    // Position 7 keeps this object name instead of dbePoz_7, so a search by object name must not
    // expect the usual pattern here.
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setItems({QStringLiteral("1. płatnik nie będący osobą fizyczną"),
        QStringLiteral("2. osoba fizyczna")});
    // The record holds the letter and not the button's index: T for the first item, N for the
    // second. The order must follow setItems.
    DBRadioGroup1->setValues({QStringLiteral("T"), QStringLiteral("N")});
    DBRadioGroup1->setColumns(2);
    DBRadioGroup1->setDataSource(srcPIT4);
    DBRadioGroup1->setDataField(PositionFieldName(7));
    DBRadioGroup1->setProperty("Tag", Pit4Calculation::PositionTag(7));
    // This control does not pass through the edit lambda, so its tag and its slot in the table are
    // set by hand.
    dbePoz[7] = DBRadioGroup1;
    pages.whole(0, DBRadioGroup1);
    captioned(
        0, 8, QStringLiteral("8. Nazwa pełna * / Nazwisko, pierwsze imię, data urodzenia **"));
    pages.text(0, QStringLiteral("B.2. ADRES SIEDZIBY * / ADRES ZAMIESZKANIA **"), true);
    static const char* const address[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
        "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
    // The index runs with the position: i = 0 gives 9, Kraj, and i = 9 gives 18, Poczta.
    for (int i = 0; i < 10; ++i)
        captioned(0, 9 + i,
            QString::number(9 + i) + QStringLiteral(". ") + QString::fromUtf8(address[i]));

    pages.text(0, QStringLiteral("C. OBLICZENIE POBRANEGO PODATKU"), true);
    pages.text(0,
        QStringLiteral("Poz. 22-49 wypełniają wyłącznie płatnicy, o których  mowa w art.38 "
                       "ust.1 ustawy"));
    {
        const int row = pages.next(0);
        const char* const heads[Columns]
            = {"Źródło przychodów", "Liczba podatników", "Suma wypłat  2)", "Należne zaliczki  3)"};
        for (int c = 0; c < Columns; ++c)
            pages.grid(0)->addWidget(
                DeclarationLabel(QString::fromUtf8(heads[c]), pages.page(0), true), row, c);
    }
    // The number alone is caption enough, because the heads above name the columns and the row's
    // first cell names the source.
    const auto cell = [&](int n, int row, int column) {
        pages.grid(0)->addWidget(
            labelled(n, QString::number(n) + QLatin1Char('.'), pages.page(0)), row, column);
    };
    // Three positions a row: r = 0 holds 19, 20 and 21, and r = 7 holds 40, 41 and 42, so the
    // total can follow at 43.
    for (int r = 0; r < 8; ++r) {
        const int row = pages.next(0);
        pages.grid(0)->addWidget(
            DeclarationLabel(QString::fromUtf8(SourceRows[r]), pages.page(0)), row, 0);
        for (int c = 0; c < 3; ++c)
            cell(19 + 3 * r + c, row, c + 1);
    }
    {
        // The caption takes the first three columns, which puts 43 under the advances it adds up.
        const int row = pages.next(0);
        pages.grid(0)->addWidget(
            DeclarationLabel(
                QStringLiteral("RAZEM\nSuma kwot z wierszy od 1 do 8."), pages.page(0)),
            row, 0, 1, 3);
        cell(43, row, 3);
    }
    footer(0);

    // Page 2: the settlement, the explanation and the signer.
    for (const Line& line : SettlementLines) {
        captioned(1, line.n,
            QString::number(line.n) + QStringLiteral(". ") + QString::fromUtf8(line.caption));
        // The text is for the reader; the form computes nothing from it. As printed, with 43 =
        // 1000, 45 = 50, 46 = 0, 50 = 200 against 44 = 30, 47 = 100, 48 = 0, 49 = 20, position 51
        // is 1250 - 150 = 1100.
        if (line.n == 51)
            pages.text(1,
                QStringLiteral("Od sumy kwot z poz. 43, 45, 46 i 50 należy odjąć sumę kwot z "
                               "poz. 44, 47, 48 i 49. Jeżeli różnica jest liczbą ujemną, należy "
                               "wpisać 0."));
        if (line.n == 53)
            pages.text(1,
                QStringLiteral("Od kwoty z poz. 51 należy odjąć z poz. 52. Jeżeli różnica jest "
                               "liczbą ujemną, należy wpisać 0"));
    }
    pages.text(1, QStringLiteral("D. WYJAŚNIENIA DOTYCZĄCE WPŁATY"), true);
    // Headings without a control, as are 57 to 60 below; the record ends at position 56.
    pages.text(1,
        QStringLiteral("54. Wyjaśnienie różnicy między kwotą pobranego podatku a kwotą "
                       "wpłaconego podatku"));
    pages.text(1,
        QStringLiteral(
            "E. OŚWIADCZENIE PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA I POBRANIA PODATKU"),
        true);
    captioned(1, 55, QStringLiteral("55. Imię"));
    captioned(1, 56, QStringLiteral("56. Nazwisko"));
    pages.text(1, QStringLiteral("57. Podpis (i pieczątka) osoby odpowiedzialnej"));
    pages.text(1, QStringLiteral("F. ADNOTACJE URZĘDU SKARBOWEGO"), true);
    pages.text(1, QStringLiteral("58. Uwagi urzędu skarbowego"));
    pages.text(1, QStringLiteral("59. Identyfikator urzędnika przyjmującego formularz"));
    pages.text(1, QStringLiteral("60. Podpis urzędnika przyjmującego formularz"));
    pages.text(1, QStringLiteral("Objaśnienia:"), true);
    pages.text(1, QStringLiteral("*) Pouczenie"), true);
    footer(1);

    // The scroll area takes ownership of the page, and Qt expects the page's layout to be in place
    // by then, so this comes after the rows are built.
    for (size_t i = 0; i < 2; ++i)
        sbxStrona[i]->setWidget(pages.page(int(i)));
}

// ---- life cycle -------------------------------------------------------------------

void TfrmEditPIT4_2006::FormCreate()
{
    // The fields must exist before the loop looks them up by name and before the record is opened.
    Pit4Calculation::AddPositionFields(mmtDeklaracja);
    for (int n = 1; n <= Pit4Calculation::PositionCount; ++n) {
        // Amounts are shown with grouped thousands and two decimals, so an amount of 0 reads 0.00;
        // counts and texts keep their default format.
        if (Pit4Calculation::PositionTag(n) == WartoscCurrency)
            mmtDeklaracja.fieldByName(PositionFieldName(n))
                .setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    mmtDeklaracja.open();
    OpenRegisterSets(FormName);
    // The slots are read after OpenRegisterSets, and their order is fixed: payroll rows,
    // contracts, bills, tax scales. A swap would still compile, since all four pointers have the
    // same type.
    PayrollRowsSet = DataSetMatrix[1];
    ContractsSet = DataSetMatrix[2];
    BillsSet = DataSetMatrix[3];
    TaxScalesSet = DataSetMatrix[4];
    pgcPit4->setCurrentIndex(0);
    for (QScrollArea* box : sbxStrona) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    // Cleared last, when the fields, the record and the sets are in place.
    calculation.setBusy(false);
}

void TfrmEditPIT4_2006::FormShow()
{
    // The tax office is the first edit on page 1, as the three positions above it are display
    // controls.
    if (dbePoz[6]->isEnabled())
        dbePoz[6]->setFocus();
    if (const QScreen* screen = QApplication::primaryScreen())
        resize(FormWidth, screen->geometry().height() - ScreenMargin);
}

// The form is the context of the queued call, so Qt drops the call if the form is destroyed before
// it runs.
bool TfrmEditPIT4_2006::eventFilter(QObject* watched, QEvent* event)
{
    // The edit commits its text in its own focus-out handling, after this
    // filter: the sums run once that is done.
    if (event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(
            this, ui::guarded([this] { dbePoz_44Exit(); }), Qt::QueuedConnection);
    // The event is passed on and not consumed here, because the edit needs its own focus-out to
    // commit the text.
    return TQvOldPitParent::eventFilter(watched, event);
}

// ---- interface --------------------------------------------------------------------

OldPitHeader TfrmEditPIT4_2006::DeclarationHeader() const
{
    // The type is the one that the annual PIT-4R editors use too; the name, the version and the
    // month key set this declaration apart.
    return {.name = HeaderName,
        .typ = typPit4R,
        .ver = Pit4Calculation::Ver,
        .key = OldPitHeader::Key::Month,
        .versionForm = FormName,
        .positionCount = Pit4Calculation::PositionCount};
}

// ---- calculation ------------------------------------------------------------------

void TfrmEditPIT4_2006::CalculateDeclaration()
{
    const Pit4RSources sources = Pit4RSourcesOf(PayrollRowsSet, ContractsSet, BillsSet);
    // The scales are not among the sets given to Pit4RSourcesOf, so they are checked here, before
    // the call below dereferences the pointer.
    if (!TaxScalesSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-4."));
    Pit4RContext context;
    FillPit4RContext(context);
    // The whole progress object is assigned first and its start callback replaced afterwards; in
    // the other order the assignment would overwrite the callback.
    context.progress = CalculationProgress(this);
    context.progress.start = [this](int max) { StartPit4RProgress(this, max); };
    // Year and month come from the header row being edited, so the result belongs to that
    // declaration whatever period is chosen elsewhere.
    calculation.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
        EditSet->fieldByName(QStringLiteral("Miesiac")).asInteger(), sources.payrollRows,
        sources.contracts, sources.bills, *TaxScalesSet, context);
}

// Named after position 44 but shared by all edits from FirstExit to LastExit.
void TfrmEditPIT4_2006::dbePoz_44Exit()
{
    calculation.CalculateSums(timely());
}

void TfrmEditPIT4_2006::btnPrzeliczClick()
{
    RecalculateWithButtonsLocked();
}
