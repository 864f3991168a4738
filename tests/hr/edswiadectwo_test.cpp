/*
 * Drives the work certificate dialog end to end, from picking a contract to the rows stored in
 * FSwiad and FSwiadNb, and checks the dictionary upgrade that supplies the certificate points. The
 * dialog tests share one order: insert rows, call open(), set BrowseKind, queue handlers on a
 * ModalDriver, then call ShowAdd or ShowEdit. The queued handlers run while the forms are on
 * screen, so the database checks come after that call returns. Forms and tests meet through global
 * state such as BrowseKind, CurrentFirmOptions and the DM1 datasets, which is why the fixture
 * resets the options and each dialog test sets its own browse kind.
 */
#include "tests/hr/cardfixture.h"

#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "data/certificatepoints.h"
#include "data/dmprc.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/findperson.h"
#include "platform/db/querydataset.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/screenshot.h"

#include <QLineEdit>
#include <QTest>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// Decodes the literal as UTF-8 so that Polish letters survive; QLatin1String would turn each byte
// of such a letter into a separate character.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(WorkCertificate, PokazTagsNameTheirPoints)
{
    // In each pair the leading 2 of the tag is dropped, the next digit stands before the dot and
    // the rest after it: 2510 gives 5.10, while 252 gives 5.2. Points with two digits after the
    // dot are the cases that a fixed-width split would get wrong.
    const std::pair<int, const char*> cases[] = {{252, "5.2"}, {253, "5.3"}, {254, "5.4"},
        {255, "5.5"}, {2510, "5.10"}, {2511, "5.11"}, {2513, "5.13"}};
    for (const auto& [tag, point] : cases)
        EXPECT_EQ(TfrmEditSwiadectwo2003::PointOfTag(tag), QLatin1String(point)) << tag;
}

class CertificateTest : public cardtest::CardTest {
protected:
    CertificateTest()
    {
        // The options are global, so they are replaced as a whole first; values left by another
        // test would otherwise reach the prepared certificate. The court set below is the text
        // later expected in SAD_PRACY1.
        CurrentFirmOptions = FirmOptions();
        CurrentFirmOptions.edtUmowyMiejsce = QStringLiteral("Kraków");
        CurrentFirmOptions.edtUmowySadPracy = text("Sąd Rejonowy w Krakowie");
    }

    // A terminated employee with a contract, leave, sickness, childcare
    // leave, his calendar of those days and the last month's payroll row.
    void employment(bool terminated = true)
    {
        // The employee row stores the key of this dictionary row, not its text; the certificate is
        // expected to show the text "1/1" again.
        const qint64 norm = addDictionaryRow(
            QStringLiteral("d0018Y&D"), {{QStringLiteral("NAZWAETATU"), QStringLiteral("1/1")}});
        QVariantMap more{{QStringLiteral("Etat"), true},
            {QStringLiteral("DataZatrudnienia"), QDate(2003, 1, 1)},
            {QStringLiteral("WymiarPracy"), norm}};
        // Without this date the employee counts as still employed and ShowAdd refuses to prepare a
        // certificate.
        if (terminated)
            more.insert(QStringLiteral("DataZwolnienia"), QDate(2004, 3, 31));
        kowal = int(addEmployee({.nazwisko = QStringLiteral("Kowal"),
            .imiePierwsze = QStringLiteral("Jan"),
            .more = more}));
        umowa = int(addFirmRow(QStringLiteral("f0009Y&D"),
            {{QStringLiteral("IDPracownika"), kowal},
                {QStringLiteral("RodzajUmowy"), text("księgowa")}}));
        // Returns the key of the new absence row, because a certificate line refers to its absence
        // through IdNieob. Both end dates are included in the period.
        auto absence = [&](int kind, QDate from, QDate to) {
            return int(addFirmRow(QStringLiteral("F0011Y&D"),
                {{QStringLiteral("IDPracownika"), kowal}, {QStringLiteral("TypDnia"), kind},
                    {QStringLiteral("TimeIn"), QDateTime(from, QTime(0, 0))},
                    {QStringLiteral("TimeOut"), QDateTime(to, QTime(0, 0))}}));
        };
        absence(3, QDate(2004, 1, 5), QDate(2004, 1, 7));
        // The sickness starts in the previous year on purpose: of 20 December to 10 January only
        // the ten January days are expected on the certificate.
        absence(2, QDate(2003, 12, 20), QDate(2004, 1, 10));
        // 2 to 30 June inclusive is 29 days, which the certificate words as 4 weeks and 1 day. It
        // is the one absence whose key is kept, since it is the one quoted as a line.
        childcare = absence(5, QDate(2003, 6, 2), QDate(2003, 6, 30));
        // Calendar hours for the three leave days: 7 to 15 on the 5th and 6th, 7 to 11 on the 7th.
        // That makes 8 + 8 + 4 = 20 hours, so the leave comes out as 2 days and 4 hours, not 3
        // days.
        for (int day = 5; day <= 7; ++day)
            addFirmRow(QStringLiteral("f0007Y&D"),
                {{QStringLiteral("IDPracownika"), kowal},
                    {QStringLiteral("TimeIn"), QDateTime(QDate(2004, 1, day), QTime(7, 0))},
                    {QStringLiteral("TimeOut"),
                        QDateTime(QDate(2004, 1, day), QTime(day == 7 ? 11 : 15, 0))},
                    {QStringLiteral("TypDnia"), 0}});
        // Twelve hours of paid-out leave read as 1 day and 4 hours at eight hours a day, the
        // second half of the expected leave text.
        addPayrollRow({.pracownik = kowal,
            .rok = 2004,
            .miesiac = 3,
            .more = {{QStringLiteral("GodzEkwiwalentu"), 12}}});
    }
    // Reads one column of the newest certificate, the row with the highest ID. The column name is
    // put into the SQL text because an identifier cannot be a bound parameter. On an empty table
    // there is no row to read, so callers check the count first.
    QVariant stored(const char* column)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"FSwiad\" ORDER BY ID DESC LIMIT 1")
                              .arg(QLatin1String(column)),
            {}, firm);
    }
    // Selects the contract by moving the shared contract dataset rather than by clicking in the
    // grid, then refreshes the buttons by hand so their state matches the new current row. It has
    // to run inside a handler, while the picker is open.
    static void chooseContract(TfrmFindPerson& p, int id)
    {
        ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), id));
        p.UpdateButtons();
        ASSERT_TRUE(p.btnWybierz->isEnabled());
        EXPECT_FALSE(p.btnDodaj->isEnabled()) << "the picker may not open the card";
        p.btnWybierz->click();
    }

    // Row keys filled in by employment(); they stay 0 until a test calls it.
    int kowal = 0;
    int umowa = 0;
    int childcare = 0;
};

TEST_F(CertificateTest, ANewCertificateIsPreparedFromTheEmploymentAndSavedWithItsPeriods)
{
    employment();
    open();
    BrowseKind = bkSwiadectwoPracy;
    // Worked on in March while the clock says April: dated in the working month.
    const sys::FixedClock clock(QDate(2004, 4, 2));
    // The working month is March 2004, so the issue date is expected to be its first day,
    // 2004-03-01, and not the clock's 2 April.
    A_Rok = 2004;
    A_Miesiac = 3;
    test::ModalDriver modal;
    // Handlers are queued in the order in which the forms appear: the contract picker first, then
    // the editor. Both must be in place before ShowAdd, which does not return until the forms are
    // closed.
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    modal.expect<TfrmEditSwiadectwo2003>([&](TfrmEditSwiadectwo2003& e) {
        auto value = [&](const char* f) {
            return e.CertificateData->fieldByName(QLatin1String(f)).asString();
        };
        EXPECT_EQ(e.CertificateData->fieldByName(QStringLiteral("DATA_WYSTAW")).asDate(),
            QDate(2004, 3, 1));
        EXPECT_EQ(e.pcEdycja->currentIndex(), 0);
        EXPECT_EQ(e.lblNazwisko->text(), QStringLiteral("Jan Kowal"));
        // The first part comes from the calendar hours of the leave, the second from
        // GodzEkwiwalentu in the payroll row.
        EXPECT_EQ(value("URlOP_WYP"),
            text("2 dni, 4 godziny, ponadto za 1 dzień i 4 godziny wypłacono ekwiwalent."));
        EXPECT_EQ(value("URlOP_WYP_167"), QStringLiteral("0 dni"));
        EXPECT_EQ(value("DNI_CHOROB_PLATNE_92KP"), QStringLiteral("10 dni"));
        EXPECT_EQ(value("URLOP_WYCHOWAWCZY_WYMIAR"), text("4 tygodnie  1 dzień"));
        EXPECT_EQ(value("URLOP_WYCHOWAWCZY_CZESCI"), QStringLiteral("1"));
        EXPECT_EQ(value("STANOWISKO1"), text("księgowa"));
        EXPECT_EQ(value("WYM_CZAS_PRACY"), QStringLiteral("1/1"));
        EXPECT_EQ(value("OZN_KOMORNIKA1"), text("wolne od zajęć"));
        EXPECT_EQ(value("SAD_PRACY1"), text("Sąd Rejonowy w Krakowie"));
        EXPECT_EQ(e.CertificateData->fieldByName(QStringLiteral("ZATRUDNIONY_DO")).asDate(),
            QDate(2004, 3, 31));
        EXPECT_TRUE(e.pcEdycja->isTabVisible(e.pcEdycja->indexOf(e.tsNieobecnosci)));
        // Visits each page and saves a picture with a two-digit number, from swiadectwo_01 on. The
        // loop leaves the last page current, so later steps choose their page explicitly.
        for (int page = 0; page < e.pcEdycja->count(); ++page) {
            e.pcEdycja->setCurrentIndex(page);
            test::keepScreenshot(
                &e, QStringLiteral("swiadectwo_%1").arg(page + 1, 2, 10, QLatin1Char('0')));
        }
        // The childcare leave is quoted under its point.
        db::Dataset& lines = e.frmeSwiadNb->mmtNieobecnosci;
        // Of the three absences only the childcare leave becomes a line; leave and sickness appear
        // in fields of their own.
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("IdSwiadNb")).asString(), QStringLiteral("5.5"));
        EXPECT_EQ(lines.fieldByName(QStringLiteral("TypDnia")).displayText(),
            QStringLiteral("Urlop wychowawczy"));
        // "Pokaż" of 5.2 shows no line, "Wróć" goes back.
        e.pcEdycja->setCurrentIndex(5);
        // The page set just before is the one the return button must bring back, hence the check
        // for index 5 after the click.
        QPushButton* pokaz52 = e.btnsPokaz[0];
        pokaz52->click();
        ASSERT_EQ(e.frmeSwiadNb->dblcbTypNieobecnosci->count(), 8) << "every built-in point";
        EXPECT_EQ(
            e.frmeSwiadNb->dblcbTypNieobecnosci->currentData().toString(), QStringLiteral("5.2"));
        EXPECT_EQ(e.pcEdycja->currentWidget(), e.tsNieobecnosci);
        // The single line belongs to 5.5, so with the list narrowed to 5.2 nothing is left and
        // there is nothing to edit.
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_FALSE(e.frmeSwiadNb->btnEdycjaNieobecnosci->isEnabled());
        e.bbtnReturn->click();
        EXPECT_EQ(e.pcEdycja->currentIndex(), 5);
        EXPECT_FALSE(e.bbtnReturn->isVisible());
        // Opening the tab directly, not through a point's button, shows the lines of all points
        // again, so the 5.5 line is back.
        e.pcEdycja->setCurrentWidget(e.tsNieobecnosci);
        EXPECT_EQ(lines.recordCount(), 1);
        test::keepScreenshot(&e, QStringLiteral("swiadectwo_nieobecnosci"));
        e.btnOK->click();
    });
    ui::makeForm<TfrmEditSwiadectwo2003>()->ShowAdd();
    // Zero pending handlers proves that both forms really appeared; without this check a form that
    // never opened would leave its expectations silently unrun.
    EXPECT_EQ(modal.pending(), 0);
    ASSERT_EQ(count(QStringLiteral("FSwiad")), 1);
    EXPECT_EQ(stored("UMOWA_ID").toInt(), umowa);
    EXPECT_EQ(stored("WYGAS_STOSUNKU_PRAC1").toString(), QStringLiteral("nie dotyczy"));
    const int id = stored("ID").toInt();
    // The stored line must carry both keys, that of the new certificate and that of the absence it
    // quotes.
    EXPECT_EQ(count(QStringLiteral("FSwiadNb"),
                  QStringLiteral("IdSwiad = %1 AND IdNieob = %2").arg(id).arg(childcare)),
        1);
}

TEST_F(CertificateTest, AnEmployeeStillEmployedGetsNoCertificate)
{
    employment(false);
    open();
    BrowseKind = bkSwiadectwoPracy;
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    test::MessageResponder boxes;
    // The refusal comes in two stages: this box gives the reason, then ShowAdd throws a PlainError
    // with a general message. No editor handler is queued, because the dialog must not get that
    // far.
    boxes.expect(text("Pracownik nie jest zwolniony.\r\nProszę uzupełnić datę zwolnienia"));
    try {
        ui::makeForm<TfrmEditSwiadectwo2003>()->ShowAdd();
        ADD_FAILURE() << "prepared";
    } catch (const PlainError& e) {
        EXPECT_EQ(e.message(), text("Wystąpiły błędy podczas dodawania nowego świadectwa pracy."));
    }
    EXPECT_EQ(count(QStringLiteral("FSwiad")), 0);
    // The dataset is shared, so a failed add must also leave its edit state and not just skip the
    // saving.
    EXPECT_FALSE(dmPrx_St->qrySwiadectwo.isEditing());
}

TEST_F(CertificateTest, EditingOffersOnlyAbsencesNotQuotedYetAndKeepsTheLinesEdits)
{
    employment();
    const qint64 certificate = addFirmRow(QStringLiteral("FSwiad"),
        {{QStringLiteral("PRAC_ID"), kowal}, {QStringLiteral("DATA_WYSTAW"), QDate(2004, 4, 2)},
            {QStringLiteral("ZATRUDNIONY_OD"), QDate(2003, 1, 1)},
            {QStringLiteral("ZATRUDNIONY_DO"), QDate(2004, 3, 31)},
            {QStringLiteral("MIEJSCE_WYSTAW"), text("Kraków")},
            {QStringLiteral("SAD_PRACY1"), text("Kraków")},
            {QStringLiteral("STOSUNEK_ROZWIAZANY"), QStringLiteral("nie dotyczy")},
            {QStringLiteral("Nt"), true}});
    // A line already quoting the childcare leave, so the dialog starts with one saved line next to
    // which a new one can be added.
    addFirmRow(QStringLiteral("FSwiadNb"),
        {{QStringLiteral("IdSwiad"), certificate}, {QStringLiteral("IdNieob"), childcare},
            {QStringLiteral("IdSwiadNb"), QStringLiteral("5.5")},
            {QStringLiteral("TimeIn"), QDate(2003, 6, 2)},
            {QStringLiteral("TimeOut"), QDate(2003, 6, 30)}, {QStringLiteral("TypDnia"), 5}});
    open();
    BrowseKind = bkSwiadectwoPracy;
    // ShowEdit takes no key, so the certificate list is opened first to give it a current record.
    DmPrcOpenBrowse();
    test::ModalDriver modal;
    modal.expect<TfrmEditSwiadectwo2003>([&](TfrmEditSwiadectwo2003& e) {
        EXPECT_EQ(e.rgStosunekPracyUstal->itemIndex(), 1) << "b) for an empty a) pair";
        EXPECT_FALSE(e.btnWybierz->isVisible());
        TfrmeSwiadNb& frame = *e.frmeSwiadNb;
        ASSERT_EQ(frame.mmtNieobecnosci.recordCount(), 1);
        // "N" is the mark of a line loaded from the database and not yet touched.
        EXPECT_EQ(frame.mmtNieobecnosci.fieldByName(QStringLiteral("Oper")).asString(),
            QStringLiteral("N"));
        // A period entered by hand: both checks keep the dialog open.
        e.pcEdycja->setCurrentWidget(e.tsNieobecnosci);
        // Queued from within the editor's handler, since this dialog opens only when bbnDodaj is
        // clicked further down; the click blocks until the period dialog closes.
        modal.expect<TfrmEdNieobecnosc>([&](TfrmEdNieobecnosc& d) {
            test::MessageResponder boxes;
            boxes.expect(text("Pola 'Od dnia, Do dnia, Typ nieobecności' są wymagane."));
            d.btnOK->click();
            db::Dataset& line = frame.mmtNieobecnosci;
            // The values go straight into the frame's current record, which the dialog is editing.
            // 10 September to 1 September is reversed and triggers the second check; moving the
            // end to 12 September lets the third OK through.
            line.fieldByName(QStringLiteral("TimeIn")).setAsDate(QDate(2003, 9, 10));
            line.fieldByName(QStringLiteral("TimeOut")).setAsDate(QDate(2003, 9, 1));
            line.fieldByName(QStringLiteral("IdSwiadNb")).setAsString(QStringLiteral("5.2"));
            boxes.expect(text("Data nieobecności od dnia jest większa od daty do dnia."));
            d.btnOK->click();
            EXPECT_EQ(d.modalResult(), ModalResult::None);
            line.fieldByName(QStringLiteral("TimeOut")).setAsDate(QDate(2003, 9, 12));
            d.btnOK->click();
        });
        frame.bbnDodaj->click();
        EXPECT_EQ(frame.mmtNieobecnosci.recordCount(), 2);
        // The saved line is deleted: it no longer shows.
        ASSERT_TRUE(frame.mmtNieobecnosci.locate(QStringLiteral("IdNieob"), childcare));
        // The deleted line leaves the visible list at once, taking it from two lines to one; the
        // table is checked only after the editor's OK.
        frame.btnUsunNieobecnosci->click();
        EXPECT_EQ(frame.mmtNieobecnosci.recordCount(), 1);
        e.btnOK->click();
    });
    ui::makeForm<TfrmEditSwiadectwo2003>()->ShowEdit();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(count(QStringLiteral("FSwiadNb")), 1);
    // A period entered by hand has no absence row behind it and is stored with IdNieob = -1. This
    // is the one row left, so the childcare line is gone from the table too.
    EXPECT_EQ(
        count(QStringLiteral("FSwiadNb"),
            QStringLiteral("IdSwiad = %1 AND IdNieob = -1 AND IdSwiadNb = '5.2'").arg(certificate)),
        1);
}

TEST_F(CertificateTest, MissingFieldsAreListedAndTheFirstOneIsFocused)
{
    employment();
    open();
    BrowseKind = bkSwiadectwoPracy;
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    modal.expect<TfrmEditSwiadectwo2003>([&](TfrmEditSwiadectwo2003& e) {
        // Cleared in the opposite order to the expected message, which names the hiring date
        // before the court. Page 4 is opened next so that the jump back to page 0 can be seen.
        e.CertificateData->fieldByName(QStringLiteral("SAD_PRACY1")).clear();
        e.CertificateData->fieldByName(QStringLiteral("ZATRUDNIONY_OD")).clear();
        e.pcEdycja->setCurrentIndex(4);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Uwaga! Wymagane jest wypełnienie pól:\r\rData zatrudnienia\r"
                              "Siedziba sądu pracy\r"));
            e.btnOK->click();
        }
        EXPECT_EQ(e.pcEdycja->currentIndex(), 0);
        QWidget* hired = e.Controls.value(QStringLiteral("ZATRUDNIONY_OD"));
        // The control may be a composite whose inner editor holds the focus, so a focused
        // descendant counts as well.
        EXPECT_TRUE(QApplication::focusWidget() == hired
            || hired->isAncestorOf(QApplication::focusWidget()));
        test::MessageResponder boxes;
        // Cancelling asks for confirmation; Yes closes the dialog, and the count after ShowAdd
        // shows that nothing was saved.
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
        e.btnAnuluj->click();
    });
    ui::makeForm<TfrmEditSwiadectwo2003>()->ShowAdd();
    EXPECT_EQ(count(QStringLiteral("FSwiad")), 0);
}

} // namespace

namespace {

// "Tryb" keeps 20 characters: a longer mode stops at the keyboard instead of
// being cut at saving without a word.
TEST_F(CertificateTest, TheModeOfTerminationTakesNoMoreThanItsFieldHolds)
{
    employment();
    open();
    BrowseKind = bkSwiadectwoPracy;
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    const QString typed = text("za wypowiedzeniem dokonanym przez pracodawcę");
    // Kept outside the handler so the text seen in the field can still be compared after the
    // dialog has closed.
    QString shown;
    modal.expect<TfrmEditSwiadectwo2003>([&](TfrmEditSwiadectwo2003& e) {
        e.pcEdycja->setCurrentWidget(e.findChild<QWidget*>(QStringLiteral("tsRozwiazanie")));
        auto* mode
            = qobject_cast<QLineEdit*>(e.Controls.value(QStringLiteral("STOSUNEK_ROZWIAZANY")));
        ASSERT_TRUE(mode);
        mode->setFocus();
        // The text is typed key by key into the focused field, as a user would do it. Only the
        // first 20 characters, "za wypowiedzeniem do", should get in.
        test::typeText(mode, typed);
        shown = mode->text();
        e.btnOK->click();
    });
    ui::makeForm<TfrmEditSwiadectwo2003>()->ShowAdd();
    EXPECT_EQ(modal.pending(), 0);
    ASSERT_EQ(count(QStringLiteral("FSwiad")), 1);
    EXPECT_EQ(shown, typed.left(20));
    // Comparing the stored value with what the field showed proves that saving cut nothing
    // further.
    EXPECT_EQ(stored("STOSUNEK_ROZWIAZANY").toString(), shown);
}

TEST_F(CertificateTest, TheDictionaryGetsItsCertificatePointsOnceAndTheBuiltInReasonsTheirs)
{
    // A dictionary made before the points and the built-in reasons came.
    for (const char* table : {"d0009Y&D", "DSwiadNb"})
        clearDictionaryTable(QLatin1String(table));
    // Adds an absence reason without a certificate point; the name is just the code as text, as
    // only the code and the ReadOnly flag matter here.
    auto reason = [&](int code, bool builtIn) {
        addDictionaryRow(QStringLiteral("d0009Y&D"),
            {{QStringLiteral("Typ_Nieobecnosci"), code},
                {QStringLiteral("Nazwa"), QString::number(code)},
                {QStringLiteral("ReadOnly"), builtIn}});
    };
    // Three cases for the upgrade: built-in 37 receives point 5.3, the user's own 4 stays empty,
    // and built-in 1 stays empty too, so being built in is not enough to get a point.
    reason(37, true);
    reason(4, false); // the user's own reason keeps its choice
    reason(1, true);
    const auto point = [&](int code) {
        return yd->scalar(QStringLiteral("SELECT DSwiadNb_ID FROM \"d0009Y&D\" WHERE "
                                         "Typ_Nieobecnosci = :c"),
            {{QStringLiteral("c"), code}}, dictionary);
    };
    EXPECT_TRUE(UpgradeCertificatePoints(*yd, dictionary));
    // The first call reports that it changed something, the second that it had nothing to do; the
    // data version checked next records that the step is done.
    EXPECT_FALSE(UpgradeCertificatePoints(*yd, dictionary)) << "the step runs once";
    EXPECT_EQ(db::dataVersion(*yd, dictionary), CertificatePointsDataVersion);
    // The inner query fixes the order before the ids are joined. It goes by SortOrder because
    // sorting the ids as text would put 5.10 before 5.2.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT group_concat(Id, ' ') FROM (SELECT Id FROM "
                                        "\"DSwiadNb\" ORDER BY SortOrder)"),
                    {}, dictionary)
                  .toString(),
        QStringLiteral("0 5.2 5.3 5.4 5.5 5.10 5.11 5.13"));
    EXPECT_EQ(point(37).toString(), QStringLiteral("5.3"));
    EXPECT_TRUE(point(4).isNull());
    EXPECT_TRUE(point(1).isNull());
}

} // namespace
