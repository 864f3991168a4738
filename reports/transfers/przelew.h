#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QObject>
#include <QString>

// One transfer order: the party credited, the party debited, the amount with
// its title and date, and what a transfer to the tax office adds. The same
// data prints as a cash deposit form.

// Kind of the payer's identifier on a tax transfer.
enum TTypIdent : quint8 { tiBrak, tiNIP, tiREGON, tiPESEL, tiDowod, tiPaszport, tiInny };

// Kind of the period a tax payment is for.
enum TTypOkresu : quint8 { toBrak, toRok, toKwartal, toMiesiac, toDekada, toDzien };

// The declaration or payment symbol of a tax transfer.
enum TTypFormularza : quint8 {
    tfBrak,
    tfPIT5,
    tfPIT5L,
    tfCIT2,
    tfVAT7,
    tfPIT28,
    tfPIT4,
    tfPIT8A,
    tfAKC,
    tfGL,
    tfKP,
    tfPPE,
    tfPN,
    tfSD,
    tfPCC,
    tfOS,
    tfINNE,
    tfPIT4R,
    tfPIT8AR,
};

// The symbol the tax layouts print ("PIT-4", "GL"); nothing for tfBrak.
QString FormularzSymbol(TTypFormularza formularz);

// A party of the transfer.
struct TRach {
    QString Nazwa;
    QString Kod; // postal code
    QString Miasto;
    QString UlicaDom; // street, house and flat number, already joined
    // As entered: may hold blanks, dashes and a leading country code.
    QString NumerKonta;
};

struct TPozostale {
    // Zero means no amount: nothing prints in the amount fields.
    sys::Currency Kwota;
    QString Tytulem;
    // Null means no date.
    QDate Data;
};

struct TPodatkowe {
    QString NrIdent; // the firm's NIP wherever the program fills it
    TTypIdent TypIdent = tiBrak;
    QDate Okres; // a day inside the period paid for
    TTypOkresu TypOkresu = toBrak;
    TTypFormularza Formularz = tfBrak;
};

// A QObject so that a print component can hold it by a guarded pointer and
// forget it when it goes. Its values stay from one print to the next.
class TPrzelew : public QObject {
    Q_OBJECT

public:
    explicit TPrzelew(QObject* owner = nullptr);

    TRach NaDobro; // the receiver
    TRach WCiezar; // the payer, normally the firm
    TPozostale Pozostale;
    TPodatkowe Podatkowe;
};
