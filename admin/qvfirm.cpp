/*
 * Reads a firm's row from the administration database into QvFirmData and lets the user choose a
 * firm from a dialog. Both ChooseFirm methods go through choose, which queries the firms on offer,
 * shows them in BrowseForm and passes the chosen ID to ReadFirm. Outcomes travel as int codes: 1
 * for a firm read, 0 for a cancelled dialog, negative numbers for the rest. The free functions
 * build address lines, masks and folders, and the last two work on the global CurrentFirm, which
 * has to be set for RoundByFirm.
 */
#include "admin/qvfirm.h"

#include "admin/brfirm.h"
#include "admin/qvregistry.h"
#include "admin/yaconnect.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/shblad.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <variant>
#include <vector>

namespace {

const QString AdminAccessText
    = QStringLiteral("Brak dostępu do baz danych modułu \"Administrator\"");
const QString AskAdminStructure = QStringLiteral("Czy chcesz uruchomić moduł \"Administrator\" w "
                                                 "celu\r\nmodyfikacji struktury firm w systemie?");
const QString AskAdminRights
    = QStringLiteral("Czy chcesz uruchomić moduł \"Administrator\" w celu\r\nnadania uprawnień?");
const QString AskAdminUpgrade = QStringLiteral("Czy chcesz uruchomić moduł \"Administrator\" w "
                                               "celu\r\nwykonania aktualizacji baz danych?");
const QString Paragraph = QStringLiteral("\r\n\r\n");

// Ties a column's name to the member it fills; width is the number of characters kept of its text.
struct TextColumn {
    const char* column;
    QString QvFirmData::*member;
    int width;
};
struct IntColumn {
    const char* column;
    int QvFirmData::*member;
};
struct DateColumn {
    const char* column;
    QDate QvFirmData::*member;
};
using Column = std::variant<TextColumn, IntColumn, DateColumn>;

// The firm row's columns in the order of the fields they fill.
const std::vector<Column>& firmColumns()
{
    using F = QvFirmData;
    // Built once, at the first call. A field added to QvFirmData is read from the table only when
    // it has an entry here.
    static const std::vector<Column> columns = {
        IntColumn{"ID", &F::ID},
        IntColumn{"Numer", &F::Numer},
        IntColumn{"Rodzaj", &F::Rodzaj},
        TextColumn{"NazwaPelna", &F::NazwaPelna, 120},
        TextColumn{"NazwaSkrocona", &F::NazwaSkrocona, 100},
        TextColumn{"NIP", &F::NIP, 13},
        TextColumn{"REGON", &F::REGON, 30},
        TextColumn{"KodEKD", &F::KodEKD, 10},
        TextColumn{"KodDokumentu", &F::KodDokumentu, 1},
        TextColumn{"SeriaDokumentu", &F::SeriaDokumentu, 15},
        TextColumn{"PESEL", &F::PESEL, 15},
        TextColumn{"Nazwisko", &F::Nazwisko, 40},
        TextColumn{"ImiePierwsze", &F::ImiePierwsze, 20},
        DateColumn{"DataUrodzenia", &F::DataUrodzenia},
        DateColumn{"DataRozpoczeciaDzial", &F::DataRozpoczeciaDzial},
        TextColumn{"Panstwo", &F::Panstwo, 40},
        TextColumn{"Wojewodztwo", &F::Wojewodztwo, 40},
        TextColumn{"Powiat", &F::Powiat, 40},
        TextColumn{"Gmina", &F::Gmina, 40},
        TextColumn{"Ulica", &F::Ulica, 40},
        TextColumn{"Dom", &F::Dom, 10},
        TextColumn{"Lokal", &F::Lokal, 5},
        TextColumn{"KodPocztowy", &F::KodPocztowy, 10},
        TextColumn{"Miejscowosc", &F::Miejscowosc, 40},
        TextColumn{"Poczta", &F::Poczta, 40},
        TextColumn{"SkrytkaPocztowa", &F::SkrytkaPocztowa, 15},
        TextColumn{"Telefon", &F::Telefon, 15},
        TextColumn{"Teleks", &F::Teleks, 15},
        TextColumn{"Faks", &F::Faks, 15},
        TextColumn{"BankNazwa", &F::BankNazwa, 40},
        TextColumn{"BankOddzial", &F::BankOddzial, 40},
        TextColumn{"BankUlica", &F::BankUlica, 40},
        TextColumn{"BankDom", &F::BankDom, 10},
        TextColumn{"BankKodPocztowy", &F::BankKodPocztowy, 10},
        TextColumn{"BankMiasto", &F::BankMiasto, 40},
        TextColumn{"BankRachunek", &F::BankRachunek, 40},
        TextColumn{"USNazwa", &F::USNazwa, 50},
        IntColumn{"USNumer", &F::USNumer},
        TextColumn{"USUlica", &F::USUlica, 50},
        TextColumn{"USDom", &F::USDom, 10},
        TextColumn{"USKodPocztowy", &F::USKodPocztowy, 10},
        TextColumn{"USMiasto", &F::USMiasto, 40},
        TextColumn{"USBankNazwa", &F::USBankNazwa, 60},
        TextColumn{"USKonto_CIT", &F::USKonto_CIT, 40},
        TextColumn{"USKonto_VAT", &F::USKonto_VAT, 40},
        TextColumn{"USKonto_PIT", &F::USKonto_PIT, 40},
        TextColumn{"USKonto_DJB", &F::USKonto_DJB, 40},
        TextColumn{"USKonto_IND", &F::USKonto_IND, 40},
        TextColumn{"KOD_US", &F::KOD_US, 4},
        TextColumn{"ZUSNazwa", &F::ZUSNazwa, 40},
        TextColumn{"ZUSOddzial", &F::ZUSOddzial, 40},
        TextColumn{"ZUSAdres", &F::ZUSAdres, 100},
        TextColumn{"ZUSKodPocztowy", &F::ZUSKodPocztowy, 6},
        TextColumn{"ZUSMiasto", &F::ZUSMiasto, 40},
        TextColumn{"ZUSTelefon", &F::ZUSTelefon, 15},
        TextColumn{"ZUSNKP", &F::ZUSNKP, 15},
        TextColumn{"ZUSBankNazwa", &F::ZUSBankNazwa, 40},
        TextColumn{"ZUSRachunek", &F::ZUSRachunek, 40},
        TextColumn{"OrganRejestrowy", &F::OrganRejestrowy, 60},
        TextColumn{"NazwaRejestru", &F::NazwaRejestru, 40},
        DateColumn{"DataRejestracji", &F::DataRejestracji},
        TextColumn{"NumerRejestru", &F::NumerRejestru, 25},
        IntColumn{"PodatkiTyp", &F::PodatkiTyp},
        TextColumn{"Dzialy", &F::Dzialy, 1},
        IntColumn{"OpcjeKR", &F::OpcjeKR},
        IntColumn{"PlatnikVat", &F::PlatnikVat},
        IntColumn{"CzySpolka", &F::CzySpolka},
        IntColumn{"MetodaKasowa", &F::MetodaKasowa},
        IntColumn{"RozlKwartalne", &F::RozlKwartalne},
        IntColumn{"RyczaltKwart", &F::RyczaltKwart},
        TextColumn{"Wlasc_Panstwo", &F::Wlasc_Panstwo, 40},
        TextColumn{"Wlasc_Wojewodztwo", &F::Wlasc_Wojewodztwo, 40},
        TextColumn{"Wlasc_Powiat", &F::Wlasc_Powiat, 40},
        TextColumn{"Wlasc_Gmina", &F::Wlasc_Gmina, 40},
        TextColumn{"Wlasc_Ulica", &F::Wlasc_Ulica, 40},
        TextColumn{"Wlasc_Dom", &F::Wlasc_Dom, 10},
        TextColumn{"Wlasc_Lokal", &F::Wlasc_Lokal, 5},
        TextColumn{"Wlasc_KodPocztowy", &F::Wlasc_KodPocztowy, 10},
        TextColumn{"Wlasc_Miejscowosc", &F::Wlasc_Miejscowosc, 40},
        TextColumn{"Wlasc_Poczta", &F::Wlasc_Poczta, 40},
        TextColumn{"Wlasc_Telefon", &F::Wlasc_Telefon, 15},
        TextColumn{"Wlasc_Faks", &F::Wlasc_Faks, 15},
        IntColumn{"LogoId", &F::LogoId},
    };
    return columns;
}

// Writes straight into `firm`, column by column, so when one of them throws, the fields before it
// already hold the new row's values.
void readColumns(QvFirmData& firm, const db::Dataset& table)
{
    for (const Column& column : firmColumns()) {
        std::visit(
            [&](const auto& c) {
                const db::Field& field = table.fieldByName(QString::fromLatin1(c.column));
                using C = std::decay_t<decltype(c)>;
                // The branch is picked at compile time by the column's type. Text is cut to its
                // width, so a KOD_US of six characters keeps the first four. The last branch takes
                // whatever is neither text nor integer, so a further kind of column needs a branch
                // of its own before it.
                if constexpr (std::is_same_v<C, TextColumn>)
                    firm.*c.member = field.asString().left(c.width);
                else if constexpr (std::is_same_v<C, IntColumn>)
                    firm.*c.member = field.asInteger();
                else
                    firm.*c.member = field.asDate();
            },
            column);
    }
}

// Frees the dialog on whichever way choose is left. It holds a reference to the pointer, not a
// copy, so that BrowseForm itself is nulled and does not point at a freed form afterwards.
struct DialogGuard {
    TfrmBrFirm*& form;
    ~DialogGuard()
    {
        if (form)
            form->free();
        form = nullptr;
    }
};

} // namespace

// "00-001", "Warszawa", "Polna", "5", "3" give "00-001 Warszawa ul. Polna 5 m.3". The prefix "ul.
// " is added only when the street contains neither "ul." nor "pl."; an empty Lokal leaves a space
// at the end.
QString AdresLine(const QString& KodPocztowy, const QString& Miejscowosc, const QString& Ulica,
    const QString& Dom, const QString& Lokal)
{
    const QString street
        = Ulica.contains(QStringLiteral("ul.")) || Ulica.contains(QStringLiteral("pl."))
        ? Ulica
        : QStringLiteral("ul. ") + Ulica;
    const QString flat = Lokal.isEmpty() ? QString() : QStringLiteral("m.") + Lokal;
    // One arg call with all five texts fills the places in a single pass, so a "%1" typed in an
    // address is not replaced in turn. The line is cut at 100 characters.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(KodPocztowy, Miejscowosc, street, Dom, flat)
        .left(100);
}

// A pattern for SQL LIKE, in which "_" stands for any one character. Module 3 gives "__1" followed
// by 17 more underscores, which matches a text of 20 characters with "1" in the third place.
// Modules count from 1, the string's positions from 0.
QString ModuleMask(int Module)
{
    QString mask(20, QLatin1Char('_'));
    if (Module >= 1 && Module <= 20)
        mask[Module - 1] = QLatin1Char('1');
    return mask;
}

QString FirmFolder(const QString& RootPath, int Numer, const QString& ModuleCode)
{
    // Firm 12 with the code "YD" gives the parts RootPath, DATA, F00012 and YD.
    return QvPath({RootPath, QStringLiteral("DATA"),
        QStringLiteral("F%1").arg(Numer, 5, 10, QLatin1Char('0')), ModuleCode});
}

TQvFirm::TQvFirm(TQvRegistry* Registry_, TYAConnect* Connect_)
    : Connect(Connect_)
    , Registry(Registry_)
{
}

// Copies the QvFirmData part alone: Connect and Registry remain the target's own.
void TQvFirm::Assign(const TQvFirm& Source)
{
    if (&Source != this)
        static_cast<QvFirmData&>(*this) = static_cast<const QvFirmData&>(Source);
}

// Fills the `Firm` passed in, which need not be this object. Returns 1 when read, -1 when no row
// has the ID, -2 when the table cannot be opened and -8 when the row cannot be read. The first two
// failures show their message here; -8 shows none, so the caller has to tell the user.
int TQvFirm::ReadFirm(TQvFirm& Firm, int FirmId)
{
    db::TableDataset tbl;
    tbl.setName(QStringLiteral("tblFirma"));
    try {
        UseAdminDatabase(tbl, Connect);
        tbl.setTableName(QStringLiteral("D00002AD"));
        tbl.open();
    } catch (const std::exception& e) {
        // Stands before the window, so an error that it throws on reaches the caller as an
        // exception and not as the code -2.
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0030"));
        return -2;
    }
    try {
        if (!tbl.findKey({FirmId})) {
            ShowError(QStringLiteral("Nie znaleziono definicji firmy."), QStringLiteral("YA_0080"));
            return -1;
        }
        readColumns(Firm, tbl);
        // The "::" is needed: inside the class the plain name finds the member AdresLine, not the
        // function.
        Firm.AdresLine
            = ::AdresLine(Firm.KodPocztowy, Firm.Miejscowosc, Firm.Ulica, Firm.Dom, Firm.Lokal);
        // The owner's line is made only when postal code, town and street are all there; otherwise
        // it is emptied, so nothing of a firm read earlier into the same object remains.
        Firm.WlascAdresLine = !Firm.Wlasc_KodPocztowy.isEmpty() && !Firm.Wlasc_Miejscowosc.isEmpty()
                && !Firm.Wlasc_Ulica.isEmpty()
            ? ::AdresLine(Firm.Wlasc_KodPocztowy, Firm.Wlasc_Miejscowosc, Firm.Wlasc_Ulica,
                Firm.Wlasc_Dom, Firm.Wlasc_Lokal)
            : QString();
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // A row that cannot be read is the code -8 of the firm's reading.
        return -8;
    }
    return 1;
}

int TQvFirm::ChooseFirmByModule(TQvFirm& Firm, int Module, bool AskAdmin)
{
    // The user's number is 0 because choose uses it only for the query by rights.
    return choose(Firm, Module, 0, AskAdmin, false);
}

int TQvFirm::ChooseFirmByRights(TQvFirm& Firm, int Module, int UserId, bool AskAdmin)
{
    return choose(Firm, Module, UserId, AskAdmin, true);
}

// Besides ReadFirm's codes it returns 0 for a cancelled dialog, -3 for a dialog that cannot be
// made, -4 when no firm has the module and -6 when the user has rights to none. With AskAdmin a
// question replaces the error message, and a "yes" lowers the code by one: -4 becomes -5, -6
// becomes -7, -8 becomes -9. Nothing is started here; the code leaves that to the caller.
int TQvFirm::choose(TQvFirm& Firm, int Module, int UserId, bool AskAdmin, bool byRights)
{
    try {
        BrowseForm = ui::createForm<TfrmBrFirm>();
    } catch (const std::exception&) {
        // A dialog that cannot be made is the choice's code -3.
        BrowseForm = nullptr;
        return -3;
    }
    // Declared before the queries, so it is destroyed after them: the form outlives the datasets
    // it shows.
    const DialogGuard guard{BrowseForm};
    const QString code = ModuleCode(Module);

    // Runs for the choice by rights too, so that a module without firms (-4) is told apart from a
    // user without rights (-6).
    db::QueryDataset qryModule;
    qryModule.setName(QStringLiteral("qryFirmy"));
    try {
        UseAdminDatabase(qryModule, Connect);
        qryModule.setSql(
            QStringList{QStringLiteral("SELECT F.ID, F.NAZWAPELNA, F.NUMER FROM \"D00002AD\" F"),
                QStringLiteral("WHERE (F.MODULY LIKE :MASKA)"),
                QStringLiteral("ORDER BY F.NAZWAPELNA")});
        qryModule.setParam(QStringLiteral("MASKA"), ModuleMask(Module));
        qryModule.open();
    } catch (const std::exception& e) {
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessText, QString::fromLatin1(byRights ? "YA_0085" : "YA_0081"));
        return -2;
    }
    if (qryModule.isEmpty()) {
        const QString text
            = QStringLiteral("Nie znaleziono firm dostępnych w modułe %1.").arg(code);
        if (AskAdmin)
            return AskYesNo(text + Paragraph + AskAdminStructure) == ui::MsgButton::Yes ? -5 : -4;
        ShowError(text, QString::fromLatin1(byRights ? "YA_0084" : "YA_0082"));
        return -4;
    }

    db::QueryDataset qryRights;
    qryRights.setName(QStringLiteral("qryFirmyUprawnienia"));
    db::QueryDataset* shown = &qryModule;
    if (byRights) {
        try {
            UseAdminDatabase(qryRights, Connect);
            // A right comes in two ways: through a group, where D00003AD gives the group the firm
            // and module and D00006AD puts the user in the group, or directly by a row of
            // D00008AD. Either is enough. Both parameters occur twice in the text and are set once
            // by name.
            qryRights.setSql(QStringList{
                QStringLiteral("SELECT DISTINCT ID, NAZWASKROCONA, NAZWAPELNA, NUMER"),
                QStringLiteral("FROM \"D00002AD\""),
                QStringLiteral("WHERE ID IN (SELECT FIRMAID FROM \"D00003AD\" G, \"D00006AD\" R "
                               "WHERE (G.modulid=:MODUL) and (G.grupaid=R.grupaid) and "
                               "(R.uzytkid=:USER))"),
                QStringLiteral("OR (ID IN (SELECT firmaid FROM \"D00008AD\" WHERE (modulid=:MODUL) "
                               "and (uzytkownikid=:USER)))"),
                QStringLiteral("ORDER BY NAZWAPELNA")});
            qryRights.setParam(QStringLiteral("MODUL"), Module);
            qryRights.setParam(QStringLiteral("USER"), UserId);
            qryRights.open();
        } catch (const std::exception& e) {
            RethrowDamage(e);
            ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0086"));
            return -2;
        }
        if (qryRights.isEmpty()) {
            const QString text = QStringLiteral("Nie znaleziono firm w module %1, do których "
                                                "bieżący\r\nużytkownik ma nadane prawo dostępu.")
                                     .arg(code);
            if (AskAdmin)
                return AskYesNo(text + Paragraph + AskAdminRights) == ui::MsgButton::Yes ? -7 : -6;
            ShowError(text, QStringLiteral("YA_0087"));
            return -6;
        }
        shown = &qryRights;
    }

    // The dialog works on the dataset itself, not on a copy of its rows, so the dataset's current
    // row is also the dialog's.
    BrowseForm->srcFirma->setDataset(shown);
    // Starts on the firm that `Firm` already holds, or on the first row when the list does not
    // have it.
    if (!shown->locate(QStringLiteral("ID"), Firm.ID))
        shown->first();
    // Set before showModal, as the dialog is to know its mode when it opens.
    BrowseForm->ByRights = byRights;
    if (byRights)
        BrowseForm->Module = Module;
    if (BrowseForm->showModal() != ui::ModalResult::OK) {
        // Detached on both ways out, because the queries are destroyed before the guard frees the
        // form and its data source would point at a dataset that is gone. `Firm` is unchanged
        // after a cancel.
        BrowseForm->srcFirma->setDataset(nullptr);
        return 0;
    }
    // The row on which the dialog left the dataset is the choice; the ID is taken from it before
    // the dataset is detached.
    const int chosen = shown->fieldByName(QStringLiteral("ID")).asInteger();
    BrowseForm->srcFirma->setDataset(nullptr);

    const int result = ReadFirm(Firm, chosen);
    // Success needs no message, and -1 and -2 have shown theirs in ReadFirm; only -8 is still to
    // be told.
    if (result != -8)
        return result;
    const QString text = QStringLiteral("Błąd podczas próby odczytu danych wskazanej firmy.");
    if (AskAdmin)
        return AskYesNo(text + Paragraph + AskAdminUpgrade) == ui::MsgButton::Yes ? -9 : -8;
    ShowError(text, QString::fromLatin1(byRights ? "YA_0088" : "YA_0083"));
    return -8;
}

// PodatkiTyp 0 rounds to two decimals whatever the date. PodatkiTyp 1 rounds to one decimal before
// the changeover date and to whole units from that day on. Without an open firm it throws, as
// there is no rule to round by.
long double RoundByFirm(const QDate& date, double X)
{
    if (!CurrentFirm)
        throw sys::Error(
            QStringLiteral("Brak bieżącej firmy: nie można zaokrąglić kwoty podatku."));
    switch (CurrentFirm->PodatkiTyp) {
    case 0:
        return RoundToDecimals(2, X);
    case 1:
        // Dates written as year, month and day with leading zeros sort as text in the order of
        // time: "20031231" comes before "20040101". The changeover date has to be in the same
        // form.
        if (sys::formatDate(date, QStringLiteral("yyyymmdd")) < RoundingChangeoverDate())
            return RoundToDecimals(1, X);
        return RoundToDecimals(0, X);
    default:
        return 0;
    }
}

void NoteOpenFirm()
{
    // Without an open firm Key_Firma keeps its former number.
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
}
