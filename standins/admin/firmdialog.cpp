#include "standins/admin/firmdialog.h"

#include "app/alltables.h"
#include "platform/db/schema.h"
#include "platform/sys/error.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"
#include "standins/admin/newfirm.h"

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
    setObjectName(QStringLiteral("FirmDialog"));
    setWindowTitle(QStringLiteral("Nowa firma"));
    auto* tabs = new QTabWidget(this);
    QHash<QString, QFormLayout*> pages;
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
    edtNumer->setRange(1, 99999);
    edtNumer->setValue(store_.nextFirmNumber());
    const db::TableDef* table = programCatalogue().find(QStringLiteral("D00002AD"));
    for (const FirmField& field : firmFields()) {
        QFormLayout* form = page(field.page);
        if (field.column == QStringLiteral("NazwaPelna"))
            form->addRow(QStringLiteral("Numer firmy:"), edtNumer);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + field.column);
        if (const db::ColumnDef* column = table ? table->findColumn(field.column) : nullptr)
            edit->setMaxLength(column->size);
        edit->setText(FirmData().*field.member);
        form->addRow(field.label + u':', edit);
        edits_.insert(field.column, edit);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("&Zatwierdź"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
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
    for (const FirmField& field : firmFields())
        data.*field.member = edits_.value(field.column)->text();
    try {
        createdId_ = store_.addFirm(data);
        seedNewFirmRows(store_, createdId_);
    } catch (const sys::Error& error) {
        showError(error.message());
        return;
    }
    showInformation(QStringLiteral("Utworzono firmę nr %1 „%2”.")
                        .arg(data.numer)
                        .arg(data.nazwaPelna.trimmed()));
    accept();
}

} // namespace standin
