/*
 * Holds the ordered table of upgrade steps and the two loops that walk it: one applies the steps
 * of a target, the other only asks what they would change. A step is usually a pair of functions
 * built on the same check, so that the question at start and the later change agree on what is
 * outdated. A folder path goes in and Polish clauses come out, sorted into done, to check and
 * problems. No step hands an object to the next: what a later step sees of an earlier one is what
 * that one wrote to the folder, so the order of the table matters.
 */
#include "app/upgradesteps.h"

#include "app/alltables.h"
#include "common/firmoptions.h"
#include "data/builtindictionary.h"
#include "data/certificatepoints.h"
#include "data/datatables.h"
#include "data/hrtables.h"
#include "payroll/year/minimumwages.h"
#include "payroll/year/newyear.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/structure.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "rtf/reprtfrep.h"

#include <exception>
#include <iterator>

namespace {

const QString Listed = QStringLiteral(", ");

// The structure: what the catalogue has that the database lacks.

QStringList missingTablesAndIndexes(db::FolderKind kind, const QString& folder)
{
    // The session is local, so it is closed before completeStructure goes on to
    // createFolderDatabase for the same folder.
    db::Session session;
    session.attach(folder, kind);
    return db::missingStructure(session, kind, folder, programCatalogue());
}

// The names are in the grammatical case that follows "w" in the clause of pendingStructure, as in
// "w bazie słowników brakuje…"; they do not fit a sentence that needs another case.
QString databaseName(db::FolderKind kind)
{
    switch (kind) {
    case db::FolderKind::Administration:
        return QStringLiteral("bazie administratora");
    case db::FolderKind::Dictionary:
        return QStringLiteral("bazie słowników");
    case db::FolderKind::Firm:
        // Leaves the switch for the return below it, so that the function returns a text on every
        // path without a default label.
        break;
    }
    return QStringLiteral("bazie danych firmy");
}

// The kind is a template argument because UpgradeStep::pending is a plain function pointer that
// takes only a folder; each instance has exactly that signature.
template <db::FolderKind kind> QStringList pendingStructure(const QString& folder)
{
    const qsizetype missing = missingTablesAndIndexes(kind, folder).size();
    if (missing == 0)
        return {};
    // The first arg fills %1 with the name and the second fills %2 with the count, so three items
    // missing from the dictionary end the clause with "programu: 3".
    return {QStringLiteral("w %1 brakuje tabel lub indeksów tej wersji programu: %2")
                .arg(databaseName(kind))
                .arg(missing)};
}

template <db::FolderKind kind> UpgradeStepResult completeStructure(const QString& folder)
{
    // Counted before the database is completed, because afterwards nothing would be left to count
    // for the report.
    const qsizetype missing = missingTablesAndIndexes(kind, folder).size();
    // Called whatever the count is; the count decides only whether a clause is reported.
    createFolderDatabase(kind, folder, programCatalogue());
    if (missing == 0)
        return {};
    return {{QStringLiteral("dodano brakujące tabele i indeksy: %1").arg(missing)}, {}, {}};
}

// The administration database.

const QString WithoutTaxType = QStringLiteral("\"PodatkiTyp\" IS NULL OR \"PodatkiTyp\" = ''");

// Reads D00002AD alone, and both callers attach the folder to the session first. The condition is
// the same text that setMissingTaxTypes puts in its UPDATE, so the firms named are the rows of
// this table that it changes.
QStringList firmsWithoutTaxType(db::Session& session, const QString& folder)
{
    db::QueryDataset query;
    query.setSession(&session);
    query.setFolder(folder);
    query.setSql(QStringLiteral("SELECT \"Numer\" FROM \"D00002AD\" WHERE %1 ORDER BY \"Numer\"")
                     .arg(WithoutTaxType));
    query.open();
    QStringList numbers;
    for (; !query.eof(); query.next())
        numbers.append(query.fieldByName(QStringLiteral("Numer")).asString());
    return numbers;
}

QStringList pendingTaxTypes(const QString& folder)
{
    db::Session session;
    session.attach(folder, db::FolderKind::Administration);
    const QStringList numbers = firmsWithoutTaxType(session, folder);
    if (numbers.isEmpty())
        return {};
    return {QStringLiteral("firmy bez typu podatków, którym podatki liczono by co do grosza: nr %1")
                .arg(numbers.join(Listed))};
}

// A firm written without a tax type would have its taxes rounded to the grosz,
// which the tax law does not do: it gets type 1 (whole złoty).
UpgradeStepResult setMissingTaxTypes(const QString& folder)
{
    db::Session session;
    session.attach(folder, db::FolderKind::Administration);
    // The numbers have to be read before the UPDATE: once the type is 1 no row meets the condition
    // and the report could name no firm.
    const QStringList numbers = firmsWithoutTaxType(session, folder);
    if (numbers.isEmpty())
        return {};
    // One transaction spans both tables, and an error in either UPDATE leaves the function before
    // the commit, so a type is not committed in one table alone.
    db::Transaction transaction(session);
    for (const char* table : {"D00002AD", "Firma"})
        session.execSql(QStringLiteral("UPDATE \"%1\" SET \"PodatkiTyp\" = 1 WHERE %2")
                            .arg(QLatin1String(table), WithoutTaxType),
            {}, folder);
    transaction.commit();
    return {{QStringLiteral("firmom nr %1 ustawiono typ podatków 1 (podstawa opodatkowania i "
                            "zaliczki w pełnych złotych)")
                    .arg(numbers.join(Listed))},
        {}, {}};
}

// The dictionary.

// The rows named, the norm as `norm` says it.
QString builtInRowsText(const BuiltInRows& rows, const QString& norm)
{
    // A kind of row with nothing to name adds no part, so an empty result means there is nothing
    // to say and both callers test for it. The reasonCodes count is not covered here, as the
    // callers report it in a clause of its own.
    QStringList parts;
    if (rows.reasons > 0)
        parts << QStringLiteral("wbudowanych przyczyn nieobecności: %1").arg(rows.reasons);
    if (!rows.certificatePoints.isEmpty())
        parts << QStringLiteral("punktów świadectwa pracy: %1")
                     .arg(rows.certificatePoints.join(Listed));
    // The caller words the norm because Polish declines it: "wymiaru" after "brak" in the notice,
    // "wymiar" after "dodano" in the report.
    if (rows.fullTimeNorm)
        parts << norm;
    return parts.join(Listed);
}

// Gives up to two clauses, since two different things may be wanting: whole rows that a new
// installation has, and codes in rows that are already there.
QStringList pendingBuiltInRows(const QString& folder)
{
    db::Session session;
    const BuiltInRows missing = MissingBuiltInRows(session, folder);
    QStringList pending;
    if (const QString rows
        = builtInRowsText(missing, QStringLiteral("wymiaru czasu pracy „Cały etat” (1/1)"));
        !rows.isEmpty())
        pending << QStringLiteral("brak pozycji słowników, które ma nowa instalacja – ") + rows;
    if (missing.reasonCodes > 0)
        pending << QStringLiteral("wbudowane przyczyny nieobecności bez kodu świadczenia lub "
                                  "przerwy do raportów ZUS: %1")
                       .arg(missing.reasonCodes);
    return pending;
}

// Reports from what SeedBuiltInDictionary returns, so no count is needed beforehand. The result
// has the same type as that of MissingBuiltInRows, which lets builtInRowsText word both the notice
// and the report.
UpgradeStepResult seedBuiltInRows(const QString& folder)
{
    const BuiltInRows added = SeedBuiltInDictionary(folder);
    UpgradeStepResult result;
    if (const QString rows
        = builtInRowsText(added, QStringLiteral("wymiar czasu pracy „Cały etat” (1/1)"));
        !rows.isEmpty())
        result.done << QStringLiteral("dodano brakujące pozycje słowników – ") + rows;
    if (added.reasonCodes > 0)
        result.done << QStringLiteral("wbudowanym przyczynom nieobecności pozostawionym tak, jak "
                                      "je zapisał program, nadano kody świadczeń i przerw do "
                                      "raportów ZUS, jakie mają w nowej instalacji: %1")
                           .arg(added.reasonCodes);
    return result;
}

QStringList pendingReasonPoints(const QString& folder)
{
    db::Session session;
    const int reasons = ReasonsAwaitingCertificatePoints(session, folder);
    if (reasons == 0)
        return {};
    return {QStringLiteral("wbudowane przyczyny nieobecności bez punktu świadectwa pracy: %1")
                .arg(reasons)};
}

UpgradeStepResult upgradeReasonPoints(const QString& folder)
{
    db::Session session;
    // Counted ahead of the upgrade, which leaves no such reasons to count. The upgrade itself runs
    // even for zero; only the clause depends on the number.
    const int reasons = ReasonsAwaitingCertificatePoints(session, folder);
    UpgradeCertificatePoints(session, folder);
    if (reasons == 0)
        return {};
    return {{QStringLiteral("wbudowanym przyczynom nieobecności przypisano punkty świadectwa "
                            "pracy: %1")
                    .arg(reasons)},
        {}, {}};
}

QStringList pendingTaxAccounts(const QString& folder)
{
    db::Session session;
    if (!TaxAccountsAwaitUpgrade(session, folder))
        return {};
    return {QStringLiteral("rachunki urzędów skarbowych w słowniku mieszczą tylko dawne 20 cyfr")};
}

UpgradeStepResult upgradeTaxAccounts(const QString& folder)
{
    db::Session session;
    // Noted before the upgrade for the same reason as the counts of the other steps: afterwards
    // the accounts would no longer show that they had been narrow.
    const bool narrow = TaxAccountsAwaitUpgrade(session, folder);
    UpgradeTaxAccounts(session, folder);
    if (!narrow)
        return {};
    return {{QStringLiteral("rachunki urzędów skarbowych mieszczą 26 cyfr ze spacjami")}, {}, {}};
}

// A minimum wage lower than the one in force before it was typed wrongly or
// written unseen by an earlier year wizard: it is named for the user to
// correct and nothing changes, as the amount in force is not the program's
// to know.
UpgradeStepResult lowerMinimumWages(const QString& folder)
{
    db::Session session;
    session.attach(folder, db::FolderKind::Dictionary);
    const QString lower = LowerMinimumWagesReport(StoredLowerMinimumWages(session, folder));
    if (lower.isEmpty())
        return {};
    // The text goes into the second list, toCheck, and done stays empty, because the step has
    // changed nothing. The step has no pending function either, so the start's notice does not
    // mention these wages.
    return {{}, {lower}, {}};
}

// A firm.

QStringList pendingEmployeeTaxAccount(const QString& folder)
{
    db::Session session;
    if (!EmployeeTaxAccountAwaitsUpgrade(session, folder))
        return {};
    return {QStringLiteral("rachunek urzędu skarbowego na karcie pracownika mieści tylko dawne 20 "
                           "cyfr")};
}

UpgradeStepResult upgradeEmployeeTaxAccount(const QString& folder)
{
    db::Session session;
    // Asked first, so that the report claims a change only when the account was still narrow
    // before the call below.
    const bool narrow = EmployeeTaxAccountAwaitsUpgrade(session, folder);
    UpgradeEmployeeTaxAccount(session, folder);
    if (!narrow)
        return {};
    return {{QStringLiteral("rachunek urzędu skarbowego na karcie pracownika mieści 26 cyfr ze "
                            "spacjami")},
        {}, {}};
}

// Attaches the firm's folder to the caller's session and leaves it attached: upgradeYears passes
// the same session on without attaching anything itself. Two waiting years, 2017 and 2019, give
// "2017, 2019"; none gives an empty text, which both callers take as nothing to do.
QString yearsText(db::Session& session, const QString& folder)
{
    session.attach(folder, db::FolderKind::Firm);
    QStringList years;
    for (const int year : YearsAwaitingWorkingDays(session, folder))
        years.append(QString::number(year));
    return years.join(Listed);
}

QStringList pendingYears(const QString& folder)
{
    db::Session session;
    const QString years = yearsText(session, folder);
    if (years.isEmpty())
        return {};
    return {QStringLiteral("lata firmy bez dni roboczych, w których lista płac przyjmuje 24 dni z "
                           "ostrzeżeniem: %1")
                .arg(years)};
}

UpgradeStepResult upgradeYears(const QString& folder)
{
    db::Session session;
    // The list is taken before the years are upgraded, since a year that has received its working
    // days is no longer among those waiting.
    const QString years = yearsText(session, folder);
    UpgradeYearsWithoutWorkingDays(session, folder);
    if (years.isEmpty())
        return {};
    return {{QStringLiteral("lata bez własnych dni roboczych przyjęły dni robocze z danych "
                            "stałych: %1")
                    .arg(years)},
        {}, {}};
}

// The option as the firm's next start has it: options never confirmed, or
// written by an older program, are brought forward there before they are
// used.
UpgradeStepResult checkSickPayDays(const QString& folder)
{
    FirmOptions options;
    options.load(folder);
    if (options.mustShow)
        options.upgrade();
    // The option is compared as a number, while the clause below quotes its text as it stands, so
    // the user can recognise what the settings window shows.
    if (FirmOptions::ReadInt(options.edtIloscDniDoZCh) == EmployerSickPayDays)
        return {};
    // Filled into toCheck, with done left empty: the firm's choice is named and the user is told
    // where to change it.
    return {{},
        {QStringLiteral("opcja firmy „Zasiłek Chorobowy po:” wynosi „%1” dni choroby, a od 2003 "
                        "r. pracodawca płaci wynagrodzenie chorobowe za %2 dni choroby w roku "
                        "kalendarzowym (pracownikowi po 50. roku życia za 14 dni, co program "
                        "uwzględnia sam), potem przysługuje zasiłek chorobowy; opcję zmienia się "
                        "w programie Zentara: Administrator › Parametry firmy, zakładka „Etaty”")
                .arg(options.edtIloscDniDoZCh)
                .arg(EmployerSickPayDays)},
        {}};
}

// The templates.

QStringList pendingTemplates(const QString& moduleBin)
{
    // Check and Apply go through the same function, so the notice and the upgrade sort the
    // templates by one set of rules. Only added and replaced files are named here; edited and
    // foreign ones would stay as they are and are no reason to upgrade.
    const DefaultTemplatesUpdate templates
        = UpdateDefaultTemplates(moduleBin, TemplatesMode::Check);
    QStringList pending;
    if (!templates.added.isEmpty())
        pending << QStringLiteral("brak szablonów dokumentów: %1")
                       .arg(QuotedTemplateFiles(templates.added));
    if (!templates.replaced.isEmpty())
        pending << QStringLiteral("szablony dokumentów z poprzedniej wersji programu: %1")
                       .arg(QuotedTemplateFiles(templates.replaced));
    return pending;
}

UpgradeStepResult upgradeTemplates(const QString& moduleBin)
{
    const DefaultTemplatesUpdate update = UpdateDefaultTemplates(moduleBin, TemplatesMode::Apply);
    UpgradeStepResult result;
    if (!update.added.isEmpty())
        result.done << QStringLiteral("dodano %1").arg(QuotedTemplateFiles(update.added));
    if (!update.replaced.isEmpty())
        result.done << QStringLiteral("zastąpiono wersją programu %1")
                           .arg(QuotedTemplateFiles(update.replaced));
    // Listed under done although these files were not touched: the clause tells the user that
    // their own changes were kept.
    if (!update.edited.isEmpty())
        result.done << QStringLiteral("pozostawiono bez zmian zmienione przez użytkownika %1")
                           .arg(QuotedTemplateFiles(update.edited));
    // Each of these entries has its own reason, so the names cannot share one call as above. Every
    // file is quoted alone, in a list of one, and followed by its reason; the pairs are parted by
    // semicolons, which keeps them apart from commas inside a reason.
    if (!update.foreign.isEmpty()) {
        QStringList named;
        for (const ForeignTemplate& entry : update.foreign)
            named << QStringLiteral("%1 – %2").arg(QuotedTemplateFiles({entry.file}), entry.why);
        result.toCheck << QStringLiteral("nie są zwykłymi plikami ani folderami szablonów, więc "
                                         "pozostawiono je bez zmian i bez odczytu: %1")
                              .arg(named.join(QStringLiteral("; ")));
    }
    // Failures arrive as a list and not as an exception, so what was added or replaced in the same
    // run is still reported beside them.
    result.problems = update.failures;
    return result;
}

using Kind = db::FolderKind;

// The order counts only within a target, as both loops below pick out one target at a time. The
// structure comes first for each database because the steps after it read and write its tables. A
// new step belongs after whatever it depends on. Where the pending function is null,
// PendingUpgradeSteps passes the step over but RunUpgradeSteps still applies it.
const UpgradeStep steps[] = {
    {UpgradeTarget::Administration, &pendingStructure<Kind::Administration>,
        &completeStructure<Kind::Administration>},
    {UpgradeTarget::Administration, &pendingTaxTypes, &setMissingTaxTypes},
    {UpgradeTarget::Dictionary, &pendingStructure<Kind::Dictionary>,
        &completeStructure<Kind::Dictionary>},
    // Before the points of the reasons, so that the points it adds are named.
    {UpgradeTarget::Dictionary, &pendingBuiltInRows, &seedBuiltInRows},
    {UpgradeTarget::Dictionary, &pendingReasonPoints, &upgradeReasonPoints},
    {UpgradeTarget::Dictionary, &pendingTaxAccounts, &upgradeTaxAccounts},
    {UpgradeTarget::Dictionary, nullptr, &lowerMinimumWages},
    {UpgradeTarget::Firm, &pendingStructure<Kind::Firm>, &completeStructure<Kind::Firm>},
    {UpgradeTarget::Firm, &pendingEmployeeTaxAccount, &upgradeEmployeeTaxAccount},
    {UpgradeTarget::Firm, &pendingYears, &upgradeYears},
    {UpgradeTarget::Firm, nullptr, &checkSickPayDays},
    {UpgradeTarget::Templates, &pendingTemplates, &upgradeTemplates},
};

} // namespace

std::span<const UpgradeStep> UpgradeSteps()
{
    // The span only refers to the table, which has static storage, so a caller may keep it for as
    // long as the program runs.
    return steps;
}

UpgradeStepResult RunUpgradeSteps(UpgradeTarget target, const QString& folder)
{
    UpgradeStepResult result;
    for (const UpgradeStep& step : steps) {
        if (step.target != target)
            continue;
        // Only sys::Error is turned into a problem clause; an exception of another type leaves
        // this function.
        try {
            // The clauses are added after the step has returned, so a step that throws contributes
            // its error message alone, while those of the earlier steps remain.
            const UpgradeStepResult done = step.apply(folder);
            result.done << done.done;
            result.toCheck << done.toCheck;
            result.problems << done.problems;
        } catch (const sys::Error& error) {
            result.problems << error.message();
            // Later steps may build on the failed one: without its tables, for instance, the
            // dictionary cannot take the built-in rows. If the second of the five dictionary steps
            // fails, the first one's clauses and the error are returned and the other three do not
            // run.
            break;
        }
    }
    return result;
}

QStringList PendingUpgradeSteps(UpgradeTarget target, const QString& folder)
{
    QStringList pending;
    for (const UpgradeStep& step : steps) {
        // The null test has to come before the call below, as steps that only name things to check
        // have no pending function.
        if (step.target != target || !step.pending)
            continue;
        // The try stands inside the loop, so a step that fails loses only its own clauses and the
        // next is still asked. Going on is possible here because these functions only read,
        // whereas RunUpgradeSteps has to stop.
        try {
            pending << step.pending(folder);
        } catch (const std::exception&) {
            // What keeps a step from looking (an unreadable database or file,
            // memory) is the upgrade's to name; the start goes on.
        }
    }
    return pending;
}
