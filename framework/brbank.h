#pragma once

#include "common/command.h"
#include "framework/brentries.h"
#include "platform/db/datasource.h"
#include "platform/db/querydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <memory>

class TGridSearch;
class TQwButtonPopupMenu;
class TDBTreeViewVrm;
class TfrmMyBrowse;

namespace db {
class Session;
}

// The e-declaration actions over the declaration headers the browser lists:
// sending, status checks, the confirmation of receipt and the XML export. The
// declarations subsystem does them on the browser's grid; the browser makes
// them on first use and keeps them while it lives.
class RegisterEDeclarations {
public:
    virtual ~RegisterEDeclarations() = default;
    // The current declaration, or every marked one.
    virtual void Send(bool SignWithCertificate) = 0;
    virtual void CheckStatus() = 0;
    virtual void DownloadUpo() = 0;
    virtual void ExportToFile() = 0;
};

// What the main window hands to the register browser: the print with the
// UPO number and the filling of the template menus (set when the main window
// is built), the table of editors of the record actions and the e-declaration
// actions (set as it hands the browser its kind).
struct RegisterBrowserLinks {
    std::function<void(TfrmMyBrowse&)> DrukujZNumeremUPO;
    // Adds one entry per template of the report class under each menu;
    // choosing one stores the template and runs onSelect. Without it the
    // print menus hold only their captioned item.
    std::function<void(const QString& reportClass, QWidget* owner, const QList<QMenu*>& items,
        const std::function<void()>& onSelect)>
        FillRtfTemplateMenus;
    RegisterEntries Editors;
    std::function<std::unique_ptr<RegisterEDeclarations>(TfrmMyBrowse&)> EDeclarations;
};

extern RegisterBrowserLinks MyBrowseLinks;

// One window for every small register: dictionaries, declaration headers,
// ZUS documents and employment documents, chosen by BrowseKind (kinds 1,
// 4 to 22, 24, 28, 29 and 30). Kind 1 is the modal tax-office picker; the
// others are MDI children. The window keeps no copy of the kind: each event
// reads BrowseKind when it runs. Data comes only through the DmPrc facade
// and DataSetMatrix. The main window creates it and connects its signals.
class TfrmMyBrowse : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmMyBrowse(QWidget* owner = nullptr);
    ~TfrmMyBrowse() override;

    QWidget* Panel1;
    QWidget* Panel11;
    TGridSearch* GridSearch1;
    QToolButton* rxsbPrint;
    QToolButton* spbExport;
    QToolButton* spbExportPP;
    QToolButton* spbFiltruj;
    QToolButton* spbSelect;
    QToolButton* spbUnSelect;
    QWidget* Panel2;
    ui::Button* btnEdycja;
    ui::Button* btnZamknij;
    ui::Button* btnDodaj;
    ui::Button* btnUsun;
    ui::Button* btnWybierz;
    ui::Button* btnEdeklaracje;
    TQwButtonPopupMenu* bpmEdeklaracje;
    QWidget* pnlMain;
    ui::DbGrid* DBbankGrid;
    db::DataSource* srcBrowse;
    db::DataSource* srcBrowse2;
    db::DataSource* srcBrowse3;
    QMenu* PopupMenu1;
    QAction* Edycja1;
    QAction* Dodaj1;
    QAction* Usun1;
    QAction* Zamknij1;
    QMenu* Operacje1;
    QMenu* ppmWydruku;
    QMenu* ppmRtfReports;
    QMenu* mitmUmowy;
    QAction* mitmZastepstwa;
    QAction* acnWyslijZCertyfikatem;
    QAction* acnPodpiszKwotaIWyslij;
    QAction* acnZweryfikuj;
    QAction* acnPobierzUPO;
    QAction* acnDrukujZNumeremUPO;
    QAction* acnEksportujEDeklaracjeDoPliku;
    db::QueryDataset qryCalenderLines;
    // Kind 29: the tree of categories and elements; kind 28: the grids of
    // the elements and values of the current category.
    TDBTreeViewVrm* tvGrupy = nullptr;
    ui::DbGrid* grdElementy = nullptr;
    ui::DbGrid* grdWartosci = nullptr;

    // The office chosen in the picker; empty until a choice.
    QString SelectedName;
    // The e-declaration actions, made on first use and kept while the window
    // lives.
    std::unique_ptr<RegisterEDeclarations> EDeclarations;
    int HelpContext = 0;

    void FormCreate();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void SetDataSources();
    void ReopenDataSets();
    void UpdateButtons();

    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    // The element and value buttons of the HR dictionary (kind 28).
    void btnEdycjaElementClick();
    void btnDodanieElementClick();
    void btnUsuwanieElementClick();
    void btnEdycjaWartosciClick();
    void btnDodanieWartoscClick();
    void btnUsuwanieWartoscClick();

    // The question "&Usuń" asks for the kind in the working year.
    static QString DeleteQuestion(int kind, int year);
    void btnWybierzClick();
    void btnZamknijClick();
    void Zamknij1Click();
    void spbExportClick();
    void spbExportPPClick();
    void spbSelectClick();
    void spbUnSelectClick();
    // The `key` column of the marked rows (0 where it is empty), in the
    // order of the rows; the grid keeps its current row.
    QList<int> MarkedIds(const QString& key = QStringLiteral("ID")) const;
    void DBbankGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    bool DBbankGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void DBbankGridDblClick();
    void DBbankGridColEnter(int column);
    void DBbankGridGetCellParams(ui::CellParams& params);
    bool DBbankGridDrawColumnCell(QPainter& painter, const QRect& rect, ui::CellParams& params);
    void srcBrowseDataChange();

    // ---- e-declarations (the declaration kinds) ----
    void acnWyslijZCertyfikatemExecute();
    void acnPodpiszKwotaIWyslijExecute();
    void acnZweryfikujExecute();
    void acnPobierzUPOExecute();
    void acnDrukujZNumeremUPOExecute();
    void acnEksportujEDeklaracjeDoPlikuExecute();
    RegisterEDeclarations& GetEDeclarations();
    // The firm's session ("YD").
    static db::Session& firmSession();

    // "N" for true, "S" for false (work certificates from 2003); empty when
    // the value cannot be read.
    static QString TypRaportuDniaGetText(const db::Field& field, bool displayText);
    // The absence-reason editor's sixteen colours; an index outside 0..15
    // gives black.
    static QColor ObrazekColor(int index);
    // Hatch styles 0 to 6; any other value is solid.
    static Qt::BrushStyle ObrazekHatch(int style);

signals:
    // The browser is done ("&Zamknij" or a close); the shell releases it.
    void closed();
    // A printout or export of the main window over the marked rows.
    void commandRequested(Command command);

private:
    void buildComponents();
    void setUpWindow(int kind);
    void setUpColumns(int kind);
    void setUpButtons(int kind);
    void setUpPrint(int kind);
    void setUpTools(int kind);
    void buildSideLists28();
    void buildTree29();
    db::Dataset* gridDataset() const;
    void refreshGrid();
    // The checks that may keep a row from being deleted; true when it may go.
    bool calendarPatternMayGo();
    bool contractMayGo();
    bool referencedNowhere(int kind);
    bool categoryMayGo();
    void deleteCertificate();
    void deleteAssignment();
    void deleteSideListRow(db::DataSource* list, const QString& column, const QString& warning,
        const QString& childrenWarning);
};

// The open register browser (or, briefly, the modal picker), else nullptr.
extern TfrmMyBrowse* frmMyBrowse;
