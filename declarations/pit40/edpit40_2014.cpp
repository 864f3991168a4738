/*
 * Lets the user edit one employee's PIT-40, with pages built at run time from an edition's list of
 * items, so that one class serves several yearly layouts. The controls and the calculation meet in
 * the in-memory record mmtDeklaracja: the edits and boxes are bound to its fields, and
 * calculation_ reads and fills the same fields. Leaving certain edits queues a recalculation, and
 * clicking a box of a group writes its number to the record. The cost radio buttons are not bound,
 * so their choice is copied from the record after loading and back to it before saving.
 */
#include "declarations/pit40/edpit40_2014.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/forms/baseforms.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
#include "declarations/pit40/pit40pages.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString HeaderName = QStringLiteral("Deklaracja PIT - 40");

// The form's width on screen, and what it leaves free of the screen's height.
constexpr int FormWidth = 806;
constexpr int ScreenMargin = 50;
// The width of an amount's edit, so that part F's four columns fit the page.
constexpr int AmountWidth = 125;

QLabel* label(const QString& text, QWidget* parent, bool heading = false)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (heading) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

// Hands the new page's grid back through the reference, so whatever the caller adds next goes to
// this page. Column 0 takes the spare width and leaves the edits in column 1 at their own size.
QWidget* page(QGridLayout*& grid)
{
    auto* p = new QWidget;
    p->setAutoFillBackground(true);
    p->setBackgroundRole(QPalette::Base);
    grid = new QGridLayout(p);
    grid->setColumnStretch(0, 1);
    return p;
}

// Returns the scroll box and passes its tab back through the last parameter. The content must
// already be built, as the box takes it over here.
QScrollArea* scrollBox(QTabWidget* pages, const char* tabName, const char* boxName,
    const QString& caption, QWidget* content, QWidget*& tab)
{
    tab = new QWidget;
    tab->setObjectName(QLatin1String(tabName));
    auto* box = new QScrollArea(tab);
    box->setObjectName(QLatin1String(boxName));
    box->setWidgetResizable(true);
    // The wrapped captions make the page's height depend on its width: a
    // scroll bar that came and went would leave the page laid out a bar's
    // width wider than the box, its right edge cut off.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setWidget(content);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    pages->addTab(tab, caption);
    return box;
}

// The positions the 2004 and 2005 forms compute only: the incomes and totals
// of part F, the tax, the health contribution and the results.
bool computedOnly(const Pit40Edition& e, int n)
{
    // Editions without cost radio buttons get no read-only edits from this function.
    if (!e.costRadio)
        return false;
    for (const Pit40Row* row : e.rows()) {
        // An ordinary row locks its column d alone, while the total row locks b, c, d and e.
        if (n == row->d || (row == &e.total && (n == row->b || n == row->c || n == row->e)))
            return true;
    }
    for (int role : {e.taxTotal, e.health, e.toPay, e.overpaid, e.leftToPay, e.leftOverpaid}) {
        if (n == role)
            return true;
    }
    return false;
}

} // namespace

TfrmEdPIT40_2014::TfrmEdPIT40_2014(QWidget* owner)
    : TfrmEdPIT40_2014(owner, Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2014")))
{
}

// The edition fixes the layout for the form's whole life. dbePoz is indexed by position number
// itself, hence one slot more than there are positions: 84 positions give 85 slots, and slot 0
// stays null.
TfrmEdPIT40_2014::TfrmEdPIT40_2014(QWidget* owner, const Pit40Edition& edition)
    : TQvOldPitParent(owner)
    , dbePoz(size_t(edition.positionCount + 1), nullptr)
    , calculation_(mmtDeklaracja, edition)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-40"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setKeyPreview(true);
    setPosition(ui::FormPosition::ScreenCenter);

    tblPersonRep.setTableName(QStringLiteral("f0003Y&D.DB"));
    tblPersonRep.onFilterRecord = [this](db::Dataset& ds) { return tblPersonRepFilterRecord(ds); };
    tblPersonRep.setFiltered(true);
    // The data source has to exist before buildPages, which binds the controls to it.
    dsDeklaracja = new db::DataSource(&mmtDeklaracja, this);
    dsDeklaracja->setObjectName(QStringLiteral("dsDeklaracja"));
    dsMaster = new db::DataSource(&tblPersonRep, this);
    dsMaster->setObjectName(QStringLiteral("dsMaster"));

    buildPages();

    auto* buttons = new QWidget(this);
    WireEditorButtons(MakeDeclarationButtons(buttons));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->addStretch();
    buttonRow->addWidget(btnOK);
    buttonRow->addWidget(btnAnuluj);
    buttonRow->addWidget(btnPrzelicz);
    buttonRow->addStretch();
    setCancelButton(btnAnuluj);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->addWidget(pgcPIT11, 1);
    outer->addWidget(buttons);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, NilEscapeControl);
    };
}

// Walks the edition's items in order, adding each to the current page's grid at `row`, and puts
// the finished pages into tabs at the end. Adding a control to a form therefore means changing its
// item list, not this method.
void TfrmEdPIT40_2014::buildPages()
{
    const Pit40Edition& e = Edition();
    const Pit40Form& form = Pit40FormOf(e);

    const auto edit = [this, &e](int n, QWidget* parent) {
        auto* ed = new ui::DbEdit(parent);
        const bool kind = n == e.otherKind;
        // Both prefixes are seven characters long, and the exit handlers rely on it: they cut
        // seven characters off the name to get the position, so "dbePoz_36" gives 36. A prefix of
        // another length would break that.
        ed->setObjectName(
            (kind ? QStringLiteral("debPoz_") : QStringLiteral("dbePoz_")) + QString::number(n));
        ed->setProperty("Tag", kind ? 0 : e.positionTag(n));
        ed->setDataSource(dsDeklaracja);
        ed->setDataField(Pit40Calculation::PositionName(n));
        if (e.isCurrency(n))
            ed->setFixedWidth(AmountWidth);
        // Position 4 is read-only in every edition, the rest according to computedOnly.
        if (n == 4 || computedOnly(e, n))
            ed->setReadOnly(true);
        // The exits run once the edit has written its field (eventFilter).
        if (calculation_.HasExitRule(n))
            ed->installEventFilter(this);
        dbePoz[size_t(n)] = ed;
        return ed;
    };
    // Binds a check box to a position's field. `checked` and `unchecked` are the field values that
    // stand for its two states, and several boxes may share one field.
    const auto box = [this](const QString& name, const QString& caption, int n,
                         const QString& checked, const QString& unchecked, QWidget* parent) {
        auto* b = new ui::DbCheckBox(caption, parent);
        b->setObjectName(name);
        b->setDataSource(dsDeklaracja);
        b->setDataField(Pit40Calculation::PositionName(n));
        b->setValueChecked(checked);
        b->setValueUnchecked(unchecked);
        return b;
    };

    // There is room for three pages and all three are put into tabs below, so an item list must
    // hold exactly two NextPage items: a third would index past the array, and with fewer a tab
    // would have no page.
    std::array<QWidget*, 3> pages{};
    int pageNo = 0;
    QGridLayout* grid = nullptr;
    int row = 0;
    // Closes a page with its mark and number, such as "1/3". The stretch goes to the empty row
    // after it, which pushes the content to the top when the page is shorter than the box.
    const auto footer = [&] {
        grid->addWidget(label(QStringLiteral("PIT- 40 %1   %2/3").arg(form.mark).arg(pageNo + 1),
                            pages[size_t(pageNo)]),
            row++, 0, 1, 2, Qt::AlignRight);
        grid->setRowStretch(row, 1);
    };
    pages[0] = page(grid);
    for (const Pit40Item& item : form.items) {
        QWidget* p = pages[size_t(pageNo)];
        // Part 0 is the caption and the parts after it are the captions of the boxes or buttons,
        // in the order of their codes.
        const QStringList parts = item.text.split(QLatin1Char('|'));
        switch (item.kind) {
        case Pit40Item::Heading:
            grid->addWidget(label(item.text, p, true), row++, 0, 1, 2);
            break;
        case Pit40Item::Note:
            grid->addWidget(label(item.text, p), row++, 0, 1, 2);
            break;
        case Pit40Item::Position:
            grid->addWidget(label(item.text, p), row, 0);
            // Position 1 is shown as plain text, so it has no edit and its slot in dbePoz stays
            // null.
            if (item.n == 1) {
                dbtPoz_1 = new ui::DbText(p);
                dbtPoz_1->setObjectName(QStringLiteral("dbtPoz_1"));
                dbtPoz_1->setDataSource(dsDeklaracja);
                dbtPoz_1->setDataField(Pit40Calculation::PositionName(1));
                grid->addWidget(dbtPoz_1, row++, 1);
            } else {
                grid->addWidget(edit(item.n, p), row++, 1);
            }
            break;
        case Pit40Item::Boxes: {
            // Box k stores k; unchecked, it lists the others.
            const int count = int(parts.size()) - 1;
            // Two boxes stand side by side next to their caption. Any other number is stacked
            // under a caption that spans both columns.
            auto* holder = new QWidget(p);
            QBoxLayout* line = count == 2 ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
                                          : new QVBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            for (int k = 1; k <= count; ++k) {
                // With three boxes, box 2 gets "2" as its checked value and "1;3" as its unchecked
                // ones, so a field holding 3 shows it unchecked.
                QStringList others;
                for (int j = 1; j <= count; ++j) {
                    if (j != k)
                        others << QString::number(j);
                }
                ui::DbCheckBox* b = box(QStringLiteral("dbePoz_%1_%2").arg(item.n).arg(k),
                    parts.at(k), item.n, QString::number(k), others.join(QLatin1Char(';')), holder);
                line->addWidget(b);
                ui::connectGuarded(
                    b, &QCheckBox::clicked, this, [this, b] { dbePoz_CheckBox_Click(b); });
                // The members keep the numbers 6 and 7 in their names whatever positions the
                // edition gives to these roles, so the choice goes by role and not by item number.
                if (item.n == e.purpose)
                    (k == 1 ? dbePoz_6_1 : dbePoz_6_2) = b;
                else if (item.n == e.payerKind)
                    (k == 1 ? dbePoz_7_1 : dbePoz_7_2) = b;
                else if (item.n == e.costGroup)
                    costBoxes[size_t(k - 1)] = b;
            }
            if (count == 2) {
                grid->addWidget(label(parts.at(0), p), row, 0);
                grid->addWidget(holder, row++, 1);
            } else {
                grid->addWidget(label(parts.at(0), p), row++, 0, 1, 2);
                grid->addWidget(holder, row++, 0, 1, 2);
            }
            break;
        }
        case Pit40Item::Box: {
            grid->addWidget(label(parts.at(0), p), row, 0);
            ui::DbCheckBox* b = box(QStringLiteral("dbePoz_%1").arg(item.n), parts.at(1), item.n,
                QStringLiteral("1"), QStringLiteral("0"), p);
            (item.n == e.nip3Box ? nip3Box : pitRBox) = b;
            grid->addWidget(b, row++, 1);
            break;
        }
        case Pit40Item::PayerKindRadio:
            payerKindGroup = new ui::DbRadioGroup(parts.at(0), p);
            payerKindGroup->setObjectName(QStringLiteral("dbePoz_%1").arg(item.n));
            payerKindGroup->setItems(parts.mid(1));
            // Captions and values pair up by order: the first button stores "T" and the second
            // "N".
            payerKindGroup->setValues({QStringLiteral("T"), QStringLiteral("N")});
            payerKindGroup->setColumns(2);
            payerKindGroup->setDataSource(dsDeklaracja);
            payerKindGroup->setDataField(Pit40Calculation::PositionName(item.n));
            grid->addWidget(payerKindGroup, row++, 0, 1, 2);
            break;
        case Pit40Item::CostRadio: {
            grid->addWidget(label(parts.at(0), p), row++, 0, 1, 2);
            // One parent: the buttons exclude each other by themselves.
            auto* holder = new QWidget(p);
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            // These buttons have no data field. Button k stands for code k and sits at index k -
            // 1, and showCostGroup and takeCostGroup carry the code between them and the record. A
            // caption absent from the item's text comes out empty.
            for (int k = 1; k <= 5; ++k) {
                auto* r = new QRadioButton(parts.value(k), holder);
                r->setObjectName(k == 1 ? QStringLiteral("dbePoz_%1").arg(item.n)
                                        : QStringLiteral("dbePoz_%1_%2").arg(item.n).arg(k));
                if (k == 1) {
                    r->setProperty("Tag", WartoscInteger);
                    r->setChecked(true);
                }
                costRadios[size_t(k - 1)] = r;
                column->addWidget(r);
            }
            grid->addWidget(holder, row++, 0, 1, 2);
            break;
        }
        case Pit40Item::PartF: {
            grid->addWidget(label(form.partFHeading, p, true), row++, 0, 1, 2);
            auto* table = new QWidget(p);
            auto* f = new QGridLayout(table);
            f->setContentsMargins(0, 0, 0, 0);
            f->setColumnStretch(0, 1);
            // Headings start in grid column 1, because column 0 holds the row captions.
            for (int c = 0; c < 4; ++c)
                f->addWidget(label(form.columns.value(c), table, true), 0, c + 1);
            int fRow = 1;
            const auto rows = e.rows();
            for (size_t r = 0; r < rows.size(); ++r) {
                const Pit40Row& cells = *rows[r];
                // A row without a column b does not occur on this form. Its caption is skipped
                // with it, as captions go by the row's index r, while fRow counts the rows really
                // placed. The caption list must therefore keep an entry for skipped rows too.
                if (!cells.b)
                    continue;
                f->addWidget(label(form.rowCaptions.value(int(r)), table), fRow, 0);
                const int ns[4] = {cells.b, cells.c, cells.d, cells.e};
                for (int c = 0; c < 4; ++c) {
                    // A cell numbered 0 has no position and stays blank, and the cells after it
                    // keep their columns.
                    if (ns[c])
                        f->addWidget(edit(ns[c], table), fRow, c + 1);
                }
                ++fRow;
            }
            grid->addWidget(table, row++, 0, 1, 2);
            break;
        }
        case Pit40Item::NextPage:
            // The footer must come before pageNo, grid and row change, since it writes to the page
            // these still describe.
            footer();
            ++pageNo;
            pages[size_t(pageNo)] = page(grid);
            row = 0;
            break;
        }
    }
    // No NextPage item follows the last page, so its footer is added here.
    footer();

    pgcPIT11 = new QTabWidget(this);
    pgcPIT11->setObjectName(QStringLiteral("pgcPIT11"));
    sbxPIT11str1 = scrollBox(
        pgcPIT11, "tbsPIT11_1", "sbxPIT11str1", QStringLiteral("Strona &1"), pages[0], tbsPIT11_1);
    sbxPIT11str2 = scrollBox(
        pgcPIT11, "tbsPIT11_2", "sbxPIT11str2", QStringLiteral("Strona &2"), pages[1], tbsPIT11_2);
    sbxPIT11str3 = scrollBox(
        pgcPIT11, "tbsTrzecia", "sbxPIT11str3", QStringLiteral("Strona &3"), pages[2], tbsTrzecia);
}

bool TfrmEdPIT40_2014::eventFilter(QObject* watched, QEvent* event)
{
    // The edit commits its text in its own focus-out handling, after this
    // filter: the exit rules run once that is done, whether the text changed
    // or not.
    if (event->type() == QEvent::FocusOut) {
        // The call is queued, so the edit may be gone by the time it runs. The QPointer then reads
        // null and the exit is dropped.
        QPointer<QObject> edit(watched);
        QMetaObject::invokeMethod(this, ui::guarded([this, edit] {
            if (!edit)
                return;
            bool isNumber = false;
            const int n = edit->objectName().mid(7).toInt(&isNumber);
            // Positions with a part F exit rule are recalculated with regard to the one just left,
            // the others by the sums alone.
            if (isNumber && Edition().partFExit(n))
                dbePoz_36_62_Exit(edit);
            else
                ObliczSumyOnExit();
        }),
            Qt::QueuedConnection);
    }
    return TQvOldPitParent::eventFilter(watched, event);
}

// Prepares the record and the source sets once, when the form is created. The order matters:
// fields are added before their display formats are set and before the record is opened, and the
// register sets are opened before DataSetMatrix is read.
void TfrmEdPIT40_2014::FormCreate()
{
    pgcPIT11->setCurrentIndex(0);
    for (QScrollArea* b : {sbxPIT11str1, sbxPIT11str2, sbxPIT11str3}) {
        b->horizontalScrollBar()->setValue(0);
        b->verticalScrollBar()->setValue(0);
    }
    Pit40Calculation::AddPositionFields(mmtDeklaracja, Edition());
    for (int n = 1; n <= Edition().positionCount; ++n) {
        if (Edition().isCurrency(n))
            mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(n))
                .setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    mmtDeklaracja.open();
    OpenRegisterSets(QStringLiteral("PIT-40"));
    // These indexes must match the order in which the PIT-40 sets are opened. A swap would
    // compile, since the members are filled by number alone.
    PayrollRowsSet = DataSetMatrix[1];
    ContractsSet = DataSetMatrix[2];
    TaxScaleSet = DataSetMatrix[3];
    BillsSet = DataSetMatrix[4];
    // The employee table is closed while its session and folder change. It joins the session of
    // EditSet, so this must follow OpenRegisterSets.
    tblPersonRep.close();
    tblPersonRep.setSession(EditSet->session());
    tblPersonRep.setFolder(FirmDbPath);
    tblPersonRep.open();
}

// Sizes the form to the primary screen and centres it across, leaving its vertical position as it
// was. On a screen of 1920 by 1080 it becomes 806 by 1030 with its left edge at 557.
void TfrmEdPIT40_2014::FormShow()
{
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        resize(FormWidth, area.height() - ScreenMargin);
        move(int(RoundHalfEven((area.width() - FormWidth) / 2.0L)), y());
    }
    if (btnOK->isEnabled())
        btnOK->setFocus();
}

// Narrows the employee table to the person whose declaration is open, so code that reads its first
// record needs no search.
bool TfrmEdPIT40_2014::tblPersonRepFilterRecord(db::Dataset& DataSet)
{
    return DataSet.fieldByName(QStringLiteral("ID")).asInteger() == EmployeeId;
}

// Looks the scale up by the declaration's year on each call and keeps no copy, so a change of
// A_Rok takes effect at the next calculation.
Pit40TaxScale TfrmEdPIT40_2014::taxScale() const
{
    return Pit40TaxScale::OfYear(*TaxScaleSet, A_Rok);
}

// Refreshes before moving to the first record, so that the calculation reads the card's current
// data. When no card has this ID, the table is simply empty.
void TfrmEdPIT40_2014::PositionEmployee()
{
    if (!tblPersonRep.isActive())
        tblPersonRep.open();
    tblPersonRep.refresh();
    tblPersonRep.first();
}

// Version and position count come from the edition, which is why the classes of other years need
// no header of their own.
OldPitHeader TfrmEdPIT40_2014::DeclarationHeader() const
{
    return {.name = HeaderName,
        .typ = typPit40,
        .ver = Edition().ver,
        .key = OldPitHeader::Key::Employee,
        .versionForm = QStringLiteral("PIT-40"),
        .positionCount = Edition().positionCount};
}

// Converts just one step back: the 2013 edition takes a statement stored with Ver 19 and rewrites
// it as Ver 20. An edition whose olderVer is 0 converts nothing, and a statement with another Ver
// is left as stored.
void TfrmEdPIT40_2014::ConvertStoredDeclaration()
{
    if (Edition().olderVer
        && EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == Edition().olderVer)
        RewriteStoredDeclaration(calculation_.ConvertOlderVersion(*ValuesSet), Edition().ver);
}

void TfrmEdPIT40_2014::LoadValues()
{
    calculation_.Load(*ValuesSet);
    // Must follow Load, because it reads the cost group from the record that has just been filled.
    showCostGroup();
}

// Fills the positions from the employee's card, payroll rows, contracts and bills. The calculation
// needs the rows and bills as QueryDataset, so a set of another type is refused with the same
// error as an absent one, before anything is touched.
void TfrmEdPIT40_2014::CalculateDeclaration()
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRowsSet);
    auto* bills = dynamic_cast<db::QueryDataset*>(BillsSet);
    if (!rows || !bills || !ContractsSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-40."));
    // Read first: a year without a scale stops before any position changes.
    const Pit40TaxScale scale = taxScale();
    // Closed so that the folder can be set again. PositionEmployee opens the table and moves it to
    // the employee.
    tblPersonRep.close();
    tblPersonRep.setFolder(FirmDbPath);
    PositionEmployee();

    Pit40Context context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    // Without a logged-in user the name is passed as an empty string.
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.progress = CalculationProgress(this);
    calculation_.CalculateDeclaration(
        A_Rok, tblPersonRep, *rows, *ContractsSet, *bills, scale, context);
}

// Does nothing while the form is busy or the record is not being edited, so a queued exit that
// arrives at such a moment changes no position.
void TfrmEdPIT40_2014::CalculateSums()
{
    if (Busy() || !mmtDeklaracja.isEditing())
        return;
    calculation_.CalculateSums(taxScale());
}

// Takes the position number from the name of the edit that was left. A sender that is null, not an
// edit or without a number in its name leads to a plain recalculation of the sums.
void TfrmEdPIT40_2014::dbePoz_36_62_Exit(QObject* Sender)
{
    if (Busy() || !mmtDeklaracja.isEditing())
        return;
    bool isNumber = false;
    const int n = Sender && qobject_cast<ui::DbEdit*>(Sender)
        ? Sender->objectName().mid(7).toInt(&isNumber)
        : 0;
    if (isNumber)
        calculation_.PositionLeft(n, taxScale());
    else
        calculation_.CalculateSums(taxScale());
}

void TfrmEdPIT40_2014::ObliczSumyOnExit()
{
    CalculateSums();
}

// Makes the boxes of one position behave like radio buttons. The position number is what follows
// the first four characters of the field name, so "Poz_7" gives 7.
void TfrmEdPIT40_2014::dbePoz_CheckBox_Click(QObject* Sender)
{
    auto* clicked = qobject_cast<ui::DbCheckBox*>(Sender);
    if (!clicked || !mmtDeklaracja.isEditing())
        return;
    const QString field = clicked->dataField();
    const int n = field.mid(4).toInt();
    // Each group has its own flag, so a click in one does not block another. A box outside the
    // three groups gets no flag and is left to its own binding.
    bool* guard = n == Edition().purpose ? &InPoz6Click
        : n == Edition().payerKind       ? &InPoz7Click
        : n == Edition().costGroup       ? &InCostGroupClick
                                         : nullptr;
    if (!guard || *guard)
        return;
    // Writing the field updates the boxes, which may lead back here, and the flag stops that
    // second pass. It is reset on leaving the method, also by an exception.
    const QScopedValueRollback<bool> inClick(*guard, true);
    // Every box of the position shows the field: writing the clicked box's
    // value checks it and unchecks the others, a checked box included.
    mmtDeklaracja.fieldByName(field).setAsString(
        clicked->valueChecked().section(QLatin1Char(';'), 0, 0));
}

void TfrmEdPIT40_2014::btnOKClick()
{
    // The cost group has to reach the record before the inherited handler runs, or the radio
    // buttons' choice would be missing from what is saved.
    takeCostGroup();
    TQvOldPitParent::btnOKClick();
}

// Shows the loaded cost group in the controls. A null or non-numeric value counts as code 0.
void TfrmEdPIT40_2014::showCostGroup()
{
    const Pit40Edition& e = Edition();
    db::Field& group = mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(e.costGroup));
    const int code = group.isNull() ? 0 : group.asString().toInt();
    if (e.costRadio) {
        // Codes 2 to 5 select their own button, so 3 checks index 2. Anything else, such as 0, 1
        // or 7, falls back to the first button.
        costRadios[size_t(code >= 2 && code <= 5 ? code - 1 : 0)]->setChecked(true);
        return;
    }
    // The boxes show the field; the 2006 form keeps what its boxes wrote. A
    // position stored empty shows the first box and is saved empty unless a
    // box is clicked.
    if (!e.costKeptByBoxes || (code >= 1 && code <= 5))
        return;
    // An empty position gets its first box checked for display alone. A stored code outside 1 to
    // 5, such as 9, is replaced in the record by "1".
    if (group.isNull())
        costBoxes[0]->setChecked(true);
    else
        group.setAsString(QStringLiteral("1"));
}

// Writes the chosen cost group into the record. It acts for editions with radio buttons and for
// those with costKeptByBoxes and a filled position; for the others the bound boxes have already
// written the field.
void TfrmEdPIT40_2014::takeCostGroup()
{
    const Pit40Edition& e = Edition();
    // Pending changes are posted first, so the null test below sees the record as the user left
    // it.
    if (mmtDeklaracja.isEditing())
        mmtDeklaracja.post();
    db::Field& group = mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(e.costGroup));
    if (!e.costRadio && (!e.costKeptByBoxes || group.isNull()))
        return;
    // Counting down makes the lowest checked number win, and 5 remains when none of the first four
    // is checked. With the third button chosen the code is 3, and with the fifth it stays 5.
    int code = 5;
    for (int k = 4; k >= 1; --k) {
        const bool checked = e.costRadio ? costRadios[size_t(k - 1)]->isChecked()
                                         : costBoxes[size_t(k - 1)]->isChecked();
        if (checked)
            code = k;
    }
    // The record was posted above, so it must return to edit state before the field can be
    // written.
    mmtDeklaracja.edit();
    if (e.costRadio)
        group.setAsInteger(code);
    else
        group.setAsString(QString::number(code));
    mmtDeklaracja.post();
}

// Runs the full calculation from the source sets, whereas leaving an edit works on the positions
// already in the record.
void TfrmEdPIT40_2014::btnPrzeliczClick()
{
    CalculateDeclaration();
}
