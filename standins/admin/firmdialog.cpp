/*
 * Shows and saves a firm's data, for a new firm and an existing one alike. The list from
 * firmFields() drives it: each entry names a page, a label, a column and a FirmData member, and
 * the same list builds the edits, fills them and reads them back, so the three cannot drift apart.
 * Both constructors call build() before filling, because the controls do not exist until then.
 * Whether `editedId_` is 0 decides if confirming adds a firm or updates one.
 */
#include "standins/admin/firmdialog.h"

#include "app/alltables.h"
#include "platform/db/schema.h"
#include "platform/sys/error.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"
#include "standins/admin/newfirm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace standin {

FirmDialog::FirmDialog(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setWindowTitle(QStringLiteral("Nowa firma"));
    build();
    // Only a suggestion: the box stays editable, and the number in it at confirmation is the one
    // used.
    edtNumer->setValue(store_.nextFirmNumber());
    const FirmData defaults;
    for (const FirmField& field : firmFields())
        edits_.value(field.column)->setText(defaults.*field.member);
    // The item is looked up by its data, not its position: tax type 1 stands at index 0 and type 0
    // at index 1.
    cbxPodatkiTyp->setCurrentIndex(cbxPodatkiTyp->findData(defaults.podatkiTyp));
}

FirmDialog::FirmDialog(AdminStore& store, int firmId, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , editedId_(firmId)
{
    setWindowTitle(QStringLiteral("Dane firmy"));
    build();
    const std::optional<FirmData> firm = store_.firmData(firmId);
    // Thrown from the constructor, so the dialog never comes into being; whoever opens it must be
    // ready to catch this.
    if (!firm)
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(firmId));
    edtNumer->setValue(firm->numer);
    // The number is part of the firm's folder name, so changing it would point the firm at another
    // folder than the one with its data.
    edtNumer->setEnabled(false);
    for (const FirmField& field : firmFields())
        edits_.value(field.column)->setText((*firm).*field.member);
    cbxPodatkiTyp->setCurrentIndex(cbxPodatkiTyp->findData(firm->podatkiTyp));
}

void FirmDialog::build()
{
    setObjectName(QStringLiteral("FirmDialog"));
    auto* tabs = new QTabWidget(this);
    QHash<QString, QFormLayout*> pages;
    // Makes a tab the first time a page name turns up and reuses it afterwards. Tabs thus stand in
    // the order in which the fields first name them, and the fields of one page need not be
    // neighbours in the list.
    const auto page = [&](const QString& name) {
        if (!pages.contains(name)) {
            auto* widget = new QWidget(tabs);
            auto* form = new QFormLayout(widget);
            tabs->addTab(widget, name);
            pages.insert(name, form);
        }
        return pages.value(name);
    };

    edtNumer = new QSpinBox(this);
    edtNumer->setObjectName(QStringLiteral("edtNumer"));
    // Up to five digits, the width to which firm folder names are padded (F00001 to F99999).
    edtNumer->setRange(1, 99999);
    cbxPodatkiTyp = new QComboBox(this);
    cbxPodatkiTyp->setObjectName(QStringLiteral("cbxPodatkiTyp"));
    cbxPodatkiTyp->addItem(
        QStringLiteral("1 – podstawa opodatkowania i zaliczki w pełnych złotych"), 1);
    cbxPodatkiTyp->addItem(QStringLiteral("0 – kwoty podatku co do grosza"), 0);
    cbxPodatkiTyp->addItem(QStringLiteral("2 – typ innych programów rodziny"), 2);
    const db::TableDef* table = programCatalogue().find(QStringLiteral("D00002AD"));
    for (const FirmField& field : firmFields()) {
        QFormLayout* form = page(field.page);
        // The number and the tax type are not text fields of the list, so they are hung on the
        // columns NazwaPelna and BankRachunek. Without those columns in the list the two controls
        // would have no row in a form.
        if (field.column == QStringLiteral("NazwaPelna"))
            form->addRow(QStringLiteral("Numer firmy:"), edtNumer);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + field.column);
        // Typing stops at the size of the database column. A column the catalogue does not know
        // keeps the default limit of QLineEdit.
        if (const db::ColumnDef* column = table ? table->findColumn(field.column) : nullptr)
            edit->setMaxLength(column->size);
        form->addRow(field.label + u':', edit);
        edits_.insert(field.column, edit);
        if (field.column == QStringLiteral("BankRachunek"))
            form->addRow(QStringLiteral("Zaokrąglanie podatku:"), cbxPodatkiTyp);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("&Zatwierdź"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // Goes to btnOKClick and not straight to accept(), so that the dialog closes only after a
    // successful save.
    connect(btnOK, &QPushButton::clicked, this, &FirmDialog::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(560, 420);
}

void FirmDialog::btnOKClick()
{
    FirmData data;
    data.numer = edtNumer->value();
    // Texts go to the store exactly as typed; the trimming further down serves the message alone.
    for (const FirmField& field : firmFields())
        data.*field.member = edits_.value(field.column)->text();
    data.podatkiTyp = cbxPodatkiTyp->currentData().toInt();
    try {
        if (editedId_ != 0) {
            store_.updateFirm(editedId_, data);
            createdId_ = editedId_;
        } else {
            createdId_ = store_.addFirm(data);
            seedNewFirmRows(store_, createdId_);
        }
    } catch (const sys::Error& error) {
        showError(error.message());
        return;
    }
    showInformation((editedId_ != 0 ? QStringLiteral("Zapisano dane firmy nr %1 „%2”.")
                                    : QStringLiteral("Utworzono firmę nr %1 „%2”."))
                        .arg(data.numer)
                        .arg(data.nazwaPelna.trimmed()));
    accept();
}

} // namespace standin
