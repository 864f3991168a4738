#pragma once

#include "framework/sheet/uxmldm.h"
#include "platform/db/memorydataset.h"
#include "platform/xlsx/sheet.h"

#include <QHash>

#include <memory>
#include <optional>

class TPosition;
class TfrmProgressAll;

// Lays memory datasets into one worksheet by the template UrlpExp.xml and
// saves it as an .xlsx workbook. Never shown: its user hands it the datasets
// in the four slots and calls its three operations in turn; one object
// serves several fills and saves.
class TSheet {
public:
    TSheet();
    ~TSheet();
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    TXmlDm XmlDm;
    xlsx::Sheet cxSpreadSheet1;
    QString TemplateFileName;
    bool TemplateLoaded = false;
    QString OutputFileName;
    // The row shift of the block being written.
    int RowOffset = 0;

    // The sheet's own empty datasets, in the slots until the user replaces them.
    db::MemoryDataset mtOsoby{QStringLiteral("mtOsoby")};
    db::MemoryDataset mtEtaty{QStringLiteral("mtEtaty")};
    db::MemoryDataset mtOkresy{QStringLiteral("mtOkresy")};
    db::MemoryDataset mtDodatkiDef{QStringLiteral("mtDodatkiDef")};
    // The datasets the template names "mtOsoby", "mtEtaty", "mtOkresy" and
    // "mtDodatkiDef"; the caller's, not owned.
    db::Dataset* DataOsoby = &mtOsoby;
    db::Dataset* DataEtaty = &mtEtaty;
    db::Dataset* DataOkresy = &mtOkresy;
    db::Dataset* DataDodatkiDef = &mtDodatkiDef;

    // Loads the template "Szablony/XML/UrlpExp.xml" of the program folder
    // (TemplateFileName when set before); raises as TXmlDm::LoadTemplate.
    void btnReadXmlPatternClick();
    // Fills the worksheet from the slots by the loaded template.
    void btnPrintClick();
    // Saves the workbook to OutputFileName; raises sys::Error when it cannot.
    void btnSaveClick();

    // Appends to Dest (opened when closed) one record with every field of
    // Dest that Source has by the same name, whatever its case.
    static void CopyRecord(db::Dataset* Source, db::Dataset* Dest);
    // The column's name in the worksheet, 1 = "A".
    static QString ColumnLetters(int N);

    void FillSheet();
    void FillPosition(TPosition& P);
    void FillRecord(TPosition& P, db::Dataset* D);
    db::Dataset* FindDataset(const QString& Name);
    void ApplyMerges(TPosition& P);
    void FillCells(db::Dataset* D);
    QString EvalSpecialField(const QString& Name);
    QString BuildLeaveFormula();

private:
    // One template cell as the fill writes it.
    struct TemplateCell {
        int column = 0;
        int row = 0;
        QString externalFieldName;
        QString value;
        QString ifEmptyValue;
        xlsx::Style style;
    };
    struct Block {
        std::vector<TemplateCell> cells;
        std::vector<xlsx::Merge> merges;
    };
    const Block* blockOf(const QString& Name);
    void prepareFormulaCells();
    // The payroll rows the period filter lets through for the current
    // period and employee, in their order.
    const std::vector<int>& periodRows();
    QString fieldText(const db::Field& field, bool& isNumber, double& number) const;

    // The template read into blocks for one fill, by position name.
    QHash<QString, std::shared_ptr<Block>> blocks_;
    const Block* current_ = nullptr;
    // Where the template's cells of each leave-basis item are, for "$Formula".
    QHash<QString, std::optional<std::pair<int, int>>> formulaCells_;
    // Payroll-row numbers by (employee, year, month).
    QHash<QString, std::vector<int>> periodIndex_;
    bool periodFilter_ = false;
    // Whether the record being written comes from an empty dataset.
    bool emptyDataset_ = false;
    TfrmProgressAll* progress_ = nullptr;
};

// Writes the default spreadsheet template "Szablony/XML/UrlpExp.xml" below
// the program folder `moduleBinFolder`, leaving a file already there as it
// is; true when it wrote one. Raises when the folder or file cannot be written.
bool InstallSheetTemplate(const QString& moduleBinFolder);
