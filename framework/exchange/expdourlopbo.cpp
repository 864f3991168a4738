/*
 * Exports the components of the leave basis for twelve months, splitting the chosen employees into
 * batches with one workbook each. bbnOKClick checks the input and, for each batch, has
 * PrepareBatch fill four memory datasets that TSheet then turns into a file. The cursor of
 * persons_ is the shared thread: each batch starts where the previous one stopped. Posting a
 * payroll row triggers computeDerived, which adds hours worked, the norm and the flags, so the
 * periods and the component definitions must be loaded before any payroll row is copied.
 */
#include "framework/exchange/expdourlopbo.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "framework/sheet/leavedatasets.h"
#include "framework/sheet/xlstst.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/waitcursor.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

// Surnames become part of a path, where a slash would be read as a folder separator; slashes and
// control characters turn into underscores, so A/B becomes A_B.
QString safeForFileName(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return text;
}

} // namespace

// Pairs each target column with the source column of the same name, as target index then source
// index. If "Rok" is column 4 of the target and column 2 of the source, the pair is (4, 2).
// Calculated targets are left out, as are those the source lacks.
std::vector<std::pair<int, int>> TfrmExpDoUrlopBo::copyPlan(
    const db::Dataset& source, const db::Dataset& dest)
{
    std::vector<std::pair<int, int>> plan;
    for (int i = 0; i < dest.fieldCount(); ++i) {
        const db::Field& target = dest.field(i);
        if (target.isCalculated())
            continue;
        if (const db::Field* from = source.findField(target.name()))
            plan.emplace_back(i, from->index());
    }
    return plan;
}

// Tells which absence codes still let the day's calendar hours count. Code 0 stands for a day
// without an absence; 11, 21 and 23 to 35 count too, while 22 and 36, for example, do not.
bool CountsAsWorkedDay(int absenceCode)
{
    return absenceCode == 0 || absenceCode == 11 || absenceCode == 21
        || (absenceCode >= 23 && absenceCode <= 35);
}

// Adds up the scheduled hours of the month, leaving out days whose absence code does not count. A
// row from 7:30 to 15:30 adds 15.5 - 7.5 = 8 hours.
double LeaveWorkedHours(const QDate& monthStart, const QList<LeaveCalendarRow>& calendar,
    const QList<LeaveAbsence>& absences)
{
    // Absence codes by day of the month (index 1..31).
    std::array<int, 32> absence{};
    const QDateTime start(monthStart, QTime(0, 0));
    for (const LeaveAbsence& a : absences) {
        // Day numbers relative to the month, the first being 1. An absence from 30 March to 2
        // April, seen from 1 April, gives -1 and 2; the loop bounds cut that to days 1 and 2 and
        // keep the index inside the array.
        const qint64 first = start.daysTo(a.timeIn) + 1;
        const qint64 last = start.daysTo(a.timeOut) + 1;
        // When absences overlap, the later one in the list overwrites the code of the day.
        for (qint64 day = std::max<qint64>(first, 1); day <= std::min<qint64>(last, 31); ++day)
            absence[size_t(day)] = a.typDnia;
    }
    double hours = 0;
    for (const LeaveCalendarRow& row : calendar) {
        // Rows with a nonzero day type add no hours, nor do rows that start outside the month.
        if (row.typDnia != 0 || row.timeIn.date().month() != monthStart.month()
            || row.timeIn.date().year() != monthStart.year())
            continue;
        if (!CountsAsWorkedDay(absence[size_t(row.timeIn.date().day())]))
            continue;
        const QTime in = row.timeIn.time();
        const QTime out = row.timeOut.time();
        hours += (out.hour() + out.minute() / 60.0) - (in.hour() + in.minute() / 60.0);
    }
    return hours;
}

// Puts the batch number and the first and last surname between the base name and a fixed xlsx
// extension: "eksport.xlsx" with batch 2 and surnames A and B becomes "eksport((2)(A-B)).xlsx".
QString LeaveBatchFileName(
    const QString& fileName, int batch, const QString& firstSurname, const QString& lastSurname)
{
    QString base = fileName;
    const int slash
        = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension when it follows the last separator, so a dot in a
    // folder name is kept. With neither present both positions are -1 and nothing is cut.
    if (dot > slash)
        base.truncate(dot);
    // Both surnames go into one arg call, so a percent sequence inside the first is not taken for
    // a placeholder of the second.
    return base
        + QStringLiteral("((%1)(%2-%3))")
              .arg(batch)
              .arg(safeForFileName(firstSurname), safeForFileName(lastSurname))
        + QStringLiteral(".xlsx");
}

TfrmExpDoUrlopBo::TfrmExpDoUrlopBo(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmExpDoUrlopBo"));
    setWindowTitle(QStringLiteral("Export składników do podst. urlopu wypoczynkowego"));
    pnlCaption->setText(QStringLiteral("PARAMETRY EKSPORTU"));
    auto* grid = new QGridLayout(pnlCenter);
    rxsRokDo = ui::named(new QSpinBox(pnlCenter), "rxsRokDo");
    rxsRokDo->setRange(1989, 50000);
    rxsMiesiacDo = ui::named(new QSpinBox(pnlCenter), "rxsMiesiacDo");
    rxsMiesiacDo->setRange(1, 12);
    edMiesiacOd = ui::named(new QLineEdit(pnlCenter), "edMiesiacOd");
    edMiesiacOd->setReadOnly(true);
    edRokOd = ui::named(new QLineEdit(pnlCenter), "edRokOd");
    edRokOd->setReadOnly(true);
    edFileName = ui::named(new QLineEdit(pnlCenter), "edFileName");
    edFileName->setMinimumWidth(360);
    edFileName->setText(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Export składników do podst. urlopu wypoczynkowego.xlsx")));
    btnFileName = ui::named(new ui::Button(QStringLiteral("..."), pnlCenter), "btnFileName");
    btnFileName->setFixedWidth(28);
    cbLiczbaPozycji = ui::named(new QComboBox(pnlCenter), "cbLiczbaPozycji");
    cbLiczbaPozycji->setEditable(true);
    cbLiczbaPozycji->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
        QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("100")});
    cbLiczbaPozycji->setCurrentIndex(0);

    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Data do : ")), 0, 0);
    grid->addWidget(rxsMiesiacDo, 0, 1);
    grid->addWidget(rxsRokDo, 0, 2);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Data od : ")), 1, 0);
    grid->addWidget(edMiesiacOd, 1, 1);
    grid->addWidget(edRokOd, 1, 2);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Zapisz do\npliku:")), 2, 0);
    grid->addWidget(edFileName, 2, 1, 1, 3);
    grid->addWidget(btnFileName, 2, 4);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Liczba pozycji\nw pliku:")), 3, 0);
    grid->addWidget(cbLiczbaPozycji, 3, 1);
    grid->setColumnStretch(3, 1);
    resize(620, 260);

    // The values are set before the signals are connected, so the start month is computed once by
    // hand here and by the handlers afterwards.
    rxsRokDo->setValue(A_Rok);
    rxsMiesiacDo->setValue(A_Miesiac);
    UpdateDataOd();
    ui::connectGuarded(rxsRokDo, &QSpinBox::valueChanged, this, [this](int) { UpdateDataOd(); });
    ui::connectGuarded(
        rxsMiesiacDo, &QSpinBox::valueChanged, this, [this](int) { UpdateDataOd(); });
    ui::on(btnFileName, &QPushButton::clicked, this, &TfrmExpDoUrlopBo::btnFileNameClick);
    // Closing is left to bbnOKClick, which sets the result when it ends.
    bbnOK->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmExpDoUrlopBo::bbnOKClick);

    // These two tables have a fixed layout. The employee and payroll tables are defined in
    // PrepareBatch, since their columns come from the firm's own tables.
    DefineOkresy(mtOkresy);
    DefineDodatkiDef(mtDodatkiDef);
    // Derived columns are computed in the hook before each post, so the copy loop only has to
    // bring over the stored ones.
    mtEtaty.beforePost = [this](db::Dataset&) { computeDerived(); };
    // -1 marks a component without a definition; 0 and 1 hold its flag.
    staly_.fill(-1);
}

TfrmExpDoUrlopBo::~TfrmExpDoUrlopBo()
{
    closeData();
}

// The memory tables are emptied before they are closed, and inactive ones are skipped, so it can
// be called in any state.
void TfrmExpDoUrlopBo::closeData()
{
    for (db::MemoryDataset* d : {&mtOkresy, &mtOsoby, &mtEtaty, &mtDodatkiDef}) {
        if (d->isActive()) {
            d->emptyTable();
            d->close();
        }
    }
    for (db::QueryDataset* q : {&qryOsoba, &qryEtaty, &qryKalendarz, &qryWyjatki, &tblDodatki})
        q->close();
}

// A null argument keeps the earlier dataset. The pointer is stored as it is and the export moves
// its cursor, so the dataset has to stay alive until the export has ended.
void TfrmExpDoUrlopBo::SetPersons(db::Dataset* Persons)
{
    if (Persons)
        persons_ = Persons;
}

void TfrmExpDoUrlopBo::UpdateDataOd()
{
    const QDate to(rxsRokDo->value(), rxsMiesiacDo->value(), 1);
    if (!to.isValid())
        return;
    // Eleven months back gives twelve months with both ends included: an end of 3/2024 starts at
    // 4/2023.
    const QDate from = to.addMonths(-11);
    edMiesiacOd->setText(QString::number(from.month()));
    edRokOd->setText(QString::number(from.year()));
}

void TfrmExpDoUrlopBo::btnFileNameClick()
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Zapisz do pliku");
    request.defaultExt = QStringLiteral("xlsx");
    request.filter = QStringLiteral("Skoroszyt programu Excel|*.xlsx|Wszystkie zbiory|*.*");
    request.fileName = edFileName->text();
    request.overwritePrompt = true;
    const QString chosen = ExecuteSaveDialog(request);
    if (!chosen.isEmpty())
        edFileName->setText(chosen);
}

// Appends twelve consecutive months from the start shown in the read-only fields. Starting at
// 4/2023, the ninth row is 12/2023 and the next wraps to 1/2024. mtOkresy must be open and empty.
void TfrmExpDoUrlopBo::FillPeriods()
{
    int month = edMiesiacOd->text().toInt();
    int year = edRokOd->text().toInt();
    for (int i = 0; i < 12; ++i) {
        mtOkresy.append();
        mtOkresy.fieldByName(QStringLiteral("Rok")).setAsInteger(year);
        mtOkresy.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        mtOkresy.post();
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

// Validates the input, then prepares, prints and saves one workbook per batch. An error raised in
// one batch ends the loop, and files saved by earlier batches remain.
void TfrmExpDoUrlopBo::bbnOKClick()
{
    // Sets Yes on every way out of the method, including the early returns after a warning and an
    // exception.
    const auto closeAfter = qScopeGuard([this] { setModalResult(ui::ModalResult::Yes); });
    const QString fileName = edFileName->text().trimmed();
    if (fileName.isEmpty()) {
        ShowWarning(
            QStringLiteral("Proszę podać nazwę pliku do którego zostanie zapisany eksport!"));
        return;
    }
    bool whole = false;
    const int size = cbLiczbaPozycji->currentText().trimmed().toInt(&whole);
    // Since the box is editable, any text can arrive here; a size below 1 would also break the
    // division that follows.
    if (!whole || size < 1) {
        ShowWarning(
            QStringLiteral("Liczba pozycji w pliku musi być liczbą całkowitą większą od zera."));
        return;
    }
    TSheet sheet;
    int count = 0;
    if (persons_ && persons_->isActive()) {
        persons_->first();
        // Rounds up, so a last partial batch gets its own file: 25 persons by 10 give (25 + 9) /
        // 10 = 3.
        count = (persons_->recordCount() + size - 1) / size;
    }
    for (int b = 1; b <= count; ++b) {
        hide();
        const ui::WaitCursor busy;
        // Read before PrepareBatch, which moves the cursor past the batch and returns the last
        // surname itself.
        const QString first = persons_->fieldByName(QStringLiteral("nazwisko")).asString();
        const QString last = PrepareBatch(QStringLiteral("(%1 z %2)").arg(b).arg(count), size);
        sheet.DataOsoby = &mtOsoby;
        sheet.DataEtaty = &mtEtaty;
        sheet.DataDodatkiDef = &mtDodatkiDef;
        sheet.DataOkresy = &mtOkresy;
        try {
            // The pattern is loaded first, then the output name is set, and only then is the sheet
            // filled and saved.
            sheet.btnReadXmlPatternClick();
            sheet.OutputFileName = LeaveBatchFileName(fileName, b, first, last);
            sheet.btnPrintClick();
        } catch (const std::exception& error) {
            const QString message = dynamic_cast<const sys::Error*>(&error)
                ? static_cast<const sys::Error&>(error).message()
                : QString::fromUtf8(error.what());
            RaiseError(QStringLiteral("Błąd w trakcie wykonywania eksportu! ") + message);
        }
        try {
            sheet.btnSaveClick();
        } catch (const std::exception&) {
            RaiseError(QStringLiteral("Błąd w trakcie zapisywanie eksportu do pliku \"%1\".\n%2")
                           .arg(QDir::toNativeSeparators(sheet.OutputFileName),
                               ui::exceptionText(std::current_exception())));
        }
    }
    ShowInformation(QStringLiteral("Eksport zakończył się bez błędów"));
}

// Refills all the memory tables for at most N persons from the current cursor position, and
// returns the surname of the last one for the file name. An exhausted cursor gives an empty
// surname.
QString TfrmExpDoUrlopBo::PrepareBatch(const QString& Caption, int N)
{
    for (db::MemoryDataset* d : {&mtOkresy, &mtOsoby, &mtEtaty, &mtDodatkiDef}) {
        if (d->isActive()) {
            d->emptyTable();
            d->close();
        }
    }
    // The column plan holds plain indexes into the payroll query, so it is made again after the
    // query has been set up anew.
    payrollCopy_.clear();
    db::Session* session = firmSession();
    for (db::QueryDataset* q : {&qryOsoba, &qryEtaty, &qryKalendarz, &qryWyjatki, &tblDodatki}) {
        q->close();
        // Done for each batch, so the queries use the firm session registered at that moment.
        q->setSession(session);
    }
    tblDodatki.setSql(QStringList{
        QStringLiteral("SELECT * FROM \"f0013Y&D\""), QStringLiteral("WHERE TypDanych = :aTyp")});
    tblDodatki.setParam(QStringLiteral("aTyp"), QStringLiteral("D"));
    tblDodatki.open();
    qryOsoba.setSql(QStringList{
        QStringLiteral("SELECT * FROM \"f0003Y&D\""), QStringLiteral("where id = :id")});
    qryOsoba.prepare();
    qryEtaty.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0001Y&D\""),
        QStringLiteral("where 1=1"), QStringLiteral("and pracownik = :pracownik"),
        QStringLiteral("and rok = :rok"), QStringLiteral("and miesiac = :miesiac")});
    // The text is set and prepared once per batch; the loops below just change parameters and
    // reopen the query.
    qryEtaty.prepare();
    qryKalendarz.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0007Y&D\""),
        QStringLiteral("WHERE (IDPracownika = :aPracownik) AND ((TimeIn >= :aDateStart) AND "
                       "(TimeIn < :aDateEnd))"),
        QStringLiteral("ORDER BY TimeIn")});
    qryKalendarz.prepare();
    qryWyjatki.setSql(QStringList{QStringLiteral("SELECT * FROM \"F0011Y&D\""),
        QStringLiteral("WHERE (IDPracownika = :aIDPracownika) AND"),
        QStringLiteral("(TimeIn >= :aTimeIn) AND"), QStringLiteral("(TimeOut < :aTimeOut)"),
        QStringLiteral("ORDER BY TimeIn, TimeOut")});
    qryWyjatki.prepare();
    // The employee and payroll copies take the firm's column types, read
    // from the two queries opened once on no row.
    if (mtOsoby.fieldCount() == 0) {
        qryOsoba.setParam(QStringLiteral("id"), -1);
        qryOsoba.open();
        DefineOsoby(mtOsoby, &qryOsoba);
        qryOsoba.close();
        for (const char* name : {"pracownik", "rok", "miesiac"})
            qryEtaty.setParam(QLatin1String(name), -1);
        qryEtaty.open();
        DefineEtaty(mtEtaty, &qryEtaty);
        qryEtaty.close();
    }
    for (db::MemoryDataset* d : {&mtOkresy, &mtOsoby, &mtEtaty, &mtDodatkiDef})
        d->open();

    TfrmProgressAll progress;
    progress.setWindowTitle(QStringLiteral("Przygotowywanie danych ") + Caption);
    // One step for each person and month, so 10 persons make 120; the maximum is kept at 1 or
    // more.
    progress.pbProgress->setMaximum(N * 12 > 0 ? N * 12 : 1);
    progress.pbProgress->setStep(1);
    progress.pbProgress->setValue(0);
    progress.lbProgress->setText(QStringLiteral("0 %"));
    progress.show();

    // Needs the open tables and must come before the persons loop, which walks through these
    // months for each employee.
    FillPeriods();
    // Cleared and reloaded before any payroll row is posted, because computeDerived reads these
    // flags.
    staly_.fill(-1);
    for (tblDodatki.first(); !tblDodatki.eof(); tblDodatki.next()) {
        TSheet::CopyRecord(&tblDodatki, &mtDodatkiDef);
        const int number = int(tblDodatki.fieldByName(QStringLiteral("NumerNaLiscie")).asInteger());
        // There are ten component slots, numbered from 1; a definition with another number is
        // still copied but sets no flag.
        if (number >= 1 && number <= 10)
            staly_[size_t(number - 1)]
                = tblDodatki.fieldByName(QStringLiteral("Staly")).asBoolean() ? 1 : 0;
    }

    QString lastSurname;
    int done = 0;
    // Stops at N persons or at the end of the list, whichever comes first, and leaves the cursor
    // on the first person of the next batch.
    for (; done < N && persons_ && !persons_->eof(); ++done) {
        lastSurname = persons_->fieldByName(QStringLiteral("nazwisko")).asString();
        const int id = int(persons_->fieldByName(QStringLiteral("id_osoba")).asInteger());
        qryOsoba.close();
        qryOsoba.setParam(QStringLiteral("id"), id);
        qryOsoba.open();
        if (!qryOsoba.isEmpty())
            TSheet::CopyRecord(&qryOsoba, &mtOsoby);
        for (mtOkresy.first(); !mtOkresy.eof(); mtOkresy.next()) {
            qryEtaty.close();
            qryEtaty.setParam(QStringLiteral("pracownik"), id);
            qryEtaty.setParam(
                QStringLiteral("rok"), mtOkresy.fieldByName(QStringLiteral("Rok")).asInteger());
            qryEtaty.setParam(QStringLiteral("miesiac"),
                mtOkresy.fieldByName(QStringLiteral("Miesiac")).asInteger());
            qryEtaty.open();
            // Made at the first opening, when the query's columns are known.
            if (payrollCopy_.empty())
                payrollCopy_ = copyPlan(qryEtaty, mtEtaty);
            for (qryEtaty.first(); !qryEtaty.eof(); qryEtaty.next()) {
                // TSheet::CopyRecord by a plan made once: the query's columns
                // keep their order from one opening to the next.
                mtEtaty.append();
                for (const auto& [to, from] : payrollCopy_)
                    mtEtaty.field(to).setValue(qryEtaty.field(from).value());
                // The post runs computeDerived, which needs Pracownik, Rok and Miesiac, so all
                // columns must be copied by now.
                mtEtaty.post();
            }
            StepProgressAll(progress);
        }
        persons_->next();
    }
    for (; done < N; ++done)
        StepProgressAll(progress);
    return lastSurname;
}

// Fills the columns that the payroll table does not store, just before the row is posted. It
// queries the calendar and the absences of the row's person and month, so each posted row costs
// two queries.
void TfrmExpDoUrlopBo::computeDerived()
{
    db::Dataset& row = mtEtaty;
    // The field pointers are looked up for the first row and reused for later ones, with hours
    // serving as the sign that this was done. mtEtaty must therefore keep its field objects from
    // one batch to the next.
    if (!derived_.hours) {
        const auto field = [&row](const QString& name) { return &row.fieldByName(name); };
        derived_.person = field(QStringLiteral("Pracownik"));
        derived_.year = field(QStringLiteral("Rok"));
        derived_.month = field(QStringLiteral("Miesiac"));
        derived_.overtime50 = field(QStringLiteral("Nadliczbowe50Ilosc"));
        derived_.overtime100 = field(QStringLiteral("Nadliczbowe100Ilosc"));
        derived_.options = field(QStringLiteral("OpcjeEtatow"));
        derived_.days = field(QStringLiteral("DniPracy"));
        derived_.dayHours = field(QStringLiteral("CzasPracy"));
        derived_.norm = field(QStringLiteral("NormatywnaLiczbaGodzin"));
        derived_.hours = field(QStringLiteral("LiczbaGodzinPrzepracowanych"));
        for (int i = 0; i < 10; ++i) {
            derived_.doUrlopu[size_t(i)] = field(QStringLiteral("DoUrlopu%1").arg(i + 1));
            derived_.dodStaly[size_t(i)] = field(QStringLiteral("DodStaly%1").arg(i + 1));
        }
    }
    const int person = int(derived_.person->asInteger());
    const QDate monthStart(int(derived_.year->asInteger()), int(derived_.month->asInteger()), 1);
    double hours = 0;
    // With an invalid year or month no query is run and the scheduled hours stay 0.
    if (monthStart.isValid()) {
        const QDateTime start(monthStart, QTime(0, 0));
        // The end is the first moment of the next month and is excluded by the query, so the
        // month's length does not matter.
        const QDateTime end(monthStart.addMonths(1), QTime(0, 0));
        QList<LeaveCalendarRow> calendar;
        try {
            qryKalendarz.close();
            qryKalendarz.setParam(QStringLiteral("aPracownik"), person);
            qryKalendarz.setParam(QStringLiteral("aDateStart"), start);
            qryKalendarz.setParam(QStringLiteral("aDateEnd"), end);
            qryKalendarz.open();
            db::Field& in = qryKalendarz.fieldByName(QStringLiteral("TimeIn"));
            db::Field& out = qryKalendarz.fieldByName(QStringLiteral("TimeOut"));
            db::Field& type = qryKalendarz.fieldByName(QStringLiteral("TypDnia"));
            for (qryKalendarz.first(); !qryKalendarz.eof(); qryKalendarz.next())
                calendar.append({in.asDateTime(), out.asDateTime(), int(type.asInteger())});
        } catch (const std::exception&) {
            // Any failure while reading the calendar is replaced by one message that names the
            // employee's calendar as the cause.
            RaiseError(QStringLiteral("Uszkodzony kalendarz pracownika"));
        }
        QList<LeaveAbsence> absences;
        qryWyjatki.close();
        qryWyjatki.setParam(QStringLiteral("aIDPracownika"), person);
        qryWyjatki.setParam(QStringLiteral("aTimeIn"), start);
        qryWyjatki.setParam(QStringLiteral("aTimeOut"), end);
        qryWyjatki.open();
        for (qryWyjatki.first(); !qryWyjatki.eof(); qryWyjatki.next())
            absences.append({qryWyjatki.fieldByName(QStringLiteral("TimeIn")).asDateTime(),
                qryWyjatki.fieldByName(QStringLiteral("TimeOut")).asDateTime(),
                int(qryWyjatki.fieldByName(QStringLiteral("TypDnia")).asInteger())});
        hours = LeaveWorkedHours(monthStart, calendar, absences);
    }
    // Overtime is added on top of the scheduled hours: 160 with 4 and 2 of overtime gives 166.
    derived_.hours->setAsFloat(
        hours + derived_.overtime50->asFloat() + derived_.overtime100->asFloat());
    // Position 70 + N of the options: '0' puts item N into the leave basis;
    // a text too short leaves the flag False.
    const QString options = derived_.options->asString();
    // Positions count from 1 and at() from 0, hence 69 + i: item 1 needs at least 71 characters
    // and reads index 70, item 10 reads index 79.
    for (int i = 1; i <= 10; ++i)
        derived_.doUrlopu[size_t(i - 1)]->setAsBoolean(
            options.size() >= 70 + i && options.at(69 + i) == QLatin1Char('0'));
    // Working days times daily hours, for example 21 × 8 = 168.
    derived_.norm->setAsFloat(derived_.days->asFloat() * derived_.dayHours->asFloat());
    for (int i = 0; i < 10; ++i) {
        // A component without a definition keeps whatever value the row already has.
        if (staly_[size_t(i)] >= 0)
            derived_.dodStaly[size_t(i)]->setAsBoolean(staly_[size_t(i)] == 1);
    }
}
