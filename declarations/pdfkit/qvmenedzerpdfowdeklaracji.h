#pragma once

#include "declarations/pdfkit/qvdeclararationpreview.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;

namespace db {
class Dataset;
class DataSource;
} // namespace db

// Where the attachment data of a declaration lie; nothing reads the texts, and
// every PDF-form editor gives three empty ones.
struct TQvTabelaZalacznikow {
    QString Tabela;
    QString Pole;
    QString Klucz;
};

// The attachments an editor hands to its PDF manager: one data source per
// attachment, whose dataset holds at least "NAZWA_ZALACZNIKA" (the form
// symbol) and "WERSJA_ZALACZNIKA" (its Wersja). The list owns each source
// and its dataset.
class TQvDaneZalacznikowDeklaracji {
public:
    explicit TQvDaneZalacznikowDeklaracji(const TQvTabelaZalacznikow& Table);
    ~TQvDaneZalacznikowDeklaracji();
    TQvDaneZalacznikowDeklaracji(const TQvDaneZalacznikowDeklaracji&) = delete;
    TQvDaneZalacznikowDeklaracji& operator=(const TQvDaneZalacznikowDeklaracji&) = delete;

    // Takes the dataset; its source is the item.
    db::DataSource* Add(std::unique_ptr<db::Dataset> DataSet);
    int Count() const { return int(items_.size()); }
    // nullptr outside 0..Count()-1.
    db::DataSource* GetItem(int Index) const;
    void Clear();

    TQvTabelaZalacznikow Table;

private:
    struct Item;
    std::vector<std::unique_ptr<Item>> items_;
};

// The PDF documents of one declaration, the main form first and then its
// attachments, with the preview that loads, shows and prints them, driven in
// the order the editor form needs.
class TQvMenedzerPdfowDeklaracji {
public:
    explicit TQvMenedzerPdfowDeklaracji(TDeklaracjaPdfKind Kind);
    ~TQvMenedzerPdfowDeklaracji();
    TQvMenedzerPdfowDeklaracji(const TQvMenedzerPdfowDeklaracji&) = delete;
    TQvMenedzerPdfowDeklaracji& operator=(const TQvMenedzerPdfowDeklaracji&) = delete;

    // One descriptor for the main form (of Kind, bound to Source) and one per
    // attachment (its kind found by symbol and Wersja, bound to its source).
    void BuildDocuments(db::DataSource* Source, const TQvDaneZalacznikowDeklaracji& Attachments,
        const QString& FieldPrefix);
    void SetMainDocument(
        TQvPdfDeklaracji& Descriptor, db::DataSource* Source, const QString& FieldPrefix) const;
    void SetAttachmentDocuments(const TQvDaneZalacznikowDeklaracji& Attachments);
    // Loads every descriptor not loaded yet, in order, until one fails: true
    // when all are loaded. LoadError says why the failing one was refused.
    bool LoadDocuments();
    QString LoadError() const { return Preview->LoadError(); }
    void ApplyDisplayFormats();
    void CollectFieldFlags();
    void SetOnFieldValueChanged(TQvDeclararationPreview::FieldValueChangedEvent Handler);
    void SetOnCheckBoxClick(TQvDeclararationPreview::CheckBoxClickEvent Handler);
    void ShowDocuments(QTabWidget& PageControl);
    void PrintDocuments(int Mode);

    TDeklaracjaPdfKind Kind;
    std::unique_ptr<TQvDeclararationPreview> Preview;
    std::vector<std::unique_ptr<TQvPdfDeklaracji>> Documents;

private:
    std::vector<TQvPdfDeklaracji*> descriptors() const;
};
