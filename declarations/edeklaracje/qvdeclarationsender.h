#pragma once

#include "declarations/edeklaracje/uqvladowaniedll.h"
#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "declarations/edeklaracje/uqwjpkpublishedintf.h"

#include "platform/ui/waitcursor.h"

#include <QString>

#include <memory>
#include <optional>

class TQvLogin;

// The program's one door to the sending library: loads it on first need
// (uqvladowaniedll.h), obtains its two services once and wraps each of their
// operations with what the program adds: the hourglass, the progress window,
// the test-system notice, the save dialog and the messages.
//
// A library that cannot be loaded, or lacks an export, makes
// PrepareDeclaration false, ShowValidationErrors show one message naming the
// library's path (GetValidationErrors gives its text), CheckStatus show it and
// give false; the identity-document kinds and the tax-office code come back
// empty, and the other calls do nothing. Nothing is retried within one call;
// the next call tries to load again.
class TQvDeclarationSender {
public:
    TQvDeclarationSender();
    // Releases both services, then unloads the library.
    ~TQvDeclarationSender();
    TQvDeclarationSender(const TQvDeclarationSender&) = delete;
    TQvDeclarationSender& operator=(const TQvDeclarationSender&) = delete;

    // The loaded library, loading it when needed; nullptr when that fails.
    TQvModuleHandle* GetLibraryHandle();
    // Empty when the library or its export is missing.
    void GetDeklaracjeIntf(QwPtr<IQwDll_Deklaracje>& Intf);
    void GetJpkIntf(QwPtr<IQwDll_Jpk>& Intf);
    void BeginWait();
    void EndWait();

    // False on any failure, without a message.
    bool PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data);
    // In the test system the user is told so first, before every send.
    void SendDeclaration(bool SignWithCertificate, bool TestEnvironment, TDaneWysylki& Result);
    void ClearDeclaration();
    // An empty RefId: "Wybrana deklaracja nie została wysłana." and false,
    // without loading the library.
    bool CheckStatus(const QString& RefId, bool TestEnvironment, TDaneWysylki& Result);
    void ShowValidationErrors();
    void GetValidationErrors(QString& Text);
    void GetIdentityDocumentKinds(QString& Text);
    // Checks the state and the reference number, puts the number on the
    // clipboard and opens the authority's confirmation page.
    void DownloadUpo(const QString& Stan, const QString& RefId);
    // Save dialog, preparation, the library's XML file, the offer to open it.
    void ExportToXmlFile(IQvDaneEDeklaracjiOdczyt* Data);
    void GetTaxOfficeCode(const QString& PostalCode, QString& Code);
    void SetLogin(const TQvLogin& Login);

    // The test-system notice for the module set by SetLogin.
    QString TestEnvironmentNotice() const;

    std::unique_ptr<TQvModuleHandle> LibraryHandle;
    QFunctionPointer JpkExport = nullptr;
    QFunctionPointer DeklaracjeExport = nullptr;
    QwPtr<IQwDll_Deklaracje> DeklaracjeIntf;
    QwPtr<IQwDll_Jpk> JpkIntf;
    int Module = 0;

private:
    // The message of the last failed load or lookup; empty while none failed.
    QString unavailable_;
    std::optional<ui::WaitCursor> wait_;
};

// The page of the tax authority where a confirmation of receipt is fetched
// with the reference number.
extern const QString UpoPageAddress;

// The plain message box of the e-declaration states: OK, no icon, the
// application's name as caption.
void ShowEDeclarationMessage(const QString& Text);
