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
    QString notice() { return UpgradeNotice(bin, inst.firmFolder(firm)); }
};

} // namespace

TEST(UpgradeNotice, ANewInstallationIsAsNewAsTheProgram)
{
    Current c;
    EXPECT_EQ(c.notice(), QString());
}

// Made by an earlier program: the certificate template that printed the
// firm's town as the place of issue, no folders of the civil-law contracts,
// a year without working days of its own. The notice names each and the way
// to the upgrade; once upgraded there is nothing to say.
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
    }

    const QString notice = c.notice();
    for (const QString& part : {
             QStringLiteral("Dane instalacji są starsze niż program"),
             QStringLiteral("brak szablonów dokumentów: „Dzielo/Podstawowy.rtf”, "
                            "„Zlecenie/Podstawowy.rtf”"),
             QStringLiteral("szablony dokumentów z poprzedniej wersji programu: "
                            "„Swiadectwa pracy/Podstawowy.rtf”"),
             QStringLiteral("lata firmy bez dni roboczych, w których lista płac przyjmuje 24 dni "
                            "z ostrzeżeniem: 2018, 2019"),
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
