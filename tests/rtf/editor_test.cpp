/*
 * Drives the template editor and the template chooser the way a user does: actions are triggered,
 * keys typed, and dialogs and message boxes answered by expectations queued beforehand. Queuing
 * has to come first, because the action that opens a dialog does not return until the dialog is
 * closed. Results are checked in the open document, in its character and paragraph formats, in the
 * status texts and in the RTF files read back from disk. The editor tests start from a template
 * written to the folder of one kind, while the chooser tests start with no template folders at
 * all. Dialog handlers, the current printer and the template mode are shared by the whole process,
 * so they are restored or reset.
 */
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/exceptions.h"
#include "rtf/dlgenumformat.h"
#include "rtf/dlgopenszablon.h"
#include "rtf/parafmt.h"
#include "rtf/remain.h"
#include "rtf/repdziel.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repumowazlec.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "tests/rtf/rtffixture.h"
#include "tests/support/savefailure.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

namespace {

// The constructor takes out the save dialog handler and keeps the former one, which the destructor
// puts back. A test may therefore install answers of its own without passing them on to the next
// test.
class EditorTest : public rtftest::DocumentTest {
protected:
    EditorTest() { previousSave_ = SetSaveDialogHandler({}); }
    ~EditorTest() override { SetSaveDialogHandler(previousSave_); }

    const TfrmRepRtfRepClass& kind = TfrmRepUmowaOPrace::Class;

    // The file is written before the editor is created, so the editor loads this body and does not
    // start from the kind's default.
    ui::FormPtr<TfrmRxRichEditor> open(const QString& name, const QByteArray& body)
    {
        const QString file = writeTemplate(kind, name, body);
        return ui::FormPtr<TfrmRxRichEditor>(
            TfrmRxRichEditor::CreateForTemplate(nullptr, kind, file));
    }
    // Answers the next save dialogs with `answers` in turn (empty: cancel).
    void answerSaves(QStringList answers)
    {
        // The list is captured by value in a mutable lambda, so each dialog takes the next answer
        // from the handler's own copy. Once the answers run out, further dialogs count as
        // cancelled.
        SetSaveDialogHandler([answers](const SaveDialogRequest&) mutable {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    // Gives the plain text of a saved template. A file that cannot be opened yields a marker
    // instead of an empty string, so a missing file cannot pass for an empty one.
    static QString fileText(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<brak>");
        QTextDocument document;
        rtf::read(f.readAll(), document);
        return document.toPlainText();
    }
    // Selects the first match from the start of the document, ignoring case, as find does without
    // flags. A failed ASSERT leaves only this helper, and the calling test goes on.
    static void select(TfrmRxRichEditor& editor, const QString& text)
    {
        const QTextCursor found = editor.Editor->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        editor.Editor->setTextCursor(found);
    }

    SaveDialogHandler previousSave_;
};

TEST_F(EditorTest, NewTemplateGetsTheKindsDefaultAndFieldMenus)
{
    const TfrmRepRtfRepClass& certificate = TfrmRepZaswiadczenieOWynagrodzeniu::Class;
    const QString file = TemplatePath(certificate, "Nowy");
    ui::FormPtr<TfrmRxRichEditor> editor(
        TfrmRxRichEditor::CreateForTemplate(nullptr, certificate, file));
    // No save has happened yet: opening a name that has no file creates the file from the kind's
    // default.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(editor->windowTitle(), "Edytor szablonów wydruku - Nowy.rtf");
    EXPECT_TRUE(editor->Editor->toPlainText().contains("{WynagrodzenieZa}"));
    EXPECT_EQ(editor->StatusModified->text(), "");
    EXPECT_EQ(editor->StatusPosition->text(), "Linia:   1  Kolumna:   1");
    for (QMenu* menu : {editor->FieldMenu, editor->PopupFieldMenu}) {
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().front()->text(), "{Miejscowosc}");
        EXPECT_EQ(menu->actions().front()->property("ImageIndex").toInt(), 26);
    }
    // A field is inserted at the caret. The default text already holds this placeholder, so only
    // its presence at the very end proves the insertion.
    editor->Editor->moveCursor(QTextCursor::End);
    editor->FieldMenu->actions().at(2)->trigger();
    EXPECT_TRUE(editor->Editor->toPlainText().endsWith("{WynagrodzenieZa}"));
    EXPECT_EQ(editor->StatusModified->text(), "Zmieniony");
    test::keepScreenshot(editor.get(), "edytor-szablonow");

    // A kind without a default template: an empty editor after the message.
    test::MessageResponder messages;
    // Queued before the editor is created, since the message appears during the creation.
    messages.expect("Nie znaleziono szablonu raportu.");
    ui::FormPtr<TfrmRxRichEditor> empty(TfrmRxRichEditor::CreateForTemplate(
        nullptr, TfrmRepUmowaZlecDzielo::Class, TemplateFolder("Dzielo") + "Pusty.rtf"));
    EXPECT_TRUE(empty->Editor->toPlainText().isEmpty());
}

// Runs one save dialog answer per case against the same editor. A refusal must leave the file name
// and the modified mark alone; a success must move the editor to the new file and clear the mark.
TEST_F(EditorTest, SaveAsRules)
{
    auto editor = open("Wzor.rtf", "tekst");
    const QString folder = kind.GetTemplateDir();
    const QString other = TemplateFolder("Dzielo");
    // The content x is the witness that a refused save did not overwrite this file.
    writeTemplate(kind, "Zajety.rtf", "x");
    struct Case {
        QString answer;
        QString message; // empty: saved
        QString saved;
    };
    // The path through ../Umowy/../Dzielo begins with the text of the allowed folder yet resolves
    // outside it, so comparing prefixes would not be enough. A bare .rtf counts as an empty name.
    // Nowy gains the extension, while DUZY.RTF keeps its own, which shows that the extension is
    // recognised in either case.
    const Case cases[] = {
        {"", "", ""},
        {other + "Obcy.rtf",
            "Wzorzec raportu musi zostać zapisany w katalogu: " + QDir(folder).absolutePath(), ""},
        {folder + "../Umowy/../Dzielo/Obcy.rtf",
            "Wzorzec raportu musi zostać zapisany w katalogu: ", ""},
        {folder + ".rtf", "Musisz podać nazwę szablonu", ""},
        {folder + "Zajety.rtf", "Szablon o podanej nazwie już istnieje", ""},
        {folder + "a..b.rtf", "Nazwa szablonu nie może zawierać", ""},
        {folder + "Nowy", "", folder + "Nowy.rtf"},
        {folder + "DUZY.RTF", "", folder + "DUZY.RTF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        // The expected name is taken anew in each case, because a successful save changes it:
        // DUZY.RTF is saved from an editor that already stands on Nowy.rtf.
        const QString before = editor->FileName();
        editor->Editor->moveCursor(QTextCursor::End);
        // Makes the document modified before each answer, so that both outcomes show in the
        // status. One plus is added per case, so Nowy.rtf, the seventh, is saved with seven of
        // them.
        editor->Editor->insertPlainText("+");
        answerSaves({c.answer});
        test::MessageResponder messages;
        if (!c.message.isEmpty())
            messages.expect(c.message);
        // guarded returns a callable, which the last pair of parentheses runs. Refusals reach the
        // test as messages and do not end it as exceptions.
        ui::guarded([&] { editor->FileSaveAs(); })();
        if (c.saved.isEmpty()) {
            EXPECT_EQ(editor->FileName(), before);
            EXPECT_EQ(editor->StatusModified->text(), "Zmieniony");
        } else {
            EXPECT_EQ(editor->FileName(), c.saved);
            EXPECT_EQ(fileText(c.saved), editor->Editor->toPlainText());
            EXPECT_EQ(editor->StatusModified->text(), "");
            EXPECT_TRUE(editor->windowTitle().endsWith(QFileInfo(c.saved).fileName()));
        }
    }
    // Both refused answers that lead into the other folder name this one file.
    EXPECT_FALSE(QFileInfo::exists(other + "Obcy.rtf"));
    EXPECT_EQ(fileText(folder + "Zajety.rtf"), "x");
}

// Saving a selection writes only the selected text to a new file of the same folder and leaves the
// editor on its own template. Saving in place then writes the whole document.
TEST_F(EditorTest, SaveSelectedAndSaveInPlace)
{
    auto editor = open("Wzor.rtf", "pierwszy drugi trzeci");
    const QString folder = kind.GetTemplateDir();
    writeTemplate(kind, "Zajety.rtf", "x");
    // This selection has to last through the refused names, since the accepted one comes last and
    // must still write "drugi".
    select(*editor, "drugi");
    EXPECT_TRUE(editor->FileSaveSelectedItem->isEnabled());
    struct Case {
        QString name;
        QString message;
    };
    // Zajety is typed without an extension and still collides with Zajety.rtf, so the extension is
    // added before the check for an existing file. Wycinek.RTF already has one and must not become
    // Wycinek.RTF.rtf.
    const Case cases[] = {{"", "Musisz podać nazwę nowego szablonu"},
        {"Zajety", "Szablon o podanej nazwie już istnieje"},
        {"../Wyjscie", "Nazwa szablonu nie może zawierać"}, {"Wycinek.RTF", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        test::ModalDriver modal;
        modal.expect<TfrmInputQuery>([&](TfrmInputQuery& q) {
            EXPECT_EQ(q.windowTitle(), "Nowy szablon");
            EXPECT_EQ(q.lblPrompt->text(), "Podaj nową nazwę szablonu");
            q.edtValue->setText(c.name);
            q.btnOK->click();
        });
        test::MessageResponder messages;
        if (!c.message.isEmpty())
            messages.expect(c.message);
        ui::guarded([&] { editor->FileSaveSelected(); })();
    }
    EXPECT_EQ(fileText(folder + "Wycinek.RTF"), "drugi");
    EXPECT_FALSE(QFileInfo::exists(folder + "Wycinek.RTF.rtf"));
    EXPECT_EQ(fileText(folder + "Zajety.rtf"), "x");
    EXPECT_EQ(editor->FileName(), folder + "Wzor.rtf");

    // Saving in place writes the whole template and leaves no other file.
    editor->Editor->moveCursor(QTextCursor::End);
    // Moving to the end dropped the selection; otherwise the inserted text would replace "drugi".
    editor->Editor->insertPlainText(" czwarty");
    editor->FileSave();
    EXPECT_EQ(fileText(folder + "Wzor.rtf"), "pierwszy drugi trzeci czwarty");
    // The three are Wzor.rtf, Zajety.rtf and Wycinek.RTF. A temporary or backup file left behind
    // by the save would make a fourth.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

// The template's place taken by a folder while it is open: a write that
// fails whatever the user's rights.
TEST_F(EditorTest, ATemplateThatCannotBeWrittenRefusesSavingAndStaysModified)
{
    auto editor = open("Tylko.rtf", "stały");
    const QString file = kind.GetTemplateDir() + "Tylko.rtf";
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    // The caret is still at the start, so this goes in front of the old text. It also sets the
    // modified flag that the failed save must not clear.
    editor->Editor->insertPlainText("nowy ");
    test::MessageResponder messages;
    messages.expect("Nie można zapisać pliku \"" + file + "\"");
    ui::guarded([&] { editor->FileSave(); })();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_TRUE(editor->Editor->document()->isModified());
    // With the flag cleared, closing the editor raises no question, for which no answer is queued
    // here.
    editor->Editor->document()->setModified(false);
}

// Printed to a PDF file, the document is written whole or not at all.
TEST_F(EditorTest, PrintingToAFileKeepsTheEarlierFileOnAFullDisk)
{
    auto editor = open("Druk.rtf", "tekst do druku");
    const QString file = kind.GetTemplateDir() + "druk.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer is a local object behind a process-wide pointer, so the former one is kept and
    // put back before the test ends.
    QPrinter* previous = SetCurrentPrinter(&printer);
    // Takes the place of the setup dialog: it directs the output to the PDF file and returns true,
    // as if the user had accepted.
    const PrinterSetupHandler previousSetup = SetPrinterSetupHandler([&](QPrinter& chosen) {
        chosen.setOutputFileName(file);
        return true;
    });
    {
        // Leaves a file of known content at the target, so a print that fails halfway would show
        // as a changed or missing file.
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("dotychczasowy plik");
    }
    {
        // Saving to this file name fails only while this object lives. Its count of one failure
        // proves that the print really reached the save and did not stop earlier.
        const test::FailingSaves full("druk.pdf");
        test::MessageResponder messages;
        messages.expect("brak miejsca na dysku");
        ui::guarded([&] { editor->FilePrint(); })();
        EXPECT_EQ(full.failed(), 1);
    }
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("dotychczasowy plik"));
    earlier.close();

    // The same print now succeeds, because the failing scope has ended, and it replaces the
    // earlier file.
    editor->FilePrint();
    QProcess text;
    // Needs the pdftotext program on the search path. The dash sends the text to standard output,
    // where it can be read without another file.
    text.start("pdftotext", {file, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("tekst do druku")) << printed.toStdString();
    // Both hooks refer to locals of this test, the printer and the file name, so they must be gone
    // before those are destroyed.
    SetCurrentPrinter(previous);
    SetPrinterSetupHandler(previousSetup);
}

TEST_F(EditorTest, ClosingAsksOnlyForAModifiedDocument)
{
    auto editor = open("Wzor.rtf", "tekst");
    const QString file = editor->FileName();
    // The flag is passed by reference and holds the answer afterwards. It is set to true before
    // each call, so a false can only come from the call itself.
    bool canClose = true;
    editor->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose) << "clean: no question";

    editor->Editor->insertPlainText("nowy ");
    struct Case {
        ui::MsgButton answer;
        bool closes;
        QString saved;
    };
    // The order matters. Cancel and No leave the document modified, so the next case is asked
    // again, whereas Yes saves it and has to be last. The text typed at the start makes the file
    // read "nowy tekst".
    const Case cases[] = {{ui::MsgButton::Cancel, false, "tekst"},
        {ui::MsgButton::No, true, "tekst"}, {ui::MsgButton::Yes, true, "nowy tekst"}};
    for (const Case& c : cases) {
        test::MessageResponder messages;
        messages.expect("Zapisać zmiany do " + file + "?", c.answer);
        canClose = true;
        editor->FormCloseQuery(canClose);
        EXPECT_EQ(canClose, c.closes);
        EXPECT_EQ(fileText(file), c.saved);
    }
}

// The menu texts carry the kind of the step they would undo or redo, and end in a bare space when
// there is none. The text goes from abc through abcxy and abcx to x after the cut, and back to
// abcx after the paste.
TEST_F(EditorTest, UndoAndRedoNameTheKindOfChange)
{
    auto editor = open("Wzor.rtf", "abc");
    QTextEdit* e = editor->Editor;
    e->setFocus();
    e->moveCursor(QTextCursor::End);
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij ");
    EXPECT_FALSE(editor->EditUndoItem->isEnabled());
    QTest::keyClicks(e, "xy");
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij wpisane");
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij usunięte");
    select(*editor, "abc");
    editor->EditCutItem->trigger();
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij wycięte");
    // The cut left the caret at the start, so the pasted abc lands in front of the remaining x.
    editor->EditPasteItem->trigger();
    EXPECT_EQ(e->toPlainText(), "abcx");
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij wklejone");
    // Undoing the paste moves its name to the redo item, and the undo item falls back to the step
    // before it, the cut.
    editor->EditUndoItem->trigger();
    EXPECT_EQ(e->toPlainText(), "x");
    EXPECT_EQ(editor->EditRedoItem->text(), "&Ponów wklejone");
    EXPECT_EQ(editor->EditUndoItem->text(), "&Cofnij wycięte");
    editor->EditRedoItem->trigger();
    EXPECT_EQ(e->toPlainText(), "abcx");
    // The redo used up the one undone step, so the item has no kind to name.
    EXPECT_EQ(editor->EditRedoItem->text(), "&Ponów ");
}

TEST_F(EditorTest, FormattingCommands)
{
    auto editor = open("Wzor.rtf", "jeden dwa trzy");
    // charFormat describes the character before the cursor, so the position is set to the end of
    // the word. At its start it would report the space in front.
    const auto formatOf = [&](const QString& word) {
        QTextCursor at(editor->Editor->document());
        at.setPosition(editor->Editor->document()->find(word).selectionEnd());
        return at.charFormat();
    };
    select(*editor, "dwa");
    editor->BoldButton->trigger();
    editor->ItalicButton->trigger();
    editor->UnderlineButton->trigger();
    editor->SuperscriptBtn->trigger();
    EXPECT_TRUE(formatOf("dwa").fontWeight() >= QFont::Bold);
    EXPECT_TRUE(formatOf("dwa").fontItalic());
    EXPECT_TRUE(formatOf("dwa").fontUnderline());
    EXPECT_EQ(formatOf("dwa").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // A second trigger switches the attribute off again and returns the text to the normal
    // baseline.
    editor->SuperscriptBtn->trigger();
    EXPECT_EQ(formatOf("dwa").verticalAlignment(), QTextCharFormat::AlignNormal);
    editor->SubscriptBtn->trigger();
    EXPECT_EQ(formatOf("dwa").verticalAlignment(), QTextCharFormat::AlignSubScript);
    // setChecked does not emit triggered, so the superscript handler does not run here.
    // SubscriptClick, called directly, then meets the superscript button checked and has to decide
    // between the two.
    editor->SuperscriptBtn->setChecked(true);
    editor->SubscriptClick();
    EXPECT_EQ(formatOf("dwa").verticalAlignment(), QTextCharFormat::AlignSuperScript)
        << "superscript wins";
    EXPECT_FALSE(formatOf("jeden").fontWeight() >= QFont::Bold);

    // No selection: the word at the caret.
    QTextCursor caret(editor->Editor->document());
    // Position 2 lies inside "jeden". The size and the colours set from here must cover the whole
    // word, which is why they are read at its end.
    caret.setPosition(2);
    editor->Editor->setTextCursor(caret);
    editor->FontSize->setValue(14);
    EXPECT_EQ(formatOf("jeden").fontPointSize(), 14);
    QAction* maroon = editor->ColorMenu->actions().at(1);
    EXPECT_EQ(maroon->text(), "Maroon");
    maroon->trigger();
    EXPECT_EQ(formatOf("jeden").foreground().color(), QColor(0x80, 0, 0));
    // Sixteen colours and, as the last entry, the automatic one.
    ASSERT_EQ(editor->ColorMenu->actions().size(), 17);
    EXPECT_EQ(editor->ColorMenu->actions().back()->text(), "Automatyczny");
    // Called directly in place of opening the menu. It puts the check mark on the colour found at
    // the caret.
    editor->ColorMenuPopup();
    EXPECT_TRUE(maroon->isChecked());
    editor->ColorMenu->actions().back()->trigger();
    // The automatic colour removes the property instead of storing black, so the text has no
    // colour of its own any more.
    EXPECT_FALSE(formatOf("jeden").hasProperty(QTextFormat::ForegroundBrush));
    editor->BackgroundMenu->actions().at(11)->trigger();
    EXPECT_EQ(formatOf("jeden").background().color(), QColor(0xFF, 0xFF, 0));

    editor->CenterAlign->trigger();
    // The mask keeps only the horizontal part, as the alignment value can carry other flags as
    // well.
    EXPECT_EQ(editor->Editor->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    editor->RightAlign->trigger();
    EXPECT_EQ(editor->Editor->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight);

    // The list, its numbering dialog, and the ruler.
    EXPECT_FALSE(editor->FormatWypunktowanieItem->isEnabled());
    editor->BulletsButton->trigger();
    ASSERT_NE(editor->Editor->textCursor().currentList(), nullptr);
    EXPECT_TRUE(editor->FormatWypunktowanieItem->isEnabled());
    test::ModalDriver modal;
    // The dialog opens on index 0, the style the bullets button gave the list. Index 5 turns into
    // upper-case Roman numerals.
    modal.expect<TfrmDlgEnumFormat>([](TfrmDlgEnumFormat& d) {
        EXPECT_EQ(d.pnlCaption->text(), "WYPUNKTOWANIE");
        EXPECT_EQ(d.Numbering->itemIndex(), 0);
        test::keepScreenshot(&d, "wypunktowanie");
        d.Numbering->setItemIndex(5);
        d.bbnOK->click();
    });
    editor->FormatWypunktowanieItem->trigger();
    EXPECT_EQ(editor->Editor->textCursor().currentList()->format().style(),
        QTextListFormat::ListUpperRoman);
    // The same button takes the paragraph out of its list again, even after the style was changed.
    editor->BulletsButton->trigger();
    EXPECT_EQ(editor->Editor->textCursor().currentList(), nullptr);

    // The first-line marker is dragged to a place on the ruler, while textIndent is relative to
    // the left margin. With the margin at 40 and the marker at 20 the indent is 20 - 40 = -20.
    editor->RulerDrag(TfrmRxRichEditor::Marker::Left, 40);
    editor->RulerDrag(TfrmRxRichEditor::Marker::First, 20);
    QTextBlockFormat block = editor->Editor->textCursor().blockFormat();
    EXPECT_DOUBLE_EQ(block.leftMargin(), 40);
    EXPECT_DOUBLE_EQ(block.textIndent(), -20);
    // A position below zero is held at 0, so the indent becomes 0 - 40 = -40 and not -55.
    editor->RulerDrag(TfrmRxRichEditor::Marker::First, -15);
    EXPECT_DOUBLE_EQ(editor->Editor->textCursor().blockFormat().textIndent(), -40)
        << "the first line never left of 0";
    // A drag far beyond the page stops at its edge and gives a right margin of 0, not a negative
    // one.
    editor->RulerDrag(TfrmRxRichEditor::Marker::Right, 100000);
    EXPECT_DOUBLE_EQ(editor->Editor->textCursor().blockFormat().rightMargin(), 0);
}

// The dialog works in points and the paragraph format in pixels at 96 to the inch, so values grow
// by 4/3 on the way back. The second half calls the dialog functions directly and checks the
// results of OK and Cancel.
TEST_F(EditorTest, ParagraphDialogWritesItsValuesBack)
{
    auto editor = open("Wzor.rtf", "akapit");
    test::ModalDriver modal;
    modal.expect<TfrmDlgParaFormat>([](TfrmDlgParaFormat& d) {
        EXPECT_EQ(d.pnlCaption->text(), "AKAPIT");
        EXPECT_EQ(d.LineSpacing->singleStep(), 5);
        test::keepScreenshot(&d, "akapit");
        d.LeftIndent->setValue(36);
        d.FirstIndent->setValue(-18);
        d.RightIndent->setValue(9);
        // Index 2 stands for centred text, as the check of the alignment below shows.
        d.Alignment->setItemIndex(2);
        d.SpaceBefore->setValue(6);
        d.SpaceAfter->setValue(12);
        d.LineSpacing->setValue(15);
        d.bbnOK->click();
    });
    editor->FormatParaItem->trigger();
    // By the factor 4/3 the indents 36, -18 and 9 become 48, -24 and 12, and the spacing of 6 and
    // 12 becomes 8 and 16.
    const QTextBlockFormat f = editor->Editor->textCursor().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(f.textIndent(), -24);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 12);
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(f.topMargin(), 8);
    EXPECT_DOUBLE_EQ(f.bottomMargin(), 16);
    // A line spacing of 15 points becomes a minimum height of 20, so a taller line can still grow.
    EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_DOUBLE_EQ(f.lineHeight(), 20);

    ParagraphAttributes back;
    modal.expect<TfrmDlgParaFormat>([](TfrmDlgParaFormat& d) {
        EXPECT_EQ(d.LeftIndent->value(), 36);
        d.LineSpacing->setValue(0);
        d.bbnOK->click();
    });
    // The fields may be filled after the expectation is queued, because the dialog opens only in
    // the Execute call. Here the values stay in points, so 36 is shown as 36.
    back.LeftIndent = 36;
    back.LineSpacing = 15;
    back.LineSpacingRule = 3;
    EXPECT_TRUE(ExecuteParaFormatDialog(back));
    // A spacing of 0 set in the dialog also takes the rule from 3 back to 0.
    EXPECT_EQ(back.LineSpacingRule, 0);
    modal.expect<TfrmDlgParaFormat>([](TfrmDlgParaFormat&) { return ui::ModalResult::Cancel; });
    EXPECT_FALSE(ExecuteParaFormatDialog(back));
    modal.expect<TfrmDlgEnumFormat>([](TfrmDlgEnumFormat&) { return ui::ModalResult::Cancel; });
    // Cancelling gives back the index passed in, so a caller can assign the result without testing
    // for a cancel.
    EXPECT_EQ(ExecuteEnumFormatDialog(4), 4);
}

// In "przed {Stale} po" the protected run covers positions 6 to 13, from before the opening brace
// to behind the closing one. Edits inside it or overlapping it are refused, edits at its front
// edge are not, and the attribute can be removed and set again through either menu item.
TEST_F(EditorTest, ProtectedTextRefusesEditsButTheToggle)
{
    // The protect control word marks the characters of its group; the escaped braces are part of
    // the text and protected with it.
    auto editor = open("Wzor.rtf", "przed {\\protect \\{Stale\\}} po");
    QTextEdit* e = editor->Editor;
    EXPECT_TRUE(e->toPlainText() == "przed {Stale} po");
    e->setFocus();
    const auto caretAt = [&](int position) {
        QTextCursor c(e->document());
        c.setPosition(position);
        e->setTextCursor(c);
    };
    // Position 9 is between t and a, so typing and deleting in both directions would touch
    // protected characters.
    caretAt(9);
    QTest::keyClicks(e, "x");
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Delete);
    // Position 13 is just behind the closing brace. Typing there would be outside, but Backspace
    // would remove the brace.
    caretAt(13);
    QTest::keyClick(e, Qt::Key_Backspace);
    // The selection begins in free text and ends in the protected run. Cut and paste must be
    // refused as a whole, not carried out on the free part.
    select(*editor, "d {St");
    editor->EditCutItem->trigger();
    editor->BoldButton->trigger();
    QApplication::clipboard()->setText("Z");
    editor->EditPasteItem->trigger();
    EXPECT_EQ(e->toPlainText(), "przed {Stale} po");
    // Beside it, text may be typed.
    caretAt(6);
    // Position 6 is right before the brace, and what is typed there moves the protected run one
    // place on.
    QTest::keyClicks(e, "!");
    EXPECT_EQ(e->toPlainText(), "przed !{Stale} po");

    // "Tekst &zablokowany" is the visible toggle; the hidden "Tekst
    // c&hroniony" follows the same attribute and toggles it as well.
    EXPECT_FALSE(editor->ProtectedItem->isVisible());
    EXPECT_EQ(editor->ProtectedItem->text(), "Tekst c&hroniony");
    EXPECT_EQ(editor->DisabledItem->text(), "Tekst &zablokowany");
    select(*editor, "{Stale}");
    // Called directly so that both items show the attribute of the new selection before they are
    // read.
    editor->SelectionChange();
    EXPECT_TRUE(editor->DisabledItem->isChecked());
    EXPECT_TRUE(editor->ProtectedItem->isChecked());
    editor->DisabledItem->trigger();
    EXPECT_FALSE(editor->ProtectedItem->isChecked());
    // After the exclamation mark the brace stands at 7, so 9 is now between S and t. The x goes in
    // because the protection has just been removed.
    caretAt(9);
    QTest::keyClicks(e, "x");
    EXPECT_EQ(e->toPlainText(), "przed !{Sxtale} po");
    select(*editor, "ale");
    editor->SelectionChange();
    EXPECT_FALSE(editor->ProtectedItem->isChecked());
    // Protects only "ale", at positions 11 to 14. Position 12 lies between a and l, so the y typed
    // there is refused.
    editor->ProtectedItem->trigger();
    EXPECT_TRUE(editor->DisabledItem->isChecked());
    caretAt(12);
    QTest::keyClicks(e, "y");
    EXPECT_EQ(e->toPlainText(), "przed !{Sxtale} po") << "protected again";

    // Hidden text shows dotted and is kept.
    select(*editor, "po");
    editor->HiddenItem->trigger();
    editor->FileSave();
    QFile file(editor->FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument printed;
    // The hidden "po" does not show up in the text read this way. The space before it was outside
    // the selection and remains.
    rtf::read(file.readAll(), printed);
    EXPECT_EQ(printed.toPlainText(), "przed !{Sxtale} ");
}

// Menu items show the image of their Tag; in the pop-up menu only cut, copy
// and paste do. The placeholders show image 26.
TEST_F(EditorTest, MenuItemsShowTheirImages)
{
    auto editor = open("Wzor.rtf", "tekst");
    for (QAction* item : {editor->FileSaveItem, editor->FilePrintItem, editor->FileExitItem,
             editor->EditUndoItem, editor->EditRedoItem, editor->EditCutItem, editor->EditCopyItem,
             editor->EditPasteItem, editor->EditFindItem, editor->EditReplaceItem,
             editor->InsertObjectItem, editor->InsertBitmapItem, editor->FormatFontItem,
             editor->FormatParaItem, editor->FormatWypunktowanieItem}) {
        // The Tag property is the index of the image, so the expected picture is fetched by the
        // same number the item carries.
        const int tag = item->property("Tag").toInt();
        EXPECT_GE(tag, 0) << item->text().toStdString();
        EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
        // Icons have no comparison of their own, so both are rendered at the same size and
        // compared as images.
        EXPECT_EQ(item->icon().pixmap(16).toImage(),
            TfrmRxRichEditor::MenuImage(tag).pixmap(16).toImage())
            << item->text().toStdString();
    }
    for (QAction* item : {editor->FileSaveAsItem, editor->EditSelectAllItem, editor->HiddenItem})
        EXPECT_TRUE(item->icon().isNull()) << item->text().toStdString();
    QStringList withImages;
    for (QAction* item : editor->EditPopupMenu->actions())
        if (!item->icon().isNull())
            withImages << item->text();
    EXPECT_EQ(withImages, (QStringList{"Wy&tnij", "&Kopiuj", "&Wklej"}));
    for (QMenu* menu : {editor->FieldMenu, editor->PopupFieldMenu}) {
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().front()->icon().pixmap(16).toImage(),
            TfrmRxRichEditor::MenuImage(26).pixmap(16).toImage());
    }
    // The images differ from one another.
    QSet<QByteArray> distinct;
    // Each image is reduced to its raw bytes, copied into the set. Two equal pictures would
    // collapse into one entry and bring the count below twelve.
    for (int tag : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 13, 26}) {
        const QImage image = TfrmRxRichEditor::MenuImage(tag).pixmap(16).toImage();
        distinct.insert(
            QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 12);
    // A negative tag means no image and gives a null icon.
    EXPECT_TRUE(TfrmRxRichEditor::MenuImage(-1).isNull());
}

TEST_F(EditorTest, FindAndReplace)
{
    auto editor = open("Wzor.rtf", "Ala ma kota, ala ma psa");
    EXPECT_TRUE(editor->FindText("ma", false, false));
    EXPECT_EQ(editor->Editor->textCursor().selectedText(), "ma");
    {
        test::MessageResponder messages;
        messages.expect("Tekst \"słonia\" nie znaleziony.");
        // A search without a hit tells the user first and then returns false, so the caller need
        // not show a message.
        EXPECT_FALSE(editor->FindText("słonia", false, false));
    }
    // Searching runs forward from the caret, so it is moved to the start to cover the whole text.
    editor->Editor->moveCursor(QTextCursor::Start);
    // With both options on, only the lower-case "ala" is replaced. The capitalised one at the
    // start differs in case, hence the count of 1.
    EXPECT_EQ(editor->ReplaceAll("ala", "Ola", true, true), 1);
    EXPECT_EQ(editor->Editor->toPlainText(), "Ala ma kota, Ola ma psa");
    test::ModalDriver modal;
    // The find button selects the first "ma", and the replace button exchanges it and goes on to
    // the next. Cancel only closes the dialog and does not take the replacement back.
    modal.expect<TfrmFindDialog>([](TfrmFindDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Zamień");
        d.edtFind->setText("ma");
        d.edtReplace->setText("miała");
        d.btnFind->click();
        d.btnReplace->click();
        return ui::ModalResult::Cancel;
    });
    editor->Editor->moveCursor(QTextCursor::Start);
    editor->EditReplaceItem->trigger();
    EXPECT_EQ(editor->Editor->toPlainText(), "Ala miała kota, Ola ma psa");
    EXPECT_EQ(editor->Editor->textCursor().selectedText(), "ma") << "the next one found";
}

// Follows two pictures from insertion through resizing to the saved file, then checks what the two
// choices of paste special do to the format.
TEST_F(EditorTest, PicturesAndPasteSpecial)
{
    auto editor = open("Wzor.rtf", "ab");
    const QString png = inst.root() + "/obraz.png";
    const QString gif = inst.root() + "/obraz.gif";
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    // The file holds BMP data whatever its name says, so it serves as a picture that the object
    // command must refuse.
    ASSERT_TRUE(image.save(gif, "BMP")) << "a picture that is no PNG or JPEG";
    // Taken in order, one per dialog: the object command refuses the first and accepts the PNG,
    // and the bitmap command accepts the very file that was refused before.
    QStringList answers{gif, png, gif};
    const OpenDialogHandler previous = SetOpenDialogHandler(
        [&answers](const OpenDialogRequest&) { return answers.takeFirst(); });
    QTextCursor caret(editor->Editor->document());
    caret.setPosition(1);
    editor->Editor->setTextCursor(caret);
    {
        test::MessageResponder messages;
        messages.expect("Szablon może zawierać tylko rysunki PNG i JPEG");
        editor->InsertObjectItem->trigger();
    }
    editor->InsertObjectItem->trigger();
    editor->InsertBitmapItem->trigger();
    // The handler refers to the local list of answers, so it is removed as soon as the three
    // dialogs are over.
    SetOpenDialogHandler(previous);
    QStringList kinds;
    // A fragment is a run of one character format, so the loop yields text and pictures as
    // separate entries in document order.
    for (QTextBlock::iterator it = editor->Editor->document()->begin().begin(); !it.atEnd(); ++it)
        kinds.append(it.fragment().charFormat().isImageFormat() ? "obraz" : it.fragment().text());
    EXPECT_EQ(kinds, (QStringList{"a", "obraz", "obraz", "b"}));

    // The picture's size, then the document saved and read back whole.
    select(*editor, QString(QChar::ObjectReplacementCharacter));
    editor->SelectionChange();
    EXPECT_TRUE(editor->EditObjPropsItem->isEnabled());
    test::ModalDriver modal;
    modal.expect<TfrmPictureSize>([](TfrmPictureSize& d) {
        // The dialog starts from the picture's own width of 6 pixels.
        EXPECT_EQ(d.edWidth->value(), 6);
        d.edWidth->setValue(60);
        d.edHeight->setValue(40);
        return ui::ModalResult::OK;
    });
    editor->EditObjPropsItem->trigger();
    editor->FileSave();
    QFile file(editor->FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument back;
    rtf::read(file.readAll(), back);
    QTextCursor at(&back);
    // Position 2 is just behind the first picture, and charFormat looks at the character before
    // the cursor.
    at.setPosition(2);
    ASSERT_TRUE(at.charFormat().isImageFormat());
    EXPECT_DOUBLE_EQ(at.charFormat().toImageFormat().width(), 60);

    // Paste special: RTF keeps its formats, plain text does not.
    auto* data = new QMimeData;
    data->setData("text/rtf", "{\\rtf1 {\\b gruby}}");
    data->setText("gruby");
    QApplication::clipboard()->setMimeData(data);
    editor->Editor->moveCursor(QTextCursor::End);
    // RTF is preselected when the clipboard has it, and the first paste picks plain text instead.
    // The caret stays behind the pasted word, so the second paste follows directly.
    modal.expect<TfrmPasteSpecial>([](TfrmPasteSpecial& d) {
        EXPECT_TRUE(d.rdbRtf->isChecked());
        d.rdbPlain->setChecked(true);
        return ui::ModalResult::OK;
    });
    editor->EditPasteSpecialItem->trigger();
    modal.expect<TfrmPasteSpecial>([](TfrmPasteSpecial& d) {
        EXPECT_TRUE(d.rdbRtf->isChecked());
        return ui::ModalResult::OK;
    });
    editor->EditPasteSpecialItem->trigger();
    const QString text = editor->Editor->toPlainText();
    EXPECT_TRUE(text.endsWith("grubygruby")) << text.toStdString();
    QTextCursor bold(editor->Editor->document());
    // The last ten characters are the two pasted words. Five from the end is the end of the plain
    // one, and the very end belongs to the RTF one.
    bold.setPosition(text.size() - 5);
    EXPECT_FALSE(bold.charFormat().fontWeight() >= QFont::Bold) << "plain text";
    bold.setPosition(text.size());
    EXPECT_TRUE(bold.charFormat().fontWeight() >= QFont::Bold) << "RTF";
}

// ---- the chooser ----

class ChooserTest : public rtftest::DocumentTest {
protected:
    // Removing the root makes the chooser start with no folders, so it has to offer to create
    // them. The mode is a global that an earlier test may have left at another value.
    ChooserTest()
    {
        QDir(TemplatesRoot()).removeRecursively();
        UmowaTemplateMode = 0;
    }
    // Returns the names in the order the list shows them, so comparing them checks the sorting
    // too.
    QStringList listed(const TfrmDlgOpenSzablon& chooser)
    {
        QStringList names;
        for (int i = 0; i < chooser.lbSzablony->count(); ++i)
            names.append(chooser.lbSzablony->item(i)->text());
        return names;
    }
};

TEST_F(ChooserTest, KindsFoldersAndButtons)
{
    test::MessageResponder messages;
    messages.expect("Zostanie utworzony katalog \r\n" + TemplatesRoot());
    // The first kind in Polish order, "Inne dokumenty", gets its folder when shown.
    messages.expect("Zostanie utworzony katalog \r\n" + TemplateFolder("InneDokumenty"));
    // Both messages appear while the form is being created: the root folder first, then the folder
    // of the kind shown first.
    ui::FormPtr<TfrmDlgOpenSzablon> chooser(ui::createForm<TfrmDlgOpenSzablon>(nullptr));
    QStringList kinds;
    for (int i = 0; i < chooser->cbTypSzablonu->count(); ++i)
        kinds.append(chooser->cbTypSzablonu->itemText(i));
    // In Polish order Ś follows S. Sorting by character code would put "Świadectwo pracy" at the
    // end, after Z.
    EXPECT_EQ(kinds,
        (QStringList{"Inne dokumenty", "Rozwiązanie umowy o pracę", "Świadectwo pracy",
            "Umowa na zastępstwo", "Umowa o pracę", "Umowy o dzieło", "Umowy zlecenie",
            "Wypowiedzenie warunków umowy", "Zaświadzenie o wynagrodzeniu"}));
    chooser->FormActivate();
    // The folder is empty, so a template can be added but there is nothing to delete or choose.
    EXPECT_TRUE(chooser->btnDodaj->isEnabled());
    EXPECT_FALSE(chooser->btnUsun->isEnabled());
    EXPECT_FALSE(chooser->btnWybierz->isEnabled());
    EXPECT_EQ(messages.pending(), 0);

    struct Case {
        QString kind;
        const TfrmRepRtfRepClass* reportClass;
        int mode;
    };
    // The mode is 2 for specific work and 1 for commissions. The third case follows a mode of 1,
    // so it shows that a kind without a mode of its own sets it back to 0.
    const Case cases[] = {{"Umowy o dzieło", &TfrmRepDzielo::Class, 2},
        {"Umowy zlecenie", &TfrmRepUmowaZlec::Class, 1},
        {"Zaświadzenie o wynagrodzeniu", &TfrmRepZaswiadczenieOWynagrodzeniu::Class, 0}};
    for (const Case& c : cases) {
        test::MessageResponder created;
        created.expect("Zostanie utworzony katalog \r\n");
        // Changing the text runs the chooser's own change handler, which asks to create the
        // missing folder and sets the class, the folder and the mode.
        chooser->cbTypSzablonu->setCurrentText(c.kind);
        EXPECT_EQ(chooser->KindClass, c.reportClass);
        EXPECT_EQ(UmowaTemplateMode, c.mode);
        EXPECT_EQ(chooser->KindFolder, c.reportClass->GetTemplateDir());
    }
    writeTemplate(TfrmRepZaswiadczenieOWynagrodzeniu::Class, "B.rtf", "b");
    writeTemplate(TfrmRepZaswiadczenieOWynagrodzeniu::Class, "a.RTF", "a");
    // The files were written behind the chooser's back, so the list is refilled by hand. a.RTF
    // comes before B.rtf only if case is ignored, and the upper-case extension counts as a
    // template too.
    chooser->cbTypSzablonuChange();
    EXPECT_EQ(listed(*chooser), (QStringList{"a.RTF", "B.rtf"}));
    EXPECT_TRUE(chooser->btnUsun->isEnabled());
    EXPECT_TRUE(chooser->btnWybierz->isEnabled());
    EXPECT_EQ(chooser->lbSzablony->currentRow(), 0);
    test::keepScreenshot(chooser.get(), "wybor-szablonu");

    // Deleting asks; No keeps the file.
    chooser->lbSzablony->setCurrentRow(1);
    {
        test::MessageResponder asked;
        asked.expect("Czy na pewno chcesz skasować szablon B.rtf?", ui::MsgButton::No);
        chooser->btnUsun->click();
    }
    EXPECT_EQ(listed(*chooser).size(), 2);
    {
        test::MessageResponder asked;
        asked.expect("Czy na pewno chcesz skasować szablon B.rtf?", ui::MsgButton::Yes);
        chooser->btnUsun->click();
    }
    EXPECT_EQ(listed(*chooser), QStringList{"a.RTF"});

    chooser->btnZamknij->click();
    EXPECT_EQ(UmowaTemplateMode, 0);
    EXPECT_EQ(chooser->modalResult(), ui::ModalResult::Cancel);
}

TEST_F(ChooserTest, AddProposesNamesAndOpensTheEditor)
{
    // These folders are made in advance so that no question about creating them comes up: one is
    // shown when the form opens, the other is chosen next.
    QDir().mkpath(TemplateFolder("InneDokumenty"));
    QDir().mkpath(TemplateFolder("Dzielo"));
    ui::FormPtr<TfrmDlgOpenSzablon> chooser(ui::createForm<TfrmDlgOpenSzablon>(nullptr));
    chooser->cbTypSzablonu->setCurrentText("Umowy o dzieło");
    test::ModalDriver modal;
    const auto add = [&](const QString& expected, const QString& name) {
        // The expectation runs after this lambda has returned, when its reference parameters may
        // be gone, so the strings are captured by value.
        modal.expect<TfrmInputQuery>([=](TfrmInputQuery& q) {
            EXPECT_EQ(q.windowTitle(), "Szablony");
            EXPECT_EQ(q.lblPrompt->text(), "Podaj nazwę tworzonego szablonu");
            EXPECT_EQ(q.edtValue->text(), expected);
            q.edtValue->setText(name);
            q.btnOK->click();
        });
    };
    // "Podstawowy" is proposed while the kind has no template yet, and "Dodatkowy" once it has
    // one.
    add("Podstawowy", "Podstawowy");
    modal.expect<TfrmRxRichEditor>([](TfrmRxRichEditor& e) {
        EXPECT_EQ(UmowaTemplateMode, 2);
        EXPECT_TRUE(e.Editor->toPlainText().contains("{NumerUmowy}"));
        EXPECT_EQ(e.FieldMenu->actions().front()->text(), "Zleceniodawca");
        // The editor is left without saving, yet the template appears in the list, because opening
        // a new name has already created its file.
        e.FileExitItem->trigger();
    });
    chooser->btnDodaj->click();
    EXPECT_EQ(listed(*chooser), QStringList{"Podstawowy.rtf"});
    EXPECT_EQ(chooser->lbSzablony->currentItem()->text(), "Podstawowy.rtf");

    add("Dodatkowy", "Drugi.RTF");
    modal.expect<TfrmRxRichEditor>([](TfrmRxRichEditor& e) {
        e.Editor->moveCursor(QTextCursor::End);
        e.Editor->insertPlainText("dopisek");
        // Saved before leaving, so closing asks nothing and the added word can be looked for when
        // the template is opened again.
        e.FileSaveItem->trigger();
        e.FileExitItem->trigger();
    });
    chooser->btnDodaj->click();
    EXPECT_EQ(listed(*chooser), (QStringList{"Drugi.RTF", "Podstawowy.rtf"}));
    // The new template becomes the current one, wherever the sorting puts it.
    EXPECT_EQ(chooser->lbSzablony->currentItem()->text(), "Drugi.RTF");

    // With the extension added the name is Drugi.rtf, which counts as taken by Drugi.RTF: the
    // comparison ignores case.
    add("Dodatkowy", "Drugi");
    {
        test::MessageResponder messages;
        messages.expect("Szablon o podanej nazwie już istnieje");
        chooser->btnDodaj->click();
    }
    add("Dodatkowy", "");
    {
        test::MessageResponder messages;
        messages.expect("Musisz podać nazwę nowego szablonu");
        chooser->btnDodaj->click();
    }
    // Cancelling the name ends the command quietly, with no message, no file and no editor.
    modal.expect<TfrmInputQuery>([](TfrmInputQuery& q) { q.btnAnuluj->click(); });
    chooser->btnDodaj->click();
    EXPECT_EQ(listed(*chooser).size(), 2);

    // "&Wybierz" opens the chosen one; a file that is no RTF is told about.
    chooser->lbSzablony->setCurrentRow(0);
    modal.expect<TfrmRxRichEditor>([](TfrmRxRichEditor& e) {
        EXPECT_TRUE(e.Editor->toPlainText().contains("dopisek"));
        e.close();
    });
    chooser->btnWybierz->click();
    QFile bad(TemplateFolder("Dzielo") + "Zly.rtf");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("to nie jest RTF");
    bad.close();
    chooser->cbTypSzablonuChange();
    // Zly.rtf sorts behind Drugi.RTF and Podstawowy.rtf, so it is row 2. The choice stays on it
    // for the second refusal below.
    chooser->lbSzablony->setCurrentRow(2);
    test::MessageResponder messages;
    messages.expect("Plik nie jest dokumentem RTF.");
    chooser->btnWybierz->click();
    EXPECT_EQ(modal.pending(), 0);

    // A template cut short is refused, naming it, and opens no editor.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Begins as valid RTF but ends inside a word with both groups still open, so the header alone
    // does not make it acceptable.
    bad.write("{\\rtf1\\ansi {\\b Umo");
    bad.close();
    messages.expect(QStringLiteral("jest niekompletny: plik urywa się"));
    chooser->btnWybierz->click();
    EXPECT_EQ(messages.pending(), 0);
    // The message just shown is the last one in the responder's record.
    EXPECT_TRUE(messages.shown().back().text.contains(QStringLiteral("Zly.rtf")))
        << messages.shown().back().text.toStdString();
    EXPECT_EQ(modal.pending(), 0);
}

// The editor's help topic follows the kind: F1 in the editor reaches the
// chooser's owner with 149, 150 for commission contracts, 151 for contracts
// for specific work.
TEST_F(ChooserTest, EditorHelpTopicFollowsTheKind)
{
    // The folders of the kinds used here, and of the one shown first, are made beforehand to keep
    // the creation messages away.
    for (const char* folder : {"InneDokumenty", "Dzielo", "Zlecenie", "Umowy"})
        QDir().mkpath(TemplateFolder(folder));
    ui::FormPtr<TfrmDlgOpenSzablon> chooser(ui::createForm<TfrmDlgOpenSzablon>(nullptr));
    QSignalSpy asked(chooser.get(), &TfrmDlgOpenSzablon::helpRequested);
    struct Case {
        QString kind;
        int context;
    };
    const Case cases[] = {{"Umowy o dzieło", 151}, {"Umowy zlecenie", 150}, {"Umowa o pracę", 149}};
    for (const Case& c : cases) {
        chooser->cbTypSzablonu->setCurrentText(c.kind);
        ASSERT_TRUE(chooser->KindValid) << c.kind.toStdString();
        // Written into the folder of the class the chooser has just selected, so the refill below
        // finds it as the only template.
        writeTemplate(*chooser->KindClass, "Wzor.rtf", "tekst");
        chooser->cbTypSzablonuChange();
        chooser->lbSzablony->setCurrentRow(0);
        test::ModalDriver modal;
        modal.expect<TfrmRxRichEditor>([&](TfrmRxRichEditor& e) {
            EXPECT_EQ(e.HelpContext, c.context) << c.kind.toStdString();
            auto* help = e.findChild<QShortcut*>();
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->key(), QKeySequence(Qt::Key_F1));
            // The shortcut's signal is emitted directly, so the test does not depend on which
            // window has the keyboard focus.
            emit help->activated();
            e.close();
        });
        chooser->btnWybierz->click();
        EXPECT_EQ(modal.pending(), 0);
        // takeFirst below empties the spy in each round, so exactly one request is expected every
        // time.
        ASSERT_EQ(asked.size(), 1) << c.kind.toStdString();
        EXPECT_EQ(asked.takeFirst().at(0).toInt(), c.context);
    }
}

} // namespace
