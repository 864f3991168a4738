/*
 * Picks the editor form for a declaration from its type and tax year, or from its PDF kind, and
 * runs one action in it. The year tables give a class name, the registry turns the name into a
 * creator, and the creator receives the PDF kind. The table and the kind passed with it split the
 * years at the same points and must change together. The drivers at the end create the editor,
 * connect and open its data, run the action and release it. No edition for a year means an empty
 * class name and then a null editor.
 */
#include "declarations/factory/uqvydfabrykapit.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "declarations/pit11/pit11editions.h"
#include "declarations/pit2/pit2editions.h"
#include "declarations/pit40/pit40editions.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "declarations/pit4r/pit4reditions.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "declarations/pit8a/pit8aeditions.h"

#include <QHash>

namespace {

// The last tax year the editions serve; later years have no editor.
constexpr int LastYear = 9999;

// Filled on first use, so it does not depend on the order in which static objects are initialised.
// The lambda fills a local table; calling registry() from it would re-enter the initialisation
// still under way.
QHash<QString, DeclarationEditorCreator>& registry()
{
    static QHash<QString, DeclarationEditorCreator> creators = [] {
        QHash<QString, DeclarationEditorCreator> made;
        RegisterPit11Editions(made);
        RegisterPit8AEditions(made);
        RegisterPit2Editions(made);
        RegisterPit40Editions(made);
        RegisterPit4REditions(made);
        // Inserted last, so it replaces an entry of the same name made above. This creator ignores
        // the PDF kind.
        made.insert(
            QStringLiteral("TfrmEditPIT4R_V5"), [](TDeklaracjaPdfKind) -> IQvYdEdytorDeklaracji* {
                return ui::createForm<TfrmEditPIT4R_V5>();
            });
        return made;
    }();
    return creators;
}

void createNamed(
    const QString& className, TDeklaracjaPdfKind pdfKind, IQvYdEdytorDeklaracji*& editor)
{
    // An empty name stands for a year or kind without an edition and gives a null editor without a
    // lookup.
    editor = className.isEmpty() ? nullptr : CreateEditorByClassName(className, pdfKind);
}

} // namespace

// An empty Creator removes the entry. The former creator is returned, empty if there was none, so
// passing it back in a second call restores the earlier state.
DeclarationEditorCreator RegisterDeclarationEditor(
    const QString& ClassName, DeclarationEditorCreator Creator)
{
    DeclarationEditorCreator previous = registry().value(ClassName);
    if (Creator)
        registry().insert(ClassName, std::move(Creator));
    else
        registry().remove(ClassName);
    return previous;
}

// An unknown name gives nullptr. The caller owns the editor it gets and ends it with Release, as
// runEditor does.
IQvYdEdytorDeklaracji* CreateEditorByClassName(const QString& ClassName, TDeklaracjaPdfKind PdfKind)
{
    const auto found = registry().constFind(ClassName);
    if (found == registry().constEnd())
        return nullptr;
    return found.value()(PdfKind);
}

// ---- year tables ------------------------------------------------------------------

QString Pit11EditorClass(int Rok)
{
    // The tests run in rising order and each relies on those before it: 2010 has passed the 2008
    // test and gets the 2009 form. There is no lower limit, so any year before 2007 gets the 2006
    // form.
    if (Rok < 2007)
        return QStringLiteral("TfrmEditPIT11_2006");
    if (Rok == 2007)
        return QStringLiteral("TfrmEditPIT11_2007");
    if (Rok == 2008)
        return QStringLiteral("TfrmEditPIT11_2008");
    if (Rok <= 2010)
        return QStringLiteral("TfrmEditPIT11_2009");
    if (Rok <= 2012)
        return QStringLiteral("TfrmEditPIT11_2011_2012");
    if (Rok == 2013)
        return QStringLiteral("TfrmEditPIT11_2013");
    if (Rok == 2014)
        return QStringLiteral("TfrmEditPIT11_2014");
    // Reached by 2015 to 2017; kind 9 leads to TfrmEditPIT11_2016.
    if (Rok <= 2017)
        return PdfEditorClass(9);
    if (Rok <= LastYear)
        return QStringLiteral("TfrmEditPIT11_2018");
    return {};
}

QString Pit4EditorClass(int Rok)
{
    if (Rok < 2006 || Rok > LastYear)
        return {};
    switch (Rok) {
    case 2006:
        return QStringLiteral("TfrmEditPIT4_2006");
    case 2007:
        return QStringLiteral("TfrmEditPIT4R_2007");
    case 2008:
        return QStringLiteral("TfrmEditPIT4R_v2");
    case 2009:
    case 2010:
        return QStringLiteral("TfrmEditPIT4R_V3");
    case 2011:
    case 2012:
        return QStringLiteral("TfrmEditPIT4R_V3a");
    case 2013:
        return QStringLiteral("TfrmEditPIT4R_V4");
    case 2014:
        return QStringLiteral("TfrmEditPIT4R_V5");
    // Only 2015 to 9999 get here, since the years from 2006 to 2014 have their own cases.
    default:
        return PdfEditorClass(Pit4RPdfKindOfYear(Rok));
    }
}

QString Pit40EditorClass(int Rok)
{
    if (Rok < 2004 || Rok > 2016)
        return {};
    // For 2004 to 2007 the year becomes part of the name, so 2005 gives TfrmEdPIT40_2005. A name
    // built this way must be registered, or no editor is created.
    if (Rok <= 2007)
        return QStringLiteral("TfrmEdPIT40_") + QString::number(Rok);
    if (Rok <= 2010)
        return QStringLiteral("TfrmEdPIT40_2008");
    if (Rok <= 2012)
        return QStringLiteral("TfrmEdPIT40_2011");
    if (Rok <= 2014)
        return QStringLiteral("TfrmEdPIT40_") + QString::number(Rok);
    // Left for 2015 and 2016, the last years served.
    return PdfEditorClass(10);
}

QString Pit8AEditorClass(int Rok)
{
    if (Rok < 2005 || Rok > LastYear)
        return {};
    if (Rok <= 2006)
        return QStringLiteral("TfrmEditPIT8A_") + QString::number(Rok);
    if (Rok <= 2010)
        return QStringLiteral("TfrmEditPIT8AR_2007");
    // Here the year is 2011 to 2014, and each has a class name of its own.
    if (Rok <= 2014)
        return QStringLiteral("TfrmEditPIT8AR_") + QString::number(Rok);
    if (Rok <= 2017)
        return PdfEditorClass(12);
    return QStringLiteral("TfrmEditPIT8AR_2018");
}

QString Pit2EditorClass(int Rok)
{
    if (Rok > LastYear)
        return {};
    if (Rok < 2004)
        return QStringLiteral("TfrmEditPIT2_2003");
    if (Rok <= 2011)
        return QStringLiteral("TfrmEditPIT2_2004");
    if (Rok == 2012)
        return QStringLiteral("TfrmEditPIT2_2012");
    if (Rok <= 2016)
        return QStringLiteral("TfrmEditPit2_2013");
    // Both kinds lead to the same class, TfrmEditPIT2_2017; only the kind handed to the creator
    // tells 2018 from 2019.
    return PdfEditorClass(Rok <= 2018 ? 18 : 24);
}

// Several kinds may share one class, as 9 and 20 do, so the kind itself must still reach the
// creator. A kind not listed gives an empty name and thus no editor.
QString PdfEditorClass(TDeklaracjaPdfKind Kind)
{
    switch (Kind) {
    case 9:
    case 20:
        return QStringLiteral("TfrmEditPIT11_2016");
    case 10:
        return QStringLiteral("TfrmEdPIT40_2016");
    case 11:
        return QStringLiteral("TfrmEditPIT4R_V6");
    case 12:
    case 19:
        return QStringLiteral("TfrmEditPIT8AR_2016");
    case 18:
    case 24:
        return QStringLiteral("TfrmEditPIT2_2017");
    case 21:
        return QStringLiteral("TfrmEditPIT4R_V7");
    case 25:
        return QStringLiteral("TfrmEditPIT8AR_2018");
    case 26:
        return QStringLiteral("TfrmEditPIT4R_V8");
    case 27:
        return QStringLiteral("TfrmEditPIT11_2018");
    default:
        return {};
    }
}

// ---- creators ---------------------------------------------------------------------

void CreateDeclarationEditor(TPitTyp Typ, int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    // Cleared first, so a type without a case below leaves a null pointer and not the caller's old
    // value.
    Editor = nullptr;
    switch (Typ) {
    case typPit4R:
        CreatePit4Editor(Rok, Editor);
        break;
    case typPit8AR:
        CreatePit8AEditor(Rok, Editor);
        break;
    case typPit11:
        CreatePit11Editor(Rok, Editor);
        break;
    case typPit40:
        CreatePit40Editor(Rok, Editor);
        break;
    case typPit2:
        CreatePit2Editor(Rok, Editor);
        break;
    default:
        // PIT-8B and PIT-12 editors are created by their callers.
        break;
    }
}

void CreatePit11Editor(int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    // Kind 9 goes with exactly the years that Pit11EditorClass sends through PdfEditorClass; the
    // other years pass 0.
    createNamed(Pit11EditorClass(Rok), Rok >= 2015 && Rok <= 2017 ? 9 : 0, Editor);
}

void CreatePit4Editor(int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    // Years past the table's end get an empty class name, so the kind worked out for them is never
    // used.
    createNamed(Pit4EditorClass(Rok), Rok >= 2015 ? Pit4RPdfKindOfYear(Rok) : 0, Editor);
}

void CreatePit40Editor(int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    Editor = nullptr;
    // The user is told here, and runDriver relies on that when it stays silent for this type after
    // 2016.
    if (Rok > 2016) {
        ShowInformation(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                       "podatkowy przestał obowiązywać."));
        return;
    }
    createNamed(Pit40EditorClass(Rok), Rok >= 2015 ? 10 : 0, Editor);
}

void CreatePit8AEditor(int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    createNamed(Pit8AEditorClass(Rok), Rok >= 2015 && Rok <= 2017 ? 12 : 0, Editor);
}

void CreatePit2Editor(int Rok, IQvYdEdytorDeklaracji*& Editor)
{
    // Stays 0 before 2017. The boundaries repeat those of Pit2EditorClass: 2018 gives 18, 2019
    // gives 24.
    TDeklaracjaPdfKind kind = 0;
    if (Rok >= 2017 && Rok <= 2018)
        kind = 18;
    else if (Rok >= 2019)
        kind = 24;
    createNamed(Pit2EditorClass(Rok), kind, Editor);
}

void CreatePdfDeclarationEditor(TDeklaracjaPdfKind Kind, IQvYdEdytorDeklaracji*& Editor)
{
    createNamed(PdfEditorClass(Kind), Kind, Editor);
}

// ---- drivers ----------------------------------------------------------------------

namespace {

// Takes over the editor and releases it exactly once, after the action or after an error. A null
// editor is ignored without a message. The data sources are set before the datasets are opened,
// and the action comes last.
void runEditor(
    IQvYdEdytorDeklaracji* editor, const std::function<void(IQvYdEdytorDeklaracji&)>& action)
{
    if (!editor)
        return;
    try {
        db::Dataset* editSet = DmPrcGetEditSrc();
        db::Dataset* browseSet = DmPrcGetBrowseSrc();
        editor->SetDataSources(FirmDbPath, browseSet, editSet);
        editor->OpenDataSets();
        action(*editor);
    } catch (...) {
        // The editor is a raw pointer that nothing else here would free, so it is released before
        // the exception goes on.
        editor->Release();
        throw;
    }
    editor->Release();
}

void runDriver(TPitTyp typ, int rok, const std::function<void(IQvYdEdytorDeklaracji&)>& action)
{
    // The message for a missing editor is shown here, so the functions that open declarations by
    // type need no check of their own.
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreateDeclarationEditor(typ, rok, editor);
    if (!editor) {
        // After 2016 the PIT-40's factory has told the user already.
        if (typ != typPit40 || rok <= 2016)
            ShowInformation(MissingEditorMessage(typ, rok));
        return;
    }
    runEditor(editor, action);
}

} // namespace

void OpenNewDeclaration(TPitTyp Typ, int Rok)
{
    runDriver(Typ, Rok, [](IQvYdEdytorDeklaracji& editor) { editor.NewDeclaration(); });
}

void OpenNewDeclarationForEmployee(TPitTyp Typ, int Rok, int EmployeeId)
{
    runDriver(Typ, Rok, [EmployeeId](IQvYdEdytorDeklaracji& editor) {
        editor.NewDeclarationForEmployee(EmployeeId);
    });
}

void OpenNewPit8BForEmployee(int Rok, int EmployeeId)
{
    // Years up to 2005 are passed over silently. Later ones use the 2006 PIT-11 form whatever the
    // year, created by name because CreateDeclarationEditor has no case for this type.
    if (Rok <= 2005)
        return;
    runEditor(CreateEditorByClassName(QStringLiteral("TfrmEditPIT11_2006"), 0),
        [EmployeeId](
            IQvYdEdytorDeklaracji& editor) { editor.NewDeclarationForEmployee(EmployeeId); });
}

void OpenDeclarationForEdit(TPitTyp Typ, int Rok)
{
    runDriver(Typ, Rok, [](IQvYdEdytorDeklaracji& editor) {
        editor.EditDeclaration();
        // Asked only after EditDeclaration has returned, since the answer depends on what was done
        // there, and before runEditor releases the editor, which still has to give the ID.
        if (editor.IsCorrectionIssued()) {
            if (!dmPrx_St)
                RaiseError(QStringLiteral("Moduł danych rejestrów nie istnieje."));
            dmPrx_St->ResetEDeklaracjaStatus(editor.GetId());
        }
    });
}
