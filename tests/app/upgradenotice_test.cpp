#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/upgradenotice.h"
#include "platform/db/session.h"
#include "platform/sys/savefile.h"
#include "standins/admin/installation.h"
#include "standins/admin/maintenance.h"
#include "standins/admin/switches.h"
#include "tests/fixture/installation.h"
#include "tests/support/fifo.h"

namespace {

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
    return file.readAll();
}

// An installation as create-installation makes it, with one firm.
struct Current {
    test::Installation inst{standin::InstallationOptions{.moduleFiles = true}};
    int firm = inst.addFirm();
    QString bin = inst.paths().moduleBin();
    QString templates = bin + QStringLiteral("/Szablony/");
    QString notice()
    {
        return UpgradeNotice(
            {inst.paths().adminData(), inst.paths().dictionary(), inst.firmFolder(firm), bin});
    }
};

} // namespace

TEST(UpgradeNotice, ANewInstallationIsAsNewAsTheProgram)
{
    Current c;
    EXPECT_EQ(c.notice(), QString());
}

// Made by an earlier program: the certificate template that printed the
// firm's town as the place of issue, no folders of the civil-law contracts,
// a year without working days of its own, a dictionary without a table, a
// firm without a tax type. The notice names each and the way to the upgrade;
// once upgraded there is nothing to say.
TEST(UpgradeNotice, AnOlderInstallationIsNamedUntilItIsUpgraded)
{
    Current c;
    sys::saveWholeFile(c.templates + QStringLiteral("Swiadectwa pracy/Podstawowy.rtf"),
        readAll(QStringLiteral(EARLIER_CERTIFICATE_TEMPLATE)));
    for (const char* folder : {"Dzielo", "Zlecenie"})
        ASSERT_TRUE(QDir(c.templates + QLatin1String(folder)).removeRecursively());
    {
        db::Session old;
        const QString folder = c.inst.firmFolder(c.firm);
        old.attach(folder, db::FolderKind::Firm);
        old.execSql(QStringLiteral("INSERT INTO \"f0008Y&D\" (Rok, CzyLokalne, CzasPracy) VALUES "
                                   "(2019, 0, 8), (2018, NULL, 8)"),
            {}, folder);
        const QString dictionary = c.inst.paths().dictionary();
        old.attach(dictionary, db::FolderKind::Dictionary);
        old.execSql(QStringLiteral("DROP TABLE \"d0019Y&D\""), {}, dictionary);
        const QString admin = c.inst.paths().adminData();
        old.attach(admin, db::FolderKind::Administration);
        for (const char* table : {"D00002AD", "Firma"})
            old.execSql(
                QStringLiteral("UPDATE \"%1\" SET PodatkiTyp = NULL").arg(QLatin1String(table)), {},
                admin);
    }

    const QString notice = c.notice();
    for (const QString& part :
        {
            QStringLiteral("Dane instalacji są starsze niż program"),
            QStringLiteral("brak szablonów dokumentów: „Dzielo/Podstawowy.rtf”, "
                           "„Zlecenie/Podstawowy.rtf”"),
            QStringLiteral("szablony dokumentów z poprzedniej wersji programu: "
                           "„Swiadectwa pracy/Podstawowy.rtf”"),
            QStringLiteral("lata firmy bez dni roboczych, w których lista płac przyjmuje 24 dni "
                           "z ostrzeżeniem: 2018, 2019"),
            QStringLiteral("w bazie słowników brakuje tabel lub indeksów tej wersji programu: 2"),
            QStringLiteral("firmy bez typu podatków, którym podatki liczono by co do grosza: nr 1"),
            standin::adminProgramName(),
            QStringLiteral("„%1…”").arg(standin::actionTitle(standin::AdminAction::Upgrade)),
            QStringLiteral("„%1”").arg(standin::actionTitle(standin::AdminAction::Launcher)),
            QStringLiteral("QuvoYA --cli upgrade --admin-login"),
        })
        EXPECT_TRUE(notice.contains(part)) << qPrintable(part) << "\n" << qPrintable(notice);

    standin::upgradeDatabases(c.inst.admin());
    EXPECT_EQ(c.notice(), QString());
}

// A template its user changed stays through every upgrade: no reason to ask
// for one.
TEST(UpgradeNotice, ATemplateItsUserChangedIsNoReason)
{
    Current c;
    const QString contract = c.templates + QStringLiteral("Umowy/Podstawowy.rtf");
    QByteArray edited = readAll(contract);
    edited.insert(edited.lastIndexOf('}'), "\\par Premia kwartalna.\\par ");
    sys::saveWholeFile(contract, edited);
    EXPECT_EQ(c.notice(), QString());
}

// Made before the built-in rows came with an installation (no absence reasons,
// no full-time norm, no certificate points), or with the reasons an earlier
// program wrote without their codes: the start names what the upgrade would
// bring, and once upgraded there is nothing to say.
TEST(UpgradeNotice, MissingBuiltInRowsAreNamedAtTheStart)
{
    const struct {
        const char* made;
        QStringList sql;
        QStringList named;
    } cases[] = {
        {"without the built-in rows",
            {QStringLiteral("DELETE FROM \"d0009Y&D\""), QStringLiteral("DELETE FROM \"d0018Y&D\""),
                QStringLiteral("DELETE FROM \"DSwiadNb\" WHERE Id IN ('5.2', '5.13')")},
            {QStringLiteral("brak pozycji słowników, które ma nowa instalacja – wbudowanych "
                            "przyczyn nieobecności: 30, punktów świadectwa pracy: 5.2, 5.13, "
                            "wymiaru czasu pracy „Cały etat” (1/1)")}},
        {"with reasons without their codes",
            {QStringLiteral("UPDATE \"d0009Y&D\" SET KodRSA = NULL")},
            {QStringLiteral("wbudowane przyczyny nieobecności bez kodu świadczenia lub przerwy do "
                            "raportów ZUS: 18")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        Current current;
        {
            db::Session old;
            const QString dictionary = current.inst.paths().dictionary();
            old.attach(dictionary, db::FolderKind::Dictionary);
            for (const QString& sql : c.sql)
                old.execSql(sql, {}, dictionary);
        }
        const QString notice = current.notice();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Dane instalacji są starsze niż program")))
            << qPrintable(notice);
        for (const QString& part : c.named)
            EXPECT_TRUE(notice.contains(QStringLiteral("• ") + part)) << qPrintable(part) << "\n"
                                                                      << qPrintable(notice);
        standin::upgradeDatabases(current.inst.admin());
        EXPECT_EQ(current.notice(), QString());
    }
}

// Whatever stands where a default template should and is no regular file (a
// pipe nobody writes to, a link to /dev/zero, a folder) is its user's: the
// start's check passes it over at once, names what else is old, and the start
// goes on.
TEST(UpgradeNotice, WhatIsNoRegularTemplateFileDoesNotHoldUpTheStart)
{
    Current c;
    const QString fifo = c.templates + QStringLiteral("Umowy/Podstawowy.rtf");
    ASSERT_TRUE(QFile::remove(fifo));
    ASSERT_TRUE(test::makeFifo(fifo));
    const QString zero = c.templates + QStringLiteral("Dzielo/Podstawowy.rtf");
    ASSERT_TRUE(QFile::remove(zero));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = c.templates + QStringLiteral("InneDokumenty/Podstawowy.rtf");
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir(c.templates + QStringLiteral("Zlecenie")).removeRecursively());

    QString notice;
    EXPECT_TRUE(test::endsWithin(10, fifo, [&] { notice = c.notice(); }))
        << "the check waited on the pipe";
    EXPECT_TRUE(
        notice.contains(QStringLiteral("brak szablonów dokumentów: „Zlecenie/Podstawowy.rtf”")))
        << qPrintable(notice);
    EXPECT_FALSE(notice.contains(QStringLiteral("Umowy"))) << qPrintable(notice);
}
