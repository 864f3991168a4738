#pragma once

#include "common/forms/baseforms.h"

#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace db {
class Field;
class TableDataset;
} // namespace db
namespace ui {
class DbGrid;
}

// The named contract texts of the firm (FTresciUmowy_sl), listed in name
// order with add, edit and delete; with a target set (SetTarget) "&Wybierz"
// copies the current entry into the target fields. The frame asks its
// window to close by chosen() and closeRequested().
class TfrmsSlTresciUmowyZlec : public QFrame {
    Q_OBJECT

public:
    explicit TfrmsSlTresciUmowyZlec(QWidget* parent = nullptr);
    ~TfrmsSlTresciUmowyZlec() override;

    db::TableDataset* tblTresci;
    ui::DbGrid* grdTresci; // the single column "NAZWA"
    QPushButton* btnEdycja; // "&Edycja"
    QPushButton* btnUsun; // "&Usuń"
    QPushButton* btnDodaj; // "Doda&j"
    QPushButton* btnZamknij; // "Za&mknij"
    QPushButton* btnWybierz; // "&Wybierz", shown only with a target
    QMenu* PopupMenu1;
    QAction* mnuEdycja; // "Edycja", F2
    QAction* mnuDodaj; // "Dodaj", Insert
    QAction* mnuUsun; // "Usuń", Delete

    // Reopens the table and stands on the entry `name` when given.
    void RefreshList(const QString& name = {});
    void CloseTable();
    // Turns the frame into a picker writing into the fields given (either
    // may be null; a field is written only while its dataset is being
    // edited).
    void SetTarget(db::Field* nameField, db::Field* textField);

    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    void btnWybierzClick();

signals:
    void chosen();
    void closeRequested();

private:
    void updateItems();
    db::Field* nameTarget_ = nullptr;
    db::Field* textTarget_ = nullptr;
};

// One contract text, "TREŚCI UMÓW ZLECENIA I O DZIEŁO": its name (at most 30
// characters, unique) and its text. AddText and EditText give Yes with the
// saved name, Cancel, or Abort when the table or the entry cannot be had.
class TfmrSlTresciUmowZlec : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfmrSlTresciUmowZlec(QWidget* owner = nullptr);
    ~TfmrSlTresciUmowZlec() override;

    db::TableDataset* tblTresci;
    QLineEdit* edtNazwa; // "Nazwa treści umowy :"
    QPlainTextEdit* memTresc; // "Treść umowy :"

    bool OpenTable();
    ui::ModalResult AddText(QString& name);
    ui::ModalResult EditText(QString& name);
    void bbnOKClick();

private:
    QString savedName_;
    QString editedName_;
};

// "Kartoteki - [ Słownik treści umów zleceń ]": the frame as an MDI window.
class TfrmbrSlTresciUmowZlec : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmbrSlTresciUmowZlec(QWidget* owner = nullptr);
    ~TfrmbrSlTresciUmowZlec() override;

    TfrmsSlTresciUmowyZlec* frmsSlTresciUmowyZlec;

signals:
    void closed();
};

// "Wybór treści Umowy-Zlecenia": the frame as a modal picker.
class TfrmFindTrscUmowy : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmFindTrscUmowy(QWidget* owner = nullptr);

    TfrmsSlTresciUmowyZlec* frmsSlTresciUmowyZlec;

    // Picks an entry whose text replaces the whole of `textField`.
    ui::ModalResult PickFor(db::Field* textField);
};

extern TfrmbrSlTresciUmowZlec* frmbrSlTresciUmowZlec;
