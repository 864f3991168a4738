/*
 * Prints civil-law contracts one at a time from two datasets that the form holds for its whole
 * life. The caller places Contracts() on a row and calls FormActivate, which loads the template,
 * replaces the pairs delivered by ContractValues and binds the text to the report. ContractValues
 * moves the persons dataset to the contractor, so that cursor changes even though the method is
 * const. A standard exception on this path ends as a message and a short text on the page.
 */
#include "rtf/repumowazlecdzielo.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "rtf/reprtfrepfirmapracownik.h"

namespace {

// Stands in for the template resource and folder in the class record, as this kind has neither.
QString none()
{
    return {};
}

// "ul. Polna 5", with " lok. 7" when there is a flat number; empty without
// a street and a house number.
QString addressLine(const QString& street, const QString& house, const QString& flat)
{
    // A street or a house number is enough for an address; a flat number alone gives an empty
    // line.
    if (street.isEmpty() && house.isEmpty())
        return {};
    QString line = QStringLiteral("ul. ") + street + QLatin1Char(' ') + house;
    if (!flat.isEmpty())
        line += QStringLiteral(" lok. ") + flat;
    return line;
}

} // namespace

const TfrmRepRtfRepClass TfrmRepUmowaZlecDzielo::Class = {"TfrmRepUmowaZlecDzielo",
    &TfrmRepRtfRep::Class, &TfrmRepUmowaZlecDzielo::FillFieldMenu, &none, &none};

TfrmRepUmowaZlecDzielo::TfrmRepUmowaZlecDzielo(QWidget* owner)
    : TfrmRepRtfRep(owner)
{
    // A named object, so that the kind stays set until the constructor ends and covers the data
    // module calls below.
    const ScopedBrowseKind kind(bkRepZlecenie);
    contracts_ = DmPrcGetBrowseSrc();
    // Has to come before DataSetMatrix is read in the next line.
    DmPrcGetDataSetMatrix();
    persons_ = DataSetMatrix[0];
    // Throwing here means the destructor does not run for this object, which is why it can close
    // both datasets without testing for null.
    if (!contracts_ || !persons_)
        throw sys::Error(QStringLiteral("Brak zbiorów danych umów zleceń."));
    for (db::Dataset* rows : {contracts_, persons_})
        if (!rows->isActive())
            rows->open();
}

TfrmRepUmowaZlecDzielo::~TfrmRepUmowaZlecDzielo()
{
    contracts_->close();
    persons_->close();
}

// The names offered here must match those returned by ContractValues, or the placeholder would
// stay unreplaced in the document. At present both have 24: 8 for the firm, 9 for the contractor
// and 7 for the contract.
void TfrmRepUmowaZlecDzielo::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    using namespace fieldmenu;
    addFields(addSubmenu(parent, QStringLiteral("Zleceniodawca"), imageIndex),
        {"Zleceniodawca", "AdresZleceniodawca", "KodMiastoZleceniodawca", "KodZleceniodawca",
            "MiastoZleceniodawca", "PocztaZleceniodawca", "ReprezentA", "ReprezentB"},
        imageIndex, onClick);
    addFields(addSubmenu(parent, QStringLiteral("Zleceniobiorca"), imageIndex),
        {"Zleceniobiorca", "PESELZleceniobiorca", "NIPZleceniobiorca", "AdresZleceniobiorca",
            "KodMiastoZleceniobiorca", "KodZleceniobiorca", "MiastoZleceniobiorca",
            "PocztaZleceniobiorca", "Dowod"},
        imageIndex, onClick);
    addFields(parent,
        {"-", "NumerUmowy", "DataWystawieniaUmowy", "DataOd", "DataDo", "TextUmowy", "Przychod",
            "Slownie"},
        imageIndex, onClick);
    TfrmRepRtfRep::FillFieldMenu(parent, imageIndex, onClick);
}

QList<std::pair<QString, QString>> TfrmRepUmowaZlecDzielo::ContractValues() const
{
    const db::Dataset& contract = *contracts_;
    // A failed search must not let the cursor's row be used, since it need not belong to this
    // contract; `found` guards every reading of a person's field below.
    const bool found = persons_->locate(
        QStringLiteral("ID"), contract.fieldByName(QStringLiteral("Pracownik")).asInteger());
    const auto person = [this, found](const char* field) {
        return found ? FieldText(*persons_, QLatin1String(field)) : QString();
    };
    // Without a current firm the values come from a default record instead of a null pointer.
    const QvFirmData firm = CurrentFirm ? QvFirmData(*CurrentFirm) : QvFirmData{};
    // Read once, so that the figure and the amount in words come from the same number.
    const double amount = contract.fieldByName(QStringLiteral("Przychod")).asFloat();
    // Joined values are trimmed because their parts may be empty: without a contractor the name is
    // just two spaces and becomes an empty string, and without a second name the space at the end
    // goes.
    return {{QStringLiteral("NumerUmowy"), FieldText(contract, QStringLiteral("NumerUmowy"))},
        {QStringLiteral("DataWystawieniaUmowy"),
            FieldText(contract, QStringLiteral("DataWystawieniaUmowy"))},
        {QStringLiteral("DataOd"), FieldText(contract, QStringLiteral("DataOd"))},
        {QStringLiteral("DataDo"), FieldText(contract, QStringLiteral("DataDo"))},
        {QStringLiteral("TextUmowy"), FieldText(contract, QStringLiteral("TextUmowy"))},
        {QStringLiteral("Przychod"), sys::formatFloat(amount, QStringLiteral("###,###,##0.00"))},
        {QStringLiteral("Slownie"), AmountInWords(static_cast<long double>(amount)).trimmed()},
        {QStringLiteral("ReprezentA"), FieldText(contract, QStringLiteral("ReprezentA"))},
        {QStringLiteral("ReprezentB"), FieldText(contract, QStringLiteral("ReprezentB"))},
        {QStringLiteral("Zleceniodawca"), firm.NazwaPelna},
        {QStringLiteral("AdresZleceniodawca"), addressLine(firm.Ulica, firm.Dom, firm.Lokal)},
        {QStringLiteral("KodMiastoZleceniodawca"),
            (firm.KodPocztowy + QLatin1Char(' ') + firm.Miejscowosc).trimmed()},
        {QStringLiteral("KodZleceniodawca"), firm.KodPocztowy},
        {QStringLiteral("MiastoZleceniodawca"), firm.Miejscowosc},
        {QStringLiteral("PocztaZleceniodawca"), firm.Poczta},
        {QStringLiteral("Zleceniobiorca"),
            (person("Nazwisko") + QLatin1Char(' ') + person("ImiePierwsze") + QLatin1Char(' ')
                + person("ImieDrugie"))
                .trimmed()},
        {QStringLiteral("AdresZleceniobiorca"),
            found ? addressLine(person("Ulica"), person("NumerDomu"), person("NumerLokalu"))
                  : QString()},
        {QStringLiteral("KodMiastoZleceniobiorca"),
            (person("KodPocztowy") + QLatin1Char(' ') + person("Miejscowosc")).trimmed()},
        {QStringLiteral("KodZleceniobiorca"), person("KodPocztowy")},
        {QStringLiteral("MiastoZleceniobiorca"), person("Miejscowosc")},
        {QStringLiteral("PocztaZleceniobiorca"), person("Poczta")},
        {QStringLiteral("NIPZleceniobiorca"), person("NIP")},
        {QStringLiteral("PESELZleceniobiorca"), person("Pesel")},
        {QStringLiteral("Dowod"), person("DowodOsobisty")}};
}

void TfrmRepUmowaZlecDzielo::FormActivate()
{
    try {
        // Loaded anew for each contract, as the replacement has used up the placeholders of the
        // text before.
        LoadTemplate(ModuleBinPath + QLatin1Char('/') + SzablonFileName);
        // Covers a load that ends without an exception but leaves no template, and sends it down
        // the same path as other failures.
        if (!TemplateLoaded())
            throw sys::Error(MissingTemplateMessage());
        for (const auto& [name, value] : ContractValues())
            ReplaceFieldInSentence(name, value);
        BindRichText();
    } catch (const std::exception&) {
        // The page prints the printable's own text rather than the document
        // of an earlier contract.
        QRRichText1->setParentRichEdit(nullptr);
        // Set after the rich edit is detached, so the page shows this text. The exception stops
        // here and the caller can go on to the next marked contract.
        QRRichText1->setLines(QStringLiteral("Wystąpił błąd."));
        ShowInformation(MissingTemplateMessage());
    }
}
