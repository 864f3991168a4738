/*
 * Runs data-bound controls in a real window against an in-memory table and checks both directions
 * of their link to a field. The table changes by scroll, edit, cancel or close and the controls
 * must follow; then keys and clicks change a control and the test reads the field back. Typed text
 * stays pending in the control until the focus leaves it or the dataset posts or scrolls, while
 * check boxes, radio buttons and combos write at once. Tests that expect a refusal set up a
 * message responder before the step that fails, since the message comes up inside that step.
 */
#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/numericedit.h"
#include "tests/platform/ui/persons.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class DbControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = new QVBoxLayout(&window);
        other = add(new QLineEdit);
    }
    // The layout hands the control to the window as its parent, and the window deletes it; tests
    // therefore create controls with a bare new and never delete them.
    template <class C> C* add(C* control)
    {
        layout->addWidget(control);
        return control;
    }
    template <class C> C* bound(C* control, const char* field)
    {
        add(control);
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
        return control;
    }
    // A widget gets the focus only in the active window, so without the activation setFocus()
    // would not take effect at once and leave() would trigger no write.
    void showWindow()
    {
        window.show();
        QApplication::setActiveWindow(&window);
    }
    db::Field& field(const char* name) { return persons->fieldByName(QString::fromLatin1(name)); }
    // Moves the focus to the unbound line edit, which makes the control under test write its
    // pending text or report why it cannot.
    void leave() { other->setFocus(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // window with its controls goes before the source, and the source before the dataset.
    std::unique_ptr<db::MemoryDataset> persons = uitest::makePersons();
    db::DataSource source{persons.get()};
    QWidget window;
    QVBoxLayout* layout;
    QLineEdit* other;
};

TEST_F(DbControls, EditShowsTheFieldOnEveryScrollAndChange)
{
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    auto* label = bound(new ui::DbText, "ImiePierwsze");
    EXPECT_EQ(edit->text(), QStringLiteral("KOWALSKI"));
    EXPECT_EQ(edit->maxLength(), 20) << "a text field's size";
    EXPECT_EQ(label->text(), QStringLiteral("Jan"));
    persons->next();
    EXPECT_EQ(edit->text(), QStringLiteral("NOWAK"));
    EXPECT_EQ(label->text(), QStringLiteral("Anna"));
    persons->edit();
    field("Nazwisko").setAsString(QStringLiteral("NOWAKOWA"));
    EXPECT_EQ(edit->text(), QStringLiteral("NOWAKOWA"));
    persons->cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("NOWAK"));
    persons->close();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(label->text(), QString());
    EXPECT_TRUE(edit->isReadOnly()) << "a closed dataset";
}

// A stored text longer than its edit shows its start, on every row: the end
// alone (", ul. Ulica 1") would hide what the field holds.
TEST_F(DbControls, ALongStoredTextShowsItsStart)
{
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    // Both surnames have 19 characters, so they fit the field's 20 and are stored whole; only the
    // 40 pixels of width hide their end.
    edit->setFixedWidth(40);
    showWindow();
    for (const char* surname : {"KOWALSKA-NOWAKOWSKA", "WIŚNIEWSKA-KOWALSKA"}) {
        persons->edit();
        field("Nazwisko").setAsString(QString::fromUtf8(surname));
        persons->post();
        EXPECT_EQ(edit->text(), QString::fromUtf8(surname));
        EXPECT_EQ(edit->cursorPosition(), 0) << surname;
    }
}

TEST_F(DbControls, TypingEntersEditStateAndLeavingWritesTheField)
{
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    showWindow();
    edit->setFocus();
    // Drops any selection and puts the cursor behind KOWALSKI; otherwise the keys could replace
    // the surname or land in front of it.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("-NOWAK"));
    // The first key opens the edit without a call to edit(). That change of state must not reload
    // the text from the field, or the key would be lost.
    EXPECT_EQ(persons->state(), db::DatasetState::Edit);
    EXPECT_EQ(edit->text(), QStringLiteral("KOWALSKI-NOWAK")) << "the typed text is kept";
    EXPECT_EQ(field("Nazwisko").asString(), QStringLiteral("KOWALSKI")) << "pending until commit";
    leave();
    EXPECT_EQ(field("Nazwisko").asString(), QStringLiteral("KOWALSKI-NOWAK"));
    persons->post();
    persons->first();
    EXPECT_EQ(field("Nazwisko").asString(), QStringLiteral("KOWALSKI-NOWAK"));
}

// The focus stays in the edit throughout, so post() and next() have to fetch the pending text
// themselves before they store or leave the row.
TEST_F(DbControls, PostAndScrollTakeThePendingTextOfTheFocusedControl)
{
    auto* edit = bound(new ui::DbEdit, "ImiePierwsze");
    showWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Janina"));
    persons->post();
    EXPECT_EQ(field("ImiePierwsze").asString(), QStringLiteral("Janina"));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Joanna"));
    persons->next();
    persons->first();
    EXPECT_EQ(field("ImiePierwsze").asString(), QStringLiteral("Joanna"));
    EXPECT_EQ(edit->text(), QStringLiteral("Joanna"));

    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Jadwiga"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("Joanna")) << "Escape brings back the field";
    persons->cancel();
}

TEST_F(DbControls, ReadOnlyDatasetOrControlRefusesChanges)
{
    db::MemoryDataset readOnly;
    readOnly.setReadOnly(true);
    readOnly.loadFromDataset(*persons);
    source.setDataset(&readOnly);
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    auto* check = bound(new ui::DbCheckBox(QStringLiteral("Pracownik Etatowy")), "Etat");
    auto* memo = bound(new ui::DbMemo, "Uwagi");
    auto* date = bound(new ui::DbDateEdit, "DataUrodzenia");
    auto* number = bound(new ui::DbNumericEdit, "StawkaGodz");
    showWindow();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(date->isReadOnly());
    EXPECT_TRUE(number->isReadOnly());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(edit->text(), QStringLiteral("KOWALSKI"));
    check->click();
    EXPECT_TRUE(check->isChecked()) << "the click does not take";
    EXPECT_EQ(readOnly.state(), db::DatasetState::Browse);

    // The binding survives a change of dataset: the controls find their fields again and become
    // writable. This also detaches the source from readOnly, a local that is gone before the
    // fixture's controls are.
    source.setDataset(persons.get());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("KOWALSKI"));
    // Now the dataset is writable and the control's own flag is on; either one alone is enough to
    // refuse a change.
    edit->setReadOnly(true);
    EXPECT_TRUE(edit->isReadOnly());
    check->setReadOnly(true);
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(persons->state(), db::DatasetState::Browse);
}

TEST_F(DbControls, FieldMaskRefusesABrokenTextAndKeepsTheFocus)
{
    field("KodPocztowy").setEditMask(QStringLiteral("00-000;1;_"));
    auto* edit = bound(new ui::DbEdit, "KodPocztowy");
    showWindow();
    EXPECT_EQ(edit->displayText(), QStringLiteral("02-495"));
    edit->setFocus();
    edit->setCursorPosition(0);
    // Typed from position 0 over 02-495: 1 and 2 replace the first two digits, the dash is passed,
    // 3 replaces 4, which gives 12-395 with the cursor at 4. Delete then blanks the 9 and leaves a
    // gap.
    QTest::keyClicks(edit, QStringLiteral("12-3"));
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->displayText(), QStringLiteral("12-3_5"));
    {
        test::MessageResponder boxes;
        boxes.expect(ui::MaskEdit::invalidInputText());
        // The text has a gap, so leaving reports it and writes nothing; the responder must already
        // wait for the message at this point.
        leave();
    }
    EXPECT_EQ(field("KodPocztowy").asString(), QStringLiteral("02-495"));
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    // Position 4 is the gap; a 4 there completes 12-345, and the same leave() now writes it.
    edit->setCursorPosition(4);
    QTest::keyClicks(edit, QStringLiteral("4"));
    leave();
    EXPECT_EQ(field("KodPocztowy").asString(), QStringLiteral("12-345"));
}

TEST_F(DbControls, ErrorOfTheFieldIsReportedAndTheTextStaysPending)
{
    // Inside onValidate the field already reads as the new value, here X with 1 character, which
    // is below 2. Throwing keeps the old value in the field.
    field("Nazwisko").onValidate = [](db::Field& f) {
        if (f.asString().size() < 2)
            throw sys::Error(QStringLiteral("Nazwisko jest za krótkie"));
    };
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    showWindow();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("X"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nazwisko jest za krótkie"));
        // Here the error rises during a focus change and is shown as a message; the direct post()
        // further down passes it on to its caller instead.
        leave();
    }
    EXPECT_EQ(field("Nazwisko").asString(), QStringLiteral("KOWALSKI"));
    EXPECT_EQ(edit->text(), QStringLiteral("X"));
    EXPECT_TRUE(edit->link().isModified());
    EXPECT_THROW(persons->post(), sys::Error) << "the post stops on the pending text";
    EXPECT_EQ(persons->state(), db::DatasetState::Edit);
    persons->cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("KOWALSKI"));
}

TEST_F(DbControls, CheckBoxComboAndRadioGroupWriteTheirChoiceAtOnce)
{
    auto* etat = bound(new ui::DbCheckBox(QStringLiteral("Pracownik Etatowy")), "Etat");
    auto* kobieta = bound(new ui::DbCheckBox(QStringLiteral("Kobieta")), "Plec");
    // The list is parted by a semicolon; a click that checks the box writes its first value, K.
    kobieta->setValueChecked(QStringLiteral("K;k"));
    kobieta->setValueUnchecked(QStringLiteral("M"));
    auto* combo = add(new ui::DbComboBox);
    // Items and values pair up by position: index 1 shows Kobieta and stands for K. Both are set
    // before the field is bound, and the first row's M then finds its item at index 0.
    combo->setItems({QStringLiteral("Mężczyzna"), QStringLiteral("Kobieta")});
    combo->setValues({QStringLiteral("M"), QStringLiteral("K")});
    combo->setDataSource(&source);
    combo->setDataField(QStringLiteral("Plec"));
    auto* radio = add(new ui::DbRadioGroup(QStringLiteral(" Płeć  ")));
    radio->setItems({QStringLiteral("Mężczyzna"), QStringLiteral("Kobieta")});
    radio->setValues({QStringLiteral("M"), QStringLiteral("K")});
    radio->setDataSource(&source);
    radio->setDataField(QStringLiteral("Plec"));
    showWindow();

    EXPECT_TRUE(etat->isChecked());
    EXPECT_FALSE(kobieta->isChecked());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(radio->itemIndex(), 0);
    persons->next();
    EXPECT_FALSE(etat->isChecked());

    etat->click();
    EXPECT_EQ(persons->state(), db::DatasetState::Edit);
    EXPECT_TRUE(field("Etat").asBoolean());

    kobieta->click();
    EXPECT_EQ(field("Plec").asString(), QStringLiteral("K"));
    EXPECT_EQ(combo->currentIndex(), 1) << "every control on the field follows";
    EXPECT_EQ(radio->itemIndex(), 1);

    radio->button(0)->click();
    EXPECT_EQ(field("Plec").asString(), QStringLiteral("M"));
    EXPECT_FALSE(kobieta->isChecked());

    combo->setCurrentIndex(1);
    // setCurrentIndex() from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it to stand for a pick from the list.
    emit combo->activated(1);
    EXPECT_EQ(field("Plec").asString(), QStringLiteral("K"));

    persons->edit();
    field("Plec").setAsString(QStringLiteral("X"));
    EXPECT_EQ(radio->itemIndex(), -1) << "a value of no item checks no button";
    EXPECT_EQ(combo->currentIndex(), -1);
    persons->cancel();
}

// A text field of width n takes at most n characters at the keyboard, in an
// edit and in a drop-down a user may type into: nothing typed is cut at
// posting without a word.
TEST_F(DbControls, TypingStopsAtTheWidthOfATextField)
{
    auto* edit = bound(new ui::DbEdit, "Nazwisko");
    auto* combo = add(new ui::DbComboBox);
    combo->setStyle(ui::DbComboBox::Style::DropDown);
    combo->setItems({QStringLiteral("KOWALSKI")});
    combo->setDataSource(&source);
    combo->setDataField(QStringLiteral("Nazwisko"));
    showWindow();
    const int width = field("Nazwisko").size();
    ASSERT_GT(width, 0);
    // With a field of 20 characters, 30 are typed and 20 must remain.
    const QString typed(width + 10, QLatin1Char('A'));
    for (QLineEdit* line : {static_cast<QLineEdit*>(edit), combo->lineEdit()}) {
        line->setFocus();
        // Typing replaces the old text; left unselected, that text would take up part of the width
        // and fewer typed letters would fit.
        line->selectAll();
        test::typeText(line, typed);
        EXPECT_EQ(line->text(), typed.left(width)) << line->metaObject()->className();
        leave();
        EXPECT_EQ(field("Nazwisko").asString(), typed.left(width));
        persons->cancel();
    }
}

TEST_F(DbControls, LookupComboShowsTheListTextAndWritesTheKey)
{
    auto departments = uitest::makeDepartments();
    // A second source feeds the drop-down, with Id as key and NazwaGrupy as text, while the
    // fixture's source supplies Dzial, the key to be found among them.
    db::DataSource list(departments.get());
    auto* combo = add(new ui::DbLookupComboBox);
    combo->setListSource(&list);
    combo->setKeyField(QStringLiteral("Id"));
    combo->setListField(QStringLiteral("NazwaGrupy"));
    combo->setDataSource(&source);
    combo->setDataField(QStringLiteral("Dzial"));
    showWindow();
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Administracja"));
    persons->next();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Produkcja"));
    EXPECT_EQ(departments->recNo(), 1) << "reading the list does not move its cursor";

    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(field("Dzial").asInteger(), 3);
    persons->post();

    // The last department is the one the current person was just given, so its new name must show
    // both in the list and as the combo's text.
    departments->last();
    departments->edit();
    departments->fieldByName(QStringLiteral("NazwaGrupy")).setAsString(QStringLiteral("Kadry"));
    departments->post();
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Kadry"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Kadry"));

    persons->edit();
    field("Dzial").setAsInteger(99);
    EXPECT_EQ(combo->currentIndex(), -1) << "a key of no row shows nothing";
    persons->cancel();
}

TEST_F(DbControls, DateEditAllowsEmptyAndRefusesNoDates)
{
    auto* date = bound(new ui::DbDateEdit, "DataUrodzenia");
    showWindow();
    EXPECT_EQ(date->editor()->displayText(), QStringLiteral("17-05-1970"));
    persons->last();
    EXPECT_TRUE(date->isEmpty());
    EXPECT_EQ(date->editor()->displayText(), QStringLiteral("__-__-____"));

    date->setFocus();
    date->editor()->setCursorPosition(0);
    // Eight digits suffice, as the mask supplies the dashes: 31022023 becomes 31-02-2023, a full
    // text but no day of the calendar.
    QTest::keyClicks(date->editor(), QStringLiteral("31022023"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("'31-02-2023' nie jest poprawną datą"));
        leave();
    }
    EXPECT_TRUE(field("DataUrodzenia").isNull());
    QApplication::processEvents();
    // The refused text is still there, so 28 over the day is enough to make 28-02-2023.
    date->editor()->setCursorPosition(0);
    QTest::keyClicks(date->editor(), QStringLiteral("28"));
    leave();
    EXPECT_EQ(field("DataUrodzenia").asDate(), QDate(2023, 2, 28));

    date->setFocus();
    date->editor()->selectAll();
    QTest::keyClick(date->editor(), Qt::Key_Delete);
    leave();
    EXPECT_TRUE(field("DataUrodzenia").isNull()) << "an empty date clears the field";
    persons->cancel();
}

// A click past what is typed, as a user clicks into an empty date anywhere,
// puts the cursor in the first empty place, so the date typed next is kept;
// a whole date keeps the cursor where the click fell.
TEST_F(DbControls, AClickIntoADateGoesToItsFirstEmptyPlace)
{
    auto* date = bound(new ui::DbDateEdit, "DataUrodzenia");
    showWindow();
    persons->last();
    ui::MaskEdit* edit = date->editor();
    const QPoint right(edit->width() - 3, edit->height() / 2);
    // A cursor of -1 stands for the place where the click fell. For 12 the expected place is 3,
    // not 2, because position 2 holds the dash.
    const struct {
        const char* shown;
        int cursor;
    } cases[] = {{"", 0}, {"12", 3}, {"12-03-2019", -1}};
    for (const auto& c : cases) {
        edit->setText(QLatin1String(c.shown));
        QTest::mouseClick(edit, Qt::LeftButton, {}, right);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->cursorPosition(), c.cursor < 0 ? edit->cursorPositionAt(right) : c.cursor)
            << c.shown;
    }
    edit->setText(QString());
    QTest::mouseClick(edit, Qt::LeftButton, {}, right);
    QTest::keyClicks(edit, QStringLiteral("01032019"));
    leave();
    EXPECT_EQ(field("DataUrodzenia").asDate(), QDate(2019, 3, 1));
    persons->cancel();
}

// A dialog that opens with the focus in a cleared date (the new payroll
// list's "Data wystawienia") takes the date typed without a click.
TEST_F(DbControls, ADateFocusedWithoutAClickTakesTheTypedDate)
{
    auto* date = add(new ui::DateEdit);
    showWindow();
    for (const Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::ActiveWindowFocusReason}) {
        // Filling and clearing leaves an empty edit that has held a date, so a cursor left over
        // from the old text would show up here.
        date->setDate(QDate(2019, 1, 1));
        date->clear();
        // In the second round the date still has the focus, and setFocus() would then do nothing;
        // leaving first makes it a real change.
        leave();
        date->setFocus(reason);
        ASSERT_TRUE(date->editor()->hasFocus());
        QTest::keyClicks(date->editor(), QStringLiteral("29032019"));
        EXPECT_EQ(date->date(), QDate(2019, 3, 29)) << reason;
    }
}

TEST_F(DbControls, NumericEditReadsPolishNumbersAndRefusesFractionsOfIntegers)
{
    auto* rate = bound(new ui::DbNumericEdit, "StawkaGodz");
    auto* department = bound(new ui::DbNumericEdit, "Dzial");
    showWindow();
    rate->setFocus();
    QTest::keyClicks(rate, QStringLiteral("1 234,5x"));
    EXPECT_EQ(rate->text(), QStringLiteral("1 234,5")) << "no letters";
    leave();
    // Raw currency counts ten-thousandths: 1234,5 times 10000 is 12345000.
    EXPECT_EQ(field("StawkaGodz").asCurrency(), sys::Currency::fromRaw(12345000));

    department->setFocus();
    department->selectAll();
    QTest::keyClicks(department, QStringLiteral("2,5"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("'2,5' nie jest poprawną liczbą całkowitą"));
        leave();
    }
    EXPECT_EQ(field("Dzial").asInteger(), 1);
    QApplication::processEvents();
    department->selectAll();
    QTest::keyClicks(department, QStringLiteral("2"));
    leave();
    EXPECT_EQ(field("Dzial").asInteger(), 2);

    rate->setFocus();
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Delete);
    leave();
    EXPECT_TRUE(field("StawkaGodz").isNull());
    persons->cancel();
}

TEST_F(DbControls, LiveNumericEditWritesEveryNumberAsTypedAndEscapeRestores)
{
    // Posts 12,5 first, so that Escape has a known stored value to go back to.
    persons->edit();
    field("StawkaGodz").setAsCurrency(sys::Currency::fromRaw(125000));
    persons->post();
    auto* rate = bound(new ui::DbNumericEdit, "StawkaGodz");
    rate->setLive(true);
    QList<qint64> written;
    // Each signal records what the field holds at that moment, so the list also proves that the
    // field is written before the signal is sent.
    QObject::connect(rate, &ui::DbNumericEdit::typed,
        [&] { written << field("StawkaGodz").asCurrency().raw(); });
    showWindow();
    rate->setFocus();
    rate->selectAll();
    // Three keys give 3, 30 and 30 again, as the comma adds nothing: 30000, 300000, 300000. The 1
    // typed in front makes 130, or 1300000.
    QTest::keyClicks(rate, QStringLiteral("30,"));
    EXPECT_EQ(rate->text(), QStringLiteral("30,")) << "not shown again while typed";
    rate->home(false);
    QTest::keyClicks(rate, QStringLiteral("1"));
    EXPECT_EQ(rate->text(), QStringLiteral("130,"));
    EXPECT_EQ(rate->cursorPosition(), 1) << "the cursor stays where the user typed";
    EXPECT_EQ(written, (QList<qint64>{30000, 300000, 300000, 1300000}));

    rate->selectAll();
    // A lone minus replaces the text but is no number: the field keeps 130 and no signal comes.
    // With the 5 it becomes -5, the fifth entry.
    QTest::keyClicks(rate, QStringLiteral("-"));
    EXPECT_EQ(field("StawkaGodz").asCurrency().raw(), 1300000) << "no number yet";
    QTest::keyClicks(rate, QStringLiteral("5"));
    EXPECT_EQ(field("StawkaGodz").asCurrency().raw(), -50000);
    EXPECT_EQ(written.size(), 5);

    // Escape has to write the old value back into the field, and it signals this like a typed
    // number, because the typed ones are already written.
    QTest::keyClick(rate, Qt::Key_Escape);
    EXPECT_EQ(field("StawkaGodz").asCurrency().raw(), 125000) << "the value before the typing";
    EXPECT_EQ(rate->text(), QStringLiteral("12,5"));
    EXPECT_EQ(written.last(), 125000);
    // The next key replaces the restored 12,5 instead of joining it: 7 alone gives 70000.
    QTest::keyClicks(rate, QStringLiteral("7"));
    leave();
    EXPECT_EQ(field("StawkaGodz").asCurrency().raw(), 70000);
    persons->cancel();
}

TEST_F(DbControls, MemoKeepsLinesAndWritesOnLeaving)
{
    auto* memo = bound(new ui::DbMemo, "Uwagi");
    showWindow();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("pierwsza"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("druga"));
    EXPECT_EQ(persons->state(), db::DatasetState::Edit);
    leave();
    EXPECT_EQ(field("Uwagi").asString(), QStringLiteral("pierwsza\ndruga"));
    persons->post();
    // The second person has no text in Uwagi, so the lines of the first must not stay in the memo.
    persons->next();
    EXPECT_EQ(memo->toPlainText(), QString());
}

} // namespace
