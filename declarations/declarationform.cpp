#include "declarations/declarationform.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/progressall.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

namespace {

ui::Button* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
    ui::ModalResult result)
{
    auto* b = new ui::Button(caption, parent, result);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

std::array<std::shared_ptr<printpages::TfrmQvYdDekPitRepParent>, 10> PitPageForms;

DeclarationButtons MakeDeclarationButtons(QWidget* parent)
{
    return {button(parent, "btnOK", QStringLiteral("&Zatwierdź"),
                QStringLiteral("Zatwierdź deklarację"), ui::ModalResult::OK),
        button(parent, "btnAnuluj", QStringLiteral("&Anuluj"),
            QStringLiteral("Przerwij wypełnianie deklaracji"), ui::ModalResult::Cancel),
        button(parent, "btnPrzelicz", QStringLiteral("&Przelicz"),
            QStringLiteral("Przelicz ponownie deklarację"), ui::ModalResult::None)};
}

void StartCalculationProgress(QWidget* owner, int max)
{
    if (!frmProgressAll)
        frmProgressAll = new TfrmProgressAll(owner);
    frmProgressAll->setWindowTitle(QStringLiteral("Przeliczanie Deklaracji PIT"));
    frmProgressAll->lbInfo->setText(QStringLiteral("Przeliczanie Deklaracji PIT"));
    frmProgressAll->pbProgress->setMaximum(max);
    frmProgressAll->pbProgress->setValue(0);
    frmProgressAll->pbProgress->setStep(1);
    frmProgressAll->lbProgress->setText(QStringLiteral("0 %"));
    frmProgressAll->show();
}

void StepCalculationProgress()
{
    if (frmProgressAll)
        StepProgressAll(*frmProgressAll);
}

void EndCalculationProgress()
{
    if (!frmProgressAll)
        return;
    frmProgressAll->hide();
    frmProgressAll->release();
    frmProgressAll = nullptr;
}

void DropPendingDeclaration(db::Dataset& positions, db::Dataset* header)
{
    if (positions.isEditing())
        positions.cancel();
    if (header && header->isEditing())
        DmPrcCancel();
}

void SaveFromEditor(ui::Form& form, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse,
    const std::function<std::vector<PositionValue>()>& values, int& id)
{
    if (positions.isEditing())
        positions.post();
    try {
        SaveDeclaration(header, valueRows, values(), id);
    } catch (...) {
        // The positions stay as the user left them.
        try {
            positions.edit();
        } catch (const std::exception&) {
            // The save's own error is the one the user must see.
        }
        form.setModalResult(ui::ModalResult::None);
        throw;
    }
    // The rows stay under the ID the header got when it was posted.
    browse.refresh();
    browse.locate(QStringLiteral("ID"), id);
}

bool VersionFits(const QString& formName, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse, int& id,
    const std::function<void(int month)>& makeAnew)
{
    if (CheckFormVersion(formName, A_Rok, header.fieldByName(QStringLiteral("Ver")).asInteger())
        != FormVersionCheck::Mismatch)
        return true;
    if (AskYesNo(VersionMismatchQuestion) != ui::MsgButton::Yes) {
        DropPendingDeclaration(positions, &header);
        return false;
    }
    const int month = header.fieldByName(QStringLiteral("Miesiac")).asInteger();
    DeleteDeclaration(header, valueRows);
    browse.refresh();
    id = 0;
    makeAnew(month);
    return false;
}

QString EmployeeNameText(db::Dataset& employee)
{
    if (employee.isEmpty())
        return QString();
    return employee.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
        + employee.fieldByName(QStringLiteral("ImiePierwsze")).asString();
}
