/*
 * Checks the rules for absences and the editor that applies them, first as plain functions on
 * dates and option strings, then through the form on a firm database. The form tests share one
 * pattern: seed rows, open the editor on a new or stored part, queue the expected message boxes
 * and a script, and let showModal() run the script. Afterwards they read the table again to see
 * what was posted. The fixture resets the global data module, browse kind and firm options for
 * each test, because the editor works on these globals.
 */
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "hr/absences/editnieobecnosc.h"
#include "tests/years/years_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace absencerules;
using ui::ModalResult;

const QString fOpcje = QStringLiteral("OpcjeNieObecnosci");

// Builds a full-width option string with just the given positions set, so a case lists only what
// differs from the blank options.
QString optionsWith(std::initializer_list<int> positions)
{
    QString options = fullOptions(QString());
    for (const int p : positions)
        setOption(options, p, true);
    return options;
}

// ---- rules without a form ----

TEST(AbsenceRules, FirstDayRuleByDatesCategoryAndChoice)
{
    // The cases sit on the edges of the rule. Both end days count, so 10 to 15 March is 6 days and
    // still has an unpaid first day, while 10 to 16 March is 7 and has not. In 2002 the box is
    // checked but locked. From 2004 it is hidden and the rule is marked as off, whatever the
    // options held before.
    const struct {
        const char* what;
        QDate in, out;
        int typDnia;
        QString options;
        bool visible, enabled, checked;
        bool unpaid, ruleOff;
    } cases[] = {
        {"6 days of sickness in 2003", {2003, 3, 10}, {2003, 3, 15}, 1, optionsWith({}), true, true,
            true, true, false},
        {"7 days of sickness in 2003", {2003, 3, 10}, {2003, 3, 16}, 1, optionsWith({}), true,
            false, false, false, false},
        {"short leave in 2003", {2003, 3, 10}, {2003, 3, 12}, 3, optionsWith({}), true, false,
            false, false, false},
        {"short sickness in 2002", {2002, 3, 10}, {2002, 3, 12}, 2, optionsWith({}), true, false,
            true, true, false},
        {"a paid first day chosen", {2003, 3, 10}, {2003, 3, 12}, 1, optionsWith({4}), true, true,
            false, false, false},
        {"rule off before 2004", {2003, 3, 10}, {2003, 3, 12}, 1, optionsWith({5, 6}), true, false,
            true, true, true},
        {"any part from 2004", {2004, 1, 1}, {2004, 1, 3}, 1, optionsWith({4, 5}), false, false,
            false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // refreshFirstDay() writes into the string it gets, so each case works on a copy of the
        // constant table's options.
        QString options = c.options;
        const FirstDayBox box = refreshFirstDay(options, c.in, c.out, c.typDnia, true);
        EXPECT_EQ(box.visible, c.visible);
        EXPECT_EQ(box.enabled, c.enabled);
        EXPECT_EQ(box.checked, c.checked);
        EXPECT_EQ(option(options, optFirstDayUnpaid), c.unpaid);
        EXPECT_EQ(option(options, optNoFirstDayRule), c.ruleOff);
        // Setting options must not change the width of the stored string, as each option is found
        // by its position.
        EXPECT_EQ(options.size(), 255);
    }
}

TEST(AbsenceRules, AClickRecordsTheChoiceOfAPaidFirstDay)
{
    // The first refresh marks the day as unpaid by rule, since 10 to 12 March 2003 is a short
    // sickness. The click must both clear that mark and record that a choice was made; without the
    // record the next refresh would mark the day again.
    QString options = optionsWith({});
    refreshFirstDay(options, {2003, 3, 10}, {2003, 3, 12}, 1, true);
    clickFirstDay(options, false);
    EXPECT_TRUE(option(options, optFirstDayChosen));
    EXPECT_FALSE(option(options, optFirstDayUnpaid));
    // The choice now outlives the rule.
    refreshFirstDay(options, {2003, 3, 10}, {2003, 3, 12}, 1, true);
    EXPECT_FALSE(option(options, optFirstDayUnpaid));
    clickFirstDay(options, true);
    EXPECT_TRUE(option(options, optFirstDayUnpaid));
}

TEST(AbsenceRules, AveragingPeriodByStartDateAndFirmOption)
{
    // With no stored length, the six-month choice counts only for starts before 8 February 2005:
    // the 7th gives 6 months, the 8th gives 12. A stored length wins over both, as in the case
    // with 3. The period ends in the month before the absence, so a start in March 2005 with 12
    // months gives March 2004 to February 2005.
    const struct {
        QDate in;
        bool sixMonths;
        int stored;
        int months;
        QString from, to;
    } cases[] = {
        {{2005, 3, 15}, true, 0, 12, "MARZEC/04", "LUTY/05"},
        {{2004, 3, 15}, true, 0, 6, "WRZESIEŃ/03", "LUTY/04"},
        {{2004, 3, 15}, false, 0, 12, "MARZEC/03", "LUTY/04"},
        {{2005, 2, 7}, true, 0, 6, "SIERPIEŃ/04", "STYCZEŃ/05"},
        {{2005, 2, 8}, true, 0, 12, "LUTY/04", "STYCZEŃ/05"},
        {{2005, 3, 15}, false, 3, 3, "GRUDZIEŃ/04", "LUTY/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString(Qt::ISODate).toStdString() + " " + c.from.toStdString());
        const int months = averagingMonths(c.in, c.sixMonths, c.stored);
        EXPECT_EQ(months, c.months);
        const Month start = periodStartFor(c.in, months);
        EXPECT_EQ(monthText(start), c.from);
        // The first month is part of the period, so the last one lies months - 1 further: March
        // 2004 moved by 11 is February 2005.
        EXPECT_EQ(monthText(start.moved(months - 1)), c.to);
    }
    // Empty input gives empty results: no date means no months, and an unset month prints as
    // nothing. The last two lines check that moving a month carries over the year in both
    // directions.
    EXPECT_EQ(averagingMonths(QDate(), true), 0);
    EXPECT_EQ(monthText(Month{}), QString());
    EXPECT_EQ((Month{1, 2004}.moved(-1)), (Month{12, 2003}));
    EXPECT_EQ((Month{12, 2004}.moved(1)), (Month{1, 2005}));
}

TEST(AbsenceRules, OkRefusalsInOrder)
{
    const Month march04{3, 2004};
    // The order matters to the user, who sees one message at a time: with both dates missing, the
    // start is asked for first. Twelve months from April 2004 end in March 2005, the month of the
    // absence, and are refused; from March 2004 they end in February and pass. An unset period is
    // not refused here.
    const struct {
        const char* what;
        QDate in, out;
        Month start;
        int months;
        const char* refusal;
    } cases[] = {
        {"no start", {}, {}, march04, 12, "Należy podać datę początku nieobecności."},
        {"no end", {2005, 3, 15}, {}, march04, 12, "Należy podać datę końca nieobecności."},
        {"end before start", {2005, 3, 15}, {2005, 3, 14}, march04, 12,
            "Data początku nieobecności jest większa od daty końca nieobecności."},
        {"period into the month", {2005, 3, 15}, {2005, 3, 20}, Month{4, 2004}, 12,
            "Koniec okresu naliczania średniej nie może pokrywać się z nieobecnością."},
        {"period ends the month before", {2005, 3, 15}, {2005, 3, 20}, march04, 12, nullptr},
        {"one day", {2005, 3, 15}, {2005, 3, 15}, march04, 12, nullptr},
        {"no period", {2005, 3, 15}, {2005, 3, 15}, Month{}, 12, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = okRefusal(c.in, c.out, c.start, c.months);
        // value_or() lets a missing refusal fail as an unequal text instead of reading an empty
        // optional. In the other branch the text is read only when the check fails, that is, when
        // there is one.
        if (c.refusal)
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal));
        else
            EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
    }
}

// ---- the editor on a firm ----

class AbsenceTest : public yearstest::YearsTest {
protected:
    // Sets up the reasons the tests choose from, and the globals the editor uses. Reason 1000 has
    // a code of its own but type 1, which lets the tests tell apart what follows the code from
    // what follows the type. The firm options are reset because some tests change them and the
    // variable outlives a single test.
    AbsenceTest()
    {
        clearDictionaryTable(QStringLiteral("d0009Y&D"));
        addReason(1, QStringLiteral("Choroba"), 1, QStringLiteral("331"));
        addReason(3, QStringLiteral("Urlop wypoczynkowy"), 3, QStringLiteral("100"));
        addReason(21, QStringLiteral("Jeden dzień choroby"), 21, QStringLiteral("331"));
        addReason(1000, QStringLiteral("Choroba w delegacji"), 1, QStringLiteral("332"));
        createCatalogue();
        registers = std::make_unique<TdmPrx_St>();
        dmPrx_St = registers.get();
        BrowseKind = bkPerson;
        CurrentFirmOptions = FirmOptions();
    }

    ~AbsenceTest() override
    {
        // The global is only a borrowed pointer to what registers owns. It is cleared first so
        // that it never points to a destroyed module.
        dmPrx_St = nullptr;
        registers.reset();
    }

    // Codes below 1000 are stored as read-only, those from 1000 on as editable. The type is what
    // ends up as the day type of a part, whereas the code is the reason chosen.
    void addReason(int code, const QString& name, int type, const QString& kodRsa)
    {
        addDictionaryRow(QStringLiteral("d0009Y&D"),
            {{QStringLiteral("Typ_Nieobecnosci"), code}, {QStringLiteral("Nazwa"), name},
                {QStringLiteral("NazwaEdycyjna"), name}, {QStringLiteral("Visible"), 1},
                {QStringLiteral("Type"), type}, {QStringLiteral("KodRSA"), kodRsa},
                {QStringLiteral("ReadOnly"), code < 1000}});
    }

public:
    // A stored part of group 7.
    qint64 addAbsence(
        int employee, const QDate& in, const QDate& out, int typDnia, const QVariantMap& more = {})
    {
        QVariantMap row{{QStringLiteral("IDPracownika"), employee},
            {QStringLiteral("TimeIn"), in.startOfDay()},
            {QStringLiteral("TimeOut"), out.startOfDay()}, {QStringLiteral("TypDnia"), typDnia},
            {QStringLiteral("TypNb"), typDnia},
            {QStringLiteral("OpcjeNieObecnosci"), QStringLiteral("0001").leftJustified(255, '0')},
            {QStringLiteral("GrupaWyjatku"), 7}, {QStringLiteral("DateStart"), in}};
        // Given fields come last and replace the defaults of the same name, so a case can bring
        // its own options or group.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        return addFirmRow(QStringLiteral("F0011Y&D"), row);
    }

protected:
    // Reads straight from the firm database and not through the editor's dataset, so it shows what
    // was really posted. The field name is put into the statement as text because SQL cannot bind
    // a column name; the ID is bound.
    QVariant stored(qint64 id, const char* field)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"F0011Y&D\" WHERE ID = :id")
                              .arg(QLatin1String(field)),
            {{QStringLiteral("id"), id}}, FirmDbPath);
    }

    int absences() { return count(FirmDbPath, QStringLiteral("F0011Y&D")); }

    // The editor in the card's add mode on a new part of employee 1.
    ui::FormPtr<TfrmEditNieobecnosc> addOnCard(
        int reason = 1, const QString& options = QStringLiteral("0001").leftJustified(255, '0'))
    {
        // The mode is prepared before the table is opened, and the row is appended last. It is not
        // posted here: it stays in insert state until the script presses OK or Cancel, so the
        // table count does not change yet.
        auto editor = ui::makeForm<TfrmEditNieobecnosc>();
        editor->PrepareAppend();
        editor->OpenAbsenceTable();
        db::Dataset& part = editor->tblNieobecnosci_ed;
        part.append();
        part.fieldByName(QStringLiteral("IDPracownika")).setAsInteger(1);
        part.fieldByName(QStringLiteral("TypNb")).setAsInteger(reason);
        part.fieldByName(fOpcje).setAsString(options);
        return editor;
    }

    // Types the dates as the user does, leaving each field.
    static void enterDates(TfrmEditNieobecnosc& editor, const QDate& in, const QDate& out)
    {
        // Setting a field from code moves no focus, so the exit handler is called by hand after
        // each date. At the first call the end date may still be empty, as it is for a user who
        // fills in the form from the top.
        db::Dataset& part = editor.Record();
        part.fieldByName(QStringLiteral("TimeIn")).setAsDate(in);
        editor.DateExit(editor.dbdOddnia);
        part.fieldByName(QStringLiteral("TimeOut")).setAsDate(out);
        editor.DateExit(editor.dbdDodnia);
    }

    // The field alone does not tell the form that a reason was picked; closing the list is the
    // step that makes it react, so both are done here.
    static void chooseReason(TfrmEditNieobecnosc& editor, int code)
    {
        editor.Record().fieldByName(QStringLiteral("TypNb")).setAsInteger(code);
        editor.ReasonCloseUp();
    }

    // Owns the module that dmPrx_St points to for the length of one test.
    std::unique_ptr<TdmPrx_St> registers;
};

TEST_F(AbsenceTest, AddOnTheCardPostsThePartWithItsPeriodAndOptions)
{
    auto editor = addOnCard();
    test::ModalDriver driver;
    // The script only runs inside showModal() below, while the form is visible. Choosing 1000 must
    // give type 1 and the code "332" of that reason. A start in March 2005 gives 12 months, March
    // 2004 to February 2005, and the first-day box is hidden because the part lies after 2003.
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        EXPECT_TRUE(e.dbdOddnia->isEnabled());
        EXPECT_FALSE(e.speMiesiacRozLicz->isVisible());
        chooseReason(e, 1000);
        enterDates(e, {2005, 3, 15}, {2005, 3, 20});
        EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("MARZEC/04"));
        EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("LUTY/05"));
        EXPECT_EQ(e.edMShift->text(), QStringLiteral("12"));
        EXPECT_FALSE(e.chboxNieplanyPierwszyDzien->isVisible());
        test::keepScreenshot(&e, QStringLiteral("TfrmEditNieobecnosc"));
        e.btnOK->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Yes);
    // Stops the test unless exactly one part exists, since the query below takes its ID without a
    // condition.
    ASSERT_EQ(absences(), 1);
    const qint64 id
        = yd->scalar(QStringLiteral("SELECT ID FROM \"F0011Y&D\""), {}, FirmDbPath).toLongLong();
    EXPECT_EQ(stored(id, "TypDnia").toInt(), 1);
    EXPECT_EQ(stored(id, "KodRSA").toString(), QStringLiteral("332"));
    EXPECT_EQ(stored(id, "SrOdMiesiac").toInt(), 3);
    EXPECT_EQ(stored(id, "SrOdRok").toInt(), 2004);
    EXPECT_EQ(stored(id, "SrLiczbaMiesiecy").toInt(), 12);
    EXPECT_EQ(stored(id, "DateStart").toDate(), QDate(2005, 3, 15));
    const QString options = stored(id, "OpcjeNieObecnosci").toString();
    EXPECT_TRUE(option(options, optToCalculate));
    EXPECT_TRUE(option(options, optNoFirstDayRule));
    EXPECT_FALSE(option(options, optFirstDayUnpaid));
}

TEST_F(AbsenceTest, AShortSicknessOf2003HasItsFirstDayUnpaidUnlessCleared)
{
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        // Starts from blank options instead of the default string with its fourth character set.
        // The last check needs this: the choice may be recorded only when the user clicked.
        auto editor = addOnCard(1, fullOptions(QString()));
        test::ModalDriver driver;
        driver.expect<TfrmEditNieobecnosc>([clear](TfrmEditNieobecnosc& e) {
            chooseReason(e, 1);
            // Six days, the longest sickness for which the box is still open to the user.
            enterDates(e, {2003, 3, 10}, {2003, 3, 15});
            EXPECT_TRUE(e.chboxNieplanyPierwszyDzien->isEnabled());
            EXPECT_TRUE(e.chboxNieplanyPierwszyDzien->isChecked());
            if (clear)
                e.chboxNieplanyPierwszyDzien->click();
            e.btnOK->click();
        });
        EXPECT_EQ(editor->showModal(), ModalResult::Yes);
        // The parts of both rounds stay in the table, so the newest is taken by its ID.
        const QString options
            = yd->scalar(QStringLiteral("SELECT OpcjeNieObecnosci FROM \"F0011Y&D\" ORDER BY ID "
                                        "DESC LIMIT 1"),
                    {}, FirmDbPath)
                  .toString();
        EXPECT_EQ(option(options, optFirstDayUnpaid), !clear);
        EXPECT_EQ(option(options, optFirstDayChosen), clear);
    }
}

TEST_F(AbsenceTest, NoticesOfAnOddYearAndALongPartDoNotBlock)
{
    auto editor = addOnCard(3);
    test::MessageResponder responder;
    // The boxes must come in this order: first the odd year on leaving the start date, then the
    // long range. From 1 March 2005 to 4 April 2006 is well over a year. Both are notices only, so
    // OK still posts the part.
    responder.expect(QStringLiteral("Nieprawidłowa data [rok = 1975]"))
        .expect(QStringLiteral("Wybrany zakres dat jest większy niż 365 dni"));
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        chooseReason(e, 3);
        e.dbdOddnia->setDate({1975, 1, 1});
        e.DateExit(e.dbdOddnia);
        // Removes the odd year before the real dates go in, so that only one notice about it is
        // raised.
        e.dbdOddnia->clear();
        enterDates(e, {2005, 3, 1}, {2006, 4, 4});
        e.btnOK->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Yes);
    EXPECT_EQ(absences(), 1);
}

TEST_F(AbsenceTest, ChangingTheLengthKeepsTheLastMonthAndPostsNothing)
{
    auto editor = addOnCard();
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([this](TfrmEditNieobecnosc& e) {
        chooseReason(e, 1);
        enterDates(e, {2005, 3, 15}, {2005, 3, 20});
        // The last month stays fixed while the length changes. From March 2004 to February 2005, a
        // length of 6 moves the start to September 2004, and 7 moves it to August. Text that is no
        // number is replaced by the last valid length.
        e.edMShift->setText(QStringLiteral("6"));
        e.edMShiftExit();
        EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("WRZESIEŃ/04"));
        EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("LUTY/05"));
        e.edMShift->setText(QStringLiteral("sześć"));
        e.edMShiftExit();
        EXPECT_EQ(e.edMShift->text(), QStringLiteral("6"));
        e.MShiftSpin(1);
        EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("SIERPIEŃ/04"));
        // This moves the whole period and keeps its length: the 7 months August to February become
        // July to January.
        e.SrOdSpin(-1);
        EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("LIPIEC/04"));
        EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("STYCZEŃ/05"));
        // Counted while the form is still open, which shows that none of the steps above posts the
        // part on its own.
        EXPECT_EQ(absences(), 0);
        e.btnAnuluj->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Cancel);
    EXPECT_EQ(absences(), 0);
}

TEST_F(AbsenceTest, CancelOfASettlementEditLeavesTheStoredPart)
{
    const qint64 id = addAbsence(1, {2005, 3, 15}, {2005, 3, 20}, 1,
        {{QStringLiteral("SrOdMiesiac"), 3}, {QStringLiteral("SrOdRok"), 2004},
            {QStringLiteral("SrLiczbaMiesiecy"), 12}, {QStringLiteral("MiesiacRozLicz"), 3},
            {QStringLiteral("RokRozliczenia"), 2005}});
    auto editor = ui::makeForm<TfrmEditNieobecnosc>();
    editor->OpenAbsenceTable();
    // The edit works on the current row, so the part has to be found before the edit mode is
    // prepared and the fields are locked.
    ASSERT_TRUE(editor->tblNieobecnosci_ed.locate(QStringLiteral("ID"), id));
    editor->PrepareEdit();
    editor->LockForSettlementEdit();
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        EXPECT_FALSE(e.dbdOddnia->isEnabled());
        EXPECT_FALSE(e.DBLookupComboBox4->isEnabled());
        EXPECT_TRUE(e.speMiesiacRozLicz->isVisible());
        EXPECT_EQ(e.speMiesiacRozLicz->value(), 3);
        // Shortens 12 months to 6, which would start the period in September 2004, and the
        // settlement month is changed too. The stored values checked at the end prove that Cancel
        // drops both changes.
        e.MShiftSpin(-6);
        e.speMiesiacRozLicz->setValue(4);
        e.btnAnuluj->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Cancel);
    EXPECT_EQ(stored(id, "SrOdMiesiac").toInt(), 3);
    EXPECT_EQ(stored(id, "SrLiczbaMiesiecy").toInt(), 12);
    EXPECT_EQ(stored(id, "MiesiacRozLicz").toInt(), 3);
}

TEST_F(AbsenceTest, SettlementEditPostsTheMonthAndMarksThePartForCalculation)
{
    const qint64 id = addAbsence(1, {2005, 3, 15}, {2005, 3, 20}, 1,
        {{QStringLiteral("SrOdMiesiac"), 3}, {QStringLiteral("SrOdRok"), 2004},
            {QStringLiteral("SrLiczbaMiesiecy"), 12}, {QStringLiteral("MiesiacRozLicz"), 3},
            {QStringLiteral("RokRozliczenia"), 2005}});
    auto editor = ui::makeForm<TfrmEditNieobecnosc>();
    editor->OpenAbsenceTable();
    ASSERT_TRUE(editor->tblNieobecnosci_ed.locate(QStringLiteral("ID"), id));
    editor->PrepareEdit();
    editor->LockForSettlementEdit();
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        // The settlement month can be changed even though the dates and the reason are locked. OK
        // must store it and leave the part marked for calculation.
        e.speMiesiacRozLicz->setValue(4);
        e.btnOK->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Yes);
    EXPECT_EQ(stored(id, "MiesiacRozLicz").toInt(), 4);
    EXPECT_TRUE(option(stored(id, "OpcjeNieObecnosci").toString(), optToCalculate));
}

TEST_F(AbsenceTest, ContinuationStartsTheDayAfterTheLastPart)
{
    addAbsence(1, {2005, 3, 1}, {2005, 3, 24}, 1,
        {{QStringLiteral("KodRSA"), QStringLiteral("331")},
            {QStringLiteral("OpisWyjatku"), QStringLiteral("grypa")}});
    auto editor = ui::makeForm<TfrmEditNieobecnosc>();
    editor->OpenAbsenceTable();
    // The order of these calls matters. The last part must be current when the continuation is
    // prepared; append() then makes an empty row current, and ApplyContinuation() fills that one.
    editor->tblNieobecnosci_ed.last();
    editor->PrepareContinuation();
    editor->tblNieobecnosci_ed.append();
    editor->ApplyContinuation();
    editor->ShowSettlementPeriod();
    test::MessageResponder responder;
    responder.expect(QStringLiteral("program nie kontroluje limitu dni"));
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        EXPECT_FALSE(e.dbdOddnia->isEnabled());
        EXPECT_TRUE(e.dbdDodnia->isEnabled());
        EXPECT_FALSE(e.DBLookupComboBox4->isEnabled());
        EXPECT_TRUE(e.speMiesiacRozLicz->isVisible());
        // Only the end date is entered, because the start is fixed to the day after the previous
        // part and its field is locked.
        e.Record().fieldByName(QStringLiteral("TimeOut")).setAsDate({2005, 5, 10});
        e.DateExit(e.dbdDodnia);
        e.btnOK->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Yes);
    ASSERT_EQ(absences(), 2);
    const qint64 id = yd->scalar(QStringLiteral("SELECT MAX(ID) FROM \"F0011Y&D\""), {}, FirmDbPath)
                          .toLongLong();
    // The stored part ends on 24 March, so the new one starts on the 25th. Group, code and
    // description are carried over, and DateStart stays at 1 March, the first day of the whole
    // absence and not of this part.
    EXPECT_EQ(stored(id, "TimeIn").toDate(), QDate(2005, 3, 25));
    EXPECT_EQ(stored(id, "GrupaWyjatku").toInt(), 7);
    EXPECT_EQ(stored(id, "KodRSA").toString(), QStringLiteral("331"));
    EXPECT_EQ(stored(id, "OpisWyjatku").toString(), QStringLiteral("grypa"));
    EXPECT_EQ(stored(id, "DateStart").toDate(), QDate(2005, 3, 1));
    // The first part was added without a settlement month, so this is not a copy; it matches the
    // month in which the new part starts.
    EXPECT_EQ(stored(id, "MiesiacRozLicz").toInt(), 3);
    EXPECT_EQ(stored(id, "RokRozliczenia").toInt(), 2005);
}

// ---- an incapacity that goes on without a break ----

QVariantMap period(int month, int year, const QVariant& months = QVariant())
{
    return {{QStringLiteral("SrOdMiesiac"), month}, {QStringLiteral("SrOdRok"), year},
        {QStringLiteral("SrLiczbaMiesiecy"), months}};
}

TEST_F(AbsenceTest, APartStartingTheDayAfterOneOfItsKindTakesThatOnesPeriod)
{
    addAbsence(1, {2019, 12, 20}, {2019, 12, 31}, 1, period(12, 2018, 12));
    // Before 08-02-2005 a part without a stored length has the firm's choice.
    addAbsence(1, {2004, 12, 20}, {2004, 12, 31}, 1, period(6, 2004));
    addAbsence(1, {2019, 6, 1}, {2019, 6, 30}, 1);
    // This row belongs to another employee and has another category. The lookups for category 13
    // of employee 1 and category 1 of employee 2 would each find a part if one of the two
    // conditions were ignored.
    addAbsence(2, {2019, 12, 20}, {2019, 12, 31}, 13, period(12, 2018, 12));
    db::TableDataset all(QStringLiteral("all"));
    all.setSession(yd.get());
    all.setFolder(FirmDbPath);
    all.setTableName(QStringLiteral("F0011Y&D"));
    all.open();
    // A part counts only if it ends exactly one day before the new one and has the same employee
    // and category. One ending on 31 December is found for 1 January but not for 2 January. The
    // June part adjoins 1 July but has no period to hand over.
    const struct {
        QDate in;
        int typDnia;
        int employee;
        std::optional<AveragingPeriod> expected; // months 0: the firm's choice
    } cases[] = {
        {{2020, 1, 1}, 1, 1, AveragingPeriod{{12, 2018}, 12}},
        {{2020, 1, 2}, 1, 1, std::nullopt}, // a day's break
        {{2020, 1, 1}, 13, 1, std::nullopt}, // another kind
        {{2020, 1, 1}, 1, 2, std::nullopt}, // another employee's
        {{2019, 7, 1}, 1, 1, std::nullopt}, // a part without a period
        {{2005, 1, 1}, 1, 1, AveragingPeriod{{6, 2004}, 0}},
    };
    for (const bool sixMonths : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.in.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.typDnia)
                + " " + std::to_string(c.employee) + " " + (sixMonths ? "6" : "12"));
            const auto found = adjoiningPeriod(all, c.employee, c.in, c.typDnia, sixMonths);
            // An assertion and not an expectation, since both optionals are read below and must
            // then hold a value.
            ASSERT_EQ(found.has_value(), c.expected.has_value());
            if (!found)
                continue;
            EXPECT_EQ(found->start, c.expected->start);
            // Zero in the table stands for a length left to the firm, which gives 6 or 12
            // depending on the round. A stored 12 is the same in both rounds.
            EXPECT_EQ(
                found->months, c.expected->months > 0 ? c.expected->months : (sixMonths ? 6 : 12));
        }
    }
    // The search must leave the caller's dataset as it was: no filter remains and all four rows
    // are visible again.
    EXPECT_FALSE(all.filtered());
    EXPECT_EQ(all.recordCount(), 4);
}

// A sickness of 20-12-2019 to 10-01-2020 whose January part is added on the
// card keeps December's base under either choice of the firm; the same days
// entered as leave start a period of their own.
TEST_F(AbsenceTest, ASicknessAddedTheDayAfterOneOfDecemberKeepsItsPeriod)
{
    addAbsence(1, {2019, 12, 20}, {2019, 12, 31}, 1, period(12, 2018, 12));
    for (const bool sixMonths : {true, false}) {
        SCOPED_TRACE(sixMonths);
        // The firm setting is the opposite of the loop variable: true there means twelve months.
        // The result must be equal in both rounds, as the period comes from the December part.
        CurrentFirmOptions.rdbSredniaZ12Mth = !sixMonths;
        auto editor = addOnCard(3);
        test::ModalDriver driver;
        driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
            // Leave is chosen first and gives the plain period for January 2020, the twelve months
            // of 2019. Switching to a sickness after the dates are in must recompute it to
            // December 2018 to November 2019. Reason 1000 differs from the stored reason 1, so the
            // match is made by type.
            chooseReason(e, 3);
            enterDates(e, {2020, 1, 1}, {2020, 1, 10});
            EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("STYCZEŃ/19"));
            EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("GRUDZIEŃ/19"));
            chooseReason(e, 1000);
            EXPECT_EQ(e.srodMiesiac->text(), QStringLiteral("GRUDZIEŃ/18"));
            EXPECT_EQ(e.lblSrMiesiacDo->text(), QStringLiteral("LISTOPAD/19"));
            e.btnOK->click();
        });
        EXPECT_EQ(editor->showModal(), ModalResult::Yes);
        const qint64 id
            = yd->scalar(QStringLiteral("SELECT MAX(ID) FROM \"F0011Y&D\""), {}, FirmDbPath)
                  .toLongLong();
        EXPECT_EQ(stored(id, "SrOdMiesiac").toInt(), 12);
        EXPECT_EQ(stored(id, "SrOdRok").toInt(), 2018);
        EXPECT_EQ(stored(id, "SrLiczbaMiesiecy").toInt(), 12);
    }
}

TEST_F(AbsenceTest, EditOnTheCardChangesOnlyTheMemoryCopy)
{
    const qint64 id = addAbsence(1, {2005, 3, 15}, {2005, 3, 20}, 1);
    auto editor = ui::makeForm<TfrmEditNieobecnosc>();
    editor->PrepareEdit();
    // Has to be set before the table is opened, as in the order used here. The single row is then
    // loaded into the memory copy and the table closed, so the edits in the script have only the
    // copy to go to.
    editor->UseMemoryCopy = true;
    editor->OpenAbsenceTable();
    ASSERT_EQ(editor->mmdNieonecnosci_ed.loadFromDataset(
                  editor->tblNieobecnosci_ed, db::MemoryDataset::LoadMode::Append),
        1);
    editor->tblNieobecnosci_ed.close();
    EXPECT_EQ(editor->mmdNieonecnosci_ed.findField(QStringLiteral("SredniaKwota")), nullptr);
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Ta nieobecność rozpoczęła się [15-03-2005]"));
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([](TfrmEditNieobecnosc& e) {
        EXPECT_EQ(&e.Record(), &e.mmdNieonecnosci_ed);
        EXPECT_FALSE(e.dbdOddnia->isEnabled());
        // The stored part has no length, so 12 is what a start in March 2005 gives.
        EXPECT_EQ(e.edMShift->text(), QStringLiteral("12"));
        e.Record().edit();
        e.Record().fieldByName(QStringLiteral("DataDostZw")).setAsDate({2005, 3, 18});
        // Setting the field from code does not count as the user committing a date, so the signal
        // is sent by hand. It brings up the box expected above, which names the start of the part.
        emit e.DBedDataDostZw->dateCommitted();
        e.Record().fieldByName(QStringLiteral("KodChor")).setAsString(QStringLiteral("B"));
        e.btnOK->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Yes);
    EXPECT_EQ(editor->mmdNieonecnosci_ed.fieldByName(QStringLiteral("KodChor")).asString(),
        QStringLiteral("B"));
    EXPECT_EQ(
        editor->mmdNieonecnosci_ed.fieldByName(QStringLiteral("SrLiczbaMiesiecy")).asInteger(), 12);
    // The copy holds "B" while the stored row is still null: OK on the card does not write to the
    // database.
    EXPECT_TRUE(stored(id, "KodChor").isNull());
}

TEST_F(AbsenceTest, OkRefusesAPeriodOverlappingTheAbsenceAndLeavesItOpen)
{
    auto editor = addOnCard();
    test::MessageResponder responder;
    responder.expect(
        QStringLiteral("Koniec okresu naliczania średniej nie może pokrywać się z nieobecnością."));
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosc>([this](TfrmEditNieobecnosc& e) {
        chooseReason(e, 1);
        enterDates(e, {2005, 3, 15}, {2005, 3, 20});
        // Moves the period from March 2004 to February 2005 one month on, to April 2004 to March
        // 2005. Its last month is now the month of the absence, which OK has to refuse.
        e.SrOdSpin(1);
        e.btnOK->click();
        // A refused OK sets no modal result and keeps the row in insert state, so the user can
        // correct it. Cancel is then needed to end the form.
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        EXPECT_EQ(e.Record().state(), db::DatasetState::Insert);
        EXPECT_EQ(absences(), 0);
        e.btnAnuluj->click();
    });
    EXPECT_EQ(editor->showModal(), ModalResult::Cancel);
    EXPECT_EQ(absences(), 0);
}

TEST_F(AbsenceTest, TheEditorRestoresTheCallersDataContext)
{
    {
        auto editor = ui::makeForm<TfrmEditNieobecnosc>();
        EXPECT_EQ(BrowseKind, bkNieobecnosci);
        EXPECT_NE(editor->AbsenceLookup, nullptr);
    }
    EXPECT_EQ(BrowseKind, bkPerson);
}

// ---- the one-day amount of category 21 ----

TEST_F(AbsenceTest, Category21TakesTheDailyAmountOfTheSameDaySickness)
{
    const QDate day(2005, 3, 15);
    // The daily amount is a thirtieth of the average times a percentage: 3000 gives 80 at 80%, 100
    // at 100% and 90 at the firm's 90%. Where an amount for a number of days is stored, it is
    // divided instead: 500 over 6 days gives 83.33. Category 22 takes its values from the sickness
    // of the next day. Settlement falls in the month after the absence, so December 2005 goes to
    // January 2006.
    const struct {
        const char* what;
        int typDnia;
        QVariantMap sickness;
        QVariantMap nextDay; // a category-2 sickness of the next day, when given
        QDate partDay;
        double amount, average;
        int month, year;
    } cases[] = {
        {"category 1 by its average", 1, {{QStringLiteral("SredniaKwota"), 3000.0}}, {}, day, 80.0,
            3000.0, 4, 2005},
        {"category 2 by its average", 2, {{QStringLiteral("SredniaKwota"), 3000.0}}, {}, day, 100.0,
            3000.0, 4, 2005},
        {"category 12 by the firm's percentage", 12, {{QStringLiteral("SredniaKwota"), 3000.0}}, {},
            day, 90.0, 3000.0, 4, 2005},
        {"by the amount of its days", 1,
            {{QStringLiteral("KwotaSwiadczenia"), 500.0}, {QStringLiteral("DniNieObIlosc"), 6},
                {QStringLiteral("SredniaKwota"), 2000.0}},
            {}, day, 83.33, 2000.0, 4, 2005},
        {"an unpaid first day and the sickness after it", 22, {},
            {{QStringLiteral("SredniaKwota"), 2400.0}}, day, 80.0, 2400.0, 4, 2005},
        {"a December day", 1, {{QStringLiteral("SredniaKwota"), 3000.0}}, {}, {2005, 12, 5}, 80.0,
            3000.0, 1, 2006},
    };
    CurrentFirmOptions.edtProcentChorobowego = QStringLiteral("90");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addAbsence(1, c.partDay, c.partDay.addDays(5), c.typDnia, c.sickness);
        if (!c.nextDay.isEmpty())
            addAbsence(1, c.partDay.addDays(1), c.partDay.addDays(5), 2, c.nextDay);
        // A sickness of another employee on the same day, which would give a quite different
        // amount if the search ignored the employee.
        addAbsence(2, c.partDay, c.partDay, 1, {{QStringLiteral("SredniaKwota"), 9000.0}});
        auto editor = addOnCard(21);
        db::Dataset& part = editor->Record();
        // The rule is called directly, without showing the form, so the fields it reads are set by
        // hand.
        part.fieldByName(QStringLiteral("TypDnia")).setAsInteger(21);
        part.fieldByName(QStringLiteral("TimeIn")).setAsDate(c.partDay);
        part.fieldByName(QStringLiteral("TimeOut")).setAsDate(c.partDay);
        const auto refusal
            = applyCategory21(part, *editor->AbsenceLookup, CurrentFirmOptions, true);
        EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
        EXPECT_DOUBLE_EQ(part.fieldByName(QStringLiteral("KwotaSwiadczenia")).asFloat(), c.amount);
        EXPECT_DOUBLE_EQ(part.fieldByName(QStringLiteral("SredniaKwota")).asFloat(), c.average);
        EXPECT_EQ(part.fieldByName(QStringLiteral("DniNieObIlosc")).asInteger(), 1);
        EXPECT_EQ(part.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger(), c.month);
        EXPECT_EQ(part.fieldByName(QStringLiteral("RokRozliczenia")).asInteger(), c.year);
        // The lookup dataset is shared with the editor, so the search must not leave its filter
        // active on it.
        EXPECT_FALSE(editor->AbsenceLookup->filtered() && editor->AbsenceLookup->onFilterRecord);
        // Drops the unposted part, then empties the table. A row left over from one case would be
        // found by the next, as most cases use the same day.
        part.cancel();
        yd->execSql(QStringLiteral("DELETE FROM \"F0011Y&D\""), {}, FirmDbPath);
    }
}

// A sick pay of 2003 whose first day the first-day rule could leave unpaid
// takes a one-day amount only when that day is unpaid.
TEST_F(AbsenceTest, Category21NeedsAnUnpaidFirstDayWhereTheRuleMarksIt)
{
    const QString refusal = QStringLiteral("Pierwszy dzień nieobecności typu choroba musi być nie "
                                           "płatny");
    // Pads the given start with zeros to the full width, so a case shows only the characters that
    // matter. The case without options keeps its four characters on purpose.
    const auto options = [](const char* head) {
        return QString::fromLatin1(head).leftJustified(255, QLatin1Char('0'));
    };
    // Only categories 1 and 2 before 2004 are refused here, and only with the first day still
    // paid. A set fifth character means unpaid and a set sixth means that the rule does not apply;
    // either one lifts the refusal. A string too short to hold these positions is not refused.
    const struct {
        const char* what;
        QDate day;
        int typDnia;
        QString options;
        bool refused;
    } cases[] = {
        {"2003, first day paid", {2003, 3, 10}, 1, options("0001"), true},
        {"2003, category 2, first day paid", {2003, 3, 10}, 2, options("0000"), true},
        {"2003, first day unpaid", {2003, 3, 10}, 1, options("00011"), false},
        {"2003, the rule does not apply", {2003, 3, 10}, 1, options("000001"), false},
        {"2003, category 12", {2003, 3, 10}, 12, options("0001"), false},
        {"2003, a part without options", {2003, 3, 10}, 1, QStringLiteral("0001"), false},
        {"2005, first day paid", {2005, 3, 15}, 1, options("0001"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The average is given so that an amount can be worked out. This leaves the paid first day
        // as the only reason for a refusal.
        addAbsence(1, c.day, c.day.addDays(5), c.typDnia,
            {{QStringLiteral("SredniaKwota"), 3000.0},
                {QStringLiteral("OpcjeNieObecnosci"), c.options}});
        auto editor = addOnCard(21);
        db::Dataset& part = editor->Record();
        part.fieldByName(QStringLiteral("TypDnia")).setAsInteger(21);
        part.fieldByName(QStringLiteral("TimeIn")).setAsDate(c.day);
        part.fieldByName(QStringLiteral("TimeOut")).setAsDate(c.day);
        const auto result = applyCategory21(part, *editor->AbsenceLookup, CurrentFirmOptions, true);
        // Compares in both directions: an expected refusal must have this text, and where none is
        // expected any text at all fails.
        EXPECT_EQ(result.value_or(QString()), c.refused ? refusal : QString());
        part.cancel();
        yd->execSql(QStringLiteral("DELETE FROM \"F0011Y&D\""), {}, FirmDbPath);
    }
}

TEST_F(AbsenceTest, Category21IsRefusedWithoutAUsableSameDaySickness)
{
    const QDate day(2005, 3, 15);
    // Each case seeds its own rows through a function. After an unpaid first day on the 15th the
    // search goes on to the 16th, so the message names that day. An amount over zero days gives no
    // daily amount and ends in the general message instead of a division by zero.
    const struct {
        const char* what;
        std::function<void(AbsenceTest&)> rows;
        QString refusal;
    } cases[] = {
        {"none at all", [](AbsenceTest&) {},
            "Nie ma nieobecności typu choroba zaczynającej się 15-03-2005"},
        {"leave on that day, sickness of another employee",
            [day](AbsenceTest& t) {
                t.addAbsence(1, day, day, 3);
                t.addAbsence(2, day, day, 1);
            },
            "Nie ma nieobecności typu choroba zaczynającej się 15-03-2005"},
        {"an unpaid first day with nothing after it",
            [day](AbsenceTest& t) { t.addAbsence(1, day, day, 22); },
            "Nie ma nieobecności typu choroba zaczynającej się 16-03-2005"},
        {"an amount over zero days",
            [day](AbsenceTest& t) {
                t.addAbsence(1, day, day.addDays(3), 1,
                    {{QStringLiteral("KwotaSwiadczenia"), 300.0},
                        {QStringLiteral("DniNieObIlosc"), 0}});
            },
            "Nieobecności nie można dodać. Sprawdź poprawność wprowadzonych wcześniej "
            "nieobecności.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.rows(*this);
        auto editor = addOnCard(21);
        test::MessageResponder responder;
        responder.expect(c.refusal);
        test::ModalDriver driver;
        driver.expect<TfrmEditNieobecnosc>([this, day](TfrmEditNieobecnosc& e) {
            chooseReason(e, 21);
            // Choosing category 21 must lock these two fields at once, before any date is entered.
            EXPECT_FALSE(e.dbeKodChor->isEnabled());
            EXPECT_FALSE(e.DBedDataDostZw->isEnabled());
            enterDates(e, day, day);
            e.btnOK->click();
            EXPECT_EQ(e.modalResult(), ModalResult::None);
            e.btnAnuluj->click();
        });
        // Counted after the case has added its rows, as their number differs from case to case.
        // The refused part must not add to it.
        const int before = absences();
        EXPECT_EQ(editor->showModal(), ModalResult::Cancel);
        EXPECT_EQ(absences(), before);
        yd->execSql(QStringLiteral("DELETE FROM \"F0011Y&D\""), {}, FirmDbPath);
    }
}

} // namespace
