#pragma once

// The big firm the benchmarks share: 10,000 employees with ten years of
// monthly payroll rows (1.2 million rows in f0001Y&D), and an empty firm
// beside it, built once per benchmark program; and a bare firm of a
// benchmark's own that it fills itself.
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "admin/qvfirm.h"
#include "app/alltables.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "platform/db/engine.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"

namespace bench {

inline constexpr int Employees = 10000;
inline constexpr int FirstYear = 2010;
inline constexpr int Years = 10;
inline constexpr int Departments = 5;

// An installation with the big firm (number 1) and an empty one (number 2),
// built once: the databases from the program's catalogue, the rows through
// one transaction of prepared inserts.
struct Installation {
    QTemporaryDir dir;
    QString root;
    QString admin;
    QString dictionary;
    QString bigFirm;
    QString emptyFirm;
    double buildSeconds = 0;

    Installation()
        : root(dir.path())
        , admin(root + QStringLiteral("/DATA/YA"))
        , dictionary(root + QStringLiteral("/DATA/YD"))
        , bigFirm(FirmFolder(root, 1, QStringLiteral("YD")))
        , emptyFirm(FirmFolder(root, 2, QStringLiteral("YD")))
    {
        buildSeconds = seconds([&] { build(); });
    }

    void build()
    {
        const db::Catalogue& catalogue = programCatalogue();
        createFolderDatabase(db::FolderKind::Administration, admin, catalogue);
        createFolderDatabase(db::FolderKind::Dictionary, dictionary, catalogue);
        createFolderDatabase(db::FolderKind::Firm, bigFirm, catalogue);
        createFolderDatabase(db::FolderKind::Firm, emptyFirm, catalogue);

        db::Session session;
        session.attach(admin, db::FolderKind::Administration);
        session.attach(bigFirm, db::FolderKind::Firm);
        for (int numer : {1, 2})
            session.execSql(QStringLiteral("INSERT INTO \"Firma\" (\"ID\", \"Numer\", "
                                           "\"NazwaPelna\") VALUES (:id, :id, :nazwa)"),
                {{QStringLiteral("id"), numer},
                    {QStringLiteral("nazwa"), QStringLiteral("Firma %1").arg(numer)}},
                admin);

        db::Transaction transaction(session);
        db::engine::Connection& connection = session.connection();
        auto people = connection.prepare(session.resolveSql(
            QStringLiteral("INSERT INTO \"f0003Y&D\" (Id, Numer, Firma, Dzial, Nazwisko, "
                           "ImiePierwsze, Archiwum, Etat, Zlecenie) VALUES (?, 0, 1, ?, ?, ?, 0, "
                           "1, 0)"),
            bigFirm));
        for (int id = 1; id <= Employees; ++id) {
            people->bindInteger(1, id);
            people->bindInteger(2, 1 + id % Departments);
            people->bindText(3, QStringLiteral("Nazwisko%1").arg(id, 5, 10, QLatin1Char('0')));
            people->bindText(4, QStringLiteral("Imię%1").arg(id % 97));
            people->step();
            people->reset();
        }
        auto rows = connection.prepare(session.resolveSql(
            QStringLiteral(
                "INSERT INTO \"f0001Y&D\" (Dzial, Rok, Miesiac, Pracownik, ImieNazwisko, "
                "PESEL, Wymiar, PlacaZasadnicza, Wynagrodzenie, Netto, Wyplata, "
                "PrzelewWyplaty, DodatDowyplaty1, DodatPrzelew1, KwotaKasyChorych, "
                "Podatek) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
            bigFirm));
        for (int year = FirstYear; year < FirstYear + Years; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int id = 1; id <= Employees; ++id) {
                    const double pay = 3000 + (id % 500) * 10 + month;
                    rows->bindInteger(1, 1 + id % Departments);
                    rows->bindInteger(2, year);
                    rows->bindInteger(3, month);
                    rows->bindInteger(4, id);
                    char name[40];
                    const int n
                        = std::snprintf(name, sizeof name, "Imie%d Nazwisko%05d", id % 97, id);
                    rows->bindTextUtf8(5, QByteArrayView(name, n));
                    const int p = std::snprintf(name, sizeof name, "%011d", 80000000 + id);
                    rows->bindTextUtf8(6, QByteArrayView(name, p));
                    rows->bindFloat(7, pay);
                    rows->bindFloat(8, pay);
                    rows->bindFloat(9, pay * 0.7);
                    rows->bindFloat(10, pay * 0.7);
                    rows->bindFloat(11, pay * 0.7);
                    rows->bindFloat(12, pay * 0.0775);
                    rows->bindFloat(13, pay * 0.1);
                    rows->step();
                    rows->reset();
                }
            }
        }
        transaction.commit();
    }
};

inline Installation& installation()
{
    static Installation instance;
    return instance;
}

// The program's state for working on firm `numer` of the installation: its
// sessions, the current firm and the working period, June of the last year.
struct Program {
    db::Session ya{QStringLiteral("YA")};
    db::Session yd{QStringLiteral("YD")};
    TQvFirm firm{nullptr, nullptr};

    explicit Program(int numer)
    {
        const Installation& inst = installation();
        RootPath = inst.root;
        AdminDataPath = inst.admin;
        DictionaryDbPath = inst.dictionary;
        FirmDbPath.clear();
        firm.ID = numer;
        firm.Numer = numer;
        CurrentFirm = &firm;
        Key_Firma = numer;
        A_Rok = FirstYear + Years - 1;
        A_Miesiac = 6;
        A_Dzial = 1;
    }
    ~Program() { CurrentFirm = nullptr; }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

// A firm and a dictionary of their own in a temporary folder, made from the
// program's catalogue, empty: FirmDbPath and DictionaryDbPath point at them
// and one "YD" session has both attached.
struct TemporaryFirm {
    QTemporaryDir dir;
    db::Session session{QStringLiteral("YD")};

    TemporaryFirm()
    {
        FirmDbPath = dir.filePath(QStringLiteral("firma"));
        DictionaryDbPath = dir.filePath(QStringLiteral("slowniki"));
        createFolderDatabase(db::FolderKind::Firm, FirmDbPath, programCatalogue());
        createFolderDatabase(db::FolderKind::Dictionary, DictionaryDbPath, programCatalogue());
        session.attach(DictionaryDbPath, db::FolderKind::Dictionary);
        session.attach(FirmDbPath, db::FolderKind::Firm);
    }
    TemporaryFirm(const TemporaryFirm&) = delete;
    TemporaryFirm& operator=(const TemporaryFirm&) = delete;

    // The firm's employee table, open, as the declaration editors read it.
    std::unique_ptr<db::TableDataset> employees()
    {
        auto person = std::make_unique<db::TableDataset>();
        person->setSession(&session);
        person->setFolder(FirmDbPath);
        person->setTableName(QStringLiteral("f0003Y&D.DB"));
        person->open();
        return person;
    }
};

} // namespace bench
