/*
 * Lets the user pick the working month from twelve radio buttons and keeps the pick in the global
 * A_Miesiac. Button ids run from 0 to 11 while A_Miesiac counts from 1, so activation subtracts
 * one and OK adds it back. OK writes the global before it emits monthChosen, so listeners already
 * read the new month; Escape closes the form without doing either.
 */
#include "payroll/forms/getmonth.h"

#include "common/globvar.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// The & marks an item's shortcut letter; the twelve letters differ from one another and from the O
// of "&OK", which a changed caption has to respect.
const char* const monthItems[12] = {"&Styczeń", "&Luty", "&Marzec", "&Kwiecień", "M&aj",
    "&Czerwiec", "Li&piec", "Sie&rpień", "&Wrzesień", "Paź&dziernik", "Lis&topad", "&Grudzień"};

} // namespace

TfrmGetMonth::TfrmGetMonth(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmGetMonth"));
    setWindowTitle(QStringLiteral("Aktualny Miesiąc"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    auto* layout = new QVBoxLayout(this);
    Panel1 = new QLabel(QStringLiteral("ZMIANA MIESIĄCA"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setMargin(6);
    QFont heading = Panel1->font();
    heading.setBold(true);
    Panel1->setFont(heading);
    layout->addWidget(Panel1);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Wybierz miesiąc : "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto* grid = new QGridLayout(RadioGroup1);
    for (int i = 0; i < 12; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(monthItems[i]), RadioGroup1);
        RadioGroup1Items->addButton(item, i);
        // Two columns filled downwards: index 5 (June) lands in row 5, column 0, and index 6
        // (July) in row 0, column 1.
        grid->addWidget(item, i % 6, i / 6);
    }
    layout->addWidget(RadioGroup1);

    BitBtn1 = new ui::Button(QStringLiteral("&OK"), this, ui::ModalResult::OK);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    setDefaultButton(BitBtn1);

    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    ui::on(BitBtn1, &QPushButton::clicked, this, &TfrmGetMonth::BitBtn1Click);
}

int TfrmGetMonth::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TfrmGetMonth::SetItemIndex(int index)
{
    // An index outside 0..11 has no button, so the selection stays as it was.
    if (QAbstractButton* item = RadioGroup1Items->button(index))
        item->setChecked(true);
}

void TfrmGetMonth::FormActivate()
{
    SetItemIndex(A_Miesiac - 1);
}

void TfrmGetMonth::BitBtn1Click()
{
    // With nothing selected the index is -1 and A_Miesiac keeps its value, but monthChosen is
    // still emitted.
    if (ItemIndex() >= 0)
        A_Miesiac = ItemIndex() + 1;
    ApplyMonth();
}

void TfrmGetMonth::FormKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        close();
    }
}

void TfrmGetMonth::ApplyMonth()
{
    emit monthChosen();
}
