#include "platform/ui/application.h"

#include "platform/ui/form.h"

#include <QPointer>
#include <QVarLengthArray>

namespace ui {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // A deferred delete leaves its form as it is: it is what waits for the
    // form to be idle.
    if (event->type() == QEvent::DeferredDelete)
        return QApplication::notify(receiver, event);
    // Every form up the chain: a form owned by another one dies with it.
    QVarLengthArray<QPointer<Form>, 4> busy;
    for (QObject* object = receiver; object; object = object->parent()) {
        if (auto* form = qobject_cast<Form*>(object)) {
            form->beginHandling();
            busy.append(form);
        }
    }
    struct Done {
        QVarLengthArray<QPointer<Form>, 4>& forms;
        ~Done()
        {
            for (const QPointer<Form>& form : forms) {
                if (form)
                    form->endHandling();
            }
        }
    } done{busy};
    return QApplication::notify(receiver, event);
}

} // namespace ui
