#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QDate>
#include <QObject>
#include <QString>

// "Informacja o danych przechowywanych w systemie": what the firm keeps
// about one employee (identity, the three addresses, the family members),
// where the data came from, who entered them, to whom they were disclosed and
// whether he objected. The report reads the employee, his family members
// (F0014Y&D) and the disclosures (F0024Y&D) by id itself, so it does not
// depend on the window the employee was chosen in.
class TfrmRepListaPracownikowGIDO : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepListaPracownikowGIDO(QObject* owner = nullptr);
    ~TfrmRepListaPracownikowGIDO() override;

    report::Report QuickRep1;
    // The rows the report prints, in three groups: 1 the employee, 2 a row
    // per family member, 3 a row per disclosure (one empty row when none).
    db::MemoryDataset rmdPrintDate{QStringLiteral("rmdPrintDate")};

    // Fills rmdPrintDate and the footer values for employee `aID`.
    void PreparePracownik(int aID);

    // The footer that closes the group just printed.
    enum class Footer { Family, Sources, Objections };

private:
    struct Parts;
    void build();
    void addEmployee(db::Dataset& person);
    // Appends the family members; true when there was one.
    bool addFamily(int aID);
    void addDisclosures(int aID);
    QString valueText(int item) const;

    std::unique_ptr<Parts> parts_;
    QString who_;
    QDate firstEntry_;
    QString source_;
    bool objectsToMarketing_ = false;
    bool objectsToTransfer_ = false;
    bool familyAdded_ = false;
    Footer footer_ = Footer::Sources;
};
