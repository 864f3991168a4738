/*
 * Checks which payer data MissingPayerData reports for the needs of a document, and the single
 * warning WarnMissingPayerData makes of them. The tests start from one complete firm and blank
 * fields in it, so each name reported goes back to a field that was cleared.
 */
#include "admin/payerdata.h"

#include "admin/qvfirm.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

namespace {

QvFirmData completeFirm()
{
    QvFirmData firm;
    firm.NazwaPelna = QStringLiteral("Przedsiębiorstwo Przykładowe Sp. z o.o.");
    firm.NazwaSkrocona = QStringLiteral("Przykładowe");
    firm.NIP = QStringLiteral("123-456-32-18");
    firm.REGON = QStringLiteral("123456785");
    firm.KodPocztowy = QStringLiteral("00-001");
    firm.Miejscowosc = QStringLiteral("Miejscowość 1");
    firm.BankRachunek = QStringLiteral("02 1111 2222 0000 0000 0000 0001");
    return firm;
}

TEST(PayerData, NamesWhatTheDocumentNeedsAndTheFirmLacks)
{
    // Empty needs ask for the NIP and the address but not for the REGON. A NIP of blanks counts as
    // missing. Town and postal code share one name, "adres siedziby", which is listed once even
    // when both are gone, as the last case shows.
    const struct {
        const char* name;
        void (*blank)(QvFirmData&);
        PayerDataNeeds needs;
        QStringList missing;
    } cases[] = {
        {"complete", [](QvFirmData&) {}, {.regon = true, .bankAccount = true}, {}},
        {"no NIP", [](QvFirmData& f) { f.NIP = QStringLiteral("  "); }, {}, {"NIP"}},
        {"no NIP on a bill", [](QvFirmData& f) { f.NIP.clear(); }, {.nip = false}, {}},
        {"no REGON where needed", [](QvFirmData& f) { f.REGON.clear(); }, {.regon = true},
            {"REGON"}},
        {"no REGON where not needed", [](QvFirmData& f) { f.REGON.clear(); }, {}, {}},
        {"no town", [](QvFirmData& f) { f.Miejscowosc.clear(); }, {}, {"adres siedziby"}},
        {"no postal code", [](QvFirmData& f) { f.KodPocztowy.clear(); }, {}, {"adres siedziby"}},
        {"no account for a transfer", [](QvFirmData& f) { f.BankRachunek.clear(); },
            {.bankAccount = true}, {"rachunek bankowy"}},
        {"nothing", [](QvFirmData& f) { f = QvFirmData{}; }, {.regon = true, .bankAccount = true},
            {"NIP", "REGON", "adres siedziby", "rachunek bankowy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new firm for each case keeps a field blanked in one from carrying over to the next.
        QvFirmData firm = completeFirm();
        c.blank(firm);
        EXPECT_EQ(MissingPayerData(firm, c.needs), c.missing);
    }
}

// All that is missing in one warning that says where it is entered; nothing
// shown for a complete firm.
TEST(PayerData, OneWarningSaysWhereTheDataAreEntered)
{
    QvFirmData firm = completeFirm();
    EXPECT_TRUE(WarnMissingPayerData(firm, {.regon = true}));
    firm.NIP.clear();
    firm.REGON.clear();
    test::MessageResponder boxes;
    // The firm is named by its short name, and the missing data follow the fixed order, NIP before
    // REGON.
    boxes.expect(QStringLiteral("W danych firmy „Przykładowe” nie wpisano: NIP, REGON. Dokument "
                                "zostanie wykonany bez tych danych.\n\nDane firmy wpisuje się w "
                                "programie administratora (QuvoYA): „Firmy…” › „Dane firmy…”."));
    EXPECT_FALSE(WarnMissingPayerData(firm, {.regon = true}));
}

} // namespace
