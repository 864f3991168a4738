/*
 * Offers the payroll lists issued from a date limit onwards in a grid, lets the user mark some of
 * them and hands the marked keys to the recalculation process. The constructor runs the query once
 * and builds the window on it, so the grid shows what was stored when the form was made. Space
 * leads to ZaznaczBiezaca, which asks Odmowa about the current row before its mark changes;
 * bbnPrzeliczClick then trusts the marks and checks only that there are some. Both handlers report
 * a refusal through RaiseError, and the form closes with OK only after AddLists has returned.
 */
#include "payroll/forms/payrollsselector.h"

#include "common/msgbox.h"
#include "payroll/lists/recalcsalarydm.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString procent(double value)
{
    return sys::formatFloat(value, QStringLiteral("0.00"));
}

} // namespace

TfrmPayrollsSelector::TfrmPayrollsSelector(QWidget* owner, TRecalcSalaryDM& dm, int calcId,
    const QDate& dateLimit, double oldRate, double newRate)
    : ui::Form(owner)
    , dm_(dm)
    , calcId_(calcId)
    , limit_(dateLimit)
{
    setObjectName(QStringLiteral("frmPayrollsSelector"));
    setWindowTitle(QStringLiteral("Dokumenty - [Listy płatnicze]"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    mmoInfo = new QPlainTextEdit(this);
    mmoInfo->setObjectName(QStringLiteral("mmoInfo"));
    mmoInfo->setReadOnly(true);
    mmoInfo->setPlainText(
        QStringLiteral(
            "Ustawa budżetowa, która została opublikowana w Dzienniku Ustaw datowanym na 2 marca "
            "2006 r. określiła wysokość składki na FGŚP w 2006 roku na 0,10% podstawy wymiaru. W "
            "2005 r. wynosiła 0,15%. Wysokość składki ulega więc zmianie w ciągu roku, z mocą "
            "wsteczną. Powstała więc konieczność przeliczenia wypłaconych już List. Funkcja "
            "zmienia stawkę FGŚP na wskazanych Listach płatniczych z %1% na %2%. W tabeli poniżej "
            "można wybrać, które listy mają być przeliczone. Listy płatnicze wystawione przed %3 "
            "są niedostępne.Funkcja przeliczy tylko tych pracowników, u których zastanie starą "
            "wartość %4%.")
            .arg(procent(oldRate), procent(newRate), sys::formatDate(dateLimit), procent(oldRate)));
    mmoInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmoInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmoInfo->setMinimumHeight(120);

    qryLists.setSession(&dm.session());
    qryLists.setFolder(dm.folder());
    // ID_KEY and Zatwierdzona have no grid column but are needed: the first is collected by
    // markedIds, the second is tested by ZaznaczBiezaca. TAKNIE is only the readable form, and a
    // null Zatwierdzona falls to the ELSE branch and shows NIE.
    qryLists.setSql(QStringLiteral(
        "SELECT ID_KEY, Rok, Miesiac, NazwaListy, DataWystawienia, Zatwierdzona, CASE WHEN "
        "Zatwierdzona = 1 THEN 'TAK' ELSE 'NIE' END AS TAKNIE FROM \"f0012Y&D\" "
        "WHERE DataWystawienia >= :limit ORDER BY Rok, Miesiac, ID_KEY"));
    qryLists.setParam(QStringLiteral("limit"), dateLimit);
    qryLists.open();

    dsLists = new db::DataSource(&qryLists, this);
    grdLists = new ui::DbGrid(this);
    grdLists->setObjectName(QStringLiteral("grdLists"));
    grdLists->setDataSource(dsLists);
    grdLists->setReadOnly(true);
    grdLists->setRowSelect(true);
    grdLists->setMultiSelect(true);
    grdLists->setMarkedColors(QColor(0x80, 0xFF, 0x80), Qt::black);
    grdLists->addColumn(QStringLiteral("Rok"), QStringLiteral("ROK"), 50);
    grdLists->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIAC"), 60);
    grdLists->addColumn(
        QStringLiteral("NazwaListy"), QStringLiteral("NAZWA LISTY PŁATNICZEJ"), 240);
    grdLists->addColumn(QStringLiteral("DataWystawienia"), QStringLiteral("DATA WYSTAWIENIA"), 130);
    grdLists->addColumn(QStringLiteral("TAKNIE"), QStringLiteral("ZATWIERZDZONA"), 120);
    grdLists->onKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Space)
            return;
        // Cleared before the work starts, so the key is already taken when a refusal raises an
        // error inside the guarded call.
        key = 0;
        ui::guarded([this] { ZaznaczBiezaca(); })();
    };

    bbnPrzelicz = new ui::Button(QStringLiteral("&Przelicz"), this);
    bbnPrzelicz->setObjectName(QStringLiteral("bbnPrzelicz"));
    bbnPrzelicz->setDefault(true);
    bbnZamknij = new ui::Button(QStringLiteral("Za&mknij"), this, ui::ModalResult::Cancel);
    bbnZamknij->setObjectName(QStringLiteral("bbnZamknij"));
    ui::on(bbnPrzelicz, &QPushButton::clicked, this, &TfrmPayrollsSelector::bbnPrzeliczClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbnPrzelicz);
    buttons->addWidget(bbnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mmoInfo);
    layout->addWidget(grdLists, 1);
    layout->addLayout(buttons);
    resize(680, 480);
}

TfrmPayrollsSelector::~TfrmPayrollsSelector()
{
    // The query is a member and is destroyed before the base class deletes the grid and data
    // source that point to it, so it is closed while they still exist.
    qryLists.close();
}

// Both reasons can apply at once, and then both lines are returned. The dates are compared as
// yyyyMMdd text, whose fixed width gives calendar order: with a limit of 2 March 2006, "20060302"
// is refused and "20060303" passes. An invalid issue date formats to an empty string and is
// refused too.
QString TfrmPayrollsSelector::Odmowa(bool zatwierdzona, const QDate& wystawiona, const QDate& limit)
{
    QString text;
    if (zatwierdzona)
        text += QStringLiteral("Wybrana lista została zatwierdzona.\n\r");
    if (wystawiona.toString(QStringLiteral("yyyyMMdd"))
        <= limit.toString(QStringLiteral("yyyyMMdd")))
        text += QStringLiteral("List płac wystawiona przed %1.\n\r").arg(sys::formatDate(limit));
    return text;
}

void TfrmPayrollsSelector::ZaznaczBiezaca()
{
    if (qryLists.isEmpty())
        return;
    const QString odmowa
        = Odmowa(qryLists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1,
            qryLists.fieldByName(QStringLiteral("DataWystawienia")).asDate(), limit_);
    // No return follows, here or in bbnPrzeliczClick, so the refusal depends on RaiseError leaving
    // the function.
    if (!odmowa.isEmpty())
        RaiseError(odmowa + QStringLiteral("Płace nie mogą być ponownie przeliczane."));
    grdLists->toggleCurrentRowMark();
    qryLists.next();
}

void TfrmPayrollsSelector::bbnPrzeliczClick()
{
    if (grdLists->markedCount() == 0)
        RaiseError(QStringLiteral("Nie wybrano żadnych list."));
    const QList<int> keys = grdLists->markedIds(QStringLiteral("ID_KEY"));
    {
        // The block ends the wait cursor before the form is closed. An exception from AddLists
        // skips the modal result, so the form does not report OK for lists that were not added.
        ui::WaitCursor wait;
        dm_.AddLists(calcId_, keys);
    }
    setModalResult(ui::ModalResult::OK);
}
