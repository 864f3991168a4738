/*
 * Checks how new ZUS documents and their sub-rows are filled in and how a document is deleted with
 * its sub-rows. The presets write into a single in-memory row, so those tests need no database;
 * the deletion runs on a real firm folder in a temporary directory. Year, month and parent key
 * reach the presets through globals, which the tests set before the call and which roll back at
 * the end of the scope.
 */
#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "common/globvar.h"
#include "data/zusdocs.h"
#include "platform/db/memorydataset.h"
#include "platform/db/session.h"
#include "tests/support/sandbox.h"

#include <QDate>
#include <QScopedValueRollback>
#include <array>
#include <gtest/gtest.h>

namespace {

// The columns the presets write, as the three tables name them.
std::unique_ptr<db::MemoryDataset> documentRow()
{
    // The fields are added before the dataset is opened. The appended row starts with null fields,
    // so a column that a preset leaves alone can be told from one it wrote.
    auto ds = std::make_unique<db::MemoryDataset>();
    for (const char* name : {"Rok", "Miesiac", "TypDeklaracji", "WhoParent", "TypDokumentu"})
        ds->addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Integer));
    for (const char* name :
        {"NIP", "REGON", "NazwaSkrocona", "PESEL", "SeriaDokumentu", "Nazwisko", "ImiePierwsze"})
        ds->addField(db::FieldDef::data(QLatin1String(name), db::FieldType::String, 31));
    ds->addField(db::FieldDef::data(QStringLiteral("DataUrodz"), db::FieldType::Date));
    ds->addField(db::FieldDef::data(QStringLiteral("TypZmianaKorekta"), db::FieldType::Integer));
    for (const char* name :
        {"ZgloszeniePlatnika", "CzyjestjednBudzetowa", "CzyPozabudzetowa", "CzyWpisDoRejestru"})
        ds->addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Boolean));
    ds->open();
    ds->append();
    return ds;
}

// Null gets a visible mark, so that it cannot be mistaken for an empty string in a comparison.
QString text(db::Dataset& ds, const char* name)
{
    const db::Field& field = ds.fieldByName(QLatin1String(name));
    return field.isNull() ? QStringLiteral("<null>") : field.asString();
}

// The numbers carry dashes, spaces and letters on purpose, to show what the presets strip: "12-34
// 567" is expected as 1234567 and "ab 12-34" as 1234. The kind of firm and the document code are
// parameters because the cases vary them.
QvFirmData firm(int rodzaj, const char* kodDokumentu)
{
    QvFirmData f;
    f.Rodzaj = rodzaj;
    f.NIP = QStringLiteral("123-456-78-90");
    f.REGON = QStringLiteral("12-34 567");
    f.NazwaSkrocona = QStringLiteral("Kowalski & Syn");
    f.KodDokumentu = QString::fromLatin1(kodDokumentu);
    f.SeriaDokumentu = QStringLiteral("ab 12-34");
    f.PESEL = QStringLiteral("000-000-000 01");
    f.Nazwisko = QStringLiteral("Kowalski");
    f.ImiePierwsze = QStringLiteral("Jan");
    f.DataUrodzenia = QDate(1970, 5, 6);
    return f;
}

} // namespace

TEST(ZusDocuments, NewDocumentsTakeThePayerFromTheFirm)
{
    const QScopedValueRollback rok(A_Rok, 2018);
    const QScopedValueRollback miesiac(A_Miesiac, 3);
    struct Case {
        TZusDocType type;
        int rodzaj;
        const char* kodDokumentu;
        // NIP, REGON, NazwaSkrocona, PESEL, TypDokumentu, SeriaDokumentu, DataUrodz, Nazwisko
        std::array<const char*, 8> expected;
    };
    const char* N = "<null>";
    // The kinds fall into three groups: ZPA and ZFA take only the two firm numbers; ZBA, ZAA and
    // RCA add the short name; RNA and RSA add the person's data too. ZIPA, ZWPA and ZUA take
    // nothing from the firm. The document code "1" is stored as 1, while "A" leaves TypDokumentu
    // null.
    const Case cases[] = {
        {TZusDocType::ZPA, 1, "1", {"1234567890", "1234567", N, N, N, N, N, N}},
        {TZusDocType::ZFA, 0, "1", {"1234567890", "1234567", N, N, N, N, N, N}},
        {TZusDocType::ZBA, 0, "1", {"1234567890", "1234567", "Kowalski & Syn", N, N, N, N, N}},
        {TZusDocType::ZAA, 1, "1", {"1234567890", "1234567", "Kowalski & Syn", N, N, N, N, N}},
        {TZusDocType::RCA, 0, "1", {"1234567890", "1234567", "Kowalski & Syn", N, N, N, N, N}},
        {TZusDocType::RNA, 1, "1",
            {"1234567890", "1234567", "Kowalski & Syn", "00000000001", "1", "1234", "1970-05-06",
                "Kowalski"}},
        {TZusDocType::RSA, 2, "A",
            {"1234567890", "1234567", "Kowalski & Syn", "00000000001", N, "1234", "1970-05-06",
                "Kowalski"}},
        {TZusDocType::ZIPA, 1, "1", {N, N, N, N, N, N, N, N}},
        {TZusDocType::ZWPA, 1, "1", {N, N, N, N, N, N, N, N}},
        {TZusDocType::ZUA, 1, "1", {N, N, N, N, N, N, N, N}},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, so that no value is left over from the case before.
        auto ds = documentRow();
        ZusPresetNewDocument(*ds, c.type, firm(c.rodzaj, c.kodDokumentu));
        const int code = static_cast<int>(c.type);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("TypDeklaracji")).asInteger(), code);
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Rok")).asInteger(), 2018) << code;
        EXPECT_EQ(ds->fieldByName(QStringLiteral("Miesiac")).asInteger(), 3) << code;
        // A document has no parent; only sub-rows carry a WhoParent.
        EXPECT_TRUE(ds->fieldByName(QStringLiteral("WhoParent")).isNull()) << code;
        const char* columns[]
            = {"NIP", "REGON", "NazwaSkrocona", "PESEL", "TypDokumentu", "SeriaDokumentu"};
        // Covers the first six expected values. The last two, the birth date and the surname, are
        // compared after the loop.
        for (std::size_t i = 0; i < std::size(columns); ++i)
            EXPECT_EQ(text(*ds, columns[i]), QString::fromLatin1(c.expected[i]))
                << code << ' ' << columns[i];
        const db::Field& born = ds->fieldByName(QStringLiteral("DataUrodz"));
        // The date is formatted as ISO here, so the comparison does not depend on how a date field
        // turns itself into text.
        EXPECT_EQ(born.isNull() ? QStringLiteral("<null>") : born.asDate().toString(Qt::ISODate),
            QString::fromLatin1(c.expected[6]))
            << code;
        EXPECT_EQ(text(*ds, "Nazwisko"), QString::fromLatin1(c.expected[7])) << code;
        // Only a legal person's registration starts as a first registration
        // of a payer outside the budget and the registers.
        const bool zpa = c.type == TZusDocType::ZPA;
        EXPECT_EQ(text(*ds, "ZgloszeniePlatnika"), zpa ? "True" : N) << code;
        EXPECT_EQ(text(*ds, "TypZmianaKorekta"), zpa ? "1" : N) << code;
        for (const char* flag : {"CzyjestjednBudzetowa", "CzyPozabudzetowa", "CzyWpisDoRejestru"})
            EXPECT_EQ(text(*ds, flag), zpa ? "False" : N) << code << ' ' << flag;
    }
}

TEST(ZusDocuments, ASubRowBelongsToTheOpenDocument)
{
    const QScopedValueRollback rok(A_Rok, 2019);
    const QScopedValueRollback miesiac(A_Miesiac, 12);
    // The sub-row takes its parent from this global, so it must hold the key of the open document
    // before the preset runs.
    const QScopedValueRollback parent(ZusParentKey, 41);
    auto ds = documentRow();
    ZusPresetNewSubRow(*ds, ZusSubRowCode::RsaPerson);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("WhoParent")).asInteger(), 41);
    // The code of a person in an RSA. The deletion test below stores such a row, type 64, under a
    // document of type 24.
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TypDeklaracji")).asInteger(), 64);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Rok")).asInteger(), 2019);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("Miesiac")).asInteger(), 12);
    // The filter takes the key as an argument, not from the global. The parentheses let it be
    // joined with other conditions.
    EXPECT_EQ(ZusSubRowFilter(41), QStringLiteral("(WhoParent = 41)"));
}

TEST(ZusDocuments, DeletingADocumentRemovesItsSubRowsOnly)
{
    test::TempDir dir;
    // The folder's tables have to exist before the session attaches to it.
    createFolderDatabase(db::FolderKind::Firm, dir.path(), programCatalogue());
    db::Session session;
    session.attach(dir.path(), db::FolderKind::Firm);
    // The parent is a QVariant so that an empty one can be stored as NULL, which marks a document.
    // The table name is quoted because of its ampersand.
    const auto insert = [&](int id, const QVariant& parent, int code) {
        session.execSql(
            QStringLiteral(
                "INSERT INTO \"f0022Y&D\" (ID_KEY, WhoParent, TypDeklaracji) VALUES (:id, "
                ":parent, :code)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("parent"), parent},
                {QStringLiteral("code"), code}});
    };
    // Document 1 has the sub-rows 2 and 3, document 4 has the sub-row 5.
    insert(1, QVariant(), 21);
    insert(2, 1, 61);
    insert(3, 1, 61);
    insert(4, QVariant(), 24);
    insert(5, 4, 64);

    ZusDeleteDocument(session, QStringLiteral("f0022Y&D"), 1);
    // Exactly 4 and 5 must remain. Deleting only the document would leave 2,3,4,5, and deleting
    // all sub-rows would leave 4. The inner ORDER BY is there to give group_concat its rows in key
    // order.
    EXPECT_EQ(session
                  .scalar(QStringLiteral(
                      "SELECT group_concat(ID_KEY) FROM (SELECT ID_KEY FROM \"f0022Y&D\" "
                      "ORDER BY ID_KEY)"))
                  .toString(),
        QStringLiteral("4,5"));
}
