#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>

// "Odcinkowa (wg. składników)": the basic list in small blocks, five columns
// of them across the page, each block an employee's non-zero pay components
// with their amounts.
class TfrmRepListaOdcinkowaWgSkladnikow : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepListaOdcinkowaWgSkladnikow(QObject* owner = nullptr);
    ~TfrmRepListaOdcinkowaWgSkladnikow() override;

    report::Report QuickRep1;
    // The component list: one record per printed line (Pracownik, Skladnik,
    // Kwota, ImieNazwisko), in the order of the payroll rows.
    db::MemoryDataset mmSkladniki{QStringLiteral("mmSkladniki")};
    // The blocks: one record per run of lines of the same employee, so that
    // a block moves whole to the next column.
    db::MemoryDataset mmBloki{QStringLiteral("mmBloki")};

    // Fills the component list from the period's payroll rows `rows` (from
    // the first to the last, amounts as stored) and the blocks from it.
    void FillSkladniki(db::Dataset& rows);

private:
    void build();
};
