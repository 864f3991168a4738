/*
 * Builds and runs the editors of the monthly ZUS name reports and of the persons listed in them.
 * kindOf turns a document type into captions, picker mode and row code, so the concrete classes
 * differ mainly in that type and in their person pages. A new report is posted before its dialog
 * opens, so person rows can be added to it at once. Persons are added through the picker, which
 * gets a filler object, and corrected on the row the report's list stands on. Save, and Cancel on
 * an existing report, ask to delete a report that has no persons.
 */
#include "zus/edraport.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/sys/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "zus/edzglub.h"

#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The fixed texts and codes of one report kind. The pointers refer to string literals, so copies
// of the struct stay valid for the whole run. The captions and headings hold Polish letters in
// UTF-8 and have to be read with fromUtf8.
struct ReportKind {
    const char* code;
    const char* caption;
    const char* heading; // nullptr: the form shows the person, not a title
    const char* personCaption;
    TFindPersonMode mode;
    ZusSubRowCode personCode;
};

// The one table behind both the report forms and the person forms. It returns a fresh struct by
// value, so callers can ask for a single member wherever they need it, even in a constructor's
// initialiser list before type_ is set.
ReportKind kindOf(TZusDocType type)
{
    switch (type) {
    case TZusDocType::RCA:
        return {"RCA", "Edycja danych Raportu  ZUS RCA",
            "RAPORT PŁATNIKA SKŁADEK UPRAWNIONEGO DO WYPŁATY ŚWIADCZENIA Z UBEZP. CHOROB.",
            "Edycja danych dotyczących osoby ubezpieczonej  .... ZUS RCA", fpmRCA,
            ZusSubRowCode::RcaPerson};
    case TZusDocType::RNA:
        return {"RNA", "Edycja danych Raportu  ZUS RNA",
            "RAPORT PŁATNIKA SKŁ. NIE UPRAWNIONEGO DO WYPŁATY ŚWIADCZENIA Z UBEZP. CHOROB.",
            "Edycja danych dotyczących osoby ubezpieczonej  .... ZUS RNA", fpmRNA,
            ZusSubRowCode::RnaPerson};
    case TZusDocType::RZA:
        return {"RZA", "Edycja danych Raportu  ZUS RZA",
            "RAPORT IMIENNY O NALEŻNYCH SKŁADKACH NA UBEZPIECZENIE ZDROWOTNE",
            "Edycja danych dotyczących osoby ubezpieczonej  .... ZUS RZA", fpmRZA,
            ZusSubRowCode::RzaPerson};
    // RSA doubles as the fallback: a type other than RCA, RNA and RZA gets its texts, mode and row
    // code without an error, so a type that does not belong here shows up as an RSA editor.
    default:
        return {"RSA", "Edycja danych Raportu  ZUS RSA",
            "RAPORT IMIENNY O WYPŁACONYCH ŚWIADCZENIACH I PRZERWACH W OPŁACANIU SKŁADEK",
            "Edycja danych dotyczących osoby ubezpieczonej  .... ZUS RSA", fpmRSA,
            ZusSubRowCode::RsaPerson};
    }
}

// True while a record has been begun and not yet posted, be it a changed or a new one. The cancel
// paths ask this before they look at isModified or call cancel.
bool editing(db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}

// IIIA, the person's identification.
void identification(ZusPageBuilder& b)
{
    b.section(QStringLiteral("III A. Dane identyfikacyjne osoby ubezpieczonej"));
    b.edit(QStringLiteral("01. Nazwisko :"), "Nazwisko");
    b.edit(QStringLiteral("02. Imię :"), "ImiePierwsze");
    b.edit(QStringLiteral("03. Typ identyfikatora :"), "TypIdentyfikatora");
    b.edit(QStringLiteral("04. Identyfikator :"), "Identyfikator");
}

// The pages III A-B and III C of the RCA and RNA persons.
void contributionPages(ZusSubRowForm& form)
{
    {
        // The first builder lives in a block of its own, which frees its name for the second page.
        // Boxes are tied to columns by name, and showPerson reads several of the same columns, so
        // a renamed column has to be changed in both places.
        ZusPageBuilder b(form.addPage(QStringLiteral("III A-B")), form.dsSub);
        identification(b);
        b.section(QStringLiteral("III B. Zestawienie należnych składek"));
        b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodTytuluUbezpiecz");
        b.check(QStringLiteral("02. Przekroczenie rocznej podstawy"), "CzyPrzekroczWymiar");
        b.number(QStringLiteral("03. Wymiar czasu pracy - licznik :"), "WymiarLicznik");
        b.number(QStringLiteral("    mianownik :"), "WymiarMianownik");
        b.number(QStringLiteral("04. Podstawa emerytalna i rentowa :"), "PodstawaEmerRent");
        b.number(QStringLiteral("05. Podstawa chorobowa i wypadkowa :"), "PodstawaChorobWyp");
        b.number(QStringLiteral("06. Podstawa zdrowotna :"), "PodstawaZdrowot");
        b.number(QStringLiteral("07. Emerytalna (ubezpieczony) :"), "SkladUbEmer");
        b.number(QStringLiteral("08. Rentowa (ubezpieczony) :"), "SkladUbRent");
        b.number(QStringLiteral("09. Chorobowa :"), "SkladUbChorb");
        b.number(QStringLiteral("10. Zdrowotna :"), "SkladUbZdrow");
        b.number(QStringLiteral("11. Emerytalna (płatnik) :"), "SkladPlEmer");
        b.number(QStringLiteral("12. Rentowa (płatnik) :"), "SkladPlRent");
        b.number(QStringLiteral("13. Wypadkowa :"), "SkladPlWypad");
        b.number(QStringLiteral("    Kwota obniżenia :"), "KwotaObnizenia");
        b.number(QStringLiteral("    Łączna kwota składek :"), "LacznaKwotaSkladUb");
    }
    ZusPageBuilder b(form.addPage(QStringLiteral("  III C")), form.dsSub);
    b.section(QStringLiteral("III C. Zestawienie wypłaconych świadczeń"));
    b.number(QStringLiteral("01. Liczba osób (rodzinny) :"), "LiczbaOsRodz");
    b.number(QStringLiteral("02. Zasiłek rodzinny :"), "KwotaZRodz");
    b.number(QStringLiteral("03. Zasiłek wychowawczy :"), "KwotaZWych");
    b.number(QStringLiteral("04. Liczba osób (pielęgnacyjny) :"), "LiczbaOsPiele");
    b.number(QStringLiteral("05. Zasiłek pielęgnacyjny :"), "KwotaZPieleg");
    b.number(QStringLiteral("06. Kwota łączna :"), "KwotaZasilkow");
}

} // namespace

// ---- reports ----

ZusReportForm::ZusReportForm(QWidget* owner, TZusDocType type)
    : ZusDocumentForm(owner, QString::fromUtf8(kindOf(type).caption), SubRows::EditSlot)
    , type_(type)
{
    {
        // Payer data and the report's identifier share one record, bound through dsEdit. The
        // persons are not part of it; they are sub rows with a page of their own.
        ZusPageBuilder b(addPage(QStringLiteral("   II")), dsEdit);
        b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
        b.edit(QStringLiteral("01. NIP :"), "NIP");
        b.edit(QStringLiteral("02. REGON :"), "REGON");
        b.edit(QStringLiteral("03. PESEL :"), "PESEL");
        b.number(QStringLiteral("04. Rodzaj dokumentu :"), "TypDokumentu");
        b.edit(QStringLiteral("05. Seria i numer dokumentu :"), "SeriaDokumentu");
        b.edit(QStringLiteral("06. Nazwa skrócona :"), "NazwaSkrocona");
        b.edit(QStringLiteral("07. Nazwisko :"), "Nazwisko");
        b.edit(QStringLiteral("08. Imię :"), "ImiePierwsze");
        b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodz");
        b.section(QStringLiteral("Identyfikator raportu"));
        b.edit(QStringLiteral("01. Identyfikator raportu  (numer/mm/rrrr) :"), "RaportIdent");
        b.edit(QStringLiteral("02. Numer arkusza :"), "RaportNr");
    }
    // This page is laid out by hand, since it holds a summary label and a grid instead of caption
    // and box pairs. The label has to exist before the dataChanged connection further down,
    // because showPerson writes to it.
    tbsOsoby = addPage(QStringLiteral("   III"));
    auto* v = new QVBoxLayout(tbsOsoby);
    v->addWidget(new QLabel(QStringLiteral("III Dane dotyczące osób ubezpieczonych :"), tbsOsoby));
    pnlOsoba = ui::named(new QLabel(tbsOsoby), "pnlOsoba");
    v->addWidget(pnlOsoba);
    addSubRowList(tbsOsoby,
        {{QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO")},
            {QStringLiteral("ImiePierwsze"), QStringLiteral("IMIĘ")}},
        true, false);
    Dodaj1->setText(QStringLiteral("Dodanie"));
    Edycja1->setText(QStringLiteral("Edycja"));
    Usun1->setText(QStringLiteral("Usuń"));
    // Qt emits customContextMenuRequested only under this policy. popup expects a screen position,
    // so the signal's point is mapped to global coordinates first.
    grdSub->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connectGuarded(grdSub, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { ppmSub->popup(grdSub->mapToGlobal(at)); });
    {
        ZusPageBuilder b(addPage(QStringLiteral("   IV")), dsEdit);
        b.section(QStringLiteral("IV. Oświadczenie płatnika"));
        b.date(QStringLiteral("01. Data wypełnienia :"), "DataWypelnienia");
    }
    // Keeps the summary in step with the sub rows. The changed field is ignored and the whole text
    // is built again, because it mixes values of several columns.
    ui::connectGuarded(
        dsSub, &db::DataSource::dataChanged, this, [this](db::Field*) { showPerson(); });
    resize(640, 560);
}

QString ZusReportForm::code() const
{
    return QString::fromLatin1(kindOf(type_).code);
}

QString ZusReportForm::Heading() const
{
    return QString::fromUtf8(kindOf(type_).heading);
}

// Finds the box by its component name, not through a stored pointer, so a renamed box is noticed
// only at run time, when the focus no longer lands on it.
QWidget* ZusReportForm::FirstFocus() const
{
    return findComponent<QWidget>(QStringLiteral("dbeRaportIdent"));
}

// Describes the current person of the sub rows in the label above the grid. A missing, closed or
// empty dataset clears the label, so that no person removed from the list stays on display.
void ZusReportForm::showPerson()
{
    db::Dataset* rows = subRows();
    if (!rows || !rows->isActive() || rows->isEmpty()) {
        pnlOsoba->clear();
        return;
    }
    const auto value = [rows](const char* column) {
        return rows->fieldByName(QLatin1String(column)).asString();
    };
    // Both values go into one arg call, which fills the markers in a single pass. Chained calls
    // would search the text again, and a name that happened to contain a marker such as %2 would
    // be replaced as well.
    QString text
        = QStringLiteral("OSOBY UBEZPIECZONE: %1 %2").arg(value("ImiePierwsze"), value("Nazwisko"));
    // RCA and RNA add three lines with bases, benefits and insurance code, RSA adds one line with
    // the benefit and its period, and RZA passes both tests by and shows the name alone.
    if (type_ == TZusDocType::RCA || type_ == TZusDocType::RNA)
        // "Kwota łączna" is the benefits' total, not the contributions': the
        // groups are named so that it is not read as the row's sum.
        text += QStringLiteral("\nPodstawy – Emer. i Rent. : %1   Chor. i Wypad. : %2   "
                               "Zdrowot. : %3\nŚwiadczenia – Kwota łączna : %4\n"
                               "Kod tyt. : %5   Wymiar : %6 / %7")
                    .arg(value("PodstawaEmerRent"), value("PodstawaChorobWyp"),
                        value("PodstawaZdrowot"), value("KwotaZasilkow"),
                        value("KodTytuluUbezpiecz"), value("WymiarLicznik"),
                        value("WymiarMianownik"));
    else if (type_ == TZusDocType::RSA)
        text += QStringLiteral("\nKod tyt. : %1   Data od : %2   Data do : %3   Kod św. : %4   "
                               "Kwota : %5")
                    .arg(value("KodTytuluUbezpiecz"), value("OkresSwiadzczOd"),
                        value("OkresSwiadzczDo"), value("KodSwiadczenia"),
                        value("KwotaSwiadczenia"));
    pnlOsoba->setText(text);
}

// The order matters: identifier, sheet number and date are set while the new record is still being
// edited, PostAndReopen then stores it, and the dialog opens last. From then on the report exists
// in the table, which is why Cancel has to remove it while Adding is set.
ui::ModalResult ZusReportForm::ShowAdd()
{
    Adding = true;
    BeginPlain(type_);
    db::Dataset& d = doc();
    // Joins the number 01, the month padded to two digits and the year padded to four: month 3 of
    // 2004 gives 01032004. Without the padding the parts would have no fixed positions.
    d.fieldByName(QStringLiteral("RaportIdent"))
        .setValue(QStringLiteral("01%1%2")
                      .arg(A_Miesiac, 2, 10, QLatin1Char('0'))
                      .arg(A_Rok, 4, 10, QLatin1Char('0')));
    d.fieldByName(QStringLiteral("RaportNr")).setValue(QStringLiteral("0001"));
    d.fieldByName(QStringLiteral("DataWypelnienia")).setValue(sys::now());
    PostAndReopen();
    // Set before showModal, because the person editor and its picker are opened from inside that
    // call.
    FindPersonMode = kindOf(type_).mode;
    return showModal();
}

// Clears Adding so that Cancel treats the report as a stored one: it is kept when it has persons,
// and the user is asked before an empty one is deleted.
ui::ModalResult ZusReportForm::ShowEdit()
{
    Adding = false;
    BeginEdit();
    FindPersonMode = kindOf(type_).mode;
    return showModal();
}

// The single arg call fills each %1 in the text with the same code, so the report is named in the
// statement and again in the question. Every answer but Yes counts as a refusal.
bool ZusReportForm::askDeleteEmpty()
{
    const QString c = code();
    return AskConfirmation(QStringLiteral("Raport nie zawiera, danych rozliczeniowych dla osób.\r"
                                          "Pusty raport %1 nie może istnieć.\r\rCzy usunąć "
                                          "raport %1 ?")
                               .arg(c),
               2)
        == ui::MsgButton::Yes;
}

// Returns true when the dialog may close: there are person rows, or the user agreed and the empty
// report has been removed. False means that the user refused the deletion; Save then leaves the
// dialog open, so that persons can still be added.
bool ZusReportForm::CheckPersons()
{
    if (HasSubRows())
        return true;
    if (!askDeleteEmpty())
        return false;
    RemoveDocument();
    return true;
}

// Posts first and looks for persons afterwards, so the edits are stored even if the dialog then
// stays open. The result is OK also when CheckPersons has just deleted the empty report.
void ZusReportForm::Save()
{
    PostDocument();
    if (CheckPersons())
        setModalResult(ui::ModalResult::OK);
}

// Asks for confirmation only when the record is being edited and has changes. Then there are three
// ways out: a report begun in this dialog is removed, a stored one with persons loses its pending
// edits, and a stored one without persons is removed after a question. Refusing either question
// keeps the dialog open.
void ZusReportForm::Cancel()
{
    db::Dataset& d = doc();
    if (editing(d) && d.isModified() && !ConfirmCancel())
        return;
    if (Adding) {
        // The persons the picker added go with the report.
        RemoveDocument();
    } else if (HasSubRows()) {
        DmPrcCancel();
    } else {
        if (!askDeleteEmpty())
            return;
        RemoveDocument();
    }
    setModalResult(ui::ModalResult::Cancel);
}

void ZusReportForm::DodajClick()
{
    // The report's row exists since ShowAdd; its pending edits stay pending, so
    // that "&Anuluj" still restores the stored values.
    {
        // The inner block ends the life of the person form before the list is shown again. The
        // outcome of ShowAdd is not used, as list and summary are refreshed either way.
        ui::FormPtr<ZusReportPersonForm> person;
        switch (type_) {
        case TZusDocType::RCA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRCA>(this));
            break;
        case TZusDocType::RNA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRNA>(this));
            break;
        case TZusDocType::RZA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRZA>(this));
            break;
        // Mirrors the fallback in kindOf, so that an unlisted type gets the RSA person form along
        // with the RSA texts. The same switch stands in EdycjaClick and has to be kept in step
        // with this one.
        default:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRSA>(this));
            break;
        }
        person->ShowAdd();
    }
    ShowSubRows();
    showPerson();
}

// Opens the same person class as DodajClick, but on the row the list stands on. Without persons
// there is no such row, so the method returns before a form is created.
void ZusReportForm::EdycjaClick()
{
    if (!HasSubRows())
        return;
    {
        ui::FormPtr<ZusReportPersonForm> person;
        switch (type_) {
        case TZusDocType::RCA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRCA>(this));
            break;
        case TZusDocType::RNA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRNA>(this));
            break;
        case TZusDocType::RZA:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRZA>(this));
            break;
        default:
            person.reset(ui::createForm<TfrmEditFOsobaUbespieczRSA>(this));
            break;
        }
        person->ShowEdit();
    }
    RefreshButtons();
    // After an RSA correction the list goes back to its first row; for the other reports the
    // position is left alone here. The summary is drawn last, so it describes the row the list
    // ends on.
    if (type_ == TZusDocType::RSA)
        subRows()->first();
    showPerson();
}

// The shared base builds all pages from the type passed here, and the object name is all that is
// added. The RNA, RZA and RSA report classes work the same way.
TfrmEditFRaportRCA::TfrmEditFRaportRCA(QWidget* owner)
    : ZusReportForm(owner, TZusDocType::RCA)
{
    setObjectName(QStringLiteral("frmEditFRaportRCA"));
}

TfrmEditFRaportRNA::TfrmEditFRaportRNA(QWidget* owner)
    : ZusReportForm(owner, TZusDocType::RNA)
{
    setObjectName(QStringLiteral("frmEditFRaportRNA"));
}

TfrmEditFRaportRZA::TfrmEditFRaportRZA(QWidget* owner)
    : ZusReportForm(owner, TZusDocType::RZA)
{
    setObjectName(QStringLiteral("frmEditFRaportRZA"));
}

TfrmEditFRaportRSA::TfrmEditFRaportRSA(QWidget* owner)
    : ZusReportForm(owner, TZusDocType::RSA)
{
    setObjectName(QStringLiteral("frmEditFRaportRSA"));
}

// ---- persons ----

ZusReportPersonForm::ZusReportPersonForm(QWidget* owner, TZusDocType report)
    : ZusSubRowForm(owner, QString::fromUtf8(kindOf(report).personCaption))
    , report_(report)
{
    // Runs before any page of the person form exists, since the pages are added by the derived
    // constructors, which run after this one.
    addNavigation();
}

// Adds persons without showing this form: the picker runs in its place and its confirmation is
// handed back. RSA alone begins a row here before the picker opens, so the way out has to deal
// with a row that may still be open.
bool ZusReportPersonForm::ShowAdd()
{
    const ReportKind kind = kindOf(report_);
    db::Dataset& rows = row();
    if (report_ == TZusDocType::RSA)
        BeginAdd(kind.personCode);
    pnlInformacji->clear();
    FindPersonMode = kind.mode;
    bool confirmed = false;
    {
        const ui::FormPtr<TfrmFindPerson> picker = ui::makeForm<TfrmFindPerson>(this);
        // frmFindPerson points at this picker only while the block lasts. Being declared after the
        // picker, the rollback object is destroyed first, so the old pointer is back before the
        // picker is deleted.
        const QScopedValueRollback<TfrmFindPerson*> current(frmFindPerson, picker.get());
        // The picker gets the address of a member of this form, which therefore outlives it.
        picker->ZusTarget = &filler_;
        // RCA and RNA start on tsEtaty, RZA on tsZlecenia and RSA on tsNieobecnosci. Grid and page
        // are switched together, so that the rows marked below belong to the page the user sees
        // first.
        ui::DbGrid* main = picker->rdbgEtaty;
        QWidget* page = picker->tsEtaty;
        if (report_ == TZusDocType::RZA) {
            main = picker->rdbgZlecenia;
            page = picker->tsZlecenia;
        } else if (report_ == TZusDocType::RSA) {
            main = picker->rdbgNieObecnosci;
            page = picker->tsNieobecnosci;
        }
        picker->pgcFindPerson->setCurrentWidget(page);
        main->markAll();
        confirmed = picker->showModal() == ui::ModalResult::OK;
    }
    // The state is tested because there may be nothing to undo: a row that was never begun, or has
    // been posted, must not be cancelled.
    if (!confirmed && editing(rows))
        rows.cancel();
    return confirmed;
}

QWidget* ZusReportPersonForm::FirstFocus() const
{
    return findComponent<QWidget>(QStringLiteral("dbeNazwisko"));
}

ui::ModalResult ZusReportPersonForm::ShowEdit()
{
    // The list the report shows is this very dataset: its current row is
    // the person to edit.
    BeginEdit(row());
    return showModal();
}

TfrmEditFOsobaUbespieczRCA::TfrmEditFOsobaUbespieczRCA(QWidget* owner)
    : ZusReportPersonForm(owner, TZusDocType::RCA)
{
    setObjectName(QStringLiteral("frmEditFOsobaUbespieczRCA"));
    // RCA persons need just the two shared pages; RNA starts from the same two and adds a third.
    contributionPages(*this);
}

TfrmEditFOsobaUbespieczRNA::TfrmEditFOsobaUbespieczRNA(QWidget* owner)
    : ZusReportPersonForm(owner, TZusDocType::RNA)
{
    setObjectName(QStringLiteral("frmEditFOsobaUbespieczRNA"));
    contributionPages(*this);
    // Ten component groups do not fit a page: they scroll.
    QWidget* page = addPage(QStringLiteral("  III D"));
    // With widgetResizable set, the inner widget follows the size of the scroll area but keeps its
    // minimum, so the boxes use the full width and scroll bars appear when the groups do not fit.
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    scroll->setWidget(inner);
    (new QVBoxLayout(page))->addWidget(scroll);
    ZusPageBuilder b(inner, dsSub);
    b.section(QStringLiteral("III D. Zestawienie składników wynagrodzenia"));
    b.number(QStringLiteral("01. Liczba dni przepracowanych :"), "IloscDniPrzepracowanych");
    b.number(QStringLiteral("02. Liczba dni pracy :"), "IloscDniPracy");
    // Each caption starts with its two-digit code, which text.left(2) takes as the item's value:
    // the caption for the monthly bonus gives 21. The ampersands mark shortcut letters and have to
    // stay behind these two characters.
    const char* const codes[] = {"11 - &Płaca zasadnicza",
        "12 - &Wynagrodzenie za pracę w godzinach nadliczbowych wraz z dopłatami",
        "21 - P&remia miesięczna", "22 - Pr&emia kwartalna",
        "30 - &Składniki wynagrodzenia przysługujące za okresy roczne",
        "32 - S&kładniki wynagrodzenia wypłacone jednorazowo",
        "50 - I&nne składniki wynagrodzenia"};
    // Ten groups of four boxes follow the two boxes above: group 1 takes 03 to 06, group 2 takes
    // 07 to 10 and group 10 takes 39 to 42, which leaves 43 for the sum. Column names count from 1
    // and the KodSkladnika array from 0; its ten slots tie it to the limit of this loop.
    for (int n = 1; n <= 10; ++n) {
        // The built column names are kept in variables, so that the pointers from constData are
        // valid during the builder calls below.
        const QByteArray code = "KodSkladnikaWyn_" + QByteArray::number(n);
        const QByteArray from = "DataOd_" + QByteArray::number(n);
        const QByteArray to = "DataDo_" + QByteArray::number(n);
        const QByteArray amount = "KwotaWynagrodz_" + QByteArray::number(n);
        const int box = 3 + (n - 1) * 4;
        ZusCodePicker* picker
            = b.picker(QStringLiteral("%1. Kod składnika :").arg(box, 2, 10, QLatin1Char('0')),
                code.constData());
        for (const char* caption : codes) {
            const QString text = QString::fromUtf8(caption);
            picker->addItem(text, text.left(2));
        }
        KodSkladnika[size_t(n - 1)] = picker;
        b.date(QStringLiteral("%1. Okres od :").arg(box + 1, 2, 10, QLatin1Char('0')),
            from.constData());
        b.date(
            QStringLiteral("%1. Okres do :").arg(box + 2, 2, 10, QLatin1Char('0')), to.constData());
        b.number(QStringLiteral("%1. Kwota :").arg(box + 3, 2, 10, QLatin1Char('0')),
            amount.constData());
    }
    b.number(QStringLiteral("43. Suma składek :"), "KwotaWynagrodz_Suma");
    resize(640, 700);
}

TfrmEditFOsobaUbespieczRZA::TfrmEditFOsobaUbespieczRZA(QWidget* owner)
    : ZusReportPersonForm(owner, TZusDocType::RZA)
{
    setObjectName(QStringLiteral("frmEditFOsobaUbespieczRZA"));
    ZusPageBuilder b(addPage(QStringLiteral("III A-B")), dsSub);
    identification(b);
    b.section(QStringLiteral("III B. Należne składki na ubezpieczenie zdrowotne"));
    b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodTytuluUbezpiecz");
    // Base and contribution use the same columns as boxes 06 and 10 of the RCA and RNA page, so
    // the health figures have the same place in the row for all three reports.
    b.number(QStringLiteral("02. Podstawa wymiaru składki :"), "PodstawaZdrowot");
    b.number(QStringLiteral("03. Kwota składki :"), "SkladUbZdrow");
}

TfrmEditFOsobaUbespieczRSA::TfrmEditFOsobaUbespieczRSA(QWidget* owner)
    : ZusReportPersonForm(owner, TZusDocType::RSA)
{
    setObjectName(QStringLiteral("frmEditFOsobaUbespieczRSA"));
    ZusPageBuilder b(addPage(QStringLiteral("III A-B")), dsSub);
    identification(b);
    b.section(QStringLiteral("III B. Zestawienie wypłaconych świadczeń i przerw"));
    b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodTytuluUbezpiecz");
    b.edit(QStringLiteral("02. Kod świadczenia / przerwy :"), "KodSwiadczenia");
    // The spelling of the period columns has to be kept as it is, because they are looked up by
    // name here and again in showPerson.
    b.date(QStringLiteral("03 Od (dd/mm) :"), "OkresSwiadzczOd");
    b.date(QStringLiteral("04. Do :"), "OkresSwiadzczDo");
    b.number(QStringLiteral("05. Liczba dni :"), "LiczbaDniZasilk");
    b.edit(QStringLiteral("06. Kod choroby :"), "KodChorobt");
    b.number(QStringLiteral("07. Kwota :"), "KwotaSwiadczenia");
}
