#pragma once

#include <QString>
#include <initializer_list>

namespace db {
class Session;
}

// The legal values of a year that payroll rows, bills and the documents made
// of them rest on, kept in the dictionary. A document of a year that lacks
// one would carry a silent zero (a health contribution of 0, a pension base
// without its cap); it is refused instead, with a message that names the
// value and the year.
enum class WartoscRoku {
    StopaKasaChorych, // the health rate (constants, d0013Y&D)
    LimitKasyChorych, // the deductible part of the health rate (constants)
    Kwota30Ub, // the yearly cap of the pension and disability base (constants)
    SkladkiZUS, // the ZUS rate sets of the year (d0012Y&D)
    KosztyUzysku, // the cost sets of the year (d0006Y&D)
};

// What a declaration summing payroll rows needs: every value above. The tax
// scale is the business of the declarations that read it themselves (PIT-4,
// PIT-40), each with its own rule.
inline constexpr std::initializer_list<WartoscRoku> WartosciDeklaracjiPlac{
    WartoscRoku::StopaKasaChorych, WartoscRoku::LimitKasyChorych, WartoscRoku::Kwota30Ub,
    WartoscRoku::SkladkiZUS, WartoscRoku::KosztyUzysku};
// What a ZUS document needs: the health rates, the cap and the ZUS rates.
inline constexpr std::initializer_list<WartoscRoku> WartosciDokumentuZUS{
    WartoscRoku::StopaKasaChorych, WartoscRoku::LimitKasyChorych, WartoscRoku::Kwota30Ub,
    WartoscRoku::SkladkiZUS};

// The message for the first value of `potrzebne` that the dictionary of
// `session` lacks for `rok`, in the order given; empty when none is missing.
// The calculation that needs them stops with it (RaiseError).
QString BrakujacaWartoscRoku(
    db::Session& session, int rok, std::initializer_list<WartoscRoku> potrzebne);

// The messages of a year without its constants row and of a constant the
// row leaves empty (`kolumna` is the column's name).
QString BrakDanychStalychRoku(int rok);
QString BrakWartosciStalejRoku(const QString& kolumna, int rok);
