#include "declarations/pit12/edpit12_2004.h"
#include "declarations/pit2/edpit2_2003.h"
#include "declarations/pit40/edpit40_2014.h"
#include "declarations/pit4r/edpit4_2006.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "declarations/pit8a/edpit8a_2005.h"
#include "declarations/pit8a/edpit8ar_2007.h"
#include "declarations/pit8b/edpit8b_2002.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTabWidget>
#include <algorithm>

namespace {

// One paid employee and a tax scale of 2006 and of 2014, enough for a new
// declaration of every older editor to compute and show.
class OldEditorButtonsTest : public decltest::DeclarationTest {
public:
    OldEditorButtonsTest()
    {
        emp = paidEmployee();
        for (int year : {2006, 2014})
            taxScale({{QStringLiteral("ROK"), year}, {QStringLiteral("Stopa_1"), 1000.0},
                {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
                {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
                {QStringLiteral("PlusKwota_1"), -50.0}});
    }

    int emp = 0;
};

struct Case {
    const char* form;
    int year;
    TBrowseKind register_;
    // The captions as they sit left to right, which is also the order Tab
    // reaches them in.
    std::array<const char*, 3> order;
    // The control that has the focus when the editor shows.
    const char* focus;
    void (*run)(OldEditorButtonsTest&, const Case&);
};

QStringList captions(std::vector<QWidget*> buttons)
{
    QStringList texts;
    for (QWidget* b : buttons)
        texts << static_cast<QAbstractButton*>(b)->text();
    return texts;
}

QStringList expected(const std::array<const char*, 3>& texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// A new declaration of the editor F: its buttons as the user meets them, then
// "&Przelicz" keeps it open and "&Anuluj" closes it with nothing written.
template <class F> void runCase(OldEditorButtonsTest& t, const Case& c)
{
    test::ModalDriver modal;
    modal.expect<F>([&c](F& f) {
        const std::vector<QWidget*> buttons{f.btnPrzelicz, f.btnOK, f.btnAnuluj};
        auto* pages = f.template findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(pages, nullptr);
        const int pagesBottom = pages->geometry().bottom();
        std::vector<QWidget*> byPlace = buttons;
        std::ranges::sort(byPlace, {}, [&f](QWidget* b) { return b->mapTo(&f, QPoint()).x(); });
        EXPECT_EQ(captions(byPlace), expected(c.order));
        for (QWidget* b : buttons) {
            EXPECT_GT(b->mapTo(&f, QPoint()).y(), pagesBottom) << "below the pages";
            EXPECT_EQ(b->mapTo(&f, QPoint()).y(), f.btnOK->mapTo(&f, QPoint()).y()) << "one row";
            EXPECT_TRUE(b->isVisible() && b->isEnabled());
        }
        std::vector<QWidget*> byTab;
        for (QWidget* w = f.nextInFocusChain(); w != &f; w = w->nextInFocusChain())
            if (std::ranges::find(buttons, w) != buttons.end())
                byTab.push_back(w);
        EXPECT_EQ(captions(byTab), expected(c.order));
        EXPECT_EQ(f.cancelButton(), f.btnAnuluj) << "Esc presses \"&Anuluj\"";
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
        EXPECT_EQ(f.btnOK->toolTip(), QStringLiteral("Zatwierdź deklarację"));
        EXPECT_EQ(f.btnAnuluj->toolTip(), QStringLiteral("Przerwij wypełnianie deklaracji"));
        EXPECT_EQ(f.btnPrzelicz->toolTip(), QStringLiteral("Przelicz ponownie deklarację"));
        test::keepScreenshot(&f, QStringLiteral("przyciski_%1").arg(QLatin1String(c.form)));

        f.btnPrzelicz->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        for (QWidget* b : buttons)
            EXPECT_TRUE(b->isEnabled()) << "enabled again after the calculation";
        f.btnAnuluj->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::Cancel);
    });
    ui::makeForm<F>()->NewDeclarationForEmployee(t.emp);
    EXPECT_EQ(modal.pending(), 0);
}

} // namespace

// Every editor of the older forms shows "&Przelicz" ("&Odśwież" where the
// statement is only filled), "&Zatwierdź" and "&Anuluj" below its pages; a
// fresh declaration cancelled leaves no header and no value row.
TEST_F(OldEditorButtonsTest, EveryOlderEditorShowsAndWiresItsThreeButtons)
{
    constexpr std::array<const char*, 3> standard{"&Przelicz", "&Zatwierdź", "&Anuluj"};
    constexpr std::array<const char*, 3> refresh{"&Odśwież", "&Zatwierdź", "&Anuluj"};
    constexpr std::array<const char*, 3> centred{"&Zatwierdź", "&Anuluj", "&Przelicz"};
    const Case cases[] = {
        {"TfrmEditPIT2_2003", 2003, bkPity_2_Browse, refresh, "btnOK", &runCase<TfrmEditPIT2_2003>},
        {"TfrmEditPIT4_2006", 2006, bkPity_4_Browse, standard, "dbePoz_6",
            &runCase<TfrmEditPIT4_2006>},
        {"TfrmEditPIT4R_V5", 2014, bkPity_4_Browse, standard, "dbePoz_5",
            &runCase<TfrmEditPIT4R_V5>},
        {"TfrmEditPIT8AR_2007", 2007, bkPity_8a_Browse, standard, "btnOK",
            &runCase<TfrmEditPIT8AR_2007>},
        {"TfrmEditPIT8A_2005", 2005, bkPity_8a_Browse, standard, "btnOK",
            &runCase<TfrmEditPIT8A_2005>},
        {"TfrmEditPIT12_2004", 2004, bkPity_12_Browse, refresh, "btnOK",
            &runCase<TfrmEditPIT12_2004>},
        {"TfrmEdPIT40_2014", 2014, bkPity_40_Browse, centred, "btnOK", &runCase<TfrmEdPIT40_2014>},
        {"TfrmEditPIT8b_2002", 2002, bkPity_8b_Browse, standard, "btnOK",
            &runCase<TfrmEditPIT8b_2002>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        A_Rok = c.year;
        BrowseKind = c.register_;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
        c.run(*this, c);
        EXPECT_EQ(headers(), 0);
        EXPECT_EQ(values(), 0);
        EXPECT_FALSE(DmPrcGetEditSrc()->isEditing()) << "no header left pending";
    }
}
