/*
 * Fills a template from one contract row by letting SQL rename the columns: each pair of a table
 * becomes "column AS placeholder", so the result's column names are the placeholders themselves.
 * The menus draw on the same pairs through ContractPlaceholders, which keeps what is offered in
 * step with what is filled. FormActivate runs the whole path of reloading, filling and binding for
 * the ids set at that moment.
 */
#include "rtf/repumowaoprace.h"

namespace {

QString resName()
{
    return TfrmRepUmowaOPrace::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepUmowaOPrace::GetTemplateDir();
}

// Placeholder and column (in SQL) of the contract, in table order.
const std::pair<const char*, const char*> Columns[] = {{"DataWystawienia", "DataWystawienia"},
    {"DataZawarciaUmowy", "DataZawarciaUmowy"}, {"MiejsceZawarciaUmowy", "MiejsceZawarciaUmowy"},
    {"ReprezentantFirmy", "OsobaZawierajaca"}, {"CzasWykonywanejPracy", "CzasWykonywanejPracy"},
    {"RodzajUmowionejPracy", "RodzajUmowy"}, {"MiejsceWykonywanejPracy", "MiejscePracy"},
    {"WymiarCzasuPracy", "WymiarPracy"}, {"Wynagrodzenie", "Wynagrodzenie"},
    {"InneWarunki", "\"Inne Warunki\""}, {"TerminRozpoczeciaPracy", "DzienRozpoczeciaPracy"},
    {"DataZatrudnienia", "OkresOd"}, {"DataZwolnienia", "OkresDo"}, {"LimitGodzin", "LimitGodzin"},
    {"OkresZastepstwa", "OkresZatrudnienia"}, {"POWOD_ZATRUDNIENIA", "POWOD_ZATRUDNIENIA"}};

// Moves OkresZastepstwa from its place in the table to the end, so that the menus can leave it out
// by cutting off the last name: of the 16 names they show 15.
QStringList contractPlaceholders()
{
    QStringList names;
    for (const auto& [placeholder, column] : Columns) {
        if (QLatin1String(placeholder) != QLatin1String("OkresZastepstwa"))
            names.append(QLatin1String(placeholder));
    }
    names.append(QStringLiteral("OkresZastepstwa"));
    return names;
}

} // namespace

// Built at program start from the table above. Initialisers of globals in other source files must
// not read it, as the order between source files is not fixed.
const QStringList ContractPlaceholders = contractPlaceholders();

const TfrmRepRtfRepClass TfrmRepUmowaOPrace::Class
    = {"TfrmRepUmowaOPrace", &TfrmRepRtfRepFirmaPracownik::Class,
        &TfrmRepUmowaOPrace::FillFieldMenu, &resName, &templateDir};

TfrmRepUmowaOPrace::TfrmRepUmowaOPrace(
    QWidget* owner, const QString& FileName, int PracownikId, int UmowaId)
    : TfrmRepRtfRepFirmaPracownik(owner, PracownikId)
    , UmowaId(UmowaId)
{
    // Derived kinds pass an empty name and load in their own constructors, since ClassType() still
    // answers with this kind here.
    LoadTemplate(FileName);
}

void TfrmRepUmowaOPrace::FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    fieldmenu::addFields(
        parent, ContractPlaceholders.mid(0, ContractPlaceholders.size() - 1), imageIndex, onClick);
    TfrmRepRtfRepFirmaPracownik::FillFieldMenu(parent, imageIndex, onClick);
}

void TfrmRepUmowaOPrace::AddContractFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    QMenu* contract = fieldmenu::addSubmenu(parent, QStringLiteral("Umowa o pracę"), imageIndex);
    fieldmenu::addFields(contract, ContractPlaceholders.mid(0, ContractPlaceholders.size() - 1),
        imageIndex, onClick);
    TfrmRepRtfRepFirmaPracownik::FillFieldMenu(parent, imageIndex, onClick);
}

// The template is reloaded first because filling uses up the placeholders, and a second contract
// would find none left. SetUmowaId just stores the id; the document follows with this call.
// FillFields is virtual, so a derived kind adds its own values.
void TfrmRepUmowaOPrace::FormActivate()
{
    ReloadTemplate();
    FillFields();
    BindRichText();
}

void TfrmRepUmowaOPrace::FillFields()
{
    QStringList select;
    // The pair for InneWarunki gives "Inne Warunki" AS InneWarunki; its column carries SQL quotes
    // in the table because the name contains a space.
    for (const auto& [placeholder, column] : Columns)
        select.append(
            QStringLiteral("%1 AS %2").arg(QLatin1String(column), QLatin1String(placeholder)));
    RunQuery(
        QStringLiteral("SELECT %1 FROM \"f0009Y&D\" WHERE IDKey = :aId").arg(select.join(", ")),
        UmowaId, [this](db::Dataset& query) { ReplaceColumns(query, 0, true); });
    TfrmRepRtfRepFirmaPracownik::FillFields();
}
