#pragma once

#include "declarations/declarationcalculation.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
}

// One edition of the PIT-12 statement, as a row of the edition table.
struct Pit12Edition {
    const char* className;
    int year; // the edition's own year (2004, 2009, 2012, 2013)
    int ver; // the header's Ver it writes
    int olderVer; // the stored Ver it converts
    int positionCount; // 18, 20 or 19
    int peselAt; // the PESEL's own position (2009: 5); 0 none
    bool peselFirst; // position 1 the PESEL, else the NIP, without dashes
    int addressFrom; // the first address position
    bool withCountry; // the address starts with the country
    int office; // the tax office; the date of filling and the payer follow it
    const char* request; // the request sentence, "%d" the working year
};

// The editions by the working year of a new statement: 2004 to 2008 the
// 2004 one, 2009 to 2011 the 2009 one, 2012, 2013 and later the 2013 one; a
// year before 2004 raises "Nieobsługiwany rodzaj deklaracji.".
const Pit12Edition& Pit12EditionOfYear(int year);

// One employee's PIT-12 of one edition over one record of `positions` with
// the fields "Poz_1" to "Poz_<positionCount>" typed by PositionTag: the
// dates of birth and of filling, the two amounts the employee declares, the
// rest texts.
class Pit12Calculation : public DeclarationCalculation {
public:
    Pit12Calculation(db::Dataset& positions, const Pit12Edition& edition);

    static void AddPositionFields(db::Dataset& positions, const Pit12Edition& edition);
    static int PositionTag(const Pit12Edition& edition, int n);

    const Pit12Edition& edition() const { return edition_; }

    // Identification, address, tax office, today and the payer `firmName`
    // from the card `person` stands on; the two amounts stay as they are.
    void CalculateDeclaration(db::Dataset& person, const QDate& today, const QString& firmName);

    // The value rows of the edition before converted to this one, the card
    // giving what the older layout lacked; the record is filled and posted.
    std::vector<PositionValue> ConvertStored(db::Dataset& values, db::Dataset& person);

protected:
    int OlderPosition(int n) const override;
    QVariant OlderValue(int n, const QVariant& stored) const override;

private:
    const Pit12Edition& edition_;
};
