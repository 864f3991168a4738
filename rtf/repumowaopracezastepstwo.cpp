/*
 * Extends the contract document with the personal data of the employee being replaced, so three
 * ids work together: the replaced employee, the employee hired and the contract. One table of
 * placeholder and column pairs drives both the submenu and the query. FillFields handles the
 * replaced employee and then leaves the contract, the firm and the hired employee to the base
 * kinds.
 */
#include "rtf/repumowaopracezastepstwo.h"

namespace {

QString resName()
{
    return TfrmRepUmowaOPraceZastepstwo::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepUmowaOPraceZastepstwo::GetTemplateDir();
}

// Placeholder on the left, column of the employee table on the right; the order is that of the
// submenu. A pair added here is offered and filled without further changes. FillFieldMenu compares
// two of these names to place its separators, so renaming them there and here must go together.
const std::pair<const char*, const char*> Columns[]
    = {{"ZastepowanyImie", "ImiePierwsze"}, {"ZastepowanyImieDrugie", "ImieDrugie"},
        {"ZastepowanyNazwisko", "Nazwisko"}, {"ZastepowanyImieOjca", "ImieOjca"},
        {"ZastepowanyImieMatki", "ImieMatki"}, {"ZastepowanyDataUr", "DataUrodzenia"},
        {"ZastepowanyMiejsceUr", "MiejsceUrodzenia"}, {"ZastepowanyNIP", "Nip"},
        {"ZastepowanyPESEL", "Pesel"}, {"ZastepowanyDowodOsob", "DowodOsobisty"},
        {"ZastepowanyWojewodztwo", "Wojewodztwo"}, {"ZastepowanyPowiat", "Powiat"},
        {"ZastepowanyGmina", "Dzielnica"}, {"ZastepowanyKodPocztowy", "KodPocztowy"},
        {"ZastepowanyPoczta", "Poczta"}, {"ZastepowanyMiejscowosc", "Miejscowosc"},
        {"ZastepowanyUlica", "Ulica"}, {"ZastepowanyDom", "NumerDomu"},
        {"ZastepowanyLokal", "NumerLokalu"}, {"ZastepowanyTelefon", "Telefon"}};

} // namespace

const TfrmRepRtfRepClass TfrmRepUmowaOPraceZastepstwo::Class
    = {"TfrmRepUmowaOPraceZastepstwo", &TfrmRepUmowaOPrace::Class,
        &TfrmRepUmowaOPraceZastepstwo::FillFieldMenu, &resName, &templateDir};

TfrmRepUmowaOPraceZastepstwo::TfrmRepUmowaOPraceZastepstwo(
    QWidget* owner, const QString& FileName, int ZastepowanyId, int PracownikId, int UmowaId)
    : TfrmRepUmowaOPrace(owner, QString(), PracownikId, UmowaId)
    , ZastepowanyId(ZastepowanyId)
{
    setWindowTitle(QStringLiteral("Umowa o pracę na zastępstwo"));
    // Loaded here, where the kind (and so the folders it may read) is known.
    LoadTemplate(FileName);
}

void TfrmRepUmowaOPraceZastepstwo::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    // A column of the contract, filled by TfrmRepUmowaOPrace. It is added by hand because
    // AddContractFieldMenu leaves out the last of the contract's names.
    fieldmenu::addField(parent, QStringLiteral("OkresZastepstwa"), imageIndex, onClick);
    QMenu* replaced
        = fieldmenu::addSubmenu(parent, QStringLiteral("Zastępowany pracownik"), imageIndex);
    for (const auto& [placeholder, column] : Columns) {
        fieldmenu::addField(replaced, QLatin1String(placeholder), imageIndex, onClick);
        const QLatin1String name(placeholder);
        // Splits the 20 items into names and birth (7), identity numbers (3), and address with
        // telephone (10).
        if (name == QLatin1String("ZastepowanyMiejsceUr")
            || name == QLatin1String("ZastepowanyDowodOsob"))
            replaced->addSeparator();
    }
    TfrmRepUmowaOPrace::AddContractFieldMenu(parent, imageIndex, onClick);
}

void TfrmRepUmowaOPraceZastepstwo::FillFields()
{
    QStringList select;
    // The alias carries the placeholder's name into the result: the pair for ZastepowanyGmina
    // becomes "Dzielnica AS ZastepowanyGmina".
    for (const auto& [placeholder, column] : Columns)
        select.append(
            QStringLiteral("%1 AS %2").arg(QLatin1String(column), QLatin1String(placeholder)));
    // Looks up the replaced employee by ZastepowanyId; the employee hired is a separate id,
    // PracownikId, handled by the base kinds.
    RunQuery(QStringLiteral("SELECT %1 FROM \"f0003Y&D\" WHERE Id = :aId").arg(select.join(", ")),
        ZastepowanyId, [this](db::Dataset& query) { ReplaceColumns(query, 0, true); });
    TfrmRepUmowaOPrace::FillFields();
}
