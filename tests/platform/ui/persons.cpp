/*
 * Builds the in-memory datasets that user interface tests work on: persons, departments and plain
 * numbered rows. Each builder declares the fields, opens the dataset, then adds rows through
 * append, field setters and post. The cursor is put back on the first row before the caller
 * receives ownership, so tests start from a known position. The department numbers of the sample
 * persons match the Ids of the department rows, which lets the two sets be used together as a
 * lookup.
 */
#include "tests/platform/ui/persons.h"

#include "platform/db/field.h"

namespace uitest {

std::unique_ptr<db::MemoryDataset> makePersons(const QList<Person>& rows)
{
    using db::FieldDef;
    using db::FieldType;
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblPerson"));
    ds->addField(FieldDef::data(QStringLiteral("Id"), FieldType::Integer));
    ds->addField(FieldDef::data(QStringLiteral("Nazwisko"), FieldType::String, 20));
    ds->addField(FieldDef::data(QStringLiteral("ImiePierwsze"), FieldType::String, 15));
    ds->addField(FieldDef::data(QStringLiteral("KodPocztowy"), FieldType::String, 6));
    ds->addField(FieldDef::data(QStringLiteral("DataUrodzenia"), FieldType::Date));
    ds->addField(FieldDef::data(QStringLiteral("Dzial"), FieldType::Integer));
    ds->addField(FieldDef::data(QStringLiteral("StawkaGodz"), FieldType::Money));
    ds->addField(FieldDef::data(QStringLiteral("Plec"), FieldType::String, 1));
    ds->addField(FieldDef::data(QStringLiteral("Etat"), FieldType::Boolean));
    ds->addField(FieldDef::data(QStringLiteral("Uwagi"), FieldType::Memo));
    ds->open();
    // StawkaGodz and Uwagi are not assigned for any row, and Plec is "M" for everyone, whatever
    // the first name. A test that needs other values must edit the row itself.
    for (const Person& p : rows) {
        ds->append();
        ds->fieldByName(QStringLiteral("Id")).setAsInteger(p.id);
        ds->fieldByName(QStringLiteral("Nazwisko")).setAsString(p.nazwisko);
        ds->fieldByName(QStringLiteral("ImiePierwsze")).setAsString(p.imie);
        ds->fieldByName(QStringLiteral("KodPocztowy")).setAsString(p.kod);
        ds->fieldByName(QStringLiteral("DataUrodzenia")).setAsDate(p.urodzony);
        ds->fieldByName(QStringLiteral("Dzial")).setAsInteger(p.dzial);
        ds->fieldByName(QStringLiteral("Etat")).setAsBoolean(p.etat);
        ds->fieldByName(QStringLiteral("Plec")).setAsString(QStringLiteral("M"));
        ds->post();
    }
    // Appending leaves the cursor at the last posted row, so it is moved back for the caller.
    ds->first();
    return ds;
}

std::unique_ptr<db::MemoryDataset> makePersons()
{
    return makePersons({
        {1, QStringLiteral("KOWALSKI"), QStringLiteral("Jan"), QStringLiteral("02-495"),
            QDate(1970, 5, 17), 1, true},
        {2, QStringLiteral("NOWAK"), QStringLiteral("Anna"), QStringLiteral("31-337"),
            QDate(1985, 11, 2), 2, false},
        {3, QStringLiteral("ŻÓŁKIEWSKA"), QStringLiteral("Ewa"), QString(), QDate(), 3, true},
    });
}

std::unique_ptr<db::MemoryDataset> makeDepartments()
{
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblDzial"));
    ds->addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("NazwaGrupy"), db::FieldType::String, 30));
    ds->open();
    const QStringList names{
        QStringLiteral("Administracja"), QStringLiteral("Produkcja"), QStringLiteral("Księgowość")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        ds->append();
        // Ids count from 1 while the list counts from 0: "Administracja" at index 0 gets Id 1,
        // "Księgowość" at index 2 gets Id 3. Reordering the names would change which department
        // the sample persons belong to.
        ds->fieldByName(QStringLiteral("Id")).setAsInteger(i + 1);
        ds->fieldByName(QStringLiteral("NazwaGrupy")).setAsString(names.at(i));
        ds->post();
    }
    ds->first();
    return ds;
}

// The order is fixed: own fields first, then the caller's additions, then open and the rows.
// Handlers set in prepare are therefore already in place while the rows are appended and posted. A
// count of zero or less gives an open dataset without rows.
std::unique_ptr<db::MemoryDataset> makeNumbered(
    int count, const std::function<void(db::MemoryDataset&)>& prepare)
{
    auto ds = std::make_unique<db::MemoryDataset>(QStringLiteral("tblNumbered"));
    ds->addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
    ds->addField(db::FieldDef::data(QStringLiteral("Nazwa"), db::FieldType::String, 20));
    // Calling an empty std::function would throw, and the default argument is an empty one.
    if (prepare)
        prepare(*ds);
    ds->open();
    // Must stay paired with enableControls after the loop, or the caller would get a dataset that
    // is still disabled.
    ds->disableControls();
    for (int i = 1; i <= count; ++i) {
        ds->append();
        ds->fieldByName(QStringLiteral("Id")).setAsInteger(i);
        ds->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("Wiersz %1").arg(i));
        ds->post();
    }
    ds->enableControls();
    ds->first();
    return ds;
}

} // namespace uitest
