/*
 * Prints documents of a firm's registers by row id and compares the text of the resulting pages.
 * Each test adds rows to the firm's tables, writes a small template of placeholders, calls a print
 * function and reads back what the preview holds. Contracts, certificates and employee documents
 * get the shared preview through an opener that counts its calls, while a notice opens a preview
 * by itself. The previews outlive the calls that made them, so the fixture removes them after each
 * test; without that, the checks for a null or a single preview would see leftovers.
 */
#include "common/forms/qvpreview.h"
#include "common/forms/wydruku.h"
#include "platform/ui/form.h"
#include "rtf/documentprint.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/rupumowaoprace.h"
#include "tests/rtf/rtffixture.h"
#include "tests/support/reporttext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <gtest/gtest.h>

namespace {

// The documents of the registers printed by id, without the shell, into a
// common preview of a window of the test's own.
class DocumentPrintTest : public rtftest::DocumentTest {
protected:
    DocumentPrintTest()
    {
        // The window takes ownership of the area here, so nothing deletes it by hand.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
    }
    // The body runs while the window and its area still exist, so the previews go first, and the
    // ui layer's area pointer is reset before it could dangle.
    ~DocumentPrintTest() override
    {
        if (frmWydruku)
            frmWydruku->free();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TQvPreview1*>(widget))
                widget->deleteLater();
        // deleteLater only posts an event and no event loop runs here, so the deletions are
        // delivered by hand. Otherwise the old previews would still be among the top-level widgets
        // of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMdiArea(nullptr);
    }

    qint64 employee(const QString& nazwisko)
    {
        return addEmployee({.nazwisko = nazwisko, .imiePierwsze = QStringLiteral("Zofia")});
    }

    // A template of the kind printing "name=value" lines of `names`.
    QString templateOf(const TfrmRepRtfRepClass& kind, const QStringList& names)
    {
        QByteArray body;
        // For the name Foo the body gets Foo=\{Foo\}\par. The braces are escaped because bare ones
        // delimit RTF groups.
        for (const QString& name : names)
            body += name.toLatin1() + "=\\{" + name.toLatin1() + "\\}\\par ";
        return writeTemplate(kind, QStringLiteral("Test.rtf"), body);
    }

    // The opener holds the fixture's pointer, so it must not be called after the test. Its count
    // shows whether a run got as far as opening a preview.
    PreviewOpener opener()
    {
        return [this]() -> TfrmWydruku& {
            ++opened;
            return *OpenPreview();
        };
    }

    // The pages' texts, one entry per page.
    static QStringList pages(const report::Document& document)
    {
        // Pages are parted by a form feed. simplified then turns line ends into single spaces, so
        // neighbouring name=value lines can be matched as one string.
        QStringList texts = test::reportText(document).split(QLatin1Char('\f'));
        for (QString& text : texts)
            text = text.simplified();
        return texts;
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    int opened = 0;
};

// Each contract prints with its own employee and the employee it replaces,
// read by the contract's id, in the order asked.
TEST_F(DocumentPrintTest, EmploymentContractsReadTheirEmployeesByTheContract)
{
    const qint64 nowak = employee(QStringLiteral("Nowak"));
    const qint64 lis = employee(QStringLiteral("Lis"));
    const qint64 absent = employee(QStringLiteral("Wiśniewska"));
    const qint64 ordinary = addFirmRow(QStringLiteral("f0009Y&D"), {{"IDPracownika", nowak}});
    const qint64 replacing = addFirmRow(
        QStringLiteral("f0009Y&D"), {{"IDPracownika", lis}, {"ZastepstwoZaID", absent}});
    const QString file = templateOf(TfrmRepUmowaOPraceZastepstwo::Class,
        {QStringLiteral("PracownikNazwisko"), QStringLiteral("ZastepowanyNazwisko")});

    // The ids go in against their order of insertion, so sorting by id would swap the pages and
    // fail the checks below.
    EXPECT_EQ(printEmploymentContracts({int(replacing), int(ordinary)}, file, opener()), 2);
    EXPECT_EQ(opened, 1);
    ASSERT_NE(frmWydruku, nullptr);
    const QStringList texts = pages(frmWydruku->Pages());
    ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(
        texts[0].contains(QStringLiteral("PracownikNazwisko=Lis ZastepowanyNazwisko=Wiśniewska")))
        << texts[0].toStdString();
    // This would also match if a name followed the last equals sign. The later check for the
    // absent employee's name rules out that it was carried over from the first page.
    EXPECT_TRUE(texts[1].contains(QStringLiteral("PracownikNazwisko=Nowak ZastepowanyNazwisko=")))
        << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains(QStringLiteral("Wiśniewska")));
    EXPECT_EQ(frmWydruku->Progress(), nullptr);
}

// Only certificates of the new layout print; the others are passed over
// without a page.
TEST_F(DocumentPrintTest, WorkCertificatesPrintOnlyThoseOfTheNewLayout)
{
    const qint64 zajac = employee(QStringLiteral("Zając"));
    const qint64 kot = employee(QStringLiteral("Kot"));
    const qint64 old = addFirmRow(QStringLiteral("FSwiad"), {{"PRAC_ID", kot}, {"Nt", false}});
    const qint64 current = addFirmRow(QStringLiteral("FSwiad"), {{"PRAC_ID", zajac}, {"Nt", true}});
    const QString file
        = templateOf(TfrmRepSwiadectwoPracyNT::Class, {QStringLiteral("PracownikNazwisko")});

    // The old certificate comes first, so passing over it must not end the run. The result counts
    // the documents printed, one here, and not the two ids asked for.
    EXPECT_EQ(printWorkCertificates({int(old), int(current)}, file, opener()), 1);
    const QStringList texts = pages(frmWydruku->Pages());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("PracownikNazwisko=Zając")))
        << texts[0].toStdString();
}

// A termination prints in a preview of its own, with the employee and the
// contract its row names; the common preview stays closed.
TEST_F(DocumentPrintTest, TerminationOpensItsOwnPreviewWithItsRowsEmployee)
{
    const qint64 kowal = employee(QStringLiteral("Kowalczyk"));
    const qint64 contract = addFirmRow(
        QStringLiteral("f0009Y&D"), {{"IDPracownika", kowal}, {"RodzajUmowy", "księgowa"}});
    const qint64 id = addFirmRow(QStringLiteral("F0016Y&D"),
        {{"PRAC_ID", kowal}, {"UMOWA_ID", contract}, {"OKRES_WYP", "1 miesiąc"}});
    const QString file = templateOf(TTFrmRUPUmowaOPrace::Class,
        {QStringLiteral("PracownikNazwisko"), QStringLiteral("RodzajUmowionejPracy"),
            QStringLiteral("OkresWypowiedzenia")});

    printContractNotice(ContractNotice::Termination, int(id), file);
    EXPECT_EQ(frmWydruku, nullptr);
    QList<TQvPreview1*> previews;
    // The preview is looked up by type among the top-level windows. Finding exactly one relies on
    // the destructor having deleted those of earlier tests.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TQvPreview1*>(widget))
            previews << preview;
    ASSERT_EQ(previews.size(), 1);
    const QString text = pages(previews.front()->Document()).join(QLatin1Char(' '));
    for (const char* expected : {"PracownikNazwisko=Kowalczyk", "RodzajUmowionejPracy=księgowa",
             "OkresWypowiedzenia=1 miesiąc"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

// A template that cannot be read ends the run before the preview opens, and
// a run without a chosen template does not start.
TEST_F(DocumentPrintTest, UnreadableOrUnchosenTemplateOpensNoPreview)
{
    const qint64 worker = employee(QStringLiteral("Nowak"));
    const QString file = TfrmRepRtfRepFirmaPracownik::Class.GetTemplateDir() + "Zly.rtf";
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("to nie jest szablon");
    junk.close();
    try {
        printEmployeeDocuments({int(worker)}, file, opener());
        // FAIL records the failure and returns from the test, so the handler below deals only with
        // what the print call threw.
        FAIL() << "a document printed from a template that is no RTF";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nie jest dokumentem RTF")))
            << e.what();
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(frmWydruku, nullptr);

    // The chosen file name is shared state, so it is cleared lest a choice left by an earlier test
    // be taken.
    SzablonFileName.clear();
    try {
        ChosenTemplate();
        FAIL() << "no template was chosen";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Nie wybrano szablonu dokumentu."));
    }
}

} // namespace
