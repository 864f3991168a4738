/*
 * Builds and drives the PIT-2 editor window for the editions from 2003 to 2013, with the
 * differences read from one Pit2Edition row. The constructor lays out the page and binds it to
 * mmtDeklaracja, while FormCreate, hung on onCreate, opens the data sets and defines the fields.
 * The overridden hooks then find the employee's card, bring an older stored statement to this
 * edition and refill the positions. Pit2Calculation decides what each position holds; the window
 * only supplies the data sets, the date and the firm's name.
 */
#include "declarations/pit2/edpit2_2003.h"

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
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int FormWidth = 735;

} // namespace

TfrmEditPIT2_2003::TfrmEditPIT2_2003(QWidget* owner)
    : TfrmEditPIT2_2003(owner, 2003)
{
}

// The year is the key of an edition and not a free tax year: Pit2EditionOf accepts only the years
// in its table and raises for another.
TfrmEditPIT2_2003::TfrmEditPIT2_2003(QWidget* owner, int year)
    : TQvOldPitParent(owner)
    , calculation(mmtDeklaracja, Pit2EditionOf(year))
{
    // Drops the leading T, so "TfrmEditPIT2_2003" gives the object name "frmEditPIT2_2003".
    setObjectName(QLatin1String(Edition().className).mid(1));
    const DeclarationEditorFrame frame = BuildDeclarationEditorFrame(*this, mmtDeklaracja,
        {.caption = QStringLiteral("Deklaracja PIT-2"),
            .sourceName = QStringLiteral("srcDeklaracja"),
            .pagesName = QStringLiteral("pgcPIT8b"),
            .pageCount = 1,
            .bandName = QStringLiteral("tbsPIT8b_")});
    srcDeklaracja = frame.source;
    pgcPIT8b = frame.pages;
    QRBand1 = frame.bands.front();
    buildPage();
    AddEditorButtons(*pgcPIT8b);
    btnPrzelicz->setText(QStringLiteral("&Odśwież"));
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
}

void TfrmEditPIT2_2003::buildPage()
{
    const Pit2Edition& e = Edition();
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto* column = new QVBoxLayout(page);
    // The number n links the caption, the bound field and the slot in dbePoz. Slot 0 is unused,
    // and in the six-position edition slots 7 to 15 stay null, so code walking the array must
    // expect null.
    const auto captioned = [&](int n, const QString& caption) {
        column->addWidget(
            DeclarationLabel(QString::number(n) + QStringLiteral(". ") + caption, page));
        QWidget* control = nullptr;
        // Position 1 differs from the others in its control type, in the prefix "dbt" of its name
        // and in carrying no Tag.
        if (n == 1) {
            auto* shown = new ui::DbText(page);
            shown->setFrameShape(QFrame::Box);
            shown->setDataSource(srcDeklaracja);
            shown->setDataField(PositionFieldName(n));
            shown->setObjectName(QStringLiteral("dbtPoz_1"));
            control = shown;
        } else {
            auto* edit = new ui::DbEdit(page);
            edit->setDataSource(srcDeklaracja);
            edit->setDataField(PositionFieldName(n));
            edit->setObjectName(QStringLiteral("dbePoz_") + QString::number(n));
            edit->setProperty("Tag", Pit2Calculation::PositionTag(e, n));
            control = edit;
        }
        dbePoz[size_t(n)] = control;
        column->addWidget(control);
    };
    column->addWidget(DeclarationLabel(QStringLiteral("PIT- 2"), page, true));
    column->addWidget(DeclarationLabel(QStringLiteral("OŚWIADCZENIE"), page, true));
    column->addWidget(DeclarationLabel(
        QStringLiteral("Art. 32 ust. 3 ustawy o podatku dochodowym od osób fizycznych ")
            + QString::fromUtf8(e.journal),
        page));
    column->addWidget(DeclarationLabel(QStringLiteral("A. DANE PODATNIKA"), page, true));
    captioned(1,
        e.peselFirst ? QStringLiteral("Identyfikator podatkowy NIP / numer PESEL")
                     : QStringLiteral("Identyfikator podatkowy NIP"));
    captioned(2, QStringLiteral("Nazwisko"));
    captioned(3, QStringLiteral("Pierwsze imię"));
    captioned(4, QStringLiteral("Data urodzenia"));
    // The address belongs to the 15-position layout only and takes 5 to 13.
    if (e.positionCount == 15) {
        static const char* const address[9] = {"Województwo", "Powiat", "Gmina", "Ulica", "Nr domu",
            "Nr lokalu", "Miejscowość", "Kod pocztowy", "Poczta"};
        for (int i = 0; i < 9; ++i)
            captioned(5 + i, QString::fromUtf8(address[i]));
    }
    column->addWidget(DeclarationLabel(QStringLiteral("B. OŚWIADCZENIE"), page, true));
    // Counting from the end serves both layouts: the date and the firm are 14 and 15 after the
    // address, or 5 and 6 without it.
    captioned(e.positionCount - 1, QStringLiteral("Data wypełnienia"));
    captioned(e.positionCount, QStringLiteral("(nazwa pełna zakładu pracy)"));
    column->addWidget(
        DeclarationLabel(QStringLiteral("PIT-2 ") + QString::fromUtf8(e.label), page));
    column->addStretch(1);
    // Hands the finished page, parentless until now, over to the scroll area, which owns it from
    // here.
    QRBand1->setWidget(page);
}

void TfrmEditPIT2_2003::FormCreate()
{
    FindPersonMode = fpmPIT2;
    QRBand1->verticalScrollBar()->setValue(0);
    QRBand1->horizontalScrollBar()->setValue(0);
    // Has to come before slot 1 of DataSetMatrix is read. Both the value rows and the employees
    // are required, and a missing one raises before anything uses it.
    OpenRegisterSets(QStringLiteral("PIT-2"));
    EmployeesDataSet = DataSetMatrix[1];
    if (!ValuesSet || !EmployeesDataSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-2."));
    EmployeesDataSet->open();
    // The edition's positions are defined before the record set is opened.
    Pit2Calculation::AddPositionFields(mmtDeklaracja, Edition());
    mmtDeklaracja.open();
}

void TfrmEditPIT2_2003::FormShow()
{
    ShowDeclarationEditor(*this, FormWidth, *btnOK);
}

// ---- interface --------------------------------------------------------------------

OldPitHeader TfrmEditPIT2_2003::DeclarationHeader() const
{
    return {.name = QStringLiteral("Deklaracja PIT - 2"),
        .typ = typPit2,
        .ver = Edition().ver,
        .key = OldPitHeader::Key::Employee,
        .versionForm = QString(),
        .positionCount = Edition().positionCount};
}

// Rereads the cards and then seeks the employee, so that later reads of the current row see the
// card's present data.
void TfrmEditPIT2_2003::PositionEmployee()
{
    EmployeesDataSet->refresh();
    EmployeesDataSet->locate(QStringLiteral("ID"), EmployeeId);
}

// There are three outcomes. A layout that differs is converted and its rows are stored under this
// edition's Ver; Ver 2 opened in the 2004 edition has the same positions and only gets the number
// 3; anything else stays as stored. The card must already stand on the employee, since it is not
// positioned here.
void TfrmEditPIT2_2003::ConvertStoredDeclaration()
{
    const int ver = EditSet->fieldByName(QStringLiteral("Ver")).asInteger();
    std::vector<PositionValue> rows;
    if (calculation.ConvertStored(*ValuesSet, ver, *EmployeesDataSet, rows))
        RewriteStoredDeclaration(rows, Edition().ver);
    else if (ver != Edition().ver && Edition().year == 2004 && ver == 2)
        // The 2004 form keeps the positions of the 2003 one: the number only.
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(Edition().ver);
}

// The calculation copies from the current card, hence the positioning first. Without a current
// firm the payer's name is empty.
void TfrmEditPIT2_2003::CalculateDeclaration()
{
    PositionEmployee();
    calculation.CalculateDeclaration(
        *EmployeesDataSet, sys::today(), CurrentFirm ? CurrentFirm->NazwaPelna : QString());
}
