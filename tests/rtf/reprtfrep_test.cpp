/*
 * Checks how document forms fill placeholders in rich text, and how template files are found,
 * loaded, listed in menus, written from resources and upgraded. The BaseFormTest cases load small
 * RTF bodies into a base form and compare the plain text after each fill. The DocumentTest cases
 * work on real files under the templates root, where each kind of document has its own folder and
 * paths leading out of it are refused. The DefaultTemplates cases need no form: they read the
 * built-in resources and hold their checksums and placeholders fixed, so a change to a template
 * has to be repeated here.
 */
#include "rtf/dlgopenszablon.h"
#include "rtf/repdziel.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repumowazlec.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"
#include "tests/rtf/rtffixture.h"
#include "tests/support/fifo.h"
#include "tests/support/sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

using rtftest::DocumentTest;

// Gives every test a fresh base form whose text comes from a string instead of a template file.
// The form is made in the constructor, which googletest runs before SetUp, so creating it must not
// depend on anything a SetUp prepares.
class BaseFormTest : public DocumentTest {
protected:
    BaseFormTest() { form.reset(ui::createForm<TfrmRepRtfRep>()); }
    // Puts an RTF header around the body and replaces the form's whole text. Bare braces group
    // text in RTF, so a placeholder's own braces are written with a backslash in the body.
    void load(const QByteArray& body)
    {
        rtf::read("{\\rtf1\\ansi\\ansicpg1250 " + body + "}", form->RichEdit1);
    }
    // Formats are dropped and paragraphs are separated by a single line feed, which is how the
    // expected strings are written.
    QString shown() const { return form->RichEdit1.toPlainText(); }
    ui::FormPtr<TfrmRepRtfRep> form;
};

TEST_F(BaseFormTest, ReplaceFieldMatchesIgnoringCaseAndFormats)
{
    // Bold and italic groups split two of the names into several runs of text, so a search run by
    // run would miss them. NumerUmowy is never filled and has to stay as it is.
    load("A: \\{reprezentA\\} B: \\{Reprezent{\\b A}\\} C: \\{REPREZENTA\\}\\par "
         "\\{wup{\\i Miejsce}Wystawienia\\} \\{NumerUmowy\\}");
    form->ReplaceField(QStringLiteral("ReprezentA"), QStringLiteral("Jan Kowalski"));
    form->ReplaceField(QStringLiteral("wupMiejsceWystawienia"), QStringLiteral("Łódź"));
    // A name the text does not hold changes nothing.
    form->ReplaceField(QStringLiteral("Nieobecne"), QStringLiteral("x"));
    EXPECT_EQ(shown(),
        QStringLiteral("A: Jan Kowalski B: Jan Kowalski C: Jan Kowalski\nŁódź {NumerUmowy}"));
}

TEST_F(BaseFormTest, ReplacedValueIsNeverSearchedAgain)
{
    load("\\{PracownikUlica\\}, \\{PracownikUlica\\}; NIP \\{FirmaNIP\\}");
    // A street typed as its own placeholder, and a value holding another one.
    form->ReplaceField(QStringLiteral("PracownikUlica"), QStringLiteral("{PracownikUlica}"));
    // Each value holds two more copies of its own placeholder. A fill that started again from the
    // top after every insertion would never finish.
    form->ReplaceField(QStringLiteral("FirmaNIP"), QStringLiteral("{FirmaNIP} {FirmaNIP}"));
    EXPECT_EQ(
        shown(), QStringLiteral("{PracownikUlica}, {PracownikUlica}; NIP {FirmaNIP} {FirmaNIP}"));
}

// Fills follow the text as it stands: a value's line ends become paragraphs
// that later placeholders are found after, and a change of the text by
// anything else (a new template, an edit) is read before the next fill.
TEST_F(BaseFormTest, FillsFollowEveryChangeOfTheText)
{
    load("\\{A\\} \\{B\\}\\par x \\{a\\}.");
    // Three kinds of line end in one value: CR LF, LF and the Unicode paragraph separator. Each
    // must give one paragraph end, and CR LF must not give two.
    form->ReplaceField(QStringLiteral("A"), QStringLiteral("1\r\n2\n{B}\u2029"));
    // Only the template's own {B} takes the value. The two that arrived inside the values of A
    // stay, which gives "1\n2\n{B}\n b" for the first line.
    form->ReplaceField(QStringLiteral("B"), QStringLiteral("b"));
    EXPECT_EQ(shown(), QStringLiteral("1\n2\n{B}\n b\nx 1\n2\n{B}\n."));

    QTextCursor edit(&form->RichEdit1);
    // Text typed through a cursor counts as the document's own, unlike text a fill inserted, so
    // both new placeholders get the value c. The empty format is passed so that the typed text
    // does not take on the format of the characters beside it.
    edit.insertText(QStringLiteral("{B}"), QTextCharFormat());
    edit.movePosition(QTextCursor::End);
    edit.insertText(QStringLiteral("{b}"), QTextCharFormat());
    form->ReplaceField(QStringLiteral("B"), QStringLiteral("c"));
    EXPECT_EQ(shown(), QStringLiteral("c1\n2\n{B}\n b\nx 1\n2\n{B}\n.c"));

    load("\\{C\\} \\{B\\}");
    // Filled from the back to the front: B stands after C, and emptying C afterwards must not
    // disturb the d already in place.
    form->ReplaceField(QStringLiteral("B"), QStringLiteral("d"));
    form->ReplaceField(QStringLiteral("C"), QString());
    EXPECT_EQ(shown(), QStringLiteral(" d"));
}

// An empty field of a contract takes with it the blank, the conjunction or
// the separator it leaves stray; a description that ends its sentence ends
// it once. The text a fill inserted is never taken.
TEST_F(BaseFormTest, ReplaceFieldInSentenceLeavesNoStrayPunctuation)
{
    // The values of a case are filled in the order listed, because a later fill sees what the
    // earlier ones left. With both representatives empty, the first fill and the second together
    // remove the conjunction, the blanks and the colon: "przez: {A} i {B}, zwanym" ends as "przez,
    // zwanym". In the last case the blank after "Jan" came with a value, so it stays before the
    // comma.
    const struct {
        const char* name;
        QByteArray body;
        QList<std::pair<QString, QString>> values;
        QString expected;
    } cases[] = {
        {"the second representative", "przez: \\{A\\} i \\{B\\}, zwanym",
            {{"A", "prezes"}, {"B", ""}}, "przez: prezes, zwanym"},
        {"the first representative", "przez: \\{A\\} i \\{B\\}, zwanym",
            {{"A", ""}, {"B", "wiceprezes"}}, "przez: wiceprezes, zwanym"},
        {"both representatives", "przez: \\{A\\} i \\{B\\}, zwanym", {{"A", ""}, {"B", ""}},
            "przez, zwanym"},
        {"the identity document", "tozsamosci \\{Dowod\\}, zamieszkalym", {{"Dowod", ""}},
            "tozsamosci, zamieszkalym"},
        {"an address between commas", "Firma, \\{Adres\\}, \\{Kod\\}, zwana",
            {{"Adres", ""}, {"Kod", "00-001 Miasto"}}, "Firma, 00-001 Miasto, zwana"},
        {"a date inside a sentence", "w dniu \\{Data\\} pomiedzy:", {{"Data", ""}},
            "w dniu pomiedzy:"},
        {"a description ending in a stop", "do wykonania: \\{TextUmowy\\}.\\par dalej",
            {{"TextUmowy", "Malowanie."}}, "do wykonania: Malowanie.\ndalej"},
        {"a description without a stop", "do wykonania: \\{TextUmowy\\}.",
            {{"TextUmowy", "Malowanie"}}, "do wykonania: Malowanie."},
        {"a filled neighbour", "\\{A\\}\\{B\\}, x", {{"A", "Jan "}, {"B", ""}}, "Jan , x"},
    };
    for (const auto& c : cases) {
        // One form serves all the cases, so each load also shows that nothing of the previous
        // fills is carried over.
        load(c.body);
        for (const auto& [name, value] : c.values)
            form->ReplaceFieldInSentence(name, value);
        EXPECT_EQ(shown(), c.expected) << c.name;
    }
}

TEST_F(BaseFormTest, ValueKeepsTheFormatOfThePlaceholder)
{
    load("{\\b \\{FirmaNazwa\\}} reszta");
    form->ReplaceField(QStringLiteral("FirmaNazwa"), QStringLiteral("Firma"));
    QTextCursor cursor(&form->RichEdit1);
    // QTextCursor reports the format of the character before its position. Position 2 therefore
    // looks at the second letter of the value, and the end of the text at the last letter of
    // "reszta".
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(shown().size());
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(BaseFormTest, ValuesWithBracesBackslashesAndPolishLettersPrintAsStored)
{
    load("\\{Wartosc\\}");
    // Parts of the value look like RTF: a group, a bold control word and a hexadecimal escape.
    // Written out without escaping, they would be taken as markup when read back. The long run of
    // one Polish letter adds many non-ASCII characters in a row.
    const QString value
        = QStringLiteral("{a}\\b\\'b9 ąęłńóśźż ĄĘŁŃÓŚŹŻ ") + QString(255, QChar(u'ź'));
    form->ReplaceField(QStringLiteral("Wartosc"), value);
    QTextDocument back;
    // Goes through write and read because the form's own text would hold the value even if the RTF
    // written from it were wrong.
    rtf::read(rtf::write(form->RichEdit1), back);
    EXPECT_EQ(back.toPlainText(), value);
}

TEST_F(BaseFormTest, DataDzisiejszaIsTheCreationDate)
{
    load("Dnia \\{DataDzisiejsza\\}");
    // The expected day is a constant, so this passes only while the form's creation date is held
    // at 6 May 2024 and not taken from the running clock. It prints with the day first:
    // 06-05-2024.
    form->FillFields();
    EXPECT_EQ(shown(), QStringLiteral("Dnia 06-05-2024"));
    EXPECT_EQ(form->CreationDate(), QDate(2024, 5, 6));
}

TEST(RtfRepHelpers, ReplaceCharAndFieldCaption)
{
    // Every match is replaced, so two separators in a row give two blanks. A null character on
    // either side gives an empty string, not the unchanged text.
    struct Case {
        QString s;
        QChar oldChar, newChar;
        QString expected;
    };
    const Case cases[] = {
        {"a|b||c", '|', ' ', "a b  c"},
        {"", '|', ' ', ""},
        {"a|b", QChar(), ' ', ""},
        {"a|b", '|', QChar(), ""},
        {"bez", '|', ' ', "bez"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmRepRtfRep::ReplaceChar(c.s, c.oldChar, c.newChar), c.expected)
            << c.s.toStdString();
    EXPECT_EQ(TfrmRepRtfRep::FieldCaption("NumerUmowy"), "{NumerUmowy}");
    // A lone hyphen comes back without braces.
    EXPECT_EQ(TfrmRepRtfRep::FieldCaption("-"), "-");
}

TEST_F(DocumentTest, LoadTemplateReadsOnlyFilesOfTheKindsFolder)
{
    const TfrmRepRtfRepClass& kind = TfrmRepRtfRepFirmaPracownik::Class;
    // The one file that has to load. Each of the refused paths below fails for a different reason.
    const QString good = writeTemplate(kind, "Dobry.rtf", "dobry");
    // Outside the folder: the templates root, a ".." path, a link out of it.
    const QString root = TemplatesRoot() + "Obcy.rtf";
    // Holds the same bytes as the good file, so a refusal can only come from where the file lies.
    QFile(good).copy(root);
    // Begins with the kind's folder as text yet resolves to the file in the root, so comparing the
    // start of the path would not be enough.
    const QString dotted = kind.GetTemplateDir() + "../Obcy.rtf";
    const QString link = kind.GetTemplateDir() + "Link.rtf";
    // The link's name lies inside the folder and its target outside, so the check has to follow
    // links.
    ASSERT_TRUE(QFile::link(root, link));
    const QString other = writeTemplate(TfrmRepUmowaOPrace::Class, "Umowa.rtf", "umowa");

    struct Case {
        QString file;
        bool loaded;
    };
    const Case cases[] = {{good, true}, {root, false}, {dotted, false}, {link, false},
        {kind.GetTemplateDir() + "Brak.rtf", false}, {other, false}};
    // A refused file leaves the editor empty as well as the flag false; a form must not show text
    // that it reports as not loaded.
    for (const Case& c : cases) {
        ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(
            ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, c.file, 1));
        EXPECT_EQ(form->TemplateLoaded(), c.loaded) << c.file.toStdString();
        EXPECT_EQ(form->RichEdit1.toPlainText(), c.loaded ? "dobry" : "") << c.file.toStdString();
    }
    // The replacement contract reads the ordinary contracts' templates too.
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> replacement(
        ui::createForm<TfrmRepUmowaOPraceZastepstwo>(nullptr, other, 0, 1, 1));
    EXPECT_TRUE(replacement->TemplateLoaded());
    // An empty name does nothing.
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> none(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, QString(), 1));
    EXPECT_FALSE(none->TemplateLoaded());
    EXPECT_TRUE(none->TemplateFileName().isEmpty());
}

TEST_F(DocumentTest, TemplateNamesNeverBecomePathsOutOfTheFolder)
{
    const TfrmRepRtfRepClass& kind = TfrmRepUmowaOPrace::Class;
    // The extension is added only when it is missing, and the test for it ignores case: "Duzy.RTF"
    // keeps its own.
    EXPECT_EQ(TemplatePath(kind, "Podstawowy"), kind.GetTemplateDir() + "Podstawowy.rtf");
    EXPECT_EQ(TemplatePath(kind, "Duzy.RTF"), kind.GetTemplateDir() + "Duzy.RTF");
    // Both kinds of slash are refused, although a backslash is an ordinary character in file names
    // on Linux. Blank names give an empty path, not a file called ".rtf".
    for (const char* name : {"../Podstawowy", "a/b", "a\\b", "..", "", "  "})
        EXPECT_TRUE(TemplatePath(kind, name).isEmpty()) << name;
    // The base kind gets no path, even for a name that is good elsewhere.
    EXPECT_TRUE(TemplatePath(TfrmRepRtfRep::Class, "x").isEmpty());
    EXPECT_EQ(
        TfrmRepUmowaOPraceZastepstwo::GetTemplateDir(), TemplatesRoot() + "Umowy/Zastepstwa/");
}

TEST_F(DocumentTest, ExtractDefaultTemplateWritesTheKindsResource)
{
    struct Case {
        const TfrmRepRtfRepClass* kind;
        const char* resource;
    };
    // The replacement contract shares its resource with the ordinary contract but is written into
    // its own folder.
    const Case cases[] = {{&TfrmRepRtfRepFirmaPracownik::Class, "RTF_INNY"},
        {&TfrmRepUmowaOPrace::Class, "RTF_U1"}, {&TfrmRepUmowaOPraceZastepstwo::Class, "RTF_U1"},
        {&TTFrmRUPUmowaOPrace::Class, "RTF_R1"}, {&TFrmWUPUmowaOPrace::Class, "RTF_W1"},
        {&TfrmRepSwiadectwoPracyNT::Class, "RTF_SP"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind->GetTemplateResName(), c.resource);
        const QString file = TemplatePath(*c.kind, "Podstawowy");
        ASSERT_TRUE(ExtractDefaultTemplate(*c.kind, file)) << c.kind->ClassName;
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QFile resource(QStringLiteral(":/rtf/%1.rtf").arg(c.resource));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        // Compared as bytes: the upgrade recognises unedited templates by checksum, so the copy on
        // disk must not differ in anything.
        EXPECT_EQ(written.readAll(), resource.readAll());
    }
    const TfrmRepRtfRepClass& kind = TfrmRepUmowaOPrace::Class;
    EXPECT_FALSE(ExtractDefaultTemplate(TfrmRepRtfRep::Class, TemplatesRoot() + "x.rtf"));
    // This path and the next one name the same file, once directly and once through "..", so a
    // single check that it does not exist covers both.
    EXPECT_FALSE(ExtractDefaultTemplate(kind, TemplatesRoot() + "Obok.rtf"));
    EXPECT_FALSE(ExtractDefaultTemplate(kind, kind.GetTemplateDir() + "../Obok.rtf"));
    EXPECT_FALSE(QFile::exists(TemplatesRoot() + "Obok.rtf"));
    // A subfolder that does not exist makes the call fail.
    EXPECT_FALSE(ExtractDefaultTemplate(kind, kind.GetTemplateDir() + "Brak/x.rtf"));
}

// A kind whose folder holds no template (none yet, or an empty one the
// template chooser made) gets its default template; a folder with templates
// of its user's is theirs to arrange. A check writes nothing and says what the
// update would do.
TEST_F(DocumentTest, DefaultTemplatesGoWhereAKindHasNone)
{
    // With a template of its own, this kind is missing from the expected list even though the file
    // is not called Podstawowy.
    writeTemplate(TfrmRepDzielo::Class, "Moja.rtf", "tekst");
    // Takes the folder away as well, so that a missing folder is covered next to the empty ones.
    ASSERT_TRUE(QDir(TemplateFolder("Zlecenie")).removeRecursively());

    const DefaultTemplatesUpdate check
        = UpdateDefaultTemplates(ModuleBinPath, TemplatesMode::Check);
    // The order counts, since the lists are compared item by item.
    EXPECT_EQ(check.added,
        QStringList({"InneDokumenty/Podstawowy.rtf", "Umowy/Podstawowy.rtf",
            "Umowy/Zastepstwa/Zastępstwo.rtf", "Rozwiazanie umowy/Podstawowy.rtf",
            "Wypowiedzenie umowy/Podstawowy.rtf", "Swiadectwa pracy/Podstawowy.rtf",
            "Wynagrodzenia/Podstawowy.rtf", "Zlecenie/Podstawowy.rtf"}));
    EXPECT_TRUE(check.replaced.isEmpty());
    EXPECT_TRUE(check.edited.isEmpty());
    EXPECT_FALSE(QFile::exists(TemplatePath(TfrmRepUmowaOPrace::Class, "Podstawowy")));
    EXPECT_FALSE(QDir(TemplateFolder("Zlecenie")).exists());

    // Applying has to report what the check announced. It runs after the assertions that nothing
    // was written, because from here on the files exist.
    EXPECT_EQ(UpdateDefaultTemplates(ModuleBinPath, TemplatesMode::Apply).added, check.added);
    QFile written(TemplatePath(TfrmRepUmowaZlec::Class, "Podstawowy"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile resource(":/rtf/RTF_Z1.rtf");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), resource.readAll());
    EXPECT_FALSE(QFile::exists(TemplatePath(TfrmRepDzielo::Class, "Podstawowy")));
    // After an update nothing is left to do, so running it again changes nothing.
    EXPECT_FALSE(UpdateDefaultTemplates(ModuleBinPath, TemplatesMode::Check).needed());
}

// Only regular files in real folders of the templates root are looked at.
// Whatever else stands where a default template or a kind's folder should (a
// folder, a pipe nobody writes to, a link to /dev/zero, to nowhere, to a
// shipped template or a folder outside the installation, a file too large) is
// its user's: named with what it is, neither read whole nor written through,
// and the kinds after it are still brought up to date.
TEST_F(DocumentTest, WhatIsNoRegularTemplateFileIsItsUsersAndTheOtherKindsGoOn)
{
    const test::TempDir outside;
    const QString shipped = outside.file(QStringLiteral("Podstawowy.rtf"));
    // An earlier shipped template, which the upgrade would replace if it stood there as a regular
    // file. Were the link followed, the target would be overwritten, and the byte comparison at
    // the end would show it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(EARLIER_CERTIFICATE_TEMPLATE), shipped));
    const QString nowhere = outside.file(QStringLiteral("nigdzie.rtf"));
    const QString folderOutside = outside.file(QStringLiteral("Wypowiedzenia"));
    ASSERT_TRUE(QDir().mkpath(folderOutside));

    const auto at = [](const char* file) { return TemplatesRoot() + QString::fromUtf8(file); };
    // Makes a folder that bears the name of a template file.
    ASSERT_TRUE(QDir().mkpath(at("InneDokumenty/Podstawowy.rtf")));
    const QString fifo = at("Umowy/Podstawowy.rtf");
    ASSERT_TRUE(test::makeFifo(fifo));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("Umowy/Zastepstwa/Zastępstwo.rtf")));
    ASSERT_TRUE(QFile::link(nowhere, at("Rozwiazanie umowy/Podstawowy.rtf")));
    // The real folder has to go first, as a link cannot be made over an existing name.
    ASSERT_TRUE(QDir(at("Wypowiedzenie umowy")).removeRecursively());
    ASSERT_TRUE(QFile::link(folderOutside, at("Wypowiedzenie umowy")));
    ASSERT_TRUE(QFile::link(shipped, at("Swiadectwa pracy/Podstawowy.rtf")));
    {
        // The block closes the file before the update looks at it. Setting the length is enough to
        // pass the limit by one byte; no content has to be written.
        QFile large(at("Wynagrodzenia/Podstawowy.rtf"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(MaxDefaultTemplateBytes + 1));
    }
    // One entry per line in the order the kinds are handled. For the linked folder the entry names
    // the folder itself, not a file in it.
    const QString foreign
        = QStringLiteral("InneDokumenty/Podstawowy.rtf – folder\n"
                         "Umowy/Podstawowy.rtf – plik specjalny (potok, gniazdo lub urządzenie)\n"
                         "Umowy/Zastepstwa/Zastępstwo.rtf – dowiązanie symboliczne\n"
                         "Rozwiazanie umowy/Podstawowy.rtf – dowiązanie symboliczne\n"
                         "Wypowiedzenie umowy – dowiązanie symboliczne\n"
                         "Swiadectwa pracy/Podstawowy.rtf – dowiązanie symboliczne\n"
                         "Wynagrodzenia/Podstawowy.rtf – plik większy niż 16 MB");
    const QByteArray shippedBytes = [&] {
        QFile file(shipped);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // The check comes first and writes nothing, so applying afterwards meets the same folders and
    // must report the same lists.
    for (const TemplatesMode mode : {TemplatesMode::Check, TemplatesMode::Apply}) {
        SCOPED_TRACE(mode == TemplatesMode::Check ? "check" : "apply");
        DefaultTemplatesUpdate update;
        // Opening a pipe for reading normally waits for a writer, and there is none. The time
        // limit turns such a wait into a failed test instead of a hung run.
        EXPECT_TRUE(test::endsWithin(10, fifo, [&] {
            update = UpdateDefaultTemplates(ModuleBinPath, mode);
        })) << "the update waited on the pipe";
        QStringList named;
        for (const ForeignTemplate& entry : update.foreign)
            named << entry.file + QStringLiteral(" – ") + entry.why;
        EXPECT_EQ(named.join(u'\n').toStdString(), foreign.toStdString());
        EXPECT_EQ(
            update.added.join(u' ').toStdString(), "Dzielo/Podstawowy.rtf Zlecenie/Podstawowy.rtf");
        EXPECT_TRUE(update.replaced.isEmpty()) << qPrintable(update.replaced.join(u' '));
        EXPECT_TRUE(update.edited.isEmpty()) << qPrintable(update.edited.join(u' '));
        EXPECT_TRUE(update.failures.isEmpty()) << qPrintable(update.failures.join(u' '));
    }
    QFile kept(shipped);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll() == shippedBytes) << "written through the link";
    EXPECT_FALSE(QFileInfo::exists(nowhere)) << "made where the link points";
    EXPECT_TRUE(QDir(folderOutside).isEmpty()) << "written into the linked folder";
    // Only the copied template and the linked folder may be there; a temporary file left behind
    // would raise the count.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    // The kinds without an obstacle were really written, not just reported.
    EXPECT_TRUE(QFileInfo::exists(TemplatePath(TfrmRepUmowaZlec::Class, "Podstawowy")));
}

// The upgrade replaces an installed default template only when it is byte for
// byte one the program shipped before: a template whose text changes must
// leave its previous checksum in the program's list of earlier templates, or
// unedited copies of it stay behind. This fails on every change to remind.
TEST(DefaultTemplates, AChangedTemplateLeavesItsChecksumForTheUpgrade)
{
    // The sums are in lower case, as toHex writes them, and are compared as text.
    const std::pair<const char*, const char*> shipped[] = {
        {"RTF_D1", "d4ef49d8a9da5a0b4b876ac5c2fe97de1211ea124405f7d7dc789ceb89c86eef"},
        {"RTF_INNY", "44ad4aed6a4db8632e3978b53382a81a50878b2e18d1f8e257227f7c44dda2b0"},
        {"RTF_R1", "e070606bfc09ada2c7d8e1cd03c4fdb7e81889b57fafedb0c4ce7ebec1fa287f"},
        {"RTF_SP", "b173079aef70f98de4c1c2d05f96d2ef92a5cdb85c85954c72c49ab87bbbcff9"},
        {"RTF_U1", "671dd692d642341e81a654b88e5bd7792c41f1d4b9efc67b454816fb0fc260ef"},
        {"RTF_W1", "64cb08af8723d8d717d00a6a171af745891b743a1718326658e76c9168a00566"},
        {"RTF_Z1", "dafecda48e34f36791a42e2fec75dc1fbb04c7a078aaf94e433f377721366855"},
        {"RTF_ZZ1", "7782acbe890526d42c8382f905e7fe4d4747142721f61891bc4688d67313d6df"},
    };
    for (const auto& [resource, sum] : shipped) {
        QFile file(QStringLiteral(":/rtf/%1.rtf").arg(QLatin1String(resource)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << resource;
        // On a mismatch googletest prints both sums: the first belongs to the resource as it is
        // now, the second is the previous one that the list of earlier templates needs.
        EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex(),
            QByteArray(sum))
            << resource
            << " changed: add the checksum above to the earlier templates in rtf/reprtfrep.cpp, "
               "then put the new one here";
    }
}

// The placeholders each default template holds, exactly.
TEST(DefaultTemplates, HoldExactlyTheirPlaceholders)
{
    const QStringList firm = {"FirmaNazwa", "FirmaUlica", "FirmaDom", "FirmaLokal",
        "FirmaKodPocztowy", "FirmaMiejscowosc", "FirmaRegon"};
    const QStringList person
        = {"PracownikImie", "PracownikImieDrugie", "PracownikNazwisko", "PracownikNIP"};
    // Used for both RTF_D1 and RTF_Z1, so a placeholder added to one of them has to be added to
    // the other or the shared list split.
    const QStringList civil = {"NumerUmowy", "DataWystawieniaUmowy", "Zleceniodawca",
        "AdresZleceniodawca", "KodMiastoZleceniodawca", "ReprezentA", "ReprezentB",
        "Zleceniobiorca", "Dowod", "AdresZleceniobiorca", "KodMiastoZleceniobiorca", "TextUmowy",
        "DataOd", "DataDo", "Przychod", "Slownie"};
    struct Case {
        const char* resource;
        QStringList placeholders;
    };
    const Case cases[] = {
        {"RTF_INNY",
            {"FirmaNazwa", "FirmaUlica", "FirmaDom", "FirmaLokal", "FirmaKodPocztowy",
                "FirmaMiejscowosc"}},
        {"RTF_U1",
            {"MiejsceZawarciaUmowy", "DataWystawienia", "DataZawarciaUmowy", "ReprezentantFirmy",
                "CzasWykonywanejPracy", "RodzajUmowionejPracy", "MiejsceWykonywanejPracy",
                "WymiarCzasuPracy", "Wynagrodzenie", "InneWarunki", "LimitGodzin",
                "POWOD_ZATRUDNIENIA", "TerminRozpoczeciaPracy", "FirmaNazwa", "FirmaUlica",
                "FirmaDom", "FirmaLokal", "FirmaKodPocztowy", "FirmaMiejscowosc", "FirmaRegon",
                "FirmaEKD", "FirmaNIP", "PracownikImie", "PracownikImieDrugie", "PracownikNazwisko",
                "PracownikImieOjca", "PracownikImieMatki", "PracownikDataUr", "PracownikMiejsceUr",
                "PracownikPESEL", "PracownikNIP", "PracownikWojewodztwo", "PracownikPowiat",
                "PracownikGmina", "PracownikUlica", "PracownikDom", "PracownikLokal",
                "PracownikMiejscowosc", "PracownikKodPocztowy", "PracownikPoczta",
                "PracownikTelefon"}},
        {"RTF_R1",
            QStringList{"rupMiejsceWystawienia", "rupDataWystawienia"} + firm + person
                + QStringList{"DataZawarciaUmowy", "OkresWypowiedzenia", "DataKonca", "Przyczyna",
                    "SiedzibaSadu"}},
        {"RTF_W1",
            QStringList{"wupMiejsceWystawienia", "wupDataWystawienia"} + firm + person
                + QStringList{"DataZawarciaUmowy", "WypowiedzenieDotyczy", "Przyczyna",
                    "TerminWypowiedzenia", "NoweWarunki", "PolowaTerminWypowiedzenia",
                    "SiedzibaSadu"}},
        {"RTF_ZZ1",
            {"Miejscowosc", "DataWystawienia", "PracownikImie", "PracownikNazwisko",
                "PracownikKodPocztowy", "PracownikMiejscowosc", "PracownikUlica", "PracownikDom",
                "PracownikLokal", "FirmaNazwa", "DataOdUmowy", "DataDoUmowy", "DataZawarciaUmowy",
                "WynagrodzenieZa", "Wynagrodzenie", "ZaswiadczenieWKwotach",
                "ObciazenieWynagrodzenia", "ZaswiadczenieWCelu"}},
        {"RTF_D1", civil},
        {"RTF_Z1", civil},
    };
    // Takes the text between an opening brace and the next closing one, with no brace inside:
    // "{DataOd}" gives DataOd.
    const QRegularExpression placeholder(QStringLiteral("\\{([^{}]+)\\}"));
    for (const Case& c : cases) {
        QFile file(QStringLiteral(":/rtf/%1.rtf").arg(c.resource));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.resource;
        const QByteArray data = file.readAll();
        EXPECT_TRUE(data.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << c.resource;
        EXPECT_TRUE(data.contains("\\lang1045")) << c.resource;
        // Letters outside ASCII have to be written as RTF escapes. The cast matters where char is
        // signed: the byte 0xB9 would be negative there and pass the comparison.
        for (const char ch : data)
            ASSERT_LT(uchar(ch), 0x80) << c.resource;
        QTextDocument document;
        rtf::read(data, document);
        QStringList found;
        // Searches the text after reading, not the raw bytes, so a placeholder split by a format
        // change is still found whole.
        for (auto it = placeholder.globalMatch(document.toPlainText()); it.hasNext();)
            found.append(it.next().captured(1));
        // Repeats and order do not matter here: both lists are reduced to single names and sorted
        // before they are compared.
        found.removeDuplicates();
        QStringList expected = c.placeholders;
        expected.removeDuplicates();
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.resource;
    }
}

TEST(DefaultTemplates, CertificateAndNoticeSpecifics)
{
    QFile sp(":/rtf/RTF_SP.rtf");
    ASSERT_TRUE(sp.open(QIODevice::ReadOnly));
    QTextDocument certificate;
    rtf::read(sp.readAll(), certificate);
    const QString text = certificate.toPlainText();
    for (const char* name : {"{DATA_WYSTAW}", "{URLOP_WYP_167}", "{SAD_PRACY2}", "{5.2}", "{5.13}",
             "{STANOWISKO_TYMCZASOWE_4}", "{DNI_WYNAGRODZENIA_92_3}", "{FirmaEKD}"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    // The notice keeps a format change inside one of its placeholders.
    QFile w1(":/rtf/RTF_W1.rtf");
    ASSERT_TRUE(w1.open(QIODevice::ReadOnly));
    const QByteArray raw = w1.readAll();
    // Control words stand inside the name, so the raw bytes do not hold it in one piece while the
    // text read from them does. If an edited template joins the pieces, this fails and the split
    // case is no longer covered.
    EXPECT_FALSE(raw.contains("wupMiejsceWystawienia"));
    QTextDocument notice;
    rtf::read(raw, notice);
    EXPECT_TRUE(notice.toPlainText().contains("{wupMiejsceWystawienia}"));
}

TEST_F(DocumentTest, TemplateFilesAreSortedRegularRtfFiles)
{
    const QString folder = TfrmRepUmowaOPrace::GetTemplateDir();
    // Written out of order, with a text file among them and, below, a folder whose name ends in
    // .rtf. Neither of those two may be listed.
    for (const char* name : {"Zlecenie.rtf", "Ąbecadło.rtf", "DUZE.RTF", "notatka.txt", "b.rtf"})
        writeTemplate(TfrmRepUmowaOPrace::Class, name, "x");
    QDir(folder).mkdir("Katalog.rtf");
    QStringList files;
    TfrmDlgOpenSzablon::GetTemplateFiles(folder, files);
    // The order follows the alphabet and ignores case. By character code DUZE would come before b,
    // and Ą after Zlecenie.
    EXPECT_EQ(files,
        (QStringList{folder + "Ąbecadło.rtf", folder + "b.rtf", folder + "DUZE.RTF",
            folder + "Zlecenie.rtf"}));
    QListWidget list;
    // An entry from before has to disappear: the list is cleared before it is filled, so the count
    // is 4 and not 5.
    list.addItem("stary");
    TfrmDlgOpenSzablon::FillTemplateList(folder, list);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(2)->text(), "DUZE.RTF");
}

TEST_F(DocumentTest, TemplateMenusListTheFilesAndRunTheHandler)
{
    const TfrmRepRtfRepClass& kind = TFrmWUPUmowaOPrace::Class;
    QMenu first;
    QMenu second;
    QAction* own = first.addAction("Własna");
    int ownClicks = 0;
    // Stands for a handler the menu had before any templates were listed. It must keep working
    // while the folder is empty and fall silent once there are files to choose from.
    QObject::connect(first.menuAction(), &QAction::triggered, [&ownClicks] { ++ownClicks; });
    QObject owner;
    QStringList chosen;
    auto fill = [&] {
        FillRtfTemplateMenus(kind, &owner, {&first, &second},
            [&chosen](TExtMenuItem* sender) { chosen.append(sender->FileName); });
    };
    // No template: nothing changes, the menu's own click included.
    fill();
    EXPECT_EQ(first.actions(), QList<QAction*>{own});
    EXPECT_TRUE(second.actions().isEmpty());
    first.menuAction()->trigger();
    EXPECT_EQ(ownClicks, 1);

    const QString upper = writeTemplate(kind, "Wypowiedzenie.RTF", "x");
    writeTemplate(kind, "Aneks.rtf", "x");
    fill();
    QStringList captions;
    for (QAction* a : first.actions())
        captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{"Własna", "Aneks", "Wypowiedzenie"}));
    ASSERT_EQ(second.actions().size(), 2);
    // The new entries are of the type that carries the full path, while their captions leave out
    // folder and extension.
    auto* item = qobject_cast<TExtMenuItem*>(second.actions().at(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FileName, upper);
    // The items belong to the owner, not to the menu that shows them, so they live as long as the
    // owner does.
    EXPECT_EQ(item->parent(), &owner);
    EXPECT_EQ(item->property("ImageIndex").toInt(), 14);
    // One click both stores the path in the global SzablonFileName and passes the item to the
    // handler, which reads the same path from it.
    item->trigger();
    EXPECT_EQ(SzablonFileName, upper);
    EXPECT_EQ(chosen, QStringList{upper});
    // The count stays at 1 from the earlier click, so filling the menu has cut off its own
    // handler.
    first.menuAction()->trigger();
    EXPECT_EQ(ownClicks, 1);
}

TEST_F(DocumentTest, KindsAreFoundByClassName)
{
    // The last name is in lower case on purpose of the comparison below: the search ignores case,
    // and the class found keeps its own spelling.
    for (const char* name : {"TfrmRepRtfRepFirmaPracownik", "TfrmRepUmowaOPrace",
             "TfrmRepUmowaOPraceZastepstwo", "TTFrmRUPUmowaOPrace", "TFrmWUPUmowaOPrace",
             "TfrmRepSwiadectwoPracyNT", "TfrmRepZaswiadczenieOWynagrodzeniu",
             "TfrmRepUmowaZlecDzielo", "TfrmRepDzielo", "tfrmrepumowazlec"}) {
        const TfrmRepRtfRepClass* kind = FindRtfRepClass(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_EQ(QString::fromLatin1(kind->ClassName).toLower(), QString(name).toLower());
    }
    // The whole name has to match; a known name with one more letter finds nothing.
    EXPECT_EQ(FindRtfRepClass("TfrmRepUmowaZlecDzieloX"), nullptr);
}

} // namespace
