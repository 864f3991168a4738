#pragma once

#include "payroll/lists/listyplac.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QPointer>
#include <memory>

namespace db {
class TableDataset;
}

// The editor of one payroll list (f0012): its issue date and approval. The
// browser creates it per use, sets ZatwierdzanieDozwolone, runs Append or
// Edit (each shows the form modally) and releases it.
class TfrmEditListy : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditListy(QWidget* owner = nullptr);
    ~TfrmEditListy() override;

    ui::DateEdit* DataWystawienia; // the issue date
    QCheckBox* chbZatwierdzona; // "Zatwierdzona"; red while checked
    ui::Button* BitBtn1; // "&Zapisz"
    ui::Button* BitBtn2; // "&Anuluj", modal result Cancel

    // The browser's approval permission, which enables the approval box.
    bool ZatwierdzanieDozwolone = false;

    // A new basic list of the working month: "Nowa Lista Płatnicza".
    ui::ModalResult Append();
    // The list current in DM1.tblListy: "Edycja Listy Płatniczej".
    ui::ModalResult Edit();

    // The save checks in order; a failed one shows its message and leaves
    // the editor open with nothing saved.
    void BitBtn1Click();
    void chbZatwierdzonaClick();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    db::TableDataset& tblListy() { return *tblListy_; }
    const ListDateBounds& DateBounds() const { return bounds_; }

private:
    void openTable();
    ui::ModalResult run();

    std::unique_ptr<db::TableDataset> tblListy_;
    ListDateBounds bounds_;
    QPointer<QWidget> escControl_;
};
