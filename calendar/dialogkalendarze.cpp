/*
 * Offers the calendar patterns that have a day in A_Rok and starts the run that gives the marked
 * employees their calendars. CreateForGrid builds the dialog and passes the grid to SetGrid, which
 * fills the list and patterns_ together and enables OK. The OK click turns the list row into a
 * pattern key and the two options into flags, then hands both with the marked rows to the progress
 * form. The dialog closes only after that run returns.
 */
#include "calendar/dialogkalendarze.h"

#include "calendar/personcalendar.h"
#include "calendar/progresscalnders.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QVBoxLayout>

TfrmDialogKalndarze::TfrmDialogKalndarze(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDialogKalndarze"));
    setWindowTitle(QStringLiteral("Tworzenie kalendarzy"));
    pnlCaption->setText(QStringLiteral("TWORZENIE KALENDARZY NA ROK %1").arg(A_Rok));

    gbWzory = new QGroupBox(QStringLiteral("Wybierz wzór kalendarza"), pnlCenter);
    gbWzory->setObjectName(QStringLiteral("gbWzory"));
    lbxWzory = new QListWidget(gbWzory);
    lbxWzory->setObjectName(QStringLiteral("lbxWzory"));
    (new QVBoxLayout(gbWzory))->addWidget(lbxWzory);

    gbOpcje = new QGroupBox(QStringLiteral("Opcje"), pnlCenter);
    gbOpcje->setObjectName(QStringLiteral("gbOpcje"));
    chbNiePrzypisuj = new QCheckBox(QStringLiteral("Nie przypisuj nowego wzorca kalendarza, jeśli "
                                                   "pracownik ma już kalendarz na dany rok"),
        gbOpcje);
    chbNiePrzypisuj->setObjectName(QStringLiteral("chbNiePrzypisuj"));
    chbNiePrzypisuj->setChecked(true);
    chbAktywnaUmowa = new QCheckBox(QStringLiteral("Utwórz kalendarze tylko tym pracownikom, "
                                                   "którzy mają aktywną umowę w danym roku"),
        gbOpcje);
    chbAktywnaUmowa->setObjectName(QStringLiteral("chbAktywnaUmowa"));
    chbAktywnaUmowa->setChecked(true);
    auto* options = new QVBoxLayout(gbOpcje);
    options->addWidget(chbNiePrzypisuj);
    options->addWidget(chbAktywnaUmowa);

    auto* center = new QVBoxLayout(pnlCenter);
    center->addWidget(gbWzory, 1);
    center->addWidget(gbOpcje);
    resize(720, 380);

    // The button must not close the dialog by itself: bbnOKClick sets the modal result, so a click
    // without a chosen pattern leaves the dialog open.
    bbnOK->setModalResult(ui::ModalResult::None);
    bbnOK->setEnabled(false);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDialogKalndarze::bbnOKClick);
    onDestroy = [this] {
        lbxWzory->clear();
        grid_ = nullptr;
    };
}

ui::ModalResult TfrmDialogKalndarze::CreateForGrid(ui::DbGrid& Grid)
{
    ui::FormPtr<TfrmDialogKalndarze> dialog = ui::makeForm<TfrmDialogKalndarze>();
    dialog->SetGrid(&Grid);
    return dialog->showModal();
}

void TfrmDialogKalndarze::SetGrid(ui::DbGrid* grid)
{
    grid_ = grid;
    bbnOK->setEnabled(grid != nullptr);
    lbxWzory->clear();
    patterns_.clear();
    if (!grid)
        return;
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych YD."));
    // Row n of lbxWzory stands for patterns_[n], and the OK click relies on it. Sorting or
    // filtering the list alone would pick the wrong pattern.
    patterns_
        = PatternsOfYear(*session, DictionaryDbPath, QDate(A_Rok, 1, 1), QDate(A_Rok + 1, 1, 1));
    for (const CalendarPatternName& pattern : patterns_)
        lbxWzory->addItem(pattern.NazwaWzoruKalendarza);
}

int TfrmDialogKalndarze::Flags() const
{
    // The second option works in reverse: ticked, it leaves cfReplace out. With both boxes ticked,
    // as the constructor sets them, the result is cfEmployedInYear alone.
    return (chbAktywnaUmowa->isChecked() ? cfEmployedInYear : 0)
        | (chbNiePrzypisuj->isChecked() ? 0 : cfReplace);
}

void TfrmDialogKalndarze::bbnOKClick()
{
    const int row = lbxWzory->currentRow();
    // currentRow is -1 without a selection, so the sign is tested before the cast to size_t.
    if (row < 0 || size_t(row) >= patterns_.size()) {
        ShowInformation(QStringLiteral("Proszę wybrać wzór kalendarza."));
        return;
    }
    if (grid_ && grid_->markedCount() == 0)
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracowników, którym mają zostać utworzone kalendarze.")
            + MarkingHint());
    if (grid_ && grid_->markedCount() > 0 && grid_->dataset()) {
        db::Dataset& employees = *grid_->dataset();
        // The run gets this list by pointer. It is declared before progress in the same block and
        // therefore outlives it, as does the lock on the controls.
        const QList<db::Bookmark> marked = grid_->markedRows();
        db::ControlsDisabled frozen(employees);
        auto progress = TfrmProgressCalenders::CreateForPattern(
            Flags(), &marked, &employees, patterns_[size_t(row)].ID_KEY, A_Rok);
        progress->Run();
    }
    setModalResult(ui::ModalResult::OK);
}
