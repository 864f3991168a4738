/*
 * Describes the tables of the administration folder, and one table of a firm's folder, to the
 * database layer's catalogue. Each definition is a chain of calls on a TableDef that names the
 * columns, their lengths and the key, and registerAdminTables hands the finished chain to the
 * catalogue. The firm columns come from one function because two tables share them. No definition
 * declares a link to another table: rows belong together through equal numbers, such as the
 * grupaid of D00006AD and of D00003AD, so nothing declared here removes memberships or rights when
 * a user or group goes.
 */
#include "admin/admintables.h"

#include "platform/db/schema.h"

using db::FolderKind;
using db::TableDef;

namespace {
// Firms, one row each. The data module reads the firms as "Firma", so both names carry them.
TableDef firmTable(const QString& name)
{
    // Both firm tables are built by this one chain, so a column added, renamed or resized here
    // changes both. The Wlasc_ columns repeat the lengths of their namesakes without the prefix
    // (Wlasc_Lokal 5 as Lokal 5, Wlasc_KodPocztowy 10 as KodPocztowy 10), so such values can be
    // copied across without being cut. ZUSKodPocztowy has 6 characters where the other postal code
    // columns have 10: "00-001" fits exactly, anything longer does not. The firm choice grid asks
    // for NAZWAPELNA, NAZWASKROCONA and NUMER, the same names in upper case, so a renaming has to
    // reach that dialog too.
    return TableDef(name, FolderKind::Administration)
        .autoInc("ID")
        .string("MODULY", 255)
        .integer("Numer")
        .integer("Rodzaj")
        .string("NazwaPelna", 120)
        .string("NazwaSkrocona", 100)
        .string("NIP", 13)
        .string("REGON", 30)
        .string("KodEKD", 10)
        .string("KodDokumentu", 1)
        .string("SeriaDokumentu", 15)
        .string("PESEL", 15)
        .string("Nazwisko", 40)
        .string("ImiePierwsze", 20)
        .date("DataUrodzenia")
        .date("DataRozpoczeciaDzial")
        .string("Panstwo", 40)
        .string("Wojewodztwo", 40)
        .string("Powiat", 40)
        .string("Gmina", 40)
        .string("Ulica", 40)
        .string("Dom", 10)
        .string("Lokal", 5)
        .string("KodPocztowy", 10)
        .string("Miejscowosc", 40)
        .string("Poczta", 40)
        .string("SkrytkaPocztowa", 15)
        .string("Telefon", 15)
        .string("Teleks", 15)
        .string("Faks", 15)
        .string("BankNazwa", 40)
        .string("BankOddzial", 40)
        .string("BankUlica", 40)
        .string("BankDom", 10)
        .string("BankKodPocztowy", 10)
        .string("BankMiasto", 40)
        .string("BankRachunek", 40)
        .string("USNazwa", 50)
        .integer("USNumer")
        .string("USUlica", 50)
        .string("USDom", 10)
        .string("USKodPocztowy", 10)
        .string("USMiasto", 40)
        .string("USBankNazwa", 60)
        .string("USKonto_CIT", 40)
        .string("USKonto_VAT", 40)
        .string("USKonto_PIT", 40)
        .string("USKonto_DJB", 40)
        .string("USKonto_IND", 40)
        .string("KOD_US", 4)
        .string("ZUSNazwa", 40)
        .string("ZUSOddzial", 40)
        .string("ZUSAdres", 100)
        .string("ZUSKodPocztowy", 6)
        .string("ZUSMiasto", 40)
        .string("ZUSTelefon", 15)
        .string("ZUSNKP", 15)
        .string("ZUSBankNazwa", 40)
        .string("ZUSRachunek", 40)
        .string("OrganRejestrowy", 60)
        .string("NazwaRejestru", 40)
        .date("DataRejestracji")
        .string("NumerRejestru", 25)
        .integer("PodatkiTyp")
        .string("Dzialy", 1)
        .integer("OpcjeKR")
        .integer("PlatnikVat")
        .integer("CzySpolka")
        .integer("MetodaKasowa")
        .integer("RozlKwartalne")
        .integer("RyczaltKwart")
        .string("Wlasc_Panstwo", 40)
        .string("Wlasc_Wojewodztwo", 40)
        .string("Wlasc_Powiat", 40)
        .string("Wlasc_Gmina", 40)
        .string("Wlasc_Ulica", 40)
        .string("Wlasc_Dom", 10)
        .string("Wlasc_Lokal", 5)
        .string("Wlasc_KodPocztowy", 10)
        .string("Wlasc_Miejscowosc", 40)
        .string("Wlasc_Poczta", 40)
        .string("Wlasc_Telefon", 15)
        .string("Wlasc_Faks", 15)
        .integer("LogoId")
        .index("idxNumer", {"Numer"}, true);
}
} // namespace

// The composite keys fix what one row stands for. In D00003AD group 2 has one row for module 5 and
// firm 7, and needs another for firm 8; D00008AD does the same for a single user. D00011AD is
// keyed by MODUL and USERNAME, so COMPUTERNAME and IP do not tell two rows apart. IDENTYFIKATOR
// has 8 characters, the most the login window accepts, so the two limits have to change together.
// The 255 characters of HASLO and haslo hold a hash and do not set how long a typed password may
// be.
void registerAdminTables(db::Catalogue& catalogue)
{
    // D00002AD and Firma are two full definitions that differ in name alone, not one table and an
    // alias.
    catalogue.add(firmTable("D00002AD"));
    catalogue.add(firmTable("Firma"));

    // The date of a firm's last archiving, per module.
    catalogue.add(TableDef("D00001AD", FolderKind::Administration)
                      .integer("MODULID")
                      .integer("NUMER")
                      .date("ARCHDATE")
                      .primaryKey({"MODULID", "NUMER"}));

    // A group's rights string per module and firm.
    catalogue.add(TableDef("D00003AD", FolderKind::Administration)
                      .integer("grupaid")
                      .integer("modulid")
                      .integer("firmaid")
                      .string("uprawnienia", 255)
                      .primaryKey({"grupaid", "modulid", "firmaid"}));

    // User groups and their options strings.
    catalogue.add(TableDef("D00005AD", FolderKind::Administration)
                      .autoInc("id")
                      .string("opcjead", 255)
                      .string("NAZWA", 40));

    // Membership of users in groups.
    catalogue.add(TableDef("D00006AD", FolderKind::Administration)
                      .integer("uzytkid")
                      .integer("grupaid")
                      .primaryKey({"uzytkid", "grupaid"}));

    // A user's own rights string and module password per module and firm.
    catalogue.add(TableDef("D00008AD", FolderKind::Administration)
                      .integer("modulid")
                      .integer("firmaid")
                      .integer("uzytkownikid")
                      .string("uprawnienia", 255)
                      // Holds a salted password hash, never the password itself.
                      .string("haslo", 255)
                      .primaryKey({"modulid", "firmaid", "uzytkownikid"}));

    // One row per workstation working in a module.
    catalogue.add(TableDef("D00011AD", FolderKind::Administration)
                      .string("MODUL", 10)
                      .string("USERNAME", 40)
                      .string("COMPUTERNAME", 15)
                      .string("IP", 40)
                      .string("NETFILEDIR", 255)
                      .dateTime("LOGINTIME")
                      .integer("LOCKMODUL")
                      .integer("FIRM")
                      .primaryKey({"MODUL", "USERNAME"}));

    // A user's last firm and working period per module.
    catalogue.add(TableDef("D00012AD", FolderKind::Administration)
                      .integer("MODULID")
                      .integer("UZYTKOWNIKID")
                      .integer("LASTFIRMAID")
                      .integer("LASTROK")
                      .integer("LASTMIESIAC")
                      .integer("LASTDZIAL")
                      .primaryKey({"MODULID", "UZYTKOWNIKID"}));

    // Users.
    catalogue.add(TableDef("D00013AD", FolderKind::Administration)
                      .autoInc("ID")
                      .string("IDENTYFIKATOR", 8)
                      .string("NAZWA", 40)
                      // Holds a salted password hash, never the password itself.
                      .string("HASLO", 255)
                      .string("CZYADMIN", 1)
                      .string("OPCJEAD", 255)
                      .index("idxIdentyfikator", {"IDENTYFIKATOR"}, true));

    // The data version of the firm's database: one row.
    catalogue.add(TableDef("verinf", FolderKind::Firm).integer("Wersja"));
}
