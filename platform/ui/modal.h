#pragma once

#include "platform/ui/form.h"

#include <functional>

namespace ui {

// The one place every Form::showModal() goes through. The form arrives
// created, visible and active; the runner returns once the form's modal
// result is set and Form::tryEndModal() agreed, and returns that result.
// The program runs an event loop; tests install a scripted driver that sets
// controls, presses buttons and lets the form end itself.
using ModalRunner = std::function<ModalResult(Form& form)>;

// Installs a runner and returns the one it replaces; an empty runner puts
// back the program's event loop.
ModalRunner setModalRunner(ModalRunner runner);

// The program's runner: an application-modal event loop. On the offscreen
// platform nobody could ever answer the form, so it aborts the process with
// the form's class name instead of hanging.
ModalResult runModalLoop(Form& form);

// Runs `form` through the installed runner; Form::showModal() calls it.
ModalResult runModal(Form& form);

} // namespace ui
