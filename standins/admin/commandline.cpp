/*
 * Runs one administrative command given as a list of arguments and turns its result into an exit
 * code. runCommandLine picks the command, parse checks its arguments against the options that
 * command allows, and a function for the command does the work. Commands that change an existing
 * installation open its store and pass requireAdministrator before they look up or write anything
 * there. Helpers report failure by throwing, and runCommandLine alone turns the exceptions it
 * handles into messages on err and exit codes. Results go to out, while prompts and errors go to
 * err.
 */
#include "standins/admin/commandline.h"

#include "platform/db/engineerror.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/adminlogin.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/demo.h"
#include "standins/admin/installation.h"
#include "standins/admin/maintenance.h"
#include "standins/admin/modules.h"
#include "standins/admin/newfirm.h"
#include "standins/admin/rights.h"

#include <QHash>
#include <QMultiHash>
#include <QTextStream>

#include <functional>

#include <termios.h>
#include <unistd.h>

namespace standin {
namespace {

// A mistake in the command line itself (exit code 2).
class UsageError : public AdminError {
public:
    using AdminError::AdminError;
};

// The arguments of one command after parsing. A repeated option keeps each of its values, and an
// option that takes no value is stored with an empty one, so has() is the way to test it.
struct Options {
    QString command;
    QMultiHash<QString, QString> values;
    QStringList positional;

    bool has(const QString& name) const { return values.contains(name); }
    QString value(const QString& name, const QString& fallback = {}) const
    {
        // For a repeated option QMultiHash returns the value inserted last, so "--root a --root b"
        // gives b. Use all() where each value counts.
        return values.value(name, fallback);
    }
    // Values of a repeatable option in the order given.
    QStringList all(const QString& name) const
    {
        QStringList list = values.values(name);
        // QMultiHash lists the values of a key from the newest to the oldest. Reversing them
        // restores the typed order: "--firm 3 --firm 5" comes back as 3, 5.
        std::reverse(list.begin(), list.end());
        return list;
    }
    QString required(const QString& name) const
    {
        // A value of blanks alone counts as missing, but an accepted value is returned untrimmed.
        // Callers that need it trimmed do that themselves.
        if (!has(name) || value(name).trimmed().isEmpty())
            throw UsageError(
                QStringLiteral("Polecenie „%1” wymaga opcji --%2.").arg(command, name));
        return value(name);
    }
};

// What parse accepts for one command. Options outside the table are refused, and so are positional
// arguments beyond maxPositional, which by default allows none.
struct AllowedOptions {
    // Option name to whether it takes a value.
    QHash<QString, bool> options;
    int maxPositional = 0;
};

// Reads the arguments from left to right and throws UsageError at the first one the command
// doesn't allow. A value can follow its option or be joined to it: "--firm 3" and "--firm=3" give
// the same result. Missing options are not noticed here; the command functions check for those.
Options parse(const QString& command, const QStringList& arguments, const AllowedOptions& allowed)
{
    Options result;
    result.command = command;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QStringLiteral("--"))) {
            if (result.positional.size() >= allowed.maxPositional)
                throw UsageError(QStringLiteral("Nieoczekiwany argument polecenia „%1”: „%2”.")
                                     .arg(command, argument));
            result.positional.append(argument);
            continue;
        }
        QString name = argument.mid(2);
        QString value;
        bool inlineValue = false;
        // Only the first equals sign separates name from value, so "--name=A=B" gives the name
        // "name" and the value "A=B". The value is cut out first because the next statement
        // shortens name.
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (!allowed.options.contains(name))
            throw UsageError(
                QStringLiteral("Nieznana opcja „--%1” polecenia „%2”.").arg(name, command));
        if (allowed.options.value(name)) {
            if (!inlineValue) {
                if (i + 1 >= arguments.size())
                    throw UsageError(QStringLiteral("Opcja „--%1” wymaga wartości.").arg(name));
                // The next argument is taken as the value whatever it looks like, and advancing i
                // keeps the loop from reading it a second time as an argument of its own.
                value = arguments.at(++i);
            }
        } else if (inlineValue) {
            // inlineValue is kept apart from value so that an empty joined value is noticed too:
            // "--admin=" is refused just like "--admin=1".
            throw UsageError(QStringLiteral("Opcja „--%1” nie przyjmuje wartości.").arg(name));
        }
        result.values.insert(name, value);
    }
    return result;
}

// Blanks around the number are ignored. Empty text, trailing letters as in "12a" and numbers that
// don't fit an int are refused. Negative numbers and zero pass, so a caller that needs a range has
// to check it. `what` opens the error message and so names the value in the user's terms.
int toNumber(const QString& text, const QString& what)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1 musi być liczbą (podano „%2”).").arg(what, text));
    return value;
}

// Gives the module that rights are set for, moduleYD when the option is absent. The text is tried
// as a module code first and as a number second.
int moduleOption(const Options& options)
{
    if (!options.has(QStringLiteral("module")))
        return moduleYD;
    const QString text = options.value(QStringLiteral("module")).trimmed();
    // moduleByCode's zero is read as "no such code", which leads on to the numeric form.
    if (const int byCode = moduleByCode(text))
        return byCode;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < firstModule || number > lastModule)
        throw UsageError(QStringLiteral("Nieznany moduł: „%1”.").arg(text));
    return number;
}

// A folder given with --root wins and the registry is then not read. Only without the option does
// the registered root count, and an empty one ends the command, since there would be no
// installation to work on.
QString installationRoot(const Options& options)
{
    if (options.has(QStringLiteral("root")))
        return options.value(QStringLiteral("root"));
    const QString root = registeredRoot();
    if (root.isEmpty())
        throw AdminError(QStringLiteral("Nie wskazano instalacji (--root), a w rejestrze brak "
                                        "wpisu RootPath dla modułu YA."));
    return root;
}

// One constant serves the option tables, the lookups and the messages, so the accepted spelling
// and the one shown to the user can't drift apart.
const QString adminLoginOption = QStringLiteral("admin-login");
const char* const adminPasswordVariable = "QUVO_ADMIN_PASSWORD";

// A line of standard input; typed at a terminal it is asked for and not shown.
QString readPasswordLine(QTextStream& in, QTextStream& err, const QString& prompt)
{
    termios shown{};
    // With piped input, or when the terminal's settings can't be read, the line is read without a
    // prompt. Scripts can therefore feed passwords in without extra text on err.
    if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &shown) != 0)
        return in.readLine();
    // The prompt goes to err, so redirected output holds results only. It has no line end, so it
    // must be flushed or the user could face a silent wait.
    err << prompt;
    err.flush();
    termios hidden = shown;
    // Only echo is turned off; line editing stays as it was. TCSAFLUSH also drops input typed
    // before the change, so keys pressed ahead of the prompt don't become part of the password.
    // The saved settings have to be put back after the read, or the user's shell would be left
    // without echo.
    hidden.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    const QString line = in.readLine();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    // The user's Enter was not echoed either, so the cursor is still behind the prompt. This moves
    // later messages to a new line.
    err << Qt::endl;
    return line;
}

// The administrator's password the command line is given: QUVO_ADMIN_PASSWORD
// when it is set (an empty value is an empty password), else the first line of
// standard input.
QString adminPassword(QTextStream& in, QTextStream& err)
{
    // When the variable is set, standard input stays untouched. For add-user with
    // --password-stdin, the new user's password is then the first line of the input rather than
    // the second.
    if (qEnvironmentVariableIsSet(adminPasswordVariable))
        return qEnvironmentVariable(adminPasswordVariable);
    const QString password = readPasswordLine(in, err, QStringLiteral("Hasło administratora: "));
    // readLine gives a null string at the end of the input and an empty, non-null one for a blank
    // line. Only the first is refused: a blank line stands for an empty password. Testing with
    // isEmpty() would lock out an administrator who has none.
    if (password.isNull())
        throw AdminError(QStringLiteral("Nie podano hasła administratora: ani w zmiennej "
                                        "środowiska %1, ani na standardowym wejściu.")
                             .arg(QLatin1String(adminPasswordVariable)));
    return password;
}

// A command that changes an installation is an administrator's: his identifier
// from --admin-login, his password as adminPassword reads it, never from the
// command line, where other users could see it.
void requireAdministrator(
    AdminStore& store, const Options& options, QTextStream& in, QTextStream& err)
{
    // The identifier is checked before adminPassword is called, so a command without --admin-login
    // fails at once instead of asking for a password first.
    const QString identifier = options.value(adminLoginOption).trimmed();
    if (identifier.isEmpty())
        throw UsageError(
            QStringLiteral("Polecenie „%1” zmienia instalację i wymaga zalogowania "
                           "administratora: opcji --%2 <identyfikator> i hasła w "
                           "zmiennej środowiska %3 albo w pierwszym wierszu "
                           "standardowego wejścia.")
                .arg(options.command, adminLoginOption, QLatin1String(adminPasswordVariable)));
    const AdminLogin result = checkAdministrator(store, identifier, adminPassword(in, err));
    if (result != AdminLogin::Accepted)
        throw AdminError(adminLoginRefusal(result, identifier));
}

// Firm ids of the firm numbers given with --firm.
QList<int> firmIds(AdminStore& store, const Options& options)
{
    // Keeps the typed order and stops at the first number that has no firm. Without --firm the
    // list is empty, and the callers then set no rights.
    QList<int> ids;
    for (const QString& text : options.all(QStringLiteral("firm"))) {
        const int numer = toNumber(text, QStringLiteral("Numer firmy"));
        const auto firm = store.firmByNumber(numer);
        if (!firm)
            throw AdminError(QStringLiteral("Nie znaleziono firmy o numerze %1.").arg(numer));
        ids.append(firm->id);
    }
    return ids;
}

// Turns the --group values into group ids and stops at the first one that matches no group. The
// groups are read once and searched for each value.
QList<int> groupIds(AdminStore& store, const Options& options)
{
    QList<int> ids;
    const QList<GroupInfo> groups = store.groups();
    for (const QString& text : options.all(QStringLiteral("group"))) {
        bool numeric = false;
        const int id = text.toInt(&numeric);
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const GroupInfo& g) {
            // Text that is a number is compared with ids only, so "12" means the group with id 12
            // and not a group named "12". Other text is compared with the names, ignoring case and
            // blanks around it.
            return numeric ? g.id == id : g.nazwa.compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (found == groups.end())
            throw AdminError(QStringLiteral("Nie znaleziono grupy „%1”.").arg(text));
        ids.append(found->id);
    }
    return ids;
}

// --rights without --firm means nothing; say so instead of ignoring it.
void checkRightsWithFirm(const Options& options)
{
    if (options.has(QStringLiteral("rights")) && !options.has(QStringLiteral("firm")))
        throw UsageError(QStringLiteral("Opcja --rights wymaga wskazania firmy (--firm)."));
}

// A new installation gets its first administrator with it, so that the
// commands and windows that change it have someone to ask for.
int createInstallationCommand(const Options& options, QTextStream& in, QTextStream& out,
    QTextStream& err, const QString& program)
{
    // parse limits the folders to one at most; this covers the case of none.
    if (options.positional.isEmpty())
        throw UsageError(
            QStringLiteral("Polecenie „create-installation” wymaga folderu instalacji."));
    InstallationOptions install;
    install.writeRegistry = !options.has(QStringLiteral("no-registry"));
    install.adminProgram = program;
    install.moduleFiles = true;
    UserData admin;
    admin.identyfikator = options.value(adminLoginOption, QStringLiteral("ADMIN"));
    admin.nazwa = QStringLiteral("Administrator");
    admin.admin = true;
    admin.modules = {moduleYA, moduleYD};
    // The password is read before the build object is created, so a missing one ends the command
    // before the build begins.
    admin.haslo = adminPassword(in, err);
    // The administrator is added to the folder given by build.building(), and complete() follows
    // only when that has succeeded. The inner braces end the store's life first, so the store is
    // gone by the time complete() runs. Keep that order when adding steps: anything written
    // through the store belongs inside the braces.
    InstallationBuild build(options.positional.first(), install);
    {
        AdminStore store(build.building().root());
        store.addUser(admin);
    }
    build.complete();
    out << QStringLiteral("Utworzono instalację w folderze „%1” z administratorem %2.")
               .arg(InstallationPaths(options.positional.first()).root(),
                   admin.identyfikator.trimmed().toUpper())
        << Qt::endl;
    return exitOk;
}

// Needs no administrator. Finding the demo already there is a success as well, so the command can
// be repeated and still returns exitOk.
int demoCommand(const Options& options, QTextStream& out, const QString& program)
{
    const QString root = options.positional.isEmpty() ? demoRoot() : options.positional.first();
    const QString shown = InstallationPaths(root).root();
    if (createDemoInstallation(root, program) == DemoResult::AlreadyThere)
        out << QStringLiteral("Instalacja demonstracyjna już istnieje w folderze „%1”; nic nie "
                              "zmieniono.")
                   .arg(shown)
            << Qt::endl;
    else
        out << QStringLiteral("Utworzono instalację demonstracyjną w folderze „%1” (firma "
                              "„Przykładowe”, użytkownik ADMIN bez hasła).")
                   .arg(shown)
            << Qt::endl;
    return exitOk;
}

// The fields of a firm the options give: the text fields by their options and
// --podatki-typ.
void takeFirmOptions(const Options& options, FirmData& firm)
{
    // Each FirmField pairs an option name with a pointer to a FirmData member, so one loop serves
    // all the text fields. Fields whose option is absent keep what the firm already holds. An
    // option given with an empty value does overwrite its field, which lets edit-firm clear one.
    for (const FirmField& field : firmFields()) {
        if (options.has(field.option))
            firm.*field.member = options.value(field.option);
    }
    if (options.has(QStringLiteral("podatki-typ")))
        firm.podatkiTyp = toNumber(
            options.value(QStringLiteral("podatki-typ")), QStringLiteral("Typ podatków firmy"));
}

// add-firm and edit-firm take the same options.
AllowedOptions firmCommandOptions()
{
    // The text fields come from firmFields(), the same table takeFirmOptions and the usage text
    // read. A field added there is accepted, stored and listed in the help without a change here.
    AllowedOptions allowed{
        {{QStringLiteral("root"), true}, {adminLoginOption, true}, {QStringLiteral("numer"), true},
            {QStringLiteral("podatki-typ"), true}},
        0};
    for (const FirmField& field : firmFields())
        allowed.options.insert(field.option, true);
    return allowed;
}

int addFirmCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    FirmData firm;
    if (options.has(QStringLiteral("numer"))) {
        firm.numer
            = toNumber(options.value(QStringLiteral("numer")), QStringLiteral("Numer firmy"));
        // A number given is the number wanted: 0, which the store reads as
        // "the next free one", is refused as any other outside the range.
        checkFirmNumber(firm.numer);
    }
    // A new firm must have a full name that isn't blank. edit-firm makes no such demand, as it
    // starts from the stored data.
    firm.nazwaPelna = options.required(QStringLiteral("nazwa-pelna"));
    takeFirmOptions(options, firm);
    const int id = store.addFirm(firm);
    // The starting rows belong to the new firm's id, so they can be written only after addFirm has
    // returned it.
    seedNewFirmRows(store, id);
    // The firm is read back because its number may have been chosen by the store: without --numer
    // the local copy doesn't hold the final one.
    const auto added = store.firmById(id);
    out << QStringLiteral("Dodano firmę nr %1 „%2” (ID %3).")
               .arg(added->numer)
               .arg(added->nazwaPelna)
               .arg(id)
        << Qt::endl;
    return exitOk;
}

int editFirmCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    const int numer
        = toNumber(options.required(QStringLiteral("numer")), QStringLiteral("Numer firmy"));
    const auto found = store.firmByNumber(numer);
    if (!found)
        throw AdminError(QStringLiteral("Nie znaleziono firmy o numerze %1.").arg(numer));
    // The stored data is loaded, the given options are laid over it and the whole is written back.
    // Starting from an empty FirmData instead would wipe the fields the user didn't mention.
    // --numer serves only to find the firm.
    FirmData firm = *store.firmData(found->id);
    takeFirmOptions(options, firm);
    store.updateFirm(found->id, firm);
    out << QStringLiteral("Zapisano dane firmy nr %1 „%2”.")
               .arg(numer)
               .arg(firm.nazwaPelna.trimmed())
        << Qt::endl;
    return exitOk;
}

int addUserCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    // Comes first because it needs nothing but the options: a mistake here is reported before the
    // store is opened or a password asked for.
    checkRightsWithFirm(options);
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    UserData user;
    user.identyfikator = options.required(QStringLiteral("login"));
    user.nazwa = options.required(QStringLiteral("name"));
    user.admin = options.has(QStringLiteral("admin"));
    // An administrator gets both modules, while another user gets moduleYD only. This is separate
    // from --module, which says where the firm rights below apply.
    user.modules = user.admin ? QList<int>{moduleYA, moduleYD} : QList<int>{moduleYD};
    if (options.has(QStringLiteral("password-stdin"))) {
        // This must come after requireAdministrator, since both may read standard input: line one
        // is then the administrator's password and line two the new user's. Both must use the same
        // stream, as QTextStream reads ahead and a second one could miss buffered text.
        user.haslo = readPasswordLine(in, err, QStringLiteral("Hasło nowego użytkownika: "));
        // Asked for a password and given none: a user without one is added
        // without the option, never by an empty line.
        if (user.haslo.isEmpty())
            throw AdminError(QStringLiteral("Na standardowym wejściu nie podano hasła. Użytkownika "
                                            "bez hasła dodaje się bez opcji --password-stdin."));
    }
    // Groups, module, rights and firms are all resolved before the transaction starts, so a
    // misspelt group or an unknown firm stops the command before the user is added.
    user.groups = groupIds(store, options);
    const int module = moduleOption(options);
    const Rights rights
        = Rights::parse(options.value(QStringLiteral("rights"), QStringLiteral("all")));
    const QList<int> firms = firmIds(store, options);
    // The user and the rights are written as one unit, and the commit is reached only when each
    // write has succeeded. The same rights go to each firm: "--firm 1 --firm 2 --rights 21-24"
    // makes two setUserRights calls with equal rights.
    db::Transaction transaction(store.session());
    const int id = store.addUser(user);
    for (int firmId : firms)
        store.setUserRights(id, module, firmId, rights);
    transaction.commit();
    out << QStringLiteral("Dodano użytkownika %1 „%2” (ID %3).")
               .arg(user.identyfikator.trimmed().toUpper(), user.nazwa.trimmed())
               .arg(id)
        << Qt::endl;
    return exitOk;
}

// Follows the steps of addUserCommand without the password and the memberships: check the options,
// log in, resolve module, rights and firms, then write the group and its rights in one
// transaction.
int addGroupCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    checkRightsWithFirm(options);
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    GroupData group;
    group.nazwa = options.required(QStringLiteral("name"));
    const int module = moduleOption(options);
    const Rights rights
        = Rights::parse(options.value(QStringLiteral("rights"), QStringLiteral("all")));
    const QList<int> firms = firmIds(store, options);
    db::Transaction transaction(store.session());
    const int id = store.addGroup(group);
    for (int firmId : firms)
        store.setGroupRights(id, module, firmId, rights);
    transaction.commit();
    out << QStringLiteral("Dodano grupę „%1” (ID %2).").arg(group.nazwa.trimmed()).arg(id)
        << Qt::endl;
    return exitOk;
}

// Works without an administrator's login and without opening an AdminStore here. The report is
// printed whatever the outcome, and the exit code lets a script tell damage from a storage problem
// or a busy database.
int checkCommand(const Options& options, QTextStream& out)
{
    const QList<DatabaseCheck> checks = checkInstallation(installationRoot(options));
    out << checkReport(checks) << Qt::endl;
    switch (checkOutcome(checks)) {
    case CheckOutcome::Sound:
        return exitOk;
    case CheckOutcome::Damaged:
        return exitFailed;
    case CheckOutcome::Storage:
        return exitStorage;
    case CheckOutcome::Busy:
        return exitBusy;
    }
    // Reached only by a value outside the listed outcomes, which then counts as a failure.
    return exitFailed;
}

int archiveCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    // Unlike in add-user, --firm names a single firm here. If it is repeated, the last value
    // counts.
    const int numer
        = toNumber(options.required(QStringLiteral("firm")), QStringLiteral("Numer firmy"));
    const auto firm = store.firmByNumber(numer);
    if (!firm)
        throw AdminError(QStringLiteral("Nie znaleziono firmy o numerze %1.").arg(numer));
    const QString copy = archiveFirm(store, firm->id);
    out << QStringLiteral("Zarchiwizowano dane firmy nr %1 w folderze „%2”.").arg(numer).arg(copy)
        << Qt::endl;
    return exitOk;
}

int upgradeCommand(const Options& options, QTextStream& in, QTextStream& out, QTextStream& err)
{
    AdminStore store(installationRoot(options));
    requireAdministrator(store, options, in, err);
    const QList<UpgradeResult> results = upgradeDatabases(store);
    out << upgradeReport(results) << Qt::endl;
    // One database with a problem is enough for exitFailed, though the report printed above still
    // lists the results for all. An empty result list counts as success.
    const bool ok = std::all_of(results.begin(), results.end(),
        [](const UpgradeResult& result) { return result.problem.isEmpty(); });
    return ok ? exitOk : exitFailed;
}

} // namespace

// Builds the help text with the firm options taken from firmFields() and the demo folder of this
// system. The three texts go into one arg() call, which replaces the markers in a single pass;
// chained calls could mistake a percent sign in the folder's path for a marker.
QString commandLineUsage()
{
    QStringList firmOptions;
    for (const FirmField& field : firmFields())
        firmOptions.append(QStringLiteral("--%1").arg(field.option));
    return QStringLiteral(
        "Użycie: QuvoYA --cli <polecenie> [opcje]\n"
        "  create-installation <folder> [--no-registry] [--admin-login <id>]\n"
        "        tworzy instalację w nowym lub pustym folderze z jej pierwszym\n"
        "        administratorem (domyślnie ADMIN) i jego hasłem\n"
        "  demo [<folder>]\n"
        "        tworzy instalację demonstracyjną (domyślnie: %1)\n"
        "  add-firm [--root <folder>] --admin-login <id> [--numer <n>] --nazwa-pelna <tekst>\n"
        "           [pola firmy]\n"
        "  edit-firm [--root <folder>] --admin-login <id> --numer <n> [pola firmy]\n"
        "        zmienia podane pola firmy, pozostałe zostają\n"
        "        pola firmy: %2 --podatki-typ <0|1|2>\n"
        "        (typ podatków: 1 – podstawa i zaliczki w pełnych złotych, domyślnie;\n"
        "        0 – kwoty co do grosza)\n"
        "  add-user [--root <folder>] --admin-login <id> --login <identyfikator> --name <nazwa>\n"
        "           [--password-stdin] [--admin] [--group <id|nazwa>]...\n"
        "           [--firm <numer>]... [--rights <uprawnienia>] [--module <YD|YA|n>]\n"
        "  add-group [--root <folder>] --admin-login <id> --name <nazwa> [--firm <numer>]...\n"
        "            [--rights <uprawnienia>] [--module <YD|YA|n>]\n"
        "  check [--root <folder>]      przebudowa indeksów i sprawdzenie baz danych\n"
        "  archive [--root <folder>] --admin-login <id> --firm <numer>\n"
        "  upgrade [--root <folder>] --admin-login <id>\n"
        "        aktualizacja baz danych do wersji programu\n"
        "Polecenia, które zmieniają instalację, wykonuje tylko administrator: --admin-login\n"
        "podaje jego identyfikator, a hasło – zmienna środowiska %3 (pusta: hasło puste)\n"
        "albo pierwszy wiersz standardowego wejścia (przed hasłem z --password-stdin).\n"
        "Uprawnienia: all, none, pozycje (np. 21-24,61-64) albo ciąg 255 zer i jedynek;\n"
        "domyślnie all. Bez --root używana jest instalacja wskazana w rejestrze.\n")
        .arg(demoRoot(), firmOptions.join(u' '), QLatin1String(adminPasswordVariable));
}

// Expects the command as the first argument, without the program's name. An empty list is fine:
// value(0) then gives an empty string, which is reported as a missing command.
int runCommandLine(const QStringList& arguments, QTextStream& in, QTextStream& out,
    QTextStream& err, const QString& adminProgram)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    const AllowedOptions rootOnly{{{QStringLiteral("root"), true}}, 0};
    try {
        if (command.isEmpty())
            throw UsageError(QStringLiteral("Nie podano polecenia."));
        // Help is answered before any parsing, so further arguments are ignored. The text is
        // written without Qt::endl, hence the explicit flush.
        if (command == QStringLiteral("help") || command == QStringLiteral("--help")) {
            out << commandLineUsage();
            out.flush();
            return exitOk;
        }
        if (command == QStringLiteral("create-installation"))
            return createInstallationCommand(
                parse(command, rest,
                    {{{QStringLiteral("no-registry"), false}, {adminLoginOption, true}}, 1}),
                in, out, err, adminProgram);
        if (command == QStringLiteral("demo"))
            return demoCommand(parse(command, rest, {{}, 1}), out, adminProgram);
        if (command == QStringLiteral("add-firm"))
            return addFirmCommand(parse(command, rest, firmCommandOptions()), in, out, err);
        if (command == QStringLiteral("edit-firm"))
            return editFirmCommand(parse(command, rest, firmCommandOptions()), in, out, err);
        if (command == QStringLiteral("add-user"))
            return addUserCommand(
                parse(command, rest,
                    {{{QStringLiteral("root"), true}, {adminLoginOption, true},
                         {QStringLiteral("login"), true}, {QStringLiteral("name"), true},
                         {QStringLiteral("password-stdin"), false},
                         {QStringLiteral("admin"), false}, {QStringLiteral("group"), true},
                         {QStringLiteral("firm"), true}, {QStringLiteral("rights"), true},
                         {QStringLiteral("module"), true}},
                        0}),
                in, out, err);
        if (command == QStringLiteral("add-group"))
            return addGroupCommand(
                parse(command, rest,
                    {{{QStringLiteral("root"), true}, {adminLoginOption, true},
                         {QStringLiteral("name"), true}, {QStringLiteral("firm"), true},
                         {QStringLiteral("rights"), true}, {QStringLiteral("module"), true}},
                        0}),
                in, out, err);
        if (command == QStringLiteral("check"))
            return checkCommand(parse(command, rest, rootOnly), out);
        if (command == QStringLiteral("archive"))
            return archiveCommand(parse(command, rest,
                                      {{{QStringLiteral("root"), true}, {adminLoginOption, true},
                                           {QStringLiteral("firm"), true}},
                                          0}),
                in, out, err);
        if (command == QStringLiteral("upgrade"))
            return upgradeCommand(
                parse(
                    command, rest, {{{QStringLiteral("root"), true}, {adminLoginOption, true}}, 0}),
                in, out, err);
        throw UsageError(QStringLiteral("Nieznane polecenie: „%1”.").arg(command));
    } catch (const UsageError& error) {
        // C++ takes the first handler that matches, so this one has to stay ahead of the general
        // sys::Error. Only mistakes in the command line get the pointer to the help.
        err << QStringLiteral("Błąd: ") << error.message() << Qt::endl
            << QStringLiteral("Pomoc: QuvoYA --cli help") << Qt::endl;
        return exitUsage;
    } catch (const db::DatabaseError& error) {
        // A busy database is told apart from other database errors because waiting can cure it.
        // Its own exit code lets a script decide to try again.
        if (!db::isBusy(error)) {
            err << QStringLiteral("Błąd: ") << error.message() << Qt::endl;
            return exitFailed;
        }
        // The details prefer the engine's own message and add its code, so "locked" with code 5 is
        // shown as "locked (5)". Without an engine message the general one is used.
        err << QStringLiteral("Błąd: baza danych jest w tej chwili zajęta przez inny program lub "
                              "stanowisko; polecenie nie zapisało niczego. Proszę je powtórzyć "
                              "za chwilę.")
            << Qt::endl
            << QStringLiteral("Szczegóły: %1")
                   .arg(error.engineMessage().isEmpty()
                           ? error.message()
                           : QStringLiteral("%1 (%2)").arg(error.engineMessage()).arg(error.code()))
            << Qt::endl;
        return exitBusy;
    } catch (const sys::Error& error) {
        // The remaining errors of the program's own kind end here. An exception of an unrelated
        // type is not caught and passes on to the caller.
        err << QStringLiteral("Błąd: ") << error.message() << Qt::endl;
        return exitFailed;
    }
}

} // namespace standin
