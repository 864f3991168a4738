/*
 * Reads the identity, address and tax office that a declaration prints from the current row of an
 * employee dataset. Nothing here moves the row or writes to the card, so the caller positions the
 * dataset first. Values go through the text form of each field, and the choices between PESEL and
 * NIP and between the two addresses are made on those texts.
 */
#include "declarations/cardidentity.h"

#include "common/texthelpers.h"
#include "platform/db/dataset.h"

namespace {

QString text(db::Dataset& person, const char* name)
{
    return person.fieldByName(QLatin1String(name)).asString();
}

// OpcjePerson, counted from 0: the residence address is the one to use.
constexpr int ResidenceFlag = 19;

} // namespace

QString CardIdentifier(db::Dataset& person)
{
    const QString pesel = text(person, "PESEL");
    // The fallback tests for an empty text only, so a PESEL of blanks is still taken. Hyphens
    // alone go: "123-45" becomes "12345", while spaces stay.
    return RemoveAll(pesel.isEmpty() ? text(person, "NIP") : pesel, QStringLiteral("-"));
}

void FillCardIdentity(db::Dataset& person, bool peselFirst,
    const std::array<db::Field*, 4>& identifierSurnameFirstNameBorn)
{
    const auto& [identifier, surname, firstName, born] = identifierSurnameFirstNameBorn;
    // The NIP branch bypasses CardIdentifier, so its hyphens survive.
    identifier->setAsString(peselFirst ? CardIdentifier(person) : text(person, "NIP"));
    surname->setAsString(text(person, "Nazwisko"));
    firstName->setAsString(text(person, "ImiePierwsze"));
    const db::Field& date = person.fieldByName(QStringLiteral("DataUrodzenia"));
    // A null date is cleared explicitly, so the target does not keep a date from an earlier fill.
    if (date.isNull())
        born->clear();
    else
        born->setAsDate(date.asDate());
}

std::array<QString, 10> CardAddress(db::Dataset& person)
{
    // Both lists must keep the same order, since one index picks from either and callers rely on
    // the position.
    static const char* const home[10] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
        "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
    static const char* const lived[10] = {"ZamieszKraj", "ZamieszWojewodztwo", "ZamieszPowiat",
        "ZamieszDzielnica", "ZamieszUlica", "ZamieszNumerDomu", "ZamieszNumerLokalu",
        "ZamieszMiejscowosc", "ZamieszKodPocztowy", "ZamieszPoczta"};
    const QString options = text(person, "OpcjePerson");
    // The size test comes first because at() must not go past the end: a text of 19 characters or
    // fewer means the home address.
    const bool residence
        = options.size() > ResidenceFlag && options.at(ResidenceFlag) != QLatin1Char('0');
    std::array<QString, 10> address;
    for (size_t i = 0; i < address.size(); ++i)
        address[i] = text(person, residence ? lived[i] : home[i]);
    return address;
}

QString CardTaxOfficeAddress(db::Dataset& person)
{
    // Fields are read only with an open, non-empty dataset; otherwise each part is an empty string
    // and the separators remain.
    const bool have = person.isActive() && !person.isEmpty();
    const auto field = [&](const char* name) {
        return have ? person.fieldByName(QLatin1String(name)).asString() : QString();
    };
    return field("USNazwa") + QLatin1Char(' ') + field("USUlica") + QLatin1Char(' ')
        + field("USDom") + QStringLiteral(", ") + field("USKodPocztowy") + QLatin1Char(' ')
        + field("USMiasto");
}
