#include "declarations/pit4r/edpit4r_v4.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "declarations/uqvydfabrykapit.h"
#include "declfixture.h"

#include "common/progressall.h"
#include "data/dmprc.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The working year 2014 under the PIT-4R register and the paid employee: a
// 200.00 advance in each month, whose list is issued in the month.
class Pit4REditorTest : public decltest::DeclarationTest {
public:
    Pit4REditorTest()
    {
        BrowseKind = bkPity_4_Browse;
        emp = paidEmployee();
    }

    int pit4Header(int ver, int year = 2014)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT-4R")},
                {QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Typ"), int(typPit4R)}, {QStringLiteral("Ver"), ver}}));
    }

    int headerId() { return decltest::storedHeader(*session, firm, typPit4R); }
    QString headerText()
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || Typ || ';' || Rok || ';' "
                                    "|| Miesiac FROM \"f0027Y&D\""),
                {}, firm)
            .toString();
    }
    int storedTyp(int parent, int idPola)
    {
        return session
            ->scalar(QStringLiteral("SELECT Typ FROM \"f0028Y&D\" WHERE ID_Parent = :p AND "
                                    "ID_Pola = :n"),
                {{QStringLiteral("p"), parent}, {QStringLiteral("n"), idPola}}, firm)
            .toInt();
    }

    bool headerPending() { return DmPrcGetEditSrc() && DmPrcGetEditSrc()->isEditing(); }

    static QString pos(TfrmEditPIT4R_V5& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).asString();
    }
    static void set(TfrmEditPIT4R_V5& f, int n, double amount)
    {
        f.mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).setAsFloat(amount);
    }

    int emp = 0;
};

} // namespace

TEST_F(Pit4REditorTest, TheFactoryMakesThe2014EditorFor2014)
{
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePit4Editor(2014, editor);
    ASSERT_NE(editor, nullptr);
    auto* form = dynamic_cast<TfrmEditPIT4R_V5*>(editor);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Deklaracja PIT-4R"));
    EXPECT_EQ(form->pgcPit4->count(), 4);
    EXPECT_EQ(form->pgcPit4->tabText(3), QStringLiteral("Strona &4"));
    EXPECT_EQ(form->btnOK->toolTip(), QStringLiteral("Zatwierdź deklarację"));
    EXPECT_EQ(form->btnAnuluj->toolTip(), QStringLiteral("Przerwij wypełnianie deklaracji"));
    EXPECT_EQ(form->btnPrzelicz->toolTip(), QStringLiteral("Przelicz ponownie deklarację"));
    // The record's field types follow the controls' Tags.
    for (int n = 1; n <= Pit4RCalculation::PositionCount; ++n) {
        SCOPED_TRACE(n);
        const QWidget* control = form->dbePoz[size_t(n)];
        const int tag = control ? control->property("Tag").toInt() : 0;
        EXPECT_EQ(control == nullptr, n == 2 || n == 3);
        const db::FieldType type
            = form->mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).type();
        EXPECT_EQ(type == db::FieldType::Money, tag == WartoscCurrency);
        EXPECT_EQ(type == db::FieldType::Integer, tag == WartoscInteger);
    }
    editor->Release();
    CreatePit4Editor(2013, editor);
    EXPECT_NE(dynamic_cast<TfrmEditPIT4R_V4*>(editor), nullptr) << "2013 has its own edition";
    if (editor)
        editor->Release();
}

TEST_F(Pit4REditorTest, NewComputesSavesAndEditReopensUnrecalculatedKeepingOneRowPerPosition)
{
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is gone before the form";
            EXPECT_EQ(pos(f, 6), QStringLiteral("T"));
            EXPECT_EQ(pos(f, 4), QStringLiteral("2014"));
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            EXPECT_EQ(pos(f, 9), QStringLiteral("1"));
            EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 157), QStringLiteral("200"));
            set(f, 33, 10.5);
            f.dbePoz_440Exit();
            EXPECT_EQ(pos(f, 45), QStringLiteral("210,5"));
            EXPECT_EQ(pos(f, 157), QStringLiteral("210,5"));
            for (int page = 0; page < 4; ++page) {
                f.pgcPit4->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit4r_2014_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    ASSERT_EQ(headers(), 1);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
    const int id = headerId();
    EXPECT_EQ(values(id), 171);
    EXPECT_EQ(stored(id, 45), QStringLiteral("210,5"));
    EXPECT_EQ(storedTyp(id, 45), WartoscCurrency);
    EXPECT_EQ(stored(id, 9), QStringLiteral("1"));
    EXPECT_EQ(storedTyp(id, 9), WartoscInteger);
    EXPECT_EQ(stored(id, 2), QString());
    EXPECT_EQ(storedTyp(id, 2), WartoscText);
    EXPECT_FALSE(headerPending());

    // New data after the save: the reopened declaration shows what was saved.
    payrollRow(emp, 1, {{QStringLiteral("Przychod"), 100.0}, {QStringLiteral("Podatek"), 50.0}});
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 33), QStringLiteral("10,5"));
            set(f, 57, 20);
            f.dbePoz_440Exit();
            EXPECT_EQ(pos(f, 133), QStringLiteral("190,5"));
            f.btnOK->click();
        });
        OpenDeclarationForEdit(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(id), 171);
    EXPECT_EQ(values(), 171);
    EXPECT_EQ(stored(id, 133), QStringLiteral("190,5"));

    // "add" when the year has its PIT-4R opens that one.
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            EXPECT_EQ(pos(f, 57), QStringLiteral("20"));
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(), 171);
}

TEST_F(Pit4REditorTest, CancellingANewDeclarationStoresNothing)
{
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            f.btnPrzelicz->click();
            EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
            EXPECT_TRUE(f.btnOK->isEnabled());
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(values(), 0);
    EXPECT_FALSE(headerPending());
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}

TEST_F(Pit4REditorTest, VersionQuestion)
{
    struct Case {
        const char* name;
        ui::MsgButton answer;
        bool shown;
    };
    const Case cases[] = {
        {"No keeps it and shows nothing", ui::MsgButton::No, false},
        {"Yes makes it anew", ui::MsgButton::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeclarations();
        const int id = pit4Header(5);
        value(id, 33, 10, QStringLiteral("5"));
        standOnHeader(headerId());
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), c.answer);
        test::ModalDriver modal;
        if (c.shown)
            modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
                EXPECT_EQ(pos(f, 33), QStringLiteral("0"));
                EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
                f.btnOK->click();
            });
        OpenDeclarationForEdit(typPit4R, 2014);
        EXPECT_EQ(headers(), 1);
        EXPECT_FALSE(headerPending());
        if (c.shown) {
            EXPECT_NE(headerId(), id);
            EXPECT_EQ(values(id), 0);
            EXPECT_EQ(values(headerId()), 171);
            EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
        } else {
            EXPECT_EQ(headerId(), id);
            EXPECT_EQ(values(id), 1);
            EXPECT_EQ(stored(id, 33), QStringLiteral("5"));
        }
    }
}

TEST_F(Pit4REditorTest, AVer4DeclarationIsConvertedWithoutTheQuestionAndStaysConverted)
{
    const int id = pit4Header(4);
    value(id, 1, 0, QStringLiteral("1234563218"));
    value(id, 9, 0, QStringLiteral("adres"));
    value(id, 19, 40, QStringLiteral("3"));
    value(id, 25, 10, QStringLiteral("100,25"));
    value(id, 181, 0, QStringLiteral("Nowak"));
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            EXPECT_EQ(pos(f, 9), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 15), QStringLiteral("100,25"));
            EXPECT_EQ(pos(f, 171), QStringLiteral("Nowak"));
            EXPECT_EQ(pos(f, 5), QString());
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
    EXPECT_EQ(values(id), 171);
    EXPECT_EQ(stored(id, 9), QStringLiteral("3"));
    EXPECT_EQ(stored(id, 171), QStringLiteral("Nowak"));
    EXPECT_EQ(stored(id, 181), QString());
    EXPECT_FALSE(headerPending());
}

TEST_F(Pit4REditorTest, LeavingExactlyTheControlsOf15To20And27To54And67To132RefreshesTheSums)
{
    const int id = pit4Header(6);
    value(id, 6, 0, QStringLiteral("T"));
    standOnHeader(headerId());
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
        // The stored record has no sums: row 3 of January stays empty until
        // an exit handler runs. The buttons stay visible whatever the page.
        QWidget* neutral = f.btnOK;
        for (int n = 1; n <= Pit4RCalculation::PositionCount; ++n) {
            QWidget* control = f.dbePoz[size_t(n)];
            if (!control || control->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(n);
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_45")).clear();
            for (int page = 0; page < 4; ++page) {
                if (f.sbxStrona[size_t(page)]->isAncestorOf(control))
                    f.pgcPit4->setCurrentIndex(page);
            }
            control->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(control->hasFocus());
            neutral->setFocus();
            QCoreApplication::processEvents();
            const bool expected
                = (n >= 15 && n <= 20) || (n >= 27 && n <= 54) || (n >= 67 && n <= 132);
            EXPECT_EQ(!f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_45")).isNull(), expected);
        }
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2014);
}

TEST_F(Pit4REditorTest, AMissingContractStopsANewDeclarationLeavingNothingAndRecalculationGoesOn)
{
    bill(emp, 4242, QDate(2014, 5, 10), {{QStringLiteral("Podatek"), 10.0}});
    try {
        OpenNewDeclaration(typPit4R, 2014);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    EXPECT_EQ(frmProgressAll, nullptr);
    EXPECT_EQ(headers(), 0);
    EXPECT_FALSE(headerPending());
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);

    // During "&Przelicz" the form stays open and the sums keep working.
    const int id = pit4Header(6);
    value(id, 15, 10, QStringLiteral("200"));
    standOnHeader(headerId());
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak umowy zlecenia do rachunku"));
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
        f.btnPrzelicz->click();
        EXPECT_EQ(frmProgressAll, nullptr);
        EXPECT_TRUE(f.btnOK->isEnabled());
        EXPECT_TRUE(f.btnPrzelicz->isEnabled());
        EXPECT_FALSE(f.Busy());
        set(f, 33, 1);
        f.dbePoz_440Exit();
        EXPECT_EQ(pos(f, 45), QStringLiteral("201"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2014);
    EXPECT_EQ(values(id), 1);
}

// The 2013 edition: the 2014 editor with its own texts and Ver 5; it converts
// the 2011-2012 layout as 2014 does and asks about a 2014 declaration.
TEST_F(Pit4REditorTest, The2013EditionConvertsVer4IntoVer5AndAsksAboutVer6)
{
    A_Rok = 2013;
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePit4Editor(2013, editor);
    auto* v4 = dynamic_cast<TfrmEditPIT4R_V4*>(editor);
    ASSERT_NE(v4, nullptr);
    EXPECT_EQ(
        v4->dbePoz_7->items().value(0), QStringLiteral("1. płatnik nie będący osobą fizyczną"));
    bool footer = false;
    for (const QLabel* label : v4->findChildren<QLabel*>())
        footer = footer || label->text() == QStringLiteral("PIT-4R(4)   4/4");
    EXPECT_TRUE(footer) << "the pages carry the form's mark";
    editor->Release();

    const int id = pit4Header(4, 2013);
    value(id, 8, 0, QStringLiteral("Firma"));
    value(id, 19, 40, QStringLiteral("3"));
    value(id, 181, 0, QStringLiteral("Nowak"));
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V4>([](TfrmEditPIT4R_V4& f) {
            EXPECT_EQ(pos(f, 8), QStringLiteral("Firma"));
            EXPECT_EQ(pos(f, 9), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 171), QStringLiteral("Nowak"));
            for (int page = 0; page < 4; ++page) {
                f.pgcPit4->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit4r_2013_strona%1").arg(page + 1));
            }
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2013);
    }
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;5;1;2013;12"))
        << "stored converted although cancelled";
    EXPECT_EQ(values(id), 171);

    clearDeclarations();
    const int newer = pit4Header(6, 2013);
    standOnHeader(newer);
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit4R, 2013);
    EXPECT_EQ(headerId(), newer) << "kept as it was";
}
