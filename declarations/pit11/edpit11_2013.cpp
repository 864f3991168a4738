#include "declarations/pit11/edpit11_2013.h"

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

namespace {

// The captions of the positions in the order of the 2013 and 2014 forms.
const char* const Captions[Pit11Calculation::PositionCount + 1] = {"",
    "Identyfikator podatkowy NIP płatnika", "Nr dokumentu", "Status", "Rok",
    "Urząd skarbowy, do którego adresowana jest informacja",
    "Cel złożenia formularza (T - złożenie, N - korekta)",
    "Płatnik niebędący osobą fizyczną (T / N)", "Nazwa pełna, REGON",
    "Nazwisko, pierwsze imię, data urodzenia", "Identyfikator podatkowy NIP / numer PESEL",
    "Nazwisko", "Pierwsze imię", "Data urodzenia", "Kraj", "Województwo", "Powiat", "Gmina",
    "Ulica", "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta",
    "Koszty uzyskania przychodów", "Stosunek pracy, świadczenia z zakładu pracy: przychód",
    "koszty uzyskania przychodu", "dochód", "dochód zwolniony od podatku",
    "zaliczka pobrana przez płatnika", "przychód z kosztami 50%", "koszty uzyskania przychodu 50%",
    "Członkostwo w spółdzielni rolniczej, zasiłki: przychód", "dochód",
    "zaliczka pobrana przez płatnika", "Emerytury - renty zagraniczne: przychód", "dochód",
    "dochód zwolniony od podatku", "zaliczka pobrana przez płatnika",
    "Należności osób tymczasowo aresztowanych lub skazanych: przychód", "dochód",
    "zaliczka pobrana przez płatnika", "Świadczenia z Funduszu Pracy i FGŚP: przychód", "dochód",
    "zaliczka pobrana przez płatnika", "Działalność wykonywana osobiście: przychód",
    "koszty uzyskania przychodu", "dochód", "zaliczka pobrana przez płatnika",
    "Obowiązki społeczne lub obywatelskie: przychód", "koszty uzyskania przychodu", "dochód",
    "zaliczka pobrana przez płatnika", "Prawa autorskie: przychód bez kosztów 50%", "dochód",
    "zaliczka pobrana przez płatnika", "przychód z kosztami 50%", "koszty uzyskania przychodu 50%",
    "Umowa aktywizacyjna: przychód", "koszty uzyskania przychodu", "dochód",
    "zaliczka pobrana przez płatnika", "Inne źródła: przychód", "dochód",
    "dochód zwolniony od podatku", "zaliczka pobrana przez płatnika",
    "Składki na ubezpieczenia społeczne do odliczenia od dochodu", "w tym zagraniczne",
    "Składka na ubezpieczenie zdrowotne do odliczenia od podatku", "w tym zagraniczna",
    "Dochody zwolnione uzyskane za granicą", "Dochody zwolnione z bezzwrotnej pomocy zagranicznej",
    "Załączony PIT-R", "Imię osoby wypełniającej", "Nazwisko osoby wypełniającej", "Podpis"};

// Positions of the first page; the rest go on the second.
constexpr int LastOnFirstPage = 31;

constexpr int CostTypePosition = 24;
constexpr int PitRPosition = 72;

int tagOf(int n)
{
    if (n == 4)
        return WartoscInteger;
    if (n == 13)
        return WartoscDate;
    if (n >= 25 && n <= 71)
        return WartoscCurrency;
    return 0;
}

} // namespace

TfrmEditPIT11_2013::TfrmEditPIT11_2013(QWidget* owner)
    : TfrmQvYdPit11EditParent(owner)
{
    QWidget* pages[2] = {new QWidget, new QWidget};
    QGridLayout* grids[2];
    for (int i = 0; i < 2; ++i) {
        pages[i]->setAutoFillBackground(true);
        pages[i]->setBackgroundRole(QPalette::Base);
        grids[i] = new QGridLayout(pages[i]);
        grids[i]->setColumnStretch(1, 1);
    }
    for (int n = 1; n <= Pit11Calculation::PositionCount; ++n) {
        const int page = n <= LastOnFirstPage ? 0 : 1;
        QGridLayout* grid = grids[page];
        const int row = grid->rowCount();
        auto* caption
            = new QLabel(QString::number(n) + QStringLiteral(". ") + QString::fromUtf8(Captions[n]),
                pages[page]);
        grid->addWidget(caption, row, 0);
        if (n == CostTypePosition) {
            auto* boxes = new QWidget(pages[page]);
            auto* column = new QVBoxLayout(boxes);
            column->setContentsMargins(0, 0, 0, 0);
            const char* texts[4]
                = {"1 - z jednego stosunku pracy", "2 - z więcej niż jednego stosunku pracy",
                    "3 - z jednego stosunku pracy, podwyższone",
                    "4 - z więcej niż jednego stosunku pracy, podwyższone"};
            QCheckBox** members[4] = {&chb_Poz_24_1, &chb_Poz_24_2, &chb_Poz_24_3, &chb_Poz_24_4};
            for (int i = 0; i < 4; ++i) {
                auto* box = new QCheckBox(QString::fromUtf8(texts[i]), boxes);
                box->setObjectName(QStringLiteral("chb_Poz_24_") + QString::number(i + 1));
                box->setProperty("Tag", i + 1);
                column->addWidget(box);
                *members[i] = box;
            }
            grid->addWidget(boxes, row, 1);
            continue;
        }
        if (n == PitRPosition) {
            dbePoz_72 = new ui::DbRadioGroup(QString(), pages[page]);
            dbePoz_72->setObjectName(QStringLiteral("dbePoz_72"));
            dbePoz_72->setItems({QStringLiteral("1 - tak"), QStringLiteral("2 - nie")});
            dbePoz_72->setValues({QStringLiteral("1"), QStringLiteral("2")});
            dbePoz_72->setColumns(2);
            dbePoz_72->setDataSource(dsDeklaracja);
            dbePoz_72->setDataField(QStringLiteral("Poz_72"));
            grid->addWidget(dbePoz_72, row, 1);
            ui::connectGuarded(
                dbePoz_72, &ui::DbRadioGroup::itemClicked, this, [this] { dbePoz_27Exit(); });
            continue;
        }
        auto* edit = new ui::DbEdit(pages[page]);
        edit->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        edit->setProperty("Tag", tagOf(n));
        edit->setDataSource(dsDeklaracja);
        edit->setDataField(QStringLiteral("Poz_") + QString::number(n));
        if (n == 4)
            edit->setReadOnly(true);
        grid->addWidget(edit, row, 1);
        dbePoz[size_t(n)] = edit;
        if (tagOf(n) == WartoscCurrency)
            connect(edit, &ui::MaskEdit::valueCommitted, this,
                ui::guarded([this] { dbePoz_27Exit(); }), Qt::QueuedConnection);
    }
    grids[0]->setRowStretch(grids[0]->rowCount(), 1);
    grids[1]->setRowStretch(grids[1]->rowCount(), 1);
    sbxPITstr1->setWidget(pages[0]);
    sbxPIT11str2->setWidget(pages[1]);
    connectCostTypeBoxes(true);
}

std::array<QCheckBox*, 4> TfrmEditPIT11_2013::costTypeBoxes() const
{
    return {chb_Poz_24_1, chb_Poz_24_2, chb_Poz_24_3, chb_Poz_24_4};
}

void TfrmEditPIT11_2013::connectCostTypeBoxes(bool on)
{
    for (QCheckBox* box : costTypeBoxes()) {
        if (on)
            ui::connectGuarded(
                box, &QCheckBox::clicked, this, [this, box] { chb_Poz_24_1Click(box); });
        else
            disconnect(box, &QCheckBox::clicked, this, nullptr);
    }
}

void TfrmEditPIT11_2013::SetEditionConstants()
{
    PositionCount = Pit11Calculation::PositionCount;
    DataVersion = 21;
}

void TfrmEditPIT11_2013::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() + 1 != DataVersion)
        return;
    if (!mmtDeklaracja.isActive())
        mmtDeklaracja.open();
    Pit11OlderLayout layout(mmtDeklaracja, DataVersion - 1);
    const std::vector<PositionValue> rows = layout.ConvertOlderVersion(*ValueSet);
    const QScopedValueRollback<bool> busy(Busy, true);
    Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
    db::Transaction transaction(*EditSet->session());
    ValueSet->first();
    while (!ValueSet->isEmpty() && !ValueSet->eof()) {
        if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() == Id)
            ValueSet->deleteRecord();
        else
            ValueSet->next();
    }
    WriteDeclarationValues(*ValueSet, Id, rows);
    if (!EditSet->isEditing())
        DmPrcEdit();
    EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
    DmPrcPost();
    transaction.commit();
    // The edit goes on with the header in edit state.
    DmPrcEdit();
}

void TfrmEditPIT11_2013::BuildPositionFields()
{
    TfrmQvYdPit11EditParent::BuildPositionFields();
    for (int n = 1; n <= PositionCount; ++n) {
        if (PositionTag(n) == WartoscCurrency)
            mmtDeklaracja.fieldByName(QStringLiteral("Poz_") + QString::number(n))
                .setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

void TfrmEditPIT11_2013::ShowCostType(int Code)
{
    for (QCheckBox* box : costTypeBoxes())
        box->setChecked(box->property("Tag").toInt() == Code);
}

void TfrmEditPIT11_2013::chb_Poz_24_1Click(QCheckBox* Sender)
{
    connectCostTypeBoxes(false);
    try {
        for (QCheckBox* box : costTypeBoxes()) {
            if (box != Sender)
                box->setChecked(false);
        }
        if (mmtDeklaracja.isEditing())
            mmtDeklaracja.fieldByName(QStringLiteral("Poz_24"))
                .setAsInteger(Sender->isChecked() ? Sender->property("Tag").toInt() : 0);
    } catch (...) {
        connectCostTypeBoxes(true);
        throw;
    }
    connectCostTypeBoxes(true);
}

void TfrmEditPIT11_2013::dbePoz_27Exit()
{
    UpdateDerivedPositions();
}

void TfrmEditPIT11_2013::UpdateDerivedPositions()
{
    if (!mmtDeklaracja.isEditing() || Busy)
        return;
    Busy = true;
    try {
        Pit11Calculation::updateDerivedPositions(mmtDeklaracja);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TfrmEditPIT11_2013::ValueRowLoaded()
{
    if (ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger() == CostTypePosition)
        ShowCostType(ValueSet->fieldByName(QStringLiteral("Wartosc")).asString().toInt());
}

void TfrmEditPIT11_2013::CalculateDeclaration(bool Recalculate)
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRows);
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!rows || !bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-11."));
    Busy = true;
    try {
        tblPersonRep.close();
        tblPersonRep.setFolder(FirmDbPath);
        positionEmployee();

        Pit11Context context;
        context.firm = CurrentFirm;
        context.options = &CurrentFirmOptions;
        context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
        context.workingYear = A_Rok;
        context.inform = [](const QString& text) { ShowInformation(text); };
        UseCalculationProgress(context, this);
        Pit11Calculation calculation(mmtDeklaracja, tblPersonRep, *rows, *Contracts, *bills);
        calculation.calculate(Recalculate, PositionsReady, EmployeeId, context);
        if (!Recalculate)
            ShowCostType(1);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
    UpdateDerivedPositions();
}
