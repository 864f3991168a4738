/*
 * Builds and drives the PIT-12 editor window for each edition, with the differences read from one
 * Pit12Edition row. The constructor picks the row by year, builds the frame and binds the page's
 * controls to mmtDeklaracja through srcDeklaracja; opening data waits for FormCreate, which is
 * hung on onCreate. After that the overridden hooks supply the header, find the employee's card,
 * convert an older stored layout and refill the positions. The arithmetic of positions is left to
 * Pit12Calculation, and both sides must use the same edition row, or captions and fields would
 * drift apart.
 */
#include "declarations/pit12/edpit12_2004.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "declarations/declarationform.h"
#include "platform/db/datasource.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QGridLayout>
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
    // The edition is tested before the year, because the 2013 edition has one fixed reference for
    // every later year.
    if (edition == 2013)
        return QString(caption).replace(
            QStringLiteral("%PODSTAWA%"), QStringLiteral("Dz.U. z 2012 r. poz.361 z późn. zm."));
    if (edition == 2004)
        return QString();
    // The remaining editions go by the working year, since the 2009 edition spans a change of
    // reference: year 2010 still gets "Dz.U. z 2000", year 2011 gets "Dz.U. z 2010".
    return QString(caption).replace(QStringLiteral("%PODSTAWA%"),
        year > 2010 ? QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.")
                    : QStringLiteral("Dz.U. z 2000 r Nr 14, poz.176 z późn. zm."));
}

} // namespace

TfrmEditPIT12_2004::TfrmEditPIT12_2004(QWidget* owner)
    : TfrmEditPIT12_2004(owner, 2004)
{
}

// The calculation keeps a reference to mmtDeklaracja, which the base has already constructed at
// that point. A year before 2004 raises here, before any control is built.
TfrmEditPIT12_2004::TfrmEditPIT12_2004(QWidget* owner, int year)
    : TQvOldPitParent(owner)
    , calculation(mmtDeklaracja, Pit12EditionOfYear(year))
{
    // Drops the leading T of the class name, so "TfrmEditPIT12_2009" gives the object name
    // "frmEditPIT12_2009".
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
    AddEditorButtons(*pgcPIT8b);
    btnPrzelicz->setText(QStringLiteral("&Odśwież"));
    // Only hooks are set here; FormCreate opens data sets and may raise, so it is kept out of the
    // constructor.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

void TfrmEditPIT12_2004::buildPage()
{
    const Pit12Edition& e = Edition();
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto* grid = new QVBoxLayout(page);
    // One number drives everything for a position: the printed caption, the bound field, the
    // object name and the slot in dbePoz. Slot 0 stays unused, so 21 slots cover the longest
    // edition of 20 positions.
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
        // The same PositionTag also types the record's fields, which keeps control and field in
        // agreement.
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
    // Without the country the loop starts at the second caption, and subtracting first closes the
    // gap. In 2004 the address runs from 5 to 13 with the office at 14; in 2009 the country is 6,
    // the post office 15 and the tax office 16.
    const int first = e.withCountry ? 0 : 1;
    for (int i = first; i < 10; ++i)
        captioned(e.addressFrom + i - first, QString::fromUtf8(address[i]));
    captioned(e.office, QStringLiteral("Urząd skarbowy"));
    captioned(e.office + 1, QStringLiteral("Data wypełnienia"));
    captioned(e.office + 2, QStringLiteral("Płatnik"));
    // The two amounts are counted from the end of the layout: 17 and 18 in 2004, 19 and 20 in
    // 2009, directly after the payer.
    captioned(e.positionCount - 1, QStringLiteral("Kwota zwróconych świadczeń"));
    captioned(e.positionCount, QStringLiteral("Koszty dojazdu"));
    grid->addStretch(1);
    // The page has had no parent until now; the scroll area takes ownership of it once its layout
    // is complete.
    QRBand1->setWidget(page);
}

void TfrmEditPIT12_2004::FormCreate()
{
    FindPersonMode = fpmPIT12;
    qrlRokPodatk->setText(
        QString::fromUtf8(Edition().request).replace(QStringLiteral("%d"), QString::number(A_Rok)));
    qrlPodstawa->setText(podstawa(Edition().year, A_Rok));
    QRBand1->verticalScrollBar()->setValue(0);
    // The register sets must be opened before slot 1 of DataSetMatrix is read. A missing set
    // raises here instead of failing later on a null PersonDataSet.
    OpenRegisterSets(FormName);
    PersonDataSet = DataSetMatrix[1];
    if (!PersonDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-12."));
    PersonDataSet->open();
    // The positions are defined while the record set is still closed, and only then is it opened.
    Pit12Calculation::AddPositionFields(mmtDeklaracja, Edition());
    mmtDeklaracja.open();
}

void TfrmEditPIT12_2004::FormShow()
{
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

// ---- entries ----------------------------------------------------------------------

void TfrmEditPIT12_2004::NewDeclarationForEmployee()
{
    NewDeclarationForEmployee(Key_Person);
}

OldPitHeader TfrmEditPIT12_2004::DeclarationHeader() const
{
    return {.name = QStringLiteral("Deklaracja PIT - 12"),
        .typ = typPit12,
        .ver = Edition().ver,
        .key = OldPitHeader::Key::Employee,
        .versionForm = FormName,
        .positionCount = Edition().positionCount};
}

// Rereads the cards before seeking the employee, so that a refill uses the card's present data.
void TfrmEditPIT12_2004::PositionEmployee()
{
    PersonDataSet->refresh();
    PersonDataSet->locate(QStringLiteral("ID"), EmployeeId);
}

// Only the directly preceding layout is converted: the 2009 edition takes Ver 3 and leaves its own
// Ver 4 alone. The card is read where it stands, so it must already be on the employee.
void TfrmEditPIT12_2004::ConvertStoredDeclaration()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == Edition().olderVer)
        RewriteStoredDeclaration(
            calculation.ConvertStored(*ValuesSet, *PersonDataSet), Edition().ver);
}

// Finds the card first, because the calculation copies from the current row. With no current firm
// the payer becomes an empty text.
void TfrmEditPIT12_2004::CalculateDeclaration()
{
    PositionEmployee();
    calculation.CalculateDeclaration(
        *PersonDataSet, sys::today(), CurrentFirm ? CurrentFirm->NazwaPelna : QString());
}
