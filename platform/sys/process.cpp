/*
 * Keeps one process-wide start function and sends each start through it. ProcessStarter::replace
 * swaps that function and returns the old one; RecordingProcessStarter installs its own on
 * construction and puts the old one back on destruction. Nested recorders must therefore end in
 * reverse order of creation.
 */
#include "platform/sys/process.h"

#include <QProcess>

namespace sys {
namespace {

bool startDetached(
    const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

ProcessStarter::StartFunction& starter()
{
    static ProcessStarter::StartFunction fn = startDetached;
    return fn;
}

} // namespace

bool ProcessStarter::start(
    const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    return starter()(program, arguments, workingDirectory);
}

ProcessStarter::StartFunction ProcessStarter::replace(StartFunction fn)
{
    StartFunction previous = std::move(starter());
    // An empty std::function would throw when called, so the real starter takes its place.
    starter() = fn ? std::move(fn) : StartFunction(startDetached);
    return previous;
}

bool openWithDesktop(const QString& pathOrUrl)
{
    return ProcessStarter::start(QStringLiteral("xdg-open"), {pathOrUrl});
}

RecordingProcessStarter::RecordingProcessStarter(bool result)
    : result_(result)
{
    // The lambda captures this, so the recorder must outlive its time as the installed starter.
    previous_ = ProcessStarter::replace(
        [this](const QString& program, const QStringList& arguments, const QString& workDir) {
            calls_.push_back(Call{program, arguments, workDir});
            return result_;
        });
}

RecordingProcessStarter::~RecordingProcessStarter()
{
    ProcessStarter::replace(std::move(previous_));
}

} // namespace sys
