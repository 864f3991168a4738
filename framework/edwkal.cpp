/*
 * Builds the modal editor of one calendar pattern and keeps its unsaved state in memory. ShowAdd
 * and ShowEdit both go through Prepare and then pick one of two views with showCalendar: the
 * generator box, or the chart bound to mmtKalender. Generating a year moves from the first view to
 * the second. The flag modified_ together with nameChanged decides whether btnOKClick calls save
 * and whether btnAnulujClick asks before closing. Prepare has to run before tblWzory is searched,
 * because it opens that table in the dictionary folder.
 */
#include "framework/edwkal.h"

#include "calendar/calendarchart.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/maskedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString KeyField = QStringLiteral("ID_KEY");
const QString NameField = QStringLiteral("NazwaWzoruKalendarza");

// Datasets of the dictionary folder carry this tag.
constexpr int TagDictionary = 10;

// The one year whose Easter the editor knows without asking.
constexpr int PresetYear = 2001;

} // namespace

TfrmEditWzorKalendarza::TfrmEditWzorKalendarza(QWidget* owner)
    : ui::Form(owner)
    , tblWzory(QStringLiteral("tblWzory"))
{
    setObjectName(QStringLiteral("frmEditWzorKalendarza"));
    setWindowTitle(QStringLiteral("Edycja wzoru kalendarza"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    tblWzory.setSession(&session());
    tblWzory.setTag(TagDictionary);
    tblWzory.setTableName(QStringLiteral("d0004Y&D.db"));

    edtNazwa = ui::lineEdit(this, "edtNazwa");
    edtNazwa->setMaxLength(50);

    gbKalendarz = ui::named(new QGroupBox(QStringLiteral("Kalendarz roczny"), this), "gbKalendarz");
    Chart = new CalendarChart(gbKalendarz);
    auto* calendar = new QVBoxLayout(gbKalendarz);
    calendar->addWidget(Chart);

    gbTworzenie = ui::named(
        new QGroupBox(QStringLiteral("Tworzenie nowego wzoru kalendarza"), this), "gbTworzenie");
    edtRok = ui::named(new ui::MaskEdit(gbTworzenie), "edtRok");
    edtRok->setEditMask(QStringLiteral("!0000;1;_"));
    edtRok->setFixedWidth(52);
    QWidget* spin = ui::spinButtons(gbTworzenie, spbRokUp, spbRokDown, "spbRokUp", "spbRokDown");
    gbDni = new WeekHoursGroup(gbTworzenie);
    gbDni->chbStandardowe->show();
    btnTworz
        = ui::named(new ui::Button(QStringLiteral("Twórz kalendarz"), gbTworzenie), "btnTworz");
    gbSwieta = new MovableHolidaysGroup(gbTworzenie);
    auto* year = new QHBoxLayout;
    year->addWidget(ui::label(gbTworzenie, QStringLiteral("Kalendarz na rok:")));
    year->addWidget(edtRok);
    year->addWidget(spin);
    year->addStretch();
    year->addWidget(btnTworz);
    auto* generation = new QVBoxLayout(gbTworzenie);
    generation->addLayout(year);
    generation->addWidget(gbDni);
    generation->addWidget(gbSwieta);

    btnNowyRok = ui::named(new ui::Button(QStringLiteral("&Nowy rok"), this), "btnNowyRok");
    btnEdytuj = ui::named(new ui::Button(QStringLiteral("&Edytuj"), this), "btnEdytuj");
    btnNowyRok->setEnabled(false);
    btnEdytuj->setEnabled(false);
    QHBoxLayout* buttons = ui::okCancelRow(*this, btnOK, btnAnuluj);
    // Both buttons go in at index 0, so the one inserted last, btnNowyRok, ends up leftmost.
    buttons->insertWidget(0, btnEdytuj);
    buttons->insertWidget(0, btnNowyRok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ui::editRow(this, QStringLiteral("Nazwa Wzoru Kalendarza"), edtNazwa));
    layout->addWidget(gbKalendarz);
    layout->addWidget(gbTworzenie);
    layout->addStretch();
    layout->addLayout(buttons);
    // With SetFixedSize the window follows the layout's size hint, so it resizes by itself when
    // showCalendar swaps the two group boxes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::on(btnTworz, &QPushButton::clicked, this, &TfrmEditWzorKalendarza::btnTworzClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditWzorKalendarza::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditWzorKalendarza::btnAnulujClick);
    ui::on(spbRokUp, &QToolButton::clicked, this, &TfrmEditWzorKalendarza::spbRokUpClick);
    ui::on(spbRokDown, &QToolButton::clicked, this, &TfrmEditWzorKalendarza::spbRokDownClick);
    // OK is blocked while a day is being edited on the chart, so save cannot run on a half-entered
    // day. A stored day marks the pattern as modified whatever value the signal carries.
    connect(Chart, &CalendarChart::editingChanged, this,
        [this](bool editing) { btnOK->setEnabled(!editing); });
    connect(Chart, &CalendarChart::dayStored, this, [this](bool) { modified_ = true; });
}

// Looks the shared session up on each call and throws when it is not registered, so callers may
// use the reference without a check.
db::Session& TfrmEditWzorKalendarza::session() const
{
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    if (!yd)
        throw db::DatabaseError(QStringLiteral("Sesja bazy danych \"YD\" nie istnieje"));
    return *yd;
}

void TfrmEditWzorKalendarza::Prepare()
{
    // The chart holds a pointer to mmtKalender; it is detached first so that it shows nothing
    // while the callers reload or rebuild that year.
    Chart->setCalendar(nullptr);
    modified_ = false;
    gbDni->chbStandardowe->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to bring the hours group
    // in line with the box.
    gbDni->chbStandardoweClick();
    edtRok->setValue(QString::number(A_Rok));
    Preset2001();
    // The table is closed before its folder is set and opened again, so a repeated Prepare reads
    // the names afresh.
    tblWzory.close();
    tblWzory.setFolder(DictionaryDbPath);
    tblWzory.open();
}

// Fills in Easter for the preset year and leaves the holidays group as it is for any other. It
// reads edtRok, so it must be called after the year has been set: stepping up from 2000 gives 2001
// and sets 15 April.
void TfrmEditWzorKalendarza::Preset2001()
{
    if (edtRok->value().toInt() == PresetYear)
        gbSwieta->SetEaster(QDate(PresetYear, 4, 15));
}

void TfrmEditWzorKalendarza::spbRokUpClick()
{
    edtRok->setValue(QString::number(edtRok->value().toInt() + 1));
    Preset2001();
}

void TfrmEditWzorKalendarza::spbRokDownClick()
{
    edtRok->setValue(QString::number(edtRok->value().toInt() - 1));
    Preset2001();
}

// Keeps the view, the chart's binding and the OK button in step. With the generator visible the
// chart has no calendar and OK is disabled, so nothing can be saved until a year exists.
void TfrmEditWzorKalendarza::showCalendar(bool shown)
{
    gbTworzenie->setVisible(!shown);
    gbKalendarz->setVisible(shown);
    Chart->setEnabled(shown);
    Chart->setCalendar(shown ? &mmtKalender : nullptr);
    btnOK->setEnabled(shown);
}

// The key stays 0 until save reads the one the table gives the new row. The empty stored name
// makes any typed name count as a change.
ui::ModalResult TfrmEditWzorKalendarza::ShowAdd()
{
    newPattern_ = true;
    key_ = 0;
    storedName_.clear();
    Prepare();
    showCalendar(false);
    gbDni->SetStandardWeek();
    edtNazwa->setFocus();
    return showModal();
}

ui::ModalResult TfrmEditWzorKalendarza::ShowEdit()
{
    db::Dataset* browse = DmPrcGetBrowseSrc();
    // Without a row under the browse cursor there is nothing to edit, so the form is not shown and
    // the caller gets Cancel.
    if (!browse || !browse->isActive() || browse->isEmpty())
        return ui::ModalResult::Cancel;
    newPattern_ = false;
    key_ = browse->fieldByName(KeyField).asInteger();
    Prepare();
    // The browse dataset may be older than the dictionary, so the key is looked up again in the
    // freshly opened table.
    if (!tblWzory.locate(KeyField, key_))
        RaiseError(QStringLiteral("Wzór kalendarza nie istnieje; mógł go usunąć inny użytkownik."));
    storedName_ = tblWzory.fieldByName(NameField).asString();
    edtNazwa->setText(storedName_);
    mmtKalender = LoadPatternYear(session(), DictionaryDbPath, key_, A_Rok);
    // A pattern without days in the working year drops into the generator view; key_ is already
    // set, so the generated days belong to the existing pattern.
    if (mmtKalender.isEmpty()) {
        ShowInformation(QStringLiteral("Brak zdefiniowanego wzorca kalendarza na rok ")
            + QString::number(A_Rok));
        showCalendar(false);
        gbDni->SetStandardWeek();
    } else {
        showCalendar(true);
    }
    return showModal();
}

// Reachable while the generator box is visible, when the chart is detached, so mmtKalender can be
// replaced as a whole before showCalendar binds it again.
void TfrmEditWzorKalendarza::btnTworzClick()
{
    mmtKalender
        = BuildPatternYear(key_, edtRok->value().toInt(), gbDni->settings(), gbSwieta->holidays());
    modified_ = true;
    showCalendar(true);
}

bool TfrmEditWzorKalendarza::nameChanged() const
{
    return edtNazwa->text() != storedName_;
}

void TfrmEditWzorKalendarza::btnOKClick()
{
    if (edtNazwa->text().trimmed().isEmpty()) {
        // None cancels the closing that the button would otherwise cause. The name is tested
        // trimmed, so blanks alone are refused, but it is stored as typed.
        setModalResult(ui::ModalResult::None);
        ShowInformation(QStringLiteral("Uwaga !!! Wzór kalendarza musi posiadać nazwę"));
        return;
    }
    if (modified_ || nameChanged()) {
        // A failed save keeps the editor open with everything typed.
        setModalResult(ui::ModalResult::None);
        save();
    }
    setModalResult(ui::ModalResult::Yes);
}

// Writes the name row first, because a new pattern's key is known only after the post, and then
// the days under that key. If just the name changed, the stored days are not touched.
void TfrmEditWzorKalendarza::save()
{
    db::Session& yd = session();
    try {
        db::Transaction transaction(yd);
        if (newPattern_)
            tblWzory.append();
        else if (tblWzory.locate(KeyField, key_))
            tblWzory.edit();
        else
            RaiseError(
                QStringLiteral("Wzór kalendarza nie istnieje; mógł go usunąć inny użytkownik."));
        tblWzory.fieldByName(NameField).setAsString(edtNazwa->text());
        tblWzory.post();
        const int key = tblWzory.fieldByName(KeyField).asInteger();
        if (modified_)
            ReplacePatternYear(yd, DictionaryDbPath, key, mmtKalender.Rok, mmtKalender.days);
        transaction.commit();
        // The members change after the commit, not before. If storing the days of a new pattern
        // fails, newPattern_ is still true and the next try appends again instead of looking for a
        // row that was rolled back.
        key_ = key;
        newPattern_ = false;
        storedName_ = edtNazwa->text();
        modified_ = false;
    } catch (...) {
        // The transaction rolled back, but the dataset still shows what it
        // posted: read the names again, so that the next try starts clean.
        if (tblWzory.isEditing())
            tblWzory.cancel();
        tblWzory.refresh();
        // Rethrown so that btnOKClick does not reach its Yes and the editor stays open.
        throw;
    }
}

void TfrmEditWzorKalendarza::btnAnulujClick()
{
    // The question is put only when something changed. Any answer but Yes resets the result to
    // None, which keeps the editor open.
    if ((modified_ || nameChanged())
        && AskConfirmation(QStringLiteral("Uwaga zmiany nie zostaną zapamiętane !\r\rCzy chcesz "
                                          "zrezygnować z zapisania wzoru kalendarza ?"),
               2)
            != ui::MsgButton::Yes)
        setModalResult(ui::ModalResult::None);
}
