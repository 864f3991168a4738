#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Session;
}

// The module's database session with what it keeps besides the
// connection: the network control folder whose lock files the start-up
// deletes, the private folder for temporary tables, and the password of the
// module's tables (the engine needs none; it is kept for the tables' owner).
class ModuleSession {
public:
    ModuleSession();
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    db::Session& session() { return *session_; }
    QString NetFileDir;
    QString PrivateDir;

    bool Active() const;
    // Activating asks onPassword for the password first, while none is kept.
    void SetActive(bool active);
    void AddPassword(const QString& password);
    bool HasPassword() const { return !passwords_.isEmpty(); }
    // Asked on activation while no password is kept; continueOn false leaves
    // the session inactive.
    std::function<void(ModuleSession& session, bool& continueOn)> onPassword;

private:
    std::unique_ptr<db::Session> session_;
    QStringList passwords_;
};
