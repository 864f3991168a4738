#pragma once

#include "common/forms/baseforms.h"

namespace db {
class Dataset;
}

// The frame of the editors of a dictionary row (costs of earning, ZUS rate
// sets, working-time norms). In register mode the editor works on the data
// context's edit dataset of the current BrowseKind and, for a per-year
// dictionary, stamps the working year into "Rok"; in table mode (the
// new-year editor) it works on a table handed in, stamping the year handed
// in with it.
//
// "&Zatwierdź", when the row is being edited or added, checks the values
// (Validate), stamps "Rok" and posts, and closes with Yes; otherwise it
// closes with Cancel. "&Anuluj" asks "Czy
// rezygnujesz z wprowadzania danych?" only when the row was changed; No
// keeps the editor open, Yes (or an unchanged row) cancels the row.
class TfrmEditSlownik : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditSlownik(QWidget* owner = nullptr);

    db::DataSource* dsEdit;

    void ShowAdd();
    void ShowEdit();
    void ShowAddIn(db::Dataset& table, int rok);
    void ShowEditIn(db::Dataset& table, int rok);

    void btnOKClick();
    void btnAnulujClick();

protected:
    // Defaults of a new row.
    virtual void PresetNew() { }
    // Raises a Polish message, with the focus on the offending edit, when a
    // value may not be stored.
    virtual void Validate() { }
    // Every control of the form is bound to dsEdit; rebinding it is enough.
    db::Dataset& row() const;

    // False for a dictionary without years ("Rok" is not stamped).
    bool StampsYear = true;

private:
    bool editing() const;

    bool tableMode_ = false;
    int rok_ = 0;
};

// Raises `text` with the focus on `edit` when `value` lies outside [low, high].
void RequireRange(QWidget* edit, double value, double low, double high, const QString& text);

// The edit dataset stays open between actions; rows another workstation
// added since are read again before the current row is looked up in it.
void RefreshEditRows(db::Dataset* rows);
