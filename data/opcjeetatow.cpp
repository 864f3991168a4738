/*
 * Translates the characters of a payroll row's option string to and from enums, check-box states
 * and item definitions. OpcjeEtatowReader only reads, from its own copy, while PayrollRowOptions
 * changes the working copy OpcjeRobocze. Both read a position past the end as '0', so short
 * strings need no special case in the callers. The additions' flags and the locks go through loops
 * over shared offsets, with matching tests for showing and storing. Many flags are inverted, '0'
 * meaning yes, so check the polarity before touching a comparison.
 */
#include "data/opcjeetatow.h"

#include "common/firmoptions.h"
#include "platform/db/dataset.h"

#include <QScopedValueRollback>
#include <exception>

namespace {

constexpr QChar Zero = QLatin1Char('0');
constexpr QChar One = QLatin1Char('1');

// First offsets of the four per-addition groups: addition i sits at base + i.
constexpr int SkladnikBase = 49;
// Additions count from 1, so each base is one less than its group's first position: this group
// fills 60..69, right after addition 10 of the previous one at 59 + 0.
constexpr int KchBase = 59;
constexpr int UrlopBase = 69;
constexpr int WynChBase = 79;
// How the monthly rate was prorated.
constexpr int ProporcjaOffset = 170;
// Indexed by the integer value of ProporcjaZwolnienia, so the order here and in the enum must stay
// the same; reordering either changes what stored rows mean.
constexpr QChar ProporcjaZnaki[] = {Zero, One, QLatin1Char('2')};

} // namespace

// Yields only two of the three values; Brak never comes from the firm options.
ProporcjaZwolnienia ProporcjaOpcji(const FirmOptions& opcje)
{
    return opcje.rdbZwoln1_30 ? ProporcjaZwolnienia::Jedna30 : ProporcjaZwolnienia::DniPracy;
}

QString NazwaProporcji(ProporcjaZwolnienia proporcja)
{
    switch (proporcja) {
    case ProporcjaZwolnienia::DniPracy:
        return QStringLiteral("Proporcjonalne do dni pracy");
    case ProporcjaZwolnienia::Jedna30:
        return QStringLiteral("Proporcjonalne do 1/30 za dzień pracy");
    case ProporcjaZwolnienia::Brak:
        break;
    }
    return {};
}

// With a fresh string the last two boxes show checked and all the others unchecked, because only
// those two have checkedWhenZero set.
const std::array<Blokada, 24> BlokadyEtatu = {{
    {100, false, "chbPlacaZasadnicza", "dbePlacaZasadnicza", nullptr},
    {101, false, "chbPlacaPodstawowa", "dbePlacaPodstaw", nullptr},
    {102, false, "chbChorobowe", "dbeChorobowe", nullptr},
    {103, false, "chbSredniaZaUr", "dbeSredniaUrl", nullptr},
    {104, false, "chbEkwiwal", "dbeEkwiwal", nullptr},
    {105, false, "chbKosztyUzk50", "dbeKoszty50", nullptr},
    {20, false, "chbPodatek", "dbePodatek", nullptr},
    {107, false, "chbPrzelwey", "dbePrzelew", nullptr},
    {108, false, "chbPotrChorobowe", "dbePotracenieChorob", nullptr},
    {110, false, "chbDodPrzelwey", "dbeDodatPrzelPierw", nullptr},
    {112, false, "chbZPrzelwey", "dbeZPrzelew", nullptr},
    {114, false, "cbxPotrUrlopowe", "dbePotrUrlop", nullptr},
    {109, false, "chbPrzelewWyn", nullptr, nullptr},
    {111, false, "chbDodPrzelewWyn", nullptr, nullptr},
    {113, false, "chbZPrzelewWyn", nullptr, nullptr},
    {120, false, "chbNocne", "dbeNocne", nullptr},
    {121, false, "chbNadliczb50", "dbeNadliczbowe50", nullptr},
    {122, false, "chbNadliczb100", "dbeNadliczbowe100", nullptr},
    {140, false, "chbZasilekChorobowy", "dbezailekIlosc", "dbePotraceniaZChorob"},
    {141, false, "chbZasilekOpiekunczy", "dbePotraceniaOpiek", nullptr},
    {142, false, "chbZasilekMacierzynski", "dbePotraceniaMacierz", nullptr},
    {143, false, "chbZasilekWyrownawczy", "dbePotraceniaWyrownawczy", nullptr},
    {159, true, "cbxKCHDowysZaliczki", nullptr, nullptr},
    {164, true, "cbxWypSwUrlopzListy", nullptr, nullptr},
}};

OpcjeEtatowReader::OpcjeEtatowReader(const QString& opcjeEtatow)
    : opcje_(opcjeEtatow)
{
}

QChar OpcjeEtatowReader::at(int offset) const
{
    return offset >= 0 && offset < opcje_.size() ? opcje_.at(offset) : Zero;
}

bool OpcjeEtatowReader::PelnaSkladkaZdrowotna() const
{
    // The length test comes on top of the bounds check in at(): a string of 180 characters with
    // '1' at 159 still gives false.
    return opcje_.size() >= 200 && at(159) == One;
}

bool OpcjeEtatowReader::DoUrlopu(int i) const
{
    // The range check keeps the offset inside its group: i = 0 would read 69, addition 10's health
    // flag, and i = 11 would read 80, addition 1's sickness-pay flag.
    return i >= 1 && i <= 10 && at(UrlopBase + i) == Zero;
}

bool OpcjeEtatowReader::DodatekListyDodatkowejPozaPodatkiem() const
{
    return at(91) == One;
}

ProporcjaZwolnienia OpcjeEtatowReader::Proporcja() const
{
    const QChar znak = at(ProporcjaOffset);
    if (znak == ProporcjaZnaki[int(ProporcjaZwolnienia::Jedna30)])
        return ProporcjaZwolnienia::Jedna30;
    if (znak == ProporcjaZnaki[int(ProporcjaZwolnienia::Brak)])
        return ProporcjaZwolnienia::Brak;
    return ProporcjaZwolnienia::DniPracy;
}

QString PayrollRowOptions::Fresh()
{
    return QString(Length, Zero);
}

bool PayrollRowOptions::Load(const QString& opcjeEtatow)
{
    // A longer value is kept whole, not cut to Length.
    if (opcjeEtatow.size() < Length) {
        OpcjeRobocze = Fresh();
        return true;
    }
    OpcjeRobocze = opcjeEtatow;
    return false;
}

QChar PayrollRowOptions::at(int offset) const
{
    return offset < OpcjeRobocze.size() ? OpcjeRobocze.at(offset) : Zero;
}

// The offset must lie in 0..254, since padding stops at Length. With a copy of 100 characters,
// writing offset 170 first appends 155 zeros and then replaces one of them.
void PayrollRowOptions::put(int offset, QChar value)
{
    // A copy taken over from a field of 251..254 characters is completed with
    // the fresh string's characters; what it holds stays.
    if (OpcjeRobocze.size() <= offset)
        OpcjeRobocze += QString(Length - OpcjeRobocze.size(), Zero);
    OpcjeRobocze[offset] = value;
}

void PayrollRowOptions::SetOpcjeSkladnikow(db::Dataset& definitions)
{
    const QString keys = QStringLiteral("TypDanych;NumerNaLiscie");
    try {
        for (int i = 1; i <= 10; ++i) {
            if (!definitions.locate(keys, {QStringLiteral("D"), QString::number(i)},
                    db::LocateOption::CaseInsensitive)) {
                // The '0' written as the kind is none of N, Z, P and O; ShowOpcjeSkladnikow shows
                // it as both ZUS and PDOF checked.
                for (int base : {SkladnikBase, KchBase, UrlopBase, WynChBase})
                    put(base + i, Zero);
                continue;
            }
            // All five fields are looked up before the first put, so a lookup that throws leaves
            // this addition's four characters as they were.
            const db::Field& zus = definitions.fieldByName(QStringLiteral("ZUS"));
            const db::Field& pdof = definitions.fieldByName(QStringLiteral("PDOF"));
            const db::Field& noKch = definitions.fieldByName(QStringLiteral("NoKCH"));
            const db::Field& urlop = definitions.fieldByName(QStringLiteral("Urlop"));
            const db::Field& wynChor = definitions.fieldByName(QStringLiteral("WynChor"));
            // N stands for neither, Z for ZUS alone, P for PDOF alone and O for both.
            QChar kind = QLatin1Char('N');
            if (zus.asBoolean() && pdof.asBoolean())
                kind = QLatin1Char('O');
            else if (zus.asBoolean())
                kind = QLatin1Char('Z');
            else if (pdof.asBoolean())
                kind = QLatin1Char('P');
            put(SkladnikBase + i, kind);
            // NoKCH is captioned "Podlega ub. zdrowotnemu" in the item editor:
            // true means the addition does enter the health base.
            put(KchBase + i, noKch.asBoolean() ? Zero : One);
            // An empty Urlop or WynChor counts as yes and gives '0'; only an explicit false gives
            // '1'. The two lines apply the same rule, written in opposite ways.
            put(UrlopBase + i, urlop.isNull() || urlop.asBoolean() ? Zero : One);
            put(WynChBase + i, !wynChor.isNull() && !wynChor.asBoolean() ? One : Zero);
        }
    } catch (const std::exception&) {
        // A definition table that cannot be read ends the loop; the positions
        // written so far stay, as the row is usable with them.
    }
}

void PayrollRowOptions::ShowOpcjeSkladnikow(OpcjeSkladnikow& boxes) const
{
    for (int i = 1; i <= 10; ++i) {
        DodatekOpcje& box = boxes[size_t(i - 1)];
        const QChar kind = at(SkladnikBase + i);
        // Each box tests for the letters that exclude it, which is why '0' checks both.
        box.ZUS = kind != QLatin1Char('N') && kind != QLatin1Char('P');
        box.PDOF = kind != QLatin1Char('N') && kind != QLatin1Char('Z');
        const std::pair<int, bool DodatekOpcje::*> flags[] = {
            {KchBase, &DodatekOpcje::WKCH},
            {UrlopBase, &DodatekOpcje::Urlop},
            {WynChBase, &DodatekOpcje::WynCh},
        };
        for (const auto& [base, flag] : flags) {
            const QChar c = at(base + i);
            if (c == Zero)
                box.*flag = true;
            else if (c == One)
                box.*flag = false;
        }
    }
}

// Writes all forty positions, so showing and storing can change characters without changing boxes:
// a '0' kind shows both boxes checked and comes back as 'O'.
void PayrollRowOptions::StoreOpcjeSkladnikow(const OpcjeSkladnikow& boxes)
{
    for (int i = 1; i <= 10; ++i) {
        const DodatekOpcje& box = boxes[size_t(i - 1)];
        QChar kind = QLatin1Char('N');
        if (box.ZUS && box.PDOF)
            kind = QLatin1Char('O');
        else if (box.ZUS)
            kind = QLatin1Char('Z');
        else if (box.PDOF)
            kind = QLatin1Char('P');
        put(SkladnikBase + i, kind);
        put(KchBase + i, box.WKCH ? Zero : One);
        put(UrlopBase + i, box.Urlop ? Zero : One);
        put(WynChBase + i, box.WynCh ? Zero : One);
    }
}

void PayrollRowOptions::LoadBlokady(
    const QString& opcjeEtatow, const std::function<void(const Blokada&, bool)>& show)
{
    // The limit is lower than in Load: 251 characters are enough here, and a shorter field leaves
    // the working copy in place.
    if (opcjeEtatow.size() > 250)
        OpcjeRobocze = opcjeEtatow;
    // Restores the earlier value on every way out. Without the flag, a click handler set off by
    // show could store boxes not yet loaded over the string.
    const QScopedValueRollback<bool> loading(loadingBlokady_, true);
    try {
        // A character other than '0' and '1' shows the box unchecked for both kinds of entry.
        for (const Blokada& b : BlokadyEtatu)
            show(b, b.checkedWhenZero ? at(b.offset) == Zero : at(b.offset) == One);
    } catch (const std::exception&) {
        // A box that cannot be shown ends the loading; the string is unchanged
        // and the boxes shown so far keep their state.
    }
}

void PayrollRowOptions::StoreBlokady(const std::function<bool(const Blokada&)>& checked)
{
    if (loadingBlokady_)
        return;
    try {
        for (const Blokada& b : BlokadyEtatu) {
            const bool on = checked(b);
            // Inverts the state for checkedWhenZero entries: a checked box gives '1' at 100 but
            // '0' at 159.
            put(b.offset, on != b.checkedWhenZero ? One : Zero);
        }
    } catch (const std::exception&) {
        // A box that cannot be read ends the storing; the positions written
        // so far stay, as each is a complete flag of its own.
    }
}

void PayrollRowOptions::UstawProporcje(ProporcjaZwolnienia proporcja)
{
    // Uses the same table as OpcjeEtatowReader::Proporcja, so the value written reads back
    // unchanged.
    put(ProporcjaOffset, ProporcjaZnaki[int(proporcja)]);
}
