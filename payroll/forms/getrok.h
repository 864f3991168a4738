#pragma once

#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>

// The accounting-year chooser "Wybór roku": lists the firm's years
// (f0008Y&D), makes one the working year A_Rok, opens the new-year wizard and
// deletes a year that holds no documents. Created per use by the main
// window, shown modally into frmGetRok and released.
//
// With MustChooseYear set the chooser demands a choice: its opening sets
// StopStartup, which only choosing a year clears, and "&Zamknij" (also the
// window system's close box) asks whether to create a year first. Without
// it a close leaves StopStartup as it was.
class TfrmGetRok : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmGetRok(QWidget* owner = nullptr);

    QLabel* pnlCaption;
    db::TableDataset* tblRok; // the firm's years, index idxRok
    db::DataSource* dsRok;
    ui::DbGrid* DBGrid1; // "ROK", "POCZĄTEK ROKU", "KONIEC ROKU"
    ui::Button* btnEdycja; // "&Edycja"
    ui::Button* btnUsun; // "&Usuń"
    ui::Button* btnDodaj; // "&Dodaj"
    ui::Button* btnZamknij; // "&Zamknij"
    ui::Button* btnWybierz; // "&Wybierz", the default button
    QMenu* PopupMenu1;
    QAction* miWybierz; // "&Wybierz"
    QAction* miEdytuj; // "&Edytuj", F2
    QAction* miDodaj; // "&Dodaj", Insert
    QAction* miUsun; // "&Usuń", Delete
    QAction* miZamknij; // "&Zamknij"

    bool MustChooseYear = false;

    void FormShow();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Enables what needs a year.
    void UpdateButtons();
    void WybierzClick();
    void DodajClick();
    void EdycjaClick();
    void UsunClick();
    void ZamknijClick();
    void miZamknijClick();

signals:
    // A year became the working year A_Rok, before the chooser closes.
    void yearChosen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Both year tables (this window's and DM1's) re-read after a change.
    void refreshYears();

    QPointer<QWidget> escControl_;
};

extern TfrmGetRok* frmGetRok;

// Why the firm's accounting year `year` cannot be deleted: the message of the
// last of the three document checks (civil-law bills, payroll lists, payroll
// rows of the year in FirmDbPath) that finds a row, or empty. Each check
// stops at the first row.
QString YearDeleteRefusal(int year);

// How the main window opens the chooser.
struct YearChooserRequest {
    // Owner of the chooser: the main window, or none (the application).
    QWidget* owner = nullptr;
    // The user must choose a year; closing without one asks whether to create
    // a year and, when refused, sets StopStartup.
    bool mustChoose = false;
    // The chooser's close button "&Zamknij" and its border icons.
    bool closeEnabled = true;
    bool borderIcons = true;
};
