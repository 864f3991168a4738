#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/report.h"

#include <QObject>

// "Zestawienie wypłat dla pracowników etatowych": what each employee of the
// working period received in cash and by transfer from the chosen payroll
// lists (basic, benefit, first additional), one line each in name order.
class TfrmRepWynagrodzenia : public QObject {
    Q_OBJECT

public:
    // The lists whose amounts the lines add up.
    struct Lists {
        bool basic = true;
        bool benefit = false;
        bool additional = false;
    };

    explicit TfrmRepWynagrodzenia(const Lists& lists, QObject* owner = nullptr);
    ~TfrmRepWynagrodzenia() override;

    report::Report QuickRep1;
    // The period's payroll rows with TotalWyplata and TotalPrzelew, the
    // chosen lists' cash and transfer amounts.
    db::MemoryDataset rxmEtaty{QStringLiteral("rxmEtaty")};

    // Copies and rounds the period's rows; the lists line.
    void FormCreate();
    // The month name and the year in the heading.
    void FormActivate();

private:
    void build();

    Lists lists_;
    report::Label* listsLine_ = nullptr;
    report::Label* month_ = nullptr;
};
