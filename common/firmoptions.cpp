/*
 * Moves the options of one firm between memory and the [frmParametry] section of its firm.ini. A
 * single table of StoredProperty entries, each pairing a key with a getter and a setter over text,
 * drives reading, writing and the key list, so the file and the object cannot differ in what they
 * cover. load() fills a fresh object through readStored() and then applies the forced options;
 * upgrade() works on the loaded object, and its result reaches the file at the next save. The
 * bytes last read or written stay in storedBytes_, and save() compares them with the file under a
 * lock before it overwrites anything.
 */
#include "common/firmoptions.h"

#include "common/firmini.h"
#include "platform/sys/error.h"
#include "platform/sys/filelock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>
#include <limits>
#include <vector>

// Holds the design values until load() is called. storedFile_ is empty up to then, so a save()
// before a load has nothing to compare the file with.
FirmOptions CurrentFirmOptions;

// Must equal the state in which the chain of upgrade() ends, now 9. With a new step both have to
// move together, or load() would ask for a confirmation again after every upgrade and save.
const QString FirmOptions::WrittenVersion = QStringLiteral("9");

QString ExportFilePath(const QString& path, const QString& name)
{
    const QString trimmed = path.trimmed();
    // A backslash marks the path as one of another system even when it begins like an absolute
    // path here, so only its file name is kept.
    if (QDir::isAbsolutePath(trimmed) && !trimmed.contains(QLatin1Char('\\')))
        return QDir::cleanPath(trimmed);
    // Cutting at both separators handles mixed paths: "C:\dane/export.xml" gives "dane/export.xml"
    // and then "export.xml". A path that ends in a separator, or an empty one, leaves nothing, and
    // `name` steps in.
    QString file = trimmed.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    if (file.isEmpty())
        file = name;
    // Qt may name a documents folder that has not been created, hence the test that it exists
    // before it is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(
        !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath());
    return folder.filePath(file);
}

namespace {

// Takes the words in either case as well as numbers, any number but 0 being true, so "-1" reads as
// checked. No value means the text is neither, and the setter then leaves the option alone.
std::optional<bool> readBool(const QString& text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<int> number = FirmOptions::ReadInt(text))
        return *number != 0;
    return std::nullopt;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The overdue design font comes out as "MS Sans Serif,8,#ff0000,Bold". A regular font still ends
// with a comma and an empty style, which gives readFont() the four parts it asks for.
QString fontText(const TermFont& value)
{
    QStringList style;
    if (value.font.bold())
        style << QStringLiteral("Bold");
    if (value.font.italic())
        style << QStringLiteral("Italic");
    if (value.font.underline())
        style << QStringLiteral("Underline");
    if (value.font.strikeOut())
        style << QStringLiteral("StrikeOut");
    return QStringLiteral("%1,%2,%3,%4")
        .arg(value.font.family())
        .arg(value.font.pointSize())
        .arg(value.color.name(QColor::HexRgb), style.join(u' '));
}

std::optional<TermFont> readFont(const QString& text)
{
    // The parts are taken from the end because a family name may itself hold commas:
    // "A,B,8,#0000ff," splits into five parts, the last three are style, colour and size, and the
    // rest is joined again to "A,B".
    QStringList parts = text.split(u',');
    if (parts.size() < 4)
        return std::nullopt;
    const QString styleText = parts.takeLast().trimmed();
    const QString colorText = parts.takeLast().trimmed();
    const std::optional<int> size = FirmOptions::ReadInt(parts.takeLast().trimmed());
    const QString family = parts.join(u',').trimmed();
    if (family.isEmpty() || !size || *size <= 0 || !QColor::isValidColorName(colorText))
        return std::nullopt;
    TermFont value;
    value.font = QFont(family);
    value.font.setPointSize(*size);
    value.color = QColor::fromString(colorText);
    // One unknown style word refuses the whole font, so a font is taken over either complete or
    // not at all.
    for (const QString& word : styleText.split(u' ', Qt::SkipEmptyParts)) {
        if (word.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0)
            value.font.setBold(true);
        else if (word.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0)
            value.font.setItalic(true);
        else if (word.compare(QLatin1String("Underline"), Qt::CaseInsensitive) == 0)
            value.font.setUnderline(true);
        else if (word.compare(QLatin1String("StrikeOut"), Qt::CaseInsensitive) == 0)
            value.font.setStrikeOut(true);
        else
            return std::nullopt;
    }
    return value;
}

// One stored property: its key in the file, its text and how a text is taken
// back (false when the text is no value of the property's kind).
struct StoredProperty {
    // Written in this spelling; readStored() lowers it for the lookup, as the parsed section holds
    // its keys in lower case.
    QString key;
    std::function<QString(const FirmOptions&)> get;
    // When it returns false the options must be unchanged: readStored() then sets the design value
    // and reports the text as wrong.
    std::function<bool(FirmOptions&, const QString&)> set;
};

using Properties = std::vector<StoredProperty>;

// The lambdas capture the pointer to the member and no object, so one table serves every
// FirmOptions. The helpers below work the same way.
void checked(Properties& list, const char* name, bool FirmOptions::*member)
{
    list.push_back({QLatin1String(name) + QStringLiteral("_Checked"),
        [member](const FirmOptions& o) { return boolText(o.*member); },
        [member](FirmOptions& o, const QString& text) {
            const std::optional<bool> value = readBool(text);
            if (value)
                o.*member = *value;
            return value.has_value();
        }});
}

// The stored button of a pair whose other button is checked exactly when it
// is not: unchecking it checks the other one.
void pairChecked(Properties& list, const char* name, bool FirmOptions::*other)
{
    // Reads and writes the other button's member inverted, since this button has no member of its
    // own.
    list.push_back({QLatin1String(name) + QStringLiteral("_Checked"),
        [other](const FirmOptions& o) { return boolText(!(o.*other)); },
        [other](FirmOptions& o, const QString& text) {
            const std::optional<bool> value = readBool(text);
            if (value)
                o.*other = !*value;
            return value.has_value();
        }});
}

// Any text is accepted, an empty one too. A key present with an empty value therefore gives an
// empty option, while a missing key gives the design value.
void textual(Properties& list, const char* name, const char* property, QString FirmOptions::*member)
{
    list.push_back({QLatin1String(name) + u'_' + QLatin1String(property),
        [member](const FirmOptions& o) { return o.*member; },
        [member](FirmOptions& o, const QString& text) {
            o.*member = text;
            return true;
        }});
}

void text(Properties& list, const char* name, QString FirmOptions::*member)
{
    textual(list, name, "Text", member);
}

void caption(Properties& list, const char* name, QString FirmOptions::*member)
{
    textual(list, name, "Caption", member);
}

void itemIndex(Properties& list, const char* name, int FirmOptions::*member, int items)
{
    list.push_back({QLatin1String(name) + QStringLiteral("_ItemIndex"),
        [member](const FirmOptions& o) { return QString::number(o.*member); },
        [member, items](FirmOptions& o, const QString& text) {
            const std::optional<int> index = FirmOptions::ReadInt(text);
            // The index runs from -1, no item chosen, to items - 1; with two items that is -1, 0
            // or 1. An index outside is refused and reported, not moved to the nearest bound as
            // value() does.
            if (!index || *index < -1 || *index >= items)
                return false;
            o.*member = *index;
            return true;
        }});
}

// A spin edit: a number out of its range takes the nearest bound.
void value(Properties& list, const char* name, int FirmOptions::*member, int low, int high)
{
    list.push_back({QLatin1String(name) + QStringLiteral("_Value"),
        [member](const FirmOptions& o) { return QString::number(o.*member); },
        [member, low, high](FirmOptions& o, const QString& text) {
            const std::optional<int> number = FirmOptions::ReadInt(text);
            // For a range of 0 to 9 the text "12" stores 9 and still counts as read, so it does
            // not appear among the wrong values. Only a text that ReadInt() refuses does.
            if (number)
                o.*member = qBound(low, *number, high);
            return number.has_value();
        }});
}

// A date picker: from 1899-12-30, the first day its calendar knows.
void date(Properties& list, const char* name, QDate FirmOptions::*member)
{
    list.push_back({QLatin1String(name) + QStringLiteral("_Date"),
        [member](const FirmOptions& o) { return (o.*member).toString(Qt::ISODate); },
        [member](FirmOptions& o, const QString& text) {
            const QDate day = QDate::fromString(text.trimmed(), Qt::ISODate);
            // An empty or malformed text gives an invalid QDate and is refused, and so is a day
            // outside the bounds: a date is not moved to the nearest bound.
            if (!day.isValid() || day < QDate(1899, 12, 30) || day > QDate(9999, 12, 31))
                return false;
            o.*member = day;
            return true;
        }});
}

void font(Properties& list, const char* name, TermFont FirmOptions::*member)
{
    list.push_back({QLatin1String(name) + QStringLiteral("_Font"),
        [member](const FirmOptions& o) { return fontText(o.*member); },
        [member](FirmOptions& o, const QString& text) {
            const std::optional<TermFont> read = readFont(text);
            if (read)
                o.*member = *read;
            return read.has_value();
        }});
}

// The order of these calls is the order of the keys in the file and also the order in which
// readStored() sets them. Each name is part of the file format: renaming one makes the values
// already stored under it unreadable.
Properties makeProperties()
{
    using O = FirmOptions;
    Properties l;
    checked(l, "chbOpcjePonizej20", &O::chbOpcjePonizej20);
    checked(l, "chbOpcjeSaFilie", &O::chbOpcjeSaFilie);
    checked(l, "chbTerminoweOplacaniePodatku", &O::chbTerminoweOplacaniePodatku);
    // Read and written like the others, but applyAfterLoad() puts its own value over it, so what
    // the file says has no effect after a load. The same holds for the other options forced there.
    checked(l, "chbKwotaNaleznaKasyChorych", &O::chbKwotaNaleznaKasyChorych);
    text(l, "edtDataBaseRefresh", &O::edtDataBaseRefresh);
    itemIndex(l, "rgpSystemEdeklaracji", &O::rgpSystemEdeklaracji, 2);

    checked(l, "cbxPrzelewKratki", &O::cbxPrzelewKratki);
    checked(l, "cbxPrzelewKolor", &O::cbxPrzelewKolor);
    checked(l, "cbxZleceniaKosztyNew", &O::cbxZleceniaKosztyNew);
    checked(l, "cbxZleceniaPrzelewy", &O::cbxZleceniaPrzelewy);
    checked(l, "cbxPrzelewOrginal", &O::cbxPrzelewOrginal);
    checked(l, "rdbPrzelewCzteryOdc", &O::rdbPrzelewCzteryOdc);
    text(l, "edtPrzelewOffsetBottom", &O::edtPrzelewOffsetBottom);
    text(l, "edtPrzelewOffsetRight", &O::edtPrzelewOffsetRight);
    checked(l, "cbxPrzelewStandardowy", &O::cbxPrzelewStandardowy);
    checked(l, "cbxDanePracPrintKrewni", &O::cbxDanePracPrintKrewni);
    checked(l, "cbxGridDisplyOpt", &O::cbxGridDisplyOpt);

    itemIndex(l, "rgpIloscMcUrlop", &O::rgpIloscMcUrlop, 2);
    // Has to stay before its pair, which has the last word. With both keys at 1 this one first
    // sets rdbSredniaZ12Mth to false and the next sets it to true. If the second key is missing,
    // its design value false wins whatever this key said.
    pairChecked(l, "rdbSredniaZ6Mth", &O::rdbSredniaZ12Mth);
    checked(l, "rdbSredniaZ12Mth", &O::rdbSredniaZ12Mth);
    text(l, "edtProcentChorobowego", &O::edtProcentChorobowego);
    text(l, "edtIloscDniDoZCh", &O::edtIloscDniDoZCh);
    checked(l, "cbxZCH100Odrazu", &O::cbxZCH100Odrazu);
    text(l, "edtIloscDniDoZ100", &O::edtIloscDniDoZ100);
    checked(l, "cbZerujUjemna", &O::cbZerujUjemna);

    text(l, "edtZbior", &O::edtZbior);
    text(l, "edtWypadkowe", &O::edtWypadkowe);
    text(l, "edtKodPrzekazaniaDRA", &O::edtKodPrzekazaniaDRA);
    checked(l, "cbxPlatnikZUSKCHPodst", &O::cbxPlatnikZUSKCHPodst);
    value(l, "RxSpnEd_DRAIII03", &O::RxSpnEd_DRAIII03, 0, 9);

    caption(l, "szListaPodstawowa", &O::szListaPodstawowa);
    caption(l, "szListaDodatkowa", &O::szListaDodatkowa);
    caption(l, "szListaZasilkowa", &O::szListaZasilkowa);
    caption(l, "szListaDodatkow", &O::szListaDodatkow);
    caption(l, "szListaPotracen", &O::szListaPotracen);
    caption(l, "szListaZlecen", &O::szListaZlecen);
    checked(l, "cbxListaPlacData", &O::cbxListaPlacData);
    checked(l, "cbxListaPlacLp", &O::cbxListaPlacLp);

    text(l, "edtUmowyMiejsce", &O::edtUmowyMiejsce);
    checked(l, "cbxUmowyNazwiko", &O::cbxUmowyNazwiko);
    text(l, "edtUmowyNazwisko", &O::edtUmowyNazwisko);
    text(l, "edtUmowySadPracy", &O::edtUmowySadPracy);
    text(l, "edtWarWypOkres", &O::edtWarWypOkres);
    text(l, "edtWarWypOkresPolowa", &O::edtWarWypOkresPolowa);
    checked(l, "chbDataRozpoczecia", &O::chbDataRozpoczecia);
    text(l, "edtUZPersonA", &O::edtUZPersonA);
    text(l, "edtUZPersonB", &O::edtUZPersonB);

    checked(l, "cbxPityAll", &O::cbxPityAll);
    checked(l, "cbxPit4All", &O::cbxPit4All);
    text(l, "edtPit4Nazwisko", &O::edtPit4Nazwisko);
    text(l, "edtPit4Imie", &O::edtPit4Imie);
    checked(l, "cbxPit8aAll", &O::cbxPit8aAll);
    text(l, "edtPit8aNazwisko", &O::edtPit8aNazwisko);
    text(l, "edtPit8aImie", &O::edtPit8aImie);
    checked(l, "cbxPit11All", &O::cbxPit11All);
    text(l, "edtPit11Nazwisko", &O::edtPit11Nazwisko);
    text(l, "edtPit11Imie", &O::edtPit11Imie);
    checked(l, "cbxPit40All", &O::cbxPit40All);
    text(l, "edtPit40Nazwisko", &O::edtPit40Nazwisko);
    text(l, "edtPit40Imie", &O::edtPit40Imie);
    checked(l, "cbxPITyDochodRoznica", &O::cbxPITyDochodRoznica);
    checked(l, "cbxPityColor", &O::cbxPityColor);
    l.push_back({QStringLiteral("cbFontSize_Text"),
        [](const O& o) { return QStringLiteral("+%1").arg(o.cbFontSize); },
        [](O& o, const QString& text) {
            // Exactly a plus sign and one digit from 0 to 5 are taken: "+3" gives 3, while "3",
            // "+6" and "+03" are refused.
            const QString trimmed = text.trimmed();
            if (trimmed.size() != 2 || trimmed.front() != u'+' || trimmed.back() < u'0'
                || trimmed.back() > u'5')
                return false;
            o.cbFontSize = trimmed.back().unicode() - u'0';
            return true;
        }});
    checked(l, "cbxEnlargeFont", &O::cbxEnlargeFont);

    // The version travels as an ordinary option. If the key is missing, the design text is no
    // version number, so load() sets mustShow and upgrade() starts from 1.
    caption(l, "lblWersjaInI", &O::lblWersjaInI);
    text(l, "edPathToPlatnik2", &O::edPathToPlatnik2);
    text(l, "dataZaokralania", &O::dataZaokralania);
    date(l, "PayrollsDateFrom", &O::PayrollsDateFrom);
    date(l, "PayrollsRecalculationsDateLim", &O::PayrollsRecalculationsDateLim);
    text(l, "OldZUFFGSp", &O::OldZUFFGSp);
    text(l, "NewZUFFGSp", &O::NewZUFFGSp);

    checked(l, "chbxPIT40Info", &O::chbxPIT40Info);
    text(l, "edXMLListaPlac", &O::edXMLListaPlac);

    value(l, "rxSpinTermDays", &O::rxSpinTermDays, 1, 43000);
    checked(l, "cbxTermViewer", &O::cbxTermViewer);
    checked(l, "cbxTermEditor", &O::cbxTermEditor);
    font(l, "termNorm", &O::termNorm);
    font(l, "termSoon", &O::termSoon);
    font(l, "termAfter", &O::termAfter);
    return l;
}

const Properties& storedProperties()
{
    // Built at the first call and shared from then on; the entries are bound to no particular
    // options object.
    static const Properties list = makeProperties();
    return list;
}

} // namespace

std::optional<int> FirmOptions::ReadInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Nothing is left after blanks and sign, as in "", "  " or "-": that is no number, not 0.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Refuses trailing blanks as well, so "25 " is no integer although " 25" is one.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // The limit is one above the largest int, 2147483648, so that "-2147483648" still gets
        // through; the positive number of that size is refused after the sign is applied. Stopping
        // here also keeps a long row of digits from overflowing the 64-bit sum.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

TermFont FirmOptions::DesignTermFont(int aRodzaj)
{
    TermFont value;
    value.font = QFont(QStringLiteral("MS Sans Serif"));
    value.font.setPointSize(TermFontSize);
    switch (aRodzaj) {
    case 1:
        value.color = QColor(0, 0, 255);
        break;
    case 2:
        value.color = QColor(255, 0, 0);
        value.font.setBold(true);
        break;
    default:
        // The window-text colour of the desktops the firm files come from.
        value.color = QColor(0, 0, 0);
    }
    return value;
}

QString FirmOptions::FileName(const QString& firmFolder)
{
    if (firmFolder.isEmpty())
        return {};
    const QString name = QStringLiteral("firm.ini");
    const QString found = FindFirmFile(firmFolder, name);
    // With no file in the folder the result is the path where the first save will create one, so a
    // name returned here does not mean that the file exists.
    return found.isEmpty() ? QDir(firmFolder).filePath(name) : found;
}

QStringList FirmOptions::StoredPropertyKeys()
{
    QStringList keys;
    for (const StoredProperty& property : storedProperties())
        keys << property.key;
    return keys;
}

namespace {

const QString Section = QStringLiteral("frmParametry");

// Both ways of saving need a real file name and stop here without one, before a lock is taken.
// load() accepts the empty name and goes on with design values.
QString requiredFileName(const QString& firmFolder)
{
    const QString fileName = FirmOptions::FileName(firmFolder);
    if (fileName.isEmpty())
        throw sys::Error(QStringLiteral(
            "Nie można zapisać parametrów firmy: nie jest znany katalog danych firmy."));
    return fileName;
}

// The file's bytes as it stands, to be compared with what was read: none when
// there is no file or it cannot be read, as load() then read none.
std::optional<QByteArray> bytesNow(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return std::nullopt;
    try {
        return ReadIniFile(fileName);
    } catch (const sys::Error&) {
        // An unreadable file is no one's options; the one written replaces it.
        return std::nullopt;
    }
}

} // namespace

void FirmOptions::readStored(const QByteArray& bytes, FirmOptionsLoad& result)
{
    // A default-built object supplies the design values. They pass through the same getters and
    // setters as the file's texts, so no second list of defaults is needed.
    const FirmOptions design;
    const IniSectionData data = ParseIniSection(bytes, Section);
    // Every key is set in the written order, the design value where the
    // file has none, so a pair of buttons ends as its last key says.
    for (const StoredProperty& property : storedProperties()) {
        const auto found = data.values.constFind(property.key.toLower());
        if (found == data.values.constEnd()) {
            // Set explicitly because the object need not be fresh: saveOption() calls this on a
            // copy of the current options, whose values would otherwise pass for those of the
            // file.
            property.set(*this, property.get(design));
        } else if (!property.set(*this, *found)) {
            // The refused text has left the member as it was, which may be a value from before the
            // read, so the design value is set here too.
            property.set(*this, property.get(design));
            result.wrongValues << QStringLiteral("%1 = %2").arg(property.key, *found);
        }
    }
    // Must follow the loop, which would otherwise put the file's values back over the forced ones.
    applyAfterLoad();
    result.read = true;
    result.damagedLines = data.damagedLines;
}

QList<std::pair<QString, QString>> FirmOptions::storedEntries() const
{
    QList<std::pair<QString, QString>> entries;
    for (const StoredProperty& property : storedProperties())
        entries.append({property.key, property.get(*this)});
    return entries;
}

FirmOptionsLoad FirmOptions::load(const QString& firmFolder)
{
    FirmOptionsLoad result;
    result.fileName = FileName(firmFolder);
    // Everything is read into a new object and assigned at the end, so no stored option of the
    // firm loaded before can survive.
    FirmOptions loaded;
    // Remembered even when there is no file yet. If another workstation creates one before save(),
    // its bytes differ from the empty storedBytes_ and the save is refused.
    loaded.storedFile_ = result.fileName;
    if (!result.fileName.isEmpty() && QFileInfo::exists(result.fileName)) {
        try {
            loaded.storedBytes_ = ReadIniFile(result.fileName);
        } catch (const sys::Error& error) {
            // A file that cannot be read does not end the load: the reason goes into the result,
            // and the options stay at their design values with mustShow set.
            result.error = error.message();
        }
        if (loaded.storedBytes_)
            loaded.readStored(*loaded.storedBytes_, result);
    }
    if (result.read) {
        // Only the version decides here. Damaged lines and wrong values are reported in the result
        // but do not set mustShow by themselves.
        loaded.mustShow = loaded.lblWersjaInI != WrittenVersion;
    } else {
        loaded.mustShow = true;
        loaded.lblWersjaInI = QStringLiteral("1");
    }
    // These four are not in the file, so they are carried over by hand before the assignment.
    // Another option kept only while the program runs has to be added here, or each load would
    // reset it.
    loaded.rdbZwoln1_30 = rdbZwoln1_30;
    loaded.chbUjawnijOblczeniaChorobowe = chbUjawnijOblczeniaChorobowe;
    loaded.rdbPrzelewData_All = rdbPrzelewData_All;
    loaded.rdbPrzelewData_Last = rdbPrzelewData_Last;
    *this = loaded;
    return result;
}

void FirmOptions::save(const QString& firmFolder)
{
    const QString fileName = requiredFileName(firmFolder);
    // Held from the comparison to the end of the write, so that no other holder of this lock can
    // change the file between the two.
    const sys::FileLock lock(fileName);
    // Compares whole contents, not times. No file now and none at the load count as equal. For a
    // folder other than the one these options came from there is nothing to compare, and the file
    // is written.
    if (storedFile_ == fileName && bytesNow(fileName) != storedBytes_)
        throw FirmOptionsChangedError(
            QStringLiteral("Parametry firmy zostały w międzyczasie zmienione na innym stanowisku "
                           "(plik %1) i nie zostały zapisane.")
                .arg(QDir::toNativeSeparators(fileName)));
    // The bytes just written become the new basis, so a second save() passes. If the write throws,
    // neither storedBytes_ nor storedFile_ changes.
    storedBytes_ = WriteIniSection(fileName, Section, storedEntries());
    storedFile_ = fileName;
}

void FirmOptions::saveOption(QString FirmOptions::*option, const QString& firmFolder)
{
    const QString fileName = requiredFileName(firmFolder);
    const sys::FileLock lock(fileName);
    const std::optional<QByteArray> now = bytesNow(fileName);
    // Works on a copy: the caller's other options, perhaps not saved yet, neither reach an
    // existing file nor are replaced by what it holds.
    FirmOptions stored = *this;
    if (now) {
        FirmOptionsLoad ignored;
        stored.readStored(*now, ignored);
        // Has to come after readStored(), which sets every stored option, this one included.
        stored.*option = this->*option;
    }
    // The whole section is written anew from the table, not one line of it, so hand-written
    // comments and keys outside the table do not stay in the file.
    const QByteArray written = WriteIniSection(fileName, Section, stored.storedEntries());
    // Still in step with the file only when no one else changed it: a change
    // made elsewhere is left for save() to find.
    if (storedFile_ == fileName && now == storedBytes_)
        storedBytes_ = written;
}

void RememberFirmOption(
    QString FirmOptions::*option, const QString& fileName, const QString& firmFolder)
{
    // An unchanged name ends here, without locking or writing the file.
    if (CurrentFirmOptions.*option == fileName)
        return;
    // Set before the save because saveOption() takes the value from the object.
    CurrentFirmOptions.*option = fileName;
    CurrentFirmOptions.saveOption(option, firmFolder);
}

void FirmOptions::applyAfterLoad()
{
    edtZbior = ExportFilePath(edtZbior, QStringLiteral("export.kdu"));
    edXMLListaPlac = ExportFilePath(edXMLListaPlac, QStringLiteral("export.xml"));
    // Only a text that is no integer is replaced: "abc" becomes "0", while "+5" stays as it was
    // typed.
    for (QString* offset : {&edtPrzelewOffsetBottom, &edtPrzelewOffsetRight})
        if (!ReadInt(*offset))
            *offset = QStringLiteral("0");
    chbKwotaNaleznaKasyChorych = false;
    cbxZleceniaKosztyNew = true;
    cbxZleceniaPrzelewy = false;
    chbxPIT40Info = true;
    cbxPlatnikZUSKCHPodst = false;
    // The size alone is forced; family, style and colour remain as read.
    for (TermFont* value : {&termNorm, &termSoon, &termAfter})
        value->font.setPointSize(TermFontSize);
}

// An option already checked returns at once, so single kinds of declaration the user has unchecked
// stay that way.
void FirmOptions::checkPitOption(bool FirmOptions::*option)
{
    if (this->*option)
        return;
    this->*option = true;
    // Looks at cbxPityAll whichever option was passed: checking cbxPityColor while cbxPityAll is
    // on also checks all four kinds.
    if (cbxPityAll)
        cbxPit4All = cbxPit8aAll = cbxPit11All = cbxPit40All = true;
}

void FirmOptions::upgrade()
{
    // The steps below are separate tests, not alternatives, so each hands its new state to the
    // next: "2" runs through 3, 4, 7 and 8 to 9. A number without a step, such as 12, changes
    // nothing.
    int state = ReadInt(lblWersjaInI).value_or(1);
    if (state == 1) {
        szListaPodstawowa = QStringLiteral("&&/@@/ofp/$$$$");
        szListaDodatkowa = QStringLiteral("&&/@@/d/$$$$");
        szListaZasilkowa = QStringLiteral("&&/@@/zas/$$$$");
        szListaDodatkow = QStringLiteral("&&/@@/dod/$$$$");
        szListaPotracen = QStringLiteral("&&/@@/pot/$$$$");
        szListaZlecen = QStringLiteral("&&/@@/zlc/$$$$");
        state = 2;
    }
    if (state == 2) {
        rdbSredniaZ12Mth = false;
        edtKodPrzekazaniaDRA = QStringLiteral("3");
        // Moves the design value "30" to "33"; a number the user had entered in a file of version
        // 1 or 2 is replaced as well.
        edtIloscDniDoZCh = QString::number(EmployerSickPayDays);
        edtIloscDniDoZ100 = QStringLiteral("90");
        cbxZCH100Odrazu = false;
        state = 3;
    }
    if (state == 3) {
        // Empties these texts for every file of version 1 to 3, whether they hold a design value
        // or something typed.
        for (QString* text : {&edtUmowyMiejsce, &edtUmowySadPracy, &edtUmowyNazwisko, &edtPit4Imie,
                 &edtPit4Nazwisko, &edtPit8aImie, &edtPit8aNazwisko, &edtPit11Imie,
                 &edtPit11Nazwisko, &edtPit40Imie, &edtPit40Nazwisko})
            text->clear();
        edtWarWypOkres = QStringLiteral("30");
        edtWarWypOkresPolowa = QStringLiteral("15");
        checkPitOption(&FirmOptions::cbxPityAll);
        cbxListaPlacData = false;
        cbxListaPlacLp = false;
        state = 4;
    }
    if (state == 4) {
        checkPitOption(&FirmOptions::cbxPityColor);
        state = 7; // the steps of version 5 were never for files of version 4
    }
    if (state == 5) {
        cbxPrzelewKratki = true;
        // Runs after the load has forced this option to false, so the true set here lasts only
        // until the next load.
        cbxZleceniaPrzelewy = true;
        cbxZleceniaKosztyNew = true;
        checkPitOption(&FirmOptions::cbxPITyDochodRoznica);
        cbxPlatnikZUSKCHPodst = false;
        state = 6;
    }
    // A file of version 6 stays there: no step leads on from it.
    if (state == 7) {
        termNorm = DesignTermFont(0);
        termSoon = DesignTermFont(1);
        termAfter = DesignTermFont(2);
        rxSpinTermDays = 30;
        cbxTermEditor = true;
        cbxTermViewer = true;
        state = 8;
    }
    if (state == 8) {
        cbZerujUjemna = true;
        state = 9;
    }
    if (state == 9) {
        // The state stays at 9, so calling upgrade() on options already of version 9 sets these
        // four values again.
        PayrollsDateFrom = QDate(2006, 1, 1);
        PayrollsRecalculationsDateLim = QDate(2006, 12, 31);
        OldZUFFGSp = QStringLiteral("0,15");
        NewZUFFGSp = QStringLiteral("0,10");
    }
    // Changes the version in memory only; the file keeps its old one until save().
    lblWersjaInI = QString::number(state);
}

int FirmOptions::DataBaseRefreshTicks() const
{
    // Only an unreadable text gives 25. Zero and negative numbers are returned as they stand, so a
    // caller has to be ready for them.
    return ReadInt(edtDataBaseRefresh).value_or(25);
}

int FirmOptions::PrzelewOffsetBottom() const
{
    // A load has already turned an unreadable offset into "0"; the fall-back covers a text changed
    // since then.
    return ReadInt(edtPrzelewOffsetBottom).value_or(0);
}

int FirmOptions::PrzelewOffsetRight() const
{
    return ReadInt(edtPrzelewOffsetRight).value_or(0);
}

void FirmOptions::GetDataZaokraglania(QString& aData) const
{
    aData = GetDataZaokraglania();
}

QString FirmOptions::GetDataZaokraglania() const
{
    // Fixed positions need two-digit months and days: "2007-03-05" gives "20070305", but in
    // "2007/3/5" the month part is "3/", no number, and the result is "20060101". A text that is
    // too short yields empty parts and ends the same way.
    const std::optional<int> year = ReadInt(dataZaokralania.mid(0, 4));
    const std::optional<int> month = ReadInt(dataZaokralania.mid(5, 2));
    const std::optional<int> day = ReadInt(dataZaokralania.mid(8, 2));
    // The bounds on the year keep the result at eight characters; QDate then refuses days such as
    // 30 February.
    if (!year || !month || !day || *year < 1 || *year > 9999
        || !QDate::isValid(*year, *month, *day))
        return QStringLiteral("20060101");
    return QString::asprintf("%04d%02d%02d", *year, *month, *day);
}

// Returns a reference into this object, so a later load() or upgrade() changes what the caller
// sees. An unknown kind gives the normal font.
const TermFont& FirmOptions::termFont(int aRodzaj) const
{
    switch (aRodzaj) {
    case 1:
        return termSoon;
    case 2:
        return termAfter;
    default:
        return termNorm;
    }
}

TermFont FirmOptions::GetTermFont(quint8 aOkno, quint8 aRodzaj) const
{
    const TermFont& kind = termFont(aRodzaj);
    // With cbxTermViewer unchecked an overdue reminder (kind 2) is shown in termNorm, with it
    // checked in termAfter. The editor follows its own switch in the same way.
    if (aOkno == 0)
        return cbxTermViewer ? kind : termNorm;
    if (aOkno == 1)
        return cbxTermEditor ? kind : termNorm;
    return kind;
}
