#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QString>

// The options of an additional payroll list's amount on one payroll row,
// positions 90..94 (from 0) of the row's option string OpcjeEtatow: '0' the
// amount is included, '1' excluded.
struct ListaDodatkowaOpcje {
    bool ZUS = true; // 90
    bool PDOF = true; // 91
    bool UbZdrow = true; // 92
    bool WynChor = true; // 93
    bool Urlop = true; // 94

    static ListaDodatkowaOpcje read(const QString& opcjeEtatow);
    // Writes the five positions; a shorter string is padded with '0' up to
    // them, so that no position shifts.
    void write(QString& opcjeEtatow) const;
};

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
