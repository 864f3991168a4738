#pragma once

#include <QString>
#include <stdexcept>

namespace sys {

// Base of every error the platform layers throw. what() is UTF-8; message()
// keeps the text as the user will see it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A value outside the range its type can hold (money overflow, serial day out of range).
class OverflowError : public Error {
public:
    using Error::Error;
};

// Text that does not read as the number, date or code page character asked for.
class FormatError : public Error {
public:
    using Error::Error;
};

// Why the system refused a file or a folder (an errno value), as the user
// reads it in Polish. A rarer reason is `rarer` with the system's own words
// among the details: "błąd systemu (Szczegóły: …)".
QString fileErrorReason(int systemError, const QString& rarer = QStringLiteral("błąd systemu"));

} // namespace sys
