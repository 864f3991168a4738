/*
 * Triggers the main window's payroll list and bank transfer menu items and reads what they print
 * from the preview in the global frmWydruku. Each test calls startUp for the period it needs and
 * shows the form; the first one then adds employees through the fixture and refreshes what the
 * form already holds. Dialogs and message boxes are answered by expectations queued before the
 * trigger that opens them. The cases run from an empty month through marked employees to a missing
 * tax declaration and a transfer typed by hand.
 */
#include "admin/qvfirm.h"
#include "common/forms/shblad.h"
#include "common/forms/wydruku.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "reports/transfers/dlgprzel.h"
#include "reports/transfers/edprzelew.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class PrzelewyWalkTest : public mwtest::ShellTest {
protected:
    // Writes two employees and their pay rows straight into the firm's table files. The pay rows
    // carry 2004, month 3 and department 1, so they suit a test started with startUp(2004, 3, 1).
    // A table that is already open must be refreshed afterwards.
    void addPeople()
    {
        const QString folder = inst.firmFolder(firmId);
        addRow(folder, QStringLiteral("f0003Y&D"),
            {{QStringLiteral("ID"), 1}, {QStringLiteral("Nazwisko"), QStringLiteral("Kowalski")},
                {QStringLiteral("ImiePierwsze"), QStringLiteral("Jan")},
                {QStringLiteral("BankRachunek"),
                    QStringLiteral("61 1090 1014 0000 0712 1981 2874")}});
        // Nowak gets no BankRachunek, yet is still expected to have a transfer page: the page
        // count below is 2, while the one employee account looked for is Kowalski's.
        addRow(folder, QStringLiteral("f0003Y&D"),
            {{QStringLiteral("ID"), 2}, {QStringLiteral("Nazwisko"), QStringLiteral("Nowak")},
                {QStringLiteral("ImiePierwsze"), QStringLiteral("Anna")}});
        for (auto [id, name, amount] :
            {std::tuple{1, "Kowalski Jan", 1234.56}, std::tuple{2, "Nowak Anna", 987.65}})
            addRow(folder, QStringLiteral("f0001Y&D"),
                {{QStringLiteral("Pracownik"), id}, {QStringLiteral("Rok"), 2004},
                    {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
                    {QStringLiteral("ImieNazwisko"), QString::fromUtf8(name)},
                    {QStringLiteral("PrzelewWyplaty"), amount}, {QStringLiteral("Wyplata"), 100}});
    }
};

TEST_F(PrzelewyWalkTest, BasicListAndSalaryTransfersFromTheMainWindow)
{
    startUp(2004, 3, 1);
    form->show();
    EXPECT_EQ(form->tbtFirma->toolTip(), QStringLiteral("Wydruki firmowe"));
    // An empty month: the lists are disabled, the PIT-4 transfer is not.
    form->Firma2Click();
    EXPECT_FALSE(form->Odcinkowa1->isEnabled() && form->Firma2->actions().first()->isEnabled());
    EXPECT_TRUE(form->PrzelewPodatku1->isEnabled());
    EXPECT_FALSE(form->mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1->isEnabled());

    addPeople();
    // The rows went in beside the open table, so it is refreshed first; Firma2Click then works out
    // again which menu items are enabled.
    DM1->tblEtaty->refresh();
    form->Firma2Click();
    EXPECT_TRUE(form->Firma2->actions().first()->isEnabled());

    form->Tabelkowapena1->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    QString text = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kowalski Jan")));
    // The two PrzelewWyplaty amounts together: 1234.56 + 987.65 = 2222.21. The Wyplata of 100 in
    // each row is not part of this figure.
    EXPECT_TRUE(text.contains(QStringLiteral("2 222,21 zł")));

    // Nothing marked: the message, no dialog.
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral(
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany przelew"));
        form->Przelew1->trigger();
    }

    CurrentFirm->NazwaPelna = QStringLiteral("Firma Przykładowa");
    CurrentFirm->BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
    // Both employees marked in the register.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    frmBrowsePerson->ZaznaczwszystkoClick();
    // Checks the marks as the main window sees them. The assertion ends the test here if they
    // differ, because the transfers below are printed for the marked employees.
    ASSERT_EQ(form->MarkedEmployees(), (QList<int>{1, 2}));
    test::ModalDriver modal;
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) {
        EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("Przelew wynagrodzenia za m-c 3/2004"));
        EXPECT_TRUE(d.chbPrzelewPodstawowa->isChecked());
        d.BitBtn1->click();
    });
    // Queued together with the transfer dialog, as one trigger brings up both windows: first the
    // dialog confirmed by BitBtn1, then this one, which is just closed.
    modal.expect<TfrmInfoWindow>([](ui::Form& f) { f.close(); });
    form->Przelew1->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    // One page for each marked employee.
    EXPECT_EQ(frmWydruku->PageCount(), 2);
    // Blanks are removed so that the checks do not depend on how the form spaces its digits and
    // words. The account stored as "61 1090 1014 ..." is then found as one run of 26 digits, and
    // the title loses its blanks too.
    text = test::reportText(frmWydruku->Pages()).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("1234,56"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("987,65")));
    EXPECT_TRUE(text.contains(QStringLiteral("61109010140000071219812874")));
    EXPECT_TRUE(text.contains(QStringLiteral("Przelewwynagrodzeniazam-c3/2004")));
}

// Without the period's PIT-4 the tax transfer says which declaration it
// reads and where it is made, by the menu items that do it, and leaves no
// empty preview behind.
TEST_F(PrzelewyWalkTest, ATaxTransferWithoutItsDeclarationNamesItAndShowsNoEmptyPreview)
{
    startUp(2003, 3, 1);
    form->show();
    CurrentFirm->BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
    for (const auto& [name, caption] :
        {std::pair{"PIT42", "PIT - 4"}, std::pair{"PIT4", "PIT - 4"}}) {
        auto* item = form->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        // The ampersand that marks a menu shortcut is dropped before the caption is compared.
        EXPECT_EQ(item->text().remove(QLatin1Char('&')), QString::fromUtf8(caption)) << name;
    }
    test::ModalDriver modal;
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) { d.BitBtn1->click(); });
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Uwaga! Brak deklaracji PIT-4 za miesiąc 3/2003"));
    form->PrzelewPodatku1->trigger();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(boxes.pending(), 0);
    // Objects handed to deleteLater go away when their DeferredDelete event is delivered. No event
    // loop runs at this point, so the events are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmWydruku, nullptr);
}

TEST_F(PrzelewyWalkTest, ABlankTransferTypedInTheEditor)
{
    startUp(2004, 3, 1);
    form->show();
    test::ModalDriver modal;
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& e) {
        e.edDFirma->setText(QStringLiteral("Urząd Miasta"));
        e.edDKonto->setText(QStringLiteral("65102055610000310200012345"));
        e.edTytulem->setPlainText(QStringLiteral("Opłata"));
        e.btnDruk->click();
    });
    form->Drukprzelewu1->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 1);

    // The same item again, now cancelled. The preview of the first run is still there at this
    // point, so the null check below also shows that it does not outlive the second run.
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& e) { e.btnAnuluj->click(); });
    form->Drukprzelewu1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmWydruku, nullptr);
}

} // namespace
