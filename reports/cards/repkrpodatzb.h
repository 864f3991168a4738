#pragma once

#include "platform/db/querydataset.h"
#include "reports/cards/collectivetaxcard.h"

// "KARTA PODATKOWA" of payroll income: each payroll row of the employee in
// the month its list was issued in the working year, split into the basic,
// the first additional and the benefit list. Every month prints its basic
// line; the additional and benefit lines print when they hold anything.
class TfrmRepKartaPodatZbiorcza : public CollectiveTaxCard {
    Q_OBJECT

public:
    explicit TfrmRepKartaPodatZbiorcza(QObject* owner = nullptr);

    // His payroll rows of the years around the working year.
    db::QueryDataset tblEtaty{QStringLiteral("tblEtaty")};

    void FormActivate() override;
    void FormClose() override;

private:
    void addBasic(db::Dataset& row);
    void addAdditional(db::Dataset& row);
    void addBenefits(db::Dataset& row);
};

// Opens `rows` on the payroll rows of `person` of the years A_Rok - 1 to
// A_Rok + 1 (a list of one year may be issued in the next), by year, month
// and Id.
void OpenPersonRowsAroundYear(db::QueryDataset& rows, int person);
