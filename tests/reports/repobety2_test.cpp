/*
 * Prints the monthly attendance list and checks that its day columns match the calendar and that
 * the chosen employees are numbered by surname. The year and month globals are set by each test
 * before it builds a form. The form then needs PrepareDni() followed by FormActivate() before its
 * report is prepared. Column counts and line length are read from the form, and the printed names,
 * boxes and widths from the document.
 */
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/worktime/repobety2.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaObecnosciTest : public test::FirmTest {
protected:
    ListaObecnosciTest()
    {
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
    }

    db::Session& rowSession() override { return *session; }

    std::unique_ptr<db::Session> session;
    TQvFirm firmData{nullptr, nullptr};
};

// No employees are passed, yet the page with its day headings is still printed, which is what the
// checks rely on.
TEST_F(ListaObecnosciTest, DayColumnsFollowTheCalendar)
{
    struct Case {
        int year;
        int month;
        int days;
        // The expected line length is 180 units plus 27 for each day: 28 days give 180 + 756 =
        // 936, and 31 days give 180 + 837 = 1017.
        int units;
        const char* first; // the weekday of day 1
        const char* seventh;
    };
    const Case cases[] = {
        {2024, 2, 29, 963, "Cz.", "Śr."},
        {2023, 2, 28, 936, "Śr.", "Wt."},
        // A century year not divisible by 400 is no leap year.
        {2100, 2, 28, 936, "Pn.", "Nd."},
        // A month that begins on a Sunday.
        {2024, 9, 30, 990, "Nd.", "S."},
        {2024, 12, 31, 1017, "Nd.", "S."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        A_Rok = c.year;
        A_Miesiac = c.month;
        // A new form is built for each month, after the globals have changed, so no columns are
        // carried over from the case before.
        TfrmRepListaObeciMies2 form({});
        form.PrepareDni();
        form.FormActivate();
        EXPECT_EQ(form.DayCount(), c.days);
        EXPECT_EQ(form.LineUnits(), c.units);
        const report::Document doc = form.QuickRep1.prepare();
        // The two lists are joined so that one comparison also proves each heading is printed
        // once. Day 7 falls on the weekday before that of day 1: Thursday the 1st gives Wednesday
        // the 7th.
        const QStringList numbers = test::itemTexts(doc, QStringLiteral("qrlDzienTyg_1"))
            + test::itemTexts(doc, QStringLiteral("qrlDzienTyg_7"));
        EXPECT_EQ(numbers, QStringList({QString::fromUtf8(c.first), QString::fromUtf8(c.seventh)}));
        // The last day must have a column and the next number must not. For February 2023 that
        // means qrlDzien_28 is there and qrlDzien_29 isn't.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlDzien_%1").arg(c.days)).size(), 1);
        EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qrlDzien_%1").arg(c.days + 1)).isEmpty());
        const QList<report::Item> line = test::itemsNamed(doc.pages[0], QStringLiteral("qrsLinia"));
        ASSERT_FALSE(line.isEmpty());
        // Converts units of 1/96 inch to millimetres: 936 * 25.4 / 96 = 247.65.
        EXPECT_NEAR(line.first().rect.width(), c.units * 25.4 / 96.0, 0.01);
        const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
        // The file name holds only the day count, so the two months of 28 days write to the same
        // file and the later one stays.
        if (!folder.isEmpty() && (c.days == 28 || c.days == 31))
            report::pageImage(doc.pages[0], 150)
                .save(QDir(folder).filePath(QStringLiteral("lista-obecnosci-%1.png").arg(c.days)));
    }
}

// Five employees are added and three passed on. Their ids are collected as Zając, Kowalski,
// Adamski, so the expected order can't come from the list itself.
TEST_F(ListaObecnosciTest, TheHandedEmployeesNumberedInSurnameOrder)
{
    A_Rok = 2024;
    A_Miesiac = 2;
    QList<int> marked;
    for (const char* surname : {"Zając", "Kowalski", "Nowak", "Adamski", "Lis"}) {
        const int id = int(addEmployee(
            {.nazwisko = QString::fromUtf8(surname), .more = {{QStringLiteral("Etat"), true}}}));
        // QByteArray compares the characters; comparing the plain pointers with == would compare
        // addresses.
        if (QByteArray(surname) != "Nowak" && QByteArray(surname) != "Lis")
            marked << id;
    }
    TfrmRepListaObeciMies2 form(marked);
    form.PrepareDni();
    form.FormActivate();
    const report::Document doc = form.QuickRep1.prepare();
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNazwisko")),
        QStringList({QStringLiteral("Adamski Jan"), QStringLiteral("Kowalski Jan"),
            QStringLiteral("Zając Jan")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLp")),
        QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Every day box of the month on each line.
    EXPECT_EQ(test::itemsNamed(doc.pages[0], QStringLiteral("qrsDzien_29")).size(), 3);
    // February 2024 has 29 days, so there must be no box for a 30th.
    EXPECT_TRUE(test::itemsNamed(doc.pages[0], QStringLiteral("qrsDzien_30")).isEmpty());
    // The day table: a record per day and working employee.
    EXPECT_EQ(form.mmtDniMies.recordCount(), 29 * 3);
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Lista obecności pracowników za miesiac  : LUTY")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Firma : Firma Przykładowa")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-obecnosci-29.png")));
}

} // namespace
