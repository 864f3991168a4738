#pragma once

#include "declarations/declarationcalculation.h"

#include <QDate>
#include <QString>

namespace db {
class Dataset;
}

// One edition of the PIT-2 statement of the older forms, as a row of the
// edition table.
struct Pit2Edition {
    const char* className;
    int year; // the edition's own year (2003, 2004, 2012, 2013)
    int ver; // the header's Ver it writes
    int positionCount; // 15, or 6 without the address
    bool peselFirst; // position 1 the PESEL, else the NIP, without dashes
    const char* label; // the edition label on the form
    const char* journal; // the journal reference of the legal basis
};

// The edition of the factory's class name; another raises "Nieobsługiwany
// rodzaj deklaracji.".
const Pit2Edition& Pit2EditionOf(int year);

// One employee's PIT-2 of one edition over one record of `positions` with
// the fields "Poz_1" to "Poz_<positionCount>" typed by PositionTag: the date
// of birth and the date of filling, the rest texts.
class Pit2Calculation : public DeclarationCalculation {
public:
    Pit2Calculation(db::Dataset& positions, const Pit2Edition& edition);

    static void AddPositionFields(db::Dataset& positions, const Pit2Edition& edition);
    static int PositionTag(const Pit2Edition& edition, int n);

    const Pit2Edition& edition() const { return edition_; }

    // Every position from the card `person` stands on, today and the payer
    // `firmName`.
    void CalculateDeclaration(db::Dataset& person, const QDate& today, const QString& firmName);

    // The value rows of a statement stored with `ver` in the layout of an
    // older edition, converted to this one, the card giving the date of
    // birth the oldest layout lacks; the record is filled and posted. False
    // when `ver` needs no conversion here.
    bool ConvertStored(
        db::Dataset& values, int ver, db::Dataset& person, std::vector<PositionValue>& rows);

protected:
    int OlderPosition(int n) const override;
    QVariant OlderValue(int n, const QVariant& stored) const override;

private:
    const Pit2Edition& edition_;
    int convertingVer_ = 0;
};

// The PIT-2 on the PDF form (from 2017): P1 to P6 of `record`, which must be
// in edit or insert state, from the card `person` stands on (nothing of it
// when the table is empty), the date of filling `today` and the payer
// `firmName`.
void FillPit2PdfFields(
    db::Dataset& record, db::Dataset& person, const QDate& today, const QString& firmName);

// A statement stored by an older edition, read into `from` (the fields "P" +
// the stored number), into the PDF form's P1 to P6: data version 4 (the
// 15-position layout: 1 to 4, the date of filling 14 and the payer 15) or 5
// (the six positions, 1 to 6). Item by item: a value its field cannot hold
// leaves that field empty and the others are still converted.
void ConvertPit2ToPdf(db::Dataset& record, db::Dataset& from, int ver);
