#pragma once

#include "payroll/row/listadodatkowaopcje.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QString>

// "Opcje listy dodatkowej": the five options on check boxes. The caller sets
// Options, shows the dialog and takes Options back on OK.
class TfrmDlgListaDodatkowaOpcje : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDlgListaDodatkowaOpcje(QWidget* owner = nullptr);

    QLabel* lblWchodziDo; // "Wchodzi do :"
    QCheckBox* chbZUS; // "ZUS"
    QCheckBox* chbPDOF; // "PDOF"
    QCheckBox* chbUbZdrow; // "ub.zdrow."
    QCheckBox* chbUrlopu; // "urlopu"
    QCheckBox* chbWynChor; // "wyn. chor."
    ui::Button* btnOK; // "&Zatwierdź", modal result OK
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    // The row's option string, read on show and written on OK.
    QString Options;

    void FormShow();
    void chbZUSClick();
    void btnOKClick();
};
