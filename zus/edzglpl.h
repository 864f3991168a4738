#pragma once

#include "zus/zuseditframe.h"

// The editors of the payer registrations (f0021Y&D).

// ZIPA and ZWPA: the payer's identification and the date of filling, which
// is all these two documents store besides their kind and period. A new one
// is a plain appended row; an edited one is the register's current row.
// "&Anuluj" asks only when something changed; "&Zatwierdź" posts without a
// verification.
class ZusPayerIdentificationForm : public ZusDocumentForm {
    Q_OBJECT

public:
    ZusPayerIdentificationForm(QWidget* owner, const QString& caption, TZusDocType type,
        const QString& datePage, const QString& dateCaption);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    ui::DbEdit* edtNIP;

protected:
    QWidget* FirstFocus() const override;

private:
    TZusDocType type_;
};

class TfrmEditFZgloszenieZIPA : public ZusPayerIdentificationForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZIPA(QWidget* owner = nullptr);
};

class TfrmEditFZgloszenieZWPA : public ZusPayerIdentificationForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZWPA(QWidget* owner = nullptr);
};

// ZBA: the payer's identification, its bank accounts as sub-rows (code 55)
// and the date of filling. A new one is stored at once so that its accounts
// have a parent; "&Zatwierdź" verifies and lets the user save with errors;
// "&Anuluj" always asks, and a document without an account goes only when
// the user agrees to remove it.
class TfrmEditFZgloszenieZBA : public ZusDocumentForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZBA(QWidget* owner = nullptr);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    QWidget* tbsRachunki; // "III - IV"
    ui::DbEdit* edtNIP;

    void DodajClick() override;
    void EdycjaClick() override;
    void UsunClick() override;

protected:
    void Save() override;
    void Cancel() override;
    QWidget* FirstFocus() const override;

private:
    ZusVerification checks_;
};

// A bank account of a ZBA (sub-row code 55): new or closed, and its number.
class TfrmEditFRachBankowe : public ZusSubRowForm {
    Q_OBJECT

public:
    explicit TfrmEditFRachBankowe(QWidget* owner = nullptr);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

protected:
    QString Heading() const override;
};
