/*
 * Edits a working-time norm as a fraction, and drives the repair of norms in a marked firm folder.
 * The editor binds its controls to dsEdit and relies on the base class to call Validate before
 * posting, which is where the decimal value is derived. The repair reuses the same editor for each
 * norm that cannot be converted automatically, then converts the rest and clears the mark.
 */
#include "framework/edwymiar.h"

#include "common/msgbox.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/normrepair.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/repair.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "platform/ui/numericedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString badNormValue = QStringLiteral(
    "Wymiar czasu pracy ma nie poprawną wartość.\rProszę poprawić wartość wymiaru czasu pracy.");

// Shows the norm editor once for the norm of that ID.
void EditWorkingTimeNorm(int id)
{
    // The kind selects which datasets the data context serves, so it must be set before the browse
    // dataset is opened and the editor created.
    ScopedBrowseKind kind(bkWymiarCzasuPracy);
    DmPrcOpenBrowse();
    db::Dataset* norms = DmPrcGetBrowseSrc();
    // A norm that can no longer be found is skipped without a message.
    if (!norms || !norms->locate(QStringLiteral("ID"), id))
        return;
    ui::makeForm<TfrmEditWymiarCzasuPracy>()->ShowEdit();
}

} // namespace

TfrmEditWymiarCzasuPracy::TfrmEditWymiarCzasuPracy(QWidget* owner)
    : TfrmEditSlownik(owner)
{
    setObjectName(QStringLiteral("frmEditWymiarCzasuPracy"));
    StampsYear = false;
    setWindowTitle(QStringLiteral("Edycja wymiaru pracy ..."));
    lblCaption->setText(QStringLiteral("WYMIAR PRACY"));
    // Names a control and ties it to the edited row. Validate reads the same row, so it sees the
    // values the user typed.
    auto bind = [this](auto* control, const char* name, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(dsEdit);
        control->setDataField(QLatin1String(field));
        return control;
    };
    edtNazwaEtatu = bind(new ui::DbEdit(pnlCenter), "edtNazwaEtatu", "NAZWAETATU");
    edtLicznik = bind(new ui::DbNumericEdit(pnlCenter), "edtLicznik", "LICZNIK");
    edtMianownik = bind(new ui::DbNumericEdit(pnlCenter), "edtMianownik", "MIANOWNIK");
    edtOpis = bind(new ui::DbEdit(pnlCenter), "edtOpis", "OPIS");
    edtLicznik->setMaximumWidth(60);
    edtMianownik->setMaximumWidth(60);
    auto* grid = new QGridLayout(pnlCenter);
    auto caption = [this](const QString& text) {
        QLabel* label = ui::label(pnlCenter, text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Nazwa :")), 0, 0);
    grid->addWidget(edtNazwaEtatu, 0, 1);
    auto* fraction = new QHBoxLayout;
    fraction->addWidget(edtLicznik);
    fraction->addWidget(ui::label(pnlCenter, QStringLiteral("/")));
    fraction->addWidget(edtMianownik);
    fraction->addStretch();
    grid->addWidget(caption(QStringLiteral("Wartość :")), 1, 0);
    grid->addLayout(fraction, 1, 1);
    grid->addWidget(caption(QStringLiteral("Opis :")), 2, 0);
    grid->addWidget(edtOpis, 2, 1);
    grid->setRowStretch(3, 1);
    resize(420, 220);
}

// Refuses a fraction without two positive parts, then stores its quotient: 3 / 4 gives 0.75 and 1
// / 3 gives 0.333. The check also keeps the division away from zero.
void TfrmEditWymiarCzasuPracy::Validate()
{
    db::Field& licznik = row().fieldByName(QStringLiteral("LICZNIK"));
    db::Field& mianownik = row().fieldByName(QStringLiteral("MIANOWNIK"));
    if (licznik.isNull() || mianownik.isNull() || licznik.asInteger() <= 0
        || mianownik.asInteger() <= 0) {
        ShowInformation(badNormValue);
        // The user has already seen the message, so the exception just stops the post.
        throw db::SilentAbort();
    }
    row()
        .fieldByName(QStringLiteral("WARTOSC"))
        .setAsFloat(
            double(RoundToDecimals(3, double(licznik.asInteger()) / mianownik.asInteger())));
}

void RepairMarkedWorkingTimeNorms(const QString& firmFolder)
{
    // Without the data module the mark stays in place for a later activation.
    if (!DM1 || !workingTimeNormRepairMarked(firmFolder))
        return;
    const bool repaired = db::ignoreOrdinaryErrors([] {
        db::TableDataset& norms = *DM1->tblWymiarPracy;
        for (const int id : unrepairableWorkingTimeNorms(norms)) {
            ShowInformation(badNormValue);
            EditWorkingTimeNorm(id);
        }
        // The editor wrote through the data context; the conversion reads
        // the norms as stored now.
        norms.refresh();
        repairWorkingTimeNorms(norms, *DM1->tblEtaty);
    });
    // Cleared only after the whole block succeeded; an ordinary error makes repaired false and
    // keeps the mark.
    if (repaired)
        clearWorkingTimeNormRepairMark(firmFolder);
}
