#pragma once

#include "declarations/edeklaracje/qvdeclarationsender.h"
#include "framework/brbank.h"

#include <memory>

// The register browser's e-declaration actions over the declaration headers
// it lists. The field set is built by this folder, the sending library is
// reached only through the sender, made on first use and kept while these
// actions live.
class TRegisterEDeclarations : public RegisterEDeclarations {
public:
    explicit TRegisterEDeclarations(TfrmMyBrowse& browser);
    ~TRegisterEDeclarations() override;

    void Send(bool SignWithCertificate) override;
    void CheckStatus() override;
    void DownloadUpo() override;
    void ExportToFile() override;

    // "Deklaracja PIT-11 pracownika <name>" for the grid's position.
    QString DeclarationTitle() const;
    // The firm option "Dane wysyłaj do systemu :" stands on "Testowego".
    static bool IsTestEnvironment();

private:
    // The sender, with the login handed over on every call.
    TQvDeclarationSender* GetSender();
    // The field set of the declaration at the grid's position.
    QwPtr<IQvDaneEDeklaracjiOdczyt> BuildEDeclarationData();
    // Sends the declaration at the grid's position; a refusal goes into
    // `errors` when given, else to the user at once.
    void sendCurrent(bool SignWithCertificate, QStringList* errors);
    // The header's state as the table holds it now.
    QString storedState() const;
    void CheckStatusOfCurrent();
    db::Dataset& grid() const;

    TfrmMyBrowse& browser_;
    std::unique_ptr<TQvDeclarationSender> sender_;
};
