#pragma once

#include "common/forms/baseforms.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace db {
class Field;
}

// The picker of the six-character ZUS insurance-title code "Kod tytułu
// ubezpieczenia": the title (four digits: group and code within it) from a
// tree, the established pension right and the degree of disability from two
// lists. The caller puts its current code into KodTytulu (when it has one),
// shows the picker modally and reads KodTytulu back whatever button closed it.
class TfrmDlgTytulUbezpiecz : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgTytulUbezpiecz(QWidget* owner = nullptr);

    QString KodTytulu;

    QTreeWidget* tvTytuly;
    QListWidget* lbEmerytura;
    QListWidget* lbNiepelnosprawnosc;
    QLineEdit* edTytul; // "Kod tytułu ubezpieczenia :", initially "0000"
    QLineEdit* edEmerytura; // "Ustalone prawo do emerytury lub renty :"
    QLineEdit* edNiepelnosprawnosc; // "Stopień nie pełnosprawności :"

    void FormShow();
    void bbnOKClick();
    void tvTytulyChange(QTreeWidgetItem* item);
};

// Shows the picker over the code stored in `code` (when there is one) and
// writes the code it returns back, putting the row into edit when it is not.
void PickInsuranceTitle(db::Field& code);

// The tree's groups and their title codes: group text, then the texts of
// its title nodes. Every text begins with its two-digit code.
struct InsuranceTitleGroup {
    QString text;
    QStringList titles;
};
const QList<InsuranceTitleGroup>& InsuranceTitleGroups();
