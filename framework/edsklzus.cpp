/*
 * Builds the form for a set of contribution rates and checks the rates before the base class posts
 * the row. One helper creates every rate edit, binds it to its field and records it in rates_, and
 * Validate later walks that list. The layout has a general block on top and a group box each for
 * the employer's and the employee's part.
 */
#include "framework/edsklzus.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "platform/ui/numericedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmEditSkladkiZUS::TfrmEditSkladkiZUS(QWidget* owner)
    : TfrmEditSlownik(owner)
{
    setObjectName(QStringLiteral("frmEditSkladkiZUS"));
    setWindowTitle(QStringLiteral("Edycja Składek ZUS ..."));
    lblCaption->setText(QStringLiteral("SKŁADKI NA UBEZPIECZENIE"));
    auto* v = new QVBoxLayout(pnlCenter);
    auto* top = new QGridLayout;
    v->addLayout(top);
    int r = 0;
    // One name serves twice: "StopaFP" is the field, and with the prefix it becomes the object
    // name "edtStopaFP". The name must therefore match the dataset field exactly. The row counter
    // is taken by reference, so successive calls fill successive rows.
    auto rateRow = [this](QGridLayout* grid, int& row, const QString& caption, const char* name) {
        auto* edit = new ui::DbNumericEdit(pnlCenter);
        edit->setObjectName(QStringLiteral("edt") + QLatin1String(name));
        edit->setDataSource(dsEdit);
        edit->setDataField(QLatin1String(name));
        edit->setMaximumWidth(90);
        auto* label = ui::label(pnlCenter, caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // The counter advances in this last call, so caption, edit and per cent sign share one
        // row.
        grid->addWidget(ui::label(pnlCenter, QStringLiteral("[ % ]")), row++, 2);
        // Registers the edit for Validate; a rate edit added without this helper would not be
        // range-checked.
        rates_.push_back(edit);
        return edit;
    };
    edtNazwa = new ui::DbEdit(pnlCenter);
    edtNazwa->setObjectName(QStringLiteral("edtNazwa"));
    edtNazwa->setDataSource(dsEdit);
    edtNazwa->setDataField(QStringLiteral("Nazwa"));
    auto* nameLabel = ui::label(pnlCenter, QStringLiteral("Zatrudniony jako :"));
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(nameLabel, r, 0);
    // The name spans the columns of both the edit and the per cent sign.
    top->addWidget(edtNazwa, r++, 1, 1, 2);
    edtStopaUS = rateRow(top, r, QStringLiteral("Składka  ZUS (do 1999 r) :"), "StopaUS");
    edtStopaFP = rateRow(top, r, QStringLiteral("Składka na Fundusz Pracy :"), "StopaFP");
    edtStopaFG = rateRow(top, r, QStringLiteral("Składka na Fundusz Gwarancyjny :"), "StopaFG");
    edtStopaFEP
        = rateRow(top, r, QStringLiteral("Składka na Fundusz Emerytur Pomostowych: :"), "StopaFEP");
    // Boxes appear in the order of the calls. Qt moves widgets added to the returned grid into the
    // box, although rateRow creates them on pnlCenter.
    auto group = [this, v](const QString& caption) {
        auto* box = new QGroupBox(caption, pnlCenter);
        auto* grid = new QGridLayout(box);
        v->addWidget(box);
        return grid;
    };
    QGridLayout* employer = group(QStringLiteral("Część składki opłacona przez pracodawcę :"));
    // Each box has a grid of its own, so the row count starts again at 0.
    r = 0;
    edtStopaEmerPracodawcy
        = rateRow(employer, r, QStringLiteral("Ubezpieczenie emerytalne :"), "StopaEmerPracodawcy");
    edtStopaRentowaPracodawcy
        = rateRow(employer, r, QStringLiteral("Ubezpieczenie rentowe :"), "StopaRentowaPracodawcy");
    edtStopaWypadkowaPracodawcy = rateRow(
        employer, r, QStringLiteral("Ubezpieczenie wypadkowe :"), "StopaWypadkowaPracodawcy");
    QGridLayout* employee = group(QStringLiteral("Część składki opłacana w imieniu pracownika :"));
    r = 0;
    edtStopaEmerPracownika
        = rateRow(employee, r, QStringLiteral("Ubezpieczenie emerytalne :"), "StopaEmerPracownika");
    edtStopaRentowaPracownika
        = rateRow(employee, r, QStringLiteral("Ubezpieczenie rentowe :"), "StopaRentowaPracownika");
    edtStopaChorobowaPracownika = rateRow(
        employee, r, QStringLiteral("Ubezpieczenie chorobowe :"), "StopaChorobowaPracownika");
    v->addStretch();
    resize(460, 560);
    onActivate = [this] { edtNazwa->setFocus(); };
}

void TfrmEditSkladkiZUS::Validate()
{
    // Rates are checked one at a time in the order they were created, and their sum is not
    // limited. Both ends are allowed: 0 and 100 pass, 100.5 raises the error with the focus on its
    // edit, and later rates are then not looked at.
    for (ui::DbNumericEdit* edit : rates_)
        RequireRange(edit, row().fieldByName(edit->dataField()).asFloat(), 0, 100,
            QStringLiteral("Stopa składki musi mieścić się w przedziale od 0 do 100 %."));
}
