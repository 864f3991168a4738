/*
 * Describes a spreadsheet template as nine linked virtual datasets over one XML document and loads
 * files into it. The constructor defines the columns, chains the datasets as masters and details
 * (sheet, positions, cells, styles) and opens them on a shared adapter. LoadTemplate swaps the
 * document while they are closed and then has CollectFields flatten the cells into mtFields, which
 * SelectFields searches by field name. These methods move the cursors of the shared datasets, so a
 * caller cannot rely on its place being kept across a call.
 */
#include "framework/sheet/uxmldm.h"

#include "framework/sheet/upositions.h"
#include "framework/sheet/xlstst.h"

#include <QDir>
#include <QFileInfo>

namespace {

using db::FieldType;

// Sets the element names and tag and appends the columns in list order. The tag also decides the
// opening order, since the constructor builds the keys of list_ from it.
void define(TQwVirtualDataset& dataset, const char* root, const char* element, int tag,
    std::initializer_list<std::tuple<const char*, FieldType, int>> fields)
{
    dataset.RootElementName = QLatin1String(root);
    dataset.ElementName = QLatin1String(element);
    dataset.setTag(tag);
    for (const auto& [name, type, size] : fields)
        dataset.addField(db::FieldDef::data(QLatin1String(name), type, size));
}

const std::initializer_list<std::tuple<const char*, FieldType, int>> FrameFields
    = {{"LineStyle", FieldType::Integer, 0}, {"LineColor", FieldType::Integer, 0}};

} // namespace

// Both members refer to one object: adapter_ reaches the calls of the concrete class, such as
// DataDoc, and Adapter is the interface handed to the datasets. adapter_ is declared first in the
// class and so is set before Adapter reads it.
TXmlDm::TXmlDm()
    : adapter_(new TQzXMLVirtualDataSetAdapter)
    , Adapter(static_cast<IQzVirtualDataSetAdapter*>(adapter_))
{
    adapter_->SetPreserveWhiteSpace(false);
    define(VdstSheet, "Sheet", "Elements", 1, {{"Name", FieldType::String, 300}});
    define(VdstPositions, "Positions", "Position", 20,
        {{"Name", FieldType::String, 30}, {"PositionOrder", FieldType::Integer, 0},
            {"PositionRow", FieldType::Integer, 0}, {"MasterPositionName", FieldType::String, 30},
            {"DataSetName", FieldType::String, 30}, {"Printable", FieldType::Boolean, 0},
            {"RowsShift", FieldType::Integer, 0}, {"ShiftRow", FieldType::Boolean, 0}});
    const std::initializer_list<std::tuple<const char*, FieldType, int>> fields
        = {{"Name", FieldType::String, 10}, {"ExternalFieldName", FieldType::String, 50},
            {"Column", FieldType::Integer, 0}, {"Row", FieldType::Integer, 0},
            {"Value", FieldType::String, 100}, {"BackgroundColor", FieldType::Integer, 0},
            {"ForegroundColor", FieldType::Integer, 0}, {"FillStyle", FieldType::Integer, 0},
            {"IsMerged", FieldType::Boolean, 0}, {"IsMain", FieldType::Boolean, 0},
            {"HorizontalAlign", FieldType::Integer, 0}, {"VerticalAlign", FieldType::Integer, 0},
            {"IfEmptyValue", FieldType::String, 100}, {"Format", FieldType::Integer, 0}};
    define(VdstFields, "Fields", "Field", 21, fields);
    define(VdstMerges, "Merges", "Merge", 21,
        {{"Left", FieldType::Integer, 0}, {"Top", FieldType::Integer, 0},
            {"Right", FieldType::Integer, 0}, {"Bottom", FieldType::Integer, 0}});
    define(VdstFontStyle, "CellFontStyle", "FontStyle", 3,
        {{"FontName", FieldType::String, 20}, {"FontSize", FieldType::Integer, 0},
            {"IsBold", FieldType::Boolean, 0}, {"IsItalic", FieldType::Boolean, 0},
            {"IsUnderline", FieldType::Boolean, 0}, {"FontColor", FieldType::Integer, 0}});
    define(VdstTopFrame, "TopCellFrame", "TopFrame", 4, FrameFields);
    define(VdstLeftFrame, "LeftCellFrame", "LeftFrame", 5, FrameFields);
    define(VdstRightFrame, "RightCellFrame", "RightFrame", 6, FrameFields);
    define(VdstBottomFrame, "BottomCellFrame", "BottomFrame", 7, FrameFields);
    VdstPositions.SetMasterSource(&srcSheet);
    VdstFields.SetMasterSource(&srcPositions);
    VdstMerges.SetMasterSource(&srcPositions);
    for (TQwVirtualDataset* d :
        {&VdstFontStyle, &VdstTopFrame, &VdstLeftFrame, &VdstRightFrame, &VdstBottomFrame})
        d->SetMasterSource(&srcFields);
    for (TQwVirtualDataset* d : {&VdstSheet, &VdstPositions, &VdstFields, &VdstMerges,
             &VdstFontStyle, &VdstTopFrame, &VdstLeftFrame, &VdstRightFrame, &VdstBottomFrame}) {
        // The map iterates in text order, which explains tags 20 and 21: "1. Sheet", "20.
        // Positions", "21. Fields", "21. Merges", "3. CellFontStyle". With tag 2 replaced by 4,
        // say, positions would open after the font that depends on them.
        list_.insert(QString::number(d->tag()) + QStringLiteral(". ") + d->RootElementName, d);
        d->SetStoreInAttributes(true);
        d->Adapter = Adapter;
    }
    // Takes the layout from VdstFields, so a cell attribute added there reaches mtFields without a
    // second list.
    for (int i = 0; i < VdstFields.fieldCount(); ++i) {
        const db::Field& field = VdstFields.field(i);
        mtFields.addField(db::FieldDef::data(field.name(), field.type(), field.size()));
    }
    // Reads fieldFilter_ at the time of filtering, so SelectFields can change the name without
    // installing a new handler.
    mtFields.onFilterRecord = [this](db::Dataset& d) {
        return d.fieldByName(QStringLiteral("ExternalFieldName")).asString() == fieldFilter_;
    };
    mtFields.open();
    SetAllActive(true);
}

TXmlDm::~TXmlDm()
{
    SetAllActive(false);
}

void TXmlDm::SetAllActive(bool Active)
{
    // Makes repeated calls harmless, so the error path below can ask for closing whatever stage
    // the load had reached.
    if (active_ == Active)
        return;
    for (TQwVirtualDataset* d : list_)
        d->setActive(Active);
    active_ = Active;
}

void TXmlDm::LoadTemplate(const QString& FileName)
{
    const QString shown = QDir::toNativeSeparators(FileName);
    // Checked outside the try block, so a missing file keeps its own message instead of the
    // general read error.
    if (!QFileInfo(FileName).isFile())
        throw sys::Error(QStringLiteral("Plik %1 nie istnieje").arg(shown));
    try {
        SetAllActive(false);
        Adapter->LoadFromFile(FileName);
        const xml::Node root = adapter_->DataDoc().documentElement();
        if (root.isNull() || root.name() != QLatin1String("Sheet"))
            throw sys::Error(shown);
        SetAllActive(true);
        CollectFields();
        // Every position and merge is read once here, so a value that is not
        // of its attribute's type is a damaged file now rather than mid-fill.
        for (VdstSheet.first(); !VdstSheet.eof(); VdstSheet.next()) {
            for (VdstPositions.first(); !VdstPositions.eof(); VdstPositions.next()) {
                for (VdstMerges.first(); !VdstMerges.eof(); VdstMerges.next()) { }
            }
        }
    } catch (const std::exception&) {
        // Leaves an empty document with the datasets open again, so a failed load also drops the
        // template held before.
        SetAllActive(false);
        adapter_->DataDoc().clear();
        SetAllActive(true);
        throw sys::Error(QStringLiteral("Błąd odczytu pliku %1").arg(shown));
    }
}

void TXmlDm::CollectFields()
{
    mtFields.setFiltered(false);
    if (mtFields.isActive())
        mtFields.close();
    // The copy is rebuilt from a reopened dataset because CopyRecord appends. Only the first sheet
    // is collected.
    mtFields.open();
    VdstSheet.first();
    if (VdstSheet.eof())
        return;
    for (VdstPositions.first(); !VdstPositions.eof(); VdstPositions.next()) {
        for (VdstFields.first(); !VdstFields.eof(); VdstFields.next()) {
            TSheet::CopyRecord(&VdstFields, &mtFields);
            // Nothing is copied from the font and frames. Moving to their first row reads them
            // while LoadTemplate can still report a failure as a read error.
            for (TQwVirtualDataset* d :
                {&VdstFontStyle, &VdstTopFrame, &VdstLeftFrame, &VdstRightFrame, &VdstBottomFrame})
                d->first();
        }
    }
}

db::Dataset& TXmlDm::SelectFields(const QString& Name)
{
    fieldFilter_ = Name;
    // Switching the filter off and on makes it run again for the new name. The result is the
    // shared mtFields, which stays filtered until the caller lifts the filter.
    mtFields.setFiltered(false);
    mtFields.setFiltered(true);
    mtFields.first();
    return mtFields;
}

std::unique_ptr<TPositions> TXmlDm::GetPositions()
{
    VdstSheet.first();
    VdstPositions.first();
    return std::make_unique<TPositions>(&VdstPositions);
}
