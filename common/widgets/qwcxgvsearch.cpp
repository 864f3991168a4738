/*
 * Searches one column of a grouping grid view for a text, date or amount and focuses the record
 * found. ShowViewSearch fetches the settings stored with the view, fills the dialog and writes the
 * settings back when it ends. Each press of the search button reads the controls into a
 * TQwcxViewSearchParams and passes it with a GroupGridSearch adapter to FindViewRecord. That
 * function sees the grid only through SearchableView and returns a record position or -1, which
 * the dialog turns into a focus move or a message.
 */
#include "common/widgets/qwcxgvsearch.h"

#include "common/msgbox.h"
#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/button.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/groupgridview.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Compares text with a pattern in which % stands for a run of characters, possibly empty. Each
// turn checks the part before the next %, cuts it from both strings and moves the text to the
// first occurrence of the following segment. For "abcd" and "%c%" the first turn leaves "cd" and
// "c%", the second matches "c", and the empty pattern left over means success. Without any % the
// two must be equal.
bool MatchesPattern(QString text, QString pattern)
{
    for (;;) {
        const qsizetype percent = pattern.indexOf(QLatin1Char('%'));
        if (percent < 0)
            return text == pattern;
        if (text.left(percent) != pattern.left(percent))
            return false;
        text.remove(0, percent);
        pattern.remove(0, percent + 1);
        if (pattern.isEmpty())
            return true;
        // With no further %, indexOf gives -1 and left(-1) returns the whole rest, so "%cd" looks
        // for "cd".
        const QString segment = pattern.left(pattern.indexOf(QLatin1Char('%')));
        if (!segment.isEmpty()) {
            const qsizetype at = text.indexOf(segment);
            if (at < 0)
                return false;
            // Removes only what precedes the segment; the segment itself is compared and cut on
            // the next turn.
            text.remove(0, at);
        }
    }
}

namespace {

// How the cells are compared, settled once per search from the column's kind and the typed text.
enum class Mode { Text, Date, Number };

QString upper(const QString& text, bool ignoreCase)
{
    return ignoreCase ? text.toUpper() : text;
}

// Tests one cell. display and pattern must already be folded to the same case, since the text
// comparison is case-sensitive; date and number matter only in their own modes.
bool matchesCell(Mode mode, const QString& display, const QVariant& value, const QString& pattern,
    const QDateTime& date, double number)
{
    try {
        if (mode == Mode::Date) {
            QDateTime cell = value.isNull() ? QDateTime() : value.toDateTime();
            // Thrown to reach the catch below, so an unconvertible value takes the same text path
            // as a failed parseDecimal.
            if (!value.isNull() && !cell.isValid())
                throw sys::Error(QStringLiteral("date"));
            return cell == date;
        }
        if (mode == Mode::Number) {
            // An empty cell counts as 0, so a search for 0 in a money column finds it as well.
            const double cell = value.isNull() ? 0.0 : sys::parseDecimal(value.toString());
            return cell == number;
        }
    } catch (const sys::Error&) {
        // A cell that does not convert is compared as text.
    }
    return MatchesPattern(display, pattern);
}

} // namespace

// Returns the position of the first matching record in the chosen direction, or -1 when nothing
// matches or there are no records. The search stops at the last or first record and does not wrap
// round.
int FindViewRecord(const SearchableView& view, const TQwcxViewSearchParams& params)
{
    const int count = view.searchRecordCount();
    if (count <= 0)
        return -1;
    QString pattern = upper(params.Text, params.IgnoreCase);
    Mode mode = Mode::Text;
    QDateTime date;
    double number = 0;
    try {
        switch (view.searchColumnKind()) {
        case SearchColumnKind::Date:
            // The mode changes only after parsing has succeeded. The typed date gets midnight as
            // its time, and cells are compared with it including their time.
            date = QDateTime(sys::parseDate(params.Text.trimmed()), QTime(0, 0));
            mode = Mode::Date;
            break;
        case SearchColumnKind::Currency:
            number = sys::parseDecimal(params.Text);
            mode = Mode::Number;
            break;
        case SearchColumnKind::Text:
            break;
        }
    } catch (const sys::Error&) {
        // A typed text that is no date or number is searched as text.
        mode = Mode::Text;
    }
    // The flags apply to text searches only: "kow" with both becomes "%kow%", and a % already
    // typed at that end is not doubled. Without any % the whole cell must equal the text.
    if (mode == Mode::Text) {
        if (params.PercentAtStart && !pattern.startsWith(QLatin1Char('%')))
            pattern.prepend(QLatin1Char('%'));
        if (params.PercentAtEnd && !pattern.endsWith(QLatin1Char('%')))
            pattern.append(QLatin1Char('%'));
    }
    const bool down = !params.Upwards;
    const int end = down ? count - 1 : 0;
    int start = down ? 0 : count - 1;
    if (params.FromNextRow)
        start = view.searchFocusedPosition() + (down ? 1 : -1);
    // Keeps the start on an existing record, so the loop is sure to meet end. With 10 records and
    // the focus on 9, searching down gives 10, clamped to 9, and only that record is tested.
    start = std::clamp(start, 0, count - 1);
    const int step = down ? 1 : -1;
    for (int p = start;; p += step) {
        if (matchesCell(mode, upper(view.searchDisplayText(p), params.IgnoreCase),
                view.searchValue(p), pattern, date, number))
            return p;
        // Checked after the comparison, so the record at end is tested too.
        if (p == end)
            return -1;
    }
}

namespace {

// Ties a view's search settings to the view: a child object dies with it.
class ViewSearchRecord : public QObject {
public:
    explicit ViewSearchRecord(QObject* view)
        : QObject(view)
    {
        setObjectName(QStringLiteral("TQwcxViewSearchParams"));
    }
    TQwcxViewSearchParams params;
};

} // namespace

TQwcxViewSearchParams& ViewSearchParams(ui::GroupGridView& view)
{
    // ViewSearchRecord has no Q_OBJECT macro, so qobject_cast cannot identify it and dynamic_cast
    // is used.
    for (QObject* child : view.children())
        if (auto* record = dynamic_cast<ViewSearchRecord*>(child))
            return record->params;
    // The first request creates the record with default settings. The view owns it as a child, so
    // the returned reference stays valid until the record or the view is destroyed.
    return (new ViewSearchRecord(&view))->params;
}

GroupGridSearch::GroupGridSearch(const ui::GroupGridView& view, int column)
    : view_(view)
    , column_(column)
{
}

int GroupGridSearch::searchRecordCount() const
{
    return view_.model()->recordCount();
}

int GroupGridSearch::searchFocusedPosition() const
{
    return view_.focusedRecord();
}

QString GroupGridSearch::searchDisplayText(int position) const
{
    return view_.model()->recordText(position, column_);
}

QVariant GroupGridSearch::searchValue(int position) const
{
    return view_.model()->recordValue(position, column_);
}

SearchColumnKind GroupGridSearch::searchColumnKind() const
{
    const db::Field* field = view_.model()->columnField(column_);
    // A column without a dataset field can only be compared by its display text.
    if (!field)
        return SearchColumnKind::Text;
    switch (field->type()) {
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        return SearchColumnKind::Date;
    // Only money fields are compared as numbers; other numeric types fall to the default and are
    // searched as displayed.
    case db::FieldType::Money:
        return SearchColumnKind::Currency;
    default:
        return SearchColumnKind::Text;
    }
}

TfrmQwGvSearch::TfrmQwGvSearch(ui::GroupGridView& view, int column)
    : view_(view)
    , column_(column)
{
    setObjectName(QStringLiteral("frmQwGvSearch"));
    setWindowTitle(QStringLiteral("Wyszukiwanie"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    Label1 = ui::named(
        new QLabel(QStringLiteral("  Znajdź wiersz zawierający tekst"), this), "Label1");
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cxGbKolumna = ui::named(new QGroupBox(QStringLiteral(" Tytuł kolumny "), this), "cxGbKolumna");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    cxGbKolumna->setFont(tahoma);
    Label2 = ui::named(new QLabel(QStringLiteral("Szukany tekst:"), cxGbKolumna), "Label2");
    edtTekst = ui::lineEdit(cxGbKolumna, "edtTekst");
    Label3 = ui::named(
        new QLabel(QStringLiteral("Użyj % do reprezentacji serii znaków"), cxGbKolumna), "Label3");
    cxRgPoczatek
        = ui::named(new ui::RadioGroup(QStringLiteral(" Początek szukania "),
                        {QStringLiteral("Od początku"), QStringLiteral("Od kolejnego wiersza")}, 1,
                        cxGbKolumna),
            "cxRgPoczatek");
    cxRgKierunek
        = ui::named(new ui::RadioGroup(QStringLiteral(" Kierunek szukania "),
                        {QStringLiteral("W górę"), QStringLiteral("W dół")}, 1, cxGbKolumna),
            "cxRgKierunek");
    chbIgnoreCase
        = ui::checkBox(cxGbKolumna, "chbIgnoreCase", QStringLiteral("Ignoruj wielkość liter"));
    chbDodajNaPocz = ui::checkBox(
        cxGbKolumna, "chbDodajNaPocz", QStringLiteral("Dodaj znak % na początku tekstu"));
    chbDodajNaKonc = ui::checkBox(
        cxGbKolumna, "chbDodajNaKonc", QStringLiteral("Dodaj znak % na końcu tekstu"));
    // Given no modal result, unlike btnAnuluj, and its handler does not close the dialog, so
    // several searches can be made in a row.
    btnSzukaj = ui::named(new ui::Button(QStringLiteral("Szukaj"), cxGbKolumna), "btnSzukaj");
    btnAnuluj
        = ui::named(new ui::Button(QStringLiteral("Anuluj"), cxGbKolumna, ui::ModalResult::Cancel),
            "btnAnuluj");
    setDefaultButton(btnSzukaj);
    setCancelButton(btnAnuluj);

    auto* inner = new QGridLayout(cxGbKolumna);
    inner->addWidget(Label2, 0, 0, 1, 2);
    inner->addWidget(edtTekst, 1, 0, 1, 2);
    inner->addWidget(Label3, 2, 0, 1, 2);
    inner->addWidget(cxRgPoczatek, 3, 0);
    inner->addWidget(cxRgKierunek, 3, 1);
    inner->addWidget(chbIgnoreCase, 4, 0, 1, 2);
    inner->addWidget(chbDodajNaPocz, 5, 0, 1, 2);
    inner->addWidget(chbDodajNaKonc, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSzukaj);
    buttons->addWidget(btnAnuluj);
    inner->addLayout(buttons, 7, 0, 1, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Label1);
    outer->addWidget(cxGbKolumna, 1);

    // Replaces the placeholder title with the caption of the searched column.
    cxGbKolumna->setTitle(u' ' + view_.columnCaption(column_) + u' ');
    ui::on(btnSzukaj, &QPushButton::clicked, this, &TfrmQwGvSearch::btnSzukajClick);
    ui::on(edtTekst, &QLineEdit::textChanged, this, &TfrmQwGvSearch::edtTekstPropertiesChange);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

// Loads the settings into the controls. Params reads them back, so the two must use the same
// mapping.
void TfrmQwGvSearch::Fill(const TQwcxViewSearchParams& params)
{
    cxRgPoczatek->setItemIndex(params.FromNextRow ? 1 : 0);
    // The first choice is "W górę", so upwards is index 0, whereas FromNextRow is index 1 in its
    // own group.
    cxRgKierunek->setItemIndex(params.Upwards ? 0 : 1);
    edtTekst->setText(params.Text);
    chbIgnoreCase->setChecked(params.IgnoreCase);
    chbDodajNaPocz->setChecked(params.PercentAtStart);
    chbDodajNaKonc->setChecked(params.PercentAtEnd);
    // setText emits no textChanged when the text stays the same, as with empty settings in a new
    // dialog, so the button's state is set explicitly.
    edtTekstPropertiesChange();
}

TQwcxViewSearchParams TfrmQwGvSearch::Params() const
{
    TQwcxViewSearchParams params;
    params.IgnoreCase = chbIgnoreCase->isChecked();
    params.Text = edtTekst->text();
    params.FromNextRow = cxRgPoczatek->itemIndex() == 1;
    params.Upwards = cxRgKierunek->itemIndex() == 0;
    params.PercentAtStart = chbDodajNaPocz->isChecked();
    params.PercentAtEnd = chbDodajNaKonc->isChecked();
    return params;
}

void TfrmQwGvSearch::btnSzukajClick()
{
    // The controls are read anew at each click. With "Od kolejnego wiersza" the search starts
    // beside the record focused by the previous hit, so repeated clicks walk through the matches.
    const int found = FindViewRecord(GroupGridSearch(view_, column_), Params());
    if (found >= 0)
        view_.focusRecord(found);
    else
        ShowMessageBox(QStringLiteral("Szukany tekst nie został odnaleziony."),
            QStringLiteral("Informacja"), MsgFlags::OK | MsgFlags::IconInformation);
}

void TfrmQwGvSearch::edtTekstPropertiesChange()
{
    const QString text = edtTekst->text();
    // A lone % would match every text, so it is refused like an empty field.
    btnSzukaj->setEnabled(!text.isEmpty() && text != QLatin1String("%"));
}

void TfrmQwGvSearch::FormKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        setModalResult(ui::ModalResult::Cancel);
    }
}

void ShowViewSearch(ui::GroupGridView* View, int Column)
{
    if (!View || View->model()->sourceModel()->rowCount() == 0)
        return;
    // A negative Column means the focused one; if that is not a valid column either, no dialog
    // opens.
    const int column = Column >= 0 ? Column : View->focusedColumn();
    if (column < 0 || column >= View->columnCount())
        return;
    TQwcxViewSearchParams& params = ViewSearchParams(*View);
    const ui::FormPtr<TfrmQwGvSearch> dialog = ui::makeForm<TfrmQwGvSearch>(*View, column);
    dialog->Fill(params);
    // Saves the settings on every exit, after Cancel or an exception too. Declared after dialog,
    // it is destroyed first, while the controls it reads still exist.
    struct StoreBack {
        TfrmQwGvSearch& dialog;
        TQwcxViewSearchParams& params;
        ~StoreBack() { params = dialog.Params(); }
    } storeBack{*dialog, params};
    dialog->showModal();
}
