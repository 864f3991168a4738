/*
 * Checks the earnings certificate from its calculations up to the filled RTF document. The first
 * tests take plain functions: the period, the wording and the reading of the number of months. The
 * rest use a fixture with two employees, payroll rows and issued lists. There the parameter dialog
 * supplies place, purpose, contract, charge and months, the certificate form takes these from the
 * attached dialog, computes the average pay and replaces the placeholders of a template. A form
 * without a dialog opens one itself, so a test either attaches one before FormActivate() or
 * prepares an answer for it.
 */
#include "common/firmoptions.h"
#include "common/widgets/vrmedit.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/formkit.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "tests/rtf/rtffixture.h"
#include "tests/support/ui_seams.h"

#include <QScopedValueRollback>

namespace {

using earnings::Kind;

TEST(EarningsPeriod, MonthsBeforeTheWorkingMonth)
{
    struct Case {
        int year, month, months;
        QDate from, to;
    };
    // From is the first day of the month lying the given number of months back, and To is the
    // first day of the working month, which itself is not covered. For March 2004 and 3 months
    // that is December, January and February. The January cases step over the turn of the year,
    // and 24 and 30 months step over more than one.
    const Case cases[] = {
        {2004, 3, 1, {2004, 2, 1}, {2004, 3, 1}},
        {2004, 3, 3, {2003, 12, 1}, {2004, 3, 1}},
        {2004, 3, 12, {2003, 3, 1}, {2004, 3, 1}},
        {2004, 3, 24, {2002, 3, 1}, {2004, 3, 1}},
        {2004, 1, 1, {2003, 12, 1}, {2004, 1, 1}},
        {2004, 1, 6, {2003, 7, 1}, {2004, 1, 1}},
        {2004, 1, 24, {2002, 1, 1}, {2004, 1, 1}},
        // December keeps to the months before it, as every other month does.
        {2004, 12, 1, {2004, 11, 1}, {2004, 12, 1}},
        {2004, 12, 12, {2003, 12, 1}, {2004, 12, 1}},
        {2004, 12, 30, {2002, 6, 1}, {2004, 12, 1}},
    };
    for (const Case& c : cases) {
        const earnings::Period p = earnings::period(c.year, c.month, c.months);
        EXPECT_EQ(p.From, c.from) << c.year << "/" << c.month << " " << c.months;
        EXPECT_EQ(p.To, c.to) << c.year << "/" << c.month << " " << c.months;
    }
}

TEST(EarningsTexts, MonthsChargeAndKind)
{
    // Polish needs the singular genitive after 1 and the plural one after 3 and 12.
    EXPECT_EQ(earnings::monthsText(1), "1 miesiąca");
    EXPECT_EQ(earnings::monthsText(3), "3 miesięcy");
    EXPECT_EQ(earnings::monthsText(12), "12 miesięcy");
    EXPECT_EQ(earnings::chargeText(true, "200 zł", "alimentów"),
        "Wynagrodzenie jest obciążone kwotą 200 zł z tytułu alimentów.");
    // Without a charge the amount and title are ignored, even when they are filled in.
    EXPECT_EQ(earnings::chargeText(false, "200 zł", "alimentów"),
        "Wynagrodzenie jest wolne od obciążeń.");
    EXPECT_EQ(earnings::kindWord(Kind::Brutto), "brutto");
    EXPECT_EQ(earnings::kindWord(Kind::Dochod), "dochód");
    EXPECT_EQ(earnings::kindWord(Kind::Netto), "netto");
}

TEST(CertificateMonthsText, WholeNumbersFromOne)
{
    EXPECT_EQ(CertificateMonths("1"), 1);
    EXPECT_EQ(CertificateMonths(" 13 "), 13);
    // Blanks around the number are accepted, but a fraction, a word, a number with a letter after
    // it, zero, a negative number and an empty text all throw; none of them is cut down to a
    // usable value.
    for (const char* wrong : {"", "0", "-2", "1,5", "trzy", "3a"})
        EXPECT_THROW(CertificateMonths(wrong), sys::Error) << wrong;
}

// Employee 1 in March 2004 (the working month): payroll rows of November 2003
// to February 2004 and the lists issued for them.
class CertificateTest : public rtftest::DocumentTest {
protected:
    CertificateTest()
    {
        employee = int(addEmployee({.nazwisko = "Żak", .imiePierwsze = "Bożena"}));
        // The second employee has pay in the same month, so an average that did not filter by
        // person would be off.
        other = int(addEmployee({.nazwisko = "Obcy", .imiePierwsze = "Jan"}));
    }

    void addList(int year, int month, const QDate& issued)
    {
        // The average looks at DataWystawienia, not at the month of the list, so the issue date
        // decides whether the pay of that month falls into the period.
        addFirmRow("f0012Y&D",
            {{"NazwaListy", "lista"}, {"Rok", year}, {"Miesiac", month},
                {"DataWystawienia", issued}, {"Podstawowa", 1}});
    }
    void addPay(int who, int year, int month, const QVariantMap& amounts)
    {
        addPayrollRow({.pracownik = who, .rok = year, .miesiac = month, .more = amounts});
    }
    // December's list on the period's first day, January's two lists,
    // February's list on the first day after the period and November's
    // before it. December's ZPrzychod and January's ZWyplata are empty.
    void addPayrolls()
    {
        addList(2003, 11, {2003, 11, 30});
        addList(2003, 12, {2003, 12, 1});
        addList(2004, 1, {2004, 1, 15});
        addList(2004, 1, {2004, 1, 31});
        addList(2004, 2, {2004, 3, 1});
        // Repeated digits such as 8888, 9999 and 7777 mark amounts that must stay out of the
        // three-month average of the main employee; a row let in by mistake is easy to see in the
        // result.
        addPay(employee, 2003, 11, {{"Przychod", 8888}, {"Dochod", 8888}, {"Wyplata", 8888}});
        addPay(employee, 2003, 12,
            {{"Przychod", 3000}, {"Dochod", 2500}, {"Wyplata", 2000}, {"ZWyplata", 100}});
        addPay(employee, 2004, 1,
            {{"Przychod", 3300}, {"ZPrzychod", 200}, {"Dochod", 2800}, {"Wyplata", 1900},
                {"PrzelewWyplaty", 200}, {"DodatPotracenie3", 50}});
        addPay(employee, 2004, 2, {{"Przychod", 9999}, {"Dochod", 9999}, {"Wyplata", 9999}});
        addPay(other, 2004, 1, {{"Przychod", 7777}, {"Dochod", 7777}, {"Wyplata", 7777}});
    }

    // The parameter dialog as the user confirms it.
    TdlgZaswiadOWynagrodzeniu* dialog(
        const QString& months, int kind, bool charged, const QString& place = "Łódź")
    {
        // A plain pointer is returned, and the callers hand it to a certificate through
        // AttachDialog().
        auto* d = ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr);
        d->SetDefaults();
        // Set after SetDefaults(), which writes its own place from the firm's options. The issue
        // date is left as SetDefaults() put it.
        d->edMiejscowosc->setText(place);
        d->LoadLastUmowa(employee);
        d->vrmedIlosc->setText(months);
        d->rdgRodzajKwot->setItemIndex(kind);
        d->edtTresc->setText("przedłożenia w banku");
        // The box is ticked first because the two charge edits are enabled only while it is. The
        // wanted state is set last, so with charged false the texts stay behind in the edits, and
        // the certificate has to ignore them.
        d->chbxJestObciazone->setChecked(true);
        d->edKwotaObciazenia->setText("200 zł");
        d->edTytulObciazenia->setText("alimentów");
        d->chbxJestObciazone->setChecked(charged);
        return d;
    }

    // The certificate filled from `body` with the dialog attached; the
    // document's text.
    QString fill(const QByteArray& body, TdlgZaswiadOWynagrodzeniu* d)
    {
        // The template has to be on disk before the form is created from its path. In the bodies
        // the braces are written as \{ and \}, since bare ones open and close groups in RTF.
        const QString file
            = writeTemplate(TfrmRepZaswiadczenieOWynagrodzeniu::Class, "Test.rtf", body);
        ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
            ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, file, employee));
        // Attached before activation, otherwise FormActivate() would open the dialog and wait for
        // an answer.
        form->AttachDialog(d);
        form->FormActivate();
        return text(form->RichEdit1);
    }

    int employee = 0;
    int other = 0;
};

TEST_F(CertificateTest, AverageCountsEachRowOnceAndEmptyAmountsAsZero)
{
    addPayrolls();
    db::QueryDataset query;
    query.setSession(session.get());
    query.setFolder(FirmDbPath);
    const earnings::Period period = earnings::period(2004, 3, 3);
    // December and January only: November's list is before the period,
    // February's on its end; January's two lists count its row once.
    EXPECT_DOUBLE_EQ(earnings::average(query, Kind::Brutto, employee, period), (3000 + 3500) / 2.0);
    EXPECT_DOUBLE_EQ(earnings::average(query, Kind::Dochod, employee, period), (2500 + 3000) / 2.0);
    // Net pay gathers several columns: 2000 + 100 for December and 1900 + 200 + 50 for January.
    EXPECT_DOUBLE_EQ(earnings::average(query, Kind::Netto, employee, period), (2100 + 2150) / 2.0);
    EXPECT_DOUBLE_EQ(earnings::average(query, Kind::Brutto, other, period), 7777);
    // One month back is February alone, whose list came out in March.
    EXPECT_DOUBLE_EQ(
        earnings::average(query, Kind::Brutto, employee, earnings::period(2004, 3, 1)), 0);
    // 24 months back from April 2004 takes in all four lists, and the sum is again divided by the
    // four rows found.
    EXPECT_DOUBLE_EQ(
        earnings::average(query, Kind::Brutto, employee, earnings::period(2004, 4, 24)),
        (8888 + 3000 + 3500 + 9999) / 4.0);
}

TEST_F(CertificateTest, KindAndChargeDecideTheTexts)
{
    addPayrolls();
    // OkresDo is not given, which is why the expected text has nothing between the two bars before
    // the surname.
    addFirmRow("f0009Y&D",
        {{"IDPracownika", employee}, {"DataZawarciaUmowy", QDate(2001, 1, 2)},
            {"RodzajUmowy", "księgowa"}, {"CzasWykonywanejPracy", "nieokreślony"},
            {"OkresOd", QDate(2001, 1, 3)}});
    const QByteArray body
        = "\\{Miejscowosc\\}, dnia \\{DataWystawienia\\}\\par "
          "za okres \\{WynagrodzenieZa\\} wynosi \\{Wynagrodzenie\\} "
          "(\\{ZaswiadczenieWKwotach\\})\\par "
          "\\{ObciazenieWynagrodzenia\\}\\par "
          "cel: \\{ZaswiadczenieWCelu\\}\\par "
          "\\{Stanowisko\\}|\\{UmowaNaCzas\\}|\\{DataZawarciaUmowy\\}|\\{DataOdUmowy\\}|"
          "\\{DataDoUmowy\\}|\\{PracownikNazwisko\\}|\\{DataDzisiejsza\\}";
    struct Case {
        QString months;
        int kind;
        bool charged;
        QString amount;
        QString word;
    };
    // The index of the radio group picks the amount and the word together: 0 is brutto, 1 dochód
    // and 2 netto. The last case has no pay in its period and must still print an amount, 0,00 zł.
    const Case cases[] = {
        {"3", 0, true, "3 250,00 zł", "brutto"},
        {"3", 1, false, "2 750,00 zł", "dochód"},
        {"3", 2, true, "2 125,00 zł", "netto"},
        {"1", 0, false, "0,00 zł", "brutto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString() + " " + c.months.toStdString());
        const QString months = c.months == "1" ? "1 miesiąca" : c.months + " miesięcy";
        const QString charge = c.charged
            ? "Wynagrodzenie jest obciążone kwotą 200 zł z tytułu alimentów."
            : "Wynagrodzenie jest wolne od obciążeń.";
        // The period goes by the working month, March 2004, while both printed dates are
        // 06-05-2024, the day that SetDefaults() also puts in the dialog.
        EXPECT_EQ(fill(body, dialog(c.months, c.kind, c.charged)),
            "Łódź, dnia 06-05-2024\nza okres " + months + " wynosi " + c.amount + " (" + c.word
                + ")\n" + charge + "\ncel: przedłożenia w banku\n"
                + "księgowa|nieokreślony|02-01-2001|03-01-2001||Żak|06-05-2024");
    }
}

TEST_F(CertificateTest, EmptyPlaceLeavesTheDateAloneAndTextsPrintLiterally)
{
    TdlgZaswiadOWynagrodzeniu* d = dialog("12", 0, true, "");
    // The texts typed by the user contain a placeholder and an RTF control word. They must come
    // out as typed: a filled-in value is not searched for placeholders again, and its braces and
    // backslash are not read as RTF.
    d->edtTresc->setText("{Wynagrodzenie} \\par");
    d->edTytulObciazenia->setText("{ZaswiadczenieWCelu}");
    // With an empty place the comma and blank after it disappear too, leaving "dnia" at the start
    // of the line. There is no contract and no pay here, so the position is empty and the amount
    // zero.
    EXPECT_EQ(fill("\\{Miejscowosc\\}, dnia \\{DataWystawienia\\}\\par \\{ZaswiadczenieWCelu\\}|"
                   "\\{ObciazenieWynagrodzenia\\}|\\{Stanowisko\\}|\\{Wynagrodzenie\\}",
                  d),
        "dnia 06-05-2024\n{Wynagrodzenie} \\par|Wynagrodzenie jest obciążone kwotą 200 zł z "
        "tytułu {ZaswiadczenieWCelu}.||0,00 zł");
}

TEST_F(CertificateTest, DialogRules)
{
    CurrentFirmOptions.edtUmowyMiejsce = "Kraków";
    addFirmRow("f0009Y&D",
        {{"IDPracownika", employee}, {"DataZawarciaUmowy", QDate(2001, 1, 2)},
            {"RodzajUmowy", "stara"}, {"OkresOd", QDate(2001, 1, 3)}});
    // The later of the two contracts by date, and the one expected in the dialog. The bar inside
    // its name must arrive whole and not be taken for a separator between fields.
    addFirmRow("f0009Y&D",
        {{"IDPracownika", employee}, {"DataZawarciaUmowy", QDate(2003, 6, 30)},
            {"RodzajUmowy", "nowa|umowa"}, {"CzasWykonywanejPracy", "określony"},
            {"OkresOd", QDate(2003, 7, 1)}, {"OkresDo", QDate(2004, 6, 30)}});
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> d(ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr));
    EXPECT_EQ(d->windowTitle(), "Parametry raportu");
    EXPECT_EQ(d->pnlCaption->text(), "ZAŚWIADCZENIE O WYNAGRODZENIU");
    // A new dialog already asks for 3 months with the plural label, before SetDefaults() is
    // called; the place and the date are checked after it.
    EXPECT_EQ(d->vrmedIlosc->text(), "3");
    EXPECT_EQ(d->lblMiesiac->text(), "miesięcy.");
    EXPECT_EQ(d->rdgRodzajKwot->itemIndex(), 0);
    d->SetDefaults();
    EXPECT_EQ(d->edMiejscowosc->text(), "Kraków");
    EXPECT_EQ(d->deDataWystawienia->date(), QDate(2024, 5, 6));

    d->LoadLastUmowa(employee);
    EXPECT_EQ(d->PersonId, employee);
    const QStringList loaded{d->edStanowisko->text(), d->edUmowaNaCzas->text(),
        d->edDataZawarciaUmowy->text(), d->edDataOd->text(), d->edDataDo->text()};
    EXPECT_EQ(
        loaded, (QStringList{"nowa|umowa", "określony", "30-06-2003", "01-07-2003", "30-06-2004"}));
    // The three contract dates are for show: they are filled from the database and cannot be
    // edited.
    for (QLineEdit* date : {d->edDataZawarciaUmowy, d->edDataOd, d->edDataDo})
        EXPECT_TRUE(date->isReadOnly() && !date->isEnabled());
    // This employee has no contract. Loading must clear the edits, or the certificate would carry
    // the contract of the person loaded before.
    d->LoadLastUmowa(other);
    for (QLineEdit* edit :
        {d->edStanowisko, d->edUmowaNaCzas, d->edDataZawarciaUmowy, d->edDataOd, d->edDataDo})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();

    // Quick buttons, the spin and the label.
    d->btn1->click();
    EXPECT_EQ(d->vrmedIlosc->text(), "1");
    EXPECT_EQ(d->lblMiesiac->text(), "miesiąca.");
    // The spin stops at 1, the smallest number that CertificateMonths() accepts.
    d->spbDown->click();
    EXPECT_EQ(d->vrmedIlosc->text(), "1") << "never below one";
    d->spbUp->click();
    EXPECT_EQ(d->vrmedIlosc->text(), "2");
    EXPECT_EQ(d->lblMiesiac->text(), "miesięcy.");
    d->btn12->click();
    EXPECT_EQ(d->vrmedIlosc->text(), "12");

    // The charge edits follow the box.
    EXPECT_FALSE(d->edKwotaObciazenia->isEnabled());
    EXPECT_FALSE(d->edTytulObciazenia->isEnabled());
    d->chbxJestObciazone->click();
    EXPECT_TRUE(d->edKwotaObciazenia->isEnabled());
    EXPECT_TRUE(d->edTytulObciazenia->isEnabled());
    d->chbxJestObciazone->click();
    EXPECT_FALSE(d->edKwotaObciazenia->isEnabled());
}

TEST_F(CertificateTest, WrongMonthsKeepTheDialogOpen)
{
    test::ModalDriver driver;
    // The handler is registered before showModal(), which does not return until the dialog is
    // closed. The checks on the open dialog therefore run inside it.
    driver.expect<TdlgZaswiadOWynagrodzeniu>([](TdlgZaswiadOWynagrodzeniu& d) {
        for (const char* wrong : {"0", "1,5", "dwa"}) {
            test::MessageResponder messages;
            messages.expect("Liczba miesięcy musi być liczbą całkowitą większą od zera");
            d.vrmedIlosc->setText(wrong);
            d.bbnOK->click();
            // None means that the click did not close the dialog, so the user can correct the
            // number after the message. The valid 13 afterwards closes it with OK.
            EXPECT_EQ(d.modalResult(), ui::ModalResult::None) << wrong;
        }
        d.vrmedIlosc->setText("13");
        d.bbnOK->click();
    });
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> d(ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr));
    EXPECT_EQ(d->showModal(), ui::ModalResult::OK);
    EXPECT_EQ(d->Months(), 13);
}

// Without an attached dialog the certificate asks for its parameters itself,
// preset for its employee, and fills only when they are confirmed.
TEST_F(CertificateTest, FormActivateAsksWhenNoDialogIsAttached)
{
    // A contract without dates is enough to see that the dialog was loaded for the right employee.
    addFirmRow("f0009Y&D", {{"IDPracownika", employee}, {"RodzajUmowy", "kierowca"}});
    const QString file = writeTemplate(TfrmRepZaswiadczenieOWynagrodzeniu::Class, "Test.rtf",
        "\\{Stanowisko\\}|\\{WynagrodzenieZa\\}|\\{PracownikNazwisko\\}");
    ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
        ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, file, employee));
    test::ModalDriver driver;
    driver.expect<TdlgZaswiadOWynagrodzeniu>([](TdlgZaswiadOWynagrodzeniu& d) {
        EXPECT_EQ(d.edStanowisko->text(), "kierowca");
        d.btn6->click();
        // Cancel leaves the template as it was, placeholders included, even though 6 months had
        // been picked. The form still keeps the dialog, which the second activation below uses.
        return ui::ModalResult::Cancel;
    });
    form->FormActivate();
    EXPECT_EQ(text(form->RichEdit1), "{Stanowisko}|{WynagrodzenieZa}|{PracownikNazwisko}");
    // Attached now: the next activation fills without asking.
    ASSERT_NE(form->Dialog(), nullptr);
    form->Dialog()->vrmedIlosc->setText("6");
    form->FormActivate();
    EXPECT_EQ(text(form->RichEdit1), "kierowca|6 miesięcy|Żak");
    // The one expected dialog was used up by the first activation, and no answer was prepared for
    // a second.
    EXPECT_EQ(driver.pending(), 0);
}

TEST_F(CertificateTest, DefaultTemplateReadsWhole)
{
    addPayrolls();
    const TfrmRepRtfRepClass& kind = TfrmRepZaswiadczenieOWynagrodzeniu::Class;
    const QString file = TemplatePath(kind, "Podstawowy");
    // The built-in template is written to the path from which the form is then created, so a
    // failure here has to stop the test.
    ASSERT_TRUE(ExtractDefaultTemplate(kind, file));
    ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
        ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, file, employee));
    form->AttachDialog(dialog("3", 0, false));
    form->FormActivate();
    const QString document = text(form->RichEdit1);
    // A brace left in the text would mean a placeholder in the template that the certificate does
    // not fill.
    EXPECT_FALSE(document.contains('{')) << document.toStdString();
    // The average is the 3 250,00 zł worked out above for three months. The line breaks around the
    // sentence on charges require it to be a paragraph of its own.
    for (const char* line : {"Łódź, dnia 06-05-2024",
             "Przeciętne miesięczne wynagrodzenie za okres 3 miesięcy wynosi 3 250,00 zł (kwoty "
             "brutto).",
             "\nWynagrodzenie jest wolne od obciążeń.\n", "Bożena Żak"})
        EXPECT_TRUE(document.contains(QString::fromUtf8(line))) << line;
}

} // namespace
