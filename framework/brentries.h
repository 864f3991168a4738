#pragma once

#include <span>

class TfrmMyBrowse;

// The editors the register browser opens for "&Dodaj" and "&Edycja", by
// browse kind, working year and, for the ZUS documents, document code
// ("TypDeklaracji"). The table knows the editors of every subsystem, so it
// lives at the top, beside the main window (mainwindow/registereditors.h),
// which hands it to the browser with the browser's links; each row carries
// its entry point, and a kind without a row opens nothing.

enum class RecordAction { Add, Edit };

// What an entry point gets: the browser it runs from (the owner of the
// editor) and, for the declaration rows, the type and year the
// declaration-editor factory is asked for.
struct EntryCall {
    TfrmMyBrowse& browser;
    int pitTyp = 0;
    int rok = 0;
};

using EntryPoint = void (*)(const EntryCall&);

struct RegisterEntry {
    int kind;
    RecordAction action;
    // Document code of the ZUS kinds 15 to 17; 0 for every other row. The
    // rows of kinds 15 to 17 with code 0 are the dialogs that choose a new
    // document.
    int code;
    // The working years the row serves, both included.
    int yearFrom;
    int yearTo;
    // Declaration type for the factory rows ("OpenNewDeclaration"), else 0.
    int pitTyp;
    // The editor and its operation, as "TfrmEditKosztyUzysku.ShowAdd".
    const char* editor;
    // Runs the editor modally and releases it; nullptr: not available.
    EntryPoint run;
};

using RegisterEntries = std::span<const RegisterEntry>;

// The row of `table` serving the action of the kind in the year (and for the
// document code), or nullptr when the kind opens nothing then.
const RegisterEntry* FindRegisterEntry(
    RegisterEntries table, int kind, RecordAction action, int year, int code = 0);

// Runs the row's entry point with the row's declaration type and the year;
// no row does nothing.
void RunRegisterEntry(const RegisterEntry* entry, TfrmMyBrowse& browser, int year);
