#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "data/dm_proc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"

// The data module behind the small registers and documents: dictionaries,
// declaration headers, ZUS documents, employment documents, civil-law
// contracts of the month, employees, the HR category tree and absences. For
// every TBrowseKind it holds a browse dataset (the register browser's grid) and
// an edit dataset (the editors') and chooses between them at every request;
// editors reach it through the DmPrc... facade (data/dmprc.h).
//
// All datasets belong to the database session "YD", which must exist when the
// module is created. One instance lives in dmPrx_St; the main window destroys
// and re-creates it after a change of firm, so a new instance starts on the
// firm folder of that moment, with no pair chosen and PreparedKind bkUnKnow.
//
// The Tag rule: a dataset with Tag 10 lives in the dictionary folder
// (DictionaryDbPath), Tag 20 in the current firm's folder (FirmDbPath), and its
// folder is set from the Tag just before it opens (OpenByTag) and re-checked
// after every preparation (SetDatabaseNames). Datasets with Tag 0 are pointed
// explicitly where they are used.
//
// Errors of the datasets reach the caller, except where a routine says it
// ignores them.
class TdmPrx_St {
public:
    // Creates the components and points the declaration queries at FirmDbPath.
    // Throws db::DatabaseError when the session "YD" does not exist.
    TdmPrx_St();
    // Closes the declaration queries; clears dmPrx_St when it points here.
    ~TdmPrx_St();
    TdmPrx_St(const TdmPrx_St&) = delete;
    TdmPrx_St& operator=(const TdmPrx_St&) = delete;

    // Write statements of the cached-update and live queries over notices,
    // terminations, certificates (before and from 2003) and relatives; each
    // modifies and deletes "where ID = :OLD_ID". Declared before the queries,
    // which keep pointers to them.
    db::UpdateSql usWypow, usRozw, usSwiadP, usKrewni, usSwiadectwo;

    // Dictionaries (Tag 10).
    db::TableDataset tblBank_br, tblBank_ed; // d0001, kinds 2 and 4
    db::TableDataset tblUrzedySk_br, tblUrzedySk_ed; // d0015, kinds 1 and 5
    db::TableDataset tblKosztyUsk_br, tblKosztyUsk_ed; // D0006, kind 6; browse: Rok = A_Rok
    // d0014, kind 3 and the PIT-40 matrix; the browse goes to the working year when it opens.
    db::TableDataset tblStopyPodat_br, tblStopyPodat_ed;
    db::TableDataset tblKalWzoryNazwy_br, tblKalWzoryNazwy_ed; // D0004, kind 7
    db::TableDataset tblSkladkiZUS_br, tblSkladkiZUS_ed; // d0012, kind 18; browse: Rok = A_Rok
    db::TableDataset tblWymiarCzasuPracy_br, tblWymiarCzasuPracy_ed; // d0018, kind 24
    db::TableDataset tblNieobecnosci_br, tblNieobecnosci_ed; // d0009, kind 30
    db::TableDataset tblStale_br; // d0013, matrix of kind 25

    // Declarations (Tag 20): headers filtered by year and type, value rows of one header.
    db::TableDataset tblPitNaglowek_br, tblPitNaglowek_ed; // f0027, kinds 8 to 14
    db::TableDataset tblPitWartosc_ed, tblPitWartosc_br; // f0028

    // ZUS documents (Tag 20). The browses show documents only ("WhoParent =
    // null"); the others are filtered by their users, the ZUS document editors.
    db::TableDataset tblFZgloszeniePl_br, tblFZgloszeniePl_Ed; // f0021, kind 15
    db::TableDataset tblFZgloszeniePl_Sub_Br, tblFZgloszeniePl_Sub_Ed;
    db::TableDataset tblFZgloszenieUb_br, tblFZgloszenieUb_ed; // f0020, kind 16
    db::TableDataset tblFZgloszenieUb_Sub_br, tblFZgloszenieUb_sub_ed;
    db::TableDataset tblFRozliczUb_br, tblFRozliczUb_ed; // F0022, kind 17
    db::TableDataset tblFRozliczUb_Sub_br, tblFRozliczUb_Sub_ed;

    // Employment documents (Tag 20).
    db::TableDataset tblUmowy_br, tblUmowy_ed; // f0009, kind 19
    db::QueryDataset qryWypow_br; // F0017 notices, cached updates; kind 20
    db::QueryDataset qryRozw_br; // F0016 terminations, cached updates; kind 21
    // F0015 certificates before 2003, cached updates; kind 22. Carries the
    // employee's names (PRAC_IMIE1, PRAC_IMIE2, PRAC_NAZWISKO, PRAC_IMIE_OJCA,
    // PRAC_IMIE_MATKI) and the composed texts IMIE_NAZW, IMIONA_RODZ, SZCZEG,
    // DODAT, NIESKL, UZUP and URL_BEZPL.
    db::QueryDataset qrySwiadPr_br;
    db::QueryDataset qrySwiadectwo; // FSwiad certificates from 2003, live; kind 22
    db::QueryDataset qryKrewni_br; // F0014 relatives of employee :Krewni, cached updates

    // Civil-law contracts (Tag 20).
    db::QueryDataset qryZlecenia_br; // contracts of month :aMiesiac and year :aRok, kind 25
    db::TableDataset tblZlecenia_ed; // FZlec, kind 25 edit
    db::TableDataset tblZlecenia_br; // FZlec, read-only
    db::TableDataset tblRepZlecenia_br; // FZlec, kind 34

    // Employees, HR categories, absences (Tag 20).
    db::TableDataset tblPerson_br, tblPerson_ed; // F0003, kind 27
    db::TableDataset tblKadryKryteria_br, tblKadryKryteria_ed; // F0019, kinds 28 and 29
    db::TableDataset tblNieob_br; // F0011, kind 31 (both roles)

    // Printout copies and auxiliary tables (Tag 20).
    db::TableDataset tblRepSwiadectwo_br; // F0015 before 2003, FSwiad from 2003; kind 36
    db::TableDataset tblRepWypowiedzenie_br, tblRepRozwiazanie_br; // F0017, F0016; kinds 37, 38
    db::TableDataset tblRepPerson_br, tblRepUmowy_br, tblRepEtaty_br; // F0003, f0009, f0001
    db::TableDataset tblRok_br, tblRok_ed; // f0008
    db::TableDataset tblDzial_br, tblDzial_ed; // F0004
    db::TableDataset tblRachunki_ed, qryRachunki_br, qryRepRachunki2_br; // FRach_YD (tables)
    db::TableDataset tblPersonRep; // f0003
    // Sources of the employee's names and the contract's working time that
    // the employment-document queries look up (F0003, f0009); re-read each
    // time one of those queries opens.
    db::TableDataset tblPersonNames_lk, tblUmowy_lk;

    // Queries whose SQL the matrix builds for the kind (Tag 20), and the free
    // query of the HR register (no Tag).
    db::QueryDataset qryEtaty, qryZlec, qryRach, qryPerson;
    db::QueryDataset qryTest;
    // Payroll rows of the lists issued in [:aDataMin, :aDataMax) for employee
    // :aPracownik (no Tag).
    db::QueryDataset qryRepPerson;
    // Elements and values of the current HR category (F0019, no Tag).
    db::TableDataset tblElementy_br, tblWartosci_br;

    // E-declarations (Tag 20, pointed at the firm folder at creation).
    db::QueryDataset qryDeklaracjaPoz, qryDeklaracjaNaglUpdate;

    // The pair chosen for PreparedKind; nullptr until a kind chose one.
    db::Dataset* BrowseSrc = nullptr;
    db::Dataset* EditSrc = nullptr;
    TBrowseKind PreparedKind = bkUnKnow;

    // Chooses BrowseSrc and EditSrc for BrowseKind. Most kinds close their
    // browse dataset and (re)build its filter or SQL only when BrowseKind
    // differs from PreparedKind, so asking again for the same kind reuses the
    // open datasets; kinds 0, 23, 26, 32, 33, 35 and 39 keep the previous pair.
    // Ends with SetDatabaseNames.
    void PrepareBrowseKind();
    // Forgets the prepared kind, so that the next request re-selects and
    // re-filters (after a change of the working year).
    void ResetPreparedKind();
    // Re-points BrowseSrc and EditSrc by their Tags, closing one whose folder
    // differs from the folder its Tag selects.
    void SetDatabaseNames();

    // Prepare and return the dataset (nullptr when the kind never had one).
    db::Dataset* GetBrowseSrc();
    db::Dataset* GetEditSrc();
    // Prepare and open the browse dataset by its Tag unless it is open.
    void OpenBrowse();
    // Prepare, open the edit dataset by its Tag and append a record.
    void Append();
    // Prepare, find in the edit dataset the record whose key column
    // (BrowseKindEditKey) equals the current browse record's, and edit it.
    // When no record matches, throws db::DatabaseError and leaves the edit
    // dataset out of edit state: editing whichever record happened to be
    // current would save the editor's values over another document.
    void Edit();
    // Without preparing: deletes the edit record matching the current browse
    // record (key BrowseKindDeleteKey) and refreshes the browse (DeleteByKey).
    void Delete();
    void Post(); // posts the edit dataset when there is one
    void Cancel(); // cancels it when there is one; swallows every error
    void CloseEdit(); // closes the edit dataset when there is one
    void CloseAll(); // closes the edit, then the browse dataset, each when there is one
    // State and pending changes of the edit dataset; throws db::DatabaseError
    // when the kind has none.
    db::DatasetState GetState();
    bool IsModified();

    // Detail rows (ZUS sub-rows, declaration values).
    void AppendDataSet(db::Dataset* dataSet); // OpenByTag, append
    void PostDataSet(db::Dataset* dataSet); // post when not nullptr
    // Prepares; for kinds 7 and 15 to 17 finds in Detail the row whose ID_KEY
    // equals Master's and edits it, throwing db::DatabaseError (no edit) when
    // there is none; for every other kind moves the edit dataset to the
    // current browse record by "ID" (the caller has positioned Detail itself)
    // and edits Detail.
    void EditDataSet(db::Dataset* master, db::Dataset* detail);

    // Opens a closed dataset with its folder set by its Tag (other Tags keep
    // the folder); an open dataset is left untouched.
    void OpenByTag(db::Dataset* dataSet);
    // Opens Target by its Tag and moves it to the row whose KeyField equals
    // Source's KeyField read as an integer; whether one was found.
    bool LocateByKey(db::Dataset* source, db::Dataset* target, const QString& keyField);
    // Deletes the Edit row matching the current Browse row. Nothing happens
    // when there is none. For kinds 19 to 22 the cached updates are applied
    // (errors ignored; not for certificates from 2003, which are written at
    // once) and Browse is reopened. Then Edit is closed, Browse opened if it
    // is not (errors ignored) and refreshed.
    void DeleteByKey(db::Dataset* browse, db::Dataset* edit, const QString& keyField);

    // Prepares, then points the DataSetMatrix slots of BrowseKind at their
    // datasets. Tables and the employee queries get their folder only while
    // closed (an open one keeps its rows); the shared queries qryEtaty,
    // qryZlec, qryRach and qryPerson are closed and given the kind's SQL, so a
    // caller must ask under its own kind before it opens them. Kinds without a
    // matrix leave every slot as it was.
    void GetDataSetMatrix();

    // Opens the value rows (f0028) of declaration header IdParent into
    // qryDeklaracjaPoz, ordered by ID_Pola: the e-declaration builder pairs
    // them by position with the form's field list.
    void OpenDeklaracjaPoz(int idParent);
    // Writes the sending data of header Id: date-time of sending (an invalid
    // QDateTime writes null), sender and reference number.
    void SetEDeklaracjaWysylka(
        int id, const QString& wysylajacy, const QString& refId, const QDateTime& data);
    // Writes the e-declaration state text, status code (nullopt writes null)
    // and status description of header Id.
    void SetEDeklaracjaStatus(
        int id, std::optional<int> status, const QString& opis, const QString& stan);
    // Marks header Id not sent ("niewysłana") and drops its sending data.
    void ResetEDeklaracjaStatus(int id);

private:
    QString folderForTag(int tag) const;
    db::Dataset* pointIfClosed(db::Dataset& dataSet);
    db::Dataset* repoint(db::Dataset& dataSet);
    db::Dataset* rebuild(db::QueryDataset& query, const QStringList& sql);
    int currentCategoryId();
    void executeHeaderUpdate(const QString& sql, const QVariantMap& values);
};

// The single instance; nullptr while none exists.
extern TdmPrx_St* dmPrx_St;

// The declaration type (TPitTyp, the Typ column of f0027) whose headers a
// declaration kind (8 to 14) lists; 0 for every other kind.
int PitTypOfBrowseKind(TBrowseKind kind);

// Display texts of the ZUS document codes ("TypDeklaracji"): insured-person
// registrations 1 to 6, payer registrations and settlement reports 11 to 30;
// any other code gives an empty text.
QString ZusInsuredDocumentText(int code);
QString ZusPayerDocumentText(int code);
