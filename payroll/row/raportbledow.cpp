/*
 * Turns calculation problems into numbered lines separated by "|" and keeps them in table models.
 * RaportBledow formats a message and routes it to the editor's page or the browser's panel, and
 * also to a batch process; ListaBledow drops repeats and numbers what it accepts. A list stores
 * whole lines and cuts them into sections again for display, so LiniaBledu and CzesciLinii must
 * agree on the layout. Visibility, running number, remembered codes and button state are separate
 * pieces of state that clearing and hiding treat differently.
 */
#include "payroll/row/raportbledow.h"

#include <utility>

#include "common/widgets/gridexport.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/savefile.h"

namespace {

[[noreturn]] void zlyFormat(const QString& format)
{
    throw sys::FormatError(
        QStringLiteral("Format \"%1\" jest nieprawidłowy lub niezgodny z argumentem.").arg(format));
}

// Tests the stored type, not whether the value converts: a text "5" is refused although QVariant
// could turn it into a number.
bool jestLiczbaCalkowita(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool jestLiczba(const QVariant& value)
{
    return jestLiczbaCalkowita(value) || value.typeId() == QMetaType::Double
        || value.typeId() == QMetaType::Float;
}

} // namespace

// Arguments are used up from left to right and "%%" takes none. For example, "%.2d/%d" with 3 and
// 2024 gives "03/2024". Surplus arguments are ignored.
QString FormatBledu(const QString& format, const QVariantList& args)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            result += c;
            continue;
        }
        if (++i >= format.size())
            zlyFormat(format);
        if (format.at(i) == u'%') {
            result += u'%';
            continue;
        }
        // -1 means that no precision was given, which "%f" must tell apart from an explicit 0.
        int precision = -1;
        if (format.at(i) == u'.') {
            precision = 0;
            // The loop stops on the conversion letter, which the switch below then reads; a format
            // ending within the precision is refused.
            while (++i < format.size() && format.at(i).isDigit())
                precision = precision * 10 + format.at(i).digitValue();
            if (i >= format.size())
                zlyFormat(format);
        }
        if (next >= args.size())
            zlyFormat(format);
        const QVariant& arg = args.at(next++);
        switch (format.at(i).unicode()) {
        case u'd': {
            if (!jestLiczbaCalkowita(arg))
                zlyFormat(format);
            const qlonglong value = arg.toLongLong();
            // The sign is kept apart so that padding counts digits only: -7 under "%.4d" becomes
            // "-0007".
            QString digits = QString::number(value < 0 ? -value : value);
            if (digits.size() < precision)
                digits.prepend(QString(precision - digits.size(), u'0'));
            result += (value < 0 ? QStringLiteral("-") : QString()) + digits;
            break;
        }
        case u'f': {
            if (!jestLiczba(arg))
                zlyFormat(format);
            // The precision becomes a pattern, so 3 gives "0.000"; 0 needs the bare "0" to leave
            // out the decimal separator.
            const int decimals = precision < 0 ? 2 : precision;
            result += sys::formatFloat(arg.toDouble(),
                decimals == 0 ? QStringLiteral("0")
                              : QStringLiteral("0.") + QString(decimals, u'0'));
            break;
        }
        case u's':
            if (arg.typeId() != QMetaType::QString)
                zlyFormat(format);
            result += arg.toString();
            break;
        default:
            zlyFormat(format);
        }
    }
    return result;
}

// Number 3 and code 57 give "3|0057|" followed by the message, "|" and the employee. Padding never
// shortens a longer code.
QString LiniaBledu(int numer, int kod, const QString& tekst, const QString& pracownik)
{
    return FormatBledu(QStringLiteral("%d|%.4d|%s|%s"), {numer, kod, tekst, pracownik});
}

QStringList CzesciLinii(const QString& linia, int sekcje)
{
    // The number and the code hold no "|" and the employee's name is the last
    // section, so a message may hold "|" of its own (a menu path): it is what
    // lies between the code and the last "|".
    QStringList czesci;
    const qsizetype numer = linia.indexOf(u'|');
    const qsizetype kod = numer < 0 ? -1 : linia.indexOf(u'|', numer + 1);
    const qsizetype pracownik = kod < 0 ? -1 : linia.lastIndexOf(u'|');
    // True only with at least three separators. With two, the last "|" is the one after the code,
    // so both positions are equal; with fewer, both are -1.
    if (pracownik > kod) {
        czesci << linia.left(numer) << linia.mid(numer + 1, kod - numer - 1)
               << linia.mid(kod + 1, pracownik - kod - 1) << linia.mid(pracownik + 1);
    } else {
        QString reszta = linia;
        // Filled up to four sections, so a caller asking for three can index them without checking
        // the size.
        while (czesci.size() < 4) {
            const qsizetype separator = reszta.indexOf(u'|');
            czesci << (separator < 0 ? reszta : reszta.left(separator));
            reszta = separator < 0 ? QString() : reszta.mid(separator + 1);
        }
    }
    return czesci.mid(0, sekcje);
}

// ---- ListaBledow ----

ListaBledow::ListaBledow(Rodzaj rodzaj, QObject* parent)
    : QAbstractTableModel(parent)
    , rodzaj_(rodzaj)
{
}

bool ListaBledow::Dodaj(int kod, const QString& tekst, const QString& pracownik)
{
    // Must come before the numbering below. Only the number is reset, because a hidden list holds
    // no lines: it starts empty and Ukryj empties it.
    if (!widoczna_) {
        liczba_ = 0;
        widoczna_ = true;
        emit widocznoscZmieniona(true);
    }
    QString klucz = QString::number(kod);
    if (rodzaj_ == Rodzaj::PanelPrzegladarki)
        klucz += pracownik;
    // The text plays no part in the comparison, so two messages sharing a code, such as the two
    // with 512, count as repeats of each other on the editor's page.
    if (kod != 0 && klucze_.contains(klucz))
        return false;
    klucze_.insert(klucz);
    ustawPrzyciski(true);
    ++liczba_;
    // Qt requires the append to stand between the begin and end calls; the new row's index is the
    // size before it.
    beginInsertRows({}, linie_.size(), linie_.size());
    linie_ << LiniaBledu(liczba_, kod, tekst, pracownik);
    endInsertRows();
    return true;
}

void ListaBledow::Wyczysc()
{
    beginResetModel();
    linie_.clear();
    endResetModel();
    klucze_.clear();
    liczba_ = 0;
    ustawPrzyciski(false);
}

// The lines go before the signal, so a receiver already finds the list empty. The button state is
// left alone.
void ListaBledow::Ukryj()
{
    beginResetModel();
    linie_.clear();
    endResetModel();
    if (widoczna_) {
        widoczna_ = false;
        emit widocznoscZmieniona(false);
    }
}

void ListaBledow::ustawPrzyciski(bool aktywne)
{
    if (aktywne_ == aktywne)
        return;
    aktywne_ = aktywne;
    emit przyciskiZmienione(aktywne);
}

ListaBledow::Szczegoly ListaBledow::SzczegolyLinii(int wiersz) const
{
    if (linie_.isEmpty())
        return {};
    if (wiersz < 0 || wiersz >= linie_.size())
        wiersz = 0;
    // Three sections suffice here: the employee, the fourth, is not part of the details.
    const QStringList czesci = CzesciLinii(linie_.at(wiersz), 3);
    return {czesci.at(1), czesci.at(2)};
}

void ListaBledow::ZapiszDoPliku(const QString& nazwaPliku) const
{
    QByteArray tekst;
    for (const QString& linia : linie_)
        tekst += WindowsText(linia) + "\r\n";
    sys::saveWholeFile(nazwaPliku, tekst);
}

int ListaBledow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(linie_.size());
}

int ListaBledow::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return rodzaj_ == Rodzaj::PanelPrzegladarki ? 4 : 3;
}

QVariant ListaBledow::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= linie_.size())
        return {};
    // The column count doubles as the number of sections, so the editor's page leaves out the
    // employee although the stored line has it.
    if (role == Qt::DisplayRole)
        return CzesciLinii(linie_.at(index.row()), columnCount()).value(index.column());
    // Taken from the header so that cells and headings stay aligned alike.
    if (role == Qt::TextAlignmentRole)
        return headerData(index.column(), Qt::Horizontal, role);
    return {};
}

QVariant ListaBledow::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole) {
        static const char* const naglowki[] = {"Lp.", "Nr błędu", "Nazwa", "Nazwisko i imię"};
        return QString::fromUtf8(naglowki[section]);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (section < 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

// ---- RaportBledow ----

RaportBledow::RaportBledow(std::function<QString()> imieNazwisko)
    : imieNazwisko_(std::move(imieNazwisko))
{
}

void RaportBledow::AddBlad(int kod, const QString& tekst)
{
    // Asked for at each message, since the row being calculated changes while the report lives on.
    const QString pracownik = imieNazwisko_ ? imieNazwisko_() : QString();
    if (przegladarka_) {
        if (przegladarka_->EdytorOtwarty())
            strona_.Dodaj(kod, tekst, pracownik);
        else
            przegladarka_->PanelBledow().Dodaj(kod, tekst, pracownik);
    }
    // Does not depend on what Dodaj returned, and the number comes from the process, so its
    // numbering runs independently of the lists.
    if (proces_)
        proces_->AddMessage(LiniaBledu(proces_->NastepnyNumerBledu(), kod, tekst, pracownik));
}

// The text is formatted first, so a FormatError leaves the lists and the process without a line.
void RaportBledow::AddBladFmt(const Blad& blad, const QVariantList& args)
{
    AddBlad(blad.Kod, FormatBledu(QString::fromUtf8(blad.Tekst), args));
}

// Both calls are needed: hiding alone would keep the remembered codes and the enabled buttons, and
// clearing alone would leave the page shown.
void RaportBledow::Zamknij()
{
    strona_.Wyczysc();
    strona_.Ukryj();
}
