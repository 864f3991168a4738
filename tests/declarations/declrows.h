#pragma once

// The rows a declaration test writes and reads back in a firm's folder,
// shared by the editor tests and the main window's walks through the
// declaration registers.
#include "declarations/declarationstore.h"
#include "platform/db/session.h"
#include "tests/fixture/rows.h"

#include <QDate>

namespace decltest {

// Kowalski (PESEL 80010112340, a tax office on the card) paid 3000.00 with
// 111.25 costs and a 200.00 advance in every month of `year`, each month's
// basic list issued on its last day. His Id.
inline int writePaidEmployee(db::Session& session, const QString& firm, int year = 2014)
{
    const int id = int(test::makeEmployee(session, firm,
        {.nazwisko = QStringLiteral("Kowalski"),
            .more = {{QStringLiteral("USNazwa"), QStringLiteral("Urząd Skarbowy")},
                {QStringLiteral("KOD_US"), QStringLiteral("1471")},
                {QStringLiteral("PESEL"), QStringLiteral("80010112340")}}}));
    for (int m = 1; m <= 12; ++m) {
        test::insertRow(session, firm, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), m},
                {QStringLiteral("DataWystawienia"), QDate(year, m, 1).addMonths(1).addDays(-1)},
                {QStringLiteral("Podstawowa"), 1}});
        test::makePayrollRow(session, firm,
            {.pracownik = id,
                .rok = year,
                .miesiac = m,
                .more = {{QStringLiteral("Przychod"), 3000.0},
                    {QStringLiteral("KosztyUzyskSuma"), 111.25}, {QStringLiteral("Podatek"), 200.0},
                    {QStringLiteral("OpcjeEtatow"), QString(255, QLatin1Char('0'))}}});
    }
    return id;
}

// The ID of the stored declaration of kind `typ`, of employee `pracownik`
// when one is given; 0 when there is none.
inline int storedHeader(db::Session& session, const QString& firm, TPitTyp typ, int pracownik = 0)
{
    return session
        .scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE Typ = :t AND (:p = 0 OR "
                               "Pracownik = :p)"),
            {{QStringLiteral("t"), int(typ)}, {QStringLiteral("p"), pracownik}}, firm)
        .toInt();
}

// The stored text of position `n` of the declaration with header `parent`.
inline QString storedPosition(db::Session& session, const QString& firm, int parent, int n)
{
    return session
        .scalar(QStringLiteral("SELECT Wartosc FROM \"f0028Y&D\" WHERE ID_Parent = :p AND "
                               "ID_Pola = :n"),
            {{QStringLiteral("p"), parent}, {QStringLiteral("n"), n}}, firm)
        .toString();
}

} // namespace decltest
