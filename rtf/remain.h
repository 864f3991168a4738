#pragma once

#include "platform/ui/form.h"
#include "rtf/reprtfrep.h"

#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <vector>

class QCheckBox;
class QRadioButton;
namespace ui {
class Button;
}

// The editor of one template file of a document kind, "Edytor szablonów
// wydruku". It saves only inside the kind's template folder, offers the
// kind's placeholders in its two field menus and keeps what it shows: lists,
// hidden and protected text, pictures.
//
//   ui::FormPtr<TfrmRxRichEditor> editor(
//       TfrmRxRichEditor::CreateForTemplate(nullptr, TfrmRepUmowaOPrace::Class, file));
//   editor->showModal();
class TfrmRxRichEditor : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmRxRichEditor(QWidget* owner = nullptr);

    // The editor of `fileName`; a file that does not exist is first written
    // from the kind's default template.
    static TfrmRxRichEditor* CreateForTemplate(
        QWidget* owner, const TfrmRepRtfRepClass& ReportClass, const QString& FileName);

    // The kinds of change undo and redo name: "wpisane", "usunięte", ...;
    // Continued marks a step inside a change of several steps.
    enum class UndoKind { Unknown, Typed, Deleted, DragDrop, Cut, Pasted, Continued };
    static QString UndoKindName(UndoKind kind);

    QMenuBar* MainMenu;
    QMenu* FileMenu;
    QAction* FileSaveItem;
    QAction* FileSaveAsItem;
    QAction* FileSaveSelectedItem;
    QAction* FilePrintItem;
    QAction* FileExitItem;
    QMenu* EditMenu;
    QAction* EditUndoItem;
    QAction* EditRedoItem;
    QAction* EditCutItem;
    QAction* EditCopyItem;
    QAction* EditPasteItem;
    QAction* EditPasteSpecialItem;
    QAction* EditSelectAllItem;
    QAction* EditFindItem;
    QAction* EditFindNextItem;
    QAction* EditReplaceItem;
    QAction* EditObjPropsItem;
    QMenu* InsertMenu;
    QAction* InsertObjectItem;
    QAction* InsertBitmapItem;
    QMenu* FieldMenu; // "&Pole"
    QMenu* FormatMenu;
    QAction* FormatFontItem;
    QAction* FormatParaItem;
    QAction* FormatWypunktowanieItem;
    QAction* ProtectedItem; // "Tekst c&hroniony", kept hidden
    QAction* DisabledItem; // "Tekst &zablokowany"
    QAction* HiddenItem; // "Tekst &ukryty"
    QMenu* EditPopupMenu;
    QMenu* PopupFieldMenu; // "Wstaw &pole"

    QToolBar* ToolBar1;
    QToolBar* ToolBar2;
    QAction* SaveButton;
    QAction* PrintButton;
    QAction* CutButton;
    QAction* CopyButton;
    QAction* PasteButton;
    QAction* UndoButton;
    QAction* RedoButton;
    QAction* FindButton;
    QFontComboBox* FontName;
    QSpinBox* FontSize;
    QAction* BoldButton;
    QAction* ItalicButton;
    QAction* UnderlineButton;
    QToolButton* ColorButton; // "Kolor"
    QToolButton* BackgroundButton; // "Podkład"
    QMenu* ColorMenu;
    QMenu* BackgroundMenu;
    QAction* LeftAlign;
    QAction* CenterAlign;
    QAction* RightAlign;
    QAction* SuperscriptBtn;
    QAction* SubscriptBtn;
    QAction* BulletsButton;

    QWidget* Ruler;
    QLabel* FirstInd;
    QLabel* LeftInd;
    QLabel* RightInd;
    QTextEdit* Editor;
    QLabel* StatusPosition; // "Linia: %3d  Kolumna: %3d"
    QLabel* StatusModified; // "Zmieniony" or empty

    // The help topic of the editor: 149 for the templates of most kinds, 150
    // for commission contracts, 151 for contracts for specific work, by
    // UmowaTemplateMode when the editor was created. F1 asks for it.
    int HelpContext = 149;

    // The images of the menu items by their Tag, drawn here: 0 save, 1
    // print, 2 cut, 3 copy, 4 paste, 5 undo, 6 redo, 7 find, 8 replace,
    // 9 font, 10 paragraph, 11 numbering, 12 object, 13 picture, 14 close,
    // 26 placeholder; an index without an image gives the null icon.
    static QIcon MenuImage(int index);

    const QString& FileName() const { return fileName_; }
    const TfrmRepRtfRepClass& ReportClass() const { return *reportClass_; }

    void InsertField(QAction* item);
    void FileSave();
    void FileSaveAs();
    void FileSaveSelected();
    void FilePrint();
    void FileExit();
    void EditUndo();
    void EditRedo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditPasteSpecialClick();
    void EditSelectAll();
    void EditFindClick();
    void EditFindNextItemClick();
    void EditReplaceClick();
    void EditorTextNotFound(const QString& text);
    void EditObjPropsItemClick();
    void InsertObject();
    void InsertBitmap();
    void SelectFont();
    void FormatParaAttributes();
    void FormatWypunktowanieItemClick();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void SubscriptClick();
    void AlignButtonClick(int alignment);
    void BulletsButtonClick();
    void FontNameChange();
    void FontSizeChange();
    void ColorMenuPopup();
    void BackgroundMenuPopup();
    void ProtectedItemClick();
    void DisabledItemClick();
    void HiddenItemClick();
    void EditorURLClick(const QString& url);
    void SelectionChange();
    void RichEditChange();
    void FormCloseQuery(bool& canClose);

    // Searches the document for `text` from the caret on; false (after the
    // warning) when it is not there.
    bool FindText(const QString& text, bool matchCase, bool wholeWord);
    // Replaces the selection when it is `text`, then finds the next one.
    void ReplaceText(const QString& text, const QString& by, bool matchCase, bool wholeWord);
    // Replaces every `text` of the document; how many were replaced.
    int ReplaceAll(const QString& text, const QString& by, bool matchCase, bool wholeWord);

    // Ruler markers: the ruler position (pixels from the formatting
    // rectangle's edge) of each, and the indent a drag to `x` sets.
    enum class Marker { First, Left, Right };
    void RulerDrag(Marker marker, int x);
    // The guide line's position while a marker is dragged, -1 otherwise.
    int GuideLine() const { return guideLine_; }

    // Whether an edit of `cursor`'s selection (or the character it would
    // delete) touches protected text.
    bool TouchesProtected(const QTextCursor& cursor, int deleting = 0) const;

signals:
    // F1: the user asks for the help page of `context`.
    void helpRequested(int context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBars();
    void buildRuler();
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption,
        const QKeySequence& shortcut, void (TfrmRxRichEditor::*handler)(), int tag = -1);
    // Marks the selection protected or not.
    void setProtection(bool on);
    void buildColorMenu(QMenu* menu, const QColor& automatic, bool background);
    void fillFieldMenus();
    void loadFile();
    void saveTo(const QString& fileName, const QTextDocument& document);
    void markClean();
    void updateCaption();
    void updateUndoCaptions();
    // The format of the selection, or of the word at the caret.
    QTextCursor formatTarget() const;
    void mergeFormat(const QTextCharFormat& format);
    void setColor(const QColor& color, bool background);
    void insertImage(const QImage& image);
    void placeRuler();
    bool mayEdit(int deleting = 0);

    const TfrmRepRtfRepClass* reportClass_ = &TfrmRepRtfRep::Class;
    QString fileName_;
    bool updating_ = false;
    bool protectionAllowed_ = false;
    UndoKind pendingKind_ = UndoKind::Unknown;
    std::vector<UndoKind> undoKinds_;
    QString findText_;
    bool findCase_ = false;
    bool findWhole_ = false;
    int guideLine_ = -1;
    int dragOffset_ = 0;
    QLabel* dragging_ = nullptr;
    QWidget* guide_ = nullptr;
};

// The find dialog of the editor, "Szukaj".
class TfrmFindDialog : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmFindDialog(QWidget* owner = nullptr, bool replacing = false);

    QLineEdit* edtFind;
    QLineEdit* edtReplace; // the replace dialog only
    QCheckBox* chbCase;
    QCheckBox* chbWhole;
    ui::Button* btnFind; // "Znajdź &następny"
    ui::Button* btnReplace; // "&Zamień"
    ui::Button* btnReplaceAll; // "Zamień &wszystko"
    ui::Button* btnCancel; // "&Anuluj"

    // The editor the dialog searches in.
    TfrmRxRichEditor* Target = nullptr;
};

// "Wklej specjalnie": the clipboard as formatted text (RTF) or plain text.
class TfrmPasteSpecial : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmPasteSpecial(QWidget* owner = nullptr);

    QRadioButton* rdbRtf;
    QRadioButton* rdbPlain;
};

// The font dialog of the editor, "Czcionka".
class TfrmFontDialog : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmFontDialog(QWidget* owner = nullptr);

    QFontComboBox* cbFont;
    QSpinBox* edSize;
    QCheckBox* chbBold;
    QCheckBox* chbItalic;
    QCheckBox* chbUnderline;
    QCheckBox* chbStrikeOut;

    void setFont(const QFont& font);
    QFont chosenFont() const;
};

// "Właściwości obiektu": the size of the selected picture in pixels.
class TfrmPictureSize : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmPictureSize(QWidget* owner = nullptr);

    QSpinBox* edWidth;
    QSpinBox* edHeight;
};
