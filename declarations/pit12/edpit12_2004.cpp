#include "declarations/pit12/edpit12_2004.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "hr/findperson.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString FormName = QStringLiteral("PIT-12");

constexpr int FormWidth = 787;

// The legal basis of page 1; 2004 shows none of its own.
QString podstawa(int edition, int year)
{
    const QString caption = QStringLiteral("Art. 37, ust. 1 ustawy z dnia 26 lipca 1991 r. o "
                                           "podatku dochodowym od osób fizycznych (%PODSTAWA%),");
    if (edition == 2013)
        return QString(caption).replace(
            QStringLiteral("%PODSTAWA%"), QStringLiteral("Dz.U. z 2012 r. poz.361 z późn. zm."));
    if (edition == 2004)
        return QString();
    return QString(caption).replace(QStringLiteral("%PODSTAWA%"),
        year > 2010 ? QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.")
                    : QStringLiteral("Dz.U. z 2000 r Nr 14, poz.176 z późn. zm."));
}

} // namespace

TfrmEditPIT12_2004::TfrmEditPIT12_2004(QWidget* owner)
    : TfrmEditPIT12_2004(owner, 2004)
{
}

TfrmEditPIT12_2004::TfrmEditPIT12_2004(QWidget* owner, int year)
    : ui::Form(owner)
    , calculation(mmtDeklaracja, Pit12EditionOfYear(year))
{
    setObjectName(QLatin1String(Edition().className).mid(1));
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = QStringLiteral("Deklaracja PIT-12"),
            .sourceName = QStringLiteral("srcDeklaracja"),
            .pagesName = QStringLiteral("pgcPIT8b"),
            .pageCount = 1});
    srcDeklaracja = frame.source;
    pgcPIT8b = frame.pages;
    QRBand1 = frame.bands.front();
    buildPage();
    const DeclarationButtons buttonSet = AddDeclarationEditorButtons(*this, *pgcPIT8b);
    btnPrzelicz = buttonSet.recalculate;
    btnPrzelicz->setText(QStringLiteral("&Odśwież"));
    btnOK = buttonSet.ok;
    btnAnuluj = buttonSet.cancel;

    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TfrmEditPIT12_2004::btnPrzeliczClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditPIT12_2004::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditPIT12_2004::btnAnulujClick);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmEditPIT12_2004::buildPage()
{
    const Pit12Edition& e = Edition();
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto* grid = new QVBoxLayout(page);
    const auto captioned = [&](int n, const QString& caption) {
        grid->addWidget(
            DeclarationLabel(QString::number(n) + QStringLiteral(". ") + caption, page));
        QWidget* control = nullptr;
        if (n == 1) {
            auto* shown = new ui::DbText(page);
            shown->setFrameShape(QFrame::Box);
            shown->setDataSource(srcDeklaracja);
            shown->setDataField(PositionFieldName(n));
            control = shown;
        } else if (n == e.office) {
            auto* memo = new ui::DbMemo(page);
            memo->setMaximumHeight(60);
            memo->setDataSource(srcDeklaracja);
            memo->setDataField(PositionFieldName(n));
            control = memo;
        } else {
            auto* edit = new ui::DbEdit(page);
            edit->setDataSource(srcDeklaracja);
            edit->setDataField(PositionFieldName(n));
            control = edit;
        }
        control->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
        control->setProperty("Tag", Pit12Calculation::PositionTag(e, n));
        dbePoz[size_t(n)] = control;
        grid->addWidget(control);
    };
    grid->addWidget(DeclarationLabel(QStringLiteral("PIT-12"), page, true));
    qrlPodstawa = DeclarationLabel(QString(), page);
    qrlPodstawa->setObjectName(QStringLiteral("qrlPodstawa"));
    grid->addWidget(qrlPodstawa);
    qrlRokPodatk = DeclarationLabel(QString(), page);
    qrlRokPodatk->setObjectName(QStringLiteral("qrlRokPodatk"));
    grid->addWidget(qrlRokPodatk);
    captioned(1,
        e.peselFirst ? QStringLiteral("Identyfikator podatkowy NIP / numer PESEL")
                     : QStringLiteral("Identyfikator podatkowy NIP"));
    captioned(2, QStringLiteral("Nazwisko"));
    captioned(3, QStringLiteral("Pierwsze imię"));
    captioned(4, QStringLiteral("Data urodzenia"));
    if (e.peselAt)
        captioned(e.peselAt, QStringLiteral("Numer PESEL"));
    static const char* const address[10] = {"Kraj", "Województwo", "Powiat", "Gmina", "Ulica",
        "Nr domu", "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
    const int first = e.withCountry ? 0 : 1;
    for (int i = first; i < 10; ++i)
        captioned(e.addressFrom + i - first, QString::fromUtf8(address[i]));
    captioned(e.office, QStringLiteral("Urząd skarbowy"));
    captioned(e.office + 1, QStringLiteral("Data wypełnienia"));
    captioned(e.office + 2, QStringLiteral("Płatnik"));
    captioned(e.positionCount - 1, QStringLiteral("Kwota zwróconych świadczeń"));
    captioned(e.positionCount, QStringLiteral("Koszty dojazdu"));
    grid->addStretch(1);
    QRBand1->setWidget(page);
}

void TfrmEditPIT12_2004::FormCreate()
{
    FindPersonMode = fpmPIT12;
    qrlRokPodatk->setText(
        QString::fromUtf8(Edition().request).replace(QStringLiteral("%d"), QString::number(A_Rok)));
    qrlPodstawa->setText(podstawa(Edition().year, A_Rok));
    QRBand1->verticalScrollBar()->setValue(0);
    BrowseSet = DmPrcGetBrowseSrc();
    EditSet = DmPrcGetEditSrc();
    if (!BrowseSet || !EditSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-12."));
    BrowseSet->open();
    EditSet->open();
    DmPrcGetDataSetMatrix();
    ValuesDataSet = DataSetMatrix[0];
    PersonDataSet = DataSetMatrix[1];
    if (!PersonDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-12."));
    PersonDataSet->open();
    Pit12Calculation::AddPositionFields(mmtDeklaracja, Edition());
    mmtDeklaracja.open();
}

void TfrmEditPIT12_2004::FormShow()
{
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

void TfrmEditPIT12_2004::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, escControl);
}

// ---- entries ----------------------------------------------------------------------

void TfrmEditPIT12_2004::NewDeclaration()
{
    NewDeclarationForMonth(A_Miesiac);
}

void TfrmEditPIT12_2004::NewDeclarationForMonth(int Month)
{
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(fpmPIT12);
    if (chosen)
        newForEmployee(*chosen, Month);
}

void TfrmEditPIT12_2004::NewDeclarationForEmployee()
{
    newForEmployee(Key_Person, A_Miesiac);
}

void TfrmEditPIT12_2004::positionEmployee()
{
    PersonDataSet->refresh();
    PersonDataSet->locate(QStringLiteral("ID"), EmployeeId);
}

void TfrmEditPIT12_2004::newForEmployee(int Employee, int Month)
{
    EmployeeId = Employee;
    BrowseSet->refresh();
    if (BrowseSet->locate(QStringLiteral("ROK;PRACOWNIK;TYP"), {A_Rok, Employee, int(typPit12)})) {
        EditDeclaration();
        return;
    }
    positionEmployee();
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa"))
            .setAsString(QStringLiteral("Deklaracja PIT - 12"));
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(Month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(Edition().ver);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit12);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(Employee);
        EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
            .setAsString(EmployeeNameText(*PersonDataSet));
        if (mmtDeklaracja.isEditing())
            mmtDeklaracja.cancel();
        mmtDeklaracja.emptyTable();
        mmtDeklaracja.append();
        HeaderId = 0;
        if (!ValuesDataSet->isActive())
            ValuesDataSet->open();
        CalculateDeclaration();
        showModal();
    } catch (...) {
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

void TfrmEditPIT12_2004::EditDeclaration()
{
    HeaderId = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    try {
        positionEmployee();
        DmPrcEdit();
        if (ValuesDataSet->isActive())
            ValuesDataSet->close();
        ValuesDataSet->open();
        if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == Edition().olderVer) {
            const std::vector<PositionValue> rows
                = calculation.ConvertStored(*ValuesDataSet, *PersonDataSet);
            db::Transaction transaction(*EditSet->session());
            ValuesDataSet->first();
            while (!ValuesDataSet->isEmpty() && !ValuesDataSet->eof()) {
                if (ValuesDataSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() == HeaderId)
                    ValuesDataSet->deleteRecord();
                else
                    ValuesDataSet->next();
            }
            WriteDeclarationValues(*ValuesDataSet, HeaderId, rows);
            if (!EditSet->isEditing())
                DmPrcEdit();
            EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(Edition().ver);
            DmPrcPost();
            transaction.commit();
            DmPrcEdit();
        }
        if (!VersionFits(FormName, mmtDeklaracja, *EditSet, *ValuesDataSet, *BrowseSet, HeaderId,
                [this](int month) { NewDeclarationForMonth(month); }))
            return;
        loadValues();
        showModal();
    } catch (...) {
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

void TfrmEditPIT12_2004::loadValues()
{
    LoadPositionValues(mmtDeklaracja, *ValuesDataSet, HeaderId, Edition().positionCount);
}

void TfrmEditPIT12_2004::dropPendingHeader()
{
    DropPendingDeclaration(mmtDeklaracja, EditSet);
}

void TfrmEditPIT12_2004::CalculateDeclaration()
{
    positionEmployee();
    calculation.CalculateDeclaration(
        *PersonDataSet, sys::today(), CurrentFirm ? CurrentFirm->NazwaPelna : QString());
}

void TfrmEditPIT12_2004::btnPrzeliczClick()
{
    if (!mmtDeklaracja.isEditing())
        mmtDeklaracja.edit();
    CalculateDeclaration();
}

void TfrmEditPIT12_2004::btnOKClick()
{
    SaveFromEditor(
        *this, mmtDeklaracja, *EditSet, *ValuesDataSet, *BrowseSet,
        [this] { return calculation.Values(); }, HeaderId);
}

void TfrmEditPIT12_2004::btnAnulujClick()
{
    DmPrcCancel();
}
