#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"

namespace {

// A new declaration over a bill of its year without its contract, of every
// kind that reads bills, on the older forms (2014) and the PDF forms (2016):
// the calculation's error stops it, the progress window is closed and no
// header is left, nor after the next append is cancelled.
class MissingContractTest : public decltest::DeclarationTest {
public:
    MissingContractTest()
    {
        firmRecord.KOD_US = QStringLiteral("0213");
        firmRecord.USNazwa = QStringLiteral("Urząd Skarbowy Łódź-Bałuty");
        // A scale of our own for each year, as the PIT-40 asks for it first.
        for (int year : {2014, 2016})
            addDictionaryRow(QStringLiteral("d0014Y&D"),
                {{QStringLiteral("ROK"), year}, {QStringLiteral("Stopa_1"), 1000.0},
                    {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
                    {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
                    {QStringLiteral("PlusKwota_1"), -50.0}});
    }

    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

TEST_F(MissingContractTest, ABillWithoutItsContractStopsANewDeclarationLeavingNoHeader)
{
    struct Case {
        TPitTyp typ;
        int year;
        TBrowseKind browse;
    };
    const Case cases[] = {
        {typPit11, 2014, bkPity_11_Browse},
        {typPit40, 2014, bkPity_40_Browse},
        {typPit40, 2016, bkPity_40_Browse},
        {typPit4R, 2016, bkPity_4_Browse},
        {typPit8AR, 2014, bkPity_8a_Browse},
        {typPit8AR, 2016, bkPity_8a_Browse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.typ) << " of " << c.year);
        // The earlier cases' bills go, so that this case's bill alone stops it.
        session->execSql(QStringLiteral("DELETE FROM \"FRach_YD\""), {}, firm);
        A_Rok = c.year;
        A_Miesiac = 12;
        BrowseKind = c.browse;
        // The register filters its headers by the working year.
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
        const int pracownik = decltest::writePaidEmployee(*session, firm, c.year);
        bill(pracownik, 4242, QDate(c.year, 5, 1),
            {{QStringLiteral("Przychod"), 10.0}, {QStringLiteral("Podatek"), 10.0}});
        try {
            if (c.typ == typPit4R || c.typ == typPit8AR)
                OpenNewDeclaration(c.typ, c.year);
            else
                OpenNewDeclarationForEmployee(c.typ, c.year, pracownik);
            ADD_FAILURE() << "no error";
        } catch (const sys::Error& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
        }
        EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is closed";
        DmPrcAppend();
        DmPrcCancel();
        EXPECT_EQ(headers(), 0);
    }
}

} // namespace
