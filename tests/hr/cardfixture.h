#pragma once

#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "hr/card/editperson.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "tests/data/dm1_fixture.h"
#include "tests/fixture/editcard.h"
#include "tests/support/ui_seams.h"

#include <QVariantMap>
#include <memory>

namespace cardtest {

// A firm with the table catalogue DM1 open, the register data module in
// dmPrx_St, the right to edit employees and no payroll-list items; the
// employee card opens through test::editCard.
class CardTest : public dm1test::CatalogueTest {
protected:
    CardTest()
    {
        RightPersonEdit = true;
        FindPersonMode = fpmPerson;
        BrowseKind = bkPerson;
        DodatkiPotracenia = {};
    }

    ~CardTest() override
    {
        test::freeCard();
        module.reset();
    }

    // Opens the catalogue (after the rows are in) and the register module.
    void open()
    {
        createCatalogue();
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
    }

    // Puts DM1's employee table on employee `id`, as the register's grid does.
    void selectInRegister(qint64 id)
    {
        DM1->PersonFilterMode = 0;
        DM1->tblPerson->refresh();
        ASSERT_TRUE(DM1->tblPerson->locate(QStringLiteral("Id"), id));
    }

    // A stored value of the employee table.
    QVariant stored(qint64 id, const QString& field)
    {
        return yd->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"f0003Y&D\" WHERE Id = :id").arg(field),
            {{QStringLiteral("id"), id}}, firm);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return yd
            ->scalar(
                QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), {}, firm)
            .toInt();
    }

    static db::Field& field(TfrmEditPerson& f, const QString& name)
    {
        return f.tblPerson->fieldByName(name);
    }

    std::unique_ptr<TdmPrx_St> module;
};

} // namespace cardtest
