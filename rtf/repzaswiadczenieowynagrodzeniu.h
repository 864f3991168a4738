#pragma once

#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/reprtfrepfirmapracownik.h"

#include <QPointer>

namespace db {
class QueryDataset;
}

// The average pay of a certificate of earnings, without widgets.
namespace earnings {

// Kinds of amounts, as rdgRodzajKwot numbers them.
enum class Kind { Brutto = 0, Dochod = 1, Netto = 2 };

// The word a certificate prints for the kind ("brutto", "dochód", "netto").
QString kindWord(Kind kind);

// The payroll lists issued in [From, To) count: the `months` whole months
// before the working month, for every working month (December too).
struct Period {
    QDate From;
    QDate To; // exclusive
};
Period period(int workingYear, int workingMonth, int months);

// The select of the average over the employee's payroll rows (:aPracownik)
// of the months for which a payroll list was issued in the period
// (:aDataMin, :aDataMax): each row counts once, however many lists its month
// has, and an empty amount counts as 0.
QStringList averageSql(Kind kind);

// Runs averageSql on `query` (already on its session and folder); 0 when
// the period holds no row.
double average(db::QueryDataset& query, Kind kind, int employee, const Period& period);

// "1 miesiąca", "3 miesięcy".
QString monthsText(int months);
// The charge sentence of the certificate.
QString chargeText(bool charged, const QString& amount, const QString& title);

} // namespace earnings

// The certificate of earnings of one employee: the parameters of the
// attached dialog and the average pay over the chosen months.
class TfrmRepZaswiadczenieOWynagrodzeniu : public TfrmRepRtfRepFirmaPracownik {
    Q_OBJECT

public:
    // The form with the template loaded.
    TfrmRepZaswiadczenieOWynagrodzeniu(QWidget* owner, const QString& FileName, int PracownikId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_ZZ1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Wynagrodzenia")); }

    // Takes the confirmed dialog; the form releases it with itself.
    void AttachDialog(TdlgZaswiadOWynagrodzeniu* dialog);
    TdlgZaswiadOWynagrodzeniu* Dialog() const { return dialog_; }

    // Reloads the template; without an attached dialog, asks for the
    // parameters first and fills only when they are confirmed. Binds the
    // document in every case.
    void FormActivate();
    void FormDestroy();
    void FillFields() override;

private:
    QPointer<TdlgZaswiadOWynagrodzeniu> dialog_;
};
