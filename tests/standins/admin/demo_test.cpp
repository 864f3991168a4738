/*
 * Creates the demo installation in a temporary folder with a temporary registry, then reads back
 * what was stored to check that the demo is usable as delivered. Two tests take a copied summary
 * of the demo firm, and the payroll one feeds that firm's tax type into a separately built payroll
 * row. The dictionary test instead keeps its installation on disk, because it queries the firm and
 * dictionary databases through one session. Expected amounts and row counts belong to the last
 * built-in year, so a change of that year or of the demo month touches them.
 */
#include "standins/admin/adminstore.h"
#include "standins/admin/demo.h"

#include "common/checkdigits.h"
#include "payroll/year/newyearvalues.h"
#include "platform/db/session.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/payrowfixture.h"
#include "tests/support/sandbox.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// The demo firm as stored, with what the program reads of its working period.
struct DemoFirm {
    standin::FirmData firm;
    int lastMonth = 0;
    QStringList moduleFiles;
};

// The folder and the registry are local to this call, so everything a test needs is copied into
// the result by value before they go. EXPECT is used because the ASSERT macros need a function
// that returns void.
DemoFirm makeDemo()
{
    test::TempDir dir;
    test::TempRegistry registry;
    const QString root = dir.file(QStringLiteral("demo"));
    EXPECT_EQ(standin::createDemoInstallation(root), standin::DemoResult::Created);
    standin::AdminStore store(root);
    DemoFirm demo;
    demo.firm = *store.firmData(store.firms().first().id);
    // With no row at all the chain of value() calls ends in 0, which is no month, so the
    // comparison with DemoMonth fails plainly instead of the read crashing.
    demo.lastMonth = store.rows(QStringLiteral("SELECT LASTMIESIAC FROM \"D00012AD\""))
                         .value(0)
                         .value(QStringLiteral("LASTMIESIAC"))
                         .toInt();
    // Paths are kept relative to the module folder, so they compare equal wherever the temporary
    // folder lies; files in subfolders keep the subfolder in their name.
    QDirIterator files(store.paths().moduleBin(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        demo.moduleFiles << QDir(store.paths().moduleBin()).relativeFilePath(files.next());
    return demo;
}

// The demo firm carries a full example identification whose numbers check,
// and works on a month of its year before the law changed within it.
TEST(DemoInstallation, ItsFirmIsIdentifiedAndWorksOnAMonthBeforeTheChangesOfTheYear)
{
    const DemoFirm demo = makeDemo();
    const standin::FirmData& f = demo.firm;
    EXPECT_TRUE(standin::isValidNip(f.nip)) << qPrintable(f.nip);
    EXPECT_TRUE(standin::isValidRegon(f.regon)) << qPrintable(f.regon);
    EXPECT_TRUE(IsValidNrb(f.bankRachunek)) << qPrintable(f.bankRachunek);
    EXPECT_TRUE(IsValidNrb(f.usKontoPit)) << qPrintable(f.usKontoPit);
    EXPECT_EQ(f.ulica, QStringLiteral("Ulica 1"));
    EXPECT_EQ(f.kodPocztowy, QStringLiteral("00-001"));
    EXPECT_EQ(f.miejscowosc, QStringLiteral("Miejscowość 1"));
    EXPECT_EQ(f.kodUs, QStringLiteral("0001"));
    EXPECT_FALSE(f.usNazwa.isEmpty());
    EXPECT_EQ(f.podatkiTyp, 1);
    EXPECT_EQ(demo.lastMonth, standin::DemoMonth);
    EXPECT_LT(standin::DemoMonth, 8) << "before August's exemption of those under 26";
    for (const char* file : {"KEDU2ZUA.xsl", "Szablony/Umowy/Podstawowy.rtf"})
        EXPECT_TRUE(demo.moduleFiles.contains(QLatin1String(file))) << file;
}

// The demo's first payroll row of 5 000 zł: the tax base and the advance in
// whole złoty, as the tax law rounds them and the demo firm's tax type says.
TEST(DemoInstallation, TheFirstRowOf5000RoundsTheTaxToWholeZloty)
{
    const DemoFirm demo = makeDemo();
    test::GlobalsSnapshot globals;
    test::PayrowCase c;
    c.rok = LastBuiltInYear;
    c.miesiac = standin::DemoMonth;
    // The last day of the demo month: for a March it goes from 1 March to 1 April and back to 31
    // March, whatever the length of the month.
    c.wyplata = QDate(c.rok, c.miesiac, 1).addMonths(1).addDays(-1);
    c.brutto = sys::Currency::fromInt(5000);
    c.dataUrodzenia = QDate(1980, 1, 1);
    c.dataZatrudnienia = QDate(2000, 1, 1);
    // Taken from the stored demo firm and not from the case's own default, so that the rounding
    // checked below follows from the demo's setting.
    c.podatkiTyp = demo.firm.podatkiTyp;
    test::PayrowFirm firm(c);
    const int id = firm.compute();
    // A column name cannot be bound as an SQL parameter, so it goes into the text; the row's id is
    // bound.
    const auto amount = [&](const char* column) {
        return firm.session()
            .scalar(QStringLiteral("SELECT \"%1\" FROM \"f0001Y&D\" WHERE Id = :id")
                        .arg(QLatin1String(column)),
                {{QStringLiteral("id"), id}}, firm.firm())
            .toDouble();
    };
    // By the rules of early 2019: 5000 less 13.71% (685.50) is 4314.50, less costs of 111.25 is
    // 4203.25, so the base is 4203. Tax at 18% is 756.54, less 46.33 and the deductible 334.37
    // leaves 375.84, so 376. Net is 4314.50 - 388.31 - 376 = 3550.19.
    EXPECT_DOUBLE_EQ(amount("Dochod"), 4203);
    EXPECT_DOUBLE_EQ(amount("Podatek"), 376);
    EXPECT_DOUBLE_EQ(amount("Wyplata"), 3550.19);
}

// The demo's working year is prepared as the new-year wizard prepares one.
TEST(DemoInstallation, ItsWorkingYearHasTheDictionariesOfTheWizard)
{
    test::TempDir dir;
    test::TempRegistry registry;
    const QString root = dir.file(QStringLiteral("demo"));
    // Stops the test at once, since every later query needs the databases this call makes.
    ASSERT_EQ(standin::createDemoInstallation(root), standin::DemoResult::Created);
    standin::AdminStore store(root);
    const int year = LastBuiltInYear;
    const QString dictionary = store.paths().dictionary();
    const QString firm = store.paths().firmFolder(store.firms().first().numer);
    db::Session session(QStringLiteral("check"));
    session.attach(dictionary);
    session.attach(firm);
    // The year is bound on each call, so the condition passed in has to use :rok. The folder says
    // which of the two attached databases is asked.
    auto count = [&](const QString& folder, const QString& table, const QString& where) {
        return session
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where),
                {{QStringLiteral("rok"), year}}, folder)
            .toInt();
    };
    const QString byYear = QStringLiteral("Rok = :rok");
    EXPECT_EQ(count(firm, QStringLiteral("f0008Y&D"), byYear), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0013Y&D"), byYear), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0014Y&D"), byYear), 1);
    EXPECT_GE(count(dictionary, QStringLiteral("d0012Y&D"), byYear), 1);
    EXPECT_GE(count(dictionary, QStringLiteral("d0006Y&D"), byYear), 2);
    // An employee who filed for no relief is given a set without it.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D"),
                  QStringLiteral("Rok = :rok AND UlgaZaliczki = 0")),
        2);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"), byYear), 1);
    // The card requires a working-time norm: the demo offers the full-time one.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0018Y&D\" WHERE NAZWAETATU = "
                                         "'Cały etat' AND WARTOSC = 1"),
                      {}, dictionary)
                  .toInt(),
        1);
    // The year's constants point at a calendar pattern by this key: it finds the pattern's name in
    // d0004Y&D and its days in d0005Y&D, where the column holding it is IDPracownika.
    const QVariant pattern
        = session.scalar(QStringLiteral("SELECT ID_KALEN FROM \"d0013Y&D\" WHERE Rok = :rok"),
            {{QStringLiteral("rok"), year}}, dictionary);
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT NazwaWzoruKalendarza FROM \"d0004Y&D\" WHERE "
                                         "ID_KEY = :id"),
                      {{QStringLiteral("id"), pattern}}, dictionary)
                  .toString(),
        QStringLiteral("STANDARDOWY"));
    // One row for each day of the year: 365, or 366 in a leap year.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0005Y&D\" WHERE IDPracownika = "
                                         ":id"),
                      {{QStringLiteral("id"), pattern}}, dictionary)
                  .toInt(),
        QDate(year, 1, 1).daysInYear());
    const QVariant cap
        = session.scalar(QStringLiteral("SELECT Kwota30Ub FROM \"d0013Y&D\" WHERE Rok = :rok"),
            {{QStringLiteral("rok"), year}}, dictionary);
    // The demo works on a year whose values are all there, so that its first
    // payroll pays contributions.
    EXPECT_EQ(cap.toDouble(), 142950.0);
    // The rate is stored in percent, 9.0 and not 0.09.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT StopaKasaChorych FROM \"d0013Y&D\" WHERE Rok = "
                                         ":rok"),
                      {{QStringLiteral("rok"), year}}, dictionary)
                  .toDouble(),
        9.0);
}

} // namespace
