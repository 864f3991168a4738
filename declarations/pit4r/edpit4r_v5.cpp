/*
 * Builds and runs the annual declaration's editor from one layout, taking what differs between
 * editions (texts, positions, pages, value types, version) from the Pit4REdition given to the
 * constructor. buildPages makes the controls, and FormCreate later adds the matching fields to
 * mmtDeklaracja, opens it and picks the register sets. Stored values come in through LoadValues,
 * and ConvertStoredDeclaration rewrites a declaration of the edition's older version.
 * CalculateDeclaration fills the record from the register sets, while leaving an edit with an exit
 * rule queues a refresh of the sums alone.
 */
#include "declarations/pit4r/edpit4r_v5.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/widgets/progressall.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
#include "declarations/pit4r/pit4rform.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The form's width; its height is the screen's less a margin.
constexpr int FormWidth = 717;
constexpr int ScreenMargin = 50;

// Counted from 0, so month m is at m - 1.
const char* const Months[12]
    = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Controls, display formats and loading all take the field name from here, which keeps them on the
// fields that the calculation names.
QString field(int n)
{
    return Pit4RCalculation::PositionName(n);
}

} // namespace

// Without an edition the editor is that of 2014; the derived editors call the other constructor
// with a row of their own.
TfrmEditPIT4R_V5::TfrmEditPIT4R_V5(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2014))
{
}

TfrmEditPIT4R_V5::TfrmEditPIT4R_V5(QWidget* owner, const Pit4REdition& edition)
    : TQvOldPitParent(owner)
    , edition_(edition)
{
    // Four pages are assumed throughout buildPages, which writes the explanation and the signer on
    // page index 3 and fills four bands.
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = edition.caption,
            .sourceName = QStringLiteral("srcPIT4"),
            .pagesName = QStringLiteral("pgcPit4"),
            .pageCount = 4,
            .bandName = QStringLiteral("sbxStrona")});
    // The source and the bands must be taken from the frame before buildPages, which binds to the
    // one and fills the others.
    srcPIT4 = frame.source;
    pgcPit4 = frame.pages;
    std::copy(frame.bands.begin(), frame.bands.end(), sbxStrona.begin());
    buildPages();

    AddEditorButtons(*pgcPit4);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

// ---- layout -----------------------------------------------------------------------

void TfrmEditPIT4R_V5::buildPages()
{
    // Six columns, so that half a year of month cells fills one line.
    DeclarationPages pages(4, 6);

    // One position's control, typed and tagged by the position's table.
    const auto edit = [&](int n, QWidget* parent) -> QWidget* {
        const int tag = edition_.positionTag(n);
        QWidget* control = nullptr;
        // The tax number and the year are shown in a framed DbText. Positions 6, 7 and the
        // explanation do not come through here, because they need controls of another kind.
        if (n == 1 || n == 4) {
            auto* shown = new ui::DbText(parent);
            shown->setDataSource(srcPIT4);
            shown->setDataField(field(n));
            shown->setFrameShape(QFrame::Box);
            control = shown;
        } else {
            auto* e = new ui::DbEdit(parent);
            e->setDataSource(srcPIT4);
            e->setDataField(field(n));
            // The edition decides which edits refresh the sums, as the same number can be an
            // amount in one layout and an address box in another.
            if (edition_.hasExitRule(n))
                e->installEventFilter(this);
            control = e;
        }
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        control->setProperty("Tag", tag);
        dbePoz[size_t(n)] = control;
        return control;
    };
    const auto captioned = [&](int page, int n, const QString& caption) {
        QWidget* box = new QWidget(pages.page(page));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(DeclarationLabel(caption, box));
        column->addWidget(edit(n, box));
        pages.whole(page, box);
    };
    // Cells of one month row: `count` months from `firstMonth`, positions from
    // `firstPos`, laid out as lines of six under the month numerals.
    const auto months = [&](int page, const QString& caption, int firstPos, int firstMonth,
                            int count) {
        // The positions of the months must follow one another without a gap, because each is
        // counted on from firstPos. An empty caption adds no text row.
        QWidget* parent = pages.page(page);
        if (!caption.isEmpty())
            pages.text(page, caption);
        // Ten months from March give a line of six, III to VIII, and a line of four, IX to XII;
        // twelve months give two full lines.
        for (int start = 0; start < count; start += 6) {
            const int row = pages.next(page);
            for (int i = start; i < std::min(count, start + 6); ++i) {
                const int n = firstPos + i;
                auto* cell = new QWidget(parent);
                auto* column = new QVBoxLayout(cell);
                column->setContentsMargins(0, 0, 0, 0);
                // With firstPos 50, firstMonth 3 and i = 6 the cell is position 56 and the numeral
                // is at index 8, IX. It starts the second line, since i - start is 0.
                column->addWidget(DeclarationLabel(QString::fromLatin1(Months[firstMonth - 1 + i])
                        + QStringLiteral("   ") + QString::number(n) + QLatin1Char('.'),
                    cell));
                column->addWidget(edit(n, cell));
                pages.grid(page)->addWidget(cell, row, i - start);
            }
        }
    };
    const auto footer = [&](int page) {
        // An empty stretching row takes up the spare height above the mark, so this has to come
        // after the page's other rows.
        pages.grid(page)->setRowStretch(pages.next(page), 1);
        pages.text(page,
            QStringLiteral("PIT-4R") + edition_.mark + QStringLiteral("   ")
                + QString::number(page + 1) + edition_.pages);
    };

    const Pit4REdition& e = edition_;
    // Page 1: the payer and row 1, with row 2 where the payer has no
    // address block.
    pages.text(0, QStringLiteral("PIT-4R"), true);
    pages.text(
        0, QStringLiteral("DEKLARACJA ROCZNA O POBRANYCH ZALICZKACH\nNA PODATEK DOCHODOWY"), true);
    pages.text(0, QStringLiteral("za"));
    // Kept in a member because the edition's text still carries the placeholder %PODSTAWA%, which
    // FormShow replaces by the working year.
    qrlPodstawa = DeclarationLabel(e.podstawa, pages.page(0));
    qrlPodstawa->setObjectName(QStringLiteral("qrlPodstawa"));
    pages.whole(0, qrlPodstawa);
    for (const QString& heading : e.filing)
        pages.text(0, heading, true);
    captioned(0, 1, e.nipCaption);
    captioned(0, 4, QStringLiteral("4. Rok"));
    pages.text(0, e.partA, true);
    captioned(0, 5, QStringLiteral("5. Urząd skarbowy, do którego adresowana jest deklaracja"));
    // Stored letters in the order of the buttons, for both groups: T is a first filing or a payer
    // that is not a natural person, N a correction or a natural person.
    const QStringList yesNo{QStringLiteral("T"), QStringLiteral("N")};
    dbePoz_6 = pages.choice(0, 6, edition_.positionTag(6),
        QStringLiteral("6. Cel złożenia formulaza"),
        {QStringLiteral("1. złożenie deklaracji"), e.correctionChoice}, yesNo, srcPIT4, field(6));
    // Entered by hand, since choice builds the control without the table; the same goes for
    // position 7.
    dbePoz[6] = dbePoz_6;
    // The heading differs because the identification is a part of its own where an address follows
    // and the whole of part B where none does.
    if (e.hasAddress()) {
        pages.text(0, QStringLiteral("B. DANE PŁATNIKA"), true);
        pages.text(0, QStringLiteral("B.1. DANE IDENTYFIKACYJNE"), true);
    } else {
        pages.text(0, QStringLiteral("B. DANE IDENTYFIKACYJNE PŁATNIKA"), true);
    }
    dbePoz_7 = pages.choice(0, 7, edition_.positionTag(7), QStringLiteral("7. Rodzaj płatnika"),
        {e.companyChoice, QStringLiteral("2. osoba fizyczna")}, yesNo, srcPIT4, field(7));
    dbePoz[7] = dbePoz_7;
    captioned(0, 8, e.nameCaption);
    if (e.hasAddress()) {
        // The form binds position 7 through a radio group of another name.
        dbePoz_7->setObjectName(QStringLiteral("DBRadioGroup1"));
        pages.text(0, QStringLiteral("B.2. ADRES SIEDZIBY * / ADRES ZAMIESZKANIA **"), true);
        const char* const address[] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica", "Nr domu",
            "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
        // The address fills positions 9 to 18. The later rows need no shift here, as their
        // positions come from the edition.
        for (int i = 0; i < 10; ++i)
            captioned(0, 9 + i,
                QString::number(9 + i) + QStringLiteral(". ") + QString::fromUtf8(address[i]));
        pages.text(0, QStringLiteral("* - dotyczy płatnika niebędącego osobą fizyczną"));
        pages.text(0, QStringLiteral("** - dotyczy płatnika będącego osobą fizyczną"));
    }
    pages.text(0,
        QStringLiteral("C. WYKAZ NALEŻNYCH ZALICZEK NA PODATEK DOCHODOWY ZA POSZCZEGÓLNE "
                       "MIESIĄCE ROKU PODATKOWEGO"),
        true);
    pages.text(0, e.rowTexts[1]);
    // Row 1 has two figures a month, printed as six counts, six advances and the same again for
    // the second half-year. The start of each half is asked for separately, because the positions
    // of one figure do not run on from June to July.
    months(0, QStringLiteral("Liczba podatników"), e.taxpayersAt(1), 1, 6);
    months(0, QStringLiteral("Należne zaliczki"), e.taxAt(1), 1, 6);
    months(0, QStringLiteral("Liczba podatników"), e.taxpayersAt(7), 7, 6);
    months(0, QStringLiteral("Należne zaliczki"), e.taxAt(7), 7, 6);

    // Rows 2 to 13, each on its page.
    const QString labels[14] = {QString(), QString(), QStringLiteral("Należne zaliczki"),
        QStringLiteral("Suma należnych zaliczek"), QStringLiteral("Kwoty zaliczek"),
        QStringLiteral("Kwoty zaliczek"), QStringLiteral("Kwoty podatku"),
        QStringLiteral("Kwota nadpłaty zaliczonej oraz zwróconej w gotówce"), e.row8Label,
        QStringLiteral("Kwoty zaliczek"), QStringLiteral("Kwoty zaliczek"), e.row11Label,
        QStringLiteral("Kwoty wynagrodzenia"), e.row13Label};
    // The page being written; row 1 and the payer are already on page 0.
    int page = 0;
    for (int r = 2; r <= 13; ++r) {
        // A page gets its footer when the rows move on, so the edition's pages must not go back: a
        // row sent to an earlier page would land below that page's footer.
        if (e.pageOfRow(r) != page) {
            footer(page);
            page = e.pageOfRow(r);
        }
        pages.text(page, e.rowTexts[size_t(r)]);
        if (r == 11)
            pages.text(page, e.row11Note);
        if (r == 13)
            pages.text(page, e.row13Note);
        // Some rows do not cover the whole year. A row from March to December asks for the
        // position of month 3 and draws 12 - 3 + 1 = 10 cells.
        const int first = e.firstMonth(r);
        months(page, labels[r], e.at(r, first), first, e.lastMonth(r) - first + 1);
    }
    // If the rows end before the last page, their page still lacks its footer. If row 13 is
    // already on the last page, the footer waits for the call at the end, after the signer.
    if (page != 3) {
        footer(page);
        page = 3;
    }

    // The last page: the explanation and the signer.
    const int memo = e.memo;
    pages.text(3, e.partD, true);
    pages.text(3,
        QString::number(memo)
            + QStringLiteral(". Wyjaśnienie różnicy między kwotą pobranego podatku a kwotą "
                             "wpłaconego podatku"));
    // The explanation can run over several lines, hence a memo. Its number varies with the
    // edition, so the object name, the tag, the field and the table slot are all derived from it.
    dbePozMemo = new ui::DbMemo(pages.page(3));
    dbePozMemo->setObjectName(QStringLiteral("dbePoz_") + QString::number(memo));
    dbePozMemo->setProperty("Tag", e.positionTag(memo));
    dbePozMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbePozMemo->setDataSource(srcPIT4);
    dbePozMemo->setDataField(field(memo));
    dbePoz[size_t(memo)] = dbePozMemo;
    pages.whole(3, dbePozMemo);
    pages.text(3, e.partE, true);
    captioned(3, e.signer(), QString::number(e.signer()) + QStringLiteral(". Imię"));
    // The surname is the position right after the first name in each edition.
    captioned(3, e.signer() + 1, QString::number(e.signer() + 1) + QStringLiteral(". Nazwisko"));
    pages.text(3, e.signature);
    pages.text(3, QStringLiteral("F. ADNOTACJE URZĘDU SKARBOWEGO"), true);
    for (const QString& line : e.lastPage)
        pages.text(3, line);
    footer(3);

    // Done once the rows are in place: Qt expects a page to have its layout before the scroll area
    // takes it over.
    for (size_t i = 0; i < 4; ++i)
        sbxStrona[i]->setWidget(pages.page(int(i)));
}

// ---- life cycle -------------------------------------------------------------------

void TfrmEditPIT4R_V5::FormCreate()
{
    // Adds the fields of this edition's layout; the lookups below and the opening of the record
    // depend on them.
    Pit4RCalculation::AddPositionFields(mmtDeklaracja, edition_);
    for (int n = 1; n <= edition_.positionCount; ++n) {
        // The same number can be a text in one edition and an amount in another, so the format
        // follows the edition's type and not a fixed range.
        if (edition_.positionTag(n) == WartoscCurrency)
            mmtDeklaracja.fieldByName(field(n)).setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    mmtDeklaracja.open();
    OpenRegisterSets(QStringLiteral("PIT-4R"));
    // Read after the sets are opened, in the fixed order payroll rows, contracts, bills. The
    // annual calculation takes no tax scales, so no fourth set is picked.
    PayrollRowsSet = DataSetMatrix[1];
    ContractsSet = DataSetMatrix[2];
    BillsSet = DataSetMatrix[3];
    pgcPit4->setCurrentIndex(0);
    for (QScrollArea* box : sbxStrona) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    calculation.setBusy(false);
}

void TfrmEditPIT4R_V5::FormShow()
{
    // The tax office is the first edit on page 1; the tax number and the year above it are display
    // controls.
    if (dbePoz[5]->isEnabled())
        dbePoz[5]->setFocus();
    // Without a screen the form keeps its size. On a screen 1080 high it becomes 1030 high.
    if (const QScreen* screen = QApplication::primaryScreen())
        resize(FormWidth, screen->geometry().height() - ScreenMargin);
    // The act's journal reference changed with its consolidated text of 2010.
    qrlPodstawa->setText(
        QString(edition_.podstawa)
            .replace(QStringLiteral("%PODSTAWA%"),
                A_Rok >= 2011 ? QStringLiteral("Dz.U.\nz 2010 r. Nr 51, poz.307, z późn. zm.")
                              : QStringLiteral("Dz.U.\nz 2000 r. Nr 14, poz.176, z późn. zm.")));
}

bool TfrmEditPIT4R_V5::eventFilter(QObject* watched, QEvent* event)
{
    // The edit commits its text in its own focus-out handling, after this
    // filter: the sums run once that is done.
    if (event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(
            this, ui::guarded([this] { dbePoz_440Exit(); }), Qt::QueuedConnection);
    // Passed on and not consumed, because the edit commits its text in its own handling of this
    // event.
    return TQvOldPitParent::eventFilter(watched, event);
}

// ---- interface --------------------------------------------------------------------

OldPitHeader TfrmEditPIT4R_V5::DeclarationHeader() const
{
    // The 2006 and earlier years name the monthly PIT-4.
    return {.name = Pit4RHeaderName,
        .typ = typPit4R,
        .ver = edition_.ver,
        .key = OldPitHeader::Key::Year,
        .versionForm = A_Rok <= 2006 ? QStringLiteral("PIT-4") : QStringLiteral("PIT-4R"),
        .positionCount = edition_.positionCount};
}

void TfrmEditPIT4R_V5::StartNewPositions()
{
    calculation.startNew();
}

// Works in two passes: the first collects the values and notes the year from position 4, the
// second writes them to the record. A date that does not read needs that year, and its row may
// come before the one of position 4.
void TfrmEditPIT4R_V5::LoadValues()
{
    // Clears what an earlier declaration left, since positions without a stored row are not
    // written below.
    ResetRecord();
    QVector<std::pair<int, QVariant>> read;
    QString year;
    for (ValuesSet->first(); !ValuesSet->eof(); ValuesSet->next()) {
        const int idPola = ValuesSet->fieldByName(QStringLiteral("ID_Pola")).asInteger();
        // Rows of other declarations are passed over, and so are numbers outside the edition's
        // range, for which the record has no field.
        if (ValuesSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id || idPola < 1
            || idPola > edition_.positionCount)
            continue;
        const db::Field& typField = ValuesSet->fieldByName(QStringLiteral("Typ"));
        // A row without a type is read as text.
        const int typ = typField.isNull() ? WartoscText : typField.asInteger();
        const QString wartosc = ValuesSet->fieldByName(QStringLiteral("Wartosc")).asString();
        if (idPola == 4)
            year = wartosc;
        QVariant value;
        // A value that does not read is dropped, except a date: it is kept as an invalid QVariant,
        // which marks it for the second pass.
        if (ReadWartosc(typ, wartosc, value))
            read.append({idPola, value});
        else if (typ == WartoscDate)
            read.append({idPola, QVariant()}); // resolved once the year is known
    }
    // For a date that does not read, year 2014 and working month 3 give 20 March 2014.
    for (const auto& [idPola, value] : read) {
        db::Field& position = mmtDeklaracja.fieldByName(field(idPola));
        // A stored date that does not read is the 20th of the working month.
        const QVariant shown
            = value.isValid() ? value : QVariant(QDate(year.toInt(), A_Miesiac, 20));
        // Caught inside the loop, so that one refused value does not keep the remaining positions
        // from loading.
        try {
            position.setValue(shown);
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    }
}

void TfrmEditPIT4R_V5::ConvertStoredDeclaration()
{
    // An older version of 0 means that the edition converts nothing. Otherwise the header must
    // carry exactly that version; the 2011 editor, itself version 4, takes version 3 and leaves
    // any other as stored. The values are converted before the rewrite, which is given the
    // edition's own version.
    if (edition_.olderVer != 0
        && EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == edition_.olderVer)
        RewriteStoredDeclaration(calculation.ConvertOlderVersion(*ValuesSet), edition_.ver);
}

// ---- calculation ------------------------------------------------------------------

void TfrmEditPIT4R_V5::CalculateDeclaration()
{
    const Pit4RSources sources = Pit4RSourcesOf(PayrollRowsSet, ContractsSet, BillsSet);
    Pit4RContext context;
    FillPit4RContext(context);
    context.progress = CalculationProgress(this);
    // Set after the progress object is assigned, as that assignment would overwrite it.
    context.progress.start = [this](int max) { StartPit4RProgress(this, max); };
    // The year comes from the header being edited. No month is passed, since the declaration
    // covers all twelve.
    calculation.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
        sources.payrollRows, sources.contracts, sources.bills, context);
}

void TfrmEditPIT4R_V5::dbePoz_440Exit()
{
    // The option for timely payment is read at each refresh, so a change of it counts from the
    // next one.
    calculation.CalculateSums(CurrentFirmOptions.chbTerminoweOplacaniePodatku);
}

void TfrmEditPIT4R_V5::btnPrzeliczClick()
{
    RecalculateWithButtonsLocked();
}
