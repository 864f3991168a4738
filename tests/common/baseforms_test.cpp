/*
 * Checks the geometry and behaviour of the shared form bases by building small descendants and
 * comparing pixel positions, modal results and colours. The tests of edit and dialog forms run
 * without a main window; the placement tests of browse forms use a fixture that registers an MDI
 * area and sets the global MainTopHeight, then undoes both. The modal test queues its actions in a
 * driver before showModal blocks, so they run while the dialog is open. The last test relies on
 * the MDI area being unregistered again.
 */
#include "common/forms/baseforms.h"
#include "common/globvar.h"
#include "platform/sys/error.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The comma operator drops the call's result and yields true, so the seams are installed during
// static initialisation, before a test body runs.
const bool seamsInstalled = (test::installUiSeams(), true);

// A main window with an MDI area of the size the sizing rule is stated for.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window takes ownership of the area here, so the fixture does not delete it itself.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        // The sizing rule takes 12 from the width and MainTopHeight from the height: 1024 - 12 =
        // 1012 and 700 - 158 = 542.
        window.resize(1024, 700);
        window.show();
        savedTop = MainTopHeight;
        MainTopHeight = 158;
    }
    // Both values are globals that outlive the fixture; a leftover area pointer would dangle once
    // window is destroyed after TearDown.
    void TearDown() override
    {
        MainTopHeight = savedTop;
        ui::setMdiArea(nullptr);
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    int savedTop = 0;
};

// An edit form with one field of its own, enough to show that a descendant's override runs and
// that Escape moves the focus out of a field.
class TfrmEdProbe : public TfrmEditSzablon {
public:
    TfrmEdProbe()
    {
        edtNazwa = new QLineEdit(pnlCenter);
        edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
        (new QVBoxLayout(pnlCenter))->addWidget(edtNazwa);
    }
    TEditFormState PrepareEdit() override
    {
        edtNazwa->setReadOnly(true);
        // The base call stores and returns the form state; without it FormState would not become
        // efsEdit.
        return TfrmEditSzablon::PrepareEdit();
    }
    QLineEdit* edtNazwa;
};

// OK stands at width / 2 - 75 - 2 and Anuluj 75 + 4 further right. Width 301 gives 150 - 77 = 73
// and 73 + 79 = 152, the same as width 300.
TEST(TfrmEditSzablon, ButtonsStayCentredWithAFourPixelGap)
{
    struct Case {
        int width;
        int ok;
        int anuluj;
    };
    // 300: the stated example; odd widths use integer division.
    const Case cases[] = {{300, 73, 152}, {400, 123, 202}, {301, 73, 152}, {180, 13, 92}};
    for (const Case& c : cases) {
        ui::FormPtr<TfrmEdProbe> form = ui::makeForm<TfrmEdProbe>();
        ASSERT_EQ(form->btnOK->width(), 75);
        form->resize(c.width, 200);
        // Resized before showing: the show handler lays it out.
        form->show();
        EXPECT_EQ(form->width(), c.width);
        EXPECT_EQ(form->btnOK->x(), c.ok) << c.width;
        EXPECT_EQ(form->btnAnuluj->x(), c.anuluj) << c.width;
        EXPECT_EQ(form->btnAnuluj->x() - (form->btnOK->x() + form->btnOK->width()), 4);
    }
}

TEST(TfrmEditSzablon, ResizeWhileShownMovesTheButtons)
{
    ui::FormPtr<TfrmEdProbe> form = ui::makeForm<TfrmEdProbe>();
    form->show();
    // setFixedSize sets minimum and maximum together, so the minimum has to go back to 0
    // afterwards or the form could not take the size 500 by 260.
    form->setFixedSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    form->setMinimumSize(0, 0);
    form->resize(500, 260);
    EXPECT_EQ(form->btnOK->x(), 500 / 2 - 75 - 2);
    EXPECT_EQ(form->btnAnuluj->x(), 500 / 2 - 75 - 2 + 79);
}

TEST(TfrmEditSzablon, FrameButtonsAndPrepareOperations)
{
    ui::FormPtr<TfrmEdProbe> form = ui::makeForm<TfrmEdProbe>();
    EXPECT_EQ(form->btnOK->text(), QStringLiteral("&Zatwierdź"));
    EXPECT_EQ(form->btnOK->modalResult(), ui::ModalResult::Yes);
    EXPECT_EQ(form->btnAnuluj->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(form->btnAnuluj->modalResult(), ui::ModalResult::Cancel);
    EXPECT_EQ(form->borderStyle(), ui::BorderStyle::Dialog);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "no border icons";
    EXPECT_EQ(form->position(), ui::FormPosition::ScreenCenter);
    EXPECT_TRUE(form->keyPreview());
    EXPECT_EQ(form->pnlCaption->palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_EQ(form->findComponent<QLabel>(QStringLiteral("lblCaption")), form->lblCaption);

    // The descendant's override runs and the inherited part sets the state.
    EXPECT_EQ(form->PrepareEdit(), efsEdit);
    EXPECT_EQ(form->FormState, efsEdit);
    EXPECT_TRUE(form->edtNazwa->isReadOnly());
    EXPECT_EQ(form->PrepareAppend(), efsAppend);
    EXPECT_EQ(form->FormState, efsAppend);
}

TEST(TfrmEditSzablon, ModalCallerSeesYesAsSavedAndEscapeGoesToAnuluj)
{
    ui::FormPtr<TfrmEdProbe> form = ui::makeForm<TfrmEdProbe>();
    form->PrepareAppend();
    test::ModalDriver driver;
    // Queued before showModal, which does not return until the dialog closes; the click on btnOK
    // inside the lambda is what ends it.
    driver.expect<TfrmEdProbe>([](TfrmEdProbe& f) {
        f.edtNazwa->setFocus();
        // The shared key handler: Escape from a field goes to btnAnuluj and
        // remembers the field; it does not close the form.
        QTest::keyClick(f.edtNazwa, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), f.btnAnuluj);
        EXPECT_EQ(NilEscapeControl.data(), f.edtNazwa);
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        f.btnOK->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    // The remembered control is a global, so it is cleared to keep this form's field out of later
    // tests.
    NilEscapeControl = nullptr;
}

// OK stands at width / 2 - 92 and Anuluj 94 further right: width 250 gives 125 - 92 = 33 and 33 +
// 94 = 127.
TEST(TfrmDialogSzablon, ButtonsFollowTheClientWidth)
{
    struct Case {
        int width;
        int ok;
        int anuluj;
    };
    const Case cases[] = {{400, 108, 202}, {401, 108, 202}, {250, 33, 127}};
    for (const Case& c : cases) {
        ui::FormPtr<TfrmDialogSzablon> form = ui::makeForm<TfrmDialogSzablon>();
        form->resize(c.width, 200);
        form->show();
        EXPECT_EQ(form->bbnOK->x(), c.ok) << c.width;
        EXPECT_EQ(form->bbnAnuluj->x(), c.anuluj) << c.width;
    }
    ui::FormPtr<TfrmDialogSzablon> form = ui::makeForm<TfrmDialogSzablon>();
    EXPECT_EQ(form->pnlCaption->text(), QStringLiteral("CAPTION"));
    // The stored colour value 12639424 is read as blue-green-red.
    EXPECT_EQ(form->pnlCaption->palette().color(QPalette::Window), QColor(192, 220, 192));
    EXPECT_EQ(form->bbnOK->modalResult(), ui::ModalResult::Yes);
    EXPECT_EQ(form->bbnAnuluj->modalResult(), ui::ModalResult::Cancel);
    EXPECT_EQ(form->cancelButton(), form->bbnAnuluj);
}

class TfrmBrProbe : public TfrmBrowseSzablon {
public:
    TfrmBrProbe()
        : TfrmBrowseSzablon(nullptr, ui::FormStyle::MdiChild)
    {
        onCreate = [this] { UstawRozmiarOkna(); };
    }
    void BuildColumns() override
    {
        grdBrowse->clearColumns();
        ++built;
    }
    int built = 0;
};

// A browser that only places itself, as the bill and owner browsers do.
class TfrmBrNoColumns : public TfrmBrowseSzablon {
public:
    TfrmBrNoColumns()
        : TfrmBrowseSzablon(nullptr, ui::FormStyle::MdiChild)
    {
    }
};

TEST_F(MainWindowTest, BrowseWindowTakesTheMainClientAreaLessTheTopPanels)
{
    // Placed from onCreate, before the MDI frame exists: applied on showing.
    ui::FormPtr<TfrmBrProbe> form = ui::makeForm<TfrmBrProbe>();
    ASSERT_NE(form->mdiSubWindow(), nullptr);
    EXPECT_EQ(form->mdiSubWindow()->geometry(), QRect(0, 0, 1012, 542));
    EXPECT_EQ(MdiBrowseRect(), QRect(0, 0, 1012, 542));

    // Called again once shown, with other sizes: the frame follows at once.
    window.resize(800, 600);
    MainTopHeight = 100;
    form->UstawRozmiarOkna();
    // The same rule with the new sizes: 800 - 12 = 788 and 600 - 100 = 500.
    EXPECT_EQ(form->mdiSubWindow()->geometry(), QRect(0, 0, 788, 500));
}

TEST_F(MainWindowTest, MenuBarIsNotPartOfTheClientHeight)
{
    window.menuBar()->addMenu(QStringLiteral("&Plik"));
    // Lets the window lay out the new menu bar; its height is read right after this and goes into
    // the expected rectangle.
    QApplication::processEvents();
    const int menu = window.menuBar()->height();
    ASSERT_GT(menu, 0);
    EXPECT_EQ(MdiBrowseRect(), QRect(0, 0, 1012, 700 - menu - 158));
}

TEST_F(MainWindowTest, PrepareBrowseBuildsColumnsAndTheAbstractCallFails)
{
    ui::FormPtr<TfrmBrProbe> probe = ui::makeForm<TfrmBrProbe>();
    probe->PrepareBrowse();
    EXPECT_EQ(probe->built, 1);
    EXPECT_EQ(probe->grdBrowse->dataSource(), probe->dsrBrowse);
    EXPECT_EQ(probe->bbtAnuluj->text(), QStringLiteral("Za&mknij"));
    EXPECT_EQ(probe->bbtAnuluj->modalResult(), ui::ModalResult::Cancel);
    EXPECT_EQ(probe->cancelButton(), probe->bbtAnuluj);
    EXPECT_EQ(probe->bbtUsun->text(), QStringLiteral("&Usuń"));

    ui::FormPtr<TfrmBrNoColumns> bare = ui::makeForm<TfrmBrNoColumns>();
    bare->UstawRozmiarOkna();
    EXPECT_EQ(bare->mdiSubWindow()->geometry(), QRect(0, 0, 1012, 542));
    // BuildColumns is not overridden in this class, so PrepareBrowse ends in an error, while
    // placing the window works without it.
    EXPECT_THROW(bare->PrepareBrowse(), sys::Error);
}

TEST(MdiBrowseRect, NoMainWindowLeavesTheFormAlone)
{
    // Holds after the MainWindowTest cases too, because their TearDown unregisters the area.
    ASSERT_EQ(ui::mdiArea(), nullptr);
    EXPECT_TRUE(MdiBrowseRect().isNull());
    ui::FormPtr<TfrmBrowseSzablon> form = ui::makeForm<TfrmBrowseSzablon>();
    const QRect before = form->geometry();
    EXPECT_FALSE(PlaceMdiBrowse(*form));
    EXPECT_EQ(form->geometry(), before);
}

} // namespace
