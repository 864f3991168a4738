#pragma once

#include "platform/report/report.h"

#include <QObject>
#include <QStringList>

namespace db {
class Dataset;
}

// The printed bill of a civil-law contract, one page per bill: payer and
// contractor, the work done, the amount in figures and words, its settlement,
// the contributions, the contractor's statement for tax purposes and the
// approvals. The main window keeps one form for a print run: it positions
// Bills() on each bill and calls FormActivate, then hands QuickRep1 to the
// preview.
class TfrmRepRachunek : public QObject {
    Q_OBJECT

public:
    // Takes the report datasets of the data module (the bills, the
    // contracts, the employees); the employees are opened here.
    explicit TfrmRepRachunek(QObject* owner = nullptr);
    ~TfrmRepRachunek() override;

    report::Report QuickRep1;

    // The bills the caller positions and opens.
    db::Dataset& Bills() const { return *bills_; }
    // Fills the page for the bill on which Bills() stands. A bill whose
    // contractor or contract is gone prints those fields empty and is noted in
    // Incomplete. The first bill of the form's life warns once when the firm
    // lacks the address of its seat.
    void FormActivate();
    // The captions of a contract for specific work, for the rest of the
    // form's life.
    void SetDzieloCaptions();
    // The year of the current bill's date.
    int BillYear() const;

    // "Rachunek nr …" of the bills printed without their contractor or
    // contract, in print order.
    QStringList Incomplete;

private:
    void build();
    report::Label& label(const QString& name) const;
    void set(const char* name, const QString& text) const;

    db::Dataset* bills_ = nullptr;
    db::Dataset* contracts_ = nullptr;
    db::Dataset* persons_ = nullptr;
    // Whether this run has checked the firm's own data as the payer.
    bool payerChecked_ = false;
};
