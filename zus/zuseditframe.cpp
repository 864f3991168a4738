/*
 * Runs the shared dialog frame of the ZUS editors: heading, tabs, confirm and cancel buttons, and
 * the dataset state behind them. A Begin method puts the dataset into insert or edit state, the
 * bound controls change that row, and Save or Cancel posts or drops it before setting the modal
 * result. A document and its sub-rows are joined through the global ZusParentKey, which filters
 * the list, while DataSetMatrix supplies the sub-row datasets. Verification runs a list of
 * predicates against the document, and the code picker writes menu choices into it.
 */
#include "zus/zuseditframe.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/repair.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* headingPanel(QWidget* parent)
{
    auto* heading = ui::named(new QLabel(parent), "pnlInformacji");
    heading->setFrameShape(QFrame::Panel);
    heading->setFrameShadow(QFrame::Sunken);
    heading->setAlignment(Qt::AlignCenter);
    // The editors have a fixed width; a long title wraps instead of losing
    // its ends.
    heading->setWordWrap(true);
    heading->setMinimumHeight(28);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

QWidget* newPage(QTabWidget* pages, const QString& caption)
{
    auto* page = new QWidget(pages);
    // The count is read before addTab, so the first page is named tbs1 and the third tbs3.
    page->setObjectName(QStringLiteral("tbs%1").arg(pages->count() + 1));
    pages->addTab(page, caption);
    return page;
}

// The frame's common body: heading on top, pages, the two buttons below.
void buildBody(
    ui::Form& form, QLabel*& heading, QTabWidget*& pages, ui::Button*& ok, ui::Button*& cancel)
{
    auto* v = new QVBoxLayout(&form);
    heading = headingPanel(&form);
    v->addWidget(heading);
    pages = ui::named(new QTabWidget(&form), "pgcMain");
    v->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = ui::named(new ui::Button(QStringLiteral("&Zatwierdź"), &form), "btnOK");
    cancel = ui::named(new ui::Button(QStringLiteral("&Anuluj"), &form), "btnAnuluj");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    v->addLayout(buttons);
    form.setKeyPreview(true);
    form.setBorderStyle(ui::BorderStyle::Dialog);
    form.setPosition(ui::FormPosition::ScreenCenter);
}

// A freshly appended row counts as editing too, so posting and cancelling treat Insert and Edit
// alike.
bool isEditing(db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}

// Gives an empty string when the dataset is closed or has no surname column. The name column is
// not probed: a dataset with the surname column is expected to have it as well.
QString nameOf(const db::Dataset& ds, const char* surname, const char* name)
{
    if (!ds.isActive() || !ds.findField(QLatin1String(surname)))
        return {};
    return ds.fieldByName(QLatin1String(surname)).asString() + QLatin1Char(' ')
        + ds.fieldByName(QLatin1String(name)).asString();
}

} // namespace

// ---- verification ----

ZusVerification& ZusVerification::add(
    std::function<bool()> fails, QWidget* page, QWidget* focus, QString text)
{
    checks_.push_back(ZusCheck{std::move(fails), page, focus, std::move(text)});
    return *this;
}

int ZusVerification::run(QTabWidget* pages) const
{
    for (int i = 0; i < size(); ++i) {
        // The predicate runs here, not in add(), so it can judge the document as it stands at the
        // moment of saving.
        if (!checks_[size_t(i)].fails())
            continue;
        // The message comes before the page switch, because a box opened afterwards would take the
        // focus away from the control again.
        ShowInformation(checks_[size_t(i)].text);
        showCheck(pages, i);
        return i;
    }
    return -1;
}

// An index outside 0 to size()-1 does nothing, so the -1 that run() returns for a document without
// errors may be passed on. The page is switched before the focus is set, since a control on a
// hidden tab cannot usefully take it.
void ZusVerification::showCheck(QTabWidget* pages, int index) const
{
    if (index < 0 || index >= size())
        return;
    const ZusCheck& check = checks_[size_t(index)];
    if (pages && check.page)
        pages->setCurrentWidget(check.page);
    if (check.focus && check.focus->isEnabled())
        check.focus->setFocus(Qt::OtherFocusReason);
}

bool ZusAskSaveWithErrors(ZusVerifyQuestion question)
{
    if (question == ZusVerifyQuestion::OkCancel)
        return AskOkCancel(ZusTexts::verifyQuestion, 3) == ui::MsgButton::OK;
    // The second button, Cancel, is the default here, so a plain Enter goes back to editing
    // instead of saving the errors.
    return ShowMessageBox(ZusTexts::verifyQuestion, ZusTexts::verifyCaption,
               MsgFlags::OKCancel | MsgFlags::IconWarning | MsgFlags::DefaultButton2)
        == ui::MsgButton::OK;
}

bool ZusMissingText(const db::Dataset& doc, const QString& column)
{
    return doc.fieldByName(column).asString().trimmed().isEmpty();
}

bool ZusMissingDate(const db::Dataset& doc, const QString& column)
{
    const db::Field& field = doc.fieldByName(column);
    return field.isNull() || !field.asDate().isValid();
}

// ---- picker menus ----

ZusCodePicker::ZusCodePicker(ui::DbEdit* edit, QToolButton* button, db::DataSource* source)
    : QObject(edit)
    , edit_(edit)
    , button_(button)
    , menu_(new QMenu(edit))
    , source_(source)
{
    // Picker and menu are children of the edit and are destroyed with it. The button and the data
    // source are merely referenced, so they have to live as long as the picker is used.
    ui::connectGuarded(button_, &QToolButton::clicked, this, [this] { Popup(); });
}

// The edit's column is read now, not when the item is chosen, so the edit must be bound to its
// field before items are added.
QAction* ZusCodePicker::addItem(const QString& caption, const QVariant& value)
{
    return addItem(caption, std::vector<std::pair<QString, QVariant>>{{edit_->dataField(), value}});
}

QAction* ZusCodePicker::addItem(
    const QString& caption, std::vector<std::pair<QString, QVariant>> values)
{
    QAction* action = menu_->addAction(caption);
    QObject::connect(
        action, &QAction::triggered, this, [this, values = std::move(values)] { write(values); });
    return action;
}

void ZusCodePicker::Popup()
{
    menu_->popup(edit_->mapToGlobal(QPoint(0, edit_->height())));
}

void ZusCodePicker::write(const std::vector<std::pair<QString, QVariant>>& values)
{
    // A code that cannot be written leaves the field as it was; the user sees
    // the old value and may type the code.
    db::ignoreOrdinaryErrors([&] {
        db::Dataset* doc = source_->dataset();
        if (!doc || !doc->isActive())
            return;
        if (!isEditing(*doc))
            doc->edit();
        // Columns are written in list order. An exception leaves the loop, so the columns after
        // the failing one keep their values.
        for (const auto& [column, value] : values)
            doc->fieldByName(column).setValue(value);
    });
}

// ---- document editor ----

ZusDocumentForm::ZusDocumentForm(QWidget* owner, const QString& caption, SubRows subRows)
    : ui::Form(owner)
    , subRowsKind_(subRows)
{
    // The edit dataset is fetched once, in this constructor, so the browse kind has to be set
    // before the form is made. buildBody comes first because the connections below need its
    // buttons.
    setWindowTitle(caption);
    buildBody(*this, pnlInformacji, pgcMain, btnOK, btnAnuluj);
    // FormCreate: the first page, the controls on the edit dataset and the
    // list on its slot of the matrix.
    dsEdit = new db::DataSource(DmPrcGetEditSrc(), this);
    dsEdit->setObjectName(QStringLiteral("dsEdit"));
    if (subRows != SubRows::None) {
        DmPrcGetDataSetMatrix();
        dsSub = new db::DataSource(DataSetMatrix[subRows == SubRows::BrowseSlot ? 0 : 1], this);
        dsSub->setObjectName(QStringLiteral("dsSub"));
    }
    ui::on(btnOK, &QPushButton::clicked, this, &ZusDocumentForm::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &ZusDocumentForm::btnAnulujClick);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // The "Dalej >>" buttons are made at showing rather than in the constructor, because derived
    // editors add their pages after this constructor has run and the last page is known only then.
    onShow = [this] {
        addNextButtons();
        if (pgcMain->count())
            pgcMain->setCurrentIndex(0);
        showHeading();
        RefreshButtons();
        if (QWidget* first = FirstFocus())
            first->setFocus(Qt::OtherFocusReason);
    };
    onActivate = [this] { RefreshButtons(); };
}

// Throws instead of returning null, so callers use the reference without a test. PostDocument and
// Cancel read dsEdit directly, because for them a missing dataset just means there is nothing to
// post or ask about.
db::Dataset& ZusDocumentForm::doc() const
{
    db::Dataset* ds = dsEdit->dataset();
    if (!ds)
        throw sys::Error(QStringLiteral("Brak danych dokumentu ZUS."));
    return *ds;
}

db::Dataset* ZusDocumentForm::subRows() const
{
    return dsSub ? dsSub->dataset() : nullptr;
}

// The page is also kept in pages_, whose order decides which page each "Dalej >>" button opens.
QWidget* ZusDocumentForm::addPage(const QString& caption)
{
    QWidget* page = newPage(pgcMain, caption);
    pages_.push_back(page);
    return page;
}

void ZusDocumentForm::addNextButtons()
{
    // Writing i + 1 < size() keeps the unsigned arithmetic right for an empty list, where size() -
    // 1 would wrap to a huge number. With three pages, pages 0 and 1 get a button.
    for (size_t i = 0; i + 1 < pages_.size(); ++i) {
        QWidget* page = pages_[i];
        // The form may be shown more than once; a page that already has its button is passed over.
        if (page->findChild<ui::Button*>(QStringLiteral("btnDalej"), Qt::FindDirectChildrenOnly))
            continue;
        auto* next = ui::named(new ui::Button(QStringLiteral("Dalej >>"), page), "btnDalej");
        QWidget* following = pages_[i + 1];
        ui::connectGuarded(next, &QPushButton::clicked, this,
            [this, following] { pgcMain->setCurrentWidget(following); });
        if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) {
            auto* row = new QHBoxLayout;
            row->addStretch();
            row->addWidget(next);
            box->addLayout(row);
        } else {
            // Without a box layout the button is placed by hand, 8 pixels from the right and
            // bottom edges. On a page of 600 by 400 a button of 80 by 24 lands at 512, 368. The
            // position is taken from the page's size at this moment.
            next->adjustSize();
            next->move(page->width() - next->width() - 8, page->height() - next->height() - 8);
        }
    }
}

// Needs a form built with sub-rows, because the grid takes dsSub as its source. The page must have
// a box layout or none yet, as Qt does not install a second layout on a widget.
void ZusDocumentForm::addSubRowList(QWidget* page,
    const std::vector<std::pair<QString, QString>>& columns, bool doubleClickAdds,
    bool enterOpensMenu)
{
    auto* box = qobject_cast<QBoxLayout*>(page->layout());
    if (!box)
        box = new QVBoxLayout(page);
    grdSub = ui::named(new ui::DbGrid(page), "grdSub");
    grdSub->setDataSource(dsSub);
    grdSub->setRowSelect(true);
    for (const auto& [field, title] : columns)
        grdSub->addColumn(field, title);
    box->addWidget(grdSub, 1);
    auto* buttons = new QHBoxLayout;
    btnDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), page), "btnDodaj");
    btnEdycja = ui::named(new ui::Button(QStringLiteral("&Edycja"), page), "btnEdycja");
    btnUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), page), "btnUsun");
    buttons->addWidget(btnDodaj);
    buttons->addWidget(btnEdycja);
    buttons->addWidget(btnUsun);
    buttons->addStretch();
    box->addLayout(buttons);
    ppmSub = new QMenu(grdSub);
    ppmSub->setObjectName(QStringLiteral("ppmSub"));
    Edycja1 = ppmSub->addAction(QStringLiteral("&Edycja"));
    Dodaj1 = ppmSub->addAction(QStringLiteral("&Dodaj"));
    Usun1 = ppmSub->addAction(QStringLiteral("&Usuń"));
    // Buttons and menu items share the same handlers. These are virtual, so the overrides of a
    // derived editor run although the base class makes the connections.
    ui::on(btnDodaj, &QPushButton::clicked, this, &ZusDocumentForm::DodajClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &ZusDocumentForm::EdycjaClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &ZusDocumentForm::UsunClick);
    ui::on(Dodaj1, &QAction::triggered, this, &ZusDocumentForm::DodajClick);
    ui::on(Edycja1, &QAction::triggered, this, &ZusDocumentForm::EdycjaClick);
    ui::on(Usun1, &QAction::triggered, this, &ZusDocumentForm::UsunClick);
    if (doubleClickAdds)
        grdSub->onDblClick = ui::guarded([this] { gridDoubleClick(); });
    if (enterOpensMenu) {
        grdSub->onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
            if ((key != Qt::Key_Return && key != Qt::Key_Enter) || shift != Qt::NoModifier)
                return;
            // Zeroing the key marks it as used, so that Enter is not handled a second time after
            // the menu opens.
            key = 0;
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            ppmSub->popup(screen.center());
        };
    }
    ui::connectGuarded(pgcMain, &QTabWidget::currentChanged, this, [this, page](int) {
        if (pgcMain->currentWidget() == page)
            RefreshButtons();
    });
}

// The enabled state of btnEdycja stands for "the list has a row", as RefreshButtons last set it.
void ZusDocumentForm::gridDoubleClick()
{
    if (btnEdycja->isEnabled())
        EdycjaClick();
    else
        DodajClick();
}

// The append comes first, since the presets need a row in insert state to write into. Without a
// current firm the presets get an empty QvFirmData.
void ZusDocumentForm::BeginPlain(TZusDocType type)
{
    DmPrcAppend();
    if (CurrentFirm)
        ZusPresetNewDocument(doc(), type, *CurrentFirm);
    else
        ZusPresetNewDocument(doc(), type, QvFirmData());
}

void ZusDocumentForm::BeginPosted(TZusDocType type)
{
    BeginPlain(type);
    PostAndReopen();
}

// The order matters: the row is posted so that sub-rows have a stored parent, reopened so that the
// controls can go on changing it, and its key is then read for the filter that ShowSubRows builds.
void ZusDocumentForm::PostAndReopen()
{
    db::Dataset& d = doc();
    d.post();
    d.edit();
    ZusParentKey = d.fieldByName(QStringLiteral("ID_KEY")).asInteger();
    ShowSubRows();
}

void ZusDocumentForm::BeginEdit()
{
    DmPrcEdit();
    // An editor without sub-rows leaves the global ZusParentKey untouched.
    if (subRowsKind_ == SubRows::None)
        return;
    ZusParentKey = doc().fieldByName(QStringLiteral("ID_KEY")).asInteger();
    ShowSubRows();
}

// The dataset is closed before the filter changes and opened afterwards, so the list is read
// afresh for the new parent. Buttons are refreshed last, because HasSubRows counts a closed
// dataset as empty.
void ZusDocumentForm::ShowSubRows()
{
    db::Dataset* rows = subRows();
    if (!rows)
        return;
    rows->close();
    rows->setFilter(ZusSubRowFilter(ZusParentKey));
    rows->setFiltered(true);
    rows->open();
    RefreshButtons();
}

bool ZusDocumentForm::HasSubRows() const
{
    db::Dataset* rows = subRows();
    return rows && rows->isActive() && !rows->isEmpty();
}

void ZusDocumentForm::RefreshButtons()
{
    // The buttons and menu items are created together in addSubRowList, so one null test covers
    // them. "Dodaj" is not touched, as adding needs no existing row.
    if (!btnEdycja)
        return;
    const bool any = HasSubRows();
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
    Edycja1->setEnabled(any);
    Usun1->setEnabled(any);
}

void ZusDocumentForm::PostDocument()
{
    db::Dataset* d = dsEdit->dataset();
    if (d && d->isActive() && isEditing(*d))
        d->post();
}

void ZusDocumentForm::RemoveDocument()
{
    db::Dataset& d = doc();
    if (d.state() == db::DatasetState::Insert) {
        DmPrcCancel();
        return;
    }
    // The key is read while the row is still current, before cancel() ends the edit. The deletion
    // then goes through the session and not through the dataset, which is why a refresh has to
    // follow.
    const int key = d.fieldByName(QStringLiteral("ID_KEY")).asInteger();
    d.cancel();
    auto* table = dynamic_cast<db::TableDataset*>(&d);
    if (!table)
        throw sys::Error(QStringLiteral("Brak tabeli dokumentu ZUS."));
    ZusDeleteDocument(*d.session(), table->tableName(), key, d.folder());
    d.refresh();
}

bool ZusDocumentForm::ConfirmCancel()
{
    return AskConfirmation(ZusTexts::cancelQuestion, 2) == ui::MsgButton::Yes;
}

// Returns true without asking when no check fails, and also when the user accepts the errors. It
// posts nothing itself; that is left to the caller.
bool ZusDocumentForm::VerifiedSave(const ZusVerification& checks, ZusVerifyQuestion question)
{
    const int failed = checks.run(pgcMain);
    if (failed >= 0 && !ZusAskSaveWithErrors(question)) {
        checks.showCheck(pgcMain, failed);
        return false;
    }
    return true;
}

void ZusDocumentForm::DodajClick() { }

void ZusDocumentForm::EdycjaClick() { }

void ZusDocumentForm::UsunClick()
{
    db::Dataset* rows = subRows();
    if (!rows || !HasSubRows())
        return;
    if (AskConfirmation(ZusTexts::deleteQuestion, 2) != ui::MsgButton::Yes)
        return;
    rows->deleteRecord();
    RefreshButtons();
}

void ZusDocumentForm::btnOKClick()
{
    // The result is reset first, so the form stays open unless Save gets to its end. A failed
    // check or an exception while posting thus leaves the user in the document.
    setModalResult(ui::ModalResult::None);
    Save();
}

void ZusDocumentForm::btnAnulujClick()
{
    setModalResult(ui::ModalResult::None);
    Cancel();
}

void ZusDocumentForm::Save()
{
    if (!CheckBeforeSave())
        return;
    PostDocument();
    setModalResult(ui::ModalResult::OK);
}

// Asks just when an open edit holds changes; otherwise it closes at once. This default does not
// call RemoveDocument, so a row already stored by BeginPosted is not deleted here.
void ZusDocumentForm::Cancel()
{
    db::Dataset* d = dsEdit->dataset();
    if (d && d->isActive() && isEditing(*d) && d->isModified() && !ConfirmCancel())
        return;
    DmPrcCancel();
    setModalResult(ui::ModalResult::Cancel);
}

// The default returns the text already on the label, so showHeading changes nothing until an
// editor overrides this.
QString ZusDocumentForm::Heading() const
{
    return pnlInformacji->text();
}

void ZusDocumentForm::showHeading()
{
    pnlInformacji->setText(Heading());
}

// Esc and Ctrl+Enter go through click(), so they take the same path as the mouse and do nothing
// while the button is disabled. Other keys fall through to the common handler.
void ZusDocumentForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        key = 0;
        btnAnuluj->click();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::ControlModifier) {
        key = 0;
        btnOK->click();
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

// ---- sub-row editor ----

ZusSubRowForm::ZusSubRowForm(QWidget* owner, const QString& caption)
    : ui::Form(owner)
{
    setWindowTitle(caption);
    buildBody(*this, pnlInformacji, pgcMain, btnOK, btnAnuluj);
    // Slot 1 is read without a call to DmPrcGetDataSetMatrix, so the matrix must be filled before
    // this form is built, as a document form with sub-rows does.
    dsSub = new db::DataSource(DataSetMatrix[1], this);
    dsSub->setObjectName(QStringLiteral("dsSub"));
    ui::on(btnOK, &QPushButton::clicked, this, &ZusSubRowForm::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &ZusSubRowForm::btnAnulujClick);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onShow = [this] {
        showHeading();
        if (QWidget* first = FirstFocus())
            first->setFocus(Qt::OtherFocusReason);
    };
}

db::Dataset& ZusSubRowForm::row() const
{
    db::Dataset* ds = dsSub->dataset();
    if (!ds)
        throw sys::Error(QStringLiteral("Brak danych dokumentu ZUS."));
    return *ds;
}

QWidget* ZusSubRowForm::addPage(const QString& caption)
{
    return newPage(pgcMain, caption);
}

void ZusSubRowForm::addNavigation()
{
    auto* bar = new QHBoxLayout;
    const std::pair<ui::Button**, std::pair<const char*, const char*>> buttons[] = {
        {&btnFirst, {"btnFirst", "Pierwsza osoba w raporcie"}},
        {&btnPrior, {"btnPrior", "Poprzednia osoba w raporcie"}},
        {&btnNext, {"btnNext", "Następna osoba w raporcie"}},
        {&btnLast, {"btnLast", "Ostatnia osoba w raporcie"}},
    };
    // The arrows are matched to the buttons by position, so both lists must keep the same order.
    const char* arrows[] = {"|<", "<", ">", ">|"};
    int i = 0;
    for (const auto& [button, names] : buttons) {
        *button = ui::named(new ui::Button(QLatin1String(arrows[i++]), this), names.first);
        (*button)->setToolTip(QString::fromUtf8(names.second));
        (*button)->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(*button);
    }
    bar->addStretch();
    // Index 1 puts the bar between the heading at 0 and the pages. The cast holds because
    // buildBody gave the form a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, bar);
    ui::connectGuarded(btnFirst, &QPushButton::clicked, this, [this] { MoveTo(Move::First); });
    ui::connectGuarded(btnPrior, &QPushButton::clicked, this, [this] { MoveTo(Move::Prior); });
    ui::connectGuarded(btnNext, &QPushButton::clicked, this, [this] { MoveTo(Move::Next); });
    ui::connectGuarded(btnLast, &QPushButton::clicked, this, [this] { MoveTo(Move::Last); });
}

void ZusSubRowForm::BeginAdd(ZusSubRowCode code)
{
    DmPrcAppendDataSet(&row());
    ZusPresetNewSubRow(row(), code);
}

void ZusSubRowForm::BeginEdit(db::Dataset& master)
{
    DmPrcEditDataSet(&master, &row());
}

void ZusSubRowForm::btnOKClick()
{
    setModalResult(ui::ModalResult::None);
    db::Dataset& r = row();
    if (isEditing(r))
        DmPrcPostDataSet(&r);
    setModalResult(ui::ModalResult::OK);
}

void ZusSubRowForm::btnAnulujClick()
{
    setModalResult(ui::ModalResult::None);
    db::Dataset& r = row();
    if (isEditing(r) && r.isModified() && !ZusDocumentForm::ConfirmCancel())
        return;
    if (isEditing(r))
        r.cancel();
    setModalResult(ui::ModalResult::Cancel);
}

// Leaves edit state before moving: changed rows are posted or cancelled by the user's answer, and
// an untouched edit is cancelled without asking. If the post throws, the move does not happen. The
// new row is not put into edit state here, so btnOKClick posts it only if something else has
// opened it.
void ZusSubRowForm::MoveTo(Move move)
{
    db::Dataset& r = row();
    if (isEditing(r) && r.isModified()) {
        if (AskConfirmation(ZusTexts::moveQuestion, 1) == ui::MsgButton::Yes)
            r.post();
        else
            r.cancel();
    } else if (isEditing(r)) {
        r.cancel();
    }
    switch (move) {
    case Move::First:
        r.first();
        break;
    case Move::Prior:
        r.prior();
        break;
    case Move::Next:
        r.next();
        break;
    case Move::Last:
        r.last();
        break;
    }
    showHeading();
}

QString ZusSubRowForm::Heading() const
{
    return nameOf(row(), "Nazwisko", "ImiePierwsze");
}

void ZusSubRowForm::showHeading()
{
    pnlInformacji->setText(Heading());
}

void ZusSubRowForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        key = 0;
        btnAnuluj->click();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::ControlModifier) {
        key = 0;
        btnOK->click();
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}
