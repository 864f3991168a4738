#pragma once

#include <QString>

class PayrollRowCalc;

// The absence part of the sick-pay calculator, without any widget: the
// settlement month and year of one of the employee's absences, or its
// benefit amounts entered by hand, on the calculation's editable absence
// table (tblWyjatki1) with the absence list (tblWyjatki) on the same
// absence. The window sets the month, year and amounts into the edited
// record's fields between Edycja and Zatwierdz.
class EdycjaNieobecnosci {
public:
    explicit EdycjaNieobecnosci(PayrollRowCalc& calc);

    bool Edytuje() const { return edytuje_; }

    // "&Edycja": the absence `id` is put in edit state; a string of
    // `OpcjeNieObecnosci` shorter than 250 becomes 255 '0' and a copy of it
    // is kept. Whether its amounts were entered by hand (position 9); false,
    // with nothing edited, when the absence is gone.
    bool Edycja(int id);
    // The manual-amount box clicked: the copy gets 0 := '1', 1 := '0' and
    // 9 := '1' or '0', and is written to the absence.
    void UstawReczne(bool reczne);
    // The absence "&Zatwierdź": amounts not entered by hand are zeroed, the
    // absence is marked for recomputation when it was settled in another
    // month than the working one, computed again by its type unless the
    // amounts are the user's, given its final option string and posted,
    // all in one transaction; then the list is read again on the absence.
    void Zatwierdz(bool reczne);
    // The absence "&Anuluj": its changes are cancelled.
    void Anuluj();

    const QString& Kopia() const { return kopia_; }

private:
    // The absence computed again by the step of its type; other types are
    // not computed.
    void przelicz(int typDnia);
    void pokazListe(int id);

    PayrollRowCalc& calc_;
    QString kopia_;
    int miesiacPrzed_ = 0;
    int rokPrzed_ = 0;
    bool edytuje_ = false;
};
