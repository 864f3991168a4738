/*
 * Checks the behaviour of ui::Form and its helpers with small probe forms that log their events.
 * The tests go from the modeless life cycle to modal forms, key handling, errors in handlers,
 * deletion during a form's own command, and MDI children. Modal tests queue a script with
 * test::ModalDriver before showModal, because that call blocks. Deletion tests use QPointer
 * together with flushDeletes, which runs queued deletes at a chosen moment.
 */
#include "platform/db/error.h"
#include "platform/db/rowchanged.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"
#include "platform/ui/menuitem.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Records its life-cycle events in order.
class TfrmProbe : public ui::Form {
public:
    // The children are created in the order edtFirst, edtSecond, memNotes, btnOK, btnAnuluj, which
    // is also the tab order the focus tests walk through. Both buttons carry a modal result, so a
    // click ends a modal probe without a handler.
    explicit TfrmProbe(QStringList* log, ui::FormStyle style = ui::FormStyle::Normal)
        : ui::Form(nullptr, style)
        , log_(log)
    {
        edtFirst = new QLineEdit(this);
        edtFirst->setObjectName(QStringLiteral("edtFirst"));
        edtSecond = new QLineEdit(this);
        edtSecond->setObjectName(QStringLiteral("edtSecond"));
        memNotes = new QPlainTextEdit(this);
        memNotes->setObjectName(QStringLiteral("memNotes"));
        btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::Yes);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
        btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w :
            std::initializer_list<QWidget*>{edtFirst, edtSecond, memNotes, btnOK, btnAnuluj})
            layout->addWidget(w);
        onCreate = [this] { note("create"); };
        onShow = [this] { note("show"); };
        onActivate = [this] { note("activate"); };
        onHide = [this] { note("hide"); };
        // The event is logged before the answer is given, so a refused close shows up as
        // "closeQuery" with no "close" after it.
        onCloseQuery = [this](bool& canClose) {
            note("closeQuery");
            canClose = allowClose;
        };
        onClose = [this](ui::CloseAction& action) {
            note("close");
            // An unset closeAction leaves the action the form proposed, which lets tests see the
            // defaults: hiding for a normal form, minimising for an MDI child.
            if (closeAction)
                action = *closeAction;
        };
        onDestroy = [this] { note("destroy"); };
    }

    void note(const char* what)
    {
        // Tests that do not look at events pass a null log.
        if (log_)
            log_->append(QString::fromLatin1(what));
    }

    QLineEdit* edtFirst;
    QLineEdit* edtSecond;
    QPlainTextEdit* memNotes;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;
    bool allowClose = true;
    std::optional<ui::CloseAction> closeAction;

private:
    // Not owned. The destroy event still writes here, so a log must outlive its form.
    QStringList* log_;
};

// A second form class, used to have the driver expect a different form from the one that is shown.
class TfrmOther : public ui::Form { };

// Sends the queued deleteLater requests for all objects at once and leaves other event types
// queued. A plain processEvents call would not be enough, since Qt holds deferred deletes back
// until control returns to the event loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Form, ModelessLifeCycleRunsEventsInOrderAndFreesOnRequest)
{
    QStringList log;
    // The QPointer turns null when the form is deleted, so the test can ask about the form without
    // touching freed memory.
    QPointer<TfrmProbe> form = ui::createForm<TfrmProbe>(&log);
    form->show();
    EXPECT_EQ(ui::Form::activeForm(), form.data());

    form->allowClose = false;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    form->allowClose = true;
    // The query now agrees but the action is None, so the close still fails, this time after the
    // close event has been raised.
    form->closeAction = ui::CloseAction::None;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    form->closeAction = ui::CloseAction::Free;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(form) << "a freed form lives until the event loop gets control";
    flushDeletes();
    EXPECT_FALSE(form);
    // The three attempts can be read off the log: "closeQuery" alone when refused, "closeQuery"
    // and "close" for None, then "closeQuery", "close" and "hide" for Free. "destroy" comes last,
    // from flushDeletes.
    EXPECT_EQ(log,
        QStringList({"create", "show", "activate", "closeQuery", "closeQuery", "close",
            "closeQuery", "close", "hide", "destroy"}));
}

TEST(Form, HideActionKeepsTheFormForTheNextShow)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    // Had the close queued a delete, it would run here, and the second show would use a dead form.
    flushDeletes();
    form->show();
    EXPECT_TRUE(form->isVisible());
}

TEST(Form, FindsComponentsByTheirNames)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    EXPECT_EQ(form->findComponent(QStringLiteral("btnOK")), form->btnOK);
    EXPECT_EQ(form->findComponent<QLineEdit>(QStringLiteral("edtSecond")), form->edtSecond);
    // The typed lookup needs both the name and the class to match, so an existing button asked for
    // as a QLineEdit gives null, just like an unknown name.
    EXPECT_EQ(form->findComponent<QLineEdit>(QStringLiteral("btnOK")), nullptr);
    EXPECT_EQ(form->findComponent(QStringLiteral("btnNothing")), nullptr);
    // The name includes the namespace, and the driver's failure messages further down contain it
    // in this form.
    EXPECT_EQ(form->className(), QStringLiteral("(anonymous namespace)::TfrmProbe"));
}

TEST(FormModal, ButtonResultEndsTheFormAfterItsHandler)
{
    QStringList log;
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(&log);
    // The button stores its modal result in the form before its clicked handlers run, so a handler
    // can read it, or replace it as the next test does.
    QObject::connect(form->btnOK, &QPushButton::clicked, [&] {
        log.append(QStringLiteral("btnOKClick"));
        EXPECT_EQ(form->modalResult(), ui::ModalResult::Yes) << "set before the handler runs";
    });
    test::ModalDriver driver;
    driver.expect<TfrmProbe>([](TfrmProbe& f) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.isShownModal());
        f.edtFirst->setText(QStringLiteral("Kowalski"));
        f.btnOK->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->isShownModal());
    EXPECT_EQ(form->edtFirst->text(), QStringLiteral("Kowalski"));
    // The handler comes before the close events, so it still works on an open form. There is no
    // "destroy" because the FormPtr still holds the form.
    EXPECT_EQ(log,
        QStringList({"create", "show", "activate", "btnOKClick", "closeQuery", "close", "hide"}));
}

TEST(FormModal, HandlerOrCloseQueryCanKeepTheFormOpen)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    bool refuse = true;
    QObject::connect(form->btnOK, &QPushButton::clicked, [&] {
        if (refuse)
            form->setModalResult(ui::ModalResult::None);
    });
    test::ModalDriver driver;
    // Three clicks take three paths. First the handler resets the result to None. Then the handler
    // lets Yes through, but the close query refuses and tryEndModal puts the result back to None.
    // Last, with closing allowed, btnAnuluj ends the form with Cancel.
    driver.expect<TfrmProbe>([&](TfrmProbe& f) {
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        refuse = false;
        f.allowClose = false;
        f.btnOK->click();
        EXPECT_FALSE(f.tryEndModal()) << "close query refused";
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        f.allowClose = true;
        f.btnAnuluj->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Cancel);
}

TEST(FormModal, ScriptMayReturnTheResultAndFreeActionReleasesTheForm)
{
    QPointer<TfrmProbe> form = ui::createForm<TfrmProbe>(nullptr);
    form->closeAction = ui::CloseAction::Free;
    test::ModalDriver driver;
    // A script that returns a value ends the form with that result, without pressing a button.
    driver.expect<TfrmProbe>([](TfrmProbe&) { return ui::ModalResult::Retry; });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Retry);
    // Free takes effect through a queued delete, so showModal can still return its result before
    // the form goes.
    flushDeletes();
    EXPECT_FALSE(form);
}

TEST(FormModal, FormBelowIsActivatedAgainWhenTheModalFormAboveCloses)
{
    QStringList outerLog;
    QStringList innerLog;
    ui::FormPtr<TfrmProbe> outer = ui::makeForm<TfrmProbe>(&outerLog);
    ui::FormPtr<TfrmProbe> inner = ui::makeForm<TfrmProbe>(&innerLog);
    QObject::connect(outer->btnOK, &QPushButton::clicked, [&] {
        // btnOK has already set Yes on the outer form. Without this reset the outer form would be
        // on its way out when the inner one closes.
        outer->setModalResult(ui::ModalResult::None);
        inner->showModal();
    });
    test::ModalDriver driver;
    // Scripts are taken in the order the forms appear. The second one runs nested inside the
    // first, during its click on btnOK.
    driver
        .expect<TfrmProbe>([&](TfrmProbe& f) {
            // Dropping the events of the outer form's own opening means that the one "activate" in
            // the final log can come only from the inner form closing.
            outerLog.clear();
            f.btnOK->click();
            EXPECT_EQ(ui::Form::activeForm(), &f);
            f.btnAnuluj->click();
        })
        .expect<TfrmProbe>([&](TfrmProbe& f) {
            EXPECT_EQ(&f, inner.get());
            EXPECT_EQ(ui::Form::activeForm(), inner.get());
            f.btnAnuluj->click();
        });
    outer->showModal();
    EXPECT_EQ(outerLog, QStringList({"activate", "closeQuery", "close", "hide"}));
    EXPECT_EQ(driver.shown().size(), 2);
}

// A progress window shown from a modal form's handler neither takes the
// active form nor makes the modal form below fire its activation again when
// the window system hands the focus back to it.
TEST(FormModal, AWindowShownOverAModalFormLeavesItTheActiveForm)
{
    QStringList log;
    QStringList progressLog;
    ui::FormPtr<TfrmProbe> modal = ui::makeForm<TfrmProbe>(&log);
    ui::FormPtr<TfrmProbe> progress
        = ui::makeForm<TfrmProbe>(&progressLog, ui::FormStyle::StayOnTop);
    test::ModalDriver driver;
    driver.expect<TfrmProbe>([&](TfrmProbe& f) {
        log.clear();
        progress->show();
        EXPECT_EQ(ui::Form::activeForm(), &f);
        // The events are sent by hand to imitate the window system giving the focus back, once
        // while the progress window is up and once after it is hidden.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        progress->hide();
        QApplication::sendEvent(&f, &activate);
        EXPECT_EQ(ui::Form::activeForm(), &f);
        EXPECT_EQ(log, QStringList()) << "the modal form never stopped being active";
        EXPECT_FALSE(progressLog.contains(QStringLiteral("activate")));
        f.btnAnuluj->click();
    });
    modal->showModal();
    // The checks live inside the script, so this makes sure that the script was really taken.
    EXPECT_EQ(driver.pending(), 0);
}

TEST(FormModal, AFormWithoutOwnerAndAMessageStandOverTheWindowBelow)
{
    QStringList log;
    QMainWindow main;
    main.show();
    main.activateWindow();
    // The owner is looked up from the windows on screen, so the test waits until the main window
    // is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(ui::dialogOwner(), &main);
    ui::FormPtr<TfrmProbe> dialog = ui::makeForm<TfrmProbe>(&log);
    test::ModalDriver driver;
    driver.expect<TfrmProbe>([&](TfrmProbe& f) {
        ASSERT_NE(f.windowHandle(), nullptr);
        // The dialog was made without an owner, yet its native window is tied to the main window,
        // which keeps it above that window.
        EXPECT_EQ(f.windowHandle()->transientParent(), main.windowHandle());
        EXPECT_EQ(ui::dialogOwner(), &f) << "a box opened now stands over the modal form";
        f.btnAnuluj->click();
    });
    dialog->showModal();

    // A progress window stays on top of the work it reports: a box stands over it.
    ui::FormPtr<TfrmProbe> progress = ui::makeForm<TfrmProbe>(&log, ui::FormStyle::StayOnTop);
    progress->show();
    EXPECT_EQ(ui::dialogOwner(), progress.get());
    progress->hide();
    // With the dialog closed and the progress window hidden, the choice falls back to the main
    // window.
    EXPECT_EQ(ui::dialogOwner(), &main);
}

TEST(FormModal, UnexpectedOrWrongOrUnfinishedModalFormsFailTheTest)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    // With no driver in place, showModal reports a failure and returns Cancel instead of blocking.
    // The macro passes only if exactly one non-fatal failure containing this text is raised inside
    // it.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(form->showModal(), ui::ModalResult::Cancel),
        "unexpected modal form (anonymous namespace)::TfrmProbe");
    EXPECT_FALSE(form->isVisible());
    {
        test::ModalDriver driver;
        driver.expect<TfrmOther>([](TfrmOther&) {});
        EXPECT_NONFATAL_FAILURE(form->showModal(),
            "expected modal form (anonymous namespace)::TfrmOther, got "
            "(anonymous namespace)::TfrmProbe");
    }
    {
        test::ModalDriver driver;
        driver.expect<TfrmProbe>([](TfrmProbe&) {});
        // An empty script neither clicks nor returns a result, so the form would wait forever; the
        // driver reports it instead.
        EXPECT_NONFATAL_FAILURE(form->showModal(), "was still open when its script ended");
    }
    // The driver lives inside the macro because an unused expectation is reported when the driver
    // is destroyed, and that has to happen while the macro is catching failures.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ModalDriver driver;
            driver.expect<TfrmProbe>([](TfrmProbe&) {});
        },
        "expected modal form (anonymous namespace)::TfrmProbe was never shown");
}

TEST(FormModal, VisibleFormCannotBeShownModally)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    form->show();
    // The refusal is an exception, so a caller has to hide a form before showing it modally.
    EXPECT_THROW(form->showModal(), sys::Error);
}

class FormKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = ui::makeForm<TfrmProbe>(&log);
        form->show();
        // Focus and key delivery need an active window, so the form is shown modelessly and
        // activated before each test.
        QApplication::setActiveWindow(form.get());
    }
    // Declared before the form, so it is destroyed after it and can still take the form's last
    // events.
    QStringList log;
    ui::FormPtr<TfrmProbe> form;
};

TEST_F(FormKeys, KeyPreviewSeesKeysFirstAndCanConsumeThem)
{
    QList<int> seen;
    form->setKeyPreview(true);
    // The key arrives by reference, and setting it to 0 swallows it. Of "axb" the handler sees
    // three keys while the edit receives "ab".
    form->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        seen.append(key);
        if (key == Qt::Key_X)
            key = 0;
    };
    form->edtFirst->setFocus();
    QTest::keyClicks(form->edtFirst, QStringLiteral("axb"));
    EXPECT_EQ(form->edtFirst->text(), QStringLiteral("ab"));
    EXPECT_EQ(seen, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B})) << "each key seen once";

    // With the preview off the handler is not called: x is typed normally and the count stays at
    // 3.
    form->setKeyPreview(false);
    QTest::keyClick(form->edtFirst, Qt::Key_X);
    EXPECT_EQ(form->edtFirst->text(), QStringLiteral("abx"));
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(FormKeys, EnterMovesToTheNextFieldWhereTheFormAsksForIt)
{
    form->edtFirst->setFocus();
    QTest::keyClick(form->edtFirst, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->edtFirst) << "off by default";

    form->setEnterMovesFocus(true);
    // The option moves the focus along the tab order, edtFirst to edtSecond to memNotes, and stops
    // working at the memo, where Enter is text.
    QTest::keyClick(form->edtFirst, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->edtSecond);
    QTest::keyClick(form->edtSecond, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->memNotes);
    QTest::keyClicks(form->memNotes, QStringLiteral("a"));
    QTest::keyClick(form->memNotes, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->memNotes) << "a memo keeps Enter";
    EXPECT_EQ(form->memNotes->toPlainText(), QStringLiteral("a\n"));

    form->edtSecond->setEnabled(false);
    form->edtFirst->setFocus();
    QTest::keyClick(form->edtFirst, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->memNotes) << "disabled fields are skipped";
    // false means backwards. From memNotes the disabled edtSecond is passed over in this direction
    // too, so the focus lands on edtFirst.
    EXPECT_TRUE(form->selectNext(false));
    EXPECT_EQ(form->focusWidget(), form->edtFirst);
}

TEST_F(FormKeys, EnterAndEscapePressDefaultAndCancelButtons)
{
    int ok = 0;
    int cancel = 0;
    QObject::connect(form->btnOK, &QPushButton::clicked, [&] { ++ok; });
    QObject::connect(form->btnAnuluj, &QPushButton::clicked, [&] { ++cancel; });
    form->edtFirst->setFocus();
    // The buttons already have modal results at this point, but that alone does not tie them to
    // Enter or Escape.
    QTest::keyClick(form->edtFirst, Qt::Key_Return);
    QTest::keyClick(form->edtFirst, Qt::Key_Escape);
    EXPECT_EQ(ok + cancel, 0) << "no default or cancel button yet";

    form->setDefaultButton(form->btnOK);
    form->setCancelButton(form->btnAnuluj);
    // Enter-moves-focus is off in this fixture, so Enter in a field goes to the default button
    // although the focus stays in the edit.
    QTest::keyClick(form->edtFirst, Qt::Key_Return);
    EXPECT_EQ(ok, 1);
    QTest::keyClick(form->edtFirst, Qt::Key_Escape);
    EXPECT_EQ(cancel, 1);
    form->btnAnuluj->setFocus();
    QTest::keyClick(form->btnAnuluj, Qt::Key_Return);
    EXPECT_EQ(cancel, 2) << "Enter on a focused button presses that button";
    EXPECT_EQ(ok, 1);
}

TEST(FormErrors, ErrorInAHandlerReachesTheUserAsAMessage)
{
    ui::FormPtr<TfrmProbe> form = ui::makeForm<TfrmProbe>(nullptr);
    struct Handlers {
        void btnOKClick() { throw sys::Error(QStringLiteral("Proszę uzupełnić nazwisko")); }
    } handlers;
    // An exception must not escape from a slot into Qt's signal code. connectGuarded catches it
    // around the handler and turns it into a message box.
    ui::connectGuarded(
        form->btnOK, &QPushButton::clicked, form.get(), [&] { handlers.btnOKClick(); });
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Proszę uzupełnić nazwisko"));
    form->btnOK->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().caption, QStringLiteral("Błąd"));
    EXPECT_EQ(boxes.shown().first().icon, ui::MsgIcon::Error);

    // guarded returns a wrapped callable, so the trailing parentheses are what runs it. The box
    // count stays at 1 from the earlier error.
    ui::guarded([] { throw db::SilentAbort(); })();
    EXPECT_EQ(boxes.shown().size(), 1) << "a silent abort shows nothing";
}

// A save refused for another workstation's change is a choice, not an error:
// "Tak" takes the stored row, "Nie" keeps what was typed.
TEST(FormErrors, ASaveRefusedForAnotherWorkstationsChangeOffersToReload)
{
    int reloads = 0;
    // The second argument is the action that fetches the stored row again. The handler runs it on
    // Yes and leaves it alone on No, so the counter goes 0, then 1.
    const auto refuse
        = [&] { throw db::RowChangedError(QStringLiteral("f0003"), [&] { ++reloads; }); };
    test::MessageResponder boxes;
    boxes.expect(
        QStringLiteral("Czy wczytać dane zapisane na innym stanowisku?"), ui::MsgButton::No);
    ui::guarded(refuse)();
    EXPECT_EQ(reloads, 0);
    boxes.expect(
        QStringLiteral("Czy wczytać dane zapisane na innym stanowisku?"), ui::MsgButton::Yes);
    ui::guarded(refuse)();
    EXPECT_EQ(reloads, 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().first().buttons, ui::MsgButtons::YesNo);
    // Reloading would discard what was typed, so No is the button that a hasty Enter presses.
    EXPECT_EQ(boxes.shown().first().defaultButton(), ui::MsgButton::No);

    // Without a way to reload it is shown as the error it is.
    boxes.expect(QStringLiteral("zmienione na innym stanowisku"));
    // No reload action is given here, so there is nothing to offer and the same exception type is
    // shown with the plain error caption.
    ui::guarded([] { throw db::RowChangedError(QStringLiteral("f0003")); })();
    EXPECT_EQ(boxes.shown().last().caption, QStringLiteral("Błąd"));
}

TEST(FormErrors, OnConnectsMemberHandlersWithFewerArguments)
{
    struct TfrmHandlers : ui::Form {
        int clicks = 0;
        void btnClick() { ++clicks; }
    };
    ui::FormPtr<TfrmHandlers> form = ui::makeForm<TfrmHandlers>();
    auto* button = new QPushButton(form.get());
    // clicked passes a bool, but btnClick takes no argument; ui::on accepts this and drops the
    // extra value.
    ui::on(button, &QPushButton::clicked, form.get(), &TfrmHandlers::btnClick);
    button->click();
    EXPECT_EQ(form->clicks, 1);
}

// A window whose button and pop-up menu item run one command, and a tool
// window it owns with a button of its own running the same. The command lives
// outside the window: it outlives a window it frees.
class TfrmCommand : public ui::Form {
public:
    // The function is kept by reference and not copied, so the caller must pass a named object
    // that outlives the form. A temporary would leave the reference dangling after the constructor
    // call.
    explicit TfrmCommand(const std::function<void()>& run)
        : command(run)
    {
        btnRun = new ui::Button(QStringLiteral("&Uruchom"), this);
        PopupMenu1 = new QMenu(this);
        Run1 = ui::addMenuItem(PopupMenu1, "Run1", QStringLiteral("&Uruchom"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(btnRun);
        // The tool form is owned by this one and goes with it. A click on its button therefore
        // runs a command that may delete the window the button stands in.
        tool = new ui::Form(this);
        btnToolRun = new ui::Button(QStringLiteral("&Uruchom"), tool);
        // Both buttons and the menu item use this form as the context of the connection, so a
        // command started from the tool window also counts as this form's own.
        for (ui::Button* button : {btnRun, btnToolRun})
            ui::connectGuarded(button, &QPushButton::clicked, this, [this] { command(); });
        ui::connectGuarded(Run1, &QAction::triggered, this, [this] { command(); });
        // Closing frees the form, so that close() in the tests asks for a delete just as release()
        // and free() do.
        onClose = [](ui::CloseAction& action) { action = ui::CloseAction::Free; };
    }

    ui::Button* btnRun;
    QMenu* PopupMenu1;
    QAction* Run1;
    ui::Form* tool;
    ui::Button* btnToolRun;
    const std::function<void()>& command;
};

// A modal dialog's event loop, which runs the deletes waiting for it.
void runNestedLoop()
{
    flushDeletes();
}

TEST(FormBusy, AFormAskedToGoDuringItsOwnCommandLivesUntilTheCommandReturns)
{
    // Three ways of asking the form to go are combined with three places the command can start
    // from, which gives nine runs.
    const struct {
        const char* how;
        std::function<void(TfrmCommand&)> goAway;
    } ways[] = {
        {"close", [](TfrmCommand& f) { EXPECT_TRUE(f.close()); }},
        {"release", [](TfrmCommand& f) { f.release(); }},
        {"free", [](TfrmCommand& f) { f.free(); }},
    };
    const struct {
        const char* from;
        std::function<void(TfrmCommand&)> run;
    } sources[] = {
        {"its button", [](TfrmCommand& f) { QTest::mouseClick(f.btnRun, Qt::LeftButton); }},
        {"its pop-up menu",
            [](TfrmCommand& f) {
                test::chooseMenuItem(f.PopupMenu1, f.Run1, f.mapToGlobal(QPoint(5, 5)));
            }},
        {"a window it owns",
            [](TfrmCommand& f) { QTest::mouseClick(f.btnToolRun, Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        for (const auto& source : sources) {
            SCOPED_TRACE(std::string(way.how) + " from " + source.from);
            QPointer<TfrmCommand> form;
            int destroyed = 0;
            bool wholeAfterTheLoop = false;
            // The command asks the form to go and then runs the queued deletes, as a nested dialog
            // would. The form must survive that, because the control that started the command is
            // still on the call stack. The lambda reads the form pointer when it runs, which is
            // why it can be built before the form is created.
            const std::function<void()> command = [&] {
                way.goAway(*form);
                runNestedLoop();
                wholeAfterTheLoop = !form.isNull();
                EXPECT_EQ(destroyed, 0);
            };
            form = ui::createForm<TfrmCommand>(command);
            form->show();
            form->tool->show();
            form->onDestroy = [&destroyed] { ++destroyed; };
            source.run(*form);
            EXPECT_TRUE(wholeAfterTheLoop);
            EXPECT_TRUE(form) << "whole when the command returns into the control";
            // If the form died too early the failure is already recorded, and the checks below
            // would use a null pointer.
            if (!form)
                continue;
            // The string_view makes this compare the characters and not two pointers. Release is
            // left out, as its effect on visibility is not tested here.
            if (way.how != std::string_view("release")) {
                EXPECT_FALSE(form->isVisible()) << "out of sight at once";
            }
            // The command has returned by now, so the postponed delete goes through, and the
            // counter shows that the destroy event came exactly once.
            flushDeletes();
            EXPECT_FALSE(form) << "freed once its command is done";
            EXPECT_EQ(destroyed, 1);
        }
    }
}

// The delay protects just the form whose command is running. The released form is idle, so the
// nested loop deletes it while the other form's command is still on the stack.
TEST(FormBusy, AFormReleasedByAnotherWindowsCommandGoesAtTheFirstLoop)
{
    QPointer<TfrmCommand> released;
    bool goneInTheLoop = false;
    const std::function<void()> command = [&] {
        released->release();
        runNestedLoop();
        goneInTheLoop = released.isNull();
    };
    QPointer<TfrmCommand> other = ui::createForm<TfrmCommand>(command);
    released = ui::createForm<TfrmCommand>(command);
    other->show();
    released->show();
    QTest::mouseClick(other->btnRun, Qt::LeftButton);
    EXPECT_TRUE(goneInTheLoop);
    // Outside a command free() deletes at once, with no flush needed, in contrast to the busy case
    // above.
    other->free();
    EXPECT_FALSE(other);
}

class FormMdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setCentralWidget(area);
        // The area is registered globally, and MDI child forms find it there. TearDown clears it
        // so that later tests do not reach an area deleted with this window.
        ui::setMdiArea(area);
        window.resize(800, 600);
        window.show();
    }
    void TearDown() override { ui::setMdiArea(nullptr); }

    QMainWindow window;
    // setCentralWidget hands the area over to the window, which deletes it.
    QMdiArea* area = new QMdiArea;
};

// showSingleForm receives just the form pointer and creates the form itself, so the probes used
// with it need a constructor without arguments.
class TfrmBrowseProbe : public TfrmProbe {
public:
    TfrmBrowseProbe()
        : TfrmProbe(nullptr, ui::FormStyle::MdiChild)
    {
    }
};

class TfrmNormalProbe : public TfrmProbe {
public:
    TfrmNormalProbe()
        : TfrmProbe(nullptr)
    {
    }
};

// showSingleForm takes these by reference: it fills a null pointer with a new form, and the
// pointer is set back to null when that form dies. They must therefore start as null and outlive
// the forms.
TfrmBrowseProbe* frmBrowseProbe = nullptr;
TfrmNormalProbe* frmNormalProbe = nullptr;

TEST_F(FormMdi, SingleInstanceBrowserIsCreatedOnceAndBroughtBack)
{
    EXPECT_TRUE(ui::showSingleForm(frmBrowseProbe));
    ASSERT_NE(frmBrowseProbe, nullptr);
    ASSERT_NE(frmBrowseProbe->mdiSubWindow(), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(frmBrowseProbe->isVisible()) << "an MDI child is shown when created";

    EXPECT_FALSE(frmBrowseProbe->close()) << "default close action minimises an MDI child";
    EXPECT_TRUE(frmBrowseProbe->mdiSubWindow()->isMinimized());
    TfrmBrowseProbe* first = frmBrowseProbe;
    // False means that no new form was made. The same object is restored from its minimised state,
    // and the area still holds one sub-window.
    EXPECT_FALSE(ui::showSingleForm(frmBrowseProbe));
    EXPECT_EQ(frmBrowseProbe, first);
    EXPECT_FALSE(frmBrowseProbe->mdiSubWindow()->isMinimized());
    EXPECT_EQ(area->subWindowList().size(), 1);

    frmBrowseProbe->closeAction = ui::CloseAction::Free;
    // Closing the sub-window's frame goes through the form's own close, so the Free action set
    // above applies here too.
    frmBrowseProbe->mdiSubWindow()->close();
    flushDeletes();
    // A second pass takes care of deletes that are queued while the first one runs.
    flushDeletes();
    EXPECT_EQ(frmBrowseProbe, nullptr) << "the global is cleared when the form dies";
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FormMdi, NormalSingleFormCannotBeCreatedTwice)
{
    ASSERT_TRUE(ui::showSingleForm(frmNormalProbe));
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Wymagane okno nie może być ponownie utworzone!"));
    // A form that is not an MDI child is not brought back by a second call: the user gets a
    // message and the existing form stays.
    EXPECT_FALSE(ui::showSingleForm(frmNormalProbe));
    EXPECT_EQ(boxes.shown().first().caption, QStringLiteral("BŁĄD"));
    frmNormalProbe->free();
    // The pointer is already null without a flush, because free() on an idle form deletes it
    // immediately.
    EXPECT_EQ(frmNormalProbe, nullptr);
}

TEST_F(FormMdi, ActivatingAnotherChildFiresActivate)
{
    QStringList a;
    QStringList b;
    auto* first = ui::createForm<TfrmProbe>(&a, ui::FormStyle::MdiChild);
    auto* second = ui::createForm<TfrmProbe>(&b, ui::FormStyle::MdiChild);
    EXPECT_EQ(ui::Form::activeForm(), second);
    // The child was shown and activated on creation, so those events are dropped before the switch
    // that is being tested.
    a.clear();
    area->setActiveSubWindow(first->mdiSubWindow());
    EXPECT_EQ(ui::Form::activeForm(), first);
    EXPECT_EQ(a, QStringList({"activate"}));
    // Both forms are freed here because they write to the local logs. Left to the fixture's
    // window, they would be destroyed after the logs.
    first->free();
    second->free();
}

} // namespace
