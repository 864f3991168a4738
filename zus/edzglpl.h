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
