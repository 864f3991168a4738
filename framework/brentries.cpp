/*
 * Picks the first row of an editor table that matches kind, action, code and inclusive year range,
 * then runs its entry point, with a null row ignored.
 */
#include "framework/brentries.h"

const RegisterEntry* FindRegisterEntry(
    RegisterEntries table, int kind, RecordAction action, int year, int code)
{
    for (const RegisterEntry& e : table)
        if (e.kind == kind && e.action == action && e.code == code && year >= e.yearFrom
            && year <= e.yearTo)
            return &e;
    return nullptr;
}

void RunRegisterEntry(const RegisterEntry* entry, TfrmMyBrowse& browser, int year)
{
    if (entry)
        entry->run(EntryCall{browser, entry->pitTyp, year});
}
