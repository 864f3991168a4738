/*
 * Checks that the dictionary holds the yearly values a caller asks for, and builds the Polish
 * messages for those it lacks. SprawdzWartosciRoku hands the list to brakujacaWartosc, which
 * returns the first message or an empty text, and a message that is not empty goes to RaiseError.
 * Constants are columns of one table and need both a row and a filled column; the other values
 * need just a row for the year. The minimum-wage texts are built here, while their callers decide
 * when to show them.
 */
#include "common/wartosciroku.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/session.h"

namespace {

// A null result means the value is not a constants column and sends brakujacaWartosc on to its own
// switch. A new enum value needs a case in one of the two; with neither it passes as present.
const char* kolumnaStalej(WartoscRoku wartosc)
{
    switch (wartosc) {
    case WartoscRoku::StopaKasaChorych:
        return "StopaKasaChorych";
    case WartoscRoku::LimitKasyChorych:
        return "LimitKasyChorych";
    case WartoscRoku::Kwota30Ub:
        return "Kwota30Ub";
    default:
        return nullptr;
    }
}

bool rokMaWiersz(db::Session& session, const char* tabela, int rok)
{
    // A table name cannot be a bound parameter, so it goes into the text, quoted because of the
    // "&" in it; the year is bound. SELECT 1 gives a value as soon as a row exists, so null means
    // no row.
    return !session
                .scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE Rok = :aRok LIMIT 1")
                            .arg(QLatin1String(tabela)),
                    {{QStringLiteral("aRok"), rok}}, DictionaryDbPath)
                .isNull();
}

} // namespace

QString BrakDanychStalychRoku(int rok)
{
    return QStringLiteral("Brak danych stałych na rok %1. Proszę je uzupełnić.").arg(rok);
}

QString BrakWartosciStalejRoku(const QString& kolumna, int rok)
{
    return QStringLiteral("Brak wartości %1 w danych stałych na rok %2. Proszę ją uzupełnić.")
        .arg(kolumna)
        .arg(rok);
}

// Stands outside the unnamed namespaces because the header declares it extern.
const QString MiejsceWynagrodzeniaMinimalnego = QStringLiteral(
    "Kartoteki › Inne › Dane stałe, zakładka „Etatowe” › „Najniższe wynagrodzenie”");

namespace {

// What cannot be done in year `rok` without its minimum wage (`czego`), and
// what to enter and where.
QString brakWynagrodzeniaMinimalnego(int rok, const QString& czego)
{
    // The first arg fills both places of %1 with the year; the second fills %2 and %3 in one pass.
    return QStringLiteral("Brak kwoty wynagrodzenia minimalnego na rok %1. Bez niej nie można "
                          "%2. Proszę wpisać wynagrodzenie minimalne obowiązujące w roku %1 w %3 "
                          "(przycisk „Dodaj”: data, od której obowiązuje, i kwota).")
        .arg(rok)
        .arg(czego, MiejsceWynagrodzeniaMinimalnego);
}

} // namespace

QString BrakWynagrodzeniaMinimalnegoRoku(int rok)
{
    return brakWynagrodzeniaMinimalnego(
        rok, QStringLiteral("obliczyć składek ZUS rachunku ani go zapisać"));
}

QString BrakWynagrodzeniaMinimalnegoListy(int rok)
{
    return brakWynagrodzeniaMinimalnego(rok,
        QStringLiteral("ustalić Funduszu Pracy od wypłat tej listy ani zmienić jej daty "
                       "wystawienia"));
}

namespace {

QString brakujacaWartosc(
    db::Session& session, int rok, std::initializer_list<WartoscRoku> potrzebne)
{
    for (WartoscRoku wartosc : potrzebne) {
        if (const char* kolumna = kolumnaStalej(wartosc)) {
            // The row is checked first, so that a missing year and an empty column get different
            // messages.
            if (!rokMaWiersz(session, "d0013Y&D", rok))
                return BrakDanychStalychRoku(rok);
            const QString nazwa = QLatin1String(kolumna);
            // "IS NULL" sorts filled values (0) before empty ones (1). With two rows for a year,
            // one NULL and one 9, the query returns 9; a stored zero also counts as present.
            if (session
                    .scalar(QStringLiteral("SELECT \"%1\" FROM \"d0013Y&D\" WHERE Rok = :aRok "
                                           "ORDER BY \"%1\" IS NULL LIMIT 1")
                                .arg(nazwa),
                        {{QStringLiteral("aRok"), rok}}, DictionaryDbPath)
                    .isNull())
                return BrakWartosciStalejRoku(nazwa, rok);
            continue;
        }
        switch (wartosc) {
        case WartoscRoku::SkladkiZUS:
            if (!rokMaWiersz(session, "d0012Y&D", rok))
                return QStringLiteral("Brak zdefiniowanych składek ZUS na rok %1. Zestawy "
                                      "składek definiuje się w Kartoteki | Składki ZUS.")
                    .arg(rok);
            break;
        case WartoscRoku::KosztyUzysku:
            if (!rokMaWiersz(session, "d0006Y&D", rok))
                return QStringLiteral("Brak kosztów uzysku na rok %1.").arg(rok);
            break;
        case WartoscRoku::SkalaPodatkowa:
            if (!rokMaWiersz(session, "d0014Y&D", rok))
                return QStringLiteral("Brak skali podatkowej na rok %1.").arg(rok);
            break;
        default:
            break;
        }
    }
    return {};
}

} // namespace

void SprawdzWartosciRoku(
    db::Session& session, int rok, std::initializer_list<WartoscRoku> potrzebne)
{
    // An empty list runs no query and passes.
    if (const QString brak = brakujacaWartosc(session, rok, potrzebne); !brak.isEmpty())
        RaiseError(brak);
}
