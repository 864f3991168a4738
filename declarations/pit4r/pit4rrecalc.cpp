#include "declarations/pit4r/pit4rrecalc.h"

#include "common/firmoptions.h"
#include "declarations/declarationstore.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "platform/db/field.h"
#include "platform/db/memorydataset.h"

namespace {

constexpr int FirstYearlyForm = 2007;
constexpr int FirstPdfForm = 2015;

std::optional<sys::Currency> amountOf(const db::Field* field)
{
    if (!field || field->isNull()
        || (field->type() != db::FieldType::Money && field->type() != db::FieldType::Float))
        return std::nullopt;
    return field->asCurrency();
}

} // namespace

std::optional<sys::Currency> RecalculatedPit4RAmount(int year, int ver, int headerId, int idPola,
    db::Dataset& values, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, const FirmOptions& options)
{
    if (year < FirstYearlyForm)
        return std::nullopt;
    const bool timelyPayment = options.chbTerminoweOplacaniePodatku;
    if (year >= FirstPdfForm) {
        const TDeklaracjaPdfKind kind = Pit4RPdfKindOfYear(year);
        const Pit4RPdfEdition& edition = Pit4RPdfEditionOfKind(kind);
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
        calculation.FieldValueChanged(QString(), timelyPayment);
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
    calculation.CalculateDeclaration(year, payrollRows, contracts, bills, context);
    return amountOf(positions.findField(PositionFieldName(idPola)));
}
