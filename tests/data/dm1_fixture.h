#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "tests/fixture/firmtest.h"
#include "tests/fixture/rows.h"

namespace dm1test {

// The firm of test::FirmTest with the sessions "YA" and "YD", all
// departments, firm number 1 current. The catalogue is not created: each test
// makes the modules it needs with createCatalogue() / createMonthModules(),
// after putting its rows in.
class CatalogueTest : public test::FirmTest {
protected:
    CatalogueTest()
    {
        A_Dzial = 1;
        Key_Firma = 1;
        Key_Uzytkownik = 1;
        TypZasilkuFilter = 0;
        FirmOpenFailed = false;
        ya = std::make_unique<db::Session>(QStringLiteral("YA"));
        yd = std::make_unique<db::Session>(QStringLiteral("YD"));
        setCurrentFirm(firmId);
    }

    ~CatalogueTest() override
    {
        counter.reset();
        month.reset();
        catalogue.reset();
        yd.reset();
        ya.reset();
    }

    db::Session& rowSession() override { return *yd; }

    // Makes `id` the current firm, as the login and the change of firm do.
    void setCurrentFirm(int id)
    {
        currentFirm.ID = id;
        currentFirm.Numer = inst.firmNumber(id);
        CurrentFirm = &currentFirm;
    }

    // DM1 with its tables opened by DM1Create.
    TDM1& createCatalogue()
    {
        catalogue = std::make_unique<TDM1>();
        DM1 = catalogue.get();
        DM1->DM1Create();
        return *catalogue;
    }

    // dtmSQL (created and opened) and DataModCount.
    void createMonthModules()
    {
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
        counter = std::make_unique<TDataModCount>();
        DataModCount = counter.get();
    }

    // A payroll row of employee 1 in a month.
    using test::FirmTest::addPayrollRow;
    qint64 addPayrollRow(
        const QString& name, int rok, int miesiac, int dzial = 1, const QVariantMap& more = {})
    {
        return addPayrollRow(
            {.rok = rok, .miesiac = miesiac, .dzial = dzial, .imieNazwisko = name, .more = more});
    }

public:
    // The values of one field over the rows of an open dataset, in row order.
    static QStringList column(db::Dataset& dataSet, const QString& field)
    {
        return test::columnTexts(dataSet, field);
    }

    static QString canonical(const QString& folder)
    {
        return QDir::cleanPath(QDir(folder).absolutePath());
    }

protected:
    std::unique_ptr<db::Session> ya;
    std::unique_ptr<db::Session> yd;
    std::unique_ptr<TDM1> catalogue;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TDataModCount> counter;
    TQvFirm currentFirm{nullptr, nullptr};
};

} // namespace dm1test
