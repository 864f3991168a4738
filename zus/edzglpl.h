#pragma once

#include "zus/zuseditframe.h"

class ZusPageBuilder;
namespace ui {
class DbCheckBox;
class DbNumericEdit;
} // namespace ui

// The editors of the payer registrations (f0021Y&D).

// ZPA and ZFA: the payer's own registration. A new one is a plain appended
// row until its first save; "&Zatwierdź" verifies and lets the user save with
// errors, "&Anuluj" asks only when something changed.
class ZusPayerRegistrationForm : public ZusDocumentForm {
    Q_OBJECT

public:
    ZusPayerRegistrationForm(
        QWidget* owner, const QString& caption, const QString& heading, TZusDocType type);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    ui::DbCheckBox* chkZgloszeniePlatnika = nullptr; // I.01
    ui::DbNumericEdit* edtTypZmianaKorekta = nullptr; // I.02
    ui::DbEdit* edtNIP = nullptr;

protected:
    // Section I: the registration box and the change or correction box,
    // which holds one digit, 1 or 2, and clears the registration box when
    // typed into.
    void organisational(ZusPageBuilder& b);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Save() override;
    QWidget* FirstFocus() const override;

    ZusVerification checks_;

private:
    TZusDocType type_;
};

class TfrmEditFZgloszenieZPA : public ZusPayerRegistrationForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZPA(QWidget* owner = nullptr);
};

class TfrmEditFZgloszenieZFA : public ZusPayerRegistrationForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZFA(QWidget* owner = nullptr);
};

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

// ZBA and ZAA: the payer's identification, a list of sub-rows (bank accounts,
// business addresses) and the date of filling. A new one is stored at once
// so that its sub-rows have a parent; "&Zatwierdź" verifies and lets the
// user save with errors; "&Anuluj" always asks, and a document without a
// sub-row goes only when the user agrees to remove it.
class ZusPayerListForm : public ZusDocumentForm {
    Q_OBJECT

public:
    // What differs between the two documents.
    struct Kind {
        TZusDocType type;
        QString caption, heading, listPage;
        std::vector<std::pair<QString, QString>> columns; // field, title
        QString missingText; // the verification's last check
        QString deleteQuestion;
        QString name; // "ZBA", "ZAA"
    };

    ZusPayerListForm(QWidget* owner, Kind kind);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    QWidget* tbsLista; // the page of the list
    ui::DbEdit* edtNIP;

    void DodajClick() override;
    void EdycjaClick() override;
    void UsunClick() override;

protected:
    // The sub-row editor's new row or edit of the list's current row.
    virtual void EditSubRow(bool add) = 0;

    void Save() override;
    void Cancel() override;
    QWidget* FirstFocus() const override;

private:
    Kind kind_;
    ZusVerification checks_;
};

class TfrmEditFZgloszenieZBA : public ZusPayerListForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZBA(QWidget* owner = nullptr);

protected:
    void EditSubRow(bool add) override;
};

class TfrmEditFZgloszenieZAA : public ZusPayerListForm {
    Q_OBJECT

public:
    explicit TfrmEditFZgloszenieZAA(QWidget* owner = nullptr);

protected:
    void EditSubRow(bool add) override;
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

// A business address of a ZAA (sub-row code 56): new or ended, and the
// address.
class TfrmEditFAdresyPlatnika : public ZusSubRowForm {
    Q_OBJECT

public:
    explicit TfrmEditFAdresyPlatnika(QWidget* owner = nullptr);

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

protected:
    QString Heading() const override;
};
