#pragma once

#include "common/command.h"
#include "common/forms/baseforms.h"
#include "common/widgets/aprstore.h"
#include "common/widgets/gridcolumns.h"
#include "payroll/forms/edetat.h"
#include "payroll/lists/recalcsalary.h"
#include "payroll/row/raportbledow.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Session;
}
class TGridSearch;
class TfrmBrowseEtat;

// Deletes the payroll row `id` of the firm folder `folder` in one
// transaction. The absences that row settled (the employee's parts of its
// settlement month and year, of the kinds a payroll row settles) are marked
// to be calculated again ('1' at offset 2 of OpcjeNieObecnosci) unless they
// already are, and the Labour Fund of the employee's other titles of the
// month follows when the month falls below the minimum wage without the row.
// Returns false when there is no such row (nothing changes); a
// database error rolls everything back and reaches the caller.
bool UsunEtat(db::Session& session, const QString& folder, int id);

// The payroll-row editor's two entries as the browser runs them: a new row,
// and the row whose Id is current in the grid. The browser does the rest
// around the call (the editor-open flag, BusyCount, the reload).
struct EtatRowEditor {
    std::function<void()> add;
    std::function<void(int id)> edit;

    // The program's editor: each entry creates TfrmEditEtat with
    // "Automatyczne naliczanie" checked, the caption "Wprowadzanie i edycja
    // miesięcznych danych etatowych" and its info label cleared, runs AddEtat
    // or EditEtat and frees it.
    static EtatRowEditor Standard();
};

// A batch run's recalculation of one list's rows through the payroll-row
// editor, made for the list as the browser makes it for a row (owned by the
// browser, messages to the browser's error panel, held in frmEditEtat) and
// never shown; released with the object.
class EdytorPrzeliczeniaListy : public PrzeliczanieListy {
public:
    explicit EdytorPrzeliczeniaListy(TfrmBrowseEtat* browser);

    TfrmEditEtat& editor() { return *editor_; }

    bool RecalcEtat(int id, ProcesPrzeliczenia& proces) override;
    PayrollRowCalc& calc() override { return editor_->calc(); }

private:
    ui::FormPtr<TfrmEditEtat> editor_;
};

// The browser of the working month's payroll rows "Dokumenty - [ Płace
// Etatowe ]" over dtmSQL->qryEtaty, one MDI instance in frmBrowseEtat. It
// guards the month: without a payroll list, or with an approved one, the
// rows can only be viewed. It also holds the error panel into which an editor
// running without its window writes. The main window creates it and
// connects its signals and slots.
class TfrmBrowseEtat : public TfrmBrowseSzablon, public PrzegladarkaEtatow {
    Q_OBJECT

public:
    explicit TfrmBrowseEtat(
        QWidget* owner = nullptr, EtatRowEditor editor = EtatRowEditor::Standard());
    ~TfrmBrowseEtat() override;

    // The frame's buttons: bbtDodaj "&Dodaj" (Dodaj), bbtEdit "&Edycja" or
    // "&Podgląd" (Edycja), bbtUsun "&Usuń" (Usun), bbtAnuluj "Za&mknij" (Exit).
    ui::Button* bbnPrzekopuj; // "&Kopiuj "
    QToolButton* SpeedButton3; // "Eksport do pliku tekstowego"
    TGridSearch* GridSearch1; // "Szukanie w kolumnie tabeli (Ctrl+S)"
    TGridColumns* GridColumns; // "Edycja kolumn (Ctrl+K)"
    // The grid's columns in the user's profile of this form, while the firm
    // option cbxGridDisplyOpt lets the user choose them.
    TAutoPropertiesStore* GridLayout;
    QToolButton* btnWydruki; // the print drop-down
    QMenu* PopupMenu1;
    QAction* Edycja1;
    QAction* Dodaj1;
    QAction* Usun1;
    QAction* Zamknij1;
    QMenu* Wydruki1; // "&Wydruki"
    QLabel* EtatyCaptionPanel; // a blank and the row's ImieNazwisko
    QLabel* lblIloscPrac; // the number after "Ilość prac.na liście:"
    QLabel* lblPobrana; // "Pobrana :" or, before 2003, the sum of SumKCH
    QLabel* lblOdliczona;
    // The side panel's values, keyed by the field they show.
    std::vector<std::pair<QString, QLabel*>> Informacje;
    // The error panel: header and list, "X", and its popup menu.
    QFrame* pnlRaportBledow;
    QTableView* lbxRaportBledow;
    QToolButton* sbtnCloseRaportBledow;
    QAction* ZapiszDoPliku1; // "&Zapisz do pliku"
    QAction* WyczyscListe1; // "Wyczyść listę"
    QTimer* Timer1; // 30 s, the row count

    // The month has no list or an approved one.
    bool MiesiacZablokowany() const override { return locked_; }

    void FormCreate();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    // The working period changed: the month's rows are read again.
    void RefreshPeriod();
    void UpdateButtons();
    void DodajClick();
    // "&Kopiuj ": the copy dialog over the working month.
    void bbnPrzekopujClick();
    void EdycjaClick();
    void UsunClick();
    void SpeedButton3Click();
    void sbtnCloseRaportBledowClick();
    // Sets the count label from GetRecCount; errors leave it as it was.
    void UpdateRecCount();
    // The status and side panels follow the grid's current row.
    void ShowCurrentRow();
    void BuildColumns() override;

    bool EdytorOtwarty() const override { return editorOpen_; }
    ListaBledow& PanelBledow() override { return bledy_; }

signals:
    // The browser closed; the shell releases it.
    void closed();
    // A payroll-list printout of the month.
    void commandRequested(Command command);

private:
    // The month's list, offered when it is missing; true when the month is
    // locked.
    bool monthLocked();
    // Runs one of the editor's entries with the browser's steps around it.
    void runEditor(const std::function<void()>& entry);
    void buildPrintMenu();
    void gridKeyDown(int& key, Qt::KeyboardModifiers shift);

    ListaBledow bledy_{ListaBledow::Rodzaj::PanelPrzegladarki};
    bool locked_ = true;
    // The period (year * 100 + month) whose list the user declined to create.
    int declinedPeriod_ = 0;
    bool editorOpen_ = false;
    EtatRowEditor editor_;
};

extern TfrmBrowseEtat* frmBrowseEtat;
