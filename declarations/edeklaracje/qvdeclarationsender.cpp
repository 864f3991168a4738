/*
 * Stands between the program and the library that validates, sends and exports e-declarations. The
 * library and its two interfaces are obtained on first need and kept until the sender is
 * destroyed; when that fails, the reason is kept as text for the later error display. A
 * declaration is handed over once, in PrepareDeclaration, and the send and export calls that
 * follow pass no data of it, so the preparation has to come first. Longer calls run inside a wait
 * state that is ended on the error path too.
 */
#include "declarations/edeklaracje/qvdeclarationsender.h"

#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "common/forms/uqwprogressform.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/process.h"
#include "platform/ui/exceptions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

// The program does not carry the authority's own address: the reserved
// ".example" host stands for it, with the path the authority uses.
const QString UpoPageAddress
    = QStringLiteral("https://e-deklaracje.example/pp/e-deklaracje/formularze/upo");

void ShowEDeclarationMessage(const QString& Text)
{
    ShowMessageBox(Text, QCoreApplication::applicationName(), MsgFlags::OK);
}

namespace {

QString notLoaded(const QString& path)
{
    return QStringLiteral("Nie można załadować biblioteki wysyłki e-Deklaracji „%1”.")
        .arg(path.isEmpty() ? QString::fromLatin1(PortvelLibraryFile) : path);
}

QString exportMissing(const QString& path, const char* name)
{
    return QStringLiteral("Biblioteka wysyłki e-Deklaracji „%1” nie udostępnia funkcji „%2”.")
        .arg(path, QString::fromLatin1(name));
}

// Looks up the export once, calls it once while it gives nothing, and hands
// out a further reference; `error` gets the message when that fails.
template <class Intf, class Export>
void obtain(TQvDeclarationSender& sender, QFunctionPointer& address, QwPtr<Intf>& cached,
    const char* name, QwPtr<Intf>& out, QString& error)
{
    // Cleared before anything can fail, so that a caller can tell failure by a null `out`.
    out.reset();
    TQvModuleHandle* library = sender.GetLibraryHandle();
    if (!library) {
        error = notLoaded(PortvelDllPath());
        return;
    }
    // Only a success is remembered: a missing export or an empty interface is tried again on the
    // next call.
    if (!address)
        address = library->resolve(name);
    if (!address) {
        error = exportMissing(library->fileName(), name);
        return;
    }
    // The cast is unchecked, so `Export` must match the library function's real signature; a
    // mismatch would compile and fail only at run time.
    if (!cached)
        reinterpret_cast<Export>(address)(cached);
    if (!cached) {
        error = exportMissing(library->fileName(), name);
        return;
    }
    // Removes the message of an earlier failed attempt, so that it is not shown after a later
    // success.
    error.clear();
    out = cached;
}

} // namespace

TQvDeclarationSender::TQvDeclarationSender() = default;

TQvDeclarationSender::~TQvDeclarationSender()
{
    // Interfaces go before the library handle: their code lives in the library, and releasing them
    // after it was unloaded would call into code that is gone.
    JpkExport = nullptr;
    DeklaracjeExport = nullptr;
    DeklaracjeIntf.reset();
    JpkIntf.reset();
    LibraryHandle.reset();
}

TQvModuleHandle* TQvDeclarationSender::GetLibraryHandle()
{
    // A failed load leaves the handle null, so each later request tries to load the library again.
    if (!LibraryHandle)
        LibraryHandle = LoadPortvelDll();
    return LibraryHandle.get();
}

void TQvDeclarationSender::GetDeklaracjeIntf(QwPtr<IQwDll_Deklaracje>& Intf)
{
    obtain<IQwDll_Deklaracje, TDllEksportDeklaracji>(
        *this, DeklaracjeExport, DeklaracjeIntf, DllEksportDeklaracjiName, Intf, unavailable_);
}

void TQvDeclarationSender::GetJpkIntf(QwPtr<IQwDll_Jpk>& Intf)
{
    obtain<IQwDll_Jpk, TDllEksportJpk>(
        *this, JpkExport, JpkIntf, DllEksportJpkName, Intf, unavailable_);
}

void TQvDeclarationSender::BeginWait()
{
    // Waits are not counted: a second BeginWait replaces the first, and a single EndWait ends the
    // waiting.
    wait_.emplace();
}

void TQvDeclarationSender::EndWait()
{
    wait_.reset();
}

// False covers a refused declaration, an unreachable library and an exception alike.
// ShowValidationErrors then picks what to tell the user: the library's own list, or the reason why
// the library could not be reached.
bool TQvDeclarationSender::PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data)
{
    BeginWait();
    bool valid = false;
    try {
        QwPtr<IQwDll_Deklaracje> intf;
        GetDeklaracjeIntf(intf);
        valid = intf && intf->PrepareDeclaration(Data);
    } catch (...) {
        // Whatever failed, the caller shows the library's validation errors.
        valid = false;
    }
    EndWait();
    return valid;
}

QString TQvDeclarationSender::TestEnvironmentNotice() const
{
    // Module comes from SetLogin, which therefore has to run before this text is built; the menu
    // path differs between the modules.
    const QString place = Module == mYD
        ? QStringLiteral("\"Parametry firmy\" zakładka \"Ogólne\"")
        : QStringLiteral("\"Parametry programu\" zakładka \"Firmy (c.d.)\"");
    return QStringLiteral(
               "Funkcjonalność elektronicznej wysyłki deklaracji jest aktualnie skonfigurowana "
               "\r\ndo współpracy ze ŚRODOWISKIEM TESTOWYM systemu wysyłki deklaracji, \r\nktóre "
               "pozwala przetestować działanie funkcjonalności \r\n(m. in. podpis elektroniczny, "
               "komunikacja z systemem informatycznym Ministerstwa Finansów).\r\n\r\nJeśli chcesz "
               "korzystać z rzeczywistego systemu wysyłki deklaracji, \r\nprzestaw odpowiednią "
               "opcję w menu ")
        + QStringLiteral("\"Administrator\"") + QStringLiteral(" > ") + place + QStringLiteral(".");
}

void TQvDeclarationSender::SendDeclaration(
    bool SignWithCertificate, bool TestEnvironment, TDaneWysylki& Result)
{
    BeginWait();
    try {
        if (TestEnvironment)
            ShowInformation(TestEnvironmentNotice());
        QwPtr<IQwDll_Deklaracje> intf;
        GetDeklaracjeIntf(intf);
        // Without the library `Result` stays as the caller passed it, and no exception is raised.
        if (intf)
            Result = intf->SendDeclaration(SignWithCertificate, TestEnvironment);
    } catch (...) {
        // Ended before the error goes on, so that the wait state does not last into the caller's
        // error message.
        EndWait();
        throw;
    }
    EndWait();
}

void TQvDeclarationSender::ClearDeclaration()
{
    // Nothing to forget in a library that was never reached.
    if (!DeklaracjeIntf)
        return;
    BeginWait();
    try {
        DeklaracjeIntf->ClearDeclaration();
    } catch (...) {
        EndWait();
        throw;
    }
    EndWait();
}

// True means the library has answered and `Result` is filled. On false the user has already been
// told why and `Result` is untouched; an error raised by the library itself goes on to the caller.
bool TQvDeclarationSender::CheckStatus(
    const QString& RefId, bool TestEnvironment, TDaneWysylki& Result)
{
    if (RefId.isEmpty()) {
        ShowEDeclarationMessage(QStringLiteral("Wybrana deklaracja nie została wysłana."));
        return false;
    }
    QwPtr<IQwDll_Deklaracje> intf;
    GetDeklaracjeIntf(intf);
    if (!intf) {
        ShowError(unavailable_);
        return false;
    }
    // The component stops and frees its window when it goes, also on an error.
    TQwProgressForm progress;
    progress.SetOpis(QStringLiteral("Weryfikacja statusu e-deklaracji"));
    progress.SetMoznaPrzerwac(false);
    // Three steps: two are taken before the library call and the third after it, so the bar stands
    // at two thirds while the user waits.
    progress.Start(0, 3);
    progress.StepIt();
    progress.StepIt();
    Result = intf->CheckStatus(RefId, TestEnvironment);
    progress.StepIt();
    progress.Stop();
    return true;
}

void TQvDeclarationSender::ShowValidationErrors()
{
    // Uses the interface already held and does not try to load the library, so nothing appears
    // when no request was made before.
    if (DeklaracjeIntf)
        DeklaracjeIntf->ShowValidationErrors();
    else if (!unavailable_.isEmpty())
        ShowError(unavailable_);
}

void TQvDeclarationSender::GetValidationErrors(QString& Text)
{
    Text = DeklaracjeIntf ? DeklaracjeIntf->GetValidationErrors() : unavailable_;
}

void TQvDeclarationSender::GetIdentityDocumentKinds(QString& Text)
{
    QwPtr<IQwDll_Deklaracje> intf;
    GetDeklaracjeIntf(intf);
    Text = intf ? intf->GetIdentityDocumentKinds() : QString();
}

void TQvDeclarationSender::DownloadUpo(const QString& Stan, const QString& RefId)
{
    // The state is compared by its stored text; entries 4 and 5 are the accepted states, the real
    // and the test one.
    if (Stan != StanyEDeklaracji[4] && Stan != StanyEDeklaracji[5]) {
        ShowEDeclarationMessage(
            QStringLiteral("UPO można pobrać tylko dla poprawnie zweryfikowanych deklaracji."));
        return;
    }
    if (RefId.isEmpty()) {
        ShowEDeclarationMessage(QStringLiteral("Wybrana deklaracja nie została wysłana."));
        return;
    }
    ShowEDeclarationMessage(
        QStringLiteral("W celu pobrania UPO zostanie otwarta zewnętrzna strona internetowa.\r\n"
                       "Numer referencyjny e-Deklaracji został skopiowany do schowka."));
    // The page is opened without the reference number in its address, so the clipboard is how the
    // user carries it over.
    QGuiApplication::clipboard()->setText(RefId);
    sys::openWithDesktop(UpoPageAddress);
}

void TQvDeclarationSender::ExportToXmlFile(IQvDaneEDeklaracjiOdczyt* Data)
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Lokalizacja i nazwa pliku e-Deklaracji");
    request.filter = QStringLiteral("Pliki XML e-Deklaracji (*.xml)|*.XML");
    request.defaultExt = QStringLiteral("xml");
    request.overwritePrompt = true;
    const QString fileName = ExecuteSaveDialog(request).trimmed();
    // The dialog adds the extension to whatever was typed, blanks too.
    QString typed = QFileInfo(fileName).fileName();
    if (typed.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        typed.chop(4);
    // A typed name of blanks comes back as "  .xml"; with the extension cut, only blanks remain
    // and nothing is exported. An empty name from the dialog ends here too.
    if (typed.trimmed().isEmpty())
        return;
    try {
        if (!PrepareDeclaration(Data)) {
            ShowValidationErrors();
            return;
        }
        // The interface is not null here: PrepareDeclaration returns true only after obtaining it.
        DeklaracjeIntf->ExportToXml(fileName);
        if (AskYesNo(QStringLiteral("Deklaracja została wyeksportowana poprawnie.\n\rCzy chcesz "
                                    "obejrzeć utworzony plik e-Deklaracji?"))
            == ui::MsgButton::Yes)
            sys::openWithDesktop(fileName);
    } catch (...) {
        // Every failure of writing or opening ends in the one message below,
        // with the file and the library's reason.
        ShowEDeclarationMessage(
            QStringLiteral("Nie udał się zapis do pliku.\r\nNależy upewnić się, że wybrano "
                           "lokalizację, w której użytkownik posiada prawo do zapisu\r\ni że na "
                           "dysku jest wystarczająca ilość wolnego miejsca.")
            + QStringLiteral("\r\n\r\nPlik: %1\r\nPrzyczyna: %2")
                  .arg(QDir::toNativeSeparators(fileName),
                      ui::exceptionText(std::current_exception())));
    }
}

void TQvDeclarationSender::GetTaxOfficeCode(const QString& PostalCode, QString& Code)
{
    QwPtr<IQwDll_Jpk> intf;
    GetJpkIntf(intf);
    // Both the postal code and the answer are cut to 255 characters; without the library the code
    // is empty.
    Code = intf ? intf->GetTaxOfficeCode(PostalCode.left(255)).left(255) : QString();
}

void TQvDeclarationSender::SetLogin(const TQvLogin& Login)
{
    Module = Login.GetModule();
}
