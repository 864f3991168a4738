/*
 * Works out the allowances and absence benefits of a payroll row and writes them into the row
 * dataset tblEtaty_. The monthly allowances first call ZasilekWMocy, which selects one kind of
 * benefit in the shared table DM1->tblZasilki, and then read the amounts from the row that table
 * stands on. The absence benefits share rozliczZasilek, which completes the absence in
 * tblWyjatki1_ and carries its amount over to the row. przygotujWyjatki creates tblWyjatki1_ and
 * so has to run before any of the absence methods.
 */
#include "payroll/row/payrollrowcalc.h"
#include "payroll/rules/allowances.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"

#include <exception>

namespace {

// Reads one option flag by its position, counted from 0. Past the end it gives a null character,
// which equals neither '0' nor '1', so a short option string fails both comparisons. The offset
// must not be negative.
QChar znak(const QString& opcje, int offset)
{
    return offset < opcje.size() ? opcje.at(offset) : QChar();
}

// The absence's option string marks it settled: long enough and '1' first.
bool rozliczona(const db::Dataset& wyjatki)
{
    const QString opcje = wyjatki.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
    return opcje.size() > 250 && opcje.at(0) == QLatin1Char('1');
}

// The last month of the absence's averaging period as "MARZEC/04"; a
// display text, so a record it cannot be told of shows nothing.
QString ostatniMiesiacSredniej(const db::Dataset& wyjatki)
{
    try {
        // A null month count is handed on as nullopt, so the rule can tell it from a stored 0.
        const db::Field& liczba = wyjatki.fieldByName(QStringLiteral("SrLiczbaMiesiecy"));
        const QDate ostatni
            = OstatniMiesiacSredniej(wyjatki.fieldByName(QStringLiteral("SrOdRok")).asInteger(),
                wyjatki.fieldByName(QStringLiteral("SrOdMiesiac")).asInteger(),
                liczba.isNull() ? std::nullopt : std::optional<int>(liczba.asInteger()),
                wyjatki.fieldByName(QStringLiteral("TimeIn")).asDateTime().date(),
                CurrentFirmOptions.rdbSredniaZ12Mth);
        return ostatni.isValid() ? MiesiacRokSredniej(ostatni.year(), ostatni.month()) : QString();
    } catch (const std::exception&) {
        return {};
    }
}

// Reads the row on which tblZasilki currently stands, so ZasilekWMocy has to be called for the
// wanted kind first. An empty table gives 0.
sys::Currency kwotaZasilku(const char* kolumna)
{
    return DM1->tblZasilki->isEmpty()
        ? sys::Currency()
        : DM1->tblZasilki->fieldByName(QLatin1String(kolumna)).asCurrency();
}

} // namespace

// ---- absence datasets ----

void PayrollRowCalc::przygotujWyjatki()
{
    using db::FieldDef;
    using db::FieldType;
    db::QueryDataset& w = *tblWyjatki_;
    w.addField(FieldDef::data(QStringLiteral("TypDnia"), FieldType::SmallInt)).onGetText
        = [](const db::Field& pole, bool) -> QString {
        // A cell with no type, a data module that does not exist and a lookup that throws all end
        // in a blank text, so drawing a grid is not interrupted.
        if (pole.isNull() || !DM1)
            return {};
        try {
            return DM1->tblNieobecnosci
                ->lookup(
                    QStringLiteral("Typ_Nieobecnosci"), {pole.asInteger()}, QStringLiteral("Nazwa"))
                .toString();
        } catch (const std::exception&) {
            return {};
        }
    };
    w.addField(FieldDef::calculated(QStringLiteral("Rozliczona"), FieldType::Boolean)).onGetText
        = [](const db::Field& pole, bool) {
              return pole.asBoolean() ? QStringLiteral("Tak") : QStringLiteral("Nie");
          };
    db::Field& mesRoz
        = w.addField(FieldDef::calculated(QStringLiteral("MesRoz"), FieldType::Integer));
    mesRoz.setDisplayLabel(QStringLiteral("Miesiąc"));
    // The text comes from MiesiacRozLicz, not from the value of MesRoz itself. The range check
    // keeps a month such as 0 or 13 from being used as an index into MonthNames.
    mesRoz.onGetText = [](const db::Field& pole, bool) -> QString {
        db::Dataset& d = pole.dataset();
        if (d.isEmpty())
            return {};
        const int miesiac = d.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger();
        return miesiac >= 1 && miesiac <= 12 ? MonthNames[miesiac] : QString();
    };
    w.addField(FieldDef::calculated(QStringLiteral("srDoMiesiac"), FieldType::Integer)).onGetText
        = [](const db::Field& pole, bool) { return ostatniMiesiacSredniej(pole.dataset()); };
    w.onCalcFields = [](db::Dataset& d) {
        d.fieldByName(QStringLiteral("Rozliczona")).setAsBoolean(rozliczona(d));
    };

    // The table is only configured here. Its folder and opening wait for tblWyjatki1(), which
    // reads FirmDbPath at that moment.
    tblWyjatki1_ = std::make_unique<db::TableDataset>(QStringLiteral("tblWyjatki1"));
    db::TableDataset& w1 = *tblWyjatki1_;
    w1.setSession(&session_);
    w1.setTableName(QStringLiteral("F0011Y&D"));
    w1.setIndexName(QStringLiteral("idxIDPracownikaTimeIn"));
    w1.addField(FieldDef::data(QStringLiteral("SrOdMiesiac"), FieldType::Integer)).onGetText
        = [](const db::Field& pole, bool) {
              const db::Dataset& d = pole.dataset();
              return MiesiacRokSredniej(
                  d.fieldByName(QStringLiteral("SrOdRok")).asInteger(), pole.asInteger());
          };
    w1.addField(FieldDef::calculated(QStringLiteral("srDoMiesiac"), FieldType::Integer)).onGetText
        = [](const db::Field& pole, bool) { return ostatniMiesiacSredniej(pole.dataset()); };
    // The 0 is a filler value: the displayed text is made by ostatniMiesiacSredniej from other
    // fields of the record.
    w1.onCalcFields
        = [](db::Dataset& d) { d.fieldByName(QStringLiteral("srDoMiesiac")).setAsInteger(0); };
}

// Opens the table when needed and narrows it to the employee of the current row. Further calls for
// the same employee leave the range alone.
db::TableDataset& PayrollRowCalc::tblWyjatki1()
{
    db::TableDataset& w = *tblWyjatki1_;
    if (!w.isActive()) {
        w.setFolder(FirmDbPath);
        w.open();
        // Forgets the employee of the earlier range, so the comparison below sets the range again
        // on a table that was closed and reopened.
        pracownikWyjatki1_ = -1;
    }
    const int pracownik = poleWiersza("Pracownik").asInteger();
    if (pracownik != pracownikWyjatki1_) {
        w.setRange({pracownik}, {pracownik});
        pracownikWyjatki1_ = pracownik;
    }
    return w;
}

// ---- allowances of the working month ----

bool PayrollRowCalc::ZasilekWMocy(quint8 rodzaj)
{
    // Must be set before the refresh or opening below, or the table would still be filtered for
    // the previous kind. The table is shared: a later call for another kind replaces the
    // selection, so the amounts have to be read before that.
    TypZasilkuFilter = rodzaj;
    db::TableDataset& zasilki = *DM1->tblZasilki;
    // The kind's filter is rebuilt when the table opens or is refreshed.
    if (zasilki.isActive()) {
        zasilki.refresh();
    } else {
        zasilki.setFolder(DictionaryDbPath);
        zasilki.open();
    }
    // The working month is represented by its first day, May 2004 by 1 May.
    // PrzygotujDodatkiRodzinne relies on the result before it copies any rates.
    return UstawZasilekWMocy(zasilki, QDate(A_Rok, A_Miesiac, 1));
}

// Multiplies the stored count by KWOTA of the selected row: a count of 2 and 144.00 give 288.00.
// An empty benefit table makes the field 0.
void PayrollRowCalc::PrzepiszZasilekPielegnacyjny()
{
    ZasilekWMocy(static_cast<quint8>(RodzajZasilku::Pielegnacyjny));
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    poleWiersza("ZPielegnacyjny")
        .setAsCurrency(poleWiersza("ZPielegnacyjnyIlosc").asInteger() * kwotaZasilku("KWOTA"));
}

// Both counts have to be filled in and not negative. A 0 passes, so no spouse and 2 children is a
// complete entry.
bool PayrollRowCalc::IloscOsobRodzinnegoPodana() const
{
    for (const char* nazwa : {"ZRodzinnyMalzonekIlosc", "ZRodzinnyDzieciIlosc"}) {
        const db::Field& ilosc = tblEtaty_->fieldByName(QLatin1String(nazwa));
        if (ilosc.isNull() || ilosc.asInteger() < 0)
            return false;
    }
    return true;
}

// The counts are checked before the row is put into edit state, so a missing count shows the
// message and leaves the row untouched.
void PayrollRowCalc::CalcZasilekRodzinny()
{
    ZasilekWMocy(static_cast<quint8>(RodzajZasilku::Rodzinny));
    if (!IloscOsobRodzinnegoPodana()) {
        Komunikat(RodzajKomunikatu::Informacja,
            QStringLiteral("Nie została podana ilość osób, na które przypada wypłata "
                           "zasiłku lub\rpodana ilośc równa jest 0"));
        return;
    }
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    poleWiersza("ZRodzinny")
        .setAsCurrency(ZasilekRodzinny(poleWiersza("ZRodzinnyDzieciIlosc").asInteger(),
            poleWiersza("ZRodzinnyMalzonekIlosc").asInteger(), kwotaZasilku("KWOTA"),
            kwotaZasilku("KWOTA_2"), kwotaZasilku("KWOTA_3")));
}

// Builds a memory table of one record, with a rate and a count field for each entry of
// DodatkiRodzinne. The counts start out empty; the rates stay empty too when no benefit row is in
// force.
void PayrollRowCalc::PrzygotujDodatkiRodzinne()
{
    auto m = std::make_unique<db::MemoryDataset>(QStringLiteral("mmdDodatkiRodz"));
    for (const ::DodatekRodzinny& d : DodatkiRodzinne) {
        m->addField(db::FieldDef::data(QLatin1String(d.stawka), db::FieldType::Money));
        m->addField(db::FieldDef::data(QLatin1String(d.ilosc), db::FieldType::Integer));
    }
    m->open();
    const bool jest = ZasilekWMocy(static_cast<quint8>(RodzajZasilku::Rodzinny));
    m->append();
    if (jest)
        for (const ::DodatekRodzinny& d : DodatkiRodzinne)
            m->fieldByName(QLatin1String(d.stawka))
                .setValue(DM1->tblZasilki->fieldByName(QLatin1String(d.stawka)).value());
    m->post();
    // Stored last, so an exception on the way leaves the previous table in place. References
    // obtained earlier from mmdDodatkiRodz() are invalid from here on.
    mmdDodatkiRodz_ = std::move(m);
}

// The rates are copied when the table is first asked for and then kept. After a change of the
// working month they stay as they were until PrzygotujDodatkiRodzinne is run again.
db::Dataset& PayrollRowCalc::mmdDodatkiRodz()
{
    if (!mmdDodatkiRodz_)
        PrzygotujDodatkiRodzinne();
    return *mmdDodatkiRodz_;
}

// Writes count times rate into the row field of the supplement at position nr: 2 at 90.00 give
// 180.00. An empty count ends the call before the tax step, while an empty rate keeps the row's
// amount and still runs it.
void PayrollRowCalc::ObliczDodatekRodzinny(int nr)
{
    const ::DodatekRodzinny& d = DodatkiRodzinne.at(static_cast<size_t>(nr));
    db::Dataset& m = mmdDodatkiRodz();
    const db::Field& ilosc = m.fieldByName(QLatin1String(d.ilosc));
    if (ilosc.isNull())
        return;
    const db::Field& stawka = m.fieldByName(QLatin1String(d.stawka));
    if (!stawka.isNull()) {
        db::Dataset& e = *tblEtaty_;
        if (!e.isEditing())
            e.edit();
        poleWiersza(d.pole).setAsCurrency(ilosc.asInteger() * stawka.asCurrency());
    }
    CalcZasilkiPodatek();
}

// ---- benefits of one absence ----

void PayrollRowCalc::rozliczZasilek(
    const char* pole, bool dodaj, const std::function<void(db::Dataset&)>& kwota)
{
    // The dates come from tblWyjatki_ and the results go to tblWyjatki1_, so both must stand on
    // the same absence. tblWyjatki1_ is used directly, not through tblWyjatki1(), and therefore
    // has to be open already.
    db::Dataset& w = *tblWyjatki_;
    db::Dataset& w1 = *tblWyjatki1_;
    if (!w1.isEditing())
        w1.edit();
    const QDate od = w.fieldByName(QStringLiteral("TimeIn")).asDateTime().date();
    const QDate doDnia = w.fieldByName(QStringLiteral("TimeOut")).asDateTime().date();
    // Both end days count: 5 to 9 March are 4 days apart and give 5.
    w1.fieldByName(QStringLiteral("DniNieObIlosc")).setAsInteger(od.daysTo(doDnia) + 1);
    db::Field& rok = w1.fieldByName(QStringLiteral("RokRozliczenia"));
    if (rok.isNull())
        rok.setAsInteger(A_Rok);
    db::Field& miesiac = w1.fieldByName(QStringLiteral("MiesiacRozLicz"));
    if (miesiac.isNull())
        miesiac.setAsInteger(A_Miesiac);
    // Runs after the day count is stored, because the child-care amount is computed from it, and
    // before KwotaSwiadczenia is read below. Without a callback the amount already stored in the
    // absence is used.
    if (kwota)
        kwota(w1);

    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    db::Field& wiersz = poleWiersza(pole);
    const sys::Currency swiadczenie
        = w1.fieldByName(QStringLiteral("KwotaSwiadczenia")).asCurrency();
    // With 200.00 in the row and a benefit of 150.00, adding gives 350.00 and replacing gives
    // 150.00. Adding starts from the row's present value, so each call adds the amount once more.
    wiersz.setAsCurrency(dodaj ? wiersz.asCurrency() + swiadczenie : swiadczenie);

    db::Field& opcje = w1.fieldByName(QStringLiteral("OpcjeNieObecnosci"));
    QString tekst = opcje.asString();
    // A string of fewer than three characters has no such position and is left as it is. Both
    // datasets remain in edit state; posting them is left to the caller.
    if (tekst.size() > 2) {
        tekst[2] = QLatin1Char('0');
        opcje.setAsString(tekst);
    }
}

// Replaces the row's amount instead of adding to it. A return inside the callback skips just the
// calculation: rozliczZasilek then still books the KwotaSwiadczenia already stored in the absence.
void PayrollRowCalc::CalcZasilekWychowawczy()
{
    rozliczZasilek("ZWychowawczy", false, [this](db::Dataset& w1) {
        ustawPracownika();
        if (!PracownikZnaleziony)
            return;
        // The amounts of the last child-care row in force on the absence's
        // first day.
        const QDate od = tblWyjatki_->fieldByName(QStringLiteral("TimeIn")).asDateTime().date();
        ZasilekWMocy(static_cast<quint8>(RodzajZasilku::Wychowawczy));
        db::TableDataset& zasilki = *DM1->tblZasilki;
        sys::Currency k1;
        sys::Currency k2;
        // The last matching row in table order wins, which relies on the rows being sorted by
        // DataOd. With rows from 1 January and 1 June, an absence starting on 10 April takes the
        // January amounts. With no match both amounts stay 0.
        for (zasilki.first(); !zasilki.eof(); zasilki.next()) {
            if (zasilki.fieldByName(QStringLiteral("DataOd")).asDate() > od)
                continue;
            k1 = zasilki.fieldByName(QStringLiteral("KWOTA")).asCurrency();
            k2 = zasilki.fieldByName(QStringLiteral("KWOTA_2")).asCurrency();
        }
        const QString opcje = kartaWiersza().fieldByName(QStringLiteral("OpcjePerson")).asString();
        // The flag at position 10 lets the amount be calculated at all; the one at 11 chooses
        // KWOTA_2 over KWOTA.
        if (znak(opcje, 10) != QLatin1Char('1'))
            return;
        const sys::Currency podstawa = znak(opcje, 11) == QLatin1Char('1') ? k2 : k1;
        w1.fieldByName(QStringLiteral("KwotaSwiadczenia"))
            .setAsCurrency(
                KwotaWychowawczego(w1.fieldByName(QStringLiteral("DniNieObIlosc")).asInteger(),
                    DniMiesiacaZasilku(A_Rok, A_Miesiac), podstawa));
    });
}

// Has no calculation of its own: the amount stored in the absence is added to the row, as in the
// other methods that pass no callback.
void PayrollRowCalc::CalcZasilekWyrownawczy()
{
    rozliczZasilek("ZWyrownawczy", true);
}

void PayrollRowCalc::CalcZasilekOpiekunczy()
{
    rozliczZasilek("ZOpiekunczy", true);
}

void PayrollRowCalc::CalcZasilekMacierzynski()
{
    rozliczZasilek("ZMacierzynski", true);
}

// The calculation needs exactly '0' at position 9. An option string of nine characters or fewer
// has no such flag, so its stored amount is kept as well. ZWyplata has to be up to date before the
// call.
void PayrollRowCalc::CalcPodwyzszenieZasilku()
{
    rozliczZasilek("ZDochod", true, [this](db::Dataset& w1) {
        // Amounts entered by hand in the sickness-pay calculator stay.
        if (znak(w1.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString(), 9)
            != QLatin1Char('0'))
            return;
        w1.fieldByName(QStringLiteral("KwotaSwiadczenia"))
            .setAsCurrency(PodwyzszenieZasilku(poleWiersza("ZWyplata").asCurrency()));
    });
}

void PayrollRowCalc::CalcSwiadczenieRehabilitacyjne()
{
    rozliczZasilek("ZSwiadRehab", true);
}
