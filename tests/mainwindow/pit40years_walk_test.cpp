#include "declarations/pit40/edpit40_2014.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

// The main window of a firm working in December of an older year (added in
// the year chooser when the firm lacks it), with one employee and the year's tax scale: a PIT-40 of
// that year's edition is added for the employee picked, corrected, saved and
// reopened from the register.
class Pit40YearWalkTest : public mwtest::DeclarationWalkTest,
                          public ::testing::WithParamInterface<int> {
protected:
    Pit40YearWalkTest()
        : DeclarationWalkTest(QStringLiteral("pit40rok"))
    {
    }
    void SetUp() override
    {
        const int year = GetParam();
        // The firm keeps its accounting years 2003 and 2004; a later one is
        // added in the chooser.
        startUpIn(year, 12, year > 2004);
        if (HasFatalFailure())
            return;
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, year);
        taxScale({{QStringLiteral("Rok"), year}, {QStringLiteral("Stopa_1"), 85528.0},
            {QStringLiteral("Proc_1"), 18.0}, {QStringLiteral("Proc_2"), 32.0},
            {QStringLiteral("PlusKwota_1"), -556.02}});
    }

    QString stored(int n)
    {
        db::Session& session = form->ssnYD().session();
        return decltest::storedPosition(
            session, FirmDbPath, decltest::storedHeader(session, FirmDbPath, typPit40), n);
    }

    int person = 0;
};

} // namespace

// "Dokumenty" > "Deklaracje PIT" > "PIT - 40" > "&Dodaj": the picker asks for
// the employee, the year's edition shows; 250.00 typed into "Doliczenie do
// podatku" and left raises the tax; "&Edycja" shows it again.
TEST_P(Pit40YearWalkTest, AnEmployeesPit40OfTheYearIsAddedCorrectedAndReopened)
{
    const int year = GetParam();
    const Pit40Edition& edition = Pit40EditionOfYear(year);
    auto* action = form->findChild<QAction*>(QStringLiteral("PIT401"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    TfrmMyBrowse& browser = *frmMyBrowse;
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
        modal.expect<TfrmEdPIT40_2014>([&edition](TfrmEdPIT40_2014& f) {
            EXPECT_EQ(f.className(), QLatin1String(edition.className));
            f.pgcPIT11->setCurrentIndex(1);
            ui::DbEdit* addition = f.dbePoz[size_t(edition.addition)];
            addition->setFocus();
            addition->selectAll();
            test::typeText(addition, QStringLiteral("250"));
            f.dbePoz[size_t(edition.social)]->setFocus();
            QCoreApplication::processEvents();
            const auto amount = [&f](int n) {
                return f.mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(n)).asCurrency();
            };
            EXPECT_GT(amount(edition.tax), sys::Currency());
            EXPECT_EQ(amount(edition.taxTotal), amount(edition.tax) + sys::Currency::fromInt(250));
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(stored(edition.addition), QStringLiteral("250"));
    EXPECT_EQ(stored(4), QString::number(year));

    test::ModalDriver modal;
    modal.expect<TfrmEdPIT40_2014>([&edition](TfrmEdPIT40_2014& f) {
        EXPECT_EQ(f.dbePoz[size_t(edition.addition)]->text(), QStringLiteral("250,00"));
        f.btnAnuluj->click();
    });
    browser.btnEdycja->click();
    EXPECT_EQ(modal.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(OlderEditions, Pit40YearWalkTest, ::testing::Values(2004, 2011));
