/*
 * Runs the register's e-declaration actions for the declarations listed in the browser grid.
 * Sending and status checks go through the marked rows, or take the row the grid stands on when
 * none is marked; both write the answer back through dmPrx_St and refresh the grid. The helpers
 * read whatever row is current, so the loops move the grid first and a guard object puts it back.
 * For a send the order is fixed: stored state, field set, preparation, sending, saving. The
 * library keeps the prepared declaration between these calls, so Send clears it at the end, also
 * after an error.
 */
#include "declarations/edeklaracje/registeredeklaracje.h"

#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/forms/qvinfowindow.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprx_st.h"
#include "declarations/declarationeditor.h"
#include "declarations/edeklaracje/edeclarationfieldset.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"

namespace {

// A column the dataset lacks reads as empty text, just like an empty value, so callers need only
// test for emptiness.
QString headerText(db::Dataset& header, QLatin1StringView name)
{
    db::Field* f = header.findField(name);
    return f ? f->asString() : QString();
}

// Puts the grid back on its row and lets its controls follow again, also
// after an error.
class GridPositionKept {
public:
    // The bookmark is taken here, so the object must be created before the first move of the grid.
    explicit GridPositionKept(db::Dataset& dataset)
        : dataset_(dataset)
        , bookmark_(dataset.bookmark())
    {
        dataset_.disableControls();
    }
    ~GridPositionKept()
    {
        // The destructor also runs while an exception unwinds the stack, and a second one leaving
        // it would end the program, so failures to reposition are swallowed.
        try {
            if (dataset_.isActive() && dataset_.bookmarkValid(bookmark_))
                dataset_.gotoBookmark(bookmark_);
        } catch (...) {
            // A row deleted meanwhile on another workstation leaves the grid
            // where it stands.
        }
        // Stands outside the try block so that the controls are enabled again even when the return
        // to the row failed.
        dataset_.enableControls();
    }
    GridPositionKept(const GridPositionKept&) = delete;
    GridPositionKept& operator=(const GridPositionKept&) = delete;

private:
    db::Dataset& dataset_;
    db::Bookmark bookmark_;
};

} // namespace

TRegisterEDeclarations::TRegisterEDeclarations(TfrmMyBrowse& browser)
    : browser_(browser)
{
}

TRegisterEDeclarations::~TRegisterEDeclarations() = default;

db::Dataset& TRegisterEDeclarations::grid() const
{
    return *browser_.DBbankGrid->dataset();
}

// The sender is created once and reused. The login is passed on at each call, so a changed login
// reaches a sender that already exists; with no login the sender keeps what it was given before.
TQvDeclarationSender* TRegisterEDeclarations::GetSender()
{
    if (!sender_)
        sender_ = std::make_unique<TQvDeclarationSender>();
    if (AppLogin)
        sender_->SetLogin(*AppLogin);
    return sender_.get();
}

// Option value 0 selects the test system, any other value the real one. It is read at each call,
// so a changed option counts from the next operation.
bool TRegisterEDeclarations::IsTestEnvironment()
{
    return CurrentFirmOptions.rgpSystemEdeklaracji == 0;
}

QString TRegisterEDeclarations::DeclarationTitle() const
{
    db::Dataset& header = grid();
    // The range test guards the index into NazwyPitow; a type outside it leaves the title without
    // a form name.
    const int typ = header.fieldByName(QLatin1StringView("Typ")).asInteger();
    QString title = QStringLiteral("Deklaracja ")
        + (typ >= NazwyPitow.low && typ <= NazwyPitow.high ? NazwyPitow[typ] : QString());
    const QString name = headerText(header, QLatin1StringView("ImieNazwisko"));
    if (!name.isEmpty())
        title += QStringLiteral(" pracownika ") + name;
    return title;
}

// Type and version of the grid's row choose the field list, and the row's ID opens the position
// rows in the shared dataset of dmPrx_St. The grid must therefore already stand on the wanted
// declaration, and the shared dataset stays open on it afterwards.
QwPtr<IQvDaneEDeklaracjiOdczyt> TRegisterEDeclarations::BuildEDeclarationData()
{
    db::Dataset& header = grid();
    EDeclarationHeader h;
    h.Typ = header.fieldByName(QLatin1StringView("Typ")).asInteger();
    h.Wersja = header.fieldByName(QLatin1StringView("Wersja")).asInteger();
    h.Title = DeclarationTitle();
    const DeclarationDataList fields
        = ReadDeclarationFieldList(PdfKindFromWersja(TPitTyp(h.Typ), h.Wersja));
    dmPrx_St->OpenDeklaracjaPoz(header.fieldByName(QLatin1StringView("ID")).asInteger());
    return BuildEDeclarationFieldSet(h, dmPrx_St->qryDeklaracjaPoz, fields);
}

QString TRegisterEDeclarations::storedState() const
{
    // Another workstation may have sent it since the grid was read.
    const int id = grid().fieldByName(QLatin1StringView("ID")).asInteger();
    return TfrmMyBrowse::firmSession()
        .scalar(QStringLiteral("SELECT Stan FROM \"F0027Y&D\" WHERE ID = :aId"),
            {{QStringLiteral("aId"), id}}, FirmDbPath)
        .toString();
}

// With a list in `errors`, a refusal becomes one entry starting with the declaration's title and
// the caller can go on to the next row; with nullptr it is shown at once. The grid must not move
// during the call, since the ID is read from it again after the send.
void TRegisterEDeclarations::sendCurrent(bool SignWithCertificate, QStringList* errors)
{
    const QString title = errors ? DeclarationTitle() : QString();
    const QString stan = storedState();
    if (stan.isEmpty()) {
        if (errors)
            *errors << title + QStringLiteral(" nie obsługuje wysyłki e-Deklaracji");
        else
            ShowEDeclarationMessage(
                QStringLiteral("Wybrana deklaracja nie obsługuje wysyłki e-Deklaracji."));
        return;
    }
    // This state stops a second send of a declaration still being processed. Other non-empty
    // states go on to the preparation.
    if (stan == StanyEDeklaracji[2]) {
        if (errors)
            *errors << title + QStringLiteral(" została już wysłana i jest w fazie przetwarzania");
        else
            ShowEDeclarationMessage(QStringLiteral(
                "Wybrana deklaracja została już wysłana i jest w fazie przetwarzania."));
        return;
    }
    TQvDeclarationSender* sender = GetSender();
    QwPtr<IQvDaneEDeklaracjiOdczyt> data;
    if (errors) {
        // In a batch only a PlainError turns into an entry; an exception of another type leaves
        // the method and ends the batch. For a single declaration every exception goes up to Send.
        try {
            data = BuildEDeclarationData();
        } catch (const PlainError& e) {
            *errors << title + QStringLiteral(" - ") + e.message();
            return;
        }
    } else {
        data = BuildEDeclarationData();
    }
    // The library remembers the outcome of the last preparation, so the validation errors have to
    // be fetched here, before another row is prepared.
    if (!sender->PrepareDeclaration(data.get())) {
        if (errors) {
            QString text;
            sender->GetValidationErrors(text);
            *errors << title + QStringLiteral(" - ") + text;
        } else {
            sender->ShowValidationErrors();
        }
        return;
    }
    TDaneWysylki result;
    try {
        sender->SendDeclaration(SignWithCertificate, IsTestEnvironment(), result);
    } catch (const std::exception&) {
        // The library's own failure (its gateway could not store the
        // document): nothing was sent, the declaration stays as it was.
        const QString text
            = QStringLiteral("Nie udało się wysłać deklaracji; pozostaje niewysłana.\n%1")
                  .arg(ui::exceptionText(std::current_exception()));
        if (errors)
            *errors << title + QStringLiteral(" - ") + text;
        else
            ShowError(text);
        return;
    }
    // Without a reference number nothing went out, so the stored state is left alone.
    if (result.RefId.isEmpty())
        return;
    const int id = grid().fieldByName(QLatin1StringView("ID")).asInteger();
    // The reference number and the status are written under one transaction, committed only after
    // both calls have succeeded.
    try {
        db::Transaction transaction(TfrmMyBrowse::firmSession());
        dmPrx_St->SetEDeklaracjaWysylka(
            id, CurrentUser ? CurrentUser->Identyfikator : QString(), result.RefId, sys::now());
        dmPrx_St->SetEDeklaracjaStatus(id, result.Status, result.StatusOpis, result.Stan);
        transaction.commit();
    } catch (const std::exception&) {
        // The document is already out at this point, so the message carries the reference number,
        // which would otherwise be lost. It is shown at once even in a batch, and the remaining
        // rows are still sent.
        ShowError(QStringLiteral("Deklaracja została wysłana, numer referencyjny %1, ale nie "
                                 "udało się zapisać danych wysyłki w deklaracji:\n%2")
                      .arg(result.RefId, ui::exceptionText(std::current_exception())));
        return;
    }
}

void TRegisterEDeclarations::Send(bool SignWithCertificate)
{
    db::Dataset& rows = grid();
    TQvDeclarationSender* sender = GetSender();
    try {
        // Declared inside the try block, so the grid is back on its row before either
        // ClearDeclaration below runs.
        GridPositionKept kept(rows);
        const QList<db::Bookmark> marked = browser_.DBbankGrid->markedRows();
        if (marked.isEmpty()) {
            sendCurrent(SignWithCertificate, nullptr);
            // The refresh comes while the guard still lives; the position is restored on the
            // refreshed rows.
            rows.refresh();
        } else {
            QStringList errors;
            for (const db::Bookmark& bookmark : marked) {
                rows.gotoBookmark(bookmark);
                sendCurrent(SignWithCertificate, &errors);
            }
            if (!errors.isEmpty()) {
                // The refusals of the whole batch appear together in one window, after the last
                // row has been tried.
                TQvInfoWindow window;
                window.SetCaption(QStringLiteral("Wystąpiły błędy podczas wysyłki"));
                window.SetText(QStringLiteral("Błędy wysyłki"));
                window.SetInfo(errors);
                window.SetShowInfo(true);
                window.Execute();
            }
            rows.refresh();
        }
    } catch (...) {
        // Makes the library drop the declaration and its signing data before the error travels on.
        sender->ClearDeclaration();
        throw;
    }
    sender->ClearDeclaration();
}

// A row without a reference number gets its message from the sender, which then gives false, and
// nothing is saved. The grid's own copy of the number is used here, not a fresh read of the table.
void TRegisterEDeclarations::CheckStatusOfCurrent()
{
    db::Dataset& header = grid();
    TDaneWysylki result;
    if (!GetSender()->CheckStatus(
            headerText(header, QLatin1StringView("refid")), IsTestEnvironment(), result))
        return;
    dmPrx_St->SetEDeklaracjaStatus(header.fieldByName(QLatin1StringView("ID")).asInteger(),
        result.Status, result.StatusOpis, result.Stan);
}

void TRegisterEDeclarations::CheckStatus()
{
    db::Dataset& rows = grid();
    {
        GridPositionKept kept(rows);
        try {
            const QList<db::Bookmark> marked = browser_.DBbankGrid->markedRows();
            if (marked.isEmpty()) {
                CheckStatusOfCurrent();
            } else {
                for (const db::Bookmark& bookmark : marked) {
                    rows.gotoBookmark(bookmark);
                    CheckStatusOfCurrent();
                }
            }
        } catch (...) {
            // Rows checked before the error already have their new status saved; the refresh makes
            // it visible.
            rows.refresh();
            throw;
        }
        rows.refresh();
    }
}

// Works on the row the grid stands on, whatever rows are marked, and so needs no position guard.
void TRegisterEDeclarations::DownloadUpo()
{
    if (IsTestEnvironment()) {
        ShowInformation(QStringLiteral("Operacja dostępna wyłącznie dla serwera rzeczywistego."));
        return;
    }
    db::Dataset& header = grid();
    GetSender()->DownloadUpo(headerText(header, QLatin1StringView("Stan")),
        headerText(header, QLatin1StringView("refid")));
}

void TRegisterEDeclarations::ExportToFile()
{
    db::Dataset& rows = grid();
    GridPositionKept kept(rows);
    const QList<db::Bookmark> marked = browser_.DBbankGrid->markedRows();
    // Only the first marked row is exported, however many are marked.
    if (!marked.isEmpty())
        rows.gotoBookmark(marked.first());
    if (headerText(rows, QLatin1StringView("Stan")).isEmpty()) {
        ShowEDeclarationMessage(
            QStringLiteral("Wybrana deklaracja nie obsługuje tworzenia e-Deklaracji."));
        return;
    }
    // The temporary pointer lives to the end of this statement, so the field set outlasts the
    // export.
    GetSender()->ExportToXmlFile(BuildEDeclarationData().get());
}
