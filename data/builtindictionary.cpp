#include "data/builtindictionary.h"

#include "data/certificatepoints.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

// The codes are those whose roles the absence records and the working-time
// records give; their names follow those roles and the records' legend. The
// report code is the benefit the payroll row pays for the kind; a kind whose
// code is not certain has none and the user fills it in.
struct Reason {
    int code;
    const char* name;
    const char* kodRsa;
};

const char* const SickPay = "331";
const char* const SicknessBenefit = "313";
const char* const CareBenefit = "312";
const char* const MaternityBenefit = "311";
const char* const UnpaidLeave = "111";
const char* const ChildcareLeave = "121";
const char* const UnexcusedAbsence = "151";

const Reason reasons[] = {
    {1, "Choroba - wynagrodzenie chorobowe 80%", SickPay},
    {2, "Choroba - wynagrodzenie chorobowe 100%", SickPay},
    {3, "Urlop wypoczynkowy", nullptr},
    {4, "Urlop bezpłatny", UnpaidLeave},
    {5, "Urlop wychowawczy", ChildcareLeave},
    {6, "Urlop macierzyński", MaternityBenefit},
    {7, "Zwolnienie od pracy okolicznościowe płatne", nullptr},
    {8, "Zwolnienie od pracy nie płatne", nullptr},
    {9, "Nieobecność usprawiedliwiona", nullptr},
    {10, "Nieobecność nie usprawiedliwiona", UnexcusedAbsence},
    {11, "Delegacja", nullptr},
    {12, "Choroba - wynagrodzenie chorobowe wg procentu firmy", SickPay},
    {13, "Choroba - zasiłek chorobowy 80%", SicknessBenefit},
    {14, "Choroba - zasiłek chorobowy 100%", SicknessBenefit},
    {15, "Opieka nad chorym dzieckiem", CareBenefit},
    // Paid as sickness benefit at 70 %.
    {16, "Choroba pracownika", SicknessBenefit},
    {17, "Urlop wychowawczy (17)", ChildcareLeave},
    // The codes of the rehabilitation benefit (18, 19, 36) are left to the
    // user.
    {18, "Choroba pracownika (18)", nullptr},
    {19, "Choroba pracownika (19)", nullptr},
    {20, "Urlop na krótką niedyspozycję", nullptr},
    // Its part of the sickness's pay carries no code of its own.
    {21, "Choroba - kwota jednego dnia", nullptr},
    {22, "Niepłatny pierwszy dzień choroby", nullptr},
    {36, "Choroba pracownika (36)", nullptr},
    // Paid as the maternity benefit.
    {37, "Urlop ojcowski", MaternityBenefit},
    {38, "Urlop macierzyński (38)", MaternityBenefit},
    {39, "Urlop macierzyński (39)", MaternityBenefit},
    {40, "Urlop macierzyński (40)", MaternityBenefit},
    {41, "Urlop macierzyński (41)", MaternityBenefit},
    {42, "Urlop macierzyński (42)", MaternityBenefit},
    {48, "Zwolnienie z obowiązku świadczenia pracy", nullptr},
};

// A built-in reason as earlier programs wrote it: its built-in name, no code.
// A name or a code of its user's own is kept.
const QString AsShippedWithoutCode
    = QStringLiteral("Typ_Nieobecnosci = :code AND ReadOnly = 1 AND NazwaEdycyjna = :name AND "
                     "COALESCE(TRIM(KodRSA), '') = ''");

QVariantMap reasonParameters(const Reason& reason)
{
    return {{QStringLiteral("code"), reason.code},
        {QStringLiteral("name"), QString::fromUtf8(reason.name)},
        {QStringLiteral("rsa"),
            reason.kodRsa ? QVariant(QString::fromLatin1(reason.kodRsa)) : QVariant()}};
}

int addMissingReasons(db::Session& session, const QString& dictionary)
{
    int added = 0;
    for (const Reason& reason : reasons) {
        const QString point = CertificatePointOfReason(reason.code);
        QVariantMap parameters = reasonParameters(reason);
        parameters.insert(QStringLiteral("point"), point.isEmpty() ? QVariant() : QVariant(point));
        added += int(session.execSql(
            QStringLiteral("INSERT OR IGNORE INTO \"d0009Y&D\" (Typ_Nieobecnosci, Nazwa, "
                           "NazwaEdycyjna, Visible, Type, ReadOnly, KodRSA, DSwiadNb_ID) VALUES "
                           "(:code, :name, :name, 1, :code, 1, :rsa, :point)"),
            parameters, dictionary));
    }
    return added;
}

int giveReasonCodes(db::Session& session, const QString& dictionary)
{
    int given = 0;
    for (const Reason& reason : reasons) {
        if (reason.kodRsa)
            given += int(
                session.execSql(QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = :rsa WHERE %1")
                                    .arg(AsShippedWithoutCode),
                    reasonParameters(reason), dictionary));
    }
    return given;
}

const QString FullTimeNormPresent = QStringLiteral(
    "SELECT 1 FROM \"d0018Y&D\" WHERE WARTOSC = 1 OR (LICZNIK = 1 AND MIANOWNIK = 1) LIMIT 1");

// The norm the employee card requires, so that a first employee can be saved
// without first learning the norm dictionary. The start-up repair of norms
// adds the same row when a firm has no norm of value 1.
bool addFullTimeNorm(db::Session& session, const QString& dictionary)
{
    if (session.scalar(FullTimeNormPresent, {}, dictionary).isValid())
        return false;
    session.execSql(QStringLiteral("INSERT INTO \"d0018Y&D\" (NAZWAETATU, LICZNIK, MIANOWNIK, "
                                   "WARTOSC) VALUES ('Cały etat', 1, 1, 1.0)"),
        {}, dictionary);
    return true;
}

} // namespace

BuiltInRows MissingBuiltInRows(db::Session& session, const QString& dictionaryFolder)
{
    session.attach(dictionaryFolder, db::FolderKind::Dictionary);
    BuiltInRows missing;
    for (const Reason& reason : reasons) {
        const QVariantMap parameters = reasonParameters(reason);
        if (!session
                 .scalar(QStringLiteral(
                             "SELECT 1 FROM \"d0009Y&D\" WHERE Typ_Nieobecnosci = :code LIMIT 1"),
                     parameters, dictionaryFolder)
                 .isValid())
            ++missing.reasons;
        else if (reason.kodRsa
            && session
                   .scalar(QStringLiteral("SELECT 1 FROM \"d0009Y&D\" WHERE %1 LIMIT 1")
                               .arg(AsShippedWithoutCode),
                       parameters, dictionaryFolder)
                   .isValid())
            ++missing.reasonCodes;
    }
    missing.certificatePoints = MissingCertificatePoints(session, dictionaryFolder);
    missing.fullTimeNorm = !session.scalar(FullTimeNormPresent, {}, dictionaryFolder).isValid();
    return missing;
}

BuiltInRows SeedBuiltInDictionary(const QString& dictionaryFolder)
{
    db::Session session(QStringLiteral("builtin"));
    session.attach(dictionaryFolder, db::FolderKind::Dictionary);
    db::Transaction transaction(session);
    BuiltInRows added;
    added.reasons = addMissingReasons(session, dictionaryFolder);
    added.reasonCodes = giveReasonCodes(session, dictionaryFolder);
    added.certificatePoints = AddMissingCertificatePoints(session, dictionaryFolder);
    added.fullTimeNorm = addFullTimeNorm(session, dictionaryFolder);
    transaction.commit();
    return added;
}
