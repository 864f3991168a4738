/*
 * Describes the two firm tables in which tax declarations are stored and adds them to a catalogue.
 */
#include "data/declarationtables.h"

#include "platform/db/schema.h"

using db::FolderKind;
using db::TableDef;

// Both tables live in the firm's folder, so each firm has its own declarations. The header's
// indexes start with the year or the month and end with the type. A value row has no key of its
// own: it is reached through ID_Parent and ID_Pola, indexed in both orders, and its content is
// text of at most 120 characters whatever it expresses.
void registerDeclarationTables(db::Catalogue& catalogue)
{
    // Declaration headers.
    catalogue.add(TableDef("f0027Y&D", FolderKind::Firm)
                      .autoInc("ID")
                      .string("Nazwa", 40)
                      .integer("Rok")
                      .integer("Miesiac")
                      .integer("Pracownik")
                      .integer("Typ")
                      .string("ImieNazwisko", 60)
                      .integer("Ver")
                      .integer("Wersja")
                      .string("Stan", 100)
                      .string("refid", 100)
                      .dateTime("datawysylki")
                      .string("wysylajacy", 40)
                      .integer("status")
                      .string("status_opis", 255)
                      .index("idxRokPracownikTyp", {"Rok", "Pracownik", "Typ"})
                      .index("idxRokTyp", {"Rok", "Typ"})
                      .index("idxMiesiacRokTyp", {"Miesiac", "Rok", "Typ"}));

    // Declaration values, one row per position.
    catalogue.add(TableDef("f0028Y&D", FolderKind::Firm)
                      .integer("ID_Parent")
                      .integer("ID_Pola")
                      .integer("Typ")
                      .string("Wartosc", 120)
                      .index("idxID_ParentID_Pola", {"ID_Parent", "ID_Pola"})
                      .index("idxID_PolaID_Parent", {"ID_Pola", "ID_Parent"}));
}
