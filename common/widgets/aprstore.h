#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The property store: keeps chosen properties of a form's components between
// sessions as lines of one section of an INI file (or of a registry key),
// "Component.Property=value", and puts them back.
//
// The lines, for a component C and a property P:
//   C.P=v                      a simple value
//   C.P=@  and  C.@P1=..., C.@P2=...
//                              a text of several lines, one part per line
//   C.P(0)=..., C.P(1)=...     the elements of a set or list
//   C.P{}=section              binary data: its hexadecimal lines are the
//                              values I0, I1, ... of that section of the
//                              binary file
//   C.P<item(k)>.Q=v           property Q of the k-th item (from 0) of a
//                              collection property
// A value is cut to 255 characters. In the INI file a value that begins with
// a quote is wrapped in one more pair of single quotes, since reading takes
// one pair off.
//
// What a component keeps is said by a small adapter per component class
// (StoreAdapter): the built-in ones know the labels, edits, buttons and check
// boxes, date edits, the filter button and the data grid's columns.

// One kept value, in the shapes the lines know.
struct StoredValue {
    enum class Kind { Simple, Lines, Set, Binary, Collection };
    Kind kind = Kind::Simple;
    QString text; // Simple
    QStringList parts; // Lines, Set, Binary (hexadecimal lines)
    // Collection: each item's properties in order.
    QList<QList<QPair<QString, QString>>> items;
    QString itemWord = QStringLiteral("item");

    static StoredValue simple(const QString& text);
    static StoredValue boolean(bool on);
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// What the store keeps of one component class. read gives nullopt and write
// false for a property the component does not have.
class StoreAdapter {
public:
    virtual ~StoreAdapter() = default;
    virtual bool handles(const QObject& component) const = 0;
    virtual std::optional<StoredValue> read(
        const QObject& component, const QString& property) const = 0;
    virtual bool write(
        QObject& component, const QString& property, const StoredValue& value) const = 0;
};

// Adds an adapter, asked before the ones added earlier and the built-in ones.
void RegisterStoreAdapter(std::shared_ptr<const StoreAdapter> adapter);

// The lines of one property (identifiers after "C."); binary data go to
// `binary` as its hexadecimal lines under the section the value line names.
QList<QPair<QString, QString>> PropertyLines(const QString& component, const QString& property,
    const StoredValue& value, const QString& binarySection);
// The properties of one component's lines (identifiers without "C."), in
// order; `binary` gives the lines of a binary section.
QList<QPair<QString, StoredValue>> ParsePropertyLines(const QList<QPair<QString, QString>>& lines,
    const std::function<QStringList(const QString& section)>& binary);

// One component of the store and the properties kept of it.
struct TAutoObjectStore {
    QPointer<QObject> Component;
    // The item stands for the store's owner itself.
    bool IsForm = false;
    QStringList StoredProp;
};

class TAutoObjectsStore {
public:
    TAutoObjectStore& add(QObject* component, const QStringList& storedProp);
    // -1 when the component has no item.
    int indexOf(const QObject* component) const;
    void remove(const QObject* component);
    int count() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    TAutoObjectStore& at(int index) { return items_.at(static_cast<size_t>(index)); }
    const TAutoObjectStore& at(int index) const { return items_.at(static_cast<size_t>(index)); }

private:
    std::vector<TAutoObjectStore> items_;
};

class TAutoPropertiesStore : public QObject {
    Q_OBJECT

public:
    // The owner is the form (or other object) whose components are kept; the
    // store hooks a form owner's close query and destroy events.
    explicit TAutoPropertiesStore(QObject* owner = nullptr);
    ~TAutoPropertiesStore() override;

    // While Active, a form owner's close saves, and so does its destruction
    // when nothing was saved since the last restore.
    bool Active() const { return active_; }
    void SetActive(bool active);
    QString BinaryFileName; // empty: the program's name + ".BIN"
    QString IniFileName; // empty: the program's name + ".INI" (or "Software\" + name)
    QString IniSection; // empty: the owner's class name
    bool UseRegistry = false; // the current user's registry instead of a file
    TAutoObjectsStore Items;
    // A value the owner keeps outside its components, kept as the simple
    // line `id`=text ("dtpOd.Date"): get gives the text to save, set takes
    // the text read and ignores one that does not read.
    void add(
        const QString& id, std::function<QString()> get, std::function<void(const QString&)> set);
    std::function<void()> OnBeforeRestore;
    std::function<void()> OnAfterRestore;
    std::function<void()> OnBeforeSave;
    std::function<void()> OnAfterSave;

    // Puts the kept values back. An unreadable file, a line of a component,
    // a property or a column that no longer exists are skipped: the rest is
    // restored.
    void Restore();
    // Writes the section anew; nothing without items or values. Throws sys::Error with
    // a Polish message when the file or key cannot be written (the old file
    // stays whole).
    void Save();
    bool Saved() const { return saved_; }

    // The file and section the store uses now.
    QString iniFile() const;
    QString binaryFile() const;
    QString section() const;

private:
    QObject* componentNamed(const QString& name) const;
    QString binarySection(const QObject& component, const QString& property) const;
    QList<QPair<QString, QString>> readSection() const;
    void writeSection(const QList<QPair<QString, QString>>& lines,
        const QList<QPair<QString, QStringList>>& binary);
    void hookOwner();
    struct Value {
        QString id;
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };
    std::vector<Value> values_;
    void unhookOwner();

    QPointer<QObject> owner_;
    bool active_ = false;
    bool saved_ = false;
    bool hooked_ = false;
    std::function<void(bool&)> previousCloseQuery_;
    std::function<void()> previousDestroy_;
};
