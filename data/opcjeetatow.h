#pragma once

#include <QString>
#include <array>
#include <functional>

namespace db {
class Dataset;
}
struct FirmOptions;

// The option string `OpcjeEtatow` of a payroll row: 255 one-character flags,
// offsets counted from 0. Every offset not named here is reserved: a fresh
// string has '0' there and no routine of this unit writes it.

// How a monthly rate is prorated for a part month (an employee hired or
// released within it): the firm options' choice, which the payroll-row
// editor copies into its calculation. The row records the one its pay was
// prorated by at offset 170, so that a later count of the month's Labour
// Fund, in a session whose options may say otherwise, takes the row's own:
// '0' (a fresh string) by working days, '1' by 1/30, '2' not prorated.
enum class ProporcjaZwolnienia {
    DniPracy, // "Proporcjonalne do dni pracy"
    Jedna30, // "Proporcjonalne do 1/30 za dzień pracy"
    Brak, // neither: the full rate
};
// The firm options' choice of the session.
ProporcjaZwolnienia ProporcjaOpcji(const FirmOptions& opcje);
// The option's caption, as the firm options show it; empty for Brak.
QString NazwaProporcji(ProporcjaZwolnienia proporcja);

// ---- readers for the subsystems outside the payroll-row editor ----

// Reads the positions that reports, declarations and exports use. A row's
// string may be null or short (rows written before the editor reset it); a
// position the string does not reach reads as the fresh string's '0'.
class OpcjeEtatowReader {
public:
    explicit OpcjeEtatowReader(const QString& opcjeEtatow);

    // Offset 159 is '1': the health contribution is collected in full rather
    // than up to the tax advance. Only a string of at least 200 characters
    // says so.
    bool PelnaSkladkaZdrowotna() const;
    // Offsets 69 + i, i = 1..10, are '0': addition i enters the holiday-pay
    // average (the export's columns DoUrlopu1..DoUrlopu10). False for an i
    // outside 1..10.
    bool DoUrlopu(int i) const;
    // Offset 91 is '1': the addition of the first additional list stays out
    // of the taxable income.
    bool DodatekListyDodatkowejPozaPodatkiem() const;
    // Offset 170: how the row's monthly rate was prorated; any character
    // but '1' and '2' reads as by working days.
    ProporcjaZwolnienia Proporcja() const;

private:
    QChar at(int offset) const;
    QString opcje_;
};

// ---- the editor's working copy ----

// The check boxes of one addition on the editor's page "Dodatki".
struct DodatekOpcje {
    bool ZUS = false; // chbDodatZUS_i
    bool PDOF = false; // chbDodatPDOF_i
    bool WKCH = false; // chbWKCH_i: enters the health-insurance base
    bool Urlop = false; // chbUrlop_i: enters the holiday-pay average
    bool WynCh = false; // chbWynCh_i: enters the sickness-pay base
};
// Additions 1..10 at indexes 0..9.
using OpcjeSkladnikow = std::array<DodatekOpcje, 10>;

// A lock or switch of the editor and the check box showing it.
struct Blokada {
    int offset;
    // The box is checked when the character is '0' (offsets 159 and 164);
    // for every other position when it is '1'.
    bool checkedWhenZero;
    const char* checkBox;
    // The edit painted by the lock (clMoneyGreen locked, clAqua computed);
    // nullptr for the switches, which paint nothing. The sickness benefit's
    // lock paints a second edit.
    const char* edit;
    const char* secondEdit;
};
// In the order the editor loads them.
extern const std::array<Blokada, 24> BlokadyEtatu;

// The working copy `OpcjeRobocze` of a payroll row's option string and the
// five routines that move its flags between the string, the editor's check
// boxes and the definitions of the list items. The editor owns one, copies it
// from the row's field when it activates and back at save; the form copies
// box states in and out, and nothing here touches a widget. No routine
// reports an error: a broken definition table or a short string falls back
// as each routine says.
class PayrollRowOptions {
public:
    static constexpr int Length = 255;
    // 255 characters '0'.
    static QString Fresh();

    QString OpcjeRobocze = Fresh();

    // Takes the row's field as the working copy. A value shorter than 255
    // characters counts as missing: the copy becomes Fresh() and the result
    // is true, so that the caller sets the additions' flags from their
    // definitions (SetOpcjeSkladnikow) and shows them.
    bool Load(const QString& opcjeEtatow);

    // Offsets 50..89 from the item definitions: `definitions` is the list
    // items' table (f0013, DM1.tblListyPotrDodat), open; its position moves.
    // Addition i without a definition gets the fresh string's '0' at its four
    // offsets. A failing table ends the loop; what was written stays.
    void SetOpcjeSkladnikow(db::Dataset& definitions);
    // Offsets 50..89 onto the boxes. An unknown letter at 50..59 checks both
    // ZUS and PDOF; a character other than '0' or '1' at 60..89 leaves its box
    // as it is.
    void ShowOpcjeSkladnikow(OpcjeSkladnikow& boxes) const;
    // The boxes back into offsets 50..89.
    void StoreOpcjeSkladnikow(const OpcjeSkladnikow& boxes);

    // Loads the locks and switches: a field of more than 250 characters
    // replaces the working copy first; then `show` gets every entry of
    // BlokadyEtatu with the state of its box, in order. While it runs
    // LoadingBlokady() is true, so that the boxes' click handlers leave the
    // string alone; it is false again afterwards, also when `show` throws,
    // which ends the loading silently.
    void LoadBlokady(
        const QString& opcjeEtatow, const std::function<void(const Blokada&, bool)>& show);
    bool LoadingBlokady() const { return loadingBlokady_; }
    // Writes every entry of BlokadyEtatu from `checked` (the state of its
    // box). Does nothing while LoadBlokady runs.
    void StoreBlokady(const std::function<bool(const Blokada&)>& checked);

    // Records at offset 170 how the row's monthly rate is prorated
    // (OpcjeEtatowReader::Proporcja).
    void UstawProporcje(ProporcjaZwolnienia proporcja);

private:
    QChar at(int offset) const;
    void put(int offset, QChar value);

    bool loadingBlokady_ = false;
};
