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
#include "tests/fixture/installation.h"
#include "tests/fixture/rows.h"

namespace dmtest {

// A real installation with one firm, the session "YD" on its dictionary and
// firm folders, and the register data module in dmPrx_St, working year 2004,
// month 3. The globals the module reads are restored afterwards.
class RegisterModuleTest : public ::testing::Test {
protected:
    RegisterModuleTest()
        : firmId(inst.addFirm())
        , dictionary(inst.paths().dictionary())
        , firm(inst.firmFolder(firmId))
    {
        DictionaryDbPath = dictionary;
        FirmDbPath = firm;
        A_Rok = 2004;
        A_Miesiac = 3;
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
        DictionaryDbPath = saved_.dictionary;
        FirmDbPath = saved_.firm;
        A_Rok = saved_.rok;
        A_Miesiac = saved_.miesiac;
        Key_Person = saved_.person;
        BrowseKind = saved_.kind;
        DataSetMatrix = saved_.matrix;
    }

    // Inserts one row into a table of a folder; returns its key (rowid).
    qint64 addRow(const QString& folder, const QString& table, const QVariantMap& values)
    {
        return test::insertRow(*session, folder, table, values);
    }
    qint64 addFirmRow(const QString& table, const QVariantMap& values)
    {
        return addRow(firm, table, values);
    }
    qint64 addDictionaryRow(const QString& table, const QVariantMap& values)
    {
        return addRow(dictionary, table, values);
    }
    int count(const QString& folder, const QString& table,
        const QString& where = QStringLiteral("1"), const QVariantMap& params = {})
    {
        return session
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where),
                params, folder)
            .toInt();
    }

    int addEmployee(const QString& nazwisko, const QString& imie = QStringLiteral("Jan"))
    {
        return int(addFirmRow(QStringLiteral("f0003Y&D"),
            {{QStringLiteral("Nazwisko"), nazwisko}, {QStringLiteral("ImiePierwsze"), imie},
                {QStringLiteral("Numer"), 0}, {QStringLiteral("Firma"), 0},
                {QStringLiteral("Dzial"), 1}}));
    }

    // The values the rows of an open dataset hold in one field, in row order.
    static QVariantList column(db::Dataset& dataSet, const QString& field)
    {
        QVariantList values;
        const int index = dataSet.fieldByName(field).index();
        for (int row = 0; row < dataSet.rowCount(); ++row)
            values << dataSet.valueAt(row, index);
        return values;
    }

    test::Installation inst;
    int firmId;
    QString dictionary;
    QString firm;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdmPrx_St> module;

private:
    struct Saved {
        QString dictionary = DictionaryDbPath;
        QString firm = FirmDbPath;
        int rok = A_Rok;
        int miesiac = A_Miesiac;
        int person = Key_Person;
        TBrowseKind kind = BrowseKind;
        std::array<db::Dataset*, DataSetMatrixSize> matrix = DataSetMatrix;
    } saved_;
};

} // namespace dmtest
