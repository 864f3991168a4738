/*
 * Fills a certificate of earnings from a parameter dialog and a payroll average. FormActivate
 * reloads the template, obtains the dialog if none is attached yet, and lets FillFields replace
 * the placeholders before the document is bound. FillFields reads the dialog's controls, has the
 * free functions in earnings turn them into words, a date range and a query, and then passes on to
 * the base form's fields. The functions in earnings touch no widgets: they work on the values they
 * are given, and average also on the dataset handed to it, which the form must first point at the
 * current firm's folder and session.
 */
#include "rtf/repzaswiadczenieowynagrodzeniu.h"

#include "common/globvar.h"
#include "common/widgets/vrmedit.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/formkit.h"
#include "platform/ui/modal.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"

#include <QTextCursor>

namespace earnings {

namespace {

// The amount columns of the payroll row whose sum is the net pay.
const char* const NetColumns[] = {"Wyplata", "PrzelewWyplaty", "DodatPrzelew1", "DodatDowyplaty1",
    "ZWyplata", "DodatPotracenie1", "DodatPotracenie2", "DodatPotracenie3", "DodatPotracenie4",
    "DodatPotracenie5", "DodatPotracenie6", "DodatPotracenie7", "DodatPotracenie8",
    "DodatPotracenie9", "DodatPotracenie10", "WynagrodzenieWnaturze", "DodatPotrWypl1",
    "PotracenieZasilki"};

// Builds one SQL expression from the columns, such as COALESCE(d1.Dochod, 0) +
// COALESCE(d1.ZPrzychod, 0). The COALESCE belongs to each term and not to the total, because in
// SQL one NULL addend makes the whole sum NULL, and AVG would then leave the row out of the
// average.
QString sumOf(const QStringList& columns)
{
    QStringList terms;
    for (const QString& column : columns)
        terms.append(QStringLiteral("COALESCE(d1.%1, 0)").arg(column));
    return terms.join(QStringLiteral(" + "));
}

} // namespace

QString kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Dochod:
        return QStringLiteral("dochód");
    case Kind::Netto:
        return QStringLiteral("netto");
    case Kind::Brutto:
        // Brutto leaves the switch for the return below it, which also serves as the answer for a
        // value outside the enumeration.
        break;
    }
    return QStringLiteral("brutto");
}

// Both ends are first days of a month, so To can be compared with a plain "less than". For 2024,
// month 1 and 3 months, working is 2024-01-01 and From is 2023-10-01; addMonths carries the step
// across the turn of the year.
Period period(int workingYear, int workingMonth, int months)
{
    const QDate working(workingYear, workingMonth, 1);
    return {working.addMonths(-months), working};
}

// The kind decides only which columns are added up; the table, the employee and the date
// conditions are common to the three kinds. The two strings returned are consecutive pieces of one
// statement, which is why the second begins with a blank.
QStringList averageSql(Kind kind)
{
    QStringList columns;
    switch (kind) {
    case Kind::Brutto:
        columns = {QStringLiteral("Przychod"), QStringLiteral("ZPrzychod")};
        break;
    case Kind::Dochod:
        columns = {QStringLiteral("Dochod"), QStringLiteral("ZPrzychod")};
        break;
    case Kind::Netto:
        for (const char* column : NetColumns)
            columns.append(QLatin1String(column));
        break;
    }
    return {
        QStringLiteral("SELECT AVG(%1) AS Wynagrodz FROM \"F0001Y&D.DB\" d1").arg(sumOf(columns)),
        QStringLiteral(" WHERE (d1.Pracownik = :aPracownik) AND EXISTS (SELECT 1 FROM "
                       "\"F0012Y&D.DB\" d WHERE d.DataWystawienia >= :aDataMin AND "
                       "d.DataWystawienia < :aDataMax AND d.Miesiac = d1.Miesiac AND d.Rok = "
                       "d1.Rok)")};
}

double average(db::QueryDataset& query, Kind kind, int employee, const Period& period)
{
    // The dataset is lent by the caller and may still be open from an earlier fill, so it is
    // closed before its text and parameters change.
    query.close();
    query.setSql(averageSql(kind));
    query.setParam(QStringLiteral("aPracownik"), employee);
    query.setParam(QStringLiteral("aDataMin"), period.From);
    query.setParam(QStringLiteral("aDataMax"), period.To);
    query.open();
    query.first();
    const db::Field& field = query.field(0);
    // An AVG without GROUP BY returns one row even when nothing matched, and its value is then
    // NULL. The null test is therefore what turns an empty period into 0; the eof test covers a
    // result without a row.
    const double value = query.eof() || field.isNull() ? 0.0 : field.asFloat();
    // The number has been copied into value by now, so closing the dataset, to which field refers,
    // does not affect the result.
    query.close();
    return value;
}

QString monthsText(int months)
{
    return months == 1 ? QStringLiteral("1 miesiąca") : QStringLiteral("%1 miesięcy").arg(months);
}

// Amount and title are used only for a charged pay. Both go in through a single arg call, so a
// percent sign with a digit typed into the amount is not taken for the place of the title.
QString chargeText(bool charged, const QString& amount, const QString& title)
{
    if (!charged)
        return QStringLiteral("Wynagrodzenie jest wolne od obciążeń.");
    return QStringLiteral("Wynagrodzenie jest obciążone kwotą %1 z tytułu %2.").arg(amount, title);
}

} // namespace earnings

namespace {

QString resName()
{
    return TfrmRepZaswiadczenieOWynagrodzeniu::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepZaswiadczenieOWynagrodzeniu::GetTemplateDir();
}

} // namespace

// Ties the class name to its base's record, its menu function and the two template functions. Only
// the address of the base's record is taken, so the order in which the static objects are
// initialised does not matter here.
const TfrmRepRtfRepClass TfrmRepZaswiadczenieOWynagrodzeniu::Class
    = {"TfrmRepZaswiadczenieOWynagrodzeniu", &TfrmRepRtfRepFirmaPracownik::Class,
        &TfrmRepZaswiadczenieOWynagrodzeniu::FillFieldMenu, &resName, &templateDir};

TfrmRepZaswiadczenieOWynagrodzeniu::TfrmRepZaswiadczenieOWynagrodzeniu(
    QWidget* owner, const QString& FileName, int PracownikId)
    : TfrmRepRtfRepFirmaPracownik(owner, PracownikId)
{
    setObjectName(QStringLiteral("frmRepZaswiadczenieOWynagrodzeniu"));
    LoadTemplate(FileName);
    // Hooks the release of the dialog to the form's destruction callback; without it FormDestroy
    // would have to be called by hand.
    onDestroy = [this] { FormDestroy(); };
}

// The names listed here must be spelled exactly as in the ReplaceField calls of FillFields: a name
// offered in the menu but not filled there would stay in the printed certificate as a placeholder.
void TfrmRepZaswiadczenieOWynagrodzeniu::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    fieldmenu::addFields(parent,
        {"Miejscowosc", "DataWystawienia", "WynagrodzenieZa", "ZaswiadczenieWKwotach",
            "ZaswiadczenieWCelu", "Stanowisko", "UmowaNaCzas", "ObciazenieWynagrodzenia",
            "Wynagrodzenie", "DataZawarciaUmowy", "DataOdUmowy", "DataDoUmowy"},
        imageIndex, onClick);
    TfrmRepRtfRepFirmaPracownik::FillFieldMenu(parent, imageIndex, onClick);
}

void TfrmRepZaswiadczenieOWynagrodzeniu::AttachDialog(TdlgZaswiadOWynagrodzeniu* dialog)
{
    // Attaching the same dialog again must not free it, hence the comparison. A dialog deleted
    // elsewhere counts as none, because QPointer resets itself to null.
    if (dialog_ && dialog_ != dialog)
        dialog_->free();
    dialog_ = dialog;
}

void TfrmRepZaswiadczenieOWynagrodzeniu::FormActivate()
{
    // Filling consumes the placeholders, so a later activation needs the template afresh before it
    // can fill in new values.
    ReloadTemplate();
    if (dialog_) {
        FillFields();
    } else {
        auto* dialog = ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr);
        // Attached before it is shown, because the dialog has no owner of its own and FillFields
        // reads its values through dialog_.
        AttachDialog(dialog);
        dialog->SetDefaults();
        dialog->LoadLastUmowa(PracownikId);
        if (dialog->showModal() == ui::ModalResult::OK)
            FillFields();
    }
    BindRichText();
}

void TfrmRepZaswiadczenieOWynagrodzeniu::FormDestroy()
{
    if (dialog_)
        dialog_->free();
}

void TfrmRepZaswiadczenieOWynagrodzeniu::FillFields()
{
    // With no dialog there are no parameters, so just the base form's fields are filled and the
    // certificate's own placeholders stay.
    if (!dialog_) {
        TfrmRepRtfRepFirmaPracownik::FillFields();
        return;
    }
    const TdlgZaswiadOWynagrodzeniu& d = *dialog_;
    const int months = CertificateMonths(d.vrmedIlosc->text());
    const QString place = d.edMiejscowosc->text();
    if (place.trimmed().isEmpty()) {
        // Without a place the date stands alone: the place's comma goes too.
        const QString target = FieldCaption(QStringLiteral("Miejscowosc")) + QStringLiteral(", ");
        // Each hit is deleted together with its comma and blank, and the search resumes where the
        // deletion left the cursor. This must precede the replacement of Miejscowosc below, which
        // would otherwise remove the caption and leave the comma behind.
        for (QTextCursor found = RichEdit1.find(target, 0); !found.isNull();
             found = RichEdit1.find(target, found.position()))
            found.removeSelectedText();
    }
    ReplaceField(QStringLiteral("Miejscowosc"), place);
    ReplaceField(QStringLiteral("DataWystawienia"), d.DataWystawieniaText());
    ReplaceField(QStringLiteral("WynagrodzenieZa"), earnings::monthsText(months));
    ReplaceField(QStringLiteral("ZaswiadczenieWCelu"), d.edtTresc->text());
    ReplaceField(QStringLiteral("Stanowisko"), d.edStanowisko->text());
    ReplaceField(QStringLiteral("UmowaNaCzas"), d.edUmowaNaCzas->text());
    ReplaceField(QStringLiteral("ObciazenieWynagrodzenia"),
        earnings::chargeText(d.chbxJestObciazone->isChecked(), d.edKwotaObciazenia->text(),
            d.edTytulObciazenia->text()));
    ReplaceField(QStringLiteral("DataZawarciaUmowy"), d.edDataZawarciaUmowy->text());
    ReplaceField(QStringLiteral("DataOdUmowy"), d.edDataOd->text());
    ReplaceField(QStringLiteral("DataDoUmowy"), d.edDataDo->text());

    const int index = d.rdgRodzajKwot->itemIndex();
    // Index 1 is Dochod and 2 is Netto; any other index, including the -1 of a group with nothing
    // chosen, falls back to Brutto.
    const auto kind = index == 1 ? earnings::Kind::Dochod
        : index == 2             ? earnings::Kind::Netto
                                 : earnings::Kind::Brutto;
    qryMain.close();
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    // The query is set up again only when the firm folder or the session differs from the last
    // fill. The close above comes first so that neither is changed on an open dataset.
    if (qryMain.folder() != FirmDbPath || qryMain.session() != session) {
        qryMain.setSession(session);
        qryMain.setFolder(FirmDbPath);
    }
    // The same months value was printed as WynagrodzenieZa, so the stated period and the averaged
    // one have the same length.
    const double value
        = earnings::average(qryMain, kind, PracownikId, earnings::period(A_Rok, A_Miesiac, months));
    ReplaceField(QStringLiteral("ZaswiadczenieWKwotach"), earnings::kindWord(kind));
    ReplaceField(QStringLiteral("Wynagrodzenie"),
        sys::formatFloat(value, QStringLiteral("###,###,##0.00 zł")));
    TfrmRepRtfRepFirmaPracownik::FillFields();
}
