/*
 * Edits one civil-law contract and its bills in a modal dialog. PrepareAdd or PrepareEdit opens
 * the contract dataset first, then FormActivate fills the controls that are not bound to a field:
 * the type box and the option boxes. Their values go back through storeType and StoreOpcjeZlec,
 * which btnOKClick runs before it posts, while bound controls work through dsZlecenie. Bills use
 * two datasets: bills_ follows the current contract and feeds the grid, billsEdit_ is handed to
 * the bill editor and used for deletion. The total kept by CalcBillsSum decides the value check
 * and whether another bill may be added.
 */
#include "contracts/editzlec.h"

#include "common/firmoptions.h"
#include "common/forms/tytuub.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/focuswatch.h"
#include "common/workingmonth.h"
#include "contracts/billinfo.h"
#include "contracts/edrach.h"
#include "contracts/sltresciumow.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/funduszpracy.h"
#include "data/reopen.h"
#include "hr/findperson.h"
#include "hr/opcje.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/numericedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Points to the editor built last. The destructor clears it only if it still points to the
// instance being destroyed, so an older editor cannot wipe out a newer one's entry.
TfrmEditZlec* frmEditZlec = nullptr;

using sys::Currency;

namespace {

// Counted as QString::size() counts, in UTF-16 units, so a character outside the basic plane takes
// two.
constexpr int TextUmowyMaxLength = 500;

// Returns the control with its own type, so that creating, naming and binding it fit into one
// assignment.
template <class W> W* bound(W* control, const char* name, db::DataSource* source, const char* field)
{
    control->setObjectName(QLatin1String(name));
    control->setDataSource(source);
    control->setDataField(QLatin1String(field));
    return control;
}

} // namespace

TfrmEditZlec::TfrmEditZlec(QWidget* owner)
    : ui::Form(owner)
    , focus_(new FocusWatch(this))
{
    setObjectName(QStringLiteral("frmEditZlec"));
    setWindowTitle(QStringLiteral("Edycja danych umowy zlecenia i o dzieło"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);
    setEnterMovesFocus(true);

    // Creation: the types of the working year and the datasets of bkZlecenia.
    TypeYear = A_Rok;
    // The form does not own these datasets; it borrows them and must leave them usable. The matrix
    // is filled by the call before its entries are read. The cast gives null when entry 4 is not a
    // table, and the check below then stops construction before any control is bound.
    contract_ = DmPrcGetEditSrc();
    DmPrcGetDataSetMatrix();
    bills_ = dynamic_cast<db::TableDataset*>(DataSetMatrix[4]);
    billsEdit_ = DataSetMatrix[5];
    if (!contract_ || !bills_ || !billsEdit_)
        RaiseError(QStringLiteral("Brak zbiorów danych umów zleceń."));
    dsZlecenie = new db::DataSource(contract_, this);
    dsRachunki = new db::DataSource(bills_, this);
    // The bills are closed while the index and the master link are set. With the link on Id,
    // opening bills_ later shows the bills of the contract that dsZlecenie stands on, so the
    // contract has to be positioned first.
    bills_->close();
    bills_->setIndexName(QStringLiteral("idxIdUmowy"));
    bills_->setMasterSource(dsZlecenie);
    bills_->setMasterFields(QStringLiteral("Id"));

    auto* page = new QVBoxLayout(this);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    page->addWidget(lblCaption);
    pgcZlecenie = new QTabWidget(this);
    page->addWidget(pgcZlecenie);

    // ---- "&Umowa" ----
    tsUmowa = new QWidget;
    pgcZlecenie->addTab(tsUmowa, QStringLiteral("&Umowa"));
    auto* grid = new QGridLayout(tsUmowa);
    int row = 0;
    // Puts a caption in column 0 and its field in column 1, then moves to the next row. A field
    // with span 2 also covers column 2; span 1 leaves that column free for a button.
    auto addRow = [&](const QString& caption, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(caption, tsUmowa), row, 0);
        grid->addWidget(field, row++, 1, 1, span);
    };
    edtNumerUmowy = bound(new ui::DbEdit(tsUmowa), "edtNumerUmowy", dsZlecenie, "NumerUmowy");
    addRow(QStringLiteral("Numer umowy :"), edtNumerUmowy);
    edtNazwaUmowy = bound(new ui::DbEdit(tsUmowa), "edtNazwaUmowy", dsZlecenie, "NazwaUmowy");
    addRow(QStringLiteral("Nazwa umowy :"), edtNazwaUmowy, 2);
    edtDataWystawienia = bound(
        new ui::DbDateEdit(tsUmowa), "edtDataWystawienia", dsZlecenie, "DataWystawieniaUmowy");
    addRow(QStringLiteral("Data zawarcia umowy :"), edtDataWystawienia);
    edtDataOd = bound(new ui::DbDateEdit(tsUmowa), "edtDataOd", dsZlecenie, "DataOd");
    addRow(QStringLiteral("Data rozpoczęcia umowy :"), edtDataOd);
    edtDataDo = bound(new ui::DbDateEdit(tsUmowa), "edtDataDo", dsZlecenie, "DataDo");
    addRow(QStringLiteral("Data zakończenia umowy :"), edtDataDo);
    cbTypUmowy = new QComboBox(tsUmowa);
    cbTypUmowy->setObjectName(QStringLiteral("cbTypUmowy"));
    cbTypUmowy->setEditable(true);
    addRow(QStringLiteral("Typ umowy :"), cbTypUmowy);
    lblPitText = new QLabel(tsUmowa);
    lblPitText->setObjectName(QStringLiteral("lblPitText"));
    grid->addWidget(lblPitText, row++, 1, 1, 2);
    edtPrzychod = bound(new ui::DbNumericEdit(tsUmowa), "edtPrzychod", dsZlecenie, "Przychod");
    addRow(QStringLiteral("Wartość umowy :"), edtPrzychod);
    cbxCykliczny = new QCheckBox(QStringLiteral("Rachunek cykliczny"), tsUmowa);
    cbxCykliczny->setObjectName(QStringLiteral("cbxCykliczny"));
    grid->addWidget(cbxCykliczny, row, 0);
    lblCyklikaRachunku = new QLabel(QStringLiteral("Kwota rach. :"), tsUmowa);
    grid->addWidget(lblCyklikaRachunku, row, 1);
    edtCyklikaRachunku = bound(
        new ui::DbNumericEdit(tsUmowa), "edtCyklikaRachunku", dsZlecenie, "CyklikaRachunku");
    grid->addWidget(edtCyklikaRachunku, row++, 2);
    edtKodTytulu = bound(new ui::DbEdit(tsUmowa), "edtKodTytulu", dsZlecenie, "KodTyTuluUbezp");
    addRow(QStringLiteral("Kod tytułu ubezpieczenia :"), edtKodTytulu);
    btnKodTytulu = new QPushButton(QStringLiteral("..."), tsUmowa);
    btnKodTytulu->setObjectName(QStringLiteral("btnKodTytulu"));
    btnKodTytulu->setFocusPolicy(Qt::NoFocus);
    // addRow has already advanced the counter, so row - 1 is the row of the field just added. The
    // button takes no focus, which lets the cursor stay in the edit when it is clicked.
    grid->addWidget(btnKodTytulu, row - 1, 2, Qt::AlignLeft);
    ui::on(btnKodTytulu, &QPushButton::clicked, this, &TfrmEditZlec::btnKodTytuluClick);
    edtReprezentA = bound(new ui::DbEdit(tsUmowa), "edtReprezentA", dsZlecenie, "ReprezentA");
    addRow(QStringLiteral("Reprezentowanym przez (a) :"), edtReprezentA, 2);
    edtReprezentB = bound(new ui::DbEdit(tsUmowa), "edtReprezentB", dsZlecenie, "ReprezentB");
    addRow(QStringLiteral("Reprezentowanym przez (b) :"), edtReprezentB, 2);
    memTextUmowy = bound(new ui::DbMemo(tsUmowa), "memTextUmowy", dsZlecenie, "TextUmowy");
    addRow(QStringLiteral("Treść umowy :"), memTextUmowy, 1);
    btnTrescUmowy = new QPushButton(QStringLiteral("..."), tsUmowa);
    btnTrescUmowy->setObjectName(QStringLiteral("btnTrescUmowy"));
    btnTrescUmowy->setToolTip(QStringLiteral("Wybór treści Umowy-Zlecenia"));
    grid->addWidget(btnTrescUmowy, row - 1, 2, Qt::AlignTop);
    ui::on(btnTrescUmowy, &QPushButton::clicked, this, &TfrmEditZlec::btnTrescUmowyClick);

    auto* zus = new QGroupBox(tsUmowa);
    auto* zusGrid = new QGridLayout(zus);
    const char* const registration[3] = {"Bez dok. zgłoszeń.", "ZUA", "ZZA"};
    const char* const settlement[4]
        = {"Bez dok. rozlicz.", "RCA / RNA", "RZA", "Łącz RNA/RCA z dok. etatowymi "};
    // Radio buttons exclude each other within one parent. The two separate boxes let one
    // registration choice and one settlement choice be set at the same time.
    auto* registrationBox = new QGroupBox(zus);
    auto* registrationLayout = new QVBoxLayout(registrationBox);
    for (int i = 0; i < 3; ++i) {
        rbZgloszenie[i] = new QRadioButton(QString::fromUtf8(registration[i]), registrationBox);
        rbZgloszenie[i]->setObjectName(QStringLiteral("rbZgloszenie%1").arg(i + 1));
        registrationLayout->addWidget(rbZgloszenie[i]);
    }
    cbxZWUA = new QCheckBox(QStringLiteral("ZWUA"), zus);
    cbxZWUA->setObjectName(QStringLiteral("cbxZWUA"));
    auto* settlementBox = new QGroupBox(zus);
    auto* settlementLayout = new QVBoxLayout(settlementBox);
    for (int i = 0; i < 4; ++i) {
        rbRozliczenie[i] = new QRadioButton(QString::fromUtf8(settlement[i]), settlementBox);
        // The number in the name is the position in the options text: 1 to 3 for registration, 5
        // to 8 for settlement, with 4 left to ZWUA.
        rbRozliczenie[i]->setObjectName(QStringLiteral("rbRozliczenie%1").arg(i + 5));
        settlementLayout->addWidget(rbRozliczenie[i]);
    }
    // Hidden but still loaded and stored with the others, so a contract that has position 8 set
    // does not lose it by being opened and saved.
    rbRozliczenie[3]->hide();
    cbxFEP = new QCheckBox(QStringLiteral("Praca w warunkach szczególnych, naliczaj FEP"), zus);
    cbxFEP->setObjectName(QStringLiteral("cbxFEP"));
    zusGrid->addWidget(registrationBox, 0, 0);
    zusGrid->addWidget(cbxZWUA, 1, 0);
    zusGrid->addWidget(settlementBox, 0, 1);
    zusGrid->addWidget(cbxFEP, 1, 1);
    grid->addWidget(zus, row++, 0, 1, 3);
    btnWybierz = new QPushButton(QStringLiteral("&Wybierz"), tsUmowa);
    btnWybierz->setObjectName(QStringLiteral("btnWybierz"));
    // Row 0 is the contract number, whose field leaves column 2 free.
    grid->addWidget(btnWybierz, 0, 2);

    // ---- "&Rachunki" ----
    tsRachunki = new QWidget;
    pgcZlecenie->addTab(tsRachunki, QStringLiteral("&Rachunki"));
    auto* billsPage = new QVBoxLayout(tsRachunki);
    grdRachunki = new ui::DbGrid(tsRachunki);
    grdRachunki->setObjectName(QStringLiteral("grdRachunki"));
    grdRachunki->setDataSource(dsRachunki);
    grdRachunki->setMultiSelect(true);
    grdRachunki->setReadOnly(true);
    grdRachunki->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const std::pair<const char*, const char*> columns[]
        = {{"NumerRachunkuUser", "NR RACH."}, {"DataRachunku", "DATA RACH."},
            {"Przychod", "PRZYCHÓD"}, {"Koszty", "KOSZTY"}, {"Dochod", "DOCHÓD"},
            {"Podatek", "PODATEK"}, {"Netto", "NETTO"}, {"Potracenie", "POTRĄCENIA"},
            {"ZUS", "KWOTA ZUS"}, {"Przelew", "PRZELEW"}, {"Wyplata", "WYPŁATA"}};
    for (const auto& [field, title] : columns)
        grdRachunki->addColumn(QLatin1String(field), QString::fromUtf8(title));
    auto* billsRow = new QHBoxLayout;
    billsRow->addWidget(grdRachunki, 1);
    pnlInfoRachunek = BillInfoPanel(QStringLiteral("INFORMACJE O RACHUNKU"), dsRachunki,
        {{"Nr rachunku :", "NumerRachunkuUser"}, {"Data :", "DataRachunku"},
            {"Przychód :", "Przychod"}, {"Koszty :", "Koszty"}, {"Dochód :", "Dochod"},
            {"Podatek :", "Podatek"}, {"Składki ZUS :", "SumaZUS"}, {"Netto :", "Netto"},
            {"Przelew :", "Przelew"}, {"Wypłata :", "Wyplata"}},
        tsRachunki);
    pnlInfoRachunek->setObjectName(QStringLiteral("pnlInfoRachunek"));
    billsRow->addWidget(pnlInfoRachunek);
    billsPage->addLayout(billsRow);
    lblRachunek = new QLabel(tsRachunki);
    lblRachunek->setObjectName(QStringLiteral("lblRachunek"));
    lblSumaRachunkow = new QLabel(tsRachunki);
    lblSumaRachunkow->setObjectName(QStringLiteral("lblSumaRachunkow"));
    auto* info = new QHBoxLayout;
    info->addWidget(lblRachunek);
    info->addStretch();
    info->addWidget(new QLabel(QStringLiteral("Suma rachunków :"), tsRachunki));
    info->addWidget(lblSumaRachunkow);
    billsPage->addLayout(info);
    auto* billButtons = new QHBoxLayout;
    btnDodaj = new QPushButton(QStringLiteral("&Dodaj"), tsRachunki);
    btnDodaj->setObjectName(QStringLiteral("btnDodaj"));
    btnEdycja = new QPushButton(QStringLiteral("&Edycja"), tsRachunki);
    btnEdycja->setObjectName(QStringLiteral("btnEdycja"));
    btnUsun = new QPushButton(QStringLiteral("&Usuń"), tsRachunki);
    btnUsun->setObjectName(QStringLiteral("btnUsun"));
    for (QPushButton* button : {btnDodaj, btnEdycja, btnUsun})
        billButtons->addWidget(button);
    billsPage->addLayout(billButtons);
    pmRachunki = new QMenu(grdRachunki);
    pmRachunki->setObjectName(QStringLiteral("pmRachunki"));
    mnuEdycja = ui::addMenuItem(pmRachunki, "mnuEdycja", QStringLiteral("&Edycja"));
    mnuDodaj = ui::addMenuItem(pmRachunki, "mnuDodaj", QStringLiteral("&Dodaj"));
    mnuUsun = ui::addMenuItem(pmRachunki, "mnuUsun", QStringLiteral("&Usuń"));
    pmRachunki->addSeparator();
    QMenu* selection = pmRachunki->addMenu(QStringLiteral("Selekcja"));
    mnuZaznaczWszystko = ui::addMenuItem(selection, "mnuZaznaczWszystko",
        QStringLiteral("Zaznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuOdznaczWszystko = ui::addMenuItem(selection, "mnuOdznaczWszystko",
        QStringLiteral("Odznacz wszystko"), QKeySequence(Qt::CTRL | Qt::Key_O));
    grdRachunki->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* bottom = new QHBoxLayout;
    btnDalej = new QPushButton(QStringLiteral("Dalej"), this);
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnOK = new QPushButton(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    bottom->addWidget(btnDalej);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnAnuluj);
    page->addLayout(bottom);
    setCancelButton(btnAnuluj);

    fillTypes();
    pgcZlecenie->setCurrentWidget(tsUmowa);

    ui::on(cbTypUmowy, &QComboBox::currentTextChanged, this, &TfrmEditZlec::cbTypUmowyChange);
    // Both amount fields share one pair of handlers, and these work on Przychod. Leaving the
    // recurring amount therefore checks the contract value again, not the amount just typed.
    focus_->watch(
        edtPrzychod, [this] { PrzychodEnter(); }, [this] { PrzychodExit(); });
    focus_->watch(
        edtCyklikaRachunku, [this] { PrzychodEnter(); }, [this] { PrzychodExit(); });
    ui::on(cbxCykliczny, &QCheckBox::clicked, this, &TfrmEditZlec::cbxCyklicznyClick);
    focus_->watch(cbxCykliczny, {}, [this] { cbxCyklicznyExit(); });
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmEditZlec::btnWybierzClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditZlec::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditZlec::btnAnulujClick);
    ui::on(btnDalej, &QPushButton::clicked, this, &TfrmEditZlec::btnDalejClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmEditZlec::btnDodajClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmEditZlec::btnEdycjaClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmEditZlec::btnUsunClick);
    ui::on(mnuEdycja, &QAction::triggered, this, &TfrmEditZlec::btnEdycjaClick);
    ui::on(mnuDodaj, &QAction::triggered, this, &TfrmEditZlec::btnDodajClick);
    ui::on(mnuUsun, &QAction::triggered, this, &TfrmEditZlec::btnUsunClick);
    QObject::connect(
        mnuZaznaczWszystko, &QAction::triggered, this, [this] { grdRachunki->markAll(); });
    QObject::connect(
        mnuOdznaczWszystko, &QAction::triggered, this, [this] { grdRachunki->clearMarks(); });
    ui::on(pmRachunki, &QMenu::aboutToShow, this, &TfrmEditZlec::pmRachunkiPopup);
    // For a scroll area Qt reports the position relative to the viewport, not to the widget's
    // frame, hence the mapping through viewport().
    QObject::connect(grdRachunki, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmRachunki->popup(grdRachunki->viewport()->mapToGlobal(at)); });
    grdRachunki->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { grdRachunkiKeyDown(key, shift); };
    grdRachunki->onDblClick = ui::guarded([this] { grdRachunkiDblClick(); });
    // Cuts a longer text to the limit. setPlainText raises textChanged once more: 503 characters
    // become 500, and the second call finds 500 > 500 false and stops.
    QObject::connect(memTextUmowy, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memTextUmowy->toPlainText();
        if (text.size() > TextUmowyMaxLength)
            memTextUmowy->setPlainText(text.left(TextUmowyMaxLength));
    });
    // Refreshes the bill number label and the buttons when the bills' source reports a change, so
    // they follow the grid's current row.
    ui::connectGuarded(dsRachunki, &db::DataSource::dataChanged, this,
        [this](db::Field*) { UpdateBillButtons(); });
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    frmEditZlec = this;
    resize(660, 780);
}

// The bills dataset outlives the form, but its master source dsZlecenie is a child of the form.
// The link has to be taken off here, or the dataset would keep a pointer to a destroyed object.
TfrmEditZlec::~TfrmEditZlec()
{
    if (frmEditZlec == this)
        frmEditZlec = nullptr;
    bills_->close();
    bills_->setMasterSource(nullptr);
}

bool TfrmEditZlec::editing() const
{
    return contract_->isEditing();
}

// Clearing and filling the box changes its current text. Without the blocker that would reach
// cbTypUmowyChange, and storeType would write a type nobody chose into the contract.
void TfrmEditZlec::fillTypes()
{
    const QSignalBlocker quiet(cbTypUmowy);
    cbTypUmowy->clear();
    cbTypUmowy->addItems(types_.ComboItems(TypeYear));
}

// Changes only the label and the hints; writing the type to the contract is left to storeType.
void TfrmEditZlec::showType(const TTypZlecenia& type)
{
    cbTypUmowy->setToolTip(TypHint(type));
    lblPitText->setText(type.PitText);
    lblPitText->setToolTip(TypHint(type));
}

// Starts a new contract in insert state with its default values. No contractor is asked for yet:
// pickOnActivate_ leaves that to the first FormActivate, when the dialog is on screen. The append
// must come before the defaults, which go into the new row, and before the bills are opened on it.
void TfrmEditZlec::PrepareAdd()
{
    BrowseKind = bkUnKnow;
    if (!contract_->isActive())
        contract_->open();
    contract_->append();
    auto set = [this](const char* name, const QVariant& value) {
        contract_->fieldByName(QLatin1String(name)).setValue(value);
    };
    // A contract runs a month from today; when the clock lies outside the
    // working month it covers that month, so that the contract is accepted
    // and its bill, dated on its last day, falls into the month.
    const QDate start = TodayInWorkingMonth();
    set("Dzial", A_Dzial);
    set("Miesiac", A_Miesiac);
    set("Rok", A_Rok);
    set("DataOd", start);
    set("DataDo", start == sys::today() ? NewContractEnd(start) : start.addMonths(1).addDays(-1));
    set("TextUmowy", QStringLiteral(" "));
    set("ManyRach", true);
    set("ReprezentA", CurrentFirmOptions.edtUZPersonA);
    set("ReprezentB", CurrentFirmOptions.edtUZPersonB);
    btnWybierz->show();
    pickOnActivate_ = true;
    bills_->open();
}

// Closing and opening again reads the table afresh before the search. When the id is gone, the
// dataset is left closed and false is returned; otherwise the contract is in edit state and its
// bills are open.
bool TfrmEditZlec::PrepareEdit(int id)
{
    contract_->close();
    contract_->open();
    if (!contract_->locate(QStringLiteral("Id"), id)) {
        contract_->close();
        return false;
    }
    contract_->edit();
    bills_->open();
    return true;
}

ui::ModalResult TfrmEditZlec::ShowAdd()
{
    PrepareAdd();
    return showModal();
}

// A contract that no longer exists ends like a cancelled dialog, without the window being shown.
ui::ModalResult TfrmEditZlec::ShowEdit(int id)
{
    if (!PrepareEdit(id))
        return ui::ModalResult::Cancel;
    return showModal();
}

ui::ModalResult TfrmEditZlec::ShowView(int id)
{
    if (!PrepareEdit(id))
        return ui::ModalResult::Cancel;
    btnOK->setEnabled(false);
    return showModal();
}

// Brings the controls without a field binding into line with the current contract. It can run more
// than once, as the window becomes active again after another one closes, so steps meant for the
// first time need a flag. It does nothing once the contract dataset is closed.
void TfrmEditZlec::FormActivate()
{
    if (!contract_->isActive())
        return;
    if (contract_->state() == db::DatasetState::Insert) {
        // The flag is cleared before the picker opens. The picker takes the activation away and
        // gives it back, and a flag still set at that moment would open a second picker.
        if (std::exchange(pickOnActivate_, false))
            ChooseContractor();
    } else {
        btnWybierz->hide();
    }
    // The offered types depend on the year, so the list is rebuilt when the working year has
    // changed since it was filled.
    if (A_Rok != TypeYear) {
        TypeYear = A_Rok;
        fillTypes();
    }
    const int code = contract_->fieldByName(QStringLiteral("TypUmowy")).asInteger();
    const TTypZlecenia* type = types_.FindByCode(code);
    if (!type)
        RaiseError(QStringLiteral("Nieznany typ zlecenia: %1").arg(code));
    {
        // Showing the stored type is not a choice by the user, so the change signal is held back.
        // A type known by its code but not in this year's list gives index -1, and the box is left
        // empty.
        const QSignalBlocker quiet(cbTypUmowy);
        cbTypUmowy->setCurrentIndex(cbTypUmowy->findText(type->Name));
        if (cbTypUmowy->currentIndex() < 0)
            cbTypUmowy->setEditText(QString());
    }
    showType(*type);
    LoadOpcjeZlec();
    // The total comes first, because the button state below is decided by comparing it with the
    // contract value.
    CalcBillsSum();
    UpdateBillButtons();
    if (edtNumerUmowy->isEnabled() && edtNumerUmowy->isVisible())
        edtNumerUmowy->setFocus();
}

// Writes the code of the type named in the box. The dataset is put into edit state first, since a
// field cannot be set in a row that is only being browsed. An unknown name raises an error before
// the field is touched, so the former code stays.
void TfrmEditZlec::storeType()
{
    if (!editing())
        contract_->edit();
    const QString text = cbTypUmowy->currentText();
    const TTypZlecenia* type = types_.FindByName(text);
    if (!type)
        RaiseError(QStringLiteral("Nieznany typ zlecenia: %1").arg(text));
    contract_->fieldByName(QStringLiteral("TypUmowy")).setAsInteger(type->Code);
    showType(*type);
}

void TfrmEditZlec::cbTypUmowyChange()
{
    storeType();
}

// Spreads the options text over the boxes, position by position, counting from 1. A text shorter
// than OptionsLength, as in a new contract, counts as not set and is replaced by a blank one.
void TfrmEditZlec::LoadOpcjeZlec()
{
    db::Field& field = contract_->fieldByName(QStringLiteral("OpcjeZlec"));
    const QString stored = field.asString();
    if (stored.size() >= OptionsLength) {
        OpcjeText = stored;
    } else {
        if (!editing())
            contract_->edit();
        field.setAsString(BlankOptions());
        OpcjeText = BlankOptions();
        // The defaults, no registration and no settlement documents, go only into OpcjeText and
        // from there to the boxes. The field itself stays blank until StoreOpcjeZlec writes it.
        SetOption(OpcjeText, 1, true);
        SetOption(OpcjeText, 5, true);
    }
    for (int i = 0; i < 3; ++i)
        rbZgloszenie[i]->setChecked(OptionSet(OpcjeText, i + 1));
    cbxZWUA->setChecked(OptionSet(OpcjeText, 4));
    for (int i = 0; i < 4; ++i)
        rbRozliczenie[i]->setChecked(OptionSet(OpcjeText, i + 5));
    cbxFEP->setChecked(OptionSet(OpcjeText, coFep));
    cbxCykliczny->setChecked(OptionSet(OpcjeText, coCykliczny));
    lblCyklikaRachunku->setVisible(cbxCykliczny->isChecked());
    edtCyklikaRachunku->setVisible(cbxCykliczny->isChecked());
}

// The reverse of LoadOpcjeZlec: gathers the boxes into OpcjeText and writes the text to the field.
// It leaves the dataset in edit state and does not post, so the caller decides when the row is
// saved.
void TfrmEditZlec::StoreOpcjeZlec()
{
    if (OpcjeText.size() < OptionsLength)
        OpcjeText = BlankOptions();
    for (int i = 0; i < 3; ++i)
        SetOption(OpcjeText, i + 1, rbZgloszenie[i]->isChecked());
    SetOption(OpcjeText, 4, cbxZWUA->isChecked());
    for (int i = 0; i < 4; ++i)
        SetOption(OpcjeText, i + 5, rbRozliczenie[i]->isChecked());
    SetOption(OpcjeText, coCykliczny, cbxCykliczny->isChecked());
    SetOption(OpcjeText, coFep, cbxFEP->isChecked());
    // Positions set outside the editor (21 by the picker and the bills) are kept.
    const QString stored = contract_->fieldByName(QStringLiteral("OpcjeZlec")).asString();
    SetOption(OpcjeText, coPrzelew, OptionSet(stored, coPrzelew));
    if (!editing())
        contract_->edit();
    contract_->fieldByName(QStringLiteral("OpcjeZlec")).setAsString(OpcjeText);
}

// Remembers the value on entry, so that PrzychodExit can put it back if the new one is refused.
void TfrmEditZlec::PrzychodEnter()
{
    SavedPrzychod = contract_->fieldByName(QStringLiteral("Przychod")).asCurrency();
}

// Checks the contract value against the total of its bills as CalcBillsSum last left it. No
// message means the value is accepted; otherwise the user is told and the value from before the
// edit returns.
void TfrmEditZlec::PrzychodExit()
{
    db::Field& value = contract_->fieldByName(QStringLiteral("Przychod"));
    if (const std::optional<QString> message
        = ContractValueCheck(value.asFloat(), billsSum_.toDouble())) {
        ShowInformation(*message);
        value.setAsCurrency(SavedPrzychod);
    }
}

void TfrmEditZlec::cbxCyklicznyClick()
{
    lblCyklikaRachunku->setVisible(cbxCykliczny->isChecked());
    edtCyklikaRachunku->setVisible(cbxCykliczny->isChecked());
}

// A recurring bill lifts the limit on adding bills, so the buttons are set again once the choice
// is stored.
void TfrmEditZlec::cbxCyklicznyExit()
{
    StoreOpcjeZlec();
    UpdateBillButtons();
}

void TfrmEditZlec::btnWybierzClick()
{
    ChooseContractor();
    update();
}

// False means that the user chose nobody or that the chosen person could not be applied.
bool TfrmEditZlec::ChooseContractor()
{
    const std::optional<int> person = TfrmFindPerson::ChooseForZlecenie();
    return person && ApplyPerson(*person);
}

// Copies the chosen person into the contract. The person is looked up first in a read-only table
// opened for this call alone, so an unknown id returns false with the contract unchanged. The
// helper `person` reads from the row found there, and `set` writes to the contract.
bool TfrmEditZlec::ApplyPerson(int personId)
{
    if (!contract_)
        return false;
    db::TableDataset employee(QStringLiteral("tblPerson"));
    employee.setSession(db::Session::find(QStringLiteral("YD")));
    employee.setTableName(QStringLiteral("f0003Y&D.DB"));
    employee.setReadOnly(true);
    ReopenOnFolder(employee, FirmDbPath);
    if (!employee.locate(QStringLiteral("Id"), personId))
        return false;
    db::Dataset& contract = *contract_;
    auto person = [&employee](const char* name) -> db::Field& {
        return employee.fieldByName(QLatin1String(name));
    };
    auto set = [&](const char* name, const QVariant& value) {
        contract.fieldByName(QLatin1String(name)).setValue(value);
    };
    // Taken before anything is written, because it decides two later steps: what is preset for a
    // new contract, and whether the row is posted at the end.
    const bool inserting = contract.state() == db::DatasetState::Insert;
    if (!contract.isEditing())
        contract.edit();
    set("Pracownik", person("Id").value());
    set("ImieNazwisko",
        person("Nazwisko").asString() + QLatin1Char(' ') + person("ImiePierwsze").asString());
    // Only a new contract takes the insurance code from the person. An existing one keeps the code
    // it has, which may have been changed by hand.
    if (inserting) {
        set("KodTyTuluUbezp", person("KodTytuluUbezpiecz").value());
        if (DM1) {
            db::TableDataset& years = *DM1->tblKosztyByPerson;
            ReopenOnFolder(years, FirmDbPath);
            // Looks for the person's rate set in the working year. It is kept for btnDodajClick,
            // which presets a new bill's rates from it; without an entry the former value stays.
            const QVariant zus = years.lookup(QStringLiteral("ID_Pracownika;Rok"),
                {person("Id").value(), A_Rok}, QStringLiteral("ID_ZUS"));
            if (!zus.isNull())
                ZusRateSetId = zus.toInt();
        }
    }
    set("Dzial", person("Dzial").value());
    // These two calls give the field a text of full length that holds the state of the boxes. The
    // two positions taken from the person are written afterwards, since StoreOpcjeZlec sets the
    // FEP position from its box and would overwrite an earlier value.
    LoadOpcjeZlec();
    StoreOpcjeZlec();
    db::Field& optionsField = contract.fieldByName(QStringLiteral("OpcjeZlec"));
    QString options = optionsField.asString();
    SetOption(options, coPrzelew, person("PrzelewPrzekaz").asBoolean());
    SetOption(options, coFep, !person("KodPracy").isNull() && person("KodPracy").asInteger() > 0);
    optionsField.setAsString(options);
    // A changed contractor is saved at once in an existing contract. A new one stays in insert
    // state, to be posted by btnOKClick or with its first bill.
    if (!inserting)
        contract.post();
    lblCaption->setText(person("ImiePierwsze").asString() + QLatin1Char(' ')
        + person("ImieDrugie").asString() + QLatin1Char(' ') + person("Nazwisko").asString());
    return true;
}

// Checks, saves and closes the dialog. LocateId is reset first, so a refused save leaves no
// contract to go to. A refusal keeps the dialog open with everything typed so far.
void TfrmEditZlec::btnOKClick()
{
    LocateId = -1;
    const std::optional<QString> refused
        = ContractSaveCheck(contract_->fieldByName(QStringLiteral("Pracownik")).asInteger(),
            contract_->fieldByName(QStringLiteral("DataOd")).asDate(),
            contract_->fieldByName(QStringLiteral("DataDo")).asDate(), A_Rok, A_Miesiac);
    if (refused) {
        ShowInformation(*refused);
        return;
    }
    // Changing the tab hides the contract page, so the focus leaves its fields before the row is
    // posted.
    pgcZlecenie->setCurrentWidget(tsRachunki);
    if (editing()) {
        storeType();
        StoreOpcjeZlec();
        contract_->post();
    }
    // The Id is read after the post and before the close: a closed dataset has no current row to
    // read it from.
    LocateId = contract_->fieldByName(QStringLiteral("Id")).asInteger();
    RebuildNeeded = true;
    bills_->close();
    contract_->close();
    setModalResult(ui::ModalResult::Yes);
}

// Asks only while a change is open; any answer other than Yes keeps the dialog as it is.
void TfrmEditZlec::btnAnulujClick()
{
    if (editing()) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
            return;
        contract_->cancel();
        bills_->close();
        contract_->close();
    }
    RebuildNeeded = false;
    setModalResult(ui::ModalResult::Cancel);
}

// Goes round the tabs: with two of them, index 0 gives 1, and index 1 gives (1 + 1) % 2 = 0.
void TfrmEditZlec::btnDalejClick()
{
    pgcZlecenie->setCurrentIndex((pgcZlecenie->currentIndex() + 1) % pgcZlecenie->count());
}

// Adds up Przychod over the bills of the current contract and shows the total. Closed or empty
// bills give zero.
void TfrmEditZlec::CalcBillsSum()
{
    billsSum_ = Currency();
    if (bills_->isActive()) {
        // The walk moves the dataset that the grid shows, so the place is remembered and taken up
        // again, and the controls are held off meanwhile. The bookmark is tested first, as an
        // empty table has no row to return to.
        const db::Bookmark current = bills_->bookmark();
        bills_->disableControls();
        for (bills_->first(); !bills_->eof(); bills_->next())
            billsSum_ += bills_->fieldByName(QStringLiteral("Przychod")).asCurrency();
        if (current.isValid() && bills_->bookmarkValid(current))
            bills_->gotoBookmark(current);
        bills_->enableControls();
    }
    lblSumaRachunkow->setText(sys::formatCurr(billsSum_, QStringLiteral("###,###,##0.00 zł")));
}

// Uses the total already in billsSum_, so CalcBillsSum has to run beforehand whenever bills may
// have changed.
void TfrmEditZlec::UpdateBillButtons()
{
    const bool any = bills_->isActive() && !bills_->isEmpty();
    lblRachunek->setText(
        any ? bills_->fieldByName(QStringLiteral("NumerRachunku")).asString() : QString());
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
    const Currency value = contract_->isActive()
        ? contract_->fieldByName(QStringLiteral("Przychod")).asCurrency()
        : Currency();
    // Adding stops when the bills use up the contract value exactly. With a value of 1000, bills
    // of 400 leave the button on and bills of 1000 turn it off; a value of zero sets no limit, and
    // neither does a recurring bill.
    btnDodaj->setEnabled(!(value > Currency() && value == billsSum_) || cbxCykliczny->isChecked());
}

// Adds a bill through the bill editor. The enabled test is repeated here because a double click on
// the grid calls this method without looking at the button.
void TfrmEditZlec::btnDodajClick()
{
    if (!btnDodaj->isEnabled())
        return;
    // A bill needs its contractor: without one the contract and bill would be
    // posted without Pracownik.
    if (contract_->fieldByName(QStringLiteral("Pracownik")).asInteger() < 1) {
        ShowInformation(QStringLiteral("Proszę o wybranie pracownika do umowy"));
        return;
    }
    // Stored before the contract can be posted below, so that the saved row has the options now
    // shown.
    StoreOpcjeZlec();
    auto editor = ui::makeForm<TfrmEdRach>(*billsEdit_, *contract_, this);
    connect(editor.get(), &TfrmEdRach::helpRequested, this, &TfrmEditZlec::helpRequested);
    // A bill is linked to its contract by Id, so a new contract has to be in the table before its
    // first bill. Going straight back to edit state lets the rest of the dialog go on changing it.
    // From here on it is an existing contract, and the next FormActivate hides the contractor
    // button.
    if (contract_->state() == db::DatasetState::Insert) {
        storeType();
        contract_->post();
        contract_->edit();
    }
    CalcBillsSum();
    editor->calc().BillsSum = billsSum_;
    // The current bill's number is kept so that the grid can return to it if the editor is
    // cancelled.
    const QString remembered = bills_->isEmpty()
        ? QStringLiteral("0")
        : bills_->fieldByName(QStringLiteral("NumerRachunku")).asString();
    int last = 0;
    // Finds the highest number by comparing integers, since as text "9" would come after "10".
    // Bills 1, 2 and 10 give 10; no bills give 0.
    for (bills_->first(); !bills_->eof(); bills_->next())
        last = std::max(last, bills_->fieldByName(QStringLiteral("NumerRachunku")).asInteger());
    bills_->first();
    editor->calc().LastBillNumber = last;
    editor->PrepareAppend();
    try {
        // Runs after PrepareAppend, so that the contractor's rate set replaces the rates the new
        // bill was given there.
        editor->calc().PresetRates(ZusRateSetId);
    } catch (const std::exception&) {
        // A rate set that cannot be read leaves the rates as the bill preset them.
    }
    if (editor->showModal() == ui::ModalResult::Yes) {
        bills_->refresh();
        CalcBillsSum();
        // The new bill is expected under the next number, 11 after 10. If the user gave it another
        // one, the grid goes back to the bill that was current before.
        if (!bills_->locate(QStringLiteral("NumerRachunku"), QString::number(last + 1)))
            bills_->locate(QStringLiteral("NumerRachunku"), remembered);
    } else {
        bills_->locate(QStringLiteral("NumerRachunku"), remembered);
    }
    UpdateBillButtons();
}

// Opens the current bill in the editor. The bill's number and the total of the bills are handed
// over before PrepareEdit, and the place in the grid is kept as a bookmark for the return.
void TfrmEditZlec::btnEdycjaClick()
{
    if (bills_->isEmpty())
        return;
    const db::Bookmark current = bills_->bookmark();
    auto editor = ui::makeForm<TfrmEdRach>(*billsEdit_, *contract_, this);
    connect(editor.get(), &TfrmEdRach::helpRequested, this, &TfrmEditZlec::helpRequested);
    editor->calc().EditedBillNumber
        = bills_->fieldByName(QStringLiteral("NumerRachunku")).asString();
    CalcBillsSum();
    editor->calc().BillsSum = billsSum_;
    editor->PrepareEdit();
    // A bill that could not be prepared is not shown; the list is read again so that the grid
    // matches the table.
    if (!editor->prepared()) {
        bills_->refresh();
        UpdateBillButtons();
        return;
    }
    if (editor->showModal() == ui::ModalResult::Yes) {
        bills_->refresh();
        // The refresh may have removed or moved rows, so the bookmark is tested before it is used.
        // The total follows, as the edited amount may differ.
        if (bills_->bookmarkValid(current))
            bills_->gotoBookmark(current);
        CalcBillsSum();
    }
    UpdateBillButtons();
}

// Deletes the current bill, not the marked ones, after a confirmation.
void TfrmEditZlec::btnUsunClick()
{
    if (!bills_->isEmpty()
        && AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane "), 2)
            == ui::MsgButton::Yes) {
        if (!billsEdit_->isActive())
            billsEdit_->open();
        // The bill is found again by Id in the editing dataset, and the row is deleted there by
        // the callback given to UsunTytulFunduszuPracy. The contractor and the date are passed as
        // arguments, so they are read before the row goes. If the Id is not found, nothing is
        // deleted. The grid's own dataset learns of the change through the refresh.
        if (billsEdit_->locate(
                QStringLiteral("Id"), bills_->fieldByName(QStringLiteral("Id")).value()))
            UsunTytulFunduszuPracy(*billsEdit_->session(),
                billsEdit_->fieldByName(QStringLiteral("Pracownik")).asInteger(),
                billsEdit_->fieldByName(QStringLiteral("DataRachunku")).asDate(),
                [this] { billsEdit_->deleteRecord(); });
        billsEdit_->close();
        bills_->refresh();
    }
    UpdateBillButtons();
    CalcBillsSum();
}

// The menu copies the state of the buttons, so the rules for each command stay in
// UpdateBillButtons.
void TfrmEditZlec::pmRachunkiPopup()
{
    mnuEdycja->setEnabled(btnEdycja->isEnabled());
    mnuDodaj->setEnabled(btnDodaj->isEnabled());
    mnuUsun->setEnabled(btnUsun->isEnabled());
}

// Handles the grid's shortcuts. The key is passed by reference, and zero marks it as used: it is
// cleared first, and only a key that leaves the switch by break gets its value back at the end.
void TfrmEditZlec::grdRachunkiKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier;
    const int pressed = key;
    key = 0;
    switch (pressed) {
    case Qt::Key_Insert:
        if (btnDodaj->isEnabled())
            ui::guarded([this] { btnDodajClick(); })();
        return;
    case Qt::Key_F2:
        if (btnEdycja->isEnabled())
            ui::guarded([this] { btnEdycjaClick(); })();
        return;
    // Ctrl+Delete is taken here too but does nothing, so it does not reach the grid.
    case Qt::Key_Delete:
        if (!ctrl && btnUsun->isEnabled())
            ui::guarded([this] { btnUsunClick(); })();
        return;
    // Moves on after marking, so that pressing Space repeatedly marks consecutive bills.
    case Qt::Key_Space:
        grdRachunki->toggleCurrentRowMark();
        bills_->next();
        return;
    case Qt::Key_A:
    case Qt::Key_O:
        // Only with Ctrl are these commands; a plain A or O is handed on to the grid.
        if (ctrl) {
            (pressed == Qt::Key_A ? mnuZaznaczWszystko : mnuOdznaczWszystko)->trigger();
            return;
        }
        break;
    default:
        break;
    }
    key = pressed;
}

// A double click edits the current bill, or offers the first one when there are none.
void TfrmEditZlec::grdRachunkiDblClick()
{
    if (bills_->isActive() && !bills_->isEmpty())
        btnEdycjaClick();
    else
        btnDodajClick();
}

void TfrmEditZlec::btnKodTytuluClick()
{
    // The field itself is handed over, not its text, so the choice does not have to be copied back
    // here.
    PickInsuranceTitle(contract_->fieldByName(QStringLiteral("KodTyTuluUbezp")));
}

void TfrmEditZlec::btnTrescUmowyClick()
{
    ui::FormPtr<TfrmFindTrscUmowy> picker(ui::createForm<TfrmFindTrscUmowy>(this));
    // Here too the field is passed rather than the memo, which is bound to the same field.
    picker->PickFor(&Contract()->fieldByName(QStringLiteral("TextUmowy")));
}
