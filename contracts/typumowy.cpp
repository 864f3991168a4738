/*
 * Shows a tick box per contract type and hands the ticks out as flags indexed by type code. The
 * constructor ties the PIT 8A box to "Zlecenia" through their toggled signals, and SetYear decides
 * whether that tie is strict.
 */
#include "contracts/typumowy.h"

#include <QGridLayout>
#include <QLabel>

TfrmTypUmowy::TfrmTypUmowy(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmTypUmowy"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zestawienie obejmuje umowy :"), this), 0, 0, 1, 2);
    // The position in this list is the type code used by boxes_ and Flags(), so reordering it
    // would change what each flag means.
    const std::pair<QCheckBox**, const char*> boxes[] = {{&chbZlecenia, "Zlecenia"},
        {&chbArtystyczne, "Artystyczne"}, {&chbSpoleczne, "Społeczne"}, {&chbBieglych, "Biegłych"},
        {&chbUdzialy, "Udziały"}, {&chbAutorskie, "Prawa autorskie"}, {&chbOdzielo, "Inne"},
        {&cbxPit8a, "Zlecenia (PIT 8A)"}, {&chbKontrakty, "Kontrakt menedż."},
        {&chbSwiadczenia, "Świadczenia"}, {&chbOsZagraniczne, "Os. Zagraniczne"},
        {&chbDywidendy, "Dywidendy"}, {&chbInneZrycz, "Inne zrycz."}};
    int code = 0;
    for (const auto& [box, caption] : boxes) {
        *box = new QCheckBox(QString::fromUtf8(caption), this);
        (*box)->setChecked(true);
        boxes_[std::size_t(code)] = *box;
        // Fills columns of seven below the label in row 0: code 6 lands in row 7, column 0, and
        // code 7 in row 1, column 1.
        layout->addWidget(*box, 1 + code % 7, code / 7);
        ++code;
    }
    chbZlecenia->setObjectName(QStringLiteral("chbZlecenia"));
    cbxPit8a->setObjectName(QStringLiteral("cbxPit8a"));
    connect(chbZlecenia, &QCheckBox::toggled, this, [this](bool on) { cbxPit8a->setChecked(on); });
    // Puts the box back when something else changes it, such as the invert action, which flips box
    // 0 and later box 7. The inner setChecked fires this again, but the boxes are then equal and
    // it stops.
    connect(cbxPit8a, &QCheckBox::toggled, this, [this](bool on) {
        if (pit8aFollows_ && on != chbZlecenia->isChecked())
            cbxPit8a->setChecked(chbZlecenia->isChecked());
    });

    PopupMenu1 = new QMenu(this);
    ZaznaczWszystkie = PopupMenu1->addAction(QStringLiteral("Zaznacz wszystkie"));
    OdznaczWszystkie = PopupMenu1->addAction(QStringLiteral("Odznacz wszystkie"));
    OdwrocZaznaczenie = PopupMenu1->addAction(QStringLiteral("Odwróć zaznaczenie"));
    connect(ZaznaczWszystkie, &QAction::triggered, this, [this] {
        for (QCheckBox* box : boxes_)
            box->setChecked(true);
    });
    connect(OdznaczWszystkie, &QAction::triggered, this, [this] {
        for (QCheckBox* box : boxes_)
            box->setChecked(false);
    });
    connect(OdwrocZaznaczenie, &QAction::triggered, this, [this] {
        for (QCheckBox* box : boxes_)
            box->setChecked(!box->isChecked());
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

// Ticks the box to match at once, as the handlers act only on later changes.
void TfrmTypUmowy::SetYear(int year)
{
    pit8aFollows_ = year >= 2004;
    cbxPit8a->setEnabled(!pit8aFollows_);
    if (pit8aFollows_)
        cbxPit8a->setChecked(chbZlecenia->isChecked());
}

std::array<bool, TfrmTypUmowy::TypeCount> TfrmTypUmowy::Flags() const
{
    std::array<bool, TypeCount> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = boxes_[i]->isChecked();
    return flags;
}
