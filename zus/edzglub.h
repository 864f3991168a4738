#pragma once

#include "zus/zuseditframe.h"
#include "zus/zusfill.h"

class QGridLayout;
class QLabel;
namespace ui {
class DbCheckBox;
class DbDateEdit;
class DbNumericEdit;
} // namespace ui

// The editors of the insured-person registrations (f0020Y&D): ZUA, ZZA and
// ZWUA, and ZCZA and ZCNA with their family members. A new registration
// starts from an employee chosen in the picker, which fills the appended row;
// a picker closed without a choice leaves no row.

// The rows of one page: caption and control, two columns of controls each
// bound to a column of the document.
class ZusPageBuilder {
public:
    ZusPageBuilder(QWidget* page, db::DataSource* source);

    void section(const QString& title);
    ui::DbEdit* edit(const QString& caption, const char* column);
    ui::DbDateEdit* date(const QString& caption, const char* column);
    ui::DbCheckBox* check(const QString& caption, const char* column);
    ui::DbNumericEdit* number(const QString& caption, const char* column);
    ZusCodePicker* picker(const QString& caption, const char* column);
    QGridLayout* grid() const { return grid_; }
    QLabel* lastLabel() const { return lastLabel_; }

private:
    void place(QLabel* label, QWidget* control);
    QWidget* page_;
    db::DataSource* source_;
    QGridLayout* grid_;
    QLabel* lastLabel_ = nullptr;
};

// The registration editors' shared part: the heading NazwiskoUB + ImieUb and
// the picker run of a new document.
class ZusRegistrationForm : public ZusDocumentForm {
    Q_OBJECT

public:
    ZusRegistrationForm(QWidget* owner, const QString& caption, TFindPersonMode mode,
        SubRows subRows = SubRows::None);

    // Appends the document and lets the user choose its employee in the
    // picker, which fills the row; true when an employee was chosen.
    bool AppendFromPicker();
    bool HasPerson() const;

protected:
    QString Heading() const override;
    TFindPersonMode mode_;
    ZusRegistrationFiller filler_;
};

// ZUA, ZZA and ZWUA: ShowAdd runs the picker and shows the filled document;
// "&Anuluj" deletes a new document and cancels an edited one.
class ZusSinglePersonForm : public ZusRegistrationForm {
    Q_OBJECT

public:
    using ZusRegistrationForm::ZusRegistrationForm;

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();
    bool Adding = false;

protected:
    void Cancel() override;
};

class TfrmEditFZgloszenieZUA : public ZusSinglePersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZUA(QWidget* owner = nullptr);

    ZusCodePicker* TypZmianaKorekta;
    ZusCodePicker* TypDokumentUb;
    ZusCodePicker* Plec;
    ZusCodePicker* KodPokrewienstwa;
    ZusCodePicker* KodWykstalcenia;
    ZusCodePicker* KodKCH;
    // VIII: each box enables its date.
    ui::DbCheckBox* dbcEmer;
    ui::DbCheckBox* dbcRento;
    ui::DbCheckBox* dbcChoro;
    ui::DbDateEdit* dbeEmer;
    ui::DbDateEdit* dbeRento;
    ui::DbDateEdit* dbeChoro;
    QLabel* lblEmer;
    QLabel* lblRento;
    QLabel* lblChoro;

    // Enables the three dates of VIII after their boxes.
    void UpdateVoluntary();
};

class TfrmEditFZgloszenieZZA : public ZusSinglePersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZZA(QWidget* owner = nullptr);

    ZusCodePicker* TypZmianaKorekta;
    ZusCodePicker* TypDokumentUb;
    ZusCodePicker* Plec;
    ZusCodePicker* KodKCH;
};

class TfrmEditFZgloszenieZWUA : public ZusSinglePersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZWUA(QWidget* owner = nullptr);
};

// ZCZA and ZCNA: the document is stored as soon as the picker filled it, so
// that its members have a parent; it may not be saved without a member, and
// cancelling without one removes it.
class ZusFamilyForm : public ZusRegistrationForm {
    Q_OBJECT

public:
    ZusFamilyForm(QWidget* owner, TZusDocType type);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    QWidget* tbsCzlonkowie; // "   IV"
    QLabel* pnlCzlonek; // the current member, "Brak członka rodziny" before any

    void DodajClick() override;
    void EdycjaClick() override;

protected:
    bool CheckBeforeSave() override;
    void Cancel() override;

private:
    void showMember();
    TZusDocType type_;
};

class TfrmEditFZgloszenieZCZA : public ZusFamilyForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZCZA(QWidget* owner = nullptr);
};

class TfrmEditFZgloszenieZCNA : public ZusFamilyForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZCNA(QWidget* owner = nullptr);
};

// A family member of a ZCNA (with the address group IVb) or a ZCZA.
class TfrmEditFCzlonRodzN : public ZusSubRowForm {
    Q_OBJECT

public:
    explicit TfrmEditFCzlonRodzN(QWidget* owner = nullptr);

    QWidget* grpIVb;

    ui::ModalResult ShowAddZCNA();
    ui::ModalResult ShowAddZCZA();
    ui::ModalResult ShowEditZCNA();
    ui::ModalResult ShowEditZCZA();

protected:
    QString Heading() const override;

private:
    ui::ModalResult showAdd(ZusSubRowCode code, bool address);
    ui::ModalResult showEdit(bool address);
};
