#pragma once

#include <QString>

// How the lines of the marking hint break: after "lub" with "\r" (most
// messages), before "lub", or after "lub" with "\r\n".
enum class MarkingHintLines { Standard, BreakBeforeLub, CrLf };

// The end of every message that asks the user to mark employees first: an
// empty line, then how an employee is marked in the register.
QString MarkingHint(MarkingHintLines lines = MarkingHintLines::Standard);
