/*
 * Fills a new installation with an example firm, an administrator and a prepared year, so that the
 * program can be opened with a firm and a period already chosen. The work runs through an
 * AdminStore opened on the folder where an InstallationBuild prepares the installation, and
 * complete() comes last. The firm and the user are added first, because the rows that follow are
 * written under their IDs. For a store that already has both, seedWorkingPeriod writes just the
 * year's row, the department and the last choice, without a calendar or constants.
 */
#include "standins/admin/demo.h"

#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/installation.h"
#include "standins/admin/newfirm.h"

#include "calendar/calendarpattern.h"
#include "payroll/year/newyear.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/session.h"

#include <QDate>
#include <QStandardPaths>

namespace standin {

namespace {

// Department 1 "Wszystkie" and the user's last choice of the firm and period.
void seedLastChoice(
    AdminStore& store, int userId, int firmId, const QString& folder, int year, int month)
{
    // The department belongs to the firm's own folder and needs a session there; the last choice
    // below goes through the store's session instead.
    db::Session session(QStringLiteral("seed"));
    session.attach(folder);
    // Department 1 stands for all departments.
    session.execSql(QStringLiteral("INSERT OR IGNORE INTO \"f0004Y&D\" (Id, Numer, NazwaGrupy) "
                                   "VALUES (1, 1, 'Wszystkie')"),
        {}, folder);
    // LASTDZIAL is the fixed 1 of the department inserted above, so that row has to be there for
    // the choice to point at something.
    store.session().execSql(
        QStringLiteral("INSERT OR REPLACE INTO \"D00012AD\" (MODULID, UZYTKOWNIKID, LASTFIRMAID, "
                       "LASTROK, LASTMIESIAC, LASTDZIAL) VALUES (:modul, :user, :firm, :rok, "
                       ":miesiac, 1)"),
        {{QStringLiteral("modul"), moduleYD}, {QStringLiteral("user"), userId},
            {QStringLiteral("firm"), firmId}, {QStringLiteral("rok"), year},
            {QStringLiteral("miesiac"), month}});
}

QString firmFolderOf(AdminStore& store, int firmId)
{
    // Folders are named by the firm's number, not its ID, hence the lookup: a firm numbered 1 has
    // DATA/F00001/YD whatever ID it was given.
    const auto firm = store.firmById(firmId);
    if (!firm)
        throw AdminError(QStringLiteral("Nie ma firmy o identyfikatorze %1.").arg(firmId));
    return store.paths().firmFolder(firm->numer);
}

} // namespace

FirmData demoFirm()
{
    FirmData firm;
    firm.numer = 1;
    firm.nazwaPelna = QStringLiteral("Przedsiębiorstwo Przykładowe Sp. z o.o.");
    firm.nazwaSkrocona = QStringLiteral("Przykładowe");
    // Numbers whose check digits are right and which plainly belong to no one.
    firm.nip = QStringLiteral("123-456-32-18");
    // The last digit is the check digit: the weights 8, 9, 2, 3, 4, 5, 6, 7 on 12345678 sum to
    // 192, which leaves 5 when divided by 11. For the NIP above, the weights 6, 5, 7, 2, 3, 4, 5,
    // 6, 7 sum to 118, which leaves 8.
    firm.regon = QStringLiteral("123456785");
    firm.bankRachunek = QStringLiteral("02 1111 2222 0000 0000 0000 0001");
    firm.wojewodztwo = QStringLiteral("Województwo 1");
    firm.powiat = QStringLiteral("Powiat 1");
    firm.gmina = QStringLiteral("Gmina 1");
    firm.ulica = QStringLiteral("Ulica 1");
    firm.dom = QStringLiteral("1");
    firm.kodPocztowy = QStringLiteral("00-001");
    firm.miejscowosc = QStringLiteral("Miejscowość 1");
    firm.poczta = QStringLiteral("Miejscowość 1");
    // The office the stand-in sending library knows for the postal code 00-001.
    firm.usNazwa = QStringLiteral("Urząd Skarbowy 1");
    firm.kodUs = QStringLiteral("0001");
    firm.usUlica = QStringLiteral("Ulica 2");
    firm.usDom = QStringLiteral("2");
    firm.usKodPocztowy = QStringLiteral("00-001");
    firm.usMiasto = QStringLiteral("Miejscowość 1");
    firm.usKontoPit = QStringLiteral("72 1111 2222 0000 0000 0000 0002");
    // The tax type is not set here, so the firm keeps the default that FirmData gives it.
    return firm;
}

void prepareLastBuiltInYear(AdminStore& store, int firmId, int year)
{
    const QString dictionary = store.paths().dictionary();
    const QString firm = firmFolderOf(store, firmId);
    db::Session session(QStringLiteral("demoyear"));
    session.attach(dictionary);
    session.attach(firm);
    session.execSql(
        QStringLiteral("INSERT INTO \"d0004Y&D\" (NazwaWzoruKalendarza) VALUES ('STANDARDOWY')"),
        {}, dictionary);
    // Reads back the key of the row just inserted as the highest one, which relies on growing keys
    // and on no other insert in between. The days and the year's data below are tied to this key.
    const int pattern
        = session.scalar(QStringLiteral("SELECT MAX(ID_KEY) FROM \"d0004Y&D\""), {}, dictionary)
              .toInt();
    const WeekHours week = WeekHours::MondayToFriday();
    // Corpus Christi falls 60 days after Easter, so both holidays move together and have to be
    // worked out for the year: Easter on 31 March 2024 puts it on 30 May.
    const QDate easter = EasterSunday(year);
    const PatternYear days
        = BuildPatternYear(pattern, year, week, {easter, CorpusChristiOf(easter)});
    NewYearWork work(session, dictionary, firm);
    work.Prepare(year, year, pattern);
    // Saving comes after Prepare on the same object, and hands over the pattern's key together
    // with the days built for it.
    work.Save({true, pattern, days.days});
}

QString demoRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zentara/demo");
}

DemoResult createDemoInstallation(const QString& rootIn, const QString& adminProgram)
{
    const QString root = rootIn.isEmpty() ? demoRoot() : rootIn;
    if (isInstallation(root)) {
        // A run stopped between putting the demo in place and registering it
        // is finished, unless the registry names another installation.
        const QString registered = registeredRoot();
        // A registered root that no longer holds an installation counts as none, so a deleted
        // installation does not keep the demo from being registered.
        if (registered.isEmpty() || !isInstallation(registered))
            registerInstallation(root);
        return DemoResult::AlreadyThere;
    }

    // The whole demo is built aside: a run stopped half-way leaves no
    // installation in `root` for the next run to take as finished.
    InstallationBuild build(
        root, {.writeRegistry = true, .adminProgram = adminProgram, .moduleFiles = true});
    {
        // The store works on the folder still being built. The block ends its life before
        // complete() renames that folder, so that its databases are not open under the old path.
        AdminStore store(build.building().root());
        const int firmId = store.addFirm(demoFirm());
        creationStep("demo-firm");

        UserData admin;
        admin.identyfikator = QStringLiteral("ADMIN");
        admin.nazwa = QStringLiteral("Administrator");
        admin.admin = true;
        admin.modules = {moduleYA, moduleYD};
        const int userId = store.addUser(admin);
        // Both modules are open to the user, but rights within the firm are given for the YD
        // module alone.
        store.setUserRights(userId, moduleYD, firmId, Rights::all());
        creationStep("demo-user");
        // The firm has to be in the store by now, since its folder is found through its row.
        prepareLastBuiltInYear(store, firmId, LastBuiltInYear);
        seedLastChoice(
            store, userId, firmId, firmFolderOf(store, firmId), LastBuiltInYear, DemoMonth);
        seedNewFirmRows(store, firmId);
    }
    build.complete();
    return DemoResult::Created;
}

void seedWorkingPeriod(AdminStore& store, int userId, int firmId, int year, int month)
{
    const QString folder = firmFolderOf(store, firmId);
    {
        // This session ends with the block, before seedLastChoice opens its own under the same
        // name "seed".
        db::Session session(QStringLiteral("seed"));
        session.attach(folder);
        // As the year wizard writes it: the working days are the year's constants'.
        session.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok, PoczRoku, KoniecRoku, "
                                       "CzyLokalne, CzasPracy) VALUES (:rok, :od, :do, 1, 8)"),
            {{QStringLiteral("rok"), year}, {QStringLiteral("od"), QDate(year, 1, 1)},
                {QStringLiteral("do"), QDate(year, 12, 31)}},
            folder);
    }
    seedLastChoice(store, userId, firmId, folder, year, month);
}

} // namespace standin
