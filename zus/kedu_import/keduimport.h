#pragma once

#include "platform/db/querydataset.h"
#include "zus/kedu/kedureaders.h"
#include "zus/kedu_import/importkedudm.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The work behind the pages of the KEDU import wizard, without a widget: the
// stages of an import and their codes, the file list, the analysis (read the
// files, check each ZUA document's payer, copy the persons into the interface
// tables, group them by PESEL and NIP), the choice of the person to import and
// the transfer into the employee register. The wizard shows what it reports
// through the callbacks and asks the user where it must.

// The payer of one document, from its DIPL block.
struct TPlatnikInfo {
    QString NIP;
    QString REGON;
};

// Outcome bits of VerifyPayer.
namespace PayerCheck {
inline constexpr int Agrees = 1;
inline constexpr int WrongNip = 2;
inline constexpr int WrongRegon = 4;
} // namespace PayerCheck

// Longest file path an import keeps (IMPORT_FILE_PATH).
inline constexpr int MaxImportFilePath = 250;

class TKeduImport {
public:
    explicit TKeduImport(TImportKEDUDm& dm);
    ~TKeduImport();
    TKeduImport(const TKeduImport&) = delete;
    TKeduImport& operator=(const TKeduImport&) = delete;

    TImportKEDUDm& dm() const { return dm_; }

    bool BrowseOnly = false;
    quint8 Stages = 1;
    int LineCounter = 0;
    // One entry per transformed file, "ZUA=plik.kdu", with its reader.
    struct ReaderEntry {
        QString entry;
        std::unique_ptr<TQwYdCustomKEDU> reader;
    };
    std::vector<ReaderEntry> Readers;
    QString LogFileName;
    bool SavePreparedXml = false;
    // The analysis reads a file a batch of documents at a time, so that its
    // memory holds one batch and not the file; a reader then ends holding its
    // file's last batch. The page that shows the transformation result needs
    // the whole file in its reader: while it is to be shown a file is one batch.
    int DocumentsPerBatch = 200;
    bool ShowTransformResult = false;
    // 0 all, 1 only to import, 2 the NIP group, 3 the PESEL group.
    int PersonView = 0;

    // What the wizard shows; each may stay unset.
    std::function<void(const QString&)> onAnalysisLog;
    std::function<void(const QString&)> onTransferLog;
    std::function<void(int maximum)> onProgressMaximum;
    std::function<void(int position)> onProgress;
    std::function<void(int panel, const QString&)> onStatus;
    // Lets the window repaint between files and persons.
    std::function<void()> onIdle;

    // ---- stages ----
    // The code of the highest bit ("071" for 64); "" for none.
    static QString StageStatusCode(quint8 Bits);
    // The stages a stored code stands for; other codes leave Stages as it is.
    void StageFromStatus(const QString& Code);
    // Import mode only: stores the code of Bit alone and adds Bit; a failure
    // to store is ignored and leaves Stages as it was.
    void SetImportStage(quint8 Bit);
    bool HasStage(quint8 Bit) const { return (Stages & Bit) != 0; }

    // Appends and posts the row of a new import (stage "010").
    void StartImport(const QString& UserText, const QString& FirmNip, const QString& FirmRegon);

    // ---- files ----
    // Lists each file not listed yet (by its name part) with the first document
    // code of the dictionary and state "I"; a path longer than the column is
    // never cut but refused and returned. Sets stage 4 when files are listed.
    QStringList AddFiles(const QStringList& FileNames);
    bool IsFileListed(const QString& FileName);
    int FileCount();
    // Deletes the current file row; an empty list takes stage 4 out.
    void RemoveFile();
    // "I" <-> "P" of the current file; other states stay.
    void SetCurrentFileState(const QString& From, const QString& To);

    // ---- analysis ----
    void RunAnalysis();
    // A reader with its transformation set and opened, or null for an unknown
    // code. Raises "W podanej lokalizacji nie ma transformaty " when the
    // transformation file is missing.
    std::unique_ptr<TQwYdCustomKEDU> CreateKeduReader(const QString& Code);
    QString GetTransformPath(const QString& Code);
    static QString ReplaceAll(QString Text, const QString& Pattern, const QString& Replacement);
    // What became of a file's documents.
    enum class Transfer {
        Copied, // transformed, and its ZUA documents copied
        TakenBack, // transformed, but a copy failed and the whole file was taken back
        NotTransformed, // a batch could not be transformed
    };
    // Transforms the file the reader loaded batch by batch and copies the
    // ZUA documents of each batch into the interface tables: the whole file
    // in one transaction, so that a file that fails at any batch leaves
    // nothing behind. A failure of the copying is logged.
    Transfer TransferDocuments(TQwYdCustomKEDU& Reader, const QString& Entry);
    // Copies the ZUA documents of the batch the reader holds (DocumentsBefore
    // documents of the file lie before it) of the firm's payer into the
    // person rows; a person that fails PersonProblems or whose values do not
    // fit their columns is left out and named in the analysis log with the
    // reasons. Throws what the writing throws; Document is the number of the
    // document being copied.
    void TransferZuaDocuments(
        TQwYdCustomKEDU& Reader, const QString& Entry, int DocumentsBefore, QString& Document);
    // Loads the whole file into a reader that holds only its last batch, for
    // the page that shows the transformation result, with the marks the
    // copying gave its ZUA documents.
    void LoadWholeFile(TQwYdCustomKEDU& Reader);
    int VerifyPayer(const TPlatnikInfo& Info);
    bool AnalysePersons();

    // ---- persons ----
    enum class TGroupBy { Nip, Pesel };
    enum class TChoice { Chosen, AlreadyChosen, InRegister };
    // Makes the browse cursor's current row the representative of its group.
    TChoice ChooseToImport(TGroupBy By);
    void ShowAllPersons();
    void SetPersonView(int View);
    void ReapplyPersonView();
    struct Counts {
        int all = 0;
        int toImport = 0;
        int shown = 0;
        int shownToImport = 0;
    };
    Counts RecountPersons();

    // ---- transfer ----
    // Nothing once stage 64 is reached; records stage 64 in every case.
    void TransferToEmployees();
    // "ddmmyyyy" as a date; nullopt for anything else.
    static std::optional<QDate> ParseKeduDate(const QString& Text);
    // Why a person's values (by the column names of the person rows) may not
    // enter the register: a PESEL that is not 11 digits with a valid check
    // digit, a birth date that cannot be (not a date, after Today or before
    // 1900), an insurance date that is no date, an education code that is no
    // number, a sex other than M or K. Empty values pass.
    static QStringList PersonProblems(
        const std::function<QString(const QString& Column)>& Value, const QDate& Today);
    // Five digits as "00-950"; anything else as it stands.
    static QString FormatPostCode(const QString& Code);

    QString ImportStatus() const;
    int ImportId() const;

private:
    void analysisLog(const QString& line);
    void transferLog(const QString& line);
    void progressMaximum(int maximum);
    void progress(int position);
    void status(int panel, const QString& text);
    void idle();
    void transferPerson(db::Dataset& person);
    // The date and user of the ZUA reader's header row.
    void stampReader(TQwYdCustomKEDU& Reader);
    // Checks the payer of the reader's current ZUA document, marks the
    // document with what disagrees and returns the outcome bits.
    int markPayer(TQwYdCustomKEDU& Reader);
    // The values of a person, and of its addresses, longer than the person
    // row's or the employee card's column holds: each would be cut.
    QStringList fitProblems(const QVariantMap& person, const std::vector<QVariantMap>& addresses);

    TImportKEDUDm& dm_;
    // The addresses of the person being transferred.
    db::QueryDataset addressQuery_;
    int progress_ = 0;
};
