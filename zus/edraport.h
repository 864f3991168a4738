#pragma once

#include "zus/zuseditframe.h"
#include "zus/zusfill.h"

#include <array>

class QLabel;

// The editors of the monthly name reports (f0022Y&D): RCA, RNA, RZA and RSA,
// and their person editors. A report is stored as soon as it is begun, so
// that its persons have a parent; its persons come from the picker's group
// run and are corrected here.

class ZusReportForm : public ZusDocumentForm {
    Q_OBJECT

public:
    ZusReportForm(QWidget* owner, TZusDocType type);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();
    // After a save: true when the report has persons or the user keeps it
    // empty; a report the user lets go is deleted with its rows.
    bool CheckPersons();

    bool Adding = false;
    QWidget* tbsOsoby; // "   III"
    QLabel* pnlOsoba; // "OSOBY UBEZPIECZONE": the current person

    void DodajClick() override;
    void EdycjaClick() override;

    TZusDocType type() const { return type_; }
    // The report's code as the questions name it ("RCA").
    QString code() const;

protected:
    void Save() override;
    void Cancel() override;
    QString Heading() const override;
    QWidget* FirstFocus() const override;

private:
    bool askDeleteEmpty();
    void showPerson();
    TZusDocType type_;
};

class TfrmEditFRaportRCA : public ZusReportForm {
    Q_OBJECT

public:
    explicit TfrmEditFRaportRCA(QWidget* owner = nullptr);
};

class TfrmEditFRaportRNA : public ZusReportForm {
    Q_OBJECT

public:
    explicit TfrmEditFRaportRNA(QWidget* owner = nullptr);
};

class TfrmEditFRaportRZA : public ZusReportForm {
    Q_OBJECT

public:
    explicit TfrmEditFRaportRZA(QWidget* owner = nullptr);
};

class TfrmEditFRaportRSA : public ZusReportForm {
    Q_OBJECT

public:
    explicit TfrmEditFRaportRSA(QWidget* owner = nullptr);
};

// The person editor of a report: ShowAdd runs the picker's group run over
// the report's main page with every row marked; ShowEdit corrects the
// current person row.
class ZusReportPersonForm : public ZusSubRowForm {
    Q_OBJECT

public:
    ZusReportPersonForm(QWidget* owner, TZusDocType report);

    // Whether the picker's run was confirmed.
    bool ShowAdd();
    ui::ModalResult ShowEdit();

protected:
    QWidget* FirstFocus() const override;
    TZusDocType report_;
    ZusReportFiller filler_;
};

class TfrmEditFOsobaUbespieczRCA : public ZusReportPersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFOsobaUbespieczRCA(QWidget* owner = nullptr);
};

class TfrmEditFOsobaUbespieczRNA : public ZusReportPersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFOsobaUbespieczRNA(QWidget* owner = nullptr);

    // The code fields of III D; the menu writes into the one that opened it.
    std::array<ZusCodePicker*, 10> KodSkladnika{};
};

class TfrmEditFOsobaUbespieczRZA : public ZusReportPersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFOsobaUbespieczRZA(QWidget* owner = nullptr);
};

class TfrmEditFOsobaUbespieczRSA : public ZusReportPersonForm {
    Q_OBJECT

public:
    explicit TfrmEditFOsobaUbespieczRSA(QWidget* owner = nullptr);
};
