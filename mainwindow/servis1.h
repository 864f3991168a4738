#pragma once

#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QList>
#include <QRadioButton>

namespace db {
class Session;
}

// The service repair of payroll rows and contracts whose employee card is
// missing. Widget-free: the search of the unlinked rows and the re-linking.

// The text before the last blank of a name ("Kowalska Anna Maria" gives
// "Kowalska Anna"), and the text after it ("Maria"). A name without a blank
// has no leading words, and is its own last word.
QString LeadingWords(const QString& name);
QString LastWord(const QString& name);

// Which documents the repair looks at: payroll rows ("Etaty", table
// f0001Y&D) or contracts ("Zlecenia", FZlec, whose bills in FRach_YD follow).
enum class RepairDocuments { Etaty, Zlecenia };

// One marked row of the repair: the documents of the employee id `oldId` go
// to the card `newId`.
struct EmployeeRelink {
    int oldId = 0;
    int newId = 0;
};

// Re-links the documents of every pair in one transaction of `session` on the
// firm folder `folder`: payroll rows, or contracts and their bills. A pair
// without a found card (newId 0) is skipped. Errors roll everything back and
// pass on. Returns the rows changed.
qint64 RelinkEmployees(db::Session& session, const QString& folder, RepairDocuments documents,
    const QList<EmployeeRelink>& pairs);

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
