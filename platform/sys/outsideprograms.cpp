/*
 * Turns a program name into an executable path and starts it. OutsideProgramCandidates supplies
 * the names to try, ResolveOutsideProgram searches PATH for each in turn and stops at the first
 * hit, and StartOutsideProgram hands that path to ProcessStarter. Nothing is remembered between
 * calls, so a program installed while the application runs is found the next time.
 */
#include "platform/sys/outsideprograms.h"

#include "platform/sys/process.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace sys {
namespace {

struct OutsideProgram {
    const char* name;
    std::initializer_list<const char*> candidates;
};

// In the order they are tried: the desktops' own programs first, the plain
// X programs last.
const OutsideProgram Programs[] = {
    {"notepad.exe",
        {"gnome-text-editor", "gedit", "kwrite", "kate", "mousepad", "pluma", "xed", "featherpad",
            "leafpad", "xedit"}},
    {"calc.exe",
        {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}},
    {"calendar.exe", {"gnome-calendar", "korganizer", "evolution", "orage"}},
};

} // namespace

QStringList OutsideProgramCandidates(const QString& name)
{
    for (const OutsideProgram& p : Programs) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            QStringList list;
            for (const char* c : p.candidates)
                list << QLatin1String(c);
            return list;
        }
    }
    // An unknown name becomes its own only candidate: "gedit" gives {"gedit"} and is then looked
    // up on PATH like the others.
    return {name};
}

QString ResolveOutsideProgram(const QString& name)
{
    // A slash bypasses the table and PATH; a relative path is taken from the current folder and
    // returned absolute.
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    for (const QString& candidate : OutsideProgramCandidates(name)) {
        const QString path = QStandardPaths::findExecutable(candidate);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool StartOutsideProgram(const QString& name, const QStringList& arguments)
{
    const QString program = ResolveOutsideProgram(name);
    if (program.isEmpty())
        return false;
    return ProcessStarter::start(program, arguments);
}

} // namespace sys
