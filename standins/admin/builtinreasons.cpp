/*
 * Fills the dictionary database with a fixed table of absence reasons and then with the work
 * certificate's points. Everything goes through one attached session and one transaction, so the
 * commit at the end covers both parts.
 */
#include "standins/admin/builtinreasons.h"

#include "data/certificatepoints.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace standin {

namespace {

struct Reason {
    int code;
    const char* name;
};

// Where several codes share a name, later ones carry the code in brackets so that the user can
// tell them apart: 5 is "Urlop wychowawczy" and 17 is "Urlop wychowawczy (17)". The codes are not
// contiguous; they jump from 22 to 36 and from 42 to 48.
const Reason reasons[] = {
    {1, "Choroba - wynagrodzenie chorobowe 80%"},
    {2, "Choroba - wynagrodzenie chorobowe 100%"},
    {3, "Urlop wypoczynkowy"},
    {4, "Urlop bezpłatny"},
    {5, "Urlop wychowawczy"},
    {6, "Urlop macierzyński"},
    {7, "Zwolnienie od pracy okolicznościowe płatne"},
    {8, "Zwolnienie od pracy nie płatne"},
    {9, "Nieobecność usprawiedliwiona"},
    {10, "Nieobecność nie usprawiedliwiona"},
    {11, "Delegacja"},
    {12, "Choroba - wynagrodzenie chorobowe wg procentu firmy"},
    {13, "Choroba - zasiłek chorobowy 80%"},
    {14, "Choroba - zasiłek chorobowy 100%"},
    {15, "Opieka nad chorym dzieckiem"},
    {16, "Choroba pracownika"},
    {17, "Urlop wychowawczy (17)"},
    {18, "Choroba pracownika (18)"},
    {19, "Choroba pracownika (19)"},
    {20, "Urlop na krótką niedyspozycję"},
    {21, "Choroba - kwota jednego dnia"},
    {22, "Niepłatny pierwszy dzień choroby"},
    {36, "Choroba pracownika (36)"},
    {37, "Urlop ojcowski"},
    {38, "Urlop macierzyński (38)"},
    {39, "Urlop macierzyński (39)"},
    {40, "Urlop macierzyński (40)"},
    {41, "Urlop macierzyński (41)"},
    {42, "Urlop macierzyński (42)"},
    {48, "Zwolnienie z obowiązku świadczenia pracy"},
};

} // namespace

void seedBuiltInReasons(const QString& dictionaryFolder)
{
    db::Session session(QStringLiteral("reasons"));
    session.attach(dictionaryFolder);
    db::Transaction transaction(session);
    for (const Reason& reason : reasons) {
        const QString name = QString::fromUtf8(reason.name);
        // OR IGNORE skips a row whose key is taken instead of failing, so a repeated run is
        // harmless. :code is bound once and used twice: code 3 gives Typ_Nieobecnosci 3 and Type
        // 3.
        session.execSql(
            QStringLiteral("INSERT OR IGNORE INTO \"d0009Y&D\" (Typ_Nieobecnosci, Nazwa, "
                           "NazwaEdycyjna, Visible, Type, ReadOnly) VALUES (:code, :name, :name, "
                           "1, :code, 1)"),
            {{QStringLiteral("code"), reason.code}, {QStringLiteral("name"), name}},
            dictionaryFolder);
    }
    // Runs after the loop, so the reasons that are to get a point already have their rows.
    SeedCertificatePoints(session, dictionaryFolder);
    transaction.commit();
}

} // namespace standin
