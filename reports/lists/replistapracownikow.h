#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QList>
#include <QObject>
#include <QString>

// "Lista pracowników etatowych firmy": the identification data and address
// of the employees marked in the employee register, one block each, in
// surname order. The shell hands in the marked employees' ids; the register
// itself is never read or moved.
class TfrmRepListaPracownikow : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepListaPracownikow(const QList<int>& marked, QObject* owner = nullptr);
    ~TfrmRepListaPracownikow() override;

    report::Report QuickRep1;
    // The marked employees' cards, copied in surname order.
    db::MemoryDataset mmPracownicy{QStringLiteral("mmPracownicy")};
    // The working department's name, printed after "Zatrudnionych w dziale :".
    QString DepartmentText;

    // Copies the cards of `marked` from the firm's employee table.
    void FormCreate(const QList<int>& marked);

private:
    void build();
};
