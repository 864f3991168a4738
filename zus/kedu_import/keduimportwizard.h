#pragma once

#include "platform/ui/form.h"
#include "zus/kedu_import/keduimport.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace ui {
class Button;
class DbGrid;
class DbLookupComboBox;
class DbText;
} // namespace ui

// "Import z plików KEDU": the wizard that reads the ZUA registrations of KEDU
// files made by the payer program, checks them against the current firm,
// shows the insured persons found and adds the chosen ones to the employee
// register; with BrowseOnly set, the viewer of past imports. It works on the
// import's data module (ImportKEDUDm), which must exist; the work behind the
// pages is TKeduImport's.
class TKEDUImportWizard : public ui::Form {
    Q_OBJECT

public:
    explicit TKEDUImportWizard(QWidget* owner = nullptr);
    ~TKEDUImportWizard() override;

    bool BrowseOnly = false;
    // The help topic F1 asks for: the window's until it is shown, then the
    // import's or the browsing's.
    int HelpContext = 183;

    TKeduImport& Import() { return *import_; }
    // The captions of the pages of the current import type, in order.
    const QStringList& PageList() const { return pageList_; }
    QString CurrentPageCaption() const;

    QLabel* pnlTitle;
    QStackedWidget* Notebook;
    // "TYP IMPORTU"
    ui::DbText* txtImportId;
    ui::DbText* txtImportDate;
    ui::DbText* txtUser;
    ui::DbText* txtNip;
    ui::DbText* txtRegon;
    ui::DbText* txtStatus;
    ui::DbLookupComboBox* cbTypImportu;
    QLabel* lblNazwaFirmy;
    QCheckBox* chbPokazWynik;
    ui::DbGrid* gridImports;
    // "PLIKI DO IMPORTU"
    ui::DbGrid* gridImportFiles;
    ui::Button* btnFilesDodaj;
    ui::Button* btnFilesUsun;
    QMenu* ppmImpFilesGrid;
    QAction* ppiAddFile;
    QAction* ppiRemoveFile;
    QAction* ppiImportFile;
    QAction* ppiSkipFile;
    // "ANALIZA DOKUMENTÓW ZUS Z WYBRANYCH PLIKÓW"
    QPlainTextEdit* memoAnalysis;
    QProgressBar* pbAnalysis;
    QLabel* sbAnalysis0;
    QLabel* sbAnalysis1;
    ui::Button* btnSaveAnalysis;
    // "DANE Z PLIKÓW DO IMPORTU"
    QComboBox* cbKEDUS;
    ui::DbGrid* gridDocuments;
    QComboBox* cbVDSNames;
    ui::DbGrid* gridSection;
    // "DANE PRACOWNIKÓW DO IMPORTU (ZUS ZUA)"
    ui::DbGrid* RxDBGrid1;
    QTabBar* tabAddresses;
    QLabel* sbPersons0;
    QLabel* sbPersons1;
    QMenu* ppmSelZUARec2Import;
    QAction* ImportujNIP;
    QAction* ImportujPESEL;
    QAction* PokzaWszystkich;
    QAction* PokazDoImportu;
    QAction* PokazPoNIP;
    QAction* PokazPoPesel;
    // "TRANSFER DO QUVO"
    QPlainTextEdit* memoTransfer;
    QProgressBar* pbTransfer;
    ui::Button* btnSaveTransfer;

    ui::Button* btnWstecz;
    ui::Button* btnDalej;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormKeyUp(int key, Qt::KeyboardModifiers shift);
    void btnDalejClick();
    void btnWsteczClick();
    void koniecClick();
    void NotebookPageChanged();
    void FilesDodajClick();
    void FilesUsunClick();
    void ppiImportFileClick();
    void ppiSkipFileClick();
    void gridImportFilesKeyDown(int& key, Qt::KeyboardModifiers shift);
    void cbKEDUSChange();
    void cbVDSNamesChange();
    void tabAddressesChange();
    void ImportujNIPClick(TKeduImport::TGroupBy By);
    void PokzaWszystkichClick();
    void PokazDoImportuClick();
    void PokazPoNIPClick();
    void PokazPoPeselClick();
    void saveMemoImportFilesClick(QPlainTextEdit* memo);

    void UpdateButtons();
    void BuildPageList();
    bool ValidateImportType();
    bool IsLastPageOfStatus() const;
    void AddFiles();
    void UpdateFileButtons();
    void RecountPersons();
    QString GetUserText() const;
    QString GetFirmNip() const;
    QString GetFirmRegon() const;

signals:
    // F1: the help topic HelpContext.
    void helpRequested(int context);

private:
    void showPage(const QString& caption);
    QWidget* page(const QString& caption) const;
    bool isLastPage() const;
    void moveBy(int step);

    std::unique_ptr<TKeduImport> import_;
    QStringList pageList_;
    QStringList captions_;
    QVariant typeAtPage1_;
};
