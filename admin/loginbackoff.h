#pragma once

#include <QString>

#include <chrono>
#include <functional>

// Wrong passwords slow down whoever guesses them. After three wrong tries in a
// row for an identifier, each further try first waits twice as long as the one
// before it (1 s, 2 s, 4 s and so on, at most an hour), in the login window and
// on the administration program's command line alike. The count is kept in a
// file beside the administration database, so that neither a new start nor
// another workstation begins it again; a right password ends it. Unknown
// identifiers are counted as any other, so the wait tells nothing of which exist.
//
// A try is counted as a wrong one when it begins, before its password is
// checked, under the file's lock: tries made at once from several
// workstations are all counted, each waits as the count it found asks, and a
// try killed while it waits stays counted. A try whose count cannot be kept
// (the file replaced by a folder, a full disk, a file that cannot be changed)
// is refused before its password is checked, since a try the count does not
// see would be a free guess.
class LoginBackoff {
public:
    // `adminFolder`: the administration database's folder (DATA/YA).
    explicit LoginBackoff(const QString& adminFolder);

    // Counts a try of `identifier` and answers how long it must wait before
    // its password is checked: delayAfter(the count found) from the moment
    // the try before it was checked, or was to be. Throws sys::Error, telling
    // the user in Polish which file and what to do, when the count cannot be
    // read or written; the try is then refused.
    std::chrono::milliseconds beginTry(const QString& identifier);
    // beginTry and the wait in this thread, for the command line; a window
    // shows the wait instead.
    void beginTryAndWait(const QString& identifier);
    // A right password ends the identifier's count. Throws as beginTry does.
    void recordSuccess(const QString& identifier);
    int failures(const QString& identifier) const;

    // The wait after `failures` wrong tries in a row: none up to three.
    static std::chrono::seconds delayAfter(int failures);

private:
    QString file_;
};

// Tests: the wait of beginTryAndWait goes to `wait` instead of sleeping while
// this object lives.
class ScopedLoginWait {
public:
    explicit ScopedLoginWait(std::function<void(std::chrono::milliseconds)> wait);
    ~ScopedLoginWait();
    ScopedLoginWait(const ScopedLoginWait&) = delete;
    ScopedLoginWait& operator=(const ScopedLoginWait&) = delete;

private:
    std::function<void(std::chrono::milliseconds)> previous_;
};
