#pragma once

#include "admin/qvfirm.h"
#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "admin/qvuser.h"
#include "admin/yaconnect.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "mainwindow/mainzus.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/installation.h"
#include "tests/support/ui_seams.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace mwtest {

// A real installation with one firm ("Firma testowa 1", short name "FT1", a
// complete placeholder identification: NIP, REGON, "Ulica 1" 1, "00-001
// Miejscowość 1") and one user without a password who holds every right in it; each test builds
// what it needs on it: the bare main window (createMainForm) or the start-up
// up to the message loop (startUp). Every global is restored when the test
// ends.
class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // The main window as the start-up creates it (registry read, session
    // active), with its timer stopped so that no tick comes between the
    // steps of a test.
    TfrmMainForm& createMainForm();
    // The start-up's steps around the main window: registry check and
    // administration session, login (the firm dialog answered), main window,
    // the user's last period set to `rok`/`miesiac`/`dzial`, LoadSession,
    // the firm options (confirmed when asked for), departments and years
    // (addFirmBasics), the data modules, FormActivate.
    void startUp(int rok = 2004, int miesiac = 3, int dzial = 2);
    // Departments 1 "Wszystkie" and 2 "Produkcja" and the accounting years
    // 2003 and 2004 in a firm folder.
    void addFirmBasics(const QString& folder);
    // LoadFirmIni, and the options dialog confirmed when it must be shown.
    void confirmFirmOptions();
    // A row in a table of the firm folder (or another folder) through the
    // module's session.
    void addRow(const QString& folder, const QString& table, const QVariantMap& values);
    // The tax scale of the year `row` names, in place of the one the start gave it.
    void taxScale(const QVariantMap& row);
    // Adds a second firm the user may work in; its ID.
    int addSecondFirm();

    test::GlobalsSnapshot globals;
    test::Installation inst;
    int firmId = 0;
    int userId = 0;
    std::unique_ptr<TQvRegistry> registry;
    std::unique_ptr<TYAConnect> connect;
    std::unique_ptr<TQvUser> user;
    std::unique_ptr<TQvFirm> firm;
    std::unique_ptr<TQvLogin> login;
    TfrmMainForm* form = nullptr;
    std::unique_ptr<TDM1> catalogue;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TDataModCount> counter;
};

// Answers the firm dialog with the firm of that full name.
void chooseFirm(test::ModalDriver& driver, const QString& fullName);

} // namespace mwtest
