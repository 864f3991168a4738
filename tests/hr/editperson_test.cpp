/*
 * Works the employee card as a user would and checks what it shows and what reaches the database.
 * A test inserts its rows, calls open, puts the register on an employee if the card is to show an
 * existing one, and passes editCard a script that runs while the card is open. A message box is
 * announced to a MessageResponder before the action that raises it. Global settings such as
 * FindPersonMode, BrowseKind or A_Rok are set before the card is opened. Tests that open several
 * cards free the old one in between, so that the next starts afresh.
 */
#include "tests/hr/cardfixture.h"

#include "common/forms/tytuub.h"
#include "common/msgbox.h"
#include "hr/personrecord.h"
#include "platform/db/schema.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using cardtest::CardTest;
using ui::ModalResult;
using ui::MsgButton;

// The literals hold Polish letters in UTF-8 and are compared with texts the card shows, so they
// must not pass through a Latin-1 conversion.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// The texts the visible edits, labels, buttons and combo boxes inside
// `page` show.
QStringList shownTexts(const QWidget& page)
{
    QStringList texts;
    for (const QWidget* w : page.findChildren<QWidget*>()) {
        // A widget on a tab that is not in front counts as invisible, so the caller has to switch
        // to the page first or gets an empty list.
        if (!w->isVisible())
            continue;
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            texts << edit->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            texts << combo->currentText();
    }
    return texts;
}

// A filled employee on an employment contract that passes every check.
void fillComplete(TfrmEditPerson& f)
{
    // Writes to the record directly and not through the controls, so the card must already be open
    // on a record that can be changed.
    auto set = [&](const char* name, const QVariant& value) {
        f.tblPerson->fieldByName(QLatin1String(name)).setValue(value);
    };
    set("Etat", true);
    set("Nazwisko", text("Kowalski"));
    set("WymiarPracy", 1);
    set("Ryczalt", 3000.0);
    set("DataZatrudnienia", QDate(2004, 1, 1));
    // These two choices belong to a separate table of DM1, not to the employee record; without
    // them the record above is not the complete case the save checks start from.
    DM1->tblKosztyByPerson->fieldByName(QStringLiteral("ID_ZUS")).setAsInteger(1);
    DM1->tblKosztyByPerson->fieldByName(QStringLiteral("ID_Koszty")).setAsInteger(1);
}

// A surname longer than its column must stop at the keyboard, not be cut at
// saving without a word: every text edit of the card holds no more than its field.
TEST_F(CardTest, EveryTextEditTakesNoMoreThanItsField)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        // Counts the edits really compared, so that the test cannot pass because the loop skipped
        // everything.
        int checked = 0;
        for (ui::DbEdit* edit : f.findChildren<ui::DbEdit*>()) {
            db::Field* bound = edit->field();
            // Left out are edits without a field, fields that are not text or have no size, and
            // masked edits, whose length the mask decides.
            if (!bound || !db::isTextType(bound->type()) || bound->size() <= 0
                || !edit->editMask().isEmpty())
                continue;
            ++checked;
            EXPECT_EQ(edit->maxLength(), bound->size()) << edit->objectName().toStdString();
        }
        EXPECT_GT(checked, 20);
        f.edNazwisko->setFocus();
        // 300 letters are more than the column holds, so the edit must stop exactly at the size of
        // its field.
        test::typeText(f.edNazwisko, QString(300, QLatin1Char('A')));
        EXPECT_EQ(f.edNazwisko->text().size(), field(f, "Nazwisko").size());
        return ui::ModalResult::Cancel;
    });
}

TEST_F(CardTest, NewEmployeeGetsTheDefaultsAndTheLocksOfThePickerMode)
{
    struct Case {
        TFindPersonMode mode;
        bool etat, etatEnabled, zlecenie, zlecenieEnabled;
    };
    // The picker the card is opened for decides the kind of employee: fpmEtat ticks Etat and locks
    // it, fpmZlecenia does the same with Zlecenie, and fpmPerson ticks neither and leaves both
    // free.
    const Case cases[] = {
        {fpmEtat, true, false, false, true},
        {fpmZlecenia, false, true, true, false},
        {fpmPerson, false, true, false, true},
    };
    // Fixes today's date, which the card writes into OchronaDanych_Data. The clock has to be in
    // place before a card opens and to outlive the loop.
    sys::FixedClock clock(QDateTime(QDate(2004, 3, 15), QTime(10, 30)));
    // The current department becomes the default Dzial of a new employee, checked below.
    A_Dzial = 1;
    open();
    for (const Case& c : cases) {
        FindPersonMode = c.mode;
        test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
            EXPECT_EQ(f.tblPerson->state(), db::DatasetState::Insert);
            EXPECT_EQ(field(f, "Etat").asBoolean(), c.etat);
            EXPECT_EQ(f.cbEtat->isChecked(), c.etat);
            EXPECT_EQ(f.cbEtat->isEnabled(), c.etatEnabled);
            EXPECT_EQ(field(f, "Zlecenie").asBoolean(), c.zlecenie);
            EXPECT_EQ(f.cbZlecenie->isEnabled(), c.zlecenieEnabled);
            EXPECT_EQ(field(f, "Dzial").asInteger(), 1);
            EXPECT_EQ(field(f, "Obywatelstwo").asString(), text("POLSKIE"));
            EXPECT_EQ(field(f, "Kraj").asString(), text("POLSKA"));
            EXPECT_EQ(field(f, "Pokrewienstwo").asString(), text("OBCY"));
            EXPECT_EQ(field(f, "TypPracy").asInteger(), 0);
            // A definite value is set from the start; for a stored employee without one, opening
            // the card turns it into False.
            EXPECT_FALSE(field(f, "PrzelewPrzekaz").isNull());
            EXPECT_EQ(field(f, "OpcjePerson").asString(), NewOpcjePerson());
            EXPECT_EQ(field(f, "OchronaDanych_Zrodlo").asString(),
                text("Dane pochodzą z oświadczenia pracownika."));
            EXPECT_EQ(field(f, "OchronaDanych_Data").asDate(), QDate(2004, 3, 15));
            // Position 33 locks the origin of the data.
            EXPECT_TRUE(f.edOchronaWho->isReadOnly());
            EXPECT_TRUE(f.cbOpcStazLacznie->isChecked());
            EXPECT_TRUE(f.rbKwotowa->isChecked());
            EXPECT_EQ(f.pgcPerson->currentWidget(), f.tsDanePersonalne);
            EXPECT_EQ(
                f.cbWspolneOpodatkowanie->text(), text("Oświad. o wspólnym \nopodat. w 2004 r."));
            return ModalResult::Cancel;
        });
        // Frees the card so that the next case opens a new one under its own picker mode.
        test::freeCard();
    }
    // Three new cards were opened and cancelled, and neither an employee nor a year row was left
    // behind.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 0);
    EXPECT_EQ(count(QStringLiteral("f0023Y&D")), 0);
}

TEST_F(CardTest, TabsFollowTheBrowseKindAtCreation)
{
    open();
    struct Case {
        TBrowseKind kind;
        bool limitedShown, urlopyShown;
    };
    const Case cases[] = {
        {bkPerson, true, true},
        {bkUnKnow, false, true},
        {bkUmowaOprace, false, false},
        {bkPity_11_Browse, false, false},
    };
    for (const Case& c : cases) {
        // Set before the card is built, since the tabs are shown or hidden at creation and not
        // when an employee is opened.
        BrowseKind = c.kind;
        TfrmEditPerson& f = test::card();
        QTabWidget* tabs = f.pgcPerson;
        // Visibility is asked by index, so the page is looked up first. A hidden tab keeps its
        // place, which is why the count below stays 15 for every kind.
        EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(f.tsEtaty)), c.limitedShown) << int(c.kind);
        EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(f.tsRodzina)), c.limitedShown) << int(c.kind);
        EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(f.tsUrlopy)), c.urlopyShown) << int(c.kind);
        EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(f.tsDodatki)));
        EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(f.tsBilans)));
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(f.tsInne)));
        EXPECT_EQ(tabs->count(), 15);
        f.free();
        // The global pointer is cleared by hand after the card is freed, so that the next round
        // builds a card for its own kind and does not use the old one.
        frmEditPerson = nullptr;
    }
}

TEST_F(CardTest, SaveChecksStopWithTheirTextAndTabAndPostNothing)
{
    open();
    struct Case {
        const char* what;
        std::function<void(TfrmEditPerson&)> change;
        QString message;
        MsgButton answer;
        // A pointer to a member lets the table name a tab before any card exists; it is resolved
        // against the open card with f.*c.tab.
        QWidget* TfrmEditPerson::*tab;
    };
    // Each case spoils one thing. The cases answered OK stop the save outright. The others put a
    // question, and Yes goes back to the card on the tab with the mistake; the next test answers
    // No and the save goes through.
    const QList<Case> cases{
        {"neither box", [](TfrmEditPerson& f) { field(f, "Etat").setAsBoolean(false); },
            text("Proszę zaznaczyć czy pracownik jest Etatowy"), MsgButton::OK,
            &TfrmEditPerson::tsDanePersonalne},
        {"no surname", [](TfrmEditPerson& f) { field(f, "Nazwisko").clear(); },
            text("Proszę uzupełnić nazwisko pracownika"), MsgButton::OK,
            &TfrmEditPerson::tsDanePersonalne},
        {"missing working time, Yes",
            [](TfrmEditPerson& f) { field(f, "WymiarPracy").setAsInteger(0); },
            text("Wymiar czasu pracy \r"), MsgButton::Yes, &TfrmEditPerson::tsDanePodstawowe},
        {"future birth, Yes",
            [](TfrmEditPerson& f) { field(f, "DataUrodzenia").setAsDate(QDate(2099, 1, 1)); },
            text("Błąd w dacie urodzenia."), MsgButton::Yes, &TfrmEditPerson::tsDanePodstawowe},
        {"dismissal before hiring, Yes",
            [](TfrmEditPerson& f) { field(f, "DataZwolnienia").setAsDate(QDate(2003, 1, 1)); },
            text("Data zatrudnienia jest większa od daty zwolnienia."), MsgButton::Yes,
            &TfrmEditPerson::tsDanePodstawowe},
        {"wrong NIP check digit, Yes",
            [](TfrmEditPerson& f) { field(f, "NIP").setAsString(text("123-456-78-90")); },
            text("Numer NIP 123-456-78-90 jest błędny (niezgodna cyfra kontrolna).\r"),
            MsgButton::Yes, &TfrmEditPerson::tsDanePersonalne},
        {"wrong bank account check digits, Yes",
            [](TfrmEditPerson& f) {
                // This number has the full 26 digits, so the complaint can concern just the check
                // digits; a number that is too short follows in the next test.
                field(f, "BankRachunek").setAsString(text("61 1090 1014 0000 0712 1981 2875"));
            },
            text("Numer rachunku bankowego 61 1090 1014 0000 0712 1981 2875 jest błędny "
                 "(niezgodna cyfra kontrolna).\r"),
            MsgButton::Yes, &TfrmEditPerson::tsUSBank},
        {"tax-office code typed without the office, Yes",
            [](TfrmEditPerson& f) { field(f, "KOD_US").setAsString(text("1435")); },
            text("wpisano tylko „Kod US” 1435"), MsgButton::Yes, &TfrmEditPerson::tsUSBank},
        {"balance without date",
            [](TfrmEditPerson& f) { SetOpcjePersonAt(f.OpcjePerson, 1, QLatin1Char('1')); },
            text("Proszę uzupełnić datę sporządzenia bilansu otwarcia"), MsgButton::OK,
            &TfrmEditPerson::tsBilans},
    };
    for (const Case& c : cases) {
        test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
            // Everything else is filled correctly first, so the one message expected comes from
            // the change made by the case.
            fillComplete(f);
            c.change(f);
            {
                test::MessageResponder boxes;
                // The expected text is a part of the message, and the box has to be announced
                // before OK is clicked.
                boxes.expect(c.message, c.answer);
                f.btnOK->click();
            }
            // No result means that the card stays open, and the Insert state below means that the
            // new record is still pending and was not posted.
            EXPECT_EQ(f.modalResult(), ModalResult::None) << c.what;
            EXPECT_EQ(f.pgcPerson->currentWidget(), f.*c.tab) << c.what;
            EXPECT_EQ(f.tblPerson->state(), db::DatasetState::Insert) << c.what;
            return ModalResult::Cancel;
        });
        test::freeCard();
    }
    // Cancelling after a refused save leaves neither an employee nor a year row, in any of the
    // cases.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 0);
    EXPECT_EQ(count(QStringLiteral("f0023Y&D")), 0);
}

TEST_F(CardTest, SaveWritesTheEmployeeAndTheYearRowWithTheNewId)
{
    open();
    struct Case {
        const char* what;
        std::function<void(TfrmEditPerson&)> fill;
        // The parts of the messages expected while saving, with the answer to give to each; an
        // empty list means that the save asks nothing.
        QList<std::pair<QString, MsgButton>> boxes;
    };
    const QList<Case> cases{
        {"civil contracts alone, nothing else filled",
            [](TfrmEditPerson& f) {
                // For an employee on civil contracts alone the surname is enough: no question
                // about working time or the hiring date follows.
                field(f, "Zlecenie").setAsBoolean(true);
                field(f, "Nazwisko").setAsString(text("Zieliński"));
            },
            {}},
        {"missing data answered No",
            [](TfrmEditPerson& f) {
                fillComplete(f);
                field(f, "Nazwisko").setAsString(text("Nowak"));
                // Zero counts as missing working time. The question comes up because fillComplete
                // ticked Etat.
                field(f, "WymiarPracy").setAsInteger(0);
            },
            {{text("Wymiar czasu pracy"), MsgButton::No}}},
        {"wrong PESEL answered No: saving stays allowed",
            [](TfrmEditPerson& f) {
                field(f, "Zlecenie").setAsBoolean(true);
                field(f, "Nazwisko").setAsString(text("Wrona"));
                // The weighted sum of the first ten digits is 77, which calls for the check digit
                // 3, but the number ends in 4.
                field(f, "Pesel").setAsString(text("85031201234"));
            },
            {{text("Numer PESEL 85031201234 jest błędny"), MsgButton::No}}},
        {"short bank account answered No: the account is kept",
            [](TfrmEditPerson& f) {
                field(f, "Zlecenie").setAsBoolean(true);
                field(f, "Nazwisko").setAsString(text("Sowa"));
                // The message quotes the number without "PL", while the table keeps the text as
                // typed, prefix and spaces included.
                field(f, "BankRachunek").setAsString(text("PL 61 1090 1014"));
            },
            {{text("Numer rachunku bankowego 61 1090 1014 jest błędny (wymagane 26 cyfr)"),
                MsgButton::No}}},
        {"tax-office code without the office answered No: the code is kept",
            [](TfrmEditPerson& f) {
                field(f, "Zlecenie").setAsBoolean(true);
                field(f, "Nazwisko").setAsString(text("Kos"));
                field(f, "KOD_US").setAsString(text("1435"));
            },
            {{text("wpisano tylko „Kod US” 1435"), MsgButton::No}}},
    };
    for (const Case& c : cases) {
        // The year rows of the earlier cases stay in the table, so this case compares with the
        // count before it began.
        const int yearRows = count(QStringLiteral("f0023Y&D"));
        test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
            c.fill(f);
            // The year row waits for the employee's Id.
            EXPECT_EQ(count(QStringLiteral("f0023Y&D")), yearRows) << c.what;
            test::MessageResponder boxes;
            for (const auto& [part, answer] : c.boxes)
                boxes.expect(part, answer);
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ModalResult::OK) << c.what;
        });
        // The card object outlives its closing and its table stands on the saved employee, so the
        // new Id is read here, before freeCard.
        const int id = frmEditPerson->tblPerson->fieldByName(QStringLiteral("Id")).asInteger();
        EXPECT_GT(id, 0) << c.what;
        // The year row carries the Id given at posting, and joint taxation is stored as False, not
        // left empty.
        EXPECT_EQ(count(QStringLiteral("f0023Y&D"),
                      QStringLiteral("ID_Pracownika = %1 AND Rok = 2004 AND "
                                     "WspolneOpodatkowanie = 0")
                          .arg(id)),
            1)
            << c.what;
        EXPECT_EQ(stored(id, QStringLiteral("OpcjePerson")).toString(), NewOpcjePerson());
        test::freeCard();
    }
    EXPECT_EQ(count(QStringLiteral("f0003Y&D"),
                  text("Nazwisko = 'Sowa' AND BankRachunek = 'PL 61 1090 1014'")),
        1);
    EXPECT_EQ(count(QStringLiteral("f0003Y&D"), text("Nazwisko = 'Kos' AND KOD_US = '1435'")), 1);
    // One employee for each of the five cases: an answer of No did not stop any of the saves.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 5);
}

TEST_F(CardTest, ShowEditFindsTheEmployeeFirstAndPreparesTheYearRow)
{
    // Ten digits without dashes are shown grouped 3-3-2-2 when the card opens: 1234563218 becomes
    // 123-456-32-18. Adamski's nine digits below do not fit that pattern.
    const qint64 kowalski = addEmployee({.nazwisko = text("Kowalski"),
        .more = {{QStringLiteral("NIP"), QStringLiteral("1234563218")},
            {QStringLiteral("Zlecenie"), true},
            {QStringLiteral("OpcjePerson"), NewOpcjePerson()}}});
    const qint64 adamski = addEmployee({.nazwisko = text("Adamski"),
        .more = {{QStringLiteral("NIP"), QStringLiteral("123456789")},
            {QStringLiteral("OpcjePerson"), NewOpcjePerson()}}});
    // Adamski has a year row with joint taxation left empty, and Kowalski has none, so the two
    // openings cover filling in a row and creating one.
    addFirmRow(QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), adamski}, {QStringLiteral("Rok"), 2004}});
    open();

    selectInRegister(kowalski);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        EXPECT_EQ(field(f, "Nazwisko").asString(), text("Kowalski"));
        EXPECT_EQ(f.edNIP->text(), text("123-456-32-18"));
        // Nothing was stored in this field; opening the card turned the empty value into False.
        EXPECT_EQ(field(f, "PrzelewPrzekaz").asBoolean(), false);
        EXPECT_EQ(f.pnlName->text(), text("Jan Kowalski"));
        // Created while the card opened.
        EXPECT_EQ(
            count(QStringLiteral("f0023Y&D"),
                QStringLiteral("ID_Pracownika = %1 AND WspolneOpodatkowanie = 0").arg(kowalski)),
            1);
        f.btnOK->click();
    });
    // The grouped form is written to the table by OK, although the user typed nothing.
    EXPECT_EQ(stored(kowalski, QStringLiteral("NIP")).toString(), text("123-456-32-18"));
    test::freeCard();

    // Another count of digits is left alone; an empty joint taxation becomes False.
    selectInRegister(adamski);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        EXPECT_EQ(f.edNIP->text(), text("123456789"));
        EXPECT_EQ(
            count(QStringLiteral("f0023Y&D"),
                QStringLiteral("ID_Pracownika = %1 AND WspolneOpodatkowanie = 0").arg(adamski)),
            1);
        return ModalResult::Cancel;
    });
    // One row was created and the other was filled in place. Cancelling Adamski's card did not add
    // or remove any.
    EXPECT_EQ(count(QStringLiteral("f0023Y&D")), 2);
}

// A norm added under Kartoteki › Wymiar Czasu Pracy after the data module
// opened its list (the register writes through a data module of its own) is
// offered by the next card at once.
TEST_F(CardTest, ANormAddedSinceTheModuleOpenedIsOfferedByTheCard)
{
    const qint64 kowalski = addEmployee({.nazwisko = text("Kowalski")});
    open();
    // Added after open on purpose: by then the data module has its list of norms loaded, and the
    // card must still find the new one.
    addDictionaryRow(QStringLiteral("d0018Y&D"),
        {{QStringLiteral("NAZWAETATU"), text("1/2 etatu")}, {QStringLiteral("WARTOSC"), 0.5}});
    selectInRegister(kowalski);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        // findText gives -1 for a missing entry, so any index from 0 up means that the norm is
        // offered.
        EXPECT_GE(f.cbWymiarPracy->findText(text("1/2 etatu")), 0);
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, ShowEditOfAnEmployeeDeletedElsewhereShowsNoCardAndChangesNothing)
{
    const qint64 adamski = addEmployee({.nazwisko = text("Adamski")});
    const qint64 gone = addEmployee({.nazwisko = text("Zawadzki")});
    open();
    selectInRegister(gone);
    // Deleted by SQL after the register was put on the row, so DM1's table still stands on an
    // employee who no longer exists.
    yd->execSql(QStringLiteral("DELETE FROM \"f0003Y&D\" WHERE Id = %1").arg(gone), {}, firm);

    test::MessageResponder boxes;
    boxes.expect(text("Nie znaleziono pracownika"));
    // showCard and not editCard, because no card appears and so no script could run.
    test::showCard(test::CardOpen::Current);
    EXPECT_FALSE(frmEditPerson->tblPerson->isEditing());
    // Opening a card on Adamski would have turned this empty value into False. That it is still
    // null shows that the neighbouring employee was not taken instead.
    EXPECT_TRUE(stored(adamski, QStringLiteral("PrzelewPrzekaz")).isNull());
    EXPECT_EQ(count(QStringLiteral("f0023Y&D")), 0);
}

TEST_F(CardTest, NipIsCheckedOnEveryAssignmentAndARefusedValueStaysTyped)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        struct Case {
            const char* typed;
            bool accepted;
        };
        // The first number has a wrong check digit yet passes, because an assignment checks just
        // the form; the check digit is asked about when saving. The second has nine digits and is
        // refused. An empty number is allowed.
        const Case cases[] = {{"123-456-78-90", true}, {"12-345-678-9", false}, {"", true}};
        for (const Case& c : cases) {
            // Puts a known number into the field first, so that a refused entry can be told from
            // an accepted one afterwards.
            field(f, "NIP").setAsString(QStringLiteral("111-111-11-11"));
            f.edNIP->setFocus();
            f.edNIP->selectAll();
            f.edNIP->del();
            test::typeText(f.edNIP, text(c.typed));
            test::MessageResponder boxes;
            if (!c.accepted)
                boxes.expect(NipErrorText);
            // Leaving the edit is what passes the typed text to the field, so the error box
            // appears here and not while typing.
            f.edPesel->setFocus();
            // The refused edit takes the focus back once the focus change settled.
            QCoreApplication::processEvents();
            if (c.accepted) {
                EXPECT_EQ(field(f, "NIP").asString(), text(c.typed)) << c.typed;
            } else {
                EXPECT_EQ(field(f, "NIP").asString(), text("111-111-11-11"));
                // The field keeps its old number while the edit still shows the refused text, so
                // the user can correct it without typing it again.
                EXPECT_EQ(f.edNIP->text(), text(c.typed));
                EXPECT_EQ(QApplication::focusWidget(), f.edNIP);
            }
        }
        // Five digits are refused with an exception; the picker test below stores codes of six
        // digits.
        EXPECT_THROW(
            field(f, "KodTytuluUbezpiecz").setAsString(QStringLiteral("01100")), PlainError);
        // A PESEL set from code is cut without an error: of the 19 digits the first 15 remain.
        field(f, "Pesel").setAsString(QStringLiteral("1234567890123456789"));
        EXPECT_EQ(field(f, "Pesel").asString(), QStringLiteral("123456789012345"));
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, UnreadableAmountsAndDatesAreToldAndKeepTheFocus)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsDanePodstawowe);
        field(f, "Ryczalt").setAsFloat(1500);
        struct Case {
            QWidget* edit;
            QWidget* next;
            const char* typed;
            const char* told;
            const char* field;
        };
        // The date mask turns 31022010 into 31-02-2010, a day that February does not have. Each
        // row names the edit, the control that takes the focus next, the keys typed and the part
        // of the message expected.
        const Case cases[] = {
            {f.edRyczalt, f.edPremia, "12a", "12a", "Ryczalt"},
            {f.deDataZatrudnienia->editor(), f.edPremia, "31022010", "31-02-2010",
                "DataZatrudnienia"},
        };
        for (const Case& c : cases) {
            // Remembers the value before the typing: 1500 for the amount and nothing for the date.
            // The refusal must bring back neither zero nor a half-read number.
            const QVariant before = field(f, QLatin1String(c.field)).value();
            c.edit->setFocus();
            auto* line = qobject_cast<QLineEdit*>(c.edit);
            // A masked date is typed over its places from the start.
            if (c.edit == f.deDataZatrudnienia->editor())
                line->setCursorPosition(0);
            else
                line->selectAll();
            test::typeText(c.edit, text(c.typed));
            {
                test::MessageResponder boxes;
                boxes.expect(text(c.told));
                c.next->setFocus();
                // The refused edit takes the focus back after the change of focus is finished, so
                // the waiting events have to run before the checks.
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(field(f, QLatin1String(c.field)).value(), before) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), c.edit) << c.typed;
            EXPECT_EQ(field(f, "Nazwisko").isNull(), true);
        }
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, DamagedOptionStringIsResetOnActivationAndStoredOnlyBySave)
{
    // The option string should have 255 characters; this one has 254, which makes the card treat
    // it as damaged.
    const qint64 id = addEmployee({.nazwisko = text("Kowalski"),
        .more = {{QStringLiteral("Zlecenie"), true},
            {QStringLiteral("OpcjePerson"), QString(254, QLatin1Char('1'))}}});
    open();
    // The first round cancels and must leave the row as it was, so the second round finds the same
    // damaged string and saves.
    for (bool save : {false, true}) {
        selectInRegister(id);
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            // The string is replaced as a whole and not padded. With the default one the origin of
            // the data is not locked, unlike for a new employee.
            EXPECT_EQ(field(f, "OpcjePerson").asString(), DefaultOpcjePerson());
            EXPECT_FALSE(f.edOchronaWho->isReadOnly());
            EXPECT_EQ(stored(id, QStringLiteral("OpcjePerson")).toString().size(), 254);
            if (save) {
                f.btnOK->click();
                return;
            }
            test::MessageResponder boxes;
            // The user has typed nothing, but opening already changed the record, so Cancel asks
            // before dropping that.
            boxes.expect(text("Czy rezygnujesz"), MsgButton::Yes);
            f.btnAnuluj->click();
        });
        test::freeCard();
        // The length shows which string is in the table: 254 is still the damaged one, 255 the
        // replacement.
        EXPECT_EQ(stored(id, QStringLiteral("OpcjePerson")).toString().size(), save ? 255 : 254);
    }
}

TEST_F(CardTest, CodePickersStoreTheChosenCodes)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        f.pmKasy->actions().first()->trigger();
        EXPECT_EQ(field(f, "KodKasyChorych").asString(), QStringLiteral("01R"));
        EXPECT_EQ(field(f, "NazwaKasyChorych").asString(), text("Dolnośląski Oddział Woj"));
        // The name of the fund is cut to 23 characters, in the middle of its third word.
        EXPECT_EQ(field(f, "NazwaKasyChorych").asString().size(), 23);
        // The menu position is not the code: the fourth entry stores 31, and the edit shows the
        // code with its short name.
        f.pmWyksztalcenie->actions().at(3)->trigger();
        EXPECT_EQ(field(f, "Wyksztalcenie").asInteger(), 31);
        EXPECT_EQ(f.edWyksztalcenie->text(), text("31 - śred.zaw."));
        f.pmPokrewienstwo->actions().at(2)->trigger();
        EXPECT_EQ(field(f, "KodPokrewienstwa").asInteger(), 11);
        // A code that is not in the list is shown as a bare number, without a name and without an
        // error.
        field(f, "Wyksztalcenie").setAsInteger(99);
        EXPECT_EQ(f.edWyksztalcenie->text(), QStringLiteral("99"));

        // The title picker gets the current code and its answer is stored,
        // whichever button closed it.
        field(f, "KodTytuluUbezpiecz").setAsString(QStringLiteral("011000"));
        test::ModalDriver picker;
        picker.expect<TfrmDlgTytulUbezpiecz>([](TfrmDlgTytulUbezpiecz& p) {
            EXPECT_EQ(p.KodTytulu, QStringLiteral("011000"));
            p.lbEmerytura->setCurrentRow(1);
            p.bbnAnuluj->click();
            // Set after the Cancel click to show that the card reads this member once the dialog
            // has returned and does not look at the button.
            p.KodTytulu = QStringLiteral("011010");
        });
        f.btnKodTytuluZas->click();
        EXPECT_EQ(field(f, "KodTytuluUbezpiecz").asString(), QStringLiteral("011010"));
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, FixedItemsTabBindsTheFixedAdditionsAndDeductions)
{
    // The first index is the number of the item, the second is 1 for additions and 2 for
    // deductions. An edit is bound where the first flag is set and the second is not, so "Staż"
    // with both set stays unbound.
    DodatkiPotracenia[1][1] = {text("Dodatek stały"), true, false};
    DodatkiPotracenia[2][1] = {text("Staż"), true, true};
    DodatkiPotracenia[3][1] = {text("Premia zmienna"), false, false};
    DodatkiPotracenia[1][2] = {text("Potrącenie stałe"), true, false};
    DodatkiPotracenia[2][2] = {text("Potrącenie zmienne"), false, false};
    const qint64 id = addEmployee({.nazwisko = text("Kowalski"),
        .more = {{QStringLiteral("Dodat_1"), 120.5}, {QStringLiteral("Dodat_2"), 50.0},
            {QStringLiteral("Potr_1"), 10.0}}});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        // The settings count from 1 and the card's arrays from 0, so item 1 has label 0. A caption
        // is shown even for an item whose edit is disabled.
        EXPECT_EQ(f.lblDodat[0]->text(), text("Dodatek stały"));
        EXPECT_EQ(f.lblPotr[1]->text(), text("Potrącenie zmienne"));
        struct Case {
            ui::DbEdit* edit;
            bool enabled;
            QString field;
        };
        const Case cases[] = {
            {f.edDodat[0], true, QStringLiteral("Dodat_1")},
            {f.edDodat[1], false, QString()},
            {f.edDodat[2], false, QString()},
            {f.edPotr[0], true, QStringLiteral("Potr_1")},
            {f.edPotr[1], false, QString()},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.edit->isEnabled(), c.enabled) << c.edit->objectName().toStdString();
            EXPECT_EQ(c.edit->dataField(), c.field) << c.edit->objectName().toStdString();
        }
        EXPECT_EQ(f.edDodat[0]->text(), text("120,5"));
        // The employee has 50.0 stored in Dodat_2, but the edit is not bound to it and stays
        // empty.
        EXPECT_TRUE(f.edDodat[1]->text().isEmpty());
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, CancelAsksOnlyAboutChangesAndNoKeepsTheCardOpen)
{
    // The row is seeded with the values that opening the card would otherwise fill in, and so is
    // the year row below. Otherwise the record would count as changed and the first Cancel would
    // ask.
    const qint64 id = addEmployee({.nazwisko = text("Kowalski"),
        .more = {{QStringLiteral("OpcjePerson"), NewOpcjePerson()},
            {QStringLiteral("PrzelewPrzekaz"), false}}});
    addFirmRow(QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), id}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("WspolneOpodatkowanie"), false}});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        {
            // No box is announced: with nothing changed, Cancel has to close the card without a
            // question.
            test::MessageResponder none;
            f.btnAnuluj->click();
        }
        EXPECT_EQ(f.modalResult(), ModalResult::Cancel);
        // The script is still running after the first Cancel, so clearing the result lets the same
        // card be used for the second part.
        f.setModalResult(ModalResult::None);
        field(f, "Nazwisko").setAsString(text("Nowak"));
        {
            test::MessageResponder boxes;
            boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::No);
            f.btnAnuluj->click();
            // No is the default button, so a hasty Enter does not throw the entries away.
            EXPECT_EQ(boxes.shown().first().defaultButton(), MsgButton::No);
        }
        EXPECT_EQ(f.modalResult(), ModalResult::None);
        test::MessageResponder boxes;
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
        f.btnAnuluj->click();
    });
    EXPECT_EQ(stored(id, QStringLiteral("Nazwisko")).toString(), text("Kowalski"));
}

TEST_F(CardTest, EnsurePersonSavedPostsANewEmployeeOnlyWhenTheUserAgrees)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        // Just the surname is filled in. Neither kind of employment is ticked, which the OK button
        // would refuse, and EnsurePersonSaved still posts the employee.
        field(f, "Nazwisko").setAsString(text("Nowak"));
        {
            test::MessageResponder boxes;
            boxes.expect(text("Przed wprowadzeniem danych o członkach rodziny muszą zostać "
                              "zapisane dane pracownika\r\rCzy zapisać teraz dane pracownika?"),
                MsgButton::No);
            // The number selects the opening words of the question: 2 speaks of family members, 0
            // of the calendar pattern. After No it returns false, so the caller can give up.
            EXPECT_FALSE(f.EnsurePersonSaved(2));
        }
        EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 0);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Przed utworzeniem wzoru kalendarza"), MsgButton::Yes);
            EXPECT_TRUE(f.EnsurePersonSaved(0));
        }
        EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 1);
        // The new record has been posted and is open for editing again, so the user can go on with
        // the same card.
        EXPECT_EQ(f.tblPerson->state(), db::DatasetState::Edit);
        // Saved once, it asks no more.
        test::MessageResponder none;
        EXPECT_TRUE(f.EnsurePersonSaved(3));
        return ModalResult::Cancel;
    });
    // Cancelling afterwards leaves the employee posted.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 1);
}

TEST_F(CardTest, WithoutTheRightNothingIsWritten)
{
    // Taken away before the card opens, since the OK button is already disabled when the script
    // starts.
    RightPersonEdit = false;
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        EXPECT_FALSE(f.btnOK->isEnabled());
        // The entries would pass the save checks, so the missing right is the one thing that can
        // stop the save.
        field(f, "Zlecenie").setAsBoolean(true);
        field(f, "Nazwisko").setAsString(text("Nowak"));
        test::MessageResponder boxes;
        // Two boxes are expected: one from zapiszClick and one from EnsurePersonSaved. The first
        // is called directly because its button is disabled.
        boxes.expect(text("Brak uprawnień")).expect(text("Brak uprawnień"));
        f.zapiszClick();
        EXPECT_FALSE(f.EnsurePersonSaved(1));
        return ModalResult::Cancel;
    });
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 0);
}

TEST_F(CardTest, FpFgspBoxFollowsTheHiringDateAndTheFiftiethBirthday)
{
    A_Rok = 2010;
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        QCheckBox* box = f.chkbZwolnienie12McFP_FGSP;
        field(f, "DataZatrudnienia").setAsDate(QDate(2009, 6, 30));
        // Setting the field from code does not raise this signal, so it is emitted by hand to make
        // the card decide again whether the box is enabled.
        emit f.deDataZatrudnienia->dateCommitted();
        EXPECT_FALSE(box->isEnabled());

        field(f, "DataZatrudnienia").setAsDate(QDate(2010, 3, 1));
        emit f.deDataZatrudnienia->dateCommitted();
        EXPECT_TRUE(box->isEnabled());
        // Born on 2 March 1960, the employee turns 50 one day after being hired on 1 March 2010,
        // so ticking the box is refused and undone.
        field(f, "DataUrodzenia").setAsDate(QDate(1960, 3, 2));
        {
            test::MessageResponder boxes;
            boxes.expect(text("Pracownik w dniu zatrudnienia nie ma ukończonych 50 lat"));
            box->click();
        }
        EXPECT_FALSE(box->isChecked());
        // Position 32 of the option string mirrors the box, so a refused tick must leave it at
        // '0'.
        EXPECT_EQ(OpcjePersonAt(f.OpcjePerson, 32), QLatin1Char('0'));
        EXPECT_FALSE(f.IsOver50InWorkingYear());

        // Turning 50 on the very day of hiring is enough.
        field(f, "DataUrodzenia").setAsDate(QDate(1960, 3, 1));
        box->click();
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(OpcjePersonAt(f.OpcjePerson, 32), QLatin1Char('1'));
        // For the working year 2010 a birth in 1960 does not count as over 50 but one in 1959
        // does. This is a different question from the age on the day of hiring.
        field(f, "DataUrodzenia").setAsDate(QDate(1959, 3, 1));
        EXPECT_TRUE(f.IsOver50InWorkingYear());
        return ModalResult::Cancel;
    });
}

// The monthly amount is the full-time rate (the payroll row scales it by the
// working-time fraction) and says so beside it; an hourly rate does not.
TEST_F(CardTest, KindOfPayShowsItsAmountAndThePremiaFormatFollowsTheRadio)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        // Asks isHidden and not isVisible: a new card opens on another tab, where isVisible would
        // be false for this label whatever its own state.
        const auto fullTimeNoteShown = [&] {
            for (const QLabel* label : f.tsDanePodstawowe->findChildren<QLabel*>())
                if (label->text() == text("za pełny etat") && !label->isHidden())
                    return true;
            return false;
        };
        EXPECT_TRUE(!f.edRyczalt->isHidden());
        EXPECT_FALSE(!f.edStawkaGodz->isHidden());
        EXPECT_TRUE(fullTimeNoteShown());
        f.cbTypPracyChange(1);
        EXPECT_TRUE(fullTimeNoteShown());
        // Kind 2 is hourly pay: the change is stored in the field, the hourly edit replaces the
        // monthly one, and the note about the full-time rate disappears.
        f.cbTypPracyChange(2);
        EXPECT_EQ(field(f, "TypPracy").asInteger(), 2);
        EXPECT_FALSE(!f.edRyczalt->isHidden());
        EXPECT_TRUE(!f.edStawkaGodz->isHidden());
        EXPECT_FALSE(fullTimeNoteShown());
        field(f, "Premia").setAsFloat(12.5);
        // The value stays 12.5; the radio button changes just the way it is displayed, from a sum
        // in zł to a percentage and back.
        f.rbProcentowa->click();
        EXPECT_EQ(field(f, "Premia").displayText(), text("12,50 %"));
        f.rbKwotowa->click();
        EXPECT_EQ(field(f, "Premia").displayText(), text("12,50 zł"));
        f.rbProcentowa->click();
        // The choice first lives in the card's own copy of the options. This call writes it to the
        // field, where '1' at position 10 means a percentage.
        f.StorePersonOptions();
        EXPECT_EQ(OpcjePersonAt(field(f, "OpcjePerson").asString(), 10), QLatin1Char('1'));
        return ModalResult::Cancel;
    });
}

// A choice from a drop-down list, then a click into "Data zatrudnienia": the
// captions turning bold and back move no field, so the click lands in the
// date it was aimed at and the date typed there is kept.
TEST_F(CardTest, TheFocusGoingRoundMovesNoField)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        f.pgcPerson->setCurrentWidget(f.tsDanePodstawowe);
        // Lets the tab finish its layout first, or the positions taken below would be compared
        // with an unfinished arrangement.
        QCoreApplication::processEvents();
        QLineEdit* date = f.deDataZatrudnienia->editor();
        // Positions are measured against the form, so a shift of any container in between shows up
        // as well.
        const QPoint before = date->mapTo(&f, QPoint(0, 0));
        const QPoint comboBefore = f.cbWymiarPracy->mapTo(&f, QPoint(0, 0));
        f.cbWymiarPracy->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.cbWymiarPracy->mapTo(&f, QPoint(0, 0)), comboBefore);
        EXPECT_EQ(date->mapTo(&f, QPoint(0, 0)), before);
        // The user clicks into the middle of the empty date and types it.
        QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), date);
        EXPECT_EQ(date->mapTo(&f, QPoint(0, 0)), before) << "the column of fields moved";
        test::typeText(date, text("01032019"));
        // Moving on to the next edit passes the typed date to the field.
        f.edRyczalt->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(field(f, "DataZatrudnienia").asDate(), QDate(2019, 3, 1));
        EXPECT_EQ(date->mapTo(&f, QPoint(0, 0)), before);
        return ModalResult::Cancel;
    });
}

TEST_F(CardTest, ScreenshotsOfTheBuiltTabs)
{
    DodatkiPotracenia[1][1] = {text("Dodatek stały"), true, false};
    const qint64 id = addEmployee({.nazwisko = text("Wiśniewska"),
        .more = {{QStringLiteral("ImieDrugie"), text("Maria")},
            {QStringLiteral("NIP"), QStringLiteral("1234567890")},
            {QStringLiteral("Zlecenie"), true}}});
    open();
    selectInRegister(id);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        const struct {
            QWidget* tab;
            const char* name;
            // An empty list means that the tab is just opened and pictured, without a check of its
            // texts.
            QStringList shown; // texts the tab's visible controls show
        } tabs[] = {{f.tsDanePersonalne, "card_personalne", {text("Wiśniewska"), text("Maria")}},
            {f.tsDanePodstawowe, "card_podstawowe", {}},
            {f.tsUSBank, "card_usbank", {text("Numer rachunku :")}},
            {f.tsDodatki, "card_dodatki", {text("Dodatek stały")}},
            {f.tsOchrona, "card_ochrona", {}}};
        for (const auto& t : tabs) {
            SCOPED_TRACE(t.name);
            // The tab must be in front before its texts are gathered, because shownTexts skips
            // invisible widgets.
            f.pgcPerson->setCurrentWidget(t.tab);
            EXPECT_TRUE(t.tab->isVisible());
            const QStringList texts = shownTexts(*t.tab);
            for (const QString& expected : t.shown)
                EXPECT_TRUE(texts.contains(expected)) << texts.join(u'|').toStdString();
            test::keepScreenshot(&f, QLatin1String(t.name));
        }
        return ModalResult::Cancel;
    });
}

} // namespace
