/*
 * Describes payment lists with their positions and widens the positions at run time. The fixed
 * fields come from the constructor; PrepareFields then asks the exchange engine for the run's kind
 * 75 data and adds a float field for each named export amount that the positions lack. This works
 * because the engine opens and prepares the kinds in ascending order, so the definitions are
 * already open when kind 77 gets its turn. Without an engine, a run or a definition the layout
 * keeps its fixed fields.
 */
#include "framework/exchange/qweivirtualydlistyplatniczedm.h"

#include "common/qw/qwapi.h"
#include "framework/exchange/qwexportimportintf.h"

TQwEIVirtualYDListyPlatniczeDM::TQwEIVirtualYDListyPlatniczeDM()
{
    setDatasetCount(2);
    // ZAMKNIETA is a SmallInt here but a Boolean in the positions, so the two fields of that name
    // must not be handled alike.
    DefineFields(vdstMainData, QStringLiteral("LISTA_PLATNICZA"),
        {
            {"ID", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator listy płatniczej")},
            {"ZAMKNIETA", db::FieldType::SmallInt, 0, false,
                QStringLiteral("Czy lista zamknięta lub zaksięgowana")},
            {"ROK_PLATNICZY", db::FieldType::Integer, 0, false,
                QStringLiteral("Numer roku płatniczego")},
            {"MIESIAC_PLATNICZY", db::FieldType::Integer, 0, false,
                QStringLiteral("Numer miesiąca płatniczego")},
            {"NAZWA_WZORCA", db::FieldType::String, 3, false,
                QStringLiteral("Symbol kodu dokumentu")},
            {"NUMER_SERYJNY", db::FieldType::Integer, 0, true,
                QStringLiteral("Numer seryjny listy płatniczej")},
            {"NUMER", db::FieldType::String, 20, true, QStringLiteral("Numer listy płatniczej")},
            {"RODZAJ_LISTY", db::FieldType::String, 60, true,
                QStringLiteral("Rodzaj listy płatniczej")},
            {"BILANS_OTWARCIA", db::FieldType::Boolean, 0, false,
                QStringLiteral("Czy jest to lista bilansu otwarcia")},
            {"RODZAJ_UMOWY", db::FieldType::Integer, 0, true, QStringLiteral("Rodzaj umowy")},
            {"NAZWA", db::FieldType::String, 60, true, QStringLiteral("Nazwa listy płatniczej")},
            {"DATA_WYPLATY", db::FieldType::Date, 0, true, QStringLiteral("Data wypłaty listy")},
            {"ZAREJESTROWAL", db::FieldType::String, 8, false,
                QStringLiteral("Identyfikator użytkownika, który wprowadził listę do systemu")},
            {"DATA_REJESTRACJI", db::FieldType::DateTime, 0, false,
                QStringLiteral("Data wprowadzenia listy do systemu")},
            {"ZMODYFIKOWAL", db::FieldType::String, 8, false,
                QStringLiteral("Identyfikator użytkownika, który zmodyfikował listę jako ostatni")},
            {"DATA_MODYFIKACJI", db::FieldType::DateTime, 0, false,
                QStringLiteral("Data ostatniej modyfikacji")},
        });
    // The K_ amounts are floats, as are the fields that PrepareFields adds behind them. The
    // contributions, tax advance, deductions and both payouts are required, while gross pay,
    // benefits, the bill amount and VAT may be missing.
    DefineFields(vdstPozycje, QStringLiteral("POZYCJE_LISTY"),
        {
            {"ID", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator pozycji listy płatniczej")},
            {"ID_PRACOWNIKA", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator pracownika")},
            {"ID_DZIALU", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator działu do jakiego należy pracownik")},
            {"NUMER", db::FieldType::Integer, 0, true,
                QStringLiteral("Numer kolejny pozycji na liście płatniczej")},
            {"ZAMKNIETA", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy realizacja zamknięta")},
            {"RACHUNEK_NUMER_KOLEJNY", db::FieldType::Integer, 0, false,
                QStringLiteral("Numer kolejny rachunku dla umowy cywilnoprawnej")},
            {"RACHUNEK_NUMER", db::FieldType::String, 40, false,
                QStringLiteral("Numer rachunku dla umowy cywilnoprawnej")},
            {"RACHUNEK_NAZWA_WZORCA", db::FieldType::String, 3, false,
                QStringLiteral("Symbol kodu dokumentu dla rachunku w umowie cywilnopranej")},
            {"K_WYNAGRODZENIE_BRUTTO", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota wynagrodzenia brutto")},
            {"K_ZUS_SUMA_SKLADEK_UBEZPIECZONEGO", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota sumy składek ZUS ubezpieczonego")},
            {"K_ZUS_SUMA_SKLADEK_PLATNIKA", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota sumy składek ZUS płatnika")},
            {"K_NFZ_SKLADKA_POBRANA", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota składki pobranej przez NFZ")},
            {"K_PDOF_ZALICZKA_POBRANA", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota zaliczki pobranej na podatek")},
            {"K_POTRACENIE_SUMA", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota sumy potrąceń")},
            {"K_WYPLATA_GOTOWKA", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota wypłaty gotówką")},
            {"K_WYPLATA_PRZELEW", db::FieldType::Float, 0, true,
                QStringLiteral("Kwota wypłaty przelewem")},
            {"K_ZASILEK_SUMA", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota sumy zasiłków brutto")},
            {"K_ZASILEK_CHOROBOWY", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota zasiłku chorobowego")},
            {"K_ZASILEK_MACIERZYNSKI", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota zasiłku macierzyńskiego")},
            {"K_ZASILEK_OPIEKUNCZY", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota zasiłku opiekuńczego")},
            {"K_ZASILEK_WYROWNAWCZY", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota zasiłku wyrównawczego")},
            {"K_SWIADCZENIE_REHABILITACYJNE", db::FieldType::Float, 0, false,
                QStringLiteral("Kwota świadczenia rehabilitacyjnego")},
            {"K_KWOTA_RACHUNKU", db::FieldType::Float, 0, false, QStringLiteral("Kwota rachunku")},
            {"K_VAT_KWOTA", db::FieldType::Float, 0, false, QStringLiteral("Kwota VAT")},
            {"DATA_MODYFIKACJI", db::FieldType::DateTime, 0, false,
                QStringLiteral("Data ostatniej modyfikacji")},
            {"ZMODYFIKOWAL", db::FieldType::String, 8, false,
                QStringLiteral("Identyfikator użytkownika, który zmodyfikował listę jako ostatni")},
            {"DATA_REJESTRACJI", db::FieldType::DateTime, 0, false,
                QStringLiteral("Data wprowadzenia listy do systemu")},
            {"ZAREJESTROWAL", db::FieldType::String, 8, false,
                QStringLiteral("Identyfikator użytkownika, który wprowadził listę do systemu")},
        });
    vdstPozycje.SetMasterSource(&dseMaster);
}

db::Dataset* TQwEIVirtualYDListyPlatniczeDM::GetDataset(quint8 Index)
{
    return Index == 1 ? &vdstPozycje : TQwEIVirtualDM::GetDataset(Index);
}

// Runs after OpenAll and before the rows are read, because the extra fields have to be there when
// the loaded values are checked. Anything missing on the way, from the service to an open and
// filled definitions dataset, ends the method with nothing changed.
void TQwEIVirtualYDListyPlatniczeDM::PrepareFields()
{
    if (!QwApi)
        return;
    QwPtr<IQwUnknown> found;
    QwApi->GetInterface(ExportImportServiceGuid, found);
    const QwPtr<IQwExportImport> engine = qwCast<IQwExportImport>(found);
    QwPtr<IQwExportImportData> definitions;
    // GetData gives null outside a run, so a layout prepared on its own simply finds no
    // definitions.
    if (engine)
        engine->GetData(75, definitions);
    // Dataset 0 of kind 75 is DEF_KWOTY_EKSPORTU, the one that has NAZWA_KWOTY; its positions at
    // index 1 are not needed.
    db::Dataset* rows = definitions ? definitions->GetDataset(0) : nullptr;
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    // Fields are added while the dataset is closed; the early returns above come before this line,
    // so nothing is left closed by them.
    vdstPozycje.close();
    // The walk below moves the cursor of a dataset that others may be watching, so its controls
    // are held still until Reopen lets them go.
    rows->disableControls();
    // Its destructor undoes the close and the disableControls on leaving the scope, also when
    // fieldByName or addField throws. The object is created after both calls, so it undoes just
    // what has been done.
    struct Reopen {
        db::Dataset& rows;
        TQwVirtualDataset& positions;
        ~Reopen()
        {
            rows.enableControls();
            positions.open();
        }
    } reopen{*rows, vdstPozycje};
    // The reference stays on the field, not on a row, so asString() gives the current row's name
    // at each step.
    db::Field& name = rows->fieldByName(QStringLiteral("NAZWA_KWOTY"));
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString field = name.asString();
        // An empty name is skipped, and findField also catches a name that an earlier row added:
        // definitions A, B, A add two fields. A definition named like a fixed field, such as
        // K_VAT_KWOTA, adds none.
        if (!field.isEmpty() && !vdstPozycje.findField(field))
            vdstPozycje.addField(db::FieldDef::data(field, db::FieldType::Float));
    }
}
