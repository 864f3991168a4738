/*
 * Checks how an employee's length of service is counted, put into Polish words and edited on the
 * employee card. The first two tests run tables of cases through plain functions. The card tests
 * store an employee with known balance figures, open the card through showCard, and follow a
 * change from a control into the OpcjePerson string or a field, and on to the seniority label. The
 * calculator is modal, so its script is registered before the call that opens it.
 */
#include "tests/hr/cardfixture.h"

#include "hr/card/calcstazowe.h"
#include "hr/card/seniority.h"
#include "hr/personrecord.h"
#include "tests/support/screenshot.h"

#include <QTest>

namespace {

using cardtest::CardTest;
using ui::ModalResult;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(Seniority, MonthsAndTextsOfTheWorkingMonth)
{
    // The months inFirm and outside are those already served at the balance date. A null text
    // stands for BalanceAfterMonthText.
    struct Case {
        QDate balance;
        int inFirm, outside;
        bool joined;
        int year, month;
        int months;
        const char* text;
    };
    // The sum is inFirm plus the calendar months from the balance month to the working month, plus
    // outside when joined. March 2003 to March 2004 is 12, so 11 + 12 gives 23, and 13 more give
    // 36. The blank after the years, and after "miesięcy", belongs to the expected text.
    const Case cases[] = {
        // Balance in March of the previous year, working month March.
        {{2003, 3, 1}, 11, 13, false, 2004, 3, 23, "1 rok 11 miesięcy "},
        {{2003, 3, 1}, 11, 13, true, 2004, 3, 36, "3 lata "},
        // The day of the balance date does not count, only its month.
        {{2003, 3, 31}, 11, 0, false, 2004, 3, 23, "1 rok 11 miesięcy "},
        {{2004, 3, 10}, 5, 7, false, 2004, 3, 5, "5 miesięcy "},
        {{2004, 3, 10}, 0, 0, false, 2004, 3, 0, ""},
        {{2004, 2, 1}, 0, 0, false, 2004, 3, 1, "1 miesiąc"},
        {{2004, 1, 1}, 0, 0, false, 2004, 3, 2, "2 miesiące"},
        {{2003, 11, 1}, 0, 0, false, 2004, 3, 4, "4 miesiące"},
        {{2003, 3, 1}, 0, 0, false, 2004, 3, 12, "1 rok "},
        {{2003, 3, 1}, 1, 0, false, 2004, 3, 13, "1 rok 1 miesiąc"},
        {{2003, 3, 1}, 14, 0, false, 2004, 3, 26, "2 lata 2 miesiące"},
        {{2003, 3, 1}, 36, 0, false, 2004, 3, 48, "4 lata "},
        {{2003, 3, 1}, 48, 0, false, 2004, 3, 60, "5 lat "},
        {{2003, 3, 1}, 252, 0, false, 2004, 3, 264, "22 lata "},
        {{2003, 3, 1}, 193, 0, false, 2004, 3, 205, "17 lat 1 miesiąc"},
        // Across the turn of a year: December to January is one month.
        {{2003, 12, 1}, 130, 0, false, 2004, 1, 131, "10 lat 11 miesięcy "},
        {{2004, 5, 1}, 0, 0, false, 2004, 3, -2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        const int months
            = SeniorityMonths(c.balance, c.inFirm, c.outside, c.joined, c.year, c.month);
        EXPECT_EQ(months, c.months);
        // A balance month after the working month gives a negative count, May against March 2004
        // being -2, and the text is then a fixed message.
        const QString expected = c.text ? text(c.text) : BalanceAfterMonthText;
        EXPECT_EQ(SeniorityText(months), expected);
        EXPECT_EQ(CurrentSeniorityText(c.balance, c.inFirm, c.outside, c.joined, c.year, c.month),
            expected);
    }
    // The other arguments would make 36 months with a date in March 2003; without a date the
    // message replaces the count.
    EXPECT_EQ(CurrentSeniorityText({}, 11, 13, true, 2004, 3), text("Brak daty Bilansu"));
}

TEST(Seniority, BaseOptionsAndTheCalculatorSum)
{
    EXPECT_EQ(SeniorityBaseOf(QLatin1Char('0')), SeniorityBase::Minimum);
    EXPECT_EQ(SeniorityBaseOf(QLatin1Char('1')), SeniorityBase::Basic);
    EXPECT_EQ(SeniorityBaseOf(QLatin1Char('2')), SeniorityBase::Other);
    // A character that is none of the three options falls back to Other.
    EXPECT_EQ(SeniorityBaseOf(QLatin1Char('7')), SeniorityBase::Other);
    for (SeniorityBase base : {SeniorityBase::Minimum, SeniorityBase::Basic, SeniorityBase::Other})
        EXPECT_EQ(SeniorityBaseOf(SeniorityBaseOption(base)), base);

    struct Case {
        const char* years;
        const char* months;
        int total;
    };
    // The total is years * 12 + months. A part that isn't a whole number counts 0 without spoiling
    // the other: "1.5" and "1" give 1. Months above 11 are accepted, so "0" and "15" give 15.
    const Case cases[] = {
        {"2", "3", 27},
        {"abc", "3", 3},
        {"2", "", 24},
        {"", "", 0},
        {"1", "x", 12},
        {"0", "15", 15},
        {"1.5", "1", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeniorityCalcMonths(QLatin1String(c.years), QLatin1String(c.months)), c.total)
            << c.years << " / " << c.months;
}

// An employee with an active balance in March 2003, 11 months in the firm and
// 13 outside it, the periods apart; the working month is March 2004.
class SeniorityCardTest : public CardTest {
protected:
    // Positions in OpcjePerson count from 1: the active switch, the base of the outside period,
    // the base of the firm's period, and the joining of both. By default the record therefore
    // starts with "1120".
    qint64 addBalancedEmployee(QChar active = QLatin1Char('1'))
    {
        QString opcje = DefaultOpcjePerson();
        SetOpcjePersonAt(opcje, 1, active);
        SetOpcjePersonAt(opcje, 2, QLatin1Char('1'));
        SetOpcjePersonAt(opcje, 3, QLatin1Char('2'));
        SetOpcjePersonAt(opcje, 4, QLatin1Char('0'));
        return addEmployee({.nazwisko = text("Zielińska"),
            .more = {{QStringLiteral("OpcjePerson"), opcje},
                {QStringLiteral("DataBilansuOtwarcia"), QDate(2003, 3, 1)},
                {QStringLiteral("StazPoIlMies"), 11}, {QStringLiteral("StazPrzedIlMies"), 13},
                {QStringLiteral("StazPoIlProc"), 1.0}, {QStringLiteral("StazMaxProc"), 20.0}}});
    }

    // The script runs inside the open card, which then closes with Cancel, so its checks see
    // unsaved edits. The employee must be selected first, because the card opens on the current
    // row of the register.
    void showCard(qint64 id, std::function<void(TfrmEditPerson&)> script)
    {
        open();
        selectInRegister(id);
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            script(f);
            return ModalResult::Cancel;
        });
    }
};

TEST_F(SeniorityCardTest, TabShowsTheSeniorityAndFollowsTheJoinBox)
{
    showCard(addBalancedEmployee(), [&](TfrmEditPerson& f) {
        EXPECT_TRUE(f.chbBilansAktywny->isChecked());
        EXPECT_FALSE(f.cbOpcStazLacznie->isChecked());
        // The join box is off, so the 13 outside months are left out: 11 + 12 = 23.
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("1 rok 11 miesięcy "));
        EXPECT_TRUE(f.rbStazPrzed[1]->isChecked());
        EXPECT_TRUE(f.rbStazPo[2]->isChecked());
        EXPECT_TRUE(f.edStazPrzedIlProc->isEnabled());

        // A widget on a page that isn't current is not visible, so the tab must be turned before
        // the visibility check.
        f.pgcPerson->setCurrentWidget(f.tsBilans);
        EXPECT_TRUE(f.lblAktualnyStaz->isVisible());
        test::keepScreenshot(&f, QStringLiteral("card_bilans"));
        QTest::mouseClick(f.cbOpcStazLacznie, Qt::LeftButton);
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("3 lata "));
        EXPECT_EQ(OpcjePersonAt(f.OpcjePerson, 4), QLatin1Char('1'));
        // Joined: the outside percent, amount, maximum and bases are off,
        // its months stay editable.
        for (QWidget* w : std::initializer_list<QWidget*>{f.edStazPrzedIlProc, f.edStazPrzedKwota,
                 f.edStazMaxProc_Poza, f.rbStazPrzed[0], f.rbStazPrzed[1], f.rbStazPrzed[2]})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.edStazPrzedIlMies->isEnabled());
        EXPECT_TRUE(f.btnCalcStazPrzed->isEnabled());
        EXPECT_TRUE(f.edStazPoIlProc->isEnabled());

        // The base radios write their position at once.
        QTest::mouseClick(f.rbStazPo[0], Qt::LeftButton);
        EXPECT_EQ(OpcjePersonAt(f.OpcjePerson, 3), QLatin1Char('0'));

        // A new balance date shows at once; an emptied one says so.
        CardTest::field(f, "DataBilansuOtwarcia").setAsDate(QDate(2004, 1, 15));
        // January to March 2004 is 2 months, and the periods are still joined: 2 + 11 + 13 = 26.
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("2 lata 2 miesiące"));
        CardTest::field(f, "DataBilansuOtwarcia").clear();
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("Brak daty Bilansu"));

        // The save writes the choices of the tab into the record.
        f.StorePersonOptions();
        const QString stored = CardTest::field(f, "OpcjePerson").asString();
        // Active is 1, the outside base is still 1, the firm's base was clicked to 0 and the
        // periods were joined. This reads the field of the open record, since the card is
        // cancelled afterwards.
        EXPECT_EQ(stored.left(4), QStringLiteral("1101"));
    });
}

TEST_F(SeniorityCardTest, InactiveBalanceShowsNoDataAndDisablesEverythingButTheBox)
{
    const qint64 id = addBalancedEmployee(QLatin1Char('0'));
    showCard(id, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsBilans);
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("Brak danych"));
        // The list includes the outside percent, amount, maximum and bases. They can come on with
        // the balance below because this employee's periods are not joined.
        const QList<QWidget*> controls{f.cbOpcStazLacznie, f.deDataBilansuOtwarcia,
            f.edStazPrzedIlMies, f.btnCalcStazPrzed, f.edStazPrzedIlProc, f.edStazPrzedKwota,
            f.edStazMaxProc_Poza, f.edStazPoIlMies, f.btnCalcStazPo, f.edStazPoIlProc,
            f.edStazPoKwota, f.edStazMaxProc, f.rbStazPrzed[0], f.rbStazPrzed[2], f.rbStazPo[1]};
        for (QWidget* w : controls)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(f.chbBilansAktywny->isEnabled());

        QTest::mouseClick(f.chbBilansAktywny, Qt::LeftButton);
        EXPECT_EQ(OpcjePersonAt(f.OpcjePerson, 1), QLatin1Char('1'));
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("1 rok 11 miesięcy "));
        for (QWidget* w : controls)
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

        QTest::mouseClick(f.chbBilansAktywny, Qt::LeftButton);
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("Brak danych"));
        EXPECT_FALSE(f.edStazPoIlMies->isEnabled());
    });
    // Nothing was saved.
    EXPECT_EQ(stored(id, QStringLiteral("OpcjePerson")).toString().at(0), QLatin1Char('0'));
}

TEST_F(SeniorityCardTest, CalculatorTurnsYearsAndMonthsIntoTheField)
{
    const qint64 id = addBalancedEmployee();
    showCard(id, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsBilans);
        {
            // Opened on 13 months; a years text that is no number counts 0.
            test::ModalDriver calc;
            // 13 months open as 1 year and 1 month. An edit updates the total at once, 3 * 12 + 4
            // = 40, and the confirm button hands it to the field of the card.
            calc.expect<TfrmCalcStazowe>([&](TfrmCalcStazowe& c) {
                EXPECT_EQ(c.windowTitle(), text("Obliczanie stażu pracy"));
                EXPECT_EQ(c.edLataPracy->text(), QStringLiteral("1"));
                EXPECT_EQ(c.edMiesiacePracy->text(), QStringLiteral("1"));
                EXPECT_EQ(c.edRazem->text(), QStringLiteral("13"));
                EXPECT_TRUE(c.edRazem->isReadOnly());
                c.edLataPracy->setText(QStringLiteral("3"));
                c.edMiesiacePracy->setText(QStringLiteral("4"));
                EXPECT_EQ(c.edRazem->text(), QStringLiteral("40"));
                QTest::mouseClick(c.btnZatwierdz, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnCalcStazPrzed, Qt::LeftButton);
        }
        EXPECT_EQ(CardTest::field(f, "StazPrzedIlMies").asInteger(), 40);
        {
            test::ModalDriver calc;
            calc.expect<TfrmCalcStazowe>([&](TfrmCalcStazowe& c) {
                c.edMiesiacePracy->setText(QStringLiteral("0"));
                QTest::mouseClick(c.btnAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnCalcStazPo, Qt::LeftButton);
        }
        // "&Anuluj" leaves the field as it was.
        EXPECT_EQ(CardTest::field(f, "StazPoIlMies").asInteger(), 11);
        {
            test::ModalDriver calc;
            calc.expect<TfrmCalcStazowe>([&](TfrmCalcStazowe& c) {
                c.edLataPracy->setText(QStringLiteral("2"));
                c.edMiesiacePracy->setText(QStringLiteral("0"));
                QTest::mouseClick(c.btnZatwierdz, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnCalcStazPo, Qt::LeftButton);
        }
        EXPECT_EQ(CardTest::field(f, "StazPoIlMies").asInteger(), 24);
        // 24 months in the firm and 12 since the balance make 36. The 40 outside months don't
        // count while the join box is off.
        EXPECT_EQ(f.lblAktualnyStaz->text(), text("3 lata "));
    });
}

TEST_F(SeniorityCardTest, CalculatorOn27MonthsAndANonNumberOfYears)
{
    open();
    test::ModalDriver driver;
    driver.expect<TfrmCalcStazowe>([&](TfrmCalcStazowe& c) {
        EXPECT_EQ(c.edLataPracy->text(), QStringLiteral("2"));
        EXPECT_EQ(c.edMiesiacePracy->text(), QStringLiteral("3"));
        EXPECT_EQ(c.edRazem->text(), QStringLiteral("27"));
        test::keepScreenshot(&c, QStringLiteral("calcstazowe"));
        c.edLataPracy->clear();
        test::typeText(c.edLataPracy, QStringLiteral("dwa"));
        EXPECT_EQ(c.edRazem->text(), QStringLiteral("3"));
        return ModalResult::OK;
    });
    auto calc = ui::makeForm<TfrmCalcStazowe>();
    // Months carries the value both ways: 27 is shown as 2 years and 3 months, and after OK it
    // holds the new total. The word typed for the years counts 0, so 3 comes back.
    calc->Months = 27;
    EXPECT_EQ(calc->showModal(), ModalResult::OK);
    EXPECT_EQ(calc->Months, 3);
}

} // namespace
