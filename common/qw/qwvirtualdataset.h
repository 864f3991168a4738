#pragma once

#include "common/qw/ezvirtualdataset.h"
#include "common/qw/qwinterfaces.h"
#include "platform/xml/document.h"

#include <QHash>
#include <QIODevice>

#include <functional>
#include <memory>

class TQwVirtualDataset;

// Row access of the datasets kept in an XML document, and loading and saving
// that document.
class IQzVirtualDataSetAdapter : public IQwUnknown {
public:
    static inline const QUuid IID{"{8FA2714A-06E6-4E91-B754-E4E3DEC58D27}"};
    virtual void DeleteRecord(TQwVirtualDataset& DataSet, int Index) = 0;
    // Value stays invalid when the row, attribute or element is missing.
    virtual void GetFieldValue(
        TQwVirtualDataset& DataSet, db::Field& Field, QVariant& Value, int Index)
        = 0;
    virtual int GetRecordCount(TQwVirtualDataset& DataSet) = 0;
    virtual void LoadFromFile(const QString& FileName) = 0;
    virtual void LoadFromStream(QIODevice& Stream) = 0;
    virtual void PostData(TQwVirtualDataset& DataSet, int Index) = 0;
    // A failure shows one box (ErrorText, or the default text when empty) and
    // ends the operation with db::SilentAbort; with Silent it is swallowed.
    virtual void SaveToFile(
        const QString& FileName, bool Silent, const QString& ErrorText, bool Indent)
        = 0;
    virtual void SaveToStream(QIODevice& Stream) = 0;

protected:
    ~IQzVirtualDataSetAdapter() = default;
};

// The METADANE block: a description of the datasets' fields inside the document.
class IQzXMLVirtualDataSetAdapter : public IQwUnknown {
public:
    static inline const QUuid IID{"{A7F5303E-9C7C-4474-B8D4-1007FBDF8BDE}"};
    // A null Node means the first child of the document's first child.
    virtual void DeleteMetadata(xml::Node Node) = 0;
    virtual void WriteMetadata(TQwVirtualDataset& DataSet, xml::Node Node) = 0;

protected:
    ~IQzXMLVirtualDataSetAdapter() = default;
};

// The load / validate / transform / save pipeline with its text log. Steps
// return false for load, validation and transformation errors, never throw.
class IQzXSLTransformable : public IQwUnknown {
public:
    static inline const QUuid IID{"{A5C3F191-C039-4770-B015-BE86EC7C3949}"};
    using LoadFileHandler = std::function<void(const QString& FileName)>;

    virtual void SetLoadFileHandler(LoadFileHandler Handler) = 0;
    // 0 save the data document, 1 the transformation result, 2 transform and save the result.
    virtual void SetSaveOption(quint8 Option) = 0;
    virtual bool LoadXMLFromFile(const QString& FileName) = 0;
    // The adapter takes the stream over and frees it before returning.
    virtual bool LoadXMLFromStream(std::unique_ptr<QIODevice> Stream) = 0;
    virtual bool LoadXMLFromDOM(const xml::Document& Document) = 0;
    virtual bool LoadXSDFromFile(const QString& FileName) = 0;
    virtual bool LoadXSLFromFile(const QString& FileName) = 0;
    virtual bool LoadXSLFromStream(QIODevice& Stream) = 0;
    virtual bool LoadXSLFromDOM(const xml::Document& Document) = 0;
    virtual bool Validate() = 0;
    virtual bool Transform(QString* ErrorMessage = nullptr) = 0;
    // The record of the last failed load or validation, null before one.
    virtual const xml::ParseError* GetParseError() = 0;
    virtual bool SaveTransformResultToFile(const QString& FileName) = 0;
    virtual bool SaveTransformResultToStream(QIODevice& Stream) = 0;
    // The last transformation's result, positioned at 0; null until one succeeded.
    virtual QIODevice* GetTransformResultStream() = 0;
    virtual void SetPreserveWhiteSpace(bool Value) = 0;
    virtual bool OpenLog(const QString& FileName) = 0;
    virtual void WriteLog(const QString& Line) = 0;
    virtual void ClearDocuments() = 0;

protected:
    ~IQzXSLTransformable() = default;
};

// A dataset whose rows are XML elements: each row is a child of a container
// element, each field an attribute of the row (or a child element of it). The
// document lives in the adapter, which must be set before the dataset opens.
// With a master source that is another virtual dataset, the container lies
// inside the master's current row, so a chain of details reads and writes a
// nested tree. A new row always goes to the end of its container.
class TQwVirtualDataset : public TEzArrayDataset {
public:
    explicit TQwVirtualDataset(const QString& name = {});

    QwPtr<IQzVirtualDataSetAdapter> Adapter;
    // The tag of a new row element.
    QString ElementName;
    // The container of the rows, an XPath relative to the document (or to the
    // master's current row).
    QString RootElementName;

    // What a field holds, in words, and its tag (1: the exchange requires a
    // value), both for the METADANE block.
    void SetFieldDescription(const QString& FieldName, const QString& Description)
    {
        descriptions_.insert(FieldName.toUpper(), Description);
    }
    QString FieldDescription(const QString& FieldName) const
    {
        return descriptions_.value(FieldName.toUpper());
    }
    void SetFieldTag(const QString& FieldName, int Tag) { tags_.insert(FieldName.toUpper(), Tag); }
    int FieldTag(const QString& FieldName) const { return tags_.value(FieldName.toUpper()); }

    bool StoreInAttributes() const { return storeInAttributes_; }
    void SetStoreInAttributes(bool Value) { storeInAttributes_ = Value; }

    // The master, when it is a virtual dataset too.
    TQwVirtualDataset* Master() const;

    int GetRecordCount() override;

protected:
    void DoDeleteRecord(int Index) override;
    void DoGetFieldValue(db::Field& Field, int Index, QVariant& Value) override;
    void DoPostData(int Index) override;
    int doPost(
        PostKind kind, db::Row& row, int position, const std::vector<bool>& modified) override;
    int doLocate(const std::vector<db::Field*>& fields, const QVariantList& values,
        db::LocateOptions options) override;

private:
    bool storeInAttributes_ = true;
    QHash<QString, QString> descriptions_;
    QHash<QString, int> tags_;
};
