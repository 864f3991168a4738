#include "declarations/pit40/edpit40_2014.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/baseforms.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "hr/findperson.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString HeaderKey = QStringLiteral("Rok;Pracownik;Typ");
const QString HeaderName = QStringLiteral("Deklaracja PIT - 40");

// The form's width on screen, and what it leaves free of the screen's height.
constexpr int FormWidth = 806;
constexpr int ScreenMargin = 50;
// The width of an amount's edit, so that part F's four columns fit the page.
constexpr int AmountWidth = 125;

// Captions of the positions with a control of their own outside part F.
struct Caption {
    int n;
    const char* text;
};

const Caption FirstPage[] = {
    {4, "4. Rok"},
    {5, "5. Urzad skarbowy, do którego adresowany jest formularz"},
    {8, "8. Nazwa pełna, REGON * / Nazwisko, pierwsze imię, data urodzenia **"},
    {9, "9. Identyfikator podatkowy NIP / numer PESEL (niepotrzebne skreślić)"},
    {11, "11. Nazwisko"},
    {12, "12. Pierwsze imię"},
    {10, "10. Data urodzenia (dzień - miesiąc - rok)"},
    {13, "13. Kraj"},
    {14, "14. Województwo"},
    {15, "15. Powiat"},
    {16, "16. Gmina"},
    {17, "17. Ulica"},
    {18, "18. Nr domu"},
    {19, "19. Nr lokalu"},
    {20, "20. Miejscowość"},
    {21, "21. Kod pocztowy"},
    {22, "22. Poczta"},
};

const Caption ThirdPage[] = {
    {57, "Składki na ubezpieczenia społeczne"},
    {58, "w tym zagraniczne, o których mowa w art. 26 ust. 1 pkt 2a ustawy"},
    {59, "Zwrot nienależnie pobranych świadczeń"},
    {60, "60. Podać rodzaj:"},
    {61, "Inne odliczenia od dochodu,"},
    {62, "Podstawa obliczenia podatku (po zaokrągleniu do pełnych złotych)"},
    {63, "Obliczony podatek - zgodnie z art.27 ustawy"},
    {64, "Doliczenie do podatku"},
    {65, "Podatek"},
    {66, "Składki na ubezpieczenie zdrowotne"},
    {67, "w tym zagraniczne, o których mowa w art. 27b ust. 1 pkt 2 ustawy"},
    {68, "Kwota składek z poz. 66, możliwa do odliczenia w roku podatkowym"},
    {69, "69. Podać rodzaj:"},
    {70, "Inne odliczenia od podatku,"},
    {71, "Podatek należny (po zaokrągleniu do pełnych złotych)"},
    {72,
        "Różnica pomiędzy podatkiem należnym a sumą zaliczek pobranych przez płatnika - DO "
        "ZAPŁATY  4)"},
    {73,
        "Różnica pomiędzy sumą zaliczek pobranych przez płatnika a podatkiem należnym - "
        "NADPŁATA  5)"},
    {74, "74. Imię"},
    {75, "75. Nazwisko"},
};

// Part F: a row's caption and its positions in the columns b, c, d and e
// (0 where the row has no such column).
struct PartFRow {
    const char* caption;
    int b, c, d, e;
};

const PartFRow PartF[] = {
    {"1. Należności ze stosunku: pracy,", 25, 26, 27, 28},
    {"W poz.29 należy wykazać przychody, do", 29, 30, 0, 0},
    {"2. Należności z tytułu członkostwa w rolniczej", 31, 0, 32, 33},
    {"3. Emerytury - renty zagraniczne", 34, 0, 35, 36},
    {"4. Należności za pracę przypadające", 37, 0, 38, 39},
    {"5. Działalność wykonywana osobiście,", 40, 41, 42, 43},
    {"6. Prawa autorskie i inne prawa, o których", 44, 0, 45, 46},
    {"W poz. 47 należy wykazać przychody, do których zastosowano 50% koszty uzyskania "
     "przychodów na podstawie art. 22 ust. 9 pkt 1-3 ustawy",
        47, 48, 0, 0},
    {"7. Inne źródła, niewymienione w wierszach", 49, 50, 51, 52},
    {"8. RAZEM", 53, 54, 55, 56},
};

QLabel* label(const QString& text, QWidget* parent, bool heading = false)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (heading) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

QWidget* page(QGridLayout*& grid)
{
    auto* p = new QWidget;
    p->setAutoFillBackground(true);
    p->setBackgroundRole(QPalette::Base);
    grid = new QGridLayout(p);
    return p;
}

QScrollArea* scrollBox(QTabWidget* pages, const char* tabName, const char* boxName,
    const QString& caption, QWidget* content, QWidget*& tab)
{
    tab = new QWidget;
    tab->setObjectName(QLatin1String(tabName));
    auto* box = new QScrollArea(tab);
    box->setObjectName(QLatin1String(boxName));
    box->setWidgetResizable(true);
    // The wrapped captions make the page's height depend on its width: a
    // scroll bar that came and went would leave the page laid out a bar's
    // width wider than the box, its right edge cut off.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setWidget(content);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    pages->addTab(tab, caption);
    return box;
}

QString footer(int page)
{
    return QStringLiteral("PIT- 40 (20)   %1/3").arg(page);
}

} // namespace

TfrmEdPIT40_2014::TfrmEdPIT40_2014(QWidget* owner)
    : TQvOldPitParent(owner)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-40"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setKeyPreview(true);
    setPosition(ui::FormPosition::ScreenCenter);

    tblPersonRep.setTableName(QStringLiteral("f0003Y&D.DB"));
    tblPersonRep.onFilterRecord = [this](db::Dataset& ds) { return tblPersonRepFilterRecord(ds); };
    tblPersonRep.setFiltered(true);
    dsDeklaracja = new db::DataSource(&mmtDeklaracja, this);
    dsDeklaracja->setObjectName(QStringLiteral("dsDeklaracja"));
    dsMaster = new db::DataSource(&tblPersonRep, this);
    dsMaster->setObjectName(QStringLiteral("dsMaster"));

    const auto edit = [this](int n, QWidget* parent, const char* name = "dbePoz_") {
        auto* e = new ui::DbEdit(parent);
        e->setObjectName(QLatin1String(name) + QString::number(n));
        e->setProperty("Tag", Pit40Calculation::PositionTag(n));
        e->setDataSource(dsDeklaracja);
        e->setDataField(Pit40Calculation::PositionName(n));
        if (Pit40Calculation::PositionTag(n) == WartoscCurrency)
            e->setFixedWidth(AmountWidth);
        return e;
    };
    const auto box = [this](const char* name, const QString& caption, int n, const QString& checked,
                         const QString& unchecked, QWidget* parent) {
        auto* b = new ui::DbCheckBox(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setDataSource(dsDeklaracja);
        b->setDataField(Pit40Calculation::PositionName(n));
        b->setValueChecked(checked);
        b->setValueUnchecked(unchecked);
        return b;
    };

    // ---- page 1: parts A to E ----
    QGridLayout* grid1;
    QWidget* page1 = page(grid1);
    grid1->setColumnStretch(1, 1);
    int row = 0;
    grid1->addWidget(label(QStringLiteral("ROCZNE OBLICZENIE PODATKU OD DOCHODU\nUZYSKANEGO PRZEZ "
                                          "PODATNIKA\nW ROKU PODATKOWYM"),
                         page1, true),
        row++, 0, 1, 2);
    grid1->addWidget(
        label(QStringLiteral("1. Identyfikator podatkowy NIP płatnika"), page1), row, 0);
    dbtPoz_1 = new ui::DbText(page1);
    dbtPoz_1->setObjectName(QStringLiteral("dbtPoz_1"));
    dbtPoz_1->setDataSource(dsDeklaracja);
    dbtPoz_1->setDataField(Pit40Calculation::PositionName(1));
    grid1->addWidget(dbtPoz_1, row++, 1);
    grid1->addWidget(
        label(QStringLiteral("Podstawa prawna: Art. 37 ust. 1 ustawy z dnia 26 lipca 1991r. o "
                             "podatku dochodowym od osób fizycznych (Dz. U. z 2012 r.poz. 361 z "
                             "późn. zm.),"),
            page1),
        row++, 0, 1, 2);
    grid1->addWidget(
        label(QStringLiteral("Termin składania: Do końca lutego roku następującego po roku "
                             "podatkowym - wyłącznie dla PIT-40 składanego urzędowi skarbowemu za "
                             "pomocą"),
            page1),
        row++, 0, 1, 2);
    const auto heading = [&](const char* text) {
        grid1->addWidget(label(QString::fromUtf8(text), page1, true), row++, 0, 1, 2);
    };
    const auto positionRow = [&](int n, const char* text) {
        grid1->addWidget(label(QString::fromUtf8(text), page1), row, 0);
        dbePoz[size_t(n)] = edit(n, page1);
        grid1->addWidget(dbePoz[size_t(n)], row++, 1);
    };
    heading("A. MIEJSCE I CEL SKŁADANIA FORMULARZA");
    for (const Caption& c : FirstPage) {
        if (c.n == 8)
            heading("B. DANE IDENTYFIKACYJNE PŁATNIKA");
        if (c.n == 9)
            heading("C. DANE PODATNIKA");
        if (c.n == 9)
            heading("C.1. DANE IDENTYFIKACYJNE");
        if (c.n == 13)
            heading("C.2. ADRES ZAMIESZKANIA");
        positionRow(c.n, c.text);
        if (c.n == 5) {
            grid1->addWidget(
                label(QStringLiteral("6. Cel złożenia formularza (zaznaczyć właściwy kwadrat):"),
                    page1),
                row, 0);
            auto* six = new QWidget(page1);
            auto* sixRow = new QHBoxLayout(six);
            sixRow->setContentsMargins(0, 0, 0, 0);
            dbePoz_6_1 = box("dbePoz_6_1", QStringLiteral("1. złożenie formularza"), 6,
                QStringLiteral("1"), QStringLiteral("2"), six);
            dbePoz_6_2 = box("dbePoz_6_2", QStringLiteral("2. korekta formularza  1)"), 6,
                QStringLiteral("2"), QStringLiteral("1"), six);
            sixRow->addWidget(dbePoz_6_1);
            sixRow->addWidget(dbePoz_6_2);
            grid1->addWidget(six, row++, 1);
            grid1->addWidget(
                label(QStringLiteral("7. Rodzaj płatnika (zaznaczyć właściwy kwadrat)"), page1),
                row, 0);
            auto* seven = new QWidget(page1);
            auto* sevenRow = new QHBoxLayout(seven);
            sevenRow->setContentsMargins(0, 0, 0, 0);
            dbePoz_7_1 = box("dbePoz_7_1", QStringLiteral("1. płatnik niebędący osobą fizyczną"), 7,
                QStringLiteral("1"), QStringLiteral("2"), seven);
            dbePoz_7_2 = box("dbePoz_7_2", QStringLiteral("2. osoba fizyczna"), 7,
                QStringLiteral("2"), QStringLiteral("1"), seven);
            sevenRow->addWidget(dbePoz_7_1);
            sevenRow->addWidget(dbePoz_7_2);
            grid1->addWidget(seven, row++, 1);
        }
    }
    heading("D. INFORMACJA O ZAŁĄCZNIKU");
    grid1->addWidget(label(QStringLiteral("23."), page1), row, 0);
    dbePoz_23 = box(
        "dbePoz_23", QStringLiteral("PIT-R"), 23, QStringLiteral("1"), QStringLiteral("0"), page1);
    grid1->addWidget(dbePoz_23, row++, 1);
    heading("E. INFORMACJA O KOSZTACH UZYSKANIA PRZYCHODÓW");
    grid1->addWidget(label(QStringLiteral("24. Koszty uzyskania przychodów, wykazane z poz. 26, "
                                          "zostały uwzględnione do wysokości przysługującej "
                                          "podatnikowi (zaznaczyć właściwy kwadrat):"),
                         page1),
        row++, 0, 1, 2);
    const char* const costTexts[5] = {"1. z jednego stosunku pracy (stosunków",
        "2. z więcej niż jednego stosunku pracy", "3. z jednego stosunku pracy (stosunków",
        "4. z więcej niż jednego stosunku pracy", "5. na podstawie wydatków faktycznie"};
    for (int k = 1; k <= 5; ++k) {
        QStringList others;
        for (int j = 1; j <= 5; ++j) {
            if (j != k)
                others << QString::number(j);
        }
        const QByteArray name = "dbePoz_24_" + QByteArray::number(k);
        dbePoz_24[size_t(k - 1)] = box(name.constData(), QString::fromUtf8(costTexts[k - 1]), 24,
            QString::number(k), others.join(QLatin1Char(';')), page1);
        grid1->addWidget(dbePoz_24[size_t(k - 1)], row++, 0, 1, 2);
    }
    grid1->addWidget(label(footer(1), page1), row++, 0, 1, 2, Qt::AlignRight);
    grid1->setRowStretch(row, 1);

    // ---- page 2: part F ----
    QGridLayout* grid2;
    QWidget* page2 = page(grid2);
    grid2->setColumnStretch(0, 1);
    grid2->addWidget(label(QStringLiteral("F. DOCHODY PODATNIKA I ZALICZKA POBRANA PRZEZ PŁATNIKA"),
                         page2, true),
        0, 0, 1, 5);
    const char* const columns[4]
        = {"Przychód", "Koszty uzyskania", "Dochód\n(b - c)", "Zaliczka pobrana"};
    for (int c = 0; c < 4; ++c)
        grid2->addWidget(label(QString::fromUtf8(columns[c]), page2, true), 1, c + 1);
    row = 2;
    for (const PartFRow& f : PartF) {
        grid2->addWidget(label(QString::fromUtf8(f.caption), page2), row, 0);
        const int cells[4] = {f.b, f.c, f.d, f.e};
        for (int c = 0; c < 4; ++c) {
            if (cells[c] == 0)
                continue;
            dbePoz[size_t(cells[c])] = edit(cells[c], page2);
            grid2->addWidget(dbePoz[size_t(cells[c])], row, c + 1);
        }
        ++row;
    }
    grid2->addWidget(label(footer(2), page2), row++, 0, 1, 5, Qt::AlignRight);
    grid2->setRowStretch(row, 1);

    // ---- page 3: parts G to J ----
    QGridLayout* grid3;
    QWidget* page3 = page(grid3);
    grid3->setColumnStretch(0, 1);
    row = 0;
    for (const Caption& c : ThirdPage) {
        grid3->addWidget(label(QString::fromUtf8(c.text), page3), row, 0);
        ui::DbEdit* e = c.n == 60 ? (debPoz_60 = edit(60, page3, "debPoz_")) : edit(c.n, page3);
        if (c.n != 60)
            dbePoz[size_t(c.n)] = e;
        grid3->addWidget(e, row++, 1);
    }
    grid3->addWidget(label(QStringLiteral("Pouczenie"), page3, true), row++, 0, 1, 2);
    grid3->addWidget(label(footer(3), page3), row++, 0, 1, 2, Qt::AlignRight);
    grid3->setRowStretch(row, 1);

    pgcPIT11 = new QTabWidget(this);
    pgcPIT11->setObjectName(QStringLiteral("pgcPIT11"));
    sbxPIT11str1 = scrollBox(
        pgcPIT11, "tbsPIT11_1", "sbxPIT11str1", QStringLiteral("Strona &1"), page1, tbsPIT11_1);
    sbxPIT11str2 = scrollBox(
        pgcPIT11, "tbsPIT11_2", "sbxPIT11str2", QStringLiteral("Strona &2"), page2, tbsPIT11_2);
    sbxPIT11str3 = scrollBox(
        pgcPIT11, "tbsTrzecia", "sbxPIT11str3", QStringLiteral("Strona &3"), page3, tbsTrzecia);

    auto* buttons = new QWidget(this);
    const DeclarationButtons buttonSet = MakeDeclarationButtons(buttons);
    btnOK = buttonSet.ok;
    btnAnuluj = buttonSet.cancel;
    btnPrzelicz = buttonSet.recalculate;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->addStretch();
    buttonRow->addWidget(btnOK);
    buttonRow->addWidget(btnAnuluj);
    buttonRow->addWidget(btnPrzelicz);
    buttonRow->addStretch();
    setCancelButton(btnAnuluj);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->addWidget(pgcPIT11, 1);
    outer->addWidget(buttons);

    // The exit handlers run once the left control has written its field.
    for (int n = 25; n <= 56; ++n) {
        ui::DbEdit* e = dbePoz[size_t(n)];
        connect(e, &ui::MaskEdit::valueCommitted, this,
            ui::guarded([this, e] { dbePoz_36_62_Exit(e); }), Qt::QueuedConnection);
    }
    for (int n = 57; n <= Pit40Calculation::PositionCount; ++n)
        if (Pit40Calculation::SumsOnlyOnExit(n))
            connect(dbePoz[size_t(n)], &ui::MaskEdit::valueCommitted, this,
                ui::guarded([this] { ObliczSumyOnExit(); }), Qt::QueuedConnection);
    for (ui::DbCheckBox* b : {dbePoz_6_1, dbePoz_6_2, dbePoz_7_1, dbePoz_7_2})
        ui::connectGuarded(b, &QCheckBox::clicked, this, [this, b] { dbePoz_CheckBox_Click(b); });
    for (ui::DbCheckBox* b : dbePoz_24)
        ui::connectGuarded(b, &QCheckBox::clicked, this, [this, b] { dbePoz_CheckBox_Click(b); });

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEdPIT40_2014::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEdPIT40_2014::btnAnulujClick);
    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TfrmEdPIT40_2014::btnPrzeliczClick);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, NilEscapeControl);
    };
}

void TfrmEdPIT40_2014::FormCreate()
{
    pgcPIT11->setCurrentIndex(0);
    for (QScrollArea* b : {sbxPIT11str1, sbxPIT11str2, sbxPIT11str3}) {
        b->horizontalScrollBar()->setValue(0);
        b->verticalScrollBar()->setValue(0);
    }
    Pit40Calculation::AddPositionFields(mmtDeklaracja);
    for (int n = 1; n <= Pit40Calculation::PositionCount; ++n) {
        if (Pit40Calculation::PositionTag(n) == WartoscCurrency)
            mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(n))
                .setDisplayFormat(QStringLiteral("#,##0.00"));
    }
    mmtDeklaracja.open();
    BrowseSet = DmPrcGetBrowseSrc();
    BrowseSet->open();
    EditSet = DmPrcGetEditSrc();
    EditSet->open();
    DmPrcGetDataSetMatrix();
    ValuesSet = DataSetMatrix[0];
    PayrollRowsSet = DataSetMatrix[1];
    ContractsSet = DataSetMatrix[2];
    TaxScaleSet = DataSetMatrix[3];
    BillsSet = DataSetMatrix[4];
    tblPersonRep.close();
    tblPersonRep.setSession(EditSet->session());
    tblPersonRep.setFolder(FirmDbPath);
    tblPersonRep.open();
}

void TfrmEdPIT40_2014::FormShow()
{
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        resize(FormWidth, area.height() - ScreenMargin);
        move(int(RoundHalfEven((area.width() - FormWidth) / 2.0L)), y());
    }
    if (btnOK->isEnabled())
        btnOK->setFocus();
}

bool TfrmEdPIT40_2014::tblPersonRepFilterRecord(db::Dataset& DataSet)
{
    return DataSet.fieldByName(QStringLiteral("ID")).asInteger() == EmployeeId;
}

Pit40TaxScale TfrmEdPIT40_2014::taxScale() const
{
    return Pit40TaxScale::OfYear(*TaxScaleSet, A_Rok);
}

void TfrmEdPIT40_2014::positionEmployee()
{
    if (!tblPersonRep.isActive())
        tblPersonRep.open();
    tblPersonRep.refresh();
    tblPersonRep.first();
}

void TfrmEdPIT40_2014::NewDeclaration()
{
    NewDeclarationForMonth(A_Miesiac);
}

void TfrmEdPIT40_2014::NewDeclarationForMonth(int Month)
{
    // The picker's mode of the PIT-40 register.
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(28));
    if (!chosen)
        return;
    EmployeeId = *chosen;
    newForEmployee(Month);
}

void TfrmEdPIT40_2014::NewDeclarationForEmployee(int EmployeeId_)
{
    EmployeeId = EmployeeId_;
    newForEmployee(A_Miesiac);
}

void TfrmEdPIT40_2014::newForEmployee(int month)
{
    // Another workstation may have made the employee's declaration meanwhile.
    BrowseSet->refresh();
    if (BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit40)})) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa")).setAsString(HeaderName);
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(Pit40Calculation::Ver);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit40);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        if (mmtDeklaracja.isEditing())
            mmtDeklaracja.cancel();
        mmtDeklaracja.emptyTable();
        mmtDeklaracja.append();
        CalculateDeclaration();
        EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
            .setAsString(EmployeeNameText(tblPersonRep));
        showModal();
    } catch (...) {
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

void TfrmEdPIT40_2014::dropPendingHeader()
{
    DropPendingDeclaration(mmtDeklaracja, EditSet);
}

void TfrmEdPIT40_2014::EditDeclaration()
{
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    DmPrcEdit();
    try {
        if (ValuesSet->isActive())
            ValuesSet->close();
        ValuesSet->open();
        if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == Pit40Calculation::OlderVer)
            ConvertOlderVersion();
        if (!VersionFits(QStringLiteral("PIT-40"), mmtDeklaracja, *EditSet, *ValuesSet, *BrowseSet,
                Id, [this](int month) { NewDeclarationForMonth(month); }))
            return;
        positionEmployee();
        calculation_.Load(*ValuesSet);
        db::Field& costType = mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(24));
        const int code = costType.asString().toInt();
        if (costType.isNull() || code < 1 || code > 5)
            costType.setAsString(QStringLiteral("1"));
        showModal();
    } catch (...) {
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

void TfrmEdPIT40_2014::ConvertOlderVersion()
{
    const std::vector<PositionValue> values = calculation_.ConvertOlderVersion(*ValuesSet);
    db::Transaction transaction(*EditSet->session());
    ValuesSet->last();
    while (!ValuesSet->isEmpty() && !ValuesSet->bof()) {
        // The value set may hold another header's rows; those stay.
        if (ValuesSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() == Id)
            ValuesSet->deleteRecord();
        if (ValuesSet->isEmpty())
            break;
        ValuesSet->prior();
    }
    WriteDeclarationValues(*ValuesSet, Id, values);
    if (!EditSet->isEditing())
        DmPrcEdit();
    EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(Pit40Calculation::Ver);
    DmPrcPost();
    transaction.commit();
    DmPrcEdit();
}

void TfrmEdPIT40_2014::CalculateDeclaration()
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRowsSet);
    auto* bills = dynamic_cast<db::QueryDataset*>(BillsSet);
    if (!rows || !bills || !ContractsSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-40."));
    // Read first: a year without a scale stops before any position changes.
    const Pit40TaxScale scale = taxScale();
    tblPersonRep.close();
    tblPersonRep.setFolder(FirmDbPath);
    positionEmployee();

    Pit40Context context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    UseCalculationProgress(context, this);
    calculation_.CalculateDeclaration(
        A_Rok, tblPersonRep, *rows, *ContractsSet, *bills, scale, context);
}

void TfrmEdPIT40_2014::CalculateSums()
{
    if (Busy() || !mmtDeklaracja.isEditing())
        return;
    calculation_.CalculateSums(taxScale());
}

void TfrmEdPIT40_2014::dbePoz_36_62_Exit(QObject* Sender)
{
    if (Busy() || !mmtDeklaracja.isEditing())
        return;
    bool isNumber = false;
    const int n = Sender && qobject_cast<ui::DbEdit*>(Sender)
        ? Sender->objectName().mid(7).toInt(&isNumber)
        : 0;
    if (isNumber)
        calculation_.PositionLeft(n, taxScale());
    else
        calculation_.CalculateSums(taxScale());
}

void TfrmEdPIT40_2014::ObliczSumyOnExit()
{
    CalculateSums();
}

void TfrmEdPIT40_2014::dbePoz_CheckBox_Click(QObject* Sender)
{
    auto* clicked = qobject_cast<ui::DbCheckBox*>(Sender);
    if (!clicked || !mmtDeklaracja.isEditing())
        return;
    const QString field = clicked->dataField();
    bool* guard = field == QLatin1String("Poz_6") ? &InPoz6Click
        : field == QLatin1String("Poz_7")         ? &InPoz7Click
        : field == QLatin1String("Poz_24")        ? &InPoz24Click
                                                  : nullptr;
    if (!guard || *guard)
        return;
    const QScopedValueRollback<bool> inClick(*guard, true);
    // Every box of the position shows the field: writing the clicked box's
    // value checks it and unchecks the others, a checked box included.
    mmtDeklaracja.fieldByName(field).setAsString(
        clicked->valueChecked().section(QLatin1Char(';'), 0, 0));
}

void TfrmEdPIT40_2014::btnOKClick()
{
    if (mmtDeklaracja.isEditing())
        mmtDeklaracja.post();
    db::Field& costType = mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(24));
    if (!costType.isNull()) {
        int code = 5;
        for (int k = 4; k >= 1; --k) {
            if (dbePoz_24[size_t(k - 1)]->isChecked())
                code = k;
        }
        mmtDeklaracja.edit();
        costType.setAsString(QString::number(code));
        mmtDeklaracja.post();
    }
    SaveFromEditor(
        *this, mmtDeklaracja, *EditSet, *ValuesSet, *BrowseSet,
        [this] { return calculation_.Values(); }, Id);
}

void TfrmEdPIT40_2014::btnAnulujClick()
{
    DmPrcCancel();
}

void TfrmEdPIT40_2014::btnPrzeliczClick()
{
    CalculateDeclaration();
}
