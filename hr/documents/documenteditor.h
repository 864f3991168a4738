#pragma once

#include "hr/findperson.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTabWidget>
#include <optional>

namespace db {
class DataSource;
class QueryDataset;
} // namespace db

// The required fields an employment-document editor found empty, in the
// editor's order, and the warning that lists them: "Uwaga! Wymagane jest
// wypełnienie pól:\r\r" and one line per item, each ended by "\r" except the
// last item the editor can name at all.
struct MissingFields {
    QStringList items;
    // Each item's position in the editor's full list of required fields.
    QList<int> positions;
    void add(int position, const QString& item)
    {
        positions << position;
        items << item;
    }
    bool ok() const { return items.isEmpty(); }
    QString text(const QString& lastPossibleItem) const;
};

// A whole number of days of the firm's notice-period option ("14"); anything
// else is refused with "Okres wypowiedzenia w parametrach firmy musi być
// liczbą całkowitą dni.".
int NoticePeriodDays(const QString& option);

// The part the notice and termination editors share: the document query of
// the data module with cached updates (the register's edit dataset, or the
// card's DataSetMatrix slot), the employees dataset, the contract picker and
// a save that applies the cached updates in one transaction. BrowseKind
// bkPerson means the employee card opened it; any other kind the register
// browser.
class EmploymentDocumentEditor : public ui::Form {
    Q_OBJECT

public:
    // `cardRecord` is the employee card's record when the card opens the
    // editor (BrowseKind bkPerson); the register passes none.
    explicit EmploymentDocumentEditor(QWidget* owner = nullptr, db::Dataset* cardRecord = nullptr);

    int PersonId = 0;
    int ContractId = 0;

    db::QueryDataset* DocumentData = nullptr;
    db::Dataset* EmployeeData = nullptr;
    db::DataSource* dsDokument;

    QLabel* pnlNazwisko;
    ui::Button* btnWybierz; // "&Wybierz": the contract
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

protected:
    // Chooses the datasets; `cardSlot` is the card's DataSetMatrix slot.
    void createDatasets(int cardSlot);
    bool fromRegister() const;
    // A new row: DmPrcAppend from the register, an append on the card's
    // query otherwise.
    void appendDocument();
    // Locates the row of `id` (the card's document) or takes the register's
    // current one, and puts it into edit; false after "Dokument nie został
    // odnaleziony.".
    bool editDocument(int id);
    void setField(const char* name, const QVariant& value);
    // The picker of the employment contract in `mode`; writes PRAC_ID and
    // UMOWA_ID. False when it was cancelled.
    bool pickContract(TFindPersonMode mode, QString* name);
    // Writes the document in one transaction and closes the editor; a
    // failure rolls back, keeps the changes and the editor, and passes on.
    void saveDocument();
    // The cancel question when the document changed; closes unless the
    // user keeps on editing.
    void cancelDocument();
    // Shows the warning of `missing` and focuses the first missing field that
    // has a control (controls and pages by position; a page is shown in
    // `tabs` first); false when something is missing.
    bool reportMissing(const MissingFields& missing, const QString& lastPossibleItem,
        const QList<QWidget*>& controls, QTabWidget* tabs = nullptr,
        const QList<QWidget*>& pages = {});
    QString documentName(const char* first, const char* last) const;

private:
    db::Dataset* cardRecord_;
    bool changed() const;
    void reopen();
};
