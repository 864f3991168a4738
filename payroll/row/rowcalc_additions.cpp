#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "hr/card/seniority.h"
#include "hr/personrecord.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"

#include <algorithm>
#include <exception>

namespace {

// The row's ten additions and ten deductions, spelt as literals, which the
// row's look-ups find quickest.
const QString& dodatek(int i)
{
    static const QString pola[] = {QStringLiteral("DodatDodatek1"), QStringLiteral("DodatDodatek2"),
        QStringLiteral("DodatDodatek3"), QStringLiteral("DodatDodatek4"),
        QStringLiteral("DodatDodatek5"), QStringLiteral("DodatDodatek6"),
        QStringLiteral("DodatDodatek7"), QStringLiteral("DodatDodatek8"),
        QStringLiteral("DodatDodatek9"), QStringLiteral("DodatDodatek10")};
    return pola[i - 1];
}

const QString& potracenie(int i)
{
    static const QString pola[]
        = {QStringLiteral("DodatPotracenie1"), QStringLiteral("DodatPotracenie2"),
            QStringLiteral("DodatPotracenie3"), QStringLiteral("DodatPotracenie4"),
            QStringLiteral("DodatPotracenie5"), QStringLiteral("DodatPotracenie6"),
            QStringLiteral("DodatPotracenie7"), QStringLiteral("DodatPotracenie8"),
            QStringLiteral("DodatPotracenie9"), QStringLiteral("DodatPotracenie10")};
    return pola[i - 1];
}

// A flag of addition i in an option string, as the sums of additions read
// it: '0' counts, '1' does not, and any other character (or a string too
// short to hold it) repeats the flag of the addition before.
bool flagaSkladnika(const QString& opcje, int offset, bool poprzednia)
{
    if (offset >= opcje.size())
        return poprzednia;
    const QChar c = opcje.at(offset);
    if (c == QLatin1Char('0'))
        return true;
    if (c == QLatin1Char('1'))
        return false;
    return poprzednia;
}

} // namespace

void PayrollRowCalc::krokPodzielDodatki()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    sys::Currency dodatki;
    sys::Currency doZUS;
    sys::Currency doPodatku;
    sys::Currency pozaZusPdof;
    long double suma = 0;
    long double pozaKCH = 0;
    long double pozaChorobowa = 0;
    long double doChorobowej = 0;
    long double doKCH = 0;
    for (int i = 1; i <= 10; ++i) {
        const DodatekOpcje& o = Skladniki[static_cast<size_t>(i - 1)];
        const sys::Currency a = e.fieldByName(dodatek(i)).asCurrency();
        const long double A = a.toLongDouble();
        suma += A;
        if (o.ZUS && o.PDOF)
            dodatki += a;
        else if (o.ZUS)
            doZUS += a;
        else if (o.PDOF)
            doPodatku += a;
        else
            pozaZusPdof += a;
        // An addition outside both ZUS and tax enters the health base only
        // through its own box, so a checked box takes it off the amounts kept
        // out of that base.
        if (!o.ZUS && !o.PDOF) {
            if (o.WKCH)
                pozaKCH -= A;
        } else if (!o.WKCH) {
            pozaKCH += A;
        }
        if (o.ZUS && !o.WynCh)
            pozaChorobowa += A;
        if (!o.ZUS && o.WynCh)
            doChorobowej += A;
        if (o.ZUS && !o.PDOF && o.WKCH)
            doKCH += A;
    }
    poleWiersza("Dodatki").setAsCurrency(dodatki);
    poleWiersza("DodatekDoZUS").setAsCurrency(doZUS);
    poleWiersza("DodatekDoPodatku").setAsCurrency(doPodatku);
    poleWiersza("DodatekPozaZusPdof").setAsCurrency(pozaZusPdof);
    Sumy.SumaDodatkow = suma;
    Sumy.DodatkiPozaKCH = pozaKCH;
    Sumy.DodatkiPozaChorobowa = pozaChorobowa;
    Sumy.DodatkiDoChorobowej = doChorobowej;
    Sumy.DodatkiDoKCH = doKCH;
}

QString PayrollRowCalc::PodgladZaliczkiSwiadczenia() const
{
    const db::Field& swiadczenie = poleWiersza("SwiadczenieUrlop");
    if (swiadczenie.isNull())
        return {};
    return sys::formatFloat(
               swiadczenie.asFloat() * StopaPodatku / 100, QStringLiteral("######0.00"))
        + QStringLiteral(" zł");
}

sys::Currency PayrollRowCalc::SumaPotracenWiersza() const
{
    sys::Currency suma;
    for (int i = 1; i <= 10; ++i)
        suma += tblEtaty_->fieldByName(potracenie(i)).asCurrency();
    return suma;
}

void PayrollRowCalc::SumaPotracen()
{
    db::Dataset& e = *tblEtaty_;
    if (!e.isEditing())
        e.edit();
    const sys::Currency suma = SumaPotracenWiersza();
    // The calculated field last: a change of a stored field recalculates
    // the row's calculated fields.
    poleWiersza("Potracenia2").setAsCurrency(suma);
    poleWiersza("SUmaPotracen").setAsCurrency(suma);
}

sys::Currency PayrollRowCalc::SumaSkladnikow(bool aStaly, bool aUrlop, int aTryb, bool aWynCh)
{
    Opcje.StoreOpcjeSkladnikow(Skladniki);
    if (aTryb < 1 || aTryb > 5)
        return {};
    const bool zHistorii = aTryb >= 2 && aTryb <= 4;
    db::Dataset& zrodlo = zHistorii ? static_cast<db::Dataset&>(tblEtatyByPerson()) : *tblEtaty_;
    if (zrodlo.isEmpty())
        return {};
    const QString opcje = zHistorii ? zrodlo.fieldByName(QStringLiteral("OpcjeEtatow")).asString()
                                    : Opcje.OpcjeRobocze;
    bool urlop = false;
    bool wynCh = false;
    sys::Currency suma;
    for (int i = 1; i <= 10; ++i) {
        urlop = flagaSkladnika(opcje, 69 + i, urlop);
        wynCh = flagaSkladnika(opcje, 79 + i, wynCh);
        const bool staly = DodatkiPotracenia[i][1].Staly;
        bool liczy = false;
        switch (aTryb) {
        case 1:
            liczy = staly == aStaly && Skladniki[static_cast<size_t>(i - 1)].Urlop == aUrlop;
            break;
        case 2:
            liczy = staly == aStaly && urlop == aUrlop;
            break;
        case 3:
            liczy = staly == aStaly && urlop == aUrlop && wynCh == aWynCh;
            break;
        default:
            liczy = urlop == aUrlop;
            break;
        }
        if (liczy)
            suma += zrodlo.fieldByName(dodatek(i)).asCurrency();
    }
    return suma;
}

void PayrollRowCalc::CopyDodatkiStale()
{
    ustawPracownika();
    if (!PracownikZnaleziony)
        return;
    db::Dataset& e = *tblEtaty_;
    const db::Dataset& karta = kartaWiersza();
    if (!e.isEditing())
        e.edit();
    for (int i = 1; i <= 10; ++i) {
        const TDodatkiPotracenia& pozycja = DodatkiPotracenia[i][1];
        if (pozycja.Stazowy) {
            // Without a balance date there is no seniority to count from: the
            // row keeps the amount it has.
            if (!karta.fieldByName(QStringLiteral("DataBilansuOtwarcia")).isNull())
                e.fieldByName(dodatek(i)).setAsCurrency(dodatekStazowy());
        } else if (pozycja.Staly) {
            e.fieldByName(dodatek(i))
                .setAsCurrency(karta.fieldByName(QStringLiteral("Dodat_%1").arg(i)).asCurrency());
        }
    }
}

void PayrollRowCalc::CopyPotraceniaStale()
{
    ustawPracownika();
    if (!PracownikZnaleziony)
        return;
    db::Dataset& e = *tblEtaty_;
    const db::Dataset& karta = kartaWiersza();
    if (!e.isEditing())
        e.edit();
    for (int i = 1; i <= 10; ++i)
        if (DodatkiPotracenia[i][2].Staly)
            e.fieldByName(potracenie(i))
                .setAsCurrency(karta.fieldByName(QStringLiteral("Potr_%1").arg(i)).asCurrency());
    // The deductions taken from the pay follow their items also where no
    // editor watches the fields (a recalculation without a window).
    SumaPotracen();
}

sys::Currency PayrollRowCalc::dodatekStazowy()
{
    const db::Dataset& karta = kartaWiersza();
    const auto pole = [&karta](const char* nazwa) -> const db::Field& {
        return karta.fieldByName(QLatin1String(nazwa));
    };
    const QString opcje = pole("OpcjePerson").asString();
    const bool lacznie = OpcjePersonAt(opcje, seniority::OptJoined) == QLatin1Char('1');

    // The years outside the firm count on their own terms unless the two
    // periods are joined. A failure there leaves that part out and the rest
    // of the allowance is still paid; the report says why it is lower.
    sys::Currency poza;
    if (!lacznie) {
        try {
            poza = czescStazowa(OpcjePersonAt(opcje, seniority::OptBaseOutside),
                pole("StazPrzedIlMies").asInteger() / 12, pole("StazPrzedIlProc").asFloat(),
                pole("StazMaxProc_Poza").asFloat(), pole("StazPrzedKwota").asFloat());
        } catch (const std::exception& blad) {
            AddBlad(0, QString::fromUtf8(blad.what()));
        }
    }
    const int miesiace
        = SeniorityMonths(pole("DataBilansuOtwarcia").asDate(), pole("StazPoIlMies").asInteger(),
            pole("StazPrzedIlMies").asInteger(), lacznie, A_Rok, A_Miesiac);
    return poza
        + czescStazowa(OpcjePersonAt(opcje, seniority::OptBaseFirm), miesiace / 12,
            pole("StazPoIlProc").asFloat(), pole("StazMaxProc").asFloat(),
            pole("StazPoKwota").asFloat());
}

sys::Currency PayrollRowCalc::czescStazowa(
    QChar opcja, int lata, double procentZaRok, double maxProcent, double kwotaInna)
{
    // A balance date after the working month gives no seniority rather than
    // a negative allowance.
    const long double procent
        = std::min<long double>(static_cast<long double>(procentZaRok) * std::max(lata, 0),
            static_cast<long double>(maxProcent));
    long double podstawa = kwotaInna;
    switch (SeniorityBaseOf(opcja)) {
    case SeniorityBase::Minimum:
        podstawa = najnizszeWynagrodzenie();
        break;
    case SeniorityBase::Basic:
        podstawa = poleWiersza("PlacaPodstawowa").asFloat();
        break;
    case SeniorityBase::Other:
        break;
    }
    return sys::Currency::fromLongDouble(
        RoundToDecimals(2, static_cast<double>(procent * podstawa / 100)));
}

double PayrollRowCalc::najnizszeWynagrodzenie()
{
    // Not MinimalneWynagrodzenie: the allowance takes the wage of the working
    // month as the catalogue's view shows it, the last of the working year's
    // rows dated before the month's 28th. A wage set from the middle of the
    // month counts for that month here, and a year without a row of its own
    // has none here rather than the year before's.
    db::Dataset& wynagrodzenia = *DM1->tblWynagrodzenia;
    wynagrodzenia.last();
    if (wynagrodzenia.isEmpty()) {
        AddBladFmt(bledy::BrakNajnizszegoWynagrodzenia);
        return 0;
    }
    return wynagrodzenia.fieldByName(QStringLiteral("Kwota")).asFloat();
}

void PayrollRowCalc::PobierzUlgeZaliczki()
{
    db::Dataset& e = *tblEtaty_;
    const db::Field& rodzaj = poleWiersza("RodzajPracownika");
    db::Dataset& koszty = *DM1->tblKosztyUzysku;
    // Another kind's relief would be wrong money: without the kind's own
    // cost set nothing is loaded.
    if (rodzaj.isNull() || !koszty.locate(QStringLiteral("Id"), rodzaj.asInteger())) {
        AddBladFmt(bledy::BrakKosztowISkladek);
        return;
    }
    if (!e.isEditing())
        e.edit();
    poleWiersza("UlgaZaliczki")
        .setAsCurrency(koszty.fieldByName(QStringLiteral("UlgaZaliczki")).asCurrency());
}
