/*
 * Saves chosen properties of a window's components as lines of text and puts them back later. Save
 * reads each listed property through the component's StoreAdapter, PropertyLines turns it into id
 * and value pairs, and writeSection stores these in an INI file or the registry, with byte arrays
 * in a file of their own. Restore goes the other way through readSection, ParsePropertyLines and
 * the adapter's write. The punctuation in an id tells the kinds of value apart, so both line
 * functions must change together. SetActive hooks a ui::Form so that closing or destroying it
 * saves; Restore has to be called.
 */
#include "common/widgets/aprstore.h"

#include "common/widgets/qvfilterbutton.h"
#include "platform/sys/error.h"
#include "platform/sys/registry.h"
#include "platform/sys/savefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QVariant>

namespace {

// Longer texts are cut to this length when lines are built. Hex data is not, since it goes to the
// binary file past cut().
constexpr int MaxValue = 255;
constexpr int BinaryLineBytes = 32;

QString cut(const QString& value)
{
    return value.left(MaxValue);
}

// ---- adapters ----

// A component's Delphi-style property name as a Qt property: "Caption" is a
// label's or button's text and a group box's or window's title, any other
// name is itself with a small first letter.
QByteArray qtPropertyName(const QObject& component, const QString& property)
{
    if (property == QLatin1String("Caption")) {
        if (qobject_cast<const QLabel*>(&component)
            || qobject_cast<const QAbstractButton*>(&component))
            return "text";
        if (qobject_cast<const QGroupBox*>(&component))
            return "title";
        // Other components fall to this name even if they have no such property; value() and set()
        // then try the name as it was given.
        return "windowTitle";
    }
    // For example "ReadOnly" becomes "readOnly", the way Qt spells its properties.
    QString name = property;
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return name.toLatin1();
}

// The general adapter, which works on any QObject through its properties. In both directions the
// type the property holds now decides how the text is formed or understood, so the file needs no
// type of its own.
class PropertyAdapter : public StoreAdapter {
public:
    bool handles(const QObject&) const override { return true; }

    std::optional<StoredValue> read(const QObject& c, const QString& property) const override
    {
        // An invalid value means the component has no such property; Save then writes no line for
        // it.
        const QVariant v = value(c, property);
        if (!v.isValid())
            return std::nullopt;
        switch (v.typeId()) {
        case QMetaType::Bool:
            return StoredValue::boolean(v.toBool());
        case QMetaType::QStringList: {
            StoredValue s;
            s.kind = StoredValue::Kind::Set;
            s.parts = v.toStringList();
            return s;
        }
        case QMetaType::QByteArray: {
            StoredValue s;
            s.kind = StoredValue::Kind::Binary;
            const QByteArray bytes = v.toByteArray();
            // Each part holds up to 32 bytes as 64 hex digits: 70 bytes give parts of 32, 32 and 6
            // bytes.
            for (qsizetype i = 0; i < bytes.size(); i += BinaryLineBytes)
                s.parts << QString::fromLatin1(bytes.mid(i, BinaryLineBytes).toHex().toUpper());
            return s;
        }
        case QMetaType::QDate:
            return StoredValue::simple(v.toDate().toString(Qt::ISODate));
        default:
            break;
        }
        // A text with line breaks is split into parts because an INI value has to fit on one line.
        const QString text = v.toString();
        if (text.contains(QLatin1Char('\n'))) {
            StoredValue s;
            s.kind = StoredValue::Kind::Lines;
            s.parts = text.split(QLatin1Char('\n'));
            return s;
        }
        return StoredValue::simple(text);
    }

    bool write(QObject& c, const QString& property, const StoredValue& stored) const override
    {
        const QVariant current = value(c, property);
        if (!current.isValid())
            return false;
        QVariant v;
        switch (current.typeId()) {
        case QMetaType::Bool:
            // Any text other than True or False leaves v invalid, and the property keeps its
            // value.
            if (stored.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                v = true;
            else if (stored.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                v = false;
            break;
        case QMetaType::QStringList:
            v = stored.parts;
            break;
        case QMetaType::QByteArray:
            v = QByteArray::fromHex(stored.parts.join(QString()).toLatin1());
            break;
        case QMetaType::QDate: {
            const QDate date = QDate::fromString(stored.text, Qt::ISODate);
            if (date.isValid())
                v = date;
            break;
        }
        default:
            // The text is converted to the property's present type, for example "120" to the int
            // of a width. A failed convert can leave a default value of that type behind, so v is
            // reset to invalid and nothing is set.
            v = stored.kind == StoredValue::Kind::Lines ? stored.parts.join(QLatin1Char('\n'))
                                                        : stored.text;
            if (!v.convert(current.metaType()))
                v = QVariant();
            break;
        }
        // A value that does not read keeps the component as it is.
        if (v.isValid())
            set(c, property, v);
        // True means that the property exists, even when the stored text could not be used.
        return true;
    }

private:
    // Looks for a declared property under its Qt name first, then for a dynamic property under the
    // name as given. set() makes the same choice, so a write reaches the property that was read.
    static QVariant value(const QObject& c, const QString& property)
    {
        const QByteArray name = qtPropertyName(c, property);
        if (c.metaObject()->indexOfProperty(name.constData()) >= 0)
            return c.property(name.constData());
        return c.property(property.toLatin1().constData());
    }
    static void set(QObject& c, const QString& property, const QVariant& v)
    {
        const QByteArray name = qtPropertyName(c, property);
        if (c.metaObject()->indexOfProperty(name.constData()) >= 0)
            c.setProperty(name.constData(), v);
        else
            c.setProperty(property.toLatin1().constData(), v);
    }
};

// Takes "Active" through the button's own Active and SetActive; other properties go to a
// PropertyAdapter.
class FilterButtonAdapter : public StoreAdapter {
public:
    bool handles(const QObject& c) const override
    {
        return qobject_cast<const TQvFilterButton*>(&c) != nullptr;
    }
    std::optional<StoredValue> read(const QObject& c, const QString& property) const override
    {
        if (property != QLatin1String("Active"))
            return PropertyAdapter().read(c, property);
        return StoredValue::boolean(static_cast<const TQvFilterButton&>(c).Active());
    }
    bool write(QObject& c, const QString& property, const StoredValue& v) const override
    {
        if (property != QLatin1String("Active"))
            return PropertyAdapter().write(c, property, v);
        // Unlike the general adapter, this one turns the button off for any text that is not True.
        static_cast<TQvFilterButton&>(c).SetActive(
            v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        return true;
    }
};

// A data grid keeps its columns: field, title, width and visibility, in
// their order.
class GridAdapter : public StoreAdapter {
public:
    bool handles(const QObject& c) const override
    {
        return qobject_cast<const ui::DbGrid*>(&c) != nullptr;
    }
    std::optional<StoredValue> read(const QObject& c, const QString& property) const override
    {
        if (property != QLatin1String("Columns"))
            return PropertyAdapter().read(c, property);
        // The cast relies on handles(), which adapterFor has asked before handing out this
        // adapter.
        auto& model = *static_cast<const ui::DbGrid&>(c).datasetModel();
        StoredValue s;
        s.kind = StoredValue::Kind::Collection;
        for (int i = 0; i < model.definedColumnCount(); ++i) {
            const ui::GridColumn& column = model.definedColumn(i);
            // Each pair becomes a line of its own, and write() looks for these same four names.
            s.items.append({{QStringLiteral("FieldName"), column.fieldName()},
                {QStringLiteral("Title"), column.title()},
                {QStringLiteral("Width"), QString::number(column.width())},
                {QStringLiteral("Visible"),
                    column.isVisible() ? QStringLiteral("True") : QStringLiteral("False")}});
        }
        return s;
    }
    bool write(QObject& c, const QString& property, const StoredValue& v) const override
    {
        if (property != QLatin1String("Columns"))
            return PropertyAdapter().write(c, property, v);
        auto& grid = static_cast<ui::DbGrid&>(c);
        // Stored fields can be checked only against a dataset that already has its fields. With no
        // dataset, or one without fields, the columns are kept unchecked.
        const db::Dataset* dataset = grid.dataset();
        struct Column {
            QString field;
            QString title;
            // A stored column without a Width line passes -1 on to addColumn, and one without a
            // Visible line is shown.
            int width = -1;
            bool visible = true;
        };
        QList<Column> columns;
        for (const auto& item : v.items) {
            Column column;
            for (const auto& [name, value] : item) {
                if (name == QLatin1String("FieldName"))
                    column.field = value;
                else if (name == QLatin1String("Title"))
                    column.title = value;
                else if (name == QLatin1String("Width"))
                    column.width = value.toInt();
                else if (name == QLatin1String("Visible"))
                    column.visible
                        = value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
            }
            // A column whose field is gone is dropped.
            if (column.field.isEmpty()
                || (dataset && dataset->fieldCount() > 0 && !dataset->findField(column.field)))
                continue;
            columns << column;
        }
        // Nothing usable keeps the designed columns.
        if (columns.isEmpty())
            return true;
        // The designed columns are cleared only now, when at least one stored column is known to
        // be usable.
        grid.clearColumns();
        for (const Column& column : columns)
            grid.addColumn(column.field, column.title, column.width).setVisible(column.visible);
        return true;
    }
};

// A static inside the function is built at the first call, so RegisterStoreAdapter can be called
// even while other static objects are being set up.
std::vector<std::shared_ptr<const StoreAdapter>>& adapters()
{
    static std::vector<std::shared_ptr<const StoreAdapter>> list{
        std::make_shared<GridAdapter>(), std::make_shared<FilterButtonAdapter>()};
    return list;
}

const StoreAdapter& adapterFor(const QObject& component)
{
    static const PropertyAdapter fallback;
    const auto& list = adapters();
    // The search runs from the end, so an adapter registered later wins over the built-in ones for
    // the same component. PropertyAdapter accepts every component and therefore stays outside the
    // list as the last resort.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->handles(component))
            return **it;
    return fallback;
}

// ---- INI files ----

QString unquote(const QString& value)
{
    // Strips one matching pair of quotes; a lone quote or an unequal pair stays part of the value.
    if (value.size() >= 2
        && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"'))
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString quoteForIni(const QString& value)
{
    // A value that begins with a quote gets one more pair, because unquote takes one off on
    // reading: 'abc' is written as ''abc'' and comes back as 'abc'.
    if (value.startsWith(QLatin1Char('\'')) || value.startsWith(QLatin1Char('"')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    return value;
}

bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    // Spaces around and inside the brackets do not count: " [ Main ] " gives the name "Main".
    const QString t = line.trimmed();
    if (t.size() < 2 || t.front() != QLatin1Char('[') || t.back() != QLatin1Char(']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

QStringList readLines(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened gives no lines, which iniSection turns into no values. Text
    // mode turns CRLF into plain line feeds, so the split leaves no carriage returns.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

QList<QPair<QString, QString>> iniSection(const QStringList& lines, const QString& section)
{
    QList<QPair<QString, QString>> values;
    bool inside = false;
    for (const QString& raw : lines) {
        QString header;
        if (isSectionHeader(raw, &header)) {
            // Section names compare without regard to case, and the values of a section that
            // appears twice are collected into one list.
            inside = header.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c". Lines
        // with nothing before the "=" are dropped.
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        if (!inside || eq <= 0)
            continue;
        values.append({raw.left(eq).trimmed(), unquote(raw.mid(eq + 1).trimmed())});
    }
    return values;
}

// Replaces the named sections of the file by the given ones (an empty list
// erases a section) and writes the file whole or not at all.
void writeIniSections(
    const QString& file, const QList<QPair<QString, QList<QPair<QString, QString>>>>& sections)
{
    const QStringList old = readLines(file);
    QStringList out;
    bool skipping = false;
    for (const QString& line : old) {
        QString header;
        if (isSectionHeader(line, &header)) {
            // Each header decides afresh whether the lines up to the next one are dropped. Lines
            // before the first header are kept, as skipping starts false.
            skipping = std::any_of(sections.begin(), sections.end(),
                [&](const auto& s) { return s.first.compare(header, Qt::CaseInsensitive) == 0; });
        }
        if (!skipping)
            out << line;
    }
    // Without this the blank line put before a new section would add to those already at the end,
    // and the file would grow with each save.
    while (!out.isEmpty() && out.constLast().trimmed().isEmpty())
        out.removeLast();
    for (const auto& [name, values] : sections) {
        if (values.isEmpty())
            continue;
        if (!out.isEmpty())
            out << QString();
        // Replaced sections move to the end of the file, in the order given; the others keep their
        // lines and order.
        out << QLatin1Char('[') + name + QLatin1Char(']');
        for (const auto& [key, value] : values)
            out << key + QLatin1Char('=') + quoteForIni(value);
    }
    sys::saveWholeFile(file, (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QString programBaseName()
{
    // Only the last suffix goes: "app.v2.exe" gives "app.v2". The default file and key names are
    // built from this.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Zentara") : name;
}

} // namespace

StoredValue StoredValue::simple(const QString& text)
{
    StoredValue v;
    v.text = text;
    return v;
}

StoredValue StoredValue::boolean(bool on)
{
    return simple(on ? QStringLiteral("True") : QStringLiteral("False"));
}

void RegisterStoreAdapter(std::shared_ptr<const StoreAdapter> adapter)
{
    adapters().push_back(std::move(adapter));
}

// Turns one property into lines whose id shows its kind. For component C and property P these are
// "C.P" for a simple text, "C.P(0)" for a set element, "C.P{}" for binary data and
// "C.P<word(0)>.Name" for a field of a collection item, where the word is itemWord.
QList<QPair<QString, QString>> PropertyLines(const QString& component, const QString& property,
    const StoredValue& value, const QString& binarySection)
{
    const QString p = component + QLatin1Char('.') + property;
    QList<QPair<QString, QString>> lines;
    switch (value.kind) {
    case StoredValue::Kind::Simple:
        lines.append({p, cut(value.text)});
        break;
    case StoredValue::Kind::Lines:
        // The value "@" announces a text of several lines. "a" and "b" in Memo.Text give
        // "Memo.Text=@", "Memo.@Text1=a" and "Memo.@Text2=b".
        lines.append({p, QStringLiteral("@")});
        for (qsizetype i = 0; i < value.parts.size(); ++i)
            lines.append({component + QStringLiteral(".@") + property + QString::number(i + 1),
                cut(value.parts.at(i))});
        break;
    case StoredValue::Kind::Set:
        for (qsizetype i = 0; i < value.parts.size(); ++i)
            lines.append({p + QStringLiteral("(%1)").arg(i), cut(value.parts.at(i))});
        break;
    case StoredValue::Kind::Binary:
        // The line holds just the name of the section with the bytes; Save collects the hex parts
        // separately for writeSection.
        lines.append({p + QStringLiteral("{}"), cut(binarySection)});
        break;
    case StoredValue::Kind::Collection:
        for (qsizetype k = 0; k < value.items.size(); ++k)
            for (const auto& [name, v] : value.items.at(k))
                lines.append(
                    {p + QStringLiteral("<%1(%2)>.").arg(value.itemWord).arg(k) + name, cut(v)});
        break;
    }
    return lines;
}

QList<QPair<QString, StoredValue>> ParsePropertyLines(const QList<QPair<QString, QString>>& lines,
    const std::function<QStringList(const QString& section)>& binary)
{
    // The ids arrive without the component's name. The first group is lazy so that all closing
    // digits go to the number: "@Text12" splits into "Text" and "12".
    static const QRegularExpression continuation(QStringLiteral("^@(.+?)(\\d+)$"));
    static const QRegularExpression element(QStringLiteral("^([^(<{]+)\\((\\d+)\\)$"));
    static const QRegularExpression item(QStringLiteral("^([^(<{]+)<([^(]+)\\((\\d+)\\)>\\.(.+)$"));
    QList<QPair<QString, StoredValue>> properties;
    // Returns the entry of a property and appends one at its first line, so properties come out in
    // the order they first appear. The reference holds until the next append, so each branch uses
    // it at once.
    const auto find = [&properties](const QString& name, StoredValue::Kind kind) -> StoredValue& {
        for (auto& [n, v] : properties)
            if (n == name)
                return v;
        StoredValue v;
        v.kind = kind;
        properties.append({name, v});
        return properties.last().second;
    };
    for (const auto& [id, value] : lines) {
        QRegularExpressionMatch m;
        // The shape of the id is tested before the value "@", because a line of text or a set
        // element may itself be "@" and must not be taken for the marker.
        if ((m = continuation.match(id)).hasMatch()) {
            StoredValue& v = find(m.captured(1), StoredValue::Kind::Lines);
            v.kind = StoredValue::Kind::Lines;
            v.parts << value;
        } else if (id.endsWith(QLatin1String("{}"))) {
            StoredValue& v = find(id.chopped(2), StoredValue::Kind::Binary);
            // The value names a section here; the callback fetches its hex lines, and without a
            // callback the parts stay empty.
            v.parts = binary ? binary(value) : QStringList();
        } else if ((m = element.match(id)).hasMatch()) {
            find(m.captured(1), StoredValue::Kind::Set).parts << value;
        } else if ((m = item.match(id)).hasMatch()) {
            StoredValue& v = find(m.captured(1), StoredValue::Kind::Collection);
            v.itemWord = m.captured(2);
            const int k = m.captured(3).toInt();
            // Items may arrive in any order. If index 2 comes first, empty items 0 and 1 are added
            // so that v.items[k] exists.
            while (v.items.size() <= k)
                v.items.append(QList<QPair<QString, QString>>());
            v.items[k].append({m.captured(4), value});
        } else if (value == QLatin1String("@")) {
            // The marker alone already creates the entry, and any parts collected before it are
            // kept.
            find(id, StoredValue::Kind::Lines).kind = StoredValue::Kind::Lines;
        } else {
            find(id, StoredValue::Kind::Simple).text = value;
        }
    }
    return properties;
}

// ---- the collection ----

TAutoObjectStore& TAutoObjectsStore::add(QObject* component, const QStringList& storedProp)
{
    // The returned reference is for immediate use, such as setting IsForm; a later change of the
    // collection can make it invalid.
    items_.push_back({component, false, storedProp});
    return items_.back();
}

int TAutoObjectsStore::indexOf(const QObject* component) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Component == component)
            return static_cast<int>(i);
    return -1;
}

void TAutoObjectsStore::remove(const QObject* component)
{
    const int i = indexOf(component);
    if (i >= 0)
        items_.erase(items_.begin() + i);
}

// ---- the store ----

TAutoPropertiesStore::TAutoPropertiesStore(QObject* owner)
    : QObject(owner)
    , owner_(owner)
{
}

TAutoPropertiesStore::~TAutoPropertiesStore()
{
    // The form's handlers capture this store, so they must be taken off before it is gone.
    unhookOwner();
}

void TAutoPropertiesStore::SetActive(bool active)
{
    // Switching off leaves the handlers in place; they check active_ themselves and then only pass
    // the call on.
    active_ = active;
    if (active)
        hookOwner();
}

QString TAutoPropertiesStore::iniFile() const
{
    // In registry mode the same name is a key path and not a file, by default "Software\" and the
    // program's name.
    if (!IniFileName.isEmpty())
        return IniFileName;
    return UseRegistry ? QStringLiteral("Software\\") + programBaseName()
                       : programBaseName() + QStringLiteral(".INI");
}

QString TAutoPropertiesStore::binaryFile() const
{
    return BinaryFileName.isEmpty() ? programBaseName() + QStringLiteral(".BIN") : BinaryFileName;
}

QString TAutoPropertiesStore::section() const
{
    // Without IniSection the class name serves, so plain owners of one class that use the same
    // file share a section.
    if (!IniSection.isEmpty())
        return IniSection;
    if (const auto* form = qobject_cast<const ui::Form*>(owner_.data()))
        return form->className();
    if (owner_)
        return QString::fromLatin1(owner_->metaObject()->className());
    return objectName();
}

QObject* TAutoPropertiesStore::componentNamed(const QString& name) const
{
    if (!owner_ || name.isEmpty())
        return nullptr;
    if (owner_->objectName() == name)
        return owner_;
    // Listed components are looked up before the owner's children, so one that lies outside the
    // owner is still found and wins over a child of the same name.
    for (int i = 0; i < Items.count(); ++i) {
        QObject* c = Items.at(i).Component;
        if (c && c->objectName() == name)
            return c;
    }
    return owner_->findChild<QObject*>(name);
}

QString TAutoPropertiesStore::binarySection(const QObject& component, const QString& property) const
{
    QStringList names;
    // Builds the path from the owner down, such as "Form1.Panel1.Grid1.Layout", so the data of
    // same-named components under different parents stay apart. For a component outside the owner
    // the path starts at its topmost parent.
    for (const QObject* o = &component; o; o = o->parent()) {
        names.prepend(o->objectName());
        if (o == owner_)
            break;
    }
    return names.join(QLatin1Char('.')) + QLatin1Char('.') + property;
}

QList<QPair<QString, QString>> TAutoPropertiesStore::readSection() const
{
    if (!UseRegistry)
        return iniSection(readLines(iniFile()), section());
    QList<QPair<QString, QString>> values;
    try {
        sys::Registry registry(sys::RegistryScope::CurrentUser);
        if (registry.openKey(iniFile() + QLatin1Char('\\') + section(), false))
            for (const QString& name : registry.valueNames())
                values.append({name, registry.readString(name)});
    } catch (const sys::Error&) {
        // An unreadable registry restores nothing, as an empty key would.
    }
    return values;
}

void TAutoPropertiesStore::writeSection(
    const QList<QPair<QString, QString>>& lines, const QList<QPair<QString, QStringList>>& binary)
{
    // The binary file is written first: if that throws, the main section, which refers to it by
    // name, has not been touched.
    if (!binary.isEmpty()) {
        QList<QPair<QString, QList<QPair<QString, QString>>>> sections;
        for (const auto& [name, hex] : binary) {
            QList<QPair<QString, QString>> values;
            // The numbered names "I0", "I1" and so on just keep the keys distinct; Restore joins
            // the values in file order.
            for (qsizetype i = 0; i < hex.size(); ++i)
                values.append({QStringLiteral("I%1").arg(i), hex.at(i)});
            sections.append({name, values});
        }
        writeIniSections(binaryFile(), sections);
    }
    if (!UseRegistry) {
        writeIniSections(iniFile(), {{section(), lines}});
        return;
    }
    sys::Registry registry(sys::RegistryScope::CurrentUser);
    const QString key = iniFile() + QLatin1Char('\\') + section();
    // The key is deleted first so that values no longer stored disappear, as they do when an INI
    // section is replaced.
    registry.deleteKey(key);
    registry.openKey(key, true);
    for (const auto& [name, value] : lines)
        registry.writeString(name, value);
}

void TAutoPropertiesStore::add(
    const QString& id, std::function<QString()> get, std::function<void(const QString&)> set)
{
    // get runs at each Save and set at each Restore that finds the id, so whatever they capture
    // must live as long as the store is used.
    values_.push_back({id, std::move(get), std::move(set)});
}

void TAutoPropertiesStore::Save()
{
    // With nothing to store neither event runs, the file stays as it is and saved_ does not
    // change.
    if ((!owner_ || Items.isEmpty()) && values_.empty())
        return;
    if (OnBeforeSave)
        OnBeforeSave();
    QList<QPair<QString, QString>> lines;
    QList<QPair<QString, QStringList>> binary;
    for (int i = 0; owner_ && i < Items.count(); ++i) {
        const TAutoObjectStore& item = Items.at(i);
        // An item marked IsForm stands for the owner itself, whatever its Component holds.
        QObject* component = item.IsForm ? owner_.data() : item.Component.data();
        if (!component)
            continue;
        const StoreAdapter& adapter = adapterFor(*component);
        for (const QString& property : item.StoredProp) {
            const std::optional<StoredValue> value = adapter.read(*component, property);
            if (!value)
                continue;
            const QString binSection = binarySection(*component, property);
            if (value->kind == StoredValue::Kind::Binary)
                binary.append({binSection, value->parts});
            lines << PropertyLines(component->objectName(), property, *value, binSection);
        }
    }
    // These ids are written as given, without a component name in front.
    for (const Value& v : values_)
        lines.append({v.id, cut(v.get())});
    writeSection(lines, binary);
    // Set only after the write has returned, so that a Save that threw is tried again when the
    // form is destroyed.
    saved_ = true;
    if (OnAfterSave)
        OnAfterSave();
}

void TAutoPropertiesStore::Restore()
{
    // Restored settings count as unsaved again, so the destroy handler will save them if no close
    // does.
    saved_ = false;
    // Read before OnBeforeRestore runs, so a file or section name changed in that event does not
    // affect these lines.
    QList<QPair<QString, QString>> lines = readSection();
    if (OnBeforeRestore)
        OnBeforeRestore();
    // Lines that belong to a value added by id are used up here, so the loop below does not take
    // them for components. The setters run in the order of the stored lines.
    lines.removeIf([this](const QPair<QString, QString>& line) {
        for (const Value& v : values_) {
            if (v.id.compare(line.first, Qt::CaseInsensitive) == 0) {
                v.set(line.second);
                return true;
            }
        }
        return false;
    });
    // The binary file is read once, and only when some line refers to it.
    const QStringList binaryLines
        = std::any_of(lines.begin(), lines.end(),
              [](const auto& l) { return l.first.endsWith(QLatin1String("{}")); })
        ? readLines(binaryFile())
        : QStringList();
    const auto binary = [&binaryLines](const QString& name) {
        QStringList hex;
        for (const auto& [key, value] : iniSection(binaryLines, name))
            hex << value;
        return hex;
    };
    // Consecutive lines of one component form its group.
    qsizetype i = 0;
    // The text before the first dot names the component: "Grid1.Columns(0)" belongs to "Grid1".
    // The inner loop takes at least line i, so the outer loop moves on even when no component has
    // that name.
    while (i < lines.size()) {
        const QString name = lines.at(i).first.section(QLatin1Char('.'), 0, 0);
        QList<QPair<QString, QString>> group;
        for (; i < lines.size() && lines.at(i).first.section(QLatin1Char('.'), 0, 0) == name; ++i) {
            // A line without a dot leaves an empty id here and is dropped.
            const QString id = lines.at(i).first.mid(name.size() + 1);
            if (!id.trimmed().isEmpty())
                group.append({id, lines.at(i).second});
        }
        QObject* component = componentNamed(name);
        if (!component)
            continue;
        const StoreAdapter& adapter = adapterFor(*component);
        // The group is parsed as a whole because a property spread over several lines must be
        // complete before it is written to the component.
        for (const auto& [property, value] : ParsePropertyLines(group, binary))
            adapter.write(*component, property, value);
    }
    if (OnAfterRestore)
        OnAfterRestore();
}

void TAutoPropertiesStore::hookOwner()
{
    auto* form = qobject_cast<ui::Form*>(owner_.data());
    // A second hook would save this store's own handlers as the previous ones, and they would then
    // call themselves without end.
    if (hooked_ || !form)
        return;
    hooked_ = true;
    previousCloseQuery_ = form->onCloseQuery;
    previousDestroy_ = form->onDestroy;
    form->onCloseQuery = [this](bool& canClose) {
        // The earlier handler goes first because it may refuse the close, and then nothing is
        // saved.
        if (previousCloseQuery_)
            previousCloseQuery_(canClose);
        if (!canClose || !active_)
            return;
        // The owner closes whatever the save met; the error is shown.
        try {
            Save();
        } catch (...) {
            ui::handleException(std::current_exception());
        }
    };
    form->onDestroy = [this] {
        // Covers a form destroyed without a close query, or one whose save at closing failed. It
        // runs before the earlier destroy handler, which may release what the stored values are
        // read from.
        if (active_ && !saved_) {
            try {
                Save();
            } catch (...) {
                ui::handleException(std::current_exception());
            }
        }
        if (previousDestroy_)
            previousDestroy_();
    };
}

void TAutoPropertiesStore::unhookOwner()
{
    auto* form = qobject_cast<ui::Form*>(owner_.data());
    if (!hooked_ || !form)
        return;
    hooked_ = false;
    // Puts back what hookOwner found. Handlers assigned to the form after the hook are replaced
    // too, so a form should set its own before SetActive(true).
    form->onCloseQuery = previousCloseQuery_;
    form->onDestroy = previousDestroy_;
}
