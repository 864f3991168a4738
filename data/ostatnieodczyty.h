#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/session.h"

// The versions of a few tables of one folder, taken together: what a read of
// those tables stands on. Not valid when any of them cannot be kept (outside
// a transaction, kept reads off, a table missing), and then equal to none.
class WersjeTabel {
public:
    explicit WersjeTabel(QStringList tabele);
    // The versions now, the tables found again in `folder` when the
    // session's table names were read again since.
    std::vector<db::Session::TableVersion> teraz(db::Session& session, const QString& folder);
    static bool wazne(const std::vector<db::Session::TableVersion>& wersje);

private:
    QStringList nazwy_;
    QString folder_;
    quint64 stempel_ = 0;
    std::vector<std::optional<db::TableRef>> tabele_;
};

// What a calculation read last from a few tables of a folder, each kept
// while every one of those tables stands at the version it was read at: a
// payroll row's passes ask for the same employee's calendar or year-to-date
// rows again and again, and nothing else changes them meanwhile. A read
// whose versions are not valid is not kept. At most `pojemnosc` reads are
// kept, the oldest dropped first.
template <typename Klucz, typename Wartosc> class OstatnieOdczyty {
public:
    OstatnieOdczyty(QStringList tabele, std::size_t pojemnosc)
        : wersje_(std::move(tabele))
        , pojemnosc_(pojemnosc)
    {
    }

    // The value read for `klucz`: the one kept while the tables stand, else
    // what `czytaj()` gives. The reference holds until the next call.
    template <typename Czytaj>
    const Wartosc& odczyt(
        db::Session& session, const QString& folder, const Klucz& klucz, Czytaj&& czytaj)
    {
        std::vector<db::Session::TableVersion> wersje = wersje_.teraz(session, folder);
        const bool wazne = WersjeTabel::wazne(wersje);
        if (wazne)
            for (const Odczyt& o : odczyty_)
                if (o.klucz == klucz && o.wersje == wersje)
                    return o.wartosc;
        Wartosc wartosc = czytaj();
        if (!wazne) {
            nietrzymany_ = std::move(wartosc);
            return *nietrzymany_;
        }
        if (odczyty_.size() >= pojemnosc_)
            odczyty_.erase(odczyty_.begin());
        odczyty_.push_back({klucz, std::move(wersje), std::move(wartosc)});
        return odczyty_.back().wartosc;
    }

private:
    struct Odczyt {
        Klucz klucz;
        std::vector<db::Session::TableVersion> wersje;
        Wartosc wartosc;
    };
    WersjeTabel wersje_;
    std::size_t pojemnosc_;
    std::vector<Odczyt> odczyty_;
    // The last read that could not be kept, for the reference given.
    std::optional<Wartosc> nietrzymany_;
};
