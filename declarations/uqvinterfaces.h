#pragma once

#include "common/globvar.h"
#include "declarations/declarationeditor.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <vector>

class DeclarationCalculation;
struct DeclarationButtons;
class QTabWidget;

// What an older edition's declarations are in the register: the header's
// Nazwa, Typ and Ver, the key that makes a declaration one of its kind (one
// per month, one per year, or one per employee and year, the employee on the
// header with ImieNazwisko from the card), the form's name in WersjePitow for
// the form-version check (empty: not checked) and how many positions the
// value rows fill.
struct OldPitHeader {
    enum class Key { Month, Year, Employee };
    QString name;
    TPitTyp typ = TPitTyp(0);
    int ver = 0;
    Key key = Key::Year;
    QString versionForm;
    int positionCount = 0;
};

// The base of the older declaration editors (PIT-4/PIT-4R, PIT-40,
// PIT-8A/PIT-8AR, PIT-8B, PIT-2): the position record, the register's
// datasets, making a new declaration and opening a stored one, the save and
// the cancel. An edition says how it differs: its header, its calculation,
// the positions a new declaration starts with, the conversion of an older
// layout and how the stored values are loaded. The editions take their
// datasets from the data module when they are created, so SetDataSources and
// OpenDataSets stay empty. Id is the header's ID whenever one is made,
// located or saved.
//
// A new declaration's header is pending until "&Zatwierdź": cancelling it,
// or a calculation that stops before the form shows, leaves nothing stored.
//
// The three buttons are the base's, wired to its handlers; an edition puts
// them below its pages (AddEditorButtons) or in a row of its own
// (WireEditorButtons) and overrides a handler where its click does more.
class TQvOldPitParent : public ui::Form, public IQvYdEdytorDeklaracji {
    Q_OBJECT

public:
    explicit TQvOldPitParent(QWidget* owner = nullptr);

    void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet) override;
    void OpenDataSets() override;
    // The working month's declaration.
    void NewDeclaration() override;
    // Kept by employee, asks for the employee first; nothing happens when the
    // picker is cancelled.
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;
    // The declaration the register stands on: converted from the older
    // layout when stored so, checked against the form's version, loaded and
    // shown.
    void EditDeclaration() override;
    // An older edition sends nothing, so it never issues a correction.
    bool IsCorrectionIssued() override;
    int GetId() override { return Id; }
    void Release() override { release(); }

    virtual void CalculateDeclaration() = 0;
    // "&Przelicz": the record back in edit, computed again.
    virtual void btnPrzeliczClick();
    // "&Zatwierdź": the record's positions saved (SaveFromEditor).
    virtual void btnOKClick();
    // "&Anuluj": the header's edit dropped.
    virtual void btnAnulujClick();

    ui::Button* btnPrzelicz = nullptr; // "&Przelicz", computes again, does not close
    ui::Button* btnOK = nullptr; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj = nullptr; // "&Anuluj", closes with Cancel

    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::Dataset* BrowseSet = nullptr;
    db::Dataset* EditSet = nullptr;
    db::Dataset* ValuesSet = nullptr;
    int Id = 0;
    int EmployeeId = 0;
    qint16 DeclarationMonth = 0;

protected:
    virtual OldPitHeader DeclarationHeader() const = 0;
    virtual DeclarationCalculation& Calculation() = 0;
    // The employee picker's mode of a register kept by employee.
    virtual TFindPersonMode EmployeePickerMode() const { return TFindPersonMode(0); }
    // Moves the employee card to EmployeeId, before a new declaration's
    // header is made and before a stored one is opened.
    virtual void PositionEmployee() { }
    // The card ImieNazwisko is taken from once the first calculation ran.
    virtual db::Dataset* EmployeeCard() { return nullptr; }
    // What a new declaration sets in the record before its first calculation.
    virtual void StartNewPositions() { }
    // Rewrites the stored rows of an older layout before the version check.
    virtual void ConvertStoredDeclaration() { }
    // Fills the record from the value rows of the header Id.
    virtual void LoadValues();

    // Takes the register's header sets and the data module's dataset matrix,
    // its first the value rows; raises "Brak zbiorów danych deklaracji
    // <form>." when the module has no header sets.
    void OpenRegisterSets(const QString& form);
    // Appends the header of a new declaration for `month`, computes and shows
    // it, or opens the declaration the register already holds for the key
    // (another workstation may have made it meanwhile).
    void MakeNewDeclaration(int month);
    // Replaces the value rows of the header Id by `rows` and writes `ver` on
    // the header, in one transaction; the header stays in edit.
    void RewriteStoredDeclaration(const std::vector<PositionValue>& rows, int ver);
    // Makes the three buttons below `pages` (AddDeclarationEditorButtons)
    // and wires them; once the pages are filled.
    void AddEditorButtons(QTabWidget& pages);
    // Takes and wires buttons the edition made and laid out itself.
    void WireEditorButtons(const DeclarationButtons& buttons);
    // A "&Przelicz" that keeps the three buttons disabled and shows the wait
    // cursor while it computes; the record is left as it stands.
    void RecalculateWithButtonsLocked();
    // Empties the record and appends its one row.
    void ResetRecord();
    // Drops what a new or edited declaration left unsaved.
    void DropPendingHeader();

private:
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    QPointer<QWidget> escControl_;
};
