#pragma once

#include "common/qw/qwvirtualdataset.h"
#include "platform/xml/schema.h"

#include <QBuffer>
#include <QFile>
#include <QHash>

#include <atomic>
#include <optional>

// The XML adapter of virtual datasets: holds the data document the datasets
// read and write, saves it in windows-1250, writes the METADANE block, and
// runs a separate load / validate / transform / save pipeline with an
// optional text log. Created with new and counted by QwPtr; every interface
// of it shares one count.
class TQzXMLVirtualDataSetAdapter final : public IQzVirtualDataSetAdapter,
                                          public IQzXMLVirtualDataSetAdapter,
                                          public IQzXSLTransformable {
public:
    // The namespace under which the pipeline's schema is kept.
    static constexpr char SchemaNamespace[] = "urn:zentara:qw:xml-exchange";

    TQzXMLVirtualDataSetAdapter();
    ~TQzXMLVirtualDataSetAdapter();

    void* queryInterface(const QUuid& iid) override;
    void addRef() override { ++refCount_; }
    void release() override
    {
        if (--refCount_ == 0)
            delete this;
    }

    // The data document. The datasets' rows are read through an index of the
    // containers' children: a caller that changes the tree itself takes the
    // document through this accessor, which forgets that index.
    xml::Document& DataDoc();
    // The data document for reading only; the index of rows stays.
    const xml::Document& DataDocument() const { return DataDoc_; }
    // The pipeline's document.
    const xml::Document& XmlDoc() const { return XmlDoc_; }

    // IQzVirtualDataSetAdapter
    void DeleteRecord(TQwVirtualDataset& DataSet, int Index) override;
    void GetFieldValue(
        TQwVirtualDataset& DataSet, db::Field& Field, QVariant& Value, int Index) override;
    int GetRecordCount(TQwVirtualDataset& DataSet) override;
    void LoadFromFile(const QString& FileName) override;
    void LoadFromStream(QIODevice& Stream) override;
    void PostData(TQwVirtualDataset& DataSet, int Index) override;
    void SaveToFile(
        const QString& FileName, bool Silent, const QString& ErrorText, bool Indent) override;
    void SaveToStream(QIODevice& Stream) override;

    // IQzXMLVirtualDataSetAdapter
    void DeleteMetadata(xml::Node Node) override;
    void WriteMetadata(TQwVirtualDataset& DataSet, xml::Node Node) override;

    // IQzXSLTransformable
    void SetLoadFileHandler(LoadFileHandler Handler) override
    {
        LoadFileHandler_ = std::move(Handler);
    }
    void SetSaveOption(quint8 Option) override { SaveOption = Option; }
    bool LoadXMLFromFile(const QString& FileName) override;
    bool LoadXMLFromStream(std::unique_ptr<QIODevice> Stream) override;
    bool LoadXMLFromDOM(const xml::Document& Document) override;
    bool LoadXSDFromFile(const QString& FileName) override;
    bool LoadXSLFromFile(const QString& FileName) override;
    bool LoadXSLFromStream(QIODevice& Stream) override;
    bool LoadXSLFromDOM(const xml::Document& Document) override;
    bool Validate() override;
    bool Transform(QString* ErrorMessage = nullptr) override;
    const xml::ParseError* GetParseError() override { return ParseError ? &*ParseError : nullptr; }
    bool SaveTransformResultToFile(const QString& FileName) override;
    bool SaveTransformResultToStream(QIODevice& Stream) override;
    QIODevice* GetTransformResultStream() override;
    void SetPreserveWhiteSpace(bool Value) override { DataDoc_.setPreserveWhiteSpace(Value); }
    bool OpenLog(const QString& FileName) override;
    void WriteLog(const QString& Line) override;
    void ClearDocuments() override;

private:
    struct TQzMasterDatasetInfo {
        QString RootElementName;
        QString ElementName;
        int RecIndex = -1;
    };

    xml::Node container(TQwVirtualDataset& DataSet);
    const QList<xml::Node>& rowsOf(const xml::Node& container);
    xml::Node row(TQwVirtualDataset& DataSet, int Index);
    void changed()
    {
        rowIndex_.clear();
        containers_.clear();
    }
    void forgetMissingContainers()
    {
        for (auto hit = containers_.begin(); hit != containers_.end();)
            hit = hit->node.isNull() ? containers_.erase(hit) : std::next(hit);
    }

    void stepStart(const QString& header);
    void stepEnd(const QString& endLine);
    void logParseError();
    void keepParseError(const xml::ParseError& error);
    bool loadXml(const QByteArray& bytes, const QString& url);

    QList<TQzMasterDatasetInfo> MasterInfo;
    xml::Document DataDoc_;
    xml::Document XmlDoc_;
    QByteArray ResultBytes;
    QBuffer ResultStream;
    xml::Schema SchemaCache;
    xml::Document XslDoc_;
    bool XmlLoaded = false;
    bool XsdLoaded = false;
    bool XslLoaded = false;
    QString XmlFileName;
    QString XsdFileName;
    QString XslFileName;
    QFile LogFile;
    bool LogOpen = false;
    bool TransformDone = false;
    std::optional<xml::ParseError> ParseError;
    LoadFileHandler LoadFileHandler_;
    quint8 SaveOption = 0;

    QHash<xml::Node, QList<xml::Node>> rowIndex_;
    // The container each dataset found last, with the master rows it lies under.
    struct ContainerHit {
        QString rootElementName;
        QList<int> masterRows;
        xml::Node node;
    };
    QHash<const TQwVirtualDataset*, ContainerHit> containers_;
    std::atomic<int> refCount_{0};
};
