#pragma once

#include "common/qwunknown.h"

#include <QString>

// The tax-office service of the sending library (see uqwdeklaracjeintf.h).
class IQwDll_Jpk : public IQwUnknown {
public:
    static inline const QUuid IID{"{CAEB3921-2E36-4CAA-A937-0D874187D86E}"};
    // The code of the tax office with that postal code (at most 255
    // characters in and out); empty when none, or when several offices share
    // the postal code.
    virtual QString GetTaxOfficeCode(const QString& PostalCode) = 0;

protected:
    ~IQwDll_Jpk() = default;
};

using TDllEksportJpk = void (*)(QwPtr<IQwDll_Jpk>& Intf);
inline constexpr char DllEksportJpkName[] = "DllEksportJpk";
