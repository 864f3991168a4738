/*
 * Extends the base certificate dialog with two groups of fields: the employee's contract and a
 * charge on the pay. The constructor places them below the base's rows and ties the two charge
 * edits to the check box. LoadLastUmowa is a separate step that fills the contract fields from the
 * firm's database, so the caller has to run it for the employee concerned.
 */
#include "rtf/dlgzaswaowynagrodzeniu.h"

#include "common/globvar.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "rtf/reprtfrep.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPalette>

namespace {

void setActive(QLineEdit* edit, bool active)
{
    edit->setEnabled(active);
    QPalette palette = edit->palette();
    // Both colours come from a fresh default palette, not from the edit's own, which this function
    // has already changed. That way switching back on restores the normal background.
    palette.setColor(QPalette::Base,
        active ? QPalette().color(QPalette::Base)
               : QPalette().color(QPalette::Inactive, QPalette::Window));
    edit->setPalette(palette);
}

} // namespace

TdlgZaswiadOWynagrodzeniu::TdlgZaswiadOWynagrodzeniu(QWidget* owner)
    : TfrmDlgZaswiadczeOZar(owner)
{
    setObjectName(QStringLiteral("dlgZaswiadOWynagrodzeniu"));
    setWindowTitle(QStringLiteral("Parametry raportu"));

    auto* grid = new QGridLayout;
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Stanowisko")), 0, 0);
    edStanowisko = ui::lineEdit(pnlCenter, "edStanowisko");
    grid->addWidget(edStanowisko, 0, 1, 1, 3);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Umowa zawarta na czas")), 1, 0);
    edUmowaNaCzas = ui::lineEdit(pnlCenter, "edUmowaNaCzas");
    grid->addWidget(edUmowaNaCzas, 1, 1, 1, 3);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Umowa zawarta w dniu")), 2, 0);
    edDataZawarciaUmowy = ui::lineEdit(pnlCenter, "edDataZawarciaUmowy");
    grid->addWidget(edDataZawarciaUmowy, 2, 1);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Na okres")), 3, 0);
    edDataOd = ui::lineEdit(pnlCenter, "edDataOd");
    edDataDo = ui::lineEdit(pnlCenter, "edDataDo");
    grid->addWidget(edDataOd, 3, 1);
    grid->addWidget(edDataDo, 3, 2);
    // The dates are shown as the text read from the contract and cannot be typed over, whereas the
    // position and contract term above stay editable.
    for (QLineEdit* date : {edDataZawarciaUmowy, edDataOd, edDataDo}) {
        date->setReadOnly(true);
        date->setEnabled(false);
    }
    body()->addLayout(grid);

    auto* charge = ui::named(
        new QGroupBox(QStringLiteral("Informacja o obciążeniach"), pnlCenter), "grpObciazenia");
    auto* chargeGrid = new QGridLayout(charge);
    chbxJestObciazone
        = ui::checkBox(charge, "chbxJestObciazone", QStringLiteral("Wynagrodzenie jest obciążone"));
    chargeGrid->addWidget(chbxJestObciazone, 0, 0, 1, 2);
    chargeGrid->addWidget(ui::label(charge, QStringLiteral("kwotą: ")), 1, 0);
    edKwotaObciazenia = ui::lineEdit(charge, "edKwotaObciazenia");
    chargeGrid->addWidget(edKwotaObciazenia, 1, 1);
    chargeGrid->addWidget(ui::label(charge, QStringLiteral("z tytułu: ")), 2, 0);
    edTytulObciazenia = ui::lineEdit(charge, "edTytulObciazenia");
    chargeGrid->addWidget(edTytulObciazenia, 2, 1);
    body()->addWidget(charge);
    body()->addStretch();

    ui::on(chbxJestObciazone, &QCheckBox::toggled, this,
        &TdlgZaswiadOWynagrodzeniu::chbxJestObciazoneClick);
    // An unchecked box emits no toggled signal at the start, so this first call is needed to
    // disable the charge edits.
    chbxJestObciazoneClick();
    resize(560, 540);
}

void TdlgZaswiadOWynagrodzeniu::chbxJestObciazoneClick()
{
    const bool charged = chbxJestObciazone->isChecked();
    setActive(edKwotaObciazenia, charged);
    setActive(edTytulObciazenia, charged);
}

// Sorting by contract date, newest first, lets the first record stand for the newest contract: of
// two dated 2 January and 5 March of one year, the March one is shown. Later records are not read.
void TdlgZaswiadOWynagrodzeniu::LoadLastUmowa(int personId)
{
    db::QueryDataset query(QStringLiteral("qryUmowa"));
    query.setSession(db::Session::find(QStringLiteral("YD")));
    query.setFolder(FirmDbPath);
    query.setSql(QStringList{QStringLiteral("select RodzajUmowy, CzasWykonywanejPracy, "
                                            "DataZawarciaUmowy, OkresOd, OkresDo from "
                                            "\"F0009y&d.db\" where IDPracownika = :PersonId"),
        QStringLiteral(" ORDER BY DataZawarciaUmowy DESC ")});
    // The name must match the :PersonId placeholder in the SQL, and the value has to be set before
    // the query opens.
    query.setParam(QStringLiteral("PersonId"), personId);
    query.open();
    query.first();
    edStanowisko->setText(FieldText(query, QStringLiteral("RodzajUmowy")));
    edUmowaNaCzas->setText(FieldText(query, QStringLiteral("CzasWykonywanejPracy")));
    edDataZawarciaUmowy->setText(FieldText(query, QStringLiteral("DataZawarciaUmowy")));
    edDataOd->setText(FieldText(query, QStringLiteral("OkresOd")));
    edDataDo->setText(FieldText(query, QStringLiteral("OkresDo")));
    query.close();
    // Set last, so if the query throws, PersonId keeps its earlier value.
    PersonId = personId;
}
