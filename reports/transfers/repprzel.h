#pragma once

#include "reports/transfers/edprzelew.h"
#include "reports/transfers/qvprintprzel.h"

#include "platform/sys/currency.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db

// Declaration kinds whose month's amount to pay a tax transfer reads.
enum class TaxTransferKind { Pit4 = 1, Pit8A = 2 };

// The position (ID_Pola) of the month's "Kwota do wpłaty" in the stored
// PIT-4/PIT-4R or PIT-8A/PIT-8AR of that year; throws sys::Error "Program nie
// potrafi znaleźć pola deklaracji dla roku …" for a year no edition covers.
int TaxTransferField(TaxTransferKind kind, int year, int month);

// Why a tax transfer has no order: the working period has no declaration of
// `kind` (from 2007 the year's PIT-4R or PIT-8AR, before it the month's PIT-4
// or PIT-8A), named with the two places it is made.
QString MissingTaxDeclarationText(TaxTransferKind kind, int year, int month);

// The amount of the value row ID_Pola `idPola` of the stored PIT-4R `headerId`
// (its header's Ver `ver`) of `year`, calculated again from the rows and bills
// of now; nothing when it cannot be told. The shell passes the declarations'
// calculation, which lies above the transfers.
using Pit4RRecalculation
    = std::function<std::optional<sys::Currency>(int year, int ver, int headerId, int idPola)>;

// Why a PIT-4R transfer warns before it prints: the declaration saved for the
// year gives `saved` for the month, calculated again from the rows and bills
// of now it gives `now`.
QString RecalculatedAmountDiffersText(int year, int month, sys::Currency saved, sys::Currency now);

// Every "-" widened to " - "; the boxes take the digits alone again.
QString FormatNumerKonta(const QString& s);

// The transfers of the working month, one order at a time, from the system's
// data: salaries of employees, payouts of bills, the month's tax advance from
// the PIT-4R or PIT-8AR, and a blank order filled in the editor. Never shown:
// one lives for one command of the main window. Plain orders go to the common
// preview; pre-printed ones to the printer after the question.
class TfrmRepPrzelewy : public QObject {
    Q_OBJECT

public:
    explicit TfrmRepPrzelewy(QObject* owner = nullptr);
    ~TfrmRepPrzelewy() override;

    TPrzelew* Przelew;
    TPrintPrzel* PrintPrzel1;
    TEditPrzel* EditPrzel1;

    // Chooses the source dataset and copies the firm options into PrintPrzel1.
    void FormCreate();
    int EditPrzelew();
    // The salary transfer of Key_Person: the transfer amounts of the chosen
    // lists, added up over all his payroll rows of the working month.
    void PreparePrzelewPracownika(bool Podstawowa, bool Dodatkowa, bool Zasilkowa);
    // The payout transfer of the bill current in the source dataset.
    void PreparePrzelewRachunku();
    // The month's tax advance from the year's PIT-4R (before 2007 the month's
    // PIT-4); with `recalculated`, a declaration that gives another amount
    // calculated again now is told before the order prints.
    void PreparePrzelewPIT4(const Pit4RRecalculation& recalculated = {});
    void PreparePrzelewPIT8A();
    void PrintPrzel1Print(report::Document& qrData, bool& Done);
    void EditPrzel1Print();

    // Receivers of this run whose account is missing or no NRB, one line each
    // ("name: number"); their orders printed all the same.
    const QStringList& BadAccounts() const { return badAccounts_; }
    // Lists them in the information window when there are any.
    void ShowBadAccounts();

    db::Dataset* SourceDataset() const { return source_; }

private:
    void FillZleceniodawca();
    void FillUrzadSkarbowy();
    void FillPracownik(db::Dataset& person);
    void checkReceiver();
    void prepareTax(TaxTransferKind kind, const Pit4RRecalculation& recalculated);
    // Before the PIT-4R's order prints: says so when the declaration
    // `declaration`, calculated again now, gives another amount than `saved`
    // at its value row `field`.
    void warnWhenRecalculatedAmountDiffers(
        const Pit4RRecalculation& recalculated, qint64 declaration, int field, sys::Currency saved);
    db::Dataset& personById(db::Dataset& persons, int id);

    db::Dataset* source_ = nullptr;
    std::unique_ptr<db::QueryDataset> payroll_;
    QStringList badAccounts_;
    // Whether this run has checked the firm's own data as the payer.
    bool payerChecked_ = false;
};
