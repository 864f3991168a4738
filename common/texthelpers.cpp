/*
 * Builds the texts shared by titles, reports and payroll lists, and holds a few helpers that work
 * on global state. Amounts are cut into groups of three digits that NumberInWords spells and
 * wordFor completes with the right noun form; list numbers come from one left-to-right pass over
 * the mask. GetFirmDataDir and IsIdle also write the globals they report, and the font adjustment
 * changes the labels of the page it is given.
 */
#include "common/texthelpers.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/rounding.h"
#include "common/versioninfo.h"
#include "platform/db/dataset.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <optional>

namespace {

// The word tables start at one, so each lookup subtracts 1 (or 11 for Teens), and a zero digit
// must be skipped before indexing.
const std::array<const char*, 9> Units
    = {"jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"};
const std::array<const char*, 9> Teens = {"jedenaście", "dwanaście", "trzynaście", "czternaście",
    "piętnaście", "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
const std::array<const char*, 9> Tens = {"dziesięć", "dwadzieścia", "trzydzieści", "czterdzieści",
    "pięćdziesiąt", "sześćdziesiąt", "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
const std::array<const char*, 9> Hundreds = {"sto", "dwieście", "trzysta", "czterysta", "pięćset",
    "sześćset", "siedemset", "osiemset", "dziewięćset"};

// A word by the grammatical form a count asks for: singular, the 2-4 form, genitive plural.
using WordForms = std::array<const char*, 3>;
const WordForms Billions = {"miliard", "miliardy", "miliardów"};
const WordForms Millions = {"milion", "miliony", "milionów"};
const WordForms Thousands = {"tysiąc", "tysiące", "tysięcy"};
// These forms carry their own blank because they follow NumberInWords directly, which is empty for
// a zero group: 1000 ends in "tysiąc" and then " złotych".
const WordForms Zloty = {" złoty", " złote", " złotych"};
const WordForms Grosz = {"grosz", "grosze", "groszy"};

QString word(const char* text)
{
    return QString::fromUtf8(text);
}

// "1 milion", "3 miliony", "5, 13, 21 milionów".
QString wordFor(const WordForms& forms, qint64 n)
{
    return sys::pluralForm(n, word(forms[0]), word(forms[1]), word(forms[2]));
}

// A version that cannot be read becomes an empty optional here, so the callers can still build
// their texts without handling sys::Error.
std::optional<sys::FileVersion> programFileVersion()
{
    try {
        return TVersionInfo(QCoreApplication::applicationFilePath()).GetFileVersion();
    } catch (const sys::Error&) {
        return std::nullopt;
    }
}

// Stops at 10^18, the largest power of ten a qint64 holds; a longer mask run would otherwise
// overflow the product.
qint64 powerOfTen(int n)
{
    qint64 result = 1;
    for (int i = 0; i < n && i < 18; ++i)
        result *= 10;
    return result;
}

// The sign stands outside the padded width: -5 with three digits gives "-005", four characters.
QString zeroPadded(qint64 value, int digits)
{
    const QString text
        = QString::number(value < 0 ? -value : value).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

QString GetProgramVersion()
{
    const auto version = programFileVersion();
    return version ? QStringLiteral("%1.%2").arg(version->major).arg(version->minor) : QString();
}

QString GetProgramVersionFull()
{
    const auto version = programFileVersion();
    return version ? version->toString() : QString();
}

QString GetProgramTitle()
{
    return QStringLiteral("QUVOMAX Zentara - wersja ") + GetProgramVersion() + QLatin1Char(' ');
}

QString AppGetRepMetrix()
{
    const QString version = GetProgramVersionFull();
    return version.isEmpty() ? QString()
                             : QStringLiteral("wydrukowano z QUVOMAX Zentara wersja ") + version;
}

QString NumberInWords(int N)
{
    QString text;
    if (N < 0 || N > 999)
        return text;
    if (N / 100 > 0)
        text += QLatin1Char(' ') + word(Hundreds[N / 100 - 1]);
    // The last two digits are taken together because 11 to 19 are single words: 215 leaves b = 15,
    // which picks Teens[4], and the units step below must then stay silent.
    const int b = N % 100;
    if (b / 10 > 0) {
        if (b >= 11 && b <= 19)
            text += QLatin1Char(' ') + word(Teens[b - 11]);
        else
            text += QLatin1Char(' ') + word(Tens[b / 10 - 1]);
    }
    if (N % 10 > 0 && !(b >= 10 && b <= 20))
        text += QLatin1Char(' ') + word(Units[N % 10 - 1]);
    return text;
}

QString AmountInWords(long double Amount)
{
    if (Amount < 0)
        Amount = -Amount;
    // Written as a negated "less than" so that NaN is refused too; the cast to qint64 below is
    // defined only for values within its range.
    if (!(Amount < 9223372036854775808.0L))
        throw sys::OverflowError(
            QStringLiteral("Kwota %1 jest zbyt duża, by ją zapisać słownie.").arg(double(Amount)));
    qint64 t = static_cast<qint64>(Amount);
    qint64 c = RoundHalfEven((Amount - static_cast<long double>(t)) * 100);
    // The carry comes before any word is chosen, so the noun agrees with the raised count: 0.999
    // gives t = 0 and c = 100, then t = 1 and " jeden złoty zero groszy".
    if (c == 100) {
        ++t;
        c = 0;
    }

    QString text;
    if (t == 0) {
        text = QStringLiteral("zero złotych");
    } else {
        // An empty group writes neither number nor noun: 1000005 has no thousands and reads "
        // jeden milion pięć złotych".
        const auto group = [&](qint64 g, const WordForms& forms) {
            if (g > 0)
                text += NumberInWords(int(g)) + QLatin1Char(' ') + wordFor(forms, g);
        };
        group((t / 1000000000) % 1000, Billions);
        group((t / 1000000) % 1000, Millions);
        group((t / 1000) % 1000, Thousands);
        const qint64 r = t % 1000;
        text += NumberInWords(int(r)) + wordFor(Zloty, r);
    }
    if (c == 0)
        text += QStringLiteral(" zero groszy");
    else
        text += NumberInWords(int(c)) + QLatin1Char(' ') + wordFor(Grosz, c);
    return text;
}

QString FormatListNumber(int Number, const QString& Mask, const QDate& Date,
    const std::function<int()>& departmentNumber)
{
    QString result;
    const qsizetype length = Mask.size();
    // Past the end this yields a null character, which equals no token character, so the lookahead
    // below needs no bounds checks and a run stops at the mask's end.
    const auto at = [&](qsizetype i) { return i < length ? Mask.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < length) {
        const QChar ch = Mask.at(i);
        if (ch == QLatin1Char('#') || ch == QLatin1Char('0') || ch == QLatin1Char('&')) {
            qsizetype run = 1;
            while (at(i + run) == ch)
                ++run;
            i += run;
            const qint64 value = ch == QLatin1Char('&') ? departmentNumber() : Number;
            // Each run takes its digits from the whole number, not from what an earlier run left:
            // 1234 under "##00" gives "34" twice, while "###" gives "234".
            const qint64 kept = value % powerOfTen(int(run));
            result += ch == QLatin1Char('#') ? QString::number(kept) : zeroPadded(kept, int(run));
        } else if (ch == QLatin1Char('%') || ch == QLatin1Char('@')) {
            // Pairs are consumed from the left, so "%%%" writes the day once and the third sign is
            // dropped.
            if (at(i + 1) == ch) {
                result += zeroPadded(ch == QLatin1Char('%') ? Date.day() : Date.month(), 2);
                i += 2;
            } else {
                ++i;
            }
        } else if (ch == QLatin1Char('$')) {
            // The four-digit token is recognised by its first, second and fourth character.
            if (at(i + 1) == ch && at(i + 3) == ch) {
                // This test has to precede the pair test, or "$$$$" would come out as two
                // two-digit years. The third character is skipped unread, whatever it is.
                result += zeroPadded(Date.year(), 4);
                i += 4;
            } else if (at(i + 1) == ch) {
                result += zeroPadded(Date.year() % 100, 2);
                i += 2;
            } else {
                ++i;
            }
        } else {
            result += ch;
            ++i;
        }
    }
    return result;
}

QString FormatListNumber(
    int Number, const QString& Mask, const QDate& Date, db::Dataset& departments)
{
    // The lookup is wrapped in a function so that it happens when a '&' run is met, once for each
    // such run. The reference to departments is used only during this call.
    return FormatListNumber(Number, Mask, Date, [&departments] {
        if (!departments.isActive())
            departments.open();
        const QVariant numer
            = departments.lookup(QStringLiteral("ID"), {A_Dzial}, QStringLiteral("ID;Numer"));
        return numer.isValid() ? numer.toList().value(1).toInt() : 0;
    });
}

// Joining only the non-empty parts keeps separators out: without a house number, "Polna" and "7"
// give "Polna 7".
QString StreetAddress(const QString& street, const QString& house, const QString& flat)
{
    QStringList numbers;
    for (const QString& number : {house.trimmed(), flat.trimmed()})
        if (!number.isEmpty())
            numbers << number;
    QStringList parts;
    if (!street.trimmed().isEmpty())
        parts << street.trimmed();
    if (!numbers.isEmpty())
        parts << numbers.join(QLatin1Char('/'));
    return parts.join(QLatin1Char(' '));
}

QChar BoolToChar(bool Value)
{
    return Value ? QLatin1Char('1') : QLatin1Char('0');
}

// The blank belongs to both parts: "AB CD EF" splits into "AB CD " and " EF", so joining the two
// would double it.
QString GetUserNamePart(const QString& Nazwa, int Part)
{
    const qsizetype blank = Nazwa.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    return Part == 1 ? Nazwa.left(blank + 1) : Nazwa.mid(blank);
}

QString DigitsOnly(const QString& Text)
{
    QString result;
    for (const QChar ch : Text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            result += ch;
    }
    return result;
}

QString RemoveAll(const QString& Text, const QString& Sub)
{
    QString result = Text;
    // An empty Sub is found at position 0 in every text, even an empty one, so the loop below
    // would never end.
    if (Sub.isEmpty())
        return result;
    // The search restarts from the beginning because a removal can form a new match: "aabb"
    // without "ab" becomes "abb", then "bb". Each pass shortens the text by one character, so the
    // loop ends.
    for (qsizetype at = result.indexOf(Sub); at >= 0; at = result.indexOf(Sub))
        result.remove(at, 1);
    return result;
}

// Refreshes the global on each call, so a changed Key_Firma takes effect only after calling this
// again. Key 42 gives the folder "F00042".
QString GetFirmDataDir()
{
    FirmDataPath
        = RootPath + QStringLiteral("/DATA/F%1/YD").arg(Key_Firma, 5, 10, QLatin1Char('0'));
    return FirmDataPath;
}

bool IsIdle()
{
    // Lifting a negative count to 0 lets the next increment show as busy instead of merely making
    // up the deficit.
    if (BusyCount < 0)
        BusyCount = 0;
    return BusyCount == 0;
}

void AppFormatReportFontSize(report::Report& Page, db::Dataset& Values, int DeclarationID)
{
    // The filter goes in every case, also when reading a row breaks off.
    struct FilterCleaner {
        db::Dataset& values;
        ~FilterCleaner()
        {
            // An exception must not leave this destructor: destructors are noexcept by default, so
            // it would end the program, also while another exception is unwinding.
            try {
                values.setFiltered(false);
                values.setFilter(QString());
            } catch (const std::exception&) {
                // A dataset that cannot re-read its rows keeps what it shows.
            }
        }
    } cleaner{Values};

    // The firm options of declaration printing: the size change of amount
    // fields and whether it enlarges them.
    const int change = CurrentFirmOptions.ReportFontSizeChange();
    // The cleaner already exists here, so even this early return clears the dataset's filter.
    if (change == 0)
        return;
    const bool enlarge = CurrentFirmOptions.cbxEnlargeFont;

    if (!Values.isActive())
        Values.open();
    Values.setFilter(QStringLiteral("Typ = 10 AND ID_Parent = %1").arg(DeclarationID));
    Values.setFiltered(true);
    for (Values.first(); !Values.eof(); Values.next()) {
        const QString name
            = QStringLiteral("qrlPoz_") + Values.fieldByName(QStringLiteral("ID_Pola")).asString();
        if (auto* label = Page.find<report::Label>(name)) {
            // The change is relative and adds up: with d = 2 a 10-point label becomes 12 or 8, and
            // a second call on the same page, or a second row with the same ID_Pola, shifts it
            // again.
            label->font.pointSize += enlarge ? change : -change;
            label->transparent = true;
        }
    }
}
