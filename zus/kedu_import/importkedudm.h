#pragma once

#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"

#include <QObject>

namespace db {
class Session;
}

// The data module of the import of KEDU files: the interface tables that keep
// each import's history (the import, its files, the insured persons found and
// their addresses), the dictionaries of import types, document kinds and
// status codes, the employee register the transfer writes into and the
// working-time norms. The import wizard works only through it.
//
// The Tag rule of this module: 10 is the current firm's folder (FirmDbPath),
// 20 the dictionary folder (DictionaryDbPath). Every dataset belongs to the
// session "YD", which must exist.
class TImportKEDUDm : public QObject {
public:
    // DataModuleCreate: the dictionaries are seeded where empty, then every
    // table is given its folder and opened. Throws the database layer's error
    // for a missing session, folder or table.
    explicit TImportKEDUDm(QObject* owner = nullptr);
    // DataModuleDestroy: closes every table; clears ImportKEDUDm when it points here.
    ~TImportKEDUDm() override;

    db::Session& session() const { return *session_; }

    db::TableDataset tblKEDUImports{QStringLiteral("tblKEDUImports")};
    db::DataSource dsImports{&tblKEDUImports};
    db::TableDataset tblKEDUImports_List{QStringLiteral("tblKEDUImports_List")};
    db::DataSource dsImportList{&tblKEDUImports_List};
    // The files of the current import; PATH and FILE are calculated.
    db::TableDataset tblKEDUImportFiles{QStringLiteral("tblKEDUImportFiles")};
    db::DataSource dsFiles{&tblKEDUImportFiles};
    // The persons of the current import: the wizard's browse cursor and the
    // analysis cursor, both by LINIA_ID.
    db::TableDataset tblKEDUImportEmplys{QStringLiteral("tblKEDUImportEmplys")};
    db::DataSource dsEmplys{&tblKEDUImportEmplys};
    db::TableDataset tblKEDUImportEmplys_Analisis{QStringLiteral("tblKEDUImportEmplys_Analisis")};
    // The addresses of the current person of the browse cursor.
    db::TableDataset tblKEDYImportEmplysAddresses{QStringLiteral("tblKEDYImportEmplysAddresses")};
    db::DataSource dsAddresses{&tblKEDYImportEmplysAddresses};

    db::TableDataset tblDKeduImports{QStringLiteral("tblDKeduImports")};
    db::DataSource dsDKeduImports{&tblDKeduImports};
    db::TableDataset tblDKEDUImportDocs{QStringLiteral("tblDKEDUImportDocs")};
    db::TableDataset tblKEDUImportStats{QStringLiteral("tblKEDUImportStats")};
    db::TableDataset tblEDUDFilesStats{QStringLiteral("tblEDUDFilesStats")};
    db::TableDataset tblDAddressesTypes{QStringLiteral("tblDAddressesTypes")};

    db::TableDataset tblQuvoEmplys{QStringLiteral("tblQuvoEmplys")};
    db::TableDataset dtblDefWymEtatow{QStringLiteral("dtblDefWymEtatow")};

    void tblKEDUImportFilesCalcFields(db::Dataset& DataSet);
    QString tblKEDUImportsIMPORT_STATUSGetText(const db::Field& Sender) const;
    QString tblKEDUImportFilesFILE_STATS_IDGetText(const db::Field& Sender) const;
    void tblKEDUImportEmplys_AnalisisBeforePost(db::Dataset& DataSet);
    static bool tblKEDUImportEmplysFilterRecord(db::Dataset& DataSet);

private:
    QString folderForTag(int tag) const;
    std::vector<db::TableDataset*> tables();

    db::Session* session_;
};

extern TImportKEDUDm* ImportKEDUDm;

// The delivered rows of the import's dictionaries (import type 1, the document
// kinds with their transformations "%BIN%/KEDU2ZUA.xsl" and so on, the stage
// and file-state descriptions, the address kinds), written into every
// dictionary of firmFolder that has no row yet; one transaction.
void SeedKeduImportDictionaries(db::Session& session, const QString& firmFolder);
