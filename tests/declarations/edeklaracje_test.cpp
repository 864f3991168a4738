/*
 * Exercises the e-declaration path from both ends: the container of field sets that carries a
 * declaration's fields, its filling from stored value rows, and the sender that hands it to the
 * sending library. The first tests need no database and write and read one container through its
 * two interfaces. The build tests write rows under a header in the firm's folder and read back the
 * set made of them. The sender tests put a scripted library where the sender looks for the real
 * one, script its answers and count the calls that reach it, while scripted message boxes, save
 * dialogs and process starts stand in for the user and the desktop.
 */
#include "declarations/edeklaracje/edeclarationfieldset.h"
#include "declarations/edeklaracje/qvdeclarationsender.h"
#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"
#include "tests/declarations/declfixture.h"
#include "tests/declarations/edeklfixture.h"

#include "common/forms/uqwprogressform.h"
#include "common/msgbox.h"
#include "platform/sys/process.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace {

using decltest::DeclarationTest;

// ---- the field set ----

struct FieldSet {
    // The writer is created and the reader is cast from it, so both point at one container: what a
    // test writes through one is seen through the other without any hand-over.
    FieldSet()
    {
        CreateDaneEDeklaracji(writer);
        reader = qwCast<IQvDaneEDeklaracjiOdczyt>(writer);
    }
    // Names of the current set from its first slot on.
    QStringList walk()
    {
        // The loop tests after the body because FirstField already stands on a slot; a while loop
        // would lose the first name. It needs a current set with at least one slot. Afterwards the
        // reader stays on the last slot, which several tests rely on.
        QStringList names;
        reader->FirstField();
        do
            names << reader->GetFieldName();
        while (reader->NextField());
        return names;
    }
    QwPtr<IQvDaneEDeklaracjiZapis> writer;
    QwPtr<IQvDaneEDeklaracjiOdczyt> reader;
};

TEST(EDeclarationFieldSet, OneSetIsReadAtOnceAndNextSetStaysFalse)
{
    FieldSet s;
    s.writer->AddSet();
    s.writer->SetFieldCount(2);
    s.writer->AddField(QStringLiteral("P1"), QStringLiteral("a"), tpeText);
    s.writer->AddField(QStringLiteral("Wersja"), 25, tpeInteger);
    EXPECT_EQ(s.walk(), (QStringList{QStringLiteral("P1"), QStringLiteral("Wersja")}));
    // walk() ended on a false NextField, so this asks once more past the end: the answer must stay
    // false and not wrap round.
    EXPECT_FALSE(s.reader->NextField());
    s.reader->FirstField();
    ASSERT_TRUE(s.reader->NextField());
    EXPECT_EQ(s.reader->GetFieldValue(), QVariant(25));
    EXPECT_EQ(s.reader->GetFieldFlag(), tpeInteger);
    EXPECT_FALSE(s.reader->NextField());
    EXPECT_FALSE(s.reader->NextField());
    EXPECT_FALSE(s.reader->NextSet());
    EXPECT_FALSE(s.reader->NextSet());
}

// Five slots are declared and three written, so the walk gives three names and two empty ones. The
// value and flag checked afterwards belong to the fifth slot, where walk() left the reader.
TEST(EDeclarationFieldSet, SlotsNeverWrittenReadEmpty)
{
    FieldSet s;
    s.writer->AddSet();
    s.writer->SetFieldCount(5);
    for (const char* name : {"P1", "P2", "P3"})
        s.writer->AddField(QLatin1String(name), QLatin1String(name), tpeText);
    EXPECT_EQ(s.walk(), (QStringList{"P1", "P2", "P3", "", ""}));
    EXPECT_FALSE(s.reader->GetFieldValue().isValid());
    EXPECT_EQ(s.reader->GetFieldFlag(), 0);
}

TEST(EDeclarationFieldSet, SetFieldCountAgainRewritesFromTheStartAndDropsTheRest)
{
    FieldSet s;
    s.writer->AddSet();
    s.writer->SetFieldCount(3);
    for (const char* name : {"A", "B", "C"})
        s.writer->AddField(QLatin1String(name), 1, tpeInteger);
    // A second SetFieldCount on the same set moves the writing position back to the start and cuts
    // the set to two slots. X therefore replaces A, B keeps its old content because nothing is
    // written over it, and C is gone.
    s.writer->SetFieldCount(2);
    s.writer->AddField(QStringLiteral("X"), 2, tpeInteger);
    EXPECT_EQ(s.walk(), (QStringList{"X", "B"}));
}

TEST(EDeclarationFieldSet, ASetAddedWhileReadingIsReachedByNextSet)
{
    FieldSet s;
    s.writer->AddSet();
    s.writer->SetFieldCount(1);
    s.writer->AddField(QStringLiteral("first"), {}, tpeText);
    EXPECT_EQ(s.walk(), QStringList{"first"});
    s.writer->AddSet();
    s.writer->SetFieldCount(1);
    s.writer->AddField(QStringLiteral("second"), {}, tpeText);
    // FirstField goes back within the current set only, so adding a second set does not move the
    // reader; only NextSet does.
    EXPECT_EQ(s.walk(), QStringList{"first"});
    ASSERT_TRUE(s.reader->NextSet());
    EXPECT_EQ(s.walk(), QStringList{"second"});
    EXPECT_FALSE(s.reader->NextSet());
}

TEST(EDeclarationFieldSet, ValuesAreCopiesAndTheContainerLivesWithItsLastReference)
{
    FieldSet s;
    s.writer->AddSet();
    s.writer->SetFieldCount(1);
    QVariant value(QStringLiteral("Żółć"));
    s.writer->AddField(QStringLiteral("P1"), value, tpeText);
    // Changing the source variable after AddField, and the read value below, must both leave the
    // stored text as it was.
    value = QStringLiteral("zmiana");
    QVariant read = s.reader->GetFieldValue();
    read = QStringLiteral("inna");
    // From here the reader holds the only reference. The value must still be readable, and the
    // writing interface must still be obtainable from the reader.
    s.writer.reset();
    EXPECT_EQ(s.reader->GetFieldValue().toString(), QStringLiteral("Żółć"));
    EXPECT_EQ(qwCast<IQvDaneEDeklaracjiZapis>(s.reader).get() != nullptr, true);
}

// ---- building the set from stored value rows ----

class EDeclarationBuild : public DeclarationTest {
protected:
    // Field descriptions P1 to Pn whose types repeat in a cycle of seven: with n = 9, P8 is Text
    // and P9 Integer again.
    DeclarationDataList fields(int n)
    {
        const DeclarationFieldType types[]
            = {DeclarationFieldType::Text, DeclarationFieldType::Integer,
                DeclarationFieldType::Boolean, DeclarationFieldType::Float,
                DeclarationFieldType::Word, DeclarationFieldType::Date, DeclarationFieldType::Memo};
        DeclarationDataList list;
        for (int i = 0; i < n; ++i) {
            TDeclarationDataRecord r;
            r.Nazwa = QStringLiteral("P%1").arg(i + 1);
            r.Typ = types[i % 7];
            list.push_back(r);
        }
        return list;
    }
    // Opens the value rows of header `id` in the data module's query and builds the set from them.
    // `listSize` is chosen apart from the number of rows, so a test can make the field list longer
    // or shorter than the stored data. The 25 comes back as the Wersja entry, and the description
    // is what a refusal quotes.
    QwPtr<IQvDaneEDeklaracjiOdczyt> build(int id, int listSize)
    {
        dmPrx_St->OpenDeklaracjaPoz(id);
        return BuildEDeclarationFieldSet(
            {int(typPit11), 25, QStringLiteral("Deklaracja PIT-11 pracownika NOWAK Anna")},
            dmPrx_St->qryDeklaracjaPoz, fields(listSize));
    }
};

// Seven rows against a list of nine fields give 7 + 2 = 9 entries: P8 and P9 have no row and are
// left out, and Wersja and Typ follow directly after P7.
TEST_F(EDeclarationBuild, NRowsGiveNPlusTwoEntriesWithTheListsTagsThenWersjaAndTyp)
{
    const int id = header(0, 26);
    // Written out of order: pairing goes by ID_Pola.
    for (int i : {6, 0, 3, 1, 5, 2, 4})
        value(id, i, {}, i == 2 ? QString() : QStringLiteral("w%1").arg(i));
    auto set = build(id, 9);
    QStringList names;
    QVariantList values;
    QList<int> flags;
    set->FirstField();
    do {
        names << set->GetFieldName();
        values << set->GetFieldValue();
        flags << set->GetFieldFlag();
    } while (set->NextField());
    EXPECT_EQ(names, (QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "Wersja", "Typ"}));
    EXPECT_EQ(flags, (QList<int>{1, 3, 5, 6, 4, 9, 16, 3, 1}));
    EXPECT_EQ(values[0], QVariant(QStringLiteral("w0")));
    EXPECT_TRUE(values[2].isNull()); // an empty value travels as null
    EXPECT_EQ(values[6], QVariant(QStringLiteral("w6")));
    EXPECT_EQ(values[7], QVariant(25));
    EXPECT_EQ(values[8], QVariant(QStringLiteral("PIT-11")));
}

// Nine rows are stored, with ID_Pola 0 to 9 except 4, yet 12 entries come out: ten positions plus
// Wersja and Typ. The gap keeps its place as a null, so the later values do not slide onto the
// wrong field names.
TEST_F(EDeclarationBuild, AMissingRowLeavesItsEntryNull)
{
    const int id = header(0, 26);
    for (int i = 0; i < 10; ++i)
        if (i != 4)
            value(id, i, {}, QString::number(i));
    auto set = build(id, 10);
    QVariantList values;
    set->FirstField();
    do
        values << set->GetFieldValue();
    while (set->NextField());
    ASSERT_EQ(values.size(), 12);
    EXPECT_TRUE(values[4].isNull());
    EXPECT_EQ(values[5].toString(), QStringLiteral("5"));
    EXPECT_EQ(values[9].toString(), QStringLiteral("9"));
}

// Rows 0 to 3 meet a list of three fields, whose last offset is 2. Row 3 has no field to take its
// name from, so the build throws, and the message gives both the declaration and the row number.
TEST_F(EDeclarationBuild, ARowBeyondTheFieldListRefusesTheDeclarationByName)
{
    const int id = header(0, 26);
    for (int i = 0; i < 4; ++i)
        value(id, i, {}, QStringLiteral("x"));
    try {
        build(id, 3);
        FAIL() << "built";
    } catch (const PlainError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pracownika NOWAK Anna")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("nr 3")));
    }
}

// ---- the sender over a scripted library ----

class SenderTest : public DeclarationTest {
protected:
    // The smallest declaration to hand to the sender. The returned reference keeps the container
    // alive after `w` goes; callers pass `oneField().get()`, so the container is held only until
    // that call's statement ends.
    QwPtr<IQvDaneEDeklaracjiOdczyt> oneField()
    {
        QwPtr<IQvDaneEDeklaracjiZapis> w;
        CreateDaneEDeklaracji(w);
        w->AddSet();
        w->SetFieldCount(1);
        w->AddField(QStringLiteral("P1"), QStringLiteral("1"), tpeText);
        return qwCast<IQvDaneEDeklaracjiOdczyt>(w);
    }
};

// The empty reference number is caught before the library is needed, hence the null handle after
// the call.
TEST_F(SenderTest, AStatusCheckOfANeverSentDeclarationLoadsNothing)
{
    TQvDeclarationSender sender;
    TDaneWysylki result;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Wybrana deklaracja nie została wysłana."));
    EXPECT_FALSE(sender.CheckStatus(QString(), true, result));
    EXPECT_EQ(sender.LibraryHandle, nullptr);
}

TEST_F(SenderTest, UpoOpensThePageOnlyForAnAcceptedSentDeclaration)
{
    struct Case {
        const char* stan;
        const char* refId;
        const char* message;
        bool opens;
    };
    // Both conditions are covered: the state must be an accepted one, with or without the test
    // system's suffix, and there must be a reference number. The third case is accepted but has no
    // number, so it is refused with the other message.
    const Case cases[] = {
        {"odrzucona", "R1", "UPO można pobrać tylko dla poprawnie zweryfikowanych deklaracji.",
            false},
        {"w trakcie przetwarzania", "R1", "UPO można pobrać tylko dla", false},
        {"przyjęta", "", "Wybrana deklaracja nie została wysłana.", false},
        {"przyjęta (środowisko testowe)", "REF-32",
            "Numer referencyjny e-Deklaracji został "
            "skopiowany do schowka.",
            true},
        {"przyjęta", "REF-R", "W celu pobrania UPO zostanie otwarta", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stan);
        // A known text is put on the clipboard in each pass, so a refused case can prove it left
        // the clipboard alone and an accepted one that it replaced the text with the reference
        // number.
        QGuiApplication::clipboard()->setText(QStringLiteral("przed"));
        TQvDeclarationSender sender;
        sys::RecordingProcessStarter starter;
        test::MessageResponder boxes;
        boxes.expect(QString::fromUtf8(c.message));
        sender.DownloadUpo(QString::fromUtf8(c.stan), QString::fromUtf8(c.refId));
        ASSERT_EQ(starter.calls().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_TRUE(starter.calls()[0].arguments.join(u' ').endsWith(
                QStringLiteral("/pp/e-deklaracje/formularze/upo")));
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.refId));
        } else {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("przed"));
        }
        EXPECT_EQ(sender.LibraryHandle, nullptr);
    }
}

TEST_F(SenderTest, AnExportWithoutAFileNameDoesNothing)
{
    // The library is in place, so the zero count of prepares shows that the sender stopped by
    // itself and not for want of a library.
    decltest::FakePortvel fake(inst);
    // An empty answer and one of blanks only must count the same, as the name is trimmed before it
    // is judged.
    for (const char* answer : {"", "   "}) {
        TQvDeclarationSender sender;
        // The handler is replaced for the whole process, so the previous one is put back after the
        // call; otherwise later tests would get this answer.
        const SaveDialogHandler previous = SetSaveDialogHandler(
            [answer](const SaveDialogRequest&) { return QString::fromLatin1(answer); });
        sender.ExportToXmlFile(oneField().get());
        SetSaveDialogHandler(previous);
        EXPECT_EQ(fake.state().prepares, 0);
        EXPECT_EQ(sender.LibraryHandle, nullptr);
    }
}

TEST_F(SenderTest, ExportPreparesWritesAndOffersToOpenTheFile)
{
    decltest::FakePortvel fake(inst);
    TQvDeclarationSender sender;
    QString title;
    // This handler serves the three exports below and is put back only after the last one. The
    // blanks around its answer must not reach the library, which is checked through the recorded
    // file name.
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        title = r.title;
        return QStringLiteral("  /tmp/deklaracja.xml ");
    });
    sys::RecordingProcessStarter starter;
    {
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Czy chcesz obejrzeć utworzony plik e-Deklaracji?"), ui::MsgButton::Yes);
        sender.ExportToXmlFile(oneField().get());
    }
    EXPECT_EQ(title, QStringLiteral("Lokalizacja i nazwa pliku e-Deklaracji"));
    EXPECT_EQ(fake.state().xmlFiles, QStringList{QStringLiteral("/tmp/deklaracja.xml")});
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_TRUE(starter.calls()[0].arguments.contains(QStringLiteral("/tmp/deklaracja.xml")));

    // A refused declaration shows the library's errors; a failed write the message.
    fake.state().prepareResult = false;
    sender.ExportToXmlFile(oneField().get());
    EXPECT_EQ(fake.state().errorWindows, 1);
    fake.state().prepareResult = true;
    fake.state().xmlThrows = true;
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie udał się zapis do pliku."));
        sender.ExportToXmlFile(oneField().get());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(
            QStringLiteral("Plik: /tmp/deklaracja.xml\r\nPrzyczyna: no write rights")))
            << boxes.shown()[0].text.toStdString();
    }
    SetSaveDialogHandler(previous);
    // Three exports were asked for but two reached the writing step: the successful one and the
    // one that threw. The refused declaration stopped at preparation.
    EXPECT_EQ(fake.state().xmlExports, 2);
}

TEST_F(SenderTest, EverySendToTheTestSystemWarnsAndTheExportsAreLookedUpOnce)
{
    decltest::FakePortvel fake(inst);
    fake.state().sendResult = {QStringLiteral("R"), StanyEDeklaracji[2], 300, QStringLiteral("w")};
    TQvDeclarationSender sender;
    test::MessageResponder boxes;
    // One expected warning for each send, so a notice shown only the first time would leave two
    // unanswered.
    for (int i = 0; i < 3; ++i)
        boxes.expect(QStringLiteral("ŚRODOWISKIEM TESTOWYM"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sender.PrepareDeclaration(oneField().get()));
        TDaneWysylki result;
        sender.SendDeclaration(true, true, result);
        EXPECT_EQ(result.RefId, QStringLiteral("R"));
        EXPECT_EQ(result.Status, 300);
    }
    sender.ClearDeclaration();
    // The library's functions are looked up on the first use and kept by the sender, so three
    // sends still count one lookup, and the JPK functions are not asked for at all.
    EXPECT_EQ(fake.state().deklaracjeExports, 1);
    EXPECT_EQ(fake.state().sends, 3);
    EXPECT_EQ(fake.state().clears, 1);
    EXPECT_EQ(fake.state().jpkExports, 0);
}

TEST_F(SenderTest, TheTestSystemNoticeNamesThePlaceOfTheOptionForTheModule)
{
    TQvDeclarationSender sender;
    EXPECT_TRUE(sender.TestEnvironmentNotice().endsWith(QStringLiteral(
        "menu \"Administrator\" > \"Parametry programu\" zakładka \"Firmy (c.d.)\".")));
    // Module decides which menu and tab the notice points to: a fresh sender names the program's
    // parameters, module 5 the firm's.
    sender.Module = 5;
    EXPECT_TRUE(sender.TestEnvironmentNotice().endsWith(
        QStringLiteral("menu \"Administrator\" > \"Parametry firmy\" zakładka \"Ogólne\".")));
}

TEST_F(SenderTest, ServicesPassTheLibrarysTextsThrough)
{
    decltest::FakePortvel fake(inst);
    fake.state().identityKinds = QStringLiteral("dowód osobisty,karta pobytu");
    fake.state().taxOfficeCode = QStringLiteral("1434");
    fake.state().statusResult = {{}, StanyEDeklaracji[4], 200, QStringLiteral("ok")};
    TQvDeclarationSender sender;
    QString kinds, code;
    sender.GetIdentityDocumentKinds(kinds);
    EXPECT_EQ(kinds, QStringLiteral("dowód osobisty,karta pobytu"));
    // The postal code is made 6 + 300 = 306 characters long; the library must receive no more than
    // 255 of them.
    sender.GetTaxOfficeCode(QStringLiteral("00-950") + QString(300, u'x'), code);
    EXPECT_EQ(code, QStringLiteral("1434"));
    EXPECT_EQ(fake.state().postalCodes.value(0).size(), 255);
    TDaneWysylki result;
    EXPECT_TRUE(sender.CheckStatus(QStringLiteral("ABC"), false, result));
    EXPECT_EQ(result.Stan, QStringLiteral("przyjęta"));
    // The progress window is looked for among the top-level widgets because the sender does not
    // hand it out; it may still exist, but must not be visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFrmQwProgress*>(window) && window->isVisible())
            << "the status check's progress window is gone";
    EXPECT_EQ(fake.state().checkedRefIds, QStringList{QStringLiteral("ABC")});
}

TEST_F(SenderTest, AMissingOrDamagedLibraryIsNamedAndNothingIsCalled)
{
    // The first pass has no file at the library's path, the second a text file that cannot be
    // loaded. Both must end in the same way, with the path named.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        const QString path = decltest::portvelPath(inst);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        if (damaged) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("to nie jest biblioteka");
        }
        TQvDeclarationSender sender;
        // The failed load is reported through the same channel as validation errors, so both
        // GetValidationErrors and ShowValidationErrors give the path afterwards.
        EXPECT_FALSE(sender.PrepareDeclaration(oneField().get()));
        QString text;
        sender.GetValidationErrors(text);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        {
            test::MessageResponder boxes;
            boxes.expect(path);
            sender.ShowValidationErrors();
        }
        // Clearing must also be possible when no library was loaded.
        sender.ClearDeclaration();
        // Both start as "x", so finding them empty proves that the sender cleared them and did not
        // merely leave them untouched.
        QString kinds = QStringLiteral("x"), code = QStringLiteral("x");
        sender.GetIdentityDocumentKinds(kinds);
        sender.GetTaxOfficeCode(QStringLiteral("00-001"), code);
        EXPECT_TRUE(kinds.isEmpty());
        EXPECT_TRUE(code.isEmpty());
        TDaneWysylki result;
        test::MessageResponder boxes;
        boxes.expect(path);
        // With a reference number given, the check gets as far as loading the library, so it shows
        // the path in a message and returns false, unlike the check of a declaration never sent.
        EXPECT_FALSE(sender.CheckStatus(QStringLiteral("R"), false, result));
    }
}

} // namespace
