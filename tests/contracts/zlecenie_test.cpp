/*
 * Checks the rules behind the contract editor and the contract list without opening a window: the
 * contract types and their lookup, the proposed end date, the checks made before saving, and the
 * filter of the list. The checks return a message, or no value when the contract may be saved. The
 * filter is tested against a real table, by running the condition it builds on each stored
 * contract.
 */
#include "tests/contracts/billtest.h"

#include "contracts/zlecenie.h"
#include "platform/db/session.h"

#include <optional>

namespace {

// Codes run from 0 to 12 and match the positions in the list, so 13 is the first unknown one.
// Lookup by name is case-sensitive, and a name or code that is not found gives a null pointer.
TEST(ContractTypes, ThirteenTypesWithTheirTextsAndTheComboByYear)
{
    const TTypZleceniaList list;
    ASSERT_EQ(list.count(), 13);
    for (int code = 0; code < 13; ++code)
        EXPECT_EQ(list.at(code).Code, code);
    EXPECT_EQ(list.FindByCode(4)->PitText,
        QStringLiteral("PIT-11 Przychody z osobiście wykonywanej działalnosci..."));
    EXPECT_EQ(list.FindByName(QStringLiteral("Prawa autorskie"))->Code, 5);
    EXPECT_EQ(list.FindByName(QStringLiteral("prawa autorskie")), nullptr);
    EXPECT_EQ(list.FindByName(QString()), nullptr);
    EXPECT_EQ(list.FindByCode(13), nullptr);
    EXPECT_EQ(
        TypHint(*list.FindByCode(6)), QStringLiteral("PIT-11: Inne źródła|PIT-11: Inne źródła"));

    EXPECT_EQ(list.ComboItems(2003).size(), 13);
    // From 2004 the PIT 8A entry drops out, so past that gap a position in the combo no longer
    // equals the type's code.
    const QStringList of2004 = list.ComboItems(2004);
    EXPECT_EQ(of2004.size(), 12);
    EXPECT_FALSE(of2004.contains(QStringLiteral("Zlecenie (PIT 8A)")));
    EXPECT_EQ(of2004.at(7), QStringLiteral("Kontrakt menedż."));
}

// A new contract is proposed to end one month later on the same day, or on the last day of a
// shorter month: 31 January gives 28 February, or 29 in the leap year 2024.
TEST(ContractRules, DatesAndValueOfTheEditor)
{
    EXPECT_EQ(NewContractEnd(QDate(2023, 1, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(NewContractEnd(QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(NewContractEnd(QDate(2024, 3, 15)), QDate(2024, 4, 15));

    struct Case {
        int pracownik;
        QDate od;
        QDate do_;
        std::optional<QString> message;
    };
    const QString month
        = QStringLiteral("Data obowiązywania umowy nie zawiera bieżącego miesiąca.\rUmowa "
                         "zaczyna się 01-04-2024, po miesiącu obrachunkowym 03-2024. Proszę "
                         "zmienić datę rozpoczęcia umowy albo miesiąc obrachunkowy (Menu: "
                         "Użytkownik|Miesiąca).");
    const QString order
        = QStringLiteral("Data zakończenia umowy musi być większa od daty rozpoczęcia umowy");
    // Checked against the accounting month 03-2024. Starting and ending on the same day is
    // allowed, an end even one day earlier is not, and a missing end date means an open contract.
    // A start in 2020 passes, while 1 April 2024 lies after the accounting month and is refused.
    const Case cases[] = {
        {0, QDate(2024, 3, 1), QDate(2024, 3, 31),
            QStringLiteral("Proszę o wybranie pracownika do umowy")},
        {5, QDate(2024, 3, 10), QDate(2024, 3, 10), std::nullopt},
        {5, QDate(2024, 3, 10), QDate(2024, 3, 9), order},
        {5, QDate(2024, 3, 31), QDate(2024, 3, 1), order},
        {5, QDate(2024, 3, 31), QDate(), std::nullopt},
        {5, QDate(2024, 4, 1), QDate(2024, 12, 31), month},
        {5, QDate(2020, 1, 1), QDate(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContractSaveCheck(c.pracownik, c.od, c.do_, 2024, 3), c.message)
            << c.od.toString(Qt::ISODate).toStdString();

    // The value may equal the sum already billed but not fall below it; a value of 0 is let
    // through even with 1000 billed.
    EXPECT_EQ(ContractValueCheck(900, 1000),
        QStringLiteral("Wartość umowy nie może być mniejsza od sumy wystawionych rachunków "
                       "[1 000,00 zł]"));
    EXPECT_EQ(ContractValueCheck(1000, 1000), std::nullopt);
    EXPECT_EQ(ContractValueCheck(0, 1000), std::nullopt);
}

class ContractFilterTest : public billtest::BillTest {
protected:
    // An invalid end date is stored as null, which makes the contract open-ended. Year and month
    // are recorded apart from the dates, so a case can make them disagree.
    int add(const QDate& od, const QDate& do_, int dzial = 1, int rok = 2024, int miesiac = 3)
    {
        return firm->addContract(1,
            {{QStringLiteral("DataOd"), od},
                {QStringLiteral("DataDo"), do_.isValid() ? QVariant(do_) : QVariant()},
                {QStringLiteral("Dzial"), dzial}, {QStringLiteral("Rok"), rok},
                {QStringLiteral("Miesiac"), miesiac}});
    }

    // Returns the ids the filter lets through, in the order of the table, or an empty list when
    // there is no filter for the mode.
    QList<int> listed(int mode, int dzial, QDate od = {}, QDate do_ = {})
    {
        const std::optional<ZlecFilter> filter = ZlecFilterWhere(mode, 2024, 3, dzial, od, do_);
        QList<int> ids;
        if (!filter)
            return ids;
        auto query = firm->table(QStringLiteral("FZlec"));
        for (query->first(); !query->eof(); query->next()) {
            const int id = query->fieldByName(QStringLiteral("Id")).asInteger();
            // The condition is extended with AND, so the text from ZlecFilterWhere must already
            // open the WHERE clause and keep any OR inside parentheses, or the restriction to one
            // Id would not hold.
            const QVariant hit = firm->session().scalar(
                QStringLiteral("SELECT COUNT(*) FROM \"FZlec\" %1 AND Id = :aId")
                    .arg(filter->where),
                [&] {
                    // A copy takes the extra parameter, leaving the filter as it was for the next
                    // row.
                    QVariantMap params = filter->params;
                    params.insert(QStringLiteral("aId"), id);
                    return params;
                }(),
                firm->firm());
            if (hit.toInt() > 0)
                ids << id;
        }
        return ids;
    }
};

// Mode 0 takes contracts running in the accounting month, so april and earlier drop out. Mode 1
// takes a given period and leaves out open, which has no end date. Mode 2 goes by the recorded
// year and month, whatever the dates: only starts, recorded under 12-2023, is missing. Department
// 1 does not narrow the list, as halfYear of department 2 is still in it.
TEST_F(ContractFilterTest, ModesOfMarch2024)
{
    makeFirm(2024, 3);
    const int spans = add(QDate(2024, 1, 15), QDate(2024, 4, 15));
    const int starts = add(QDate(2024, 3, 10), QDate(2024, 3, 20), 1, 2023, 12);
    const int ends = add(QDate(2024, 2, 1), QDate(2024, 3, 5));
    const int open = add(QDate(2024, 2, 1), QDate());
    const int april = add(QDate(2024, 4, 1), QDate(2024, 4, 30));
    const int earlier = add(QDate(2024, 1, 1), QDate(2024, 2, 28));
    const int halfYear = add(QDate(2024, 1, 1), QDate(2024, 6, 30), 2);

    EXPECT_EQ(listed(0, 1), (QList<int>{spans, starts, ends, open, halfYear}));
    EXPECT_EQ(listed(1, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)),
        (QList<int>{spans, starts, ends, halfYear}));
    EXPECT_EQ(listed(2, 1), (QList<int>{spans, ends, open, april, earlier, halfYear}));
    // One department: the others disappear in every mode.
    EXPECT_EQ(listed(0, 2), (QList<int>{halfYear}));
    EXPECT_EQ(listed(1, 2, QDate(2024, 3, 1), QDate(2024, 3, 31)), (QList<int>{halfYear}));
    EXPECT_EQ(listed(2, 2), (QList<int>{halfYear}));
    EXPECT_FALSE(ZlecFilterWhere(3, 2024, 3, 1, {}, {}));
}

} // namespace
