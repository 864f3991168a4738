/*
 * Fills one transfer order at a time from the program's current data and passes it to printing.
 * Each preparing method finds its record, writes payer, receiver and amount into the one shared
 * TPrzelew and calls Print on the component, which offers its prepared pages back through a
 * callback that decides who outputs them. Working period, department and employee come from
 * globals, so these must be set before a call. Receivers whose account number fails the check are
 * gathered along the way and listed on request. Tax transfers also look up the month's amount in a
 * stored declaration.
 */
#include "reports/transfers/repprzel.h"

#include "admin/payerdata.h"
#include "admin/qvfirm.h"
#include "common/checkdigits.h"
#include "common/firmoptions.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dtmsql.h"
#include "platform/db/querydataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

// From 2007 the months lie in consecutive positions, so the result is the month plus an offset
// that depends on the edition and the kind: March 2016 gives 3 + 155 = 158 for Pit4 and 3 + 199 =
// 202 for Pit8A. The month is not checked here and must be 1 to 12. Up to 2006 a declaration
// covers a single month, so the position is fixed and the month plays no part.
int TaxTransferField(TaxTransferKind kind, int year, int month)
{
    const bool pit4 = kind == TaxTransferKind::Pit4;
    if (year == 2003)
        return pit4 ? 69 : 51;
    if (year == 2005 || year == 2006)
        return 53;
    if (year == 2007)
        return month + (pit4 ? 164 : 198);
    if (year >= 2008 && year <= 2012)
        return month + (pit4 ? 166 : 198);
    if (year == 2013 || year == 2014)
        return month + (pit4 ? 156 : 188);
    if (year >= 2015 && year <= 2017)
        return month + (pit4 ? 155 : 199);
    if (year >= 2018)
        return month + (pit4 ? 155 : 343);
    // The year 2004 and the years before 2003 end here, so no amount is read from a position
    // nobody defined for them.
    throw sys::Error(
        QStringLiteral("Program nie potrafi znaleźć pola deklaracji dla roku %1 w celu "
                       "ustawienia kwoty przelewu.")
            .arg(year));
}

QString MissingTaxDeclarationText(TaxTransferKind kind, int year, int month)
{
    const bool pit4 = kind == TaxTransferKind::Pit4;
    // Splits the monthly declarations from the yearly ones and must agree with the lookup in
    // prepareTax: March 2006 gives "PIT-4 za miesiąc 3/2006", March 2016 gives "PIT-4R za rok
    // 2016".
    const bool yearly = year >= 2007;
    const QString form = pit4 ? (yearly ? QStringLiteral("PIT-4R") : QStringLiteral("PIT-4"))
                              : (yearly ? QStringLiteral("PIT-8AR") : QStringLiteral("PIT-8A"));
    // The captions of the register's and the printout's menu items.
    const QString item = pit4 ? (yearly ? QStringLiteral("PIT - 4R") : QStringLiteral("PIT - 4"))
                              : (yearly ? QStringLiteral("PIT - 8AR") : QStringLiteral("PIT - 8A"));
    const QString period = yearly ? QStringLiteral("za rok %1").arg(year)
                                  : QStringLiteral("za miesiąc %1/%2").arg(month).arg(year);
    // %3 stands twice in the text; the single .arg call with three strings fills both places.
    return QStringLiteral("Uwaga! Brak deklaracji %1 %2, z której przelew bierze kwotę podatku "
                          "miesiąca. Deklarację tworzy się w „Dokumenty” › „Deklaracje PIT” › "
                          "„%3” (przycisk „Dodaj”) albo w „Zestawienia” › „Firma” › „%3”.")
        .arg(form, period, item);
}

QString RecalculatedAmountDiffersText(int year, int month, sys::Currency saved, sys::Currency now)
{
    // Each .arg fills the lowest-numbered markers still left, so the calls must keep the order
    // year, month, saved, now.
    return QStringLiteral(
        "Uwaga! Zapisana deklaracja PIT-4R za rok %1 podaje do wpłaty za miesiąc %2 kwotę %3, a "
        "listy płac i rachunki dają dziś %4: deklarację zapisano przed ich zmianą. Przelew "
        "zostanie wydrukowany z kwotą deklaracji. Aby wydrukować nową kwotę, otwórz deklarację "
        "(„Dokumenty” › „Deklaracje PIT” › „PIT - 4R”, przycisk „Edycja”), przelicz ją "
        "(„Przelicz”) i zapisz.")
        .arg(year)
        .arg(month)
        .arg(sys::formatMoney(saved), sys::formatMoney(now));
}

// Meant for a number in its stored form: a second pass would widen the blanks around each dash
// again.
QString FormatNumerKonta(const QString& s)
{
    QString formatted = s;
    formatted.replace(QLatin1Char('-'), QStringLiteral(" - "));
    return formatted;
}

namespace {

// A field that the dataset lacks and a field that is null both count as no amount, so the sums can
// add the result without a test of their own.
sys::Currency money(const db::Dataset& ds, const char* field)
{
    const db::Field* f = ds.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asCurrency() : sys::Currency();
}

// Returns the global firm itself, not a copy, and throws when none is set, so the callers can read
// its fields directly.
const TQvFirm& currentFirm()
{
    if (!CurrentFirm)
        throw sys::Error(QStringLiteral("Brak danych bieżącej firmy."));
    return *CurrentFirm;
}

QString joined(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(QLatin1Char(' '));
}

} // namespace

// The three components are children of this object, which deletes them, so the raw pointers need
// no cleanup. They have to exist before FormCreate runs, because it writes the firm's options into
// PrintPrzel1. The identifier type and the monthly period set here stay as they are for tax
// transfers; prepareTax adds the date, the number and the form.
TfrmRepPrzelewy::TfrmRepPrzelewy(QObject* owner)
    : QObject(owner)
    , Przelew(new TPrzelew(this))
    , PrintPrzel1(new TPrintPrzel(this))
    , EditPrzel1(new TEditPrzel(this))
{
    Przelew->Podatkowe.TypIdent = tiNIP;
    Przelew->Podatkowe.TypOkresu = toMiesiac;
    Przelew->Podatkowe.Formularz = tfBrak;
    PrintPrzel1->SetDanePrzelewu(Przelew);
    PrintPrzel1->OnPrint
        = [this](report::Document& pages, bool& done) { PrintPrzel1Print(pages, done); };
    // Makes the component ask before it sends an order to a pre-printed form in the printer.
    PrintPrzel1->DirectPrintWarning = true;
    EditPrzel1->SetPrzelew(Przelew);
    EditPrzel1->OnPrint = [this](TEditPrzel&) { EditPrzel1Print(); };
    FormCreate();
}

// Defined here because the header only declares db::QueryDataset, while the unique_ptr needs the
// complete type to delete it.
TfrmRepPrzelewy::~TfrmRepPrzelewy() = default;

// The kind of browse window open decides the source: the lists of persons and of PIT declarations
// supply their own dataset, and anything else falls back to entry 11 of the matrix, which is
// fetched first. The source may still be null here; the preparing methods test it and throw.
void TfrmRepPrzelewy::FormCreate()
{
    if (BrowseKind == bkPerson || BrowseKind == bkPity_4_Browse || BrowseKind == bkPity_8a_Browse) {
        source_ = DmPrcGetBrowseSrc();
    } else {
        DmPrcGetDataSetMatrix();
        source_ = DataSetMatrix[11];
    }
    const FirmOptions& options = CurrentFirmOptions;
    // cbxPrzelewStandardowy matters only when pre-printed forms are chosen. These are the kinds
    // for ordinary transfers; prepareTax replaces the value with a tax kind.
    if (options.cbxPrzelewOrginal)
        PrintPrzel1->PrintKind = options.cbxPrzelewStandardowy ? pkStandardOrg : pkStandardOrgUpr;
    else
        PrintPrzel1->PrintKind = pkStandard;
    PrintPrzel1->LiczbaOdcinkow = options.rdbPrzelewCzteryOdc ? loCztery : loDwa;
    // "All" is tested first, so it wins if both date options are set.
    PrintPrzel1->PrintDate = options.rdbPrzelewData_All ? pdWszystkieOdcinki
        : options.rdbPrzelewData_Last                   ? pdOstatniOdcinek
                                                        : pdBrak;
    PrintPrzel1->MoveDown = options.PrzelewOffsetBottom();
    PrintPrzel1->MoveRight = options.PrzelewOffsetRight();
}

// Only opens the editor. Printing starts from the editor's own OnPrint, which leads to
// EditPrzel1Print.
int TfrmRepPrzelewy::EditPrzelew()
{
    return EditPrzel1->Execute();
}

void TfrmRepPrzelewy::FillZleceniodawca()
{
    const TQvFirm& firm = currentFirm();
    // Every order of the run names the firm as the payer: one warning for all.
    if (!payerChecked_) {
        // Set before the warning is given, so a failure inside it does not bring the same check
        // back with the next order.
        payerChecked_ = true;
        WarnMissingPayerData(firm, {.bankAccount = true});
    }
    // Filled by position, so the values must follow the member order of TRach: name, postal code,
    // town, street address, account. The other two Fill methods rely on the same order.
    Przelew->WCiezar = {firm.NazwaPelna, firm.KodPocztowy, firm.Miejscowosc,
        StreetAddress(firm.Ulica, firm.Dom, firm.Lokal), FormatNumerKonta(firm.BankRachunek)};
}

void TfrmRepPrzelewy::FillUrzadSkarbowy()
{
    const TQvFirm& firm = currentFirm();
    // Both kinds of tax transfer take the office's PIT account. The office has no flat number,
    // hence the empty last part of the address.
    Przelew->NaDobro = {firm.USNazwa, firm.USKodPocztowy, firm.USMiasto,
        StreetAddress(firm.USUlica, firm.USDom, {}), FormatNumerKonta(firm.USKonto_PIT)};
}

void TfrmRepPrzelewy::FillPracownik(db::Dataset& person)
{
    // A missing column reads as empty text instead of throwing, so an employee without an account
    // still gets an order and is picked up by checkReceiver.
    auto text = [&](const char* field) {
        const db::Field* f = person.findField(QLatin1String(field));
        return f ? f->asString() : QString();
    };
    Przelew->NaDobro = {joined({text("ImiePierwsze"), text("Nazwisko")}), text("KodPocztowy"),
        text("Miejscowosc"), StreetAddress(text("Ulica"), text("NumerDomu"), text("NumerLokalu")),
        FormatNumerKonta(text("BankRachunek"))};
}

// Judges the receiver now in Przelew, so it has to follow the Fill method that sets it. It only
// takes a note and does not stop the print.
void TfrmRepPrzelewy::checkReceiver()
{
    const TRach& receiver = Przelew->NaDobro;
    if (IsValidNrb(receiver.NumerKonta))
        return;
    // Cleaned first so that a number made of nothing but blanks and dashes is reported as missing,
    // not as a wrong number.
    const QString number = CleanNumerKonta(receiver.NumerKonta);
    const QString line = receiver.Nazwa + QStringLiteral(": ")
        + (number.isEmpty() ? QStringLiteral("brak numeru rachunku") : receiver.NumerKonta);
    // A receiver with several orders in the run is listed once, since the same name and number
    // give the same line.
    if (!badAccounts_.contains(line))
        badAccounts_ << line;
}

// The text speaks of orders already printed, so the call belongs after the last order of the run.
void TfrmRepPrzelewy::ShowBadAccounts()
{
    if (badAccounts_.isEmpty())
        return;
    TQvInfoWindow info;
    info.SetCaption(QStringLiteral("Przelewy"));
    info.SetIconType(itWarning);
    info.SetText(QStringLiteral("Przelewy wydrukowano, ale numery rachunków tych odbiorców są "
                                "niepoprawne lub ich brak. Proszę je sprawdzić przed wysłaniem."));
    info.SetInfo(badAccounts_);
    info.SetShowInfo(true);
    info.Execute();
}

// Moves the cursor of the dataset it is given and returns that same dataset, so the fields read
// next are those of the employee found. Throwing on a failed search keeps an order from being
// filled with whichever row happened to be current.
db::Dataset& TfrmRepPrzelewy::personById(db::Dataset& persons, int id)
{
    if (!persons.isActive())
        persons.open();
    if (!persons.locate(QStringLiteral("ID"), id))
        throw sys::Error(QStringLiteral("Nie znaleziono pracownika o identyfikatorze %1.").arg(id));
    return persons;
}

// Takes the employee from Key_Person, which the caller sets before each call. With no payroll row
// in the month the amount stays zero, and the order prints with its amount left empty.
void TfrmRepPrzelewy::PreparePrzelewPracownika(bool Podstawowa, bool Dodatkowa, bool Zasilkowa)
{
    if (!source_)
        throw sys::Error(QStringLiteral("Brak zbioru pracowników dla przelewów wynagrodzeń."));
    db::Dataset& person = personById(*source_, Key_Person);
    FillZleceniodawca();
    FillPracownik(person);
    checkReceiver();
    // The rows of the working period as the payroll list reads them, found by
    // employee through the index rather than by a walk of the month.
    if (!payroll_) {
        // Created at the first employee and used again for the following ones; only the text and
        // the parameters are set anew.
        payroll_ = std::make_unique<db::QueryDataset>(QStringLiteral("qryPrzelewyEtaty"));
        payroll_->setSession(dtmSQL->tblRepEtaty->session());
    }
    QStringList sql{
        QStringLiteral("SELECT PrzelewWyplaty, DodatPrzelew1, ZPrzelew FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Pracownik = :aPracownik AND Rok = :aRok AND Miesiac = :aMiesiac")};
    // Department 1 stands for no restriction. This test and the one that sets aDzial must stay
    // alike, or the query and its parameters no longer match.
    if (A_Dzial != 1)
        sql << QStringLiteral("AND Dzial = :aDzial");
    payroll_->close();
    payroll_->setSql(sql);
    payroll_->paramByName(QStringLiteral("aPracownik")).setAsInteger(Key_Person);
    payroll_->paramByName(QStringLiteral("aRok")).setAsInteger(A_Rok);
    payroll_->paramByName(QStringLiteral("aMiesiac")).setAsInteger(A_Miesiac);
    if (A_Dzial != 1)
        payroll_->paramByName(QStringLiteral("aDzial")).setAsInteger(A_Dzial);
    payroll_->open();
    // Every row of the month counts: a second row (a correction) adds to the first.
    sys::Currency amount;
    // With the basic and additional lists chosen, rows of 2000 + 300 and 150 + 0 give one order
    // for 2450.
    for (payroll_->first(); !payroll_->eof(); payroll_->next()) {
        if (Podstawowa)
            amount += money(*payroll_, "PrzelewWyplaty");
        if (Dodatkowa)
            amount += money(*payroll_, "DodatPrzelew1");
        if (Zasilkowa)
            amount += money(*payroll_, "ZPrzelew");
    }
    payroll_->close();
    Przelew->Pozostale.Kwota = amount;
    PrintPrzel1->Print();
}

// The bill is the current row of the source dataset, so the caller places the cursor. The employee
// is searched for in a separate dataset, which leaves the bill's row in place for the amount read
// at the end.
void TfrmRepPrzelewy::PreparePrzelewRachunku()
{
    if (!source_)
        throw sys::Error(QStringLiteral("Brak zbioru rachunków dla przelewów wypłat."));
    DmPrcGetDataSetMatrix();
    db::Dataset* persons = DataSetMatrix[3];
    if (!persons)
        throw sys::Error(QStringLiteral("Brak zbioru pracowników dla przelewów wypłat."));
    // Overwrites the global employee key with the bill's employee.
    Key_Person = source_->fieldByName(QStringLiteral("Pracownik")).asInteger();
    db::Dataset& person = personById(*persons, Key_Person);
    FillZleceniodawca();
    FillPracownik(person);
    checkReceiver();
    Przelew->Pozostale.Kwota = money(*source_, "Przelew");
    PrintPrzel1->Print();
}

void TfrmRepPrzelewy::PreparePrzelewPIT4(const Pit4RRecalculation& recalculated)
{
    prepareTax(TaxTransferKind::Pit4, recalculated);
}

void TfrmRepPrzelewy::PreparePrzelewPIT8A()
{
    prepareTax(TaxTransferKind::Pit8A, {});
}

// Finds the declaration, fills the order and reads the month's amount from the declaration's value
// rows. Without a declaration it warns and prints nothing; with a declaration but no usable value
// the order still prints, without an amount.
void TfrmRepPrzelewy::prepareTax(TaxTransferKind kind, const Pit4RRecalculation& recalculated)
{
    const bool pit4 = kind == TaxTransferKind::Pit4;
    PrintPrzel1->PrintKind = CurrentFirmOptions.cbxPrzelewOrginal ? pkPodatkowyOrg : pkPodatkowy;
    if (!source_)
        throw sys::Error(QStringLiteral("Brak zbioru deklaracji dla przelewu podatku."));
    if (!source_->isActive())
        source_->open();
    // The enum's numbers are the values stored in the Typ column, so they must not be renumbered.
    const int typ = int(kind);
    // From 2007 one declaration serves the whole year, so the month is part of the key only before
    // that.
    const bool found = A_Rok >= 2007
        ? source_->locate(QStringLiteral("Rok;Typ"), QVariantList{A_Rok, typ})
        : source_->locate(QStringLiteral("Miesiac;Rok;Typ"), QVariantList{A_Miesiac, A_Rok, typ});
    TPodatkowe& tax = Przelew->Podatkowe;
    // With the monthly period type only year and month show: March 2016 prints as "16M03".
    tax.Okres = QDate(A_Rok, A_Miesiac, 1);
    tax.NrIdent = currentFirm().NIP;
    tax.Formularz = A_Rok < 2007 ? (pit4 ? tfPIT4 : tfPIT8A) : (pit4 ? tfPIT4R : tfPIT8AR);
    // Read while the source still stands on the declaration just found; the 0 is not used, as that
    // case returns below.
    const qint64 declaration = found ? source_->fieldByName(QStringLiteral("ID")).asInteger() : 0;
    DmPrcGetDataSetMatrix();
    db::Dataset* values = DataSetMatrix[0];
    if (values) {
        // Closed and opened again so that values saved since the last opening are seen.
        values->close();
        values->open();
    }
    FillZleceniodawca();
    FillUrzadSkarbowy();
    // Throws for a year without a known position, and does so before the missing declaration is
    // reported.
    const int field = TaxTransferField(kind, A_Rok, A_Miesiac);
    if (!found) {
        // Clears the amount, so the shared order does not keep one from an earlier transfer.
        Przelew->Pozostale.Kwota = sys::Currency();
        ShowWarning(MissingTaxDeclarationText(kind, A_Rok, A_Miesiac));
        return;
    }
    checkReceiver();
    // A value that is missing, empty or no number leaves the order without an amount.
    sys::Currency amount;
    if (values
        && values->locate(QStringLiteral("ID_Parent;ID_Pola"), QVariantList{declaration, field})) {
        const QString text = values->fieldByName(QStringLiteral("Wartosc")).asString().trimmed();
        try {
            if (!text.isEmpty())
                amount = sys::parseCurrency(text);
        } catch (const sys::FormatError&) {
            // Not a number: counted as no value, as the rule for a missing row says.
        } catch (const sys::OverflowError&) {
            // Beyond any amount: no value either.
        }
    }
    Przelew->Pozostale.Kwota = amount;
    // An empty function means no comparison. The saved amount is what prints, whatever the
    // comparison shows.
    if (pit4 && recalculated)
        warnWhenRecalculatedAmountDiffers(recalculated, declaration, field, amount);
    PrintPrzel1->Print();
}

void TfrmRepPrzelewy::warnWhenRecalculatedAmountDiffers(
    const Pit4RRecalculation& recalculated, qint64 declaration, int field, sys::Currency saved)
{
    std::optional<sys::Currency> now;
    // Reads Ver from the source row, which prepareTax left on the declaration. Only PlainError is
    // absorbed; another exception passes through prepareTax and ends the transfer before it
    // prints.
    try {
        now = recalculated(A_Rok, source_->fieldByName(QStringLiteral("Ver")).asInteger(),
            int(declaration), field);
    } catch (const PlainError&) {
        // The year's values, a bill's contract or the form's field list are
        // missing: the declaration cannot be calculated again, which its
        // editor says when it is; the order prints what was saved.
        return;
    }
    if (!now || *now == saved)
        return;
    ShowWarning(RecalculatedAmountDiffersText(A_Rok, A_Miesiac, saved, *now));
}

// Called from within Print with the finished pages. Done is true for the two plain kinds, which
// keeps the component from opening its own preview; with a pre-printed kind the component carries
// on to the question and the printer.
void TfrmRepPrzelewy::PrintPrzel1Print(report::Document& qrData, bool& Done)
{
    if (frmWydruku)
        frmWydruku->AddPages(qrData);
    Done = PrintPrzel1->PrintKind == pkStandard || PrintPrzel1->PrintKind == pkPodatkowy;
}

// Orders typed in the editor do not pass through checkReceiver, so their accounts do not appear
// among the bad ones.
void TfrmRepPrzelewy::EditPrzel1Print()
{
    PrintPrzel1->Print();
}
