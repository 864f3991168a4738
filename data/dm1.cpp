/*
 * Builds and owns the datasets of the main data module and links them by data sources, filters and
 * change signals. The constructor only wires them, and both database sessions must exist by then.
 * DM1Create then opens the administration, dictionary and firm tables, and ReopenFirmTables
 * repeats the firm part when the firm changes. Filters read the working year, month and department
 * afresh before each open or refresh, so a new period shows only after one of these. Row changes
 * update captions and move dependent tables. TRounder stands apart and rounds the stored amounts
 * of any dataset.
 */
#include "data/dm1.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

TDM1* DM1 = nullptr;

namespace {

const QString sessionYD = QStringLiteral("YD");
const QString sessionYA = QStringLiteral("YA");

// Returns a folder in one comparable form, absolute and without "." or doubled separators; the
// comparing is left to the caller. An empty folder stays empty, because QDir would turn it into
// the current directory.
QString sameFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

// A folder's database must be there: attaching a folder would create an empty
// one, and an empty database in place of the firm's or the dictionary's hides
// the loss of the data as "no rows".
void openOn(db::Dataset* dataset, const QString& folder)
{
    // Both checks come before the close, so a refused folder leaves the dataset as it was.
    if (!QFileInfo::exists(db::databasePath(folder)))
        throw db::DatabaseError(QStringLiteral("Brak bazy danych w folderze %1.")
                                    .arg(QDir::toNativeSeparators(folder)));
    db::rejectHollowDatabase(folder);
    dataset->close();
    dataset->setFolder(folder);
    dataset->open();
}

// "a" [+ ", " + "b"] ...: the parts after the first only when not null.
QString joinParts(const db::Dataset& dataset, const QStringList& names)
{
    QString text;
    for (int i = 0; i < names.size(); ++i) {
        const db::Field* field = dataset.findField(names[i]);
        if (!field)
            continue;
        if (i == 0)
            text = field->asString();
        else if (!field->isNull())
            text += QStringLiteral(", ") + field->asString();
    }
    return text;
}

// A missing field reads as empty text. The calculated-field handlers depend on this, because the
// PRAC_ lookup fields exist only when dtmSQL was there as the query was prepared.
QString fieldText(const db::Dataset& dataset, const QString& name)
{
    const db::Field* field = dataset.findField(name);
    return field ? field->asString() : QString();
}

// A date as the filter language reads it, whatever the session's date format.
QString dateLiteral(const QDate& date)
{
    return QStringLiteral("DATE '%1'").arg(date.toString(QStringLiteral("yyyy-MM-dd")));
}

// An unset end of the range stands for day 0, 30-12-1899.
QDate dateOf(const QDateTime& moment)
{
    return moment.isValid() ? moment.date() : QDate(1899, 12, 30);
}

// The constructor fetches its sessions here, so a session not yet registered stops it with a
// message instead of leaving datasets without one.
db::Session* requiredSession(const QString& name)
{
    db::Session* session = db::Session::find(name);
    if (!session)
        throw db::DatabaseError(QStringLiteral("Brak sesji bazy danych \"%1\"").arg(name));
    return session;
}

// The Id and the number of a firm are different keys: the Id finds its row in tblFirm2, the number
// goes into its folder path. Both read 0 when no firm is chosen.
int CurrentFirmId()
{
    return CurrentFirm ? CurrentFirm->ID : 0;
}

int CurrentFirmNumber()
{
    return CurrentFirm ? CurrentFirm->Numer : 0;
}

// Department 1 stands for all departments and adds nothing. The text begins with " and ", so it
// can only follow another condition: department 3 gives " and (Dzial = 3)".
QString departmentCondition()
{
    return A_Dzial == 1 ? QString() : QStringLiteral(" and (Dzial = %1)").arg(A_Dzial);
}

} // namespace

// Creates a dataset on session "YD", keeps it in datasets_ and returns a plain pointer that is
// valid as long as the module lives. `table` matters only for a table dataset; a query gets its
// SQL separately.
template <class T> T* TDM1::make(const QString& name, const QString& table)
{
    auto dataset = std::make_unique<T>(name);
    dataset->setSession(requiredSession(sessionYD));
    if constexpr (std::is_same_v<T, db::TableDataset>)
        dataset->setTableName(table);
    T* raw = dataset.get();
    datasets_.push_back(std::move(dataset));
    return raw;
}

// The source becomes a Qt child of the module while its dataset is owned by datasets_. The
// destructor settles the order in which the two go.
db::DataSource* TDM1::source(db::Dataset* dataset)
{
    return new db::DataSource(dataset, this);
}

// The builder runs before each open and refresh, so the filter text holds the values of that
// moment and not those at construction. It takes over both events of the dataset; whether the
// filter applies is decided by setFiltered.
void TDM1::bindFilter(db::Dataset* dataset, QString (TDM1::*build)() const)
{
    auto apply = [this, build](db::Dataset& d) { d.setFilter((this->*build)()); };
    dataset->beforeOpen = apply;
    dataset->beforeRefresh = apply;
}

// Opens nothing. The order of the statements counts: a source must be made before a dataset takes
// it as its master, so srcRokFirm, srcPerson and srcUmowy come before their followers. The lambdas
// capture the module, which is why the destructor closes the datasets while it is still whole.
TDM1::TDM1(QObject* owner)
    : QObject(owner)
{
    using db::FieldDef;
    using db::FieldType;
    using db::TableDataset;

    tblZus = make<TableDataset>(QStringLiteral("tblZus"), QStringLiteral("d0020Y&D.db"));
    tblZus->setIndexName(QStringLiteral("idxId"));
    tblFirm2 = make<TableDataset>(QStringLiteral("tblFirm2"), QStringLiteral("Firma.DB"));
    // make puts every dataset on "YD"; this one is moved to the administration session.
    tblFirm2->setSession(requiredSession(sessionYA));
    tblDzial = make<TableDataset>(QStringLiteral("tblDzial"), QStringLiteral("f0004Y&D.db"));
    tblDzial->setIndexName(QStringLiteral("idxId"));
    dsDzial = source(tblDzial);
    tblUs1 = make<TableDataset>(QStringLiteral("tblUs1"), QStringLiteral("d0015Y&D.db"));
    tblUs1->setIndexName(QStringLiteral("idxNazwa"));
    tblBank1 = make<TableDataset>(QStringLiteral("tblBank1"), QStringLiteral("d0001Y&D.DB"));
    tblBank1->setIndexName(QStringLiteral("idxNazwa"));
    srcBank = source(tblBank1);

    tblPerson = make<TableDataset>(QStringLiteral("tblPerson"), QStringLiteral("f0003Y&D.DB"));
    tblPerson->setIndexName(QStringLiteral("idxNazwisko"));
    bindFilter(tblPerson, &TDM1::tblPersonFilter);
    tblPerson->setFiltered(true);
    srcPerson = source(tblPerson);

    tblRokFirm = make<TableDataset>(QStringLiteral("tblRokFirm"), QStringLiteral("f0008Y&D.db"));
    tblRokFirm->setIndexName(QStringLiteral("idxRok"));
    srcRokFirm = source(tblRokFirm);

    // Ties a table to the year row current in tblRokFirm. `named` tells whether `index` is the
    // name of an index or a list of columns, as it is for tblPodstawyZUS.
    auto followYear = [this](TableDataset* dataset, const QString& index, bool named) {
        if (named)
            dataset->setIndexName(index);
        else
            dataset->setIndexFieldNames(index);
        dataset->setMasterSource(srcRokFirm);
        dataset->setMasterFields(QStringLiteral("Rok"));
    };
    tblSkladkiZUS
        = make<TableDataset>(QStringLiteral("tblSkladkiZUS"), QStringLiteral("d0012Y&D.db"));
    followYear(tblSkladkiZUS, QStringLiteral("idxRok"), true);

    tblZlecenia = make<TableDataset>(QStringLiteral("tblZlecenia"), QStringLiteral("FZlec.DB"));
    bindFilter(tblZlecenia, &TDM1::tblZleceniaFilter);
    tblZlecenia->setFiltered(true);
    srcZlecenia = source(tblZlecenia);

    tblEtaty = make<TableDataset>(QStringLiteral("tblEtaty"), QStringLiteral("f0001Y&D.db"));
    // The two totals are no columns of the table. They are declared before the first open, and
    // tblEtatyCalcFields fills them.
    tblEtaty->addField(FieldDef::calculated(QStringLiteral("SumaWyplaty_calc"), FieldType::Money));
    tblEtaty->addField(
        FieldDef::calculated(QStringLiteral("SumaPrzelewow_calc"), FieldType::Money));
    bindFilter(tblEtaty, &TDM1::tblEtatyFilter);
    tblEtaty->setFiltered(true);
    tblEtaty->onCalcFields = [this](db::Dataset& d) { tblEtatyCalcFields(d); };
    tblEtaty->afterOpen = [this](db::Dataset& d) { tblEtatyAfterOpen(d); };
    tblEtaty->afterDelete = [this](db::Dataset& d) { tblEtatyAfterDelete(d); };
    tblEtaty->afterRefresh = [this](db::Dataset& d) { tblEtatyAfterRefresh(d); };
    srcEtaty = source(tblEtaty);

    tblKosztyUzysku
        = make<TableDataset>(QStringLiteral("tblKosztyUzysku"), QStringLiteral("d0006Y&D.DB"));
    followYear(tblKosztyUzysku, QStringLiteral("idxRok"), true);
    tblStale = make<TableDataset>(QStringLiteral("tblStale"), QStringLiteral("d0013Y&D.DB"));
    tblStale->setIndexName(QStringLiteral("idxRok"));

    tblUmowy = make<TableDataset>(QStringLiteral("tblUmowy"), QStringLiteral("f0009Y&D.db"));
    srcUmowy = source(tblUmowy);
    // The two links run in opposite directions: tblPersonUmowy holds the contracts of the employee
    // current in tblPerson, while tblUmowyPerson holds the employee of the contract current in
    // tblUmowy.
    tblPersonUmowy
        = make<TableDataset>(QStringLiteral("tblPersonUmowy"), QStringLiteral("f0009Y&D.db"));
    tblPersonUmowy->setIndexName(QStringLiteral("idxPrac"));
    tblPersonUmowy->setMasterSource(srcPerson);
    tblPersonUmowy->setMasterFields(QStringLiteral("Id"));
    tblUmowyPerson
        = make<TableDataset>(QStringLiteral("tblUmowyPerson"), QStringLiteral("f0003Y&D.DB"));
    tblUmowyPerson->setMasterSource(srcUmowy);
    tblUmowyPerson->setMasterFields(QStringLiteral("IDPracownika"));

    tblUser = make<TableDataset>(QStringLiteral("tblUser"), QStringLiteral("d0016Y&D.DB"));
    bindFilter(tblUser, &TDM1::tblUserFilter);
    tblUser->setFiltered(true);
    tblStopyPod = make<TableDataset>(QStringLiteral("tblStopyPod"), QStringLiteral("d0014Y&D.DB"));
    tblNieobecnosci
        = make<TableDataset>(QStringLiteral("tblNieobecnosci"), QStringLiteral("d0009Y&D.DB"));
    tblNieobecnosci->setIndexName(QStringLiteral("idxSortOrder"));
    tblNieobecnosci->setFilter(QStringLiteral("Visible = 1"));
    tblNieobecnosci->setFiltered(true);
    srcNieobecnosci = source(tblNieobecnosci);
    tblKalendarzOpis
        = make<TableDataset>(QStringLiteral("tblKalendarzOpis"), QStringLiteral("f0006Y&D.DB"));
    tblKalendarzOpis->setIndexName(QStringLiteral("idxIDPracownika"));
    tblKalenPersonWzor
        = make<TableDataset>(QStringLiteral("tblKalenPersonWzor"), QStringLiteral("d0005Y&D.DB"));
    bindFilter(tblKalenPersonWzor, &TDM1::tblKalenPersonWzorFilter);
    tblKalendarzWzory
        = make<TableDataset>(QStringLiteral("tblKalendarzWzory"), QStringLiteral("d0004Y&D.db"));
    tblWynagrodzenia
        = make<TableDataset>(QStringLiteral("tblWynagrodzenia"), QStringLiteral("d0019Y&D.db"));
    // The year link and the filter work together: a row must belong to the current year of
    // tblRokFirm and also pass the date limit of the working month.
    followYear(tblWynagrodzenia, QStringLiteral("idxRok"), true);
    bindFilter(tblWynagrodzenia, &TDM1::tblWynagrodzeniaFilter);
    tblWynagrodzenia->setFiltered(true);
    // A second view of the same table, with neither the year link nor the filter, so its position
    // and rows do not depend on the first.
    tblWynagrodzenia2
        = make<TableDataset>(QStringLiteral("tblWynagrodzenia2"), QStringLiteral("d0019Y&D.db"));
    tblWymiarPracy
        = make<TableDataset>(QStringLiteral("tblWymiarPracy"), QStringLiteral("d0018Y&D.db"));
    tblWymiarPracy->setIndexName(QStringLiteral("idxNumer"));
    tblKalendarzPeroson
        = make<TableDataset>(QStringLiteral("tblKalendarzPeroson"), QStringLiteral("f0007Y&D.DB"));

    tblListy = make<TableDataset>(QStringLiteral("tblListy"), QStringLiteral("f0012Y&D.DB"));
    tblListy->setIndexName(QStringLiteral("idxRokMiesiac"));
    bindFilter(tblListy, &TDM1::tblListyFilter);
    tblListy->setFiltered(true);
    // The text handler belongs to the field, so it is attached after the open, when the field can
    // be found; a table without the column is left as it is.
    tblListy->afterOpen = [](db::Dataset& d) {
        if (db::Field* field = d.findField(QStringLiteral("Zatwierdzona")))
            field->onGetText = [](const db::Field& f, bool) { return ZatwierdzonaText(f); };
    };
    tblListyPotrDodat
        = make<TableDataset>(QStringLiteral("tblListyPotrDodat"), QStringLiteral("f0013Y&D.DB"));

    tblZasilki = make<TableDataset>(QStringLiteral("tblZasilki"), QStringLiteral("d0025Y&D"));
    tblZasilki->setIndexFieldNames(QStringLiteral("TypZasilku;DataOd"));
    bindFilter(tblZasilki, &TDM1::tblZasilkiFilter);
    tblZasilki->setFiltered(true);
    tblWalorcjaPodstZChorobowego = make<TableDataset>(
        QStringLiteral("tblWalorcjaPodstZChorobowego"), QStringLiteral("d0026Y&D"));
    tblPodstawyZUS
        = make<TableDataset>(QStringLiteral("tblPodstawyZUS"), QStringLiteral("DPodst.DB"));
    followYear(tblPodstawyZUS, QStringLiteral("Rok"), false);
    tblPodstawyZUS->afterOpen = [](db::Dataset& d) {
        if (db::Field* field = d.findField(QStringLiteral("Miesiac")))
            field->onGetText = [](const db::Field& f, bool) { return MiesiacText(f); };
    };
    tblPityNag = make<TableDataset>(QStringLiteral("tblPityNag"), QStringLiteral("f0027Y&D.db"));
    tblPityNag->setReadOnly(true);
    tblKosztyByPerson
        = make<TableDataset>(QStringLiteral("tblKosztyByPerson"), QStringLiteral("f0023Y&D.DB"));

    // Ties a table to the employee current in tblPerson, so moving there changes the rows of all
    // the tables passed here.
    auto followPerson = [this](TableDataset* dataset, const QString& index) {
        dataset->setIndexName(index);
        dataset->setMasterSource(srcPerson);
        dataset->setMasterFields(QStringLiteral("Id"));
    };
    tblPersonWypow
        = make<TableDataset>(QStringLiteral("tblPersonWypow"), QStringLiteral("F0017Y&D.db"));
    followPerson(tblPersonWypow, QStringLiteral("F0017YD_idxPRACOWNIK"));
    tblPersonRozw
        = make<TableDataset>(QStringLiteral("tblPersonRozw"), QStringLiteral("F0016Y&D.db"));
    followPerson(tblPersonRozw, QStringLiteral("F0016YD_idxPRACOWNIK"));
    tblPersonSwiad
        = make<TableDataset>(QStringLiteral("tblPersonSwiad"), QStringLiteral("F0015Y&D.db"));
    followPerson(tblPersonSwiad, QStringLiteral("F0015YD_idxPRACOWNIK"));
    tblPersonKrewni
        = make<TableDataset>(QStringLiteral("tblPersonKrewni"), QStringLiteral("F0014Y&D.db"));
    followPerson(tblPersonKrewni, QStringLiteral("F0014YD_idxPracownik"));
    tblPersonSwiad2003
        = make<TableDataset>(QStringLiteral("tblPersonSwiad2003"), QStringLiteral("FSwiad.DB"));
    followPerson(tblPersonSwiad2003, QStringLiteral("idxPracownik"));

    // The same table is used twice: this dataset gives the topics, and tblRepElementy gives the
    // rows under the current topic, chosen by srcKadryKryteriaDataChange.
    tblRaportyTopic
        = make<TableDataset>(QStringLiteral("tblRaportyTopic"), QStringLiteral("F0019Y&D.DB"));
    srcKadryKryteria = source(tblRaportyTopic);
    tblRepElementy
        = make<TableDataset>(QStringLiteral("tblRepElementy"), QStringLiteral("F0019Y&D.DB"));

    qryListy = make<db::QueryDataset>(QStringLiteral("qryListy"));
    // Copies the handler, so tblListy must have received its own before this line.
    qryListy->afterOpen = tblListy->afterOpen;

    // The cached-update queries of certificates, notices, terminations and
    // relatives; each writes through its update object, keyed by the row's ID.
    auto documentQuery = [this](const QString& name, const QStringList& sql, db::UpdateSql& update,
                             const QString& table, const QStringList& calculated,
                             const QList<std::pair<QString, QString>>& lookups) {
        db::QueryDataset* query = make<db::QueryDataset>(name);
        query->setSql(sql);
        query->setCachedUpdates(true);
        query->setUpdateObject(&update);
        // The entry is stored with its fields marked as not built. prepareDocumentQuery finds it
        // by the query pointer at each open, when the folder and dtmSQL are known, and completes
        // it. The update object is held by address and must live as long as the query.
        documents_.push_back({query, &update, table, calculated, lookups, false, {}});
        query->beforeOpen = [this](db::Dataset& d) { prepareDocumentQuery(d); };
        return query;
    };
    // The first list of names gives the calculated fields. The pairs after it give lookup fields:
    // the name in this query, then the employee column it shows.
    qrySwiadPr = documentQuery(QStringLiteral("qrySwiadPr"),
        {QStringLiteral("SELECT *"), QStringLiteral("FROM \"F0015Y&D.DB\""),
            QStringLiteral("ORDER BY DATA_WYSTAW")},
        usSwiadP, QStringLiteral("F0015Y&D.DB"),
        {QStringLiteral("IMIE_NAZW"), QStringLiteral("IMIONA_RODZ"), QStringLiteral("SZCZEG"),
            QStringLiteral("DODAT"), QStringLiteral("NIESKL"), QStringLiteral("UZUP")},
        {{QStringLiteral("PRAC_IMIE1"), QStringLiteral("ImiePierwsze")},
            {QStringLiteral("PRAC_IMIE2"), QStringLiteral("ImieDrugie")},
            {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("Nazwisko")},
            {QStringLiteral("PRAC_IMIE_OJCA"), QStringLiteral("ImieOjca")},
            {QStringLiteral("PRAC_IMIE_MATKI"), QStringLiteral("ImieMatki")},
            {QStringLiteral("PRAC_DATA_UR"), QStringLiteral("DataUrodzenia")},
            {QStringLiteral("PRAC_MIEJSCE_UR"), QStringLiteral("MiejsceUrodzenia")},
            {QStringLiteral("PRAC_NIP"), QStringLiteral("NIP")}});
    qrySwiadPr->onCalcFields = [this](db::Dataset& d) { qrySwiadPrCalcFields(d); };
    const QList<std::pair<QString, QString>> names
        = {{QStringLiteral("PRAC_IMIE"), QStringLiteral("ImiePierwsze")},
            {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("Nazwisko")}};
    qryWypow = documentQuery(QStringLiteral("qryWypow"),
        {QStringLiteral("SELECT *"), QStringLiteral("FROM \"F0017Y&D.DB\""),
            QStringLiteral("ORDER BY DATA_WYSTAW")},
        usWypow, QStringLiteral("F0017Y&D.DB"),
        {QStringLiteral("IMIE_NAZW"), QStringLiteral("PRZYCZ"), QStringLiteral("NOWE"),
            QStringLiteral("WYPOW_NAST")},
        names);
    qryWypow->onCalcFields = [this](db::Dataset& d) { qryWypowCalcFields(d); };
    qryRozw = documentQuery(QStringLiteral("qryRozw"),
        {QStringLiteral("SELECT *"), QStringLiteral("FROM \"F0016Y&D.DB\""),
            QStringLiteral("ORDER BY DATA_WYST")},
        usRozw, QStringLiteral("F0016Y&D.DB"),
        {QStringLiteral("IMIE_NAZ"), QStringLiteral("PRZYCZ")}, names);
    qryRozw->onCalcFields = [this](db::Dataset& d) { qryRozwCalcFields(d); };
    // With no calculated fields and no lookups, preparing this query only builds its write
    // statements. It reads the single relative whose ID is bound to :Krewni.
    qryKrewni = documentQuery(QStringLiteral("qryKrewni"),
        {QStringLiteral("SELECT * FROM \"F0014Y&D.db\" "), QStringLiteral("WHERE (ID = :Krewni) ")},
        usKrewni, QStringLiteral("F0014Y&D.db"), {}, {});
    qryKrewni->afterOpen = [](db::Dataset& d) {
        if (db::Field* field = d.findField(QStringLiteral("KOD_POKREW")))
            field->onGetText = [](const db::Field& f, bool) { return KodPokrewText(f); };
    };

    qryFUmowy = make<db::QueryDataset>(QStringLiteral("qryFUmowy"));
    qryFUmowy->setSql(QStringList{
        QStringLiteral(
            "SELECT F9.IDKey ID, F9.DataZawarciaUmowy DATA_ZAWARCIA, F9.IDPracownika PRAC_ID,"),
        QStringLiteral("  F3.Nazwisko NAZWISKO, F3.ImiePierwsze IMIE_1, F3.ImieDrugie IMIE_2,"),
        QStringLiteral("  F3.ImiePierwsze, F3.ImieDrugie, F3.DowodOsobisty, F3.Pesel, F3.NIP"),
        QStringLiteral("FROM \"F0009y&d.db\" F9, \"F0003y&d.db\" F3"), QStringLiteral("WHERE"),
        QStringLiteral("  (F3.Id = F9.IDPracownika) AND"),
        QStringLiteral("  (coalesce(F3.Archiwum, 0) = 0)"),
        QStringLiteral("ORDER BY NAZWISKO, IMIE_1")});
    // Neither DM1Create nor ReopenFirmTables gives this query a folder, so it takes the current
    // firm's at each open.
    qryFUmowy->beforeOpen = [this](db::Dataset& d) { qryFUmowyBeforeOpen(d); };

    // Upper-casing in the engine knows no Polish letters; the Polish
    // case-insensitive collation compares "określony" and "OKREŚLONY" equal.
    // An employee whose archive flag was never set is not archived, here as
    // in the employee filter.
    rqrZestUmow = make<db::QueryDataset>(QStringLiteral("rqrZestUmow"));
    // "%sortowanie" is no SQL but a place for the sort columns, to be filled before the query
    // runs. Only :okres is an ordinary parameter.
    rqrZestUmow->setSql(QStringList{
        QStringLiteral("SELECT F9.IDKey, F9.IdPracownika, F9.DataZawarciaUmowy DATA_ZAWARCIA,"),
        QStringLiteral("   F9.CzasWykonywanejPracy, F9.RodzajUmowy, F9.DzienRozpoczeciaPracy,"),
        QStringLiteral("   F3.Nazwisko NAZWISKO, F3.ImiePierwsze IMIE_1, F3.ImieDrugie IMIE_2"),
        QStringLiteral("FROM \"F0009Y&D.db\" F9, \"F0003Y&D.db\" F3"), QStringLiteral("WHERE"),
        QStringLiteral("  (F9.CzasWykonywanejPracy = :okres COLLATE PL_NOCASE) AND"),
        QStringLiteral("  (F3.Id = F9.IdPracownika) AND"),
        QStringLiteral("  (coalesce(F3.Archiwum, 0) <> 1)"),
        QStringLiteral("ORDER BY %sortowanie")});
    rqrZestUmow->setParam(QStringLiteral("okres"), QString());

    qryTest = make<db::QueryDataset>(QStringLiteral("qryTest"));

    // Connected after every dataset exists, because these handlers reach beyond their own table:
    // the one for srcRokFirm moves tblStale and tblStopyPod.
    connect(srcBank, &db::DataSource::dataChanged, this, &TDM1::srcBankDataChange);
    connect(srcPerson, &db::DataSource::dataChanged, this, &TDM1::srcPersonDataChange);
    connect(srcZlecenia, &db::DataSource::dataChanged, this, &TDM1::srcZleceniaDataChange);
    connect(srcEtaty, &db::DataSource::dataChanged, this, &TDM1::srcEtatyDataChange);
    connect(srcRokFirm, &db::DataSource::dataChanged, this, &TDM1::srcRokFirmDataChange);
    connect(
        srcKadryKryteria, &db::DataSource::dataChanged, this, &TDM1::srcKadryKryteriaDataChange);
}

TDM1::~TDM1()
{
    DM1Destroy();
    // Everything is closed while the sources and the module's members still exist. The sources are
    // then deleted by hand: left to Qt, they would go only in the QObject destructor, after
    // datasets_ had already destroyed the datasets they point to.
    for (auto& dataset : datasets_)
        dataset->close();
    // Sources go before their datasets.
    for (db::DataSource* source : findChildren<db::DataSource*>(Qt::FindDirectChildrenOnly))
        delete source;
    // Clears the global only when it points to this module, so another one put in its place stays
    // reachable.
    if (DM1 == this)
        DM1 = nullptr;
}

void TDM1::DM1Destroy()
{
    qryTest->close();
}

// Opens the module for the current firm. AdminDataPath, DictionaryDbPath, RootPath and CurrentFirm
// must be set before the call, as the paths and the firm's row come from them. An exception from
// openOn leaves the method, with the tables opened so far still open.
void TDM1::DM1Create()
{
    // Assumes failure until the last line, so any exception on the way leaves the flag set without
    // a handler here.
    FirmOpenFailed = true;

    openOn(tblFirm2, AdminDataPath);

    for (db::Dataset* dataset : {tblUser, tblBank1, tblZus, tblUs1, tblSkladkiZUS, tblKosztyUzysku,
             tblStale, tblWynagrodzenia, tblWynagrodzenia2, tblStopyPod})
        openOn(dataset, DictionaryDbPath);

    // Needs tblStopyPod open, and comes before tblRokFirm opens, whose change handler looks for
    // its year in the scale.
    SeedTaxScale();

    for (db::Dataset* dataset :
        {tblNieobecnosci, tblWymiarPracy, tblKalenPersonWzor, tblKalendarzWzory})
        openOn(dataset, DictionaryDbPath);
    // Set before tblZasilki opens, because its filter is built at that moment; 0 selects
    // TypZasilku = 1.
    TypZasilkuFilter = 0;
    for (db::Dataset* dataset : {tblZasilki, tblWalorcjaPodstZChorobowego})
        openOn(dataset, DictionaryDbPath);

    // Employees who are not archived. It has to be set before tblPerson opens below, which builds
    // its filter from it.
    PersonFilterMode = 1;

    tblFirm2->locate(QStringLiteral("ID"), CurrentFirmId());
    // Everything below opens in this folder, and so do the report copies that tblEtaty brings
    // along when it opens.
    FirmDbPath = FirmFolder(RootPath, CurrentFirmNumber(), QStringLiteral("YD"));

    // Masters stand before the tables that follow them: tblPerson before tblPersonUmowy, tblUmowy
    // before tblUmowyPerson.
    for (db::Dataset* dataset :
        {tblRokFirm, tblDzial, tblPerson, tblZlecenia, tblEtaty, tblUmowy, tblUmowyPerson,
            tblPersonUmowy, tblKalendarzOpis, tblKalendarzPeroson, tblListy, tblPityNag})
        openOn(dataset, FirmDbPath);
    openOn(tblPodstawyZUS, DictionaryDbPath);

    // The query is only prepared and stays closed. Its empty second line lies between the table
    // and the ordering, where a condition fits.
    qryListy->close();
    qryListy->setFolder(FirmDbPath);
    qryListy->setSql(QStringList{QStringLiteral("select * from \"F0012y&d.db\" "), QString(),
        QStringLiteral("order by Rok, Miesiac")});

    for (db::Dataset* dataset : {tblKosztyByPerson, tblListyPotrDodat})
        openOn(dataset, FirmDbPath);
    // Searches tblListyPotrDodat, so it must come after the loop that opens it.
    LoadListItemNames();

    FirmOpenFailed = false;
}

// Writes a scale only when the table has no row at all, and only for the working years 1999 to
// 2001. In 2000 an empty table gets one row with the thresholds 32736 and 65472; in 2005 it stays
// empty. The cursor ends on the first row in either case. tblStopyPod must be open.
void TDM1::SeedTaxScale()
{
    if (tblStopyPod->isEmpty()) {
        switch (A_Rok) {
        case 1999:
            AddTaxScale(29624, 59248);
            break;
        case 2000:
            AddTaxScale(32736, 65472);
            break;
        case 2001:
            AddTaxScale(37024, 74048);
            break;
        default:
            break;
        }
    }
    tblStopyPod->first();
}

// Adds the row of the working year with three rates: 19 % up to Threshold1, 30 % up to Threshold2
// and 40 % above. The fourth and fifth steps, the PlusKwota columns and Stopawolna are not set
// here.
void TDM1::AddTaxScale(double Threshold1, double Threshold2)
{
    tblStopyPod->append();
    tblStopyPod->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    tblStopyPod->fieldByName(QStringLiteral("Proc_1")).setAsFloat(19);
    tblStopyPod->fieldByName(QStringLiteral("Stopa_1")).setAsFloat(Threshold1);
    tblStopyPod->fieldByName(QStringLiteral("Proc_2")).setAsFloat(30);
    tblStopyPod->fieldByName(QStringLiteral("Stopa_2")).setAsFloat(Threshold2);
    tblStopyPod->fieldByName(QStringLiteral("Proc_3")).setAsFloat(40);
    // So far above the second threshold that the third step has in effect no upper end.
    tblStopyPod->fieldByName(QStringLiteral("Stopa_3")).setAsFloat(100000000000.0);
    tblStopyPod->post();
}

// Reads the names of up to ten deductions (rows "P") and ten additions (rows "D") into positions 1
// to 10 of their arrays. A number without a row gets an empty name, so the name of the firm opened
// before does not linger. The searches move the cursor of tblListyPotrDodat.
void TDM1::LoadListItemNames()
{
    // A missing table or row ends the load with the names found so far; a
    // damaged database goes to the program's handler.
    db::ignoreOrdinaryErrors([this] {
        const QString keys = QStringLiteral("TypDanych;NumerNaLiscie");
        const QString name = QStringLiteral("EDITName");
        for (int n = 1; n <= 10; ++n) {
            DeductionNames[n] = tblListyPotrDodat->locate(keys, {QStringLiteral("P"), n},
                                    db::LocateOption::CaseInsensitive)
                ? tblListyPotrDodat->fieldByName(name).asString()
                : QString();
        }
        for (int n = 1; n <= 10; ++n) {
            AdditionNames[n] = tblListyPotrDodat->locate(keys, {QStringLiteral("D"), n},
                                   db::LocateOption::CaseInsensitive)
                ? tblListyPotrDodat->fieldByName(name).asString()
                : QString();
        }
    });
}

// Takes the employee and the range from CalendarPersonId, CalendarFrom and CalendarTo, which the
// caller sets first. An entry has to begin and end within the range, and the range's times of day
// are dropped. Only the filter text is set here; opening the table and switching the filter on are
// separate steps.
void TDM1::FilterPersonCalendar()
{
    tblKalendarzPeroson->setFilter(
        QStringLiteral("(IDPracownika = %1 ) and (TimeIn >= %2 ) and (TimeOut <= %3)")
            .arg(CalendarPersonId)
            .arg(dateLiteral(dateOf(CalendarFrom)), dateLiteral(dateOf(CalendarTo))));
}

// Joins the department condition with that of PersonFilterMode. Modes 1 to 4 test one flag, modes
// 5 to 8 the archive flag together with Etat or Zlecenie. Mode 5 in department 3 gives "(Dzial =
// 3) and (not (Archiwum = true)) and (Etat = true)". Any other mode in department 1 gives an empty
// filter, which restricts nothing.
QString TDM1::tblPersonFilter() const
{
    QStringList parts;
    if (A_Dzial != 1)
        parts << QStringLiteral("(Dzial = %1)").arg(A_Dzial);
    // An unset flag counts as false, as a Boolean field reads it.
    const QString archived = QStringLiteral("(Archiwum = true)");
    const QString notArchived = QStringLiteral("(not (Archiwum = true))");
    const QString etat = QStringLiteral("(Etat = true)");
    const QString zlecenie = QStringLiteral("(Zlecenie = true)");
    switch (PersonFilterMode) {
    case 1:
        parts << notArchived;
        break;
    case 2:
        parts << archived;
        break;
    case 3:
        parts << etat;
        break;
    case 4:
        parts << zlecenie;
        break;
    case 5:
        parts << notArchived << etat;
        break;
    case 6:
        parts << notArchived << zlecenie;
        break;
    case 7:
        parts << archived << etat;
        break;
    case 8:
        parts << archived << zlecenie;
        break;
    default:
        break;
    }
    return parts.join(QStringLiteral(" and "));
}

// The working month, narrowed to the department unless that is 1: March 2003 in department 4 gives
// "(Rok = 2003) and (Miesiac = 3) and (Dzial = 4)".
QString TDM1::tblEtatyFilter() const
{
    return QStringLiteral("(Rok = %1) and (Miesiac = %2)").arg(A_Rok).arg(A_Miesiac)
        + departmentCondition();
}

// Uses the very condition of tblEtaty, so a change to that filter also changes which contracts are
// shown.
QString TDM1::tblZleceniaFilter() const
{
    return tblEtatyFilter();
}

// Limits by year only, so the lists of every month and department of the working year remain
// visible.
QString TDM1::tblListyFilter() const
{
    return QStringLiteral("Rok = %1").arg(A_Rok);
}

QString TDM1::tblUserFilter() const
{
    return QStringLiteral("ID = %1").arg(Key_Uzytkownik);
}

QString TDM1::tblWynagrodzeniaFilter() const
{
    // A period that makes no date lets every row through, as a test that
    // fails on the date does; so does a row without a date, which reads as
    // day 0.
    const QDate limit(A_Rok, A_Miesiac, 28);
    // The 28th exists in every month, so the date is invalid only when the year or month itself is
    // out of range. The comparison is strict: for March 2003, dates up to 27 March pass.
    if (!limit.isValid())
        return {};
    return QStringLiteral("(Data < %1) or (Data = null)").arg(dateLiteral(limit));
}

// Keeps the rows that begin on 1 January of the working year, at any time of that day. Both places
// of %1 receive the year, padded to four digits so that it has the form of a written date.
QString TDM1::tblKalenPersonWzorFilter() const
{
    return QStringLiteral("(TimeIn >= '%1-01-01 00:00:00.000') and (TimeIn <= '%1-01-01 "
                          "23:59:59.999')")
        .arg(A_Rok, 4, 10, QLatin1Char('0'));
}

// The filter value is one less than the type: 0, 1 and 2 select types 1, 2 and 3. Anything above 2
// shows all types.
QString TDM1::tblZasilkiFilter() const
{
    if (TypZasilkuFilter > 2)
        return {};
    return QStringLiteral("TypZasilku = %1").arg(TypZasilkuFilter + 1);
}

void TDM1::tblEtatyCalcFields(db::Dataset& DataSet)
{
    auto amount
        = [&](const char* name) { return DataSet.fieldByName(QLatin1String(name)).asCurrency(); };
    DataSet.fieldByName(QStringLiteral("SumaWyplaty_calc"))
        .setAsCurrency(amount("Wyplata") + amount("DodatDowyplaty1"));
    DataSet.fieldByName(QStringLiteral("SumaPrzelewow_calc"))
        .setAsCurrency(amount("PrzelewWyplaty") + amount("DodatPrzelew1"));
}

// Brings the report copies held by dtmSQL to the current firm's folder and its current rows, and
// opens those that are closed. `lists` adds the copy of the pay lists. Without dtmSQL there is
// nothing to do.
void TDM1::keepReportCopies(bool lists)
{
    if (!dtmSQL)
        return;
    std::vector<db::Dataset*> copies{dtmSQL->tblRepEtaty};
    if (lists)
        copies.push_back(dtmSQL->tblRepListy);
    for (db::Dataset* copy : copies) {
        // Compares normalised paths, so an open copy is not closed merely because the same folder
        // is written differently.
        if (sameFolder(copy->folder()) != sameFolder(FirmDbPath)) {
            copy->close();
            copy->setFolder(FirmDbPath);
        }
        // An open table shows rows written elsewhere only after a refresh,
        // and the copies must not show a deleted row.
        if (copy->isActive()) {
            copy->refresh();
            copy->first();
        } else {
            copy->open();
        }
    }
}

void TDM1::tblEtatyAfterOpen(db::Dataset&)
{
    keepReportCopies(true);
}

void TDM1::tblEtatyAfterDelete(db::Dataset&)
{
    keepReportCopies(true);
}

// Refreshing is frequent, as the periodic re-read of browsing datasets includes tblEtaty. It
// updates only tblRepEtaty; the copy of the lists follows on an open or a delete.
void TDM1::tblEtatyAfterRefresh(db::Dataset&)
{
    keepReportCopies(false);
}

void TDM1::srcBankDataChange(db::Field*)
{
    if (!tblBank1->isActive())
        return;
    emit bankCaptionChanged(QStringLiteral(" ") + fieldText(*tblBank1, QStringLiteral("Nazwa"))
        + QStringLiteral(" ") + fieldText(*tblBank1, QStringLiteral("Oddzial")));
}

void TDM1::srcPersonDataChange(db::Field* field)
{
    if (!tblPerson->isActive())
        return;
    // A calculation sets many fields of the card, none of them a name, and
    // often with no browser to show the caption.
    static const QStringList names{
        QStringLiteral("ImiePierwsze"), QStringLiteral("ImieDrugie"), QStringLiteral("Nazwisko")};
    // A change that names no field rebuilds the caption, and a change of one field does so only
    // for the three name parts. With no listener connected the text is not put together at all.
    if (isSignalConnected(QMetaMethod::fromSignal(&TDM1::personCaptionChanged))
        && (!field || names.contains(field->name(), Qt::CaseInsensitive)))
        emit personCaptionChanged(QStringLiteral(" ") + fieldText(*tblPerson, names[0])
            + QStringLiteral(" ") + fieldText(*tblPerson, names[1]) + QStringLiteral(" ")
            + fieldText(*tblPerson, names[2]));
    // Stands outside the caption test, so the other employee table follows even when nobody shows
    // the caption.
    FollowPerson();
}

// Moves the employee table of dmPrx_St to the Id current in tblPerson. tblPerson must be open, as
// its Id is read here; srcPersonDataChange makes sure of that before calling.
void TDM1::FollowPerson()
{
    if (!dmPrx_St || !dmPrx_St->tblPerson_br.isActive())
        return;
    dmPrx_St->tblPerson_br.locate(
        QStringLiteral("ID"), tblPerson->fieldByName(QStringLiteral("Id")).value());
}

void TDM1::srcZleceniaDataChange(db::Field*)
{
    if (!tblZlecenia->isActive())
        return;
    emit zleceniaCaptionChanged(
        QStringLiteral(" ") + fieldText(*tblZlecenia, QStringLiteral("ImieNazwisko")));
}

void TDM1::srcEtatyDataChange(db::Field*)
{
    if (!tblEtaty->isActive())
        return;
    emit etatyCaptionChanged(
        QStringLiteral(" ") + fieldText(*tblEtaty, QStringLiteral("ImieNazwisko")));
}

// The tables set up by followYear move with tblRokFirm through their master link. tblStale and
// tblStopyPod have no such link and are moved here by searching for the year. A closed one is
// passed over, as its turn may come before it has been opened.
void TDM1::srcRokFirmDataChange(db::Field*)
{
    if (!tblRokFirm->isActive())
        return;
    const QVariant rok = tblRokFirm->fieldByName(QStringLiteral("Rok")).value();
    for (db::Dataset* dataset : {tblStale, tblStopyPod}) {
        if (!dataset->isActive())
            continue;
        // Puts the table on a known row before the search, whose result is not checked.
        dataset->first();
        dataset->locate(QStringLiteral("Rok"), rok);
    }
}

// Reloads the rows under the current topic. For topic 7 the filter is "(WHO_PARENT =7) AND
// (IDPracownika = -11)". The table is closed first and opened last, so it is read only with the
// new filter in place.
void TDM1::srcKadryKryteriaDataChange(db::Field*)
{
    if (!tblRaportyTopic->isActive())
        return;
    const int parent = tblRaportyTopic->fieldByName(QStringLiteral("ID")).asInteger();
    tblRepElementy->close();
    tblRepElementy->setFilter(
        QStringLiteral("(WHO_PARENT =%1) AND (IDPracownika = -11)").arg(parent));
    tblRepElementy->setFiltered(true);
    tblRepElementy->open();
}

void TDM1::qryFUmowyBeforeOpen(db::Dataset& DataSet)
{
    DataSet.setFolder(FirmDbPath);
}

// Completes a document query just before it opens. The extra fields are built once and again
// whenever dtmSQL has changed. The write statements are made at every open from the columns the
// table has in the query's folder, so they match the firm being opened. A dataset that is not in
// documents_ is left alone.
void TDM1::prepareDocumentQuery(db::Dataset& query)
{
    auto doc = std::find_if(documents_.begin(), documents_.end(),
        [&](const DocumentQuery& d) { return d.query == &query; });
    if (doc == documents_.end())
        return;

    // The lookup fields point into dtmSQL, so another dtmSQL needs new ones. `built` is needed
    // besides `view`, because a first open without dtmSQL would otherwise look as if nothing had
    // changed.
    if (!doc->calculated.isEmpty() && (!doc->built || doc->view != dtmSQL)) {
        using db::FieldDef;
        using db::FieldType;
        // Drops the fields of the previous build, which would otherwise be added a second time.
        query.removeAddedFields();
        for (const QString& name : doc->calculated)
            query.addField(FieldDef::calculated(name, FieldType::String));
        query.addField(FieldDef::lookup(QStringLiteral("WYMIAR_PRACY"), FieldType::String,
            QStringLiteral("UMOWA_ID"), tblUmowy, QStringLiteral("IDKey"),
            QStringLiteral("WymiarPracy")));
        query.addField(FieldDef::lookup(QStringLiteral("UMOWA_DATA"), FieldType::Date,
            QStringLiteral("UMOWA_ID"), tblUmowy, QStringLiteral("IDKey"),
            QStringLiteral("DataZawarciaUmowy")));
        // Without dtmSQL the employee lookups are left out, and the calculated names come out
        // without those parts until it is there at a later open.
        if (dtmSQL) {
            for (const auto& [name, source] : doc->lookups) {
                const FieldType type = source == QLatin1String("DataUrodzenia") ? FieldType::Date
                                                                                : FieldType::String;
                query.addField(FieldDef::lookup(name, type, QStringLiteral("PRAC_ID"),
                    dtmSQL->tblPersonView, QStringLiteral("Id"), source));
            }
        }
        doc->built = true;
        doc->view = dtmSQL;
    }

    // Every column but the key, which the engine gives a new row.
    db::Session* session = query.session();
    const db::TableDef& def = session->describe(session->table(doc->table, query.folder()));
    QStringList set;
    QStringList names;
    QStringList values;
    for (const db::ColumnDef& column : def.columns()) {
        if (column.type == db::FieldType::AutoInc)
            continue;
        // A column DATA_WYSTAW yields "DATA_WYSTAW" = :DATA_WYSTAW here and the same name in both
        // lists of the insert, so the three lists stay in one order.
        set << QStringLiteral("  \"%1\" = :%1").arg(column.name);
        names << QStringLiteral("\"%1\"").arg(column.name);
        values << QStringLiteral(":%1").arg(column.name);
    }
    const QString table = QStringLiteral("\"%1\"").arg(doc->table);
    // The row is found by :OLD_ID, the key it was read with. The generated key is absent from the
    // set list, so saving never changes it.
    doc->update->modifySql = QStringList{QStringLiteral("update ") + table, QStringLiteral("set"),
        set.join(QStringLiteral(",\n")), QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
    doc->update->insertSql = QStringList{QStringLiteral("insert into ") + table,
        QStringLiteral("  (%1)").arg(names.join(QStringLiteral(", "))), QStringLiteral("values"),
        QStringLiteral("  (%1)").arg(values.join(QStringLiteral(", ")))};
    doc->update->deleteSql = QStringList{QStringLiteral("delete from ") + table,
        QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
}

// Puts together the texts of a certificate from columns that split one entry into numbered parts:
// "x" in PRACA_SZCZEG_1 and "y" in PRACA_SZCZEG_2 give "x, y". The targets must have been added by
// prepareDocumentQuery, because fieldByName is used for them.
void TDM1::qrySwiadPrCalcFields(db::Dataset& DataSet)
{
    auto set = [&](const char* name, const QString& text) {
        DataSet.fieldByName(QLatin1String(name)).setAsString(text);
    };
    set("IMIE_NAZW",
        fieldText(DataSet, QStringLiteral("PRAC_IMIE1")) + QStringLiteral(" ")
            + fieldText(DataSet, QStringLiteral("PRAC_IMIE2")) + QStringLiteral(" ")
            + fieldText(DataSet, QStringLiteral("PRAC_NAZWISKO")));
    set("IMIONA_RODZ",
        fieldText(DataSet, QStringLiteral("PRAC_IMIE_OJCA")) + QStringLiteral(", ")
            + fieldText(DataSet, QStringLiteral("PRAC_IMIE_MATKI")));
    set("SZCZEG",
        joinParts(DataSet, {QStringLiteral("PRACA_SZCZEG_1"), QStringLiteral("PRACA_SZCZEG_2")}));
    set("DODAT",
        joinParts(DataSet, {QStringLiteral("DODAT_WYKORZ_1"), QStringLiteral("DODAT_WYKORZ_2")}));
    set("NIESKL",
        joinParts(DataSet,
            {QStringLiteral("NIESKLADKOWE_1"), QStringLiteral("NIESKLADKOWE_2"),
                QStringLiteral("NIESKLADKOWE_3")}));
    set("UZUP",
        joinParts(DataSet,
            {QStringLiteral("INF_UZUP_1"), QStringLiteral("INF_UZUP_2"),
                QStringLiteral("INF_UZUP_3")}));
}

void TDM1::qryWypowCalcFields(db::Dataset& DataSet)
{
    auto set = [&](const char* name, const QString& text) {
        DataSet.fieldByName(QLatin1String(name)).setAsString(text);
    };
    set("IMIE_NAZW",
        fieldText(DataSet, QStringLiteral("PRAC_IMIE")) + QStringLiteral(" ")
            + fieldText(DataSet, QStringLiteral("PRAC_NAZWISKO")));
    set("PRZYCZ",
        joinParts(DataSet, {QStringLiteral("PRZYCZYNA_1"), QStringLiteral("PRZYCZYNA_2")}));
    set("NOWE",
        joinParts(DataSet, {QStringLiteral("NOWE_WARUNKI_1"), QStringLiteral("NOWE_WARUNKI_2")}));
    // The day after the notice runs out: 31 March gives 1 April. Without an end date the text
    // stays empty, so no date is counted from a null value.
    const db::Field& uplyw = DataSet.fieldByName(QStringLiteral("UPLYW_WYPOW"));
    set("WYPOW_NAST", uplyw.isNull() ? QString() : sys::formatDate(uplyw.asDate().addDays(1)));
}

void TDM1::qryRozwCalcFields(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("IMIE_NAZ"))
        .setAsString(fieldText(DataSet, QStringLiteral("PRAC_IMIE")) + QStringLiteral(" ")
            + fieldText(DataSet, QStringLiteral("PRAC_NAZWISKO")));
    DataSet.fieldByName(QStringLiteral("PRZYCZ"))
        .setAsString(joinParts(DataSet,
            {QStringLiteral("PRZYCZ_1"), QStringLiteral("PRZYCZ_2"), QStringLiteral("PRZYCZ_3")}));
}

// Only the value 1 reads "TAK"; null, 0 and every other number read "NIE".
QString TDM1::ZatwierdzonaText(const db::Field& Field)
{
    return !Field.isNull() && Field.asInteger() == 1 ? QStringLiteral("TAK")
                                                     : QStringLiteral("NIE");
}

// The range test keeps MonthNames from being read outside positions 1 to 12. A month such as 13
// shows as its number, and null as empty text.
QString TDM1::MiesiacText(const db::Field& Field)
{
    if (Field.isNull())
        return {};
    const int month = Field.asInteger();
    return month >= 1 && month <= 12 ? MonthNames[month] : QString::number(month);
}

// Null gives empty text and so stays distinct from code 0, which means a person not related. A
// code without a name here is shown as a bare number.
QString TDM1::KodPokrewText(const db::Field& Field)
{
    if (Field.isNull())
        return {};
    switch (Field.asInteger()) {
    case 0:
        return QStringLiteral("00 - obcy");
    case 1:
        return QStringLiteral("01 - małżonek");
    case 11:
        return QStringLiteral("11 - dziecko własne");
    case 21:
        return QStringLiteral("21 - wnuk");
    case 30:
        return QStringLiteral("30 - matka");
    case 31:
        return QStringLiteral("31 - ojciec");
    case 32:
        return QStringLiteral("32 - macocha");
    case 33:
        return QStringLiteral("33 - ojczym");
    case 40:
        return QStringLiteral("40 - babka");
    case 41:
        return QStringLiteral("41 - dziadek");
    case 50:
        return QStringLiteral("50 - osoby przysposab.");
    case 60:
        return QStringLiteral("60 - inni krewni");
    default:
        return QString::number(Field.asInteger());
    }
}

// ReopenFirmTables calls this 14 times: for eleven tables, for qryListy and for two more tables.
// That makes 98, and the method then sets 100 itself. With one more step the bar would pass 100,
// so adding a table means adjusting the 7.
void TDM1::StepProgress()
{
    progress_ += 7;
    emit progressChanged(progress_);
}

// The progress display ends and the flag is set before firmFolderFailed goes out, so whoever
// handles that signal already sees the failed state. FirmDbPath is the folder that was to be
// opened.
void TDM1::failReopen(const QString& reason)
{
    emit progressFinished();
    FirmOpenFailed = true;
    emit firmFolderFailed(FirmDbPath, reason);
}

// Moves the module to the firm in FirmDbPath, which the caller sets together with CurrentFirm. The
// dictionary tables stay open. Errors derived from sys::Error or std::exception do not leave the
// method but end in failReopen; the firm's tables not yet reached are then closed, and Key_Firma
// keeps its earlier value.
void TDM1::ReopenFirmTables()
{
    FirmOpenFailed = false;
    progress_ = 0;
    emit progressStarted(QStringLiteral("Postęp - Zmiana Firmy"));
    try {
        // Read before the reopening below gives tblEtaty its new folder; afterwards the folder to
        // detach could not be told.
        const QString oldFolder = tblEtaty->folder();
        // Every dataset listed must be closed before its folder can be detached, including the two
        // that belong to dtmSQL. qryFUmowy is closed too but not reopened here.
        std::vector<db::Dataset*> closing{tblRokFirm, tblDzial, tblPerson, tblZlecenia, tblEtaty,
            tblUmowy, tblUmowyPerson, tblPersonUmowy, tblKalendarzOpis, tblKalendarzPeroson,
            tblPersonKrewni, tblListy, qryListy, tblListyPotrDodat, tblKosztyByPerson, tblPityNag};
        if (dtmSQL) {
            closing.push_back(dtmSQL->qryEtaty);
            closing.push_back(dtmSQL->tblPersonView);
        }
        closing.push_back(qryFUmowy);
        for (db::Dataset* dataset : closing)
            dataset->close();
        // Lets waiting events run, such as the drawing of the progress display. The firm's tables
        // are closed at this point, so code reached from here must allow for inactive datasets.
        QCoreApplication::processEvents();

        // A session holds few folders at once: the firm left behind goes, and
        // with it whatever was still open on it.
        db::Session* session = tblEtaty->session();
        // When the same firm is opened again its folder stays attached, as it is needed at once.
        if (session && !oldFolder.isEmpty() && sameFolder(oldFolder) != sameFolder(FirmDbPath))
            session->detach(oldFolder);

        // The same order as in DM1Create, masters before their followers. Opening tblEtaty also
        // moves the report copies to the new folder through its afterOpen handler.
        for (db::Dataset* dataset :
            {tblRokFirm, tblDzial, tblPerson, tblZlecenia, tblEtaty, tblUmowy, tblUmowyPerson,
                tblPersonUmowy, tblKalendarzOpis, tblKalendarzPeroson, tblListy}) {
            openOn(dataset, FirmDbPath);
            StepProgress();
        }
        // The query only learns its folder and stays closed, yet it counts as a step of the
        // progress.
        qryListy->setFolder(FirmDbPath);
        StepProgress();
        for (db::Dataset* dataset : {tblKosztyByPerson, tblListyPotrDodat}) {
            openOn(dataset, FirmDbPath);
            StepProgress();
        }
        LoadListItemNames();
        openOn(tblPityNag, FirmDbPath);
        if (dtmSQL) {
            openOn(dtmSQL->qryEtaty, FirmDbPath);
            openOn(dtmSQL->tblPersonView, FirmDbPath);
        }

        progress_ = 100;
        emit progressChanged(progress_);
        emit progressFinished();
        // Set only when all tables have opened, so it never names a firm whose opening failed.
        Key_Firma = CurrentFirmNumber();
        if (DataModCount)
            DataModCount->Reprepare();
    } catch (const sys::Error& error) {
        failReopen(error.message());
    } catch (const std::exception& error) {
        failReopen(QString::fromUtf8(error.what()));
    }
}

TRounder::TRounder(std::initializer_list<db::FieldType> FieldTypes)
{
    // The parameter hides the member of the same name, which is therefore reached through `this`.
    for (db::FieldType type : FieldTypes)
        this->FieldTypes.insert(type);
}

// The rounder is itself the list of excluded names. Names add up over the calls, so a field
// excluded once stays excluded for this object.
void TRounder::AddExcluded(const QStringList& Names)
{
    append(Names);
}

// Compares whole names without regard to case, so "Kwota" also excludes KWOTA but not KwotaNetto.
bool TRounder::IsExcluded(const db::Field& Field) const
{
    return contains(Field.name(), Qt::CaseInsensitive);
}

// Rounds one field of the current row to two decimals and posts the row at once: 12.346 becomes
// 12.35. Each field is an edit and a post of its own, so the dataset's handlers for these run once
// per field.
void TRounder::RoundField(db::Field& Field)
{
    // Calculated and lookup fields hold nothing that could be saved, and a null must stay null
    // instead of turning into 0.
    if (!FieldTypes.contains(Field.type()) || Field.kind() != db::FieldKind::Data || Field.isNull())
        return;
    db::Dataset& dataset = Field.dataset();
    dataset.edit();
    Field.setAsCurrency(sys::Currency::fromLongDouble(RoundToDecimals(2, Field.asFloat())));
    dataset.post();
}

// Rounds every row that the dataset shows; rows hidden by its filter are not reached. The cursor
// ends on the first row, not on the one it started from, so a caller that needs its place must
// keep it.
void TRounder::RoundDataSet(db::Dataset& DataSet, const QStringList& ExcludedFieldNames)
{
    // Taken in before the test for an open dataset, so the names are remembered even when nothing
    // is rounded.
    AddExcluded(ExcludedFieldNames);
    if (!DataSet.isActive())
        return;
    DataSet.first();
    while (!DataSet.eof()) {
        for (int i = 0; i < DataSet.fieldCount(); ++i) {
            db::Field& field = DataSet.field(i);
            if (!IsExcluded(field))
                RoundField(field);
        }
        DataSet.next();
    }
    DataSet.first();
}
