/*
 * Prints the family and nursing benefits of a year on the common benefit card, in portrait and
 * without a note. The lines come straight from the monthly payroll rows, not from absences: for
 * each month the employee is looked up with positionInMonth, and each benefit amount found on his
 * row becomes a line.
 */
#include "reports/cards/repkartzasrodz.h"

#include "common/globvar.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

TfrmRepKartaZasRodz::TfrmRepKartaZasRodz(QObject* owner)
    : BenefitCard(QStringLiteral("KARTA WYPŁAT ZASIŁKÓW RODZINNYCH I PIELĘGNACYJNYCH"), false,
        {{"LpNr", "Lista wypłat\nNr", 12}, {"Data", "Lista wypłat\nData", 22},
            {"NrPoz", "Nr. Poz", 12}, {"Rodzaj", "Rodzaj zasiłku", 100},
            {"LbOsob", "Liczba osób", 18, true},
            {"ZasilekNetto", "Zasiłek (netto)\nzł. gr.", 26, true}},
        QString(), owner)
{
}

void TfrmRepKartaZasRodz::PreparePracownik()
{
    startCard();
    struct Kind {
        const char* amount;
        const char* name;
        const char* persons; // nullptr: no number of persons
    };
    // The order here is the order of the lines within a month. A further benefit needs just an
    // entry with its payroll field and its printed name.
    static const Kind kinds[] = {
        {"ZRodzinny", "Zasiłek rodzinny", "ZRodzinnyIlosc"},
        {"DodZUrodzenieDziecka", "Dodatek do z. r. z tyt. urodzenia dziecka", nullptr},
        {"DodZKsztalcenieRehabilita",
            "Dodatek do z. r. z tyt. kształcenia i rehabilitacji dziecka niepełnosprawnego",
            nullptr},
        {"DodZRozpoczecieRokuSzk", "Dodatek do z. r. z tyt. rozpoczęcia roku szkolnego", nullptr},
        {"DodZDzieckoPozaMiejscZam",
            "Dodatek do z. r. z tyt. podjęcia przez dziecko nauki w szkole poza miejscem "
            "zamieszkania",
            nullptr},
        {"ZPielegnacyjny", "Zasiłek pielęgnacyjny", "ZPielegnacyjnyIlosc"},
    };
    for (int month = 1; month <= 12; ++month) {
        // Also moves tblEtaty to his row of the month, which the amounts below are read from, so
        // it has to come first. At 0 there is no such row and the month is left out.
        const int position = positionInMonth(A_Rok, month);
        if (position == 0)
            continue;
        const QString date = listDate(A_Rok, month);
        for (const Kind& kind : kinds) {
            const double amount = reportkit::FieldAmount(tblEtaty, QLatin1String(kind.amount));
            // Zero and negative amounts get no line, so a month can pass without any.
            if (amount <= 0)
                continue;
            QString persons;
            if (kind.persons) {
                const double count = reportkit::FieldAmount(tblEtaty, QLatin1String(kind.persons));
                // A benefit can be paid with no count recorded; the column then stays blank
                // instead of showing 0.
                if (count > 0)
                    persons = QString::number(count);
            }
            addLine({{"LpNr", QString::number(month)}, {"Data", date},
                {"NrPoz", QString::number(position)}, {"Rodzaj", QString::fromUtf8(kind.name)},
                {"LbOsob", persons},
                {"ZasilekNetto", sys::formatFloat(amount, QStringLiteral("###,###,##0.00"))}});
        }
    }
    tblEtaty.close();
    mmtKartaZasilkowa.first();
}
