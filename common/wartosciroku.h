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
    SkalaPodatkowa, // the tax scale of the year (d0014Y&D)
};

// What a declaration summing the advances of payroll rows needs: every value
// above, the tax scale the advances were taken by among them.
inline constexpr std::initializer_list<WartoscRoku> WartosciDeklaracjiPlac{
    WartoscRoku::StopaKasaChorych, WartoscRoku::LimitKasyChorych, WartoscRoku::Kwota30Ub,
    WartoscRoku::SkladkiZUS, WartoscRoku::KosztyUzysku, WartoscRoku::SkalaPodatkowa};
// The same without the tax scale, for the declarations that read the scale
// themselves, each by its own rule: the PIT-4 at its first holiday benefit,
// the PIT-40 from another year with a warning.
inline constexpr std::initializer_list<WartoscRoku> WartosciDeklaracjiWlasnejSkali{
    WartoscRoku::StopaKasaChorych, WartoscRoku::LimitKasyChorych, WartoscRoku::Kwota30Ub,
    WartoscRoku::SkladkiZUS, WartoscRoku::KosztyUzysku};
// What a ZUS document of payroll rows and bills needs: the health rates, the
// cap and the ZUS rates.
inline constexpr std::initializer_list<WartoscRoku> WartosciDokumentuZUS{
    WartoscRoku::StopaKasaChorych, WartoscRoku::LimitKasyChorych, WartoscRoku::Kwota30Ub,
    WartoscRoku::SkladkiZUS};

// Stops (RaiseError) with the message of the first value of `potrzebne`, in
// the order given, that the dictionary of `session` lacks for `rok`; returns
// when none is missing.
void SprawdzWartosciRoku(
    db::Session& session, int rok, std::initializer_list<WartoscRoku> potrzebne);

// The messages of a year without its constants row and of a constant the
// row leaves empty (`kolumna` is the column's name).
QString BrakDanychStalychRoku(int rok);
QString BrakWartosciStalejRoku(const QString& kolumna, int rok);

// Where the minimum-wage history is kept (the constants window's page), for
// the messages that send the user to it.
extern const QString MiejsceWynagrodzeniaMinimalnego;

// The message of a bill of a year without a minimum wage of its own: what to
// enter and where.
QString BrakWynagrodzeniaMinimalnegoRoku(int rok);
// The same for a payroll list whose issue date would bring its rows into
// such a year.
QString BrakWynagrodzeniaMinimalnegoListy(int rok);
