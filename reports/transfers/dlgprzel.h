#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
namespace ui {
class DateEdit;
}

// "Informacje na przelewach": the title and the date of the orders of a
// run and, for salaries, the lists whose transfer amounts they carry.
class TfrmDialogPrzelewy : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDialogPrzelewy(QWidget* owner = nullptr);

    QPlainTextEdit* Memo1; // the title: two lines are used, 80 characters in all
    ui::DateEdit* DateEdit1; // "Data na przelewie :"
    QFrame* pnlListy;
    QLabel* lblListy; // "Kwoty na przelewie z listy :"
    QCheckBox* chbPrzelewPodstawowa; // "Podstawowej"
    QCheckBox* chbPrzelewDodatkowa; // "Dodatkowej"
    QCheckBox* chbPrzelewZasilkow; // "Zasiłkowej"
    ui::Button* BitBtn1; // "&Zatwierdź", modal result OK

    // The list boxes are hidden until ShowListy.
    void FormCreate();
    // Shows the list boxes: "Podstawowej" checked, the others cleared.
    void ShowListy();
    // The focus on "&Zatwierdź", the date today.
    void FormActivate();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    // Line 1 + " " + line 2 of the memo: the orders' title.
    QString Tytul() const;
    // The date typed; invalid when the field was left empty.
    QDate Data() const;

private:
    QPointer<QWidget> escControl_;
};
