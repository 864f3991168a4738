/*
 * Describes the printed PIT-40 form of each edition as data: an ordered list of items (headings,
 * notes, positions, boxes, page breaks) and, apart from it, the heading, column titles and row
 * captions of part F. Pit40FormOf chooses one of four builders by the edition's year; each builder
 * serves two editions, told apart by a bool. A builder writes its items through FormWriter, and
 * the order of the calls is the order on the form. The position numbers are written here
 * independently of the edition table, so a change of numbering has to be made in both places. A
 * finished form is kept and handed out again on the next request.
 */
#include "declarations/pit40/pit40pages.h"

#include "declarations/pit40/pit40calc.h"

#include <QHash>

namespace {

using Item = Pit40Item;

// Appends the items of a form in their order.
class FormWriter {
public:
    // Binds to the form's own item vector, so every call is in the form at once and no closing
    // step is needed. The form must therefore outlive the writer; the builders declare the form
    // first for that reason.
    explicit FormWriter(Pit40Form& form)
        : items_(form.items)
    {
    }
    // Items that belong to no single position carry the number 0, which is free because the form's
    // positions count from 1.
    void heading(const QString& text) { items_.push_back({Item::Heading, 0, text}); }
    void note(const QString& text) { items_.push_back({Item::Note, 0, text}); }
    // The caption is stored as given, without the number in front. A caller that wants the number
    // shown writes it into the text ("4. Rok"); the amounts of the later parts pass their name
    // alone.
    void position(int n, const QString& caption) { items_.push_back({Item::Position, n, caption}); }
    // Positions first..first+count-1 with the captions "<n>. <name>".
    void numbered(int first, const QStringList& names)
    {
        // The position follows from the index in the list: numbered(13, Address) writes "13. Kraj"
        // up to "22. Poczta". Inserting or removing a name therefore shifts all names after it to
        // another position.
        for (int k = 0; k < names.size(); ++k)
            position(first + k, QStringLiteral("%1. %2").arg(first + k).arg(names.at(k)));
    }
    // The text holds the question and its options in one string, separated by "|": the part before
    // the first "|" is the title, each part after it the caption of one box. A "|" inside a
    // caption would count as another box.
    void boxes(int n, const QString& text) { items_.push_back({Item::Boxes, n, text}); }
    void box(int n, const QString& caption)
    {
        // Keeps the "title|option" shape of a group of boxes, with the bare number as the title:
        // box(23, "PIT-R") stores "23.|PIT-R".
        items_.push_back({Item::Box, n, QStringLiteral("%1.|%2").arg(n).arg(caption)});
    }
    // For the kinds without a method of their own; the builders use it for the two groups of radio
    // buttons of the 2004 and 2005 forms.
    void item(Item::Kind kind, int n, const QString& text) { items_.push_back({kind, n, text}); }
    // Only marks the place of the table among the items. Its contents are in partFHeading, columns
    // and rowCaptions, which the builder must fill separately; the positions inside the table get
    // no items.
    void partF() { items_.push_back({Item::PartF, 0, {}}); }
    void nextPage() { items_.push_back({Item::NextPage, 0, {}}); }

private:
    std::vector<Item>& items_;
};

// The texts from here on are shared by several builders, so a change of wording reaches every
// edition that uses them. They are objects with static storage, which is why a form should not be
// requested from the static initialisation of another source file, where they may not be
// constructed yet.
const QString Title = QStringLiteral(
    "ROCZNE OBLICZENIE PODATKU OD DOCHODU\nUZYSKANEGO PRZEZ PODATNIKA\nW ROKU PODATKOWYM");
// Used by the editions of 2004 to 2008; the later ones cite a newer publication of the act and
// write their own text. The deadline below serves the 2011 edition as well.
const QString OldLegalBasis
    = QStringLiteral("Podstawa prawna: Art. 37 ustawy z dnia 26 lipca 1991r. o podatku dochodowym "
                     "od osób fizycznych (Dz. U. z 2000 r.Nr 14, poz 176 z późn. zm),");
const QString OldDeadline
    = QStringLiteral("Termin doręczenia: Do końca lutego roku następującowgo po roku podatkowym.");
// The ten parts of an address in the order of their positions, for payer and taxpayer alike. The
// count matters as much as the order: in the 2011 form the taxpayer's address runs from 23 to 32,
// and 33 is already the PIT-R box.
const QStringList Address = {QStringLiteral("Kraj"), QStringLiteral("Województwo"),
    QStringLiteral("Powiat"), QStringLiteral("Gmina"), QStringLiteral("Ulica"),
    QStringLiteral("Nr domu"), QStringLiteral("Nr lokalu"), QStringLiteral("Miejscowość"),
    QStringLiteral("Kod pocztowy"), QStringLiteral("Poczta")};
// The %1 at the end is the number of a footnote and must be filled with arg() before use, because
// it differs between the editions: 2006 passes 2, the others 1.
const QString Purpose
    = QStringLiteral("6. Cel złożenia formularza (zaznaczyć właściwy "
                     "kwadrat):|1. złożenie formularza|2. korekta formularza  %1)");
const QString PayerKind = QStringLiteral("7. Rodzaj płatnika (zaznaczyć właściwy kwadrat)|1. "
                                         "płatnik niebędący osobą fizyczną|2. osoba fizyczna");
// %1 is the group's own position, %2 the position of the costs it refers to. The text ends before
// the options, so the caller has to append a list that begins with "|".
const QString CostCaption
    = QStringLiteral("%1. Koszty uzyskania przychodów, wykazane z poz.%2, zostały uwzględnione do "
                     "wysokości przysługującej podatnikowi (zaznaczyć właściwy kwadrat):");
// Begins with "|" because it is appended to CostCaption; without it the first option would run
// into the title. The 2007 and 2008 editions share this wording.
const QString CostBoxes = QStringLiteral(
    "|1. od jednego zakładu pracy (stosunków|2. od więcej niż jednego zakładu pracy|3. z jednego "
    "stosunku pracy (stosunków|4. z więcej niż jednego stosunku pracy|5. na podstawie wydatków "
    "faktycznie");
// In the order of the fields b, c, d and e of Pit40Row; the third title prints the rule of the
// row, income as revenue less costs.
const QStringList Columns = {QStringLiteral("Przychód"), QStringLiteral("Koszty uzyskania"),
    QStringLiteral("Dochód\n(b - c)"), QStringLiteral("Zaliczka pobrana")};

// Gives the mark the shape it has in the fixed captions: two blanks, the number and a bracket, so
// 4 becomes "  4)". It is meant for captions whose footnote number differs between the two
// editions of a builder.
QString footnoteMark(int mark)
{
    return QStringLiteral("  %1)").arg(mark);
}

// ---- 2013 and 2014 ----

Pit40Form form2014(bool of2013)
{
    // Both editions number their positions alike, so the flag chooses only between wordings and
    // decides on extra texts: the headings of G and H.2 and the explanatory notes after part F are
    // written for 2013 alone. A position added here appears in both.
    Pit40Form form;
    form.mark = of2013 ? QStringLiteral("(19)") : QStringLiteral("(20)");
    FormWriter w(form);
    w.heading(Title);
    // The items go on with position 4. Positions 2 and 3 get no item in any of the builders, in
    // keeping with CalculateDeclaration, which leaves their contents as they are.
    w.position(1, QStringLiteral("1. Identyfikator podatkowy NIP płatnika"));
    w.note(of2013 ? QStringLiteral("Podstawa prawna: Art. 37 ustawy z dnia 26 lipca 1991r. o "
                                   "podatku dochodowym od osób fizycznych (Dz. U. z 2012 "
                                   "r.poz.361 z późn. zm.),")
                  : QStringLiteral("Podstawa prawna: Art. 37 ust. 1 ustawy z dnia 26 lipca "
                                   "1991r. o podatku dochodowym od osób fizycznych (Dz. U. z "
                                   "2012 r.poz. 361 z późn. zm.),"));
    w.note(of2013 ? QStringLiteral("Termin doręczenia: Do końca lutego roku następującego po roku "
                                   "podatkowym.")
                  : QStringLiteral("Termin składania: Do końca lutego roku następującego po roku "
                                   "podatkowym - wyłącznie dla PIT-40 składanego urzędowi "
                                   "skarbowemu za pomocą"));
    w.heading(QStringLiteral("A. MIEJSCE I CEL SKŁADANIA FORMULARZA"));
    w.position(4, QStringLiteral("4. Rok"));
    w.position(5, QStringLiteral("5. Urzad skarbowy, do którego adresowany jest formularz"));
    w.boxes(6, Purpose.arg(1));
    w.boxes(7, PayerKind);
    w.heading(QStringLiteral("B. DANE IDENTYFIKACYJNE PŁATNIKA"));
    w.position(
        8, QStringLiteral("8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia **"));
    w.heading(QStringLiteral("C. DANE PODATNIKA"));
    w.heading(QStringLiteral("C.1. DANE IDENTYFIKACYJNE"));
    // The taxpayer follows directly on the payer's name in 8. The older forms have the payer's ten
    // address positions in between, so their numbers cannot be carried over to this form.
    w.position(
        9, QStringLiteral("9. Identyfikator podatkowy NIP / numer PESEL (niepotrzebne skreślić)"));
    w.position(11, QStringLiteral("11. Nazwisko"));
    w.position(12, QStringLiteral("12. Pierwsze imię"));
    // Position 10 stands after 11 and 12 on purpose of the layout only: items keep the order in
    // which they are written, and nothing here sorts them by number.
    w.position(10, QStringLiteral("10. Data urodzenia (dzień - miesiąc - rok)"));
    w.heading(QStringLiteral("C.2. ADRES ZAMIESZKANIA"));
    w.numbered(13, Address);
    w.heading(QStringLiteral("D. INFORMACJA O ZAŁĄCZNIKU"));
    w.box(23, QStringLiteral("PIT-R"));
    w.heading(QStringLiteral("E. INFORMACJA O KOSZTACH UZYSKANIA PRZYCHODÓW"));
    // The brackets around the choice are needed. The + binds tighter than ?:, so without them the
    // list of options would be joined to the 2014 text only and the 2013 group would have a title
    // but no boxes.
    w.boxes(24,
        (of2013 ? QStringLiteral("24. Koszty uzyskania przychodów, wykazane z poz.26, zostały "
                                 "uwzględnione do wysokości przysługującej podatnikowi "
                                 "(zaznaczyć właściwy kwadrat):")
                : QStringLiteral("24. Koszty uzyskania przychodów, wykazane z poz. 26, zostały "
                                 "uwzględnione do wysokości przysługującej podatnikowi "
                                 "(zaznaczyć właściwy kwadrat):"))
            + QStringLiteral("|1. z jednego stosunku pracy (stosunków|2. z więcej niż jednego "
                             "stosunku pracy|3. z jednego stosunku pracy (stosunków|4. z więcej "
                             "niż jednego stosunku pracy|5. na podstawie wydatków faktycznie"));
    w.nextPage();
    // Part F stands on a page of its own, between two page breaks. The numbers jump from 24 before
    // it to 57 after it, so 25 to 56 belong to the table; the notes below cite 55 (total income)
    // and 56 (total of the advances) from it.
    w.partF();
    w.nextPage();
    if (of2013) {
        w.heading(QStringLiteral("G. ODLICZENIA OD DOCHODU - ZGODNIE Z ART.37 UST.1a USTAWY"));
        w.note(QStringLiteral("Suma kwot z poz.57, 59 i 61 nie może przekroczyć kwoty z poz.55."));
    }
    // From here on an amount's caption is its name alone. The text positions 60, 69, 74 and 75
    // still have the number written into the caption.
    w.position(57,
        of2013 ? QStringLiteral("Składka na ubezpieczenie społeczne")
               : QStringLiteral("Składki na ubezpieczenia społeczne"));
    w.position(58,
        of2013
            ? QStringLiteral("w tym zagraniczne, o których mowa w art.26 ust.1 pkt 2a ustawy")
            : QStringLiteral("w tym zagraniczne, o których mowa w art. 26 ust. 1 pkt 2a ustawy"));
    w.position(59, QStringLiteral("Zwrot nienależnie pobranych świadczeń"));
    w.position(60, QStringLiteral("60. Podać rodzaj:"));
    w.position(61,
        of2013 ? QStringLiteral("Inne odliczenia od dochodu,\nniewymienione w poz.57 i 59  3)")
               : QStringLiteral("Inne odliczenia od dochodu,"));
    w.position(
        62, QStringLiteral("Podstawa obliczenia podatku (po zaokrągleniu do pełnych złotych)"));
    w.position(63, QStringLiteral("Obliczony podatek - zgodnie z art.27 ustawy"));
    if (of2013)
        w.note(QStringLiteral(
            "Podatek od podstawy z poz.62. Jeżeli wynik jest liczbą ujemną, należy wpisać 0."));
    w.position(64, QStringLiteral("Doliczenie do podatku"));
    w.position(65, QStringLiteral("Podatek"));
    if (of2013) {
        // The notes spell out the arithmetic of the positions they follow, with the numbers typed
        // into the text, so renumbering has to reach them too. An example by their rules: 65 is
        // 5000, 68 is 3500 and 70 is 0, so the tax due in 71 is 1500; with advances of 1700 in 56,
        // the amount to pay in 72 is 0 and the overpayment in 73 is 200.
        w.note(QStringLiteral("Do kwoty z poz.63 należy dodać kwotę z poz.64."));
        w.heading(QStringLiteral("H.2. ODLICZENIA OD PODATKU - ZGODNIE Z ART.37 UST.1a USTAWY"));
        w.note(QStringLiteral(
            "Suma odliczeń z poz.68 i 70 nie może przekroczyć kwoty podatku z poz.65."));
    }
    w.position(66, QStringLiteral("Składki na ubezpieczenie zdrowotne"));
    w.position(67,
        of2013
            ? QStringLiteral("w tym zagranicze, o których mowa w art.27b ust.1 pkt 2 ustawy")
            : QStringLiteral("w tym zagraniczne, o których mowa w art. 27b ust. 1 pkt 2 ustawy"));
    w.position(68,
        of2013
            ? QStringLiteral("Kwota składek z poz.66, możliwa do odliczenia w roku podatkowym")
            : QStringLiteral("Kwota składek z poz. 66, możliwa do odliczenia w roku podatkowym"));
    if (of2013)
        w.note(QStringLiteral("Kwota z poz.66, nie więcej jednak niż kwota podatku z poz.65."));
    w.position(69, QStringLiteral("69. Podać rodzaj:"));
    w.position(70,
        of2013 ? QStringLiteral("Inne odliczenia od podatku,\nniewymienione w poz.66  3)")
               : QStringLiteral("Inne odliczenia od podatku,"));
    w.position(71, QStringLiteral("Podatek należny (po zaokrągleniu do pełnych złotych)"));
    if (of2013)
        w.note(QStringLiteral("Od kwoty z poz.65 należy odjąć sumę kwot z poz.68 i 70."));
    w.position(72,
        QStringLiteral("Różnica pomiędzy podatkiem należnym a sumą zaliczek pobranych przez "
                       "płatnika - DO ZAPŁATY  4)"));
    if (of2013)
        w.note(QStringLiteral("Od kwoty z poz.71 należy odjąć kwotę z poz.56. Jeżeli różnica jest "
                              "liczbą ujemną, należy wpisać 0."));
    w.position(73,
        QStringLiteral("Różnica pomiędzy sumą zaliczek pobranych przez płatnika a podatkiem "
                       "należnym - NADPŁATA  5)"));
    if (of2013)
        w.note(QStringLiteral("Od kwoty z poz.56 należy odjąć kwotę z poz.71. Jeżeli różnica jest "
                              "liczbą ujemną, należy wpisać 0."));
    w.position(74, QStringLiteral("74. Imię"));
    w.position(75, QStringLiteral("75. Nazwisko"));
    w.heading(QStringLiteral("Pouczenie"));
    if (of2013) {
        w.note(QStringLiteral("1) Zgodnie z art.81 ustawy z dnia 29 sierpnia 1997 r. - Ordynacja "
                              "podatkowa (Dz.U. z 2012 r. poz.749, z późn. zm.) płatnik może "
                              "skorygować"));
        w.note(QStringLiteral(
            "2) W sytuacji gdy podatnik mimo złożenia oświadczenia PIT-12 złoży w urzędzie "
            "skarbowym zeznanie podatkowe PIT-37 albo PIT-36, do\nzeznania tego przenosi kwotę "
            "zaliczki odpowiednio pomniejszoną o kwotę z poz.73, jeżeli z rocznego obliczenia "
            "podatku PIT-40 wynika nadpłata, albo\npowiększoną o kwotę z poz.72, jeżeli z "
            "rocznego obliczenia podatku PIT-40 wynika kwota do zapłaty."));
        w.note(QStringLiteral(
            "inne niż wymienione w poz.57 i 59, odpowiednio poz.69 i 70 - jeżeli obowiązujące "
            "przepisy przewidują pomniejszenie przez płatnika podatku\no kwotę inną niż "
            "wymienioną w poz.66."));
    }

    form.partFHeading = QStringLiteral("F. DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA");
    form.columns = Columns;
    form.rowCaptions = {QStringLiteral("1. Należności ze stosunku: pracy,"),
        of2013 ? QStringLiteral("W poz.29 należy wykazać przychody, do których\nzastosowano 50% "
                                "koszty uzyskania")
               : QStringLiteral("W poz.29 należy wykazać przychody, do"),
        of2013 ? QStringLiteral("2. Należności z tytułu członkostwa w rolniczej\n... mowa w art.33 "
                                "ustawy")
               : QStringLiteral("2. Należności z tytułu członkostwa w rolniczej"),
        QStringLiteral("3. Emerytury - renty zagraniczne"),
        QStringLiteral("4. Należności za pracę przypadające"),
        QStringLiteral("5. Działalność wykonywana osobiście,"),
        QStringLiteral("6. Prawa autorskie i inne prawa, o których"),
        QStringLiteral("W poz. 47 należy wykazać przychody, do których zastosowano 50% koszty "
                       "uzyskania przychodów na podstawie art. 22 ust. 9 pkt 1-3 ustawy"),
        QStringLiteral("7. Inne źródła, niewymienione w wierszach"), QStringLiteral("8. RAZEM")};
    return form;
}

// ---- 2008 to 2012 ----

// The 2011 form and, `shift` 2, the 2008 form: from part F on every position
// and every position cited is the 2011 one plus 2, a footnote mark one more.
Pit40Form form2011(bool of2008)
{
    // The shift applies from position 34, the group of costs, onwards. The numbers before it are
    // written out, because there the editions differ in order as well: 20 is the surname in 2008
    // but the birth date in 2011.
    const int s = of2008 ? 2 : 0;
    // For numbers cited inside a caption, hence text and not a number: in the 2008 form p(66) is
    // "68". Where a position itself is passed, s is added directly.
    const auto p = [s](int n) { return QString::number(n + s); };
    Pit40Form form;
    form.mark = of2008 ? QStringLiteral("(16)") : QStringLiteral("(17)");
    FormWriter w(form);
    w.heading(Title);
    w.position(1,
        of2008 ? QStringLiteral("1. Numer Identyfikacji Podatkowej płatnika")
               : QStringLiteral("1. Identyfikator podatkowy NIP płatnika"));
    w.note(of2008 ? OldLegalBasis
                  : QStringLiteral("Podstawa prawna: Art. 37 ustawy z dnia 26 lipca 1991r. o "
                                   "podatku dochodowym od osób fizycznych (Dz. U. z 2010 r.Nr 51, "
                                   "poz.307 z późn. zm.),"));
    w.note(OldDeadline);
    w.heading(QStringLiteral("A. MIEJSCE I CEL SKŁADANIA FORMULARZA"));
    w.position(4, QStringLiteral("4. Rok"));
    w.position(5, QStringLiteral("5. Urzad skarbowy, do którego adresowany jest formularz"));
    w.boxes(6, Purpose.arg(1));
    w.heading(QStringLiteral("B. DANE PŁATNIKA"));
    w.heading(QStringLiteral("B.1. DANE IDENTYFIKACYJNE"));
    w.boxes(7, PayerKind);
    w.position(8,
        of2008 ? QStringLiteral("8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data "
                                "urodzenia, PESEL**")
               : QStringLiteral(
                   "8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia **"));
    w.heading(QStringLiteral("B.2. ADRES SIEDZIBY* / ADRES ZAMIESZKANIA **"));
    // Positions 9 to 18 in both editions, so the taxpayer starts at 19 in either branch below.
    w.numbered(9, Address);
    w.heading(QStringLiteral("C. DANE PODATNIKA"));
    w.heading(QStringLiteral("C.1. DANE IDENTYFIKACYJNE"));
    // The two positions that 2008 has in addition come from this branch: the PESEL in 23 and the
    // NIP-3 box in 34. Its last position here is 35 against 33 in 2011, and that difference is the
    // shift of 2 used from part E on.
    if (of2008) {
        w.position(19, QStringLiteral("19. Numer Identyfikacji Podatkowej"));
        w.position(20, QStringLiteral("20. Nazwisko"));
        w.position(21, QStringLiteral("21. Pierwsze imię"));
        w.position(22, QStringLiteral("22. Data urodzenia (dzień - miesiąc - rok)"));
        w.position(23, QStringLiteral("23. PESEL"));
        w.heading(QStringLiteral("C.2. ADRES ZAMIESZKANIA"));
        w.numbered(24, Address);
        w.heading(QStringLiteral("D. INFORMACJA O ZAŁĄCZNIKACH"));
        w.note(QStringLiteral("Do niniejszego formularza dołączono (zaznaczyć właściwy kwadrat):"));
        w.box(34, QStringLiteral("zgłoszenie NIP-3"));
        w.box(35, QStringLiteral("PIT-R"));
    } else {
        w.position(19,
            QStringLiteral("19. Identyfikator podatkowy NIP / numer PESEL (niepotrzebne "
                           "skreślić)"));
        w.position(20, QStringLiteral("20. Data urodzenia (dzień - miesiąc - rok)"));
        w.position(21, QStringLiteral("21. Nazwisko"));
        w.position(22, QStringLiteral("22. Pierwsze imię"));
        w.heading(QStringLiteral("C.2. ADRES ZAMIESZKANIA"));
        w.numbered(23, Address);
        w.heading(QStringLiteral("D. INFORMACJA O ZAŁĄCZNIKU"));
        w.box(33, QStringLiteral("PIT-R"));
    }
    w.nextPage();
    w.heading(QStringLiteral("E. INFORMACJA O KOSZTACH UZYSKANIA PRZYCHODÓW"));
    // The first arg() fills the group's own number and the second the cited one: 2008 reads "36.
    // ... z poz.38", 2011 "34. ... z poz.36". The brackets keep the choice to the list of options,
    // so that the caption stands before either list.
    w.boxes(34 + s,
        CostCaption.arg(34 + s).arg(36 + s)
            + (of2008 ? CostBoxes
                      : QStringLiteral("|1. od jednego zakładu pracy (stosunków|2. z więcej niż "
                                       "jednego stosunku pracy|3. z jednego stosunku pracy "
                                       "(stosunków|4. z więcej niż jednego stosunku pracy|5. na "
                                       "podstawie wydatków faktycznie")));
    // Parts E, F, G and H.1 share this page; there is no page break around the table as in the
    // later forms. It takes the positions between 34 and 66, thus 35 to 65, or 37 to 67 in 2008.
    w.partF();
    w.heading(QStringLiteral("G. ODLICZENIA OD DOCHODU"));
    w.position(66 + s,
        of2008 ? QStringLiteral("Składki na ubezpieczenia społeczne")
               : QStringLiteral("Składka na ubezpieczenie społeczne"));
    w.position(
        67 + s, QStringLiteral("w tym zagraniczne, o których mowa w art.26 ust.1 pkt 2a ustawy"));
    w.position(68 + s, QStringLiteral("Zwrot nienależnie pobranych świadczeń"));
    w.position(69 + s, QStringLiteral("%1. Podać rodzaj:").arg(p(69)));
    // arg() with two strings fills both places in one pass, which works because p returns text.
    // The 2008 caption ends in "poz.68 i 70  4)", the 2011 one in "poz.66 i 68  3)". Halving s
    // turns the shift of two positions into the shift of one footnote.
    w.position(70 + s,
        QStringLiteral("Inne odliczenia od dochodu,\nniewymienione w poz.%1 i %2").arg(p(66), p(68))
            + footnoteMark(3 + s / 2));
    w.heading(QStringLiteral("H. OBLICZENIE NALEŻNEGO PODATKU"));
    w.heading(QStringLiteral("H.1. OBLICZENIE PODATKU"));
    w.position(71 + s,
        of2008
            ? QStringLiteral("Podstawa obliczenia podatku (po zaokrągleniu do pełnego złotego)")
            : QStringLiteral("Podstawa obliczenia podatku (po zaokrągleniu do pełnych złotych)"));
    w.position(72 + s, QStringLiteral("Obliczony podatek - zgodnie z art.27 ustawy"));
    w.position(73 + s, QStringLiteral("Doliczenie do podatku"));
    w.position(74 + s, QStringLiteral("Podatek"));
    w.nextPage();
    w.heading(QStringLiteral("H.2. ODLICZENIA OD PODATKU"));
    w.position(75 + s,
        of2008 ? QStringLiteral("Składki na ubezpieczenie zdrowotne")
               : QStringLiteral("Składka na ubezpieczenie zdrowotne"));
    w.position(
        76 + s, QStringLiteral("w tym zagranicze, o których mowa w art.27b ust.1 pkt 2 ustawy"));
    // The cited position is the full contribution two places before, not this one: position 79
    // cites 77 in 2008, and position 77 cites 75 in 2011.
    w.position(77 + s,
        QStringLiteral("Kwota składek z poz.%1, możliwa do odliczenia w roku podatkowym")
            .arg(p(75)));
    w.position(78 + s, QStringLiteral("%1. Podać rodzaj:").arg(p(78)));
    w.position(79 + s,
        QStringLiteral("Inne odliczenia od podatku,\nniewymienione w poz.%1").arg(p(75))
            + footnoteMark(3 + s / 2));
    w.heading(QStringLiteral("H.3. PODATEK NALEŻNY"));
    w.position(80 + s,
        of2008 ? QStringLiteral("Podatek należny (po zaokrągleniu do pełnego złotego)")
               : QStringLiteral("Podatek należny (po zaokrągleniu do pełnych złotych)"));
    // The footnotes of the two results are 4 and 5 in 2011, 5 and 6 in 2008. Both captions have to
    // use the same offset, or their marks would coincide or leave a gap.
    w.position(81 + s,
        QStringLiteral("Różnica pomiędzy podatkiem należnym a sumą zaliczek pobranych przez "
                       "płatnika - DO ZAPŁATY")
            + footnoteMark(4 + s / 2));
    w.position(82 + s,
        QStringLiteral("Różnica pomiędzy sumą zaliczek pobranych przez płatnika a podatkiem "
                       "należnym - NADPŁATA")
            + footnoteMark(5 + s / 2));
    w.heading(QStringLiteral("I. OŚWIADCZENIE PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA\nI "
                             "POBRANIA PODATKU"));
    w.position(83 + s, QStringLiteral("%1. Imię").arg(p(83)));
    w.position(84 + s, QStringLiteral("%1. Nazwisko").arg(p(84)));
    w.heading(QStringLiteral("J. ADNOTACJE URZĘDU"));

    form.partFHeading = QStringLiteral("F. DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA");
    form.columns = Columns;
    form.rowCaptions = {QStringLiteral("1. Należności ze stosunku: pracy,"),
        QStringLiteral("W poz.%1 należy wykazać przychody, do których").arg(p(39)),
        QStringLiteral("2. Należności z tytułu członkostwa w rolniczej"),
        QStringLiteral("3. Emerytury - renty zagraniczne"),
        QStringLiteral("4. Należności za pracę przypadające"),
        QStringLiteral("5. Działalność wykonywana osobiście,"),
        QStringLiteral("6. Prawa autorskie i inne prawa, o których"), QString(),
        QStringLiteral("7. Inne źródła, niewymienione w wierszach"), QStringLiteral("8. RAZEM")};
    return form;
}

// ---- 2006 and 2007 ----

Pit40Form form2007(bool of2006)
{
    // 2006 numbers one less from the employee's address on, two less from
    // the child relief (2007's 78) on.
    const auto p = [of2006](int n) { return of2006 ? (n >= 78 ? n - 2 : n - 1) : n; };
    // In 2006 p(24) is 23, p(77) is 76 and p(79) is 77. It is meant for numbers from 24 up; the
    // positions before are equal in both editions and written as they are. p(78) would give 76 a
    // second time, so the child relief must not be written for 2006.
    Pit40Form form;
    form.mark = of2006 ? QStringLiteral("(14)") : QStringLiteral("(15)");
    FormWriter w(form);
    w.heading(Title);
    w.position(1, QStringLiteral("1. Numer Identyfikacji Podatkowej płatnika"));
    w.note(OldLegalBasis);
    w.note(QStringLiteral("Składający: Płatnik podatku dochodowego od osób fizycznych."));
    w.note(OldDeadline);
    w.note(of2006
            ? QStringLiteral("Otrzymuje: Podatnik oraz urząd skarbowy 1) według miejsca "
                             "zamieszkania podatnika, a w przypadku podatników, o których mowa w "
                             "art.3 ust.2a ustawy\n- urząd skarbowy w sprawach opodatkowania osób "
                             "zagranicznych.")
            : QStringLiteral("Otrzymuje: Podatnik oraz urząd, o którym mowa w art.37 ust.2a "
                             "ustawy, zwanym dalej \"urzędem\"."));
    w.heading(QStringLiteral("A. MIEJSCE I CEL SKŁADANIA FORMULARZA"));
    w.position(4, QStringLiteral("4. Rok"));
    w.position(5, QStringLiteral("5. Urzad skarbowy, do którego adresowany jest formularz"));
    // In 2006 the note above on who receives the form already carries footnote 1, so the purpose
    // gets 2. The marks of the two result positions further down are one higher for 2006 as well.
    w.boxes(6, Purpose.arg(of2006 ? 2 : 1));
    w.heading(QStringLiteral("B. DANE PŁATNIKA"));
    w.heading(QStringLiteral("B.1. DANE IDENTYFIKACYJNE"));
    w.boxes(7, PayerKind);
    w.position(8,
        of2006 ? QStringLiteral("8. Nazwa pełna * / Nazwisko, pierwsze imię, data urodzenia**")
               : QStringLiteral(
                   "8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia**"));
    w.heading(QStringLiteral("B.2. ADRES SIEDZIBY* / ADRES ZAMIESZKANIA **"));
    w.numbered(9, Address);
    w.heading(QStringLiteral("C. DANE PODATNIKA"));
    w.heading(QStringLiteral("C.1. DANE IDENTYFIKACYJNE"));
    w.position(19, QStringLiteral("19. Numer Identyfikacji Podatkowej"));
    w.position(20, QStringLiteral("20. Nazwisko"));
    w.position(21, QStringLiteral("21. Pierwsze imię"));
    w.position(22, QStringLiteral("22. Data urodzenia (dzień - miesiąc - rok)"));
    // The first of the two positions that 2006 lacks. Without it the taxpayer's address starts at
    // 23 instead of 24, which is the "one less" that p works out from here on.
    if (!of2006)
        w.position(23, QStringLiteral("23. PESEL"));
    w.heading(QStringLiteral("C.2. ADRES ZAMIESZKANIA"));
    w.numbered(p(24), Address);
    w.heading(QStringLiteral("D. INFORMACJA O ZAŁĄCZNIKACH"));
    w.box(p(34), QStringLiteral("zgłoszenie NIP-3"));
    w.box(p(35), QStringLiteral("PIT-R"));
    w.nextPage();
    w.heading(QStringLiteral("E. INFORMACJA O KOSZTACH UZYSKANIA PRZYCHODÓW"));
    // By p, 2006 reads "35. ... z poz.37" and 2007 "36. ... z poz.38". The options of 2006 are its
    // own, those of 2007 are shared with the 2008 form.
    w.boxes(p(36),
        CostCaption.arg(p(36)).arg(p(38))
            + (of2006 ? QStringLiteral(
                   "|1. od jednego zakładu pracy|2. od więcej niż jednego zakładu pracy|3. od "
                   "jednego zakładu pracy, podwyższone|4. od więcej niż jednego zakładu pracy,|5. "
                   "na podstawie wydatków faktycznie")
                      : CostBoxes));
    // The table takes the positions between p(36) and p(68): 36 to 66 in 2006, 37 to 67 in 2007.
    w.partF();
    w.heading(QStringLiteral("G. ODLICZENIA OD DOCHODU"));
    w.position(p(68),
        QStringLiteral("Składki na ubezpieczenia społeczne, o których mowa w art.26 ust.1 pkt 2 "
                       "lit.b ustawy"));
    w.position(p(69),
        QStringLiteral("Zwrot nienależnie pobranych świadczeń, o których mowa w art.26 ust.1 pkt "
                       "5 ustawy"));
    w.position(p(70), QStringLiteral("%1. Podać rodzaj:").arg(p(70)));
    w.position(p(71), QStringLiteral("Inne odliczenia od dochodu,"));
    w.heading(QStringLiteral("H. OBLICZENIE NALEŻNEGO PODATKU"));
    w.heading(QStringLiteral("H.1. OBLICZENIE PODATKU"));
    w.position(
        p(72), QStringLiteral("Podstawa obliczenia podatku (po zaokrągleniu do pełnego złotego)"));
    w.position(p(73), QStringLiteral("Obliczony podatek - zgodnie z art.27 ustawy"));
    w.position(p(74), QStringLiteral("Doliczenie do podatku"));
    w.position(p(75), QStringLiteral("Podatek"));
    // The editions differ in the rule, not just in the numbers: 2006 takes the "Doliczenie" off
    // the tax, 2007 adds it. From a tax of 5000 and a "Doliczenie" of 100 the result is 4900 in
    // 2006 and 5100 in 2007. Pit40Edition::additionSubtracted is the matching switch of the
    // calculation. The numbers in the text are final ones and do not go through p.
    w.note(of2006 ? QStringLiteral("Od kwoty z poz.72 należy odjąć kwotę z poz.73.")
                  : QStringLiteral("Od kwoty z poz.73 należy dodać kwotę z poz.74."));
    w.nextPage();
    w.heading(QStringLiteral("H.2. ODLICZENIA OD PODATKU"));
    w.position(p(76),
        QStringLiteral("Składka na ubezpieczenie zdrowotne, o której mowa w art.27b ust.1 pkt 2 "
                       "ustawy, z zastrzeżeniem art.27b ust.2"));
    w.position(p(77),
        QStringLiteral("Kwota składki na ubezpieczenie zdrowotne, możliwa do odliczenia w roku "
                       "podatkowym"));
    // The second position that 2006 lacks; from here on its numbers are two less. The literal 78
    // is right because this line runs for 2007 only.
    if (!of2006)
        w.position(78, QStringLiteral("Ulga z tytułu wychowywania dzieci"));
    w.position(p(79), QStringLiteral("%1. Podać rodzaj:").arg(p(79)));
    w.position(p(80), QStringLiteral("Inne odliczenia od podatku,"));
    w.heading(QStringLiteral("H.3. PODATEK NALEŻNY"));
    w.position(p(81), QStringLiteral("Podatek należny (po zaokrągleniu do pełnego złotego)"));
    w.position(p(82),
        QStringLiteral("Różnica pomiędzy podatkiem należnym a sumą zaliczek pobranych przez "
                       "płatnika - DO ZAPŁATY")
            + footnoteMark(of2006 ? 5 : 4));
    w.position(p(83),
        QStringLiteral("Różnica pomiędzy sumą zaliczek pobranych przez płatnika a podatkiem "
                       "należnym - NADPŁATA")
            + footnoteMark(of2006 ? 6 : 5));
    w.heading(QStringLiteral("I. OŚWIADCZENIE PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA\nI "
                             "POBRANIA PODATKU"));
    // The last two positions: 82 and 83 in 2006, 84 and 85 in 2007. The caption takes its number
    // from the same p as the position, so the two cannot drift apart.
    w.position(p(84), QStringLiteral("%1. Imię").arg(p(84)));
    w.position(p(85), QStringLiteral("%1. Nazwisko").arg(p(85)));
    w.heading(of2006 ? QStringLiteral("J. ADNOTACJE URZĘDU SKARBOWEGO")
                     : QStringLiteral("J. ADNOTACJE URZĘDU"));

    form.partFHeading = of2006
        ? QStringLiteral("F.DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA")
        : QStringLiteral("F. DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA");
    form.columns = Columns;
    form.rowCaptions = {of2006 ? QStringLiteral("1. Wynagrodzenie ze stosunku: pracy,")
                               : QStringLiteral("1. Należności ze stosunku: pracy,"),
        of2006 ? QStringLiteral("W poz.4 należy wykazać przychody, do których")
               : QStringLiteral("W poz.41 należy wykazać przychody, do których"),
        of2006 ? QStringLiteral("2. Dniówki obrachunkowe i udziały")
               : QStringLiteral("2. Należności z tytułu członkostwa w rolniczej"),
        QStringLiteral("3. Emerytury - renty zagraniczne"),
        QStringLiteral("4. Należności za pracę przypadające"),
        QStringLiteral("5. Działalność wykonywana osobiście,"),
        of2006 ? QStringLiteral("6. Prawa majątkowe (w tym prawa autorskie")
               : QStringLiteral("6. Prawa autorskie i inne prawa, o których"),
        QString(), QStringLiteral("7. Inne źródła, niewymienione w wierszach"),
        QStringLiteral("8. RAZEM")};
    return form;
}

// ---- 2004 and 2005 ----

Pit40Form form2005(bool of2004)
{
    // Both editions agree in their numbers up to 76; only the end differs. Compared with the later
    // forms there is no position for the purpose, so the payer's kind is 6, his name 7 and his
    // address begins at 8, each one lower than there.
    Pit40Form form;
    form.mark = of2004 ? QStringLiteral("(12)") : QStringLiteral("(13)");
    FormWriter w(form);
    w.heading(Title);
    w.position(1, QStringLiteral("1. Numer Identyfikacji Podatkowej płatnika"));
    w.note(OldLegalBasis);
    w.note(OldDeadline);
    w.heading(QStringLiteral("A. MIEJSCE SKŁADANIA FORMULARZA"));
    w.position(4, QStringLiteral("4. Rok"));
    w.position(5, QStringLiteral("5. Urzad skarbowy, do którego adresowany jest formularz"));
    w.heading(QStringLiteral("B. DANE PŁATNIKA"));
    w.heading(QStringLiteral("B.1. DANE IDENTYFIKACYJNE"));
    // A kind of its own instead of Boxes, although the text has the same "title|option|option"
    // shape: the oldest forms hold the payer's kind as "T" or "N" and not as "1" or "2"
    // (Pit40Edition::payerKindTN).
    w.item(Item::PayerKindRadio, 6,
        QStringLiteral("6. Rodzaj płatnika|1. płatnik niebędący osobą fizyczną|2. osoba "
                       "fizyczna"));
    w.position(7, QStringLiteral("7. Nazwa pełna * / Nazwisko, pierwsze imię, data urodzenia**"));
    w.heading(QStringLiteral("B.2. ADRES SIEDZIBY* / ADRES ZAMIESZKANIA **"));
    // The names are written out because these forms print "Nr Domu" where the shared Address has
    // "Nr domu". The ten names fill 8 to 17, and the taxpayer's list below fills 22 to 31, right
    // up to the NIP-3 box in 32.
    w.numbered(8,
        {QStringLiteral("Kraj"), QStringLiteral("Województwo"), QStringLiteral("Powiat"),
            QStringLiteral("Gmina"), QStringLiteral("Ulica"), QStringLiteral("Nr Domu"),
            QStringLiteral("Nr lokalu"), QStringLiteral("Miejscowość"),
            QStringLiteral("Kod pocztowy"), QStringLiteral("Poczta")});
    w.heading(QStringLiteral("C. DANE PODATNIKA"));
    w.heading(QStringLiteral("C.1. DANE IDENTYFIKACYJNE"));
    w.position(18, QStringLiteral("18. Numer Identyfikacji Podatkowej"));
    w.position(19, QStringLiteral("19. Nazwisko"));
    w.position(20, QStringLiteral("20. Pierwsze imię"));
    w.position(21,
        of2004 ? QStringLiteral("21. Data urodzenia")
               : QStringLiteral("21. Data urodzenia (dzień - miesiąc - rok)"));
    w.heading(QStringLiteral("C.2. ADRES ZAMIESZKANIA"));
    w.numbered(22,
        {QStringLiteral("Kraj"), QStringLiteral("Województwo"), QStringLiteral("Powiat"),
            QStringLiteral("Gmina"), QStringLiteral("Ulica"), QStringLiteral("Nr Domu"),
            QStringLiteral("Nr lokalu"), QStringLiteral("Miejscowość"),
            QStringLiteral("Kod pocztowy"), QStringLiteral("Poczta")});
    w.heading(of2004 ? QStringLiteral("D. INFORMACJA O ZAŁĄCZONYCH FORMULARZACH")
                     : QStringLiteral("D. INFORMACJA O ZAŁĄCZNIKACH"));
    w.box(32, QStringLiteral("zgłoszenie NIP-3"));
    w.box(33, QStringLiteral("PIT-R"));
    w.nextPage();
    w.heading(QStringLiteral("E. INFORMACJA O KOSZTACH UZYSKANIA PRZYCHODÓW"));
    // Radio buttons again rather than boxes. CalculateDeclaration leaves a cost group of this sort
    // as the user set it.
    w.item(Item::CostRadio, 34,
        QStringLiteral("34. Koszty uzyskania przychodów, wykazanych w poz. 37, zostały "
                       "uwzględnione do wysokości przysługującej podatnikowi|1. z jednego "
                       "zakładu pracy|2. z więcej niż jednego zakładu|3. z jednego zakładu "
                       "pracy,|4. więcej niż z jednego zakładu|5. na podstawie wydatków "
                       "faktycznie"));
    w.partF();
    // Part F has taken 35 to 65. Part G consists of two amounts here: these forms have no
    // positions for other deductions with a kind to be named, neither from income nor, in H.2,
    // from the tax.
    w.heading(QStringLiteral("G. ODLICZENIA OD DOCHODU"));
    w.position(66,
        QStringLiteral("Składki na ubezpieczenia społeczne, o których mowa w art.26 ust.1 pkt 2 "
                       "lit.b ustawy"));
    w.position(67,
        QStringLiteral("Zwrot nienależnie pobranych świadczeń, o których mowa w art.26 ust.1 pkt "
                       "5 ustawy"));
    w.heading(QStringLiteral("H. OBLICZENIE NALEŻNEGO PODATKU"));
    w.heading(QStringLiteral("H.1. OBLICZENIE PODATKU"));
    w.position(
        68, QStringLiteral("Podstawa obliczenia podatku (po zaokrągleniu do pełnego złotego)"));
    w.position(69, QStringLiteral("Obliczony podatek - zgodnie z art.27 ustawy"));
    w.position(70, QStringLiteral("Doliczenie do podatku"));
    w.position(71, QStringLiteral("Podatek"));
    w.heading(QStringLiteral("H.2. ODLICZENIA OD PODATKU"));
    w.position(72,
        QStringLiteral("Składka na ubezpieczenie zdrowotne, o której mowa w art.27b ust.1 pkt 2 "
                       "ustawy, z zastrzeżeniem art.27b ust.2 ustawy"));
    w.position(73,
        QStringLiteral("Kwota składki na ubezpieczenie zdrowotne, możliwa do odliczenia w roku "
                       "podatkowym"));
    w.heading(QStringLiteral("H.3. PODATEK NALEŻNY"));
    // The caption states the rounding rule of the edition, the one Pit40Edition::dueToTensOfGrosze
    // selects: 1234.56 becomes 1234.60 in 2004 and 1235 in 2005.
    w.position(74,
        of2004 ? QStringLiteral("Podatek należny (po zaokrągleniu do pełnych dziesiątek groszy)")
               : QStringLiteral("Podatek należny (po zaokrągleniu do pełnego złotego)"));
    w.nextPage();
    w.position(75,
        of2004 ? QStringLiteral("Różnica pomiędzy podatkiem należnym a suma zaliczek pobranych "
                                "przez płatnika, do zapłaty")
               : QStringLiteral("Różnica pomiędzy podatkiem należnym a suma zaliczek pobranych "
                                "przez płatnika - DO ZAPŁATY"));
    w.position(76,
        of2004 ? QStringLiteral("Różnica pomiędzy suma zaliczek pobranych przez płatnika a "
                                "podatkiem należnym, nadpłata")
               : QStringLiteral("Różnica pomiędzy suma zaliczek pobranych przez płatnika a "
                                "podatkiem należnym - NADPŁATA"));
    // The four settlement positions 77 to 80 exist in 2004 only and push the signer's first name
    // from 77 to 81; the surname follows at the next number.
    const int signer = of2004 ? 81 : 77;
    // Each result is split in two: the amount to pay in 75 into 77 and 78, the overpayment in 76
    // into 79 and 80. Of an overpayment of 200 with 150 counted towards the March advance, 50
    // would be left for 80, the refund in cash.
    if (of2004) {
        w.heading(QStringLiteral("I. ROZLICZENIE KWOTY WYKAZANEJ W POZ. 75"));
        w.position(77,
            QStringLiteral("Pobrano z dochodu za marzec roku następującego po roku podatkowym"));
        w.position(78,
            QStringLiteral(
                "Do pobrania z dochodu za kwiecień roku następującego po roku podatkowym"));
        w.heading(QStringLiteral("J. ROZLICZENIE KWOTY WYKAZANEJ W POZ. 76"));
        w.position(79,
            QStringLiteral("Kwota zaliczona na poczet zaliczki za marzec roku następującego po "
                           "roku podatkowym"));
        w.position(80, QStringLiteral("Kwota pozostała do zwrotu w gotówce"));
    }
    w.heading(QStringLiteral("%1. OŚWIADCZENIE PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA")
                  .arg(of2004 ? QLatin1Char('K') : QLatin1Char('I')));
    w.position(signer, QStringLiteral("%1. Imię").arg(signer));
    w.position(signer + 1, QStringLiteral("%1. Nazwisko").arg(signer + 1));
    w.heading(QStringLiteral("%1. ADNOTACJE URZĘDU SKARBOWEGO")
                  .arg(of2004 ? QLatin1Char('L') : QLatin1Char('J')));
    if (!of2004) {
        w.note(QStringLiteral("Podany sposób zaokrąglenia dotyczy formularza składanego od dnia "
                              "1 stycznia 2006 r."));
        w.note(QStringLiteral("Różnicę pomiędzy podatkiem należnym a sumą zaliczek pobranych "
                              "przez płatnika pobiera się z dochodu za marzec roku następnego."));
        w.note(QStringLiteral("Różnicę pomiędzy sumą zaliczek pobranych przez płatnika a "
                              "podatkiem należnym zalicza się na poczet zaliczki należnej za "
                              "marzec"));
    }

    form.partFHeading = of2004
        ? QStringLiteral("F. DOCHODY PODATNIKA I POBRANE ZALICZKI")
        : QStringLiteral("F. DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA");
    // Not the shared Columns, since the wording differs: "Koszty" alone in both editions, and
    // "Pobrana zaliczka" in 2004. The order stays b, c, d, e.
    form.columns
        = {QStringLiteral("Przychód"), QStringLiteral("Koszty"), QStringLiteral("Dochód\n(b - c)"),
            of2004 ? QStringLiteral("Pobrana zaliczka") : QStringLiteral("Zaliczka pobrana")};
    form.rowCaptions = {QStringLiteral("1. Wynagrodzenie ze stosunku: pracy,"),
        QStringLiteral("W poz. 39 należy wykazać przychody, do których"),
        QStringLiteral("2. Dniówki obrachunkowe i udziały"),
        QStringLiteral("3. Emerytury - renty zagraniczne"),
        QStringLiteral("4. Należności za pracę wypłacone tymczasowo"),
        QStringLiteral("5. Działalność wykonywana osobiście"),
        QStringLiteral("6. Prawa autorskie i inne prawa, o których"), QString(),
        QStringLiteral("7. Inne źródła, niewymienione w wierszach"), QStringLiteral("8. RAZEM")};
    return form;
}

// Chooses by the first tax year of the edition, not by the year of a declaration: a form that
// serves several years has only its first one here. The flag passed on is true for the older
// edition of each pair.
Pit40Form formOf(const Pit40Edition& edition)
{
    switch (edition.year) {
    case 2004:
    case 2005:
        return form2005(edition.year == 2004);
    case 2006:
    case 2007:
        return form2007(edition.year == 2006);
    case 2008:
    case 2011:
        return form2011(edition.year == 2008);
    // Meant for 2013 and 2014, but every year not listed above ends here too and gets the 2014
    // form. A new edition with other numbers needs a case of its own.
    default:
        return form2014(edition.year == 2013);
    }
}

} // namespace

// Builds a form on the first request for its edition and returns the stored one afterwards. The
// key is the address of the edition, not its year, so callers should pass the reference they got
// from Pit40EditionOf or Pit40EditionOfYear: a copy would be built and stored separately, and an
// edition that goes away leaves its entry behind.
const Pit40Form& Pit40FormOf(const Pit40Edition& edition)
{
    static QHash<const Pit40Edition*, Pit40Form> forms;
    // insert() returns an iterator to the new entry, so the same variable serves the stored and
    // the newly built form in the return below.
    auto found = forms.find(&edition);
    if (found == forms.end())
        found = forms.insert(&edition, formOf(edition));
    return found.value();
}
