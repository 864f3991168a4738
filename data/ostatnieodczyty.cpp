#include "data/ostatnieodczyty.h"

#include <algorithm>

WersjeTabel::WersjeTabel(QStringList tabele)
    : nazwy_(std::move(tabele))
{
}

std::vector<db::Session::TableVersion> WersjeTabel::teraz(
    db::Session& session, const QString& folder)
{
    if (folder != folder_ || stempel_ != session.tablesStamp() || tabele_.empty()) {
        tabele_.clear();
        for (const QString& nazwa : nazwy_)
            tabele_.push_back(session.findTable(nazwa, folder));
        folder_ = folder;
        stempel_ = session.tablesStamp();
    }
    std::vector<db::Session::TableVersion> wersje;
    wersje.reserve(tabele_.size());
    for (const std::optional<db::TableRef>& tabela : tabele_)
        wersje.push_back(tabela ? session.tableVersion(*tabela) : db::Session::TableVersion{});
    return wersje;
}

bool WersjeTabel::wazne(const std::vector<db::Session::TableVersion>& wersje)
{
    return !wersje.empty()
        && std::all_of(wersje.begin(), wersje.end(),
            [](const db::Session::TableVersion& w) { return w.valid(); });
}
