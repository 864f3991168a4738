/*
 * Holds the table that leads from a register's kind, an action, a document code and a year to the
 * function that opens the matching editor, and hands that table to the register browser. The entry
 * functions share one signature; most create a form on the calling browser and start its add or
 * edit mode, while some show only a message. New ZUS documents pass through the table twice: the
 * row with code 0 opens a dialog of choice, and the chosen code is then looked up for the real
 * editor. The link has to be set before a browser can find its editors here.
 */
#include "app/registereditors.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "declarations/edeklaracje/registeredeklaracje.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit12/edpit12_2009.h"
#include "declarations/pit12/edpit12_2012.h"
#include "declarations/pit12/edpit12_2013.h"
#include "declarations/pit8b/edpit8b_2003.h"
#include "framework/brbank.h"
#include "framework/editdanekadrowe.h"
#include "framework/edkouzys.h"
#include "framework/edsklzus.h"
#include "framework/edwkal.h"
#include "framework/edwymiar.h"
#include "framework/kopgrup.h"
#include "hr/absences/editnieobecnosci.h"
#include "hr/dictionaries/edbank.h"
#include "hr/dictionaries/edus.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "platform/ui/form.h"
#include "zus/dlgaddzus.h"
#include "zus/edraport.h"
#include "zus/edzglpl.h"
#include "zus/edzglub.h"

#include <QRadioButton>
#include <limits>

namespace {

// First year of a range with no lower limit. Both ends of a range belong to it: a row with 2002
// and 2002 serves that one year.
constexpr int anyYear = 0;
// Last year of a range with no upper limit. A row that ends here also takes years still to come,
// so a new form for a later year means closing the old range first.
constexpr int lastYear = std::numeric_limits<int>::max();
// Short names for the action column of the table.
constexpr auto Add = RecordAction::Add;
constexpr auto Edit = RecordAction::Edit;

// Adding and editing use the same form class, so the title set here is what tells the user which
// of the two is running.
void addKosztyUzysku(const EntryCall& call)
{
    auto form = ui::makeForm<TfrmEditKosztyUzysku>(&call.browser);
    form->setWindowTitle(QStringLiteral("Wprowadzanie Kosztów uzyskania / Ulgi zaliczki"));
    form->ShowAdd();
}

// Sets its own title for the same reason as the add function; the record to edit is not passed,
// only the browser the form is created on.
void editKosztyUzysku(const EntryCall& call)
{
    auto form = ui::makeForm<TfrmEditKosztyUzysku>(&call.browser);
    form->setWindowTitle(QStringLiteral("Poprawianie Kosztów uzyskania / Ulgi zaliczki"));
    form->ShowEdit();
}

// Sets no title, so the form keeps the one it gives itself.
void addSkladkiZUS(const EntryCall& call)
{
    ui::makeForm<TfrmEditSkladkiZUS>(&call.browser)->ShowAdd();
}

// The counterpart for an existing record: same form class, other mode.
void editSkladkiZUS(const EntryCall& call)
{
    ui::makeForm<TfrmEditSkladkiZUS>(&call.browser)->ShowEdit();
}

// No title is set here either; the mode is chosen by the method called.
void addWymiar(const EntryCall& call)
{
    ui::makeForm<TfrmEditWymiarCzasuPracy>(&call.browser)->ShowAdd();
}

void editWymiar(const EntryCall& call)
{
    ui::makeForm<TfrmEditWymiarCzasuPracy>(&call.browser)->ShowEdit();
}

// Serves the register in which the groups are set up (bkBrowseGrupyCreate). Putting employees into
// a group belongs to bkBrowseGrupy and goes through addDoGrupy.
void addKategoria(const EntryCall& call)
{
    ui::makeForm<TfrmEditKategorieKadrowe>(&call.browser)->ShowAdd();
}

void editKategoria(const EntryCall& call)
{
    ui::makeForm<TfrmEditKategorieKadrowe>(&call.browser)->ShowEdit();
}

// The group dialog adds employees to the element current in the tree; a
// category or an empty tree names no group.
void addDoGrupy(const EntryCall& call)
{
    db::Dataset* tree = call.browser.srcBrowse->dataset();
    // The order of the tests matters: the dataset pointer comes first, then whether it is open and
    // has a row, and only then is a field read. The value -2 in IDPracownika marks a row as a
    // group element; with any other value the user is asked to pick one and no dialog opens.
    if (!tree || !tree->isActive() || tree->isEmpty()
        || tree->fieldByName(QStringLiteral("IDPracownika")).asInteger() != -2) {
        ShowInformation(QStringLiteral("Proszę wybrać element grupy."));
        return;
    }
    // The ID of the current row goes to the dialog as the target of the copy. The register has an
    // Add row in the table and no Edit row, so there is no matching edit function.
    const int element = tree->fieldByName(QStringLiteral("ID")).asInteger();
    ui::makeForm<TfrmKopiowanieGrup>(&call.browser)->ShowAdd(element);
}

// Common path of the dictionary editors below. The editor class is the template argument and needs
// ShowAdd and ShowEdit callable without arguments; an empty caption leaves the form's own title
// untouched.
template <class Editor> void runEditor(const EntryCall& call, const QString& caption, bool add)
{
    auto form = ui::makeForm<Editor>(&call.browser);
    if (!caption.isEmpty())
        form->setWindowTitle(caption);
    // The title is already in place at this point, so the form appears with it from the start.
    if (add)
        form->ShowAdd();
    else
        form->ShowEdit();
}

// Used by two kinds of register, bkUrzedySkGet and bkUrzedySkBrowse; a change here shows in both.
void addUS(const EntryCall& call)
{
    runEditor<TfrmEditUS>(call, QStringLiteral("Wprowadzanie nowego Urzędu Skarbowego"), true);
}

// Shared by the same two kinds as addUS.
void editUS(const EntryCall& call)
{
    runEditor<TfrmEditUS>(call, QStringLiteral("Poprawianie danych Urzędu Skarbowego"), false);
}

// Differs from editBank in the title and in the last argument, which must agree: true goes with
// the title for a new bank.
void addBank(const EntryCall& call)
{
    runEditor<TfrmEditBank>(call, QStringLiteral("Wprowadzanie nowego banku"), true);
}

void editBank(const EntryCall& call)
{
    runEditor<TfrmEditBank>(call, QStringLiteral("Poprawianie danych banku"), false);
}

// The empty caption makes runEditor skip the title, so adding and editing both show the form's
// own.
void addWzorKalendarza(const EntryCall& call)
{
    runEditor<TfrmEditWzorKalendarza>(call, {}, true);
}

void editWzorKalendarza(const EntryCall& call)
{
    runEditor<TfrmEditWzorKalendarza>(call, {}, false);
}

// Opens the form directly, without runEditor, as there is no title to set.
void addUmowa(const EntryCall& call)
{
    ui::makeForm<TfrmEditUmowa>(&call.browser)->ShowAdd();
}

void editUmowa(const EntryCall& call)
{
    ui::makeForm<TfrmEditUmowa>(&call.browser)->ShowEdit();
}

// Reached from the bkWypowiedzUmowaOprace register, which has a form class of its own, apart from
// the one for contracts and the one for their termination.
void addWypowiedzenie(const EntryCall& call)
{
    ui::makeForm<TfrmEditWypWarunkow>(&call.browser)->ShowAdd();
}

void editWypowiedzenie(const EntryCall& call)
{
    ui::makeForm<TfrmEditWypWarunkow>(&call.browser)->ShowEdit();
}

// Reached from the bkRozwiazanieUmowyOprac register, for every year.
void addRozwiazanie(const EntryCall& call)
{
    ui::makeForm<TfrmEditRozwUm>(&call.browser)->ShowAdd();
}

void editRozwiazanie(const EntryCall& call)
{
    ui::makeForm<TfrmEditRozwUm>(&call.browser)->ShowEdit();
}

// The table offers this editor from 2003 on and has no row of this kind for earlier years, so
// neither adding nor editing is provided for them.
void addSwiadectwo(const EntryCall& call)
{
    ui::makeForm<TfrmEditSwiadectwo2003>(&call.browser)->ShowAdd();
}

void editSwiadectwo(const EntryCall& call)
{
    ui::makeForm<TfrmEditSwiadectwo2003>(&call.browser)->ShowEdit();
}

// One function for several registers: the declaration type column of the row decides which form is
// meant. The PIT-4 rows carry 1, PIT-8A 2, PIT-11 4, PIT-40 5 and PIT-2 6. The number is cast to
// TPitTyp unchecked, so the column must hold values of that enumeration. PIT-8B for 2006 also
// comes here, with the 4 of PIT-11.
void newDeclaration(const EntryCall& call)
{
    OpenNewDeclaration(TPitTyp(call.pitTyp), call.rok);
}

// Takes type and year just as newDeclaration does, so the Add and Edit rows of a register must
// carry the same type number.
void editDeclaration(const EntryCall& call)
{
    OpenDeclarationForEdit(TPitTyp(call.pitTyp), call.rok);
}

// The call is ignored, since the function behind it takes no arguments; the parameter is there
// because all entry points in the table share one signature.
void addPrzyczyna(const EntryCall&)
{
    ShowAddPrzyczynaNieobecnosci();
}

void editPrzyczyna(const EntryCall&)
{
    ShowEditPrzyczynaNieobecnosci();
}

// The PIT-8B and PIT-12 editors: plain forms, one per action.
template <class Editor> void newPlainDeclaration(const EntryCall& call)
{
    // No year is passed on: the year range of the row has already picked the class. A PIT-12 for
    // 2010 falls into 2009 to 2011 and so gets TfrmEditPIT12_2009.
    ui::makeForm<Editor>(&call.browser)->NewDeclaration();
}

// Follows the same year ranges as the new declarations, except for PIT-12 from 2017 on, where
// editing stays with the 2013 form.
template <class Editor> void editPlainDeclaration(const EntryCall& call)
{
    ui::makeForm<Editor>(&call.browser)->EditDeclaration();
}

// A year for which the program has no editor of the register's form.
void noEditor(const EntryCall& call)
{
    // Only two registers have rows leading here, so whatever is not PIT-8B is named PIT-12. Those
    // rows carry a type number just for this message; a third register would need its own branch.
    // The years concerned are 2004, 2005 and from 2007 on for PIT-8B, and up to 2003 for PIT-12.
    const QString form
        = call.pitTyp == int(typPit8B) ? QStringLiteral("PIT-8B") : QStringLiteral("PIT-12");
    ShowInformation(QStringLiteral("Program nie ma edytora deklaracji %1 dla roku %2.")
                        .arg(form)
                        .arg(call.rok));
}

// Answers only the adding of a PIT-12 from 2017 on. Editing has no such limit: the row of
// TfrmEditPIT12_2013 runs on without an end, so declarations already in the register can still be
// opened.
void pit12Withdrawn(const EntryCall&)
{
    ShowInformation(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                   "podatkowy przestał obowiązywać."));
}

// The editor of each document the dialog of new documents chose, in turn.
void runZusEditors(TfrmMyBrowse& browser, int kind, const QList<int>& codes)
{
    // Each code is looked up as if the browser had asked for it: kind bkZUS_ZglPlatnika_Browse
    // with code 12 finds the row of TfrmEditFZgloszenieZFA. A code must never be 0, because that
    // row is the dialog itself and would open it again. The table is fetched through
    // RegisterEditors(), declared in the header, since it is defined further down and points back
    // at the functions that call this one.
    for (const int code : codes)
        RunRegisterEntry(FindRegisterEntry(RegisterEditors(), kind, RecordAction::Add, A_Rok, code),
            browser, A_Rok);
}

// The radio buttons of a dialog of new documents that are checked, as codes.
QList<int> chosenCodes(std::initializer_list<std::pair<QRadioButton*, int>> choices)
{
    // The codes keep the order in which the buttons are listed. With no button checked the list is
    // empty, and runZusEditors then opens nothing.
    QList<int> codes;
    for (const auto& [radio, code] : choices)
        if (radio->isChecked())
            codes << code;
    return codes;
}

// Stands in the Add row with code 0, the one for a new payer document whose type is not yet known.
// Any answer but Yes ends it without opening an editor.
void newZusPayerDocument(const EntryCall& call)
{
    auto dialog = ui::makeForm<TfrmDlgAddZgloszeniaPl>(&call.browser);
    if (dialog->showModal() != ui::ModalResult::Yes)
        return;
    // The numbers must equal the code column of the payer rows, 11 to 16. A new document type
    // needs its button here and an Add and an Edit row there.
    runZusEditors(call.browser, bkZUS_ZglPlatnika_Browse,
        chosenCodes({{dialog->rdbZPA, 11}, {dialog->rdbZFA, 12}, {dialog->rdbZIPA, 13},
            {dialog->rdbZWPA, 14}, {dialog->rdbZBA, 15}, {dialog->rdbZAA, 16}}));
}

// The same path as for the payer's documents, but the dialog also asks for a date and whether a
// whole group is meant.
void newZusInsuredDocument(const EntryCall& call)
{
    auto dialog = ui::makeForm<TfrmDlgAddZgloszeniaUS>(&call.browser);
    if (dialog->showModal() != ui::ModalResult::Yes)
        return;
    // Only kind, code and year travel through the table, so these two answers are left in
    // variables outside the function. They must be set before the editors run. A cancelled dialog
    // returns earlier and leaves both as they were.
    ZgloszenieGroupAdd = dialog->rdbGrupa->isChecked();
    ZgloszenieDate = dialog->DataDeklaracji();
    // The identification change (ZIUA) is never offered and has no editor here.
    runZusEditors(call.browser, bkZUS_ZglUbezp_Browse,
        chosenCodes({{dialog->rdbZUA, 1}, {dialog->rdbZZA, 2}, {dialog->rdbZCNA, 4},
            {dialog->rdbZCZA, 5}, {dialog->rdbZWUA, 6}}));
}

// Step from the dialog to the report editors, codes 21 to 24; as with the other two dialogs, only
// Yes goes on.
void newZusReport(const EntryCall& call)
{
    auto dialog = ui::makeForm<TfrmDlgAddDeklaracje>(&call.browser);
    if (dialog->showModal() != ui::ModalResult::Yes)
        return;
    // Set on each accepted dialog, without a question to the user, and not reset here; it has to
    // precede the editors opened below.
    RaportGroupAdd = true;
    runZusEditors(call.browser, bkZUS_RozlUbezp_Browse,
        chosenCodes({{dialog->rdbRCA, 21}, {dialog->rdbRNA, 22}, {dialog->rdbRZA, 23},
            {dialog->rdbRSA, 24}}));
}

// One template for payer documents, insured persons' documents and reports alike. The code has
// done its work once the row is found: the class alone tells the documents apart, so a row with
// the wrong class would open the wrong form without any error.
template <class Editor> void addZusDocument(const EntryCall& call)
{
    ui::makeForm<Editor>(&call.browser)->ShowAdd();
}

// The ZUS registers have no Edit row with code 0, as no dialog is needed for an existing document.
// The lookup must therefore be given the document's own code, such as 21 for TfrmEditFRaportRCA.
template <class Editor> void editZusDocument(const EntryCall& call)
{
    ui::makeForm<Editor>(&call.browser)->ShowEdit();
}

// clang-format off
const RegisterEntry entries[] = {
    // kind, action, code, years, declaration type, editor, entry point
    {bkUrzedySkGet, Add, 0, anyYear, lastYear, 0, "TfrmEditUS.ShowAdd", addUS},
    {bkUrzedySkGet, Edit, 0, anyYear, lastYear, 0, "TfrmEditUS.ShowEdit", editUS},
    {bkUrzedySkBrowse, Add, 0, anyYear, lastYear, 0, "TfrmEditUS.ShowAdd", addUS},
    {bkUrzedySkBrowse, Edit, 0, anyYear, lastYear, 0, "TfrmEditUS.ShowEdit", editUS},
    {bkBankBrowse, Add, 0, anyYear, lastYear, 0, "TfrmEditBank.ShowAdd", addBank},
    {bkBankBrowse, Edit, 0, anyYear, lastYear, 0, "TfrmEditBank.ShowEdit", editBank},
    {bkKosztyUskBrowse, Add, 0, anyYear, lastYear, 0, "TfrmEditKosztyUzysku.ShowAdd", addKosztyUzysku},
    {bkKosztyUskBrowse, Edit, 0, anyYear, lastYear, 0, "TfrmEditKosztyUzysku.ShowEdit", editKosztyUzysku},
    {bkKalenWzoryBrowse, Add, 0, anyYear, lastYear, 0, "TfrmEditWzorKalendarza.ShowAdd", addWzorKalendarza},
    {bkKalenWzoryBrowse, Edit, 0, anyYear, lastYear, 0, "TfrmEditWzorKalendarza.ShowEdit", editWzorKalendarza},
    {bkPity_2_Browse, Add, 0, anyYear, lastYear, 6, "OpenNewDeclaration", newDeclaration},
    {bkPity_2_Browse, Edit, 0, anyYear, lastYear, 6, "OpenDeclarationForEdit", editDeclaration},
    {bkPity_4_Browse, Add, 0, anyYear, lastYear, 1, "OpenNewDeclaration", newDeclaration},
    {bkPity_4_Browse, Edit, 0, anyYear, lastYear, 1, "OpenDeclarationForEdit", editDeclaration},
    {bkPity_8a_Browse, Add, 0, anyYear, lastYear, 2, "OpenNewDeclaration", newDeclaration},
    {bkPity_8a_Browse, Edit, 0, anyYear, lastYear, 2, "OpenDeclarationForEdit", editDeclaration},
    {bkPity_8b_Browse, Add, 0, 2002, 2002, 0, "TfrmEditPIT8b_2002.NewDeclaration", newPlainDeclaration<TfrmEditPIT8b_2002>},
    {bkPity_8b_Browse, Add, 0, 2003, 2003, 0, "TfrmEditPIT8b_2003.NewDeclaration", newPlainDeclaration<TfrmEditPIT8b_2003>},
    // The 2006 editor of PIT-11 also serves PIT-8B.
    {bkPity_8b_Browse, Add, 0, 2006, 2006, 4, "OpenNewDeclaration", newDeclaration},
    {bkPity_8b_Browse, Add, 0, 2004, 2005, 3, "ShowInformation", noEditor},
    {bkPity_8b_Browse, Add, 0, 2007, lastYear, 3, "ShowInformation", noEditor},
    {bkPity_8b_Browse, Edit, 0, 2002, 2002, 0, "TfrmEditPIT8b_2002.EditDeclaration", editPlainDeclaration<TfrmEditPIT8b_2002>},
    {bkPity_8b_Browse, Edit, 0, 2003, 2003, 0, "TfrmEditPIT8b_2003.EditDeclaration", editPlainDeclaration<TfrmEditPIT8b_2003>},
    {bkPity_8b_Browse, Edit, 0, 2006, 2006, 4, "OpenDeclarationForEdit", editDeclaration},
    {bkPity_8b_Browse, Edit, 0, 2004, 2005, 3, "ShowInformation", noEditor},
    {bkPity_8b_Browse, Edit, 0, 2007, lastYear, 3, "ShowInformation", noEditor},
    {bkPity_11_Browse, Add, 0, anyYear, lastYear, 4, "OpenNewDeclaration", newDeclaration},
    {bkPity_11_Browse, Edit, 0, anyYear, lastYear, 4, "OpenDeclarationForEdit", editDeclaration},
    {bkPity_12_Browse, Add, 0, anyYear, 2003, 7, "ShowInformation", noEditor},
    {bkPity_12_Browse, Edit, 0, anyYear, 2003, 7, "ShowInformation", noEditor},
    {bkPity_12_Browse, Add, 0, 2004, 2008, 0, "TfrmEditPIT12_2004.NewDeclaration", newPlainDeclaration<TfrmEditPIT12_2004>},
    {bkPity_12_Browse, Add, 0, 2009, 2011, 0, "TfrmEditPIT12_2009.NewDeclaration", newPlainDeclaration<TfrmEditPIT12_2009>},
    {bkPity_12_Browse, Add, 0, 2012, 2012, 0, "TfrmEditPIT12_2012.NewDeclaration", newPlainDeclaration<TfrmEditPIT12_2012>},
    {bkPity_12_Browse, Add, 0, 2013, 2016, 0, "TfrmEditPIT12_2013.NewDeclaration", newPlainDeclaration<TfrmEditPIT12_2013>},
    {bkPity_12_Browse, Add, 0, 2017, lastYear, 0, "ShowInformation", pit12Withdrawn},
    {bkPity_12_Browse, Edit, 0, 2004, 2008, 0, "TfrmEditPIT12_2004.EditDeclaration", editPlainDeclaration<TfrmEditPIT12_2004>},
    {bkPity_12_Browse, Edit, 0, 2009, 2011, 0, "TfrmEditPIT12_2009.EditDeclaration", editPlainDeclaration<TfrmEditPIT12_2009>},
    {bkPity_12_Browse, Edit, 0, 2012, 2012, 0, "TfrmEditPIT12_2012.EditDeclaration", editPlainDeclaration<TfrmEditPIT12_2012>},
    {bkPity_12_Browse, Edit, 0, 2013, lastYear, 0, "TfrmEditPIT12_2013.EditDeclaration", editPlainDeclaration<TfrmEditPIT12_2013>},
    {bkPity_40_Browse, Add, 0, anyYear, lastYear, 5, "OpenNewDeclaration", newDeclaration},
    {bkPity_40_Browse, Edit, 0, anyYear, lastYear, 5, "OpenDeclarationForEdit", editDeclaration},
    {bkZUS_ZglPlatnika_Browse, Add, 0, anyYear, lastYear, 0, "TfrmDlgAddZgloszeniaPl", newZusPayerDocument},
    {bkZUS_ZglPlatnika_Browse, Add, 11, anyYear, lastYear, 0, "TfrmEditFZgloszenieZPA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZPA>},
    {bkZUS_ZglPlatnika_Browse, Add, 12, anyYear, lastYear, 0, "TfrmEditFZgloszenieZFA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZFA>},
    {bkZUS_ZglPlatnika_Browse, Add, 13, anyYear, lastYear, 0, "TfrmEditFZgloszenieZIPA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZIPA>},
    {bkZUS_ZglPlatnika_Browse, Add, 14, anyYear, lastYear, 0, "TfrmEditFZgloszenieZWPA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZWPA>},
    {bkZUS_ZglPlatnika_Browse, Add, 15, anyYear, lastYear, 0, "TfrmEditFZgloszenieZBA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZBA>},
    {bkZUS_ZglPlatnika_Browse, Add, 16, anyYear, lastYear, 0, "TfrmEditFZgloszenieZAA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZAA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 11, anyYear, lastYear, 0, "TfrmEditFZgloszenieZPA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZPA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 12, anyYear, lastYear, 0, "TfrmEditFZgloszenieZFA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZFA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 13, anyYear, lastYear, 0, "TfrmEditFZgloszenieZIPA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZIPA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 14, anyYear, lastYear, 0, "TfrmEditFZgloszenieZWPA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZWPA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 15, anyYear, lastYear, 0, "TfrmEditFZgloszenieZBA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZBA>},
    {bkZUS_ZglPlatnika_Browse, Edit, 16, anyYear, lastYear, 0, "TfrmEditFZgloszenieZAA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZAA>},
    {bkZUS_ZglUbezp_Browse, Add, 0, anyYear, lastYear, 0, "TfrmDlgAddZgloszeniaUS", newZusInsuredDocument},
    {bkZUS_ZglUbezp_Browse, Add, 1, anyYear, lastYear, 0, "TfrmEditFZgloszenieZUA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZUA>},
    {bkZUS_ZglUbezp_Browse, Add, 2, anyYear, lastYear, 0, "TfrmEditFZgloszenieZZA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZZA>},
    {bkZUS_ZglUbezp_Browse, Add, 4, anyYear, lastYear, 0, "TfrmEditFZgloszenieZCNA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZCNA>},
    {bkZUS_ZglUbezp_Browse, Add, 5, anyYear, lastYear, 0, "TfrmEditFZgloszenieZCZA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZCZA>},
    {bkZUS_ZglUbezp_Browse, Add, 6, anyYear, lastYear, 0, "TfrmEditFZgloszenieZWUA.ShowAdd", addZusDocument<TfrmEditFZgloszenieZWUA>},
    {bkZUS_ZglUbezp_Browse, Edit, 1, anyYear, lastYear, 0, "TfrmEditFZgloszenieZUA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZUA>},
    {bkZUS_ZglUbezp_Browse, Edit, 2, anyYear, lastYear, 0, "TfrmEditFZgloszenieZZA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZZA>},
    {bkZUS_ZglUbezp_Browse, Edit, 4, anyYear, lastYear, 0, "TfrmEditFZgloszenieZCNA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZCNA>},
    {bkZUS_ZglUbezp_Browse, Edit, 5, anyYear, lastYear, 0, "TfrmEditFZgloszenieZCZA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZCZA>},
    {bkZUS_ZglUbezp_Browse, Edit, 6, anyYear, lastYear, 0, "TfrmEditFZgloszenieZWUA.ShowEdit", editZusDocument<TfrmEditFZgloszenieZWUA>},
    {bkZUS_RozlUbezp_Browse, Add, 0, anyYear, lastYear, 0, "TfrmDlgAddDeklaracje", newZusReport},
    {bkZUS_RozlUbezp_Browse, Add, 21, anyYear, lastYear, 0, "TfrmEditFRaportRCA.ShowAdd", addZusDocument<TfrmEditFRaportRCA>},
    {bkZUS_RozlUbezp_Browse, Add, 22, anyYear, lastYear, 0, "TfrmEditFRaportRNA.ShowAdd", addZusDocument<TfrmEditFRaportRNA>},
    {bkZUS_RozlUbezp_Browse, Add, 23, anyYear, lastYear, 0, "TfrmEditFRaportRZA.ShowAdd", addZusDocument<TfrmEditFRaportRZA>},
    {bkZUS_RozlUbezp_Browse, Add, 24, anyYear, lastYear, 0, "TfrmEditFRaportRSA.ShowAdd", addZusDocument<TfrmEditFRaportRSA>},
    {bkZUS_RozlUbezp_Browse, Edit, 21, anyYear, lastYear, 0, "TfrmEditFRaportRCA.ShowEdit", editZusDocument<TfrmEditFRaportRCA>},
    {bkZUS_RozlUbezp_Browse, Edit, 22, anyYear, lastYear, 0, "TfrmEditFRaportRNA.ShowEdit", editZusDocument<TfrmEditFRaportRNA>},
    {bkZUS_RozlUbezp_Browse, Edit, 23, anyYear, lastYear, 0, "TfrmEditFRaportRZA.ShowEdit", editZusDocument<TfrmEditFRaportRZA>},
    {bkZUS_RozlUbezp_Browse, Edit, 24, anyYear, lastYear, 0, "TfrmEditFRaportRSA.ShowEdit", editZusDocument<TfrmEditFRaportRSA>},
    {bkBrowseSkladkiZUS, Add, 0, anyYear, lastYear, 0, "TfrmEditSkladkiZUS.ShowAdd", addSkladkiZUS},
    {bkBrowseSkladkiZUS, Edit, 0, anyYear, lastYear, 0, "TfrmEditSkladkiZUS.ShowEdit", editSkladkiZUS},
    {bkUmowaOprace, Add, 0, anyYear, lastYear, 0, "TfrmEditUmowa.ShowAdd", addUmowa},
    {bkUmowaOprace, Edit, 0, anyYear, lastYear, 0, "TfrmEditUmowa.ShowEdit", editUmowa},
    {bkWypowiedzUmowaOprace, Add, 0, anyYear, lastYear, 0, "TfrmEditWypWarunkow.ShowAdd", addWypowiedzenie},
    {bkWypowiedzUmowaOprace, Edit, 0, anyYear, lastYear, 0, "TfrmEditWypWarunkow.ShowEdit", editWypowiedzenie},
    {bkRozwiazanieUmowyOprac, Add, 0, anyYear, lastYear, 0, "TfrmEditRozwUm.ShowAdd", addRozwiazanie},
    {bkRozwiazanieUmowyOprac, Edit, 0, anyYear, lastYear, 0, "TfrmEditRozwUm.ShowEdit", editRozwiazanie},
    {bkSwiadectwoPracy, Add, 0, 2003, lastYear, 0, "TfrmEditSwiadectwo2003.ShowAdd", addSwiadectwo},
    {bkSwiadectwoPracy, Edit, 0, 2003, lastYear, 0, "TfrmEditSwiadectwo2003.ShowEdit", editSwiadectwo},
    {bkWymiarCzasuPracy, Add, 0, anyYear, lastYear, 0, "TfrmEditWymiarCzasuPracy.ShowAdd", addWymiar},
    {bkWymiarCzasuPracy, Edit, 0, anyYear, lastYear, 0, "TfrmEditWymiarCzasuPracy.ShowEdit", editWymiar},
    {bkBrowseGrupyCreate, Add, 0, anyYear, lastYear, 0, "TfrmEditKategorieKadrowe.ShowAdd", addKategoria},
    {bkBrowseGrupyCreate, Edit, 0, anyYear, lastYear, 0, "TfrmEditKategorieKadrowe.ShowEdit", editKategoria},
    {bkBrowseGrupy, Add, 0, anyYear, lastYear, 0, "TfrmKopiowanieGrup.ShowAdd", addDoGrupy},
    {bkPrzyczynyNieob, Add, 0, anyYear, lastYear, 0, "TfrmEditNieobecnosci.ShowAdd", addPrzyczyna},
    {bkPrzyczynyNieob, Edit, 0, anyYear, lastYear, 0, "TfrmEditNieobecnosci.ShowEdit", editPrzyczyna},
};
// clang-format on

} // namespace

// The array has static storage and is constant, so it stays valid as long as the program runs. For
// one kind, action and code the year ranges do not overlap, which means at most one row fits and
// the order of rows does not matter; a new row has to keep this so.
RegisterEntries RegisterEditors()
{
    return entries;
}

void LinkRegisterBrowser()
{
    // The browser gets the table through this variable and so need not know the editor classes
    // itself.
    MyBrowseLinks.Editors = RegisterEditors();
    // A factory rather than an object: each call makes a new set of actions for the browser it is
    // given, and the caller owns the result. The lambda captures nothing, so it can be kept for
    // the whole run.
    MyBrowseLinks.EDeclarations
        = [](TfrmMyBrowse& browser) { return std::make_unique<TRegisterEDeclarations>(browser); };
}
