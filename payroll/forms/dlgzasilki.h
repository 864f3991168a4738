#pragma once

#include "common/forms/baseforms.h"

#include <QLineEdit>

// "Edycja zasiłków": the numbers of spouses and of children for whom the
// family allowance is paid. "&Zatwierdź" closes with ModalResult::Yes.
class TfrmDlgZasilki : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgZasilki(QWidget* owner = nullptr);

    QLineEdit* edMalzonekIlosc; // "Małżonek :"
    QLineEdit* edDzieciIlosc;

    // The counts; setting one shows it in its edit. A count follows every
    // change of its edit's text, an edit without digits counting 0.
    int MalzonekIlosc() const { return malzonekIlosc_; }
    void setMalzonekIlosc(int ilosc);
    int DzieciIlosc() const { return dzieciIlosc_; }
    void setDzieciIlosc(int ilosc);

    void edMalzonekIloscChange();
    void edDzieciIloscChange();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    // The count edits take digits only: any other typed character, the
    // backspace included, is dropped.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int malzonekIlosc_ = 0;
    int dzieciIlosc_ = 0;
};
