/*
 * Fills in a form over one row of the caller's dataset and reports Yes only once four fields hold
 * text. The edits share one data source on table_, so the OK handler can check the row's fields
 * instead of the widgets. Showing the form runs the base class's step first, then dates the row if
 * it is being inserted. The code here neither posts nor cancels the row.
 */
#include "hr/card/edochronadanych.h"

#include "common/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfrmEdOchronaDanych::TfrmEdOchronaDanych(db::Dataset& table, QWidget* owner)
    : TfrmEditSzablon(owner)
    , table_(table)
{
    setObjectName(QStringLiteral("frmEdOchronaDanych"));
    setWindowTitle(QStringLiteral("Ochrona danych"));
    lblCaption->setText(QStringLiteral("Ochrona danych"));
    auto* source = new db::DataSource(&table, this);
    auto* outer = new QVBoxLayout(pnlCenter);
    auto* box = new QGroupBox(QStringLiteral("Edycja informacji o danych osobowych :"), pnlCenter);
    outer->addWidget(box);
    auto* g = new QGridLayout(box);
    auto edit = [&](const char* name, const QString& caption, const QString& field) {
        auto* e = ui::named(new ui::DbEdit(box), name);
        e->setDataSource(source);
        e->setDataField(field);
        e->setMinimumWidth(360);
        // An empty QGridLayout already reports one row, so the four edits land in rows 1 to 4, in
        // the order of the calls below.
        const int row = g->rowCount();
        g->addWidget(ui::label(box, caption), row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    dbeCel = edit("dbeCel", QStringLiteral("Dane udostępniono w celu:"), QStringLiteral("CEL"));
    dbeData = edit("dbeData", QStringLiteral("Data :"), QStringLiteral("Data"));
    dbeOsoba = edit("dbeOsoba", QStringLiteral("Osoba odpowiedzialna  :"),
        QStringLiteral("OSOBAODPOWIEDZIALNA"));
    dbeKomu = edit(
        "dbeKomu", QStringLiteral("Komu udostepniono :"), QStringLiteral("KomuUdostepniono"));
    // btnOKClick sets the result itself after its checks. A result on the button could end the
    // dialog with a required field still empty.
    btnOK->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEdOchronaDanych::btnOKClick);
    // This class has its own FormShow, so the base step has to be called by its qualified name.
    onShow = [this] {
        TfrmEditSzablon::FormShow();
        FormShow();
    };
}

void TfrmEdOchronaDanych::FormShow()
{
    // Only a new disclosure is dated now: confirming an edit must not
    // replace the stored date.
    if (table_.state() == db::DatasetState::Insert)
        table_.fieldByName(QStringLiteral("Data")).setAsDateTime(sys::now());
}

void TfrmEdOchronaDanych::btnOKClick()
{
    // Moves the focus out of the edit being typed in before the loop reads the row, since the loop
    // never looks at the edits' text.
    btnOK->setFocus();
    const std::pair<const char*, const char*> required[] = {
        {"CEL", "Pole dotyczące celu udostępnienia danych musi być wypełnione."},
        {"Data", "Pole dotyczące daty musi być wypełnione."},
        {"OSOBAODPOWIEDZIALNA", "Pole dotyczące osoby odpowiedzialnej musi być wypełnione."},
        {"KomuUdostepniono", "Pole dotyczące tego, komu udostepniono dane musi być wypełnione."},
    };
    // The array's order decides which message comes first; one click reports one field and leaves
    // the form open.
    for (const auto& [field, message] : required) {
        const db::Field& f = table_.fieldByName(QLatin1String(field));
        // Text of spaces alone counts as empty, because it is trimmed before the test.
        if (f.isNull() || f.asString().trimmed().isEmpty()) {
            ShowError(QString::fromUtf8(message));
            return;
        }
    }
    setModalResult(ui::ModalResult::Yes);
}
