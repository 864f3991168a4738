#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace sys {

// The one place the program starts other programs (the administration program, the
// payer program, the desktop's document viewer), so that tests can see what would have run.
class ProcessStarter {
public:
    using StartFunction = std::function<bool(
        const QString& program, const QStringList& arguments, const QString& workingDirectory)>;

    // Starts `program` detached with `arguments`, never through a shell; an empty
    // `workingDirectory` keeps the current one. True when the program was started; a
    // program that is missing or not executable gives false.
    static bool start(const QString& program, const QStringList& arguments = {},
        const QString& workingDirectory = {});

    // Routes start() to `fn` (an empty function means the real starter) and returns the
    // function that was in place, which the caller puts back. Prefer RecordingProcessStarter
    // in tests.
    static StartFunction replace(StartFunction fn);
};

// Opens a document or URL with the desktop's default application ("xdg-open"), through
// ProcessStarter. True when the opener was started, which says nothing about the document.
bool openWithDesktop(const QString& pathOrUrl);

// While it lives, ProcessStarter::start() runs nothing: it records each call and returns the
// chosen result. Nests, restoring the previous starter.
class RecordingProcessStarter {
public:
    struct Call {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    explicit RecordingProcessStarter(bool result = true);
    ~RecordingProcessStarter();
    RecordingProcessStarter(const RecordingProcessStarter&) = delete;
    RecordingProcessStarter& operator=(const RecordingProcessStarter&) = delete;

    void setResult(bool result) { result_ = result; }
    const std::vector<Call>& calls() const { return calls_; }

private:
    bool result_;
    std::vector<Call> calls_;
    ProcessStarter::StartFunction previous_;
};

} // namespace sys
