#pragma once

#include "platform/ui/form.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

// "Pokaż pracowników": the employee register's filter dialog. It opens on the
// choice stored in CurrentUserSettings (a text other than "0", "1", "2"
// leaves the default) and its OK button stores the new choice back there.
class TfrmPokazPracownikow : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmPokazPracownikow(QWidget* owner = nullptr);

    QGroupBox* rgStatus; // "Typ status pracownika "
    QRadioButton* rbWszyscyStatus; // "Wszyscy", status "0"
    QRadioButton* rbArchiwalni; // "Archiwalni", status "2"
    QRadioButton* rbPracujacy; // "Pracujący", status "1"
    QGroupBox* rgTyp; // "Typ zatrudnienia"
    QRadioButton* rbZleceniowi; // "Zleceniowi", type "2"
    QRadioButton* rbEtatowi; // "Etatowi", type "1"
    QRadioButton* rbWszyscyTyp; // "Wszyscy", type "0"
    QPushButton* btnOK;

    // The chosen status and type as their stored codes.
    int StatusCode() const;
    int TypCode() const;

    void FormCreate();
    void btnOKClick();
};
