#pragma once

#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

// The table catalogue: the long-lived datasets over the shared dictionary
// tables, the current firm's tables and the administration firm table, with
// their record filters, calculated fields and display texts. One instance,
// DM1, lives from the start-up to the end of the program.
//
// Folders are assigned here explicitly, never by the Tag rule: dictionary
// tables on DictionaryDbPath, firm tables on FirmDbPath, tblFirm2 on
// AdminDataPath. Every dataset belongs to the session "YD", tblFirm2 to "YA";
// both sessions must exist when the module is constructed.
//
// Record filters that depend on the working period (A_Rok, A_Miesiac,
// A_Dzial), on PersonFilterMode, Key_Uzytkownik or TypZasilkuFilter are filter
// texts, rebuilt from those globals whenever their dataset opens or is
// refreshed, so that the database evaluates them: a change of the globals
// takes effect at the next refresh of the dataset concerned. The tblXxxFilter
// functions give the text for the current globals.
class TDM1 : public QObject {
    Q_OBJECT

public:
    // Builds the datasets with their tables, indexes, masters, fields and
    // handlers; opens nothing. The start-up then runs DM1Create. Throws
    // db::DatabaseError when the session "YD" or "YA" does not exist.
    explicit TDM1(QObject* owner = nullptr);
    // DM1Destroy, then closes every dataset. Clears DM1 when it points here.
    ~TDM1() override;

    // Dictionary folder.
    db::TableDataset* tblZus;
    db::TableDataset* tblUs1;
    db::TableDataset* tblBank1;
    db::TableDataset* tblSkladkiZUS;
    db::TableDataset* tblKosztyUzysku;
    db::TableDataset* tblStale;
    db::TableDataset* tblUser;
    db::TableDataset* tblStopyPod;
    db::TableDataset* tblNieobecnosci;
    db::TableDataset* tblKalenPersonWzor;
    db::TableDataset* tblKalendarzWzory;
    db::TableDataset* tblWynagrodzenia;
    db::TableDataset* tblWynagrodzenia2;
    db::TableDataset* tblWymiarPracy;
    db::TableDataset* tblZasilki;
    db::TableDataset* tblWalorcjaPodstZChorobowego;
    db::TableDataset* tblPodstawyZUS;
    // Administration folder, session "YA".
    db::TableDataset* tblFirm2;
    // Firm folder.
    db::TableDataset* tblDzial;
    db::TableDataset* tblPerson;
    db::TableDataset* tblZlecenia;
    db::TableDataset* tblEtaty;
    db::TableDataset* tblRokFirm;
    db::TableDataset* tblUmowy;
    db::TableDataset* tblPersonUmowy;
    db::TableDataset* tblUmowyPerson;
    db::TableDataset* tblKalendarzOpis;
    db::TableDataset* tblKalendarzPeroson;
    db::TableDataset* tblListy;
    db::TableDataset* tblListyPotrDodat;
    db::TableDataset* tblPityNag;
    db::TableDataset* tblKosztyByPerson;
    db::TableDataset* tblPersonWypow;
    db::TableDataset* tblPersonRozw;
    db::TableDataset* tblPersonSwiad;
    db::TableDataset* tblPersonKrewni;
    db::TableDataset* tblPersonSwiad2003;
    db::TableDataset* tblRaportyTopic;
    db::TableDataset* tblRepElementy;
    // Queries; only the firm folder is set here, their users open them.
    db::QueryDataset* qryListy;
    db::QueryDataset* qrySwiadPr;
    db::QueryDataset* qryWypow;
    db::QueryDataset* qryRozw;
    db::QueryDataset* qryKrewni;
    db::QueryDataset* qryFUmowy;
    db::QueryDataset* rqrZestUmow;
    db::QueryDataset* qryTest;
    // Write statements of the cached-update queries.
    db::UpdateSql usSwiadP;
    db::UpdateSql usWypow;
    db::UpdateSql usRozw;
    db::UpdateSql usKrewni;

    db::DataSource* srcBank;
    db::DataSource* srcPerson;
    db::DataSource* srcZlecenia;
    db::DataSource* srcEtaty;
    db::DataSource* srcRokFirm;
    db::DataSource* srcUmowy;
    db::DataSource* srcKadryKryteria;
    db::DataSource* dsDzial;
    // The visible absence reasons, the reason list of the absence editors.
    db::DataSource* srcNieobecnosci;

    // Which employees tblPerson lets through (within the department test):
    // 1 not archived, 2 archived, 3 with an employment contract, 4 with a
    // civil-law contract, 5 = 1 and 3, 6 = 1 and 4, 7 = 2 and 3, 8 = 2 and 4,
    // 0 and any other value all. DM1Create sets 1.
    int PersonFilterMode = 1;
    // The employee and the range of FilterPersonCalendar.
    int CalendarPersonId = 0;
    QDateTime CalendarFrom;
    QDateTime CalendarTo;

    // Opens the catalogue for CurrentFirm: sets FirmOpenFailed first, sets
    // FirmDbPath from the firm's number, opens the tables in their fixed
    // order, seeds an empty tax scale for the working years 1999-2001, loads
    // the list-item names, and clears FirmOpenFailed at the end. Errors of the
    // database layer propagate and leave FirmOpenFailed set; so does a folder
    // without its database, which is never created empty in its place.
    void DM1Create();
    // Closes qryTest.
    void DM1Destroy();

    // Fills DeductionNames and AdditionNames from f0013: item N gets
    // "EDITName" of the row ('P' or 'D', N); an item without a row gets an
    // empty name. An error ends the load silently, keeping the names stored.
    void LoadListItemNames();
    // Sets the text filter of tblKalendarzPeroson to CalendarPersonId's days
    // with TimeIn on or after CalendarFrom's date and TimeOut on or before
    // CalendarTo's date (both dates at midnight); filtering is switched on by
    // the caller.
    void FilterPersonCalendar();
    // Appends and posts a tax-scale row of the working year: 19 % up to
    // Threshold1, 30 % up to Threshold2, 40 % up to 100 000 000 000.
    void AddTaxScale(double Threshold1, double Threshold2);
    // When tblStopyPod is empty, seeds the scale of the working year 1999
    // (29 624 / 59 248), 2000 (32 736 / 65 472) or 2001 (37 024 / 74 048);
    // other years get nothing. Then goes to the first row.
    void SeedTaxScale();
    // After the caller set FirmDbPath and CurrentFirm to the new firm: closes
    // the firm datasets (and those of dtmSQL), detaches the old firm folder
    // from the session, reopens them on FirmDbPath, reloads the list-item
    // names, sets Key_Firma and re-prepares DataModCount; the progress goes
    // out through progressStarted ("Postęp - Zmiana Firmy"), progressChanged
    // and progressFinished. Any error ends the progress, sets FirmOpenFailed
    // and emits firmFolderFailed; the datasets reopened before it stay open.
    void ReopenFirmTables();
    // Advances the change-of-firm progress by 7 (progressChanged).
    void StepProgress();
    // The change-of-firm progress in percent.
    int Progress() const { return progress_; }

    // The record filters as filter texts for the current globals; empty for
    // "every row".
    QString tblPersonFilter() const;
    QString tblEtatyFilter() const;
    QString tblZleceniaFilter() const;
    QString tblListyFilter() const;
    QString tblUserFilter() const;
    QString tblWynagrodzeniaFilter() const;
    QString tblKalenPersonWzorFilter() const;
    QString tblZasilkiFilter() const;

    // Handlers bound to the datasets and sources above.
    void tblEtatyCalcFields(db::Dataset& DataSet);
    void tblEtatyAfterOpen(db::Dataset& DataSet);
    void tblEtatyAfterDelete(db::Dataset& DataSet);
    void tblEtatyAfterRefresh(db::Dataset& DataSet);
    void srcBankDataChange(db::Field* Field);
    void srcPersonDataChange(db::Field* Field);
    void srcZleceniaDataChange(db::Field* Field);
    void srcEtatyDataChange(db::Field* Field);
    void srcRokFirmDataChange(db::Field* Field);
    void srcKadryKryteriaDataChange(db::Field* Field);
    void qryFUmowyBeforeOpen(db::Dataset& DataSet);
    void qrySwiadPrCalcFields(db::Dataset& DataSet);
    void qryWypowCalcFields(db::Dataset& DataSet);
    void qryRozwCalcFields(db::Dataset& DataSet);

    // Display texts.
    static QString ZatwierdzonaText(const db::Field& Field);
    static QString MiesiacText(const db::Field& Field);
    static QString KodPokrewText(const db::Field& Field);

signals:
    // The caption panels of the browsers that follow these tables' rows: the
    // register browser's bank, the employee browser, the civil-contract
    // browser (while its grid shows srcZlecenia) and the payroll-row browser.
    void bankCaptionChanged(const QString& text);
    void personCaptionChanged(const QString& text);
    void zleceniaCaptionChanged(const QString& text);
    void etatyCaptionChanged(const QString& text);
    // The change of firm: its progress window with a caption, the position in
    // percent, the end (also after a failure).
    void progressStarted(const QString& caption);
    void progressChanged(int percent);
    void progressFinished();
    // The firm tables could not be opened on `folder`; `reason` is the
    // error's text.
    void firmFolderFailed(const QString& folder, const QString& reason);

private:
    template <class T> T* make(const QString& name, const QString& table = {});
    db::DataSource* source(db::Dataset* dataset);
    // The filter text comes from `build` at every open and refresh.
    void bindFilter(db::Dataset* dataset, QString (TDM1::*build)() const);
    void keepReportCopies(bool lists);
    // Ends a failed change of firm: progress over, FirmOpenFailed, the signal.
    void failReopen(const QString& reason);
    // Keeps the register module's employee table on the employee of tblPerson.
    void FollowPerson();
    // Before a document query opens: its calculated and lookup fields (the
    // employee names come from dtmSQL's employee view once that exists) and
    // the write statements over its table's columns.
    void prepareDocumentQuery(db::Dataset& query);

    struct DocumentQuery {
        db::QueryDataset* query;
        db::UpdateSql* update;
        QString table;
        QStringList calculated;
        // Lookup field and the employee view's field it shows.
        QList<std::pair<QString, QString>> lookups;
        bool built = false;
        QPointer<QObject> view;
    };
    std::vector<DocumentQuery> documents_;
    std::vector<std::unique_ptr<db::Dataset>> datasets_;
    int progress_ = 0;
};

extern TDM1* DM1;

// Rounds the money fields of a memory dataset to 2 decimals. The strings of
// the list are the names of the fields to leave alone (compared without
// regard to case); FieldTypes are the field types it rounds.
class TRounder : public QStringList {
public:
    explicit TRounder(std::initializer_list<db::FieldType> FieldTypes);

    QSet<db::FieldType> FieldTypes;

    // Adds the names to the list; when the dataset is open, rounds every field
    // of every row whose name is not in the list, and ends on the first row.
    // A closed dataset is left alone.
    void RoundDataSet(db::Dataset& DataSet, const QStringList& ExcludedFieldNames = {});
    // A data field of one of FieldTypes that holds a value: edit, set its
    // amount to RoundToDecimals(2, value), post. Other fields are untouched;
    // a null stays null.
    void RoundField(db::Field& Field);
    bool IsExcluded(const db::Field& Field) const;
    void AddExcluded(const QStringList& Names);
};
