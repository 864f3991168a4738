#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The checks of the stand-in sending library: what a tax office refuses.

namespace portvel {

struct Field {
    QString name;
    QVariant value;
    quint8 flag = 0;
};

// A declaration as the library keeps it between preparing and clearing.
struct Declaration {
    QString typ; // "PIT-11"
    int wersja = 0;
    std::vector<Field> fields; // without "Typ" and "Wersja"

    // The field's text; empty when missing or null.
    QString text(const QString& name) const;
};

bool validNip(const QString& text);
bool validPesel(const QString& text);
// A taxpayer's identifier: a NIP (10 digits) or a PESEL (11 digits).
bool validNipOrPesel(const QString& text);
// An amount: digits with at most two decimals after "," or ".", blanks
// between thousands allowed, an optional minus.
bool validAmount(const QString& text);
// "yyyy-mm-dd", "dd-mm-yyyy" or "dd.mm.yyyy".
bool validDate(const QString& text);

// The error lines of a declaration, in Polish; empty when a tax office would
// take it.
QStringList validate(const Declaration& declaration);

} // namespace portvel
