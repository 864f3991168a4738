/*
 * Builds the form for one set of earning costs and tax relief and supplies the rules for its row.
 * The controls are bound to fields of the inherited dsEdit, so their values travel through the
 * dataset. The base class drives the sequence: it calls PresetNew after appending a row and
 * Validate before posting one.
 */
#include "framework/edkouzys.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "platform/ui/numericedit.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

TfrmEditKosztyUzysku::TfrmEditKosztyUzysku(QWidget* owner)
    : TfrmEditSlownik(owner)
{
    setObjectName(QStringLiteral("frmEditKosztyUzysku"));
    setWindowTitle(QStringLiteral("Edycja kosztów uzyskania / ulgi zaliczki ..."));
    lblCaption->setText(QStringLiteral("KOSZTY UZYSKANIA / ULGA ZALICZKI"));
    auto* grid = new QGridLayout(pnlCenter);
    // The generic parameter keeps the concrete control type, so the result can be assigned to the
    // typed member without a cast.
    auto bind = [this](auto* control, const char* name, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(dsEdit);
        control->setDataField(QLatin1String(field));
        return control;
    };
    edtNazwa = bind(new ui::DbEdit(pnlCenter), "edtNazwa", "Nazwa");
    edtKosztyUzyskania
        = bind(new ui::DbNumericEdit(pnlCenter), "edtKosztyUzyskania", "KosztyUzyskania");
    edtUlgaZaliczki = bind(new ui::DbNumericEdit(pnlCenter), "edtUlgaZaliczki", "UlgaZaliczki");
    chbPodatek = bind(new ui::DbCheckBox(QString(), pnlCenter), "chbPodatek", "Podatek");
    lblNazwa = ui::label(pnlCenter, QStringLiteral("Nazwa :"));
    lblKoszty = ui::label(pnlCenter, QStringLiteral("Koszty uzyskania :"));
    lblUlga = ui::label(pnlCenter, QStringLiteral("Ulga zaliczki :"));
    lblPodatek = ui::label(pnlCenter, QStringLiteral("Podatek :"));
    const std::pair<QLabel*, QWidget*> rows[] = {{lblNazwa, edtNazwa},
        {lblKoszty, edtKosztyUzyskania}, {lblUlga, edtUlgaZaliczki}, {lblPodatek, chbPodatek}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, r, 0);
        grid->addWidget(control, r++, 1);
    }
    // After the loop r is 4, one past the last used row, and this empty row takes the spare
    // height.
    grid->setRowStretch(r, 1);
    // The caption of the field being typed into is bold.
    connect(qApp, &QApplication::focusChanged, this, [this, rows](QWidget*, QWidget* now) {
        // The lambda outlives the constructor, so it holds its own copy of rows. Every focus
        // change sets all four captions, which also clears the bold one when the focus goes
        // elsewhere or to no widget.
        for (const auto& [caption, control] : rows) {
            QFont font = caption->font();
            font.setBold(control == now);
            caption->setFont(font);
        }
    });
    setFocusProxy(edtNazwa);
    resize(380, 230);
    onActivate = [this] { edtNazwa->setFocus(); };
}

// Runs while the appended row is still in insert state, before the form is shown, so the user sees
// the box ticked and can clear it.
void TfrmEditKosztyUzysku::PresetNew()
{
    row().fieldByName(QStringLiteral("Podatek")).setAsBoolean(true);
}

void TfrmEditKosztyUzysku::Validate()
{
    const QString text = QStringLiteral("Kwota nie może być ujemna.");
    // The check reads the row, not the text of the edit, and so depends on btnOKClick having
    // called updateData. Costs come before relief, and the first failure raises: 0 passes, -0.01
    // does not.
    RequireRange(edtKosztyUzyskania, row().fieldByName(QStringLiteral("KosztyUzyskania")).asFloat(),
        0, 1e15, text);
    RequireRange(edtUlgaZaliczki, row().fieldByName(QStringLiteral("UlgaZaliczki")).asFloat(), 0,
        1e15, text);
}
