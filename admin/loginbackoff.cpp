#include "admin/loginbackoff.h"

#include "platform/sys/clock.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QUrl>

#include <algorithm>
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

// One line per identifier with wrong tries: the identifier percent-encoded (it
// may hold any character typed), their count and the moment of the last one.
QMap<QString, QStringList> readLines(const QString& file)
{
    QMap<QString, QStringList> lines;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3)
            continue;
        lines.insert(QUrl::fromPercentEncoding(parts.at(0)),
            {QString::fromLatin1(parts.at(1)), QString::fromLatin1(parts.at(2))});
    }
    return lines;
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

LoginBackoff::Entry LoginBackoff::read(const QString& key) const
{
    const QStringList values = readLines(file_).value(key);
    if (values.size() != 2)
        return {};
    return {values.at(0).toInt(), values.at(1)};
}

void LoginBackoff::write(const QString& key, const Entry& entry)
{
    QMap<QString, QStringList> lines = readLines(file_);
    if (entry.failures == 0) {
        if (!lines.contains(key))
            return;
        lines.remove(key);
    } else {
        lines.insert(key, {QString::number(entry.failures), entry.lastFailure});
    }
    QByteArray bytes;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        bytes += QUrl::toPercentEncoding(it.key()) + '\t' + it.value().at(0).toLatin1() + '\t'
            + it.value().at(1).toLatin1() + '\n';
    sys::saveWholeFile(file_, bytes);
}

int LoginBackoff::failures(const QString& identifier) const
{
    return read(keyOf(identifier)).failures;
}

void LoginBackoff::waitBeforeTry(const QString& identifier) const
{
    const Entry entry = read(keyOf(identifier));
    const std::chrono::seconds delay = delayAfter(entry.failures);
    if (delay.count() == 0)
        return;
    const QDateTime last = QDateTime::fromString(entry.lastFailure, Qt::ISODateWithMs);
    // A moment that cannot be read, or one ahead of the clock, waits the whole delay.
    const QDateTime now = sys::now();
    const qint64 waited = last.isValid() && last <= now ? last.msecsTo(now) : 0;
    const qint64 left = std::chrono::milliseconds(delay).count() - waited;
    if (left > 0)
        waitFunction()(std::chrono::milliseconds{left});
}

void LoginBackoff::recordFailure(const QString& identifier)
{
    const QString key = keyOf(identifier);
    Entry entry = read(key);
    ++entry.failures;
    entry.lastFailure = sys::now().toString(Qt::ISODateWithMs);
    write(key, entry);
}

void LoginBackoff::recordSuccess(const QString& identifier)
{
    write(keyOf(identifier), {});
}

ScopedLoginWait::ScopedLoginWait(std::function<void(std::chrono::milliseconds)> wait)
    : previous_(std::exchange(waitFunction(), std::move(wait)))
{
}

ScopedLoginWait::~ScopedLoginWait()
{
    waitFunction() = std::move(previous_);
}
