#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <array>
#include <stdexcept>

// The program's shared globals: the working context that the subsystems pass
// to each other through variables rather than arguments. Every global lives
// for the whole run, is read and written on the main thread only, and starts
// with the value given at its definition.

class TQvUser;
class TQvFirm;
class TQvLogin;
class TQvRegistry;
class TYAConnect;

// What the employee picker does with the chosen employee, held in
// FindPersonMode; the caller sets it just before it creates the picker, and
// the employee card reads it to preset and lock its kind of employment. The
// numbers are stored and compared; the values without a name are never set.
enum TFindPersonMode : quint8 {
    fpmPlain = 0,
    fpmEtat = 1,
    fpmZlecenia = 2,
    fpmPerson = 3,
    fpmUmowaOprace = 4,
    fpmRozwiazanieUmowyOprac = 5,
    fpmWypowiedzUmowaOprace = 6,
    fpmSwiadectwoPracy = 7,
    fpmZUA = 8,
    fpmZZA = 9,
    fpmZIUA = 10,
    fpmZCNA = 11,
    fpmZCZA = 12,
    fpmRCA = 14,
    fpmRNA = 16,
    fpmRSA = 17,
    fpmRZA = 22,
    fpmZWUA = 25,
    fpmPIT40 = 28,
    fpmPIT4 = 29,
    fpmPIT8A = 30,
    fpmPIT2 = 31,
    fpmPIT12 = 32,
    fpmZastepstwo = 33,
    fpmTerminarz = 34,
};

// A fixed array indexed from Low to High, as the program's constant tables are, so that
// `MonthNames[1]` is January and `DodatkiPotracenia[i][1]` the i-th addition.
// An index outside the bounds throws std::out_of_range.
template <class T, int Low, int High> class Bounded {
public:
    static_assert(Low <= High);
    static constexpr int low = Low;
    static constexpr int high = High;
    static constexpr int count = High - Low + 1;

    T& operator[](int index) { return items[slot(index)]; }
    const T& operator[](int index) const { return items[slot(index)]; }
    static constexpr int size() { return count; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    std::array<T, count> items{};

private:
    static std::size_t slot(int index)
    {
        if (index < Low || index > High)
            throw std::out_of_range("index outside the bounds of a fixed table");
        return static_cast<std::size_t>(index - Low);
    }
};

// Working context.

struct WorkPeriod {
    int Rok = 0;
    int Miesiac = 0;
    int Dzial = 0;
};

extern int A_Rok; // working year; 1998 before any login
extern int A_Miesiac; // working month 1..12
extern int A_Dzial; // working department id; 1 stands for all departments
extern WorkPeriod LastPeriod; // the user's last period as read at session load
extern int Key_Firma; // number of the current firm, the number in its folder "F%.5d"
extern int Key_Person; // employee whose declaration or report is being printed
extern int Key_IDUmowy; // contract id for the print package; nothing sets it
extern int Key_Uzytkownik; // user id; filters the module's user table
extern bool StopStartup; // the start-up ends while it is set
extern bool FirmOpenFailed; // opening the firm tables failed
// Hand-over code to the administration program at shut-down: 1 new firm,
// 2 rebuild indexes, 3 users, 4 archiving, 0 none.
extern quint8 RestartAction;

// Session objects: created and freed by the program block.

extern TQvUser* CurrentUser;
extern TQvFirm* CurrentFirm;
extern TQvLogin* AppLogin;
extern TQvRegistry* AppRegistry;
extern TYAConnect* AppConnect;

// Folders, without a trailing separator.

extern QString RootPath;
extern QString ModuleBinPath; // the current folder until the registry is read
extern QString HelpPath;
extern QString DictionaryDbPath; // datasets with Tag 10
extern QString FirmDbPath; // datasets with Tag 20
extern QString FirmDataPath;
extern QString TempDbPath;
extern QString AdminDataPath;
extern QString NetFileDir;
extern QString SQLDataBaseDir;
extern QString AdminBinPath;

// Registry keys: the family's key (value "TempDir"), this module's key and
// the administration module's key.
extern const QString RegKeyFamily;
extern const QString RegKeyModule;
extern const QString RegKeyAdmin;

// Activity, timer and window layout.

// Operations in progress; the refresh timer refreshes only while it is 0.
extern int BusyCount;
// Idle timer ticks between two refreshes of the open datasets.
extern int RefreshTicks;
extern bool QuickHelpOn;
// Height of the main window's top panels plus status bar plus 4; MDI browse
// windows size themselves to the main client height minus it.
extern int MainTopHeight;

// Rights switches: all false at start, set from the user's rights string.

extern bool RightPersonAdd; // position 21
extern bool RightPersonEdit; // 22
extern bool RightPersonDelete; // 23
extern bool RightPersonView; // 24, or any of 21 to 23
extern bool RightEtatAdd; // 61
extern bool RightEtatEdit; // 62
extern bool RightEtatDelete; // 63
extern bool RightEtatView; // 64, or any of 61 to 63
extern bool RightZlecAdd; // 71
extern bool RightZlecEdit; // 72
extern bool RightZlecDelete; // 73
extern bool RightZlecView; // 74, or any of 71 to 73

// Sets all twelve switches to false.
void ClearRightsSwitches();
// Sets the twelve switches from a rights string: position n (counted from 1)
// grants when it holds '1'; positions beyond the string's end do not grant; a
// View switch is also granted by any of the three positions before it. The
// caller checks the string's length first (a damaged record).
void SetRightsSwitches(const QString& rights);

// Printing.

// Page order of declaration printing: 0 even pages only, 1 odd pages only,
// 2 all pages in order, 3 odd pages first, then even pages.
extern quint8 PrintPagesMode;

// Payroll-list items.

struct TDodatkiPotracenia {
    QString Nazwa;
    bool Staly = false; // copied each month from the employee card
    bool Stazowy = false; // seniority addition (additions only)
};

// [i][1] addition item i, [i][2] deduction item i, i = 1..10.
extern Bounded<Bounded<TDodatkiPotracenia, 1, 2>, 1, 10> DodatkiPotracenia;
extern Bounded<QString, 1, 10> AdditionNames;
extern Bounded<QString, 1, 10> DeductionNames;
// The payroll list being added is an additional list.
extern bool ListaDodatkowaMode;
// Allowance kind the allowance table lets through: 0 kind 1 (family),
// 1 kind 2 (nursing), 2 kind 3 (child-care), any other value no filter.
extern quint8 TypZasilkuFilter;

// Pickers, ZUS documents and document templates.

extern TFindPersonMode FindPersonMode;
// Tax-office pickers: 'P' into the employee card being edited, 'I' return the
// name only, 'F' copy nothing.
extern QChar PickTarget;
// Bank pickers: 'P' into the employee card being edited, 'F' copy nothing.
extern QChar BankPickTarget;

// The advanced employee filter; -1 means not set.
struct PersonGroupSelection {
    int Grupa = -1;
    int ID_Wartosci = -1;
    int ID_Dodat = -1;
};
extern PersonGroupSelection PersonGroupFilter;

extern bool ZgloszenieGroupAdd;
extern bool RaportGroupAdd;
extern QDateTime ZgloszenieDate;
extern int ZusParentKey;
// Insured-person registrations admitted: codes 1-6 to elements 0-5, sub-row
// codes 44 and 45 to elements 6 and 7.
extern std::array<bool, 8> ZglUbezpFilter;
// Payer registrations: codes 11-16 to elements 0-5, sub-rows 55 and 56 to 6 and 7.
extern std::array<bool, 8> ZglPlatnikaFilter;
// Settlement documents: 21 to 0, 22 to 1, 23 to 2, 30 to 3, 24 to 4, 25 to 5,
// sub-rows 61-65 to 6-10.
extern std::array<bool, 11> RaportyFilter;
// The payer-document editors check their fields before saving; never changed.
extern bool ValidateZusDocuments;
// Template of a contract printout, relative to ModuleBinPath.
extern QString SzablonFileName;
// 0 other, 1 commission contract, 2 specific-work contract.
extern quint8 UmowaTemplateMode;
// Accounting summary: 0 monthly, 1 cumulative, 2 yearly.
extern quint8 ZestawienieKsiegoweKind;

// Constant tables.

extern const QString DateFormatText; // "dd-mm-yyyy"
extern const Bounded<QString, 1, 12> MonthNames;
extern const Bounded<QString, 1, 12> MonthNamesUpper;
extern const Bounded<QString, 1, 7> DayNames; // Sunday first
extern const Bounded<QString, 1, 7> DayNamesShort; // Sunday first
// Indexed [leap year][month 1..12].
extern const std::array<Bounded<quint16, 1, 12>, 2> DaysInMonth;
extern const std::array<Bounded<quint16, 1, 12>, 2> DaysBeforeMonth;
// One day cell of the painted calendars, in pixels.
constexpr int CalendarCellWidth = 17;
constexpr int CalendarCellHeight = 19;

// Form names by declaration type code 1..7 (TPitTyp).
extern const Bounded<QString, 1, 7> NazwyPitow;
// E-declaration state texts in TStanEDeklaracji order, 0..5.
extern const Bounded<QString, 0, 5> StanyEDeklaracji;

// One row of the declaration form-version table.
struct TWersjaPitu {
    QString Nazwa; // form name, at most 11 characters
    int Rok; // tax year
    int Ver; // data version the edition for that form and year writes
};
extern const Bounded<TWersjaPitu, 1, 101> WersjePitow;

// The first row of WersjePitow whose Nazwa equals `nazwa` exactly and whose
// Rok equals `rok`; nullptr when none.
const TWersjaPitu* FindWersjaPitu(const QString& nazwa, int rok);
// The Ver of that row; without one, RaiseError("Błąd w danych o wersjach pitów").
int GetWersjaPitu(const QString& nazwa, int rok);
