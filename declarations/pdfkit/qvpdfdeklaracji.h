#pragma once

#include "declarations/declarationeditor.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class DataSource;
}

// The catalogue of the official PDF forms of the declarations: from the tax
// year 2015 a declaration is filled into its form instead of being redrawn.
// Each form kind (TDeklaracjaPdfKind, 0..27) has a folder below the
// installation root, <root>/Deklaracje/<symbol>/<symbol>/<date>/, holding the
// form itself (okno.dat, a PDF with fillable fields) and the list of its
// fields (pola.xml).

constexpr TDeklaracjaPdfKind PdfKindCount = 28;

// The data type of a field of the list: the "Typ" code 0..6 of pola.xml.
enum class DeclarationFieldType : int {
    Integer = 0,
    Boolean = 1, // a check box of the form
    Text = 2,
    Float = 3, // amounts
    Word = 4, // unsigned 16-bit integer
    Date = 5,
    Memo = 6,
};

// One field of a form's list, in the order of the file.
struct TDeclarationDataRecord {
    QString Nazwa; // the form field's name, also the record field's name
    QString Format; // display format of a numeric field
    QVariant Wartosc; // left empty by the reader
    DeclarationFieldType Typ = DeclarationFieldType::Text;
    bool ObslugaClick = false; // the on-screen editor gets a button
    bool ReadOnly = false; // the on-screen editor is disabled
};
using DeclarationDataList = std::vector<TDeclarationDataRecord>;

// The symbol ("PIT-11") of a kind; empty for 0, 1 and the kinds this system
// never uses.
QString GetPdfKindSymbol(TDeklaracjaPdfKind Kind);
// "/Deklaracje/" + symbol + "/" + symbol + "/" + folder date + "/".
QString GetDeclarationFolder(TDeklaracjaPdfKind Kind);
// The form variant (a header's Wersja) of a kind; 0 for a kind without a row.
int GetPdfKindWersja(TDeklaracjaPdfKind Kind);

// The folder the forms are installed under: the running program's folder, or
// the part of it before "/BIN" (found upper-cased; "\" counts as "/") when it
// has one.
QString GetInstallRoot();
// The same rule on a given program folder.
QString InstallRootOf(const QString& ProgramFolder);
// Puts the program folder elsewhere while the object lives (tests, and the
// tools that check a folder of forms); nests.
class ProgramFolderOverride {
public:
    explicit ProgramFolderOverride(const QString& folder);
    ~ProgramFolderOverride();
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

private:
    QString previous_;
    bool hadPrevious_;
};

// root + folder + "pola.xml" / "okno.dat".
QString GetFieldListFileName(TDeklaracjaPdfKind Kind);
QString GetFormFileName(TDeklaracjaPdfKind Kind);

// Whether a form field belongs to the declaration's data (compared exactly):
// "P" and a digit 1-9 ("P1", "P6_1"); longer than two characters with "P"
// first and a digit 1-9 third ("PA1", "P_1"); or "REFID" or "KOD_US". Labels,
// buttons, "P0" or "X1" are left alone.
bool IsDeclarationFieldName(const QString& Name);

// The first kind from 0 up whose Wersja and symbol are the given ones; 0 when
// none.
TDeklaracjaPdfKind FindPdfKind(const QString& Symbol, int Wersja);

// The declaration fields of the kind's pola.xml, in file order. The file is
// read once per kind and modification time. A missing, unreadable or
// malformed file, a document with a DTD or entities, a "Typ" outside 0..6 or a
// Boolean that is neither True nor False refuses the whole list with a Polish
// PlainError naming the file.
DeclarationDataList ReadDeclarationFieldList(TDeklaracjaPdfKind Kind);
// The same rules on the text of a list; FileName only names it in errors.
DeclarationDataList ParseDeclarationFieldList(const QByteArray& Text, const QString& FileName);
// How often a list file was parsed since the program started (the bench
// checks that a kind is read once).
int DeclarationFieldListReads();

// One PDF document of one declaration: the main form or an attachment.
// Created and freed by the declaration's PDF manager.
class TQvPdfDeklaracji {
public:
    TDeklaracjaPdfKind Kind = 0;
    // The document's handle in the PDF kit; 0 until it is loaded.
    int DocumentId = 0;
    // Holds the document's values; not owned.
    db::DataSource* Source = nullptr;
    // When not empty, replaces the first character of a form field's name to
    // give the record field's name.
    QString FieldPrefix;
    // The comma-separated names of the fields with ObslugaClick / ReadOnly.
    QString ClickFields;
    QString ReadOnlyFields;

    // The record field of a form field: FieldPrefix in place of its first
    // character when there is a prefix.
    QString DataFieldName(const QString& FormFieldName) const;
};
