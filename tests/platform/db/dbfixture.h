/*
 * Gives database tests a small firm database on disk. Before each test the fixture creates the
 * folder from the catalogue, attaches a session to it and inserts six people, so a test may change
 * rows without affecting the next one. Tests take datasets bound to that session and read them
 * back with column(). Their expected lists rest on exactly these rows and on the order they are
 * inserted in.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "tests/support/sandbox.h"

namespace dbtest {

// A firm folder with three small tables, created from a catalogue of the test's own.
inline db::Catalogue firmCatalogue()
{
    using db::FolderKind;
    db::Catalogue catalogue;
    catalogue.add(db::TableDef("f0003Y&D", FolderKind::Firm)
                      .autoInc("Id")
                      .string("Nazwisko", 12)
                      .string("ImiePierwsze", 20)
                      .integer("Dzial")
                      .boolean("Archiwum")
                      .date("DataUrodzenia")
                      .money("Ryczalt")
                      .floating("Premia")
                      .primaryKey({"Id"})
                      .index("idxNazwisko", {"Nazwisko"}, false, false, true)
                      .index("idxDzial", {"Dzial", "Nazwisko"})
                      .index("idxDataDesc", {"DataUrodzenia"}, false, true));
    catalogue.add(db::TableDef("f0009Y&D", FolderKind::Firm)
                      .autoInc("IDKey")
                      .integer("IDPracownika")
                      .date("DataZawarciaUmowy")
                      .string("RodzajUmowy", 20)
                      .primaryKey({"IDKey"})
                      .index("idxPrac", {"IDPracownika", "DataZawarciaUmowy"}));
    catalogue.add(db::TableDef("f0001Y&D", FolderKind::Firm)
                      .autoInc("Id")
                      .integer("Pracownik")
                      .integer("Rok")
                      .integer("Miesiac")
                      .money("Wyplata")
                      .money("DodatDowyplaty1")
                      .primaryKey({"Id"})
                      .index("idxRokMiesiac", {"Rok", "Miesiac"}));
    return catalogue;
}

struct Person {
    const char* surname;
    const char* name;
    int department;
    bool archived;
    QDate born;
    double salary;
};

inline const std::vector<Person>& people()
{
    // The rows differ where tests need it: a lower-case surname, Polish letters, archived people,
    // and one person with no birth date and a zero salary. Inserted in this order into an empty
    // table they get Id 1 to 6, so adding or moving a row shifts expected results.
    static const std::vector<Person> list = {
        {"Nowak", "Jan", 2, false, QDate(1970, 5, 1), 3000.5},
        {"Łukasz", "Ewa", 1, false, QDate(1985, 1, 20), 4100},
        {"Lucyna", "Anna", 2, true, QDate(1990, 12, 31), 2800.25},
        {"kowalski", "Piotr", 3, false, QDate(1960, 2, 29), 5000},
        {"Kowalska", "Zofia", 2, false, QDate(1975, 7, 7), 3300},
        {"Żak", "Olga", 1, true, QDate(), 0},
    };
    return list;
}

class FirmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.file(QStringLiteral("F00001"));
        db::createDatabase(db::FolderKind::Firm, folder, firmCatalogue());
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(folder, db::FolderKind::Firm);
        // Premia is not named, so it stays null. An invalid birth date is passed as a null
        // variant, because db::bindValue stores an invalid QDate as empty text, which is not null.
        for (const Person& p : people())
            session->execSql(
                QStringLiteral("INSERT INTO \"f0003Y&D\" (Nazwisko, ImiePierwsze, Dzial, "
                               "Archiwum, DataUrodzenia, Ryczalt) VALUES (:n, :i, :d, :a, :b, :r)"),
                {{"n", QString::fromUtf8(p.surname)}, {"i", QString::fromUtf8(p.name)},
                    {"d", p.department}, {"a", p.archived},
                    {"b", p.born.isValid() ? QVariant(p.born) : QVariant()}, {"r", p.salary}});
    }

    std::unique_ptr<db::TableDataset> table(const QString& name, const QString& index = {})
    {
        // Handed over closed, so that a test can set filters and calculated fields before open().
        // It is given a plain pointer to the session and must not outlive the fixture.
        auto t = std::make_unique<db::TableDataset>(QStringLiteral("tbl"));
        t->setSession(session.get());
        t->setFolder(folder);
        t->setTableName(name);
        if (!index.isEmpty())
            t->setIndexName(index);
        return t;
    }

    // The values of one field over the rows shown, walking from the first.
    static QStringList column(db::Dataset& dataset, const QString& field)
    {
        QStringList values;
        // The walk leaves the cursor at the end; a test that reads a field afterwards has to
        // position the dataset again.
        for (dataset.first(); !dataset.eof(); dataset.next())
            values << dataset.fieldByName(field).asString();
        return values;
    }

    // Members are destroyed in reverse order, so the session goes before the temporary directory
    // that its folder lies in.
    test::TempDir dir;
    QString folder;
    std::unique_ptr<db::Session> session;
};

} // namespace dbtest
