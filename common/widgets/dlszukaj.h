#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class TGridSearch;
class TQvEditPanel;

// The find dialog of TGridSearch, "ZNAJDŹ". It walks the grid's dataset from
// the first record ("&Znajdź") or from the record after the current one
// ("&Następny") and stops on the first record whose text in the grid's
// selected column matches. The typed text is compared in memory only.
class TfrmSzukaj : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmSzukaj(TGridSearch* button);

    TQvEditPanel* pnlMain;
    QLabel* lblZnajdz;
    QLineEdit* edtSzukaj;
    ui::Button* btnOK;
    ui::Button* btnFindNext;
    ui::Button* btnAnuluj;
    QCheckBox* cbxOptions;
    QLabel* lblOpcje;
    QCheckBox* cbxOnChange;
    QCheckBox* cbxCaseInsensitive;
    QCheckBox* cbxPartialKey;

    void btnOKClick();
    void btnFindNextClick();
    // Walks from the first record, or from the one after the current record.
    void SearchGrid(bool fromNext);
    void cbxOptionsClick();

    TGridSearch* button() const { return button_; }
    // Help topic of the dialog, given by its button.
    int HelpContext = 1;

private:
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void searchLookup();
    void readOptions();
    bool matches(const QString& fieldText, const QString& typed) const;

    TGridSearch* button_;
    bool filling_ = false;
    QPointer<QWidget> escControl_;
};
