#pragma once

#include "declarations/declarationcalculation.h"
#include "declarations/declarationstore.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QScrollArea;
class QTabWidget;
class QWidget;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class Button;
class DbRadioGroup;
class Form;
} // namespace ui

// What the declaration editors' forms share, whatever their base.

namespace printpages {
class TfrmQvYdDekPitRepParent;
}

// The page objects of the last printout of the older declaration editions
// on the print package's pages, in page order; replaced by the next one.
extern std::array<std::shared_ptr<printpages::TfrmQvYdDekPitRepParent>, 10> PitPageForms;

// The confirm, cancel and recalculate buttons of an editor, children of
// `parent`: "&Zatwierdź" closes with OK, "&Anuluj" with Cancel, "&Przelicz"
// computes again and does not close.
struct DeclarationButtons {
    ui::Button* ok;
    ui::Button* cancel;
    ui::Button* recalculate;
};
DeclarationButtons MakeDeclarationButtons(QWidget* parent);

// The frame of an editor of the older forms, built into `form` in two steps
// around the edition's pages. BuildDeclarationEditorFrame: the caption, no
// close button or system menu, keys previewed, centred on the screen; the
// data source `sourceName` of the position record; the page control
// `pagesName` with `pageCount` scrolled pages "Strona &1" ... (named
// `bandName` + 1 ... when a name is given). AddDeclarationEditorButtons,
// once the pages are filled, so that the keys reach the buttons last:
// "&Przelicz" on the left, "&Zatwierdź" and "&Anuluj" on the right in that
// tab order, "&Anuluj" the cancel button, below the pages.
struct DeclarationEditorShape {
    QString caption{};
    QString sourceName{};
    QString pagesName{};
    int pageCount = 1;
    QString bandName{};
};
struct DeclarationEditorFrame {
    db::DataSource* source;
    QTabWidget* pages;
    std::vector<QScrollArea*> bands;
};
DeclarationEditorFrame BuildDeclarationEditorFrame(
    ui::Form& form, db::Dataset& record, const DeclarationEditorShape& shape);
DeclarationButtons AddDeclarationEditorButtons(ui::Form& form, QTabWidget& pages);

// Sizes an editor of the older forms to `width` and the screen's height less
// a margin, and puts the focus on "&Zatwierdź" when it is enabled.
void ShowDeclarationEditor(ui::Form& form, int width, ui::Button& ok);

// A caption on the pages of the older forms: wrapped, bold when asked.
QLabel* DeclarationLabel(const QString& text, QWidget* parent, bool bold = false);

// The pages of an editor of the older forms while they are built: each a
// widget on the base colour with a grid of `columns` columns (the first one
// `firstStretch` times as wide as the others), filled a row at a time. The
// editor hands each page to its band when the pages are done.
class DeclarationPages {
public:
    DeclarationPages(int count, int columns, int firstStretch = 1);

    QWidget* page(int page) const { return pages_[size_t(page)]; }
    QGridLayout* grid(int page) const { return grids_[size_t(page)]; }
    // The first row of the page's grid that holds nothing yet.
    int next(int page) const;
    // `widget` across every column of a new row.
    void whole(int page, QWidget* widget);
    // A caption (DeclarationLabel) across a new row.
    QLabel* text(int page, const QString& text, bool bold = false);
    // The radio group "dbePoz_<n>" with the Tag `tag` across a new row: the
    // items in two columns, each storing its value in `field` of `source`.
    ui::DbRadioGroup* choice(int page, int n, int tag, const QString& caption,
        const QStringList& items, const QStringList& values, db::DataSource* source,
        const QString& field);

private:
    std::vector<QWidget*> pages_;
    std::vector<QGridLayout*> grids_;
    int columns_;
};

// The shared progress window of a calculation, frmProgressAll: created owned
// by `owner` when there is none, titled "Przeliczanie Deklaracji PIT", one
// step per item; the end hides and releases it, after an error too.
void StartCalculationProgress(QWidget* owner, int max);
// The same above `editor`, so that it shows while "&Przelicz" computes.
void StartCalculationProgressAbove(QWidget* editor, int max);
void StepCalculationProgress();
void EndCalculationProgress();

// A calculation's progress shown in that window.
DeclarationProgress CalculationProgress(QWidget* owner);

// Drops what a new or edited declaration left unsaved: the position record's
// pending row and, through the data module, the pending header.
void DropPendingDeclaration(db::Dataset& positions, db::Dataset* header);

// The confirm button's save: posts the position record, stores the header
// with the value rows `values` gives (SaveDeclaration, `id` the header's ID
// after it) and moves the register `browse` to the saved header. When the
// save fails, nothing is stored, the record is back in edit, `form` stays
// open and the error goes on.
void SaveFromEditor(ui::Form& form, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse,
    const std::function<std::vector<PositionValue>()>& values, int& id);

// The form-version check of the declaration the header set edits, before
// anything is loaded: true when the header's Ver is the edition's for
// (formName, A_Rok). Otherwise VersionMismatchQuestion is asked: No drops the
// pending header; Yes deletes the declaration and `makeAnew` makes it again
// for its month. Then false: nothing of it is to be loaded.
bool VersionFits(const QString& formName, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse, int& id,
    const std::function<void(int month)>& makeAnew);

// The header's ImieNazwisko of the employee the table stands on: surname, one
// blank, first name; empty when the table is empty (the card is gone).
QString EmployeeNameText(db::Dataset& employee);
