/*
 * Proposes, checks, prepares and saves a payroll year. Prepare opens the transaction through
 * Begin, has carryOver copy the working year's ZUS and cost sets and point the employees at the
 * copies, then writes the built-in values; Save adds the year row and the calendar and commits,
 * while Discard drops it all. These steps share `year_` and `transaction_`, and carryOver reads
 * its target from `year_`, so Begin has to come first. The checks work on passed values alone and
 * return the text to show. The upgrade step and its preview select years by one common condition.
 */
#include "payroll/year/newyear.h"

#include "common/msgbox.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <algorithm>

const QString PreparationCaption = QStringLiteral("Postęp - przygotowywanie danych");
const QString ZusCarryOverCaption = QStringLiteral("Postęp - inicjowanie kosztów i składek ZUS");
const QString CostCarryOverCaption
    = QStringLiteral("Postęp - przypisywanie kosztów i składek ZUS pracownikom");

namespace {

// The first three tables are resolved in the dictionary folder, the last two in the firm's. Each
// statement gets one folder, so carryOver reads sets and assignments separately instead of joining
// them.
const QString ConstantsTable = QStringLiteral("d0013Y&D");
const QString ZusTable = QStringLiteral("d0012Y&D");
const QString CostTable = QStringLiteral("d0006Y&D");
const QString AssignmentTable = QStringLiteral("f0023Y&D");
const QString YearTable = QStringLiteral("f0008Y&D");

// Weekday names of the page-1 warning, Monday first, in the genitive.
const std::array<QString, 7> weekdayGenitive = {QStringLiteral("Poniedziałku"),
    QStringLiteral("Wtorku"), QStringLiteral("Środy"), QStringLiteral("Czwartku"),
    QStringLiteral("Piątku"), QStringLiteral("Soboty"), QStringLiteral("Niedzieli")};

const QString pit8aRange
    = QStringLiteral("Stawki zryczałtowanego podatku (PIT-8A) muszą mieścić się w zakresie 0-100.");
const QString kwota30UbLimit = QStringLiteral(
    "Wysokość, do której pobierana jest składka na ub. emeryt. i rentowe nie może być większa "
    "od 999999,99");
const QString kwota30UbMissing
    = QStringLiteral("Proszę uzupełnić roczną kwotę ograniczenia podstawy wymiaru składek na "
                     "ubezpieczenia emerytalne i rentowe.");
const QString dictionaryLocked = QStringLiteral(
    "Słowniki programu są w tej chwili zmieniane na innym stanowisku (np. przygotowywany jest "
    "nowy rok płatniczy).\rProszę spróbować ponownie za chwilę.");

// The columns a carried-over set takes from its original; StopaUS is not
// copied.
const QStringList zusCopied = {QStringLiteral("Nazwa"), QStringLiteral("StopaFP"),
    QStringLiteral("StopaFG"), QStringLiteral("StopaFEP"), QStringLiteral("StopaEmerPracownika"),
    QStringLiteral("StopaEmerPracodawcy"), QStringLiteral("StopaRentowaPracownika"),
    QStringLiteral("StopaRentowaPracodawcy"), QStringLiteral("StopaChorobowaPracownika"),
    QStringLiteral("StopaWypadkowaPracodawcy")};
const QStringList costCopied = {QStringLiteral("Nazwa"), QStringLiteral("KosztyUzyskania"),
    QStringLiteral("UlgaZaliczki"), QStringLiteral("Podatek")};

} // namespace

// ---- the year ----

int ProposedNewYear(const QList<int>& firmYears, int currentYear)
{
    if (!firmYears.contains(currentYear))
        return currentYear;
    if (!firmYears.contains(currentYear + 1))
        return currentYear + 1;
    // The list holds at least `currentYear` here, so there is a maximum to dereference. Gaps are
    // not filled: with 2024, 2025 and 2027 in the firm and 2024 current, the result is 2028, not
    // 2026.
    return *std::max_element(firmYears.begin(), firmYears.end()) + 1;
}

// Steps over taken years one at a time: with 2024 and 2025 taken, going up from 2023 gives 2026. A
// direction of 0 counts as up.
int NextFreeYear(const QList<int>& firmYears, int year, int direction)
{
    const int step = direction < 0 ? -1 : 1;
    int next = year + step;
    while (firmYears.contains(next))
        next += step;
    return next;
}

// ---- checks of the pages ----

QStringList StartPageProblems(
    int year, bool patternChosen, const WeekHours& week, const MovableHolidays& movable)
{
    QStringList problems;
    if (!patternChosen)
        problems << QStringLiteral("Niewybrano nazwy wzoru kalendarza.");
    // The validity test comes first so that a missing Easter gives one line, not also the one
    // about a wrong year or weekday. Corpus Christi is tested for presence only.
    if (!movable.easter.isValid())
        problems << QStringLiteral("Nie uzupełniono daty św. Wielkanocnych");
    else if (movable.easter.year() != year || movable.easter.dayOfWeek() != Qt::Sunday)
        problems << QStringLiteral("Data św. Wielkanocnych nie jest niedzielą roku %1").arg(year);
    if (!movable.corpusChristi.isValid())
        problems << QStringLiteral("Nie uzupełniono daty św. Bożego Ciała");
    if (std::none_of(week.checked.begin(), week.checked.end(), [](bool on) { return on; }))
        problems << QStringLiteral(
            "Błąd wypełnienia informacji o standardowych dniach i godzinach pracy.");
    // One index serves `checked`, `hours` and `weekdayGenitive`, so all three have to run from
    // Monday. Hours typed for an unchecked day are ignored.
    for (size_t day = 0; day < week.checked.size(); ++day) {
        if (!week.checked[day])
            continue;
        const QString typed = week.hours[day].trimmed();
        // A lone ":" counts as nothing typed and gets the missing-hours line; other text goes to
        // ParseWorkingTime.
        if (typed.isEmpty() || typed == QLatin1String(":"))
            problems << QStringLiteral("Błąd wypełnienia standardowych godzin pracy dla ")
                    + weekdayGenitive[day];
        else if (!ParseWorkingTime(typed))
            problems << QStringLiteral("Czas pracy dla %1 przekracza 23:59 lub nie jest godziną")
                            .arg(weekdayGenitive[day]);
    }
    return problems;
}

QString StartPageWarning(const QStringList& problems)
{
    QString text = QStringLiteral("Uwaga !!! Nie zostały uzupełnione następujące dane :\r");
    for (const QString& line : problems)
        text += line + QLatin1Char('\r');
    return text
        + QStringLiteral(
            "Dane te są niezbędne do prawidłwego utworzenia nowego roku płatniczego.\r");
}

std::optional<ConstantsRefusal> CheckConstantsToSave(const ConstantsToSave& constants)
{
    static const std::array<QString, 4> rateFields
        = {QStringLiteral("PodatZryczSwidczenia"), QStringLiteral("PodatZryczOsZagraniczne"),
            QStringLiteral("PodatZryczDywidendy"), QStringLiteral("PodatZryczInne")};
    // `rateFields` and `flatRates` are paired by position: changing the order of one alone would
    // send the focus to the wrong field. An empty rate is refused before it is dereferenced; 0 and
    // 100 themselves pass.
    for (size_t n = 0; n < rateFields.size(); ++n) {
        const std::optional<double>& rate = constants.flatRates[n];
        if (!rate || *rate < 0 || *rate > 100)
            return ConstantsRefusal{pit8aRange, QStringLiteral("Stawki podatku"), rateFields[n]};
    }
    const QString zus = QStringLiteral("ZUS");
    const QString cap = QStringLiteral("Kwota30Ub");
    if (!constants.Kwota30Ub)
        return ConstantsRefusal{kwota30UbMissing, zus, cap};
    // The limit itself is accepted: 999999.99 passes, 1000000 is refused. The empty case has
    // returned above, so the dereference is valid.
    if (*constants.Kwota30Ub > 999999.99)
        return ConstantsRefusal{kwota30UbLimit, zus, cap};
    return std::nullopt;
}

std::optional<ConstantsRefusal> CheckYearValuesToSave(const YearValuesToSave& values)
{
    const auto missing = [&](const QString& what, const QString& page, const QString& field) {
        return ConstantsRefusal{
            QStringLiteral("Brak wartości \"%1\" na rok %2. Proszę ją uzupełnić przed "
                           "zakończeniem: bez niej płace, rachunki i deklaracje nie zostaną "
                           "obliczone.")
                .arg(what)
                .arg(values.year),
            page, field};
    };
    const QString zus = QStringLiteral("ZUS");
    const QString tax = QStringLiteral("Stawki podatku");
    // The checks run in a fixed order and stop at the first gap, so the user is led to one field
    // at a time. Only the minimum wage is also tested for being above 0; the rates and the band
    // limit need just be present.
    if (!values.minimumWage || *values.minimumWage <= 0)
        return missing(QStringLiteral("Najniższe wynagrodzenie"), QStringLiteral("Dane stałe"),
            QStringLiteral("NajnizszeWynagrodzenie"));
    if (!values.StopaKasaChorych)
        return missing(
            QStringLiteral("Składka na kasę chor."), zus, QStringLiteral("StopaKasaChorych"));
    if (!values.firstBandRate)
        return missing(QStringLiteral("Skala podatkowa: stopa 1"), tax, QStringLiteral("Proc_1"));
    if (!values.firstBandLimit)
        return missing(
            QStringLiteral("Skala podatkowa: do kwoty 1"), tax, QStringLiteral("Stopa_1"));
    // A missing set belongs to no single input, so the field to focus stays empty and only the
    // page is named, here and for the ZUS sets.
    if (values.costSets == 0)
        return missing(QStringLiteral("Koszty uzyskania"), QStringLiteral("Koszty uzyskania"), {});
    if (values.zusSets == 0)
        return missing(QStringLiteral("Składki ZUS"), zus, {});
    return std::nullopt;
}

// ---- preparation and save ----

NewYearWork::NewYearWork(
    db::Session& session, const QString& dictionaryFolder, const QString& firmFolder)
    : session_(session)
    , dictionary_(dictionaryFolder)
    , firm_(firmFolder)
{
}

// Defined here because the header only forward-declares db::Transaction, and unique_ptr needs the
// complete type to destroy it.
NewYearWork::~NewYearWork() = default;

void NewYearWork::Begin(int year)
{
    // Set before the early return: a repeated call with another year switches the target but keeps
    // the open transaction, so what was written earlier shares its commit or rollback.
    year_ = year;
    if (transaction_)
        return;
    try {
        transaction_ = std::make_unique<db::Transaction>(session_);
    } catch (const db::DatabaseError& error) {
        // SQLITE_BUSY and SQLITE_LOCKED: another connection holds the write lock.
        if (error.primaryCode() == 5 || error.primaryCode() == 6)
            throw PlainError(dictionaryLocked);
        throw;
    }
}

std::optional<sys::Currency> NewYearWork::MinimumWage() const
{
    return StoredMinimumWage(session_, dictionary_, year_);
}

void NewYearWork::SetMinimumWage(sys::Currency amount)
{
    // After Save or Discard `year_` is still known, so a later change reopens the transaction for
    // the same year.
    if (!transaction_)
        Begin(year_);
    // A year with no stored wage gives nullopt, which is unequal to any amount, so the first value
    // is written too.
    if (MinimumWage() != amount)
        StoreMinimumWage(session_, dictionary_, year_, amount);
}

void NewYearWork::Discard()
{
    // Destroying a transaction that was not committed is what rolls it back. `year_` stays as it
    // was.
    transaction_.reset();
}

bool NewYearWork::Prepare(
    int year, int workingYear, int patternKey, const PreparationProgress& progress)
{
    // Both callbacks may be left out, as in the default argument; calling an empty std::function
    // would throw.
    auto caption = [&](const QString& text) {
        if (progress.caption)
            progress.caption(text);
    };
    auto step = [&] {
        if (progress.step)
            progress.step();
    };
    caption(PreparationCaption);
    Begin(year);
    // Without this table there are no employee rows to read or link: carryOver then copies only
    // the working year's own sets, and the caller gets false.
    const bool assignments = session_.findTable(AssignmentTable, firm_).has_value();
    step(); // 1: the assignments
    step(); // 2: the transaction
    // When the year being prepared is the working year itself, a carry-over would put a second
    // copy beside each of its sets and move the employees to it.
    if (workingYear != year) {
        caption(ZusCarryOverCaption);
        carryOver(ZusTable, QStringLiteral("ID_ZUS"), workingYear, assignments);
        caption(CostCarryOverCaption);
        carryOver(CostTable, QStringLiteral("ID_Koszty"), workingYear, assignments);
        caption(PreparationCaption);
    }
    step(); // 3, 4: constants and minimum wage follow with the built-in values
    step();
    step(); // 5 and 8: the carry-over
    // The built-in values after the carry-over: a year given the working
    // year's sets gets no default set, and a stored constants row keeps its
    // values.
    WriteNewYearValues(session_, dictionary_, year, patternKey);
    // Five steps have been reported by now; stages 6 to 9 bring the total to PreparationStages.
    for (int stage = 6; stage <= PreparationStages; ++stage)
        step();
    return assignments;
}

// Gathers the keys of the sets to carry, then for each finds or inserts its copy in `year_` and
// links the employees to it. The copy keeps its original's Id in NextYearRec, so a second
// preparation of the same year finds it there and inserts no duplicate.
void NewYearWork::carryOver(
    const QString& setTable, const QString& assignmentField, int workingYear, bool relink)
{
    const bool zus = setTable == ZusTable;
    const QStringList& copied = zus ? zusCopied : costCopied;
    const int year = year_;
    // Every set of the working year, used or not (the new year offers the
    // same choice), and every set its employees use, also one of an earlier
    // year; in the order of their keys.
    std::vector<qint64> carried;
    // The cached statement may have been run before, and SQLite does not bind to one still in use,
    // hence the reset first. The reset at the end leaves no open cursor behind for the writes that
    // follow.
    auto collect = [&](const QString& sql, const QString& folder) {
        db::engine::Statement& select = session_.cachedStatement(session_.resolveSql(sql, folder));
        select.reset();
        select.bindInteger(1, workingYear);
        while (select.step())
            carried.push_back(select.columnInteger(0));
        select.reset();
    };
    collect(QStringLiteral("SELECT Id FROM \"%1\" WHERE Rok = ?").arg(setTable), dictionary_);
    if (relink)
        collect(QStringLiteral("SELECT DISTINCT %1 FROM \"%2\" WHERE Rok = ? AND %1 IS NOT NULL")
                    .arg(assignmentField, AssignmentTable),
            firm_);
    // A set of the working year that an employee uses is collected twice, and std::unique drops
    // only neighbours, so sorting comes first: 3, 5 and 5, 2 become 2, 3, 5.
    std::sort(carried.begin(), carried.end());
    carried.erase(std::unique(carried.begin(), carried.end()), carried.end());
    // With a value here the ZUS copies take this employer rate instead of their original's; with
    // nullopt, and for cost sets, the columns are copied unchanged.
    const std::optional<double> disability
        = zus ? CarriedOverEmployerDisabilityRate(year) : std::nullopt;
    for (const qint64 oldId : carried) {
        const QVariantMap byOld{{QStringLiteral("old"), oldId}, {QStringLiteral("rok"), year}};
        // An employee's row can name a set that the dictionary lacks. The insert would then copy
        // nothing, `newId` would stay null and the link below would blank the employees' field.
        if (session_
                .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE Id = :old").arg(setTable),
                    {{QStringLiteral("old"), oldId}}, dictionary_)
                .isNull())
            continue;
        // MIN yields one row even when nothing matches, with NULL meaning no copy yet. If there
        // are several copies, the one with the lowest Id is used on every run.
        const QString findCopy
            = QStringLiteral("SELECT MIN(Id) FROM \"%1\" WHERE Rok = :rok AND NextYearRec = :old")
                  .arg(setTable);
        QVariant newId = session_.scalar(findCopy, byOld, dictionary_);
        if (newId.isNull()) {
            // Replacing the name inside the list keeps each value at the position of its column in
            // `copied`; the INSERT pairs the two lists by order alone.
            QStringList values = copied;
            if (disability)
                values.replaceInStrings(QStringLiteral("StopaRentowaPracodawcy"),
                    QStringLiteral(":disability AS StopaRentowaPracodawcy"));
            QVariantMap params = byOld;
            if (disability)
                params.insert(QStringLiteral("disability"), *disability);
            session_.execSql(
                QStringLiteral("INSERT INTO \"%1\" (Rok, NextYearRec, %2) SELECT :rok, Id, %3 "
                               "FROM \"%1\" WHERE Id = :old")
                    .arg(setTable, copied.join(QStringLiteral(", ")),
                        values.join(QStringLiteral(", "))),
                params, dictionary_);
            // Read back with the same query a later run will use, so both settle on the same copy.
            newId = session_.scalar(findCopy, byOld, dictionary_);
        }
        if (!relink)
            continue;
        // Each employee's row of the new year is found through the index on
        // (ID_Pracownika, Rok): the one of the working year names him.
        const QVariantMap link{{QStringLiteral("old"), oldId}, {QStringLiteral("new"), newId},
            {QStringLiteral("rok"), year}, {QStringLiteral("working"), workingYear}};
        // Updates employees who already have a row in the new year; the INSERT below adds those
        // who have none. With set 7 copied as 12, everyone on 7 in the working year gets 12. Only
        // the one field is touched, so the cost pass fills ID_Koszty in the rows the ZUS pass has
        // just inserted.
        session_.execSql(QStringLiteral("UPDATE \"%1\" SET %2 = :new WHERE Rok = :rok AND "
                                        "ID_Pracownika IN (SELECT o.ID_Pracownika FROM \"%1\" o "
                                        "WHERE o.Rok = :working AND o.%2 = :old)")
                             .arg(AssignmentTable, assignmentField),
            link, firm_);
        // DISTINCT gives an employee with several matching rows in the working year a single new
        // one, and NOT EXISTS skips those the UPDATE has handled.
        session_.execSql(
            QStringLiteral("INSERT INTO \"%1\" (ID_Pracownika, Rok, %2) SELECT DISTINCT "
                           "o.ID_Pracownika, :rok, :new FROM \"%1\" o WHERE o.Rok = :working AND "
                           "o.%2 = :old AND NOT EXISTS (SELECT 1 FROM \"%1\" n WHERE "
                           "n.ID_Pracownika = o.ID_Pracownika AND n.Rok = :rok)")
                .arg(AssignmentTable, assignmentField),
            link, firm_);
    }
}

namespace {

// The years UpgradeYearsWithoutWorkingDays moves: neither working days of
// their own nor on the constants.
QString yearsWithoutWorkingDays()
{
    // COALESCE makes an empty month count as 0, and the conditions are joined with AND, so one
    // month with days is enough to leave the year alone.
    QStringList noDays;
    for (const QString& field : RoboDniFields)
        noDays << QStringLiteral("COALESCE(%1, 0) = 0").arg(field);
    return QStringLiteral("COALESCE(CzyLokalne, 0) = 0 AND ")
        + noDays.join(QStringLiteral(" AND "));
}

} // namespace

// The update sets CzyLokalne to 1 while its condition asks for 0, so a year it has moved no longer
// matches.
bool UpgradeYearsWithoutWorkingDays(db::Session& session, const QString& firmFolder)
{
    return db::runUpgradeStep(
        session, firmFolder, YearsOnConstantsDataVersion, [&](db::Session& s) {
            s.execSql(QStringLiteral("UPDATE \"%1\" SET CzyLokalne = 1 WHERE %2")
                          .arg(YearTable, yearsWithoutWorkingDays()),
                {}, firmFolder);
        });
}

QList<int> YearsAwaitingWorkingDays(db::Session& session, const QString& firmFolder)
{
    QList<int> years;
    // From this data version on the list is empty without a query, even if a row would match the
    // condition.
    if (db::dataVersion(session, firmFolder) >= YearsOnConstantsDataVersion)
        return years;
    db::QueryDataset query;
    query.setSession(&session);
    query.setFolder(firmFolder);
    query.setSql(QStringLiteral("SELECT Rok FROM \"%1\" WHERE %2 ORDER BY Rok")
                     .arg(YearTable, yearsWithoutWorkingDays()));
    query.open();
    for (; !query.eof(); query.next())
        years.append(query.fieldByName(QStringLiteral("Rok")).asInteger());
    return years;
}

void NewYearWork::Save(const NewYearSave& save)
{
    if (!transaction_)
        Begin(year_);
    const int year = year_;
    {
        // A unit of its own inside `transaction_`: an error before its commit undoes this save's
        // writes but not the preparation. The braces end it before the outer commit.
        db::Transaction writes(session_);
        const QVariantMap byYear{{QStringLiteral("rok"), year}};
        if (save.newMode
            && session_
                   .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE Rok = :rok").arg(YearTable),
                       byYear, firm_)
                   .isNull()) {
            // The year's working days are those this save writes into the
            // constants: a row of its own with none would leave every new
            // payroll row of the year on the default of 24 days.
            session_.execSql(QStringLiteral("INSERT INTO \"%1\" (Rok, PoczRoku, KoniecRoku, "
                                            "CzyLokalne, CzasPracy) VALUES (:rok, :first, :last, "
                                            "1, 8)")
                                 .arg(YearTable),
                {{QStringLiteral("rok"), year}, {QStringLiteral("first"), QDate(year, 1, 1)},
                    {QStringLiteral("last"), QDate(year, 12, 31)}},
                firm_);
        }
        // Without a pattern or its days the constants keep their pattern and counts.
        if (save.patternKey != 0 && !save.days.empty()) {
            PatternYear calendar;
            calendar.IDPracownika = save.patternKey;
            calendar.Rok = year;
            calendar.days = save.days;
            // The monthly counts come from the same days that ReplacePatternYear stores below, so
            // the constants and the pattern's calendar agree.
            const std::array<int, 12> counts = MonthWorkingDays(calendar);
            QStringList assignments{QStringLiteral("ID_KALEN = :kalen")};
            QVariantMap values{
                {QStringLiteral("kalen"), save.patternKey}, {QStringLiteral("rok"), year}};
            for (size_t m = 0; m < counts.size(); ++m) {
                // The field name doubles as the parameter name. Counts and RoboDniFields are
                // matched by position, so both have to follow the same order of months.
                assignments << QStringLiteral("%1 = :%1").arg(RoboDniFields[m]);
                values.insert(RoboDniFields[m], counts[m]);
            }
            // An UPDATE adds no row: the year's constants have to exist by now, otherwise the
            // pattern and counts are dropped without an error.
            session_.execSql(QStringLiteral("UPDATE \"%1\" SET %2 WHERE Rok = :rok")
                                 .arg(ConstantsTable, assignments.join(QStringLiteral(", "))),
                values, dictionary_);
            ReplacePatternYear(session_, dictionary_, save.patternKey, year, save.days);
        }
        writes.commit();
    }
    // Only this commit makes the preparation and the pages' rows permanent. If it throws, the
    // reset is not reached and the year stays open; after it, isOpen() is false.
    transaction_->commit();
    transaction_.reset();
}
