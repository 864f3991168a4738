#include "common/firmoptions.h"
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit11/edpit11_2016.h"
#include "declarations/pit40/edpit40_2016.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "payroll/forms/getrok.h"
#include "platform/db/session.h"
#include "platform/sys/process.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Answers the sending library's own dialogs, which are no forms of ours and
// so pass by the modal driver: the signing dialog is filled with `edits` and
// signed; any other dialog of the library (its list of validation errors), or
// the signing dialog shown again after it was signed, fails the test with its
// texts and is closed. Each dialog is answered at the next turn of its loop,
// so no send waits on a dialog nobody answers; the polling ends with the
// object.
class LibraryDialogs {
public:
    explicit LibraryDialogs(QMap<QString, QString> edits)
        : edits_(std::move(edits))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }
    int signedCount() const { return signed_; }

private:
    void answer()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog->objectName() == QLatin1String("dlgPodpisDeklaracji") && !signing_) {
            signing_ = dialog;
            for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) {
                auto* edit = dialog->findChild<QLineEdit*>(it.key());
                if (!edit) {
                    ADD_FAILURE() << "no field " << it.key().toStdString();
                    dialog->reject();
                    return;
                }
                edit->setText(it.value());
            }
            ++signed_;
            dialog->findChild<QPushButton*>(QStringLiteral("btnPodpisz"))->click();
            return;
        }
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        for (const QPlainTextEdit* memo : dialog->findChildren<QPlainTextEdit*>())
            texts << memo->toPlainText();
        ADD_FAILURE() << "the sending library shows " << dialog->objectName().toStdString() << ": "
                      << texts.join(QLatin1Char('\n')).toStdString();
        dialog->reject();
    }

    const QMap<QString, QString> edits_;
    QTimer timer_;
    QPointer<QDialog> signing_;
    int signed_ = 0;
};

// The signer's data the library asks for when a declaration is signed with
// the amount.
const QMap<QString, QString> AmountSigner
    = {{QStringLiteral("edtIdentyfikator"), QStringLiteral("80010112340")},
        {QStringLiteral("edtImie"), QStringLiteral("Jan")},
        {QStringLiteral("edtNazwisko"), QStringLiteral("Kowalski")},
        {QStringLiteral("edtDataUrodzenia"), QStringLiteral("1980-01-01")},
        {QStringLiteral("edtKwota"), QStringLiteral("36000,00")}};

// The main window of a firm working in December of `year` (2018), with the
// stand-in sending library installed in the installation's BIN/YA and the
// firm set to send to the test system; printing goes to PDF files.
class EDeclarationWalkTest : public mwtest::ShellTest {
protected:
    explicit EDeclarationWalkTest(int year = 2018)
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
        , year(year)
    {
    }
    void SetUp() override
    {
        const QString library
            = inst.root() + QStringLiteral("/BIN/YA/") + QString::fromLatin1(PortvelLibraryFile);
        QDir().mkpath(QFileInfo(library).absolutePath());
        ASSERT_TRUE(QFile::link(QStringLiteral(PORTVEL_LIBRARY), library));
        {
            test::ModalDriver modal;
            modal.expect<TfrmGetRok>([this](TfrmGetRok& chooser) {
                addRow(FirmDbPath, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), year}});
                chooser.tblRok->refresh();
                DM1->tblRokFirm->refresh();
                ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), year));
                chooser.btnWybierz->click();
            });
            startUp(year, 12, 1);
        }
        form->show();
        CurrentFirm->NIP = QStringLiteral("123-456-32-18");
        CurrentFirmOptions.rgpSystemEdeklaracji = 0;
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, year);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        previousMode = PrintPagesMode;
        PrintPagesMode = 2;
        previousPrinter = SetCurrentPrinter(&printer);
        previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
            p.setOutputFileName(dir.file(QStringLiteral("upo_%1.pdf").arg(++prints)));
            return true;
        });
    }
    void TearDown() override
    {
        SetCurrentPrinter(previousPrinter);
        SetPrinterSetupHandler(previousHandler);
        PrintPagesMode = previousMode;
        if (frmMyBrowse)
            frmMyBrowse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVariant header(int id, const char* column)
    {
        return form->ssnYD().session().scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, FirmDbPath);
    }
    const ProgramFolderOverride program;
    const int year;
    test::TempDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    QPrinter* previousPrinter = nullptr;
    PrinterSetupHandler previousHandler;
    quint8 previousMode = 0;
    int person = 0;
    int prints = 0;
};

// Dokumenty › "Deklaracje PIT" › "PIT - 11": a PIT-11 of 2018 is added,
// signed with the amount and sent to the test system, its status checked,
// its XML exported and the declaration printed with its reference number.
TEST_F(EDeclarationWalkTest, APit11IsSentCheckedExportedAndPrintedWithItsNumber)
{
    auto* action = form->findChild<QAction*>(QStringLiteral("PIT113"));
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
        modal.expect<TfrmEditPIT11_2016>([](TfrmEditPIT11_2016& f) {
            EXPECT_EQ(f.IdentityKinds.size(), 4);
            EXPECT_TRUE(f.IdentityKinds.contains(QStringLiteral("dowód osobisty")));
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        ASSERT_EQ(modal.pending(), 0);
    }
    const int id = decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit11, person);
    ASSERT_NE(id, 0);
    EXPECT_EQ(header(id, "Stan").toString(), StanyEDeklaracji[1]);
    browser.DBbankGrid->dataset()->first();

    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("ŚRODOWISKIEM TESTOWYM"));
        LibraryDialogs library(AmountSigner);
        browser.acnPodpiszKwotaIWyslij->trigger();
        EXPECT_EQ(library.signedCount(), 1);
    }
    const QString refId = header(id, "refid").toString();
    EXPECT_EQ(refId.size(), 32);
    EXPECT_EQ(header(id, "Stan").toString(), StanyEDeklaracji[2]);
    EXPECT_EQ(header(id, "wysylajacy").toString(), user->Identyfikator);
    EXPECT_TRUE(QFileInfo::exists(inst.root() + QStringLiteral("/DATA/YA/bramka/testowe/") + refId
        + QStringLiteral("/deklaracja.xml")));

    browser.acnZweryfikuj->trigger();
    EXPECT_EQ(header(id, "Stan").toString(), StanyEDeklaracji[5]);
    EXPECT_EQ(header(id, "status").toInt(), 200);
    EXPECT_EQ(browser.DBbankGrid->dataset()->fieldByName(QStringLiteral("Stan")).asString(),
        StanyEDeklaracji[5]);

    const QString xml = dir.file(QStringLiteral("pit11.xml"));
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&](const SaveDialogRequest&) { return xml; });
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("wyeksportowana poprawnie"), ui::MsgButton::No);
        browser.acnEksportujEDeklaracjeDoPliku->trigger();
    }
    SetSaveDialogHandler(previous);
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("rodzaj=\"PIT-11\" wersja=\"25\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Pole nazwa=\"KOD_US\" typ=\"1\">1471</Pole>")));

    // The printed pages are images: the last one, which holds NR_REF, differs
    // from the same declaration printed without a reference number.
    browser.DBbankGrid->setCurrentRowMarked(true);
    browser.acnDrukujZNumeremUPO->trigger();
    form->ssnYD().session().execSql(
        QStringLiteral("UPDATE \"f0027Y&D\" SET refid = '' WHERE ID = :i"),
        {{QStringLiteral("i"), id}}, FirmDbPath);
    browser.DBbankGrid->dataset()->refresh();
    browser.acnDrukujZNumeremUPO->trigger();
    ASSERT_EQ(prints, 2);
    const auto lastPage = [this](int print) {
        PdfKit kit;
        EXPECT_EQ(kit.LoadFromFile(dir.file(QStringLiteral("upo_%1.pdf").arg(print))), 1);
        kit.SelectPage(kit.PageCount());
        return kit.RenderPageToImage(72);
    };
    const QImage with = lastPage(1);
    ASSERT_FALSE(with.isNull());
    EXPECT_NE(with, lastPage(2));
}

// The same firm working in 2016, whose PIT-4R and PIT-40 are made on the
// forms of that year; the firm's tax office is known, as a PIT-4R needs it,
// and so is the year's tax scale, as a PIT-40 needs it.
class EDeclarationWalk2016Test : public EDeclarationWalkTest {
protected:
    EDeclarationWalk2016Test()
        : EDeclarationWalkTest(2016)
    {
    }
    void SetUp() override
    {
        EDeclarationWalkTest::SetUp();
        CurrentFirm->KOD_US = QStringLiteral("0213");
        taxScale({{QStringLiteral("Rok"), 2016}, {QStringLiteral("Stopa_1"), 85528.0},
            {QStringLiteral("Stopa_2"), 1000000000.0}, {QStringLiteral("Proc_1"), 18.0},
            {QStringLiteral("Proc_2"), 32.0}, {QStringLiteral("PlusKwota_1"), -556.02}});
    }

    // Adds a declaration in the register of `action`, its editor driven by
    // `scripts`, signs it with the amount and sends it; its header's ID.
    int addAndSend(const char* action, TPitTyp typ, int pracownik,
        const std::function<void(test::ModalDriver&)>& scripts)
    {
        form->findChild<QAction*>(QLatin1String(action))->trigger();
        EXPECT_NE(frmMyBrowse, nullptr);
        if (!frmMyBrowse)
            return 0;
        TfrmMyBrowse& browser = *frmMyBrowse;
        {
            test::ModalDriver modal;
            scripts(modal);
            browser.btnDodaj->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        const int id = decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typ, pracownik);
        EXPECT_NE(id, 0);
        EXPECT_EQ(header(id, "Stan").toString(), StanyEDeklaracji[1]);
        EXPECT_TRUE(browser.DBbankGrid->dataset()->locate(QStringLiteral("ID"), id));
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("ŚRODOWISKIEM TESTOWYM"));
            LibraryDialogs library(AmountSigner);
            browser.acnPodpiszKwotaIWyslij->trigger();
            EXPECT_EQ(library.signedCount(), 1);
        }
        return id;
    }
    // The declaration is marked sent with its reference number, under which
    // the stand-in gateway keeps it.
    void expectSent(int id)
    {
        const QString refId = header(id, "refid").toString();
        EXPECT_EQ(refId.size(), 32);
        EXPECT_EQ(header(id, "Stan").toString(), StanyEDeklaracji[2]);
        EXPECT_EQ(header(id, "wysylajacy").toString(), user->Identyfikator);
        EXPECT_TRUE(QFileInfo::exists(inst.root() + QStringLiteral("/DATA/YA/bramka/testowe/")
            + refId + QStringLiteral("/deklaracja.xml")));
    }
};

// "Deklaracje PIT" › "PIT - 4" and "PIT - 40": the firm's PIT-4R and an
// employee's PIT-40 of 2016 are added and each goes through the stand-in
// sending library to the test system.
TEST_F(EDeclarationWalk2016Test, APit4RAndAPit40AreSent)
{
    const int pit4r = addAndSend("PIT42", typPit4R, 0, [](test::ModalDriver& modal) {
        modal.expect<TfrmEditPIT4R_V6>([](TfrmEditPIT4R_V6& f) { f.btnOK->click(); });
    });
    ASSERT_NE(pit4r, 0);
    EXPECT_EQ(header(pit4r, "Wersja").toInt(), 6);
    expectSent(pit4r);
    frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const int pit40 = addAndSend("PIT401", typPit40, person, [this](test::ModalDriver& modal) {
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
        modal.expect<TfrmEdPIT40_2016>([](TfrmEdPIT40_2016& f) { f.btnOK->click(); });
    });
    ASSERT_NE(pit40, 0);
    EXPECT_EQ(header(pit40, "Wersja").toInt(), 22);
    expectSent(pit40);
}

} // namespace
