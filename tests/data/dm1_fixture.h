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
#include "tests/fixture/installation.h"
#include "tests/fixture/rows.h"

namespace dm1test {

// A real installation with one firm (number 1), the sessions "YA" and "YD"
// and the folder globals pointing into it, working period March 2004, all
// departments. The catalogue is not created: each test makes the modules it
// needs with createCatalogue() / createMonthModules(), after putting its
// rows in. The globals the modules touch are restored afterwards.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest()
        : firmId(inst.addFirm())
        , dictionary(inst.paths().dictionary())
        , firm(inst.firmFolder(firmId))
    {
        RootPath = inst.root();
        DictionaryDbPath = dictionary;
        AdminDataPath = inst.paths().adminData();
        FirmDbPath = firm;
        A_Rok = 2004;
        A_Miesiac = 3;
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
        CurrentFirm = saved_.currentFirm;
        RootPath = saved_.root;
        DictionaryDbPath = saved_.dictionary;
        AdminDataPath = saved_.admin;
        FirmDbPath = saved_.firm;
        A_Rok = saved_.rok;
        A_Miesiac = saved_.miesiac;
        A_Dzial = saved_.dzial;
        Key_Firma = saved_.keyFirma;
        Key_Uzytkownik = saved_.user;
        TypZasilkuFilter = saved_.zasilki;
        FirmOpenFailed = saved_.failed;
        DeductionNames = saved_.deductions;
        AdditionNames = saved_.additions;
    }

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

    qint64 addRow(const QString& folder, const QString& table, const QVariantMap& values)
    {
        return test::insertRow(*yd, folder, table, values);
    }
    qint64 addFirmRow(const QString& table, const QVariantMap& values)
    {
        return addRow(firm, table, values);
    }
    qint64 addDictionaryRow(const QString& table, const QVariantMap& values)
    {
        return addRow(dictionary, table, values);
    }

    // A payroll row of an employee in a month.
    qint64 addPayrollRow(
        const QString& name, int rok, int miesiac, int dzial = 1, const QVariantMap& more = {})
    {
        QVariantMap values = more;
        values.insert(QStringLiteral("ImieNazwisko"), name);
        values.insert(QStringLiteral("Rok"), rok);
        values.insert(QStringLiteral("Miesiac"), miesiac);
        values.insert(QStringLiteral("Dzial"), dzial);
        values.insert(QStringLiteral("Pracownik"), 1);
        return addFirmRow(QStringLiteral("f0001Y&D"), values);
    }

public:
    // The values of one field over the rows of an open dataset, in row order.
    static QStringList column(db::Dataset& dataSet, const QString& field)
    {
        QStringList values;
        const int index = dataSet.fieldByName(field).index();
        for (int row = 0; row < dataSet.rowCount(); ++row)
            values << dataSet.valueAt(row, index).toString();
        return values;
    }

    static QString canonical(const QString& folder)
    {
        return QDir::cleanPath(QDir(folder).absolutePath());
    }

protected:
    test::Installation inst;
    int firmId;
    QString dictionary;
    QString firm;
    std::unique_ptr<db::Session> ya;
    std::unique_ptr<db::Session> yd;
    std::unique_ptr<TDM1> catalogue;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TDataModCount> counter;
    TQvFirm currentFirm{nullptr, nullptr};

private:
    struct Saved {
        TQvFirm* currentFirm = CurrentFirm;
        QString root = RootPath;
        QString dictionary = DictionaryDbPath;
        QString admin = AdminDataPath;
        QString firm = FirmDbPath;
        int rok = A_Rok;
        int miesiac = A_Miesiac;
        int dzial = A_Dzial;
        int keyFirma = Key_Firma;
        int user = Key_Uzytkownik;
        quint8 zasilki = TypZasilkuFilter;
        bool failed = FirmOpenFailed;
        Bounded<QString, 1, 10> deductions = DeductionNames;
        Bounded<QString, 1, 10> additions = AdditionNames;
    } saved_;
};

} // namespace dm1test
