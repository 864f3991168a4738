/*
 * Wraps a db::Session and lets a handler stop its activation by clearing continueOn, before the
 * session is touched.
 */
#include "admin/modulesession.h"

#include "platform/db/session.h"

ModuleSession::ModuleSession()
    : session_(std::make_unique<db::Session>(QStringLiteral("YD")))
{
}

// Defaulted here, where db::Session is complete, as unique_ptr must delete it.
ModuleSession::~ModuleSession() = default;

bool ModuleSession::Active() const
{
    return session_->isActive();
}

void ModuleSession::SetActive(bool active)
{
    if (active && !HasPassword() && onPassword) {
        bool continueOn = true;
        onPassword(*this, continueOn);
        if (!continueOn)
            return;
    }
    session_->setActive(active);
}

void ModuleSession::AddPassword(const QString& password)
{
    if (!passwords_.contains(password))
        passwords_.append(password);
}
