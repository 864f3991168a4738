#pragma once

#include "data/employeerelink.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QList>
#include <QRadioButton>

// "Naprawa serwisowa powiązań rekordowych": lists the employees named by
// documents that no card carries any more, finds a card of the same name,
// and on request re-links the marked rows' documents to it.
class TfrmNaprawaRecordow : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmNaprawaRecordow(QWidget* owner = nullptr);
    ~TfrmNaprawaRecordow() override;

    QLabel* lblUwaga;
    QRadioButton* rdbEtaty; // "Etaty", checked
    QRadioButton* RadioButton2; // "Zlecenia"
    ui::Button* BitBtn1; // "Szukaj nie powiązanych rekordów"
    ui::Button* BitBtn3; // "Przypisz pracownika do kartoteki"
    ui::Button* BitBtn2; // "&Zamknij"
    ui::DbGrid* DBGrid1;
    QLabel* lblInfoCo;
    QLabel* lblInfoKto;

    db::MemoryDataset mmtFindPerson;
    db::DataSource* dsFindPerson;
    db::TableDataset tblPerson; // f0003Y&D

    // The light green of marked rows (8454016, hexadecimal 80FF80 as BGR).
    static QColor MarkedColor();

    void FormCreate();
    // The search of the checked mode (see the unit's comment).
    void BitBtn1Click();
    // Re-links the marked rows that found a card, then searches again.
    void BitBtn3Click();
    void DBGrid1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBGrid1GetCellParams(ui::CellParams& params);
    RepairDocuments Documents() const;
};

extern TfrmNaprawaRecordow* frmNaprawaRecordow;
