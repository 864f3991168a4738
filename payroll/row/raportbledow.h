#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// The error report of the payroll-row calculation. A problem found while a
// row is calculated does not stop the calculation: it becomes a numbered
// line "%d|%.4d|%s|%s" (running number, code, message, employee) in one of
// the lists below, and the calculation goes on.

// A code of the report with its message; the message may hold the
// placeholders of FormatBledu.
struct Blad {
    int Kod;
    const char* Tekst; // UTF-8
};

// The codes the calculation steps report, with their texts exactly as the
// user sees them. Codes 512 and 3003 each carry two messages.
namespace bledy {
inline constexpr Blad DniPracyDomyslne{300,
    "Ostrzeżenie. Ilość dni pracujących w miesiącu mniejsza lub równa zero. Ustawiam wartość "
    "domyślną na 24"};
inline constexpr Blad PrzeliczEtatDlaUrlopu{301,
    "UWAGA! Dla poprawnego naliczenia wynagrodzenia (ekwiwalentu) za urlop wypoczynkowy należy "
    "przeliczyć etat pracownika na liście za m-c %d/%d"};
inline constexpr Blad PrzelewListyPodstawowej{501,
    "Kwota przelewu wypłaty z listy podstawowej wynosiła %f. Została wyrównana w górę do zera."};
inline constexpr Blad GotowkaListyPodstawowej{502,
    "Kwota wypłaty gotówką z listy podstawowej wynosiła %f. Została wyrównana w górę do zera."};
inline constexpr Blad PrzelewListyDodatkowej{512,
    "Kwota przelewu wypłaty z listy dodatkowej wynosiła %f. Została wyrównana w górę do zera."};
inline constexpr Blad GotowkaListyDodatkowej{
    512, "Kwota wypłaty gotówką z listy dodatkowej wynosiła %f. Została wyrównana w górę do zera."};
inline constexpr Blad PrzelewListyZasilkowej{521,
    "Kwota przelewu wypłaty z listy zasiłkowej wynosiła %f. Została wyrównana w górę do zera."};
inline constexpr Blad GotowkaListyZasilkowej{
    522, "Kwota wypłaty gotówką z listy zasiłkowej wynosiła %f. Została wyrównana w górę do zera."};
// The year is named: a later year than the program carries needs its values typed in.
inline constexpr Blad BrakStopPodatkowych{
    1000, "Błąd! Brak zdefiniowanych stóp podatkowych na rok %d."};
inline constexpr Blad BrakKosztowISkladek{
    1100, "Błąd! Brak zdefiniowanych kosztów uzysku i składek ZUS dla pracownika."};
inline constexpr Blad BrakLimituSkladkiZdrowotnej{
    1101, "Błąd! Brak podanego limitu odliczenia składki na ubezpieczenie zdrowotne."};
inline constexpr Blad BrakNajnizszegoWynagrodzenia{
    1102, "Błąd! Brak kwoty najniższego wynagrodzenia."};
inline constexpr Blad BrakSkladekZUS{1103, "Błąd! Brak zdefiniowanych składek ZUS na rok %d"};
inline constexpr Blad BrakKosztowUzysku{1104, "Błąd! Brak kosztów uzysku na rok %d."};
inline constexpr Blad BrakDanychStalych{1105, "Błąd! Brak danych stałych na rok %d"};
// Values of the year's constants the calculation cannot do without, each
// with a code of its own (the editor's page lists a code once); the
// arguments are the column's name and the year.
inline constexpr Blad BrakKwoty30Ub{
    1106, "Błąd! Brak wartości %s w danych stałych na rok %d. Proszę ją uzupełnić."};
inline constexpr Blad BrakStopyKasyChorych{
    1108, "Błąd! Brak wartości %s w danych stałych na rok %d. Proszę ją uzupełnić."};
inline constexpr Blad BrakWynagrodzeniaMinimalnego{1107,
    "Obliczając podstawę zasiłku chorobowego nie znaleziono wynagrodzenia minimalnego dla %s; "
    "przyjęto wartość domyślną %.2f zł"};
// A wage of an earlier year is still the one in force, but a later year than the
// program carries needs its own typed in: the row is reported, not computed silently.
inline constexpr Blad BrakWynagrodzeniaMinimalnegoNaRok{1109,
    "Błąd! Brak kwoty wynagrodzenia minimalnego na rok %d; ostatnia wprowadzona obowiązuje od "
    "%s. Kwotę definiuje się w Kartoteki | Inne | Dane stałe."};
inline constexpr Blad BrakOkresuDoSredniej{
    2000, "Błąd! Brak danych o okresie do średniej za nieobecność."};
// The report says where the missing calendar is made, for a user who has never made one:
// the card opened from a payroll row's picker shows no "Nieobecności" tab, the register's does.
inline constexpr Blad BrakKalendarza{2100,
    "Pracownik nie ma utworzonego kalendarza w bieżącym roku. Kalendarz tworzy przycisk "
    "„Utwórz kalendarz pracownika” na zakładce „Nieobecności” karty otwartej przyciskiem "
    "„Edycja” w Kartoteki › Pracownik, albo pozycja „Kalendarze” menu podręcznego tej "
    "kartoteki."};
inline constexpr Blad ZeroGodzinPracy{
    2101, "Liczba godzin pracy = 0. Sprawdź godziny pracy w kalendarzu pracownika."};
inline constexpr Blad ZeroDniPracy{
    2102, "Liczba dni pracy = 0. Sprawdź dni pracy w kalendarzu pracownika."};
// The argument is the message of the error met while reading the calendar.
inline constexpr Blad UszkodzonyKalendarz{
    2103, "Kalendarz w danych Pracownika został uszkodzony. %s"};
inline constexpr Blad BrakWymiaruCzasuPracy{2104,
    "Błąd! Pracownik nie ma zdefiniowanego wymiaru czasu pracy lub wymiar czasu pracy dla "
    "pracownika został skasowany. Wymiar wybiera się w karcie pracownika, a wymiary określa "
    "Kartoteki › Wymiar Czasu Pracy."};
inline constexpr Blad ZeroDniPracyWynagrodzenia{
    2105, "Liczba dni pracy = 0. Sprawdź dni pracy w kalendarzu pracownika."};
inline constexpr Blad NiepoprawneGodzinyPracy{
    2106, "Pracownik ma niepoprawną liczbę godzin pracy w dniu %s"};
// The arguments are the month and the year; the card's dates are where to look.
inline constexpr Blad PozaZatrudnieniem{2107,
    "Pracownik nie był zatrudniony w miesiącu %.2d/%d. Sprawdź datę zatrudnienia i datę "
    "zwolnienia w karcie pracownika."};
inline constexpr Blad UlgaNaWieluListach{
    3001, "Uwaga! Ulga zaliczki została uwzględniona na więcej niż jednej liście w tym miesiącu."};
inline constexpr Blad AlgorytmNieobslugiwany{3002,
    "Uwaga! Pracownik ma przypisany algorytm \"Stałe i zmienne składkowe wynagrodzenia\", który "
    "już nie jest obsługiwany dla nowych list płatniczych"};
inline constexpr Blad UrlopZeroGodzin{
    3003, "Algorytm [urlopo wypoczynkowy], Błąd! Liczba godzin pracy = 0"};
inline constexpr Blad BrakLimituDniRoboczych{3003, "Brak limitu dni robczych za dany miesiąc"};
inline constexpr Blad PotracenieUrlopoweBezSkladek{3004,
    "Błąd, potrącenie urlopowe <> 0, a suma składek potrącenia urlopowego = 0, w miesiącu %d"};
inline constexpr Blad PotracenieChoroboweBezSkladek{3005,
    "Błąd, potrącenie chorobowe <> 0, a suma składek potrącenia chorobowego = 0, w miesiącu %d"};
inline constexpr Blad SredniaUrlopuZeroGodzin{3006,
    "Nie udało się obliczyć średniej za urlop, bo pracownik przez ostatnie 3 m-ce był w pracy 0 "
    "godzin."};
inline constexpr Blad NiepoprawnyPrzychodEmerytRentowo{
    4001, "[Zlecenia Rachunki] W polu PrzychodEmerytRentowo wartość jest nieprawidłowa"};
} // namespace bledy

// Fills a message: "%d" an integer, "%.Nd" an integer of at least N digits,
// "%s" a text, "%f" a number with two decimals and "%.Nf" with N, written
// with the decimal comma and rounded half away from zero; "%%" is a percent
// sign. A placeholder without its argument, or with an argument of the wrong
// kind, throws sys::FormatError naming the format.
QString FormatBledu(const QString& format, const QVariantList& args);

// The line of one message.
QString LiniaBledu(int numer, int kod, const QString& tekst, const QString& pracownik);

// One list of messages: the editor's page "Raport o błędach" or the
// browser's error panel. A window shows it as a table whose columns are the
// sections "Lp.", "Nr błędu", "Nazwa" and, on the browser's panel only,
// "Nazwisko i imię"; the first two are right-aligned.
class ListaBledow : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Rodzaj {
        // The editor's page: a code is listed once (`ZglaszaneKody`).
        StronaEdytora,
        // The browser's panel: a code is listed once per employee.
        PanelPrzegladarki,
    };

    explicit ListaBledow(Rodzaj rodzaj, QObject* parent = nullptr);

    // Lists a message, showing the list first when it is hidden (the running
    // number then restarts at 1). Code 0 is never a duplicate; a code (with
    // the employee, on the browser's panel) already remembered is not listed
    // again. Returns whether a line was added.
    bool Dodaj(int kod, const QString& tekst, const QString& pracownik);

    // Empties the list, the running number and the remembered codes; the list
    // stays shown ("Wyczyść listę").
    void Wyczysc();
    // Empties the list and hides it; the running number and the remembered
    // codes stay (the panel's "X").
    void Ukryj();

    bool Widoczna() const { return widoczna_; }
    // The running number of the last line (`LiczbaBledow` on the editor's page).
    int LiczbaBledow() const { return liczba_; }
    // "Zapisz do pliku" and "Wyczyść listę" are enabled from the first
    // message until the list is cleared.
    bool PrzyciskiAktywne() const { return aktywne_; }
    const QStringList& Linie() const { return linie_; }

    // The detail labels "Nr błędu:" and "Nazwa:" of a line; an empty list
    // gives two empty texts, a row outside the list the first line's.
    struct Szczegoly {
        QString NrBledu;
        QString Nazwa;
    };
    Szczegoly SzczegolyLinii(int wiersz) const;

    // Writes the lines unchanged, one per line, in the Windows code page with
    // CR LF. An existing file is replaced only once the whole list is
    // written; a failure throws sys::Error with a Polish message.
    void ZapiszDoPliku(const QString& nazwaPliku) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void widocznoscZmieniona(bool widoczna);
    void przyciskiZmienione(bool aktywne);

private:
    void ustawPrzyciski(bool aktywne);

    Rodzaj rodzaj_;
    QStringList linie_;
    QSet<QString> klucze_;
    int liczba_ = 0;
    bool widoczna_ = false;
    bool aktywne_ = false;
};

// The first `sekcje` (at most 4) sections of a line as the list draws them:
// the number, the code, the message and the employee. The message is the text
// between the code and the last "|", so a "|" of its own stays in it; a line
// with fewer separators is cut at each "|", a missing section being empty.
QStringList CzesciLinii(const QString& linia, int sekcje);

// The payroll-row browser as the report sees it; the browser implements it
// and is handed to the report of each editor it runs.
class PrzegladarkaBledow {
public:
    // Set while the browser runs the editor with its window.
    virtual bool EdytorOtwarty() const = 0;
    virtual ListaBledow& PanelBledow() = 0;

protected:
    ~PrzegladarkaBledow() = default;
};

// A batch recalculation process that runs the editor; it keeps its own
// numbering and collects the lines for its report.
class ProcesBledow {
public:
    virtual int NastepnyNumerBledu() = 0;
    virtual void AddMessage(const QString& linia) = 0;

protected:
    ~ProcesBledow() = default;
};

// The report of one payroll-row editor: its own page's list and the routing
// of `AddBlad` to the page, the browser's panel and the batch process.
class RaportBledow {
public:
    // imieNazwisko gives the `ImieNazwisko` of the row being calculated.
    explicit RaportBledow(std::function<QString()> imieNazwisko);

    // The editor's page list (`LiczbaBledow`, `ZglaszaneKody`).
    ListaBledow& Strona() { return strona_; }
    const ListaBledow& Strona() const { return strona_; }

    // The browser that runs the editor; none when the editor runs from
    // elsewhere (a batch run started from the main menu).
    void UstawPrzegladarke(PrzegladarkaBledow* przegladarka) { przegladarka_ = przegladarka; }
    // The sender of the recalculation when it is a batch process, else none.
    void UstawProces(ProcesBledow* proces) { proces_ = proces; }

    // Lists the message on the editor's page while the browser runs the
    // editor with its window, otherwise on the browser's panel when a
    // browser is there; a batch process gets every message, duplicates too.
    void AddBlad(int kod, const QString& tekst);
    void AddBladFmt(const Blad& blad, const QVariantList& args = {});

    // The form closes: its page is emptied and hidden.
    void Zamknij();

private:
    std::function<QString()> imieNazwisko_;
    ListaBledow strona_{ListaBledow::Rodzaj::StronaEdytora};
    PrzegladarkaBledow* przegladarka_ = nullptr;
    ProcesBledow* proces_ = nullptr;
};
