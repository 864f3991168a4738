#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "platform/db/session.h"
#include "tests/fixture/firmtest.h"
#include "tests/fixture/rows.h"

namespace dmtest {

// The firm of test::FirmTest with the session "YD" on its dictionary and firm
// folders and the register data module in dmPrx_St.
class RegisterModuleTest : public test::FirmTest {
protected:
    RegisterModuleTest()
    {
        Key_Person = 0;
        BrowseKind = bkUnKnow;
        DataSetMatrix.fill(nullptr);
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
    }

    ~RegisterModuleTest() override
    {
        module.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    int count(const QString& folder, const QString& table,
        const QString& where = QStringLiteral("1"), const QVariantMap& params = {})
    {
        return session
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where),
                params, folder)
            .toInt();
    }

    // The values the rows of an open dataset hold in one field, in row order.
    static QVariantList column(db::Dataset& dataSet, const QString& field)
    {
        return test::columnValues(dataSet, field);
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdmPrx_St> module;
};

} // namespace dmtest
