#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/session.h"

// The versions of a few tables of one folder, taken together: what a read of
// those tables stands on. They can be taken only while reads may be kept (in
// a transaction, kept reads on) and every table exists.
class WersjeTabel {
public:
    explicit WersjeTabel(QStringList tabele);
    // Takes the versions now, the tables found again in `folder` when the
    // session's table names were read again since; false, and nothing to
    // compare, when they cannot be taken.
    bool wez(db::Session& session, const QString& folder);
    // The versions taken last; asked for at every read, so kept in one list.
    const std::vector<db::Session::TableVersion>& wersje() const { return wersje_; }

private:
    QStringList nazwy_;
    QString folder_;
    quint64 stempel_ = 0;
    std::vector<std::optional<db::TableRef>> tabele_;
    std::vector<db::Session::TableVersion> wersje_;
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
        if (!wersje_.wez(session, folder)) {
            nietrzymany_ = czytaj();
            return *nietrzymany_;
        }
        for (const Odczyt& o : odczyty_)
            if (o.klucz == klucz && o.wersje == wersje_.wersje())
                return o.wartosc;
        // The versions the read stands on, as they were before it.
        std::vector<db::Session::TableVersion> wersje = wersje_.wersje();
        Wartosc wartosc = czytaj();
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
