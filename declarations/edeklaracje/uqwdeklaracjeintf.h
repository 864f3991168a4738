#pragma once

#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"

#include <QString>

// The interfaces of the e-declaration sending library "Portvel", which lies
// outside the program (standins/portvel/ is a stand-in of ours) and is loaded
// at run time from <RootPath of the administration module>/BIN/YA/. The
// library exports, unmangled, "DllEksportDeklaracji" and "DllEksportJpk"
// (TDllEksportDeklaracji, TDllEksportJpk): each stores a counted reference to
// its service in the variable it is handed. Qt Core only.

// What a send or a status check answers. The program keeps nothing else of
// a send: no signing data comes back.
struct TDaneWysylki {
    QString RefId; // empty when nothing was sent
    QString Stan; // one of StanyEDeklaracji
    int Status = 0; // the gateway's status code
    QString StatusOpis;
};

class IQwDll_Deklaracje : public IQwUnknown {
public:
    static inline const QUuid IID{"{122C2452-5BD0-417E-A1EE-DCCBE7C52EC6}"};
    // True when the declaration built from Data is valid; the library keeps it
    // as the current declaration for SendDeclaration, the validation errors
    // and ExportToXml.
    virtual bool PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data) = 0;
    // Signs the current declaration (with a certificate, or with the
    // income amount) and sends it; a non-empty RefId means it went out.
    virtual TDaneWysylki SendDeclaration(bool SignWithCertificate, bool TestEnvironment) = 0;
    // Forgets the current declaration and whatever signing data it holds.
    virtual void ClearDeclaration() = 0;
    virtual TDaneWysylki CheckStatus(const QString& RefId, bool TestEnvironment) = 0;
    // Shows, in a window of the library's, why the last preparation failed.
    virtual void ShowValidationErrors() = 0;
    virtual QString GetValidationErrors() = 0;
    // The identity-document kinds, comma-separated; an item may hold blanks.
    virtual QString GetIdentityDocumentKinds() = 0;
    // Writes the current declaration as an XML file; throws when it cannot.
    virtual void ExportToXml(const QString& FileName) = 0;

protected:
    ~IQwDll_Deklaracje() = default;
};

using TDllEksportDeklaracji = void (*)(QwPtr<IQwDll_Deklaracje>& Intf);
inline constexpr char DllEksportDeklaracjiName[] = "DllEksportDeklaracji";

// The library's file in BIN/YA.
inline constexpr char PortvelLibraryFile[] = "libPortvel.so";
