#pragma once

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

class QMdiArea;

namespace ui {

// Result of a modal form. The values are fixed and equal the message-box
// button numbers (MsgButton), since callers compare them with stored numbers.
enum class ModalResult {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// What closing a form does, chosen by the close handler.
enum class CloseAction { None, Hide, Free, Minimize };

// Normal top-level window, child of the main window's MDI area, or a window kept above others.
enum class FormStyle { Normal, MdiChild, StayOnTop };

// Frame of a top-level form. Dialog: fixed size, no minimise or maximise box.
enum class BorderStyle { Sizeable, Dialog, Single, ToolWindow, None };

// Where a top-level form appears when shown for the first time.
enum class FormPosition { Designed, ScreenCenter, MainFormCenter, OwnerCenter };

// Base of every form of the system.
//
// A form is built in its constructor: components are members (pointers to
// child widgets with their given names, with objectName set to
// that name), layout in code, handlers as member functions connected there.
// Form events are the std::function members below; the constructor assigns
// them, e.g. `onShow = [this] { FormShow(); };`.
//
// Life cycle:
//   create()    fires onCreate once; createForm<T>() calls it after the
//               constructor. An MDI child is shown as soon as it is created.
//   show()      modeless: onShow, then visible, then active (onActivate).
//   showModal() onShow, visible, active, then the modal runner (see modal.h)
//               until the modal result is set and the form may close; then
//               hidden, the form below re-activated, the result returned.
//   close()     onCloseQuery may refuse; onClose chooses the close action
//               (default: Hide, for an MDI child Minimize). A modal form is
//               not closed at once: its modal result becomes Cancel.
//   release()   frees the form once control returns to the event loop;
//   free()      frees it now. Both fire onDestroy first, while the derived
//               form is still whole. Delete a form only through these (or
//               FormPtr); a plain delete skips onDestroy. A form busy with
//               an event of its own (see ui::Application) is not destroyed
//               before that event is handled: free() hides it and both
//               leave the rest to the event loop.
// onActivate fires when the form becomes the application's active form:
// shown, clicked into, or the modal form above it closed. Message boxes do
// not change the active form.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget* owner = nullptr, FormStyle style = FormStyle::Normal);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The form's class name as written in C++ ("TfrmEditPerson"), for messages and tests.
    QString className() const;

    void create();
    bool isCreated() const { return created_; }
    void show();
    ModalResult showModal();
    // Closes the form as described above; true when it is closed now.
    bool close();
    void release();
    void free();
    // Fires onActivate, for callers that re-run a form's activation by hand.
    void activate();

    ModalResult modalResult() const { return modalResult_; }
    // Setting a result other than None ends a modal form once the current
    // handler returns and the form agrees to close.
    void setModalResult(ModalResult result);
    bool isShownModal() const { return modal_; }
    // Runs the end of a modal show: when a result is set, asks onCloseQuery
    // and onClose; true when the form may leave the modal state. Modal
    // runners call it; on refusal the result is back to None.
    bool tryEndModal();

    FormStyle formStyle() const { return style_; }
    // The MDI frame holding this form, once shown as an MDI child.
    QMdiSubWindow* mdiSubWindow() const { return subWindow_; }
    // The widget to move, size and raise: the MDI frame or the form itself.
    QWidget* frame();
    // Restores a minimised form and brings it to the front.
    void bringToFront();

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return border_; }
    void setPosition(FormPosition position) { position_ = position; }
    FormPosition position() const { return position_; }

    // With key preview the form's onKeyDown sees every key before the control with the focus.
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool keyPreview() const { return keyPreview_; }
    // Enter in an ordinary field (not a button, memo, grid, or a combo whose
    // list is open) moves to the next control, as the payroll office types.
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }
    bool enterMovesFocus() const { return enterMovesFocus_; }

    // Enter pressed where no control takes it clicks the default button;
    // Escape clicks the cancel button.
    void setDefaultButton(QAbstractButton* button);
    QAbstractButton* defaultButton() const { return defaultButton_; }
    void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    QAbstractButton* cancelButton() const { return cancelButton_; }

    // Moves the focus to the next (or previous) control of the form that can
    // take it, wrapping around; false when there is none.
    bool selectNext(bool forward = true);

    // The component with the given name (its objectName), searched among all
    // descendants; nullptr when there is none.
    QObject* findComponent(const QString& name) const;
    template <class T> T* findComponent(const QString& name) const
    {
        return qobject_cast<T*>(findComponent(name));
    }

    // The form the application regards as active, or nullptr.
    static Form* activeForm();
    // Makes `form` the active form, firing onDeactivate of the previous one
    // and onActivate of the new one when it changes. Showing, the MDI area
    // and window activation call it; while a modal form runs, only the
    // innermost modal form can become active.
    static void makeActive(Form* form);

    std::function<void()> onCreate;
    std::function<void()> onShow;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onHide;
    std::function<void()> onResize;
    std::function<void(bool& canClose)> onCloseQuery;
    std::function<void(CloseAction& action)> onClose;
    std::function<void()> onDestroy;
    // key is a Qt::Key; set it to 0 to consume the key.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> onKeyDown;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class KeyPreviewFilter;
    friend class Application;
    void beginHandling() { ++handling_; }
    void endHandling();
    // Key preview; true when the key was consumed.
    bool previewKey(QKeyEvent* event, QWidget* receiver);
    bool closeQuery();
    CloseAction runCloseHandlers();
    void fireDestroy();
    void prepareShow();
    void placeOnScreen();
    void attachToMdiArea();
    static void setActiveForm(Form* form);
    static bool mayBecomeActive(const Form* form);

    FormStyle style_;
    BorderStyle border_ = BorderStyle::Sizeable;
    FormPosition position_ = FormPosition::Designed;
    bool created_ = false;
    bool destroyed_ = false;
    bool modal_ = false;
    bool placed_ = false;
    bool closing_ = false;
    bool keyPreview_ = false;
    bool enterMovesFocus_ = false;
    bool closingByCode_ = false;
    bool closedNow_ = false;
    // Events of the form's own being handled now, and whether it was freed meanwhile.
    int handling_ = 0;
    bool freeWhenIdle_ = false;
    std::exception_ptr closeError_;
    ModalResult modalResult_ = ModalResult::None;
    CloseAction modalCloseAction_ = CloseAction::Hide;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};

// Creates a form and fires its onCreate; when onCreate throws, the form is
// deleted and the error passes on.
template <class T, class... Args> T* createForm(Args&&... args)
{
    auto* form = new T(std::forward<Args>(args)...);
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

struct FormDeleter {
    void operator()(Form* form) const
    {
        if (form)
            form->free();
    }
};

// Owns a modal editor for the span of one action, freeing it through free().
template <class T> using FormPtr = std::unique_ptr<T, FormDeleter>;

template <class T, class... Args> FormPtr<T> makeForm(Args&&... args)
{
    return FormPtr<T>(createForm<T>(std::forward<Args>(args)...));
}

// The window a message box or a modal form without an owner stands over, so
// that it never opens behind: a visible stay-on-top form (a progress window
// over the work it reports), else the modal window, the active window, the
// active form, and before any window is active the visible main window or any
// visible window. Null when nothing is shown.
QWidget* dialogOwner();

// The main window registers its MDI area here; MDI child forms go into it.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Single-instance forms kept in a global: when `instance` is empty the form
// is created (under the wait cursor) into it, and true is returned. An
// existing MDI child or stay-on-top form is restored and brought to the
// front; an existing normal form cannot be shown twice and gets the message
// "Wymagane okno nie może być ponownie utworzone!". A creation that fails
// shows "Błąd przy tworzeniu okna!". The global is cleared when the form dies.
bool showSingleFormImpl(Form*& slot, const std::function<Form*()>& make);

template <class T> bool showSingleForm(T*& instance)
{
    Form* slot = instance;
    const bool created = showSingleFormImpl(slot, [] { return createForm<T>(); });
    if (created) {
        instance = static_cast<T*>(slot);
        QObject::connect(instance, &QObject::destroyed, [&instance, made = instance] {
            if (instance == made)
                instance = nullptr;
        });
    }
    return created;
}

} // namespace ui
