#pragma once

#include "platform/db/memorydataset.h"

#include <QDate>
#include <functional>
#include <memory>

namespace uitest {

struct Person {
    int id;
    QString nazwisko;
    QString imie;
    QString kod;
    QDate urodzony;
    int dzial;
    bool etat;
};

// Employees as a memory dataset with the fields the sample form edits:
// Id, Nazwisko (20), ImiePierwsze (15), KodPocztowy (6), DataUrodzenia,
// Dzial, StawkaGodz (money), Plec (1), Etat, Uwagi (memo).
std::unique_ptr<db::MemoryDataset> makePersons(const QList<Person>& rows);
// The three sample employees of most tests.
std::unique_ptr<db::MemoryDataset> makePersons();
// Departments: Id, NazwaGrupy; 1 Administracja, 2 Produkcja, 3 Księgowość.
std::unique_ptr<db::MemoryDataset> makeDepartments();
// A dataset of `count` rows: Id 1..count and Nazwa "Wiersz <Id>"; `prepare`
// may add fields and handlers before it opens.
std::unique_ptr<db::MemoryDataset> makeNumbered(
    int count, const std::function<void(db::MemoryDataset&)>& prepare = {});

} // namespace uitest
