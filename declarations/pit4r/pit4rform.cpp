/*
 * Supplies the header name, checked data sets and progress window that PIT-4R editors share around
 * a calculation.
 */
#include "declarations/pit4r/pit4rform.h"

#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "declarations/declarationeditor.h"
#include "declarations/declarationform.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

#include <QWidget>

const QString Pit4RHeaderName = QStringLiteral("Deklaracja PIT-4R");

Pit4RSources Pit4RSourcesOf(db::Dataset* payrollRows, db::Dataset* contracts, db::Dataset* bills)
{
    // A dynamic_cast of null gives null, so an absent set and one of the wrong class both end in
    // the error below.
    auto* rows = dynamic_cast<db::QueryDataset*>(payrollRows);
    auto* billRows = dynamic_cast<db::QueryDataset*>(bills);
    if (!rows || !billRows || !contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-4R."));
    return {*rows, *contracts, *billRows};
}

void StartPit4RProgress(QWidget* editor, int max)
{
    StartCalculationProgressAbove(editor, max);
}
