#pragma once

#include "common/qw/qzxmlvirtualdatasetadapter.h"
#include "zus/kedu/kedublocks.h"

#include <QIODevice>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The readers of KEDU files made by the payer program: one data module per
// document kind. A reader reads the file as a stream of positional XML, has
// its XSL transformation cut the fields out of each block a batch of
// documents at a time, and loads the result into one virtual dataset per
// block (fixed-width text fields named as in the block layouts). The wizard
// of the import creates a reader per file.
//
// A field's Tag (TQwVirtualDataset::FieldTag) is the code of its pad
// character: 32 blanks, 48 zeros, 0 never padded. Right-aligned fields are
// padded on the left, the others on the right.

// The datasets of a reader by key: the dataset's Tag in decimal, ". ", its
// container name ("2. ZUA01DOZUA"), sorted by key.
using TKeduDatasetList = QMap<QString, TQwVirtualDataset*>;

// One field of a reader dataset and where the transformation cuts it from its
// block: sourceOffset (0-based) and sourceWidth within the block's text.
struct TKeduReaderField {
    QString name;
    int width = 0;
    int tag = 32;
    bool rightAligned = false;
    bool isDate = false;
    int sourceOffset = 0;
    int sourceWidth = 0;
};

// A block dataset: its container ("ZUA01DOZUA"), its row element ("DOZUA"),
// the block it is read from ("DIPL"; "OPL1" for the ZUA's "OPLI") and its fields.
struct TKeduReaderBlock {
    QString container;
    QString element;
    QString source;
    std::vector<TKeduReaderField> fields;
};

enum class TKeduReaderKind { ZUA, RCA, RSA, RZA, DRA };

// The block datasets of a reader kind in list order.
const std::vector<TKeduReaderBlock>& KeduReaderBlocks(TKeduReaderKind kind);

class TQwYdCustomKEDU : public QObject {
public:
    ~TQwYdCustomKEDU() override;

    TKeduReaderKind kind() const { return kind_; }

    // Header of the file; "KEDU" rows in "KEDUDOCS", or the document rows of a
    // report reader.
    TQwVirtualDataset Root{QStringLiteral("Root")};
    db::DataSource dsrRoot{&Root};
    // The documents (Tag 1), detail of Root: DOCNO and SPR.
    TQwVirtualDataset KEDUDOC{QStringLiteral("KEDUDOC")};
    db::DataSource dsDoc{&KEDUDOC};

    bool isOpen() const { return open_; }
    bool hasAdapter() const { return static_cast<bool>(transformable_); }

    virtual void Close();
    virtual void Open();
    virtual TKeduDatasetList& GetDatasetList() { return datasets_; }
    // Throws std::out_of_range for a key that is not in the list.
    virtual TQwVirtualDataset& GetDataset(const QString& Key);
    // CheckData first (a failure raises its text); then the adapter saves.
    virtual bool SaveToFile(const QString& FileName);
    virtual bool LoadFromFile(const QString& FileName);
    virtual bool LoadFromStream(QIODevice* Stream);
    virtual bool CheckData(QString& ErrorText);
    virtual bool Transform();
    virtual bool SaveTransformResult(const QString& FileName);
    virtual bool TransformToFile(const QString& FileName);

    // Reads the KEDU file as a stream, normalised as NormaliseKedu does, and
    // checks it as XML; counts the documents of the reader's kind and writes
    // the normalised text to CopyFileName when one is given. Nothing of the
    // file is kept in memory: the transformation reads it again. A missing
    // file gives false silently, other failures show their message.
    bool LoadKEDUFile(const QString& FileName, const QString& CopyFileName);
    // Why the last load refused the file as XML, in a Polish sentence with
    // the place in the file when it is one of its bytes (xml::describe);
    // empty when it did not.
    QString LoadErrorText();
    // The documents of the reader's kind in the loaded file.
    int DocumentCount() const { return documentCount_; }
    // Transforms the loaded file's documents batch by batch, reading the file
    // as a stream: for each batch of at most DocumentsPerBatch documents the
    // datasets hold that batch alone (DOCNO counts within it) and Batch is
    // called with the number of documents before it. A file without documents
    // makes one empty batch. Stops with false when a batch cannot be
    // transformed (its message shown) or Batch returns false.
    virtual bool TransformInBatches(
        int DocumentsPerBatch, const std::function<bool(int DocumentsBefore)>& Batch);
    // The whole loaded file in one batch.
    bool TransformAndLoad();
    // Whether the datasets hold every document of the loaded file (its last
    // transformation was one batch).
    bool HoldsWholeFile() const { return wholeFile_; }
    // Raises "W podanej lokalizacji nie ma transformaty " for a missing file.
    void SetTransformFile(const QString& FileName);
    const QString& TransformFile() const { return transformFile_; }
    bool OpenLog(const QString& FileName);

    void PadField(db::Field& Field);
    void CheckFieldLength(db::Field& Field);
    void BeforePost(db::Dataset& DataSet);
    static QString RootDATEGetText(const db::Field& Field, bool DisplayText);

    // The text a KEDU file is read as: from the first "<KEDU>" on
    // (the whole text without one) behind the XML declaration, with every NUL,
    // CR, LF and TAB removed. Bytes stay as they are in the file.
    static QByteArray NormaliseKedu(const QByteArray& FileText);

protected:
    TQwYdCustomKEDU(TKeduReaderKind kind, QObject* owner);

private:
    void DataModuleCreate();
    TQwVirtualDataset& addBlock(const TKeduReaderBlock& block, int tag, db::DataSource* master);
    void setUpField(TQwVirtualDataset& dataset, const TKeduReaderField& field, bool checked);
    bool loadTransformation();
    bool transformBatch(const QByteArray& Text);
    enum class ReadResult { Read, Refused, Stopped };
    // Reads the file as a stream and hands each batch of at most PerBatch
    // documents of the reader's kind to Batch, as an XML text of its own
    // (none when Batch is empty); copy, when given, receives the normalised text.
    ReadResult readDocuments(const QString& FileName, QIODevice* Copy, int PerBatch,
        const std::function<bool(const QByteArray& Text, int Count)>& Batch);

    TKeduReaderKind kind_;
    QwPtr<IQzVirtualDataSetAdapter> adapter_;
    QwPtr<IQzXSLTransformable> transformable_;
    std::vector<std::unique_ptr<TQwVirtualDataset>> blocks_;
    TKeduDatasetList datasets_;
    QHash<const db::Field*, bool> rightAligned_;
    bool open_ = false;
    QString transformFile_;
    // The element of the reader's documents ("ZUSZUA") and of their section.
    QString documentElement_;
    QString loadedFile_;
    int documentCount_ = 0;
    bool wholeFile_ = false;
    std::optional<xml::ParseError> loadError_;
};

class TKEDU_ZUA : public TQwYdCustomKEDU {
public:
    explicit TKEDU_ZUA(QObject* owner = nullptr);
};

class TKEDU_RCA : public TQwYdCustomKEDU {
public:
    explicit TKEDU_RCA(QObject* owner = nullptr);
};

class TKEDU_RSA : public TQwYdCustomKEDU {
public:
    explicit TKEDU_RSA(QObject* owner = nullptr);
};

// No transformation exists for these two: their transformation raises.
class TKEDU_RZA : public TQwYdCustomKEDU {
public:
    explicit TKEDU_RZA(QObject* owner = nullptr);
    bool TransformInBatches(
        int DocumentsPerBatch, const std::function<bool(int DocumentsBefore)>& Batch) override;
};

class TKEDU_DRA : public TQwYdCustomKEDU {
public:
    explicit TKEDU_DRA(QObject* owner = nullptr);
    bool TransformInBatches(
        int DocumentsPerBatch, const std::function<bool(int DocumentsBefore)>& Batch) override;
};

// The transformations shipped with the program ("KEDU2ZUA.xsl" and so on),
// copied into moduleBinFolder where missing; returns how many were written.
// Throws sys::Error when one cannot be written.
int InstallKeduTransformations(const QString& moduleBinFolder);
// Their file names, in the order ZUA, RCA, RSA.
QStringList KeduTransformationFiles();
