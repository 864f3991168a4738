#include "standins/admin/demo.h"

#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/installation.h"

#include "platform/db/session.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace standin {

QString demoRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zentara/demo");
}

DemoResult createDemoInstallation(const QString& rootIn, const QString& adminProgram)
{
    const QString root = rootIn.isEmpty() ? demoRoot() : rootIn;
    if (isInstallation(root))
        return DemoResult::AlreadyThere;

    CreationGuard guard;
    const bool existed = QFileInfo::exists(root);
    createInstallation(root, {true, adminProgram});
    // From here on the folder is ours: a failure removes it again (or empties it when it
    // was there, empty, before).
    if (existed) {
        for (const QString& entry :
            QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            guard.track(QDir(root).filePath(entry));
    } else {
        guard.track(InstallationPaths(root).root());
    }

    AdminStore store(root);
    FirmData firm;
    firm.numer = 1;
    firm.nazwaPelna = QStringLiteral("Przedsiębiorstwo Przykładowe Sp. z o.o.");
    firm.nazwaSkrocona = QStringLiteral("Przykładowe");
    firm.nip = QStringLiteral("123-456-32-18");
    firm.regon = QStringLiteral("123456785");
    firm.wojewodztwo = QStringLiteral("mazowieckie");
    firm.powiat = QStringLiteral("Warszawa");
    firm.gmina = QStringLiteral("Warszawa");
    firm.ulica = QStringLiteral("Lipowa");
    firm.dom = QStringLiteral("5");
    firm.kodPocztowy = QStringLiteral("00-001");
    firm.miejscowosc = QStringLiteral("Warszawa");
    firm.poczta = QStringLiteral("Warszawa");
    firm.usNazwa = QStringLiteral("Urząd Skarbowy w Warszawie");
    firm.usUlica = QStringLiteral("Słoneczna");
    firm.usDom = QStringLiteral("1");
    firm.usKodPocztowy = QStringLiteral("00-950");
    firm.usMiasto = QStringLiteral("Warszawa");
    firm.zusNazwa = QStringLiteral("Zakład Ubezpieczeń Społecznych");
    firm.zusOddzial = QStringLiteral("Oddział w Warszawie");
    firm.zusAdres = QStringLiteral("ul. Przykładowa 1");
    firm.zusKodPocztowy = QStringLiteral("00-950");
    firm.zusMiasto = QStringLiteral("Warszawa");
    const int firmId = store.addFirm(firm);

    UserData admin;
    admin.identyfikator = QStringLiteral("ADMIN");
    admin.nazwa = QStringLiteral("Administrator");
    admin.admin = true;
    admin.modules = {moduleYA, moduleYD};
    const int userId = store.addUser(admin);
    store.setUserRights(userId, moduleYD, firmId, Rights::all());
    const QDate today = QDate::currentDate();
    seedWorkingPeriod(store, userId, firmId, today.year(), today.month());

    guard.keep();
    return DemoResult::Created;
}

void seedWorkingPeriod(AdminStore& store, int userId, int firmId, int year, int month)
{
    const auto firm = store.firmById(firmId);
    if (!firm)
        throw AdminError(QStringLiteral("Nie ma firmy o identyfikatorze %1.").arg(firmId));
    const QString folder = store.paths().firmFolder(firm->numer);
    db::Session session(QStringLiteral("seed"));
    session.attach(folder);
    session.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok, PoczRoku, KoniecRoku) "
                                   "VALUES (:rok, :od, :do)"),
        {{QStringLiteral("rok"), year}, {QStringLiteral("od"), QDate(year, 1, 1)},
            {QStringLiteral("do"), QDate(year, 12, 31)}},
        folder);
    // Department 1 stands for all departments.
    session.execSql(QStringLiteral("INSERT OR IGNORE INTO \"f0004Y&D\" (Id, Numer, NazwaGrupy) "
                                   "VALUES (1, 1, 'Wszystkie')"),
        {}, folder);
    store.session().execSql(
        QStringLiteral("INSERT OR REPLACE INTO \"D00012AD\" (MODULID, UZYTKOWNIKID, LASTFIRMAID, "
                       "LASTROK, LASTMIESIAC, LASTDZIAL) VALUES (:modul, :user, :firm, :rok, "
                       ":miesiac, 1)"),
        {{QStringLiteral("modul"), moduleYD}, {QStringLiteral("user"), userId},
            {QStringLiteral("firm"), firmId}, {QStringLiteral("rok"), year},
            {QStringLiteral("miesiac"), month}});
}

} // namespace standin
