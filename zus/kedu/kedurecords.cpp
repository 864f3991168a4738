/*
 * Copies rows of the payer program's tables into the numbered fields of KEDU records, one document
 * or one repeated item at a time. keduDocBuilder and keduItemBuilder pick the function for a
 * document kind; that function finds its blocks by name and fills them through small value helpers
 * and groups shared between the kinds. The DRA takes another path: FillDRA gets the firm, the
 * options and a session, and queries the month's sums and accident rates itself. The functions
 * keep no state between calls, so what a record holds depends on the row, or for the DRA on the
 * arguments and the database.
 */
#include "zus/kedu/kedurecords.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/onlydigits.h"
#include "common/rounding.h"
#include "common/wartosciroku.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "zus/kedu/exkedu.h"

#include <stdexcept>

using namespace kedu;

namespace {

// ---- value forms ----

const db::Field& col(const db::Dataset& row, const char* name)
{
    return row.fieldByName(QLatin1StringView(name));
}

// The value helpers from here on take the row and a column name, so a builder reads as a list of
// columns and fields. They differ mainly in what they do with null and zero, so swapping one for
// another changes which fields stay blank in the file.
void text(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldUpper(col(row, name).asString(), dest);
}

void flag(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldFlag(dest, col(row, name).asBoolean());
}

// Hands over the column itself rather than its value, so a null date can still be told from a real
// one by FillFieldDate.
void date(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldDate(col(row, name), dest);
}

// Two columns go into a single field. The field after a period therefore has the next number, not
// the one after that.
void period(const db::Dataset& row, const char* from, const char* to, KeduField dest)
{
    FillFieldPeriod(col(row, from), col(row, to), dest);
}

// Used in the ZUA for columns that other documents write with number, KodPokrewienstwa for one;
// the "00" pattern is what sets the two forms apart.
void code(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldFormatted(QStringLiteral("00"), col(row, name), dest);
}

// A null column gives "0".
void number(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldNumber(dest, col(row, name).asLargeInt());
}

// For columns where null must leave the field as it is; number alone would write "0" there.
void numberUnlessNull(const db::Dataset& row, const char* name, KeduField dest)
{
    if (!col(row, name).isNull())
        number(row, name, dest);
}

// "1" or "2"; any other value, null included, leaves the field blank.
void changeCode(const db::Dataset& row, const char* name, KeduField dest)
{
    const db::Field& f = col(row, name);
    // The null test comes first, and the range test then drops the other codes: 2 is written as 2,
    // while 0 or 3 writes nothing.
    if (!f.isNull() && (f.asInteger() == 1 || f.asInteger() == 2))
        FillFieldNumber(dest, f.asInteger());
}

// Both parts of the fraction share one field. They are read as whole numbers, so a null part
// arrives as 0, as in number.
void workTime(
    const db::Dataset& row, const char* numerator, const char* denominator, KeduField dest)
{
    FillFieldWorkTime(dest, col(row, numerator).asLargeInt(), col(row, denominator).asLargeInt());
}

void amount(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldAmount(dest, col(row, name).asCurrency());
}

// Leaves the field untouched for a zero amount, where the plain amount helper would write the
// zero. Which of the two a builder calls decides between an explicit zero and a blank.
void amountUnlessZero(const db::Dataset& row, const char* name, KeduField dest)
{
    const sys::Currency value = col(row, name).asCurrency();
    if (!value.isZero())
        FillFieldAmount(dest, value);
}

void count(const db::Dataset& row, const char* name, KeduField dest)
{
    FillFieldNumber(dest, col(row, name).asLargeInt(), 2);
}

// A null column reads as 0 here and is skipped along with a real zero.
void countUnlessZero(const db::Dataset& row, const char* name, KeduField dest)
{
    if (col(row, name).asLargeInt() != 0)
        count(row, name, dest);
}

// A null column is passed on as a null QDate, so asDate is not asked for a day that does not
// exist.
void dayMonth(const db::Dataset& row, const char* name, KeduField dest)
{
    const db::Field& f = col(row, name);
    FillFieldDayMonth(dest, f.isNull() ? QDate() : f.asDate());
}

// Fields `first`, `first + 1`, ... of `block` as text of the columns in order.
void texts(
    const db::Dataset& row, KeduBlock& block, int first, std::initializer_list<const char*> columns)
{
    // The position in the list is the field number. With first = 6 and three columns, fields 6, 7
    // and 8 are written, so inserting or dropping a name moves each later column into another
    // field.
    int number = first;
    for (const char* name : columns)
        text(row, name, block.field(number++));
}

// Returns a reference into the record, so what is written through it lands in doc itself. Callers
// must take it as KeduBlock&; with a plain KeduBlock they would fill a copy.
KeduBlock& blockOf(KeduRecord& doc, const char* name)
{
    return doc.block(QLatin1String(name));
}

// ---- common groups ----

// Payer identification A (ZUA), B (ZZA, ZWUA, ZCNA, ZCZA) and C (payer
// registrations): they differ only in whether the document series needs the
// document kind and whether the kind is written when null.
enum class PayerId { A, B, C };

// The variants differ only for a null TypDokumentu. A then writes neither field 4 nor field 5, B
// writes the series in field 5 alone, and C writes "0" in field 4 and the series in field 5. With
// a kind present the three fill the same fields.
void payerIdentification(const db::Dataset& row, KeduRecord& doc, PayerId variant)
{
    KeduBlock& dipl = blockOf(doc, "DIPL");
    texts(row, dipl, 1, {"NIP", variant == PayerId::C ? "REGON" : "Regon", "PESEL"});
    const bool hasKind = !col(row, "TypDokumentu").isNull();
    if (variant == PayerId::C || hasKind)
        number(row, "TypDokumentu", dipl.field(4));
    // Read as "B and C always, A only with a kind": a series without its kind is left out of the
    // ZUA alone.
    if (variant != PayerId::A || hasKind)
        text(row, "SeriaDokumentu", dipl.field(5));
    texts(row, dipl, 6, {"NazwaSkrocona", "Nazwisko", "ImiePierwsze"});
    date(row, "DataUrodz", dipl.field(9));
}

// Insured person A (ZUA) and B (the other insured-person documents).
void insuredPerson(const db::Dataset& row, KeduRecord& doc, bool seriesAlways)
{
    KeduBlock& dau = blockOf(doc, "DAU");
    texts(row, dau, 1, {"PESELUB", "NIPUB"});
    const bool hasKind = !col(row, "TypDokumentUb").isNull();
    // Unlike variant C of the payer, a null kind is never written here; seriesAlways governs the
    // series in field 4 only.
    if (hasKind)
        number(row, "TypDokumentUb", dau.field(3));
    if (seriesAlways || hasKind)
        text(row, "SeriaiNumerUb", dau.field(4));
    texts(row, dau, 5, {"NazwiskoUB", "ImieUb"});
    date(row, "DataUrodzeniaUb", dau.field(7));
}

// Shared by the ZUA and the ZZA. The texts take fields 1 to 4 and the two flags follow in 5 and 6.
void personalData(const db::Dataset& row, KeduRecord& doc)
{
    KeduBlock& deoz = blockOf(doc, "DEOZ");
    texts(row, deoz, 1, {"ImieDrugie", "NazwiskoRodowe", "Obywatelstwo", "Plec"});
    flag(row, "CzykartaStalegoPobytu", deoz.field(5));
    flag(row, "Czyuchodzca", deoz.field(6));
}

void healthFund(const db::Dataset& row, KeduRecord& doc)
{
    KeduBlock& dokc = blockOf(doc, "DOKC");
    texts(row, dokc, 1, {"KodKCH", "NazwaKCH"});
    date(row, "DatazawarciaUmowyKCH", dokc.field(3));
}

// Fills three address blocks whose column lists are not interchangeable: the third has no Gmina
// column, so its Ulica is field 3 instead of 4, and it ends with an e-mail. Copying a list from
// one block to another would shift the fields.
void insuredAddresses(const db::Dataset& row, KeduRecord& doc)
{
    texts(row, blockOf(doc, "AZMO"), 1,
        {"AdresZameldowKodPocztowy", "AdresZameldowMiejscowosc", "AdresZameldowGmina",
            "AdresZameldowUlica", "AdresZameldowNrDomu", "AdresZameldowNrLokalu",
            "AdresZameldowNrTele", "AdresZameldowNrFax"});
    texts(row, blockOf(doc, "ADZA"), 1,
        {"AdresZamieszKodPocztowy", "AdresZamieszMiejscowosc", "AdresZamieszGmina",
            "AdresZamieszUlica", "AdresZamieszNrDomu", "AdresZamieszNrLok", "AdresZamieszNrTele",
            "AdresZamieszNrFax"});
    texts(row, blockOf(doc, "ADKB"), 1,
        {"AdresKorensponKodPocztowy", "AdresKorensponMiejscowosc", "AdresKorensponUlica",
            "AdresKorensponNrDomu", "AdresKorensponNrLok", "AdresKorensponSP",
            "AdresKorensponNrTele", "AdresKorensponNrFax", "AdresKorensponEMail"});
}

// For blocks that hold the date in field 1 unless told otherwise. The DRA does not use it, since
// it has no row: its date comes from the caller.
void fillingDate(const db::Dataset& row, KeduRecord& doc, const char* block, int field = 1)
{
    date(row, "DataWypelnienia", blockOf(doc, block).field(field));
}

// Takes the block instead of the record because the target depends on the document: the ZPA puts
// these columns in ASZP, the ZFA in ASPL.
void payerSeat(const db::Dataset& row, KeduBlock& block)
{
    texts(row, block, 1,
        {"AdresSiedzibaKodPocztowy", "AdresSiedzibaMiejscowosc", "AdresSiedzibaGmina",
            "AdresSiedzibaUlica", "AdresSiedzibaNrDomu", "AdresSiedzibaNrLokalu",
            "AdresSiedzibaNrTele", "AdresSiedzibaNrFax", "AdresSiedzibaEmail"});
}

// The ZFA writes this into ASZP, the block that holds the seat in the ZPA. The same block name
// thus stands for different columns in the two documents.
void payerResidence(const db::Dataset& row, KeduBlock& block)
{
    texts(row, block, 1,
        {"AdresZamieszKodPocztowy", "AdresZamieszMiejscowosc", "AdresZamieszGmina",
            "AdresZamieszUlica", "AdresZamieszNrDomu", "AdresZamieszNrLok", "AdresZamieszNrTele",
            "AdresZamieszNrFax", "AdresZamieszEmail"});
}

// Close to the ADKB list of the insured person, but with AdresKorensponNrTeleTrans as field 6,
// which moves the SP column to field 7 and makes ten fields instead of nine.
void payerCorrespondence(const db::Dataset& row, KeduRecord& doc)
{
    texts(row, blockOf(doc, "ADKP"), 1,
        {"AdresKorensponKodPocztowy", "AdresKorensponMiejscowosc", "AdresKorensponUlica",
            "AdresKorensponNrDomu", "AdresKorensponNrLok", "AdresKorensponNrTeleTrans",
            "AdresKorensponSP", "AdresKorensponNrTele", "AdresKorensponNrFax",
            "AdresKorensponEMail"});
}

void accountingOffice(const db::Dataset& row, KeduRecord& doc)
{
    texts(
        row, blockOf(doc, "DOBR"), 1, {"BiuroRachNIP", "BiuroRachREGON", "BiuroRachNazwaSkrucona"});
}

// Uses number for the change code, so null gives "0" and other values are passed through; the ZUA
// and ZZA use changeCode and would leave such a field blank.
void payerRegistrationHead(const db::Dataset& row, KeduRecord& doc)
{
    KeduBlock& dozpf = blockOf(doc, "DOZPF");
    flag(row, "ZgloszeniePlatnika", dozpf.field(1));
    number(row, "TypZmianaKorekta", dozpf.field(2));
}

void bankAccount(const db::Dataset& row, KeduRecord& doc)
{
    KeduBlock& dorb = blockOf(doc, "DORB");
    text(row, "NumerRachunkuBankowego", dorb.field(1));
    flag(row, "CzySainnerachunkiBankowe", dorb.field(2));
}

// The two counts come first in this block, so the date is field 3 and not the field 1 that
// fillingDate assumes. A null count is written as "0".
void attachments(const db::Dataset& row, KeduRecord& doc)
{
    KeduBlock& opl2 = blockOf(doc, "OPL2");
    number(row, "LiczbaZalZBA", opl2.field(1));
    number(row, "LiczbaZalZAA", opl2.field(2));
    date(row, "DataWypelnienia", opl2.field(3));
}

// Fills fields 1 to 13, the part common to ZCNA and ZCZA items. FillZCNAMember continues at field
// 14, so a field added here must move its start as well.
void familyMember(const db::Dataset& row, KeduBlock& item)
{
    number(row, "TypZmianaKorekta", item.field(1));
    date(row, "DataRozpDobrowolnegoZdr", item.field(2));
    texts(row, item, 3, {"PESELUB", "NIPUB"});
    // A null kind leaves field 5 blank, while the series in field 6 is written regardless,
    // matching what insuredPerson does for these documents.
    numberUnlessNull(row, "TypDokumentUb", item.field(5));
    texts(row, item, 6, {"SeriaiNumerUb", "NazwiskoUB", "ImieUb"});
    date(row, "DataUrodzeniaUb", item.field(9));
    number(row, "KodPokrewienstwa", item.field(10));
    flag(row, "PozostakewewspolnymGosp", item.field(11));
    flag(row, "PozostajeNaWylacznymUtrz", item.field(12));
    number(row, "KodStopniaNiezdolnosci", item.field(13));
}

// Fills only the document's own blocks. The family members are separate items, written by the
// functions that keduItemBuilder returns for the two kinds.
void familyDocument(const db::Dataset& row, KeduRecord& doc)
{
    payerIdentification(row, doc, PayerId::B);
    insuredPerson(row, doc, true);
    fillingDate(row, doc, "OPL1");
}

// Uses variant C, so a null document kind appears as "0". The accounts or addresses of the list
// come from the item builders.
void payerListDocument(const db::Dataset& row, KeduRecord& doc)
{
    payerIdentification(row, doc, PayerId::C);
    fillingDate(row, doc, "OPL1");
}

// ---- reports ----

void reportHeader(const db::Dataset& row, KeduRecord& doc)
{
    // The heading block has a different name in each report, so it is taken by position. This
    // relies on the layout of each report kind listing its heading block first.
    KeduBlock& head = doc.block(doc.layout().blocks.front());
    texts(row, head, 1, {"RaportIdent", "RaportNr"});
    KeduBlock& dipl = blockOf(doc, "DIPL");
    texts(row, dipl, 1, {"NIP", "REGON", "PESEL"});
    // Only kind 1 is written. Any other value leaves field 4 as it was, unlike
    // payerIdentification, which copies whatever number the column holds.
    if (col(row, "TypDokumentu").asInteger() == 1)
        dipl.field(4).write(u"1");
    texts(row, dipl, 5, {"SeriaDokumentu", "NazwaSkrocona", "Nazwisko", "ImiePierwsze"});
    date(row, "DataUrodz", dipl.field(9));
    fillingDate(row, doc, "OPLR");
}

// Covers fields 1 to 5, the same in the four reports. Field 6 differs between them, so neither
// this function nor reportContributions touches it.
void reportPersonIdentity(const db::Dataset& row, KeduBlock& item)
{
    texts(row, item, 1,
        {"Nazwisko", "ImiePierwsze", "TypIdentyfikatora", "Identyfikator", "KodTytuluUbezpiecz"});
}

// Fields 7 to 25 of DDORCA and DDORNA.
void reportContributions(const db::Dataset& row, KeduBlock& item)
{
    // The list below runs from field 8 to field 19, twelve amounts in column order, and writes
    // zeros too. The fields from 20 on are addressed by number and stay blank at zero, so
    // lengthening the list would make it overwrite field 20.
    workTime(row, "WymiarLicznik", "WymiarMianownik", item.field(7));
    int field = 8;
    for (const char* name : {"PodstawaEmerRent", "PodstawaChorobWyp", "PodstawaZdrowot",
             "SkladUbEmer", "SkladUbRent", "SkladUbChorb", "SkladUbZdrow", "SkladPlEmer",
             "SkladPlRent", "SkladPlWypad", "KwotaObnizenia", "LacznaKwotaSkladUb"})
        amount(row, name, item.field(field++));
    countUnlessZero(row, "LiczbaOsRodz", item.field(20));
    amountUnlessZero(row, "KwotaZRodz", item.field(21));
    amountUnlessZero(row, "KwotaZWych", item.field(22));
    countUnlessZero(row, "LiczbaOsPiele", item.field(23));
    amountUnlessZero(row, "KwotaZPieleg", item.field(24));
    amountUnlessZero(row, "KwotaZasilkow", item.field(25));
}

// ---- DRA ----

const QString OwnerRateMissing
    = QStringLiteral("Nieokreślona stopa procentowa składki FP ZUS dla własciciela.");

// Sums of ten-thousandths, exact: the stored doubles are read as the amounts
// they stand for, as a money field reads them. The months of the lists issued
// in the month are a set the payroll rows are looked up by (through their
// month index), not a test run for every payroll row of the firm.
const QStringList PayrollSumsSql{
    QStringLiteral("SELECT SUM(CAST(ROUND(a.ZUSFP * 10000) AS INTEGER)) AS SumFP,"),
    QStringLiteral("       SUM(CAST(ROUND(a.ZUSFG * 10000) AS INTEGER)) AS SumFGSP,"),
    QStringLiteral("       SUM(CAST(ROUND(a.ZDochod * 10000) AS INTEGER)) AS SumZDochod"),
    QStringLiteral("  FROM \"F0001y&d.db\" a"),
    QStringLiteral("  WHERE (a.Miesiac, a.Rok) IN (SELECT b.Miesiac, b.Rok FROM \"F0012y&d.db\" b"),
    QStringLiteral("    WHERE b.DataWystawienia >= :aDataMin AND b.DataWystawienia < :aDataMax)"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT SUM(CAST(ROUND(c.KwotaFP * 10000) AS INTEGER)),"),
    QStringLiteral("       SUM(CAST(ROUND(c.KwotaFG * 10000) AS INTEGER)),"),
    QStringLiteral("       0 AS SumZDochod"),
    QStringLiteral("  FROM \"FRach_YD.db\" c"),
    QStringLiteral("  WHERE c.DataRachunku >= :aDataMin AND c.DataRachunku < :aDataMax"),
};

// The rates in hundredths of a percent of the titles with an accident base,
// each once, the largest base first.
const QStringList AccidentRatesSql{
    QStringLiteral("SELECT Stopa, SUM(Podstawa) AS Podstawa FROM ("),
    QStringLiteral("  SELECT CAST(ROUND(a.ZUSStopaWypadkow_Pracodaw * 100) AS INTEGER) AS Stopa,"),
    QStringLiteral("         CAST(ROUND(a.PrzychodZUS * 10000) AS INTEGER) AS Podstawa"),
    QStringLiteral("    FROM \"F0001y&d.db\" a"),
    QStringLiteral("    WHERE a.ZUSStopaWypadkow_Pracodaw IS NOT NULL AND a.PrzychodZUS <> 0"),
    QStringLiteral("      AND (a.Miesiac, a.Rok) IN (SELECT b.Miesiac, b.Rok"),
    QStringLiteral("      FROM \"F0012y&d.db\" b"),
    QStringLiteral("      WHERE b.DataWystawienia >= :aDataMin AND b.DataWystawienia < :aDataMax)"),
    QStringLiteral("  UNION ALL"),
    QStringLiteral("  SELECT CAST(ROUND(c.StopaWypadPracod * 100) AS INTEGER),"),
    QStringLiteral("         CAST(ROUND(c.ZUSNaWypadkowe * 10000) AS INTEGER)"),
    QStringLiteral("    FROM \"FRach_YD.db\" c"),
    QStringLiteral("    WHERE c.SkladkaZUSTyp <> 0 AND c.StopaWypadPracod IS NOT NULL"),
    QStringLiteral("      AND c.ZUSNaWypadkowe <> 0"),
    QStringLiteral("      AND c.DataRachunku >= :aDataMin AND c.DataRachunku < :aDataMax)"),
    QStringLiteral("GROUP BY Stopa ORDER BY Podstawa DESC, Stopa"),
};

// The caller reads the columns by position: 1 is the base, 2 the key for GetOwnerFPRate. The join
// drops an owner row without a match in Wlasc.db. The sort matters for the amount as well:
// addOwnerFP rounds after each owner, so another order can give a sum that differs by a grosz.
const QStringList OwnerRowsSql{
    QStringLiteral("SELECT f.PersonId, f.PodstawaChorobWyp, w.IdZus"),
    QStringLiteral("  FROM \"F0022y&d.db\" f, \"Wlasc.db\" w"),
    QStringLiteral("  WHERE f.ROK = :aRok AND f.MIESIAC = :aMiesiac AND f.PersonType = 'W'"),
    QStringLiteral("    AND w.ID = f.PersonId"),
    QStringLiteral("  ORDER BY f.ID_KEY"),
};

// The queries return sums as whole ten-thousandths, which is the raw form of Currency: 12345600 is
// 1234.56. No floating point is involved after the query. SUM over no rows is NULL in SQL and is
// read as 0.
sys::Currency rawSum(const db::Dataset& q, int index)
{
    return sys::Currency::fromRaw(q.field(index).asLargeInt());
}

// FP plus Base × Rate / 1 000 000 (Rate is the percentage times 10000),
// rounded to grosze with halves upwards, as the payer program sums each owner.
sys::Currency addOwnerFP(sys::Currency fp, sys::Currency base, qint64 rate)
{
    // Whole grosze are set aside and only the remainder goes through floating point, so a large
    // running total costs no precision. A raw total of 100030 splits into 1000 grosze and a rest
    // of 30.
    const qint64 wholeGrosze = fp.raw() / 100;
    const qint64 rest = fp.raw() % 100; // ten-thousandths below a grosz, sign of fp
    // In millionths of a ten-thousandth: the rest and the owner's share.
    const qint64 share = rest * 1000000 + base.raw() * rate;
    // Dividing by 1.0e8 turns the share into grosze. For a base of 2000.00 (raw 20000000) and a
    // rate of 24500 the product is 490000000000, thus 4900 grosze or 49.00; added to an fp of
    // 10.00 this gives 59.00. The small constant lifts an exact half above the tie, so 4900.5
    // becomes 4901 where RoundHalfEven alone would give 4900.
    const qint64 grosze
        = wholeGrosze + RoundHalfEven(static_cast<long double>(share) / 1.0e8L + 0.00001L);
    return sys::Currency::fromRaw(grosze * 100);
}

} // namespace

// ---- registrations of insured persons ----

void FillZUA(const db::Dataset& Row, KeduRecord& Doc)
{
    // The order of the calls follows the blocks of the document, but each call finds its block by
    // name and its field by number, so they do not depend on one another.
    KeduBlock& dozua = blockOf(Doc, "DOZUA");
    flag(Row, "ZgloszenieUSKCH", dozua.field(1));
    flag(Row, "ZgloszenieUS", dozua.field(2));
    changeCode(Row, "TypZmianaKorekta", dozua.field(3));
    payerIdentification(Row, Doc, PayerId::A);
    // The argument false ties the series to the kind: with a null TypDokumentUb both fields stay
    // blank. The other insured-person documents pass true.
    insuredPerson(Row, Doc, false);
    personalData(Row, Doc);

    KeduBlock& tyub = blockOf(Doc, "TYUB");
    text(Row, "KodUbezpieczenia", tyub.field(1));
    period(Row, "OkresNiePelnosprIn", "OkresNiePelnosprOut", tyub.field(2));

    KeduBlock& dowp = blockOf(Doc, "DOWP");
    workTime(Row, "WymiarcasuPracyL", "WymiarcasuPracyM", dowp.field(1));
    date(Row, "DataObowiazkuUbezpieczeni", dowp.field(2));
    flag(Row, "PodlegaUbEmerytal", dowp.field(3));
    flag(Row, "PodlegaUbRentowemu", dowp.field(4));
    flag(Row, "PodlegaUbChorobowemu", dowp.field(5));
    flag(Row, "PodlegaUbWypadkowemu", dowp.field(6));

    date(Row, "DataPowstaniaObowUb", blockOf(Doc, "DOOU").field(1));

    // Flag and start date alternate, one pair per insurance: fields 1 and 2, 3 and 4, 5 and 6.
    KeduBlock& dobu = blockOf(Doc, "DOBU");
    flag(Row, "WnoszeOobjeciemUbezpEmer", dobu.field(1));
    date(Row, "DataRozpoczeciaUbezEmer", dobu.field(2));
    flag(Row, "WnoszeOobjeciemUbezpRento", dobu.field(3));
    date(Row, "DataRozpoczeciaUbezRentow", dobu.field(4));
    flag(Row, "WnoszeOobjeciemUbezpChoro", dobu.field(5));
    date(Row, "DataRozpoczeciaUbezChorob", dobu.field(6));

    KeduBlock& dodu = blockOf(Doc, "DODU");
    date(Row, "DataRozpDobrowolnegoZdr", dodu.field(1));
    // Tests for null and not for zero, so a stored 0.00 is written. The ZZA differs here and
    // writes the amount only when it is above zero.
    if (!col(Row, "KwotaPierwszejSkladki").isNull())
        amount(Row, "KwotaPierwszejSkladki", dodu.field(2));

    // The three periods take one field each, 4, 7 and 10, which is why six date columns fill only
    // three of the ten fields.
    KeduBlock& iodz = blockOf(Doc, "IODZ");
    code(Row, "KodPokrewienstwa", iodz.field(1));
    flag(Row, "PozostakewewspolnymGosp", iodz.field(2));
    code(Row, "KodStopniaNiezdolnosci", iodz.field(3));
    period(Row, "OkresNiezdolnosciIn", "OkresNiezdolnosciOut", iodz.field(4));
    texts(Row, iodz, 5, {"KodwykonywanegoZawodu", "KodStanowiskaPracyGor"});
    period(Row, "OkresPracyGorIn", "OkresPracyGorOut", iodz.field(7));
    code(Row, "KodWykstalcenia", iodz.field(8));
    text(Row, "KodPracyWszczegolnychWla", iodz.field(9));
    period(Row, "OkresPracyWszczIn", "OkresPracyWszczOut", iodz.field(10));

    healthFund(Row, Doc);
    insuredAddresses(Row, Doc);
    fillingDate(Row, Doc, "OPL1");
}

void FillZZA(const db::Dataset& Row, KeduRecord& Doc)
{
    // This block has a single registration flag, so the change code is field 2 here and field 3 in
    // the ZUA.
    KeduBlock& dozza = blockOf(Doc, "DOZZA");
    flag(Row, "ZgloszenieUSKCH", dozza.field(1));
    changeCode(Row, "TypZmianaKorekta", dozza.field(2));
    payerIdentification(Row, Doc, PayerId::B);
    insuredPerson(Row, Doc, true);
    personalData(Row, Doc);
    text(Row, "KodUbezpieczenia", blockOf(Doc, "TYUBZ").field(1));
    date(Row, "DataPowstaniaObowUb", blockOf(Doc, "DOOU").field(1));

    KeduBlock& dodu = blockOf(Doc, "DODU");
    date(Row, "DataRozpDobrowolnegoZdr", dodu.field(1));
    // Zero and negative amounts leave field 2 blank; the ZUA would write them, since it looks only
    // for null.
    if (col(Row, "KwotaPierwszejSkladki").asCurrency() > sys::Currency())
        amount(Row, "KwotaPierwszejSkladki", dodu.field(2));

    healthFund(Row, Doc);
    insuredAddresses(Row, Doc);
    fillingDate(Row, Doc, "OPL1");
}

void FillZWUA(const db::Dataset& Row, KeduRecord& Doc)
{
    KeduBlock& dozwua = blockOf(Doc, "DOZWUA");
    flag(Row, "WyrejestrowaniezUBZD", dozwua.field(1));
    flag(Row, "WyrejestrownaieUB", dozwua.field(2));
    flag(Row, "WyrejestrowanieZD", dozwua.field(3));
    flag(Row, "KorektadanychUB", dozwua.field(4));
    payerIdentification(Row, Doc, PayerId::B);
    insuredPerson(Row, Doc, true);

    KeduBlock& wubd = blockOf(Doc, "WUBD");
    text(Row, "KodUbezpieczenia", wubd.field(1));
    // One insurance of the deregistration: the columns for its flag, date and code, in the order
    // of the three fields they fill.
    struct Insurance {
        const char* deregistered;
        const char* date;
        const char* code;
    };
    // The order of the rows decides the fields, as the loop below only counts on. The flag and
    // date columns have the names the ZUA uses for joining an insurance; in this document they
    // fill the deregistration block.
    static constexpr Insurance insurances[] = {
        {"WnoszeOobjeciemUbezpEmer", "DataRozpoczeciaUbezEmer", "KowWyrejestrEmeryt"},
        {"WnoszeOobjeciemUbezpRento", "DataRozpoczeciaUbezRentow", "KowWyrejestrRentow"},
        {"WnoszeOobjeciemUbezpChoro", "DataRozpoczeciaUbezChorob", "KowWyrejestrChorobow"},
        {"WnoszeOobjeciemUbezpWypad", "DataRozpoczeciaUbezWypadk", "KowWyrejestrWypadkow"},
        {"WnoszeOobjeciemUbezpZdrow", "DataRozpoczeciaUbezZdrowy", "KowWyrejestrZdrowotn"},
    };
    // Field 1 holds the insurance code, so the groups start at 2 and take three fields each: 2 to
    // 4, 5 to 7, 8 to 10, 11 to 13 and 14 to 16.
    int field = 2;
    for (const Insurance& i : insurances) {
        flag(Row, i.deregistered, wubd.field(field));
        date(Row, i.date, wubd.field(field + 1));
        // The table keeps 8 characters, the file the code's first 3.
        text(Row, i.code, wubd.field(field + 2));
        field += 3;
    }

    KeduBlock& wnou = blockOf(Doc, "WNOU");
    text(Row, "KodKontynuowaUbezpi", wnou.field(1));
    date(Row, "DataKontynuwaniaUBIn", wnou.field(2));
    fillingDate(Row, Doc, "OPL1");
}

void FillZCNA(const db::Dataset& Row, KeduRecord& Doc)
{
    familyDocument(Row, Doc);
}

void FillZCZA(const db::Dataset& Row, KeduRecord& Doc)
{
    familyDocument(Row, Doc);
}

void FillZCNAMember(const db::Dataset& Row, KeduBlock& Item)
{
    familyMember(Row, Item);
    // Continues where familyMember stops: eight address columns in fields 14 to 21. The ZCZA item
    // has no such part, which is the only difference between the two.
    texts(Row, Item, 14,
        {"AdresZamieszKodPocztowy", "AdresZamieszMiejscowosc", "AdresZamieszGmina",
            "AdresZamieszUlica", "AdresZamieszNrDomu", "AdresZamieszNrLok", "AdresZamieszNrTele",
            "AdresZamieszNrFax"});
}

void FillZCZAMember(const db::Dataset& Row, KeduBlock& Item)
{
    familyMember(Row, Item);
}

// ---- registrations of the payer ----

void FillZPA(const db::Dataset& Row, KeduRecord& Doc)
{
    payerRegistrationHead(Row, Doc);
    // The ZPA identifies the payer by these three texts in DAIP and does not call
    // payerIdentification; the ZFA does, because it needs the personal data in DIPL.
    texts(Row, blockOf(Doc, "DAIP"), 1, {"NIP", "REGON", "NazwaSkrocona"});

    KeduBlock& dapl = blockOf(Doc, "DAPL");
    text(Row, "NazwaPelna", dapl.field(1));
    flag(Row, "CzyjestjednBudzetowa", dapl.field(2));
    flag(Row, "CzyPozabudzetowa", dapl.field(3));
    text(Row, "NazwaOrganuZaloz", dapl.field(4));
    flag(Row, "CzyWpisDoRejestru", dapl.field(5));
    date(Row, "DataWpisuDoRejes", dapl.field(6));
    texts(Row, dapl, 7, {"NumerWpisuDoRej", "NazwaOrganurejestrow"});
    date(Row, "DataPowstaniaObowiazkuSkl", dapl.field(9));
    date(Row, "DataRozpoczeciaDzial", dapl.field(10));

    bankAccount(Row, Doc);

    // Not the same numbering as IDOP in the ZFA, which has the DataPowstaniaObowiazkuSkl date as
    // field 4 and this block's last flag as field 5. Here that date belongs to DAPL, field 9.
    KeduBlock& ido1 = blockOf(Doc, "IDO1");
    flag(Row, "CzyPosiadaStatusPrCh", ido1.field(1));
    date(Row, "DataOtrzymaPrCHIn", ido1.field(2));
    date(Row, "DataOtrzymaPrCHOut", ido1.field(3));
    flag(Row, "CzyAdresProwadzeniaJestIn", ido1.field(4));

    payerSeat(Row, blockOf(Doc, "ASZP"));
    payerCorrespondence(Row, Doc);
    accountingOffice(Row, Doc);
    attachments(Row, Doc);
}

void FillZFA(const db::Dataset& Row, KeduRecord& Doc)
{
    payerRegistrationHead(Row, Doc);
    payerIdentification(Row, Doc, PayerId::C);
    texts(Row, blockOf(Doc, "DEPL"), 1, {"ImieDrugie", "MiejsceUrodznia", "Obywatelstwo"});

    KeduBlock& ppdb = blockOf(Doc, "PPDB");
    texts(Row, ppdb, 1,
        {"KodRodzajuUprPozaRoln", "NumerUprawnieniaPozaRol", "NazwaOrganuWydajUprawnie"});
    date(Row, "DataWydaniaUprawninie", ppdb.field(4));
    date(Row, "DataRozpoczeciaDzial", ppdb.field(5));

    bankAccount(Row, Doc);

    KeduBlock& idop = blockOf(Doc, "IDOP");
    flag(Row, "CzyPosiadaStatusPrCh", idop.field(1));
    date(Row, "DataOtrzymaPrCHIn", idop.field(2));
    date(Row, "DataOtrzymaPrCHOut", idop.field(3));
    date(Row, "DataPowstaniaObowiazkuSkl", idop.field(4));
    flag(Row, "CzyAdresProwadzeniaJestIn", idop.field(5));

    // Seat and residence go to two blocks here, and ASZP receives the residence. Swapping the two
    // calls' blocks would still run but put each address under the other's heading.
    payerSeat(Row, blockOf(Doc, "ASPL"));
    payerResidence(Row, blockOf(Doc, "ASZP"));
    payerCorrespondence(Row, Doc);
    accountingOffice(Row, Doc);
    attachments(Row, Doc);
}

void FillZIPA(const db::Dataset&, KeduRecord&) { }

void FillZWPA(const db::Dataset&, KeduRecord&) { }

void FillZBA(const db::Dataset& Row, KeduRecord& Doc)
{
    payerListDocument(Row, Doc);
}

void FillZAA(const db::Dataset& Row, KeduRecord& Doc)
{
    payerListDocument(Row, Doc);
}

void FillZBAAccount(const db::Dataset& Row, KeduBlock& Item)
{
    number(Row, "TypZmianaKorekta", Item.field(1));
    text(Row, "NumerRachunkuBankowego", Item.field(2));
}

void FillZAAAddress(const db::Dataset& Row, KeduBlock& Item)
{
    number(Row, "TypZmianaKorekta", Item.field(1));
    // The seat columns again, but shifted by one because field 1 holds the change code, and
    // without the e-mail: eight columns in fields 2 to 9. payerSeat starts at field 1 and cannot
    // be reused.
    texts(Row, Item, 2,
        {"AdresSiedzibaKodPocztowy", "AdresSiedzibaMiejscowosc", "AdresSiedzibaGmina",
            "AdresSiedzibaUlica", "AdresSiedzibaNrDomu", "AdresSiedzibaNrLokalu",
            "AdresSiedzibaNrTele", "AdresSiedzibaNrFax"});
}

// ---- settlement reports ----

void FillRCA(const db::Dataset& Row, KeduRecord& Doc)
{
    // The reports share the whole document part; what sets RCA, RZA, RSA and RNA apart is in their
    // person builders.
    reportHeader(Row, Doc);
}

void FillRZA(const db::Dataset& Row, KeduRecord& Doc)
{
    reportHeader(Row, Doc);
}

void FillRSA(const db::Dataset& Row, KeduRecord& Doc)
{
    reportHeader(Row, Doc);
}

void FillRNA(const db::Dataset& Row, KeduRecord& Doc)
{
    reportHeader(Row, Doc);
}

void FillRCAPerson(const db::Dataset& Row, KeduBlock& Item)
{
    reportPersonIdentity(Row, Item);
    // Fills the one field between the two shared groups, which cover 1 to 5 and 7 to 25.
    text(Row, "CzyPrzekroczWymiar", Item.field(6));
    reportContributions(Row, Item);
}

void FillRNAPerson(const db::Dataset& Row, KeduBlock& Item)
{
    reportPersonIdentity(Row, Item);
    reportContributions(Row, Item);
    count(Row, "IloscDniPrzepracowanych", Item.field(26));
    count(Row, "IloscDniPracy", Item.field(27));
    // Ten groups of four fields: code, start, end and amount. Group 1 takes fields 28 to 31, group
    // 2 starts at 28 + 4 × 1 = 32, and group 10 ends at field 67.
    for (int n = 1; n <= 10; ++n) {
        const int field = 28 + 4 * (n - 1);
        const QByteArray suffix = QByteArray::number(n);
        // The column name is built in a temporary that lives only until the end of the statement.
        // Keeping the QLatin1String in a variable would leave it pointing at freed text; the Field
        // reference is what may be kept.
        const db::Field& amountField = Row.fieldByName(QLatin1String("KwotaWynagrodz_" + suffix));
        FillFieldUpper(Row.fieldByName(QLatin1String("KodSkladnikaWyn_" + suffix)).asString(),
            Item.field(field));
        FillFieldDate(Row.fieldByName(QLatin1String("DataOd_" + suffix)), Item.field(field + 1));
        FillFieldDate(Row.fieldByName(QLatin1String("DataDo_" + suffix)), Item.field(field + 2));
        // Only the amount depends on being non-zero. Code and dates of the same group are written
        // either way.
        if (!amountField.asCurrency().isZero())
            FillFieldAmount(Item.field(field + 3), amountField.asCurrency());
    }
}

void FillRZAPerson(const db::Dataset& Row, KeduBlock& Item)
{
    reportPersonIdentity(Row, Item);
    amount(Row, "PodstawaZdrowot", Item.field(6));
    amount(Row, "SkladUbZdrow", Item.field(7));
}

void FillRSAPerson(const db::Dataset& Row, KeduBlock& Item)
{
    reportPersonIdentity(Row, Item);
    text(Row, "KodSwiadczenia", Item.field(6));
    // The benefit period is two separate fields of day and month here, not one period field as in
    // the registrations.
    dayMonth(Row, "OkresSwiadzczOd", Item.field(7));
    dayMonth(Row, "OkresSwiadzczDo", Item.field(8));
    count(Row, "LiczbaDniZasilk", Item.field(9));
    text(Row, "KodChorobt", Item.field(10));
    amount(Row, "KwotaSwiadczenia", Item.field(11));
}

// The returned function fills the document's own blocks from one row; the caller pairs it with
// keduItemBuilder for the repeated items. The switch has no default, so a compiler that checks
// enum switches can report a kind added without a case.
KeduDocBuilder keduDocBuilder(TKeduDocKind kind)
{
    switch (kind) {
    case TKeduDocKind::ZUA:
        return &FillZUA;
    case TKeduDocKind::ZZA:
        return &FillZZA;
    case TKeduDocKind::ZCNA:
        return &FillZCNA;
    case TKeduDocKind::ZCZA:
        return &FillZCZA;
    case TKeduDocKind::ZWUA:
        return &FillZWUA;
    case TKeduDocKind::ZPA:
        return &FillZPA;
    case TKeduDocKind::ZFA:
        return &FillZFA;
    case TKeduDocKind::ZIPA:
        return &FillZIPA;
    case TKeduDocKind::ZWPA:
        return &FillZWPA;
    case TKeduDocKind::ZBA:
        return &FillZBA;
    case TKeduDocKind::ZAA:
        return &FillZAA;
    case TKeduDocKind::RCA:
        return &FillRCA;
    case TKeduDocKind::RNA:
        return &FillRNA;
    case TKeduDocKind::RZA:
        return &FillRZA;
    case TKeduDocKind::RSA:
        return &FillRSA;
    case TKeduDocKind::DRA:
        break;
    }
    // The DRA ends here because FillDRA needs a session, the firm and the options and does not fit
    // the KeduDocBuilder signature. A value outside the enum ends here too.
    throw std::logic_error("no row builder for the DRA");
}

// Returns null for kinds without a builder for repeated items, so the result has to be tested
// before it is called. The DRA gives null here, whereas keduDocBuilder throws for it.
KeduItemBuilder keduItemBuilder(TKeduDocKind kind)
{
    switch (kind) {
    case TKeduDocKind::ZCNA:
        return &FillZCNAMember;
    case TKeduDocKind::ZCZA:
        return &FillZCZAMember;
    case TKeduDocKind::ZBA:
        return &FillZBAAccount;
    case TKeduDocKind::ZAA:
        return &FillZAAAddress;
    case TKeduDocKind::RCA:
        return &FillRCAPerson;
    case TKeduDocKind::RNA:
        return &FillRNAPerson;
    case TKeduDocKind::RZA:
        return &FillRZAPerson;
    case TKeduDocKind::RSA:
        return &FillRSAPerson;
    default:
        return nullptr;
    }
}

// ---- the DRA ----

int GetOwnerFPRate(db::Session& Session, int IdZus)
{
    db::QueryDataset q(QStringLiteral("qrySkladkiZUS"));
    q.setSession(&Session);
    q.setSql(QStringLiteral("SELECT StopaFP FROM \"d0012Y&D\" WHERE Id = :aId"));
    q.setParam(QStringLiteral("aId"), IdZus);
    q.open();
    // An owner whose IdZus has no row in the table raises an error, which ends the whole DRA:
    // counting the rate as 0 would give a sum that is too low without any sign of it.
    if (q.eof())
        RaiseError(OwnerRateMissing);
    // The rate is stored as a double, so the product can fall just beside the whole number;
    // rounding instead of cutting off keeps 2.45 at 24500. addOwnerFP expects exactly this scale.
    return static_cast<int>(RoundHalfEven(static_cast<long double>(q.field(0).asFloat()) * 10000));
}

KeduDraSums KeduDraMonthSums(db::Session& Session, int Year, int Month)
{
    KeduDraSums sums;
    // The day range is half open: from the first of the month up to, but not including, the first
    // of the next. For December, addMonths(1) moves on to January of the following year.
    const QDate first(Year, Month, 1);

    db::QueryDataset qryEtaty(QStringLiteral("qryEtaty"));
    qryEtaty.setSession(&Session);
    qryEtaty.setFolder(FirmDbPath);
    qryEtaty.setSql(PayrollSumsSql);
    qryEtaty.setParam(QStringLiteral("aDataMin"), first);
    qryEtaty.setParam(QStringLiteral("aDataMax"), first.addMonths(1));
    // The query yields two rows, one for the payroll and one for the FRach_YD.db bills, as each
    // half is a SUM without grouping. Both are added in raw units; for the bills the third column
    // is a constant 0.
    for (qryEtaty.open(); !qryEtaty.eof(); qryEtaty.next()) {
        sums.FP += rawSum(qryEtaty, 0);
        sums.FG += rawSum(qryEtaty, 1);
        sums.ZD += rawSum(qryEtaty, 2);
    }

    db::QueryDataset owners(QStringLiteral("qryWlasciciele"));
    owners.setSession(&Session);
    owners.setFolder(FirmDbPath);
    owners.setSql(OwnerRowsSql);
    // Owner rows are chosen by their own year and month, while the payroll is chosen by the issue
    // date of its list. The two can therefore cover different months of work.
    owners.setParam(QStringLiteral("aRok"), Year);
    owners.setParam(QStringLiteral("aMiesiac"), Month);
    // Must follow the payroll loop: the rounding in addOwnerFP also takes in the fraction of a
    // grosz left by the payroll sum. Owners add to FP alone; FG and ZD stay as the first query
    // gave them. Without owners FP is not rounded here.
    for (owners.open(); !owners.eof(); owners.next()) {
        const int rate = GetOwnerFPRate(Session, owners.field(2).asInteger());
        sums.FP = addOwnerFP(sums.FP, owners.field(1).asCurrency(), rate);
    }
    return sums;
}

// The rates come back in hundredths of a percent, 167 for 1.67 %, without duplicates and with the
// largest base first. Callers rely on the first entry being the main rate. The list is empty when
// no title of the month has an accident base.
QList<int> KeduDraAccidentRates(db::Session& Session, int Year, int Month)
{
    const QDate first(Year, Month, 1);
    db::QueryDataset rates(QStringLiteral("qryStopyWypadkowe"));
    rates.setSession(&Session);
    rates.setFolder(FirmDbPath);
    rates.setSql(AccidentRatesSql);
    rates.setParam(QStringLiteral("aDataMin"), first);
    rates.setParam(QStringLiteral("aDataMax"), first.addMonths(1));
    QList<int> result;
    for (rates.open(); !rates.eof(); rates.next())
        result << rates.field(0).asInteger();
    return result;
}

void FillDRA(db::Session& Session, const QvFirmData& Firm, const FirmOptions& Options, int Year,
    int Month, const QDate& Today, KeduRecord& Doc, QStringList* Warnings)
{
    // Runs before the first write, so an error raised here would leave Doc as it was passed in.
    SprawdzWartosciRoku(Session, Year, WartosciDokumentuZUS);
    KeduBlock& dadra = blockOf(Doc, "DADRA");
    // An empty option leaves field 1 untouched; of a longer text only the first character is used.
    if (!Options.edtKodPrzekazaniaDRA.isEmpty())
        FillFieldUpper(Options.edtKodPrzekazaniaDRA.left(1), dadra.field(1));
    // Month and year are padded with zeros to two and four digits, so the field has a fixed
    // length: March 2024 gives "01032024".
    dadra.field(2).write(QStringLiteral("01%1%2")
                             .arg(Month, 2, 10, QLatin1Char('0'))
                             .arg(Year, 4, 10, QLatin1Char('0')));

    // Same field order as DIPL in the reports, but filled from the firm's data instead of a row,
    // hence the direct calls. Field 4 follows the same rule too: "1" or untouched.
    KeduBlock& dipl = blockOf(Doc, "DIPL");
    FillFieldUpper(OnlyDigits(Firm.NIP), dipl.field(1));
    FillFieldUpper(Firm.REGON, dipl.field(2));
    FillFieldUpper(Firm.PESEL, dipl.field(3));
    if (Firm.Rodzaj == 1)
        dipl.field(4).write(u"1");
    FillFieldUpper(OnlyDigitsAndUpperLetters(Firm.SeriaDokumentu), dipl.field(5));
    FillFieldUpper(Firm.NazwaSkrocona, dipl.field(6));
    FillFieldUpper(Firm.Nazwisko, dipl.field(7));
    FillFieldUpper(Firm.ImiePierwsze, dipl.field(8));
    FillFieldDateValue(dipl.field(9), Firm.DataUrodzenia);

    KeduBlock& inn7 = blockOf(Doc, "INN7");
    FillFieldNumber(inn7.field(3), Options.RxSpnEd_DRAIII03, 1);
    const QList<int> rates = KeduDraAccidentRates(Session, Year, Month);
    // Without an accident base in the month the rate comes from the options, as text. "1.67" has
    // the raw value 16700, and dividing by 100 gives 167, the same hundredths of a percent that
    // the query returns.
    if (rates.isEmpty()) {
        const sys::Currency accidentRate = sys::parseCurrency(Options.edtWypadkowe);
        FillFieldNumber(inn7.field(4), RoundHalfEven(accidentRate.raw() / 100.0L), 4);
    } else {
        FillFieldNumber(inn7.field(4), rates.front(), 4);
    }
    // The declaration has room for one rate, so several in a month are only reported, not refused.
    // Warnings may be null; the field is filled in the same way and the message is dropped.
    if (rates.size() > 1 && Warnings) {
        QStringList shown;
        // Turns the hundredths back into percent for the message, in the order of the query. The
        // first one shown is thus the rate already written to field 4.
        for (int rate : rates)
            shown << sys::formatFloat(rate / 100.0, QStringLiteral("0.00")) + QStringLiteral(" %");
        *Warnings << QStringLiteral("Składki miesiąca %1/%2 obliczono według różnych stóp "
                                    "ubezpieczenia wypadkowego (%3). Deklaracja DRA podaje stopę "
                                    "%4; sprawdź stopy w zestawach składek ZUS pracowników i "
                                    "umów.")
                         .arg(Month, 2, 10, QLatin1Char('0'))
                         .arg(Year)
                         .arg(shown.join(QStringLiteral(", ")), shown.front());
    }

    // Can raise an error for an owner without a rate, at a point where several blocks are already
    // filled and a warning may have been added. Doc is complete only after a normal return.
    const KeduDraSums sums = KeduDraMonthSums(Session, Year, Month);
    FillFieldAmount(blockOf(Doc, "ZWDRA").field(4), sums.ZD);
    KeduBlock& zdrav = blockOf(Doc, "ZDRAV");
    FillFieldAmount(zdrav.field(1), sums.FP);
    FillFieldAmount(zdrav.field(2), sums.FG);
    // Writes an explicit zero amount; leaving the line out would leave the field blank instead.
    FillFieldAmount(zdrav.field(3), sys::Currency());

    // The day is passed in by the caller and not read from the clock, so the same arguments and
    // data give the same record.
    FillFieldDateValue(blockOf(Doc, "OPLS").field(2), Today);
}
