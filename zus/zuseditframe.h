#pragma once

#include "data/zusdocs.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
namespace db {
class DataSource;
class Dataset;
} // namespace db
namespace ui {
class Button;
class DbEdit;
class DbGrid;
} // namespace ui

// The frame every ZUS document and sub-row editor is built on. A document
// editor binds its controls to dsEdit (the edit dataset of the current
// browse kind) and, with sub-rows, its list to dsSub (DataSetMatrix slot 0
// or 1); a sub-row editor binds to the sub-row edit dataset. BrowseKind
// stays as the register browser set it while an editor is open.

// The frame's fixed texts.
namespace ZusTexts {
inline const QString cancelQuestion = QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?");
inline const QString moveQuestion
    = QStringLiteral("Dane zostały zmodyfikowane.\r\rCzy zapamiętać zmiany");
inline const QString deleteQuestion
    = QStringLiteral("Czy chcesz usunąc dane o podświetlonej osobie");
inline const QString verifyQuestion
    = QStringLiteral("Deklaracja zawiera błędy.\r\nCzy zapisać deklarację z błędami i wrócić "
                     "później do edycji?\r\nAnuluj aby kontynuować edycję deklaracji.");
inline const QString verifyCaption = QStringLiteral("Błędy weryfikacji deklaracji");
} // namespace ZusTexts

// One check of a document's verification: `fails` tells whether it fails,
// `text` is the instruction shown, `page` the tab that holds `focus`.
struct ZusCheck {
    std::function<bool()> fails;
    QWidget* page = nullptr;
    QWidget* focus = nullptr;
    QString text;
};

// The checks of a document in their fixed order.
class ZusVerification {
public:
    ZusVerification& add(std::function<bool()> fails, QWidget* page, QWidget* focus, QString text);
    // Runs the checks in order and stops at the first that fails: shows its
    // text (ShowInformation), activates its page in `pages` and focuses its
    // control. The index of that check, -1 when every check passed.
    int run(QTabWidget* pages) const;
    // Activates the page and focuses the control of check `index` again,
    // after a question has taken the focus away.
    void showCheck(QTabWidget* pages, int index) const;
    int size() const { return int(checks_.size()); }

private:
    std::vector<ZusCheck> checks_;
};

// How a document asks whether to save with errors: the payer registrations
// through a warning box captioned "Błędy weryfikacji deklaracji", their
// sub-row documents through AskOkCancel.
enum class ZusVerifyQuestion { WarningBox, OkCancel };

// Whether the user wants the document saved although it has errors (OK).
bool ZusAskSaveWithErrors(ZusVerifyQuestion question);

// A text field counts as missing when it holds only blanks; a date when it
// holds none.
bool ZusMissingText(const db::Dataset& doc, const QString& column);
bool ZusMissingDate(const db::Dataset& doc, const QString& column);

// A coded field with a picker menu: an edit with a button beside it that
// drops a menu just below the edit; an item writes its values into columns
// of the document, putting it into edit state first when it browses.
class ZusCodePicker : public QObject {
    Q_OBJECT

public:
    ZusCodePicker(ui::DbEdit* edit, QToolButton* button, db::DataSource* source);

    // An item writing `value` into the edit's column.
    QAction* addItem(const QString& caption, const QVariant& value);
    // An item writing several columns at once.
    QAction* addItem(const QString& caption, std::vector<std::pair<QString, QVariant>> values);
    // Drops the menu below the edit.
    void Popup();

    ui::DbEdit* edit() const { return edit_; }
    QToolButton* button() const { return button_; }
    QMenu* menu() const { return menu_; }

private:
    void write(const std::vector<std::pair<QString, QVariant>>& values);

    ui::DbEdit* edit_;
    QToolButton* button_;
    QMenu* menu_;
    db::DataSource* source_;
};

// The document editor frame: the heading pnlInformacji, the pages, and
// "&Zatwierdź" / "&Anuluj" below; an editor with sub-rows adds their list on
// one of its pages (addSubRowList). Key preview runs HandleFormKeyDown with
// the form's own Esc slot.
class ZusDocumentForm : public ui::Form {
    Q_OBJECT

public:
    // Which DataSetMatrix slot lists the sub-rows: none, 0 (the sub-row
    // browse dataset: ZBA, ZAA, ZCZA, ZCNA) or 1 (the sub-row edit dataset:
    // the reports).
    enum class SubRows { None, BrowseSlot, EditSlot };

    ZusDocumentForm(QWidget* owner, const QString& caption, SubRows subRows = SubRows::None);

    db::DataSource* dsEdit;
    db::DataSource* dsSub = nullptr;
    QLabel* pnlInformacji;
    QTabWidget* pgcMain;
    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"
    // The sub-row list, once addSubRowList made it.
    ui::DbGrid* grdSub = nullptr;
    ui::Button* btnDodaj = nullptr; // "&Dodaj"
    ui::Button* btnEdycja = nullptr; // "&Edycja"
    ui::Button* btnUsun = nullptr; // "&Usuń"
    QMenu* ppmSub = nullptr;
    QAction* Edycja1 = nullptr;
    QAction* Dodaj1 = nullptr;
    QAction* Usun1 = nullptr;

    // The edit dataset and the sub-row dataset.
    db::Dataset& doc() const;
    db::Dataset* subRows() const;

    // A new page with `caption`; every page but the last gets a button that
    // activates the next one when the form is shown.
    QWidget* addPage(const QString& caption);
    // The sub-row grid with its columns (field, title) and the three list
    // buttons on `page`; their handlers are DodajClick, EdycjaClick and
    // UsunClick. With `doubleClickAdds` a double click edits, or adds when
    // the list is empty; with `enterOpensMenu` Enter drops the list's menu
    // at the centre of the screen.
    void addSubRowList(QWidget* page, const std::vector<std::pair<QString, QString>>& columns,
        bool doubleClickAdds, bool enterOpensMenu);

    // The three beginnings of a document. Plain: append and preset. Posted at
    // once: append, preset, post, edit again, ZusParentKey := its ID_KEY and
    // its sub-rows shown. Each returns after the presets; the caller shows
    // the form.
    void BeginPlain(TZusDocType type);
    void BeginPosted(TZusDocType type);
    // Opens the document current in the register browser; with sub-rows
    // ZusParentKey and the list follow it.
    void BeginEdit();
    // Posts the appended row and puts it back into edit state, keeping its
    // ID_KEY in ZusParentKey; the row the picker filled becomes a stored
    // document before its first sub-row.
    void PostAndReopen();

    // Shows the sub-rows of ZusParentKey.
    void ShowSubRows();
    // "&Edycja" (and "&Usuń", and the menu's "Edycja" and "Usuń") enabled
    // exactly when the list has a row.
    void RefreshButtons();
    bool HasSubRows() const;

    // Posts the document when it is in edit or insert state.
    void PostDocument();
    // Removes the document (and its sub-rows): cancels it while it was never
    // posted, otherwise deletes it from its table.
    void RemoveDocument();
    // The cancel question; true when the user answered Yes.
    static bool ConfirmCancel();
    // The saving with a verification: false (and the form stays open on the
    // first failing check) when the document has errors and the user does
    // not confirm the question.
    bool VerifiedSave(const ZusVerification& checks, ZusVerifyQuestion question);

    // The list buttons; the document editors override them with their
    // sub-row editor.
    virtual void DodajClick();
    virtual void EdycjaClick();
    virtual void UsunClick();

    void btnOKClick();
    void btnAnulujClick();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    // Saving and cancelling of the document; the defaults post (after
    // CheckBeforeSave) and close, and cancel with the cancel question when
    // there are unposted changes.
    virtual bool CheckBeforeSave() { return true; }
    virtual void Save();
    virtual void Cancel();
    // The heading, when the form is shown and after moves.
    virtual QString Heading() const;
    void showHeading();
    // The control that gets the focus when the form is shown, if any.
    virtual QWidget* FirstFocus() const { return nullptr; }

    SubRows subRowsKind_;
    QPointer<QWidget> escControl_;

private:
    void gridDoubleClick();
    void addNextButtons();
    std::vector<QWidget*> pages_;
};

// The sub-row editor frame: the heading, the pages and the two buttons, on
// the sub-row edit dataset (DataSetMatrix slot 1). With person navigation
// (report persons) four buttons move through the rows of the report.
class ZusSubRowForm : public ui::Form {
    Q_OBJECT

public:
    ZusSubRowForm(QWidget* owner, const QString& caption);

    db::DataSource* dsSub;
    QLabel* pnlInformacji;
    QTabWidget* pgcMain;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;
    // The navigation buttons, once addNavigation made them.
    ui::Button* btnFirst = nullptr; // "Pierwsza osoba w raporcie"
    ui::Button* btnPrior = nullptr;
    ui::Button* btnNext = nullptr;
    ui::Button* btnLast = nullptr;

    db::Dataset& row() const;
    QWidget* addPage(const QString& caption);
    void addNavigation();

    // Appends a sub-row of the document ZusParentKey with its code.
    void BeginAdd(ZusSubRowCode code);
    // Edits the row of the document's list current in `master` (the list's
    // dataset: slot 0 for family members, the row dataset itself for report
    // persons).
    void BeginEdit(db::Dataset& master);

    void btnOKClick();
    void btnAnulujClick();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Moves to another row of the report: the move question first when the
    // row has unposted changes (Yes posts, No cancels them).
    enum class Move { First, Prior, Next, Last };
    void MoveTo(Move move);

protected:
    // The heading: Nazwisko + " " + ImiePierwsze of the row.
    virtual QString Heading() const;
    void showHeading();
    // The control that gets the focus when the form is shown, if any.
    virtual QWidget* FirstFocus() const { return nullptr; }

    QPointer<QWidget> escControl_;
};
