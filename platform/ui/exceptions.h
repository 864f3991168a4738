#pragma once

#include <QObject>
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace ui {

// Where an error thrown by an event handler ends up: the program installs its
// own handler; the default
// shows the message in a "Błąd" box through the message seam. A silent
// abort (db::SilentAbort) ends the handler without a word. Exceptions must
// not travel into Qt's event loop.
using ExceptionHandler = std::function<void(std::exception_ptr)>;
ExceptionHandler setExceptionHandler(ExceptionHandler handler);
void handleException(std::exception_ptr error = std::current_exception());

// What the user was saving was changed on another workstation since it was
// read: asks whether to take that workstation's data (`reload`) or to keep the
// values typed, which stay in the window for a later save. A save refused with
// db::RowChangedError is answered so by handleException().
void offerReload(const std::function<void()>& reload);

// The text the user sees for an exception (sys::Error's message, else what()).
QString exceptionText(std::exception_ptr error);

// Wraps a handler so that an exception it throws goes to handleException().
template <class F> struct Guarded {
    F fn;
    template <class... A>
    requires std::invocable<F&, A...>
    void operator()(A&&... args)
    {
        try {
            std::invoke(fn, std::forward<A>(args)...);
        } catch (...) {
            handleException(std::current_exception());
        }
    }
};

template <class F> Guarded<std::decay_t<F>> guarded(F&& fn)
{
    return {std::forward<F>(fn)};
}

// Connects a signal to a member handler of a form, guarded:
//   ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditPerson::btnOKClick);
// The handler may take fewer arguments than the signal carries.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, guarded(std::bind_front(handler, receiver)));
}

// Connects a signal to a function object, guarded; the usual form of a window's
// inline handler:
//   ui::connectGuarded(box, &QLineEdit::textEdited, this, [this](const QString& t) { ... });
// A queued `type` runs the handler after the signal's caller has returned.
template <class Sender, class Signal, class Receiver, class F>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, F&& fn,
    Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, receiver, guarded(std::forward<F>(fn)), type);
}

} // namespace ui
