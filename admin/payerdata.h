#pragma once

#include <QString>
#include <QStringList>

struct QvFirmData;

// What a document that carries the payer's identification needs of the firm
// besides the address of its seat (postal code and town).
struct PayerDataNeeds {
    // Every document that names the payer for the tax office or ZUS; a bill
    // names the payer by name and address only.
    bool nip = true;
    // ZUS documents and the registers that name the payer by it.
    bool regon = false;
    // Transfers paid from the firm's account.
    bool bankAccount = false;
};

// Where a firm's data are entered, as a sentence for a message.
QString PayerDataPlace();

// The names of what the firm lacks for such a document ("NIP", "REGON",
// "adres siedziby", "rachunek bankowy"), in that order; empty when nothing.
QStringList MissingPayerData(const QvFirmData& firm, PayerDataNeeds needs);

// One warning naming all of them and where a firm's data are entered; empty
// when nothing is missing.
QString MissingPayerDataText(const QvFirmData& firm, PayerDataNeeds needs);

// Shows that warning (the message box seam) when something is missing, so
// that no document leaves with a silent blank; the document is made anyway.
// True when the firm had everything. Within a PayerWarningOnce the warning is
// shown the first time only.
bool WarnMissingPayerData(const QvFirmData& firm, PayerDataNeeds needs);

// The same for the open firm (CurrentFirm); true when there is none, as a
// document made without a firm carries no payer at all.
bool WarnMissingCurrentPayerData(PayerDataNeeds needs);

// While one lives, the missing payer data are shown once: a run that makes a
// document for each of many employees would otherwise repeat the same warning
// for every one of them. Runs may nest; the outermost one counts.
class PayerWarningOnce {
public:
    PayerWarningOnce();
    ~PayerWarningOnce();
    PayerWarningOnce(const PayerWarningOnce&) = delete;
    PayerWarningOnce& operator=(const PayerWarningOnce&) = delete;

private:
    bool outermost_;
};
