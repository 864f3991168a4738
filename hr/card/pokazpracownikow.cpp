/*
 * Lets the user pick which employees the register shows, by status and by type of employment. The
 * constructor builds two independent radio groups, FormCreate moves them from their defaults to
 * the stored choice, and OK writes both choices back as number texts. The caller learns of the
 * change through the modal result and CurrentUserSettings. The codes read in FormCreate and those
 * returned by StatusCode and TypCode must stay in step.
 */
#include "hr/card/pokazpracownikow.h"

#include "common/usersettings.h"
#include "platform/ui/exceptions.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmPokazPracownikow::TfrmPokazPracownikow(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmPokazPracownikow"));
    setWindowTitle(QStringLiteral("Pokaż pracowników"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    auto* page = new QVBoxLayout(this);
    // Gives the box a layout, which the radio helper below relies on when it calls box->layout().
    const auto group = [this, page](const char* name, const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QLatin1String(name));
        new QVBoxLayout(box);
        page->addWidget(box);
        return box;
    };
    // The box is the button's parent, so Qt makes the buttons exclusive within each box and the
    // two choices do not disturb each other.
    const auto radio = [](QGroupBox* box, const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption, box);
        button->setObjectName(QLatin1String(name));
        box->layout()->addWidget(button);
        return button;
    };
    rgStatus = group("rgStatus", QStringLiteral("Typ status pracownika "));
    rbWszyscyStatus = radio(rgStatus, "rbWszyscyStatus", QStringLiteral("Wszyscy"));
    rbArchiwalni = radio(rgStatus, "rbArchiwalni", QStringLiteral("Archiwalni"));
    rbPracujacy = radio(rgStatus, "rbPracujacy", QStringLiteral("Pracujący"));
    rgTyp = group("rgTyp", QStringLiteral("Typ zatrudnienia"));
    rbZleceniowi = radio(rgTyp, "rbZleceniowi", QStringLiteral("Zleceniowi"));
    rbEtatowi = radio(rgTyp, "rbEtatowi", QStringLiteral("Etatowi"));
    rbWszyscyTyp = radio(rgTyp, "rbWszyscyTyp", QStringLiteral("Wszyscy"));
    // Both groups start on "Wszyscy", which is why FormCreate needs no branch for "0".
    rbWszyscyStatus->setChecked(true);
    rbWszyscyTyp->setChecked(true);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    page->addLayout(buttons);
    setDefaultButton(btnOK);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmPokazPracownikow::btnOKClick);
    onCreate = [this] { FormCreate(); };
}

void TfrmPokazPracownikow::FormCreate()
{
    const QString& status = CurrentUserSettings.OpcBrPersonStatus;
    // Checking one button unchecks the default one in the same box.
    if (status == QLatin1String("1"))
        rbPracujacy->setChecked(true);
    else if (status == QLatin1String("2"))
        rbArchiwalni->setChecked(true);
    const QString& typ = CurrentUserSettings.OpcBrPersonTyp;
    if (typ == QLatin1String("1"))
        rbEtatowi->setChecked(true);
    else if (typ == QLatin1String("2"))
        rbZleceniowi->setChecked(true);
}

int TfrmPokazPracownikow::StatusCode() const
{
    // Code 0 is what remains when neither of the other two is checked.
    return rbPracujacy->isChecked() ? 1 : rbArchiwalni->isChecked() ? 2 : 0;
}

int TfrmPokazPracownikow::TypCode() const
{
    return rbEtatowi->isChecked() ? 1 : rbZleceniowi->isChecked() ? 2 : 0;
}

void TfrmPokazPracownikow::btnOKClick()
{
    // The settings are written before the result is set, so a caller that sees OK finds the new
    // codes there. Without OK this form leaves them as they were.
    CurrentUserSettings.OpcBrPersonStatus = QString::number(StatusCode());
    CurrentUserSettings.OpcBrPersonTyp = QString::number(TypCode());
    setModalResult(ui::ModalResult::OK);
}
