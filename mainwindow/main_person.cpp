/*
 * Opens and closes the employee register and manages the menu items that depend on it. The
 * register's activeChanged signal drives ShowPersonReports, which swaps the employee print menu
 * for a plain action, and Pracownik1Popup refills that menu whenever it opens. MarkedEmployees
 * supplies the marked rows to the print commands. The employee register and the register browser
 * give way to each other.
 */
#include "common/bigbrowsers.h"
#include "common/msgbox.h"
#include "framework/brbank.h"
#include "framework/exchange/expdourlopbo.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/exceptions.h"

#include <QCoreApplication>
#include <QCursor>
#include <QStyle>

void TfrmMainForm::buildPersonItems()
{
    Pracownik = new QAction(QStringLiteral("&Pracownik"), this);
    Pracownik->setObjectName(QStringLiteral("Pracownik"));
    Pracownik->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    // Placed before Grupa1, which must already be in the menu.
    Wprowadzanie1->insertAction(Grupa1, Pracownik);
    ui::connectGuarded(Pracownik, &QAction::triggered, this, [this] { PracownikClick(); });
    tbtPracownik = addTool(tbrKartoteki, QStringLiteral("tbtPracownik"), QString(),
        QStringLiteral("Pracownik"), QStyle::SP_FileDialogContentsView);
    ui::connectGuarded(tbtPracownik, &QAction::triggered, this, [this] { tbtPracowniklick(); });

    Pracownik1 = Wydruki1->addMenu(QStringLiteral("&Pracownik"));
    Pracownik1->setObjectName(QStringLiteral("Pracownik1"));
    ui::connectGuarded(Pracownik1, &QMenu::aboutToShow, this, [this] { Pracownik1Popup(); });
    // Has the same caption as the menu above; ShowPersonReports keeps just one of the two visible.
    // Choosing this one opens the register.
    Pracownik2 = Wydruki1->addAction(QStringLiteral("&Pracownik"));
    Pracownik2->setObjectName(QStringLiteral("Pracownik2"));
    ui::connectGuarded(Pracownik2, &QAction::triggered, this, [this] { tbtPracowniklick(); });
    Zest_Prac = addTool(tbrZestawienia, QStringLiteral("Zest_Prac"), QString(),
        QStringLiteral("Wydruki pracownicze"), QStyle::SP_FileDialogInfoView);
    ui::connectGuarded(Zest_Prac, &QAction::triggered, this, [this] { Zest_PracClick(); });
    // Has to follow the creation of Pracownik1, Pracownik2 and Zest_Prac, all of which it
    // dereferences.
    ShowPersonReports(false);
    commandAction(Command::SalaryTransfers, "acnPrzelewy", [this] { Przelew1Click(); });
    commandAction(Command::OtherEmployeeDocuments, "acnInneDokumenty",
        [this] { acnInneDokumentyExecute(MarkedEmployees()); });
    commandAction(Command::EarningsCertificate, "acnZestawZaswiadczenie",
        [this] { acnZestawZaswiadczenieExecute(MarkedEmployees()); });
    commandAction(Command::LeaveBasisExport, "acnExpDoUrlopBo", [this] { ExpDoUrlopBoExecute(); });
}

void TfrmMainForm::ExpDoUrlopBoExecute()
{
    if (!frmBrowsePerson)
        return;
    // Declared before the try so that only building and filling the dialog is reported as an
    // export error; what showModal throws passes through unchanged. The call after the catch
    // relies on RaiseError not returning, as the dialog may still be null there.
    std::unique_ptr<TfrmExpDoUrlopBo> dialog;
    try {
        dialog = std::make_unique<TfrmExpDoUrlopBo>(this);
        dialog->SetPersons(&frmBrowsePerson->mtPersons);
    } catch (const std::exception& error) {
        RaiseError(QStringLiteral("Błąd operacji eksportu. ") + QString::fromUtf8(error.what()));
    }
    dialog->showModal();
}

void TfrmMainForm::PracownikClick()
{
    // The register browser is closed first, and events already queued are handled before the
    // employee window opens.
    if (frmMyBrowse) {
        CloseBank();
        QCoreApplication::processEvents();
    }
    // When openMdiWindow returns false the method ends here, so the closing signals below are not
    // connected.
    if (!openMdiWindow(frmBrowsePerson, [this](TfrmBrowsePerson& browser) {
            connect(
                &browser, &TfrmBrowsePerson::activeChanged, this, &TfrmMainForm::ShowPersonReports);
            connect(&browser, &TfrmBrowsePerson::commandRequested, this, &TfrmMainForm::RunCommand);
            connect(&browser, &TfrmBrowsePerson::closed, this, &TfrmMainForm::ClosePerson);
            ui::on(this, &TfrmMainForm::firmReopened, &browser, &TfrmBrowsePerson::FormActivate);
            ui::on(this, &TfrmMainForm::departmentRefreshed, &browser,
                &TfrmBrowsePerson::RefreshDepartment);
        }))
        return;
    ClosePersonWithOthers(*frmBrowsePerson);
    frmBrowsePerson->show();
}

void TfrmMainForm::ClosePersonWithOthers(TfrmBrowsePerson& browser)
{
    // The browser is the context object of both connections, so they end with it and do not pile
    // up when the register is opened again.
    connect(&BigBrowsers(), &BigBrowserSignals::registerBrowserOpening, &browser,
        [this] { ClosePerson(); });
    connect(this, &TfrmMainForm::departmentChangeStarting, &browser, [this] { ClosePerson(); });
}

void TfrmMainForm::tbtPracowniklick()
{
    PracownikClick();
}

void TfrmMainForm::ClosePerson()
{
    CloseBrowser(frmBrowsePerson);
}

QList<int> TfrmMainForm::MarkedEmployees() const
{
    // A closed register and a register without marks look the same to the caller: an empty list.
    return frmBrowsePerson ? frmBrowsePerson->MarkedEmployees() : QList<int>();
}

void TfrmMainForm::ShowPersonReports(bool active)
{
    Pracownik1->menuAction()->setVisible(active);
    Pracownik2->setVisible(!active);
    Zest_Prac->setEnabled(active);
}

void TfrmMainForm::Pracownik1Popup()
{
    // clear() deletes only actions the menu owns. The five PIT actions belong to the main form, so
    // they survive and can be added again each time.
    Pracownik1->clear();
    Pracownik1->addActions({acnRepPit_40, acnRepPit_2, acnRepPit_12, mniPIT_11, PIT8B});
    Pracownik1->addSeparator();
    if (frmBrowsePerson)
        frmBrowsePerson->CopyPrintMenu(Pracownik1);
}

void TfrmMainForm::Zest_PracClick()
{
    // popup() emits aboutToShow, so Pracownik1Popup fills the menu before it appears at the
    // cursor.
    if (frmBrowsePerson)
        Pracownik1->popup(QCursor::pos());
}
