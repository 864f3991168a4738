/*
 * Pins down the rules an employee record follows when it is shown or saved: the shape of
 * identifiers and codes, texts built from dictionary entries, age limits tied to dates, and the
 * grouping of account numbers. The tests call free functions on plain values, so no form or
 * database takes part, and several walk a table of inputs with expected results. The largest one
 * copies a complete PersonSaveData, spoils some fields per case and compares the kind, message and
 * tab that CheckPersonSave returns. Cases with two faults at once settle which check wins.
 */
#include "common/onlydigits.h"
#include "hr/dictionaries/edus.h"
#include "hr/personrecord.h"

#include <gtest/gtest.h>

namespace {

TEST(PersonRecord, NipIsEmptyOrTenCharactersWithoutHyphens)
{
    // The hyphens are dropped before counting: "123-456-78-90" has 13 characters, 10 without its
    // three hyphens, while "12-34-56-789" comes down to 9 and is refused. Empty passes, so the
    // number stays optional.
    struct Case {
        const char* nip;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"123-456-78-90", true},
        {"1234567890", true},
        {"12-34-56-789", false},
        {"123456789", false},
        {"12345678901", false},
        // Ten characters count, not ten digits: the rule asks no more.
        {"ABCDEFGHIJ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNIP(QString::fromUtf8(c.nip)), c.valid) << c.nip;
}

TEST(PersonRecord, StoredNipOfTenDigitsIsGroupedOtherwiseKept)
{
    EXPECT_EQ(FormatNIP(QStringLiteral("1234567890")), QStringLiteral("123-456-78-90"));
    // Existing hyphens don't have to sit in the right places: the ten digits are taken out and
    // grouped anew as 3-3-2-2. With nine digits no grouping applies and the text comes back as it
    // was.
    EXPECT_EQ(FormatNIP(QStringLiteral("12-34-567-890")), QStringLiteral("123-456-78-90"));
    EXPECT_EQ(FormatNIP(QStringLiteral("123456789")), QStringLiteral("123456789"));
    EXPECT_EQ(FormatNIP(QString()), QString());
    // The letter ż takes two bytes in UTF-8 but is one QChar here, and it is dropped like the
    // hyphen, the blank and the Latin letter.
    EXPECT_EQ(OnlyDigits(QStringLiteral("a1-2 3ż4")), QStringLiteral("1234"));
}

TEST(PersonRecord, TitleCodeIsEmptyOrSixDigits)
{
    EXPECT_TRUE(IsValidKodTytulu(QString()));
    EXPECT_TRUE(IsValidKodTytulu(QStringLiteral("011000")));
    EXPECT_FALSE(IsValidKodTytulu(QStringLiteral("01100")));
    // Six characters are not enough here, unlike for the NIP above: the letter alone makes the
    // code invalid.
    EXPECT_FALSE(IsValidKodTytulu(QStringLiteral("0110a0")));
}

TEST(PersonRecord, CodesShowTheirShortTextAndOtherValuesTheNumber)
{
    EXPECT_EQ(PersonCodeText(EducationCodes(), 31), QStringLiteral("31 - śred.zaw."));
    // A value that has no entry is shown as its bare number, so an unknown code in a record stays
    // visible instead of turning into an empty text.
    EXPECT_EQ(PersonCodeText(EducationCodes(), 99), QStringLiteral("99"));
    EXPECT_EQ(PersonCodeText(EducationCodes(), QVariant()), QString());
    // Zero is a real code, padded to two digits, and must not be confused with a null value, which
    // gives an empty text.
    EXPECT_EQ(PersonCodeText(RelationshipCodes(), 0), QStringLiteral("00 - Obcy"));
    EXPECT_EQ(PersonCodeText(RelationshipCodes(), 11), QStringLiteral("11 - dziecko własne,"));
    EXPECT_EQ(EducationCodes().size(), 7);
    EXPECT_EQ(RelationshipCodes().size(), 12);
    EXPECT_EQ(Voivodeships().size(), 16);
}

TEST(PersonRecord, HealthFundEntrySplitsIntoCodeAndName)
{
    // A branch is kept as one string holding code and name, and the two functions take it apart.
    // The first and last entries are checked together with the size, so a dropped or reordered
    // branch at either end shows up here.
    const QString entry = HealthFundBranches().first();
    EXPECT_EQ(HealthFundCode(entry), QStringLiteral("01R"));
    EXPECT_EQ(HealthFundName(entry),
        QStringLiteral("Dolnośląski Oddział Wojewódzki Narodowego Funduszu Zdrowia we Wrocławiu"));
    EXPECT_EQ(HealthFundBranches().size(), 17);
    EXPECT_EQ(HealthFundCode(HealthFundBranches().last()), QStringLiteral("17B"));
}

TEST(PersonRecord, ShownNameJoinsThePartsThatAreThere)
{
    // Parts are trimmed before they are joined, and those left empty are skipped together with
    // their separator. So " Jan ", " " and "Kowal " give "Jan Kowal" with a single blank, and
    // three empty parts give an empty name.
    const struct {
        QStringList parts;
        const char* shown;
    } cases[] = {
        {{"Jan", "", "Kowal"}, "Jan Kowal"},
        {{"Jan", "Maria", "Kowal"}, "Jan Maria Kowal"},
        {{" Jan ", " ", "Kowal "}, "Jan Kowal"},
        {{"", "", "Kowal"}, "Kowal"},
        {{"", "", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonDisplayName(c.parts), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(PersonRecord, OptionStringsOfNewAndResetRecords)
{
    const QString reset = DefaultOpcjePerson();
    ASSERT_EQ(reset.size(), 255);
    // The prefix puts the 1 at the fourth character, and the count of one on the next line rules
    // out a second 1 anywhere in the 255.
    EXPECT_TRUE(reset.startsWith(QStringLiteral("0001")));
    EXPECT_EQ(reset.count(QLatin1Char('1')), 1);
    const QString fresh = NewOpcjePerson();
    ASSERT_EQ(fresh.size(), 255);
    EXPECT_EQ(OpcjePersonAt(fresh, 4), QLatin1Char('1'));
    EXPECT_EQ(OpcjePersonAt(fresh, 33), QLatin1Char('1'));
    // Together with the two lookups above, a count of two proves that positions 4 and 33 hold the
    // only ones in a new record's string.
    EXPECT_EQ(fresh.count(QLatin1Char('1')), 2);
    // Reading past the 255 characters gives '0' rather than failing, so an option beyond the
    // string's end counts as switched off.
    EXPECT_EQ(OpcjePersonAt(fresh, 256), QLatin1Char('0'));
}

TEST(PersonRecord, FiftyAtHiringComparesWithTheFiftiethBirthday)
{
    // The fiftieth birthday itself already counts: born 1 March 1960 and hired 1 March 2010 gives
    // true, born one day later gives false. Unset dates are not treated alike: without a birth
    // date the answer is true, without a hiring date it is false.
    struct Case {
        QDate birth;
        QDate hiring;
        bool fifty;
    };
    const Case cases[] = {
        // The day count read as a date refused this one.
        {QDate(1960, 3, 1), QDate(2010, 3, 1), true},
        {QDate(1960, 3, 2), QDate(2010, 3, 1), false},
        {QDate(1959, 12, 31), QDate(2009, 12, 31), true},
        {QDate(1970, 1, 1), QDate(2010, 1, 1), false},
        {QDate(), QDate(2010, 1, 1), true},
        {QDate(1950, 1, 1), QDate(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WasFiftyAtHiring(c.birth, c.hiring), c.fifty)
            << c.birth.toString().toStdString() << " " << c.hiring.toString().toStdString();
}

TEST(PersonRecord, FpFgspExemptionAndOver50DependOnTheYear)
{
    // Two conditions must hold together. The hiring date has to be 1 July 2009 or later, with 30
    // June as the last day refused, and the year asked about must not be too early: 2008 fails
    // even with a hiring date that passes for 2010.
    EXPECT_FALSE(CanExemptFpFgsp(2010, QDate(2009, 6, 30)));
    EXPECT_TRUE(CanExemptFpFgsp(2010, QDate(2009, 7, 1)));
    EXPECT_FALSE(CanExemptFpFgsp(2008, QDate(2009, 7, 1)));
    EXPECT_FALSE(CanExemptFpFgsp(2010, QDate()));
    // Only the birth year decides. For 2010, someone born on 31 December 1959 reaches 51 and
    // counts, while someone born a day later reaches 50 and does not. For 2008 even a birth in
    // 1900 gives false, so the year has a lower limit of its own.
    EXPECT_TRUE(IsOver50InYear(2010, QDate(1959, 12, 31)));
    EXPECT_FALSE(IsOver50InYear(2010, QDate(1960, 1, 1)));
    EXPECT_FALSE(IsOver50InYear(2008, QDate(1900, 1, 1)));
    EXPECT_FALSE(IsOver50InYear(2010, QDate()));
}

TEST(PersonRecord, SaveChecksInTheirOrder)
{
    // A fixed moment keeps the birth-date cases independent of the day the tests run: 10 May 2010
    // still passes, 11 May lies in the future.
    const QDateTime now(QDate(2010, 5, 10), QTime(12, 0));
    // The starting point for the cases must pass on its own. Birth and dismissal dates, NIP, PESEL
    // and tax-office code stay unset, which also shows that leaving them out raises no question.
    PersonSaveData complete;
    complete.etat = true;
    complete.nazwisko = QStringLiteral("Kowalski");
    complete.wymiarPracy = 1;
    complete.idZus = 1;
    complete.idKoszty = 1;
    complete.ryczalt = sys::Currency::fromInt(3000);
    complete.dataZatrudnienia = QDate(2010, 1, 1);

    using Kind = PersonSaveCheck::Kind;
    const QString question
        = QStringLiteral("Uwaga !!! Nie zostały uzupełnione następujące dane :\r");
    const QString tail = QStringLiteral(
        "Dane te są niezbędne do prawidłwego obliczenia wysokości wynagrodzenia etatowego.\r"
        "Czy chcesz teraz uzupełnić brakujące dane ?");
    // The cases with Kind::Pass expect an empty text and PersonTab::DanePersonalne, the tab that
    // comes back when there is nothing to point at.
    struct Case {
        const char* what;
        std::function<void(PersonSaveData&)> change;
        Kind kind;
        QString text;
        PersonTab tab;
    };
    const QList<Case> cases{
        {"complete", [](PersonSaveData&) {}, Kind::Pass, QString(), PersonTab::DanePersonalne},
        {"neither box",
            [](PersonSaveData& d) {
                d.etat = false;
                // The surname is cleared as well, yet the expected message is about the form of
                // employment, so that check has to run before the one for the surname.
                d.nazwisko.clear();
            },
            Kind::Stop,
            QStringLiteral("Pracownik nie ma uzupełnionych informacji dotyczących sposobu "
                           "zatrudnienia\rProszę zaznaczyć czy pracownik jest Etatowy, "
                           "Zleceniowy lub Etatowy i Zleceniowy"),
            PersonTab::DanePersonalne},
        {"no surname", [](PersonSaveData& d) { d.nazwisko.clear(); }, Kind::Stop,
            QStringLiteral("Proszę uzupełnić nazwisko pracownika"), PersonTab::DanePersonalne},
        {"no working time", [](PersonSaveData& d) { d.wymiarPracy = 0; }, Kind::Ask,
            question + QStringLiteral("Wymiar czasu pracy \r") + tail, PersonTab::DanePodstawowe},
        {"no ZUS set", [](PersonSaveData& d) { d.idZus = QVariant(); }, Kind::Ask,
            question + QStringLiteral("Wymiar składki ZUS \r") + tail, PersonTab::DanePodstawowe},
        {"no cost set", [](PersonSaveData& d) { d.idKoszty = QVariant(); }, Kind::Ask,
            question + QStringLiteral("Wymiar kosztów uzyskania \r") + tail,
            PersonTab::DanePodstawowe},
        {"no pay", [](PersonSaveData& d) { d.ryczalt = {}; }, Kind::Ask,
            question + QStringLiteral("Wysokość wynagrodzenia\r") + tail,
            PersonTab::DanePodstawowe},
        {"hourly rate is pay",
            [](PersonSaveData& d) {
                d.ryczalt = {};
                // Pay is missing only when both the flat amount and the hourly rate are zero. Here
                // 20 an hour is enough without a flat amount.
                d.stawkaGodz = sys::Currency::fromInt(20);
            },
            Kind::Pass, QString(), PersonTab::DanePersonalne},
        {"all missing",
            [](PersonSaveData& d) {
                // Missing items are collected into one question in a fixed order, working time,
                // ZUS, costs, pay, whatever order the fields were changed in.
                d.wymiarPracy = 0;
                d.idZus = QVariant();
                d.idKoszty = QVariant();
                d.ryczalt = {};
            },
            Kind::Ask,
            question
                + QStringLiteral("Wymiar czasu pracy \rWymiar składki ZUS \rWymiar kosztów "
                                 "uzyskania \rWysokość wynagrodzenia\r")
                + tail,
            PersonTab::DanePodstawowe},
        {"future birth replaces the list",
            [](PersonSaveData& d) {
                // Working time is missing too, but the expected text doesn't list it: a date error
                // takes the place of the items collected so far.
                d.wymiarPracy = 0;
                d.dataUrodzenia = QDate(2010, 5, 11);
            },
            Kind::Ask, question + QStringLiteral("Błąd w dacie urodzenia.") + tail,
            PersonTab::DanePodstawowe},
        {"born today", [](PersonSaveData& d) { d.dataUrodzenia = QDate(2010, 5, 10); }, Kind::Pass,
            QString(), PersonTab::DanePersonalne},
        {"dismissal before hiring",
            [](PersonSaveData& d) {
                // The birth date lies in the future here as well, yet only the dismissal is
                // reported, so the later date check overrides the earlier one.
                d.dataUrodzenia = QDate(2010, 5, 11);
                d.dataZwolnienia = QDate(2009, 12, 31);
            },
            Kind::Ask,
            question + QStringLiteral("Data zatrudnienia jest większa od daty zwolnienia.") + tail,
            PersonTab::DanePodstawowe},
        {"balance without date", [](PersonSaveData& d) { d.bilansAktywny = true; }, Kind::Stop,
            QStringLiteral("Proszę uzupełnić datę sporządzenia bilansu otwarcia"),
            PersonTab::BilansOtwarcia},
        {"civil contracts alone are not checked",
            [](PersonSaveData& d) {
                // Without etat, neither the missing working time, ZUS set and pay nor the birth
                // date in 2030 raises a question.
                d.etat = false;
                d.zlecenie = true;
                d.wymiarPracy = 0;
                d.idZus = QVariant();
                d.ryczalt = {};
                d.dataUrodzenia = QDate(2030, 1, 1);
            },
            Kind::Pass, QString(), PersonTab::DanePersonalne},
        {"valid identifiers, the NIP with dashes",
            [](PersonSaveData& d) {
                // Both check digits are right. For the NIP the weighted sum is 118, and 118 mod 11
                // gives the final 8. For the PESEL the sum is 77, and 10 - 7 gives the final 3.
                d.nip = QStringLiteral("123-456-32-18");
                d.pesel = QStringLiteral("85031201233");
            },
            Kind::Pass, QString(), PersonTab::DanePersonalne},
        {"wrong check digits are asked about alone",
            [](PersonSaveData& d) {
                // This NIP can't be right with any last digit: its weighted sum is 230, and 230
                // mod 11 is 10. The PESEL differs from the valid one above only in its last digit,
                // 4 instead of 3.
                d.nip = QStringLiteral("1234567890");
                d.pesel = QStringLiteral("85031201234");
            },
            Kind::Ask,
            QStringLiteral("Uwaga !!! Numer NIP 1234567890 jest błędny (niezgodna cyfra "
                           "kontrolna).\rNumer PESEL 85031201234 jest błędny (niezgodna cyfra "
                           "kontrolna).\rCzy chcesz teraz poprawić te dane ?"),
            PersonTab::DanePersonalne},
        {"a PESEL with letters is named with the missing data",
            [](PersonSaveData& d) {
                d.wymiarPracy = 0;
                // Eleven characters, but not eleven digits. The complaint is put between the
                // sentence about the pay calculation and the closing question, and the tab stays
                // that of the missing data.
                d.pesel = QStringLiteral("8001ABCDEF1");
            },
            Kind::Ask,
            question
                + QStringLiteral("Wymiar czasu pracy \rDane te są niezbędne do prawidłwego "
                                 "obliczenia wysokości wynagrodzenia etatowego.\rNumer PESEL "
                                 "8001ABCDEF1 jest błędny (wymagane 11 cyfr).\rCzy chcesz teraz "
                                 "uzupełnić brakujące dane ?"),
            PersonTab::DanePodstawowe},
        {"civil contracts alone are checked for identifiers",
            [](PersonSaveData& d) {
                d.etat = false;
                d.zlecenie = true;
                // Nine digits, so the length is reported and not the check digit. Unlike the pay
                // data, identifiers are checked for civil contracts too.
                d.nip = QStringLiteral("123456321");
            },
            Kind::Ask,
            QStringLiteral("Uwaga !!! Numer NIP 123456321 jest błędny (wymagane 10 cyfr).\rCzy "
                           "chcesz teraz poprawić te dane ?"),
            PersonTab::DanePersonalne},
        // The declarations know an office by what the picker copies, not by
        // the code typed beside it.
        {"a tax-office code typed without the office",
            [](PersonSaveData& d) { d.kodUS = QStringLiteral("1435"); }, Kind::Ask,
            QStringLiteral("Uwaga !!! Urząd skarbowy nie jest wybrany ze słownika: wpisano "
                           "tylko „Kod US” 1435, więc deklaracje PIT nie podadzą nazwy ani "
                           "adresu urzędu. Urząd wybiera się przyciskiem „Szukaj” na zakładce "
                           "„US / Bank”.\rCzy chcesz teraz poprawić te dane ?"),
            PersonTab::USBank},
        {"the code of an office chosen from the dictionary",
            [](PersonSaveData& d) {
                d.kodUS = QStringLiteral("1435");
                // The code is the same 1435 that raises the question in the case before; this flag
                // alone makes the difference.
                d.taxOfficeNamed = true;
            },
            Kind::Pass, QString(), PersonTab::DanePersonalne},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so no fault carries over into the next one.
        PersonSaveData data = complete;
        c.change(data);
        const PersonSaveCheck check = CheckPersonSave(data, now);
        EXPECT_EQ(check.kind, c.kind) << c.what;
        EXPECT_EQ(check.text, c.text) << c.what;
        EXPECT_EQ(check.tab, c.tab) << c.what;
    }

    // Answering No to the question goes on to the balance check.
    PersonSaveData both = complete;
    both.wymiarPracy = 0;
    both.bilansAktywny = true;
    EXPECT_EQ(CheckPersonSave(both, now).kind, Kind::Ask);
    // The third argument stands for the answer No. The working time is still 0, but the question
    // is not raised again, and the balance without a date is what gets reported.
    EXPECT_EQ(CheckPersonSave(both, now, true).tab, PersonTab::BilansOtwarcia);
    both.bilansAktywny = false;
    EXPECT_EQ(CheckPersonSave(both, now, true).kind, Kind::Pass);
}

// Only an old 20-digit account 1 gives the other four; a 26-digit account is
// shown in its groups.
TEST(PersonRecord, TaxOfficeAccountsDeriveOnlyFromTwentyDigits)
{
    // Deriving keeps the first 19 digits and replaces the last with 2, 3, 5 and 7, in that order.
    // This number ends in 0, so the final digit of account 1 need not be 1.
    const QString konto1 = QStringLiteral("12345678901234567890");
    const auto derived = DerivedTaxAccounts(konto1);
    ASSERT_TRUE(derived);
    EXPECT_EQ(QStringList(derived->begin(), derived->end()),
        (QStringList{konto1.left(19) + QLatin1Char('2'), konto1.left(19) + QLatin1Char('3'),
            konto1.left(19) + QLatin1Char('5'), konto1.left(19) + QLatin1Char('7')}));
    // Neither length nor content may be off: 19 digits fail, and so do 20 characters of which the
    // last is a letter.
    for (const char* other : {"", "12345678901234567890123456", "12 3456 7890 1234 5678 9012 3456",
             "1234567890123456789", "1234567890123456789A"})
        EXPECT_FALSE(DerivedTaxAccounts(QLatin1String(other))) << other;

    // Blanks are removed before the digits are counted, so oddly spaced input ends up in the same
    // groups of 2 and six times 4. Text that isn't 26 digits after that, such as one with a
    // country prefix, is returned as typed.
    const std::pair<const char*, const char*> formats[] = {
        {"12345678901234567890123456", "12 3456 7890 1234 5678 9012 3456"},
        {" 1234 5678 9012 3456 7890 1234 56 ", "12 3456 7890 1234 5678 9012 3456"},
        {"12345678901234567890", "12345678901234567890"},
        {"PL12345678901234567890123456", "PL12345678901234567890123456"},
    };
    for (const auto& [typed, shown] : formats)
        EXPECT_EQ(FormatTaxAccount(QLatin1String(typed)), QLatin1String(shown)) << typed;
}

} // namespace
