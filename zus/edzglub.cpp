/*
 * Builds and runs the modal editors for registrations of insured persons: ZUA, ZZA and ZWUA for a
 * single person, ZCZA and ZCNA for a person with family members. The constructors lay out their
 * pages through ZusPageBuilder, which binds each control to a column of a data source, so values
 * pass between control and row without further code here. Adding appends a row first, lets the
 * person picker fill it and goes on only when PersonID is set. Family documents are then posted
 * before they are shown, and their members are edited as sub-rows in a second form. The flow also
 * depends on globals: FindPersonMode, frmFindPerson, ZgloszenieGroupAdd and DataSetMatrix.
 */
#include "zus/edzglub.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/numericedit.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joins a control prefix and a column name into the object name, so "dbe" and "NIP" give "dbeNIP".
// Two controls of the same kind on one column of the same form would get the same name.
QString controlName(const char* prefix, const char* column)
{
    // Both parts are read as Latin-1, which suits the plain ASCII prefixes and column names used
    // here; captions with Polish letters go through fromUtf8 or QStringLiteral instead.
    return QLatin1String(prefix) + QLatin1String(column);
}

// The health fund branches of the KodKCH menu.
const char* const healthFunds[] = {
    "01R - Dolnośląski Oddział Wojewódzki Narodowego Funduszu Zdrowia we Wrocławiu",
    "02R - Kujawsko-Pomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Bydgoszczy",
    "03R - Lubelski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Lublinie",
    "04R - Lubuski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Zielonej Górze",
    "05R - Łódzki Oddział Wojewódzki Narodowego Funduszu Zdrowia w Łodzi",
    "06R - Małopolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w  Krakowie",
    "07R - Mazowiecki Oddział Wojewódzki Narodowego Funduszu Zdrowia w Warszawie",
    "08R - Opolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Opolu",
    "09R - Podkarpacki Oddział Wojewódzki Narodowego Funduszu Zdrowia w Rzeszowie",
    "10R - Podlaski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Białymstoku",
    "11R - Pomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Gdańsku",
    "12R - Śląski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Katowicach",
    "13R - Świętokrzyski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Kielcach",
    "14R - Warmińsko- Mazurski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Olsztynie",
    "15R - Wielkopolski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Poznaniu",
    "16R - Zachodniopomorski Oddział Wojewódzki Narodowego Funduszu Zdrowia w Szczecinie",
    "17B - BKCH SŁUŻB MUNDUROWYCH",
};

// The text is what the menu shows, the second argument the value that belongs to it: choosing the
// first entry stands for the number 1, not for its caption.
void fillTypZmianaKorekta(ZusCodePicker* p)
{
    p->addItem(QStringLiteral("1 - zgłoszenie zmiany danych osoby ubezpieczonej"), 1);
    p->addItem(QStringLiteral("2 - zgłoszenie korekty danych osoby ubezpieczonej"), 2);
}

void fillTypDokumentu(ZusCodePicker* p)
{
    p->addItem(QStringLiteral("1 - dowód osobisty"), 1);
    p->addItem(QStringLiteral("2 - paszport"), 2);
}

// Unlike the other code lists here, the values are letters, so they are passed as strings.
void fillPlec(ZusCodePicker* p)
{
    p->addItem(QStringLiteral("K - kobieta"), QStringLiteral("K"));
    p->addItem(QStringLiteral("M - meżczyzna"), QStringLiteral("M"));
}

// One choice carries values for two columns, KodKCH and NazwaKCH, so the branch's code and name
// are set as a pair.
void fillKodKCH(ZusCodePicker* p)
{
    for (const char* fund : healthFunds) {
        // The caption is decoded before it is cut, so that a Polish letter counts as one character
        // and not as two bytes. For "07R - Mazowiecki Oddział Wojewódzki ..." left(3) gives "07R",
        // mid(6) skips the code and " - ", and left(23) leaves "Mazowiecki Oddział Woje". The cuts
        // rely on each entry of healthFunds having a three-character code followed by " - ".
        const QString caption = QString::fromUtf8(fund);
        // The name column holds 23 characters: the beginning of the branch's name.
        p->addItem(caption,
            std::vector<std::pair<QString, QVariant>>{{QStringLiteral("KodKCH"), caption.left(3)},
                {QStringLiteral("NazwaKCH"), caption.mid(6).left(23)}});
    }
}

// The code is given as a number beside its caption and is not parsed from it, so the two digits at
// the start of each caption must be kept in step with the number by hand.
void fillKodWykstalcenia(ZusCodePicker* p)
{
    const std::pair<int, const char*> items[] = {
        {11, "11 - wykształcenie niepełne podstawowe"},
        {12, "12 - wykształcenie podstawowe ukończone"},
        {20, "20 - wykształcenie zasadnicze zawodowe"},
        {31, "31 - wykształcenie średnie zawodowe/techniczne"},
        {32, "32 - wykształcenie średnie ogólnokształcące"},
        {40, "40 - wykształcenie policealne"},
        {50, "50 - wykształcenie wyższe (w tym licencjat)"},
    };
    for (const auto& [code, caption] : items)
        p->addItem(QString::fromUtf8(caption), code);
}

void fillKodPokrewienstwa(ZusCodePicker* p)
{
    // The codes are integers, so the entry shown as "01" carries the value 1, without the leading
    // zero.
    const std::pair<int, const char*> items[] = {
        {1, "01 - małżonek"},
        {11, "11 - dziecko własne, przysposobione lub dziecko drugiego małżonk'a"},
        {21,
            "21 - wnuk lub dziecko obce przyjęte na wychowanie, również w ramach rodziny "
            "zastępczej"},
        {30, "30 - matka"},
        {31, "31 - ojciec"},
        {32, "32 - macocha"},
        {33, "33 - ojczym"},
        {40, "40 - babka"},
        {41, "41 - dziadek"},
        {50, "50 - osoby przysposabiające osoby ubezpieczone"},
        {60,
            "60 - inni krewni wstępni pozostający z ubezpieczonym we wspólnym gosp. domowym i "
            "nie objęci obowiąz. ubezpiecz."},
    };
    for (const auto& [code, caption] : items)
        p->addItem(QString::fromUtf8(caption), code);
}

// II: the payer.
void payerSection(ZusPageBuilder& b)
{
    // The columns here are the payer's. The insured person's columns have names of their own, such
    // as PESELUB beside PESEL, so both sections can be bound to the same row.
    b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
    b.edit(QStringLiteral("01. NIP :"), "NIP");
    b.edit(QStringLiteral("02. REGON :"), "Regon");
    b.edit(QStringLiteral("03. PESEL :"), "PESEL");
    b.number(QStringLiteral("04. Rodzaj dokumentu :"), "TypDokumentu");
    b.edit(QStringLiteral("05. Seria i numer dokumentu :"), "SeriaDokumentu");
    b.edit(QStringLiteral("06. Nazwa skrócona :"), "NazwaSkrocona");
    b.edit(QStringLiteral("07. Nazwisko :"), "Nazwisko");
    b.edit(QStringLiteral("08. Imię :"), "ImiePierwsze");
    b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodz");
}

// III: the insured person; the document kind by menu or typed.
ZusCodePicker* insuredSection(ZusPageBuilder& b, const QString& title, bool documentPicker)
{
    b.section(title);
    b.edit(QStringLiteral("01. PESEL :"), "PESELUB");
    b.edit(QStringLiteral("02. NIP :"), "NIPUB");
    // Stays null when the document kind is typed, so a caller that asks for no menu must not use
    // the result.
    ZusCodePicker* kind = nullptr;
    if (documentPicker) {
        // Both branches bind the same column, but the control's name differs: the menu variant
        // makes "dbeTypDokumentUb" with the button "btnTypDokumentUb", the typed one
        // "dbnTypDokumentUb".
        kind = b.picker(QStringLiteral("03. Rodzaj dokumentu :"), "TypDokumentUb");
        fillTypDokumentu(kind);
    } else {
        b.number(QStringLiteral("03. Rodzaj dokumentu :"), "TypDokumentUb");
    }
    b.edit(QStringLiteral("04. Seria i numer dokumentu :"), "SeriaiNumerUb");
    b.edit(QStringLiteral("05. Nazwisko :"), "NazwiskoUB");
    b.edit(QStringLiteral("06. Imię :"), "ImieUb");
    b.date(QStringLiteral("07. Data urodzenia :"), "DataUrodzeniaUb");
    return kind;
}

// Returns the picker of the Plec column so that the form can keep it; the remaining controls are
// reachable by their object names.
ZusCodePicker* personalSection(ZusPageBuilder& b)
{
    b.section(QStringLiteral("IV. Dane osobowe osoby ubezpieczonej"));
    b.edit(QStringLiteral("01. Imię drugie :"), "ImieDrugie");
    b.edit(QStringLiteral("02. Nazwisko rodowe :"), "NazwiskoRodowe");
    b.edit(QStringLiteral("03. Obywatelstwo :"), "Obywatelstwo");
    ZusCodePicker* plec = b.picker(QStringLiteral("04. Płeć :"), "Plec");
    fillPlec(plec);
    b.check(QStringLiteral("05. Karta stałego pobytu"), "CzykartaStalegoPobytu");
    b.check(QStringLiteral("06. Status uchodźcy"), "Czyuchodzca");
    return plec;
}

// The picker on the first line also carries a value for NazwaKCH, the column of the second line.
// That second line is still an ordinary edit, so the name can be typed as well.
ZusCodePicker* healthFundSection(ZusPageBuilder& b, const QString& title)
{
    b.section(title);
    ZusCodePicker* kch = b.picker(QStringLiteral("01. Kod oddziału :"), "KodKCH");
    fillKodKCH(kch);
    b.edit(QStringLiteral("02. Nazwa oddziału :"), "NazwaKCH");
    b.date(QStringLiteral("03. Data :"), "DatazawarciaUmowyKCH");
    return kch;
}

// Builds the column names from a prefix and a fixed set of endings. The house and flat endings are
// parameters because the columns are not named alike: the registered address ends in "NrLokalu",
// the residence in "NrLok", giving "AdresZamieszNrLok". Without the commune its line is left out
// and the numbers after it close up.
void addressSection(ZusPageBuilder& b, const QString& title, const char* prefix, bool commune,
    const char* house, const char* flat)
{
    const QString p = QLatin1String(prefix);
    const auto col = [&p](const char* rest) { return (p + QLatin1String(rest)).toLatin1(); };
    b.section(title);
    // The array owns the joined names until the function returns, so the pointers from constData()
    // stay valid during the calls of edit(). The order must match captions, as the loop pairs both
    // by index.
    QByteArray names[] = {col("KodPocztowy"), col("Miejscowosc"), col("Gmina"), col("Ulica"),
        col(house), col(flat), col("NrTele"), col("NrFax")};
    const char* captions[] = {"Kod pocztowy :", "Miejscowość :", "Gmina :", "Ulica :",
        "Numer domu :", "Numer lokalu :", "Telefon :", "Fax :"};
    // Counts the lines shown, while i walks the arrays. It advances only when a line is added, so
    // "Ulica" at index 3 becomes "04. Ulica :" with the commune and "03. Ulica :" without it.
    int n = 1;
    for (int i = 0; i < 8; ++i) {
        if (i == 2 && !commune)
            continue;
        // Pads the number to two digits with a zero: 1 becomes "01. ".
        b.edit(QStringLiteral("%1. ").arg(n++, 2, 10, QLatin1Char('0'))
                + QString::fromUtf8(captions[i]),
            names[i].constData());
    }
}

// Written out line by line because this address has a post office box and an e-mail and no
// commune, which the fixed set of addressSection() does not cover.
void correspondenceSection(ZusPageBuilder& b, const QString& title)
{
    b.section(title);
    b.edit(QStringLiteral("01. Kod pocztowy :"), "AdresKorensponKodPocztowy");
    b.edit(QStringLiteral("02. Miejscowość :"), "AdresKorensponMiejscowosc");
    b.edit(QStringLiteral("03. Ulica :"), "AdresKorensponUlica");
    b.edit(QStringLiteral("04. Numer domu :"), "AdresKorensponNrDomu");
    b.edit(QStringLiteral("05. Numer lokalu :"), "AdresKorensponNrLok");
    b.edit(QStringLiteral("06. Skrytka pocztowa :"), "AdresKorensponSP");
    b.edit(QStringLiteral("07. Telefon :"), "AdresKorensponNrTele");
    b.edit(QStringLiteral("08. Fax :"), "AdresKorensponNrFax");
    b.edit(QStringLiteral("09. E-mail :"), "AdresKorensponEMail");
}

void fillingDate(ZusPageBuilder& b, const QString& title)
{
    b.section(title);
    b.date(QStringLiteral("01. Data wypełnienia :"), "DataWypelnienia");
}

// Insert counts too, as a newly appended row that has not been posted yet also holds input that
// could be lost.
bool editing(db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}

} // namespace

// ---- page builder ----

ZusPageBuilder::ZusPageBuilder(QWidget* page, db::DataSource* source)
    : page_(page)
    , source_(source)
{
    // Installs a layout on the widget it is given, so that widget must not have one yet; Qt
    // refuses a second layout. A page that combines several blocks therefore gives each builder a
    // child widget of its own, as TfrmEditFCzlonRodzN does.
    auto* v = new QVBoxLayout(page);
    grid_ = new QGridLayout;
    grid_->setColumnStretch(1, 1);
    v->addLayout(grid_);
    // Takes up the spare height below the grid, so the rows stay together at the top of a tall
    // page.
    v->addStretch();
}

// Adds one row below all earlier ones: caption and control side by side, or the control across
// both columns when there is no label.
void ZusPageBuilder::place(QLabel* label, QWidget* control)
{
    // An empty QGridLayout already reports one row, so the first item lands in row 1. What matters
    // is that the number is past every used row, so nothing overlaps.
    const int row = grid_->rowCount();
    if (label) {
        label->setBuddy(control);
        grid_->addWidget(label, row, 0);
        grid_->addWidget(control, row, 1);
    } else {
        grid_->addWidget(control, row, 0, 1, 2);
    }
    // Remembers the caption of the row just added, and becomes null after a row without one. A
    // caller that needs the label must read lastLabel() before adding another row.
    lastLabel_ = label;
}

// The heading spans both columns and goes round place(), so it leaves lastLabel_ as it was. An
// empty title still takes up a row.
void ZusPageBuilder::section(const QString& title)
{
    auto* label = new QLabel(title, page_);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    grid_->addWidget(label, grid_->rowCount(), 0, 1, 2);
}

// The column name serves twice: for the object name and for the data binding. The source and the
// field are both needed before the edit can show the row's value.
ui::DbEdit* ZusPageBuilder::edit(const QString& caption, const char* column)
{
    auto* e = new ui::DbEdit(page_);
    e->setObjectName(controlName("dbe", column));
    e->setDataSource(source_);
    e->setDataField(QLatin1String(column));
    place(new QLabel(caption, page_), e);
    return e;
}

ui::DbNumericEdit* ZusPageBuilder::number(const QString& caption, const char* column)
{
    auto* e = new ui::DbNumericEdit(page_);
    e->setObjectName(controlName("dbn", column));
    e->setDataSource(source_);
    e->setDataField(QLatin1String(column));
    place(new QLabel(caption, page_), e);
    return e;
}

// Puts the date edit into a row widget with a stretch behind it, so the edit keeps its natural
// width and does not fill the column.
ui::DbDateEdit* ZusPageBuilder::date(const QString& caption, const char* column)
{
    auto* e = new ui::DbDateEdit(page_);
    e->setObjectName(controlName("dbd", column));
    e->setDataSource(source_);
    e->setDataField(QLatin1String(column));
    auto* row = new QWidget(page_);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e);
    h->addStretch();
    place(new QLabel(caption, page_), row);
    // place() has made the row widget the caption's buddy. That wrapper takes no keyboard focus,
    // so the buddy is moved to the edit itself. The label is known to exist here, as one was just
    // passed to place().
    lastLabel_->setBuddy(e);
    return e;
}

// The box shows its own caption, so no label is passed and lastLabel() returns null after this
// row.
ui::DbCheckBox* ZusPageBuilder::check(const QString& caption, const char* column)
{
    auto* c = new ui::DbCheckBox(caption, page_);
    c->setObjectName(controlName("dbc", column));
    c->setDataSource(source_);
    c->setDataField(QLatin1String(column));
    place(nullptr, c);
    return c;
}

// Combines an edit bound to the column with a button for the menu, so a code can be typed or
// chosen. The items are not known here; the caller adds them to the returned picker.
ZusCodePicker* ZusPageBuilder::picker(const QString& caption, const char* column)
{
    auto* row = new QWidget(page_);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* e = new ui::DbEdit(row);
    e->setObjectName(controlName("dbe", column));
    e->setDataSource(source_);
    e->setDataField(QLatin1String(column));
    // The temporary byte array lives until the end of this statement, so its pointer is valid for
    // the duration of the call but must not be kept.
    QToolButton* button
        = ui::ellipsisButton(row, controlName("btn", column).toLatin1().constData(), caption);
    h->addWidget(e, 1);
    h->addWidget(button);
    place(new QLabel(caption, page_), row);
    // As for dates, the caption belongs to the edit and not to the widget that wraps edit and
    // button.
    lastLabel_->setBuddy(e);
    return new ZusCodePicker(e, button, source_);
}

// ---- registrations ----

ZusRegistrationForm::ZusRegistrationForm(
    QWidget* owner, const QString& caption, TFindPersonMode mode, SubRows subRows)
    : ZusDocumentForm(owner, caption, subRows)
    , mode_(mode)
{
}

// Appends the row before the picker opens, because the picker works on it through filler_. Whether
// a person was chosen is read from the row afterwards and not from the dialog's result. On false
// the appended row is still pending, and the caller has to deal with it.
bool ZusRegistrationForm::AppendFromPicker()
{
    DmPrcAppend();
    FindPersonMode = mode_;
    {
        const ui::FormPtr<TfrmFindPerson> picker = ui::makeForm<TfrmFindPerson>(this);
        const QScopedValueRollback<TfrmFindPerson*> current(frmFindPerson, picker.get());
        // Points the picker at this form's filler. The rollback above sets the global
        // frmFindPerson for the time of the dialog and, being declared after the picker, puts the
        // old value back before the picker is released.
        picker->ZusTarget = &filler_;
        // Outside group adding one document takes one person, so selecting several rows is
        // switched off. In group mode the grid keeps the setting it was made with.
        if (!ZgloszenieGroupAdd)
            picker->rdbgPerson->setMultiSelect(false);
        picker->showModal();
    }
    return HasPerson();
}

// PersonID is the mark of a chosen person: as long as it is null, the row counts as having none,
// whatever its other columns hold.
bool ZusRegistrationForm::HasPerson() const
{
    return !doc().fieldByName(QStringLiteral("PersonID")).isNull();
}

// Surname, a space and first name of the insured person, taken from the current row. A closed
// dataset gives an empty heading, as its fields cannot be relied on.
QString ZusRegistrationForm::Heading() const
{
    const db::Dataset& d = doc();
    if (!d.isActive())
        return {};
    return d.fieldByName(QStringLiteral("NazwiskoUB")).asString() + QLatin1Char(' ')
        + d.fieldByName(QStringLiteral("ImieUb")).asString();
}

// Adding is set first because Cancel() later decides by it whether the document is removed or just
// its changes dropped.
ui::ModalResult ZusSinglePersonForm::ShowAdd()
{
    Adding = true;
    const bool chosen = AppendFromPicker();
    // In group mode the form is not opened at all, and the caller gets Cancel whether or not a
    // person was picked. This is tested before chosen, so DmPrcCancel() below does not run in that
    // mode.
    if (ZgloszenieGroupAdd)
        return ui::ModalResult::Cancel;
    // No person was picked, so the row appended by AppendFromPicker() is given up before leaving.
    if (!chosen) {
        DmPrcCancel();
        return ui::ModalResult::Cancel;
    }
    return showModal();
}

ui::ModalResult ZusSinglePersonForm::ShowEdit()
{
    // Tells Cancel() that the document existed before, so cancelling must drop the changes and not
    // remove it.
    Adding = false;
    BeginEdit();
    return showModal();
}

// Asks only when the row is in an edit state and was modified. If the user declines, the form
// stays open with nothing undone.
void ZusSinglePersonForm::Cancel()
{
    db::Dataset& d = doc();
    if (editing(d) && d.isModified() && !ConfirmCancel())
        return;
    // Reached also without a question: a new document that was never changed in the form is
    // removed all the same, while an existing one only loses its pending edit.
    if (Adding)
        RemoveDocument();
    else
        DmPrcCancel();
    setModalResult(ui::ModalResult::Cancel);
}

TfrmEditFZgloszenieZUA::TfrmEditFZgloszenieZUA(QWidget* owner)
    : ZusSinglePersonForm(
        owner, QStringLiteral("Edycja danych zgłoszenia do ubezpieczeń ZUS ZUA"), fpmZUA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZUA"));
    {
        // The builder is needed only while its page is laid out. The controls have the page as
        // their parent, so they stay when the builder goes out of scope, and each page starts with
        // a fresh grid.
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        b.section(QStringLiteral("I. Typ zgłoszenia"));
        b.check(QStringLiteral("01. Zgłoszenie do ubezpieczeń społecznych i do ubezpiecznenia "
                               "zdrowotnego"),
            "ZgloszenieUSKCH");
        b.check(QStringLiteral("02. Zgłoszenie do ubezpieczeń społecznych"), "ZgloszenieUS");
        TypZmianaKorekta = b.picker(QStringLiteral("03. Zmiana / korekta :"), "TypZmianaKorekta");
        fillTypZmianaKorekta(TypZmianaKorekta);
        payerSection(b);
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("III - IV")), dsEdit);
        TypDokumentUb = insuredSection(
            b, QStringLiteral("III. Dane identyfikacyjne osoby ubezpieczonej"), true);
        Plec = personalSection(b);
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("V - IX")), dsEdit);
        b.section(QStringLiteral("V. Tytuł ubezpieczenia"));
        b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodUbezpieczenia");
        b.date(QStringLiteral("02. Okres niepełnosprawności od :"), "OkresNiePelnosprIn");
        // Captions without a number continue the line above: this is the end of the period whose
        // beginning is number 02.
        b.date(QStringLiteral("    do :"), "OkresNiePelnosprOut");
        b.section(QStringLiteral("VI. Ubezpieczenia społeczne"));
        b.number(QStringLiteral("01. Wymiar czasu pracy - licznik :"), "WymiarcasuPracyL");
        b.number(QStringLiteral("    mianownik :"), "WymiarcasuPracyM");
        b.date(QStringLiteral("02. Data powstania obowiązku ubezpieczeń :"),
            "DataObowiazkuUbezpieczeni");
        b.check(QStringLiteral("03. Emerytalne"), "PodlegaUbEmerytal");
        b.check(QStringLiteral("04. Rentowe"), "PodlegaUbRentowemu");
        b.check(QStringLiteral("05. Chorobowe"), "PodlegaUbChorobowemu");
        b.check(QStringLiteral("06. Wypadkowe"), "PodlegaUbWypadkowemu");
        b.section(QStringLiteral("VII. Ubezpieczenie zdrowotne"));
        b.date(QStringLiteral("01. Data powstania obowiązku :"), "DataPowstaniaObowUb");
        b.section(QStringLiteral("VIII. Ubezpieczenia dobrowolne"));
        // Box, date and caption of each voluntary insurance are kept as members for
        // UpdateVoluntary(). lastLabel() has to be read straight after date(), since the next
        // check() resets it to null.
        dbcEmer = b.check(QStringLiteral("01. Emerytalnym"), "WnoszeOobjeciemUbezpEmer");
        dbeEmer = b.date(QStringLiteral("02. Od dnia :"), "DataRozpoczeciaUbezEmer");
        lblEmer = b.lastLabel();
        dbcRento = b.check(QStringLiteral("03. Rentowym"), "WnoszeOobjeciemUbezpRento");
        dbeRento = b.date(QStringLiteral("04. Od dnia :"), "DataRozpoczeciaUbezRentow");
        lblRento = b.lastLabel();
        dbcChoro = b.check(QStringLiteral("05. Chorobowym"), "WnoszeOobjeciemUbezpChoro");
        dbeChoro = b.date(QStringLiteral("06. Od dnia :"), "DataRozpoczeciaUbezChorob");
        lblChoro = b.lastLabel();
        b.section(QStringLiteral("IX. Dobrowolne ubezpieczenie zdrowotne"));
        b.date(QStringLiteral("01. Data :"), "DataRozpDobrowolnegoZdr");
        b.number(QStringLiteral("02. Kwota pierwszej składki :"), "KwotaPierwszejSkladki");
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("X - XI")), dsEdit);
        b.section(QStringLiteral("X. Informacje dodatkowe"));
        KodPokrewienstwa = b.picker(QStringLiteral("01. Kod pokrewieństwa :"), "KodPokrewienstwa");
        fillKodPokrewienstwa(KodPokrewienstwa);
        b.check(QStringLiteral("02. Wspólne gospodarstwo domowe"), "PozostakewewspolnymGosp");
        b.number(QStringLiteral("03. Stopień niezdolności :"), "KodStopniaNiezdolnosci");
        b.date(QStringLiteral("04. Okres od :"), "OkresNiezdolnosciIn");
        b.date(QStringLiteral("    do :"), "OkresNiezdolnosciOut");
        b.edit(QStringLiteral("05. Kod zawodu :"), "KodwykonywanegoZawodu");
        b.edit(QStringLiteral("06. Kod stanowiska pracy górniczej :"), "KodStanowiskaPracyGor");
        b.date(QStringLiteral("07. Okres od :"), "OkresPracyGorIn");
        b.date(QStringLiteral("    do :"), "OkresPracyGorOut");
        KodWykstalcenia = b.picker(QStringLiteral("08. Kod wykształcenia :"), "KodWykstalcenia");
        fillKodWykstalcenia(KodWykstalcenia);
        b.edit(
            QStringLiteral("09. Kod pracy w szczególnych warunkach :"), "KodPracyWszczegolnychWla");
        b.date(QStringLiteral("10. Okres od :"), "OkresPracyWszczIn");
        b.date(QStringLiteral("    do :"), "OkresPracyWszczOut");
        KodKCH = healthFundSection(b, QStringLiteral("XI. Oddział NFZ"));
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("XII - XV")), dsEdit);
        addressSection(b, QStringLiteral("XII. Adres zameldowania na pobyt stały"), "AdresZameldow",
            true, "NrDomu", "NrLokalu");
        addressSection(
            b, QStringLiteral("XIII. Adres zamieszkania"), "AdresZamiesz", true, "NrDomu", "NrLok");
        correspondenceSection(b, QStringLiteral("XIV. Adres do korespondencji"));
        fillingDate(b, QStringLiteral("XV. Oświadczenie płatnika"));
    }
    // Two triggers are needed. A click on a box gives toggled, but Qt sends that signal only when
    // the state changes, so a row whose boxes stay unchecked would leave the dates enabled. The
    // data source's signal below covers that case.
    for (ui::DbCheckBox* box : {dbcEmer, dbcRento, dbcChoro})
        ui::connectGuarded(box, &QCheckBox::toggled, this, [this](bool) { UpdateVoluntary(); });
    ui::connectGuarded(
        dsEdit, &db::DataSource::dataChanged, this, [this](db::Field*) { UpdateVoluntary(); });
    resize(640, 600);
}

// Brings each date and its caption into line with its check box. It changes only how they look and
// whether the date can be edited; a date already entered is not cleared when the box is unchecked.
void TfrmEditFZgloszenieZUA::UpdateVoluntary()
{
    const std::tuple<ui::DbCheckBox*, ui::DbDateEdit*, QLabel*> rows[]
        = {{dbcEmer, dbeEmer, lblEmer}, {dbcRento, dbeRento, lblRento},
            {dbcChoro, dbeChoro, lblChoro}};
    for (const auto& [box, date, label] : rows) {
        const bool on = box->isChecked();
        date->setEnabled(on);
        // The inactive grey of captions also on the date, as the form shows it.
        QPalette palette = label->palette();
        // Without a colour group setColor() applies to all groups, so the caption shows grey
        // although the label itself is not disabled. With the box checked the same call restores
        // the application's normal text colour.
        palette.setColor(QPalette::WindowText,
            on ? QApplication::palette().color(QPalette::Active, QPalette::WindowText)
               : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
        label->setPalette(palette);
        date->setPalette(palette);
    }
}

// Laid out like ZUA from the same section helpers, but without the voluntary boxes and their
// dates, so it needs no connections for enabling them.
TfrmEditFZgloszenieZZA::TfrmEditFZgloszenieZZA(QWidget* owner)
    : ZusSinglePersonForm(owner,
        QStringLiteral("Edycja danych zgłoszenia do ubezpieczenia zdrowotnego ZUS ZZA"), fpmZZA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZZA"));
    {
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        b.section(QStringLiteral("I. Typ zgłoszenia"));
        // Bound to the same column as box 01 of ZUA, although the caption here speaks of health
        // insurance alone.
        b.check(QStringLiteral("01. Zgłoszenie do ubezpiecznenia zdrowotnego"), "ZgloszenieUSKCH");
        TypZmianaKorekta = b.picker(QStringLiteral("02. Zmiana / korekta :"), "TypZmianaKorekta");
        fillTypZmianaKorekta(TypZmianaKorekta);
        payerSection(b);
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("III - VI")), dsEdit);
        TypDokumentUb = insuredSection(
            b, QStringLiteral("III. Dane identyfikacyjne osoby ubezpieczonej"), true);
        Plec = personalSection(b);
        b.section(QStringLiteral("V. Tytuł ubezpieczenia"));
        b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodUbezpieczenia");
        b.section(QStringLiteral("VI. Ubezpieczenie zdrowotne"));
        b.date(QStringLiteral("01. Data powstania obowiązku :"), "DataPowstaniaObowUb");
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("VII - X")), dsEdit);
        b.section(QStringLiteral("VII. Dobrowolne ubezpieczenie zdrowotne"));
        b.date(QStringLiteral("01. Data :"), "DataRozpDobrowolnegoZdr");
        b.number(QStringLiteral("02. Kwota pierwszej składki :"), "KwotaPierwszejSkladki");
        KodKCH = healthFundSection(b, QStringLiteral("VIII. Oddział NFZ"));
        addressSection(b, QStringLiteral("IX. Adres zameldowania na pobyt stały"), "AdresZameldow",
            true, "NrDomu", "NrLokalu");
        addressSection(
            b, QStringLiteral("X. Adres zamieszkania"), "AdresZamiesz", true, "NrDomu", "NrLok");
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("XI - XII")), dsEdit);
        correspondenceSection(b, QStringLiteral("XI. Adres do korespondencji"));
        fillingDate(b, QStringLiteral("XII. Oświadczenie płatnika"));
    }
    resize(640, 600);
}

// Shares the payer and person sections with the other forms but keeps none of the pickers, as its
// codes are typed and not chosen from a menu.
TfrmEditFZgloszenieZWUA::TfrmEditFZgloszenieZWUA(QWidget* owner)
    : ZusSinglePersonForm(owner,
        QStringLiteral("Edycja danych zgłoszenia zmiany danych identyfikacyjnych osoby "
                       "ubezpieczonej ZUS ZWUA"),
        fpmZWUA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZWUA"));
    {
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        b.section(QStringLiteral("I. Typ wyrejestrowania"));
        b.check(QStringLiteral("01. Wyrejestrowanie z ubezpieczeń społecznych i zdrowotnego"),
            "WyrejestrowaniezUBZD");
        b.check(
            QStringLiteral("02. Wyrejestrowanie z ubezpieczeń społecznych"), "WyrejestrownaieUB");
        b.check(
            QStringLiteral("03. Wyrejestrowanie z ubezpieczenia zdrowotnego"), "WyrejestrowanieZD");
        b.check(QStringLiteral("04. Korekta danych"), "KorektadanychUB");
        payerSection(b);
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("III - IV")), dsEdit);
        // With false the document kind is a plain number and the returned picker is null, which is
        // why the result is not used.
        insuredSection(b, QStringLiteral("III. Dane identyfikacyjne osoby ubezpieczonej"), false);
        b.section(QStringLiteral("IV. Wyrejestrowanie"));
        b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodUbezpieczenia");
        // One entry for each insurance: caption, flag column, date column and reason column. The
        // first three flags and dates are the columns that ZUA shows as voluntary insurance, so
        // here the same columns carry a different meaning.
        const std::tuple<const char*, const char*, const char*, const char*> rows[] = {
            {"02. Emerytalne", "WnoszeOobjeciemUbezpEmer", "DataRozpoczeciaUbezEmer",
                "KowWyrejestrEmeryt"},
            {"05. Rentowe", "WnoszeOobjeciemUbezpRento", "DataRozpoczeciaUbezRentow",
                "KowWyrejestrRentow"},
            {"08. Chorobowe", "WnoszeOobjeciemUbezpChoro", "DataRozpoczeciaUbezChorob",
                "KowWyrejestrChorobow"},
            {"11. Wypadkowe", "WnoszeOobjeciemUbezpWypad", "DataRozpoczeciaUbezWypadk",
                "KowWyrejestrWypadkow"},
            {"14. Zdrowotne", "WnoszeOobjeciemUbezpZdrow", "DataRozpoczeciaUbezZdrowy",
                "KowWyrejestrZdrowotn"},
        };
        // Each entry makes three lines but numbers only the first, so the captions step by three:
        // 02, 05, 08, 11, 14.
        for (const auto& [caption, flag, date, reason] : rows) {
            b.check(QString::fromUtf8(caption), flag);
            b.date(QStringLiteral("    Data :"), date);
            b.edit(QStringLiteral("    Kod przyczyny :"), reason);
        }
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("V - VI")), dsEdit);
        b.section(QStringLiteral("V. Kontynuacja ubezpieczeń"));
        b.edit(QStringLiteral("01. Kod tytułu ubezpieczenia :"), "KodKontynuowaUbezpi");
        b.date(QStringLiteral("02. Od dnia :"), "DataKontynuwaniaUBIn");
        fillingDate(b, QStringLiteral("VI. Oświadczenie płatnika"));
    }
    resize(640, 600);
}

// ---- family registrations ----

ZusFamilyForm::ZusFamilyForm(QWidget* owner, TZusDocType type)
    : ZusRegistrationForm(owner,
        type == TZusDocType::ZCZA
            ? QStringLiteral("Edycja danych zgłoszenia członkow rodziny ktorych adres, jest "
                             "zgodny .... ZUS ZCZA")
            : QStringLiteral("Edycja danych zgłoszenia członkow rodziny ktorych adres, nie "
                             "jest zgodny .... ZUS ZCNA"),
        type == TZusDocType::ZCZA ? fpmZCZA : fpmZCNA, SubRows::BrowseSlot)
    , type_(type)
{
    // One constructor lays out both kinds. They differ in the menu for the document kind, the
    // list's options, the last page's title and the extra menu entry.
    const bool zcza = type == TZusDocType::ZCZA;
    {
        ZusPageBuilder b(addPage(QStringLiteral("    II")), dsEdit);
        payerSection(b);
    }
    {
        ZusPageBuilder b(addPage(QStringLiteral("  III")), dsEdit);
        insuredSection(b, QStringLiteral("III. Dane identyfikacyjne osoby ubezpieczonej"), zcza);
    }
    // The list page has a layout of its own instead of a builder, as it shows sub-rows and not
    // columns of the document. The page is kept so that CheckBeforeSave() can bring it to the
    // front.
    tbsCzlonkowie = addPage(QStringLiteral("   IV"));
    auto* v = new QVBoxLayout(tbsCzlonkowie);
    auto* title = new QLabel(QStringLiteral("CZŁONKOWIE RODZINY"), tbsCzlonkowie);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    pnlCzlonek = ui::named(
        new QLabel(QStringLiteral("Brak członka rodziny"), tbsCzlonkowie), "pnlCzlonek");
    v->addWidget(pnlCzlonek);
    // The sub-rows use the same column names as the document. In this list NazwiskoUB and ImieUb
    // are the family member's, while on page III they are the insured person's.
    addSubRowList(tbsCzlonkowie,
        {{QStringLiteral("NazwiskoUB"), QStringLiteral("NAZWISKO")},
            {QStringLiteral("ImieUb"), QStringLiteral("IMIĘ")},
            {QStringLiteral("ImieDrugie"), QStringLiteral("IMIĘ DRUGIE")},
            {QStringLiteral("DataUrodzeniaUb"), QStringLiteral("DATA UR.")},
            {QStringLiteral("NazwiskoRodowe"), QStringLiteral("NAZWISKO RODOWE")}},
        !zcza, true);
    {
        ZusPageBuilder b(
            addPage(zcza ? QStringLiteral("   VII") : QStringLiteral("   VI")), dsEdit);
        fillingDate(b,
            zcza ? QStringLiteral("VIII. Oświadczenie płatnika")
                 : QStringLiteral("VI. Oświadczenie płatnika"));
    }
    if (!zcza) {
        // The list's menu also closes the document as "&Anuluj" does.
        QAction* close = ppmSub->addAction(QStringLiteral("&Zamknij"));
        // Clicking the button, rather than closing the form, sends this entry through the same
        // questions as "&Anuluj".
        ui::connectGuarded(close, &QAction::triggered, this, [this] { btnAnuluj->click(); });
    }
    // Keeps the line above the list in step with the list's current row, also when the user merely
    // moves through it.
    ui::connectGuarded(
        dsSub, &db::DataSource::dataChanged, this, [this](db::Field*) { showMember(); });
    resize(640, 520);
}

// Shows the current member's name, or the text for an empty list when the sub-rows are missing,
// closed or empty. The tests run in that order, so the dataset is not touched before it is known
// to exist and be open.
void ZusFamilyForm::showMember()
{
    db::Dataset* rows = subRows();
    if (!rows || !rows->isActive() || rows->isEmpty()) {
        pnlCzlonek->setText(QStringLiteral("Brak członka rodziny"));
        return;
    }
    pnlCzlonek->setText(rows->fieldByName(QStringLiteral("NazwiskoUB")).asString()
        + QLatin1Char(' ') + rows->fieldByName(QStringLiteral("ImieUb")).asString());
}

// Unlike the single-person forms, the document is posted before the form opens, so that it is
// already stored when members are added to it.
ui::ModalResult ZusFamilyForm::ShowAdd()
{
    const bool chosen = AppendFromPicker();
    if (!chosen) {
        // Nothing of a document without its person is stored.
        DmPrcCancel();
        return ui::ModalResult::Cancel;
    }
    PostAndReopen();
    // Tested after posting, so in group mode a ZCNA stays stored although the result is Cancel;
    // the caller must not read that result as "nothing was added". A ZCZA goes on to the form even
    // in group mode.
    if (type_ == TZusDocType::ZCNA && ZgloszenieGroupAdd)
        return ui::ModalResult::Cancel;
    // Sets the member line explicitly, so it is right from the start and does not wait for a
    // signal from the sub-row source.
    showMember();
    return showModal();
}

ui::ModalResult ZusFamilyForm::ShowEdit()
{
    // The edit is begun before the member line is set, so the line is taken from the sub-rows of
    // the document being opened.
    BeginEdit();
    showMember();
    return showModal();
}

// A family document needs at least one member. On false the user gets a message and the page with
// the list, where one can be added.
bool ZusFamilyForm::CheckBeforeSave()
{
    if (HasSubRows())
        return true;
    ShowInformation(QStringLiteral(
        "Uwaga !!! Zgłoszenie musi posiadać przynajmniej jedenego członka rodziny."));
    pgcMain->setCurrentWidget(tbsCzlonkowie);
    return false;
}

// Calls ConfirmCancel() without looking whether anything changed, because the document and its
// members may already be stored by then. With at least one member the document is kept and only
// the edit is closed.
void ZusFamilyForm::Cancel()
{
    if (!ConfirmCancel())
        return;
    // A stored document without members must not be left behind, so leaving means removing it. Any
    // answer other than Yes returns to the open form.
    if (!HasSubRows()) {
        const QString name
            = type_ == TZusDocType::ZCZA ? QStringLiteral("ZCZA") : QStringLiteral("ZCNA");
        if (AskConfirmation(QStringLiteral("Uwaga !!! Zgłoszenie nie posiada żadnego adresu "
                                           "członka rodziny.\rAnulowanie spowoduje usunięcie "
                                           "całego dokumentu.\r\rCzy usunąć dokument ")
                    + name,
                2)
            != ui::MsgButton::Yes)
            return;
        RemoveDocument();
    }
    // Runs on both paths, after the removal or directly, and before the modal result lets the form
    // close.
    DmPrcCloseEdit();
    setModalResult(ui::ModalResult::Cancel);
}

// Opens the member editor for the document's kind. Its result is not needed, since the buttons and
// the member line are read anew from the sub-rows either way.
void ZusFamilyForm::DodajClick()
{
    {
        auto member = ui::makeForm<TfrmEditFCzlonRodzN>(this);
        if (type_ == TZusDocType::ZCZA)
            member->ShowAddZCZA();
        else
            member->ShowAddZCNA();
    }
    // The inner block has ended, so the member form is released by now. The first member changes
    // what the list allows, hence the buttons are refreshed here.
    RefreshButtons();
    showMember();
}

void ZusFamilyForm::EdycjaClick()
{
    // Without a member there is no current row to open, and the editor's BeginEdit() would have
    // nothing to work on.
    if (!HasSubRows())
        return;
    {
        auto member = ui::makeForm<TfrmEditFCzlonRodzN>(this);
        if (type_ == TZusDocType::ZCZA)
            member->ShowEditZCZA();
        else
            member->ShowEditZCNA();
    }
    // The member's name may have been changed in the editor. The number of rows has not, so the
    // buttons are left alone.
    showMember();
}

// Adds nothing but the kind and the object name; the behaviour comes from ZusFamilyForm.
TfrmEditFZgloszenieZCZA::TfrmEditFZgloszenieZCZA(QWidget* owner)
    : ZusFamilyForm(owner, TZusDocType::ZCZA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZCZA"));
}

TfrmEditFZgloszenieZCNA::TfrmEditFZgloszenieZCNA(QWidget* owner)
    : ZusFamilyForm(owner, TZusDocType::ZCNA)
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZCNA"));
}

// ---- family member ----

TfrmEditFCzlonRodzN::TfrmEditFCzlonRodzN(QWidget* owner)
    : ZusSubRowForm(owner, QString())
{
    setObjectName(QStringLiteral("frmEditFCzlonRodzN"));
    QWidget* page = addPage(QStringLiteral("  IVa"));
    auto* v = new QVBoxLayout(page);
    auto* members = new QWidget(page);
    v->addWidget(members);
    // The builder gets the child widget, as the page already has the layout that stacks both
    // blocks. It is bound to dsSub, so the controls edit the member's sub-row and not the
    // document.
    ZusPageBuilder b(members, dsSub);
    b.section(QStringLiteral("IVa. Dane o członku rodziny osoby ubezpieczonej uprawnionym do "
                             "świadczenia zdrowotnego :"));
    b.number(QStringLiteral("01. Typ zgłoszenia :"), "TypZmianaKorekta");
    b.date(QStringLiteral("02. Data :"), "DataRozpoczeciaUbezZdrowy");
    b.edit(QStringLiteral("03. PESEL :"), "PESELUB");
    b.edit(QStringLiteral("04. NIP :"), "NIPUB");
    b.number(QStringLiteral("05. Rodzaj dokumentu :"), "TypDokumentUb");
    b.edit(QStringLiteral("06. Seria i numer dokumentu :"), "SeriaiNumerUb");
    b.edit(QStringLiteral("07. Nazwisko :"), "NazwiskoUB");
    b.edit(QStringLiteral("08. Imię :"), "ImieUb");
    b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodzeniaUb");
    b.number(QStringLiteral("10. Kod pokrewieństwa :"), "KodPokrewienstwa");
    b.check(QStringLiteral("11. Czy pozostaje na wyłącznym utrzymaniu osoby ubezpieczonej ?"),
        "PozostajeNaWylacznymUtrz");
    b.check(QStringLiteral("12. Czy pozostaje we wspólnym gospodarstwie domowym z osobą "
                           "ubezpieczoną ?"),
        "PozostakewewspolnymGosp");
    b.number(QStringLiteral("13. Stopień niepełnosprawności :"), "KodStopniaNiezdolnosci");
    auto* address = new QGroupBox(QStringLiteral("IVb. Adres zamieszkania (wpisać, jeśli adres "
                                                 "zamieszkania jest inny niż adres "
                                                 "ubezpieczonego) :"),
        page);
    // Kept as a member because the same form serves both kinds, and showAdd() and showEdit() hide
    // this box where it does not apply.
    grpIVb = ui::named(address, "grpIVb");
    auto* inner = new QWidget(address);
    (new QVBoxLayout(address))->addWidget(inner);
    // A second builder for the inside of the group box, bound to the same sub-row as the first.
    ZusPageBuilder a(inner, dsSub);
    // The title is empty because the group box already carries it.
    addressSection(a, QString(), "AdresZamiesz", true, "NrDomu", "NrLok");
    v->addWidget(address);
    resize(720, 780);
}

ui::ModalResult TfrmEditFCzlonRodzN::showAdd(ZusSubRowCode code, bool address)
{
    // The member's surname starts as the insured person's.
    const QString surname = DmPrcGetEditSrc()->fieldByName(QStringLiteral("NazwiskoUB")).asString();
    // The surname was read from the document before this call, and is written once the new sub-row
    // exists. It is only a starting value that the user can overwrite.
    BeginAdd(code);
    row().fieldByName(QStringLiteral("NazwiskoUB")).setValue(surname);
    // Set before the form is shown, on each opening. Hiding the box does not unbind its edits from
    // their columns.
    grpIVb->setVisible(address);
    return showModal();
}

ui::ModalResult TfrmEditFCzlonRodzN::showEdit(bool address)
{
    // Edits the current row of the dataset in the first slot of DataSetMatrix. The pointer is
    // dereferenced without a test, so the slot must be filled; EdycjaClick() comes here only after
    // HasSubRows().
    BeginEdit(*DataSetMatrix[0]);
    grpIVb->setVisible(address);
    return showModal();
}

ui::ModalResult TfrmEditFCzlonRodzN::ShowAddZCNA()
{
    // A ZCNA is for members whose address differs from the insured person's, so the address block
    // is shown.
    return showAdd(ZusSubRowCode::ZcnaFamilyMember, true);
}

ui::ModalResult TfrmEditFCzlonRodzN::ShowAddZCZA()
{
    // In a ZCZA the member's address agrees with the insured person's, so the block is hidden. The
    // code passed here also sets the new sub-row apart from those of a ZCNA.
    return showAdd(ZusSubRowCode::ZczaFamilyMember, false);
}

ui::ModalResult TfrmEditFCzlonRodzN::ShowEditZCNA()
{
    // No sub-row code is needed for editing, as the row already exists; only the address block
    // depends on the kind.
    return showEdit(true);
}

ui::ModalResult TfrmEditFCzlonRodzN::ShowEditZCZA()
{
    return showEdit(false);
}

// Reads the sub-row, so it names the family member, while the heading of the form behind it names
// the insured person. A closed dataset gives an empty text.
QString TfrmEditFCzlonRodzN::Heading() const
{
    const db::Dataset& r = row();
    if (!r.isActive())
        return {};
    return r.fieldByName(QStringLiteral("NazwiskoUB")).asString() + QLatin1Char(' ')
        + r.fieldByName(QStringLiteral("ImieUb")).asString();
}
