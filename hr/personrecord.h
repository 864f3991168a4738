#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Dataset;
class Field;
} // namespace db

// The rules of the employee record (f0003Y&D) and of its per-year settings
// (f0023Y&D) that hold wherever the record is edited: the checks of single
// fields, the code lists, the option string and the checks of a save. No
// widget here; the employee card copies values in and calls these.

// ---- option string OpcjePerson (positions counted from 1) ----

constexpr int OpcjePersonLength = 255;
// "0001" followed by 251 '0': the string a damaged (wrong length) option
// string is reset to.
QString DefaultOpcjePerson();
// The string of a record created by the card: the default with position 33
// set, which locks the data-protection origin fields.
QString NewOpcjePerson();
// Position `pos` (1-based) of a valid string; '0' outside it.
QChar OpcjePersonAt(const QString& opcje, int pos);
void SetOpcjePersonAt(QString& opcje, int pos, QChar value);

// ---- single fields ----

// NIP with every "-" removed is empty or exactly 10 characters long.
bool IsValidNIP(const QString& nip);
// The shown form of a stored NIP: ten digits (other characters dropped)
// grouped 3-3-2-2 with "-"; any other count of digits gives the stored text.
QString FormatNIP(const QString& nip);
// A title code is empty or six digits.
bool IsValidKodTytulu(const QString& kod);

extern const QString NipErrorText; // "Niepoprawny numer NIP"
extern const QString
    KodTytuluErrorText; // "Uwaga ! Kod tytułu ubezpieczenia musi posiadać 6 cyfr. "

// A code offered in a picker menu with a long text and shown with a short one.
struct PersonCode {
    int code;
    QString offered;
    QString shown;
};
const QList<PersonCode>& EducationCodes(); // Wyksztalcenie
const QList<PersonCode>& RelationshipCodes(); // KodPokrewienstwa
// The short text of `code` in `codes`; the bare number for any other value,
// empty for none.
QString PersonCodeText(const QList<PersonCode>& codes, const QVariant& code);

// The voivodeships the address boxes offer, sorted.
const QStringList& Voivodeships();
// The health-fund branches of the "Kod Kasy Ch." menu: "01R - ..." to
// "17B - ...".
const QStringList& HealthFundBranches();
// Splits a chosen branch entry into its code (characters 1-3) and its name
// (from character 7).
QString HealthFundCode(const QString& entry);
QString HealthFundName(const QString& entry);

// Kinds of pay of TypPracy, by index.
const QStringList& KindsOfPay();

// The parts of a name that are not empty, joined by single blanks: a person
// without a second given name reads "Jan Kowal", not "Jan  Kowal".
QString PersonDisplayName(const QStringList& parts);

// Binds the rules above to a dataset over f0003Y&D: the NIP and title-code
// checks on every assignment, the edit masks, the short texts of the
// education and relationship codes and the display format of Premia. Call
// once the dataset's fields exist (after its first open).
void InstallPersonRules(db::Dataset& person);
// Premia as an amount ("###,##0.00 zł") or a percentage ("###,##0.00 %").
void SetPremiaFormat(db::Field& premia, bool percent);

// ---- dates ----

// The employee was 50 on the hiring day: the hiring date is on or after the
// 50th birthday. An unknown birth date is not judged (true); an unknown
// hiring date never makes the employee 50.
bool WasFiftyAtHiring(const QDate& birth, const QDate& hiring);
// The FP/FGŚP exemption for 12 months after hiring can be chosen: working
// year after 2008 and hired on or after 1 July 2009.
bool CanExemptFpFgsp(int rok, const QDate& hiring);
// Working year after 2008, birth date known, rok - year of birth > 50.
bool IsOver50InYear(int rok, const QDate& birth);

// ---- tax office ----

// Whether the record names a tax office: one of the parts the office picker
// copies from the dictionary and the declarations print (USNazwa, USUlica,
// USDom, USKodPocztowy, USMiasto) is filled. The code KOD_US, the one part
// the card lets the user type, names no office by itself. False for a
// dataset that stands on no record.
bool NamesTaxOffice(db::Dataset& person);

// ---- save ----

// Tabs of the card that a failed save check shows.
enum class PersonTab { DanePersonalne, DanePodstawowe, USBank, BilansOtwarcia };

// What a save of the card is checked on.
struct PersonSaveData {
    bool etat = false;
    bool zlecenie = false;
    QString nazwisko;
    int wymiarPracy = 0;
    QVariant idZus; // of the per-year row; null when not chosen
    QVariant idKoszty;
    sys::Currency ryczalt;
    sys::Currency stawkaGodz;
    QDate dataUrodzenia;
    QDate dataZatrudnienia;
    QDate dataZwolnienia;
    bool bilansAktywny = false;
    QDate dataBilansu;
    QString nip;
    QString pesel;
    QString bankRachunek;
    // The tax office's code as typed, and whether the office itself was
    // chosen (NamesTaxOffice).
    QString kodUS;
    bool taxOfficeNamed = false;
};

// The outcome of one save check: stop after an information, ask whether to
// complete the data (Yes stops), or go on.
struct PersonSaveCheck {
    enum class Kind { Pass, Stop, Ask };
    Kind kind = Kind::Pass;
    QString text;
    PersonTab tab = PersonTab::DanePersonalne;
    bool focusSurname = false;
};

// The checks of a save, in their order, as of `now`; the first that does not
// pass is returned. The missing-data question may be answered No, after which
// the later checks run: `pastQuestion` skips to them. A NIP, PESEL or bank
// account whose check digits are wrong, and a tax-office code typed without
// an office, are named in that question, or asked about alone; they never
// stop the save.
PersonSaveCheck CheckPersonSave(
    const PersonSaveData& data, const QDateTime& now, bool pastQuestion = false);

// The question asked before a dependent record (0 calendar, 1 employment
// documents, 2 family members, 3 leave) is added to an employee never saved.
QString EnsurePersonSavedText(int kind);
