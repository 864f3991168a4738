/*
 * Lets the user add or correct one definition row of the caller's table in a modal window.
 * CreateFor puts that table into append or edit state before showing the form, and the edit fields
 * work on the pending row through a DataSource. OK checks the row, refuses an ID already in use
 * and posts; Cancel drops the row. Whichever way the window closes, CreateFor makes sure that no
 * pending row stays behind.
 */
#include "hr/reminders/eddterminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>

TedDTerrminarz::TedDTerrminarz(QWidget* owner, int mode, db::Dataset& table)
    : TfrmEditSzablon(owner)
    , mode_(mode)
    , table_(table)
{
    setObjectName(QStringLiteral("edDTerrminarz"));
    lblCaption->setText(QStringLiteral("DEF. TERMINU"));
    auto* source = new db::DataSource(&table, this);
    auto* grid = new QGridLayout(pnlCenter);
    auto edit = [&](const char* name, const QString& caption, const QString& field, int width) {
        auto* e = new ui::DbEdit(pnlCenter);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(source);
        e->setDataField(field);
        e->setMinimumWidth(width);
        // Read once, before the label is added: adding it raises rowCount(), and the edit would
        // land one row below its label.
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, pnlCenter), row, 0);
        grid->addWidget(e, row, 1, Qt::AlignLeft);
        return e;
    };
    dbeIdTermin = edit("dbeIdTermin", QStringLiteral("ID :"), QStringLiteral("id_termin"), 50);
    dbeOpisTermin
        = edit("dbeOpisTermin", QStringLiteral("Opis :"), QStringLiteral("opis_termin"), 420);
    // With None neither button closes the window by itself; the click handlers set the result, so
    // a failed check leaves it open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TedDTerrminarz::btnOkClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TedDTerrminarz::btnAnulujClick);
    onShow = [this] {
        TfrmEditSzablon::FormShow();
        FormShow();
    };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
}

ui::ModalResult TedDTerrminarz::CreateFor(QWidget* AOwner, int Mode, db::Dataset& Table)
{
    if (!Table.isActive())
        RaiseError(QStringLiteral("Zbiór danych jest nieaktywny. Przed wykonaniem operacji "
                                  "należy go otworzyć."));
    if (Table.isEditing())
        RaiseError(QStringLiteral("Zbiór danych w niewłaściwym stanie. Przed wykonaniem "
                                  "operacji należy zatwierdzić/anulować zmiany."));
    const ui::FormPtr<TedDTerrminarz> form(new TedDTerrminarz(AOwner, Mode, Table));
    form->create();
    if (Mode == 0) {
        form->text_ = QStringLiteral("Wprowadzanie nowego terminu");
        // Taken before append() moves the cursor, so that btnAnulujClick can return to this row.
        // An empty table has no row to remember.
        if (!Table.isEmpty())
            form->remembered_ = Table.bookmark();
        Table.append();
    } else {
        form->text_ = QStringLiteral("Poprawianie danych terminu");
        // The ID stays fixed because btnOkClick looks for duplicates in mode 0 only.
        form->dbeIdTermin->setEnabled(false);
        QPalette aqua = form->dbeIdTermin->palette();
        aqua.setColor(QPalette::Base, Qt::cyan);
        form->dbeIdTermin->setPalette(aqua);
        Table.edit();
    }
    const ui::ModalResult result = form->showModal();
    // Still editing means the window was closed past both handlers; the pending row is dropped.
    if (Table.isEditing())
        Table.cancel();
    return result;
}

void TedDTerrminarz::FormShow()
{
    setWindowTitle(QStringLiteral("%1").arg(text_));
    (mode_ == 0 ? dbeIdTermin : dbeOpisTermin)->setFocus();
}

// Gathers both messages before showing them, so the user sees the gaps at once. Values are
// trimmed: an ID of two spaces counts as empty.
bool TedDTerrminarz::Validate()
{
    QString text;
    auto empty = [this](const char* field) {
        return table_.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
    };
    if (empty("id_termin"))
        text += QStringLiteral("Proszę wypełnić pole \"ID\"\r\n");
    if (empty("opis_termin"))
        text += QStringLiteral("Proszę wypełnić pole \"Opis\"\r\n");
    if (text.isEmpty())
        return true;
    ShowInformation(text);
    return false;
}

void TedDTerrminarz::btnOkClick()
{
    btnOK->setFocus();
    if (!Validate())
        return;
    // A definition whose ID exists is refused before posting, so that what
    // the user typed stays in the window.
    if (mode_ == 0) {
        const QString id = table_.fieldByName(QStringLiteral("id_termin")).asString();
        // A null result means that no row has this ID. In mode 1 the query would find the edited
        // row itself, so it is skipped there.
        const QVariant found
            = db::Session::find(QStringLiteral("YD"))
                  ->scalar(QStringLiteral("SELECT 1 FROM \"DTerminarz\" WHERE id_termin = :aId"),
                      {{QStringLiteral("aId"), id}}, DictionaryDbPath);
        if (!found.isNull()) {
            ShowInformation(
                QStringLiteral("Termin o identyfikatorze \"%1\" już istnieje.").arg(id));
            dbeIdTermin->setFocus();
            return;
        }
    }
    try {
        table_.post();
    } catch (const std::exception&) {
        // Ends the edit before the window closes; the Cancel result tells the caller that nothing
        // was saved.
        table_.cancel();
        ShowInformation(QStringLiteral("Wystąpił błąd w czasie zapisywania danych.\r\nDane "
                                       "zostaną utracone.\r\nOkno zostanie zamknięte."));
        setModalResult(ui::ModalResult::Cancel);
        return;
    }
    setModalResult(ui::ModalResult::Yes);
}

void TedDTerrminarz::btnAnulujClick()
{
    // The pending row is dropped before the cursor moves back to the remembered row, which must
    // still exist.
    if (table_.isEditing())
        table_.cancel();
    if (mode_ == 0 && remembered_.isValid() && table_.bookmarkValid(remembered_))
        table_.gotoBookmark(remembered_);
    setModalResult(ui::ModalResult::Cancel);
}
