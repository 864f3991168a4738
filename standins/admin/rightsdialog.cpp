/*
 * Builds the form that edits one user's or group's rights in module YD, firm by firm, and moves
 * them between the store and the check boxes. The working copy is rights_: the boxes and the two
 * bulk buttons change it, showRights() paints it, and save() writes it for the firm in firmId_.
 * Access to the firm is kept apart from the positions, as the presence of a value: an empty
 * optional means no access, a Rights of all zeros means access that grants nothing.
 */
#include "standins/admin/rightsdialog.h"

#include "platform/sys/error.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace standin {

RightsDialog::RightsDialog(AdminStore& store, Subject subject, int id, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , subject_(subject)
    , id_(id)
{
    setObjectName(QStringLiteral("RightsDialog"));
    // An id the store doesn't know leaves this empty, and the title then names nobody.
    QString who;
    if (subject == Subject::User) {
        const auto user = store_.userById(id);
        who = user ? QStringLiteral("użytkownika %1 (%2)").arg(user->identyfikator, user->nazwa)
                   : QString();
    } else {
        for (const GroupInfo& group : store_.groups()) {
            if (group.id == id)
                who = QStringLiteral("grupy „%1”").arg(group.nazwa);
        }
    }
    setWindowTitle(QStringLiteral("Uprawnienia %1 w module YD").arg(who));

    cmbFirma = new QComboBox(this);
    cmbFirma->setObjectName(QStringLiteral("cmbFirma"));
    // The firm id travels as item data. With no firms, currentData() is invalid and converts to 0,
    // so 0 means "no firm" in firmId_ throughout the class.
    for (const FirmInfo& firm : store_.firms())
        cmbFirma->addItem(
            QStringLiteral("%1 – %2").arg(firm.numer).arg(firm.nazwaSkrocona), firm.id);
    chkDostep = new QCheckBox(QStringLiteral("Dostęp do danych firmy"), this);
    chkDostep->setObjectName(QStringLiteral("chkDostep"));

    auto* positions = new QGroupBox(QStringLiteral("Uprawnienia"), this);
    auto* positionsLayout = new QVBoxLayout(positions);
    for (const RightPosition& right : moduleRightPositions()) {
        auto* box = new QCheckBox(
            QStringLiteral("%1 (poz. %2)").arg(right.name).arg(right.position), positions);
        box->setObjectName(QStringLiteral("chkPozycja%1").arg(right.position));
        positionsLayout->addWidget(box);
        chkPozycje.insert(right.position, box);
        // The position is captured by value because the loop variable is gone when the signal
        // fires. Each box changes just its own position in rights_, so positions without a box
        // keep what was loaded.
        connect(box, &QCheckBox::toggled, this,
            [this, position = right.position](bool on) { rights_.grant(position, on); });
    }
    connect(chkDostep, &QCheckBox::toggled, positions, &QWidget::setEnabled);

    btnWszystkie = new QPushButton(QStringLiteral("&Wszystkie"), this);
    btnWszystkie->setObjectName(QStringLiteral("btnWszystkie"));
    btnZadne = new QPushButton(QStringLiteral("Ż&adne"), this);
    btnZadne->setObjectName(QStringLiteral("btnZadne"));
    btnZapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnZamknij = new QPushButton(QStringLiteral("Zam&knij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    // Sets all 255 positions, including those without a box, so rights_ is replaced instead of
    // ticking the boxes one by one.
    connect(btnWszystkie, &QPushButton::clicked, this, [this] {
        rights_ = Rights::all();
        chkDostep->setChecked(true);
        showRights();
    });
    // Leaves chkDostep as it is: the firm stays open, if it was, with no position granted.
    connect(btnZadne, &QPushButton::clicked, this, [this] {
        rights_ = Rights();
        showRights();
    });
    connect(btnZapisz, &QPushButton::clicked, this, [this] { save(); });
    // Closes only after a successful save. Esc goes through QDialog's reject() instead and doesn't
    // save the firm shown.
    connect(btnZamknij, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    // Connected after the list is filled, so adding the first firm doesn't trigger it. When it
    // runs the combo box already shows the new firm, but firmId_ still holds the previous one,
    // which is what save() must write before load() moves on.
    connect(cmbFirma, &QComboBox::currentIndexChanged, this, [this] {
        if (firmId_ != 0 && !save())
            return;
        load();
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Firma:"), cmbFirma);
    form->addRow(QString(), chkDostep);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWszystkie);
    buttons->addWidget(btnZadne);
    buttons->addStretch();
    buttons->addWidget(btnZapisz);
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(positions);
    layout->addLayout(buttons);
    if (cmbFirma->count() == 0) {
        layout->insertWidget(0, new QLabel(QStringLiteral("Brak firm w systemie."), this));
        chkDostep->setEnabled(false);
        positions->setEnabled(false);
    }
    // Must come last: it reads cmbFirma and sets the check boxes created above.
    load();
}

void RightsDialog::load()
{
    firmId_ = cmbFirma->currentData().toInt();
    std::optional<Rights> stored;
    if (firmId_ != 0) {
        try {
            stored = subject_ == Subject::User ? store_.userRights(id_, moduleYD, firmId_)
                                               : store_.groupRights(id_, moduleYD, firmId_);
        } catch (const sys::Error& error) {
            showError(error.message());
        }
    }
    rights_ = stored.value_or(Rights());
    chkDostep->setChecked(stored.has_value());
    // The box's parent is the group box holding the positions. It is set directly because toggled
    // fires only on a change: a firm without rights opened while chkDostep is already unchecked
    // would otherwise leave the group enabled.
    chkPozycje.value(moduleRightPositions().first().position)
        ->parentWidget()
        ->setEnabled(stored.has_value());
    showRights();
}

void RightsDialog::showRights()
{
    // setChecked() can fire toggled, whose handler writes to rights_. Reading from a copy and
    // putting it back makes the result independent of those signals.
    const Rights rights = rights_;
    for (auto it = chkPozycje.begin(); it != chkPozycje.end(); ++it)
        it.value()->setChecked(rights.has(it.key()));
    rights_ = rights;
}

std::optional<Rights> RightsDialog::current() const
{
    // rights_ itself is untouched by unchecking, so checking the box again before the next load()
    // brings the same positions back.
    if (!chkDostep->isChecked())
        return std::nullopt;
    return rights_;
}

bool RightsDialog::save()
{
    // Nothing can be stored without a firm; true lets the close button work all the same.
    if (firmId_ == 0)
        return true;
    try {
        if (subject_ == Subject::User)
            store_.setUserRights(id_, moduleYD, firmId_, current());
        else
            store_.setGroupRights(id_, moduleYD, firmId_, current());
    } catch (const sys::Error& error) {
        showError(error.message());
        return false;
    }
    return true;
}

} // namespace standin
