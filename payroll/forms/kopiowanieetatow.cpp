/*
 * Lets the user pick employees and creates their payroll rows for the working month.
 * LoadCandidates fills mmdFrom from the database on activation and whenever cbxAllPerson is
 * clicked, and the arrow buttons shift entries between mmdFrom and mmdTo through one shared
 * routine, move. bbnKopujClick then collects the ids in mmdTo and hands them to KopiowanieEtatow,
 * which uses the calculator of a TfrmEditEtat that is created but not shown. Both lists live in
 * memory, so nothing reaches the payroll tables before bbnKopuj is pressed. Once started_ is set,
 * activation leaves the lists alone.
 */
#include "payroll/forms/kopiowanieetatow.h"

#include "common/globvar.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "payroll/forms/edetat.h"
#include "payroll/lists/copyrows.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/exceptions.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

const QString Opis = QStringLiteral(
    "Kopiowanie dokumentów etatowych pozwala na sporządzenie danych etatowych\nna aktualy "
    "miesiąc w oparciu o dokumenty etatowe sporządzone w poprzednim miesiącu.\n\nDane etatowe "
    "utworzone dla obecnego miesiąca nie będą zawierały danych tj. \nilość dni choroby, wyskość "
    "premii oraz zasiłków wypłaconych z funduszy firmy.");

// Both lists are built with these same three fields, because move copies entries by field name in
// either direction.
const QString IdPerson = QStringLiteral("ID_Person");
const QString ImieNazwisko = QStringLiteral("ImieNazwisko");
// 0 for an entry that stays, 1 for one that move has already copied to the other list and is about
// to delete from this one.
const QString DeletMark = QStringLiteral("DeletMark");

} // namespace

TfrmKopiowanieetatow::TfrmKopiowanieetatow(QWidget* owner, PrzegladarkaEtatow* browser)
    : ui::Form(owner)
    , mmdFrom(QStringLiteral("mmdFrom"))
    , mmdTo(QStringLiteral("mmdTo"))
    , browser_(browser)
{
    setObjectName(QStringLiteral("frmKopiowanieetatow"));
    setWindowTitle(QStringLiteral("Kopiowanie dokumentów etatowych"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    lblOpis = new QLabel(Opis, this);
    lblOpis->setObjectName(QStringLiteral("lblOpis"));
    lblOpis->setFrameShape(QFrame::Panel);
    lblOpis->setFrameShadow(QFrame::Sunken);
    lblOpis->setMargin(6);

    // The lists get their fields and are opened before data sources and grids are attached, and
    // before UpdateButtons at the end of the constructor asks whether they are empty.
    prepare(mmdFrom);
    prepare(mmdTo);
    dsFrom = new db::DataSource(&mmdFrom, this);
    dsTo = new db::DataSource(&mmdTo, this);
    const auto grid = [this](db::DataSource* source, const char* name) {
        auto* g = new ui::DbGrid(this);
        g->setObjectName(QLatin1String(name));
        g->setDataSource(source);
        g->setReadOnly(true);
        g->setMultiSelect(true);
        g->setRowSelect(true);
        g->addColumn(ImieNazwisko, QStringLiteral("Nazwisko i imię"), 200);
        return g;
    };
    grdFrom = grid(dsFrom, "grdFrom");
    grdTo = grid(dsTo, "grdTo");
    lblZ = new QLabel(QStringLiteral("Lista pracowników (poprzedni miesiąc) :"), this);
    lblDo = new QLabel(QStringLiteral("Do skopiowania :"), this);

    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new ui::Button(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    bbnOneFrom = button(QStringLiteral(">"), "bbnOneFrom");
    bbnAllFrom = button(QStringLiteral(">>"), "bbnAllFrom");
    bbnOneTo = button(QStringLiteral("<"), "bbnOneTo");
    bbnAllTo = button(QStringLiteral("<<"), "bbnAllTo");
    cbxAllPerson = new QCheckBox(
        QStringLiteral("&Wszyscy pracownicy etatowi działu (nie będący jeszcze na liście płac)."),
        this);
    cbxAllPerson->setObjectName(QStringLiteral("cbxAllPerson"));
    cbxAutoCalc = new QCheckBox(QStringLiteral("Automatyczne naliczenie danych etatowych"), this);
    cbxAutoCalc->setObjectName(QStringLiteral("cbxAutoCalc"));
    cbxAutoCalc->setChecked(true);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->hide();
    bbnKopuj = button(QStringLiteral("&Kopiuj"), "bbnKopuj");
    // Carries its own modal result, so it needs no click handler. bbnKopuj has none, because the
    // dialog may close with OK only after the copy has succeeded.
    bbnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    bbnAnuluj->setObjectName(QStringLiteral("bbnAnuluj"));

    auto* lists = new QGridLayout;
    lists->addWidget(lblZ, 0, 0);
    lists->addWidget(lblDo, 0, 2);
    lists->addWidget(grdFrom, 1, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    for (ui::Button* b : {bbnOneFrom, bbnAllFrom, bbnOneTo, bbnAllTo})
        arrows->addWidget(b);
    arrows->addStretch(1);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(grdTo, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bbnKopuj);
    bottom->addWidget(bbnAnuluj);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblOpis);
    layout->addLayout(lists, 1);
    layout->addWidget(cbxAllPerson);
    layout->addWidget(cbxAutoCalc);
    layout->addWidget(pbProgress);
    layout->addLayout(bottom);
    resize(620, 480);

    ui::on(bbnOneFrom, &QPushButton::clicked, this, &TfrmKopiowanieetatow::bbnOneFromClick);
    ui::on(bbnAllFrom, &QPushButton::clicked, this, &TfrmKopiowanieetatow::bbnAllFromClick);
    ui::on(bbnOneTo, &QPushButton::clicked, this, &TfrmKopiowanieetatow::bbnOneToClick);
    ui::on(bbnAllTo, &QPushButton::clicked, this, &TfrmKopiowanieetatow::bbnAllToClick);
    ui::on(cbxAllPerson, &QCheckBox::clicked, this, &TfrmKopiowanieetatow::cbxAllPersonClick);
    ui::on(bbnKopuj, &QPushButton::clicked, this, &TfrmKopiowanieetatow::bbnKopujClick);
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    // Both lists are still empty here, so the four arrows and bbnKopuj start disabled;
    // LoadCandidates enables what applies on the first activation.
    UpdateButtons();
}

TfrmKopiowanieetatow::~TfrmKopiowanieetatow()
{
    // The data sources are children of the form and are deleted by the base class destructor,
    // which runs after the members mmdFrom and mmdTo are gone. Detaching them here keeps them from
    // pointing at destroyed datasets in between.
    dsFrom->setDataset(nullptr);
    dsTo->setDataset(nullptr);
}

void TfrmKopiowanieetatow::prepare(db::MemoryDataset& list)
{
    list.addField(db::FieldDef::data(IdPerson, db::FieldType::Integer));
    list.addField(db::FieldDef::data(ImieNazwisko, db::FieldType::String, 20));
    list.addField(db::FieldDef::data(DeletMark, db::FieldType::Integer));
    list.open();
}

// The progress window shown during a copy can take the activation away and give it back. Without
// the started_ test that would rebuild the left list and empty the right one in the middle of the
// copy.
void TfrmKopiowanieetatow::FormActivate()
{
    if (!started_)
        LoadCandidates();
}

void TfrmKopiowanieetatow::LoadCandidates()
{
    db::Session& session = *DM1->tblEtaty->session();
    // Upper limit of the progress bar. With A_Dzial equal to 1 the whole employee table is
    // counted, otherwise only the rows whose DZIAL matches: a department with 12 rows gives a
    // range of 0 to 12, and the callback passed to KandydaciKopiowania advances the bar by one per
    // call.
    const int osoby
        = session
              .scalar(A_Dzial == 1
                      ? QStringLiteral("SELECT count(*) FROM \"F0003Y&D.DB\"")
                      : QStringLiteral("SELECT count(*) FROM \"F0003Y&D.DB\" WHERE DZIAL = :dzial"),
                  {{QStringLiteral("dzial"), A_Dzial}}, FirmDbPath)
              .toInt();
    // Both lists are emptied, not only the left one. An employee left over in mmdTo could
    // otherwise turn up again among the new candidates and be listed twice.
    mmdFrom.emptyTable();
    mmdTo.emptyTable();
    pbProgress->setRange(0, osoby);
    pbProgress->setValue(0);
    pbProgress->show();
    const auto kandydaci = KandydaciKopiowania(session, FirmDbPath, A_Rok, A_Miesiac, A_Dzial,
        cbxAllPerson->isChecked(), [this] { pbProgress->setValue(pbProgress->value() + 1); });
    {
        // Keeps the grid from following every append. The block ends before UpdateButtons, so the
        // grid is live again, on the first entry, by the time the buttons are set.
        const db::ControlsDisabled quiet(mmdFrom);
        for (const KandydatKopiowania& k : kandydaci) {
            mmdFrom.append();
            mmdFrom.fieldByName(IdPerson).setAsInteger(k.ID_Person);
            mmdFrom.fieldByName(ImieNazwisko).setAsString(k.ImieNazwisko);
            mmdFrom.fieldByName(DeletMark).setAsInteger(0);
            mmdFrom.post();
        }
        mmdFrom.first();
    }
    pbProgress->hide();
    UpdateButtons();
}

// Has to run after every change to either list. Disabling bbnKopuj while mmdTo is empty is also
// what keeps a click from starting a copy with no employees.
void TfrmKopiowanieetatow::UpdateButtons()
{
    const bool from = !mmdFrom.isEmpty();
    const bool to = !mmdTo.isEmpty();
    bbnOneFrom->setEnabled(from);
    bbnAllFrom->setEnabled(from);
    bbnOneTo->setEnabled(to);
    bbnAllTo->setEnabled(to);
    bbnKopuj->setEnabled(to);
}

// Works in three passes: flag and copy the marked entries, delete the flagged ones, then reset
// cursors and marks. Serves all four arrows; the caller passes the grid that shows `from`, since
// the marks are read from that grid.
void TfrmKopiowanieetatow::move(ui::DbGrid& grid, db::MemoryDataset& from, db::MemoryDataset& to)
{
    if (from.isEmpty())
        return;
    // With nothing marked the current entry moves.
    if (grid.markedCount() == 0)
        grid.setCurrentRowMarked(true);
    {
        const db::ControlsDisabled quietFrom(from);
        const db::ControlsDisabled quietTo(to);
        // The source entry is only flagged here, because deleting it would change the list that
        // forEachMarked is still walking. The copy gets 0, so that a later move in the other
        // direction removes it only if it is marked then.
        grid.forEachMarked([&] {
            from.edit();
            from.fieldByName(DeletMark).setAsInteger(1);
            from.post();
            to.append();
            to.fieldByName(IdPerson).setAsInteger(from.fieldByName(IdPerson).asInteger());
            to.fieldByName(ImieNazwisko).setAsString(from.fieldByName(ImieNazwisko).asString());
            to.fieldByName(DeletMark).setAsInteger(0);
            to.post();
        });
        // The marks refer to entries that the loop below deletes, so they are dropped first.
        grid.clearMarks();
        from.first();
        while (!from.eof()) {
            // Deleting brings the following entry under the cursor, so next() is called only for
            // an entry that stays. With A and B flagged in A, B, C: A goes, B is current and goes,
            // C is current and is stepped over, and the loop ends. Calling next() after a delete
            // as well would skip B.
            if (from.fieldByName(DeletMark).asInteger() == 1)
                from.deleteRecord();
            else
                from.next();
        }
        from.first();
        to.first();
    }
    grdFrom->clearMarks();
    grdTo->clearMarks();
    UpdateButtons();
}

void TfrmKopiowanieetatow::bbnOneFromClick()
{
    move(*grdFrom, mmdFrom, mmdTo);
}

void TfrmKopiowanieetatow::bbnAllFromClick()
{
    grdFrom->markAll();
    move(*grdFrom, mmdFrom, mmdTo);
}

void TfrmKopiowanieetatow::bbnOneToClick()
{
    move(*grdTo, mmdTo, mmdFrom);
}

void TfrmKopiowanieetatow::bbnAllToClick()
{
    grdTo->markAll();
    move(*grdTo, mmdTo, mmdFrom);
}

// Starts the selection over: the box changes who counts as a candidate, so entries already moved
// to the right list are discarded too.
void TfrmKopiowanieetatow::cbxAllPersonClick()
{
    LoadCandidates();
}

void TfrmKopiowanieetatow::bbnKopujClick()
{
    // Set before any other window is created, since a change of activation from here on must not
    // reload the lists.
    started_ = true;
    QList<int> pracownicy;
    for (mmdTo.first(); !mmdTo.eof(); mmdTo.next())
        pracownicy << mmdTo.fieldByName(IdPerson).asInteger();

    // The editor computes the new rows without its window and sends its
    // messages to the browser's error panel.
    ui::FormPtr<TfrmEditEtat> editor = ui::makeForm<TfrmEditEtat>(this);
    // Points the global frmEditEtat at this hidden editor for the duration of the copy and
    // restores the previous value on every way out, exceptions included. Declared after editor, so
    // the global is restored before the editor is destroyed.
    const QScopedValueRollback shown(frmEditEtat, editor.get());
    editor->UstawPrzegladarke(browser_);

    auto progress = std::make_unique<TfrmProgressAll>(this);
    progress->setWindowTitle(QStringLiteral("Postęp - kopiowanie etatów"));
    // The maximum is the number of chosen employees and the step is 1, so for 8 employees the bar
    // is full after 8 calls of the step callback.
    progress->pbProgress->setMaximum(int(pracownicy.size()));
    progress->pbProgress->setValue(0);
    progress->pbProgress->setStep(1);
    progress->lbProgress->setText(QStringLiteral("0%"));
    progress->show();

    db::Session& session = *DM1->tblEtaty->session();
    KopiowanieEtatow kopia(session, FirmDbPath, DictionaryDbPath, A_Rok, A_Miesiac);
    kopia.UstawPanel(browser_);
    // Taken from the editor's calculator even when cbxAutoCalc is off, which is why the editor is
    // created in both cases.
    kopia.Proporcja = editor->calc().Proporcja;
    if (cbxAutoCalc->isChecked()) {
        kopia.UstawTabele(editor->calc().tblEtaty());
        // Captures a plain pointer to the calculator, which belongs to editor. That holds because
        // editor is declared before kopia and so outlives it. Processing events after each row
        // lets the progress window repaint.
        kopia.Przelicz = [calc = &editor->calc()](int id) {
            calc->RecalcEtat(id, nullptr);
            QCoreApplication::processEvents();
        };
    }
    try {
        kopia.Kopiuj(pracownicy, [&progress] { StepProgressAll(*progress); });
    } catch (...) {
        // A copy that fails part way may already have written rows, so the browser's table is
        // re-read before the exception goes on. No modal result is set then, and the dialog stays
        // open.
        DM1->tblEtaty->refresh();
        throw;
    }
    DM1->tblEtaty->refresh();
    progress->hide();
    progress.reset();
    setModalResult(ui::ModalResult::OK);
}
