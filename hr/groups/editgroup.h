#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"

#include <QLabel>
#include <QPointer>

// The department editor (panel "DZIAŁY") on its own table over the firm's
// departments (f0004Y&D): ShowAdd appends a department, ShowEdit edits the
// one current in DM1.tblDzial. NameEditable, set by the caller first, decides
// whether name and description may change (never for department 1,
// "WSZYSCY"). Created per use and released by the department browser.
class TfrmEditGroup : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditGroup(QWidget* owner = nullptr);
    ~TfrmEditGroup() override;

    db::TableDataset* tblGrupa;
    db::DataSource* dsGrupa;
    QLabel* lblNumer; // "Numer działu :"
    QLabel* lblNazwa; // "Nazwa działu :"
    QLabel* lblOpis; // "Opis :"
    QLabel* lblIDGX; // "Nr w ksiegowości :"
    ui::DbEdit* dbeNumer;
    ui::DbEdit* dbeNazwa;
    ui::DbEdit* dbeOpis;
    ui::DbEdit* dbeIDGX;

    bool NameEditable = true;

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();
    void FormActivate();
    void btnOKClick();
    void btnAnulujClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openTable();
    QLabel* labelOf(QObject* edit) const;
};
