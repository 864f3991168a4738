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
class LoginBackoff {
public:
    // `adminFolder`: the administration database's folder (DATA/YA).
    explicit LoginBackoff(const QString& adminFolder);

    // Waits, before the identifier's next try is checked, as long as its wrong
    // tries ask: from the last wrong try, delayAfter(count).
    void waitBeforeTry(const QString& identifier) const;
    void recordFailure(const QString& identifier);
    void recordSuccess(const QString& identifier);
    int failures(const QString& identifier) const;

    // The wait after `failures` wrong tries in a row: none up to three.
    static std::chrono::seconds delayAfter(int failures);

private:
    struct Entry {
        int failures = 0;
        QString lastFailure; // ISO date and time of sys::now()
    };
    Entry read(const QString& key) const;
    void write(const QString& key, const Entry& entry);

    QString file_;
};

// Tests: the wait goes to `wait` instead of sleeping while this object lives.
class ScopedLoginWait {
public:
    explicit ScopedLoginWait(std::function<void(std::chrono::milliseconds)> wait);
    ~ScopedLoginWait();
    ScopedLoginWait(const ScopedLoginWait&) = delete;
    ScopedLoginWait& operator=(const ScopedLoginWait&) = delete;

private:
    std::function<void(std::chrono::milliseconds)> previous_;
};
