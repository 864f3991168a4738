/*
 * Builds and drives the editor of the monthly PIT-8A declaration, whose numbered positions live in
 * an in-memory record bound to the controls. The constructor lays out two pages, FormCreate then
 * creates the record's fields and picks up the register's contracts and bills. A committed edit
 * comes back through the data source and is passed to the calculation object, which renews the
 * dependent positions; rounding of a base waits until its field is left. Subclasses or callers
 * choose the form's edition by number.
 */
#include "declarations/pit8a/edpit8a_2005.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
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

const QString Caption = QStringLiteral("Deklaracja PIT-8a");
const QString FormName = QStringLiteral("PIT-8A");

constexpr int FormWidth = 795;

// Read from the firm's options at each call, so a changed setting takes effect with the next
// recalculation and not only in a newly opened editor.
bool timely()
{
    return CurrentFirmOptions.chbTerminoweOplacaniePodatku;
}

} // namespace

TfrmEditPIT8A_2005::TfrmEditPIT8A_2005(QWidget* owner)
    : TfrmEditPIT8A_2005(owner, 2005)
{
}

TfrmEditPIT8A_2005::TfrmEditPIT8A_2005(QWidget* owner, int edition)
    : TQvOldPitParent(owner)
    , calculation(mmtDeklaracja, Pit8AEditionOf(edition))
{
    setObjectName(QLatin1String(Edition().className).mid(1));
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = Caption,
            .sourceName = QStringLiteral("dsDeklaracja"),
            .pagesName = QStringLiteral("pgcPIT8a"),
            .pageCount = 2,
            .bandName = QStringLiteral("tbsPIT11_")});
    // The source and bands must be stored before buildPages runs, because each control is bound to
    // dsDeklaracja and the finished pages are placed into QRBand.
    dsDeklaracja = frame.source;
    pgcPIT8a = frame.pages;
    std::copy(frame.bands.begin(), frame.bands.end(), QRBand.begin());
    buildPages();
    AddEditorButtons(*pgcPIT8a);
    // A base, a rate, a tax or the remuneration renews what follows from it as
    // soon as its edit commits it to the record.
    connect(dsDeklaracja, &db::DataSource::dataChanged, this, [this](db::Field* changed) {
        // The position number is what follows the four characters of the prefix: Poz_19 gives 19.
        // A notification without a field, or for a field of another name, starts no recalculation.
        if (changed && changed->name().startsWith(QStringLiteral("Poz_")))
            positionChanged(changed->name().mid(4).toInt());
    });
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

// ---- layout -----------------------------------------------------------------------

void TfrmEditPIT8A_2005::buildPages()
{
    DeclarationPages pages(2, 3);
    const auto edit = [&](int n, QWidget* parent) -> QWidget* {
        QWidget* control = nullptr;
        // The payer's tax number, month and year are shown as plain text, so they cannot be typed
        // over here.
        if (n == 1 || n == 4 || n == 5) {
            auto* shown = new ui::DbText(parent);
            shown->setDataSource(dsDeklaracja);
            shown->setDataField(PositionFieldName(n));
            shown->setFrameShape(QFrame::Box);
            control = shown;
        } else {
            auto* e = new ui::DbEdit(parent);
            e->setDataSource(dsDeklaracja);
            e->setDataField(PositionFieldName(n));
            // Only bases need the focus-out filter, since they are the ones rounded on leaving the
            // field.
            if (Pit8ACalculation::IsBase(n))
                e->installEventFilter(this);
            // The tax total is a computed position, so its edit is disabled.
            if (n == 51)
                e->setEnabled(false);
            control = e;
        }
        // eventFilter reads the position number back out of this name, so the prefix must keep its
        // seven characters.
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        control->setProperty("Tag", Pit8ACalculation::PositionTag(n));
        dbePoz[size_t(n)] = control;
        return control;
    };
    const auto captioned = [&](int page, int n, const QString& caption) {
        QWidget* box = new QWidget(pages.page(page));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(
            DeclarationLabel(QString::number(n) + QStringLiteral(". ") + caption, box));
        column->addWidget(edit(n, box));
        pages.whole(page, box);
    };

    pages.text(0, QStringLiteral("PIT-8A"), true);
    pages.text(0, QStringLiteral("DEKLARACJA O ZRYCZAŁTOWANYM\nPODATKU DOCHODOWYM"), true);
    pages.text(0,
        QStringLiteral("Art. 42 ust. 1 ustawy z dnia  26 lipca 1991r. o podatku dochodowym od "
                       "osób fizycznych (Dz. U. z 2000 r.Nr 14, poz. 176"));
    captioned(0, 1, QStringLiteral("Identyfikator podatkowy NIP płatnika"));
    captioned(0, 4, QStringLiteral("Miesiąc"));
    captioned(0, 5, QStringLiteral("Rok"));
    captioned(0, 6, QStringLiteral("Urząd skarbowy, do którego adresowana jest deklaracja"));
    DBRadbePoz_7 = new ui::DbRadioGroup(QStringLiteral("7. Rodzaj płatnika"), pages.page(0));
    DBRadbePoz_7->setObjectName(QStringLiteral("DBRadbePoz_7"));
    DBRadbePoz_7->setItems({QStringLiteral("1. płatnik niebędący osobą fizyczną"),
        QStringLiteral("2. osoba fizyczna")});
    // The record holds the letters T and N, matched by order to the two items above: T for a payer
    // that is not a natural person, N for one that is.
    DBRadbePoz_7->setValues({QStringLiteral("T"), QStringLiteral("N")});
    DBRadbePoz_7->setColumns(2);
    DBRadbePoz_7->setDataSource(dsDeklaracja);
    DBRadbePoz_7->setDataField(PositionFieldName(7));
    DBRadbePoz_7->setProperty("Tag", 0);
    dbePoz[7] = DBRadbePoz_7;
    pages.whole(0, DBRadbePoz_7);
    captioned(0, 8, QStringLiteral("Nazwa pełna / Nazwisko, pierwsze imię, data urodzenia"));
    static const char* const address[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
        "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
    // The ten captions fall on positions 9 to 18 in array order, so Kraj is 9 and Poczta 18;
    // moving an entry would label the wrong position.
    for (int i = 0; i < 10; ++i)
        captioned(0, 9 + i, QString::fromUtf8(address[i]));

    pages.text(1, QStringLiteral("C. ZRYCZAŁTOWANY PODATEK"), true);
    {
        const int row = pages.next(1);
        pages.grid(1)->addWidget(
            DeclarationLabel(QStringLiteral("Podstawa"), pages.page(1), true), row, 0);
        pages.grid(1)->addWidget(
            DeclarationLabel(QStringLiteral("Stawka (%)"), pages.page(1), true), row, 1);
        pages.grid(1)->addWidget(
            DeclarationLabel(QStringLiteral("Podatek"), pages.page(1), true), row, 2);
    }
    // Each row lists the positions of base, rate and tax, with 0 where the form has no editable
    // rate. Row 1 is base 19 and tax 20; row 5 is base 27, rate 28 and tax 29. Together the rows
    // use each number from 19 to 50 once.
    static constexpr int rows[13][3] = {{19, 0, 20}, {21, 0, 22}, {23, 0, 24}, {25, 0, 26},
        {27, 28, 29}, {30, 31, 32}, {33, 34, 35}, {36, 37, 38}, {39, 40, 41}, {42, 0, 43},
        {44, 0, 45}, {46, 0, 47}, {48, 49, 50}};
    for (int r = 0; r < 13; ++r) {
        pages.text(1, QStringLiteral("Wiersz ") + QString::number(r + 1));
        const int line = pages.next(1);
        for (int c = 0; c < 3; ++c) {
            const int n = rows[r][c];
            // The skipped cell leaves its grid column empty, so the tax still stands under its
            // heading in the third column.
            if (!n)
                continue;
            auto* cell = new QWidget(pages.page(1));
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(DeclarationLabel(QString::number(n) + QLatin1Char('.'), cell));
            column->addWidget(edit(n, cell));
            pages.grid(1)->addWidget(cell, line, c);
        }
    }
    captioned(1, 51, QStringLiteral("Suma zryczałtowanego podatku"));
    captioned(1, 52, QStringLiteral("Wynagrodzenie z tytułu terminowego wpłacania podatku"));
    captioned(1, 53, QStringLiteral("Kwota do wpłaty"));
    pages.text(1, QStringLiteral("D. DANE IDENTYFIKACYJNE OSOBY WYPEŁNIAJĄCEJ DEKLARACJĘ"), true);
    captioned(1, 54, QStringLiteral("Imię"));
    captioned(1, 55, QStringLiteral("Nazwisko"));
    for (size_t i = 0; i < 2; ++i) {
        // A stretching empty row takes up the spare height and pushes the page number below it to
        // the bottom.
        pages.grid(int(i))->setRowStretch(pages.next(int(i)), 1);
        pages.text(
            int(i), QStringLiteral("PIT-8A   ") + QString::number(i + 1) + QStringLiteral("/2"));
        // Done last, when the page already has its layout and contents; the scroll area takes
        // ownership of the page widget.
        QRBand[i]->setWidget(pages.page(int(i)));
    }
}

// ---- life cycle -------------------------------------------------------------------

void TfrmEditPIT8A_2005::FormCreate()
{
    pgcPIT8a->setCurrentIndex(0);
    for (QScrollArea* box : QRBand) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    // The fields have to be defined before the record is opened, and the controls have nothing to
    // show until then.
    Pit8ACalculation::AddPositionFields(mmtDeklaracja);
    mmtDeklaracja.open();
    OpenRegisterSets(FormName);
    // DataSetMatrix is filled per register and the places differ: contracts and bills are 1 and 2
    // here, but 2 and 3 for the PIT-4R.
    ContractsDataSet = DataSetMatrix[1];
    BillsDataSet = DataSetMatrix[2];
    calculation.setBusy(false);
}

void TfrmEditPIT8A_2005::FormShow()
{
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

bool TfrmEditPIT8A_2005::eventFilter(QObject* watched, QEvent* event)
{
    // The edit commits its text in its own focus-out handling, after this
    // filter: the base is rounded once that is done.
    if (event->type() == QEvent::FocusOut) {
        // The number is taken now and captured by value, so the queued call does not depend on the
        // edit still existing. Qt also drops that call if the editor itself is destroyed first.
        const int n = watched->objectName().mid(7).toInt();
        QMetaObject::invokeMethod(
            this, ui::guarded([this, n] { dbePoz_19Exit(n); }), Qt::QueuedConnection);
    }
    // The event is passed on rather than consumed; the edit needs it to commit its text before the
    // queued rounding runs.
    return TQvOldPitParent::eventFilter(watched, event);
}

void TfrmEditPIT8A_2005::positionChanged(int n)
{
    // A base or rate renews its own row, so its number is passed along; a tax or the remuneration
    // in 52 affects only what is derived from the taxes. Changes of other positions start nothing.
    if (Pit8ACalculation::IsBase(n) || Pit8ACalculation::IsRate(n))
        calculation.BaseChanged(n, timely());
    else if (Pit8ACalculation::IsTax(n) || n == 52)
        calculation.TaxChanged(timely());
}

void TfrmEditPIT8A_2005::dbePoz_19Exit(int n)
{
    // The call arrives through the event queue, when the record may already have been saved or
    // cancelled, so it is touched only while still being edited.
    if (mmtDeklaracja.isEditing())
        calculation.BaseLeft(n, timely());
}

// ---- interface --------------------------------------------------------------------

OldPitHeader TfrmEditPIT8A_2005::DeclarationHeader() const
{
    // The version comes from the edition, so a form built for another edition number stores its
    // own version while sharing the name, type and position count.
    return {.name = QStringLiteral("Deklaracja PIT - 8a"),
        .typ = typPit8AR,
        .ver = Edition().ver,
        .key = OldPitHeader::Key::Month,
        .versionForm = FormName,
        .positionCount = Pit8ACalculation::PositionCount};
}

// ---- calculation ------------------------------------------------------------------

void TfrmEditPIT8A_2005::CalculateDeclaration()
{
    auto* bills = dynamic_cast<db::QueryDataset*>(BillsDataSet);
    // Bills must be a QueryDataset, while any Dataset will do for contracts; the error stops the
    // calculation before either is dereferenced.
    if (!bills || !ContractsDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-8A."));
    Pit8ARContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    // The period is taken from the header row in EditSet, not from the month and year shown in
    // positions 4 and 5.
    calculation.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
        EditSet->fieldByName(QStringLiteral("Miesiac")).asInteger(), *ContractsDataSet, *bills,
        context);
}
