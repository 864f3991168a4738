/*
 * Builds a four-page editor whose controls bind by field name to the record mmtDeklaracja, with
 * the edition deciding layout, version and display format. The constructor lays out the pages;
 * FormCreate then adds the position fields and opens the record, so the bindings made earlier find
 * their fields. A change to a position returns through the data source to calculation, which is
 * also given the contract and bill sets for a full recalculation. Buttons for recalculating and
 * saving go on to the base class.
 */
#include "declarations/pit8a/edpit8ar_2007.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Deklaracja PIT-8AR");
const QString FormName = QStringLiteral("PIT-8A");

constexpr int FormWidth = 799;

const char* const Months[12]
    = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// The token %PODSTAWA% is filled in by podstawa(). buildPages puts this raw text on the label, and
// FormShow replaces it.
const QString PodstawaCaption
    = QStringLiteral("Art. 42 ust. 1a ustawy z dnia  26 lipca 1991r. o podatku dochodowym od "
                     "osób fizycznych (%PODSTAWA% ");
const QString Podstawa2000 = QStringLiteral("Dz. U. z 2000 r.Nr 14, poz. 176 z późn.");
const QString Podstawa2010 = QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307, z późn.");

// The legal basis of page 1 of the edition writing `ver` in the working year.
QString podstawa(int ver, int year)
{
    // From Ver 20 on the text is fixed and the working year plays no part.
    if (ver >= 20)
        return QStringLiteral("Art. 42 ust. 1a ustawy z dnia  26 lipca 1991r. o podatku "
                              "dochodowym od osób fizycznych (Dz. U. z 2012r. poz. 361, z późn. "
                              "zm.),");
    // Ver 18 changes to the 2010 text a year later than the versions before and after it: in 2011,
    // Ver 17 already gives the 2010 text while Ver 18 still gives the 2000 one.
    const bool newer = ver == 18 ? year > 2011 : year > 2010;
    return QString(PodstawaCaption)
        .replace(QStringLiteral("%PODSTAWA%"), newer ? Podstawa2010 : Podstawa2000);
}

// One box of a choice pair: clicking the checked box leaves it checked,
// clicking the other moves the mark (the field holds the checked box's code).
class PairBox : public ui::DbCheckBox {
public:
    using ui::DbCheckBox::DbCheckBox;

protected:
    // Unchecking a box would store its unchecked value, which is the other box's code, so a click
    // on the marked box would silently flip the choice. Clicks therefore count only on the
    // unmarked box.
    void nextCheckState() override
    {
        if (!isChecked())
            ui::DbCheckBox::nextCheckState();
    }
};

} // namespace

TfrmEditPIT8AR_2007::TfrmEditPIT8AR_2007(QWidget* owner)
    : TfrmEditPIT8AR_2007(owner, 2007)
{
}

TfrmEditPIT8AR_2007::TfrmEditPIT8AR_2007(QWidget* owner, int edition)
    : TQvOldPitParent(owner)
    , calculation(mmtDeklaracja, Pit8AREditionOf(edition))
{
    // mid(1) drops the first character of the class name, so TfrmEditPIT8AR_2007 would become
    // frmEditPIT8AR_2007.
    setObjectName(QLatin1String(Edition().className).mid(1));
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = Caption,
            .sourceName = QStringLiteral("dsDeklaracja"),
            .pagesName = QStringLiteral("pgcPIT8a"),
            .pageCount = 4,
            .bandName = QStringLiteral("tbsPIT8AR_")});
    dsDeklaracja = frame.source;
    pgcPIT8a = frame.pages;
    // QRBand has exactly four slots, so pageCount above, the array size and the page loop in
    // buildPages must change together.
    std::copy(frame.bands.begin(), frame.bands.end(), QRBand.begin());
    // Has to come before the connection to dbePoz_5Button below, as the button is created in here.
    buildPages();
    AddEditorButtons(*pgcPIT8a);
    ui::on(dbePoz_5Button, &QPushButton::clicked, this, &TfrmEditPIT8AR_2007::dbePoz_5ButtonClick);
    // A month's amount renews the sums as soon as its edit commits it to the
    // record (on leaving the edit or Enter).
    connect(dsDeklaracja, &db::DataSource::dataChanged, this, [this](db::Field* changed) {
        // A notification without a field names no position, so there is nothing to sum.
        if (!changed)
            return;
        const QString name = changed->name();
        // The number follows the four-character prefix: Poz_45 gives 45. The test is on the name
        // alone, so header positions such as Poz_5 are passed on too.
        if (name.startsWith(QStringLiteral("Poz_")))
            dbePoz_Position_Exit_Or_Change(name.mid(4).toInt());
    });
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

// ---- layout -----------------------------------------------------------------------

void TfrmEditPIT8AR_2007::buildPages()
{
    const Pit8AREdition& e = Edition();
    // Six columns let half a year fill one line, and let each box of a choice pair span three.
    DeclarationPages pages(4, 6);
    // The page of position n: 42 (layout A) or 44 positions on page 1, 72 on
    // pages 2 and 3, the rest on page 4.
    const int firstPage = e.addressLayout ? 42 : 44;
    // Layout A breaks after positions 42, 114 and 186, the other layout after 44, 116 and 188. The
    // 72 positions of a middle page are six whole rows of twelve months, so no row is split
    // between pages.
    const auto pageOf = [&](int n) {
        if (n <= firstPage)
            return 0;
        if (n <= firstPage + 72)
            return 1;
        return n <= firstPage + 144 ? 2 : 3;
    };
    const auto edit = [&](int n, QWidget* parent) -> QWidget* {
        QWidget* control = nullptr;
        // Positions 1 and 4 are shown in a display control and can't be typed over; the others get
        // an edit.
        if (n == 1 || n == 4) {
            auto* shown = new ui::DbText(parent);
            shown->setDataSource(dsDeklaracja);
            shown->setDataField(PositionFieldName(n));
            shown->setFrameShape(QFrame::Box);
            control = shown;
        } else {
            auto* edit = new ui::DbEdit(parent);
            edit->setDataSource(dsDeklaracja);
            edit->setDataField(PositionFieldName(n));
            control = edit;
        }
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        // Holds the same type code that FormCreate compares with WartoscCurrency.
        control->setProperty("Tag", e.positionTag(n));
        dbePoz[size_t(n)] = control;
        return control;
    };
    const auto captioned = [&](int page, int n, const QString& caption) {
        QWidget* box = new QWidget(pages.page(page));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            DeclarationLabel(QString::number(n) + QStringLiteral(". ") + caption, box));
        QWidget* control = edit(n, box);
        column->addWidget(control);
        pages.whole(page, box);
        return control;
    };
    const auto pair = [&](int n, const QString& caption, const QString& first,
                          const QString& second, ui::DbCheckBox*& one, ui::DbCheckBox*& two) {
        pages.text(0, QString::number(n) + QStringLiteral(". ") + caption);
        // The grid row is taken once and used for both boxes, which puts them side by side.
        const int row = pages.next(0);
        one = new PairBox(QStringLiteral("1. ") + first, pages.page(0));
        two = new PairBox(QStringLiteral("2. ") + second, pages.page(0));
        one->setObjectName(QStringLiteral("dbePoz_%1_1").arg(n));
        two->setObjectName(QStringLiteral("dbePoz_%1_2").arg(n));
        // The two boxes share one field with mirrored values. When it holds "1" the first is
        // checked and the second is not; checking the second stores "2", which unchecks the first.
        one->setValueChecked(QStringLiteral("1"));
        one->setValueUnchecked(QStringLiteral("2"));
        two->setValueChecked(QStringLiteral("2"));
        two->setValueUnchecked(QStringLiteral("1"));
        for (ui::DbCheckBox* box : {one, two}) {
            box->setDataSource(dsDeklaracja);
            box->setDataField(PositionFieldName(n));
        }
        pages.grid(0)->addWidget(one, row, 0, 1, 3);
        pages.grid(0)->addWidget(two, row, 3, 1, 3);
    };

    // Page 1: the payer.
    pages.text(0, QStringLiteral("PIT-8AR"), true);
    pages.text(0, QStringLiteral("DEKLARACJA ROCZNA O ZRYCZAŁTOWANYM PODATKU DOCHODOWYM"), true);
    qrlPodstawa = pages.text(0, PodstawaCaption);
    qrlPodstawa->setObjectName(QStringLiteral("qrlPodstawa"));
    captioned(0, 1, QStringLiteral("Identyfikator podatkowy NIP płatnika"));
    captioned(0, 4, QStringLiteral("Rok"));
    pages.text(0, QStringLiteral("A. MIEJSCE I CEL SKŁADANIA DEKLARACJI"), true);
    {
        QWidget* box = new QWidget(pages.page(0));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* caption = DeclarationLabel(
            QStringLiteral("5. Urząd skarbowy, do którego adresowana jest deklaracja"), box);
        auto* column = new QVBoxLayout;
        column->addWidget(caption);
        column->addWidget(edit(5, box));
        row->addLayout(column, 1);
        dbePoz_5Button = new QPushButton(QStringLiteral("..."), box);
        dbePoz_5Button->setObjectName(QStringLiteral("dbePoz_5Button"));
        row->addWidget(dbePoz_5Button, 0, Qt::AlignBottom);
        pages.whole(0, box);
    }
    pair(6, QStringLiteral("Cel złożenia formularza"), QStringLiteral("złożenie deklaracji"),
        QStringLiteral("korekta deklaracji"), dbePoz_6_1, dbePoz_6_2);
    pages.text(0, QStringLiteral("B. DANE IDENTYFIKACYJNE PŁATNIKA"), true);
    pair(7, QStringLiteral("Rodzaj płatnika"), QStringLiteral("płatnik niebędący osobą fizyczną"),
        QStringLiteral("osoba fizyczna"), dbePoz_7_1, dbePoz_7_2);
    captioned(0, 8, QStringLiteral("Nazwa pełna, REGON / Nazwisko, pierwsze imię, data urodzenia"));
    if (e.addressLayout) {
        static const char* const address[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
            "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
        pages.text(0, QStringLiteral("ADRES SIEDZIBY / ADRES ZAMIESZKANIA"), true);
        // The labels stand in position order, Kraj at 9 through Poczta at 18, so reordering the
        // array would put captions on the wrong fields.
        for (int i = 0; i < 10; ++i)
            captioned(0, 9 + i, QString::fromUtf8(address[i]));
    }
    pages.text(0,
        QStringLiteral("C. ZESTAWIENIE KWOT ZRYCZAŁTOWANEGO PODATKU ZA POSZCZEGÓLNE MIESIĄCE"),
        true);

    // The sixteen rows of section C, six months a line.
    for (int r = 1; r <= 16; ++r) {
        // Only the first month's position is looked up; the other eleven are counted on from it,
        // so a row's positions must be consecutive.
        const int first = e.rowPosition(r, 1);
        const int page = pageOf(first);
        QWidget* parent = pages.page(page);
        pages.text(page, QStringLiteral("Wiersz ") + QString::number(r), r >= 14);
        // Two passes, starting at 0 and 6. Subtracting start brings July, index 6, back to column
        // 0 of the second line.
        for (int start = 0; start < 12; start += 6) {
            const int row = pages.next(page);
            for (int i = start; i < start + 6; ++i) {
                const int n = first + i;
                auto* cell = new QWidget(parent);
                auto* column = new QVBoxLayout(cell);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(DeclarationLabel(QString::fromLatin1(Months[i])
                        + QStringLiteral("   ") + QString::number(n) + QLatin1Char('.'),
                    cell));
                column->addWidget(edit(n, cell));
                pages.grid(page)->addWidget(cell, row, i - start);
            }
        }
    }

    pages.text(3, QStringLiteral("D. DANE IDENTYFIKACYJNE OSOBY WYPEŁNIAJĄCEJ DEKLARACJĘ"), true);
    captioned(3, e.signerPosition(), QStringLiteral("Imię"));
    captioned(3, e.signerPosition() + 1, QStringLiteral("Nazwisko"));
    for (size_t i = 0; i < 4; ++i) {
        // The empty stretching row takes up the spare height, keeping the content at the top and
        // the page footer at the bottom.
        pages.grid(int(i))->setRowStretch(pages.next(int(i)), 1);
        pages.text(
            int(i), QStringLiteral("PIT-8AR   ") + QString::number(i + 1) + QStringLiteral("/4"));
        // Done after the page is filled, since QScrollArea expects the widget's layout to be in
        // place; the scroll area then owns the page.
        QRBand[i]->setWidget(pages.page(int(i)));
    }
}

// ---- life cycle -------------------------------------------------------------------

void TfrmEditPIT8AR_2007::FormCreate()
{
    pgcPIT8a->setCurrentIndex(0);
    for (QScrollArea* box : QRBand) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    // The fields must exist before the record is opened and before the loop below looks them up by
    // name.
    Pit8ARCalculation::AddPositionFields(mmtDeklaracja, Edition());
    // With groszeRows set, amounts show two decimals, so 12.5 appears with its trailing zero. This
    // affects display only, not the stored value.
    if (Edition().groszeRows)
        for (int n = 1; n <= Pit8ARCalculation::FieldCount; ++n)
            if (Edition().positionTag(n) == WartoscCurrency)
                mmtDeklaracja.fieldByName(PositionFieldName(n))
                    .setDisplayFormat(QStringLiteral("#0.00"));
    mmtDeklaracja.open();
    OpenRegisterSets(QStringLiteral("PIT-8AR"));
    // CalculateDeclaration depends on these two slots: it raises an error if the first is null or
    // the second is not a QueryDataset.
    ContractsDataSet = DataSetMatrix[1];
    BillsDataSet = DataSetMatrix[2];
    // Busy is cleared last, once the record is open and the data sets are assigned.
    calculation.setBusy(false);
}

void TfrmEditPIT8AR_2007::FormShow()
{
    // The text depends on the working year as well as the edition, so it is set on showing and not
    // while the pages are built.
    qrlPodstawa->setText(podstawa(Edition().ver, A_Rok));
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

// ---- interface --------------------------------------------------------------------

bool TfrmEditPIT8AR_2007::keyedByYear() const
{
    // The bound is inclusive: the year yearlyFrom itself is already keyed by year.
    return A_Rok >= Edition().yearlyFrom;
}

OldPitHeader TfrmEditPIT8AR_2007::DeclarationHeader() const
{
    // Name and key follow the same test and must stay paired: the monthly key goes with the PIT -
    // 8a name, the yearly key with PIT - 8AR. The type, version and versionForm are the same
    // either way.
    const bool yearly = keyedByYear();
    return {.name
        = yearly ? QStringLiteral("Deklaracja PIT - 8AR") : QStringLiteral("Deklaracja PIT - 8a"),
        .typ = typPit8AR,
        .ver = Edition().ver,
        .key = yearly ? OldPitHeader::Key::Year : OldPitHeader::Key::Month,
        .versionForm = FormName,
        .positionCount = Pit8ARCalculation::FieldCount};
}

void TfrmEditPIT8AR_2007::ConvertStoredDeclaration()
{
    // An olderVer of 0 means the edition converts nothing; testing it first keeps a stored Ver of
    // 0 from counting as a match. Any other version is left as stored.
    if (Edition().olderVer != 0
        && EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == Edition().olderVer)
        RewriteStoredDeclaration(calculation.ConvertOlderVersion(*ValuesSet), Edition().ver);
}

// ---- calculation ------------------------------------------------------------------

void TfrmEditPIT8AR_2007::CalculateDeclaration()
{
    // The calculation needs a QueryDataset for the bills, not just a Dataset, hence the cast.
    // RaiseError does not return, so both pointers can be dereferenced below.
    auto* bills = dynamic_cast<db::QueryDataset*>(BillsDataSet);
    if (!bills || !ContractsDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-8AR."));
    Pit8ARContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.progress = CalculationProgress(this);
    // The year comes from the declaration's own header, not from the working year A_Rok.
    calculation.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
        *ContractsDataSet, *bills, context);
}

void TfrmEditPIT8AR_2007::dbePoz_Position_Exit_Or_Change(int n)
{
    calculation.PositionChanged(n);
}

void TfrmEditPIT8AR_2007::btnPrzeliczClick()
{
    // The guard needs a name: an unnamed temporary would be destroyed at the semicolon, before the
    // base class starts its work.
    const ui::WaitCursor wait;
    TQvOldPitParent::btnPrzeliczClick();
}

void TfrmEditPIT8AR_2007::dbePoz_5ButtonClick()
{
    if (!CurrentFirm)
        return;
    // The record has to be in edit state before FillTaxOffice writes to it. Without a current firm
    // the button does nothing.
    if (!mmtDeklaracja.isEditing())
        mmtDeklaracja.edit();
    calculation.FillTaxOffice(*CurrentFirm);
}

// ---- save -------------------------------------------------------------------------

void TfrmEditPIT8AR_2007::btnOKClick()
{
    // Held until return, so the cursor also covers the base class's saving and is restored if that
    // throws.
    const ui::WaitCursor wait;
    TQvOldPitParent::btnOKClick();
}
