/*
 * Builds the two-page PIT-8B editor and supplies Pit8BCalculation with its data. The constructor
 * lays out both pages from the edition's row, so the same code serves 2002 and 2003; FormCreate
 * then defines and opens the position record and the register sets. CalculateDeclaration reopens
 * the employee's card and the year's bills and passes them on with the firm, the options and the
 * user. Controls and calculation share the record in mmtDeklaracja, whose change signal renews the
 * totals.
 */
#include "declarations/pit8b/edpit8b_2002.h"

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
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Deklaracja PIT-8b");
const QString FormName = QStringLiteral("PIT-8B");

constexpr int FormWidth = 817;

} // namespace

TfrmEditPIT8b_2002::TfrmEditPIT8b_2002(QWidget* owner)
    : TfrmEditPIT8b_2002(owner, 2002)
{
}

// The base class is constructed before calculation, so its mmtDeklaracja already exists when
// calculation binds to it. The edition stays fixed for the life of the form.
TfrmEditPIT8b_2002::TfrmEditPIT8b_2002(QWidget* owner, int edition)
    : TQvOldPitParent(owner)
    , calculation(mmtDeklaracja, Pit8BEditionOf(edition))
{
    // Dropping the first letter turns TfrmEditPIT8b_2003 into the object name frmEditPIT8b_2003.
    setObjectName(QLatin1String(Edition().className).mid(1));
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = Caption,
            .sourceName = QStringLiteral("dsDeklaracja"),
            .pagesName = QStringLiteral("pgcPIT8b"),
            .pageCount = 2});
    dsDeklaracja = frame.source;
    pgcPIT8b = frame.pages;
    std::copy(frame.bands.begin(), frame.bands.end(), QRBand.begin());
    tblPersonRep.setTableName(QStringLiteral("f0003Y&D.DB"));
    // EmployeeId is read whenever a record is tested, not captured now, so the one filter serves
    // whichever person the form is working on.
    tblPersonRep.onFilterRecord = [this](db::Dataset& ds) {
        return ds.fieldByName(QStringLiteral("Id")).asInteger() == EmployeeId;
    };
    tblPersonRep.setFiltered(true);
    // Has to follow the frame: the controls bind to dsDeklaracja and the finished pages go into
    // QRBand.
    buildPages();
    AddEditorButtons(*pgcPIT8b);
    // dsDeklaracjaDataChange: every change of the record renews the totals.
    connect(dsDeklaracja, &db::DataSource::dataChanged, this, [this](db::Field*) {
        // Writing the totals changes the record again and would lead back here; the busy flag
        // tested in RecalculateTotals ends that loop. The option is read at each change, so a new
        // setting counts from the next edit.
        calculation.RecalculateTotals(CurrentFirmOptions.chbTerminoweOplacaniePodatku);
    });
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

// ---- layout -----------------------------------------------------------------------

void TfrmEditPIT8b_2002::buildPages()
{
    const Pit8BEdition& e = Edition();
    DeclarationPages pages(2, 4);
    // Makes the bound control of position n and enters it in dbePoz. The highest index, 74, is the
    // last position of the 2003 edition and just fits the array of 75.
    const auto edit = [&](int n, QWidget* parent) -> QWidget* {
        QWidget* control = nullptr;
        // The payer's NIP and the year can be seen but not typed over; fillPayer sets them.
        if (n == 1 || n == 4) {
            auto* shown = new ui::DbText(parent);
            shown->setDataSource(dsDeklaracja);
            shown->setDataField(PositionFieldName(n));
            shown->setFrameShape(QFrame::Box);
            control = shown;
        } else {
            auto* box = new ui::DbEdit(parent);
            box->setDataSource(dsDeklaracja);
            box->setDataField(PositionFieldName(n));
            control = box;
        }
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        // The same function types the fields of the record, so a control's Tag agrees with its
        // field.
        control->setProperty("Tag", Pit8BCalculation::PositionTag(e, n));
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

    pages.text(0, QStringLiteral("PIT-8B"), true);
    captioned(0, 1, QStringLiteral("Identyfikator podatkowy NIP płatnika"));
    captioned(0, 4, QStringLiteral("Rok"));
    captioned(0, 5, QStringLiteral("Urząd skarbowy"));
    // Labels and stored values pair by index: "T" is a payer who is not a natural person, "N" one
    // who is, the same letters fillPayer writes. The control comes from choice, not from edit, so
    // it is entered in dbePoz here.
    dbePoz[6] = pages.choice(0, 6, 0, QStringLiteral("6. Rodzaj płatnika"),
        {QStringLiteral("1. płatnik nie będący osobą fizyczną"),
            QStringLiteral("2. osoba fizyczna")},
        {QStringLiteral("T"), QStringLiteral("N")}, dsDeklaracja, PositionFieldName(6));
    captioned(0, 7, QStringLiteral("Nazwa pełna / Nazwisko, pierwsze imię, data urodzenia"));
    static const char* const payer[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
        "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
    // Fills 8 to 17 in the order in which fillPayer writes the address parts.
    for (int i = 0; i < 10; ++i)
        captioned(0, 8 + i, QString::fromUtf8(payer[i]));
    captioned(0, 18, QStringLiteral("Identyfikator podatkowy NIP"));
    captioned(0, 19, QStringLiteral("Nazwisko"));
    captioned(0, 20, QStringLiteral("Pierwsze imię"));
    captioned(0, 21, QStringLiteral("Data urodzenia"));
    static const char* const home[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
        "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
    for (int i = 0; i < 10; ++i)
        captioned(0, 22 + i, QString::fromUtf8(home[i]));

    // Section D.1 as a table: przychód, koszty, dochód, zaliczka.
    {
        const int row = pages.next(1);
        const char* const heads[4] = {"Przychód", "Koszty", "Dochód", "Zaliczka"};
        for (int c = 0; c < 4; ++c)
            pages.grid(1)->addWidget(
                DeclarationLabel(QString::fromUtf8(heads[c]), pages.page(1), true), row, c);
    }
    std::vector<Pit8BRow> rows(e.typeRows.begin(), e.typeRows.end());
    rows.push_back(e.managerial);
    rows.push_back(e.total);
    // The table lists rows by contract type, while the form runs by position number. In 2002 type
    // 1 (32) comes first, type 0 (46) follows type 4 (43), the managerial row (50) precedes type 5
    // (53), and the total (60) ends the list.
    std::sort(rows.begin(), rows.end(),
        [](const Pit8BRow& a, const Pit8BRow& b) { return a.przychod < b.przychod; });
    for (const Pit8BRow& r : rows) {
        const int line = pages.next(1);
        const int cells[4] = {r.przychod, r.koszty, r.dochod, r.zaliczka};
        for (int c = 0; c < 4; ++c) {
            // Zero means the row has no such box; the grid cell stays empty and the other columns
            // keep their places.
            if (!cells[c])
                continue;
            auto* cell = new QWidget(pages.page(1));
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(DeclarationLabel(QString::number(cells[c]) + QLatin1Char('.'), cell));
            column->addWidget(edit(cells[c], cell));
            pages.grid(1)->addWidget(cell, line, c);
        }
    }
    // The amounts below the total row: 64 to 68 in 2002, 67 to 70 in 2003. They show their number
    // without a caption.
    for (int n = e.total.zaliczka + 1; n <= e.lastAmount; ++n)
        captioned(1, n, QString());
    dbePoz[size_t(e.attachment)] = pages.choice(1, e.attachment, 0,
        QString::number(e.attachment) + QStringLiteral(". Załączniki"),
        e.year == 2002 ? QStringList{QStringLiteral("1. tak"), QStringLiteral("2. nie")}
                       : QStringList{QStringLiteral("1. Tak"), QStringLiteral("2. Nie")},
        {QStringLiteral("1"), QStringLiteral("2")}, dsDeklaracja, PositionFieldName(e.attachment));
    captioned(1, e.attachment + 1, QStringLiteral("Imię"));
    captioned(1, e.attachment + 2, QStringLiteral("Nazwisko"));
    captioned(1, e.positionCount, QStringLiteral("Data wypełnienia"));
    // The stretched row after the last control takes up spare height and keeps the fields at the
    // top. A page goes into its scroll area only once its layout is filled, and the scroll area
    // then owns it.
    for (size_t i = 0; i < 2; ++i) {
        pages.grid(int(i))->setRowStretch(pages.next(int(i)), 1);
        QRBand[i]->setWidget(pages.page(int(i)));
    }
}

// ---- life cycle -------------------------------------------------------------------

void TfrmEditPIT8b_2002::FormCreate()
{
    pgcPIT8b->setCurrentIndex(0);
    for (QScrollArea* box : QRBand) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    // The fields must be defined before the dataset is opened.
    Pit8BCalculation::AddPositionFields(mmtDeklaracja, Edition());
    mmtDeklaracja.open();
    OpenRegisterSets(FormName);
    // Both pointers are null until this point, and CalculateDeclaration refuses to run without
    // them.
    ContractsDataSet = DataSetMatrix[1];
    BillsDataSet = DataSetMatrix[2];
    tblPersonRep.setSession(EditSet->session());
    tblPersonRep.setFolder(FirmDbPath);
    // While the flag is up, RecalculateTotals returns at once, so it is lowered only after the
    // sets are open.
    calculation.setBusy(false);
}

void TfrmEditPIT8b_2002::FormShow()
{
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

// ---- entries ----------------------------------------------------------------------

OldPitHeader TfrmEditPIT8b_2002::DeclarationHeader() const
{
    return {.name = QStringLiteral("Deklaracja PIT - 8b"),
        .typ = typPit8B,
        .ver = Edition().ver,
        .key = OldPitHeader::Key::Employee,
        .versionForm = FormName,
        .positionCount = Edition().positionCount};
}

// The rows and the new version count only when ConvertStored returns true; otherwise the stored
// declaration is left as it is.
void TfrmEditPIT8b_2002::ConvertStoredDeclaration()
{
    std::vector<PositionValue> rows;
    int newVer = 0;
    if (calculation.ConvertStored(
            *ValuesSet, EditSet->fieldByName(QStringLiteral("Ver")).asInteger(), rows, newVer))
        RewriteStoredDeclaration(rows, newVer);
}

// ---- calculation ------------------------------------------------------------------

void TfrmEditPIT8b_2002::CalculateDeclaration()
{
    // Parameters can be set only on a query, hence the cast. A null pointer or a set of another
    // kind ends in the same error, before a dataset is touched.
    auto* bills = dynamic_cast<db::QueryDataset*>(BillsDataSet);
    if (!bills || !ContractsDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-8B."));
    // Reopening applies the filter to the current EmployeeId. The card must be the current record
    // afterwards, because fillPerson reads it without moving.
    tblPersonRep.close();
    tblPersonRep.setFolder(FirmDbPath);
    tblPersonRep.open();
    tblPersonRep.first();
    // The query is closed while its parameters change; for 2002 they run from 2002-01-01 to
    // 2002-12-31.
    bills->close();
    bills->setParam(QStringLiteral("aDataMin"), QDate(A_Rok, 1, 1));
    bills->setParam(QStringLiteral("aDataMax"), QDate(A_Rok, 12, 31));
    bills->setParam(QStringLiteral("aPracownik"), EmployeeId);
    bills->open();

    Pit8BContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.today = sys::today();
    context.progress = CalculationProgress(this);
    const QString progressCaption = QString::fromUtf8(Edition().progressCaption);
    // Replaces the start step to show the edition's own caption. The window is touched only after
    // StartCalculationProgress, and the caption is captured by value.
    context.progress.start = [this, progressCaption](int max) {
        StartCalculationProgress(this, max);
        frmProgressAll->setWindowTitle(progressCaption);
        frmProgressAll->lbInfo->setText(progressCaption);
    };
    calculation.CalculateDeclaration(A_Rok, tblPersonRep, *ContractsDataSet, *bills, context);
}
