/*
 * Edits one owner and works out his contributions for the working month. The owner's row lives in
 * tblWlasciciel; his bases are kept apart, per owner, year and month, and appear in line edits not
 * bound to any field. TypPodstawy chooses between the month's minimum bases and his own, and a
 * change of it, of IdZus or of a readable amount ends in ComputeContributions. The bases of an
 * owner who has no Id yet wait in pending_ until btnOKClick has posted his row. Before PrepareEdit
 * the caller must place the table on the owner.
 */
#include "hr/owners/edwlasciciel.h"

#include "common/forms/tytuub.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The background of amounts that are shown but can't be typed.
const QColor Yellow(255, 255, 128);

void paint(QWidget* edit, const QColor& colour)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

QString amountText(sys::Currency value)
{
    return sys::formatAmount(value);
}

} // namespace

TfrmEdWlasciciel::TfrmEdWlasciciel(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEdWlasciciel"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Właściciel ]"));
    tblWlasciciel.setSession(db::Session::find(QStringLiteral("YD")));
    tblWlasciciel.setTableName(QStringLiteral("Wlasc.db"));
    dsWlasciciel = new db::DataSource(&tblWlasciciel, this);

    auto* layout = new QVBoxLayout(pnlCenter);
    pgcWlasciciel = ui::named(new QTabWidget(pnlCenter), "pgcWlasciciel");
    tsDanePodstawowe = ui::named(new QWidget(pgcWlasciciel), "tsDanePodstawowe");
    tsSkladki = ui::named(new QWidget(pgcWlasciciel), "tsSkladki");
    pgcWlasciciel->addTab(tsDanePodstawowe, QStringLiteral("Dane podstawowe"));
    pgcWlasciciel->addTab(tsSkladki, QStringLiteral("Składki ZUS"));
    layout->addWidget(pgcWlasciciel);

    auto* page = new QVBoxLayout(tsDanePodstawowe);
    // Returns the grid and not the box; later code gets back to the box through the grid's
    // parentWidget().
    auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption, tsDanePodstawowe);
        page->addWidget(box);
        return new QGridLayout(box);
    };
    auto field = [this](QGridLayout* g, const char* name, const QString& caption,
                     const QString& fieldName, int maxLength) {
        auto* e = ui::named(new ui::DbEdit(g->parentWidget()), name);
        e->setDataSource(dsWlasciciel);
        e->setDataField(fieldName);
        // Zero means that no limit is set here.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        // An empty QGridLayout already reports one row, so the first field goes into row 1 and the
        // next into row 2.
        const int row = g->rowCount();
        g->addWidget(ui::label(g->parentWidget(), caption), row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    QGridLayout* identity = group(QStringLiteral(" Dane identyfikacyjne osoby ubezpieczonej : "));
    dbeImie
        = field(identity, "dbeImie", QStringLiteral("Imię :"), QStringLiteral("ImiePierwsze"), 0);
    dbeNazwisko = field(
        identity, "dbeNazwisko", QStringLiteral("Nazwisko :"), QStringLiteral("Nazwisko"), 0);
    dbeNIP = field(identity, "dbeNIP", QStringLiteral("NIP :"), QStringLiteral("NIP"), 10);
    dbeDowod = field(identity, "dbeDowod", QStringLiteral("Dowod osobisty :"),
        QStringLiteral("DowodOsobisty"), 9);
    dbePesel = field(identity, "dbePesel", QStringLiteral("PESEL :"), QStringLiteral("Pesel"), 11);

    QGridLayout* other = group(QStringLiteral(" Dane inne : "));
    QWidget* otherBox = other->parentWidget();
    dblWymiarPracy = ui::named(new ui::DbLookupComboBox(otherBox), "dblWymiarPracy");
    dblWymiarPracy->setDataSource(dsWlasciciel);
    dblWymiarPracy->setDataField(QStringLiteral("WymiarPracy"));
    // Without the data module the box stays bound to its field but has no list to choose from.
    if (DM1) {
        dblWymiarPracy->setListSource(new db::DataSource(DM1->tblWymiarPracy, this));
        dblWymiarPracy->setKeyField(QStringLiteral("ID"));
        dblWymiarPracy->setListField(QStringLiteral("NAZWAETATU"));
    }
    other->addWidget(ui::label(otherBox, QStringLiteral("Wymiar czasu pracy :")), 0, 0);
    other->addWidget(dblWymiarPracy, 0, 1, 1, 6);
    RxDBComboEdit1 = ui::named(new ui::DbEdit(otherBox), "RxDBComboEdit1");
    RxDBComboEdit1->setDataSource(dsWlasciciel);
    RxDBComboEdit1->setDataField(QStringLiteral("KodTytuluUbezpiecz"));
    btnKodTytulu = ui::ellipsisButton(otherBox, "btnKodTytulu", QString());
    other->addWidget(ui::label(otherBox, QStringLiteral("Kod tytułu ubezpieczenia : ")), 1, 0);
    other->addWidget(RxDBComboEdit1, 1, 1, 1, 2);
    other->addWidget(btnKodTytulu, 1, 3);
    DBLookupComboBox1 = ui::named(new ui::DbLookupComboBox(otherBox), "DBLookupComboBox1");
    DBLookupComboBox1->setDataSource(dsWlasciciel);
    DBLookupComboBox1->setDataField(QStringLiteral("IdZus"));
    if (DM1) {
        DBLookupComboBox1->setListSource(new db::DataSource(DM1->tblSkladkiZUS, this));
        DBLookupComboBox1->setKeyField(QStringLiteral("ID"));
        DBLookupComboBox1->setListField(QStringLiteral("Nazwa"));
    }
    other->addWidget(ui::label(otherBox, QStringLiteral("Składki ZUS [Em,Rn,Ch,Wy, FP] : ")), 2, 0);
    other->addWidget(DBLookupComboBox1, 2, 1);
    const char* rateNames[] = {"edStopaEm", "edStopaRn", "edStopaCh", "edStopaWy", "edStopaFP"};
    // The order Em, Rn, Ch, Wy, FP is shared with the values in ShowRates, and edStopy must not be
    // longer than either list. The edits fill columns 2 to 6, next to the box in column 1.
    for (size_t i = 0; i < edStopy.size(); ++i) {
        edStopy[i] = ui::lineEdit(otherBox, rateNames[i]);
        edStopy[i]->setReadOnly(true);
        edStopy[i]->setFixedWidth(72);
        edStopy[i]->setAlignment(Qt::AlignRight);
        other->addWidget(edStopy[i], 2, int(i) + 2);
    }

    QGridLayout* bases = group(QStringLiteral(" Podstawa na ubezpieczenie : "));
    QWidget* basesBox = bases->parentWidget();
    DBRadioGroup1 = ui::named(new ui::DbRadioGroup(QString(), basesBox), "DBRadioGroup1");
    DBRadioGroup1->setItems({QStringLiteral("Najniższa"), QStringLiteral("Inna")});
    // These are the values stored in TypPodstawy: 1 stands for the owner's own bases, and the rest
    // of the code treats anything else as the minimum.
    DBRadioGroup1->setValues({QStringLiteral("0"), QStringLiteral("1")});
    DBRadioGroup1->setDataSource(dsWlasciciel);
    DBRadioGroup1->setDataField(QStringLiteral("TypPodstawy"));
    bases->addWidget(DBRadioGroup1, 0, 0, 3, 1);
    // These edits have no data field, so whatever is typed reaches storage only through
    // dbeSpoleczneExit, which all three share. The inner lambda copies the pointer e, because the
    // local variable is gone by the time the signal arrives.
    auto base = [&](const char* name, const QString& caption, int row) {
        QLineEdit* e = ui::lineEdit(basesBox, name);
        bases->addWidget(ui::label(basesBox, caption), row, 1);
        bases->addWidget(e, row, 2);
        ui::connectGuarded(
            e, &QLineEdit::editingFinished, this, [this, e] { dbeSpoleczneExit(e); });
        return e;
    };
    dbeSpoleczne = base("dbeSpoleczne", QStringLiteral("Emerytalne i Rentowe : "), 0);
    dbeChorobowe = base("dbeChorobowe", QStringLiteral("Chorobowe i Wypadkowe : "), 1);
    dbeZdrowotne = base("dbeZdrowotne", QStringLiteral("Zdrowotne : "), 2);
    btnPoprzedniMc = ui::named(
        new QPushButton(QStringLiteral("Pobierz podstawy z poprzedniego miesiąca"), basesBox),
        "btnPoprzedniMc");
    bases->addWidget(btnPoprzedniMc, 3, 1, 1, 2);
    page->addStretch();

    auto* sums = new QVBoxLayout(tsSkladki);
    auto* box = new QGroupBox(QStringLiteral(" Zestawienie należnych składek na ubezpieczenie "
                                             "społeczne i ubezpieczenie zdrowotne : "),
        tsSkladki);
    auto* g = new QGridLayout(box);
    const std::pair<const char*, const char*> items[] = {
        {"04", "04. Podstawa emerytalna i rentowa :"},
        {"05", "05. Podstawa chorobowa i wypadkowa :"}, {"06", "06. Podstawa zdrowotna :"},
        {"07", "07. Ubezpieczonego :"}, {"08", "08. Ubezpieczonego :"}, {"09", "09. Ub. Chorob :"},
        {"10", "10. Ub. Zdrowot :"}, {"11", "11. Płatnika :"}, {"12", "12. Płatnika :"},
        {"13", "13. Ub. Wypadk. :"}, {"total", "ŁĄCZNA kwota składek :"}};
    // The key makes both the object name, as in edItem04, and the entry in Items by which
    // ComputeContributions finds the edit.
    for (const auto& [key, caption] : items) {
        QLineEdit* e = ui::lineEdit(box, "edItem");
        e->setObjectName(QStringLiteral("edItem") + QLatin1String(key));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        paint(e, Yellow);
        const int row = g->rowCount();
        g->addWidget(ui::label(box, QString::fromUtf8(caption)), row, 0);
        g->addWidget(e, row, 1);
        Items.insert(QLatin1String(key), e);
    }
    sums->addWidget(box);
    sums->addStretch();

    // The callbacks are attached to the fields at each opening, so this must be assigned before
    // ReopenOnFolder at the end of the constructor opens the table.
    tblWlasciciel.afterOpen = [this](db::Dataset& d) {
        d.fieldByName(QStringLiteral("TypPodstawy")).onChange
            = [this](db::Field&) { DBRadioGroup1Change(); };
        d.fieldByName(QStringLiteral("IdZus")).onChange = [this](db::Field&) { ShowRates(); };
    };
    ui::on(btnPoprzedniMc, &QPushButton::clicked, this, &TfrmEdWlasciciel::btnPoprzedniMcClick);
    ui::on(btnKodTytulu, &QToolButton::clicked, this, &TfrmEdWlasciciel::RxDBComboEdit1ButtonClick);
    // The buttons close the form only through their handlers, so that saving can come first.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEdWlasciciel::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEdWlasciciel::btnAnulujClick);
    onActivate = [this] { FormActivate(); };
    // Each showing starts on the first page, whichever one was left open.
    onShow = [this] {
        FormShow();
        pgcWlasciciel->setCurrentWidget(tsDanePodstawowe);
    };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
    for (QLineEdit* e : {dbeSpoleczne, dbeChorobowe, dbeZdrowotne})
        e->clear();
    ReopenOnFolder(tblWlasciciel, FirmDbPath);
}

TfrmEdWlasciciel::~TfrmEdWlasciciel()
{
    tblWlasciciel.close();
}

int TfrmEdWlasciciel::ownerId() const
{
    // Callers take 0 or less to mean an owner whose row has not been posted, whose bases can't be
    // stored under an Id yet.
    return tblWlasciciel.isActive() ? tblWlasciciel.fieldByName(QStringLiteral("Id")).asInteger()
                                    : 0;
}

TEditFormState TfrmEdWlasciciel::PrepareAppend()
{
    ReopenOnFolder(tblWlasciciel, FirmDbPath);
    tblWlasciciel.append();
    // A new owner starts with the minimum bases.
    tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).setAsInteger(0);
    lblCaption->clear();
    limitLengths();
    return TfrmEditSzablon::PrepareAppend();
}

TEditFormState TfrmEdWlasciciel::PrepareEdit()
{
    // The caption is taken from the current row, so the table must already stand on the right
    // owner.
    lblCaption->setText(tblWlasciciel.fieldByName(QStringLiteral("Nazwisko")).asString()
        + QLatin1Char(' ') + tblWlasciciel.fieldByName(QStringLiteral("ImiePierwsze")).asString());
    tblWlasciciel.edit();
    limitLengths();
    return TfrmEditSzablon::PrepareEdit();
}

// Sets the same limits as the constructor, once more after the row has gone into append or edit.
void TfrmEdWlasciciel::limitLengths()
{
    // The fields are wider than the numbers they hold.
    dbeNIP->setMaxLength(10);
    dbeDowod->setMaxLength(9);
    dbePesel->setMaxLength(11);
}

void TfrmEdWlasciciel::DeleteOwner(int id)
{
    // Works without the form being shown or prepared. An Id that is not found deletes nothing and
    // raises no error.
    ReopenOnFolder(tblWlasciciel, FirmDbPath);
    if (tblWlasciciel.locate(QStringLiteral("Id"), id))
        tblWlasciciel.deleteRecord();
}

void TfrmEdWlasciciel::FormActivate()
{
    // ShowRates already computes the contributions, but from the bases shown so far. ApplyBaseKind
    // then loads the right bases and computes again, so the figures left on the screen belong
    // together.
    ShowRates();
    ApplyBaseKind();
}

void TfrmEdWlasciciel::ShowRates()
{
    const OwnerRates rates
        = OwnerRatesOf(tblWlasciciel.fieldByName(QStringLiteral("IdZus")).value(), A_Rok);
    const double values[] = {rates.emer, rates.rent, rates.chorob, rates.wypad, rates.fp};
    // When no rates are found the edits are blank, which keeps "no rates" apart from a rate of "0
    // %".
    for (size_t i = 0; i < edStopy.size(); ++i)
        edStopy[i]->setText(
            rates.found ? sys::floatToStr(values[i]) + QStringLiteral(" %") : QString());
    ComputeContributions();
}

// Reads the bases back from the text of the edits; text that is not an amount counts as zero.
OwnerBases TfrmEdWlasciciel::shownBases() const
{
    auto value
        = [](const QLineEdit* e) { return AmountFromText(e->text()).value_or(sys::Currency()); };
    return {value(dbeSpoleczne), value(dbeChorobowe), value(dbeZdrowotne)};
}

void TfrmEdWlasciciel::showBases(const OwnerBases& bases)
{
    dbeSpoleczne->setText(amountText(bases.emerRent));
    dbeChorobowe->setText(amountText(bases.chorobWyp));
    dbeZdrowotne->setText(amountText(bases.zdrowot));
    // Remembered for dbeSpoleczneExit, which puts this text back when something unreadable is
    // typed.
    for (QLineEdit* e : {dbeSpoleczne, dbeChorobowe, dbeZdrowotne})
        lastGood_[e] = e->text();
}

// The previous month can be fetched only into bases that may be changed, so its button follows the
// edits.
void TfrmEdWlasciciel::setBasesWritable(bool writable)
{
    for (QLineEdit* e : {dbeSpoleczne, dbeChorobowe, dbeZdrowotne}) {
        e->setReadOnly(!writable);
        paint(e, writable ? QColor(Qt::white) : Yellow);
    }
    btnPoprzedniMc->setEnabled(writable);
}

// Loads the bases for the chosen kind, sets whether they can be typed, and only then recomputes,
// since the sums are taken from the text of the edits.
void TfrmEdWlasciciel::ApplyBaseKind()
{
    if (tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).asInteger() == 1) {
        LoadOwnBases();
        setBasesWritable(true);
    } else {
        // With no minimum recorded for the month, the edits keep what they showed before.
        if (const std::optional<OwnerBases> minimum = MinimumBases(A_Rok, A_Miesiac))
            showBases(*minimum);
        setBasesWritable(false);
    }
    ComputeContributions();
}

void TfrmEdWlasciciel::LoadOwnBases()
{
    // An owner without an Id gets back the bases typed earlier, or zeros. Setting pending_ even
    // when nothing was typed makes btnOKClick write a row for him in any case.
    if (ownerId() <= 0) {
        showBases(pending_.value_or(OwnerBases{}));
        pending_ = shownBases();
        return;
    }
    if (const std::optional<OwnerBases> own = OwnBases(ownerId(), A_Rok, A_Miesiac)) {
        showBases(*own);
        return;
    }
    // An owner with no bases for the working month is given zeros, and these are written at once,
    // not on OK.
    showBases({});
    WriteOwnBases(ownerId(), A_Rok, A_Miesiac, {});
}

// The bases of an owner with an Id are written immediately and don't wait for OK; those of a new
// one are held in pending_.
void TfrmEdWlasciciel::storeOwnBases(const OwnerBases& bases)
{
    if (ownerId() > 0)
        WriteOwnBases(ownerId(), A_Rok, A_Miesiac, bases);
    else
        pending_ = bases;
}

void TfrmEdWlasciciel::ComputeContributions()
{
    // The rates are looked up by a field of the owner's row, which can be read only while the
    // table is open.
    if (!tblWlasciciel.isActive())
        return;
    // The bases come from the screen and the rates from the working year, so the edits must be up
    // to date before each call.
    const OwnerBases bases = shownBases();
    const OwnerRates rates
        = OwnerRatesOf(tblWlasciciel.fieldByName(QStringLiteral("IdZus")).value(), A_Rok);
    Contributions = ComputeOwnerContributions(bases, rates, HealthRateOf(A_Rok));
    // The key must be one the constructor put into Items, as value() returns a null pointer for
    // any other. No value clears the edit, as for 11 and 12 below.
    const auto show = [this](const char* key, const std::optional<sys::Currency>& value) {
        Items.value(QLatin1String(key))->setText(value ? amountText(*value) : QString());
    };
    show("04", bases.emerRent);
    show("05", bases.chorobWyp);
    show("06", bases.zdrowot);
    show("07", Contributions.ubEmer);
    show("08", Contributions.ubRent);
    show("09", Contributions.ubChorb);
    show("10", Contributions.ubZdrow);
    show("11", std::nullopt);
    show("12", std::nullopt);
    show("13", Contributions.plWypad);
    show("total", Contributions.total);
}

void TfrmEdWlasciciel::DBRadioGroup1Change()
{
    ApplyBaseKind();
}

void TfrmEdWlasciciel::dbeSpoleczneExit(QLineEdit* edit)
{
    // Minimum bases are read-only and are not stored for the owner, so leaving such an edit
    // changes nothing.
    if (edit->isReadOnly())
        return;
    // The typed text is copied for the message before it is overwritten. The last good text goes
    // back before the message opens, so the edit already holds it while the message is on the
    // screen.
    if (!AmountFromText(edit->text())) {
        const QString typed = edit->text();
        edit->setText(lastGood_.value(edit));
        ShowInformation(QStringLiteral("Nieprawidłowa kwota: \"%1\".").arg(typed));
        return;
    }
    lastGood_[edit] = edit->text();
    // All three bases are stored together, whichever one was left, because they are written as one
    // set.
    if (tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).asInteger() == 1)
        storeOwnBases(shownBases());
    ComputeContributions();
}

void TfrmEdWlasciciel::btnPoprzedniMcClick()
{
    const auto [rok, miesiac] = PreviousMonth(A_Rok, A_Miesiac);
    // An owner without an Id can have nothing stored for an earlier month, so he gets the same
    // message as one whose bases are missing.
    const std::optional<OwnerBases> previous
        = ownerId() > 0 ? OwnBases(ownerId(), rok, miesiac) : std::nullopt;
    if (!previous) {
        ShowInformation(QStringLiteral("Brak danych za poprzedni miesiąc."));
        return;
    }
    // The bases are stored under the working month, not the month they came from. The showing must
    // come before the computing, which reads the edits.
    storeOwnBases(*previous);
    showBases(*previous);
    ComputeContributions();
}

void TfrmEdWlasciciel::RxDBComboEdit1ButtonClick()
{
    // Hands over the field itself, not its text, so that a choice can go straight into the owner's
    // row.
    PickInsuranceTitle(tblWlasciciel.fieldByName(QStringLiteral("KodTytuluUbezpiecz")));
}

void TfrmEdWlasciciel::btnOKClick()
{
    // Taking the focus finishes an amount still being typed, so dbeSpoleczneExit stores it before
    // the row is posted.
    btnOK->setFocus();
    // With no row in edit there is nothing to save, and the form just closes.
    if (tblWlasciciel.isEditing()) {
        db::Session& session = *tblWlasciciel.session();
        // The commit waits until both the owner's row and any pending bases have been written.
        db::Transaction transaction(session);
        tblWlasciciel.post();
        // A new owner gets his Id from the post; his bases follow him.
        if (pending_ && tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).asInteger() == 1) {
            // Reached only when his own bases are still chosen; pending ones left over after a
            // switch back to the minimum are dropped below. If the dataset shows no Id after the
            // post, the highest Id in the table is taken as his.
            int id = ownerId();
            if (id <= 0)
                id = session.scalar(QStringLiteral("SELECT MAX(Id) FROM \"Wlasc\""), {}, FirmDbPath)
                         .toInt();
            WriteOwnBases(id, A_Rok, A_Miesiac, *pending_);
        }
        transaction.commit();
        // Cleared only after the commit, so a failed save keeps the typed bases for another try.
        pending_.reset();
    }
    // Tells FormCloseQuery that the row has been dealt with, so it must be set before the modal
    // result closes the form.
    closing_ = true;
    setModalResult(ui::ModalResult::OK);
}

void TfrmEdWlasciciel::btnAnulujClick()
{
    btnAnuluj->setFocus();
    setModalResult(ui::ModalResult::OK);
}

void TfrmEdWlasciciel::FormCloseQuery(bool& canClose)
{
    // The question is asked only when there is something to lose: the form is not closing after
    // OK, the table is open, and its row is in edit or modified.
    if (closing_ || !tblWlasciciel.isActive()
        || !(tblWlasciciel.isEditing() || tblWlasciciel.isModified()))
        return;
    if (AskYesNo(QStringLiteral("Anulować modyfikacje danych właściciela?"))
        != ui::MsgButton::Yes) {
        // Any answer but Yes keeps the form open with the changes in place.
        canClose = false;
        return;
    }
    // Drops the changes to the row and the pending bases. Bases of an owner with an Id were stored
    // when they were entered and are not taken back here.
    tblWlasciciel.cancel();
    pending_.reset();
}
