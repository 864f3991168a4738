#include "data/zusdocs.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/onlydigits.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

void set(db::Dataset& ds, const char* column, const QVariant& value)
{
    ds.fieldByName(QLatin1String(column)).setValue(value);
}

bool isReport(TZusDocType type)
{
    return type >= TZusDocType::RCA && type <= TZusDocType::RSA;
}

} // namespace

void ZusPresetNewDocument(db::Dataset& doc, TZusDocType type, const QvFirmData& firm)
{
    set(doc, "Rok", A_Rok);
    set(doc, "Miesiac", A_Miesiac);
    set(doc, "TypDeklaracji", static_cast<int>(type));
    switch (type) {
    case TZusDocType::ZPA:
        // A new legal person registers itself; a change or correction is
        // chosen in the editor.
        set(doc, "ZgloszeniePlatnika", true);
        set(doc, "TypZmianaKorekta", 1);
        set(doc, "CzyjestjednBudzetowa", false);
        set(doc, "CzyPozabudzetowa", false);
        set(doc, "CzyWpisDoRejestru", false);
        [[fallthrough]];
    case TZusDocType::ZFA:
        set(doc, "NIP", OnlyDigits(firm.NIP));
        set(doc, "REGON", OnlyDigits(firm.REGON));
        return;
    case TZusDocType::ZBA:
    case TZusDocType::ZAA:
        set(doc, "NIP", OnlyDigits(firm.NIP));
        set(doc, "REGON", OnlyDigits(firm.REGON));
        set(doc, "NazwaSkrocona", firm.NazwaSkrocona);
        return;
    default:
        break;
    }
    if (!isReport(type))
        return;
    // Reports too carry REGON and PESEL as digits only: the payer program
    // cannot read them with separators.
    set(doc, "NIP", OnlyDigits(firm.NIP));
    set(doc, "REGON", OnlyDigits(firm.REGON));
    set(doc, "NazwaSkrocona", firm.NazwaSkrocona);
    if (firm.Rodzaj == 0)
        return;
    set(doc, "PESEL", OnlyDigits(firm.PESEL));
    bool isNumber = false;
    const int kind = firm.KodDokumentu.trimmed().toInt(&isNumber);
    // A document kind that is not a number leaves the column empty.
    set(doc, "TypDokumentu", isNumber ? QVariant(kind) : QVariant());
    set(doc, "SeriaDokumentu", OnlyDigitsAndUpperLetters(firm.SeriaDokumentu));
    set(doc, "DataUrodz", firm.DataUrodzenia.isValid() ? QVariant(firm.DataUrodzenia) : QVariant());
    set(doc, "Nazwisko", firm.Nazwisko);
    set(doc, "ImiePierwsze", firm.ImiePierwsze);
}

void ZusPresetNewSubRow(db::Dataset& row, ZusSubRowCode code)
{
    set(row, "WhoParent", ZusParentKey);
    set(row, "Rok", A_Rok);
    set(row, "Miesiac", A_Miesiac);
    set(row, "TypDeklaracji", static_cast<int>(code));
}

QString ZusSubRowFilter(int idKey)
{
    return QStringLiteral("(WhoParent = ") + QString::number(idKey) + QLatin1Char(')');
}

void ZusDeleteDocument(db::Session& session, const QString& table, int idKey, const QString& folder)
{
    // Sub-rows first: nothing shows or exports a sub-row whose document is
    // gone, so one left behind would only take room.
    db::Transaction transaction(session);
    const QVariantMap key{{QStringLiteral("id"), idKey}};
    session.execSql(
        QStringLiteral("DELETE FROM \"%1\" WHERE WhoParent = :id").arg(table), key, folder);
    session.execSql(
        QStringLiteral("DELETE FROM \"%1\" WHERE ID_KEY = :id").arg(table), key, folder);
    transaction.commit();
}
