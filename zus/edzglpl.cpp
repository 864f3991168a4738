/*
 * Builds the editors of the payer's registrations: ZPA and ZFA, the identification forms ZIPA and
 * ZWPA, the lists ZBA and ZAA, and the dialogs for a single bank account or address. Shared
 * helpers lay out the recurring sections, some returning their controls in box order. The ZPA,
 * ZFA, ZBA and ZAA constructors tie conditions, controls and instruction texts together in
 * checks_, and Save runs these before it posts. The conditions read the document only then. The
 * list forms add and change rows through the editor that EditSubRow opens.
 */
#include "zus/edzglpl.h"

#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/numericedit.h"
#include "zus/edzglub.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The instruction texts of the identification boxes, as the official form's
// instruction words them.
const QString IdentificationNip = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 01 - należy wpisać NIP (Numer "
    "Identyfikacji Podatkowej) nadawany płatnikowi\r\nprzez urząd skarbowy, nie oddzielając "
    "kreską poszczególnych członów.");
const QString IdentificationPesel = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 02 - należy wpisać PESEL - numer "
    "ewidencyjny nadawany przez Rządowe Centrum\r\nInformatyczne Powszechnego Elektronicznego "
    "Systemu Ewidencji Ludności.");
const QString IdentificationRegon = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 03 - należy wpisać REGON (numer "
    "nadawany przez Główny Urząd Statystyczny i\r\newidencjonowany w rejestrze podmiotów "
    "gospodarki narodowej).");
// This text and the next belong to two boxes that become required together: as soon as one is
// filled in, the other is reported until it is filled in too. While both are empty, the texts for
// NIP, REGON and PESEL apply instead.
const QString IdentificationDocumentKind = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nPole 04 - wypełnia płatnik składek, "
    "który\r\nnie posiada numerów identyfikacyjnych - NIP, REGON, PESEL.\r\n\r\nW "
    "zależności od rodzaju dokumentu należy wpisać :\r\n1 - w przypadku dowodu "
    "osobistego,\r\n2 - w przypadku paszportu");
const QString IdentificationDocumentSeries = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nPole 05 - wypełnia płatnik składek, "
    "który\r\nnie posiada numerów identyfikacyjnych - NIP, REGON, PESEL.\r\n\r\nNależy "
    "wpisać serię i numer dowodu osobistego lub paszportu.");
const QString IdentificationShortName = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 06 - należy wpisać nazwę skróconą "
    "płatnika jaka została podana\r\nprzy zgłoszeniu do odpowiedniego organu rejestrowego "
    "albo podczas\r\nrejestracji w KRUPGN REGON. Jeżeli płatnik nie posiada nazwy skróconej, "
    "to\r\nzobligowany jest do jej utworzenia i konsekwentnego podawania na\r\nwszystkich "
    "dokumentach przesyłanych do ZUS. Utworzona nazwa\r\npowinna składać się maksymalnie z 31 "
    "znaków i nie zawierać znaków\r\ninnych niż litery i cyfry.");
// This text and the two after it serve ZFA, ZBA and ZAA, whose section II comes from
// identification(). ZPA has no boxes for a person's name or birth date.
const QString IdentificationSurname = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 07 - należy wpisać nazwisko "
    "(poszczególne człony nazwiska oddzielić kreską).");
const QString IdentificationFirstName = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 08 - należy wpisać imię (pierwsze).");
const QString IdentificationBirthDate = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 09 - należy wpisać datę urodzenia "
    "(rok/miesiąc/dzień).");

// The instruction texts of the ZPA and ZFA boxes, as the official forms'
// instructions word them.
const QString ZpaOrganisational = QStringLiteral(
    "I. DANE ORGANIZACYJNE\r\n"
    "Pole 01 - należy zaznaczyć, w sytuacji gdy osoba prawna lub jednostka organizacyjna\r\n"
    "nie posiadająca osobowości prawnej dokonuje zgłoszenia płatnika składek,\r\n"
    "\r\n"
    "lub\r\n"
    "\r\n"
    "w pole 02 - nalerzy wpisać wartość 1 w przypadku zgłoszenia zmiany danych płatnika "
    "składek,\r\n"
    "lub wartość 2 w przypadku zgłoszenia korekty danych płatnika składek.");
// Differs from the ZPA text in naming a natural person as the one who registers. Either text
// belongs to a document in which box 01 is not ticked and box 02 is empty.
const QString ZfaOrganisational
    = QStringLiteral("I. DANE ORGANIZACYJNE\r\n"
                     "Pole 01 - należy zaznaczyć, w sytuacji gdy osoba fizyczna\r\n"
                     "dokonuje zgłoszenia płatnika składek,\r\n"
                     "\r\n"
                     "lub\r\n"
                     "\r\n"
                     "w pole 02 - nalerzy wpisać wartość 1 w przypadku zgłoszenia zmiany danych "
                     "płatnika składek,\r\n"
                     "lub wartość 2 w przypadku zgłoszenia korekty danych płatnika składek.");
// Section II of ZPA has three boxes, NIP, REGON and short name, so this text and the next speak of
// boxes 02 and 03. The shared short name text speaks of box 06 and would point ZPA users to a box
// that is not there.
const QString ZpaRegon = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\n"
    "W polu 02 - należy wpisać REGON (numer nadawany przez Główny Urząd Statystyczny i\r\n"
    "ewidencjonowany w rejestrze podmiotów gospodarki narodowej).");
const QString ZpaShortName = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\n"
    "W polu 03 - należy wpisać nazwę skróconą płatnika jaka została podana przy zgłoszeniu\r\n"
    "do odpowiedniego organu rejestrowego albo podczas rejestracji w KRUPGN REGON. Jeżeli "
    "płatnik\r\n"
    "nie posiada nazwy skróconej to zobligowany jest do jej utworzenia i konsekwentnego "
    "podawania\r\n"
    "na wszystkich dokumentach przesyłanych do ZUS. Utworzona nazwa powinna składać się "
    "maksymalnie\r\n"
    "z 31 znaków i nie zawierać znaków innych niż litery i cyfry.");
const QString ZpaFullName
    = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                     "W polu 01 - należy wpisać pełną nazwę płatnika składek\r\n"
                     "(zgodnie z aktem prawnym konstytuującym podmiot).");
const QString ZpaFoundingBody
    = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                     "W polu 04 - należy wpisać nazwę organu założycielskiego.");
// This text and the four after it cover boxes 06 to 10, which are checked only while box 05, the
// entry in a register, is ticked.
const QString ZpaRegisterDate
    = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                     "W polu 06 - należy wpisać datę, z jaką płatnik składek\r\n"
                     "został wpisany do rejestru lub ewidencji (dzień/ miesiąc/ rok).");
const QString ZpaRegisterNumber = QStringLiteral(
    "III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
    "W polu 07 - należy wpisać numer pod jakim dokonano wpisu do rejestru / ewidencji.");
const QString ZpaRegisterBody
    = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                     "W polu 08 - należy wpisać nazwę organu rejestrowego,\r\n"
                     "np. Sąd Gospodarczy w Łodzi, Urząd Gminy w Izabelinie.");
const QString ZpaDutyDate
    = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                     "W polu 09 - należy wpisać datę powstania obowiązku opłacania składek\r\n"
                     "na ubezpieczenia społeczne (dzień/ miesiąc/ rok).");
const QString ZpaStartDate = QStringLiteral(
    "III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
    "W polu 10 - należy wpisać datę rozpoczęcia wykonywania działalności (dzień/ miesiąc/ rok).");
const QString ZpaBankAccount
    = QStringLiteral("IV. DANE O RACHUNKU BANKOWYM PŁATNIKA SKŁADEK\r\n"
                     "W pole 01 - należy wpisać, numer rachunku bankowego płatnika,\r\n"
                     "łącznie ze znakami rozdzielającymi, z wyjątkiem kreski\r\n"
                     "po numerze rozliczeniowym oddziału tj. po pierwszych ośmiu cyfrach\r\n"
                     "np. 110011091234567 - 2911 - 111");
const QString ZpaProtectedFrom
    = QStringLiteral("V. INNE DANE O PŁATNIKU SKŁADEK\r\n"
                     "W polu 02 - należy wpisać datę otrzymania statusu\r\n"
                     "zakładu pracy chronionej lub aktywności zawodowej\r\n"
                     "(dzień / miesiąc / rok)");
const QString ZpaProtectedTo
    = QStringLiteral("V. INNE DANE O PŁATNIKU SKŁADEK\r\n"
                     "W polu 03 - należy wpisać datę utraty statusu\r\n"
                     "zakładu pracy chronionej lub aktywności zawodowej\r\n"
                     "(dzień/ miesiąc / rok)");
const QString ZpaPostCode = QStringLiteral("VI. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                                           "W polu 01 - należy wpisać kod pocztowy.");
const QString ZpaTown
    = QStringLiteral("VI. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                     "W polu 02 - należy wpisać miejscowość siedziby płatnika składek.");
const QString ZpaCommune = QStringLiteral("VI. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                                          "W polu 03 - należy wpisać nazwę gminy.");
const QString ZfaBirthPlace = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                                             "W polu 02 - należy wpisać miejsce urodzenia.");
const QString ZfaCitizenship = QStringLiteral("III. DANE EWIDENCYJNE PŁATNIKA SKŁADEK\r\n"
                                              "W polu 03 - należy wpisać obywatelstwo.");
// ZFA has a section on business permits that ZPA lacks, so its later sections move up by one: the
// bank account is section V here and IV in ZPA, the seat address VII instead of VI. The same
// columns therefore need texts of their own.
const QString ZfaBankAccount
    = QStringLiteral("V. DANE O RACHUNKU BANKOWYM PŁATNIKA SKŁADEK\r\n"
                     "W pole 01 - należy wpisać, numer rachunku bankowego płatnika,\r\n"
                     "łącznie ze znakami rozdzielającymi, z wyjątkiem kreski po\r\n"
                     "numerze rozliczeniowym oddziału tj. po pierwszych ośmiu cyfrach\r\n"
                     "np. 110011091234567 - 2911 - 111");
const QString ZfaProtectedFrom
    = QStringLiteral("VI. INNE DANE O PŁATNIKU SKŁADEK\r\n"
                     "- W polu 02 - należy wpisać datę otrzymania statusu\r\n"
                     "zakładu pracy chronionej lub aktywności zawodowej.");
const QString ZfaProtectedTo = QStringLiteral("VI. INNE DANE O PŁATNIKU SKŁADEK\r\n"
                                              "W polu 03 - należy wpisać datę utraty statusu\r\n"
                                              "zakładu pracy chronionej lub aktywności zawodowej.");
// In ZFA this date stands in section VI and is checked under the protected status, while ZPA has
// it in section III and checks it under the register entry.
const QString ZfaDutyDate = QStringLiteral("VI. INNE DANE O PŁATNIKU SKŁADEK\r\n"
                                           "W polu 04 - należy wpisać datę powstania obowiązku\r\n"
                                           "opłacania składek na ubezpieczenia społeczne.");
const QString ZfaPostCode = QStringLiteral("VII. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                                           "W polu 01 - należy wpisać kod pocztowy.");
const QString ZfaTown = QStringLiteral("VII. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                                       "W polu 02 - należy wpisać miejscowość siedziby płatnika.");
const QString ZfaCommune = QStringLiteral("VII. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\n"
                                          "W polu 03 - należy wpisać nazwę gminy.");

// The nine identification boxes of section II on `b`, typed in upper case
// when `upper`; the controls in box order.
std::vector<QWidget*> identification(ZusPageBuilder& b, bool upper)
{
    // The order of the result is fixed: NIP, REGON, PESEL, document kind, series, short name,
    // surname, first name and birth date at positions 0 to 8. Callers pick controls for their
    // checks by position and cast the first one to DbEdit, so a box inserted in between would tie
    // the later checks to the wrong controls.
    b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
    std::vector<QWidget*> boxes;
    // Creates a text box and appends it at once, so that creation order and position cannot drift
    // apart. The number and date boxes come from other builder calls and are not touched by upper.
    // Capturing by reference is enough, since the lambda is not used outside this function.
    const auto text = [&](const QString& caption, const char* column) {
        ui::DbEdit* edit = b.edit(caption, column);
        if (upper)
            edit->setCharCase(ui::CharCase::Upper);
        boxes.push_back(edit);
    };
    text(QStringLiteral("01. NIP (bez kresek) :"), "NIP");
    text(QStringLiteral("02. REGON :"), "REGON");
    text(QStringLiteral("03. PESEL :"), "PESEL");
    boxes.push_back(b.number(QStringLiteral("04. Rodzaj dokumentu :"), "TypDokumentu"));
    text(QStringLiteral("05. Seria i numer dokumentu :"), "SeriaDokumentu");
    text(QStringLiteral("06. Nazwa skrócona :"), "NazwaSkrocona");
    text(QStringLiteral("07. Nazwisko :"), "Nazwisko");
    text(QStringLiteral("08. Imię :"), "ImiePierwsze");
    boxes.push_back(b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodz"));
    return boxes;
}

// Two columns of boxes side by side on `page`; the page's own layout stays a
// column, so that the frame's "Dalej >>" goes below both.
std::pair<QWidget*, QWidget*> twoColumns(QWidget* page)
{
    // The horizontal layout is created without a parent and is taken over by the column in
    // addLayout. Left and right are handed back without a layout, each ready for a ZusPageBuilder
    // of its own.
    auto* v = new QVBoxLayout(page);
    auto* h = new QHBoxLayout;
    auto* left = new QWidget(page);
    auto* right = new QWidget(page);
    // Room for a caption and a whole date box in each column.
    left->setMinimumWidth(440);
    // Both columns need the same minimum, because they also get the same stretch factor; the page
    // cannot be squeezed below the sum of the two.
    right->setMinimumWidth(440);
    h->addWidget(left, 1);
    h->addWidget(right, 1);
    v->addLayout(h, 1);
    return {left, right};
}

// An address section: its boxes numbered from 01 in the order given; the
// controls in that order.
std::vector<QWidget*> address(ZusPageBuilder& b, const QString& title,
    std::initializer_list<std::pair<const char*, const char*>> boxes)
{
    b.section(title);
    std::vector<QWidget*> controls;
    // Raised before it is formatted, so the first caption becomes 01 and not 00: the seat address
    // starts with "01. Kod pocztowy :". The captions passed in therefore carry no number of their
    // own.
    int number = 0;
    for (const auto& [caption, column] : boxes)
        controls.push_back(b.edit(QStringLiteral("%1. %2")
                                      .arg(++number, 2, 10, QLatin1Char('0'))
                                      .arg(QString::fromUtf8(caption)),
            column));
    return controls;
}

// The ZPA and ZFA checks read the first three controls back as seat[0], seat[1] and seat[2] for
// postal code, town and commune. A new box belongs behind these three, or the positions in both
// constructors have to move with it.
std::vector<QWidget*> seatAddress(ZusPageBuilder& b, const QString& title)
{
    return address(b, title,
        {{"Kod pocztowy :", "AdresSiedzibaKodPocztowy"},
            {"Miejscowość :", "AdresSiedzibaMiejscowosc"}, {"Gmina :", "AdresSiedzibaGmina"},
            {"Ulica :", "AdresSiedzibaUlica"}, {"Numer domu :", "AdresSiedzibaNrDomu"},
            {"Numer lokalu :", "AdresSiedzibaNrLokalu"},
            {"Numer telefonu :", "AdresSiedzibaNrTele"}, {"Numer faksu :", "AdresSiedzibaNrFax"},
            {"Adres e-mail :", "AdresSiedzibaEmail"}});
}

// The controls that address returns are dropped, since no check refers to a correspondence box.
// Unlike the seat address this one has no commune, but it has boxes for the data transmission line
// and the post office box.
void correspondenceAddress(ZusPageBuilder& b, const QString& title)
{
    address(b, title,
        {{"Kod pocztowy :", "AdresKorensponKodPocztowy"},
            {"Miejscowość :", "AdresKorensponMiejscowosc"}, {"Ulica :", "AdresKorensponUlica"},
            {"Numer domu :", "AdresKorensponNrDomu"}, {"Numer lokalu :", "AdresKorensponNrLok"},
            {"Telefon do transmisji danych :", "AdresKorensponNrTeleTrans"},
            {"Skrytka pocztowa :", "AdresKorensponSP"},
            {"Numer telefonu :", "AdresKorensponNrTele"}, {"Numer faksu :", "AdresKorensponNrFax"},
            {"Adres e-mail :", "AdresKorensponEMail"}});
}

// address is used here for its numbering, not for an address: it gives the three boxes the numbers
// 01 to 03. Their controls are not kept, so the office data can stay empty without being reported.
void accountingOffice(ZusPageBuilder& b, const QString& title)
{
    address(b, title,
        {{"NIP :", "BiuroRachNIP"}, {"REGON :", "BiuroRachREGON"},
            {"Nazwa skrócona :", "BiuroRachNazwaSkrucona"}});
}

// The closing section: the numbers of ZBA and ZAA attached and the date.
void attachments(ZusPageBuilder& b, const QString& title)
{
    // The title comes from the caller because the section has a different number in each form: IX
    // in ZPA and XI in ZFA.
    b.section(title);
    b.number(QStringLiteral("01. Liczba załączników ZBA :"), "LiczbaZalZBA");
    b.number(QStringLiteral("02. Liczba załączników ZAA :"), "LiczbaZalZAA");
    b.date(QStringLiteral("03. Data wypełnienia :"), "DataWypelnienia");
}

} // namespace

// ---- ZPA and ZFA ----

ZusPayerRegistrationForm::ZusPayerRegistrationForm(
    QWidget* owner, const QString& caption, const QString& heading, TZusDocType type)
    : ZusDocumentForm(owner, caption)
    , type_(type)
{
    pnlInformacji->setText(heading);
}

void ZusPayerRegistrationForm::organisational(ZusPageBuilder& b)
{
    b.section(QStringLiteral("I. Dane organizacyjne"));
    chkZgloszeniePlatnika
        = b.check(QStringLiteral("01. Zgłoszenie platnika składek"), "ZgloszeniePlatnika");
    edtTypZmianaKorekta = b.number(
        QStringLiteral("02. Zgłoszenie zmiany (1)/ korekty (2) danych osoby ubezpieczone'j"),
        "TypZmianaKorekta");
    // The note is no caption and box pair, so it is placed on the builder's grid by hand: rowCount
    // gives the first row below those in use, and column 1 is the second column.
    auto* note = new QLabel(QStringLiteral("(nie dotyczy zmiany danych identyfikacyjnych)"),
        edtTypZmianaKorekta->parentWidget());
    b.grid()->addWidget(note, b.grid()->rowCount(), 1);
    // From here on the key presses of this box reach eventFilter before the box itself sees them.
    edtTypZmianaKorekta->installEventFilter(this);
}

// Makes the change or correction box react to single keys. Events of other objects, events that
// are no key press and keys typed while the box is read-only go to the base class. A handled key
// returns true, so the box does not insert the character a second time.
bool ZusPayerRegistrationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtTypZmianaKorekta || event->type() != QEvent::KeyPress
        || edtTypZmianaKorekta->isReadOnly())
        return ZusDocumentForm::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Backspace is named because its text is a control character, which isPrint rejects. Keys held
    // with Ctrl are left out, so that shortcuts such as Ctrl+C still reach the box, and Tab or the
    // arrow keys fall through for want of a printable text.
    const bool character = key->key() == Qt::Key_Backspace
        || (!(key->modifiers() & Qt::ControlModifier) && !typed.isEmpty() && typed.at(0).isPrint());
    if (!character)
        return ZusDocumentForm::eventFilter(watched, event);
    // Whatever is typed replaces the box; only 1 and 2 stay, and a change
    // or correction is no first registration.
    try {
        db::Dataset& d = doc();
        // A document that is already being changed or inserted keeps its state; edit is called
        // only when no change has been begun.
        if (!d.isEditing())
            d.edit();
        // Stays an empty variant unless the key is 1 or 2: typing 2 stores the number 2, while 7,
        // a letter or Backspace passes on the empty value. The digit is stored as a number, not as
        // the typed text.
        QVariant digit;
        if (typed == QLatin1String("1") || typed == QLatin1String("2"))
            digit = typed.toInt();
        d.fieldByName(QStringLiteral("TypZmianaKorekta")).setValue(digit);
        d.fieldByName(QStringLiteral("ZgloszeniePlatnika")).setValue(false);
        edtTypZmianaKorekta->end(false);
    } catch (...) {
        // Qt does not support exceptions that leave an event handler, so an error from the dataset
        // is reported here. The key still counts as handled afterwards.
        ui::handleException(std::current_exception());
    }
    return true;
}

// BeginPlain has to come before showModal, as the pages are bound to the document it begins. The
// result is OK only when Save went through to its end.
ui::ModalResult ZusPayerRegistrationForm::ShowAdd()
{
    BeginPlain(type_);
    return showModal();
}

ui::ModalResult ZusPayerRegistrationForm::ShowEdit()
{
    BeginEdit();
    return showModal();
}

// Checks, posts and closes in this order. When VerifiedSave returns false, nothing is posted and
// the dialog stays open with the entries as they are. The result is set after PostDocument, so an
// exception while posting does not close the dialog either.
void ZusPayerRegistrationForm::Save()
{
    if (!VerifiedSave(checks_, ZusVerifyQuestion::WarningBox))
        return;
    PostDocument();
    setModalResult(ui::ModalResult::OK);
}

// Valid only after organisational has created the checkbox, which the ZPA and ZFA constructors do
// on their first page.
QWidget* ZusPayerRegistrationForm::FirstFocus() const
{
    return chkZgloszeniePlatnika;
}

namespace {

// The conditions of the verifications, read from the document when the
// check runs.
struct DocumentChecks {
    // The functions made by text, date and noPurpose answer true when something is missing, which
    // is what a check reports. checked and identityDocument answer true when something is present
    // and serve as conditions for when and unless.
    const ZusDocumentForm* form;

    std::function<bool()> text(const char* column) const
    {
        // Copies the form's pointer instead of capturing this, because the DocumentChecks object
        // is a local of a constructor and is gone when the check runs at Save. Of column only the
        // address is kept, so it has to be a string literal or something that lives as long as the
        // form.
        return [f = form, column] { return ZusMissingText(f->doc(), QLatin1String(column)); };
    }
    std::function<bool()> date(const char* column) const
    {
        // Follows the same lifetime rules as text, but asks ZusMissingDate, as a date column has
        // to be tested as a date.
        return [f = form, column] { return ZusMissingDate(f->doc(), QLatin1String(column)); };
    }
    std::function<bool()> checked(const char* column) const
    {
        return [f = form, column] {
            // An empty field counts as not ticked, so a document in which the box was never
            // touched behaves like one with the box cleared.
            const db::Field& field = f->doc().fieldByName(QLatin1String(column));
            return !field.isNull() && field.asBoolean();
        };
    }
    // Fails when `condition` holds and `missing` fails.
    static std::function<bool()> when(
        std::function<bool()> condition, std::function<bool()> missing)
    {
        // Both functions are copied into the closure, since the arguments are often temporaries
        // that end with the add call. The second is run only when the condition holds, so the
        // value of a group that is not ticked is not looked at.
        return [condition, missing] { return condition() && missing(); };
    }
    static std::function<bool()> unless(
        std::function<bool()> condition, std::function<bool()> missing)
    {
        // The counterpart of when: the value may be missing as long as the condition holds. With
        // an identity document as the condition and NIP as the value, an empty NIP is reported
        // only if no document was entered.
        return [condition, missing] { return !condition() && missing(); };
    }
    // Neither a first registration nor a change or correction.
    std::function<bool()> noPurpose() const
    {
        // With box 01 ticked this is false whatever box 02 holds. With box 01 cleared and 1 or 2
        // in box 02 it is false as well. With box 01 cleared and box 02 empty it is true, and the
        // purpose is reported as missing.
        return unless(checked("ZgloszeniePlatnika"), text("TypZmianaKorekta"));
    }
    // An identity document stands in for NIP, REGON and PESEL.
    std::function<bool()> identityDocument() const
    {
        // One of the two fields is enough to count as a document. With kind 1 entered and the
        // series empty, ZFA no longer asks for NIP, REGON and PESEL but does ask for the series,
        // since both fields are checked once a document counts as present.
        return [t = text("TypDokumentu"), s = text("SeriaDokumentu")] { return !t() || !s(); };
    }
};

} // namespace

TfrmEditFZgloszenieZPA::TfrmEditFZgloszenieZPA(QWidget* owner)
    : ZusPayerRegistrationForm(owner,
        QStringLiteral("Edycja danych zgłoszenia płatnnika składek ZUS ZPA"),
        QStringLiteral("Deklaracja ZPA"), TZusDocType::ZPA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZPA"));
    QWidget* first = addPage(QStringLiteral("I - II"));
    // Declared outside the builder blocks, because the checks at the end of the constructor need
    // the controls after the builders are gone. The later pages follow the same pattern.
    QWidget *nip, *regon, *shortName;
    {
        ZusPageBuilder b(first, dsEdit);
        organisational(b);
        b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
        // The member stays with the form, while the local pointer serves the check below.
        nip = edtNIP = b.edit(QStringLiteral("01. NIP (bez kresek) :"), "NIP");
        regon = b.edit(QStringLiteral("02. REGON :"), "REGON");
        shortName = b.edit(QStringLiteral("03. Nazwa skrócona :"), "NazwaSkrocona");
    }
    QWidget* second = addPage(QStringLiteral("III - IV"));
    QWidget *fullName, *foundingBody, *registerDate, *registerNumber, *registerBody, *dutyDate,
        *startDate, *account;
    {
        ZusPageBuilder b(second, dsEdit);
        b.section(QStringLiteral("III. Dane ewidencyjne płatnika składek"));
        fullName = b.edit(QStringLiteral("01. Nazwa pełna :"), "NazwaPelna");
        b.check(QStringLiteral("02. Jednostka budżetowa"), "CzyjestjednBudzetowa");
        b.check(QStringLiteral("03. Gospodarstwo pomocnicze / zakład pozabudżetowy"),
            "CzyPozabudzetowa");
        foundingBody
            = b.edit(QStringLiteral("04. Nazwa organu założycielskiego :"), "NazwaOrganuZaloz");
        // Ticking this box is what makes boxes 06 to 10 below required; the checks read it through
        // the registered condition.
        b.check(QStringLiteral("05. Płatnik podlega wpisowi do rejestru / ewidencji"),
            "CzyWpisDoRejestru");
        registerDate = b.date(
            QStringLiteral("06. Data wpisu do rejestru / ewidencji :"), "DataWpisuDoRejes");
        registerNumber = b.edit(
            QStringLiteral("07. Numer wpisu do rejestru / ewidencji :"), "NumerWpisuDoRej");
        registerBody
            = b.edit(QStringLiteral("08. Nazwa organu rejestrowego :"), "NazwaOrganurejestrow");
        dutyDate = b.date(QStringLiteral("09. Data powstania obowiązku opłacania składek :"),
            "DataPowstaniaObowiazkuSkl");
        startDate
            = b.date(QStringLiteral("10. Data rozpoczęcia działalności :"), "DataRozpoczeciaDzial");
        b.section(QStringLiteral("IV. Dane o rachunku bankowym płatnika składek"));
        account
            = b.edit(QStringLiteral("01. Numer rachunku bankowego :"), "NumerRachunkuBankowego");
        b.check(QStringLiteral("02. Płatnik posiada inne rachunki bankowe\n(jeżeli TAK wypełnić "
                               "załącznik ZBA)"),
            "CzySainnerachunkiBankowe");
    }
    QWidget* third = addPage(QStringLiteral("V - VII"));
    QWidget *protectedFrom, *protectedTo;
    std::vector<QWidget*> seat;
    {
        // Sections V and VI go through the left builder and so stand below each other in one
        // column. Section VII has a builder of its own for the right column.
        const auto [left, right] = twoColumns(third);
        ZusPageBuilder b(left, dsEdit);
        b.section(QStringLiteral("V. Inne dane o płatniku składek"));
        b.check(QStringLiteral("01. Status zakładu pracy chronionej\nlub aktywności zawodowej"),
            "CzyPosiadaStatusPrCh");
        protectedFrom
            = b.date(QStringLiteral("02. Data otrzymania statusu :"), "DataOtrzymaPrCHIn");
        protectedTo = b.date(QStringLiteral("03. Data utraty statusu :"), "DataOtrzymaPrCHOut");
        b.check(QStringLiteral("04. Adres prowadzenia działalności innej niż adres siedziby\n"
                               "(jeżeli TAK wypełnić załącznik ZAA)"),
            "CzyAdresProwadzeniaJestIn");
        seat = seatAddress(b, QStringLiteral("VI. Adres siedziby płatnika składek"));
        ZusPageBuilder r(right, dsEdit);
        correspondenceAddress(r, QStringLiteral("VII. Adres do korespondencji"));
    }
    {
        // The page is not kept in a variable, since none of its boxes takes part in the checks.
        ZusPageBuilder b(addPage(QStringLiteral("VIII - IX")), dsEdit);
        accountingOffice(b, QStringLiteral("VIII. Dane biura rachunkowego"));
        attachments(b, QStringLiteral("IX. Załączniki i data wypełnienia"));
    }

    const DocumentChecks c{this};
    // Built once and copied into the checks of boxes 06 to 10. While CzyWpisDoRejestru is empty or
    // false, those five pass even with no value; once it is ticked, each of them is reported
    // separately.
    const auto registered = c.checked("CzyWpisDoRejestru");
    const auto protectedStatus = c.checked("CzyPosiadaStatusPrCh");
    // Each entry joins a condition with the page, the control and the instruction text that belong
    // to it. The chain stands at the end because the control pointers are passed by value and have
    // to be set by then. Entries are added page by page in box order, which keeps condition and
    // control easy to compare when a box is added.
    checks_.add(c.noPurpose(), first, chkZgloszeniePlatnika, ZpaOrganisational)
        .add(c.text("NIP"), first, nip, IdentificationNip)
        .add(c.text("REGON"), first, regon, ZpaRegon)
        .add(c.text("NazwaSkrocona"), first, shortName, ZpaShortName)
        .add(c.text("NazwaPelna"), second, fullName, ZpaFullName)
        .add(c.text("NazwaOrganuZaloz"), second, foundingBody, ZpaFoundingBody)
        .add(c.when(registered, c.date("DataWpisuDoRejes")), second, registerDate, ZpaRegisterDate)
        .add(c.when(registered, c.text("NumerWpisuDoRej")), second, registerNumber,
            ZpaRegisterNumber)
        .add(c.when(registered, c.text("NazwaOrganurejestrow")), second, registerBody,
            ZpaRegisterBody)
        .add(c.when(registered, c.date("DataPowstaniaObowiazkuSkl")), second, dutyDate, ZpaDutyDate)
        .add(c.when(registered, c.date("DataRozpoczeciaDzial")), second, startDate, ZpaStartDate)
        .add(c.text("NumerRachunkuBankowego"), second, account, ZpaBankAccount)
        .add(c.when(protectedStatus, c.date("DataOtrzymaPrCHIn")), third, protectedFrom,
            ZpaProtectedFrom)
        .add(c.when(protectedStatus, c.date("DataOtrzymaPrCHOut")), third, protectedTo,
            ZpaProtectedTo)
        .add(c.text("AdresSiedzibaKodPocztowy"), third, seat[0], ZpaPostCode)
        .add(c.text("AdresSiedzibaMiejscowosc"), third, seat[1], ZpaTown)
        .add(c.text("AdresSiedzibaGmina"), third, seat[2], ZpaCommune);
}

TfrmEditFZgloszenieZFA::TfrmEditFZgloszenieZFA(QWidget* owner)
    : ZusPayerRegistrationForm(owner,
        QStringLiteral("Edycja danych zgłoszenia płatnnika składek ZUS ZFA"),
        QStringLiteral("Deklaracja ZFA"), TZusDocType::ZFA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZFA"));
    QWidget* first = addPage(QStringLiteral("I - II"));
    std::vector<QWidget*> id;
    {
        ZusPageBuilder b(first, dsEdit);
        organisational(b);
        // Passing false leaves the text as it is typed; ZBA and ZAA pass true for the same nine
        // boxes.
        id = identification(b, false);
        // The cast is not checked at run time. It holds because identification puts the NIP box
        // first and creates it with the builder's edit, which returns a DbEdit.
        edtNIP = static_cast<ui::DbEdit*>(id.front());
    }
    QWidget* second = addPage(QStringLiteral("III - VI"));
    QWidget *birthPlace, *citizenship, *account, *protectedFrom, *protectedTo, *dutyDate;
    {
        // The left builder carries sections III and IV, the right one V and VI, so the statements
        // run down one column and then down the other.
        const auto [left, right] = twoColumns(second);
        ZusPageBuilder b(left, dsEdit);
        b.section(QStringLiteral("III. Dane ewidencyjne płatnika składek"));
        b.edit(QStringLiteral("01. Imię drugie :"), "ImieDrugie");
        birthPlace = b.edit(QStringLiteral("02. Miejsce urodzenia :"), "MiejsceUrodznia");
        citizenship = b.edit(QStringLiteral("03. Obywatelstwo :"), "Obywatelstwo");
        b.section(QStringLiteral("IV. Uprawnienie do prowadzenia działalności pozarolniczej"));
        b.edit(QStringLiteral("01. Kod rodzaju uprawnienia :"), "KodRodzajuUprPozaRoln");
        b.edit(QStringLiteral("02. Numer uprawnienia :"), "NumerUprawnieniaPozaRol");
        b.edit(QStringLiteral("03. Nazwa organu wydającego uprawnienie :"),
            "NazwaOrganuWydajUprawnie");
        b.date(QStringLiteral("04. Data wydania uprawnienia :"), "DataWydaniaUprawninie");
        b.date(QStringLiteral("05. Data rozpoczęcia działalności :"), "DataRozpoczeciaDzial");
        ZusPageBuilder r(right, dsEdit);
        r.section(QStringLiteral("V. Dane o rachunku bankowym płatnika składek"));
        account
            = r.edit(QStringLiteral("01. Numer rachunku bankowego :"), "NumerRachunkuBankowego");
        r.check(QStringLiteral("02. Płatnik posiada inne rachunki bankowe\n(jeżeli TAK wypełnić "
                               "załącznik ZBA)"),
            "CzySainnerachunkiBankowe");
        r.section(QStringLiteral("VI. Inne dane o płatniku składek"));
        r.check(QStringLiteral("01. Status zakładu pracy chronionej\nlub aktywności zawodowej"),
            "CzyPosiadaStatusPrCh");
        protectedFrom
            = r.date(QStringLiteral("02. Data otrzymania statusu :"), "DataOtrzymaPrCHIn");
        protectedTo = r.date(QStringLiteral("03. Data utraty statusu :"), "DataOtrzymaPrCHOut");
        dutyDate = r.date(QStringLiteral("04. Data powstania obowiązku opłacania składek :"),
            "DataPowstaniaObowiazkuSkl");
        r.check(QStringLiteral("04. Adres prowadzenia działalności innej niż adres siedziby\n"
                               "(jeżeli TAK wypełnić załącznik ZAA)"),
            "CzyAdresProwadzeniaJestIn");
    }
    QWidget* third = addPage(QStringLiteral("VII - VIII"));
    std::vector<QWidget*> seat;
    {
        const auto [left, right] = twoColumns(third);
        ZusPageBuilder b(left, dsEdit);
        seat = seatAddress(b, QStringLiteral("VII. Adres siedziby płatnika składek"));
        ZusPageBuilder r(right, dsEdit);
        // The residence address has columns of its own and is passed to address directly. Its
        // controls are not kept: only the seat address on the left is checked.
        address(r, QStringLiteral("VIII. Adres zamieszkania płatnika składek"),
            {{"Kod pocztowy :", "AdresZamieszKodPocztowy"},
                {"Miejscowość :", "AdresZamieszMiejscowosc"}, {"Gmina :", "AdresZamieszGmina"},
                {"Ulica :", "AdresZamieszUlica"}, {"Numer domu :", "AdresZamieszNrDomu"},
                {"Numer lokalu :", "AdresZamieszNrLok"}, {"Numer telefonu :", "AdresZamieszNrTele"},
                {"Numer faksu :", "AdresZamieszNrFax"}, {"Adres e-mail :", "AdresZamieszEmail"}});
    }
    {
        // The new page goes straight into twoColumns without a variable of its own, because no
        // check refers to it.
        const auto [left, right] = twoColumns(addPage(QStringLiteral("IX - IX")));
        ZusPageBuilder b(left, dsEdit);
        correspondenceAddress(b, QStringLiteral("IX. Adres do korespondencji"));
        ZusPageBuilder r(right, dsEdit);
        accountingOffice(r, QStringLiteral("X. Dane biura rachunkowego"));
        attachments(r, QStringLiteral("XI. Załączniki i data wypełnienia"));
    }

    const DocumentChecks c{this};
    // Copied into five checks, which it splits into two groups that cannot apply at the same time:
    // without a document NIP, PESEL and REGON are required, with one its kind and series are.
    const auto document = c.identityDocument();
    const auto protectedStatus = c.checked("CzyPosiadaStatusPrCh");
    // The positions in id follow the order of the boxes, not the order of these checks: PESEL is
    // checked before REGON, so id[2] comes before id[1]. Short name, surname, first name and birth
    // date are required with or without an identity document.
    checks_.add(c.noPurpose(), first, chkZgloszeniePlatnika, ZfaOrganisational)
        .add(c.unless(document, c.text("NIP")), first, id[0], IdentificationNip)
        .add(c.unless(document, c.text("PESEL")), first, id[2], IdentificationPesel)
        .add(c.unless(document, c.text("REGON")), first, id[1], IdentificationRegon)
        .add(c.when(document, c.text("TypDokumentu")), first, id[3], IdentificationDocumentKind)
        .add(c.when(document, c.text("SeriaDokumentu")), first, id[4], IdentificationDocumentSeries)
        .add(c.text("NazwaSkrocona"), first, id[5], IdentificationShortName)
        .add(c.text("Nazwisko"), first, id[6], IdentificationSurname)
        .add(c.text("ImiePierwsze"), first, id[7], IdentificationFirstName)
        .add(c.date("DataUrodz"), first, id[8], IdentificationBirthDate)
        .add(c.text("MiejsceUrodznia"), second, birthPlace, ZfaBirthPlace)
        .add(c.text("Obywatelstwo"), second, citizenship, ZfaCitizenship)
        .add(c.text("NumerRachunkuBankowego"), second, account, ZfaBankAccount)
        .add(c.when(protectedStatus, c.date("DataOtrzymaPrCHIn")), second, protectedFrom,
            ZfaProtectedFrom)
        .add(c.when(protectedStatus, c.date("DataOtrzymaPrCHOut")), second, protectedTo,
            ZfaProtectedTo)
        .add(c.when(protectedStatus, c.date("DataPowstaniaObowiazkuSkl")), second, dutyDate,
            ZfaDutyDate)
        .add(c.text("AdresSiedzibaKodPocztowy"), third, seat[0], ZfaPostCode)
        .add(c.text("AdresSiedzibaMiejscowosc"), third, seat[1], ZfaTown)
        .add(c.text("AdresSiedzibaGmina"), third, seat[2], ZfaCommune);
}

// ---- ZIPA and ZWPA ----

ZusPayerIdentificationForm::ZusPayerIdentificationForm(QWidget* owner, const QString& caption,
    TZusDocType type, const QString& datePage, const QString& dateCaption)
    : ZusDocumentForm(owner, caption)
    , type_(type)
{
    {
        // ZIPA and ZWPA share this constructor because they differ only in texts, document type
        // and the title of the page with the date. As in ZFA, the first control of the
        // identification section is the NIP box, which later gets the focus.
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        edtNIP = static_cast<ui::DbEdit*>(identification(b, false).front());
    }
    {
        ZusPageBuilder b(addPage(datePage), dsEdit);
        b.date(dateCaption, "DataWypelnienia");
    }
}

// The type handed over by the ZIPA or ZWPA constructor decides which document is begun, so neither
// class needs a ShowAdd of its own.
ui::ModalResult ZusPayerIdentificationForm::ShowAdd()
{
    BeginPlain(type_);
    return showModal();
}

ui::ModalResult ZusPayerIdentificationForm::ShowEdit()
{
    BeginEdit();
    return showModal();
}

QWidget* ZusPayerIdentificationForm::FirstFocus() const
{
    return edtNIP;
}

TfrmEditFZgloszenieZIPA::TfrmEditFZgloszenieZIPA(QWidget* owner)
    : ZusPayerIdentificationForm(owner,
        QStringLiteral("Edycja danych zgłoszenia danych identyfikacyjnych płatnnika składek ZUS "
                       "ZIPA"),
        TZusDocType::ZIPA, QStringLiteral("III - VI"), QStringLiteral("IV.03. Data wypełnienia :"))
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZIPA"));
    // Set in the concrete class, since the shared constructor takes no heading, unlike the one for
    // ZPA and ZFA.
    pnlInformacji->setText(QStringLiteral("Deklaracja ZIPA"));
}

TfrmEditFZgloszenieZWPA::TfrmEditFZgloszenieZWPA(QWidget* owner)
    : ZusPayerIdentificationForm(owner,
        QStringLiteral("Edycja danych wyrejestrowania płatnika składek  ZUS ZWPA"),
        TZusDocType::ZWPA, QStringLiteral("V - VI"), QStringLiteral("VI.01. Data wypełnienia :"))
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZWPA"));
    pnlInformacji->setText(QStringLiteral("Deklaracja ZWPA"));
}

// ---- ZBA and ZAA ----

ZusPayerListForm::ZusPayerListForm(QWidget* owner, Kind kind)
    : ZusDocumentForm(owner, kind.caption, SubRows::BrowseSlot)
    , kind_(std::move(kind))
{
    // By now kind has been moved from, so the body has to read kind_. The caption can still be
    // taken from kind in the initialiser list, because the base class is initialised before the
    // members.
    pnlInformacji->setText(kind_.heading);
    QWidget* first = addPage(QStringLiteral("   II"));
    std::vector<QWidget*> boxes;
    {
        ZusPageBuilder b(first, dsEdit);
        // The same nine boxes as in ZFA, here with the text boxes in upper case. The checks below
        // use all positions from 0 to 8.
        boxes = identification(b, true);
        edtNIP = static_cast<ui::DbEdit*>(boxes.front());
    }
    tbsLista = addPage(kind_.listPage);
    // Columns and titles come from kind_, so the same code shows one column for ZBA and eight for
    // ZAA.
    addSubRowList(tbsLista, kind_.columns, true, false);
    {
        ZusPageBuilder b(addPage(QStringLiteral("   IV")), dsEdit);
        b.date(QStringLiteral("01. Data wypełnienia :"), "DataWypelnienia");
    }

    // These closures may capture this, as they refer to the form itself and not to a helper object
    // that ends with the constructor. column is again kept as an address only and has to be a
    // literal.
    const auto text = [this](const char* column) {
        return [this, column] { return ZusMissingText(doc(), QLatin1String(column)); };
    };
    // An identity document stands in for NIP, REGON and PESEL.
    const auto document = [this] {
        // Either field is enough. With only the series entered, NIP, REGON and PESEL may stay
        // empty, and the missing kind is reported instead.
        return !ZusMissingText(doc(), QStringLiteral("TypDokumentu"))
            || !ZusMissingText(doc(), QStringLiteral("SeriaDokumentu"));
    };
    // Wraps a check so that it counts only while no document is entered. Both functions are copied
    // into the result, since the locals they come from end with this constructor.
    const auto withoutDocument = [document](std::function<bool()> missing) {
        return [document, missing] { return !document() && missing(); };
    };
    // The opposite case: kind and series are looked at only once a document has been begun, so a
    // payer who gives the three numbers can leave both empty.
    const auto withDocument = [document](std::function<bool()> missing) {
        return [document, missing] { return document() && missing(); };
    };
    // The last entry of the chain concerns the list and not a box: it is reported when there are
    // no sub rows, and it names the list page, the add button and the text of the kind. A ZBA thus
    // needs an account and a ZAA an address to pass.
    checks_.add(withoutDocument(text("NIP")), first, boxes[0], IdentificationNip)
        .add(withoutDocument(text("REGON")), first, boxes[1], IdentificationRegon)
        .add(withoutDocument(text("PESEL")), first, boxes[2], IdentificationPesel)
        .add(withDocument(text("TypDokumentu")), first, boxes[3], IdentificationDocumentKind)
        .add(withDocument(text("SeriaDokumentu")), first, boxes[4], IdentificationDocumentSeries)
        .add(text("NazwaSkrocona"), first, boxes[5], IdentificationShortName)
        .add(text("Nazwisko"), first, boxes[6], IdentificationSurname)
        .add(text("ImiePierwsze"), first, boxes[7], IdentificationFirstName)
        .add([this] { return ZusMissingDate(doc(), QStringLiteral("DataUrodz")); }, first, boxes[8],
            IdentificationBirthDate)
        .add([this] { return !HasSubRows(); }, tbsLista, btnDodaj, kind_.missingText);
    // Room for a whole account number and for the address columns.
    setMinimumWidth(600);
    // Closes the dataset of the list when the dialog closes, whether by Save or by Cancel. The
    // null test is needed because subRows may have nothing to return, and the close action is left
    // as it was passed in.
    onClose = [this](ui::CloseAction&) {
        if (db::Dataset* rows = subRows())
            rows->close();
    };
}

// Begins the document with BeginPosted, where the payer registrations above use BeginPlain. Cancel
// takes this into account by offering to remove a document whose list is still empty.
ui::ModalResult ZusPayerListForm::ShowAdd()
{
    BeginPosted(kind_.type);
    return showModal();
}

ui::ModalResult ZusPayerListForm::ShowEdit()
{
    BeginEdit();
    return showModal();
}

QWidget* ZusPayerListForm::FirstFocus() const
{
    return edtNIP;
}

// Follows the same order as the payer registrations, check, post and close, but passes OkCancel
// instead of WarningBox as the way to ask about failed checks.
void ZusPayerListForm::Save()
{
    if (!VerifiedSave(checks_, ZusVerifyQuestion::OkCancel))
        return;
    PostDocument();
    setModalResult(ui::ModalResult::OK);
}

// Asks up to two questions. ConfirmCancel comes first; the second is put only when the list is
// empty and is about deleting the whole document. Refusing either one returns early and keeps the
// dialog open. A document that has rows is not deleted here.
void ZusPayerListForm::Cancel()
{
    if (!ConfirmCancel())
        return;
    if (!HasSubRows()) {
        // The text stops in the middle of the sentence because kind_.name completes it, ending the
        // question with ZBA or ZAA. Only Yes goes on to the deletion.
        if (AskConfirmation(QStringLiteral("Uwaga !!! Zgłoszenie nie posiada żadnego adres "
                                           "siedziby.\rAnulowanie spowoduje usunięcie całego "
                                           "dokumentu.\r\rCzy usunąć dokument ")
                    + kind_.name,
                2)
            != ui::MsgButton::Yes)
            return;
        try {
            RemoveDocument();
        } catch (const sys::Error&) {
            // The register shows what the table holds; nothing more to undo.
        }
    }
    DmPrcCancel();
    setModalResult(ui::ModalResult::Cancel);
}

// EditSubRow is supplied by ZBA and ZAA, each with its own row editor. It returns nothing, so the
// list is shown anew whether the row was saved or given up.
void ZusPayerListForm::DodajClick()
{
    EditSubRow(true);
    ShowSubRows();
}

// An empty list has no current row to edit, so the method returns before an editor is opened.
void ZusPayerListForm::EdycjaClick()
{
    if (!HasSubRows())
        return;
    EditSubRow(false);
    ShowSubRows();
}

// Deletes the row the list stands on when the user answers Yes. The pointer is tested before
// HasSubRows is asked, because it is used directly for the deletion. ShowSubRows runs after a
// successful and after a failed delete.
void ZusPayerListForm::UsunClick()
{
    db::Dataset* rows = subRows();
    if (!rows || !HasSubRows())
        return;
    if (AskConfirmation(kind_.deleteQuestion, 2) != ui::MsgButton::Yes)
        return;
    try {
        rows->deleteRecord();
    } catch (const sys::Error&) {
        // The list shows what the table holds after a failed delete.
    }
    ShowSubRows();
}

// The braces fill Kind by position: type, window caption, heading, title of the list page,
// columns, text for an empty list, delete question and short name. Most of these are plain
// strings, so two of them in the wrong order would still compile.
TfrmEditFZgloszenieZBA::TfrmEditFZgloszenieZBA(QWidget* owner)
    : ZusPayerListForm(owner,
        {TZusDocType::ZBA,
            QStringLiteral("Edycja danych o numerach bankowych płatnika skladek ZUS ZBA"),
            QStringLiteral("Deklaracja ZBA"), QStringLiteral("III - IV"),
            {{QStringLiteral("NumerRachunkuBankowego"),
                QStringLiteral("NUMER RACHUNKU BANKOWEGO")}},
            QStringLiteral(
                "Uwaga !!! Zgłoszenie musi posiadać przynajmniej jeden rachunek bankowy."),
            QStringLiteral("Czy usunąć wskazany rachunek bankowy ?"), QStringLiteral("ZBA")})
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZBA"));
}

// The editor lives only for this call and is created anew each time. With add it begins a new row,
// otherwise it opens the current one; its result is not passed on, as the callers refresh the list
// in any case.
void TfrmEditFZgloszenieZBA::EditSubRow(bool add)
{
    auto account = ui::makeForm<TfrmEditFRachBankowe>(this);
    if (add)
        account->ShowAdd();
    else
        account->ShowEdit();
}

// The eight list columns are those the address editor writes, though the list shows the street
// before the commune. They have the same names as the seat address columns of ZPA and ZFA, but
// here each address is a row of its own.
TfrmEditFZgloszenieZAA::TfrmEditFZgloszenieZAA(QWidget* owner)
    : ZusPayerListForm(owner,
        {TZusDocType::ZAA,
            QStringLiteral("Edycja danych o adresach prowadzenia dział, przez płatnika skladek "
                           "ZUS ZAA"),
            QStringLiteral("Deklaracja ZAA"), QStringLiteral("   III"),
            {{QStringLiteral("AdresSiedzibaKodPocztowy"), QStringLiteral("KOD POCZ.")},
                {QStringLiteral("AdresSiedzibaMiejscowosc"), QStringLiteral("MIEJSCOWOŚĆ")},
                {QStringLiteral("AdresSiedzibaUlica"), QStringLiteral("ULICA")},
                {QStringLiteral("AdresSiedzibaGmina"), QStringLiteral("GMINA")},
                {QStringLiteral("AdresSiedzibaNrDomu"), QStringLiteral("NR. DOMU")},
                {QStringLiteral("AdresSiedzibaNrLokalu"), QStringLiteral("NR. LOK.")},
                {QStringLiteral("AdresSiedzibaNrTele"), QStringLiteral("TELEFON")},
                {QStringLiteral("AdresSiedzibaNrFax"), QStringLiteral("FAX")}},
            QStringLiteral("Uwaga !!! Zgłoszenie musi posiadać przynajmniej jeden adres siedziby."),
            QStringLiteral("Czy usunąć wskazany adres siedziby ?"), QStringLiteral("ZAA")})
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZAA"));
}

// The local variable hides the helper function address of this file, which is not needed in this
// method.
void TfrmEditFZgloszenieZAA::EditSubRow(bool add)
{
    auto address = ui::makeForm<TfrmEditFAdresyPlatnika>(this);
    if (add)
        address->ShowAdd();
    else
        address->ShowEdit();
}

// ---- bank account ----

TfrmEditFRachBankowe::TfrmEditFRachBankowe(QWidget* owner)
    : ZusSubRowForm(owner, QString())
{
    setObjectName(QStringLiteral("frmEditFRachBankowe"));
    // Bound to dsSub, the row being edited, and not to the document's own record as in the forms
    // above.
    ZusPageBuilder b(addPage(QStringLiteral("   III")), dsSub);
    b.section(QStringLiteral("III Informacja o rachunkach bankowych płatnika składek "));
    // TypZmianaKorekta has a different meaning in this row than in the payer registrations: 1 is a
    // new account and 2 a closed one, not a change and a correction. The key filter of those forms
    // is not installed here.
    b.number(
        QStringLiteral("01. Nowy rachunek (1) / zamknięcie rachunku (2) :"), "TypZmianaKorekta");
    b.edit(QStringLiteral("02. Numer rachunku :"), "NumerRachunkuBankowego")
        ->setCharCase(ui::CharCase::Upper);
}

// The row code fixes what kind of sub row is begun, so it has to match the document that opens
// this editor: ZbaBankAccount for ZBA, ZaaBusinessAddress for ZAA.
ui::ModalResult TfrmEditFRachBankowe::ShowAdd()
{
    BeginAdd(ZusSubRowCode::ZbaBankAccount);
    return showModal();
}

ui::ModalResult TfrmEditFRachBankowe::ShowEdit()
{
    // Edits whichever row DataSetMatrix[0] stands on, so the list has to be on the wanted row
    // before the call. The pointer is dereferenced without a test; the list form calls this only
    // after HasSubRows has confirmed that there are rows.
    BeginEdit(*DataSetMatrix[0]);
    return showModal();
}

// The constructor passes an empty window caption to the base, so the wording for this dialog comes
// from here.
QString TfrmEditFRachBankowe::Heading() const
{
    return QStringLiteral("Informacja o dodatkowym rachunku bankowym");
}

// ---- business address ----

TfrmEditFAdresyPlatnika::TfrmEditFAdresyPlatnika(QWidget* owner)
    : ZusSubRowForm(owner, QStringLiteral("Adres prowadzenia działalnośći przez płatnika składek"))
{
    setObjectName(QStringLiteral("frmEditFAdresyPlatnika"));
    ZusPageBuilder b(addPage(QStringLiteral("   III")), dsSub);
    b.section(QStringLiteral("III Adres prowadzenia działalności przez płatnika składek"));
    // In this row 1 stands for a new address and 2 for the end of business at it, stored in the
    // same column that the account editor uses for new and closed accounts.
    b.number(QStringLiteral("01. Nowy adres (1) / zakończenie prowadzenia działalności pod "
                            "adresem (2) :"),
        "TypZmianaKorekta");
    // The captions carry their numbers in the text, starting at 02, because box 01 above is taken
    // by the kind of entry. The address helper would start again at 01 and would leave the letters
    // as typed.
    const std::pair<const char*, const char*> boxes[] = {
        {"02. Kod pocztowy :", "AdresSiedzibaKodPocztowy"},
        {"03. Miejscowość :", "AdresSiedzibaMiejscowosc"}, {"04. Gmina :", "AdresSiedzibaGmina"},
        {"05. Ulica :", "AdresSiedzibaUlica"}, {"06. Numer domu :", "AdresSiedzibaNrDomu"},
        {"07. Numer lokalu :", "AdresSiedzibaNrLokalu"},
        {"08. Numer telefonu :", "AdresSiedzibaNrTele"},
        {"09. Numer faksu :", "AdresSiedzibaNrFax"}};
    // Goes through the table in order, so the order of its entries is the order of the boxes on
    // the page. The captions are UTF-8 literals and have to be converted with fromUtf8.
    for (const auto& [caption, column] : boxes)
        b.edit(QString::fromUtf8(caption), column)->setCharCase(ui::CharCase::Upper);
}

// Differs from the account editor in the row code alone; with the wrong code the new row would be
// begun as another kind of sub row.
ui::ModalResult TfrmEditFAdresyPlatnika::ShowAdd()
{
    BeginAdd(ZusSubRowCode::ZaaBusinessAddress);
    return showModal();
}

ui::ModalResult TfrmEditFAdresyPlatnika::ShowEdit()
{
    // Takes the current row of the list, under the same conditions as the account editor: the slot
    // must be filled and the list must stand on the row to change.
    BeginEdit(*DataSetMatrix[0]);
    return showModal();
}

QString TfrmEditFAdresyPlatnika::Heading() const
{
    return QStringLiteral("Adres prowadzenia działalności gospodarczej");
}
