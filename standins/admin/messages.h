#pragma once

#include <QString>

namespace standin {

// The stand-in's message boxes, through the system's one message-box routine
// (so tests answer them). Captions as the family's programs use them.
void showInformation(const QString& text);
void showError(const QString& text);
bool askYesNo(const QString& text);

// An error before or instead of any window: written to standard error and,
// unless nobody could see it (the offscreen platform, no application), shown.
void reportStartupError(const QString& text);

} // namespace standin
