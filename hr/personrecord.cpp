/*
 * Holds the rules and fixed lists behind a person's card: option flags, code lists, identifier
 * formats, age conditions and the check made before saving. InstallPersonRules ties the validators
 * and code texts to the fields of a dataset, where a bad value is refused by throwing.
 * CheckPersonSave works on plain data instead and returns its verdict, with a message and the tab
 * to go to, leaving the dialog to its caller. The lists are built once as function statics and
 * handed out by reference, and the field hooks depend on their staying alive.
 */
#include "hr/personrecord.h"

#include "common/checkdigits.h"
#include "common/msgbox.h"
#include "common/onlydigits.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

const QString NipErrorText = QStringLiteral("Niepoprawny numer NIP");
const QString KodTytuluErrorText
    = QStringLiteral("Uwaga ! Kod tytułu ubezpieczenia musi posiadać 6 cyfr. ");

QString DefaultOpcjePerson()
{
    // One character for each option, "0" or "1" here: position 4 is on and the rest are off. The
    // subtraction keeps the whole string at OpcjePersonLength.
    return QStringLiteral("0001") + QString(OpcjePersonLength - 4, QLatin1Char('0'));
}

QString NewOpcjePerson()
{
    QString opcje = DefaultOpcjePerson();
    // Positions count from 1. SetOpcjePersonAt ignores a position past the end, so
    // OpcjePersonLength has to be at least 33 for this option to be kept.
    SetOpcjePersonAt(opcje, 33, QLatin1Char('1'));
    return opcje;
}

QChar OpcjePersonAt(const QString& opcje, int pos)
{
    // A position outside the string reads as "0", so an empty or shorter string behaves as if its
    // missing options were off.
    if (pos < 1 || pos > opcje.size())
        return QLatin1Char('0');
    return opcje.at(pos - 1);
}

void SetOpcjePersonAt(QString& opcje, int pos, QChar value)
{
    // A write outside the string is dropped without notice; the string is not lengthened to fit.
    if (pos >= 1 && pos <= opcje.size())
        opcje[pos - 1] = value;
}

bool IsValidNIP(const QString& nip)
{
    // Tests the length alone, with hyphens left out: "123-456-78-90" counts as 10 and passes, and
    // so does an empty number. The check digit is a matter for WrongIdentifiers, which leads to a
    // question and not to a refusal.
    const qsizetype length = QString(nip).remove(QLatin1Char('-')).size();
    return length == 0 || length == 10;
}

QString FormatNIP(const QString& nip)
{
    // "1234567890" becomes "123-456-78-90", and a number already hyphenated comes out in the same
    // grouping. Text without exactly 10 digits is returned as typed, so nothing the user entered
    // is lost.
    const QString digits = OnlyDigits(nip);
    if (digits.size() != 10)
        return nip;
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 3) + QLatin1Char('-')
        + digits.mid(6, 2) + QLatin1Char('-') + digits.mid(8, 2);
}

bool IsValidKodTytulu(const QString& kod)
{
    // Both sizes are needed: "12 345" has six characters but five digits, and "1234-56" has six
    // digits but seven characters. Empty is accepted, as the code may be left out.
    return kod.isEmpty() || (kod.size() == 6 && OnlyDigits(kod).size() == 6);
}

const QList<PersonCode>& EducationCodes()
{
    // Must remain static, because the hook set in InstallPersonRules refers to this list for as
    // long as the field keeps it.
    static const QList<PersonCode> codes{
        {11, QStringLiteral("11 - wykształcenie niepełne podstawowe"),
            QStringLiteral("11 - niep.pods.")},
        {12, QStringLiteral("12 - wykształcenie podstawowe ukończone"),
            QStringLiteral("12 - podstawowe")},
        {20, QStringLiteral("20 - wykształcenie zasadnicze zawodowe"),
            QStringLiteral("20 - zasadnicze")},
        {31, QStringLiteral("31 - wykształcenie średnie zawodowe/techniczne"),
            QStringLiteral("31 - śred.zaw.")},
        {32, QStringLiteral("32 - wykształcenie średnie ogólnokształcące"),
            QStringLiteral("32 - średnie og.")},
        {40, QStringLiteral("40 - wykształcenie policealne"), QStringLiteral("40 - policealne")},
        {50, QStringLiteral("50 - wykształcenie wyższe (w tym licencjat)"),
            QStringLiteral("50 - wyższe")},
    };
    return codes;
}

const QList<PersonCode>& RelationshipCodes()
{
    // Code 0 is a real entry here, which is why PersonCodeText has to tell a null value from zero.
    // The leading zero belongs to the texts alone; the codes are plain integers, 1 for "01 -
    // małżonek".
    static const QList<PersonCode> codes{
        {0, QStringLiteral("00 - Obcy"), QStringLiteral("00 - Obcy")},
        {1, QStringLiteral("01 - małżonek"), QStringLiteral("01 - małżonek")},
        {11, QStringLiteral("11 - dziecko własne, przysposobione lub dziecko drugiego małżonka"),
            QStringLiteral("11 - dziecko własne,")},
        {21,
            QStringLiteral("21 - wnuk lub dziecko obce przyjęte na wychowanie, również w ramach "
                           "rodziny zastępczej"),
            QStringLiteral("21 - wnuk")},
        {30, QStringLiteral("30 - matka"), QStringLiteral("30 - matka")},
        {31, QStringLiteral("31 - ojciec"), QStringLiteral("31 - ojciec")},
        {32, QStringLiteral("32 - macocha"), QStringLiteral("32 - macocha")},
        {33, QStringLiteral("33 - ojczym"), QStringLiteral("33 - ojczym")},
        {40, QStringLiteral("40 - babka"), QStringLiteral("40 - babka")},
        {41, QStringLiteral("41 - dziadek"), QStringLiteral("41 - dziadek")},
        {50, QStringLiteral("50 - osoby przysposabiające osoby ubezpieczone"),
            QStringLiteral("50 - osoby przysp.")},
        {60,
            QStringLiteral("60 - inni krewni wstępni pozostający z ubezpieczonym we wspólnym "
                           "gosp. domowym i nie objęci obowiąz. ubezpiecz."),
            QStringLiteral("60 - inni krewni")},
    };
    return codes;
}

QString PersonCodeText(const QList<PersonCode>& codes, const QVariant& code)
{
    // Without this test a null would convert to 0 and an unfilled relationship would be shown as
    // "00 - Obcy".
    if (!code.isValid() || code.isNull())
        return {};
    const int value = code.toInt();
    for (const PersonCode& c : codes) {
        if (c.code == value)
            return c.shown;
    }
    // A code missing from the list is shown as its number, 99 as "99", so an unexpected stored
    // value stays visible.
    return QString::number(value);
}

const QStringList& Voivodeships()
{
    // Runs in the same order as the first sixteen entries of HealthFundBranches, though the
    // spelling differs in places; the seventeenth branch has no voivodeship.
    static const QStringList names{QStringLiteral("DOLNOŚLĄSKIE"),
        QStringLiteral("KUJAWSKO - POMORSKIE"), QStringLiteral("LUBELSKIE"),
        QStringLiteral("LUBUSKIE"), QStringLiteral("ŁÓDZKIE"), QStringLiteral("MAŁOPOLSKIE"),
        QStringLiteral("MAZOWIECKIE"), QStringLiteral("OPOLSKIE"), QStringLiteral("PODKARPACKIE"),
        QStringLiteral("PODLASKIE"), QStringLiteral("POMORSKIE"), QStringLiteral("ŚLĄSKIE"),
        QStringLiteral("ŚWIĘTOKRZYSKIE"), QStringLiteral("WARMIŃSKO-MAZURSKIE"),
        QStringLiteral("WIELKOPOLSKIE"), QStringLiteral("ZACHODNIO-POMORSKIE")};
    return names;
}

const QStringList& HealthFundBranches()
{
    // The regional branches of the National Health Fund, one per voivodeship
    // in the order of their codes, and the fund of the uniformed services.
    static const QStringList branches{
        QStringLiteral("01R - Dolnośląski Oddział Wojewódzki Narodowego Funduszu Zdrowia we "
                       "Wrocławiu"),
        QStringLiteral("02R - Kujawsko-Pomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia "
                       "w Bydgoszczy"),
        QStringLiteral("03R - Lubelski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Lublinie"),
        QStringLiteral("04R - Lubuski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Zielonej "
                       "Górze"),
        QStringLiteral("05R - Łódzki Oddział Wojewódzki Narodowego Funduszu Zdrowia w Łodzi"),
        QStringLiteral("06R - Małopolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Krakowie"),
        QStringLiteral("07R - Mazowiecki Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Warszawie"),
        QStringLiteral("08R - Opolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Opolu"),
        QStringLiteral("09R - Podkarpacki Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Rzeszowie"),
        QStringLiteral("10R - Podlaski Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Białymstoku"),
        QStringLiteral("11R - Pomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Gdańsku"),
        QStringLiteral("12R - Śląski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Katowicach"),
        QStringLiteral("13R - Świętokrzyski Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Kielcach"),
        QStringLiteral("14R - Warmińsko-Mazurski Oddział Wojewódzki Narodowego Funduszu Zdrowia "
                       "w Olsztynie"),
        QStringLiteral("15R - Wielkopolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w "
                       "Poznaniu"),
        QStringLiteral("16R - Zachodniopomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia "
                       "w Szczecinie"),
        QStringLiteral("17B - BKCH SŁUŻB MUNDUROWYCH"),
    };
    return branches;
}

QString HealthFundCode(const QString& entry)
{
    // Relies on each entry of HealthFundBranches opening with a three-character code: "07R -
    // Mazowiecki..." gives "07R".
    return entry.left(3);
}

QString HealthFundName(const QString& entry)
{
    // Skips the three characters of the code and the three of " - ". An entry with another
    // separator would be cut in the wrong place, and one of six characters or fewer gives an empty
    // name.
    return entry.mid(6);
}

const QStringList& KindsOfPay()
{
    static const QStringList kinds{
        QStringLiteral("PODSTAWOWY"), QStringLiteral("RYCZAŁT"), QStringLiteral("ROBOCZO GODZINA")};
    return kinds;
}

QString PersonDisplayName(const QStringList& parts)
{
    QStringList present;
    // Blank parts are dropped before joining, so a missing middle part leaves no double space: "A
    // ", "" and " B" give "A B".
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            present << part.trimmed();
    return present.join(QLatin1Char(' '));
}

void SetPremiaFormat(db::Field& premia, bool percent)
{
    // Only the displayed unit depends on `percent`. The edit format is the same for both and has
    // no unit or thousands separator, so the user edits a bare number.
    premia.setDisplayFormat(
        percent ? QStringLiteral("###,##0.00 %") : QStringLiteral("###,##0.00 zł"));
    premia.setEditFormat(QStringLiteral("#####0.00"));
}

void InstallPersonRules(db::Dataset& person)
{
    // The validators accept an empty field, so a new person can be filled in gradually; a wrong
    // value is reported by an exception thrown out of the hook.
    person.fieldByName(QStringLiteral("NIP")).onValidate = [](db::Field& field) {
        if (!IsValidNIP(field.asString()))
            throw PlainError(NipErrorText);
    };
    person.fieldByName(QStringLiteral("KodTytuluUbezpiecz")).onValidate = [](db::Field& field) {
        if (!IsValidKodTytulu(field.asString()))
            throw PlainError(KodTytuluErrorText);
    };
    person.fieldByName(QStringLiteral("KodPocztowy")).setEditMask(QStringLiteral("00-000;1;_"));
    person.fieldByName(QStringLiteral("KodTytuluUbezpiecz"))
        .setEditMask(QStringLiteral("999999;1;_"));
    person.fieldByName(QStringLiteral("KodNiepelnosprawnosci"))
        .setEditMask(QStringLiteral("00;1;_"));
    person.fieldByName(QStringLiteral("KodWykonywanegoZawodu"))
        .setEditMask(QStringLiteral("0000000;1;_"));
    // Makes a text hook for one code list. The hook holds a reference to the list, not a copy,
    // which is valid because both lists passed below are statics; a list local to this function
    // would be gone by the time the hook runs. The hook's second argument is ignored, so the text
    // is the same whatever it says.
    auto codeText = [](const QList<PersonCode>& codes) {
        return
            [&codes](const db::Field& field, bool) { return PersonCodeText(codes, field.value()); };
    };
    person.fieldByName(QStringLiteral("Wyksztalcenie")).onGetText = codeText(EducationCodes());
    person.fieldByName(QStringLiteral("KodPokrewienstwa")).onGetText
        = codeText(RelationshipCodes());
    // The bonus starts as an amount in złoty; SetPremiaFormat has to be called again with true to
    // show it as a percentage.
    SetPremiaFormat(person.fieldByName(QStringLiteral("Premia")), false);
}

bool WasFiftyAtHiring(const QDate& birth, const QDate& hiring)
{
    // An unknown birth date counts as fifty, even when the hiring date is unknown too. With a
    // known birth date, an unknown hiring date gives false. The birthday itself is included: born
    // 15 March 1960, a person hired on 15 March 2010 qualifies and one hired the day before does
    // not.
    if (!birth.isValid())
        return true;
    return hiring.isValid() && hiring >= birth.addYears(50);
}

bool CanExemptFpFgsp(int rok, const QDate& hiring)
{
    // Both conditions must hold: a settlement year from 2009 on and a hiring date of 1 July 2009
    // or later. Someone hired on 30 June 2009 is left out in later years as well.
    return rok > 2008 && hiring.isValid() && hiring >= QDate(2009, 7, 1);
}

bool IsOver50InYear(int rok, const QDate& birth)
{
    // Compares calendar years, not birthdays. For a birth in 1959 the difference in 2009 is 50 and
    // the answer is no; in 2010 it is 51 and the answer is yes from January. An unknown birth date
    // gives no, unlike in WasFiftyAtHiring.
    return rok > 2008 && birth.isValid() && rok - birth.year() > 50;
}

namespace {

// One line for each of the identifiers given that is not valid; empty when none.
QString WrongIdentifiers(const QString& nip, const QString& pesel, const QString& account = {})
{
    QString lines;
    // The verdict is worked out by the caller and passed in as `valid`. Blank text is skipped
    // first, so an identifier not filled in is never reported, whatever its validator says of it.
    const auto check = [&](const QString& name, const QString& value, bool valid, int length) {
        const QString text = value.trimmed();
        if (text.isEmpty() || valid)
            return;
        const QString digits = OnlyDigits(text);
        // True when the text holds nothing but digits, hyphens and spaces: "123-456-78-90" has 13
        // characters less 3 hyphens, equal to its 10 digits. With the right count as well, only
        // the check digit can be blamed; otherwise the message asks for the number of digits.
        const bool digitsOnly = digits.size() == text.size() - text.count(u'-') - text.count(u' ');
        // The values go in through one arg call, so a "%1" within the typed text is not taken for
        // a placeholder. The closing "\r" lets the callers join lines without adding separators.
        lines += QStringLiteral("Numer %1 %2 jest błędny (%3).\r")
                     .arg(name, text,
                         digitsOnly && digits.size() == length
                             ? QStringLiteral("niezgodna cyfra kontrolna")
                             : QStringLiteral("wymagane %1 cyfr").arg(length));
    };
    check(QStringLiteral("NIP"), nip, IsValidNip(nip), 10);
    check(QStringLiteral("PESEL"), pesel, IsValidPesel(pesel), 11);
    // The country code is no digit of the account.
    QString nrb = account.trimmed();
    // Cut off before validation in either letter case, so the 26 digits are counted without it and
    // the message shows the number without it too.
    if (nrb.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        nrb = nrb.mid(2).trimmed();
    check(QStringLiteral("rachunku bankowego"), nrb, IsValidNrb(nrb), 26);
    return lines;
}

// The line of the save question for a tax-office code typed on the card
// while no office was chosen; empty otherwise.
QString CodeWithoutOffice(const QString& kodUS, bool officeNamed)
{
    const QString code = kodUS.trimmed();
    if (code.isEmpty() || officeNamed)
        return {};
    return QStringLiteral("Urząd skarbowy nie jest wybrany ze słownika: wpisano tylko „Kod US” %1, "
                          "więc deklaracje PIT nie podadzą nazwy ani adresu urzędu. Urząd "
                          "wybiera się przyciskiem „Szukaj” na zakładce „US / Bank”.\r")
        .arg(code);
}

} // namespace

bool NamesTaxOffice(db::Dataset& person)
{
    // Fields are read only from an open dataset with a record; otherwise no office counts as
    // named.
    if (!person.isActive() || person.isEmpty())
        return false;
    // One filled part of the name or address is enough. The office code is not among them, since a
    // code by itself is the case CodeWithoutOffice reports.
    for (const char* part : {"USNazwa", "USUlica", "USDom", "USKodPocztowy", "USMiasto"})
        if (!person.fieldByName(QLatin1String(part)).asString().trimmed().isEmpty())
            return true;
    return false;
}

PersonSaveCheck CheckPersonSave(const PersonSaveData& data, const QDateTime& now, bool pastQuestion)
{
    const QString cr = QStringLiteral("\r");
    // With `pastQuestion` set, this whole block is skipped, including the two Stop checks and not
    // just the questions. A caller should set it only after a first call with false has got as far
    // as a question.
    if (!pastQuestion) {
        // Gathered before the checks because two different questions below use it. These lines
        // never stop the save; they only add to a question or raise one.
        const QString doubtful = WrongIdentifiers(data.nip, data.pesel, data.bankRachunek)
            + CodeWithoutOffice(data.kodUS, data.taxOfficeNamed);
        if (!data.etat && !data.zlecenie)
            return {PersonSaveCheck::Kind::Stop,
                QStringLiteral("Pracownik nie ma uzupełnionych informacji dotyczących sposobu "
                               "zatrudnienia")
                    + cr
                    + QStringLiteral("Proszę zaznaczyć czy pracownik jest Etatowy, Zleceniowy "
                                     "lub Etatowy i Zleceniowy"),
                PersonTab::DanePersonalne};
        if (data.nazwisko.isEmpty())
            return {PersonSaveCheck::Kind::Stop,
                QStringLiteral("Proszę uzupełnić nazwisko pracownika"), PersonTab::DanePersonalne,
                true};
        // Applies to employees alone; a person with only `zlecenie` set is not asked about working
        // time, rates or pay.
        if (data.etat) {
            QString missing;
            if (data.wymiarPracy == 0)
                missing += QStringLiteral("Wymiar czasu pracy ") + cr;
            if (data.idZus.isNull())
                missing += QStringLiteral("Wymiar składki ZUS ") + cr;
            if (data.idKoszty.isNull())
                missing += QStringLiteral("Wymiar kosztów uzyskania ") + cr;
            // Either a flat amount or an hourly rate will do; the line is added only when both are
            // zero.
            if (data.ryczalt.isZero() && data.stawkaGodz.isZero())
                missing += QStringLiteral("Wysokość wynagrodzenia") + cr;
            // A date error replaces the collected lines instead of joining them, and the dismissal
            // check below replaces this one in turn, so the question names one date problem at a
            // time. A birth date of today passes, as its start of day is not later than `now`;
            // tomorrow's does not.
            if (data.dataUrodzenia.isValid() && data.dataUrodzenia.startOfDay() > now)
                missing = QStringLiteral("Błąd w dacie urodzenia.");
            // Dismissal on the day of hiring is accepted, as only an earlier date counts as an
            // error.
            if (data.dataZwolnienia.isValid() && data.dataZwolnienia < data.dataZatrudnienia)
                missing = QStringLiteral("Data zatrudnienia jest większa od daty zwolnienia.");
            // Returning here means the separate question about identifiers is not reached, so its
            // lines are added to this message and the user answers once.
            if (!missing.isEmpty())
                return {PersonSaveCheck::Kind::Ask,
                    QStringLiteral("Uwaga !!! Nie zostały uzupełnione następujące dane :") + cr
                        + missing
                        + QStringLiteral("Dane te są niezbędne do prawidłwego obliczenia "
                                         "wysokości wynagrodzenia etatowego.")
                        + cr + doubtful
                        + QStringLiteral("Czy chcesz teraz uzupełnić brakujące dane ?"),
                    PersonTab::DanePodstawowe};
        }
        // Reached when the employment data raised no question. To choose the tab, the identifiers
        // are checked again without the account: if NIP and PESEL are in order, the fault lies in
        // the account or the office code, both on the bank tab. If one of them is wrong, its tab
        // comes first even when the account is wrong too.
        if (!doubtful.isEmpty())
            return {PersonSaveCheck::Kind::Ask,
                QStringLiteral("Uwaga !!! ") + doubtful
                    + QStringLiteral("Czy chcesz teraz poprawić te dane ?"),
                WrongIdentifiers(data.nip, data.pesel).isEmpty() ? PersonTab::USBank
                                                                 : PersonTab::DanePersonalne};
    }
    // Stands outside the block so that it holds on both calls: going past the question does not
    // waive the opening balance date. On a first call that ends in a question, this message comes
    // up only at the second call.
    if (data.bilansAktywny && !data.dataBilansu.isValid())
        return {PersonSaveCheck::Kind::Stop,
            QStringLiteral("Proszę uzupełnić datę sporządzenia bilansu otwarcia"),
            PersonTab::BilansOtwarcia};
    return {};
}

QString EnsurePersonSavedText(int kind)
{
    static const QStringList texts{
        QStringLiteral("Przed utworzeniem wzoru kalendarza muszą zostać zapisane dane pracownika"),
        QStringLiteral(
            "Przed utworzeniem dokumentów kadrowych muszą zostać zapisane dane pracownika"),
        QStringLiteral("Przed wprowadzeniem danych o członkach rodziny muszą zostać zapisane "
                       "dane pracownika"),
        QStringLiteral(
            "Przed wprowadzeniem danych o urlopach muszą zostać zapisane dane pracownika"),
    };
    // A `kind` outside 0 to 3 gives an empty string, where indexing would fail. The numbers are
    // positions in the list, so a new text belongs at the end; 2 is the one about family members.
    return texts.value(kind);
}
