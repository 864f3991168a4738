/*
 * Computes a PIT-8B from a person's bills, keeps its totals current and converts stored
 * declarations to a newer layout. The table of editions tells the shared code which position holds
 * which amount, so most year differences are data. CalculateDeclaration fills the payer, the
 * person and the rows, then calls RecalculateTotals, which also runs on its own after an edit.
 * Both of them and ConvertStored raise the shared busy flag while they write, and
 * RecalculateTotals does nothing while it is up.
 */
#include "declarations/pit8b/pit8bcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"

#include <QHash>
#include <QScopedValueRollback>
#include <initializer_list>

namespace {

// Each group of four is income, costs, dochód and advance, and the index in the first list is the
// contract type: in 2002 type 2 is {36, 0, 37, 38}, a row without costs. The numbers depend on one
// another: the attachment follows the last amount, and the signer's two positions and the date
// follow the attachment, as in 68, 69, 70, 71, 72. The order of the editions matters too, since
// the tag functions address them as 0 and 1.
constexpr Pit8BEdition Editions[] = {
    {"TfrmEditPIT8b_2002", 2002, 12, 72, 68, 69, false, "Przeliczanie Deklaracji PIT",
        {{{46, 47, 48, 49}, {32, 33, 34, 35}, {36, 0, 37, 38}, {39, 40, 41, 42}, {43, 0, 44, 45},
            {53, 54, 55, 56}, {57, 0, 58, 59}}},
        {50, 0, 51, 52}, {60, 61, 62, 63}},
    {"TfrmEditPIT8b_2003", 2003, 13, 74, 70, 71, true, "Przeliczanie Deklaracji PIT-8B",
        {{{48, 49, 50, 51}, {32, 33, 34, 35}, {36, 37, 38, 39}, {40, 41, 42, 43}, {44, 45, 46, 47},
            {56, 57, 58, 59}, {60, 0, 61, 62}}},
        {52, 53, 54, 55}, {63, 64, 65, 66}},
};

// A fraction, not a percentage: advances of 1000.00 give a fee of 3.00.
constexpr double TimelyPaymentRate = 0.003;

// Where a converted position comes from: the sum of the stored positions.
struct Mapped {
    // The braced lists live as long as the static tables that hold them; a Mapped built from a
    // temporary list would not keep its numbers.
    int to;
    std::initializer_list<int> from;
};

// The 2000 layout (Ver 10) to the 2001 one; 1 to 35 as they are.
const Mapped Version10[]
    = {{36, {37, 35}}, {37, {40}}, {38, {41}}, {39, {43, 38}}, {40, {46}}, {41, {47}}, {42, {48}},
        {43, {50, 42}}, {44, {53}}, {45, {54}}, {46, {56, 45}}, {47, {59}}, {48, {60}}, {49, {61}},
        {50, {63, 62}}, {51, {66}}, {52, {67}}, {53, {68}}, {54, {70, 69}}, {55, {73}}, {56, {74}},
        {57, {75}}, {58, {77, 76}}, {59, {80}}, {60, {34, 38, 41, 45, 48, 52, 56}},
        {61, {35, 42, 49, 53, 57, 61}}, {62, {36, 39, 43, 46, 50, 54, 58, 62}}, {63, {87}},
        {64, {88}}, {65, {89}}, {69, {95}}, {70, {96}}, {71, {97}}, {72, {98}}};

// The 2002 layout (Ver 12) to the 2003 one; 1 to 36 as they are.
const Mapped Version12[] = {{38, {37}}, {39, {38}}, {40, {39}}, {41, {40}}, {42, {41}}, {43, {42}},
    {44, {43}}, {46, {44}}, {47, {45}}, {48, {46}}, {49, {47}}, {50, {48}}, {51, {49}}, {52, {50}},
    {54, {51}}, {55, {52}}, {56, {53}}, {57, {54}}, {58, {55}}, {59, {56}}, {60, {57}}, {61, {58}},
    {62, {59}}, {63, {32, 36, 39, 43, 46, 50, 53, 57}}, {64, {33, 40, 47, 54}},
    {65, {34, 37, 41, 44, 48, 51, 55, 58}}, {66, {35, 38, 42, 45, 49, 52, 56, 59}}, {67, {66}}};

// An empty position or column counts as zero, so sums need no null checks.
sys::Currency amountOf(const db::Field& field)
{
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

QString text(const db::Dataset& set, const char* name)
{
    return set.fieldByName(QLatin1String(name)).asString();
}

} // namespace

// The reference points into the static table, so callers may keep it. RaiseError must not return,
// as there is no row to give back.
const Pit8BEdition& Pit8BEditionOf(int year)
{
    for (const Pit8BEdition& e : Editions)
        if (e.year == year)
            return e;
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}

int Pit8BCalculation::PositionTag(const Pit8BEdition& edition, int n)
{
    // In the 2002 edition 21 and 72 are dates, 32 to 68 amounts and the rest, such as 69, texts.
    if (n == 21 || n == edition.positionCount)
        return 20;
    if (n >= 32 && n <= edition.lastAmount)
        return 10;
    return 0;
}

// The leading :: reaches the global function; without it the name would find this member. The
// unary plus turns each lambda into a plain function pointer, giving both branches one type.
void Pit8BCalculation::AddPositionFields(db::Dataset& positions, const Pit8BEdition& edition)
{
    // The tag function has no state: the editions differ only by their last
    // date and amount, so each gets its own.
    ::AddPositionFields(
        positions, edition.positionCount,
        edition.year == 2002 ? +[](int n) { return PositionTag(Editions[0], n); }
                             : +[](int n) { return PositionTag(Editions[1], n); });
}

// Keeps a reference to the edition, which must therefore outlive the object; rows from
// Pit8BEditionOf do.
Pit8BCalculation::Pit8BCalculation(db::Dataset& positions, const Pit8BEdition& edition)
    : DeclarationCalculation(
        positions, edition.positionCount,
        edition.year == 2002 ? +[](int n) { return PositionTag(Editions[0], n); }
                             : +[](int n) { return PositionTag(Editions[1], n); })
    , edition_(edition)
{
}

sys::Currency Pit8BCalculation::amount(int n) const
{
    return amountOf(pos(n));
}

void Pit8BCalculation::fillPayer(int year, const QvFirmData& firm)
{
    pos(1).setAsString(firm.NIP);
    pos(4).setAsString(QString::number(year));
    pos(6).setAsString(firm.Rodzaj == 1 ? QStringLiteral("N") : QStringLiteral("T"));
    if (firm.Rodzaj == 1)
        pos(7).setAsString(firm.Nazwisko + QLatin1Char(' ') + firm.ImiePierwsze + QLatin1Char(' ')
            + (firm.DataUrodzenia.isValid()
                    ? firm.DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                    : QString()));
    else
        pos(7).setAsString(firm.NazwaPelna);
    // Only the 2003 edition can ask for the owner's address, and then for a Rodzaj other than 0,
    // whereas the name above depends on Rodzaj being 1.
    const std::array<QString, 10> address
        = PayerAddress(firm, edition_.ownerAddress && firm.Rodzaj != 0);
    for (size_t i = 0; i < address.size(); ++i)
        pos(8 + int(i)).setAsString(address[i]);
}

void Pit8BCalculation::fillPerson(db::Dataset& person)
{
    // Without a card, position 5 and positions 18 to 31 keep what they held.
    if (person.isEmpty())
        return;
    pos(5).setAsString(text(person, "USNazwa") + QStringLiteral(", ") + text(person, "USUlica")
        + QLatin1Char(' ') + text(person, "USDom") + QStringLiteral(", ")
        + text(person, "USKodPocztowy") + QLatin1Char(' ') + text(person, "USMiasto"));
    pos(18).setAsString(text(person, "NIP"));
    pos(19).setAsString(text(person, "Nazwisko"));
    pos(20).setAsString(text(person, "ImiePierwsze"));
    const db::Field& born = person.fieldByName(QStringLiteral("DataUrodzenia"));
    if (born.isNull())
        pos(21).clear();
    else
        pos(21).setAsDate(born.asDate());
    // Character 20 of the card's options: the residence address is the one
    // to use.
    const QString options = text(person, "OpcjePerson");
    // An options string shorter than 20 characters selects the first list of columns, as does a
    // "0" in that place.
    const bool residence = options.size() >= 20 && options.at(19) != QLatin1Char('0');
    static const char* const home[10] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
        "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
    static const char* const lived[10] = {"ZamieszKraj", "ZamieszWojewodztwo", "ZamieszPowiat",
        "ZamieszDzielnica", "ZamieszUlica", "ZamieszNumerDomu", "ZamieszNumerLokalu",
        "ZamieszMiejscowosc", "ZamieszKodPocztowy", "ZamieszPoczta"};
    for (int i = 0; i < 10; ++i)
        pos(22 + i).setAsString(text(person, residence ? lived[i] : home[i]));
}

void Pit8BCalculation::CalculateDeclaration(int year, db::Dataset& person, db::Dataset& contracts,
    db::Dataset& bills, const Pit8BContext& context)
{
    const ProgressEnd progressEnd(context.progress);
    // Stops the change signal from renewing the totals after each write. Leaving the method, also
    // by an error, restores the earlier value, so a caller that was already busy stays so.
    const QScopedValueRollback<bool> busy(busy_, true);

    if (context.firm)
        fillPayer(year, *context.firm);
    fillPerson(person);
    // The bills are added onto these positions, so a second calculation would double the amounts
    // without this reset.
    for (int n = 32; n <= edition_.lastAmount; ++n)
        pos(n).setAsCurrency(sys::Currency());
    for (int n = edition_.attachment + 1; n <= edition_.positionCount; ++n)
        pos(n).clear();

    const QHash<int, int> contractTypes = ContractTypes(contracts);
    if (!bills.isActive())
        bills.open();
    context.progress.Start(bills.recordCount());
    const auto add = [this](int n, const db::Field& field) {
        // Position 0 stands for a missing box, and its amount is dropped.
        if (n)
            pos(n).setAsCurrency(amount(n) + amountOf(field));
    };
    const auto field = [&bills](const char* name) -> const db::Field& {
        return bills.fieldByName(QLatin1String(name));
    };
    const bool y2002 = edition_.year == 2002;
    for (bills.first(); !bills.eof(); bills.next()) {
        const auto type = contractTypes.constFind(field("IdUmowy").asInteger());
        if (type == contractTypes.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        const int typ = type.value();
        // A bill of another type adds nothing but still counts as a progress step. The managerial
        // row has no type, so it stays at zero here.
        if (typ >= 0 && typ <= 6) {
            const Pit8BRow& row = edition_.typeRows[size_t(typ)];
            add(row.przychod, field("Przychod"));
            add(row.koszty, field("Koszty"));
            add(row.zaliczka, field("Podatek"));
            const int contributions = y2002 ? 66 : 67;
            add(contributions, field("KwotaEmerPrac"));
            add(contributions, field("KwotaRentPrac"));
            add(contributions, field("KwotaChroPrac"));
            if (y2002) {
                add(67, field("KwotaKCH"));
                add(68, field("KwotaOdliczonaKCH"));
            } else {
                add(68, field("SkladkaPobrana"));
                add(69, field("SkladkaOdliczona"));
                add(70, field("SkladkaOdliczona"));
            }
            // The dochód is derived anew from the sums so far, not added up: income 1000 and costs
            // 200 give 800. A row without a costs box takes the whole income.
            for (const Pit8BRow& r : edition_.typeRows)
                pos(r.dochod).setAsCurrency(
                    amount(r.przychod) - (r.koszty ? amount(r.koszty) : sys::Currency()));
        }
        context.progress.Step();
    }

    pos(edition_.attachment).setAsString(QStringLiteral("2"));
    pos(edition_.positionCount).setAsDate(context.today);
    const FirmOptions* options = context.options;
    // The first name goes here and the surname into the next position: 70 and 71 in 2002, 72 and
    // 73 in 2003. Without options both stay cleared.
    const int signer = edition_.attachment + 1;
    if (options && (options->cbxPityAll || options->cbxPit11All)) {
        pos(signer).setAsString(GetUserNamePart(context.userName, 1));
        pos(signer + 1).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(signer).setAsString(options->edtPit11Imie);
        pos(signer + 1).setAsString(options->edtPit11Nazwisko);
    }
    // RecalculateTotals returns at once while the flag is up, so it has to be lowered before the
    // call. The guard above still restores the earlier value at the end.
    busy_ = false;
    RecalculateTotals(options && options->chbTerminoweOplacaniePodatku);
}

void Pit8BCalculation::RecalculateTotals(bool timelyPayment)
{
    if (busy_ || !positions_.isEditing())
        return;
    // The writes below can signal a change that calls this method again; the flag makes that call
    // return.
    const QScopedValueRollback<bool> busy(busy_, true);
    sys::Currency przychod, koszty, dochod, zaliczka;
    const auto sum = [this](sys::Currency& total, int n) {
        if (n)
            total += amount(n);
    };
    // The total row is left out of the list, or it would be added to itself.
    std::vector<Pit8BRow> rows(edition_.typeRows.begin(), edition_.typeRows.end());
    rows.push_back(edition_.managerial);
    for (const Pit8BRow& row : rows) {
        sum(przychod, row.przychod);
        sum(koszty, row.koszty);
        sum(dochod, row.dochod);
        sum(zaliczka, row.zaliczka);
    }
    pos(edition_.total.przychod).setAsCurrency(przychod);
    pos(edition_.total.koszty).setAsCurrency(koszty);
    pos(edition_.total.dochod).setAsCurrency(dochod);
    pos(edition_.total.zaliczka).setAsCurrency(zaliczka);
    if (edition_.year != 2002)
        return;
    // 2002: 64 the fee, 65 the amount to pay.
    if (timelyPayment) {
        // Advances of 1240.00 give 3.72, rounded to a fee of 3.70, which leaves 1236.30 to pay.
        // The two minus signs turn the rounding direction for a half.
        const sys::Currency fee = sys::Currency::fromLongDouble(
            -RoundToDecimals(1, -zaliczka.toDouble() * TimelyPaymentRate));
        pos(64).setAsCurrency(fee);
        pos(65).setAsCurrency(zaliczka - fee);
    } else {
        pos(65).setAsCurrency(zaliczka);
    }
}

bool Pit8BCalculation::ConvertStored(
    db::Dataset& values, int ver, std::vector<PositionValue>& rows, int& newVer)
{
    int copied = 0;
    const Mapped* begin = nullptr;
    const Mapped* end = nullptr;
    // Version 10 is accepted by both editions, version 12 only by 2003. For other versions newVer,
    // rows and the record are left untouched.
    if (ver == 10) {
        copied = 35;
        begin = std::begin(Version10);
        end = std::end(Version10);
        newVer = 11;
    } else if (ver == 12 && edition_.year == 2003) {
        copied = 36;
        begin = std::begin(Version12);
        end = std::end(Version12);
        newVer = 13;
    } else {
        return false;
    }
    // Keeps the change signal from computing totals on a half-converted record.
    const QScopedValueRollback<bool> busy(busy_, true);
    QHash<int, QVariant> stored;
    if (!values.isActive())
        values.open();
    for (values.first(); !values.eof(); values.next()) {
        const db::Field& typ = values.fieldByName(QStringLiteral("Typ"));
        QVariant value;
        // A row without a type is read as text. Values that do not read are not stored, and if a
        // position number occurs twice the later row wins.
        if (ReadWartosc(typ.isNull() ? WartoscText : typ.asInteger(),
                values.fieldByName(QStringLiteral("Wartosc")).asString(), value))
            stored.insert(values.fieldByName(QStringLiteral("ID_Pola")).asInteger(), value);
    }
    // Unsaved edits in the record are discarded, because the conversion starts from a new record.
    if (positions_.isEditing())
        positions_.cancel();
    positions_.append();
    const auto set = [this](int n, const QVariant& value) {
        try {
            pos(n).setValue(value);
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    };
    // Leading positions have the same number in both layouts and are copied without the table.
    for (int n = 1; n <= copied; ++n)
        if (stored.contains(n))
            set(n, stored.value(n));
    for (const Mapped* m = begin; m != end; ++m) {
        // A single source is copied with its own type, so text and dates survive. If it is
        // missing, the target stays empty, while a sum is written even when it comes to zero.
        if (m->from.size() == 1) {
            if (stored.contains(*m->from.begin()))
                set(m->to, stored.value(*m->from.begin()));
            continue;
        }
        sys::Currency total;
        // For 2003, position 64 adds the four stored costs 33, 40, 47 and 54: values of 100, 50
        // and 25 with one missing give 175.
        for (int from : m->from)
            if (stored.contains(from))
                total += sys::Currency::fromDouble(stored.value(from).toDouble());
        set(m->to, QVariant::fromValue(total));
    }
    positions_.post();
    // Read after the post, so the caller receives the record's converted values.
    rows = Values();
    return true;
}
