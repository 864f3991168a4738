/*
 * Checks TQvFirm, which reads a firm from the administration database, builds its address lines
 * and lets the user choose a firm in the TfrmBrFirm dialog, and RoundByFirm, which rounds by the
 * tax type of the current firm. Reading and choosing answer with a number: 1 for a firm read or
 * chosen, 0 for a cancelled choice, a negative one for a failure. The dialogs are modal, so what a
 * test does in one is registered with the driver before the call that opens it. The rounding tests
 * need no database: they set the global CurrentFirm and CurrentFirmOptions.
 */
#include "admin/qvfirm.h"

#include "admin/brfirm.h"
#include "admin/qvregistry.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "standins/admin/rights.h"
#include "tests/admin/adminfixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

using test::AdminFixture;

// The firm takes the addresses of the fixture's registry and connection, so it is declared after
// the fixture and destroyed before it.
struct FirmTest : ::testing::Test {
    AdminFixture fx;
    TQvFirm firm{&fx.registry, &fx.connect};
};

// The rows the dialog's grid shows, as "NAZWAPELNA|NAZWASKROCONA|NUMER".
QStringList gridRows(TfrmBrFirm& form)
{
    QStringList rows;
    // The cells are read from the grid's model, so the rows also carry the order and the columns
    // the user sees. A column without a value gives an empty part, as in "Alfa||3".
    auto* model = form.dxdbgFirmy->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->index(r, c).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

QString currentFullName(TfrmBrFirm& form)
{
    // The dataset's current row is the dialog's selection, so this tells which firm OK would
    // choose.
    return form.srcFirma->dataset()->fieldByName(QStringLiteral("NAZWAPELNA")).asString();
}

TEST_F(FirmTest, ReadFirmFillsTheFieldsAndTheAddressLines)
{
    // The owner gets a town and a street but no postal code, which is what leaves the owner's
    // address line empty below.
    const int id = fx.inst.addFirm({.numer = 7,
        .nazwaPelna = QStringLiteral("Przedsiębiorstwo Żuraw Sp. z o.o."),
        .nazwaSkrocona = QStringLiteral("Żuraw"),
        .nip = QStringLiteral("5260250274"),
        .podatkiTyp = 2,
        .ulica = QStringLiteral("ul. Długa"),
        .dom = QStringLiteral("12"),
        .kodPocztowy = QStringLiteral("00-950"),
        .miejscowosc = QStringLiteral("Warszawa"),
        .usNazwa = QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście"),
        .kodUs = QStringLiteral("1438"),
        .extra = {{QStringLiteral("Wlasc_Ulica"), QStringLiteral("Polna")},
            {QStringLiteral("Wlasc_Miejscowosc"), QStringLiteral("Radom")},
            {QStringLiteral("DataRejestracji"), QDate(2001, 5, 17)}}});
    ASSERT_EQ(firm.ReadFirm(id), 1);
    EXPECT_EQ(firm.ID, id);
    EXPECT_EQ(firm.Numer, 7);
    EXPECT_EQ(firm.NazwaPelna, QStringLiteral("Przedsiębiorstwo Żuraw Sp. z o.o."));
    EXPECT_EQ(firm.NazwaSkrocona, QStringLiteral("Żuraw"));
    EXPECT_EQ(firm.NIP, QStringLiteral("5260250274"));
    EXPECT_EQ(firm.KOD_US, QStringLiteral("1438"));
    EXPECT_EQ(firm.PodatkiTyp, 2);
    EXPECT_EQ(firm.DataRejestracji, QDate(2001, 5, 17));
    // The street keeps its "ul."; without a flat the line ends with the number and a blank.
    EXPECT_EQ(firm.AdresLine, QStringLiteral("00-950 Warszawa ul. Długa 12 "));
    EXPECT_EQ(firm.WlascAdresLine, QString()) << "the owner's postal code is missing";

    // A firm without registry and connection can still hold data. Assign copies the fields and the
    // address line but leaves the target's own Connect alone, null here.
    TQvFirm copy(nullptr, nullptr);
    copy.Assign(firm);
    EXPECT_EQ(copy.ID, id);
    EXPECT_EQ(copy.AdresLine, firm.AdresLine);
    EXPECT_EQ(copy.Connect, nullptr);
}

TEST(AdresLine, StreetPrefixAndFlat)
{
    // A street without a prefix gets "ul. ", while "pl. Bankowy" and a name with "ul." in its
    // middle stay as they are. A flat is added as "m.5a"; without one the blank after the house
    // number remains.
    const QList<QPair<QStringList, QString>> cases = {
        {{QStringLiteral("31-001"), QStringLiteral("Kraków"), QStringLiteral("Floriańska"),
             QStringLiteral("3"), QStringLiteral("5a")},
            QStringLiteral("31-001 Kraków ul. Floriańska 3 m.5a")},
        {{QStringLiteral("00-001"), QStringLiteral("Warszawa"), QStringLiteral("pl. Bankowy"),
             QStringLiteral("2"), QString()},
            QStringLiteral("00-001 Warszawa pl. Bankowy 2 ")},
        {{QStringLiteral("60-101"), QStringLiteral("Poznań"),
             QStringLiteral("Aleje ul. Marcinkowskiego"), QStringLiteral("1"), QStringLiteral("2")},
            QStringLiteral("60-101 Poznań Aleje ul. Marcinkowskiego 1 m.2")},
    };
    for (const auto& [p, line] : cases)
        EXPECT_EQ(AdresLine(p[0], p[1], p[2], p[3], p[4]), line);
    // The three long parts alone make 30 + 40 + 40 = 110 characters, so the line has to be cut to
    // 100.
    EXPECT_EQ(AdresLine(QString(30, u'x'), QString(40, u'y'), QString(40, u'z'),
                  QStringLiteral("1"), QString())
                  .size(),
        100);
}

TEST_F(FirmTest, OwnersAddressNeedsPostalCodeTownAndStreet)
{
    // All three required parts are present here, so the owner's line is built by the same pattern
    // as the firm's own.
    const int id = fx.inst.addFirm(
        {.extra = {{QStringLiteral("Wlasc_KodPocztowy"), QStringLiteral("26-600")},
             {QStringLiteral("Wlasc_Miejscowosc"), QStringLiteral("Radom")},
             {QStringLiteral("Wlasc_Ulica"), QStringLiteral("Polna")},
             {QStringLiteral("Wlasc_Dom"), QStringLiteral("4")},
             {QStringLiteral("Wlasc_Lokal"), QStringLiteral("1")}}});
    ASSERT_EQ(firm.ReadFirm(id), 1);
    EXPECT_EQ(firm.WlascAdresLine, QStringLiteral("26-600 Radom ul. Polna 4 m.1"));
}

TEST_F(FirmTest, ReadFirmFailures)
{
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("BŁĄD NR YA_0080.\n\r\n\rNie znaleziono definicji firmy."));
        EXPECT_EQ(firm.ReadFirm(99), -1);
    }
    // A failed query takes another way than a missing row: the result is -2 instead of -1, and the
    // text comes in the error window instead of a message box.
    fx.connect.Close();
    test::ModalDriver driver;
    QString text;
    test::expectErrorWindow(driver, &text);
    EXPECT_EQ(firm.ReadFirm(1), -2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("BŁĄD NR YA_0030.")));
}

TEST(ModuleMask, OneAtTheModulesPosition)
{
    // The 1 stands at the module's own position, the fifth for mYD and the first for mYA. In an
    // SQL LIKE pattern an underscore matches any one character, so read that way the mask leaves
    // the other modules open.
    EXPECT_EQ(ModuleMask(mYD), QStringLiteral("____1_______________"));
    EXPECT_EQ(ModuleMask(mYA), QStringLiteral("1___________________"));
    EXPECT_EQ(FirmFolder(QStringLiteral("/q"), 12, QStringLiteral("YD")),
        QDir::toNativeSeparators(QStringLiteral("/q/DATA/F00012/YD")));
}

TEST_F(FirmTest, ChooseByModuleListsTheModulesFirmsAndReadsTheChosenOne)
{
    const int beta = fx.inst.addFirm(
        {.nazwaPelna = QStringLiteral("Beta"), .nazwaSkrocona = QStringLiteral("B")});
    const int alfa = fx.inst.addFirm(
        {.nazwaPelna = QStringLiteral("Alfa"), .nazwaSkrocona = QStringLiteral("A")});
    const int other = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Ćma")});
    // Taken out of the YD module, this firm must be missing from the list below.
    fx.inst.admin().setFirmModule(other, mYD, false);

    // Beta is read first so that the dialog has a current firm to open on. It is the second row,
    // so standing on it cannot be mistaken for merely starting at the top.
    ASSERT_EQ(firm.ReadFirm(beta), 1);
    test::ModalDriver driver;
    driver.expect<TfrmBrFirm>([&](TfrmBrFirm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Wybór firmy"));
        EXPECT_EQ(form.lblInfo->text(),
            QStringLiteral("Wybierz firmę, na danych której chcesz pracować."));
        EXPECT_EQ(gridRows(form),
            (QStringList{QStringLiteral("Alfa||%1").arg(fx.inst.firmNumber(alfa)),
                QStringLiteral("Beta||%1").arg(fx.inst.firmNumber(beta))}))
            << "sorted by full name; no short name in this list";
        EXPECT_EQ(currentFullName(form), QStringLiteral("Beta")) << "opens on the current firm";
        EXPECT_TRUE(form.pnlWarning->isHidden());
        EXPECT_EQ(form.HelpContext, 0);
        EXPECT_EQ(form.Module, 0);
        EXPECT_TRUE(form.btnOK->isEnabled());
        // BrowseForm points at the dialog only while it is open; it is null again after the call,
        // so nobody keeps a pointer to a form that is gone.
        EXPECT_EQ(firm.BrowseForm, &form);
        // Moving from Beta to Alfa before OK shows that the selected row decides, not the firm
        // that was current.
        form.srcFirma->dataset()->first();
        form.btnOK->click();
    });
    EXPECT_EQ(firm.ChooseFirmByModule(firm, mYD, false), 1);
    EXPECT_EQ(firm.ID, alfa);
    // The list showed no short name, so this value tells that the chosen firm was read in full
    // after the dialog closed.
    EXPECT_EQ(firm.NazwaSkrocona, QStringLiteral("A"));
    EXPECT_EQ(firm.BrowseForm, nullptr);
}

TEST_F(FirmTest, ChooseStartsOnTheFirstRowWithoutTheCurrentFirmAndCanBeCancelled)
{
    fx.inst.addFirm({.nazwaPelna = QStringLiteral("Beta")});
    fx.inst.addFirm({.nazwaPelna = QStringLiteral("Alfa")});
    // No listed firm has this ID, so there is no row to open on and the dialog stays on the first
    // one.
    firm.ID = 4711;
    firm.NazwaPelna = QStringLiteral("niezmieniona");
    test::ModalDriver driver;
    driver.expect<TfrmBrFirm>([&](TfrmBrFirm& form) {
        EXPECT_EQ(currentFullName(form), QStringLiteral("Alfa"));
        form.btnAnuluj->click();
    });
    EXPECT_EQ(firm.ChooseFirmByModule(firm, mYD, true), 0);
    // A cancelled choice must leave the firm's fields as they were before the call.
    EXPECT_EQ(firm.NazwaPelna, QStringLiteral("niezmieniona"));
    EXPECT_EQ(firm.BrowseForm, nullptr);
}

TEST_F(FirmTest, NoFirmForTheModule)
{
    const QString text = QStringLiteral("Nie znaleziono firm dostępnych w modułe YD.");
    const QString question
        = QStringLiteral("\r\n\r\nCzy chcesz uruchomić moduł \"Administrator\" w "
                         "celu\r\nmodyfikacji struktury firm w systemie?");
    // With the last argument true the user is asked: Yes gives -5 and No gives -4. With false
    // there is only an error box and again -4, so that number does not tell whether a question was
    // put. The rights variant reports the module's lack of firms too, before it comes to the
    // user's rights; only its error number differs, YA_0084 against YA_0082.
    for (const bool byRights : {false, true}) {
        {
            test::MessageResponder messages;
            messages.expect(text + question, ui::MsgButton::Yes);
            EXPECT_EQ(byRights ? firm.ChooseFirmByRights(firm, mYD, 1, true)
                               : firm.ChooseFirmByModule(firm, mYD, true),
                -5);
        }
        {
            test::MessageResponder messages;
            messages.expect(text + question, ui::MsgButton::No);
            EXPECT_EQ(byRights ? firm.ChooseFirmByRights(firm, mYD, 1, true)
                               : firm.ChooseFirmByModule(firm, mYD, true),
                -4);
        }
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("BŁĄD NR %1.\n\r\n\r").arg(byRights ? "YA_0084" : "YA_0082") + text);
        EXPECT_EQ(byRights ? firm.ChooseFirmByRights(firm, mYD, 1, false)
                           : firm.ChooseFirmByModule(firm, mYD, false),
            -4);
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Błąd"));
    }
}

TEST_F(FirmTest, ChooseByRightsListsTheUsersFirmsWhateverTheirModules)
{
    fx.inst.addFirm({.nazwaPelna = QStringLiteral("Bez uprawnień")});
    const int own = fx.inst.addFirm(
        {.nazwaPelna = QStringLiteral("Własna"), .nazwaSkrocona = QStringLiteral("W")});
    const int viaGroup = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Grupowa")});
    const int notYd = fx.inst.addFirm({.nazwaPelna = QStringLiteral("Inny moduł")});
    // This firm is outside the YD module, yet it has to be listed, because here the rights alone
    // decide.
    fx.inst.admin().setFirmModule(notYd, mYD, false);
    const int user = fx.inst.addUser();
    // Rights reach the user in two ways, granted directly or through a group the user belongs to,
    // and both must lead into the list.
    const int group = fx.inst.addGroup();
    fx.inst.addToGroup(user, group);
    fx.inst.grantRights(user, own, standin::Rights());
    fx.inst.grantRights(user, notYd);
    fx.inst.grantGroupRights(group, viaGroup);
    // Another user's rights do not count.
    fx.inst.grantRights(
        fx.inst.addUser(), fx.inst.addFirm({.nazwaPelna = QStringLiteral("Cudza")}));

    test::ModalDriver driver;
    driver.expect<TfrmBrFirm>([&](TfrmBrFirm& form) {
        QStringList names;
        for (const QString& row : gridRows(form))
            names.append(row.section(u'|', 0, 0));
        // The firms were added in another order, so this also checks the sorting by full name.
        EXPECT_EQ(names,
            (QStringList{QStringLiteral("Grupowa"), QStringLiteral("Inny moduł"),
                QStringLiteral("Własna")}));
        EXPECT_TRUE(gridRows(form).last().startsWith(QStringLiteral("Własna|W|")));
        EXPECT_FALSE(form.pnlWarning->isHidden());
        EXPECT_EQ(form.lblWarning->text(),
            QStringLiteral("Uwaga : Poniższa lista zawiera wyłącznie te firmy w module YD, do "
                           "których bieżący użytkownik ma prawo dostępu."));
        EXPECT_EQ(form.HelpContext, 10);
        EXPECT_TRUE(form.ByRights);
        // The middle row is selected, so neither the first row nor the last can be chosen by
        // accident. The double click then has to do the same as the OK button.
        form.srcFirma->dataset()->locate(
            QStringLiteral("NAZWAPELNA"), QStringLiteral("Inny moduł"));
        form.dxdbgFirmyDblClick();
    });
    EXPECT_EQ(firm.ChooseFirmByRights(firm, mYD, user, false), 1);
    EXPECT_EQ(firm.ID, notYd);
}

TEST_F(FirmTest, ChooseByRightsWithoutAnyRight)
{
    // One firm of the module exists, so the search gets past the check for firms and stops at the
    // missing rights. The numbers are its own: -7 for Yes, -6 for No or when nothing is asked.
    fx.inst.addFirm();
    const int user = fx.inst.addUser();
    const QString text = QStringLiteral("Nie znaleziono firm w module YD, do których bieżący\r\n"
                                        "użytkownik ma nadane prawo dostępu.");
    {
        test::MessageResponder messages;
        messages.expect(text
                + QStringLiteral("\r\n\r\nCzy chcesz uruchomić moduł \"Administrator\" w "
                                 "celu\r\nnadania uprawnień?"),
            ui::MsgButton::Yes);
        EXPECT_EQ(firm.ChooseFirmByRights(firm, mYD, user, true), -7);
    }
    {
        test::MessageResponder messages;
        messages.expect(text, ui::MsgButton::No);
        EXPECT_EQ(firm.ChooseFirmByRights(firm, mYD, user, true), -6);
    }
    test::MessageResponder messages;
    messages.expect(QStringLiteral("BŁĄD NR YA_0087.\n\r\n\r") + text);
    EXPECT_EQ(firm.ChooseFirmByRights(firm, mYD, user, false), -6);
}

TEST_F(FirmTest, ChooseWithoutTheDatabaseReportsTheQuery)
{
    // Without the connection the query itself fails: the result is -2, with no question although
    // the last argument allows one, and the error number tells which of the two queries it was.
    fx.connect.Close();
    for (const bool byRights : {false, true}) {
        test::ModalDriver driver;
        QString text;
        test::expectErrorWindow(driver, &text);
        EXPECT_EQ(byRights ? firm.ChooseFirmByRights(firm, mYD, 1, true)
                           : firm.ChooseFirmByModule(firm, mYD, true),
            -2);
        EXPECT_TRUE(text.startsWith(
            byRights ? QStringLiteral("BŁĄD NR YA_0085.") : QStringLiteral("BŁĄD NR YA_0081.")))
            << text.toStdString();
    }
}

TEST(TfrmBrFirm, ChoosingNeedsAListedFirm)
{
    // A dataset in memory takes the place of the query, so the dialog can be tested without a
    // database. It starts empty.
    db::MemoryDataset firms;
    firms.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    firms.addField(db::FieldDef::data(QStringLiteral("NAZWAPELNA"), db::FieldType::String, 120));
    firms.addField(db::FieldDef::data(QStringLiteral("NUMER"), db::FieldType::Integer));
    firms.open();

    ui::FormPtr<TfrmBrFirm> form = ui::makeForm<TfrmBrFirm>();
    form->srcFirma->setDataset(&firms);
    form->Module = mYA;
    form->FormShow();
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_EQ(form->HelpContext, 53);
    // A double click does not pass through the disabled OK button, so it has to check for a row
    // itself and leave the form open.
    form->dxdbgFirmyDblClick();
    EXPECT_EQ(form->modalResult(), ui::ModalResult::None);

    firms.append();
    firms.fieldByName(QStringLiteral("ID")).setAsInteger(1);
    firms.fieldByName(QStringLiteral("NAZWAPELNA")).setAsString(QStringLiteral("Alfa"));
    firms.post();
    // The second FormShow looks at the dataset anew, now with one row, and enables the button.
    form->FormShow();
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_EQ(form->btnOK->text(), QStringLiteral("Wy&bierz"));
    form->dxdbgFirmyDblClick();
    EXPECT_EQ(form->modalResult(), ui::ModalResult::OK);
    // The dataset belongs to the test, so the form lets go of it before the two are destroyed.
    form->srcFirma->setDataset(nullptr);
}

// No options dialog exists here: the rounding reads the firm's options value.
class RoundByFirmTest : public ::testing::Test {
protected:
    RoundByFirmTest() { CurrentFirm = &firm; }
    // CurrentFirm is cleared before the member it points to is destroyed; otherwise later tests
    // would reach a dead object.
    ~RoundByFirmTest() override { CurrentFirm = nullptr; }
    void taxType(int type) { firm.PodatkiTyp = type; }
    static void changeover(const QString& text) { CurrentFirmOptions.dataZaokralania = text; }

    TQvFirm firm{nullptr, nullptr};
    // Each test starts from default options, and the earlier global ones come back when it ends.
    QScopedValueRollback<FirmOptions> options{CurrentFirmOptions, FirmOptions()};
};

TEST_F(RoundByFirmTest, TaxTypeZeroRoundsToHundredths)
{
    taxType(0);
    // 123.455 has no exact binary form, yet it must count as a half and go up to 123.46.
    EXPECT_EQ(RoundByFirm(QDate(2019, 5, 1), 123.455), 123.46L);
}

TEST_F(RoundByFirmTest, TaxTypeOneSwitchesToWholeUnitsOnTheChangeoverDate)
{
    taxType(1);
    // Options of a firm without "firm.ini": the design changeover 2006-01-01.
    EXPECT_EQ(RoundingChangeoverDate(), QStringLiteral("20060101"));
    // Before the changeover the amount is rounded to tenths, from that very day on to whole units:
    // 12.46 gives 12.5 on the last day of 2005 and 12 on the next. A half goes up, 12.5 to 13.
    EXPECT_EQ(RoundByFirm(QDate(2005, 12, 31), 12.46), 12.5L);
    EXPECT_EQ(RoundByFirm(QDate(2006, 1, 1), 12.46), 12.0L);
    EXPECT_EQ(RoundByFirm(QDate(2006, 1, 1), 12.5), 13.0L);

    // The option is written with hyphens, while RoundingChangeoverDate answers without them.
    changeover(QStringLiteral("2007-03-15"));
    EXPECT_EQ(RoundByFirm(QDate(2007, 3, 14), 12.46), 12.5L);
    EXPECT_EQ(RoundByFirm(QDate(2007, 3, 15), 12.46), 12.0L);
}

TEST_F(RoundByFirmTest, UnreadableChangeoverActsAs2006)
{
    taxType(1);
    // An empty text, the parts in the wrong order, a day February does not have and no date at all
    // must each fall back to the design date instead of failing.
    for (const char* text : {"", "15-03-2007", "2007-02-30", "abc"}) {
        changeover(QString::fromLatin1(text));
        EXPECT_EQ(RoundingChangeoverDate(), QStringLiteral("20060101")) << text;
        EXPECT_EQ(RoundByFirm(QDate(2005, 12, 31), 12.46), 12.5L) << text;
        EXPECT_EQ(RoundByFirm(QDate(2006, 1, 1), 12.46), 12.0L) << text;
    }
}

TEST_F(RoundByFirmTest, FollowsTheOptionsOfTheFirmLoadedLast)
{
    taxType(1);
    test::TempDir withOptions;
    test::TempDir withoutOptions;
    QFile file(withOptions.file(QStringLiteral("firm.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmParametry]\r\ndataZaokralania_Text=2007-03-15\r\n");
    // Closing writes the buffered text out, so the options find it when they are loaded.
    file.close();

    CurrentFirmOptions.load(withOptions.path());
    EXPECT_EQ(RoundByFirm(QDate(2007, 3, 14), 12.46), 12.5L);
    EXPECT_EQ(RoundByFirm(QDate(2007, 3, 15), 12.46), 12.0L);

    // The next firm has no options file: its own design date, not the last firm's.
    CurrentFirmOptions.load(withoutOptions.path());
    // This day lies before the first firm's changeover but after the design date. The old option
    // would give 12.5, so 12 shows that loading resets it even when there is no file.
    EXPECT_EQ(RoundByFirm(QDate(2007, 3, 14), 12.46), 12.0L);
}

TEST_F(RoundByFirmTest, OtherTaxTypesGiveZeroAndNoFirmThrows)
{
    taxType(2);
    // For the types 2 and -1 the result is 0, neither the unrounded amount nor an error. A missing
    // firm, by contrast, throws.
    EXPECT_EQ(RoundByFirm(QDate(2019, 1, 1), 1234.56), 0.0L);
    taxType(-1);
    EXPECT_EQ(RoundByFirm(QDate(2019, 1, 1), 1234.56), 0.0L);
    CurrentFirm = nullptr;
    EXPECT_THROW(RoundByFirm(QDate(2019, 1, 1), 1234.56), sys::Error);
}

} // namespace
