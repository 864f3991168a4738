#include "standins/admin/adminstore.h"
#include "standins/admin/demo.h"

#include "payroll/year/newyearvalues.h"
#include "platform/db/session.h"
#include "tests/support/sandbox.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The demo's working year is prepared as the new-year wizard prepares one.
TEST(DemoInstallation, ItsWorkingYearHasTheDictionariesOfTheWizard)
{
    test::TempDir dir;
    test::TempRegistry registry;
    const QString root = dir.file(QStringLiteral("demo"));
    ASSERT_EQ(standin::createDemoInstallation(root), standin::DemoResult::Created);
    standin::AdminStore store(root);
    const int year = LastBuiltInYear;
    const QString dictionary = store.paths().dictionary();
    const QString firm = store.paths().firmFolder(store.firms().first().numer);
    db::Session session(QStringLiteral("check"));
    session.attach(dictionary);
    session.attach(firm);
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
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"), byYear), 1);
    // The card requires a working-time norm: the demo offers the full-time one.
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0018Y&D\" WHERE NAZWAETATU = "
                                         "'Cały etat' AND WARTOSC = 1"),
                      {}, dictionary)
                  .toInt(),
        1);
    const QVariant pattern
        = session.scalar(QStringLiteral("SELECT ID_KALEN FROM \"d0013Y&D\" WHERE Rok = :rok"),
            {{QStringLiteral("rok"), year}}, dictionary);
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT NazwaWzoruKalendarza FROM \"d0004Y&D\" WHERE "
                                         "ID_KEY = :id"),
                      {{QStringLiteral("id"), pattern}}, dictionary)
                  .toString(),
        QStringLiteral("STANDARDOWY"));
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
    EXPECT_EQ(session
                  .scalar(QStringLiteral("SELECT StopaKasaChorych FROM \"d0013Y&D\" WHERE Rok = "
                                         ":rok"),
                      {{QStringLiteral("rok"), year}}, dictionary)
                  .toDouble(),
        9.0);
}

} // namespace
