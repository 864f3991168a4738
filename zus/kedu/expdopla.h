#pragma once

#include "platform/db/tabledataset.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QSet>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QToolButton;
namespace db {
class DataSource;
}
namespace ui {
class Button;
class DbGrid;
} // namespace ui
struct KeduExportChoice;

// "Eksport deklaracji do programu ZUS Płatnik": the user chooses the groups
// and kinds of the working month's ZUS documents, marks single documents in
// three lists and exports them into one KEDU file (KeduExport), then may
// start the payer program. The lists follow the kind arrays ZglUbezpFilter,
// ZglPlatnikaFilter and RaportyFilter, which the new-document dialogs read
// too; the export itself leaves them as the lists show them.
class TfrmExportDoPlatnika : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmExportDoPlatnika(QWidget* owner = nullptr);
    ~TfrmExportDoPlatnika() override;

    QTabWidget* pgcEksport;
    QWidget* tsOgolne;
    QWidget* tsZglUbezp;
    QWidget* tsZglPlatnika;
    QWidget* tsRaporty;
    QWidget* tsEksport;

    QCheckBox* chbZgloszenieUb;
    QCheckBox* chbZgloszeniePl;
    QCheckBox* chbRozliczeniowe;
    QLineEdit* edtZbior; // the file: typed, pasted or chosen with sbnEksplorator
    QToolButton* sbnEksplorator;

    ui::DbGrid* rdbgZgloszenia;
    ui::DbGrid* rdbgPlatnika;
    ui::DbGrid* rdbgRozliczeniowe;
    // The kind boxes: ZUA ZZA ZIUA ZCNA ZCZA ZWUA; ZPA ZFA ZIPA ZWPA ZBA ZAA;
    // RCA RNA RZA RSA DRA.
    std::array<QCheckBox*, 6> chbUbezp{};
    std::array<QCheckBox*, 6> chbPlatnik{};
    std::array<QCheckBox*, 5> chbRaporty{};
    QCheckBox* cbxObecnyMiesiac;

    QPlainTextEdit* mmoExport;
    QLabel* lblProgress;
    QLabel* lblProgressInfo;
    QProgressBar* pbExport;
    ui::Button* btnEksportuj;
    ui::Button* btnZamknij;

    db::TableDataset tblFZgloszenieUS;
    db::TableDataset tblFZgloszeniePl;
    db::TableDataset tblDeklaracje;

    void FormCreate();
    // Opens the lists and marks every insured registration and report; runs
    // when the dialog is shown, not when it merely regains the focus.
    void FormShow();
    void ApplyViewFilters();
    void UpdateExportTab();
    void sbnZaznaczClick();
    void sbnZaznWszystkoClick();
    void sbnOdznaczWszystkoClick();
    void sbnEksploratorClick();
    void btnEksportujClick();
    // Starts the payer program "p2.exe" from the folder of the firm option,
    // or asks the user where it is when no such file exists, with the file
    // `exported` as its argument, which it opens.
    void RunPlatnik(const QString& exported);

    // The choice the boxes and the marks of the grids make.
    KeduExportChoice Choice() const;

private:
    ui::DbGrid* activeGrid() const;
    void ExportKduA();
    void StepProgress(int position, int maximum);
    void gridKeyDown(ui::DbGrid* grid, int& key);
    // Refreshes the grid's list; a row a kind box hides keeps its mark in
    // `hidden` and gets it back when the row is shown again.
    void keepMarksAcrossRefresh(ui::DbGrid* grid, QSet<int>& hidden);

    db::DataSource* srcZgloszenia;
    db::DataSource* srcPlatnika;
    db::DataSource* srcRozliczeniowe;
    QPointer<QWidget> escControl_;
    std::array<QSet<int>, 3> hiddenMarks_;
};

// The dialog while it is shown.
extern TfrmExportDoPlatnika* frmExportDoPlatnika;

// The folder part of the firm option edPathToPlatnik2 and "p2.exe" after it:
// the place RunPlatnik starts. Both separators count, since the option may
// have been written on another system; a relative folder is taken from the
// program's own.
QString PlatnikProgramPath(const QString& OptionPath);
