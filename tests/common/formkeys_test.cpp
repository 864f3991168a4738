/*
 * Tests the keyboard handling that a whole form shares: Enter and the arrows move between fields,
 * F12 jumps to the grid, and Escape goes to the cancel button and back. The test form holds one
 * control of each kind that matters and passes its keys to HandleFormKeyDown(), together with a
 * pointer in which the handler remembers the field to return to. Some tests press keys and look at
 * which control then has the focus; others call the handler directly and check its result and what
 * became of the key.
 */
#include "common/msgbox.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dblookupcombo.h"
#include "tests/support/ui_seams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The comma expression runs installUiSeams() while the static objects are initialised, before the
// tests here make a form. The constant is there only to carry that call.
const bool seamsInstalled = (test::installUiSeams(), true);

// A form with one control of each kind the key handler tells apart, in tab order.
class TfrmKeys : public ui::Form {
public:
    explicit TfrmKeys(bool withButtons = true)
    {
        auto* layout = new QVBoxLayout(this);
        // The controls are created in the order they are laid out, and Qt's default tab order is
        // the order of creation. The names are what byName() looks up and focused() returns.
        const auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
        };
        add(edtFirst = new QLineEdit(this), "edtFirst");
        add(edtSecond = new QLineEdit(this), "edtSecond");
        add(cbxKind = new QComboBox(this), "cbxKind");
        cbxKind->addItems({QStringLiteral("Etat"), QStringLiteral("Zlecenie")});
        add(dblLookup = new ui::DbLookupComboBox(this), "dblLookup");
        dblLookup->addItems({QStringLiteral("Bank A"), QStringLiteral("Bank B")});
        add(memNotes = new QPlainTextEdit(this), "memNotes");
        add(dtpData = new ui::DateEdit(this), "dtpData");
        add(grdLista = new QTableView(this), "grdLista");
        grdLista->setModel(new QStandardItemModel(3, 2, grdLista));
        if (withButtons) {
            add(btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::Yes),
                "btnOK");
            add(btnAnuluj
                = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel),
                "btnAnuluj");
        }
        setKeyPreview(true);
        // key is a reference: the handler sets it to 0 when it has used the key up, and then the
        // control does not get it.
        onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
            HandleFormKeyDown(*this, key, shift, EscControl);
        };
    }

    QLineEdit* edtFirst;
    QLineEdit* edtSecond;
    QComboBox* cbxKind;
    ui::DbLookupComboBox* dblLookup;
    QPlainTextEdit* memNotes;
    ui::DateEdit* dtpData;
    QTableView* grdLista;
    // Both buttons stay null when the form is built without them.
    ui::Button* btnOK = nullptr;
    ui::Button* btnAnuluj = nullptr;
    // Kept by the form but filled in by the handler. A QPointer turns null by itself if the
    // remembered control is deleted.
    QPointer<QWidget> EscControl;
};

class FormKeys : public ::testing::Test {
protected:
    // SetUp() has already opened a form with buttons; a test that calls this again replaces that
    // form with a new one.
    void open(bool withButtons = true)
    {
        form = ui::makeForm<TfrmKeys>(withButtons);
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void SetUp() override { open(); }

    // The control with the focus, by name ("memNotes"; the date edit's inner
    // edit counts as "dtpData").
    QString focused() const
    {
        // Climbs from the focused widget towards the form until one has a name of its own. Qt
        // itself names the inner edit of a spin box, so that name is passed over. Without a
        // focused widget the loop does not run and the result is empty.
        for (QWidget* w = form->focusWidget(); w && w != form.get(); w = w->parentWidget()) {
            if (!w->objectName().isEmpty()
                && w->objectName() != QLatin1String("qt_spinbox_lineedit"))
                return w->objectName();
        }
        return {};
    }
    QWidget* byName(const QString& name) const { return form->findComponent<QWidget>(name); }
    // The key goes to the widget that holds the focus, inner edits included, so one must hold it.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(form->focusWidget(), Qt::Key(key), mods);
    }

    ui::FormPtr<TfrmKeys> form;
};

// from and to are object names; where they are equal, the focus must stay put.
struct KeyCase {
    const char* from;
    int key;
    Qt::KeyboardModifiers mods;
    const char* to;
};

TEST_F(FormKeys, KeyTable)
{
    const KeyCase cases[] = {
        // Enter moves on from plain fields and a closed date edit.
        {"edtFirst", Qt::Key_Return, Qt::NoModifier, "edtSecond"},
        {"edtFirst", Qt::Key_Enter, Qt::KeypadModifier, "edtSecond"},
        {"dtpData", Qt::Key_Return, Qt::NoModifier, "grdLista"},
        // Grids and memos keep Enter.
        {"grdLista", Qt::Key_Return, Qt::NoModifier, "grdLista"},
        {"memNotes", Qt::Key_Return, Qt::NoModifier, "memNotes"},
        // Modifiers leave Enter and the arrows alone.
        {"edtFirst", Qt::Key_Return, Qt::ShiftModifier, "edtFirst"},
        {"edtSecond", Qt::Key_Up, Qt::ShiftModifier, "edtSecond"},
        // The arrows move between fields, not in grids.
        {"edtSecond", Qt::Key_Up, Qt::NoModifier, "edtFirst"},
        {"edtFirst", Qt::Key_Down, Qt::NoModifier, "edtSecond"},
        {"cbxKind", Qt::Key_Down, Qt::NoModifier, "dblLookup"},
        {"dblLookup", Qt::Key_Up, Qt::NoModifier, "cbxKind"},
        {"dtpData", Qt::Key_Up, Qt::NoModifier, "memNotes"},
        {"grdLista", Qt::Key_Up, Qt::NoModifier, "grdLista"},
        {"btnOK", Qt::Key_Down, Qt::NoModifier, "btnAnuluj"},
        // Ctrl+Enter goes to the confirm button.
        {"memNotes", Qt::Key_Return, Qt::ControlModifier, "btnOK"},
        // F12 jumps to the grid, whatever the modifiers.
        {"edtFirst", Qt::Key_F12, Qt::NoModifier, "grdLista"},
        {"btnAnuluj", Qt::Key_F12, Qt::AltModifier, "grdLista"},
        // Escape goes to the cancel button.
        {"edtSecond", Qt::Key_Escape, Qt::NoModifier, "btnAnuluj"},
        // Other keys pass.
        {"edtFirst", Qt::Key_Tab, Qt::NoModifier, "edtSecond"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
        // Forgets the field remembered by an earlier case, so the rows do not depend on their
        // order.
        form->EscControl = nullptr;
        byName(QString::fromLatin1(c.from))->setFocus();
        // Many rows expect the focus to stay or to move by one control, which means something only
        // if it really started where the row says.
        ASSERT_EQ(focused(), QString::fromLatin1(c.from));
        press(c.key, c.mods);
        EXPECT_EQ(focused(), QString::fromLatin1(c.to));
    }
}

TEST_F(FormKeys, HandledKeysDoNotReachTheControl)
{
    form->memNotes->setFocus();
    QTest::keyClicks(form->memNotes, QStringLiteral("ab"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->memNotes->toPlainText(), QStringLiteral("ab\n")) << "a memo gets its new line";

    int clicked = 0;
    QObject::connect(form->btnOK, &QPushButton::clicked, [&] { ++clicked; });
    form->setDefaultButton(form->btnOK);
    form->edtFirst->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(clicked, 0) << "Enter moved on instead of pressing the default button";

    // The direct calls show both outcomes: a key the handler leaves gives false and keeps its
    // value, a key it takes gives true and becomes 0.
    int key = Qt::Key_A;
    EXPECT_FALSE(HandleFormKeyDown(*form, key, Qt::NoModifier, form->EscControl));
    EXPECT_EQ(key, Qt::Key_A);
    key = Qt::Key_Return;
    EXPECT_TRUE(HandleFormKeyDown(*form, key, Qt::NoModifier, form->EscControl));
    EXPECT_EQ(key, 0);
}

TEST_F(FormKeys, EscapeGoesToCancelAndBackToTheSameField)
{
    form->edtSecond->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), "btnAnuluj");
    EXPECT_EQ(form->EscControl.data(), form->edtSecond);
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), "edtSecond");
    EXPECT_EQ(form->EscControl.data(), form->edtSecond) << "kept for the next round";
    EXPECT_TRUE(form->isVisible()) << "Escape never closes the form here";

    // A button is not remembered as a field to return to: from btnOK two Escapes lead to btnAnuluj
    // and back, and EscControl is still null.
    form->EscControl = nullptr;
    form->btnOK->setFocus();
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), "btnAnuluj") << "without a remembered field: the other button";
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), "btnOK");
    EXPECT_EQ(form->EscControl.data(), nullptr);

    form->memNotes->setFocus();
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(focused(), "btnOK");
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), "memNotes") << "Ctrl+Enter remembered the field as well";
}

TEST_F(FormKeys, EscapeWithoutCancelButtonIsNotHandled)
{
    open(false);
    form->edtSecond->setFocus();
    int key = Qt::Key_Escape;
    EXPECT_FALSE(HandleFormKeyDown(*form, key, Qt::NoModifier, form->EscControl));
    EXPECT_EQ(focused(), "edtSecond");
    // Ctrl+Enter is refused in the same way, as this form has no confirm button either.
    key = Qt::Key_Return;
    EXPECT_FALSE(HandleFormKeyDown(*form, key, Qt::ControlModifier, form->EscControl));
}

TEST_F(FormKeys, MemoArrowsLeaveOnlyFromTheEdgeLines)
{
    form->memNotes->setPlainText(QStringLiteral("pierwsza\ndruga\ntrzecia"));
    form->memNotes->setFocus();
    // textCursor() returns a copy, so moving it has no effect until setTextCursor() puts it back.
    QTextCursor cursor = form->memNotes->textCursor();
    // "pierwsza" takes positions 0 to 7 and its line break 8, so "druga" begins at 9 and 12 lies
    // inside it. A position of 8 or less is therefore on the first line.
    cursor.setPosition(12); // second line
    form->memNotes->setTextCursor(cursor);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "memNotes");
    EXPECT_LE(form->memNotes->textCursor().position(), 8) << "the caret moved up a line";
    // The caret is on the first line now, so the same key leaves the memo for the control before
    // it.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "dblLookup");

    form->memNotes->setFocus();
    cursor.setPosition(12);
    form->memNotes->setTextCursor(cursor);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "memNotes");
    // The first Down reached "trzecia", the last line, so this one leaves for the next control.
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "dtpData");
}

TEST_F(FormKeys, EnterOpensAComboListAndMovesOnWhenItIsOpen)
{
    form->cbxKind->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "cbxKind");
    EXPECT_TRUE(form->cbxKind->view()->isVisible());
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "cbxKind") << "the open list keeps the arrows";
    // Moves only the highlight in the open list. The Enter that follows has to take this row,
    // close the list and move on, and each of these is checked.
    form->cbxKind->view()->setCurrentIndex(form->cbxKind->model()->index(1, 0));
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "dblLookup");
    EXPECT_FALSE(form->cbxKind->view()->isVisible());
    EXPECT_EQ(form->cbxKind->currentText(), QStringLiteral("Zlecenie"));
}

TEST_F(FormKeys, LookupComboKeepsItsDropDownInTheTag)
{
    form->dblLookup->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "dblLookup");
    EXPECT_EQ(form->dblLookup->property("Tag").toInt(), 1);
    EXPECT_TRUE(form->dblLookup->view()->isVisible());
    // Closing the list this way leaves Tag at 1, and the handler goes by Tag, not by whether the
    // list can be seen. The next Enter therefore moves on as if the list were still open and sets
    // Tag back to 0.
    form->dblLookup->hidePopup();
    int key = Qt::Key_Down;
    EXPECT_FALSE(HandleFormKeyDown(*form, key, Qt::NoModifier, form->EscControl))
        << "Tag 1: the arrows stay with the lookup";
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "memNotes");
    EXPECT_EQ(form->dblLookup->property("Tag").toInt(), 0);
}

TEST_F(FormKeys, NothingIsHandledWithoutAnActiveControl)
{
    form->edtFirst->setFocus();
    form->edtFirst->clearFocus();
    ASSERT_EQ(form->focusWidget(), nullptr);
    // In the key table F12 works from a field and from a button, with and without a modifier, so a
    // refusal here comes from the missing focus alone.
    int key = Qt::Key_F12;
    EXPECT_FALSE(HandleFormKeyDown(*form, key, Qt::NoModifier, form->EscControl));
    EXPECT_EQ(key, Qt::Key_F12);
}

} // namespace
