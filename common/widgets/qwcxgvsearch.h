#pragma once

#include "platform/ui/form.h"
#include "platform/ui/formkit.h"

#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class Button;
class GroupGridView;
} // namespace ui

// The find of the grid views: the next row whose cell in one column matches
// a typed text, with "%" standing for any run of characters.

// Whether `text` matches `pattern`, where "%" stands for any run of
// characters (the empty one too). Only the first occurrence of each segment
// between two "%" is tried, never a later one: "%AB" matches "XAB" but not
// "ABXAB". Without a "%" the whole texts must be equal.
bool MatchesPattern(QString text, QString pattern);

// The settings of the last search on one view.
struct TQwcxViewSearchParams {
    bool IgnoreCase = false;
    QString Text;
    bool FromNextRow = false;
    bool Upwards = false;
    bool PercentAtStart = false;
    bool PercentAtEnd = false;
    friend bool operator==(const TQwcxViewSearchParams&, const TQwcxViewSearchParams&) = default;
};

// How a column's cells compare: the column's editor kind.
enum class SearchColumnKind { Text, Date, Currency };

// What the search reads of a view: its records after the filter, in display
// order, counted from 0.
class SearchableView {
public:
    virtual ~SearchableView() = default;
    virtual int searchRecordCount() const = 0;
    // -1 when no record is focused.
    virtual int searchFocusedPosition() const = 0;
    virtual QString searchDisplayText(int position) const = 0;
    virtual QVariant searchValue(int position) const = 0;
    virtual SearchColumnKind searchColumnKind() const = 0;
};

// One search as "Szukaj" runs it: the position of the first matching record
// from the start towards the end position (both included), or -1.
int FindViewRecord(const SearchableView& view, const TQwcxViewSearchParams& params);

// The settings of the last search on a view: created with the view's first
// search, every field false or empty, and kept as long as the view lives.
TQwcxViewSearchParams& ViewSearchParams(ui::GroupGridView& view);

// A view's records in one column, as the search reads them.
class GroupGridSearch : public SearchableView {
public:
    GroupGridSearch(const ui::GroupGridView& view, int column);
    int searchRecordCount() const override;
    int searchFocusedPosition() const override;
    QString searchDisplayText(int position) const override;
    QVariant searchValue(int position) const override;
    SearchColumnKind searchColumnKind() const override;

private:
    const ui::GroupGridView& view_;
    int column_;
};

// "Wyszukiwanie": finds the next record of a view whose cell in one column
// matches the typed text. "Szukaj" searches and leaves the dialog open; a
// found record becomes the view's current row (its groups expand).
class TfrmQwGvSearch : public ui::Form {
    Q_OBJECT

public:
    TfrmQwGvSearch(ui::GroupGridView& view, int column);

    QLabel* Label1;
    QGroupBox* cxGbKolumna;
    QLabel* Label2;
    QLineEdit* edtTekst;
    QLabel* Label3;
    ui::RadioGroup* cxRgPoczatek;
    ui::RadioGroup* cxRgKierunek;
    QCheckBox* chbIgnoreCase;
    QCheckBox* chbDodajNaPocz;
    QCheckBox* chbDodajNaKonc;
    ui::Button* btnSzukaj;
    ui::Button* btnAnuluj;

    void Fill(const TQwcxViewSearchParams& params);
    TQwcxViewSearchParams Params() const;

    void btnSzukajClick();
    void edtTekstPropertiesChange();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

private:
    ui::GroupGridView& view_;
    int column_;
};

// Opens the find dialog on a view for a column (-1: the view's focused
// column); nothing happens for a view without records or without a column.
// The dialog's settings go back into the view's record however it closes.
void ShowViewSearch(ui::GroupGridView* View, int Column = -1);
