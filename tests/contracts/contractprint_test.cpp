#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "contracts/contractprint.h"
#include "data/dmprx_st.h"
#include "platform/ui/form.h"
#include "tests/data/dm1_fixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

// A firm working in March 2004 with a contractor, one contract and the
// register data module, printing into a common preview without the shell.
class ContractPrintTest : public dm1test::CatalogueTest {
protected:
    ContractPrintTest()
    {
        A_Rok = 2004;
        A_Miesiac = 3;
        currentFirm.NazwaPelna = QStringLiteral("Firma 1");
        currentFirm.Ulica = QStringLiteral("Ulica 1");
        currentFirm.KodPocztowy = QStringLiteral("00-001");
        currentFirm.Miejscowosc = QStringLiteral("Miejscowość 1");
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        contractor = int(addEmployee(
            {.nazwisko = QStringLiteral("Nowak"), .imiePierwsze = QStringLiteral("Anna")}));
        contract = int(addRow(firm, QStringLiteral("FZlec"),
            {{QStringLiteral("Dzial"), 1}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Pracownik"), contractor},
                {QStringLiteral("NumerUmowy"), QStringLiteral("U/1")},
                {QStringLiteral("DataOd"), QDate(2004, 3, 1)},
                {QStringLiteral("DataDo"), QDate(2004, 3, 31)}}));
    }
    ~ContractPrintTest() override
    {
        if (frmWydruku)
            frmWydruku->free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMdiArea(nullptr);
        module.reset();
    }

    int bill(int person, const QString& number, const QDate& date)
    {
        return int(addRow(firm, QStringLiteral("FRach_YD"),
            {{QStringLiteral("IdUmowy"), contract}, {QStringLiteral("Pracownik"), person},
                {QStringLiteral("NumerRachunkuUser"), number},
                {QStringLiteral("DataRachunku"), date}, {QStringLiteral("Przychod"), 100.0}}));
    }

    void open()
    {
        createCatalogue();
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
    }

    // The shell's opener without the shell; counts how often it is asked.
    PreviewOpener opener()
    {
        return [this]() -> TfrmWydruku& {
            ++opened;
            return *OpenPreview();
        };
    }

    static QString page(int no)
    {
        return test::reportText(frmWydruku->Pages()).split(QLatin1Char('\f')).at(no).simplified();
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    std::unique_ptr<TdmPrx_St> module;
    int contractor = 0;
    int contract = 0;
    int opened = 0;
};

// The bills print in the order asked, not the table's; a bill whose
// contractor is gone prints and is named; the captions follow the kind.
TEST_F(ContractPrintTest, BillsPrintInTheOrderAskedAndNameThoseWithoutContractor)
{
    const int first = bill(contractor, QStringLiteral("R/1"), QDate(2004, 3, 10));
    const int orphan = bill(999, QStringLiteral("R/2"), QDate(2004, 3, 20));
    open();

    const BillPrint done = printBills({orphan, first}, false, opener());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(done.printed, 2);
    EXPECT_EQ(done.incomplete, QStringList{QStringLiteral("R/2")});
    ASSERT_EQ(frmWydruku->PageCount(), 2);
    EXPECT_TRUE(page(0).contains(QStringLiteral("Rachunek nr : R/2"))) << page(0).toStdString();
    EXPECT_TRUE(page(1).contains(QStringLiteral("Rachunek nr : R/1"))) << page(1).toStdString();
    EXPECT_TRUE(page(1).contains(QStringLiteral("Zleceniobiorca :")));
    EXPECT_TRUE(page(1).contains(QStringLiteral("Nowak")));
    EXPECT_EQ(frmWydruku->Progress(), nullptr);

    const BillPrint specific = printBills({first}, true, opener());
    EXPECT_TRUE(specific.incomplete.isEmpty());
    ASSERT_EQ(frmWydruku->PageCount(), 1) << "each run starts an empty preview";
    EXPECT_TRUE(page(0).contains(QStringLiteral("Wykonawca:"))) << page(0).toStdString();
    EXPECT_FALSE(page(0).contains(QStringLiteral("Zleceniobiorca :")));
}

// An id with no bill ends the run with its error, and the progress window
// does not stay behind.
TEST_F(ContractPrintTest, AMissingBillEndsTheRunAndItsProgress)
{
    const int first = bill(contractor, QStringLiteral("R/1"), QDate(2004, 3, 10));
    open();
    try {
        printBills({first, 4242}, false, opener());
        FAIL() << "a missing bill printed";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Nie znaleziono rachunku o numerze identyfikacyjnym 4242."));
    }
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->Progress(), nullptr);
}

// The table of bills shows nothing, and opens no preview, for a period that
// is no period, for no type, or for a period without bills.
TEST_F(ContractPrintTest, BillTableOpensThePreviewOnlyWithBills)
{
    bill(contractor, QStringLiteral("R/1"), QDate(2004, 3, 10));
    open();
    std::array<bool, 13> all{};
    all.fill(true);
    struct Case {
        const char* name;
        BillSummaryRequest request;
        bool shown;
    };
    const Case cases[] = {
        {"inverted period", {QDate(2004, 3, 31), QDate(2004, 3, 1), all, 0}, false},
        {"no type", {QDate(2004, 3, 1), QDate(2004, 3, 31), {}, 0}, false},
        {"no bill in the period", {QDate(2004, 4, 1), QDate(2004, 4, 30), all, 0}, false},
        {"the bill's period", {QDate(2004, 3, 1), QDate(2004, 3, 31), all, 1}, true},
    };
    for (const Case& c : cases) {
        opened = 0;
        EXPECT_EQ(printBillTable(c.request, opener()), c.shown) << c.name;
        EXPECT_EQ(opened, c.shown ? 1 : 0) << c.name;
    }
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 1);
}

} // namespace
