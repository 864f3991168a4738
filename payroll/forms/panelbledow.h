#pragma once

#include <QString>

class ListaBledow;

// The buttons of a list of the payroll-row error report, on the editor's
// page and on the browser's panel: what they ask the user and show.

// "Zapisz do pliku": asks for the file under the proposed name ("Etaty lista
// błędów.txt" on the editor's page, "Etaty lista błędów (kopiowanie).txt" on
// the browser's panel) and saves the list; a file that cannot be written is
// reported in an error box. Returns whether the file was written.
bool ZapiszListeBledow(const ListaBledow& lista, const QString& proponowanaNazwa);
// "Wyczyść listę": empties the list after Yes to "Wyczyścić listę błędów?".
void WyczyscListeBledow(ListaBledow& lista);
