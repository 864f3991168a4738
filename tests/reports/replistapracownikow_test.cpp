/*
 * Prints the employee list for chosen employee ids and checks its order, its texts and the way a
 * long street name moves the lines below it. The fixture opens a session on the dictionary and
 * firm folders and sets the current firm, whose name the report prints. The tests add employees,
 * pass ids to the form's constructor and prepare the report directly, without an activation step.
 * Positions are then compared between named items of the first page.
 */
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "platform/sys/clock.h"
#include "reports/lists/replistapracownikow.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaPracownikowTest : public test::FirmTest {
protected:
    ListaPracownikowTest()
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

// Eleven employees exist and three ids are passed, in the order Żak, Łukasiewicz, Lis. The result
// must follow the surnames and not the order of the ids.
TEST_F(ListaPracownikowTest, OnlyTheMarkedEmployeesInSurnameOrder)
{
    const QStringList surnames{QStringLiteral("Zając"), QStringLiteral("Łukasiewicz"),
        QStringLiteral("Lis"), QStringLiteral("Adamski"), QStringLiteral("Nowak"),
        QStringLiteral("Kowalski"), QStringLiteral("Bąk"), QStringLiteral("Wójcik"),
        QStringLiteral("Dudek"), QStringLiteral("Mazur")};
    // Keeps the id of each surname for the form's constructor. Looking up a surname that was never
    // added would quietly insert and return 0.
    QHash<QString, int> ids;
    for (const QString& surname : surnames)
        ids[surname] = int(addEmployee({.nazwisko = surname}));
    // A full address of one of them, with the municipality after "Gmina :".
    const int zajac = int(addEmployee({.nazwisko = QStringLiteral("Żak"),
        .more = {{QStringLiteral("Dzielnica"), QStringLiteral("Gmina Wiejska")},
            {QStringLiteral("Pesel"), QStringLiteral("44051401359")},
            {QStringLiteral("NumerDomu"), QStringLiteral("17")},
            {QStringLiteral("Ulica"),
                QStringLiteral("ALEJA WOJSKA POLSKIEGO I GENERAŁA ANDERSA")}}}));
    // The clock is fixed before the form is built and stays in scope while the report is prepared,
    // so the printed time stamp is predictable.
    const sys::FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5)));
    // The variable zajac holds the id of Żak, the employee with the full address. The surname
    // Zając belongs to one of the ten added in the loop and isn't passed.
    TfrmRepListaPracownikow form(
        {zajac, ids[QStringLiteral("Łukasiewicz")], ids[QStringLiteral("Lis")]});
    form.DepartmentText = QStringLiteral("Produkcja");
    const report::Document doc = form.QuickRep1.prepare();
    // "Łukasiewicz" sorts after "Lis" the Polish way.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdbNazwisko")),
        QStringList({QStringLiteral("Lis"), QStringLiteral("Łukasiewicz"), QStringLiteral("Żak")}));
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("Gmina : Gmina Wiejska"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PESEL : 44051401359")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Lista pracowników etatowych firmy : Firma Przykładowa")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zatrudnionych w dziale : Produkcja")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wydrukowano : 06-05-2024 14:30:05")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    // The section heading is printed once per employee, so three employees give three.
    EXPECT_EQ(text.count(QStringLiteral("DANE IDENTYFIKACYJNE PRACOWNIKA")), 3);
    // A street name of full length wraps onto a second line inside its column.
    const QList<report::Item> place = test::itemsNamed(doc.pages[0], QStringLiteral("qrdbUlica"));
    ASSERT_FALSE(place.isEmpty());
    // Żak sorts last, so the last street item is his. The lines are 4.6 high, so a height above
    // 4.7 means the text took more than one.
    const QRectF street = place.last().rect;
    EXPECT_GT(street.height(), 4.7);
    // The wrapped street pushes the house number's line below its last line.
    const QList<report::Item> number
        = test::itemsNamed(doc.pages[0], QStringLiteral("qrdbNumerDomu"));
    ASSERT_FALSE(number.isEmpty());
    // The 0.01 only absorbs rounding: the house number may touch the street's lower edge but not
    // overlap it.
    EXPECT_GE(number.last().rect.top(), street.bottom() - 0.01);
    // The caption is found by its text. The loop keeps the last match, which is Żak's, to pair
    // with number.last().
    QRectF caption;
    for (const report::Item& item : doc.pages[0].items)
        if (item.text == QStringLiteral("Nr. domu :"))
            caption = item.rect;
    // The caption has to move down together with its value, or the two would no longer stand on
    // one line.
    EXPECT_DOUBLE_EQ(caption.top(), number.last().rect.top());
    // The lines above the street and the other column keep their places.
    const QList<report::Item> pesel = test::itemsNamed(doc.pages[0], QStringLiteral("qrdbPesel"));
    const QList<report::Item> district
        = test::itemsNamed(doc.pages[0], QStringLiteral("qrdbDzielnica"));
    ASSERT_FALSE(pesel.isEmpty());
    ASSERT_FALSE(district.isEmpty());
    // The district line ends exactly where the street begins, so the extra height goes downwards
    // only.
    EXPECT_NEAR(district.last().rect.bottom(), street.top(), 0.01);
    // From the PESEL line to the house number there are four ordinary lines plus the street. With
    // a street 9.2 high that makes 9.2 + 18.4 = 27.6.
    EXPECT_NEAR(
        number.last().rect.top() - pesel.last().rect.top(), street.height() + 4 * 4.6, 0.01);

    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-pracownikow.png")));
}

// An empty id list selects nobody. One employee is added to show that it isn't taken to mean
// everyone.
TEST_F(ListaPracownikowTest, NoMarkedEmployeeMakesNoPage)
{
    addEmployee({.nazwisko = QStringLiteral("Kowalski")});
    TfrmRepListaPracownikow form({});
    EXPECT_EQ(form.QuickRep1.prepare().pageCount(), 0);
}

} // namespace
