/*
 * Builds a grid's find dialog and runs its searches. A click on btnOK, or a text change while
 * cbxOnChange is ticked, reaches btnOKClick, which sends lookup fields to searchLookup and others
 * to SearchGrid; btnFindNext goes straight to SearchGrid. The check boxes write into the button's
 * searchOptions_, which matches consults for each comparison. Showing the dialog fills it from the
 * INI file or the button's options, and closing it writes the same keys back.
 */
#include "common/widgets/dlszukaj.h"

#include "common/msgbox.h"
#include "common/widgets/gridsearch.h"
#include "common/widgets/qveditpanel.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/sys/registry.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QFile>
#include <QFrame>
#include <QVBoxLayout>

namespace {

// The options frame spans y = 110 to 198, so 207 shows it whole; with 115 the first check box, at
// 110 + 6 = 116, lies below the edge.
constexpr int heightWithOptions = 207;
constexpr int heightWithoutOptions = 115;

QString tick(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Creates the controls, then connects them, then installs the form hooks. The handlers dereference
// the plain pointer to the button, so the button has to outlive the dialog.
TfrmSzukaj::TfrmSzukaj(TGridSearch* button)
    : button_(button)
{
    setObjectName(QStringLiteral("frmSzukaj"));
    setWindowTitle(QStringLiteral("ZNAJDŹ"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new TQvEditPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    layout->addWidget(pnlMain);

    lblZnajdz = new QLabel(QStringLiteral("Znajdź:"), pnlMain);
    lblZnajdz->setGeometry(8, 10, 60, 17);
    edtSzukaj = new QLineEdit(pnlMain);
    edtSzukaj->setObjectName(QStringLiteral("edtSzukaj"));
    edtSzukaj->setGeometry(8, 28, 200, 22);
    lblZnajdz->setBuddy(edtSzukaj);
    const QString hint = QStringLiteral("Wyszukiwanie [F3 lub Ctrl+S]");
    btnOK = new ui::Button(QStringLiteral("&Znajdź"), pnlMain);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setToolTip(hint);
    btnOK->setGeometry(220, 8, 100, 25);
    btnFindNext = new ui::Button(QStringLiteral("&Następny"), pnlMain);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setToolTip(hint);
    btnFindNext->setGeometry(220, 38, 100, 25);
    btnAnuluj = new ui::Button(QStringLiteral("Z&amknij"), pnlMain, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    btnAnuluj->setToolTip(QStringLiteral("Zamknięcie okna i powrót"));
    btnAnuluj->setGeometry(220, 68, 100, 25);
    cbxOptions = new QCheckBox(QStringLiteral("&Opcje"), pnlMain);
    cbxOptions->setObjectName(QStringLiteral("cbxOptions"));
    cbxOptions->setGeometry(8, 60, 120, 20);

    lblOpcje = new QLabel(QStringLiteral("Opcje:"), pnlMain);
    lblOpcje->setGeometry(8, 92, 60, 17);
    auto* frame = new QFrame(pnlMain);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(8, 110, 312, 88);
    cbxOnChange = new QCheckBox(QStringLiteral("&Szukaj po każdej zmianie"), frame);
    cbxOnChange->setObjectName(QStringLiteral("cbxOnChange"));
    cbxOnChange->setGeometry(8, 6, 290, 22);
    cbxOnChange->setChecked(true);
    cbxCaseInsensitive = new QCheckBox(QStringLiteral("Uwzględniaj &wielkość liter"), frame);
    cbxCaseInsensitive->setObjectName(QStringLiteral("cbxCaseInsensitive"));
    cbxCaseInsensitive->setGeometry(8, 32, 290, 22);
    cbxPartialKey = new QCheckBox(QStringLiteral("Szukaj od &początku pola"), frame);
    cbxPartialKey->setObjectName(QStringLiteral("cbxPartialKey"));
    cbxPartialKey->setGeometry(8, 58, 290, 22);
    cbxPartialKey->setChecked(true);
    setFixedSize(328, heightWithoutOptions);
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { btnFindNextClick(); });
    connect(cbxOptions, &QCheckBox::toggled, this, [this] { cbxOptionsClick(); });
    // filling_ is set while FormShow restores the stored text; without the test that setText would
    // start a search as the dialog opens.
    connect(edtSzukaj, &QLineEdit::textChanged, this, [this] {
        if (!filling_ && cbxOnChange->isChecked())
            btnOKClick();
    });
    connect(cbxOnChange, &QCheckBox::toggled, this,
        [this](bool on) { button_->searchOptions_.soAfterEachChange = on; });
    // The caption asks to respect letter case, the opposite of the option, hence the negation here
    // and in readOptions: ticked stores soCaseInsensitive = false.
    connect(cbxCaseInsensitive, &QCheckBox::toggled, this,
        [this](bool on) { button_->searchOptions_.soCaseInsensitive = !on; });
    connect(cbxPartialKey, &QCheckBox::toggled, this,
        [this](bool on) { button_->searchOptions_.soPartialKey = on; });

    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction&) { FormClose(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    cbxOptionsClick();
}

// Folds or unfolds the options. Folded boxes are also disabled, so the keyboard cannot reach them
// out of sight, but their settings still apply to searches and are still saved.
void TfrmSzukaj::cbxOptionsClick()
{
    const bool on = cbxOptions->isChecked();
    setFixedHeight(on ? heightWithOptions : heightWithoutOptions);
    for (QWidget* w : {static_cast<QWidget*>(cbxOnChange),
             static_cast<QWidget*>(cbxCaseInsensitive), static_cast<QWidget*>(cbxPartialKey)})
        w->setEnabled(on);
}

// Takes the settings from the INI file when storing is active and the file exists, otherwise from
// the button. A box whose state changes here passes it to searchOptions_ through its toggled
// connection, which is how a stored setting reaches matches.
void TfrmSzukaj::readOptions()
{
    TQvStoreOptions& store = button_->StoreOptions();
    if (store.Active() && QFile::exists(store.IniFileName())) {
        sys::Registry ini(store.IniFileName());
        const bool section = ini.openKey(store.IniSection(), false);
        auto text = [&](const char* key) {
            return section ? ini.readString(QLatin1String(key)) : QString();
        };
        auto ticked = [&](const char* key) { return text(key) == QLatin1String("True"); };
        cbxOptions->setChecked(ticked("cbxOptions_Checked"));
        cbxCaseInsensitive->setChecked(ticked("cbxCaseInsensitive_Checked"));
        cbxOnChange->setChecked(ticked("cbxOnChange_Checked"));
        cbxPartialKey->setChecked(ticked("cbxPartialKey_Checked"));
        edtSzukaj->setText(text("edtSzukaj_Text"));
        return;
    }
    const TQvSearchOptions options = button_->SearchOptions();
    cbxOnChange->setChecked(options.soAfterEachChange);
    cbxCaseInsensitive->setChecked(!options.soCaseInsensitive);
    cbxPartialKey->setChecked(options.soPartialKey);
}

void TfrmSzukaj::FormShow()
{
    filling_ = true;
    readOptions();
    // setChecked sends no toggled signal when the state stays the same, so the height is also set
    // here.
    cbxOptionsClick();
    filling_ = false;
}

void TfrmSzukaj::FormActivate()
{
    // Read before the focus moves to the edit, as afterwards it would yield edtSzukaj. FormKeyDown
    // hands it on to HandleFormKeyDown.
    escControl_ = focusWidget();
    edtSzukaj->setFocus();
    edtSzukaj->selectAll();
    ui::DbGrid* grid = button_->Grid();
    ui::GridColumn* column = grid ? grid->selectedColumn() : nullptr;
    setWindowTitle(QStringLiteral("Znajdź po \"%1\".").arg(column ? column->title() : QString()));
}

// Saves the settings under the key names that readOptions reads, so the two lists must change
// together. An INI file that does not exist yet is not created, and nothing is saved then.
void TfrmSzukaj::FormClose()
{
    TQvStoreOptions& store = button_->StoreOptions();
    if (!store.Active() || !QFile::exists(store.IniFileName()))
        return;
    // The dialog closes whatever the save met; the error is shown.
    try {
        sys::Registry ini(store.IniFileName());
        ini.openKey(store.IniSection(), true);
        ini.writeStrings({
            {QStringLiteral("cbxOptions_Checked"), tick(cbxOptions->isChecked())},
            {QStringLiteral("cbxCaseInsensitive_Checked"), tick(cbxCaseInsensitive->isChecked())},
            {QStringLiteral("cbxOnChange_Checked"), tick(cbxOnChange->isChecked())},
            {QStringLiteral("cbxPartialKey_Checked"), tick(cbxPartialKey->isChecked())},
            {QStringLiteral("edtSzukaj_Text"), edtSzukaj->text()},
        });
    } catch (const std::exception&) {
        ui::handleException(std::current_exception());
    }
}

// F3 acts as a click on btnFindNext, which does nothing while that button is disabled; setting key
// to 0 marks it as handled.
void TfrmSzukaj::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F3) {
        key = 0;
        btnFindNext->click();
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

void TfrmSzukaj::btnOKClick()
{
    setModalResult(ui::ModalResult::None);
    ui::DbGrid* grid = button_->Grid();
    db::Field* field = grid ? grid->selectedField() : nullptr;
    if (field && field->kind() == db::FieldKind::Lookup) {
        searchLookup();
        return;
    }
    // The edit's textChanged and the restart in SearchGrid call this method without a click, so a
    // disabled button has to be checked for here.
    if (!edtSzukaj->text().isEmpty() && btnOK->isEnabled())
        SearchGrid(false);
}

void TfrmSzukaj::btnFindNextClick()
{
    if (!edtSzukaj->text().isEmpty())
        SearchGrid(true);
}

// Finds the text among the lookup dataset's shown values, then the grid's
// row that refers to that lookup row. The grid moves only on a match.
void TfrmSzukaj::searchLookup()
{
    db::Field* field = button_->Grid()->selectedField();
    const db::FieldDef& def = field->def();
    db::Dataset* lookup = def.lookupDataset;
    if (!lookup)
        return;
    try {
        if (!lookup->isActive())
            lookup->open();
        const db::LocateOptions options
            = db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey;
        if (!lookup->locate(def.lookupResultField, edtSzukaj->text(), options))
            return;
        QVariantList keys;
        // The key list may name several fields: "A; B" gives the values of A and B, in that order,
        // to be matched with def.keyFields.
        for (const QString& name : def.lookupKeyFields.split(u';', Qt::SkipEmptyParts))
            keys.append(lookup->fieldByName(name.trimmed()).value());
        field->dataset().locate(def.keyFields, keys, options);
    } catch (const std::exception&) {
        // A failed look-up leaves the grid where it was; the user may type on.
    }
}

// With soPartialKey the field text must begin with the typed text, otherwise it may contain it
// anywhere. Typed "ko", ignoring case, takes "Kowal", as left(2) gives "Ko" and both sides become
// "KO"; "Makowa" matches only without soPartialKey. An empty typed text would match each record,
// so the click handlers stop it before SearchGrid.
bool TfrmSzukaj::matches(const QString& fieldText, const QString& typed) const
{
    const TQvSearchOptions& o = button_->SearchOptions();
    if (o.soPartialKey) {
        const QString head = fieldText.left(typed.size());
        return o.soCaseInsensitive ? head.toUpper() == typed.toUpper() : head == typed;
    }
    return o.soCaseInsensitive ? fieldText.toUpper().contains(typed.toUpper())
                               : fieldText.contains(typed);
}

// Walks the grid's dataset until matches accepts a record and leaves it there. With no match, or
// after an exception, it goes back to the starting record if the bookmark is still valid. Controls
// stay disabled during the walk and are enabled again before OnFound, OnEOF or the question runs.
void TfrmSzukaj::SearchGrid(bool fromNext)
{
    ui::DbGrid* grid = button_->Grid();
    db::Field* field = grid ? grid->selectedField() : nullptr;
    db::Dataset* ds = grid ? grid->dataset() : nullptr;
    if (!field || !ds || !ds->isActive())
        return;
    const QString typed = edtSzukaj->text();
    bool found = false;
    bool startAgain = false;
    {
        ui::WaitCursor wait;
        ds->disableControls();
        const db::Bookmark start = ds->bookmark();
        try {
            // Stepping on first keeps a repeated search from finding the current match again.
            if (fromNext)
                ds->next();
            else
                ds->first();
            // next() at the last row sets eof and stays on the row already tested.
            bool end = fromNext ? ds->eof() : ds->isEmpty();
            while (!end) {
                // When onGetText is set, the search compares the text it returns, not the field's
                // own.
                const QString text
                    = field->onGetText ? field->onGetText(*field, false) : field->asString();
                if (matches(text, typed)) {
                    found = true;
                    break;
                }
                ds->next();
                end = ds->eof();
            }
            if (!found && start.isValid() && ds->bookmarkValid(start))
                ds->gotoBookmark(start);
        } catch (const std::exception&) {
            // The search stops quietly where it began.
            if (start.isValid() && ds->bookmarkValid(start))
                ds->gotoBookmark(start);
            found = false;
        }
        ds->enableControls();
    }
    if (found) {
        if (button_->OnFound)
            button_->OnFound(*button_);
        return;
    }
    // The question belongs to btnFindNext; a search from the first record goes to OnEOF, as does
    // btnFindNext when DefaultEOFQuestion is off. The restart goes through btnOKClick, which does
    // not pass fromNext = true, so the question is not asked twice in a row.
    if (button_->DefaultEOFQuestion() && fromNext)
        startAgain
            = AskYesNo(QStringLiteral("Czy szukać od początku zbioru?")) == ui::MsgButton::Yes;
    else if (button_->OnEOF)
        button_->OnEOF(*button_, startAgain);
    if (startAgain)
        btnOKClick();
}
