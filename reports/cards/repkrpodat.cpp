/*
 * Describes the tax card as a set of columns for the month grid and adds one figure of its own
 * below it. taxFrame supplies the columns, the constructor places the extra labels in the title
 * band, and afterFill writes the difference from the column totals.
 */
#include "reports/cards/repkrpodat.h"

#include "platform/report/elements.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

using reportkit::addText;

// Static because its result is an argument of the base constructor, when no object exists yet.
MonthGridCard::Frame TfrmRepKartaPodat::taxFrame()
{
    using S = QStringList;
    const auto column
        = [](const char* prefix, QStringList heading, const char* number, QStringList fields) {
              return Column{QLatin1String(prefix), std::move(heading), QLatin1String(number),
                  std::move(fields), Total::Unrounded};
          };
    Frame frame;
    frame.title = QStringLiteral("KARTA PODATKOWA");
    // afterFill addresses these columns by position, counted from 0, while the printed numbers
    // start at 1. Reordering them means changing both the indexes there and the formula "1-(2+3)"
    // in the label.
    frame.columns = {
        column("Dochod_", S{"Przychód"}, "1", S{"Przychod"}),
        column("Koszty_", S{"Koszty", "uzyskania"}, "2", S{"KosztyUzysku", "KosztyUzysku50%"}),
        column("SkladkaZUS_", S{"Składki ZUS", "pracownika"}, "3",
            S{"ZUSKwotaEmeryt_Pracownik", "ZUSKwotaRentowe_Pracownik", "ZUSKwotaChorob_Pracownik"}),
        column("Brutto_", S{"Dochód", "do opodat."}, "4", S{"Dochod", "-DodatDochod1"}),
        column("Ulga_", S{"Ulga"}, "5", S{"UlgaZaliczki", "DodatUlgaZaliczki1"}),
        column("PDOF_", S{"Zaliczki", "PDOF"}, "6", S{"Podatek"}),
        column("SkladkaKCH_", S{"Składka na ub.", "zdrowotne"}, "7", S{"KwotaKasyChorych"}),
    };
    frame.cumulativePrefix = QStringLiteral("Narast_");
    frame.cumulativeHeading = S{"Dochód", "narastająco"};
    frame.cumulativeNumber = QStringLiteral("8");
    frame.imprint = false;
    // The constructor writes two rows of 4.5 from extraTop(), 9 in all, so a third row would need
    // more than this.
    frame.extraHeight = 10;
    return frame;
}

TfrmRepKartaPodat::TfrmRepKartaPodat(QObject* owner)
    : MonthGridCard(taxFrame(), owner)
{
    report::Band& band = titleBand();
    const double top = extraTop();
    addText(
        band, QString(), QRectF(0, top, 45, 4.5), QStringLiteral("Dochód jako różnica"), 8, true);
    addText(band, QString(), QRectF(45, top, 25, 4.5), QStringLiteral("9 (1-(2+3))"), 8);
    addText(band, QString(), QRectF(0, top + 4.5, 80, 4.5),
        QStringLiteral("Przychód - (Koszty uzk + składka ZUS)"), 8);
    addText(band, QStringLiteral("qrlRoznica"), QRectF(80, top, 40, 4.5), QString(), 8, true)
        .alignment
        = Qt::AlignRight | Qt::AlignVCenter;
}

void TfrmRepKartaPodat::afterFill()
{
    // Income less costs and contributions, from the totals and not month by month: 50000 - (6855 +
    // 1335) = 41810.00.
    setCell(QStringLiteral("qrlRoznica"),
        sys::formatFloat(total(0) - (total(2) + total(1)), QStringLiteral("##,###,###0.00")));
}
