#pragma once

#include "declarations/edeklaracje/uqwdeklaracjeintf.h"
#include "declarations/edeklaracje/uqwjpkpublishedintf.h"
#include "standins/portvel/portvelcheck.h"
#include "standins/portvel/portvelsigning.h"

#include <atomic>
#include <optional>

// The two services of the stand-in library. Each export hands out a new
// object; its counted references keep it alive.

namespace portvel {

// The declaration as the stand-in's own XML (UTF-8, one element per field,
// kind and version as attributes, a comment saying it is a stand-in).
QByteArray declarationXml(const Declaration& declaration);

class DeklaracjeService final : public IQwDll_Deklaracje {
public:
    // `root`: the installation root, where the stand-in gateway keeps its
    // folders.
    explicit DeklaracjeService(const QString& root);

    void* queryInterface(const QUuid& iid) override;
    void addRef() override;
    void release() override;

    bool PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data) override;
    TDaneWysylki SendDeclaration(bool SignWithCertificate, bool TestEnvironment) override;
    void ClearDeclaration() override;
    TDaneWysylki CheckStatus(const QString& RefId, bool TestEnvironment) override;
    void ShowValidationErrors() override;
    QString GetValidationErrors() override;
    QString GetIdentityDocumentKinds() override;
    void ExportToXml(const QString& FileName) override;

private:
    QString root_;
    std::optional<Declaration> current_;
    QStringList errors_;
    // Asked at the first send after preparing, dropped by ClearDeclaration.
    std::optional<SigningData> signing_;
    std::atomic<int> refCount_{0};
};

class JpkService final : public IQwDll_Jpk {
public:
    void* queryInterface(const QUuid& iid) override;
    void addRef() override;
    void release() override;
    QString GetTaxOfficeCode(const QString& PostalCode) override;

private:
    std::atomic<int> refCount_{0};
};

} // namespace portvel
