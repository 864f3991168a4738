#pragma once

#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <memory>

class PrzegladarkaEtatow;

// "Kopiowanie dokumentów etatowych": the payroll rows of the working month
// for the employees chosen from those paid in the month before (or, with the
// box ticked, every employee of the department without a row). The rows are
// made by KopiowanieEtatow (payroll/lists/copyrows.h) and, with
// "Automatyczne naliczenie danych etatowych" ticked, calculated by the
// payroll-row editor without its window; its messages go to the browser's
// error panel. The browser creates it, shows it modally and frees it; the
// dialog closes after a copy.
class TfrmKopiowanieetatow : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmKopiowanieetatow(QWidget* owner = nullptr, PrzegladarkaEtatow* browser = nullptr);
    ~TfrmKopiowanieetatow() override;

    QLabel* lblOpis;
    QLabel* lblZ; // "Lista pracowników (poprzedni miesiąc) :"
    QLabel* lblDo; // "Do skopiowania :"
    db::MemoryDataset mmdFrom;
    db::MemoryDataset mmdTo;
    db::DataSource* dsFrom;
    db::DataSource* dsTo;
    ui::DbGrid* grdFrom;
    ui::DbGrid* grdTo;
    ui::Button* bbnOneFrom; // ">"
    ui::Button* bbnAllFrom; // ">>"
    ui::Button* bbnOneTo; // "<"
    ui::Button* bbnAllTo; // "<<"
    QCheckBox* cbxAllPerson;
    QCheckBox* cbxAutoCalc; // "Automatyczne naliczenie danych etatowych"
    QProgressBar* pbProgress;
    ui::Button* bbnKopuj; // "&Kopiuj"
    ui::Button* bbnAnuluj; // "&Anuluj"

    void FormActivate();
    // Reads the candidates into the left list; the right one is emptied.
    void LoadCandidates();
    void UpdateButtons();
    void bbnOneFromClick();
    void bbnAllFromClick();
    void bbnOneToClick();
    void bbnAllToClick();
    void cbxAllPersonClick();
    void bbnKopujClick();

    // Whether the copy ran; activating no longer reloads then.
    bool KopiowanieRozpoczete() const { return started_; }

private:
    // Moves the marked entries (or the current one) of `from` to `to`.
    void move(ui::DbGrid& grid, db::MemoryDataset& from, db::MemoryDataset& to);
    static void prepare(db::MemoryDataset& list);

    PrzegladarkaEtatow* browser_;
    bool started_ = false;
};
