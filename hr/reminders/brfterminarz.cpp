/*
 * Shows the reminders of one kind from FTerminarz, optionally narrowed to a span of dates, and
 * lets the user mark, add, edit, delete, export and print them. The kind chosen in dblTypTerm
 * drives the form: applyFilter turns it and the dates into an index range, and export and print
 * read the same controls. The dictionary table tblDTerminarz and the box are kept on the same kind
 * in both directions, with filling_ holding back the reaction while the box is being rebuilt.
 * Selected rows reach the editor as copies in the memory table mtPersons.
 */
#include "hr/reminders/brfterminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/reminders/edfterminarz.h"
#include "hr/reminders/repterminarz.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

TfrmBrFTerminarz* frmBrFTerminarz = nullptr;

namespace {

const QColor MarkedColor(128, 255, 128);

db::Session* yd()
{
    return db::Session::find(QStringLiteral("YD"));
}

} // namespace

TfrmBrFTerminarz::TfrmBrFTerminarz(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmBrFTerminarz"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Terminarz ]"));
    setKeyPreview(true);
    tblFTerminarz.setSession(yd());
    tblFTerminarz.setTableName(QStringLiteral("FTerminarz.DB"));
    // The order of these fields fixes the order of the values applyFilter gives to setRange: kind
    // first, then date.
    tblFTerminarz.setIndexFieldNames(QStringLiteral("id_termin;data_termin"));
    tblDTerminarz.setSession(yd());
    tblDTerminarz.setTableName(QStringLiteral("DTerminarz.DB"));
    dsDTerminarz = new db::DataSource(&tblDTerminarz, this);
    tblDTerminarz.afterScroll = [this](db::Dataset&) { tblDTerminarzAfterScroll(); };
    // The names must match fields of tblFTerminarz, because btnEdycjaClick copies the values
    // across by field name.
    for (const auto& [name, type, size] : {std::tuple{"id_osoba", db::FieldType::Integer, 0},
             std::tuple{"imie", db::FieldType::String, 20},
             std::tuple{"nazwisko", db::FieldType::String, 30},
             std::tuple{"pesel", db::FieldType::String, 15}})
        mtPersons.addField(db::FieldDef::data(QLatin1String(name), type, size));

    dbTerminsGrid = grdBrowse;
    dsrBrowse->setDataset(&tblFTerminarz);
    grdBrowse->setReadOnly(true);
    grdBrowse->setRowSelect(true);
    grdBrowse->setMultiSelect(true);
    grdBrowse->setMarkedColors(MarkedColor, Qt::black);
    grdBrowse->onGetCellParams = [this](ui::CellParams& p) { dbTerminsGridGetCellParams(p); };
    grdBrowse->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { dbTerminsGridKeyDown(key, shift); };
    grdBrowse->onDblClick = ui::guarded([this] { btnEdycjaClick(); });

    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(10, 4, 10, 4);
    top->addWidget(ui::label(pnlTop, QStringLiteral("Rodzaj terminu :")));
    dblTypTerm = ui::named(new QComboBox(pnlTop), "dblTypTerm");
    dblTypTerm->setMinimumWidth(300);
    top->addWidget(dblTypTerm);
    cbxFltr = ui::checkBox(pnlTop, "cbxFltr", QStringLiteral("Data terminu :"));
    top->addSpacing(12);
    top->addWidget(cbxFltr);
    dtpOd = ui::named(new ui::DateEdit(pnlTop), "dtpOd");
    dtpDo = ui::named(new ui::DateEdit(pnlTop), "dtpDo");
    top->addWidget(ui::label(pnlTop, QStringLiteral("od :")));
    top->addWidget(dtpOd);
    top->addWidget(ui::label(pnlTop, QStringLiteral("do :")));
    top->addWidget(dtpDo);
    top->addStretch();
    spbExport = ui::named(new QToolButton(pnlTop), "spbExport");
    spbExport->setText(QStringLiteral("Eksport"));
    spbExport->setToolTip(QStringLiteral("Eksport do pliku tekstowego"));
    rxsbPrint = ui::named(new QToolButton(pnlTop), "rxsbPrint");
    rxsbPrint->setText(QStringLiteral("Drukuj"));
    rxsbPrint->setToolTip(QStringLiteral("Drukuj"));
    top->addWidget(spbExport);
    top->addWidget(rxsbPrint);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so moving the
    // box from fillKinds or tblDTerminarzAfterScroll does not lead back into dblTypTermCloseUp.
    ui::connectGuarded(dblTypTerm, &QComboBox::activated, this, [this](int) {
        if (!filling_)
            dblTypTermCloseUp();
    });
    // The check box and both date fields share one handler, so a date committed while the box is
    // unchecked also clears the marks, though the range then ignores the dates.
    ui::on(cbxFltr, &QCheckBox::clicked, this, &TfrmBrFTerminarz::cbxFltrClick);
    ui::on(dtpOd, &ui::DateEdit::dateCommitted, this, &TfrmBrFTerminarz::cbxFltrClick);
    ui::on(dtpDo, &ui::DateEdit::dateCommitted, this, &TfrmBrFTerminarz::cbxFltrClick);
    ui::on(spbExport, &QToolButton::clicked, this, &TfrmBrFTerminarz::spbExportClick);
    ui::on(rxsbPrint, &QToolButton::clicked, this, &TfrmBrFTerminarz::rxsbPrintClick);

    PopupMenu1 = ui::named(new QMenu(this), "PopupMenu1");
    Dodaj1 = ui::addMenuItem(PopupMenu1, "Dodaj1", QStringLiteral("Dodaj"),
        QKeySequence(Qt::Key_Insert), this, &TfrmBrFTerminarz::btnDodajClick);
    Edycja1 = ui::addMenuItem(PopupMenu1, "Edycja1", QStringLiteral("Edycja"),
        QKeySequence(Qt::Key_F2), this, &TfrmBrFTerminarz::btnEdycjaClick);
    Usun1 = ui::addMenuItem(PopupMenu1, "Usun1", QStringLiteral("Usuń"),
        QKeySequence(Qt::Key_Delete), this, &TfrmBrFTerminarz::btnUsunClick);
    PopupMenu1->addSeparator();
    Zaznaczwszystko1
        = ui::addMenuItem(PopupMenu1, "Zaznaczwszystko1", QStringLiteral("Zaznacz wszystko"),
            QKeySequence(Qt::CTRL | Qt::Key_A), this, &TfrmBrFTerminarz::Zaznaczwszystko1Click);
    Odznaczwszystko1
        = ui::addMenuItem(PopupMenu1, "Odznaczwszystko1", QStringLiteral("Odznacz wszystko"),
            QKeySequence(Qt::CTRL | Qt::Key_O), this, &TfrmBrFTerminarz::Odznaczwszystko1Click);
    grdBrowse->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBrowse, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(grdBrowse->viewport()->mapToGlobal(at)); });

    bbtEdit->setText(QStringLiteral("&Edycja"));
    bbtAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbtAnuluj, &QPushButton::clicked, this, &TfrmBrFTerminarz::btnZamknijClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrFTerminarz::btnDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrFTerminarz::btnEdycjaClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrFTerminarz::btnUsunClick);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onClose = [this](ui::CloseAction& action) {
        action = ui::CloseAction::Free;
        emit closed();
    };
    BuildColumns();
    UstawRozmiarOkna();
}

TfrmBrFTerminarz::~TfrmBrFTerminarz()
{
    // Only the registered instance resets the global pointer; destroying another one must not
    // clear it.
    if (frmBrFTerminarz == this)
        frmBrFTerminarz = nullptr;
    tblFTerminarz.close();
    tblDTerminarz.close();
}

void TfrmBrFTerminarz::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("data_termin"), QStringLiteral("DATA"), 80);
    grdBrowse->addColumn(QStringLiteral("id_osoba"), QStringLiteral("ID PRAC."), 60);
    grdBrowse->addColumn(QStringLiteral("imie"), QStringLiteral("IMIĘ"), 110);
    grdBrowse->addColumn(QStringLiteral("nazwisko"), QStringLiteral("NAZWISKO"), 150);
    grdBrowse->addColumn(QStringLiteral("pesel"), QStringLiteral("PESEL"), 100);
    grdBrowse->addColumn(QStringLiteral("opis_termin"), QStringLiteral("INF. TERMIN."), 300);
}

// The order matters: the dates and the list of kinds must be in place before applyFilter reads
// them, the dictionary must be open before fillKinds reads it, and applyFilter returns early
// unless tblFTerminarz is open.
void TfrmBrFTerminarz::FormCreate()
{
    dtpOd->setDate(sys::today());
    dtpDo->setDate(sys::today());
    ReopenOnFolder(tblDTerminarz, DictionaryDbPath);
    fillKinds();
    if (!tblDTerminarz.isEmpty())
        tblDTerminarz.first();
    ReopenOnFolder(tblFTerminarz, FirmDbPath);
    applyFilter();
    Fonts.load(0);
}

// Repeats the loading on each activation, but leaves the dates as the user set them. The kinds are
// rebuilt before the filter is applied, since the chosen kind may be gone from the dictionary and
// the range must follow the box.
void TfrmBrFTerminarz::FormActivate()
{
    ReopenOnFolder(tblFTerminarz, FirmDbPath);
    ReopenOnFolder(tblDTerminarz, DictionaryDbPath);
    tblDTerminarz.refresh();
    fillKinds();
    applyFilter();
    Fonts.load(0);
    grdBrowse->viewport()->update();
    grdBrowse->setFocus();
    UpdateButtons();
}

// Rebuilds the box from the dictionary and keeps the chosen kind where it still exists. Each entry
// shows code and description but carries the code alone, as text, as its data, which is what
// findData compares and CurrentKind returns.
void TfrmBrFTerminarz::fillKinds()
{
    filling_ = true;
    // The guard resets the flag on every way out, including an exception; a flag left set would
    // stop the box from reacting to the user and to the dictionary.
    const auto done = qScopeGuard([this] { filling_ = false; });
    // Must be read before clear(), which loses the selection.
    const QString chosen = CurrentKind();
    dblTypTerm->clear();
    const int id = tblDTerminarz.fieldByName(QStringLiteral("id_termin")).index();
    const int opis = tblDTerminarz.fieldByName(QStringLiteral("opis_termin")).index();
    for (int row = 0; row < tblDTerminarz.rowCount(); ++row) {
        const QString kind = tblDTerminarz.valueAt(row, id).toString();
        dblTypTerm->addItem(
            kind + QLatin1Char(' ') + tblDTerminarz.valueAt(row, opis).toString(), kind);
    }
    // With nothing chosen before, the current dictionary row decides. If kind 3 was chosen and has
    // since disappeared, findData gives -1 and the first entry is taken; an empty box stays at -1.
    const int at = dblTypTerm->findData(chosen.isEmpty()
            ? tblDTerminarz.fieldByName(QStringLiteral("id_termin")).asString()
            : chosen);
    dblTypTerm->setCurrentIndex(at >= 0 ? at : (dblTypTerm->count() > 0 ? 0 : -1));
}

// Gives the code of the chosen kind, or an empty string when nothing is selected.
QString TfrmBrFTerminarz::CurrentKind() const
{
    return dblTypTerm->currentIndex() >= 0 ? dblTypTerm->currentData().toString() : QString();
}

// Limits tblFTerminarz through its index. For kind 3 with dates 1 to 31 March the bounds are {3, 1
// March} and {3, 31 March}; without the date filter both bounds are just {3}, which leaves the
// date open.
void TfrmBrFTerminarz::applyFilter()
{
    if (!tblFTerminarz.isActive())
        return;
    const QString kind = CurrentKind();
    if (cbxFltr->isChecked())
        tblFTerminarz.setRange({kind, dtpOd->date()}, {kind, dtpDo->date()});
    else
        tblFTerminarz.setRange({kind}, {kind});
    // Comes after setRange, because the marks have to be matched against the rows of the new
    // range.
    grdBrowse->pruneMarks();
    UpdateButtons();
}

// Editing and deleting need a row in the current range, adding only needs a kind to exist. The
// handlers test these button states again, as they can also be reached by menu, key or double
// click.
void TfrmBrFTerminarz::UpdateButtons()
{
    const bool any = tblFTerminarz.isActive() && !tblFTerminarz.isEmpty();
    bbtEdit->setEnabled(any);
    bbtUsun->setEnabled(any);
    Edycja1->setEnabled(any);
    Usun1->setEnabled(any);
    bbtDodaj->setEnabled(dblTypTerm->count() > 0);
    Dodaj1->setEnabled(dblTypTerm->count() > 0);
}

void TfrmBrFTerminarz::tblDTerminarzAfterScroll()
{
    // While fillKinds runs the box is only partly filled, and following the dictionary now would
    // disturb the selection it is about to restore.
    if (filling_)
        return;
    const int at
        = dblTypTerm->findData(tblDTerminarz.fieldByName(QStringLiteral("id_termin")).asString());
    // Moves the box only; the range of tblFTerminarz stays as it is until applyFilter is called.
    if (at >= 0)
        dblTypTerm->setCurrentIndex(at);
}

void TfrmBrFTerminarz::dblTypTermCloseUp()
{
    // Brings the dictionary to the chosen kind, because the editor is given dsDTerminarz and must
    // find that kind as the current row. The marks belong to the previous kind and are dropped
    // before the range changes.
    tblDTerminarz.locate(QStringLiteral("id_termin"), CurrentKind());
    grdBrowse->clearMarks();
    applyFilter();
}

void TfrmBrFTerminarz::cbxFltrClick()
{
    grdBrowse->clearMarks();
    applyFilter();
    if (!cbxFltr->isChecked())
        tblFTerminarz.refresh();
}

void TfrmBrFTerminarz::dbTerminsGridGetCellParams(ui::CellParams& p)
{
    // Font and colour depend on the date of the reminder; the mark changes only the background, so
    // a marked row keeps the look of its date.
    const TermFont& font = Fonts.of(p.value(QStringLiteral("data_termin")).toDate());
    p.font = font.font;
    p.fontColor = font.color;
    if (p.marked)
        p.background = MarkedColor;
}

// Enter opens the menu and Space marks the row. Keys with a modifier are left alone, and a handled
// key is set to 0 so that it is not processed a second time.
void TfrmBrFTerminarz::dbTerminsGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::NoModifier)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        // Opened from the keyboard, the menu has no mouse position to use, so it appears at the
        // centre of the screen holding the form, or of the primary screen.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        PopupMenu1->popup(screen ? screen->geometry().center() : QPoint());
    } else if (key == Qt::Key_Space) {
        key = 0;
        if (!tblFTerminarz.isEmpty()) {
            grdBrowse->toggleCurrentRowMark();
            // Moving on after the mark lets repeated presses of Space mark consecutive rows.
            tblFTerminarz.next();
        }
    }
}

void TfrmBrFTerminarz::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmBrFTerminarz::btnDodajClick()
{
    if (!bbtDodaj->isEnabled())
        return;
    {
        // The inner block destroys the editor before UpdateButtons looks at the table. No list of
        // persons is passed when adding.
        const ui::FormPtr<TedFTerrminarz> editor(
            TedFTerrminarz::CreateFor(this, 0, nullptr, grdBrowse, dsDTerminarz));
        editor->showModal();
    }
    UpdateButtons();
}

// Copies the marked rows, or the current one if none is marked, into mtPersons and opens the
// editor on that list. Three marks give three rows, no mark gives one.
void TfrmBrFTerminarz::btnEdycjaClick()
{
    if (!bbtEdit->isEnabled() || tblFTerminarz.isEmpty())
        return;
    if (mtPersons.isActive())
        mtPersons.close();
    mtPersons.open();
    // Declared before the editor on purpose: locals are destroyed in reverse order, so the editor
    // is gone before the table it was given is emptied and closed. It also runs if copying or the
    // dialog throws.
    const auto emptied = qScopeGuard([this] {
        mtPersons.emptyTable();
        mtPersons.close();
        UpdateButtons();
    });
    // Reads whichever row of tblFTerminarz is current, so for several rows it relies on
    // forEachMarked making each marked row current before the call.
    auto add = [this] {
        mtPersons.append();
        for (int i = 0; i < mtPersons.fieldCount(); ++i) {
            db::Field& field = mtPersons.field(i);
            field.setValue(tblFTerminarz.fieldByName(field.name()).value());
        }
        mtPersons.post();
    };
    if (grdBrowse->markedCount() == 0)
        add();
    else
        grdBrowse->forEachMarked(add);
    // The marks can go only now, after their rows have been copied.
    grdBrowse->clearMarks();
    const ui::FormPtr<TedFTerrminarz> editor(
        TedFTerrminarz::CreateFor(this, 1, &mtPersons, grdBrowse, dsDTerminarz));
    editor->showModal();
}

// With no marks the current row is deleted. With marks only the marked rows are, and the current
// row stays unless it is one of them.
void TfrmBrFTerminarz::btnUsunClick()
{
    if (!bbtUsun->isEnabled() || tblFTerminarz.isEmpty())
        return;
    if (grdBrowse->markedCount() == 0) {
        tblFTerminarz.deleteRecord();
    } else {
        // Whether the current row is marked, its bookmark and the list of marked rows are all
        // taken before clearMarks and the deletions change them.
        const bool currentMarked = grdBrowse->isCurrentRowMarked();
        const db::Bookmark current = tblFTerminarz.bookmark();
        const QList<db::Bookmark> marked = grdBrowse->markedRows();
        grdBrowse->clearMarks();
        {
            // Declared before the transaction, so the controls come back only after the
            // transaction has ended. The deletions are committed together, after the last one.
            const db::ControlsDisabled quiet(tblFTerminarz);
            db::Transaction transaction(*yd());
            for (const db::Bookmark& row : marked) {
                // A row that no longer exists is skipped instead of breaking off the whole
                // deletion.
                if (tblFTerminarz.bookmarkValid(row)) {
                    tblFTerminarz.gotoBookmark(row);
                    tblFTerminarz.deleteRecord();
                }
            }
            transaction.commit();
        }
        // Returns to the row the user stood on; if it was marked it has just been deleted and
        // there is nothing to return to.
        if (!currentMarked && tblFTerminarz.bookmarkValid(current))
            tblFTerminarz.gotoBookmark(current);
    }
    UpdateButtons();
}

void TfrmBrFTerminarz::btnZamknijClick()
{
    close();
}

void TfrmBrFTerminarz::Zaznaczwszystko1Click()
{
    grdBrowse->markAll();
}

void TfrmBrFTerminarz::Odznaczwszystko1Click()
{
    grdBrowse->clearMarks();
}

void TfrmBrFTerminarz::spbExportClick()
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Eksport do pliku tekstowego");
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("*txt|*.txt");
    // The dialog's own overwrite prompt is switched off because the question is asked below; with
    // both, the user would be asked twice.
    request.overwritePrompt = false;
    const QString name = ExecuteSaveDialog(request);
    if (name.isEmpty())
        return;
    if (QFileInfo::exists(name)
        && AskYesNo(QStringLiteral("Plik ") + name + QStringLiteral(" już istnieje. Czy nadpisać?"))
            != ui::MsgButton::Yes)
        return;
    QList<TermExportRow> rows;
    // Reads by row number, so collecting the rows needs no move of the grid's current row.
    auto value = [this](int row, const char* field) {
        return tblFTerminarz.valueAt(row, tblFTerminarz.fieldByName(QLatin1String(field)).index());
    };
    // Goes through the rows of the range set by applyFilter, so the file follows the chosen kind
    // and dates; marks play no part.
    for (int row = 0; row < tblFTerminarz.rowCount(); ++row)
        rows.append({value(row, "data_termin").toDate(), value(row, "id_osoba").toInt(),
            value(row, "imie").toString(), value(row, "nazwisko").toString(),
            value(row, "pesel").toString(), value(row, "opis_termin").toString()});
    const QString kind = CurrentKind();
    const QString opis
        = tblDTerminarz.lookup(QStringLiteral("id_termin"), {kind}, QStringLiteral("opis_termin"))
              .toString();
    // Stays empty when the date filter is off, which tells TermExportText that no span was
    // applied.
    std::optional<std::pair<QDate, QDate>> range;
    if (cbxFltr->isChecked())
        range = std::pair(dtpOd->date(), dtpDo->date());
    WriteTermExport(name, TermExportText(kind, opis, range, rows));
    ShowInformation(QStringLiteral("Dane zostały wyeksportowane do pliku ") + name);
}

// Gives the report the same conditions as the grid. The dates are passed only when the filter is
// checked, and everything has to be set before Execute.
void TfrmBrFTerminarz::rxsbPrintClick()
{
    TfrmRepTerminarz report;
    if (cbxFltr->isChecked()) {
        report.SetDateFrom(dtpOd->date());
        report.SetDateTo(dtpDo->date());
    }
    report.SetKind(CurrentKind());
    report.Execute();
}
