/*
 * Prints personnel documents from the template named in SzablonFileName. The commands and the
 * template menus are connected in ConnectRtfDocuments. Each handler checks the marked employees
 * first, then the template, and then fills a report form whose pages go to a preview. Documents
 * for several people are gathered in frmWydruku, while the two single-row documents share
 * printSingle and open a preview of their own. The printing handlers that move the register's
 * cursor put it back afterwards, also after an error.
 */
#include "mainwindow/mainzus.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/qvpreview.h"
#include "common/wydruku.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"
#include "framework/brbank.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"

#include "admin/qvfirm.h"

namespace {

const QString MarkingHint = QStringLiteral(
    "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji lub \rz wcisniętym klawiszem "
    "Ctrl i klikając lewym klawiszem myszy\rna nazwisku pracownika.");
// The hint of the two single-employee messages breaks its lines elsewhere.
const QString SingleMarkingHint = QStringLiteral(
    "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji\rlub z wcisniętym klawiszem "
    "Ctrl i klikając lewym klawiszem myszy\rna nazwisku pracownika.");

// With no firm loaded it returns Key_Firma itself, so assigning the result to Key_Firma changes
// nothing in that case.
int firmNumber()
{
    return CurrentFirm ? CurrentFirm->Numer : Key_Firma;
}

// Raises an error instead of returning an empty name, so callers can use the result untested. They
// call it after checking the marked rows, so a missing mark is reported before a missing template.
QString chosenTemplate()
{
    if (SzablonFileName.isEmpty())
        RaiseError(QStringLiteral("Nie wybrano szablonu dokumentu."));
    return SzablonFileName;
}

// A missing column and a null value both give 0, so callers cannot tell them apart. A contract
// with a null ZastepstwoZaID, for instance, passes 0 as the replaced employee.
int intField(db::Dataset& dataSet, const QString& name)
{
    const db::Field* field = dataSet.findField(name);
    return field && !field->isNull() ? field->asInteger() : 0;
}

// The register browser's grid with its dataset; an error when it is not open.
ui::DbGrid& registerGrid()
{
    // The return below dereferences the browser, so it relies on RaiseError leaving the function
    // by an exception.
    if (!frmMyBrowse || !frmMyBrowse->DBbankGrid->dataset())
        RaiseError(QStringLiteral("Rejestr nie jest otwarty."));
    return *frmMyBrowse->DBbankGrid;
}

// Puts the dataset back on `mark` when the scope ends, also after an error.
class KeepPosition {
public:
    // Takes the bookmark at construction, so the object has to be created before the first move of
    // the cursor.
    explicit KeepPosition(db::Dataset& dataSet)
        : dataSet_(dataSet)
        , mark_(dataSet.bookmark())
    {
    }
    ~KeepPosition()
    {
        // An exception leaving a destructor would end the program, above all while another one is
        // already unwinding. The bookmark is also checked, as the dataset may have been closed or
        // reloaded in the meantime.
        try {
            if (dataSet_.isActive() && dataSet_.bookmarkValid(mark_))
                dataSet_.gotoBookmark(mark_);
        } catch (const std::exception&) {
            // The position is a convenience; the print's own outcome stands.
        }
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    db::Dataset& dataSet_;
    db::Bookmark mark_;
};

// A single document of one marked row in the report engine's own preview.
template <class Form>
void printSingle(const QString& message, const std::function<Form*(db::Dataset&)>& create)
{
    ui::DbGrid& grid = registerGrid();
    // Exactly one row is accepted: none and two or more lead to the same message.
    if (grid.markedCount() != 1) {
        ShowInformation(message + SingleMarkingHint);
        return;
    }
    db::Dataset& dataSet = *grid.dataset();
    KeepPosition keep(dataSet);
    // The marked row need not be the one under the cursor, and `create` reads its ids from the
    // current row. The move therefore comes after KeepPosition and before the form is made.
    grid.gotoMarked(0);
    ui::FormPtr<Form> form(create(dataSet));
    form->FormActivate();
    // The pages are prepared before the form goes, so the preview keeps them.
    auto* preview = new TQvPreview1(nullptr, form->QuickRep1.prepare());
    preview->show();
}

} // namespace

void TfrmMainForm::ConnectRtfDocuments()
{
    commandAction(Command::EmploymentContract, "acnUmowaOPrace", [this] { PenaA41Click(); });
    commandAction(
        Command::ContractTermination, "acnRozwiazanieUmowy", [this] { miRozwUmowy1Click(); });
    commandAction(Command::NoticeOfChangedTerms, "acnWypowiedzenieWarunkow",
        [this] { miWypowWarunkow1Click(); });
    commandAction(
        Command::WorkCertificate, "acnSwiadectwoPracy", [this] { mniZSwiadectwoPracy1Click(); });
    // Called by a register browser to fill its template menus. It captures nothing, so it reaches
    // the main window through the global pointer and tests that first.
    MyBrowseLinks.FillRtfTemplateMenus
        = [](const QString& reportClass, QWidget* owner, const QList<QMenu*>& items,
              const std::function<void()>& onSelect) {
              // A report class that is not found leaves the menus as they are.
              const TfrmRepRtfRepClass* kind = FindRtfRepClass(reportClass);
              if (!kind)
                  return;
              // The register's own print menu and the main window's two menus of
              // the document offer the same templates.
              QList<QMenu*> menus = items;
              if (frmMainForm)
                  menus += frmMainForm->PersonnelTemplateMenus(BrowseKind);
              // `onSelect` arrives by reference but is captured by copy, because the menu items
              // call it long after this function has returned.
              FillRtfTemplateMenus(*kind, owner, menus, [onSelect](TExtMenuItem*) { onSelect(); });
          };
}

void TfrmMainForm::acnInneDokumentyExecute(const QList<int>& employees)
{
    if (employees.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany raport.")
            + MarkingHint);
        return;
    }
    // One form serves the whole batch. It starts with employee 0 and gets the real id inside the
    // loop, and a missing template raises its error here, before the preview opens.
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, chosenTemplate(), 0));
    ShowPreview();
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(int(employees.size()));
    try {
        for (int employee : employees) {
            // These globals are set for each employee before the document is refreshed, and they
            // stay on the last one when the loop ends.
            Key_Person = employee;
            Key_Firma = firmNumber();
            // The order matters because the form is reused: the new id first, then the refreshed
            // document, and the report is added last. Adding it earlier would show the previous
            // employee's text.
            form->SetPracownikId(employee);
            form->RefreshDocument();
            preview->AddReport(form->QuickRep1);
            preview->StepProgress();
        }
    } catch (...) {
        // The progress display has to be ended on the failing path as well; the error then goes on
        // to the caller.
        preview->EndProgress();
        throw;
    }
    preview->EndProgress();
    preview->ShowPages();
}

// Prints for one person, with a dialog between the choice and the document. An empty list and a
// list of two or more get the same message.
void TfrmMainForm::acnZestawZaswiadczenieExecute(const QList<int>& employees)
{
    if (employees.size() != 1) {
        ShowInformation(QStringLiteral("Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma "
                                       "być wydrukowane Zaświadczenie o Zarobkach")
            + MarkingHint);
        return;
    }
    // Read before the dialog, so the user does not fill it in only to learn that no template is
    // chosen.
    const QString file = chosenTemplate();
    Key_Person = employees.front();
    Key_Firma = firmNumber();
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> dialog(
        ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr));
    dialog->SetDefaults();
    // Runs after SetDefaults, so whatever it loads from the last contract takes the place of the
    // defaults.
    dialog->LoadLastUmowa(Key_Person);
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
        ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, file, Key_Person));
    // release gives up this method's ownership and hands the dialog to the report form. The local
    // pointer is empty from here on.
    form->AttachDialog(dialog.release());
    // Filled before the preview opens, so a template that cannot be read
    // leaves no empty preview behind.
    form->FormActivate();
    ShowPreview();
    TfrmWydruku* preview = frmWydruku;
    preview->AddReport(form->QuickRep1);
    preview->ShowPages();
}

// Prints one contract for each marked row of the register into a common preview.
void TfrmMainForm::PenaA41Click()
{
    ui::DbGrid& grid = registerGrid();
    if (grid.markedCount() == 0) {
        ShowInformation(
            QStringLiteral(
                "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana umowa o pracę")
            + MarkingHint);
        return;
    }
    const QString file = chosenTemplate();
    db::Dataset& dataSet = *grid.dataset();
    // The loop below walks the whole dataset and would otherwise leave the user on another row.
    KeepPosition keep(dataSet);
    ShowPreview();
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(grid.markedCount());
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form;
    try {
        // All rows are visited and the unmarked ones skipped, so the contracts come out in the
        // register's order, not in the order of marking.
        for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
            if (!grid.isCurrentRowMarked())
                continue;
            const int replaced = intField(dataSet, QStringLiteral("ZastepstwoZaID"));
            const int employee = intField(dataSet, QStringLiteral("IDPracownika"));
            const int contract = intField(dataSet, QStringLiteral("IDKey"));
            // The form is made at the first marked row and reused for the later ones. Both
            // branches have to pass the same three ids, or a later contract would keep a value
            // from the one before it.
            if (!form) {
                form.reset(ui::createForm<TfrmRepUmowaOPraceZastepstwo>(
                    nullptr, file, replaced, employee, contract));
            } else {
                form->ZastepowanyId = replaced;
                form->SetPracownikId(employee);
                form->SetUmowaId(contract);
            }
            form->FormActivate();
            preview->AddReport(form->QuickRep1);
            preview->StepProgress();
        }
    } catch (...) {
        preview->EndProgress();
        throw;
    }
    preview->ShowPages();
    preview->EndProgress();
}

// The template is asked for inside the lambda, so after the marking check. If it is missing, the
// cursor already stands on the marked row and printSingle's KeepPosition takes it back.
void TfrmMainForm::miRozwUmowy1Click()
{
    printSingle<TTFrmRUPUmowaOPrace>(
        QStringLiteral("Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma być wydrukowane "
                       "rozwiązanie umowy"),
        [](db::Dataset& row) {
            return ui::createForm<TTFrmRUPUmowaOPrace>(nullptr, chosenTemplate(),
                intField(row, QStringLiteral("PRAC_ID")), intField(row, QStringLiteral("UMOWA_ID")),
                intField(row, QStringLiteral("ID")));
        });
}

// Follows miRozwUmowy1Click with another form; the register has to offer the same PRAC_ID,
// UMOWA_ID and ID columns.
void TfrmMainForm::miWypowWarunkow1Click()
{
    printSingle<TFrmWUPUmowaOPrace>(
        QStringLiteral("Proszę zaznaczyć TYLKO JENDEGO pracownika dla którego ma być wydrukowane "
                       "wypowiedzenie warunków."),
        [](db::Dataset& row) {
            return ui::createForm<TFrmWUPUmowaOPrace>(nullptr, chosenTemplate(),
                intField(row, QStringLiteral("PRAC_ID")), intField(row, QStringLiteral("UMOWA_ID")),
                intField(row, QStringLiteral("ID")));
        });
}

void TfrmMainForm::mniZSwiadectwoPracy1Click()
{
    ui::DbGrid& grid = registerGrid();
    if (grid.markedCount() == 0) {
        ShowInformation(
            QStringLiteral(
                "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane świadectwo pracy")
            + MarkingHint);
        return;
    }
    // For 2002 and earlier nothing is printed and no message appears; 2003 is the first year that
    // goes on.
    if (A_Rok < 2003)
        return;
    const QString file = chosenTemplate();
    // Kept so that `restore` can set the same register again after printing.
    const TBrowseKind kind = BrowseKind;
    db::Dataset& dataSet = *grid.dataset();
    // The row is remembered by its ID and not by a bookmark, because `restore` may reopen the
    // dataset and then has to look the row up. With no current row the value stays invalid and the
    // lookup is skipped.
    const QVariant current = dataSet.isActive() && !dataSet.eof()
        ? QVariant(intField(dataSet, QStringLiteral("ID")))
        : QVariant();
    ShowPreview();
    TfrmWydruku* preview = frmWydruku;
    preview->StartProgress(2);
    // Used on both the normal and the failing path. The browser pointer is tested again, since the
    // register may be gone by then.
    auto restore = [&] {
        preview->EndProgress();
        BrowseKind = kind;
        if (frmMyBrowse) {
            frmMyBrowse->SetDataSources();
            db::Dataset* browse = frmMyBrowse->DBbankGrid->dataset();
            if (browse && !browse->isActive())
                browse->open();
            if (browse && current.isValid())
                browse->locate(QStringLiteral("ID"), current);
        }
    };
    try {
        for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
            const db::Field* nt = dataSet.findField(QStringLiteral("Nt"));
            // A row needs both the mark and a true Nt; a missing column counts as false. With
            // three rows marked and one of them without Nt, two certificates are printed and the
            // third is passed over without a message.
            if (!grid.isCurrentRowMarked() || !nt || !nt->asBoolean())
                continue;
            // Unlike the contract, each certificate gets a form of its own, which is destroyed at
            // the end of the pass; its report has to be added before that.
            ui::FormPtr<TfrmRepSwiadectwoPracyNT> form(ui::createForm<TfrmRepSwiadectwoPracyNT>(
                nullptr, file, intField(dataSet, QStringLiteral("ID"))));
            form->FormActivate();
            preview->StepProgress();
            preview->AddReport(form->QuickRep1);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    preview->ShowPages();
}
