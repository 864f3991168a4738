#pragma once

#include "common/forms/baseforms.h"
#include "hr/absences/absencelist.h"
#include "platform/db/tabledataset.h"

#include <QLabel>

// The details window "Widok nieobecności" of one absence: the parts of its
// group, a further part continuing it ("&Dodaj"), the settlement month of a
// part ("&Edytuj") and the deletion of its last part ("&Usuń"). The card
// creates it for one grouped row (ShowGroup), shows it modally and frees it.
class TfrmBrowseNieobecnosci : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrowseNieobecnosci(QWidget* owner = nullptr);
    ~TfrmBrowseNieobecnosci() override;

    db::TableDataset tblNieobecnosci_br;
    QLabel* lblCaption; // "Nieobecność trwa od: %s do: %s"
    // The employee's name from the card, the editor's caption.
    QString EmployeeName;

    // Limits the table to the employee's group; a part without a group (older
    // data) by its ID until PrepareBrowse has numbered it.
    void FilterGroup(int personId, const QVariant& group, qint64 id);
    // Builds the columns, opens the table, numbers the parts without a group
    // and enables the buttons. Raises "Tabele nieobecności nie jest otwarta"
    // when the table cannot be opened.
    void PrepareBrowse() override;
    void BuildColumns() override;
    void bbtEditClick();
    void bbtDodajClick();
    void bbtUsunClick();
    void FormDestroy();
    void UpdateButtons();
    // The caption with the first day of the group's first part and the last
    // day of its last part.
    void RefreshCaption();

    // The group's parts as stored, in key order.
    std::vector<AbsencePart> GroupParts();

private:
    void applyFilter(db::Dataset& data) const;
    void showFieldTexts();
    void reopenOn(qint64 id);

    int personId_ = 0;
    QVariant group_;
    qint64 id_ = 0;
    AbsenceReasons reasons_;
};
