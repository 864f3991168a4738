/*
 * Brings the payroll program up inside a test installation and takes it down again. The
 * constructor just enters a firm and a user with rights to it; startUp then creates registry,
 * connection, user, firm and login, publishes them through global pointers, and goes on to the
 * main window, the login, the options and the data modules. The row helpers write through the main
 * window's session, so createMainForm must have run before them. Dialogs are answered by handlers
 * queued before the opening call.
 */
#include "tests/mainwindow/shellfixture.h"
#include <QCoreApplication>
#include <QEvent>

#include "admin/brfirm.h"
#include "app/registereditors.h"
#include "data/dmprx_st.h"
#include "declarations/uqvydeklatacjeinit.h"
#include "mainwindow/appcontrol.h"
#include "payroll/forms/parametry.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "tests/fixture/rows.h"
#include <QCoreApplication>
#include <QEvent>

#include <QCoreApplication>
#include <QEvent>

#include <QCoreApplication>
#include <QEvent>

#include <QCoreApplication>
#include <QEvent>

#include <QCoreApplication>
#include <QEvent>

namespace mwtest {

void chooseFirm(test::ModalDriver& driver, const QString& fullName)
{
    // Captures by value, since the handler runs later, when the dialog opens. A failed locate
    // leaves just the handler, before OK is clicked.
    driver.expect<TfrmBrFirm>([=](TfrmBrFirm& dialog) {
        ASSERT_TRUE(dialog.srcFirma->dataset()->locate(QStringLiteral("NAZWAPELNA"), fullName))
            << fullName.toStdString();
        dialog.btnOK->click();
    });
}

namespace {

// A firm with a complete placeholder identification, so that no document
// warns of missing payer data unless a test takes some of it away.
standin::FirmData identifiedFirm(const QString& shortName)
{
    // The short name is the one field that differs, so FT1 and FT2 share the same NIP, REGON and
    // address.
    return {.nazwaSkrocona = shortName,
        .nip = QStringLiteral("123-456-32-18"),
        .regon = QStringLiteral("123456785"),
        .ulica = QStringLiteral("Ulica 1"),
        .dom = QStringLiteral("1"),
        .kodPocztowy = QStringLiteral("00-001"),
        .miejscowosc = QStringLiteral("Miejscowość 1")};
}

} // namespace

ShellTest::ShellTest()
{
    ResetApplicationTerminated();
    firmId = inst.addFirm(identifiedFirm(QStringLiteral("FT1")));
    userId = inst.addUser({.nazwa = QStringLiteral("Jan Kowalski")});
    inst.grantRights(userId, firmId);
}

// The null checks serve tests that never called startUp. login is created after user and firm, so
// a non-null login means both can be dereferenced for Logout.
ShellTest::~ShellTest()
{
    if (frmParametry)
        frmParametry->free();
    delete dmPrx_St;
    counter.reset();
    month.reset();
    catalogue.reset();
    if (form)
        form->free();
    // Carries out deletions posted with deleteLater now, while the login and the connection still
    // exist, instead of leaving them to a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (login)
        login->Logout(mYD, *user, *firm, false, false);
    login.reset();
    if (connect)
        connect->Close();
    // These globals are plain pointers into the unique_ptr members. connect and registry are
    // released last because user and firm were built with their addresses.
    CurrentUser = nullptr;
    CurrentFirm = nullptr;
    AppLogin = nullptr;
    AppRegistry = nullptr;
    AppConnect = nullptr;
    firm.reset();
    user.reset();
    connect.reset();
    registry.reset();
}

TfrmMainForm& ShellTest::createMainForm()
{
    form = ui::createForm<TfrmMainForm>();
    LinkRegisterBrowser();
    form->Timer1->stop();
    return *form;
}

void ShellTest::addRow(const QString& folder, const QString& table, const QVariantMap& values)
{
    test::insertRow(form->ssnYD().session(), folder, table, values);
}

void ShellTest::taxScale(const QVariantMap& row)
{
    test::replaceTaxScale(form->ssnYD().session(), DictionaryDbPath, row);
}

void ShellTest::addFirmBasics(const QString& folder)
{
    addRow(folder, QStringLiteral("f0004Y&D"),
        {{QStringLiteral("Id"), 1}, {QStringLiteral("NazwaGrupy"), QStringLiteral("Wszystkie")}});
    addRow(folder, QStringLiteral("f0004Y&D"),
        {{QStringLiteral("Id"), 2}, {QStringLiteral("NazwaGrupy"), QStringLiteral("Produkcja")}});
    for (int year : {2003, 2004})
        addRow(folder, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), year}});
}

int ShellTest::addSecondFirm()
{
    const int id = inst.addFirm(identifiedFirm(QStringLiteral("FT2")));
    inst.grantRights(userId, id);
    return id;
}

void ShellTest::confirmFirmOptions()
{
    // The message and dialog handlers are queued before showModal, which blocks until OK closes
    // the dialog. When MustShow is false nothing is queued, so no expectation is left over.
    frmParametry->LoadFirmIni();
    if (frmParametry->MustShow()) {
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane"));
        test::ModalDriver driver;
        driver.expect<TfrmParametry>([](TfrmParametry& options) { options.btnOK->click(); });
        frmParametry->showModal();
    }
}

void ShellTest::startUp(int rok, int miesiac, int dzial)
{
    registry = std::make_unique<TQvRegistry>();
    ASSERT_TRUE(registry->CheckRegistry());
    connect = std::make_unique<TYAConnect>(registry.get());
    ASSERT_TRUE(connect->Open(
        QStringLiteral("YA"), QStringLiteral("YA"), QStringLiteral("\\YA\\YD_LOG"), true));
    user = std::make_unique<TQvUser>(registry.get(), connect.get());
    firm = std::make_unique<TQvFirm>(registry.get(), connect.get());
    login = std::make_unique<TQvLogin>(registry.get(), connect.get());
    AppRegistry = registry.get();
    AppConnect = connect.get();
    CurrentUser = user.get();
    CurrentFirm = firm.get();
    AppLogin = login.get();

    createMainForm();
    {
        test::ModalDriver driver;
        chooseFirm(driver, QStringLiteral("Firma testowa 1"));
        ASSERT_EQ(login->StartupLogin(*user, *firm), 1);
    }
    // With the defaults the user's row gets 2004, 3 and 2, the last being "Produkcja" in
    // addFirmBasics. It must be written before LoadSession.
    inst.admin().session().execSql(
        QStringLiteral("UPDATE \"D00012AD\" SET \"LASTROK\" = :r, \"LASTMIESIAC\" = :m, "
                       "\"LASTDZIAL\" = :d WHERE \"UZYTKOWNIKID\" = :u"),
        {{QStringLiteral("r"), rok}, {QStringLiteral("m"), miesiac}, {QStringLiteral("d"), dzial},
            {QStringLiteral("u"), userId}});
    form->LoadSession();
    ASSERT_FALSE(StopStartup);

    frmParametry = ui::createForm<TfrmParametry>();
    confirmFirmOptions();
    addFirmBasics(FirmDbPath);
    // Declarations and ZUS documents refuse a year without its legal values:
    // every year a walk may work in gets them, unless the test brought its own.
    db::Session& yd = form->ssnYD().session();
    // Each table is counted separately, so a year with a d0013Y&D row but no d0014Y&D row gets
    // just the missing one. This rok hides the parameter, whose value is already stored.
    for (int rok = 2000; rok <= 2020; ++rok) {
        if (yd.scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0013Y&D\" WHERE Rok = :r"),
                  {{QStringLiteral("r"), rok}}, DictionaryDbPath)
                .toInt()
            == 0)
            test::makeYearValues(yd, DictionaryDbPath, rok, rok);
        // A scale without brackets: a walk that computes tax gives its own.
        if (yd.scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0014Y&D\" WHERE Rok = :r"),
                  {{QStringLiteral("r"), rok}}, DictionaryDbPath)
                .toInt()
            == 0)
            addRow(DictionaryDbPath, QStringLiteral("d0014Y&D"), {{QStringLiteral("Rok"), rok}});
    }

    // DM1 and dtmSQL are assigned before their create methods, which are called through them.
    // dmPrx_St has no unique_ptr, hence the delete in the destructor.
    catalogue = std::make_unique<TDM1>();
    DM1 = catalogue.get();
    DM1->DM1Create();
    dmPrx_St = new TdmPrx_St();
    month = std::make_unique<TdtmSQL>();
    dtmSQL = month.get();
    dtmSQL->dtmSQLCreate();
    counter = std::make_unique<TDataModCount>();
    DataModCount = counter.get();
    ConnectDeklAppInter();
    form->FormActivate();
}

} // namespace mwtest
