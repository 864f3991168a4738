/*
 * Works out one amount of a stored PIT-4R afresh on a temporary in-memory record, so that it can
 * be set against the stored one. The year picks the path: the PDF calculation from 2015, the
 * position-based one for 2007 to 2014. Both load the stored values first, since entries the
 * calculation does not compute still feed its sums.
 */
#include "declarations/pit4r/pit4rrecalc.h"

#include "common/firmoptions.h"
#include "data/dm_proc.h"
#include "declarations/declarationstore.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

namespace {

constexpr int FirstYearlyForm = 2007;
constexpr int FirstPdfForm = 2015;

// Only money and floating-point fields count as amounts, so texts, integer taxpayer counts, nulls
// and missing fields all give no result.
std::optional<sys::Currency> amountOf(const db::Field* field)
{
    if (!field || field->isNull()
        || (field->type() != db::FieldType::Money && field->type() != db::FieldType::Float))
        return std::nullopt;
    return field->asCurrency();
}

// The calculation of RecalculatedPit4RAmount over the sets it reads.
std::optional<sys::Currency> recalculated(int year, int ver, int headerId, int idPola,
    db::Dataset& values, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, const FirmOptions& options)
{
    if (year >= FirstPdfForm) {
        const TDeklaracjaPdfKind kind = Pit4RPdfKindOfYear(year);
        const Pit4RPdfEdition& edition = Pit4RPdfEditionOfKind(kind);
        // Stored values of another version follow another numbering, and loading them here would
        // put amounts into the wrong fields.
        if (ver != edition.ver)
            return std::nullopt;
        db::MemoryDataset record;
        BuildDeclarationRecord(record, ReadDeclarationFieldList(kind));
        LoadDeclarationValues(record, values, headerId);
        Pit4RPdfCalculation calculation(record, edition);
        Pit4RPdfContext context;
        context.options = &options;
        context.workingYear = year;
        calculation.CalculateDeclaration(year, payrollRows, contracts, bills, context);
        // The calculation object is new, so no month counts as typed by the user: with the option
        // on every remuneration is computed, with it off they stay at the 0 left by clearing.
        calculation.FieldValueChanged(QString(), options.chbTerminoweOplacaniePodatku);
        // On the PDF path idPola is a zero-based index into the record's fields; on the older path
        // below it is the number in a position's name.
        return idPola >= 0 && idPola < record.fieldCount() ? amountOf(&record.field(idPola))
                                                           : std::nullopt;
    }
    const Pit4REdition& edition = Pit4REditionOfYear(year);
    if (ver != edition.ver)
        return std::nullopt;
    db::MemoryDataset positions;
    Pit4RCalculation::AddPositionFields(positions, edition);
    positions.open();
    LoadPositionValues(positions, values, headerId, edition.positionCount);
    Pit4RCalculation calculation(positions, edition);
    Pit4RContext context;
    context.options = &options;
    context.workingYear = year;
    // The sums follow the options' payer's remuneration, as in the editor.
    calculation.CalculateDeclaration(year, payrollRows, contracts, bills, context);
    return amountOf(positions.findField(PositionFieldName(idPola)));
}

} // namespace

std::optional<sys::Currency> RecalculatedPit4RAmount(int year, int ver, int headerId, int idPola)
{
    if (year < FirstYearlyForm)
        return std::nullopt;
    db::Dataset* values = DataSetMatrix[0];
    auto* payrollRows = dynamic_cast<db::QueryDataset*>(DataSetMatrix[1]);
    db::Dataset* contracts = DataSetMatrix[2];
    auto* bills = dynamic_cast<db::QueryDataset*>(DataSetMatrix[3]);
    // Checked before anything is dereferenced; a payroll or bills set that is not a QueryDataset
    // also ends here as null.
    if (!values || !payrollRows || !contracts || !bills)
        return std::nullopt;
    return recalculated(
        year, ver, headerId, idPola, *values, *payrollRows, *contracts, *bills, CurrentFirmOptions);
}
