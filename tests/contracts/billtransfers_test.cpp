/*
 * Checks printing of transfer orders for contract bills into an open preview. The fixture builds a
 * firm for March 2024 with one contractor, one contract and three bills, then opens the preview
 * the orders are printed to. Each test passes chosen bill ids to Print and reads the page count,
 * progress and, where needed, the text back from that same preview.
 */
#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "contracts/billtransfers.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "tests/contracts/billtest.h"
#include "tests/support/reporttext.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace {

// Three bills of one contract, the contracts' data of the register module
// and an open preview.
class BillTransfersTest : public billtest::BillTest {
protected:
    BillTransfersTest()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        makeFirm(2024, 3);
        TQvFirm& payer = firm->currentFirm();
        payer.NazwaPelna = QStringLiteral("Firma Przykładowa");
        payer.NIP = QStringLiteral("123-456-32-18");
        payer.Ulica = QStringLiteral("Ulica 1");
        payer.Dom = QStringLiteral("1");
        payer.KodPocztowy = QStringLiteral("00-001");
        payer.Miejscowosc = QStringLiteral("Miejscowość 1");
        payer.BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
        const int person = contractor({.nazwisko = QStringLiteral("Nowak"),
            .more
            = {{QStringLiteral("BankRachunek"), QStringLiteral("61109010140000071219812874")}}});
        const int contract = firm->addContract(person);
        // Ids are appended in the order of the amounts, so bills[0] is 1234.56, bills[1] is 987.65
        // and bills[2] is 50.00; the tests rely on these positions.
        for (double amount : {1234.56, 987.65, 50.0})
            bills << firm->addBill(contract,
                {{QStringLiteral("Pracownik"), person},
                    {QStringLiteral("DataRachunku"), QDate(2024, 3, 31)},
                    {QStringLiteral("Przychod"), amount}, {QStringLiteral("Przelew"), amount}});
        BrowseKind = bkZlecenia;
        DataSetMatrix.fill(nullptr);
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
        preview = OpenPreview();
    }
    ~BillTransfersTest() override
    {
        if (frmWydruku)
            frmWydruku->free();
        // No event loop runs here, so pending deferred deletions are delivered by hand while the
        // module still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        module.reset();
        // The area dies with the window after this body, so the registered pointer is cleared
        // first.
        ui::setMdiArea(nullptr);
    }

    QMainWindow window;
    // Owned by the window once it is set as the central widget, hence no delete here.
    QMdiArea* area = new QMdiArea;
    std::unique_ptr<TdmPrx_St> module;
    TfrmWydruku* preview = nullptr;
    // Bill ids; hides the base class's dataset of the same name.
    QList<int> bills;
};

TEST_F(BillTransfersTest, AnOrderForEachBillInTheOrderGivenWithTheTitleAsked)
{
    BillPayoutTransfers transfers;
    const reportprint::TransferRun run = transfers.Print(
        *preview, {bills[1], bills[0]}, {QStringLiteral("Za umowę"), QDate(2024, 4, 2)});
    EXPECT_EQ(run.pages, 2);
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_TRUE(run.badAccounts.isEmpty()) << run.badAccounts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(run.printed);
    EXPECT_EQ(preview->Progress(), nullptr);
    // Spaces are dropped so that digit grouping or word spacing can't break the searches; "Za
    // umowę" is therefore sought as "Zaumowę".
    const QString text = test::reportText(preview->Pages()).remove(QLatin1Char(' '));
    const qsizetype second = text.indexOf(QStringLiteral("987,65"));
    const qsizetype first = text.indexOf(QStringLiteral("1234,56"));
    // Also fails when the first amount is missing, since its index is then -1.
    EXPECT_TRUE(second >= 0 && second < first) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("50,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zaumowę"))) << text.toStdString();
}

TEST_F(BillTransfersTest, ABillNoLongerThereStopsTheRun)
{
    BillPayoutTransfers transfers;
    try {
        // The unknown id sits between two existing ones to show both what is kept and what is
        // never reached.
        transfers.Print(*preview, {bills[2], 99999, bills[0]}, {QStringLiteral("Za umowę"), {}});
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .contains(QStringLiteral(
                            "Nie znaleziono rachunku o numerze identyfikacyjnym 99999.")))
            << error.what();
    }
    // The order before it printed; none after it.
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_EQ(preview->Progress(), nullptr);
}

} // namespace
