/*
 * Fills a document with the current firm's and one employee's data, and builds the menus that
 * offer the matching placeholders. The employee tables at the top drive both the menus and the
 * query, so a row added there shows up in each; the firm's placeholders are listed separately in
 * FillFieldMenu and FillFields and must be kept in step by hand. A refresh reloads the template,
 * puts in the firm's values, then the employee's from a single query, lets the base class fill its
 * own, and binds the result for printing.
 */
#include "rtf/reprtfrepfirmapracownik.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"

namespace {

QString resName()
{
    return TfrmRepRtfRepFirmaPracownik::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepRtfRepFirmaPracownik::GetTemplateDir();
}

// Placeholder and column of the employee table, in the order of the menus and
// of the fill.
struct Column {
    const char* placeholder;
    const char* column;
};

const Column Personal[] = {{"PracownikImie", "ImiePierwsze"}, {"PracownikImieDrugie", "ImieDrugie"},
    {"PracownikNazwisko", "Nazwisko"}, {"PracownikImieOjca", "ImieOjca"},
    {"PracownikImieMatki", "ImieMatki"}, {"PracownikDataUr", "DataUrodzenia"},
    {"PracownikMiejsceUr", "MiejsceUrodzenia"}, {"PracownikNIP", "Nip"},
    {"PracownikPESEL", "Pesel"}, {"PracownikDowodOsob", "DowodOsobisty"}};

// The ten address placeholders without their ending, and the column without
// its prefix.
const Column Address[] = {{"PracownikWojewodztwo", "Wojewodztwo"}, {"PracownikPowiat", "Powiat"},
    {"PracownikGmina", "Dzielnica"}, {"PracownikKodPocztowy", "KodPocztowy"},
    {"PracownikPoczta", "Poczta"}, {"PracownikMiejscowosc", "Miejscowosc"},
    {"PracownikUlica", "Ulica"}, {"PracownikDom", "NumerDomu"}, {"PracownikLokal", "NumerLokalu"},
    {"PracownikTelefon", "Telefon"}};

// One address variant: the ending goes after a placeholder and the prefix before a column. With
// "Zam" and "Zamiesz", the pair PracownikUlica/Ulica becomes PracownikUlicaZam/ZamieszUlica; the
// variant with both empty uses the pair unchanged.
struct AddressKind {
    const char* caption;
    const char* ending;
    const char* prefix;
};
const AddressKind Addresses[] = {{"Adres zameldowania", "", ""},
    {"Adres zamieszkania", "Zam", "Zamiesz"}, {"Adres do korespondencji", "Kor", "Korens"}};

// The employee's placeholders in fill order, each with its column.
QList<std::pair<QString, QString>> employeeColumns()
{
    // Gives 40 pairs: 10 personal ones, then 10 address ones for each of the 3 variants.
    QList<std::pair<QString, QString>> all;
    for (const Column& c : Personal)
        all.append({QLatin1String(c.placeholder), QLatin1String(c.column)});
    for (const AddressKind& kind : Addresses) {
        for (const Column& c : Address)
            all.append({QLatin1String(c.placeholder) + QLatin1String(kind.ending),
                QLatin1String(kind.prefix) + QLatin1String(c.column)});
    }
    return all;
}

} // namespace

namespace fieldmenu {

void addField(QMenu* parent, const QString& name, int imageIndex, const FieldMenuClick& onClick)
{
    if (name == QLatin1String("-")) {
        parent->addSeparator();
        return;
    }
    QAction* item = parent->addAction(TfrmRepRtfRep::FieldCaption(name));
    item->setProperty("ImageIndex", imageIndex);
    item->setProperty("Tag", imageIndex);
    // The item is also the connection's context, so the connection ends with it. The handler is
    // captured by value and may outlive the caller's copy; an empty one is skipped, since calling
    // an empty std::function throws.
    QObject::connect(item, &QAction::triggered, item, [item, onClick] {
        if (onClick)
            onClick(item);
    });
}

QMenu* addSubmenu(QMenu* parent, const QString& caption, int imageIndex)
{
    QMenu* menu = parent->addMenu(caption);
    menu->menuAction()->setProperty("ImageIndex", imageIndex);
    menu->menuAction()->setProperty("Tag", imageIndex);
    return menu;
}

void addFields(
    QMenu* parent, const QStringList& names, int imageIndex, const FieldMenuClick& onClick)
{
    for (const QString& name : names)
        addField(parent, name, imageIndex, onClick);
}

} // namespace fieldmenu

// The values are positional: resName and templateDir have the same type, so swapping them would
// still compile. Only the address of the parent's Class is taken, so the order in which the two
// are initialised does not matter.
const TfrmRepRtfRepClass TfrmRepRtfRepFirmaPracownik::Class = {"TfrmRepRtfRepFirmaPracownik",
    &TfrmRepRtfRep::Class, &TfrmRepRtfRepFirmaPracownik::FillFieldMenu, &resName, &templateDir};

TfrmRepRtfRepFirmaPracownik::TfrmRepRtfRepFirmaPracownik(QWidget* owner, int PracownikId)
    : TfrmRepRtfRep(owner)
    , PracownikId(PracownikId)
{
}

TfrmRepRtfRepFirmaPracownik::TfrmRepRtfRepFirmaPracownik(
    QWidget* owner, const QString& FileName, int PracownikId)
    : TfrmRepRtfRepFirmaPracownik(owner, PracownikId)
{
    // The delegated constructor has already stored PracownikId. Overrides of a class derived from
    // this one are not yet in effect during this call.
    LoadTemplate(FileName);
}

void TfrmRepRtfRepFirmaPracownik::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    using namespace fieldmenu;
    parent->addSeparator();
    QMenu* firma = addSubmenu(parent, QStringLiteral("Firma"), imageIndex);
    addFields(firma,
        {"FirmaNazwa", "FirmaNazwaSkrocona", "-", "FirmaKodPocztowy", "FirmaMiejscowosc",
            "FirmaUlica", "FirmaDom", "FirmaLokal", "-", "FirmaNIP", "FirmaRegon", "FirmaEKD"},
        imageIndex, onClick);
    QMenu* pracownik = addSubmenu(parent, QStringLiteral("Pracownik"), imageIndex);
    for (const Column& c : Personal) {
        addField(pracownik, QLatin1String(c.placeholder), imageIndex, onClick);
        const QLatin1String name(c.placeholder);
        // Separators set the identity numbers apart from the personal data above and the address
        // submenus below.
        if (name == QLatin1String("PracownikMiejsceUr")
            || name == QLatin1String("PracownikDowodOsob"))
            pracownik->addSeparator();
    }
    for (const AddressKind& kind : Addresses) {
        QMenu* address = addSubmenu(pracownik, QLatin1String(kind.caption), imageIndex);
        for (const Column& c : Address)
            addField(address, QLatin1String(c.placeholder) + QLatin1String(kind.ending), imageIndex,
                onClick);
    }
    TfrmRepRtfRep::FillFieldMenu(parent, imageIndex, onClick);
}

void TfrmRepRtfRepFirmaPracownik::FillFields()
{
    const TQvFirm* firm = CurrentFirm;
    // Without a current firm every value is empty, so the firm's placeholders are blanked rather
    // than printed.
    const auto firmText
        = [firm](QString QvFirmData::*member) { return firm ? firm->*member : QString(); };
    ReplaceField(QStringLiteral("FirmaNazwa"), firmText(&QvFirmData::NazwaPelna));
    ReplaceField(QStringLiteral("FirmaNazwaSkrocona"), firmText(&QvFirmData::NazwaSkrocona));
    ReplaceField(QStringLiteral("FirmaKodPocztowy"), firmText(&QvFirmData::KodPocztowy));
    ReplaceField(QStringLiteral("FirmaMiejscowosc"), firmText(&QvFirmData::Miejscowosc));
    ReplaceField(QStringLiteral("FirmaUlica"), firmText(&QvFirmData::Ulica));
    ReplaceField(QStringLiteral("FirmaDom"), firmText(&QvFirmData::Dom));
    ReplaceField(QStringLiteral("FirmaLokal"), firmText(&QvFirmData::Lokal));
    ReplaceField(QStringLiteral("FirmaNIP"), firmText(&QvFirmData::NIP));
    ReplaceField(QStringLiteral("FirmaRegon"), firmText(&QvFirmData::REGON));
    ReplaceField(QStringLiteral("FirmaEKD"), firmText(&QvFirmData::KodEKD));

    const auto columns = employeeColumns();
    QStringList select;
    // Each column is aliased to its placeholder, as in "ImiePierwsze AS PracownikImie", so one
    // name serves both to read the result and to find the text to replace. Placeholders must
    // therefore stay unique and valid as SQL names.
    for (const auto& [placeholder, column] : columns)
        select.append(QStringLiteral("%1 AS %2").arg(column, placeholder));
    // The column list is built only from the constant tables above, while the id is bound as :aId.
    // The table name needs its quotes because of the "&".
    RunQuery(QStringLiteral("SELECT %1 FROM \"f0003Y&D\" WHERE Id = :aId").arg(select.join(", ")),
        PracownikId, [this, &columns](db::Dataset& query) {
            for (const auto& [placeholder, column] : columns)
                ReplaceField(placeholder, FieldText(query, placeholder));
        });
    TfrmRepRtfRep::FillFields();
}

void TfrmRepRtfRepFirmaPracownik::RefreshDocument()
{
    // Filling uses up the placeholders, so a further record needs the template afresh before
    // FillFields; binding comes last to take the filled text. Without a template name, RichEdit1
    // is filled as it stands.
    if (!TemplateFileName().isEmpty())
        ReloadTemplate();
    FillFields();
    BindRichText();
}
