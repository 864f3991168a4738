#include "admin/loginbackoff.h"

#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/filelock.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int freeTries = 3;
constexpr std::chrono::seconds longestWait{3600};

std::function<void(std::chrono::milliseconds)>& waitFunction()
{
    static std::function<void(std::chrono::milliseconds)> wait
        = [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
    return wait;
}

// Identifiers are compared as the login window upper-cases them.
QString keyOf(const QString& identifier)
{
    return identifier.trimmed().toUpper();
}

struct Entry {
    int failures = 0;
    // ISO date and time of sys::now(): when the last try was checked, or is
    // to be once its wait is over.
    QString lastTry;
};
using Counts = QMap<QString, Entry>;

// One line per identifier with wrong tries: the identifier percent-encoded (it
// may hold any character typed), their count and the moment of the last one.
// A file that is there but cannot be read throws when `strict`: taken for no
// file, it would begin every count again.
Counts readCounts(const QString& file, bool strict)
{
    Counts counts;
    QFile in(file);
    if (!in.exists() && !QFileInfo(file).isSymLink())
        return counts;
    if (QFileInfo(file).isDir() || !in.open(QIODevice::ReadOnly)) {
        if (strict)
            throw sys::Error(QFileInfo(file).isDir()
                    ? QStringLiteral("Pod nazwą pliku „%1” jest folder.")
                          .arg(QDir::toNativeSeparators(file))
                    : QStringLiteral("Nie można odczytać pliku „%1”: %2")
                          .arg(QDir::toNativeSeparators(file), in.errorString()));
        return counts;
    }
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3)
            continue;
        counts.insert(QUrl::fromPercentEncoding(parts.at(0)),
            {QString::fromLatin1(parts.at(1)).toInt(), QString::fromLatin1(parts.at(2))});
    }
    return counts;
}

// The safe writer keeps the mode of the file it replaces and gives a new one
// the process's mask, which the administration program leaves open: the count
// is made, or kept, its owner's alone before it is written.
void makeOwnerOnly(const QString& file)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    QFile f(file);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            throw sys::Error(QStringLiteral("Nie można utworzyć pliku „%1”: %2")
                                 .arg(QDir::toNativeSeparators(file), f.errorString()));
        return;
    }
    if (QFileInfo(file).isFile() && (f.permissions() & others) != 0 && !f.setPermissions(ownerOnly))
        throw sys::Error(QStringLiteral("Nie można zmienić uprawnień pliku „%1”: %2")
                             .arg(QDir::toNativeSeparators(file), f.errorString()));
}

void writeCounts(const QString& file, const Counts& counts)
{
    QByteArray bytes;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        bytes += QUrl::toPercentEncoding(it.key()) + '\t' + QByteArray::number(it.value().failures)
            + '\t' + it.value().lastTry.toLatin1() + '\n';
    makeOwnerOnly(file);
    sys::saveWholeFile(file, bytes);
}

// Reads, changes and writes the counts under the file's lock; whatever stops
// that is told as the refusal of the try, after `refused`.
template <class Change>
auto changeCounts(const QString& file, const QString& refused, Change change)
{
    const QString whatToDo = QStringLiteral(
        "Jeśli dysk jest pełny, zwolnij na nim miejsce. Jeśli pod tą nazwą jest folder albo "
        "plik, którego nie można zmieniać, poproś administratora systemu o jego usunięcie lub "
        "odblokowanie (program utworzy plik na nowo). Potem spróbuj zalogować się ponownie.");
    std::optional<sys::FileLock> lock;
    try {
        lock.emplace(file);
    } catch (const sys::Error& error) {
        throw sys::Error(
            QStringLiteral("%1: nie można zablokować pliku „%2”, który pilnuje, by "
                           "stanowiska po kolei zapisywały liczbę nieudanych prób "
                           "logowania.\n%3\nSzczegóły: %4")
                .arg(refused, QDir::toNativeSeparators(sys::FileLock::lockFileOf(file)), whatToDo,
                    error.message()));
    }
    try {
        Counts counts = readCounts(file, true);
        return change(counts);
    } catch (const sys::Error& error) {
        throw sys::Error(
            QStringLiteral("%1: nie można zapisać liczby nieudanych prób logowania "
                           "w pliku „%2”.\n%3\nSzczegóły: %4")
                .arg(refused, QDir::toNativeSeparators(file), whatToDo, error.message()));
    }
}

} // namespace

LoginBackoff::LoginBackoff(const QString& adminFolder)
    : file_(QDir(adminFolder).filePath(QStringLiteral("logowania.dat")))
{
}

std::chrono::seconds LoginBackoff::delayAfter(int failures)
{
    if (failures < freeTries)
        return std::chrono::seconds{0};
    const int doublings = failures - freeTries;
    if (doublings >= 12)
        return longestWait;
    return std::min(longestWait, std::chrono::seconds{1 << doublings});
}

int LoginBackoff::failures(const QString& identifier) const
{
    return readCounts(file_, false).value(keyOf(identifier)).failures;
}

std::chrono::milliseconds LoginBackoff::beginTry(const QString& identifier)
{
    const QString key = keyOf(identifier);
    return changeCounts(file_, QStringLiteral("Hasła nie sprawdzono"), [&](Counts& counts) {
        Entry& entry = counts[key];
        const qint64 delay = std::chrono::milliseconds(delayAfter(entry.failures)).count();
        const QDateTime now = sys::now();
        qint64 left = 0;
        if (delay > 0) {
            // A moment that cannot be read waits the whole delay. One ahead of
            // the clock is a try at once from elsewhere, still waiting: this
            // one comes after it. The clock turned back waits an hour at most.
            const QDateTime last = QDateTime::fromString(entry.lastTry, Qt::ISODateWithMs);
            const qint64 since = last.isValid() ? last.msecsTo(now) : 0;
            const qint64 longest = std::chrono::milliseconds(longestWait).count();
            left = std::clamp(delay - since, qint64{0}, longest);
        }
        ++entry.failures;
        entry.lastTry = now.addMSecs(left).toString(Qt::ISODateWithMs);
        writeCounts(file_, counts);
        return std::chrono::milliseconds{left};
    });
}

void LoginBackoff::beginTryAndWait(const QString& identifier)
{
    const std::chrono::milliseconds left = beginTry(identifier);
    if (left.count() > 0)
        waitFunction()(left);
}

void LoginBackoff::recordSuccess(const QString& identifier)
{
    const QString key = keyOf(identifier);
    changeCounts(file_, QStringLiteral("Logowanie odrzucono"), [&](Counts& counts) {
        if (counts.remove(key) > 0)
            writeCounts(file_, counts);
    });
}

ScopedLoginWait::ScopedLoginWait(std::function<void(std::chrono::milliseconds)> wait)
    : previous_(std::exchange(waitFunction(), std::move(wait)))
{
}

ScopedLoginWait::~ScopedLoginWait()
{
    waitFunction() = std::move(previous_);
}
