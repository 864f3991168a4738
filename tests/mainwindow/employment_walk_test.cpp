#include "data/dm1.h"
#include "hr/browseperson.h"
#include "hr/editperson.h"
#include "hr/edswiadectwo.h"
#include "hr/edumowa.h"
#include "hr/edwypwar.h"
#include "hr/persondocs.h"
#include "mainwindow/mainzus.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/mainwindow/shellfixture.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::ModalResult;

class EmploymentWalkTest : public mwtest::ShellTest {
protected:
    ~EmploymentWalkTest() override
    {
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVariant stored(const char* sql, const QVariantMap& params = {})
    {
        return form->ssnYD().session().scalar(QString::fromUtf8(sql), params, FirmDbPath);
    }
    // Kartoteki › "&Pracownik", the employee's card opened on "Zatrudnienie".
    void onCard(const std::function<void(TfrmEditPerson&, PersonDocs&)>& script)
    {
        if (!frmBrowsePerson)
            form->findChild<QAction*>(QStringLiteral("Pracownik"))->trigger();
        ASSERT_NE(frmBrowsePerson, nullptr);
        test::ModalDriver driver;
        driver.expect<TfrmEditPerson>([&](TfrmEditPerson& card) {
            card.pgcPerson->setCurrentWidget(card.tsZatrudnienie);
            script(card, *card.personDocs);
            // The documents are saved by their editors; the card itself is left.
            test::MessageResponder boxes;
            boxes.expect(
                QString::fromUtf8("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
            card.btnAnuluj->click();
        });
        frmBrowsePerson->bbtEdit->click();
        EXPECT_EQ(driver.pending(), 0);
    }
};

// The card's "Zatrudnienie" from the real menus: a contract added, marked and
// given a notice; reopened, both are listed, linked, the contract edited and
// its certificate made.
TEST_F(EmploymentWalkTest, ContractNoticeAndCertificateAreMadeAndEditedFromTheEmployeeCard)
{
    startUp(2004, 3, 2);
    form->show();
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 1}, {"Nazwisko", "Kowal"}, {"ImiePierwsze", "Jan"}, {"Dzial", 2}, {"Etat", true},
            {"DataZatrudnienia", QDate(2003, 1, 1)}, {"DataZwolnienia", QDate(2004, 2, 29)}});
    DM1->tblPerson->refresh();
    const sys::FixedClock clock(QDate(2004, 3, 10));

    onCard([](TfrmEditPerson&, PersonDocs& d) {
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Umowa]);
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("frezer");
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Umowa]->trigger();
        EXPECT_EQ(modal.pending(), 0);
        ASSERT_EQ(d.tblDokumenty[PersonDocs::Umowa]->recordCount(), 1);
        QTest::keyClick(d.dbgDokumenty[PersonDocs::Umowa], Qt::Key_Space);
        modal.expect<TfrmEditWypWarunkow>([](TfrmEditWypWarunkow& e) {
            EXPECT_FALSE(e.btnWybierz->isVisible());
            db::Dataset& n = *e.DocumentData;
            n.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            n.fieldByName(QStringLiteral("SAD_PRACY")).setAsString(QStringLiteral("Opole"));
            for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_1"})
                n.fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Wypowiedzenie]->trigger();
        EXPECT_EQ(modal.pending(), 0);
    });
    const int contract = stored("SELECT IDKey FROM \"f0009Y&D\" WHERE IDPracownika = 1").toInt();
    ASSERT_GT(contract, 0);
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM \"F0017Y&D\" WHERE PRAC_ID = 1").toInt(), contract);

    // Reopened: both are listed, the notice leads to its contract, which is
    // edited in place.
    onCard([&](TfrmEditPerson&, PersonDocs& d) {
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Umowa]->recordCount(), 1);
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Wypowiedzenie]->recordCount(), 1);
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Wypowiedzenie]);
        d.ZaznaczUmowe->trigger();
        EXPECT_EQ(d.pgcDokumenty->currentWidget(), d.tsDokumenty[PersonDocs::Umowa]);
        EXPECT_EQ(d.MarkedContract(), contract);
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).asString(),
                QStringLiteral("frezer"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("tokarz");
            e.btnOK->click();
        });
        d.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
        // The certificate of the marked contract, for the employment that ended.
        QTest::keyClick(d.dbgDokumenty[PersonDocs::Umowa], Qt::Key_Space);
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Swiadectwo]);
        modal.expect<TfrmEditSwiadectwo2003>([](TfrmEditSwiadectwo2003& e) {
            db::Dataset& c = *e.CertificateData;
            EXPECT_EQ(c.fieldByName(QStringLiteral("ZATRUDNIONY_OD")).asDate(), QDate(2003, 1, 1));
            EXPECT_EQ(c.fieldByName(QStringLiteral("ZATRUDNIONY_DO")).asDate(), QDate(2004, 2, 29));
            c.fieldByName(QStringLiteral("SAD_PRACY1")).setAsString(QStringLiteral("Opole"));
            c.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Swiadectwo]->trigger();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Swiadectwo]->recordCount(), 1);
    });
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM FSwiad WHERE PRAC_ID = 1").toInt(), contract);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"f0009Y&D\"").toInt(), 1);
    EXPECT_EQ(stored("SELECT RodzajUmowy FROM \"f0009Y&D\" WHERE IDKey = :id", {{"id", contract}})
                  .toString(),
        QStringLiteral("tokarz"));
}

} // namespace
