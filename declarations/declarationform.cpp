/*
 * Builds the common window of the declaration editors and carries out the steps they share around
 * saving. An editor gets its frame and scrolling bands first, fills pages through
 * DeclarationPages, then adds the buttons, which also lay out the window, and is sized just before
 * it is shown. The progress functions share the global frmProgressAll, so one calculation at a
 * time can report. The saving functions work on the caller's datasets and update its declaration
 * ID by reference.
 */
#include "declarations/declarationform.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

ui::Button* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
    ui::ModalResult result)
{
    auto* b = new ui::Button(caption, parent, result);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

std::array<std::shared_ptr<printpages::TfrmQvYdDekPitRepParent>, 10> PitPageForms;

DeclarationButtons MakeDeclarationButtons(QWidget* parent)
{
    // Recalculate carries ModalResult::None so that pressing it leaves the editor open, unlike the
    // other two.
    return {button(parent, "btnOK", QStringLiteral("&Zatwierdź"),
                QStringLiteral("Zatwierdź deklarację"), ui::ModalResult::OK),
        button(parent, "btnAnuluj", QStringLiteral("&Anuluj"),
            QStringLiteral("Przerwij wypełnianie deklaracji"), ui::ModalResult::Cancel),
        button(parent, "btnPrzelicz", QStringLiteral("&Przelicz"),
            QStringLiteral("Przelicz ponownie deklarację"), ui::ModalResult::None)};
}

DeclarationEditorFrame BuildDeclarationEditorFrame(
    ui::Form& form, db::Dataset& record, const DeclarationEditorShape& shape)
{
    form.setWindowTitle(shape.caption);
    // Without the close button the user leaves through the editor's own buttons, which decide
    // between saving and dropping.
    form.setWindowFlag(Qt::WindowCloseButtonHint, false);
    form.setWindowFlag(Qt::WindowSystemMenuHint, false);
    form.setKeyPreview(true);
    form.setPosition(ui::FormPosition::ScreenCenter);

    DeclarationEditorFrame frame;
    // The form is the parent and frees the source, so the frame holds plain pointers that are
    // valid only while the form lives.
    frame.source = new db::DataSource(&record, &form);
    frame.source->setObjectName(shape.sourceName);
    frame.pages = new QTabWidget(&form);
    frame.pages->setObjectName(shape.pagesName);
    for (int i = 1; i <= shape.pageCount; ++i) {
        // Made without a parent because addTab hands it to the tab widget.
        auto* band = new QScrollArea;
        if (!shape.bandName.isEmpty())
            band->setObjectName(shape.bandName + QString::number(i));
        band->setWidgetResizable(true);
        // Wrapped captions make a page's height depend on its width: a
        // scroll bar that came and went would leave the page laid out a
        // bar's width wider than the band, its right edge cut off.
        band->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        band->setBackgroundRole(QPalette::Base);
        frame.bands.push_back(band);
        // The ampersand makes the page number the shortcut: Alt+2 opens page 2.
        frame.pages->addTab(band, QStringLiteral("Strona &") + QString::number(i));
    }
    return frame;
}

DeclarationButtons AddDeclarationEditorButtons(ui::Form& form, QTabWidget& pages)
{
    const DeclarationButtons made = MakeDeclarationButtons(&form);
    // The tab order follows the buttons from left to right: recalculate, confirm, cancel.
    QWidget::setTabOrder(made.recalculate, made.ok);
    QWidget::setTabOrder(made.ok, made.cancel);
    form.setCancelButton(made.cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(made.recalculate);
    buttons->addStretch();
    buttons->addWidget(made.ok);
    buttons->addWidget(made.cancel);
    // This becomes the form's own layout, and a widget takes only one, so call this once per form.
    // The stretch of 1 gives the pages all spare height.
    auto* outer = new QVBoxLayout(&form);
    outer->addWidget(&pages, 1);
    outer->addLayout(buttons);
    return made;
}

void ShowDeclarationEditor(ui::Form& form, int width, ui::Button& ok)
{
    constexpr int ScreenMargin = 70;
    // The height follows the screen, less a margin: 1080 pixels give a form of 1010. With no
    // screen the form keeps its size.
    if (const QScreen* screen = QApplication::primaryScreen())
        form.resize(width, screen->geometry().height() - ScreenMargin);
    // A disabled button cannot take the focus, so it then stays where it was.
    if (ok.isEnabled())
        ok.setFocus();
}

QLabel* DeclarationLabel(const QString& text, QWidget* parent, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Pages are made without a parent, so each must be put into a band or another owner. Column 0 gets
// its own stretch and the rest share evenly: with 4 columns and firstStretch 3, the first takes
// half of the spare width.
DeclarationPages::DeclarationPages(int count, int columns, int firstStretch)
    : columns_(columns)
{
    for (int i = 0; i < count; ++i) {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        page->setBackgroundRole(QPalette::Base);
        auto* grid = new QGridLayout(page);
        grid->setColumnStretch(0, firstStretch);
        for (int column = 1; column < columns; ++column)
            grid->setColumnStretch(column, 1);
        pages_.push_back(page);
        grids_.push_back(grid);
    }
}

int DeclarationPages::next(int page) const
{
    // An empty grid already reports one row, so the first widget lands in row 1 and row 0 stays
    // empty without taking height. Each added row raises the count, so calls stack downwards.
    return grid(page)->rowCount();
}

void DeclarationPages::whole(int page, QWidget* widget)
{
    // Spans all columns, so a caption or group does not widen column 0 alone.
    grid(page)->addWidget(widget, next(page), 0, 1, columns_);
}

QLabel* DeclarationPages::text(int page, const QString& text, bool bold)
{
    QLabel* label = DeclarationLabel(text, this->page(page), bold);
    whole(page, label);
    return label;
}

ui::DbRadioGroup* DeclarationPages::choice(int page, int n, int tag, const QString& caption,
    const QStringList& items, const QStringList& values, db::DataSource* source,
    const QString& field)
{
    auto* group = new ui::DbRadioGroup(caption, this->page(page));
    group->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
    // The tag is kept as a dynamic property, to be read back with property("Tag").
    group->setProperty("Tag", tag);
    group->setItems(items);
    group->setValues(values);
    group->setColumns(2);
    // Items and values pair up by index: the item chosen at index 1 stores values[1] in the field.
    group->setDataSource(source);
    group->setDataField(field);
    whole(page, group);
    return group;
}

void StartCalculationProgress(QWidget* owner, int max)
{
    const QString caption = QStringLiteral("Przeliczanie Deklaracji PIT");
    TfrmProgressAll& progress = ShowProgressAll(owner, caption, max);
    progress.lbInfo->setText(caption);
    progress.lbProgress->setText(QStringLiteral("0 %"));
}

void StartCalculationProgressAbove(QWidget* editor, int max)
{
    StartCalculationProgress(editor, max);
    // The editor goes down before the progress window is raised; in the other order nothing would
    // change for the editor's place among other windows.
    editor->lower();
    if (frmProgressAll)
        frmProgressAll->raise();
}

void StepCalculationProgress()
{
    // Steps may arrive with no progress window open, and then do nothing.
    if (frmProgressAll)
        StepProgressAll(*frmProgressAll);
}

void EndCalculationProgress()
{
    if (!frmProgressAll)
        return;
    // Hidden at once, since release() may free the window only later. Clearing the pointer makes
    // further steps and a second end harmless.
    frmProgressAll->hide();
    frmProgressAll->release();
    frmProgressAll = nullptr;
}

DeclarationProgress CalculationProgress(QWidget* owner)
{
    // The start keeps a plain pointer to `owner`, which must outlive the returned progress; step
    // and end rely on the global window alone.
    return {[owner](int max) { StartCalculationProgress(owner, max); }, &StepCalculationProgress,
        &EndCalculationProgress};
}

void DropPendingDeclaration(db::Dataset& positions, db::Dataset* header)
{
    // Positions are cancelled directly but the header through the data module, and each only when
    // being edited, so calling this with nothing pending changes nothing.
    if (positions.isEditing())
        positions.cancel();
    if (header && header->isEditing())
        DmPrcCancel();
}

void SaveFromEditor(ui::Form& form, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse,
    const std::function<std::vector<PositionValue>()>& values, int& id)
{
    // Posted before values() is called, so the rows are built from the finished record and not
    // from an open edit.
    if (positions.isEditing())
        positions.post();
    try {
        SaveDeclaration(header, valueRows, values(), id);
    } catch (...) {
        // The positions stay as the user left them.
        try {
            // Reopens the edit that the post above closed, so the user can correct the entries and
            // try again.
            positions.edit();
        } catch (const std::exception&) {
            // The save's own error is the one the user must see.
        }
        // The confirm button has already set a result that would close the form; None keeps it
        // open, and the rethrow lets the caller report the error.
        form.setModalResult(ui::ModalResult::None);
        throw;
    }
    // The rows stay under the ID the header got when it was posted.
    browse.refresh();
    // The refresh may move the current row, so the saved declaration is found again by its ID.
    browse.locate(QStringLiteral("ID"), id);
}

bool VersionFits(const QString& formName, db::Dataset& positions, db::Dataset& header,
    db::Dataset& valueRows, db::Dataset& browse, int& id,
    const std::function<void(int month)>& makeAnew)
{
    // Only a definite mismatch leads to the question; every other outcome lets the editor go on
    // with the stored header.
    if (CheckFormVersion(formName, A_Rok, header.fieldByName(QStringLiteral("Ver")).asInteger())
        != FormVersionCheck::Mismatch)
        return true;
    if (AskYesNo(VersionMismatchQuestion) != ui::MsgButton::Yes) {
        DropPendingDeclaration(positions, &header);
        return false;
    }
    // Read before the deletion, after which the header row no longer holds it.
    const int month = header.fieldByName(QStringLiteral("Miesiac")).asInteger();
    DeleteDeclaration(header, valueRows);
    browse.refresh();
    // Cleared before makeAnew, so the new declaration is not taken for the deleted one.
    id = 0;
    makeAnew(month);
    // False even after a new declaration was made: makeAnew has handled it, and the caller must
    // not go on editing the old header.
    return false;
}

QString EmployeeNameText(db::Dataset& employee)
{
    // An empty dataset has no row to read, and the result is then empty rather than a lone space.
    if (employee.isEmpty())
        return QString();
    return employee.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
        + employee.fieldByName(QStringLiteral("ImiePierwsze")).asString();
}
