#pragma once

#include "declarations/pit40/pit40calc.h"

#include <QString>

namespace db {
class Dataset;
class Field;
class QueryDataset;
} // namespace db

// What the PDF edition's calculation reads besides its datasets: the 2014
// calculation's context, and the employee's tax office that the base form
// found (its address line and its code).
struct Pit40PdfContext : Pit40Context {
    QString taxOfficeAddress; // P5
    QString taxOfficeCode; // KOD_US
};

// The PIT-40 of 2015 and 2016 on the official PDF form (kind 10), over one
// record built from the kind's field list. The year's payroll rows and bills
// are summed by the 2014 edition's calculation, whose positions the form
// holds four numbers further on (position 25 is P29), so that both editions
// of a year give the same sums; the form's own head, its boxes and its field
// rules are this class's.
class Pit40PdfCalculation {
public:
    explicit Pit40PdfCalculation(db::Dataset& record);

    // Fills every field the calculation fills (the employee, his tax office,
    // the payer, the year's sums, the signer) and zeroes the other amounts
    // P29 to P77; the field rules are the caller's to run afterwards. A bill
    // without its contract raises "Brak umowy zlecenia do rachunku". The
    // record must be in edit or insert state; `employee` stands on the card.
    void CalculateDeclaration(int year, const db::Dataset& employee, db::QueryDataset& payrollRows,
        db::Dataset& contracts, db::QueryDataset& bills, const Pit40TaxScale& scale,
        const Pit40PdfContext& context);

    // The row rule of the field FieldName (none for an empty name), then the
    // totals, the tax base, the tax by `scale` and the results.
    void FieldValueChanged(const QString& FieldName, const Pit40TaxScale& scale);

    // A declaration stored with data version 22, read into `from` (fields
    // "P" + the stored position number), in the form's fields: P1 without
    // dashes, the numbered boxes P6, P7, P9, P27 and P28 as the form's check
    // boxes, the rest by number. A value a field cannot hold leaves it empty.
    void ConvertVersion22(db::Dataset& from);

private:
    db::Field* field(const QString& name) const;
    db::Field* field(int n) const;
    long double amount(int n) const;
    void setAmount(int n, long double value);
    void setBox(const QString& name, bool checked);

    db::Dataset& record_;
};
