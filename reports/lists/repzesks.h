#pragma once

#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/report/report.h"
#include "platform/sys/currency.h"

#include <QObject>
#include <array>
#include <memory>

// "Zestawienie księgowe": a month's payroll as totals per department and for
// the firm, for the basic list, the additional list or both together. No
// line per employee: each department's rows sum into its footer, all rows
// into "RAZEM".
class TfrmRepZestawienieKsiegowe : public QObject {
    Q_OBJECT

public:
    enum ListKind { Basic = 0, Additional = 1, Both = 2 };

    explicit TfrmRepZestawienieKsiegowe(QObject* owner = nullptr);
    ~TfrmRepZestawienieKsiegowe() override;

    report::Report QuickRep1;
    // The month's payroll rows, the columns the summary reads, ordered by
    // department.
    db::QueryDataset qryRxxEtaty{QStringLiteral("qryRxxEtaty")};
    // Their rounded copy with the split of the first addition (Dod_ZusPdof,
    // Dod_Zus, Dod_Pdof, Dod_poza_ZusPdof); every figure comes from here.
    db::MemoryDataset qryEtaty{QStringLiteral("qryEtaty")};
    // Set by the shell from the dialog before FormActivate.
    int ListKind = Basic;

    void FormCreate();
    // The title for the list kind; "Wyn. nadlicz." only for lists with the additional one.
    void FormActivate();
    // The working month.
    void PrepareMiesiac();
    // A month of the working year; false (and nothing prepared) when it has no rows.
    bool PrepareMiesiacNr(int month);

    // The list year of the latest preparation: the issue year of that
    // month's basic list, else the working year.
    int ListYear() const { return listYear_; }
    // The health lines ("Pobrana", "Odliczona", "Potr. z wyn.") of the whole report.
    sys::Currency TotalHealth(int line) const { return total_[size_t(line)]; }

private:
    struct Parts;
    void build();
    void load(int month);
    void roundAmounts();
    void splitFirstAddition();
    void chooseFormulas();
    void beforeRow();

    std::unique_ptr<Parts> parts_;
    int listYear_ = 0;
    int department_ = 0;
    std::array<sys::Currency, 3> departmentHealth_{};
    std::array<sys::Currency, 3> total_{};
};
