/*
 * Builds an edit window for one edition of the form from its position table, and connects it to
 * the stored values and the shared calculation. The constructor turns each position number into a
 * captioned control bound to the position record. Four hooks overridden from the parent form set
 * the edition's constants, rewrite values stored by the preceding edition, format the fields and
 * load the cost type. A calculation run fills the record through Pit11Calculation and then
 * refreshes the derived amounts. Busy is the shared guard that keeps this refresh from running
 * while the record is being filled or converted.
 */
#include "declarations/pit11/pit11editionform.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// The oldest data version a later edition converts.
constexpr int OldestConverted = 19;

// Indexed by the offset from the first position of an address block, so the order must match the
// order of the ten positions on the form; the payer's and the taxpayer's blocks share it.
const char* const AddressCaptions[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
    "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};

// Tells whether n lies in the block of ten positions starting at first: for 10 that is 10 to 19.
// The zero test matters because an absent block is stored as 0 and would otherwise claim positions
// 1 to 9.
bool inTen(int n, int first)
{
    return first != 0 && n >= first && n < first + 10;
}

// Finds which column of the row sits at position n and returns its caption, or an empty string
// when none does, which captionOf takes as a sign to try the next row. The row's title is put
// before the column with the lowest number: with b = 35 and c = 36, position 35 reads "title:
// przychód" and 36 just "koszty uzyskania przychodu".
QString rowCaption(const Pit11IncomeRow& row, int n)
{
    const std::pair<int, const char*> columns[]
        = {{row.b, "przychód"}, {row.c, "koszty uzyskania przychodu"}, {row.d, "dochód"},
            {row.e, "dochód zwolniony od podatku"}, {row.f, "zaliczka pobrana przez płatnika"},
            {row.b50, "przychód z kosztami 50%"}, {row.c50, "koszty uzyskania przychodu 50%"}};
    int first = 0;
    const char* column = nullptr;
    for (const auto& [position, name] : columns) {
        // A column the row lacks is stored as 0; letting it through would reset first to 0, and
        // the title could then end up on no caption at all.
        if (position == 0)
            continue;
        if (first == 0 || position < first)
            first = position;
        if (position == n)
            column = name;
    }
    if (!column)
        return {};
    const QString text = QString::fromUtf8(column);
    return n == first ? QString::fromUtf8(row.title) + QStringLiteral(": ") + text : text;
}

// The caption of position n, from the role the edition gives it.
QString captionOf(const Pit11Edition& e, int n)
{
    // The first matching test decides. A role the edition lacks is 0 and cannot match, since
    // positions are numbered from 1; the sums surname + 1 and surname + 2 are covered as well,
    // because 1 and 2 have returned before they are reached.
    const auto utf = [](const char* text) { return QString::fromUtf8(text); };
    if (n == 1)
        return utf("Identyfikator podatkowy NIP płatnika");
    if (n == 2)
        return utf("Nr dokumentu");
    if (n == 3)
        return utf("Status");
    if (n == e.year)
        return utf("Rok");
    if (e.year == 0 && n == e.periodFrom)
        return utf("Okres od");
    if (e.year == 0 && n == e.periodTo)
        return utf("Okres do");
    if (n == e.taxOffice)
        return utf("Urząd skarbowy, do którego adresowana jest informacja");
    if (n == e.purpose)
        return utf("Cel złożenia formularza (T - złożenie, N - korekta)");
    if (n == e.payerKind)
        return utf("Płatnik niebędący osobą fizyczną (T / N)");
    if (n == e.payerName) {
        switch (e.payerStyle) {
        case Pit11PayerStyle::Split:
            return utf("Nazwa pełna, REGON");
        case Pit11PayerStyle::JointWithIdentifiers:
            return utf("Nazwa pełna, REGON / nazwisko, pierwsze imię, data urodzenia, PESEL");
        case Pit11PayerStyle::JointNameOnly:
            return utf("Nazwa pełna / nazwisko, pierwsze imię, data urodzenia");
        }
    }
    if (n == e.payerPerson)
        return utf("Nazwisko, pierwsze imię, data urodzenia");
    if (inTen(n, e.payerAddress))
        return utf("Adres płatnika - ") + utf(AddressCaptions[n - e.payerAddress]);
    if (n == e.taxpayerId)
        return utf("Identyfikator podatkowy NIP / numer PESEL");
    if (n == e.taxpayerNip)
        return utf("Identyfikator podatkowy NIP");
    if (n == e.taxpayerPesel)
        return utf("Numer PESEL");
    if (n == e.surname)
        return utf("Nazwisko");
    if (n == e.surname + 1)
        return utf("Pierwsze imię");
    if (n == e.surname + 2)
        return utf("Data urodzenia");
    if (inTen(n, e.address))
        return utf(AddressCaptions[n - e.address]);
    if (n == e.costType)
        return utf("Koszty uzyskania przychodów");
    for (const Pit11IncomeRow& row : e.rows) {
        if (!row.title)
            break;
        const QString text = rowCaption(row, n);
        if (!text.isEmpty())
            return text;
    }
    if (n == e.social)
        return utf("Składki na ubezpieczenia społeczne do odliczenia od dochodu");
    if (n == e.socialForeign)
        return utf("w tym zagraniczne");
    if (n == e.health)
        return utf("Składka na ubezpieczenie zdrowotne do odliczenia od podatku");
    if (n == e.healthForeign)
        return utf("w tym zagraniczna");
    if (n == e.foreignIncome)
        return utf("Dochody zwolnione uzyskane za granicą");
    if (n == e.foreignAid)
        return utf("Dochody zwolnione z bezzwrotnej pomocy zagranicznej");
    if (n == e.pitR)
        return utf("Załączony PIT-R");
    if (n == e.fillerFirstName)
        return utf("Imię osoby wypełniającej");
    if (n == e.fillerSurname)
        return utf("Nazwisko osoby wypełniającej");
    if (n == e.signature)
        return utf("Podpis");
    return {};
}

// The control Tag of position n: a text position carries 0.
int controlTag(const Pit11Edition& e, int n)
{
    const int tag = Pit11Calculation::PositionTag(e, n);
    return tag == WartoscText ? 0 : tag;
}

} // namespace

// The edition is kept by reference and must outlive the form. dbePoz gets one element more than
// there are positions so that its index equals the position number; element 0 stays null.
Pit11EditionForm::Pit11EditionForm(const Pit11Edition& edition, QWidget* owner)
    : TfrmQvYdPit11EditParent(owner)
    , dbePoz(size_t(edition.positionCount + 1), nullptr)
    , edition_(edition)
{
    // The page break follows the highest position of row 1. Columns the row lacks are 0 and do not
    // affect the maximum; if the highest were 42, position 42 would be on the first page and 43 on
    // the second.
    const Pit11IncomeRow& work = edition.rows[0];
    const int lastOnFirstPage
        = std::max({work.b, work.c, work.d, work.e, work.f, work.b50, work.c50});
    QWidget* pages[2] = {new QWidget, new QWidget};
    QGridLayout* grids[2];
    for (int i = 0; i < 2; ++i) {
        pages[i]->setAutoFillBackground(true);
        pages[i]->setBackgroundRole(QPalette::Base);
        grids[i] = new QGridLayout(pages[i]);
        grids[i]->setColumnStretch(1, 1);
    }
    auto* title = new QLabel(QStringLiteral("INFORMACJA O DOCHODACH ORAZ O POBRANYCH ZALICZKACH "
                                            "NA PODATEK DOCHODOWY"),
        pages[0]);
    title->setObjectName(QStringLiteral("lbTytul"));
    grids[0]->addWidget(title, 0, 0, 1, 2);
    for (int n = 1; n <= edition.positionCount; ++n) {
        const int page = n <= lastOnFirstPage ? 0 : 1;
        QGridLayout* grid = grids[page];
        // An empty QGridLayout already reports one row, so the second page starts at row 1, as the
        // first does below its title; each later position takes the next free row.
        const int row = grid->rowCount();
        grid->addWidget(
            new QLabel(
                QString::number(n) + QStringLiteral(". ") + captionOf(edition, n), pages[page]),
            row, 0);
        const QString suffix = QString::number(n);
        if (n == edition.costType) {
            auto* boxes = new QWidget(pages[page]);
            auto* column = new QVBoxLayout(boxes);
            column->setContentsMargins(0, 0, 0, 0);
            const char* texts[4]
                = {"1 - z jednego stosunku pracy", "2 - z więcej niż jednego stosunku pracy",
                    "3 - z jednego stosunku pracy, podwyższone",
                    "4 - z więcej niż jednego stosunku pracy, podwyższone"};
            for (int i = 0; i < 4; ++i) {
                auto* box = new QCheckBox(QString::fromUtf8(texts[i]), boxes);
                box->setObjectName(
                    QStringLiteral("chb_Poz_%1_%2").arg(suffix, QString::number(i + 1)));
                // This number ties the box to the stored cost type: ShowCostType compares it with
                // the code and costTypeClicked writes it.
                box->setProperty("Tag", i + 1);
                column->addWidget(box);
                costTypeBoxes[size_t(i)] = box;
            }
            grid->addWidget(boxes, row, 1);
            continue;
        }
        if (n == edition.pitR) {
            pitRChoice = new ui::DbRadioGroup(QString(), pages[page]);
            pitRChoice->setObjectName(QStringLiteral("dbePoz_") + suffix);
            pitRChoice->setItems({QStringLiteral("1 - tak"), QStringLiteral("2 - nie")});
            pitRChoice->setValues({QStringLiteral("1"), QStringLiteral("2")});
            pitRChoice->setColumns(2);
            pitRChoice->setDataSource(dsDeklaracja);
            pitRChoice->setDataField(PositionFieldName(n));
            grid->addWidget(pitRChoice, row, 1);
            ui::connectGuarded(pitRChoice, &ui::DbRadioGroup::itemClicked, this,
                [this] { UpdateDerivedPositions(); });
            continue;
        }
        auto* edit = new ui::DbEdit(pages[page]);
        edit->setObjectName(QStringLiteral("dbePoz_") + suffix);
        edit->setProperty("Tag", controlTag(edition, n));
        edit->setDataSource(dsDeklaracja);
        edit->setDataField(PositionFieldName(n));
        // The year is the declaration's own; a period may be edited.
        if (n == edition.year)
            edit->setReadOnly(true);
        grid->addWidget(edit, row, 1);
        dbePoz[size_t(n)] = edit;
        // Amounts feed the derived positions. The queued connection delays the refresh until
        // control returns to the event loop, after the code that emitted the signal has finished.
        if (controlTag(edition, n) == WartoscCurrency)
            ui::connectGuarded(
                edit, &ui::MaskEdit::valueCommitted, this, [this] { UpdateDerivedPositions(); },
                Qt::QueuedConnection);
    }
    // The stretch goes to the row just past the last one in use, so spare height gathers at the
    // bottom instead of spreading the positions apart.
    grids[0]->setRowStretch(grids[0]->rowCount(), 1);
    grids[1]->setRowStretch(grids[1]->rowCount(), 1);
    sbxPITstr1->setWidget(pages[0]);
    sbxPIT11str2->setWidget(pages[1]);
    connectCostTypeBoxes(true);
}

// Disconnecting with a null slot drops every connection from the box's clicked signal to this
// form, which is needed because the lambda cannot be named again. Calls should alternate between
// off and on, or a click would be handled more than once.
void Pit11EditionForm::connectCostTypeBoxes(bool on)
{
    for (QCheckBox* box : costTypeBoxes) {
        if (on)
            ui::connectGuarded(
                box, &QCheckBox::clicked, this, [this, box] { costTypeClicked(box); });
        else
            disconnect(box, &QCheckBox::clicked, this, nullptr);
    }
}

// ConvertOlderVersion and BuildPositionFields read these two values, so they must be set before
// either runs.
void Pit11EditionForm::SetEditionConstants()
{
    PositionCount = quint16(edition_.positionCount);
    DataVersion = edition_.dataVersion;
}

void Pit11EditionForm::ConvertOlderVersion()
{
    // One step back is accepted: an edition writing version 20 converts rows of version 19, while
    // one writing 19 would look for 18, below OldestConverted, and returns.
    const int older = DataVersion - 1;
    if (older < OldestConverted || EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != older)
        return;
    if (!mmtDeklaracja.isActive())
        mmtDeklaracja.open();
    Pit11OlderLayout layout(mmtDeklaracja, older);
    // The converted values are held in memory before the stored rows are deleted below, as those
    // rows are their source.
    const std::vector<PositionValue> rows = layout.ConvertOlderVersion(*ValueSet);
    const QScopedValueRollback<bool> busy(Busy, true);
    Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
    db::Transaction transaction(*EditSet->session());
    ValueSet->first();
    // The cursor is advanced past rows of other declarations only; after a deletion the loop
    // relies on standing on the following row, and an extra next would skip one.
    while (!ValueSet->isEmpty() && !ValueSet->eof()) {
        if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() == Id)
            ValueSet->deleteRecord();
        else
            ValueSet->next();
    }
    WriteDeclarationValues(*ValueSet, Id, rows);
    if (!EditSet->isEditing())
        DmPrcEdit();
    // The new version number is posted before the commit, in the same transaction as the replaced
    // value rows, so the header's version and the layout of its values change together.
    EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
    DmPrcPost();
    transaction.commit();
    // The edit goes on with the header in edit state.
    DmPrcEdit();
}

void Pit11EditionForm::BuildPositionFields()
{
    // The parent's step comes first because the loop looks up the position fields by name.
    TfrmQvYdPit11EditParent::BuildPositionFields();
    for (int n = 1; n <= PositionCount; ++n) {
        if (PositionTag(n) == WartoscCurrency)
            mmtDeklaracja.fieldByName(PositionFieldName(n))
                .setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

// The boxes are not bound to the record, so they have to be set by hand whenever the cost type is
// loaded or reset. setChecked does not emit clicked, so nothing is written back from here.
void Pit11EditionForm::ShowCostType(int Code)
{
    for (QCheckBox* box : costTypeBoxes)
        box->setChecked(box->property("Tag").toInt() == Code);
}

void Pit11EditionForm::costTypeClicked(QCheckBox* Sender)
{
    // With box 1 ticked, a click on box 3 unticks box 1 and stores 3; a second click on box 3
    // leaves all four unticked and stores 0. The handlers are reconnected on the error path too,
    // otherwise the boxes would stop responding.
    connectCostTypeBoxes(false);
    try {
        for (QCheckBox* box : costTypeBoxes) {
            if (box != Sender)
                box->setChecked(false);
        }
        if (mmtDeklaracja.isEditing())
            mmtDeklaracja.fieldByName(PositionFieldName(edition_.costType))
                .setAsInteger(Sender->isChecked() ? Sender->property("Tag").toInt() : 0);
    } catch (...) {
        connectCostTypeBoxes(true);
        throw;
    }
    connectCostTypeBoxes(true);
}

void Pit11EditionForm::UpdateDerivedPositions()
{
    // Writing needs the record in edit or insert state, and Busy stops a refresh from starting
    // inside another one or during a calculation. Busy is cleared on an exception too, or later
    // refreshes would be skipped.
    if (!mmtDeklaracja.isEditing() || Busy)
        return;
    Busy = true;
    try {
        Pit11Calculation::updateDerivedPositions(edition_, mmtDeklaracja);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void Pit11EditionForm::ValueRowLoaded()
{
    // Called for a stored value row; it reacts to the cost type alone. Text that is not a number
    // converts to 0, which leaves all four boxes unticked.
    if (ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger() == edition_.costType)
        ShowCostType(ValueSet->fieldByName(QStringLiteral("Wartosc")).asString().toInt());
}

void Pit11EditionForm::CalculateDeclaration(bool Recalculate)
{
    // The calculation needs query datasets here because it sets their period and employee
    // parameters. A null pointer or a dataset of another kind makes the cast null and raises the
    // error before Busy is set.
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRows);
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!rows || !bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-11."));
    Busy = true;
    try {
        // The employee table is pointed at the current firm's folder and positioned first, since
        // the calculation takes the taxpayer's data from its current row.
        tblPersonRep.close();
        tblPersonRep.setFolder(FirmDbPath);
        positionEmployee();

        Pit11Context context;
        context.firm = CurrentFirm;
        context.options = &CurrentFirmOptions;
        context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
        context.workingYear = A_Rok;
        context.inform = [](const QString& text) { ShowInformation(text); };
        context.progress = CalculationProgress(this);
        Pit11Calculation calculation(
            edition_, mmtDeklaracja, tblPersonRep, *rows, *Contracts, *bills);
        calculation.calculate(Recalculate, PositionsReady, EmployeeId, context);
        // A new declaration gets cost type 1 in the record, and the unbound boxes must follow; a
        // recalculation keeps the type, so the ticks already match.
        if (!Recalculate)
            ShowCostType(1);
    } catch (...) {
        Busy = false;
        throw;
    }
    // Busy has to be cleared before the refresh, which would otherwise return without doing
    // anything.
    Busy = false;
    UpdateDerivedPositions();
}
