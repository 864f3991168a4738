/*
 * Drives the calendar pattern editor as a user would, by clicks in its modal form, and then checks
 * what reached the dictionary tables. A test prepares rows and hands a script to add or edit; the
 * helper registers it before showing the form, so the script runs while the modal call waits and
 * has to close the form itself. Names live in d0004Y&D and days in d0005Y&D. The global A_Rok
 * picks the year the form opens on, so it has to be set before the form is made.
 */
#include "calendar/calendarchart.h"
#include "data/dmprc.h"
#include "framework/edwkal.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/maskedit.h"
#include "tests/data/dmprx_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using Editor = TfrmEditWzorKalendarza;

// The pattern editor on a real dictionary, the working year 2023.
class PatternEditorTest : public dmtest::RegisterModuleTest {
protected:
    PatternEditorTest() { A_Rok = 2023; }

    int addPattern(const QString& name)
    {
        return int(addDictionaryRow(
            QStringLiteral("d0004Y&D"), {{QStringLiteral("NazwaWzoruKalendarza"), name}}));
    }
    // Builds a Monday-to-Friday year with an empty last argument, so Wednesday 15 March 2023 is
    // stored as pdkWorking; the tests that change that day rely on this starting kind.
    void storeYear(int key, int year)
    {
        ReplacePatternYear(*session, dictionary, key, year,
            BuildPatternYear(key, year, WeekHours::MondayToFriday(), {}).days);
    }
    int patterns() { return count(dictionary, QStringLiteral("d0004Y&D")); }
    // IDPracownika carries the pattern's key in this table. The year is bound as text because
    // substr returns text, and SQLite does not find the text '2023' equal to the integer 2023
    // here.
    int days(int key, int year)
    {
        return count(dictionary, QStringLiteral("d0005Y&D"),
            QStringLiteral("IDPracownika = :id AND substr(TimeIn, 1, 4) = :rok"),
            {{QStringLiteral("id"), key}, {QStringLiteral("rok"), QString::number(year)}});
    }
    QString nameOf(int key)
    {
        return session
            ->scalar(QStringLiteral("SELECT NazwaWzoruKalendarza FROM \"d0004Y&D\" WHERE ID_KEY "
                                    "= :id"),
                {{QStringLiteral("id"), key}}, dictionary)
            .toString();
    }
    PatternYear stored(int key, int year)
    {
        return LoadPatternYear(*session, dictionary, key, year);
    }
    static int kindOn(const PatternYear& year, const QDate& date)
    {
        // A date that indexOf does not find gives a negative index; returning -1 keeps it from
        // being cast to size_t and used as a huge subscript.
        const int index = year.indexOf(date);
        return index < 0 ? -1 : year.days[size_t(index)].TypDnia;
    }

    template <class Script> ui::ModalResult add(Script script)
    {
        test::ModalDriver driver;
        driver.expect<Editor>(script);
        auto form = ui::makeForm<Editor>();
        return form->ShowAdd();
    }
    // Edits the pattern as the register browser does: the pattern at the
    // cursor of the browse dataset of its kind.
    template <class Script> ui::ModalResult edit(int key, Script script)
    {
        // BrowseKind selects the dataset to open, so it is set first. ShowEdit takes no key and
        // works on the row under that dataset's cursor, which is why locate comes before the form
        // is shown.
        BrowseKind = bkKalenWzoryBrowse;
        DmPrcOpenBrowse();
        EXPECT_TRUE(DmPrcGetBrowseSrc()->locate(QStringLiteral("ID_KEY"), key));
        test::ModalDriver driver;
        driver.expect<Editor>(script);
        auto form = ui::makeForm<Editor>();
        return form->ShowEdit();
    }
    // Makes SQLite reject day rows whose TimeIn starts with the prefix. The percent sign left
    // after %2 becomes the LIKE wildcard, so 2023-07-01 gives '2023-07-01%'. RAISE(ABORT) undoes
    // just the failing statement and leaves the transaction open, so rows written earlier in the
    // save disappear only if the saving code rolls back.
    void failInsertsOn(const QString& datePrefix)
    {
        session->connection().exec(
            QStringLiteral("CREATE TRIGGER \"%1\".awaria BEFORE INSERT ON \"d0005Y&D\" "
                           "WHEN NEW.TimeIn LIKE '%2%' "
                           "BEGIN SELECT RAISE(ABORT, 'awaria dysku'); END")
                .arg(session->schemaOf(dictionary), datePrefix));
    }
    void repair()
    {
        session->connection().exec(
            QStringLiteral("DROP TRIGGER \"%1\".awaria").arg(session->schemaOf(dictionary)));
    }
};

TEST_F(PatternEditorTest, ANewPatternIsGeneratedAndSavedWithItsYear)
{
    const ui::ModalResult result = add([&](Editor& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Edycja wzoru kalendarza"));
        EXPECT_TRUE(f.gbTworzenie->isVisible());
        EXPECT_FALSE(f.gbKalendarz->isVisible());
        EXPECT_FALSE(f.btnOK->isEnabled());
        EXPECT_FALSE(f.btnNowyRok->isEnabled());
        EXPECT_FALSE(f.btnEdytuj->isEnabled());
        EXPECT_EQ(f.edtRok->value(), QStringLiteral("2023"));
        EXPECT_TRUE(f.gbDni->chbStandardowe->isChecked());
        const WeekHours week = f.gbDni->settings();
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(week.checked[i], i < 5) << i;
        EXPECT_EQ(week.hours[4], QStringLiteral("08:00"));

        // Corpus Christi is Easter plus 60 days: 9 April + 60 is 8 June. SetEaster has to carry
        // the second date along, since both end up as holidays in the generated year.
        f.gbSwieta->SetEaster(QDate(2023, 4, 9));
        EXPECT_EQ(f.gbSwieta->edtBozeCialo->date(), QDate(2023, 6, 8));
        f.btnTworz->click();
        EXPECT_FALSE(f.gbTworzenie->isVisible());
        EXPECT_TRUE(f.gbKalendarz->isVisible());
        EXPECT_TRUE(f.btnOK->isEnabled());
        EXPECT_TRUE(f.IsModified());
        EXPECT_EQ(f.mmtKalender.days.size(), 365u);
        EXPECT_EQ(f.Chart->lblRok->text(), QStringLiteral("2023"));
        // Nothing is written before "&Zatwierdź".
        EXPECT_EQ(patterns(), 0);
        f.edtNazwa->setText(QStringLiteral("Standardowy 2023"));
        test::keepScreenshot(&f, QStringLiteral("edwkal_generated_2023"));
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    ASSERT_EQ(patterns(), 1);
    const int key
        = session->scalar(QStringLiteral("SELECT ID_KEY FROM \"d0004Y&D\""), {}, dictionary)
              .toInt();
    EXPECT_EQ(nameOf(key), QStringLiteral("Standardowy 2023"));
    const PatternYear year = stored(key, 2023);
    ASSERT_EQ(year.days.size(), 365u);
    // Working days per month, January first. April 2023 has 20 weekdays and loses Easter Monday,
    // giving 19; May has 23 and loses the 1st and the 3rd, giving 21.
    const std::array<int, 12> counts = {21, 20, 23, 19, 21, 21, 21, 22, 21, 22, 20, 19};
    EXPECT_EQ(MonthWorkingDays(year), counts);
    EXPECT_EQ(kindOn(year, QDate(2023, 1, 6)), pdkHoliday);
    EXPECT_EQ(kindOn(year, QDate(2023, 4, 10)), pdkHoliday);
    EXPECT_EQ(kindOn(year, QDate(2023, 6, 8)), pdkHoliday);
}

TEST_F(PatternEditorTest, The2001PresetAndTheYearSpin)
{
    // Set before add creates the form, so that it opens on 2000. No Easter is preset for that year
    // and the date starts out invalid; stepping to 2001 fills in 15 April and with it 14 June, 60
    // days later.
    A_Rok = 2000;
    const ui::ModalResult result = add([&](Editor& f) {
        EXPECT_FALSE(f.gbSwieta->edtWielkanoc->date().isValid());
        f.spbRokUp->click();
        EXPECT_EQ(f.edtRok->value(), QStringLiteral("2001"));
        EXPECT_EQ(f.gbSwieta->edtWielkanoc->date(), QDate(2001, 4, 15));
        EXPECT_EQ(f.gbSwieta->edtBozeCialo->date(), QDate(2001, 6, 14));
        f.btnTworz->click();
        for (const QDate& d : {QDate(2001, 4, 15), QDate(2001, 4, 16), QDate(2001, 6, 14)})
            EXPECT_EQ(kindOn(f.mmtKalender, d), pdkHoliday) << d.toString().toStdString();
        // Cancelling after a generation asks, and then stores nothing.
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Uwaga zmiany nie zostaną zapamiętane !\r\rCzy chcesz zrezygnować "
                           "z zapisania wzoru kalendarza ?"),
            ui::MsgButton::Yes);
        f.btnAnuluj->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_EQ(patterns(), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 0);
}

TEST_F(PatternEditorTest, BadHoursOrEasterGenerateNothing)
{
    const ui::ModalResult result = add([&](Editor& f) {
        test::MessageResponder boxes;
        f.gbDni->edtCzas[0]->setValue(QStringLiteral("25:00"));
        boxes.expect(QStringLiteral("Nieprawidłowy czas pracy dnia \"Pn\": \"25:00\""));
        f.btnTworz->click();
        EXPECT_TRUE(f.mmtKalender.isEmpty());
        EXPECT_FALSE(f.gbKalendarz->isVisible());
        EXPECT_FALSE(f.btnOK->isEnabled());

        // Valid hours are put back first, so the Easter date is the sole reason for the second
        // refusal: 10 April 2023 is a Monday.
        f.gbDni->edtCzas[0]->setValue(QStringLiteral("08:00"));
        f.gbSwieta->SetEaster(QDate(2023, 4, 10));
        boxes.expect(QStringLiteral("Data świąt wielkanocnych 10-04-2023 nie jest niedzielą roku "
                                    "2023"));
        f.btnTworz->click();
        EXPECT_TRUE(f.mmtKalender.isEmpty());
        EXPECT_FALSE(f.IsModified());
        EXPECT_EQ(boxes.pending(), 0);
        // Nothing generated and no name: cancelling asks nothing.
        f.btnAnuluj->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_EQ(patterns(), 0);
}

TEST_F(PatternEditorTest, APatternNeedsAName)
{
    const ui::ModalResult result = add([&](Editor& f) {
        f.btnTworz->click();
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Uwaga !!! Wzór kalendarza musi posiadać nazwę"));
        // Three spaces count as no name. The refusal must leave modalResult at None, which keeps
        // the form open for the second attempt, and must come before anything is written.
        f.edtNazwa->setText(QStringLiteral("   "));
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        EXPECT_EQ(patterns(), 0);
        f.edtNazwa->setText(QStringLiteral("Wzór"));
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    EXPECT_EQ(patterns(), 1);
}

TEST_F(PatternEditorTest, CancelQuestionOnlyAfterChanges)
{
    EXPECT_EQ(add([](Editor& f) { f.btnAnuluj->click(); }), ui::ModalResult::Cancel);

    const ui::ModalResult result = add([&](Editor& f) {
        f.btnTworz->click();
        test::MessageResponder boxes;
        // A fragment of the question is enough to match it. Answering No returns to the open form,
        // which still counts as modified, so the second click asks again.
        boxes.expect(QStringLiteral("Czy chcesz zrezygnować"), ui::MsgButton::No);
        f.btnAnuluj->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        boxes.expect(QStringLiteral("Czy chcesz zrezygnować"), ui::MsgButton::Yes);
        f.btnAnuluj->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Cancel);
    EXPECT_EQ(patterns(), 0);
}

TEST_F(PatternEditorTest, SavingAPatternReplacesOnlyTheYearShown)
{
    const int key = addPattern(QStringLiteral("Biuro"));
    // The neighbouring years and the second pattern are there to catch a save that deletes too
    // much, by key without year or by year without key.
    for (int year : {2022, 2023, 2024})
        storeYear(key, year);
    const int other = addPattern(QStringLiteral("Zmianowy"));
    storeYear(other, 2023);

    const ui::ModalResult result = edit(key, [&](Editor& f) {
        EXPECT_EQ(f.edtNazwa->text(), QStringLiteral("Biuro"));
        EXPECT_FALSE(f.gbTworzenie->isVisible());
        EXPECT_TRUE(f.gbKalendarz->isVisible());
        EXPECT_TRUE(f.btnOK->isEnabled());
        EXPECT_EQ(f.mmtKalender.days.size(), 365u);
        EXPECT_EQ(f.PatternKey(), key);

        // ASSERT_TRUE inside a lambda returns from the lambda alone, and the checks after edit
        // still run. OK stays disabled while a day is being edited, until btnZapisz puts the day
        // into the calendar.
        ASSERT_TRUE(f.Chart->EditDay(f.mmtKalender.indexOf(QDate(2023, 3, 15))));
        EXPECT_FALSE(f.btnOK->isEnabled());
        f.Chart->rbDzienSwiateczny->click();
        f.Chart->btnZapisz->click();
        EXPECT_TRUE(f.btnOK->isEnabled());
        EXPECT_TRUE(f.IsModified());
        f.edtNazwa->setText(QStringLiteral("Biuro 8h"));
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    EXPECT_EQ(patterns(), 2);
    EXPECT_EQ(nameOf(key), QStringLiteral("Biuro 8h"));
    EXPECT_EQ(kindOn(stored(key, 2023), QDate(2023, 3, 15)), pdkHoliday);
    EXPECT_EQ(days(key, 2022), 365);
    EXPECT_EQ(days(key, 2023), 365);
    EXPECT_EQ(days(key, 2024), 366);
    EXPECT_EQ(days(other, 2023), 365);
    EXPECT_EQ(kindOn(stored(other, 2023), QDate(2023, 3, 15)), pdkWorking);
}

TEST_F(PatternEditorTest, APatternWithoutDaysOfTheWorkingYearIsGeneratedUnderItsKey)
{
    const int key = addPattern(QStringLiteral("Biuro"));
    storeYear(key, 2022);
    test::MessageResponder boxes;
    // Queued before edit because the message comes as the editor opens on a year without days,
    // ahead of any click in the script.
    boxes.expect(QStringLiteral("Brak zdefiniowanego wzorca kalendarza na rok 2023"));
    const ui::ModalResult result = edit(key, [&](Editor& f) {
        EXPECT_TRUE(f.gbTworzenie->isVisible());
        EXPECT_FALSE(f.gbKalendarz->isVisible());
        EXPECT_FALSE(f.btnOK->isEnabled());
        EXPECT_TRUE(f.gbDni->chbDni[4]->isChecked());
        EXPECT_FALSE(f.gbDni->chbDni[5]->isChecked());
        f.gbSwieta->SetEaster(QDate(2023, 4, 9));
        f.btnTworz->click();
        // The generated days carry the existing key, so saving adds 2023 to the pattern next to
        // its 2022 days and creates no second pattern.
        EXPECT_EQ(f.mmtKalender.IDPracownika, key);
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    EXPECT_EQ(patterns(), 1);
    EXPECT_EQ(nameOf(key), QStringLiteral("Biuro"));
    EXPECT_EQ(days(key, 2022), 365);
    EXPECT_EQ(days(key, 2023), 365);
    EXPECT_EQ(kindOn(stored(key, 2023), QDate(2023, 4, 10)), pdkHoliday);
}

TEST_F(PatternEditorTest, AnUnchangedPatternClosesWithoutAQuestion)
{
    const int key = addPattern(QStringLiteral("Biuro"));
    storeYear(key, 2023);
    EXPECT_EQ(edit(key, [](Editor& f) { f.btnAnuluj->click(); }), ui::ModalResult::Cancel);
    // OK on an untouched pattern returns Yes as well, and the year must still count 365 days, not
    // twice that.
    EXPECT_EQ(edit(key, [](Editor& f) { f.btnOK->click(); }), ui::ModalResult::Yes);
    EXPECT_EQ(days(key, 2023), 365);
}

TEST_F(PatternEditorTest, AFailedSaveKeepsTheStoredPatternAndTheEditorOpen)
{
    const int key = addPattern(QStringLiteral("Biuro"));
    storeYear(key, 2023);
    // The failing day differs from the edited 15 March, so the save breaks on a row the user did
    // not touch and has to take back the changed day and the new name too.
    failInsertsOn(QStringLiteral("2023-07-01"));

    const ui::ModalResult result = edit(key, [&](Editor& f) {
        ASSERT_TRUE(f.Chart->EditDay(f.mmtKalender.indexOf(QDate(2023, 3, 15))));
        f.Chart->rbDzienWolny->click();
        f.Chart->btnZapisz->click();
        f.edtNazwa->setText(QStringLiteral("Biuro nowe"));
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("awaria dysku"));
            f.btnOK->click();
        }
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        EXPECT_EQ(nameOf(key), QStringLiteral("Biuro"));
        EXPECT_EQ(days(key, 2023), 365);
        EXPECT_EQ(kindOn(stored(key, 2023), QDate(2023, 3, 15)), pdkWorking);

        // The retry uses what the form still holds: neither the name nor the day is entered again,
        // so a failed save must not reset the editor's state.
        repair();
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    EXPECT_EQ(patterns(), 1);
    EXPECT_EQ(nameOf(key), QStringLiteral("Biuro nowe"));
    EXPECT_EQ(days(key, 2023), 365);
    EXPECT_EQ(kindOn(stored(key, 2023), QDate(2023, 3, 15)), pdkFree);
}

TEST_F(PatternEditorTest, AFailedFirstSaveOfANewPatternLeavesNoRow)
{
    // A new pattern needs its d0004Y&D row as well as its days, and a failure at 1 February must
    // remove both.
    failInsertsOn(QStringLiteral("2023-02-01"));
    const ui::ModalResult result = add([&](Editor& f) {
        f.btnTworz->click();
        f.edtNazwa->setText(QStringLiteral("Nowy"));
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("awaria dysku"));
            f.btnOK->click();
        }
        EXPECT_EQ(patterns(), 0);
        EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 0);
        // The key must still be 0: one kept from the undone insert would point the retry at a row
        // that does not exist.
        EXPECT_EQ(f.PatternKey(), 0);
        repair();
        f.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::Yes);
    EXPECT_EQ(patterns(), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 365);
}

} // namespace
