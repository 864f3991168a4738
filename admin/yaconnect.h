#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class TQvRegistry;

namespace db {
class Dataset;
class Session;
} // namespace db

// The program's own session on the administration database (firms, users,
// groups, rights, workstation sessions, last choices, archiving dates).
//
// The session is created by Open with the session name given there and dies at
// Close; the "database" is the administration module's data folder attached to
// it. Every user of the administration tables points its datasets at it with
// UseAdminDatabase; while the connection is not open the names are empty and
// opening such a dataset fails, which its user reports with its own error number.
//
// The engine has no table passwords of its own: the session keeps the table
// passwords (Passwords) only while it is open, as the family's engines do.
class TYAConnect {
public:
    // Registry: where the administration module's folders and the temporary folder
    // come from; not owned, must outlive the connection.
    explicit TYAConnect(TQvRegistry* Registry);
    ~TYAConnect();
    TYAConnect(const TYAConnect&) = delete;
    TYAConnect& operator=(const TYAConnect&) = delete;

    // Opens the session; true when afterwards it is open and the administration
    // database attached. A second call while open changes nothing and gives
    // true. With DeleteLocks, lock files are removed from the administration
    // module's network folder (not recursively) and data folder (recursively).
    // The private folder TempDir + PrivateSuffix is created, or emptied when it
    // exists. Failures show the error window "Brak dostępu do baz danych modułu
    // \"Administrator\"" with "YA_0130" (session set-up) or "YA_0131" (the
    // database itself) and give false. The start-up passes "YA", "YA",
    // "\YA\YD_LOG", true.
    bool Open(const QString& SessionName, const QString& DatabaseName, const QString& PrivateSuffix,
        bool DeleteLocks);
    // Drops the passwords and closes the session; harmless when never opened.
    void Close();

    // The names while open, otherwise empty strings.
    void GetSessionName(QString& Name) const;
    void GetDatabaseName(QString& Name) const;
    bool Connected() const;

    // While open: the session, the administration data folder, the network
    // control folder and the private folder it was opened with; otherwise
    // nullptr and empty strings.
    db::Session* Session() const;
    QString DatabaseFolder() const;
    QString NetFileDir() const;
    QString PrivateDir() const;
    const QStringList& Passwords() const { return passwords_; }

    TQvRegistry* Registry() const { return registry_; }

private:
    TQvRegistry* registry_;
    std::unique_ptr<db::Session> session_;
    QString sessionName_;
    QString databaseName_;
    QString databaseFolder_;
    QString netFileDir_;
    QString privateDir_;
    QStringList passwords_;
};

// Points a table or query at the administration database of the connection;
// with no connection (or a closed one) the dataset gets no session, so opening
// it throws db::DatabaseError.
void UseAdminDatabase(db::Dataset& dataset, const TYAConnect* connect);

// For a handler that turns a failure of the administration tables into a
// result code or a message: rethrows the exception being handled when it
// reports a damaged database, so that the program's handler offers the repair
// instead of the damage reading as "no row". Call it only inside a catch block.
void RethrowDamage(const std::exception& error);

// Whether the path is a network path: it begins with two backslashes (or, as
// this platform writes it, two slashes).
bool IsUncPath(const QString& Path);

// Removes the engine's lock files (extension .LCK or .NET, any letter case)
// from Dir, and from its subfolders when Recursive. A blank Dir does nothing;
// files that cannot be deleted (held by another workstation) are skipped.
void DeleteLockFiles(const QString& Dir, bool Recursive);
