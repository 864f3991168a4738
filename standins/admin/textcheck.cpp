/*
 * Checks text one UTF-16 unit at a time before it is stored, and turns a failed check into an
 * AdminError.
 */
#include "standins/admin/textcheck.h"

#include "standins/admin/adminerror.h"

namespace standin {

bool isCleanText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Tab and line breaks lie below 0x20, so they are refused as well.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xfffd)
            return false;
        // A high surrogate needs a low one right after it; the end is tested first, as at() must
        // not read past it. The extra step skips the low half, so a low surrogate met on its own
        // is unpaired.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

void requireCleanText(const QString& text, const QString& label)
{
    if (!isCleanText(text))
        throw AdminError(QStringLiteral("%1 zawiera znaki sterujące lub bajty, które nie są "
                                        "poprawnym tekstem UTF-8. Nic nie zapisano; proszę podać "
                                        "wartość bez tych znaków.")
                             .arg(label));
}

} // namespace standin
