/*
 * Builds the state an administration test starts from and gives the test direct access to the
 * database and the machine registry. The constructor checks the registry before it opens the
 * connection, which was built on that same registry object. The SQL helpers use the installation's
 * own session and not connect.
 */
#include "tests/admin/adminfixture.h"

#include "common/forms/shblad.h"
#include "platform/db/session.h"
#include "platform/sys/registry.h"

#include <gtest/gtest.h>

namespace test {

AdminFixture::AdminFixture(const standin::InstallationOptions& options)
    : inst(options)
{
    EXPECT_TRUE(registry.CheckRegistry());
    EXPECT_TRUE(connect.Open(
        QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
}

AdminFixture::~AdminFixture()
{
    connect.Close();
}

void AdminFixture::exec(const QString& sql, const QVariantMap& params)
{
    inst.admin().session().execSql(sql, params);
}

QVariant AdminFixture::scalar(const QString& sql, const QVariantMap& params)
{
    return inst.admin().session().scalar(sql, params);
}

void AdminFixture::writeMachine(const QString& key, const QString& name, const QString& value)
{
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax") + key, true));
    machine.writeString(name, value);
}

QString AdminFixture::readMachine(const QString& key, const QString& name)
{
    sys::Registry machine(sys::RegistryScope::LocalMachine);
    if (!machine.openKey(QStringLiteral("SOFTWARE\\Quvomax") + key, false))
        return QStringLiteral("<no key>");
    // A missing key and a missing value give two different marker texts, so a test can tell them
    // apart.
    return machine.valueExists(name) ? machine.readString(name) : QStringLiteral("<no value>");
}

void expectErrorWindow(ModalDriver& driver, QString* text)
{
    // The handler runs when the window opens, so the string behind the pointer must still exist
    // then.
    driver.expect<TfrmInfoWindow>([text](TfrmInfoWindow& form) {
        *text = form.lblError->text();
        form.btnOk->click();
    });
}

} // namespace test
