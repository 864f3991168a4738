/*
 * Drives the e-declaration actions of the PIT-11 browser against a scripted sending library and
 * checks what reaches the header rows, the grid and the message windows. A typical test inserts
 * headers with value rows, opens the browser, marks rows or stands on one, triggers an action,
 * then compares the fake's counters and captured values with columns read back by SQL. Message and
 * window expectations have to be set up before the trigger, because the action shows its windows
 * while it runs. The fixture replaces the global firm options and current user for the length of a
 * test.
 */
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/forms/shblad.h"
#include "common/msgbox.h"
#include "declarations/edeklaracje/registeredeklaracje.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "platform/sys/clock.h"
#include "tests/declarations/edeklfixture.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/ui_seams.h"

#include <QPlainTextEdit>

namespace brtest {
namespace {

// Declaration headers of the PIT-11 register on the 2018 form, with the
// scripted sending library installed.
class EDeclarationActions : public BrowserTest {
protected:
    EDeclarationActions()
        : forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
        , fake(inst)
        , user(nullptr, nullptr)
    {
        // Same year as the Rok value that pit11() writes into its headers.
        A_Rok = 2018;
        // The copy is taken before the reset, and the reset to defaults keeps options left by
        // other tests from deciding the outcome here.
        savedOptions = CurrentFirmOptions;
        CurrentFirmOptions = FirmOptions();
        // With 1 the actions treat the server as the real one; the UPO test switches to 0 to get
        // the refusal.
        CurrentFirmOptions.rgpSystemEdeklaracji = 1;
        user.Identyfikator = QStringLiteral("JANEK");
        savedUser = CurrentUser;
        // The global now points into this fixture, so the destructor has to put the old pointer
        // back before the user member goes away.
        CurrentUser = &user;
        // Default answer to a send: reference number, state, numeric status and its description.
        // Tests that need another outcome overwrite it before triggering.
        fake.state().sendResult
            = {QStringLiteral("REF1"), StanyEDeklaracji[2], 300, QStringLiteral("przetwarzanie")};
    }
    ~EDeclarationActions() override
    {
        CurrentFirmOptions = savedOptions;
        CurrentUser = savedUser;
    }

    // A PIT-11 header with `values` value rows "<id>:<position>".
    int pit11(const QString& stan, int values = 3, const QString& refid = {},
        const QString& name = QStringLiteral("KOWALSKI Jan"), int typ = 4)
    {
        const int id = int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("PIT-11")}, {QStringLiteral("Rok"), 2018},
                {QStringLiteral("Miesiac"), 12}, {QStringLiteral("Typ"), typ},
                {QStringLiteral("Pracownik"), 0}, {QStringLiteral("ImieNazwisko"), name},
                {QStringLiteral("Ver"), 26}, {QStringLiteral("Wersja"), 25},
                {QStringLiteral("Stan"), stan}, {QStringLiteral("refid"), refid}}));
        // Each value names its own header and position, so a test can tell which row reached the
        // library. With id 7 and three values the rows hold 7:0, 7:1 and 7:2; with zero values the
        // header stands alone.
        for (int i = 0; i < values; ++i)
            addFirmRow(QStringLiteral("f0028Y&D"),
                {{QStringLiteral("ID_Parent"), id}, {QStringLiteral("ID_Pola"), i},
                    {QStringLiteral("Wartosc"), QStringLiteral("%1:%2").arg(id).arg(i)}});
        return id;
    }
    QVariant stored(int id, const char* column)
    {
        // Reads the table rather than the grid's dataset, so it shows what was really written. A
        // column name cannot be a bound parameter and goes into the SQL text, so pass only fixed
        // names; the id is bound.
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :id").arg(QLatin1String(column)),
            {{QStringLiteral("id"), id}}, firm);
    }
    void mark(TfrmMyBrowse& b, std::initializer_list<int> ids)
    {
        // Marking works on the current row, so each id is located first and the cursor ends on the
        // last one. Call standOn() afterwards if the test needs another current row.
        for (int id : ids) {
            ASSERT_TRUE(b.DBbankGrid->dataset()->locate(QStringLiteral("ID"), id));
            b.DBbankGrid->setCurrentRowMarked(true);
        }
    }
    void standOn(TfrmMyBrowse& b, int id)
    {
        ASSERT_TRUE(b.DBbankGrid->dataset()->locate(QStringLiteral("ID"), id));
    }

    ProgramFolderOverride forms;
    decltest::FakePortvel fake;
    // Held by value because the constructor overwrites the global options object itself.
    FirmOptions savedOptions;
    TQvUser user;
    TQvUser* savedUser = nullptr;
};

TEST_F(EDeclarationActions, ADeclarationWithoutSendingOrInProcessingIsNotSent)
{
    const int none = pit11(QString());
    const int processing = pit11(StanyEDeklaracji[2], 3, QStringLiteral("OLD"));
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    struct Case {
        int id;
        const char* message;
    };
    for (const Case& c : {Case{none, "Wybrana deklaracja nie obsługuje wysyłki e-Deklaracji."},
             Case{processing,
                 "Wybrana deklaracja została już wysłana i jest w fazie "
                 "przetwarzania."}}) {
        // Nothing is marked, so the action works on the current row.
        standOn(b, c.id);
        test::MessageResponder boxes;
        boxes.expect(QString::fromUtf8(c.message));
        b.acnWyslijZCertyfikatem->trigger();
    }
    // Both refusals come before the library is asked to prepare anything, and the earlier
    // reference number survives.
    EXPECT_EQ(fake.state().prepares, 0);
    EXPECT_EQ(stored(processing, "refid").toString(), QStringLiteral("OLD"));
    EXPECT_EQ(stored(none, "Stan").toString(), QString());
}

TEST_F(EDeclarationActions, ASentDeclarationGetsItsSendingDataAndTheSetHasNPlusTwoEntries)
{
    const int id = pit11(StanyEDeklaracji[1], 3);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    standOn(b, id);
    const QDateTime moment(QDate(2019, 2, 1), QTime(10, 30));
    // Freezes the time so that the stored sending date can be compared exactly.
    sys::FixedClock clock(moment);
    b.acnPodpiszKwotaIWyslij->trigger();
    const DeclarationDataList list = ReadDeclarationFieldList(27);
    // Value position i is paired with the name of field i, and Wersja and Typ follow. Three values
    // thus give five entries: index 1 holds the header's second value and index 4 the form name
    // PIT-11.
    EXPECT_EQ(fake.state().names,
        (QStringList{list[0].Nazwa, list[1].Nazwa, list[2].Nazwa, QStringLiteral("Wersja"),
            QStringLiteral("Typ")}));
    EXPECT_EQ(fake.state().values.value(1).toString(), QStringLiteral("%1:1").arg(id));
    EXPECT_EQ(fake.state().values.value(4).toString(), QStringLiteral("PIT-11"));
    EXPECT_EQ(stored(id, "refid").toString(), QStringLiteral("REF1"));
    EXPECT_EQ(stored(id, "Stan").toString(), StanyEDeklaracji[2]);
    EXPECT_EQ(stored(id, "status").toInt(), 300);
    EXPECT_EQ(stored(id, "wysylajacy").toString(), QStringLiteral("JANEK"));
    EXPECT_EQ(stored(id, "datawysylki").toDateTime(), moment);
    EXPECT_EQ(fake.state().clears, 1);
    // The open grid must show the new reference number too, not just the table.
    EXPECT_EQ(b.DBbankGrid->dataset()->fieldByName(QStringLiteral("refid")).asString(),
        QStringLiteral("REF1"));
}

TEST_F(EDeclarationActions, AnEmptyReferenceNumberLeavesTheHeaderAsItWas)
{
    // An empty result carries no reference number. The send still counts as made, but neither
    // state nor sending date may be written.
    fake.state().sendResult = {};
    const int id = pit11(StanyEDeklaracji[1]);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    standOn(b, id);
    b.acnWyslijZCertyfikatem->trigger();
    EXPECT_EQ(fake.state().sends, 1);
    EXPECT_EQ(stored(id, "Stan").toString(), StanyEDeklaracji[1]);
    EXPECT_TRUE(stored(id, "refid").toString().isEmpty());
    EXPECT_TRUE(stored(id, "datawysylki").isNull());
}

// The sending library fails (its gateway cannot store the document): the
// send says so in Polish and the declaration stays unsent.
TEST_F(EDeclarationActions, ALibraryFailureIsReportedAndTheDeclarationStaysUnsent)
{
    fake.state().sendThrows
        = QStringLiteral("Bramka zastępcza nie może zapisać dokumentu w folderze „x”.");
    const int id = pit11(StanyEDeklaracji[1]);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    standOn(b, id);
    {
        test::MessageResponder boxes;
        // Only the start of the library's text is expected; the folder name at its end is left
        // out.
        boxes.expect(QStringLiteral("Nie udało się wysłać deklaracji; pozostaje niewysłana.\n"
                                    "Bramka zastępcza nie może zapisać dokumentu"));
        b.acnWyslijZCertyfikatem->trigger();
        // Proves that the message was really shown, as an unused expectation would still be
        // pending.
        EXPECT_EQ(boxes.pending(), 0);
    }
    EXPECT_EQ(fake.state().sends, 1);
    EXPECT_EQ(stored(id, "Stan").toString(), StanyEDeklaracji[1]);
    EXPECT_TRUE(stored(id, "refid").toString().isEmpty());
    // The library is cleared even when the send throws.
    EXPECT_EQ(fake.state().clears, 1);
}

TEST_F(EDeclarationActions, OfThreeMarkedOneInProcessingIsListedAndTwoAreSent)
{
    const int a = pit11(StanyEDeklaracji[1]);
    const int busy
        = pit11(StanyEDeklaracji[2], 3, QStringLiteral("OLD"), QStringLiteral("NOWAK Anna"));
    // This state also allows sending, unlike the processing state of the busy row.
    const int c = pit11(StanyEDeklaracji[3]);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    mark(b, {a, busy, c});
    standOn(b, c);
    QString caption, text;
    QStringList lines;
    test::ModalDriver modal;
    // Runs while the trigger is still waiting in the modal window, so the texts are copied out
    // before the click on OK closes it.
    modal.expect<TfrmInfoWindow>([&](TfrmInfoWindow& w) {
        caption = w.windowTitle();
        text = w.lblError->text();
        lines = w.memInfo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        w.btnOk->click();
    });
    b.acnWyslijZCertyfikatem->trigger();
    EXPECT_EQ(caption, QStringLiteral("Wystąpiły błędy podczas wysyłki"));
    EXPECT_EQ(text, QStringLiteral("Błędy wysyłki"));
    EXPECT_EQ(lines,
        QStringList{QStringLiteral("Deklaracja PIT-11 pracownika NOWAK Anna została już "
                                   "wysłana i jest w fazie przetwarzania")});
    EXPECT_EQ(fake.state().sends, 2);
    // Cleared once for the whole run, not once per declaration.
    EXPECT_EQ(fake.state().clears, 1);
    EXPECT_EQ(stored(a, "refid").toString(), QStringLiteral("REF1"));
    EXPECT_EQ(stored(c, "refid").toString(), QStringLiteral("REF1"));
    EXPECT_EQ(stored(busy, "refid").toString(), QStringLiteral("OLD"));
    // The grid is back on the row it stood on.
    EXPECT_EQ(b.DBbankGrid->dataset()->fieldByName(QStringLiteral("ID")).asInteger(), c);
}

TEST_F(EDeclarationActions, ARefusedDeclarationAmongMarkedOnesIsListedWithTheLibrarysErrors)
{
    fake.state().prepareResult = false;
    fake.state().validationErrors = QStringLiteral("Pole P1: brak wymaganej wartości.");
    const int a = pit11(StanyEDeklaracji[1]);
    // One value more than the field list has names, so the last position has no field to pair
    // with. The refusal therefore differs from the library's validation error on the first row,
    // and only the start of its line is checked.
    const int tooLong = pit11(StanyEDeklaracji[1], int(ReadDeclarationFieldList(27).size()) + 1, {},
        QStringLiteral("ZIELIŃSKI Piotr"));
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    mark(b, {a, tooLong});
    QStringList lines;
    test::ModalDriver modal;
    modal.expect<TfrmInfoWindow>([&](TfrmInfoWindow& w) {
        lines = w.memInfo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        w.btnOk->click();
    });
    b.acnWyslijZCertyfikatem->trigger();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
        QStringLiteral(
            "Deklaracja PIT-11 pracownika KOWALSKI Jan - Pole P1: brak wymaganej wartości."));
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("Deklaracja PIT-11 pracownika ZIELIŃSKI Piotr - ")));
    EXPECT_EQ(fake.state().sends, 0);
}

TEST_F(EDeclarationActions, TitlesNameTheFormAndTheEmployeeWhenThereIsOne)
{
    const int firmLevel = pit11(StanyEDeklaracji[1], 0, {}, QString(), 1);
    const int employee = pit11(StanyEDeklaracji[1]);
    Q_UNUSED(firmLevel);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    standOn(b, employee);
    EXPECT_EQ(TRegisterEDeclarations(b).DeclarationTitle(),
        QStringLiteral("Deklaracja PIT-11 pracownika KOWALSKI Jan"));
    // This header has no employee name, so the title must end after the form name.
    addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Nazwa"), QStringLiteral("PIT-4R")}, {QStringLiteral("Rok"), 2018},
            {QStringLiteral("Typ"), 1}});
    TfrmMyBrowse& pit4 = open(bkPity_4_Browse);
    // The title is built from the current row, so the grid must have one.
    ASSERT_FALSE(pit4.DBbankGrid->dataset()->isEmpty());
    EXPECT_EQ(TRegisterEDeclarations(pit4).DeclarationTitle(), QStringLiteral("Deklaracja PIT-4R"));
}

TEST_F(EDeclarationActions, UpoInTheTestSystemIsRefused)
{
    CurrentFirmOptions.rgpSystemEdeklaracji = 0;
    pit11(StanyEDeklaracji[5], 3, QStringLiteral("R"));
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Operacja dostępna wyłącznie dla serwera rzeczywistego."));
    b.acnPobierzUPO->trigger();
}

TEST_F(EDeclarationActions, ExportTakesTheFirstMarkedDeclaration)
{
    const int a = pit11(StanyEDeklaracji[1]);
    const int second = pit11(StanyEDeklaracji[2]);
    const int third = pit11(StanyEDeklaracji[4]);
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    // The second header is marked first although it was inserted later. Marking order decides, not
    // insertion order or the current row, and its processing state does not prevent an export.
    mark(b, {second, a, third});
    standOn(b, third);
    // The handler is global: it answers the file dialog with a fixed path and has to be put back
    // after the trigger.
    const SaveDialogHandler previous = SetSaveDialogHandler(
        [](const SaveDialogRequest&) { return QStringLiteral("/tmp/e.xml"); });
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("wyeksportowana poprawnie"), ui::MsgButton::No);
        b.acnEksportujEDeklaracjeDoPliku->trigger();
    }
    SetSaveDialogHandler(previous);
    EXPECT_EQ(fake.state().xmlExports, 1);
    EXPECT_EQ(fake.state().values.value(0).toString(), QStringLiteral("%1:0").arg(second));
    EXPECT_EQ(b.DBbankGrid->dataset()->fieldByName(QStringLiteral("ID")).asInteger(), third);
    // Unlike a send, an export does not clear the library.
    EXPECT_EQ(fake.state().clears, 0);
}

TEST_F(EDeclarationActions, StatusChecksWriteEachAnswerAndSkipTheNeverSent)
{
    fake.state().statusResult = {{}, StanyEDeklaracji[4], 200, QStringLiteral("przyjęto")};
    const int a = pit11(StanyEDeklaracji[2], 3, QStringLiteral("RA"));
    const int never = pit11(StanyEDeklaracji[1]);
    const int c = pit11(StanyEDeklaracji[2], 3, QStringLiteral("RC"));
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    mark(b, {a, never, c});
    {
        test::MessageResponder boxes;
        // Just the never-sent row produces a message, and the run must go on past it to reach the
        // third one.
        boxes.expect(QStringLiteral("Wybrana deklaracja nie została wysłana."));
        b.acnZweryfikuj->trigger();
    }
    // The references are checked in the order in which the rows were marked.
    EXPECT_EQ(
        fake.state().checkedRefIds, (QStringList{QStringLiteral("RA"), QStringLiteral("RC")}));
    for (int id : {a, c}) {
        EXPECT_EQ(stored(id, "Stan").toString(), StanyEDeklaracji[4]);
        EXPECT_EQ(stored(id, "status").toInt(), 200);
        EXPECT_EQ(stored(id, "status_opis").toString(), QStringLiteral("przyjęto"));
    }
    EXPECT_EQ(stored(never, "Stan").toString(), StanyEDeklaracji[1]);
    // Marking left the cursor on another row, so move to this one before reading the refreshed
    // state from the grid.
    ASSERT_TRUE(b.DBbankGrid->dataset()->locate(QStringLiteral("ID"), a));
    EXPECT_EQ(b.DBbankGrid->dataset()->fieldByName(QStringLiteral("Stan")).asString(),
        StanyEDeklaracji[4]);
}

} // namespace
} // namespace brtest
