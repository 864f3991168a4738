/*
 * Runs the life of the application's windows, from creation through modeless or modal showing to
 * closing and destruction, and fires the form's handlers on the way. show() and showModal() share
 * prepareShow(); both ways of closing ask closeQuery() first and then runCloseHandlers() for the
 * action. The forms share three process-wide slots: the active form, the stack of modal forms and
 * the MDI area. makeActive() consults the modal stack before it changes the active form. release()
 * and free() put off destruction while handling_ is above zero.
 */
#include "platform/ui/form.h"

#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windowplace.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <cxxabi.h>
#include <typeinfo>

namespace ui {

namespace {

// Held in a QPointer, so a form that has been destroyed reads back as nullptr.
QPointer<Form>& activeSlot()
{
    static QPointer<Form> active;
    return active;
}

// Forms shown modally, innermost last: while one runs, the windows below it
// cannot become active.
QList<QPointer<Form>>& modalStack()
{
    static QList<QPointer<Form>> stack;
    return stack;
}

QPointer<QMdiArea>& mdiSlot()
{
    static QPointer<QMdiArea> area;
    return area;
}

// Arguments go by reference, so what a handler writes into canClose or action reaches the caller;
// with no handler set they keep the caller's default.
template <class F, class... A> void fire(F& handler, A&... args)
{
    if (handler)
        handler(args...);
}

// Frees a form that was busy when it was asked to go, once the event loop gets
// to it. Not the form's own deleteLater(): Qt takes a second one for a repeat
// of the first, which the form may have kept back.
class DeferredFree : public QObject {
public:
    // Queues its own deletion, so `new DeferredFree(form)` needs no owner. The work is done in the
    // destructor, and nothing happens if the form died in the meantime.
    explicit DeferredFree(Form* form)
        : form_(form)
    {
        deleteLater();
    }
    ~DeferredFree() override
    {
        if (form_)
            form_->free();
    }

private:
    QPointer<Form> form_;
};

// Enter on the numeric keypad carries KeypadModifier, which is masked out; Shift+Enter or
// Ctrl+Enter does not count.
bool isEnterKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

// Sees every key press of the application first and gives it to the
// nearest form. A key that a child ignores travels up to its parents with
// the same event object; only its first receiver counts.
class KeyPreviewFilter : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled()
    {
        // The filter belongs to qApp and dies with it; the pointer then reads null, and a later
        // application object gets a new filter.
        static QPointer<KeyPreviewFilter> filter;
        if (!filter && qApp) {
            filter = new KeyPreviewFilter(qApp);
            qApp->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every key press is preceded by its shortcut-override event, so any
        // other event ends the propagation of the last key press.
        if (event->type() != QEvent::KeyPress) {
            lastEvent_ = nullptr;
            return false;
        }
        // Key presses also reach QWindow objects, for which the cast below would be wrong.
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Example: an edit inside a panel ignores a key. The panel and then the form receive the
        // same event, both are ancestors of the edit, and the form's onKeyDown is not run a second
        // time.
        if (event == lastEvent_ && lastReceiver_ && widget != lastReceiver_
            && widget->isAncestorOf(lastReceiver_))
            return false;
        lastEvent_ = event;
        lastReceiver_ = widget;
        // parentWidget() crosses window borders, so a key pressed in a plain dialog owned by a
        // form is previewed by that form.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* form = qobject_cast<Form*>(w))
                return form->previewKey(static_cast<QKeyEvent*>(event), widget);
        }
        return false;
    }

private:
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

QWidget* dialogOwner()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    // The native handle is required because showModal() sets the owner's window as transient
    // parent.
    const auto shown = [](const QWidget* w) {
        return w && w->isVisible() && !w->isMinimized() && w->windowHandle();
    };
    for (QWidget* w : tops) {
        if (shown(w) && qobject_cast<Form*>(w)
            && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); shown(modal))
        return modal;
    // Innermost form first: with two entries on the stack, i takes the values 1 and 0.
    for (qsizetype i = modalStack().size(); i-- > 0;) {
        if (Form* form = modalStack().at(i); shown(form))
            return form;
    }
    if (QWidget* active = QApplication::activeWindow(); shown(active))
        return active;
    if (Form* form = activeSlot(); form && shown(form->window()))
        return form->window();
    // Fallback: the first ordinary window met, used only when the loop finds no main window.
    QWidget* any = nullptr;
    for (QWidget* w : tops) {
        if (!shown(w) || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (qobject_cast<QMainWindow*>(w))
            return w;
        if (!any)
            any = w;
    }
    return any;
}

// An MDI child ignores `owner`: it starts without a parent and gets its frame as parent in
// attachToMdiArea().
Form::Form(QWidget* owner, FormStyle style)
    : QWidget(style == FormStyle::MdiChild ? nullptr : owner,
        style == FormStyle::MdiChild ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Window))
    , style_(style)
{
    if (style == FormStyle::StayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    KeyPreviewFilter::ensureInstalled();
}

Form::~Form()
{
    // Removed by hand, because a destroyed form would otherwise stay on the stack as a null entry.
    // As the last entry it would match no form, and mayBecomeActive() would refuse them all.
    modalStack().removeAll(this);
    if (activeSlot() == this)
        activeSlot() = nullptr;
}

// typeid(*this) names the most derived class, though only Form itself while the base constructor
// or destructor runs. The demangled text comes from malloc, hence std::free; when demangling
// fails, the mangled name is returned.
QString Form::className() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : mangled);
    std::free(plain);
    return name;
}

void Form::create()
{
    if (created_)
        return;
    // Set before the handler runs, so that a show() called inside onCreate does not fire it again
    // through prepareShow().
    created_ = true;
    fire(onCreate);
    if (style_ == FormStyle::MdiChild)
        show();
}

void Form::attachToMdiArea()
{
    // Later shows reuse the frame made by the first one.
    if (subWindow_)
        return;
    QMdiArea* area = mdiArea();
    if (!area)
        throw sys::Error(QStringLiteral("Nie można utworzyć okna: brak okna głównego MDI."));
    // Our own frame without delete-on-close: the close action decides
    // whether the form dies, not the frame.
    auto* sub = new QMdiSubWindow;
    sub->setWidget(this);
    sub->setWindowTitle(windowTitle());
    area->addSubWindow(sub);
    subWindow_ = sub;
    connect(this, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
}

void Form::prepareShow()
{
    create();
    if (style_ == FormStyle::MdiChild)
        attachToMdiArea();
    // Fired before the form is measured, so that what the handler changes in the contents counts
    // for the first size.
    fire(onShow);
    if (!placed_) {
        // Size and place are worked out once; later shows keep what the user has made of them.
        placed_ = true;
        if (!subWindow_) {
            // Qt sets WA_Resized when a size was given explicitly; such a size is kept. The order
            // matters from here on: fit the size, then fix it, then place the form by its final
            // size.
            if (!testAttribute(Qt::WA_Resized))
                adjustSize();
            if (border_ == BorderStyle::Dialog || border_ == BorderStyle::Single)
                setFixedSize(size());
            placeOnScreen();
        } else if (!subWindow_->testAttribute(Qt::WA_Resized)) {
            subWindow_->adjustSize();
        }
    }
}

void Form::placeOnScreen()
{
    QWidget* over = nullptr;
    switch (position_) {
    case FormPosition::Designed:
        return;
    case FormPosition::ScreenCenter:
        break;
    case FormPosition::MainFormCenter:
        over = mdiArea() ? mdiArea()->window() : nullptr;
        break;
    case FormPosition::OwnerCenter:
        over = parentWidget() ? parentWidget()->window() : nullptr;
        break;
    }
    QRect area;
    QScreen* screen = this->screen();
    // With no visible window to centre over, the screen is used instead.
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (screen)
        area = screen->availableGeometry();
    if (area.isValid()) {
        // Example: in an area of 1920 x 1080 at (0, 0) a framed size of 400 x 300 gets its top
        // left corner at (760, 390), before keptWithin() has its say.
        QRect frame(frameGeometry().topLeft(), framedSize(*this));
        frame.moveCenter(area.center());
        if (screen)
            frame = keptWithin(frame, screen->availableGeometry());
        move(frame.topLeft());
    }
}

void Form::show()
{
    prepareShow();
    if (subWindow_) {
        // The qualified call reaches the base class; a plain show() would call this method again.
        QWidget::show();
        subWindow_->show();
        if (QMdiArea* area = subWindow_->mdiArea())
            area->setActiveSubWindow(subWindow_);
    } else {
        QWidget::show();
        raise();
        // A window shown while a modal form runs (a progress window) stays
        // below it as far as input goes: the modal form keeps the focus and
        // stays the active form.
        if (mayBecomeActive(this))
            activateWindow();
    }
    // Has no effect while another form is the innermost modal one.
    makeActive(this);
}

ModalResult Form::showModal()
{
    if (modal_)
        throw sys::Error(QStringLiteral("Okno %1 jest już pokazane modalnie.").arg(className()));
    if (isVisible() || style_ == FormStyle::MdiChild)
        throw sys::Error(
            QStringLiteral("Nie można pokazać okna %1 jako modalnego.").arg(className()));
    // The form below may be destroyed while this one runs, so it is held weakly and tested again
    // on leaving.
    QPointer<Form> below = activeSlot();
    // Cleared before onShow fires, so that a result set by that handler is still there when the
    // modal runner starts.
    modalResult_ = ModalResult::None;
    modalCloseAction_ = CloseAction::Hide;
    modal_ = true;
    modalStack().append(this);
    // Shared by the normal and the error path. modal_ is cleared before the hide, so that
    // hideEvent() gives up the active slot; then the form below becomes active if it is still
    // visible.
    const auto leave = [&] {
        modal_ = false;
        modalStack().removeAll(this);
        QWidget::hide();
        setActiveForm(below && below->isVisible() ? below.data() : nullptr);
    };
    ModalResult result = ModalResult::None;
    try {
        prepareShow();
        if (!parentWidget()) {
            if (QWidget* owner = dialogOwner(); owner && owner->window() != this) {
                // Called only for its side effect: it creates the native window, without which
                // windowHandle() would be null.
                winId();
                windowHandle()->setTransientParent(owner->window()->windowHandle());
            }
        }
        // Qt ignores a change of modality on a visible window, so this has to come before show().
        setWindowModality(Qt::ApplicationModal);
        QWidget::show();
        raise();
        activateWindow();
        setActiveForm(this);
        result = runModal(*this);
    } catch (...) {
        leave();
        throw;
    }
    leave();
    // Comes after leave(), so the form is already hidden and off the stack. release() only queues
    // the deletion, so the method can still finish.
    if (modalCloseAction_ == CloseAction::Free)
        release();
    return result;
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    // Setting the field posts no event; the wake-up lets a modal loop that is waiting for events
    // notice the result.
    if (modal_ && result != ModalResult::None) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }
}

bool Form::tryEndModal()
{
    if (modalResult_ == ModalResult::None)
        return false;
    if (!closeQuery()) {
        modalResult_ = ModalResult::None;
        return false;
    }
    const CloseAction action = runCloseHandlers();
    if (action == CloseAction::None) {
        modalResult_ = ModalResult::None;
        return false;
    }
    // Kept for showModal(), where only Free makes a difference: with Hide or Minimize a modal form
    // just ends up hidden.
    modalCloseAction_ = action;
    return true;
}

bool Form::closeQuery()
{
    bool canClose = true;
    fire(onCloseQuery, canClose);
    return canClose;
}

CloseAction Form::runCloseHandlers()
{
    CloseAction action = style_ == FormStyle::MdiChild ? CloseAction::Minimize : CloseAction::Hide;
    fire(onClose, action);
    return action;
}

bool Form::close()
{
    // Returns false although the form may soon end: the result is only a request, which
    // tryEndModal() settles later.
    if (modal_) {
        setModalResult(ModalResult::Cancel);
        return false;
    }
    closeError_ = nullptr;
    bool closed = false;
    {
        // Tells closeEvent() that a caller is waiting for a possible error.
        const QScopedValueRollback byCode(closingByCode_, true);
        closed = subWindow_ ? subWindow_->close() : QWidget::close();
    }
    if (closeError_)
        std::rethrow_exception(std::exchange(closeError_, nullptr));
    // closeEvent() sets closedNow_ for Hide and Free only, so a form that was merely minimised
    // counts as not closed.
    return closed && closedNow_;
}

void Form::closeEvent(QCloseEvent* event)
{
    closedNow_ = false;
    // Refused in advance, so each early return leaves the window open; only Hide and Free accept
    // the event again.
    event->ignore();
    if (modal_) {
        // A result already chosen, such as OK, is not replaced by Cancel.
        if (modalResult_ == ModalResult::None)
            setModalResult(ModalResult::Cancel);
        return;
    }
    CloseAction action = CloseAction::None;
    try {
        if (!closeQuery())
            return;
        action = runCloseHandlers();
    } catch (...) {
        // Qt's close machinery must not be unwound; the caller of close()
        // gets the error back, a click on the frame's close box reports it.
        if (closingByCode_)
            closeError_ = std::current_exception();
        else
            handleException(std::current_exception());
        return;
    }
    switch (action) {
    case CloseAction::None:
        return;
    case CloseAction::Minimize:
        if (subWindow_)
            subWindow_->showMinimized();
        else
            showMinimized();
        return;
    case CloseAction::Hide:
        event->accept();
        closedNow_ = true;
        if (subWindow_)
            subWindow_->hide();
        return;
    case CloseAction::Free:
        event->accept();
        closedNow_ = true;
        if (subWindow_)
            subWindow_->hide();
        // Must be the deferred kind, because Qt is still delivering the close event to this
        // widget.
        release();
        return;
    }
}

// The rest happens in event() when the deferred delete arrives: onDestroy, the deletion, then the
// MDI frame.
void Form::release()
{
    deleteLater();
}

void Form::free()
{
    // Deleting now would pull the form from under its own running handler; endHandling() picks the
    // flag up.
    if (handling_ > 0) {
        frame()->hide();
        freeWhenIdle_ = true;
        return;
    }
    fireDestroy();
    // Copied first, as the member dies with the form. The frame outlives its child and is deleted
    // by the event loop.
    QPointer<QMdiSubWindow> sub = subWindow_;
    delete this;
    if (sub)
        sub->deleteLater();
}

void Form::endHandling()
{
    // With two nested events the count goes from 2 to 1 and nothing happens; at 0 the flag is read
    // and cleared in one step, so the form is queued for freeing once.
    if (--handling_ == 0 && std::exchange(freeWhenIdle_, false))
        new DeferredFree(this);
}

void Form::fireDestroy()
{
    if (destroyed_)
        return;
    // Set before the call, so that onDestroy fires at most once whichever way the form goes. An
    // error in the handler is reported and does not stop the destruction.
    destroyed_ = true;
    try {
        fire(onDestroy);
    } catch (...) {
        handleException(std::current_exception());
    }
}

void Form::activate()
{
    fire(onActivate);
}

Form* Form::activeForm()
{
    return activeSlot();
}

bool Form::mayBecomeActive(const Form* form)
{
    return modalStack().isEmpty() || modalStack().last() == form;
}

void Form::makeActive(Form* form)
{
    if (form && mayBecomeActive(form))
        setActiveForm(form);
}

// Does not look at the modal stack; callers that must respect it go through makeActive().
void Form::setActiveForm(Form* form)
{
    if (activeSlot() == form)
        return;
    QPointer<Form> previous = activeSlot();
    // Switched before the handlers run, so activeForm() called inside onDeactivate already gives
    // the new form.
    activeSlot() = form;
    try {
        if (previous)
            fire(previous->onDeactivate);
        if (form)
            fire(form->onActivate);
    } catch (...) {
        handleException(std::current_exception());
    }
}

QWidget* Form::frame()
{
    return subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : this;
}

void Form::bringToFront()
{
    if (subWindow_) {
        subWindow_->showNormal();
        QWidget::show();
        if (QMdiArea* area = subWindow_->mdiArea())
            area->setActiveSubWindow(subWindow_);
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    setActiveForm(this);
}

void Form::setBorderStyle(BorderStyle style)
{
    border_ = style;
    // The frame of an MDI child belongs to its QMdiSubWindow, so only the value is remembered.
    if (style_ == FormStyle::MdiChild)
        return;
    // Stay-on-top is the one flag carried over; the others are built anew for the style.
    Qt::WindowFlags flags = windowFlags() & Qt::WindowStaysOnTopHint;
    switch (style) {
    case BorderStyle::Sizeable:
        flags |= Qt::Window;
        break;
    case BorderStyle::Dialog:
        // CustomizeWindowHint switches off the default decorations, leaving just those listed: a
        // title and a close box.
        flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::Single:
        flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::ToolWindow:
        flags |= Qt::Tool;
        break;
    case BorderStyle::None:
        flags |= Qt::Window | Qt::FramelessWindowHint;
        break;
    }
    // Qt hides a visible window when its flags change, so a form already on screen has to be shown
    // again.
    setWindowFlags(flags);
}

// Walks Qt's focus chain, which is a ring through the whole window, and therefore skips widgets
// outside this form. Back at the start it gives up, so a form whose only focusable control already
// has the focus returns false.
bool Form::selectNext(bool forward)
{
    QWidget* start = focusWidget();
    if (!start || !isAncestorOf(start))
        start = this;
    QWidget* w = start;
    while (true) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return false;
        if (w != this && isAncestorOf(w) && canTakeFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

QObject* Form::findComponent(const QString& name) const
{
    // findChild() takes a null name as matching any child.
    if (name.isEmpty())
        return nullptr;
    return findChild<QObject*>(name);
}

bool Form::previewKey(QKeyEvent* event, QWidget* receiver)
{
    try {
        if (keyPreview_ && onKeyDown) {
            int key = event->key();
            onKeyDown(key, event->modifiers());
            // A letter with no key code of its own (typed through an input
            // method) arrives as key 0 and is never taken for consumed.
            if (key == 0 && event->key() != 0)
                return true;
        }
        if (enterMovesFocus_ && isEnterKey(event)) {
            // A key can be delivered to the form itself; the control that last had the focus then
            // stands in for the receiver.
            QWidget* target = receiver == this ? focusWidget() : receiver;
            if (target && target != this && isAncestorOf(target) && enterMovesToNext(target)) {
                // selectNext() starts from the focus widget, so the focus has to be on the target
                // first.
                if (target != focusWidget())
                    target->setFocus();
                // When there is no other control to go to, this is false and the key goes on to
                // its receiver as usual.
                return selectNext(true);
            }
        }
    } catch (...) {
        handleException(std::current_exception());
        // After an error the key counts as consumed, so the control does not act on it as well.
        return true;
    }
    return false;
}

// Gets only keys that the focused control left unhandled. On Enter a focused push button takes
// precedence over the default button. A hidden or disabled target is not clicked, and the key goes
// to the base class.
void Form::keyPressEvent(QKeyEvent* event)
{
    QAbstractButton* target = nullptr;
    if (isEnterKey(event)) {
        auto* focusedButton = qobject_cast<QPushButton*>(focusWidget());
        target = focusedButton ? focusedButton : defaultButton_.data();
    } else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        target = cancelButton_;
    }
    if (target && target->isVisible() && target->isEnabled()) {
        target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form::setDefaultButton(QAbstractButton* button)
{
    // Only a QPushButton has a default mark to move; another kind of button is still clicked on
    // Enter, just without the mark.
    if (auto* previous = qobject_cast<QPushButton*>(defaultButton_.data()))
        previous->setDefault(false);
    defaultButton_ = button;
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

bool Form::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // An MDI child is not a window of its own; its activation comes from the area's
        // subWindowActivated, connected in setMdiArea().
        if (isWindow())
            makeActive(this);
        break;
    case QEvent::DeferredDelete: {
        // An event loop nested in a handler of the form's own (a modal dialog
        // of the command that closed it) got to the delete first.
        if (handling_ > 0) {
            // Returning true swallows this delete; endHandling() then queues a DeferredFree in its
            // place.
            freeWhenIdle_ = true;
            return true;
        }
        fireDestroy();
        QPointer<QMdiSubWindow> sub = subWindow_;
        const bool done = QWidget::event(event);
        // `this` is gone now.
        if (sub)
            sub->deleteLater();
        return done;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for example on minimising. Neither these nor
    // a minimised MDI frame count as hiding the form.
    if (event->spontaneous() || (subWindow_ && subWindow_->isMinimized()))
        return;
    // Exceptions must not pass through Qt's event delivery, so they are reported on the spot, here
    // and in resizeEvent().
    try {
        fire(onHide);
    } catch (...) {
        handleException(std::current_exception());
    }
    // While modal_ is set the slot is left alone; showModal() hands it on when the form leaves.
    if (activeSlot() == this && !modal_)
        setActiveForm(nullptr);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    try {
        fire(onResize);
    } catch (...) {
        handleException(std::current_exception());
    }
}

void setMdiArea(QMdiArea* area)
{
    mdiSlot() = area;
    if (!area)
        return;
    // With the area as context object the connection ends when the area is destroyed.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        // Qt sends a null when no subwindow is active any more; the active form then stays as it
        // is.
        if (!sub)
            return;
        if (auto* form = qobject_cast<Form*>(sub->widget()))
            if (form->isVisible())
                Form::makeActive(form);
    });
}

QMdiArea* mdiArea()
{
    return mdiSlot();
}

// True means that a form was created by this call; an existing form or a failed creation gives
// false. When make() throws, `slot` stays null, so the next call tries again.
bool showSingleFormImpl(Form*& slot, const std::function<Form*()>& make)
{
    if (!slot) {
        try {
            // Lives in the try block, so it is gone before the error box appears.
            WaitCursor wait;
            slot = make();
        } catch (...) {
            MessageBoxRequest box;
            box.caption = QStringLiteral("Informacja");
            box.text = QStringLiteral("Błąd przy tworzeniu okna!");
            box.icon = MsgIcon::Information;
            messageBox(box);
            return false;
        }
        return true;
    }
    if (slot->formStyle() != FormStyle::Normal) {
        slot->bringToFront();
        return false;
    }
    MessageBoxRequest box;
    box.caption = QStringLiteral("BŁĄD");
    box.text = QStringLiteral("Wymagane okno nie może być ponownie utworzone!");
    box.icon = MsgIcon::Error;
    messageBox(box);
    return false;
}

} // namespace ui
