/*
 * Maps a declaration's type and data version to its form variant, and the variant to the number of
 * its PDF form. The two lookups chain: the variant found by WersjaFromVer is the key for
 * PdfKindFromWersja. Both search fixed tables and raise an error for a pair that is not listed, so
 * a new edition needs a row in each.
 */
#include "declarations/declarationeditor.h"

#include "common/msgbox.h"

namespace {

// Being noreturn lets both lookups end with this call instead of a return value, so RaiseError
// must throw.
[[noreturn]] void unhandledPair(TPitTyp typ, const QString& what, int value)
{
    RaiseError(QStringLiteral("Błąd programisty: nie obłużony typ deklaracji (")
        + QString::number(int(typ)) + what + QString::number(value));
}

} // namespace

QString MissingEditorMessage(TPitTyp Typ, int Rok)
{
    QString form;
    switch (Typ) {
    case typPit4R:
        form = QStringLiteral("PIT-4");
        break;
    case typPit8AR:
        form = QStringLiteral("PIT-8A");
        break;
    case typPit11:
        form = QStringLiteral("PIT-11");
        break;
    case typPit40:
        form = QStringLiteral("PIT-40");
        break;
    case typPit2:
        form = QStringLiteral("PIT-2");
        break;
    case typPit8B:
        form = QStringLiteral("PIT-8B");
        break;
    case typPit12:
        form = QStringLiteral("PIT-12");
        break;
    }
    return QStringLiteral("Brak formularza deklaracji %1 dla roku %2.").arg(form).arg(Rok);
}

int WersjaFromVer(TPitTyp Typ, int Ver)
{
    struct Pair {
        TPitTyp typ;
        int ver;
        int wersja;
    };
    // Ver and Wersja run separately, so neither can stand for the other: typPit11 with Ver 26
    // gives Wersja 25, while typPit2 with Ver 5 gives 5.
    static constexpr Pair pairs[]
        = {{typPit4R, 7, 6}, {typPit4R, 8, 7}, {typPit4R, 9, 8}, {typPit8AR, 23, 6},
            {typPit8AR, 24, 7}, {typPit8AR, 25, 8}, {typPit11, 24, 23}, {typPit11, 25, 24},
            {typPit11, 26, 25}, {typPit40, 23, 22}, {typPit2, 5, 5}, {typPit2, 6, 6}};
    for (const Pair& p : pairs) {
        if (p.typ == Typ && p.ver == Ver)
            return p.wersja;
    }
    // typPit8B and typPit12 have no row, so they end here whatever the version.
    unhandledPair(Typ, QStringLiteral(") w wersji systemowej "), Ver);
}

TDeklaracjaPdfKind PdfKindFromWersja(TPitTyp Typ, int Wersja)
{
    struct Pair {
        TPitTyp typ;
        int wersja;
        TDeklaracjaPdfKind kind;
    };
    // The key is the variant, not the data version: typPit11 with Wersja 25 gives kind 27, whereas
    // its Ver 26 would match nothing. The kinds follow no order that could be calculated.
    static constexpr Pair pairs[]
        = {{typPit4R, 6, 11}, {typPit4R, 7, 21}, {typPit4R, 8, 26}, {typPit8AR, 6, 12},
            {typPit8AR, 7, 19}, {typPit8AR, 8, 25}, {typPit11, 23, 9}, {typPit11, 24, 20},
            {typPit11, 25, 27}, {typPit40, 22, 10}, {typPit2, 5, 18}, {typPit2, 6, 24}};
    for (const Pair& p : pairs) {
        if (p.typ == Typ && p.wersja == Wersja)
            return p.kind;
    }
    unhandledPair(Typ, QStringLiteral(") w wersji "), Wersja);
}
