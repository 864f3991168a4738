/*
 * Tests that turn table rows into KEDU records, block by block and field by field. A test inserts
 * a row, has a dataset stand on it, hands both the dataset and an empty KeduRecord to a builder,
 * and compares the fixed-width field texts that come out. The DRA tests differ: FillDRA gets a
 * session, a payer, options and a month, and gathers its sums from several tables itself. The last
 * test sends the records on through the writer, whose start, document and finish calls must come
 * in that order, and checks the text against the schema.
 */
#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "common/firmoptions.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/sandbox.h"
#include "tests/zus/keduschema.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/kedurecords.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kedu;

namespace {

// Decodes the literal as UTF-8, so that a two-byte letter such as ś becomes one character and
// compares equal to what a field holds.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// "BLOCK.n=text" for every field of a block that is not all spaces, the
// text's trailing spaces cut; a repeated block is named "BLOCK#i".
QStringList filled(const KeduBlock& block, const QString& label)
{
    QStringList out;
    // Field numbers count from 1, as fieldText() takes them, while the offsets of a block
    // definition count from 0: field 14 starts at offsets[13].
    for (std::size_t i = 1; i <= block.def().fields.size(); ++i) {
        QString t = block.fieldText(static_cast<int>(i));
        // Only trailing padding goes. Leading and inner spaces stay in the text, so a value
        // written too far to the right still fails the comparison.
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        if (!t.isEmpty())
            out << QStringLiteral("%1.%2=%3").arg(label).arg(i).arg(t);
    }
    return out;
}

// Lists the document's own blocks first and its items after them. The number behind "#" runs over
// the items in their order, so the first item gives names like "DOCRA#1.10". A test that fills
// only an item sees only that item's fields, because the untouched blocks are blank and drop out.
QStringList filled(const KeduRecord& doc)
{
    QStringList out;
    for (const KeduBlock& block : doc.blocks())
        out << filled(block, QLatin1String(block.def().name));
    int n = 0;
    for (const KeduBlock& item : doc.items())
        out << filled(item, QStringLiteral("%1#%2").arg(item.def().name).arg(++n));
    return out;
}

// Returns the field at its full width, padding included. Tests of blank fields compare the exact
// run of spaces; tests of shorter texts trim the result first.
QString field(const KeduRecord& doc, const char* block, int number)
{
    return doc.block(QLatin1String(block)).fieldText(number);
}

// A firm with the three ZUS tables; rows are put in by column name and read
// back through a table dataset, as the export reads them.
class KeduRecordsTest : public ::testing::Test {
protected:
    // Built before the constructor body runs, which needs its session and dictionary to write the
    // legal values of 2018.
    test::SessionFirm firm{2018, 3, 0};

    // The DRA refuses a month whose year lacks its legal values.
    KeduRecordsTest() { test::makeYearValues(firm.session(), firm.dictionary(), 2018, 2018); }

    // Inserts one row and returns a dataset standing on it. The reference stays good for the rest
    // of the test, because the dataset lives on the heap and the fixture owns it; that is why
    // calls such as FillRCA(row(...), rca) need no variable.
    db::TableDataset& row(const QString& table, const QVariantMap& values)
    {
        const qint64 id = test::insertRow(firm.session(), firm.firm(), table, values);
        auto ds = std::make_unique<db::TableDataset>();
        ds->setSession(&firm.session());
        ds->setFolder(firm.firm());
        ds->setTableName(table);
        ds->open();
        // The builders read the current row, and a test may put several rows into one table, so
        // the cursor must be moved to the new one. The check is EXPECT and not ASSERT because a
        // fatal assertion can only stand in a function returning void.
        EXPECT_TRUE(ds->locate(QStringLiteral("ID_KEY"), id));
        return *datasets.emplace_back(std::move(ds));
    }

    // Every column of `table` filled: texts with their name cut to the
    // column's width (lower case, so that the upper-casing shows), integers
    // 1, dates 5 March 2018, flags on, money 12.34.
    QVariantMap fullRow(const QString& table, int code)
    {
        const db::TableDef* def = programCatalogue().find(table);
        QVariantMap values;
        for (const db::ColumnDef& c : def->columns()) {
            switch (c.type) {
            case db::FieldType::String:
                // The cut keeps the value within the column. The expected texts further down are
                // these names in upper case, which shows which column a field was taken from.
                values.insert(c.name, c.name.toLower().left(c.size));
                break;
            case db::FieldType::Integer:
            case db::FieldType::SmallInt:
                values.insert(c.name, 1);
                break;
            case db::FieldType::Date:
                values.insert(c.name, QDate(2018, 3, 5));
                break;
            case db::FieldType::Boolean:
                values.insert(c.name, true);
                break;
            case db::FieldType::Money:
                // Amounts come out in grosze without a separator and zero-padded: 12.34 in the
                // nine-digit DODU.2 reads "000001234".
                values.insert(c.name, 12.34);
                break;
            default:
                // Columns of other types get no entry in the map, so the insert gives them no
                // value.
                break;
            }
        }
        // The key is left to the insert, whose returned id row() uses to find the record again.
        values.remove(QStringLiteral("ID_KEY"));
        // Replaces the 1 that the integer case has just stored here, so this must come after the
        // loop.
        values.insert(QStringLiteral("TypDeklaracji"), code);
        return values;
    }

    // Declared after `firm`, and so destroyed before it: the datasets hold a pointer to its
    // session. Growing the vector moves only the pointers, not the datasets that callers hold by
    // reference.
    std::vector<std::unique_ptr<db::TableDataset>> datasets;
};

// The case tables point to these three strings, and FullRowsMakeAValidFile tells the tables apart
// by address, so each must stay a single named object.
const QString Insured = QStringLiteral("f0020Y&D");
const QString Payer = QStringLiteral("f0021Y&D");
const QString Reports = QStringLiteral("f0022Y&D");

} // namespace

// A row of nothing but its code: every field blank, apart from the number
// forms, which write "0", the working time, which writes "000000", and the
// report counts, which write "00".
TEST_F(KeduRecordsTest, EveryBuilderOnANullRow)
{
    // One line of the table: the builder to run, the table and declaration code of its row, and
    // the complete list filled() must give.
    struct Case {
        TKeduDocKind kind;
        const QString* table;
        int code;
        QStringList expected;
    };
    // DOWP.1 is two three-digit numbers side by side, hence six zeros when both are null; 1 and 1
    // give "001001" in the full ZUA. An empty list means that the document stays all spaces.
    const Case cases[] = {
        {TKeduDocKind::ZUA, &Insured, 1, {"DOWP.1=000000"}},
        {TKeduDocKind::ZZA, &Insured, 2, {}},
        {TKeduDocKind::ZWUA, &Insured, 6, {}},
        {TKeduDocKind::ZCNA, &Insured, 4, {}},
        {TKeduDocKind::ZCZA, &Insured, 5, {}},
        {TKeduDocKind::ZPA, &Payer, 11, {"DOZPF.2=0", "OPL2.1=0", "OPL2.2=0"}},
        {TKeduDocKind::ZFA, &Payer, 12, {"DOZPF.2=0", "DIPL.4=0", "OPL2.1=0", "OPL2.2=0"}},
        {TKeduDocKind::ZIPA, &Payer, 13, {}},
        {TKeduDocKind::ZWPA, &Payer, 14, {}},
        {TKeduDocKind::ZBA, &Payer, 15, {"DIPL.4=0"}},
        {TKeduDocKind::ZAA, &Payer, 16, {"DIPL.4=0"}},
        {TKeduDocKind::RCA, &Reports, 21, {}},
        {TKeduDocKind::RNA, &Reports, 22, {}},
        {TKeduDocKind::RZA, &Reports, 23, {}},
        {TKeduDocKind::RSA, &Reports, 24, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keduDocLayout(c.kind).code);
        // Only the declaration code is given, so whatever else the builder reads comes from a
        // column that was given no value.
        db::TableDataset& ds = row(*c.table, {{QStringLiteral("TypDeklaracji"), c.code}});
        KeduRecord doc(c.kind);
        // The builder is looked up by kind instead of being called by name, so a wrong entry in
        // that lookup fails here too.
        keduDocBuilder(c.kind)(ds, doc);
        EXPECT_EQ(filled(doc), c.expected);
    }

    struct ItemCase {
        TKeduDocKind kind;
        const QString* table;
        int code;
        QStringList expected;
    };
    // In these cases the code of an item row is the code of its document plus 40: ZCNA is 4 and
    // its member 44, RSA is 24 and its person 64.
    const ItemCase items[] = {
        {TKeduDocKind::ZCNA, &Insured, 44, {"DOCRA#1.1=0", "DOCRA#1.10=0", "DOCRA#1.13=0"}},
        {TKeduDocKind::ZCZA, &Insured, 45, {"DOCRBA#1.1=0", "DOCRBA#1.10=0", "DOCRBA#1.13=0"}},
        {TKeduDocKind::ZBA, &Payer, 55, {"IORB#1.1=0"}},
        {TKeduDocKind::ZAA, &Payer, 56, {"APDG#1.1=0"}},
        {TKeduDocKind::RCA, &Reports, 61,
            {"DDORCA#1.7=000000", "DDORCA#1.8=00000000", "DDORCA#1.9=00000000",
                "DDORCA#1.10=00000000", "DDORCA#1.11=0000000", "DDORCA#1.12=0000000",
                "DDORCA#1.13=0000000", "DDORCA#1.14=0000000", "DDORCA#1.15=0000000",
                "DDORCA#1.16=0000000", "DDORCA#1.17=0000000", "DDORCA#1.18=0000000",
                "DDORCA#1.19=00000000"}},
        {TKeduDocKind::RZA, &Reports, 63, {"DDORZA#1.6=00000000", "DDORZA#1.7=0000000"}},
        {TKeduDocKind::RSA, &Reports, 64, {"DDORSA#1.9=00", "DDORSA#1.11=0000000"}},
    };
    for (const ItemCase& c : items) {
        SCOPED_TRACE(c.code);
        db::TableDataset& ds = row(*c.table, {{QStringLiteral("TypDeklaracji"), c.code}});
        KeduRecord doc(c.kind);
        // The item is filled in place inside the document. The document builder is not run, so
        // DIPL.4 of a ZBA, which would show "0", is absent from the expected list.
        keduItemBuilder(c.kind)(ds, doc.addItem());
        EXPECT_EQ(filled(doc), c.expected);
    }

    // An RNA person: the contributions as in the RCA, no field 6, the day counts "00".
    db::TableDataset& rna = row(Reports, {{QStringLiteral("TypDeklaracji"), 62}});
    KeduRecord doc(TKeduDocKind::RNA);
    FillRNAPerson(rna, doc.addItem());
    const QStringList rnaFields = filled(doc);
    // Fifteen is the thirteen zero-filled fields of an RCA person, 7 to 19 in the list above, plus
    // the two day counts 26 and 27.
    EXPECT_EQ(rnaFields.size(), 15) << rnaFields.join(u' ').toStdString();
    EXPECT_TRUE(rnaFields.contains(QStringLiteral("DDORNA#1.26=00")));
    EXPECT_TRUE(rnaFields.contains(QStringLiteral("DDORNA#1.27=00")));
    EXPECT_FALSE(rnaFields.contains(QStringLiteral("DDORNA#1.6=")));
}

// Compares the whole list at once, so a missing field, a field too many and a value in the wrong
// place all fail. A column that is renamed, or whose width changes, may need its expected text
// changed as well.
TEST_F(KeduRecordsTest, AFullZuaTakesEveryColumnToItsField)
{
    db::TableDataset& ds = row(Insured, fullRow(Insured, 1));
    KeduRecord doc(TKeduDocKind::ZUA);
    FillZUA(ds, doc);
    // The forms a value can take: a flag is "X", a date is day, month and year as in "05032018",
    // and a period is two dates run together in sixteen characters. The integer 1 is "1" in DAU.3
    // but "01" in the two-digit IODZ.1. Texts are cut to fit, as SeriaDokumentu to the nine
    // characters "SERIADOKU".
    const QStringList expected{"DOZUA.1=X", "DOZUA.2=X", "DOZUA.3=1", "DIPL.1=NIP", "DIPL.2=REGON",
        "DIPL.3=PESEL", "DIPL.4=1", "DIPL.5=SERIADOKU", "DIPL.6=NAZWASKROCONA", "DIPL.7=NAZWISKO",
        "DIPL.8=IMIEPIERWSZE", "DIPL.9=05032018", "DAU.1=PESELUB", "DAU.2=NIPUB", "DAU.3=1",
        "DAU.4=SERIAINUM", "DAU.5=NAZWISKOUB", "DAU.6=IMIEUB", "DAU.7=05032018",
        "DEOZ.1=IMIEDRUGIE", "DEOZ.2=NAZWISKORODOWE", "DEOZ.3=OBYWATELSTWO", "DEOZ.4=P", "DEOZ.5=X",
        "DEOZ.6=X", "TYUB.1=KODUBE", "TYUB.2=0503201805032018", "DOWP.1=001001", "DOWP.2=05032018",
        "DOWP.3=X", "DOWP.4=X", "DOWP.5=X", "DOWP.6=X", "DOOU.1=05032018", "DOBU.1=X",
        "DOBU.2=05032018", "DOBU.3=X", "DOBU.4=05032018", "DOBU.5=X", "DOBU.6=05032018",
        "DODU.1=05032018", "DODU.2=000001234", "IODZ.1=01", "IODZ.2=X", "IODZ.3=01",
        "IODZ.4=0503201805032018", "IODZ.5=KODWYKO", "IODZ.6=KODSTA", "IODZ.7=0503201805032018",
        "IODZ.8=01", "IODZ.9=KODPRACYW", "IODZ.10=0503201805032018", "DOKC.1=KOD",
        "DOKC.2=NAZWAKCH", "DOKC.3=05032018", "AZMO.1=ADRES", "AZMO.2=ADRESZAMELDOWMIEJSCOWOSC",
        "AZMO.3=ADRESZAMELDOWGMINA", "AZMO.4=ADRESZAMELDOWULICA", "AZMO.5=ADRESZA",
        "AZMO.6=ADRESZA", "AZMO.7=ADRESZAMELDO", "AZMO.8=ADRESZAMELDO", "ADZA.1=ADRES",
        "ADZA.2=ADRESZAMIESZMIEJSCOWOSC", "ADZA.3=ADRESZAMIESZGMINA", "ADZA.4=ADRESZAMIESZULICA",
        "ADZA.5=ADRESZA", "ADZA.6=ADRESZA", "ADZA.7=ADRESZAMIESZ", "ADZA.8=ADRESZAMIESZ",
        "ADKB.1=ADRES", "ADKB.2=ADRESKORENSPONMIEJSCOWOSC", "ADKB.3=ADRESKORENSPONULICA",
        "ADKB.4=ADRESKO", "ADKB.5=ADRESKO", "ADKB.6=ADRES", "ADKB.7=ADRESKORENSP",
        "ADKB.8=ADRESKORENSP", "ADKB.9=ADRESKORENSPONEMAIL", "OPL1.1=05032018"};
    EXPECT_EQ(filled(doc), expected);
}

// Checks chosen fields of the payer documents, mainly those where neighbouring blocks could be
// mixed up, since several address blocks have the same kind of content and differ only in the
// column group they read.
TEST_F(KeduRecordsTest, FullPayerRegistrationsAndTheirItems)
{
    // ZPA: the payer in DAIP, the seat, correspondence and office blocks.
    {
        db::TableDataset& ds = row(Payer, fullRow(Payer, 11));
        KeduRecord doc(TKeduDocKind::ZPA);
        FillZPA(ds, doc);
        EXPECT_EQ(filled(doc.block(QStringLiteral("DAIP")), QStringLiteral("DAIP")),
            QStringList({"DAIP.1=NIP", "DAIP.2=REGON", "DAIP.3=NAZWASKROCONA"}));
        // The text is padded to the width of the field, so it is trimmed; a date such as the one
        // in field 10 fills its field and is compared as it is.
        EXPECT_EQ(field(doc, "DAPL", 8).trimmed(), QStringLiteral("NAZWAORGANUREJESTROW"));
        EXPECT_EQ(field(doc, "DAPL", 10), QStringLiteral("05032018"));
        EXPECT_EQ(field(doc, "DORB", 2), QStringLiteral("X"));
        EXPECT_EQ(field(doc, "IDO1", 3), QStringLiteral("05032018"));
        EXPECT_EQ(field(doc, "ASZP", 9).trimmed(), QStringLiteral("ADRESSIEDZIBAEMAIL"));
        // The order is not that of ADKB in the ZUA: the text cut to five characters stands in
        // field 7 here, and in field 6 there.
        EXPECT_EQ(field(doc, "ADKP", 6).trimmed(), QStringLiteral("ADRESKORENSP"));
        EXPECT_EQ(field(doc, "ADKP", 7), QStringLiteral("ADRES"));
        EXPECT_EQ(filled(doc.block(QStringLiteral("DOBR")), QStringLiteral("DOBR")),
            QStringList(
                {"DOBR.1=BIURORACHN", "DOBR.2=BIURORACHREGON", "DOBR.3=BIURORACHNAZWASKRUCONA"}));
        EXPECT_EQ(filled(doc.block(QStringLiteral("OPL2")), QStringLiteral("OPL2")),
            QStringList({"OPL2.1=1", "OPL2.2=1", "OPL2.3=05032018"}));
    }
    // ZFA: the seat first (ASPL), then the residence (ASZP).
    {
        db::TableDataset& ds = row(Payer, fullRow(Payer, 12));
        KeduRecord doc(TKeduDocKind::ZFA);
        FillZFA(ds, doc);
        EXPECT_EQ(field(doc, "DIPL", 2).trimmed(), QStringLiteral("REGON"));
        EXPECT_EQ(field(doc, "DEPL", 2).trimmed(), QStringLiteral("MIEJSCEURODZNIA"));
        EXPECT_EQ(field(doc, "PPDB", 1), QStringLiteral("KO"));
        EXPECT_EQ(field(doc, "IDOP", 4), QStringLiteral("05032018"));
        EXPECT_EQ(field(doc, "ASPL", 2).trimmed(), QStringLiteral("ADRESSIEDZIBAMIEJSCOWOSC"));
        EXPECT_EQ(field(doc, "ASZP", 2).trimmed(), QStringLiteral("ADRESZAMIESZMIEJSCOWOSC"));
    }
    // ZIPA and ZWPA are written all spaces, whatever the row holds.
    for (const auto& [kind, code] :
        {std::pair{TKeduDocKind::ZIPA, 13}, std::pair{TKeduDocKind::ZWPA, 14}}) {
        // The row is filled on purpose. With an empty row a blank document would prove nothing, as
        // null columns mostly give blanks anyway.
        db::TableDataset& ds = row(Payer, fullRow(Payer, code));
        KeduRecord doc(kind);
        keduDocBuilder(kind)(ds, doc);
        EXPECT_EQ(filled(doc), QStringList());
    }
    {
        db::TableDataset& ds = row(Payer, fullRow(Payer, 55));
        KeduRecord doc(TKeduDocKind::ZBA);
        // Only the account item is built, so the list has no DIPL fields although the row has
        // values for them.
        FillZBAAccount(ds, doc.addItem());
        EXPECT_EQ(filled(doc), QStringList({"IORB#1.1=1", "IORB#1.2=NUMERRACHUNKUBANKOWEGO"}));
    }
    {
        db::TableDataset& ds = row(Payer, fullRow(Payer, 56));
        KeduRecord doc(TKeduDocKind::ZAA);
        FillZAAAddress(ds, doc.addItem());
        const QStringList f = filled(doc);
        // Fatal, because the lines below index the list up to 8. With fields 1 to 9 all present,
        // entry f[n] is field n + 1.
        ASSERT_EQ(f.size(), 9);
        EXPECT_EQ(f[0], QStringLiteral("APDG#1.1=1"));
        EXPECT_EQ(f[3], QStringLiteral("APDG#1.4=ADRESSIEDZIBAGMINA"));
        EXPECT_EQ(f[8], QStringLiteral("APDG#1.9=ADRESSIEDZIB"));
    }
}

TEST_F(KeduRecordsTest, TheEdgeCasesOfTheRegistrations)
{
    // One set of values is shared by the documents below and altered between them, so the order of
    // the steps matters. TypDokumentu is left out: the row has a series but no document kind. The
    // first contribution is a stored 0, which is not the same as null.
    QVariantMap values{{QStringLiteral("SeriaDokumentu"), QStringLiteral("AB123")},
        {QStringLiteral("SeriaiNumerUb"), QStringLiteral("CD456")},
        {QStringLiteral("KwotaPierwszejSkladki"), 0.0}, {QStringLiteral("KodPokrewienstwa"), 1},
        {QStringLiteral("TypZmianaKorekta"), 3}, {QStringLiteral("NazwiskoUB"), u("gęślą jaźń")},
        {QStringLiteral("OkresNiezdolnosciIn"), QDate(2018, 3, 1)},
        {QStringLiteral("KowWyrejestrEmeryt"), QStringLiteral("10012345")},
        {QStringLiteral("AdresZamieszMiejscowosc"), QStringLiteral("Gdzieś")}};

    // Without a document kind the ZUA drops the series, the ZZA keeps it.
    values.insert(QStringLiteral("TypDeklaracji"), 1);
    db::TableDataset& zuaRow = row(Insured, values);
    KeduRecord zua(TKeduDocKind::ZUA);
    FillZUA(zuaRow, zua);
    // A blank one-character field; the kind was not given, and with it goes the series in the next
    // field, nine spaces instead of "AB123".
    EXPECT_EQ(field(zua, "DIPL", 4), QStringLiteral(" "));
    EXPECT_EQ(field(zua, "DIPL", 5), QStringLiteral("         "));
    EXPECT_EQ(field(zua, "DAU", 4), QStringLiteral("         "));
    // A stored zero is written out by the ZUA. A null leaves the same field blank, as the null-row
    // test shows by not listing DODU.2.
    EXPECT_EQ(field(zua, "DODU", 2), QStringLiteral("000000000"));
    EXPECT_EQ(field(zua, "IODZ", 1), QStringLiteral("01"));
    // TypZmianaKorekta is 3 here and gives a blank. The value 1 is written in the full ZUA, and 2
    // further down.
    EXPECT_EQ(field(zua, "DOZUA", 3), QStringLiteral(" "));
    // Only the first day of the period is known, so the second date is eight spaces and the field
    // keeps its sixteen characters.
    EXPECT_EQ(field(zua, "IODZ", 4), QStringLiteral("01032018        "));
    // Polish letters are upper-cased too, one for one.
    EXPECT_EQ(field(zua, "DAU", 5).trimmed(), u("GĘŚLĄ JAŹŃ"));

    values.insert(QStringLiteral("TypDeklaracji"), 2);
    db::TableDataset& zzaRow = row(Insured, values);
    KeduRecord zza(TKeduDocKind::ZZA);
    FillZZA(zzaRow, zza);
    EXPECT_EQ(field(zza, "DIPL", 4), QStringLiteral(" "));
    EXPECT_EQ(field(zza, "DIPL", 5).trimmed(), QStringLiteral("AB123"));
    EXPECT_EQ(field(zza, "DAU", 4).trimmed(), QStringLiteral("CD456"));
    EXPECT_EQ(field(zza, "DODU", 2), QStringLiteral("         ")); // zero leaves it blank
    EXPECT_EQ(field(zza, "DOZZA", 2), QStringLiteral(" "));

    // From here on the amount is not zero and the correction type is 2, the values for which the
    // two documents agree.
    values.insert(QStringLiteral("KwotaPierwszejSkladki"), 12.34);
    values.insert(QStringLiteral("TypZmianaKorekta"), 2);
    // One row serves both builders. Its TypDeklaracji is still 2, the code of the ZZA, and the ZUA
    // builder fills from it all the same; the kind comes from the loop.
    db::TableDataset& paid = row(Insured, values);
    for (TKeduDocKind kind : {TKeduDocKind::ZUA, TKeduDocKind::ZZA}) {
        KeduRecord doc(kind);
        keduDocBuilder(kind)(paid, doc);
        EXPECT_EQ(field(doc, "DODU", 2), QStringLiteral("000001234"));
        // The first block of the layout is the document's head, DOZUA or DOZZA. The correction
        // type is field 3 in one and field 2 in the other.
        EXPECT_EQ(
            doc.block(doc.layout().blocks.front()).fieldText(kind == TKeduDocKind::ZUA ? 3 : 2),
            QStringLiteral("2"));
    }

    values.insert(QStringLiteral("TypDeklaracji"), 6);
    db::TableDataset& zwuaRow = row(Insured, values);
    KeduRecord zwua(TKeduDocKind::ZWUA);
    FillZWUA(zwuaRow, zwua);
    EXPECT_EQ(field(zwua, "WUBD", 4), QStringLiteral("100")); // 3 of the 8 characters

    // The kinship code as one digit in a family member; a ZCZA member has no address.
    values.insert(QStringLiteral("TypDeklaracji"), 44);
    db::TableDataset& member = row(Insured, values);
    KeduRecord zcna(TKeduDocKind::ZCNA);
    FillZCNAMember(member, zcna.addItem());
    // A two-character field with the digit first and a space after it, unlike IODZ.1 of the ZUA,
    // where the same column gives "01".
    EXPECT_EQ(zcna.items()[0].fieldText(10), QStringLiteral("1 "));
    EXPECT_EQ(zcna.items()[0].fieldText(15).trimmed(), u("GDZIEŚ"));
    KeduRecord zcza(TKeduDocKind::ZCZA);
    FillZCZAMember(member, zcza.addItem());
    EXPECT_EQ(zcza.items()[0].fieldText(10), QStringLiteral("1 "));
    EXPECT_EQ(zcza.items()[0].fieldText(6).trimmed(), QStringLiteral("CD456"));
    // The item must keep the full width of its block even though its end is not filled, or
    // whatever follows it in the text would shift.
    EXPECT_EQ(zcza.items()[0].text().size(), keduBlock(QStringLiteral("DOCRBA")).width);
    // Reads from the start of field 14 to the end of the item: 34 characters, all spaces, although
    // the row has a town that the ZCNA member above does show.
    EXPECT_EQ(zcza.items()[0].text().mid(keduBlock(QStringLiteral("DOCRBA")).offsets[13]),
        QString(34, QLatin1Char(' ')));
}

TEST_F(KeduRecordsTest, ReportsAndTheirPersons)
{
    // Values common to the four report heads. The document kind is 2, which leaves DIPL.4 blank,
    // so that field is missing from the expected lists.
    const QVariantMap head{{QStringLiteral("RaportIdent"), QStringLiteral("01032018")},
        {QStringLiteral("RaportNr"), QStringLiteral("12345")},
        {QStringLiteral("NIP"), QStringLiteral("1234567890")}, {QStringLiteral("TypDokumentu"), 2},
        {QStringLiteral("SeriaDokumentu"), QStringLiteral("AB")},
        {QStringLiteral("DataWypelnienia"), QDate(2018, 4, 10)}};
    struct Case {
        TKeduDocKind kind;
        int code;
        // The same "12345" is cut on the right: four characters are left in the RZA and three in
        // the RSA.
        const char* number; // RaportNr cut to its field
    };
    for (const Case& c :
        {Case{TKeduDocKind::RCA, 21, "12345"}, Case{TKeduDocKind::RNA, 22, "12345"},
            Case{TKeduDocKind::RZA, 23, "1234"}, Case{TKeduDocKind::RSA, 24, "123"}}) {
        SCOPED_TRACE(c.code);
        QVariantMap values = head;
        values.insert(QStringLiteral("TypDeklaracji"), c.code);
        db::TableDataset& ds = row(Reports, values);
        KeduRecord doc(c.kind);
        keduDocBuilder(c.kind)(ds, doc);
        // Each report has a head block of its own name, so the name is taken from the layout to
        // build the expected entries.
        const QString headName = doc.layout().blocks.front();
        EXPECT_EQ(filled(doc),
            QStringList({headName + u(".1=01032018"), headName + u(".2=") + QLatin1String(c.number),
                "DIPL.1=1234567890", "DIPL.5=AB", "OPLR.1=10042018"}));
    }
    // A document kind 1 writes "1" into the payer's DIPL.
    QVariantMap one = head;
    // A copy of the head is changed, so the loop's values stay as they were. Kind 1 is the case
    // that gets written; 2 was the one left blank.
    one.insert(QStringLiteral("TypDeklaracji"), 21);
    one.insert(QStringLiteral("TypDokumentu"), 1);
    KeduRecord rca(TKeduDocKind::RCA);
    FillRCA(row(Reports, one), rca);
    EXPECT_EQ(field(rca, "DIPL", 4), QStringLiteral("1"));

    // RCA person: the family counts and amounts only when not 0.
    QVariantMap person{{QStringLiteral("TypDeklaracji"), 61},
        {QStringLiteral("Nazwisko"), u("Żółw")},
        {QStringLiteral("TypIdentyfikatora"), QStringLiteral("P")},
        {QStringLiteral("WymiarLicznik"), 1}, {QStringLiteral("WymiarMianownik"), 2},
        {QStringLiteral("PodstawaEmerRent"), 4500.0}, {QStringLiteral("SkladUbEmer"), 439.2},
        {QStringLiteral("LacznaKwotaSkladUb"), 1234.56}, {QStringLiteral("LiczbaOsRodz"), 0},
        {QStringLiteral("KwotaZRodz"), 0.0}};
    // The same person is built twice, first with zeros and then with values in the family columns,
    // because only those fields change their form.
    KeduRecord zero(TKeduDocKind::RCA);
    FillRCAPerson(row(Reports, person), zero.addItem());
    const KeduBlock& p0 = zero.items()[0];
    EXPECT_EQ(p0.fieldText(1).trimmed(), u("ŻÓŁW"));
    // Numerator 1 and denominator 2, three digits each.
    EXPECT_EQ(p0.fieldText(7), QStringLiteral("001002"));
    // Amounts in grosze; the width depends on the field: 4500.00 fills eight digits as "00450000",
    // 439.20 fills seven as "0043920".
    EXPECT_EQ(p0.fieldText(8), QStringLiteral("00450000"));
    EXPECT_EQ(p0.fieldText(11), QStringLiteral("0043920"));
    EXPECT_EQ(p0.fieldText(19), QStringLiteral("00123456"));
    // Blank in both positions, where the contribution fields above would show zeros for the same
    // value.
    EXPECT_EQ(p0.fieldText(20), QStringLiteral("  "));
    EXPECT_EQ(p0.fieldText(21), QStringLiteral("       "));
    person.insert(QStringLiteral("LiczbaOsRodz"), 2);
    person.insert(QStringLiteral("KwotaZRodz"), 1.5);
    KeduRecord two(TKeduDocKind::RCA);
    FillRCAPerson(row(Reports, person), two.addItem());
    EXPECT_EQ(two.items()[0].fieldText(20), QStringLiteral("02"));
    EXPECT_EQ(two.items()[0].fieldText(21), QStringLiteral("0000150"));

    // RSA person: the period as day and month.
    KeduRecord rsa(TKeduDocKind::RSA);
    // Day and month take two digits each, so 5 March is "0503" and 20 March "2003"; the year is
    // not in the field. The day count is given in the row as 16, and field 10 stays blank.
    FillRSAPerson(row(Reports,
                      {{QStringLiteral("TypDeklaracji"), 64},
                          {QStringLiteral("KodSwiadczenia"), QStringLiteral("313")},
                          {QStringLiteral("OkresSwiadzczOd"), QDate(2018, 3, 5)},
                          {QStringLiteral("OkresSwiadzczDo"), QDate(2018, 3, 20)},
                          {QStringLiteral("LiczbaDniZasilk"), 16},
                          {QStringLiteral("KwotaSwiadczenia"), 123.45}}),
        rsa.addItem());
    EXPECT_EQ(filled(rsa),
        QStringList({"DDORSA#1.6=313", "DDORSA#1.7=0503", "DDORSA#1.8=2003", "DDORSA#1.9=16",
            "DDORSA#1.11=0012345"}));

    // RZA person: the health base and contribution.
    KeduRecord rza(TKeduDocKind::RZA);
    // The other columns of the row are not given, and the person's text fields stay blank: 1000.00
    // gives "00100000" and 90.00 gives "0009000".
    FillRZAPerson(
        row(Reports,
            {{QStringLiteral("TypDeklaracji"), 63}, {QStringLiteral("PodstawaZdrowot"), 1000.0},
                {QStringLiteral("SkladUbZdrow"), 90.0}}),
        rza.addItem());
    EXPECT_EQ(filled(rza), QStringList({"DDORZA#1.6=00100000", "DDORZA#1.7=0009000"}));

    // RNA person with two salary components: groups 1 and 2 filled, 3 to 10 blank.
    KeduRecord rna(TKeduDocKind::RNA);
    // A component takes four fields: code, first day, last day, amount. Group k starts at field 28
    // + 4 × (k − 1), so group 1 is 28 to 31, group 2 is 32 to 35 and group 3 would start at 36.
    FillRNAPerson(row(Reports,
                      {{QStringLiteral("TypDeklaracji"), 62},
                          {QStringLiteral("CzyPrzekroczWymiar"), QStringLiteral("T")},
                          {QStringLiteral("IloscDniPrzepracowanych"), 20},
                          {QStringLiteral("IloscDniPracy"), 22},
                          {QStringLiteral("KodSkladnikaWyn_1"), QStringLiteral("a1")},
                          {QStringLiteral("DataOd_1"), QDate(2018, 3, 1)},
                          {QStringLiteral("DataDo_1"), QDate(2018, 3, 31)},
                          {QStringLiteral("KwotaWynagrodz_1"), 100.0},
                          {QStringLiteral("KodSkladnikaWyn_2"), QStringLiteral("B2")},
                          {QStringLiteral("KwotaWynagrodz_2"), 0.0}}),
        rna.addItem());
    const KeduBlock& n = rna.items()[0];
    // Blank although CzyPrzekroczWymiar is "T" in the row.
    EXPECT_EQ(n.fieldText(6), QStringLiteral(" "));
    EXPECT_EQ(n.fieldText(26), QStringLiteral("20"));
    EXPECT_EQ(n.fieldText(27), QStringLiteral("22"));
    EXPECT_EQ(n.fieldText(28), QStringLiteral("A1"));
    EXPECT_EQ(n.fieldText(29), QStringLiteral("01032018"));
    EXPECT_EQ(n.fieldText(30), QStringLiteral("31032018"));
    EXPECT_EQ(n.fieldText(31), QStringLiteral("00010000"));
    EXPECT_EQ(n.fieldText(32), QStringLiteral("B2"));
    // The second component has a code but an amount of 0, which is left blank and not written as
    // eight zeros.
    EXPECT_EQ(n.fieldText(35), QStringLiteral("        "));
    const BlockDef& ddorna = keduBlock(QStringLiteral("DDORNA"));
    // offsets[35] is the start of field 36, the first of group 3; the rest of the item from there
    // on must be spaces.
    EXPECT_EQ(n.text().mid(ddorna.offsets[35]).trimmed(), QString());
}

// ---- DRA ----

namespace {

// Adds the rows a DRA is summed from: payroll rows with the lists that date them, bills, and
// owners with their rate sets. The helpers only insert; the code under test reads the tables
// through the session, so no dataset is needed. Tests insert first and then call dra() or
// KeduDraMonthSums().
class KeduDraTest : public KeduRecordsTest {
protected:
    // Adds one payroll row for a year and month. It has no date of issue itself; list() supplies
    // that for the same year and month.
    void payroll(int year, int month, double fp, double fg, double zd)
    {
        test::makePayrollRow(firm.session(), firm.firm(),
            {.rok = year,
                .miesiac = month,
                .more = {{QStringLiteral("ZUSFP"), fp}, {QStringLiteral("ZUSFG"), fg},
                    {QStringLiteral("ZDochod"), zd}}});
    }
    // Adds a payroll list. Its date of issue decides which DRA the payroll of `year` and `month`
    // goes into, so a February list issued in March counts for March.
    void list(int year, int month, const QDate& issued)
    {
        test::insertRow(firm.session(), firm.firm(), QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued}});
    }
    // Adds a bill, which belongs to the month of its own date and needs no list.
    void bill(const QDate& date, double fp, double fg)
    {
        test::insertRow(firm.session(), firm.firm(), QStringLiteral("FRach_YD"),
            {{QStringLiteral("DataRachunku"), date}, {QStringLiteral("KwotaFP"), fp},
                {QStringLiteral("KwotaFG"), fg}});
    }
    // Adds a rate set to the dictionary, not to the firm's folder, and returns its id for use as
    // an owner's IdZus.
    int rateSet(double stopaFP)
    {
        return int(test::insertRow(firm.session(), firm.dictionary(), QStringLiteral("d0012Y&D"),
            {{QStringLiteral("Rok"), 2018}, {QStringLiteral("StopaFP"), stopaFP}}));
    }
    // Adds an owner and the owner's report row for March 2018, the month dra() declares. The row
    // is an RCA person, code 61, tied to the owner by PersonType "W" and the id of the first
    // insert, so the order of the two inserts matters.
    void owner(int idZus, double base)
    {
        const qint64 id = test::insertRow(firm.session(), firm.firm(), QStringLiteral("Wlasc"),
            {{QStringLiteral("Nazwisko"), QStringLiteral("Nowak")},
                {QStringLiteral("IdZus"), idZus}});
        test::insertRow(firm.session(), firm.firm(), Reports,
            {{QStringLiteral("TypDeklaracji"), 61}, {QStringLiteral("Rok"), 2018},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("PersonType"), QStringLiteral("W")},
                {QStringLiteral("PersonID"), id}, {QStringLiteral("PodstawaChorobWyp"), base}});
    }

    // Builds the DRA for March 2018, dated 10 April 2018. An error thrown by FillDRA passes
    // through to the test, which several tests rely on.
    KeduRecord dra(const QvFirmData& payer, const FirmOptions& options = {})
    {
        KeduRecord doc(TKeduDocKind::DRA);
        FillDRA(firm.session(), payer, options, 2018, 3, QDate(2018, 4, 10), doc);
        return doc;
    }
};

} // namespace

// Joining payroll to lists without care would count a row once for each list: with two February
// lists the payroll part of FP would be 2.46 instead of 1.23. The dates 1 March, 31 March and 1
// April test both ends of the month.
TEST_F(KeduDraTest, SumsOfTheMonthEachPayrollRowOnce)
{
    // February's rows, issued on two lists in March, count once; April's list is another month.
    payroll(2018, 2, 1.00, 0.10, 100.00);
    payroll(2018, 2, 0.23, 0.02, 23.45);
    list(2018, 2, QDate(2018, 3, 1));
    list(2018, 2, QDate(2018, 3, 31));
    payroll(2018, 4, 50.00, 5.00, 500.00);
    list(2018, 4, QDate(2018, 4, 1));
    bill(QDate(2018, 3, 15), 10.00, 1.00);
    bill(QDate(2018, 4, 1), 99.00, 9.00);

    // A raw currency value has four decimals. FP is 1.00 + 0.23 + 10.00 = 11.23, raw 112300; FG is
    // 0.10 + 0.02 + 1.00 = 1.12; ZD is 100.00 + 23.45 = 123.45, to which the bill adds nothing.
    const KeduDraSums sums = KeduDraMonthSums(firm.session(), 2018, 3);
    EXPECT_EQ(sums.FP, sys::Currency::fromRaw(112300));
    EXPECT_EQ(sums.FG, sys::Currency::fromRaw(11200));
    EXPECT_EQ(sums.ZD, sys::Currency::fromRaw(1234500));

    QvFirmData payer;
    const KeduRecord doc = dra(payer);
    // In the document the sums are in grosze, so 11.23 becomes 1123 padded to ten digits. ZDRAV.3
    // has eleven digits.
    EXPECT_EQ(field(doc, "ZDRAV", 1), QStringLiteral("0000001123"));
    EXPECT_EQ(field(doc, "ZDRAV", 2), QStringLiteral("0000000112"));
    EXPECT_EQ(field(doc, "ZDRAV", 3), QStringLiteral("00000000000"));
    EXPECT_EQ(field(doc, "ZWDRA", 4), QStringLiteral("0000012345"));
}

TEST_F(KeduDraTest, ALabourFundOf123WithNothingElse)
{
    // Payroll and list are of the same month here, and no bill or owner adds to the sum.
    payroll(2018, 3, 1.23, 0, 0);
    list(2018, 3, QDate(2018, 3, 28));
    EXPECT_EQ(field(dra(QvFirmData()), "ZDRAV", 1), QStringLiteral("0000000123"));
}

TEST_F(KeduDraTest, OwnersAddTheirRateOfTheirBaseRoundedToGrosze)
{
    owner(rateSet(2.45), 1000.00);
    // 1000.00 × 2.45 % = 24.50, written as 245 / 10 to stay exact.
    EXPECT_EQ(KeduDraMonthSums(firm.session(), 2018, 3).FP, sys::Currency::fromInt(245) / 10);
    // 333.33 × 2.45 % = 8.166585 → 8.17 after the first owner's 24.50.
    owner(rateSet(2.45), 333.33);
    // Each owner's amount is rounded before it is added: 24.50 + 8.17 = 32.67, raw 326700. Adding
    // first would give 32.666585.
    EXPECT_EQ(KeduDraMonthSums(firm.session(), 2018, 3).FP, sys::Currency::fromRaw(326700));
    // The rate is returned with four decimals as well, so 2.45 is 24500. This third rate set
    // belongs to no owner and is made only to be looked up.
    EXPECT_EQ(GetOwnerFPRate(firm.session(), rateSet(2.45)), 24500);
}

TEST_F(KeduDraTest, AnOwnerWithoutRateSetStopsTheDra)
{
    // The id 999 is not one that rateSet() returned, so the owner's rate cannot be found. The DRA
    // must stop then and not count the owner at a rate of 0.
    owner(999, 1000.00);
    // A try block and not EXPECT_THROW, because the text of the message is compared too.
    try {
        dra(QvFirmData());
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), u("Nieokreślona stopa procentowa składki FP ZUS dla własciciela."));
    }
}

// The DRA declares the accident rate the month's contributions were computed
// with, not the firm option; several rates are warned of, the rate of the
// largest base declared.
TEST_F(KeduDraTest, TheAccidentRateOfTheMonthsContributions)
{
    FirmOptions options; // "Wysokość ub. wypadk." 1,62
    list(2018, 3, QDate(2018, 3, 28));
    // Hides the fixture's row() inside this test; it adds a March payroll row with an accident
    // rate and the base it was applied to.
    const auto row = [&](double rate, double base) {
        test::makePayrollRow(firm.session(), firm.firm(),
            {.rok = 2018,
                .miesiac = 3,
                .more = {{QStringLiteral("ZUSStopaWypadkow_Pracodaw"), rate},
                    {QStringLiteral("PrzychodZUS"), base}}});
    };
    row(1.67, 3000);
    // A row without a base computed nothing at its rate.
    row(1.80, 0);
    QStringList warnings;
    KeduRecord doc(TKeduDocKind::DRA);
    // Called directly, since dra() has no way to pass the list that collects the warnings.
    FillDRA(firm.session(), QvFirmData(), options, 2018, 3, QDate(2018, 4, 10), doc, &warnings);
    // Percent with two decimals in four digits: 1.67 is "0167". The option's 1.62 would have shown
    // as "0162".
    EXPECT_EQ(field(doc, "INN7", 4), QStringLiteral("0167"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();

    // A bill subject to ZUS at 1.80 % on a larger base.
    test::insertRow(firm.session(), firm.firm(), QStringLiteral("FRach_YD"),
        {{QStringLiteral("DataRachunku"), QDate(2018, 3, 15)}, {QStringLiteral("SkladkaZUSTyp"), 1},
            {QStringLiteral("StopaWypadPracod"), 1.80}, {QStringLiteral("ZUSNaWypadkowe"), 4000}});
    // The bill's base of 4000 is larger than the payroll's 3000, so 1.80 now wins over 1.67. The
    // warnings list was empty until now and holds only what this call adds.
    KeduRecord mixed(TKeduDocKind::DRA);
    FillDRA(firm.session(), QvFirmData(), options, 2018, 3, QDate(2018, 4, 10), mixed, &warnings);
    EXPECT_EQ(field(mixed, "INN7", 4), QStringLiteral("0180"));
    EXPECT_EQ(warnings,
        QStringList(u("Składki miesiąca 03/2018 obliczono według różnych stóp ubezpieczenia "
                      "wypadkowego (1,80 %, 1,67 %). Deklaracja DRA podaje stopę 1,80 %; sprawdź "
                      "stopy w zestawach składek ZUS pracowników i umów.")));
}

// A month of a year without its health rate or cap makes no DRA.
TEST_F(KeduDraTest, AYearWithoutItsLegalValuesMakesNoDra)
{
    // Takes away one value at a time, so the message can be checked to name exactly the column
    // that is missing.
    for (const char* column : {"StopaKasaChorych", "Kwota30Ub"}) {
        SCOPED_TRACE(column);
        // The column name is put into the statement as text because a bound parameter can stand
        // for a value but not for a column.
        firm.session().execSql(
            QStringLiteral("UPDATE \"d0013Y&D\" SET %1 = NULL").arg(QLatin1String(column)), {},
            firm.dictionary());
        try {
            dra(QvFirmData());
            FAIL() << "no error";
        } catch (const sys::Error& e) {
            EXPECT_EQ(e.message(),
                u("Brak wartości %1 w danych stałych na rok 2018. Proszę ją uzupełnić.")
                    .arg(QLatin1String(column)));
        }
        // Puts both values back before the next pass. Without this the second pass would lack both
        // columns and could report the first one again.
        firm.session().execSql(QStringLiteral("UPDATE \"d0013Y&D\" SET StopaKasaChorych = 9, "
                                              "Kwota30Ub = 100000"),
            {}, firm.dictionary());
    }
}

// Takes a DRA with no payroll, bills or owners, so the fields come from the payer, the options and
// the date alone. The sums are then written as zeros and not left blank.
TEST_F(KeduDraTest, HeadPayerAndOptions)
{
    QvFirmData payer;
    payer.Rodzaj = 1;
    payer.NIP = QStringLiteral("123-456-78-90");
    payer.REGON = QStringLiteral("123456789");
    payer.SeriaDokumentu = QStringLiteral("ab-12 34");
    payer.NazwaSkrocona = u("Żółw & syn");
    payer.DataUrodzenia = QDate(1970, 5, 6);
    FirmOptions options;
    options.RxSpnEd_DRAIII03 = 7;
    const KeduRecord doc = dra(payer, options);
    // The NIP loses its hyphens, and of the series "ab-12 34" only the digits are left. DIPL.4 is
    // "1" for Rodzaj 1. DADRA.2 carries the month as 032018, OPLS.2 the date passed by dra().
    // INN7.4 is the default accident option 1,62, used because the month has no contributions with
    // a rate of their own.
    EXPECT_EQ(filled(doc),
        QStringList({"DADRA.1=3", "DADRA.2=01032018", "DIPL.1=1234567890", "DIPL.2=123456789",
            "DIPL.4=1", "DIPL.5=1234", "DIPL.6=ŻÓŁW & SYN", "DIPL.9=06051970", "INN7.3=7",
            "INN7.4=0162", "ZWDRA.4=0000000000", "ZDRAV.1=0000000000", "ZDRAV.2=0000000000",
            "ZDRAV.3=00000000000", "OPLS.2=10042018"}));

    // Another firm kind leaves DIPL 4 blank even with a series; no transfer code, no DADRA 1.
    payer.Rodzaj = 2;
    options.edtKodPrzekazaniaDRA.clear();
    // The option is text with a decimal comma; 0,4 percent is filled up to two decimals and gives
    // "0040".
    options.edtWypadkowe = QStringLiteral("0,4");
    const KeduRecord other = dra(payer, options);
    EXPECT_EQ(field(other, "DIPL", 4), QStringLiteral(" "));
    EXPECT_EQ(field(other, "DADRA", 1), QStringLiteral(" "));
    EXPECT_EQ(field(other, "INN7", 4), QStringLiteral("0040"));

    // With no contributions in the month the option has to be read, and text that is not a number
    // raises an error instead of declaring a rate of 0.
    options.edtWypadkowe = QStringLiteral("abc");
    EXPECT_THROW(dra(payer, options), sys::FormatError);
}

// The records the builders make pass the writer and the file's schema.
TEST_F(KeduRecordsTest, FullRowsMakeAValidFile)
{
    // Begins the file text to which the Write calls below add their documents;
    // KeduFinishVersionA() closes it. The text is kept in the shared KeduDocText, so nothing else
    // may start a file in between.
    KeduStartVersionA();
    for (const DocLayout& layout : keduDocLayouts()) {
        // The DRA is not built from a single row, so it has its own calls after the loop.
        if (layout.kind == TKeduDocKind::DRA)
            continue;
        // The arms are all named strings of one type, so `table` refers to the chosen object
        // itself. An arm that made a temporary would turn it into a copy, and the address
        // comparison below would fail.
        const QString& table = layout.code[0] == 'R'                        ? Reports
            : QByteArray("ZPA ZFA ZIPA ZWPA ZBA ZAA").contains(layout.code) ? Payer
                                                                            : Insured;
        // The code is 1 whatever the kind; the builder is chosen by layout.kind.
        QVariantMap values = fullRow(table, 1);
        values.insert(
            &table == &Insured ? QStringLiteral("NazwiskoUB") : QStringLiteral("Nazwisko"),
            u("Gęś & <syn>"));
        db::TableDataset& ds = row(table, values);
        KeduRecord doc(layout.kind);
        keduDocBuilder(layout.kind)(ds, doc);
        // A kind without items has no item builder; the empty result skips the call.
        if (KeduItemBuilder item = keduItemBuilder(layout.kind))
            item(ds, doc.addItem());
        WriteKeduDocument(doc);
    }
    KeduRecord dra(TKeduDocKind::DRA);
    // Comes after the other documents but before the finish call, with payer and options at their
    // defaults.
    FillDRA(firm.session(), QvFirmData(), FirmOptions(), 2018, 3, QDate(2018, 4, 10), dra);
    WriteKeduDRA(dra);
    // The directory and the file in it are deleted when the test ends.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("full.kdu"));
    KeduFinishVersionA(out);
    // The check reads the text in memory, not the file; an empty result means that no fault was
    // found.
    EXPECT_EQ(zustest::validateKedu(KeduDocText), QString());
}
