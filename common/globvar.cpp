/*
 * Gives the program's shared state its storage and start values, together with the fixed calendar,
 * form-name and form-version tables. The mutable globals are plain variables that other code
 * writes directly, so nothing here guards them or reports a change. Two functions write the twelve
 * rights switches as one set, and two more search the form-version table, one answering a miss
 * with null and the other with an exception. The strings and tables are built during static
 * initialization, in the order written here, so initializers of globals in other source files
 * cannot rely on them being ready.
 */
#include "common/globvar.h"

#include "common/msgbox.h"

#include <QDir>

int A_Rok = 1998;
int A_Miesiac = 1;
int A_Dzial = 0;
// Starts with all three fields 0. Month 0 lies outside the month tables, so
// MonthNames[LastPeriod.Miesiac] throws until a real period has been stored.
WorkPeriod LastPeriod;
int Key_Firma = 0;
int Key_Person = 0;
int Key_IDUmowy = 0;
int Key_Uzytkownik = 1;
bool StopStartup = false;
bool FirmOpenFailed = false;
quint8 RestartAction = 0;

TQvUser* CurrentUser = nullptr;
TQvFirm* CurrentFirm = nullptr;
TQvLogin* AppLogin = nullptr;
TQvRegistry* AppRegistry = nullptr;
TYAConnect* AppConnect = nullptr;

QString RootPath;
// Evaluated once, during static initialization, so it keeps the folder the process was started in
// and does not follow a later change of the current folder.
QString ModuleBinPath = QDir::currentPath();
QString HelpPath;
QString DictionaryDbPath;
QString FirmDbPath;
QString FirmDataPath;
QString TempDbPath;
QString AdminDataPath;
QString NetFileDir;
QString SQLDataBaseDir;
QString AdminBinPath;

// These paths begin with a backslash, while ModuleRegistryKey spells the same path as RegKeyModule
// without one. A renamed key has to be changed in both places.
const QString RegKeyFamily = QStringLiteral("\\SOFTWARE\\Quvomax");
const QString RegKeyModule = QStringLiteral("\\SOFTWARE\\Quvomax\\YD");
const QString RegKeyAdmin = QStringLiteral("\\SOFTWARE\\Quvomax\\YA");

int BusyCount = 0;
int RefreshTicks = 25;
bool QuickHelpOn = false;
int MainTopHeight = 158;

bool RightPersonAdd = false;
bool RightPersonEdit = false;
bool RightPersonDelete = false;
bool RightPersonView = false;
bool RightEtatAdd = false;
bool RightEtatEdit = false;
bool RightEtatDelete = false;
bool RightEtatView = false;
bool RightZlecAdd = false;
bool RightZlecEdit = false;
bool RightZlecDelete = false;
bool RightZlecView = false;

quint8 PrintPagesMode = 2;

// Twenty value-initialized entries: empty names and false flags. Both indexes are checked, so
// [0][1] and [1][3] throw instead of reaching a neighbouring item.
Bounded<Bounded<TDodatkiPotracenia, 1, 2>, 1, 10> DodatkiPotracenia;
Bounded<QString, 1, 10> AdditionNames;
Bounded<QString, 1, 10> DeductionNames;
bool ListaDodatkowaMode = false;
quint8 TypZasilkuFilter = 0;

// Value-initialized to 0, which is fpmPlain.
TFindPersonMode FindPersonMode{};
// A default QChar is the null character, so neither picker target equals any of its letter codes
// until a caller sets one.
QChar PickTarget;
QChar BankPickTarget;
PersonGroupSelection PersonGroupFilter;
bool ZgloszenieGroupAdd = false;
bool RaportGroupAdd = false;
QDateTime ZgloszenieDate;
int ZusParentKey = 0;
// The empty braces set each element of the three filters to false, so no document code is admitted
// until a caller switches it on.
std::array<bool, 8> ZglUbezpFilter{};
std::array<bool, 8> ZglPlatnikaFilter{};
std::array<bool, 11> RaportyFilter{};
bool ValidateZusDocuments = true;
QString SzablonFileName;
quint8 UmowaTemplateMode = 0;
quint8 ZestawienieKsiegoweKind = 0;

const QString DateFormatText = QStringLiteral("dd-mm-yyyy");

// The outer braces belong to Bounded and the inner ones to its std::array. Position decides the
// month: entry 12 is slot 12 - 1 = 11, the last line. A missing line would still compile and leave
// an empty name at the end.
const Bounded<QString, 1, 12> MonthNames = {{
    QStringLiteral("Styczeń"),
    QStringLiteral("Luty"),
    QStringLiteral("Marzec"),
    QStringLiteral("Kwiecień"),
    QStringLiteral("Maj"),
    QStringLiteral("Czerwiec"),
    QStringLiteral("Lipiec"),
    QStringLiteral("Sierpień"),
    QStringLiteral("Wrzesień"),
    QStringLiteral("Październik"),
    QStringLiteral("Listopad"),
    QStringLiteral("Grudzień"),
}};

const Bounded<QString, 1, 12> MonthNamesUpper = {{
    QStringLiteral("STYCZEŃ"),
    QStringLiteral("LUTY"),
    QStringLiteral("MARZEC"),
    QStringLiteral("KWIECIEŃ"),
    QStringLiteral("MAJ"),
    QStringLiteral("CZERWIEC"),
    QStringLiteral("LIPIEC"),
    QStringLiteral("SIERPIEŃ"),
    QStringLiteral("WRZESIEŃ"),
    QStringLiteral("PAŹDZIERNIK"),
    QStringLiteral("LISTOPAD"),
    QStringLiteral("GRUDZIEŃ"),
}};

const Bounded<QString, 1, 7> DayNames = {{
    QStringLiteral("Niedziela"),
    QStringLiteral("Poniedziałek"),
    QStringLiteral("Wtorek"),
    QStringLiteral("Środa"),
    QStringLiteral("Czwartek"),
    QStringLiteral("Piątek"),
    QStringLiteral("Sobota"),
}};

const Bounded<QString, 1, 7> DayNamesShort = {{
    QStringLiteral("Nd."),
    QStringLiteral("Pn."),
    QStringLiteral("Wt."),
    QStringLiteral("Śr."),
    QStringLiteral("Cz."),
    QStringLiteral("Pt."),
    QStringLiteral("S."),
}};

// Row 0 is the common year and row 1 the leap year; they differ in February alone. The month index
// is range-checked by Bounded, but the row index is a plain std::array subscript without a check,
// so it must be 0 or 1.
const std::array<Bounded<quint16, 1, 12>, 2> DaysInMonth = {{
    {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
    {{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
}};

// Running totals of DaysInMonth, so the two tables must agree. March holds 31 + 28 = 59, or 60 in
// a leap year; adding the day of the month gives the day of the year, so 1 March of a leap year is
// 60 + 1 = 61.
const std::array<Bounded<quint16, 1, 12>, 2> DaysBeforeMonth = {{
    {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334}},
    {{0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}},
}};

const Bounded<QString, 1, 7> NazwyPitow = {{
    QStringLiteral("PIT-4R"),
    QStringLiteral("PIT-8AR"),
    QStringLiteral("PIT-8B"),
    QStringLiteral("PIT-11"),
    QStringLiteral("PIT-40"),
    QStringLiteral("PIT-2"),
    QStringLiteral("PIT-12"),
}};

// This table starts at 0, so it has six entries and the state number is the index itself. State 0
// has an empty text.
const Bounded<QString, 0, 5> StanyEDeklaracji = {{
    QString(),
    QStringLiteral("niewysłana"),
    QStringLiteral("w trakcie przetwarzania"),
    QStringLiteral("odrzucona"),
    QStringLiteral("przyjęta"),
    QStringLiteral("przyjęta (środowisko testowe)"),
}};

namespace {

// Fills the fields in their declared order: name, year, version. The name is decoded as Latin-1,
// so a Polish letter in a UTF-8 literal would come out wrong; the names below are plain ASCII.
TWersjaPitu row(const char* nazwa, int rok, int ver)
{
    return {QString::fromLatin1(nazwa), rok, ver};
}

} // namespace

// Grouped by form name, ascending years within a name. The names are those
// the editions were written under, not NazwyPitow: "PIT-4" up to 2006 and
// "PIT-8A" up to 2014. A name and year not listed has no row.
const Bounded<TWersjaPitu, 1, 101> WersjePitow = {{
    row("PIT-4", 2002, 11),
    row("PIT-4", 2003, 11),
    row("PIT-4", 2004, 15),
    row("PIT-4", 2005, 16),
    row("PIT-4", 2006, 17),

    row("PIT-4R", 2007, 1),
    row("PIT-4R", 2008, 2),
    row("PIT-4R", 2009, 3),
    row("PIT-4R", 2010, 3),
    row("PIT-4R", 2011, 4),
    row("PIT-4R", 2012, 4),
    row("PIT-4R", 2013, 5),
    row("PIT-4R", 2014, 6),
    row("PIT-4R", 2015, 7),
    row("PIT-4R", 2016, 7),
    row("PIT-4R", 2017, 7),
    row("PIT-4R", 2018, 9),
    row("PIT-4R", 2019, 9),

    row("PIT-8A", 2004, 14),
    row("PIT-8A", 2005, 15),
    row("PIT-8A", 2006, 16),
    row("PIT-8A", 2007, 17),
    row("PIT-8A", 2008, 17),
    row("PIT-8A", 2009, 17),
    row("PIT-8A", 2010, 17),
    row("PIT-8A", 2011, 18),
    row("PIT-8A", 2012, 19),
    row("PIT-8A", 2013, 20),
    row("PIT-8A", 2014, 21),

    row("PIT-8AR", 2015, 23),
    row("PIT-8AR", 2016, 23),
    row("PIT-8AR", 2017, 23),
    row("PIT-8AR", 2018, 25),
    row("PIT-8AR", 2019, 25),

    row("PIT-8B", 2001, 11),
    row("PIT-8B", 2002, 12),
    row("PIT-8B", 2003, 13),
    row("PIT-8B", 2004, 14),
    row("PIT-8B", 2005, 14),
    row("PIT-8B", 2006, 15),
    row("PIT-8B", 2007, 15),
    row("PIT-8B", 2008, 15),
    row("PIT-8B", 2009, 15),
    row("PIT-8B", 2010, 15),
    row("PIT-8B", 2011, 15),
    row("PIT-8B", 2012, 15),

    row("PIT-11", 2001, 12),
    row("PIT-11", 2002, 12),
    row("PIT-11", 2003, 13),
    row("PIT-11", 2004, 14),
    row("PIT-11", 2005, 14),
    row("PIT-11", 2006, 15),
    row("PIT-11", 2007, 16),
    row("PIT-11", 2008, 17),
    row("PIT-11", 2009, 18),
    row("PIT-11", 2010, 18),
    row("PIT-11", 2011, 20),
    row("PIT-11", 2012, 20),
    row("PIT-11", 2013, 21),
    row("PIT-11", 2014, 22),
    row("PIT-11", 2015, 24),
    row("PIT-11", 2016, 24),
    row("PIT-11", 2017, 24),
    row("PIT-11", 2018, 26),
    row("PIT-11", 2019, 26),

    row("PIT-40", 2003, 13),
    row("PIT-40", 2004, 14),
    row("PIT-40", 2005, 15),
    row("PIT-40", 2006, 16),
    row("PIT-40", 2007, 17),
    row("PIT-40", 2008, 18),
    row("PIT-40", 2009, 18),
    row("PIT-40", 2010, 18),
    row("PIT-40", 2011, 19),
    row("PIT-40", 2012, 19),
    row("PIT-40", 2013, 20),
    row("PIT-40", 2014, 21),
    row("PIT-40", 2015, 23),
    row("PIT-40", 2016, 23),
    row("PIT-40", 2017, 23),

    row("PIT-12", 2004, 3),
    row("PIT-12", 2005, 3),
    row("PIT-12", 2006, 3),
    row("PIT-12", 2007, 3),
    row("PIT-12", 2008, 3),
    row("PIT-12", 2009, 4),
    row("PIT-12", 2010, 4),
    row("PIT-12", 2011, 4),
    row("PIT-12", 2012, 5),
    row("PIT-12", 2013, 6),
    row("PIT-12", 2014, 6),
    row("PIT-12", 2015, 6),
    row("PIT-12", 2016, 6),
    row("PIT-12", 2017, 6),

    row("PIT-2", 2003, 1),
    row("PIT-2", 2004, 2),
    row("PIT-2", 2012, 3),
    row("PIT-2", 2013, 4),
    row("PIT-2", 2017, 5),
    row("PIT-2", 2018, 5),
    row("PIT-2", 2019, 6),
}};

// Walks a list of addresses, so a new switch is cleared only once it is added here;
// SetRightsSwitches needs it as well.
void ClearRightsSwitches()
{
    for (bool* right : {&RightPersonAdd, &RightPersonEdit, &RightPersonDelete, &RightPersonView,
             &RightEtatAdd, &RightEtatEdit, &RightEtatDelete, &RightEtatView, &RightZlecAdd,
             &RightZlecEdit, &RightZlecDelete, &RightZlecView})
        *right = false;
}

// Assigns each switch either way, so rights left by an earlier user do not survive and no clearing
// call is needed first.
void SetRightsSwitches(const QString& rights)
{
    // The size test must come first: QString::at requires a valid index, and && stops before it
    // for a short string. Position 21 reads index 20, and any character other than '1' counts as a
    // refusal.
    const auto granted = [&rights](int position) {
        return position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
    };
    // Add, edit, delete at first, first + 1, first + 2; view at first + 3 or
    // implied by any of them.
    const auto setGroup = [&](int first, bool& add, bool& edit, bool& del, bool& view) {
        add = granted(first);
        edit = granted(first + 1);
        del = granted(first + 2);
        // Has to follow the three assignments, since it reads their new values. With '1' at
        // position 22 alone, edit becomes true and view follows from it, although position 24
        // refuses.
        view = granted(first + 3) || add || edit || del;
    };
    // Each call reads four consecutive positions: 21 to 24, 61 to 64 and 71 to 74. A string of 64
    // characters therefore leaves the whole last group false.
    setGroup(21, RightPersonAdd, RightPersonEdit, RightPersonDelete, RightPersonView);
    setGroup(61, RightEtatAdd, RightEtatEdit, RightEtatDelete, RightEtatView);
    setGroup(71, RightZlecAdd, RightZlecEdit, RightZlecDelete, RightZlecView);
}

// Scans from the first row. The pointer leads into the constant table, so it stays valid for the
// run and the caller must not free it.
const TWersjaPitu* FindWersjaPitu(const QString& nazwa, int rok)
{
    for (const TWersjaPitu& w : WersjePitow) {
        // The whole name has to match, including case: "PIT-8AR" with 2014 finds nothing, because
        // that year is listed under "PIT-8A".
        if (w.Rok == rok && w.Nazwa == nazwa)
            return &w;
    }
    return nullptr;
}

// "PIT-11" with 2019 gives 26. "PIT-2" with 2005 raises the error, as its rows jump from 2004 to
// 2012; a caller that can live without a version should use FindWersjaPitu.
int GetWersjaPitu(const QString& nazwa, int rok)
{
    const TWersjaPitu* found = FindWersjaPitu(nazwa, rok);
    // RaiseError throws, so the null pointer never reaches the dereference below.
    if (!found)
        RaiseError(QStringLiteral("Błąd w danych o wersjach pitów"));
    return found->Ver;
}
