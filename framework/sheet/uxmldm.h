#pragma once

#include "common/qw/qzxmlvirtualdatasetadapter.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"

#include <QMap>

#include <memory>

class TPositions;

// The spreadsheet template as XML virtual datasets: the sheet, its
// positions (blocks of rows), each position's cells and merged areas, and
// each cell's font and four frames, every field an attribute of its row
// element. mtFields holds a flat copy of every cell of every position.
class TXmlDm {
public:
    TXmlDm();
    ~TXmlDm();
    TXmlDm(const TXmlDm&) = delete;
    TXmlDm& operator=(const TXmlDm&) = delete;

    TQwVirtualDataset VdstSheet{QStringLiteral("VdstSheet")};
    TQwVirtualDataset VdstPositions{QStringLiteral("VdstPositions")};
    TQwVirtualDataset VdstFields{QStringLiteral("VdstFields")};
    TQwVirtualDataset VdstMerges{QStringLiteral("VdstMerges")};
    TQwVirtualDataset VdstFontStyle{QStringLiteral("VdstFontStyle")};
    TQwVirtualDataset VdstTopFrame{QStringLiteral("VdstTopFrame")};
    TQwVirtualDataset VdstLeftFrame{QStringLiteral("VdstLeftFrame")};
    TQwVirtualDataset VdstRightFrame{QStringLiteral("VdstRightFrame")};
    TQwVirtualDataset VdstBottomFrame{QStringLiteral("VdstBottomFrame")};
    db::DataSource srcSheet{&VdstSheet};
    db::DataSource srcPositions{&VdstPositions};
    db::DataSource srcFields{&VdstFields};
    db::MemoryDataset mtFields{QStringLiteral("mtFields")};

    // Opens (or closes) every dataset, masters before their details.
    void SetAllActive(bool Active);
    // Raises "Plik %s nie istnieje" for a missing file and "Błąd odczytu
    // pliku %s" for one that does not read as a template.
    void LoadTemplate(const QString& FileName);
    void CollectFields();
    // mtFields filtered to the cells whose ExternalFieldName is Name
    // (case-sensitive), on the first of them.
    db::Dataset& SelectFields(const QString& Name);
    // The position tree of the first sheet; the caller owns it.
    std::unique_ptr<TPositions> GetPositions();

private:
    TQzXMLVirtualDataSetAdapter* adapter_;
    QwPtr<IQzVirtualDataSetAdapter> Adapter;
    // Keyed "<Tag>. <RootElementName>": as text the keys put masters first.
    QMap<QString, TQwVirtualDataset*> list_;
    bool active_ = false;
    QString fieldFilter_;
};
