/*
 * Writes one month's payroll to an XML exchange file through the export engine: the lists, the
 * bills for contracts, then the contacts of the people found in them. Execute opens the engine's
 * run, writes the header and calls the sections in turn, each appending rows to layouts fetched
 * through Data. WriteLists and WriteBills hand employee ids to Remember, and WriteContacts turns
 * the collected ids into contacts, addresses and bank accounts, so it has to come last. Source
 * rows come from queries on the session and folder in the settings; progress goes out through
 * callbacks.
 */
#include "framework/exchange/xmlexplistaplac.h"

#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/datasource.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"

#include <QHash>

#include <array>
#include <memory>

namespace {

// The query is returned unopened, so that callers can bind its parameters first. The caller owns
// it, and field references taken from it must not outlive it.
std::unique_ptr<db::QueryDataset> query(
    const XmlExportSettings& s, const QString& name, const QStringList& sql)
{
    auto result = std::make_unique<db::QueryDataset>(name);
    result->setSession(s.Session);
    result->setFolder(s.Folder);
    result->setSql(sql);
    return result;
}

// Used between append and post, on the row being built.
void set(db::Dataset& dataset, const char* field, const QVariant& value)
{
    dataset.fieldByName(QLatin1String(field)).setValue(value);
}

// One list of the month and the payroll-row fields that feed it.
struct ListKind {
    const char* Typ;
    // A pointer to the settings member that holds this list's numbering mask, read as
    // settings_.*list.Mask, so one loop serves the three lists.
    QString XmlExportSettings::*Mask;
    // Cash and Transfer are column positions in the payroll-row query and index
    // PayrollRow::Amounts directly. Reordering that SELECT means changing the table below too.
    int Cash;
    int Transfer;
};

// Columns of the payroll-row query: Pracownik, then the cash and transfer
// fields of the basic, benefit and additional list.
const std::array<ListKind, 3> Lists{{
    {"P", &XmlExportSettings::MaskPodstawowa, 1, 2},
    {"Z", &XmlExportSettings::MaskZasilkowa, 3, 4},
    {"D", &XmlExportSettings::MaskDodatkowa, 5, 6},
}};

struct PayrollRow {
    int Pracownik = 0;
    // Indexed by query column, so element 0, the place of Pracownik, stays 0. The benefit list's
    // transfer, for instance, is Amounts[4].
    std::array<double, 7> Amounts{};
};

// The employee fields the contacts are made of, in query order.
const char* const PersonFields[] = {"Id", "ImiePierwsze", "Nazwisko", "NIP", "Ulica", "NumerDomu",
    "NumerLokalu", "KodPocztowy", "Miejscowosc", "Wojewodztwo", "Kraj", "ZamieszUlica",
    "ZamieszNumerDomu", "ZamieszNumerLokalu", "ZamieszKodPocztowy", "ZamieszMiejscowosc",
    "ZamieszWojewodztwo", "ZamieszKraj", "KorensUlica", "KorensNumerDomu", "KorensNumerLokalu",
    "KorensKodPocztowy", "KorensMiejscowosc", "KorensWojewodztwo", "KorensKraj", "BankRachunek",
    "BankUlica", "BankDom", "BankNazwa", "BankOddzial", "BankMiasto"};
// The values are positions in PersonFields, in the SELECT built from it and in Person, so the
// three must keep one order. With fAddress at 4, the three address blocks start at 4, 11 and 18,
// and fBankRachunek falls on 25.
enum PersonField {
    fId,
    fImie,
    fNazwisko,
    fNIP,
    fAddress, // seven fields from here: registered, residence, correspondence
    fBankRachunek = fAddress + 21,
    fBankUlica,
    fBankDom,
    fBankNazwa,
    fBankOddzial,
    fBankMiasto,
    fCount
};
using Person = std::array<QString, fCount>;

// The seven fields of an address: street, house, flat, postal code, town,
// province, country.
struct Address {
    // Held by reference: the Person must outlive the Address.
    const Person& p;
    int first;
    const QString& operator[](int i) const { return p[std::size_t(first + i)]; }
    // House, postal code, town and country must be more than blanks; street, flat and province may
    // be missing. An address that fails this is left out of the export.
    bool complete() const
    {
        for (int i : {1, 3, 4, 6})
            if ((*this)[i].trimmed().isEmpty())
                return false;
        return true;
    }
};

} // namespace

// Gives the issue date of the month's first list, by ID_KEY, whose Podstawowa is 1. Without such a
// list it gives the date of the month's first list, and with no lists at all a null date.
QDate MonthListDate(db::Session* Session, const QString& Folder, int Rok, int Miesiac)
{
    XmlExportSettings s;
    s.Session = Session;
    s.Folder = Folder;
    const auto lists = query(s, QStringLiteral("qryListy"),
        {QStringLiteral("SELECT DataWystawienia, Podstawowa FROM \"f0012Y&D\""),
            QStringLiteral("WHERE Rok = :aRok AND Miesiac = :aMiesiac"),
            QStringLiteral("ORDER BY Rok, Miesiac, ID_KEY")});
    lists->setParam(QStringLiteral("aRok"), Rok);
    lists->setParam(QStringLiteral("aMiesiac"), Miesiac);
    lists->open();
    if (lists->isEmpty())
        return {};
    QDate first;
    // A separate flag, because the first row's date may itself be null and could not show that a
    // row was seen.
    bool found = false;
    for (lists->first(); !lists->eof(); lists->next()) {
        const QDate date = lists->fieldByName(QStringLiteral("DataWystawienia")).asDate();
        if (!found) {
            first = date;
            found = true;
        }
        if (lists->fieldByName(QStringLiteral("Podstawowa")).asInteger() == 1)
            return date;
    }
    return first;
}

XmlExpListaPlac::XmlExpListaPlac(
    IQwExportImport& Engine, XmlExportSettings Settings, XmlExportProgress Progress)
    : engine_(Engine)
    , settings_(std::move(Settings))
    , progress_(std::move(Progress))
{
}

// Turns the engine's null answer into an exception, so callers use the layout unchecked. As
// GetData needs a run, this works only between BeginExport and EndExport.
QwPtr<IQwExportImportData> XmlExpListaPlac::Data(quint8 Kind)
{
    QwPtr<IQwExportImportData> data;
    engine_.GetData(Kind, data);
    if (!data)
        throw db::DatabaseError(QStringLiteral("Brak układu rekordów rodzaju %1").arg(Kind));
    return data;
}

// The set answers whether an id is known, the list keeps the order of first appearance. An
// employee on all three lists and on a bill is thus kept once, and WriteContacts relies on that.
void XmlExpListaPlac::Remember(int Id)
{
    if (known_.contains(Id))
        return;
    known_.insert(Id);
    pracownicy_.append(Id);
}

bool XmlExpListaPlac::Execute()
{
    // Six stages: WriteLists steps once for itself and once for each of its three lists,
    // WriteBills once, WriteContacts once. With lists off and bills on, 6 - 4 leaves 2. A new
    // StepStage call has to be counted here.
    if (progress_.SetStages)
        progress_.SetStages(6 - (settings_.Lists ? 0 : 4) - (settings_.Bills ? 0 : 1));
    engine_.BeginExport();
    // Ends the run on every way out, exceptions included. The result of SaveToFile is computed
    // before the destructor runs, so the file is saved while the run is still open.
    struct EndRun {
        IQwExportImport& engine;
        ~EndRun() { engine.EndExport(); }
    } end{engine_};
    engine_.WriteHeader(settings_.Exporter);
    if (settings_.Lists)
        WriteLists();
    if (settings_.Bills)
        WriteBills();
    WriteContacts();
    return engine_.SaveToFile(settings_.FileName, false, true);
}

void XmlExpListaPlac::WriteLists()
{
    step(progress_.StepStage);
    const QwPtr<IQwExportImportData> layout = Data(76);
    for (int i = 0; i < layout->GetDatasetCount(); ++i)
        layout->WriteMetadata(quint8(i));
    db::Dataset& lists = *layout->GetDataset(0);
    db::Dataset& employees = *layout->GetDataset(1);
    db::Dataset& payments = *layout->GetDataset(2);

    // The month's rows, read once for the three lists.
    const auto rowsQuery = query(settings_, QStringLiteral("qryEtaty"),
        {QStringLiteral("SELECT Pracownik, Wyplata, PrzelewWyplaty, ZWyplata, ZPrzelew,"),
            QStringLiteral("  DodatDowyplaty1, DodatPrzelew1 FROM \"f0001Y&D\""),
            QStringLiteral("WHERE Rok = :aRok AND Miesiac = :aMiesiac"),
            QStringLiteral("  AND (:aDzial = 1 OR Dzial = :aDzial)"),
            QStringLiteral("ORDER BY Id")});
    rowsQuery->setParam(QStringLiteral("aRok"), settings_.Rok);
    rowsQuery->setParam(QStringLiteral("aMiesiac"), settings_.Miesiac);
    rowsQuery->setParam(QStringLiteral("aDzial"), settings_.Dzial);
    rowsQuery->open();
    // Copied out of the query because the loop below walks the rows three times, once for each
    // list.
    QList<PayrollRow> rows;
    {
        // Fields are taken by position, in the order of the SELECT above.
        std::array<db::Field*, 7> fields{};
        for (int i = 0; i < 7; ++i)
            fields[std::size_t(i)] = &rowsQuery->field(i);
        for (rowsQuery->first(); !rowsQuery->eof(); rowsQuery->next()) {
            PayrollRow row;
            row.Pracownik = fields[0]->asInteger();
            for (std::size_t i = 1; i < 7; ++i)
                row.Amounts[i] = fields[i]->asFloat();
            rows.append(row);
        }
    }
    const QDate firstDay(settings_.Rok, settings_.Miesiac, 1);
    // One date serves all three lists; it is null when the month has none stored.
    const QDate issued
        = MonthListDate(settings_.Session, settings_.Folder, settings_.Rok, settings_.Miesiac);
    // Passed as a function, so the department is looked up only if the number formatting calls it.
    // An unknown department counts as 0.
    const auto departmentNumber = [this] {
        const auto departments = query(settings_, QStringLiteral("qryDzial"),
            {QStringLiteral("SELECT Numer FROM \"f0004Y&D\" WHERE Id = :aId")});
        departments->setParam(QStringLiteral("aId"), settings_.Dzial);
        departments->open();
        return departments->isEmpty()
            ? 0
            : departments->fieldByName(QStringLiteral("Numer")).asInteger();
    };

    int number = 1;
    // Each of the three lists gets its row, even when no employee has an amount on it.
    for (const ListKind& list : Lists) {
        step(progress_.StepStage);
        if (number > 1)
            step(progress_.ResetRecords);
        lists.append();
        set(lists, "ID", number);
        set(lists, "NUMER", FormatListNumber(0, settings_.*list.Mask, firstDay, departmentNumber));
        set(lists, "DATA_WYSTAWIENIA", issued);
        set(lists, "TYP", QString::fromLatin1(list.Typ));
        lists.post();
        // Every list walks the same rows, so the record total is set once and later lists only
        // reset the position.
        if (number == 1 && progress_.SetRecords)
            progress_.SetRecords(int(rows.size()));
        for (const PayrollRow& row : std::as_const(rows)) {
            // Stepped before the amount test, so that skipped rows also count towards the total.
            step(progress_.StepRecord);
            const double cash = RoundAmount(0, row.Amounts[std::size_t(list.Cash)]);
            const double transfer = RoundAmount(0, row.Amounts[std::size_t(list.Transfer)]);
            // An employee without a positive amount after rounding is left out of this list, and
            // is not remembered for the contacts on its account.
            if (!(cash > 0) && !(transfer > 0))
                continue;
            employees.append();
            set(employees, "ID", row.Pracownik);
            employees.post();
            Remember(row.Pracownik);
            // One payment row for each positive amount, "G" for cash and "P" for transfer. Cash
            // 1500 with transfer 0 gives a single "G" row of 1500; with transfer 700 a "P" row
            // follows.
            for (const auto& [kind, amount] : {std::pair{"G", cash}, std::pair{"P", transfer}}) {
                if (!(amount > 0))
                    continue;
                payments.append();
                set(payments, "ID", row.Pracownik);
                set(payments, "RODZAJZAPLATY", QString::fromLatin1(kind));
                set(payments, "WARTOSC", amount);
                payments.post();
            }
        }
        ++number;
    }
}

void XmlExpListaPlac::WriteBills()
{
    step(progress_.StepStage);
    step(progress_.ResetRecords);
    const QwPtr<IQwExportImportData> layout = Data(84);
    layout->WriteMetadata(0);
    db::Dataset& out = *layout->GetDataset(0);

    // Contract id to department: the bill rows carry no department, so it is found through their
    // contract.
    QHash<int, int> contractDepartment;
    {
        const auto contracts = query(settings_, QStringLiteral("tblZlec"),
            {QStringLiteral("SELECT Id, Dzial FROM \"FZlec\"")});
        contracts->open();
        db::Field& id = contracts->fieldByName(QStringLiteral("Id"));
        db::Field& dzial = contracts->fieldByName(QStringLiteral("Dzial"));
        for (contracts->first(); !contracts->eof(); contracts->next())
            contractDepartment.insert(id.asInteger(), dzial.asInteger());
    }
    const auto bills = query(settings_, QStringLiteral("tblRachunki"),
        {QStringLiteral("SELECT Id, IdUmowy, Pracownik, NumerUmowy, DataRachunku, Wyplata,"),
            QStringLiteral("  Przelew, PodatekVAT FROM \"FRach_YD\""),
            QStringLiteral("WHERE DataRachunku >= :aOd AND DataRachunku <= :aDo"),
            QStringLiteral("ORDER BY Id")});
    const QDate first(settings_.Rok, settings_.Miesiac, 1);
    bills->setParam(QStringLiteral("aOd"), first);
    // The last day of the month, whatever its length: for February 2024, 1 March less one day
    // gives 29 February.
    bills->setParam(QStringLiteral("aDo"), first.addMonths(1).addDays(-1));
    bills->open();
    // Record numbers of the bills to export. A first pass collects them so that the progress total
    // is known before writing; the second returns to each through setRecNo on the same open query.
    QList<int> passing;
    db::Field& idUmowy = bills->fieldByName(QStringLiteral("IdUmowy"));
    for (bills->first(); !bills->eof(); bills->next()) {
        const auto contract = contractDepartment.constFind(idUmowy.asInteger());
        // A bill whose contract is not found stops the export, even when department 1 is chosen
        // and the contract's department would not matter.
        if (contract == contractDepartment.cend())
            throw db::DatabaseError(QStringLiteral("Bład."));
        // Department 1 stands for all departments, as in the payroll-row query.
        if (settings_.Dzial == 1 || *contract == settings_.Dzial)
            passing.append(bills->recNo());
    }
    if (progress_.SetRecords)
        progress_.SetRecords(int(passing.size()));
    for (int recNo : std::as_const(passing)) {
        step(progress_.StepRecord);
        bills->setRecNo(recNo);
        const int pracownik = bills->fieldByName(QStringLiteral("Pracownik")).asInteger();
        Remember(pracownik);
        out.append();
        set(out, "ID", bills->fieldByName(QStringLiteral("Id")).value());
        set(out, "ID_PRAC", pracownik);
        set(out, "NUMER", bills->fieldByName(QStringLiteral("NumerUmowy")).value());
        set(out, "DATA_WYSTAWIENIA", bills->fieldByName(QStringLiteral("DataRachunku")).value());
        set(out, "GOTOWKA", bills->fieldByName(QStringLiteral("Wyplata")).value());
        set(out, "PRZELEW", bills->fieldByName(QStringLiteral("Przelew")).value());
        set(out, "VAT", bills->fieldByName(QStringLiteral("PodatekVAT")).value());
        out.post();
    }
}

void XmlExpListaPlac::WriteContacts()
{
    step(progress_.StepStage);
    step(progress_.ResetRecords);
    const QwPtr<IQwExportImportData> contactsLayout = Data(85);
    contactsLayout->WriteAllMetadata();
    db::Dataset& contacts = *contactsLayout->GetDataset(0);
    db::Dataset& addresses = *contactsLayout->GetDataset(3);
    const QwPtr<IQwExportImportData> accountsLayout = Data(92);
    // The master source can be set only on a TQwVirtualDataset, hence the cast. It also yields
    // null when the layout has no dataset 0, so both cases end in the exception.
    auto* accounts = dynamic_cast<TQwVirtualDataset*>(accountsLayout->GetDataset(0));
    if (!accounts)
        throw db::DatabaseError(QStringLiteral("Brak zbioru rachunków bankowych"));
    // Each employee's account lies inside his contact row.
    db::DataSource contactSource(&contacts);
    accounts->SetMasterSource(&contactSource);
    // Declared after contactSource and therefore destroyed before it, so the dataset never keeps a
    // pointer to a dead source, also when an exception leaves the method.
    struct Unhook {
        TQwVirtualDataset* dataset;
        ~Unhook() { dataset->SetMasterSource(nullptr); }
    } unhook{accounts};
    accountsLayout->WriteMetadata(0);

    // The texts of the remembered employees only, read in one pass instead of a query for each.
    QHash<int, Person> people;
    {
        QStringList columns;
        for (const char* name : PersonFields)
            columns << QString::fromLatin1(name);
        const auto persons = query(settings_, QStringLiteral("tblPerson"),
            {QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")),
                QStringLiteral("FROM \"f0003Y&D\"")});
        persons->open();
        std::array<db::Field*, fCount> fields{};
        for (int i = 0; i < fCount; ++i)
            fields[std::size_t(i)] = &persons->field(i);
        people.reserve(persons->recordCount());
        for (persons->first(); !persons->eof(); persons->next()) {
            const int id = fields[fId]->asInteger();
            if (!known_.contains(id))
                continue;
            Person person;
            for (std::size_t i = 0; i < std::size_t(fCount); ++i)
                person[i] = fields[i]->asString();
            people.insert(id, person);
        }
    }

    if (progress_.SetRecords)
        progress_.SetRecords(int(pracownicy_.size()));
    for (int id : std::as_const(pracownicy_)) {
        step(progress_.StepRecord);
        const auto found = people.find(id);
        // An id from the lists or bills without a person row stops the export.
        if (found == people.end())
            throw db::DatabaseError(QStringLiteral("Brak pracownika o identyfikatorze %1").arg(id));
        // Each employee is written once: his texts are let go here, and their
        // memory serves the growing document.
        const Person p = std::move(*found);
        people.erase(found);
        const Address registered{p, fAddress};
        contacts.append();
        set(contacts, "ID", id);
        const QString name = p[fImie] + u' ' + p[fNazwisko];
        set(contacts, "NAZWA_SKROCONA", name);
        set(contacts, "NAZWA_PELNA", name);
        set(contacts, "AKWIZYTOR", false);
        set(contacts, "DOSTAWCA", false);
        set(contacts, "ODBIORCA", false);
        set(contacts, "NIP", p[fNIP]);
        set(contacts, "TYP_KONTAKTU", 1);
        set(contacts, "SPRZ_DETAL", 0);
        set(contacts, "ULICA", registered[0]);
        set(contacts, "NUMER_BUDYNKU", registered[1]);
        set(contacts, "NUMER_LOKALU", registered[2]);
        set(contacts, "KOD_POCZTOWY", registered[3]);
        set(contacts, "MIEJSCOWOSC", registered[4]);
        set(contacts, "WOJEWODZTWO", registered[5]);
        set(contacts, "KRAJ", registered[6]);
        // The registered address is the first written, so its number is 1;
        // the contact row takes it before it is first posted rather than
        // being posted again.
        if (registered.complete())
            set(contacts, "ID_ADRESU_DOMYSLNEGO", 1);
        contacts.post();

        // Numbers only the addresses actually written, afresh for each contact. If the registered
        // one is incomplete and the other two complete, those become 1 and 2, and the contact
        // names no default address.
        int counter = 1;
        const std::pair<int, const char*> kinds[] = {{fAddress, "Adres zameldowania"},
            {fAddress + 7, "Adres zamieszkania"}, {fAddress + 14, "Adres do korespondencji"}};
        for (const auto& [first, typeName] : kinds) {
            const Address address{p, first};
            if (!address.complete())
                continue;
            addresses.append();
            set(addresses, "ID", counter);
            set(addresses, "KRAJ", address[6]);
            set(addresses, "ULICA", address[0]);
            set(addresses, "NUMER_DOMU", address[1]);
            set(addresses, "NUMER_LOKALU", address[2]);
            set(addresses, "KOD_POCZTOWY", address[3]);
            set(addresses, "MIEJSCOWOSC", address[4]);
            set(addresses, "WOJEWODZTWO", address[5]);
            set(addresses, "NAZWA_TYPU", QString::fromUtf8(typeName));
            addresses.post();
            ++counter;
        }

        const QString account = p[fBankRachunek];
        // Without an account number the contact is complete as it stands, and the loop goes on to
        // the next employee.
        if (account.trimmed().isEmpty())
            continue;
        // Used only for the NRB field, while NUMER_RACHUNKU keeps the text as entered. Of 26
        // digits, the eight after the two check digits are taken: 12345678901234567890123456 gives
        // 34567890. Any other length gives "[BRAK]".
        const QString digits = DigitsOnly(account);
        // Name, branch and town joined, empty parts left out: "Bank", "II" and "Opole" give "Bank
        // o/II w Opole". The result fills both the bank's name and its description.
        QString bank = p[fBankNazwa];
        if (!p[fBankOddzial].isEmpty())
            bank += QStringLiteral(" o/") + p[fBankOddzial];
        if (!p[fBankMiasto].isEmpty())
            bank += QStringLiteral(" w ") + p[fBankMiasto];
        if (bank.isEmpty())
            bank = QStringLiteral("[BRAK]");
        accounts->append();
        set(*accounts, "ID", 1);
        set(*accounts, "NUMER_RACHUNKU", account);
        set(*accounts, "SYMBOL_WALUTY", QStringLiteral("PLN"));
        set(*accounts, "NAZWA_RACHUNKU", QStringLiteral("[BRAK]"));
        set(*accounts, "TYP_RACHUNKU", QStringLiteral("ROR"));
        set(*accounts, "ID_KONTRAHENTA", id);
        set(*accounts, "NRB", digits.size() == 26 ? digits.mid(2, 8) : QStringLiteral("[BRAK]"));
        set(*accounts, "MAKSYMALNY_DEBET", 0);
        set(*accounts, "RACHUNEK_DOMYSLNY", true);
        set(*accounts, "ADRES_BANKU", p[fBankUlica] + u' ' + p[fBankDom]);
        set(*accounts, "NAZWA_BANKU", bank);
        set(*accounts, "OPIS_BANKU", bank);
        accounts->post();
    }
}
