#pragma once

#include <QPointer>
#include <QToolButton>
#include <functional>

namespace ui {
class DbGrid;
}
class TfrmSzukaj;
class TGridSearch;

// Where the find dialog is placed on the screen.
enum TQvWinPosition {
    wpTopRight = 0,
    wpTopLeft = 1,
    wpScreenCenter = 2,
    wpBottomLeft = 3,
    wpBottomRight = 4,
};

// How the typed text matches a field: soPartialKey, the field begins with
// the text, otherwise contains it; soAfterEachChange searches at every change
// of the text.
struct TQvSearchOptions {
    bool soAfterEachChange = true;
    bool soCaseInsensitive = true;
    bool soPartialKey = true;
};

// Where the dialog keeps its options and last text: a section of an ini file
// that must already exist (the dialog never creates it).
class TQvStoreOptions {
public:
    bool Active() const { return active_; }
    // Switching on without a file or a section shows "Wymagane \"IniFileName\"."
    // or "Wymagane \"IniSection\"." and leaves the store off.
    void setActive(bool active);
    const QString& IniFileName() const { return iniFileName_; }
    void setIniFileName(const QString& name) { iniFileName_ = name; }
    const QString& IniSection() const { return iniSection_; }
    void setIniSection(const QString& section) { iniSection_ = section; }

private:
    bool active_ = false;
    QString iniFileName_;
    QString iniSection_;
};

// A flat 24 × 24 button beside a data grid that opens the find dialog
// "ZNAJDŹ" on the grid's selected column. Only one dialog is open at a time
// (OpenFindDialog); it lives for the duration of the click.
class TGridSearch : public QToolButton {
    Q_OBJECT

public:
    explicit TGridSearch(QWidget* parent = nullptr);
    ~TGridSearch() override;

    ui::DbGrid* Grid() const { return grid_; }
    // Ignored while a find dialog is open.
    void setGrid(ui::DbGrid* grid);
    bool NewStyle() const { return newStyle_; }
    void setNewStyle(bool on) { newStyle_ = on; }
    int HelpContext() const { return helpContext_; }
    void setHelpContext(int context) { helpContext_ = context; }
    TQvWinPosition WindowPosition() const { return windowPosition_; }
    // Moves an open dialog at once.
    void setWindowPosition(TQvWinPosition position);
    const TQvSearchOptions& SearchOptions() const { return searchOptions_; }
    // Also ticks or clears the open dialog's "search after each change" box.
    void setSearchOptions(const TQvSearchOptions& options);
    TQvStoreOptions& StoreOptions() { return storeOptions_; }
    bool DefaultEOFQuestion() const { return defaultEOFQuestion_; }
    void setDefaultEOFQuestion(bool on) { defaultEOFQuestion_ = on; }

    std::function<void(TGridSearch&)> OnFound;
    // The end of the data was reached and no question was asked; set
    // startAgain to search again from the first record.
    std::function<void(TGridSearch&, bool& startAgain)> OnEOF;
    std::function<void(TGridSearch&)> OnShow;
    std::function<void(TGridSearch&)> OnHide;
    // The button's own click, run when the dialog has been created.
    std::function<void(TGridSearch&)> OnClick;

    // Opens the dialog as a click does; nothing when the grid has no rows.
    void Click();

private:
    friend class TfrmSzukaj;

    QPointer<ui::DbGrid> grid_;
    bool newStyle_ = false;
    int helpContext_ = 0;
    TQvWinPosition windowPosition_ = wpTopRight;
    TQvSearchOptions searchOptions_;
    TQvStoreOptions storeOptions_;
    bool defaultEOFQuestion_ = true;
};

// The dialog open now, or nullptr.
extern TfrmSzukaj* OpenFindDialog;

// Places the dialog in a corner or the centre of its screen.
void PlaceFindDialog(TfrmSzukaj& dialog, TQvWinPosition position);
