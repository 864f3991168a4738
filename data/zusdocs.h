#pragma once

#include <QString>

struct QvFirmData;
namespace db {
class Dataset;
class Session;
} // namespace db

// The ZUS documents of the three tables f0020Y&D (registrations of insured
// persons), f0021Y&D (registrations of the payer) and f0022Y&D (settlement
// reports). Every row is a document (WhoParent null) or a sub-row of one
// (WhoParent = the document's ID_KEY); TypDeklaracji holds the code.

// The document codes.
enum class TZusDocType {
    ZUA = 1,
    ZZA = 2,
    ZIUA = 3,
    ZCNA = 4,
    ZCZA = 5,
    ZWUA = 6,
    ZPA = 11,
    ZFA = 12,
    ZIPA = 13,
    ZWPA = 14,
    ZBA = 15,
    ZAA = 16,
    RCA = 21,
    RNA = 22,
    RZA = 23,
    RSA = 24,
};

// The sub-row codes, each under the document named.
enum class ZusSubRowCode {
    ZcnaFamilyMember = 44,
    ZczaFamilyMember = 45,
    ZbaBankAccount = 55,
    ZaaBusinessAddress = 56,
    RcaPerson = 61,
    RnaPerson = 62,
    RzaPerson = 63,
    RsaPerson = 64,
};

// The presets of a new document in the appended row of `doc`: Rok and Miesiac
// of the working month, TypDeklaracji, and the payer's identification from
// the firm. NIP, REGON and PESEL are kept as digits only; reports of a firm
// that is a natural person (Rodzaj not 0) also carry the owner's PESEL,
// document, birth date and names. The insured-person documents get their identification from the
// employee picker, ZIPA and ZWPA none.
void ZusPresetNewDocument(db::Dataset& doc, TZusDocType type, const QvFirmData& firm);

// The presets of a new sub-row of the document ZusParentKey: WhoParent, Rok,
// Miesiac and its code.
void ZusPresetNewSubRow(db::Dataset& row, ZusSubRowCode code);

// The filter that shows the sub-rows of the document `idKey`.
QString ZusSubRowFilter(int idKey);

// Deletes the document `idKey` of `table` (in `folder`) with its sub-rows, in one transaction.
void ZusDeleteDocument(
    db::Session& session, const QString& table, int idKey, const QString& folder = {});
