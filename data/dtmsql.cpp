/*
 * Serves the payroll rows of the working period through filtered tables and counts them with a
 * parameterised query. The period comes from the globals A_Rok, A_Miesiac and A_Dzial, so rows
 * already read stay on the old period until FilterMonth, a refresh of tblRepEtaty or GetRecCount
 * runs. dtmSQLCreate opens the report tables and the name view, while qryEtaty waits for
 * FilterMonth. The counter leaves its query open and compares period and session generation to
 * decide whether the number still holds.
 */
#include "data/dtmsql.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/opcjeetatow.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

#include <QCoreApplication>
#include <QDir>

TdtmSQL* dtmSQL = nullptr;
TDataModCount* DataModCount = nullptr;

namespace {

db::Session* sessionYD()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        throw db::DatabaseError(QStringLiteral("Brak sesji bazy danych \"YD\""));
    return session;
}

// Brings two spellings of a folder to one form for comparison: "firm/" and "x/../firm" become the
// same absolute path. An empty folder stays empty, because QDir would turn it into the current
// directory and an unset folder could then match a real one.
QString sameFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

sys::Currency amount(const db::Dataset& dataset, const char* name)
{
    return dataset.fieldByName(QLatin1String(name)).asCurrency();
}

} // namespace

TdtmSQL::TdtmSQL(QObject* owner)
    : QObject(owner)
{
    using db::FieldDef;
    using db::FieldType;
    db::Session* session = sessionYD();
    // datasets_ takes ownership; the returned raw pointer is what the public members hold, and it
    // stays valid as long as the module lives.
    auto make = [&](const QString& name, const QString& table) {
        auto dataset = std::make_unique<db::TableDataset>(name);
        dataset->setSession(session);
        dataset->setTableName(table);
        db::TableDataset* raw = dataset.get();
        datasets_.push_back(std::move(dataset));
        return raw;
    };

    qryEtaty = make(QStringLiteral("qryEtaty"), QStringLiteral("F0001Y&D.DB"));
    qryEtaty->setIndexFieldNames(QStringLiteral("ImieNazwisko"));
    for (const char* name : {"SumaWyplaty_calc", "SumaPrzelewow_calc", "SumKCH", "SumOdlKCH"})
        qryEtaty->addField(FieldDef::calculated(QLatin1String(name), FieldType::Money));
    qryEtaty->onCalcFields = [this](db::Dataset& d) { qryEtatyCalcFields(d); };

    tblRepEtaty = make(QStringLiteral("tblRepEtaty"), QStringLiteral("F0001Y&D"));
    tblRepEtaty->setIndexName(QStringLiteral("idxImieNazwisko"));
    // Setting the filter just before each open and refresh makes the report copy follow the period
    // in force at that moment, without its users having to set it.
    auto period = [this](db::Dataset& d) { d.setFilter(tblRepEtatyFilter()); };
    tblRepEtaty->beforeOpen = period;
    tblRepEtaty->beforeRefresh = period;
    tblRepEtaty->setFiltered(true);

    tblRepListy = make(QStringLiteral("tblRepListy"), QStringLiteral("f0012Y&D.DB"));
    tblRepListy->setIndexName(QStringLiteral("idxRokMiesiac"));
    tblRepListy->setFiltered(true);

    tblPersonView = make(QStringLiteral("tblPersonView"), QStringLiteral("f0003Y&D.DB"));
}

TdtmSQL::~TdtmSQL()
{
    dtmSQLDestroy();
    // The document queries of DM1 look employee names up in tblPersonView.
    if (DM1) {
        for (db::Dataset* query : {DM1->qrySwiadPr, DM1->qryWypow, DM1->qryRozw})
            query->close();
    }
    for (auto& dataset : datasets_)
        dataset->close();
    if (dtmSQL == this)
        dtmSQL = nullptr;
}

void TdtmSQL::dtmSQLCreate()
{
    // Each table is closed before its folder changes, since an open one cannot move. This lets the
    // routine run again after a change of firm.
    for (db::Dataset* dataset : {tblPersonView, tblRepEtaty, tblRepListy}) {
        dataset->close();
        dataset->setFolder(FirmDbPath);
        dataset->open();
    }
}

void TdtmSQL::dtmSQLDestroy()
{
    // The report tables stay open here; the destructor closes them together with the rest of
    // datasets_.
    qryEtaty->close();
    tblPersonView->close();
}

void TdtmSQL::FilterMonth()
{
    // Month 3 of 2004 in department 2 gives "(Miesiac = 3) and (Rok = 2004) AND (DZIAL = 2)"; the
    // blank after the year keeps AND apart. Department 1 adds no condition. The text is compared
    // with the current filter below, so it must be built the same way each time.
    QString text = QStringLiteral("(Miesiac = %1) and (Rok = %2) ").arg(A_Miesiac).arg(A_Rok);
    if (A_Dzial != 1)
        text += QStringLiteral("AND (DZIAL = %1)").arg(A_Dzial);

    if (qryEtaty->isActive() && sameFolder(qryEtaty->folder()) != sameFolder(FirmDbPath))
        qryEtaty->setFolder(FirmDbPath); // refused: an open table cannot move
    if (!qryEtaty->isActive()) {
        // Folder and filter are in place before the open, so the first read already covers the
        // right firm and period.
        qryEtaty->setFiltered(false);
        qryEtaty->setFolder(FirmDbPath);
        qryEtaty->setFilter(text);
        qryEtaty->setFiltered(true);
        qryEtaty->open();
        return;
    }
    // Switching filtering off and on again would read every row of the table
    // once in between; the rows of a changed filter are read once instead,
    // and an unchanged one re-reads them for the rows added meanwhile.
    if (qryEtaty->filtered() && qryEtaty->filter() == text) {
        qryEtaty->refresh();
        qryEtaty->first();
        return;
    }
    qryEtaty->setFilter(text);
    qryEtaty->setFiltered(true);
    qryEtaty->first();
}

QString TdtmSQL::tblRepEtatyFilter() const
{
    QString text = QStringLiteral("(Rok = %1) and (Miesiac = %2)").arg(A_Rok).arg(A_Miesiac);
    if (A_Dzial != 1)
        text += QStringLiteral(" and (Dzial = %1)").arg(A_Dzial);
    return text;
}

void TdtmSQL::qryEtatyCalcFields(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("SumaWyplaty_calc"))
        .setAsCurrency(amount(DataSet, "Wyplata") + amount(DataSet, "DodatDowyplaty1"));
    DataSet.fieldByName(QStringLiteral("SumaPrzelewow_calc"))
        .setAsCurrency(amount(DataSet, "PrzelewWyplaty") + amount(DataSet, "DodatPrzelew1"));

    // Either the firm's option or the row's own option selects the whole amount. With
    // KwotaKasyChorych 90 and deducted parts of 70 and 5, SumKCH is 90 when one of them is set and
    // 75 otherwise.
    const bool wholeByFirm = CurrentFirmOptions.chbKwotaNaleznaKasyChorych;
    const OpcjeEtatowReader options(DataSet.fieldByName(QStringLiteral("OpcjeEtatow")).asString());
    DataSet.fieldByName(QStringLiteral("SumKCH"))
        .setAsCurrency(wholeByFirm || options.PelnaSkladkaZdrowotna()
                ? amount(DataSet, "KwotaKasyChorych")
                : amount(DataSet, "KwotaOdliczonaKCH") + amount(DataSet, "KwotaDodatOdliczonaKCH"));

    // The working year decides, not the row's Rok; from 2003 on SumOdlKCH is not assigned here.
    if (A_Rok < 2003)
        DataSet.fieldByName(QStringLiteral("SumOdlKCH"))
            .setAsCurrency(
                amount(DataSet, "SkladkaOdliczona") + amount(DataSet, "SkladkaOdliczonaDodat"));
}

TDataModCount::TDataModCount(QObject* owner)
    : QObject(owner)
    , query_(std::make_unique<db::QueryDataset>(QStringLiteral("qryEtatyCount")))
{
    qryEtatyCount = query_.get();
    qryEtatyCount->setSession(sessionYD());
    qryEtatyCount->setSql(
        QStringList{QStringLiteral("select Count(Pracownik) RecCount from \"F0001Y&D.DB\""),
            QStringLiteral("where (ROK = :ROK) and (Miesiac = :Miesiac)")});
    // Must be attached before Reprepare, which opens the query and relies on this handler to fill
    // both parameters.
    qryEtatyCount->beforeOpen = [this](db::Dataset& d) { qryEtatyCountBeforeOpen(d); };
    Reprepare();
}

TDataModCount::~TDataModCount()
{
    DataModuleDestroy();
    if (DataModCount == this)
        DataModCount = nullptr;
}

void TDataModCount::qryEtatyCountBeforeOpen(db::Dataset&)
{
    // The parameters also serve as the record of the period last counted, which GetRecCount
    // compares with the globals. A_Dzial takes no part in the count.
    qryEtatyCount->paramByName(QStringLiteral("ROK")).setAsInteger(A_Rok);
    qryEtatyCount->paramByName(QStringLiteral("Miesiac")).setAsInteger(A_Miesiac);
}

int TDataModCount::GetRecCount()
{
    const db::Param& rok = qryEtatyCount->paramByName(QStringLiteral("ROK"));
    const db::Param& miesiac = qryEtatyCount->paramByName(QStringLiteral("Miesiac"));
    const bool samePeriod = qryEtatyCount->isActive() && !rok.isNull() && !miesiac.isNull()
        && rok.value.toInt() == A_Rok && miesiac.value.toInt() == A_Miesiac;
    // Rows added or deleted in the same period change the session's data, and
    // the count shown right after must include them.
    if (!samePeriod || qryEtatyCount->session()->generation() != countedGeneration_) {
        // Reopening runs the beforeOpen handler: with 3 in the parameter and A_Miesiac now 4, the
        // periods differ and the new count is taken for month 4.
        qryEtatyCount->close();
        qryEtatyCount->open();
        countedGeneration_ = qryEtatyCount->session()->generation();
    }
    return qryEtatyCount->fieldByName(QStringLiteral("RecCount")).asInteger();
}

void TDataModCount::Reprepare()
{
    // Closed before the events run, because their handlers can call back into the program. The
    // folder changes between unprepare and prepare, so the statement is prepared anew for the
    // current firm.
    qryEtatyCount->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (qryEtatyCount->isPrepared())
        qryEtatyCount->unprepare();
    qryEtatyCount->setFolder(FirmDbPath);
    qryEtatyCount->prepare();
    qryEtatyCount->open();
    countedGeneration_ = qryEtatyCount->session()->generation();
}

void TDataModCount::DataModuleDestroy()
{
    qryEtatyCount->close();
    // The test lets this run on a query that is already unprepared.
    if (qryEtatyCount->isPrepared())
        qryEtatyCount->unprepare();
}
