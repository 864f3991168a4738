#pragma once

#include <QString>
#include <array>

namespace db {
class Dataset;
class Field;
} // namespace db

// What the declarations take from the employee card the dataset `person`
// stands on.

// The taxpayer's identifier: the PESEL, or the NIP when the PESEL is empty,
// every "-" removed.
QString CardIdentifier(db::Dataset& person);

// The identifier (CardIdentifier, or with `peselFirst` false the NIP as
// written), the surname, the first name and the date of birth (empty when the
// card has none) into the four fields.
void FillCardIdentity(db::Dataset& person, bool peselFirst,
    const std::array<db::Field*, 4>& identifierSurnameFirstNameBorn);

// The card's address in the order Kraj, Wojewodztwo, Powiat, Dzielnica,
// Ulica, NumerDomu, NumerLokalu, Miejscowosc, KodPocztowy, Poczta: the
// residence address when character 20 of OpcjePerson is set (not '0'), else
// the home address.
std::array<QString, 10> CardAddress(db::Dataset& person);

// The card's tax office: name, street, house, ", " postal code, town; the
// blanks and the comma alone when `person` is closed or empty.
QString CardTaxOfficeAddress(db::Dataset& person);
