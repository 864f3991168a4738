/*
 * Shows the working month's bills in a grid and turns keys, menu items and buttons into marks or
 * signals. The constructor builds the columns, the menu and the toolbar once, then calls
 * FilterMonth, which can be called again whenever the working period changes. FilterMonth takes
 * the month, department and folder from global variables, so these must be set before the window
 * is created. The printouts are not done here: their menu items emit signals, and MarkedBills
 * gives the ids to print. The query belongs to this class and is released in the destructor.
 */
#include "contracts/brrachunki.h"

#include "common/globvar.h"
#include "common/widgets/gridexport.h"
#include "common/widgets/gridsearch.h"
#include "contracts/brzlec.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/waitcursor.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QScreen>

TfrmBrRachunki* frmBrRachunki = nullptr;

TfrmBrRachunki::TfrmBrRachunki(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
    , tblRachunki(new db::QueryDataset(QStringLiteral("tblRachunki")))
{
    setObjectName(QStringLiteral("frmBrRachunki"));
    setWindowTitle(QStringLiteral("Umowy zlecenia [ Rachunki ]"));
    BrowseKind = bkZlecenia;
    DmPrcGetDataSetMatrix();
    // Moves the close button to the front of the bottom row. removeWidget only takes it out of the
    // layout and does not delete it, so the same button can be inserted again at position 0. If
    // the panel has no box layout, the button stays where it is.
    if (auto* buttons = qobject_cast<QBoxLayout*>(pnlBottom->layout())) {
        buttons->removeWidget(bbtAnuluj);
        buttons->insertWidget(0, bbtAnuluj);
        buttons->setContentsMargins(11, 8, 10, 8);
    }
    connect(bbtAnuluj, &QPushButton::clicked, this, [this] { close(); });
    UstawRozmiarOkna();

    tblRachunki->setSession(db::Session::find(QStringLiteral("YD")));
    // Names for the grid; the rate prints as a percentage.
    tblRachunki->afterOpen = [this](db::Dataset&) {
        // Set in the open hook because FilterMonth closes and reopens the query, so the format is
        // applied again after each reading.
        tblRachunki->fieldByName(QStringLiteral("StawkaPodatku"))
            .setDisplayFormat(QStringLiteral("#.###'%'"));
    };
    dsrBrowse->setDataset(tblRachunki);
    grdBrowse->setMultiSelect(true);
    grdBrowse->setReadOnly(true);
    grdBrowse->setColor(palette().color(QPalette::ToolTipBase));
    QFont bold = grdBrowse->horizontalHeader()->font();
    bold.setBold(true);
    grdBrowse->setTitleFont(bold);
    grdBrowse->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const QColor moneyColour(192, 220, 192);
    // The order here is the order of the grid's columns. Each field name must also appear in the
    // SELECT of FilterMonth, under its alias where it has one, as Imie does for ImiePierwsze.
    const struct {
        const char* field;
        const char* title;
        bool money;
    } columns[] = {{"Imie", "IMIE", false}, {"Nazwisko", "NAZWISKO", false},
        {"NumerUmowy", "NR UMOWY", false}, {"NumerRachunkuUser", "NR RACHUNKU", false},
        {"DataRachunku", "DATA RACH.", false}, {"Przychod", "PRZYCHÓD", true},
        {"SkladkaZUS", "SKŁADKA ZUS", true}, {"Koszty", "KOSZTY", true}, {"Dochod", "DOCHÓD", true},
        {"StawkaPodatku", "STAWKA", false}, {"Podatek", "PODATEK", true}, {"Netto", "NETTO", true},
        {"Potracenie", "POTRĄCENIA", true}, {"Przelew", "PRZELEW", true},
        {"Wyplata", "WYPŁATA", true}};
    for (const auto& c : columns) {
        ui::GridColumn& column
            = grdBrowse->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title));
        if (c.money)
            column.setColor(moneyColour);
    }
    // Counted from 0, column 9 is StawkaPodatku, after Imie at 0 and Dochod at 8. Adding or moving
    // a column before it in the table means changing this number too.
    grdBrowse->column(9)->setColor(QColor(240, 202, 166)).setAlignment(Qt::AlignHCenter);

    // The printouts, in the grid's menu and under the print button.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Rachunek1 = ui::addMenuItem(PopupMenu1, "Rachunek1", QStringLiteral("&Rachunek"));
    RachunekDzielo1 = ui::addMenuItem(
        PopupMenu1, "RachunekDzielo1", QStringLiteral("Rachunek do umowy o dzieło"));
    Przelewwypaty1
        = ui::addMenuItem(PopupMenu1, "Przelewwypaty1", QStringLiteral("Przelew &wypłaty"));
    PopupMenu1->addSeparator();
    QMenu* selection = PopupMenu1->addMenu(QStringLiteral("&Selekcja"));
    ZaznaczWszystko1 = ui::addMenuItem(selection, "ZaznaczWszystko1",
        QStringLiteral("Zaznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_A));
    OdznaczWszystko1 = ui::addMenuItem(selection, "OdznaczWszystko1",
        QStringLiteral("Odznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The printout items only emit signals, so nothing happens on a click unless a receiver is
    // connected.
    QObject::connect(Rachunek1, &QAction::triggered, this, [this] { emit billsRequested(false); });
    QObject::connect(
        RachunekDzielo1, &QAction::triggered, this, [this] { emit billsRequested(true); });
    QObject::connect(
        Przelewwypaty1, &QAction::triggered, this, [this] { emit payoutTransfersRequested(); });
    QObject::connect(ZaznaczWszystko1, &QAction::triggered, this, [this] { grdBrowse->markAll(); });
    QObject::connect(
        OdznaczWszystko1, &QAction::triggered, this, [this] { grdBrowse->clearMarks(); });
    // Qt emits customContextMenuRequested only under this policy. For a scrolling view the
    // position comes in viewport coordinates, hence the mapping through viewport() and not through
    // the grid itself, whose header would shift the menu.
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    auto* top = new QHBoxLayout(pnlTop);
    btnWydruki = new QToolButton(pnlTop);
    btnWydruki->setObjectName(QStringLiteral("btnWydruki"));
    btnWydruki->setText(QStringLiteral("Wydruki"));
    // With InstantPopup a click opens the menu at once; the button has no action of its own.
    btnWydruki->setPopupMode(QToolButton::InstantPopup);
    btnWydruki->setMenu(PopupMenu1);
    btnEksport = new QToolButton(pnlTop);
    btnEksport->setObjectName(QStringLiteral("btnEksport"));
    btnEksport->setText(QStringLiteral("Eksport"));
    btnEksport->setToolTip(QStringLiteral("Eksport do pliku tekstowego"));
    ui::connectGuarded(
        btnEksport, &QToolButton::clicked, this, [this] { ExportGridToText(*grdBrowse); });
    GridSearch1 = new TGridSearch(pnlTop);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch1->setGrid(grdBrowse);
    top->addWidget(btnWydruki);
    top->addWidget(btnEksport);
    top->addWidget(GridSearch1);
    top->addStretch();

    // The key is passed by reference so that the handler can set it to 0 for keys it has consumed.
    grdBrowse->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { grdBrowseKeyDown(key, shift); };
    // The query is closed before closed() is emitted, so a receiver must not expect to read bills
    // from it any more.
    onClose = [this](ui::CloseAction& action) {
        tblRachunki->close();
        action = ui::CloseAction::Free;
        emit closed();
    };
    // Comes last because the reading needs the session, the open hook and the grid set up above.
    FilterMonth();
}

TfrmBrRachunki::~TfrmBrRachunki()
{
    // Cleared only when it points to this window, so destroying one browser leaves a pointer to
    // another intact.
    if (frmBrRachunki == this)
        frmBrRachunki = nullptr;
    // The data source belongs to the base class and outlives this body, so it is detached before
    // the dataset is deleted; otherwise it would keep a dangling pointer.
    dsrBrowse->setDataset(nullptr);
    tblRachunki->close();
    delete tblRachunki;
}

void TfrmBrRachunki::FilterMonth()
{
    const ui::WaitCursor wait;
    const QDate first(A_Rok, A_Miesiac, 1);
    tblRachunki->close();
    // Set on every reading, while the query is closed, because the working firm and with it the
    // folder may have changed.
    tblRachunki->setFolder(FirmDbPath);
    // A bill whose contract is gone belongs to no department: it is listed
    // under all departments only. A row carries what the grid shows and the
    // key the printouts take, and no other field of the bill: reading every
    // field of a month of bills would take most of the opening.
    tblRachunki->setSql(QStringList{
        QStringLiteral("SELECT r.Id, p.ImiePierwsze AS Imie, p.Nazwisko AS Nazwisko, "
                       "r.NumerUmowy, r.NumerRachunkuUser, r.DataRachunku, r.Przychod, "
                       "r.SkladkaZUS, r.Koszty, r.Dochod, r.StawkaPodatku, r.Podatek, r.Netto, "
                       "r.Potracenie, r.Przelew, r.Wyplata"),
        QStringLiteral("FROM \"FRach_YD\" r"),
        QStringLiteral("LEFT JOIN \"f0003Y&D\" p ON p.Id = r.Pracownik"),
        QStringLiteral("LEFT JOIN \"FZlec\" z ON z.Id = r.IdUmowy"),
        QStringLiteral("WHERE r.DataRachunku >= :aPierwszy AND r.DataRachunku <= :aOstatni"),
        QStringLiteral("AND (:aDzial = 1 OR z.Dzial = :aDzial)"), QStringLiteral("ORDER BY r.Id")});
    tblRachunki->setParam(QStringLiteral("aPierwszy"), first);
    // The range includes both ends, so the last day is found by going a month forward and one day
    // back: 2024-02-01 becomes 2024-03-01, then 2024-02-29. This also handles December and leap
    // years.
    tblRachunki->setParam(QStringLiteral("aOstatni"), first.addMonths(1).addDays(-1));
    // Department 1 stands for all departments and switches the condition off. For another value, a
    // bill without its contract has a null z.Dzial from the left join, the comparison fails and
    // the row drops out. The left join to the person keeps a bill whose person is not found, with
    // empty names.
    tblRachunki->setParam(QStringLiteral("aDzial"), A_Dzial);
    tblRachunki->open();
    // Marks made on the previous rows must not carry over, since the printouts take their bills
    // from the marks.
    grdBrowse->clearMarks();
}

QList<int> TfrmBrRachunki::MarkedBills()
{
    return TfrmBrowseZlec::MarkedIds(*grdBrowse, true);
}

void TfrmBrRachunki::popupAtCentre()
{
    // The centre is that of the whole screen, not of this window. Without a screen the empty
    // rectangle puts the menu at the origin.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect();
    PopupMenu1->popup(screen.center());
}

void TfrmBrRachunki::grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const int pressed = key;
    // The key counts as consumed unless shown otherwise: a case that returns leaves 0, while one
    // that breaks reaches the last line, which restores it. A new case must choose between the
    // two.
    key = 0;
    switch (pressed) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        popupAtCentre();
        return;
    case Qt::Key_Space:
        grdBrowse->toggleCurrentRowMark();
        // Moving on after the toggle lets repeated presses of Space mark consecutive bills.
        tblRachunki->next();
        return;
    case Qt::Key_Delete:
        // Ctrl+Delete is swallowed, so it does not reach the grid; Delete without Ctrl is passed
        // on.
        if (ctrl)
            return;
        break;
    case Qt::Key_F3:
    case Qt::Key_S:
        GridSearch1->Click();
        return;
    case Qt::Key_A:
    case Qt::Key_O:
        // Goes through the menu actions, so the keys and the menu do the same thing. Without Ctrl
        // the letter is handed back to the grid.
        if (ctrl) {
            (pressed == Qt::Key_A ? ZaznaczWszystko1 : OdznaczWszystko1)->trigger();
            return;
        }
        break;
    default:
        break;
    }
    key = pressed;
}
