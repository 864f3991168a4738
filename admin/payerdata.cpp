/*
 * Finds which of the payer's data are blank in a firm's record and warns of them in one message.
 * WarnMissingCurrentPayerData passes the open firm to WarnMissingPayerData, which takes its text
 * from MissingPayerDataText and that its list from MissingPayerData. Whether the message appears
 * depends on the one WarningRun that the outermost PayerWarningOnce opens and clears.
 */
#include "admin/payerdata.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"

namespace {

// The state of the run of the outermost PayerWarningOnce.
struct WarningRun {
    bool open = false;
    bool shown = false;
};

WarningRun& warningRun()
{
    static WarningRun run;
    return run;
}

} // namespace

QString PayerDataPlace()
{
    return QStringLiteral("Dane firmy wpisuje się w programie administratora (QuvoYA): "
                          "„Firmy…” › „Dane firmy…”.");
}

QStringList MissingPayerData(const QvFirmData& firm, PayerDataNeeds needs)
{
    // Spaces alone count as blank.
    const auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    QStringList missing;
    if (needs.nip && blank(firm.NIP))
        missing.append(QStringLiteral("NIP"));
    if (needs.regon && blank(firm.REGON))
        missing.append(QStringLiteral("REGON"));
    // Either part missing gives the one entry for the address.
    if (blank(firm.KodPocztowy) || blank(firm.Miejscowosc))
        missing.append(QStringLiteral("adres siedziby"));
    if (needs.bankAccount && blank(firm.BankRachunek))
        missing.append(QStringLiteral("rachunek bankowy"));
    return missing;
}

QString MissingPayerDataText(const QvFirmData& firm, PayerDataNeeds needs)
{
    const QStringList missing = MissingPayerData(firm, needs);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("W danych firmy „%1” nie wpisano: %2. Dokument zostanie wykonany bez "
                          "tych danych.\n\n%3")
        .arg(firm.NazwaSkrocona.trimmed().isEmpty() ? firm.NazwaPelna.trimmed()
                                                    : firm.NazwaSkrocona.trimmed(),
            missing.join(QStringLiteral(", ")), PayerDataPlace());
}

bool WarnMissingPayerData(const QvFirmData& firm, PayerDataNeeds needs)
{
    const QString text = MissingPayerDataText(firm, needs);
    if (text.isEmpty())
        return true;
    WarningRun& run = warningRun();
    if (!run.shown)
        ShowWarning(text);
    // Outside a run open is false, so shown stays false and the next call warns again; within a
    // run it becomes true and silences later calls.
    run.shown = run.open;
    return false;
}

bool WarnMissingCurrentPayerData(PayerDataNeeds needs)
{
    return !CurrentFirm || WarnMissingPayerData(*CurrentFirm, needs);
}

// A nested object finds the run open, so neither its constructor nor its destructor resets it.
PayerWarningOnce::PayerWarningOnce()
    : outermost_(!warningRun().open)
{
    if (outermost_)
        warningRun() = {.open = true, .shown = false};
}

PayerWarningOnce::~PayerWarningOnce()
{
    if (outermost_)
        warningRun() = {};
}
