/*
 * Builds the seniority calculator and keeps Months in step with its two edits. The caller sets
 * Months before showing the form; FormShow splits it into years and months. From then on each text
 * change runs Recalc, which stores the new total in Months and displays it. Months therefore
 * changes while the user types, before any button is pressed, and nothing here restores it on
 * cancel.
 */
#include "hr/card/calcstazowe.h"

#include "hr/card/seniority.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

TfrmCalcStazowe::TfrmCalcStazowe(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmCalcStazowe"));
    setWindowTitle(QStringLiteral("Obliczanie stażu pracy"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);

    auto* grid = new QGridLayout;
    edLataPracy = ui::numberEdit(this, "edLataPracy", QStringLiteral("0"));
    edMiesiacePracy = ui::numberEdit(this, "edMiesiacePracy", QStringLiteral("0"));
    edRazem = ui::numberEdit(this, "edRazem", QStringLiteral("0"));
    edRazem->setReadOnly(true);
    edRazem->setFocusPolicy(Qt::NoFocus);
    QPalette yellow = edRazem->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    edRazem->setPalette(yellow);
    int row = 0;
    for (const auto& [caption, edit] :
        {std::pair{QStringLiteral("Liczba lat pracy :"), edLataPracy},
            std::pair{QStringLiteral("Liczba miesięcy pracy :"), edMiesiacePracy},
            std::pair{QStringLiteral("Łączna liczba miesięcy pracy  :"), edRazem}}) {
        grid->addWidget(ui::label(this, caption), row, 0);
        // The increment comes after the label has used row, so caption and edit share a grid line.
        grid->addWidget(edit, row++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::okCancelRow(*this, btnZatwierdz, btnAnuluj, "btnZatwierdz", "btnAnuluj"));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    btnZatwierdz->setModalResult(ui::ModalResult::OK);

    onShow = [this] { FormShow(); };
    // The total is left unconnected, since Recalc itself writes it.
    for (QLineEdit* edit : {edLataPracy, edMiesiacePracy})
        ui::on(edit, &QLineEdit::textChanged, this, &TfrmCalcStazowe::Recalc);
}

void TfrmCalcStazowe::FormShow()
{
    // Each edit recomputes Months as it changes, so both parts are taken first.
    const int years = Months / 12;
    // For example, 30 months split into 2 years and 6 months.
    const int months = Months % 12;
    edLataPracy->setText(QString::number(years));
    edMiesiacePracy->setText(QString::number(months));
    // Setting an edit to the text it already holds emits no textChanged, so the total is refreshed
    // explicitly.
    Recalc();
}

void TfrmCalcStazowe::Recalc()
{
    Months = SeniorityCalcMonths(edLataPracy->text(), edMiesiacePracy->text());
    edRazem->setText(QString::number(Months));
}
