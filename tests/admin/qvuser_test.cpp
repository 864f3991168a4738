/*
 * Follows a user's rights from the administration database to the global switches the program
 * tests. The fixture adds users, groups and firm rights; Load reads the identity and AdminOptions
 * by id, LoadRights then fills ModuleRights for one module and firm, and DecodeUserRights turns
 * that string into the Right... globals through CurrentUser. Load has to succeed before LoadRights
 * can. Rights are strings of '0' and '1' whose positions are counted from 1. Tests that decode
 * hold a GlobalsSnapshot, because CurrentUser and the switches are shared by the whole process.
 */
#include "admin/qvuser.h"

#include "admin/qvregistry.h"
#include "common/globvar.h"
#include "standins/admin/rights.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

namespace {

using standin::Rights;
using test::AdminFixture;

// Pads a short list of rights with zeros to the full length, so "1100" means positions 1 and 2
// granted and the rest refused. The prefix must not be longer than QvRightsLength.
QString rightsBeginning(const QString& prefix)
{
    return prefix + QString(QvRightsLength - prefix.size(), QLatin1Char('0'));
}

// Members are initialised in the order they are declared, so fx has to stay above firm, whose
// initialiser uses it. GoogleTest builds a new fixture, and with it a new firm, for each test.
struct UserTest : ::testing::Test {
    AdminFixture fx;
    int firm = fx.inst.addFirm();
};

TEST_F(UserTest, LoadReadsIdentityAndOptions)
{
    // The user gets no module of his own; the group added below supplies YD. A positive answer for
    // YD can therefore come only through the membership.
    const int id = fx.inst.addUser({.identyfikator = QStringLiteral("JAN"),
        .nazwa = QStringLiteral("Jan Kowalski"),
        .admin = true,
        .modules = {}});
    const int group = fx.inst.addGroup({.nazwa = QStringLiteral("Kadry"), .modules = {mYD}});
    fx.inst.addToGroup(id, group);

    TQvUser user(&fx.registry, &fx.connect);
    EXPECT_EQ(user.ModuleRights, EmptyRights());
    EXPECT_EQ(user.AdminOptions, EmptyRights());
    ASSERT_EQ(user.Load(id), 1);
    EXPECT_EQ(user.ID, id);
    EXPECT_EQ(user.Identyfikator, QStringLiteral("JAN"));
    EXPECT_EQ(user.Nazwa, QStringLiteral("Jan Kowalski"));
    EXPECT_TRUE(user.CzyAdmin);
    // The launch option comes from the group only.
    EXPECT_TRUE(user.CanRunModule(mYD));
    // CzyAdmin is true here and YA is still refused: the administrator flag alone does not give
    // the right to launch a module.
    EXPECT_FALSE(user.CanRunModule(mYA));
    EXPECT_EQ(user.AdminOptions.size(), QvRightsLength);
    // Load leaves the module rights empty; they depend on a firm and are read by LoadRights.
    EXPECT_EQ(user.ModuleRights, EmptyRights());
}

// An unknown id gives -2 and a message naming it, and ID stays 0, so the object does not pass for
// a loaded user.
TEST_F(UserTest, LoadOfAnUnknownUserNamesItsId)
{
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0004.\n\r\n\rNie znaleziono użytkownika o "
                                   "identyfikatorze \"4711\"."));
    TQvUser user(&fx.registry, &fx.connect);
    EXPECT_EQ(user.Load(4711), -2);
    EXPECT_EQ(user.ID, 0);
}

TEST_F(UserTest, LoadWithoutTheDatabaseIsReported)
{
    // The user is added while the connection is still open. He does exist, so the -3 below can
    // only come from the closed database and not from a missing row.
    const int id = fx.inst.addUser();
    fx.connect.Close();
    test::ModalDriver driver;
    QString text;
    test::expectErrorWindow(driver, &text);
    TQvUser user(&fx.registry, &fx.connect);
    EXPECT_EQ(user.Load(id), -3);
    EXPECT_TRUE(text.startsWith(QStringLiteral("BŁĄD NR YA_0003.")));
}

// The strings of the user and of his group are united position by position: 1100 and 0011 give
// 1111. The cases also separate having no row from having a row that grants nothing.
TEST_F(UserTest, ModuleRightsUniteTheUsersAndHisGroupsStrings)
{
    struct Case {
        const char* name;
        // nullopt means that no row is stored; an empty string means a row without any right. Both
        // give empty rights, but only the row sets HasModuleRights.
        std::optional<QString> own;
        std::optional<QString> group;
        QString expected;
        bool hasRights;
    };
    const QList<Case> cases = {
        {"nothing", std::nullopt, std::nullopt, EmptyRights(), false},
        {"own and group", QStringLiteral("1100"), QStringLiteral("0011"),
            rightsBeginning(QStringLiteral("1111")), true},
        {"group only", std::nullopt, QStringLiteral("00101"),
            rightsBeginning(QStringLiteral("00101")), true},
        {"own only", QStringLiteral("0001"), std::nullopt, rightsBeginning(QStringLiteral("0001")),
            true},
        // A row, even granting nothing, opens the firm.
        {"empty own row", QString(), std::nullopt, EmptyRights(), true},
    };
    for (const Case& c : cases) {
        // A new user and group for each case keep the rows of earlier cases out of the union.
        const int id = fx.inst.addUser();
        const int group = fx.inst.addGroup();
        fx.inst.addToGroup(id, group);
        if (c.own)
            fx.inst.grantRights(id, firm, Rights::fromString(*c.own));
        if (c.group)
            fx.inst.grantGroupRights(group, firm, Rights::fromString(*c.group));
        // The password is put on the user's own row, which must already exist for the UPDATE to
        // find it. In the "group only" case ModulePassword has to stay empty, since a group row
        // supplies none.
        if (c.own)
            fx.exec(QStringLiteral("UPDATE \"D00008AD\" SET \"haslo\" = 'skrot' WHERE "
                                   "\"uzytkownikid\" = :id"),
                {{QStringLiteral("id"), id}});

        TQvUser user(&fx.registry, &fx.connect);
        ASSERT_EQ(user.Load(id), 1) << c.name;
        ASSERT_EQ(user.LoadRights(mYD, firm), 1) << c.name;
        EXPECT_EQ(user.ModuleRights, c.expected) << c.name;
        EXPECT_EQ(user.HasModuleRights, c.hasRights) << c.name;
        EXPECT_EQ(user.ModulePassword, c.own ? QStringLiteral("skrot") : QString()) << c.name;
        // The object remembers which module and firm its rights belong to.
        EXPECT_EQ(user.RightsModule, int(mYD));
        EXPECT_EQ(user.RightsFirmId, firm);
    }
}

// The administration module and firm ids of zero or below have no module rights. LoadRights
// returns 1 for them, so a caller cannot tell this from a normal load by the result alone.
TEST_F(UserTest, NoModuleRightsForTheAdministrationModuleOrWithoutFirm)
{
    const int id = fx.inst.addUser();
    fx.inst.grantRights(id, firm, Rights::all(), mYA);
    fx.inst.grantRights(id, firm, Rights::all(), mYD);
    TQvUser user(&fx.registry, &fx.connect);
    ASSERT_EQ(user.Load(id), 1);
    for (const auto& [module, firmId] : QList<QPair<int, int>>{{mYA, firm}, {mYD, 0}, {mYD, -3}}) {
        // A leftover value is planted first, so the test proves that LoadRights resets the string
        // and does not merely leave it empty.
        user.ModuleRights = QStringLiteral("1");
        EXPECT_EQ(user.LoadRights(module, firmId), 1);
        EXPECT_EQ(user.ModuleRights, EmptyRights()) << module << "/" << firmId;
    }
    // The same user gets full rights for a valid pair, which shows that the empty results above
    // came from the arguments and not from missing rows.
    ASSERT_EQ(user.LoadRights(mYD, firm), 1);
    EXPECT_EQ(user.ModuleRights, Rights::all().toString());
}

// Two different failures: -1 when no user was loaded into the object, and -2 when the user was
// loaded but his row has been deleted since. LoadRights therefore looks the user up again and does
// not rely on the earlier Load.
TEST_F(UserTest, LoadRightsNeedsALoadedExistingUser)
{
    TQvUser user(&fx.registry, &fx.connect);
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("BŁĄD NR YA_0006.\n\r\n\rBrak danych o użytkowniku."));
        EXPECT_EQ(user.LoadRights(mYD, firm), -1);
    }
    const int id = fx.inst.addUser();
    ASSERT_EQ(user.Load(id), 1);
    fx.inst.admin().removeUser(id);
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0008.\n\r\n\rNie znaleziono użytkownika o "
                                   "identyfikatorze \"%1\".")
                        .arg(id));
    EXPECT_EQ(user.LoadRights(mYD, firm), -2);
}

TEST_F(UserTest, LaunchPositionsAndOptionBounds)
{
    TQvUser user(&fx.registry, &fx.connect);
    // Pairs of module and launch position. Positions count from 1, so module 4 at position 51 is
    // index 50 of AdminOptions. They do not rise with the module number: module 5 is at 31 and
    // module 8 at 41.
    const QList<QPair<int, int>> positions
        = {{1, 1}, {2, 11}, {3, 21}, {4, 51}, {5, 31}, {6, 61}, {7, 71}, {8, 41}};
    for (const auto& [module, position] : positions) {
        user.AdminOptions = EmptyRights();
        EXPECT_FALSE(user.CanRunModule(module)) << module;
        user.AdminOptions[position - 1] = QLatin1Char('1');
        EXPECT_TRUE(user.CanRunModule(module)) << module;
        // With a single position set, every other module must be refused, which catches two
        // modules sharing one position.
        for (const auto& [other, otherPosition] : positions) {
            if (other != module) {
                EXPECT_FALSE(user.CanRunModule(other)) << module << " grants " << other;
            }
        }
    }
    // Even with all options granted, modules 9 and 0 cannot be run, as they have no launch
    // position.
    user.AdminOptions = QString(QvRightsLength, QLatin1Char('1'));
    EXPECT_FALSE(user.CanRunModule(9));
    EXPECT_FALSE(user.CanRunModule(0));
    user.AdminOptions = EmptyRights();
    // Outside 1 to 255 the answer is true whatever the string holds; 255 is the last position that
    // is really looked up.
    EXPECT_TRUE(user.HasAdminOption(0));
    EXPECT_TRUE(user.HasAdminOption(256));
    EXPECT_FALSE(user.HasAdminOption(255));
}

TEST_F(UserTest, AssignCopiesEverythingButTheLinks)
{
    // The source has a different registry and no connection, so a link copied by mistake would
    // show up in the target.
    TQvRegistry otherRegistry;
    TQvUser source(&otherRegistry, nullptr);
    source.AdminOptions = rightsBeginning(QStringLiteral("1"));
    source.ModuleRights = rightsBeginning(QStringLiteral("01"));
    source.ModulePassword = QStringLiteral("hash");
    source.HasModuleRights = true;
    source.ID = 7;
    source.Identyfikator = QStringLiteral("ANNA");
    source.Nazwa = QStringLiteral("Anna Nowak");
    source.CzyAdmin = true;
    source.RightsModule = mYD;
    source.RightsFirmId = 3;

    TQvUser target(&fx.registry, &fx.connect);
    target.Assign(source);
    EXPECT_EQ(target.Connect, &fx.connect);
    EXPECT_EQ(target.Registry, &fx.registry);
    EXPECT_EQ(target.AdminOptions, source.AdminOptions);
    EXPECT_EQ(target.ModuleRights, source.ModuleRights);
    EXPECT_EQ(target.ModulePassword, QStringLiteral("hash"));
    EXPECT_TRUE(target.HasModuleRights);
    EXPECT_EQ(target.ID, 7);
    EXPECT_EQ(target.Identyfikator, QStringLiteral("ANNA"));
    EXPECT_EQ(target.Nazwa, QStringLiteral("Anna Nowak"));
    EXPECT_TRUE(target.CzyAdmin);
    EXPECT_EQ(target.RightsModule, int(mYD));
    EXPECT_EQ(target.RightsFirmId, 3);
}

// All twelve switches as one value, so a test compares the complete state and notices a switch
// that should not have changed. Switches{} has every switch off.
struct Switches {
    bool personAdd, personEdit, personDelete, personView;
    bool etatAdd, etatEdit, etatDelete, etatView;
    bool zlecAdd, zlecEdit, zlecDelete, zlecView;
    friend bool operator==(const Switches&, const Switches&) = default;
};

// The values are matched to the members by order alone. As all are bool, swapping two here would
// still compile and would only mix up the results.
Switches currentSwitches()
{
    return {RightPersonAdd, RightPersonEdit, RightPersonDelete, RightPersonView, RightEtatAdd,
        RightEtatEdit, RightEtatDelete, RightEtatView, RightZlecAdd, RightZlecEdit, RightZlecDelete,
        RightZlecView};
}

// Builds a string with the given positions set. Those beyond the length are dropped: for length
// 250 and {62, 251} only index 61 becomes '1'.
QString withPositions(int length, const QList<int>& positions)
{
    QString s(length, QLatin1Char('0'));
    for (int p : positions) {
        if (p <= length)
            s[p - 1] = QLatin1Char('1');
    }
    return s;
}

TEST(DecodeUserRights, SetsTheSwitchesFromThePositions)
{
    // No registry or connection is given, since decoding needs only ModuleRights. The snapshot is
    // declared after the user and so is destroyed before him.
    TQvUser user(nullptr, nullptr);
    const test::GlobalsSnapshot globals;
    CurrentUser = &user;
    struct Case {
        const char* name;
        QString rights;
        Switches expected;
    };
    // Position 21 is adding persons, 62 editing etat, 64 viewing etat and 73 deleting zlec.
    // Adding, editing or deleting also switches on viewing in the same group, so {21, 73} gives
    // four switches, not two.
    const QList<Case> cases = {
        {"nothing", EmptyRights(), {}},
        {"view of payroll only", withPositions(255, {64}),
            {false, false, false, false, false, false, false, true, false, false, false, false}},
        {"adding implies viewing", withPositions(255, {21, 73}),
            {true, false, false, true, false, false, false, false, false, false, true, true}},
        {"everything", QString(255, QLatin1Char('1')),
            {true, true, true, true, true, true, true, true, true, true, true, true}},
        // 250 characters are enough; positions beyond the end do not grant.
        {"short but whole", withPositions(250, {62, 251}),
            {false, false, false, false, false, true, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        ClearRightsSwitches();
        RightZlecView = !c.expected.zlecView; // a value the decoding must overwrite
        user.ModuleRights = c.rights;
        DecodeUserRights();
        EXPECT_TRUE(currentSwitches() == c.expected) << c.name;
    }
    ClearRightsSwitches();
}

TEST(DecodeUserRights, ADamagedRecordLeavesNoRightInForce)
{
    TQvUser user(nullptr, nullptr);
    const test::GlobalsSnapshot globals;
    CurrentUser = &user;
    // A full string is decoded first, so there are rights in force that the damaged record must
    // take away.
    user.ModuleRights = QString(255, QLatin1Char('1'));
    DecodeUserRights();
    ASSERT_TRUE(RightEtatDelete);

    // One character below the 250 that are still accepted.
    user.ModuleRights = QString(249, QLatin1Char('1'));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Rekord z uprawnieniami został uszkodzony."));
    DecodeUserRights();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Komunikat"));
    EXPECT_TRUE(currentSwitches() == Switches{}) << "the previous user's rights are gone";
}

// Carries a damaged string all the way from the table. LoadRights returns 1 and neither pads nor
// rejects it; the length is judged only in DecodeUserRights, which reports the damage and clears
// the switches.
TEST_F(UserTest, ADamagedStoredStringReachesTheDecoding)
{
    const int id = fx.inst.addUser();
    // Creates the row that the UPDATE below shortens to 249 characters.
    fx.inst.grantRights(id, firm, Rights::all());
    fx.exec(
        QStringLiteral("UPDATE \"D00008AD\" SET \"uprawnienia\" = :r WHERE \"uzytkownikid\" = :id"),
        {{QStringLiteral("r"), QString(249, QLatin1Char('1'))}, {QStringLiteral("id"), id}});
    TQvUser user(&fx.registry, &fx.connect);
    ASSERT_EQ(user.Load(id), 1);
    ASSERT_EQ(user.LoadRights(mYD, firm), 1);
    EXPECT_EQ(user.ModuleRights.size(), 249) << "a lone own string is taken as stored";

    const test::GlobalsSnapshot globals;
    CurrentUser = &user;
    RightPersonAdd = true;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("uszkodzony"));
    DecodeUserRights();
    EXPECT_FALSE(RightPersonAdd);
}

} // namespace
