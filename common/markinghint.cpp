/*
 * Builds the hint from one fixed sentence; the argument picks the break characters and the side of
 * "lub" they fall on, and two leading breaks separate it from the caller's text.
 */
#include "common/markinghint.h"

QString MarkingHint(MarkingHintLines lines)
{
    const QString br
        = lines == MarkingHintLines::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\r");
    const QString lub = lines == MarkingHintLines::BreakBeforeLub
        ? br + QStringLiteral("lub z")
        : QStringLiteral(" lub ") + br + QStringLiteral("z");
    return br + br + QStringLiteral("Zaznaczyć pracownika można przy użyciu klawisza Spacji") + lub
        + QStringLiteral(" wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy") + br
        + QStringLiteral("na nazwisku pracownika.");
}
