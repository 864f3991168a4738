#pragma once

#include "data/opcjeetatow.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Session;
class TableDataset;
} // namespace db
class PrzegladarkaBledow;

// Creating the payroll rows of a month for chosen employees from their cards
// and the year's tables, without any widget: the copy dialog lists the
// candidates and runs the copy, a benchmark or a test does the same.

// An employee offered for copying: his Id and "Nazwisko ImiePierwsze".
struct KandydatKopiowania {
    int ID_Person = 0;
    QString ImieNazwisko;

    bool operator==(const KandydatKopiowania&) const = default;
};

// The employees of department `dzial` (1: every department) in name order
// who have no row in month `miesiac` of `rok` and are not archived, and who
// had a row in the month before (December of the year before for January)
// unless `wszyscy`. `krok` runs once per employee read. Works on the firm
// folder `folder`; values are bound.
std::vector<KandydatKopiowania> KandydaciKopiowania(db::Session& session, const QString& folder,
    int rok, int miesiac, int dzial, bool wszyscy, const std::function<void()>& krok = {});

// The copy of rows into month `miesiac` of `rok`. The settlement year Y is
// the year of the month's payroll list's issue date (the working year when
// the month has no dated list): the employee's yearly settings, the firm
// year and the year's constants are those of Y.
class KopiowanieEtatow {
public:
    // `firma` and `slowniki`: the firm and dictionary folders of `session`.
    KopiowanieEtatow(
        db::Session& session, const QString& firma, const QString& slowniki, int rok, int miesiac);

    // The payroll-row calculation of a new row by its Id: recalculates and
    // saves it. Unset: the rows stay as filled.
    std::function<void(int id)> Przelicz;
    // How the new rows' monthly rates are prorated: the firm options' choice,
    // which each row records for its calculation, now and later.
    ProporcjaZwolnienia Proporcja = ProporcjaZwolnienia::DniPracy;
    // The table the new rows are posted through: the calculation's own
    // (PayrollRowCalc::tblEtaty) when Przelicz runs one, so that it finds
    // each new row among those it holds instead of reading the keys of the
    // firm's every row again. Unset: a table of the copy's own.
    void UstawTabele(db::TableDataset& etaty) { etaty_ = &etaty; }
    // Where the employees whose data are missing, and those whose copy
    // failed, are listed; without one they go to Raport().
    void UstawPanel(PrzegladarkaBledow* panel) { panel_ = panel; }
    // The messages when no panel is set: lines as the editor's page keeps
    // them ("Lp.|Nr błędu|Nazwa").
    const QStringList& Raport() const { return raport_; }

    int RokRozliczenia() const { return rokY_; }

    struct Wynik {
        // Ids of the rows made, in the order of the employees.
        QList<int> Utworzone;
        // Employees who got a row meanwhile, archived ones and failures.
        int Pominieci = 0;
        int Zarchiwizowani = 0;
        int Nieudani = 0;
    };
    // Makes a row for each employee of `pracownicy` in order, each in a
    // transaction of its own (inside one over the whole copy): the row is
    // filled, posted and, with Przelicz set, calculated; a failure leaves
    // no row of that employee and is listed. `krok` runs after every
    // employee but those skipped for a row made meanwhile.
    Wynik Kopiuj(const QList<int>& pracownicy, const std::function<void()>& krok = {});

private:
    struct Slowniki;
    // The row's Id; none for an archived employee.
    std::optional<int> kopiujJednego(Slowniki& s, int pracownik, QString& nazwisko);
    void zglos(int kod, const QString& tekst, const QString& pracownik);

    db::Session& session_;
    QString firma_;
    QString slowniki_;
    int rok_;
    int miesiac_;
    int rokY_;
    PrzegladarkaBledow* panel_ = nullptr;
    db::TableDataset* etaty_ = nullptr;
    QStringList raport_;
    int numer_ = 0;
};
