#pragma once

#include <QString>

// The option strings of contracts and bills: 255 characters, one flag per
// position counted from 1, '1' set and anything else clear.

constexpr int OptionsLength = 255;

// 255 characters '0'.
QString BlankOptions();

// Whether the flag at `position` is set; a string too short to hold the
// position reads as clear.
bool OptionSet(const QString& options, int position);

// Sets or clears the flag at `position`, padding a short string with '0' up
// to the position first; every other character is kept.
void SetOption(QString& options, int position, bool on);
