/*
 * Checks how absences are cut into month parts, grouped, stored and shown, from the bare planning
 * rules up to the dialogs. The first tests call AbsenceBook and free functions on values built in
 * memory: a plan comes back with its parts, their group steps and the rows to delete, and nothing
 * is written. The storage tests hand such plans to ApplyAbsencePlan and read the table back,
 * partly with a trigger that makes inserts fail. The last ones click through the employee card,
 * the absence editor and the browser, then compare the screen with the stored rows. Expected
 * dialogs and message boxes must be registered before the click that opens them.
 */
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "hr/absences/absencelist.h"
#include "hr/absences/brnieobecnosc.h"
#include "hr/absences/editnieobecnosc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/session.h"
#include "platform/ui/dblookupcombo.h"
#include "tests/hr/cardfixture.h"
#include "tests/support/screenshot.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using ui::MsgButton;

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// Reasons with their own codes as categories, as the built-in ones are, and
// one user reason based on leave.
AbsenceReasons sampleReasons()
{
    AbsenceReasons reasons;
    // The text "K" plus the code ends up in KodRSA of a part, so a test can tell which reason
    // supplied it: K13 comes from reason 13, while the user reason 1003 would give U.
    for (int code : {1, 2, 3, 12, 13, 14, 22})
        reasons.reasons.push_back({code, code, QStringLiteral("K%1").arg(code),
            QStringLiteral("Przyczyna %1").arg(code), true});
    reasons.reasons.push_back({1003, 3, QStringLiteral("U"), QStringLiteral("Urlop"), true});
    return reasons;
}

// Builds a part as if already read from the table. The ID is non-zero, so a test can follow which
// planned part takes over the existing row. The category goes into both TypDnia and TypNb; a test
// for a user reason has to set TypDnia apart afterwards.
AbsencePart sickness(QDate in, QDate out, int category = 1, qint64 id = 50)
{
    AbsencePart p;
    p.ID = id;
    p.IDPracownika = 7;
    p.TimeIn = in;
    p.TimeOut = out;
    p.TypDnia = category;
    p.TypNb = category;
    p.OpcjeNieObecnosci = CardAbsenceOptions();
    // Arbitrary but recognisable values. The split has to carry them into its parts unchanged, and
    // the tests compare them with 3 and 12 again.
    p.SrOdMiesiac = 3;
    p.SrOdRok = 2003;
    p.SrLiczbaMiesiecy = 12;
    return p;
}

// Earlier sickness of `days` days in the year, as another stored part.
std::vector<AbsencePart> earlier(int days, int year = 2004)
{
    // Zero days must give no part at all, because the date sum below would end on the day before
    // the start.
    if (days == 0)
        return {};
    // Both ends count as days, hence the minus one: 30 days run from 1 to 30 January. ID 1 keeps
    // this part distinct from the absence under test, which has 50 by default.
    return {sickness(d(year, 1, 1), d(year, 1, 1).addDays(days - 1), 1, 1)};
}

// What a planned part should look like. groupStep 0 stands for the first new group of the plan and
// 1 for the one after it; with stored groups up to 41 these become 42 and 43. A step of -1 is
// expected where a part stays in the group it already has.
struct Expected {
    QDate in;
    QDate out;
    int category;
    int groupStep;
};

// Answers every question with the next answer and records the questions.
struct Answers {
    // Answers in the order in which the questions come. Questions past the end of the list are
    // answered with No, so a test that expects none can leave it empty and look at `asked`.
    std::vector<bool> answers;
    QStringList asked;
    AskAbsence ask()
    {
        // The callback holds a pointer to this object, so the object has to stay alive and in
        // place while the callback is in use. That is why the tests keep it in a named variable.
        return [this](const QString& q) {
            asked << q;
            // The question has already been appended, so the first one sees a size of 1 and takes
            // answers[0].
            return asked.size() <= int(answers.size()) ? answers[size_t(asked.size() - 1)] : false;
        };
    }
};

// Compares periods, categories and group steps pairwise, in plan order. A failed size check leaves
// only this helper, not the calling test, so a caller that goes on to index the parts needs its
// own ASSERT on the size.
void expectParts(const AbsencePlan& plan, const std::vector<Expected>& expected, const char* what)
{
    ASSERT_EQ(plan.parts.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const AbsencePart& p = plan.parts[i];
        EXPECT_EQ(p.TimeIn, expected[i].in) << what << " part " << i;
        EXPECT_EQ(p.TimeOut, expected[i].out) << what << " part " << i;
        EXPECT_EQ(p.TypDnia, expected[i].category) << what << " part " << i;
        // groupStep runs parallel to parts: entry i belongs to part i.
        EXPECT_EQ(plan.groupStep[i], expected[i].groupStep) << what << " part " << i;
    }
}

// Table of splits for sickness and leave. Sickness is cut at the sick-pay limit and at the
// threshold for the full benefit, and every absence is also cut at month ends. Only the first kind
// of cut asks a question and changes the category.
TEST(SplitAndGroupAbsence, SickPayBenefitAndMonthEnds)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    // The expected questions come from the same functions that the book's callers see. The wording
    // of the first is spelled out once below, so that a changed text is noticed here and not only
    // compared with itself.
    const QString q1 = SickPayLimitQuestion(30);
    const QString q2 = FullBenefitQuestion(90);
    EXPECT_EQ(q1,
        QStringLiteral("Nieobecność spowodowana chorobą przekroczyła 30 dni.\rWynagrodzenie "
                       "chorobowe powinno zostać zmienione na 80 % zasiłek chorobowy.\r\r"
                       "Podzielić nieobecność na wynagrodzenie chorobowe i zasiłek ?"));
    struct Case {
        const char* what;
        AbsencePart part;
        int earlierDays;
        AbsenceRules rules;
        std::vector<bool> answers;
        QStringList asked;
        std::vector<Expected> parts;
    };
    // The order is year, sick-pay limit in days, whether the benefit is 100 % at once, and the
    // number of days after which it becomes 100 %.
    const AbsenceRules plain{2004, 30, false, 90};
    // In the first case 10 to 29 February makes 20 days, so 10 of the 30 are left and sick pay
    // ends on 10 March; the benefit starts on 11 March in the next group. With 10 days earlier the
    // limit falls on 29 February, and month end and category change share one cut. With 80 earlier
    // days the limit is already passed and 90 - 80 = 10 days remain at 80 %, so category 14 starts
    // on 11 June. Month cuts alone keep the group step.
    const Case cases[] = {
        {"45 days, none earlier, Yes", sickness(d(2004, 2, 10), d(2004, 3, 25)), 0, plain, {true},
            {q1},
            {{d(2004, 2, 10), d(2004, 2, 29), 1, 0}, {d(2004, 3, 1), d(2004, 3, 10), 1, 0},
                {d(2004, 3, 11), d(2004, 3, 25), 13, 1}}},
        {"45 days, 10 earlier, Yes", sickness(d(2004, 2, 10), d(2004, 3, 25)), 10, plain, {true},
            {q1}, {{d(2004, 2, 10), d(2004, 2, 29), 1, 0}, {d(2004, 3, 1), d(2004, 3, 25), 13, 1}}},
        {"45 days, No keeps sick pay", sickness(d(2004, 2, 10), d(2004, 3, 25)), 0, plain, {false},
            {q1}, {{d(2004, 2, 10), d(2004, 2, 29), 1, 0}, {d(2004, 3, 1), d(2004, 3, 25), 1, 0}}},
        {"one sick-pay day left stays sick pay", sickness(d(2004, 5, 3), d(2004, 5, 7)), 29, plain,
            {true}, {q1},
            {{d(2004, 5, 3), d(2004, 5, 3), 1, 0}, {d(2004, 5, 4), d(2004, 5, 7), 13, 1}}},
        {"limit reached exactly before", sickness(d(2004, 5, 3), d(2004, 5, 7)), 30, plain, {true},
            {q1}, {{d(2004, 5, 3), d(2004, 5, 7), 13, 1}}},
        {"95 earlier: Q1 and Q2 twice", sickness(d(2004, 6, 1), d(2004, 6, 5)), 95, plain,
            {true, true, true}, {q1, q2, q2}, {{d(2004, 6, 1), d(2004, 6, 5), 14, 0}}},
        {"80 earlier: 10 days at 80 %, the rest at 100 %", sickness(d(2004, 6, 1), d(2004, 6, 20)),
            80, plain, {true, true}, {q1, q2},
            {{d(2004, 6, 1), d(2004, 6, 10), 13, 0}, {d(2004, 6, 11), d(2004, 6, 20), 14, 1}}},
        {"100 % at once", sickness(d(2004, 6, 1), d(2004, 6, 5)), 40, {2004, 30, true, 90}, {true},
            {q1}, {{d(2004, 6, 1), d(2004, 6, 5), 14, 0}}},
        {"benefit of category 13 asks nothing", sickness(d(2004, 6, 1), d(2004, 6, 5), 13), 95,
            plain, {}, {}, {{d(2004, 6, 1), d(2004, 6, 5), 13, 0}}},
        {"leave over the end of a year", sickness(d(2004, 12, 20), d(2005, 1, 10), 3), 95, plain,
            {}, {},
            {{d(2004, 12, 20), d(2004, 12, 31), 3, 0}, {d(2005, 1, 1), d(2005, 1, 10), 3, 0}}},
        {"leave over 29 February", sickness(d(2004, 2, 20), d(2004, 3, 5), 3), 0, plain, {}, {},
            {{d(2004, 2, 20), d(2004, 2, 29), 3, 0}, {d(2004, 3, 1), d(2004, 3, 5), 3, 0}}},
        {"leave over 28 February", sickness(d(2003, 2, 20), d(2003, 3, 5), 3), 0, plain, {}, {},
            {{d(2003, 2, 20), d(2003, 2, 28), 3, 0}, {d(2003, 3, 1), d(2003, 3, 5), 3, 0}}},
        {"three months", sickness(d(2004, 1, 20), d(2004, 3, 10), 3), 0, plain, {}, {},
            {{d(2004, 1, 20), d(2004, 1, 31), 3, 0}, {d(2004, 2, 1), d(2004, 2, 29), 3, 0},
                {d(2004, 3, 1), d(2004, 3, 10), 3, 0}}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the answers are counted from the first again and
        // no question of an earlier case is left in the list.
        Answers answers{c.answers, {}};
        // The earlier sickness is placed in the year in which the absence starts, so it counts
        // towards the same year's limit.
        const AbsencePlan plan = book.SplitAndGroupAbsence(
            c.part, earlier(c.earlierDays, c.part.TimeIn.year()), c.rules, answers.ask());
        // The whole list is compared, so a question too many, one missing or a changed order fails
        // even when the resulting parts are right.
        EXPECT_EQ(answers.asked, c.asked) << c.what;
        expectParts(plan, c.parts, c.what);
        EXPECT_TRUE(plan.newGroup) << c.what;
        // The first part takes over the row of the original absence; the others are to be
        // inserted.
        EXPECT_EQ(plan.parts.front().ID, c.part.ID) << c.what;
        for (const AbsencePart& p : plan.parts) {
            // Every part is of the one illness and bound to its own month.
            EXPECT_EQ(p.DateStart.toDate(), c.part.TimeIn) << c.what;
            // A part is settled in the month in which it lies. For 20 December to 10 January the
            // second part must carry month 1 and year 2005, not those of the start.
            EXPECT_EQ(p.MiesiacRozLicz.toInt(), p.TimeIn.month()) << c.what;
            EXPECT_EQ(p.RokRozliczenia.toInt(), p.TimeIn.year()) << c.what;
            EXPECT_TRUE(absencerules::option(p.OpcjeNieObecnosci, absencerules::optBound));
            EXPECT_TRUE(absencerules::option(p.OpcjeNieObecnosci, absencerules::optToCalculate));
            // The options are a string of flags addressed by position, so setting one of them must
            // not shorten or lengthen it.
            EXPECT_EQ(p.OpcjeNieObecnosci.size(), 255) << c.what;
            EXPECT_EQ(p.SrOdMiesiac.toInt(), 3) << c.what;
            EXPECT_EQ(p.SrLiczbaMiesiecy.toInt(), 12) << c.what;
        }
    }
}

// With 25 days used, five of the 30 are left: 3 to 7 May stays sick pay and 8 to 12 May becomes
// the benefit. The second part must then change its reason and report code together with the
// category, or it would be reported under the old one.
TEST(SplitAndGroupAbsence, PartsThatChangeCategoryTakeItsCode)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    Answers yes{{true}, {}};
    const AbsencePlan plan = book.SplitAndGroupAbsence(
        sickness(d(2004, 5, 3), d(2004, 5, 12)), earlier(25), {2004, 30, false, 90}, yes.ask());
    ASSERT_EQ(plan.parts.size(), 2u);
    EXPECT_EQ(plan.parts[0].TypNb, 1);
    EXPECT_EQ(plan.parts[1].TypNb, 13);
    EXPECT_EQ(plan.parts[1].KodRSA.toString(), QStringLiteral("K13"));
    // An ID of 0 marks a part that has no row yet.
    EXPECT_EQ(plan.parts[1].ID, 0);
}

// With the option ticked, the first day of a short sickness is cut off as category 22. It is a
// separate rule from the sick-pay limit and asks nothing.
TEST(SplitAndGroupAbsence, UnpaidFirstDayOfASicknessBefore2004)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    // Sets the option that requests the cut. Without it the dates alone would not show whether a
    // case was refused by the rule or never asked for it.
    auto ticked = [](QDate in, QDate out) {
        AbsencePart p = sickness(in, out);
        absencerules::setOption(p.OpcjeNieObecnosci, absencerules::optFirstDayUnpaid, true);
        return p;
    };
    const AbsenceRules rules{2003, 30, false, 90};
    struct Case {
        const char* what;
        AbsencePart part;
        std::vector<AbsencePart> others;
        std::vector<Expected> parts;
    };
    // An unpaid day that is already stored for the same start date. Its presence among the other
    // parts must stop a second one from being cut off.
    AbsencePart splitBefore = sickness(d(2003, 10, 20), d(2003, 10, 20), 22, 2);
    // The cases sit around the borders of the rule. Five days give one unpaid day and four of sick
    // pay, one day turns into the unpaid day as a whole, and 20 to 26 October, seven days with
    // both ends counted, stays in one piece. In each of them the group step stays 0: the unpaid
    // day belongs to the same group as the rest.
    const Case cases[] = {
        {"five days from 20-10-2003", ticked(d(2003, 10, 20), d(2003, 10, 24)), {},
            {{d(2003, 10, 20), d(2003, 10, 20), 22, 0}, {d(2003, 10, 21), d(2003, 10, 24), 1, 0}}},
        {"a single day becomes the unpaid day", ticked(d(2003, 10, 20), d(2003, 10, 20)), {},
            {{d(2003, 10, 20), d(2003, 10, 20), 22, 0}}},
        {"before 01-10-2003 nothing splits", ticked(d(2003, 9, 29), d(2003, 9, 30)), {},
            {{d(2003, 9, 29), d(2003, 9, 30), 1, 0}}},
        {"an unpaid day already split off", ticked(d(2003, 10, 20), d(2003, 10, 24)), {splitBefore},
            {{d(2003, 10, 20), d(2003, 10, 24), 1, 0}}},
        {"seven days or more", ticked(d(2003, 10, 20), d(2003, 10, 26)), {},
            {{d(2003, 10, 20), d(2003, 10, 26), 1, 0}}},
    };
    for (const Case& c : cases) {
        Answers none;
        const AbsencePlan plan = book.SplitAndGroupAbsence(c.part, c.others, rules, none.ask());
        EXPECT_TRUE(none.asked.isEmpty()) << c.what;
        expectParts(plan, c.parts, c.what);
        // Only the cases that really cut off an unpaid day are checked for its options. The unpaid
        // day comes first in the plan here, as a new absence is listed from its start.
        if (plan.parts.front().TypDnia == 22) {
            const QString& options = plan.parts.front().OpcjeNieObecnosci;
            // The unpaid day has a flag pattern of its own; position 5, between the set ones, must
            // stay clear.
            for (int position : {1, 3, 4, 6})
                EXPECT_TRUE(absencerules::option(options, position)) << c.what << position;
            EXPECT_FALSE(absencerules::option(options, 5)) << c.what;
            EXPECT_EQ(plan.parts.front().MiesiacRozLicz.toInt(), 10) << c.what;
        }
    }
}

// Reversed dates are refused before any part is made. The error carries a text for the user, so
// the exact wording is part of the check.
TEST(SplitAndGroupAbsence, AnEndBeforeTheStartIsAnError)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    Answers none;
    try {
        book.SplitAndGroupAbsence(
            sickness(d(2004, 5, 3), d(2004, 5, 1)), {}, {2004, 30, false, 90}, none.ask());
        // FAIL returns from the test without throwing, so the catch below sees only errors of the
        // book. An exception of another type passes it by and is reported by the test framework.
        FAIL() << "no error";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral("Data nieobecności od dnia jest większa od daty do dnia."));
    }
}

// Editing without changing the reason keeps the group, so the plan asks for no new one. The other
// fields of the edit, here KodChor, must reach the stored part as well.
TEST(EditAbsence, AnUnchangedReasonSplitsAnUnpaidFirstDayInItsGroup)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    AbsencePart stored = sickness(d(2003, 10, 20), d(2003, 10, 24));
    stored.GrupaWyjatku = 12;
    stored.DateStart = d(2003, 10, 20);
    AbsencePart edited = stored;
    absencerules::setOption(edited.OpcjeNieObecnosci, absencerules::optFirstDayUnpaid, true);
    edited.KodChor = QStringLiteral("A");
    Answers none;
    // The stored part is also passed among the existing parts, as it would be when they are loaded
    // from the table.
    const AbsencePlan plan
        = book.EditAbsence(stored, edited, {stored}, {2003, 30, false, 90}, none.ask());
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_FALSE(plan.newGroup);
    // The order differs from that of a new absence. The shortened remainder comes first and keeps
    // the existing row, and the unpaid day follows as an added part, although it is the earlier
    // date.
    expectParts(plan,
        {{d(2003, 10, 21), d(2003, 10, 24), 1, -1}, {d(2003, 10, 20), d(2003, 10, 20), 22, -1}},
        "edit");
    // Repeated from the helper, whose own assertion cannot stop this test before the parts are
    // indexed.
    ASSERT_EQ(plan.parts.size(), 2u);
    EXPECT_EQ(plan.parts[0].ID, stored.ID);
    EXPECT_EQ(plan.parts[0].KodChor.toString(), QStringLiteral("A"));
    // The added part needs the group number itself, since a step of -1 does not assign one.
    EXPECT_EQ(plan.parts[1].GrupaWyjatku.toInt(), 12);
    EXPECT_EQ(plan.parts[1].ID, 0);
}

// The two limits are held as text in the firm's options and become numbers here. For 2009 the age
// flag wins over the text: 33 gives 14 when it is set and 33 when it is not. A threshold that is
// no number, such as "x", falls back to 90.
TEST(AbsenceRules, SickPayLimitByAgeAndOptions)
{
    FirmOptions options;
    struct Case {
        QString limitText;
        QString thresholdText;
        bool over50;
        int limit;
        int threshold;
    };
    for (const Case& c : {Case{QStringLiteral("30"), QStringLiteral("90"), false, 30, 90},
             {QStringLiteral("33"), QStringLiteral("91"), true, 14, 91},
             {QStringLiteral("33"), QStringLiteral("x"), false, 33, 90},
             {QStringLiteral(""), QStringLiteral("90"), false, 30, 90}}) {
        options.edtIloscDniDoZCh = c.limitText;
        options.edtIloscDniDoZ100 = c.thresholdText;
        const AbsenceRules rules = AbsenceRules::from(options, 2009, c.over50);
        EXPECT_EQ(rules.sickPayLimit, c.limit) << c.limitText.toStdString();
        EXPECT_EQ(rules.fullBenefitAfter, c.threshold) << c.thresholdText.toStdString();
    }
}

// A continuation entered in the browser is cut at month ends only. Group, reason and date of
// delivery pass to every part, while the options and the averaging length follow the rules of the
// browser and not those of the card.
TEST(AbsenceBook, BrowserPartsTakeZerosAndNoAveragingLength)
{
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook browser(AbsenceBook::Origin::Browser, reasons);
    AbsencePart last = sickness(d(2004, 3, 25), d(2004, 5, 10), 1003);
    // Reason and category differ for a user reason: TypNb stays 1003 and TypDnia is the built-in
    // category 3 it is based on.
    last.TypDnia = 3;
    last.GrupaWyjatku = 17;
    last.OpcjeNieObecnosci = BrowserAbsenceOptions();
    last.DataDostZw = d(2004, 3, 26);
    const std::vector<AbsencePart> parts = browser.SplitByMonth(last);
    // 25 to 31 March, the whole of April and 1 to 10 May. The middle part tells the most, as it
    // has neither the original start nor the original end.
    ASSERT_EQ(parts.size(), 3u);
    const std::vector<std::pair<QDate, QDate>> periods{{d(2004, 3, 25), d(2004, 3, 31)},
        {d(2004, 4, 1), d(2004, 4, 30)}, {d(2004, 5, 1), d(2004, 5, 10)}};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].TimeIn, periods[i].first);
        EXPECT_EQ(parts[i].TimeOut, periods[i].second);
        EXPECT_EQ(parts[i].GrupaWyjatku.toInt(), 17);
        EXPECT_EQ(parts[i].TypNb, 1003);
        EXPECT_EQ(parts[i].DataDostZw.toDate(), d(2004, 3, 26));
        EXPECT_EQ(parts[i].OpcjeNieObecnosci.left(4), QStringLiteral("1010"));
    }
    // The source part has 12 here, so null shows that the value is dropped and not merely missing
    // from the input.
    EXPECT_TRUE(parts[1].SrLiczbaMiesiecy.isNull());
    // KodRSA of the reason whose code equals the category.
    EXPECT_EQ(parts[1].KodRSA.toString(), QStringLiteral("K3"));
}

// The mark shown in the list depends on the category first. Categories 3, 4 and 48 give "b.d."
// whatever the options say here; for 1, 13, 21 and 47 the options decide, and a null or too short
// string gives the error mark.
TEST(SettledMark, ByCategoryAndOptions)
{
    struct Case {
        int category;
        QVariant options;
        QString mark;
    };
    // The two strings differ in their third character only, so that character alone turns T into
    // N.
    const QString waiting = QStringLiteral("0010").leftJustified(255, QLatin1Char('0'));
    const QString settled = QString(255, QLatin1Char('0'));
    for (const Case& c :
        {Case{3, waiting, QStringLiteral("b.d.")}, {4, settled, QStringLiteral("b.d.")},
            {1, waiting, QStringLiteral("N")}, {1, settled, QStringLiteral("T")},
            {47, settled, QStringLiteral("T")}, {21, waiting, QStringLiteral("N")},
            {48, waiting, QStringLiteral("b.d.")}, {13, QVariant(), QStringLiteral("błąd")},
            {13, QStringLiteral("00"), QStringLiteral("błąd")}})
        EXPECT_EQ(SettledMark(c.category, c.options), c.mark) << c.category;
}

// The absence is shown when its first or its last day lies in the window. Both borders count: an
// absence ending on 1 February is still in a window that starts that day.
TEST(InAbsenceWindow, EitherEndInsideBoundsIncluded)
{
    const QDate first = d(2004, 2, 1);
    const QDate last = d(2004, 4, 30);
    struct Case {
        QDate in;
        QDate out;
        bool shown;
    };
    for (const Case& c :
        {Case{d(2004, 2, 1), d(2004, 2, 3), true}, {d(2004, 1, 20), d(2004, 2, 1), true},
            {d(2004, 4, 30), d(2004, 5, 10), true}, {d(2004, 1, 1), d(2004, 1, 31), false},
            // Starting before and ending after the window.
            {d(2004, 1, 1), d(2004, 5, 31), false}})
        EXPECT_EQ(InAbsenceWindow(c.in, c.out, first, last), c.shown)
            << c.in.toString().toStdString();
}

// ---- storage ----

class AbsenceStorageTest : public dm1test::CatalogueTest {
protected:
    // Inserts one row directly, without the planning code, and returns its ID. A null group makes
    // a loose part, which belongs to no group yet. Times are set to midnight because the columns
    // hold date and time.
    qint64 part(int person, QDate in, QDate out, const QVariant& group, int category = 1)
    {
        return addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), person},
                {QStringLiteral("TimeIn"), QDateTime(in, QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(out, QTime(0, 0))},
                {QStringLiteral("TypDnia"), category}, {QStringLiteral("TypNb"), category},
                {QStringLiteral("GrupaWyjatku"), group},
                {QStringLiteral("OpcjeNieObecnosci"), CardAbsenceOptions()}});
    }
    // Returns the raw value, so that a caller can tell a null group from the number 0.
    QVariant groupOf(qint64 id)
    {
        return yd->scalar(QStringLiteral("SELECT GrupaWyjatku FROM \"F0011Y&D\" WHERE ID = :id"),
            {{QStringLiteral("id"), id}}, firm);
    }
    // The condition is pasted into the statement as it stands, so it must be SQL written in the
    // test. The default of 1 is true for each row and counts the whole table.
    int parts(const QString& where = QStringLiteral("1"))
    {
        return yd
            ->scalar(
                QStringLiteral("SELECT COUNT(*) FROM \"F0011Y&D\" WHERE %1").arg(where), {}, firm)
            .toInt();
    }
    // Makes the database refuse rows that start on or after the given day, which lets a plan fail
    // halfway. The trigger is temporary and belongs to this connection; it stays active until it
    // is dropped.
    void failInsertsFrom(QDate day)
    {
        // RAISE(ABORT) undoes only the failing statement and leaves an open transaction as it is.
        // Rows written before it disappear only if ApplyAbsencePlan itself rolls back, and that is
        // what the tests look for.
        yd->execSql(
            QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON \"F0011Y&D\" "
                           "WHEN NEW.TimeIn >= '%1' BEGIN SELECT RAISE(ABORT, 'odmowa'); END")
                .arg(day.toString(Qt::ISODate)),
            {}, firm);
    }
};

// The plan has group steps 0, 0 and 1. Another employee already uses group 41, so the parts get
// 42, 42 and 43: the numbers run through the table and not through one employee's absences.
TEST_F(AbsenceStorageTest, APlanTakesTheNextGroupsAndAFailureLeavesTheAbsenceWhole)
{
    part(8, d(2004, 1, 5), d(2004, 1, 6), 41);
    const qint64 saved = part(7, d(2004, 2, 10), d(2004, 3, 25), QVariant());
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    Answers yes{{true}, {}};
    const AbsencePart stored = *LoadAbsencePart(*yd, firm, saved);
    // Planning reads and writes no rows, so the same plan can be applied twice, first with the
    // failure and then without.
    const AbsencePlan plan
        = book.SplitAndGroupAbsence(stored, {}, {2004, 30, false, 90}, yes.ask());
    ASSERT_EQ(plan.parts.size(), 3u);

    // The third part (the benefit) cannot be written: nothing of the plan is.
    failInsertsFrom(d(2004, 3, 11));
    EXPECT_ANY_THROW(ApplyAbsencePlan(*yd, firm, plan));
    // By then the original row may already have been shortened to 29 February and the part of
    // March inserted. The count and the old end date together show that both steps were undone.
    EXPECT_EQ(parts(), 2);
    const AbsencePart whole = *LoadAbsencePart(*yd, firm, saved);
    EXPECT_EQ(whole.TimeOut, d(2004, 3, 25));
    EXPECT_TRUE(whole.GrupaWyjatku.isNull());

    // Without this the second attempt would fail at the same insert.
    yd->execSql(QStringLiteral("DROP TRIGGER fail_insert"), {}, firm);
    const std::vector<AbsencePart> written = ApplyAbsencePlan(*yd, firm, plan);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].ID, saved);
    EXPECT_EQ(groupOf(written[0].ID).toInt(), 42);
    EXPECT_EQ(groupOf(written[1].ID).toInt(), 42);
    EXPECT_EQ(groupOf(written[2].ID).toInt(), 43);
    EXPECT_EQ(parts(QStringLiteral("IDPracownika = 7")), 3);
}

// A changed reason removes the later parts of the group and plans them anew. If the insert then
// fails, the removal has to be undone too, or the days of March would be lost.
TEST_F(AbsenceStorageTest, AFailedReasonChangeKeepsEveryPart)
{
    const QDate start = d(2004, 2, 10);
    part(7, start, d(2004, 2, 29), 4);
    part(7, d(2004, 3, 1), d(2004, 3, 5), 4);
    std::vector<AbsencePart> stored = LoadAbsenceParts(*yd, firm, 7);
    // Imitates the row of the grouped view: the first part, stretched to the end of the last one.
    AbsencePart grouped = stored.front();
    grouped.TimeOut = d(2004, 3, 5);
    AbsencePart edited = grouped;
    // Only the reason is changed, as in the editor. TypDnia still holds the old category, and
    // deriving the new one is left to the book.
    edited.TypNb = 3;
    const AbsenceReasons reasons = sampleReasons();
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    Answers none;
    const AbsencePlan plan
        = book.EditAbsence(grouped, edited, stored, {2004, 30, false, 90}, none.ask());
    // Of the two stored parts the first keeps its row and is updated; only the second is to be
    // deleted.
    EXPECT_EQ(plan.deleted.size(), 1u);
    failInsertsFrom(d(2004, 3, 1));
    EXPECT_ANY_THROW(ApplyAbsencePlan(*yd, firm, plan));
    const std::vector<AbsencePart> after = LoadAbsenceParts(*yd, firm, 7);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].TypDnia, 1);
    EXPECT_EQ(after[0].TimeOut, d(2004, 2, 29));
    EXPECT_EQ(after[1].TimeIn, d(2004, 3, 1));
}

// The highest number in use is 9, so the two loose parts get 10 and 11, each a group of its own
// even though they belong to different employees. Existing numbers must not move, since they hold
// the parts of an absence together.
TEST_F(AbsenceStorageTest, NumberingGivesOnlyUngroupedPartsNewGroups)
{
    const qint64 a = part(7, d(2004, 1, 5), d(2004, 1, 31), 5);
    const qint64 b = part(7, d(2004, 2, 1), d(2004, 2, 10), 5);
    const qint64 c = part(7, d(2004, 3, 1), d(2004, 3, 2), QVariant());
    const qint64 e = part(8, d(2004, 3, 1), d(2004, 3, 2), 9);
    const qint64 f = part(8, d(2004, 4, 1), d(2004, 4, 2), QVariant());
    EXPECT_EQ(NumberUngroupedParts(*yd, firm), 2);
    EXPECT_EQ(groupOf(a).toInt(), 5);
    EXPECT_EQ(groupOf(b).toInt(), 5);
    EXPECT_EQ(groupOf(e).toInt(), 9);
    EXPECT_EQ(groupOf(c).toInt(), 10);
    EXPECT_EQ(groupOf(f).toInt(), 11);
    // A second run finds nothing loose, so it can be repeated without using up numbers.
    EXPECT_EQ(NumberUngroupedParts(*yd, firm), 0);
}

// A numbered absence is deleted by employee and group together, a loose one by its ID. The
// returned count is that of the rows removed.
TEST_F(AbsenceStorageTest, AGroupIsDeletedByEmployeeAndGroupAnUngroupedPartAlone)
{
    part(7, d(2004, 1, 5), d(2004, 1, 31), 5);
    part(7, d(2004, 2, 1), d(2004, 2, 10), 5);
    part(7, d(2004, 2, 11), d(2004, 2, 20), 6, 13);
    // A damaged table: another employee's part with the same group number.
    part(8, d(2004, 1, 5), d(2004, 1, 6), 5);
    const qint64 loose1 = part(7, d(2004, 5, 1), d(2004, 5, 2), QVariant());
    part(7, d(2004, 6, 1), d(2004, 6, 2), QVariant());
    // The ID of 0 plays no part here because a group is given. The employee's group 6 and the row
    // of employee 8 with the same number 5 must both remain.
    EXPECT_EQ(DeleteAbsenceGroup(*yd, firm, 7, 5, 0), 2);
    EXPECT_EQ(parts(QStringLiteral("GrupaWyjatku = 5")), 1);
    EXPECT_EQ(parts(QStringLiteral("GrupaWyjatku = 6")), 1);
    // Loose parts share a null group, so deleting by group would not tell them apart; the ID picks
    // this one and leaves the other.
    EXPECT_EQ(DeleteAbsenceGroup(*yd, firm, 7, QVariant(), loose1), 1);
    EXPECT_EQ(parts(QStringLiteral("GrupaWyjatku IS NULL")), 1);
}

// Three parts of group 5 become one row from 20 January to 10 March. Group 6 follows on the very
// next day and still has its own row, because the group number joins parts and not the adjoining
// dates. The two loose parts adjoin as well and also stay apart.
TEST_F(AbsenceStorageTest, TheGroupedViewShowsOneRowPerGroupAndLooseParts)
{
    part(7, d(2004, 1, 20), d(2004, 1, 31), 5);
    part(7, d(2004, 2, 1), d(2004, 2, 29), 5);
    part(7, d(2004, 3, 1), d(2004, 3, 10), 5);
    part(7, d(2004, 3, 11), d(2004, 3, 20), 6, 13);
    part(7, d(2004, 5, 1), d(2004, 5, 2), QVariant());
    part(7, d(2004, 5, 3), d(2004, 5, 4), QVariant());
    db::TableDataset table(QStringLiteral("tblWyjatkow"));
    table.setSession(yd.get());
    table.setFolder(firm);
    table.setTableName(QStringLiteral("F0011Y&D.DB"));
    table.open();
    db::MemoryDataset grouped(QStringLiteral("mmdNieobecnosci"));
    // The memory dataset needs the fields of the table before the view can be filled into it.
    grouped.copyStructure(table);
    RebuildAbsenceView(table, grouped);
    // Must stop the test on a mismatch, since the loop below uses the row number as an index into
    // the four expected periods.
    ASSERT_EQ(grouped.recordCount(), 4);
    const std::vector<std::pair<QDate, QDate>> rows{{d(2004, 1, 20), d(2004, 3, 10)},
        {d(2004, 3, 11), d(2004, 3, 20)}, {d(2004, 5, 1), d(2004, 5, 2)},
        {d(2004, 5, 3), d(2004, 5, 4)}};
    int i = 0;
    for (grouped.first(); !grouped.eof(); grouped.next(), ++i) {
        EXPECT_EQ(grouped.fieldByName(QStringLiteral("TimeIn")).asDate(), rows[size_t(i)].first);
        EXPECT_EQ(grouped.fieldByName(QStringLiteral("TimeOut")).asDate(), rows[size_t(i)].second);
    }
}

// ---- the card and the browser ----

class AbsenceCardTest : public cardtest::CardTest {
protected:
    AbsenceCardTest()
    {
        // The firm's options are global, so they are saved here, replaced by defaults for the test
        // and put back in the destructor. Otherwise values set elsewhere could move the limit of
        // 30 days that the questions rely on.
        savedOptions = CurrentFirmOptions;
        CurrentFirmOptions = FirmOptions{};
    }
    ~AbsenceCardTest() override { CurrentFirmOptions = savedOptions; }

    void SetUp() override
    {
        // The user renames and recolours some of the built-in reasons.
        const std::pair<int, const char*> names[]
            = {{1, "Choroba"}, {3, "Urlop wypoczynkowy"}, {13, "Zasiłek chorobowy"},
                {14, "Zasiłek chorobowy 100%"}, {22, "Niepłatny pierwszy dzień"}};
        // Only existing rows are updated, so the built-in reasons must already be in the
        // dictionary. The grid is later expected to show these names and not the original ones.
        for (const auto& [code, name] : names)
            yd->execSql(QStringLiteral("UPDATE \"d0009Y&D\" SET NazwaEdycyjna = :name, Obrazek "
                                       "= :picture WHERE Typ_Nieobecnosci = :code"),
                {{QStringLiteral("code"), code}, {QStringLiteral("name"), QString::fromUtf8(name)},
                    // Red, lime or blue cells with white digits.
                    {QStringLiteral("picture"), 0x000F0000 + 10 + code % 3}},
                dictionary);
        person = addEmployee({.nazwisko = QStringLiteral("Nowak")});
        // A calendar, so that the card shows its absence panel.
        for (int i = 0; i < 366; ++i) {
            // 366 rows cover the whole leap year 2004, each day from 8 to 16.
            const QDate day = d(2004, 1, 1).addDays(i);
            addFirmRow(QStringLiteral("f0007Y&D"),
                {{QStringLiteral("IDPracownika"), person},
                    {QStringLiteral("TimeIn"), QDateTime(day, QTime(8, 0))},
                    {QStringLiteral("TimeOut"), QDateTime(day, QTime(16, 0))},
                    {QStringLiteral("TypDnia"), 0}});
        }
    }

    // Like the helper of the storage tests, but for the employee of the card, with the month of
    // settlement filled in. Parts that share `start` belong to one illness even when their groups
    // differ.
    qint64 part(QDate in, QDate out, const QVariant& group, int category = 1,
        const QVariant& start = QVariant())
    {
        return addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), person},
                {QStringLiteral("TimeIn"), QDateTime(in, QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(out, QTime(0, 0))},
                {QStringLiteral("TypDnia"), category}, {QStringLiteral("TypNb"), category},
                {QStringLiteral("GrupaWyjatku"), group}, {QStringLiteral("DateStart"), start},
                {QStringLiteral("MiesiacRozLicz"), in.month()},
                {QStringLiteral("RokRozliczenia"), in.year()},
                {QStringLiteral("OpcjeNieObecnosci"), CardAbsenceOptions()}});
    }

    // Reads the table again on each call, so it shows what was really saved and not what the card
    // holds in memory.
    std::vector<AbsencePart> stored() { return LoadAbsenceParts(*yd, firm, int(person)); }

    // Opens the card on the employee and runs `script` in it.
    void onCard(const std::function<void(TfrmEditPerson&)>& script)
    {
        open();
        selectInRegister(person);
        // The card is left with Cancel, yet the tests find the changes in the table afterwards.
        // Absences are therefore saved when their own editor is confirmed and do not wait for the
        // card.
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            script(f);
            return ui::ModalResult::Cancel;
        });
    }

    FirmOptions savedOptions;
    qint64 person = 0;
};

// The whole path for a new absence: marking days in the grid, the question about the limit, the
// split, the storage and the refreshed list. The 45 days give three stored parts but two rows on
// the card, one per group.
TEST_F(AbsenceCardTest, AnAbsenceAddedOnTheCardIsSplitAfterTheQuestion)
{
    onCard([&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsNieobecnosci);
        EXPECT_FALSE(f.btnEdycjaNieobecnosci->isEnabled());
        test::ModalDriver editor;
        // The editor is modal, so the click on the button returns only after it is closed. The
        // steps to run inside must be handed over beforehand.
        editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
            // The three-month grid marks the days of the absence in hand.
            EXPECT_EQ(f.AbsenceInEdit, &e.Record());
            EXPECT_EQ(e.lblCaption->text(), f.pnlName->text());
            db::Dataset& r = e.Record();
            EXPECT_EQ(r.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString(),
                CardAbsenceOptions());
            EXPECT_EQ(r.fieldByName(QStringLiteral("TypNb")).asInteger(), 1);
            // The days are marked on the card's three-month grid.
            for (const QDate& day : {d(2004, 2, 10), d(2004, 3, 25)}) {
                // The grid has to contain the day, or there would be no cell to click. Its
                // position is taken from the cell itself, so the test does not depend on the
                // layout of the months.
                const auto cell = std::find_if(f.Picture.cells.begin(), f.Picture.cells.end(),
                    [&day](const PictureCell& c) { return c.DATA == day; });
                ASSERT_NE(cell, f.Picture.cells.end());
                // The first click sets the start and the second the end of the absence, which is
                // why the days are gone through in this order.
                f.pbTrzyMiesiaceMouseDown(
                    ThreeMonthPicture::cellRect(cell->XPOS, cell->YPOS).center());
            }
            EXPECT_EQ(r.fieldByName(QStringLiteral("TimeIn")).asDate(), d(2004, 2, 10));
            EXPECT_EQ(r.fieldByName(QStringLiteral("TimeOut")).asDate(), d(2004, 3, 25));
            e.btnOK->click();
        });
        // Registered before the editor opens, because the question comes up while the same click
        // is still being handled.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("przekroczyła 30 dni"), MsgButton::Yes);
        f.bbnDodaj->click();
        // Nothing pending means that the editor and the question really appeared; otherwise the
        // checks inside the callback would have been skipped without notice.
        EXPECT_EQ(editor.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
        // The pointer leads to the editor's record, so it must be cleared once the editor has
        // closed.
        EXPECT_EQ(f.AbsenceInEdit, nullptr);
        // The return from the editor keeps the tab.
        EXPECT_EQ(f.pgcPerson->currentWidget(), f.tsNieobecnosci);
        // Two absences: sick pay and benefit, shown in the window around March.
        EXPECT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        EXPECT_TRUE(f.btnEdycjaNieobecnosci->isEnabled());
        // The 30 days of sick pay and the 15 of the benefit are counted together.
        EXPECT_EQ(f.lblDniChoroby->text(), QStringLiteral("45"));
        f.mmdNieobecnosci->first();
        EXPECT_EQ(f.mmdNieobecnosci->fieldByName(QStringLiteral("NieobRozl")).asString(),
            QStringLiteral("N"));
        EXPECT_EQ(f.mmdNieobecnosci->fieldByName(QStringLiteral("TypNb")).displayText(),
            QStringLiteral("Choroba"));
        test::keepScreenshot(&f, QStringLiteral("card_absences"));
    });
    const std::vector<AbsencePart> parts = stored();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].TimeOut, d(2004, 2, 29));
    EXPECT_EQ(parts[1].TimeOut, d(2004, 3, 10));
    EXPECT_EQ(parts[2].TypDnia, 13);
    // The cut at the month end stays in the group, while the change to the benefit opens the next
    // one.
    EXPECT_EQ(parts[0].GrupaWyjatku, parts[1].GrupaWyjatku);
    EXPECT_EQ(parts[2].GrupaWyjatku.toInt(), parts[0].GrupaWyjatku.toInt() + 1);
}

// A new installation offers every built-in reason, and an absence of each is
// added on the card with the report code of its reason.
TEST_F(AbsenceCardTest, AnAbsenceOfEachBuiltInKindIsAddedOnANewInstallation)
{
    const AbsenceReasons reasons = AbsenceReasons::load(*yd, dictionary);
    ASSERT_EQ(reasons.reasons.size(), 30u);
    onCard([&](TfrmEditPerson& f) {
        // The absences lie one week apart and last two days, so they do not overlap. Thirty weeks
        // from 5 January reach the end of July, which is still inside the calendar made in SetUp.
        QDate monday = d(2004, 1, 5);
        for (const AbsenceReasons::Reason& reason : reasons.reasons) {
            SCOPED_TRACE(reason.code);
            // The one-day amount belongs to a sickness starting that day: the
            // one of 80 %, added first.
            const bool oneDay = reason.code == 21;
            // The exception falls on the first day of the first absence, so the order of the
            // loaded reasons matters: the sickness of 80 % has to come before code 21.
            const QDate first = oneDay ? d(2004, 1, 5) : monday;
            const QDate last = oneDay ? first : first.addDays(1);
            test::ModalDriver editor;
            editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
                ui::DbLookupComboBox* list = e.DBLookupComboBox4;
                EXPECT_EQ(list->count(), 30);
                const int index = list->findData(reason.code);
                ASSERT_GE(index, 0);
                // Choosing the entry from code does not emit activated, which Qt sends only when
                // the user picks one. The signal is emitted by hand below so that the editor
                // reacts to the new reason.
                list->setCurrentIndex(index);
                emit list->activated(index);
                db::Dataset& r = e.Record();
                // With a valid date and no valid time, QDateTime takes midnight, the same time of
                // day that the other tests set explicitly.
                r.fieldByName(QStringLiteral("TimeIn")).setAsDateTime(QDateTime(first, QTime()));
                r.fieldByName(QStringLiteral("TimeOut")).setAsDateTime(QDateTime(last, QTime()));
                e.btnOK->click();
            });
            f.bbnDodaj->click();
            EXPECT_EQ(editor.pending(), 0);
            monday = monday.addDays(7);
        }
    });
    const std::vector<AbsencePart> parts = stored();
    for (const AbsenceReasons::Reason& reason : reasons.reasons) {
        SCOPED_TRACE(reason.code);
        // Each reason was used once, so the code finds its part whatever the order of the rows.
        const auto part = std::find_if(parts.begin(), parts.end(),
            [&](const AbsencePart& p) { return p.TypNb == reason.code; });
        ASSERT_NE(part, parts.end());
        // For a built-in reason the category equals the code; only user reasons are based on
        // another one.
        EXPECT_EQ(part->TypDnia, reason.code);
        EXPECT_EQ(part->KodRSA.toString(), reason.KodRSA.toString());
    }
}

// A start date is entered first, so there is something to throw away. Neither the list nor the
// table may keep the half-filled record.
TEST_F(AbsenceCardTest, CancelLeavesNothing)
{
    onCard([&](TfrmEditPerson& f) {
        test::ModalDriver editor;
        editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
            e.Record()
                .fieldByName(QStringLiteral("TimeIn"))
                .setAsDateTime(QDateTime(d(2004, 3, 1), QTime(0, 0)));
            e.btnAnuluj->click();
        });
        f.bbnDodaj->click();
        EXPECT_EQ(f.mmdNieobecnosci->recordCount(), 0);
        EXPECT_FALSE(f.bbnSzczegoly->isEnabled());
    });
    EXPECT_TRUE(stored().empty());
}

// Changing the reason of an absence in two parts gives both a new group. The highest number is 9,
// held by the unrelated leave, so the new group is 10 and not 5.
TEST_F(AbsenceCardTest, AChangedReasonRegroupsTheAbsence)
{
    const QVariant start = d(2004, 2, 10);
    part(d(2004, 2, 10), d(2004, 2, 29), 4, 1, start);
    part(d(2004, 3, 1), d(2004, 3, 5), 4, 1, start);
    part(d(2004, 3, 8), d(2004, 3, 9), 9, 3, QVariant(d(2004, 3, 8)));
    onCard([&](TfrmEditPerson& f) {
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        f.mmdNieobecnosci->first();
        EXPECT_EQ(
            f.mmdNieobecnosci->fieldByName(QStringLiteral("TimeOut")).asDate(), d(2004, 3, 5));
        test::ModalDriver editor;
        editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
            // An existing absence is edited in a copy in memory, because the row on the card
            // stands for several stored parts. The card's pointer must lead to that copy while the
            // editor is open.
            EXPECT_TRUE(e.UseMemoryCopy);
            EXPECT_EQ(f.AbsenceInEdit, &e.mmdNieonecnosci_ed);
            db::Dataset& r = e.Record();
            // An existing record must be put into edit state before its fields are set; a newly
            // added one already accepts values.
            r.edit();
            r.fieldByName(QStringLiteral("TypNb")).setAsInteger(3);
            r.fieldByName(QStringLiteral("OpisWyjatku")).setAsString(QStringLiteral("zmiana"));
            e.btnOK->click();
        });
        f.btnEdycjaNieobecnosci->click();
        EXPECT_EQ(editor.pending(), 0);
        EXPECT_EQ(f.mmdNieobecnosci->recordCount(), 2);
    });
    const std::vector<AbsencePart> parts = stored();
    ASSERT_EQ(parts.size(), 3u);
    // The first part is kept and cut at the month end again in a new group.
    EXPECT_EQ(parts[0].TimeIn, d(2004, 2, 10));
    EXPECT_EQ(parts[0].TimeOut, d(2004, 2, 29));
    EXPECT_EQ(parts[0].TypDnia, 3);
    EXPECT_EQ(parts[0].GrupaWyjatku.toInt(), 10);
    EXPECT_EQ(parts[1].TypDnia, 3);
    EXPECT_EQ(parts[1].GrupaWyjatku.toInt(), 9);
    // The part of March was deleted and inserted again, so it now comes after the leave of 8 March
    // although it starts earlier. The rows are compared in stored order and not by date.
    EXPECT_EQ(parts[2].TimeIn, d(2004, 3, 1));
    EXPECT_EQ(parts[2].TimeOut, d(2004, 3, 5));
    EXPECT_EQ(parts[2].GrupaWyjatku.toInt(), 10);
    EXPECT_EQ(parts[2].OpisWyjatku, QStringLiteral("zmiana"));
}

// The two groups are one illness because they have the same DateStart. An edit of the first that
// leaves the reason alone must reach the benefit in group 5 as well.
TEST_F(AbsenceCardTest, AnUnchangedReasonSpreadsTheEditOverTheIllness)
{
    const QVariant start = d(2004, 2, 10);
    part(d(2004, 2, 10), d(2004, 2, 29), 4, 1, start);
    part(d(2004, 3, 1), d(2004, 3, 10), 5, 13, start);
    onCard([&](TfrmEditPerson& f) {
        f.RadioButton1->click();
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        f.mmdNieobecnosci->first();
        test::ModalDriver editor;
        editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
            db::Dataset& r = e.Record();
            r.edit();
            r.fieldByName(QStringLiteral("KodChor")).setAsString(QStringLiteral("B"));
            e.btnOK->click();
        });
        f.btnEdycjaNieobecnosci->click();
    });
    for (const AbsencePart& p : stored()) {
        EXPECT_EQ(p.KodChor.toString(), QStringLiteral("B"));
        // Both parts must still count as waiting to be calculated after the edit.
        EXPECT_TRUE(absencerules::option(p.OpcjeNieObecnosci, absencerules::optToCalculate));
    }
}

// One confirmation removes both parts of group 4, and a second one the loose part, so two answers
// with Yes empty a table of three rows.
TEST_F(AbsenceCardTest, DeletingRemovesTheWholeGroupOnlyAfterYes)
{
    part(d(2004, 3, 1), d(2004, 3, 31), 4);
    part(d(2004, 4, 1), d(2004, 4, 5), 4);
    part(d(2004, 3, 1), d(2004, 3, 2), QVariant(), 3);
    onCard([&](TfrmEditPerson& f) {
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        f.mmdNieobecnosci->first();
        {
            // Each click has its own responder in its own block, so an answer left over from one
            // question cannot serve the next.
            test::MessageResponder boxes;
            boxes.expect(
                QStringLiteral("Czy na pewno chcesz skasować tą nieobecność ?"), MsgButton::No);
            f.btnUsunNieobecnosci->click();
        }
        EXPECT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        for (int i = 0; i < 2; ++i) {
            test::MessageResponder boxes;
            boxes.expect(
                QStringLiteral("Czy na pewno chcesz skasować tą nieobecność ?"), MsgButton::Yes);
            f.btnUsunNieobecnosci->click();
        }
        EXPECT_EQ(f.mmdNieobecnosci->recordCount(), 0);
        EXPECT_FALSE(f.btnUsunNieobecnosci->isEnabled());
        // The sum of sick days has to follow the deletion at once, without opening the card again.
        EXPECT_EQ(f.lblDniChoroby->text(), QStringLiteral("0"));
    });
    EXPECT_TRUE(stored().empty());
}

// The browser works on the single parts of one absence. Parts may be removed from the end only,
// and new ones continue after the last day, so the absence keeps no gap.
TEST_F(AbsenceCardTest, TheBrowserDeletesFromTheEndAndContinuesByMonths)
{
    const QVariant start = d(2004, 1, 20);
    part(d(2004, 1, 20), d(2004, 1, 31), 4, 3, start);
    part(d(2004, 2, 1), d(2004, 2, 29), 4, 3, start);
    part(d(2004, 3, 1), d(2004, 3, 24), 4, 3, start);
    onCard([&](TfrmEditPerson& f) {
        f.RadioButton1->click();
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 1);
        test::ModalDriver windows;
        windows.expect<TfrmBrowseNieobecnosci>([&](TfrmBrowseNieobecnosci& b) {
            EXPECT_EQ(b.lblCaption->text(),
                QStringLiteral("Nieobecność trwa od: 20-01-2004 do: 24-03-2004"));
            EXPECT_EQ(b.tblNieobecnosci_br.recordCount(), 3);
            EXPECT_EQ(b.grdBrowse->column(4)->title(), QStringLiteral("Przyczyna nieobecności"));
            test::keepScreenshot(&b, QStringLiteral("absence_browser"));
            {
                // The block ends the responder before the next windows open. This notice offers no
                // choice here, so no button is given.
                test::MessageResponder boxes;
                boxes.expect(QStringLiteral("możemy kasować tylko od końca"));
                b.tblNieobecnosci_br.first();
                // Moves to the part of February, which has a neighbour on each side and must
                // therefore be refused.
                b.tblNieobecnosci_br.next();
                b.bbtUsun->click();
                EXPECT_EQ(b.tblNieobecnosci_br.recordCount(), 3);
            }
            // The editor is opened from inside the browser, so its steps are registered here,
            // while the browser is already running.
            test::ModalDriver editor;
            editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
                db::Dataset& r = e.Record();
                // The new part begins on the day after 24 March. The start is fixed and its field
                // disabled, because a different date would break the chain.
                EXPECT_EQ(r.fieldByName(QStringLiteral("TimeIn")).asDate(), d(2004, 3, 25));
                EXPECT_FALSE(e.dbdOddnia->isEnabled());
                EXPECT_FALSE(e.DBedDataDostZw->isEnabled());
                r.fieldByName(QStringLiteral("TimeOut"))
                    .setAsDateTime(QDateTime(d(2004, 5, 10), QTime(0, 0)));
                e.btnOK->click();
            });
            b.bbtDodaj->click();
            // 25 March to 10 May is cut into three parts, which together with the old three makes
            // six.
            EXPECT_EQ(b.tblNieobecnosci_br.recordCount(), 6);
            EXPECT_EQ(b.lblCaption->text(),
                QStringLiteral("Nieobecność trwa od: 20-01-2004 do: 10-05-2004"));
            test::MessageResponder boxes;
            boxes.expect(
                QStringLiteral("Czy na pewno chcesz skasować tą nieobecność ?"), MsgButton::Yes);
            // Now the last part is selected, so the deletion is allowed after the question. It
            // takes away only 1 to 10 May and not the whole group.
            b.tblNieobecnosci_br.last();
            b.bbtUsun->click();
            EXPECT_EQ(b.tblNieobecnosci_br.recordCount(), 5);
            return ui::ModalResult::Cancel;
        });
        f.bbnSzczegoly->click();
        EXPECT_EQ(windows.pending(), 0);
        // The card's row now ends one part earlier.
        EXPECT_EQ(
            f.mmdNieobecnosci->fieldByName(QStringLiteral("TimeOut")).asDate(), d(2004, 4, 30));
    });
    const std::vector<AbsencePart> parts = stored();
    // Leaving the browser with Cancel undoes nothing: its additions and deletions are already in
    // the table.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[3].TimeIn, d(2004, 3, 25));
    EXPECT_EQ(parts[3].TimeOut, d(2004, 3, 31));
    EXPECT_EQ(parts[4].TimeIn, d(2004, 4, 1));
    EXPECT_EQ(parts[4].TimeOut, d(2004, 4, 30));
    EXPECT_EQ(parts[4].MiesiacRozLicz.toInt(), 4);
    // The options show that the part was made by the rules of the browser and not by those of the
    // card.
    EXPECT_EQ(parts[4].OpcjeNieObecnosci.left(4), QStringLiteral("1010"));
    for (const AbsencePart& p : parts)
        EXPECT_EQ(p.GrupaWyjatku.toInt(), 4);
}

// After the new year, a sickness of 20-12-2019 goes on into January through
// the browser's "Dodaj": the January part keeps December's period, so the
// base of the unbroken incapacity stays.
TEST_F(AbsenceCardTest, AContinuationIntoTheNewYearKeepsThePeriodOfTheAbsence)
{
    // Year and month decide which window the card shows, so they are set before it is opened. The
    // calendar of SetUp ends with 2004, hence a second one for 2020.
    A_Rok = 2020;
    A_Miesiac = 1;
    for (int i = 0; i < 366; ++i) {
        const QDate day = d(2020, 1, 1).addDays(i);
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{QStringLiteral("IDPracownika"), person},
                {QStringLiteral("TimeIn"), QDateTime(day, QTime(8, 0))},
                {QStringLiteral("TimeOut"), QDateTime(day, QTime(16, 0))},
                {QStringLiteral("TypDnia"), 0}});
    }
    const qint64 december = part(d(2019, 12, 20), d(2019, 12, 31), 5, 1, d(2019, 12, 20));
    // The helper leaves these columns empty. Twelve months from December 2018 end in November
    // 2019, the month before the sickness began.
    yd->execSql(QStringLiteral("UPDATE \"F0011Y&D\" SET SrOdMiesiac = 12, SrOdRok = 2018, "
                               "SrLiczbaMiesiecy = 12 WHERE ID = :id"),
        {{QStringLiteral("id"), december}}, firm);
    onCard([&](TfrmEditPerson& f) {
        // The window of January shows December's absence.
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 1);
        test::ModalDriver windows;
        windows.expect<TfrmBrowseNieobecnosci>([&](TfrmBrowseNieobecnosci& b) {
            test::ModalDriver editor;
            editor.expect<TfrmEditNieobecnosc>([&](TfrmEditNieobecnosc& e) {
                EXPECT_EQ(e.Record().fieldByName(QStringLiteral("TimeIn")).asDate(), d(2020, 1, 1));
                // The editor has to show the period of the December part. One worked out from
                // January 2020 would end in December 2019 instead.
                EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("GRUDZIEŃ/18"));
                EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("LISTOPAD/19"));
                // Only the averaging period is inherited; the month and year of settlement follow
                // the new part.
                EXPECT_EQ(e.speRokRozliczenia->value(), 2020);
                e.Record()
                    .fieldByName(QStringLiteral("TimeOut"))
                    .setAsDateTime(QDateTime(d(2020, 1, 10), QTime(0, 0)));
                // The notice comes up when the end date is left, so the responder must exist
                // before DateExit is called.
                test::MessageResponder notice;
                notice.expect(QStringLiteral("program nie kontroluje limitu dni"));
                // Called directly, as if the user had left the field. The period is compared again
                // afterwards, because leaving the date must not recalculate it.
                e.DateExit(e.dbdDodnia);
                EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("GRUDZIEŃ/18"));
                e.btnOK->click();
            });
            b.bbtDodaj->click();
            EXPECT_EQ(editor.pending(), 0);
            EXPECT_EQ(b.lblCaption->text(),
                QStringLiteral("Nieobecność trwa od: 20-12-2019 do: 10-01-2020"));
            return ui::ModalResult::Cancel;
        });
        f.bbnSzczegoly->click();
        EXPECT_EQ(windows.pending(), 0);
    });
    const std::vector<AbsencePart> parts = stored();
    ASSERT_EQ(parts.size(), 2u);
    const AbsencePart& january = parts[1];
    EXPECT_EQ(january.TimeIn, d(2020, 1, 1));
    EXPECT_EQ(january.TimeOut, d(2020, 1, 10));
    EXPECT_EQ(january.GrupaWyjatku.toInt(), 5);
    EXPECT_EQ(january.MiesiacRozLicz.toInt(), 1);
    EXPECT_EQ(january.RokRozliczenia.toInt(), 2020);
    // The same values must also reach the table and not only the labels of the editor.
    EXPECT_EQ(january.SrOdMiesiac.toInt(), 12);
    EXPECT_EQ(january.SrOdRok.toInt(), 2018);
    EXPECT_EQ(january.SrLiczbaMiesiecy.toInt(), 12);
}

// Opening the details of a loose part gives it a number, as the browser shows an absence by its
// group. The highest group is 7, so it becomes 8, and the two parts that already share 7 keep it.
TEST_F(AbsenceCardTest, TheBrowserNumbersOnlyLooseParts)
{
    part(d(2004, 3, 1), d(2004, 3, 31), 7);
    part(d(2004, 4, 1), d(2004, 4, 5), 7);
    const qint64 loose = part(d(2004, 3, 10), d(2004, 3, 12), QVariant(), 3);
    onCard([&](TfrmEditPerson& f) {
        ASSERT_EQ(f.mmdNieobecnosci->recordCount(), 2);
        // Selects the row by ID, since the loose part lies within the dates of the other absence
        // and its place in the list is not certain.
        ASSERT_TRUE(f.mmdNieobecnosci->locate(QStringLiteral("ID"), loose));
        test::ModalDriver windows;
        windows.expect<TfrmBrowseNieobecnosci>([&](TfrmBrowseNieobecnosci& b) {
            EXPECT_EQ(b.tblNieobecnosci_br.recordCount(), 1);
            EXPECT_EQ(
                b.tblNieobecnosci_br.fieldByName(QStringLiteral("GrupaWyjatku")).asInteger(), 8);
            return ui::ModalResult::Cancel;
        });
        f.bbnSzczegoly->click();
    });
    // The rows are in stored order again: the loose part was added last and is the third, although
    // it starts before the part of April.
    const std::vector<AbsencePart> parts = stored();
    EXPECT_EQ(parts[0].GrupaWyjatku.toInt(), 7);
    EXPECT_EQ(parts[1].GrupaWyjatku.toInt(), 7);
    EXPECT_EQ(parts[2].GrupaWyjatku.toInt(), 8);
}

} // namespace
