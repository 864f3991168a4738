#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Dataset;
}

// The arithmetic of the family, nursing and child-care allowances and of the
// benefits of absences, without datasets of the row, so that the editor, a
// recalculation and tests share it.

// The kinds of the allowance table, as the global TypZasilkuFilter selects
// them.
enum class RodzajZasilku : quint8 { Rodzinny = 0, Pielegnacyjny = 1, Wychowawczy = 2 };

// Positions `zasilki` (the allowance table of one kind, in DataOd order) on
// the row in force on `dzien`: the newest whose DataOd is not after it. When
// no row is in force the table stays on its first row. False on an empty
// table.
bool UstawZasilekWMocy(db::Dataset& zasilki, const QDate& dzien);

// The family allowance of `dzieci` children and `malzonkowie` spouses: the
// first two children and each spouse at `kwota`, the third child at `kwota2`,
// every further one at `kwota3`.
sys::Currency ZasilekRodzinny(
    int dzieci, int malzonkowie, sys::Currency kwota, sys::Currency kwota2, sys::Currency kwota3);

// Days of a month as the child-care benefit counts them: February has 29
// days in every year divisible by 4.
int DniMiesiacaZasilku(int rok, int miesiac);

// The child-care benefit of `dni` days of absence: the whole `podstawa` for
// an absence as long as the month, else 1/30 of it a day, to the grosz.
sys::Currency KwotaWychowawczego(int dni, int dniMiesiaca, sys::Currency podstawa);

// The raise of the maternity benefit up to 1000 zł of the benefits paid out,
// to the grosz; never negative.
sys::Currency PodwyzszenieZasilku(sys::Currency wyplata);

// The last month of an absence's averaging period that starts in
// (`srOdRok`, `srOdMiesiac`) and lasts `liczbaMiesiecy` months; without a
// length, 12 months for an absence from 8 February 2005 on and, before it,
// the firm's choice of 6 or 12 (`sredniaZ12`). An invalid date when the
// start is no month.
QDate OstatniMiesiacSredniej(int srOdRok, int srOdMiesiac, std::optional<int> liczbaMiesiecy,
    const QDate& poczatekNieobecnosci, bool sredniaZ12);

// "MARZEC/04": the month's name in capitals and the last two digits of the
// year; empty when `rok`, `miesiac` is no month.
QString MiesiacRokSredniej(int rok, int miesiac);

// One of the four supplements to the family allowance: the button that
// computes it, the count and the rate of the editor's memory record, the row
// field it fills and its label on the page "Zasiłki".
struct DodatekRodzinny {
    const char* przycisk;
    const char* ilosc;
    const char* stawka;
    const char* pole;
    const char* etykieta;
};
extern const std::array<DodatekRodzinny, 4> DodatkiRodzinne;
