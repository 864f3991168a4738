/*
 * Prints declarations on PDF forms by giving each grid row a short-lived editor. PrepareEditor
 * picks the form kind from the row's data version and lets the factory make the editor;
 * PrintWithEditor takes that editor through load, fill and print and releases it. The single-row
 * and marked-row prints are built on this pair, and the Upo variants just raise
 * WithReferenceNumber around them. The free function at the end chooses among the four by type and
 * year.
 */
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QScopeGuard>

namespace {

// Goes through the dataset's own field names and hands findField the spelling found there, so the
// lookup does not depend on how findField treats letter case. The first match wins; null when
// there is none.
db::Field* fieldInAnyCase(db::Dataset& dataset, const QString& name)
{
    for (const QString& field : dataset.fieldNames()) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return dataset.findField(field);
    }
    return nullptr;
}

} // namespace

TQvDrukowanieDeklaracjiPDF::TQvDrukowanieDeklaracjiPDF(
    db::Dataset* BrowseSet_, db::Dataset* EditSet_)
    : BrowseSet(BrowseSet_)
    , EditSet(EditSet_)
{
}

bool TQvDrukowanieDeklaracjiPDF::PrepareEditor(ui::DbGrid& Grid, int Rok_, TPitTyp Typ_)
{
    Rok = Rok_;
    Typ = Typ_;
    // Cleared first, because PrintWithEditor has already released the editor of the previous row
    // and a failed preparation must not leave Editor pointing at it.
    Editor = nullptr;
    db::Dataset* rows = Grid.dataset();
    const db::Field* ver = rows ? fieldInAnyCase(*rows, QStringLiteral("Ver")) : nullptr;
    // A list of employees need not carry Ver. BrowseSet then supplies it, so it has to stand on
    // the right header already, which is why PrintSelected locates before it calls this.
    if (!ver)
        ver = &BrowseSet->fieldByName(QStringLiteral("Ver"));
    Kind = PdfKindFromWersja(Typ, WersjaFromVer(Typ, ver->asInteger()));
    IQvYdEdytorDeklaracji* made = nullptr;
    CreatePdfDeclarationEditor(Kind, made);
    if (!made)
        return false;
    Editor = dynamic_cast<IQvYdDrukowalnaDekalracjaPdf*>(made);
    // An editor that cannot print is released here, as nothing else holds a pointer to it.
    if (!Editor) {
        made->Release();
        return false;
    }
    return true;
}

QString TQvDrukowanieDeklaracjiPDF::GetGridRefId(ui::DbGrid& Grid) const
{
    db::Dataset* rows = Grid.dataset();
    const db::Field* refId = rows ? fieldInAnyCase(*rows, QStringLiteral("REFID")) : nullptr;
    return refId ? refId->asString() : QString();
}

void TQvDrukowanieDeklaracjiPDF::PrintWithEditor(
    IQvYdDrukowalnaDekalracjaPdf* Editor_, const QString& RefId)
{
    // The editor goes once its declaration is printed, or failed to.
    const auto release = qScopeGuard([Editor_] { Editor_->Release(); });
    // The field is added before the data is loaded, its value is set after the load.
    if (WithReferenceNumber)
        Editor_->AddNrRefField();
    Editor_->SetDataSources(FirmDbPath, BrowseSet, EditSet);
    Editor_->OpenDataSets();
    // Callers get no word of a failed load: their true says that an editor was found, not that a
    // page came out.
    if (!Editor_->LoadForPrinting())
        return;
    Editor_->SetNrRef(RefId);
    Editor_->PreparePdf();
    Editor_->PrintPdf(PrintPagesMode);
}

bool TQvDrukowanieDeklaracjiPDF::PrintCurrent(ui::DbGrid& Grid, int Rok_, TPitTyp Typ_)
{
    if (!PrepareEditor(Grid, Rok_, Typ_))
        return false;
    PrintWithEditor(Editor, GetGridRefId(Grid));
    return true;
}

bool TQvDrukowanieDeklaracjiPDF::PrintSelected(
    ui::DbGrid& Grid, int Rok_, TPitTyp Typ_, bool ByEmployee)
{
    db::Dataset* rows = Grid.dataset();
    // Without a dataset there is nothing to print either way, so the answer is true and the caller
    // does not turn to the older print.
    if (!rows)
        return true;
    QStringList without;
    // The walk moves the grid's own dataset and leaves it past its last row.
    for (rows->first(); !rows->eof(); rows->next()) {
        if (!Grid.isCurrentRowMarked())
            continue;
        if (ByEmployee) {
            const int employee = rows->fieldByName(QStringLiteral("Id")).asInteger();
            if (!BrowseSet->locate(
                    QStringLiteral("Rok;Pracownik;Typ"), {Rok_, employee, int(Typ_)})) {
                // Printing whatever header the browse set still stands on
                // would give this employee another one's declaration.
                const db::Field* surname = rows->findField(QStringLiteral("Nazwisko"));
                const db::Field* name = rows->findField(QStringLiteral("ImiePierwsze"));
                without << (surname ? surname->asString() : QString::number(employee))
                        + (name ? QLatin1Char(' ') + name->asString() : QString());
                continue;
            }
        }
        if (!PrepareEditor(Grid, Rok_, Typ_))
            return false;
        PrintWithEditor(Editor, GetGridRefId(Grid));
    }
    if (!without.isEmpty())
        ShowInformationList(QStringLiteral("Nie wydrukowano deklaracji %1 za rok %2 tych "
                                           "pracowników, bo jej nie mają:")
                                .arg(NazwyPitow[Typ_])
                                .arg(Rok_),
            without);
    return true;
}

bool TQvDrukowanieDeklaracjiPDF::PrintCurrentWithUpo(ui::DbGrid& Grid, int Rok_, TPitTyp Typ_)
{
    WithReferenceNumber = true;
    // The guard lowers the flag on an exception too, so that a later plain print with this object
    // gets no reference number.
    const auto reset = qScopeGuard([this] { WithReferenceNumber = false; });
    return PrintCurrent(Grid, Rok_, Typ_);
}

bool TQvDrukowanieDeklaracjiPDF::PrintSelectedWithUpo(
    ui::DbGrid& Grid, int Rok_, TPitTyp Typ_, bool ByEmployee)
{
    WithReferenceNumber = true;
    const auto reset = qScopeGuard([this] { WithReferenceNumber = false; });
    return PrintSelected(Grid, Rok_, Typ_, ByEmployee);
}

bool PrintDeclarationsOnPdfForm(
    ui::DbGrid& Grid, TPitTyp Typ, int Rok, bool WithUpo, bool ByEmployee)
{
    constexpr int FirstPdfYear = 2015;
    // Decided before the datasets are asked for: 2014 gives false at once, 2015 goes on.
    if (Rok < FirstPdfYear)
        return false;
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    if (Typ == typPit4R || Typ == typPit8AR)
        return WithUpo ? printing.PrintCurrentWithUpo(Grid, Rok, Typ)
                       : printing.PrintCurrent(Grid, Rok, Typ);
    return WithUpo ? printing.PrintSelectedWithUpo(Grid, Rok, Typ, ByEmployee)
                   : printing.PrintSelected(Grid, Rok, Typ, ByEmployee);
}
