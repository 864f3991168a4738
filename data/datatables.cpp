/*
 * Describes the shared dictionary tables by their columns and indexes, adds them to a catalogue,
 * and widens the account columns of tax offices in an existing dictionary. The registering
 * function has two uses: it fills a catalogue, and the upgrade passes its address as the source of
 * the new table definition. A new dictionary and an upgraded one therefore take the account
 * columns from the same place. The pending check and the upgrade name the same version, definition
 * and table.
 */
#include "data/datatables.h"

#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/tablerebuild.h"

using db::FolderKind;
using db::TableDef;

// Every table here belongs to the dictionary folder. The index names are part of the contract with
// the data module, which selects them by name: idxNazwa for banks and tax offices, idxRok for the
// costs of earning and the ZUS rates, idxNumer for the norms and idxId for the ZUS offices.
// Renaming one here means renaming it there as well. Column widths count too: the seeded norm
// "Cały etat" has 9 characters and NAZWAETATU holds 10.
void registerDataTables(db::Catalogue& catalogue)
{
    // Banks.
    catalogue.add(TableDef("d0001Y&D", FolderKind::Dictionary)
                      .autoInc("Id")
                      .integer("Numer")
                      .string("Nazwa", 70)
                      .string("Oddzial", 30)
                      .string("Ulica", 40)
                      .string("Dom", 10)
                      .string("KodPocztowy", 10)
                      .string("Miasto", 30)
                      .string("NrKonta", 30)
                      .index("idxNazwa", {"Nazwa"}));

    // Names of calendar patterns.
    catalogue.add(TableDef("d0004Y&D", FolderKind::Dictionary)
                      .autoInc("ID_KEY")
                      .string("NazwaWzoruKalendarza", 50));

    // Days of the calendar patterns.
    catalogue.add(TableDef("d0005Y&D", FolderKind::Dictionary)
                      .integer("IDPracownika")
                      .dateTime("TimeIn")
                      .dateTime("TimeOut")
                      .smallInt("TypDnia")
                      .index("idxIDPracownikaTimeIn", {"IDPracownika", "TimeIn"}));

    // Costs of earning and tax relief variants per year.
    catalogue.add(TableDef("d0006Y&D", FolderKind::Dictionary)
                      .autoInc("Id")
                      .smallInt("Rok")
                      .string("Nazwa", 20)
                      .money("KosztyUzyskania")
                      .money("UlgaZaliczki")
                      .boolean("Podatek")
                      .integer("NextYearRec")
                      .index("idxRok", {"Rok"}));

    // ZUS contribution rate sets per year.
    catalogue.add(TableDef("d0012Y&D", FolderKind::Dictionary)
                      .autoInc("Id")
                      .smallInt("Rok")
                      .string("Nazwa", 20)
                      .floating("StopaUS")
                      .floating("StopaFP")
                      .floating("StopaFG")
                      .floating("StopaFEP")
                      .floating("StopaEmerPracodawcy")
                      .floating("StopaRentowaPracodawcy")
                      .floating("StopaWypadkowaPracodawcy")
                      .floating("StopaEmerPracownika")
                      .floating("StopaRentowaPracownika")
                      .floating("StopaChorobowaPracownika")
                      .integer("NextYearRec")
                      .index("idxRok", {"Rok"}));

    // The tax scale: one row per year.
    catalogue.add(TableDef("d0014Y&D", FolderKind::Dictionary)
                      .autoInc("ID")
                      .integer("Rok")
                      .money("Stopa_1")
                      .money("Stopa_2")
                      .money("Stopa_3")
                      .money("Stopa_4")
                      .money("Stopa_5")
                      .floating("Proc_1")
                      .floating("Proc_2")
                      .floating("Proc_3")
                      .floating("Proc_4")
                      .floating("Proc_5")
                      .money("PlusKwota_1")
                      .money("PlusKwota_2")
                      .money("PlusKwota_3")
                      .money("PlusKwota_4")
                      .money("PlusKwota_5")
                      .money("Stopawolna")
                      .index("idxRok", {"Rok"}));

    // Tax offices.
    catalogue.add(TableDef("d0015Y&D", FolderKind::Dictionary)
                      .autoInc("Id")
                      .integer("Numer")
                      .string("Nazwa", 40)
                      .string("Ulica", 40)
                      .string("Dom", 10)
                      .string("KodPocztowy", 10)
                      .string("Miasto", 30)
                      .string("Oddzial", 20)
                      .string("BankNazwa", 40)
                      .string("Konto1", TaxAccountWidth)
                      .string("Konto2", TaxAccountWidth)
                      .string("Konto3", TaxAccountWidth)
                      .string("Konto4", TaxAccountWidth)
                      .string("Konto5", TaxAccountWidth)
                      .integer("IDGX")
                      .string("KOD_US", 4)
                      .index("idxNazwa", {"Nazwa"}));

    // Users of the module.
    catalogue.add(TableDef("d0016Y&D", FolderKind::Dictionary).integer("ID").primaryKey({"ID"}));

    // Working-time norms.
    catalogue.add(TableDef("d0018Y&D", FolderKind::Dictionary)
                      .autoInc("ID")
                      .string("NAZWAETATU", 10)
                      .integer("LICZNIK")
                      .integer("MIANOWNIK")
                      .string("OPIS", 80)
                      .floating("WARTOSC")
                      // The norms have no number column; the index orders them as entered.
                      .index("idxNumer", {"ID"}));

    // ZUS offices.
    catalogue.add(
        TableDef("d0020Y&D", FolderKind::Dictionary).autoInc("Id").index("idxId", {"Id"}));
}

// The dictionary database has one version number for all its steps: the certificate points are
// step 1 and this is step 2. Run the steps in rising order, because
// ReasonsAwaitingCertificatePoints reports nothing as soon as the version is 1 or more.
bool UpgradeTaxAccounts(db::Session& session, const QString& dictionaryFolder)
{
    // The table is rebuilt as registerDataTables describes it at the time of the call, so a later
    // change to the d0015Y&D definition also changes what this step produces.
    return db::runRebuildStep(session, dictionaryFolder, TaxAccountsDataVersion,
        &registerDataTables, QStringLiteral("d0015Y&D"));
}

// Its arguments must stay equal to those of UpgradeTaxAccounts. If only one of the two were
// changed, the work announced would differ from the work done.
bool TaxAccountsAwaitUpgrade(db::Session& session, const QString& dictionaryFolder)
{
    return db::rebuildStepPending(session, dictionaryFolder, TaxAccountsDataVersion,
        &registerDataTables, QStringLiteral("d0015Y&D"));
}
