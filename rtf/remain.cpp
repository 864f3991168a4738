/*
 * Lets the user edit an RTF template in a QTextEdit and adds what that widget lacks: protected and
 * hidden text, named undo steps and a ruler with movable markers. A template comes in through
 * CreateForTemplate and loadFile and goes out through saveTo, which the save commands share.
 * Typing, cutting, pasting and inserting first ask mayEdit and then set pendingKind_, which the
 * undoCommandAdded handler files in undoKinds_. SelectionChange copies the formats at the cursor
 * into the controls with updating_ set, so that the format handlers this wakes do not write them
 * back. The dialogs at the end gather input, and the editor's methods apply it.
 */
#include "rtf/remain.h"
#include "rtf/reprtfrep.h"

#include "common/forms/wydrukdialog.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/report/render.h"
#include "platform/rtf/rtf.h"
#include "platform/sys/error.h"
#include "platform/sys/process.h"
#include "platform/sys/savefile.h"
#include "platform/ui/button.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "rtf/dlgenumformat.h"
#include "rtf/parafmt.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// FileSave compares the file name with this text and goes to FileSaveAs when they are equal.
const QString UntitledName = QStringLiteral("brak nazwy");
const QString EditorCaption = QStringLiteral("Edytor szablonów wydruku");

// The formatting rectangle's margin on both sides, in pixels.
constexpr int TextMargin = 6;
// Width of a ruler marker. Its middle, 5 pixels in, is the point that shows the indent, so both
// dragging and placeRuler count with half of this value.
constexpr int MarkerWidth = 10;

// Points to the pixels of the 96 dpi document the editor shows, and back.
double pixels(int points)
{
    // An inch is 72 points or 96 pixels, hence 4/3: 12 points are 16 pixels.
    return points * 4.0 / 3.0;
}

int points(double pixels)
{
    // Rounding lets whole points survive the way there and back: 10 points become 13.33 pixels and
    // return as 10, where cutting off the fraction could give 9. A value of 15 pixels, 11.25
    // points, becomes 11.
    return int(std::lround(pixels * 3.0 / 4.0));
}

struct NamedColor {
    const char* name;
    QRgb rgb;
};
// The values carry no alpha byte. QColor(QRgb) ignores alpha and makes the colour opaque, so
// 0x000000 is solid black.
const NamedColor BasicColors[]
    = {{"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080}, {"Purple", 0x800080}, {"Teal", 0x008080}, {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0xFF0000}, {"Lime", 0x00FF00}, {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};

// A colour sample for the colour menus. The fill is inset by one pixel to leave room for the
// frame, which keeps light colours visible on a light menu.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect().adjusted(1, 1, -1, -1), color);
    painter.setPen(Qt::black);
    // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height, so
    // the 16 x 12 area is shrunk to 15 x 11 to keep the right and bottom edges inside.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// A 16 x 16 image drawn by `paint` with a dark pen on a clear ground.
QIcon drawnImage(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before `paint` runs, so a drawing starts with this pen unless it sets its own, as the
    // magnifying glass does for its handle.
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    paint(painter);
    return QIcon(pixmap);
}

// A letter or sign as an image.
QIcon signImage(const QString& sign, bool bold = false)
{
    // Capturing by reference works because drawnImage calls the lambda before it returns.
    return drawnImage([&](QPainter& p) {
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(bold);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign);
    });
}

// Turns the number used by ExecuteEnumFormatDialog into a list style. numbering() is the way back,
// so a new kind has to be added to both. Any number outside 2 to 6, 1 among them, gives a disc.
QTextListFormat::Style listStyle(int numbering)
{
    switch (numbering) {
    case 2:
        return QTextListFormat::ListDecimal;
    case 3:
        return QTextListFormat::ListLowerAlpha;
    case 4:
        return QTextListFormat::ListUpperAlpha;
    case 5:
        return QTextListFormat::ListLowerRoman;
    case 6:
        return QTextListFormat::ListUpperRoman;
    default:
        return QTextListFormat::ListDisc;
    }
}

// Styles without a number of their own, such as circles and squares, are reported as 1, the number
// of the disc.
int numbering(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 2;
    case QTextListFormat::ListLowerAlpha:
        return 3;
    case QTextListFormat::ListUpperAlpha:
        return 4;
    case QTextListFormat::ListLowerRoman:
        return 5;
    case QTextListFormat::ListUpperRoman:
        return 6;
    default:
        return 1;
    }
}

// Tells whether the character that starts at `position` is protected. The mark sits in the
// character format, so the text fragment that covers the position has to be found first.
bool isProtected(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The end is exclusive: a fragment at 10 with length 5 covers 10 to 14, and 15 belongs to
        // the next one.
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat().property(rtf::ProtectedProperty).toBool();
    }
    // Reached for a position no fragment covers, such as the break at the end of a paragraph,
    // which therefore counts as unprotected.
    return false;
}

// A copy of the document without its hidden text, as it prints.
std::unique_ptr<QTextDocument> printedCopy(const QTextDocument& document)
{
    // Works on a clone, so the removal below touches neither the editor's text nor its undo steps.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // The ranges are gathered first and deleted afterwards, because a deletion would pull the
    // blocks and fragments from under the running iterators.
    QList<std::pair<int, int>> hidden;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().property(rtf::HiddenProperty).toBool())
                hidden.append({fragment.position(), fragment.length()});
        }
    }
    QTextCursor cursor(copy.get());
    // Goes from the last range to the first so that the stored positions stay true. With ranges of
    // 3 characters at 5 and 4 at 20, deleting the first one first would move the second to 17.
    for (auto range = hidden.crbegin(); range != hidden.crend(); ++range) {
        cursor.setPosition(range->first);
        cursor.setPosition(range->first + range->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    return copy;
}

ui::Button* dialogButton(
    QWidget* parent, const char* name, const QString& caption, ui::ModalResult result)
{
    return ui::named(new ui::Button(caption, parent, result), name);
}

} // namespace

// The word shown after "Cofnij" and "Ponów" in the edit menu. Unknown and Continued give an empty
// text. There is no default branch, so a compiler can point at a kind added later without a name.
QString TfrmRxRichEditor::UndoKindName(UndoKind kind)
{
    switch (kind) {
    case UndoKind::Typed:
        return QStringLiteral("wpisane");
    case UndoKind::Deleted:
        return QStringLiteral("usunięte");
    case UndoKind::DragDrop:
        return QStringLiteral("przeniesione i upuszczone");
    case UndoKind::Cut:
        return QStringLiteral("wycięte");
    case UndoKind::Pasted:
        return QStringLiteral("wklejone");
    case UndoKind::Unknown:
    case UndoKind::Continued:
        break;
    }
    return {};
}

TfrmRxRichEditor::TfrmRxRichEditor(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmRxRichEditor"));
    setWindowTitle(EditorCaption);
    setPosition(ui::FormPosition::ScreenCenter);

    Editor = ui::named(new QTextEdit(this), "Editor");
    // Tab belongs to the text here; eventFilter accordingly treats it as typing and checks the
    // protection for it.
    Editor->setTabChangesFocus(false);
    Editor->setAcceptRichText(true);
    // Switches off QTextEdit's own context menu, whose cut and paste would bypass the protection
    // check that EditCut and EditPaste make.
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The ruler computes with the same constant, so the markers line up with the text only while
    // the document keeps this margin.
    Editor->document()->setDocumentMargin(TextMargin);
    // Keys arrive at the edit itself, while drops and mouse events arrive at its viewport, so the
    // filter has to sit on both.
    Editor->installEventFilter(this);
    Editor->viewport()->installEventFilter(this);

    buildMenus();
    buildToolBars();
    // The ruler's guide line becomes a child of the editor's viewport, so this has to come after
    // the editor is made.
    buildRuler();

    StatusPosition = ui::named(new QLabel(this), "StatusPosition");
    StatusModified = ui::named(new QLabel(this), "StatusModified");
    StatusPosition->setFrameShape(QFrame::Panel);
    StatusPosition->setFrameShadow(QFrame::Sunken);
    StatusModified->setFrameShape(QFrame::Panel);
    StatusModified->setFrameShadow(QFrame::Sunken);
    StatusPosition->setMinimumWidth(180);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPosition);
    status->addWidget(StatusModified, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar1);
    layout->addWidget(ToolBar2);
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    layout->addLayout(status);

    QTextDocument* document = Editor->document();
    // undoKinds_ runs parallel to the document's undo stack, oldest step first: index 0 is the
    // first step, and the entry at availableUndoSteps() - 1 is the one undo takes back next.
    connect(document, &QTextDocument::undoCommandAdded, this, [this] {
        // One change may take several steps (a paste does); the steps below
        // its last one continue it.
        const int steps = Editor->document()->availableUndoSteps();
        // Fits the list to the stack before the new entry. If 3 kinds are known and a paste brings
        // the count to 5, index 3 becomes Continued and index 4 gets the paste. If undo went back
        // from 5 steps to 3 and the user then types, the list is cut to 3 first, which drops the
        // kinds redo can no longer reach.
        undoKinds_.resize(size_t(std::max(steps - 1, 0)), UndoKind::Continued);
        undoKinds_.push_back(pendingKind_);
        // A kind is good for one announcement. A later change that sets none is filed as Unknown
        // instead of inheriting this name.
        pendingKind_ = UndoKind::Unknown;
    });
    ui::on(document, &QTextDocument::modificationChanged, this, &TfrmRxRichEditor::RichEditChange);
    ui::on(document, &QTextDocument::undoAvailable, this, &TfrmRxRichEditor::RichEditChange);
    ui::on(document, &QTextDocument::redoAvailable, this, &TfrmRxRichEditor::RichEditChange);
    ui::on(document, &QTextDocument::contentsChanged, this, &TfrmRxRichEditor::RichEditChange);
    ui::on(Editor, &QTextEdit::cursorPositionChanged, this, &TfrmRxRichEditor::SelectionChange);
    ui::on(Editor, &QTextEdit::selectionChanged, this, &TfrmRxRichEditor::SelectionChange);
    ui::connectGuarded(Editor, &QTextEdit::customContextMenuRequested, this,
        [this](const QPoint& at) { EditPopupMenu->popup(Editor->mapToGlobal(at)); });
    // The paste commands follow the clipboard.
    ui::connectGuarded(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        const bool any = Editor->canPaste();
        EditPasteItem->setEnabled(any);
        PasteButton->setEnabled(any);
        EditPasteSpecialItem->setEnabled(any);
    });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    ui::connectGuarded(
        help, &QShortcut::activated, this, [this] { emit helpRequested(HelpContext); });
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    // The right marker is placed from the viewport's width, so each change of size has to place
    // the markers again.
    onResize = [this] { placeRuler(); };
    resize(820, 640);
    // Called by hand for the starting state, as the new, empty document has sent no signal yet.
    // Both read controls made above and so have to stay at the end.
    SelectionChange();
    RichEditChange();
}

// The image for a Tag, the number menuItem and showImages attach to an action. 26 is the number
// fillFieldMenus hands to FillFieldMenu. A number without a case, such as 15, gives an empty icon.
QIcon TfrmRxRichEditor::MenuImage(int index)
{
    const QStyle* style = QApplication::style();
    switch (index) {
    case 0:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 1: // a printer with a sheet in it
        // Drawn from back to front: the filled body covers the lower part of the first sheet, and
        // the second sheet then lies over the body.
        return drawnImage([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 8, 6);
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(1, 6, 14, 6);
            p.setBrush(Qt::white);
            p.drawRect(4, 10, 8, 5);
        });
    case 2: // scissors
        return drawnImage([](QPainter& p) {
            p.drawLine(4, 1, 10, 11);
            p.drawLine(12, 1, 6, 11);
            p.drawEllipse(QPointF(5, 13), 2.5, 2.5);
            p.drawEllipse(QPointF(11, 13), 2.5, 2.5);
        });
    case 3: // two sheets
        // The white fill of the second sheet hides the corner of the first, which makes them look
        // stacked.
        return drawnImage([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(1, 1, 9, 11);
            p.drawRect(6, 4, 9, 11);
        });
    case 4: // a clipboard with a sheet
        return drawnImage([](QPainter& p) {
            p.setBrush(QColor(190, 150, 90));
            p.drawRect(1, 2, 11, 13);
            p.setBrush(QColor(120, 120, 120));
            p.drawRect(4, 0, 5, 3);
            p.setBrush(Qt::white);
            p.drawRect(7, 6, 8, 9);
        });
    case 5:
        return style->standardIcon(QStyle::SP_ArrowBack);
    case 6:
        return style->standardIcon(QStyle::SP_ArrowForward);
    case 7: // a magnifying glass
        return drawnImage([](QPainter& p) {
            p.drawEllipse(QPointF(6, 6), 4.5, 4.5);
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.drawLine(9, 9, 14, 14);
        });
    case 8: // "a" changed into "b"
        return drawnImage([](QPainter& p) {
            QFont font = p.font();
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRect(0, 0, 8, 9), Qt::AlignCenter, QStringLiteral("a"));
            p.drawText(QRect(8, 7, 8, 9), Qt::AlignCenter, QStringLiteral("b"));
            p.setPen(QPen(QColor(0, 90, 200), 1.2));
            p.drawLine(QPointF(2, 11), QPointF(6, 14));
            p.drawLine(QPointF(9, 2), QPointF(13, 5));
            p.drawLine(QPointF(13, 5), QPointF(13, 2.5));
        });
    case 9:
        return signImage(QStringLiteral("A"), true);
    case 10:
        return signImage(QStringLiteral("¶"));
    case 11: // numbered lines
        return drawnImage([](QPainter& p) {
            for (int y : {3, 8, 13}) {
                p.drawEllipse(QPointF(2.5, y), 1.2, 1.2);
                p.drawLine(6, y, 15, y);
            }
        });
    case 12:
        return style->standardIcon(QStyle::SP_FileIcon);
    case 13: // a landscape: sun and a hill in a frame
        return drawnImage([](QPainter& p) {
            p.setBrush(QColor(200, 225, 255));
            p.drawRect(0, 1, 15, 13);
            p.setBrush(QColor(240, 200, 0));
            p.drawEllipse(QPointF(11, 5), 2, 2);
            p.setBrush(QColor(60, 150, 60));
            p.drawPolygon(QPolygonF({QPointF(1, 14), QPointF(6, 6), QPointF(11, 14)}));
        });
    case 14:
        return style->standardIcon(QStyle::SP_DialogCloseButton);
    case 26:
        return signImage(QStringLiteral("{}"), true);
    default:
        return {};
    }
}

// Makes one menu entry and ties it to a method of the editor. A negative tag means no image, an
// empty shortcut sets no key, and a null handler leaves the entry unconnected. The object name is
// what the entry can be found by from outside.
QAction* TfrmRxRichEditor::menuItem(QMenu* menu, const char* name, const QString& caption,
    const QKeySequence& shortcut, void (TfrmRxRichEditor::*handler)(), int tag)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", tag);
    if (tag >= 0)
        action->setIcon(MenuImage(tag));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The key works wherever the focus is within the editor window, for example in the font
        // size box.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    if (handler)
        ui::on(action, &QAction::triggered, this, handler);
    return action;
}

void TfrmRxRichEditor::buildMenus()
{
    using E = TfrmRxRichEditor;
    MainMenu = ui::named(new QMenuBar(this), "MainMenu");
    FileMenu = ui::named(MainMenu->addMenu(QStringLiteral("Plik")), "FileMenu");
    FileSaveItem = menuItem(
        FileMenu, "FileSaveItem", QStringLiteral("&Zapisz"), QKeySequence::Save, &E::FileSave, 0);
    FileSaveAsItem
        = menuItem(FileMenu, "FileSaveAsItem", QStringLiteral("Zapisz &Jako"), {}, &E::FileSaveAs);
    FileSaveSelectedItem = menuItem(FileMenu, "FileSaveSelectedItem",
        QStringLiteral("Zapisz Z&aznaczone"), {}, &E::FileSaveSelected);
    FileMenu->addSeparator();
    FilePrintItem = menuItem(FileMenu, "FilePrintItem", QStringLiteral("&Drukuj"),
        QKeySequence(Qt::CTRL | Qt::Key_P), &E::FilePrint, 1);
    FileMenu->addSeparator();
    FileExitItem = menuItem(FileMenu, "FileExitItem", QStringLiteral("Zam&knij"),
        QKeySequence(Qt::ALT | Qt::Key_X), &E::FileExit, 14);

    EditMenu = ui::named(MainMenu->addMenu(QStringLiteral("&Edycja")), "EditMenu");
    EditUndoItem = menuItem(EditMenu, "EditUndoItem", QStringLiteral("&Cofnij"),
        QKeySequence(Qt::CTRL | Qt::Key_Z), &E::EditUndo, 5);
    EditRedoItem = menuItem(EditMenu, "EditRedoItem", QStringLiteral("&Ponów"),
        QKeySequence(Qt::CTRL | Qt::Key_Y), &E::EditRedo, 6);
    EditMenu->addSeparator();
    EditCutItem = menuItem(EditMenu, "EditCutItem", QStringLiteral("&Wytnij"),
        QKeySequence(Qt::CTRL | Qt::Key_X), &E::EditCut, 2);
    EditCopyItem = menuItem(EditMenu, "EditCopyItem", QStringLiteral("&Kopiuj"),
        QKeySequence(Qt::CTRL | Qt::Key_C), &E::EditCopy, 3);
    EditPasteItem = menuItem(EditMenu, "EditPasteItem", QStringLiteral("Wk&lej"),
        QKeySequence(Qt::CTRL | Qt::Key_V), &E::EditPaste, 4);
    EditPasteSpecialItem = menuItem(EditMenu, "EditPasteSpecialItem",
        QStringLiteral("Wklej &Specialnie..."), {}, &E::EditPasteSpecialClick);
    EditSelectAllItem = menuItem(EditMenu, "EditSelectAllItem", QStringLiteral("Z&aznacz wszystko"),
        QKeySequence(Qt::CTRL | Qt::Key_A), &E::EditSelectAll);
    EditMenu->addSeparator();
    EditFindItem = menuItem(EditMenu, "EditFindItem", QStringLiteral("S&zukaj..."),
        QKeySequence(Qt::CTRL | Qt::Key_F), &E::EditFindClick, 7);
    EditFindNextItem = menuItem(EditMenu, "EditFindNextItem", QStringLiteral("Znajdź &Następne"),
        QKeySequence(Qt::Key_F3), &E::EditFindNextItemClick);
    EditReplaceItem = menuItem(EditMenu, "EditReplaceItem", QStringLiteral("Za&mień..."),
        QKeySequence(Qt::CTRL | Qt::Key_H), &E::EditReplaceClick, 8);
    EditMenu->addSeparator();
    EditObjPropsItem
        = menuItem(EditMenu, "EditObjPropsItem", QStringLiteral("Właściwości &Obiektu..."),
            QKeySequence(Qt::ALT | Qt::Key_Return), &E::EditObjPropsItemClick);

    InsertMenu = ui::named(MainMenu->addMenu(QStringLiteral("&Wstaw")), "InsertMenu");
    InsertObjectItem = menuItem(
        InsertMenu, "InsertObjectItem", QStringLiteral("&Objekt..."), {}, &E::InsertObject, 12);
    InsertBitmapItem = menuItem(
        InsertMenu, "InsertBitmapItem", QStringLiteral("O&brazek..."), {}, &E::InsertBitmap, 13);
    // Stays empty here; fillFieldMenus fills it and PopupFieldMenu once the report class is known.
    FieldMenu = ui::named(InsertMenu->addMenu(QStringLiteral("&Pole")), "FieldMenu");

    FormatMenu = ui::named(MainMenu->addMenu(QStringLiteral("F&ormat")), "FormatMenu");
    FormatFontItem = menuItem(
        FormatMenu, "FormatFontItem", QStringLiteral("&Czcionka..."), {}, &E::SelectFont, 9);
    FormatParaItem = menuItem(FormatMenu, "FormatParaItem", QStringLiteral("&Akapit..."), {},
        &E::FormatParaAttributes, 10);
    FormatWypunktowanieItem = menuItem(FormatMenu, "FormatWypunktowanieItem",
        QStringLiteral("&Wypunktowanie..."), {}, &E::FormatWypunktowanieItemClick, 11);
    FormatMenu->addSeparator();
    // The protection has two items, as it always had: the hidden "Tekst
    // c&hroniony" and "Tekst &zablokowany", which the user sees.
    ProtectedItem = menuItem(FormatMenu, "ProtectedItem", QStringLiteral("Tekst c&hroniony"), {},
        &E::ProtectedItemClick);
    // Although hidden, this item takes part in keeping the state: SelectionChange sets it from the
    // text and copies its check to DisabledItem.
    ProtectedItem->setCheckable(true);
    ProtectedItem->setVisible(false);
    DisabledItem = menuItem(FormatMenu, "DisabledItem", QStringLiteral("Tekst &zablokowany"), {},
        &E::DisabledItemClick);
    DisabledItem->setCheckable(true);
    HiddenItem = menuItem(
        FormatMenu, "HiddenItem", QStringLiteral("Tekst &ukryty"), {}, &E::HiddenItemClick);
    HiddenItem->setCheckable(true);
    // The checks follow the selection while the menu is open.
    ui::on(FormatMenu, &QMenu::aboutToShow, this, &TfrmRxRichEditor::SelectionChange);

    // The context menu calls the same methods as the edit menu, so the protection check and the
    // undo names hold for it too.
    EditPopupMenu = ui::named(new QMenu(this), "EditPopupMenu");
    menuItem(EditPopupMenu, "PopupCutItem", QStringLiteral("Wy&tnij"), {}, &E::EditCut, 2);
    menuItem(EditPopupMenu, "PopupCopyItem", QStringLiteral("&Kopiuj"), {}, &E::EditCopy, 3);
    menuItem(EditPopupMenu, "PopupPasteItem", QStringLiteral("&Wklej"), {}, &E::EditPaste, 4);
    EditPopupMenu->addSeparator();
    PopupFieldMenu
        = ui::named(EditPopupMenu->addMenu(QStringLiteral("Wstaw &pole")), "PopupFieldMenu");
}

void TfrmRxRichEditor::buildToolBars()
{
    using E = TfrmRxRichEditor;
    ToolBar1 = ui::named(new QToolBar(this), "ToolBar1");
    const auto tool = [this](QToolBar* bar, const char* name, const QString& hint,
                          QStyle::StandardPixmap icon, void (E::*handler)()) {
        QAction* action = bar->addAction(style()->standardIcon(icon), hint);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        if (handler)
            ui::on(action, &QAction::triggered, this, handler);
        return action;
    };
    SaveButton = tool(ToolBar1, "SaveButton", QStringLiteral("Zapisz"), QStyle::SP_DialogSaveButton,
        &E::FileSave);
    PrintButton = tool(ToolBar1, "PrintButton", QStringLiteral("Drukuj"),
        QStyle::SP_FileDialogDetailedView, &E::FilePrint);
    // tool() takes standard icons only, so the drawn image replaces the one given above.
    // FindButton below is handled the same way.
    PrintButton->setIcon(MenuImage(1));
    ToolBar1->addSeparator();
    CutButton = ToolBar1->addAction(MenuImage(2), QStringLiteral("Wytnij"));
    CutButton->setObjectName(QStringLiteral("CutButton"));
    ui::on(CutButton, &QAction::triggered, this, &E::EditCut);
    CopyButton = ToolBar1->addAction(MenuImage(3), QStringLiteral("Kopiuj"));
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    ui::on(CopyButton, &QAction::triggered, this, &E::EditCopy);
    PasteButton = ToolBar1->addAction(MenuImage(4), QStringLiteral("Wklej"));
    PasteButton->setObjectName(QStringLiteral("PasteButton"));
    ui::on(PasteButton, &QAction::triggered, this, &E::EditPaste);
    ToolBar1->addSeparator();
    UndoButton = tool(
        ToolBar1, "UndoButton", QStringLiteral("Cofnij"), QStyle::SP_ArrowBack, &E::EditUndo);
    RedoButton = tool(
        ToolBar1, "RedoButton", QStringLiteral("Ponów"), QStyle::SP_ArrowForward, &E::EditRedo);
    FindButton = tool(ToolBar1, "FindButton", QStringLiteral("Szukaj"),
        QStyle::SP_FileDialogContentsView, &E::EditFindClick);
    FindButton->setIcon(MenuImage(7));

    ToolBar2 = ui::named(new QToolBar(this), "ToolBar2");
    FontName = ui::named(new QFontComboBox(ToolBar2), "FontName");
    ToolBar2->addWidget(FontName);
    FontSize = ui::named(new QSpinBox(ToolBar2), "FontSize");
    FontSize->setRange(1, 1638);
    FontSize->setValue(8);
    ToolBar2->addWidget(FontSize);
    // Connected after setValue(8), so the starting size is not taken for a change the user made.
    ui::on(FontName, &QFontComboBox::currentFontChanged, this, &E::FontNameChange);
    ui::on(FontSize, &QSpinBox::valueChanged, this, &E::FontSizeChange);
    ToolBar2->addSeparator();
    const auto toggle = [this](const char* name, const QString& caption, const QString& hint,
                            void (E::*handler)()) {
        QAction* action = ToolBar2->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        action->setCheckable(true);
        // triggered comes after the action has flipped its check, so a handler reads isChecked()
        // as the state the user wants. setChecked() does not send triggered, which lets
        // SelectionChange set these buttons without starting their handlers.
        ui::on(action, &QAction::triggered, this, handler);
        return action;
    };
    BoldButton = toggle(
        "BoldButton", QStringLiteral("B"), QStringLiteral("Pogrubienie"), &E::BoldButtonClick);
    ItalicButton = toggle(
        "ItalicButton", QStringLiteral("I"), QStringLiteral("Pochylenie"), &E::ItalicButtonClick);
    UnderlineButton = toggle("UnderlineButton", QStringLiteral("U"), QStringLiteral("Podkreślenie"),
        &E::UnderlineButtonClick);
    QFont bold = font();
    bold.setBold(true);
    BoldButton->setFont(bold);

    ColorMenu = ui::named(new QMenu(this), "ColorMenu");
    // The palette colour serves only as the sample of the automatic entry; choosing that entry
    // removes the text's own colour instead of setting this one.
    buildColorMenu(ColorMenu, palette().color(QPalette::WindowText), false);
    BackgroundMenu = ui::named(new QMenu(this), "BackgroundMenu");
    buildColorMenu(BackgroundMenu, palette().color(QPalette::Base), true);
    ui::on(ColorMenu, &QMenu::aboutToShow, this, &E::ColorMenuPopup);
    ui::on(BackgroundMenu, &QMenu::aboutToShow, this, &E::BackgroundMenuPopup);
    const auto colorButton = [this](const char* name, const QString& caption, QMenu* menu) {
        auto* button = ui::named(new QToolButton(ToolBar2), name);
        button->setText(caption);
        button->setToolTip(caption);
        button->setMenu(menu);
        // The button has no command of its own, so a click opens the menu at once.
        button->setPopupMode(QToolButton::InstantPopup);
        ToolBar2->addWidget(button);
        return button;
    };
    ColorButton = colorButton("ColorButton", QStringLiteral("Kolor"), ColorMenu);
    BackgroundButton = colorButton("BackgroundButton", QStringLiteral("Podkład"), BackgroundMenu);
    ToolBar2->addSeparator();

    // An action group is exclusive by default, so the three alignments behave like radio buttons.
    auto* alignments = new QActionGroup(this);
    const auto align = [&](const char* name, const QString& caption, const QString& hint, int tag) {
        QAction* action = ToolBar2->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        action->setCheckable(true);
        action->setProperty("Tag", tag);
        alignments->addAction(action);
        ui::connectGuarded(
            action, &QAction::triggered, this, [this, tag] { AlignButtonClick(tag); });
        return action;
    };
    LeftAlign = align("LeftAlign", QStringLiteral("L"), QStringLiteral("Wyrównanie do lewej"), 0);
    // The tag is the number AlignButtonClick expects, 0 left, 1 right, 2 centre, as in
    // ParagraphAttributes. The buttons stand in the order left, centre, right, hence 0, 2, 1.
    CenterAlign
        = align("CenterAlign", QStringLiteral("C"), QStringLiteral("Wyrównanie do środka"), 2);
    RightAlign
        = align("RightAlign", QStringLiteral("R"), QStringLiteral("Wyrównanie do prawej"), 1);
    ToolBar2->addSeparator();
    SuperscriptBtn = toggle(
        "SuperscriptBtn", QStringLiteral("x²"), QStringLiteral("Indeks górny"), &E::SubscriptClick);
    SubscriptBtn = toggle(
        "SubscriptBtn", QStringLiteral("x₂"), QStringLiteral("Indeks dolny"), &E::SubscriptClick);
    BulletsButton = toggle(
        "BulletsButton", QStringLiteral("•"), QStringLiteral("Lista"), &E::BulletsButtonClick);
}

// Fills one colour menu with the sixteen named colours and the automatic entry. `background`
// decides which property setColor changes, so the same code serves the text colour and the ground
// behind it.
void TfrmRxRichEditor::buildColorMenu(QMenu* menu, const QColor& automatic, bool background)
{
    auto* group = new QActionGroup(menu);
    const auto add = [&](const QString& name, const QColor& color, bool isAutomatic) {
        QAction* item = menu->addAction(swatch(color), name);
        item->setCheckable(true);
        item->setData(color);
        // Marks the entry by a property, because its colour alone may equal a named one and could
        // not tell them apart.
        item->setProperty("Automatic", isAutomatic);
        group->addAction(item);
        // The captured item belongs to the menu and sends the signal itself, so it exists whenever
        // the handler runs.
        ui::connectGuarded(item, &QAction::triggered, this, [this, item, background] {
            // An invalid QColor is the sign for "automatic": setColor then clears the property.
            setColor(item->property("Automatic").toBool() ? QColor() : item->data().value<QColor>(),
                background);
            item->setChecked(true);
        });
    };
    for (const NamedColor& c : BasicColors)
        add(QLatin1String(c.name), QColor(c.rgb), false);
    add(QStringLiteral("Automatyczny"), automatic, true);
}

void TfrmRxRichEditor::buildRuler()
{
    Ruler = ui::named(new QWidget(this), "Ruler");
    // Room for two rows of markers: the first-line marker takes the pixels 0 to 10, the two lower
    // ones 14 to 24.
    Ruler->setFixedHeight(26);
    Ruler->setAutoFillBackground(true);
    const auto marker = [this](const char* name, const QString& shape, int top) {
        auto* label = ui::named(new QLabel(shape, Ruler), name);
        label->setFixedSize(MarkerWidth, 11);
        label->setAlignment(Qt::AlignCenter);
        // Only the height matters here. placeRuler later sets the horizontal place and keeps y.
        label->move(0, top);
        // The markers are plain labels; the dragging is done in eventFilter, which recognises them
        // by their pointers.
        label->installEventFilter(this);
        label->setCursor(Qt::SizeHorCursor);
        return label;
    };
    FirstInd = marker("FirstInd", QStringLiteral("▼"), 0);
    LeftInd = marker("LeftInd", QStringLiteral("▲"), 14);
    RightInd = marker("RightInd", QStringLiteral("▲"), 14);
    // The ruler's ticks, one per 10 pixels.
    auto* ticks = ui::named(new QLabel(Ruler), "RulerTicks");
    // Lies in the three pixels between the two rows of markers. The width of 4000 is fixed, so the
    // line needs no change when the window is resized.
    ticks->setGeometry(0, 11, 4000, 3);
    ticks->setStyleSheet(QStringLiteral("border-top: 1px dotted gray;"));
    // Made after the markers, the line would otherwise be stacked above them.
    ticks->lower();
    // A child of the viewport, so that the line is drawn over the text. It is shown only while a
    // marker is being dragged.
    guide_ = ui::named(new QWidget(Editor->viewport()), "RulerLine");
    guide_->setStyleSheet(QStringLiteral("border-left: 1px dotted black;"));
    guide_->hide();
}

// The way to open the editor on a template. It returns an editor that is filled but not shown, and
// the caller takes over the pointer.
TfrmRxRichEditor* TfrmRxRichEditor::CreateForTemplate(
    QWidget* owner, const TfrmRepRtfRepClass& ReportClass, const QString& FileName)
{
    // The smart pointer holds the form until the release at the end, so an exception from loading
    // or from the field menus destroys it.
    ui::FormPtr<TfrmRxRichEditor> editor(ui::createForm<TfrmRxRichEditor>(owner));
    // Only the address is kept, so the report class has to outlive the editor. The save commands
    // and fillFieldMenus use it.
    editor->reportClass_ = &ReportClass;
    editor->fileName_ = FileName;
    editor->HelpContext = UmowaTemplateMode == 1 ? 150 : UmowaTemplateMode == 2 ? 151 : 149;
    // A missing template is first made from the default one. If that fails too, the user is told
    // and the editor opens empty under the given name.
    if (!QFileInfo::exists(FileName) && !ExtractDefaultTemplate(ReportClass, FileName))
        ShowInformation(QStringLiteral("Nie znaleziono szablonu raportu."));
    // Asked again because the call above may just have created the file.
    if (QFileInfo::exists(FileName))
        editor->loadFile();
    editor->fillFieldMenus();
    return editor.release();
}

// Replaces the editor's content with the file `fileName_`. It throws when the file cannot be
// opened or read as a whole template; after a failed read the document is left empty with undo
// switched on again.
void TfrmRxRichEditor::loadFile()
{
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw sys::Error(QStringLiteral("Nie można otworzyć pliku %1.").arg(fileName_));
    const QByteArray data = file.readAll();
    QTextDocument* document = Editor->document();
    {
        // Lifts the protection while the reader fills the document; the guard puts the old value
        // back when the block ends, also by an exception.
        const QScopedValueRollback<bool> allowed(protectionAllowed_, true);
        // Switching undo off also empties the stack, so the user cannot undo the loading itself.
        document->setUndoRedoEnabled(false);
        if (!rtf::read(data, *document, rtf::ScreenDpi, rtf::ReadMode::Edit)) {
            document->clear();
            document->setUndoRedoEnabled(true);
            throw sys::Error(IncompleteTemplateText(fileName_));
        }
        // Whatever margin reading has left, the ruler counts with TextMargin. It is set while undo
        // is still off, so it adds no step.
        document->setDocumentMargin(TextMargin);
        document->setUndoRedoEnabled(true);
    }
    // The document's undo stack is empty now, and the parallel list has to follow it.
    undoKinds_.clear();
    updateCaption();
    Editor->setFocus();
    Editor->moveCursor(QTextCursor::Start);
    // A file that cannot be written opens for reading only, so the user does not make changes that
    // saveTo would refuse.
    Editor->setReadOnly(!QFileInfo(fileName_).isWritable());
    // Filling the document counts as a modification, so the flag is cleared only after the last
    // step of loading.
    markClean();
    // Looks at the raw bytes, as the document no longer holds what the reader left out. It comes
    // last, when the editor already shows the template the warning speaks of.
    const QStringList dropped = rtf::droppedContent(data);
    if (!dropped.isEmpty())
        ShowWarning(QStringLiteral("Szablon zawiera elementy, których edytor nie pokazuje (%1). "
                                   "Zapisanie szablonu usunie je z pliku.")
                        .arg(dropped.join(QStringLiteral(", "))));
}

namespace {

// Every item of `menu` and of its submenus shows the image of its Tag.
void showImages(QMenu& menu)
{
    // Goes down into submenus by calling itself. isValid() is needed because a separator or an
    // item without a Tag gives an invalid value, whose toInt() is 0 and would bring up the save
    // image.
    for (QAction* item : menu.actions()) {
        if (item->menu())
            showImages(*item->menu());
        else if (const QVariant tag = item->property("Tag"); tag.isValid() && tag.toInt() >= 0)
            item->setIcon(TfrmRxRichEditor::MenuImage(tag.toInt()));
    }
}

} // namespace

void TfrmRxRichEditor::fillFieldMenus()
{
    for (QMenu* menu : {FieldMenu, PopupFieldMenu}) {
        // Emptied first, so that a second call does not list the fields twice.
        menu->clear();
        reportClass_->FillFieldMenu(menu, 26, [this](QAction* item) { InsertField(item); });
        showImages(*menu);
    }
}

void TfrmRxRichEditor::updateCaption()
{
    setWindowTitle(EditorCaption + QStringLiteral(" - ") + QFileInfo(fileName_).fileName());
}

void TfrmRxRichEditor::markClean()
{
    // setModified sends its signal only when the flag really changes, so the status line and
    // captions are refreshed by hand afterwards.
    Editor->document()->setModified(false);
    RichEditChange();
}

// Writes the field's caption into the text at the cursor, replacing a selection if there is one.
// The placeholder is thus the visible menu text.
void TfrmRxRichEditor::InsertField(QAction* item)
{
    if (!mayEdit())
        return;
    QString caption = item->text();
    // Takes out the first "&", the mark of the menu key: "Nazwis&ko" goes in as "Nazwisko". A
    // later "&" stays in the text.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        caption.remove(amp, 1);
    // Has to be set before the insertion, because the undo handler reads it while the text is
    // being changed.
    pendingKind_ = UndoKind::Typed;
    Editor->textCursor().insertText(caption);
}

// ---- saving ----

void TfrmRxRichEditor::saveTo(const QString& fileName, const QTextDocument& document)
{
    // A file that does not exist yet passes the check, so the same method writes new templates and
    // existing ones.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isWritable())
        RaiseError(
            QStringLiteral("Szablon %1 jest tylko do odczytu; zmian nie zapisano.").arg(fileName));
    // The old template stays whole until the new one is complete.
    sys::saveWholeFile(fileName, rtf::write(document));
}

void TfrmRxRichEditor::FileSave()
{
    if (fileName_ == UntitledName) {
        FileSaveAs();
        return;
    }
    // If writing throws, markClean is not reached and the document stays marked as changed.
    saveTo(fileName_, *Editor->document());
    markClean();
}

// Saves under a new name in the template folder and goes on editing that file. The checks run one
// after another, and each failure raises an error before anything is written.
void TfrmRxRichEditor::FileSaveAs()
{
    const QString folder = QFileInfo(fileName_).absolutePath();
    SaveDialogRequest request;
    request.title = QStringLiteral("Zapisz jako");
    request.filter = QStringLiteral("Szablony RTF|*.rtf");
    request.fileName = fileName_;
    // The dialog need not ask about overwriting, as an existing name is refused below.
    request.overwritePrompt = false;
    const QString chosen = ExecuteSaveDialog(request);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    if (!name.isEmpty() && !IsTemplateFile(*reportClass_, chosen))
        RaiseError(QStringLiteral("Wzorzec raportu musi zostać zapisany w katalogu: ") + folder);
    // The file name is empty when the path ends in a slash, and a bare ".rtf" is an extension
    // without a name. Both count as no name given.
    if (name.isEmpty() || name.compare(QLatin1String(".rtf"), Qt::CaseInsensitive) == 0)
        RaiseError(QStringLiteral("Musisz podać nazwę szablonu"));
    // The path is built again from the name alone; an empty result means that the name was
    // refused.
    const QString target = TemplatePath(*reportClass_, name);
    if (target.isEmpty())
        RaiseError(
            QStringLiteral("Nazwa szablonu nie może zawierać znaków \"/\", \"\\\" ani \"..\"."));
    if (TemplateExists(target))
        RaiseError(QStringLiteral("Szablon o podanej nazwie już istnieje"));
    saveTo(target, *Editor->document());
    // Taken over only after the write has succeeded, so a failed save leaves the editor on its old
    // file.
    fileName_ = target;
    // The new file has just been written, so a template that was opened for reading only can be
    // edited from here on.
    Editor->setReadOnly(false);
    markClean();
    updateCaption();
    Editor->setFocus();
}

// Writes the selection as a separate new template. The editor keeps its own file, its name and its
// modified flag.
void TfrmRxRichEditor::FileSaveSelected()
{
    QString name;
    if (!InputQueryDialog(
            QStringLiteral("Nowy szablon"), QStringLiteral("Podaj nową nazwę szablonu"), name))
        return;
    if (name.trimmed().isEmpty())
        RaiseError(QStringLiteral("Musisz podać nazwę nowego szablonu"));
    const QString target = TemplatePath(*reportClass_, name.trimmed());
    if (target.isEmpty())
        RaiseError(
            QStringLiteral("Nazwa szablonu nie może zawierać znaków \"/\", \"\\\" ani \"..\"."));
    // A new template never replaces an existing one of the same name.
    if (TemplateExists(target))
        RaiseError(QStringLiteral("Szablon o podanej nazwie już istnieje"));
    QTextDocument selection;
    // Text without a font of its own takes the document's default, so the new document needs the
    // same default to look alike.
    selection.setDefaultFont(Editor->document()->defaultFont());
    // Copies through a fragment, which carries the character and paragraph formats along with the
    // text.
    QTextCursor(&selection).insertFragment(Editor->textCursor().selection());
    saveTo(target, selection);
}

void TfrmRxRichEditor::FilePrint()
{
    QPrinter& printer = CurrentPrinter();
    if (!ExecutePrinterSetup(printer))
        return;
    printer.setDocName(QFileInfo(fileName_).fileName());
    // Hidden text is taken out in a copy, which must live until printing ends because the lambda
    // below refers to it.
    const std::unique_ptr<QTextDocument> copy = printedCopy(*Editor->document());
    report::printThroughPrinter(printer, [&](QPagedPaintDevice& device) { copy->print(&device); });
}

void TfrmRxRichEditor::FileExit()
{
    close();
}

// Asks about unsaved changes before the window closes. An unmodified document closes without a
// question; an answer other than yes or no keeps the window open.
void TfrmRxRichEditor::FormCloseQuery(bool& canClose)
{
    if (!Editor->document()->isModified())
        return;
    switch (AskConfirmation(QStringLiteral("Zapisać zmiany do %1?").arg(fileName_), 3)) {
    case ui::MsgButton::Yes:
        // A failed save must not cost the user the text: closing is called off first, and the
        // error then goes on to be reported.
        try {
            FileSave();
        } catch (...) {
            canClose = false;
            throw;
        }
        break;
    case ui::MsgButton::No:
        break;
    default:
        canClose = false;
        break;
    }
}

// ---- editing ----

bool TfrmRxRichEditor::TouchesProtected(const QTextCursor& cursor, int deleting) const
{
    // Decides whether an edit at `cursor` would hit protected characters. `deleting` is 1 for
    // Delete, -1 for Backspace and 0 otherwise; it matters only without a selection, because with
    // one both keys remove the selected text.
    const QTextDocument& document = *Editor->document();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (from == to) {
        // Turns the key into the one character it removes: with the cursor at 7, Delete looks at
        // character 7 and Backspace at character 6.
        if (deleting > 0)
            to = from + 1;
        else if (deleting < 0)
            from = to - 1;
        else
            // Typing between two protected characters would land inside them.
            return from > 0 && isProtected(document, from - 1) && isProtected(document, from);
    }
    // Backspace at the start of the text gives the range -1 to 0. Raised to 0 it is empty, and the
    // answer is no.
    for (int p = std::max(from, 0); p < to; ++p) {
        if (isProtected(document, p))
            return true;
    }
    return false;
}

// The gate for commands that change text at the cursor. It answers with a beep instead of an
// exception, since it also runs for single key presses. A true protectionAllowed_ opens it without
// a look at the text.
bool TfrmRxRichEditor::mayEdit(int deleting)
{
    if (protectionAllowed_ || !TouchesProtected(Editor->textCursor(), deleting))
        return true;
    QApplication::beep();
    return false;
}

// Handles three sources: keys in the editor, drops and clicks in its viewport, and mouse events of
// the ruler markers. Returning true swallows the event, false passes it on to the widget.
bool TfrmRxRichEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Editor && event->type() == QEvent::KeyPress && !Editor->isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QTextEdit claims the usual cut and paste keys for itself while it has the focus, so the
        // menu shortcuts would not fire. They are caught here and led to the commands that check
        // the protection.
        if (key->matches(QKeySequence::Cut)) {
            // The command goes through ui::guarded, since Qt does not support exceptions thrown
            // out of an event handler.
            ui::guarded([this] { EditCut(); })();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            ui::guarded([this] { EditPaste(); })();
            return true;
        }
        int deleting = 0;
        if (key->key() == Qt::Key_Backspace)
            deleting = -1;
        else if (key->key() == Qt::Key_Delete)
            deleting = 1;
        // Enter and Tab are named by their keys because their text is a control character, for
        // which isPrint() is false. Combinations with Ctrl or Alt are left out as commands.
        const bool typing = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Tab
            || (!key->text().isEmpty() && key->text().at(0).isPrint()
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (deleting != 0 || typing) {
            if (!mayEdit(deleting))
                return true;
            // Announces the kind before QTextEdit handles the key, since the undo step arises
            // during that handling.
            pendingKind_ = deleting != 0 ? UndoKind::Deleted : UndoKind::Typed;
        }
        return false;
    }
    if (watched == Editor->viewport()) {
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            // The drop place is a cursor without a selection, so TouchesProtected refuses it only
            // between two protected characters.
            const QTextCursor at = Editor->cursorForPosition(drop->position().toPoint());
            // A drag that starts in this editor may take the text away from its old place, so the
            // selection it comes from must be free of protection as well.
            const bool moving = drop->source() == Editor || drop->source() == Editor->viewport();
            if (!protectionAllowed_
                && (TouchesProtected(at) || (moving && TouchesProtected(Editor->textCursor())))) {
                drop->ignore();
                return true;
            }
            pendingKind_ = UndoKind::DragDrop;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A release after selecting text with the mouse is not a click on a link.
            if (mouse->button() == Qt::LeftButton && !Editor->textCursor().hasSelection()) {
                QTextCursor word = Editor->cursorForPosition(mouse->position().toPoint());
                word.select(QTextCursor::WordUnderCursor);
                const QTextBlock block = word.block();
                const QString text = block.text();
                // A link is the run of non-blanks around the click.
                int start = word.position() - block.position();
                int end = start;
                // Selecting the word leaves the position at the word's end. From there the loops
                // widen to the blanks on both sides, so a click on one part of a dotted address
                // still takes in the whole of it. The tests against 0 and the text size stop them
                // at the ends of the paragraph.
                while (start > 0 && !text.at(start - 1).isSpace())
                    --start;
                while (end < text.size() && !text.at(end).isSpace())
                    ++end;
                const QString candidate = text.mid(start, end - start);
                // Static, so the expression is compiled once and not at each click. The anchors
                // demand that the whole run is a link.
                static const QRegularExpression link(
                    QStringLiteral("^(https?://|www\\.|mailto:)\\S+$"));
                if (link.match(candidate).hasMatch())
                    ui::guarded([this, candidate] { EditorURLClick(candidate); })();
            }
        }
        // The event still goes to the editor, which places the cursor or carries out the drop.
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched);
        label && (label == FirstInd || label == LeftInd || label == RightInd)) {
        if (event->type() == QEvent::MouseButtonPress) {
            dragging_ = label;
            // Always half the marker, wherever it was grabbed, so its middle jumps under the
            // pointer with the first move.
            dragOffset_ = MarkerWidth / 2;
            guideLine_ = label->x() + dragOffset_;
            guide_->setGeometry(guideLine_, 0, 1, Editor->viewport()->height());
            guide_->show();
            return true;
        }
        if (event->type() == QEvent::MouseMove && dragging_ == label) {
            // Starts from the global position because the label moves along with the pointer,
            // which keeps shifting its local coordinates.
            const int x = Ruler->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition())
                              .toPoint()
                              .x();
            // Keeps the whole marker on the ruler: with a ruler 800 pixels wide, the left edge
            // stays between 0 and 790.
            const int left = std::clamp(x - dragOffset_, 0, Ruler->width() - MarkerWidth);
            label->move(left, label->y());
            guideLine_ = left + dragOffset_;
            guide_->move(guideLine_, 0);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && dragging_ == label) {
            guide_->hide();
            dragging_ = nullptr;
            // The distance of the marker's middle from the text margin: a label at 31 gives 31 + 5
            // - 6 = 30.
            const int x = label->x() + dragOffset_ - TextMargin;
            const Marker marker = label == FirstInd ? Marker::First
                : label == LeftInd                  ? Marker::Left
                                                    : Marker::Right;
            // No guide line is in use any more; -1 is no possible place for one.
            guideLine_ = -1;
            ui::guarded([this, marker, x] { RulerDrag(marker, x); })();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// Turns the dropped marker into paragraph indents. `x` is counted in pixels from the text margin,
// and values below 0 are taken as 0.
void TfrmRxRichEditor::RulerDrag(Marker marker, int x)
{
    QTextCursor cursor = Editor->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    const double left = format.leftMargin();
    // Qt keeps the first line's indent relative to the left margin, so its place on the ruler is
    // the sum of the two.
    const double first = left + format.textIndent();
    switch (marker) {
    case Marker::First:
        // With a left margin of 40, dropping at 60 gives an indent of 20, and dropping at 10 gives
        // -30, a hanging first line.
        format.setTextIndent(std::max(0, x) - left);
        break;
    case Marker::Left:
        // Moves the left edge and leaves the first line in place. With margin 40 and indent 20 the
        // first line stands at 60; a drop at 50 gives margin 50 and indent 10, which is 60 again.
        format.setLeftMargin(std::max(0, x));
        format.setTextIndent(first - std::max(0, x));
        break;
    case Marker::Right: {
        // The width open to text, without the document margin on either side; the right margin is
        // what remains of it beyond the drop.
        const int width = Editor->viewport()->width() - 2 * TextMargin;
        format.setRightMargin(std::max(0, width - x));
        break;
    }
    }
    cursor.setBlockFormat(format);
    // Puts the markers where the new format has them, which matters when the value was cut at 0.
    SelectionChange();
}

void TfrmRxRichEditor::placeRuler()
{
    const QTextBlockFormat format = Editor->textCursor().blockFormat();
    // The left edge of a marker whose middle stands on the text margin: 6 - 5 = 1, plus the
    // viewport's offset within the edit.
    const int origin = TextMargin - MarkerWidth / 2 + Editor->viewport()->x();
    // The first-line marker needs both values, because the text indent counts from the left margin
    // and may be negative.
    FirstInd->move(origin + int(format.leftMargin() + format.textIndent()), FirstInd->y());
    LeftInd->move(origin + int(format.leftMargin()), LeftInd->y());
    RightInd->move(
        origin + Editor->viewport()->width() - 2 * TextMargin - int(format.rightMargin()),
        RightInd->y());
}

// Brings the ruler, buttons, menus and status line in line with the cursor. It runs on each cursor
// or selection change and is called by the format commands after their work.
void TfrmRxRichEditor::SelectionChange()
{
    // Setting the font box and the size below sends their change signals. While updating_ is true,
    // mergeFormat returns at once, so showing a format does not apply it to the text.
    const QScopedValueRollback<bool> guard(updating_, true);
    const QTextCursor cursor = Editor->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    placeRuler();
    BoldButton->setChecked(format.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(format.fontItalic());
    // A dotted underline is the mark HiddenItemClick gives to hidden text, and it must not light
    // the underline button.
    UnderlineButton->setChecked(
        format.fontUnderline() && format.underlineStyle() != QTextCharFormat::DotLine);
    SuperscriptBtn->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    SubscriptBtn->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    BulletsButton->setChecked(cursor.currentList() != nullptr);
    // The size is 0 when the text has none of its own; the box then keeps the number it showed
    // before.
    if (format.fontPointSize() > 0)
        FontSize->setValue(int(std::lround(format.fontPointSize())));
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        FontName->setCurrentFont(QFont(families.first()));
    ProtectedItem->setChecked(format.property(rtf::ProtectedProperty).toBool());
    DisabledItem->setChecked(ProtectedItem->isChecked());
    HiddenItem->setChecked(format.property(rtf::HiddenProperty).toBool());
    const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    RightAlign->setChecked(alignment & Qt::AlignRight);
    CenterAlign->setChecked(alignment & Qt::AlignHCenter);
    // Left stands for whatever is neither right nor centred, so a justified paragraph shows as
    // left too.
    LeftAlign->setChecked(!(alignment & (Qt::AlignRight | Qt::AlignHCenter)));
    // Blocks and columns count from 0 in Qt and from 1 for the user.
    StatusPosition->setText(QString::asprintf(
        "Linia: %3d  Kolumna: %3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
    const bool selected = cursor.hasSelection();
    EditCopyItem->setEnabled(selected);
    CopyButton->setEnabled(selected);
    EditCutItem->setEnabled(selected);
    CutButton->setEnabled(selected);
    FileSaveSelectedItem->setEnabled(selected);
    // A cursor's charFormat() describes the character before it. A probe at the selection's end
    // therefore reads the last selected character, whichever way the selection was made.
    QTextCursor probe(Editor->document());
    probe.setPosition(cursor.selectionEnd());
    // A picture takes one character in the document, so the properties are offered for a selection
    // of exactly one that carries an image format.
    EditObjPropsItem->setEnabled(selected && cursor.selectionEnd() - cursor.selectionStart() == 1
        && probe.charFormat().isImageFormat());
    FormatWypunktowanieItem->setEnabled(cursor.currentList() != nullptr);
}

void TfrmRxRichEditor::RichEditChange()
{
    StatusModified->setText(
        Editor->document()->isModified() ? QStringLiteral("Zmieniony") : QString());
    updateUndoCaptions();
}

// Names the next undo and redo in the menu. The undo side looks at the entry just below the
// current step count, the redo side at the entries from that count upwards.
void TfrmRxRichEditor::updateUndoCaptions()
{
    const QTextDocument* document = Editor->document();
    const int steps = document->availableUndoSteps();
    // Indexes outside the list count as Unknown. That covers an empty stack, whose undo index is
    // -1, and also ends the loop below.
    const auto kindAt = [this](int index) {
        return index >= 0 && size_t(index) < undoKinds_.size() ? undoKinds_[size_t(index)]
                                                               : UndoKind::Unknown;
    };
    // The change redo would bring back ends at its first step that continues nothing.
    int redoTop = steps;
    // With the kinds Typed, Continued, Pasted and one step left after an undo, the search starts
    // at 1, passes over Continued and stops at 2, so the menu offers to redo the paste.
    while (kindAt(redoTop) == UndoKind::Continued)
        ++redoTop;
    EditUndoItem->setEnabled(document->isUndoAvailable());
    UndoButton->setEnabled(document->isUndoAvailable());
    EditRedoItem->setEnabled(document->isRedoAvailable());
    RedoButton->setEnabled(document->isRedoAvailable());
    EditUndoItem->setText(QStringLiteral("&Cofnij ") + UndoKindName(kindAt(steps - 1)));
    EditRedoItem->setText(QStringLiteral("&Ponów ")
        + (document->isRedoAvailable() ? UndoKindName(kindAt(redoTop)) : QString()));
}

void TfrmRxRichEditor::EditUndo()
{
    // Undo may bring back or take away protected text, so the protection is lifted for the time it
    // runs; the guard restores it on each way out. EditRedo does the same.
    const QScopedValueRollback<bool> allowed(protectionAllowed_, true);
    Editor->undo();
    SelectionChange();
    RichEditChange();
}

void TfrmRxRichEditor::EditRedo()
{
    const QScopedValueRollback<bool> allowed(protectionAllowed_, true);
    Editor->redo();
    SelectionChange();
    RichEditChange();
}

void TfrmRxRichEditor::EditCut()
{
    // The menu and the toolbar come here directly, without the read-only test of eventFilter, so
    // it is made again.
    if (Editor->isReadOnly() || !mayEdit())
        return;
    pendingKind_ = UndoKind::Cut;
    Editor->cut();
}

void TfrmRxRichEditor::EditCopy()
{
    // Copying changes nothing, so it needs neither the protection check nor an undo name.
    Editor->copy();
}

void TfrmRxRichEditor::EditPaste()
{
    if (Editor->isReadOnly() || !mayEdit())
        return;
    pendingKind_ = UndoKind::Pasted;
    Editor->paste();
}

// Lets the user choose between formatted and plain text. RTF is offered only when the clipboard
// holds data that looks like it.
void TfrmRxRichEditor::EditPasteSpecialClick()
{
    if (Editor->isReadOnly() || !mayEdit())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QByteArray rtfData;
    // RTF travels under several MIME names; the first one present is taken. If there is none,
    // rtfData stays empty.
    for (const char* type : {"text/rtf", "application/rtf", "text/richtext"}) {
        if (data->hasFormat(QLatin1String(type))) {
            rtfData = data->data(QLatin1String(type));
            break;
        }
    }
    ui::FormPtr<TfrmPasteSpecial> dialog(ui::createForm<TfrmPasteSpecial>(this));
    dialog->rdbRtf->setEnabled(rtf::looksLikeRtf(rtfData));
    // RTF is the first choice when there is any; otherwise plain text is preselected and the other
    // button is disabled.
    dialog->rdbRtf->setChecked(rtf::looksLikeRtf(rtfData));
    dialog->rdbPlain->setChecked(!rtf::looksLikeRtf(rtfData));
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    pendingKind_ = UndoKind::Pasted;
    QTextCursor cursor = Editor->textCursor();
    if (dialog->rdbRtf->isChecked() && rtf::looksLikeRtf(rtfData)) {
        // The RTF is read into a document of its own and then inserted as a fragment, so that it
        // lands at the cursor and the rest of the template stays.
        QTextDocument pasted;
        rtf::read(rtfData, pasted, rtf::ScreenDpi, rtf::ReadMode::Edit);
        cursor.insertFragment(QTextDocumentFragment(&pasted));
    } else {
        cursor.insertText(data->text());
    }
}

void TfrmRxRichEditor::EditSelectAll()
{
    Editor->selectAll();
}

// Selects the next hit after the cursor, or warns that there is none. The search does not wrap
// round to the start.
bool TfrmRxRichEditor::FindText(const QString& text, bool matchCase, bool wholeWord)
{
    // Kept even when nothing is found: F3 repeats the search with these values, and the find
    // dialog starts from them.
    findText_ = text;
    findCase_ = matchCase;
    findWhole_ = wholeWord;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    // With a selection the search starts at its end, so a repeated call goes past the hit it
    // selected last.
    const QTextCursor found = Editor->document()->find(text, Editor->textCursor(), flags);
    if (found.isNull()) {
        EditorTextNotFound(text);
        return false;
    }
    Editor->setTextCursor(found);
    return true;
}

void TfrmRxRichEditor::EditorTextNotFound(const QString& text)
{
    ShowWarning(QStringLiteral("Tekst \"%1\" nie znaleziony.").arg(text));
}

// Replaces the selection only if it is the searched text, then moves to the next hit. The first
// click thus merely finds, and the second one replaces what was found.
void TfrmRxRichEditor::ReplaceText(
    const QString& text, const QString& by, bool matchCase, bool wholeWord)
{
    QTextCursor cursor = Editor->textCursor();
    if (cursor.hasSelection()
        && cursor.selectedText().compare(text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
            == 0
        && mayEdit()) {
        pendingKind_ = UndoKind::Typed;
        cursor.insertText(by);
    }
    FindText(text, matchCase, wholeWord);
}

// Goes through the whole document from its start, wherever the cursor is, and returns the number
// of replacements.
int TfrmRxRichEditor::ReplaceAll(
    const QString& text, const QString& by, bool matchCase, bool wholeWord)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    QTextDocument* document = Editor->document();
    int count = 0;
    QTextCursor edit(document);
    // The edit block binds all replacements into one undo step. The cursor `edit` serves only to
    // open and close it.
    edit.beginEditBlock();
    // After insertText the cursor stands behind the new text, and the next search starts there.
    // Replacing "a" by "aa" therefore comes to an end.
    for (QTextCursor found = document->find(text, 0, flags); !found.isNull();
         found = document->find(text, found, flags)) {
        // A protected hit is left alone without a beep and is not counted. It stays selected in
        // `found`, so the next search goes on behind it.
        if (TouchesProtected(found))
            continue;
        found.insertText(by);
        ++count;
    }
    edit.endEditBlock();
    if (count == 0)
        EditorTextNotFound(text);
    return count;
}

void TfrmRxRichEditor::EditFindClick()
{
    // The second argument picks the plain find form; EditReplaceClick passes true and gets the
    // same form with the replace controls.
    ui::FormPtr<TfrmFindDialog> dialog(ui::createForm<TfrmFindDialog>(this, false));
    dialog->Target = this;
    const QString selected = Editor->textCursor().selectedText();
    // Selected text is the likely thing to look for; without a selection the last searched text
    // comes back.
    dialog->edtFind->setText(selected.isEmpty() ? findText_ : selected);
    dialog->chbCase->setChecked(findCase_);
    dialog->chbWhole->setChecked(findWhole_);
    dialog->showModal();
}

// The search of F3: it uses the remembered text and options and only beeps when there is no
// further hit. With nothing remembered it opens the dialog.
void TfrmRxRichEditor::EditFindNextItemClick()
{
    if (findText_.isEmpty()) {
        EditFindClick();
        return;
    }
    QTextDocument::FindFlags flags;
    if (findCase_)
        flags |= QTextDocument::FindCaseSensitively;
    if (findWhole_)
        flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = Editor->document()->find(findText_, Editor->textCursor(), flags);
    if (found.isNull())
        QApplication::beep();
    else
        Editor->setTextCursor(found);
}

void TfrmRxRichEditor::EditReplaceClick()
{
    ui::FormPtr<TfrmFindDialog> dialog(ui::createForm<TfrmFindDialog>(this, true));
    dialog->Target = this;
    const QString selected = Editor->textCursor().selectedText();
    dialog->edtFind->setText(selected.isEmpty() ? findText_ : selected);
    dialog->showModal();
}

// Changes the display size of the selected picture. The conditions are tested again here besides
// the enabling in SelectionChange, and the protection is asked as well.
void TfrmRxRichEditor::EditObjPropsItemClick()
{
    QTextCursor cursor = Editor->textCursor();
    QTextCursor probe(Editor->document());
    probe.setPosition(cursor.selectionEnd());
    QTextCharFormat format = probe.charFormat();
    if (!cursor.hasSelection() || !format.isImageFormat() || !mayEdit())
        return;
    QTextImageFormat image = format.toImageFormat();
    // The format only names the picture; the image itself lies among the document's resources.
    const QImage picture = Editor->document()
                               ->resource(QTextDocument::ImageResource, QUrl(image.name()))
                               .value<QImage>();
    ui::FormPtr<TfrmPictureSize> dialog(ui::createForm<TfrmPictureSize>(this));
    // A format without a size of its own shows the picture's real one. If no image is found
    // either, the 0 is raised to 1 by the range of the spin box.
    dialog->edWidth->setValue(int(image.width() > 0 ? image.width() : picture.width()));
    dialog->edHeight->setValue(int(image.height() > 0 ? image.height() : picture.height()));
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    image.setWidth(dialog->edWidth->value());
    image.setHeight(dialog->edHeight->value());
    // Still the user's selection of one character, so the new size goes to that picture alone.
    cursor.setCharFormat(image);
}

// Stores the picture as a document resource and puts a reference to it at the cursor. Both insert
// commands end here.
void TfrmRxRichEditor::insertImage(const QImage& image)
{
    if (!mayEdit())
        return;
    QTextDocument* document = Editor->document();
    int n = 1;
    // Looks for the first free name, since storing under a used one would change the picture
    // already shown by it. With "obrazek1" and "obrazek2" taken, the new one is "obrazek3".
    while (
        document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("obrazek%1").arg(n)))
            .isValid())
        ++n;
    const QString name = QStringLiteral("obrazek%1").arg(n);
    // Stored before the insertion, so the picture can be found as soon as the text refers to it.
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    pendingKind_ = UndoKind::Pasted;
    Editor->textCursor().insertImage(format);
}

void TfrmRxRichEditor::InsertObject()
{
    if (Editor->isReadOnly())
        return;
    const QString file = ExecuteOpenDialog({QStringLiteral("Wstaw obiekt"), QStringLiteral("png"),
        QStringLiteral("Rysunki PNG i JPEG|*.png;*.jpg;*.jpeg|Wszystkie pliki|*.*")});
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QByteArray format = reader.format().toLower();
    // Tests what the reader recognised, not what the dialog's filter suggested, since the user can
    // pick any file. An unrecognised file gives an empty format and is refused here too.
    if (format != "png" && format != "jpeg" && format != "jpg") {
        ShowInformation(QStringLiteral("Szablon może zawierać tylko rysunki PNG i JPEG; plik %1 "
                                       "nie jest takim rysunkiem.")
                            .arg(QFileInfo(file).fileName()));
        return;
    }
    const QImage image = reader.read();
    // The format may be recognised and the data still be damaged, hence a second check after
    // reading.
    if (image.isNull())
        RaiseError(QStringLiteral("Nie można odczytać rysunku %1.").arg(file));
    insertImage(image);
}

void TfrmRxRichEditor::InsertBitmap()
{
    if (Editor->isReadOnly())
        return;
    const QString file = ExecuteOpenDialog({QStringLiteral("Wstaw obrazek"), QStringLiteral("bmp"),
        QStringLiteral("Mapy bitowe|*.bmp|Rysunki PNG i JPEG|*.png;*.jpg;*.jpeg|Rysunki "
                       "GIF|*.gif|Wszystkie pliki|*.*")});
    if (file.isEmpty())
        return;
    // Unlike InsertObject, this takes any picture that QImage can load, whatever its format.
    const QImage image(file);
    if (image.isNull())
        RaiseError(QStringLiteral("Nie można odczytać rysunku %1.").arg(file));
    insertImage(image);
}

void TfrmRxRichEditor::EditorURLClick(const QString& url)
{
    sys::openWithDesktop(
        url.startsWith(QLatin1String("www.")) ? QStringLiteral("http://") + url : url);
}

// ---- formatting ----

QTextCursor TfrmRxRichEditor::formatTarget() const
{
    // The text a format command works on: the selection, or else the word at the cursor. The
    // cursor is a copy, so selecting the word does not show in the editor.
    QTextCursor cursor = Editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor;
}

// The common end of the character format commands. Merging changes only the properties set in
// `format` and leaves the others of each character as they are.
void TfrmRxRichEditor::mergeFormat(const QTextCharFormat& format)
{
    // The call came from SelectionChange filling the controls, not from the user.
    if (updating_)
        return;
    QTextCursor cursor = formatTarget();
    // Changing the look of protected text is refused as well. setProtection gets through because
    // it sets protectionAllowed_ first.
    if (!protectionAllowed_ && TouchesProtected(cursor)) {
        QApplication::beep();
        return;
    }
    cursor.mergeCharFormat(format);
    // The first merge reaches the word through a copied cursor; this one sets the editor's own
    // cursor, so that text typed next has the format too.
    Editor->mergeCurrentCharFormat(format);
    SelectionChange();
}

void TfrmRxRichEditor::BoldButtonClick()
{
    QTextCharFormat format;
    format.setFontWeight(BoldButton->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void TfrmRxRichEditor::ItalicButtonClick()
{
    QTextCharFormat format;
    format.setFontItalic(ItalicButton->isChecked());
    mergeFormat(format);
}

void TfrmRxRichEditor::UnderlineButtonClick()
{
    QTextCharFormat format;
    format.setFontUnderline(UnderlineButton->isChecked());
    mergeFormat(format);
}

void TfrmRxRichEditor::SubscriptClick()
{
    QTextCharFormat format;
    format.setVerticalAlignment(SuperscriptBtn->isChecked() ? QTextCharFormat::AlignSuperScript
            : SubscriptBtn->isChecked()                     ? QTextCharFormat::AlignSubScript
                                                            : QTextCharFormat::AlignNormal);
    mergeFormat(format);
}

void TfrmRxRichEditor::FontNameChange()
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{FontName->currentFont().family()});
    mergeFormat(format);
}

void TfrmRxRichEditor::FontSizeChange()
{
    if (FontSize->value() < 1)
        return;
    QTextCharFormat format;
    format.setFontPointSize(FontSize->value());
    mergeFormat(format);
}

void TfrmRxRichEditor::setColor(const QColor& color, bool background)
{
    QTextCursor cursor = formatTarget();
    if (!protectionAllowed_ && TouchesProtected(cursor)) {
        QApplication::beep();
        return;
    }
    // The automatic colour is no colour of the text's own.
    QTextCharFormat format = cursor.charFormat();
    // Works on a full format and not on a merged one, because merging can add or change a property
    // but cannot take one away, as the automatic colour needs.
    const auto property = background ? QTextFormat::BackgroundBrush : QTextFormat::ForegroundBrush;
    if (color.isValid())
        format.setProperty(property, QBrush(color));
    else
        format.clearProperty(property);
    if (cursor.hasSelection()) {
        QTextCursor each(Editor->document());
        for (int p = cursor.selectionStart(); p < cursor.selectionEnd(); ++p) {
            each.setPosition(p);
            each.setPosition(p + 1, QTextCursor::KeepAnchor);
            QTextCharFormat own = each.charFormat();
            if (color.isValid())
                own.setProperty(property, QBrush(color));
            else
                own.clearProperty(property);
            each.setCharFormat(own);
        }
    }
    Editor->setCurrentCharFormat(format);
}

// Sets the check marks each time the menu opens. Text without a colour property of its own belongs
// to the automatic entry.
void TfrmRxRichEditor::ColorMenuPopup()
{
    const QTextCharFormat format = Editor->textCursor().charFormat();
    const bool own = format.hasProperty(QTextFormat::ForegroundBrush);
    // The Automatic mark is tested along with the colour, so text set to black by the user is
    // shown as black, not as automatic, even where both have the same colour. A colour outside the
    // menu leaves no entry checked.
    for (QAction* item : ColorMenu->actions())
        item->setChecked(own ? !item->property("Automatic").toBool()
                    && item->data().value<QColor>() == format.foreground().color()
                             : item->property("Automatic").toBool());
}

void TfrmRxRichEditor::BackgroundMenuPopup()
{
    const QTextCharFormat format = Editor->textCursor().charFormat();
    const bool own = format.hasProperty(QTextFormat::BackgroundBrush);
    // The same rule as for the text colour, with the background brush: white chosen by the user
    // differs from no background at all.
    for (QAction* item : BackgroundMenu->actions())
        item->setChecked(own ? !item->property("Automatic").toBool()
                    && item->data().value<QColor>() == format.background().color()
                             : item->property("Automatic").toBool());
}

// Sets the alignment of each paragraph in the selection. Only this one property is merged, so
// their indents and spacings stay.
void TfrmRxRichEditor::AlignButtonClick(int alignment)
{
    if (updating_)
        return;
    QTextBlockFormat format;
    format.setAlignment(alignment == 1 ? Qt::AlignRight
            : alignment == 2           ? Qt::AlignHCenter
                                       : Qt::AlignLeft);
    Editor->textCursor().mergeBlockFormat(format);
    SelectionChange();
}

// Takes the selected paragraphs out of the list at the cursor, or makes them a bulleted list when
// the cursor is in none.
void TfrmRxRichEditor::BulletsButtonClick()
{
    if (updating_)
        return;
    QTextCursor cursor = Editor->textCursor();
    if (QTextList* list = cursor.currentList()) {
        const QTextBlock first = cursor.document()->findBlock(cursor.selectionStart());
        const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // The selection may run over other lists or plain paragraphs; those that are not in
            // the cursor's list are left alone.
            if (block.textList() == list) {
                list->remove(block);
                // QTextList::remove hands the list's indent on to the paragraph, which would stay
                // shifted to the right. The format is read after the removal and its indent set to
                // 0.
                QTextCursor(block).setBlockFormat([&] {
                    QTextBlockFormat plain = block.blockFormat();
                    plain.setIndent(0);
                    return plain;
                }());
            }
            // Tested after the work, so the last selected paragraph is dealt with too.
            if (block == last)
                break;
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        cursor.createList(format);
    }
    SelectionChange();
}

void TfrmRxRichEditor::SelectFont()
{
    ui::FormPtr<TfrmFontDialog> dialog(ui::createForm<TfrmFontDialog>(this));
    // Starts from the selection or the word at the cursor, the same text that mergeFormat changes
    // afterwards.
    dialog->setFont(formatTarget().charFormat().font());
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    const QFont chosen = dialog->chosenFont();
    // All the dialog's attributes are set, also those the user did not touch, so a selection with
    // mixed fonts becomes uniform.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{chosen.family()});
    format.setFontPointSize(chosen.pointSizeF());
    format.setFontWeight(chosen.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chosen.italic());
    format.setFontUnderline(chosen.underline());
    format.setFontStrikeOut(chosen.strikeOut());
    mergeFormat(format);
}

// Carries the paragraph format through the dialog: pixels become whole points for the user and
// pixels again on the way back.
void TfrmRxRichEditor::FormatParaAttributes()
{
    QTextCursor cursor = Editor->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    ParagraphAttributes paragraph;
    paragraph.LeftIndent = points(format.leftMargin());
    paragraph.RightIndent = points(format.rightMargin());
    paragraph.FirstIndent = points(format.textIndent());
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    // The numbers of the dialog's radio group. Whatever is neither right nor centred, justified
    // text included, is shown as left.
    paragraph.Alignment = alignment & Qt::AlignRight ? 1 : alignment & Qt::AlignHCenter ? 2 : 0;
    paragraph.SpaceBefore = points(format.topMargin());
    paragraph.SpaceAfter = points(format.bottomMargin());
    // A minimum height is the one kind of line height the dialog can show; with any other the
    // structure keeps its defaults, spacing 0 and rule 0.
    if (format.lineHeightType() == QTextBlockFormat::MinimumHeight) {
        paragraph.LineSpacing = points(format.lineHeight());
        paragraph.LineSpacingRule = 3;
    }
    if (!ExecuteParaFormatDialog(paragraph))
        return;
    format.setLeftMargin(pixels(paragraph.LeftIndent));
    format.setRightMargin(pixels(paragraph.RightIndent));
    format.setTextIndent(pixels(paragraph.FirstIndent));
    format.setAlignment(paragraph.Alignment == 1 ? Qt::AlignRight
            : paragraph.Alignment == 2           ? Qt::AlignHCenter
                                                 : Qt::AlignLeft);
    format.setTopMargin(pixels(paragraph.SpaceBefore));
    format.setBottomMargin(pixels(paragraph.SpaceAfter));
    // A spacing of 18 points becomes a minimum height of 24 pixels, so a line with larger text can
    // still grow beyond it.
    if (paragraph.LineSpacingRule == 3)
        format.setLineHeight(pixels(paragraph.LineSpacing), QTextBlockFormat::MinimumHeight);
    else
        format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    // setBlockFormat replaces the format instead of merging it, so a selection of several
    // paragraphs gets the values of the cursor's paragraph throughout.
    cursor.setBlockFormat(format);
    SelectionChange();
}

// Changes the kind of numbering of the list at the cursor.
void TfrmRxRichEditor::FormatWypunktowanieItemClick()
{
    QTextList* list = Editor->textCursor().currentList();
    if (!list)
        return;
    const int current = numbering(list->format().style());
    const int chosen = ExecuteEnumFormatDialog(current);
    // Also keeps a style that has no number of its own: a list with square bullets is offered as 1
    // and stays square when 1 is confirmed.
    if (chosen == current)
        return;
    QTextListFormat format = list->format();
    format.setStyle(listStyle(chosen));
    // The style belongs to the list object, so it changes for the whole list and not just for the
    // selected entries.
    list->setFormat(format);
}

void TfrmRxRichEditor::setProtection(bool on)
{
    // Without this, mergeFormat would refuse to touch protected text, and the protection could
    // never be taken off again.
    const QScopedValueRollback<bool> allowed(protectionAllowed_, true);
    QTextCharFormat format;
    // Taking the protection off stores false instead of removing the property, because a merge
    // cannot remove one. isProtected treats both alike.
    format.setProperty(rtf::ProtectedProperty, on);
    mergeFormat(format);
    // Two menu items show the one state. The user clicked one of them, so the other has to be
    // brought into line.
    ProtectedItem->setChecked(on);
    DisabledItem->setChecked(on);
}

void TfrmRxRichEditor::ProtectedItemClick()
{
    setProtection(ProtectedItem->isChecked());
}

void TfrmRxRichEditor::DisabledItemClick()
{
    setProtection(DisabledItem->isChecked());
}

void TfrmRxRichEditor::HiddenItemClick()
{
    QTextCharFormat format;
    const bool hidden = HiddenItem->isChecked();
    format.setProperty(rtf::HiddenProperty, hidden);
    // The dotted line only shows the user which text is hidden; printedCopy goes by the property.
    format.setUnderlineStyle(hidden ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline);
    mergeFormat(format);
}

// ---- dialogs ----

TfrmFindDialog::TfrmFindDialog(QWidget* owner, bool replacing)
    : ui::Form(owner)
{
    // One class serves both searching and replacing; `replacing` decides the title, the name and
    // which controls can be seen.
    setObjectName(replacing ? QStringLiteral("frmReplaceDialog") : QStringLiteral("frmFindDialog"));
    setWindowTitle(replacing ? QStringLiteral("Zamień") : QStringLiteral("Szukaj"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    auto* grid = new QGridLayout(this);
    grid->addWidget(ui::label(this, QStringLiteral("Znajdź:")), 0, 0);
    edtFind = ui::lineEdit(this, "edtFind");
    grid->addWidget(edtFind, 0, 1);
    // Made in both cases and merely hidden when only searching, so the handlers below can use the
    // pointer without a test.
    edtReplace = ui::lineEdit(this, "edtReplace");
    if (replacing) {
        grid->addWidget(ui::label(this, QStringLiteral("Zamień na:")), 1, 0);
        grid->addWidget(edtReplace, 1, 1);
    } else {
        edtReplace->hide();
    }
    chbCase = ui::checkBox(this, "chbCase", QStringLiteral("&Uwzględniaj wielkość liter"));
    chbWhole = ui::checkBox(this, "chbWhole", QStringLiteral("Tylko &całe wyrazy"));
    grid->addWidget(chbCase, 2, 0, 1, 2);
    grid->addWidget(chbWhole, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    // The three search buttons carry the result None and act through the handlers connected below;
    // only btnCancel carries a result of its own.
    btnFind
        = dialogButton(this, "btnFind", QStringLiteral("Znajdź &następny"), ui::ModalResult::None);
    btnReplace = dialogButton(this, "btnReplace", QStringLiteral("&Zamień"), ui::ModalResult::None);
    btnReplaceAll = dialogButton(
        this, "btnReplaceAll", QStringLiteral("Zamień &wszystko"), ui::ModalResult::None);
    btnCancel = dialogButton(this, "btnCancel", QStringLiteral("&Anuluj"), ui::ModalResult::Cancel);
    btnReplace->setVisible(replacing);
    btnReplaceAll->setVisible(replacing);
    for (ui::Button* button : {btnFind, btnReplace, btnReplaceAll, btnCancel})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
    // Enter searches and Escape cancels, so the user can go from hit to hit with the keyboard.
    setDefaultButton(btnFind);
    setCancelButton(btnCancel);
    // Target is set by the editor after construction, so it is read at the moment of the click and
    // tested for null. The fields are read then too, and changes between two clicks take effect.
    ui::connectGuarded(btnFind, &QPushButton::clicked, this, [this] {
        if (Target)
            Target->FindText(edtFind->text(), chbCase->isChecked(), chbWhole->isChecked());
    });
    ui::connectGuarded(btnReplace, &QPushButton::clicked, this, [this] {
        if (Target)
            Target->ReplaceText(
                edtFind->text(), edtReplace->text(), chbCase->isChecked(), chbWhole->isChecked());
    });
    ui::connectGuarded(btnReplaceAll, &QPushButton::clicked, this, [this] {
        if (Target)
            Target->ReplaceAll(
                edtFind->text(), edtReplace->text(), chbCase->isChecked(), chbWhole->isChecked());
    });
}

TfrmPasteSpecial::TfrmPasteSpecial(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmPasteSpecial"));
    setWindowTitle(QStringLiteral("Wklej specjalnie"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    auto* layout = new QVBoxLayout(this);
    // Radio buttons with the same parent exclude each other in Qt, so these two need no group.
    rdbRtf = ui::radio(this, "rdbRtf", QStringLiteral("Tekst &sformatowany (RTF)"));
    rdbPlain = ui::radio(this, "rdbPlain", QStringLiteral("Tekst &niesformatowany"));
    layout->addWidget(rdbRtf);
    layout->addWidget(rdbPlain);
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    // okCancelRow makes the buttons and returns them through the two references, so `ok` can be
    // used only after this call.
    layout->addLayout(ui::okCancelRow(*this, ok, cancel));
    ok->setModalResult(ui::ModalResult::OK);
}

TfrmFontDialog::TfrmFontDialog(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmFontDialog"));
    setWindowTitle(QStringLiteral("Czcionka"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    auto* grid = new QGridLayout(this);
    grid->addWidget(ui::label(this, QStringLiteral("&Czcionka:")), 0, 0);
    cbFont = ui::named(new QFontComboBox(this), "cbFont");
    grid->addWidget(cbFont, 0, 1);
    grid->addWidget(ui::label(this, QStringLiteral("&Rozmiar:")), 1, 0);
    edSize = ui::named(new QSpinBox(this), "edSize");
    edSize->setRange(1, 1638);
    grid->addWidget(edSize, 1, 1);
    chbBold = ui::checkBox(this, "chbBold", QStringLiteral("&Pogrubienie"));
    chbItalic = ui::checkBox(this, "chbItalic", QStringLiteral("P&ochylenie"));
    chbUnderline = ui::checkBox(this, "chbUnderline", QStringLiteral("Po&dkreślenie"));
    chbStrikeOut = ui::checkBox(this, "chbStrikeOut", QStringLiteral("P&rzekreślenie"));
    grid->addWidget(chbBold, 2, 0, 1, 2);
    grid->addWidget(chbItalic, 3, 0, 1, 2);
    grid->addWidget(chbUnderline, 4, 0, 1, 2);
    grid->addWidget(chbStrikeOut, 5, 0, 1, 2);
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    grid->addLayout(ui::okCancelRow(*this, ok, cancel), 6, 0, 1, 2);
    ok->setModalResult(ui::ModalResult::OK);
}

// Shows `font` in the controls; chosenFont reads them back. The two have to cover the same
// attributes, or a setting would be lost on the way through the dialog.
void TfrmFontDialog::setFont(const QFont& font)
{
    cbFont->setCurrentFont(font);
    // The box holds whole points, so 10.5 becomes 11. A font sized in pixels reports -1 here,
    // which is raised to 1.
    edSize->setValue(std::max(1, int(std::lround(font.pointSizeF()))));
    chbBold->setChecked(font.bold());
    chbItalic->setChecked(font.italic());
    chbUnderline->setChecked(font.underline());
    chbStrikeOut->setChecked(font.strikeOut());
}

// Starts from the font of the family box and sets the size and the four styles over it, so nothing
// but the family comes from that box.
QFont TfrmFontDialog::chosenFont() const
{
    QFont font = cbFont->currentFont();
    font.setPointSize(edSize->value());
    font.setBold(chbBold->isChecked());
    font.setItalic(chbItalic->isChecked());
    font.setUnderline(chbUnderline->isChecked());
    font.setStrikeOut(chbStrikeOut->isChecked());
    return font;
}

TfrmPictureSize::TfrmPictureSize(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmPictureSize"));
    setWindowTitle(QStringLiteral("Właściwości obiektu"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    auto* grid = new QGridLayout(this);
    grid->addWidget(ui::label(this, QStringLiteral("&Szerokość (piksele):")), 0, 0);
    edWidth = ui::named(new QSpinBox(this), "edWidth");
    // The lower limit of 1 keeps out the 0 that EditObjPropsItemClick takes as "no size of its
    // own". Width and height are independent, so the proportions may change.
    edWidth->setRange(1, 10000);
    grid->addWidget(edWidth, 0, 1);
    grid->addWidget(ui::label(this, QStringLiteral("&Wysokość (piksele):")), 1, 0);
    edHeight = ui::named(new QSpinBox(this), "edHeight");
    edHeight->setRange(1, 10000);
    grid->addWidget(edHeight, 1, 1);
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    grid->addLayout(ui::okCancelRow(*this, ok, cancel), 2, 0, 1, 2);
    ok->setModalResult(ui::ModalResult::OK);
}
