/*
 * Collects one version per table for OstatnieOdczyty, all or none, so that a partial list is never
 * compared.
 */
#include "data/ostatnieodczyty.h"

WersjeTabel::WersjeTabel(QStringList tabele)
    : nazwy_(std::move(tabele))
{
}

bool WersjeTabel::wez(db::Session& session, const QString& folder)
{
    wersje_.clear();
    // Table references are looked up again only when the folder or the session's stamp changes;
    // the versions themselves are taken anew at every call.
    if (folder != folder_ || stempel_ != session.tablesStamp() || tabele_.empty()) {
        tabele_.clear();
        for (const QString& nazwa : nazwy_)
            tabele_.push_back(session.findTable(nazwa, folder));
        folder_ = folder;
        stempel_ = session.tablesStamp();
    }
    for (const std::optional<db::TableRef>& tabela : tabele_) {
        const db::Session::TableVersion wersja
            = tabela ? session.tableVersion(*tabela) : db::Session::TableVersion{};
        // Outside a transaction the first is not valid already, and then
        // nothing is compared.
        if (!wersja.valid()) {
            wersje_.clear();
            return false;
        }
        wersje_.push_back(wersja);
    }
    // An empty list of names gives false too.
    return !wersje_.empty();
}
