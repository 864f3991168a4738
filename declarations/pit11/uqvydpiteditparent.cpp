/*
 * Builds the window that the PIT-11 editors share: the page control between narrow spacers, a row
 * of three buttons below it, and data sources for the position record. The constructor only lays
 * out and connects; the work happens in virtual methods that derived classes override. Position
 * controls are not created here but looked up by name, so an edition must have made them before
 * the tags are asked for.
 */
#include "declarations/pit11/uqvydpiteditparent.h"

#include "common/rounding.h"
#include "declarations/declarationform.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QFrame* spacer(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// The form's width on screen, whatever the screen.
constexpr int FormWidth = 770;
// What the form leaves free of the screen's height.
constexpr int ScreenMargin = 70;

} // namespace

TfrmQvYdPitEditParent::TfrmQvYdPitEditParent(QWidget* owner)
    : TQvYdDeclarationParentFrm(owner)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-11"));
    // Without the title bar's close button and system menu, closing goes through the OK and cancel
    // buttons.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setKeyPreview(true);
    setPosition(ui::FormPosition::ScreenCenter);

    pnlSpacerTop = spacer(this, "pnlSpacerTop");
    pnlSpacerTop->setFixedHeight(4);
    pnlSpacerBottom = spacer(this, "pnlSpacerBottom");
    const DeclarationButtons buttonSet = MakeDeclarationButtons(pnlSpacerBottom);
    btnOK = buttonSet.ok;
    btnAnuluj = buttonSet.cancel;
    btnPrzelicz = buttonSet.recalculate;
    auto* buttons = new QHBoxLayout(pnlSpacerBottom);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addWidget(btnPrzelicz);
    buttons->addStretch();
    setCancelButton(btnAnuluj);

    pnlSpacerLeft = spacer(this, "pnlSpacerLeft");
    pnlSpacerLeft->setFixedWidth(4);
    pnlSpacerRight = spacer(this, "pnlSpacerRight");
    pnlSpacerRight->setFixedWidth(4);

    pgcPIT = new QTabWidget(this);
    pgcPIT->setObjectName(QStringLiteral("pgcPIT"));
    tbsPIT_1 = new QWidget;
    tbsPIT_1->setObjectName(QStringLiteral("tbsPIT_1"));
    sbxPITstr1 = new QScrollArea(tbsPIT_1);
    sbxPITstr1->setObjectName(QStringLiteral("sbxPITstr1"));
    sbxPITstr1->setWidgetResizable(true);
    sbxPITstr1->setBackgroundRole(QPalette::Base);
    auto* page1 = new QVBoxLayout(tbsPIT_1);
    page1->setContentsMargins(0, 0, 0, 0);
    page1->addWidget(sbxPITstr1);
    pgcPIT->addTab(tbsPIT_1, QStringLiteral("Strona &1"));

    // dsDeklaracja is bound to the position record from the start, while dsMaster begins with no
    // dataset.
    dsDeklaracja = new db::DataSource(&mmtDeklaracja, this);
    dsDeklaracja->setObjectName(QStringLiteral("dsDeklaracja"));
    dsMaster = new db::DataSource(nullptr, this);
    dsMaster->setObjectName(QStringLiteral("dsMaster"));

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(pnlSpacerLeft);
    middle->addWidget(pgcPIT, 1);
    middle->addWidget(pnlSpacerRight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlSpacerTop);
    outer->addLayout(middle, 1);
    outer->addWidget(pnlSpacerBottom);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmQvYdPitEditParent::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmQvYdPitEditParent::btnAnulujClick);
    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TfrmQvYdPitEditParent::btnPrzeliczClick);
    // The lambdas make their virtual calls when the event comes, after the derived constructors
    // have run. A direct call from this constructor would reach only the versions of this class.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

// A control without a "Tag" property also gives 0, since an invalid QVariant converts to 0.
// Callers cannot tell it from a missing control and treat both as text.
int TfrmQvYdPitEditParent::PositionTag(int n) const
{
    const QObject* control = findComponent(QStringLiteral("dbePoz_") + QString::number(n));
    return control ? control->property("Tag").toInt() : 0;
}

void TfrmQvYdPitEditParent::FormCreate()
{
    // Comes first because overrides call this method and then build on the constants it sets.
    SetEditionConstants();
    pgcPIT->setCurrentIndex(0);
}

void TfrmQvYdPitEditParent::FormShow()
{
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const int left = int(RoundHalfEven((area.width() - width()) / 2.0L));
        // On a 1920 by 1080 screen the form becomes 770 wide and 1010 high. The move after it
        // changes only the horizontal place and keeps y.
        resize(FormWidth, area.height() - ScreenMargin);
        move(left, y());
    }
    // Pending events, such as those of the new size, are handled before the focus is set. A
    // disabled OK button is passed over, as it cannot take the focus.
    QApplication::processEvents();
    if (btnOK->isEnabled())
        btnOK->setFocus();
}

void TfrmQvYdPitEditParent::btnPrzeliczClick()
{
    // Set before the calculation, so code that runs during it already sees a recalculation and not
    // the first computing of a new declaration.
    Recalculating = true;
    CalculateDeclaration(true);
}
