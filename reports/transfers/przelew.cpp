/*
 * Gives each tax form enumerator its printed symbol by table position, so table and enum must keep
 * the same order, and constructs the transfer object.
 */
#include "reports/transfers/przelew.h"

#include <array>

QString FormularzSymbol(TTypFormularza formularz)
{
    static const std::array<const char*, tfPIT8AR + 1> symbols
        = {"", "PIT-5", "PIT-5L", "CIT-2", "VAT-7", "PIT-28", "PIT-4", "PIT-8A", "AKC", "GL", "KP",
            "PPE", "PN", "SD", "PCC", "OS", "INNE", "PIT-4R", "PIT-8AR"};
    // Values past tfPIT8AR give an empty string instead of reading beyond the table.
    return formularz <= tfPIT8AR ? QString::fromLatin1(symbols[formularz]) : QString();
}

TPrzelew::TPrzelew(QObject* owner)
    : QObject(owner)
{
}
