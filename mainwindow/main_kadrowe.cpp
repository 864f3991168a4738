/*
 * Builds the personnel print menus twice, in "&Kadrowe" and in the toolbar's "Wydruki kadrowe",
 * and keeps both in step with the open register. buildPersonnelPrintMenus records the items of
 * each document kind in PersonnelDocuments; Kadrowe1Click then shows either the lines pointing to
 * the register or the template menu, going by frmMyBrowse and BrowseKind. PersonnelTemplateMenus
 * gives out the menus of one kind to be filled. The group report runs separately, from a dialog to
 * the preview.
 */
#include "mainwindow/mainzus.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "hr/groups/dlgrapgrupy.h"
#include "hr/groups/repzestawgrupy.h"
#include "platform/ui/exceptions.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// One row of the table the menus are built from. Captions hold Polish letters and are read as
// UTF-8, while object names are read as Latin-1 and so must stay plain ASCII.
struct DocumentKind {
    TBrowseKind kind;
    const char* name; // object name of the print menu in "&Kadrowe"
    const char* popupName; // its copy in "Wydruki kadrowe"
    const char* pointerName; // the first line pointing to the register
    const char* caption; // the print menu's caption
    const char* browser; // the register's caption, in the pointer lines
};

// The employment documents whose registers fill the template menus.
const DocumentKind documentKinds[] = {
    {bkUmowaOprace, "UmowaoPrac4", "Umowaoprac2", "UmowaoPrac1", "Umowa o &Pracę ",
        "Umowy o pracę"},
    {bkWypowiedzUmowaOprace, "miWypowWarunkow1", "mniWypowieWarun1", "miWypowWarunkow0",
        "Wypowiedzenie warunków umowy o pracę", "Wypowiedzenia warunków umowy o pracę"},
    {bkRozwiazanieUmowyOprac, "miRozwUmowy1", "mniRozwizanie1", "miRozwUmowy0",
        "Rozwiązanie umowy o pracę", "Rozwiązanie umowy o pracę"},
    {bkSwiadectwoPracy, "mniZSwiadectwoPracy1", "mniSwiadectwoPracy1", "mniZSwiadectwoPracy0",
        "Świadectwo pracy", "Świadectwa Pracy"},
};

} // namespace

void TfrmMainForm::buildPersonnelPrintMenus()
{
    Kadrowe1 = Wydruki1->addMenu(QStringLiteral("&Kadrowe"));
    Kadrowe1->setObjectName(QStringLiteral("Kadrowe1"));
    Wy_kadr = new QMenu(this);
    Wy_kadr->setObjectName(QStringLiteral("Wy_kadr"));
    for (const DocumentKind& d : documentKinds) {
        PersonnelDocumentMenus group;
        group.kind = d.kind;
        // Copied into the lambda by value, since the lambda runs on a click long after the loop
        // has ended.
        const TBrowseKind kind = d.kind;
        const auto open = [this, kind] { OpenRegisterBrowser(kind); };
        // The three lines read as one sentence while the register is closed.
        const QString lines[]
            = {QStringLiteral("Wydruki dostępne są"), QStringLiteral("po otwarciu rejestru"),
                QStringLiteral("\"%1\"").arg(QString::fromUtf8(d.browser))};
        // Both passes add to the same group, which ends up with six pointer lines (three in each
        // menu) and two print menus, so Kadrowe1Click can switch both places at once.
        for (QMenu* menu : {Kadrowe1, Wy_kadr}) {
            for (const QString& line : lines) {
                QAction* pointer = menu->addAction(line);
                ui::connectGuarded(pointer, &QAction::triggered, this, open);
                group.pointers.append(pointer);
            }
            QMenu* print = menu->addMenu(QString::fromUtf8(d.caption));
            print->setObjectName(QLatin1String(menu == Kadrowe1 ? d.name : d.popupName));
            group.print.append(print);
            menu->addSeparator();
        }
        // The first pointer comes from Kadrowe1 because that menu is first in the loop above; the
        // other five lines stay unnamed.
        group.pointers.front()->setObjectName(QLatin1String(d.pointerName));
        PersonnelDocuments.append(group);
    }
    acnZestawieniaGrupy = Kadrowe1->addAction(QStringLiteral("Raporty grupowe"));
    acnZestawieniaGrupy->setObjectName(QStringLiteral("acnZestawieniaGrupy"));
    acnZestawieniaGrupy->setVisible(false);
    ui::connectGuarded(
        acnZestawieniaGrupy, &QAction::triggered, this, [this] { acnZestawieniaGrupyExecute(); });
    for (QMenu* menu : {Kadrowe1, Wy_kadr})
        ui::connectGuarded(menu, &QMenu::aboutToShow, this, [this] { Kadrowe1Click(); });
    QAction* tool = addTool(tbrZestawienia, QStringLiteral("tbtWy_kadr"),
        QStringLiteral("Wydruki kadrowe"), QStringLiteral("Wydruki kadrowe"), QStyle::SP_FileIcon);
    tool->setMenu(Wy_kadr);
    // The tool has no handler of its own, so a plain click has to open the menu at once.
    if (auto* button = qobject_cast<QToolButton*>(tbrZestawienia->widgetForAction(tool)))
        button->setPopupMode(QToolButton::InstantPopup);
    // Sets the starting state; without it the pointer lines and the print menus would all be
    // visible until a menu is first opened.
    Kadrowe1Click();
}

void TfrmMainForm::Kadrowe1Click()
{
    // An open employee register with no rows leaves nothing to print.
    db::Dataset* persons = frmBrowsePerson ? frmBrowsePerson->DBPersonGrid->dataset() : nullptr;
    // A closed register leaves the items enabled; an open one with an inactive or empty dataset
    // disables them all.
    const bool enabled = !persons || (persons->isActive() && !persons->isEmpty());
    for (QMenu* menu : {Kadrowe1, Wy_kadr}) {
        for (QAction* item : menu->actions())
            item->setEnabled(enabled);
    }
    // A document's templates are offered while its register is open (the
    // register fills them); otherwise the lines say where the printouts are.
    for (const PersonnelDocumentMenus& group : std::as_const(PersonnelDocuments)) {
        // With the bkSwiadectwoPracy register open, that group hides its pointer lines and shows
        // its print menus, while the other three groups do the opposite.
        const bool printing = frmMyBrowse && BrowseKind == group.kind;
        for (QAction* pointer : group.pointers)
            pointer->setVisible(!printing);
        for (QMenu* print : group.print)
            print->menuAction()->setVisible(printing);
    }
}

void TfrmMainForm::acnZestawieniaGrupyExecute()
{
    // Declared outside the block because the preview still uses QuickRep1 after the dialog is
    // gone. Cancelling returns before Key_Firma or the preview is touched.
    TfrmRepZestawGrupy report;
    {
        const ui::FormPtr<TfrmDlgRapGrupy> dialog = ui::makeForm<TfrmDlgRapGrupy>(this);
        if (dialog->showModal() != ui::ModalResult::OK)
            return;
        report.PrepareQuery(dialog->Choice());
    }
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    ShowPreview();
    frmWydruku->AddReport(report.QuickRep1);
    frmWydruku->ShowPages();
}

QList<QMenu*> TfrmMainForm::PersonnelTemplateMenus(int kind) const
{
    // The list holds the menu from Kadrowe1 first, then the one from Wy_kadr; a kind outside the
    // table gives an empty list. The menus stay owned by their parent menus.
    for (const PersonnelDocumentMenus& group : PersonnelDocuments) {
        if (group.kind == kind)
            return group.print;
    }
    return {};
}
