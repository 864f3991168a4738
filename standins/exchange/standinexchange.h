#pragma once

#include <QBitArray>
#include <QList>
#include <QString>

// What the stand-in of the export and import engine's sibling modules keeps
// and how it behaves. It is a stand-in of ours, not those modules: it holds
// a list of contacts in memory instead of a firm's books, and its options
// windows are a setting instead of a window. A program or test that loads
// the module finds this state through the exported StandinExchangeState.
struct TStandinContact {
    int Id = 0;
    QString NazwaSkrocona;
    QString NazwaPelna;
    QString Nip;
};

struct TStandinExchangeState {
    // The folder of the stored parameters, one ini file per parameter path.
    QString ParamsFolder;
    // Whether the options windows confirm (1) or refuse (0).
    bool ConfirmOptions = true;
    // The contacts the "STANDIN" group exports (kind 85) and replaces on import.
    QList<TStandinContact> Contacts;
    // The contacts the sales group ("FS", kind 37) took over, when selected.
    QList<TStandinContact> SalesContacts;
    // What happened, for whoever checks the stand-in's side.
    int OptionsShown = 0;
    quint8 OptionsKind = 0;
    QBitArray LastSalesSelection;
    // Set: the kind 85 adapter answers false and stops the run.
    bool RefuseContacts = false;
};

using TStandinExchangeStateFunction = TStandinExchangeState* (*)();
