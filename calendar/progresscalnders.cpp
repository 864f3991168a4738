/*
 * Creates the calendars of a set of employees from one pattern year behind a progress window.
 * CreateForPattern copies the employees' ids and employment dates into a list first, so the run
 * itself no longer needs the dataset. Run then checks the pattern, goes through the list and
 * counts three outcomes: created, not employed in the year, calendar already there. The closing
 * text is built from these counts. Closing the window during a run sets a cancel flag that the
 * loop reads before the next employee.
 */
#include "calendar/progresscalnders.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Raises an error when no session is registered as YD, so callers get a reference and need no null
// check.
db::Session& sessionYD()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych YD."));
    return *session;
}

} // namespace

QString CalendarsCreatedText(int count)
{
    return QStringLiteral("Utworzono %1.")
        .arg(sys::countOf(count, QStringLiteral("kalendarz pracownika"),
            QStringLiteral("kalendarze pracowników"), QStringLiteral("kalendarzy pracowników")));
}

QString CalendarsRunText(int created, int notEmployed, int hadCalendar)
{
    QString text = CalendarsCreatedText(created);
    // Skipped employees are explained only when nothing was created: counts 5, 2, 1 give the first
    // sentence alone, while 0, 2, 0 add the line about employment.
    if (created > 0)
        return text;
    if (notEmployed > 0)
        text
            += QStringLiteral("\rPominięto pracowników bez aktywnej umowy w danym roku (według dat "
                              "zatrudnienia i zwolnienia na karcie): %1, bo zaznaczona jest opcja "
                              "„Utwórz kalendarze tylko tym pracownikom, którzy mają aktywną "
                              "umowę w danym roku”.")
                   .arg(notEmployed);
    if (hadCalendar > 0)
        text
            += QStringLiteral("\rPominięto pracowników, którzy mają już kalendarz na dany rok: %1, "
                              "bo zaznaczona jest opcja „Nie przypisuj nowego wzorca kalendarza, "
                              "jeśli pracownik ma już kalendarz na dany rok”.")
                   .arg(hadCalendar);
    return text;
}

TfrmProgressCalenders::TfrmProgressCalenders(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::StayOnTop)
{
    setObjectName(QStringLiteral("frmProgressCalenders"));
    setWindowTitle(QStringLiteral("Proces tworzenia kalendarzy pracowników"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    lbInfo = new QLabel(QStringLiteral("Tworzenie kalendarzy pracowników..."), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbProgress = new QLabel(QStringLiteral("0%"), this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setAlignment(Qt::AlignCenter);
    pbProgress = new StepProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // The bar shows no text of its own because lbProgress carries the count.
    pbProgress->setTextVisible(false);
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setCancelButton(btnAnuluj);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbInfo);
    layout->addWidget(lbProgress);
    layout->addWidget(pbProgress);
    layout->addLayout(buttons);
    setMinimumWidth(400);

    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmProgressCalenders::btnAnulujClick);
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

ui::FormPtr<TfrmProgressCalenders> TfrmProgressCalenders::CreateForPattern(int Flags,
    const QList<db::Bookmark>* Bookmarks, db::Dataset* Employees, int PatternId, int Year)
{
    ui::FormPtr<TfrmProgressCalenders> form = ui::makeForm<TfrmProgressCalenders>();
    form->Flags = Flags;
    form->PatternId = PatternId;
    form->Year = Year;
    if (Employees) {
        // A null Bookmarks takes all rows, whereas an empty list that was passed in takes none.
        const QSet<db::Bookmark> chosen = Bookmarks
            ? QSet<db::Bookmark>(Bookmarks->begin(), Bookmarks->end())
            : QSet<db::Bookmark>();
        // The loop moves the caller's dataset, so its current row is remembered here and restored
        // afterwards.
        const db::Bookmark current = Employees->bookmark();
        db::Field& id = Employees->fieldByName(QStringLiteral("Id"));
        db::Field& hired = Employees->fieldByName(QStringLiteral("DataZatrudnienia"));
        db::Field& released = Employees->fieldByName(QStringLiteral("DataZwolnienia"));
        for (Employees->first(); !Employees->eof(); Employees->next()) {
            if (Bookmarks && !chosen.contains(Employees->bookmark()))
                continue;
            form->employees_.push_back({id.asInteger(), hired.asDate(), released.asDate()});
        }
        Employees->gotoBookmark(current);
    } else {
        db::QueryDataset query(QStringLiteral("qryPerson"));
        query.setSession(&sessionYD());
        query.setFolder(FirmDbPath);
        // An employee whose Archiwum is NULL counts as not archived; one whose Etat is NULL is
        // left out, since NULL = 1 is not true.
        query.setSql({
            QStringLiteral("SELECT Id, DataZatrudnienia, DataZwolnienia FROM \"f0003Y&D\""),
            QStringLiteral("WHERE Etat = 1 AND COALESCE(Archiwum, 0) = 0"),
            QStringLiteral("ORDER BY Id"),
        });
        query.open();
        db::Field& id = query.fieldByName(QStringLiteral("Id"));
        db::Field& hired = query.fieldByName(QStringLiteral("DataZatrudnienia"));
        db::Field& released = query.fieldByName(QStringLiteral("DataZwolnienia"));
        for (query.first(); !query.eof(); query.next())
            form->employees_.push_back({id.asInteger(), hired.asDate(), released.asDate()});
    }
    form->pbProgress->setRange(0, int(form->employees_.size()));
    form->pbProgress->setValue(0);
    form->pbProgress->setStep(1);
    return form;
}

void TfrmProgressCalenders::Run()
{
    db::Session& session = sessionYD();
    // A pattern error leaves Run here, before the window is shown. The copier is built from
    // pattern_, so the pattern has to be loaded first.
    pattern_ = CheckedPatternYear(session, DictionaryDbPath, PatternId, Year);
    copy_ = std::make_unique<EmployeeCalendarCopy>(session, FirmDbPath, pattern_, Flags);

    show();
    running_ = true;
    ++BusyCount;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // Undoes the busy state on an exception too. The inner block also has to end before
        // close() is called below: with running_ still true, FormCloseQuery would ask again and
        // refuse to close.
        const auto finish = qScopeGuard([this] {
            --BusyCount;
            QGuiApplication::restoreOverrideCursor();
            running_ = false;
        });
        for (const Employee& employee : employees_) {
            // The bar counts the employee about to be handled, skipped ones included. A cancel
            // confirmed after employee 3 of 10 leaves it at 4 / 10 with the fourth untouched.
            pbProgress->stepIt();
            lbProgress->setText(
                QStringLiteral("%1 / %2").arg(pbProgress->value()).arg(pbProgress->maximum()));
            if (cancelled_)
                break;
            if ((Flags & cfEmployedInYear)
                && !EmployedInYear(employee.hired, employee.released, Year)) {
                ++notEmployed_;
                continue;
            }
            CreateForEmployee(employee.id);
            // The loop occupies the window's thread, so a click on the cancel button is handled
            // here, between two employees' transactions.
            QCoreApplication::processEvents();
        }
    }
    // Ends without the summary, also when the cancel was confirmed during the last employee.
    if (cancelled_) {
        close();
        return;
    }
    ShowInformation(CalendarsRunText(created_, notEmployed_, hadCalendar_));
    close();
}

void TfrmProgressCalenders::CreateForEmployee(int id)
{
    // False means the employee was skipped for having a day in the year, which happens when
    // cfReplace is not set.
    if (copy_->CreateForEmployee(id))
        ++created_;
    else
        ++hadCalendar_;
}

void TfrmProgressCalenders::btnAnulujClick()
{
    close();
}

void TfrmProgressCalenders::FormCloseQuery(bool& canClose)
{
    if (!running_)
        return;
    // Closing is refused even when the user answers yes, because Run is still looping over this
    // form's members. The answer only sets cancelled_, and Run closes the window once it has left
    // the loop.
    canClose = false;
    if (AskConfirmation(QStringLiteral("Czy przerwać proces tworzenia kalendarzy pracowników? \r\n")
                + CalendarsCreatedText(created_)
                + QStringLiteral("\r\nKalendarze już utworzone nie zostaną usunięte."),
            2)
        == ui::MsgButton::Yes)
        cancelled_ = true;
}
