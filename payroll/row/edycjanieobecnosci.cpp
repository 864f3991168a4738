/*
 * Runs the editing of a single absence record, from opening it to posting or cancelling. Edycja
 * comes first, since it positions the table, puts the record into edit and takes the copy of the
 * option string that UstawReczne works on. Zatwierdz recalculates the benefit by day type unless
 * the amounts are manual, then posts within a transaction. Both Zatwierdz and Anuluj finish by
 * opening the list again at the same absence.
 */
#include "payroll/row/edycjanieobecnosci.h"

#include "common/globvar.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"

#include <initializer_list>
#include <utility>

namespace {

const QString Opcje = QStringLiteral("OpcjeNieObecnosci");

// Both ends of a range count, so a single type is written as a pair such as {6, 6}.
bool wsrod(int typ, std::initializer_list<std::pair<int, int>> zakresy)
{
    for (const auto& [od, do_] : zakresy)
        if (typ >= od && typ <= do_)
            return true;
    return false;
}

bool chorobowa(int typ)
{
    return wsrod(typ, {{1, 2}, {6, 6}, {12, 16}, {18, 19}, {28, 29}, {32, 36}, {38, 42}, {46, 46}});
}

// A position beyond the end is ignored, so the string is never lengthened.
void ustaw(QString& opcje, int pozycja, QChar znak)
{
    if (pozycja < opcje.size())
        opcje[pozycja] = znak;
}

} // namespace

EdycjaNieobecnosci::EdycjaNieobecnosci(PayrollRowCalc& calc)
    : calc_(calc)
{
}

// The result is the manual mark at position 9. False also comes back when the id is not found, and
// then nothing has been put into edit.
bool EdycjaNieobecnosci::Edycja(int id)
{
    db::TableDataset& w = calc_.tblWyjatki1();
    if (!w.locate(QStringLiteral("ID"), id))
        return false;
    miesiacPrzed_ = w.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger();
    rokPrzed_ = w.fieldByName(QStringLiteral("RokRozliczenia")).asInteger();
    w.edit();
    edytuje_ = true;
    db::Field& opcje = w.fieldByName(Opcje);
    // A string shorter than 250 is replaced as a whole by 255 zeros, so the positions used later
    // exist.
    if (opcje.asString().size() < 250)
        opcje.setAsString(QString(255, QLatin1Char('0')));
    kopia_ = opcje.asString();
    return kopia_.size() > 9 && kopia_.at(9) == QLatin1Char('1');
}

void EdycjaNieobecnosci::UstawReczne(bool reczne)
{
    ustaw(kopia_, 0, QLatin1Char('1'));
    ustaw(kopia_, 1, QLatin1Char('0'));
    ustaw(kopia_, 9, reczne ? QLatin1Char('1') : QLatin1Char('0'));
    calc_.tblWyjatki1().fieldByName(Opcje).setAsString(kopia_);
}

// The groups do not overlap, so at most one calculation runs. Type 17, for instance, falls in the
// gap between the sickness ranges 12-16 and 18-19 and reaches the second branch. A type in no
// group, such as 3, calculates nothing.
void EdycjaNieobecnosci::przelicz(int typDnia)
{
    if (chorobowa(typDnia))
        calc_.CalcPodstawaChorobowa();
    else if (typDnia == 5 || typDnia == 17)
        calc_.CalcZasilekWychowawczy();
    else if (typDnia >= 23 && typDnia <= 25)
        calc_.CalcZasilekWyrownawczy();
    else if (typDnia == 26 || (typDnia >= 43 && typDnia <= 45))
        calc_.CalcZasilekMacierzynski();
    else if (typDnia == 27)
        calc_.CalcZasilekOpiekunczy();
    else if (typDnia == 30 || typDnia == 31)
        calc_.CalcSwiadczenieRehabilitacyjne();
    else if (typDnia == 47)
        calc_.CalcPodwyzszenieZasilku();
    else if (typDnia == 21)
        calc_.MarkNieobecnoscRozliczona();
}

void EdycjaNieobecnosci::Zatwierdz(bool reczne)
{
    db::TableDataset& w = calc_.tblWyjatki1();
    // Kept for finding the absence in the list once the record is posted.
    const int id = w.fieldByName(QStringLiteral("ID")).asInteger();
    {
        db::Transaction transakcja(*w.session());
        // Automatic amounts start from zero before the calculation, while manual ones stay as
        // entered.
        if (!reczne)
            for (const char* pole : {"KwotaSwiadczenia", "KwotaObSw", "SredniaKwota"})
                w.fieldByName(QLatin1String(pole)).setAsInteger(0);
        QString opcje = w.fieldByName(Opcje).asString();
        ustaw(opcje, 0, QLatin1Char('0'));
        if (miesiacPrzed_ != A_Miesiac || rokPrzed_ != A_Rok)
            ustaw(opcje, 2, QLatin1Char('1'));
        w.fieldByName(Opcje).setAsString(opcje);
        if (!reczne) {
            // The steps read the absence from the list: it stands on the same one.
            db::QueryDataset& lista = calc_.tblWyjatki();
            // Opened only when closed, then moved to the edited absence before the calculation
            // reads it.
            if (!lista.isActive())
                calc_.OtworzWyjatki();
            lista.locate(QStringLiteral("ID"), id);
            przelicz(w.fieldByName(QStringLiteral("TypDnia")).asInteger());
        }
        UstawReczne(reczne);
        w.post();
        transakcja.commit();
    }
    edytuje_ = false;
    pokazListe(id);
}

void EdycjaNieobecnosci::Anuluj()
{
    db::TableDataset& w = calc_.tblWyjatki1();
    const int id = w.fieldByName(QStringLiteral("ID")).asInteger();
    // The record may no longer be in edit, in which case only the list is refreshed.
    if (w.isEditing())
        w.cancel();
    edytuje_ = false;
    pokazListe(id);
}

void EdycjaNieobecnosci::pokazListe(int id)
{
    // Opening comes before the search, because the position has to be set on the newly opened
    // list.
    calc_.OtworzWyjatki();
    calc_.tblWyjatki().locate(QStringLiteral("ID"), id);
}
