/*
 * Edits the payroll constants of the working year together with the dated tables of minimum wages,
 * benefits and sick-pay indexes. The constructor binds the pages to DM1->tblStale and to tables
 * owned by the form; FormCreate opens four of those, and the first FormActivate opens the wages
 * and puts the constants on the row of A_Rok. There are two ways of saving: edits of the constants
 * gather in one record that btnOKClick posts or btnAnulujClick drops, while ListZapiszClick posts
 * a single list row at once. The two meet in saveMinimumWage, which copies the wage into the
 * constants.
 */
#include "payroll/forms/stale.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "payroll/year/minimumwages.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/repair.h"
#include "platform/db/session.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/exceptions.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <initializer_list>

// Cleared by the form's onDestroy handler, and only when it still points to the form being
// destroyed, so a newer form's pointer survives.
TfrmStale* frmStale = nullptr;

namespace {

const QString deleteQuestion = QStringLiteral("Czy na pewno chcesz skasować dane ?");
const QString cancelQuestion = QStringLiteral("Czy anulować wprowadzanie danych ?");
const QString pit8aRange
    = QStringLiteral("Stawki zryczałtowanego podatku (PIT-8A) muszą mieścić się w zakresie 0-100.");
const QString kwota30UbLimit = QStringLiteral(
    "Wysokość, do której pobierana jest składka na ub. emeryt. i rentowe nie może być większa "
    "od 999999,99");
const QString allFirmsQuestion
    = QStringLiteral("Uwaga !!! Poprawienie danych standardowych wpłynie na obliczenia\rw innych "
                     "firmach.\r\rCzy chcesz poprawić dane dla wszystkich firm ?");
// Indexed by month minus one, in step with monthCaptions. Both the edits on the page and the
// counts in btnZKalendarzaClick rely on this order.
const char* const dayFields[12] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec",
    "RoboDniKwiecien", "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien",
    "RoboDniWrzesien", "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};
const char* const monthCaptions[12]
    = {"Styczeń :", "Luty :", "Marzec :", "Kwiecień :", "Maj :", "Czerwiec :", "Lipiec :",
        "Sierpień :", "Wrzesień :", "Październik :", "Listopad :", "Grudzień :"};
const char* const quarters[4] = {"I", "II", "III", "IV"};

// Looked up at each call instead of being kept, so the session only has to exist by the time a
// form is built or activated.
db::Session* sessionYD()
{
    return db::Session::find(QStringLiteral("YD"));
}

// The object name takes only the text before the first space, so "Czas pracy w godz. :" gives
// lblCzas. Captions that begin with the same word share a name, and a label cannot be told apart
// by it.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lbl") + text.section(QLatin1Char(' '), 0, 0));
    return label;
}

// Without an explicit name the edit is called "dbe" plus the field, as in dbeCzasPracy. The list
// panels pass their own names because several of them edit a field with the same name, such as
// KWOTA.
ui::DbEdit* fieldEdit(
    db::DataSource* source, const QString& field, QWidget* parent, const QString& name = {})
{
    auto* edit = new ui::DbEdit(parent);
    edit->setObjectName(name.isEmpty() ? QStringLiteral("dbe") + field : name);
    edit->setDataSource(source);
    edit->setDataField(field);
    return edit;
}

// A value of blanks only counts as empty too, which a plain isNull test would let through.
bool isEmptyValue(const db::Field& field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

// The row of a list is being entered.
bool entering(const db::Dataset& dataSet)
{
    return dataSet.state() == db::DatasetState::Insert || dataSet.state() == db::DatasetState::Edit;
}

} // namespace

TfrmStale::TfrmStale(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmStale"));
    setWindowTitle(QStringLiteral("Stałe"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    // DM1 and its tblStale must exist before the form is built. The edits work directly on that
    // shared table's record, so an edit left pending would outlast the dialog; both closing
    // buttons therefore end it.
    dsStale = new db::DataSource(DM1->tblStale, this);
    dsStale->setObjectName(QStringLiteral("dsStale"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are made without a parent because addTab takes them over.
    tbsEtatowe = new QWidget;
    tbsEtatowe->setObjectName(QStringLiteral("tbsEtatowe"));
    PageControl1->addTab(tbsEtatowe, QStringLiteral("Etatowe"));
    PageControl2 = new QTabWidget(tbsEtatowe);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    (new QVBoxLayout(tbsEtatowe))->addWidget(PageControl2);
    tbsWskazniki = new QWidget;
    tbsWskazniki->setObjectName(QStringLiteral("tbsWskazniki"));
    PageControl2->addTab(tbsWskazniki, QStringLiteral("Wskaźniki"));
    tbsNajnizsze = new QWidget;
    tbsNajnizsze->setObjectName(QStringLiteral("tbsNajnizsze"));
    PageControl2->addTab(tbsNajnizsze, QStringLiteral("Najniższe wynagrodzenie"));
    tbsZleceniowe = new QWidget;
    tbsZleceniowe->setObjectName(QStringLiteral("tbsZleceniowe"));
    PageControl1->addTab(tbsZleceniowe, QStringLiteral("Zleceniowe"));
    tbsRodzinny = new QWidget;
    tbsRodzinny->setObjectName(QStringLiteral("tbsRodzinny"));
    PageControl1->addTab(tbsRodzinny, QStringLiteral("Zasiłek Rodzinny"));
    tbsWychowawczy = new QWidget;
    tbsWychowawczy->setObjectName(QStringLiteral("tbsWychowawczy"));
    PageControl1->addTab(tbsWychowawczy, QStringLiteral("Zasiłek Wych. / Pielęg."));
    tbsChorobowy = new QWidget;
    tbsChorobowy->setObjectName(QStringLiteral("tbsChorobowy"));
    PageControl1->addTab(tbsChorobowy, QStringLiteral("Zasiłek Chorobowy"));

    // The pages must exist before these calls fill them, and buildWskazniki must run before the
    // signals are connected below, since it creates btnZKalendarza.
    buildWskazniki();
    buildZleceniowe();
    buildLists();

    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(720, 520);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmStale::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmStale::btnAnulujClick);
    ui::on(btnZKalendarza, &QPushButton::clicked, this, &TfrmStale::btnZKalendarzaClick);
    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onDestroy = [this] {
        if (frmStale == this)
            frmStale = nullptr;
    };
}

TfrmStale::~TfrmStale() = default;

// Each call of the local add makes one caption and edit pair, stores the edit in the member passed
// by reference and moves on to the next row. Grid rows thus follow the order of the calls.
void TfrmStale::buildWskazniki()
{
    auto* grid = new QGridLayout(tbsWskazniki);
    int row = 0;
    auto add = [&](const QString& text, ui::DbEdit*& edit, const QString& field) {
        edit = fieldEdit(dsStale, field, tbsWskazniki);
        grid->addWidget(caption(text, tbsWskazniki), row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    };
    add(QStringLiteral("Czas pracy w godz. :"), dbeCzasPracy, QStringLiteral("CzasPracy"));
    add(QStringLiteral("Współczynnik do ekwiwalentu :"), dbeWsplEkwiwalentu,
        QStringLiteral("WsplEkwiwalentu"));
    add(QStringLiteral("Składka na ub. zdrowotne :"), dbeStopaKasaChorych,
        QStringLiteral("StopaKasaChorych"));
    add(QStringLiteral("Limit odliczenia składki na ub. zdrowotne :"), dbeLimitKasyChorych,
        QStringLiteral("LimitKasyChorych"));
    // add has already advanced the row counter, so row - 1 is the line just filled and the note
    // stands beside its edit.
    grid->addWidget(
        new QLabel(QStringLiteral("( istnieje od 2003 roku )"), tbsWskazniki), row - 1, 2);
    add(QStringLiteral("Współczynnik ubruttowienia :"), dbeWspUbruttowienia,
        QStringLiteral("WspUbruttowienia"));
    grid->addWidget(new QLabel(QStringLiteral("% (123,0164)"), tbsWskazniki), row - 1, 2);
    add(QStringLiteral("Roczna podstawa składki na ub. emeryt. i rentowe :"), dbeKwota30Ub,
        QStringLiteral("Kwota30Ub"));

    auto* days = new QGroupBox(QStringLiteral(" Miesięczne limity dni roboczych : "), tbsWskazniki);
    days->setObjectName(QStringLiteral("grbRoboDni"));
    auto* daysGrid = new QGridLayout(days);
    for (int m = 0; m < 12; ++m) {
        dbeRoboDni[m] = fieldEdit(dsStale, QLatin1String(dayFields[m]), days);
        QPalette palette = dbeRoboDni[m]->palette();
        palette.setColor(QPalette::Base, QColor(0, 255, 0));
        dbeRoboDni[m]->setPalette(palette);
        // Months run down in two blocks of six, each block taking a label column and an edit
        // column. For August m is 7, which gives row 1, label column 2 and edit column 3.
        daysGrid->addWidget(
            new QLabel(QString::fromUtf8(monthCaptions[m]), days), m % 6, (m / 6) * 2);
        daysGrid->addWidget(dbeRoboDni[m], m % 6, (m / 6) * 2 + 1);
    }
    cbxWzory = new QComboBox(days);
    cbxWzory->setObjectName(QStringLiteral("cbxWzory"));
    btnZKalendarza = new ui::Button(QStringLiteral("Z kalendarza"), days);
    btnZKalendarza->setObjectName(QStringLiteral("btnZKalendarza"));
    // Row 6 is the first one below the month rows 0 to 5.
    daysGrid->addWidget(cbxWzory, 6, 0, 1, 3);
    daysGrid->addWidget(btnZKalendarza, 6, 3);
    grid->addWidget(days, row, 0, 1, 3);
    grid->setRowStretch(row + 1, 1);
}

void TfrmStale::buildZleceniowe()
{
    auto* grid = new QGridLayout(tbsZleceniowe);
    int row = 0;
    auto add = [&](const QString& text, ui::DbEdit*& edit, const QString& field) {
        edit = fieldEdit(dsStale, field, tbsZleceniowe);
        grid->addWidget(caption(text, tbsZleceniowe), row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    };
    add(QStringLiteral("Zaliczka na podatek od prac zleconych   [%] "), dbeZaliczkaPodZleceniowy,
        QStringLiteral("ZaliczkaPodZleceniowy"));
    add(QStringLiteral("Składka ZUS od prac zleconych   [%] "), dbeZUSZlecenie,
        QStringLiteral("ZUSZlecenie"));
    add(QStringLiteral("Minimalna stawka godzinowa   [zł] "), dbeZlecenieMinStawkaGodz,
        QStringLiteral("ZlecenieMinStawkaGodz"));
    add(QStringLiteral("Zlecenie :"), dbeKosztyZlecenie, QStringLiteral("KosztyZlecenie"));
    add(QStringLiteral("Artystyczna :"), dbeKosztyArtystyczna, QStringLiteral("KosztyArtystyczna"));
    add(QStringLiteral("Społeczna :"), dbeKosztySpoleczna, QStringLiteral("KosztySpoleczna"));
    add(QStringLiteral("Biegłych :"), dbeKosztyBieglych, QStringLiteral("KosztyBieglych"));
    add(QStringLiteral("Udziały w org. stan.:"), dbeKosztyUdzialy, QStringLiteral("KosztyUdzialy"));
    add(QStringLiteral("Prawa autorskie :"), dbeKosztyPrawaAut, QStringLiteral("KosztyPrawaAut"));
    add(QStringLiteral("PIT-8A: świadczenia byłych pracowników [%] "), dbePodatZryczSwidczenia,
        QStringLiteral("PodatZryczSwidczenia"));
    add(QStringLiteral("PIT-8A: osoby zagraniczne [%] "), dbePodatZryczOsZagraniczne,
        QStringLiteral("PodatZryczOsZagraniczne"));
    add(QStringLiteral("PIT-8A: dywidendy [%] "), dbePodatZryczDywidendy,
        QStringLiteral("PodatZryczDywidendy"));
    add(QStringLiteral("PIT-8A: inne [%] "), dbePodatZryczInne, QStringLiteral("PodatZryczInne"));
    // This rate is shown but cannot be typed. btnOKClick still checks its range, which is why it
    // tests isEnabled before giving an edit the focus.
    dbePodatZryczSwidczenia->setReadOnly(true);
    dbePodatZryczSwidczenia->setEnabled(false);
    grid->setRowStretch(row, 1);
}

// One local function builds the common parts of all five lists, and the code after it supplies
// tables, columns and entry fields and picks out the edits that the save methods need for focus.
// No table is opened here: filters, index and afterOpen are put in place first, and FormCreate and
// FormActivate open them later.
void TfrmStale::buildLists()
{
    struct Column {
        const char* field;
        const char* title;
    };
    struct Entry {
        const char* label;
        const char* field;
        bool date;
    };
    // Returns only the frame with the grid; the caller adds it and then list.panel to a layout,
    // which puts the entry panel below the grid. The list is held by reference in the button
    // handlers, so it must live as long as the form, as its members do. A null edits pointer means
    // that the caller needs no access to the entry widgets.
    auto build = [this](TStaleList& list, const QString& name, QWidget* page, const QString& table,
                     const QString& filter, std::initializer_list<Column> columns,
                     std::initializer_list<Entry> entries, QList<QWidget*>* edits) {
        list.table = std::make_unique<db::TableDataset>(QStringLiteral("tbl") + name);
        list.table->setSession(sessionYD());
        list.table->setTableName(table);
        // The three benefit lists are views of one table, kept apart by TypZasilku. Without the
        // filter each would show the other kinds' rows as well.
        if (!filter.isEmpty()) {
            list.table->setFilter(filter);
            list.table->setFiltered(true);
        }
        list.source = new db::DataSource(list.table.get(), page);
        list.list = new QFrame(page);
        list.list->setObjectName(QStringLiteral("pnl%1Lista").arg(name));
        list.grid = new ui::DbGrid(list.list);
        list.grid->setObjectName(QStringLiteral("grd") + name);
        list.grid->setDataSource(list.source);
        list.grid->setReadOnly(true);
        for (const Column& c : columns)
            list.grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), 90);
        list.btnDodaj = new ui::Button(QStringLiteral("&Dodaj"), list.list);
        list.btnDodaj->setObjectName(QStringLiteral("btn%1Dodaj").arg(name));
        list.btnEdytuj = new ui::Button(QStringLiteral("&Edytuj"), list.list);
        list.btnEdytuj->setObjectName(QStringLiteral("btn%1Edytuj").arg(name));
        list.btnUsun = new ui::Button(QStringLiteral("&Usuń"), list.list);
        list.btnUsun->setObjectName(QStringLiteral("btn%1Usun").arg(name));
        auto* listButtons = new QVBoxLayout;
        for (ui::Button* b : {list.btnDodaj, list.btnEdytuj, list.btnUsun})
            listButtons->addWidget(b);
        listButtons->addStretch();
        auto* listLayout = new QHBoxLayout(list.list);
        listLayout->addWidget(list.grid, 1);
        listLayout->addLayout(listButtons);

        list.panel = new QFrame(page);
        list.panel->setObjectName(QStringLiteral("pnl") + name);
        list.panel->setFrameShape(QFrame::StyledPanel);
        auto* panelGrid = new QGridLayout(list.panel);
        int row = 0;
        for (const Entry& e : entries) {
            QWidget* edit;
            if (e.date) {
                auto* date = new ui::DbDateEdit(list.panel);
                date->setDataSource(list.source);
                date->setDataField(QLatin1String(e.field));
                edit = date;
            } else {
                edit = fieldEdit(list.source, QLatin1String(e.field), list.panel,
                    QStringLiteral("dbe%1%2").arg(name, QLatin1String(e.field)));
            }
            // Gives date edits their name, which the branch above leaves unset. The list's name in
            // the middle keeps fields with equal names apart, as in dbeRodzinnyKWOTA and
            // dbeWychowawczyKWOTA.
            edit->setObjectName(QStringLiteral("dbe%1%2").arg(name, QLatin1String(e.field)));
            panelGrid->addWidget(new QLabel(QString::fromUtf8(e.label), list.panel), row, 0);
            panelGrid->addWidget(edit, row, 1);
            // The order of the entries becomes the order of the edits, and the callers pick them
            // by index.
            if (edits)
                edits->append(edit);
            ++row;
        }
        list.btnZapisz = new ui::Button(QStringLiteral("&Zapisz"), list.panel);
        list.btnZapisz->setObjectName(QStringLiteral("btn%1Zapisz").arg(name));
        list.btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), list.panel);
        list.btnAnuluj->setObjectName(QStringLiteral("btn%1Anuluj").arg(name));
        // Stands on the row after the last entry. A list without entries gets the buttons on row
        // 0, and the caller moves them once it has added its own.
        panelGrid->addWidget(list.btnZapisz, row, 0);
        panelGrid->addWidget(list.btnAnuluj, row, 1);
        // Hidden until showPanel opens it for a row that is being added or edited.
        list.panel->hide();

        ui::connectGuarded(
            list.btnDodaj, &QPushButton::clicked, this, [this, &list] { ListDodajClick(list); });
        ui::connectGuarded(
            list.btnEdytuj, &QPushButton::clicked, this, [this, &list] { ListEdytujClick(list); });
        ui::connectGuarded(
            list.btnUsun, &QPushButton::clicked, this, [this, &list] { ListUsunClick(list); });
        ui::connectGuarded(
            list.btnZapisz, &QPushButton::clicked, this, [this, &list] { ListZapiszClick(list); });
        ui::connectGuarded(
            list.btnAnuluj, &QPushButton::clicked, this, [this, &list] { ListAnulujClick(list); });
        return list.list;
    };

    QList<QWidget*> edits;
    auto* najnizsze = new QVBoxLayout(tbsNajnizsze);
    najnizsze->addWidget(build(lstNajnizsze, QStringLiteral("Najnizsze"), tbsNajnizsze,
        QStringLiteral("d0019Y&D.db"), {}, {{"Data", "OD DATY"}, {"Kwota", "KWOTA"}},
        {{"Data :", "Data", true}, {"Wynagrodzenie :", "Kwota", false}}, &edits));
    najnizsze->addWidget(lstNajnizsze.panel);
    lstNajnizsze.table->setIndexName(QStringLiteral("idxRok"));
    // The casts are unchecked and rest on the entries above: the first is marked as a date and
    // becomes a DbDateEdit, the second is not and becomes a DbEdit. Moving an entry means changing
    // these indexes too.
    dbdNajnizszeData = static_cast<ui::DbDateEdit*>(edits[0]);
    dbeNajnizszeKwota = static_cast<ui::DbEdit*>(edits[1]);

    // The builder only appends, so without clearing, indexes 0 and 1 would still point to the
    // previous list's edits.
    edits.clear();
    auto* rodzinny = new QVBoxLayout(tbsRodzinny);
    rodzinny->addWidget(build(lstRodzinny, QStringLiteral("Rodzinny"), tbsRodzinny,
        QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 1"),
        {{"DataOd", "OD DATY"}, {"KWOTA", "KWOTA I"}, {"KWOTA_2", "KWOTA II"},
            {"KWOTA_3", "KWOTA III"}, {"UrodzenieDziecka", "UR. DZECKA"},
            {"KsztalcenieRehabilitacja", "KSZT. REH."}, {"RozpoczecieRoku", "ROZP. ROKU"},
            {"PodjecieNauki", "PODJ. NAUKI"}},
        {{"Od daty :", "DataOd", true}, {"Kwota zasiłku I :", "KWOTA", false},
            {"Kwota zasiłku II :", "KWOTA_2", false}, {"Kwota zasiłku III :", "KWOTA_3", false},
            {"Dodatek z tytułu urodzenia dziecka", "UrodzenieDziecka", false},
            {"Dodatek z tytułu kształcenia i rehabilitacji dziecka niepełnosprawnego",
                "KsztalcenieRehabilitacja", false},
            {"Dodatek z tytułu rozpoczęcia roku szkolnego", "RozpoczecieRoku", false},
            {"Dodatek z tytułu podjęcia przez dziecko nauki w szkole poza miejscem "
             "zamieszkania",
                "PodjecieNauki", false}},
        &edits));
    rodzinny->addWidget(lstRodzinny.panel);
    // The slot is the TypZasilku number minus one, here 1 - 1 = 0; saveBenefit finds the edit to
    // focus in the same way.
    dbdZasilekOd[0] = static_cast<ui::DbDateEdit*>(edits[0]);
    dbeZasilekKwota[0] = static_cast<ui::DbEdit*>(edits[1]);

    edits.clear();
    auto* wychowawczy = new QVBoxLayout(tbsWychowawczy);
    auto* wychGroup = new QGroupBox(QStringLiteral("Zasiłek wychowawczy"), tbsWychowawczy);
    auto* wychLayout = new QVBoxLayout(wychGroup);
    wychLayout->addWidget(build(lstWychowawczy, QStringLiteral("Wychowawczy"), wychGroup,
        QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 3"),
        {{"DataOd", "Od daty"}, {"KWOTA", "Kwota podstawowa"}, {"KWOTA_2", "Kwota podwyższona"}},
        {{"Od daty :", "DataOd", true}, {"Kwota zasiłku :", "KWOTA", false},
            {"Kw. podwyższona :", "KWOTA_2", false}},
        &edits));
    wychLayout->addWidget(lstWychowawczy.panel);
    // Kind 3 goes to slot 2 although it is built before kind 2, because the slot follows
    // TypZasilku and not the order on the page.
    dbdZasilekOd[2] = static_cast<ui::DbDateEdit*>(edits[0]);
    dbeZasilekKwota[2] = static_cast<ui::DbEdit*>(edits[1]);
    edits.clear();
    auto* pielGroup = new QGroupBox(QStringLiteral("Zasiłek pielęgnacyjny"), tbsWychowawczy);
    auto* pielLayout = new QVBoxLayout(pielGroup);
    pielLayout->addWidget(build(lstPielegnacyjny, QStringLiteral("Pielegnacyjny"), pielGroup,
        QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 2"),
        {{"DataOd", "OD DATY"}, {"KWOTA", "KWOTA"}},
        {{"Od daty :", "DataOd", true}, {"Kwota zasiłku :", "KWOTA", false}}, &edits));
    pielLayout->addWidget(lstPielegnacyjny.panel);
    dbdZasilekOd[1] = static_cast<ui::DbDateEdit*>(edits[0]);
    dbeZasilekKwota[1] = static_cast<ui::DbEdit*>(edits[1]);
    wychowawczy->addWidget(wychGroup);
    wychowawczy->addWidget(pielGroup);

    auto* chorobowy = new QVBoxLayout(tbsChorobowy);
    auto* walGroup = new QGroupBox(
        QStringLiteral(" Wspóczynnik waloryzacji podstawy zasiłku chorobowego : "), tbsChorobowy);
    walGroup->setObjectName(QStringLiteral("grbWaloryzacja"));
    auto* walLayout = new QVBoxLayout(walGroup);
    walLayout->addWidget(
        build(lstWaloryzacja, QStringLiteral("Waloryzacja"), walGroup, QStringLiteral("d0026Y&D"),
            {}, {{"Rok", "Rok"}, {"Kwartal", "Kwartał"}, {"Kwota", "Wskaźnik"}}, {}, nullptr));
    // The panel's layout is the grid made by the builder, so the cast holds as long as the builder
    // keeps using QGridLayout. This list has no entries because its quarter needs a combo box,
    // which the builder does not offer.
    auto* walPanel = static_cast<QGridLayout*>(lstWaloryzacja.panel->layout());
    cbxKwartal = new ui::DbComboBox(lstWaloryzacja.panel);
    cbxKwartal->setObjectName(QStringLiteral("cbxKwartal"));
    QStringList names, values;
    for (int q = 0; q < 4; ++q) {
        names << QLatin1String(quarters[q]);
        values << QString::number(q + 1);
    }
    cbxKwartal->setItems(names);
    cbxKwartal->setValues(values);
    cbxKwartal->setDataSource(lstWaloryzacja.source);
    cbxKwartal->setDataField(QStringLiteral("Kwartal"));
    dbeWalRok = fieldEdit(lstWaloryzacja.source, QStringLiteral("Rok"), lstWaloryzacja.panel,
        QStringLiteral("dbeWalRok"));
    dbeWalKwota = fieldEdit(lstWaloryzacja.source, QStringLiteral("Kwota"), lstWaloryzacja.panel,
        QStringLiteral("dbeWalKwota"));
    walPanel->addWidget(new QLabel(QStringLiteral("Kwartał :"), lstWaloryzacja.panel), 1, 0);
    walPanel->addWidget(cbxKwartal, 1, 1);
    walPanel->addWidget(new QLabel(QStringLiteral("Rok :"), lstWaloryzacja.panel), 2, 0);
    walPanel->addWidget(dbeWalRok, 2, 1);
    walPanel->addWidget(new QLabel(QStringLiteral("Wskaźnik wal. :"), lstWaloryzacja.panel), 3, 0);
    walPanel->addWidget(dbeWalKwota, 3, 1);
    // Adding a widget that the layout already holds moves it, so the buttons leave row 0 and end
    // up below the three fields.
    walPanel->addWidget(lstWaloryzacja.btnZapisz, 4, 0);
    walPanel->addWidget(lstWaloryzacja.btnAnuluj, 4, 1);
    walLayout->addWidget(lstWaloryzacja.panel);
    chorobowy->addWidget(walGroup);
    // Set before FormCreate opens the table, and run again after each later opening, so the labels
    // and the quarter's text do not depend on when that happens.
    lstWaloryzacja.table->afterOpen = [](db::Dataset& d) {
        db::Field& quarter = d.fieldByName(QStringLiteral("Kwartal"));
        quarter.setDisplayLabel(QStringLiteral("Kwartał"));
        quarter.onGetText = [](const db::Field& f, bool) {
            const int q = f.asInteger();
            // A stored 3 is shown as III. Values outside 1 to 4 give an empty text, which also
            // keeps the array index within range.
            return q >= 1 && q <= 4 ? QString::fromLatin1(quarters[q - 1]) : QString();
        };
        db::Field& index = d.fieldByName(QStringLiteral("Kwota"));
        index.setDisplayLabel(QStringLiteral("Wskaźnik"));
        index.setDisplayFormat(QStringLiteral("0.##'%'"));
    };
}

// Opens every list except the minimum wages, which FormActivate opens with the constants. The
// table must be open before UpdateListButtons, since a closed one leaves editing and deleting
// disabled.
void TfrmStale::FormCreate()
{
    for (TStaleList* list : {&lstRodzinny, &lstPielegnacyjny, &lstWychowawczy, &lstWaloryzacja}) {
        ReopenOnFolder(*list->table, DictionaryDbPath);
        list->table->last();
        UpdateListButtons(*list);
    }
    PageControl1->setCurrentWidget(tbsEtatowe);
    PageControl2->setCurrentWidget(tbsWskazniki);
}

void TfrmStale::FormActivate()
{
    // Once per showing: the year's row is taken and started only then.
    if (activated_)
        return;
    // Set before the work, so another activation during it, or after an error in it, does not
    // start the year's row a second time.
    activated_ = true;
    db::TableDataset& constants = *DM1->tblStale;
    ReopenOnFolder(constants, DictionaryDbPath);
    ReopenOnFolder(*lstNajnizsze.table, DictionaryDbPath);
    UpdateListButtons(lstNajnizsze);

    // The year uses the working days kept here; the change is stored at
    // once, so no pending edit of the data module outlives the dialog.
    db::TableDataset& years = *DM1->tblRokFirm;
    // Written only when the year's row is found and not yet marked, so an already marked year is
    // not stored again.
    if (years.isActive() && years.locate(QStringLiteral("Rok"), A_Rok)
        && !years.fieldByName(QStringLiteral("CzyLokalne")).asBoolean()) {
        years.edit();
        years.fieldByName(QStringLiteral("CzyLokalne")).setAsBoolean(true);
        years.post();
    }
    // Only the row of the working year is edited; a year without one starts
    // it here.
    if (!constants.locate(QStringLiteral("Rok"), A_Rok)) {
        // The row stays in the Insert state with only Rok set by this code. btnOKClick counts such
        // a row as changed even if nothing was typed, and btnAnulujClick removes it by cancelling.
        constants.append();
        constants.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    }
    setWindowTitle(QStringLiteral("Wprowadzanie i edycja danych stałych za rok %1").arg(A_Rok));

    cbxWzory->clear();
    db::QueryDataset patterns;
    patterns.setSession(sessionYD());
    patterns.setFolder(DictionaryDbPath);
    // Offers only patterns that have an entry on the first day of the year, which serves as the
    // sign that the calendar covers it. For 2024 the range runs from 1 January 00:00 up to but not
    // including 2 January 00:00. DISTINCT keeps a pattern with several entries on that day from
    // being listed twice.
    patterns.setSql(QStringLiteral(
        "SELECT DISTINCT w.NazwaWzoruKalendarza FROM \"d0004Y&D\" w JOIN \"d0005Y&D\" d "
        "ON d.IDPracownika = w.ID_KEY WHERE d.TimeIn >= :aOd AND d.TimeIn < :aDo "
        "ORDER BY w.NazwaWzoruKalendarza"));
    patterns.setParam(QStringLiteral("aOd"), QDateTime(QDate(A_Rok, 1, 1), QTime(0, 0)));
    patterns.setParam(QStringLiteral("aDo"), QDateTime(QDate(A_Rok, 1, 2), QTime(0, 0)));
    patterns.open();
    for (; !patterns.eof(); patterns.next())
        cbxWzory->addItem(patterns.field(0).asString());
    btnZKalendarza->setEnabled(cbxWzory->count() > 0);
    if (cbxWzory->count() == 0) {
        // The box is made editable only so that it can show a text that is not one of its items;
        // the button beside it is already disabled.
        cbxWzory->setEditable(true);
        cbxWzory->setEditText(QStringLiteral("Brak wzorów kalendarzy na obecny rok"));
    }
}

void TfrmStale::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, escControl_);
}

// Counts the chosen pattern's days of TypDnia 0 for each month and puts the twelve numbers into
// the constants' record. Nothing is posted here: the user still sees the numbers in the edits and
// can change them, and they are stored or dropped with the rest of the record.
void TfrmStale::btnZKalendarzaClick()
{
    // The count is a convenience: a pattern that cannot be read changes
    // nothing.
    db::ignoreOrdinaryErrors([this] {
        db::Session* session = sessionYD();
        // The name is matched without regard to case, and LIMIT 1 settles for one row if several
        // match.
        const QVariant pattern = session->scalar(
            QStringLiteral("SELECT ID_KEY FROM \"d0004Y&D\" WHERE "
                           "upper(NazwaWzoruKalendarza) = upper(:aNazwa) LIMIT 1"),
            {{QStringLiteral("aNazwa"), cbxWzory->currentText()}}, DictionaryDbPath);
        if (pattern.isNull())
            return;
        db::QueryDataset days;
        days.setSession(session);
        days.setFolder(DictionaryDbPath);
        days.setSql(QStringLiteral("SELECT TimeIn FROM \"d0005Y&D\" WHERE IDPracownika = :aWzor "
                                   "AND TypDnia = 0 AND TimeIn >= :aOd AND TimeIn <= :aDo"));
        days.setParam(QStringLiteral("aWzor"), pattern);
        days.setParam(QStringLiteral("aOd"), QDateTime(QDate(A_Rok, 1, 1), QTime(0, 0, 0, 1)));
        days.setParam(
            QStringLiteral("aDo"), QDateTime(QDate(A_Rok, 12, 31), QTime(23, 59, 59, 999)));
        days.open();
        std::array<int, 12> counts{};
        // Months 1 to 12 map to indexes 0 to 11, so an entry of 15 March raises counts[2]. The
        // query's date bounds keep the other years out of the totals.
        for (; !days.eof(); days.next())
            ++counts[days.field(0).asDateTime().date().month() - 1];
        db::Dataset& constants = *DM1->tblStale;
        // The record is touched only after all days have been read, so a failed read leaves the
        // old limits in place. A row already being added or edited is used as it is. Months
        // without a matching day are written as 0.
        if (!entering(constants))
            constants.edit();
        for (int m = 0; m < 12; ++m)
            constants.fieldByName(QLatin1String(dayFields[m])).setAsInteger(counts[m]);
    });
}

// Checks first, then the question, then the post. Each refusal returns without a modal result,
// which leaves the form open and the record's pending edits as they were. The checks read the
// record's fields and not the text in the edits.
void TfrmStale::btnOKClick()
{
    db::Dataset& constants = *DM1->tblStale;
    const std::pair<const char*, ui::DbEdit*> rates[] = {
        {"PodatZryczSwidczenia", dbePodatZryczSwidczenia},
        {"PodatZryczOsZagraniczne", dbePodatZryczOsZagraniczne},
        {"PodatZryczDywidendy", dbePodatZryczDywidendy},
        {"PodatZryczInne", dbePodatZryczInne},
    };
    for (const auto& [field, edit] : rates) {
        const db::Field& rate = constants.fieldByName(QLatin1String(field));
        // A missing rate is refused like one out of range, while 0 and 100 are both accepted. The
        // page is switched before the message so that the user sees the fields it speaks of.
        if (rate.isNull() || rate.asFloat() < 0 || rate.asFloat() > 100) {
            PageControl1->setCurrentWidget(tbsZleceniowe);
            ShowInformation(pit8aRange);
            if (edit->isEnabled())
                edit->setFocus();
            return;
        }
    }
    // 999999.99 itself is accepted; only a larger amount is refused. The edit lies on an inner
    // page, so both page controls have to be switched before it can take the focus.
    if (constants.fieldByName(QStringLiteral("Kwota30Ub")).asFloat() > 999999.99) {
        PageControl1->setCurrentWidget(tbsEtatowe);
        PageControl2->setCurrentWidget(tbsWskazniki);
        ShowInformation(kwota30UbLimit);
        dbeKwota30Ub->setFocus();
        return;
    }
    // A new row counts as changed in any case, an edited one only if a field was modified. Opening
    // the form and confirming it for an existing year therefore asks nothing.
    const bool changed = constants.state() == db::DatasetState::Insert
        || (constants.state() == db::DatasetState::Edit && constants.isModified());
    if (changed) {
        // Any answer but Yes goes back to the form with the edits still pending.
        if (AskConfirmation(allFirmsQuestion, 2) != ui::MsgButton::Yes)
            return;
        constants.post();
    } else if (entering(constants)) {
        // The record was put into editing but nothing was changed; ending the edit here keeps the
        // shared table from staying in that state after the form closes.
        constants.cancel();
    }
    setModalResult(ui::ModalResult::OK);
}

// Drops only the pending record of constants. Rows saved from the lists have been posted already
// and stay.
void TfrmStale::btnAnulujClick()
{
    if (entering(*DM1->tblStale))
        DM1->tblStale->cancel();
    setModalResult(ui::ModalResult::Cancel);
}

// Tells the lists apart by address, so it must be given one of the form's own members and not a
// copy. The number is the TypZasilku value used in the filters; 0 stands for the wage and
// revaluation lists, and callers use it as "not a benefit".
int TfrmStale::benefitKind(const TStaleList& list) const
{
    if (&list == &lstRodzinny)
        return 1;
    if (&list == &lstPielegnacyjny)
        return 2;
    if (&list == &lstWychowawczy)
        return 3;
    return 0;
}

// Must be called again after anything that can change whether the table has rows. Adding is left
// alone, as it is possible in an empty table.
void TfrmStale::UpdateListButtons(TStaleList& list)
{
    const bool any = list.table->isActive() && !list.table->isEmpty();
    list.btnEdytuj->setEnabled(any);
    list.btnUsun->setEnabled(any);
}

// Grid and panel share one table, so the grid is disabled while a row is entered: moving to
// another row would take the panel away from the record being edited. On closing, the buttons are
// worked out anew because the number of rows may have changed.
void TfrmStale::showPanel(TStaleList& list, bool shown)
{
    list.panel->setVisible(shown);
    list.list->setEnabled(!shown);
    if (!shown) {
        UpdateListButtons(list);
        list.grid->setFocus();
    }
}

// Only starts the row and shows it in the panel; it is stored by ListZapiszClick or given up by
// ListAnulujClick.
void TfrmStale::ListDodajClick(TStaleList& list)
{
    db::Dataset& rows = *list.table;
    rows.append();
    // The kind is not among the panel's fields, so it is set here. Without it the saved row would
    // not match its list's filter. The other lists start from the working year instead.
    if (const int kind = benefitKind(list))
        rows.fieldByName(QStringLiteral("TypZasilku")).setAsInteger(kind);
    else
        rows.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    showPanel(list, true);
}

void TfrmStale::ListEdytujClick(TStaleList& list)
{
    db::Dataset& rows = *list.table;
    if (rows.isEmpty())
        return;
    rows.edit();
    // The original key is kept so that saving can tell whether it was changed. One set of
    // remembered values serves all lists and is filled anew at each edit; a new row does not use
    // it, since the save methods test the Insert state first.
    if (benefitKind(list))
        rememberedDataOd_ = rows.fieldByName(QStringLiteral("DataOd")).value();
    if (&list == &lstWaloryzacja) {
        rememberedRok_ = rows.fieldByName(QStringLiteral("Rok")).value();
        rememberedKwartal_ = rows.fieldByName(QStringLiteral("Kwartal")).value();
    }
    showPanel(list, true);
}

void TfrmStale::ListUsunClick(TStaleList& list)
{
    db::Dataset& rows = *list.table;
    // An empty table ends the call before the question is asked.
    if (rows.isEmpty() || AskConfirmation(deleteQuestion, 2) != ui::MsgButton::Yes)
        return;
    rows.deleteRecord();
    // The wage list is read again, while the others move to their last row. The buttons are
    // updated afterwards because the deleted row may have been the only one.
    if (&list == &lstNajnizsze)
        rows.refresh();
    else
        rows.last();
    UpdateListButtons(list);
}

void TfrmStale::ListAnulujClick(TStaleList& list)
{
    // Cancelling a minimum wage asks nothing; the other lists ask first, and any answer but Yes
    // keeps the panel open with what was typed.
    if (&list != &lstNajnizsze && AskConfirmation(cancelQuestion, 2) != ui::MsgButton::Yes)
        return;
    if (entering(*list.table))
        list.table->cancel();
    showPanel(list, false);
}

// Chooses the save method by list. Each returns false after telling the user why, and the panel
// then stays open for a correction.
void TfrmStale::ListZapiszClick(TStaleList& list)
{
    // The focus leaves the active editor first, so one that passes on its text when it loses the
    // focus has done so before the fields are checked.
    list.btnZapisz->setFocus();
    bool saved;
    if (&list == &lstNajnizsze)
        saved = saveMinimumWage();
    else if (&list == &lstWaloryzacja)
        saved = saveRevaluation();
    else
        saved = saveBenefit(list);
    if (saved)
        showPanel(list, false);
}

bool TfrmStale::saveMinimumWage()
{
    // Every payroll reads this row: it is refused without its date or amount.
    db::Dataset& wages = *lstNajnizsze.table;
    if (isEmptyValue(wages.fieldByName(QStringLiteral("Data")))) {
        ShowInformation(
            QStringLiteral("Proszę podać datę, od której obowiązuje najniższe wynagrodzenie."));
        dbdNajnizszeData->setFocus();
        return false;
    }
    if (wages.fieldByName(QStringLiteral("Kwota")).isNull()) {
        ShowInformation(QStringLiteral("Proszę podać kwotę najniższego wynagrodzenia."));
        dbeNajnizszeKwota->setFocus();
        return false;
    }
    // Comes before the constants are touched, so a refused wage leaves no trace in them.
    if (!minimumWageNotLowered())
        return false;
    db::Dataset& constants = *DM1->tblStale;
    if (!entering(constants))
        constants.edit();
    // The amount only goes into the constants' pending record, which btnOKClick stores later,
    // whereas the wage row is posted right below. An edit must be open first, and one already in
    // progress is continued so that other changes in it are kept.
    constants.fieldByName(QStringLiteral("NajnizszeWynagrodzenie"))
        .setValue(wages.fieldByName(QStringLiteral("Kwota")).value());
    wages.post();
    return true;
}

// A wage lower than the one in force before it is refused: the panel stays
// open with what was typed.
bool TfrmStale::minimumWageNotLowered()
{
    db::TableDataset& wages = *lstNajnizsze.table;
    const QDate from = wages.fieldByName(QStringLiteral("Data")).asDate();
    const sys::Currency amount = wages.fieldByName(QStringLiteral("Kwota")).asCurrency();
    // A row without an Id yet is passed as nullopt. A stored row gives its Id, by which the search
    // can tell it from the other entries.
    const db::Field& id = wages.fieldByName(QStringLiteral("Id"));
    const std::optional<MinimumWageEntry> earlier
        = HigherEarlierMinimumWage(*wages.session(), wages.folder(), from, amount,
            id.isNull() ? std::nullopt : std::optional<int>(id.asInteger()));
    // No entry means no higher earlier wage, and the row may be saved. If 3000 applies from
    // January, then 2900 from July finds that entry and is refused.
    if (!earlier)
        return true;
    ShowInformation(LowerMinimumWageMessage(from, amount, *earlier));
    dbeNajnizszeKwota->setFocus();
    return false;
}

// Only for the three benefit lists: kind - 1 indexes the edit arrays, and a kind of 0 would give
// -1. ListZapiszClick ensures this by sending the other two lists elsewhere. Date and amount are
// checked first, then the date's uniqueness within the kind, and the post comes last.
bool TfrmStale::saveBenefit(TStaleList& list)
{
    const int kind = benefitKind(list);
    db::Dataset& rows = *list.table;
    const db::Field& dataOd = rows.fieldByName(QStringLiteral("DataOd"));
    if (isEmptyValue(dataOd)) {
        ShowInformation(QStringLiteral("Proszę podać datę, od której obowiązuje kwota zasiłku."));
        dbdZasilekOd[kind - 1]->setFocus();
        return false;
    }
    if (rows.fieldByName(QStringLiteral("KWOTA")).isNull()) {
        ShowInformation(QStringLiteral("Proszę podać kwotę zasiłku."));
        dbeZasilekKwota[kind - 1]->setFocus();
        return false;
    }
    // An edited row whose date is unchanged skips the search, which would otherwise find that same
    // row and report it as a duplicate. Correcting only the amount therefore needs no check.
    if (rows.state() == db::DatasetState::Insert || dataOd.value() != rememberedDataOd_) {
        // The data module's view filters by TypZasilkuFilter when it is
        // refreshed, so the search sees only this kind.
        TypZasilkuFilter = quint8(kind - 1);
        // The filter counts from 0, so kinds 1, 2 and 3 become 0, 1 and 2, and it keeps this value
        // afterwards. The search uses the data module's table because locate moves the current
        // row, and the list's own table is in the middle of an entry.
        db::TableDataset& view = *DM1->tblZasilki;
        ReopenOnFolder(view, DictionaryDbPath);
        view.refresh();
        if (view.locate(QStringLiteral("DataOd"), dataOd.value())) {
            ShowInformation(QStringLiteral("Zasiłek z tą datą został już wporwadzony.\rNie mogą "
                                           "istnieć dwie kwoty zasiłku z tą samą datą."));
            dbdZasilekOd[kind - 1]->setFocus();
            return false;
        }
    }
    try {
        rows.post();
    } catch (const db::DatabaseError& error) {
        // Damage to the table is not a matter of what was typed, so it is passed on to the caller.
        // Other database errors are shown with their message, and the panel stays open for another
        // try.
        if (error.isDamage())
            throw;
        ShowInformation(QStringLiteral("Zapis kwoty zasiłku nie powiódł się.\r") + error.message());
        return false;
    }
    return true;
}

// The quarter, year and index are required in that order, which is also their order in the panel,
// so the user is led to the first gap. Year and quarter together form the key, and only one row
// may exist for each pair.
bool TfrmStale::saveRevaluation()
{
    db::Dataset& rows = *lstWaloryzacja.table;
    if (rows.fieldByName(QStringLiteral("Kwartal")).isNull()) {
        ShowInformation(QStringLiteral("Proszę określić kwartał."));
        cbxKwartal->setFocus();
        return false;
    }
    if (rows.fieldByName(QStringLiteral("Rok")).isNull()) {
        ShowInformation(QStringLiteral("Proszę określić rok."));
        dbeWalRok->setFocus();
        return false;
    }
    if (rows.fieldByName(QStringLiteral("Kwota")).isNull()) {
        ShowInformation(QStringLiteral(
            "Proszę określić wskaźnik waloryzacji podstawy wymiaru zasiłku chorobowego."));
        dbeWalKwota->setFocus();
        return false;
    }
    const QVariant rok = rows.fieldByName(QStringLiteral("Rok")).value();
    const QVariant kwartal = rows.fieldByName(QStringLiteral("Kwartal")).value();
    // Either half of the key counts as a change: moving 2006 quarter 1 to 2006 quarter 2 starts
    // the search, while a new index for the same quarter does not and so cannot collide with its
    // own row.
    if (rows.state() == db::DatasetState::Insert || rok != rememberedRok_
        || kwartal != rememberedKwartal_) {
        db::TableDataset& view = *DM1->tblWalorcjaPodstZChorobowego;
        ReopenOnFolder(view, DictionaryDbPath);
        view.refresh();
        // Both fields must match at once, in the order named in the string; the same quarter of
        // another year is no duplicate. As with the benefits, a separate table is searched so that
        // the row being entered stays current.
        if (view.locate(QStringLiteral("Rok;Kwartal"), QVariantList{rok, kwartal})) {
            ShowInformation(QStringLiteral("Kwota waloryzacji dla tego kwartału już istnieje"));
            cbxKwartal->setFocus();
            return false;
        }
    }
    try {
        rows.post();
    } catch (const db::DatabaseError& error) {
        // The same division as in saveBenefit: damage goes on to the caller, and any other
        // database error gives a message and leaves the panel open.
        if (error.isDamage())
            throw;
        ShowMessageBox(QStringLiteral("Zapis do tabeli podstawy waloryzacji zasiłku chorobowego "
                                      "nie powiódł się."),
            {}, MsgFlags::OK);
        return false;
    }
    return true;
}
