/*
 * Browses and edits the names and flags of payroll list components, deductions ('P') and additions
 * ('D'), kept in one table. The browser shows both kinds through a single dataset: switching the
 * page changes the filter, and both grids follow the same cursor. For an edit it puts the current
 * record into edit state and opens TfrmEditNazwyList on the same data source; that dialog ends the
 * edit by posting or cancelling. The printed name is one field holding two lines divided by '|',
 * which the dialog splits for typing and joins on saving.
 */
#include "payroll/forms/nazwylist.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/refreshpause.h"
#include "data/reopen.h"
#include "payroll/lists/skladniki.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

// Cleared by the window's onDestroy handler, so it does not keep pointing at a destroyed window.
TfrmBrowseNazwyListPlatniczych* frmBrowseNazwyListPlatniczych = nullptr;

namespace {

// Flags whose grid text is replaced by TAK or NIE. Each name is looked up in the table whenever it
// opens, so it must be a field there.
const char* const flagFields[] = {"ZUS", "PDOF", "NoKCH", "Staly", "Stazowy", "Urlop", "WynChor"};

QLabel* headerLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("pnlCaption"));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(6);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TfrmBrowseNazwyListPlatniczych::TfrmBrowseNazwyListPlatniczych(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmBrowseNazwyListPlatniczych"));
    setWindowTitle(QStringLiteral("Edycja danych list płatniczych"));
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    tblNazwy = std::make_unique<db::TableDataset>(QStringLiteral("tblNazwy"));
    tblNazwy->setSession(db::Session::find(QStringLiteral("YD")));
    tblNazwy->setTableName(QStringLiteral("f0013Y&D.DB"));
    tblNazwy->setIndexName(QStringLiteral("idxTypDanychNumerNaLiscie"));
    // The formatter is set in afterOpen, so it is in place again each time the table is closed and
    // reopened, for instance on another folder.
    tblNazwy->afterOpen = [](db::Dataset& d) {
        for (const char* name : flagFields)
            d.fieldByName(QLatin1String(name)).onGetText
                = [](const db::Field& f, bool) { return FlagText(f); };
    };
    dsNazwy = new db::DataSource(tblNazwy.get(), this);
    dsNazwy->setObjectName(QStringLiteral("dsNazwy"));

    pnlCaption = headerLabel(QStringLiteral("DANE LIST PŁATNICZYCH"), this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Builds one page and stores its sheet and grid in the members passed by reference. Both grids
    // use dsNazwy, so they show the same filtered rows; that works because only one page is
    // visible at a time and the filter is switched along with it.
    auto page = [this](QWidget*& sheet, ui::DbGrid*& grid, const char* sheetName,
                    const char* gridName, const QString& caption) {
        sheet = new QWidget;
        sheet->setObjectName(QLatin1String(sheetName));
        grid = new ui::DbGrid(sheet);
        grid->setObjectName(QLatin1String(gridName));
        grid->setDataSource(dsNazwy);
        grid->setReadOnly(true);
        grid->onDblClick = ui::guarded([this] { btnEdytujClick(); });
        (new QVBoxLayout(sheet))->addWidget(grid);
        PageControl1->addTab(sheet, caption);
        grid->addColumn(
            QStringLiteral("EDITName"), QStringLiteral("NAZWA PODCZAS WPROWADZANIA"), 200);
        grid->addColumn(QStringLiteral("PrintName"), QStringLiteral("NA WYDRUKU"), 220);
    };
    page(tbsPotracenia, grdPotracenia, "tbsPotracenia", "grdPotracenia",
        QStringLiteral("Listy potrąceń"));
    page(tbsDodatki, grdDodatki, "tbsDodatki", "grdDodatki", QStringLiteral("Listy dodatków"));
    // Only additions get flag columns. The editor lets the user change just one flag of a
    // deduction, so its grid keeps to the two names.
    const std::pair<const char*, const char*> flags[]
        = {{"ZUS", "ZUS"}, {"PDOF", "PDOF"}, {"NoKCH", "UB. ZDR."}, {"Staly", "STAŁY"},
            {"Stazowy", "STAŻOWY"}, {"Urlop", "URLOP"}, {"WynChor", "WYN. CHOR."}};
    for (const auto& [field, title] : flags)
        grdDodatki->addColumn(QLatin1String(field), QString::fromUtf8(title), 70);

    btnEdytuj = new ui::Button(QStringLiteral("&Edytuj"), this);
    btnEdytuj->setObjectName(QStringLiteral("btnEdytuj"));
    btnZamknij = new ui::Button(QStringLiteral("Za&mknij"), this, ui::ModalResult::Cancel);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    setCancelButton(btnZamknij);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Edycja1 = PopupMenu1->addAction(QStringLiteral("Edycja "));
    Edycja1->setObjectName(QStringLiteral("Edycja1"));
    Edycja1->setShortcut(QKeySequence(Qt::Key_F2));
    // An action that is only in the popup menu would not react to F2 while the menu is closed.
    // Adding it to the form with this context makes the shortcut work from the form and any of its
    // child controls.
    Edycja1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Edycja1);
    ui::connectGuarded(Edycja1, &QAction::triggered, this, [this] { btnEdytujClick(); });
    for (ui::DbGrid* grid : {grdPotracenia, grdDodatki}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
        });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnEdytuj);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    ui::on(btnEdytuj, &QPushButton::clicked, this, &TfrmBrowseNazwyListPlatniczych::btnEdytujClick);
    ui::connectGuarded(PageControl1, &QTabWidget::currentChanged, this,
        [this](int index) { PageControl1Change(index); });
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // The comparison matters: if the global already points at another instance, destroying this
    // one must not clear it.
    onDestroy = [this] {
        if (frmBrowseNazwyListPlatniczych == this)
            frmBrowseNazwyListPlatniczych = nullptr;
    };

    // Sets the filter while the table is still closed, so the rows are already limited to
    // deductions when FormCreate opens it.
    SetTypDanych(QLatin1Char('P'));
    onCreate = [this] { FormCreate(); };
}

// Opens the table in the firm's folder. A database error is caught here and reported instead of
// stopping the creation of the window; btnEdytujClick copes with the table being closed.
void TfrmBrowseNazwyListPlatniczych::FormCreate()
{
    try {
        ReopenOnFolder(*tblNazwy, FirmDbPath);
    } catch (const db::DatabaseError&) {
        // The window stays, with empty grids, so that the user learns why.
        tblNazwy->close();
        ShowWarning(QStringLiteral("Baza danych uległa uszkodzeniu.\r\rProszę spróbować "
                                   "odbudować indeks z programu administratora."));
    }
}

TfrmBrowseNazwyListPlatniczych::~TfrmBrowseNazwyListPlatniczych() = default;

// A flag that was never set counts as yes: null and true both give TAK, and only a stored false
// gives NIE.
QString TfrmBrowseNazwyListPlatniczych::FlagText(const db::Field& field)
{
    return field.isNull() || field.asBoolean() ? QStringLiteral("TAK") : QStringLiteral("NIE");
}

// The single place where the kind changes, which keeps typDanych_ and the filter in step;
// btnEdytujClick relies on typDanych_ to tell the editor what it is editing. For 'D' the filter
// reads TypDanych = 'D'. The cursor goes to the first row only if the table is open, as the
// constructor calls this before that.
void TfrmBrowseNazwyListPlatniczych::SetTypDanych(QChar typDanych)
{
    typDanych_ = typDanych;
    tblNazwy->setFilter(QStringLiteral("TypDanych = '%1'").arg(typDanych));
    tblNazwy->setFiltered(true);
    if (tblNazwy->isActive())
        tblNazwy->first();
}

void TfrmBrowseNazwyListPlatniczych::FormShow()
{
    // Changing the page emits currentChanged only if another page was current. When the deductions
    // page is already in front no signal comes, so the filter is set explicitly below.
    PageControl1->setCurrentWidget(tbsPotracenia);
    SetTypDanych(QLatin1Char('P'));
}

// Anything but the additions page means deductions, including an index of -1, for which widget()
// returns null.
void TfrmBrowseNazwyListPlatniczych::PageControl1Change(int index)
{
    SetTypDanych(PageControl1->widget(index) == tbsDodatki ? QLatin1Char('D') : QLatin1Char('P'));
}

ui::DbGrid* TfrmBrowseNazwyListPlatniczych::currentGrid() const
{
    return PageControl1->currentWidget() == tbsDodatki ? grdDodatki : grdPotracenia;
}

// Setting key to 0 marks the key as handled. F4 is swallowed without any action, and Enter without
// modifiers opens the popup menu in the middle of the screen, or at the origin if no screen is
// known.
void TfrmBrowseNazwyListPlatniczych::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F4) {
        key = 0;
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier) {
        key = 0;
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
    }
}

// Without an open table or a current row there is nothing to edit, so the call does nothing.
// Otherwise the record enters edit state before the dialog is created, because the dialog's bound
// controls work directly on it.
void TfrmBrowseNazwyListPlatniczych::btnEdytujClick()
{
    if (!tblNazwy->isActive() || tblNazwy->isEmpty())
        return;
    // The refresh of browsing datasets must not come between the edit and its
    // post.
    const RefreshPause paused;
    tblNazwy->edit();
    // Created after paused and therefore destroyed before it, so refreshing stays suspended for
    // the whole life of the dialog. The second argument is true for a deduction and decides
    // captions and enabled flags.
    const ui::FormPtr<TfrmEditNazwyList> editor
        = ui::makeForm<TfrmEditNazwyList>(dsNazwy, typDanych_ == QLatin1Char('P'), this);
    editor->showModal();
    currentGrid()->setFocus();
}

void TfrmBrowseNazwyListPlatniczych::LoadSkladnikiStale()
{
    const bool filtered = tblNazwy->filtered();
    // With the filter on, the loader would see only the kind shown on the current page, for
    // example no additions while deductions are displayed. Only the switch is turned off and put
    // back; the filter text stays as it is.
    tblNazwy->setFiltered(false);
    ::LoadSkladnikiStale(*tblNazwy);
    tblNazwy->setFiltered(filtered);
    QCoreApplication::processEvents();
}

// ---- TfrmEditNazwyList ----

TfrmEditNazwyList::TfrmEditNazwyList(db::DataSource* source, bool deduction, QWidget* owner)
    : ui::Form(owner)
    , source_(source)
{
    setObjectName(QStringLiteral("frmEditNazwyList"));
    setWindowTitle(QStringLiteral("Edycja nazw na listach płatniczych "));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    pnlCaption = headerLabel(QStringLiteral("NAZWY NA LISTACH PŁATNICZYCH"), this);
    dbeEDITName = new ui::DbEdit(this);
    dbeEDITName->setObjectName(QStringLiteral("dbeEDITName"));
    dbeEDITName->setDataSource(source);
    dbeEDITName->setDataField(QStringLiteral("EDITName"));
    // The two printed lines are plain edits, not bound ones, because they are halves of the single
    // field PrintName. FormActivate fills them and btnOKClick writes them back.
    edtPrintName1 = new QLineEdit(this);
    edtPrintName1->setObjectName(QStringLiteral("edtPrintName1"));
    edtPrintName2 = new QLineEdit(this);
    edtPrintName2->setObjectName(QStringLiteral("edtPrintName2"));
    auto* names = new QGridLayout;
    auto label = [this, names](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        // Read once, before anything is added: adding the label extends the grid, and a second
        // call would place the edit one row lower. The buddy makes the caption's mnemonic work, so
        // Alt+1 jumps to the first printed line.
        const int row = names->rowCount();
        names->addWidget(l, row, 0);
        names->addWidget(buddy, row, 1);
    };
    label(QStringLiteral("&Nazwa widoczna podczas edycji :"), dbeEDITName);
    label(QStringLiteral("Nazwa widoczna na wydruku &1 linia :"), edtPrintName1);
    label(QStringLiteral("Nazwa widoczna na wydruku &2 linia :"), edtPrintName2);

    grbParametry = new QGroupBox(deduction ? QStringLiteral("Parametry potrącenia :")
                                           : QStringLiteral("Parametry dodatku :"),
        this);
    grbParametry->setObjectName(QStringLiteral("grbParametry"));
    // The field name also forms the object name, so "NoKCH" gives chbNoKCH. The boxes are bound to
    // the record, and btnOKClick does not need to copy them.
    auto box = [this, source](const QString& caption, const char* field) {
        auto* check = new ui::DbCheckBox(caption, grbParametry);
        check->setObjectName(QStringLiteral("chb") + QLatin1String(field));
        check->setDataSource(source);
        check->setDataField(QLatin1String(field));
        return check;
    };
    chbZUS = box(QStringLiteral("ZUS"), "ZUS");
    chbPDOF = box(QStringLiteral("PDOF"), "PDOF");
    chbNoKCH = box(QStringLiteral("Podlega ub. zdrowotnemu"), "NoKCH");
    chbStaly = box(
        deduction ? QStringLiteral("Stałe potrącenie") : QStringLiteral("Stały dodatek"), "Staly");
    chbStazowy = box(QStringLiteral("Dodatek stażowy (składkowy)"), "Stazowy");
    chbUrlop = box(QStringLiteral("Wchodzi do urlopu"), "Urlop");
    chbWynChor = box(QStringLiteral("Wchodzi do wyn chorob."), "WynChor");
    auto* flags = new QGridLayout(grbParametry);
    const QList<ui::DbCheckBox*> boxes
        = {chbZUS, chbPDOF, chbNoKCH, chbStaly, chbStazowy, chbUrlop, chbWynChor};
    for (int i = 0; i < boxes.size(); ++i) {
        // Fills columns of four from top to bottom: chbStaly (3) lands in row 3 of column 0,
        // chbStazowy (4) in row 0 of column 1, and chbWynChor (6) in row 2 of column 1.
        flags->addWidget(boxes[i], i % 4, i / 4);
        // A deduction has only its name and its fixed flag.
        if (deduction && boxes[i] != chbStaly)
            boxes[i]->setEnabled(false);
    }

    // Neither button has a modal result of its own, since the record must be posted or cancelled
    // before the dialog closes. Their handlers set the result last.
    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setCancelButton(btnAnuluj);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addLayout(names);
    layout->addWidget(grbParametry);
    layout->addLayout(buttons);
    edtPrintName1->setMinimumWidth(260);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditNazwyList::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditNazwyList::btnAnulujClick);
    onActivate = [this] { FormActivate(); };
}

// Cuts at the first bar only: "Dodatek|nocny" gives "Dodatek" and "nocny", while "a|b|c" gives "a"
// and "b|c". Text without a bar becomes the first line, with an empty second one.
std::pair<QString, QString> TfrmEditNazwyList::SplitPrintName(const QString& printName)
{
    const qsizetype bar = printName.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {printName, QString()};
    return {printName.left(bar), printName.mid(bar + 1)};
}

// Writes the bar even when the second line is empty, so "Premia" is stored as "Premia|" and splits
// back into the same two lines. The round trip holds as long as the first line contains no bar
// itself.
QString TfrmEditNazwyList::JoinPrintName(const QString& first, const QString& second)
{
    return first + QLatin1Char('|') + second;
}

void TfrmEditNazwyList::FormActivate()
{
    // The dialog is activated again after, for example, the warning box from btnOKClick closes.
    // Loading PrintName a second time would then overwrite what the user has typed.
    if (activated_)
        return;
    activated_ = true;
    const auto [first, second]
        = SplitPrintName(source_->dataset()->fieldByName(QStringLiteral("PrintName")).asString());
    edtPrintName1->setText(first);
    edtPrintName2->setText(second);
}

void TfrmEditNazwyList::btnOKClick()
{
    // Takes the focus from the field being typed in, which matters when the button is triggered by
    // its mnemonic. A data-bound edit can thus hand over its text before the record is posted.
    btnOK->setFocus();
    db::Dataset& item = *source_->dataset();
    // A field can be written only in edit state, so the record is put back into it if it has
    // meanwhile returned to browsing.
    if (item.state() == db::DatasetState::Browse)
        item.edit();
    item.fieldByName(QStringLiteral("PrintName"))
        .setAsString(JoinPrintName(edtPrintName1->text(), edtPrintName2->text()));
    try {
        item.post();
    } catch (const db::DatabaseError& error) {
        // The editor stays open with what was typed; the user learns why.
        if (error.isDamage())
            throw;
        ShowWarning(QStringLiteral("Zapis nazwy składnika listy płac nie powiódł się.\r")
            + error.message());
        return;
    }
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditNazwyList::btnAnulujClick()
{
    db::Dataset& item = *source_->dataset();
    // Drops the changes the bound controls made to the record. This also ends the edit that
    // btnEdytujClick began, and is skipped if the record is no longer being edited.
    if (item.state() != db::DatasetState::Browse)
        item.cancel();
    setModalResult(ui::ModalResult::Cancel);
}
