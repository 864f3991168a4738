/*
 * Keeps a tree of keys with named text values in an INI-like file. Reads go through loaded(),
 * which parses the file again only when its stat data has changed, and look single values up in a
 * hashed index. Writes go through update(), which takes the file lock, lets a callback alter a
 * copy of the document and saves the whole file if the callback reports a change. A Registry
 * object remembers the opened key only as a path, so openKey must succeed before values are read
 * or written, and each access sees the file as it is then.
 */
#include "platform/sys/registry.h"

#include "platform/sys/error.h"
#include "platform/sys/filelock.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace sys {
namespace {

// The name keeps the spelling it was first stored with, while lookups ignore case.
struct Value {
    QString name;
    QString data;
};

// Keys form a flat list of full paths, not a nested tree. "A\B" can be listed without "A", which
// then exists only through it; the root has the empty path.
struct Key {
    QString path;
    QList<Value> values;
};

using Document = QList<Key>;

// Drops leading, trailing and doubled separators: "\A\\B\" becomes "A\B", and "\" becomes the root
// "".
QString normalisedPath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool same(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Whether `path` lies strictly below `ancestor`; every key lies below the root "".
bool isBelow(const QString& path, const QString& ancestor)
{
    if (ancestor.isEmpty())
        return !path.isEmpty();
    // The separator test keeps "AB" from counting as below "A", and the size test before it keeps
    // at() within the text.
    return path.size() > ancestor.size() && path.at(ancestor.size()) == u'\\'
        && path.startsWith(ancestor, Qt::CaseInsensitive);
}

// Finds only a key with an entry of its own. One that exists merely through its subkeys gives -1,
// which callers must not take as proof that it is missing.
qsizetype findKey(const Document& doc, const QString& path)
{
    for (qsizetype i = 0; i < doc.size(); ++i) {
        if (same(doc.at(i).path, path))
            return i;
    }
    return -1;
}

bool keyExistsIn(const Document& doc, const QString& path)
{
    if (path.isEmpty())
        return true;
    for (const Key& key : doc) {
        if (same(key.path, path) || isBelow(key.path, path))
            return true;
    }
    return false;
}

// Only ASCII blanks and control characters are trimmed from lines, names and values, so
// that other Unicode spaces at either end of a value survive.
QStringView trimmedBlanks(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c.unicode() < 0x20; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// The file format escapes as %XX only what would break a line or its reading: control
// characters, '%', characters given in `specials`, spaces at either end (they are trimmed
// when read) and, for value names, a first character that would start a section or a
// comment. Backslashes stay as they are, so the paths in the file read as the user typed them.
QString escaped(const QString& text, QStringView specials, bool isValueName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool atEdge = i == 0 || i == text.size() - 1;
        const bool special = c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'%'
            || specials.contains(c) || (atEdge && c == u' ')
            || (isValueName && i == 0 && (c == u'[' || c == u';' || c == u'#'));
        // Two digits are enough for the characters escaped here: a tab becomes "%09", and "=" in a
        // value name "%3D".
        if (special)
            out += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    return out;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A '%' not followed by two hexadecimal digits is taken literally, as a hand-edited file
// may hold one.
QString unescaped(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs two more characters after the '%', so "100%" stays as it is, while "%3D" gives 3 *
        // 16 + 13 = 61, the "=" character.
        if (text.at(i) == u'%' && i + 2 < text.size()) {
            const int high = hexDigit(text.at(i + 1));
            const int low = hexDigit(text.at(i + 2));
            if (high >= 0 && low >= 0) {
                out += QChar(char16_t(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// What the lookups of a parsed file need: the keys by path and the values by
// path and name, each folded to one case.
struct Index {
    QHash<QString, qsizetype> keys;
    // The key's position in the document, then the value's position within that key. They fit only
    // the document parsed along with them; code that alters a copy searches it linearly instead.
    QHash<QString, std::pair<qsizetype, qsizetype>> values;
};

QString folded(const QString& text)
{
    return text.toCaseFolded();
}

// Must build the same text as parse does from sectionKey and the folded name, or findValue misses
// values that are there.
QString valueKey(const QString& path, const QString& name)
{
    return folded(path) + u'\n' + folded(name);
}

// One pass over the lines: each section and value is found through the index,
// so that a file of many values reads in time proportional to its length.
Document parse(const QString& text, Index& index)
{
    Document doc;
    qsizetype current = -1;
    // The folded path of the current section followed by the separator.
    QString sectionKey;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        const QStringView line = trimmedBlanks(raw);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Unescaping comes before normalising, so an escaped backslash in a header also acts
            // as a separator.
            const QString path = normalisedPath(unescaped(line.mid(1, line.size() - 2)));
            const QString key = folded(path);
            const auto found = index.keys.constFind(key);
            if (found != index.keys.cend()) {
                // A section that appears again continues the earlier one, so no path gets two
                // entries.
                current = found.value();
            } else {
                current = doc.size();
                index.keys.insert(key, current);
                doc.append(Key{path, {}});
            }
            sectionKey = key + u'\n';
            continue;
        }
        // The split is at the first raw '=', before unescaping: "a%3Db=c=d" gives the name "a=b"
        // and the data "c=d".
        const qsizetype eq = line.indexOf(u'=');
        // Lines before the first section or without '=' are skipped. Like comments, they do not
        // enter the document and so are gone after the next save.
        if (current < 0 || eq < 0)
            continue;
        const QString name = unescaped(trimmedBlanks(line.left(eq)));
        const QString data = unescaped(trimmedBlanks(line.mid(eq + 1)));
        QList<Value>& values = doc[current].values;
        const QString key = sectionKey + folded(name);
        const auto found = index.values.constFind(key);
        if (found != index.values.cend()) {
            // When a name is repeated in a section the last data wins, at the position of the
            // first.
            values[found.value().second].data = data;
        } else {
            index.values.insert(key, {current, values.size()});
            values.append(Value{name, data});
        }
    }
    return doc;
}

QByteArray serialised(const Document& doc)
{
    QString text;
    for (const Key& key : doc) {
        if (!text.isEmpty())
            text += u'\n';
        // The root is written as "[]", which parse reads back as the empty path.
        text += u'[' + escaped(key.path, u"", false) + QStringLiteral("]\n");
        for (const Value& value : key.values) {
            text += escaped(value.name, u"=", true) + u'=';
            text += escaped(value.data, u"", false) + u'\n';
        }
    }
    return text.toUtf8();
}

// A file as parsed, and what tells whether the file is still the one parsed:
// the registry is read at every access, and a large file must not be parsed
// again each time.
struct Parsed {
    Document doc;
    Index index;
};

// Device and inode tell a replaced file from the one parsed; size and modification time reveal one
// rewritten in place.
struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const Signature&) const = default;
};

std::optional<Signature> signatureOf(const QString& fileName)
{
    struct stat info { };
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return std::nullopt;
    return Signature{info.st_dev, info.st_ino, info.st_size, qint64(info.st_mtim.tv_sec),
        qint64(info.st_mtim.tv_nsec)};
}

struct CachedFile {
    Signature signature;
    // Shared and constant, so a reader can go on using its snapshot after another thread has
    // replaced or removed the cache entry.
    std::shared_ptr<const Parsed> parsed;
};

// Guards cache(). It is held only for the lookup or change itself, not while a file is read and
// parsed, so two threads may parse the same file and the later insert stays.
QMutex cacheMutex;
QHash<QString, CachedFile>& cache()
{
    static QHash<QString, CachedFile> files;
    return files;
}

std::shared_ptr<const Parsed> loaded(const QString& fileName)
{
    // Taken before the file is read. If the file changes in between, the cached signature is the
    // older one, the next access finds a mismatch and parses again; taken afterwards, it could
    // mark old contents as current.
    const std::optional<Signature> signature = signatureOf(fileName);
    if (!signature) {
        const QMutexLocker locker(&cacheMutex);
        cache().remove(fileName);
        // A file that cannot be statted, as before the first write, reads as an empty registry.
        // One that exists but cannot be opened throws below.
        return std::make_shared<const Parsed>();
    }
    {
        const QMutexLocker locker(&cacheMutex);
        const auto it = cache().constFind(fileName);
        if (it != cache().cend() && it->signature == *signature)
            return it->parsed;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nie można odczytać pliku rejestru %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    // Left in place, a byte order mark would stop the first line from being recognised as a
    // section header.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    auto parsed = std::make_shared<Parsed>();
    parsed->doc = parse(text, parsed->index);
    const QMutexLocker locker(&cacheMutex);
    cache().insert(fileName, CachedFile{*signature, parsed});
    return parsed;
}

// Returns a copy for update() to alter. QList shares its data until the first change, so the
// cached document stays as parsed.
Document load(const QString& fileName)
{
    return loaded(fileName)->doc;
}

// The pointer leads into `parsed`, so the caller must keep that object alive while using the
// result; null means no such value.
const Value* findValue(const Parsed& parsed, const QString& path, const QString& name)
{
    const auto it = parsed.index.values.constFind(valueKey(path, name));
    if (it == parsed.index.values.cend())
        return nullptr;
    return &parsed.doc.at(it->first).values.at(it->second);
}

void save(const QString& fileName, const Document& doc)
{
    {
        // Dropped before writing, so even when the save throws the next read starts from what the
        // file really holds.
        const QMutexLocker locker(&cacheMutex);
        cache().remove(fileName);
    }
    saveWholeFile(fileName, serialised(doc));
}

// Runs `change` on the current contents of the file under the write lock and
// stores the result when `change` reports that it changed something.
template <class Change> void update(const QString& fileName, Change&& change)
{
    // The folder is made before the lock is taken, as on a first run there may be none to hold the
    // file.
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Nie można utworzyć folderu rejestru %1.")
                        .arg(QDir::toNativeSeparators(folder)));
    const FileLock lock(fileName);
    // Loaded only once the lock is held. A document read earlier could miss another process's save
    // and then overwrite it.
    Document doc = load(fileName);
    if (change(doc))
        save(fileName, doc);
}

} // namespace

Registry::Registry(RegistryScope scope)
    : scope_(scope)
{
}

Registry::Registry(const QString& fileName)
    : file_(fileName)
{
}

QString Registry::file() const
{
    return file_.isEmpty() ? filePath(scope_) : file_;
}

// The environment is read at each call. QUVO_REGISTRY_DIR, when not empty, replaces the
// configuration folder for both scopes, which differ only in the file name.
QString Registry::filePath(RegistryScope scope)
{
    QString folder = qEnvironmentVariable("QUVO_REGISTRY_DIR");
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(QStringLiteral("Quvomax"));
    const QString name = scope == RegistryScope::CurrentUser ? QStringLiteral("current-user.ini")
                                                             : QStringLiteral("local-machine.ini");
    return QDir(folder).filePath(name);
}

bool Registry::openKey(const QString& path, bool create)
{
    // Paths count from the root, not from the key opened before.
    const QString key = normalisedPath(path);
    // Closed first, so that after a failed or throwing open the previous key cannot be used by
    // mistake.
    open_ = false;
    bool exists = keyExistsIn(loaded(file())->doc, key);
    if (!exists && create) {
        update(file(), [&](Document& doc) {
            // Looked up again under the lock, since another process may have created the key after
            // the first look.
            if (keyExistsIn(doc, key))
                return false;
            doc.append(Key{key, {}});
            return true;
        });
        exists = true;
    }
    if (exists) {
        current_ = key;
        open_ = true;
    }
    return exists;
}

void Registry::closeKey()
{
    open_ = false;
    current_.clear();
}

void Registry::requireOpenKey() const
{
    if (!open_)
        throw Error(QStringLiteral("Nie otwarto klucza rejestru."));
}

QString Registry::readString(const QString& name, const QString& defaultValue) const
{
    requireOpenKey();
    // Held in a local variable because `value` points into it and the cache may drop its own
    // reference meanwhile.
    const std::shared_ptr<const Parsed> parsed = loaded(file());
    const Value* value = findValue(*parsed, current_, name);
    return value ? value->data : defaultValue;
}

int Registry::readInteger(const QString& name, int defaultValue) const
{
    requireOpenKey();
    const std::shared_ptr<const Parsed> parsed = loaded(file());
    const Value* value = findValue(*parsed, current_, name);
    if (!value)
        return defaultValue;
    bool ok = false;
    // Blanks around the number are accepted, so " 12 " reads as 12. An empty, fractional or too
    // large value throws; the default serves only for a missing one.
    const int number = value->data.trimmed().toInt(&ok, 10);
    if (!ok)
        throw FormatError(
            QStringLiteral("Wartość \"%1\" klucza rejestru %2 nie jest liczbą całkowitą: \"%3\".")
                .arg(name, current_, value->data));
    return number;
}

bool Registry::valueExists(const QString& name) const
{
    requireOpenKey();
    return findValue(*loaded(file()), current_, name) != nullptr;
}

QStringList Registry::valueNames() const
{
    requireOpenKey();
    const std::shared_ptr<const Parsed> parsed = loaded(file());
    const Document& doc = parsed->doc;
    QStringList names;
    const qsizetype k = findKey(doc, current_);
    // A key without an entry of its own, known only through subkeys or deleted since it was
    // opened, has no names to list.
    if (k >= 0) {
        for (const Value& value : doc.at(k).values)
            names.append(value.name);
    }
    return names;
}

QStringList Registry::subKeys() const
{
    requireOpenKey();
    const std::shared_ptr<const Parsed> parsed = loaded(file());
    const Document& doc = parsed->doc;
    // Length of the current path and its separator. Under "A" the key "A\B\C" is cut by 2 to
    // "B\C", whose first part "B" is the child, even if "A\B" has no entry itself.
    const qsizetype skip = current_.isEmpty() ? 0 : current_.size() + 1;
    QStringList names;
    for (const Key& key : doc) {
        if (!isBelow(key.path, current_))
            continue;
        const QString child = key.path.mid(skip).section(u'\\', 0, 0);
        // Several deeper keys can share one child; it is listed once, in the spelling met first.
        if (!names.contains(child, Qt::CaseInsensitive))
            names.append(child);
    }
    return names;
}

void Registry::writeString(const QString& name, const QString& value)
{
    writeStrings({{name, value}});
}

void Registry::writeStrings(const QList<std::pair<QString, QString>>& values)
{
    requireOpenKey();
    // The whole list goes through one update: one lock and at most one rewrite of the file. If a
    // name occurs twice in it, the later value stays.
    update(file(), [&](Document& doc) {
        qsizetype k = findKey(doc, current_);
        // The open key may lack an entry, because it exists only through subkeys or was deleted
        // after opening; the write then creates one.
        if (k < 0) {
            doc.append(Key{current_, {}});
            k = doc.size() - 1;
        }
        QList<Value>& stored = doc[k].values;
        bool changed = false;
        for (const auto& [name, value] : values) {
            const auto existing = std::find_if(
                stored.begin(), stored.end(), [&](const Value& v) { return same(v.name, name); });
            if (existing == stored.end())
                stored.append(Value{name, value});
            else if (existing->data != value)
                existing->data = value;
            else
                continue;
            changed = true;
        }
        return changed;
    });
}

void Registry::writeInteger(const QString& name, int value)
{
    writeString(name, QString::number(value));
}

bool Registry::deleteValue(const QString& name)
{
    requireOpenKey();
    bool existed = false;
    update(file(), [&](Document& doc) {
        const qsizetype k = findKey(doc, current_);
        if (k < 0)
            return false;
        // Removing the last value leaves the key itself in place, empty.
        existed = doc[k].values.removeIf([&](const Value& v) { return same(v.name, name); }) > 0;
        return existed;
    });
    return existed;
}

bool Registry::keyExists(const QString& path) const
{
    return keyExistsIn(loaded(file())->doc, normalisedPath(path));
}

bool Registry::deleteKey(const QString& path)
{
    const QString key = normalisedPath(path);
    // Every key lies below the root, so letting the empty path through would remove them all.
    if (key.isEmpty())
        throw Error(QStringLiteral("Nie można usunąć głównego klucza rejestru."));
    bool existed = false;
    // The open key is not closed when it is among those removed; a later write through this object
    // would create it again.
    update(file(), [&](Document& doc) {
        QString spelledParent;
        const qsizetype cut = key.lastIndexOf(u'\\');
        // Also notes the parent's path as the first removed entry spells it, not as the caller
        // typed it. If only "Soft\App\Main" is stored, deleting "soft\app" gives cut = 4 and the
        // parent "Soft", which is then added as an empty key.
        existed = doc.removeIf([&](const Key& k) {
            const bool hit = same(k.path, key) || isBelow(k.path, key);
            if (hit && cut > 0 && spelledParent.isEmpty())
                spelledParent = k.path.left(cut);
            return hit;
        }) > 0;
        // The parent outlives its subkey even when it only existed through it.
        if (existed && !spelledParent.isEmpty() && !keyExistsIn(doc, spelledParent))
            doc.append(Key{spelledParent, {}});
        return existed;
    });
    return existed;
}

} // namespace sys
