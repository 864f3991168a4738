#pragma once

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "reports/transfers/przelew.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

// Printing a transfer order in one of five layouts: the whole form drawn on
// plain paper (two or four segments, two a page), the data alone onto the
// banks' pre-printed four-copy and simplified two-copy forms, and the same
// two kinds for the tax office's form.

enum TPrintType : quint8 { ptPrzelew, ptWplataGot };
enum TPrintKind : quint8 {
    pkStandard,
    pkStandardOrg,
    pkStandardOrgUpr,
    pkPodatkowy,
    pkPodatkowyOrg
};
enum TPrintDate : quint8 { pdBrak, pdOstatniOdcinek, pdWszystkieOdcinki };
enum TLiczbaOdcinkow : quint8 { loDwa, loCztery };

// Called with the prepared pages; setting Done takes the print over, so the
// component neither shows nor prints them.
using TPrintEvent = std::function<void(report::Document& qrData, bool& Done)>;

// The abbreviated digit words of a cash deposit's amount, index = digit.
extern const std::array<QString, 10> CyfrySlownie;

// The account number as the boxes take it: blanks and dashes removed, then a
// leading country code "PL" (any case) dropped, so the 26 digits start in
// box 1 however the number was written.
QString CleanNumerKonta(const QString& AccountNumber);

// Two decimals, decimal comma, no grouping, "-" before a negative amount;
// empty for zero, which prints no amount.
QString KwotaTekst(sys::Currency Kwota);
// "JED*DWA*ZER*ZŁ*ZER*PIĘ*GR" for 120,05; empty unless the amount is above 0.
QString KwotaSlownie(sys::Currency Kwota);
// The tax transfer's period: "16M03", "16K01", "16D0203", "16J1503"; empty for
// toBrak or without a date.
QString OkresTekst(const TPodatkowe& Podatkowe);
// The tax transfer's identifier letter ("N", "R", "P", "1", "2", "3").
QString TypIdentTekst(TTypIdent TypIdent);
// Every character followed by one blank: a long text spread roughly to the
// pitch of the boxes it replaces.
QString Rozstrzelony(const QString& text);

// A name broken over the two name lines of a form: characters go to line 1
// while it is narrower than `limitMm` in Arial 10 pt bold; at the first one
// that no longer fits, line 1 gets a "-" unless that character is a blank,
// and it and the rest go to line 2 (clipped by its label).
struct NameLines {
    QString line1;
    QString line2;
};
NameLines SplitNameLines(const QString& text, double limitMm);

class TPrintPrzel;

// A layout: a report built in code that reads every setting and the
// transfer through the component that created it.
class PrzelewLayout {
public:
    explicit PrzelewLayout(TPrintPrzel& owner);
    virtual ~PrzelewLayout();
    PrzelewLayout(const PrzelewLayout&) = delete;
    PrzelewLayout& operator=(const PrzelewLayout&) = delete;

    report::Report& report() { return report_; }
    virtual bool preprinted() const = 0;

protected:
    TPrintPrzel& owner_;
    const TPrzelew& dane() const;
    report::Report report_;
};

class TqrpPrzelStandard;
class TqrpPrzelewOrg;
class TqrpPrzelewOrgUpr;
class TqrpPrzelUS;
class TqrpPrzelewOrgUS;

class TPrintPrzel : public QObject {
    Q_OBJECT

public:
    explicit TPrintPrzel(QObject* owner = nullptr);

    bool AllowGray = true;
    bool DirectPrintWarning = false;
    double MoveDown = 0; // mm added to the top margin of the pre-printed forms
    double MoveRight = 0; // mm added to their left margin
    TPrintEvent OnPrint;
    bool Preview = true;
    bool PrintAddresses = false;
    TPrintKind PrintKind = pkStandard;
    TPrintType Typ = ptPrzelew;
    TPrintDate PrintDate = pdBrak;
    TLiczbaOdcinkow LiczbaOdcinkow = loDwa;

    // A reference only: forgotten when that transfer is destroyed.
    TPrzelew* DanePrzelewu() const { return dane_; }
    void SetDanePrzelewu(TPrzelew* dane) { dane_ = dane; }

    // Prepares the chosen layout and offers it to OnPrint; otherwise shows a
    // plain layout in its own modal preview, or sends it to the printer (a
    // pre-printed form after the question when DirectPrintWarning is set).
    // A second call while one runs does nothing.
    void Print();

    // The layout of PrintKind, built over this component's settings.
    std::unique_ptr<PrzelewLayout> CreateLayout();

private:
    QPointer<TPrzelew> dane_;
    bool busy_ = false;
};
