/*
 * Opens a new declaration for five form and year pairs, first with the firm's data complete and
 * then with its NIP, postal code and town cleared. Each case restores the firm record, sets the
 * global year and browse kind, and refreshes the data sets. It then registers the expected message
 * and the editor's handler before the call that opens the editor. The handler checks that the
 * warning has already been shown and cancels, so no declaration header is left behind.
 */
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declfixture.h"

#include "tests/support/sandbox.h"

#include <QAbstractButton>

namespace {

// A new declaration of every editor family (the PDF editions, the PIT-11
// editions before them, the older monthly and yearly forms) names the payer:
// a firm without its NIP and address gets one warning saying where to enter
// them before the editor opens; a complete firm gets none.
class PayerWarningTest : public decltest::DeclarationTest {
public:
    // Firm and employee both get a tax office with a name and a code, so the payer data is the
    // only thing left to warn about.
    PayerWarningTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    {
        firmRecord.KOD_US = QStringLiteral("0213");
        firmRecord.USNazwa = QStringLiteral("Urząd Skarbowy Łódź-Bałuty");
        person = employee(QStringLiteral("Żółkiewska"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("USNazwa"), QStringLiteral("Urząd Skarbowy Łódź-Bałuty")},
                {QStringLiteral("KOD_US"), QStringLiteral("1008")}});
    }

    // A member, so that the override lasts for the whole test and not just for the constructor.
    const ProgramFolderOverride program;
    int person = 0;
};

TEST_F(PayerWarningTest, ANewDeclarationNamesTheMissingPayerDataOnce)
{
    const struct {
        const char* name;
        TPitTyp typ;
        int year;
        TBrowseKind register_;
        bool perEmployee;
    } cases[] = {
        {"PIT-11 2018", typPit11, 2018, bkPity_11_Browse, true},
        {"PIT-11 2014", typPit11, 2014, bkPity_11_Browse, true},
        {"PIT-4R 2018", typPit4R, 2018, bkPity_4_Browse, false},
        {"PIT-4 2006", typPit4R, 2006, bkPity_4_Browse, false},
        {"PIT-8AR 2018", typPit8AR, 2018, bkPity_8a_Browse, false},
    };
    const QvFirmData complete = firmRecord;
    for (const bool blank : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blank ? ", blank firm" : ", complete firm"));
            // Assigns only the QvFirmData part of firmRecord, so each case starts from the
            // complete data whatever the previous one cleared.
            static_cast<QvFirmData&>(firmRecord) = complete;
            if (blank) {
                firmRecord.NIP.clear();
                firmRecord.KodPocztowy.clear();
                firmRecord.Miejscowosc.clear();
            }
            A_Rok = c.year;
            BrowseKind = c.register_;
            DmPrcGetDataSetMatrix();
            DmPrcGetBrowseSrc()->close();
            test::MessageResponder boxes;
            if (blank)
                boxes.expect(QStringLiteral("W danych firmy „Firma testowa” nie wpisano: NIP, "
                                            "adres siedziby. Dokument zostanie wykonany bez tych "
                                            "danych.\n\nDane firmy wpisuje się w programie "
                                            "administratora (QuvoYA): „Firmy…” › „Dane firmy…”."));
            test::ModalDriver modal;
            modal.expect<ui::Form>([&](ui::Form& editor) {
                // Counted inside the editor's handler, which proves that the box came before the
                // editor and not merely at some point during the call.
                EXPECT_EQ(boxes.shown().size(), blank ? 1 : 0) << "the warning comes first";
                auto* cancel = editor.findChild<QAbstractButton*>(QStringLiteral("btnAnuluj"));
                ASSERT_NE(cancel, nullptr);
                cancel->click();
            });
            if (c.perEmployee)
                OpenNewDeclarationForEmployee(c.typ, c.year, person);
            else
                OpenNewDeclaration(c.typ, c.year);
            EXPECT_EQ(modal.pending(), 0);
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_EQ(headers(), 0);
        }
    }
}

} // namespace
