#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Dataset;
}
namespace report {
class Report;
}

// Small routines of the shared globals that many subsystems call: the
// program's title, version and report imprint, Polish words of numbers and
// amounts, the payroll-list numbering mask, text helpers, the firm folder, the
// idle test of the refresh timer and the font adjustment of declaration pages.

// The major and minor number of the program file's version ("2019.0"); empty
// when the version cannot be read.
QString GetProgramVersion();
// The four numbers of the program file's version ("2019.0.0.64"); empty when
// the version cannot be read.
QString GetProgramVersionFull();
// "QUVOMAX Zentara - wersja " + GetProgramVersion() + " ".
QString GetProgramTitle();
// The imprint line of reports, "wydrukowano z QUVOMAX Zentara wersja " +
// GetProgramVersionFull(); empty when the version cannot be read.
QString AppGetRepMetrix();

// The words of 0 < N ≤ 999, each word preceded by one blank (" dwieście
// piętnaście"); empty for 0, for N above 999 and for a negative N.
QString NumberInWords(int N);

// The words of an amount in złoty and grosze: " jeden tysiąc dwieście
// trzydzieści cztery złote pięćdziesiąt sześć groszy", "zero złotych pięć
// groszy" (no leading blank without złoty). The grosze are the fraction
// rounded half-to-even; a fraction that rounds to 100 grosze raises the złoty
// by one (1.999 reads " dwa złote zero groszy"). Digits above the billions
// (10^12 and more) are not written. A negative amount reads as its absolute
// value; one of 2^63 or more, or not a number, throws sys::OverflowError.
QString AmountInWords(long double Amount);

// Expands a payroll-list numbering mask (a firm option). Tokens, read from the
// mask's first character:
//   a run of n '#'    Number mod 10^n in plain decimal
//   a run of n '0'    Number mod 10^n with leading zeros to n digits
//   a run of n '&'    the working department's number mod 10^n, zero-padded
//                     to n digits (see FormatListNumber below)
//   "%%" the day, "@@" the month, "$$" the year mod 100, two digits each
//   "$$?$"            (a '$' at the first and third place after it) the year,
//                     four digits
// A single '%', '@' or '$' that does not complete a token adds nothing; any
// other character is copied.
QString FormatListNumber(int Number, const QString& Mask, const QDate& Date,
    const std::function<int()>& departmentNumber);
// The same with the department number taken from the working department's
// row (ID = A_Dzial) of the department table `departments` (column Numer; 0
// when the department has no row). The table is read only for a mask with
// '&', opened when closed, and its current row does not move.
QString FormatListNumber(
    int Number, const QString& Mask, const QDate& Date, db::Dataset& departments);

// The street line of an address as one writes it: the street, then the house
// number and the flat number joined by a slash ("Polna 12A/7"). A part that is
// empty (after trimming) leaves no blank and no slash.
QString StreetAddress(const QString& street, const QString& house, const QString& flat);

// '1' for true, '0' for false.
QChar BoolToChar(bool Value);

// Splits a user's name (NAZWA) at its last blank: Part 1 gives the text up to
// and including that blank, any other Part the text from the blank (included)
// to the end. A name without a blank gives the empty text.
QString GetUserNamePart(const QString& Nazwa, int Part);

// Text without every character other than '0' to '9'.
QString DigitsOnly(const QString& Text);

// While Sub occurs in Text, deletes the first character of its first
// occurrence (for a one-character Sub: every occurrence). An empty Sub
// removes nothing.
QString RemoveAll(const QString& Text, const QString& Sub);

// Sets FirmDataPath to RootPath + "/DATA/F" + Key_Firma as five digits +
// "/YD" and returns it.
QString GetFirmDataDir();

// Sets BusyCount to 0 when it is negative; true when it is 0.
bool IsIdle();

// Adjusts the amount labels of a declaration print page: with a size change d
// (the firm options' cbFontSize, none while there are no options) other than 0, every value row of
// the declaration (Values filtered to "Typ = 10 AND ID_Parent = " + DeclarationID, opened when
// closed) whose label "qrlPoz_" + ID_Pola exists on the page gets its font d points larger (or
// smaller, when cbxEnlargeFont is not checked) and a transparent background. Values' filter is
// cleared and switched off in every case. A size text that is no whole number throws
// sys::FormatError.
void AppFormatReportFontSize(report::Report& Page, db::Dataset& Values, int DeclarationID);
