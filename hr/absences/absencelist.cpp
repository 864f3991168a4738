/*
 * Reads absences stored as dated parts, plans how an absence is cut up or changed, and writes the
 * plan back. The planning methods of AbsenceBook work on values in memory and ask the user through
 * a callback; ApplyAbsencePlan alone turns a plan into deletes, updates and inserts, in one
 * transaction. Parts of one absence share GrupaWyjatku, while DateStart ties together the groups
 * cut from one illness. RebuildAbsenceView goes the other way and folds the parts of a group into
 * one row for display.
 */
#include "hr/absences/absencelist.h"

#include "calendar/personcalendar.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "hr/absences/editnieobecnosc.h"
#include "platform/db/engine.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"

#include <algorithm>

namespace {

const QString AbsenceTable = QStringLiteral("F0011Y&D");
// Length of the option string, one character for each flag. Both builders of default options fill
// it whole and columnsOf cuts longer text to it.
constexpr int OptionsLength = 255;

// The columns the bookkeeping reads and writes, ID aside.
const QStringList WrittenColumns{QStringLiteral("IDPracownika"), QStringLiteral("TimeIn"),
    QStringLiteral("TimeOut"), QStringLiteral("TypDnia"), QStringLiteral("TypNb"),
    QStringLiteral("OpisWyjatku"), QStringLiteral("MiesiacRozLicz"),
    QStringLiteral("RokRozliczenia"), QStringLiteral("OpcjeNieObecnosci"), QStringLiteral("KodRSA"),
    QStringLiteral("DataDostZw"), QStringLiteral("KodChor"), QStringLiteral("SrOdMiesiac"),
    QStringLiteral("SrOdRok"), QStringLiteral("SrLiczbaMiesiecy"), QStringLiteral("GrupaWyjatku"),
    QStringLiteral("DateStart")};

// A column the dataset lacks reads the same as one holding null.
QVariant nullable(const db::Field* field)
{
    return !field || field->isNull() ? QVariant() : field->value();
}

QVariant dateOrNull(const db::Field* field)
{
    return !field || field->isNull() ? QVariant() : QVariant(field->asDate());
}

// Gives a day as midnight of that day; an invalid date becomes null, so it is not stored as some
// made-up moment.
QVariant stamp(const QDate& day)
{
    return day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
}

// The keys must match WrittenColumns one for one, because ApplyAbsencePlan builds its statement
// parameters from that list. Texts are cut here to 50, 255, 3 and 1 characters. ID is left out and
// added by the caller for updates only.
QVariantMap columnsOf(const AbsencePart& p)
{
    return {{QStringLiteral("IDPracownika"), p.IDPracownika},
        {QStringLiteral("TimeIn"), stamp(p.TimeIn)}, {QStringLiteral("TimeOut"), stamp(p.TimeOut)},
        {QStringLiteral("TypDnia"), p.TypDnia}, {QStringLiteral("TypNb"), p.TypNb},
        {QStringLiteral("OpisWyjatku"), p.OpisWyjatku.left(50)},
        {QStringLiteral("MiesiacRozLicz"), p.MiesiacRozLicz},
        {QStringLiteral("RokRozliczenia"), p.RokRozliczenia},
        {QStringLiteral("OpcjeNieObecnosci"), p.OpcjeNieObecnosci.left(OptionsLength)},
        {QStringLiteral("KodRSA"), p.KodRSA.isNull() ? QVariant() : p.KodRSA.toString().left(3)},
        {QStringLiteral("DataDostZw"), p.DataDostZw},
        {QStringLiteral("KodChor"), p.KodChor.isNull() ? QVariant() : p.KodChor.toString().left(1)},
        {QStringLiteral("SrOdMiesiac"), p.SrOdMiesiac}, {QStringLiteral("SrOdRok"), p.SrOdRok},
        {QStringLiteral("SrLiczbaMiesiecy"), p.SrLiczbaMiesiecy},
        {QStringLiteral("GrupaWyjatku"), p.GrupaWyjatku},
        {QStringLiteral("DateStart"), p.DateStart}};
}

// Adds up whole parts clipped to the year, without looking for overlaps: a day covered by two sick
// parts counts twice. Callers therefore leave the absence being planned out of the list.
int sickDaysOf(const std::vector<AbsencePart>& parts, int year)
{
    int days = 0;
    for (const AbsencePart& part : parts)
        if (IsSickCategory(part.TypDnia))
            days += part.daysIn(year);
    return days;
}

// An absence without a group number is a group of one and matches by ID alone. The person is not
// compared.
bool sameGroup(const AbsencePart& part, const AbsencePart& grouped)
{
    if (grouped.GrupaWyjatku.isNull())
        return part.ID == grouped.ID;
    return !part.GrupaWyjatku.isNull() && part.GrupaWyjatku.toInt() == grouped.GrupaWyjatku.toInt();
}

// Text that is not a whole number gives the fallback: " 33 " yields 33, an empty field the
// fallback. Zero and negative numbers pass through as typed.
int optionNumber(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The parts that `where` selects, in key order.
std::vector<AbsencePart> selectParts(db::Session& session, const QString& firmFolder,
    const QString& where, const QVariantMap& params)
{
    db::QueryDataset query(QStringLiteral("qryNieobecnosci"));
    query.setSession(&session);
    query.setFolder(firmFolder);
    // Key order matters beyond display: EditAbsence treats the first part of a group it meets as
    // the head that survives or carries the unpaid day.
    query.setSql({QStringLiteral("SELECT * FROM \"%1\"").arg(AbsenceTable),
        QStringLiteral("WHERE %1").arg(where), QStringLiteral("ORDER BY ID")});
    for (auto it = params.begin(); it != params.end(); ++it)
        query.paramByName(it.key()).value = it.value();
    query.open();
    std::vector<AbsencePart> parts;
    for (query.first(); !query.eof(); query.next())
        parts.push_back(ReadAbsencePart(query));
    return parts;
}

} // namespace

// Counts both end days, so 3 to 5 March is 3. The clipping works on copies and leaves the part's
// own dates alone; missing dates, or a part wholly outside the year, give 0.
int AbsencePart::daysIn(int year) const
{
    QDate in = TimeIn;
    QDate out = TimeOut;
    if (!in.isValid() || !out.isValid() || !ClipToWorkingYear(in, out, year))
        return 0;
    return int(in.daysTo(out)) + 1;
}

// Sets the fourth flag and leaves the rest at zero, unlike the browser's default, which has none
// set.
QString CardAbsenceOptions()
{
    return QStringLiteral("0001").leftJustified(OptionsLength, QLatin1Char('0'));
}

QString BrowserAbsenceOptions()
{
    return QString(OptionsLength, QLatin1Char('0'));
}

// Category 22, which splitUnpaidFirstDay gives to the first day, is in the list, so that day still
// uses up the sick-pay limit.
bool IsSickCategory(int typDnia)
{
    static const QList<int> sick{1, 2, 12, 13, 14, 16, 22};
    return sick.contains(typDnia);
}

// The kind is tested before the options, so category 20 gives "b.d." even when its options are
// damaged. For the settled kinds the flag means still to be calculated, hence a set flag shows "N"
// and a cleared one "T"; options too short to hold the flag show "błąd".
QString SettledMark(int typDnia, const QVariant& options)
{
    const bool settledKind = typDnia == 1 || typDnia == 2 || typDnia == 5 || typDnia == 6
        || (typDnia >= 12 && typDnia <= 19) || typDnia == 21 || (typDnia >= 23 && typDnia <= 47);
    if (!settledKind)
        return QStringLiteral("b.d.");
    const QString text = options.isNull() ? QString() : options.toString();
    if (text.size() < absencerules::optToCalculate)
        return QStringLiteral("błąd");
    return absencerules::option(text, absencerules::optToCalculate) ? QStringLiteral("N")
                                                                    : QStringLiteral("T");
}

// ---- reasons ----

AbsenceReasons AbsenceReasons::load(db::Session& session, const QString& dictionaryFolder)
{
    db::QueryDataset query(QStringLiteral("qryPrzyczyny"));
    query.setSession(&session);
    query.setFolder(dictionaryFolder);
    // The order decides which entry wins when several share a code or type, since byCode and
    // firstCodeOfType take the first match.
    query.setSql({QStringLiteral("SELECT Typ_Nieobecnosci, Type, KodRSA, NazwaEdycyjna, Visible "
                                 "FROM \"d0009Y&D\" ORDER BY Typ_Nieobecnosci, Id")});
    query.open();
    AbsenceReasons result;
    for (query.first(); !query.eof(); query.next())
        result.reasons.push_back({query.fieldByName(QStringLiteral("Typ_Nieobecnosci")).asInteger(),
            query.fieldByName(QStringLiteral("Type")).asInteger(),
            nullable(&query.fieldByName(QStringLiteral("KodRSA"))),
            query.fieldByName(QStringLiteral("NazwaEdycyjna")).asString(),
            query.fieldByName(QStringLiteral("Visible")).asInteger() == 1});
    return result;
}

// The pointer leads into the reasons vector and holds only until that vector changes. Null means
// the code is unknown.
const AbsenceReasons::Reason* AbsenceReasons::byCode(int code) const
{
    const auto it = std::find_if(
        reasons.begin(), reasons.end(), [code](const Reason& r) { return r.code == code; });
    return it == reasons.end() ? nullptr : &*it;
}

// An unknown code is returned as its own type, so callers always get a category number.
int AbsenceReasons::typeOf(int code) const
{
    const Reason* reason = byCode(code);
    return reason ? reason->type : code;
}

// Searches by type, where codeOf searches by code. The first entry of the type settles the answer:
// if its KodRSA is null, later entries are not tried.
QVariant AbsenceReasons::firstCodeOfType(int type) const
{
    for (const Reason& r : reasons)
        if (r.type == type)
            return r.KodRSA;
    return {};
}

QVariant AbsenceReasons::codeOf(int code) const
{
    const Reason* reason = byCode(code);
    return reason ? reason->KodRSA : QVariant();
}

// Hidden entries are passed over, not treated as the end of the search, so a visible entry with
// the same code is still found.
QString AbsenceReasons::shownName(int code) const
{
    for (const Reason& r : reasons)
        if (r.code == code && r.visible)
            return r.NazwaEdycyjna;
    return {};
}

AbsenceRules AbsenceRules::from(const FirmOptions& options, int year, bool over50)
{
    AbsenceRules rules;
    rules.year = year;
    rules.sickPayLimit = over50 ? 14 : optionNumber(options.edtIloscDniDoZCh, 30);
    // The over-50 limit is fixed at 14 and ignores the firm's setting; otherwise the setting
    // applies, or 30 when it is not a number.
    rules.fullBenefitAtOnce = options.cbxZCH100Odrazu;
    rules.fullBenefitAfter = optionNumber(options.edtIloscDniDoZ100, 90);
    return rules;
}

QString SickPayLimitQuestion(int limit)
{
    return QStringLiteral("Nieobecność spowodowana chorobą przekroczyła %1.\rWynagrodzenie "
                          "chorobowe powinno zostać zmienione na %2 % zasiłek chorobowy.\r\r"
                          "Podzielić nieobecność na wynagrodzenie chorobowe i zasiłek ?")
        .arg(sys::countOf(
            limit, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")))
        .arg(80);
}

QString FullBenefitQuestion(int threshold)
{
    return QStringLiteral("Nieobecność spowodowana chorobą przekroczyła ")
        + QString::number(threshold)
        + QStringLiteral("dni.\rZasiłek 80 % powinien zostać zmieniony na 100 %\rPodzielić "
                         "nieobecność na 80% i 100% zasiłek chorobowy ?");
}

// ---- the book ----

AbsenceBook::AbsenceBook(Origin origin, const AbsenceReasons& reasons, bool keepDeliveryDate)
    : origin_(origin)
    , reasons_(reasons)
    , keepDeliveryDate_(keepDeliveryDate)
{
}

// Keeps a settlement month and year that are already usable: a part starting in March but settled
// in month 4 stays in April. A missing month or one outside 1 to 12, and a missing year or one up
// to 1900, come from TimeIn, which must be valid. Both flags are set each time, whatever the part
// had before.
void AbsenceBook::SettlementDefaults(AbsencePart& part)
{
    const int month = part.MiesiacRozLicz.isNull() ? 0 : part.MiesiacRozLicz.toInt();
    if (month < 1 || month > 12)
        part.MiesiacRozLicz = part.TimeIn.month();
    if (part.RokRozliczenia.isNull() || part.RokRozliczenia.toInt() <= 1900)
        part.RokRozliczenia = part.TimeIn.year();
    absencerules::setOption(part.OpcjeNieObecnosci, absencerules::optBound, true);
    absencerules::setOption(part.OpcjeNieObecnosci, absencerules::optToCalculate, true);
}

// Builds a new part beside current without taking over its ID, so ApplyAbsencePlan inserts it as a
// new record. Options start from the default of the origin, and the settlement month and year stay
// empty for SettlementDefaults to fill from the new dates. A card without keepDeliveryDate_ drops
// the delivery date.
AbsencePart AbsenceBook::AppendAbsencePart(const AbsencePart& current, int category, int reason,
    const QDate& first, const QDate& last, const QVariant& group, const QString& description,
    const QVariant& illnessStart, const QVariant& deliveryDate) const
{
    AbsencePart part;
    part.IDPracownika = current.IDPracownika;
    part.GrupaWyjatku = group;
    part.TimeIn = first;
    part.TimeOut = last;
    part.OpcjeNieObecnosci
        = origin_ == Origin::Card ? CardAbsenceOptions() : BrowserAbsenceOptions();
    part.OpisWyjatku = description;
    part.TypDnia = category;
    part.TypNb = reason;
    part.SrOdMiesiac = current.SrOdMiesiac;
    part.SrOdRok = current.SrOdRok;
    if (origin_ == Origin::Card)
        part.SrLiczbaMiesiecy = current.SrLiczbaMiesiecy;
    part.KodRSA = reasons_.codeOf(category);
    part.DateStart = illnessStart;
    if (origin_ == Origin::Browser || keepDeliveryDate_)
        part.DataDostZw = deliveryDate;
    return part;
}

// Cuts at each month end: 28 January to 3 March in a common year gives 28 to 31 January, 1 to 28
// February and 1 to 3 March. The first piece keeps the ID and any valid settlement month of the
// part passed in; the later ones are new. A part with missing dates comes back as one piece.
std::vector<AbsencePart> AbsenceBook::SplitByMonth(AbsencePart part) const
{
    std::vector<AbsencePart> parts;
    const QDate last = part.TimeOut;
    // The year is compared too, so January of one year to January of the next is still cut.
    // Requiring TimeIn before last keeps a reversed range from being cut without end.
    while (part.TimeIn.isValid() && last.isValid() && part.TimeIn < last
        && (part.TimeIn.month() != last.month() || part.TimeIn.year() != last.year())) {
        const QDate monthEnd(part.TimeIn.year(), part.TimeIn.month(), part.TimeIn.daysInMonth());
        part.TimeOut = monthEnd;
        SettlementDefaults(part);
        // The next piece copies from this one, so it has to be built before the move below empties
        // it.
        AbsencePart next = AppendAbsencePart(part, part.TypDnia, part.TypNb, monthEnd.addDays(1),
            last, part.GrupaWyjatku, part.OpisWyjatku, part.DateStart, part.DataDostZw);
        parts.push_back(std::move(part));
        part = std::move(next);
    }
    SettlementDefaults(part);
    parts.push_back(std::move(part));
    return parts;
}

// Category and reason get the same number, and KodRSA follows from the type; all three must change
// together.
void AbsenceBook::setCategory(AbsencePart& part, int category) const
{
    part.TypDnia = category;
    part.TypNb = category;
    part.KodRSA = reasons_.firstCodeOfType(category);
}

// Turns the first day into category 22 when the option asks for it, the absence starts on 1
// October 2003 or later, lasts under 7 days and has no such day yet. For 3 to 5 March, the 3rd
// goes into before and p shrinks to the 4th and 5th. A one-day absence is converted in place and
// before stays empty, so callers must go by the result, not by the list.
bool AbsenceBook::splitUnpaidFirstDay(AbsencePart& p, std::vector<AbsencePart>& before,
    const std::vector<AbsencePart>& others, int days, const QVariant& group) const
{
    using namespace absencerules;
    // Looks for a category 22 part of the same person starting the same day, so that planning
    // again does not split off a second one.
    const bool splitBefore = std::any_of(others.begin(), others.end(), [&p](const auto& o) {
        return o.TypDnia == 22 && o.IDPracownika == p.IDPracownika && o.TimeIn == p.TimeIn;
    });
    if (!option(p.OpcjeNieObecnosci, optFirstDayUnpaid) || p.TimeIn < QDate(2003, 10, 1)
        || splitBefore || days >= 7)
        return false;
    QString options = p.OpcjeNieObecnosci;
    for (int position : {optBound, optToCalculate, optFirstDayChosen, optNoFirstDayRule})
        setOption(options, position, true);
    // Cleared in both resulting parts, so a later pass over either finds nothing more to split.
    setOption(options, optFirstDayUnpaid, false);
    if (p.TimeIn < p.TimeOut) {
        const QDate day = p.TimeIn;
        AbsencePart first = AppendAbsencePart(
            p, 22, 22, day, day, group, p.OpisWyjatku, QVariant(day), p.DataDostZw);
        // Replaces the origin's default options that AppendAbsencePart filled in, so both parts
        // carry the same flags.
        first.OpcjeNieObecnosci = options;
        first.KodRSA = reasons_.firstCodeOfType(22);
        // Bound (position 1) to the month of its day: without the month no
        // payroll row would ever take it.
        SettlementDefaults(first);
        p.TimeIn = day.addDays(1);
        p.OpcjeNieObecnosci = options;
        SettlementDefaults(p);
        before.push_back(std::move(first));
    } else {
        setCategory(p, 22);
        p.OpcjeNieObecnosci = options;
    }
    return true;
}

// Plans in a fixed order: unpaid first day, cut at the sick-pay limit, cut at the full-benefit
// threshold, then month ends within each piece. p is always the piece still to be dealt with; keep
// moves finished pieces into the plan. The others must not include the saved absence, or its days
// would count twice. The plan asks for new group numbers, and groupStep runs parallel to parts.
AbsencePlan AbsenceBook::SplitAndGroupAbsence(const AbsencePart& saved,
    const std::vector<AbsencePart>& others, const AbsenceRules& rules, const AskAbsence& ask) const
{
    if (saved.TimeIn.isValid() && saved.TimeOut.isValid() && saved.TimeOut < saved.TimeIn)
        RaiseError(QStringLiteral("Data nieobecności od dnia jest większa od daty do dnia."));
    AbsencePlan plan;
    plan.newGroup = true;
    AbsencePart p = saved;
    // With a date missing there is nothing to count or cut, so the part goes into the plan as it
    // is, under the first new group.
    if (!p.TimeIn.isValid() || !p.TimeOut.isValid()) {
        plan.parts.push_back(p);
        plan.groupStep.push_back(0);
        return plan;
    }
    int step = 0;
    // Captures step by reference: parts get the value it has at the time of the call, so step must
    // be raised after keeping one group and before keeping the next.
    auto keep = [&plan, &step](std::vector<AbsencePart> parts) {
        for (AbsencePart& part : parts) {
            plan.parts.push_back(std::move(part));
            plan.groupStep.push_back(step);
        }
    };
    const QDate illnessStart = p.TimeIn;
    const QVariant delivery = p.DataDostZw;

    if (p.TypDnia == 1 || p.TypDnia == 2 || p.TypDnia == 12 || p.TypDnia == 13) {
        const int limit = rules.sickPayLimit;
        // s is the length of this absence within the year, r the sick days already used by the
        // others. With a limit of 30, r = 25 and s = 10 the limit falls inside this absence.
        int s = p.daysIn(rules.year);
        int r = sickDaysOf(others, rules.year);
        const bool limitUsed = r > limit;
        const bool limitInside = !limitUsed && r + s > limit;
        // Category 13 is what the first question would change the absence to, so it is not asked
        // about; such an absence gets neither cut below and goes straight to the month split.
        const bool asked = (limitUsed || limitInside) && p.TypDnia != 13;
        const bool split = asked && ask(SickPayLimitQuestion(limit));

        std::vector<AbsencePart> firstDay;
        // The question above uses the counts before this step. Moving one day from s to r keeps
        // their sum, so the later tests of r + s are unaffected.
        if (splitUnpaidFirstDay(p, firstDay, others, s, QVariant())) {
            keep(std::move(firstDay));
            s -= 1;
            r += 1;
        }
        if (split) {
            // Kept aside because p.TimeOut is cut back below, while the rest must still run to the
            // original end.
            const QDate end = p.TimeOut;
            int k = 0;
            if (limitInside) {
                // Days left under the limit. With limit 30, r = 28 and an absence of 1 to 5 March
                // whose first day was split off, r is now 29 and k is 1: 2 March stays, and 3 to 5
                // March becomes category 13 in the next group.
                k = limit - r;
                // A single sick-pay day left stays a part of its own: the
                // employer owes it as sick pay.
                if (k >= 1) {
                    const QDate from = p.TimeIn.addDays(k);
                    p.TimeOut = p.TimeIn.addDays(k - 1);
                    p.DateStart = illnessStart;
                    AbsencePart rest = AppendAbsencePart(p, 13, 13, from, end, QVariant(),
                        p.OpisWyjatku, QVariant(illnessStart), delivery);
                    keep(SplitByMonth(std::move(p)));
                    ++step;
                    p = std::move(rest);
                    p.KodRSA = reasons_.firstCodeOfType(13);
                } else {
                    // k can be -1 here: 30 days used and the unpaid first day make r 31 against a
                    // limit of 30. Without the reset, m below would come out one day too long.
                    k = 0;
                    ++step;
                    setCategory(p, 13);
                }
            } else {
                setCategory(p, 13);
            }
            if (rules.fullBenefitAtOnce) {
                // Only what follows the limit is changed; the days kept under it are already in
                // the plan.
                setCategory(p, 14);
            } else {
                const int threshold = rules.fullBenefitAfter;
                if (r > threshold && ask(FullBenefitQuestion(threshold)))
                    setCategory(p, 14);
                if (r + s > threshold && ask(FullBenefitQuestion(threshold))) {
                    // p now starts k days into the absence, so those days come off as well. With
                    // threshold 90, r = 25, s = 80 and k = 5, m is 60: 60 days stay in category 13
                    // and the last 15 become 14, which matches 105 - 90.
                    const int m = threshold - r - k;
                    if (m >= 1) {
                        const QDate from = p.TimeIn.addDays(m);
                        p.TimeOut = p.TimeIn.addDays(m - 1);
                        p.DateStart = illnessStart;
                        AbsencePart rest = AppendAbsencePart(p, 14, 14, from, end, QVariant(),
                            p.OpisWyjatku, QVariant(illnessStart), delivery);
                        keep(SplitByMonth(std::move(p)));
                        ++step;
                        p = std::move(rest);
                        p.KodRSA = reasons_.firstCodeOfType(14);
                    } else {
                        setCategory(p, 14);
                    }
                }
            }
        }
    }
    // Set before the month split, since each later month copies it. All pieces then carry the same
    // start, by which EditAbsence finds them again across groups.
    p.DateStart = illnessStart;
    keep(SplitByMonth(std::move(p)));
    return plan;
}

// Works in one of two ways. A changed reason folds the group into its first part and plans it
// afresh; otherwise the stored parts are updated where they are and keep their groups. The parts
// should be those of one person, because matching by group or illness start does not compare
// persons. An empty plan comes back when the edited group is not among them.
AbsencePlan AbsenceBook::EditAbsence(const AbsencePart& grouped, const AbsencePart& edited,
    const std::vector<AbsencePart>& parts, const AbsenceRules& rules, const AskAbsence& ask) const
{
    std::vector<AbsencePart> group;
    std::vector<AbsencePart> others;
    for (const AbsencePart& part : parts)
        (sameGroup(part, grouped) ? group : others).push_back(part);
    if (group.empty())
        return {};

    if (edited.TypNb != grouped.TypNb) {
        // The first part keeps its ID, so it is updated, and it is stretched to the end of the
        // whole absence. The later parts are deleted because their days now lie within it, and
        // they are left out of others so the sick-day count does not take them twice.
        AbsencePart kept = group.front();
        std::vector<qint64> deleted;
        for (size_t i = 1; i < group.size(); ++i)
            if (group[i].TimeIn != edited.TimeIn)
                deleted.push_back(group[i].ID);
            else
                others.push_back(group[i]);
        kept.SrOdMiesiac = edited.SrOdMiesiac;
        kept.SrOdRok = edited.SrOdRok;
        kept.TimeOut = grouped.TimeOut;
        kept.TypNb = edited.TypNb;
        kept.OpisWyjatku = edited.OpisWyjatku;
        kept.KodRSA = edited.KodRSA;
        kept.OpcjeNieObecnosci = edited.OpcjeNieObecnosci;
        kept.SrLiczbaMiesiecy = edited.SrLiczbaMiesiecy;
        // The category follows from the new reason, not from the edited record, because it steers
        // which cuts SplitAndGroupAbsence makes.
        kept.TypDnia = reasons_.typeOf(edited.TypNb);
        AbsencePlan plan = SplitAndGroupAbsence(kept, others, rules, ask);
        plan.deleted = std::move(deleted);
        return plan;
    }

    AbsencePlan plan;
    plan.newGroup = false;
    const QDate illnessStart = grouped.DateStart.isNull() ? QDate() : grouped.DateStart.toDate();
    for (AbsencePart part : parts) {
        bool changed = false;
        const bool inGroup = sameGroup(part, grouped);
        if (inGroup) {
            // KodRSA goes to the edited group only, since another group of the same illness can
            // have another category and code.
            part.KodRSA = edited.KodRSA;
            changed = true;
        }
        // Two groups cut from one illness at the sick-pay limit share DateStart, so the shared
        // details reach both. Without a start date only the edited group is updated.
        const bool sameIllness = illnessStart.isValid()
            ? !part.DateStart.isNull() && part.DateStart.toDate() == illnessStart
            : inGroup;
        if (sameIllness) {
            part.SrOdMiesiac = edited.SrOdMiesiac;
            part.SrOdRok = edited.SrOdRok;
            part.OpisWyjatku = edited.OpisWyjatku;
            part.KodChor = edited.KodChor;
            part.DataDostZw = edited.DataDostZw;
            part.OpcjeNieObecnosci = edited.OpcjeNieObecnosci;
            part.SrLiczbaMiesiecy = edited.SrLiczbaMiesiecy;
            // Must follow the copying of the options, which would overwrite it: an edited absence
            // is marked for calculation again even if it was already settled.
            absencerules::setOption(part.OpcjeNieObecnosci, absencerules::optToCalculate, true);
            changed = true;
        }
        if (changed) {
            plan.parts.push_back(std::move(part));
            // -1 tells ApplyAbsencePlan to leave the part's group number alone.
            plan.groupStep.push_back(-1);
        }
    }
    // The unpaid first day, on the first part of the edited absence.
    auto first = std::find_if(plan.parts.begin(), plan.parts.end(),
        [&group](const AbsencePart& p) { return p.ID == group.front().ID; });
    if (first != plan.parts.end()
        && (first->TypDnia == 1 || first->TypDnia == 2 || first->TypDnia == 12
            || first->TypDnia == 13)) {
        // The 7-day test needs the length of the whole absence, not of its first part. From 29
        // March to 7 April the first part has 3 days but the whole has 10, so no day is split off.
        AbsencePart whole;
        whole.TimeIn = grouped.TimeIn;
        whole.TimeOut = grouped.TimeOut;
        std::vector<AbsencePart> rest;
        for (const AbsencePart& part : parts)
            if (part.ID != first->ID)
                rest.push_back(part);
        // Collected apart from plan.parts, because adding there while first is in use could move
        // the elements and leave the iterator dangling.
        std::vector<AbsencePart> firstDay;
        if (splitUnpaidFirstDay(
                *first, firstDay, rest, whole.daysIn(rules.year), first->GrupaWyjatku)) {
            for (AbsencePart& day : firstDay) {
                plan.parts.push_back(std::move(day));
                plan.groupStep.push_back(-1);
            }
        }
    }
    return plan;
}

// ---- storage ----

AbsencePart ReadAbsencePart(const db::Dataset& data)
{
    // Looks columns up without insisting on them, so datasets with fewer columns can be read too.
    // Missing or null numbers become 0, dates become invalid and texts empty, while the QVariant
    // members stay null and keep that difference.
    auto field = [&data](const char* name) { return data.findField(QLatin1String(name)); };
    auto integer = [&field](const char* name) {
        const db::Field* f = field(name);
        return f && !f->isNull() ? f->asInteger() : 0;
    };
    auto date = [&field](const char* name) {
        const db::Field* f = field(name);
        return f && !f->isNull() ? f->asDate() : QDate();
    };
    AbsencePart part;
    if (const db::Field* id = field("ID"); id && !id->isNull())
        part.ID = id->asLargeInt();
    part.IDPracownika = integer("IDPracownika");
    part.TimeIn = date("TimeIn");
    part.TimeOut = date("TimeOut");
    part.TypDnia = integer("TypDnia");
    part.TypNb = integer("TypNb");
    part.OpisWyjatku = field("OpisWyjatku") ? field("OpisWyjatku")->asString() : QString();
    part.MiesiacRozLicz = nullable(field("MiesiacRozLicz"));
    part.RokRozliczenia = nullable(field("RokRozliczenia"));
    part.OpcjeNieObecnosci
        = field("OpcjeNieObecnosci") ? field("OpcjeNieObecnosci")->asString() : QString();
    part.KodRSA = nullable(field("KodRSA"));
    part.DataDostZw = dateOrNull(field("DataDostZw"));
    part.KodChor = nullable(field("KodChor"));
    part.SrOdMiesiac = nullable(field("SrOdMiesiac"));
    part.SrOdRok = nullable(field("SrOdRok"));
    part.SrLiczbaMiesiecy = nullable(field("SrLiczbaMiesiecy"));
    part.GrupaWyjatku = nullable(field("GrupaWyjatku"));
    part.DateStart = dateOrNull(field("DateStart"));
    return part;
}

std::vector<AbsencePart> LoadAbsenceParts(
    db::Session& session, const QString& firmFolder, int personId)
{
    return selectParts(session, firmFolder, QStringLiteral("IDPracownika = :id"),
        {{QStringLiteral("id"), personId}});
}

std::vector<AbsencePart> LoadAbsenceGroup(
    db::Session& session, const QString& firmFolder, int personId, const QVariant& group, qint64 id)
{
    // Without a group number the absence is a single record, so the part's ID selects it and the
    // person plays no role.
    if (group.isNull())
        return selectParts(
            session, firmFolder, QStringLiteral("ID = :id"), {{QStringLiteral("id"), id}});
    // Here :id carries the person, not the part as in the query above.
    return selectParts(session, firmFolder,
        QStringLiteral("IDPracownika = :id AND GrupaWyjatku = :grupa"),
        {{QStringLiteral("id"), personId}, {QStringLiteral("grupa"), group}});
}

std::optional<AbsencePart> LoadAbsencePart(
    db::Session& session, const QString& firmFolder, qint64 id)
{
    std::vector<AbsencePart> parts = selectParts(
        session, firmFolder, QStringLiteral("ID = :id"), {{QStringLiteral("id"), id}});
    if (parts.empty())
        return std::nullopt;
    return parts.front();
}

// Carries out the plan and returns the parts as stored, with their IDs and group numbers filled
// in. Everything runs in one transaction, committed after the last write, so a half-written
// absence is not committed.
std::vector<AbsencePart> ApplyAbsencePlan(
    db::Session& session, const QString& firmFolder, const AbsencePlan& plan)
{
    db::Transaction transaction(session);
    // One numbering serves all persons. With 41 as the highest number, steps 0, 0 and 1 become
    // groups 42, 42 and 43; an empty table gives null, read as 0, and numbering starts at 1.
    const int base = plan.newGroup
        ? session
                .scalar(QStringLiteral("SELECT MAX(GrupaWyjatku) FROM \"%1\"").arg(AbsenceTable),
                    {}, firmFolder)
                .toInt()
            + 1
        : plan.group;
    for (qint64 id : plan.deleted)
        session.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE ID = :id").arg(AbsenceTable),
            {{QStringLiteral("id"), id}}, firmFolder);
    QStringList assignments;
    QStringList names;
    // Each parameter is named after its column, so one map from columnsOf serves both the update
    // and the insert.
    for (const QString& column : WrittenColumns) {
        assignments << QStringLiteral("%1 = :%1").arg(column);
        names << QStringLiteral(":%1").arg(column);
    }
    const QString update = QStringLiteral("UPDATE \"%1\" SET %2 WHERE ID = :ID")
                               .arg(AbsenceTable, assignments.join(QStringLiteral(", ")));
    const QString insert = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                               .arg(AbsenceTable, WrittenColumns.join(QStringLiteral(", ")),
                                   names.join(QStringLiteral(", ")));
    std::vector<AbsencePart> stored;
    for (size_t i = 0; i < plan.parts.size(); ++i) {
        AbsencePart part = plan.parts[i];
        const int step = i < plan.groupStep.size() ? plan.groupStep[i] : 0;
        if (step >= 0)
            part.GrupaWyjatku = base + step;
        QVariantMap values = columnsOf(part);
        // ID 0 marks a part not stored yet; any other ID updates its record in full, including
        // columns that did not change.
        if (part.ID != 0) {
            values.insert(QStringLiteral("ID"), part.ID);
            session.execSql(update, values, firmFolder);
        } else {
            session.execSql(insert, values, firmFolder);
            // Read straight after the insert, before another statement can change it.
            part.ID = session.connection().lastInsertId();
        }
        stored.push_back(std::move(part));
    }
    session.touch();
    transaction.commit();
    return stored;
}

// Follows the same rule as LoadAbsenceGroup: a null group means the single record with this ID.
// The result is the number of records removed, 0 when nothing matched.
int DeleteAbsenceGroup(
    db::Session& session, const QString& firmFolder, int personId, const QVariant& group, qint64 id)
{
    db::Transaction transaction(session);
    const qint64 deleted = group.isNull()
        ? session.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE ID = :id").arg(AbsenceTable),
            {{QStringLiteral("id"), id}}, firmFolder)
        : session.execSql(QStringLiteral("DELETE FROM \"%1\" WHERE IDPracownika = :person AND "
                                         "GrupaWyjatku = :grupa")
                              .arg(AbsenceTable),
            {{QStringLiteral("person"), personId}, {QStringLiteral("grupa"), group}}, firmFolder);
    session.touch();
    transaction.commit();
    return int(deleted);
}

// Gives every ungrouped part a group of its own: with 41 as the highest number, three such parts
// get 42, 43 and 44 in ID order. Parts that belong together are not recognised here. Returns how
// many were numbered.
int NumberUngroupedParts(db::Session& session, const QString& firmFolder)
{
    db::Transaction transaction(session);
    int next = session
                   .scalar(QStringLiteral("SELECT MAX(GrupaWyjatku) FROM \"%1\"").arg(AbsenceTable),
                       {}, firmFolder)
                   .toInt()
        + 1;
    db::QueryDataset query(QStringLiteral("qryBezGrupy"));
    query.setSession(&session);
    query.setFolder(firmFolder);
    query.setSql({QStringLiteral("SELECT ID FROM \"%1\" WHERE GrupaWyjatku IS NULL ORDER BY ID")
                      .arg(AbsenceTable)});
    query.open();
    // The IDs are gathered and the query closed first, so the updates do not change the rows a
    // query is still walking through.
    std::vector<qint64> ids;
    for (query.first(); !query.eof(); query.next())
        ids.push_back(query.fieldByName(QStringLiteral("ID")).asLargeInt());
    query.close();
    for (qint64 id : ids)
        session.execSql(QStringLiteral("UPDATE \"%1\" SET GrupaWyjatku = :grupa WHERE ID = :id")
                            .arg(AbsenceTable),
            {{QStringLiteral("grupa"), next++}, {QStringLiteral("id"), id}}, firmFolder);
    session.touch();
    transaction.commit();
    return int(ids.size());
}

// ---- the grouped view ----

void RebuildAbsenceView(db::Dataset& parts, db::MemoryDataset& grouped)
{
    // Keeps the end date as a QDate beside the raw values, so later parts of the group can be
    // compared with it.
    struct Row {
        QVariantMap values;
        QDate timeOut;
    };
    std::vector<Row> rows;
    // Maps a group number to its index in rows; an index stays right when the vector grows, where
    // a pointer would not.
    std::map<int, size_t> byGroup;
    const QStringList names = grouped.fieldNames();
    for (parts.first(); !parts.eof(); parts.next()) {
        const db::Field* groupField = parts.findField(QStringLiteral("GrupaWyjatku"));
        const bool hasGroup = groupField && !groupField->isNull();
        const QDate timeOut = parts.fieldByName(QStringLiteral("TimeOut")).isNull()
            ? QDate()
            : parts.fieldByName(QStringLiteral("TimeOut")).asDate();
        // Parts of a group after the first add nothing but a later end: 28 to 31 March and then 1
        // to 4 April show as 28 March to 4 April. All other values, TimeIn included, come from the
        // part met first, so the order of the dataset decides them. A part without a group gets a
        // row of its own.
        if (hasGroup) {
            const auto it = byGroup.find(groupField->asInteger());
            if (it != byGroup.end()) {
                Row& row = rows[it->second];
                if (timeOut.isValid() && (!row.timeOut.isValid() || timeOut > row.timeOut)) {
                    row.timeOut = timeOut;
                    row.values.insert(QStringLiteral("TimeOut"),
                        parts.fieldByName(QStringLiteral("TimeOut")).value());
                }
                continue;
            }
            byGroup.emplace(groupField->asInteger(), rows.size());
        }
        Row row;
        row.timeOut = timeOut;
        // Copies just the columns both datasets have by name. Calculated fields are left out here
        // and again when writing.
        for (const QString& name : names)
            if (const db::Field* f = parts.findField(name); f && !f->isCalculated())
                row.values.insert(name, f->value());
        rows.push_back(std::move(row));
    }
    // Bound controls are held off while the table is emptied and refilled, and let back once it
    // stands on the first row. All of parts has been read by now, so emptying grouped loses
    // nothing still needed.
    grouped.disableControls();
    if (!grouped.isActive())
        grouped.open();
    grouped.emptyTable();
    for (const Row& row : rows) {
        grouped.append();
        for (auto it = row.values.begin(); it != row.values.end(); ++it)
            if (db::Field* f = grouped.findField(it.key()); f && !f->isCalculated())
                f->setValue(it.value());
        grouped.post();
    }
    grouped.first();
    grouped.enableControls();
}

// Tests the two end days, borders included: for a window of 1 to 31 March, an absence from 25
// February to 1 March is in. An invalid date counts as outside, so an absence with one date
// missing is judged by the other.
bool InAbsenceWindow(
    const QDate& timeIn, const QDate& timeOut, const QDate& first, const QDate& last)
{
    auto inside = [&](const QDate& day) { return day.isValid() && first <= day && day <= last; };
    return inside(timeIn) || inside(timeOut);
}
