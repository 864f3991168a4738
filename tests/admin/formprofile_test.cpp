/*
 * Checks that OpenFormProfile turns user, module, firm and year into the folder of a form's .ini
 * file, creates that folder, and points a properties store and a form placement at the file,
 * loading what was saved there. The last tests cover the registry readers, which must neither
 * invent a value for an unknown kind nor change what is stored. Each test builds its own
 * Installation first, because the module's root path is read from the registry.
 */
#include "admin/formprofile.h"

#include "common/widgets/aprstore.h"
#include "common/widgets/formplacement.h"
#include "platform/sys/registry.h"
#include "tests/fixture/installation.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString registryRoot(int module)
{
    TQvRegistry reader;
    reader.ReadModuleEntries(module);
    return reader.ModuleEntry(module, ekRootPath);
}

TEST(FormProfile, TheFolderFollowsUserModuleFirmAndYearAndNeverLeavesTheProfiles)
{
    test::Installation inst;
    const QString root = registryRoot(mYD);
    ASSERT_FALSE(root.isEmpty());
    struct Case {
        const char* user;
        int year;
        int firm;
        const char* folder; // below the module's root
    };
    // A year or firm of -1 leaves its folder out, and a firm number is padded to five digits, 7 to
    // F00007. Separators, dots and the colon in a user name each become an underscore: the six
    // characters of "../../" give six underscores, so the name stays one folder below Profiles.
    const Case cases[] = {
        {"ABC", -1, -1, "Profiles/ABC/YD"},
        {"ABC", 2019, 7, "Profiles/ABC/YD/F00007/2019"},
        {"ABC", -1, 7, "Profiles/ABC/YD/F00007"},
        // A year needs a firm folder to go into.
        {"ABC", 2019, -1, "Profiles/ABC/YD"},
        {"../../etc", -1, -1, "Profiles/______etc/YD"},
        {"C:\\x/y", -1, -1, "Profiles/C__x_y/YD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        QString file;
        OpenFormProfile(
            QString::fromUtf8(c.user), mYD, QStringLiteral("frmX"), file, c.year, c.firm);
        const QString folder = QDir(root).filePath(QString::fromUtf8(c.folder));
        EXPECT_EQ(file, folder + QStringLiteral("/frmX.ini"));
        // The folder is there although the test never made it: opening the profile creates it.
        EXPECT_TRUE(QDir(folder).exists());
    }
}

TEST(FormProfile, TheStoreAndThePlacementArePointedAtTheFileAndRestored)
{
    test::Installation inst;
    QWidget form;
    form.setObjectName(QStringLiteral("frmX"));
    auto* label = new QLabel(QStringLiteral("przed"), &form);
    label->setObjectName(QStringLiteral("lblA"));
    form.setGeometry(10, 20, 300, 200);
    QString file;
    {
        TAutoPropertiesStore store(&form);
        // The label is registered before the profile is opened, because opening already loads the
        // stored values into the registered items.
        store.Items.add(label, {QStringLiteral("Caption")});
        TFormPlacement placement(&form);
        OpenFormProfile(
            QStringLiteral("ABC"), mYD, QStringLiteral("frmX"), file, -1, -1, &store, &placement);
        EXPECT_EQ(store.IniFileName, file);
        EXPECT_TRUE(store.Active());
        EXPECT_EQ(placement.IniFileName, file);
        // Quotes, an equals sign and Polish letters could each upset a line of an .ini file, so
        // the text has to come back unchanged.
        label->setText(QStringLiteral("Zażółć \"gęślą\" = jaźń"));
        form.setGeometry(30, 40, 320, 210);
        store.Save();
        placement.SaveFormPlacement();
    }
    // Text and geometry are changed after saving, so the old values can return only from the file.
    label->setText(QStringLiteral("po"));
    form.setGeometry(0, 0, 100, 100);
    TAutoPropertiesStore store(&form);
    store.Items.add(label, {QStringLiteral("Caption")});
    TFormPlacement placement(&form);
    QString again;
    OpenFormProfile(
        QStringLiteral("ABC"), mYD, QStringLiteral("frmX"), again, -1, -1, &store, &placement);
    EXPECT_EQ(again, file);
    EXPECT_EQ(label->text(), QStringLiteral("Zażółć \"gęślą\" = jaźń"));
    EXPECT_EQ(form.geometry(), QRect(30, 40, 320, 210));
}

// A first start has no placement stored: the form keeps the place its own
// code gave it (or none, for the window manager to choose), not one read
// back from the unshown window.
TEST(FormProfile, WithoutAStoredPlacementTheFormIsNotPlaced)
{
    test::Installation inst;
    QWidget form;
    form.setObjectName(QStringLiteral("frmNowy"));
    form.resize(300, 200);
    // Qt sets WA_Moved when a window is given a position; resize alone does not, so the attribute
    // shows whether one was applied.
    ASSERT_FALSE(form.testAttribute(Qt::WA_Moved));
    TFormPlacement placement(&form);
    QString file;
    OpenFormProfile(
        QStringLiteral("ABC"), mYD, QStringLiteral("frmNowy"), file, -1, -1, nullptr, &placement);
    EXPECT_EQ(placement.IniFileName, file);
    EXPECT_FALSE(form.testAttribute(Qt::WA_Moved));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

TEST(QwRegistry, AKindOutsideThePathsLeavesTheValueAndAModuleWithoutAKeyIsEmpty)
{
    test::Installation inst;
    TQwRegistry registry;
    registry.SetShowErrors(evNone);
    EXPECT_TRUE(registry.Check());
    QString value = QStringLiteral("bez zmian");
    // The same variable goes through all three calls: kind 3 leaves its text alone, module 12
    // empties it, and a known module and kind fill it. A caller therefore cannot take an unchanged
    // value for an answer.
    registry.GetModuleEntry(mYD, 3, value);
    EXPECT_EQ(value, QStringLiteral("bez zmian"));
    registry.GetModuleEntry(12, ekRootPath, value);
    EXPECT_EQ(value, QString());
    registry.GetModuleEntry(mYD, ekRootPath, value);
    EXPECT_EQ(value, registryRoot(mYD));
}

// The profile's reader only reads: a root with a trailing separator stays
// as stored, and a missing TempDir is neither defaulted for a reader without
// a module nor written.
TEST(QwRegistry, ReadingWritesNothingBack)
{
    test::Installation inst;
    const QString root = registryRoot(mYD) + QStringLiteral("/");
    {
        sys::Registry machine(sys::RegistryScope::LocalMachine);
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
        machine.deleteValue(QStringLiteral("TempDir"));
        ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), false));
        machine.writeString(QStringLiteral("RootPath"), root);
    }
    untRegistry::TQvRegistry reader;
    reader.CheckRegistry();
    QString value;
    reader.GetModuleEntry(mYD, ekRootPath, value);
    EXPECT_EQ(value, root);
    reader.GetTempDir(value);
    EXPECT_EQ(value, QString());
    // With a module set, the check gives the reader a default TempDir, but in memory only: the
    // registry is opened again below to show that the value is still missing there.
    reader.SetModule(evNone, mYD);
    reader.CheckRegistry();
    reader.GetTempDir(value);
    EXPECT_EQ(value, TQvRegistry::DefaultTempDir());

    sys::Registry machine(sys::RegistryScope::LocalMachine);
    ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax"), false));
    EXPECT_FALSE(machine.valueExists(QStringLiteral("TempDir")));
    ASSERT_TRUE(machine.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), false));
    EXPECT_EQ(machine.readString(QStringLiteral("RootPath")), root);
}

} // namespace
