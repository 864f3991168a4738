#pragma once

#include "common/forms/baseforms.h"

#include <QList>
#include <QString>
#include <QTreeWidget>

// A row of the list of work codes: the groups 1 (work in special
// conditions) and 2 (work of a special nature) and their codes 101-140 and
// 201-224, in ID order.
struct WorkCodeRow {
    int id = 0;
    int parent = 0; // 0 for a group
    QString opis;
};
const QList<WorkCodeRow>& WorkCodeRows();

// "Kod tytułu ubezpieczenia": the tree of work codes; KodPracy is the code
// passed in and, after "&Zatwierdź" on a code, the code chosen. A group is
// no work code: confirming on a group row does nothing.
class TfrmDlgKodPracy : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgKodPracy(QWidget* owner = nullptr);

    QTreeWidget* tvKodPracy;
    int KodPracy = 0;

    void FormShow();
    void bbnOKClick();
    // The code of the current row, 0 without one.
    int CurrentId() const;
};
