#pragma once

#include "declarations/declarationeditor.h"

#include <QString>

// The editor classes by name. Each edition registers the creator of its class
// here; a class nobody registered yet creates no editor, exactly as a year
// without an edition. Returns the creator registered before under the name
// (empty when none).
DeclarationEditorCreator RegisterDeclarationEditor(
    const QString& ClassName, DeclarationEditorCreator Creator);
// The editor of that class, created with the application as owner; nullptr
// when no creator is registered under the name.
IQvYdEdytorDeklaracji* CreateEditorByClassName(
    const QString& ClassName, TDeklaracjaPdfKind PdfKind = 0);

// The class that serves a declaration kind and tax year (or a PDF form kind),
// as the creators below choose it; an empty name when none does. For tests and
// the creators themselves.
QString Pit11EditorClass(int Rok);
QString Pit4EditorClass(int Rok);
QString Pit40EditorClass(int Rok);
QString Pit8AEditorClass(int Rok);
QString Pit2EditorClass(int Rok);
QString PdfEditorClass(TDeklaracjaPdfKind Kind);

// The factory: Editor becomes the created editor or nullptr.
void CreateDeclarationEditor(TPitTyp Typ, int Rok, IQvYdEdytorDeklaracji*& Editor);
void CreatePit11Editor(int Rok, IQvYdEdytorDeklaracji*& Editor);
void CreatePit4Editor(int Rok, IQvYdEdytorDeklaracji*& Editor);
// After 2016 tells the user that the form is no longer in force.
void CreatePit40Editor(int Rok, IQvYdEdytorDeklaracji*& Editor);
void CreatePit8AEditor(int Rok, IQvYdEdytorDeklaracji*& Editor);
void CreatePit2Editor(int Rok, IQvYdEdytorDeklaracji*& Editor);
void CreatePdfDeclarationEditor(TDeklaracjaPdfKind Kind, IQvYdEdytorDeklaracji*& Editor);

// The drivers of the register browser's Add and Edit buttons and of the main
// window. The caller sets BrowseKind to the declaration's register kind first.
// Each creates the editor for Typ and Rok (when there is none, the user is
// told so: MissingEditorMessage, or the PIT-40's own message after 2016), hands it the header
// datasets of the kind and FirmDbPath, runs its action and releases it, also when the action fails;
// the error then goes on to the caller.
void OpenNewDeclaration(TPitTyp Typ, int Rok);
void OpenNewDeclarationForEmployee(TPitTyp Typ, int Rok, int EmployeeId);
// The PIT-8B of an employee for a year after 2005, which no factory class
// makes: the combined PIT-11/8B edition of 2006 makes it; the caller sets
// BrowseKind 11 (the employee's existing PIT-8B is edited instead). Earlier
// years: nothing.
void OpenNewPit8BForEmployee(int Rok, int EmployeeId);
// After an edit in which a correction was issued the header's sending data are
// reset, so the corrected declaration counts as not sent.
void OpenDeclarationForEdit(TPitTyp Typ, int Rok);
