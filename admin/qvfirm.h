#pragma once

#include <QDate>
#include <QString>

class TQvRegistry;
class TYAConnect;
class TfrmBrFirm;

// The data of a firm row of D00002AD, in the order of the columns; texts are cut
// to the widths given. Empty (ID 0) until read.
struct QvFirmData {
    int ID = 0;
    int Numer = 0;
    int Rodzaj = 0;
    QString NazwaPelna; // 120
    QString NazwaSkrocona; // 100
    QString NIP; // 13
    QString REGON; // 30
    QString KodEKD; // 10
    QString KodDokumentu; // 1
    QString SeriaDokumentu; // 15
    QString PESEL; // 15
    QString Nazwisko; // 40
    QString ImiePierwsze; // 20
    QDate DataUrodzenia;
    QDate DataRozpoczeciaDzial;
    QString Panstwo; // 40
    QString Wojewodztwo; // 40
    QString Powiat; // 40
    QString Gmina; // 40
    QString Ulica; // 40
    QString Dom; // 10
    QString Lokal; // 5
    QString KodPocztowy; // 10
    QString Miejscowosc; // 40
    QString Poczta; // 40
    QString SkrytkaPocztowa; // 15
    QString Telefon; // 15
    QString Teleks; // 15
    QString Faks; // 15
    QString BankNazwa; // 40
    QString BankOddzial; // 40
    QString BankUlica; // 40
    QString BankDom; // 10
    QString BankKodPocztowy; // 10
    QString BankMiasto; // 40
    QString BankRachunek; // 40
    QString USNazwa; // 50
    int USNumer = 0;
    QString USUlica; // 50
    QString USDom; // 10
    QString USKodPocztowy; // 10
    QString USMiasto; // 40
    QString USBankNazwa; // 60
    QString USKonto_CIT; // 40
    QString USKonto_VAT; // 40
    QString USKonto_PIT; // 40
    QString USKonto_DJB; // 40
    QString USKonto_IND; // 40
    QString KOD_US; // 4
    QString ZUSNazwa; // 40
    QString ZUSOddzial; // 40
    QString ZUSAdres; // 100
    QString ZUSKodPocztowy; // 6
    QString ZUSMiasto; // 40
    QString ZUSTelefon; // 15
    QString ZUSNKP; // 15
    QString ZUSBankNazwa; // 40
    QString ZUSRachunek; // 40
    QString OrganRejestrowy; // 60
    QString NazwaRejestru; // 40
    QDate DataRejestracji;
    QString NumerRejestru; // 25
    int PodatkiTyp = 0;
    QString Dzialy; // 1
    int OpcjeKR = 0;
    int PlatnikVat = 0;
    int CzySpolka = 0;
    int MetodaKasowa = 0;
    int RozlKwartalne = 0;
    int RyczaltKwart = 0;
    QString AdresLine; // 100, derived: the seat in one line
    QString Wlasc_Panstwo; // 40
    QString Wlasc_Wojewodztwo; // 40
    QString Wlasc_Powiat; // 40
    QString Wlasc_Gmina; // 40
    QString Wlasc_Ulica; // 40
    QString Wlasc_Dom; // 10
    QString Wlasc_Lokal; // 5
    QString Wlasc_KodPocztowy; // 10
    QString Wlasc_Miejscowosc; // 40
    QString Wlasc_Poczta; // 40
    QString Wlasc_Telefon; // 15
    QString Wlasc_Faks; // 15
    QString WlascAdresLine; // 100, derived: the owner's address in one line
    int LogoId = 0;
};

// "KodPocztowy Miejscowosc ul. Ulica Dom m.Lokal": the one-line address of a seat.
// The street keeps its own "ul." or "pl." and gets "ul. " otherwise; the flat
// part is empty without Lokal (the line then ends with the house number and a
// blank). Cut to 100 characters.
QString AdresLine(const QString& KodPocztowy, const QString& Miejscowosc, const QString& Ulica,
    const QString& Dom, const QString& Lokal);

// The mask that selects with LIKE the firms whose MODULY enables the module: 20
// '_' with '1' at the module's number ("____1_______________" for the module 5).
QString ModuleMask(int Module);

// A module's data folder of a firm: RootPath\DATA\F<Numer, 5 digits>\<code>.
QString FirmFolder(const QString& RootPath, int Numer, const QString& ModuleCode);

// One firm of the family's administration database, and the firm choice.
// The start-up's object is CurrentFirm, the same object for the whole run,
// refilled in place through Assign.
//
// Choice results: 1 chosen and read; 0 cancelled; -1 the chosen firm vanished
// (ReadFirm); -2 query failed; -3 dialog not created; -4 no firm for the module;
// -5 the same and the user wants the administration program; -6 no firm with
// the user's rights; -7 the same and the user wants the administration program;
// -8 chosen firm unreadable; -9 the same and the user wants the administration
// program. Every failure is reported where it happens, with its "YA_…" number.
class TQvFirm : public QvFirmData {
public:
    TQvFirm(TQvRegistry* Registry, TYAConnect* Connect);
    TQvFirm(const TQvFirm&) = delete;
    TQvFirm& operator=(const TQvFirm&) = delete;

    // Copies every data field (ID to LogoId) from Source.
    void Assign(const TQvFirm& Source);

    // Reads firm FirmId into Firm: 1 read, -1 no such firm, -2 firm table
    // unavailable, -8 any other error while reading.
    int ReadFirm(TQvFirm& Firm, int FirmId);
    int ReadFirm(int FirmId) { return ReadFirm(*this, FirmId); }

    // Lets the user choose among the firms whose MODULY enables Module, and reads
    // the chosen one into Firm. The dialog opens on Firm's current ID when listed.
    int ChooseFirmByModule(TQvFirm& Firm, int Module, bool AskAdmin);
    // The same among the firms for which the user or one of his groups has a
    // rights row in Module, provided the module has at least one enabled firm.
    int ChooseFirmByRights(TQvFirm& Firm, int Module, int UserId, bool AskAdmin);

    // The dialog of a running choice, nullptr otherwise.
    TfrmBrFirm* BrowseForm = nullptr;
    TYAConnect* Connect;
    TQvRegistry* Registry;

private:
    int choose(TQvFirm& Firm, int Module, int UserId, bool AskAdmin, bool byRights);
};

// The tax rounding of the current firm, by its tax type (PodatkiTyp of
// CurrentFirm): 0 rounds to hundredths; 1 rounds to tenths when `date` written
// "yyyymmdd" sorts before the firm's rounding changeover date
// (RoundingChangeoverDate), and to whole units from that date on; any other
// type gives 0. Without a current firm it throws sys::Error, as there is no
// firm to round for.
long double RoundByFirm(const QDate& date, double X);

// Key_Firma takes the open firm's number, which the printouts of the firm's
// data read; without an open firm it keeps its value.
void NoteOpenFirm();
