/*
 * Holds one descriptor per PDF document of a declaration, the main form at index 0 and attachment
 * i at index i + 1, and passes the work on them to the preview. BuildDocuments has to run first,
 * because it makes the descriptors that loading, formatting, showing and printing walk through.
 * The descriptors only point at the data sources that the attachment list owns, so that list must
 * live as long as they are in use.
 */
#include "declarations/pdfkit/qvmenedzerpdfowdeklaracji.h"

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

// Members are destroyed in reverse order, so a single item also drops its source before the
// dataset.
struct TQvDaneZalacznikowDeklaracji::Item {
    std::unique_ptr<db::Dataset> dataset;
    std::unique_ptr<db::DataSource> source;
};

TQvDaneZalacznikowDeklaracji::TQvDaneZalacznikowDeklaracji(const TQvTabelaZalacznikow& Table_)
    : Table(Table_)
{
}

TQvDaneZalacznikowDeklaracji::~TQvDaneZalacznikowDeklaracji()
{
    Clear();
}

// The returned pointer survives later calls, since growing the vector moves only the pointers to
// the items; Clear ends its life.
db::DataSource* TQvDaneZalacznikowDeklaracji::Add(std::unique_ptr<db::Dataset> DataSet)
{
    auto item = std::make_unique<Item>();
    item->dataset = std::move(DataSet);
    item->source = std::make_unique<db::DataSource>(item->dataset.get());
    items_.push_back(std::move(item));
    return items_.back()->source.get();
}

db::DataSource* TQvDaneZalacznikowDeklaracji::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? items_[size_t(Index)]->source.get() : nullptr;
}

void TQvDaneZalacznikowDeklaracji::Clear()
{
    // The source goes before the dataset it is linked to.
    for (auto& item : items_)
        item->source.reset();
    items_.clear();
}

TQvMenedzerPdfowDeklaracji::TQvMenedzerPdfowDeklaracji(TDeklaracjaPdfKind Kind_)
    : Kind(Kind_)
    , Preview(std::make_unique<TQvDeclararationPreview>())
{
}

TQvMenedzerPdfowDeklaracji::~TQvMenedzerPdfowDeklaracji()
{
    // By declaration order Documents would be destroyed first; the explicit reset ends the preview
    // while the descriptors it was given still exist.
    Preview.reset();
    Documents.clear();
}

void TQvMenedzerPdfowDeklaracji::BuildDocuments(db::DataSource* Source,
    const TQvDaneZalacznikowDeklaracji& Attachments, const QString& FieldPrefix)
{
    Documents.clear();
    // The bound is inclusive to make room for the main form: two attachments give three
    // descriptors, none gives one, so front() below is valid.
    for (int i = 0; i <= Attachments.Count(); ++i)
        Documents.push_back(std::make_unique<TQvPdfDeklaracji>());
    SetMainDocument(*Documents.front(), Source, FieldPrefix);
    SetAttachmentDocuments(Attachments);
}

void TQvMenedzerPdfowDeklaracji::SetMainDocument(
    TQvPdfDeklaracji& Descriptor, db::DataSource* Source, const QString& FieldPrefix) const
{
    Descriptor.Kind = Kind;
    Descriptor.Source = Source;
    Descriptor.FieldPrefix = FieldPrefix;
}

void TQvMenedzerPdfowDeklaracji::SetAttachmentDocuments(
    const TQvDaneZalacznikowDeklaracji& Attachments)
{
    // The second test matters when this is called without BuildDocuments: attachments that have no
    // descriptor are left out.
    for (int i = 0; i < Attachments.Count() && size_t(i + 1) < Documents.size(); ++i) {
        db::DataSource* source = Attachments.GetItem(i);
        db::Dataset* data = source->dataset();
        TQvPdfDeklaracji& descriptor = *Documents[size_t(i + 1)];
        // A symbol and version that match no row give kind 0. FieldPrefix is not set here, so form
        // field names serve unchanged as record field names.
        descriptor.Kind
            = FindPdfKind(data->fieldByName(QStringLiteral("NAZWA_ZALACZNIKA")).asString(),
                data->fieldByName(QStringLiteral("WERSJA_ZALACZNIKA")).asInteger());
        descriptor.Source = source;
    }
}

bool TQvMenedzerPdfowDeklaracji::LoadDocuments()
{
    bool result = true;
    for (size_t i = 0; i < Documents.size() && result; ++i) {
        TQvPdfDeklaracji& descriptor = *Documents[i];
        // Loaded documents are skipped, so a call after a failure resumes at the one that failed.
        if (descriptor.DocumentId != 0)
            continue;
        result = i == 0 ? Preview->LoadMainDocument(descriptor.Kind, descriptor.DocumentId)
                        : Preview->LoadDocument(descriptor.Kind, descriptor.DocumentId);
    }
    return result;
}

void TQvMenedzerPdfowDeklaracji::ApplyDisplayFormats()
{
    for (auto& descriptor : Documents)
        Preview->ApplyDisplayFormats(*descriptor);
}

void TQvMenedzerPdfowDeklaracji::CollectFieldFlags()
{
    for (auto& descriptor : Documents)
        Preview->CollectFieldFlags(*descriptor);
}

void TQvMenedzerPdfowDeklaracji::SetOnFieldValueChanged(
    TQvDeclararationPreview::FieldValueChangedEvent Handler)
{
    Preview->SetOnFieldValueChanged(std::move(Handler));
}

void TQvMenedzerPdfowDeklaracji::SetOnCheckBoxClick(
    TQvDeclararationPreview::CheckBoxClickEvent Handler)
{
    Preview->SetOnCheckBoxClick(std::move(Handler));
}

void TQvMenedzerPdfowDeklaracji::ShowDocuments(QTabWidget& PageControl)
{
    Preview->ShowDocuments(PageControl, descriptors());
}

void TQvMenedzerPdfowDeklaracji::PrintDocuments(int Mode)
{
    Preview->PrintDocuments(descriptors(), Mode);
}

std::vector<TQvPdfDeklaracji*> TQvMenedzerPdfowDeklaracji::descriptors() const
{
    std::vector<TQvPdfDeklaracji*> list;
    for (const auto& descriptor : Documents)
        list.push_back(descriptor.get());
    return list;
}
