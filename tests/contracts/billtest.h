#pragma once

#include <gtest/gtest.h>

#include <QScopedValueRollback>
#include <memory>

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "contracts/billcalc.h"
#include "platform/db/field.h"
#include "platform/db/tabledataset.h"
#include "tests/fixture/billfixture.h"
#include "tests/fixture/globals.h"

namespace billtest {

inline sys::Currency zl(double amount)
{
    return sys::Currency::fromDouble(amount);
}

// A firm of a working month with one contractor, the contract and bills
// tables open and a BillCalc over them.
class BillTest : public ::testing::Test {
protected:
    // A fresh firm; the datasets of the previous one are closed first.
    void makeFirm(int year, int month, int podatkiTyp = 1)
    {
        calc.reset();
        bills.reset();
        contract.reset();
        firm.reset();
        firm = std::make_unique<test::BillFirm>(year, month, podatkiTyp);
    }

    int contractor(const test::Contractor& c = {}) { return firm->addContractor(c, {A_Rok}); }

    // Opens the contract and the bills and stands on the contract.
    BillCalc& openContract(int id)
    {
        calc.reset();
        contract = firm->table(QStringLiteral("FZlec"));
        bills = firm->table(QStringLiteral("FRach_YD"));
        EXPECT_TRUE(contract->locate(QStringLiteral("Id"), id));
        calc = std::make_unique<BillCalc>(*bills, *contract);
        return *calc;
    }

    // A new bill as the contract editor makes it: prepared, rates preset from
    // the contractor's set.
    BillCalc& newBill(int contractId, sys::Currency billsSum = {}, int lastNumber = 0)
    {
        BillCalc& c = openContract(contractId);
        c.BillsSum = billsSum;
        c.LastBillNumber = lastNumber;
        c.PrepareAppend();
        c.PresetRates(firm->year(A_Rok).rateSet);
        return c;
    }

    db::Field& f(const char* name) { return bills->fieldByName(QLatin1String(name)); }
    sys::Currency money(const char* name) { return f(name).asCurrency(); }

    test::GlobalsSnapshot globals;
    QScopedValueRollback<FirmOptions> options{CurrentFirmOptions, FirmOptions()};
    std::unique_ptr<test::BillFirm> firm;
    std::unique_ptr<db::TableDataset> contract;
    std::unique_ptr<db::TableDataset> bills;
    std::unique_ptr<BillCalc> calc;
};

} // namespace billtest
