/*
 * Lets the user reorder, show or hide and rename the columns of a grid in a modal list. The caller
 * sets Columns, DefaultColumns and CanEditName before showing the form, since showing it fills the
 * list from Columns. From then on the list items hold the order, the check marks and the titles,
 * while working_ keeps the layouts they were made from; an index stored in each item joins the
 * two. Columns changes only in btnOKClick, so leaving the form any other way keeps the layout the
 * caller passed in.
 */
#include "common/widgets/columnseditor.h"

#include "platform/ui/formkit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QToolButton* flatButton(
    QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* b = ui::named(new QToolButton(parent), name);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setFixedSize(24, 24);
    return b;
}

} // namespace

TfrmColumnsEditor::TfrmColumnsEditor(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmColumnsEditor"));
    setWindowTitle(QStringLiteral("Edycja kolumn"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);
    resize(360, 420);

    auto* layout = new QVBoxLayout(this);
    lblOpis = ui::label(
        this, QStringLiteral("Zaznacz kolumny, które mają być widoczne i ustal ich kolejność"));
    lblOpis->setObjectName(QStringLiteral("lblOpis"));
    lblOpis->setWordWrap(true);
    layout->addWidget(lblOpis);
    auto* middle = new QHBoxLayout;
    clbKolumny = ui::named(new QListWidget(this), "clbKolumny");
    clbKolumny->setToolTip(QStringLiteral("Lista kolunm"));
    QPalette info = clbKolumny->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    clbKolumny->setPalette(info);
    // Dragging a row has the same effect as the arrow buttons: btnOKClick takes the column order
    // from the order of the rows, however they got there.
    clbKolumny->setDragDropMode(QAbstractItemView::InternalMove);
    clbKolumny->setDefaultDropAction(Qt::MoveAction);
    clbKolumny->installEventFilter(this);
    middle->addWidget(clbKolumny, 1);
    auto* side = new QVBoxLayout;
    sbnUp = flatButton(this, "sbnUp", QStyle::SP_ArrowUp,
        QStringLiteral("Przesunięcie kolumny bliżej początku listy"));
    sbnDown = flatButton(this, "sbnDown", QStyle::SP_ArrowDown,
        QStringLiteral("Przesunięcie kolumny bliżej końca listy"));
    sbnDef = flatButton(this, "sbnDef", QStyle::SP_BrowserReload,
        QStringLiteral("Przywrócenie ustawień domyślnych"));
    sbnSelAll = flatButton(this, "sbnSelAll", QStyle::SP_DialogApplyButton,
        QStringLiteral("Zaznaczenie wszystkich kolumn"));
    sbnUnselAll = flatButton(this, "sbnUnselAll", QStyle::SP_DialogDiscardButton,
        QStringLiteral("Odznaczenie wszystkich kolumn"));
    for (QToolButton* b : {sbnUp, sbnDown, sbnDef, sbnSelAll, sbnUnselAll})
        side->addWidget(b);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    // The rename field is a child of the list's viewport, because visualItemRect gives viewport
    // coordinates and StartRename uses them as its geometry unchanged.
    edycja = ui::named(new QLineEdit(clbKolumny->viewport()), "edycja");
    edycja->setFrame(false);
    edycja->hide();
    edycja->installEventFilter(this);

    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    btnOK->setModalResult(ui::ModalResult::OK);
    btnOK->setToolTip(QStringLiteral("Zatwierdź operację"));
    btnAnuluj->setToolTip(QStringLiteral("Anuluj operację"));

    connect(sbnUp, &QToolButton::clicked, this, [this] { sbnUpClick(); });
    connect(sbnDown, &QToolButton::clicked, this, [this] { sbnDownClick(); });
    connect(sbnDef, &QToolButton::clicked, this, [this] { sbnDefClick(); });
    connect(sbnSelAll, &QToolButton::clicked, this, [this] { SelectAll(true); });
    connect(sbnUnselAll, &QToolButton::clicked, this, [this] { SelectAll(false); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Enter and Escape are consumed in eventFilter before the line edit sees them, so this signal
    // comes when the field loses the focus; the typed text is then dropped. The visibility test
    // ignores a signal that arrives once the field is already hidden.
    connect(edycja, &QLineEdit::editingFinished, this, [this] {
        if (edycja->isVisible())
            FinishRename(false);
    });
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmColumnsEditor::SetNewStyle()
{
    for (ui::Button* b : {btnOK, btnAnuluj}) {
        // Starting from the button's own font keeps its family and size; only the three style
        // flags are cleared.
        QFont plain = b->font();
        plain.setBold(false);
        plain.setItalic(false);
        plain.setUnderline(false);
        b->setFont(plain);
        b->setIcon(QIcon());
    }
}

void TfrmColumnsEditor::FormShow()
{
    FillList(Columns);
    if (clbKolumny->count() > 0)
        clbKolumny->setCurrentRow(0);
}

void TfrmColumnsEditor::FillList(const QList<GridColumnLayout>& columns)
{
    // Replaced together with the items, because the index in each item is valid only for this
    // copy.
    working_ = columns;
    clbKolumny->clear();
    for (qsizetype i = 0; i < working_.size(); ++i) {
        auto* item = new QListWidgetItem(working_.at(i).title, clbKolumny);
        // An item that accepts drops could be overwritten by a row released on top of it. Without
        // that flag a dragged row can only land between others, so no column gets lost.
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled)
            & ~Qt::ItemIsDropEnabled);
        item->setCheckState(working_.at(i).visible ? Qt::Checked : Qt::Unchecked);
        // The position in working_ travels with the item through every move. With columns A, B, C
        // and C moved to the top, row 0 still carries 2.
        item->setData(Qt::UserRole, int(i));
    }
}

void TfrmColumnsEditor::moveCurrent(int delta)
{
    const int row = clbKolumny->currentRow();
    const int target = row + delta;
    // Covers a list with no current row (-1) as well as a move past either end.
    if (row < 0 || target < 0 || target >= clbKolumny->count())
        return;
    QListWidgetItem* item = clbKolumny->takeItem(row);
    // The target needs no correction after takeItem. In a list of 4, moving row 2 down gives
    // target 3; three items remain after the take, and inserting at 3 appends.
    clbKolumny->insertItem(target, item);
    clbKolumny->setCurrentRow(target);
}

void TfrmColumnsEditor::sbnUpClick()
{
    moveCurrent(-1);
}

void TfrmColumnsEditor::sbnDownClick()
{
    moveCurrent(1);
}

void TfrmColumnsEditor::sbnDefClick()
{
    // Discards the order, check marks and titles edited so far. Columns is left alone, so
    // cancelling afterwards still keeps the layout from entry.
    FillList(DefaultColumns);
}

void TfrmColumnsEditor::SelectAll(bool on)
{
    for (int i = 0; i < clbKolumny->count(); ++i)
        clbKolumny->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfrmColumnsEditor::btnOKClick()
{
    QList<GridColumnLayout> result;
    for (int i = 0; i < clbKolumny->count(); ++i) {
        const QListWidgetItem* item = clbKolumny->item(i);
        // Starts from the stored layout so that fieldName and width, which the list does not show,
        // are carried over; only visibility and title are then taken from the item.
        GridColumnLayout column = working_.at(item->data(Qt::UserRole).toInt());
        column.visible = item->checkState() == Qt::Checked;
        column.title = item->text();
        result << column;
    }
    Columns = result;
}

void TfrmColumnsEditor::StartRename()
{
    QListWidgetItem* item = clbKolumny->currentItem();
    if (!CanEditName || !item)
        return;
    const QRect rect = clbKolumny->visualItemRect(item);
    edycja->setPalette(clbKolumny->palette());
    // Leaves the first 18 pixels of the row uncovered: a row at left 0 and 200 wide gets a field
    // at 18, 182 wide.
    edycja->setGeometry(rect.left() + 18, rect.top(), rect.width() - 18, rect.height());
    edycja->setText(item->text());
    edycja->selectAll();
    edycja->show();
    edycja->setFocus();
}

void TfrmColumnsEditor::FinishRename(bool accept)
{
    // The title goes to whichever item is current now, so the current row must stay the same from
    // StartRename until here.
    QListWidgetItem* item = clbKolumny->currentItem();
    // An emptied title keeps the old one.
    if (accept && item && !edycja->text().trimmed().isEmpty())
        item->setText(edycja->text());
    edycja->hide();
    clbKolumny->setFocus();
}

void TfrmColumnsEditor::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // While a title is being edited, Escape and Enter belong to the rename field and are dealt
    // with in eventFilter.
    if (edycja->isVisible())
        return;
    if (key == Qt::Key_Escape) {
        // Escape only moves the focus to the cancel button and Ctrl+Enter to the OK button;
        // neither presses it here.
        btnAnuluj->setFocus();
        key = 0;
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (shift & Qt::ControlModifier)) {
        btnOK->setFocus();
        key = 0;
    }
}

bool TfrmColumnsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edycja) {
        if (enter || key->key() == Qt::Key_Escape) {
            // Enter accepts the text, Escape drops it. Returning true keeps the key from going
            // further, so it ends the rename and not the dialog.
            FinishRename(enter);
            return true;
        }
    } else if (watched == clbKolumny && key->modifiers() == Qt::NoModifier
        && (key->key() == Qt::Key_F2 || enter)) {
        // F2 and Enter are consumed even when renaming is not allowed. Ctrl+Enter has a modifier,
        // fails the test above and is passed on.
        if (CanEditName)
            StartRename();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}
