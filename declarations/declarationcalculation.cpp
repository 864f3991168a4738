/*
 * Holds one record of declaration positions and turns it into value rows, either as it stands or
 * after filling it from an older declaration. The conversion first gathers the stored values by
 * position, then writes them into a fresh record through the virtual hooks an edition may
 * override, posts it and returns Values(). The busy flag stays set throughout, so an edition's
 * sums can tell filling from user input.
 */
#include "declarations/declarationcalculation.h"

#include "admin/qvfirm.h"

#include "platform/db/dataset.h"
#include "platform/sys/error.h"

#include <QScopedValueRollback>

DeclarationCalculation::DeclarationCalculation(
    db::Dataset& positions, int positionCount, int (*positionTag)(int))
    : positions_(positions)
    , positionCount_(positionCount)
    , positionTag_(positionTag)
{
}

db::Field& DeclarationCalculation::pos(int n) const
{
    return positions_.fieldByName(PositionFieldName(n));
}

QVariant DeclarationCalculation::OlderValue(int, const QVariant& stored) const
{
    return stored;
}

QHash<int, int> DeclarationCalculation::ContractTypes(db::Dataset& contracts)
{
    QHash<int, int> types;
    if (!contracts.isActive())
        contracts.open();
    // The walk leaves `contracts` at its end, so a caller that needs its current row must restore
    // it. A repeated id keeps the last TypUmowy.
    for (contracts.first(); !contracts.eof(); contracts.next())
        types.insert(contracts.fieldByName(QStringLiteral("id")).asInteger(),
            contracts.fieldByName(QStringLiteral("TypUmowy")).asInteger());
    return types;
}

std::vector<PositionValue> DeclarationCalculation::ConvertOlderVersion(db::Dataset& values)
{
    // Restores the earlier flag on every exit, an exception included, so a caller that was already
    // busy stays busy.
    const QScopedValueRollback<bool> busy(busy_, true);

    QHash<int, QVariant> stored; // stored position -> value read by its row's Typ
    if (!values.isActive())
        values.open();
    for (values.first(); !values.eof(); values.next()) {
        const db::Field& typ = values.fieldByName(QStringLiteral("Typ"));
        QVariant value;
        // Only values that read are kept, and a second row for the same ID_Pola replaces the
        // first.
        if (ReadWartosc(typ.isNull() ? WartoscDate : typ.asInteger(),
                values.fieldByName(QStringLiteral("Wartosc")).asString(), value))
            stored.insert(values.fieldByName(QStringLiteral("ID_Pola")).asInteger(), value);
    }

    // An unposted edit is dropped, so it cannot mix with the converted record.
    if (positions_.isEditing())
        positions_.cancel();
    positions_.append();
    for (int n = 1; n <= positionCount_; ++n) {
        // The lookup runs from new position to old, so several new positions may take the same
        // stored value, and a stored one that none asks for is dropped.
        const auto found = stored.constFind(OlderPosition(n));
        if (found == stored.constEnd())
            continue;
        try {
            pos(n).setValue(OlderValue(n, found.value()));
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    }
    // Runs after the copying, so it can build on converted values, and before the post, so its own
    // values are saved with them.
    CompleteOlderVersion();
    positions_.post();
    return Values();
}

std::vector<PositionValue> DeclarationCalculation::Values() const
{
    std::vector<PositionValue> result;
    result.reserve(size_t(positionCount_));
    // Positions count from 1 and each gives a row, empty ones too; the type comes from the tag,
    // not from the field.
    for (int n = 1; n <= positionCount_; ++n)
        result.push_back({n, WartoscTypOfTag(positionTag_(n)), WartoscOfField(pos(n))});
    return result;
}

std::array<QString, 10> PayerAddress(const QvFirmData& firm, bool owner)
{
    if (owner)
        return {firm.Wlasc_Panstwo, firm.Wlasc_Wojewodztwo, firm.Wlasc_Powiat, firm.Wlasc_Gmina,
            firm.Wlasc_Ulica, firm.Wlasc_Dom, firm.Wlasc_Lokal, firm.Wlasc_Miejscowosc,
            firm.Wlasc_KodPocztowy, firm.Wlasc_Poczta};
    return {firm.Panstwo, firm.Wojewodztwo, firm.Powiat, firm.Gmina, firm.Ulica, firm.Dom,
        firm.Lokal, firm.Miejscowosc, firm.KodPocztowy, firm.Poczta};
}
