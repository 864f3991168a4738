/*
 * Follows a record of disclosed personal data from the card's tab through its editor into the
 * firm's table. The editor works on the tab's own dataset tblOchronaDanych_ed, so the test fills
 * fields there and presses only the editor's OK button. Fixed clocks make the date of a new record
 * predictable. The table is read while the card is still open, which shows that adding, editing
 * and deleting take effect without the card being saved.
 */
#include "tests/hr/cardfixture.h"

#include "hr/card/edochronadanych.h"
#include "hr/card/personochrona.h"
#include "platform/sys/clock.h"
#include "tests/support/screenshot.h"

namespace {

using cardtest::CardTest;
using ui::ModalResult;
using ui::MsgButton;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

class OchronaTest : public CardTest {
protected:
    QVariant disclosure(const char* field)
    {
        // There is no WHERE clause, so the value is certain only while the table holds exactly one
        // disclosure, as it does at each call here.
        return yd->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"F0024Y&D\"").arg(QLatin1String(field)), {}, firm);
    }
};

TEST_F(OchronaTest, DisclosuresAreCheckedDatedWhenNewAndKeepTheirDateWhenEdited)
{
    const QDateTime moment(QDate(2024, 5, 6), QTime(10, 30));
    const sys::FixedClock clock(moment);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("KOWAL")});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsOchrona);
        PersonOchrona& tab = *f.personOchrona;
        // With no disclosure in the list there is nothing to edit, so the button starts disabled.
        EXPECT_FALSE(tab.btnOchronaDanychEdycja->isEnabled());
        {
            test::ModalDriver driver;
            driver.expect<TfrmEdOchronaDanych>([&](TfrmEdOchronaDanych& e) {
                db::Dataset& row = tab.tblOchronaDanych_ed;
                EXPECT_EQ(row.fieldByName(QStringLiteral("Data")).asDateTime(), moment)
                    << "a new disclosure is dated now";
                test::keepScreenshot(&e, QStringLiteral("TfrmEdOchronaDanych"));
                // The checks in their order, each with the window left open.
                row.fieldByName(QStringLiteral("Data")).clear();
                // Each pair names a field and the message shown while it is empty. The field is
                // filled after its message, so the next click gets one check further. CEL is
                // reported first although the date is empty too, which pins the order.
                const std::pair<const char*, const char*> steps[] = {
                    {"CEL", "Pole dotyczące celu udostępnienia danych musi być wypełnione."},
                    {"Data", "Pole dotyczące daty musi być wypełnione."},
                    {"OSOBAODPOWIEDZIALNA",
                        "Pole dotyczące osoby odpowiedzialnej musi być wypełnione."},
                    {"KomuUdostepniono",
                        "Pole dotyczące tego, komu udostepniono dane musi być wypełnione."},
                };
                for (const auto& [field, message] : steps) {
                    {
                        // A responder for each step ties one message to one click.
                        test::MessageResponder messages;
                        messages.expect(text(message));
                        e.btnOK->click();
                    }
                    EXPECT_EQ(e.modalResult(), ModalResult::None);
                    // The date needs a typed value; the other three fields are text. The comma and
                    // quotes in that text must reach the table unchanged, as the later read of
                    // KomuUdostepniono checks.
                    if (QLatin1String(field) == QLatin1String("Data"))
                        row.fieldByName(QStringLiteral("Data")).setAsDateTime(moment);
                    else
                        row.fieldByName(QLatin1String(field)).setAsString(text("Urząd, \"ZUS\""));
                }
                // The fifth click finds all four fields filled and closes the editor.
                e.btnOK->click();
            });
            tab.btnOchronaDanychDodaj->click();
        }
        EXPECT_EQ(tab.tblOchronaDanych_br.recordCount(), 1);
        EXPECT_TRUE(tab.btnOchronaDanychEdycja->isEnabled());
        EXPECT_EQ(disclosure("KomuUdostepniono").toString(), text("Urząd, \"ZUS\""));

        // Later, an edit keeps the stored date.
        const sys::FixedClock later(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        {
            test::ModalDriver driver;
            driver.expect<TfrmEdOchronaDanych>([&](TfrmEdOchronaDanych& e) {
                tab.tblOchronaDanych_ed.fieldByName(QStringLiteral("CEL"))
                    .setAsString(QStringLiteral("kontrola"));
                e.btnOK->click();
            });
            tab.btnOchronaDanychEdycja->click();
        }
        // The clock now says 1 June 2024, 8:00, but the stored date is still 6 May, 10:30.
        EXPECT_EQ(disclosure("Data").toDateTime(), moment);
        EXPECT_EQ(disclosure("CEL").toString(), QStringLiteral("kontrola"));

        {
            test::MessageResponder messages;
            messages.expect(text("Czy usunać wskazane dane?"), MsgButton::Yes);
            tab.btnOchronaDanychUsun->click();
        }
        // That was the only disclosure, so both buttons fall back to disabled.
        EXPECT_FALSE(tab.btnOchronaDanychEdycja->isEnabled());
        EXPECT_FALSE(tab.btnOchronaDanychUsun->isEnabled());
        return ModalResult::Cancel;
    });
    // The card was left with Cancel, yet the deletion holds.
    EXPECT_EQ(count(QStringLiteral("F0024Y&D")), 0);
}

TEST_F(OchronaTest, ANewEmployeeMustBeSavedFirst)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsOchrona);
        test::MessageResponder messages;
        // Adding from an unsaved card ends in this message; no editor is expected, so no
        // ModalDriver is set up.
        messages.expect(text("Nowy pracownik proszę najpierw zapisać dane"));
        f.personOchrona->btnOchronaDanychDodaj->click();
        return ModalResult::Cancel;
    });
}

} // namespace
