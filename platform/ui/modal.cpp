/*
 * Runs a form modally through an installed runner or, with none, through a local event loop that
 * rechecks the form after each batch of events.
 */
#include "platform/ui/modal.h"

#include <QEventLoop>
#include <QGuiApplication>

namespace ui {

namespace {

ModalRunner& installedRunner()
{
    static ModalRunner runner;
    return runner;
}

} // namespace

ModalRunner setModalRunner(ModalRunner runner)
{
    return std::exchange(installedRunner(), std::move(runner));
}

ModalResult runModalLoop(Form& form)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("modal form %s shown on the offscreen platform with no driver to answer it",
            qPrintable(form.className()));
    QEventLoop loop;
    while (true) {
        // Checked before visibility, so a form that hides itself with an accepted result keeps it;
        // when tryEndModal() refuses, a visible form goes on waiting.
        if (form.modalResult() != ModalResult::None && form.tryEndModal())
            return form.modalResult();
        // A form hidden without an accepted result counts as cancelled.
        if (!form.isVisible()) {
            form.setModalResult(ModalResult::Cancel);
            return ModalResult::Cancel;
        }
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

ModalResult runModal(Form& form)
{
    if (const ModalRunner& runner = installedRunner())
        return runner(form);
    return runModalLoop(form);
}

} // namespace ui
